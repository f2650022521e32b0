#pragma once
// A font program in Compact Font Format (the outlines of an OpenType face of the PostScript kind,
// its "CFF " table), read as far as a PDF writer needs before it embeds the program: that it is
// whole and of the first version, how many glyphs it has, and how a glyph is chosen by a CID.

#include <cstdint>
#include <string>
#include <vector>

struct TfrxCompactFont {
    int GlyphCount = 0;
    // A CID-keyed program finds a CID's glyph through its charset; in any other a CID is the
    // glyph's index.
    bool CIDKeyed = false;
    std::vector<uint16_t> CIDs;  // of each glyph, in glyph order (a CID-keyed program only)

    // The CID that selects a glyph; 0 (the missing glyph) for an index the program has not.
    uint16_t CIDOf(uint32_t glyph) const;
};

// False when `program` is not one readable font of that format: damaged, cut short, of another
// version (CFF2), or an index or offset pointing outside it.
bool frxReadCompactFont(const std::string& program, TfrxCompactFont& font);
