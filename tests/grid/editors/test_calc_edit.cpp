// The calculator editor: the calculator below the cell writes into the editor's text, Enter
// computes and closes, Esc keeps the number, an error leaves "0", QuickClose, a read-only cell,
// and a picture of the open calculator.

#include "EditorsFixture.h"
#include "PopupShot.h"

#include "grid/editors/dxCalcEdit.h"

using namespace gridtest;

namespace {

// Each test gets an in-place calculator editor holding "12", shown in a cell of the container.
class CalcEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        Container->CanModify = true;
        Container->CharValid = true;
        Calc = new TdxInplaceCalcEdit(Container);
        Calc->SetParent(Container);
        Calc->SetEditValue(Variant("12"));
        Calc->ShowInRect(Rect(10, 10, 150, 30));
        TestKit::ProcessEvents();
    }
    void Open() {
        // F4 reaches whichever control has focus, which opens the calculator from the editor.
        TestKit::Key(Qt::Key_F4);
        TestKit::ProcessEvents();
    }
    bool PopupShown() {
        TdxPopupCalculator* p = Calc->PopupCalculator();
        return p && p->HandleAllocated() && IsWindowVisible(p->WindowHandle());
    }
    // Digits, '+', '/' and '=' get their Qt keys and anything else Key_unknown, always with the
    // character as text, so '*' in "*3=" is sent as Key_unknown with text "*".
    void Type(const std::string& keys) {
        for (char c : keys) {
            const int qtKey = c >= '0' && c <= '9' ? Qt::Key_0 + (c - '0')
                : c == '+'                         ? Qt::Key_Plus
                : c == '/'                         ? Qt::Key_Slash
                : c == '='                         ? Qt::Key_Equal
                                                   : Qt::Key_unknown;
            TestKit::Key(qtKey, Qt::NoModifier, std::string(1, c));
        }
        TestKit::ProcessEvents();
    }
    TdxInplaceCalcEdit* Calc = nullptr;
};

// "+3" after 12 shows "3" in the editor's text; Enter computes 12 + 3 = 15, closes, marks the
// editor modified, returns focus and does not pass Enter on to the container's KeysDown.
TEST_F(CalcEditTest, TheCalculatorStartsFromTheCellAndEnterLeavesTheResult) {
    Open();
    ASSERT_TRUE(PopupShown());
    EXPECT_TRUE(Calc->ListVisible());
    EXPECT_TRUE(Calc->PopupCalculator()->Focused()) << "the calculator takes the keys";
    Type("+3");
    EXPECT_EQ(Calc->GetText(), "3") << "the display is the editor's text";
    TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    TestKit::ProcessEvents();
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(Calc->ListVisible());
    EXPECT_EQ(Calc->GetText(), "15");
    EXPECT_TRUE(Calc->GetModified());
    EXPECT_TRUE(Calc->Focused()) << "the focus is back in the editor";
    EXPECT_TRUE(Container->KeysDown.empty()) << "the Enter did not reach the host";
}

// Esc and F4 keep the number on display, the second operand 8 rather than 15; after 1/0 the text
// is "0"; each row leaves the editor modified.
TEST_F(CalcEditTest, ClosingKeepsTheNumberShownAndAnErrorBecomesZero) {
    const struct {
        const char* Keys;
        int CloseKey;
        const char* Text;
    } cases[] = {
        {"7+8", Qt::Key_Escape, "8"},  // nothing is undone
        {"7+8", Qt::Key_F4, "8"},
        {"1/0=", Qt::Key_Escape, "0"},
        {"1/0=", Qt::Key_Return, "0"},
    };
    for (const auto& c : cases) {
        // Value and modified flag are reset per row so each row's result stands alone.
        Calc->SetEditValue(Variant("12"));
        Calc->SetModified(false);
        Open();
        ASSERT_TRUE(PopupShown()) << c.Keys;
        Type(c.Keys);
        TestKit::Key(c.CloseKey);
        TestKit::ProcessEvents();
        EXPECT_FALSE(PopupShown()) << c.Keys;
        EXPECT_EQ(Calc->GetText(), c.Text) << c.Keys;
        EXPECT_TRUE(Calc->GetModified()) << c.Keys;
    }
}

// "*3=" on 2 shows 6 either way, but only QuickClose closes on the equals sign.
TEST_F(CalcEditTest, QuickCloseClosesOnTheEqualsSign) {
    for (bool quick : {false, true}) {
        Calc->SetQuickClose(quick);
        Calc->SetEditValue(Variant("2"));
        Open();
        Type("*3=");
        EXPECT_EQ(Calc->GetText(), "6");
        EXPECT_EQ(PopupShown(), !quick) << quick;
        if (PopupShown()) TestKit::Key(Qt::Key_Escape);
        TestKit::ProcessEvents();
    }
}

// Precision 4 turns 2 / 3 into "0,6667"; button style and popup mode are passed to the calculator,
// and a read-only editor does not open it on F4.
TEST_F(CalcEditTest, SettingsReachTheCalculatorAndAReadOnlyCellDoesNotOpen) {
    Calc->SetPrecision(4);
    Calc->SetButtonStyle(bsFlat);
    Calc->SetBeepOnError(false);
    Calc->SetEditValue(Variant("2"));
    Open();
    ASSERT_TRUE(PopupShown());
    TdxPopupCalculator* p = Calc->PopupCalculator();
    EXPECT_EQ(p->GetButtonStyle(), bsFlat);
    EXPECT_FALSE(p->GetShowFocusRect());
    EXPECT_TRUE(p->GetPopupMode());
    Type("/3=");
    EXPECT_EQ(Calc->GetText(), "0,6667") << "four digits";
    TestKit::Key(Qt::Key_Escape);
    TestKit::ProcessEvents();

    Calc->SetReadOnly(true);
    Open();
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(Calc->ListVisible());
}

TEST_F(CalcEditTest, TheCalculatorOpensBelowTheCell) {
    Open();
    ASSERT_TRUE(PopupShown());
    TRect editor;
    GetWindowRect(Calc->WindowHandle(), editor);
    TdxPopupCalculator* p = Calc->PopupCalculator();
    // The calculator's top lies within 2 pixels of the editor window's bottom, and its client area
    // is exactly the size the calculator computes for its buttons.
    EXPECT_NEAR(p->GetTop(), editor.Bottom, 2);
    EXPECT_EQ(p->GetClientWidth(), p->CalcWidth()) << "the buttons fill the client inside the frame";
    EXPECT_EQ(p->GetClientHeight(), p->CalcHeight());
    SaveFormWithPopup(Form, p, "calculator_open.png");
    TestKit::Key(Qt::Key_Escape);
}

}  // namespace
