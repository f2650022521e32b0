/*
 * Implements the binary value encoding behind component streaming. Each value is a one-byte
 * TValueType tag followed by little-endian payload bytes, while names are bare length-prefixed
 * short strings. TReader checks every read against the bytes left in the stream and raises
 * EReadError on truncated data or an unexpected tag; NextValue peeks by reading a tag and seeking
 * back. DefineProperty and DefineBinaryProperty are called from an object's DefineProperties. The
 * reader handles only the entry whose name it has just read, and the writer writes each entry that
 * has data.
 */
#include "platform/classes/Filer.h"

#include "platform/rtl/Strings.h"

#include <bit>
#include <cstring>

#include "platform/classes/Persistent.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_CLASS(TFiler, TObject)
KAROMIL_IMPLEMENT_CLASS(TReader, TFiler)
KAROMIL_IMPLEMENT_CLASS(TWriter, TFiler)

namespace {


[[noreturn]] void ReadError() { throw EReadError("Stream read error"); }
[[noreturn]] void InvalidValue() { throw EReadError("Invalid property value"); }

template <class T>
T FromLittleEndian(const uint8_t* bytes, size_t n) {
    uint64_t v = 0;
    // Bytes are combined from the last one down, so {0x34, 0x12} gives 0x1234. The cast to a
    // signed T then sign-extends, so {0xFF} as int8_t is -1.
    for (size_t i = n; i-- > 0;) v = (v << 8) | bytes[i];
    return static_cast<T>(v);
}

}  // namespace

// --- TReader -----------------------------------------------------------------------------------

int64_t TReader::Remaining() const {
    const int64_t rest = FStream->Size() - FStream->Position();
    // The result is clamped to 0, so a position past the end reads as nothing left.
    return rest > 0 ? rest : 0;
}

void TReader::ReadBytes(void* buffer, int64_t count) {
    // Every byte read passes this check, so truncated data raises EReadError before ReadBuffer is
    // called.
    if (count < 0 || count > Remaining()) ReadError();
    FStream->ReadBuffer(buffer, count);
}

TValueType TReader::ReadValue() {
    uint8_t b = 0;
    ReadBytes(&b, 1);
    return TValueType(b);
}

TValueType TReader::NextValue() {
    const TValueType v = ReadValue();
    // Seeking back one byte turns the read into a peek.
    FStream->Seek(-1, soFromCurrent);
    return v;
}

void TReader::CheckValue(TValueType expected) {
    if (ReadValue() != expected) InvalidValue();
}

void TReader::ReadListBegin() { CheckValue(vaList); }
void TReader::ReadListEnd() { CheckValue(vaNull); }
bool TReader::EndOfList() { return NextValue() == vaNull; }

int64_t TReader::ReadInt64() {
    uint8_t bytes[8];
    switch (ReadValue()) {
    // Example: vaInt16 with bytes 00 80 reads as -32768.
    case vaInt8: ReadBytes(bytes, 1); return FromLittleEndian<int8_t>(bytes, 1);
    case vaInt16: ReadBytes(bytes, 2); return FromLittleEndian<int16_t>(bytes, 2);
    case vaInt32: ReadBytes(bytes, 4); return FromLittleEndian<int32_t>(bytes, 4);
    case vaInt64: ReadBytes(bytes, 8); return FromLittleEndian<int64_t>(bytes, 8);
    default: InvalidValue();
    }
}

int32_t TReader::ReadInteger() {
    // vaInt64 is refused so a 64-bit value is never cut down to 32 bits; the smaller forms pass.
    if (NextValue() == vaInt64) InvalidValue();
    return static_cast<int32_t>(ReadInt64());
}

bool TReader::ReadBoolean() {
    switch (ReadValue()) {
    case vaFalse: return false;
    case vaTrue: return true;
    default: InvalidValue();
    }
}

std::string TReader::ReadString() {
    uint8_t bytes[4];
    int64_t length = 0;
    switch (ReadValue()) {
    case vaString:
        ReadBytes(bytes, 1);
        length = bytes[0];
        break;
    case vaLString:
        ReadBytes(bytes, 4);
        length = FromLittleEndian<uint32_t>(bytes, 4);
        break;
    default: InvalidValue();
    }
    // The length is checked before the string is allocated, so a damaged 4-byte length fails
    // without allocating.
    if (length > Remaining()) ReadError();
    std::string s(size_t(length), '\0');
    ReadBytes(s.data(), length);
    return s;
}

double TReader::ReadDouble() {
    // Integer tags are accepted too and converted to double.
    if (NextValue() != vaDouble) return double(ReadInt64());
    ReadValue();
    uint8_t bytes[8];
    ReadBytes(bytes, 8);
    return std::bit_cast<double>(FromLittleEndian<uint64_t>(bytes, 8));
}

std::string TReader::ReadStr() {
    // A bare name has one length byte (0..255) and the characters, with no tag.
    uint8_t length = 0;
    ReadBytes(&length, 1);
    std::string s(length, '\0');
    ReadBytes(s.data(), length);
    return s;
}

void TReader::ReadProperties(TPersistent* instance) {
    // No property is being read once we leave, whichever way.
    auto done = OnScopeExit([this] { FPropName.clear(); });
    FDamaged = false;
    try {
        // Entries are read until vaNull, the end of the stream, or a name that no DefineProperty
        // claims. In the last case the name has already been consumed and reading stops there.
        while (Remaining() > 0) {
            if (NextValue() == vaNull) {  // the entries' own end mark
                ReadValue();
                return;
            }
            FPropName = ReadStr();
            FPropHandled = false;
            // DefineProperties calls DefineProperty for each of its entries; the one matching
            // FPropName reads the value and sets FPropHandled.
            instance->DefineProperties(this);
            if (!FPropHandled) return;
        }
    } catch (const EReadError&) {
        // Damaged data: keep what was read; the caller may ask whether the rest was lost.
        FDamaged = true;
    }
}

void TReader::DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc&, bool) {
    // Only the first matching definition reads, and names are compared ignoring case.
    if (FPropHandled || !readData || !SameText(name, FPropName)) return;
    FPropHandled = true;
    readData(this);
}

void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc&, bool) {
    if (FPropHandled || !readData || !SameText(name, FPropName)) return;
    FPropHandled = true;
    CheckValue(vaBinary);
    uint8_t bytes[4];
    ReadBytes(bytes, 4);
    const int64_t length = FromLittleEndian<uint32_t>(bytes, 4);
    if (length > Remaining()) ReadError();
    TMemoryStream data;
    data.SetSize(length);
    ReadBytes(data.Memory(), length);
    // The stream is rewound so the callback reads from the start.
    data.SetPosition(0);
    readData(&data);
}

// --- TWriter -----------------------------------------------------------------------------------

void TWriter::WriteBytes(const void* buffer, int64_t count) { FStream->WriteBuffer(buffer, count); }

void TWriter::WriteValue(TValueType value) {
    const uint8_t b = value;
    WriteBytes(&b, 1);
}

void TWriter::WriteProperties(TPersistent* instance) { instance->DefineProperties(this); }

void TWriter::DefineProperty(const std::string& name, const TReaderProc&, const TWriterProc& writeData, bool hasData) {
    // An entry without data is not written at all, so its name never reaches a reader.
    if (!hasData || !writeData) return;
    WritePropName(name);
    writeData(this);
}

void TWriter::DefineBinaryProperty(
    const std::string& name, const TStreamProc&, const TStreamProc& writeData, bool hasData) {
    if (!hasData || !writeData) return;
    TMemoryStream data;
    // The callback writes into a memory stream first, because the 4-byte length must come before
    // the data.
    writeData(&data);
    if (data.Size() > int64_t(UINT32_MAX)) throw EWriteError("Binary property " + name + " is too large");
    WritePropName(name);
    WriteValue(vaBinary);
    const uint32_t length = uint32_t(data.Size());
    const uint8_t bytes[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
    WriteBytes(bytes, 4);
    WriteBytes(data.Memory(), data.Size());
}

void TWriter::WriteListBegin() { WriteValue(vaList); }
void TWriter::WriteListEnd() { WriteValue(vaNull); }

void TWriter::WriteInteger(int64_t value) {
    int size;
    // Example: 100 is written as vaInt8 64. 200 exceeds INT8_MAX and becomes vaInt16 C8 00, and -1
    // becomes vaInt8 FF.
    if (value >= INT8_MIN && value <= INT8_MAX) {
        WriteValue(vaInt8);
        size = 1;
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
        WriteValue(vaInt16);
        size = 2;
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        WriteValue(vaInt32);
        size = 4;
    } else {
        WriteValue(vaInt64);
        size = 8;
    }
    uint8_t bytes[8];
    const uint64_t u = static_cast<uint64_t>(value);
    for (int i = 0; i < size; ++i) bytes[i] = uint8_t(u >> (8 * i));
    WriteBytes(bytes, size);
}

void TWriter::WriteDouble(double value) {
    WriteValue(vaDouble);
    uint8_t bytes[8];
    const auto u = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(u >> (8 * i));
    WriteBytes(bytes, 8);
}

void TWriter::WriteString(const std::string& value) {
    if (value.size() > UINT32_MAX) throw EWriteError("String too long to store");
    // Strings always use vaLString, even short ones; ReadString accepts both forms.
    WriteValue(vaLString);
    const uint32_t length = uint32_t(value.size());
    const uint8_t bytes[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
    WriteBytes(bytes, 4);
    WriteBytes(value.data(), int64_t(value.size()));
}

void TWriter::WriteStr(const std::string& value) {
    // The error message shows at most the first 32 characters of the name.
    if (value.size() > 255) throw EWriteError("Name too long to store: " + value.substr(0, 32) + "...");
    const uint8_t length = uint8_t(value.size());
    WriteBytes(&length, 1);
    WriteBytes(value.data(), int64_t(value.size()));
}
