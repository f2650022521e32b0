// The text editor over the platform's text control: case, limit, the two change paths, the
// context menu's enabling table, selection change and the formatting rectangle.

#include "EditorsFixture.h"

#include "grid/editors/dxTextEdit.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TextControl.h"
#include "tests/grid/RealInput.h"

using namespace gridtest;

namespace {

// Fixture that shows one in-place text editor in the shared container, which allows modification
// and accepts characters, and counts its OnChange events in Changes, which starts at zero for each
// test.
class TextEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        // A host that lets its cells be edited.
        Container->CanModify = true;
        Container->CharValid = true;
        Text = new TdxInplaceTextEdit(Container);
        Text->SetParent(Container);
        Text->OnChange = [this](TObject*) { ++Changes; };
        // ShowInRect gives the editor its window in a 140 by 20 rectangle, and processing events
        // lets that window settle before any test sends it messages.
        Text->ShowInRect(Rect(10, 10, 150, 30));
        TestKit::ProcessEvents();
    }
    // Reads the selection from the control itself with EM_EXGETSEL, so tests check what the window
    // holds; EM_SETSEL(2, 1) reads back as cpMin 1 and cpMax 2.
    CHARRANGE Sel() {
        CHARRANGE r;
        Text->Perform(EM_EXGETSEL, 0, LPARAM(&r));
        return r;
    }
    // Looks a context-menu item up by its tag, not its position, and returns nullptr when no
    // top-level item carries the tag. The tests use -1 for Undo, -3 for Cut, -4 for Copy, -6 for
    // Delete and -7 for Select All.
    TMenuItem* MenuItem(int tag) {
        TMenuItem* root = Text->ContextMenu()->GetItems();
        for (int i = 0; i < root->Count(); ++i)
            if (root->Items(i)->GetTag() == tag) return root->Items(i);
        return nullptr;
    }
    TdxInplaceTextEdit* Text = nullptr;
    int Changes = 0;
};

// A negative limit is stored as 0, and the stored-values mask still records it as set.
// RestoreDefaults returns the limit to 0.
TEST_F(TextEditTest, NegativeMaxLengthIsTheDefaultLimit) {
    Text->SetMaxLength(-5);
    EXPECT_EQ(Text->GetMaxLength(), 0);
    EXPECT_TRUE(Text->GetStoredValues() & dxsvMaxLength);
    Text->SetMaxLength(3);
    Text->SetText("dlouhý");  // a limit refuses typing, it does not cut
    EXPECT_EQ(Text->GetText(), "dlouhý");
    Text->RestoreDefaults();
    EXPECT_EQ(Text->GetMaxLength(), 0);
}

// Changing the case rewrites the text but leaves the modified flag and the selection as they were.
TEST_F(TextEditTest, UpperCaseKeepsSelectionAndModifiedFlag) {
    Text->SetText("abc");
    Text->SetModified(false);
    Text->Perform(EM_SETSEL, 2, 1);
    Text->SetCharCase(ecUpperCase);
    EXPECT_EQ(Text->GetText(), "ABC");
    EXPECT_FALSE(Text->GetModified());
    EXPECT_EQ(Sel().cpMin, 1);
    EXPECT_EQ(Sel().cpMax, 2);
    // Czech letters too, and what is typed.
    Text->SetText("žluťoučký");
    EXPECT_EQ(Text->GetText(), "ŽLUŤOUČKÝ");
    // With the caret at 9, after the ninth letter, the typed ř goes to the end. It is upper-cased
    // on the way in and, because it was typed, it sets the modified flag.
    Text->Perform(EM_SETSEL, 9, 9);
    Text->Perform(WM_CHAR, WPARAM(U'ř'));
    EXPECT_EQ(Text->GetText(), "ŽLUŤOUČKÝŘ");
    EXPECT_TRUE(Text->GetModified());
    // Switching to lower case converts the whole text, including the typed letter.
    Text->SetCharCase(ecLowerCase);
    EXPECT_EQ(Text->GetText(), "žluťoučkýř");
}

// SetText and typing each raise OnChange exactly once. SetEditValue, which is how the host assigns
// a value, raises none and also clears the undo buffer.
TEST_F(TextEditTest, ChangeFiresOncePerPathAndNeverWhileAssigning) {
    Changes = 0;
    Text->SetText("okno");  // with the window: EN_CHANGE
    EXPECT_EQ(Changes, 1);
    Text->Perform(EM_SETSEL, 4, 4);
    // Typing '!' at the end of "okno" is the second change.
    Text->Perform(WM_CHAR, WPARAM('!'));
    EXPECT_EQ(Changes, 2);
    Text->SetEditValue(Variant("přiřazeno"));
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(Text->GetText(), "přiřazeno");
    EXPECT_FALSE(Text->CanUndo()) << "assigning empties undo";

    // This editor is built on the stack and never shown, so it has no window, and the same change
    // rules must hold without one.
    TdxInplaceTextEdit windowless(Container);
    int changes = 0;
    windowless.OnChange = [&](TObject*) { ++changes; };
    windowless.SetText("bez okna");  // without the window: CM_TEXTCHANGED
    EXPECT_EQ(changes, 1);
    // Confirms that SetText raised its change without creating a window.
    EXPECT_FALSE(windowless.HandleAllocated());
    windowless.SetEditValue(Variant("přiřazeno"));
    EXPECT_EQ(changes, 1);
    windowless.SetModified(true);  // kept while there is no window, handed to it later
    EXPECT_TRUE(windowless.GetModified());
}

// Turning the selection bar on re-creates the window. The text, the modified flag and the new
// ES_SELECTIONBAR style must all be present in the new window.
TEST_F(TextEditTest, ModifiedSurvivesWindowRecreation) {
    Text->SetText("abc");
    Text->SetModified(true);
    Text->SetSelectionBar(true);  // re-creates the window
    EXPECT_TRUE(Text->GetModified());
    EXPECT_EQ(Text->GetText(), "abc");
    EXPECT_TRUE(Text->GetWindowStyle() & ES_SELECTIONBAR);
}

// One row of the enabling table: the text, the selection range, the read-only and password
// settings, and the expected enabled state of Cut, Copy, Delete and Select All.
struct MenuCase {
    const char* Name;
    const char* TextValue;
    int SelFrom, SelTo;
    bool ReadOnly;
    char32_t Password;
    bool Cut, Copy, Delete, SelectAllItem;
};

class MenuEnabling : public TextEditTest, public ::testing::WithParamInterface<MenuCase> {};

// The state is set first and UpdateContextMenu is called last, so the enabled states that are read
// reflect this row's text, password, read-only setting and selection.
TEST_P(MenuEnabling, ItemsFollowSelectionEditabilityAndPassword) {
    const MenuCase& c = GetParam();
    Text->SetText(c.TextValue);
    Text->SetPasswordChar(c.Password);
    Text->SetReadOnly(c.ReadOnly);
    Text->Perform(EM_SETSEL, c.SelFrom, c.SelTo);
    Text->UpdateContextMenu();
    EXPECT_EQ(MenuItem(-3)->GetEnabled(), c.Cut);
    EXPECT_EQ(MenuItem(-4)->GetEnabled(), c.Copy);
    EXPECT_EQ(MenuItem(-6)->GetEnabled(), c.Delete);
    EXPECT_EQ(MenuItem(-7)->GetEnabled(), c.SelectAllItem);
}

// With no selection, Cut, Copy and Delete are off. With the whole text selected, Select All is
// off. Read-only keeps Copy only. A password turns off Cut and Copy but not Delete. Empty text
// turns off all four.
INSTANTIATE_TEST_SUITE_P(Table, MenuEnabling,
    ::testing::Values(MenuCase{"NoSelection", "text", 1, 1, false, 0, false, false, false, true},
        MenuCase{"PartSelected", "text", 1, 3, false, 0, true, true, true, true},
        MenuCase{"AllSelected", "text", 0, 4, false, 0, true, true, true, false},
        MenuCase{"ReadOnly", "text", 1, 3, true, 0, false, true, false, true},
        MenuCase{"Password", "heslo", 0, 2, false, U'*', false, false, true, true},
        MenuCase{"EmptyText", "", 0, 0, false, 0, false, false, false, false}),
    [](const auto& i) { return std::string(i.param.Name); });

// The menu holds nine items in a fixed order, with two separators. Clicking an item by its tag
// acts on the control.
TEST_F(TextEditTest, MenuHasItsNineItemsAndRunsThemByTag) {
    TMenuItem* root = Text->ContextMenu()->GetItems();
    ASSERT_EQ(root->Count(), 9);
    const char* captions[] = {"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(root->Items(i)->GetCaption(), captions[i]);

    Text->SetText("kopie");
    Text->Perform(EM_SETSEL, 0, 3);
    Text->UpdateContextMenu();
    MenuItem(-4)->Click();
    // Selecting 0..3 of "kopie" puts "kop" on the clipboard, and Delete then leaves "ie".
    EXPECT_EQ(Clipboard()->GetAsText(), "kop");
    MenuItem(-6)->Click();
    EXPECT_EQ(Text->GetText(), "ie");
    // The menu is updated again so that Undo is enabled after the delete before it is checked and
    // clicked.
    Text->UpdateContextMenu();
    EXPECT_TRUE(MenuItem(-1)->GetEnabled());
    MenuItem(-1)->Click();
    EXPECT_EQ(Text->GetText(), "kopie");
    MenuItem(-7)->Click();
    // Select All covers all five characters.
    EXPECT_EQ(Sel().cpMax - Sel().cpMin, 5);
}

// The editor's own menu appears for a point inside its client area and for the keyboard point (-1,
// -1). It does not appear for a point outside the client area, or once the form has a popup menu
// of its own.
TEST_F(TextEditTest, MenuPopsUpOnlyWithoutAPopupMenuAlongTheParents) {
    int shown = 0;
    // The hook stands in for the real popup and counts only the editor's menu; returning nullptr
    // means no item was chosen.
    SetPopupMenuHook([&](TPopupMenu* menu, TPoint) -> TMenuItem* {
        if (menu == Text->ContextMenu()) ++shown;
        return nullptr;
    });
    const TPoint inside = Text->ClientToScreen({5, 5});
    Text->Perform(WM_CONTEXTMENU, 0, PointToLParam(inside));
    EXPECT_EQ(shown, 1);
    Text->Perform(WM_CONTEXTMENU, 0, PointToLParam({-1, -1}));  // keyboard: at the caret
    EXPECT_EQ(shown, 2);
    Text->Perform(WM_CONTEXTMENU, 0, PointToLParam(Text->ClientToScreen({-30, 5})));
    EXPECT_EQ(shown, 2) << "a point outside the client area shows nothing";
    auto* formMenu = new TPopupMenu(Form);
    Form->SetPopupMenu(formMenu);
    Text->Perform(WM_CONTEXTMENU, 0, PointToLParam(inside));
    EXPECT_EQ(shown, 2);
    SetPopupMenuHook(nullptr);
}

// EM_SETSEL fires OnSelectionChange at least once. MoveCaretToEnd leaves an empty selection at 5,
// the length of "řádek" in characters.
TEST_F(TextEditTest, SelectionChangeAndCaretToEnd) {
    int selChanges = 0;
    Text->OnSelectionChange = [&](TObject*) { ++selChanges; };
    Text->SetText("řádek");
    Text->Perform(EM_SETSEL, 1, 3);
    EXPECT_GE(selChanges, 1);
    Text->MoveCaretToEnd();
    EXPECT_EQ(Sel().cpMin, 5);
    EXPECT_EQ(Sel().cpMax, 5);
    EXPECT_EQ(Text->GetSelStart(), 5);
    // A start of 1 and a length of 2 select "ád".
    Text->SetSelStart(1);
    Text->SetSelLength(2);
    std::string sel;
    Text->GetSelText(sel);
    EXPECT_EQ(sel, "ád");
    // With a size of 1, GetSelTextBuf copies one character, returns 1 and writes a terminating
    // zero after it.
    char32_t buf[3];
    EXPECT_EQ(Text->GetSelTextBuf(buf, 1), 1);
    EXPECT_EQ(buf[0], U'á');
    EXPECT_EQ(buf[1], 0u);
}

// A text editor on a form (not in a cell), entered with Tab from the control before it.
TEST_F(TextEditTest, AutoSelectOnEnterOnlyWhenAsked) {
    // A plain edit placed before the editor gives the Tab a control to come from.
    auto* before = new TEdit(Form);
    before->SetParent(Form);
    before->SetBounds(10, 280, 100, 22);
    auto* free = new TdxInplaceTextEdit(Form);
    free->SetParent(Form);
    free->SetBounds(120, 280, 150, 22);
    free->SetTabStop(true);
    free->SetVisible(true);
    free->SetText("vše");
    TestKit::ProcessEvents();
    // Each pass focuses the plain edit, collapses the editor's selection at 1 and tabs in. With
    // AutoSelect, all three characters of "vše" are selected; without it, the selection stays
    // empty.
    for (bool autoSelect : {true, false}) {
        free->SetAutoSelect(autoSelect);
        gridinput::FocusOn(before);
        free->Perform(EM_SETSEL, 1, 1);
        gridinput::Press(VK_TAB);
        ASSERT_TRUE(free->Focused());
        CHARRANGE r;
        free->Perform(EM_EXGETSEL, 0, LPARAM(&r));
        EXPECT_EQ(r.cpMax - r.cpMin, autoSelect ? 3 : 0) << autoSelect;
    }
}

// Read-only blocks typed characters but not EM_REPLACESEL sent by the program, so the replace with
// "" empties the text. After the text is restored, typing 'x' over a full selection changes
// nothing.
TEST_F(TextEditTest, ReadOnlyReachesTheControl) {
    Text->SetText("pevný");
    Text->SetReadOnly(true);
    Text->Perform(EM_SETSEL, 0, 5);
    Text->Perform(WM_CHAR, WPARAM('x'));
    Text->Perform(EM_REPLACESEL, 0, LPARAM(""));  // the program may still replace
    EXPECT_EQ(Text->GetText(), "");
    Text->SetText("pevný");
    Text->Perform(EM_SETSEL, 0, 5);
    Text->Perform(WM_CHAR, WPARAM('x'));
    EXPECT_EQ(Text->GetText(), "pevný");
}

}  // namespace
