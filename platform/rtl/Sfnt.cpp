/*
 * Reads and writes the sfnt container and looks glyphs up in a character map. SfntRead checks the
 * header and cuts the data into tagged tables along the directory, and SfntBuild does the reverse:
 * it lays the tables out after a fresh directory, pads each to four bytes, and fills in the
 * checksums and the head table's adjustment. Every field is read through SfntU16 and SfntU32,
 * which give 0 past the end, so damaged input reads as zeros. SfntGlyphOf and SfntSymbolMap both
 * start from BestSubtable, whose pick is then searched by the format 4 or format 12 reader.
 */
#include "platform/rtl/Sfnt.h"

uint16_t SfntU16(std::string_view s, size_t at) noexcept {
    // The first test keeps s.size() - at from wrapping when at lies beyond the end.
    if (at > s.size() || s.size() - at < 2) return 0;
    return uint16_t(uint8_t(s[at]) << 8 | uint8_t(s[at + 1]));
}

int16_t SfntS16(std::string_view s, size_t at) noexcept { return int16_t(SfntU16(s, at)); }

uint32_t SfntU32(std::string_view s, size_t at) noexcept {
    if (at > s.size()) return 0;  // so that at + 2 does not wrap round to the start
    return uint32_t(SfntU16(s, at)) << 16 | SfntU16(s, at + 2);
}

void SfntPut16(std::string& s, size_t at, uint16_t v) {
    s[at] = char(v >> 8);
    s[at + 1] = char(v);
}

void SfntPut32(std::string& s, size_t at, uint32_t v) {
    SfntPut16(s, at, uint16_t(v >> 16));
    SfntPut16(s, at + 2, uint16_t(v));
}

namespace {
// Sums big-endian 32-bit words modulo 2^32, and a last partial word is padded with zeros: with
// length 5, bytes 0–3 are added, then byte 4 followed by three zero bytes.
uint32_t CheckSum(const std::string& s, size_t from, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < length ? uint8_t(s[from + i + k]) : 0u);
        sum += word;
    }
    return sum;
}
}  // namespace

std::vector<TSfntTable> SfntRead(const std::string& program) {
    const uint32_t version = SfntU32(program, 0);
    if (program.size() < 12 ||
        (version != 0x00010000u && version != 0x74727565u /* 'true' */ && version != kOpenTypeCFF))
        return {};
    const uint16_t n = SfntU16(program, 4);
    // A 12-byte header and 16 bytes per directory entry, so 3 tables need at least 60 bytes.
    if (12 + 16 * size_t(n) > program.size()) return {};
    std::vector<TSfntTable> tables;
    tables.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t dir = 12 + 16 * i;
        const size_t at = SfntU32(program, dir + 8), length = SfntU32(program, dir + 12);
        // The length is compared with what remains after at, so at + length can't overflow.
        if (at > program.size() || length > program.size() - at) return {};
        tables.push_back({program.substr(dir, 4), program.substr(at, length)});
    }
    return tables;
}

const TSfntTable* SfntFind(const std::vector<TSfntTable>& tables, const char* tag) noexcept {
    for (const TSfntTable& t : tables)
        if (t.Tag == tag) return &t;
    return nullptr;
}

std::string SfntBuild(const std::vector<TSfntTable>& tables) {
    const uint16_t n = uint16_t(tables.size());
    uint16_t entrySelector = 0;
    while ((2u << entrySelector) <= n) ++entrySelector;
    const uint16_t searchRange = uint16_t(16u << entrySelector);
    std::string out(12 + 16 * size_t(n), '\0');
    SfntPut32(out, 0, SfntFind(tables, "CFF ") ? kOpenTypeCFF : 0x00010000u);
    SfntPut16(out, 4, n);
    SfntPut16(out, 6, searchRange);
    SfntPut16(out, 8, entrySelector);
    SfntPut16(out, 10, uint16_t(n * 16 - searchRange));
    size_t headAt = 0;
    for (size_t i = 0; i < tables.size(); ++i) {
        const size_t at = out.size();
        out += tables[i].Data;
        if (tables[i].Tag == "head" && tables[i].Data.size() >= 12) {
            headAt = at;
            // Zeroed before the table checksum and the whole-file sum, since both must count the
            // adjustment as 0.
            SfntPut32(out, at + 8, 0);  // the whole-file adjustment, set below
        }
        out.append((4 - tables[i].Data.size() % 4) % 4, '\0');
        const size_t dir = 12 + 16 * i;
        std::string tag = tables[i].Tag;
        tag.resize(4, ' ');
        out.replace(dir, 4, tag);
        SfntPut32(out, dir + 4, CheckSum(out, at, tables[i].Data.size()));
        SfntPut32(out, dir + 8, uint32_t(at));
        SfntPut32(out, dir + 12, uint32_t(tables[i].Data.size()));
    }
    // A head table never starts at 0, because the directory comes first, so headAt 0 means there
    // is none. Subtracting makes the whole file sum to 0xB1B0AFBA.
    if (headAt) SfntPut32(out, headAt + 8, 0xB1B0AFBAu - CheckSum(out, 0, out.size()));
    return out;
}

namespace {
uint32_t Format4Glyph(const std::string& cmap, size_t sub, char32_t c) {
    if (c > 0xFFFF) return 0;
    // The field holds twice the segment count. The end codes start at sub + 14, and two padding
    // bytes come before the start codes.
    const size_t segments = SfntU16(cmap, sub + 6) / 2;
    const size_t ends = sub + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                 ranges = deltas + 2 * segments;
    for (size_t i = 0; i < segments; ++i) {
        // Segments are ordered by end code, so the first one ending at or above c decides. If its
        // start is above c, c has no glyph.
        if (c > SfntU16(cmap, ends + 2 * i)) continue;
        const uint16_t start = SfntU16(cmap, starts + 2 * i);
        if (c < start) return 0;
        const uint16_t delta = SfntU16(cmap, deltas + 2 * i), range = SfntU16(cmap, ranges + 2 * i);
        // Adds modulo 65536: c = 0x41 with delta 0xFFE3 gives glyph 0x24.
        if (range == 0) return uint16_t(c + delta);
        // The range offset counts from the offset field's own position, hence ranges + 2*i +
        // range.
        const uint16_t g = SfntU16(cmap, ranges + 2 * i + range + 2 * (c - start));
        return g ? uint16_t(g + delta) : 0;
    }
    return 0;
}

uint32_t Format12Glyph(const std::string& cmap, size_t sub, char32_t c) {
    const uint32_t groups = SfntU32(cmap, sub + 12);
    // The loop also stops at the end of the data, so an overstated group count reads no further.
    for (uint32_t i = 0; i < groups && sub + 16 + 12 * size_t(i) + 12 <= cmap.size(); ++i) {
        const size_t g = sub + 16 + 12 * size_t(i);
        if (c >= SfntU32(cmap, g) && c <= SfntU32(cmap, g + 4)) return SfntU32(cmap, g + 8) + (c - SfntU32(cmap, g));
    }
    return 0;
}

// The offset of the map's best subtable (Unicode full, Unicode BMP, any Unicode, symbol, in that
// order of preference) and whether it is a symbol one; 0 when it has none of a format we read.
size_t BestSubtable(const std::string& cmap, bool& symbol) {
    const uint16_t count = SfntU16(cmap, 2);
    size_t best = 0;
    int bestRank = 0;
    symbol = false;
    for (size_t i = 0; i < count; ++i) {
        const size_t rec = 4 + 8 * i;
        const uint16_t platform = SfntU16(cmap, rec), encoding = SfntU16(cmap, rec + 2);
        const size_t sub = SfntU32(cmap, rec + 4);
        const uint16_t format = SfntU16(cmap, sub);
        if (format != 4 && format != 12) continue;
        // Windows UCS-4 ranks 4, Windows BMP 3, the Unicode platform 2 and Windows symbol 1.
        // Anything else ranks 0 and is never chosen.
        int rank = platform == 3 && encoding == 10 ? 4 : platform == 3 && encoding == 1 ? 3 : platform == 0 ? 2 : 0;
        if (platform == 3 && encoding == 0) rank = 1;
        if (rank > bestRank) bestRank = rank, best = sub, symbol = platform == 3 && encoding == 0;
    }
    return bestRank ? best : 0;
}
}  // namespace

bool SfntSymbolMap(const std::string& cmap) {
    bool symbol = false;
    BestSubtable(cmap, symbol);
    return symbol;
}

uint32_t SfntGlyphOf(const std::string& cmap, char32_t c) {
    bool symbol = false;
    const size_t best = BestSubtable(cmap, symbol);
    if (!best) return 0;
    auto lookup = [&](char32_t ch) {
        return SfntU16(cmap, best) == 12 ? Format12Glyph(cmap, best, ch) : Format4Glyph(cmap, best, ch);
    };
    uint32_t g = lookup(c);
    // Symbol maps may hold characters at 0xF000 up, so 'A' (0x41) is retried as 0xF041.
    if (!g && symbol && c < 0x100) g = lookup(0xF000 + c);
    return g;
}
