// Dragging nodes with the class library's drag and drop: the tree list supplies an image of
// the dragged cell, and while something is dragged over it, it scrolls near its edges, moves
// the focus to the row under the pointer and, resting on an expand button, expands the node
// (with tlxDragCollapse it toggles, again after twice the wait).

#include <algorithm>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"
#include "grid/treelist/dxTLDraw.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Messages.h"

namespace {

// Identifier of the timer that waits for the pointer to rest on an expand button. DragOver arms
// it, DragExpandTimer stops or re-arms it, and DoEndDrag kills it.
constexpr uintptr_t kDragExpandTimer = 101;
// Identifier of the row-scroll timer. StartNodeDragScroll arms it with a callback, and DragOver
// kills it on every move, so rows keep scrolling only while the pointer stays on an edge row.
constexpr uintptr_t kScrollTimer = 1;

}  // namespace

// An open editor and its pending timer go before the drag starts. Only when a drag node is found
// does the control enter tsNodeDragging and build the drag image; otherwise the drag proceeds
// without either.
void TCustomdxTreeList::DoStartDrag(TDragObject*& dragObject) {
    if (FState == tsEditing) CloseEditor();
    KillEditorTimer();
    inherited::DoStartDrag(dragObject);
    // A drag node set beforehand (for instance by DoStartDrag of the base class or a handler) is
    // kept. Otherwise the pressed node is used, then the focused node, and with neither the node
    // stays nullptr.
    if (!GetDragNode()) SetDragNode(GetPressedNode() ? GetPressedNode() : GetFocusedNode());
    if (TdxTreeListNode* node = GetDragNode()) {
        DoBeginDragNode(node);
        CreateNodeDragImage(node, GetFocusedAbsoluteColumn());
        SetState(tsNodeDragging);
    }
    // An empty hit info clears any hot-tracked element, so nothing stays highlighted under the
    // dragged image.
    UpdateHotTrackAt(TdxTreeListHitInfo());
}

// Builds a one-image drag list: a background-filled bitmap, three nested dotted frames from x =
// 20, then state image, node image and the cell's drag text from x = 23. AddMasked with the
// control colour makes the background, including the empty left strip, transparent.
void TCustomdxTreeList::CreateNodeDragImage(TdxTreeListNode* node, int column) {
    TdxTreeListNodeDrag& drag = FPrivate->NodeDrag;
    TRect cell;
    GetCellRect(node, GetVisibleIndex(column), cell);
    // There is no cell to show when no column is focused (column below 0) or when GetCellRect
    // reports the cell out of view as Left = Right = -1.
    const bool noCell = column < 0 || (cell.Left == -1 && cell.Right == -1);
    TRect row;
    GetNodeRect(node, row);
    const int cellWidth = noCell ? 16 : cell.Right - cell.Left;
    // Without a cell, the image is a 16-pixel stub as tall as the row, and never shorter than the
    // default row height.
    const int cellHeight = noCell ? std::max(row.Bottom - row.Top, GetDefaultRowHeight()) : cell.Bottom - cell.Top;
    // Sizes are at least 1 before the 26-pixel and 6-pixel margins are added. For example, an 80 x
    // 18 cell gives a 106 x 24 bitmap, and the no-cell case with a 17-pixel row gives 42 x 23.
    const int width = std::max(cellWidth, 1) + 26, height = std::max(cellHeight, 1) + 6;
    TBitmap bitmap(width, height);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(GetColor());
    canvas->FillRect(TRect(0, 0, width, height));
    // Three nested dotted frames from 20 pixels in.
    for (int i = 0; i < 3; ++i) dxDrawFocusRect(canvas->Handle(), TRect(20 + i, i, width - i, height - i));
    int x = 23;
    if (GetStateImages() && GetNodeStateIndex(node) >= 0) {
        GetStateImages()->Draw(canvas, x, 3, GetNodeStateIndex(node));
        x += GetStateImages()->GetWidth();
    }
    if (GetImages() && GetNodeImageIndex(node) >= 0) {
        GetImages()->Draw(canvas, x, 3, GetNodeImageIndex(node));
        x += GetImages()->GetWidth();
    }
    if (!noCell) {
        std::string text;
        GetNodeDragText(node, column, text);
        canvas->Font()->Assign(GetFont());
        canvas->Brush()->SetStyle(bsClear);
        TRect r(x + 1, 3, width - 3, height - 3);
        canvas->TextRect(r, r.Left, r.Top, text);
    }
    // Replaces any image list left from an earlier drag. DoEndDrag frees it.
    drag.Images = std::make_unique<TDragImageList>(width, height);
    drag.Images->AddMasked(&bitmap, GetColor());
    // Hot spot at the image's top-left corner, so the image hangs below and to the right of the
    // pointer.
    drag.Images->SetDragImage(0, 0, 0);
}

TdxTreeListNode* TCustomdxTreeList::GetDragExpandNode() const noexcept { return FPrivate->NodeDrag.ExpandNode; }

TDragImageList* TCustomdxTreeList::GetDragImages() { return FPrivate->NodeDrag.Images.get(); }

// Runs on every pointer move over the control during a drag. Each time it drops the row-scroll
// timer and then restarts only the behaviours that still apply at (x, y).
void TCustomdxTreeList::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    TdxTreeListNodeDrag& drag = FPrivate->NodeDrag;
    inherited::DragOver(source, x, y, state, accept);
    // Reacts only to its own node drag or to a drag that has a drag object, such as one coming
    // from another control.
    if (FState != tsNodeDragging && !DragObject()) return;
    StopDragScroll();
    if (HandleAllocated()) KillTimer(WindowHandle(), kScrollTimer);
    // DragExpandTimer hit-tests this stored point later, so the expand acts only if the pointer is
    // still on the same button.
    drag.OverPoint = TPoint(x, y);
    TdxTreeListHitInfo hit;
    GetHitInfo(TPoint(x, y), hit);
    // Win32 SetTimer with an id already in use restarts that timer. Each move over a button
    // therefore pushes the expand back, and it fires only after WaitForExpandNodeTime (at least 1
    // ms) without a move.
    if (IsDragExpand() && hit.HitTest == htButton && hit.Node) {
        drag.ExpandNode = hit.Node;
        if (HandleAllocated()) SetTimer(WindowHandle(), kDragExpandTimer, UINT(std::max(WaitForExpandNodeTime, 1)));
    }
    if (!IsDragScroll()) return;
    TdxTreeListDrawInfo info;
    CalcRectInfo(info);
    const TRect rows = GetRowsAreaRect();
    int left = rows.Left, right = rows.Right;
    // Fixed bands do not scroll, so the 12-pixel scroll zones lie at the inner edges of the
    // scrolling part: after the left band, or before the right band.
    if (!IsRectEmpty(info.LeftBandRect)) left = info.LeftBandRect.Right;
    if (!IsRectEmpty(info.RightBandRect)) right = info.RightBandRect.Left;
    if (x >= left && x < left + 12) StartDragScroll(-1);
    else if (x < right && x >= right - 12) StartDragScroll(1);
    if (!hit.Node) return;
    // A hit outside any column keeps the focused column; a hit column is turned into its visible
    // index for FocusNodeColumn.
    const int column = hit.Column >= 0 ? GetVisibleIndex(hit.Column) : GetFocusedVisibleColumn();
    // Focus follows the pointer as a drop marker. Under row selection only the row matters, and
    // Update repaints at once so the marker keeps pace with the pointer.
    if (hit.Node != GetFocusedNode() || (!IsRowSelect() && column != GetFocusedVisibleColumn())) {
        FocusNodeColumn(hit.Node, column, false);
        Update();
    }
    // Resting on the top visible row, or on the page's last row, scrolls towards that side unless
    // there is no further node that way.
    if (hit.Node == GetTopVisibleNode() && !IsFirstNode(hit.Node)) StartNodeDragScroll(-1);
    else if (hit.Node == GetAbsoluteNode(GetTopIndex() + GetPageRowCount() - 1) && !IsLastNode(hit.Node))
        StartNodeDragScroll(1);
}

// Each tick moves the focus one row in ScrollDirection, staying within 0..GetAbsoluteCount()-1,
// and repaints. The direction can change without re-arming the timer, since the callback reads it
// each time.
void TCustomdxTreeList::StartNodeDragScroll(int direction) {
    FPrivate->NodeDrag.ScrollDirection = direction;
    if (!HandleAllocated()) return;
    SetTimer(WindowHandle(), kScrollTimer, UINT(std::max(GetDragScrollInterval(), 1)),
        [this](HWND window, UINT, uintptr_t id, DWORD) {
            // The callback stops itself once no drag is in progress, because DoEndDrag does not
            // kill this timer.
            if (FState != tsNodeDragging && !DragObject()) {
                KillTimer(window, id);
                return;
            }
            const int index = GetFocusedAbsoluteIndex() + FPrivate->NodeDrag.ScrollDirection;
            if (index >= 0 && index < GetAbsoluteCount()) SetFocusedAbsoluteIndex(index);
            Update();
        });
}

// One-shot: the timer is killed first, and the expand applies only if the last drag point still
// hits the button of the remembered node.
void TCustomdxTreeList::DragExpandTimer() {
    TdxTreeListNodeDrag& drag = FPrivate->NodeDrag;
    if (HandleAllocated()) KillTimer(WindowHandle(), kDragExpandTimer);
    TdxTreeListNode* const node = drag.ExpandNode;
    if (!node) return;
    TdxTreeListHitInfo hit;
    GetHitInfo(drag.OverPoint, hit);
    if (hit.HitTest != htButton || hit.Node != node) return;
    // With tlxDragCollapse the node toggles, and the timer is re-armed at twice the wait, so a
    // pointer left on the button keeps toggling at that slower pace.
    if (IsDragCollapse()) {
        node->SetExpanded(!node->GetExpanded());
        if (HandleAllocated()) SetTimer(WindowHandle(), kDragExpandTimer, UINT(std::max(WaitForExpandNodeTime, 1)) * 2);
    } else {
        node->SetExpanded(true);
    }
}

// Resets all drag state: no drag node, no expand node, no pending expand, no hot tracking, normal
// state, and the drag image freed.
void TCustomdxTreeList::DoEndDrag(TObject* target, int x, int y) {
    TdxTreeListNodeDrag& drag = FPrivate->NodeDrag;
    inherited::DoEndDrag(target, x, y);
    SetDragNode(nullptr);
    drag.ExpandNode = nullptr;
    if (HandleAllocated()) KillTimer(WindowHandle(), kDragExpandTimer);
    UpdateHotTrackAt(TdxTreeListHitInfo());
    SetState(tsNormal);
    drag.Images.reset();
}
