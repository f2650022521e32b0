// Keys of the tree list: focus moves and selection, expanding with the keypad signs, the
// search's own keys and Esc during a sizing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/grid/treelist/PaintFixture.h"
#include "tests/grid/RealInput.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Messages.h"

namespace {

using namespace tltest;

// Rows: Anna (children Adam, Alena; collapsed), Bohouš, Cecílie; two columns.
class KeyFixture : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        Column("Jméno", 120);
        Column("Třída", 80);
        Column("Obec", 80);
        TdxTreeListNode* anna = Row({"Anna", "1.A", "Brno"});
        Row({"Adam", "1.A", "Brno"}, anna);
        Row({"Alena", "1.B", "Zlín"}, anna);
        Row({"Bohouš", "2.A", "Jihlava"});
        Row({"Cecílie", "2.B", "Ostrava"});
        Show(false);
    }
    TdxTreeListNode* Node(const std::string& name) {
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            if (n->Strings(0) == name) return n;
        ADD_FAILURE() << name;
        return nullptr;
    }
    void Focus(const std::string& name) {
        Grid->SetFocusedNode(Node(name));
        Grid->ClearSelection();
    }
    // A key as the keyboard sends it, to the focused grid.
    void Key(WORD key, TShiftState shift = {}) {
        gridinput::FocusOn(Grid);
        gridinput::Press(key, shift);
    }
    void Type(char32_t ch) {
        gridinput::FocusOn(Grid);
        gridinput::TypeChar(ch);
    }
    std::string Focused() {
        TdxTreeListNode* f = Grid->GetFocusedNode();
        return f ? f->Strings(0) : "nil";
    }
    std::string Selected() {
        std::string s;
        for (TdxTreeListNode* n : Grid->Selection) s += (s.empty() ? "" : " ") + n->Strings(0);
        return s;
    }
    void Options(uint32_t on, uint32_t off = 0) { Grid->SetOptions((Grid->GetOptions() | on) & ~off); }
};

TEST_F(KeyFixture, RowSelectionKeysMoveTheFocusThroughTheTree) {
    Options(tloRowSelect | tloMultiSelect | tloTabs);  // without tloTabs the form takes Tab
    struct Case {
        const char* start;
        bool expanded;  // Anna expanded before the key
        WORD key;
        TShiftState shift;
        const char *focused, *selected;
        bool annaExpanded;
    };
    const Case cases[] = {
        {"Anna", false, VK_DOWN, {}, "Bohouš", "Bohouš", false},
        {"Bohouš", false, VK_UP, {}, "Anna", "Anna", false},
        {"Anna", false, VK_RIGHT, {}, "Anna", "Anna", true},  // collapsed: expands
        {"Anna", true, VK_RIGHT, {}, "Adam", "Adam", true},  // expanded: to the first child
        {"Alena", true, VK_LEFT, {}, "Adam", "Adam", true},  // not a first child: the previous node
        {"Adam", true, VK_LEFT, {}, "Anna", "Anna", true},  // a first child: to the parent
        {"Anna", true, VK_LEFT, {}, "Anna", "Anna", false},  // expanded: collapses
        {"Bohouš", false, VK_END, {}, "Cecílie", "Cecílie", false},
        {"Cecílie", false, VK_HOME, {}, "Anna", "Anna", false},
        {"Anna", false, VK_END, TShiftState{ssShift}, "Cecílie", "Anna Bohouš Cecílie", false},
        {"Bohouš", false, VK_HOME, TShiftState{ssCtrl}, "Anna", "", false},  // Ctrl keys select nothing
        {"Anna", false, VK_TAB, {}, "Bohouš", "Bohouš", false},
        {"Bohouš", false, VK_TAB, TShiftState{ssShift}, "Anna", "Anna", false},
    };
    for (const Case& c : cases) {
        Node("Anna")->SetExpanded(c.expanded);
        Focus(c.start);
        Grid->SetSelectionAnchor(Node(c.start));
        Key(c.key, c.shift);
        EXPECT_EQ(Focused(), c.focused) << c.start << " key " << c.key;
        EXPECT_EQ(Selected(), c.selected) << c.start << " key " << c.key;
        EXPECT_EQ(Node("Anna")->GetExpanded(), c.annaExpanded) << c.start << " key " << c.key;
    }
}

TEST_F(KeyFixture, CellKeysMoveTheFocusedColumn) {
    Options(tloTabs, tloRowSelect);  // without tloTabs the form takes Tab
    struct Case {
        int column;
        WORD key;
        TShiftState shift;
        bool horzThrough;
        const char* focused;
        int focusedColumn;
    };
    const Case cases[] = {
        {0, VK_RIGHT, {}, false, "Bohouš", 1},
        {2, VK_RIGHT, {}, false, "Bohouš", 2},  // the last column stays
        {2, VK_RIGHT, {}, true, "Cecílie", 0},  // through to the next row
        {0, VK_LEFT, {}, true, "Anna", 2},
        {1, VK_HOME, {}, false, "Bohouš", 0},
        {1, VK_END, {}, false, "Bohouš", 2},
        {2, VK_LEFT, TShiftState{ssCtrl}, false, "Bohouš", 0},
        {0, VK_RIGHT, TShiftState{ssCtrl}, false, "Bohouš", 2},
        {0, VK_TAB, {}, false, "Bohouš", 1},
        {1, VK_TAB, TShiftState{ssShift}, false, "Bohouš", 0},
    };
    for (const Case& c : cases) {
        Grid->SetOptionsEx(
            c.horzThrough ? Grid->GetOptionsEx() | tlxHorzThrough : Grid->GetOptionsEx() & ~uint32_t(tlxHorzThrough));
        Focus("Bohouš");
        Grid->SetFocusedColumn(c.column);
        Key(c.key, c.shift);
        EXPECT_EQ(Focused(), c.focused) << c.column << " key " << c.key;
        EXPECT_EQ(Grid->GetFocusedVisibleColumn(), c.focusedColumn) << c.column << " key " << c.key;
    }
}

TEST_F(KeyFixture, KeypadSignsExpandAndCollapse) {
    Focus("Anna");
    struct Case {
        WORD key;
        bool expanded;
    };
    for (const Case& c : {Case{VK_ADD, true}, Case{VK_SUBTRACT, false}, Case{VK_MULTIPLY, true}}) {
        Key(c.key);
        EXPECT_EQ(Node("Anna")->GetExpanded(), c.expanded) << c.key;
    }
    // A leaf has nothing to expand.
    Focus("Bohouš");
    Key(VK_MULTIPLY);
    EXPECT_FALSE(Node("Bohouš")->GetExpanded());
}

TEST_F(KeyFixture, TypingSearchesAndTheSearchKeysEditTheText) {
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxAutoSearch);
    Focus("Anna");
    for (char32_t ch : {U'C', U'e', U'c', U'í'}) Type(ch);
    EXPECT_TRUE(Grid->IsSearching());
    EXPECT_EQ(Grid->GetSearchText(), "Cecí");
    EXPECT_EQ(Focused(), "Cecílie");
    Key(VK_BACK);
    EXPECT_EQ(Grid->GetSearchText(), "Cec") << "a whole character goes";
    Key(VK_DELETE);
    EXPECT_EQ(Grid->GetSearchText(), "");
    Key(VK_ESCAPE);
    EXPECT_FALSE(Grid->IsSearching());
}

TEST_F(KeyFixture, EscEndsASizingAndNoOtherKeyActs) {
    Focus("Anna");
    Grid->SetState(tsColumnSizing);
    Key(VK_DOWN);
    EXPECT_EQ(Focused(), "Anna");
    EXPECT_EQ(Grid->GetState(), tsColumnSizing);
    Key(VK_ESCAPE);
    EXPECT_EQ(Grid->GetState(), tsNormal);
}

TEST_F(KeyFixture, CopyKeysPutTheSelectedRowsOnTheClipboard) {
    Options(tloMultiSelect);
    struct Case {
        const char* name;
        bool option, viaInsert, copies;
    };
    const Case cases[] = {
        {"Ctrl+C without the option", false, false, false},
        {"Ctrl+C with the option", true, false, true},
        {"Ctrl+Insert always", false, true, true},
    };
    for (const Case& c : cases) {
        Grid->SetOptionsEx(c.option ? Grid->GetOptionsEx() | tlxAutoCopySelectedToClipboard
                                    : Grid->GetOptionsEx() & ~uint32_t(tlxAutoCopySelectedToClipboard));
        Focus("Bohouš");
        Grid->SetNodeSelected(Node("Bohouš"), true);
        Clipboard()->SetAsText("prázdno");
        if (c.viaInsert) {
            Key(VK_INSERT, TShiftState{ssCtrl});
        } else {
            Key('C', TShiftState{ssCtrl});
        }
        const std::string text = Clipboard()->GetAsText();
        EXPECT_EQ(text.find("Bohouš\t2.A\tJihlava") != std::string::npos, c.copies) << c.name << ": " << text;
    }
}

TEST_F(KeyFixture, ClicksOnRowsFocusAndSelect) {
    Options(tloMultiSelect | tloRowSelect);
    struct Step {
        const char* row;
        Qt::KeyboardModifiers mods;
        const char* selected;
    };
    const Step steps[] = {
        {"Anna", Qt::NoModifier, "Anna"},
        {"Cecílie", Qt::ShiftModifier, "Anna Bohouš Cecílie"},  // the range from the anchor
        {"Bohouš", Qt::ControlModifier, "Anna Cecílie"},  // Ctrl toggles
        {"Bohouš", Qt::NoModifier, "Bohouš"},  // an unselected row: the selection starts again
        {"Anna", Qt::ControlModifier, "Bohouš Anna"},
        {"Anna", Qt::NoModifier, "Anna"},  // a selected row: it collapses at the release
    };
    for (const Step& s : steps) {
        const TRect r = Cell(Node(s.row), 0);
        TestKit::Click(Grid, TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), Qt::LeftButton, s.mods);
        EXPECT_EQ(Focused(), s.row);
        EXPECT_EQ(Selected(), s.selected) << s.row;
        EXPECT_EQ(Grid->GetState(), tsNormal);
    }
}

TEST_F(KeyFixture, EnterWithShiftOrCtrlFindsThePreviousOrNextMatch) {
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxAutoSearch);
    Node("Anna")->SetExpanded(true);
    Focus("Bohouš");
    // Characters that never start a search. The character handler itself is under test here:
    // the real keys would also act through their key-down (Tab moves the focus, Esc ends).
    for (char32_t k : {U'\b', U'\t', U'\r', U'\x1b'}) {
        char32_t key = k;
        Grid->KeyPress(key);
        EXPECT_FALSE(Grid->IsSearching()) << int(k);
    }
    Type('a');
    ASSERT_TRUE(Grid->IsSearching());
    EXPECT_EQ(Focused(), "Anna");
    struct Step {
        TShiftState shift;
        const char* focused;
    };
    const Step steps[] = {
        {TShiftState{ssCtrl}, "Adam"},
        {TShiftState{ssCtrl}, "Alena"},
        {TShiftState{ssShift}, "Adam"},
    };
    for (const Step& s : steps) {
        Key(VK_RETURN, s.shift);
        EXPECT_EQ(Focused(), s.focused);
        EXPECT_EQ(Grid->GetSearchText(), "a");
    }
}

TEST_F(KeyFixture, UpFromTheFirstRowEntersTheNewItemRowAndDownLeavesIt) {
    Options(tloRowSelect);
    Grid->SetShowNewItemRow(true);
    ASSERT_TRUE(Grid->IsNewItemRowShown());
    struct Step {
        WORD key;
        TShiftState shift;
        bool active;
        const char* focused;
    };
    const Step steps[] = {
        {VK_UP, {}, false, "Anna"},  // from Bohouš: one row up
        {VK_UP, {}, true, "Anna"},  // from the first row: into the new-item row
        {VK_DOWN, {}, false, "Anna"},  // back to the top row, selected
        {VK_PRIOR, {}, true, "Anna"},
        {VK_NEXT, {}, false, "Anna"},
        {VK_UP, TShiftState{ssCtrl}, true, "Anna"},
    };
    Focus("Bohouš");
    for (const Step& s : steps) {
        Key(s.key, s.shift);
        EXPECT_EQ(Grid->IsNewItemRowActive(), s.active) << int(s.key);
        EXPECT_EQ(Focused(), s.focused) << int(s.key);
    }
    // Another row focused leaves the new-item row too.
    Grid->SetFocusedNode(Node("Cecílie"));
    EXPECT_FALSE(Grid->IsNewItemRowActive());
    // Without a new-item row Up on the first row stays there.
    Grid->SetShowNewItemRow(false);
    Focus("Anna");
    Key(VK_UP);
    EXPECT_FALSE(Grid->IsNewItemRowActive());
    EXPECT_EQ(Focused(), "Anna");
}

// A change handler that raises (a data-aware grid whose record another program deleted) has its
// error shown like any other once the focus moved, by a key and by a click alike; the program
// goes on.
TEST_F(KeyFixture, AnErrorOfTheChangeHandlerIsShownAfterTheFocusMoved) {
    const struct {
        const char* How;
        std::function<void()> Move;
        const char* After;
    } cases[] = {
        {"Down", [this] { Key(VK_DOWN); }, "Cecílie"},
        {"a click", [this] { TestKit::Click(Grid, Centre(Cell(Node("Anna"), 0))); }, "Anna"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.How);
        Focus("Bohouš");
        Grid->OnChangeNode = [](TObject*, TdxTreeListNode*, TdxTreeListNode*) {
            throw Exception("Záznam je odstraněn.");
        };
        TestKit::TModalAnswerer boxes;
        c.Move();
        TestKit::ProcessEvents();
        Grid->OnChangeNode = nullptr;
        EXPECT_EQ(Focused(), c.After);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Záznam je odstraněn."});
    }
}

}  // namespace

namespace {
// A band of two header rows: Jméno and Třída above, Obec below; three rows of data.
class TwoRowBandFixture : public tltest::PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        Grid->SetDefaultLayout(false);
        Grid->SetHeaderPanelRowCount(2);
        Column("Jméno", 120);
        Column("Třída", 80);
        Column("Obec", 200)->SetRowIndex(1);
        for (const char* name : {"Anna", "Bohouš", "Cecílie"}) Row({name, "1.A", "Brno"});
        Show();
    }
    std::string At() {
        TdxTreeListNode* f = Grid->GetFocusedNode();
        const int column = Grid->GetFocusedAbsoluteColumn();
        return (f ? f->Strings(0) : "nil") + "/" + (column < 0 ? "-" : Grid->GetColumn(column)->GetCaption());
    }
    std::string Press(int qtKey) {
        TestKit::Key(qtKey);
        TestKit::ProcessEvents();
        return At();
    }
};
}  // namespace

// With vertical moves through the band, Up and Down visit the band's header rows of a row
// before the next or previous row; the first row's top and the last row's bottom stay put.
TEST_F(TwoRowBandFixture, UpAndDownWalkTheHeaderRowsOfABand) {
    ASSERT_EQ(Grid->GetBandRowCount(0), 2);
    Grid->SetOptions(Grid->GetOptions() & ~tloRowSelect);
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxVertThrough);
    Grid->SetFocusedNode(Grid->GetFirstNode());
    Grid->SetFocusedColumn(Grid->GetVisibleIndex(0));
    ASSERT_EQ(At(), "Anna/Jméno");
    EXPECT_EQ(Press(Qt::Key_Up), "Anna/Jméno") << "the top of the first row";
    EXPECT_EQ(Press(Qt::Key_Down), "Anna/Obec");
    EXPECT_EQ(Press(Qt::Key_Down), "Bohouš/Jméno");
    EXPECT_EQ(Press(Qt::Key_Up), "Anna/Obec");
    EXPECT_EQ(Press(Qt::Key_Up), "Anna/Jméno");
    // The column's place in its row is kept as far as the other row reaches.
    Grid->SetFocusedColumn(Grid->GetVisibleIndex(1));
    EXPECT_EQ(Press(Qt::Key_Down), "Anna/Obec");
    Grid->SetFocusedNode(Grid->GetLastNode());
    EXPECT_EQ(Press(Qt::Key_Down), "Cecílie/Obec") << "the bottom of the last row";
    EXPECT_EQ(Press(Qt::Key_Up), "Cecílie/Jméno");

    // Without it the keys move between rows and keep the column.
    Grid->SetOptionsEx(Grid->GetOptionsEx() & ~tlxVertThrough);
    EXPECT_EQ(Press(Qt::Key_Up), "Bohouš/Jméno");
    EXPECT_EQ(Press(Qt::Key_Down), "Cecílie/Jméno");
}

// Down from a cell of a band's top header row goes to the row below it within the same node;
// but where the whole row is focused (tloRowSelect, on in the options' defaults) there is no
// cell to move within the band, and Down moves to the next node.
TEST_F(TwoRowBandFixture, DownFromTheTopHeaderRowStaysOnTheNodeUnlessTheWholeRowIsFocused) {
    struct Case {
        const char* name;
        bool rowSelect;
        const char* after;
    };
    const Case cases[] = {
        {"a cell focused", false, "Anna/Obec"},
        {"the whole row focused", true, "Bohouš/Jméno"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(Grid->GetOptions() & tloRowSelect) << "the default";
        if (!c.rowSelect) Grid->SetOptions(Grid->GetOptions() & ~tloRowSelect);
        Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxVertThrough);
        TRect cell;
        Grid->GetCellRect(Grid->GetFirstNode(), Grid->GetVisibleIndex(0), cell);
        TestKit::Click(Grid, TPoint{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
        TestKit::ProcessEvents();
        ASSERT_EQ(At(), "Anna/Jméno");
        EXPECT_EQ(Press(Qt::Key_Down), c.after);
    }
}
