// Date arithmetic and date texts with a fixed today: months, leap years, the day part of dates
// before 1899, smart words, reading typed dates, the date mask and the cell texts.

#include <gtest/gtest.h>

#include "grid/editors/dxDateRoutines.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// Builds a whole-day serial through EncodeDate, so tests can compare day results with exact
// equality instead of a tolerance.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

// Today is fixed for every test here: Wednesday 14 February 2024, 9:30.
class DateRoutinesTest : public ::testing::Test {
protected:
    // The settings are copied before any test changes them. The installed clock always returns 14
    // February 2024 at 9:30, so TODAY, NOW and the weekday words give the same answer on every
    // run.
    void SetUp() override {
        Saved = FormatSettings();
        dxSetClock([] { return D(2024, 2, 14) + EncodeTime(9, 30, 0, 0); });
    }
    // The clock is removed and the settings are put back. Then dxReadFirstDayOfWeek re-reads the
    // first day of the week, because that value is cached until read again (see
    // FirstDayOfWeekFollowsTheSettings). Without the re-read, a first day changed by one test
    // would carry into the next.
    void TearDown() override {
        dxSetClock(nullptr);
        FormatSettings() = Saved;
        dxReadFirstDayOfWeek();
    }
    TFormatSettings Saved;
};

// dxIncMonth carries whole years in both directions. For example, November + 14: month index 10 +
// 14 = 24, which is two years on and index 0, so January 2026. May − 17: index 4 − 17 = −13, which
// is two years back with remainder 11, so December 2022.
TEST_F(DateRoutinesTest, MonthSteps) {
    const struct {
        int Year, Month, Delta;
        int ToYear, ToMonth;
    } cases[] = {
        {2024, 1, -1, 2023, 12},
        {2024, 12, 1, 2025, 1},
        {2024, 5, 0, 2024, 5},
        {2024, 5, 12, 2025, 5},
        {2024, 5, -17, 2022, 12},
        {2024, 11, 14, 2026, 1},
        {2024, 1, -12, 2023, 1},
        {2024, 3, -3, 2023, 12},
    };
    for (const auto& c : cases) {
        int y = c.Year, m = c.Month;
        dxIncMonth(y, m, c.Delta);
        EXPECT_EQ(std::make_pair(y, m), std::make_pair(c.ToYear, c.ToMonth))
            << c.Year << "-" << c.Month << " " << c.Delta;
    }
    // Single steps starting from January cross into the previous year and back again.
    int y = 2024, m = 1;
    dxPrevMonth(y, m);
    EXPECT_EQ(std::make_pair(y, m), std::make_pair(2023, 12));
    dxNextMonth(y, m);
    EXPECT_EQ(std::make_pair(y, m), std::make_pair(2024, 1));
}

// A year divisible by 4 is a leap year, except a century year not divisible by 400. So 1900 and
// 2100 are not leap years, while 1600 and 2000 are, and February's length follows the same rule.
TEST_F(DateRoutinesTest, LeapYearsAndMonthLengths) {
    const struct {
        int Year;
        bool Leap;
    } years[] = {{2024, true}, {2023, false}, {1900, false}, {2000, true}, {2100, false}, {1600, true}};
    for (const auto& c : years) {
        EXPECT_EQ(dxIsLeapYear(c.Year), c.Leap) << c.Year;
        EXPECT_EQ(dxDaysPerMonth(c.Year, 2), c.Leap ? 29 : 28) << c.Year;
    }
    EXPECT_EQ(dxDaysPerMonth(2023, 4), 30);
    EXPECT_EQ(dxDaysPerMonth(2023, 12), 31);
    // dxValidDay clamps a day into 1 to the month's length. The 31st of April becomes 30, and 0 or
    // a negative day becomes 1.
    const struct {
        int Year, Month, Day, Valid;
    } days[] = {
        {2023, 2, 31, 28}, {2024, 2, 31, 29}, {2024, 4, 31, 30}, {2024, 4, 0, 1}, {2024, 4, -5, 1}, {2024, 4, 15, 15}};
    for (const auto& c : days) EXPECT_EQ(dxValidDay(c.Year, c.Month, c.Day), c.Valid) << c.Month << "/" << c.Day;
}

TEST_F(DateRoutinesTest, DayAndTimeParts) {
    const TDateTime noon = D(2024, 5, 1) + 0.5;
    EXPECT_EQ(dxDatePart(noon), D(2024, 5, 1));
    // −1.25 lies one and a quarter days before the base. Its day part is truncated toward zero to
    // −1.0, not floored to −2.
    EXPECT_EQ(dxDatePart(-1.25), -1.0) << "the day of a date before 1899 keeps its sign";
    // The day part rounds a value just under midnight up to that day, so tiny floating-point
    // errors never drop a date to the previous day.
    EXPECT_EQ(dxDatePart(D(2024, 5, 1) - 1E-12), D(2024, 5, 1)) << "a hair below the day is the day";
    EXPECT_NEAR(dxTimePart(noon), 0.5, 1e-9);
    // The time part is the size of the fraction, 0.25. It is not −0.25, and it is not the 0.75
    // that floor-based arithmetic would give.
    EXPECT_NEAR(dxTimePart(-1.25), 0.25, 1e-9);
    // Selector 1 gives the year, 2 the month and 3 the day. The out-of-range selector 4 yields −1.
    EXPECT_EQ(dxDatePartOf(1, noon), 2024);
    EXPECT_EQ(dxDatePartOf(2, noon), 5);
    EXPECT_EQ(dxDatePartOf(3, noon), 1);
    EXPECT_EQ(dxDatePartOf(4, noon), -1);
}

// Words match regardless of case, with an optional signed day count and spaces around the sign. A
// weekday name gives the next such day counting today, so "wednesday" is the 14th. The words
// "first" to "seventh" number this week's days from Sunday the 11th. BOM and EOM give the first
// and last day of the month. A trailing rest that is no signed count is dropped, but a partial
// word fails, and numeric dates are left to dxTextToDate.
TEST_F(DateRoutinesTest, SmartWordsWithAFixedToday) {
    const struct {
        const char* Text;
        bool Ok;
        TDateTime Date;
    } cases[] = {
        {"TODAY", true, D(2024, 2, 14)},
        {"today + 3", true, D(2024, 2, 17)},
        {"TODAY+3", true, D(2024, 2, 17)},
        {"Today  -  2", true, D(2024, 2, 12)},
        {"yesterday", true, D(2024, 2, 13)},
        {"tomorrow-1", true, D(2024, 2, 14)},
        {"wednesday", true, D(2024, 2, 14)},  // today is a Wednesday
        {"MONDAY", true, D(2024, 2, 19)},  // the next one
        {"sunday", true, D(2024, 2, 18)},
        {"first", true, D(2024, 2, 11)},  // Sunday of this week
        {"seventh", true, D(2024, 2, 17)},
        {"BOM", true, D(2024, 2, 1)},
        {"EOM", true, D(2024, 2, 29)},  // a leap year
        {"eom+1", true, D(2024, 3, 1)},
        {"tod", false, 0},  // not a word
        {"todayx", true, D(2024, 2, 14)},  // a rest that is no day count is ignored
        {"today+abc", true, D(2024, 2, 14)},
        {"today 3", true, D(2024, 2, 14)},
        {"1.2.2024", false, 0},
    };
    for (const auto& c : cases) {
        // The output is preset to −1 so each failing case also proves the output was left
        // untouched.
        TDateTime d = -1;
        EXPECT_EQ(dxSmartTextToDate(c.Text, d), c.Ok) << c.Text;
        EXPECT_EQ(d, c.Ok ? c.Date : -1) << c.Text;
    }
    // Unlike TODAY, which gives midnight, "now" keeps the clock's time of day.
    TDateTime now = 0;
    ASSERT_TRUE(dxSmartTextToDate("now", now));
    EXPECT_NEAR(now, D(2024, 2, 14) + EncodeTime(9, 30, 0, 0), 1e-9);
}

TEST_F(DateRoutinesTest, EndOfMonthOutsideALeapYear) {
    // This clock replaces the fixture's for this test only, since TearDown clears it. February
    // 2023 ends on the 28th.
    dxSetClock([] { return D(2023, 2, 3); });
    TDateTime d = 0;
    ASSERT_TRUE(dxSmartTextToDate("eom", d));
    EXPECT_EQ(d, D(2023, 2, 28));
}

// Fields are separated by dots or spaces, and surrounding blanks are ignored. A missing year means
// the clock's year, 2024, and "24" expands to 2024. A time may follow the date, and smart words
// also pass through. Month 13, 30 February, hour 25, empty or blank text, a word and a lone number
// all fail.
TEST_F(DateRoutinesTest, TypedDatesInTheCzechForm) {
    const struct {
        const char* Text;
        bool Ok;
        TDateTime Date;
    } cases[] = {
        {"1.2.2024", true, D(2024, 2, 1)},
        {" 01.02.2024 ", true, D(2024, 2, 1)},
        {"1. 2. 2024", true, D(2024, 2, 1)},
        {"1 2 2024", true, D(2024, 2, 1)},
        {"5.5.", true, D(2024, 5, 5)},  // this year
        {"5.5", true, D(2024, 5, 5)},
        {"1.2.24", true, D(2024, 2, 1)},
        {"1.2.2024 14:30", true, D(2024, 2, 1) + EncodeTime(14, 30, 0, 0)},
        {"TODAY+1", true, D(2024, 2, 15)},
        {"31.13.2024", false, 0},
        {"30.2.2024", false, 0},
        {"1.2.2024 25:00", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"1", false, 0},
    };
    for (const auto& c : cases) {
        TDateTime d = -1;
        EXPECT_EQ(dxTextToDate(c.Text, d), c.Ok) << c.Text;
        // A tolerance is used because the time case adds a fractional serial that is not exact in
        // binary.
        EXPECT_NEAR(d, c.Ok ? c.Date : -1, 1e-9) << c.Text;
    }
}

// The field order follows ShortDateFormat, so "2024 2 1" is read year first. A space still
// separates fields even though the separator is now '-'.
TEST_F(DateRoutinesTest, TypedDatesFollowTheFormatsOrder) {
    FormatSettings().ShortDateFormat = "yyyy-MM-dd";
    FormatSettings().DateSeparator = U'-';
    TDateTime d = 0;
    ASSERT_TRUE(dxTextToDate("2024-02-01", d));
    EXPECT_EQ(d, D(2024, 2, 1));
    ASSERT_TRUE(dxTextToDate("2024 2 1", d));
    EXPECT_EQ(d, D(2024, 2, 1));
}

// Each numeric field becomes a fixed-width run of 9s (two digits, or four for yyyy). A month name
// becomes "lll", and the literals are kept. The mask format pads d and M to dd and MM, and
// shortens MMMM to MMM.
TEST_F(DateRoutinesTest, TheDateMaskAndTheMaskFormat) {
    const struct {
        const char* Format;
        const char* Mask;
        const char* MaskFormat;
    } cases[] = {
        {"d.M.yyyy", "!99.99.9999;1; ", "dd.MM.yyyy"},
        {"dd.MM.yyyy", "!99.99.9999;1; ", "dd.MM.yyyy"},
        {"d.M.yy", "!99.99.99;1; ", "dd.MM.yy"},
        {"yyyy-MM-dd", "!9999-99-99;1; ", "yyyy-MM-dd"},
        {"d-MMM-yyyy", "!99-lll-9999;1; ", "dd-MMM-yyyy"},
        {"d. MMMM yyyy", "!99. lll 9999;1; ", "dd. MMM yyyy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dxDateEditMask(c.Format), c.Mask) << c.Format;
        EXPECT_EQ(dxMaskDateFormat(c.Format), c.MaskFormat) << c.Format;
    }
}

// NullDate gives empty text from both functions. dxDateTimeToText appends the time only when it is
// non-zero. dxDateToText pads to the mask format (05.05.2024) when its flag is true and uses the
// short format when it is false.
TEST_F(DateRoutinesTest, CellTexts) {
    EXPECT_EQ(dxDateTimeToText(NullDate), "");
    EXPECT_EQ(dxDateToText(true, NullDate), "");
    EXPECT_EQ(dxDateTimeToText(D(2024, 5, 5)), "5.5.2024");
    EXPECT_EQ(dxDateTimeToText(D(2024, 5, 5) + EncodeTime(14, 30, 0, 0)), "5.5.2024 14:30:00");
    EXPECT_EQ(dxDateToText(false, D(2024, 5, 5)), "5.5.2024");
    EXPECT_EQ(dxDateToText(true, D(2024, 5, 5)), "05.05.2024");
}

TEST_F(DateRoutinesTest, FirstDayOfWeekFollowsTheSettings) {
    EXPECT_EQ(dxFirstDayOfWeek(), 1) << "Monday in the Czech settings";
    FormatSettings().FirstDayOfWeek = 0;
    EXPECT_EQ(dxFirstDayOfWeek(), 1) << "kept until read again";
    dxReadFirstDayOfWeek();
    EXPECT_EQ(dxFirstDayOfWeek(), 0);
}

}  // namespace
