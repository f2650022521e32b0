// List box, check list box and owner-drawn combo box: rows, selection, tracking and painting.
#include <gtest/gtest.h>

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>

#include "platform/gui/CheckLst.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;

namespace {

// Every list test runs on a 500 by 400 form.
class ListsTest : public formstest::FormFixture {
protected:
    ListsTest() : FormFixture(500, 400) {}
    // A list of owner-drawn fixed rows, 20 high.
    TListBox* FixedList(int count, int height = 100) {
        TListBox* l = Add<TListBox>(10, 10, 150, height);
        // Fixed owner-drawn rows of 20 pixels make row positions exact: row k spans client y from
        // 20k to 20k + 19 before scrolling.
        l->SetStyle(lbOwnerDrawFixed);
        l->SetItemHeight(20);
        for (int i = 0; i < count; ++i) l->GetItems()->Add("položka " + std::to_string(i));
        return l;
    }
    // The colour of a client point of a windowed control as painted now.
    static QRgb ClientPixel(TWinControl* c, int x, int y) {
        // The grab covers the whole window including the border. The client rect's offset within
        // the window turns a client point into an image pixel, and alpha is masked off.
        const QImage img = Grab(c);
        const TRect cr = c->ClientRectInWindow();
        return img.pixel(cr.Left + x, cr.Top + y) & 0xFFFFFF;
    }
    static QRgb Rgb(TColor c) { return ToQColor(c).rgb() & 0xFFFFFF; }
};

TEST_F(ListsTest, VariableRowsAreMeasuredAndDrawnByTheOwner) {
    TListBox* l = Add<TListBox>(10, 10, 150, 120);
    l->SetStyle(lbOwnerDrawVariable);
    // Row heights are 10, 20, 30, 40, 50, 60, so the rows start at y = 0, 10, 30, 60, 100 and 150.
    // For example y = 60 is the first pixel of row 3, and y = 29 is the last pixel of row 1.
    l->OnMeasureItem = [](TWinControl*, int index, int& height) { height = 10 * (index + 1); };
    struct Drawn {
        int Index;
        TRect Rect;
        bool Selected;
        TColor Brush;
    };
    std::vector<Drawn> drawn;
    // The brush colour is recorded before the handler fills, so it shows what the list prepared
    // for that row's state.
    l->OnDrawItem = [&](TWinControl* c, int index, TRect r, TOwnerDrawState state) {
        TCanvas* canvas = static_cast<TListBox*>(c)->Canvas();
        drawn.push_back({index, r, state.Contains(odSelected), canvas->Brush()->GetColor()});
        canvas->FillRect(r);
    };
    for (const char* s : {"a", "b", "c", "d", "e", "f"}) l->GetItems()->Add(s);
    l->SetItemIndex(1);
    ShowAndActivate(Form);
    const int clientW = l->GetClientWidth();
    // Rows 10, 20, 30, 40 ... high from the top.
    struct Case {
        TPoint P;
        bool Existing;
        int Item;
    };
    const Case cases[] = {
        {{5, 0}, true, 0},
        {{5, 9}, true, 0},
        {{5, 10}, true, 1},
        {{5, 29}, true, 1},
        {{5, 30}, true, 2},
        {{5, 60}, true, 3},
        {{5, -1}, false, -1},
        {{clientW + 5, 5}, false, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(l->ItemAtPos(c.P, c.Existing), c.Item) << c.P.Y;
    EXPECT_EQ(l->ItemRect(2), Rect(0, 30, clientW, 60));
    drawn.clear();
    // Grabbing forces a paint, and clearing the records first keeps only the calls from this
    // paint. At least rows 0 to 3 (ending at y = 100) fit in the 120-pixel list.
    Grab(l);
    ASSERT_GE(drawn.size(), 4u);
    for (const Drawn& d : drawn) {
        EXPECT_EQ(d.Rect.Height(), 10 * (d.Index + 1));
        EXPECT_EQ(d.Selected, d.Index == 1);
        // The canvas comes with the highlight brush for the selected row.
        EXPECT_EQ(d.Brush, d.Index == 1 ? clHighlight : clWindow) << d.Index;
    }
    // 10 + 20 + ... + 60 = 210 > 120: the rows overflow into a scroll bar.
    EXPECT_TRUE(l->GetWindowStyle() & WS_VSCROLL);
}

// Three rows of 20 fit without a scroll bar; twelve rows do not. Selecting the last row scrolls it
// into view as the bottom visible row, so the top index becomes 12 minus the rows that fit.
TEST_F(ListsTest, ScrollBarOnlyWhenRowsOverflowAndSelectionScrollsIntoView) {
    TListBox* l = FixedList(3);
    ShowAndActivate(Form);
    EXPECT_FALSE(l->GetWindowStyle() & WS_VSCROLL);
    for (int i = 3; i < 12; ++i) l->GetItems()->Add("další " + std::to_string(i));
    EXPECT_TRUE(l->GetWindowStyle() & WS_VSCROLL);
    l->SetItemIndex(11);
    const int rows = l->GetClientHeight() / 20;
    EXPECT_EQ(l->GetTopIndex(), 12 - rows);
    l->Perform(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(l->GetTopIndex(), 0);
    l->Perform(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(l->GetTopIndex(), 1);
    EXPECT_EQ(l->ItemAtPos({5, 5}, true), 1);
    // Clearing removes the scroll bar and resets the top row and the selection.
    l->Clear();
    EXPECT_FALSE(l->GetWindowStyle() & WS_VSCROLL);
    EXPECT_EQ(l->GetTopIndex(), 0);
    EXPECT_EQ(l->GetItemIndex(), -1);
}

// Without IntegralHeight the client height is taken as given. With it, a client height of 75 is
// cut to 60, three whole rows of 20. Adding 39 to the outer height asks for 99, which is cut to
// 80.
TEST_F(ListsTest, IntegralHeightCutsToWholeRowsAndClientSizeIsSettable) {
    TListBox* l = FixedList(2);
    l->SetClientHeight(80);
    EXPECT_EQ(l->GetClientHeight(), 80);
    l->SetClientWidth(90);
    EXPECT_EQ(l->GetClientWidth(), 90);
    l->SetIntegralHeight(true);
    l->SetClientHeight(75);
    EXPECT_EQ(l->GetClientHeight(), 60);
    l->SetHeight(l->GetHeight() + 39);
    EXPECT_EQ(l->GetClientHeight(), 80);
}

TEST_F(ListsTest, SelectStringFindsACaseInsensitivePrefix) {
    TListBox* l = Add<TListBox>(10, 10, 150, 100);
    for (const char* s : {"Čeština", "Matematika", "Fyzika", "mateřština", "Chemie"}) l->GetItems()->Add(s);
    struct Case {
        const char* Text;
        int After;
        LRESULT Found;
    };
    const Case cases[] = {
        {"ma", -1, 1},
        {"MAT", 1, 3},
        {"mat", 3, 1},
        {"č", -1, 0},
        {"ČEŠ", 4, 0},
        {"fyz", 0, 2},
        {"x", -1, LB_ERR},
        {"", -1, 0},
    };
    // The selection is reset to 4 before each case, so a failed search (LB_ERR) is visible as an
    // unchanged index.
    for (const Case& c : cases) {
        l->SetItemIndex(4);
        // The search starts after index After and wraps around, matching a case-insensitive
        // prefix. For example "mat" after 3 skips "Chemie" (4), wraps to 0 and finds "Matematika"
        // at 1. An empty text matches the first item searched.
        const LRESULT r = l->Perform(LB_SELECTSTRING, WPARAM(intptr_t(c.After)), LPARAM(c.Text));
        EXPECT_EQ(r, c.Found) << c.Text;
        EXPECT_EQ(l->GetItemIndex(), c.Found == LB_ERR ? 4 : int(c.Found)) << c.Text;
    }
}

TEST_F(ListsTest, PressCapturesAndTracksTheSelectionUntilRelease) {
    TListBox* l = FixedList(10);
    TEdit* e = Add<TEdit>(200, 10, 100, 22);
    int clicks = 0;
    // -2 can never be an item index, so an untouched handler is told apart from an empty
    // selection.
    int indexOnMouseDown = -2;
    l->OnClick = [&](TObject*) { ++clicks; };
    l->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { indexOnMouseDown = l->GetItemIndex(); };
    ShowAndActivate(Form);
    e->SetFocus();
    ProcessEvents();
    // Pressing selects the row before OnMouseDown runs, and the list captures the mouse.
    MouseDown(l, {20, 5});
    EXPECT_EQ(l->GetItemIndex(), 0);
    EXPECT_EQ(indexOnMouseDown, 0);  // the list selected first
    EXPECT_EQ(GetCapture(), l->WindowHandle());
    MouseMove(l, {20, 45}, Qt::LeftButton);
    EXPECT_EQ(l->GetItemIndex(), 2);
    // Dragged below the list: it scrolls and the selection follows.
    const int rows = l->GetClientHeight() / 20;
    // Dragging below the client area scrolls the list and moves the selection to the last visible
    // row; OnClick waits for the release.
    MouseMove(l, {20, l->GetClientHeight() + 10}, Qt::LeftButton);
    const int last = l->GetTopIndex() + rows - 1;
    EXPECT_GE(l->GetTopIndex(), 1);
    EXPECT_EQ(l->GetItemIndex(), last);
    EXPECT_EQ(clicks, 0);
    MouseUp(l, {20, l->GetClientHeight() + 10});
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(clicks, 1);
    // After the release the list no longer tracks, so a move without a button leaves the selection
    // alone.
    MouseMove(l, {20, 5});  // no longer tracking
    EXPECT_EQ(l->GetItemIndex(), last);
    int doubles = 0;
    l->OnDblClick = [&](TObject*) { ++doubles; };
    // y = 25 is in the second visible row, so the double click selects the top index plus 1 and
    // fires OnDblClick once, without leaving the mouse captured.
    DblClick(l, {20, 25});
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(l->GetItemIndex(), l->GetTopIndex() + 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListsTest, SelectionPaintsHighlightedWithoutTheFocus) {
    TListBox* l = Add<TListBox>(10, 10, 150, 100);
    for (const char* s : {"jedna", "dvě", "tři"}) l->GetItems()->Add(s);
    TEdit* e = Add<TEdit>(200, 10, 100, 22);
    ShowAndActivate(Form);
    e->SetFocus();
    ProcessEvents();
    l->SetItemIndex(1);
    ASSERT_FALSE(l->Focused());
    // Row 1 is probed at its vertical middle and near the right edge, away from the text, to read
    // the background only.
    const int h = l->GetItemHeight();
    EXPECT_EQ(ClientPixel(l, l->GetClientWidth() - 3, h + h / 2), Rgb(clHighlight));
    EXPECT_EQ(ClientPixel(l, l->GetClientWidth() - 3, h / 2), Rgb(clWindow));
}

TEST_F(ListsTest, KeysAndTypedLettersMoveTheSelection) {
    TListBox* l = Add<TListBox>(10, 10, 150, 100);
    for (const char* s : {"Anglický jazyk", "Čeština", "Dějepis", "Chemie"}) l->GetItems()->Add(s);
    int clicks = 0;
    l->OnClick = [&](TObject*) { ++clicks; };
    ShowAndActivate(Form);
    l->SetFocus();
    ProcessEvents();
    // Down with nothing selected picks row 0. A typed letter jumps to the first item starting with
    // it, including "č" sent without a key code. Each of the four moves fires OnClick.
    Key(Qt::Key_Down);
    EXPECT_EQ(l->GetItemIndex(), 0);
    Key(Qt::Key_End);
    EXPECT_EQ(l->GetItemIndex(), 3);
    Key(Qt::Key_D, Qt::NoModifier, "d");
    EXPECT_EQ(l->GetItemIndex(), 2);
    Key(Qt::Key_unknown, Qt::NoModifier, "č");
    EXPECT_EQ(l->GetItemIndex(), 1);
    EXPECT_EQ(clicks, 4);
}

TEST_F(ListsTest, MultiSelectByClicksAndSelectionTravelsWithSortedItems) {
    TListBox* l = FixedList(5);
    l->SetMultiSelect(true);
    ShowAndActivate(Form);
    // The click selects row 1 alone, and the Shift click on row 3 extends the selection to rows 1
    // to 3. The Ctrl click on row 2 toggles it off and makes it the item index.
    Click(l, {20, 25});  // item 1 alone
    Click(l, {20, 65}, Qt::LeftButton, Qt::ShiftModifier);  // 1..3
    EXPECT_EQ(l->GetSelCount(), 3);
    Click(l, {20, 45}, Qt::LeftButton, Qt::ControlModifier);  // 2 off
    EXPECT_EQ(l->GetSelCount(), 2);
    EXPECT_TRUE(l->GetSelected(1));
    EXPECT_FALSE(l->GetSelected(2));
    EXPECT_TRUE(l->GetSelected(3));
    EXPECT_EQ(l->GetItemIndex(), 2);
    // A sorted insert before the selected lines moves their selection with them.
    TListBox* s = Add<TListBox>(200, 10, 150, 100);
    s->SetSorted(true);
    s->SetMultiSelect(true);
    for (const char* t : {"fyzika", "matematika"}) s->GetItems()->Add(t);
    s->SetSelected(1, true);
    // "biologie" sorts to index 0, shifting "matematika" to 2 together with its selection;
    // deleting index 0 moves it back to 1.
    s->GetItems()->Add("biologie");
    EXPECT_FALSE(s->GetSelected(1));
    EXPECT_TRUE(s->GetSelected(2));
    s->GetItems()->Delete(0);
    EXPECT_TRUE(s->GetSelected(1));
    EXPECT_EQ(s->GetSelCount(), 1);
    // A single-selection list follows its selected line too.
    TListBox* one = Add<TListBox>(200, 120, 150, 100);
    one->SetSorted(true);
    for (const char* t : {"b", "c"}) one->GetItems()->Add(t);
    one->SetItemIndex(1);
    // In the single-selection list the item index follows "c" from 1 to 2 when "a" is inserted
    // before it.
    one->GetItems()->Add("a");
    EXPECT_EQ(one->GetItemIndex(), 2);
    EXPECT_EQ(one->GetItems()->Strings(one->GetItemIndex()), "c");
}

// --- check list box --------------------------------------------------------------------------

TEST_F(ListsTest, CheckListBoxTogglesByClickOnTheBoxAndBySpace) {
    struct Case {
        bool AllowGrayed;
        std::vector<TCheckBoxState> Cycle;
    };
    // Each click on row 1's box advances its state. Without AllowGrayed it flips between checked
    // and unchecked; with it the cycle is unchecked, grayed, checked and back to unchecked.
    const Case cases[] = {
        {false, {cbChecked, cbUnchecked, cbChecked}},
        {true, {cbGrayed, cbChecked, cbUnchecked, cbGrayed}},
    };
    for (const Case& c : cases) {
        auto* l = new TCheckListBox(Form);
        l->SetParent(Form);
        l->SetBounds(10, 10, 150, 100);
        l->SetAllowGrayed(c.AllowGrayed);
        for (const char* s : {"Čeština", "Matematika"}) l->GetItems()->Add(s);
        int checks = 0;
        l->OnClickCheck = [&](TObject*) { ++checks; };
        ShowAndActivate(Form);
        const int h = l->GetItemHeight();
        for (size_t k = 0; k < c.Cycle.size(); ++k) {
            // x = 5 lies inside the check box column, and y = h + h/2 is the middle of row 1.
            Click(l, {5, h + h / 2});
            EXPECT_EQ(l->GetState(1), c.Cycle[k]) << c.AllowGrayed << " step " << k;
        }
        EXPECT_EQ(checks, int(c.Cycle.size()));
        EXPECT_EQ(l->GetItemIndex(), 1);
        // A click on the text selects row 0 but leaves its box unchanged and adds no OnClickCheck.
        Click(l, {80, h / 2});  // on the text: selects, leaves the box
        EXPECT_EQ(l->GetItemIndex(), 0);
        EXPECT_EQ(l->GetState(0), cbUnchecked);
        l->SetFocus();
        ProcessEvents();
        // Space advances the selected row's state one step, just like a click on its box, and
        // fires OnClickCheck once more.
        Key(Qt::Key_Space, Qt::NoModifier, " ");
        EXPECT_EQ(l->GetState(0), c.AllowGrayed ? cbGrayed : cbChecked);
        EXPECT_EQ(checks, int(c.Cycle.size()) + 1);
        // Each case builds and deletes its own list, so the second case starts from a fresh
        // control.
        delete l;
    }
}

TEST_F(ListsTest, CheckListBoxStatesFollowSortedItems) {
    auto* l = new TCheckListBox(Form);
    l->SetParent(Form);
    l->SetSorted(true);
    for (const char* s : {"fyzika", "matematika"}) l->GetItems()->Add(s);
    l->SetChecked(1, true);
    l->SetState(0, cbGrayed);
    // After the sorted insert "biologie" is at 0 and unchecked, "fyzika" keeps grayed at 1, and
    // "matematika" keeps checked at 2.
    l->GetItems()->Add("biologie");
    EXPECT_FALSE(l->GetChecked(0));
    EXPECT_EQ(l->GetState(1), cbGrayed);
    EXPECT_EQ(l->GetState(2), cbChecked);
    EXPECT_TRUE(l->GetChecked(1));  // grayed counts as checked
    EXPECT_THROW(l->GetState(3), EListError);
    EXPECT_THROW(l->SetChecked(-1, true), EListError);
    // The box paints its state: a checked box differs from an empty one.
    ShowAndActivate(Form);
    const QImage img = Grab(l);
    const TRect cr = l->ClientRectInWindow();
    const int h = l->GetItemHeight();
    // Counts pixels darker than grey level 80 in the first 16 columns of a row, where the box is
    // drawn.
    auto dark = [&](int row) {
        int n = 0;
        for (int y = row * h; y < (row + 1) * h; ++y)
            for (int x = 0; x < 16; ++x) n += qGray(img.pixel(cr.Left + x, cr.Top + y)) < 80;
        return n;
    };
    // The checked row needs more than 5 extra dark pixels over the unchecked row 0.
    EXPECT_GT(dark(2), dark(0) + 5);
}

// --- combo box -------------------------------------------------------------------------------

TEST_F(ListsTest, OwnerDrawnComboPaintsItsFieldAndRows) {
    TComboBox* c = Add<TComboBox>(10, 10, 150, 22);
    c->SetStyle(csOwnerDrawFixed);
    c->SetItemHeight(20);
    // Setting the item height to 20 gives the owner-drawn combo an outer height of 26.
    EXPECT_EQ(c->GetHeight(), 26);
    c->SetSorted(true);
    for (const char* s : {"trojka", "jednička", "dvojka"}) c->GetItems()->Add(s);
    // Sorting orders the items as dvojka, jednička, trojka.
    EXPECT_EQ(c->GetItems()->Strings(0), "dvojka");
    struct Drawn {
        int Index;
        TRect Rect;
        TOwnerDrawState State;
    };
    std::vector<Drawn> drawn;
    c->OnDrawItem = [&](TWinControl* control, int index, TRect r, TOwnerDrawState state) {
        drawn.push_back({index, r, state});
        TCanvas* canvas = static_cast<TComboBox*>(control)->Canvas();
        canvas->Brush()->SetColor(clRed);
        canvas->FillRect(r);
    };
    int dropped = 0, closed = 0, changes = 0, clicks = 0;
    c->OnDropDown = [&](TObject*) { ++dropped; };
    c->OnCloseUp = [&](TObject*) { ++closed; };
    c->OnChange = [&](TObject*) { ++changes; };
    c->OnClick = [&](TObject*) { ++clicks; };
    c->SetItemIndex(1);
    ShowAndActivate(Form);
    drawn.clear();
    // A grab paints the closed field as the selected item 1 with odComboBoxEdit set; the handler's
    // red fill shows at x = 10 in the middle of the field.
    const QImage img = Grab(c);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().Index, 1);
    EXPECT_TRUE(drawn.back().State.Contains(odComboBoxEdit));
    EXPECT_EQ(img.pixel(10, c->GetHeight() / 2) & 0xFFFFFF, Rgb(clRed));
    drawn.clear();
    c->SetDroppedDown(true);
    EXPECT_TRUE(c->GetDroppedDown());
    auto* q = static_cast<QComboBox*>(c->Widget());
    // Grabbing the popup view forces its rows to paint. Those calls lack odComboBoxEdit and get
    // rectangles of the 20-pixel item height.
    q->view()->grab();
    ProcessEvents();
    bool rows = false;
    for (const Drawn& d : drawn) {
        if (d.State.Contains(odComboBoxEdit)) continue;
        rows = true;
        EXPECT_EQ(d.Rect.Height(), 20);
    }
    EXPECT_TRUE(rows);
    c->SetDroppedDown(false);
    EXPECT_FALSE(c->GetDroppedDown());
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(closed, 1);
    // A user's choice by key: OnClick, then OnChange.
    c->SetFocus();
    ProcessEvents();
    // The item index set from code earlier fired neither event. One Down key moves from 1 to 2 and
    // fires OnClick and OnChange once each.
    Key(Qt::Key_Down);
    EXPECT_EQ(c->GetItemIndex(), 2);
    EXPECT_EQ(c->GetText(), "trojka");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 1);
    // Hiding the closed combo is no close-up.
    c->Hide();
    ProcessEvents();
    EXPECT_EQ(closed, 1);
}

}  // namespace

// An editable combo whose choice handler writes the field itself: the field keeps what the
// handler wrote, chosen by a click on the row or by Enter in the opened list, whether that text
// is a row of the list or none.
TEST_F(ListsTest, AnEditableFieldKeepsTheTextItsChoiceHandlerWrote) {
    // Left in its default style, the combo has an editable field.
    TComboBox* c = Add<TComboBox>(10, 10, 150, 22);
    for (const char* s : {"polovina", "celá", "vlastní"}) c->GetItems()->Add(s);
    struct Case {
        const char* Name;
        bool ByKey;
        int Row;
        const char* Written;  // by the handler; nullptr: nothing
        const char* Shown;
        int Index;
    };
    const Case cases[] = {
        {"a text of no row, clicked", false, 1, "125%", "125%", -1},
        {"a text of no row, by Enter", true, 2, "33,3%", "33,3%", -1},
        {"another row's text", false, 2, "polovina", "polovina", 0},
        {"nothing written", false, 1, nullptr, "celá", 1},
        {"nothing written, by Enter", true, 0, nullptr, "polovina", 0},
    };
    const char* written = nullptr;
    int clicks = 0;
    // The choice handler runs on OnClick and, when the current case gives a text, overwrites the
    // field with it.
    c->OnClick = [&](TObject*) {
        ++clicks;
        if (written) c->SetText(written);
    };
    ShowAndActivate(Form);
    auto* q = static_cast<QComboBox*>(c->Widget());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // Each case starts from an empty field and a zero click count.
        c->SetText("");
        written = k.Written;
        clicks = 0;
        // A click near the right edge of the field opens the list.
        SystemClick(c, {c->GetWidth() - 5, c->GetHeight() / 2});
        ProcessEvents();
        ASSERT_TRUE(c->GetDroppedDown());
        if (k.ByKey) {
            // Three Up presses reach row 0 from any of the three rows; then Down is pressed Row
            // times.
            for (int i = 0; i < 3; ++i) Key(Qt::Key_Up);
            for (int i = 0; i < k.Row; ++i) Key(Qt::Key_Down);
            Key(Qt::Key_Return);
        } else {
            ASSERT_TRUE(SystemClickOpenListRow(c, k.Row));
        }
        ProcessEvents();
        EXPECT_FALSE(c->GetDroppedDown());
        EXPECT_EQ(clicks, 1);
        // The written text wins over the chosen row: writing "polovina" after choosing row 2
        // leaves index 0. Writing a text of no row leaves -1, and writing nothing keeps the chosen
        // row's text and index.
        EXPECT_EQ(c->GetText(), k.Shown);
        EXPECT_EQ(q->currentText().toStdString(), k.Shown) << "what the field shows";
        EXPECT_EQ(c->GetItemIndex(), k.Index);
    }
}
