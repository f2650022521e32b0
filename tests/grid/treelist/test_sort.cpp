// Sorting nodes: the key comparison, the walk over the levels, ties, failures and the header
// clicks of the column-owning control that change the sorted columns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/grid/RealInput.h"
#include "tests/grid/treelist/TreeListFixture.h"
#include "grid/treelist/dxTLControl.h"
#include "grid/treelist/dxTLSort.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "platform/gui/Application.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"

namespace {

using namespace tltest;

// Collapses any comparison result to -1, 0 or 1, so tests check only the sign and not its size.
int Sign(int v) { return (v > 0) - (v < 0); }

// Each pair is checked as given and swapped, with both the variant and the locale comparison; the
// swapped result must be the negation, so equal cases also check symmetry.
TEST(dxVarCompare, OrdersPairsOfEveryKindBothWaysRound) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Variant a, b;
        int expected;
    };
    // Taken together the cases require Null before empty, Booleans before numbers, numbers before
    // any text (numeric texts included), NaN after every number, texts alphabetical with Czech
    // letters and lower case first, and texts before arrays.
    const Case cases[] = {
        {"null equals null", Variant::Null(), Variant::Null(), 0},
        {"null before empty", Variant::Null(), Variant(), -1},
        {"null before a number", Variant::Null(), Variant(-5), -1},
        {"null before a text", Variant::Null(), Variant(std::string("")), -1},
        {"integers", Variant(2), Variant(10), -1},
        {"integer and float", Variant(2), Variant(2.5), -1},
        {"integer equals float", Variant(3), Variant(3.0), 0},
        {"int64 beyond 32 bits", Variant(int64_t(1) << 40), Variant(7), 1},
        {"currency and integer", Variant(Currency{15000}), Variant(2), -1},
        {"NaN after every number", Variant(nan), Variant(1e300), 1},
        {"NaN equals NaN", Variant(nan), Variant(nan), 0},
        {"false before true", Variant(false), Variant(true), -1},
        {"Boolean before a number", Variant(true), Variant(-1), -1},
        {"number before a text that is no number", Variant(5), Variant(std::string("abc")), -1},
        {"number before a numeric text", Variant(9), Variant(std::string("10")), -1},
        {"texts by the alphabet", Variant(std::string("abc")), Variant(std::string("abd")), -1},
        {"C before Č", Variant(std::string("Cyril")), Variant(std::string("Čapek")), -1},
        {"Č before D", Variant(std::string("Čapek")), Variant(std::string("Dvořák")), -1},
        {"h before ch", Variant(std::string("hora")), Variant(std::string("chata")), -1},
        {"ch before i", Variant(std::string("chata")), Variant(std::string("ibis")), -1},
        {"lower case before upper case", Variant(std::string("eva")), Variant(std::string("Eva")), -1},
        {"equal texts", Variant(std::string("Řehoř")), Variant(std::string("Řehoř")), 0},
        {"text before an array", Variant(std::string("z")), VarArrayCreate({0, 1}, varVariant), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(dxVarCompare(c.a, c.b)), c.expected) << c.name;
        EXPECT_EQ(Sign(dxVarCompare(c.b, c.a)), -c.expected) << c.name << " (swapped)";
        // The locale comparison must agree with the variant comparison on every case, the Czech
        // ones included.
        EXPECT_EQ(Sign(dxVarCompareAnsi(c.a, c.b)), c.expected) << c.name << " (locale)";
        EXPECT_EQ(Sign(dxVarCompareAnsi(c.b, c.a)), -c.expected) << c.name << " (locale, swapped)";
    }
}

// Every triple of a mixed column must be ordered without contradiction, or a sort over it has no
// defined result.
TEST(dxVarCompare, IsATotalOrderOverAMixedColumn) {
    // Thirteen keys of every kind, both Booleans, NaN and numeric texts, so the mixed pairs are
    // where ordering could contradict itself.
    const std::vector<Variant> keys = {Variant::Null(), Variant(), Variant(true), Variant(false), Variant(9),
        Variant(10.5), Variant(std::numeric_limits<double>::quiet_NaN()), Variant(std::string("10")),
        Variant(std::string("9")), Variant(std::string("abc")), Variant(std::string("Čapek")),
        Variant(std::string("chata")), VarArrayCreate({0, 0}, varVariant)};
    for (size_t a = 0; a < keys.size(); ++a)
        for (size_t b = 0; b < keys.size(); ++b) {
            // Swapping a pair must negate the sign.
            EXPECT_EQ(Sign(dxVarCompare(keys[a], keys[b])), -Sign(dxVarCompare(keys[b], keys[a]))) << a << " / " << b;
            for (size_t c = 0; c < keys.size(); ++c)
                if (dxVarCompare(keys[a], keys[b]) <= 0 && dxVarCompare(keys[b], keys[c]) <= 0) {
                    EXPECT_LE(dxVarCompare(keys[a], keys[c]), 0) << a << " " << b << " " << c;
                }
        }
}

// Positions follow depth-first tree order: an ancestor before its descendants, and a descendant of
// an earlier sibling (A1b under A1) before a later sibling (A2) or a later root's child (B1).
TEST_F(TreeFixture, NodePositionsFollowTheTreeOrder) {
    struct Case {
        const char *a, *b;
        int expected;
    };
    const Case cases[] = {
        {"A", "A", 0},
        {"A", "B", -1},
        {"C", "A", 1},
        {"A", "A1b", -1},
        {"A1b", "A", 1},
        {"A1b", "A2", -1},
        {"A2", "A1a", 1},
        {"B1", "A1a", 1},
        {"A1a", "A1b", -1},
        {"C", "B1", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sign(dxCompareNodePositions(N(c.a), N(c.b))), c.expected) << c.a << " / " << c.b;
}

// The extreme ints are compared directly; a comparison done by subtraction would overflow here and
// report the wrong sign.
TEST(dxCompareIntegers, DoesNotOverflowAtTheEnds) {
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    EXPECT_LT(dxCompareIntegers(lo, hi), 0);
    EXPECT_GT(dxCompareIntegers(hi, lo), 0);
    EXPECT_EQ(dxCompareIntegers(hi, hi), 0);
}

// --- the sort engine over a tree whose keys come from a table --------------------------------

// Keys per node name and column; missing keys are Null. The sorted columns are a plain list of
// (column, descending).
class TKeyedTree : public TLogTreeList {
public:
    // Rows of key values by node name, indexed by column; the map's operator[] inserts an empty
    // row for an unknown name, so its keys come back Null.
    std::map<std::string, std::vector<Variant>> Keys;
    // Sort keys in order as (column, descending); the three overrides below answer from this list.
    std::vector<std::pair<int, bool>> Sorted;
    // Counts every key request, so a test can see that no key was asked for.
    int KeyCalls = 0;
    // The screen cursor at the last key request, to check the hourglass option during sorting.
    TCursor CursorWhileSorting = crDefault;
    std::string Failing;  // the node whose key raises

    void GetNodeSortValue(TdxTreeListNode* node, int column, Variant& value) override {
        ++KeyCalls;
        CursorWhileSorting = Screen->GetCursor();
        // Throws before any lookup, so the sort fails while it is collecting keys.
        if (Name(node) == Failing) throw EConvertError("bad key");
        const auto& row = Keys[Name(node)];
        // Columns past the end of a node's row read as Null.
        value = size_t(column) < row.size() ? row[size_t(column)] : Variant::Null();
    }
    int GetSortedColumnCount() override { return int(Sorted.size()); }
    // at() throws out_of_range for an index past the sorted list.
    bool IsSortedColumnDescending(int index) override { return Sorted.at(size_t(index)).second; }
    int GetSortedColumnIndex(int index) override { return Sorted.at(size_t(index)).first; }
    // Names of a sibling list: the roots for "", else the children of that node.
    std::string List(const std::string& parent = "") {
        std::string s;
        // An empty parent name lists the roots; otherwise the named node's children.
        TdxTreeListNode* p = parent.empty() ? nullptr : Find(parent);
        const int count = p ? p->Count() : Count();
        for (int i = 0; i < count; ++i) s += (s.empty() ? "" : " ") + Name(p ? p->Items(i) : Items(i));
        return s;
    }
};

class SortFixture : public ::testing::Test {
protected:
    // Roots R1..Rn with the given keys in column 0 (and more columns when given).
    void Roots(const std::vector<std::vector<Variant>>& keys) {
        T.BeginUpdate();
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string name = "R" + std::to_string(i + 1);
            // Roots are named R1, R2 and so on in the order given, so R1 starts first.
            Named(T.Add(), name);
            T.Keys[name] = keys[i];
        }
        T.EndUpdate();
    }
    TKeyedTree T;
};

TEST_F(SortFixture, NullsComeFirstAscendingAndLastDescending) {
    Roots({{Variant(3)}, {Variant::Null()}, {Variant(1)}, {Variant(std::string("x"))}});
    // Ascending: the Null key (R2) first, then 1 and 3, and the text "x" last since numbers come
    // before texts; descending reverses all of it.
    T.SortNodes(0, 0, false);
    EXPECT_EQ(T.List(), "R2 R3 R1 R4");
    T.SortNodes(0, 0, true);
    EXPECT_EQ(T.List(), "R4 R1 R3 R2");
}

TEST_F(SortFixture, CzechTextsInAlphabeticalOrder) {
    // A fresh tree per comparer, with tlxAnsiSort set or cleared explicitly, so each pass starts
    // from the same unsorted list.
    for (const bool ansi : {false, true}) {
        SCOPED_TRACE(ansi ? "locale comparison" : "variant comparison");
        TKeyedTree t;
        t.SetOptionsEx(ansi ? t.GetOptionsEx() | tlxAnsiSort : t.GetOptionsEx() & ~uint32_t(tlxAnsiSort));
        const char* words[] = {"Dvořák", "chata", "Čapek", "Cyril", "hora", "ibis", "Adam"};
        for (const char* w : words) t.Keys[w] = {Variant(std::string(w))};
        t.BeginUpdate();
        for (const char* w : words) Named(t.Add(), w);
        t.EndUpdate();
        t.SortNodes(0, 0, false);
        // C before Č before D, and ch as a letter of its own after h and before i.
        EXPECT_EQ(t.List(), "Adam Cyril Čapek Dvořák hora chata ibis");
    }
}

TEST_F(SortFixture, LaterSortColumnsDecideTiesEachInItsOwnDirection) {
    T.SetOptionsEx(T.GetOptionsEx() | tlxMultiSort);
    // Column 0 ascending, then column 2 descending; column 1 is not a key.
    Roots({{Variant(2), Variant(9), Variant(1)}, {Variant(1), Variant(8), Variant(5)},
        {Variant(2), Variant(7), Variant(3)}, {Variant(1), Variant(6), Variant(7)}});
    T.Sorted = {{0, false}, {2, true}};
    // With two sorted columns the arguments are ignored. Column 0 ascending puts R2 and R4 (1)
    // before R1 and R3 (2); column 2 descending then puts R4 (7) before R2 (5) and R3 (3) before
    // R1 (1).
    T.SortNodes(0, 1, true);  // with several sorted columns the arguments do not decide
    EXPECT_EQ(T.List(), "R4 R2 R3 R1");
}

TEST_F(SortFixture, ASingleSortedColumnLeavesTheDecisionToTheArguments) {
    T.SetOptionsEx(T.GetOptionsEx() | tlxMultiSort);
    Roots({{Variant(1), Variant(30)}, {Variant(2), Variant(10)}, {Variant(3), Variant(20)}});
    T.Sorted = {{0, false}};
    // With one sorted column the arguments decide: column 1 descending is 30, 20, 10, i.e. R1 R3
    // R2.
    T.SortNodes(0, 1, true);
    EXPECT_EQ(T.List(), "R1 R3 R2");
}

// Reverses the roots in place.
void Reverse(TKeyedTree& t) {
    // Each root from index 1 on moves to the front: R1 R2 R3 becomes R2 R1 R3, then R3 R2 R1.
    for (int i = 1; i < t.Count(); ++i) t.Items(i)->MoveTo(t.Items(0), natInsert);
}

// The roots ordered by the tie-break alone.
std::string TieBreakOrder(TKeyedTree& t) {
    // Sorting a copy of the roots by CompareEqualNodes alone gives the order that nodes with equal
    // keys must take.
    std::vector<TdxTreeListNode*> nodes;
    for (int i = 0; i < t.Count(); ++i) nodes.push_back(t.Items(i));
    std::sort(nodes.begin(), nodes.end(),
        [&](TdxTreeListNode* a, TdxTreeListNode* b) { return t.CompareEqualNodes(a, b) < 0; });
    std::string s;
    for (TdxTreeListNode* n : nodes) s += (s.empty() ? "" : " ") + TKeyedTree::Name(n);
    return s;
}

TEST_F(SortFixture, EqualKeysTakeTheSameOrderFromAnyStartingOrder) {
    // Four roots share key 1 and R4 alone has 0, so R4 must lead and the other four are ordered
    // only by the tie-break.
    Roots({{Variant(1)}, {Variant(1)}, {Variant(1)}, {Variant(0)}, {Variant(1)}});
    T.SortNodes(0, 0, false);
    const std::string first = T.List();
    EXPECT_EQ(first.substr(0, 3), "R4 ");
    Reverse(T);
    // Makes sure reversing changed the starting order; otherwise the second sort could match just
    // by leaving the list alone.
    ASSERT_NE(T.List(), first);
    T.SortNodes(0, 0, false);
    EXPECT_EQ(T.List(), first) << "the tie-break depends on the nodes alone";
}

// A descendant's sort values may change without a word to the control; sorting again by the
// same column must go by the values as they are now, in every list the sort reaches and by
// every sorted column, and a list the new values leave in order stays as it stands.
TEST_F(SortFixture, ASecondSortGoesByValuesTheDescendantChangedSince) {
    using TValues = std::map<std::string, std::vector<Variant>>;
    auto one = [](int v) { return std::vector<Variant>{Variant(v)}; };
    auto two = [](int a, int b) { return std::vector<Variant>{Variant(a), Variant(b)}; };
    struct Case {
        const char* name;
        int level;
        bool multi;
        // A sorts into place with its children A2 then A1 shown below it, since A is expanded.
        const char* roots;  // created in this order; A gets the children A2, A1
        TValues first, then;
        const char *sorted, *sortedThen;  // the rows shown after each sort
    };
    // Level 0 sorts only the roots, so A's children stay A2 A1 under A; level 1 sorts only A's
    // children; in the second-column case A and B tie on column 0 and column 1 decides.
    const Case cases[] = {
        {"the roots", 0, false, "F E D C B A",
            {{"A", one(1)}, {"D", one(2)}, {"B", one(3)}, {"C", one(4)}, {"F", one(5)}, {"E", one(6)}},
            {{"A", one(6)}, {"B", one(5)}, {"C", one(4)}, {"D", one(3)}, {"E", one(2)}, {"F", one(1)}},
            "A A2 A1 D B C F E", "F E D C B A A2 A1"},
        {"every level", -1, false, "B A", {{"A", one(1)}, {"B", one(2)}, {"A1", one(1)}, {"A2", one(2)}},
            {{"A", one(2)}, {"B", one(1)}, {"A1", one(2)}, {"A2", one(1)}}, "A A1 A2 B", "B A A2 A1"},
        {"the children only", 1, false, "B A", {{"A", one(1)}, {"B", one(2)}, {"A1", one(1)}, {"A2", one(2)}},
            {{"A", one(2)}, {"B", one(1)}, {"A1", one(2)}, {"A2", one(1)}}, "B A A1 A2", "B A A2 A1"},
        {"the second sorted column", 0, true, "C B A", {{"A", two(1, 1)}, {"B", two(1, 2)}, {"C", two(0, 0)}},
            {{"A", two(1, 2)}, {"B", two(1, 1)}, {"C", two(0, 0)}}, "C A A2 A1 B", "C B A A2 A1"},
        {"new values, the same order", 0, false, "C B A", {{"A", one(1)}, {"B", one(2)}, {"C", one(3)}},
            {{"A", one(-5)}, {"B", one(0)}, {"C", one(9)}}, "A A2 A1 B C", "A A2 A1 B C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKeyedTree t;
        if (c.multi) {
            t.SetOptionsEx(t.GetOptionsEx() | tlxMultiSort);
            t.Sorted = {{0, false}, {1, false}};
        }
        t.BeginUpdate();
        std::istringstream roots(c.roots);
        // Names are read one word at a time; only A gets the two children, added as A2 then A1,
        // and is expanded so Display shows them.
        for (std::string name; roots >> name;) {
            TdxTreeListNode* n = Named(t.Add(), name);
            if (name != "A") continue;
            Named(n->AddChild(), "A2");
            Named(n->AddChild(), "A1");
            n->SetExpanded(true);
        }
        t.EndUpdate();
        // The keys are replaced wholesale between the two sorts and the tree is not told.
        t.Keys = c.first;
        t.SortNodes(c.level, 0, false);
        // A failed first sort ends the test, since the second check would then mean nothing.
        ASSERT_EQ(t.Display(), c.sorted);
        t.Keys = c.then;
        t.SortNodes(c.level, 0, false);
        EXPECT_EQ(t.Display(), c.sortedThen);
    }
}

TEST_F(SortFixture, AComparisonHandlerReplacesTheKeys) {
    Roots({{Variant(1)}, {Variant(2)}, {Variant(3)}, {Variant(4)}});
    // Finding every pair equal leaves the tie-break order, whatever the keys say.
    T.OnCompare = [](TObject*, TdxTreeListNode*, TdxTreeListNode*, int& compare) { compare = 0; };
    // Reversed first, so the result cannot match merely by staying as it was.
    Reverse(T);
    T.SortNodes(0, 0, false);
    EXPECT_EQ(T.List(), TieBreakOrder(T));
    // A handler that orders by name backwards wins over the keys.
    T.OnCompare = [](TObject*, TdxTreeListNode* a, TdxTreeListNode* b, int& compare) {
        // Compares b's name with a's, giving names in descending order, R4 first.
        compare = TKeyedTree::Name(b).compare(TKeyedTree::Name(a));
    };
    T.SortNodes(0, 0, false);
    EXPECT_EQ(T.List(), "R4 R3 R2 R1");
    // A handler whose answers contradict each other still leaves every node in the list once.
    int n = 0;
    // Answers cycle -1, 0, 1 whatever the pair; only requires every root to remain, each once.
    T.OnCompare = [&](TObject*, TdxTreeListNode*, TdxTreeListNode*, int& compare) { compare = (n++ % 3) - 1; };
    T.SortNodes(0, 0, false);
    std::string names = T.List();
    for (const char* r : {"R1", "R2", "R3", "R4"}) EXPECT_NE(names.find(r), std::string::npos) << r;
    EXPECT_EQ(T.Count(), 4);
}

TEST_F(SortFixture, LevelsChooseTheListsThatAreSorted) {
    // Every list starts in reverse order: roots B A, under A: A2 A1, under A1: A1b A1a.
    struct Case {
        int level;
        const char *roots, *underA, *underA1;
    };
    // Level -1 sorts every list, 0 only the roots, 1 only the roots' children, 2 only A1's
    // children, and 3 none since no node lies that deep.
    const Case cases[] = {
        {-1, "A B", "A1 A2", "A1a A1b"},
        {0, "A B", "A2 A1", "A1b A1a"},
        {1, "B A", "A1 A2", "A1b A1a"},
        {2, "B A", "A2 A1", "A1a A1b"},
        {3, "B A", "A2 A1", "A1b A1a"},
    };
    for (const Case& c : cases) {
        TKeyedTree t;
        t.BeginUpdate();
        // B is added before A and each parent gets its later-named child first, so every list
        // starts in reverse.
        TdxTreeListNode* b = Named(t.Add(), "B");
        TdxTreeListNode* a = Named(t.Add(), "A");
        Named(b->AddChild(), "B1");
        Named(a->AddChild(), "A2");
        TdxTreeListNode* a1 = Named(a->AddChild(), "A1");
        Named(a1->AddChild(), "A1b");
        Named(a1->AddChild(), "A1a");
        t.EndUpdate();
        // Each key is the node's own name, so a sorted list is alphabetical.
        for (const char* name : {"A", "B", "B1", "A1", "A2", "A1a", "A1b"}) t.Keys[name] = {Variant(std::string(name))};
        t.SortNodes(c.level, 0, false);
        EXPECT_EQ(t.List(), c.roots) << c.level;
        EXPECT_EQ(t.List("A"), c.underA) << c.level;
        EXPECT_EQ(t.List("A1"), c.underA1) << c.level;
        // Nothing is expanded, so the shown rows are the roots alone.
        EXPECT_EQ(t.Display(), c.roots) << "the rows follow (all collapsed)";
    }
}

TEST_F(SortFixture, ListsOfOneNodeAreNotAskedForKeys) {
    Roots({{Variant(1)}});
    TdxTreeListNode* only = T.Items(0);
    Named(only->AddChild(), "C1");
    // The root list and the child list hold one node each, so no key is requested at any level.
    T.SortNodes(-1, 0, false);
    EXPECT_EQ(T.KeyCalls, 0);
}

TEST_F(SortFixture, AFailingKeyKeepsTheOrderAndTheCursor) {
    Roots({{Variant(3)}, {Variant(2)}, {Variant(1)}});
    Screen->SetCursor(crDefault);
    // With tlxShowHourGlass the cursor is the hourglass while keys are read and is restored
    // afterwards.
    T.SetOptionsEx(T.GetOptionsEx() | tlxShowHourGlass);
    T.SortNodes(0, 0, false);
    EXPECT_EQ(T.CursorWhileSorting, crHourGlass);
    EXPECT_EQ(Screen->GetCursor(), crDefault);
    ASSERT_EQ(T.List(), "R3 R2 R1");
    Reverse(T);
    // Reversed to R1 R2 R3 and R2's key throws: the exception leaves SortNodes, the list keeps
    // that order and the cursor is restored.
    T.Failing = "R2";
    EXPECT_THROW(T.SortNodes(0, 0, false), EConvertError);
    EXPECT_EQ(T.List(), "R1 R2 R3");
    EXPECT_EQ(Screen->GetCursor(), crDefault);
    // A comparison failing half-way through leaves the list as it was, too.
    T.Failing.clear();
    int calls = 0;
    T.OnCompare = [&](TObject*, TdxTreeListNode*, TdxTreeListNode*, int& compare) {
        // The second comparison throws, after keys were read and one pair compared.
        if (++calls == 2) throw EConvertError("bad pair");
        compare = -1;
    };
    EXPECT_THROW(T.SortNodes(0, 0, false), EConvertError);
    EXPECT_EQ(T.List(), "R1 R2 R3");
    EXPECT_EQ(Screen->GetCursor(), crDefault);
    // Without the option the cursor stays.
    T.OnCompare = nullptr;
    T.SetOptionsEx(T.GetOptionsEx() & ~uint32_t(tlxShowHourGlass));
    T.SortNodes(0, 0, false);
    EXPECT_EQ(T.CursorWhileSorting, crDefault);
    EXPECT_EQ(T.List(), "R3 R2 R1");
}

// --- header clicks on the column-owning control ----------------------------------------------

// Re-sorts whenever the sorted columns change, and a plain click sorts by that column alone,
// as a data-aware descendant does.
class TSortingGrid : public TCustomdxTreeListControl {
public:
    using TCustomdxTreeListControl::TCustomdxTreeListControl;
    // Counts calls to SortingChanged.
    int SortingChanges = 0;

    // The sort key is the cell text, so nodes sort by their strings as shown.
    void GetNodeSortValue(TdxTreeListNode* node, int column, Variant& value) override {
        std::string text;
        GetNodeString(node, column, text);
        value = text;
    }
    void PrepareColumnSort(TdxTreeListColumn* column) override {
        // A Shift click that adds a key keeps the other sorted columns; any other click switches
        // them off so the clicked column sorts alone.
        if (IsHeaderClickAddingSort()) return;
        // A copy is walked, so the loop does not depend on SortedColumns staying the same while
        // columns are switched off.
        const std::vector<TdxTreeListColumn*> others = SortedColumns();
        for (TdxTreeListColumn* c : others)
            if (c != column) c->SetSorted(csNone);
    }
    void ColumnSortedChanged(TdxTreeListColumn* column) override {
        // The base handling runs first, then the rows are sorted again.
        TCustomdxTreeListControl::ColumnSortedChanged(column);
        Resort();
    }
    void SortingChanged() override {
        ++SortingChanges;
        Resort();
    }
    void Resort() {
        // Sorts every level by the first key and its direction; with several sorted columns the
        // arguments are ignored, as a test above shows.
        if (GetSortedColumnCount() > 0) SortNodes(-1, GetSortedColumnIndex(0), IsSortedColumnDescending(0));
    }
};

class HeaderClickFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(40, 40, 420, 260);
        // The grid is created with the form as owner and is not deleted here; TearDown only resets
        // the form.
        Grid = new TSortingGrid(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 400, 240);
        Grid->SetOptions(Grid->GetOptions() | tloAutoSort);
        Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxMultiSort);
        Grid->CreateColumn(Form.get())->SetCaption("Jméno");
        Grid->CreateColumn(Form.get())->SetCaption("Třída");
        // Two classes of two pupils each, with Čeněk and Cyril to check the Czech order on the
        // first column.
        const char* rows[][2] = {{"Eva", "2.B"}, {"Adam", "2.B"}, {"Čeněk", "1.A"}, {"Cyril", "1.A"}};
        for (const auto& r : rows) {
            TdxTreeListNode* n = Grid->Add();
            n->SetStrings(0, r[0]);
            n->SetStrings(1, r[1]);
        }
    }
    void TearDown() override {
        Form.reset();
        // Pending events are processed after the form is destroyed.
        TestKit::ProcessEvents();
    }
    // A click on the header of a column (by index), with Shift and Ctrl held as asked.
    void ClickHeader(int column, bool shift = false, bool ctrl = false) {
        // The form is shown, activated and focused on the first click only.
        if (!Form->GetVisible()) {
            TestKit::ShowAndActivate(Form.get());
            Grid->SetFocus();
            TestKit::ProcessEvents();
        }
        TdxTreeListDrawInfo info;
        Grid->CalcDrawInfo(info);
        TRect r;
        // r stays empty when no laid-out header has that absolute index, which the assertion
        // reports.
        for (const auto& h : info.Headers)
            if (h.AbsoluteIndex == column) r = h.Rect;
        Grid->FreeDrawInfo(info);
        ASSERT_FALSE(IsRectEmpty(r)) << "no header shown for column " << column;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
        if (shift) mods |= Qt::ShiftModifier;
        if (ctrl) mods |= Qt::ControlModifier;
        TestKit::Click(Grid, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, Qt::LeftButton, mods);
        TestKit::ProcessEvents();
    }
    std::string Names() {
        std::string s;
        for (int i = 0; i < Grid->Count(); ++i) s += (s.empty() ? "" : " ") + Grid->Items(i)->Strings(0);
        return s;
    }
    // "0+ 1-": the sorted columns in key order with their direction.
    std::string Keys() {
        std::string s;
        for (int i = 0; i < Grid->GetSortedColumnCount(); ++i)
            s += (s.empty() ? "" : " ") + std::to_string(Grid->GetSortedColumnIndex(i)) +
                (Grid->IsSortedColumnDescending(i) ? "-" : "+");
        return s;
    }
    std::unique_ptr<TForm> Form;
    TSortingGrid* Grid = nullptr;
};

TEST_F(HeaderClickFixture, ClicksCycleTheSortAndShiftAddsAColumn) {
    struct Step {
        int column;
        bool shift, ctrl;
        const char *keys, *names;
    };
    // names "": the rows stay as they were; "classes": class 2.B first, within a class the
    // tie-break of the base decides.
    const Step steps[] = {
        {0, false, true, "", ""},  // Ctrl on an unsorted column: nothing
        {0, false, false, "0+", "Adam Cyril Čeněk Eva"}, {0, false, false, "0-", "Eva Čeněk Cyril Adam"},
        {0, false, false, "0+", "Adam Cyril Čeněk Eva"},
        {1, true, false, "0+ 1+", "Adam Cyril Čeněk Eva"},  // the first key still decides
        {1, false, false, "1-", "classes"},  // alone now, and descending
        {1, false, true, "", ""},  // off
    };
    std::string before = Names();
    for (const Step& s : steps) {
        ClickHeader(s.column, s.shift, s.ctrl);
        EXPECT_EQ(Keys(), s.keys) << s.column << s.shift << s.ctrl;
        const std::string names = Names();
        if (std::string(s.names) == "classes") {
            // Only requires both 2.B pupils before both 1.A pupils, since order within a class
            // comes from the tie-break.
            for (const char* upper : {"Eva", "Adam"})
                for (const char* lower : {"Čeněk", "Cyril"}) EXPECT_LT(names.find(upper), names.find(lower)) << names;
        } else {
            EXPECT_EQ(names, *s.names ? std::string(s.names) : before) << s.column << s.shift << s.ctrl;
        }
        // The adding and removing flags hold only during a click and must be cleared after each.
        EXPECT_FALSE(Grid->IsHeaderClickAddingSort() || Grid->IsHeaderClickRemovingSort());
        // Steps expecting "" compare with the rows left by the step before.
        before = names;
    }
}

TEST_F(HeaderClickFixture, ShiftAddsOnlyWithMultiSortAndTheClickNeedsAutoSort) {
    std::vector<std::string> clicks;
    Grid->OnHeaderClick = [&](TObject*, TdxTreeListColumn* c) { clicks.push_back(c->GetCaption()); };
    // Sorts by column 0 and fires the click handler with "Jméno".
    ClickHeader(0);
    Grid->SetOptionsEx(Grid->GetOptionsEx() & ~uint32_t(tlxMultiSort));
    Grid->GetColumn(0)->SetSorted(csUp);
    // Without multi-sort a Shift click replaces column 0 with column 1 instead of adding it.
    ClickHeader(1, true);
    EXPECT_EQ(Keys(), "1+") << "without multi-column sorting Shift does not add";
    Grid->SetOptions(Grid->GetOptions() & ~uint32_t(tloAutoSort));
    // Without auto sort the click still reaches the handler, which is why "Třída" appears twice,
    // but the sort stays.
    ClickHeader(1);
    EXPECT_EQ(Keys(), "1+");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Jméno", "Třída", "Třída"}));
}

TEST_F(HeaderClickFixture, ARefusedOrFailingClickChangesNothingAndClearsTheFlags) {
    // The handler refuses "Třída", so the Shift click on column 1 sorts nothing.
    Grid->OnCanColumnSort = [](TObject*, TdxTreeListColumn* c, bool& allow) { allow = c->GetCaption() != "Třída"; };
    ClickHeader(1, true);
    EXPECT_EQ(Keys(), "");
    Grid->OnHeaderClick = [](TObject*, TdxTreeListColumn*) { throw EConvertError("refused"); };
    {
        // Thrown while a click is handled, the error reaches the application, which shows it.
        gridinput::TReportedErrors reported;
        reported.Classify = gridinput::TReportedErrors::Of<EConvertError>();
        // The throwing handler's error reaches the application and is recorded once; the flags set
        // for Shift and Ctrl must still be cleared.
        ClickHeader(0, true, true);
        EXPECT_EQ(reported.Check, std::vector<bool>{true});
        EXPECT_EQ(reported.Messages, std::vector<std::string>{"refused"});
    }
    EXPECT_FALSE(Grid->IsHeaderClickAddingSort());
    EXPECT_FALSE(Grid->IsHeaderClickRemovingSort());
    EXPECT_EQ(Keys(), "");
}

TEST_F(HeaderClickFixture, SwitchingASortOffTellsOnceTheLockIsGone) {
    Grid->GetColumn(0)->SetSorted(csUp);
    Grid->LockSorting();
    // Switched off while the lock is held, so no notification yet.
    Grid->GetColumn(0)->SetSorted(csNone);
    EXPECT_EQ(Grid->SortingChanges, 0) << "still locked from outside";
    EXPECT_TRUE(Grid->IsSortingLocked());
    Grid->UnlockSorting();
    // Releasing the lock delivers exactly one notification.
    EXPECT_EQ(Grid->SortingChanges, 1);
    EXPECT_FALSE(Grid->IsSortingLocked());
}

TEST_F(HeaderClickFixture, SortedColumnsAfterLoadingFollowTheStoredOrder) {
    // Columns 2 and 0 were stored as keys 0 and 1; column 1 carries no stored order.
    Grid->CreateColumn(Form.get());
    // Two Shift clicks make column 2 descending, then column 0 is added ascending: "2- 0+".
    Grid->HeaderClickWithShift(2, true, false);
    Grid->HeaderClickWithShift(2, true, false);
    Grid->HeaderClickWithShift(0, true, false);
    ASSERT_EQ(Keys(), "2- 0+");
    TMemoryStream stream;
    {
        // The writer lives in its own block so it is destroyed before the stream is rewound and
        // read.
        TWriter writer(&stream);
        for (int i : {0, 2}) {
            writer.WriteProperties(Grid->GetColumn(i));
            writer.WriteListEnd();
        }
    }
    stream.SetPosition(0);
    TReader reader(&stream);
    // The sorted list is emptied so only the loaded properties can restore the key order.
    Grid->SortedColumns().clear();
    for (int i : {0, 2}) reader.ReadProperties(Grid->GetColumn(i));
    Grid->HeaderClickWithShift(1, true, false);  // sorted too, with no stored order
    Grid->SortedColumns().clear();
    // The rebuilt order puts column 1, with no stored order, first, followed by columns 2 and 0 in
    // their stored order.
    Grid->BuildSortedColumns();
    EXPECT_EQ(Keys(), "1+ 2- 0+");
}

}  // namespace
