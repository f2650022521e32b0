// Hot tracking: with tlxHotTrack the cell or header part under the mouse is remembered, the
// old and the new one are repainted when it changes, and the handler may pick the cursor.

#include "grid/treelist/dxTL.h"

bool TCustomdxTreeList::IsHotTrackCellAt(int x, int y, int& part, int column, TdxTreeListNode* node) {
    (void)x, (void)y, (void)column, (void)node;
    part = 0;
    return IsHotTrackCell();
}

void TCustomdxTreeList::DoHotTrackInfo(TdxTreeListHotTrackInfo& info, TCursor& cursor) {
    DoHotTrackNode(info.Node);
    if (OnHotTrackCell) OnHotTrackCell(this, info, cursor);
}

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
    if (!HasOptionEx(tlxHotTrack) && !IsFilterActive()) return;
    TdxTreeListHotTrackInfo info;
    int part = 0;
    if (hit.Node && hit.Column >= 0 && IsHotTrackCellAt(hit.Point.X, hit.Point.Y, part, hit.Column, hit.Node)) {
        info = TdxTreeListHotTrackInfo{hit.Node, hit.Column, 0};
    } else if (hit.HitTest == htHeader && hit.Column >= 0 &&
        GetHeaderHitPart(hit.Point.X, hit.Point.Y, part, hit.Column)) {
        info = TdxTreeListHotTrackInfo{nullptr, hit.Column, part == 2 && FState == tsColumnDropDown ? 3 : part};
    }
    if (info == FHotTrack) return;
    const TdxTreeListHotTrackInfo old = FHotTrack;
    FHotTrack = info;
    SetHotTrackNode(info.Node);
    InvalidateHotTrack(old);
    InvalidateHotTrack(info);
    if (!FSettingHotTrackCursor && old == TdxTreeListHotTrackInfo()) FHotTrackDefaultCursor = GetCursor();
    TCursor cursor = FHotTrackDefaultCursor;
    DoHotTrackInfo(info, cursor);
    FSettingHotTrackCursor = true;
    SetCursor(cursor);
    FSettingHotTrackCursor = false;
}
