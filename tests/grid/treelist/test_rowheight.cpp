// Row heights with auto height, preview line counts, row footers under last leaves, the
// removal of scroll bars that only need each other, and the painting of the footer, the filter
// panel, the new-item row and row footers.

#include <gtest/gtest.h>

#include <set>

#include "tests/grid/treelist/PaintFixture.h"

using namespace tltest;

namespace {

// Footer levels, a summary footer and a filter panel as a descendant would answer them.
class TFooterTreeList : public TPaintTreeList {
public:
    using TPaintTreeList::TPaintTreeList;
    std::set<int> FooterLevels;
    std::set<TdxTreeListNode*> Groups;
    bool Keep = false, Filter = false;
    std::string Preview;
    void GetPreviewText(TdxTreeListNode* node, std::string& text) override { text = node ? Preview : std::string(); }
    bool IsFooterLevel(int level) override { return FooterLevels.count(level) > 0; }
    bool IsGroupNode(TdxTreeListNode* node) override { return Groups.count(node) > 0; }
    bool KeepVertScrollBar() override { return Keep; }
    bool IsExistFooterCell(int header) override { return header == 0; }
    void GetFooterText(TdxTreeListNode* node, int header, std::string& text) override {
        text = node ? std::string() : "Celkem " + std::to_string(header);
    }
    bool IsFilterPanelShown() override { return Filter; }
    bool HasFilter() override { return Filter; }
    void GetFilterText(std::string& text) override { text = "Třída = 4.A"; }
};

// A column whose cells wrap, as a memo column's do.
class TMemoColumn : public TdxTreeListColumn {
public:
    using TdxTreeListColumn::TdxTreeListColumn;
    bool IsMultiLine() override { return true; }
};

class RowHeightFixture : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        delete Grid;
        Tree = new TFooterTreeList(Form.get());
        Grid = Tree;
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 520, 300);
        Grid->BorderStyle = bsNone;
    }
    void AutoHeight(bool on) {
        const uint32_t ex = Grid->GetOptionsEx();
        Grid->SetOptionsEx(on ? ex | tlxRowAutoHeight : ex & ~uint32_t(tlxRowAutoHeight));
    }
    TdxTreeListColumn* Memo(const std::string& caption, int width) {
        TdxTreeListColumn* c = Grid->CreateColumnEx(
            [](TComponent* o) -> TdxTreeListColumn* { return new TMemoColumn(o); }, Form.get());
        c->SetCaption(caption);
        c->SetWidth(width);
        c->SetBandIndex(0);
        return c;
    }
    int Height(TdxTreeListNode* node) {
        Grid->ResetNodeHeights();
        return Grid->GetRowHeight(node);
    }
    TFooterTreeList* Tree = nullptr;
};

// Dark pixels (text, frames) inside r.
bool HasInk(const QImage& image, const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100) return true;
        }
    return false;
}

}  // namespace

TEST_F(RowHeightFixture, LineHeightFromTheHandler) {
    // The handler reports lines and maybe a height; the row's one header row takes the line
    // height: RH + (lines - 1) x TH when the height was left alone, else the grown height.
    Column("A", 120);
    Column("B", 120);
    TdxTreeListNode* n = Row({"a", "b"});
    const int th = Grid->Metrics().TextHeight;
    struct Case {
        const char* name;
        bool grid, previewGrid, invert;
        int lines, setHeight;  // setHeight 0: left alone
        int expectedLine;
        bool absolute;
    };
    // The expected line height: relative to the row line height of the case (it has the grid and
    // inverted-selection pixels in it), or absolute.
    const Case cases[] = {
        {"three lines, no grid", false, false, false, 3, 0, 2 * th, false},
        {"three lines, row grid only", true, false, false, 3, 0, 2 * th, false},
        {"both grids add their pixel", true, true, false, 3, 0, 1, false},
        {"inverted selection adds two", false, false, true, 3, 0, 2, false},
        {"a taller measured line", false, false, false, 2, 40, 40, true},
        {"one line keeps the row", false, false, false, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid->SetShowGrid(c.grid);
        Grid->SetShowPreviewGrid(c.previewGrid);
        const uint32_t ex = Grid->GetOptionsEx() & ~uint32_t(tlxInvertSelect);
        Grid->SetOptionsEx(c.invert ? ex | tlxInvertSelect : ex);
        AutoHeight(true);
        const int rowLine = Grid->GetDefaultRowHeight();
        const int expectedLine = c.absolute ? c.expectedLine : rowLine + c.expectedLine;
        int calls = 0;
        Grid->OnCalcRowLineHeight = [&](TObject*, TdxTreeListNode* node, TdxTreeListColumn* column,
                                        const std::string& text, int, int, int, bool, bool, int& lineCount,
                                        int& lineHeight, bool& done) {
            ++calls;
            EXPECT_EQ(node, n);
            EXPECT_EQ(text, column->GetIndex() == 0 ? "a" : "b");
            lineCount = c.lines;
            if (c.setHeight) lineHeight = c.setHeight;
            done = true;
        };
        const int sep = c.grid ? Grid->GetRowSeparatorLineWidth() : 0;
        const int gridMinus = c.grid && c.previewGrid ? 1 : 0;
        EXPECT_EQ(Height(n), sep + expectedLine - gridMinus);
        EXPECT_EQ(calls, 2) << "every visible cell measured";
        // The cached height is answered without measuring again.
        EXPECT_EQ(Grid->GetRowHeight(n), sep + expectedLine - gridMinus);
        EXPECT_EQ(calls, 2);
        Grid->OnCalcRowLineHeight = nullptr;
    }
}

TEST_F(RowHeightFixture, AutoHeightOnlyWhereItApplies) {
    // Off, a line count of 0, a preview, or a group row: the fixed layout answers.
    Memo("A", 60);
    const std::string longText = "Velmi dlouhý text poznámky, který se do úzkého sloupce nevejde na jeden řádek.";
    TdxTreeListNode* n = Row({longText});
    const int fixed = Height(n);
    AutoHeight(true);
    EXPECT_GT(Height(n), fixed) << "the text wraps in the narrow column";
    Grid->SetMaxRowLineCount(0);
    EXPECT_FALSE(Grid->CanRowAutoHeight());
    EXPECT_EQ(Height(n), fixed);
    Grid->SetMaxRowLineCount(-1);
    Grid->SetOptions(Grid->GetOptions() | tloPreview);
    Grid->SetPreviewLines(1);
    EXPECT_FALSE(Grid->CanRowAutoHeight());
    Grid->SetOptions(Grid->GetOptions() & ~uint32_t(tloPreview));
    Tree->Groups.insert(n);
    const int sep = Grid->GetShowGrid() ? Grid->GetRowSeparatorLineWidth() : 0;
    const int gridMinus = Grid->GetShowGrid() && Grid->GetShowPreviewGrid() ? 1 : 0;
    EXPECT_EQ(Height(n), sep + Grid->GetDefaultRowHeight() - gridMinus) << "a group row is one line";
}

TEST_F(RowHeightFixture, MeasuredCellsAndTheLineLimit) {
    // The editor class measures the text as it is painted: wrapped in a multi-line column, one
    // line in a plain one; MaxRowLineCount cuts it; the tallest cell of the row decides.
    Memo("A", 70);
    Memo("B", 200);
    Column("C", 60);
    const std::string longText = "Jedna dvě tři čtyři pět šest sedm osm devět deset jedenáct dvanáct.";
    TdxTreeListNode* shortRow = Row({"Jan", "4.A", "x"});
    TdxTreeListNode* longRow = Row({"Jan", longText, "x"});
    TdxTreeListNode* longFirst = Row({longText, "4.A", "x"});
    TdxTreeListNode* plainLong = Row({"Jan", "4.A", longText});
    const int fixed = Height(shortRow);
    AutoHeight(true);
    EXPECT_EQ(Height(shortRow), fixed);
    EXPECT_EQ(Height(plainLong), fixed) << "a plain column paints one line";
    const int wide = Height(longRow), narrow = Height(longFirst);
    EXPECT_GT(narrow, wide) << "the narrow column wraps into more lines";
    EXPECT_GT(wide, fixed);
    int lineHeight = Grid->GetDefaultRowHeight();
    const int lines = Grid->GetRowLineCount(longFirst, lineHeight);
    EXPECT_GE(lines, 3);
    Grid->SetMaxRowLineCount(2);
    const int limited = Height(longFirst);
    EXPECT_LT(limited, narrow);
    EXPECT_GT(limited, fixed);
    lineHeight = Grid->GetDefaultRowHeight();
    EXPECT_EQ(Grid->GetRowLineCount(longFirst, lineHeight), 2);
}

TEST_F(RowHeightFixture, PreviewLineCounts) {
    // Fixed, or counted from the wrapped preview text up to PreviewLines (-1: no limit).
    Column("A", 200);
    TdxTreeListNode* n = Row({"a"});
    Grid->SetOptions(Grid->GetOptions() | tloPreview);
    Grid->SetOptionsEx(Grid->GetOptionsEx() & ~uint32_t(tlxAutoCalcPreviewLines));
    Grid->SetPreviewLines(2);
    EXPECT_EQ(Grid->GetPreviewLineCount(n), 2) << "fixed count without auto calculation";
    EXPECT_EQ(Grid->GetPreviewLineCount(nullptr), 2);
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxAutoCalcPreviewLines);
    EXPECT_EQ(Grid->GetPreviewLineCount(n), 0) << "no preview text";
    Tree->Preview = "Krátká";
    EXPECT_EQ(Grid->GetPreviewLineCount(n), 1);
    Tree->Preview =
        "Žák se pravidelně účastní matematické olympiády a pomáhá spolužákům s přípravou na "
        "písemné práce, za což mu třídní učitelka navrhuje pochvalu.";
    EXPECT_EQ(Grid->GetPreviewLineCount(n), 2) << "cut at PreviewLines";
    Grid->SetPreviewLines(-1);
    const int all = Grid->GetPreviewLineCount(n);
    EXPECT_GT(all, 2);
    // The row grows by the preview lines.
    Grid->SetPreviewLines(1);
    const int one = Height(n);
    Grid->SetPreviewLines(-1);
    EXPECT_EQ(Height(n), one + (all - 1) * Grid->Metrics().PreviewTextHeight);
}

TEST_F(RowHeightFixture, RowFooters) {
    // root0 (level 0) > mid (1) > leaf (2); footers for levels 0 and 1.
    Column("A", 120);
    TdxTreeListNode* root0 = Row({"r0"});
    TdxTreeListNode* first = Row({"m0"}, root0);
    TdxTreeListNode* firstLeaf = Row({"l0"}, first);
    TdxTreeListNode* mid = Row({"m1"}, root0);
    Row({"l1"}, mid);
    TdxTreeListNode* leaf = Row({"l2"}, mid);
    TdxTreeListNode* root1 = Row({"r1"});
    root0->Expand(true);
    Tree->FooterLevels = {0, 1};
    Grid->SetShowRowFooter(true);
    struct Case {
        const char* name;
        TdxTreeListNode* node;
        int count, level0, level1, below0;
    };
    const Case cases[] = {
        {"last leaf, all ancestors last", leaf, 2, 1, 0, 1},
        {"last leaf of a parent that is not last", firstLeaf, 1, 1, 1, 1},
        {"not the last sibling", mid->Items(0), 0, -1, -1, -1},
        {"a node with children", mid, 0, -1, -1, -1},
        {"a root leaf has no ancestors", root1, 0, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Grid->GetRowFooterCount(c.node), c.count);
        EXPECT_EQ(Grid->GetFooterLevel(c.node, 0), c.level0);
        EXPECT_EQ(Grid->GetFooterLevel(c.node, 1), c.level1) << "fewer footers answer the last one";
        EXPECT_EQ(Grid->GetFooterBelowCount(c.node, 0), c.below0);
    }
    // Only level 1 has footers: the leaf gets one.
    Tree->FooterLevels = {1};
    EXPECT_EQ(Grid->GetRowFooterCount(leaf), 1);
    // Each footer line adds its height to the row.
    Tree->FooterLevels = {0, 1};
    const int plain = Height(mid->Items(0));
    EXPECT_EQ(Height(leaf), plain + 2 * Grid->Metrics().RowFooterLineHeight);
    Grid->SetShowRowFooter(false);
    EXPECT_EQ(Grid->GetRowFooterCount(leaf), 0);
    EXPECT_EQ(Height(leaf), plain);
}

TEST_F(RowHeightFixture, ScrollBarsNeededOnlyByEachOtherGo) {
    // Rows that fill the rows area exactly and bands exactly as wide as it: each bar is needed
    // only because the other takes room, so both go; not when the descendant keeps its bar, nor
    // when one row or one pixel more needs them.
    TdxTreeListColumn* col = Column("A", 200);
    Row({"a"});
    Show(false);
    const uint32_t both = WS_VSCROLL | WS_HSCROLL;
    ASSERT_EQ(Grid->GetWindowStyle() & both, 0u);
    const int rh = Grid->GetRowHeight(Grid->Items(0));
    TRect rows;
    Grid->GetRowsRect(rows);
    Grid->SetBounds(0, 0, 520, 300 - rows.Height() % rh);
    const int count = rows.Height() / rh;
    while (Grid->GetAbsoluteCount() < count) Row({"b"});
    const int width = col->GetWidth() + Grid->GetScrollingAreaWidth() - Grid->GetScrollingBandsWidth();
    col->SetWidth(width);
    TestKit::ProcessEvents();
    ASSERT_EQ(Grid->GetScrollingBandsWidth(), Grid->GetScrollingAreaWidth());
    ASSERT_EQ(Grid->GetWindowStyle() & both, 0u) << "nothing needs a bar";
    struct Case {
        const char* name;
        bool extraRow;
        int extraWidth;
        bool keep, bars;
    };
    const Case cases[] = {
        {"only each other", false, 0, false, false},
        {"kept by the descendant", false, 0, true, true},
        {"one row too many", true, 0, false, true},
        {"a pixel too wide", false, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree->Keep = c.keep;
        TdxTreeListNode* extra = c.extraRow ? Row({"c"}) : nullptr;
        col->SetWidth(width + c.extraWidth);
        Grid->SetWindowStyle(Grid->GetWindowStyle() | both);
        Grid->PruneScrollBars();
        TestKit::ProcessEvents();
        EXPECT_EQ((Grid->GetWindowStyle() & both) == both, c.bars);
        if (extra) extra->Delete();
        col->SetWidth(width);
        Tree->Keep = false;
        Grid->PruneScrollBars();
    }
}

TEST_F(RowHeightFixture, FooterFilterPanelAndNewItemRow) {
    // The summary footer's existing cell shows its text; the filter panel its clear button and
    // text on the panel colour; the new-item row its separator under the cells.
    Column("A", 150);
    Column("B", 150);
    Row({"Jan", "4.A"});
    Row({"Eva", "4.B"});
    Grid->SetShowFooter(true);
    Grid->SetShowNewItemRow(true);
    Tree->Filter = true;
    Grid->LayoutChanged();
    Show(false);
    TdxTreeListDrawInfo info;
    Grid->CalcDrawInfo(info);
    ASSERT_FALSE(IsRectEmpty(info.FooterRect));
    ASSERT_FALSE(IsRectEmpty(info.FilterPanelRect));
    ASSERT_FALSE(IsRectEmpty(info.NewItemRowRect));
    const QImage shot = Shot();
    Save(shot, "treelist-footer-filter.png");
    const TRect cellA = Cell(Grid->Items(0), 0), cellB = Cell(Grid->Items(0), 1);
    const TRect& f = info.FooterRect;
    EXPECT_TRUE(HasInk(shot, TRect(cellA.Left + 3, f.Top + 3, cellA.Right - 3, f.Bottom - 3))) << "footer text";
    EXPECT_FALSE(HasInk(shot, TRect(cellB.Left + 3, f.Top + 3, cellB.Right - 3, f.Bottom - 3)))
        << "no footer cell for B";
    const TRect& p = info.FilterPanelRect;
    const int mid = (p.Top + p.Bottom) / 2;
    EXPECT_TRUE(HasInk(shot, TRect(p.Left + 3, mid - 5, p.Left + 15, mid + 5))) << "clear button";
    EXPECT_NE(Pixel(shot, p.Right - 5, mid), ColorToRGB(clWindow)) << "the panel colour";
    bool text = false;
    for (int y = p.Top; y < p.Bottom && !text; ++y)
        for (int x = p.Left + 18; x < p.Left + 120 && !text; ++x)
            text = Pixel(shot, x, y) == ColorToRGB(clBtnHighlight);
    EXPECT_TRUE(text) << "the filter text in the highlight colour";
    const TRect& nr = info.NewItemRowRect;
    const int sep = Grid->Metrics().NewItemRowSeparator;
    EXPECT_EQ(Pixel(shot, cellA.Left + 40, nr.Bottom - sep / 2 - 1), ColorToRGB(Grid->HeaderColor))
        << "separator in the header colour";
    EXPECT_EQ(Pixel(shot, cellA.Right - 10, nr.Top + 4), ColorToRGB(Grid->GetColor())) << "an empty new item";
}

TEST_F(RowHeightFixture, AutoHeightRowsWithRowFootersPainted) {
    // For looking at, too: wrapped rows, row footers in their colour starting under their level.
    Grid->SetShowIndicator(true);
    Grid->SetShowFooter(true);
    Grid->SetShowRowFooter(true);
    Grid->RowFooterColor = clAqua;
    Tree->FooterLevels = {0};
    Column("Jméno", 120);
    Memo("Poznámka", 140);
    Column("Třída", 60);
    TdxTreeListNode* a = Row({"4.A", "", ""});
    Row({"Dvořáková Šárka", "Výborný prospěch, vzorné chování a pěkná účast v soutěžích.", "4.A"}, a);
    TdxTreeListNode* last = Row({"Růžička Ondřej", "Bez poznámky", "4.A"}, a);
    Row({"5.A", "", ""});
    a->Expand(true);
    AutoHeight(true);
    Show(false);
    const QImage shot = Shot();
    Save(shot, "treelist-autoheight-footer.png");
    TdxTreeListDrawInfo info;
    Grid->CalcDrawInfo(info);
    ASSERT_GE(info.Rows.size(), 3u);
    EXPECT_GT(info.Rows[1].Height, info.Rows[2].Height - info.Rows[2].FooterHeight) << "the wrapped row is taller";
    EXPECT_EQ(info.Rows[2].Node, last);
    ASSERT_EQ(info.Rows[2].FooterCount, 1);
    int top = info.RowsRect.Top;
    for (int i = 0; i < 2; ++i) top += info.Rows[size_t(i)].Height;
    const int footerTop = top + info.Rows[2].Height - info.Rows[2].FooterHeight;
    const int y = footerTop + info.Rows[2].FooterHeight / 2;
    const int indent = Grid->Metrics().Indent;
    EXPECT_EQ(Pixel(shot, info.RowsRect.Left + indent + 10, y), ColorToRGB(clAqua)) << "the footer line";
    EXPECT_NE(Pixel(shot, info.RowsRect.Left + indent / 2, y), ColorToRGB(clAqua)) << "the level-0 tree part";
    // A level colour handler paints the line instead.
    Grid->OnGetLevelColor = [](TObject*, int level, TColor& color) { color = level == 0 ? clLime : clRed; };
    Grid->Invalidate();
    TestKit::ProcessEvents();
    EXPECT_EQ(Pixel(Shot(), info.RowsRect.Left + indent + 10, y), ColorToRGB(clLime));
}
