// The mask editor under the offscreen platform: shown text and value, typing into the picture,
// caret skipping, deletion, the clipboard, and validation when leaving. The date separator is
// the Czech ".". Screenshots go to $KAROMIL_SHOT_DIR when it is set.

#include <cstdlib>

#include <QtGui/QImage>

#include "EditorsFixture.h"
#include "tests/grid/RealInput.h"

#include "grid/editors/dxMaskEdit.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/TextControl.h"
#include "platform/rtl/Strings.h"

using namespace gridtest;

namespace {

// The fixture gives each test a new mask editor on a host that allows edits. It is shown in
// (10,10,170,30) and holds the focus, so simulated keys reach it.
class MaskEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        // A host that lets its cells be edited.
        Container->CanModify = true;
        Container->CharValid = true;
        Mask = new TdxInplaceMaskEdit(Container);
        Mask->SetParent(Container);
        Mask->ShowInRect(Rect(10, 10, 170, 30));
        TestKit::ProcessEvents();
        gridinput::FocusOn(Mask);
    }
    // GetEditText gives the text as displayed, blanks and literals included; Value below gives
    // what the mask yields.
    std::string Shown() {
        std::string s;
        Mask->GetEditText(s);
        return s;
    }
    std::string Value() {
        std::string s;
        Mask->GetText(s);
        return s;
    }
    // EM_EXGETSEL fills cpMin and cpMax; a one-character range marks the position under the caret.
    CHARRANGE Sel() {
        CHARRANGE r;
        Mask->Perform(EM_EXGETSEL, 0, LPARAM(&r));
        return r;
    }
    // Keys and characters as the keyboard sends them to the focused editor.
    void Type(const char* text) { gridinput::Type(text); }
    void Key(WORD key, TShiftState shift = {}) { gridinput::Press(key, shift); }
    TdxInplaceMaskEdit* Mask = nullptr;
};

// A mask has up to three ';'-separated parts: the picture, 1 or 0 for whether literals are kept in
// the value, and the blank character. For example, "99/99/0000;1;_" with "1.2.2024" pads each
// short field with a blank, shows "1_.2_.2024" with '/' as '.', and gives a value with spaces for
// blanks. A leading '!' right-aligns the text into the fields, so "122024" becomes "__.12.2024".
TEST_F(MaskEditTest, ShownTextAndValue) {
    struct Case {
        const char* EditMask;
        const char* Set;
        const char* Shown;
        const char* Value;
    } cases[] = {
        {"!99/99/00;1;_", "", "__.__.__", "  .  .  "},
        {"000;0;_", "12", "12_", "12"},
        {"99/99/0000;1;_", "1.2.2024", "1_.2_.2024", "1 .2 .2024"},
        {"!99/99/0000;0;_", "122024", "__.12.2024", "122024"},
        {"(999) 000-0000;0;*", "1234567", "(123) 456-7***", "1234567"},
        {"9;0", "5", "5;_", "5; "},  // three characters: no fields, the semicolon is a literal
        {">LL-LL;0; ", "čřŠŽ", "čř-ŠŽ", "čřŠŽ"},
    };
    // Each case clears the mask and the text afterwards, so the next case starts empty.
    for (const auto& c : cases) {
        Mask->SetEditMask(c.EditMask);
        Mask->SetText(c.Set);
        EXPECT_EQ(Shown(), c.Shown) << c.EditMask;
        EXPECT_EQ(Value(), c.Value) << c.EditMask;
        Mask->SetEditMask("");
        Mask->Clear();
    }
}

TEST_F(MaskEditTest, AnEmptyMaskedValueDisplaysAsEmpty) {
    Mask->SetEditMask("99/99/0000;1;_");
    // It is seeded with "x" so that the first check proves GetDisplayText overwrites it.
    std::string display = "x";
    Mask->GetDisplayText(display);
    EXPECT_EQ(display, "");
    Mask->SetIgnoreMaskBlank(true);
    Mask->GetDisplayText(display);
    EXPECT_EQ(display, "__.__.____");
    // An empty Variant still yields the picture, with its literals kept and spaces for blanks.
    Mask->SetEditValue(Variant());
    Variant v;
    Mask->GetEditValue(v);
    EXPECT_EQ(VarToStr(v), "  .  .    ");
}

// "3112" fills positions 0, 1, 3 and 4, and the caret jumps the literal at 5 to land on 6.
TEST_F(MaskEditTest, TypingFollowsThePictureAndSkipsLiterals) {
    Mask->SetEditMask("99/99/0000;1;_");
    Mask->PlaceCaret(0);
    Type("3112");
    EXPECT_EQ(Shown(), "31.12.____");
    EXPECT_EQ(Sel().cpMin, 6) << "the caret skipped the second literal";
    EXPECT_EQ(Sel().cpMax, 7) << "the character under the caret shows selected";
    // 'x' is refused by a digit position: there is one beep and the text stays, while Modified
    // remains set from the digits typed before.
    Type("x");
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Shown(), "31.12.____");
    EXPECT_TRUE(Mask->GetModified());
}

TEST_F(MaskEditTest, TypingTheNextLiteralJumpsPastIt) {
    Mask->SetEditMask("(999) 000-0000;0;_");
    // The caret starts at 1, just after '('. "12" fills positions 1 and 2, and ')' matches the
    // next literal, so the caret passes ") " to 6 and position 3 stays blank.
    Mask->PlaceCaret(1);
    Type("12)");
    EXPECT_EQ(Beeps, 0);
    EXPECT_EQ(Sel().cpMin, 6) << "after \") \"";
    Type("a");
    EXPECT_EQ(Beeps, 1);
    Type("555");
    EXPECT_EQ(Shown(), "(12_) 555-____");
    EXPECT_EQ(Beeps, 1);
}

// '>' upper-cases the letters typed after it and '<' lower-cases them, Czech letters included.
TEST_F(MaskEditTest, UpperCaseDirectiveTurnsCzechLetters) {
    Mask->SetEditMask(">LLL");
    Mask->PlaceCaret(0);
    Type("čřž");
    EXPECT_EQ(Shown(), "ČŘŽ");
    Mask->SetEditMask("<LL");
    Mask->SetText("");
    Mask->PlaceCaret(0);
    Type("ŮĚ");
    EXPECT_EQ(Shown(), "ůě");
}

// Backspace at 0 has nothing before it. From 3 it steps over the literal at 2 and blanks the '2'
// at 1. Delete over the whole text blanks only edit positions.
TEST_F(MaskEditTest, BackspaceAndDeleteBlankPositions) {
    Mask->SetEditMask("99/99;1;_");
    Mask->SetText("12.34");
    Mask->PlaceCaret(0);
    Key(VK_BACK);  // at the first editable position: nothing
    EXPECT_EQ(Shown(), "12.34");
    EXPECT_EQ(Sel().cpMin, 0);
    Mask->PlaceCaret(3);
    Key(VK_BACK);  // over the literal to the 2
    EXPECT_EQ(Shown(), "1_.34");
    EXPECT_EQ(Sel().cpMin, 1);
    Mask->SetSelection(0, 5, false);
    Key(VK_DELETE);
    EXPECT_EQ(Shown(), "__.__") << "literals stay";
    EXPECT_EQ(Sel().cpMin, 0);
}

TEST_F(MaskEditTest, CutBlanksOnlyTheSelection) {
    Mask->SetEditMask("99/99/0000;1;_");
    Mask->SetText("31.12.2024");
    Mask->SetSelection(0, 2, false);
    // Ctrl+X puts the selected "31" on the clipboard and blanks it; WM_CLEAR on 6..8 blanks "20"
    // without touching the clipboard.
    Key('X', TShiftState{ssCtrl});
    EXPECT_EQ(Clipboard()->GetAsText(), "31");
    EXPECT_EQ(Shown(), "__.12.2024");
    Mask->SetSelection(6, 8, false);
    Mask->Perform(WM_CLEAR);  // the message itself: what the context menu's Delete sends
    EXPECT_EQ(Shown(), "__.12.__24");
    EXPECT_TRUE(Mask->GetModified());
}

// Escape returns to the text given by the last SetEditValue, "15.06.2025", not to the value the
// editor had when it became active. The loop checks this once for a clear and once for a paste.
TEST_F(MaskEditTest, EscAfterClearOrPasteGoesBackToTheTextJustBefore) {
    Mask->SetEditMask("99/99/0000;1;_");
    Clipboard()->SetAsText("01012000");
    for (UINT msg : {UINT(WM_CLEAR), UINT(WM_PASTE)}) {
        Mask->SetEditValue(Variant(std::string("31.12.2024")));  // the value at entering
        Mask->SetActive(true);
        // The host gives the active editor another value; nothing is typed yet.
        Mask->SetEditValue(Variant(std::string("15.06.2025")));
        ASSERT_FALSE(Mask->GetModified());
        Mask->SelectAll();
        if (msg == WM_PASTE) Key('V', TShiftState{ssCtrl});
        else Mask->Perform(msg);  // the context menu's Delete: the message itself
        ASSERT_TRUE(Mask->GetModified()) << msg;
        Key(VK_ESCAPE);
        EXPECT_EQ(Shown(), "15.06.2025") << msg;
        EXPECT_FALSE(Mask->GetModified()) << msg;
        Mask->SetActive(false);
    }
}

// A paste goes through the path typing takes, one character at a time: missing literals are put
// in, matching ones are consumed, and a refused character leaves the blank while the caret moves
// on. For example, "1x" at 0 gives "1_".
TEST_F(MaskEditTest, PasteEntersCharacterByCharacter) {
    Mask->SetEditMask("99/99/0000;1;_");
    Clipboard()->SetAsText("31122024");
    Mask->PlaceCaret(0);
    Key('V', TShiftState{ssCtrl});
    EXPECT_EQ(Shown(), "31.12.2024") << "literals the text lacks are put in";
    EXPECT_TRUE(Mask->GetModified());
    Clipboard()->SetAsText("01.02.");
    Mask->PlaceCaret(0);
    Key('V', TShiftState{ssCtrl});
    EXPECT_EQ(Shown(), "01.02.2024") << "matching literals are taken";
    Clipboard()->SetAsText("1x");
    Mask->PlaceCaret(0);
    Key('V', TShiftState{ssCtrl});
    EXPECT_EQ(Shown(), "1_.02.2024") << "a refused character becomes the blank";
    // A paste that leaves a required position blank is refused at once, the text kept.
    Clipboard()->SetAsText("3112x024");
    Mask->PlaceCaret(0);
    // reported records each error shown while it lives, and Classify marks which are EDBEditError;
    // {true} means exactly one such error.
    gridinput::TReportedErrors reported;
    reported.Classify = gridinput::TReportedErrors::Of<EDBEditError>();
    Key('V', TShiftState{ssCtrl});
    ASSERT_EQ(reported.Check, std::vector<bool>{true});
    // The 'x' leaves position 6 blank and "024" fills 7 to 9; '0' positions are required, so the
    // blank at 6 raises the error.
    EXPECT_EQ(Shown(), "31.12._024");
}

TEST_F(MaskEditTest, LeavingWithABlankRequiredPositionIsRefused) {
    Mask->SetEditMask("99/99/0000;1;_");
    // "1.2.20" leaves the optional '9' positions 1 and 4 blank and the required year positions 8
    // and 9 blank, so the caret goes to 8.
    Mask->SetText("1.2.20");
    // ValidateEdit checks only a modified editor, as the last assertion shows, so Modified is set
    // first.
    Mask->SetModified(true);
    try {
        Mask->ValidateEdit();
        FAIL() << "no error";
    } catch (const EDBEditError& e) {
        EXPECT_STREQ(e.Message().c_str(), "Invalid input value.  Use escape key to abandon changes");
    }
    EXPECT_EQ(Sel().cpMin, 8) << "the caret stands on the first blank required position";
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Shown(), "1_.2_.20__") << "the edit is kept";

    // The host closing the editor is refused the same way: the edit is not thrown away.
    Mask->SetCloseFlag(true);
    EXPECT_THROW(Mask->ValidateEdit(), EDBEditError);
    EXPECT_EQ(Shown(), "1_.2_.20__");
    Mask->SetCloseFlag(false);

    // Caught as the editors' refusal too.
    EXPECT_THROW(Mask->ValidateEdit(), EdxEditInvalidInput);
    // With IgnoreMaskBlank set, blank required positions pass.
    Mask->SetIgnoreMaskBlank(true);
    EXPECT_NO_THROW(Mask->ValidateEdit());
    Mask->SetIgnoreMaskBlank(false);
    Mask->SetModified(false);
    EXPECT_NO_THROW(Mask->ValidateEdit()) << "an unmodified editor is not checked";
}

// Enter on "1" under "000" reports one error and keeps the key from the host; once "123" fills
// every required position, Enter reaches the host's KeysDown.
TEST_F(MaskEditTest, EnterInAGridValidatesBeforeTheHostMoves) {
    Mask->SetEditMask("000;0;_");
    Mask->SetText("1");
    Mask->SetModified(true);
    gridinput::TReportedErrors reported;
    reported.Classify = gridinput::TReportedErrors::Of<EDBEditError>();
    Key(VK_RETURN);
    ASSERT_EQ(reported.Check, std::vector<bool>{true});
    EXPECT_TRUE(Container->KeysDown.empty());
    Mask->SetText("123");
    Key(VK_RETURN);
    EXPECT_EQ(reported.Check.size(), 1u);
    EXPECT_EQ(Container->KeysDown.size(), 1u);
}

TEST_F(MaskEditTest, ChangingTheMaskKeepsTheValue) {
    Mask->SetEditMask("99/99;0;_");
    Mask->SetText("1234");
    // The value "1234", kept without literals, is laid into the new picture: the empty third field
    // shows '*' blanks, and the 8 positions are 6 edit positions plus 2 literals.
    Mask->SetEditMask("99-99-99;0;*");
    EXPECT_EQ(Shown(), "12-34-**");
    EXPECT_EQ(Mask->GetPositionCount(), 8);
    Mask->SetEditMask("");
    EXPECT_FALSE(Mask->IsMasked());
    EXPECT_EQ(Mask->GetText(), "1234");
}

// In "__.__", Right from 1 skips the literal at 2 and lands on 3; End goes past the last position
// to 5; Home returns to 0 with that character selected.
TEST_F(MaskEditTest, HomeEndAndArrows) {
    Mask->SetEditMask("99/99;1;_");
    Mask->PlaceCaret(1);
    Key(VK_RIGHT);
    EXPECT_EQ(Sel().cpMin, 3);
    Key(VK_LEFT);
    EXPECT_EQ(Sel().cpMin, 1);
    Key(VK_END);
    EXPECT_EQ(Sel().cpMin, 5);
    Key(VK_HOME);
    EXPECT_EQ(Sel().cpMin, 0);
    EXPECT_EQ(Sel().cpMax, 1);
}

TEST_F(MaskEditTest, ScreenshotOfAHalfTypedDate) {
    const char* dir = std::getenv("KAROMIL_SHOT_DIR");
    Mask->SetEditMask("!99/99/0000;1;_");
    Mask->GetFont()->SetHeight(-15);
    Mask->ShowInRect(Rect(10, 10, 170, 34));
    Mask->SetFocus();
    Mask->PlaceCaret(0);
    Type("0703");
    EXPECT_EQ(Shown(), "07.03.____");
    // The text check runs every time; the picture is saved only when the variable is set and not
    // empty.
    if (!dir || !*dir) return;
    TestKit::ProcessEvents();
    TestKit::Grab(Container).save(QString::fromStdString(std::string(dir) + "/mask-date-half-typed.png"));
}

}  // namespace
