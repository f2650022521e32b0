/*
 * Tests the string list: sorted insertion under each duplicate rule, Czech-aware comparison with
 * and without case, positional edits with their objects and integers, Name=Value pairs, the Text,
 * CommaText and DelimitedText formats, change notifications, and loading and saving through
 * streams and files. LinesOf and Fill convert between a list and a plain vector of lines. Tracked
 * counts its own destructions to show when an owning list deletes objects. TempDir gives each file
 * test its own scratch folder and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/classes/StringList.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "tests/common/Scratch.h"

using Lines = std::vector<std::string>;

namespace {

Lines LinesOf(const TStrings& s) {
    Lines out;
    // Reads each line by index, so range checking in Strings is exercised too.
    for (int i = 0; i < s.Count(); ++i) out.push_back(s.Strings(i));
    return out;
}

void Fill(TStrings& s, const Lines& lines) {
    for (const auto& l : lines) s.Add(l);
}

// Counts its own destructions, to see who deletes owned objects.
struct Tracked : TObject {
    explicit Tracked(int& deaths) : Deaths(deaths) {}
    ~Tracked() override { ++Deaths; }
    // A reference, so the list never copies the counter.
    int& Deaths;
};

class TempDir : public ::testing::Test {
protected:
    void SetUp() override { Dir = scratch::MakeFolder("karomil-strings"); }
    void TearDown() override { std::system(("rm -rf '" + Dir + "'").c_str()); }
    std::string Dir;
};

}  // namespace

TEST(StringList, ClassNamesAreVisibleToScripts) {
    TStringList list;
    EXPECT_EQ(list.ClassName(), "TStringList");
    EXPECT_EQ(list.ClassParent()->ClassName(), "TStrings");
    // The list is also a TPersistent, which is what lets Assign accept another list.
    EXPECT_TRUE(list.InheritsFrom(TPersistent::StaticClass()));
}

// --- sorted lists -----------------------------------------------------------------------------

TEST(StringList, SortedAddFollowsDuplicatesRule) {
    struct Case {
        TDuplicates rule;
        Lines expected;
        bool raises;
    };
    // Adds "b", "a", "B", "c", "a"; equality ignores case by default.
    const Case cases[] = {
        {dupIgnore, {"a", "b", "c"}, false},
        {dupAccept, {"a", "a", "b", "B", "c"}, false},
        {dupError, {"a", "b"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.rule));
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.rule);
        try {
            // With equality ignoring case, "B" duplicates "b" and the second "a" duplicates the
            // first. dupIgnore drops both. dupAccept keeps both, placing each equal item after
            // earlier ones ("b" before "B"). dupError raises on "B", leaving only "a" and "b".
            for (const char* s : {"b", "a", "B", "c", "a"}) list.Add(s);
            EXPECT_FALSE(c.raises);
        } catch (const EStringListError& e) {
            EXPECT_TRUE(c.raises);
            EXPECT_STREQ(e.what(), "String list does not allow duplicates");
        }
        EXPECT_EQ(LinesOf(list), c.expected);
    }
}

TEST(StringList, IgnoredDuplicateAnswersTheExistingIndex) {
    TStringList list;
    list.SetSorted(true);
    Fill(list, {"a", "m", "z"});
    // "M" equals "m" ignoring case, so Add returns the existing index 1 and adds nothing.
    EXPECT_EQ(list.Add("M"), 1);
    EXPECT_EQ(list.Count(), 3);
}

TEST(StringList, FindAnswersFirstMatchOrInsertPosition) {
    struct Case {
        const char* s;
        bool found;
        int index;
    };
    const Case cases[] = {
        {"a", false, 0},
        {"b", true, 0},
        {"B", true, 0},
        {"c", false, 1},
        {"d", true, 1},
        {"dd", false, 4},
        {"f", true, 4},
        {"g", false, 5},
        {"", false, 0},
    };
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupAccept);
    // Find reports whether the string is present, and sets the index to the first equal item or
    // else to the insertion point. "d" gives 1, the first of three, "dd" sorts after every d and
    // before "f", so 4, and "" goes before everything, so 0.
    Fill(list, {"f", "d", "D", "b", "d"});  // b d D d f (equal ones in order added)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        int index = -7;
        EXPECT_EQ(list.Find(c.s, index), c.found);
        EXPECT_EQ(index, c.index);
    }
    TStringList empty;
    int index = -7;
    // On an empty list the insertion point is 0.
    EXPECT_FALSE(empty.Find("x", index));
    EXPECT_EQ(index, 0);
}

TEST(StringList, SortingUsesCzechOrderIgnoringCase) {
    TStringList list;
    Fill(list, {"žába", "Chata", "hrad", "čaj", "cukr", "ibis", "řeka", "rak", "šum", "sova", "Zima"});
    list.SetSorted(true);
    // Czech order: č follows c, ch follows h as a letter of its own, ř follows r, š follows s, ž
    // follows z. Case is ignored throughout.
    EXPECT_EQ(
        LinesOf(list), (Lines{"cukr", "čaj", "hrad", "Chata", "ibis", "rak", "řeka", "sova", "šum", "Zima", "žába"}));
    EXPECT_EQ(list.IndexOf("CHATA"), 3);
    EXPECT_EQ(list.IndexOf("ŽÁBA"), 10);
    // Only whole strings match, so the prefix "chat" is not found.
    EXPECT_EQ(list.IndexOf("chat"), -1);
}

TEST(StringList, CaseSensitiveListKeepsCaseVariantsApart) {
    TStringList list;
    list.SetCaseSensitive(true);
    list.SetSorted(true);
    Fill(list, {"Čaj", "čaj", "CAJ"});
    // Under case sensitivity the three spellings are distinct, so none is dropped as a duplicate.
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf("čaj"), list.IndexOf("čaj"));
    EXPECT_NE(list.IndexOf("čaj"), list.IndexOf("Čaj"));
    // A spelling that matches no entry exactly is not found.
    EXPECT_EQ(list.IndexOf("čAJ"), -1);
}

TEST(StringList, IndexOfOnUnsortedListIgnoresCzechCase) {
    TStringList list;
    Fill(list, {"Šárka", "ČEŠTINA", "x"});
    // Unsorted lookup also ignores case for Czech letters such as Č and Š.
    EXPECT_EQ(list.IndexOf("čeština"), 1);
    EXPECT_EQ(list.IndexOf("šárka"), 0);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("čeština"), -1);
}

// The class library left a sorted list in the old order when the case rule changed.
TEST(StringList, ChangingCaseRuleOfSortedListSortsAgain) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupAccept);
    Fill(list, {"B", "b", "a"});
    EXPECT_EQ(LinesOf(list), (Lines{"a", "B", "b"}));
    // Switching the case rule re-sorts the list, so lowercase "b" now precedes "B" and Find keeps
    // working on the new order.
    list.SetCaseSensitive(true);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "B"}));
    int index = -1;
    EXPECT_TRUE(list.Find("B", index));
    EXPECT_EQ(index, 2);
}

TEST(StringList, SortedListRefusesPositionalEdits) {
    // Every positional edit would break the sort order, so each must raise and leave "a b c"
    // unchanged.
    const std::pair<const char*, std::function<void(TStringList&)>> ops[] = {
        {"Insert", [](TStringList& l) { l.Insert(0, "x"); }},
        {"InsertObject", [](TStringList& l) { l.InsertObject(1, "x", nullptr); }},
        {"Put", [](TStringList& l) { l.SetStrings(0, "x"); }},
        {"Move", [](TStringList& l) { l.Move(0, 2); }},  // the class library lost the line here
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        TStringList list;
        list.SetSorted(true);
        Fill(list, {"c", "a", "b"});
        try {
            op(list);
            ADD_FAILURE() << "no exception";
        } catch (const EStringListError& e) {
            EXPECT_STREQ(e.what(), "Operation not allowed on sorted list");
        }
        EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
    }
}

TEST(StringList, CustomSortOrdersUnsortedListOnly) {
    // The comparator receives the list and two indexes and orders by length difference.
    auto byLength = [](TStringList* l, int a, int b) { return int(l->Strings(a).size()) - int(l->Strings(b).size()); };
    TStringList list;
    Fill(list, {"ccc", "a", "bb"});
    // On an unsorted list CustomSort reorders by length.
    list.CustomSort(byLength);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "bb", "ccc"}));

    TStringList sorted;
    sorted.SetSorted(true);
    Fill(sorted, {"ccc", "bb", "a"});  // a bb ccc either way: check it stays alphabetical
    sorted.Add("aaaa");
    sorted.CustomSort(byLength);
    // On a sorted list CustomSort leaves the alphabetical order, so "aaaa" stays right after "a"
    // instead of moving last.
    EXPECT_EQ(LinesOf(sorted), (Lines{"a", "aaaa", "bb", "ccc"}));
}

// --- editing, objects and integers ------------------------------------------------------------

TEST(StringList, EditsCarryObjectsAndIntegers) {
    TObject o0, o1, o2;
    TStringList list;
    list.AddObject("zero", &o0);
    list.AddObject("one", &o1);
    list.AddObject("two", &o2);
    // Integers are stored apart from the objects: entry 0 keeps &o0 and also holds -2.
    list.SetObjectsAsInt(0, -2);
    list.SetObjectsAsInt(2, 7);

    list.Move(0, 2);  // one two zero
    // Move and Exchange carry each line's object and integer with it, and SetStrings replaces only
    // the text.
    list.Exchange(0, 1);  // two one zero
    list.SetStrings(1, "jedna");
    EXPECT_EQ(LinesOf(list), (Lines{"two", "jedna", "zero"}));
    EXPECT_EQ(list.Objects(0), &o2);
    EXPECT_EQ(list.Objects(1), &o1);
    EXPECT_EQ(list.Objects(2), &o0);
    EXPECT_EQ(list.ObjectsAsInt(0), 7);
    // An entry whose integer was never set reads 0.
    EXPECT_EQ(list.ObjectsAsInt(1), 0);
    EXPECT_EQ(list.ObjectsAsInt(2), -2);
    EXPECT_EQ(list.IndexOfObject(&o0), 2);
    EXPECT_EQ(list.IndexOfObject(nullptr), -1);
    EXPECT_EQ(list.IndexOfObjectAsInt(-2), 2);
    EXPECT_EQ(list.AddObjectAsInt("three", 3), 3);
    EXPECT_EQ(list.ObjectsAsInt(3), 3);
    // AddObjectAsInt returns the new index 3 and leaves the object null.
    EXPECT_EQ(list.Objects(3), nullptr);
}

TEST(StringList, OutOfRangeIndexRaisesListError) {
    TStringList list;
    Fill(list, {"a", "b"});
    // All six raise an EListError whose class is EStringListError. With two lines, Insert accepts
    // 0..2, so 3 is out of range; Names is checked like Strings.
    const std::pair<std::function<void()>, const char*> ops[] = {
        {[&] { list.Strings(2); }, "Index seznamu je mimo rozsah (2)."},
        {[&] { list.Objects(-1); }, "Index seznamu je mimo rozsah (-1)."},
        {[&] { list.Delete(5); }, "Index seznamu je mimo rozsah (5)."},
        {[&] { list.Insert(3, "x"); }, "Index seznamu je mimo rozsah (3)."},
        {[&] { list.Exchange(0, 2); }, "Index seznamu je mimo rozsah (2)."},
        {[&] { list.Names(9); }, "Index seznamu je mimo rozsah (9)."},
    };
    for (const auto& [op, message] : ops) {
        try {
            op();
            ADD_FAILURE() << message;
        } catch (const EListError& e) {
            EXPECT_STREQ(e.what(), message);
            EXPECT_STREQ(e.ClassName(), "EStringListError");
        }
    }
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b"}));
}

TEST(StringList, AssignCopiesLinesObjectsAndIntegers) {
    TObject o;
    TStringList source;
    source.AddObject("a", &o);
    source.AddObjectAsInt("b", -2);
    TStringList dest;
    Fill(dest, {"old"});
    // Assign replaces the old line and copies every line's object pointer and integer.
    dest.Assign(&source);
    EXPECT_EQ(LinesOf(dest), (Lines{"a", "b"}));
    EXPECT_EQ(dest.Objects(0), &o);
    EXPECT_EQ(dest.ObjectsAsInt(1), -2);
    EXPECT_TRUE(dest.Equals(&source));

    // Assigning a list to itself must keep its lines.
    dest.Assign(&dest);  // the class library cleared the list first and lost it
    EXPECT_EQ(LinesOf(dest), (Lines{"a", "b"}));

    TPersistent other;
    // A TPersistent that is not a string list cannot be assigned and raises EConvertError.
    EXPECT_THROW(dest.Assign(&other), EConvertError);
}

TEST(StringList, EqualsComparesBytesOfEveryLine) {
    TStringList a, b;
    Fill(a, {"x", "Y"});
    Fill(b, {"x", "y"});
    // Unlike IndexOf, Equals respects case, and one extra empty line already makes two lists
    // differ.
    EXPECT_FALSE(a.Equals(&b));
    b.SetStrings(1, "Y");
    EXPECT_TRUE(a.Equals(&b));
    b.Add("");
    EXPECT_FALSE(a.Equals(&b));
}

TEST(StringList, OwningListDeletesObjectsWhenTheyGo) {
    int deaths = 0;
    {
        TStringList list;
        list.SetOwnsObjects(true);
        for (const char* s : {"a", "b", "c", "d"}) list.AddObject(s, new Tracked(deaths));
        list.Delete(0);
        EXPECT_EQ(deaths, 1);
        list.SetObjects(0, new Tracked(deaths));  // replaces b's object
        EXPECT_EQ(deaths, 2);
        // Setting an entry to the object it already holds must not delete it.
        list.SetObjects(0, list.Objects(0));  // same object: kept
        EXPECT_EQ(deaths, 2);
        list.Delete(2);
        EXPECT_EQ(deaths, 3);
        list.AddObject("e", new Tracked(deaths));
    }
    EXPECT_EQ(deaths, 6);  // b, c and e go with the list

    int kept = 0;
    Tracked t(kept);
    {
        TStringList list;
        list.AddObject("a", &t);
        // A non-owning list only forgets its objects; the stack object t must not be deleted.
        list.Clear();
    }
    EXPECT_EQ(kept, 0);
}

TEST(StringList, LinesAreBinarySafe) {
    const std::string withNul("a\0b", 3);
    TStringList list;
    list.Add(withNul);
    list.Add(std::string("\xFF\xFE", 2));
    EXPECT_EQ(list.Strings(0).size(), 3u);
    // Comparison covers all 3 bytes including the NUL, so "a" alone is not found.
    EXPECT_EQ(list.IndexOf(withNul), 0);
    EXPECT_EQ(list.IndexOf("a"), -1);
    TStringList copy;
    // Text and CommaText must both round-trip the NUL and the 0xFF 0xFE bytes unchanged.
    copy.SetText(list.Text());
    EXPECT_TRUE(copy.Equals(&list));
    copy.SetCommaText(list.CommaText());
    EXPECT_TRUE(copy.Equals(&list));
}

// --- Name=Value -------------------------------------------------------------------------------

TEST(StringList, NamesAndValues) {
    TStringList list;
    // The name is everything before the first '=' and the value everything after it. A line
    // without '=' has an empty name and an empty value, and "=prázdné" has an empty name.
    Fill(list, {"USER NAME=jan", "Heslo=x=y", "bez rovnítka", "=prázdné", "Šéf="});
    struct Case {
        int index;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {0, "USER NAME", "jan"},
        {1, "Heslo", "x=y"},
        {2, "", ""},  // the class library answered "ez rovnítka" here
        {3, "", "prázdné"},
        {4, "Šéf", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(list.Names(c.index), c.name);
        EXPECT_EQ(list.ValueFromIndex(c.index), c.value);
    }
    // Lookup by name ignores case, including Czech letters.
    EXPECT_EQ(list.Values("user name"), "jan");
    EXPECT_EQ(list.Values("šÉF"), "");
    EXPECT_EQ(list.IndexOfName("šéf"), 4);
    // A line without '=' has no name, so it cannot be found by its text.
    EXPECT_EQ(list.IndexOfName("bez rovnítka"), -1);
    EXPECT_EQ(list.Values("nikdo"), "");
}

TEST(StringList, AssigningValues) {
    struct Case {
        const char* name;
        const char* value;
        Lines expected;
    };
    // SetValues rewrites a matching line with the name as given, deletes the line when the value
    // is empty, and appends a new pair for an unknown name. An empty value for an unknown name
    // changes nothing.
    const Case cases[] = {
        {"user name", "petr", {"user name=petr", "Heslo=1"}},
        {"HESLO", "", {"USER NAME=jan"}},
        {"Nový", "2", {"USER NAME=jan", "Heslo=1", "Nový=2"}},
        {"nikdo", "", {"USER NAME=jan", "Heslo=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        Fill(list, {"USER NAME=jan", "Heslo=1"});
        list.SetValues(c.name, c.value);
        EXPECT_EQ(LinesOf(list), c.expected);
    }

    TStringList list;
    Fill(list, {"a=1", "b=2"});
    list.SetValueFromIndex(1, "3");
    // An empty value deletes the line here as well, leaving only "b=3".
    list.SetValueFromIndex(0, "");
    EXPECT_EQ(LinesOf(list), (Lines{"b=3"}));
}

// The class library added an empty line first and then failed to fill it in a sorted list.
TEST(StringList, NewValueGoesToItsPlaceInSortedList) {
    TStringList list;
    list.SetSorted(true);
    Fill(list, {"b=2", "d=4"});
    // In a sorted list the new pair is inserted at its sorted place, between b and d.
    list.SetValues("c", "3");
    EXPECT_EQ(LinesOf(list), (Lines{"b=2", "c=3", "d=4"}));
}

// --- Text, CommaText, DelimitedText -----------------------------------------------------------

TEST(StringList, TextSplitsOnCrLfAndCrAndLfAndJoinsWithCrLf) {
    struct Case {
        std::string text;
        Lines lines;
    };
    // CR LF is one break and LF CR is two; a trailing break adds no empty line. Text ends every
    // line with CR LF, so no lines give "" and one empty line gives "\r\n".
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: two breaks
        {"a\r\r\n", {"a", ""}},
        {"příliš\nžluťoučký", {"příliš", "žluťoučký"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines);
        std::string joined;
        for (const auto& l : c.lines) joined += l + "\r\n";
        EXPECT_EQ(list.Text(), joined);
    }
}

TEST(StringList, CommaTextWritesWithQuotingRules) {
    struct Case {
        Lines lines;
        const char* text;
    };
    // A single empty line is written as "" so that it is not read back as no lines, while two
    // empty lines need only ",". Lines with blanks, commas, quotes or tabs are quoted with inner
    // quotes doubled; an apostrophe needs no quoting.
    const Case cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"", ""}, ","},
        {{"a", "b"}, "a,b"},
        {{"a b"}, "\"a b\""},
        {{"a,b", "c"}, "\"a,b\",c"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"", "x"}, ",x"},
        {{"čaj", "tab\there"}, "čaj,\"tab\there\""},
        {{"it's"}, "it's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        Fill(list, c.lines);
        EXPECT_EQ(list.CommaText(), c.text);
        TStringList back;
        back.SetCommaText(c.text);
        EXPECT_EQ(LinesOf(back), c.lines);
    }
}

TEST(StringList, CommaTextReadsLooseInput) {
    struct Case {
        const char* text;
        Lines lines;
    };
    // Blanks around items are trimmed and also split items outside quotes. A delimiter followed
    // only by blanks adds nothing, though a bare trailing comma adds an empty item. An unclosed
    // quote runs to the end, text after a closing quote starts a new item, and whitespace alone
    // gives no lines.
    const Case cases[] = {
        {"  a , b  ", {"a", "b"}},
        {"a b", {"a", "b"}},  // blanks split outside quotes
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"a, ", {"a"}},  // a delimiter followed by blanks ends nothing
        {"\"x\"\"y\"", {"x\"y"}},
        {"\"unclosed, still", {"unclosed, still"}},
        {"\"a\"b,c", {"a", "b", "c"}},
        {"\"\"", {""}},
        {"\t\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines);
    }
}

TEST(StringList, DelimitedTextUsesDelimiterAndQuoteChar) {
    TStringList list;
    list.Delimiter = ';';
    list.QuoteChar = '\'';
    Fill(list, {"a;b", "c,d", "it's"});
    // DelimitedText uses the list's own delimiter and quote character, so "a;b" and "it's" are
    // quoted with apostrophes and "c,d" is not.
    EXPECT_EQ(list.DelimitedText(), "'a;b';c,d;'it''s'");
    // CommaText keeps the comma and double quote whatever those fields hold.
    EXPECT_EQ(list.CommaText(), "a;b,\"c,d\",it's");
    TStringList back;
    back.Delimiter = ';';
    back.QuoteChar = '\'';
    back.SetDelimitedText(list.DelimitedText());
    EXPECT_TRUE(back.Equals(&list));
}

// --- change notifications ---------------------------------------------------------------------

TEST(StringList, OnChangeFiresAfterEveryChangeAndOnceAfterABatch) {
    struct Case {
        const char* name;
        std::function<void(TStringList&)> op;
        int changes;
    };
    TObject o;
    // Each case starts from lines "b" and "a". Clearing an already empty list and a refused Insert
    // add no notification, Find and IndexOf none at all, and SetSorted(true) counts once because
    // it re-sorts "b a". Batches notify once at the outermost EndUpdate, and an unmatched
    // EndUpdate does not suppress later notifications.
    const Case cases[] = {
        {"Add", [](TStringList& l) { l.Add("x"); }, 1},
        {"Insert", [](TStringList& l) { l.Insert(0, "x"); }, 1},
        {"Delete", [](TStringList& l) { l.Delete(0); }, 1},
        {"Put", [](TStringList& l) { l.SetStrings(0, "x"); }, 1},
        {"PutObject", [&](TStringList& l) { l.SetObjects(0, &o); }, 1},
        {"Exchange", [](TStringList& l) { l.Exchange(0, 1); }, 1},
        {"Move", [](TStringList& l) { l.Move(0, 1); }, 1},
        {"Clear", [](TStringList& l) { l.Clear(); }, 1},
        {"Clear twice",
            [](TStringList& l) {
                l.Clear();
                l.Clear();
            },
            1},
        {"Sort", [](TStringList& l) { l.Sort(); }, 1},
        {"two Adds",
            [](TStringList& l) {
                l.Add("x");
                l.Add("y");
            },
            2},
        {"batch",
            [](TStringList& l) {
                l.BeginUpdate();
                l.Add("x");
                l.Delete(0);
                l.Add("y");
                l.EndUpdate();
            },
            1},
        {"nested batch",
            [](TStringList& l) {
                l.BeginUpdate();
                l.BeginUpdate();
                l.Add("x");
                l.EndUpdate();
                l.Add("y");
                l.EndUpdate();
            },
            1},
        {"extra EndUpdate",
            [](TStringList& l) {
                l.EndUpdate();
                l.Add("x");
            },
            1},
        {"SetText", [](TStringList& l) { l.SetText("a\nb\nc"); }, 1},
        {"SetCommaText", [](TStringList& l) { l.SetCommaText("a,b,c"); }, 1},
        {"Values", [](TStringList& l) { l.SetValues("n", "v"); }, 1},
        {"Find",
            [](TStringList& l) {
                int i;
                l.Find("b", i);
                l.IndexOf("b");
            },
            0},
        {"refused Insert",
            [](TStringList& l) {
                l.SetSorted(true);
                try {
                    l.Insert(0, "z");
                } catch (const EStringListError&) {}
            },
            1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        Fill(list, {"b", "a"});
        int changing = 0, changed = 0;
        list.OnChanging = [&](TObject* sender) {
            EXPECT_EQ(sender, &list);
            // OnChanging must fire before each OnChange, strictly alternating: its count equals
            // the OnChange count at every call.
            EXPECT_EQ(changing++, changed);
        };
        list.OnChange = [&](TObject* sender) {
            EXPECT_EQ(sender, &list);
            ++changed;
        };
        c.op(list);
        EXPECT_EQ(changed, c.changes);
        EXPECT_EQ(changing, c.changes);
    }
}

TEST(StringList, AssignNotifiesOnce) {
    TStringList source;
    Fill(source, {"a", "b", "c"});
    TStringList dest;
    Fill(dest, {"x"});
    int changed = 0;
    dest.OnChange = [&](TObject*) { ++changed; };
    // Replacing one line with three is a single change.
    dest.Assign(&source);
    EXPECT_EQ(changed, 1);
}

// A handler's error at the end of a batch reaches the caller; after a failed edit the edit's
// own error arrives. Either way the batch is over and the list notifies again.
TEST(StringList, BatchEndsOnEveryPathAndHandlerErrorsReachTheCaller) {
    TStringList list;
    Fill(list, {"a", "b"});
    list.OnChange = [](TObject*) { throw Exception("handler"); };
    try {
        list.SetText("x\ny");
        ADD_FAILURE() << "the handler's error was lost";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "handler");
    }
    // The handler's exception must not leave the update count raised.
    EXPECT_EQ(list.UpdateCount(), 0);
    try {
        // The move fails on its range check after the batch has begun, and the batch must still
        // close.
        list.Move(0, 5);
        ADD_FAILURE() << "the edit's error was lost";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Index seznamu je mimo rozsah (5).");
    }
    EXPECT_EQ(list.UpdateCount(), 0);
    int changed = 0;
    list.OnChange = [&](TObject*) { ++changed; };
    // With the count back at zero, an ordinary Add notifies again.
    list.Add("z");
    EXPECT_EQ(changed, 1);
}

// --- storage ----------------------------------------------------------------------------------

TEST(StringList, StreamsAreUtf8WithCrLfAndSkipByteOrderMark) {
    TStringList list;
    Fill(list, {"Příliš", "", "žluťoučký kůň"});
    TStringStream out;
    list.SaveToStream(&out);
    // Saving writes UTF-8 bytes as stored and ends every line, including the last, with CR LF.
    EXPECT_EQ(out.DataString(), "Příliš\r\n\r\nžluťoučký kůň\r\n");

    // The stream holds "skip\n", then the UTF-8 byte order mark, then "a\nb".
    TStringStream in(
        "skip\n\xEF\xBB\xBF"
        "a\nb");
    in.SetPosition(5);  // loading starts at the stream's position
    TStringList loaded;
    loaded.LoadFromStream(&in);
    // Position 5 skips "skip\n", the byte order mark is dropped, and the LF-separated lines load.
    EXPECT_EQ(LinesOf(loaded), (Lines{"a", "b"}));
}

using StringListFiles = TempDir;

TEST_F(StringListFiles, SaveAndLoadRoundTrip) {
    TStringList list;
    Fill(list, {"řádek 1", "a=b", ""});
    std::string name = Dir + "/seznam.txt";
    list.SaveToFile(name);
    TStringList loaded;
    Fill(loaded, {"old"});
    // Loading replaces the "old" line, and the trailing empty line survives because every saved
    // line ends with CR LF.
    loaded.LoadFromFile(name);
    EXPECT_TRUE(loaded.Equals(&list));
}

TEST_F(StringListFiles, MissingFileRaisesOpenErrorAndKeepsLines) {
    TStringList list;
    Fill(list, {"kept"});
    std::string name = Dir + "/chybí.txt";
    try {
        list.LoadFromFile(name);
        ADD_FAILURE() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Soubor „" + name + "“ nelze otevřít: Soubor nebo složka neexistuje.");
    }
    // A failed load leaves the existing lines in place.
    EXPECT_EQ(LinesOf(list), (Lines{"kept"}));
    // Saving into a folder that does not exist raises EFCreateError, not EFOpenError.
    EXPECT_THROW(list.SaveToFile(Dir + "/no/such/dir.txt"), EFCreateError);
}
