// The layout pass (metrics from fonts and images) and the client-area layout: panels, band and
// header cells, shown rows, and the rectangles of single cells.

#include <algorithm>
#include <cstdint>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"
#include "platform/gui/ImageList.h"
#include "platform/rtl/ScopeGuard.h"

// --- the layout pass -----------------------------------------------------------------------------

namespace {
// Uses the height of "Wg" as the font's line height, so both ascenders and descenders are covered.
// The font stays selected on the canvas.
int WgHeight(TCanvas& canvas, TFont* font) {
    canvas.SetFont(font);
    return canvas.TextHeight("Wg");
}
}  // namespace

void TCustomdxTreeList::CalcSizes() {
    // Nothing is measured while the component loads or is destroyed, so the metrics keep their
    // previous values.
    if (GetComponentState().Contains(csLoading) || IsDestroying()) return;
    TMetrics& m = FMetrics;
    {
        // A scratch canvas used only for text measurement, scoped to be released before the caches
        // are cleared.
        TCanvas canvas;
        m.BandRowCount = GetBandRowCountValue();
        m.HeaderPanelRowCount = GetHeaderPanelRowCountValue();
        m.HeaderLineCount = GetHeaderMinRowCount();
        m.FlatLook = IsFlat();
        m.TreeMode = !FFlatLeafNodes;
        const int standard = m.FlatLook ? 0 : 1;

        m.BandTextHeight = WgHeight(canvas, FBandFont.get());
        // In the standard (non-flat) look, standard adds one pixel. Example: band text height 13,
        // two band rows, not flat: 2*13+5+1 = 32.
        m.BandPanelHeight = FShowBands ? m.BandRowCount * m.BandTextHeight + 5 + standard : 0;

        // Example: header text height 13, one header line, not flat: 13+5+1 = 19, so a panel with
        // two rows is 38 high.
        m.HeaderRowHeight = WgHeight(canvas, FHeaderFont.get()) * m.HeaderLineCount + 5 + standard;
        m.HeaderPanelHeight = FShowHeader ? m.HeaderRowHeight * m.HeaderPanelRowCount : 0;
        m.DragArrowWidth = 11;
        m.DragArrowHeight = m.HeaderRowHeight + 18;

        m.GroupPanelHeight = GetGroupPanelHeight();
        m.IndicatorWidth = FShowIndicator ? GetGrIndicatorWidth() : 0;

        m.TextHeight = WgHeight(canvas, GetFont());
        m.FooterLineHeight = m.TextHeight + 7;
        // The footer holds one line per header panel row, plus 3 pixels, plus one more in the
        // standard look.
        m.FooterHeight = FShowFooter ? m.FooterLineHeight * m.HeaderPanelRowCount + 3 + standard : 0;
        const int gridFlag = FShowGrid && FShowPreviewGrid ? 1 : 0;
        m.RowFooterLineHeight = m.FooterLineHeight * m.HeaderPanelRowCount + 2 + gridFlag;
        // The filter panel is never lower than 17 pixels when shown.
        m.FilterPanelHeight = IsFilterPanelShown() ? std::max(m.TextHeight + 5, 17) : 0;

        m.RowLineHeight = m.TextHeight + 3;
        canvas.SetFont(GetFont());
        m.CharWidth = canvas.TextWidth("0");
        m.ImageWidth = FImages ? FImages->GetWidth() : 0;
        m.ImageHeight = FImages ? FImages->GetHeight() : 0;
        m.StateImageWidth = FStateImages ? FStateImages->GetWidth() : 0;
        m.StateImageHeight = FStateImages ? FStateImages->GetHeight() : 0;
        m.ButtonWidth = m.ButtonHeight = 16;
        m.Indent = m.ButtonWidth;

        // A row line is never lower than the 16-pixel expand button.
        m.RowLineHeight = std::max(m.RowLineHeight, m.ButtonHeight);
        auto raiseTo = [&](int height) {
            if ((m.RowLineHeight + gridFlag) * m.HeaderPanelRowCount < height) m.RowLineHeight = height;
        };
        raiseTo(m.ImageHeight);
        raiseTo(m.StateImageHeight);
        raiseTo(GetMaxColumnLineHeight(&canvas));
        // The grid line and the inverted-selection border are added after the raising, so images
        // never absorb them.
        m.RowLineHeight += gridFlag;
        if (IsInvertSelect()) m.RowLineHeight += 2;

        // An unassigned default row height follows the line height and is never below it. When the
        // two are equal it is marked unassigned again, so the next pass follows the metrics once
        // more.
        if (!FDefaultRowHeightAssigned) FDefaultRowHeight = m.RowLineHeight;
        FDefaultRowHeight = std::max(FDefaultRowHeight, m.RowLineHeight);
        if (FDefaultRowHeight == m.RowLineHeight) FDefaultRowHeightAssigned = false;

        m.NewItemRowSeparator = m.FlatLook ? 5 : 6;
        // The new-item row exists only with one header panel row, the show flag set and at least
        // one band. It is one default row plus the separator.
        m.NewItemRowHeight = m.HeaderPanelRowCount == 1 && FShowNewItemRow && GetBandCount() > 0
            ? FDefaultRowHeight + m.NewItemRowSeparator
            : 0;
        m.PreviewTextHeight = WgHeight(canvas, FPreviewFont.get());
    }
    {
        // ClearCaches runs with KeepStash set to true; TRollback restores the old value when the
        // block ends.
        TRollback<bool> keep(FPrivate->Order.KeepStash, true);
        ClearCaches();
    }
    MetricsCalculated();
    // The display order first: the scroll bars count rows and find the top row in it instead of
    // walking every node for each question. The order an update bracket stashed is still
    // right when nothing inside the bracket changed the tree.
    TdxTreeListDisplayOrder& order = FPrivate->Order;
    // The stash is reused only if no order was built since and clearing is not locked. After the
    // move it is cleared explicitly, because a moved-from vector's contents are unspecified.
    if (!order.Stashed.empty() && order.Nodes.empty() && !order.ClearLocked) {
        order.Nodes = std::move(order.Stashed);
        order.Stashed.clear();
        order.Built = true;
        // Reused nodes keep no stale auto heights: these are reset so they are measured with the
        // new metrics.
        if (IsRowAutoHeight()) ResetNodeHeights();
    } else {
        RefreshVisibleNodes();
    }
    UpdateScrollBars();
    LayoutRecalculated();
    // If the scroll bar and layout steps left the order unbuilt, it is rebuilt before the scroll
    // bars are pruned and the rows are kept in view.
    if (!FPrivate->Order.Built) RefreshVisibleNodes();
    PruneScrollBars();
    KeepRowsInView();
    RepaintAll();
}

// treeRight ends the tree lines and button area; cellLeft adds the state image (only if the node
// has a state index) and the image width. Example: indent 16, parent at level 2: 3*16 = 48, or 32
// without root in tree mode. A state image and an image of 16 each give cellLeft 80.
void TCustomdxTreeList::GetNodeIndent(TdxTreeListNode* node, int& treeRight, int& cellLeft) {
    const TMetrics& m = FMetrics;
    const int level = node->Level();
    const bool parent = node->Count() > 0 || node->GetHasChildren();
    treeRight = (parent ? level + 1 : level + (m.TreeMode ? 1 : 0)) * m.Indent;
    if (m.TreeMode && !FShowRoot) treeRight -= m.Indent;
    cellLeft = treeRight + (GetNodeStateIndex(node) != -1 ? m.StateImageWidth : 0) + m.ImageWidth;
}

// --- panels --------------------------------------------------------------------------------------

void TCustomdxTreeList::FreeDrawInfo(TdxTreeListDrawInfo& info) {
    // Only the lists are emptied; the rectangles keep their values.
    info.Bands.clear();
    info.Headers.clear();
    info.EmptyBands.clear();
    info.Rows.clear();
}

// Stacks the areas from top to bottom: group panel, band panel, header panel, new-item row, rows,
// footer, filter panel. The indicator column takes the left of the band panel, the header panel
// and the rows.
void TCustomdxTreeList::CalcRectInfo(TdxTreeListDrawInfo& info) {
    // Resetting first leaves a zero-height area's rectangle empty instead of keeping an earlier
    // call's value.
    info = TdxTreeListDrawInfo();
    const TMetrics& m = FMetrics;
    const TRect c = GetClientRect();
    info.ClientRect = c;
    const int iw = m.IndicatorWidth;
    int y = c.Top;
    // The group panel spans the full width, with no indicator offset.
    if (m.GroupPanelHeight > 0) info.GroupPanelRect = Rect(c.Left, y, c.Right, y + m.GroupPanelHeight);
    y += m.GroupPanelHeight;
    info.BandPanelRect = Rect(c.Left + iw, y, c.Right, y + m.BandPanelHeight);
    if (iw > 0) info.BandCornerRect = Rect(c.Left, y, c.Left + iw, y + m.BandPanelHeight);
    y += m.BandPanelHeight;
    info.HeaderPanelRect = Rect(c.Left + iw, y, c.Right, y + m.HeaderPanelHeight);
    if (iw > 0) info.HeaderCornerRect = Rect(c.Left, y, c.Left + iw, y + m.HeaderPanelHeight);
    y += m.HeaderPanelHeight;
    const int nh = IsNewItemRowShown() ? m.NewItemRowHeight : 0;
    // The new-item row spans the indicator column too.
    if (nh > 0) info.NewItemRowRect = Rect(c.Left, y, c.Right, y + nh);
    y += nh;
    // The rows take what is left above the footer and the filter panel. The max keeps Bottom from
    // going above Top. Example: client 0..300, y 60, footer 20, filter 17 gives rows 60..263; with
    // a client only 70 high the rows are 60..60.
    info.RowsRect = Rect(c.Left + iw, y, c.Right, std::max(y, c.Bottom - m.FooterHeight - m.FilterPanelHeight));
    if (iw > 0) info.IndicatorRect = Rect(c.Left, info.RowsRect.Top, info.RowsRect.Left, info.RowsRect.Bottom);
    if (m.FooterHeight > 0)
        info.FooterRect = Rect(c.Left, info.RowsRect.Bottom, c.Right, info.RowsRect.Bottom + m.FooterHeight);
    const int filterTop = info.RowsRect.Bottom + m.FooterHeight;
    if (m.FilterPanelHeight > 0)
        info.FilterPanelRect = Rect(c.Left, filterTop, c.Right, filterTop + m.FilterPanelHeight);
    // The grid line width is 0 when no grid is shown.
    info.GridLineWidth = FShowGrid ? GetRowSeparatorLineWidth() : 0;
}

void TCustomdxTreeList::GetRowsRect(TRect& rect) {
    TdxTreeListDrawInfo info;
    CalcRectInfo(info);
    rect = info.RowsRect;
    // The rows rectangle is widened leftward over the indicator column when one is shown.
    if (!IsRectEmpty(info.IndicatorRect)) rect.Left = info.IndicatorRect.Left;
}

// --- bands, headers and rows ---------------------------------------------------------------------

namespace {
void EmptyWhenFlat(TRect& r) {
    // A panel hidden by a zero height becomes the empty rectangle, so IsRectEmpty and comparisons
    // treat it as absent.
    if (r.Height() <= 0) r = TRect();
}
TRect CutHorizontally(const TRect& r, const TRect& clip) {
    // Only Left and Right are clipped. Inputs that do not overlap give Right below Left, so
    // callers test for overlap first.
    return Rect(std::max(r.Left, clip.Left), r.Top, std::min(r.Right, clip.Right), r.Bottom);
}
}  // namespace

// Starts from CalcRectInfo. It lays out the left fixed band, the scrolling bands and the right
// fixed band, then the header cells, then rows from FTopNode until the rows area is full, and last
// the empty areas and extents.
void TCustomdxTreeList::CalcDrawInfo(TdxTreeListDrawInfo& info) {
    CalcRectInfo(info);
    const TMetrics& m = FMetrics;
    const int n = GetBandCount();
    const int gi = GetGroupIndent();
    const int fw = FFixedBandLineWidth;
    const int x0 = FLeftCoord;
    const int total = GetBandsTotalWidth();
    const int top = info.BandPanelRect.Top, bottom = info.BandPanelRect.Bottom;
    const int ns = IsRectEmpty(info.NewItemRowRect) ? 0 : m.NewItemRowSeparator;
    // Fixed band rectangles reach down to the top of the rows, less the new-item separator when
    // that row is shown.
    const int fixedBottom = info.RowsRect.Top - ns;
    const int leftFixed = n > 0 ? GetLeftFixedBand() : -1;
    const int rightFixed = n > 0 ? GetRightFixedBand() : -1;
    // The right fixed band is taken as the last band (index n-1), so the scrolling bands end one
    // before it.
    const int lastScrolling = rightFixed >= 0 ? n - 2 : n - 1;
    int areaLeft = info.BandPanelRect.Left;

    // 1. The left fixed band.
    if (leftFixed == 0) {
        // Only band 0 can be the left fixed band. It gets the group indent, and its band-panel
        // rectangle loses the fixed line width at its right.
        const int w = GetBandWidth(0) + gi;
        info.LeftBandRect = Rect(areaLeft, top, areaLeft + w, fixedBottom);
        const TRect r = Rect(areaLeft, top, areaLeft + w - fw, bottom);
        info.Bands.push_back({0, r, r});
        info.LeftBandIndex = 0;
        areaLeft += w;
    }
    // 2. Bands narrower than the panel.
    if (total < info.BandPanelRect.Width()) {
        // When the bands are narrower than the panel, the band and header panels shrink to the
        // bands' total. The rest, down to the rows' bottom, becomes EmptyRightRect.
        const int end = info.BandPanelRect.Left + total;
        info.BandPanelRect.Right = info.HeaderPanelRect.Right = end;
        info.EmptyRightRect = Rect(end, top, info.ClientRect.Right, info.RowsRect.Bottom);
        if (!IsRectEmpty(info.NewItemRowRect)) info.NewItemRowRect.Right = end;
    }
    int areaRight = info.BandPanelRect.Right;
    // 3. The right fixed band.
    TdxTreeListBandDrawInfo rightEntry;
    if (rightFixed >= 0 && rightFixed != leftFixed) {
        const int w2 = GetBandWidth(rightFixed);
        // The right fixed band sits at the right edge but never starts left of the rows or over
        // the left fixed band. Example: areaRight 400, width 120 gives left 280; a left band
        // ending at 300 moves it to 300.
        int left = areaRight - w2;
        left = std::max({left, info.RowsRect.Left, leftFixed == 0 ? info.LeftBandRect.Right : left});
        info.RightBandRect = Rect(left, top, left + w2, fixedBottom);
        info.RightBandIndex = n - 1;
        areaRight = left;
        rightEntry.BandIndex = n - 1;
        // Its drawn rectangle starts after the fixed line width, while its clip reaches the
        // panel's right.
        rightEntry.Rect = Rect(left + fw, top, left + w2, bottom);
        rightEntry.ClipRect = Rect(left + fw, top, info.BandPanelRect.Right, bottom);
    }
    // 4. The scrolling bands.
    const TRect area = Rect(areaLeft, top, areaRight, bottom);
    // offset is a band's position relative to the scrolling area, shifted by the scroll position.
    // Example: FLeftCoord 50, widths 100 and 200 give spans -50..50 and 50..250.
    int offset = -x0;
    for (int b = leftFixed == 0 ? 1 : 0; b <= lastScrolling; ++b) {
        const int w = GetBandWidth(b) + (b == 0 ? gi : 0);
        // Only bands overlapping the area's width get an entry, each clipped to the area.
        if (RangesOverlap(offset, offset + w, 0, area.Width())) {
            const TRect r = Rect(areaLeft + offset, top, areaLeft + offset + w, bottom);
            info.Bands.push_back({b, r, CutHorizontally(r, area)});
        }
        offset += w;
        if (rightFixed >= 0) info.LastScrollBand = b;
        // The walk stops after the first band that passes the area's right edge. With a right
        // fixed band, LastScrollBand holds the last band walked.
        if (offset > area.Width()) break;
    }
    // 5. The right fixed band's entry.
    if (rightEntry.BandIndex >= 0) info.Bands.push_back(rightEntry);

    CalcHeaderDrawInfo(info, lastScrolling);

    const int panelRows = m.HeaderPanelRowCount;
    // Rows from the top row down.
    int y = info.RowsRect.Top;
    const bool preview = IsShowPreview();
    // Line counts are kept only without preview, with one panel row and with auto row height.
    const bool lineCounts = !preview && panelRows == 1 && IsRowAutoHeight();
    // Rows are added while their top is above the rows' bottom, so the last row may be partly
    // shown. A null FTopNode gives no rows.
    for (TdxTreeListNode* node = FTopNode; node && y < info.RowsRect.Bottom; node = GetNextVisibleNode(node)) {
        TdxTreeListRowDrawInfo row;
        row.Node = node;
        row.IsGroup = IsGroupNode(node);
        row.Selected = IsNodeSelected(node);
        row.Height = GetRowHeight(node);
        row.FooterCount = GetRowFooterCount(node);
        row.FooterHeight = row.FooterCount * m.RowFooterLineHeight;
        row.IndicatorKind = GetIndicatorKind(node);
        row.PreviewLines = preview ? GetPreviewLineCount(node) : 0;
        if (lineCounts) {
            int lineHeight = FDefaultRowHeight;
            row.LineCount = GetRowLineCount(node, lineHeight);
        }
        info.Rows.push_back(row);
        y += row.Height;
    }
    // ContentRight is the last pixel column of band content. The scroll position is not subtracted
    // when band 0 is fixed. Example: total 500, rows left 20, no scroll gives 519.
    info.ContentRight = total + info.RowsRect.Left - 1 - (leftFixed == 0 ? 0 : x0);
    if (rightFixed >= 0) info.ContentRight = std::min(info.ContentRight, info.RowsRect.Right - 1);
    // Below a short list, the space becomes EmptyBottomRect up to ContentRight inclusive, and the
    // indicator ends at the last row.
    if (y < info.RowsRect.Bottom) {
        info.LastRowBottom = y - 1;
        info.EmptyBottomRect = Rect(info.ClientRect.Left, y, info.ContentRight + 1, info.RowsRect.Bottom);
        if (!IsRectEmpty(info.IndicatorRect)) info.IndicatorRect.Bottom = y;
    }
    if (n > 0) {
        // FirstBandExtent is band 0's width with the group indent, capped to the left fixed band's
        // inner width or to the room before the right fixed band, and never negative.
        int extent = GetBandWidth(0) + gi;
        if (leftFixed == 0) extent = std::min(extent, info.LeftBandRect.Width() - fw);
        if (rightEntry.BandIndex >= 0)
            extent = std::min(extent, info.RightBandRect.Left - info.RowsRect.Left + (leftFixed == 0 ? 0 : x0));
        info.FirstBandExtent = std::max(extent, 0);
    }
    EmptyWhenFlat(info.BandPanelRect);
    EmptyWhenFlat(info.BandCornerRect);
    EmptyWhenFlat(info.HeaderPanelRect);
    EmptyWhenFlat(info.HeaderCornerRect);
}

// The header cells of the laid-out bands, band by band and row by row: what is left of a band's
// width after the fixed cells is shared among the sizable ones by their widths.
void TCustomdxTreeList::CalcHeaderDrawInfo(TdxTreeListDrawInfo& info, int lastScrolling) {
    const TMetrics& m = FMetrics;
    const int gi = GetGroupIndent();
    const int hr = m.HeaderRowHeight, panelRows = m.HeaderPanelRowCount;
    const int headerTop = info.HeaderPanelRect.Top;
    std::vector<int> width, minWidth, shown, header;
    std::vector<char> fixed;
    // Band entries are handled in their order in Bands. The vectors are reused for each header row
    // through assign.
    for (const TdxTreeListBandDrawInfo& be : info.Bands) {
        const int b = be.BandIndex;
        const TRect& e = be.Rect;
        const TRect& q = be.ClipRect;
        const int rows = GetBandRowCount(b);
        // A band without header rows gets one empty entry over the full header panel height, if it
        // overlaps its clip. The flag is true when the clip cuts the band's right side.
        if (rows == 0) {
            const TRect area = Rect(e.Left, headerTop, e.Right, headerTop + hr * panelRows);
            if (area.Left < q.Right && area.Right > q.Left)
                info.EmptyBands.push_back({b, CutHorizontally(area, q), q.Right < e.Right});
            continue;
        }
        for (int r = 0; r < rows; ++r) {
            const int cols = GetHeaderColCount(b, r);
            if (cols == 0) continue;
            // Band 0's cells share its width without the group indent.
            int avail = e.Width() - (b == 0 ? gi : 0);
            width.assign(size_t(cols), 0);
            minWidth.assign(size_t(cols), 0);
            shown.assign(size_t(cols), 0);
            header.assign(size_t(cols), -1);
            fixed.assign(size_t(cols), 0);
            for (int k = 0; k < cols; ++k) {
                const int h = GetHeaderAbsoluteIndex(b, r, k);
                header[size_t(k)] = h;
                width[size_t(k)] = GetColumnWidth(h);
                minWidth[size_t(k)] = GetHeaderMinWidth(h);
                // An unsizable cell keeps its own width and takes it out of avail, which never
                // drops below 0.
                if (!CanHeaderSizing(h)) {
                    fixed[size_t(k)] = 1;
                    shown[size_t(k)] = width[size_t(k)];
                    avail = std::max(0, avail - width[size_t(k)]);
                }
            }
            // Share what is left among the sizable cells; a share below a cell's minimum fixes
            // that cell at its minimum and the sharing starts again.
            for (;;) {
                int64_t sum = 0;
                for (int k = 0; k < cols; ++k)
                    if (!fixed[size_t(k)]) sum += width[size_t(k)];
                // Shares are proportional and truncated, with 64-bit products against overflow; no
                // sizable width gives 0. Example: avail 300, widths 100 and 200 give 100 and 200.
                // With a minimum of 120 on the first, it is fixed at 120 and the second gets
                // 180*200/200 = 180.
                auto share = [&](int k) { return sum < 1 ? 0 : int(int64_t(avail) * width[size_t(k)] / sum); };
                int below = -1;
                // Each round fixes the first cell below its minimum, so the loop ends after at
                // most cols rounds.
                for (int k = 0; k < cols && below < 0; ++k)
                    if (!fixed[size_t(k)] && share(k) < minWidth[size_t(k)]) below = k;
                if (below < 0) {
                    for (int k = 0; k < cols; ++k)
                        if (!fixed[size_t(k)]) shown[size_t(k)] = share(k);
                    break;
                }
                fixed[size_t(below)] = 1;
                shown[size_t(below)] = minWidth[size_t(below)];
                avail = std::max(0, avail - minWidth[size_t(below)]);
            }
            int x = e.Left;
            for (int k = 0; k < cols; ++k) {
                const int h = header[size_t(k)];
                int w = shown[size_t(k)];
                // The last cell takes whatever remains up to the band's right, absorbing
                // truncation. Band 0's first cell gets the group indent back only if it is not
                // also the last.
                if (k == cols - 1) w = std::max(0, e.Right - x);
                else if (b == 0 && k == 0 && cols > 1) w += gi;
                int span = 1;
                // Only cells in a band's last header row can span panel rows: their line count,
                // with 0 or too many meaning all remaining rows. Example: three panel rows, r 1:
                // count 1 stays 1, count 0 becomes 2.
                if (r == rows - 1) {
                    span = GetHeaderMaxLineCount(h);
                    if (span <= 0 || span > panelRows - r) span = panelRows - r;
                    span = std::max(span, 1);
                }
                const int cellTop = headerTop + hr * r;
                const TRect cell = Rect(x, cellTop, x + w, cellTop + hr * span);
                if (cell.Left < q.Right && cell.Right > q.Left) {
                    TdxTreeListHeaderDrawInfo he;
                    he.AbsoluteIndex = h;
                    he.BandIndex = b;
                    he.RowIndex = r;
                    he.ColIndex = k;
                    he.RowCount = span;
                    he.Rect = cell;
                    he.ClipRect = CutHorizontally(cell, q);
                    // When a last-row cell ends above the panel bottom, FillRect covers the gap
                    // under its clipped part.
                    if (r == rows - 1 && r + span < panelRows)
                        he.FillRect = Rect(
                            he.ClipRect.Left, cell.Bottom, he.ClipRect.Right, headerTop + hr * panelRows);
                    he.IsFirst = k == 0;
                    he.IsLast = k == cols - 1;
                    he.IsFirstInGrid = b == 0 && k == 0;
                    // IsLastInContent marks the last cell of the last scrolling band.
                    he.IsLastInContent = b == lastScrolling && k == cols - 1;
                    he.IsMultiLine = IsMultiLineColumn(h);
                    info.Headers.push_back(he);
                }
                x += w;
            }
        }
    }
}

// --- visible column order ------------------------------------------------------------------------

namespace {

// Visits the header cells in visible order (row by row across the bands) with their visible
// index; stops and answers True when visit does.
template <class F>
bool WalkVisibleHeaders(TCustomdxTreeList& tree, F visit) {
    // The order is row-major across bands: row 0 of every band, then row 1. Example: band A with
    // rows of 2 and 1 cells, band B with one row of 3: A gets 0 and 1, B gets 2 to 4, and A's
    // second row gets 5.
    const int bands = tree.GetBandCount();
    int maxRows = 0;
    for (int b = 0; b < bands; ++b) maxRows = std::max(maxRows, tree.GetBandRowCount(b));
    int i = 0;
    for (int r = 0; r < maxRows; ++r)
        for (int b = 0; b < bands; ++b) {
            if (r >= tree.GetBandRowCount(b)) continue;
            const int cols = tree.GetHeaderColCount(b, r);
            for (int k = 0; k < cols; ++k, ++i)
                if (visit(b, r, k, i)) return true;
        }
    return false;
}

}  // namespace

int TCustomdxTreeList::GetAbsoluteIndex(int visibleIndex) {
    // A negative index, or one past the last visible cell, gives -1.
    if (visibleIndex < 0) return -1;
    int found = -1;
    WalkVisibleHeaders(*this, [&](int b, int r, int k, int i) {
        if (i != visibleIndex) return false;
        found = GetHeaderAbsoluteIndex(b, r, k);
        return true;
    });
    return found;
}

int TCustomdxTreeList::GetVisibleIndex(int absoluteIndex) {
    // An absolute index not among the visible headers gives 0.
    int found = 0;
    WalkVisibleHeaders(*this, [&](int b, int r, int k, int i) {
        if (GetHeaderAbsoluteIndex(b, r, k) != absoluteIndex) return false;
        found = i;
        return true;
    });
    return found;
}

// --- single cells --------------------------------------------------------------------------------

void TCustomdxTreeList::GetCellRect(TdxTreeListNode* node, int visibleColumn, TRect& rect) {
    // The result stays at -1 for a null node, a column without a laid-out header, or a row not on
    // screen. Each call runs a full CalcDrawInfo.
    rect = Rect(-1, -1, -1, -1);
    if (!node) return;
    TdxTreeListDrawInfo info;
    CalcDrawInfo(info);
    const int column = GetAbsoluteIndex(visibleColumn);
    const TdxTreeListHeaderDrawInfo* entry = nullptr;
    for (const TdxTreeListHeaderDrawInfo& h : info.Headers)
        if (h.AbsoluteIndex == column) entry = &h;
    int rowTop = info.RowsRect.Top;
    const TdxTreeListRowDrawInfo* row = nullptr;
    // rowTop sums the heights of the shown rows above the node.
    for (const TdxTreeListRowDrawInfo& r : info.Rows) {
        if (r.Node == node) {
            row = &r;
            break;
        }
        rowTop += r.Height;
    }
    if (!entry || !row) return;
    const int rh = FDefaultRowHeight;
    const bool grids = FShowGrid && FShowPreviewGrid;
    rect.Left = entry->Rect.Left;
    rect.Right = entry->Rect.Right;
    // In band 0 the cell starts past the tree indent. x is the cell's content offset (scroll added
    // back when band 0 scrolls). Example: treeRight 48 moves a cell at x 0 by 48 and one at x 30
    // by 18; one at 60 is not moved.
    if (entry->BandIndex == 0) {
        const int x = entry->Rect.Left - info.RowsRect.Left + (info.LeftBandIndex == 0 ? 0 : FLeftCoord);
        int treeRight = 0, cellLeft = 0;
        GetNodeIndent(node, treeRight, cellLeft);
        rect.Left += std::max(0, treeRight - x);
    }
    const int extra = node->Count() > 0 && !FShowGrid && FFlatLeafNodes ? 1 : 0;
    // Each header row maps to one default-height row line. Example: height 18, RowIndex 1,
    // RowCount 2, grids shown: top +18, bottom +53.
    rect.Top = rowTop + rh * entry->RowIndex + extra;
    rect.Bottom = rowTop + rh * (entry->RowIndex + entry->RowCount) - (grids ? 1 : 0) + extra;
    // With one panel row and auto height, the bottom comes from the row's real height, less the
    // grid line and the row footers.
    if (!IsShowPreview() && FMetrics.HeaderPanelRowCount == 1 && IsRowAutoHeight())
        rect.Bottom = rowTop + row->Height - info.GridLineWidth - row->FooterHeight;
}

void TCustomdxTreeList::GetEditorRect(TdxTreeListNode* node, int visibleColumn, TRect& rect) {
    GetCellRect(node, visibleColumn, rect);
    // A cell that is not shown leaves the -1 rectangle as it is.
    if (rect.Left == -1 && rect.Top == -1) return;
    const int column = GetAbsoluteIndex(visibleColumn);
    const int band = GetHeaderBandIndex(column);
    const int row = GetHeaderRowIndex(column);
    const int cols = GetHeaderColCount(band, row);
    const bool lastInRow = GetHeaderColIndex(column) == cols - 1;
    const bool firstOfGrid = band == 0 && GetHeaderColIndex(column) == 0;
    const bool lastOfGrid = band == GetBandCount() - 1 && lastInRow;
    const bool grids = FShowGrid && FShowPreviewGrid;
    // With grids the right edge gives a pixel to the grid line, except for the last cell of the
    // left fixed band or of the band just before the right fixed band.
    if (grids) {
        const int right = GetRightFixedBand();
        const bool beforeFixed = (band == GetLeftFixedBand()) || (right >= 0 && band == right - 1);
        if (!(lastInRow && beforeFixed)) --rect.Right;
    } else if (lastOfGrid && (!IsInvertSelect() || FShowGrid)) {
        --rect.Right;
    }
    TRect rows;
    GetRowsRect(rows);
    rows.Left += FMetrics.IndicatorWidth;
    int treeRight = 0, cellLeft = 0;
    GetNodeIndent(node, treeRight, cellLeft);
    // The first cell of the grid starts past the node's images, measured from the rows' left plus
    // the indicator. In the new-item row this cellLeft is taken off again.
    if (firstOfGrid) {
        rect.Left = std::max(rect.Left, rows.Left + cellLeft);
        if (IsNewItemRowActive()) rect.Left -= cellLeft;
    }
    // In the new-item row the editor is one default row high at that row's top.
    if (IsNewItemRowActive()) {
        TdxTreeListDrawInfo info;
        CalcRectInfo(info);
        rect.Top = info.NewItemRowRect.Top;
        rect.Bottom = rect.Top + FDefaultRowHeight - (grids ? 1 : 0);
    }
    // With inverted selection the editor shrinks one pixel at top and bottom, and at the left or
    // right only at the grid's first or last cell.
    if (IsInvertSelect()) {
        ++rect.Top;
        --rect.Bottom;
        if (firstOfGrid) ++rect.Left;
        if (lastOfGrid) --rect.Right;
    }
}
