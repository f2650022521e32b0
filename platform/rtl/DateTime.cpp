// Dates and times: TDateTime (days since 1899-12-30, the time as the fraction), encoding and
// decoding, the local clock, time stamps, FormatDateTime and the StrToDate family, and the
// Czech format settings they default to.
//
// Negative values follow the class library: the integer part is the day and the absolute
// value of the fraction the time, so -1.25 is 1899-12-29 06:00.

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

// --- format settings ----------------------------------------------------------------------------

TFormatSettings TFormatSettings::Czech() {
    // Index 0 is January in the month names, while the day names start at Sunday, which matches
    // DayOfWeek's 1 for Sunday.
    static const char* const longMonths[12] = {"leden", "únor", "březen", "duben", "květen", "červen", "červenec",
        "srpen", "září", "říjen", "listopad", "prosinec"};
    static const char* const shortMonths[12] = {
        "led", "úno", "bře", "dub", "kvě", "čvn", "čvc", "srp", "zář", "říj", "lis", "pro"};
    static const char* const longDays[7] = {"neděle", "pondělí", "úterý", "středa", "čtvrtek", "pátek", "sobota"};
    static const char* const shortDays[7] = {"ne", "po", "út", "st", "čt", "pá", "so"};
    TFormatSettings fs;
    for (int i = 0; i < 12; ++i) {
        fs.LongMonthNames[i] = longMonths[i];
        fs.ShortMonthNames[i] = shortMonths[i];
    }
    for (int i = 0; i < 7; ++i) {
        fs.LongDayNames[i] = longDays[i];
        fs.ShortDayNames[i] = shortDays[i];
    }
    return fs;
}

// One process-wide settings record, made Czech on first use; it is returned writable, so a change
// reaches every later call of the overloads that take no settings.
TFormatSettings& FormatSettings() {
    static TFormatSettings settings = TFormatSettings::Czech();
    return settings;
}

namespace {

// The day length in whole milliseconds, for integer division and remainder on time stamps.
constexpr int64_t MSecsPerDayInt = 86400000;

// Days before 1 January of `year` since 0001-01-01 (proleptic Gregorian).
int64_t DaysBeforeYear(int year) {
    // Adds the leap days of the years before: year 5 gives 4 * 365 + 1 = 1461, the one leap day
    // being in year 4.
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

[[noreturn]] void DateEncodeError() { throw EConvertError("Neplatné datum: rok, měsíc nebo den je mimo rozsah."); }
[[noreturn]] void TimeEncodeError() {
    throw EConvertError("Neplatný čas: hodina, minuta, sekunda nebo milisekunda je mimo rozsah.");
}

struct DateParts {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0, MSec = 0, DayOfWeek = 1;
    bool HasTime = false;
};

// Time stamp date (days since 0001-01-01, plus 1) to year, month and day.
void DecodeDays(int64_t date, int& year, int& month, int& day) {
    // Time stamp dates of zero or below lie before year 1 and decode as all zeros, which the
    // formatter shows without a month.
    if (date <= 0) {
        year = month = day = 0;
        return;
    }
    int64_t n = date - 1;  // days since 0001-01-01
    // Peels off whole 400-, 100-, 4- and 1-year cycles of 146097, 36524, 1461 and 365 days.
    int64_t n400 = n / 146097;
    n %= 146097;
    // The clamp to 3 keeps the last day of a 400-year cycle in its fourth century: n = 146096
    // gives n100 = 3 and n = 36524, which decodes further down as 31 December of year 400.
    int64_t n100 = std::min<int64_t>(n / 36524, 3);
    n -= n100 * 36524;
    int64_t n4 = n / 1461;
    n %= 1461;
    // Likewise the last day of a four-year cycle, n = 1460, gives n1 = 3 and n = 365, the 366th
    // day of the leap year.
    int64_t n1 = std::min<int64_t>(n / 365, 3);
    n -= n1 * 365;
    year = int(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    month = 1;
    while (n >= DaysInMonth(year, month)) n -= DaysInMonth(year, month++);
    day = int(n + 1);
}

// Every field comes from one time stamp, so the date and the time share the same millisecond
// rounding.
DateParts Decode(TDateTime d) {
    TTimeStamp ts = DateTimeToTimeStamp(d);
    DateParts p;
    DecodeDays(ts.Date, p.Year, p.Month, p.Day);
    // ts.Time is the absolute millisecond of the day, so the hours come out as 0 to 23.
    p.Hour = ts.Time / 3600000;
    p.Min = ts.Time / 60000 % 60;
    p.Sec = ts.Time / 1000 % 60;
    p.MSec = ts.Time % 1000;
    // A time of exactly midnight counts as no time, so the c format shows the date alone.
    p.HasTime = ts.Time != 0;
    // Date 1 is 0001-01-01, a Monday, and gives 2, with Sunday as 1; adding 7 keeps a negative
    // remainder from giving a day below 1.
    p.DayOfWeek = int(((ts.Date % 7) + 7) % 7) + 1;
    return p;
}

// Only ASCII letters are folded, so the bytes of UTF-8 text pass through unchanged.
char AsciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool StartsWithNoCase(std::string_view s, size_t pos, std::string_view prefix) noexcept {
    // An empty prefix never matches, so an empty AM or PM setting is never found in the input.
    if (prefix.empty() || s.size() - pos < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(s[pos + i]) != AsciiLower(prefix[i])) return false;
    return true;
}

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

std::string PaddedNumber(int v, size_t width) {
    std::string s = std::to_string(v);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

// Whether the format asks for a 12-hour clock (an am/pm, a/p or ampm specifier outside quotes).
bool UsesTwelveHours(std::string_view f) {
    // Quoted text is skipped, so an am/pm inside quotes is literal text and keeps the 24-hour
    // clock.
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") || StartsWithNoCase(f, i, "ampm")) {
            return true;
        }
    }
    return false;
}

// Appends to out instead of returning a string, so nested formats write into the same string.
void FormatInto(std::string& out, std::string_view f, const DateParts& p, const TFormatSettings& fs, int depth) {
    // The nested formats (c, ddddd, t ...) may themselves name nested formats; a setting that
    // names itself must not recurse forever. Sound: a nested format is expanded once, and what
    // it names in turn is left out (as the class library's own expansion level does): with
    // three levels a format of a few hundred "c"s, from settings that name themselves, would
    // grow into billions of characters and hang the program.
    if (depth > 1) return;
    // The whole format is checked up front, so an am/pm anywhere in it, before or after the hours,
    // switches every h to the 12-hour clock: "h:nn am/pm" at 13:05 gives "1:05 pm".
    const bool twelve = UsesTwelveHours(f);
    char previous = 0;  // the last specifier letter; 'h' makes m and mm minutes
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        char lc = AsciiLower(c);
        // run counts repeats of the same letter in any case, so "dddd" is one specifier of run 4;
        // characters that are copied literally still advance one at a time.
        size_t run = 1;
        while (i + run < f.size() && AsciiLower(f[i + run]) == lc) ++run;
        switch (lc) {
        case '\'':
        case '"': {
            // A quote with no closing partner takes the rest of the format as literal text.
            size_t end = f.find(c, i + 1);
            if (end == std::string_view::npos) end = f.size();
            out.append(f.substr(i + 1, end - i - 1));
            i = std::min(end + 1, f.size());
            continue;
        }
        // Unlike the other letters, c advances by one, so "cc" prints the date and time twice.
        case 'c':
            FormatInto(out, fs.ShortDateFormat, p, fs, depth + 1);
            if (p.HasTime) {
                out += ' ';
                FormatInto(out, fs.LongTimeFormat, p, fs, depth + 1);
            }
            i += 1;
            previous = 'c';
            continue;
        case 'd':
            switch (run) {
            case 1: out += std::to_string(p.Day); break;
            case 2: out += TwoDigits(p.Day); break;
            case 3: out += fs.ShortDayNames[p.DayOfWeek - 1]; break;
            case 4: out += fs.LongDayNames[p.DayOfWeek - 1]; break;
            // Five d's stand for the short date format and six or more for the long one, each
            // expanded one level down.
            case 5: FormatInto(out, fs.ShortDateFormat, p, fs, depth + 1); break;
            default: FormatInto(out, fs.LongDateFormat, p, fs, depth + 1); break;
            }
            break;
        case 'm':
            // After an hour specifier, one or two m's are minutes; in "hh:mm" the colon leaves
            // previous at 'h'. Three or more m's are always a month name.
            if (run <= 2 && previous == 'h') {
                out += run == 1 ? std::to_string(p.Min) : TwoDigits(p.Min);
            } else if (p.Month < 1) {
                // before year 1 there is no month to name
            } else {
                switch (run) {
                case 1: out += std::to_string(p.Month); break;
                case 2: out += TwoDigits(p.Month); break;
                case 3: out += fs.ShortMonthNames[p.Month - 1]; break;
                default: out += fs.LongMonthNames[p.Month - 1]; break;
                }
            }
            break;
        // One or two y's give the last two digits, so 2005 gives 05; more y's give at least four
        // digits, so year 12 gives 0012.
        case 'y': out += run <= 2 ? TwoDigits(p.Year % 100) : PaddedNumber(p.Year, 4); break;
        case 'h': {
            int h = p.Hour;
            // The 12-hour clock shows both 0 and 12 as 12, and 13 as 1.
            if (twelve) h = h % 12 == 0 ? 12 : h % 12;
            out += run == 1 ? std::to_string(h) : TwoDigits(h);
            break;
        }
        case 'n': out += run == 1 ? std::to_string(p.Min) : TwoDigits(p.Min); break;
        case 's': out += run == 1 ? std::to_string(p.Sec) : TwoDigits(p.Sec); break;
        // Fewer than three z's print the milliseconds unpadded, so 7 stays 7; three or more pad it
        // to 007.
        case 'z': out += run < 3 ? std::to_string(p.MSec) : PaddedNumber(p.MSec, 3); break;
        case 't': FormatInto(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, fs, depth + 1); break;
        case 'a':
            // The written case of am/pm and a/p is kept in the output.
            if (StartsWithNoCase(f, i, "am/pm")) {
                // The two letters before the slash are shown before noon, and the two after it
                // from noon on.
                out.append(f.substr(p.Hour < 12 ? i : i + 3, 2));
                i += 5;
            } else if (StartsWithNoCase(f, i, "a/p")) {
                out += f[p.Hour < 12 ? i : i + 2];
                i += 3;
            } else if (StartsWithNoCase(f, i, "ampm")) {
                out += p.Hour < 12 ? fs.TimeAMString : fs.TimePMString;
                i += 4;
            } else {
                // An a that starts none of these forms is copied as text.
                out += c;
                i += 1;
            }
            continue;
        case '/':
            // / and : stand for the settings' separators, which are written as UTF-8.
            out += Utf8FromCodePoint(fs.DateSeparator);
            i += 1;
            continue;
        case ':':
            out += Utf8FromCodePoint(fs.TimeSeparator);
            i += 1;
            continue;
        default:
            out += c;
            i += 1;
            continue;
        }
        // Letter specifiers that reach this point advance by their whole run and become previous.
        previous = lc;
        i += run;
    }
}

// --- parsing --------------------------------------------------------------------------------------

enum class DateOrder { DMY, MDY, YMD };

// The first d, m or y outside quotes decides the order, so "yyyy-mm-dd" is YMD; a format with none
// of these letters reads as DMY.
DateOrder OrderOf(std::string_view shortDateFormat) {
    char quote = 0;
    for (char c : shortDateFormat) {
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (AsciiLower(c)) {
        case '\'':
        case '"': quote = c; break;
        case 'd': return DateOrder::DMY;
        case 'm': return DateOrder::MDY;
        case 'y': return DateOrder::YMD;
        default: break;
        }
    }
    return DateOrder::DMY;
}

class Scanner {
public:
    Scanner(std::string_view s, const TFormatSettings& fs) : FS(s), Fs(fs) {}

    // Every byte up to and including the space is skipped, control characters too; after the
    // unsigned cast, the bytes of UTF-8 text lie above that range.
    void SkipBlanks() {
        while (Pos < FS.size() && uint8_t(FS[Pos]) <= ' ') ++Pos;
    }
    bool AtEnd() {
        SkipBlanks();
        return Pos >= FS.size();
    }
    // Up to four digits; `digits` tells how many were written.
    bool Number(int& value, int& digits) {
        SkipBlanks();
        size_t start = Pos;
        value = 0;
        while (Pos < FS.size() && FS[Pos] >= '0' && FS[Pos] <= '9') {
            // A fifth digit fails the whole number, so "20245" is not a year.
            if (Pos - start == 4) return false;
            value = value * 10 + (FS[Pos++] - '0');
        }
        // The date scan uses the digit count to spot two-digit years, and the time scan uses it to
        // scale fractions.
        digits = int(Pos - start);
        return digits > 0;
    }
    bool Char(char32_t c) {
        SkipBlanks();
        std::string text = Utf8FromCodePoint(c);
        if (FS.substr(Pos, text.size()) != text) return false;
        Pos += text.size();
        return true;
    }
    // Matches the AM or PM text of the settings or the English one; answers 0, 'a' or 'p'.
    char AmPm() {
        SkipBlanks();
        const std::pair<std::string_view, char> texts[] = {
            {Fs.TimeAMString, 'a'}, {Fs.TimePMString, 'p'}, {"AM", 'a'}, {"PM", 'p'}};
        for (auto [text, kind] : texts) {
            if (StartsWithNoCase(FS, Pos, text)) {
                Pos += text.size();
                return kind;
            }
        }
        return 0;
    }

    size_t Pos = 0;

private:
    std::string_view FS;
    const TFormatSettings& Fs;
};

int CurrentYear() {
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    return y;
}

// Reads two or three numbers joined by the date separator and assigns them by the order of the
// short date format.
bool ScanDate(Scanner& sc, const TFormatSettings& fs, TDateTime& result) {
    int n[3] = {0, 0, 0}, len[3] = {0, 0, 0};
    // A date needs at least a number, a separator and a second number.
    if (!sc.Number(n[0], len[0]) || !sc.Char(fs.DateSeparator) || !sc.Number(n[1], len[1])) return false;
    int count = 2;
    // When no third number follows, the position goes back, so whatever follows the day and month
    // is left for the end check or the time scan.
    size_t before = sc.Pos;
    if (sc.Char(fs.DateSeparator)) {
        size_t afterSep = sc.Pos;
        if (sc.Number(n[2], len[2])) {
            count = 3;
            size_t afterYear = sc.Pos;
            if (!sc.Char(fs.DateSeparator)) sc.Pos = afterYear;  // "5.5.2024." ends with a separator
        } else {
            sc.Pos = afterSep;  // "5.5." without a year
        }
    } else {
        sc.Pos = before;
    }

    int y, m, d, yLen;
    DateOrder order = OrderOf(fs.ShortDateFormat);
    if (count == 3) {
        switch (order) {
        case DateOrder::DMY: d = n[0], m = n[1], y = n[2], yLen = len[2]; break;
        case DateOrder::MDY: m = n[0], d = n[1], y = n[2], yLen = len[2]; break;
        // In YMD order the year is the first number, so its digit count comes from len[0].
        default: y = n[0], m = n[1], d = n[2], yLen = len[0]; break;
        }
    } else {
        // A two-number date takes the current year, and a yLen of 4 keeps the century window out
        // of it.
        y = CurrentYear();
        yLen = 4;
        // Only DMY puts the day first; MDY and YMD both read the month before the day.
        if (order == DateOrder::DMY) d = n[0], m = n[1];
        else m = n[0], d = n[1];
    }
    if (yLen <= 2) {
        // Two-digit years fall into the hundred years that begin TwoDigitYearCenturyWindow years ago.
        int base = CurrentYear() - fs.TwoDigitYearCenturyWindow;
        // With a current year of 2040 and a window of 50, base is 1990: "24" first becomes 1924,
        // which is below base, so it ends as 2024, while "95" becomes 1995. A window of 0 puts
        // every year in the current century.
        y += base / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && y < base) y += 100;
    }
    return TryEncodeDate(y, m, d, result);
}

bool ScanTime(Scanner& sc, const TFormatSettings& fs, TDateTime& result) {
    // The AM or PM text may come before the hours, or after them, which is tried again further
    // down.
    char ampm = sc.AmPm();
    int hour = 0, min = 0, sec = 0, msec = 0, digits = 0;
    if (!sc.Number(hour, digits)) return false;
    bool minutes = false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(min, digits)) return false;
        minutes = true;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(sec, digits)) return false;
            // A full stop or the settings' decimal separator introduces the fraction, which has at
            // most three digits.
            if (sc.Char(U'.') || sc.Char(fs.DecimalSeparator)) {
                if (!sc.Number(msec, digits) || digits > 3) return false;
                // The digits are a fraction of a second: ",5" is 500 ms, not 5 ms.
                for (; digits < 3; ++digits) msec *= 10;
            }
        }
    }
    if (!ampm) ampm = sc.AmPm();
    // A bare number is not a time: "14" fails, while "14:00" and "2 pm" pass.
    if (!minutes && !ampm) return false;
    if (ampm) {
        // With AM or PM the hour must be 1 to 12: 12 am becomes 0, 12 pm stays 12 and 1 pm becomes
        // 13.
        if (hour < 1 || hour > 12) return false;
        hour = hour % 12 + (ampm == 'p' ? 12 : 0);
    }
    return TryEncodeTime(hour, min, sec, msec, result);
}

// Follows the type's sign convention: on a negative day the time is subtracted, so day -1 at 06:00
// gives -1.25.
TDateTime Combine(TDateTime date, TDateTime time) { return date >= 0 ? date + time : date - time; }

std::string Quoted(std::string_view s) { return "„" + std::string(s) + "“"; }

}  // namespace

// --- encoding and decoding ----------------------------------------------------------------------------

bool IsLeapYear(int year) noexcept { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) noexcept {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& d) noexcept {
    // Only years 1 to 9999 are accepted, and the day is checked against the month's real length,
    // so 31 April fails.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    int64_t days = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    days += day;  // time stamp date: days since 0001-01-01, plus 1
    // DateDelta moves the time stamp date to the TDateTime epoch; 0001-01-01 is time stamp day 1.
    d = double(days - DateDelta);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& t) noexcept {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) return false;
    // The time becomes a fraction of a day, so 12:00 gives 0.5; the largest sum, 86399999, fits an
    // int.
    t = double(((hour * 60 + min) * 60 + sec) * 1000 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d)) DateEncodeError();
    return d;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime t;
    if (!TryEncodeTime(hour, min, sec, msec, t)) TimeEncodeError();
    return t;
}

void DecodeDate(TDateTime d, int& year, int& month, int& day) {
    DecodeDays(DateTimeToTimeStamp(d).Date, year, month, day);
}

void DecodeTime(TDateTime d, int& hour, int& min, int& sec, int& msec) {
    DateParts p = Decode(d);
    hour = p.Hour;
    min = p.Min;
    sec = p.Sec;
    msec = p.MSec;
}

int DayOfWeek(TDateTime d) { return Decode(d).DayOfWeek; }

// --- time stamps ----------------------------------------------------------------------------------------

TTimeStamp DateTimeToTimeStamp(TDateTime d) {
    // Values beyond a billion days are refused before scaling, which keeps the milliseconds within
    // 64 bits and the day count within int32_t.
    if (!std::isfinite(d) || std::fabs(d) > 1e9)
        throw EConvertError("Neplatné datum: rok, měsíc nebo den je mimo rozsah.");
    // Rounded to the millisecond, so 23:59:59.9999 becomes the next midnight rather than 24:00.
    int64_t ms = std::llround(d * MSecsPerDay);
    int64_t days = ms / MSecsPerDayInt;  // toward zero: the integer part is the day
    int64_t time = ms % MSecsPerDayInt;
    TTimeStamp ts;
    ts.Date = int32_t(days + DateDelta);
    // The time is taken as absolute: -1.25 gives ms -108000000, days -1 and time 21600000, which
    // is 06:00 on the day before the epoch.
    ts.Time = int32_t(time < 0 ? -time : time);
    return ts;
}

TDateTime TimeStampToDateTime(const TTimeStamp& ts) {
    // A time of a day or more is no time of day; the class library lets it through.
    if (ts.Time < 0 || ts.Time >= MSecsPerDayInt || ts.Date <= 0)
        throw EConvertError(
            "„" + std::to_string(ts.Date) + "." + std::to_string(ts.Time) + "“ není platné časové razítko.");
    double days = double(int64_t(ts.Date) - DateDelta);
    double time = ts.Time / MSecsPerDay;
    // As in Combine, the time on a negative day is subtracted.
    return days >= 0 ? days + time : days - time;
}

// Unlike the TDateTime conversions, this counts from the time stamp's own origin, with no
// DateDelta.
double TimeStampToMSecs(const TTimeStamp& ts) { return double(ts.Date) * MSecsPerDay + ts.Time; }

TTimeStamp MSecsToTimeStamp(double ms) {
    // Negative values and values past the int32_t day range are refused.
    if (!std::isfinite(ms) || ms < 0 || ms >= MSecsPerDay * 2147483647.0)
        throw EConvertError("Neplatné datum: rok, měsíc nebo den je mimo rozsah.");
    double days = std::floor(ms / MSecsPerDay);
    TTimeStamp ts;
    ts.Date = int32_t(days);
    ts.Time = int32_t(ms - days * MSecsPerDay);
    return ts;
}

// --- the local clock --------------------------------------------------------------------------------------

TDateTime Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    // localtime_r fills the caller's struct rather than a shared one and converts to the local
    // time zone.
    localtime_r(&t, &local);
    // The milliseconds come from the same clock reading as the seconds.
    int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
        EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), ms);
}

// For the non-negative values of the present, floor is the integer part.
TDateTime Date() { return std::floor(Now()); }

TDateTime Time() {
    TDateTime n = Now();
    return n - std::floor(n);
}

// --- formatting ---------------------------------------------------------------------------------------------

std::string FormatDateTime(std::string_view format, TDateTime d) { return FormatDateTime(format, d, FormatSettings()); }

std::string FormatDateTime(std::string_view format, TDateTime d, const TFormatSettings& fs) {
    std::string out;
    // An empty format means c: the short date, followed by the long time when there is a time.
    FormatInto(out, format.empty() ? std::string_view("c") : format, Decode(d), fs, 0);
    return out;
}

std::string DateToStr(TDateTime d) { return DateToStr(d, FormatSettings()); }
std::string TimeToStr(TDateTime d) { return TimeToStr(d, FormatSettings()); }
std::string DateTimeToStr(TDateTime d) { return DateTimeToStr(d, FormatSettings()); }
// ddddd is the short date format, tt the long time format, and c both.
std::string DateToStr(TDateTime d, const TFormatSettings& fs) { return FormatDateTime("ddddd", d, fs); }
std::string TimeToStr(TDateTime d, const TFormatSettings& fs) { return FormatDateTime("tt", d, fs); }
std::string DateTimeToStr(TDateTime d, const TFormatSettings& fs) { return FormatDateTime("c", d, fs); }

// --- parsing -------------------------------------------------------------------------------------------------

bool TryStrToDate(std::string_view s, TDateTime& d, const TFormatSettings& fs) noexcept {
    try {
        Scanner sc(s, fs);
        TDateTime r;
        // The whole text must be used; anything after the date other than blanks makes it fail.
        if (!ScanDate(sc, fs, r) || !sc.AtEnd()) return false;
        d = r;
        return true;
    } catch (...) {
        // A conversion error inside (a date out of range): the Try form answers false.
        return false;
    }
}

bool TryStrToTime(std::string_view s, TDateTime& d, const TFormatSettings& fs) noexcept {
    try {
        Scanner sc(s, fs);
        TDateTime r;
        if (!ScanTime(sc, fs, r) || !sc.AtEnd()) return false;
        d = r;
        return true;
    } catch (...) {
        // A conversion error inside (a date out of range): the Try form answers false.
        return false;
    }
}

bool TryStrToDateTime(std::string_view s, TDateTime& d, const TFormatSettings& fs) noexcept {
    try {
        Scanner sc(s, fs);
        TDateTime date, time = 0;
        // A date may be followed by a time; a text that is not a date, or a date with a bad time,
        // is tried again from the start as a time alone.
        if (ScanDate(sc, fs, date) && (sc.AtEnd() || (ScanTime(sc, fs, time) && sc.AtEnd()))) {
            d = Combine(date, time);
            return true;
        }
        return TryStrToTime(s, d, fs);
    } catch (...) {
        // A conversion error inside (a date out of range): the Try form answers false.
        return false;
    }
}

TDateTime StrToDate(std::string_view s, const TFormatSettings& fs) {
    TDateTime d;
    // Raises instead of answering false, with the text in Czech quotation marks.
    if (!TryStrToDate(s, d, fs)) throw EConvertError(Quoted(s) + " není platné datum.");
    return d;
}

TDateTime StrToTime(std::string_view s, const TFormatSettings& fs) {
    TDateTime d;
    if (!TryStrToTime(s, d, fs)) throw EConvertError(Quoted(s) + " není platný čas.");
    return d;
}

TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs) {
    TDateTime d;
    if (!TryStrToDateTime(s, d, fs)) throw EConvertError(Quoted(s) + " není platné datum a čas.");
    return d;
}

TDateTime StrToDate(std::string_view s) { return StrToDate(s, FormatSettings()); }
TDateTime StrToTime(std::string_view s) { return StrToTime(s, FormatSettings()); }
TDateTime StrToDateTime(std::string_view s) { return StrToDateTime(s, FormatSettings()); }
