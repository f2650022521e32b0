// The menu bar by keyboard (F10, a lone Alt, Left and Right on the bar and between its lists)
// and its rows in a narrow window.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "platform/gui/MenuBar.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;

namespace {

class MenuBarKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Form = new TForm(&Owner);
        Form->SetBounds(0, 0, 400, 200);
        Edit = new TEdit(Form);
        Edit->SetParent(Form);
        Edit->SetBounds(10, 10, 100, 22);
        Menu = new TMainMenu(Form);
        File = Item(Menu->GetItems(), "&Soubor");
        Item(File, "&Uložit");
        EditMenu = Item(Menu->GetItems(), "Ú&pravy");
        Undo = Item(EditMenu, "Vrátit");
        Help = Item(Menu->GetItems(), "&Nápověda");
        Item(Help, "O programu");
        Help->SetEnabled(false);
        View = Item(Menu->GetItems(), "&Zobrazit");
        Item(View, "Mřížka");
        Form->SetMenu(Menu);
        ShowAndActivate(Form);
        Edit->SetFocus();
        ProcessEvents();
    }
    void TearDown() override {
        LeaveMenuBar();
        SetMenuBarHook(nullptr);
        if (Form->GetVisible()) Form->Hide();
        ProcessEvents();
    }
    TMenuItem* Item(TMenuItem* parent, const std::string& caption) {
        auto* i = new TMenuItem(Form);
        i->SetCaption(caption);
        i->OnClick = [this, caption](TObject*) { Clicked.push_back(caption); };
        parent->Add(i);
        return i;
    }
    bool DrawnHighlighted(TMenuItem* item) {
        for (const auto& [i, r] : Form->MenuBarItems())
            if (i == item) return Grab(Form).pixelColor(r.Left + 1, r.Top + 1) == ToQColor(clMenuHighlight);
        return false;
    }
    void SaveShot(const char* file) {
        if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) Grab(Form).save(QString::fromUtf8(dir) + "/" + file);
    }
    TComponent Owner{nullptr};
    TForm* Form = nullptr;
    TEdit* Edit = nullptr;
    TMainMenu* Menu = nullptr;
    TMenuItem *File = nullptr, *EditMenu = nullptr, *Undo = nullptr, *Help = nullptr, *View = nullptr;
    std::vector<std::string> Clicked;
};

TEST_F(MenuBarKeysTest, F10SelectsTheBarAndArrowsWalkItsEnabledItems) {
    Key(Qt::Key_F10);
    ASSERT_EQ(SelectedMenuBarItem(Form), File);
    EXPECT_TRUE(DrawnHighlighted(File));
    SaveShot("menubar-f10.png");
    struct Case {
        int QtKey;
        TMenuItem* Expected;
    };
    // Left from the first wraps round; the disabled item is stepped over both ways.
    for (const Case& c : {Case{Qt::Key_Left, View}, Case{Qt::Key_Left, EditMenu}, Case{Qt::Key_Right, View},
             Case{Qt::Key_Right, File}, Case{Qt::Key_Right, EditMenu}}) {
        Key(c.QtKey);
        EXPECT_EQ(SelectedMenuBarItem(Form), c.Expected) << c.QtKey;
    }
    EXPECT_TRUE(DrawnHighlighted(EditMenu));
    EXPECT_FALSE(DrawnHighlighted(File));
    // A key that is no item's letter stays with the bar and never reaches the edit.
    Key(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(Edit->GetText(), "");
    EXPECT_EQ(SelectedMenuBarItem(Form), EditMenu);

    TMenuItem* shown = nullptr;
    SetMenuBarHook([&](TMenuItem* top, TPoint) {
        shown = top;
        return nullptr;
    });
    Key(Qt::Key_Down);
    EXPECT_EQ(shown, EditMenu);
    EXPECT_EQ(SelectedMenuBarItem(Form), nullptr);  // the list took over, then the bar was left

    struct Leave {
        int QtKey;
        const char* Why;
    };
    for (const Leave& l : {Leave{Qt::Key_Escape, "Esc"}, Leave{Qt::Key_F10, "F10 again"}}) {
        Key(Qt::Key_F10);
        ASSERT_NE(SelectedMenuBarItem(Form), nullptr) << l.Why;
        Key(l.QtKey);
        EXPECT_EQ(SelectedMenuBarItem(Form), nullptr) << l.Why;
    }
    // An item's letter drops that item down.
    shown = nullptr;
    Key(Qt::Key_F10);
    Key(Qt::Key_Z, Qt::NoModifier, "z");
    EXPECT_EQ(shown, View);
    EXPECT_EQ(SelectedMenuBarItem(Form), nullptr);
    Key(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(Edit->GetText(), "a");  // the bar let go of the keyboard
}

TEST_F(MenuBarKeysTest, LoneAltSelectsTheBarButAltWithAKeyOrAClickDoesNot) {
    KeyDown(Qt::Key_Alt, Qt::AltModifier);
    ProcessEvents();
    KeyUp(Qt::Key_Alt);
    ProcessEvents();
    EXPECT_EQ(SelectedMenuBarItem(Form), File);
    // Alt pressed again leaves the bar.
    KeyDown(Qt::Key_Alt, Qt::AltModifier);
    ProcessEvents();
    KeyUp(Qt::Key_Alt);
    ProcessEvents();
    EXPECT_EQ(SelectedMenuBarItem(Form), nullptr);

    // Alt held for a shortcut: its letter opens the item, the release selects nothing.
    TMenuItem* shown = nullptr;
    SetMenuBarHook([&](TMenuItem* top, TPoint) {
        shown = top;
        return nullptr;
    });
    KeyDown(Qt::Key_Alt, Qt::AltModifier);
    ProcessEvents();
    Key(Qt::Key_S, Qt::AltModifier, "s");
    EXPECT_EQ(shown, File);
    EXPECT_EQ(SelectedMenuBarItem(Form), nullptr);

    // A click while Alt is down, and a click while the bar is selected.
    KeyDown(Qt::Key_Alt, Qt::AltModifier);
    ProcessEvents();
    Click(Edit, Point(5, 5));
    KeyUp(Qt::Key_Alt);
    ProcessEvents();
    EXPECT_EQ(SelectedMenuBarItem(Form), nullptr);
    Key(Qt::Key_F10);
    ASSERT_EQ(SelectedMenuBarItem(Form), File);
    Click(Edit, Point(5, 5));
    EXPECT_EQ(SelectedMenuBarItem(Form), nullptr);
}

TEST_F(MenuBarKeysTest, LeftAndRightMoveBetweenOpenLists) {
    std::vector<TMenuItem*> shown;
    const int moves[] = {+1, +1, +1, -1};  // then the list of the fifth drop-down is chosen from
    SetMenuBarHook([&](TMenuItem* top, TPoint) -> TMenuItem* {
        shown.push_back(top);
        if (shown.size() <= std::size(moves)) {
            MoveMenuBarDropDown(moves[shown.size() - 1]);
            return nullptr;
        }
        return top == EditMenu ? Undo : nullptr;
    });
    ASSERT_TRUE(Form->TrackMenuBarItem(File));
    // The disabled item is stepped over; Right from the last wraps to the first.
    EXPECT_EQ(shown, (std::vector<TMenuItem*>{File, EditMenu, View, File, View}));
    // Each item's OnClick came as its list opened; nothing was chosen from View.
    EXPECT_EQ(Clicked, (std::vector<std::string>{"&Soubor", "Ú&pravy", "&Zobrazit", "&Soubor", "&Zobrazit"}));

    // Down the list of an item without a list the walk stops on it, highlighted.
    shown.clear();
    Clicked.clear();
    TMenuItem* bare = Item(Menu->GetItems(), "&Konec");
    SetMenuBarHook([&](TMenuItem* top, TPoint) -> TMenuItem* {
        shown.push_back(top);
        MoveMenuBarDropDown(+1);
        return nullptr;
    });
    Form->TrackMenuBarItem(View);
    EXPECT_EQ(shown, (std::vector<TMenuItem*>{View}));
    EXPECT_EQ(Clicked, (std::vector<std::string>{"&Zobrazit", "&Konec"}));
    EXPECT_EQ(SelectedMenuBarItem(Form), bare);
}

TEST_F(MenuBarKeysTest, ItemsThatDoNotFitWrapToAnotherRow) {
    const int row = GetSystemMetrics(SM_CYMENU);
    const int wide = Form->GetClientHeight();
    ASSERT_EQ(Form->MenuBarRect().Height(), row);
    Form->SetWidth(150);
    ProcessEvents();
    const TRect bar = Form->MenuBarRect();
    const auto items = Form->MenuBarItems();
    ASSERT_EQ(items.size(), 4u);  // every visible item, the disabled one too
    EXPECT_GT(bar.Height(), row);
    EXPECT_EQ(bar.Height() % row, 0);
    EXPECT_EQ(Form->GetClientHeight(), wide - (bar.Height() - row));
    int rows = 1;
    for (size_t i = 1; i < items.size(); ++i) {
        const TRect prev = items[i - 1].second, r = items[i].second;
        if (r.Top == prev.Top) {
            EXPECT_EQ(r.Left, prev.Right);
            continue;
        }
        ++rows;
        EXPECT_EQ(r.Top, prev.Bottom);
        EXPECT_EQ(r.Left, bar.Left);  // a new row starts at the left
    }
    for (const auto& [item, r] : items) {
        EXPECT_LE(r.Right, bar.Right) << item->GetCaption();
        EXPECT_LE(r.Bottom, bar.Bottom) << item->GetCaption();
    }
    EXPECT_EQ(bar.Height(), rows * row);
    SaveShot("menubar-wrapped.png");
    Form->SetWidth(400);
    ProcessEvents();
    EXPECT_EQ(Form->MenuBarRect().Height(), row);
    EXPECT_EQ(Form->GetClientHeight(), wide);
}

TEST_F(MenuBarKeysTest, F10GivenToAnItemAsItsShortcutStaysThatItems) {
    TMenuItem* grid = View->Items(0);
    grid->SetShortCut(TShortCut(VK_F10));
    Key(Qt::Key_F10);
    EXPECT_EQ(SelectedMenuBarItem(Form), nullptr);
    EXPECT_EQ(Clicked.back(), "Mřížka");  // the shortcut ran the item (after its parent's OnClick)
}

TEST(MenuBarHeight, RowsForAWidth) {
    EnsureApplication();
    TComponent owner(nullptr);
    auto* menu = new TMainMenu(&owner);
    const int row = GetSystemMetrics(SM_CYMENU);
    EXPECT_EQ(MenuBarHeight(menu, 500), 0);  // no item: no bar
    EXPECT_EQ(MenuBarHeight(nullptr, 500), 0);
    for (const char* caption : {"&Soubor", "Ú&pravy", "&Zobrazit"}) {
        auto* i = new TMenuItem(&owner);
        i->SetCaption(caption);
        menu->GetItems()->Add(i);
    }
    struct Case {
        int Width;
        int Rows;
    };
    // So narrow that no item fits: each item still gets a row of its own.
    for (const Case& c : {Case{2000, 1}, Case{1, 3}, Case{0, 3}})
        EXPECT_EQ(MenuBarHeight(menu, c.Width), c.Rows * row) << c.Width;
    menu->GetItems()->Items(1)->SetVisible(false);
    EXPECT_EQ(MenuBarHeight(menu, 1), 2 * row);
}

}  // namespace
