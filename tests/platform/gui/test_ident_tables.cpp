// Identifier tables of colours, character sets and cursors: every listed name converts back to
// its value, and values without a name fall back to numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/IdentTables.h"

namespace {
// Hands the enumerator a callback that appends each name it reports, so the vector keeps the
// enumerator's order, duplicates included.
std::vector<std::string> Collect(void (*enumerate)(const TGetStrProc&)) {
    std::vector<std::string> names;
    enumerate([&](const std::string& s) { names.push_back(s); });
    return names;
}
}  // namespace

TEST(IdentTables, EveryListedNameReadsBackToAValueThatShowsAsTheSameName) {
    const std::vector<std::string> colours = Collect(GetColorValues);
    ASSERT_FALSE(colours.empty());
    // The colour list is ordered: it must start with clBlack and end with clDefault.
    EXPECT_EQ(colours.front(), "clBlack");
    EXPECT_EQ(colours.back(), "clDefault");
    for (const std::string& name : colours) {
        TColor c = 0;
        ASSERT_TRUE(IdentToColor(name, c)) << name;
        EXPECT_EQ(ColorToString(c), name);
    }
    // Charsets go through the ident form both ways, so a name that maps to a value shared with
    // another name would fail here.
    for (const std::string& name : Collect(GetCharsetValues)) {
        int charset = -1;
        std::string back;
        ASSERT_TRUE(IdentToCharset(name, charset)) << name;
        ASSERT_TRUE(CharsetToIdent(charset, back));
        EXPECT_EQ(back, name);
    }
    for (const std::string& name : Collect(GetCursorValues)) {
        int cursor = 1;
        ASSERT_TRUE(IdentToCursor(name, cursor)) << name;
        // The parsed int is cast back to TCursor before it is named again.
        EXPECT_EQ(CursorToString(TCursor(cursor)), name);
    }
}

TEST(IdentTables, NamesIgnoreCaseAndUnnamedValuesAreNumbers) {
    int v = 0;
    // A lower-case spelling still matches the upper-case table name.
    EXPECT_TRUE(IdentToCharset("easteurope_charset", v));
    EXPECT_EQ(v, 238);
    EXPECT_TRUE(IdentToCursor("CRHOURGLASS", v));
    EXPECT_EQ(v, crHourGlass);
    // Identifiers that are not in the table are refused rather than guessed.
    EXPECT_FALSE(IdentToCharset("CP1250", v));
    EXPECT_FALSE(IdentToCursor("crRuka", v));
    std::string ident = "unchanged";
    // A failed lookup must leave the output string as it was.
    EXPECT_FALSE(CharsetToIdent(3, ident));
    EXPECT_EQ(ident, "unchanged");
    EXPECT_EQ(CursorToString(TCursor(51)), "51");  // the program's own cursors have no name
    EXPECT_EQ(CursorToString(crDefault), "crDefault");
}
