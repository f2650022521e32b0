// Reading a Compact Font Format program as far as the PDF writer needs it.

#include "report/output/frxCompactFont.h"

#include <map>

#include "platform/rtl/Sfnt.h"

namespace {
// Operators of the top dictionary (an escaped one as 1200 + its second byte).
constexpr int kCharset = 15, kCharStrings = 17, kPrivate = 18, kROS = 1230, kFDArray = 1236, kFDSelect = 1237;
constexpr size_t kMaxOperands = 48;

uint32_t Byte(const std::string& d, size_t at) { return at < d.size() ? uint8_t(d[at]) : 0u; }

// An INDEX at `at`: its items' [from, to) ranges and where it ends. False when it does not fit
// in the data or its offsets run backwards.
bool ReadIndex(const std::string& d, size_t at, size_t& end, std::vector<std::pair<size_t, size_t>>* items = nullptr) {
    if (at + 2 > d.size()) return false;
    const size_t count = SfntU16(d, at);
    if (count == 0) {
        end = at + 2;
        return true;
    }
    const size_t offSize = Byte(d, at + 2);
    if (offSize < 1 || offSize > 4) return false;
    const size_t offsets = at + 3;
    if (offsets + (count + 1) * offSize > d.size()) return false;
    const size_t base = offsets + (count + 1) * offSize - 1;  // offsets count from 1
    auto offset = [&](size_t i) {
        size_t v = 0;
        for (size_t k = 0; k < offSize; ++k) v = (v << 8) | Byte(d, offsets + i * offSize + k);
        return v;
    };
    if (offset(0) != 1) return false;
    size_t previous = 1;
    for (size_t i = 1; i <= count; ++i) {
        const size_t next = offset(i);
        if (next < previous || next > d.size() - base) return false;
        if (items) items->emplace_back(base + previous, base + next);
        previous = next;
    }
    end = base + previous;
    return true;
}

// The operators of a DICT in [from, to) with their operands (whole numbers; a real one is read
// as 0: no offset or count is one). False on a reserved byte or a number cut short.
bool ReadDict(const std::string& d, size_t from, size_t to, std::map<int, std::vector<long>>& out) {
    std::vector<long> operands;
    for (size_t i = from; i < to;) {
        const uint32_t b0 = Byte(d, i);
        if (b0 <= 21) {
            int op = int(b0);
            if (b0 == 12) {
                if (i + 1 >= to) return false;
                op = 1200 + int(Byte(d, i + 1));
                ++i;
            }
            ++i;
            out[op] = std::move(operands);
            operands.clear();
            continue;
        }
        if (operands.size() == kMaxOperands) return false;
        if (b0 == 28 || b0 == 29) {
            const size_t n = b0 == 28 ? 2 : 4;
            if (i + n >= to) return false;
            uint32_t v = 0;
            for (size_t k = 1; k <= n; ++k) v = (v << 8) | Byte(d, i + k);
            operands.push_back(b0 == 28 ? long(int16_t(v)) : long(int32_t(v)));
            i += n + 1;
        } else if (b0 == 30) {
            // A real number: nibbles up to the one that ends it.
            for (++i;; ++i) {
                if (i >= to) return false;
                if ((Byte(d, i) & 0x0F) == 0x0F || (Byte(d, i) >> 4) == 0x0F) break;
            }
            ++i;
            operands.push_back(0);
        } else if (b0 >= 32 && b0 <= 246) {
            operands.push_back(long(b0) - 139);
            ++i;
        } else if (b0 >= 247 && b0 <= 254) {
            if (i + 1 >= to) return false;
            const long v = (long(b0 >= 251 ? b0 - 251 : b0 - 247) << 8) + long(Byte(d, i + 1)) + 108;
            operands.push_back(b0 >= 251 ? -v : v);
            i += 2;
        } else {
            return false;  // 22 to 27, 31 and 255 are reserved
        }
    }
    return true;
}

// The operand of op as an offset into the data (or a size); false when it is missing or no
// place in the data.
bool OffsetOf(const std::map<int, std::vector<long>>& dict, int op, size_t index, const std::string& d, size_t& v) {
    const auto it = dict.find(op);
    if (it == dict.end() || it->second.size() <= index) return false;
    const long x = it->second[index];
    if (x < 0 || size_t(x) > d.size()) return false;
    v = size_t(x);
    return true;
}

// The CID of every glyph from a CID-keyed program's charset (glyph 0 is CID 0).
bool ReadCharset(const std::string& d, size_t at, TfrxCompactFont& font) {
    const size_t n = size_t(font.GlyphCount);
    font.CIDs.assign(n, 0);
    const uint32_t format = Byte(d, at);
    size_t glyph = 1, p = at + 1;
    while (glyph < n) {
        if (format == 0) {
            if (p + 2 > d.size()) return false;
            font.CIDs[glyph++] = uint16_t(SfntU16(d, p));
            p += 2;
        } else if (format == 1 || format == 2) {
            const size_t step = format == 1 ? 3 : 4;
            if (p + step > d.size()) return false;
            const uint32_t first = SfntU16(d, p), left = format == 1 ? Byte(d, p + 2) : SfntU16(d, p + 2);
            for (uint32_t k = 0; k <= left && glyph < n; ++k) font.CIDs[glyph++] = uint16_t(first + k);
            p += step;
        } else {
            return false;
        }
    }
    return true;
}
}  // namespace

uint16_t TfrxCompactFont::CIDOf(uint32_t glyph) const {
    if (glyph >= uint32_t(GlyphCount)) return 0;
    return CIDKeyed ? CIDs[glyph] : uint16_t(glyph);
}

bool frxReadCompactFont(const std::string& d, TfrxCompactFont& font) {
    font = TfrxCompactFont();
    // Header: version 1, its own size, the size of offsets into the data.
    if (d.size() < 4 || Byte(d, 0) != 1 || Byte(d, 2) < 4 || Byte(d, 3) < 1 || Byte(d, 3) > 4) return false;
    std::vector<std::pair<size_t, size_t>> names, tops;
    size_t at = Byte(d, 2), end = 0;
    // One font: its name, its top dictionary, then the strings and the global subroutines.
    if (!ReadIndex(d, at, end, &names) || names.empty()) return false;
    if (!ReadIndex(d, end, end, &tops) || tops.empty()) return false;
    if (!ReadIndex(d, end, end) || !ReadIndex(d, end, end)) return false;
    std::map<int, std::vector<long>> top;
    if (!ReadDict(d, tops[0].first, tops[0].second, top)) return false;

    size_t charStrings = 0;
    std::vector<std::pair<size_t, size_t>> glyphs;
    if (!OffsetOf(top, kCharStrings, 0, d, charStrings) || !ReadIndex(d, charStrings, end, &glyphs) || glyphs.empty() ||
        glyphs.size() > 0xFFFF)
        return false;
    font.GlyphCount = int(glyphs.size());
    size_t privateSize = 0, privateAt = 0;
    if (top.count(kPrivate) &&
        (!OffsetOf(top, kPrivate, 0, d, privateSize) || !OffsetOf(top, kPrivate, 1, d, privateAt) ||
            privateSize > d.size() - privateAt))
        return false;
    font.CIDKeyed = top.count(kROS) != 0;
    if (!font.CIDKeyed) return true;
    // A CID-keyed program: its font dictionaries, the choice among them, and a charset of its own
    // (the predefined ones, 0 to 2, are for name-keyed programs).
    size_t charset = 0, fdArray = 0, fdSelect = 0;
    if (!OffsetOf(top, kFDArray, 0, d, fdArray) || !ReadIndex(d, fdArray, end) ||
        !OffsetOf(top, kFDSelect, 0, d, fdSelect) || fdSelect >= d.size())
        return false;
    if (!OffsetOf(top, kCharset, 0, d, charset) || charset <= 2) return false;
    return ReadCharset(d, charset, font);
}
