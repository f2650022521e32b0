// The in-place editor's key and character routing between editor and host, and validation.
// Keys and characters come from the keyboard (TestKit) to the editor shown over a cell.

#include "EditorsFixture.h"
#include "platform/gui/StdCtrls.h"
#include "tests/grid/RealInput.h"

using namespace gridtest;
using gridinput::Press;

namespace {

// The editor shown over a cell with the keyboard's focus, taking the arrows as the grid's
// in-place editors do.
void OpenForKeys(TTestEdit* edit) {
    // Arrows are taken, the editor is shown and focused, and then the records are cleared, so they
    // hold only what the test sends afterwards.
    edit->WantArrows = true;
    edit->ShowInRect(Rect(20, 30, 120, 50));
    TestKit::ProcessEvents();
    gridinput::FocusOn(edit);
    edit->KeysLeft.clear();
    edit->CharsLeft.clear();
}

// One row of the key routing table. KeyAfter is what the editor's own handling received, with 0
// meaning the key was consumed on the way.
struct KeyCase {
    const char* Name;
    WORD Key;
    TShiftState Shift;
    bool CanModify;
    bool ToContainer;  // the host's own key handling received it (and the key became 0)
    WORD KeyAfter;
    bool EditorTold;  // EditorKeyDown heard it
};

class KeyRouting : public EditorsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyRouting, KeyGoesWhereTheHostAndItsAnswersSay) {
    const KeyCase& c = GetParam();
    Container->CanModify = c.CanModify;
    // A keyboard's Tab reaches an in-place editor only in a host that takes Tab for its cells;
    // otherwise it moves the form's focus on.
    Container->Tabs = c.Key == VK_TAB;
    OpenForKeys(Edit);
    Press(c.Key, c.Shift);
    // Each press must leave exactly one entry in KeysLeft, even when the key was zeroed.
    ASSERT_EQ(Edit->KeysLeft.size(), 1u);
    EXPECT_EQ(Edit->KeysLeft[0], c.KeyAfter);
    ASSERT_EQ(Container->KeysDown.size(), c.ToContainer ? 1u : 0u);
    if (c.ToContainer) {
        EXPECT_EQ(Container->KeysDown[0].Key, c.Key);
        EXPECT_TRUE(Container->KeysDown[0].Shift == c.Shift);
    }
    EXPECT_EQ(!Container->EditorKeys.empty(), c.EditorTold);
    EXPECT_EQ(Beeps, 0) << "refused keys are dropped silently";
    // The validation lock raised while the key is handled must be back at 0 afterwards.
    EXPECT_EQ(Edit->ValidationLock(), 0) << "the lock is lowered again";
}

// Shift states used in the table rows.
const TShiftState none{};
const TShiftState shift{ssShift};
const TShiftState ctrl{ssCtrl};
const TShiftState alt{ssAlt};

// Reading the table: navigation keys reach the host's handling and arrive as 0. Shift+Insert
// (paste), Delete and Ctrl+V are zeroed when the host refuses modification and kept when it allows
// it. Ctrl+Insert (copy) stays even in a read-only grid. Backspace is told to EditorKeyDown before
// being refused. Alt+Tab stays in the editor.
INSTANTIATE_TEST_SUITE_P(Table, KeyRouting,
    ::testing::Values(KeyCase{"Tab", VK_TAB, none, false, true, 0, false},
        KeyCase{"ShiftTab", VK_TAB, shift, false, true, 0, false},
        KeyCase{"AltTabStaysInEditor", VK_TAB, alt, false, false, VK_TAB, true},
        KeyCase{"Enter", VK_RETURN, none, true, true, 0, false}, KeyCase{"Esc", VK_ESCAPE, none, true, true, 0, false},
        KeyCase{"PageUp", VK_PRIOR, none, true, true, 0, false},
        KeyCase{"PageDown", VK_NEXT, ctrl, true, true, 0, false}, KeyCase{"Up", VK_UP, none, true, true, 0, false},
        KeyCase{"Down", VK_DOWN, shift, true, true, 0, false}, KeyCase{"Insert", VK_INSERT, none, true, true, 0, false},
        KeyCase{"PasteRefused", VK_INSERT, shift, false, false, 0, false},
        KeyCase{"PasteAllowed", VK_INSERT, shift, true, false, VK_INSERT, true},
        KeyCase{"CopyStaysInReadOnlyGrid", VK_INSERT, ctrl, false, false, VK_INSERT, true},
        KeyCase{"DeleteRefused", VK_DELETE, none, false, false, 0, false},
        KeyCase{"DeleteAllowed", VK_DELETE, none, true, false, VK_DELETE, true},
        KeyCase{"BackspaceRefusedAfterTheHostHeardIt", VK_BACK, none, false, false, 0, true},
        KeyCase{"CtrlVRefused", 'V', ctrl, false, false, 0, true},
        KeyCase{"CtrlXAllowed", 'X', ctrl, true, false, 'X', true},
        KeyCase{"LetterKey", 'A', none, false, false, 'A', true},
        KeyCase{"Left", VK_LEFT, none, false, false, VK_LEFT, true}),
    [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.Name); });

// F2 sent straight to KeyDown tells the host once, moves the caret to the end (CaretToEnd becomes
// 1) and keeps the key. When the host's OnKeyDown zeroes it, the key comes back as 0 and
// CaretToEnd stays at 1, so the caret is not moved again.
TEST_F(EditorsTest, F2TellsTheHostAndMovesTheCaretUnlessTheHostTakesIt) {
    WORD key = VK_F2;
    Edit->KeyDown(key, {});
    EXPECT_EQ(Container->EditorKeys.size(), 1u);
    EXPECT_EQ(Edit->CaretToEnd, 1);
    EXPECT_EQ(key, VK_F2);

    Container->OnKeyDown = [](TObject*, WORD& k, TShiftState) { k = 0; };
    key = VK_F2;
    Edit->KeyDown(key, {});
    EXPECT_EQ(Edit->CaretToEnd, 1);
    EXPECT_EQ(key, 0);
}

// With a refusing validator, Enter reports one EdxEditInvalidInput, never reaches the host, beeps
// once and leaves the lock at 0. Alt+Tab is validated as well; a letter is not.
TEST_F(EditorsTest, ValidationKeysValidateBeforeTheHostSeesThem) {
    OpenForKeys(Edit);
    Edit->SetModified(true);
    Edit->OnValidate = [](TObject*, std::string&, bool& accept) { accept = false; };
    gridinput::TReportedErrors errors;
    errors.Classify = gridinput::TReportedErrors::Of<EdxEditInvalidInput>();
    Press(VK_RETURN);
    EXPECT_EQ(errors.Check, std::vector<bool>{true});
    EXPECT_TRUE(Container->KeysDown.empty());
    EXPECT_EQ(Edit->ValidationLock(), 0);
    EXPECT_EQ(Beeps, 1);

    // Alt+Tab is validated too, although it stays in the editor.
    errors.Clear();
    Press(VK_TAB, {ssAlt});
    EXPECT_EQ(errors.Check, std::vector<bool>{true});
    // A letter is no validation key.
    errors.Clear();
    Press('A');
    EXPECT_TRUE(errors.Messages.empty());
}

// The host's own reaction to Down calls ValidateEdit while the key is handled. OnValidate is asked
// only once, so the lock stops the second question. A direct ValidateEdit afterwards asks again,
// gets the refusal and throws.
TEST_F(EditorsTest, TheHostReactingToAKeyDoesNotValidateAgain) {
    OpenForKeys(Edit);
    int asked = 0;
    Edit->OnValidate = [&](TObject*, std::string&, bool& accept) {
        ++asked;
        accept = asked == 1;  // the first question (the key's own) passes
    };
    Edit->SetModified(true);
    Container->OnContainerKey = [&] { Edit->ValidateEdit(); };  // the host closes the editor
    gridinput::TReportedErrors errors;
    Press(VK_DOWN);
    EXPECT_TRUE(errors.Messages.empty());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Container->KeysDown.size(), 1u);
    // The lock lasts only while the key is handled.
    EXPECT_THROW(Edit->ValidateEdit(), EdxEditInvalidInput);
}

// The lock is lowered even when the host throws EAbort in the middle of the key.
TEST_F(EditorsTest, TheLockIsLoweredWhenTheHostThrows) {
    Container->OnContainerKey = [] { throw EAbort("stop"); };
    WORD key = VK_UP;
    EXPECT_THROW(Edit->KeyDown(key, {}), EAbort);
    EXPECT_EQ(Edit->ValidationLock(), 0);
}

// The text set before SetActive(true) is the entered text. Esc brings it back, clears Modified,
// skips validation because the editor is no longer modified, and then reaches the host.
TEST_F(EditorsTest, EscRestoresTheEnteredTextAndThenReachesTheHost) {
    OpenForKeys(Edit);
    Edit->EditWindow = true;  // an editor that can undo
    Edit->SetText("původní");
    Edit->SetActive(true);
    Edit->SetText("změněný");
    Edit->SetModified(true);
    int asked = 0;
    Edit->OnValidate = [&](TObject*, std::string&, bool& accept) {
        ++asked;
        accept = false;
    };
    gridinput::TReportedErrors errors;
    Press(VK_ESCAPE);
    EXPECT_TRUE(errors.Messages.empty());
    EXPECT_EQ(Edit->GetText(), "původní");
    EXPECT_FALSE(Edit->GetModified());
    EXPECT_EQ(asked, 0) << "an unmodified editor is not validated";
    ASSERT_EQ(Container->KeysDown.size(), 1u);
    EXPECT_EQ(Container->KeysDown[0].Key, VK_ESCAPE);
}

// --- characters ---------------------------------------------------------------------------------

struct CharCase {
    const char* Name;
    char32_t Char;
    bool CharValid;
    bool CanModify;
    bool EditWindow;
    bool Tabs;
    char32_t After;
    int Beeps;
};

class CharRouting : public EditorsTest, public ::testing::WithParamInterface<CharCase> {};

TEST_P(CharRouting, CharacterIsKeptDroppedOrRefusedWithABeep) {
    const CharCase& c = GetParam();
    Container->CharValid = c.CharValid;
    Container->CanModify = c.CanModify;
    Container->Tabs = c.Tabs;
    Edit->EditWindow = c.EditWindow;
    OpenForKeys(Edit);
    if (c.Char == U'\t' && !c.Tabs) {
        // The handler itself is under test: a keyboard's Tab that the host does not take moves
        // the form's focus on and never reaches the editor as a character.
        char32_t key = c.Char;
        Edit->KeyPress(key);
        // Storing KeyPress's result in CharsLeft keeps the single record the checks below read.
        Edit->CharsLeft = {key};
    } else {
        gridinput::TypeChar(c.Char);
    }
    ASSERT_EQ(Edit->CharsLeft.size(), 1u);
    EXPECT_EQ(Edit->CharsLeft[0], c.After);
    EXPECT_EQ(Beeps, c.Beeps);
    // Every row expects exactly one character at the host, the one typed, whatever the editor did
    // with it.
    ASSERT_EQ(Container->KeysPressed.size(), 1u) << "the host sees every character first";
    EXPECT_EQ(Container->KeysPressed[0], c.Char);
}

// Reading the table: a character the host refuses beeps and is dropped, except backspace, which is
// no printable character. A valid character in a read-only edit window is dropped silently, while
// an editor with no edit window keeps it. Esc is always dropped, and Tab is kept only when the
// host takes tabs.
INSTANTIATE_TEST_SUITE_P(Table, CharRouting,
    ::testing::Values(CharCase{"BareHostRefusesWithABeep", U'a', false, false, false, false, 0, 1},
        CharCase{"CzechLetterRefusedToo", U'ř', false, true, true, false, 0, 1},
        CharCase{"ValidButReadOnlyWindowDropsSilently", U'a', true, false, true, false, 0, 0},
        CharCase{"ValidAndModifiable", U'ž', true, true, true, false, U'ž', 0},
        CharCase{"PaintedOnlyEditorKeepsIt", U'a', true, false, false, false, U'a', 0},
        CharCase{"TabDroppedUnlessWanted", U'\t', true, true, true, false, 0, 0},
        CharCase{"TabKeptWhenWanted", U'\t', true, true, true, true, U'\t', 0},
        CharCase{"EscAlwaysDropped", U'\x1b', true, true, true, false, 0, 0},
        CharCase{"BackspaceIsNoPrintableCharacter", U'\b', false, true, true, false, U'\b', 0}),
    [](const ::testing::TestParamInfo<CharCase>& i) { return std::string(i.param.Name); });

// --- validation ---------------------------------------------------------------------------------

TEST_F(EditorsTest, AnUnmodifiedEditorNeverAsksOnValidate) {
    // OnValidate refuses, but an editor that was never modified must not ask it and must not
    // throw.
    int asked = 0;
    Edit->OnValidate = [&](TObject*, std::string&, bool& accept) {
        ++asked;
        accept = false;
    };
    Edit->SetText("cokoli");
    EXPECT_NO_THROW(Edit->ValidateEdit());
    EXPECT_EQ(asked, 0);
}

// The handler first sees the default message and the exception carries it. When the handler
// rewrites the text, the exception carries the new text. Each refusal beeps, 2 in all, and the
// editor stays modified.
TEST_F(EditorsTest, ARefusalCarriesTheDefaultOrTheHandlersText) {
    Edit->SetModified(true);
    Edit->OnValidate = [](TObject*, std::string& text, bool& accept) {
        EXPECT_EQ(text, "Invalid input value. Use escape key to abandon changes");
        accept = false;
    };
    try {
        Edit->ValidateEdit();
        FAIL() << "no exception";
    } catch (const EdxEditInvalidInput& e) {
        EXPECT_EQ(e.Message(), "Invalid input value. Use escape key to abandon changes");
    }
    Edit->OnValidate = [](TObject*, std::string& text, bool& accept) {
        text = "Známka musí být 1 až 5";
        accept = false;
    };
    try {
        Edit->ValidateEdit();
        FAIL() << "no exception";
    } catch (const EdxEditInvalidInput& e) {
        EXPECT_EQ(e.Message(), "Známka musí být 1 až 5");
        EXPECT_STREQ(e.ClassName(), "EdxEditInvalidInput");
    }
    EXPECT_EQ(Beeps, 2);
    EXPECT_TRUE(Edit->GetModified()) << "the editor stays modified";
}

// The bare host refuses the new text but the editor is still marked modified; once CanModify is
// set, the same call takes effect.
TEST_F(EditorsTest, EditingTextOnAReadOnlyEditorStillMarksItModified) {
    Edit->SetText("beze změny");
    Edit->SetEditingText("nový");  // the bare host refuses modification
    EXPECT_EQ(Edit->GetText(), "beze změny");
    EXPECT_TRUE(Edit->GetModified());
    Container->CanModify = true;
    Edit->SetEditingText("nový");
    EXPECT_EQ(Edit->GetText(), "nový");
}

// A null value shows as an empty text, replacing the previous one.
TEST_F(EditorsTest, NullValueGivesAnEmptyText) {
    Edit->SetText("něco");
    Edit->SetEditValue(Variant::Null());
    EXPECT_EQ(Edit->GetText(), "");
}

// Setting ReadOnly and then Alignment adds the dxsvReadOnly and dxsvAlignment bits.
// RestoreDefaults clears the set and brings back ReadOnly false and left alignment.
TEST_F(EditorsTest, StoredReadOnlyWinsOverTheDataAndRestoreDefaultsForgetsIt) {
    EXPECT_FALSE(Edit->GetReadOnly());
    Edit->SetReadOnly(true);
    EXPECT_TRUE(Edit->GetReadOnly());
    EXPECT_EQ(Edit->GetStoredValues(), dxsvReadOnly);
    Edit->SetAlignment(taRightJustify);
    EXPECT_EQ(Edit->GetStoredValues(), dxsvReadOnly | dxsvAlignment);
    Edit->RestoreDefaults();
    EXPECT_EQ(Edit->GetStoredValues(), 0);
    EXPECT_FALSE(Edit->GetReadOnly());
    EXPECT_EQ(Edit->GetAlignment(), taLeftJustify);
}

// While the host's CellChanged is set, a key never reaches EditorKeyDown; once it is cleared, the
// same key does.
TEST_F(EditorsTest, KeysAreDroppedWhileTheHostsCellChanged) {
    OpenForKeys(Edit);
    Container->CellChanged = true;
    Press('A');
    EXPECT_TRUE(Container->EditorKeys.empty());
    Container->CellChanged = false;
    Press('A');
    EXPECT_EQ(Container->EditorKeys.size(), 1u);
}

// The editor asks for characters and all keys but not for Tab, so Enter reaches the host while Tab
// moves focus to the other edit and leaves the host's count at 1. With Tabs on, the dialog code
// includes DLGC_WANTTAB, Tab becomes the host's second key, and the editor keeps the focus.
TEST_F(EditorsTest, DialogCodeAsksForAllKeysAndTabsOnlyWhenTheHostWantsThem) {
    auto* other = new TEdit(Form);  // where the form's Tab goes next
    other->SetParent(Form);
    other->SetBounds(10, 280, 100, 22);
    OpenForKeys(Edit);
    LRESULT code = Edit->Perform(WM_GETDLGCODE);
    EXPECT_TRUE(code & DLGC_WANTCHARS);
    EXPECT_TRUE(code & DLGC_WANTALLKEYS);
    EXPECT_FALSE(code & DLGC_WANTTAB);
    Press(VK_RETURN);  // all keys: Enter reaches the editor and its host
    ASSERT_EQ(Container->KeysDown.size(), 1u);
    EXPECT_EQ(Container->KeysDown[0].Key, VK_RETURN);
    Press(VK_TAB);
    EXPECT_EQ(Container->KeysDown.size(), 1u) << "the form's Tab, not the editor's";
    EXPECT_FALSE(Edit->Focused());

    Container->Tabs = true;
    EXPECT_TRUE(Edit->Perform(WM_GETDLGCODE) & DLGC_WANTTAB);
    // Reopening is needed because the earlier Tab moved the focus to the other edit.
    OpenForKeys(Edit);
    Press(VK_TAB);
    ASSERT_EQ(Container->KeysDown.size(), 2u);
    EXPECT_EQ(Container->KeysDown[1].Key, VK_TAB);
    EXPECT_TRUE(Edit->Focused());
}

// Enter drops the character that follows it, so the host sees no character. With Tabs on, the Tab
// character is kept and reaches the host.
TEST_F(EditorsTest, EnterRemovesTheCharacterThatFollowsIt) {
    OpenForKeys(Edit);
    Press(VK_RETURN);
    EXPECT_TRUE(Container->KeysPressed.empty()) << "no character after the Enter";
    // With Tab wanted by the host, the Tab's character stays.
    Container->Tabs = true;
    Press(VK_TAB);
    EXPECT_EQ(Container->KeysPressed, std::vector<char32_t>{U'\t'});
}

}  // namespace
