// Options and their clamps, the layout pass, displayed widths, the client-area layout and
// hit testing of the column-owning tree list.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/grid/treelist/ColumnsFixture.h"
#include "platform/gui/Graphics.h"

using tltest::ColumnsFixture;

namespace {

// A font height (pixels, negative as fonts store it) whose "Wg" measures `target` pixels.
int FontHeightFor(int target) {
    TCanvas canvas;
    TFont font;
    // Tries heights of 6 to 29 pixels in increasing order and returns the first whose measured
    // "Wg" equals the target, so a target of 13 gives the smallest such height, negated.
    for (int h = 6; h < 30; ++h) {
        font.SetHeight(-h);
        canvas.SetFont(&font);
        if (canvas.TextHeight("Wg") == target) return -h;
    }
    // 0 means no height in the range measures the target; every caller asserts a non-zero result
    // before using it.
    return 0;
}

// Widths, metrics and hit positions in the tests below are worked out against this fixed 600 by
// 300 control, with the layout recomputed after the bounds change so the first test sees that
// size.
class LayoutFixture : public ColumnsFixture {
protected:
    void SetUp() override {
        ColumnsFixture::SetUp();
        Grid->SetBounds(0, 0, 600, 300);
        Grid->LayoutChanged();
    }
    // Widths of the header cells shown, left to right, as "w w w".
    std::string CellWidths() {
        TdxTreeListDrawInfo info;
        // The widths come from a full draw-info pass, so they are the cells as painted, in the
        // order of the header entries.
        Grid->CalcDrawInfo(info);
        std::string s;
        for (const TdxTreeListHeaderDrawInfo& h : info.Headers)
            s += (s.empty() ? "" : " ") + std::to_string(h.Rect.Width());
        return s;
    }
    // One band of `bandWidth` whose width is its own, not the sum of its columns.
    void OwnBandWidth(int bandWidth) {
        Grid->SetDefaultLayout(false);
        Grid->SetOptionsEx(Grid->GetOptionsEx() & ~tlxBandHeaderWidth);
        Grid->GetBands()->GetItem(0)->SetWidth(bandWidth);
    }
    // By default it makes a sizable column with a minimum of 20 in band 0, which is what most rows
    // of the width tables assume.
    TdxTreeListColumn* Sized(
        const std::string& caption, int width, int minWidth = 20, bool sizing = true, int band = 0) {
        TdxTreeListColumn* c = Column(caption, band);
        c->SetMinWidth(minWidth);
        c->SetWidth(width);
        c->SetSizing(sizing);
        return c;
    }
};

}  // namespace

// --- options -------------------------------------------------------------------------------------

TEST_F(LayoutFixture, RowSelectAndInvertSelectExcludeEachOther) {
    // Row select is on in the defaults; the next steps show that switching either option on
    // switches the other off.
    ASSERT_TRUE(Grid->IsRowSelect());
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxInvertSelect);
    EXPECT_TRUE(Grid->IsInvertSelect());
    EXPECT_FALSE(Grid->IsRowSelect());
    Grid->SetOptions(Grid->GetOptions() | tloRowSelect);
    EXPECT_TRUE(Grid->IsRowSelect());
    EXPECT_FALSE(Grid->IsInvertSelect());
    // Both bits in one call: the later setter's bit survives.
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxInvertSelect);
    // Row select was on from the previous step, and turning invert select on clears its bit.
    EXPECT_FALSE(Grid->HasOption(tloRowSelect));
}

// Each case writes a value outside the accepted range and reads back the clamp: a fixed band line
// of 0 becomes 1, an indent of -5 becomes 0, a customizing row count of 1 becomes 2, negative line
// counts become -1, and an in-range 4 is kept.
TEST_F(LayoutFixture, DisplayPropertiesAreClamped) {
    // The lambdas capture the grid by reference, which holds because the table lives and runs
    // inside this test.
    TCustomdxTreeList& t = *Grid;
    struct Case {
        const char* name;
        std::function<void(int)> set;
        std::function<int()> get;
        int written, read;
    };
    const Case cases[] = {
        {"FixedBandLineWidth", [&](int v) { t.SetFixedBandLineWidth(v); }, [&] { return t.GetFixedBandLineWidth(); }, 0,
            1},
        {"IndentDesc", [&](int v) { t.SetIndentDesc(v); }, [&] { return t.GetIndentDesc(); }, -5, 0},
        {"CustomizingRowCount", [&](int v) { t.SetCustomizingRowCount(v); }, [&] { return t.GetCustomizingRowCount(); },
            1, 2},
        {"MaxRowLineCount", [&](int v) { t.SetMaxRowLineCount(v); }, [&] { return t.GetMaxRowLineCount(); }, -7, -1},
        {"PreviewLines", [&](int v) { t.SetPreviewLines(v); }, [&] { return t.GetPreviewLines(); }, -3, -1},
        {"RowSeparatorLineWidth", [&](int v) { t.SetRowSeparatorLineWidth(v); },
            [&] { return t.GetRowSeparatorLineWidthValue(); }, 0, 1},
        {"PreviewLines kept", [&](int v) { t.SetPreviewLines(v); }, [&] { return t.GetPreviewLines(); }, 4, 4},
    };
    for (const Case& c : cases) {
        c.set(c.written);
        EXPECT_EQ(c.get(), c.read) << c.name;
    }
}

// A count of zero does more than store the number: it also turns off the option that uses it.
TEST_F(LayoutFixture, ZeroCountsSwitchPreviewAndAutoHeightOff) {
    Grid->SetOptions(Grid->GetOptions() | tloPreview);
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxRowAutoHeight);
    EXPECT_TRUE(Grid->IsShowPreview());
    EXPECT_TRUE(Grid->IsRowAutoHeight());
    Grid->SetPreviewLines(0);
    Grid->SetMaxRowLineCount(0);
    EXPECT_FALSE(Grid->IsShowPreview());
    EXPECT_FALSE(Grid->IsRowAutoHeight());
}

TEST_F(LayoutFixture, OptionChangesThatClearTheSortedColumns) {
    TdxTreeListColumn* a = Column("A");
    // Sorting A again at the start of each case makes every case begin with exactly one sorted
    // column, whether or not the case before cleared it.
    auto sortA = [&] {
        a->SetSorted(csUp);
        return Grid->SortedColumns().size();
    };
    struct Case {
        const char* name;
        bool ex;
        uint32_t bit;
        bool on;
        bool clears;
    };
    // The cases run in order and the state carries over, so each "off" case starts from the
    // matching "on" one: multi-sort clears only when switched off, auto-sort only when switched
    // on, and ANSI sorting clears either way.
    const Case cases[] = {
        {"AutoSort on", false, tloAutoSort, true, true},
        {"AutoSort off", false, tloAutoSort, false, false},
        {"MultiSort on", true, tlxMultiSort, true, false},
        {"MultiSort off", true, tlxMultiSort, false, true},
        {"AnsiSort on", true, tlxAnsiSort, true, true},
        {"AnsiSort off", true, tlxAnsiSort, false, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(sortA(), 1u) << c.name;
        // `ex` says which of the two option words holds the bit.
        if (c.ex) Grid->SetOptionsEx(c.on ? Grid->GetOptionsEx() | c.bit : Grid->GetOptionsEx() & ~c.bit);
        else Grid->SetOptions(c.on ? Grid->GetOptions() | c.bit : Grid->GetOptions() & ~c.bit);
        EXPECT_EQ(Grid->SortedColumns().empty(), c.clears) << c.name;
        // The column's own sort state must agree with the grid's list of sorted columns.
        EXPECT_EQ(a->GetSorted() == csNone, c.clears) << c.name;
    }
}

// --- metrics -------------------------------------------------------------------------------------

TEST_F(LayoutFixture, RowLineHeightFromAThirteenPixelFont) {
    // A font that really measures 13 pixels makes the row-height arithmetic below exact whatever
    // fonts are installed.
    const int height = FontHeightFor(13);
    ASSERT_NE(height, 0) << "no installed font measures 13 pixels";
    Grid->GetFont()->SetHeight(height);
    Grid->LayoutChanged();
    const auto& m = Grid->Metrics();
    EXPECT_EQ(m.TextHeight, 13);
    // 13 + 3 = 16, the button height keeps it at 16, both grid lines add 1.
    EXPECT_EQ(m.RowLineHeight, 17);
    EXPECT_EQ(Grid->GetDefaultRowHeight(), 17);
    // A height derived from the font does not count as assigned, unlike the 30 set later.
    EXPECT_FALSE(Grid->IsDefaultRowHeightAssigned());
    Grid->SetShowGrid(false);
    // Without grid lines, 1 pixel less: 17 becomes 16.
    EXPECT_EQ(Grid->Metrics().RowLineHeight, 16);
    Grid->SetShowGrid(true);
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxInvertSelect);
    // With the grid shown again, invert select adds 2 pixels to the 17.
    EXPECT_EQ(Grid->Metrics().RowLineHeight, 19);
    // An assigned height below the line height is raised to it.
    Grid->SetDefaultRowHeight(5);
    EXPECT_EQ(Grid->GetDefaultRowHeight(), 19);
    Grid->SetDefaultRowHeight(30);
    EXPECT_EQ(Grid->GetDefaultRowHeight(), 30);
    EXPECT_TRUE(Grid->IsDefaultRowHeightAssigned());
}

// The header panel is shown by default, which is why only bands and footer are switched on first.
TEST_F(LayoutFixture, HiddenPanelsHaveNoHeight) {
    Grid->SetShowBands(true);
    Grid->SetShowFooter(true);
    EXPECT_GT(Grid->Metrics().BandPanelHeight, 0);
    EXPECT_GT(Grid->Metrics().HeaderPanelHeight, 0);
    EXPECT_GT(Grid->Metrics().FooterHeight, 0);
    Grid->SetShowBands(false);
    Grid->SetShowHeader(false);
    Grid->SetShowFooter(false);
    EXPECT_EQ(Grid->Metrics().BandPanelHeight, 0);
    EXPECT_EQ(Grid->Metrics().HeaderPanelHeight, 0);
    EXPECT_EQ(Grid->Metrics().FooterHeight, 0);
}

// --- widths --------------------------------------------------------------------------------------

TEST_F(LayoutFixture, ColumnWidthsShareTheBandWidth) {
    // Sizable columns share what the fixed ones leave in proportion to their widths: in the second
    // case 200 pixels split 100:300 gives 50 and 150; in the third a 100:900 share of 250 would
    // give A 25, below its 40, so A keeps 40 and the other gets 210.
    struct ColumnSizing {
        int width, minWidth;
        bool sizing;
    };
    struct Case {
        const char* name;
        int band;
        std::vector<ColumnSizing> columns;
        const char* widths;
    };
    const Case cases[] = {
        {"two equal", 250, {{100, 20, true}, {100, 20, true}}, "125 125"},
        {"a fixed column keeps its width", 250, {{50, 20, false}, {100, 20, true}, {300, 20, true}}, "50 50 150"},
        {"a share below the minimum keeps the minimum", 250, {{100, 40, true}, {900, 20, true}}, "40 210"},
        {"the last column ends at the band edge", 250, {{100, 20, true}, {100, 20, true}, {100, 20, true}}, "83 83 84"},
    };
    for (const Case& c : cases) {
        // Dropping the previous case's columns lets every case start from an empty band.
        Grid->DestroyColumns();
        OwnBandWidth(c.band);
        for (const ColumnSizing& s : c.columns) Sized("c", s.width, s.minWidth, s.sizing);
        EXPECT_EQ(CellWidths(), c.widths) << c.name;
    }
}

// Both minimums of 40 add up to the band's 80, but only 78 pixels are left for cells, so A keeps
// 40 and B gets 38.
TEST_F(LayoutFixture, ABandNarrowerThanItsMinimumsGivesTheLastCellWhatIsLeft) {
    // A left fixed band loses its separator line: 80 pixels of band hold 78 of cells.
    OwnBandWidth(80);
    Grid->GetBands()->GetItem(0)->SetFixed(bfLeft);
    Sized("A", 100, 40);
    Sized("B", 100, 40);
    EXPECT_EQ(Grid->GetBandWidth(0), 80);
    EXPECT_EQ(CellWidths(), "40 38");
}

// Three bands take part, the fixture's own and the two added, as the 3 × 400 = 1200 below shows.
TEST_F(LayoutFixture, AutoWidthAddsUpToTheTotal) {
    Grid->SetDefaultLayout(false);
    Grid->SetOptionsEx(Grid->GetOptionsEx() & ~tlxBandHeaderWidth);
    Grid->GetBands()->Add()->SetWidth(100);
    Grid->GetBands()->Add()->SetWidth(333);
    Grid->SetOptions(Grid->GetOptions() | tloAutoWidth);
    const int total = Grid->GetBandsTotalWidth();
    EXPECT_EQ(total, Grid->GetRowsAreaRect().Width());
    int sum = 0;
    for (int b = 0; b < Grid->GetBandCount(); ++b) sum += Grid->GetBandWidth(b);
    // Auto width loses no pixel to rounding: the band widths add up exactly to the total.
    EXPECT_EQ(sum, total);
    // Minimums wider than the control: the bands keep their minimums.
    for (int b = 0; b < Grid->GetBandCount(); ++b) Grid->GetBands()->GetItem(b)->SetMinWidth(400);
    EXPECT_EQ(Grid->GetBandsTotalWidth(), 1200);
    EXPECT_EQ(Grid->GetBandWidth(0), 400);
}

// With every width at 0 there is no proportion to apply, so the area is halved: the first band
// gets area / 2 and the second the rest, which covers an odd width.
TEST_F(LayoutFixture, ZeroWidthsShareEquallyInsteadOfDividingByZero) {
    Grid->SetDefaultLayout(false);
    Grid->SetOptionsEx(Grid->GetOptionsEx() & ~tlxBandHeaderWidth);
    for (TdxTreeListBand* band : {Grid->GetBands()->GetItem(0), Grid->GetBands()->Add()}) {
        band->SetMinWidth(0);
        band->SetWidth(0);
    }
    Grid->SetOptions(Grid->GetOptions() | tloAutoWidth);
    const int area = Grid->GetRowsAreaRect().Width();
    EXPECT_EQ(Grid->GetBandWidth(0), area / 2);
    EXPECT_EQ(Grid->GetBandWidth(0) + Grid->GetBandWidth(1), area);
    // Columns of width 0 in a band of 250.
    Grid->SetOptions(Grid->GetOptions() & ~tloAutoWidth);
    Grid->GetBands()->GetItem(0)->SetWidth(250);
    TdxTreeListColumn* a = Sized("A", 0, 0);
    TdxTreeListColumn* b = Sized("B", 0, 0);
    EXPECT_EQ(Grid->GetHeaderWidth(a->GetIndex()), 125);
    EXPECT_EQ(Grid->GetHeaderWidth(b->GetIndex()), 125);
}

// In the default layout the band's width follows its columns: 120 + 80 = 200.
TEST_F(LayoutFixture, TheDefaultLayoutBandIsAsWideAsItsColumns) {
    Sized("A", 120);
    Sized("B", 80);
    EXPECT_EQ(Grid->GetBandWidth(0), 200);
    EXPECT_EQ(Grid->GetHeaderWidth(0), 120);
    EXPECT_EQ(Grid->GetHeaderWidth(1), 80);
    EXPECT_EQ(CellWidths(), "120 80");
}

// --- layout and hit testing ----------------------------------------------------------------------

namespace {

// A (100) and B (150) fill band 0's 250 exactly and C (200) fills band 1, so the content spans 450
// pixels. Without images the tree part of a row holds only indents and the expand button.
class HitFixture : public LayoutFixture {
protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        Bands(2);
        Grid->SetOptionsEx(Grid->GetOptionsEx() & ~tlxBandHeaderWidth);
        Grid->GetBands()->GetItem(0)->SetWidth(250);
        Grid->GetBands()->GetItem(1)->SetWidth(200);
        A = Sized("A", 100);
        B = Sized("B", 150);
        C = Sized("C", 200, 20, true, 1);
        // P (children) > Q (children) > Q1; P > L (a leaf); no images anywhere.
        Grid->BeginUpdate();
        P = Grid->Add();
        Q = P->AddChild();
        Q->AddChild();
        L = P->AddChild();
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext()) Grid->SetNodeImageIndex(n, -1);
        Grid->EndUpdate();
        // After this four rows are shown, P, Q, Q's child and L, as PanelsAndCells checks.
        P->Expand(true);
    }
    TdxTreeListDrawInfo Info() {
        TdxTreeListDrawInfo info;
        Grid->CalcDrawInfo(info);
        return info;
    }
    // Top and bottom (exclusive) of a node's row.
    std::pair<int, int> Row(TdxTreeListNode* node) {
        TdxTreeListDrawInfo info = Info();
        int y = info.RowsRect.Top;
        for (const TdxTreeListRowDrawInfo& r : info.Rows) {
            if (r.Node == node) return {y, y + r.Height};
            y += r.Height;
        }
        return {-1, -1};
    }
    TdxTreeListHitInfo Hit(int x, int y) {
        TdxTreeListHitInfo hit;
        Grid->GetHitInfo(Point(x, y), hit);
        return hit;
    }
    TdxTreeListColumn *A = nullptr, *B = nullptr, *C = nullptr;
    TdxTreeListNode *P = nullptr, *Q = nullptr, *L = nullptr;
};

}  // namespace

TEST_F(HitFixture, PanelsAndCells) {
    const TdxTreeListDrawInfo info = Info();
    // The bands panel is hidden by default.
    EXPECT_TRUE(IsRectEmpty(info.BandPanelRect)) << "bands not shown";
    ASSERT_EQ(info.Bands.size(), 2u) << "band entries remain, so header cells keep their places";
    ASSERT_EQ(info.Headers.size(), 3u);
    EXPECT_EQ(info.Headers[0].Rect.Width(), 100);
    EXPECT_EQ(info.Headers[1].Rect.Width(), 150);
    // C starts where band 1 starts, 250 pixels in.
    EXPECT_EQ(info.Headers[2].Rect.Left, info.RowsRect.Left + 250);
    // ContentRight is the last pixel of the content, hence 450 - 1.
    EXPECT_EQ(info.ContentRight, info.RowsRect.Left + 450 - 1);
    EXPECT_EQ(info.Rows.size(), 4u);
    EXPECT_EQ(info.LastRowBottom, info.RowsRect.Top + 4 * Grid->GetDefaultRowHeight() - 1);
    EXPECT_EQ(info.EmptyRightRect.Left, info.RowsRect.Left + 450);
}

// The sizing zone of A runs from 4 pixels before its right edge to 3 pixels past it, into B. At
// the boundary between bands, both sides report band 0, the band being sized: bandEdge + 3 is
// still its edge and bandEdge + 4 is band 1's header.
TEST_F(HitFixture, HeaderEdgesAndBandEdges) {
    const TdxTreeListDrawInfo info = Info();
    const int y = info.HeaderPanelRect.Top + 3;
    const int aRight = info.Headers[0].Rect.Right;
    const int bandEdge = info.Headers[2].Rect.Left;
    struct Case {
        const char* name;
        int x;
        TdxTreeListHitTest test;
        int band, column;
    };
    const Case cases[] = {
        {"inside A", aRight - 50, htHeader, 0, A->GetIndex()},
        {"A's edge - 4", aRight - 4, htHeaderEdge, 0, A->GetIndex()},
        {"A's edge - 5", aRight - 5, htHeader, 0, A->GetIndex()},
        {"B just right of A's edge", aRight + 3, htHeaderEdge, 0, A->GetIndex()},
        {"B's last 4 pixels, last of its row", bandEdge - 2, htBandEdge, 0, B->GetIndex()},
        {"band 1's first 4 pixels", bandEdge + 3, htBandEdge, 0, C->GetIndex()},
        {"band 1 past its first 4 pixels", bandEdge + 4, htHeader, 1, C->GetIndex()},
    };
    for (const Case& c : cases) {
        const TdxTreeListHitInfo hit = Hit(c.x, y);
        EXPECT_EQ(hit.HitTest, c.test) << c.name;
        EXPECT_EQ(hit.Band, c.band) << c.name;
        EXPECT_EQ(hit.Column, c.column) << c.name;
    }
    // With the bands shown, their edges can be sized from the header panel too.
    Grid->SetShowBands(true);
    const TdxTreeListDrawInfo shown = Info();
    const int y2 = shown.HeaderPanelRect.Top + 3;
    const TdxTreeListHitInfo last = Hit(shown.Headers[2].Rect.Left - 2, y2);
    EXPECT_EQ(last.HitTest, htBandEdge);
    EXPECT_EQ(last.Band, 0);
    const TdxTreeListHitInfo first = Hit(shown.Headers[2].Rect.Left + 3, y2);
    EXPECT_EQ(first.HitTest, htBandEdge);
    EXPECT_EQ(first.Band, 0);
    const TdxTreeListHitInfo band = Hit(shown.Bands[1].Rect.Left + 50, shown.BandPanelRect.Top + 2);
    EXPECT_EQ(band.HitTest, htBand);
    EXPECT_EQ(band.Band, 1);
}

// Client Right and Bottom lie outside, as do -1 on either axis; every field of the hit info then
// holds its empty value.
TEST_F(HitFixture, OutsideAndBorder) {
    const TRect client = Grid->GetClientRect();
    for (TPoint p : {Point(-1, 10), Point(10, -1), Point(client.Right, 10), Point(10, client.Bottom)}) {
        const TdxTreeListHitInfo hit = Hit(p.X, p.Y);
        EXPECT_EQ(hit.HitTest, htOutside);
        EXPECT_EQ(hit.Band, -1);
        EXPECT_EQ(hit.Column, -1);
        EXPECT_EQ(hit.Node, nullptr);
        EXPECT_EQ(hit.Row, -1);
    }
}

// Q, at level 1, takes 16 pixels of indent (0 to 15) and then a 16-pixel button (16 to 31); its
// text starts at 32. The leaf L has no button, so 0 to 31 hit nothing. At 460 the point is past
// the content's last pixel, 449.
TEST_F(HitFixture, TreeZonesWithIndentSixteen) {
    ASSERT_EQ(Grid->Metrics().Indent, 16);
    const int left = Info().RowsRect.Left;
    const auto [qTop, qBottom] = Row(Q);
    const auto [lTop, lBottom] = Row(L);
    struct Case {
        const char* name;
        int x, y;
        TdxTreeListHitTest test;
    };
    const Case cases[] = {
        {"level-1 parent, indent start", left + 0, qTop + 2, htIndent},
        {"level-1 parent, indent end", left + 15, qTop + 2, htIndent},
        {"level-1 parent, button start", left + 16, qTop + 2, htButton},
        {"level-1 parent, button end", left + 31, qTop + 2, htButton},
        {"level-1 parent, text", left + 32, qTop + 2, htCell},
        {"level-1 leaf left of its text", left + 5, lTop + 2, htNowhere},
        {"level-1 leaf, last tree pixel", left + 31, lTop + 2, htNowhere},
        {"level-1 leaf, text", left + 32, lTop + 2, htCell},
        {"right of the content", left + 460, lTop + 2, htRowRight},
    };
    for (const Case& c : cases) {
        const TdxTreeListHitInfo hit = Hit(c.x, c.y);
        EXPECT_EQ(hit.HitTest, c.test) << c.name;
    }
    EXPECT_EQ(Hit(left + 40, lTop + 2).Node, L);
    EXPECT_EQ(Hit(left + 40, lTop + 2).Column, A->GetIndex());
    // x = 300 lies in band 1, from 250 to 449, so it hits C.
    EXPECT_EQ(Hit(left + 300, qTop + 2).Column, C->GetIndex());
}

// Two preview lines of a 13-pixel font fill the bottom of the row: bottom - 29 through bottom - 1
// are preview, and bottom - 30 is still the cell.
TEST_F(HitFixture, PreviewLinesAtTheRowBottom) {
    const int height = FontHeightFor(13);
    ASSERT_NE(height, 0);
    Grid->GetPreviewFont()->SetHeight(height);
    Grid->SetPreviewLines(2);
    Grid->SetOptions(Grid->GetOptions() | tloPreview);
    // Two preview lines whatever the (empty) preview text.
    Grid->SetOptionsEx(Grid->GetOptionsEx() & ~uint32_t(tlxAutoCalcPreviewLines));
    ASSERT_EQ(Grid->Metrics().PreviewTextHeight, 13);
    const auto [top, bottom] = Row(P);
    const int x = Info().RowsRect.Left + 200;
    EXPECT_EQ(Hit(x, bottom - 30).HitTest, htCell);
    EXPECT_EQ(Hit(x, bottom - 29).HitTest, htPreview);
    EXPECT_EQ(Hit(x, bottom - 1).HitTest, htPreview);
    EXPECT_EQ(Hit(x, top + 1).HitTest, htCell);
}

// The sizing strip is the bottom 4 pixels of a row, bottom - 4 to bottom - 1; bottom - 5 is the
// cell.
TEST_F(HitFixture, IndicatorAndRowEdges) {
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxRowSizing);
    const auto [top, bottom] = Row(Q);
    // Without an indicator the row sizing strip spans the whole row.
    EXPECT_EQ(Hit(300, bottom - 1).HitTest, htRowEdge);
    EXPECT_EQ(Hit(300, bottom - 4).HitTest, htRowEdge);
    EXPECT_EQ(Hit(300, bottom - 5).HitTest, htCell);
    EXPECT_EQ(Hit(300, bottom - 1).Node, Q);
    // The top 5 pixels of a row size the row above it.
    EXPECT_EQ(Hit(300, top + 4).Node, P);
    EXPECT_EQ(Hit(300, top + 4).HitTest, htRowEdge);
    // The indicator takes the first 12 pixels of the client area and pushes the rows area right by
    // the same amount.
    Grid->SetShowIndicator(true);
    const TdxTreeListDrawInfo info = Info();
    EXPECT_EQ(info.IndicatorRect.Width(), 12);
    EXPECT_EQ(info.RowsRect.Left, info.ClientRect.Left + 12);
    const auto [top2, bottom2] = Row(Q);
    EXPECT_EQ(Hit(info.ClientRect.Left + 5, top2 + 8).HitTest, htIndicator);
    EXPECT_EQ(Hit(info.ClientRect.Left + 5, top2 + 8).Node, Q);
    EXPECT_EQ(Hit(info.ClientRect.Left + 5, bottom2 - 2).HitTest, htRowEdge);
    EXPECT_EQ(Hit(300, bottom2 - 2).HitTest, htCell) << "with an indicator only the indicator sizes rows";
}

// The cell of column 0 starts after L's 32 pixels of indent and button and ends at A's right edge,
// 100; its bottom is one pixel above the next row's top.
TEST_F(HitFixture, CellRectangles) {
    TRect r;
    const auto [top, bottom] = Row(L);
    const int left = Info().RowsRect.Left;
    Grid->GetCellRect(L, 0, r);
    EXPECT_EQ(r.Left, left + 32) << "past the tree indent";
    EXPECT_EQ(r.Right, left + 100);
    EXPECT_EQ(r.Top, top);
    EXPECT_EQ(r.Bottom, bottom - 1);
    Grid->GetCellRect(L, 2, r);
    EXPECT_EQ(r.Left, left + 250);
    // A node whose row is not shown.
    P->SetExpanded(false);
    Grid->GetCellRect(L, 0, r);
    EXPECT_EQ(r, Rect(-1, -1, -1, -1));
}

// GetHeaderHitPart writes 2 inside the drop-down zone and 1 elsewhere in the header. The zone runs
// from Right - 19 to Right - 5, 15 pixels, so Right - 20 and Right - 4 both fall outside it.
TEST_F(HitFixture, HeaderDropDownZone) {
    const TdxTreeListHeaderDrawInfo h = Info().Headers[0];
    int part = 0;
    Grid->GetHeaderHitPart(h.Rect.Left + 10, h.Rect.Top + 5, part, A->GetIndex());
    EXPECT_EQ(part, 1);
    // The button's 15 pixels end 4 pixels before the edge: those size the column.
    Grid->GetHeaderHitPart(h.Rect.Right - 5, h.Rect.Top + 5, part, A->GetIndex());
    EXPECT_EQ(part, 2);
    Grid->GetHeaderHitPart(h.Rect.Right - 19, h.Rect.Top + 5, part, A->GetIndex());
    EXPECT_EQ(part, 2);
    for (int x : {h.Rect.Right - 20, h.Rect.Right - 4, h.Rect.Right - 1}) {
        Grid->GetHeaderHitPart(x, h.Rect.Top + 5, part, A->GetIndex());
        EXPECT_EQ(part, 1) << x - h.Rect.Right;
    }
}
