// Header and band dragging: a press on a header or band that moves more than 5 pixels becomes a
// drag the control tracks itself. An image of the header follows the pointer, two arrows mark
// where it would land, and the release moves the column or band there (a drop the rules refuse
// changes nothing). Esc or another button cancels.
//
// Drop positions: Band is the visible band, Row the header row, Col the position in the row;
// Target the header the drop refers to, -1 nowhere, -2 no move, -3 a free place (an empty band
// or the row below a header). For bands only Band is used: the new visible index, -1 or -2.

#include <algorithm>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"
#include "grid/treelist/dxTLDraw.h"
#include "grid/treelist/dxTLUnit.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/DragArrows.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// Point meaning "no arrows"; it lies outside any client area and is compared by value throughout.
constexpr TPoint kNoArrows(-100, -100);

// Integer centre; a rectangle from 10 to 21 gives 15.
TPoint Centre(const TRect& r) { return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

}  // namespace

// --- the drop position -------------------------------------------------------------------------------

void TCustomdxTreeList::GetHeaderDropPosition(TPoint& p, TdxHeaderPosInfo& pos, int dragged, int pressed, bool isBand) {
    // pos starts as the default and p is both input and output. p arrives as the pointer's screen
    // point and leaves as the arrows' screen point or kNoArrows.
    pos = TdxHeaderPosInfo();
    const TPoint c = ScreenToClient(p);
    TPoint arrow = kNoArrows;
    TdxTreeListDrawInfo info;
    CalcDrawInfo(info);
    auto freeInfo = OnScopeExit([&] { FreeDrawInfo(info); });
    // Bands are measured against the band panel and headers against the header panel.
    const TRect panel = isBand ? info.BandPanelRect : info.HeaderPanelRect;
    // Every exit path calls this helper. It clamps the arrow between 5 px left of the panel and
    // its right edge, so a panel from 0 to 300 turns an X of 320 into 300, and it converts the
    // result back to screen coordinates.
    auto finish = [&] {
        if (arrow != kNoArrows) {
            arrow.X = std::clamp(arrow.X, panel.Left - 5, panel.Right);
            p = ClientToScreen(arrow);
        } else {
            p = kNoArrows;
        }
    };
    // A pointer above or below the panel, or an empty panel, yields no drop position.
    if (IsRectEmpty(panel) || c.Y < panel.Top || c.Y >= panel.Bottom) {
        finish();
        return;
    }
    if (isBand) {
        arrow = GetBandDropArrow(info, c, pos, pressed);
        finish();
        return;
    }

    // Headers.
    if (GetBandCount() == 0) {
        finish();
        return;
    }
    // From here on, the default means no move (Target -2) with Band, Row and Col all -1.
    pos = TdxHeaderPosInfo{-1, -1, -1, -2};
    const int draggedBand = dragged >= 0 ? GetHeaderBandIndex(dragged) : -1;
    // A band that keeps only its own columns takes none from another band, and a column from such
    // a band cannot leave it.
    auto refused = [&](int band) {
        return draggedBand >= 0 && band != draggedBand &&
            (GetBandOnlyOwnColumns(band) || GetBandOnlyOwnColumns(draggedBand));
    };
    // This is the pressed header's drawn cell; it stays null when the pressed header is not among
    // the drawn headers.
    const TdxTreeListHeaderDrawInfo* pressedInfo = nullptr;
    for (const auto& h : info.Headers)
        if (h.AbsoluteIndex == pressed) pressedInfo = &h;
    const TdxTreeListHeaderDrawInfo* target = nullptr;
    bool before = false;
    for (const auto& h : info.Headers) {
        if (!PtInRect(h.Rect, c)) continue;
        // A pointer over a refused band or over the pressed header itself means no move.
        if (refused(h.BandIndex) || h.AbsoluteIndex == pressed) {
            pos = TdxHeaderPosInfo{h.BandIndex, h.RowIndex, h.ColIndex, -2};
            finish();
            return;
        }
        // The left half of a header means dropping before it.
        before = c.X < Centre(h.Rect).X;
        // Dropping onto the near half of a same-row neighbour keeps the order. For example, with
        // the pressed header at Col 3, the left half of Col 4 or the right half of Col 2 means no
        // move.
        if (pressedInfo && pressedInfo->BandIndex == h.BandIndex && pressedInfo->RowIndex == h.RowIndex &&
            ((before && h.ColIndex == pressedInfo->ColIndex + 1) ||
                (!before && h.ColIndex == pressedInfo->ColIndex - 1))) {
            pos = TdxHeaderPosInfo{h.BandIndex, h.RowIndex, h.ColIndex, -2};
            finish();
            return;
        }
        target = &h;
        break;
    }
    // lastRight is the rightmost edge of any header or empty band, and at least panel.Left.
    int lastRight = panel.Left;
    for (const auto& h : info.Headers) lastRight = std::max(lastRight, h.Rect.Right);
    for (const auto& e : info.EmptyBands) lastRight = std::max(lastRight, e.Rect.Right);
    if (!target && c.X < lastRight) {
        // Below a header whose row does not reach down here, or into an empty band.
        for (auto it = info.Headers.rbegin(); it != info.Headers.rend(); ++it) {
            // The search walks backwards, so the last drawn header above the point wins. The point
            // must lie in the header's horizontal span and at or below its bottom.
            if (c.X < it->Rect.Left || c.X >= it->Rect.Right || refused(it->BandIndex) || c.Y < it->Rect.Bottom)
                continue;
            // Such a drop opens a new row under that header at the same Col, marked as a free
            // place (-3).
            pos = TdxHeaderPosInfo{it->BandIndex, it->RowIndex + 1, it->ColIndex, -3};
            arrow = TPoint(it->Rect.Left, it->Rect.Bottom);
            finish();
            return;
        }
        // An empty band takes the drop at row 0, position 0, with the arrows at the band's left
        // edge on the panel's top.
        for (const auto& e : info.EmptyBands) {
            if (c.X < e.Rect.Left || c.X >= e.Rect.Right || refused(e.BandIndex)) continue;
            pos = TdxHeaderPosInfo{e.BandIndex, 0, 0, -3};
            arrow = TPoint(e.Rect.Left, panel.Top);
            finish();
            return;
        }
        finish();
        return;
    }
    if (!target) {
        // Right of the last band: after the header at the panel's right edge on this line.
        for (const auto& h : info.Headers)
            if (PtInRect(h.Rect, TPoint(lastRight - 1, c.Y))) target = &h;
        if (!target) {
            finish();
            return;
        }
        if (refused(target->BandIndex)) {
            pos = TdxHeaderPosInfo{target->BandIndex, target->RowIndex, target->ColIndex, -2};
            finish();
            return;
        }
        // To the right of everything, the drop always goes after the found header.
        before = false;
    }
    // Col counts the position once the dragged header leaves its row. With target Col 4 and the
    // pressed header earlier in the same band row by absolute index, the left half gives 3 and the
    // right half 4; in any other row, left gives 4 and right 5.
    int col = target->ColIndex;
    const bool samePressedBand = pressedInfo && pressedInfo->BandIndex == target->BandIndex;
    if (before) {
        if (col > 0 && samePressedBand && pressed < target->AbsoluteIndex && pressedInfo->RowIndex == target->RowIndex)
            --col;
    } else if (!(samePressedBand && pressedInfo->RowIndex == target->RowIndex && pressed <= target->AbsoluteIndex)) {
        ++col;
    }
    // Target records the absolute index of the header the drop refers to.
    pos = TdxHeaderPosInfo{target->BandIndex, target->RowIndex, col, target->AbsoluteIndex};
    // The arrows point at the top of the header edge where the drop goes.
    arrow = TPoint(before ? target->Rect.Left : target->Rect.Right, target->Rect.Top);
    finish();
}

// Where a dragged band would land: pos.Band (-2 where it may not) and the arrows' point, or
// kNoArrows.
TPoint TCustomdxTreeList::GetBandDropArrow(
    const TdxTreeListDrawInfo& info, TPoint c, TdxHeaderPosInfo& pos, int pressed) {
    const TRect panel = info.BandPanelRect;
    TPoint arrow = kNoArrows;
    // The default is -2 (no move), so every early return below means no move.
    pos.Band = -2;
    // With no bands drawn, the band goes to visible position 0 and the arrows sit at the panel's
    // top-left corner.
    if (info.Bands.empty()) {
        pos.Band = 0;
        arrow = TPoint(panel.Left, panel.Top);
        return arrow;
    }
    const int leftFixed = GetLeftFixedBand(), rightFixed = GetRightFixedBand();
    const TdxTreeListBandDrawInfo* over = nullptr;
    // over is the band whose horizontal span holds the pointer; the last match wins.
    for (const auto& b : info.Bands)
        if (c.X >= b.Rect.Left && c.X < b.Rect.Right) over = &b;
    const TdxTreeListBandDrawInfo& last = info.Bands.back();
    bool before = false;
    int target = -1;
    if (over) {
        if (over->BandIndex == pressed) {
            return arrow;
        }
        target = over->BandIndex;
        before = c.X < Centre(over->Rect).X;
        // The near half of a neighbour keeps the order. So does dropping before the left fixed
        // band or after the right fixed band.
        const bool stays = pressed >= 0 && ((before && target == pressed + 1) || (!before && target == pressed - 1));
        if (stays || (before && target == leftFixed) || (!before && target == rightFixed)) {
            return arrow;
        }
    } else if (c.X >= last.Rect.Right) {
        target = last.BandIndex;
        if (target == pressed || target == rightFixed) {
            return arrow;
        }
    } else {
        // Left of the first band or in a gap between bands, there is no move.
        return arrow;
    }
    int index = target;
    // The index counts positions once the pressed band is gone. With pressed 1, the left half of
    // band 3 gives 2 and the right half of band 0 gives 1. A band from outside (pressed -1) gets 3
    // from the right half of band 2 and 2 from its left half.
    if (before && pressed >= 0 && target > pressed) index = target - 1;
    if (!before && (pressed < 0 || target < pressed)) index = target + 1;
    pos.Band = index;
    // The arrows go at the chosen edge of the band under the pointer, or of the last band.
    const TRect& r = (over ? *over : last).Rect;
    arrow = TPoint(before ? r.Left : r.Right, r.Top);
    return arrow;
}

// --- starting, tracking, ending ----------------------------------------------------------------------

void TCustomdxTreeList::BuildHeaderDragImage(int header, bool isBand) {
    // Paints the header or band as it is drawn now into a bitmap and makes it the drag image, with
    // its hotspot at the centre. A new image replaces any previous one.
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    int width = 0, height = 0;
    std::string caption;
    TdxHeaderCellParams params;
    params.Look = GetLookAndFeel();
    TColor color;
    TFont* font;
    TdxTreeListDrawInfo info;
    CalcDrawInfo(info);
    if (isBand) {
        // header is a band item here; its visible index finds the drawn rectangle.
        const int visible = GetVisibleBandIndex(header);
        for (const auto& b : info.Bands)
            if (b.BandIndex == visible) width = b.Rect.Right - b.Rect.Left;
        // A band not drawn takes its item width, plus the group indent for item 0.
        if (width <= 0) width = GetBandItemWidth(header) + (header == 0 ? GetGroupIndent() : 0);
        // The height is the band text height plus 5, plus 1 more in the standard look.
        height = Metrics().BandTextHeight + 5 + (GetLookAndFeel() == lfStandard ? 1 : 0);
        GetBandItemCaption(header, caption);
        params.Alignment = GetBandItemAlignment(header);
        color = BandColor;
        font = GetBandFont();
    } else {
        for (const auto& h : info.Headers)
            if (h.AbsoluteIndex == header) width = h.Rect.Right - h.Rect.Left;
        if (width <= 0) width = GetColumnWidth(header);
        // A column with no usable width still gets a 20 px image.
        if (width < 1) width = 20;
        height = Metrics().HeaderRowHeight;
        GetHeaderCaption(header, caption);
        params.Alignment = GetHeaderAlignment(header);
        params.Sorted = GetHeaderSorted(header);
        params.Glyph = HasHeaderGlyph(header) ? GetHeaderGlyph(header) : nullptr;
        color = HeaderColor;
        font = GetHeaderFont();
    }
    FreeDrawInfo(info);
    // The width is capped at the screen width whenever the system reports one.
    width = std::min(width, GetSystemMetrics(SM_CXSCREEN) > 0 ? GetSystemMetrics(SM_CXSCREEN) : width);
    height = std::max(height, 1);
    params.Text = caption;
    TBitmap bitmap(width, height);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Font()->Assign(font);
    canvas->Font()->SetColor(clBtnText);
    TBrushData brush;
    brush.Color = color;
    const TRect r(0, 0, width, height);
    dxDrawHeaderCell(canvas->Handle(), r, r, params, brush);
    drag.Images = std::make_unique<TDragImageList>(width, height);
    drag.Images->AddMasked(&bitmap, clNone);
    drag.Images->SetDragImage(0, width / 2, height / 2);
}

void TCustomdxTreeList::StartDragFeedback(int item, bool isBand) {
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    // The image is rebuilt for every drag. The arrows are created once, reused, and kept hidden
    // until the first track.
    BuildHeaderDragImage(item, isBand);
    if (!drag.Arrows) drag.Arrows = std::make_unique<TDragArrows>();
    drag.ArrowPos = kNoArrows;
    drag.Arrows->Hide();
    // Without a window handle the image starts later, in TrackDrag.
    if (HandleAllocated()) drag.Images->BeginDrag(WindowHandle(), FPrivate->Press.Point.X, FPrivate->Press.Point.Y);
}

// Ends the image, hides the arrows, gives back the control's own cursor if the drag cursor was
// shown, and stops the scroll timer.
void TCustomdxTreeList::EndDragFeedback() {
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    if (drag.Images) {
        drag.Images->EndDrag();
        drag.Images.reset();
    }
    if (drag.Arrows) drag.Arrows->Hide();
    drag.ArrowPos = kNoArrows;
    if (drag.CursorShown) {
        drag.CursorShown = false;
        drag.Cursor = crDefault;
        // SettingCursor is raised only for the duration of the SetCursor call.
        FPrivate->HotTrack.SettingCursor = true;
        SetCursor(drag.OwnCursor);
        FPrivate->HotTrack.SettingCursor = false;
    }
    StopDragScroll();
}

// Order matters here: the dragged band and point are recorded, and the feedback and state are set,
// before the start event, so a handler sees a drag already running.
void TCustomdxTreeList::StartBandDrag(int bandItem) {
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    drag.DraggedBand = bandItem;
    drag.Point = FPrivate->Press.Point;
    StartDragFeedback(bandItem, true);
    SetState(tsBandDragging);
    DoStartBandDrag(bandItem);
}

void TCustomdxTreeList::StartHeaderDrag(int header) {
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    drag.DraggedHeader = header;
    drag.Point = FPrivate->Press.Point;
    StartDragFeedback(header, false);
    SetState(tsColumnDragging);
    DoStartHeaderDrag(header);
}

// Runs on every pointer move. It recomputes the drop position, redraws the arrows only when their
// point changes, updates the image and cursor, and starts scrolling near the scrolling area's
// sides.
void TCustomdxTreeList::TrackDrag(int x, int y, bool isBand) {
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    drag.Point = TPoint(x, y);
    // Scrolling stops on each move and restarts below only while the pointer stays within 12 px of
    // a side.
    StopDragScroll();
    TPoint p = ClientToScreen(drag.Point);
    TdxHeaderPosInfo pos;
    GetHeaderDropPosition(
        p, pos, isBand ? drag.DraggedBand : drag.DraggedHeader, isBand ? PressedBand : PressedHeader, isBand);
    // Comparing against the last point avoids redrawing arrows that did not move, including
    // repeated kNoArrows.
    if (p != drag.ArrowPos) {
        drag.ArrowPos = p;
        if (drag.Arrows) drag.Arrows->Hide();
        // A locked feedback shows them again where they now belong when it is unlocked.
        if (!IsDragFeedbackLocked()) ShowDragArrows();
    }
    bool accept = true;
    const TCursor cursor = HeaderDragCursorAt(drag.Point, isBand, accept);
    drag.Accepted = accept;
    if (drag.Images) {
        // An image not started at the press starts on the first move once a handle exists. It
        // stays hidden while the feedback is locked.
        if (!drag.Images->Dragging() && HandleAllocated()) {
            drag.Images->BeginDrag(WindowHandle(), x, y);
            if (IsDragFeedbackLocked()) drag.Images->HideDragImage();
        }
        drag.Images->DragMove(x, y);
    }
    ShowHeaderDragCursor(cursor);
    TdxTreeListDrawInfo info;
    CalcRectInfo(info);
    // Near the scrolling area's sides the columns scroll.
    const TRect rows = GetRowsAreaRect();
    // The scroll edges are the inner edges of the fixed bands. For example, a left fixed band
    // ending at 120 scrolls left for x from 120 to 131.
    int left = rows.Left, right = rows.Right;
    if (!IsRectEmpty(info.LeftBandRect)) left = info.LeftBandRect.Right;
    if (!IsRectEmpty(info.RightBandRect)) right = info.RightBandRect.Left;
    if (x >= left && x < left + 12) StartDragScroll(-1);
    else if (x < right && x >= right - 12) StartDragScroll(1);
}

void TCustomdxTreeList::TrackBandDrag(int x, int y) { TrackDrag(x, y, true); }

void TCustomdxTreeList::TrackHeaderDrag(int x, int y) { TrackDrag(x, y, false); }

// State and feedback are cleared before anything else, so a cancelled drag leaves nothing behind.
// The drop is then recomputed from the last tracked point.
void TCustomdxTreeList::EndBandDrag(bool accept) {
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    SetState(tsNormal);
    EndDragFeedback();
    // The pressed and dragged indices are copied before they are reset, because the drop logic
    // below still needs them.
    const int pressed = PressedBand, dragged = drag.DraggedBand;
    PressedBand = -1;
    drag.DraggedBand = -1;
    Invalidate();
    if (!accept || dragged < 0) return;
    TPoint p = ClientToScreen(drag.Point);
    TdxHeaderPosInfo pos;
    GetHeaderDropPosition(p, pos, dragged, pressed, true);
    int newIndex = pos.Band;
    // The handler starts from an accepted drop and may refuse it or change newIndex.
    accept = true;
    DoDragEndBand(drag.Point, dragged, accept, newIndex, pressed);
    if (!accept) return;
    // A band not pressed in the panel (pressed -1) is shown at newIndex, but only when bands can
    // be customised.
    if (pressed < 0) {
        if (CanCustomizeBands() && newIndex >= 0) ShowBand(newIndex, dragged);
    } else if (newIndex >= 0 && newIndex != pressed) {
        MoveBand(pressed, newIndex);
        MakeBandVisible(newIndex);
    } else if ((CanCustomizeBands() || IsExtCustomizing()) && newIndex == -1 && !IsBandCustomizingDisabled(dragged)) {
        HideBand(dragged);
    }
}

void TCustomdxTreeList::EndHeaderDrag(bool accept) {
    TdxTreeListHeaderDrag& drag = FPrivate->HeaderDrag;
    SetState(tsNormal);
    EndDragFeedback();
    // The same order as EndBandDrag: read, reset, repaint, then recompute the drop.
    const int pressed = PressedHeader, dragged = drag.DraggedHeader;
    PressedHeader = -1;
    drag.DraggedHeader = -1;
    Invalidate();
    if (!accept || dragged < 0) return;
    TPoint p = ClientToScreen(drag.Point);
    TdxHeaderPosInfo pos;
    GetHeaderDropPosition(p, pos, dragged, pressed, false);
    accept = true;
    DoDragEndHeader(drag.Point, dragged, accept, pos);
    if (!accept) return;
    // A hidden header is shown only at a real position, never for -1 or -2.
    if (!IsHeaderVisible(dragged)) {
        if (CanCustomizeHeaders() && pos.Target != -1 && pos.Target != -2)
            ShowHeader(pos.Band, pos.Row, dragged, pos.Col);
    } else if (pos.Target == -3 || (pos.Target >= 0 && pos.Target != dragged)) {
        MoveHeader(dragged, pos.Band, pos.Col, pos.Row);
        MakeColumnVisible(dragged);
    } else if (pos.Target == -1 && (CanCustomizeHeaders() || IsExtCustomizing()) &&
        !IsHeaderCustomizingDisabled(dragged) && VisibleHeaderCount() > 1) {
        HideHeader(dragged);
    }
}

// Counts the headers placed in every row of every band.
int TCustomdxTreeList::VisibleHeaderCount() {
    int n = 0;
    for (int b = 0; b < GetBandCount(); ++b)
        for (int r = 0; r < GetBandRowCount(b); ++r) n += GetHeaderColCount(b, r);
    return n;
}

// --- scrolling while dragging ------------------------------------------------------------------------

void TCustomdxTreeList::StartDragScroll(int direction) {
    // The direction is recorded even without a handle. The timer reads it on each tick, so a later
    // call only changes direction.
    FPrivate->HeaderDrag.ScrollDirection = direction;
    if (!HandleAllocated()) return;
    // Timer 1 ticks every 100 ms. It kills itself once no column, band or node drag is running.
    SetTimer(WindowHandle(), 1, 100, [this](HWND window, UINT, uintptr_t id, DWORD) {
        if (FState != tsColumnDragging && FState != tsBandDragging && FState != tsNodeDragging) {
            KillTimer(window, id);
            return;
        }
        // The scroll limit is how far the bands overflow the area, at least 0. Bands 900 wide in
        // an area of 600 give 300, so steps of 32 run 256, 288, then 300.
        const int max = std::max(GetScrollingBandsWidth() - GetScrollingAreaWidth(), 0);
        if (FPrivate->HeaderDrag.ScrollDirection < 0 && GetLeftCoord() > 0)
            SetLeftCoord(std::max(GetLeftCoord() - 32, 0));
        else if (FPrivate->HeaderDrag.ScrollDirection > 0 && GetLeftCoord() < max)
            SetLeftCoord(std::min(GetLeftCoord() + 32, max));
        Update();
    });
}

void TCustomdxTreeList::StopDragScroll() {
    // In tsRowDown the timer is left running.
    if (HandleAllocated() && FState != tsRowDown) KillTimer(WindowHandle(), 1);
}

void TCustomdxTreeList::GetHeaderDragCursor(TPoint p, TCursor& cursor) {
    (void)p;
    // A header has nowhere to go without bands.
    if (FState == tsColumnDragging && GetBandCount() == 0) cursor = crdxTLDelete;
}
