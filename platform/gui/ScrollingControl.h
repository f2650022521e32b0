#pragma once
// The scrolling window: a windowed control whose children may extend beyond its client area,
// moved by the window's own scroll bars. The base of the form and of the scroll box; kept apart
// from the forms so that plain controls can derive from it without the form's header.

#include <memory>

#include "platform/gui/Controls.h"

// --- scrolling windows -----------------------------------------------------------------------

// One scroll bar of a scrolling window: Range is the extent of the content (0: computed from
// the children), Position the scrolled distance.
class TControlScrollBar : public TPersistent {
    KAROMIL_CLASS(TControlScrollBar, TPersistent)
public:
    TControlScrollBar(class TScrollingWinControl* control, int bar) : FControl(control), FBar(bar) {}
    int GetPosition() const noexcept { return FPosition; }
    void SetPosition(int v);
    int GetRange() const noexcept { return FRange; }
    void SetRange(int v);
    bool GetVisible() const noexcept { return FVisible; }
    void SetVisible(bool v);
    int GetIncrement() const noexcept { return FIncrement; }
    void SetIncrement(int v) { FIncrement = v > 0 ? v : 1; }
    bool Smooth = false;  // only how the thumb moves on Windows; kept for stored windows
    bool Tracking = false;  // scroll while the thumb is dragged
    bool IsScrollBarVisible() const noexcept { return FShown; }
    int ScrollPos() const noexcept { return FShown ? FPosition : 0; }

private:
    friend class TScrollingWinControl;
    TScrollingWinControl* FControl;
    int FBar;
    int FPosition = 0;
    int FRange = 0;
    int FCalcRange = 0;
    int FIncrement = 8;
    bool FVisible = true;
    bool FShown = false;
};

// A window whose children may extend beyond its client area: the window's scroll bars move them.
class TScrollingWinControl : public TWinControl {
    KAROMIL_CLASS(TScrollingWinControl, TWinControl)
public:
    explicit TScrollingWinControl(TComponent* owner);
    ~TScrollingWinControl() override;
    TControlScrollBar* GetHorzScrollBar() const noexcept { return FHorz.get(); }
    TControlScrollBar* GetVertScrollBar() const noexcept { return FVert.get(); }
    void SetHorzScrollBar(TControlScrollBar* v) { FHorz->Assign(v); }
    void SetVertScrollBar(TControlScrollBar* v) { FVert->Assign(v); }
    bool GetAutoScroll() const noexcept { return FAutoScroll; }
    void SetAutoScroll(bool v);
    // Scrolls so that the control is wholly visible.
    void ScrollInView(TControl* control);
    void Dispatch(TMessage& message) override;
    // Recomputes the ranges from the children and shows or hides the bars.
    void UpdateScrollBars();

protected:
    void AlignControls(TControl* control, TRect& rect) override;
    void CreateWnd() override;

private:
    friend class TControlScrollBar;
    void ScrollBy(int dx, int dy);
    void Scroll(TControlScrollBar* bar, int code, int pos);
    std::unique_ptr<TControlScrollBar> FHorz, FVert;
    bool FAutoScroll = true;
    bool FUpdatingBars = false;
};
