// The pick-list editor and its popup list: completion, list style, stepping, the drop-down
// protocol with a list that never takes the focus, the list's typed search, and a picture of an
// open list under its editor.

#include "EditorsFixture.h"
#include "PopupShot.h"

#include "grid/editors/dxPickEdit.h"
#include "platform/classes/StringList.h"

using namespace gridtest;

namespace {

// The fixture gives a pick editor three items. Two of them begin with "Alpha", which makes
// completion order visible.
class PickEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        Container->CanModify = true;
        Container->CharValid = true;
        Pick = new TdxInplacePickEdit(Container);
        Pick->SetParent(Container);
        Pick->GetItems()->Add("Alpha");
        Pick->GetItems()->Add("Beta");
        Pick->GetItems()->Add("Alphabet");
        Pick->ShowInRect(Rect(10, 10, 150, 30));
        TestKit::ProcessEvents();
    }
    void Type(const std::string& text) {
        // Each character is sent as a Qt key, offset from Key_A by its upper-case letter, with the
        // character itself as the text.
        for (char c : text) TestKit::Key(Qt::Key_A + (std::toupper(c) - 'A'), Qt::NoModifier, std::string(1, c));
    }
    // The pair is the selection as [start, end).
    std::pair<int, int> Sel() { return {Pick->GetSelStart(), Pick->GetSelStart() + Pick->GetSelLength()}; }
    TdxInplacePickEdit* Pick = nullptr;
};

// "a" completes to the first item that begins with it, Alpha (index 0, before Alphabet at 2), and
// selects the added tail 1..5 so the next key replaces it. After "alphab", six typed characters,
// the tail "et" is 6..8.
TEST_F(PickEditTest, TypingCompletesWithTheFirstItemAndSelectsTheCompletion) {
    Type("a");
    EXPECT_EQ(Pick->GetText(), "Alpha");
    EXPECT_EQ(Sel(), std::make_pair(1, 5));
    EXPECT_TRUE(Pick->ListVisible()) << "the list opens at the first character";
    EXPECT_TRUE(Pick->Focused()) << "and the focus stays in the editor";
    Type("lphab");
    EXPECT_EQ(Pick->GetText(), "Alphabet");
    EXPECT_EQ(Sel(), std::make_pair(6, 8));
    EXPECT_EQ(Pick->PickList()->GetItemIndex(), 2) << "the list follows the text";
}

TEST_F(PickEditTest, ACharacterNoItemBeginsWithKeepsTheTypedText) {
    Type("x");
    EXPECT_EQ(Pick->GetText(), "x");
    EXPECT_EQ(Sel(), std::make_pair(1, 1));
}

// FindItem returns the first index whose text begins with the argument, ignoring case, Czech
// letters included. An empty argument, or one longer than any match, gives -1.
TEST_F(PickEditTest, FindItemIsACaseInsensitivePrefixSearch) {
    Pick->GetItems()->Add("Šťastný");
    const struct {
        const char* Text;
        int Index;
    } cases[] = {{"", -1}, {"a", 0}, {"ALPHAB", 2}, {"b", 1}, {"Alphabets", -1}, {"šŤ", 3}, {"z", -1}};
    for (const auto& c : cases) EXPECT_EQ(Pick->FindItem(c.Text), c.Index) << c.Text;
}

// In list style Backspace only shortens the matched prefix, so six presses still leave "Beta".
// CanDeleteText lets Delete on a full selection empty it.
TEST_F(PickEditTest, InListStyleBackspaceShortensThePrefixAndNeverEmptiesTheValue) {
    Pick->SetDropDownListStyle(true);
    Pick->SetEditValue(Variant("Beta"));
    Pick->SelectAll();
    for (int i = 0; i < 6; ++i) TestKit::Key(Qt::Key_Backspace, Qt::NoModifier, "\b");
    EXPECT_EQ(Pick->GetText(), "Beta");

    Pick->SetCanDeleteText(true);
    Pick->SelectAll();
    TestKit::Key(Qt::Key_Delete);
    EXPECT_EQ(Pick->GetText(), "");
}

TEST_F(PickEditTest, EnterClosingTheListTakesItsItemAndTypesNoLineBreak) {
    Type("b");
    ASSERT_TRUE(Pick->ListVisible());
    // "b" chose Beta at 1; Down moves the list to Alphabet at 2, which Enter then takes.
    TestKit::Key(Qt::Key_Down);  // forwarded to the list
    EXPECT_EQ(Pick->PickList()->GetItemIndex(), 2);
    TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_FALSE(Pick->ListVisible());
    EXPECT_FALSE(Pick->PickList()->GetVisible());
    EXPECT_EQ(Pick->GetText(), "Alphabet");
    EXPECT_TRUE(Container->KeysDown.empty()) << "Enter does not reach the host";
}

// Tab is swallowed while the list is open. Escape closes it without taking the list's item, so the
// completed "Beta" stays.
TEST_F(PickEditTest, EscAndTabWhileTheListIsOpen) {
    Type("b");
    ASSERT_TRUE(Pick->ListVisible());
    TestKit::Key(Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_TRUE(Pick->ListVisible()) << "Tab is swallowed";
    EXPECT_TRUE(Container->KeysDown.empty());
    TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_FALSE(Pick->ListVisible());
    EXPECT_EQ(Pick->GetText(), "Beta") << "closing without accepting keeps the text";
}

TEST_F(PickEditTest, F4OpensAndClosesAndTheButtonPressClosesAnOpenList) {
    TestKit::Key(Qt::Key_F4);
    EXPECT_TRUE(Pick->ListVisible());
    EXPECT_TRUE(Pick->IsDroppedDown());
    TestKit::Key(Qt::Key_F4);
    EXPECT_FALSE(Pick->ListVisible());
    // SetDroppedDown(true) opens the list only once pending events run; pressing the drop-down
    // button closes an open list.
    Pick->SetDroppedDown(true);
    EXPECT_FALSE(Pick->ListVisible()) << "opened after the current message";
    TestKit::ProcessEvents();
    EXPECT_TRUE(Pick->ListVisible());
    Pick->ButtonDown(false, 0);
    EXPECT_FALSE(Pick->ListVisible());
}

// ListKeyHook(step, wrap) moves from the item that matches the current value. Alpha+1 gives Beta.
// From Delta, -1 gives Gamma; +5 from Gamma stops at Delta, index 3. With wrap, +1 from Delta goes
// to Alpha.
TEST_F(PickEditTest, SteppingStartsFromTheCurrentCellsValue) {
    Pick->GetItems()->Clear();
    for (const char* s : {"Alpha", "Beta", "Gamma", "Delta"}) Pick->GetItems()->Add(s);
    Pick->SetEditValue(Variant("Alpha"));
    Pick->ListKeyHook(1, false);
    EXPECT_EQ(Pick->GetText(), "Beta");
    // The host moves the editor to another row.
    Pick->SetEditValue(Variant("Delta"));
    Pick->ListKeyHook(-1, false);
    EXPECT_EQ(Pick->GetText(), "Gamma");
    Pick->ListKeyHook(5, false);
    EXPECT_EQ(Pick->GetText(), "Delta") << "no wrap past the end";
    Pick->ListKeyHook(1, true);
    EXPECT_EQ(Pick->GetText(), "Alpha") << "wrapping";
}

TEST_F(PickEditTest, TheWheelStepsThroughTheItemsWhileTheListIsClosed) {
    Pick->SetEditValue(Variant("Alpha"));
    TestKit::ProcessEvents();
    // With the list closed, a notch down steps to the next item instead of scrolling the host
    // three lines as the plain editor does.
    TestKit::Wheel(Pick, Point(10, 5), -WHEEL_DELTA);
    EXPECT_EQ(Pick->GetText(), "Beta");
    EXPECT_TRUE(Container->VScrolls.empty()) << "the host does not scroll as well";
}

TEST_F(PickEditTest, TheListOpensBelowTheEditorAtLeastAsWideAsItsBorder) {
    TestKit::Key(Qt::Key_F4);
    ASSERT_TRUE(Pick->ListVisible());
    TRect editor;
    GetWindowRect(Pick->WindowHandle(), editor);
    TdxPopupPickListBox* list = Pick->PickList();
    // Both are screen rectangles; the list's client height is exactly three measured items, one
    // for each entry.
    EXPECT_NEAR(list->GetTop(), editor.Bottom, 1) << "right below the editor";
    EXPECT_GE(list->GetWidth(), Pick->GetWidth() - 4);
    EXPECT_EQ(list->GetClientHeight(), 3 * list->MeasuredItemHeight());

    gridtest::SaveFormWithPopup(Form, list, "pick_list_open.png");
}

class PickListSearchTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        // The tick source returns Now, so the search pause is set by the test.
        SetTickSource([this] { return Now; });
        List = new TCustomdxPopupPickListBox(Form);
        List->SetParent(Form);
        for (const char* s : {"Novák", "Nováková", "Procházka", "Růžička", "Řezníček"}) List->GetItems()->Add(s);
    }
    void TearDown() override {
        SetTickSource(nullptr);
        EditorsTest::TearDown();
    }
    // The handler itself is under test: the list is a pop-up window that never takes the
    // keyboard; the grid's filter drop-down owning it hands it the characters typed there.
    void Press(char32_t ch) {
        char32_t key = ch;
        // SearchKey takes the character by reference and sets it to 0 once consumed.
        List->SearchKey(key);
        EXPECT_EQ(key, 0u);
    }
    DWORD Now = 100000;
    TCustomdxPopupPickListBox* List = nullptr;
};

TEST_F(PickListSearchTest, TypedCharactersSelectTheFirstItemFromTheTop) {
    // "pR" matches Procházka at 2 whatever the case; the later 'x' matches nothing, so it is not
    // kept and the selection stays.
    Press(U'p');
    Press(U'R');
    EXPECT_EQ(List->GetItemIndex(), 2);
    Press(U'x');  // matches nothing: dropped, the selection stays
    EXPECT_EQ(List->SearchText(), "pR");
    EXPECT_EQ(List->GetItemIndex(), 2);
    // 2001 ticks is past the pause, so 'ř' starts a new search and finds Řezníček at 4, not
    // Růžička at 3. Character 8 then removes the last search character.
    Now += 2001;
    Press(U'ř');  // after the pause a new search, Czech letters folded
    EXPECT_EQ(List->SearchText(), "ř");
    EXPECT_EQ(List->GetItemIndex(), 4);
    char32_t back = 8;
    List->SearchKey(back);
    EXPECT_EQ(List->SearchText(), "");
}

TEST_F(PickListSearchTest, TheSearchKeepsAtMost32Characters) {
    List->GetItems()->Add(std::string(40, 'a'));
    // The 33 presses come 10 ticks apart, so they stay one search; the 33rd is dropped at the
    // 32-character limit.
    for (int i = 0; i < 33; ++i) {
        Now += 10;
        Press(U'a');
    }
    EXPECT_EQ(List->SearchText(), std::string(32, 'a'));
}

}  // namespace

namespace {

class MRUEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        Container->CanModify = true;
        Container->CharValid = true;
        MRU = new TdxInplaceMRUEdit(Container);
        MRU->SetParent(Container);
        // Clicks counts OnButtonClick calls from the ellipsis button.
        MRU->OnButtonClick = [this](TObject*) { ++Clicks; };
        MRU->ShowInRect(Rect(10, 10, 150, 30));
        TestKit::ProcessEvents();
    }
    std::vector<std::string> Items() {
        std::vector<std::string> v;
        for (int i = 0; i < MRU->GetItems()->Count(); ++i) v.push_back(MRU->GetItems()->Strings(i));
        return v;
    }
    TdxInplaceMRUEdit* MRU = nullptr;
    int Clicks = 0;
};

// ValidateEdit on a modified editor puts the text at the top, and a repeated "Novák" is moved up,
// not added again. 2 entries plus 6 more make 8, and the count stays at 7. A limit of 0 keeps all
// 13, a limit of 3 keeps the newest three, and a negative limit is stored as 0.
TEST_F(MRUEditTest, ValidatedValuesGoToTheTopOnceAndTheOldestFallOut) {
    for (const char* s : {"Novák", "Dvořák", "Novák"}) {
        MRU->SetText(s);
        MRU->SetModified(true);
        MRU->ValidateEdit();
    }
    EXPECT_EQ(Items(), (std::vector<std::string>{"Novák", "Dvořák"}));
    MRU->AddMRUItem("");
    EXPECT_EQ(Items().size(), 2u) << "an empty value is no entry";
    for (int i = 1; i <= 6; ++i) MRU->AddMRUItem("Žák " + std::to_string(i));
    EXPECT_EQ(Items().size(), 7u);
    EXPECT_EQ(Items().front(), "Žák 6");
    EXPECT_EQ(Items().back(), "Novák") << "the eighth value pushed out the oldest, Dvořák";
    MRU->SetMaxItemCount(0);
    for (int i = 7; i <= 12; ++i) MRU->AddMRUItem("Žák " + std::to_string(i));
    EXPECT_EQ(Items().size(), 13u) << "0 keeps every value";
    MRU->SetMaxItemCount(3);
    EXPECT_EQ(Items(), (std::vector<std::string>{"Žák 12", "Žák 11", "Žák 10"}));
    MRU->SetMaxItemCount(-4);
    EXPECT_EQ(MRU->GetMaxItemCount(), 0);
}

TEST_F(MRUEditTest, TheEllipsisButtonFiresItsEventAndNeverOpensTheList) {
    MRU->AddMRUItem("Novák");
    // CreateViewData and CalcViewInfo lay out the buttons, which are read through the drop-down
    // view data.
    auto vd = MRU->CreateViewData(false);
    TdxEditViewInfo info;
    MRU->EditClass().CalcViewInfo(*vd, false, info);
    const auto& d = static_cast<const TdxDropDownEditViewData&>(*vd);
    ASSERT_EQ(d.ButtonCount, 2);
    EXPECT_EQ(d.Buttons[0].Kind, bkDown);
    EXPECT_EQ(d.Buttons[1].Kind, bkEllipsis);

    // Pressing the ellipsis button, index 1, leaves the list closed. ButtonClick(1) and Ctrl+Enter
    // each fire OnButtonClick, and Ctrl+Enter does not reach the host.
    MRU->ButtonDown(true, 1);
    TestKit::ProcessEvents();
    EXPECT_FALSE(MRU->ListVisible());
    MRU->ButtonClick(1);
    EXPECT_EQ(Clicks, 1);
    TestKit::Key(Qt::Key_Return, Qt::ControlModifier, "\r");
    EXPECT_EQ(Clicks, 2);
    EXPECT_TRUE(Container->KeysDown.empty());
}

}  // namespace
