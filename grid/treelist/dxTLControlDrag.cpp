// The column-owning control's answers to header and band drags: a column takes its new band,
// row and position, a band its new place in the collection; each move is reported.

#include <algorithm>

#include "grid/treelist/dxTLControl.h"
#include "platform/rtl/ScopeGuard.h"

// Both arguments are visible positions: the band shown at fromIndex takes the collection Index of
// the band shown at toIndex. Equal or out-of-range positions leave the bands as they are.
void TCustomdxTreeListControl::MoveBand(int fromIndex, int toIndex) {
    const int count = GetBandCount();
    if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= count || toIndex >= count) return;
    VisibleBand(fromIndex)->SetIndex(VisibleBand(toIndex)->Index());
}

// newIndex is a visible position. The band is made visible first and then moved there, with
// newIndex clamped into the visible range; for example, 9 with three visible bands lands at
// position 2. The event still receives the unclamped newIndex.
void TCustomdxTreeListControl::ShowBand(int newIndex, int bandItem) {
    if (bandItem < 0 || bandItem >= FBands->Count()) return;
    TdxTreeListBand* band = FBands->GetItem(bandItem);
    {
        // Showing and moving share one update so they are laid out together. The block closes
        // before the event, so a handler sees the finished layout.
        BeginUpdate();
        auto end = OnScopeExit([this] { EndUpdate(); });
        band->SetVisible(true);
        const int visible = FBands->GetVisibleCount();
        // With a single visible band, the band just shown is already at the only place there is.
        if (visible > 1) {
            const int at = std::clamp(newIndex, 0, visible - 1);
            // When the band already stands at that position, its Index is left alone.
            if (TdxTreeListBand* there = FBands->GetVisibleItem(at); there && there != band)
                band->SetIndex(there->Index());
        }
    }
    if (OnShowBand) OnShowBand(this, band, newIndex);
}

void TCustomdxTreeListControl::HideBand(int bandItem) {
    if (bandItem < 0 || bandItem >= FBands->Count()) return;
    TdxTreeListBand* band = FBands->GetItem(bandItem);
    // Hiding takes no update bracket because it is a single change; the event follows it.
    band->SetVisible(false);
    if (OnHideBand) OnHideBand(this, band);
}

namespace {
// Puts a column at its new place (and shows it) in one layout pass.
void PlaceColumn(TCustomdxTreeListControl* c, TdxTreeListColumn* column, int band, int col, int row, bool show) {
    c->BeginUpdate();
    auto end = OnScopeExit([c] { c->EndUpdate(); });
    // band arrives as a visible band index and is converted to the absolute index that the column
    // stores. Band, row and column index are all set inside the same update.
    column->SetBandIndex(c->GetAbsoluteBandIndex(band));
    column->SetRowIndex(row);
    column->SetColIndex(col);
    if (show) column->SetVisible(true);
}
}  // namespace

// The argument order here is header, band, col, row. ShowHeader takes band, row, header, col, and
// callers must keep each order.
void TCustomdxTreeListControl::MoveHeader(int header, int band, int col, int row) {
    if (header < 0 || header >= GetColumnCount()) return;
    TdxTreeListColumn* column = GetColumn(header);
    PlaceColumn(this, column, band, col, row, false);
    if (OnHeaderMoved) OnHeaderMoved(this, column);
}

// Like MoveHeader, but the column is also made visible. The event receives col, row and band in
// that order.
void TCustomdxTreeListControl::ShowHeader(int band, int row, int header, int col) {
    if (header < 0 || header >= GetColumnCount()) return;
    TdxTreeListColumn* column = GetColumn(header);
    PlaceColumn(this, column, band, col, row, true);
    if (OnShowHeader) OnShowHeader(this, column, col, row, band);
}

void TCustomdxTreeListControl::HideHeader(int header) {
    if (header < 0 || header >= GetColumnCount()) return;
    TdxTreeListColumn* column = GetColumn(header);
    column->SetVisible(false);
    if (OnHideHeader) OnHideHeader(this, column);
}

// The start event fires only for a band item inside the collection; any other index is ignored.
void TCustomdxTreeListControl::DoStartBandDrag(int bandItem) {
    if (OnStartBandDragging && bandItem >= 0 && bandItem < FBands->Count())
        OnStartBandDragging(this, FBands->GetItem(bandItem));
}

void TCustomdxTreeListControl::DoStartHeaderDrag(int header) {
    if (OnStartHeaderDragging && header >= 0 && header < GetColumnCount())
        OnStartHeaderDragging(this, GetColumn(header));
}

// from is the column's position before the drop, read before the handler runs, because the handler
// may rewrite pos and accept.
void TCustomdxTreeListControl::DoDragEndHeader(TPoint p, int header, bool& accept, TdxHeaderPosInfo& pos) {
    if (header < 0 || header >= GetColumnCount()) return;
    TdxTreeListColumn* column = GetColumn(header);
    const int from = column->GetColIndex();
    if (OnDragEndHeader) OnDragEndHeader(this, column, p, pos, accept);
    // A move is reported only with a single visible band. Target -1 means the drop went nowhere
    // and -2 means no move, so neither counts as a move.
    if (accept && FBands->GetVisibleCount() == 1 && OnColumnMoved && pos.Target != -1 && pos.Target != -2)
        OnColumnMoved(this, from, pos.Col);
    // With one visible band every accepted drop is reported as dropped, including one that moved
    // nothing.
    if (accept && FBands->GetVisibleCount() == 1 && OnColumnDropped) OnColumnDropped(this, column);
}

// band is a visible index. The inherited test must allow the move first. A fixed band (any value
// other than bfNone) or one with DisableDragging never moves, and the handler may still veto the
// rest.
bool TCustomdxTreeListControl::IsBandMoving(int band) {
    if (!inherited::IsBandMoving(band)) return false;
    TdxTreeListBand* b = FBands->GetVisibleItem(band);
    if (!b || b->GetFixed() != bfNone || b->DisableDragging) return false;
    bool allow = true;
    if (OnCanBandDragging) OnCanBandDragging(this, b, allow);
    return allow;
}

// The inherited test comes first, then the range check, then the column's own DisableDragging, and
// the handler gets the last word.
bool TCustomdxTreeListControl::IsColumnMoving(int header) {
    if (!inherited::IsColumnMoving(header) || header < 0 || header >= GetColumnCount()) return false;
    TdxTreeListColumn* c = GetColumn(header);
    if (c->GetDisableDragging()) return false;
    bool allow = true;
    if (OnCanHeaderDragging) OnCanHeaderDragging(this, c, allow);
    return allow;
}

// Forwards only in-range band items; the handler may clear accept.
void TCustomdxTreeListControl::DoDragOverBand(TPoint p, int bandItem, bool& accept) {
    if (OnDragOverBand && bandItem >= 0 && bandItem < FBands->Count())
        OnDragOverBand(this, FBands->GetItem(bandItem), p, accept);
}

void TCustomdxTreeListControl::DoDragOverHeader(TPoint p, int header, bool& accept) {
    if (OnDragOverHeader && header >= 0 && header < GetColumnCount())
        OnDragOverHeader(this, GetColumn(header), p, accept);
}

// The inherited text is computed first, so the handler can read it or replace it. An out-of-range
// column reaches the handler as nullptr.
void TCustomdxTreeListControl::GetNodeDragText(TdxTreeListNode* node, int column, std::string& text) {
    inherited::GetNodeDragText(node, column, text);
    if (OnGetNodeDragText)
        OnGetNodeDragText(this, node, column >= 0 && column < GetColumnCount() ? GetColumn(column) : nullptr, text);
}

// The handler receives the band item, its visible index and the proposed newIndex. It may rewrite
// newIndex and accept, and EndBandDrag acts on both.
void TCustomdxTreeListControl::DoDragEndBand(TPoint p, int bandItem, bool& accept, int& newIndex, int visibleIndex) {
    if (OnDragEndBand && bandItem >= 0 && bandItem < FBands->Count())
        OnDragEndBand(this, FBands->GetItem(bandItem), p, bandItem, visibleIndex, newIndex, accept);
}
