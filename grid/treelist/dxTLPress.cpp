// Pressed looks and the filter panel's button.
//
// A press on a header, a band, a corner button, a header's drop-down button or the filter
// button holds it down: it looks pressed while the mouse stays over it, pops up when the mouse
// leaves and goes down again when it comes back; only a release over it clicks. The filter
// button also shows a hint after the mouse has rested on it (timer 110) and hides it again
// after a while (timer 111).

#include <string>

#include "grid/editors/dxPopup.h"
#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"
#include "grid/treelist/dxTLUnit.h"
#include "platform/rtl/ScopeGuard.h"

bool TCustomdxTreeList::IsPressedLook() const noexcept { return !FPrivate->Press.Away; }

bool TCustomdxTreeList::IsHeaderDrawnPressed(int header) const noexcept {
    return FState == tsColumnDown && PressedHeader == header && !FPrivate->Press.Away;
}

bool TCustomdxTreeList::IsBandDrawnPressed(int band) const noexcept {
    return FState == tsBandDown && PressedBand == band && !FPrivate->Press.Away;
}

bool TCustomdxTreeList::IsCornerDrawnPressed(bool band) const noexcept {
    return FState == (band ? tsBandButtonDown : tsHeaderButtonDown) && !FPrivate->Press.Away;
}

int TCustomdxTreeList::GetDropDownColumn() const noexcept { return FPrivate->Press.DropDownColumn; }

bool TCustomdxTreeList::IsFilterButtonHot() const noexcept { return FPrivate->FilterButton.Hot; }

bool TCustomdxTreeList::IsFilterButtonDrawnPressed() const noexcept {
    return FState == tsFilterButtonDown && FPrivate->FilterButton.Hot;
}

TdxContainerHintWindow* TCustomdxTreeList::GetFilterHintWindow() const noexcept { return FPrivate->FilterButton.Hint; }

TRect TCustomdxTreeList::GetFilterButtonRect(const TdxTreeListDrawInfo& info) {
    const TRect& fr = info.FilterPanelRect;
    if (!HasFilter() || IsRectEmpty(fr)) return TRect{0, 0, 0, 0};
    const int top = (fr.Top + fr.Bottom - 11) / 2;
    return TRect{fr.Left + 3, top, fr.Left + 15, top + 11};
}

TRect TCustomdxTreeList::GetFilterButtonRect() {
    // Asked at every mouse move: the panel's rectangles only, and only when there is a button.
    if (!HasFilter() || !IsFilterPanelShown()) return TRect{0, 0, 0, 0};
    TdxTreeListDrawInfo info;
    CalcRectInfo(info);
    return GetFilterButtonRect(info);
}

bool TCustomdxTreeList::IsOverPressedElement(const TdxTreeListHitInfo& hit) {
    switch (FState) {
    case tsBandDown: return hit.HitTest == htBand && hit.Band == PressedBand;
    case tsColumnDown: return hit.HitTest == htHeader && hit.Column == PressedHeader;
    case tsColumnDropDown: {
        int part = 0;
        return hit.HitTest == htHeader && hit.Column == FPrivate->Press.DropDownColumn &&
            GetHeaderHitPart(hit.Point.X, hit.Point.Y, part, hit.Column) && (part == 2 || part == 3);
    }
    case tsBandButtonDown: return hit.HitTest == htBandCorner;
    case tsHeaderButtonDown: return hit.HitTest == htHeaderCorner;
    case tsFilterButtonDown: return PtInRect(GetFilterButtonRect(), hit.Point);
    default: return false;
    }
}

void TCustomdxTreeList::UpdatePressedLook(const TdxTreeListHitInfo& hit) {
    switch (FState) {
    case tsBandDown:
    case tsColumnDown:
    case tsColumnDropDown:
    case tsBandButtonDown:
    case tsHeaderButtonDown: break;
    default: return;
    }
    const bool away = !IsOverPressedElement(hit);
    if (away == FPrivate->Press.Away) return;
    FPrivate->Press.Away = away;
    Invalidate();
}

void TCustomdxTreeList::InvalidateFilterButton() {
    if (!HandleAllocated()) return;
    const TRect r = GetFilterButtonRect();
    if (!IsRectEmpty(r)) InvalidateRect(WindowHandle(), &r, false);
}

void TCustomdxTreeList::UpdateFilterButtonHover(TPoint p) {
    TdxTreeListFilterButton& filter = FPrivate->FilterButton;
    if (FState != tsNormal && FState != tsFilterButtonDown) return;
    const bool hot = PtInRect(GetFilterButtonRect(), p);
    if (hot != filter.Hot) {
        filter.Hot = hot;
        InvalidateFilterButton();
        if (hot && FState == tsNormal) ShowFilterHint(false);
    }
    if (!hot || FState == tsFilterButtonDown) HideFilterHint();
}

bool TCustomdxTreeList::PressDropDownOrFilterButton(const TdxTreeListHitInfo& hit) {
    if (hit.HitTest == htHeader && hit.Column >= 0 && IsFilterActive()) {
        int part = 0;
        if (GetHeaderHitPart(hit.Point.X, hit.Point.Y, part, hit.Column) && (part == 2 || part == 3)) {
            SetState(tsColumnDropDown);
            FPrivate->Press.DropDownColumn = hit.Column;
            FPrivate->Press.Away = false;
            Invalidate();
            return true;
        }
        return false;
    }
    if (hit.HitTest == htFilterPanel && PtInRect(GetFilterButtonRect(), hit.Point)) {
        HideFilterHint();
        SetState(tsFilterButtonDown);
        FPrivate->FilterButton.Hot = true;
        FPrivate->Press.Away = false;
        InvalidateFilterButton();
        return true;
    }
    return false;
}

void TCustomdxTreeList::ReleaseDropDownOrFilterButton(TdxTreeListState state, const TdxTreeListHitInfo& hit) {
    TdxTreeListPressTracking& press = FPrivate->Press;
    const bool over = IsOverPressedElement(hit);
    const int column = press.DropDownColumn;
    CancelState();
    if (!over) return;
    if (state == tsFilterButtonDown) {
        FilterButtonClick();
        return;
    }
    // The column stays known to the handler, and is forgotten also when it raises.
    press.DropDownColumn = column;
    auto forget = OnScopeExit([&press] { press.DropDownColumn = -1; });
    HeaderDropDownClick(column);
}

void TCustomdxTreeList::ShowFilterHint(bool now) {
    TdxTreeListFilterButton& filter = FPrivate->FilterButton;
    HideFilterHint();
    if (!HandleAllocated()) return;
    if (!now) {
        SetTimer(WindowHandle(), kFilterHintShowTimer, kFilterHintShowTime);
        return;
    }
    std::string text;
    GetClearFilterCaption(text);
    const TRect button = GetFilterButtonRect();
    if (text.empty() || IsRectEmpty(button)) return;  // nothing to say, or nothing to say it about
    TCanvas& measure = dxTLMeasureCanvas();
    measure.SetFont(GetFont());
    const int height = measure.TextHeight(text);
    filter.Hint = new TdxContainerHintWindow(this);
    filter.Hint->ShowHint(ClientToScreen(TPoint{button.Right + 4, button.Top - height}), text, GetFont());
    SetTimer(WindowHandle(), kFilterHintHideTimer, kFilterHintHideTime);
}

void TCustomdxTreeList::HideFilterHint() {
    TdxTreeListFilterButton& filter = FPrivate->FilterButton;
    if (HandleAllocated()) {
        KillTimer(WindowHandle(), kFilterHintShowTimer);
        KillTimer(WindowHandle(), kFilterHintHideTimer);
    }
    delete filter.Hint;
    filter.Hint = nullptr;
}

bool TCustomdxTreeList::DispatchPress(TMessage& message) {
    switch (message.Msg) {
    case WM_TIMER:
        if (message.WParam == kFilterHintShowTimer) ShowFilterHint(true);
        else if (message.WParam == kFilterHintHideTimer) HideFilterHint();
        else return false;
        message.Result = 0;
        return true;
    case CM_MOUSELEAVE:
        if (FPrivate->FilterButton.Hot && FState == tsNormal) {
            FPrivate->FilterButton.Hot = false;
            InvalidateFilterButton();
        }
        HideFilterHint();
        return false;
    case WM_DESTROY: HideFilterHint(); return false;
    case WM_CANCELMODE:
    case CM_CANCELMODE:
        // A modal window or a lost activation takes the mouse away: a held element pops up
        // without a click, a sizing or drag ends without effect.
        if (FState != tsNormal && FState != tsEditing) CancelState();
        return false;
    default: return false;
    }
}
