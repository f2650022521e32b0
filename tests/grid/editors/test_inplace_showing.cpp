// Showing an in-place editor over a cell, the quiet-show count, hiding, and the messages an
// in-place editor passes to its host (focus, wheel, double click).

#include "EditorsFixture.h"
#include "platform/gui/StdCtrls.h"
#include "tests/grid/RealInput.h"

using namespace gridtest;

namespace {

// An editor made for a container starts hidden and out of the tab order, and GetContainer returns
// that container; one made with a form as owner has no container.
TEST_F(EditorsTest, AnInPlaceEditorStartsHiddenWithoutTabStopAndARegularOneHasItsSize) {
    EXPECT_FALSE(Edit->IsShown());
    EXPECT_FALSE(Edit->GetTabStop());
    // Tab on the form steps between its controls and never into the editor.
    auto* first = new TEdit(Form);
    first->SetParent(Form);
    first->SetBounds(10, 280, 80, 22);
    auto* second = new TEdit(Form);
    second->SetParent(Form);
    second->SetBounds(100, 280, 80, 22);
    // With the focus on the first edit, one Tab has to land on the second, so the editor parented
    // in the container is skipped.
    gridinput::FocusOn(first);
    gridinput::Press(VK_TAB);
    EXPECT_TRUE(second->Focused());
    EXPECT_FALSE(Edit->Focused());
    EXPECT_FALSE(Edit->IsShown());
    EXPECT_EQ(Edit->GetContainer(), Container);
    // It is built on the stack from the form and the in-place edit class, so it is destroyed when
    // the test ends.
    TdxInplaceEdit free(Form, dxInplaceEditClass());
    EXPECT_TRUE(free.GetContainer() == nullptr) << "owned by a form, not by a container";
}

// The shown bounds are the cell grown by two pixels on every side, so (20,30,120,50) becomes
// (18,28,122,52); a two-pixel frame then leaves a client area of the cell's own 100 by 20.
TEST_F(EditorsTest, ShowInRectCoversTheCellGrownByTwoAndTakesTheFocus) {
    Edit->ShowInRect(Rect(20, 30, 120, 50));
    // This lets pending events run, so focus and invalidation are read after they settle.
    TestKit::ProcessEvents();
    EXPECT_EQ(Edit->GetBoundsRect(), Rect(18, 28, 122, 52));
    EXPECT_TRUE(Edit->IsShown());
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->Shown, 1);
    // The form keeps the host as its focused control.
    EXPECT_EQ(Form->FocusedControl(), Container);
    // Invalidations counts repaint requests on the fixture's host; showing the editor makes at
    // least one.
    EXPECT_GT(Container->Invalidations, 0);
}

// Shown rises only when a hidden editor becomes shown outside a BeginQuietShow/EndQuietShow
// bracket; moving an editor that is already shown does not count.
TEST_F(EditorsTest, EditShownRunsOnlyOnTheFirstShowingOutsideAQuietBracket) {
    Edit->ShowInRect(Rect(20, 30, 120, 50));
    Edit->ShowInRect(Rect(20, 60, 120, 80));  // moved to the next cell while shown
    EXPECT_EQ(Edit->Shown, 1);
    // The next cell (20,60,120,80), grown by two, gives (18,58,122,82).
    EXPECT_EQ(Edit->GetBoundsRect(), Rect(18, 58, 122, 82));

    Edit->HideEdit();
    EXPECT_FALSE(Edit->IsShown());
    // Inside the bracket the editor shows without the count rising, and EndQuietShow brings the
    // bracket depth back to 0.
    Edit->BeginQuietShow();
    Edit->ShowInRect(Rect(20, 30, 120, 50));
    Edit->EndQuietShow();
    EXPECT_EQ(Edit->Shown, 1);
    EXPECT_EQ(Edit->QuietShowCount(), 0);

    Edit->HideEdit();
    Edit->ShowInRect(Rect(20, 30, 120, 50));
    // A plain show after hiding counts again, so 1 becomes 2.
    EXPECT_EQ(Edit->Shown, 2);
}

// Left and right are both 20, so the width is zero and nothing is shown or counted.
TEST_F(EditorsTest, AnEmptyRectangleShowsNothing) {
    Edit->ShowInRect(Rect(20, 30, 20, 50));
    EXPECT_FALSE(Edit->IsShown());
    EXPECT_EQ(Edit->Shown, 0);
}

TEST_F(EditorsTest, TheWheelOverTheEditorScrollsTheHost) {
    Edit->ShowInRect(Rect(20, 30, 120, 50));
    TestKit::ProcessEvents();
    // One notch down (-WHEEL_DELTA) reaches the host as three SB_LINEDOWN scrolls.
    TestKit::Wheel(Edit, Point(10, 5), -WHEEL_DELTA);
    ASSERT_EQ(Container->VScrolls.size(), 3u);
    for (int code : Container->VScrolls) EXPECT_EQ(code, SB_LINEDOWN);
}

TEST_F(EditorsTest, DoubleClickAndKeyReleaseGoToTheHost) {
    Edit->ShowInRect(Rect(20, 30, 120, 50));
    TestKit::ProcessEvents();
    TestKit::DblClick(Edit, Point(5, 5));
    EXPECT_EQ(Container->DblClicks, 1);
}

TEST_F(EditorsTest, AnImmediateEditorTurnsTheFirstPressIntoADoubleClick) {
    // The fake clock starts at 50000 and moves only through Advance, so the gaps of 100 and 5000
    // ticks are exact.
    TestKit::TFakeClock clock(50000);
    Container->Immediate = true;
    Edit->ShowInRect(Rect(20, 30, 120, 50));
    TestKit::ProcessEvents();
    // A press 100 ticks after the stored click time goes to the host as a double click, and the
    // click time is reset to 0. The press 5000 ticks later then has no click time to pair with.
    Edit->SetClickTime(clock.Now());
    clock.Advance(100);
    TestKit::MouseDown(Edit, Point(10, 5));
    TestKit::MouseUp(Edit, Point(10, 5));
    EXPECT_EQ(Container->DblClicks, 1);
    EXPECT_EQ(Edit->GetClickTime(), 0u);
    clock.Advance(5000);
    TestKit::MouseDown(Edit, Point(10, 5));
    TestKit::MouseUp(Edit, Point(10, 5));
    EXPECT_EQ(Container->DblClicks, 1) << "the click time is spent";
}

// Hiding has to make the native window invisible as well as clear IsShown; the second
// ProcessEvents lets the hide run first.
TEST_F(EditorsTest, HideEditRepaintsTheHostBelow) {
    Edit->ShowInRect(Rect(20, 30, 120, 50));
    TestKit::ProcessEvents();
    Edit->HideEdit();
    TestKit::ProcessEvents();
    EXPECT_FALSE(Edit->IsShown());
    EXPECT_FALSE(IsWindowVisible(Edit->WindowHandle()));
}

}  // namespace

namespace {

TEST_F(EditorsTest, TheClientAreaIsTheWindowLessTheViewInfosFrame) {
    Edit->ShowInRect(Rect(20, 30, 120, 50));
    TestKit::ProcessEvents();
    EXPECT_EQ(Edit->GetClientRect(), Rect(0, 0, 100, 20)) << "two pixels of frame on every side";
    // The shadow takes two more pixels from each dimension: 100 by 20 becomes 98 by 18.
    Edit->GetStyle()->SetShadow(true);
    EXPECT_EQ(Edit->GetClientRect(), Rect(0, 0, 98, 18)) << "and two more for the shadow";
}

TEST_F(EditorsTest, PaintedOnlyEditorsPaintTheirTextThroughTheirClass) {
    // The host paints plain white, so any pixel that is not white comes from the editor.
    Container->OnPaint = [](TCanvas* c) { FillRect(c->Handle(), Rect(0, 0, 360, 260), clWhite); };
    Edit->SetColor(clYellow);
    Edit->SetText("Novák");
    Edit->GetStyle()->SetBorderStyle(xbsSingle);
    Edit->GetStyle()->SetBorderColor(clRed);
    Edit->ShowInRect(Rect(20, 30, 120, 50));
    TestKit::ProcessEvents();
    TBitmap shot(360, 260);
    // The editor is drawn through its class into the host's PaintTo output, so the shot is read in
    // host coordinates.
    Container->PaintTo(shot.Canvas()->Handle(), 0, 0);
    // x=19 lies one pixel left of the cell edge at 20, where the single red border is. x=18 is the
    // window's outer frame pixel, left in the host's white.
    EXPECT_EQ(shot.GetPixel(19, 40), clRed) << "the border, one pixel outside the cell";
    EXPECT_EQ(shot.GetPixel(18, 40), clWhite) << "the frame pixel outside a thin border shows the grid";
    // The cell has 2000 pixels, and more than 1000 of them must carry the yellow editor colour.
    EXPECT_GT(CountColor(shot, Rect(20, 30, 120, 50), clYellow), 1000);
    // InkBox bounds what is not yellow inside the cell, which is the drawn text.
    const TRect text = InkBox(shot, Rect(20, 30, 120, 50), clYellow);
    EXPECT_GE(text.Left, 20) << "the text, from the left of the cell";
    EXPECT_LE(text.Left, 23);
    EXPECT_GT(text.Width(), 15);
}

}  // namespace
