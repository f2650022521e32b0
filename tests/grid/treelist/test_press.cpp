// Pressed looks follow the mouse: a held header, band or corner button looks pressed while the
// mouse is over it and raised while it is away, and only a release over it clicks. The filter
// panel's button: hover, press, click, and its hint shown and hidden by its two timers.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/grid/treelist/PaintFixture.h"
#include "grid/editors/dxPopup.h"
#include "platform/gui/Messages.h"

namespace {

using namespace tltest;

// A grid with a filter set: the filter panel shows the button that clears it.
class TFilterTreeList : public TPaintTreeList {
public:
    using TPaintTreeList::TPaintTreeList;
    // What HasFilter answers; cleared, the filter button's rect becomes empty and a click there
    // does nothing.
    bool Filter = true;
    // Counts FilterButtonClick calls, which a press yields only when released over the button.
    int FilterClicks = 0;
    bool HasFilter() override { return Filter; }
    bool IsFilterPanelShown() override { return true; }
    void GetFilterText(std::string& text) override { text = "Třída = '1.A'"; }
    // The caption the filter hint window shows.
    void GetClearFilterCaption(std::string& text) override { text = "Zrušit filtr"; }
    void FilterButtonClick() override { ++FilterClicks; }
    // Header drop-down buttons are there while a filter is active.
    bool FilterActive = false;
    std::vector<std::pair<int, int>> DropDowns;  // the column clicked, GetDropDownColumn during the call
    bool IsFilterActive() override { return FilterActive; }
    // Records GetDropDownColumn as well, to show that the dropped-down column is still set while
    // the click is handled; it reads -1 again after the release.
    void HeaderDropDownClick(int header) override { DropDowns.emplace_back(header, GetDropDownColumn()); }
};

class PressFixture : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        // The base fixture's grid is deleted and Grid repointed, so the rest of the setup acts on
        // the filtering grid; Filtered keeps the derived type for its counters.
        delete Grid;
        Filtered = new TFilterTreeList(Form.get());
        Grid = Filtered;
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 520, 300);
        Grid->BorderStyle = bsNone;
        // Moving a held header or band would start dragging it: here they only press.
        Grid->SetOptions(Grid->GetOptions() & ~uint32_t(tloColumnMoving));
        Grid->SetOptionsEx(Grid->GetOptionsEx() & ~uint32_t(tlxBandMoving));
        Grid->SetDefaultLayout(false);
        Grid->SetShowBands(true);
        Grid->GetBands()->GetItem(0)->SetCaption("Žák");
        for (const char* c : {"Příjmení", "Třída", "Obec"}) Column(c, 120);
        Row({"Nová", "1.A", "Brno"});
        Row({"Černý", "2.B", "Zlín"});
        // Header clicks are recorded by caption, so each test compares Clicks with the captions it
        // expects.
        Grid->OnHeaderClick = [this](TObject*, TdxTreeListColumn* c) { Clicks.push_back(c->GetCaption()); };
        Show();
    }
    // The centre of a header's rectangle, given the header's index.
    TPoint Header(int header) { return Centre(HeaderRect(header)); }
    // The point is copied out before FreeDrawInfo releases the draw info, the pairing every Info
    // call here keeps.
    TPoint BandPoint() {
        TdxTreeListDrawInfo info = Info();
        const TPoint p = Centre(info.Bands.at(0).Rect);
        Grid->FreeDrawInfo(info);
        return p;
    }
    TPoint RowsPoint() { return TPoint{200, 120}; }
    TPoint FilterButton() { return Centre(Grid->GetFilterButtonRect()); }
    // held sends the move with the left button down, as while a press lasts; false is a plain
    // hover.
    void Move(TPoint p, bool held = true) { TestKit::MouseMove(Grid, p, held ? Qt::LeftButton : Qt::NoButton); }
    // Whether the timer with this id runs on the grid's window, so the hint timers are checked
    // without waiting for them.
    bool Running(uintptr_t id) { return TimerRunning(Grid->WindowHandle(), id); }

    TFilterTreeList* Filtered = nullptr;
    std::vector<std::string> Clicks;
};

// Each case presses header 0, makes its moves and releases: header 0 looks pressed only while the
// mouse is over it, its neighbour never does, the state stays tsColumnDown until the release and a
// click comes only from a release over header 0.
TEST_F(PressFixture, AHeldHeaderLooksPressedOnlyWhileTheMouseIsOverIt) {
    const TPoint a = Header(0), b = Header(1), away = RowsPoint();
    struct Step {
        TPoint at;
        bool pressed;  // header 0 drawn pressed after the move
    };
    struct Case {
        const char* name;
        std::vector<Step> moves;
        TPoint release;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {"press and release", {}, a, {"Příjmení"}},
        {"out and back in", {{away, false}, {a, true}}, a, {"Příjmení"}},
        {"over the neighbour", {{b, false}}, b, {}},
        {"released away", {{away, false}}, away, {}},
        {"away, back, away", {{away, false}, {a, true}, {away, false}}, away, {}},
    };
    // Every case ends with a release, so the next starts in tsNormal with only Clicks to clear.
    for (const Case& c : cases) {
        Clicks.clear();
        TestKit::MouseDown(Grid, a);
        EXPECT_EQ(Grid->GetState(), tsColumnDown) << c.name;
        EXPECT_TRUE(Grid->IsHeaderDrawnPressed(0)) << c.name;
        for (const Step& s : c.moves) {
            Move(s.at);
            EXPECT_EQ(Grid->GetState(), tsColumnDown) << c.name << ": still held";
            EXPECT_EQ(Grid->IsHeaderDrawnPressed(0), s.pressed) << c.name;
            EXPECT_FALSE(Grid->IsHeaderDrawnPressed(1)) << c.name;
        }
        TestKit::MouseUp(Grid, c.release);
        EXPECT_EQ(Grid->GetState(), tsNormal) << c.name;
        EXPECT_FALSE(Grid->IsHeaderDrawnPressed(0)) << c.name;
        EXPECT_EQ(Clicks, c.clicks) << c.name;
    }
}

// The band follows the mouse like a header, and a release over it clicks once.
TEST_F(PressFixture, BandsAndCornerButtonsFollowTheMouseToo) {
    int bandClicks = 0;
    Grid->OnBandClick = [&](TObject*, int) { ++bandClicks; };
    const TPoint band = BandPoint();
    TestKit::MouseDown(Grid, band);
    EXPECT_TRUE(Grid->IsBandDrawnPressed(0));
    Move(RowsPoint());
    EXPECT_FALSE(Grid->IsBandDrawnPressed(0));
    Move(band);
    EXPECT_TRUE(Grid->IsBandDrawnPressed(0));
    TestKit::MouseUp(Grid, band);
    EXPECT_EQ(bandClicks, 1);

    // Clicking on the corner is switched on and the indicator shown before the corner rect is
    // read, which must then be non-empty.
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxHeaderButtonClicking);
    Grid->SetShowIndicator(true);
    int cornerClicks = 0;
    Grid->OnHeaderButtonClick = [&](TObject*) { ++cornerClicks; };
    TdxTreeListDrawInfo info = Info();
    const TRect cornerRect = info.HeaderCornerRect;
    Grid->FreeDrawInfo(info);
    ASSERT_FALSE(IsRectEmpty(cornerRect));
    const TPoint corner = Centre(cornerRect);
    TestKit::MouseDown(Grid, corner);
    EXPECT_TRUE(Grid->IsCornerDrawnPressed(false));
    Move(RowsPoint());
    EXPECT_FALSE(Grid->IsCornerDrawnPressed(false));
    TestKit::MouseUp(Grid, RowsPoint());
    EXPECT_EQ(cornerClicks, 0) << "released away";
    // Click presses and releases in place, so this one counts.
    TestKit::Click(Grid, corner);
    EXPECT_EQ(cornerClicks, 1);
}

// Screenshots taken raised, held and held away are compared over the header's rect: pressed pixels
// differ, and away they match the raised look though the button is still down.
TEST_F(PressFixture, APressedHeaderIsDrawnPressedAndPopsUpWhenLeft) {
    const TPoint a = Header(0);
    const QImage up = Shot();
    TestKit::MouseDown(Grid, a);
    TestKit::ProcessEvents();
    const QImage down = Shot();
    Save(down, "treelist_header_pressed.png");
    Move(RowsPoint());
    TestKit::ProcessEvents();
    const QImage away = Shot();
    // The release is away, so no click follows.
    TestKit::MouseUp(Grid, RowsPoint());
    // The header's pixels change while it looks pressed and come back when the mouse leaves.
    TdxTreeListDrawInfo info = Info();
    const TRect h = info.Headers.at(0).Rect;
    Grid->FreeDrawInfo(info);
    // Each image is cropped to header 0 as the draw info places it.
    const QImage upHeader = up.copy(h.Left, h.Top, h.Right - h.Left, h.Bottom - h.Top);
    EXPECT_NE(down.copy(h.Left, h.Top, h.Right - h.Left, h.Bottom - h.Top), upHeader);
    EXPECT_EQ(away.copy(h.Left, h.Top, h.Right - h.Left, h.Bottom - h.Top), upHeader);
}

// The grid's own timers are not waited for: each is fired by sending WM_TIMER with its id, which
// Perform delivers at once.
TEST_F(PressFixture, TheFilterButtonShowsItsHintAfterAWhileAndHidesItLater) {
    const TPoint button = FilterButton();
    ASSERT_FALSE(IsRectEmpty(Grid->GetFilterButtonRect()));
    // Start off the button, so no hover and no timer.
    Move(RowsPoint(), false);
    EXPECT_FALSE(Grid->IsFilterButtonHot());
    EXPECT_FALSE(Running(TCustomdxTreeList::kFilterHintShowTimer));

    // Hovering the button starts the show timer but builds no hint yet.
    Move(button, false);
    EXPECT_TRUE(Grid->IsFilterButtonHot());
    EXPECT_TRUE(Running(TCustomdxTreeList::kFilterHintShowTimer)) << "the hint waits";
    EXPECT_EQ(Grid->GetFilterHintWindow(), nullptr);
    Move(TPoint{button.X + 1, button.Y}, false);
    EXPECT_TRUE(Running(TCustomdxTreeList::kFilterHintShowTimer)) << "moving on the button keeps waiting";

    Grid->Perform(WM_TIMER, TCustomdxTreeList::kFilterHintShowTimer, 0);  // a second passed
    TdxContainerHintWindow* hint = Grid->GetFilterHintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetCaption(), "Zrušit filtr");
    EXPECT_TRUE(hint->GetVisible());
    const TRect r = Grid->GetFilterButtonRect();
    // The hint's left edge sits 4 px right of the button, in screen coordinates.
    EXPECT_EQ(hint->GetLeft(), Grid->ClientToScreen(TPoint{r.Right + 4, 0}).X) << "right of the button";
    // Showing the hint swaps the show timer for the hide timer.
    EXPECT_FALSE(Running(TCustomdxTreeList::kFilterHintShowTimer));
    EXPECT_TRUE(Running(TCustomdxTreeList::kFilterHintHideTimer));

    Grid->Perform(WM_TIMER, TCustomdxTreeList::kFilterHintHideTimer, 0);  // five seconds passed
    // The hide timer removes the hint and stops itself.
    EXPECT_EQ(Grid->GetFilterHintWindow(), nullptr);
    EXPECT_FALSE(Running(TCustomdxTreeList::kFilterHintHideTimer));

    // Leaving the button or the control takes a waiting or shown hint away.
    struct Case {
        const char* name;
        bool shown;
        bool leaveControl;
    };
    // Each case hovers the button afresh from the rows, optionally shows the hint, then leaves by
    // moving off or by CM_MOUSELEAVE; either way the hot look, the hint and both timers go.
    for (const Case& c : {Case{"waiting, left", false, false}, Case{"shown, left", true, false},
             Case{"shown, control left", true, true}}) {
        Move(RowsPoint(), false);
        Move(button, false);
        if (c.shown) Grid->Perform(WM_TIMER, TCustomdxTreeList::kFilterHintShowTimer, 0);
        if (c.leaveControl) Grid->Perform(CM_MOUSELEAVE, 0, 0);
        else Move(RowsPoint(), false);
        EXPECT_FALSE(Grid->IsFilterButtonHot()) << c.name;
        EXPECT_EQ(Grid->GetFilterHintWindow(), nullptr) << c.name;
        EXPECT_FALSE(Running(TCustomdxTreeList::kFilterHintShowTimer)) << c.name;
        EXPECT_FALSE(Running(TCustomdxTreeList::kFilterHintHideTimer)) << c.name;
    }
}

// Each case shows the hint first, so the press can be seen to hide it; while held no show timer
// starts, the button looks pressed only over it, and only a release over it clicks.
TEST_F(PressFixture, TheFilterButtonClicksOnlyWhenReleasedOverIt) {
    const TPoint button = FilterButton(), away = RowsPoint();
    struct Case {
        const char* name;
        std::vector<TPoint> moves;
        TPoint release;
        int clicks;
    };
    const Case cases[] = {
        {"click", {}, button, 1},
        {"out and back", {away, button}, button, 1},
        {"released away", {away}, away, 0},
    };
    for (const Case& c : cases) {
        Filtered->FilterClicks = 0;
        Move(button, false);
        Grid->Perform(WM_TIMER, TCustomdxTreeList::kFilterHintShowTimer, 0);
        ASSERT_NE(Grid->GetFilterHintWindow(), nullptr) << c.name;
        TestKit::MouseDown(Grid, button);
        EXPECT_EQ(Grid->GetState(), tsFilterButtonDown) << c.name;
        EXPECT_TRUE(Grid->IsFilterButtonDrawnPressed()) << c.name;
        EXPECT_EQ(Grid->GetFilterHintWindow(), nullptr) << c.name << ": a press hides the hint";
        for (TPoint p : c.moves) {
            Move(p);
            EXPECT_EQ(Grid->IsFilterButtonDrawnPressed(), p == button) << c.name;
            EXPECT_FALSE(Running(TCustomdxTreeList::kFilterHintShowTimer)) << c.name << ": no hint while held";
        }
        TestKit::MouseUp(Grid, c.release);
        EXPECT_EQ(Grid->GetState(), tsNormal) << c.name;
        EXPECT_EQ(Filtered->FilterClicks, c.clicks) << c.name;
        // Leave the button unhovered so the next case starts fresh.
        Move(away, false);
    }
    // Without a filter there is no button to press.
    Filtered->Filter = false;
    // Filter cleared, the button's rect is empty, so a click where it was is no press and no
    // click.
    EXPECT_TRUE(IsRectEmpty(Grid->GetFilterButtonRect()));
    TestKit::Click(Grid, button);
    EXPECT_EQ(Grid->GetState(), tsNormal);
    EXPECT_EQ(Filtered->FilterClicks, 0);
}

// With a filter active the headers carry drop-down buttons; header 1's rect is found by
// AbsoluteIndex in the draw info.
TEST_F(PressFixture, AHeaderDropDownButtonIsPressedAndClickedLikeTheOthers) {
    Filtered->FilterActive = true;
    TdxTreeListDrawInfo info = Info();
    TRect h{0, 0, 0, 0};
    for (const auto& e : info.Headers)
        if (e.AbsoluteIndex == 1) h = e.Rect;
    Grid->FreeDrawInfo(info);
    // button lies 9 px left of the right edge, taken as inside the drop-down button; body is 10 px
    // from the left edge, on the header itself.
    const TPoint button{h.Right - 2 - 7, (h.Top + h.Bottom) / 2}, body{h.Left + 10, button.Y}, away = RowsPoint();
    struct Case {
        const char* name;
        std::vector<std::pair<TPoint, bool>> moves;  // where, looks pressed
        TPoint release;
        size_t clicks;
    };
    const Case cases[] = {
        {"click", {}, button, 1},
        {"out and back", {{away, false}, {button, true}}, button, 1},
        {"onto the header's body", {{body, false}}, body, 0},
        {"released away", {{away, false}}, away, 0},
    };
    // While held the state is tsColumnDropDown with column 1 recorded; the look follows the mouse,
    // leaving for the body unpresses it, and only a release over the button calls
    // HeaderDropDownClick, never OnHeaderClick.
    for (const Case& c : cases) {
        Filtered->DropDowns.clear();
        TestKit::MouseDown(Grid, button);
        EXPECT_EQ(Grid->GetState(), tsColumnDropDown) << c.name;
        EXPECT_EQ(Grid->GetDropDownColumn(), 1) << c.name;
        EXPECT_TRUE(Grid->IsPressedLook()) << c.name;
        for (const auto& [at, pressed] : c.moves) {
            Move(at);
            EXPECT_EQ(Grid->IsPressedLook(), pressed) << c.name;
        }
        TestKit::MouseUp(Grid, c.release);
        EXPECT_EQ(Grid->GetState(), tsNormal) << c.name;
        EXPECT_EQ(Grid->GetDropDownColumn(), -1) << c.name;
        ASSERT_EQ(Filtered->DropDowns.size(), c.clicks) << c.name;
        if (c.clicks) {
            // Header 1 clicked while GetDropDownColumn still answered 1.
            EXPECT_EQ(Filtered->DropDowns[0], (std::pair<int, int>{1, 1})) << c.name;
        }
        EXPECT_TRUE(Clicks.empty()) << c.name << ": no header click";
    }
    // The header's body is an ordinary header press.
    TestKit::MouseDown(Grid, body);
    EXPECT_EQ(Grid->GetState(), tsColumnDown);
    TestKit::MouseUp(Grid, body);
    EXPECT_EQ(Clicks, (std::vector<std::string>{"Třída"}));
}

// Each cancel message ends a press at once: state back to tsNormal, the header raised, and the
// later MouseUp clicks nothing. The filter button is cancelled the same way.
TEST_F(PressFixture, ACancelledPressPopsUpWithoutAClick) {
    // What the platform sends the control holding the mouse when a modal window comes up.
    for (UINT message : {UINT(WM_CANCELMODE), UINT(CM_CANCELMODE)}) {
        TestKit::MouseDown(Grid, Header(0));
        ASSERT_TRUE(Grid->IsHeaderDrawnPressed(0));
        Grid->Perform(message, 0, 0);
        EXPECT_EQ(Grid->GetState(), tsNormal) << message;
        EXPECT_FALSE(Grid->IsHeaderDrawnPressed(0)) << message;
        TestKit::MouseUp(Grid, Header(0));
        EXPECT_TRUE(Clicks.empty()) << message;
    }
    Filtered->FilterClicks = 0;
    TestKit::MouseDown(Grid, FilterButton());
    ASSERT_EQ(Grid->GetState(), tsFilterButtonDown);
    Grid->Perform(WM_CANCELMODE, 0, 0);
    EXPECT_EQ(Grid->GetState(), tsNormal);
    TestKit::MouseUp(Grid, FilterButton());
    EXPECT_EQ(Filtered->FilterClicks, 0);
}

}  // namespace
