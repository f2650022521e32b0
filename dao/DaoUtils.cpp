/*
 * Converts column values between the engine's type codes and variants, the native field values, a
 * text form and SQL literals. Dates and times travel as text "days ms", the two halves of a
 * TTimeStamp joined by one blank; DateTimeToTimeStampText writes it, while TimeStampTextToVariant,
 * SplitStamp and NativeToText read or write the same shape. DaoToNative and DaoToNativeInto read
 * engine values into native form, and NativeToDao goes back. ExpandSQLParams, SQLParamNames and
 * AddSQLParams all walk SQL with ScanParamRefs; ExpandSQLParams inlines values as literals built
 * by ParamLiteral. The GUID byte and text helpers serve the literal, text and engine conversions
 * alike.
 */
#include "dao/DaoUtils.h"

#include <cstdio>
#include <functional>

#include "dao/KDaoConsts.h"
#include "platform/db/Params.h"
#include "platform/rtl/Strings.h"

namespace KDao {

// Hex digits in both cases, the hyphen and the braces: every character that can appear in a braced
// GUID text.
const char32_t* const GuidValidChars = U"-0123456789ABCDEFabcdef{}";

// Several codes share one field type: 2 and 3 give ftSmallint; 6, 7 and 21 give ftFloat; 9 and 15
// give ftBytes; 10 and 18 give ftString; 11 and 17 give ftBlob. Codes 101 to 109 give ftIDispatch,
// and any other unlisted code gives ftUnknown, e.g. 200 gives ftUnknown.
TFieldType DaoFieldTypeToFieldType(int daoType) {
    switch (daoType) {
    case 1: return ftBoolean;
    case 2:
    case 3: return ftSmallint;
    case 4: return ftInteger;
    case 5: return ftCurrency;
    case 6:
    case 7: return ftFloat;
    case 8: return ftDate;
    case 9: return ftBytes;
    case 10: return ftString;
    case 11: return ftBlob;
    case 12: return ftMemo;
    case 15: return ftBytes;
    // A 64-bit column does not fit a 32-bit integer field.
    case 16: return ftLargeint;
    case 17: return ftBlob;
    case 18: return ftString;
    // Numeric and decimal keep their digits in a BCD field (kept exact enough as a double).
    case 19:
    case 20: return ftBCD;
    case 21: return ftFloat;
    case 22: return ftTime;
    case 23: return ftDateTime;
    case dbAutoIncPseudoType: return ftAutoInc;
    default:
        if (daoType >= 101 && daoType <= 109) return ftIDispatch;
        return ftUnknown;
    }
}

// Only the listed codes keep the size they were given; every other code reports 0. So (10, 50)
// gives 50 and (4, 4) gives 0. Codes 107 and 109 lie in the range DaoFieldTypeToFieldType maps to
// ftIDispatch, yet they still keep their size.
int DaoFieldSize(int daoType, int daoSize) {
    switch (daoType) {
    case 9:
    case 10:
    case 11:
    case 12:
    case 15:
    case 17:
    case 18:
    case 107:
    case 109: return daoSize;
    default: return 0;
    }
}

// Only the listed types get their own name; every other type, such as ftLargeint, ftBytes or
// ftWideString, reads as "ftUnknown".
std::string FieldTypeName(TFieldType t) {
    switch (t) {
    case ftString: return "ftString";
    case ftSmallint: return "ftSmallInt";
    case ftInteger: return "ftInteger";
    case ftWord: return "ftWord";
    case ftBoolean: return "ftBoolean";
    case ftFloat: return "ftFloat";
    case ftCurrency: return "ftCurrency";
    case ftBCD: return "ftBCD";
    case ftDate: return "ftDate";
    case ftTime: return "ftTime";
    case ftDateTime: return "ftDateTime";
    case ftAutoInc: return "ftAutoInc";
    case ftBlob: return "ftBlob";
    case ftMemo: return "ftMemo";
    default: return "ftUnknown";
    }
}

// Each dot-separated part is bracketed on its own, so "Orders.Id" becomes "[Orders].[Id]". An
// empty part still gets brackets: "a..b" gives "[a].[].[b]", and an empty name gives "[]". The
// error message quotes the whole name, not only the failing part.
std::string BracketDottedName(const std::string& name) {
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t dot = name.find('.', pos);
        std::string part = name.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
        // Jet has no escape for ']' inside brackets: refuse rather than build broken SQL.
        if (part.find(']') != std::string::npos) DatabaseError("Invalid name for SQL: " + name);
        out += "[" + part + "]";
        if (dot == std::string::npos) break;
        out += ".";
        pos = dot + 1;
    }
    return out;
}

// Day number, one blank, then milliseconds since midnight. Callers in this file split this text at
// its first blank.
std::string DateTimeToTimeStampText(TDateTime value) {
    TTimeStamp ts = DateTimeToTimeStamp(value);
    return std::to_string(ts.Date) + " " + std::to_string(ts.Time);
}

// The text is split at its first blank, and each half is trimmed and must parse as a 32-bit
// integer; a text without a blank, or with a non-number on either side, gives Null. TTimeStamp is
// built with Time first and Date second, its field order. A pair that TimeStampToDateTime rejects
// with an Exception also gives Null rather than propagating.
Variant TimeStampTextToVariant(const std::string& text) {
    size_t blank = text.find(' ');
    if (blank == std::string::npos) return Variant::Null();
    int32_t days = 0, ms = 0;
    if (!TryStrToInt(Trim(text.substr(0, blank)), days) || !TryStrToInt(Trim(text.substr(blank + 1)), ms))
        return Variant::Null();
    try {
        return Variant::FromDate(TimeStampToDateTime(TTimeStamp{ms, days}));
    } catch (const Exception&) {
        return Variant::Null();
    }
}

// Uses the process-wide FormatSettings for the separators.
std::string NormalizeDateTimeText(const std::string& text) { return NormalizeDateTimeText(text, FormatSettings()); }

// Keeps only digits, '/', and the date and time separators of fs. Runs of blanks collapse, and
// then every blank disappears except the last one before the first time separator. With '.' as the
// date separator and ':' as the time separator, "12. 3. 2020 10:15" becomes "12.3.2020 10:15". An
// empty text is returned as it came, and a text with no allowed characters ends up empty.
std::string NormalizeDateTimeText(const std::string& text, const TFormatSettings& fs) {
    if (text.empty()) return text;
    std::u32string s = Utf8ToU32(text);
    // The Czech "r." abbreviation of an old keyboard layout ("ă." in the 8-bit text).
    size_t junk = s.find(U"\u0103.");
    if (junk != std::u32string::npos) s.erase(junk, 2);
    for (char32_t& c : s) {
        // '/' is kept whatever fs says, so slash dates survive a locale that uses another date
        // separator.
        bool allowed = (c >= U'0' && c <= U'9') || c == U'/' || c == fs.DateSeparator || c == fs.TimeSeparator;
        if (!allowed) c = U' ';
    }
    std::u32string t;
    // The t.empty() test drops leading blanks, and the back() test drops the second and later
    // blanks of a run.
    for (char32_t c : s)
        if (!(c == U' ' && (t.empty() || t.back() == U' '))) t.push_back(c);
    while (!t.empty() && t.back() == U' ') t.pop_back();
    // The search runs on the collapsed text, so keep indexes t, the same text the copy loop below
    // walks.
    size_t timeSep = t.find(fs.TimeSeparator);
    size_t keep = std::u32string::npos;
    if (timeSep != std::u32string::npos) {
        // rfind starting at timeSep finds the blank that separates the date from the time; a time
        // with no date in front keeps no blank at all.
        size_t b = t.rfind(U' ', timeSep);
        if (b != std::u32string::npos) keep = b;
    }
    std::u32string out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != U' ') out.push_back(t[i]);
        else if (i == keep) out.push_back(U' ');
    }
    return U32ToUtf8(out);
}

// Reads month-first "M/D/Y" with an optional "H[:M[:S]]" and an optional AM or PM. Any failure
// gives "" instead of an exception. For example, "12/31/2020 1:05:09 PM" reads month 12, day 31
// and year 2020, then hour 1 becomes 13.
std::string DaoDateLiteralToTimeStampText(const std::string& text) {
    if (text.empty()) return "";
    try {
        std::string rest = text;
        // cut returns the text before sep and keeps what follows it in rest. When sep is missing
        // it either throws (required) or returns all of rest and empties it.
        auto cut = [&](char sep, bool required) -> std::string {
            size_t p = rest.find(sep);
            if (p == std::string::npos) {
                if (required) throw EConvertError("date");
                std::string all = rest;
                rest.clear();
                return all;
            }
            std::string head = rest.substr(0, p);
            rest = rest.substr(p + 1);
            return head;
        };
        // A missing first '/' throws here, so a lone "5" gives "".
        int month = StrToInt(Trim(cut('/', true)));
        std::string dayText = cut('/', false);
        // An empty day becomes 0, which EncodeDate rejects, so "12//2020" gives "".
        int day = dayText.empty() ? 0 : StrToInt(Trim(dayText));
        int year = 0, hour = 0, minute = 0, second = 0;
        // With no blank, the rest is the year alone and the time stays midnight.
        size_t blank = rest.find(' ');
        if (blank != std::string::npos) {
            year = StrToInt(Trim(rest.substr(0, blank)));
            std::string time = rest.substr(blank + 1);
            bool am = false, pm = false;
            if (size_t p = time.find(" AM"); p != std::string::npos) {
                am = true;
                time.erase(p, 3);
            }
            if (size_t p = time.find(" PM"); p != std::string::npos) {
                pm = true;
                time.erase(p, 3);
            }
            // Without a colon the whole time text is the hour and the minute stays 0.
            size_t c1 = time.find(':');
            hour = StrToInt(Trim(time.substr(0, c1)));
            if (c1 != std::string::npos) {
                std::string mr = time.substr(c1 + 1);
                size_t c2 = mr.find(':');
                minute = StrToInt(Trim(mr.substr(0, c2)));
                // A trailing colon with nothing after it, as in "10:15:", leaves the seconds at 0
                // instead of failing.
                if (c2 != std::string::npos && !Trim(mr.substr(c2 + 1)).empty())
                    second = StrToInt(Trim(mr.substr(c2 + 1)));
            }
            // 12 AM becomes hour 0, 12 PM stays 12, and any other PM hour gets 12 added.
            if (am && hour == 12) hour = 0;
            if (pm && hour != 12) hour += 12;
        } else {
            year = StrToInt(Trim(rest));
        }
        TDateTime d = EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0);
        return DateTimeToTimeStampText(d);
    } catch (const Exception&) {
        return "";
    }
}

// Doubles every double quote for use inside a "-delimited literal: He said "hi" becomes He said
// ""hi"". The caller supplies the outer quotes, as ParamLiteral does.
std::string SQLQuoteString(const std::string& text) { return StringReplace(text, "\"", "\"\"", rfReplaceAll); }

// Each pattern character is wrapped in brackets so that it matches itself: "50%-off?" gives
// "50%[-]off[?]", '[' gives "[[]" and ']' gives "[]]". '%' and '_' pass through unchanged.
std::string SQLEscapeLikeChars(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '*' || c == '?' || c == '#' || c == '[' || c == ']' || c == '!' || c == '-') {
            out += '[';
            out += c;
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

// Uses the process-wide FormatSettings.
std::string SQLFloatText(const std::string& text) { return SQLFloatText(text, FormatSettings()); }

// With '.' for thousands and ',' for decimals, "1.234,5" gives "1234.5". When both separators are
// the same character, each one becomes a point.
std::string SQLFloatText(const std::string& text, const TFormatSettings& fs) {
    // Thousands separators go first: where the thousands separator is ".", replacing the
    // decimal separator first would make the decimal point vanish with them.
    std::u32string s = Utf8ToU32(text), out;
    for (char32_t c : s) {
        if (c == fs.ThousandSeparator && c != fs.DecimalSeparator) continue;
        out.push_back(c == fs.DecimalSeparator ? U'.' : c);
    }
    return U32ToUtf8(out);
}

namespace {
// Zero-pads to two digits: 7 gives "07". Values of 100 or more print all their digits.
std::string Two(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}
}  // namespace

// Always month/day/year, whatever the locale: 5 March 2021 gives "03/05/2021". ParamLiteral wraps
// it in '#'.
std::string JetDateText(TDateTime d) {
    int y, m, day;
    DecodeDate(d, y, m, day);
    char b[32];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", m, day, y);
    return b;
}

// 24-hour "HH:MM:SS"; the milliseconds are dropped, so 10:15:30.750 gives "10:15:30".
std::string JetTimeText(TDateTime d) {
    int h, n, s, ms;
    DecodeTime(d, h, n, s, ms);
    return Two(h) + ":" + Two(n) + ":" + Two(s);
}

// Date, one blank, then time: "03/05/2021 10:15:30".
std::string JetDateTimeText(TDateTime d) { return JetDateText(d) + " " + JetTimeText(d); }

// Underscore or whatever IsCharAlphaNumeric accepts; ReplaceWholeWord and ScanParamRefs both use
// it to find word edges.
bool IsIdentChar(char32_t c) { return c == U'_' || IsCharAlphaNumeric(c); }

// Case-insensitive whole-word replacement. Matching runs on lowered copies, while the output
// copies from src, so text that is not replaced keeps its case. Lowering maps one character to
// one, so indexes stay aligned between low and src. For example, "ID = id_x + Id" with word "id"
// and replacement "Key" gives "Key = id_x + Key", because '_' after the middle "id" is an
// identifier character.
std::string ReplaceWholeWord(const std::string& source, const std::string& word, const std::string& replacement) {
    // An empty word would match at every position without advancing pos, so it is refused here
    // together with an empty source.
    if (source.empty() || word.empty()) return source;
    const std::u32string src = Utf8ToU32(source);
    std::u32string low = src;
    for (char32_t& c : low) c = CharLower(c);
    std::u32string w = Utf8ToU32(word);
    for (char32_t& c : w) c = CharLower(c);
    const std::u32string rep = Utf8ToU32(replacement);
    std::u32string out;
    size_t pos = 0;
    bool restart = true;  // the scan position counts as a word boundary
    while (pos <= low.size()) {
        size_t hit = low.find(w, pos);
        if (hit == std::u32string::npos) break;
        bool beforeOk = (hit == pos && restart) || hit == 0 || !IsIdentChar(low[hit - 1]);
        size_t end = hit + w.size();
        bool afterOk = end >= low.size() || !IsIdentChar(low[end]);
        // The text between the previous match and this hit is copied from the original in every
        // case, whether or not the hit is replaced.
        out.append(src, pos, hit - pos);
        if (beforeOk && afterOk) out += rep;
        else out.append(src, hit, w.size());
        pos = end;
        restart = true;
    }
    // After the last hit, the rest of the source is appended unchanged.
    if (pos < src.size()) out.append(src, pos, std::u32string::npos);
    return U32ToUtf8(out);
}

// Null and Empty give NULL for any type. Text types become double-quoted with inner quotes
// doubled, so O"Neil gives "O""Neil". Dates get '#' delimiters, e.g. "#03/05/2021#". Booleans give
// True or False, and any unlisted type falls back to VarToStr.
std::string ParamLiteral(TFieldType dataType, const Variant& value) {
    if (value.IsNull() || value.IsEmpty()) return "NULL";
    switch (dataType) {
    case ftString:
    case ftBlob:
    case ftMemo:
    case ftFixedChar:
    case ftWideString: return "\"" + SQLQuoteString(VarToStr(value)) + "\"";
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        // Numbers go through round-trip text, then SQLFloatText turns the locale's decimal
        // separator into a point. A value held as text goes through SQLFloatText directly.
        if (value.IsNumeric()) return SQLFloatText(FloatToStrRoundTrip(value.AsDouble(), FormatSettings()));
        return SQLFloatText(VarToStr(value));
    case ftDate: return "#" + JetDateText(value.AsDate()) + "#";
    case ftTime: return "#" + JetTimeText(value.AsDate()) + "#";
    case ftDateTime: return "#" + JetDateTimeText(value.AsDate()) + "#";
    case ftBytes: return "{guid " + GuidBytesToString(VarToStr(value)) + "}";
    case ftBoolean: return value.AsBoolean() ? "True" : "False";
    default: return VarToStr(value);
    }
}

namespace {
// Walks an SQL text, calling onRef for every ":Name" outside string, date and bracketed
// literals; the callback answers whether it consumed the reference.
void ScanParamRefs(const std::u32string& s,
    const std::function<void(size_t start, size_t end, const std::u32string& name)>& onRef,
    const std::function<void(size_t from, size_t to)>& onText) {
    // onText receives every stretch between references, literals included, so concatenating the
    // stretches with whatever onRef appends rebuilds the whole text. textStart marks where the
    // pending stretch begins.
    size_t i = 0, textStart = 0;
    bool afterRef = false;
    while (i < s.size()) {
        char32_t c = s[i];
        // The characters ", ', # and [ open a literal. Inside a quoted literal, a doubled quote
        // such as '' escapes itself, while ']' and '#' close at their first occurrence. So in
        // 'it''s :x' the :x is not a reference.
        if (c == U'"' || c == U'\'' || c == U'#' || c == U'[') {
            char32_t close = c == U'[' ? U']' : c;
            size_t j = i + 1;
            for (;;) {
                if (j >= s.size()) break;
                if (s[j] == close) {
                    if (close != U']' && close != U'#' && j + 1 < s.size() && s[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unterminated literal swallows the rest of the text; otherwise scanning resumes
            // just past the closing character.
            i = j < s.size() ? j + 1 : s.size();
            afterRef = false;
            continue;
        }
        // The colon must start a word: "a:b" holds no reference, while "::x" holds one named x.
        // afterRef lets one reference follow another directly, so ":a:b" yields a and b.
        if (c == U':' && i + 1 < s.size() && IsIdentChar(s[i + 1]) && (i == 0 || afterRef || !IsIdentChar(s[i - 1]))) {
            size_t j = i + 1;
            while (j < s.size() && IsIdentChar(s[j])) ++j;
            // The text up to the colon is flushed first, so onRef appends after it; the name
            // passed on excludes the colon.
            onText(textStart, i);
            onRef(i, j, s.substr(i + 1, j - i - 1));
            textStart = j;
            i = j;
            afterRef = true;
            continue;
        }
        afterRef = false;
        ++i;
    }
    // Flushes the tail after the last reference, or the whole text when it has none.
    onText(textStart, s.size());
}
}  // namespace

// With paramCheck false the SQL is returned untouched. Otherwise each reference is looked up by
// name, case-insensitively. Names with no param stay as written, and params with a value are
// inlined as ParamLiteral text.
std::string ExpandSQLParams(const std::string& sql, const TParams& params, bool paramCheck) {
    if (!paramCheck) return sql;
    const std::u32string s = Utf8ToU32(sql);
    std::u32string out;
    ScanParamRefs(
        s,
        [&](size_t start, size_t end, const std::u32string& name) {
            const TParam* p = FindSQLParam(params, U32ToUtf8(name));
            if (!p) {
                out.append(s, start, end - start);
                return;
            }
            if (!p->IsNull()) {
                out += Utf8ToU32(ParamLiteral(p->DataType, p->Value()));
                return;
            }
            // "A = :P" with P Null must read "A IS NULL": "A = NULL" is never true.
            size_t k = out.size();
            while (k > 0 && out[k - 1] == U' ') --k;
            // Trailing blanks are skipped before looking for the operator, and the resize drops
            // them together with the operator: "A <> :P" becomes "A IS NOT NULL". "A >= :P" fails
            // the '=' test and becomes "A >= NULL".
            if (k >= 2 && out[k - 2] == U'<' && out[k - 1] == U'>') {
                out.resize(k - 2);
                out += U"IS NOT NULL";
            } else if (k >= 1 && out[k - 1] == U'=' && !(k >= 2 && (out[k - 2] == U'<' || out[k - 2] == U'>'))) {
                out.resize(k - 1);
                out += U"IS NULL";
            } else {
                out += U"NULL";
            }
        },
        [&](size_t from, size_t to) { out.append(s, from, to - from); });
    return U32ToUtf8(out);
}

// Names come in order of appearance, exactly as written, with repeats kept and without the colon.
std::vector<std::string> SQLParamNames(const std::string& sql) {
    std::vector<std::string> names;
    ScanParamRefs(
        Utf8ToU32(sql), [&](size_t, size_t, const std::u32string& name) { names.push_back(U32ToUtf8(name)); },
        [](size_t, size_t) {});
    return names;
}

// Every name that FindSQLParam does not find becomes an input param of type ftUnknown. Params that
// already exist keep their type and value.
void AddSQLParams(TParams& params, const std::string& sql) {
    for (const std::string& name : SQLParamNames(sql))
        if (!FindSQLParam(params, name)) params.CreateParam(ftUnknown, name, ptInput);
}

// A linear search with AnsiSameText, so case is ignored and the first match wins. Returns null
// when there is no match.
TParam* FindSQLParam(const TParams& params, const std::string& name) {
    for (int i = 0; i < params.Count(); ++i)
        if (AnsiSameText(params.Items(i)->Name, name)) return params.Items(i);
    return nullptr;
}

// Anything other than exactly 16 bytes gives "". The first three groups are read little-endian
// (byte 0 is the lowest byte of D1), and the last eight bytes are taken in order. A GUID that
// IsNullGUID accepts also gives "". Otherwise the result is GUIDToString's braced text in upper
// case.
std::string GuidBytesToString(const std::string& bytes) {
    if (bytes.size() != 16) return "";
    TGUID g;
    auto b = [&](int i) { return uint32_t(uint8_t(bytes[size_t(i)])); };
    g.D1 = b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
    g.D2 = uint16_t(b(4) | b(5) << 8);
    g.D3 = uint16_t(b(6) | b(7) << 8);
    for (int i = 0; i < 8; ++i) g.D4[i] = uint8_t(b(8 + i));
    if (IsNullGUID(g)) return "";
    return UpperCase(GUIDToString(g));
}

// Writes the bytes in the same mixed order that GuidBytesToString reads, so converting bytes to a
// string and back restores the same 16 bytes. The result can hold NUL characters, so it must be
// handled by length. Malformed text is left to StringToGUID's exception.
std::string GuidStringToBytes(const std::string& text) {
    TGUID g = StringToGUID(text);
    std::string out(16, '\0');
    for (int i = 0; i < 4; ++i) out[size_t(i)] = char((g.D1 >> (8 * i)) & 0xFF);
    out[4] = char(g.D2 & 0xFF);
    out[5] = char(g.D2 >> 8);
    out[6] = char(g.D3 & 0xFF);
    out[7] = char(g.D3 >> 8);
    for (int i = 0; i < 8; ++i) out[size_t(8 + i)] = char(g.D4[i]);
    return out;
}

// Splits at ';', trims each part and drops empty parts: " A; ;B ;" gives {"A", "B"}. The <= bound
// lets a final part with no ';' after it be read.
std::vector<std::string> SplitFieldList(const std::string& list) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= list.size()) {
        size_t sc = list.find(';', pos);
        if (sc == std::string::npos) sc = list.size();
        std::string part = Trim(list.substr(pos, sc - pos));
        if (!part.empty()) out.push_back(part);
        pos = sc + 1;
    }
    return out;
}

// Removes at most one quote at each end, each end on its own: "'abc'" and "'abc" both give "abc",
// and "'" gives "".
std::string StripSingleQuotes(const std::string& text) {
    std::string s = text;
    if (!s.empty() && s.front() == '\'') s.erase(0, 1);
    if (!s.empty() && s.back() == '\'') s.pop_back();
    return s;
}

}  // namespace KDao

namespace KDao {

namespace {
// The same "days ms" split as TimeStampTextToVariant, returning the raw pair; it fails when there
// is no blank or either half is not an integer.
bool SplitStamp(const std::string& text, int32_t& days, int32_t& ms) {
    size_t blank = text.find(' ');
    if (blank == std::string::npos) return false;
    return TryStrToInt(Trim(text.substr(0, blank)), days) && TryStrToInt(Trim(text.substr(blank + 1)), ms);
}
}  // namespace

// Turns the text form into a native value. It returns false for no value, and in that case native
// is left as it was. Text types longer than size are cut to size UTF-8 characters, except memo and
// blob. For dates, ftDate keeps the days, ftTime keeps the milliseconds, and ftDateTime keeps days
// × 86400000 + ms as a double.
bool TextToNative(TFieldType type, const std::string& text, Variant& native, bool guid, int size) {
    // A text that does not convert reads as Null: answering "has a value" would hand the
    // caller a value nobody wrote.
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftBlob:
    case ftGraphic:
    case ftFmtMemo:
        if (text.empty()) return false;
        native = Variant(size > 0 && type != ftMemo && type != ftBlob ? Utf8Copy(text, 1, size) : text);
        return true;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: {
        if (text.empty()) return false;
        int32_t v;
        if (TryStrToInt(text, v)) {
            native = Variant(int(v));
            return true;
        }
        double d;
        // A text that is not an integer is read as a float and rounded: "12.6" gives 13. The ±0.5
        // bounds keep the rounding inside the 32-bit range.
        if (!TryStrToFloat(text, d, FormatSettings()) || !(d >= -2147483648.5 && d <= 2147483647.5)) return false;
        int64_t r = Round(d);
        if (r < INT32_MIN || r > INT32_MAX) return false;
        native = Variant(int(r));
        return true;
    }
    case ftLargeint: {
        if (text.empty()) return false;
        int64_t v;
        if (!TryStrToInt64(text, v)) return false;
        native = Variant(v);
        return true;
    }
    case ftBoolean: {
        if (text.empty()) return false;
        std::string t = LowerCase(text);
        // A leading '=' is dropped, and a bare "=" becomes empty, which reads as "0". Words map to
        // 0 or 1 and "-1" maps to 1; any other integer is tested through its low 16 bits.
        if (!t.empty() && t[0] == '=') t.erase(0, 1);
        if (t == "false" || t == "no" || t == "off" || t.empty()) t = "0";
        else if (t == "true" || t == "yes" || t == "on" || t == "-1") t = "1";
        int32_t v;
        if (!TryStrToInt(t, v)) return false;
        native = Variant(int16_t(v) != 0);
        return true;
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
        if (text.empty()) return false;
        double d;
        if (!TryStrToFloat(text, d, FormatSettings())) return false;
        native = Variant(d);
        return true;
    }
    case ftDate:
    case ftTime:
    case ftDateTime: {
        int32_t days, ms;
        if (!SplitStamp(text, days, ms)) return false;
        if (type == ftDate) native = Variant(int(days));
        else if (type == ftTime) native = Variant(int(ms));
        else {
            // Day 0 or below, or milliseconds outside one day, gives no value. For example,
            // "738000 3600000" gives 63763200000000 + 3600000.
            if (days < 1 || ms < 0 || ms >= 86400000) return false;
            native = Variant(double(days) * 86400000.0 + double(ms));
        }
        return true;
    }
    case ftBytes:
    case ftVarBytes:
        if (text.empty()) return false;
        if (guid) {
            std::string t = text;
            // Removes the "{guid " prefix and one brace of a closing "}}", so "{guid {…}}" becomes
            // the braced "{…}" that StringToGUID expects.
            if (t.rfind("{guid ", 0) == 0) t.erase(0, 6);
            if (t.size() >= 2 && t.compare(t.size() - 2, 2, "}}") == 0) t.pop_back();
            native = Variant(GuidStringToBytes(UpperCase(t)));  // malformed: EConvertError
            return true;
        }
        // Plain bytes are cut to size bytes when a size is given.
        native = Variant(size > 0 ? text.substr(0, size_t(size)) : text);
        return true;
    default: return false;
    }
}

// The inverse of TextToNative, with Null or Empty giving "". ftDate writes "days 0". ftTime puts
// its milliseconds on day DateDelta, the day TDateTime counts as zero.
std::string NativeToText(TFieldType type, const Variant& v, bool guid) {
    if (v.IsNull() || v.IsEmpty()) return "";
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftBlob:
    case ftGraphic:
    case ftFmtMemo: return VarToStr(v);
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: return IntToStr(v.AsInt64());
    case ftBoolean: return v.AsBoolean() ? "True" : "False";
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return FloatToStrRoundTrip(v.AsDouble(), FormatSettings());
    case ftDate: return IntToStr(v.AsInteger()) + " 0";
    case ftTime: return std::to_string(DateDelta) + " " + IntToStr(v.AsInteger());
    case ftDateTime: {
        const int64_t total = Round(v.AsDouble());
        // Floor division, so a negative total still gets ms in [0, 86400000): a total of -1 gives
        // "-1 86399999".
        int64_t days = total / 86400000, ms = total % 86400000;
        if (ms < 0) {
            ms += 86400000;
            --days;
        }
        return IntToStr(days) + " " + IntToStr(ms);
    }
    case ftBytes:
    case ftVarBytes:
        if (guid) {
            std::string g = GuidBytesToString(VarToStr(v));
            // GUIDToString already includes braces, so the text ends in "}}", the shape
            // TextToNative strips. A malformed or null GUID gives "".
            return g.empty() ? "" : "{guid " + g + "}";
        }
        return VarToStr(v);
    default: return "";
    }
}

// The same seven types that the text cases of TextToNative and NativeToText list.
bool IsTextType(TFieldType t) {
    return t == ftString || t == ftFixedChar || t == ftWideString || t == ftMemo || t == ftBlob || t == ftGraphic ||
        t == ftFmtMemo;
}

namespace {
// For a one-dimensional variant array, the low byte of each element's integer becomes one
// character, so {65, 322} gives "AB". Anything else goes through VarToStr.
std::string BytesOf(const Variant& v) {
    if (!v.IsArray()) return VarToStr(v);
    std::string out;
    for (int i = VarArrayLowBound(v, 1); i <= VarArrayHighBound(v, 1); ++i)
        out += char(uint8_t(v.GetElement({i}).AsInteger()));
    return out;
}
}  // namespace

// Formats SFieldReadError with the field label and the cause's message, then reports it through
// DatabaseError.
void ReadError(const std::string& fieldLabel, const Exception& cause) {
    DatabaseError(Format(KDaoConsts::SFieldReadError, {Variant(fieldLabel), Variant(cause.Message())}));
}

// Reads an engine value into the same native forms TextToNative produces, so both paths store
// dates and GUIDs alike. Null and Empty give Null.
Variant DaoToNative(TFieldType type, const Variant& dao, bool guid) {
    if (dao.IsNull() || dao.IsEmpty()) return Variant::Null();
    {
        // An empty text is no value: '' and Null read alike, whoever wrote the record.
        // A text already held as text is shared, not copied.
        if (IsTextType(type)) {
            if (dao.IsString()) return dao.RawString().empty() ? Variant::Null() : dao;
            std::string text = VarToStr(dao);
            return text.empty() ? Variant::Null() : Variant(std::move(text));
        }
        switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc: return Variant(int(dao.AsInteger()));
        case ftLargeint: return Variant(dao.AsInt64());
        case ftBoolean: return Variant(dao.AsBoolean());
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftFMTBcd: return Variant(dao.AsDouble());
        case ftDate:
        case ftTime:
        case ftDateTime: {
            // Dates go through the timestamp split: ftDate keeps the day number, ftTime the
            // milliseconds, and ftDateTime the combined count.
            const TTimeStamp ts = DateTimeToTimeStamp(dao.AsDate());
            if (type == ftDate) return Variant(int(ts.Date));
            if (type == ftTime) return Variant(int(ts.Time));
            return Variant(double(ts.Date) * 86400000.0 + double(ts.Time));
        }
        case ftBytes:
        case ftVarBytes:
            if (guid) {
                std::string t = VarToStr(dao);
                if (t.rfind("{guid ", 0) == 0) t.erase(0, 6);
                if (t.size() >= 2 && t.compare(t.size() - 2, 2, "}}") == 0) t.pop_back();
                return Variant(GuidStringToBytes(UpperCase(t)));
            }
            return Variant(BytesOf(dao));
        default: return Variant::Null();  // types without a native form (ftIDispatch ...)
        }
    }
}

// Writes into native directly. For example, varDouble into ftInteger or varString into ftDate
// takes the DaoToNative path.
void DaoToNativeInto(TFieldType type, const Variant& dao, bool guid, Variant& native) {
    // The kinds the engine reads its columns as take the short way; the rest converts as above.
    switch (dao.VarType()) {
    case varNull:
    case varEmpty: native = Variant::Null(); return;
    case varString:
        if (IsTextType(type)) {
            const std::string& text = dao.RawString();
            if (text.empty()) native = Variant::Null();
            else native.AssignText(text);
            return;
        }
        break;
    case varBoolean:
        if (type == ftBoolean) {
            native = Variant(dao.RawInt() != 0);
            return;
        }
        break;
    case varSmallint:
    case varInteger:
    case varByte:
        if (type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc) {
            native = Variant(int(dao.RawInt()));
            return;
        }
        break;
    case varDouble:
        if (type == ftFloat || type == ftCurrency || type == ftBCD || type == ftFMTBcd) {
            native = Variant(dao.RawDouble());
            return;
        }
        break;
    default: break;
    }
    native = DaoToNative(type, dao, guid);
}

// The inverse of DaoToNative, with Null or Empty giving Null. ftDate builds a timestamp with time
// 0, ftTime puts its milliseconds on day DateDelta, and ftDateTime floor-splits like NativeToText.
// GUID bytes come back as upper-case braced text, or as Null when GuidBytesToString gives "".
// Unlisted types pass strings through and turn anything else into text.
Variant NativeToDao(TFieldType type, const Variant& v, bool guid) {
    if (v.IsNull() || v.IsEmpty()) return Variant::Null();
    switch (type) {
    case ftDate: return Variant::FromDate(TimeStampToDateTime(TTimeStamp{0, int32_t(v.AsInteger())}));
    case ftTime: return Variant::FromDate(TimeStampToDateTime(TTimeStamp{int32_t(v.AsInteger()), DateDelta}));
    case ftDateTime: {
        const int64_t total = Round(v.AsDouble());
        int64_t days = total / 86400000, ms = total % 86400000;
        if (ms < 0) {
            ms += 86400000;
            --days;
        }
        return Variant::FromDate(TimeStampToDateTime(TTimeStamp{int32_t(ms), int32_t(days)}));
    }
    case ftBoolean: return Variant(v.AsBoolean());
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return Variant(v.AsDouble());
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return Variant(int(v.AsInteger()));
    case ftLargeint: return Variant(v.AsInt64());
    case ftBytes:
    case ftVarBytes:
        if (guid) {
            const std::string g = GuidBytesToString(VarToStr(v));
            return g.empty() ? Variant::Null() : Variant(g);
        }
        return Variant(VarToStr(v));
    default: return v.IsString() ? v : Variant(VarToStr(v));
    }
}

// Reads a default-value text into native form, giving Null when it is empty or does not fit. Dates
// expect the "days ms" text and go through TimeStampTextToVariant and DaoToNative. Text types keep
// the text as it stands.
Variant DefaultTextToNative(TFieldType type, const std::string& text, bool guid) {
    if (text.empty()) return Variant::Null();
    if (IsTextType(type)) return Variant(text);
    try {
        switch (type) {
        case ftDate:
        case ftTime:
        case ftDateTime: {
            Variant d = TimeStampTextToVariant(text);
            return d.IsNull() ? d : DaoToNative(type, d, false);
        }
        case ftBoolean: {
            // Case and surrounding blanks are ignored, and "1" counts as true here. Any word
            // outside the two lists gives Null, not false.
            const std::string t = LowerCase(Trim(text));
            if (t == "yes" || t == "true" || t == "on" || t == "-1" || t == "1") return Variant(true);
            if (t == "no" || t == "false" || t == "off" || t == "0") return Variant(false);
            return Variant::Null();
        }
        case ftBytes:
        case ftVarBytes:
            // The GUID text is trimmed and upper-cased before parsing; the "{guid " prefix is not
            // stripped here.
            if (guid) return Variant(GuidStringToBytes(UpperCase(Trim(text))));
            return Variant(text);
        default: {
            // Numbers in SQL's form: the point is the decimal separator, whatever the locale.
            char* end = nullptr;
            const std::string t = Trim(text);
            const double d = std::strtod(t.c_str(), &end);
            // The whole trimmed text must be consumed: "12abc" gives Null, while "1e3" gives 1000.
            if (t.empty() || !end || *end != '\0') return Variant::Null();
            return DaoToNative(type, Variant(d), false);
        }
        }
    } catch (const Exception&) {
        return Variant::Null();  // a default that does not fit the field gives no default
    }
}

}  // namespace KDao
