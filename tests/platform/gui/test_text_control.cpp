// The plain-text control's message contract: selection with its active end, replacing into
// undo, a limit that never cuts, the modified flag, notifications reflected to the owner, the
// clipboard messages and lines, all counted in characters (Czech text).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/Clipboard.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "platform/gui/TextControl.h"

namespace {

// A windowed control whose client area is the text control, recording what it is told.
class TTextHost : public TWinControl {
public:
    // The host is the text control's owner, and the extra style is kept for CreateParams.
    // OnTextSync copies each text the control reports into the host's own text, which GetText
    // reads in the tests below, so the owner's text follows even while notifications are masked
    // off.
    explicit TTextHost(TComponent* owner, uint32_t style) : TWinControl(owner), Text(this), FExtra(style) {
        Text.OnTextSync = [this](const std::string& t) { SetTextSilently(t); };
        SetTabStop(true);
    }
    // Changes counts reflected EN_CHANGE commands. Selections keeps the range of each reflected
    // notify, with the latest at the back.
    TPlainTextControl Text;
    int Changes = 0;
    std::vector<CHARRANGE> Selections;

    // Notifications are recorded before the text control sees the message, so they are counted
    // even when Text.Handle takes them. Only messages it declines go on to TWinControl.
    void Dispatch(TMessage& m) override {
        if (m.Msg == CN_COMMAND && HiWord(m.WParam) == EN_CHANGE) ++Changes;
        // Each CN_NOTIFY is read as a selection change; the event mask set in CreateWnd enables
        // only change and selection-change notifications.
        if (m.Msg == CN_NOTIFY) Selections.push_back(reinterpret_cast<TSelChange*>(m.LParam)->chrg);
        if (Text.Handle(m)) return;
        TWinControl::Dispatch(m);
    }
    // The text control answers first, and the host falls back only when it declines. After
    // Text.Destroy it declines, as AnswersTheDialogCodeOfAnEditWindow shows.
    void DefaultHandler(TMessage& m) override {
        if (!Text.DefaultHandler(m)) TWinControl::DefaultHandler(m);
    }
    // The range comes back ordered, cpMin before cpMax, whichever end is active (SETSEL 5,2 reads
    // back as 2..5).
    CHARRANGE Sel() {
        CHARRANGE r;
        Perform(EM_EXGETSEL, 0, LPARAM(&r));
        return r;
    }
    // WParam 1 asks for an undoable replacement, as with the Win32 message;
    // ReplacingGoesIntoUndoAndMarksModified depends on it.
    void Replace(const char* s) { Perform(EM_REPLACESEL, 1, LPARAM(s)); }
    void SetSel(int a, int b) {
        CHARRANGE r{a, b};
        Perform(EM_EXSETSEL, 0, LPARAM(&r));
    }

protected:
    // ORs the test parameter, 0 or ES_MULTILINE, into the host window's style; the tests expect
    // that to choose single- or multi-line behaviour.
    void CreateParams(TCreateParams& p) override {
        TWinControl::CreateParams(p);
        p.Style |= FExtra;
    }
    // The order matters: the host window first, then the text control inside it, then the event
    // mask. Without ENM_CHANGE and ENM_SELCHANGE no notification reaches Dispatch, as the masked
    // part of NotificationsReachTheOwner confirms.
    void CreateWnd() override {
        TWinControl::CreateWnd();
        Text.Create();
        Perform(EM_SETEVENTMASK, 0, LPARAM(ENM_CHANGE | ENM_SELCHANGE));
    }

private:
    uint32_t FExtra;
};

class TextControlTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(40, 40, 300, 200);
        Host = new TTextHost(Form, GetParam());
        Host->SetParent(Form);
        // A multi-line host gets a 100-pixel height so that several lines fit; a single-line host
        // gets one row of 22.
        Host->SetBounds(10, 10, 200, GetParam() & ES_MULTILINE ? 100 : 22);
        TestKit::ShowAndActivate(Form);
        // Forces the host window, and with it the text control, to exist even if showing the form
        // has not yet created it.
        Host->HandleNeeded();
    }
    void TearDown() override { delete Form; }
    TForm* Form = nullptr;
    TTextHost* Host = nullptr;
};

TEST_P(TextControlTest, SelectionKeepsItsActiveEnd) {
    Host->Text.SetText("žluťoučký kůň");
    Host->Perform(EM_SETSEL, 5, 2);  // caret at 2
    EXPECT_EQ(Host->Sel().cpMin, 2);
    EXPECT_EQ(Host->Sel().cpMax, 5);
    // On "žluťoučký kůň" (13 characters) the range 2..5 removes "uťo" and "X" goes in, leaving 11
    // characters.
    Host->Replace("X");  // replaces the selection whatever its direction
    EXPECT_EQ(Host->GetText(), "žlXučký kůň");
    Host->SetSel(0, -1);
    // Select-all reads back as 11, counted in characters, not in UTF-8 bytes.
    EXPECT_EQ(Host->Sel().cpMax, 11);
    Host->Perform(EM_SETSEL, 1000, -1);  // large start: the end, nothing selected
    EXPECT_EQ(Host->Sel().cpMin, 11);
    EXPECT_EQ(Host->Sel().cpMax, 11);
    Host->SetSel(3, 6);
    std::string sel;
    EXPECT_EQ(Host->Perform(EM_GETSELTEXT, 0, LPARAM(&sel)), 3);
    EXPECT_EQ(sel, "učk");
    EXPECT_EQ(Host->Perform(EM_GETTEXTLENGTHEX), 11);
}

TEST_P(TextControlTest, ReplacingGoesIntoUndoAndMarksModified) {
    Host->Text.SetText("abc");
    EXPECT_EQ(Host->Perform(EM_GETMODIFY), 0);
    EXPECT_EQ(Host->Perform(EM_CANUNDO), 0);
    Host->SetSel(3, 3);
    Host->Replace("d");
    Host->Replace("e");
    EXPECT_EQ(Host->GetText(), "abcde");
    EXPECT_NE(Host->Perform(EM_GETMODIFY), 0);
    ASSERT_NE(Host->Perform(EM_CANUNDO), 0);
    Host->Perform(EM_UNDO);
    // The undo step's size is not pinned, only that the text changed.
    EXPECT_NE(Host->GetText(), "abcde");
    EXPECT_NE(Host->Perform(EM_CANREDO), 0);
    Host->Perform(EM_REDO);
    EXPECT_EQ(Host->GetText(), "abcde");
    Host->Perform(EM_EMPTYUNDOBUFFER);
    EXPECT_EQ(Host->Perform(EM_CANUNDO), 0);
    EXPECT_EQ(Host->GetText(), "abcde");
    // Setting the text leaves the flag as it was, both ways.
    Host->Text.SetText("x");
    // The modified flag is set by the earlier Replace calls and survives SetText.
    EXPECT_NE(Host->Perform(EM_GETMODIFY), 0);
    Host->Perform(EM_SETMODIFY, 0);
    Host->Text.SetText("y");
    EXPECT_EQ(Host->Perform(EM_GETMODIFY), 0);
}

TEST_P(TextControlTest, LimitRefusesGrowthButNeverCuts) {
    Host->Text.SetText("ěščřž");
    Host->Perform(EM_EXLIMITTEXT, 0, 3);
    EXPECT_EQ(Host->GetText(), "ěščřž");  // what is there stays
    Host->SetSel(5, 5);
    // Text already at 5 characters against a limit of 3 has no room, so the insert is refused
    // whole.
    Host->Replace("a");
    EXPECT_EQ(Host->GetText(), "ěščřž");
    Host->SetSel(0, 5);
    // Replacing all 5 characters frees room for 3 of the 5 new ones.
    Host->Replace("12345");  // cut to the room there is
    EXPECT_EQ(Host->GetText(), "123");
    // Zero restores the default limit, which easily allows 6 characters.
    Host->Perform(EM_EXLIMITTEXT, 0, 0);  // the default limit
    Host->SetSel(3, 3);
    Host->Replace("456");
    EXPECT_EQ(Host->GetText(), "123456");
}

TEST_P(TextControlTest, NotificationsReachTheOwner) {
    Host->Changes = 0;
    Host->Text.SetText("abc");
    EXPECT_EQ(Host->Changes, 1);  // setting the text notifies too
    Host->SetSel(1, 1);
    Host->Replace("x");
    EXPECT_EQ(Host->Changes, 2);
    ASSERT_FALSE(Host->Selections.empty());
    // After "x" is inserted at 1 the caret sits at 2.
    EXPECT_EQ(Host->Selections.back().cpMin, 2);
    Host->Perform(EM_SETEVENTMASK, 0, 0);
    Host->Replace("y");
    EXPECT_EQ(Host->Changes, 2);
    // With the mask cleared, "y" still goes in at 2 and gives "axybc", but Changes stays at 2.
    EXPECT_EQ(Host->GetText(), "axybc");  // the owner's Text follows without notifications
}

TEST_P(TextControlTest, ClipboardMessages) {
    Host->Text.SetText("Příliš žluťoučký");
    Host->SetSel(0, 6);
    Host->Perform(WM_COPY);
    EXPECT_EQ(Clipboard()->GetAsText(), "Příliš");
    Host->Perform(WM_CUT);
    // "Příliš" is 6 characters, so the cut leaves the space and "žluťoučký", 10 characters, and
    // SetSel(10,10) below is the end.
    EXPECT_EQ(Host->GetText(), " žluťoučký");
    Host->SetSel(10, 10);
    Host->Perform(WM_PASTE);
    EXPECT_EQ(Host->GetText(), " žluťoučkýPříliš");
    EXPECT_NE(Host->Perform(EM_CANPASTE), 0);
    Host->SetSel(0, 1);
    Host->Perform(WM_CLEAR);
    EXPECT_EQ(Host->GetText(), "žluťoučkýPříliš");
    Host->Perform(EM_SETREADONLY, 1);
    Host->SetSel(0, 3);
    // Read-only blocks both clear and paste, so the text is unchanged.
    Host->Perform(WM_CLEAR);
    Host->Perform(WM_PASTE);
    EXPECT_EQ(Host->GetText(), "žluťoučkýPříliš");
    // A password hides the text from the clipboard.
    Host->Perform(EM_SETREADONLY, 0);
    Clipboard()->SetAsText("-");
    Host->Perform(EM_SETPASSWORDCHAR, '*');
    Host->Perform(WM_COPY);
    EXPECT_EQ(Clipboard()->GetAsText(), "-");
}

TEST_P(TextControlTest, TypedCharactersFollowCaseAndLimit) {
    Host->Text.SetText("");
    Host->Perform(EM_EXLIMITTEXT, 0, 2);
    TMessage ch{WM_CHAR, WPARAM(U'č'), 0, 0};
    for (int i = 0; i < 3; ++i) {
        // The message goes straight to the text control's DefaultHandler, bypassing the host's
        // Dispatch. Msg is set again before each call so nothing the handler leaves in the message
        // carries over.
        ch.Msg = WM_CHAR;
        Host->Text.DefaultHandler(ch);
    }
    // With a limit of 2 the third character is refused.
    EXPECT_EQ(Host->GetText(), "čč");
    EXPECT_NE(Host->Perform(EM_GETMODIFY), 0);
}

TEST_P(TextControlTest, AnswersTheDialogCodeOfAnEditWindow) {
    const bool multi = GetParam() & ES_MULTILINE;
    TMessage m{WM_GETDLGCODE, 0, 0, 0};
    ASSERT_TRUE(Host->Text.DefaultHandler(m));
    EXPECT_EQ(m.Result & (DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL),
        LRESULT(DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL));
    // Only the multi-line kind asks for every key, Enter among them.
    EXPECT_EQ((m.Result & DLGC_WANTALLKEYS) != 0, multi) << "only the multi-line kind keeps Enter";
    EXPECT_EQ(m.Result & DLGC_WANTTAB, 0) << "Tab is for the owner to want";
    Host->Text.Destroy();
    TMessage gone{WM_GETDLGCODE, 0, 0, 0};
    EXPECT_FALSE(Host->Text.DefaultHandler(gone)) << "without its widget the owner answers";
}

TEST_P(TextControlTest, LineScrollingMovesTheViewNotTheSelection) {
    const bool multi = GetParam() & ES_MULTILINE;
    std::string text;
    for (int i = 0; i < 40; ++i) text += "řádek\r";
    Host->Text.SetText(text);
    Host->SetSel(2, 4);
    EXPECT_EQ(Host->Perform(EM_LINESCROLL, 0, 10), multi ? 1 : 0);
    EXPECT_EQ(Host->Perform(EM_GETFIRSTVISIBLELINE), multi ? 10 : 0);
    Host->Perform(EM_LINESCROLL, 0, -100);  // past the top stops at the first line
    EXPECT_EQ(Host->Perform(EM_GETFIRSTVISIBLELINE), 0);
    EXPECT_EQ(Host->Sel().cpMin, 2);
    EXPECT_EQ(Host->Sel().cpMax, 4);
}

// Each test runs once as the single-line kind (0) and once as the multi-line kind, named Single
// and Multi.
INSTANTIATE_TEST_SUITE_P(BothKinds, TextControlTest, ::testing::Values(uint32_t(0), uint32_t(ES_MULTILINE)),
    [](const auto& info) { return info.param ? std::string("Multi") : std::string("Single"); });

TEST(TextControlLines, LinesAreSeparatedByOneCharacter) {
    TestKit::EnsureApplication();
    TForm form(nullptr);
    auto* host = new TTextHost(&form, ES_MULTILINE);
    host->SetParent(&form);
    host->SetBounds(0, 0, 200, 100);
    host->HandleNeeded();
    host->Text.SetText("první\r\ndruhý řádek\ntřetí");
    // CRLF and LF both become one CR, so each line break counts as one character.
    EXPECT_EQ(host->GetText(), "první\rdruhý řádek\rtřetí");
    EXPECT_EQ(host->Perform(EM_GETLINECOUNT), 3);
    EXPECT_EQ(host->Perform(EM_LINEINDEX, 1), 6);
    EXPECT_EQ(host->Perform(EM_LINEINDEX, 3), -1);
    EXPECT_EQ(host->Perform(EM_LINELENGTH, 7), 11);
    EXPECT_EQ(host->Perform(EM_LINEFROMCHAR, 19), 2);
    std::string line;
    EXPECT_EQ(host->Perform(EM_GETLINE, 1, LPARAM(&line)), 11);
    EXPECT_EQ(line, "druhý řádek");
    const std::string longLine(5000, 'x');
    host->Text.SetText(longLine);
    host->Perform(EM_GETLINE, 0, LPARAM(&line));
    // A 5000-character line comes back whole; the string is not cut to a buffer size.
    EXPECT_EQ(line.size(), 5000u);
}

}  // namespace
