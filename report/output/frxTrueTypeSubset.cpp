#include "report/output/frxTrueTypeSubset.h"

#include <cstdint>
#include <algorithm>
#include <map>
#include <set>

#include "platform/rtl/Sfnt.h"

namespace {

// A character map of one Unicode (or, for a symbol face, symbol) subtable in format 4: one
// segment per character, then the closing 0xFFFF segment.
std::string BuildCmap(const std::map<char32_t, uint16_t>& glyphOf, bool symbol) {
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    for (auto [c, g] : glyphOf)
        if (c < 0xFFFF) pairs.emplace_back(uint16_t(c), g);
    const size_t segments = pairs.size() + 1;
    std::string sub(16 + 8 * segments, '\0');
    SfntPut16(sub, 0, 4);
    SfntPut16(sub, 2, uint16_t(sub.size()));
    SfntPut16(sub, 6, uint16_t(2 * segments));
    uint16_t power = 1, log = 0;
    while (2 * power <= segments) power = uint16_t(power * 2), ++log;
    SfntPut16(sub, 8, uint16_t(2 * power));
    SfntPut16(sub, 10, log);
    SfntPut16(sub, 12, uint16_t(2 * segments - 2 * power));
    const size_t ends = 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments;
    for (size_t i = 0; i < segments; ++i) {
        const uint16_t c = i < pairs.size() ? pairs[i].first : 0xFFFF;
        const uint16_t delta = i < pairs.size() ? uint16_t(pairs[i].second - c) : 1;
        SfntPut16(sub, ends + 2 * i, c);
        SfntPut16(sub, starts + 2 * i, c);
        SfntPut16(sub, deltas + 2 * i, delta);
        // range offsets stay 0: the glyph is the character plus the delta
    }
    std::string cmap(12, '\0');
    SfntPut16(cmap, 2, 1);  // one subtable
    SfntPut16(cmap, 4, 3);  // Windows
    SfntPut16(cmap, 6, symbol ? 0 : 1);
    SfntPut32(cmap, 8, 12);
    return cmap + sub;
}
}  // namespace

std::string frxSubsetTrueType(const std::string& program, const std::vector<char32_t>& chars) {
    // A program that says its outlines are Compact Font Format ones is taken at its word.
    if (SfntU32(program, 0) == kOpenTypeCFF) return {};
    return frxSubsetTrueType(SfntRead(program), chars);
}

std::string frxSubsetTrueType(const std::vector<TSfntTable>& tables, const std::vector<char32_t>& chars) {
    // Compact Font Format outlines are no TrueType ones, whatever else the program holds.
    if (SfntFind(tables, "CFF ")) return {};
    const TSfntTable *cmap = SfntFind(tables, "cmap"), *glyf = SfntFind(tables, "glyf"),
                     *loca = SfntFind(tables, "loca"), *head = SfntFind(tables, "head"),
                     *maxp = SfntFind(tables, "maxp"), *hhea = SfntFind(tables, "hhea"),
                     *hmtx = SfntFind(tables, "hmtx");
    if (!cmap || !glyf || !loca || !head || !maxp || !hhea || !hmtx || head->Data.size() < 54 ||
        maxp->Data.size() < 6 || hhea->Data.size() < 36)
        return {};
    const uint32_t glyphs = SfntU16(maxp->Data, 4);
    const bool longOffsets = SfntU16(head->Data, 50) == 1;
    if (loca->Data.size() < (glyphs + 1) * size_t(longOffsets ? 4 : 2)) return {};
    const uint32_t longMetrics = SfntU16(hhea->Data, 34);
    if (longMetrics == 0 || longMetrics > glyphs || hmtx->Data.size() < 4 * size_t(longMetrics)) return {};
    auto offset = [&](uint32_t g) -> size_t {
        return longOffsets ? SfntU32(loca->Data, 4 * size_t(g)) : 2 * size_t(SfntU16(loca->Data, 2 * size_t(g)));
    };
    auto outline = [&](uint32_t g) -> std::string {
        const size_t from = offset(g), to = offset(g + 1);
        if (from >= to || to > glyf->Data.size()) return {};
        return glyf->Data.substr(from, to - from);
    };
    // Each component of a composite outline: calls part(offset of its glyph index in data).
    auto components = [](const std::string& data, auto&& part) {
        if (data.size() < 10 || SfntS16(data, 0) >= 0) return;
        size_t at = 10;
        for (uint16_t flags = 0x20; (flags & 0x20) && at + 4 <= data.size();) {
            flags = SfntU16(data, at);
            part(at + 2);
            at += 4 + ((flags & 0x01) ? 4 : 2) + ((flags & 0x08) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
        }
    };

    // The glyph of each character, under the key the face's map holds it by.
    const bool symbol = SfntSymbolMap(cmap->Data);
    std::map<char32_t, uint32_t> oldGlyphOf;
    std::set<uint32_t> keep{0};
    std::vector<uint32_t> pending{0};
    for (char32_t c : chars) {
        const uint32_t g = SfntGlyphOf(cmap->Data, c);
        if (!g || g >= glyphs) continue;
        oldGlyphOf[c] = g;
        // A symbol face is read at 0xF000 up, as the whole face's map may hold it.
        if (symbol && c < 0x100) oldGlyphOf[0xF000 + c] = g;
        if (keep.insert(g).second) pending.push_back(g);
    }
    // A composite glyph is drawn from others: they come along, to any depth.
    while (!pending.empty()) {
        const std::string data = outline(pending.back());
        pending.pop_back();
        components(data, [&](size_t at) {
            const uint32_t part = SfntU16(data, at);
            if (part < glyphs && keep.insert(part).second) pending.push_back(part);
        });
    }

    std::map<uint32_t, uint16_t> newOf;
    for (uint32_t g : keep) newOf.emplace(g, uint16_t(newOf.size()));
    const size_t n = newOf.size();
    std::string newGlyf, newLoca(4 * (n + 1), '\0'), newHmtx(4 * n, '\0');
    size_t index = 0;
    for (uint32_t g : keep) {
        SfntPut32(newLoca, 4 * index, uint32_t(newGlyf.size()));
        std::string data = outline(g);
        components(data, [&](size_t at) {
            const auto it = newOf.find(SfntU16(data, at));
            SfntPut16(data, at, it == newOf.end() ? 0 : it->second);
        });
        newGlyf += data;
        newGlyf.append((4 - newGlyf.size() % 4) % 4, '\0');
        const uint32_t m = std::min(g, longMetrics - 1);
        SfntPut16(newHmtx, 4 * index, SfntU16(hmtx->Data, 4 * size_t(m)));
        const size_t lsb = g < longMetrics ? 4 * size_t(g) + 2 : 4 * size_t(longMetrics) + 2 * size_t(g - longMetrics);
        SfntPut16(newHmtx, 4 * index + 2, SfntU16(hmtx->Data, lsb));
        ++index;
    }
    SfntPut32(newLoca, 4 * n, uint32_t(newGlyf.size()));
    std::map<char32_t, uint16_t> newGlyphOf;
    for (auto [c, g] : oldGlyphOf) newGlyphOf[c] = newOf.at(g);

    // What a PDF reader uses of a TrueType face; the rest (layout and kerning tables, names,
    // device metrics, glyph names) goes, and with it every table that counts the old glyphs.
    static const std::set<std::string> kKept{
        "OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "post", "prep"};
    // The tables rebuilt take their new data; the others are copied, the face's own stay as read.
    std::vector<TSfntTable> out;
    for (const TSfntTable& old : tables) {
        if (!kKept.count(old.Tag)) continue;
        TSfntTable t{old.Tag, {}};
        if (t.Tag == "glyf") t.Data = std::move(newGlyf);
        else if (t.Tag == "loca") t.Data = std::move(newLoca);
        else if (t.Tag == "hmtx") t.Data = std::move(newHmtx);
        else if (t.Tag == "cmap") t.Data = BuildCmap(newGlyphOf, symbol);
        else t.Data = old.Data;
        if (t.Tag == "head") SfntPut16(t.Data, 50, 1);  // the new offsets are long ones
        else if (t.Tag == "maxp") SfntPut16(t.Data, 4, uint16_t(n));
        else if (t.Tag == "hhea") SfntPut16(t.Data, 34, uint16_t(n));
        else if (t.Tag == "post") {
            // Version 3: no glyph names, only the header's metrics.
            if (t.Data.size() < 32) continue;
            t.Data.resize(32);
            SfntPut32(t.Data, 0, 0x00030000);
        }
        out.push_back(std::move(t));
    }
    return SfntBuild(out);
}

std::string frxSubsetTag(const std::string& faceName, const std::vector<char32_t>& chars) {
    // FNV-1a over the name and the characters; six base-26 digits of it.
    uint64_t h = 14695981039346656037ull;
    auto mix = [&](uint64_t byte) { h = (h ^ byte) * 1099511628211ull; };
    for (unsigned char c : faceName) mix(c);
    for (char32_t c : chars)
        for (int shift = 0; shift < 32; shift += 8) mix((c >> shift) & 0xFF);
    std::string tag;
    for (int i = 0; i < 6; ++i, h /= 26) tag += char('A' + h % 26);
    return tag + "+";
}
