// Navigation of the tree list: moving the focus through the tree, the incremental search over
// one column, and rows as tab-separated text.

#include <gtest/gtest.h>

#include "tests/grid/RealInput.h"
#include "tests/grid/treelist/PaintFixture.h"
#include "tests/grid/treelist/TreeListFixture.h"

#include "platform/classes/StringList.h"

using namespace tltest;

// --- focus ------------------------------------------------------------------------------------------

TEST_F(TreeFixture, MoveFocusShallowAndDeep) {
    // Collapsed: A B C. Deep moves walk into collapsed subtrees (focusing expands them).
    struct Case {
        const char* from;
        // In the table, 2 steps forward and 1 back, while 0 led from B to A and 3 from A to C, the
        // last root.
        int direction;
        // A deep move enters collapsed children: A with direction 2 reaches A1 instead of B.
        bool deep;
        const char* to;  // "nil": nothing found, the focus stays
    };
    // C is the last root, so a shallow move forward finds nothing.
    const Case cases[] = {
        {"C", 2, false, "nil"},
        {"A", 2, false, "B"},
        {"A", 2, true, "A1"},
        {"B", 1, false, "A"},
        {"A", 1, false, "nil"},
        {"B", 0, false, "A"},
        {"A", 3, false, "C"},
    };
    for (const Case& c : cases) {
        // SetUp and TearDown are called by hand so that focus and expansion left by a deep move
        // don't carry into the next case; the final SetUp leaves a built fixture for gtest's own
        // TearDown.
        SetUp();
        N(c.from)->SetFocused(true);
        TdxTreeListNode* found = Tree->MoveFocus(c.direction, c.deep);
        EXPECT_EQ(TLogTreeList::Name(found), c.to) << c.from << " " << c.direction << " deep " << c.deep;
        // When nothing is found, the focus stays on the starting node.
        EXPECT_EQ(TLogTreeList::Name(Tree->GetFocusedNode()), std::string(c.to) == "nil" ? c.from : c.to);
        TearDown();
    }
    SetUp();
}

TEST_F(TreeFixture, LastNodeDeepGoesDownToALeaf) {
    // C has no children yet, so even a deep move to the last node stops at C.
    N("B")->Expand(false);
    EXPECT_EQ(TLogTreeList::Name(Tree->GetNavigationNode(N("A"), 3, true)), "C");
    TdxTreeListNode* d = Named(N("C")->AddChild(), "C1");
    Named(d->AddChild(), "C1a");
    EXPECT_EQ(TLogTreeList::Name(Tree->GetNavigationNode(N("A"), 3, false)), "C");
    // With C1 and C1a added under the collapsed C, the shallow move still stops at C, while the
    // deep one descends to the grandchild C1a.
    EXPECT_EQ(TLogTreeList::Name(Tree->GetNavigationNode(N("A"), 3, true)), "C1a");
    EXPECT_EQ(Tree->GetNavigationNode(nullptr, 0, false), nullptr);
}

TEST_F(TreeFixture, FocusChangeUnderTheUpdateLockStillReports) {
    Tree->BeginUpdate();
    N("B")->SetFocused(true);
    // The change is logged at once despite BeginUpdate, naming the old and the new node.
    EXPECT_EQ(Log(), "ChangeNode A>B");
    EXPECT_EQ(TLogTreeList::Name(Tree->GetFocusedNode()), "B");
    Tree->EndUpdate();
}

// --- incremental search -------------------------------------------------------------------------

namespace {

// A, its children Čermák and čáp (collapsed), then Bouška, Dvořák, Bílek.
class SearchFixture : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        // The base fixture's nodes are cleared before the search names are added, so only these
        // six nodes exist.
        Tree->ClearNodes();
        Tree->BeginUpdate();
        TdxTreeListNode* a = Named(Tree->Add(), "Adam");
        Named(a->AddChild(), "Čermák");
        Named(a->AddChild(), "čáp");
        Named(Tree->Add(), "Bouška");
        Named(Tree->Add(), "Dvořák");
        Named(Tree->Add(), "Bílek");
        Tree->EndUpdate();
        N("Adam")->SetFocused(true);
        // Focus is set first and the log cleared afterwards, so each test sees only its own
        // events.
        Tree->Log.clear();
    }
};

}  // namespace

// The same rows in a shown tree list with one column, searched by typing into it.
class TypedSearchFixture : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        Column("Jméno", 160);
        // tlxAutoSearch sends typed characters to the incremental search.
        Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxAutoSearch);
        TdxTreeListNode* a = Row({"Adam"});
        Row({"Čermák"}, a);
        Row({"čáp"}, a);
        for (const char* name : {"Bouška", "Dvořák", "Bílek"}) Row({name});
        Show(false);
    }
    // Walks with GetNext from the first node and matches the first cell; a missing name records a
    // failure and returns nullptr.
    TdxTreeListNode* N(const std::string& name) {
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            if (n->Strings(0) == name) return n;
        ADD_FAILURE() << name;
        return nullptr;
    }
    // "nil" when nothing is focused, matching the spelling in the case table.
    std::string Focused() { return Grid->GetFocusedNode() ? Grid->GetFocusedNode()->Strings(0) : "nil"; }
};

TEST_F(TypedSearchFixture, TypedTextFindsACaseFoldedPrefix) {
    struct Case {
        const char* focus;
        const char* typed;
        bool autoExpand;
        bool found;  // search text kept
        const char* focused;
    };
    // "DVO" finds Dvořák, so case is folded; "ČÁ" finds čáp, not Čermák, because the second letter
    // decides; with autoExpand false the children of the collapsed Adam are not searched.
    const Case cases[] = {
        {"Adam", "b", true, true, "Bouška"},
        {"Adam", "DVO", true, true, "Dvořák"},
        {"Adam", "bí", true, true, "Bílek"},
        {"Adam", "č", true, true, "Čermák"},  // a Czech first letter, inside a collapsed node
        {"Adam", "ČÁ", true, true, "čáp"},
        {"Adam", "č", false, false, "Adam"},  // only visible rows are searched
        {"Dvořák", "b", true, true, "Bílek"},  // typing compares the focused row first, then down
        {"Bílek", "bo", true, true, "Bouška"},  // past the end it wraps to the first root
        {"Adam", "x", true, false, "Adam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        // AutoExpandOnSearch decides whether a match inside a collapsed node can be reached.
        Grid->AutoExpandOnSearch = c.autoExpand;
        N(c.focus)->SetFocused(true);
        gridinput::FocusOn(Grid);
        gridinput::Type(c.typed);
        EXPECT_EQ(Focused(), c.focused);
        // A search that finds nothing leaves the search text empty, not the typed characters.
        EXPECT_EQ(Grid->GetSearchText(), c.found ? c.typed : "") << "a character that finds nothing is dropped";
        TearDown();
    }
    SetUp();
}

TEST_F(SearchFixture, ARefusedCharacterKeepsThePrefix) {
    EXPECT_TRUE(Tree->StartSearch(0, "B"));
    std::string text = "Bx";
    // "Bx" matches nothing, so the text is cut back in place to "B" and the focus stays on Bouška;
    // "Bí" then matches Bílek and is kept whole.
    Tree->DoIncrementalSearch(text, 0, false);
    EXPECT_EQ(text, "B");
    EXPECT_EQ(TLogTreeList::Name(Tree->GetFocusedNode()), "Bouška");
    text = "Bí";
    Tree->DoIncrementalSearch(text, 0, false);
    EXPECT_EQ(text, "Bí");
    EXPECT_EQ(TLogTreeList::Name(Tree->GetFocusedNode()), "Bílek");
}

TEST_F(SearchFixture, NextAndPreviousMatchWrapAndStop) {
    ASSERT_TRUE(Tree->StartSearch(0, "b"));
    std::string text = "b";
    struct Step {
        int direction;
        const char* focused;
    };
    // Bouška, then down to Bílek, wrapping to Bouška; up wraps from Bouška to Bílek.
    const Step steps[] = {{2, "Bílek"}, {2, "Bouška"}, {1, "Bílek"}, {1, "Bouška"}};
    for (const Step& s : steps) {
        // The same text is searched again: 2 looks for the next match, 1 for the previous, each
        // wrapping at the ends.
        Tree->DoIncrementalSearch(text, s.direction, false);
        EXPECT_EQ(TLogTreeList::Name(Tree->GetFocusedNode()), s.focused) << s.direction;
    }
    // A single match: the search stops at the start and finds nothing else.
    text = "dv";
    Tree->DoIncrementalSearch(text, 0, false);
    ASSERT_EQ(TLogTreeList::Name(Tree->GetFocusedNode()), "Dvořák");
    TdxTreeListNode* found = nullptr;
    // From Dvořák the only match for "dv" is the start, so a search forward reports nothing; empty
    // text finds nothing either.
    EXPECT_FALSE(Tree->FindNodeByText(0, "dv", found, 2));
    EXPECT_FALSE(Tree->FindNodeByText(0, "", found, 0));
}

TEST_F(SearchFixture, FocusMovedElsewhereEndsTheSearch) {
    ASSERT_TRUE(Tree->StartSearch(0, "b"));
    EXPECT_TRUE(Tree->IsSearching());
    // Focusing a node by code, outside the search, ends the search.
    N("Dvořák")->SetFocused(true);
    EXPECT_FALSE(Tree->IsSearching());
}

// --- rows as text -------------------------------------------------------------------------------

TEST_F(PaintFixture, SelectedRowsAsText) {
    Column("Příjmení");
    Column("Jméno");
    TdxTreeListNode* a = Row({"Novák", "Jan"});
    TdxTreeListNode* b = Row({"Svoboda", "Petr"});
    Row({"Dvořák", "Karel"});
    Grid->SetOptions(Grid->GetOptions() | tloMultiSelect);
    // Selected out of tree order: the text follows the tree.
    Grid->Selection = {b, a};
    TStringList list;
    Grid->SaveSelectedRowsToStrings(&list);
    // The captions come first, then the rows in tree order, cells split by tabs and lines ended by
    // CRLF; the unselected Dvořák is absent.
    EXPECT_EQ(list.Text(), "Příjmení\tJméno\r\nNovák\tJan\r\nSvoboda\tPetr\r\n");
}

TEST_F(PaintFixture, FieldsWithSeparatorsAreQuoted) {
    struct Case {
        const char* cell;
        const char* field;
    };
    // A field holding a tab or CRLF is put in quotes, and quotes inside it are doubled: řekl "ano"
    // becomes "řekl ""ano""".
    const Case cases[] = {
        {"prostý", "prostý"},
        {"a\tb", "\"a\tb\""},
        {"řádek 1\r\nřádek 2", "\"řádek 1\r\nřádek 2\""},
        {"řekl \"ano\"", "\"řekl \"\"ano\"\"\""},
    };
    Column("A");
    Column("B");
    for (const Case& c : cases) {
        Grid->ClearNodes();
        // With nothing selected, the focused row is what gets saved.
        Row({c.cell, "x"})->SetFocused(true);
        TStringList list;
        Grid->SaveSelectedRowsToStrings(&list);
        // Two lines: the captions and the one row.
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.Strings(1), std::string(c.field) + "\tx") << c.cell;
    }
}

TEST_F(PaintFixture, AllRowsFollowTheDisplayOrder) {
    Column("A");
    TdxTreeListNode* p = Row({"rodič"});
    Row({"dítě"}, p);
    Row({"další"});
    TStringList list;
    Grid->SaveAllRowsToStrings(&list);
    // The child of the collapsed parent is left out; after Expand it comes right after its parent,
    // before the next root.
    EXPECT_EQ(list.Text(), "A\r\nrodič\r\ndalší\r\n");
    p->Expand(false);
    list.Clear();
    Grid->SaveAllRowsToStrings(&list);
    EXPECT_EQ(list.Text(), "A\r\nrodič\r\ndítě\r\ndalší\r\n");
}
