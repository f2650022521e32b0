// The extended float's text forms under the Czech settings: what a calculator shows and reads.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/ExtendedFloat.h"

namespace {

// Checks the Extended float's general text form at a given number of significant digits and its
// parsing under the Czech settings. Results use the decimal comma, switch to E notation for large
// and small magnitudes, and keep exponents beyond a double's range. Cz() holds the settings in a
// function-local static shared by every test.
const TFormatSettings& Cz() {
    static const TFormatSettings fs = TFormatSettings::Czech();
    return fs;
}

TEST(ExtendedToStr, GeneralFormatAtAGivenPrecision) {
    struct Case {
        Extended Value;
        int Precision;
        const char* Expected;
    };
    const Case cases[] = {
        {0.0L, 13, "0"}, {-0.0L, 13, "0"}, {20.0L, 13, "20"}, {-2.5L, 13, "-2,5"}, {1.0L / 3.0L, 13, "0,3333333333333"},
        {2.0L / 3.0L, 13, "0,6666666666667"},
        // 0.1 + 0.2 is not 0.3 in binary; rounded to the shown digits it is.
        {0.1L + 0.2L, 13, "0,3"}, {1.0L / 3.0L, 18, "0,333333333333333333"}, {1234567890123.0L, 13, "1234567890123"},
        {12345678901234.0L, 13, "1,234567890123E13"}, {9999999999999.5L, 13, "1E13"}, {0.0001L, 13, "0,0001"},
        {0.00001L, 13, "1E-5"}, {1.5e20L, 13, "1,5E20"}, {1.5e-4000L, 13, "1,5E-4000"},  // beyond a double's range
        {1234.5L, 4, "1235"}, {-1234.5L, 4, "-1235"}, {5.0L, 0, "5"},  // precision below 1 counts as 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtendedToStrGeneral(c.Value, c.Precision, Cz()), c.Expected) << double(c.Value);
}

TEST(ExtendedToStr, SpecialValues) {
    EXPECT_EQ(ExtendedToStrGeneral(std::numeric_limits<Extended>::infinity(), 13, Cz()), "INF");
    EXPECT_EQ(ExtendedToStrGeneral(-std::numeric_limits<Extended>::infinity(), 13, Cz()), "-INF");
    EXPECT_EQ(ExtendedToStrGeneral(std::numeric_limits<Extended>::quiet_NaN(), 13, Cz()), "NAN");
}

TEST(StrToExtended, ReadsTheSettingsNumberForm) {
    struct Case {
        const char* Text;
        bool Ok;
        Extended Value;
    };
    const Case cases[] = {
        {"0", true, 0.0L}, {"  12,5 ", true, 12.5L}, {"-3", true, -3.0L}, {"+3", true, 3.0L}, {",5", true, 0.5L},
        {"5,", true, 5.0L}, {"1,5E3", true, 1500.0L}, {"1E-4000", true, 1e-4000L},
        {"12.5", false, 0},  // the point is not the Czech separator
        {"", false, 0}, {"-", false, 0}, {"1-2", false, 0}, {"abc", false, 0}, {"1E", false, 0},
        {"1E99999", false, 0},  // beyond the range
    };
    for (const Case& c : cases) {
        // The sentinel 42 shows that a failed parse leaves the output unchanged, and a successful
        // one stores exactly the listed value.
        Extended v = 42;
        EXPECT_EQ(TryStrToExtended(c.Text, v, Cz()), c.Ok) << c.Text;
        EXPECT_EQ(v, c.Ok ? c.Value : 42) << c.Text;
    }
}

TEST(StrToExtended, KeepsTheDigitsADoubleLoses) {
    Extended v = 0;
    ASSERT_TRUE(TryStrToExtended("1234567890123456789", v, Cz()));
    // The 18-digit check runs only where Extended is wider than a double, because a double cannot
    // hold the 19-digit integer to that precision.
    if (sizeof(Extended) > sizeof(double)) {
        EXPECT_EQ(ExtendedToStrGeneral(v, 18, Cz()), "1,23456789012345679E18");
    }
    ASSERT_TRUE(TryStrToExtended("0,1", v, Cz()));
    // Three times the stored 0.1 differs from 0.3 only beyond the 18 digits shown, so the text is
    // exactly 0,3.
    EXPECT_EQ(ExtendedToStrGeneral(v * 3, 18, Cz()), "0,3");
}

}  // namespace
