// Menus, pop-up menus, shortcuts and actions.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QMenu>

#include "platform/gui/ActnList.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/Menus.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;

namespace {

// Each test gets a 300 x 200 form owned by Owner, holding one edit at (10, 10); items made through
// Item append their caption to Clicked when clicked, so a test checks which items fired, and in
// which order, by comparing Clicked with a list of captions.
class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Form = new TForm(&Owner);
        Form->SetBounds(0, 0, 300, 200);
        Edit = new TEdit(Form);
        Edit->SetParent(Form);
        Edit->SetBounds(10, 10, 100, 22);
    }
    void TearDown() override {
        // The hooks are lambdas that capture the test's locals by reference, so they are cleared
        // here, before those locals are gone, and no later test calls them.
        SetPopupMenuHook(nullptr);
        SetMenuBarHook(nullptr);
        if (Form->GetVisible()) Form->Hide();
        ProcessEvents();
    }
    // The item's owner is the form, not its parent item, so the form frees it; the parent only
    // holds it in its list. A zero shortcut means none.
    TMenuItem* Item(TMenuItem* parent, const std::string& caption, TShortCut sc = 0) {
        auto* i = new TMenuItem(Form);
        i->SetCaption(caption);
        i->SetShortCut(sc);
        i->OnClick = [this, caption](TObject*) { Clicked.push_back(caption); };
        parent->Add(i);
        return i;
    }
    TComponent Owner{nullptr};
    TForm* Form = nullptr;
    TEdit* Edit = nullptr;
    std::vector<std::string> Clicked;
};

// Each case is checked both ways: a shortcut gives its text, and that text parses back to the same
// shortcut. The zero shortcut and the empty text map to each other.
TEST(ShortCuts, TextAndBackAgain) {
    struct Case {
        TShortCut ShortCut;
        const char* Text;
    };
    const Case cases[] = {
        {TShortCut(scCtrl | 'S'), "Ctrl+S"},
        {TShortCut(scShift | WORD(VK_F5)), "Shift+F5"},
        {TShortCut(scCtrl | scAlt | WORD(VK_DELETE)), "Ctrl+Alt+Del"},
        {VK_F12, "F12"},
        {TShortCut(scShift | scCtrl | WORD(VK_RETURN)), "Shift+Ctrl+Enter"},
        {0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text);
        EXPECT_EQ(TextToShortCut(c.Text), c.ShortCut) << c.Text;
    }
    // Parsing ignores the case of both the modifier and the key name.
    EXPECT_EQ(TextToShortCut("ctrl+s"), TShortCut(scCtrl | 'S'));
    // A key name the parser does not know gives 0, no shortcut, rather than an error.
    EXPECT_EQ(TextToShortCut("Ctrl+Nic"), 0);
}

TEST_F(MenusTest, ItemTreeFindsByCaptionAndFreesItsChildrenWithTheirOwner) {
    auto* menu = new TMainMenu(Form);
    TMenuItem* file = Item(menu->GetItems(), "&Soubor");
    Item(file, "&Uložit");
    Item(file, "-");
    TMenuItem* quit = Item(file, "&Konec");
    // Find ignores case and the & accelerator marker: "soubor" finds "&Soubor", and "Konec" finds
    // "&Konec".
    EXPECT_EQ(menu->GetItems()->Find("soubor"), file);
    EXPECT_EQ(file->Find("Konec"), quit);
    EXPECT_TRUE(file->Items(1)->IsLine());
    EXPECT_EQ(quit->GetParentMenu(), menu);
    EXPECT_EQ(quit->GetMenuIndex(), 2);
    // Deleting an item takes it out of its parent's list, so the parent's count drops from 3 to 2.
    delete quit;
    EXPECT_EQ(file->Count(), 2);
    // The first item of file still belongs to file, so adding it anywhere else throws.
    EXPECT_THROW(menu->GetItems()->Add(file->Items(0)), EMenuError);  // already has a parent
}

TEST_F(MenusTest, MainMenuShortcutReachesItsItemBeforeTheFocusedControl) {
    auto* menu = new TMainMenu(Form);
    TMenuItem* file = Item(menu->GetItems(), "&Soubor");
    Item(file, "&Uložit", TShortCut(scCtrl | 'S'));
    TMenuItem* hidden = Item(file, "Skrytá", TShortCut(scCtrl | 'H'));
    hidden->SetVisible(false);
    TMenuItem* off = Item(file, "Vypnutá", TShortCut(scCtrl | 'D'));
    off->SetEnabled(false);
    Form->SetMenu(menu);
    ShowAndActivate(Form);
    Edit->SetFocus();
    ProcessEvents();
    // The keys go to the focused edit, yet the form's menu handles Ctrl+S. The hidden item's
    // Ctrl+H and the disabled item's Ctrl+D click nothing.
    Key(Qt::Key_S, Qt::ControlModifier);
    Key(Qt::Key_H, Qt::ControlModifier);
    Key(Qt::Key_D, Qt::ControlModifier);
    ProcessEvents();
    // The top item's OnClick runs before the item whose shortcut fired, so "&Soubor" comes before
    // "&Uložit".
    EXPECT_EQ(Clicked, (std::vector<std::string>{"&Soubor", "&Uložit"}));
    delete menu;  // the form forgets it
    EXPECT_EQ(Form->GetMenu(), nullptr);
}

TEST_F(MenusTest, MainMenuShowsABarAboveTheClientArea) {
    ShowAndActivate(Form);
    const int clientHeight = Form->GetClientHeight();
    const TPoint editAt = Edit->ClientToScreen(Point(0, 0));
    auto* menu = new TMainMenu(Form);
    TMenuItem* file = Item(menu->GetItems(), "&Soubor");
    Item(file, "&Uložit");
    Item(menu->GetItems(), "Skrytá")->SetVisible(false);
    TMenuItem* edit = Item(menu->GetItems(), "Ú&pravy");
    Item(edit, "Vrátit");
    Form->SetMenu(menu);
    ProcessEvents();
    // The height of a menu bar row; the client area, the edit's screen position and the bar's
    // rectangle all move by this amount.
    const int bar = GetSystemMetrics(SM_CYMENU);
    // A row right above the client area, inside the form's frame.
    const TRect client = Form->ClientRectInWindow();
    // The bar is in window coordinates: as wide as the client area, ending at the client's top
    // edge.
    EXPECT_EQ(Form->MenuBarRect(), Rect(client.Left, client.Top - bar, client.Right, client.Top));
    EXPECT_EQ(Form->GetClientHeight(), clientHeight - bar);
    EXPECT_EQ(Edit->ClientToScreen(Point(0, 0)), Point(editAt.X, editAt.Y + bar));
    const auto items = Form->MenuBarItems();
    ASSERT_EQ(items.size(), 2u);  // the hidden item takes no place
    EXPECT_EQ(items[0].first, file);
    EXPECT_EQ(items[1].first, edit);
    EXPECT_EQ(items[0].second.Left, client.Left);
    // Bar items sit side by side with no gap, each starting where the one before it ends.
    EXPECT_EQ(items[1].second.Left, items[0].second.Right);
    EXPECT_GT(items[0].second.Width(), 14 + 20);  // padding and a caption of seven letters

    // Painted: the bar's colour beside the items, a caption inside them, the form below.
    const QImage shot = Grab(Form);
    // TColor holds red in its low byte and blue in its third byte, so the bytes are unpacked in
    // that order to build the Qt colour.
    const QRgb barColor = QColor(
        ColorToRGB(clMenuBar) & 0xFF, (ColorToRGB(clMenuBar) >> 8) & 0xFF, (ColorToRGB(clMenuBar) >> 16) & 0xFF)
                              .rgb();
    // The point is 5 pixels in from the right end of the bar. Both items start at the left, so
    // only the bar's own colour is there.
    EXPECT_EQ(shot.pixel(client.Right - 5, client.Top - bar / 2), barColor);
    bool text = false;
    // Any pixel in the first item's cell that differs from the bar colour counts as drawn caption
    // text.
    for (int x = items[0].second.Left; x < items[0].second.Right; ++x)
        for (int y = client.Top - bar; y < client.Top; ++y) text = text || shot.pixel(x, y) != barColor;
    EXPECT_TRUE(text);

    // Hiding every item takes the bar away; the client gets its row back.
    file->SetVisible(false);
    edit->SetVisible(false);
    EXPECT_TRUE(IsRectEmpty(Form->MenuBarRect()));
    EXPECT_EQ(Form->GetClientHeight(), clientHeight);
    file->SetVisible(true);
    EXPECT_EQ(Form->GetClientHeight(), clientHeight - bar);
    delete menu;
    EXPECT_EQ(Form->GetClientHeight(), clientHeight);
}

TEST_F(MenusTest, MenuBarItemOpensByMouseAndByItsAltLetter) {
    auto* menu = new TMainMenu(Form);
    TMenuItem* file = Item(menu->GetItems(), "&Soubor");
    Item(file, "&Uložit");
    TMenuItem* edit = Item(menu->GetItems(), "Ú&pravy");
    TMenuItem* undo = Item(edit, "Vrátit");
    Form->SetMenu(menu);
    ShowAndActivate(Form);
    Edit->SetFocus();
    ProcessEvents();
    const TRect editRect = Form->MenuBarItems()[1].second;
    TMenuItem* shownTop = nullptr;
    TPoint shownAt;
    bool highlighted = false;
    // The hook stands in for the drop-down: it gets the top item and the screen point where the
    // items would show. Returning undo acts as if the user chose that item. The grab runs while
    // the items are down.
    SetMenuBarHook([&](TMenuItem* top, TPoint p) {
        shownTop = top;
        shownAt = p;
        // While the items are down, their bar item is drawn selected.
        const QImage shot = Grab(Form);
        const TColor hl = ColorToRGB(clMenuHighlight);
        highlighted = shot.pixel(editRect.Left + 1, editRect.Top + 1) ==
            QColor(hl & 0xFF, (hl >> 8) & 0xFF, (hl >> 16) & 0xFF).rgb();
        return undo;
    });
    const int bar = Form->MenuBarRect().Height();
    // The bar lies above the client origin, so a negative y of half the bar's height hits the
    // middle of the bar.
    SystemClick(Form, Point(editRect.Left + 5, -bar / 2));
    ProcessEvents();
    EXPECT_EQ(shownTop, edit);
    const TPoint origin = Form->ClientToScreen(Point(0, 0));
    // The window's screen origin is the client origin minus the client area's offset inside the
    // window. The bar rectangles are in window coordinates.
    const TPoint window{origin.X - Form->ClientRectInWindow().Left, origin.Y - Form->ClientRectInWindow().Top};
    EXPECT_EQ(shownAt, Point(window.X + editRect.Left, window.Y + editRect.Bottom));  // just below its item
    EXPECT_TRUE(highlighted);
    // The top item's OnClick first (it sets up its items), then the chosen one's.
    EXPECT_EQ(Clicked, (std::vector<std::string>{"Ú&pravy", "Vrátit"}));

    Clicked.clear();
    shownTop = nullptr;
    // Alt+S matches the accelerator of "&Soubor". The hook still returns undo, so "Vrátit" is
    // clicked even though it lies under the other top item.
    Key(Qt::Key_S, Qt::AltModifier, "s");
    ProcessEvents();
    EXPECT_EQ(shownTop, file);
    EXPECT_EQ(Clicked, (std::vector<std::string>{"&Soubor", "Vrátit"}));

    // A disabled item neither clicks nor drops down; a letter no item has does nothing.
    Clicked.clear();
    shownTop = nullptr;
    file->SetEnabled(false);
    Key(Qt::Key_S, Qt::AltModifier, "s");
    Key(Qt::Key_X, Qt::AltModifier, "x");
    // A mouse click on the disabled top item is refused as well, not only its Alt letter.
    SystemClick(Form, Point(Form->MenuBarItems()[0].second.Left + 5, -bar / 2));
    ProcessEvents();
    EXPECT_EQ(shownTop, nullptr);
    EXPECT_TRUE(Clicked.empty());
}

TEST_F(MenusTest, RightClickShowsThePopupMenuOfTheControl) {
    auto* popup = new TPopupMenu(Form);
    Item(popup->GetItems(), "Kopírovat");
    TMenuItem* paste = Item(popup->GetItems(), "Vložit");
    int popups = 0;
    popup->OnPopup = [&](TObject*) { ++popups; };
    Edit->SetPopupMenu(popup);
    TPoint shownAt;
    // The popup component is the control that was right-clicked; the hook returning paste stands
    // for the user's choice.
    SetPopupMenuHook([&](TPopupMenu* m, TPoint p) {
        shownAt = p;
        EXPECT_EQ(m->PopupComponent(), Edit);
        return paste;
    });
    ShowAndActivate(Form);
    TestKit::Click(Edit, Point(5, 5), Qt::RightButton);
    ProcessEvents();
    EXPECT_EQ(popups, 1);
    // The menu is shown at the screen point of the click.
    EXPECT_EQ(shownAt, Edit->ClientToScreen(Point(5, 5)));
    EXPECT_EQ(Clicked, std::vector<std::string>{"Vložit"});
    // With auto popup off, a right-click shows nothing, and OnPopup is not called again.
    popup->SetAutoPopup(false);
    TestKit::Click(Edit, Point(5, 5), Qt::RightButton);
    ProcessEvents();
    EXPECT_EQ(popups, 1);
}

// The popup menu is never shown, yet its shortcut reaches the item while its control has the
// focus.
TEST_F(MenusTest, PopupMenuShortcutWorksInItsControl) {
    auto* popup = new TPopupMenu(Form);
    Item(popup->GetItems(), "Smazat", TShortCut(scCtrl | WORD(VK_DELETE)));
    Edit->SetPopupMenu(popup);
    ShowAndActivate(Form);
    Edit->SetFocus();
    ProcessEvents();
    Key(Qt::Key_Delete, Qt::ControlModifier);
    ProcessEvents();
    EXPECT_EQ(Clicked, std::vector<std::string>{"Smazat"});
}

TEST_F(MenusTest, QtMenuShowsCaptionsShortcutsChecksAndImages) {
    auto* popup = new TPopupMenu(Form);
    // The image list is a local object, so the images are detached from the popup at the end,
    // before the list goes away while the popup remains.
    TImageList images(nullptr);
    TBitmap red(16, 16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 16, 16));
    images.Add(&red, nullptr);
    popup->SetImages(&images);
    TMenuItem* print = Item(popup->GetItems(), "&Tisk", TShortCut(scCtrl | 'P'));
    print->SetImageIndex(0);
    print->SetChecked(true);
    Item(popup->GetItems(), "-");
    Item(popup->GetItems(), "Skrytá")->SetVisible(false);
    // The caller owns the QMenu that is built. The hidden item gives no action, so three items
    // become two actions.
    std::unique_ptr<QMenu> q(popup->BuildQMenu(popup->GetItems(), nullptr));
    const QList<QAction*> actions = q->actions();
    ASSERT_EQ(actions.size(), 2);
    // The caption keeps its & marker, and the shortcut text follows a tab.
    EXPECT_EQ(actions[0]->text(), QString("&Tisk\tCtrl+P"));
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_TRUE(actions[1]->isSeparator());
    popup->SetImages(nullptr);
}

TEST_F(MenusTest, ActionDrivesItsButtonAndMenuItem) {
    TActionList list(nullptr);
    auto* print = new TAction(Form);
    print->SetActionList(&list);
    int executed = 0;
    print->OnExecute = [&](TObject*) { ++executed; };
    bool canPrint = false;
    // The action's Enabled is recomputed from canPrint only when OnUpdate runs.
    print->OnUpdate = [&](TObject*) { print->SetEnabled(canPrint); };
    auto* button = new TBitBtn(Form);
    button->SetParent(Form);
    button->SetAction(print);
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(Form);
    menu->GetItems()->Add(item);
    item->SetAction(print);
    // The caption and shortcut are set after the button and item are linked, so the action passes
    // them on to its clients.
    print->SetCaption("Tisk vysvědčení");
    print->SetShortCut(TShortCut(scCtrl | 'P'));
    EXPECT_EQ(button->GetCaption(), "Tisk vysvědčení");
    EXPECT_EQ(item->GetCaption(), "Tisk vysvědčení");
    EXPECT_EQ(item->GetShortCut(), TShortCut(scCtrl | 'P'));

    UpdateActionLists();  // as the idle application does
    EXPECT_FALSE(button->GetEnabled());
    EXPECT_FALSE(item->GetEnabled());
    // The item follows the disabled action, and its click runs nothing.
    item->Click();
    EXPECT_EQ(executed, 0);
    canPrint = true;
    // HandleMessage waits for a message; the queued timer gives it one, and the idle update that
    // follows re-enables the action.
    QTimer::singleShot(0, [] {});  // something to handle, so the wait ends
    Application->HandleMessage();  // idle time updates the actions
    EXPECT_TRUE(button->GetEnabled());
    button->Click();
    item->Click();
    EXPECT_EQ(executed, 2);
    // Once the button has its own OnClick, a click no longer runs the action: the count stays at
    // 2.
    button->OnClick = [](TObject*) {};  // an own OnClick replaces the action's
    button->Click();
    EXPECT_EQ(executed, 2);
    // Freeing the action unlinks it from both clients and removes it from its list.
    delete print;  // the clients forget it
    EXPECT_EQ(button->GetAction(), nullptr);
    EXPECT_EQ(item->GetAction(), nullptr);
    EXPECT_EQ(list.ActionCount(), 0);
}

}  // namespace
