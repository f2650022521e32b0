/*
 * Holds an INI document in memory as a vector of sections, each a vector of name/value entries,
 * and parses it from text, serializes it back and loads or saves it as a file. A multimap from
 * each section's upper-cased name to its position in the vector keeps section lookups from walking
 * the whole list. Every call that adds a section records it in the index straight away, and
 * EraseSection rebuilds the index because erasing shifts the positions after it. Entry lookups
 * within a section are linear and match names case-insensitively.
 */
#include "platform/settings/IniStore.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SaveTemp.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

namespace {
// Strips every byte up to and including the space from both ends, so tabs, stray control bytes and
// the CR of a CRLF line all go.
std::string_view TrimView(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Creates each folder along the path in turn, mode 0700, ignoring errors so folders that already
// exist do not matter; for "/a/b" it calls mkdir on "/a" and then "/a/b".
void MakeDirs(const std::string& dir) {
    if (dir.empty()) return;
    std::string path;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading '/', so an absolute path never yields an empty
        // first prefix.
        pos = dir.find('/', pos + 1);
        path = dir.substr(0, pos);
        if (!path.empty()) ::mkdir(path.c_str(), 0700);
    }
}
}  // namespace

// Line ends may be LF, CRLF or a lone CR. A header that repeats an earlier section name, in any
// letter case, adds to that section instead of starting another. Duplicate names within a section
// are all kept, and lookups return the first.
void TIniStore::Parse(std::string_view text) {
    Clear();
    Section* current = nullptr;
    size_t pos = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;  // UTF-8 byte-order mark
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = TrimView(text.substr(pos, end - pos));
        pos = end;
        // Consumes one CR and then one LF, so CRLF counts as a single line end; a second CR is
        // left for the next pass and reads as an empty line.
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            // Section names are trimmed inside the brackets, so "[ Main ]" and "[Main]" are the
            // same section.
            current = &EnsureSection(TrimView(line.substr(1, line.size() - 2)));
            continue;
        }
        // Entries before any header go to a section with an empty name, which Serialize writes
        // back as "[]".
        if (!current) current = &EnsureSection("");
        size_t eq = line.find('=');
        std::string name(TrimView(line.substr(0, eq)));
        // The line was trimmed as a whole, so the value loses trailing blanks but keeps leading
        // ones: "Size = 12" gives name "Size" and value " 12". A line without '=' becomes a name
        // with an empty value.
        std::string value = eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1));
        current->Entries.push_back({std::move(name), std::move(value)});
    }
}

// Puts one blank line between sections and gives every section a header, the unnamed one included,
// so Parse reads the output back into the same sections.
std::string TIniStore::Serialize() const {
    std::string out;
    for (const Section& s : FSections) {
        if (!out.empty()) out += '\n';
        out += '[' + s.Name + "]\n";
        for (const Entry& e : s.Entries) out += e.Name + '=' + e.Value + '\n';
    }
    return out;
}

// The store is cleared first, so any failure leaves it empty rather than half-filled.
bool TIniStore::LoadFromFile(const std::string& fileName) {
    Clear();
    std::ifstream in(fileName, std::ios::binary);
    // When the file cannot be opened, the result is true only if it does not exist: a missing file
    // is a valid empty store, and an existing but unreadable one is an error.
    if (!in) return !FileExists(fileName);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    Parse(ss.str());
    return true;
}

void TIniStore::SaveToFile(const std::string& fileName) const {
    // Parent folders are created before the save, so a first save into a new configuration folder
    // can succeed.
    MakeDirs(ExtractFilePath(fileName));
    const std::string text = Serialize();
    // Through the program's one safe save: the old file stays whole until the new text has
    // taken its name.
    SaveFileSafely(fileName, [&text](TSaveTempFile& tmp) {
        tmp.KeepPrivate();  // the settings are the user's alone
        tmp.Write(text.data(), text.size());
    });
}

// The folded key used by the index; AnsiSameText still confirms each candidate it finds.
std::string TIniStore::Key(std::string_view name) { return AnsiUpperCase(name); }

void TIniStore::Clear() {
    FSections.clear();
    FIndex.clear();
}

// Positions in FSections shift after an erase, so every index entry is rebuilt from scratch.
void TIniStore::Reindex() {
    FIndex.clear();
    for (size_t i = 0; i < FSections.size(); ++i) FIndex.emplace(Key(FSections[i].Name), i);
}

// Sound: a section is found through the index; were each lookup to walk every section, reading
// a file of many sections would take time in the square of their number.
const TIniStore::Section* TIniStore::FindSection(std::string_view name) const {
    const auto [from, to] = FIndex.equal_range(Key(name));
    const Section* first = nullptr;
    for (auto it = from; it != to; ++it) {
        const Section& s = FSections[it->second];
        // Among several sections with the same key, the lowest address is the earliest one in the
        // vector, so the first in file order wins.
        if (AnsiSameText(s.Name, name) && (!first || &s < first)) first = &s;
    }
    return first;
}

// Walks only the index keys that begin with the folded name plus sep; for name "Software" and sep
// '\\', the section "Software\\Tools" matches and "SoftwareX" does not.
bool TIniStore::SectionOrBelowExists(std::string_view name, char sep) const {
    if (name.empty()) return !FSections.empty();
    const std::string key = Key(name);
    if (FindSection(name)) return true;
    const std::string below = key + sep;
    for (auto it = FIndex.lower_bound(below); it != FIndex.end() && it->first.compare(0, below.size(), below) == 0;
         ++it) {
        const std::string& s = FSections[it->second].Name;
        // Confirms the match on the stored name itself: sep must come right after the name's
        // length, and the part before it must equal the name case-insensitively.
        if (s.size() > name.size() && s[name.size()] == sep &&
            AnsiSameText(std::string_view(s).substr(0, name.size()), name))
            return true;
    }
    return false;
}

// Reuses the const search; the returned section may be changed because this object was reached
// through a non-const this.
TIniStore::Section* TIniStore::FindSection(std::string_view name) {
    return const_cast<Section*>(static_cast<const TIniStore*>(this)->FindSection(name));
}

// Returns the existing section when the name matches case-insensitively, so a later write under
// "MAIN" lands in "Main" and keeps its original spelling.
TIniStore::Section& TIniStore::EnsureSection(std::string_view name) {
    if (Section* s = FindSection(name)) return *s;
    FSections.push_back({std::string(name), {}});
    FIndex.emplace(Key(name), FSections.size() - 1);
    return FSections.back();
}

// Entries are scanned in order, so of duplicate names the first one wins.
const TIniStore::Entry* TIniStore::FindEntry(std::string_view section, std::string_view name) const {
    const Section* s = FindSection(section);
    if (!s) return nullptr;
    for (const Entry& e : s->Entries)
        if (AnsiSameText(e.Name, name)) return &e;
    return nullptr;
}

bool TIniStore::ReadValue(std::string_view section, std::string_view name, std::string& value) const {
    const Entry* e = FindEntry(section, name);
    if (!e) return false;
    value = e->Value;
    return true;
}

// Creates the section when needed; an existing entry is updated in place and keeps its position,
// and a new one goes at the end.
void TIniStore::WriteValue(std::string_view section, std::string_view name, std::string_view value) {
    Section& s = EnsureSection(section);
    for (Entry& e : s.Entries)
        if (AnsiSameText(e.Name, name)) {
            e.Value = std::string(value);
            return;
        }
    s.Entries.push_back({std::string(name), std::string(value)});
}

// Removes only the first matching entry and leaves the section in place even when it becomes
// empty.
bool TIniStore::DeleteKey(std::string_view section, std::string_view name) {
    Section* s = FindSection(section);
    if (!s) return false;
    for (auto it = s->Entries.begin(); it != s->Entries.end(); ++it)
        if (AnsiSameText(it->Name, name)) {
            s->Entries.erase(it);
            return true;
        }
    return false;
}

// Removes only the first section with that name, then rebuilds the index because every later
// position has moved down by one.
bool TIniStore::EraseSection(std::string_view name) {
    for (auto it = FSections.begin(); it != FSections.end(); ++it)
        if (AnsiSameText(it->Name, name)) {
            FSections.erase(it);
            Reindex();
            return true;
        }
    return false;
}

// Returns copies, so a caller may erase sections while walking the list, which
// TRegistry::DeleteKey does.
std::vector<std::string> TIniStore::SectionNames() const {
    std::vector<std::string> names;
    names.reserve(FSections.size());
    for (const Section& s : FSections) names.push_back(s.Name);
    return names;
}
