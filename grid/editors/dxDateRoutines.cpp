// Date arithmetic, smart words, the date mask and date texts.

#include "grid/editors/dxDateRoutines.h"

#include <cmath>
#include <vector>

#include "grid/editors/dxExEdtr.h"
#include "platform/rtl/Strings.h"

namespace {

// The replaceable clock lives in a function-local static, created on first use; while it holds no
// function, dxNow falls back to the library's Now.
TdxClock& Clock() {
    static TdxClock clock;
    return clock;
}

// A cached first day of the week, where -1 means the format settings have not been read yet;
// dxFirstDayOfWeek reads them on its first call.
int& FirstDay() {
    static int day = -1;
    return day;
}

// Smart word indices, as passed to dxSmartWord and SmartWordDate; the weekday and ordinal words
// each take a run of seven indices, and SmartWordDate answers the time now for swNow and for any
// index it does not name.
enum : int {
    swToday = 0,
    swYesterday = 1,
    swTomorrow = 2,
    swSunday = 3,  // .. 9 Saturday
    swFirst = 10,  // .. 16 Seventh
    swBOM = 17,
    swEOM = 18,
    swNow = 19,
};

// A signed whole number after trimming ("+ 3", "-2"); false for anything else.
bool ReadDayOffset(const std::string& rest, int& offset) {
    // Trimming on both sides lets the sign and the digits be separated by blanks, so "+ 3" gives
    // 3; "+3x", "+-3" and a lone "+" are refused before conversion, and TryStrToInt refuses a
    // count too large for an int.
    const std::string s = Trim(rest);
    if (s.size() < 2 || (s[0] != '+' && s[0] != '-')) return false;
    const std::string digits = Trim(s.substr(1));
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    int32_t n = 0;
    if (!TryStrToInt(digits, n)) return false;
    offset = s[0] == '-' ? -n : n;
    return true;
}

TDateTime SmartWordDate(int index) {
    const TDateTime today = dxToday();
    const int dow = DayOfWeek(today);  // 1 = Sunday
    if (index == swToday) return today;
    if (index == swYesterday) return today - 1;
    if (index == swTomorrow) return today + 1;
    // Advances to the next named weekday, today included, with 1 = Sunday: on a Wednesday (dow 4)
    // Friday's index 8 gives (6 - 4 + 7) % 7 = 2 days ahead, and Wednesday's own index gives 0,
    // today.
    if (index >= swSunday && index < swFirst) return today + ((index - swSunday + 1) - dow + 7) % 7;
    // today - dow + 1 is this week's Sunday, so the first ordinal word is Sunday and the seventh
    // is Saturday; on a Wednesday the first gives today - 3.
    if (index >= swFirst && index < swBOM) return today - dow + (index - swFirst + 1);
    if (index == swBOM) return dxFirstOfMonth(today);
    // The end of the month is the first of next month minus one day, which covers 28 to 31 day
    // months without a table.
    if (index == swEOM) return dxFirstOfMonth(today, 1) - 1;
    return dxNow();
}

// Digit groups of a date in the order of the short date format, then an optional time.
bool ParseDigitGroups(const std::string& text, TDateTime& date) {
    const TFormatSettings& fs = FormatSettings();
    const std::u32string s = Utf8ToU32(text);
    std::vector<int> groups;
    size_t i = 0;
    auto skipSeparators = [&] {
        while (i < s.size() && (s[i] == U' ' || s[i] == fs.DateSeparator)) ++i;
    };
    skipSeparators();
    while (i < s.size() && groups.size() < 3 && s[i] >= U'0' && s[i] <= U'9') {
        int v = 0, digits = 0;
        while (i < s.size() && s[i] >= U'0' && s[i] <= U'9' && digits < 5) v = v * 10 + int(s[i++] - U'0'), ++digits;
        if (i < s.size() && s[i] >= U'0' && s[i] <= U'9') return false;
        // A group followed by the time separator is the time's hour, not part of the date.
        if (i < s.size() && s[i] == fs.TimeSeparator) {
            while (digits-- > 0) --i;
            break;
        }
        groups.push_back(v);
        const size_t before = i;
        skipSeparators();
        // A group not followed by a blank or a date separator ends the date; any text after it
        // must then parse as a time, so "5 3x" fails.
        if (i == before) break;
    }
    // Fewer than two groups is no date here, and dxTextToDate then tries the library's parser.
    if (groups.size() < 2) return false;
    // The order of day, month and year in the short date format.
    std::string order;
    // The first d, m and y, case ignored, set the order, so "M/d/yyyy" gives "mdy"; a format
    // lacking one of the letters falls back to "dmy".
    for (char c : fs.ShortDateFormat) {
        const char l = char(std::tolower(uint8_t(c)));
        if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos) order += l;
    }
    if (order.size() != 3) order = "dmy";
    int year = 0, month = 0, day = 0;
    int y, m, d;
    DecodeDate(dxToday(), y, m, d);
    year = y;
    size_t g = 0;
    for (char part : order) {
        if (part == 'y' && groups.size() == 2) continue;  // no year: this year
        if (g >= groups.size()) return false;
        const int v = groups[g++];
        if (part == 'd') day = v;
        else if (part == 'm') month = v;
        else year = v;
    }
    if (groups.size() == 3 && year < 100) {
        // Two digits fall into the century window around this year.
        const int century = y - y % 100;
        year += century;
        // With this year 2024 and a window of 10, "05" becomes 2005, which is below 2014, so it
        // becomes 2105; with no window set, two digits always land in this century.
        if (fs.TwoDigitYearCenturyWindow > 0 && year < y - fs.TwoDigitYearCenturyWindow) year += 100;
    }
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result)) return false;
    const std::string rest = Trim(U32ToUtf8(s.substr(i)));
    if (!rest.empty()) {
        TDateTime time = 0;
        if (!TryStrToTime(rest, time, fs)) return false;
        // A date before the epoch day has a negative day part, so the time is subtracted to move
        // further from zero, as with positive dates.
        result = result < 0 ? result - time : result + time;
    }
    date = result;
    return true;
}

}  // namespace

// --- the clock ----------------------------------------------------------------------------------

void dxSetClock(TdxClock clock) { Clock() = std::move(clock); }
TDateTime dxNow() { return Clock() ? Clock()() : Now(); }
TDateTime dxToday() { return std::floor(dxNow()); }

int dxFirstDayOfWeek() {
    if (FirstDay() < 0) dxReadFirstDayOfWeek();
    return FirstDay();
}

void dxReadFirstDayOfWeek() {
    const int d = FormatSettings().FirstDayOfWeek;
    // A settings value outside 0..6 gives 1.
    FirstDay() = d >= 0 && d <= 6 ? d : 1;
}

// --- months and days ----------------------------------------------------------------------------

void dxPrevMonth(int& year, int& month) {
    if (--month < 1) {
        month = 12;
        --year;
    }
}

void dxNextMonth(int& year, int& month) {
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

void dxIncMonth(int& year, int& month, int delta) {
    // C++ division truncates toward zero, so delta % 12 keeps delta's sign and stays within
    // -11..11; one wrap is then enough. Month 2 with delta -3 gives month -1, then 11 of the year
    // before; month 11 with delta 14 gives year + 1 and month 13, then month 1 of the year after
    // that.
    year += delta / 12;
    month += delta % 12;
    if (month > 12) {
        month -= 12;
        ++year;
    } else if (month < 1) {
        month += 12;
        --year;
    }
}

int dxDatePartOf(int kind, TDateTime date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    switch (kind) {
    case 1: return y;
    case 2: return m;
    case 3: return d;
    default: return -1;
    }
}

bool dxIsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int dxDaysPerMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && dxIsLeapYear(year) ? 29 : days[month - 1];
}

int dxValidDay(int year, int month, int day) {
    // A day below 1 always gives 1; for a month outside 1..12 dxDaysPerMonth gives 0, so any
    // positive day then gives 0.
    if (day < 1) return 1;
    const int n = dxDaysPerMonth(year, month);
    return day > n ? n : day;
}

TDateTime dxDatePart(TDateTime dateTime) {
    const double sign = dateTime > 0 ? 1 : dateTime < 0 ? -1 : 0;
    // The nudge of 1E-11 away from zero lifts a value that falls just short of a whole day by
    // rounding onto it; trunc, unlike floor, keeps a negative date's whole-day part.
    return std::trunc(dateTime + sign * 1E-11);
}

TDateTime dxTimePart(TDateTime dateTime) {
    int h, m, s, ms;
    // Decoding and re-encoding drops the day and anything finer than a millisecond.
    DecodeTime(dateTime, h, m, s, ms);
    return EncodeTime(h, m, s, ms);
}

TDateTime dxFirstOfMonth(TDateTime date, int delta) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    dxIncMonth(y, m, delta);
    return EncodeDate(y, m, 1);
}

// --- texts --------------------------------------------------------------------------------------

bool dxSmartTextToDate(const std::string& text, TDateTime& date) {
    const std::string upper = AnsiUpperCase(text);
    const int64_t length = Utf8Length(upper);
    // The indices 0 to 19 run up to swNow; the first word that prefixes the text wins, and an
    // empty word is skipped.
    for (int i = 0; i < 20; ++i) {
        const std::string word = AnsiUpperCase(dxSmartWord(i));
        const int64_t n = Utf8Length(word);
        if (n == 0 || n > length || Utf8Copy(upper, 1, n) != word) continue;
        // The rest is cut from the original text by character count after the word, so multibyte
        // text keeps its positions.
        const std::string rest = Trim(Utf8Copy(text, n + 1, length - n));
        int offset = 0;
        // Any other rest than a signed day count is ignored: "todayx" is today.
        if (!ReadDayOffset(rest, offset)) offset = 0;
        date = SmartWordDate(i) + offset;
        return true;
    }
    return false;
}

bool dxTextToDate(const std::string& text, TDateTime& date) {
    std::string s = Trim(text);
    if (s.empty()) return false;
    if (dxSmartTextToDate(s, date)) return true;
    std::string spaced = s;
    // In ParseDigitGroups a group followed by the time separator is read as an hour, so turning
    // the date's dots into blanks keeps the day and the month from being taken for hours when the
    // time separator is also a full stop.
    if (FormatSettings().DateSeparator == U'.') {
        // The first two full stops are the date's; a third would be in the time.
        for (int k = 0; k < 2; ++k) {
            const size_t p = spaced.find('.');
            if (p == std::string::npos) break;
            spaced[p] = ' ';
        }
    }
    if (ParseDigitGroups(spaced, date)) return true;
    TDateTime d = 0;
    // The library's parser receives the text without blanks in place of dots.
    if (!TryStrToDateTime(s, d, FormatSettings())) return false;
    date = d;
    return true;
}

std::string dxDateEditMask() { return dxDateEditMask(FormatSettings().ShortDateFormat); }

// Only lower-case d and y and upper-case M are fields; a run of one or two gives "99", a longer y
// run "9999", and a longer d or M run "lll"; every other character is copied as it stands.
std::string dxDateEditMask(const std::string& format) {
    std::string mask = "!";
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == 'M' || c == 'd' || c == 'y') {
            size_t run = 1;
            while (i + run < format.size() && format[i + run] == c) ++run;
            if (run <= 2) mask += "99";
            else mask += c == 'y' ? "9999" : "lll";
            i += run;
        } else {
            mask += c;
            ++i;
        }
    }
    return mask + ";1; ";
}

std::string dxMaskDateFormat() { return dxMaskDateFormat(FormatSettings().ShortDateFormat); }

// "d.M.yyyy" gives "dd.MM.yyyy", and "MMMM" shortens to "MMM"; runs of other characters and of y
// are copied unchanged.
std::string dxMaskDateFormat(const std::string& format) {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        if ((c == 'd' || c == 'M') && run == 1) out += std::string(2, c);
        else if (c == 'M' && run >= 4) out += "MMM";
        else out += format.substr(i, run);
        i += run;
    }
    return out;
}

std::string dxDateTimeToText(TDateTime date) {
    if (date == NullDate) return {};
    const TFormatSettings& fs = FormatSettings();
    std::string s = FormatDateTime(fs.ShortDateFormat, date, fs);
    // The time is added only when the date has a time of day at millisecond precision, so midnight
    // shows the date alone.
    if (dxTimePart(date) != 0) s += " " + FormatDateTime(fs.LongTimeFormat, date, fs);
    return s;
}

std::string dxDateToText(bool useMaskFormat, TDateTime date) {
    if (date == NullDate) return {};
    if (useMaskFormat) return FormatDateTime(dxMaskDateFormat(), date, FormatSettings());
    return dxDateTimeToText(date);
}
