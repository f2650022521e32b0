// Scrolling of the tree list: the vertical requests and their clamps, the horizontal thumb
// rounding, the scroll-bar contents, and paging of the focus.

#include <gtest/gtest.h>

#include "tests/grid/RealInput.h"
#include "tests/grid/treelist/PaintFixture.h"

#include "platform/gui/Messages.h"

using namespace tltest;

namespace {

class ScrollFixture : public PaintFixture {
protected:
    // count rows in a control 300 pixels high; P is the number of whole rows a page shows.
    void Rows(int count, int width = 100) {
        // Rows are added between BeginUpdate and EndUpdate, so the control recalculates its layout
        // once for the whole batch.
        Column("A", width);
        Grid->BeginUpdate();
        for (int i = 0; i < count; ++i) Row({"Řádek " + std::to_string(i)});
        Grid->EndUpdate();
        Show(false);
        // P is read only after Show, because the page count depends on the size the control has
        // when shown. The tests compare against P rather than fixed numbers.
        P = Grid->GetPageRowCount();
    }
    int P = 0;
};

}  // namespace

TEST_F(ScrollFixture, PageRowCounts) {
    Rows(100);
    TRect rows;
    Grid->GetRowsRect(rows);
    const int h = Grid->GetRowHeight(Grid->Items(0));
    // A partly shown last row is required so that the visible count is one more than P.
    ASSERT_NE(rows.Height() % h, 0) << "the last row shows in part";
    EXPECT_EQ(P, rows.Height() / h);
    EXPECT_EQ(Grid->GetVisibleRowCount(), P + 1);
}

TEST_F(ScrollFixture, VerticalRequests) {
    Rows(100);
    struct Case {
        int from;
        int code;
        int track;
        int top;
    };
    // The cases include the clamps. LINEUP from 0 stays at 0, a thumb position of -3 gives 0, and
    // a track to 99 stops at 100-P. A page down from 100-P-5 also stops at 100-P instead of going
    // past it.
    const Case cases[] = {
        {10, SB_LINEUP, 0, 9},
        {0, SB_LINEUP, 0, 0},
        {10, SB_LINEDOWN, 0, 11},
        {40, SB_PAGEUP, 0, 40 - P},
        {40, SB_PAGEDOWN, 0, 40 + P},
        {40, SB_THUMBTRACK, 62, 62},
        {40, SB_THUMBPOSITION, -3, 0},
        {40, SB_TOP, 0, 0},
        {10, SB_BOTTOM, 0, 100 - P},  // clamped so the last page is full
        {10, SB_THUMBTRACK, 99, 100 - P},
        {100 - P - 5, SB_PAGEDOWN, 0, 100 - P},
        {10, SB_ENDSCROLL, 0, 10},
    };
    for (const Case& c : cases) {
        // Each case starts from its own top index, so the cases do not depend on each other.
        Grid->SetTopIndex(c.from);
        Grid->VertScroll(c.code, c.track);
        EXPECT_EQ(Grid->GetTopIndex(), c.top) << "from " << c.from << " code " << c.code;
    }
}

TEST_F(ScrollFixture, BottomShowsTheLastRowWhole) {
    Rows(100);
    Grid->VertScroll(SB_BOTTOM, 0);
    TRect r;
    Grid->GetNodeRect(Grid->GetAbsoluteNode(99), r);
    EXPECT_LE(r.Bottom, 300);
    Grid->GetNodeRect(Grid->GetAbsoluteNode(100 - P - 1), r);
    // A node that is not shown answers a rect whose Left is -1.
    EXPECT_EQ(r.Left, -1) << "the row above the last page is not shown";
    TScrollInfo info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(Grid->GetScrollInfo(SB_VERT, info));
    // With nMax 99 and nPage P, the position 100-P puts the end of the page exactly at the last
    // row: 100-P+P-1 = 99.
    EXPECT_EQ(info.nMax, 99);
    EXPECT_EQ(int(info.nPage), P);
    EXPECT_EQ(info.nPos, 100 - P);
}

TEST_F(ScrollFixture, EverythingFitsGivesMaxZero) {
    Rows(5);
    int min = -1, max = -1, page = -1, pos = -1;
    Grid->GetVertScrollInfo(min, max, page, pos);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(pos, 0);
    Grid->VertScroll(SB_BOTTOM, 0);
    EXPECT_EQ(Grid->GetTopIndex(), 0);
}

TEST_F(ScrollFixture, OneNodeDoesNotScroll) {
    Rows(1);
    // With a single node, any requested top index is clamped back to 0.
    Grid->SetTopIndex(3);
    EXPECT_EQ(Grid->GetTopIndex(), 0);
    // Nor does the wheel or a page key move it.
    TestKit::Wheel(Grid, TPoint(50, 60), -360);
    EXPECT_EQ(Grid->GetTopIndex(), 0);
    gridinput::FocusOn(Grid);
    gridinput::Press(VK_NEXT);
    EXPECT_EQ(Grid->GetTopIndex(), 0);
    EXPECT_EQ(Grid->GetFocusedAbsoluteIndex(), 0);
}

TEST_F(ScrollFixture, HorizontalThumbSnapsToFourPixels) {
    Rows(3, 2000);
    const int max = Grid->GetScrollingBandsWidth() - Grid->GetScrollingAreaWidth();
    ASSERT_GT(max, 100);
    struct Case {
        int track;
        int left;
    };
    // The track is rounded to a multiple of four: 10 goes down to 8 and 11 goes up to 12. Just
    // below the maximum, the position jumps to the maximum even when the maximum is not a multiple
    // of four.
    const Case cases[] = {
        {10, 8},
        {11, 12},
        {0, 0},
        {-5, 0},
        {max - 1, max},  // the last position reaches the maximum
        {max + 50, max},
    };
    for (const Case& c : cases) {
        Grid->HorzScroll(SB_THUMBTRACK, c.track);
        EXPECT_EQ(Grid->GetLeftCoord(), c.left) << "track " << c.track;
    }
    Grid->HorzScroll(SB_LEFT, 0);
    EXPECT_EQ(Grid->GetLeftCoord(), 0);
    Grid->HorzScroll(SB_RIGHT, 0);
    EXPECT_EQ(Grid->GetLeftCoord(), max);
}

TEST_F(ScrollFixture, ClampAfterTheRowsShrink) {
    Rows(100);
    Grid->SetTopIndex(80);
    Grid->BeginUpdate();
    while (Grid->Count() > 40) Grid->Items(Grid->Count() - 1)->Delete();
    Grid->EndUpdate();
    Grid->ClampScrollPositions();
    EXPECT_EQ(Grid->GetTopIndex(), 40 - P);
}

TEST_F(ScrollFixture, FocusClamps) {
    Rows(30);
    struct Case {
        int index;
        int focused;
    };
    // Indexes outside 0..29 are clamped to the first row or the last row.
    const Case cases[] = {{-5, 0}, {12, 12}, {40, 29}, {29, 29}, {0, 0}};
    for (const Case& c : cases) {
        Grid->SetFocusedAbsoluteIndex(c.index);
        EXPECT_EQ(Grid->GetFocusedAbsoluteIndex(), c.focused) << "index " << c.index;
    }
}

TEST_F(ScrollFixture, FocusBelowThePageScrollsItIntoView) {
    Rows(100);
    gridinput::FocusOn(Grid);
    Grid->SetFocusedAbsoluteIndex(0);
    // Down arrows walk the focus below the page; up arrows bring it back above the top.
    for (int i = 0; i < 50; ++i) gridinput::Press(VK_DOWN);
    ASSERT_EQ(Grid->GetFocusedAbsoluteIndex(), 50);
    // A top of 50-P+1 shows rows 50-P+1 through 50, which is exactly P whole rows ending with the
    // focused row.
    EXPECT_EQ(Grid->GetTopIndex(), 50 - P + 1) << "row 50 is the last whole row";
    for (int i = 0; i < 30; ++i) gridinput::Press(VK_UP);
    ASSERT_EQ(Grid->GetFocusedAbsoluteIndex(), 20);
    EXPECT_EQ(Grid->GetTopIndex(), 20);
}

TEST_F(ScrollFixture, PageMove) {
    Rows(100);
    struct Case {
        int top;
        int focused;
        int direction;
        int expected;
    };
    // For example, with the focus on the last whole row P-1, a page down moves it to (P-1)+(P-1),
    // which is 2P-2.
    const Case cases[] = {
        {0, 5, +1, P - 1},  // inside the page: to its last whole row
        {0, P - 1, +1, 2 * P - 2},  // at the bottom: a page less one row further
        {20, 27, -1, 20},  // inside: to the top row
        {20, 20, -1, 20 - P + 1},
        {100 - P, 99, +1, 99},
        {0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        Grid->SetTopIndex(c.top);
        Grid->GetAbsoluteNode(c.focused)->SetFocused(true);
        // The top is set a second time because focusing a node may scroll it into view and change
        // the top.
        Grid->SetTopIndex(c.top);
        Grid->PageMove(c.direction);
        EXPECT_EQ(Grid->GetFocusedAbsoluteIndex(), c.expected) << "top " << c.top << " focus " << c.focused;
    }
}

TEST_F(ScrollFixture, RowsHeightFromTheTop) {
    Rows(100);
    const int h = Grid->GetRowHeight(Grid->Items(0));
    Grid->SetTopIndex(50);
    struct Case {
        int delta;
        int distance;
    };
    // From top 50, a delta of 60 stops after 50 rows at the end of the list, and a delta of -60
    // stops after 50 rows at the start.
    const Case cases[] = {{0, 0}, {2, 2 * h}, {-3, -3 * h}, {60, 50 * h}, {-60, -50 * h}};  // stops at the ends
    for (const Case& c : cases) EXPECT_EQ(Grid->GetRowsHeightFrom(c.delta), c.distance) << c.delta;
    EXPECT_EQ(Grid->GetTopIndexForBottom(99), 100 - P);
}
