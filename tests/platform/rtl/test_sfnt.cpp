// The fields of a font table, read big-endian by the one sfnt reader: signed and unsigned, and 0
// for what lies past the bytes given, however far past them it is asked.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/Sfnt.h"

TEST(Sfnt, FieldsReadBigEndianAndZeroWhereTheyDoNotLieWhole) {
    const std::string table("\x12\x34\xFF\xFE\x80\x00\x00\x01", 8);
    struct Case {
        size_t At;
        uint16_t U16;
        int16_t S16;
    };
    const Case cases[] = {
        {0, 0x1234, 0x1234},
        {2, 0xFFFE, -2},
        {4, 0x8000, -32768},
        {6, 0x0001, 1},
        {7, 0, 0},  // one byte left
        {8, 0, 0},  // at the end
        {9, 0, 0},
        {SIZE_MAX - 1, 0, 0},  // an offset whose field end wraps around
        {SIZE_MAX, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SfntU16(table, c.At), c.U16) << c.At;
        EXPECT_EQ(SfntS16(table, c.At), c.S16) << c.At;
    }
    EXPECT_EQ(SfntU32(table, 0), 0x1234FFFEu);
    EXPECT_EQ(SfntU32(table, 4), 0x80000001u);
    for (size_t at : {size_t(8), SIZE_MAX - 3, SIZE_MAX}) EXPECT_EQ(SfntU32(table, at), 0u) << at;
    // A table held elsewhere (the font engine's bytes) is read through a view of it, and the
    // view's end is the table's end whatever follows it in memory.
    const std::string_view cut = std::string_view(table).substr(0, 3);
    EXPECT_EQ(SfntU16(cut, 0), 0x1234);
    EXPECT_EQ(SfntU16(cut, 2), 0);
    EXPECT_EQ(SfntS16(cut, 2), 0);
}
