/*
 * Tests for the editor host and two free routines, run against the fixture's Form, Container and
 * Edit with real input delivered through gridinput and TestKit. The first tests build a bare
 * container on the form and query its defaults. Later ones drive the fixture's container window:
 * key routing, wheel lines, flat scroll-bar modes, scroll info and window recreation.
 * dxKillMessage is checked against the window's posted queue, and a posted quit is checked in a
 * child process. dxAdjustPopupPosition runs over a parameter table, and the table's fixture
 * installs a screen work area for each case and resets it afterwards.
 */
#include <cstdlib>

// The host's neutral answers, wheel scrolling, scroll-bar looks, and the two unit routines
// dxKillMessage and dxAdjustPopupPosition.

#include "EditorsFixture.h"
#include "tests/grid/RealInput.h"
#include "platform/gui/Application.h"
#include "platform/gui/FlatScrollBars.h"

using namespace gridtest;

namespace {

// The bare container gets only the form as owner, so these are its answers before any host code
// overrides them.
TEST_F(EditorsTest, ABareHostAnswersNeutrally) {
    TCustomdxContainer bare(Form);
    EXPECT_FALSE(bare.CanEditorModify());
    EXPECT_FALSE(bare.IsEditorCharValid(U'a'));
    EXPECT_TRUE(bare.IsEditorAvailable());
    EXPECT_FALSE(bare.IsDataReadOnly());
    EXPECT_FALSE(bare.IsFocusRectHidden());
    EXPECT_FALSE(bare.IsEditorCellChanged());
    EXPECT_FALSE(bare.IsImmediateEditor());
    EXPECT_FALSE(bare.IsShowButtonAlways());
    EXPECT_FALSE(bare.WantTabs());
    // The single border style maps to a 3D frame around the popup.
    EXPECT_EQ(bare.GetEditorPopupBorder(xbsSingle), pbFrame3D);
    bare.SetColor(clYellow);
    EXPECT_EQ(bare.GetEditColor(), clYellow);
    // With no font of its own, the editor uses the container's font object.
    EXPECT_EQ(bare.GetEditFont(), bare.GetFont());
    // One BeginEditorSetup/EndEditorSetup pair turns the setup flag on and then off again.
    EXPECT_FALSE(bare.IsEditorSetup());
    bare.BeginEditorSetup();
    EXPECT_TRUE(bare.IsEditorSetup());
    bare.EndEditorSetup();
    EXPECT_FALSE(bare.IsEditorSetup());
}

TEST_F(EditorsTest, EditorKeyDownFiresOnKeyDownWhichMayTakeTheKey) {
    TCustomdxContainer bare(Form);
    WORD key = 'Q';
    // No OnKeyDown handler is assigned yet, so the key comes back unchanged.
    bare.EditorKeyDown(key, {});  // no handler: nothing happens
    EXPECT_EQ(key, 'Q');
    // The handler takes the key by setting it to 0, and only when Ctrl is held.
    bare.OnKeyDown = [](TObject*, WORD& k, TShiftState s) {
        if (s.Contains(ssCtrl)) k = 0;
    };
    bare.EditorKeyDown(key, {ssCtrl});
    EXPECT_EQ(key, 0);

    // Typed into an editor over a cell: the host's handler hears the key and may take it.
    std::vector<WORD> heard;
    // The handler records every key before deciding, so the test can show that both presses
    // reached the host.
    Container->OnKeyDown = [&](TObject*, WORD& k, TShiftState s) {
        heard.push_back(k);
        if (s.Contains(ssCtrl)) k = 0;
    };
    // The editor is placed over a cell rectangle and events are processed so that it has a window
    // before it takes focus.
    Edit->ShowInRect(Rect(20, 30, 120, 50));
    TestKit::ProcessEvents();
    gridinput::FocusOn(Edit);
    // Clearing KeysLeft drops keys from earlier steps, so only the two presses below are counted.
    Edit->KeysLeft.clear();
    gridinput::Press('Q', {ssCtrl});
    gridinput::Press('Q');
    EXPECT_EQ(heard, (std::vector<WORD>{'Q', 'Q'}));
    // Ctrl+Q was zeroed by the host and plain Q passed through, giving {0, 'Q'}.
    EXPECT_EQ(Edit->KeysLeft, (std::vector<WORD>{0, 'Q'})) << "Ctrl+Q taken by the host, Q left to the editor";
}

TEST_F(EditorsTest, ScrollByWheelSendsOneLinePerCount) {
    // The handler itself is under test: line counts no wheel turn gives (none, negative) included.
    struct Case {
        bool Up;
        int Lines;
        size_t Sent;
        int Code;
    };
    // For example, up with 3 lines sends three SB_LINEUP. Counts of 0 and -4 send nothing, so
    // their Code is never compared.
    for (const Case c :
        {Case{true, 3, 3, SB_LINEUP}, Case{false, 2, 2, SB_LINEDOWN}, Case{true, 0, 0, 0}, Case{false, -4, 0, 0}}) {
        // Each case starts with an empty record so counts do not add up across cases.
        Container->VScrolls.clear();
        Container->ScrollByWheel(c.Up, c.Lines);
        // ASSERT rather than EXPECT, so the inner loop never runs over a list of the wrong length.
        ASSERT_EQ(Container->VScrolls.size(), c.Sent) << c.Lines;
        for (int code : Container->VScrolls) EXPECT_EQ(code, c.Code);
    }
}

TEST_F(EditorsTest, AWheelTurnTowardsTheUserScrollsDown) {
    // A negative delta is a notch towards the user. The test expects three line-down scrolls for
    // one notch.
    TestKit::Wheel(Container, Point(100, 100), -WHEEL_DELTA);
    EXPECT_EQ(Container->VScrolls, (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}));
    Container->VScrolls.clear();
    TestKit::Wheel(Container, Point(100, 100), WHEEL_DELTA);
    EXPECT_EQ(Container->VScrolls, (std::vector<int>{SB_LINEUP, SB_LINEUP, SB_LINEUP}));
}

TEST_F(EditorsTest, ScrollBarStyleRecreatesTheWindowWithFlatBars) {
    Container->HandleNeeded();
    // The window count before the style change lets the test see exactly one recreation.
    const int made = Container->WindowsMade;
    int mode = -1;
    ASSERT_TRUE(FlatSB_GetScrollProp(Container->WindowHandle(), WSB_PROP_VSTYLE, mode));
    EXPECT_EQ(mode, FSB_REGULAR_MODE);

    // Style 2 recreates the window once and puts both bars into flat mode.
    Container->SetScrollBarStyle(2);
    EXPECT_EQ(Container->WindowsMade, made + 1);
    ASSERT_TRUE(FlatSB_GetScrollProp(Container->WindowHandle(), WSB_PROP_VSTYLE, mode));
    EXPECT_EQ(mode, FSB_FLAT_MODE);
    ASSERT_TRUE(FlatSB_GetScrollProp(Container->WindowHandle(), WSB_PROP_HSTYLE, mode));
    EXPECT_EQ(mode, FSB_FLAT_MODE);
    Container->SetScrollBarStyle(2);
    // Setting the same style again must not build another window.
    EXPECT_EQ(Container->WindowsMade, made + 1) << "no change, no new window";
    // Style 1 switches the bars to the encarta mode.
    Container->SetScrollBarStyle(1);
    ASSERT_TRUE(FlatSB_GetScrollProp(Container->WindowHandle(), WSB_PROP_HSTYLE, mode));
    EXPECT_EQ(mode, FSB_ENCARTA_MODE);
}

TEST_F(EditorsTest, ScrollInfoGoesStraightToTheWindowsBars) {
    // The window needs the vertical-bar style before it has a vertical bar to hold the range.
    Container->SetWindowStyle(Container->GetWindowStyle() | WS_VSCROLL);
    TScrollInfo set;
    set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    set.nMin = 0;
    set.nMax = 99;
    set.nPage = 10;
    set.nPos = 42;
    Container->SetScrollInfo(SB_VERT, set, true);
    TScrollInfo got;
    got.fMask = SIF_ALL;
    ASSERT_TRUE(Container->GetScrollInfo(SB_VERT, got));
    EXPECT_EQ(got.nPos, 42);
    EXPECT_EQ(got.nMax, 99);
    TScrollInfo plain;
    plain.fMask = SIF_ALL;
    // Reading through the plain Windows call proves the position reached the standard bar.
    ASSERT_TRUE(::GetScrollInfo(Container->WindowHandle(), SB_VERT, plain));
    EXPECT_EQ(plain.nPos, 42);
}

TEST_F(EditorsTest, OnARightToLeftLocaleTheFlatBarsAreNotInitialised) {
    // The right-to-left flag is set only while the window is created, and is cleared again before
    // the checks so later tests do not see it.
    SysLocale().MiddleEast = true;
    TTestContainer other(Form);
    other.SetParent(Form);
    other.HandleNeeded();
    SysLocale().MiddleEast = false;
    EXPECT_FALSE(FlatSBInitialized(other.WindowHandle()));
    int mode = -1;
    // Querying a property fails on a window whose flat bars were never initialised.
    EXPECT_FALSE(FlatSB_GetScrollProp(other.WindowHandle(), WSB_PROP_VSTYLE, mode));
}

// --- dxKillMessage ------------------------------------------------------------------------------

TEST_F(EditorsTest, KillMessageRemovesOnePendingMessage) {
    // A real window handle is needed to post messages to.
    Container->HandleNeeded();
    const HWND w = Container->WindowHandle();
    PostMessage(w, WM_CHAR, 'a', 0);
    PostMessage(w, WM_CHAR, 'b', 0);
    // Of two pending WM_CHAR messages, only the first ('a') is removed. 'b' stays, and after it
    // the queue is empty.
    dxKillMessage(w, WM_CHAR);
    TMsg m;
    ASSERT_TRUE(PeekMessage(m, w, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM('b'));
    EXPECT_FALSE(PeekMessage(m, w, WM_CHAR, WM_CHAR, PM_REMOVE));
    dxKillMessage(w, WM_CHAR);  // nothing pending: nothing happens
}

// A pending quit ends the application's loop, so this one runs in a child process.
TEST(KillMessage, AQuitRequestIsNeverLost) {
    // The threadsafe style runs the death-test body in a freshly started child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if, after the kill, the quit is still pending with its wParam of
    // 7.
    EXPECT_EXIT(
        {
            TestKit::EnsureApplication();
            PostMessage(nullptr, WM_QUIT, 7, 0);
            dxKillMessage(nullptr, WM_QUIT);
            TMsg m;
            const bool pending = PeekMessage(m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
            std::exit(pending && m.wParam == 7 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// --- dxAdjustPopupPosition ----------------------------------------------------------------------

struct PopupCase {
    const char* Name;
    TRect Work;
    TPoint P;
    // Width and Height are the popup's size. EditHeight is the height of the editor the popup
    // drops from, which is jumped over when the popup flips above.
    int Width, Height, EditHeight;
    // The expected top-left corner after adjustment.
    TPoint Expected;
};

class PopupPosition : public ::testing::TestWithParam<PopupCase> {
protected:
    // Screen is reached through the application, so the application must exist before each case.
    void SetUp() override { TestKit::EnsureApplication(); }
    // Resets the work area after each case so one row's area does not carry into the next test.
    void TearDown() override { Screen->SetWorkArea(TRect{}); }
};

TEST_P(PopupPosition, StaysInTheWorkAreaAndFlipsAboveWhenThereIsMoreRoom) {
    const PopupCase& c = GetParam();
    Screen->SetWorkArea(c.Work);
    TPoint p = c.P;
    // The point is adjusted in place.
    dxAdjustPopupPosition(p, c.Width, c.Height, c.EditHeight);
    EXPECT_EQ(p, c.Expected);
}

// Worked rows: PushedInFromTheRight: 700+150=850>800, so x=800-150=650. WiderThanTheWorkArea:
// 800-900=-100, and it is not clamped back to 0. FlipsAbove: 560+100=660>600, so y=560-20-100=440.
// StaysBelow: only 30-20=10 pixels lie above, so y stays 30. TopPanelFlips: 650+120=770>700, so
// y=650-20-120=510. TopPanelLeftEdge: 20<50, so x=50. The last lambda names each instance after
// the row's Name.
INSTANTIATE_TEST_SUITE_P(Table, PopupPosition,
    ::testing::Values(PopupCase{"FitsBelow", Rect(0, 0, 800, 600), {100, 200}, 150, 100, 20, {100, 200}},
        PopupCase{"PushedInFromTheLeft", Rect(0, 0, 800, 600), {-30, 200}, 150, 100, 20, {0, 200}},
        PopupCase{"PushedInFromTheRight", Rect(0, 0, 800, 600), {700, 200}, 150, 100, 20, {650, 200}},
        PopupCase{"WiderThanTheWorkAreaLeftOfIt", Rect(0, 0, 800, 600), {10, 200}, 900, 100, 20, {-100, 200}},
        PopupCase{"FlipsAboveTheEditor", Rect(0, 0, 800, 600), {100, 560}, 150, 100, 20, {100, 440}},
        PopupCase{"StaysBelowWhenAboveIsSmaller", Rect(0, 0, 800, 600), {100, 30}, 150, 700, 20, {100, 30}},
        // A panel along the top: the work area starts at 100.
        PopupCase{"WorkAreaBelowATopPanelFitsBelow", Rect(50, 100, 850, 700), {60, 550}, 150, 120, 20, {60, 550}},
        PopupCase{"WorkAreaBelowATopPanelLeftEdge", Rect(50, 100, 850, 700), {20, 300}, 150, 120, 20, {50, 300}},
        PopupCase{"WorkAreaBelowATopPanelFlips", Rect(50, 100, 850, 700), {60, 650}, 150, 120, 20, {60, 510}}),
    [](const ::testing::TestParamInfo<PopupCase>& i) { return std::string(i.param.Name); });

}  // namespace
