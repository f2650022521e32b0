// Drag cursors and the drag-feedback lock.
//
// A header or band drag shows the control's cursor where the item can land and the no-drop
// cursor (a cross: what is dropped there goes away) elsewhere; a node drag shows the class
// library's drag cursors, or the tree list's copy cursors while Ctrl copies. The lock takes the
// visible feedback away while pixels are moved under it and puts it back afterwards.

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLUnit.h"
#include "platform/gui/DragArrows.h"

namespace {
bool IsNoDrop(TCursor cursor) { return cursor == crdxTLDelete || cursor == crNoDrop; }
}  // namespace

TCursor TCustomdxTreeList::HeaderDragCursorAt(TPoint p, bool isBand, bool& accept) {
    TdxTreeListDrawInfo info;
    CalcRectInfo(info);
    const TRect panel = isBand ? info.BandPanelRect : info.HeaderPanelRect;
    const TCursor own = FHeaderDragCursorShown ? FDragOwnCursor : GetCursor();
    TCursor cursor = PtInRect(panel, p) ? own : TCursor(crdxTLDelete);
    GetHeaderDragCursor(ClientToScreen(p), cursor);
    accept = !IsNoDrop(cursor);
    if (isBand) DoDragOverBand(p, FDraggedBand, accept);
    else DoDragOverHeader(p, FDraggedHeader, accept);
    return accept ? own : TCursor(crdxTLDelete);
}

TCursor TCustomdxTreeList::GetNodeDragCursor(bool ctrl) {
    const bool copy = ctrl && CanDragCopy();
    if (GetSelectedCount() > 1) return copy ? TCursor(crdxTLMultiDragCopy) : TCursor(crMultiDrag);
    return copy ? TCursor(crdxTLDragCopy) : TCursor(crDrag);
}

void TCustomdxTreeList::ShowHeaderDragCursor(TCursor cursor) {
    if (FDragImages) FDragImages->SetDragCursor(cursor);
    if (!FHeaderDragCursorShown) FDragOwnCursor = GetCursor();
    FHeaderDragCursorShown = true;
    FHeaderDragCursor = cursor;
    if (cursor == GetCursor()) return;
    // The control holds the mouse while it drags, so its cursor is the one shown wherever the
    // pointer goes; the change is the control's own, not a new cursor of its user.
    FSettingHotTrackCursor = true;
    SetCursor(cursor);
    FSettingHotTrackCursor = false;
}

void TCustomdxTreeList::ShowDragArrows() {
    if (!FDragArrows || FArrowPos == TPoint{-100, -100}) return;
    const int rowHeight = FState == tsBandDragging ? Metrics().BandTextHeight + 5 : Metrics().HeaderRowHeight;
    FDragArrows->Show(FArrowPos.X, FArrowPos.Y, rowHeight, ArrowsColor);
}

void TCustomdxTreeList::LockDragFeedback() {
    if (FDragFeedbackLock++ > 0) return;
    // The sizing line lives in the control's XOR layer: drawing it again erases it. While
    // locked, DrawSizingLine leaves the layer alone, so moves and the end of sizing stay even.
    if (IsSizingState()) XorSizingLine();
    if (FDragImages && FDragImages->Dragging()) FDragImages->HideDragImage();
    if ((FState == tsColumnDragging || FState == tsBandDragging) && FDragArrows) FDragArrows->Hide();
    if (FState == tsNodeDragging && DragControl() == this)
        if (TDragObject* drag = DragObject()) drag->HideDragImage();
}

void TCustomdxTreeList::UnlockDragFeedback() {
    if (FDragFeedbackLock <= 0) return;  // an unmatched unlock must not hide what a lock shows
    if (--FDragFeedbackLock > 0) return;
    if (IsSizingState()) XorSizingLine();
    if (FDragImages && FDragImages->Dragging()) FDragImages->ShowDragImage();
    if (FState == tsColumnDragging || FState == tsBandDragging) ShowDragArrows();
    if (FState == tsNodeDragging && DragControl() == this)
        if (TDragObject* drag = DragObject()) drag->ShowDragImage();
}
