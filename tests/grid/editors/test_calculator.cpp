// The pocket calculator: its engine over sequences of buttons (left to right, percent, memory,
// the length limit, error recovery), its layout and sizing, keys and mouse, painting, and the
// clipboard.

#include <sstream>

#include "EditorsFixture.h"

#include "grid/editors/dxCalc.h"
#include "platform/gui/Clipboard.h"

using namespace gridtest;

namespace {

// A calculator whose display is a plain string.
class TTestCalculator : public TCustomdxCalculator {
public:
    using TCustomdxCalculator::KeyDown;
    using TCustomdxCalculator::KeyPress;
    using TCustomdxCalculator::KeyUp;
    using TCustomdxCalculator::TCustomdxCalculator;
    // The display that the engine reads and writes through the two overrides below. Tests reset it
    // to "0" between cases and compare it with the expected text, which uses a comma as the
    // decimal separator.
    std::string Text = "0";
    // Counted by the OnCalcError handler that SetUp installs, so a test can tell how many button
    // presses raised an error.
    int Errors = 0;

protected:
    // Both overrides route the display through Text, so the engine's output can be read without an
    // edit control.
    void GetDisplayText(std::string& text) override { text = Text; }
    void SetDisplayText(const std::string& text) override { Text = text; }
};

// Returns the token's position in the table, and that position goes straight to ExecuteButton. The
// table's order must therefore follow the button numbering: "Back" is entry 0, "0" is entry 7 and
// "=" is the last of the dxCalcButtonCount entries. An unknown token fails the test and yields
// cbNone.
int ButtonOf(const std::string& token) {
    static const char* const names[dxCalcButtonCount] = {"Back", "CE", "C", "MC", "MR", "MS", "M+", "0", "1", "2", "3",
        "4", "5", "6", "7", "8", "9", "+/-", ",", "/", "*", "-", "+", "sqrt", "%", "1/x", "="};
    for (int i = 0; i < dxCalcButtonCount; ++i)
        if (token == names[i]) return i;
    ADD_FAILURE() << "no button " << token;
    return cbNone;
}

// Presses the buttons of a blank-separated sequence; a number of several digits is its digits.
void Press(TCustomdxCalculator& calc, const std::string& sequence) {
    std::istringstream in(sequence);
    std::string token;
    while (in >> token) {
        // Only runs of two or more digits are split, because a single digit already names its
        // button and tokens such as "+/-" or "1/x" contain other characters. So "123" presses 1, 2
        // and 3, while "7" goes to ButtonOf unchanged.
        const bool number = token.find_first_not_of("0123456789") == std::string::npos && token.size() > 1;
        if (number) {
            for (char d : token) calc.ExecuteButton(ButtonOf(std::string(1, d)));
        } else {
            calc.ExecuteButton(ButtonOf(token));
        }
    }
}

class CalculatorTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        // The calculator is owned by Form but given no parent here, so tests that need a window or
        // the focus attach it themselves.
        Calc = new TTestCalculator(Form);
        // The handler captures this so that it reaches the fixture's Calc and its Errors counter.
        Calc->OnCalcError = [this](TObject*) { ++Calc->Errors; };
    }
    // The calculator on the form with the keyboard's focus.
    void ShowFocused() {
        Calc->SetParent(Form);
        Calc->SetVisible(true);
        Calc->SetFocus();
        // Lets the focus change be delivered before the assertion checks it.
        TestKit::ProcessEvents();
        // An ASSERT inside a void helper only returns from the helper; the calling test goes on.
        ASSERT_TRUE(Calc->Focused());
    }
    // Types the keys of a blank-separated sequence of buttons ("+/-" is F9, a number of several
    // digits is its digits) on the focused calculator.
    static void TypeKeys(const std::string& sequence) {
        std::istringstream in(sequence);
        std::string token;
        while (in >> token) {
            // F9 is the sign key. The token "+/-" is taken whole, while every other token is typed
            // one character at a time.
            if (token == "+/-") {
                TestKit::Key(Qt::Key_F9);
                continue;
            }
            for (char c : token) {
                // Digit keys have consecutive Qt codes, so '7' gives Qt::Key_0 + 7, which is
                // Qt::Key_7. A comma gives Qt::Key_Comma, and any other character gives 0, which
                // the next assertion rejects.
                const int key = c >= '0' && c <= '9' ? Qt::Key_0 + (c - '0') : c == ',' ? Qt::Key_Comma : 0;
                ASSERT_NE(key, 0) << "no key for " << c;
                TestKit::Key(key, Qt::NoModifier, std::string(1, c));
            }
        }
    }
    // The middle of a button, in the calculator's client.
    TPoint Centre(int button) const {
        const TRect r = Calc->Button(button).Bounds;
        // Integer midpoint. For Rect(44, 30, 72, 52), the bounds of the 7 at construction size, it
        // gives (58, 41).
        return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    TTestCalculator* Calc = nullptr;
};

// Pressing + in "2 + 3 * 4 =" is applied when * comes, so the result is 5 * 4 = 20. "%" works
// differently by operation. After + or - the operand becomes that percent of the first number, so
// 50 + 10 % adds 5. After * or / it becomes a hundredth of itself, so 50 / 10 % divides by 0,1.
// Finally, 99999999 squared is 9999999800000001, which has 16 digits. That is more than the 13
// shown, so it becomes 9,9999998E15.
TEST_F(CalculatorTest, SequencesOfButtons) {
    const struct {
        const char* Buttons;
        const char* Display;
    } cases[] = {
        {"2 + 3 * 4 =", "20"},  // left to right, no precedence
        {"50 + 10 %", "55"},
        {"50 - 10 %", "45"},
        {"50 * 10 %", "5"},
        {"50 / 10 %", "500"},
        {"9 + 16 sqrt =", "13"},  // the root is the right operand
        {"16 sqrt", "4"},
        {"4 1/x", "0,25"},
        {"1 / 3 =", "0,3333333333333"},  // 13 significant digits
        {"2 / 3 =", "0,6666666666667"},
        {"1 / 3 * 3 =", "0,9999999999999"},  // the operand is the number shown
        {"0 , 1 + 0 , 2 =", "0,3"},
        {"5 +/-", "-5"},
        {"5 +/- Back", "0"},
        {"123 Back", "12"},
        {"1 , , 5", "1,5"},  // one separator only
        {", 5", "0,5"},
        {"0 0 7", "7"},
        {"7 + =", "7"},  // nothing entered after "+": nothing applied
        {"2 + 3 = = ", "5"},  // no operation pending after "="
        {"8 - 10 =", "-2"},
        {"5 MS C MR * 2 =", "10"},
        {"5 MS 3 M+ MR", "8"},
        {"5 MS MC MR", "0"},
        {"12 CE", "0"},
        {"99999999 * 99999999 =", "9,9999998E15"},
    };
    // Each case starts from CalcLayout and a display of "0" set through Text. The expected text is
    // whatever Text holds after the last button.
    for (const auto& c : cases) {
        Calc->CalcLayout();
        Calc->Text = "0";
        Press(*Calc, c.Buttons);
        EXPECT_EQ(Calc->Text, c.Display) << c.Buttons;
    }
}

// The four failing sequences are division by zero, the root of a negative number, the reciprocal
// of zero, and the same reciprocal with a stored memory. Each raises one OnCalcError and one beep.
// Afterwards the buttons 5, + and MR each leave "Error" and raise it again, taking Errors from 1
// to 4.
TEST_F(CalculatorTest, AnErrorRepeatsUntilClearedAndKeepsTheMemory) {
    const struct { const char* Buttons; } failing[] = {{"1 / 0 ="}, {"4 +/- sqrt"}, {"0 1/x"}, {"5 MS 0 1/x"}};
    for (const auto& c : failing) {
        Calc->CalcLayout();
        Calc->Text = "0";
        Calc->Errors = 0;
        // Beeps belongs to the fixture. It is reset per case so that each error counts exactly one
        // beep.
        Beeps = 0;
        Press(*Calc, c.Buttons);
        EXPECT_EQ(Calc->Text, "Error") << c.Buttons;
        EXPECT_EQ(Calc->Status(), csError);
        EXPECT_EQ(Calc->Errors, 1);
        EXPECT_EQ(Beeps, 1);
        Press(*Calc, "5 + MR");
        EXPECT_EQ(Calc->Text, "Error") << "every other button repeats the error";
        EXPECT_EQ(Calc->Errors, 4);
        Press(*Calc, "C");
        EXPECT_EQ(Calc->Text, "0");
        EXPECT_EQ(Calc->Status(), csNewEntry);
        Press(*Calc, "2 + 3 =");
        EXPECT_EQ(Calc->Text, "5") << "works again after C";
    }
    // If the error or C had cleared the memory, MR would show 0, as "5 MS MC MR" does above,
    // instead of the 5 the last case stored.
    Press(*Calc, "MR");
    EXPECT_EQ(Calc->Text, "5") << "the memory of the last case survived its error and C";
    // CE leaves the error state just as C does, and the 7 then starts a new entry.
    Press(*Calc, "1 / 0 = CE 7");
    EXPECT_EQ(Calc->Text, "7") << "CE recovers too";
}

// The precision is 13 characters. Of 16 digits typed, 13 are kept and each of the 3 refused ones
// beeps. A leading minus doesn't count, giving 14 characters in all, but the "0," before typed
// decimals does, leaving room for 11 decimals. With precision 0 the limit still admits two
// characters.
TEST_F(CalculatorTest, TypingStopsAtThePrecisionWithAMinusNotCounting) {
    ShowFocused();
    TypeKeys("1234567890123456");
    EXPECT_EQ(Calc->Text, "1234567890123");
    // Beeps isn't reset before typing, so this counts every beep since SetUp.
    EXPECT_EQ(Beeps, 3);
    Calc->CalcLayout();
    Calc->Text = "0";
    TypeKeys("1 +/- 234567890123456");
    EXPECT_EQ(Calc->Text, "-1234567890123") << "14 characters with the minus";
    Calc->CalcLayout();
    Calc->Text = "0";
    TypeKeys(", 123456789012345");
    EXPECT_EQ(Calc->Text, "0,12345678901") << "the separator counts as a character";
    Calc->SetPrecision(0);
    Calc->CalcLayout();
    Calc->Text = "0";
    TypeKeys("123");
    EXPECT_EQ(Calc->Text, "12") << "at least two";
}

// The handler sees each button before it runs and may replace it: the 9 is recorded as 9 but
// executed as 1. The sum is therefore 1 + 2 % of 1 = 1,02. Across the five presses OnResult is
// expected twice and OnDisplayChange at least three times.
TEST_F(CalculatorTest, EventsAroundButtons) {
    std::vector<int> clicked;
    int results = 0, changes = 0;
    Calc->OnCalcButtonClick = [&](TObject*, int& b) {
        clicked.push_back(b);
        if (b == cbNum9) b = cbNum1;  // the handler may change the button
    };
    Calc->OnResult = [&](TObject*) { ++results; };
    Calc->OnDisplayChange = [&](TObject*) { ++changes; };
    Press(*Calc, "9 + 2 % =");
    // The recorded values are those seen before the handler changes them, because push_back runs
    // first.
    EXPECT_EQ(clicked, (std::vector<int>{cbNum9, cbAdd, cbNum2, cbPercent, cbEqual}));
    EXPECT_EQ(Calc->Text, "1,02");
    EXPECT_EQ(results, 2);
    EXPECT_GE(changes, 3);
}

// The steps run one after another on one calculator, so each starts from the memory the previous
// step left; the empty first step presses nothing and checks the state after construction. "3 +/-
// M+" adds -3 to 3, leaving zero, and "0 MS" stores zero. Both end grey, so greyness follows the
// stored value, not whether anything was stored.
TEST_F(CalculatorTest, MemoryButtonsAreGreyExactlyWhileTheMemoryIsZero) {
    const struct {
        const char* Buttons;
        bool Grey;
    } steps[] = {{"", true}, {"5 MS", false}, {"MC", true}, {"3 M+", false}, {"3 +/- M+", true}, {"0 MS", true}};
    for (const auto& s : steps) {
        Press(*Calc, s.Buttons);
        EXPECT_EQ(Calc->Button(cbMC).Grayed, s.Grey) << s.Buttons;
        EXPECT_EQ(Calc->Button(cbMR).Grayed, s.Grey) << s.Buttons;
    }
}

// At construction size each button is 28 by 22. The memory column sits at x 4, and the digit
// columns start at 44 and step 32 (44, 76, 108, 140, 172). Rows start at y 30 and step 26 down to
// 108. The Back, CE and C buttons are 47 wide, placed at 51, 102 and 153. The decimal button's
// caption is the same comma the displays here use.
TEST_F(CalculatorTest, LayoutOfTheConstructionMetrics) {
    EXPECT_EQ(Calc->GetWidth(), 207);
    EXPECT_EQ(Calc->GetHeight(), 137);
    const struct {
        int Button;
        TRect Bounds;
    } cases[] = {
        {cbMC, Rect(4, 30, 32, 52)},
        {cbNum7, Rect(44, 30, 72, 52)},
        {cbSqrt, Rect(172, 30, 200, 52)},
        {cbMPlus, Rect(4, 108, 32, 130)},
        {cbEqual, Rect(172, 108, 200, 130)},
        {cbDecimal, Rect(108, 108, 136, 130)},
        {cbBack, Rect(51, 4, 98, 26)},
        {cbCancelEntry, Rect(102, 4, 149, 26)},
        {cbClear, Rect(153, 4, 200, 26)},
    };
    for (const auto& c : cases) EXPECT_EQ(Calc->Button(c.Button).Bounds, c.Bounds) << c.Button;
    EXPECT_EQ(Calc->Button(cbDecimal).Caption, ",");
    // The point (50, 40) lies inside the 7's rect (44..72, 30..52). The point (36, 40) falls
    // between the memory column's right edge at 32 and the digits at 44.
    EXPECT_EQ(Calc->ButtonAt(50, 40), cbNum7);
    EXPECT_EQ(Calc->ButtonAt(36, 40), cbNone) << "the gap beside the memory column";
}

// AdjustToClientSize picks a button height for a requested client size, and the calculator size
// that results need not equal the request. 207 by 137 gives 23-high buttons and a 210 by 139
// calculator. 100 by 60 still gets the minimum of 22 and a 204 by 134 calculator. At 414 wide the
// height decides: 274 allows 45, but 150 only 25.
TEST_F(CalculatorTest, SizingSearchesTheButtonHeightAndKeepsTheState) {
    const struct {
        int W, H;
        int ButtonHeight, CalcW, CalcH;
    } cases[] = {
        {207, 137, 23, 210, 139}, {100, 60, 22, 204, 134},  // never below 22
        {414, 274, 45, 410, 273}, {414, 150, 25, 236, 155},  // the height limits
    };
    for (const auto& c : cases) {
        Calc->AdjustToClientSize(c.W, c.H);
        EXPECT_EQ(Calc->ButtonHeight(), c.ButtonHeight) << c.W << "x" << c.H;
        EXPECT_EQ(Calc->CalcWidth(), c.CalcW) << c.W << "x" << c.H;
        EXPECT_EQ(Calc->CalcHeight(), c.CalcH) << c.W << "x" << c.H;
    }
    Calc->AdjustToClientSize(207, 137);
    // The font size is checked back at the construction size.
    EXPECT_EQ(Calc->FontSize(), 8);

    // A window that exists: resizing keeps memory and pending operation.
    Calc->SetParent(Form);
    Calc->SetBounds(0, 0, 207, 137);
    Calc->HandleNeeded();
    TestKit::ProcessEvents();
    Press(*Calc, "5 MS 2 +");
    // Resizing a window that has a handle runs the sizing again. The pending addition and the
    // stored 5 must survive it, so "3 =" below still completes 2 + 3.
    Calc->SetBounds(0, 0, 420, 280);
    TestKit::ProcessEvents();
    EXPECT_GT(Calc->ButtonHeight(), 22);
    // The client width is set to the width the sizing computed.
    EXPECT_EQ(Calc->GetClientWidth(), Calc->CalcWidth());
    Press(*Calc, "3 =");
    EXPECT_EQ(Calc->Text, "5") << "the pending + survived the resize";
    Press(*Calc, "MR");
    EXPECT_EQ(Calc->Text, "5") << "and so did the memory";
}

// Recreating the window at 207 by 137 keeps 22-high buttons, the construction metrics.
// AdjustToClientSize(207, 137) in the test above picks 23 instead.
TEST_F(CalculatorTest, ANewWindowAtTheConstructionSizeKeepsIt) {
    Calc->SetParent(Form);
    Calc->HandleNeeded();
    Calc->SetVisible(true);
    TestKit::ProcessEvents();
    Calc->RecreateWnd();
    TestKit::ProcessEvents();
    EXPECT_EQ(Calc->GetClientWidth(), 207);
    EXPECT_EQ(Calc->GetClientHeight(), 137);
    EXPECT_EQ(Calc->ButtonHeight(), 22);
}

// Each case types on a display reset to "0". Return and = both finish a sum, so 12 + 3 gives 15. @
// is the square root (9 gives 3), r the reciprocal, and F9 the sign. Backspace removes the 5 of
// "4,5" but keeps the comma. Delete is CE, and c and Escape both clear. "5 - 2 %" gives 5 - 0,1 =
// 4,9.
TEST_F(CalculatorTest, KeysMapToButtons) {
    Calc->SetParent(Form);
    Calc->SetVisible(true);
    Calc->SetFocus();
    TestKit::ProcessEvents();
    ASSERT_TRUE(Calc->Focused());
    const struct {
        std::vector<std::pair<int, std::string>> Keys;  // Qt key, text
        const char* Display;
    } cases[] = {
        {{{Qt::Key_1, "1"}, {Qt::Key_2, "2"}, {Qt::Key_Plus, "+"}, {Qt::Key_3, "3"}, {Qt::Key_Return, "\r"}}, "15"},
        {{{Qt::Key_9, "9"}, {Qt::Key_At, "@"}}, "3"},
        {{{Qt::Key_4, "4"}, {Qt::Key_R, "r"}}, "0,25"},
        {{{Qt::Key_4, "4"}, {Qt::Key_F9, ""}}, "-4"},
        {{{Qt::Key_4, "4"}, {Qt::Key_Comma, ","}, {Qt::Key_5, "5"}, {Qt::Key_Backspace, "\b"}}, "4,"},
        {{{Qt::Key_4, "4"}, {Qt::Key_Delete, ""}}, "0"},
        {{{Qt::Key_4, "4"}, {Qt::Key_C, "c"}}, "0"},
        {{{Qt::Key_4, "4"}, {Qt::Key_Escape, ""}}, "0"},
        {{{Qt::Key_6, "6"}, {Qt::Key_Slash, "/"}, {Qt::Key_4, "4"}, {Qt::Key_Equal, "="}}, "1,5"},
        {{{Qt::Key_5, "5"}, {Qt::Key_Minus, "-"}, {Qt::Key_2, "2"}, {Qt::Key_Percent, "%"}}, "4,9"},
    };
    for (const auto& c : cases) {
        Calc->CalcLayout();
        Calc->Text = "0";
        for (const auto& [key, text] : c.Keys) TestKit::Key(key, Qt::NoModifier, text);
        TestKit::ProcessEvents();
        EXPECT_EQ(Calc->Text, c.Display) << c.Display;
    }
    // After Ctrl+M stores 7, Escape clears the display, so the 7 shown after Ctrl+R comes from
    // memory. Ctrl+P then adds the shown 7 to the memory, and Ctrl+R shows 14.
    Calc->Text = "0";
    Calc->CalcLayout();
    TestKit::Key(Qt::Key_7, Qt::NoModifier, "7");
    TestKit::Key(Qt::Key_M, Qt::ControlModifier);
    TestKit::Key(Qt::Key_Escape);
    TestKit::Key(Qt::Key_R, Qt::ControlModifier);
    TestKit::ProcessEvents();
    EXPECT_EQ(Calc->Text, "7") << "Ctrl+M stores, Ctrl+R recalls";
    TestKit::Key(Qt::Key_P, Qt::ControlModifier);
    TestKit::Key(Qt::Key_R, Qt::ControlModifier);
    TestKit::ProcessEvents();
    EXPECT_EQ(Calc->Text, "14") << "Ctrl+P adds";
    TestKit::Key(Qt::Key_L, Qt::ControlModifier);
    TestKit::ProcessEvents();
    EXPECT_TRUE(Calc->Button(cbMR).Grayed) << "Ctrl+L clears";
    // The dialog code asks for the arrow keys, so they reach the calculator instead of moving the
    // focus.
    EXPECT_EQ(Calc->Perform(WM_GETDLGCODE) & DLGC_WANTARROWS, LRESULT(DLGC_WANTARROWS));
}

// Auto-repeat sends further downs and characters with the repeat flag and no up between them. A
// repeated digit is ignored, so one 5 is entered, and its button stays down until the key is
// released. Backspace acts on every repeat, so three presses take "51234" down to "51".
TEST_F(CalculatorTest, AHeldDigitKeyEntersOnceAndAHeldBackspaceRepeats) {
    ShowFocused();
    Calc->Text = "0";
    for (int i = 0; i < 3; ++i) {  // auto-repeat: downs and characters without an up
        TestKit::KeyDown(Qt::Key_5, Qt::NoModifier, "5", i > 0);
        TestKit::ProcessEvents();
    }
    EXPECT_EQ(Calc->Text, "5");
    EXPECT_TRUE(Calc->Button(cbNum5).Down) << "held while the key is down";
    TestKit::KeyUp(Qt::Key_5);
    TestKit::ProcessEvents();
    EXPECT_FALSE(Calc->Button(cbNum5).Down);
    TypeKeys("1234");
    for (int i = 0; i < 3; ++i) {
        TestKit::KeyDown(Qt::Key_Backspace, Qt::NoModifier, "\b", i > 0);
        TestKit::ProcessEvents();
    }
    TestKit::KeyUp(Qt::Key_Backspace);
    TestKit::ProcessEvents();
    EXPECT_EQ(Calc->Text, "51");
}

// A press inside the 7 pushes it and focuses the calculator. Moving away draws it up, and
// releasing away enters nothing. A full click inside enters 7 and leaves the button up.
TEST_F(CalculatorTest, MouseClicksAButtonOnlyWhenReleasedOverIt) {
    Calc->SetParent(Form);
    Calc->SetVisible(true);
    TestKit::ProcessEvents();
    const TRect seven = Calc->Button(cbNum7).Bounds;
    const TPoint inside = Point(seven.Left + 5, seven.Top + 5);
    TestKit::MouseDown(Calc, inside);
    EXPECT_TRUE(Calc->Button(cbNum7).Down);
    EXPECT_TRUE(Calc->Focused()) << "a calculator outside popup mode takes the focus";
    TestKit::MouseMove(Calc, Point(1, 1), Qt::LeftButton);
    EXPECT_FALSE(Calc->Button(cbNum7).Down) << "drawn up while the pointer is away";
    TestKit::MouseUp(Calc, Point(1, 1));
    EXPECT_EQ(Calc->Text, "0");
    TestKit::Click(Calc, inside);
    EXPECT_EQ(Calc->Text, "7");
    EXPECT_FALSE(Calc->Button(cbNum7).Down);

    // In the extra flat style the button under the pointer becomes the active one, and the leave
    // message resets it to cbNone.
    Calc->SetButtonStyle(bsExtraFlat);
    TestKit::MouseMove(Calc, inside);
    EXPECT_EQ(Calc->ActiveButton(), cbNum7) << "hot under the pointer";
    Calc->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(Calc->ActiveButton(), cbNone);
}

// Each button's interior, 3 pixels in from every edge, is searched. A pixel counts as ink of a
// colour when every channel lies within 60 of it. That tolerance still tells the 255 red of + from
// the 128 dark red of Back, and grey from red through the green and blue channels.
TEST_F(CalculatorTest, PaintsCaptionsInTheirColoursAndGreyMemory) {
    Calc->SetParent(Form);
    Calc->SetVisible(true);
    TestKit::ProcessEvents();
    const QImage shot = TestKit::Grab(Calc);
    // Text is smoothed: a pixel near the colour is ink of it.
    auto hasInk = [&](int button, QColor colour) {
        const TRect r = Calc->Button(button).Bounds;
        for (int y = r.Top + 3; y < r.Bottom - 3; ++y)
            for (int x = r.Left + 3; x < r.Right - 3; ++x)
                if (std::abs(shot.pixelColor(x, y).red() - colour.red()) < 60 &&
                    std::abs(shot.pixelColor(x, y).green() - colour.green()) < 60 &&
                    std::abs(shot.pixelColor(x, y).blue() - colour.blue()) < 60)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasInk(cbNum7, QColor(0, 0, 255)));
    EXPECT_TRUE(hasInk(cbAdd, QColor(255, 0, 0)));
    EXPECT_TRUE(hasInk(cbBack, QColor(128, 0, 0)));
    EXPECT_TRUE(hasInk(cbSqrt, QColor(0, 0, 128)));
    EXPECT_FALSE(hasInk(cbMR, QColor(255, 0, 0))) << "the memory is empty: grey";
    EXPECT_TRUE(hasInk(cbMR, QColor(128, 128, 128)));
    // The shot is saved only when the directory variable is set.
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) shot.save(QString(dir) + "/calculator.png");
}

// Pressing "12 , 5" gives 12,5, which both Ctrl+C and Ctrl+Insert put on the emptied clipboard.
// Pasting accepts a number with blanks and currency text around it: "  34,5 Kč " gives 34,5 and
// "Kč-7" gives -7. It refuses a blank inside the number, or text with no number at all, with one
// beep, and the display stays at 12,5.
TEST_F(CalculatorTest, ClipboardCopyAndPaste) {
    ShowFocused();
    Press(*Calc, "12 , 5");
    Clipboard()->SetAsText("");
    TestKit::Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->GetAsText(), "12,5");
    Clipboard()->SetAsText("");
    TestKit::Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->GetAsText(), "12,5") << "Ctrl+Insert copies too";
    const struct {
        const char* Clip;
        const char* Display;
        int Beeps;
    } cases[] = {
        {"1 234,50 Kč", "12,5", 1},  // the thousands blank makes it no number
        {"  34,5 Kč ", "34,5", 0}, {"Kč-7", "-7", 0}, {"abc", "12,5", 1},  // refused: the display stays
    };
    for (const auto& c : cases) {
        Calc->CalcLayout();
        Calc->Text = "12,5";
        Beeps = 0;
        Clipboard()->SetAsText(c.Clip);
        TestKit::Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Calc->Text, c.Display) << c.Clip;
        EXPECT_EQ(Beeps, c.Beeps) << c.Clip;
    }
    // A pasted number stays open for entry, so typing 9 after pasting 8 appends to it and gives
    // 89.
    Clipboard()->SetAsText("8");
    TestKit::Key(Qt::Key_Insert, Qt::ShiftModifier);  // Shift+Insert pastes too
    TypeKeys("9");
    EXPECT_EQ(Calc->Text, "89") << "a pasted number is being entered";
}

// The calculator's wiring: every button clicked and every key runs its button.
TEST_F(CalculatorTest, EveryButtonAndKeyRunsItsButton) {
    ShowFocused();
    std::vector<int> ran;
    Calc->OnCalcButtonClick = [&](TObject*, int& b) { ran.push_back(b); };
    Press(*Calc, "5 MS");  // the memory buttons are live only with a memory
    for (int button = 0; button < dxCalcButtonCount; ++button) {
        Calc->CalcLayout();
        // Each round stores 5 again and clears the display, so the memory buttons stay live even
        // after the MC of an earlier round.
        Press(*Calc, "5 MS C");
        ran.clear();
        // Clicking the centre of a button must run exactly that button, once.
        TestKit::Click(Calc, Centre(button));
        EXPECT_EQ(ran, std::vector<int>{button}) << "button " << Calc->Button(button).Caption;
    }
    const struct {
        int Key;
        Qt::KeyboardModifiers Mods;
        const char* Text;
        int Button;
    } keys[] = {
        {Qt::Key_Return, Qt::NoModifier, "\r", cbEqual},
        {Qt::Key_Equal, Qt::NoModifier, "=", cbEqual},
        {Qt::Key_Escape, Qt::NoModifier, "", cbClear},
        {Qt::Key_C, Qt::NoModifier, "c", cbClear},
        {Qt::Key_Delete, Qt::NoModifier, "", cbCancelEntry},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", cbBack},
        {Qt::Key_F9, Qt::NoModifier, "", cbSign},
        {Qt::Key_R, Qt::NoModifier, "r", cbRev},
        {Qt::Key_At, Qt::NoModifier, "@", cbSqrt},
        {Qt::Key_Percent, Qt::NoModifier, "%", cbPercent},
        {Qt::Key_Plus, Qt::NoModifier, "+", cbAdd},
        {Qt::Key_Minus, Qt::NoModifier, "-", cbSub},
        {Qt::Key_Asterisk, Qt::NoModifier, "*", cbMul},
        {Qt::Key_Slash, Qt::NoModifier, "/", cbDiv},
        {Qt::Key_Comma, Qt::NoModifier, ",", cbDecimal},
        {Qt::Key_0, Qt::NoModifier, "0", cbNum0},
        {Qt::Key_7, Qt::NoModifier, "7", cbNum7},
        {Qt::Key_M, Qt::ControlModifier, "", cbMS},
        {Qt::Key_R, Qt::ControlModifier, "", cbMR},
        {Qt::Key_P, Qt::ControlModifier, "", cbMPlus},
        {Qt::Key_L, Qt::ControlModifier, "", cbMC},
    };
    // The same check for keys: ran must hold only the button the key maps to. Ctrl with M, R, P
    // and L reaches the four memory buttons.
    for (const auto& k : keys) {
        Calc->CalcLayout();
        Press(*Calc, "5 MS C");
        ran.clear();
        TestKit::Key(k.Key, k.Mods, k.Text);
        EXPECT_EQ(ran, std::vector<int>{k.Button}) << "key " << k.Key << " " << k.Text;
    }
}

}  // namespace
