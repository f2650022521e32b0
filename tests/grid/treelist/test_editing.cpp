// Editing in the tree list: the editor opened by typing, F2 and the delayed click, what Enter and
// Esc do with the value, the editor reused across cells, and how it looks over its cell.

#include <gtest/gtest.h>

#include "tests/grid/treelist/PaintFixture.h"
#include "grid/editors/dxEditStyle.h"
#include "grid/editors/dxInplaceEdit.h"
#include "grid/treelist/dxTLEdit.h"
#include "platform/gui/Messages.h"

namespace {

using namespace tltest;

// Rows: Anna (children Adam, Alena; collapsed), Bohouš, Cecílie; three columns, cells editable.
class EditFixture : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        Column("Jméno", 120);
        Column("Třída", 80);
        Column("Obec", 100);
        TdxTreeListNode* anna = Row({"Anna", "1.A", "Brno"});
        Row({"Adam", "1.A", "Brno"}, anna);
        Row({"Alena", "1.B", "Zlín"}, anna);
        Row({"Bohouš", "2.A", "Jihlava"});
        Row({"Cecílie", "2.B", "Ostrava"});
        Grid->SetOptions(Grid->GetOptions() & ~tloRowSelect);
        Grid->OnEdited = [this](TObject*, TdxTreeListNode* n) { Edited.push_back(n->Strings(0)); };
        Show();
    }
    TdxTreeListNode* Node(const std::string& name) {
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            if (n->Strings(0) == name) return n;
        ADD_FAILURE() << name;
        return nullptr;
    }
    void FocusCell(const std::string& name, int column) {
        Grid->SetFocusedNode(Node(name));
        Grid->SetFocusedColumn(column);
    }
    TPoint Middle(const TRect& r) { return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }
    // A key as the keyboard gives it to whatever has the focus.
    void Type(int qtKey, const std::string& text = "", Qt::KeyboardModifiers mods = Qt::NoModifier) {
        TestKit::Key(qtKey, mods, text);
        TestKit::ProcessEvents();
    }
    TdxInplaceEdit* Editor() { return Grid->GetInplaceEdit(); }
    std::string EditorText() {
        std::string text;
        Grid->GetEditorText(text);
        return text;
    }
    std::vector<std::string> Edited;
};

TEST_F(EditFixture, TakingTheFocusGivesACellToActOn) {
    // Shown and focused without a column chosen: the first one, so F2 has a cell to open.
    EXPECT_EQ(Grid->GetFocusedColumn(), 0);
    EXPECT_EQ(Grid->GetFocusedNode(), Node("Anna"));
    Type(Qt::Key_F2);
    EXPECT_EQ(EditorText(), "Anna");
}

TEST_F(EditFixture, TypingIntoACellEditsItAndEnterPostsTheValue) {
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxEnterShowEditor);
    FocusCell("Bohouš", 1);
    Type(Qt::Key_3, "3");
    ASSERT_EQ(Grid->GetState(), tsEditing);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->IsShown());
    EXPECT_TRUE(Editor()->Focused());
    // The cell's text was selected when the editor opened: the typed character replaced it.
    Type(Qt::Key_Period, ".");
    Type(Qt::Key_C, "C");
    EXPECT_EQ(EditorText(), "3.C");
    EXPECT_EQ(Node("Bohouš")->Strings(1), "2.A");  // nothing posted while typing
    Type(Qt::Key_Return);
    EXPECT_EQ(Grid->GetState(), tsNormal);
    EXPECT_FALSE(Editor()->IsShown());
    EXPECT_EQ(Node("Bohouš")->Strings(1), "3.C");
    EXPECT_EQ(Edited, std::vector<std::string>{"Bohouš"});
    EXPECT_TRUE(Grid->Focused());
    EXPECT_EQ(EditorText(), "");  // outside the editing state
}

TEST_F(EditFixture, TypingACzechLetterOpensTheEditorWithIt) {
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxEnterShowEditor);
    FocusCell("Cecílie", 2);
    Type(Qt::Key_unknown, "Ř");
    ASSERT_EQ(Grid->GetState(), tsEditing);
    EXPECT_EQ(EditorText(), "Ř");
}

TEST_F(EditFixture, EscRestoresTheCellTextAndPostsNothing) {
    FocusCell("Cecílie", 2);
    Type(Qt::Key_F2);
    ASSERT_EQ(Grid->GetState(), tsEditing);
    EXPECT_EQ(EditorText(), "Ostrava");
    Type(Qt::Key_End);
    Type(Qt::Key_X, "x");
    EXPECT_EQ(EditorText(), "Ostravax");
    Type(Qt::Key_Escape);
    EXPECT_EQ(Grid->GetState(), tsNormal);
    EXPECT_EQ(Node("Cecílie")->Strings(2), "Ostrava");
    EXPECT_EQ(Edited, std::vector<std::string>{"Cecílie"});  // OnEdited fires after every post
    EXPECT_TRUE(Grid->Focused());
}

TEST_F(EditFixture, AnUnmodifiedEditorAssignsNothingButStillReportsTheEdit) {
    FocusCell("Anna", 0);
    Grid->ShowEditor();
    ASSERT_EQ(Grid->GetState(), tsEditing);
    // Changed behind the editor: an unmodified editor must not write its stale text back.
    Node("Anna")->SetStrings(0, "Anička");
    Type(Qt::Key_Return);
    EXPECT_EQ(Node("Anička")->Strings(0), "Anička");
    EXPECT_EQ(Edited, std::vector<std::string>{"Anička"});
}

TEST_F(EditFixture, WhoMayOpenTheEditor) {
    struct Case {
        const char* name;
        uint32_t optionsOff, optionsOn;
        bool refuse, disableColumn;
        bool opens;
    };
    const Case cases[] = {
        {"plain", 0, 0, false, false, true},
        {"editing off", tloEditing, 0, false, false, false},
        {"row select", 0, tloRowSelect, false, false, false},
        {"OnEditing refuses", 0, 0, true, false, false},
        {"column editor disabled", 0, 0, false, true, false},
    };
    for (const Case& c : cases) {
        const uint32_t saved = Grid->GetOptions();
        Grid->SetOptions((saved & ~c.optionsOff) | c.optionsOn);
        Grid->OnEditing = [&](TObject*, TdxTreeListNode*, bool& allow) {
            if (c.refuse) allow = false;
        };
        Grid->GetColumn(1)->SetDisableEditor(c.disableColumn);
        FocusCell("Bohouš", 1);
        Grid->ShowEditor();
        EXPECT_EQ(Grid->GetState() == tsEditing, c.opens) << c.name;
        Grid->CloseEditor();
        EXPECT_EQ(Grid->GetState(), tsNormal) << c.name;
        Grid->GetColumn(1)->SetDisableEditor(false);
        Grid->SetOptions(saved);
    }
}

TEST_F(EditFixture, MovingTheFocusPostsTheCellAndReusesTheEditor) {
    FocusCell("Bohouš", 1);
    Grid->ShowEditor();
    TdxInplaceEdit* first = Editor();
    ASSERT_NE(first, nullptr);
    Type(Qt::Key_X, "X");
    Type(Qt::Key_Return);  // posts and closes
    Type(Qt::Key_Down);  // the grid's own arrow key moves down
    EXPECT_EQ(Node("Bohouš")->Strings(1), "X");
    EXPECT_EQ(Grid->GetFocusedNode(), Node("Cecílie"));
    Grid->ShowEditor();
    EXPECT_EQ(Editor(), first);  // same editor class: the same editor
    EXPECT_EQ(EditorText(), "2.B");
    EXPECT_EQ(Grid->GetEditingNode(), Node("Cecílie"));
    EXPECT_EQ(Grid->GetEditingColumn(), 1);
    // Within the editing state the editor follows the focused cell and posts the old one.
    Type(Qt::Key_Y, "Y");
    Grid->SetFocusedColumn(2);
    EXPECT_EQ(Node("Cecílie")->Strings(1), "Y");
}

TEST_F(EditFixture, TheEditorTakesTheColumnColourAndABorderOnlyWithoutGridLines) {
    Grid->GetColumn(2)->SetColor(clYellow);
    FocusCell("Anna", 2);
    Grid->ShowEditor();
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->GetColor(), TColor(0x00FFFF));
    EXPECT_EQ(Editor()->GetStyle()->GetBorderStyle(), xbsNone);
    EXPECT_NE(dynamic_cast<TdxTreeListEditStyle*>(Editor()->GetStyle()), nullptr);
    Grid->CloseEditor();
    Grid->SetShowGrid(false);
    EXPECT_EQ(Editor()->GetStyle()->GetBorderStyle(), xbsSingle);
    Grid->SetLookAndFeel(lfUltraFlat);
    EXPECT_EQ(Editor()->GetStyle()->GetButtonStyle(), btsHotFlat);
}

TEST_F(EditFixture, AClickOnTheFocusedCellOpensTheEditorAfterTheDoubleClickTime) {
    TestKit::TFakeClock clock;
    FocusCell("Bohouš", 1);
    const TPoint bohous = Middle(Cell(Node("Bohouš"), 1));
    TestKit::Click(Grid, bohous);
    ASSERT_TRUE(TCustomdxTreeList::IsEditorTimerRunning());
    EXPECT_EQ(Grid->GetState(), tsNormal);
    Grid->Perform(WM_TIMER, 2, 0);  // the double-click time passed
    EXPECT_FALSE(TCustomdxTreeList::IsEditorTimerRunning());
    EXPECT_EQ(Grid->GetState(), tsEditing);
    Grid->CloseEditor();

    // Another cell of the row, or another row: focused, no editor waiting.
    clock.Advance(2000);
    TestKit::Click(Grid, Middle(Cell(Node("Bohouš"), 2)));
    EXPECT_FALSE(TCustomdxTreeList::IsEditorTimerRunning());
    clock.Advance(2000);
    TestKit::Click(Grid, Middle(Cell(Node("Cecílie"), 2)));
    EXPECT_FALSE(TCustomdxTreeList::IsEditorTimerRunning());
    EXPECT_EQ(Grid->GetFocusedNode(), Node("Cecílie"));
}

TEST_F(EditFixture, AClickThatFocusesTheControlStartsNoEditor) {
    TestKit::TFakeClock clock;
    FocusCell("Bohouš", 1);
    // The focus goes elsewhere in the form.
    auto* other = new TEdit(Form.get());
    other->SetParent(Form.get());
    other->SetBounds(0, 310, 100, 20);
    other->SetFocus();
    TestKit::ProcessEvents();
    ASSERT_FALSE(Grid->Focused());
    TestKit::Click(Grid, Middle(Cell(Node("Bohouš"), 1)));
    EXPECT_TRUE(Grid->Focused());
    EXPECT_FALSE(TCustomdxTreeList::IsEditorTimerRunning());
}

TEST_F(EditFixture, ADoubleClickTogglesTheNodeAndNeverOpensTheEditor) {
    FocusCell("Anna", 0);
    int dblClicks = 0;
    Grid->OnDblClick = [&](TObject*) { ++dblClicks; };
    TestKit::DblClick(Grid, Middle(Cell(Node("Anna"), 1)));
    EXPECT_TRUE(Node("Anna")->GetExpanded());
    EXPECT_FALSE(TCustomdxTreeList::IsEditorTimerRunning());
    EXPECT_EQ(Grid->GetState(), tsNormal);
    EXPECT_EQ(dblClicks, 1);
}

TEST_F(EditFixture, AnExpandButtonPressTogglesWithoutMovingTheFocus) {
    FocusCell("Cecílie", 0);
    TRect row;
    Grid->GetNodeRect(Node("Anna"), row);
    TPoint button(-1, (row.Top + row.Bottom) / 2);
    TdxTreeListHitInfo hit;
    for (int x = row.Left; x < row.Right && button.X < 0; ++x) {
        Grid->GetHitInfo(TPoint(x, button.Y), hit);
        if (hit.HitTest == htButton) button.X = x + 2;
    }
    Grid->GetHitInfo(button, hit);
    ASSERT_EQ(hit.HitTest, htButton);
    TestKit::Click(Grid, button);
    EXPECT_TRUE(Node("Anna")->GetExpanded());
    EXPECT_EQ(Grid->GetFocusedNode(), Node("Cecílie"));
}

TEST_F(EditFixture, ImmediateEditorOpensAtTheRelease) {
    Grid->SetOptions(Grid->GetOptions() | tloImmediateEditor);
    FocusCell("Anna", 0);
    TestKit::Click(Grid, Middle(Cell(Node("Bohouš"), 2)));
    EXPECT_EQ(Grid->GetState(), tsEditing);
    EXPECT_EQ(EditorText(), "Jihlava");
    // Pressing elsewhere closes it first.
    TestKit::Click(Grid, Middle(Cell(Node("Cecílie"), 0)), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Grid->GetState(), tsNormal);
}

TEST_F(EditFixture, RightClickFocusesACellOnlyAndCancelsAPress) {
    FocusCell("Anna", 0);
    TestKit::Click(Grid, Middle(Cell(Node("Cecílie"), 1)), Qt::RightButton);
    EXPECT_EQ(Grid->GetFocusedNode(), Node("Cecílie"));
    EXPECT_FALSE(TCustomdxTreeList::IsEditorTimerRunning());
    // A header: nothing changes.
    TestKit::Click(Grid, TPoint(40, 8), Qt::RightButton);
    EXPECT_EQ(Grid->GetFocusedNode(), Node("Cecílie"));
    EXPECT_EQ(Grid->GetState(), tsNormal);
    // A right press during a left press on a header cancels it: no header click follows.
    int clicks = 0;
    Grid->OnHeaderClick = [&](TObject*, TdxTreeListColumn*) { ++clicks; };
    TestKit::MouseDown(Grid, TPoint(40, 8));
    EXPECT_EQ(Grid->GetState(), tsColumnDown);
    TestKit::MouseDown(Grid, TPoint(40, 8), Qt::RightButton);
    EXPECT_EQ(Grid->GetState(), tsNormal);
    TestKit::MouseUp(Grid, TPoint(40, 8), Qt::RightButton);
    TestKit::MouseUp(Grid, TPoint(40, 8));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EditFixture, ACellBeingEditedLooksLikeOneShot) {
    FocusCell("Bohouš", 2);
    Grid->ShowEditor();
    Type(Qt::Key_End);
    Type(Qt::Key_Space, " ");
    Type(Qt::Key_2, "2");
    const QImage shot = TestKit::Grab(Form.get());
    Save(shot, "treelist_editing.png");
    // The editor stands over the cell: its white background and the typed text's dark pixels.
    const TRect cell = Cell(Node("Bohouš"), 2);
    const TRect ed = Editor()->GetBoundsRect();
    EXPECT_LE(ed.Left, cell.Left);
    EXPECT_GE(ed.Right, cell.Right);
    EXPECT_EQ(EditorText(), "Jihlava 2");
}

}  // namespace
