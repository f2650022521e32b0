// The tree-list core: root nodes, focus and top-row repair, the update bracket, clearing, the
// editor cell across tree changes and the neutral answers of the base.

#include "tests/grid/RealInput.h"
#include "tests/grid/treelist/PaintFixture.h"
#include "tests/grid/treelist/TreeListFixture.h"

#include "grid/editors/dxInplaceEdit.h"

using namespace tltest;

// The first root added to an empty tree becomes both the top row and the focused node. The log
// holds only "Top " with an empty name, because the event fires inside Add before Named sets the
// name. A second root changes neither the top row nor the log, and focusing the first root logs no
// ChangeNode.
TEST(TreeListCore, FirstRootBecomesTopAndFocusedWithoutChangeNode) {
    TLogTreeList tree;
    TdxTreeListNode* first = Named(tree.Add(), "X");
    EXPECT_EQ(tree.GetTopVisibleNode(), first);
    EXPECT_EQ(tree.GetFocusedNode(), first);
    ASSERT_EQ(tree.Log.size(), 1u);
    EXPECT_EQ(tree.Log[0], "Top ");  // fired before the name was set
    Named(tree.Add(), "Y");
    EXPECT_EQ(tree.GetTopVisibleNode(), first);
    EXPECT_EQ(tree.Log.size(), 1u);
    // The deletion and top-row handlers are detached before the local tree goes out of scope, so
    // its destruction runs without them.
    tree.OnDeletion = nullptr;
    tree.OnChangeTopVisibleNode = nullptr;
}

// Each field holds node names from the fixture's tree. Expected is the name that must be focused
// after Deleted is removed.
struct TFocusCase {
    const char* Expanded;  // nodes expanded first, space separated
    const char* Focused;
    const char* Deleted;
    const char* Expected;
};

class DeletingFocused : public TreeFixture, public ::testing::WithParamInterface<TFocusCase> {};

// Each of A, A1 and B is expanded only if its name followed by a space occurs in Expanded. So "A
// A1 " expands A and A1 but not B, and the trailing space lets the last name match.
TEST_P(DeletingFocused, FocusMovesWithoutChangeNode) {
    const TFocusCase& c = GetParam();
    for (std::string e : {std::string("A"), std::string("A1"), std::string("B")})
        if (std::string(c.Expanded).find(e + " ") != std::string::npos) N(e)->SetExpanded(true);
    Tree->SetFocusedNode(N(c.Focused));
    // The log is emptied so that only the deletion's events are checked below.
    Tree->Log.clear();
    N(c.Deleted)->Delete();
    EXPECT_EQ(TLogTreeList::Name(Tree->GetFocusedNode()), c.Expected);
    // rfind with position 0 is a prefix test, so any entry starting with ChangeNode fails and is
    // printed.
    for (const std::string& e : Tree->Log) EXPECT_EQ(e.rfind("ChangeNode", 0), std::string::npos) << e;
}

// Traced cases: deleting focused B moves focus to A. Deleting A1b moves it to sibling A1a, while
// deleting A1a, which has no previous sibling, moves it to parent A1. Deleting A moves it to the
// next row, B. Deleting A1 while its child A1a is focused moves focus to A.
INSTANTIATE_TEST_SUITE_P(TreeListCore, DeletingFocused,
    ::testing::Values(TFocusCase{"", "B", "B", "A"},  // previous sibling
        TFocusCase{"A A1 ", "A1b", "A1b", "A1a"}, TFocusCase{"A A1 ", "A1a", "A1a", "A1"},  // parent
        TFocusCase{"", "A", "A", "B"},  // next in display order
        TFocusCase{"A A1 ", "A1a", "A1", "A"}));  // focused child of a deleted node

// Here the deletion is logged before the top row is reset, the reverse of ClearNodes below, and no
// focus event appears.
TEST_F(TreeFixture, DeletingEverythingLeavesNoFocusNoTop) {
    N("A")->Delete();
    N("B")->Delete();
    Tree->Log.clear();
    N("C")->Delete();
    EXPECT_EQ(Tree->GetFocusedNode(), nullptr);
    EXPECT_EQ(Tree->GetTopVisibleNode(), nullptr);
    EXPECT_EQ(Log(), "Deletion C, Top nil");
    EXPECT_EQ(Tree->GetAbsoluteCount(), 0);
}

// Deleting top row B moves the top up to A. Deleting A, which has no row above, moves it down to
// C, because B is already gone.
TEST_F(TreeFixture, DeletingTheTopRowMovesItUp) {
    Tree->SetTopVisibleNode(N("B"));
    N("B")->Delete();
    EXPECT_EQ(Tree->GetTopVisibleNode(), N("A"));
    Tree->SetTopVisibleNode(N("A"));
    N("A")->Delete();
    EXPECT_EQ(Tree->GetTopVisibleNode(), N("C"));
}

// Only the outermost EndUpdate lays out, once. UnlockUpdate closes a bracket without a layout
// pass, so the count stays 1.
TEST_F(TreeFixture, NestedBracketsLayOutOnce) {
    Tree->BeginUpdate();
    Tree->BeginUpdate();
    Named(Tree->Add(), "D");
    Tree->EndUpdate();
    EXPECT_EQ(Tree->LayoutPasses, 0);
    Tree->EndUpdate();
    EXPECT_EQ(Tree->LayoutPasses, 1);
    Tree->BeginUpdate();
    Tree->UnlockUpdate();
    EXPECT_EQ(Tree->LayoutPasses, 1);
    EXPECT_EQ(Tree->Display(), "A B C D");
}

TEST_F(TreeFixture, ClearNodesTellsChildrenFirstOverAnEmptyTree) {
    std::vector<int> countsSeen;
    // This handler replaces the fixture's logging handler, and it still logs each deletion so that
    // the order can be checked.
    Tree->OnDeletion = [&](TObject*, TdxTreeListNode* n) {
        Tree->Log.push_back("Deletion " + TLogTreeList::Name(n));
        // A handler may look at the tree: it is already empty, never half freed.
        countsSeen.push_back(Tree->Count());
        EXPECT_EQ(Tree->GetFirstNode(), nullptr);
    };
    Tree->ClearNodes();
    // References are dropped first, then the nodes go.
    EXPECT_EQ(Log(),
        "Top nil, Deletion A1a, Deletion A1b, Deletion A1, Deletion A2, Deletion A, Deletion B1, "
        "Deletion B, Deletion C");
    // Eight nodes are deleted, and every handler call saw a count of 0.
    EXPECT_EQ(countsSeen, std::vector<int>(8, 0));
    EXPECT_EQ(Tree->GetFocusedNode(), nullptr);
    EXPECT_EQ(Tree->GetAbsoluteCount(), 0);
    EXPECT_EQ(Tree->LayoutPasses, 1);
    // The tree is usable afterwards.
    Named(Tree->Add(), "Z");
    EXPECT_EQ(Tree->Display(), "Z");
    EXPECT_EQ(Tree->GetFocusedNode(), N("Z"));
}

// A1a sits under collapsed A, so it has no visible index, with or without the cache.
TEST_F(TreeFixture, AbsoluteIndexOfHiddenNodesWithAndWithoutCache) {
    EXPECT_TRUE(Tree->IsVisibleCacheValid());
    EXPECT_EQ(N("A1a")->AbsoluteIndex(), -1);
    Tree->BeginUpdate();  // empties the cache: the walk answers
    EXPECT_FALSE(Tree->IsVisibleCacheValid());
    EXPECT_EQ(N("A1a")->AbsoluteIndex(), -1);
    // With the cache empty, the walk still counts only visible rows: A 0, B 1, C 2.
    EXPECT_EQ(N("C")->AbsoluteIndex(), 2);
    Tree->EndUpdate();
    // After the recursive expand, the visible rows are A, A1, A1a, A1b, A2, B, C. So A1a is 2, C
    // is 6, and index 7 is past the end.
    N("A")->Expand(true);
    EXPECT_EQ(N("A1a")->AbsoluteIndex(), 2);
    EXPECT_EQ(Tree->GetAbsoluteNode(6), N("C"));
    EXPECT_EQ(Tree->GetAbsoluteNode(7), nullptr);
    EXPECT_EQ(Tree->GetAbsoluteNode(-1), nullptr);
    EXPECT_EQ(Tree->GetLastNode(), N("C"));
    N("B")->SetExpanded(true);
    N("C")->Delete();
    // With B expanded and C gone, the last visible row is B's child B1.
    EXPECT_EQ(Tree->GetLastNode(), N("B1"));
    EXPECT_EQ(Tree->GetNodeAbsoluteIndex(nullptr), -1);
}

// --- the editor cell across tree changes ---------------------------------------------------------

// A shown tree list with roots A, B, C and an empty second column, whose editor was opened on
// B's second cell with F2 and had "typed" typed into it; posted values are logged.
class TEditLogTreeList : public TPaintTreeList {
public:
    using TPaintTreeList::TPaintTreeList;
    std::vector<std::string> Assigned;  // "node:column=value"
    // Logs the post, then forwards it, so the value still reaches the node, as checked for B's
    // second cell.
    void AssignEditValue(TdxTreeListNode* n, int column, const Variant& value, TdxInplaceEdit* editor) override {
        Assigned.push_back(n->Strings(0) + ":" + std::to_string(column) + "=" + value.AsString());
        TPaintTreeList::AssignEditValue(n, column, value, editor);
    }
};

class EditorCell : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        // The fixture's grid is replaced by the logging subclass. Log and Grid then point to the
        // same object.
        delete Grid;
        Log = new TEditLogTreeList(Form.get());
        Grid = Log;
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 520, 300);
        Column("Jméno", 120);
        Column("Poznámka", 160);
        for (const char* name : {"A", "B", "C"}) Row({name, ""});
        Grid->SetOptions(Grid->GetOptions() & ~tloRowSelect);
        Show();
        Grid->SetFocusedNode(N("B"));
        Grid->SetFocusedColumn(1);
        // The key press is real input, so the grid must hold keyboard focus for F2 to open the
        // editor.
        gridinput::FocusOn(Grid);
        gridinput::Press(VK_F2);
        Editor = Grid->GetInplaceEdit();
        // ASSERT in SetUp stops the test when the editor did not open on B.
        ASSERT_NE(Editor, nullptr);
        ASSERT_EQ(Grid->GetState(), tsEditing);
        ASSERT_EQ(Grid->GetEditingNode(), N("B"));
    }
    // Asserts that typing marks the editor modified, because an unmodified editor posts nothing.
    void Type(const std::string& text) {
        gridinput::Type(text);
        ASSERT_TRUE(Editor->GetModified());
    }
    // Walks every node with GetNext, not only visible rows, and matches the first column's text.
    // Returns nullptr when no node matches.
    TdxTreeListNode* N(const std::string& name) {
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            if (n->Strings(0) == name) return n;
        return nullptr;
    }
    std::string Display() {
        std::string s;
        for (int i = 0; i < Grid->GetAbsoluteCount(); ++i)
            s += (s.empty() ? "" : " ") + Grid->GetAbsoluteNode(i)->Strings(0);
        return s;
    }
    TEditLogTreeList* Log = nullptr;
    TdxInplaceEdit* Editor = nullptr;
};

// Adding a node posts the typed value exactly once into B's column 1, then closes the editor: no
// editing node, column -1.
TEST_F(EditorCell, AddingANodePostsTheTypedValue) {
    Type("typed");
    Row({"D"});
    ASSERT_EQ(Log->Assigned.size(), 1u);
    EXPECT_EQ(Log->Assigned[0], "B:1=typed");
    EXPECT_EQ(N("B")->Strings(1), "typed");
    EXPECT_EQ(Grid->GetEditingNode(), nullptr);
    EXPECT_EQ(Grid->GetEditingColumn(), -1);
}

TEST_F(EditorCell, OpeningABracketPostsTheTypedValue) {
    Type("typed");
    Grid->BeginUpdate();
    Grid->EndUpdate();
    EXPECT_EQ(Log->Assigned, std::vector<std::string>{"B:1=typed"});
}

TEST_F(EditorCell, DeletingAnotherNodePostsTheTypedValue) {
    Type("typed");
    N("C")->Delete();
    EXPECT_EQ(Log->Assigned, std::vector<std::string>{"B:1=typed"});
}

// The edited row is gone, so its value is dropped and nothing is posted.
TEST_F(EditorCell, DeletingTheEditedRowDropsItsValue) {
    Type("typed");
    N("B")->Delete();
    EXPECT_TRUE(Log->Assigned.empty());
    EXPECT_EQ(Grid->GetEditingNode(), nullptr);
}

TEST_F(EditorCell, AnUnmodifiedEditorPostsNothing) {
    ASSERT_FALSE(Editor->GetModified());
    Row({"D"});
    EXPECT_TRUE(Log->Assigned.empty());
}

// The validator refuses the text, so nothing is posted, yet the new row D is still added.
TEST_F(EditorCell, ARefusedValueIsDroppedAndTheTreeStillChanges) {
    Type("typed");
    Editor->OnValidate = [](TObject*, std::string&, bool& accept) { accept = false; };
    Row({"D"});
    EXPECT_TRUE(Log->Assigned.empty());
    EXPECT_EQ(Display(), "A B C D");
}

// --- the neutral base -----------------------------------------------------------------------------

TEST(TreeListCore, TheBaseHasNoNodeDataAndNoColumns) {
    // Add throws EAbstractError in the base, and every band and header query gives a neutral
    // answer. GetBandCaption overwrites the caller's text with an empty string.
    TCustomdxTreeList tree(nullptr);
    EXPECT_THROW(tree.Add(), EAbstractError);
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.GetBandCount(), 0);
    EXPECT_EQ(tree.GetHeaderCount(), 0);
    EXPECT_EQ(tree.GetHeaderAbsoluteIndex(0, 0, 0), -1);
    EXPECT_EQ(tree.GetLeftFixedBand(), -1);
    EXPECT_EQ(tree.GetRightFixedBand(), -1);
    std::string text = "x";
    tree.GetBandCaption(0, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(tree.GetHeaderSorted(0), csNone);
    EXPECT_EQ(tree.GetGrIndicatorWidth(), 12);
    EXPECT_EQ(tree.GetBandMaxRowCount(), 5);
    EXPECT_EQ(tree.GetHeaderPanelMaxRowCount(), 4);
    EXPECT_EQ(tree.GetDragScrollInterval(), 100);
    EXPECT_FALSE(tree.CanCustomizeHeaders());
    // A single-border editor popup gets a 3D frame by default and a single border under the flat
    // look and feel.
    EXPECT_EQ(tree.GetEditorPopupBorder(xbsSingle), pbFrame3D);
    tree.SetLookAndFeel(lfFlat);
    EXPECT_EQ(tree.GetEditorPopupBorder(xbsSingle), pbSingle);
}

TEST(TreeListCore, ConstructorDefaults) {
    TLogTreeList tree;
    EXPECT_EQ(tree.GetOptions(), 0x37u);
    EXPECT_EQ(tree.GetOptionsEx(), 0x303Eu);
    EXPECT_EQ(tree.GetWidth(), 250);
    EXPECT_EQ(tree.GetHeight(), 150);
    EXPECT_EQ(tree.GetColor(), clWindow);
    EXPECT_TRUE(tree.GetTabStop());
    EXPECT_EQ(tree.GetPreviewFont()->GetColor(), clBlue);
    EXPECT_EQ(tree.GetFocusedColumn(), -1);
    EXPECT_EQ(tree.GetState(), tsNormal);
    EXPECT_TRUE(tree.IsShowButtonAlways() == false);
    // A separator width of 0 is raised to 1.
    tree.SetRowSeparatorLineWidth(0);
    EXPECT_EQ(tree.GetRowSeparatorLineWidth(), 1);
    tree.OnChangeTopVisibleNode = nullptr;
}

// Swapping the arguments negates the result. Distinct nodes never compare equal, and a node equals
// itself, so nodes with equal keys still get a fixed order.
TEST_F(TreeFixture, IdentityTieBreakIsAntisymmetric) {
    TdxTreeListNode* a = N("A");
    TdxTreeListNode* b = N("B");
    EXPECT_EQ(Tree->CompareEqualNodes(a, b), -Tree->CompareEqualNodes(b, a));
    EXPECT_NE(Tree->CompareEqualNodes(a, b), 0);
    EXPECT_EQ(Tree->CompareEqualNodes(a, a), 0);
}

// With A1 as anchor, its sibling A2 may be selected. B1, under another parent, is refused even
// though the handler leaves allow untouched, and the handler is still asked.
TEST_F(TreeFixture, SelectionStaysAmongSiblingsWithoutExtendedSelection) {
    Tree->SetSelectionAnchor(N("A1"));
    bool asked = false;
    Tree->OnCanNodeSelected = [&](TObject*, TdxTreeListNode*, bool&) { asked = true; };
    EXPECT_TRUE(Tree->CanNodeSelected(N("A2")));
    EXPECT_FALSE(Tree->CanNodeSelected(N("B1")));
    EXPECT_TRUE(asked);
    Tree->OnCanNodeSelected = [](TObject*, TdxTreeListNode*, bool& allow) { allow = false; };
    EXPECT_FALSE(Tree->CanNodeSelected(N("A2")));
}

// Opening a bracket drops the state from tsEditing back to tsNormal.
TEST_F(TreeFixture, OpeningABracketEndsEditing) {
    Tree->SetState(tsEditing);
    Tree->BeginUpdate();
    EXPECT_EQ(Tree->GetState(), tsNormal);
    Tree->EndUpdate();
}

// The throwing OnExpanding handler is assumed to fire during the move, but the move itself is
// kept: C ends up under B. Both brackets are closed, with the lock back at 0. A stays collapsed,
// so only A and B are shown.
TEST_F(TreeFixture, AHandlerThatThrowsStillClosesTheBrackets) {
    Tree->OnExpanding = [](TObject*, TdxTreeListNode*, bool&) { throw EAbort("stop"); };
    EXPECT_THROW(N("C")->MoveTo(N("B"), natAddChild), EAbort);
    EXPECT_EQ(Tree->GetUpdateLock(), 0);
    EXPECT_THROW(N("A")->Expand(true), EAbort);
    EXPECT_EQ(Tree->GetUpdateLock(), 0);
    EXPECT_EQ(Shape(), "A(A1(A1a A1b) A2) B(B1 C)");
    EXPECT_EQ(Tree->Display(), "A B");
}
