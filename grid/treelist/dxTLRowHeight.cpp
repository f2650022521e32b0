// Row heights (auto row height measured cell by cell), preview line counts, the tree part of a
// row, row footers under last leaves, and the removal of scroll bars that only need each other.

#include <algorithm>
#include <vector>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLDraw.h"
#include "platform/gui/Messages.h"

// A cached height of zero means the row is not measured yet, so it is measured at the default row
// height and stored with its line count for the next call.
int TCustomdxTreeList::GetRowHeight(TdxTreeListNode* node) {
    if (CanCacheRowHeights() && node->GetCachedHeight() > 0) return node->GetCachedHeight();
    int lines = 0;
    const int h = CalcRowHeight(node, FDefaultRowHeight, &lines);
    node->SetCachedHeight(h, lines);
    return h;
}

// Sums the separator width, one line height per header panel row (a single one for a group row),
// the preview lines and the row footers. For example, with the grid shown, a separator of 1, two
// panel rows of 16 and no preview or footers, the result is 1 + 32 = 33.
int TCustomdxTreeList::CalcRowHeight(TdxTreeListNode* node, int lineHeight, int* lineCount) {
    const TMetrics& m = FMetrics;
    const bool grids = FShowGrid && FShowPreviewGrid;
    // A stale line count would answer the measuring below.
    node->SetCachedHeight(node->GetCachedHeight(), 0);
    const int preview = IsShowPreview() ? GetPreviewLineCount(node) : 0;
    int lines = 0;
    if (CanRowAutoHeight()) {
        int tallest = lineHeight;
        lines = GetRowLineCount(node, tallest);
        // A handler that only counts lines gets them in the control's text height.
        if (lines > 1 && tallest == lineHeight) lineHeight += (lines - 1) * m.TextHeight;
        // Example: with a line height of 16, three lines, no taller cell and a text height of 13,
        // the row line grows to 16 + 2 × 13 = 42.
        lineHeight = std::max(lineHeight, tallest);
    }
    const bool group = IsGroupNode(node);
    int h = FShowGrid ? GetRowSeparatorLineWidth() : 0;
    if (group) h += lineHeight;
    else h += m.HeaderPanelRowCount * lineHeight + preview * m.PreviewTextHeight + (preview > 0 && grids);
    // Without the grid, a parent row outside tree mode gets one extra pixel.
    if (!FShowGrid && node->Count() > 0 && !m.TreeMode) ++h;
    if (preview > 0 && !group) h += 2;
    // With the grid and preview grid on, a row with preview gains 1 + 2 pixels above and loses
    // this one.
    if (grids) --h;
    h += GetRowFooterCount(node) * m.RowFooterLineHeight;
    if (lineCount) *lineCount = lines;
    return h;
}

// lineHeight is both the start and the result: it grows to the tallest cell. The return is the
// largest line count any cell reported, or -1 when no visible header gave one.
int TCustomdxTreeList::GetRowLineCount(TdxTreeListNode* node, int& lineHeight) {
    if (node->GetCachedHeight() > 0 && node->GetCachedLineCount() > 0) return node->GetCachedLineCount();
    if (IsGroupNode(node)) return 1;
    const bool grids = FShowGrid && FShowPreviewGrid;
    const bool invert = IsInvertSelect();
    const int visible = VisibleHeaderCount();
    const int start = lineHeight;
    int result = -1;
    for (int i = 0; i < visible; ++i) {
        const int header = GetAbsoluteIndex(i);
        if (header < 0) continue;
        std::string text;
        GetCellText(node, header, text);
        int width = GetHeaderWidth(header);
        if (i == 0) {
            int treeRight = 0, cellLeft = 0;
            GetNodeIndent(node, treeRight, cellLeft);
            // The first column loses the indent left of its cell.
            width -= cellLeft;
        }
        // An inverted selection takes a pixel off each outer cell.
        if (invert && (i == 0 || i == visible - 1)) --width;
        if (grids) --width;
        // Every cell starts from the row's line height, so cells that leave it alone do not
        // add their grid pixels up.
        int cellHeight = start, count = -1;
        // Only a cell whose height was computed gets the grid pixel and the two inverted-selection
        // pixels added.
        if (CalcCellHeight(
                node, header, cellHeight, count, grids, invert, FMaxRowLineCount, FMetrics.TextHeight, width, text))
            cellHeight += (grids ? 1 : 0) + (invert ? 2 : 0);
        lineHeight = std::max(lineHeight, cellHeight);
        result = std::max(result, count);
    }
    return result;
}

// Without a node, the configured count is returned. A node with empty preview text counts 0 lines,
// and the result is never negative.
int TCustomdxTreeList::GetPreviewLineCount(TdxTreeListNode* node) {
    if (!IsShowPreview()) return 0;
    if (!node) return std::max(FPreviewLines, 0);
    int lines = FPreviewLines;
    if (IsAutoCalcPreviewLines()) {
        std::string text;
        GetPreviewText(node, text);
        int height = 0;
        lines = text.empty() ? 0
                             : dxCalcTextLineCount(text, GetNodeCellsWidth(node), FMetrics.PreviewTextHeight, height,
                                   FIndentDesc, false, FPreviewFont.get(), FPreviewLines);
    }
    return std::max(lines, 0);
}

int TCustomdxTreeList::GetNodeCellsWidth(TdxTreeListNode* node) {
    int treeRight = 0, cellLeft = 0;
    GetNodeIndent(node, treeRight, cellLeft);
    // Width across all bands, less the grid pixel and the node's indent.
    return GetBandsTotalWidth() - (FShowGrid ? 1 : 0) - cellLeft;
}

// --- row footers ---------------------------------------------------------------------------------

namespace {
// A node with no children that is the last of its siblings.
bool IsLastLeaf(TdxTreeListNode* node) { return node && node->Count() == 0 && node->IsLast(); }
}  // namespace

// Levels of the footers under a last leaf, nearest first.
static std::vector<int> FooterLevels(TCustomdxTreeList* tree, TdxTreeListNode* node) {
    std::vector<int> levels;
    if (!tree->IsShowRowFooter() || !IsLastLeaf(node)) return levels;
    // Climbs while each parent is itself last. For example, a last leaf under a last level-1 node
    // whose level-0 parent is not last yields [1, 0], if both levels have footers, and stops
    // there.
    for (TdxTreeListNode* n = node; n->GetParent(); n = n->GetParent()) {
        TdxTreeListNode* parent = n->GetParent();
        const int level = parent->Level();
        if (tree->IsFooterLevel(level)) levels.push_back(level);
        if (!parent->IsLast()) break;
    }
    return levels;
}

int TCustomdxTreeList::GetRowFooterCount(TdxTreeListNode* node) { return int(FooterLevels(this, node).size()); }

int TCustomdxTreeList::GetFooterLevel(TdxTreeListNode* node, int index) {
    const std::vector<int> levels = FooterLevels(this, node);
    if (levels.empty()) return -1;
    // An out-of-range index is clamped to the nearest or farthest footer.
    return levels[std::clamp(index, 0, int(levels.size()) - 1)];
}

int TCustomdxTreeList::GetFooterBelowCount(TdxTreeListNode* node, int level) {
    if (!IsLastLeaf(node)) return -1;
    const std::vector<int> levels = FooterLevels(this, node);
    // Counts only footers deeper than level. A node that is not a last leaf gives -1.
    return int(std::count_if(levels.begin(), levels.end(), [level](int l) { return l > level; }));
}

// --- scroll bars ---------------------------------------------------------------------------------

void TCustomdxTreeList::PruneScrollBars() {
    if (!HandleAllocated() || KeepVertScrollBar()) return;
    const uint32_t both = WS_VSCROLL | WS_HSCROLL;
    const uint32_t style = GetWindowStyle();
    // Pruning only applies when both bars are shown, since each may exist only for the other's
    // room.
    if ((style & both) != both) return;
    // With the bars' room given back, would everything fit?
    TRect rows;
    GetRowsRect(rows);
    int count = 0, full = 0;
    CountRowsFrom(FTopNode, rows.Height() + GetSystemMetrics(SM_CYHSCROLL), count, full);
    // Rows fit only when every counted row is whole and they cover all rows. An empty list always
    // fits.
    const bool rowsFit = !FTopNode || (count == full && full >= GetAbsoluteCount());
    const bool bandsFit = GetScrollingBandsWidth() <= GetScrollingAreaWidth() + GetSystemMetrics(SM_CXVSCROLL);
    if (!rowsFit || !bandsFit) return;
    // Both bars go together, and the frame is recalculated for the regained room.
    SetWindowStyle(style & ~both);
    RecalcFrame();
}
