// Hot tracking: with tlxHotTrack the cell or header part under the mouse is remembered, the
// old and the new one are repainted when it changes, and the handler may pick the cursor.

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"

const TdxTreeListHotTrackInfo& TCustomdxTreeList::GetHotTrackInfo() const noexcept { return FPrivate->HotTrack.Info; }

// True only when a non-null node matches both the remembered node and the remembered column. A
// null node never counts, even when nothing is hot.
bool TCustomdxTreeList::IsHotTrackedCell(TdxTreeListNode* node, int column) const noexcept {
    const TdxTreeListHotTrackInfo& hot = FPrivate->HotTrack.Info;
    return node && node == hot.Node && column == hot.Column;
}

bool TCustomdxTreeList::IsHotTrackCellAt(int x, int y, int& part, int column, TdxTreeListNode* node) {
    (void)x, (void)y, (void)column, (void)node;
    part = 0;
    return IsHotTrackCell();
}

void TCustomdxTreeList::DoHotTrackInfo(TdxTreeListHotTrackInfo& info, TCursor& cursor) {
    DoHotTrackNode(info.Node);
    if (OnHotTrackCell) OnHotTrackCell(this, info, cursor);
}

// Repaints the area one entry covers. A cell entry repaints its cell rectangle and its row's tree
// area (indent, state image, image) left of the cell. A header entry, which has no node, repaints
// the whole control. An entry with a negative column repaints nothing.
void TCustomdxTreeList::InvalidateHotTrack(const TdxTreeListHotTrackInfo& info) {
    if (!HandleAllocated()) return;
    if (info.Node && info.Column >= 0) {
        TRect cell;
        GetCellRect(info.Node, GetVisibleIndex(info.Column), cell);
        if (cell.Left != -1 || cell.Right != -1) InvalidateRect(WindowHandle(), &cell, false);
        TRect row;
        GetNodeRect(info.Node, row);
        int treeRight = 0, cellLeft = 0;
        GetNodeIndent(info.Node, treeRight, cellLeft);
        if (row.Top != -1 || row.Bottom != -1) {
            const TRect tree(0, row.Top, row.Left + cellLeft, row.Bottom);
            InvalidateRect(WindowHandle(), &tree, false);
        }
    } else if (info.Column >= 0) {
        Invalidate();
    }
}

void TCustomdxTreeList::UpdateHotTrackAt(const TdxTreeListHitInfo& hit) {
    TdxTreeListHotTracking& hot = FPrivate->HotTrack;
    // Nothing is tracked unless tlxHotTrack is set or a filter is active.
    if (!HasOptionEx(tlxHotTrack) && !IsFilterActive()) return;
    TdxTreeListHotTrackInfo info;
    int part = 0;
    // A cell hit takes precedence over a header hit, and cells always get part 0. When neither
    // matches, info stays the empty entry.
    if (hit.Node && hit.Column >= 0 && IsHotTrackCellAt(hit.Point.X, hit.Point.Y, part, hit.Column, hit.Node)) {
        info = TdxTreeListHotTrackInfo{hit.Node, hit.Column, 0};
    } else if (hit.HitTest == htHeader && hit.Column >= 0 &&
        GetHeaderHitPart(hit.Point.X, hit.Point.Y, part, hit.Column)) {
        info = TdxTreeListHotTrackInfo{nullptr, hit.Column, part == 2 && FState == tsColumnDropDown ? 3 : part};
    }
    // An unchanged entry costs no repaint, handler call or cursor change.
    if (info == hot.Info) return;
    const TdxTreeListHotTrackInfo old = hot.Info;
    hot.Info = info;
    SetHotTrackNode(info.Node);
    InvalidateHotTrack(old);
    InvalidateHotTrack(info);
    // The default cursor is captured only when leaving the empty state, and not during the
    // SetCursor below. This keeps a handler's cursor from being taken as the default.
    if (!hot.SettingCursor && old == TdxTreeListHotTrackInfo()) hot.DefaultCursor = GetCursor();
    TCursor cursor = hot.DefaultCursor;
    DoHotTrackInfo(info, cursor);
    hot.SettingCursor = true;
    SetCursor(cursor);
    hot.SettingCursor = false;
}
