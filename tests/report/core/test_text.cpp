// Text routines: splitting, numbers, embedded expressions, page ranges, high characters.

#include <gtest/gtest.h>

#include "platform/classes/StringList.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxText.h"
#include "report/core/frxView.h"

namespace {
std::string Joined(const TStrings& list) {
    std::string s;
    for (int i = 0; i < list.GetCount(); ++i) s += (i ? "|" : "") + list.Get(i);
    return s;
}
}  // namespace

TEST(FrxText, SplitToList) {
    TStringList list;
    struct Case {
        const char* text;
        const char* parts;
    } cases[] = {
        {"a;;b", "a||b"},
        {"a;", "a"},
        {"", ""},
        {";a", "|a"},
        {"abc", "abc"},
    };
    for (const auto& c : cases) {
        frxSplitToList(c.text, &list, ';');
        EXPECT_EQ(Joined(list), c.parts) << c.text;
    }
}

TEST(FrxText, NumbersFollowTheLocaleEitherWay) {
    TRollback<char32_t> sep(FormatSettings().DecimalSeparator, U',');
    EXPECT_DOUBLE_EQ(frxStrToFloat("1 234.5"), 1234.5);
    EXPECT_DOUBLE_EQ(frxStrToFloat("2,25"), 2.25);
    EXPECT_THROW(frxStrToFloat("x"), EConvertError);
    EXPECT_EQ(frxFloatToStr(2), "2");
    EXPECT_EQ(frxFloatToStr(2.5), "2,50");
    FormatSettings().DecimalSeparator = U'.';
    EXPECT_EQ(frxFloatToStr(2.5), "2.50");
    EXPECT_DOUBLE_EQ(frxStrToFloat("2,25"), 2.25);
}

// The numbers the stored format writes take a short way; every other form, and every error,
// reads as before, under either decimal separator.
TEST(FrxText, StoredNumbersReadAsAnyOther) {
    for (const char32_t point : {U',', U'.'}) {
        TRollback<char32_t> sep(FormatSettings().DecimalSeparator, point);
        struct Case {
            const char* text;
            double value;
        } cases[] = {{"12", 12}, {"-3.5", -3.5}, {"0,25", 0.25}, {"+7", 7}, {"-.5", -0.5}, {"4.", 4}, {"007", 7},
            {"1e3", 1000}, {" 2 5,5 ", 25.5}, {"0.1", 0.1}, {"123456.789012", 123456.789012}};
        for (const auto& c : cases) EXPECT_EQ(frxStrToFloat(c.text), c.value) << c.text;
        for (const char* bad : {"1.5.3", "-", ".", "", "1,2,3", "12a", "--1"})
            EXPECT_THROW(frxStrToFloat(bad), EConvertError) << bad;
    }
}

// Names compare as AnsiSameText compares them, ASCII or not.
TEST(FrxText, SameTextAsTheFullComparison) {
    const char* texts[] = {"Seznam", "SEZNAM", "seznam", "Seznam1", "Sezna", "TOTALPAGES#", "totalpages#", "Škola",
        "ŠKOLA", "škola", "Skola", "Žák", "ŽÁK", "žák", "Zak", "", "a", "A", "é", "É", "1", "Seznam.\"F1\""};
    for (const char* a : texts)
        for (const char* b : texts) EXPECT_EQ(frxSameText(a, b), AnsiSameText(a, b)) << a << " / " << b;
    EXPECT_TRUE(frxSameText("ŠKOLA", "škola"));
    EXPECT_FALSE(frxSameText("Seznam", "Seznan"));
}

TEST(FrxText, BracketedText) {
    struct Case {
        const char* text;
        int start;
        const char* result;
        int newStart, finish;
    } cases[] = {
        {"a [b [c] d] e", 3, "b [c] d", 3, 11},
        {"[x \"]\" y]", 1, "x \"]\" y", 1, 9},  // quotes hide brackets
        {"[č]", 1, "č", 1, 3},  // characters, not bytes
        {"[abc", 1, "ab", 1, 4},  // unbalanced: up to the character before the end
        {"", 1, "", 1, 1},
    };
    for (const auto& c : cases) {
        int start = c.start, finish = 0;
        EXPECT_EQ(frxGetBracketedText(c.text, "[", "]", start, finish), c.result) << c.text;
        EXPECT_EQ(start, c.newStart) << c.text;
        EXPECT_EQ(finish, c.finish) << c.text;
    }
    int start = 1, finish = 0;
    EXPECT_EQ(frxGetBracketedText("<%a%>", "<%", "%>", start, finish), "a");
    EXPECT_EQ(finish, 5);
}

// Expressions are found by characters: accented text around and inside them, quotes hiding
// brackets, nesting, brackets left open, an empty closing text and bytes that are no UTF-8.
TEST(FrxText, ExpandExpressions) {
    struct Case {
        std::string text, open, close, result;
    } cases[] = {
        {"Žák [jméno] z [třída].", "[", "]", "Žák {jméno} z {třída}."}, {"[a [b] c]", "[", "]", "{a [b] c}"},
        {"[x \"]\" y] č", "[", "]", "{x \"]\" y} č"},
        {"[it's] [x]", "[", "]", "{it's] [x}"},  // a lone quote hides the rest
        {"čč [ab", "[", "]", "čč {a}"},  // unbalanced: the last character is lost with the rest
        {"čč [ař", "[", "]", "čč {a}"}, {"a [", "[", "]", "a ["},  // nothing after the bracket
        {"<%Ř%>-<%x%>", "<%", "%>", "{Ř}-{x}"},
        {"|ab|c", "|", "", "{ab|}c"},  // no closing text: up to the last character
        {"a|b", "|", "", "a|b"}, {"ž «x» y", "«", "»", "ž {x} y"},
        {"[a]\xff[b]", "[", "]", "{a}\xef\xbf\xbd{b}"},  // a stray byte comes out as U+FFFD
        {"no brackets \xff", "[", "]", "no brackets \xff"},  // nothing to expand: kept as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            frxExpandExpressions(c.text, c.open, c.close, [](const std::string& e) { return "{" + e + "}"; }), c.result)
            << c.text;
    // A value that is no UTF-8 is stored as text with U+FFFD, as any value from the old files.
    EXPECT_EQ(frxExpandExpressions("x[a]y", "[", "]", [](const std::string&) { return std::string("\xc5"); }),
        "x\xef\xbf\xbdy");
}

TEST(FrxText, PageNumbers) {
    TStringList list;
    struct Case {
        const char* text;
        const char* pages;
    } cases[] = {
        {"1,3,5-7", "1|3|5|6"},  // 7 is beyond the last page
        {"4-", "4|5|6"}, {"8-", ""},  // from beyond the last page to its end: nothing
        {"2, 4", "2|4"}, {"", ""}, {"006", "6"}, {"1-999999999", "1|2|3|4|5|6"},  // clamped to the last page
        {"5,9", "5"},  // beyond the last page: left out
        {" 1", "1"}, {"1, 2", "1|2"}, {"1 - 3", "1|2|3"}, {"1 ,4 -", "1|4|5|6"},  // blanks beside , and -
    };
    for (const auto& c : cases) {
        frxParsePageNumbers(c.text, &list, 6);
        EXPECT_EQ(Joined(list), c.pages) << c.text;
    }
    // Not a page list: the caller's print or export fails with the message instead of
    // doing nothing.
    for (const char* text :
        {"1,x", "7-5", "5-3", "0", "2,0-3", "1-2-3", "-", "1,,2", "2-,3", "1 2", "1,3 4-5", "1-2 3"})
        EXPECT_THROW(frxParsePageNumbers(text, &list, 6), EConvertError) << text;
    // In the words of the print and export windows' check, quoting what was typed.
    for (const char* text : {"-1", "1,,2", "x", "0", "4-2", "2-,3", "-", "1 2", " 1  2 "}) {
        try {
            frxParsePageNumbers(text, &list, 6);
            ADD_FAILURE() << text << " read as a page list";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), frxCheckPageNumbers(text, 0)) << text;
            EXPECT_EQ(e.Message().find("„“"), std::string::npos) << text << ": " << e.Message();
        }
    }
    EXPECT_EQ(frxCheckPageNumbers("-1", 0), "„-1“ není rozsah stránek; rozsah se píše jako 5-12.");
}

// A blank between two digits is no separator: "1 2" is not read as page 12 (nobody typed it),
// but refused, quoting the list as typed; blanks beside commas and dashes are still ignored. An
// open range anywhere but at the end says that only the last item may run to the last page.
TEST(FrxText, PageNumbersWithBlanksAndOpenRanges) {
    struct Case {
        const char* text;
        int pageCount;
        const char* said;  // "": a page list
    } cases[] = {
        {"1 2", 14, "„1 2“ není seznam stránek; čísla se oddělují čárkou, ne mezerou (1,2)."},
        {"1 2", 2, "„1 2“ není seznam stránek; čísla se oddělují čárkou, ne mezerou (1,2)."},
        {"1 2", 0, "„1 2“ není seznam stránek; čísla se oddělují čárkou, ne mezerou (1,2)."},
        {" 3,10  12 ", 14, "„3,10  12“ není seznam stránek; čísla se oddělují čárkou, ne mezerou (10,12)."},
        {"1-2 5", 14, "„1-2 5“ není seznam stránek; čísla se oddělují čárkou, ne mezerou (2,5)."},
        {"2-,3", 14, "Rozsah „2-“ do poslední stránky smí stát jen na konci seznamu."},
        {"1,2 -,3", 14, "Rozsah „2-“ do poslední stránky smí stát jen na konci seznamu."},
        {"x-,3", 14, "„x“ není číslo stránky."},
        {"2-,", 14, "V seznamu stránek chybí číslo mezi čárkami."},
        {" 1", 14, ""},
        {"1, 2", 14, ""},
        {"1 - 3", 14, ""},
        {"1 ,2 - 3, 5 -", 14, ""},
        {"2-", 14, ""},
        {"3,2-", 14, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(frxCheckPageNumbers(c.text, c.pageCount), c.said) << c.text;
}

TEST(FrxText, HighCharsRoundTrip) {
    const std::string text = "Žák č. 5";
    std::string encoded = frxConvertHighChars(text, true);
    for (char c : encoded) EXPECT_LT(static_cast<unsigned char>(c), 128);
    EXPECT_EQ(frxConvertHighChars(encoded, false), text);
    EXPECT_EQ(frxConvertHighChars("a\x01", false), "a\x01");
}
