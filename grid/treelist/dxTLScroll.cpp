// Scrolling of the tree list: rows vertically (the top index), pixels horizontally (the left
// coordinate), the page row counts, the scroll bars and the scroll-bar requests.

#include <algorithm>
#include <cstdlib>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/ScopeGuard.h"

// --- page rows ------------------------------------------------------------------------------------

int TCustomdxTreeList::CountRowsFrom(TdxTreeListNode* node, int height, int& rows, int& fullRows) {
    rows = fullRows = 0;
    int used = 0;
    for (TdxTreeListNode* n = node; n && used < height; n = GetNextVisibleNode(n)) {
        used += GetRowHeight(n);
        ++rows;
        if (used <= height) ++fullRows;
    }
    // Room left below the last row is filled from the rows above the start.
    if (node && used < height)
        for (TdxTreeListNode* n = GetPrevVisibleNode(node); n && used < height; n = GetPrevVisibleNode(n)) {
            const int h = GetRowHeight(n);
            if (used + h > height) break;
            used += h;
            ++rows;
            ++fullRows;
        }
    rows = std::max(rows, 1);
    fullRows = std::max(fullRows, 1);
    return used;
}

void TCustomdxTreeList::CalcVisibleRows() {
    TRect rows;
    GetRowsRect(rows);
    const int height = rows.Height();
    int part = 0, full = 0, y = 0;
    for (TdxTreeListNode* n = FTopNode; n && y < height; n = GetNextVisibleNode(n)) {
        y += GetRowHeight(n);
        ++part;
        if (y <= height) ++full;
    }
    FPartRowCount = std::max(part, 1);
    FRowCount = std::max(full, 1);
}

int TCustomdxTreeList::GetTopIndex() const { return FTopNode ? GetNodeAbsoluteIndex(FTopNode) : -1; }

int TCustomdxTreeList::GetRowsHeightFrom(int delta) {
    int sum = 0;
    if (delta > 0) {
        TdxTreeListNode* n = FTopNode ? GetPrevVisibleNode(FTopNode) : nullptr;
        for (int i = 0; i < delta && n; ++i, n = GetPrevVisibleNode(n)) sum += GetRowHeight(n);
    } else if (delta < 0) {
        TdxTreeListNode* n = FTopNode;
        for (int i = 0; i < -delta && n; ++i, n = GetNextVisibleNode(n)) sum -= GetRowHeight(n);
    }
    return sum;
}

int TCustomdxTreeList::GetTopIndexForBottom(int index) {
    if (index < 0) return index - FRowCount + 1;
    TRect rows;
    GetRowsRect(rows);
    TdxTreeListNode* n = GetAbsoluteNode(index);
    if (!n) return index;
    int top = index, used = GetRowHeight(n);
    for (TdxTreeListNode* p = GetPrevVisibleNode(n); p; p = GetPrevVisibleNode(p)) {
        used += GetRowHeight(p);
        if (used > rows.Height()) break;
        --top;
    }
    return top;
}

// --- positions --------------------------------------------------------------------------------------

void TCustomdxTreeList::SetTopIndex(int value) {
    HideEditor();
    const int old = GetTopIndex();
    if (value == old) return;
    value = std::max(value, 0);
    const int count = GetAbsoluteCount();
    if (count <= 1) return;
    TRect rows;
    GetRowsRect(rows);
    // A page starting at value that would run past the last row: the last page is kept full.
    {
        int y = 0;
        TdxTreeListNode* n = GetAbsoluteNode(std::min(value, count - 1));
        for (; n && y < rows.Height(); n = GetNextVisibleNode(n)) y += GetRowHeight(n);
        if (!n && y <= rows.Height()) value = std::max(0, GetTopIndexForBottom(count - 1));
        value = std::min(value, count - 1);
    }
    const int delta = old - value;
    if (delta == 0) return;
    // The pixel distance is measured only for moves within a page: a long jump repaints anyway,
    // and measuring it would walk (and with auto height measure) every row in between.
    const bool shortMove = std::abs(delta) <= FRowCount;
    const int distance = shortMove ? GetRowsHeightFrom(delta) : 0;
    TRect before;
    GetNodeRect(FFocused, before);
    SetTopVisibleNode(GetAbsoluteNode(value));
    UpdateScrollBars();
    if (FLockUpdate != 0 || !HandleAllocated()) return;
    TRect after;
    GetNodeRect(FFocused, after);
    if (!shortMove) {
        Invalidate();
        return;
    }
    ScrollRows(distance);
    // The focus mark moves with its row.
    if (before.Left != -1) InvalidateRect(WindowHandle(), &before, false);
    if (after.Left != -1) InvalidateRect(WindowHandle(), &after, false);
}

void TCustomdxTreeList::SetLeftCoord(int value) {
    HideEditor();
    if (value == FLeftCoord) return;
    value = std::max(0, std::min(value, GetScrollingBandsWidth() - GetScrollingAreaWidth()));
    if (value == FLeftCoord) return;
    const int old = FLeftCoord;
    FLeftCoord = value;
    UpdateScrollBars();
    if (FLockUpdate == 0 && HandleAllocated()) {
        const bool fixed = GetBandCount() > 0 && (GetLeftFixedBand() >= 0 || GetRightFixedBand() >= 0);
        if (!GetShowFooter() && std::abs(old - value) <= GetScrollingAreaWidth() && !fixed) ScrollColumns(old - value);
        else Invalidate();
    }
    DoChangeLeftCoord();
}

void TCustomdxTreeList::ClampScrollPositions() {
    if (!HandleAllocated()) return;
    const int count = GetAbsoluteCount();
    const int top = GetTopIndex();
    // Sound: the bound is the top of a full last page. The page counted from the
    // current top row is short when rows went away below it, and would keep the list scrolled
    // past its end.
    const int clamped = std::max(0, std::min(top, count > 0 ? GetTopIndexForBottom(count - 1) : 0));
    if (top >= 0 && clamped != top) SetTopIndex(clamped);
    const int width = GetScrollingBandsWidth(), area = GetScrollingAreaWidth();
    if (area >= width) {
        if (FLeftCoord != 0) SetLeftCoord(0);
    } else if (FLeftCoord + area > width) {
        FLeftCoord = width - area;
        Invalidate();
    }
}

void TCustomdxTreeList::KeepRowsInView() {
    const bool showFocused = FPrivate->ShowFocused;
    FPrivate->ShowFocused = false;
    if (!HandleAllocated()) return;  // no room measured yet
    // Sound: rows that went away below the top row (a filter, a sort or an edit carried the
    // top row towards the end) leave a short last page; without this the list stays scrolled
    // past its end, blank rows under its last row while the rows above are out of sight.
    const int count = GetAbsoluteCount(), top = GetTopIndex();
    if (top > 0) {
        const int bound = std::max(0, GetTopIndexForBottom(count - 1));
        if (top > bound) SetTopIndex(bound);
    }
    // Only a row already shown (no collapsed ancestor): expanding would need a layout pass of
    // its own.
    if (showFocused && FFocused && FFocused->IsVisible()) MakeNodeVisible(FFocused);
}

void TCustomdxTreeList::ScrollRows(int dy) {
    if (dy == 0 || !HandleAllocated()) return;
    TRect rows;
    GetRowsRect(rows);
    LockDragFeedback();
    ScrollWindowEx(WindowHandle(), 0, dy, &rows, &rows);
    UnlockDragFeedback();
    // Dotted tree lines are aligned to the window, not to the rows: their strip is drawn again.
    if (FMetrics.TreeMode && GetBandCount() > 0) {
        TRect strip = rows;
        strip.Right = rows.Left + FMetrics.IndicatorWidth + GetBandWidth(0) -
            (GetLeftFixedBand() == 0 ? FLeftCoord : 0);
        InvalidateRect(WindowHandle(), &strip, false);
    }
}

void TCustomdxTreeList::ScrollColumns(int dx) {
    if (dx == 0 || !HandleAllocated()) return;
    TdxTreeListDrawInfo info;
    CalcRectInfo(info);
    TRect area = info.ClientRect;
    area.Left = info.RowsRect.Left;
    area.Bottom = info.RowsRect.Bottom;
    area.Top = info.BandPanelRect.Top;
    LockDragFeedback();
    ScrollWindowEx(WindowHandle(), dx, 0, &area, &area);
    UnlockDragFeedback();
}

// --- scroll bars ----------------------------------------------------------------------------------

void TCustomdxTreeList::GetVertScrollInfo(int& min, int& max, int& page, int& pos) {
    const int count = GetAbsoluteCount();
    min = 0;
    page = FRowCount;
    max = page < count ? count - 1 : 0;
    pos = std::max(GetTopIndex(), 0);
}

void TCustomdxTreeList::UpdateScrollBars() {
    // The page counts hold without a window too: navigation pages by them.
    CalcVisibleRows();
    if (!HandleAllocated()) return;
    UpdateVertScrollBar();
    UpdateHorzScrollBar();
    UpdateVertScrollBar();
    UpdateHorzScrollBar();
}

namespace {
// Written only when something changed: a scroll bar that is set repaints.
void SetWhenChanged(TCustomdxContainer* c, int bar, int min, int max, int page, int pos) {
    TScrollInfo old;
    old.fMask = SIF_ALL;
    c->GetScrollInfo(bar, old);
    if (old.nMin == min && old.nMax == max && int(old.nPage) == page && old.nPos == pos) return;
    TScrollInfo info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = min;
    info.nMax = max;
    info.nPage = UINT(std::max(page, 0));
    info.nPos = pos;
    c->SetScrollInfo(bar, info, true);
}
}  // namespace

void TCustomdxTreeList::UpdateVertScrollBar() {
    if (!HandleAllocated()) return;
    CalcVisibleRows();
    if (!HasVertScrollBar()) return;
    int min = 0, max = 0, page = 0, pos = 0;
    GetVertScrollInfo(min, max, page, pos);
    SetWhenChanged(this, SB_VERT, min, max, page, pos);
}

void TCustomdxTreeList::UpdateHorzScrollBar() {
    if (!HandleAllocated() || !HasHorzScrollBar()) return;
    const int width = GetScrollingBandsWidth(), area = GetScrollingAreaWidth();
    SetWhenChanged(this, SB_HORZ, 0, area < width ? width - 1 : 0, area, FLeftCoord);
}

// --- requests ---------------------------------------------------------------------------------------

void TCustomdxTreeList::VertScroll(int code, int trackPos) {
    if (!CanScroll()) return;
    const int top = GetTopIndex(), count = GetAbsoluteCount();
    int value;
    switch (code) {
    case SB_LINEUP: value = top - 1; break;
    case SB_LINEDOWN: value = top + 1; break;
    case SB_PAGEUP: value = top - FRowCount; break;
    case SB_PAGEDOWN: value = top + FRowCount; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: value = trackPos <= 0 ? 0 : trackPos >= count ? count : trackPos; break;
    case SB_TOP: value = 0; break;
    case SB_BOTTOM: value = count; break;
    default: return;
    }
    SetTopIndex(value);
}

void TCustomdxTreeList::HorzScroll(int code, int trackPos) {
    if (!CanScroll() || GetAbsoluteIndex(0) < 0) return;
    const int area = GetScrollingAreaWidth(), width = GetScrollingBandsWidth();
    int value;
    switch (code) {
    case SB_LINELEFT: value = FLeftCoord - FMetrics.CharWidth; break;
    case SB_LINERIGHT: value = FLeftCoord + FMetrics.CharWidth; break;
    case SB_PAGELEFT: value = FLeftCoord - area; break;
    case SB_PAGERIGHT: value = FLeftCoord + area; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // Thumb positions snap to 4 pixels, except at both ends.
        if (trackPos <= 0) value = 0;
        else if (trackPos >= width) value = width;
        else if (trackPos + area + 1 >= width) value = trackPos + 1;
        else value = (trackPos + 1) / 4 * 4;
        break;
    case SB_LEFT: value = 0; break;
    case SB_RIGHT: value = width; break;
    default: return;
    }
    SetLeftCoord(value);
}

void TCustomdxTreeList::Dispatch(TMessage& message) {
    if (DispatchPress(message)) return;
    if (DispatchEditing(message)) return;
    if (message.Msg == WM_VSCROLL || message.Msg == WM_HSCROLL) {
        const int bar = message.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
        const int code = LoWord(message.WParam);
        int track = int16_t(HiWord(message.WParam));
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
            TScrollInfo info;
            info.fMask = SIF_TRACKPOS;
            if (GetScrollInfo(bar, info)) track = info.nTrackPos;
        }
        if (bar == SB_VERT) VertScroll(code, track);
        else HorzScroll(code, track);
        message.Result = 0;
        return;
    }
    // The cursor a node drag over this control shows, before the drag object asks for it.
    if (message.Msg == CM_DRAG) SetDragCursor(GetNodeDragCursor(GetKeyState(VK_CONTROL) < 0));
    if (message.Msg == WM_SIZE && !IsDestroying()) {
        // A new width re-wraps measured rows; bars may no longer be needed.
        ResetNodeHeights();
        PruneScrollBars();
    }
    inherited::Dispatch(message);
    if (message.Msg == WM_SIZE && !IsDestroying()) {
        // A new height changes the page; a new width may leave the rows scrolled too far.
        UpdateScrollBars();
        ClampScrollPositions();
    }
}
