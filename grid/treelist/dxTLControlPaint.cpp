// The column-owning tree list's cell painting: through each column's editor class and view
// data, and its custom-draw events.

#include "grid/treelist/dxTLControl.h"
#include "grid/treelist/dxTLUnit.h"
#include "platform/rtl/ScopeGuard.h"

// column is an absolute index. Nothing is drawn for an out-of-range column or for one without view
// data.
void TCustomdxTreeListControl::DrawCellViewData(
    TCanvas* canvas, const TRect& rect, TdxTreeListCellViewData& data, int column) {
    if (column < 0 || column >= GetColumnCount()) return;
    TdxTreeListColumn* c = GetColumn(column);
    TdxEditViewData* v = c->GetViewData();
    if (!v) return;
    // The search mark draws its characters over the painted cell, each on its own background.
    data.Transparent = data.Transparent || data.SearchMark;
    // Prepared only after Transparent is settled, so the view data sees the final flag.
    c->PrepareViewData(*v, data, rect);
    // The DC is saved so the background mode and colour set for a search mark do not reach the
    // next cell. The guard restores the DC when the method leaves.
    const int saved = SaveDC(canvas);
    auto restore = OnScopeExit([&] { RestoreDC(canvas, saved); });
    if (data.SearchMark) {
        SetBkMode(canvas, OPAQUE);
        SetBkColor(canvas, ColorToRGB(data.Color));
    }
    // The column can read the node being painted only while its editor class draws; the guard
    // clears it afterwards.
    c->CurrentNode = data.Node;
    auto forget = OnScopeExit([c] { c->CurrentNode = nullptr; });
    // The painter works on the cell grown by the two frame pixels every editor keeps, so its
    // client area is the cell itself. Painting border and content (not the content alone) lets
    // the drop-down and spin kinds put their buttons into the cells that show them.
    TRect painter = rect;
    InflateRect(painter, 2, 2);
    v->Bounds = painter;
    // The edit class draws from the view data whose Bounds was just set to the grown rectangle.
    c->GetEditClass().DrawEditor(canvas, painter, *v, nullptr);
}

// A handler that sets done supplies lineHeight and lineCount as they are, without the 3 px added
// below. Otherwise the method returns false for an out-of-range column or one without view data,
// and true once it has measured.
bool TCustomdxTreeListControl::CalcCellHeight(TdxTreeListNode* node, int header, int& lineHeight, int& lineCount,
    bool gridFlag, bool inflateFlag, int maxLineCount, int textHeight, int boundsWidth, const std::string& text) {
    if (OnCalcRowLineHeight) {
        bool done = false;
        OnCalcRowLineHeight(this, node, header >= 0 && header < GetColumnCount() ? GetColumn(header) : nullptr, text,
            boundsWidth, textHeight, maxLineCount, inflateFlag, gridFlag, lineCount, lineHeight, done);
        if (done) return true;
    }
    if (header < 0 || header >= GetColumnCount()) return false;
    TdxTreeListColumn* c = GetColumn(header);
    TdxEditViewData* v = c->GetViewData();
    if (!v) return false;
    TdxTreeListCellViewData data;
    data.Brush.Color = ColorToRGB(GetColor());
    data.Color = GetColor();
    // The column's own font is used only when one is assigned; otherwise the control's font is
    // used.
    data.Font = IsColumnFontAssigned(header) ? GetColumnFont(header) : GetFont();
    data.TextColor = data.Font->GetColor();
    data.Alignment = c->GetAlignment();
    data.Text = text;
    data.Node = node;
    data.SelectionColor = HighlightColor;
    data.HotTracked = IsHotTrackedCell(node, header);
    // Measured as the cell is painted (wrapped only in a multi-line column, in the cell's own
    // rectangle), so the lines measured are the lines painted.
    data.MultiLine = IsMultiLineColumn(header);
    // The measuring rectangle is boundsWidth wide and one text line high, at the origin.
    const TRect bounds(0, 0, boundsWidth, textHeight);
    c->CurrentNode = node;
    auto forget = OnScopeExit([c] { c->CurrentNode = nullptr; });
    c->PrepareViewData(*v, data, bounds);
    TdxEditViewInfo info;
    c->GetEditClass().CalcViewInfo(*v, false, info);
    TCanvas& screen = dxTLMeasureCanvas();
    // MeasureOnly is raised only around Draw, so the same view data paints normally afterwards.
    v->MeasureOnly = true;
    const bool measured = c->GetEditClass().Draw(&screen, bounds, *v, false);
    v->MeasureOnly = false;
    if (measured) {
        lineHeight = v->MeasuredHeight;
        lineCount = v->MeasuredLineCount;
        // With maxLineCount 2 and a measured 5 lines of 14 px, lineCount becomes 2 and lineHeight
        // 28, then 31 after the 3 px below. A maxLineCount of -1 sets no limit.
        if (maxLineCount != -1 && lineCount > maxLineCount) {
            lineCount = maxLineCount;
            lineHeight = maxLineCount * v->MeasuredLineHeight;
        }
    } else {
        // When nothing is measured, lineCount is 1 and lineHeight keeps the caller's value.
        lineCount = 1;
    }
    // Added to every height this method computes itself, in both branches, but never to a height a
    // handler reported.
    lineHeight += 3;
    return true;
}

bool TCustomdxTreeListControl::IsCustomDrawCell(TdxTreeListNode* node, int header) {
    (void)node;
    // The node is not consulted. A cell counts as custom-drawn when either control-level handler
    // is assigned or its column has its own.
    return bool(OnCustomDrawCell) || bool(OnCustomDrawCellEx) ||
        (header >= 0 && header < GetColumnCount() && GetColumn(header)->HasCustomDrawCell());
}

void TCustomdxTreeListControl::DoCustomDrawCell(TdxTreeListCustomDrawCell& cell) {
    // An out-of-range cell column reaches the handlers as nullptr.
    TdxTreeListColumn* column = cell.Column >= 0 && cell.Column < GetColumnCount() ? GetColumn(cell.Column) : nullptr;
    // The handlers run in a fixed order: the extended handler first, then the classic one unless
    // Done is set, then the column's own. A local TAlignment carries alignment through and is
    // written back at the end.
    if (OnCustomDrawCellEx) OnCustomDrawCellEx(this, cell);
    TAlignment alignment = TAlignment(cell.Alignment);
    if (OnCustomDrawCell && !cell.Done)
        OnCustomDrawCell(this, cell.Canvas, cell.Rect, cell.Node, column, cell.Selected, cell.Focused, cell.NewItemRow,
            cell.Text, cell.Color, cell.Font, alignment, cell.Done);
    // On the new-item row the column's handler runs only when that row has values; elsewhere it
    // runs for any cell that is not on a group node, including one with no node.
    const bool columnAsked = cell.NewItemRow ? NewItemRowHasValues() : !(cell.Node && IsGroupNode(cell.Node));
    if (!cell.Done && column && column->OnCustomDrawCell && columnAsked)
        column->OnCustomDrawCell(column, cell.Canvas, cell.Rect, cell.Node, column, cell.Selected, cell.Focused,
            cell.NewItemRow, cell.Text, cell.Color, cell.Font, alignment, cell.Done);
    cell.Alignment = alignment;
}

// --- the other custom-draw events ---------------------------------------------------------------

namespace {
// Maps an absolute index to its column, or nullptr when out of range.
TdxTreeListColumn* ColumnOrNil(TCustomdxTreeListControl* tree, int header) {
    return header >= 0 && header < tree->GetColumnCount() ? tree->GetColumn(header) : nullptr;
}
}  // namespace

bool TCustomdxTreeListControl::IsCustomDrawColumnHeader(int header) {
    TdxTreeListColumn* c = ColumnOrNil(this, header);
    // A header counts as custom-drawn when the control-level handler or its own column's handler
    // is assigned.
    return bool(OnCustomDrawColumnHeader) || (c && c->OnCustomDrawColumnHeader);
}

void TCustomdxTreeListControl::DoCustomDrawBand(int band, TCanvas* canvas, const TRect& rect, std::string& text,
    TColor& color, TFont* font, int& alignment, bool& done) {
    // band is a visible index. Without a handler the text, colour, alignment and done flag come
    // back unchanged.
    if (!OnCustomDrawBand) return;
    TAlignment a = TAlignment(alignment);
    OnCustomDrawBand(this, GetBands()->GetVisibleItem(band), canvas, rect, text, color, font, a, done);
    alignment = a;
}

void TCustomdxTreeListControl::DoCustomDrawFooter(TCanvas* canvas, const TRect& rect, bool& done, int& alignment,
    TFont* font, TColor& color, std::string& text, int footerIndex, int header, TdxTreeListNode* node) {
    TAlignment a = TAlignment(alignment);
    // footerIndex -1 selects the summary footer event; any other value goes to the node footer
    // event together with that index.
    if (footerIndex == -1) {
        if (OnCustomDrawFooter)
            OnCustomDrawFooter(this, canvas, rect, node, ColumnOrNil(this, header), text, color, font, a, done);
    } else if (OnCustomDrawFooterNode) {
        OnCustomDrawFooterNode(
            this, canvas, rect, node, ColumnOrNil(this, header), footerIndex, text, color, font, a, done);
    }
    alignment = a;
}

void TCustomdxTreeListControl::DoCustomDrawColumnHeader(int header, TCanvas* canvas, bool& done,
    TdxTreeListColumnSort& sorted, int& alignment, TFont* font, TColor& color, std::string& text, const TRect& rect) {
    TdxTreeListColumn* c = ColumnOrNil(this, header);
    TAlignment a = TAlignment(alignment);
    // The control-level handler runs first and the column's handler only when the first did not
    // finish. The column is passed both as sender and as the column argument.
    if (OnCustomDrawColumnHeader) OnCustomDrawColumnHeader(this, c, canvas, rect, text, color, font, a, sorted, done);
    if (!done && c && c->OnCustomDrawColumnHeader)
        c->OnCustomDrawColumnHeader(c, c, canvas, rect, text, color, font, a, sorted, done);
    alignment = a;
}

void TCustomdxTreeListControl::DoCustomDrawPreview(TCanvas* canvas, const TRect& rect, bool& done, TFont* font,
    TColor& color, TColor& textColor, std::string& text, bool selected, TdxTreeListNode* node) {
    // The plain preview event runs first. Colours and font reach only the extended event, which
    // runs when the plain one did not finish.
    if (OnCustomDrawPreview) OnCustomDrawPreview(this, canvas, rect, node, selected, text, done);
    if (!done && OnCustomDrawPreviewCell)
        OnCustomDrawPreviewCell(this, canvas, rect, node, selected, text, color, textColor, font, done);
}
