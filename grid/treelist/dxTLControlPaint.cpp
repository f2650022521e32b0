// The column-owning tree list's cell painting: through each column's editor class and view
// data, and its custom-draw events.

#include "grid/treelist/dxTLControl.h"
#include "platform/rtl/ScopeGuard.h"

void TCustomdxTreeListControl::DrawCellViewData(
    TCanvas* canvas, const TRect& rect, TdxTreeListCellViewData& data, int column) {
    if (column < 0 || column >= GetColumnCount()) return;
    TdxTreeListColumn* c = GetColumn(column);
    TdxEditViewData* v = c->GetViewData();
    if (!v) return;
    v->Bounds = rect;
    v->Alignment = TAlignment(data.Alignment);
    v->TextLayout = data.MultiLine ? 3 : 1;
    v->BrushHandle = data.Brush;
    v->BackColor = ColorToRGB(data.Color);
    if (data.Font) v->FontHandle = data.Font->Data();
    v->FontColor = ColorToRGB(data.TextColor);
    v->Value = Variant(data.Text);
    v->ValueLength = data.SearchMark ? data.SearchLength : 0;
    v->HasFocus = false;
    v->Highlighted = data.Selected;
    // The search mark draws its characters over the painted cell, each on its own background.
    v->Transparent = data.SearchMark;
    v->OpaqueText = data.SearchMark;
    if (auto* t = dynamic_cast<TdxTextEditViewData*>(v)) t->ShowEndEllipsis = data.EndEllipsis;
    const int saved = SaveDC(canvas);
    auto restore = OnScopeExit([&] { RestoreDC(canvas, saved); });
    if (data.SearchMark) {
        SetBkMode(canvas, OPAQUE);
        SetBkColor(canvas, ColorToRGB(data.Color));
    }
    c->GetEditClass().Draw(canvas, rect, *v, false);
}

bool TCustomdxTreeListControl::IsCustomDrawCell(TdxTreeListNode* node, int header) {
    (void)node;
    return bool(OnCustomDrawCell) ||
        (header >= 0 && header < GetColumnCount() && GetColumn(header)->HasCustomDrawCell());
}

void TCustomdxTreeListControl::DoCustomDrawCell(TdxTreeListCustomDrawCell& cell) {
    TdxTreeListColumn* column = cell.Column >= 0 && cell.Column < GetColumnCount() ? GetColumn(cell.Column) : nullptr;
    TAlignment alignment = TAlignment(cell.Alignment);
    if (OnCustomDrawCell)
        OnCustomDrawCell(this, cell.Canvas, cell.Rect, cell.Node, column, cell.Selected, cell.Focused, cell.NewItemRow,
            cell.Text, cell.Color, cell.Font, alignment, cell.Done);
    const bool columnAsked = cell.NewItemRow ? NewItemRowHasValues() : !(cell.Node && IsGroupNode(cell.Node));
    if (!cell.Done && column && column->OnCustomDrawCell && columnAsked)
        column->OnCustomDrawCell(column, cell.Canvas, cell.Rect, cell.Node, column, cell.Selected, cell.Focused,
            cell.NewItemRow, cell.Text, cell.Color, cell.Font, alignment, cell.Done);
    cell.Alignment = alignment;
}
