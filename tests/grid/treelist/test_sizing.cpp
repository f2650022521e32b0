// Sizing bands, columns and the header panel: the limits of the sizing line, what a release
// applies, and best fit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/grid/treelist/PaintFixture.h"
#include "platform/gui/XorDraw.h"

namespace {

using namespace tltest;

// Adds a count of width-change notifications and helpers for setting options, reading widths and
// finding header left edges to the painting fixture used by every test below.
class SizingFixture : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        // Every column-width notification bumps Changes, so a test can assert how many changes one
        // release or double click applied; tests that expect a number reset it or start from zero.
        Grid->OnChangedColumnsWidth = [this](TObject*) { ++Changes; };
    }
    // Three columns 100, 120, 80 in one band (the default layout) and the grid shown.
    void ThreeColumns() {
        Column("Jméno", 100);
        Column("Příjmení", 120);
        Column("Třída", 80);
        Show(false);
    }
    // Bits in on are set first and bits in off are then cleared, so a bit given in both ends up
    // cleared; the other option bits are kept, e.g. Options(tloAutoWidth) turns on auto width
    // only.
    void Options(uint32_t on, uint32_t off = 0) { Grid->SetOptions((Grid->GetOptions() | on) & ~off); }
    void OptionsEx(uint32_t on, uint32_t off = 0) { Grid->SetOptionsEx((Grid->GetOptionsEx() | on) & ~off); }
    // Joins the header widths in column order with single spaces, e.g. "100 120 80" right after
    // ThreeColumns, so a whole layout is compared as one string.
    std::string Widths() {
        std::string s;
        for (int i = 0; i < Grid->GetColumnCount(); ++i) s += (i ? " " : "") + std::to_string(Grid->GetHeaderWidth(i));
        return s;
    }
    // Asks for the sizing limits at position -1 and keeps only the left edge; the max and min
    // outputs are discarded.
    int HeaderLeft(int header) {
        int max = 0, min = 0, left = 0;
        Grid->GetHeaderSizingLimits(header, -1, max, min, left);
        return left;
    }
    int Changes = 0;
};

// Column 1's sizing line must stop at its left edge plus its minimum width on the left, and at a
// right limit that depends on auto width, full sizing and whether bands are shown.
TEST_F(SizingFixture, TheColumnLineKeepsToItsLimits) {
    ThreeColumns();
    // Read once before the cases; client - 1 is the last pixel column inside the client area.
    const int client = Grid->GetClientRect().Width();
    struct Case {
        const char* name;
        uint32_t optionsOn, optionsOff, exOn, exOff;
        bool showBands;
        int expectedMax;  // -1: the band's right edge
    };
    const Case cases[] = {
        {"default layout: up to the client's edge", 0, tloAutoWidth, 0, tlxFullSizing, false, client - 1},
        {"full sizing: no limit", 0, tloAutoWidth, tlxFullSizing, 0, false, 100000},
        {"full sizing under auto width: the client's edge", tloAutoWidth, 0, tlxFullSizing, 0, false, client - 1},
        {"bands shown: the band's right edge", 0, tloAutoWidth, 0, tlxFullSizing, true, -1},
    };
    // Each case sets auto width, full sizing and band visibility itself, so what it checks does
    // not depend on the case run before it.
    for (const Case& c : cases) {
        Options(c.optionsOn, c.optionsOff);
        OptionsEx(c.exOn, c.exOff);
        Grid->SetShowBands(c.showBands);
        int max = 0, min = 0, left = 0;
        Grid->GetHeaderSizingLimits(1, 0, max, min, left);
        EXPECT_EQ(min, left + Grid->GetColumn(1)->GetMinWidth()) << c.name;
        int bandLeft = 0;
        // Only bandLeft is wanted here; max and min are overwritten, which is why the header
        // limits are fetched again below.
        Grid->GetBandSizingLimits(0, 0, max, min, bandLeft);
        int headerMax = 0;
        Grid->GetHeaderSizingLimits(1, 0, headerMax, min, left);
        // For the bands case the limit is band 0's right edge, bandLeft plus its width.
        const int expected = c.expectedMax >= 0 ? c.expectedMax : bandLeft + Grid->GetBandWidth(0);
        EXPECT_EQ(headerMax, expected) << c.name;
    }
    // A header that is not laid out answers the position itself.
    Grid->GetColumn(2)->SetVisible(false);
    int max = 0, min = 0, left = 0;
    Grid->GetHeaderSizingLimits(2, 77, max, min, left);
    EXPECT_EQ(max, 77);
    EXPECT_EQ(min, 77);
    EXPECT_EQ(left, 77);
}

TEST_F(SizingFixture, AReleaseAppliesTheClampedWidth) {
    ThreeColumns();
    const int left1 = HeaderLeft(1);
    // The last pixel of column 1 (its left edge plus 120 minus 1), where a drag of its right edge
    // begins.
    const int start = left1 + 120 - 1;
    struct Case {
        const char* name;
        int pos;
        const char* widths;
        int changes;
    };
    const Case cases[] = {
        {"released where it began", start, "100 120 80", 0},
        {"wider: the band grows", start + 30, "100 150 80", 1},
        {"past the minimum: held at the minimum", left1 - 50, "100 21 80", 1},
    };
    for (const Case& c : cases) {
        // Each case starts from the same 120-pixel column and a zero count, so the expected widths
        // and counts are per case.
        Grid->GetColumn(1)->SetWidth(120);
        Changes = 0;
        // The width changes by pos minus start: at start it stays 120 and no notification fires,
        // at start + 30 it becomes 150, and far left of the column it is clamped to 21.
        Grid->EndHeaderSizing(1, start, c.pos);
        EXPECT_EQ(Widths(), c.widths) << c.name;
        EXPECT_EQ(Changes, c.changes) << c.name;
    }
}

TEST_F(SizingFixture, UnderAutoWidthTheNeighboursGiveWayAndTheSumStays) {
    ThreeColumns();
    Options(tloAutoWidth);
    // With auto width the three headers must still add up to this band width after every resize.
    const int total = Grid->GetBandWidth(0);
    const int before1 = Grid->GetHeaderWidth(1);
    const int left0 = HeaderLeft(0);
    // Dragged from column 0's last pixel to 39 past its right edge, i.e. 40 pixels wider; since
    // the total is fixed, column 1 has to narrow.
    Grid->EndHeaderSizing(0, left0 + Grid->GetHeaderWidth(0) - 1, left0 + Grid->GetHeaderWidth(0) + 39);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Grid->GetHeaderWidth(0) + Grid->GetHeaderWidth(1) + Grid->GetHeaderWidth(2), total);
    EXPECT_LT(Grid->GetHeaderWidth(1), before1);
    // The last column gives way to the ones before it.
    const int before0 = Grid->GetHeaderWidth(0);
    // Column 2 has nothing to its right, so the 30 extra pixels come from the columns before it
    // and column 0 shrinks.
    Grid->ResizeHeader(0, 2, Grid->GetHeaderWidth(2) + 30);
    EXPECT_EQ(Grid->GetHeaderWidth(0) + Grid->GetHeaderWidth(1) + Grid->GetHeaderWidth(2), total);
    EXPECT_LT(Grid->GetHeaderWidth(0), before0);
}

TEST_F(SizingFixture, AutoWidthBandsAlwaysAddUpToTheTotal) {
    Grid->SetDefaultLayout(false);
    Grid->SetShowBands(true);
    while (Grid->GetBands()->Count() < 3) Grid->GetBands()->Add();
    // The third argument places the column in that band, one column per band.
    Column("A", 90, 0);
    Column("B", 150, 1);
    Column("C", 60, 2);
    Options(tloAutoWidth);
    Show(false);
    auto sum = [&] { return Grid->GetBandWidth(0) + Grid->GetBandWidth(1) + Grid->GetBandWidth(2); };
    const int total = Grid->GetBandsTotalWidth();
    ASSERT_EQ(sum(), total);
    // Each resize starts from the result of the previous one; the asked width is kept exactly and
    // the other bands absorb the difference so the sum stays at the total.
    for (const auto& [band, width] : {std::pair{0, 200}, std::pair{1, 40}, std::pair{2, 300}}) {
        Grid->ResizeBand(band, width);
        EXPECT_EQ(Grid->GetBandWidth(band), width) << band;
        EXPECT_EQ(sum(), total) << band << " " << width;
    }
}

TEST_F(SizingFixture, HeaderPanelRowsSnapToWholeRows) {
    ThreeColumns();
    OptionsEx(tlxHeaderPanelSizing);
    int min = 0, pos = 0;
    // Snapping position 0 yields in min the bottom of a one-row panel; one row height above it is
    // the panel top, so top + k * h is the bottom of k rows.
    Grid->SnapHeaderPanelPosition(0, min, pos);
    const int h = Grid->Metrics().HeaderRowHeight;
    const int top = min - h;
    struct Case {
        double rows;
        int snapped;
    };
    // Positions round to the nearest whole row: 1.4 rows gives 1, 1.6 gives 2, 2.49 gives 2;
    // anything under one row, even above the panel, gives 1, and 40 rows is held at 5.
    const Case cases[] = {{-2, 1}, {0.4, 1}, {1.4, 1}, {1.6, 2}, {2.49, 2}, {40, 5}};
    for (const Case& c : cases) {
        // int() truncates, so -2 rows lands two row heights above the panel top.
        Grid->SnapHeaderPanelPosition(top + int(c.rows * h), min, pos);
        EXPECT_EQ(pos, top + c.snapped * h) << c.rows;
    }
    // Releasing at 2.6 rows rounds to three rows, as the snapping does.
    Grid->EndHeaderPanelSizing(top + int(2.6 * h));
    EXPECT_EQ(Grid->GetHeaderPanelRowCount(), 3);
    Grid->EndHeaderPanelSizing(top + h / 3);
    EXPECT_EQ(Grid->GetHeaderPanelRowCount(), 1) << "never below one row";
}

TEST_F(SizingFixture, BestFitTakesTheWidestTextAndSparesFixedColumns) {
    TdxTreeListColumn* name = Column("Jméno", 30);
    TdxTreeListColumn* fixed = Column("Třída", 30);
    // A column whose sizing is switched off must keep its 30 pixels through best fit.
    fixed->SetSizing(false);
    TdxTreeListNode* parent = Row({"Eva", "1.A"});
    // The parent is never expanded, yet its child's longer text is what the name column must fit.
    Row({"Bartoloměj Šťastný", "2.B"}, parent);  // a collapsed child counts too
    Show(false);
    Grid->ApplyBestFit(nullptr);
    EXPECT_EQ(fixed->GetWidth(), 30);
    TCanvas* canvas = Grid->Canvas();
    // The canvas takes the grid's font so TextWidth measures text as the grid draws it.
    canvas->Font()->Assign(Grid->GetFont());
    // The margin on each side is half the width of "0" plus one pixel.
    const int margin = canvas->TextWidth("0") / 2 + 1;
    const int text = canvas->TextWidth("Bartoloměj Šťastný");
    // The tree column adds the child's indent (two levels).
    EXPECT_EQ(name->GetWidth(), text + 2 * Grid->Metrics().Indent + 2 * margin);
    // Across the best fit above and this double click on column 0's sizing edge, the change
    // handler fires exactly once.
    Grid->HeaderSizingDblClick(0);
    EXPECT_EQ(Changes, 1);
}

TEST_F(SizingFixture, BandPanelRowsSnapToTheBandRowBottoms) {
    Grid->SetDefaultLayout(false);
    Grid->SetShowBands(true);
    Column("A", 100);
    OptionsEx(tlxBandPanelSizing);
    Show(false);
    TdxTreeListDrawInfo info;
    Grid->CalcRectInfo(info);
    const int top = info.BandPanelRect.Top, h = Grid->Metrics().BandTextHeight;
    // bottom(k) is where a band panel of k rows ends; snapped positions and min are compared
    // against it.
    auto bottom = [&](int k) { return top + k * h + 5 + 1; };  // the standard look adds a pixel
    struct Case {
        int y, snapped;
    };
    // Up to half a row past a bottom stays at that row count, just past half goes to the next; top
    // gives the minimum of one row, and nine rows is held at five.
    const Case cases[] = {{top, 1}, {bottom(1), 1}, {bottom(1) + h / 2 - 1, 1}, {bottom(1) + h / 2 + 1, 2},
        {bottom(4), 4}, {bottom(9), 5}};
    for (const Case& c : cases) {
        int min = 0, pos = 0;
        Grid->SnapBandPanelPosition(c.y, min, pos);
        EXPECT_EQ(pos, bottom(c.snapped)) << c.y - top;
        // The lower limit is one band row whatever the position.
        EXPECT_EQ(min, bottom(1));
    }
    // Releasing at the bottom of three rows sets three rows; releasing at the panel top still
    // leaves one.
    Grid->EndBandPanelSizing(bottom(3));
    EXPECT_EQ(Grid->GetBandRowCount(), 3);
    Grid->EndBandPanelSizing(top);
    EXPECT_EQ(Grid->GetBandRowCount(), 1) << "never below one row";
}

// --- with the mouse ----------------------------------------------------------------------------

TEST_F(SizingFixture, DraggingAColumnEdgeMovesALineThatTheReleaseApplies) {
    ThreeColumns();
    Options(tloColumnSizing);
    TdxTreeListDrawInfo info;
    Grid->CalcRectInfo(info);
    // The vertical middle of the header panel, so presses land on headers.
    const int y = (info.HeaderPanelRect.Top + info.HeaderPanelRect.Bottom) / 2;
    const int edge = HeaderLeft(1) + 120 - 1;

    // A press on column 1's right edge starts column sizing and the sizing line is drawn on the
    // XOR layer.
    TestKit::MouseDown(Grid, TPoint(edge, y));
    ASSERT_EQ(Grid->GetState(), tsColumnSizing);
    EXPECT_TRUE(XorLayerHoldsDrawing(Grid));
    TestKit::MouseMove(Grid, TPoint(edge + 30, y), Qt::LeftButton);
    // The line follows the mouse while inside the limits.
    EXPECT_EQ(Grid->GetSizingPos(), edge + 30);
    TestKit::ProcessEvents();
    Save(Shot(), "column-sizing-line.png");
    // Release applies 120 + 30 = 150, erases the line and notifies once.
    TestKit::MouseUp(Grid, TPoint(edge + 30, y));
    EXPECT_EQ(Grid->GetState(), tsNormal);
    EXPECT_FALSE(XorLayerHoldsDrawing(Grid)) << "the line is gone";
    EXPECT_EQ(Widths(), "100 150 80");
    EXPECT_EQ(Changes, 1);

    // The line cannot pass the minimum width; a right click cancels and applies nothing.
    const int edge2 = HeaderLeft(1) + 150 - 1;
    TestKit::MouseDown(Grid, TPoint(edge2, y));
    ASSERT_EQ(Grid->GetState(), tsColumnSizing);
    // Moving far past the left edge holds the line at the left edge plus the minimum width, the
    // same minimum GetHeaderSizingLimits reports.
    TestKit::MouseMove(Grid, TPoint(HeaderLeft(1) - 40, y), Qt::LeftButton);
    EXPECT_EQ(Grid->GetSizingPos(), HeaderLeft(1) + Grid->GetColumn(1)->GetMinWidth());
    // A right press while sizing cancels it: the state returns to normal and the line is erased
    // before any release.
    TestKit::MouseDown(Grid, TPoint(HeaderLeft(1), y), Qt::RightButton);
    EXPECT_EQ(Grid->GetState(), tsNormal);
    EXPECT_FALSE(XorLayerHoldsDrawing(Grid));
    // The right release applies nothing; widths and the count are still those of the first drag.
    TestKit::MouseUp(Grid, TPoint(HeaderLeft(1), y), Qt::RightButton);
    EXPECT_EQ(Widths(), "100 150 80");
    EXPECT_EQ(Changes, 1);
}

TEST_F(SizingFixture, AClickOnAHeaderSortsAndShiftAddsTheNextColumn) {
    ThreeColumns();
    Options(tloAutoSort);
    OptionsEx(tlxMultiSort);
    TdxTreeListDrawInfo info;
    Grid->CalcRectInfo(info);
    const int y = (info.HeaderPanelRect.Top + info.HeaderPanelRect.Bottom) / 2;
    // 30 pixels into the header, clear of its sizing edge, so the press sorts instead of sizing.
    TestKit::Click(Grid, TPoint(HeaderLeft(0) + 30, y));
    EXPECT_EQ(Grid->GetColumn(0)->GetSorted(), csUp);
    // With multi-sort on, Shift adds column 1 as a second ascending key instead of replacing
    // column 0.
    TestKit::Click(Grid, TPoint(HeaderLeft(1) + 30, y), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Grid->GetColumn(1)->GetSorted(), csUp);
    EXPECT_EQ(Grid->SortedColumns().size(), 2u);
    // Pressed on one header, released on another: no click.
    TestKit::MouseDown(Grid, TPoint(HeaderLeft(0) + 30, y));
    TestKit::MouseUp(Grid, TPoint(HeaderLeft(2) + 30, y));
    EXPECT_EQ(Grid->GetColumn(0)->GetSorted(), csUp);
    EXPECT_EQ(Grid->GetColumn(2)->GetSorted(), csNone);
}

TEST_F(SizingFixture, ClicksOnBandsAndCornerButtons) {
    Grid->SetDefaultLayout(false);
    Grid->SetShowBands(true);
    // One band added to the default one, giving the two bands asserted below.
    Grid->GetBands()->Add();
    Column("A", 100, 0);
    Column("B", 100, 1);
    Grid->SetShowIndicator(true);
    OptionsEx(tlxBandButtonClicking | tlxHeaderButtonClicking);
    Show(false);
    std::vector<std::string> clicks;
    // Each handler appends a label, so the vector records which clicks fired and in what order.
    Grid->OnBandClick = [&](TObject*, int band) { clicks.push_back("band " + std::to_string(band)); };
    Grid->OnBandButtonClick = [&](TObject*) { clicks.push_back("band corner"); };
    Grid->OnHeaderButtonClick = [&](TObject*) { clicks.push_back("header corner"); };
    TdxTreeListDrawInfo info;
    Grid->CalcDrawInfo(info);
    auto centre = [](const TRect& r) { return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); };
    ASSERT_EQ(info.Bands.size(), 2u);
    // The centres are copied before FreeDrawInfo releases the draw info.
    const TPoint band0 = centre(info.Bands[0].Rect), band1 = centre(info.Bands[1].Rect);
    const TPoint bandCorner = centre(info.BandCornerRect), headerCorner = centre(info.HeaderCornerRect);
    Grid->FreeDrawInfo(info);
    TestKit::Click(Grid, band1);
    // A press on a band enters tsBandDown; releasing over the other band fires no band click, so
    // only the first click's "band 1" is recorded.
    TestKit::MouseDown(Grid, band0);  // released over another band: no click
    EXPECT_EQ(Grid->GetState(), tsBandDown);
    TestKit::MouseUp(Grid, band1);
    TestKit::Click(Grid, bandCorner);
    TestKit::Click(Grid, headerCorner);
    EXPECT_EQ(clicks, (std::vector<std::string>{"band 1", "band corner", "header corner"}));
    EXPECT_EQ(Grid->GetState(), tsNormal);
}

}  // namespace
