// The mouse beyond plain clicks: the 5-pixel threshold before a header or band drag starts,
// sizing a row's height, and the focus following a held button out of the rows area.

#include <gtest/gtest.h>

#include "tests/grid/treelist/PaintFixture.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/SysUtils.h"

namespace {

using namespace tltest;

// Fixture that adds two helpers to PaintFixture: the centre of a header, band or cell rectangle to
// aim the mouse at, and quick filling with two-cell rows.
class MouseFixture : public PaintFixture {
protected:
    // Integer midpoint of a rectangle: with Left 10 and Right 131 the X is 70, so the point lies
    // inside any rectangle at least two pixels wide.
    TPoint Centre(const TRect& r) { return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }
    void Rows(int count) {
        // The second cell cycles through the classes 1.A to 4.A; row 5 gets "2.A" because 5 % 4 +
        // 1 = 2.
        for (int i = 0; i < count; ++i) Row({"Žák " + std::to_string(i), std::to_string(i % 4 + 1) + ".A"});
    }
};

TEST_F(MouseFixture, AHeaderOrBandDragStartsOnlyPastFivePixels) {
    Grid->SetDefaultLayout(false);
    Grid->SetShowBands(true);
    // The test later presses info.Bands[1] and expects GetDraggedBand to report 1, so this added
    // band must be shown before the draw info is computed.
    Grid->GetBands()->Add();
    Column("Jméno", 120, 0);
    Column("Třída", 80, 1);
    Show();
    TdxTreeListDrawInfo info;
    Grid->CalcDrawInfo(info);
    const TPoint band = Centre(info.Bands[1].Rect);
    const TPoint header = Centre(info.Headers[0].Rect);
    // Only the two centre points are kept, so the draw info can be freed before any mouse input.
    Grid->FreeDrawInfo(info);
    struct Case {
        TPoint press;
        int dx, dy;
        TdxTreeListState pressed, after;
    };
    // The threshold is checked per axis, not by distance: {header, 5, 5} is about 7.07 pixels away
    // yet stays down, while {band, -3, 6} drags because dy alone passes 5.
    const Case cases[] = {
        {band, 5, 0, tsBandDown, tsBandDown},
        {band, 0, -5, tsBandDown, tsBandDown},
        {band, 6, 0, tsBandDown, tsBandDragging},
        {band, -3, 6, tsBandDown, tsBandDragging},
        {header, 5, 5, tsColumnDown, tsColumnDown},
        {header, -6, 0, tsColumnDown, tsColumnDragging},
    };
    for (const Case& c : cases) {
        TestKit::MouseDown(Grid, c.press);
        EXPECT_EQ(Grid->GetState(), c.pressed);
        TestKit::MouseMove(Grid, TPoint(c.press.X + c.dx, c.press.Y + c.dy), Qt::LeftButton);
        EXPECT_EQ(Grid->GetState(), c.after) << c.dx << "," << c.dy;
        if (c.after == tsBandDragging) {
            EXPECT_EQ(Grid->GetDraggedBand(), 1);
        }
        if (c.after == tsColumnDragging) {
            EXPECT_EQ(Grid->GetDraggedHeader(), 0);
        }
        // Every case ends with a release, so the next case presses from tsNormal.
        TestKit::MouseUp(Grid, TPoint(c.press.X + c.dx, c.press.Y + c.dy));
        EXPECT_EQ(Grid->GetState(), tsNormal);
    }
    // Without moving rights nothing starts, however far the mouse goes.
    Grid->SetOptions(Grid->GetOptions() & ~tloColumnMoving);
    TestKit::MouseDown(Grid, header);
    TestKit::MouseMove(Grid, TPoint(header.X + 30, header.Y), Qt::LeftButton);
    // Thirty pixels is far past the threshold, yet with tloColumnMoving cleared the state stays
    // tsColumnDown.
    EXPECT_EQ(Grid->GetState(), tsColumnDown);
    // Esc in a drag cancels it.
    TestKit::MouseUp(Grid, TPoint(header.X + 30, header.Y));
    TestKit::MouseDown(Grid, band);
    TestKit::MouseMove(Grid, TPoint(band.X + 20, band.Y), Qt::LeftButton);
    ASSERT_EQ(Grid->GetState(), tsBandDragging);
    // KeyDown takes the key by reference, so the code goes through a local WORD.
    WORD esc = VK_ESCAPE;
    Grid->KeyDown(esc, {});
    EXPECT_EQ(Grid->GetState(), tsNormal);
    // After the cancel, -1 means no band is being dragged.
    EXPECT_EQ(Grid->GetDraggedBand(), -1);
}

TEST_F(MouseFixture, DraggingARowEdgeSetsTheRowHeight) {
    Column("Jméno", 120);
    Column("Třída", 80);
    Rows(5);
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxRowSizing);
    Show();
    const int minimum = Grid->Metrics().RowLineHeight;
    const int start = Grid->GetDefaultRowHeight();
    TRect row;
    Grid->GetNodeRect(Grid->Items(1), row);
    // Two pixels above the row's bottom lies on the sizing edge; the ASSERT confirms the hit test
    // before the cases rely on it.
    const int edge = row.Bottom - 2, x = 150;
    TdxTreeListHitInfo hit;
    Grid->GetHitInfo(TPoint(x, edge), hit);
    ASSERT_EQ(hit.HitTest, htRowEdge);
    struct Case {
        int to;  // the line's distance from the row's top at the release
        int height;  // the default row height afterwards
    };
    // With grid lines a row is as high as its line; a drag above the smallest row stops there.
    const Case cases[] = {
        {40, 40}, {start + 7, start + 7}, {5, minimum},
        {row.Bottom - 2 - row.Top, start},  // released where it began: nothing
    };
    for (const Case& c : cases) {
        // Each case restores the start height and rereads the rectangle, because the previous
        // release changed the row height and moved row 1's edge.
        Grid->SetDefaultRowHeight(start);
        Grid->GetNodeRect(Grid->Items(1), row);
        TestKit::MouseDown(Grid, TPoint(x, row.Bottom - 2));
        ASSERT_EQ(Grid->GetState(), tsRowSizing);
        // The release point is measured from the row's top, so {40, 40} means a 40-pixel line
        // gives a 40-pixel row.
        const int y = row.Top + c.to;
        TestKit::MouseMove(Grid, TPoint(x, y), Qt::LeftButton);
        // While dragging, the sizing line never goes above the row's top plus its height at the
        // minimum, which is how the {5, minimum} case ends at minimum.
        EXPECT_GE(Grid->GetSizingPos(), row.Top + Grid->CalcRowHeight(Grid->Items(1), minimum));
        TestKit::MouseUp(Grid, TPoint(x, y));
        EXPECT_EQ(Grid->GetState(), tsNormal);
        // The last case releases exactly where it pressed, so the height stays at start.
        EXPECT_EQ(Grid->GetDefaultRowHeight(), c.height) << c.to;
    }
}

TEST_F(MouseFixture, TheFocusFollowsAHeldButtonBelowTheRows) {
    Column("Jméno", 120);
    Rows(40);
    Grid->SetOptions(Grid->GetOptions() & ~tloEditing);
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxMouseScroll);
    Show();
    TRect r;
    Grid->GetNodeRect(Grid->Items(2), r);
    // Three pixels below the top keeps the press inside row 2, away from any row edge.
    TestKit::MouseDown(Grid, TPoint(60, r.Top + 3));
    EXPECT_EQ(Grid->GetFocusedNode(), Grid->Items(2));
    // Inside the rows the focus goes to the row under the mouse.
    Grid->GetNodeRect(Grid->Items(5), r);
    TestKit::MouseMove(Grid, TPoint(60, r.Top + 3), Qt::LeftButton);
    EXPECT_EQ(Grid->GetFocusedNode(), Grid->Items(5));
    // Below them: the last whole row, then one row further every 60 ms.
    const TRect rows = Grid->GetRowsAreaRect();
    TestKit::MouseMove(Grid, TPoint(60, rows.Bottom + 5), Qt::LeftButton);
    // Index of the last whole visible row: with TopIndex 0 and 12 page rows it is 11.
    const int last = Grid->GetTopIndex() + Grid->GetPageRowCount() - 1;
    EXPECT_EQ(Grid->GetFocusedAbsoluteIndex(), last);
    // Polls in 20 ms steps, up to 50 times, until the focus is two rows past last; at one row per
    // 60 ms that takes about 120 ms.
    for (int i = 0; i < 50 && Grid->GetFocusedAbsoluteIndex() < last + 2; ++i) {
        Sleep(20);
        TestKit::ProcessEvents();
    }
    EXPECT_GE(Grid->GetFocusedAbsoluteIndex(), last + 2);
    TestKit::MouseUp(Grid, TPoint(60, rows.Bottom + 5));
    const int stopped = Grid->GetFocusedAbsoluteIndex();
    // 150 ms would be time for two more steps; the focus must not move, so the release stops the
    // advancing.
    Sleep(150);
    TestKit::ProcessEvents();
    EXPECT_EQ(Grid->GetFocusedAbsoluteIndex(), stopped);
}

TEST_F(MouseFixture, HotTrackingFollowsTheCellUnderTheMouse) {
    Column("Jméno", 120);
    Column("Třída", 80);
    Rows(3);
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxHotTrack);
    std::vector<std::string> seen;
    // Records "text:column" for each hot cell, or "-" when no node is hot, and asks for a hand
    // cursor over column 1.
    Grid->OnHotTrackCell = [&](TObject*, const TdxTreeListHotTrackInfo& info, TCursor& cursor) {
        seen.push_back(info.Node ? info.Node->Strings(0) + ":" + std::to_string(info.Column) : "-");
        if (info.Node && info.Column == 1) cursor = crHandPoint;
    };
    Show();
    TRect cell;
    Grid->GetCellRect(Grid->Items(1), 1, cell);
    TestKit::MouseMove(Grid, Centre(cell));
    EXPECT_EQ(Grid->GetHotTrackInfo(), (TdxTreeListHotTrackInfo{Grid->Items(1), 1, 0}));
    EXPECT_EQ(Grid->GetCursor(), crHandPoint);
    // Moving within the same cell must not call the handler again, which is why seen ends with
    // only three entries.
    TestKit::MouseMove(Grid, TPoint(Centre(cell).X + 1, Centre(cell).Y));  // the same cell: nothing new
    Grid->GetCellRect(Grid->Items(2), 0, cell);
    TestKit::MouseMove(Grid, Centre(cell));
    // The cursor goes back to crDefault because the handler sets the hand only for column 1.
    EXPECT_EQ(Grid->GetCursor(), crDefault);
    EXPECT_TRUE(Grid->IsHotTrackedCell(Grid->Items(2), 0));
    // Leaving the control clears the hot-track info and calls the handler with no node, adding
    // "-".
    Grid->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Grid->GetHotTrackInfo(), TdxTreeListHotTrackInfo());
    EXPECT_EQ(seen, (std::vector<std::string>{"Žák 1:1", "Žák 2:0", "-"}));
    // A hot row that goes away is forgotten.
    TestKit::MouseMove(Grid, Centre(cell));
    // Deleting the hot row leaves the hot-track node null.
    Grid->Items(2)->Delete();
    EXPECT_EQ(Grid->GetHotTrackInfo().Node, nullptr);
}

}  // namespace
