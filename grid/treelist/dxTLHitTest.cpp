// What a client point lies on. The tests run in a fixed order and the first that matches
// decides; sizing edges are strips of 4 pixels on either side of an edge.

#include <algorithm>

#include "grid/treelist/dxTL.h"

namespace {
// Width of every sizing strip in this file. NearLeftOf and NearRightOf use it, and so do the
// strips along the band panel, header panel and row edges, so one change here moves them all.
constexpr int kEdge = 4;

// In is a point-in-rectangle test. InX checks only the horizontal span and is half-open, so a
// header whose Right is 100 holds x = 99 but not x = 100.
bool In(const TRect& r, TPoint p) { return PtInRect(r, p); }
bool InX(const TRect& r, int x) { return x >= r.Left && x < r.Right; }
// Within the 4 pixels left of an edge (the edge's own pixel column excluded).
bool NearLeftOf(int x, int edge) { return x >= edge - kEdge && x < edge; }
// Within the 4 pixels right of an edge.
bool NearRightOf(int x, int edge) { return x >= edge && x < edge + kEdge; }
}  // namespace

// What the zone testers of one hit test share. Each tester unpacks it in one line, in the members'
// order: p, x, y, info, areaRight, hit.
struct TdxTreeListHitContext {
    // The point under test. X and Y repeat its coordinates so that each tester's structured
    // binding can name them directly.
    TPoint P;
    int X = 0, Y = 0;
    // Filled once by CalcDrawInfo in GetHitInfo and only read by the testers, so every zone works
    // from the same layout.
    TdxTreeListDrawInfo Info;
    int AreaRight = 0;  // where the rows area ends left of a right fixed band
    // A reference to the caller's result. Binding hc through const auto& still leaves hit
    // writable, because the binding names the referenced object and not a const copy.
    TdxTreeListHitInfo& Hit;
};

// Runs a full hit test, recalculating draw info, and keeps only the kind. GetNodeAt below does the
// same but keeps only the node.
TdxTreeListHitTest TCustomdxTreeList::GetHitTestKind(int x, int y) {
    TdxTreeListHitInfo info;
    GetHitInfo(Point(x, y), info);
    return info.HitTest;
}

TdxTreeListNode* TCustomdxTreeList::GetNodeAt(int x, int y) {
    TdxTreeListHitInfo info;
    GetHitInfo(Point(x, y), info);
    return info.Node;
}

// Answers 1 by default and 2 when the point lies on the header's button area. It always returns
// true. There is no break, so any matching header with this absolute index can set part to 2.
bool TCustomdxTreeList::GetHeaderHitPart(int x, int y, int& part, int absoluteIndex) {
    part = 1;
    TdxTreeListDrawInfo info;
    CalcDrawInfo(info);
    for (const TdxTreeListHeaderDrawInfo& h : info.Headers) {
        if (h.AbsoluteIndex != absoluteIndex || !In(h.ClipRect, Point(x, y))) continue;
        TRect cell = h.Rect;
        // Shrinks the header by 2 pixels on each side; the button test below works inside this
        // inner rectangle.
        InflateRect(cell, -2, -2);
        // Sound: the button stands 2 pixels further left than the cell's inner edge, so that the
        // 4 pixels that size the column are beside it and not on it: at the edge, a press on the
        // button would size the column, and the sizing zone beside it would be 2 pixels wide.
        const int right = cell.Width() > 14 + kdxHeaderButtonGap ? cell.Right - kdxHeaderButtonGap : cell.Right;
        // The button is the 15 pixels left of right and is tested only when the inner cell is at
        // least 16 wide. For example, with right at 90, x from 75 to 89 gives part 2.
        if (cell.Width() >= 16 && x >= right - 15 && x < right && y >= cell.Top && y < cell.Bottom) part = 2;
    }
    return true;
}

// hit is reset first, so a point outside the client rectangle returns the default HitTest. Every
// point inside starts as htNowhere until a zone claims it.
void TCustomdxTreeList::GetHitInfo(TPoint p, TdxTreeListHitInfo& hit) {
    hit = TdxTreeListHitInfo();
    hit.Point = p;
    // Info starts empty and is filled just below. hc carries hit by reference, so the testers
    // write straight into the caller's result.
    TdxTreeListHitContext hc{p, p.X, p.Y, {}, 0, hit};
    TdxTreeListDrawInfo& info = hc.Info;
    CalcDrawInfo(info);
    // 1. Outside.
    if (!In(info.ClientRect, p)) return;
    hit.HitTest = htNowhere;
    // Band and header right edges are clipped to this value. An edge hidden under the right fixed
    // band is then sized at its visible end, not at its hidden extent.
    hc.AreaRight = !IsRectEmpty(info.RightBandRect) ? info.RightBandRect.Left : info.RowsRect.Right;
    // The zones in their fixed order: the first that decides ends the test.
    if (HitGroupPanel(hc) || HitBandPanel(hc) || HitHeaderPanel(hc) || HitNewItemRow(hc) || HitIndicator(hc) ||
        HitFilterPanelOrFooter(hc))
        return;
    // The rows test runs last and needs no result, because nothing follows it.
    HitRows(hc);
}

// Band sizing needs the option and the band's own permission. When header width is tied to the
// band, the bands must also be shown.
bool TCustomdxTreeList::CanSizeBandByMouse(int band) {
    return HasOptionEx(tlxBandSizing) && CanBandSizing(band) && (!IsBandHeaderWidth() || FShowBands);
}

bool TCustomdxTreeList::HitGroupPanel(TdxTreeListHitContext& hc) {
    const auto& [p, x, y, info, areaRight, hit] = hc;
    // 2. Group panel.
    if (In(info.GroupPanelRect, p)) {
        hit.HitTest = htGroupPanel;
        return true;
    }
    return false;
}

bool TCustomdxTreeList::HitBandPanel(TdxTreeListHitContext& hc) {
    const auto& [p, x, y, info, areaRight, hit] = hc;
    // 3. Below the band panel.
    if (IsBandPanelSizing() && !IsRectEmpty(info.BandPanelRect)) {
        const int edge = info.BandPanelRect.Bottom;
        const int left = IsRectEmpty(info.BandCornerRect) ? info.BandPanelRect.Left : info.BandCornerRect.Left;
        if (y >= edge - kEdge && y < edge + kEdge && x >= left && x < info.BandPanelRect.Right) {
            hit.HitTest = htBandPanelEdge;
            return true;
        }
    }
    // 4, 5, 6. Band panel.
    if (In(info.BandCornerRect, p)) {
        hit.HitTest = htBandCorner;
        return true;
    }
    if (In(info.BandPanelRect, p)) {
        hit.HitTest = htBand;
        // Bands are scanned in draw order, and prev remembers the band scanned before. Inside a
        // band, its own right strip wins over the previous band's right strip.
        const TdxTreeListBandDrawInfo* prev = nullptr;
        for (const TdxTreeListBandDrawInfo& b : info.Bands) {
            if (In(b.Rect, p) && In(b.ClipRect, p)) {
                hit.Band = b.BandIndex;
                // A band running under the right fixed band is sized at areaRight, its visible
                // end.
                const int right = b.Rect.Right > areaRight ? areaRight : b.Rect.Right;
                if (CanSizeBandByMouse(b.BandIndex) && NearLeftOf(x, right)) hit.HitTest = htBandEdge;
                else if (prev && CanSizeBandByMouse(prev->BandIndex) && NearRightOf(x, prev->Rect.Right)) {
                    hit.Band = prev->BandIndex;
                    hit.HitTest = htBandEdge;
                }
                return true;
            }
            // A point outside this band but within 4 pixels right of its edge still sizes it. This
            // reaches past a band whose rectangle ends early.
            if (CanSizeBandByMouse(b.BandIndex) && NearRightOf(x, b.Rect.Right)) {
                hit.Band = b.BandIndex;
                hit.HitTest = htBandEdge;
                return true;
            }
            prev = &b;
        }
        // Inside the band panel but on no band, the test still ends as htBand with no band set.
        return true;
    }
    // A strip just right of the band panel sizes the last listed band.
    if (!info.Bands.empty() && !IsRectEmpty(info.BandPanelRect) && y >= info.BandPanelRect.Top &&
        y < info.BandPanelRect.Bottom && NearRightOf(x, info.BandPanelRect.Right) &&
        CanSizeBandByMouse(info.Bands.back().BandIndex)) {
        hit.Band = info.Bands.back().BandIndex;
        hit.HitTest = htBandEdge;
        return true;
    }
    return false;
}

bool TCustomdxTreeList::HitHeaderPanel(TdxTreeListHitContext& hc) {
    const auto& [p, x, y, info, areaRight, hit] = hc;
    // 7. Below the header panel.
    if (IsHeaderPanelSizing() && !IsRectEmpty(info.HeaderPanelRect)) {
        const int edge = info.HeaderPanelRect.Bottom;
        if (y >= edge - kEdge && y < edge + kEdge && x >= info.ClientRect.Left && x < info.HeaderPanelRect.Right) {
            hit.HitTest = htHeaderPanelEdge;
            return true;
        }
    }
    // 8, 9, 10. Header panel.
    if (In(info.HeaderCornerRect, p)) {
        hit.HitTest = htHeaderCorner;
        return true;
    }
    // The last header of the band's bottom header row. It gives -1 when the band has no rows or
    // that row is empty.
    auto lastColumnOfBand = [&](int band) {
        const int rows = GetBandRowCount(band);
        if (rows == 0) return -1;
        const int cols = GetHeaderColCount(band, rows - 1);
        return cols ? GetHeaderAbsoluteIndex(band, rows - 1, cols - 1) : -1;
    };
    // hit is a structured binding: clang 14 lets a lambda have one only through an init-capture.
    auto leftBandEdge = [&, &hit = hit](int band) {
        hit.Band = band;
        if (!IsHeaderWidthByBand()) {
            if (CanSizeBandByMouse(band)) hit.HitTest = htBandEdge;
        } else if (const int col = lastColumnOfBand(band); col >= 0 && CanColumnSizing(col)) {
            hit.Column = col;
            hit.HitTest = htHeaderEdge;
        }
    };
    if (In(info.HeaderPanelRect, p)) {
        for (size_t i = 0; i < info.Headers.size(); ++i) {
            const TdxTreeListHeaderDrawInfo& h = info.Headers[i];
            if (!In(h.Rect, p) || !In(h.ClipRect, p)) continue;
            hit.HitTest = htHeader;
            hit.Band = h.BandIndex;
            hit.Column = h.AbsoluteIndex;
            const int right = h.Rect.Right > areaRight ? areaRight : h.Rect.Right;
            const TdxTreeListHeaderDrawInfo* prev = nullptr;
            // Walks backwards from i - 1 to 0 to find the nearest earlier header in the same band
            // and header row.
            for (size_t j = i; j-- > 0;)
                if (info.Headers[j].BandIndex == h.BandIndex && info.Headers[j].RowIndex == h.RowIndex) {
                    prev = &info.Headers[j];
                    break;
                }
            // A left strip sizes the column, except for the band's last column when widths do not
            // follow bands. That column sizes the band instead.
            if (NearLeftOf(x, right)) {
                if (CanColumnSizing(h.AbsoluteIndex) && (!h.IsLast || IsHeaderWidthByBand()))
                    hit.HitTest = htHeaderEdge;
                else if (h.IsLast && CanSizeBandByMouse(h.BandIndex)) hit.HitTest = htBandEdge;
            } else if (prev && NearRightOf(x, prev->Rect.Right)) {
                if (CanColumnSizing(prev->AbsoluteIndex)) {
                    hit.Column = prev->AbsoluteIndex;
                    hit.HitTest = htHeaderEdge;
                }
            } else if (h.IsFirst && h.BandIndex > 0 && NearRightOf(x, h.Rect.Left)) {
                leftBandEdge(h.BandIndex - 1);
            }
            return true;
        }
        return true;
    }
    // A strip just right of the header panel acts on the last listed band.
    if (!info.Bands.empty() && !IsRectEmpty(info.HeaderPanelRect) && y >= info.HeaderPanelRect.Top &&
        y < info.HeaderPanelRect.Bottom && NearRightOf(x, info.HeaderPanelRect.Right)) {
        leftBandEdge(info.Bands.back().BandIndex);
        return true;
    }
    return false;
}

bool TCustomdxTreeList::HitNewItemRow(TdxTreeListHitContext& hc) {
    const auto& [p, x, y, info, areaRight, hit] = hc;
    const TMetrics& m = FMetrics;
    // 11. New-item row.
    if (In(info.NewItemRowRect, p)) {
        hit.HitTest = htNewItemRow;
        // There is no break, so the last matching header in the list wins. The separator at the
        // row's bottom sets no column.
        for (const TdxTreeListHeaderDrawInfo& h : info.Headers)
            if (InX(h.Rect, x) && InX(h.ClipRect, x) && y < info.NewItemRowRect.Bottom - m.NewItemRowSeparator) {
                hit.Band = h.BandIndex;
                hit.Column = h.AbsoluteIndex;
            }
        return true;
    }
    return false;
}

bool TCustomdxTreeList::HitIndicator(TdxTreeListHitContext& hc) {
    const auto& [p, x, y, info, areaRight, hit] = hc;
    // 12. Indicator (without an indicator, its sizing strips run over the whole row width).
    TRect indicator = info.IndicatorRect;
    // Without an indicator, the zone spans from the client's left edge to the rows' right edge.
    // Only its sizing strips then count.
    if (!FShowIndicator)
        indicator = Rect(info.ClientRect.Left, info.RowsRect.Top, info.RowsRect.Right, info.RowsRect.Bottom);
    {
        int top = info.RowsRect.Top;
        const int rowsShown = int(info.Rows.size());
        if (In(indicator, p)) {
            hit.HitTest = htIndicator;
            for (int i = 0; i < rowsShown; ++i) {
                const int bottom = top + info.Rows[size_t(i)].Height;
                if (y >= top && y < bottom) {
                    hit.Row = i;
                    hit.Node = info.Rows[size_t(i)].Node;
                    if (IsRowSizing()) {
                        // In a row of top 100 and height 20, y from 100 to 104 sizes the row above
                        // (the test is inclusive, so 5 pixels), while y from 116 to 119 sizes this
                        // row. The first row has no upper strip.
                        if (i > 0 && y <= top + kEdge) {
                            hit.Row = i - 1;
                            hit.Node = info.Rows[size_t(i - 1)].Node;
                            hit.HitTest = htRowEdge;
                        } else if (y >= bottom - kEdge) {
                            hit.HitTest = htRowEdge;
                        }
                    }
                    break;
                }
                top = bottom;
            }
            // Without an indicator, a non-edge point is reset and the tests go on, because this
            // function returns false.
            if (FShowIndicator || hit.HitTest == htRowEdge) return true;
            hit.HitTest = htNowhere;
            hit.Row = -1;
            hit.Node = nullptr;
        } else if (IsRowSizing() && rowsShown > 0 && x >= indicator.Left && x < indicator.Right &&
            y >= indicator.Bottom && y < indicator.Bottom + kEdge) {
            hit.Row = rowsShown - 1;
            hit.Node = info.Rows.back().Node;
            hit.HitTest = htRowEdge;
            return true;
        }
    }
    return false;
}

bool TCustomdxTreeList::HitFilterPanelOrFooter(TdxTreeListHitContext& hc) {
    const auto& [p, x, y, info, areaRight, hit] = hc;
    const TMetrics& m = FMetrics;
    // 13, 14. Filter panel and footer.
    if (In(info.FilterPanelRect, p)) {
        hit.HitTest = htFilterPanel;
        return true;
    }
    if (In(info.FooterRect, p)) {
        hit.HitTest = htFooter;
        // Each header's footer cell spans its header rows, one pixel higher for row 0 and 3 pixels
        // lower. With a top of 200, a line height of 18 and RowIndex 1, RowCount 1, y runs from
        // 218 to 238.
        const int fl = m.FooterLineHeight;
        for (const TdxTreeListHeaderDrawInfo& h : info.Headers) {
            const int top = info.FooterRect.Top + fl * h.RowIndex - (h.RowIndex == 0 ? 1 : 0);
            const int bottom = info.FooterRect.Top + fl * (h.RowIndex + h.RowCount) + 3;
            if (InX(h.Rect, x) && InX(h.ClipRect, x) && y >= top && y < bottom) {
                hit.Band = h.BandIndex;
                hit.Column = h.AbsoluteIndex;
            }
        }
        return true;
    }
    return false;
}

void TCustomdxTreeList::HitRows(TdxTreeListHitContext& hc) {
    const auto& [p, x, y, info, areaRight, hit] = hc;
    const TMetrics& m = FMetrics;
    // 15. Rows.
    if (info.Rows.empty() || info.Bands.empty() || !In(info.RowsRect, p)) return;
    int top = info.RowsRect.Top;
    for (int i = 0; i < int(info.Rows.size()); ++i) {
        const TdxTreeListRowDrawInfo& row = info.Rows[size_t(i)];
        const int bottom = top + row.Height;
        if (y < top || y >= bottom) {
            top = bottom;
            continue;
        }
        hit.Row = i;
        hit.Node = row.Node;
        hit.HitTest = x < info.ContentRight ? htCell : htRowRight;
        // The row footer sits above the bottom grid line. With bottom 120, a line width of 1 and a
        // footer of 18, footerTop is 101.
        const int footerTop = bottom - info.GridLineWidth - row.FooterHeight;
        int footerLine = -1;
        if (row.FooterCount > 0 && y >= footerTop && y < bottom - info.GridLineWidth) {
            // The footer line index comes from the offset into the footer. max(…, 1) keeps a zero
            // line height from dividing by zero.
            footerLine = (y - footerTop) / std::max(m.RowFooterLineHeight, 1);
            hit.HitTest = htRowFooter;
            hit.FooterIndex = footerLine;
        } else {
            int treeRight = 0, cellLeft = 0;
            GetNodeIndent(row.Node, treeRight, cellLeft);
            // When LeftBandIndex is not 0, band 0 is treated as scrolling, so x is shifted by
            // FLeftCoord into content coordinates before the tree part is tested.
            const bool band0Scrolls = info.LeftBandIndex != 0;
            // The tree part ends at the cell's left edge but never past the first band.
            int offset = std::min(cellLeft, info.FirstBandExtent);
            if (band0Scrolls) offset -= FLeftCoord;
            if (x < info.RowsRect.Left + offset) {
                const int cx = x + (band0Scrolls ? FLeftCoord : 0) - info.RowsRect.Left;
                hit.HitTest = HitTestTreePart(row.Node, cx, info.FirstBandExtent);
            }
        }
        // The preview zone starts 2 pixels above the preview text and ends at the footer. Its end
        // is inclusive.
        if (hit.HitTest == htCell && row.PreviewLines > 0) {
            const int ph = row.PreviewLines * m.PreviewTextHeight;
            const int from = bottom - info.GridLineWidth - ph - row.FooterHeight - 2;
            const int to = bottom - info.GridLineWidth - row.FooterHeight;
            if (y >= from && y <= to) hit.HitTest = htPreview;
        }
        // Finds the column under the point, for cells and row footers alone. The last matching
        // header wins.
        if (hit.HitTest == htCell || hit.HitTest == htRowFooter) {
            const int rh = FDefaultRowHeight;
            const int previewHeight = row.PreviewLines * m.PreviewTextHeight;
            for (const TdxTreeListHeaderDrawInfo& h : info.Headers) {
                if (!InX(h.Rect, x) || !InX(h.ClipRect, x)) continue;
                int from, to;
                if (hit.HitTest == htCell) {
                    from = top + rh * h.RowIndex;
                    to = top + rh * (h.RowIndex + h.RowCount);
                    // With one header row, the cell reaches down to the preview and footer rather
                    // than to one default row height.
                    if (m.HeaderPanelRowCount == 1) to = bottom - previewHeight - row.FooterHeight;
                } else {
                    // y0 is the top of the clicked footer line. The header rows are laid out
                    // within it the same way as in the grid footer.
                    const int y0 = bottom - row.FooterHeight + footerLine * m.RowFooterLineHeight;
                    from = y0 + m.FooterLineHeight * h.RowIndex - (h.RowIndex == 0 ? 1 : 0);
                    to = y0 + m.FooterLineHeight * (h.RowIndex + h.RowCount) + 2;
                }
                if (y >= from && y < to) {
                    hit.Band = h.BandIndex;
                    hit.Column = h.AbsoluteIndex;
                }
            }
        }
        return;
    }
}

// Builds zones from the level v and the indent d. At level 2 with d = 16, a parent with buttons
// has its button at 32 to 47, its state icon from 48, its image after that, and indent from 0 to
// 31.
TdxTreeListHitTest TCustomdxTreeList::HitTestTreePart(TdxTreeListNode* node, int x, int firstBandExtent) {
    const TMetrics& m = FMetrics;
    const int v = node->Level();
    const int d = m.Indent;
    const bool parent = node->Count() > 0 || node->GetHasChildren();
    const bool flatLeaf = !parent && FFlatLeafNodes;
    struct Zone {
        int Left = 0, Right = 0;
        bool Exists = false;
    } button, state, image, indent;
    if (parent && FShowButtons) button = {v * d, (v + 1) * d, true};
    if (GetNodeStateIndex(node) != -1) {
        state = {(v + 1) * d, (v + 1) * d + m.StateImageWidth, true};
        // A flat leaf has no button column, so its state image moves one indent left.
        if (flatLeaf) state.Left -= d, state.Right -= d;
    }
    if (GetNodeSelectedIndex(node) != -1 || GetNodeImageIndex(node) != -1) {
        if (state.Exists) image = {state.Right, state.Right + m.ImageWidth, true};
        else {
            image = {(v + 1) * d, (v + 1) * d + m.ImageWidth - 1, true};
            if (flatLeaf) image.Left -= d, image.Right -= d;
        }
    }
    // The indent zone runs from 0 to the left edge of the first zone that exists, and only if that
    // edge is above 0.
    for (const Zone* z : {&button, &state, &image})
        if (z->Exists) {
            if (z->Left > 0) indent = {0, z->Left, true};
            break;
        }
    for (Zone* z : {&indent, &button, &state, &image}) {
        if (!z->Exists) continue;
        // In tree mode without a root, every zone moves one indent left. Zones are then clipped to
        // the first band, and those starting past it vanish.
        if (m.TreeMode && !FShowRoot) z->Left -= d, z->Right -= d;
        if (z->Left >= firstBandExtent) z->Exists = false;
        z->Right = std::min(z->Right, firstBandExtent);
    }
    auto in = [x](const Zone& z) { return z.Exists && x >= z.Left && x < z.Right; };
    // Zones are tried in order, so indent wins over button, button over state, and state over
    // image.
    if (in(indent)) return htIndent;
    if (in(button)) return htButton;
    if (in(state)) return htStateIcon;
    if (in(image)) return htIcon;
    return htNowhere;
}
