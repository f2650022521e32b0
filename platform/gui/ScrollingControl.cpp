/*
 * A windowed control whose unaligned children scroll. Each TControlScrollBar holds a pixel
 * position and a range, either the Range that was set or one computed from the children's extent.
 * Moving the position shifts the children by the difference. UpdateScrollBars passes range, page
 * and position to the window's scroll bars and takes back the position they keep. Scroll and
 * Dispatch turn scroll-bar and wheel messages into SetPosition calls.
 */
#include "platform/gui/ScrollingControl.h"

#include <algorithm>

KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TControlScrollBar, TPersistent, {
    KAROMIL_PROP(Position).Default(0);
    KAROMIL_PROP(Range).Default(0);
    KAROMIL_PROP(Visible).Default(1);
    KAROMIL_PROP(Increment).Default(8);
    p.Prop("Smooth", &Self::Smooth).Default(0);
    p.Prop("Tracking", &Self::Tracking).Default(0);
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TScrollingWinControl, TWinControl, {
    KAROMIL_PROP(HorzScrollBar);
    KAROMIL_PROP(VertScrollBar);
    KAROMIL_PROP(AutoScroll).Default(1);
})

// --- scroll bars and scrolling ------------------------------------------------------------------

void TControlScrollBar::SetPosition(int v) {
    // The position runs from 0 to range minus the client size, so the last page fills the client.
    // For example, range 1000 with a 300-pixel client allows 0 to 700; a range smaller than the
    // client allows only 0.
    const int page = FBar == SB_VERT ? FControl->GetClientHeight() : FControl->GetClientWidth();
    const int range = FRange > 0 ? FRange : FCalcRange;
    v = std::clamp(v, 0, std::max(0, range - page));
    if (v == FPosition) return;
    // The children move against the position: going from 0 to 50 gives delta -50, so they move 50
    // pixels up or left.
    const int delta = FPosition - v;
    FPosition = v;
    if (FBar == SB_VERT) FControl->ScrollBy(0, delta);
    else FControl->ScrollBy(delta, 0);
    FControl->UpdateScrollBars();
}

void TControlScrollBar::SetRange(int v) {
    FRange = std::max(0, v);
    FControl->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool v) {
    FVisible = v;
    FControl->UpdateScrollBars();
}

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner), FHorz(std::make_unique<TControlScrollBar>(this, SB_HORZ)),
      FVert(std::make_unique<TControlScrollBar>(this, SB_VERT)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool v) {
    FAutoScroll = v;
    UpdateScrollBars();
}

void TScrollingWinControl::CreateWnd() {
    TWinControl::CreateWnd();
    UpdateScrollBars();
}

void TScrollingWinControl::AlignControls(TControl* control, TRect& rect) {
    TWinControl::AlignControls(control, rect);
    UpdateScrollBars();
}

void TScrollingWinControl::UpdateScrollBars() {
    // The flag stops re-entry, since the scrolling below moves children, and WM_SIZE and
    // AlignControls both call back here.
    if (FUpdatingBars || !HandleAllocated() || GetComponentState().Contains(csLoading)) return;
    FUpdatingBars = true;
    int right = 0, bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Hidden and aligned children do not count towards the range and are not scrolled.
        if (!c->GetVisible() || c->GetAlign() != alNone) continue;
        right = std::max(right, c->GetLeft() + c->GetWidth() + FHorz->ScrollPos());
        bottom = std::max(bottom, c->GetTop() + c->GetHeight() + FVert->ScrollPos());
    }
    // With AutoScroll off the computed range is 0, so only a positive Range makes the bar scroll.
    FHorz->FCalcRange = FAutoScroll ? right : 0;
    FVert->FCalcRange = FAutoScroll ? bottom : 0;
    for (TControlScrollBar* b : {FHorz.get(), FVert.get()}) {
        const int range = b->FRange > 0 ? b->FRange : b->FCalcRange;
        TScrollInfo si;
        si.fMask = SIF_ALL;
        si.nMin = 0;
        // nMax is the last pixel, so range 1000 gives 999. An invisible bar gets 0 and has nothing
        // to scroll.
        si.nMax = b->FVisible ? std::max(0, range - 1) : 0;
        si.nPage = UINT(b->FBar == SB_VERT ? GetClientHeight() : GetClientWidth());
        si.nPos = b->FPosition;
        SetScrollInfo(b->FBar, si, true);
        TScrollInfo now;
        now.fMask = SIF_ALL;
        // The scroll bar may clamp the position it was given, so the kept value is read back and
        // the children follow it.
        GetScrollInfo(b->FBar, now);
        b->FShown = (GetWindowStyle() & (b->FBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
        // When the bar is not shown, the content goes back to position 0.
        const int target = b->FShown ? now.nPos : 0;
        if (target != b->FPosition) {
            const int delta = b->FPosition - target;
            b->FPosition = target;
            if (b->FBar == SB_VERT) ScrollBy(0, delta);
            else ScrollBy(delta, 0);
        }
    }
    FUpdatingBars = false;
}

void TScrollingWinControl::ScrollBy(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    // Alignment is held off while the children move, and aligned children stay where they are.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->GetAlign() != alNone) continue;
        c->SetBounds(c->GetLeft() + dx, c->GetTop() + dy, c->GetWidth(), c->GetHeight());
    }
    EnableAlign();
    Invalidate();
}

void TScrollingWinControl::Scroll(TControlScrollBar* bar, int code, int pos) {
    const int page = bar->FBar == SB_VERT ? GetClientHeight() : GetClientWidth();
    int v = bar->FPosition;
    switch (code) {
    // Arrow clicks step by Increment and page clicks by the client size.
    case SB_LINEUP: v -= bar->FIncrement; break;
    case SB_LINEDOWN: v += bar->FIncrement; break;
    case SB_PAGEUP: v -= page; break;
    case SB_PAGEDOWN: v += page; break;
    case SB_THUMBTRACK:
        // Without Tracking, a dragged thumb scrolls only when it is released (SB_THUMBPOSITION).
        if (!bar->Tracking) return;
        v = pos;
        break;
    case SB_THUMBPOSITION: v = pos; break;
    case SB_TOP: v = 0; break;
    // SetPosition clamps this value to the last position.
    case SB_BOTTOM: v = INT32_MAX / 2; break;
    default: return;
    }
    bar->SetPosition(v);
}

void TScrollingWinControl::ScrollInView(TControl* control) {
    if (!control || !ContainsControl(control) || control == this) return;
    TRect r = control->GetBoundsRect();
    // Adding each intermediate parent's offset turns the bounds into this control's client
    // coordinates.
    for (TControl* p = control->GetParent(); p && p != this; p = p->GetParent())
        OffsetRect(r, p->GetLeft(), p->GetTop());
    const TRect client = GetClientRect();
    auto fit = [](TControlScrollBar* b, int lo, int hi, int size) {
        if (lo < 0) b->SetPosition(b->GetPosition() + lo);
        else if (hi > size) b->SetPosition(b->GetPosition() + std::min(hi - size, lo));
    };
    fit(FHorz.get(), r.Left, r.Right, client.Width());
    fit(FVert.get(), r.Top, r.Bottom, client.Height());
}

void TScrollingWinControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
        TControlScrollBar* bar = m.Msg == WM_VSCROLL ? FVert.get() : FHorz.get();
        // The thumb position in the high word is read as a signed 16-bit value.
        Scroll(bar, LoWord(m.WParam), int16_t(HiWord(m.WParam)));
        return;
    }
    case WM_MOUSEWHEEL:
        if (FVert->IsScrollBarVisible()) {
            TWMMouseWheel w(m);
            if (!DoMouseWheel(KeysToShiftState(w.Keys()), w.WheelDelta(), w.Pos())) {
                // When DoMouseWheel leaves the event unhandled, each notch scrolls 3 increments: a
                // delta of 120 with increment 8 moves up 24. The integer division makes a delta
                // under one notch scroll nothing.
                FVert->SetPosition(FVert->GetPosition() - w.WheelDelta() / WHEEL_DELTA * 3 * FVert->GetIncrement());
            }
            // The wheel counts as handled whenever the vertical bar is visible; otherwise it goes
            // to the base class.
            m.Result = 1;
            return;
        }
        break;
    case WM_SIZE:
        // The base class handles the message first, so the bars are computed with the new client
        // size.
        TWinControl::Dispatch(m);
        UpdateScrollBars();
        return;
    default: break;
    }
    TWinControl::Dispatch(m);
}
