// Text routines: splitting, numbers, embedded expressions, page ranges, high characters.

#include "report/core/frxText.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/classes/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

void frxSplitToList(const std::string& text, TStrings* list, char separator) {
    list->Clear();
    size_t from = 0;
    while (from < text.size()) {
        size_t at = text.find(separator, from);
        if (at == std::string::npos) at = text.size();
        list->Add(text.substr(from, at - from));
        from = at + 1;
    }
}

bool frxSameText(std::string_view a, std::string_view b) {
    // Upper-casing keeps ASCII text ASCII and its length: two ASCII texts differ exactly where
    // their letters differ; anything else is the full comparison's.
    auto ascii = [](std::string_view s, size_t from) {
        for (size_t i = from; i < s.size(); ++i)
            if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
        return true;
    };
    auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    if (a.size() != b.size()) return ascii(a, 0) && ascii(b, 0) ? false : AnsiSameText(a, b);
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x | y) >= 0x80) return AnsiSameText(a, b);
        if (x != y && upper(x) != upper(y)) return ascii(a, i) && ascii(b, i) ? false : AnsiSameText(a, b);
    }
    return true;
}

double frxStrToFloat(const std::string& text) {
    // The numbers the stored format writes ("12", "-3.5", "0,25") are read directly: the same
    // digits the general way hands to the conversion, without building two copies of the text.
    const char32_t point = FormatSettings().DecimalSeparator;
    if ((point == U'.' || point == U',') && !text.empty() && text.size() < 64) {
        char ascii[64];
        size_t n = 0, i = 0;
        int digits = 0;
        bool separator = false, plain = true;
        if (text[0] == '-' || text[0] == '+') {
            if (text[0] == '-') ascii[n++] = '-';
            ++i;
        }
        for (; i < text.size() && plain; ++i) {
            const char c = text[i];
            if (c >= '0' && c <= '9') {
                ascii[n++] = c;
                ++digits;
            } else if ((c == '.' || c == ',') && !separator) {
                ascii[n++] = '.';
                separator = true;
            } else {
                plain = false;
            }
        }
        double v = 0;
        if (plain && digits > 0) {
            const auto r = std::from_chars(ascii, ascii + n, v);
            if (r.ec == std::errc() && r.ptr == ascii + n) return v;
        }
    }
    const std::string sep = Utf8FromCodePoint(point);
    std::string s;
    for (char c : text) {
        if (c == '.' || c == ',') s += sep;
        else if (c != ' ') s += c;
    }
    return StrToFloat(s);
}

std::string frxFloatToStr(double value) {
    if (Frac(value) != 0) return Format("%2.2f", {Variant(value)});
    return FloatToStr(value);
}

std::string frxGetBracketedText(
    const std::string& text, const std::string& openBracket, const std::string& closeBracket, int& start, int& finish) {
    finish = start;
    const std::u32string t = Utf8ToU32(text), open = Utf8ToU32(openBracket), close = Utf8ToU32(closeBracket);
    const int len = int(t.size());
    if (len == 0 || start < 1 || start > len) return {};
    auto at = [&](int i, const std::u32string& what) {  // what begins at 1-based i
        return !what.empty() && t.compare(size_t(i - 1), what.size(), what) == 0 &&
            size_t(i - 1) + what.size() <= t.size();
    };
    int i = start, depth = 0;
    bool dq = false, sq = false;
    for (;;) {
        if (!dq && !sq && at(i, open)) {
            if (depth == 0) start = i;
            ++depth;
        } else if (!dq && !sq && at(i, close)) {
            if (--depth <= 0) break;
        } else if (t[size_t(i - 1)] == U'"' && !sq) {
            dq = !dq;
        } else if (t[size_t(i - 1)] == U'\'' && !dq) {
            sq = !sq;
        }
        if (i >= len) break;
        ++i;
    }
    const int from = start + int(open.size());
    std::string result = i > from ? U32ToUtf8(t.substr(size_t(from - 1), size_t(i - from))) : std::string();
    if (i != start) finish = i + int(close.size()) - 1;
    else result.clear();
    return result;
}

// Sound: page 0, a reversed range ("5-3"), a range with a second dash ("1-2-3") and a blank
// between two digits ("1 2") are refused, saying what is wrong, like any other text that is not a
// page list. Let through, the first three would add no page, so a print or an export of them
// would put out nothing and still report success; and "1 2", its blanks removed, would put out
// page 12, which nobody typed. Blanks beside commas and dashes are still ignored.
std::string frxCheckPageNumbers(const std::string& text, int pageCount) {
    const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (!digit(text[i]) || text[i + 1] != ' ') continue;
        size_t next = i + 1;
        while (next < text.size() && text[next] == ' ') ++next;
        if (next == text.size() || !digit(text[next])) continue;
        size_t first = i, second = next;
        while (first > 0 && digit(text[first - 1])) --first;
        while (second < text.size() && digit(text[second])) ++second;
        return "„" + Trim(text) + "“ není seznam stránek; čísla se oddělují čárkou, ne mezerou (" +
            text.substr(first, i + 1 - first) + "," + text.substr(next, second - next) + ").";
    }
    std::string s;
    for (char ch : text)
        if (ch != ' ') s += ch;
    if (s.empty()) return {};
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == ',') {
            items.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    const auto notRange = [](const std::string& item) {
        return "„" + item + "“ není rozsah stránek; rozsah se píše jako 5-12.";
    };
    for (const std::string& item : items)
        if (item.empty()) return "V seznamu stránek chybí číslo mezi čárkami.";
    for (size_t k = 0; k < items.size(); ++k) {
        const std::string& item = items[k];
        const size_t dash = item.find('-');
        std::vector<std::string> parts{item.substr(0, dash)};
        if (dash != std::string::npos) parts.push_back(item.substr(dash + 1));
        if (parts.size() == 2 && parts[1].find('-') != std::string::npos) return notRange(item);
        // Only the last item may run open to the last page ("4-").
        const bool open = parts.size() == 2 && parts[1].empty() && !parts[0].empty();
        if (open) parts.pop_back();
        std::vector<int> numbers;
        for (const std::string& part : parts) {
            int32_t n = 0;
            if (part.empty()) return notRange(item);
            if (part.find_first_not_of("0123456789") != std::string::npos || !TryStrToInt(part, n))
                return "„" + part + "“ není číslo stránky.";
            if (n == 0) return "Stránky se číslují od 1; 0 není číslo stránky.";
            if (pageCount > 0 && n > pageCount)
                return "Stránka " + IntToStr(n) + " neexistuje; poslední stránka je " + IntToStr(pageCount) + ".";
            numbers.push_back(n);
        }
        if (open && k + 1 != items.size())
            return "Rozsah „" + item + "“ do poslední stránky smí stát jen na konci seznamu.";
        if (numbers.size() == 2 && numbers[1] < numbers[0])
            return "Rozsah „" + item + "“ je obrácený; menší číslo se píše první (" + IntToStr(numbers[1]) + "-" +
                IntToStr(numbers[0]) + ").";
    }
    return {};
}

void frxParsePageNumbers(const std::string& text, TStrings* list, int lastPage) {
    list->Clear();
    // The list is read by the rule the print and export windows check it by, and what they
    // refuse raises here in their words.
    if (const std::string why = frxCheckPageNumbers(text, 0); !why.empty()) throw EConvertError(why);
    std::string s;
    for (char c : text)
        if (c != ' ') s += c;
    if (s.empty()) return;
    // "4-" runs to the last page, and past it ("8-" of six pages) to nothing.
    if (s.back() == '-') s += IntToStr(lastPage);
    size_t from = 0;
    while (from <= s.size()) {
        size_t comma = s.find(',', from);
        if (comma == std::string::npos) comma = s.size();
        const std::string item = s.substr(from, comma - from);
        const size_t dash = item.find('-');
        const int first = StrToInt(item.substr(0, dash));
        const int last = dash == std::string::npos ? first : StrToInt(item.substr(dash + 1));
        // Sound: ranges stop at the last page and numbers beyond it are left out; a typed
        // "1-999999999" would make a list of a billion numbers.
        for (int p = first; p <= std::min(last, lastPage); ++p) list->Add(IntToStr(p));
        from = comma + 1;
    }
}

std::string frxConvertHighChars(const std::string& s, bool encode) {
    std::string r;
    r.reserve(s.size() * (encode ? 2 : 1));
    for (size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (encode && c >= 128) {
            r += '\x01';
            r += char(c - 128);
        } else if (!encode && c == 1 && i + 1 < s.size()) {
            r += char(static_cast<unsigned char>(s[++i]) + 128);
        } else {
            r += char(c);
        }
    }
    return r;
}
