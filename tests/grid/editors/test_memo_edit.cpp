// The memo editor: its lines as a string list, Enter and the arrows between editor and host,
// and the text set without change notifications. Screenshots go to $KAROMIL_SHOT_DIR.

#include <cstdlib>

#include <QtGui/QImage>

#include "EditorsFixture.h"

#include "grid/editors/dxMemoEdit.h"
#include "platform/gui/TextControl.h"
#include "tests/grid/RealInput.h"

using namespace gridtest;

namespace {

// The fixture gives each test a memo on a host that allows edits. Changes counts OnChange calls
// and is zeroed after setup, so only changes made by the test count.
class MemoEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        // A host that lets its cells be edited.
        Container->CanModify = true;
        Container->CharValid = true;
        Memo = new TdxInplaceMemoEdit(Container);
        Memo->SetParent(Container);
        Memo->OnChange = [this](TObject*) { ++Changes; };
        Memo->ShowInRect(Rect(10, 10, 200, 90));
        TestKit::ProcessEvents();
        Changes = 0;
    }
    TdxInplaceMemoEdit* Memo = nullptr;
    int Changes = 0;
};

// TdxMemoStrings reads and writes the window text by lines. Each line ends in "\r", and the final
// break does not make an extra empty line.
TEST_F(MemoEditTest, LinesOfTheWindow) {
    TdxMemoStrings* lines = Memo->GetLines();
    EXPECT_EQ(lines->GetCount(), 0);
    lines->Add("první řádek");
    lines->Add("druhý");
    EXPECT_EQ(lines->GetCount(), 2) << "the trailing break does not count";
    EXPECT_EQ(lines->Get(0), "první řádek");
    EXPECT_EQ(lines->Get(1), "druhý");
    lines->Insert(1, "vložený");
    EXPECT_EQ(lines->GetCount(), 3);
    EXPECT_EQ(lines->Get(1), "vložený");
    lines->Put(0, "změněný");
    EXPECT_EQ(lines->Get(0), "změněný");
    lines->Delete(1);
    EXPECT_EQ(lines->GetCount(), 2);
    EXPECT_EQ(lines->Get(1), "druhý");
    EXPECT_EQ(Memo->GetText(), "změněný\rdruhý\r");
    lines->Clear();
    EXPECT_EQ(lines->GetCount(), 0);
}

TEST_F(MemoEditTest, LongLinesReadBackWhole) {
    const std::string longLine(5000, 'x');
    // "\r\n" in SetTextStr splits lines, and a 5000-character line reads back whole.
    Memo->GetLines()->SetTextStr(longLine + "\r\nkonec");
    EXPECT_EQ(Memo->GetLines()->Get(0).size(), 5000u);
    EXPECT_EQ(Memo->GetLines()->Get(1), "konec");
}

// SetTextStr sets the text with change notification off, stores "\r\n" as "\r", and turns
// ENM_CHANGE back on, so a later SetText fires OnChange once.
TEST_F(MemoEditTest, SetTextStrFiresNoChange) {
    Memo->GetLines()->SetTextStr("a\r\nb");
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Memo->GetText(), "a\rb");
    EXPECT_EQ(Memo->Perform(EM_GETEVENTMASK) & ENM_CHANGE, uint32_t(ENM_CHANGE)) << "switched back on";
    Memo->SetText("c");
    EXPECT_EQ(Changes, 1);
}

TEST_F(MemoEditTest, EnterTypesALineBreakAndStaysInTheEditor) {
    Memo->SetText("ab");
    gridinput::FocusOn(Memo);
    // The caret goes between 'a' and 'b', so Enter puts the break at position 1.
    Memo->Perform(EM_SETSEL, 1, 1);
    gridinput::Press(VK_RETURN);
    EXPECT_EQ(Memo->GetText(), "a\rb");
    EXPECT_TRUE(Container->KeysDown.empty()) << "the row is not posted";
    EXPECT_EQ(Memo->GetLines()->GetCount(), 2);
}

// With a bare caret, Down moves the caret inside the memo and the host gets only an EditorKeys
// notice. With everything selected, Down and Up go to the host's KeysDown and the selection is
// kept.
TEST_F(MemoEditTest, ArrowsGoToTheHostOnlyWhenAllIsSelected) {
    Memo->SetText("jedna\rdvě");
    gridinput::FocusOn(Memo);
    Memo->Perform(EM_SETSEL, 2, 2);
    gridinput::Press(VK_DOWN);
    EXPECT_TRUE(Container->KeysDown.empty());
    EXPECT_EQ(Container->EditorKeys.size(), 1u) << "the host hears of it";
    EXPECT_EQ(Memo->Perform(EM_LINEFROMCHAR, WPARAM(Memo->GetSelStart())), 1) << "the caret went down a line";
    Memo->SelectAll();
    gridinput::Press(VK_DOWN);
    ASSERT_EQ(Container->KeysDown.size(), 1u);
    EXPECT_EQ(Container->KeysDown[0].Key, VK_DOWN);
    EXPECT_EQ(Memo->GetSelLength(), Memo->GetTextLength()) << "the memo did not move its caret";
    gridinput::Press(VK_UP);
    ASSERT_EQ(Container->KeysDown.size(), 2u);
    EXPECT_EQ(Container->KeysDown[1].Key, VK_UP);
}

TEST_F(MemoEditTest, SelectingAllInACellShowsTheFirstLine) {
    std::string text;
    // Thirty lines overflow the 80-pixel-high memo, so moving the caret to the end scrolls it.
    for (int i = 1; i <= 30; ++i) text += "řádek " + std::to_string(i) + "\r";
    Memo->SetText(text);
    Memo->MoveCaretToEnd();
    Memo->Perform(EM_SCROLLCARET);
    TestKit::ProcessEvents();
    ASSERT_GT(Memo->Perform(EM_GETFIRSTVISIBLELINE), 0) << "scrolled down to the caret";
    Memo->SelectAll();
    TestKit::ProcessEvents();
    EXPECT_EQ(Memo->Perform(EM_GETFIRSTVISIBLELINE), 0);
    EXPECT_EQ(Memo->GetSelStart(), 0);
    EXPECT_EQ(Memo->GetSelLength(), Memo->GetTextLength()) << "still everything selected";
}

TEST_F(MemoEditTest, TabsOnlyWhenWanted) {
    // DLGC_WANTTAB is returned only when WantTabs is set and the host's Tabs asks for it; a tab
    // character is then typed into the text.
    EXPECT_FALSE(Memo->Perform(WM_GETDLGCODE) & DLGC_WANTTAB);
    Memo->SetWantTabs(true);
    Container->Tabs = true;  // a grid asks its editor
    EXPECT_TRUE(Memo->Perform(WM_GETDLGCODE) & DLGC_WANTTAB);
    Memo->SetText("");
    Memo->Perform(WM_CHAR, WPARAM('\t'));
    EXPECT_EQ(Memo->GetText(), "\t");
}

TEST_F(MemoEditTest, ScreenshotOfAMemo) {
    Memo->SetScrollBars(ssVertical);
    Memo->GetLines()->SetTextStr(
        "Žák se v pololetí zlepšil v matematice.\r\nDoporučujeme více čtení.\r\nChování: "
        "příkladné, třída 4.B, školní rok 2026/2027, poznámka na více řádků.");
    // Lines are counted by the breaks in the text, so three paragraphs give 3.
    EXPECT_EQ(Memo->GetLines()->GetCount(), 3);
    const char* dir = std::getenv("KAROMIL_SHOT_DIR");
    if (!dir || !*dir) return;
    TestKit::ProcessEvents();
    TestKit::Grab(Container).save(QString::fromStdString(std::string(dir) + "/memo-editor.png"));
}

}  // namespace
