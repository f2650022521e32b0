#pragma once
// The table container of a TrueType/OpenType font program ("sfnt"): reading it into its tables
// and writing tables back as one file with a valid directory and checksums. Byte work only; what
// is inside the tables is the business of the caller.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TSfntTable {
    std::string Tag;  // four characters, e.g. "glyf"
    std::string Data;
};

// The version tag of a program whose outlines are in Compact Font Format ("OTTO").
constexpr uint32_t kOpenTypeCFF = 0x4F54544Fu;

// The tables of a single-face program, TrueType or Compact Font Format outlines, in directory
// order. Empty when the data is not one (too short, a collection, a table pointing outside the
// data).
std::vector<TSfntTable> SfntRead(const std::string& program);
// One program of `tables`, in the order given, of the version its outlines ask for ("OTTO" with
// a "CFF " table); the head table's whole-file checksum adjustment is set when a head table of
// full length is among them.
std::string SfntBuild(const std::vector<TSfntTable>& tables);
// The table of `tables` with that tag ("glyf", "CFF "); nullptr when there is none.
const TSfntTable* SfntFind(const std::vector<TSfntTable>& tables, const char* tag) noexcept;

// The glyph of c in a character map ("cmap" table) through its best Unicode subtable, 0 when it
// has none; a symbol face's characters are found at 0xF000 up too.
uint32_t SfntGlyphOf(const std::string& cmap, char32_t c);
// Whether the best subtable of a character map is a symbol face's (Windows symbol encoding).
bool SfntSymbolMap(const std::string& cmap);

// Big-endian access that reads 0 past the end, so damaged tables can't be read out of bounds; the
// one reader of table fields, whoever holds the table's bytes.
uint16_t SfntU16(std::string_view s, size_t at) noexcept;
int16_t SfntS16(std::string_view s, size_t at) noexcept;  // a signed field (FWORD, SHORT)
uint32_t SfntU32(std::string_view s, size_t at) noexcept;
void SfntPut16(std::string& s, size_t at, uint16_t v);
void SfntPut32(std::string& s, size_t at, uint32_t v);
