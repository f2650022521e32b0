// The popup window base: frames per border, the shadow region, closing back to the editor, and
// the hint window's measuring and placement.

#include "EditorsFixture.h"

#include "grid/editors/dxDropDownEdit.h"
#include "grid/editors/dxPopup.h"
#include "platform/gui/FlatScrollBars.h"

using namespace gridtest;

namespace {

class TTestPopup : public TdxInplacePopupControl {
public:
    // The constructor marks the control as a popup, so every test here works with a popup window.
    explicit TTestPopup(TComponent* owner) : TdxInplacePopupControl(owner) { SetPopup(true); }
};

// An editor that counts the close notices of its popup.
class TNoticeEdit : public TdxInplaceDropDownEdit {
public:
    using TdxInplaceDropDownEdit::TdxInplaceDropDownEdit;
    int Closed = 0;
    // Counts dxmPopupClosed before passing every message on, so the editor's own handling of the
    // notice still runs.
    void Dispatch(TMessage& m) override {
        if (m.Msg == dxmPopupClosed) ++Closed;
        TdxInplaceDropDownEdit::Dispatch(m);
    }
};

class PopupTest : public EditorsTest {
protected:
    // The shown editor is the popup's OwnerControl: the close notices go to it, and the focus
    // returns to it. ProcessEvents lets both windows settle before each test.
    void SetUp() override {
        EditorsTest::SetUp();
        Owner = new TNoticeEdit(Form);
        Owner->SetParent(Form);
        Owner->SetBounds(20, 280, 120, 21);
        Owner->Show();
        Popup = new TTestPopup(Form);
        Popup->OwnerControl = Owner;
        Popup->SetBounds(100, 100, 100, 80);
        TestKit::ProcessEvents();
    }
    TNoticeEdit* Owner = nullptr;
    TTestPopup* Popup = nullptr;
};

// Frame widths are 1 for single, 2 for flat and 4 for 3D; the shadow removes 2 more from the right
// and bottom only. For example, flat with a shadow gives 2,2 to 100-2-2, 80-2-2, that is 96, 76.
TEST_F(PopupTest, TheClientAreaShrinksByTheFrameOfEachBorderAndByTheShadow) {
    const struct {
        TdxPopupBorder Border;
        bool Shadow;
        TRect Client;  // in window coordinates of a 100 x 80 window
    } cases[] = {
        {pbDefault, false, Rect(0, 0, 100, 80)},
        {pbSingle, false, Rect(1, 1, 99, 79)},
        {pbFrame3D, false, Rect(4, 4, 96, 76)},
        {pbFlat, false, Rect(2, 2, 98, 78)},
        {pbFlat, true, Rect(2, 2, 96, 76)},
        {pbDefault, true, Rect(0, 0, 98, 78)},
    };
    // Creates the window before the frames are recalculated.
    Popup->HandleNeeded();
    for (const auto& c : cases) {
        Popup->SetPopupBorderStyle(c.Border);
        Popup->SetShadow(c.Shadow);
        Popup->RecalcFrame();
        EXPECT_EQ(Popup->ClientRectInWindow(), c.Client) << int(c.Border) << " shadow " << c.Shadow;
    }
}

TEST_F(PopupTest, TheShadowRegionLeavesOutTheTwoUncoveredCorners) {
    // For 100 x 80 with a shadow 2 wide, the region is the window minus the top 2 rows of the
    // right strip and the left 2 columns of the bottom strip. So (98,0) is out while (97,0) and
    // (99,2) are in.
    const TRegion r = dxPopupShadowRegion(100, 80, 2);
    EXPECT_FALSE(PtInRegion(r, 98, 0)) << "top-right corner";
    EXPECT_FALSE(PtInRegion(r, 0, 78)) << "bottom-left corner";
    EXPECT_TRUE(PtInRegion(r, 99, 79)) << "the shadow itself";
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    EXPECT_TRUE(PtInRegion(r, 97, 0));
    EXPECT_TRUE(PtInRegion(r, 99, 2));
}

TEST_F(PopupTest, TheFrameIsPaintedAndTheShadowFillsOnlyItsStrips) {
    auto b = WhiteBitmap(40, 30);
    TRect r = Rect(0, 0, 40, 30);
    // r is narrowed in place by the flat frame of 2 on every side and by the shadow of 2 at the
    // right and bottom: 40-4 gives 36, 30-4 gives 26.
    dxDrawPopupBorder(b->Canvas()->Handle(), r, pbFlat, 2, true, false);
    EXPECT_EQ(r, Rect(2, 2, 36, 26));
    const TColor shadow = ColorToRGB(clBtnShadow);
    EXPECT_EQ(b->GetPixel(39, 29), shadow);
    EXPECT_EQ(b->GetPixel(39, 1), clWhite) << "the corner above the shadow shows what is beneath";
    EXPECT_EQ(b->GetPixel(1, 29), clWhite);
    EXPECT_NE(b->GetPixel(0, 0), clWhite) << "the raised edge";
}

TEST_F(PopupTest, ClosingPostsTheNoticeAlsoWhenAlreadyHidden) {
    // Closing a popup that was never shown still posts the notice; it arrives only when the event
    // loop runs.
    Popup->ClosePopup();
    EXPECT_EQ(Owner->Closed, 0) << "posted, not sent";
    TestKit::ProcessEvents();
    EXPECT_EQ(Owner->Closed, 1);

    Popup->ShowPopup();
    TestKit::ProcessEvents();
    EXPECT_TRUE(Popup->Showing());
    Popup->ClosePopup();
    TestKit::ProcessEvents();
    EXPECT_FALSE(Popup->Showing());
    EXPECT_EQ(Owner->Closed, 2);
    EXPECT_TRUE(Owner->Focused()) << "the focus goes back to the editor";
}

TEST_F(PopupTest, APopupNeverActivatesOnAClick) {
    EXPECT_EQ(Popup->Perform(WM_MOUSEACTIVATE), MA_NOACTIVATE);
    // Clicked as the window system delivers it, the popup takes the press and the form stays the
    // program's active form.
    int presses = 0;
    Popup->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
    Popup->ShowPopup();
    TestKit::ProcessEvents();
    ASSERT_TRUE(IsWindowVisible(Popup->WindowHandle()));
    ASSERT_EQ(Screen->ActiveForm(), Form);
    // SystemClick goes through the window system rather than Perform, so the activation handling
    // really takes part.
    TestKit::SystemClick(Popup, Point(20, 20));
    TestKit::ProcessEvents();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Screen->ActiveForm(), Form);
}

TEST_F(PopupTest, TheHintStaysOnTheScreenThatHoldsItsPoint) {
    TdxContainerHintWindow hint(Form);
    TMonitorInfo info;
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(Point(10, 10), MONITOR_DEFAULTTONEAREST), info));
    const TRect screen = info.rcMonitor;

    // A point 5 pixels inside the bottom-right corner would push the hint off the monitor, so it
    // is moved until its right and bottom edges meet the monitor's.
    hint.ShowHint(Point(screen.Right - 5, screen.Bottom - 5), "Filtr: Třída = 4.A", Form->GetFont());
    EXPECT_EQ(hint.GetLeft() + hint.GetWidth(), screen.Right);
    EXPECT_EQ(hint.GetTop() + hint.GetHeight(), screen.Bottom);
    EXPECT_TRUE(hint.GetVisible());

    // Wider than the screen: it starts at the screen's left edge.
    hint.ShowHintEx(Point(40, 40), screen.Width() * 2, false, Form->GetFont(), std::string(400, 'W'));
    EXPECT_EQ(hint.GetLeft(), screen.Left);

    hint.ShowHintEx(Point(40, 40), 0, false, Form->GetFont(), "");
    // An empty text with width 0 still gives a 6 x 6 hint.
    EXPECT_EQ(hint.GetWidth(), 6);
    EXPECT_EQ(hint.GetHeight(), 6);
    EXPECT_EQ(hint.Perform(WM_NCHITTEST), LRESULT(HTTRANSPARENT)) << "the mouse goes through to the grid";
}

}  // namespace
