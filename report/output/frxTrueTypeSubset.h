#pragma once
// A TrueType program cut down to the glyphs a set of characters needs, for embedding in a PDF.
// The glyphs kept are numbered anew from 0 (the missing-glyph box) in their old order, and every
// table that counts glyphs is cut to them: outlines and their offsets, metrics, and a character
// map of just those characters, through which a reader finds each glyph from the text's
// encoding as it did in the whole face. Tables a PDF reader does not use (layout, kerning, names,
// device metrics, glyph names) are left out.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Sfnt.h"

// The subset of `program` for `chars` (the missing-glyph box and the parts of composite glyphs
// come along). Empty when the program can't be read as a single TrueType face: the caller then
// embeds the whole program.
std::string frxSubsetTrueType(const std::string& program, const std::vector<char32_t>& chars);
// The same of a program already read into its tables (SfntRead), which are left as they are.
std::string frxSubsetTrueType(const std::vector<TSfntTable>& tables, const std::vector<char32_t>& chars);

// "ABCDEF+": the six capital letters a PDF puts before the name of a subset face, derived from
// the face's name and the characters in the subset, so that equal subsets get equal tags and the
// output of one export is the same every time.
std::string frxSubsetTag(const std::string& faceName, const std::vector<char32_t>& chars);
