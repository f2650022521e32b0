// The spin editor: bounds and rounding, the typing filter, the keys and the wheel, the buttons'
// hit test and repeat timing (ticks delivered by the test), the refusal of a text that is no
// number, and the buttons' layout and painting. The process's format settings are the Czech
// ones (decimal ",").

#include <QtGui/QImage>

#include <cstdlib>

#include "EditorsFixture.h"
#include "tests/grid/RealInput.h"
#include "grid/editors/dxEditStyle.h"
#include "grid/editors/dxSpinEdit.h"
#include "grid/editors/dxTimeEdit.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

using namespace gridtest;

namespace {

TPoint Center(const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

// A window point (non-client area included) of c on the screen.
TPoint WindowToScreen(TWinControl* c, TPoint w) {
    const TPoint origin = c->GetClientOrigin();
    return Point(origin.X - c->ClientRectInWindow().Left + w.X, origin.Y - c->ClientRectInWindow().Top + w.Y);
}

class SpinEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        Container->CanModify = true;
        Container->CharValid = true;
        Spin = new TdxInplaceSpinEdit(Container);
        Spin->SetParent(Container);
        Spin->ShowInRect(Rect(10, 10, 130, 30));
        TestKit::ProcessEvents();
        gridinput::FocusOn(Spin);
    }
    // Keys, characters and the wheel as a person's hand sends them to the focused editor.
    void Type(const char* text) { gridinput::Type(text); }
    void Retype(const char* text) {
        Spin->SelectAll();
        Spin->Perform(WM_CLEAR, 0, 0);
        Type(text);
    }
    void Buttons(TRect& up, TRect& down) {
        auto vd = Spin->CreateViewData(false);
        TdxEditViewInfo info;
        Spin->EditClass().CalcViewInfo(*vd, false, info);
        ASSERT_TRUE(dxInplaceSpinEditClass().SpinButtonRects(info, *vd, up, down));
    }
    LRESULT HitTest(TPoint windowPoint) {
        return Spin->Perform(WM_NCHITTEST, 0, PointToLParam(WindowToScreen(Spin, windowPoint)));
    }
    // The mouse over a window point of the editor (its buttons lie in the frame, outside the
    // client area): pressed, moved with the button held, let go.
    TPoint Client(TPoint windowPoint) {
        return Point(windowPoint.X - Spin->ClientRectInWindow().Left, windowPoint.Y - Spin->ClientRectInWindow().Top);
    }
    void PressAt(TPoint windowPoint) { TestKit::MouseDown(Spin, Client(windowPoint)); }
    void MoveTo(TPoint windowPoint) { TestKit::MouseMove(Spin, Client(windowPoint), Qt::LeftButton); }
    void ReleaseAt(TPoint windowPoint) { TestKit::MouseUp(Spin, Client(windowPoint)); }
    void Tick() { Spin->Perform(WM_TIMER, dxSpinRepeatTimerId, 0); }
    void Key(WORD key, TShiftState shift = {}) { gridinput::Press(key, shift); }
    // The wheel turned over the editor's text: the hosted line edit leaves it to the editor.
    void Wheel(int delta) { TestKit::Wheel(Spin, Point(10, 5), delta); }
    std::string Text() {
        std::string s;
        Spin->GetText(s);
        return s;
    }
    TdxInplaceSpinEdit* Spin = nullptr;
};

TEST_F(SpinEditTest, SetValueKeepsToTheBoundsAndRoundsIntegersHalfToEven) {
    struct Case {
        TdxSpinValueType Type;
        double Min, Max;
        double Value;
        const char* Text;
    };
    for (const Case& c : {
             Case{svtInteger, 0, 0, 2.5, "2"},
             Case{svtInteger, 0, 0, 3.5, "4"},
             Case{svtInteger, 0, 0, -2.5, "-2"},
             Case{svtInteger, 0, 0, 2.6, "3"},
             Case{svtInteger, 0, 0, 1e6, "1000000"},  // equal bounds: none
             Case{svtInteger, 0, 10, 15, "10"},
             Case{svtInteger, 0, 10, -4, "0"},
             Case{svtInteger, -5, -1, 0, "-1"},
             Case{svtFloat, 0, 0, 1.25, "1,25"},
             Case{svtFloat, 0, 1, 1.25, "1"},
             Case{svtFloat, 0.5, 2, 0.1, "0,5"},
             Case{svtFloat, 0, 0, 1.0 / 3, "0,333333333333333"},
         }) {
        Spin->SetValueType(c.Type);
        Spin->SetMinMaxValues(c.Min, c.Max);
        Spin->SetValue(c.Value);
        EXPECT_EQ(Text(), c.Text) << c.Value << " in " << c.Min << ".." << c.Max;
    }
}

TEST_F(SpinEditTest, TypedValuesAreNormalisedWhenValidated) {
    Spin->SetMinMaxValues(0, 10);
    Retype("15");
    ASSERT_TRUE(Spin->GetModified());
    Spin->ValidateEdit();
    EXPECT_EQ(Text(), "10");
    EXPECT_TRUE(Spin->GetModified()) << "normalising keeps the edit modified";
    Spin->SetValueType(svtFloat);
    Spin->SetMinMaxValues(0, 0);
    Retype("2.50");  // the full stop types the decimal comma
    Spin->ValidateEdit();
    EXPECT_EQ(Text(), "2,5");
}

TEST_F(SpinEditTest, InvertedBoundsAreSwappedNotDropped) {
    // Sound behaviour: bounds in the wrong order still bound the editor.
    Spin->SetMinMaxValues(5, 3);
    EXPECT_EQ(Spin->GetMinValue(), 3);
    EXPECT_EQ(Spin->GetMaxValue(), 5);
    Spin->SetValue(9);
    EXPECT_EQ(Text(), "5");
    // Stepping from the keyboard keeps to them too.
    Key(VK_UP);
    EXPECT_EQ(Text(), "5");
    for (int i = 0; i < 3; ++i) Key(VK_DOWN);
    EXPECT_EQ(Text(), "3");
    Spin->SetMinValue(7);  // a lone bound past the other is still held to it
    EXPECT_EQ(Spin->GetMinValue(), 5);
    EXPECT_EQ(Spin->GetStoredValues() & (dxsvMinValue | dxsvMaxValue), dxsvMinValue | dxsvMaxValue);
}

TEST_F(SpinEditTest, ATextThatIsNoNumberIsRefusedAtValidation) {
    // Sound behaviour: the editor stays open instead of storing the lower bound.
    Spin->SetMinMaxValues(3, 9);
    for (const char* typed : {"-", "1-2", "+-"}) {
        Retype(typed);
        Beeps = 0;
        EXPECT_THROW(Spin->ValidateEdit(), EdxEditInvalidInput) << typed;
        EXPECT_EQ(Text(), typed) << "the text stays for correcting";
        EXPECT_EQ(Beeps, 1) << typed;
    }
    Retype("");
    EXPECT_NO_THROW(Spin->ValidateEdit()) << "an empty text reads as the lower bound";
    EXPECT_EQ(Text(), "3");
}

TEST_F(SpinEditTest, TheTypingFilterFollowsTheValueTypeAndEditorEnabled) {
    struct Case {
        TdxSpinValueType Type;
        bool EditorEnabled;
        const char* Typed;
        const char* Text;
        int Beeps;
    };
    for (const Case& c : {
             Case{svtInteger, true, "-12", "-12", 0},
             Case{svtInteger, true, "1,5", "15", 1},
             Case{svtInteger, true, "1a2", "12", 1},
             Case{svtFloat, true, "1,5", "1,5", 0},
             Case{svtFloat, true, "1.5", "1,5", 0},
             Case{svtFloat, true, "+2e", "+2", 1},
             Case{svtInteger, false, "7", "", 1},
         }) {
        Spin->SetEditorEnabled(true);
        Spin->SetValueType(c.Type);
        Retype("");
        Spin->SetEditorEnabled(c.EditorEnabled);
        Beeps = 0;
        Type(c.Typed);
        EXPECT_EQ(Text(), c.Text) << c.Typed;
        EXPECT_EQ(Beeps, c.Beeps) << c.Typed;
    }
    // Backspace is refused too while the text cannot be typed.
    Spin->SetEditorEnabled(true);
    Retype("45");
    Spin->SetEditorEnabled(false);
    Key(VK_BACK);
    Spin->Perform(WM_CLEAR, 0, 0);  // the message itself: what the context menu's Delete sends
    EXPECT_EQ(Text(), "45");
}

TEST_F(SpinEditTest, KeysAndTheWheelStepEvenWhenTheTextCannotBeTyped) {
    Spin->SetEditorEnabled(false);
    Spin->SetIncrement(2.5);
    Spin->SetValueType(svtFloat);
    Spin->SetValue(1);
    Spin->SetModified(false);
    Key(VK_UP);
    EXPECT_EQ(Text(), "3,5");
    EXPECT_TRUE(Spin->GetModified());
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(Text(), "-1,5");
    EXPECT_EQ(Spin->PressedSpinButton(), spbNone) << "the release ends the key press";
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(Text(), "1");
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(Text(), "-1,5");
    EXPECT_TRUE(Container->KeysDown.empty()) << "the stepping keys stay in the editor";
}

TEST_F(SpinEditTest, WithCtrlIncrementPlainArrowsGoToTheHost) {
    Spin->SetUseCtrlIncrement(true);
    Spin->SetValue(5);
    Key(VK_DOWN);
    EXPECT_EQ(Text(), "5");
    ASSERT_FALSE(Container->KeysDown.empty());
    EXPECT_EQ(Container->KeysDown.back().Key, VK_DOWN);
    Container->KeysDown.clear();
    Key(VK_DOWN, TShiftState{ssCtrl});
    EXPECT_EQ(Text(), "4");
    EXPECT_TRUE(Container->KeysDown.empty());
}

TEST_F(SpinEditTest, AStepInAReadOnlyEditorBeepsAndChangesNothing) {
    Spin->SetValue(5);
    Spin->SetReadOnly(true);
    Beeps = 0;
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(Text(), "5");
    EXPECT_EQ(Beeps, 1);
    Spin->SetReadOnly(false);
    Container->CanModify = false;  // the host refuses: no step, no beep
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(Text(), "5");
    EXPECT_EQ(Beeps, 1);
}

TEST_F(SpinEditTest, TheButtonsSplitAtTheMiddleAndAnswerTheHitTest) {
    TRect up, down;
    Buttons(up, down);
    EXPECT_EQ(up.Bottom, down.Top);
    EXPECT_EQ(up.Right, down.Right);
    EXPECT_LE(std::abs(up.Height() - down.Height()), 1);
    const struct {
        TPoint P;
        LRESULT Hit;
        TdxSpinButton Active;
    } cases[] = {
        {Center(up), HTBORDER, spbUp},
        {Center(down), HTBORDER, spbDown},
        {Point(up.Left - 3, up.Top + 2), HTCLIENT, spbNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HitTest(c.P), c.Hit) << c.P.X << "," << c.P.Y;
        EXPECT_EQ(Spin->ActiveSpinButton(), c.Active) << c.P.X << "," << c.P.Y;
    }
    // During a foreign capture no button becomes hot.
    SetCapture(Container->WindowHandle());
    HitTest(Center(up));
    EXPECT_EQ(Spin->ActiveSpinButton(), spbNone);
    ReleaseCapture();
}

TEST_F(SpinEditTest, HoldingAButtonStepsAtOnceThenAfter400ThenEvery100WhileOverIt) {
    TRect up, down;
    Buttons(up, down);
    Spin->SetValue(0);
    PressAt(Center(up));
    EXPECT_EQ(Text(), "1") << "one step at once";
    EXPECT_EQ(Spin->PressedSpinButton(), spbUp);
    EXPECT_EQ(GetCapture(), Spin->WindowHandle());
    EXPECT_EQ(Spin->RepeatInterval(), dxSpinFirstRepeat);
    Tick();
    EXPECT_EQ(Text(), "2");
    EXPECT_EQ(Spin->RepeatInterval(), dxSpinNextRepeat);
    Tick();
    EXPECT_EQ(Text(), "3");
    // Off the button the press pauses without ending.
    MoveTo(Center(down));
    Tick();
    EXPECT_EQ(Text(), "3");
    EXPECT_EQ(Spin->PressedSpinButton(), spbUp);
    EXPECT_EQ(Spin->RepeatInterval(), dxSpinNextRepeat);
    MoveTo(Center(up));
    Tick();
    EXPECT_EQ(Text(), "4");
    // The release ends it; the timer stops at its next tick.
    ReleaseAt(Center(up));
    EXPECT_EQ(Spin->PressedSpinButton(), spbNone);
    EXPECT_EQ(GetCapture(), nullptr);
    Tick();
    EXPECT_EQ(Text(), "4");
    EXPECT_EQ(Spin->RepeatInterval(), 0u);
    EXPECT_FALSE(TimerRunning(Spin->WindowHandle(), dxSpinRepeatTimerId));
}

TEST_F(SpinEditTest, ADoubleClickOnAButtonStepsOnceMore) {
    TRect up, down;
    Buttons(up, down);
    Spin->SetValue(0);
    std::vector<TdxSpinButton> heldAtStep;  // the button pressed as each step happens
    Spin->OnChange = [&](TObject*) { heldAtStep.push_back(Spin->PressedSpinButton()); };
    TestKit::DblClick(Spin, Client(Center(down)));
    EXPECT_EQ(Text(), "-2") << "the press and the double click step once each";
    EXPECT_EQ(heldAtStep, (std::vector<TdxSpinButton>{spbDown, spbDown})) << "held until the button is let go";
    EXPECT_EQ(Spin->PressedSpinButton(), spbNone);
}

TEST_F(SpinEditTest, CaptureLossAndCancelModeEndThePress) {
    TRect up, down;
    Buttons(up, down);
    // The two messages come from the window system (another window taking the mouse).
    for (UINT msg : {UINT(WM_CANCELMODE), UINT(WM_CAPTURECHANGED)}) {
        PressAt(Center(up));
        ASSERT_EQ(Spin->PressedSpinButton(), spbUp);
        Spin->Perform(msg, 0, 0);
        EXPECT_EQ(Spin->PressedSpinButton(), spbNone) << msg;
        EXPECT_EQ(Spin->ActiveSpinButton(), spbNone) << msg;
        Tick();
        ReleaseAt(Center(up));
    }
}

TEST(SpinLayout, ButtonWidthFollowsTheStyleAndTheButtonsTakeTheTextsRightEdge) {
    int scroll = GetSystemMetrics(SM_CXVSCROLL);
    if (scroll % 2 == 0) --scroll;
    scroll = std::max(scroll, 13);
    const struct {
        TdxEditButtonViewStyle Style;
        bool Show;
        int Width;
    } cases[] = {
        {bts3D, true, scroll},
        {btsHotFlat, true, scroll},
        {btsFlat, true, scroll - 1},
        {btsSimple, true, scroll - 1},
        {bts3D, false, 0},
    };
    for (const auto& c : cases) {
        TdxSpinEditViewData vd;
        vd.ButtonStyle = c.Style;
        vd.ShowButtons = c.Show;
        vd.Bounds = Rect(0, 0, 100, 20);
        EXPECT_EQ(dxInplaceSpinEditClass().GetButtonWidth(vd), c.Width) << int(c.Style);
        TdxEditViewInfo info;
        dxInplaceSpinEditClass().CalcViewInfo(vd, false, info);
        TdxTextEditViewData plain;
        plain.ButtonStyle = c.Style;
        plain.Bounds = vd.Bounds;
        TdxEditViewInfo plainInfo;
        dxInplaceTextEditClass().CalcViewInfo(plain, false, plainInfo);
        EXPECT_EQ(info.ClientRect.Right, plainInfo.ClientRect.Right - c.Width) << int(c.Style);
    }
    TdxTextEditViewData other;
    other.ButtonStyle = bts3D;
    EXPECT_EQ(dxInplaceSpinEditClass().GetButtonWidth(other), 0) << "another kind's view data";
}

TEST(SpinLayout, APaintedCellShowsBothArrowsInTheButtonColumn) {
    TestKit::EnsureApplication();
    TdxSpinEditViewData vd;
    vd.ShowButtons = true;
    vd.BorderStyle = xbsSingle;
    vd.ButtonStyle = bts3D;
    vd.Bounds = Rect(0, 0, 90, 22);
    vd.BrushHandle = SolidBrush(clWhite);
    vd.FontHandle = CellFont();
    vd.Value = Variant(std::string("42"));
    auto bmp = WhiteBitmap(90, 22);
    dxInplaceSpinEditClass().DrawEditor(bmp->Canvas()->Handle(), vd.Bounds, vd, nullptr);
    TdxEditViewInfo info;
    dxInplaceSpinEditClass().CalcViewInfo(vd, false, info);
    TRect up, down;
    ASSERT_TRUE(dxInplaceSpinEditClass().SpinButtonRects(info, vd, up, down));
    // Each half has a dark arrow on the button face; the text stays left of the buttons.
    InflateRect(up, -2, -2);
    InflateRect(down, -2, -2);
    EXPECT_GT(CountColor(*bmp, up, ColorToRGB(clBtnText)), 2);
    EXPECT_GT(CountColor(*bmp, down, ColorToRGB(clBtnText)), 2);
    const TRect upInk = InkBox(*bmp, up, ColorToRGB(clBtnFace));
    const TRect downInk = InkBox(*bmp, down, ColorToRGB(clBtnFace));
    EXPECT_LT(upInk.Top, downInk.Top);
    const TRect text = InkBox(*bmp, Rect(2, 2, up.Left - 2, 20), clWhite);
    EXPECT_FALSE(IsRectEmpty(text));
    EXPECT_LT(text.Right, up.Left);
}

}  // namespace

namespace {

// A picture of a spin and a time editor over a host, for looking at; saved only when
// KAROMIL_SHOT_DIR names a folder. The spin's up button is held.
TEST_F(SpinEditTest, PictureOfASpinAndATimeEditor) {
    auto* time = new TdxInplaceTimeEdit(Container);
    time->SetParent(Container);
    time->SetEditValue(Variant(StrToTime("10:59:30")));
    time->ShowInRect(Rect(10, 50, 130, 70));
    Spin->SetValueType(svtFloat);
    Spin->SetValue(12.5);
    TRect up, down;
    Buttons(up, down);
    PressAt(Center(up));
    TestKit::ProcessEvents();
    QImage shot = TestKit::Grab(Container);
    // The held button shows pressed in the window's own frame painting.
    auto vd = Spin->CreateViewData(false);
    const auto& sv = static_cast<const TdxSpinEditViewData&>(*vd);
    EXPECT_TRUE(sv.ShowButtons);
    EXPECT_EQ(sv.PressedSpinButton, spbUp);
    EXPECT_EQ(sv.ActiveSpinButton, spbUp);
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"))
        shot.save(QString::fromStdString(std::string(dir) + "/spin_and_time.png"));
    ReleaseAt(Center(up));
}

}  // namespace
