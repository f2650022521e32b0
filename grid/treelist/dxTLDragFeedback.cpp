// Drag cursors and the drag-feedback lock.
//
// A header or band drag shows the control's cursor where the item can land and the no-drop
// cursor (a cross: what is dropped there goes away) elsewhere; a node drag shows the class
// library's drag cursors, or the tree list's copy cursors while Ctrl copies. The lock takes the
// visible feedback away while pixels are moved under it and puts it back afterwards.

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"
#include "grid/treelist/dxTLUnit.h"
#include "platform/gui/DragArrows.h"

namespace {
bool IsNoDrop(TCursor cursor) { return cursor == crdxTLDelete || cursor == crNoDrop; }
}  // namespace

TCursor TCustomdxTreeList::GetHeaderDragCursorShown() const noexcept { return FPrivate->HeaderDrag.Cursor; }

bool TCustomdxTreeList::IsDragFeedbackLocked() const noexcept { return FPrivate->HeaderDrag.FeedbackLock > 0; }

TDragArrows* TCustomdxTreeList::GetDragArrows() const noexcept { return FPrivate->HeaderDrag.Arrows.get(); }

TDragImageList* TCustomdxTreeList::GetHeaderDragImages() const noexcept { return FPrivate->HeaderDrag.Images.get(); }

bool TCustomdxTreeList::IsDragAccepted() const noexcept { return FPrivate->HeaderDrag.Accepted; }

int TCustomdxTreeList::GetDraggedBand() const noexcept { return FPrivate->HeaderDrag.DraggedBand; }

int TCustomdxTreeList::GetDraggedHeader() const noexcept { return FPrivate->HeaderDrag.DraggedHeader; }

TCursor TCustomdxTreeList::HeaderDragCursorAt(TPoint p, bool isBand, bool& accept) {
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    TdxTreeListDrawInfo info;
    CalcRectInfo(info);
    const TRect panel = isBand ? info.BandPanelRect : info.HeaderPanelRect;
    const TCursor own = drag.CursorShown ? drag.OwnCursor : GetCursor();
    TCursor cursor = PtInRect(panel, p) ? own : TCursor(crdxTLDelete);
    GetHeaderDragCursor(ClientToScreen(p), cursor);
    accept = !IsNoDrop(cursor);
    if (isBand) DoDragOverBand(p, drag.DraggedBand, accept);
    else DoDragOverHeader(p, drag.DraggedHeader, accept);
    return accept ? own : TCursor(crdxTLDelete);
}

TCursor TCustomdxTreeList::GetNodeDragCursor(bool ctrl) {
    const bool copy = ctrl && CanDragCopy();
    if (GetSelectedCount() > 1) return copy ? TCursor(crdxTLMultiDragCopy) : TCursor(crMultiDrag);
    return copy ? TCursor(crdxTLDragCopy) : TCursor(crDrag);
}

void TCustomdxTreeList::ShowHeaderDragCursor(TCursor cursor) {
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    if (drag.Images) drag.Images->SetDragCursor(cursor);
    if (!drag.CursorShown) drag.OwnCursor = GetCursor();
    drag.CursorShown = true;
    drag.Cursor = cursor;
    if (cursor == GetCursor()) return;
    // The control holds the mouse while it drags, so its cursor is the one shown wherever the
    // pointer goes; the change is the control's own, not a new cursor of its user.
    FPrivate->HotTrack.SettingCursor = true;
    SetCursor(cursor);
    FPrivate->HotTrack.SettingCursor = false;
}

void TCustomdxTreeList::ShowDragArrows() {
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    if (!drag.Arrows || drag.ArrowPos == TPoint{-100, -100}) return;
    const int rowHeight = FState == tsBandDragging ? Metrics().BandTextHeight + 5 : Metrics().HeaderRowHeight;
    drag.Arrows->Show(drag.ArrowPos.X, drag.ArrowPos.Y, rowHeight, ArrowsColor);
}

void TCustomdxTreeList::LockDragFeedback() {
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    if (drag.FeedbackLock++ > 0) return;
    // The sizing line lives in the control's XOR layer: drawing it again erases it. While
    // locked, DrawSizingLine leaves the layer alone, so moves and the end of sizing stay even.
    if (IsSizingState()) XorSizingLine();
    if (drag.Images && drag.Images->Dragging()) drag.Images->HideDragImage();
    if ((FState == tsColumnDragging || FState == tsBandDragging) && drag.Arrows) drag.Arrows->Hide();
    if (FState == tsNodeDragging && DragControl() == this)
        if (TDragObject* drag = DragObject()) drag->HideDragImage();
}

void TCustomdxTreeList::UnlockDragFeedback() {
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    if (drag.FeedbackLock <= 0) return;  // an unmatched unlock must not hide what a lock shows
    if (--drag.FeedbackLock > 0) return;
    if (IsSizingState()) XorSizingLine();
    if (drag.Images && drag.Images->Dragging()) drag.Images->ShowDragImage();
    if (FState == tsColumnDragging || FState == tsBandDragging) ShowDragArrows();
    if (FState == tsNodeDragging && DragControl() == this)
        if (TDragObject* drag = DragObject()) drag->ShowDragImage();
}
