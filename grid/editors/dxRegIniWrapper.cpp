// The layout store wrapper: one interface over the registry stand-in and INI files.

#include "grid/editors/dxRegIniWrapper.h"

#include <algorithm>
#include <cstring>

#include "platform/classes/StringList.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/settings/Registry.h"

KAROMIL_IMPLEMENT_CLASS(TdxRegIniWrapper, TObject)

namespace {

// Null for INI stores, which keeps the binary methods away from them.
TRegIniFile* AsRegistry(TCustomIniFile* store) { return dynamic_cast<TRegIniFile*>(store); }

}  // namespace

// True only when the store is a TMemIniFile or a descendant; a null store counts as not INI.
bool TdxRegIniWrapper::IsIniFile() const { return dynamic_cast<TMemIniFile*>(IniFile) != nullptr; }

// Each accessor answers def, or does nothing, while no store is attached.
int TdxRegIniWrapper::ReadInteger(const std::string& section, const std::string& ident, int def) {
    return IniFile ? IniFile->ReadInteger(section, ident, def) : def;
}

void TdxRegIniWrapper::WriteInteger(const std::string& section, const std::string& ident, int value) {
    if (IniFile) IniFile->WriteInteger(section, ident, value);
}

bool TdxRegIniWrapper::ReadBool(const std::string& section, const std::string& ident, bool def) {
    return IniFile ? IniFile->ReadBool(section, ident, def) : def;
}

void TdxRegIniWrapper::WriteBool(const std::string& section, const std::string& ident, bool value) {
    if (IniFile) IniFile->WriteBool(section, ident, value);
}

void TdxRegIniWrapper::ReadSections(TStrings* strings) {
    if (IniFile) IniFile->ReadSections(strings);
}

void TdxRegIniWrapper::EraseSection(const std::string& section) {
    if (IniFile) IniFile->EraseSection(section);
}

// Section names are collected first and erased afterwards. An empty prefix matches every name and
// clears the whole file.
void TdxRegIniWrapper::EraseSectionsWithPrefix(const std::string& prefix) {
    if (!IsIniFile()) return;
    TStringList sections;
    IniFile->ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string name = sections.Get(i);
        if (name.compare(0, prefix.size(), prefix) == 0 && name.size() >= prefix.size()) IniFile->EraseSection(name);
    }
}

namespace {

// Keys of the binary values are relative to the store's own key unless they start with "\".
std::string KeyPath(TRegIniFile* reg, const std::string& key) {
    // A leading backslash marks an absolute path. Otherwise the path is built under the store's
    // own key: FileName Layouts with key Grid1 gives \Layouts\Grid1.
    if (!key.empty() && key[0] == '\\') return key;
    return "\\" + reg->FileName() + (key.empty() ? "" : "\\" + key);
}

// Reopens the previously current key without creating it; an empty previous path leaves the
// registry closed.
void Restore(TRegistry& r, const std::string& previous) {
    r.CloseKey();
    if (!previous.empty()) r.OpenKey("\\" + previous, false);
}

}  // namespace

int TdxRegIniWrapper::ReadBinaryData(const std::string& key, const std::string& name, int bufSize, void* buffer) {
    TRegIniFile* reg = AsRegistry(IniFile);
    if (!reg) return 0;
    TRegistry& r = reg->Registry();
    const std::string previous = r.CurrentPath();
    if (!r.OpenKey(KeyPath(reg, key), false)) return 0;
    // From here every return reopens the previous key.
    auto restore = OnScopeExit([&] { Restore(r, previous); });
    if (!r.ValueExists(name) || r.GetDataType(name) != rdBinary) return 0;
    const int size = r.GetDataSize(name);
    // Size query: the value's size is returned and buffer is untouched.
    if (bufSize <= 0) return size;
    // At most bufSize bytes: a longer value is read whole and cut, never written past the buffer.
    std::string bytes(size_t(std::max(size, 0)), '\0');
    const int read = bytes.empty() ? 0 : r.ReadBinaryData(name, bytes.data(), int(bytes.size()));
    // Example: a 10-byte value with bufSize 4 is read whole, 4 bytes are copied and 4 is returned.
    const int n = std::min(read, bufSize);
    if (n > 0) std::memcpy(buffer, bytes.data(), size_t(n));
    return n;
}

void TdxRegIniWrapper::WriteBinaryData(
    const std::string& key, const std::string& name, int bufSize, const void* buffer) {
    TRegIniFile* reg = AsRegistry(IniFile);
    if (!reg) return;
    TRegistry& r = reg->Registry();
    const std::string previous = r.CurrentPath();
    // Opened with creation allowed, so missing keys are made.
    if (!r.OpenKey(KeyPath(reg, key), true)) return;
    auto restore = OnScopeExit([&] { Restore(r, previous); });
    // A negative bufSize writes an empty value.
    r.WriteBinaryData(name, buffer, std::max(bufSize, 0));
}

bool TdxRegIniWrapper::ValueExists(const std::string& section, const std::string& ident) {
    // False while no store is attached.
    return IniFile && IniFile->ValueExists(section, ident);
}
