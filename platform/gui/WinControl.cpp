// TWinControl: the windowed control, its window, painting, focus, keys and scroll bars.

#include "platform/gui/Controls.h"

#include <QtCore/QBasicTimer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QMouseEvent>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QStyleHints>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <utility>

#include "platform/gui/ActnList.h"
#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/ControlsPrivate.h"
#include "platform/gui/Forms.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/InputState.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

using namespace gui_detail;

namespace {

// Whether the border style draws a line inside the window's bounds. A top-level window with a
// caption has its frame from the window system, outside its bounds (as the title bar is): taking
// a line for it inside as well would leave the client short of the size it is given, and a form
// laid out to fit its client would show scroll bars over its last row of buttons.
bool BorderInsideBounds(uint32_t style, const QWidget* outer) {
    // Without WS_BORDER there is no inside line. With it, the line is drawn inside unless the
    // outer widget is a top-level window carrying every bit of WS_CAPTION. A style with only some
    // of those bits keeps the inside line, and so does a null outer widget.
    if (!(style & WS_BORDER)) return false;
    return !(outer && outer->isWindow() && (style & WS_CAPTION) == WS_CAPTION);
}

}  // namespace

// --- TWinControl -------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner), FBrush(std::make_unique<TBrush>()) {
    // The brush follows the control's colour. CM_COLORCHANGED keeps the two in step later.
    FBrush->SetColor(GetColor());
    FScroll[0] = FScroll[1] = TScrollInfo{0, 0, 100, 0, 0, 0};
}

// Teardown order: the form drops the control from focus and the parent drops it first. Then owned
// windows go, then its own handle, then the children are detached. The widgets are removed last.
TWinControl::~TWinControl() {
    if (FParent) {
        if (TCustomForm* f = GetParentForm(this)) f->DefocusControl(this, true);
        FParent->RemoveControl(this);
        FParent = nullptr;
    }
    // The window goes before the children leave it, so it hears WM_DESTROY before they do; the
    // windows it owns forget it, since its widget is deleted below.
    DestroyOwnedWindows(true);
    if (FHandleAllocated) DestroyHandle();
    DetachChildren();
    gui_detail::ControlGone(this);
    // Messages still posted to this handle are purged. Both widgets Forget the control before the
    // outer one is deleted. The client, created as the outer widget's child, is deleted with it
    // under Qt's parent ownership.
    if (FWindow) {
        gui_detail::PurgePosted(WindowHandle());
        FWindow->Outer->Forget();
        FWindow->Client->Forget();
        delete FWindow->Outer;
        FWindow.reset();
    }
}

// Removes children from the back, in reverse insertion order. RemoveControl erases each one, which
// is what ends the loop.
void TWinControl::DetachChildren() {
    // The owner frees the children; here they only lose their parent and their windows
    // leave ours before ours is deleted.
    while (!FControls.empty()) {
        TControl* c = FControls.back();
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            if (w->FHandleAllocated) w->DestroyHandle();
        }
        RemoveControl(c);
    }
}

// A windowed child also joins the end of the tab list. If this control has a window and the child
// is visible, the child gets its window now. Otherwise a child that still has a window loses it. A
// graphic child only needs its area repainted.
void TWinControl::InsertControl(TControl* c) {
    c->FParent = this;
    FControls.push_back(c);
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        FTabList.push_back(w);
        if (FHandleAllocated && w->FVisible) w->HandleNeeded();
        else if (w->FHandleAllocated) w->DestroyHandle();
    } else if (FHandleAllocated) c->Invalidate();
    // A child with an alignment makes the parent lay out all aligned children again.
    if (c->FAlign != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* c) {
    // A control that is not a child of this one is ignored.
    if (c->FParent != this) return;
    // A graphic child's area is invalidated before it leaves, while it is still in the list and
    // its bounds still count.
    if (FHandleAllocated && !dynamic_cast<TWinControl*>(c)) c->Invalidate();
    FControls.erase(std::remove(FControls.begin(), FControls.end(), c), FControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), c), FTabList.end());
    c->FParent = nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->FHandleAllocated) w->DestroyHandle();
    // Skipped while this control is being destroyed, so a dying parent does not lay out its
    // leaving children.
    if (c->FAlign != alNone && !GetComponentState().Contains(csDestroying)) Realign();
}

bool TWinControl::ContainsControl(const TControl* control) const {
    // Walks up the parent chain, so a control counts as containing itself and every descendant.
    for (const TControl* c = control; c; c = c->FParent)
        if (c == this) return true;
    return false;
}

// Searches last-inserted first, the reverse of PaintControls' painting order, so the child painted
// on top wins. Each candidate must also claim the point through CM_HITTEST, asked in its own
// coordinates. For example, a child at (10,20) is asked about p (15,25) as (5,5).
TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (!allowWinControls && dynamic_cast<TWinControl*>(c)) continue;
        if (!c->FVisible || (!allowDisabled && !c->FEnabled)) continue;
        if (PtInRect(c->GetBoundsRect(), p)) {
            TMessage m{CM_HITTEST, 0, PointToLParam({p.X - c->FLeft, p.Y - c->FTop}), 0};
            c->WndProc(m);
            if (m.Result != 0) return c;
        }
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& m) {
    // Sends to each child through its WindowProc hook if set. It stops at the first child that
    // leaves a non-zero Result, which is how one child claims a dialog key or character.
    for (size_t i = 0; i < FControls.size(); ++i) {
        FControls[i]->WindowProc ? FControls[i]->WindowProc(m) : FControls[i]->WndProc(m);
        if (m.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT msg) {
    TMessage m{msg, 0, 0, 0};
    Broadcast(m);
}

void TWinControl::EnableAlign() {
    // Decrements only from a positive level, and realigns when the level reaches zero.
    if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

void TWinControl::Realign() {
    // Layout is skipped while alignment is disabled, which includes the whole run of
    // AlignControls, or while the control is being destroyed.
    if (FAlignLevel > 0 || GetComponentState().Contains(csDestroying)) return;
    TRect r = GetClientRect();
    AlignControls(nullptr, r);
}

void TWinControl::AlignControls(TControl*, TRect& rect) {
    // The raised level makes the FParent->Realign that each child's SetBounds triggers through
    // BoundsChanged return at once, so a layout never re-enters itself.
    ++FAlignLevel;
    auto place = [&](TAlign a) {
        // Controls of one alignment stack in the order of their places when the alignment
        // runs, nearest the edge first; equal places keep the order of the children.
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->FAlign == a && c->FVisible) list.push_back(c);
        // Top sorts by top edge ascending and bottom by bottom edge descending, so the lowest
        // bottom control takes the bottom edge first. Left and right work the same way.
        std::stable_sort(list.begin(), list.end(), [a](const TControl* x, const TControl* y) {
            switch (a) {
            case alTop: return x->FTop < y->FTop;
            case alBottom: return x->FTop + x->FHeight > y->FTop + y->FHeight;
            case alLeft: return x->FLeft < y->FLeft;
            case alRight: return x->FLeft + x->FWidth > y->FLeft + y->FWidth;
            default: return false;
            }
        });
        // Each placed control shrinks rect on its side. For example, a client 300 high with top
        // controls 20 and 30 high places them at 0 and 20 and leaves rect.Top at 50. An alClient
        // control takes what remains without shrinking it, so several such controls overlap.
        for (TControl* c : list) {
            int w = c->FWidth, h = c->FHeight;
            switch (a) {
            case alTop:
                c->SetBounds(rect.Left, rect.Top, rect.Width(), h);
                rect.Top += h;
                break;
            case alBottom:
                c->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
                rect.Bottom -= h;
                break;
            case alLeft:
                c->SetBounds(rect.Left, rect.Top, w, rect.Height());
                rect.Left += w;
                break;
            case alRight:
                c->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
                rect.Right -= w;
                break;
            case alClient: c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height()); break;
            default: break;
            }
        }
    };
    // Top and bottom go first, so they span the full width. Left and right fit between them, and
    // client fills the rest.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) place(a);
    --FAlignLevel;
}

HWND TWinControl::GetHandle() {
    HandleNeeded();
    return WindowHandle();
}

// The handle value is the outer widget itself. FWindow survives DestroyHandle, so this stays
// non-null afterwards; FHandleAllocated is what tells whether the window is live.
HWND TWinControl::WindowHandle() const noexcept { return FWindow ? FWindow->Outer : nullptr; }
QWidget* TWinControl::OuterWidget() const noexcept { return FWindow ? FWindow->Outer : nullptr; }
QWidget* TWinControl::ClientWidget() const { return FWindow ? FWindow->Client : nullptr; }
QWidget* TWinControl::ScrollBarWidget(int bar) const noexcept {
    // SB_VERT selects index 1 and any other value selects 0. The same mapping is used for FScroll
    // and FBarRect.
    return FWindow ? FWindow->Bars[bar == SB_VERT ? 1 : 0] : nullptr;
}

void TWinControl::HandleNeeded() {
    if (FHandleAllocated) return;
    // The parent's window is made first, so this one can be placed in the parent's client widget.
    // The parent's CreateHandle may already create this control through its tab-list loop, hence
    // the second check.
    if (FParent) FParent->HandleNeeded();
    if (!FHandleAllocated) CreateHandle();
}

void TWinControl::CreateHandle() {
    if (FHandleAllocated) return;
    FControlState.Include(csCreating);
    {
        // The scope guard clears csCreating even when CreateWnd throws.
        auto created = OnScopeExit([this] { FControlState.Exclude(csCreating); });
        CreateWnd();
    }
    // Iterates a copy of the tab list, so children that change it while their windows are made do
    // not break the loop.
    for (TWinControl* w : std::vector<TWinControl*>(FTabList))
        if (w->FVisible && !w->FHandleAllocated) w->HandleNeeded();
    // Shown only after the visible children have their windows.
    UpdateWidgetShown();
}

void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = GetText();
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (FTabStop) params.Style |= WS_TABSTOP;
    if (!FEnabled) params.Style |= WS_DISABLED;
    params.X = GetLeft();
    params.Y = GetTop();
    params.Width = GetWidth();
    params.Height = GetHeight();
    params.WndParent = FParent ? FParent->WindowHandle() : FParentWindow;
    params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // Double-click messages are asked for only by controls with csDoubleClicks.
    if (!FControlStyle.Contains(csDoubleClicks)) params.WindowClass.style &= ~CS_DBLCLKS;
    params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    CreateWindowHandle(params);
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
    FStyle = params.Style;
    FExStyle = params.ExStyle;
    FClassStyle = params.WindowClass.style;
    // The widgets are made once and reused. Later calls, as from RecreateWnd, only reparent them
    // and set their flags again. The outer widget passes focus to the client.
    if (!FWindow) {
        FWindow = std::make_unique<TWindow>();
        FWindow->Outer = new TQtWindowWidget(this, false, nullptr);
        FWindow->Client = new TQtWindowWidget(this, true, FWindow->Outer);
        FWindow->Outer->setFocusProxy(FWindow->Client);
    }
    QWidget* outer = FWindow->Outer;
    const bool popup = (FStyle & WS_POPUP) != 0;
    // A non-popup child lives inside the parent's client widget. Popups and parentless controls
    // become top-level windows whose flags come from the popup and extended styles.
    if (FParent && !popup) {
        outer->setParent(FParent->ClientWidget());
    } else {
        const bool noActivate = popup && (FExStyle & WS_EX_NOACTIVATE);
        Qt::WindowFlags flags = Qt::Window;
        if (popup) flags = Qt::Tool | Qt::FramelessWindowHint;
        // A window that must never take the activation is a tool-tip-type window: platforms
        // (the offscreen one among them) activate every other kind of window they show,
        // whatever its attributes ask.
        if (noActivate) flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
        if (popup && (FExStyle & WS_EX_TOPMOST)) flags |= Qt::WindowStaysOnTopHint;
        if (popup && (FExStyle & WS_EX_TRANSPARENT)) flags |= Qt::WindowTransparentForInput;
        // WndParent is a widget here, and a top-level window with a widget parent is owned by that
        // window. DestroyOwnedWindows finds such windows among the outer widget's children.
        outer->setParent(params.WndParent, flags);
        outer->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
        FWindow->Client->setFocusPolicy(noActivate ? Qt::NoFocus : Qt::ClickFocus);
        outer->setWindowTitle(QString::fromStdString(params.Caption));
    }
    outer->setEnabled(FEnabled);
    gui_detail::PlaceOuter(outer, FWindow->Requested, QRect(params.X, params.Y, params.Width, params.Height));
    FHandleAllocated = true;
    // This sentinel has width and height 0, so the first RecalcFrame sends WM_SIZE whenever the
    // new client area has any size.
    FClientInWindow = TRect{-1, -1, -1, -1};
    RecalcFrame();
}

void TWinControl::UpdateWidgetShown() {
    if (!FWindow || !FHandleAllocated) return;
    TQtWindowWidget* outer = FWindow->Outer;
    // A window owned by a form that is not on the screen is shown with its owner (the owner's
    // CM_SHOWINGCHANGED): mapped first, the window system takes it for a window of its own.
    const auto* ownerWidget = outer->isWindow() ? dynamic_cast<TQtWindowWidget*>(outer->parentWidget()) : nullptr;
    if (auto* owner = ownerWidget ? dynamic_cast<TCustomForm*>(ownerWidget->Control()) : nullptr;
        owner && owner != this && !ownerWidget->IsClient()) {
        // A visible window whose owner is not yet on screen is held back and left hidden.
        // Otherwise the owner releases it and it follows FVisible.
        const bool hold = FVisible && !ownerWidget->isVisible();
        owner->HoldOwned(this, hold);
        if (hold) return;
    }
    outer->setVisible(FVisible);
}

void TWinControl::UpdateShowing() {
    if (FVisible) {
        // A window is made only for a visible control whose parent already has one, or which has
        // no parent. Without a parent, it must be a form, have a parent window or carry WS_POPUP.
        if (!FHandleAllocated && (!FParent || FParent->FHandleAllocated)) {
            if (FParent || dynamic_cast<TCustomForm*>(this) || FParentWindow || (FStyle & WS_POPUP)) HandleNeeded();
        }
    }
    UpdateWidgetShown();
}

void TWinControl::DestroyWnd() { DestroyWindowHandle(); }

void TWinControl::DestroyWindowHandle() {
    if (!FWindow) return;
    // The widgets are only hidden and detached, not deleted, so a later CreateWnd can reuse them.
    FWindow->Outer->hide();
    FWindow->Outer->setParent(nullptr);
}

void TWinControl::DestroyOwnedWindows(bool forgetOwner) {
    if (!FWindow) return;
    // The owned windows are collected first because destroying each one unparents its widget,
    // which would change children() during the scan.
    std::vector<TWinControl*> owned;
    for (QObject* o : FWindow->Outer->children()) {
        auto* w = dynamic_cast<TQtWindowWidget*>(o);
        if (w && !w->IsClient() && w->isWindow() && w->Control() && w->Control() != this) owned.push_back(w->Control());
    }
    for (TWinControl* w : owned) {
        w->DestroyHandle();
        // In the destructor, owned windows that named this window as their parent window forget
        // it.
        if (forgetOwner && w->FParentWindow == WindowHandle()) w->FParentWindow = nullptr;
    }
}

void TWinControl::DestroyHandle() {
    if (!FHandleAllocated) return;
    // As Windows destroys a window: the windows it owns go first; then the window itself hears
    // WM_DESTROY, then each child window, each once.
    DestroyOwnedWindows(false);
    FControlState.Include(csDestroyingHandle);
    Perform(WM_DESTROY);
    // Iterates a copy of the tab list, since children may change it while they are destroyed.
    for (TWinControl* w : std::vector<TWinControl*>(FTabList)) w->DestroyHandle();
    HWND h = WindowHandle();
    // Timers, posted messages and the mouse capture tied to this handle are dropped before the
    // widget is detached.
    gui_detail::KillWindowTimers(h);
    gui_detail::PurgePosted(h);
    if (GetCapture() == h) {
        gInput.Capture = nullptr;
        gInput.CaptureControl = nullptr;
    }
    DestroyWnd();
    FHandleAllocated = false;
    FControlState.Exclude(csDestroyingHandle);
}

// Unlike DestroyHandle, this leaves the children's windows, posted messages and capture in place.
// Only this control hears WM_DESTROY and has its timers killed before CreateWnd applies new
// parameters to the same widgets.
void TWinControl::RecreateWnd() {
    if (!FHandleAllocated) return;
    // The Qt widgets stay; the styles and the frame are made again from CreateParams.
    std::vector<TWinControl*> kids(FTabList);
    FControlState.Include(csDestroyingHandle);
    Perform(WM_DESTROY);
    gui_detail::KillWindowTimers(WindowHandle());
    FControlState.Exclude(csDestroyingHandle);
    FHandleAllocated = false;
    CreateWnd();
    UpdateWidgetShown();
    Invalidate();
}

void TWinControl::SetParentWindow(HWND w) {
    if (w == FParentWindow) return;
    FParentWindow = w;
    // Only a parentless control with a window is rebuilt, since FParentWindow matters only when
    // there is no FParent.
    if (FHandleAllocated && !FParent) RecreateWnd();
}

void TWinControl::SetWindowStyle(uint32_t style) {
    // Only changes to bits that alter the frame's layout recompute the client area. Other bits are
    // just stored.
    const uint32_t frame = WS_BORDER | WS_HSCROLL | WS_VSCROLL | WS_THICKFRAME | WS_DLGFRAME;
    const bool changed = (style ^ FStyle) & frame;
    FStyle = style;
    if (changed) RecalcFrame();
}

void TWinControl::SetWindowExStyle(uint32_t exStyle) {
    const bool changed = (exStyle ^ FExStyle) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    FExStyle = exStyle;
    if (changed) RecalcFrame();
}

void TWinControl::RecalcFrame() {
    if (!FHandleAllocated) return;
    TRect r = Rect(0, 0, GetWidth(), GetHeight());
    // The bar and size-box rectangles are cleared first, because WM_NCCALCSIZE sets only the ones
    // that are shown.
    FBarRect[0] = FBarRect[1] = FSizeBoxRect = TRect{};
    // Shrinks r from the full bounds to the client area. For example, at 200 by 100 with a 2-pixel
    // client edge and a 17-pixel vertical bar, r becomes (2,2)-(181,98) and the bar takes
    // (181,2)-(198,98).
    Perform(WM_NCCALCSIZE, 0, LPARAM(&r));
    // A frame larger than the window leaves an empty client area rather than a negative one.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    const TRect old = FClientInWindow;
    FClientInWindow = r;
    // WM_SIZE is sent only when the client area's size changed, not when it only moved.
    ApplyFrame(old.Width() != r.Width() || old.Height() != r.Height());
}

void TWinControl::ApplyFrame(bool sendSize) {
    TWindow& w = *FWindow;
    w.Client->setGeometry(ToQRect(FClientInWindow));
    for (int i = 0; i < 2; ++i) UpdateScrollBarWidget(i);
    // The size-box widget is made when a box is needed but is always kept hidden; WM_NCPAINT fills
    // the box on the outer widget.
    const bool box = !IsRectEmpty(FSizeBoxRect);
    if (box && !w.SizeBox) {
        w.SizeBox = new QWidget(w.Outer);
        w.SizeBox->setAttribute(Qt::WA_TransparentForMouseEvents);  // the outer widget paints it
    }
    if (w.SizeBox) w.SizeBox->setVisible(false);
    w.Outer->update();
    if (sendSize) Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(FClientInWindow.Width(), FClientInWindow.Height()));
}

TRect TWinControl::GetClientRect() const {
    // A live window measures its client area from the frame, with its origin at 0,0.
    if (FHandleAllocated) return Rect(0, 0, FClientInWindow.Width(), FClientInWindow.Height());
    return TControl::GetClientRect();
}

TPoint TWinControl::GetClientOrigin() const {
    if (FHandleAllocated) return FromQPoint(FWindow->Client->mapToGlobal(QPoint(0, 0)));
    return TControl::GetClientOrigin();
}

bool TWinControl::Showing() const { return FHandleAllocated && FWindow->Outer->isVisible(); }

namespace {
// The frame's left and top margins as the window system tells them now. The widget's own copy
// (frameGeometry) is renewed only when the window moves or resizes: a window restored from
// maximized kept the margins of its maximized frame, and its place read 1 pixel right and down.
QPoint FrameOffset(const QWidget* outer) {
    const QWindow* w = outer->windowHandle();
    // With no platform window yet, the margins come from the widget's stored geometries.
    if (!w || !w->handle()) return outer->geometry().topLeft() - outer->frameGeometry().topLeft();
    const QMargins m = w->frameMargins();
    return {m.left(), m.top()};
}
}  // namespace

QPoint gui_detail::WindowPlace(const QWidget* outer) {
    // Until the window system has framed a window placed by its frame, its geometry is that place.
    if (const auto* w = dynamic_cast<const TQtWindowWidget*>(outer); w && w->FramePlace) {
        // PlaceOuter recorded the frame place for a window not yet created. While the geometry
        // still shows that point, the window system has not framed it. Once the geometry differs,
        // the record is dropped and the frame margins are subtracted.
        if (outer->geometry().topLeft() == *w->FramePlace) return *w->FramePlace;
        w->FramePlace.reset();
    }
    return outer->geometry().topLeft() - FrameOffset(outer);
}

void gui_detail::PlaceOuter(QWidget* outer, QRect& requested, const QRect& bounds) {
    auto* window = dynamic_cast<TQtWindowWidget*>(outer);
    if (window) window->FramePlace.reset();
    // A window not yet created has no known frame. move places a window by its frame under Qt's
    // pos rules, so the bounds' corner is remembered as the frame's place.
    if (outer->isWindow() && !outer->testAttribute(Qt::WA_WState_Created)) {
        if (window) window->FramePlace = bounds.topLeft();
        requested = bounds;
        outer->resize(bounds.size());
        outer->move(bounds.topLeft());
        return;
    }
    // The client area goes inside the frame, by the frame's margins known for the window.
    requested = outer->isWindow() ? bounds.translated(FrameOffset(outer)) : bounds;
    outer->setGeometry(requested);
}

void TWinControl::BoundsChanged(const TRect& oldBounds) {
    if (FHandleAllocated) {
        // Set first: a shown window reports the move while setGeometry runs. A top-level
        // window's bounds are its frame's place (WindowPlace): the client area goes inside it.
        const QRect bounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
        QWidget* outer = FWindow->Outer;
        gui_detail::PlaceOuter(outer, FWindow->Requested, bounds);
        // A size change re-runs the frame calculation, which sends WM_SIZE. A control without a
        // window gets Resize directly.
        if (oldBounds.Width() != GetWidth() || oldBounds.Height() != GetHeight()) RecalcFrame();
    } else if (oldBounds.Width() != GetWidth() || oldBounds.Height() != GetHeight()) {
        Resize();
    }
    // Inside the parent's own AlignControls, this call returns at once because the parent's align
    // level is raised.
    if (FParent && GetAlign() != alNone) FParent->Realign();
}

void TWinControl::SetEnabled(bool v) {
    if (v == GetEnabled()) return;
    TControl::SetEnabled(v);
    if (FHandleAllocated) {
        // The widget's enabled state and the WS_DISABLED bit are kept in step with the control.
        FWindow->Outer->setEnabled(v);
        if (v) FStyle &= ~WS_DISABLED;
        else FStyle |= WS_DISABLED;
    }
}

void TWinControl::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_SETFOCUS:
        if (TCustomForm* f = GetParentForm(this); f && f != this) {
            // If the form refuses the focus change, the message is dropped and does not reach
            // TControl.
            if (!f->SetFocusedControl(this)) return;
        }
        break;
    case WM_KILLFOCUS:
        // Focus loss reported while csFocusing is set is swallowed.
        if (FControlState.Contains(csFocusing)) return;
        break;
    default: break;
    }
    // A graphic child under the pointer, or holding the capture, gets the mouse message.
    if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST && m.Msg != WM_MOUSEWHEEL && m.Msg != WM_MOUSEHWHEEL) {
        TControl* target = nullptr;
        TControl* cap = GetCaptureControl();
        if (cap && cap->FParent == this && !dynamic_cast<TWinControl*>(cap)) target = cap;
        else if (!cap || cap == this) target = ControlAtPos(PointFromLParam(m.LParam), false);
        if (target && target != this) {
            TPoint p = PointFromLParam(m.LParam);
            m.Result = target->Perform(m.Msg, m.WParam, PointToLParam({p.X - target->FLeft, p.Y - target->FTop}));
            return;
        }
    }
    TControl::WndProc(m);
}

void TWinControl::CheckDialogKey(TMessage& m) {
    // CN_KEYDOWN: keys the control does not want become dialog keys of its form.
    m.Result = 1;
    if (IsMenuKey(this, WORD(m.WParam), KeyDataToShiftState(m.LParam))) return;
    if (Perform(CM_CHILDKEY, m.WParam, LPARAM(this)) != 0) return;
    LRESULT mask = 0;
    switch (m.WParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
    }
    // Tab, the arrows, Enter, Execute, Escape and Cancel go to the form as dialog keys. That
    // happens unless the control asks for them through CM_WANTSPECIALKEY or the matching
    // WM_GETDLGCODE bit.
    if (mask != 0 && Perform(CM_WANTSPECIALKEY, m.WParam, m.LParam) == 0 && (Perform(WM_GETDLGCODE) & mask) == 0) {
        if (TCustomForm* f = GetParentForm(this)) {
            if (f->Perform(CM_DIALOGKEY, m.WParam, m.LParam) != 0) return;
        }
    }
    // Nothing claimed the key, so it goes on to the control.
    m.Result = 0;
}

void TWinControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_PAINT:
        // Without a DC, the client widget repaints synchronously, but only while redraw is not
        // switched off.
        if (m.WParam == 0) {  // sent from code: paint now
            if (FHandleAllocated && RedrawOn()) FWindow->Client->repaint();
            return;
        }
        PaintHandler(TWMPaint(m));
        return;
    case WM_NCPAINT:
        if (m.WParam == 0) {  // sent from code: the frame is repainted at once
            if (FHandleAllocated) {
                // The non-client area is the outer rectangle minus the client rectangle.
                QRegion nc = QRegion(FWindow->Outer->rect()) - QRegion(ToQRect(FClientInWindow));
                FWindow->Outer->repaint(nc);
            }
            return;
        }
        DefaultHandler(m);
        return;
    case WM_SIZE:
        DefaultHandler(m);
        // Children are laid out before Resize, so OnResize sees them in place. Resize is skipped
        // while the component is loading.
        Realign();
        if (!GetComponentState().Contains(csLoading)) Resize();
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!DoKeyDown(TWMKey(m))) DefaultHandler(m);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!DoKeyUp(TWMKey(m))) DefaultHandler(m);
        return;
    case WM_CHAR:
        if (!DoKeyPress(TWMKey(m))) DefaultHandler(m);
        return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: CheckDialogKey(m); return;
    case CN_SYSCHAR:
        // Alt+letter: the form's controls may claim it as their "&" accelerator, then its menu bar.
        m.Result = 0;
        // Alt+Space is never offered. For other characters, the form's "&" accelerators are tried
        // before its menu bar, and the || stops at the first that claims it.
        if (m.WParam != VK_SPACE) {
            if (TCustomForm* f = GetParentForm(this); f &&
                (f->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0 ||
                    f->Perform(WM_SYSCOMMAND, SC_KEYMENU, LPARAM(m.WParam)) != 0))
                m.Result = 1;
        }
        return;
    case CN_CHAR:
        m.Result = 0;
        // Only controls that do not ask for characters let the form try its accelerators.
        if ((Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) == 0) {
            if (TCustomForm* f = GetParentForm(this); f && f->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0)
                m.Result = 1;
        }
        return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR: Broadcast(m); return;
    case CM_FOCUSCHANGED:
        // Buttons learn which of them Enter now clicks.
        Broadcast(m);
        // Whatever a child set to stop the broadcast, the sender always gets 0.
        m.Result = 0;
        return;
    case CM_ENTER: DoEnter(); return;
    case CM_EXIT: DoExit(); return;
    case CM_COLORCHANGED:
        FBrush->SetColor(GetColor());
        NotifyControls(CM_PARENTCOLORCHANGED);
        Invalidate();
        return;
    case CM_FONTCHANGED:
        NotifyControls(CM_PARENTFONTCHANGED);
        Invalidate();
        return;
    case CM_ENABLEDCHANGED:
        // Disabling the focused control makes its form take the focus away from it.
        if (!GetEnabled() && FHandleAllocated && Focused()) {
            if (TCustomForm* f = GetParentForm(this)) f->DefocusControl(this, false);
        }
        Invalidate();
        return;
    case CM_SHOWINGCHANGED: return;
    case CM_SYSCOLORCHANGE:
        NotifyControls(CM_SYSCOLORCHANGE);
        Invalidate();
        return;
    case WM_SETREDRAW:
        if (FHandleAllocated) {
            // Redraw-off calls nest. Each FALSE increments the count and updates stop at the
            // first. Each TRUE decrements, and updates resume at zero. For example, off, off, on
            // leaves drawing off until a second on. A TRUE at zero is ignored.
            if (m.WParam) {
                if (FWindow->RedrawOff > 0 && --FWindow->RedrawOff == 0) FWindow->Client->setUpdatesEnabled(true);
            } else if (FWindow->RedrawOff++ == 0) FWindow->Client->setUpdatesEnabled(false);
        }
        return;
    default: TControl::Dispatch(m);
    }
}

bool TWinControl::RedrawOn() const { return !FWindow || FWindow->RedrawOff == 0; }

void TWinControl::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        // Returns 1 even without a DC, so the background counts as erased.
        if (dc) FillRect(dc, GetClientRect(), FBrush->GetColor());
        m.Result = 1;
        return;
    }
    case WM_NCCALCSIZE: {
        TRect& r = *reinterpret_cast<TRect*>(m.LParam);
        // Layers are taken off from outside in: client edge, static edge (1 pixel), then the
        // inside border line.
        if (FExStyle & WS_EX_CLIENTEDGE) InflateRect(r, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
        if (FExStyle & WS_EX_STATICEDGE) InflateRect(r, -1, -1);
        if (BorderInsideBounds(FStyle, FWindow ? FWindow->Outer : nullptr))
            InflateRect(r, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
        const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
        // A bar is added only if the remaining space can hold it. Its rectangle is recorded in
        // window coordinates, and the size box goes where both bars meet.
        const bool v = (FStyle & WS_VSCROLL) && r.Width() >= cx;
        const bool h = (FStyle & WS_HSCROLL) && r.Height() >= cy;
        if (v) r.Right -= cx;
        if (h) r.Bottom -= cy;
        if (v) FBarRect[1] = Rect(r.Right, r.Top, r.Right + cx, r.Bottom);
        if (h) FBarRect[0] = Rect(r.Left, r.Bottom, r.Right, r.Bottom + cy);
        if (v && h) FSizeBoxRect = Rect(r.Right, r.Bottom, r.Right + cx, r.Bottom + cy);
        m.Result = 0;
        return;
    }
    case WM_NCPAINT: {
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        if (!dc) return;
        TRect r = Rect(0, 0, GetWidth(), GetHeight());
        // BF_ADJUST shrinks r by each edge drawn, so the next layer is drawn inside the previous
        // one.
        if (FExStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        if (FExStyle & WS_EX_STATICEDGE) DrawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        if (BorderInsideBounds(FStyle, FWindow ? FWindow->Outer : nullptr)) {
            FrameRect(dc, r, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(r, -1, -1);
        }
        if (!IsRectEmpty(FSizeBoxRect)) FillRect(dc, FSizeBoxRect, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    case WM_NCHITTEST: {
        TPoint p = PointFromLParam(m.LParam);
        if (FHandleAllocated) {
            // The screen point is mapped into the outer widget and tested in order: client,
            // vertical bar, horizontal bar, size box. Anything else inside the bounds counts as
            // border.
            const QPoint local = FWindow->Outer->mapFromGlobal(QPoint(p.X, p.Y));
            const TPoint lp{local.x(), local.y()};
            if (PtInRect(FClientInWindow, lp)) m.Result = HTCLIENT;
            else if (PtInRect(FBarRect[1], lp)) m.Result = HTVSCROLL;
            else if (PtInRect(FBarRect[0], lp)) m.Result = HTHSCROLL;
            else if (PtInRect(FSizeBoxRect, lp)) m.Result = HTSIZE;
            else if (PtInRect(Rect(0, 0, GetWidth(), GetHeight()), lp)) m.Result = HTBORDER;
            else m.Result = HTNOWHERE;
        } else m.Result = HTCLIENT;
        return;
    }
    case WM_SETCURSOR: {
        if (!FHandleAllocated) return;
        // The hit-test code is the signed low word of LParam.
        const int hit = int16_t(LoWord(uintptr_t(m.LParam)));
        if (hit != HTCLIENT) {
            // Edges and corners show the sizing cursor of their direction.
            if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
                // Follows the order of the Win32 codes from HTLEFT to HTBOTTOMRIGHT: left, right,
                // top, top-left, top-right, bottom, bottom-left, bottom-right.
                static const Qt::CursorShape shapes[] = {Qt::SizeHorCursor, Qt::SizeHorCursor, Qt::SizeVerCursor,
                    Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                    Qt::SizeFDiagCursor};
                FWindow->Outer->setCursor(shapes[hit - HTLEFT]);
                FWindow->Client->setCursor(shapes[hit - HTLEFT]);
                m.Result = 1;
            } else {
                FWindow->Outer->unsetCursor();
                FWindow->Client->unsetCursor();
            }
            return;
        }
        FWindow->Outer->unsetCursor();
        // A screen-wide cursor other than crDefault wins. Otherwise the enabled graphic child
        // under the pointer decides. Either way, a default cursor falls back to this control's
        // own.
        TCursor cur = Screen->GetCursor();
        if (cur == crDefault) {
            TPoint p;
            GetCursorPos(p);
            p = ScreenToClient(p);
            TControl* c = ControlAtPos(p, false);
            cur = c ? c->GetCursor() : GetCursor();
            if (cur == crDefault) cur = GetCursor();
        }
        if (cur != crDefault) FWindow->Client->setCursor(Screen->GetCursors(cur));
        else FWindow->Client->unsetCursor();
        m.Result = 1;
        return;
    }
    case WM_RBUTTONUP:
        // The default procedure turns a right click into a context-menu request.
        if (FHandleAllocated) {
            // The click point is posted in screen coordinates, and WParam carries this window's
            // handle.
            TPoint p = ClientToScreen(PointFromLParam(m.LParam));
            PostMessage(WindowHandle(), WM_CONTEXTMENU, WPARAM(WindowHandle()), PointToLParam(p));
        }
        return;
    case WM_CONTEXTMENU:
        // Context-menu requests bubble to the parent. A parentless control drops them.
        if (FParent) m.Result = FParent->Perform(m.Msg, m.WParam, m.LParam);
        return;
    case WM_CLOSE:
        // Only a parentless control hides on WM_CLOSE.
        if (!FParent) SetVisible(false);
        return;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window holding the focus, also one without a close button.
        if (m.WParam == VK_F4) {
            // Walks up to the topmost control and posts WM_CLOSE to it if it has a window.
            TControl* top = this;
            while (top->GetParent()) top = top->GetParent();
            if (auto* w = dynamic_cast<TWinControl*>(top); w && w->HandleAllocated())
                PostMessage(w->WindowHandle(), WM_CLOSE);
        }
        return;
    case WM_GETDLGCODE: m.Result = 0; return;
    case WM_MOUSEACTIVATE: m.Result = (FExStyle & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE; return;
    case WM_IME_COMPOSITION:
        // The committed text is typed: the characters are queued as the keyboard's would be.
        if ((m.LParam & GCS_RESULTSTR) && FHandleAllocated)
            for (char32_t ch : QString::fromStdString(gInput.Ime.Result).toUcs4())
                PostMessage(WindowHandle(), WM_CHAR, ch, 1);
        return;
    case WM_NCLBUTTONDOWN:
        // A press on an edge or corner starts the user's resize of this window; on the caption
        // of a window inside another (whose caption no window manager draws), its move.
        if (FHandleAllocated &&
            ((int(m.WParam) >= HTLEFT && int(m.WParam) <= HTBOTTOMRIGHT) || (int(m.WParam) == HTCAPTION && FParent)))
            BeginSizing(this, int(m.WParam), PointFromLParam(m.LParam));
        return;
    default: TControl::DefaultHandler(m);
    }
}

void TWinControl::PaintHandler(TWMPaint message) {
    HDC dc = message.DC();
    // The window paints itself first, and its graphic children are painted over it.
    PaintWindow(dc);
    PaintControls(dc, nullptr);
}

void TWinControl::PaintWindow(HDC dc) {
    TMessage m{WM_PAINT, WPARAM(dc), 0, 0};
    DefaultHandler(m);
}

void TWinControl::PaintControls(HDC dc, TControl* first) {
    auto it = FControls.begin();
    // A null first paints from the start of the list. A control not in the list gives end, so
    // nothing is painted.
    if (first) it = std::find(FControls.begin(), FControls.end(), first);
    for (; it != FControls.end(); ++it) {
        TControl* c = *it;
        if (dynamic_cast<TWinControl*>(c) || !c->GetVisible()) continue;
        const TRect r = c->GetBoundsRect();
        if (!RectVisible(dc, r)) continue;
        const int saved = SaveDC(dc);
        TPoint org;
        GetViewportOrgEx(dc, &org);
        // The viewport origin is shifted to the child's top-left and clipped to its size, so each
        // child paints in its own coordinates. SaveDC and RestoreDC undo both afterwards.
        SetViewportOrgEx(dc, org.X + r.Left, org.Y + r.Top);
        IntersectClipRect(dc, 0, 0, r.Width(), r.Height());
        c->Perform(WM_PAINT, WPARAM(dc), 0);
        RestoreDC(dc, saved);
    }
}

void TWinControl::Invalidate() {
    // The background is erased unless the control is csOpaque.
    if (FHandleAllocated) InvalidateRect(WindowHandle(), nullptr, !ControlStyle().Contains(csOpaque));
}

void TWinControl::Update() {
    if (FHandleAllocated) UpdateWindow(WindowHandle());
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::PaintTo(HDC dc, int x, int y) {
    HandleNeeded();
    QPainter* p = CanvasPaint::Painter(dc);
    // If the DC has no painter yet, Handle is called and the painter is looked up again. Still
    // without one, nothing is painted.
    if (!p) {
        dc->Handle();
        p = CanvasPaint::Painter(dc);
    }
    if (!p) return;
    const TPoint d = dc->LPtoDP(TPoint{x, y});
    p->save();
    // The painter's transform is reset, so only the converted device point places the widget and
    // its children.
    p->resetTransform();
    FWindow->Outer->render(p, QPoint(d.X, d.Y), QRegion(), QWidget::DrawChildren);
    p->restore();
}

// --- focus and keys ------------------------------------------------------------------------------

bool TWinControl::CanFocus() const {
    // Every control from this one up to and including the first form must be visible and enabled.
    // With no form above, all ancestors are checked.
    for (const TControl* c = this; c; c = c->FParent) {
        if (!c->FVisible || !c->FEnabled) return false;
        if (dynamic_cast<const TCustomForm*>(c)) return true;
    }
    return true;
}

void TWinControl::SetFocus() {
    if (TCustomForm* f = GetParentForm(this)) f->FocusControl(this);
    else ::SetFocus(GetHandle());
}

bool TWinControl::Focused() const {
    // A control whose client hosts a ready-made widget has the focus inside that widget.
    return FHandleAllocated && QApplication::focusWidget() && ControlOfWidget(QApplication::focusWidget()) == this;
}

void TWinControl::SetTabStop(bool v) {
    if (v == FTabStop) return;
    FTabStop = v;
    if (v) FStyle |= WS_TABSTOP;
    else FStyle &= ~WS_TABSTOP;
    Perform(CM_TABSTOPCHANGED);
}

int TWinControl::GetTabOrder() const {
    if (!FParent) return -1;
    auto& l = FParent->FTabList;
    auto it = std::find(l.begin(), l.end(), this);
    // Gives the index in the parent's tab list, or -1 without a parent or when not listed.
    return it == l.end() ? -1 : int(it - l.begin());
}

void TWinControl::SetTabOrder(int v) {
    if (!FParent) return;
    auto& l = FParent->FTabList;
    l.erase(std::find(l.begin(), l.end(), this));
    // Clamped into the list. For example, 10 with three other entries becomes 3, the end, and any
    // negative value becomes 0.
    v = std::clamp(v, 0, int(l.size()));
    l.insert(l.begin() + v, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
    // Depth-first pre-order: each child, then all of its descendants, before the next child.
    for (TWinControl* w : FTabList) {
        list.push_back(w);
        w->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const int n = int(list.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (list[size_t(i)] == current) start = i;
    // When current is not in the list, the start point is chosen so the first step lands on the
    // first entry going forward or on the last going backward.
    if (start < 0) start = goForward ? n - 1 : 0;
    int i = start;
    for (int k = 0; k < n; ++k) {
        // Wraps around for at most n steps and stops on reaching current again. For example, with
        // four entries and current at 2 going forward, it tries 3, 0 and 1.
        i = goForward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = list[size_t(i)];
        if (c == current) break;
        if ((!checkTabStop || c->FTabStop) && (!checkParent || c->FParent == this) && c->CanFocus()) return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    // Without the tab-stop check, the search is limited to direct children.
    if (TWinControl* c = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) c->SetFocus();
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}
void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}
void TWinControl::KeyPress(char32_t& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}
void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

bool TWinControl::DoKeyDown(TWMKey m) {
    const TShiftState shift = KeyDataToShiftState(m.KeyData());
    TCustomForm* f = GetParentForm(this);
    WORD key = WORD(m.CharCode());
    // With key preview on, the form sees the key first, and its handling ends the key here. The
    // key is read again afterwards, since the form's handlers can change it through m.
    if (f && f != this && f->GetKeyPreview()) {
        if (f->DoKeyDown(m)) return true;
        key = WORD(m.CharCode());
    }
    if (key != 0) {
        KeyDown(key, shift);
        m.SetCharCode(key);
    }
    // True when a handler zeroed the key, which makes Dispatch skip DefaultHandler.
    return key == 0;
}

bool TWinControl::DoKeyUp(TWMKey m) {
    const TShiftState shift = KeyDataToShiftState(m.KeyData());
    TCustomForm* f = GetParentForm(this);
    // A form that handles the previewed key-up ends it here.
    if (f && f != this && f->GetKeyPreview() && f->DoKeyUp(m)) return true;
    WORD key = WORD(m.CharCode());
    if (key != 0) {
        KeyUp(key, shift);
        m.SetCharCode(key);
    }
    return key == 0;
}

bool TWinControl::DoKeyPress(TWMKey m) {
    TCustomForm* f = GetParentForm(this);
    // A form that handles the previewed character ends it here.
    if (f && f != this && f->GetKeyPreview() && f->DoKeyPress(m)) return true;
    char32_t ch = m.CharCode();
    if (ch != 0) {
        KeyPress(ch);
        m.SetCharCode(ch);
    }
    return ch == 0;
}

// --- scroll bars -----------------------------------------------------------------------------------

int TWinControl::SetScrollInfo(int bar, const TScrollInfo& info, bool redraw) {
    (void)redraw;
    // Applies the masked fields, then keeps the page within the range and the position within what
    // the page allows. For example, 0 to 99 with page 10 gives a span of 100 and a top position of
    // 90, so a position of 95 becomes 90. A page of 150 becomes 100.
    const int i = bar == SB_VERT ? 1 : 0;
    TScrollInfo& s = FScroll[i];
    if (info.fMask & SIF_RANGE) {
        s.nMin = info.nMin;
        s.nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE) s.nPage = info.nPage;
    if (info.fMask & SIF_POS) s.nPos = info.nPos;
    // Windows keeps the page within the range and the position within what the page allows.
    const int64_t span = int64_t(s.nMax) - s.nMin + 1;
    // A range whose maximum lies below its minimum has no span, so the page becomes 0.
    if (span <= 0) s.nPage = 0;
    else if (int64_t(s.nPage) > span) s.nPage = UINT(span);
    const int maxPos = std::max(s.nMin, int(int64_t(s.nMax) - std::max<int64_t>(int64_t(s.nPage) - 1, 0)));
    s.nPos = std::clamp(s.nPos, s.nMin, maxPos);
    FScrollDisableNoScroll[i] = (info.fMask & SIF_DISABLENOSCROLL) != 0;
    // Shown only when the range is not covered by one page.
    const bool needed = s.nMax > s.nMin && span > int64_t(s.nPage);
    const uint32_t bit = i ? WS_VSCROLL : WS_HSCROLL;
    uint32_t style = FStyle;
    if (needed) style |= bit;
    else if (!FScrollDisableNoScroll[i]) style &= ~bit;
    if (style != FStyle) {
        FStyle = style;
        RecalcFrame();
    } else if (FHandleAllocated) UpdateScrollBarWidget(i);
    // Returns the position after clamping.
    return s.nPos;
}

bool TWinControl::GetScrollInfo(int bar, TScrollInfo& info) const {
    const TScrollInfo& s = FScroll[bar == SB_VERT ? 1 : 0];
    const UINT mask = info.fMask;
    if (mask & SIF_RANGE) {
        info.nMin = s.nMin;
        info.nMax = s.nMax;
    }
    if (mask & SIF_PAGE) info.nPage = s.nPage;
    if (mask & SIF_POS) info.nPos = s.nPos;
    if (mask & SIF_TRACKPOS) info.nTrackPos = s.nTrackPos;
    // Only the fields the mask asks for are copied. The result is true if any of the four known
    // bits was asked for.
    return (mask & (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)) != 0;
}

void TWinControl::UpdateScrollBarWidget(int i) {
    if (!FWindow) return;
    TWindow& w = *FWindow;
    const TRect r = FBarRect[i];
    const bool shown = !IsRectEmpty(r);
    QScrollBar*& bar = w.Bars[i];
    // The Qt bar is made only once there is a rectangle to show it in.
    if (!bar) {
        if (!shown) return;
        bar = new QScrollBar(i ? Qt::Vertical : Qt::Horizontal, w.Outer);
        bar->setFocusPolicy(Qt::NoFocus);
        const UINT msg = i ? WM_VSCROLL : WM_HSCROLL;
        // The bar never moves itself: the control answers each action with SetScrollInfo.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, i, msg](int action) {
            gui_detail::Guarded([&] {
                int code;
                switch (action) {
                case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
                case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
                case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
                case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
                case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
                case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
                // Other actions are ignored here; a drag arrives through sliderMoved.
                default: return;
                }
                QScrollBar* b = FWindow->Bars[i];
                {
                    QSignalBlocker block(b);
                    b->setSliderPosition(FScroll[i].nPos);
                }
                Perform(msg, MakeWParam(code, FScroll[i].nPos), 0);
            });
        });
        QObject::connect(bar, &QAbstractSlider::sliderMoved, bar, [this, i, msg](int v) {
            gui_detail::Guarded([&] {
                // The track position is stored before the message goes out, so GetScrollInfo with
                // SIF_TRACKPOS reads the dragged value.
                FScroll[i].nTrackPos = v;
                Perform(msg, MakeWParam(SB_THUMBTRACK, v), 0);
            });
        });
        QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, i, msg] {
            gui_detail::Guarded([&] {
                // Release sends the final thumb position, then SB_ENDSCROLL.
                const int v = FScroll[i].nTrackPos = FWindow->Bars[i]->sliderPosition();
                Perform(msg, MakeWParam(SB_THUMBPOSITION, v), 0);
                Perform(msg, MakeWParam(SB_ENDSCROLL, 0), 0);
            });
        });
    }
    const TScrollInfo& s = FScroll[i];
    // Signals are blocked, so setting the bar from stored state sends no scroll messages.
    QSignalBlocker block(bar);
    // Qt's value is the slider's start, so its maximum is nMax minus page minus 1. This matches
    // the clamp in SetScrollInfo: 0 to 99 with page 10 gives 0 to 90.
    const int qmax = std::max(s.nMin, int(int64_t(s.nMax) - std::max<int64_t>(int64_t(s.nPage) - 1, 0)));
    bar->setRange(s.nMin, qmax);
    bar->setPageStep(int(std::max<UINT>(s.nPage, 1)));
    bar->setSingleStep(1);
    bar->setValue(s.nPos);
    bar->setSliderPosition(s.nPos);
    // Enabled only when the range exceeds one page, so a bar kept by SIF_DISABLENOSCROLL shows
    // disabled.
    bar->setEnabled(s.nMax > s.nMin && int64_t(s.nMax) - s.nMin + 1 > int64_t(s.nPage));
    bar->setGeometry(ToQRect(r));
    bar->setVisible(shown);
}
