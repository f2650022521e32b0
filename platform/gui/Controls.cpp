// TControl, the custom and graphic controls, and finding a control from a window or a point.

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

#include "platform/gui/Bitmaps.h"
#include "platform/gui/ControlsPrivate.h"
#include "platform/gui/InputState.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

using namespace gui_detail;

// Windowed controls publish the keyboard-focus properties and the focus and key events on top of
// the ones TControl publishes; TabStop defaults to off.
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TWinControl, TControl, {
    KAROMIL_PROP(TabStop).Default(0);
    KAROMIL_PROP(TabOrder).NoDefault();
    p.Event("OnEnter", &Self::OnEnter, "TNotifyEvent");
    p.Event("OnExit", &Self::OnExit, "TNotifyEvent");
    p.Event("OnKeyDown", &Self::OnKeyDown, "TKeyEvent");
    p.Event("OnKeyPress", &Self::OnKeyPress, "TKeyPressEvent");
    p.Event("OnKeyUp", &Self::OnKeyUp, "TKeyEvent");
})
KAROMIL_IMPLEMENT_CLASS(TCustomControl, TWinControl)
KAROMIL_IMPLEMENT_CLASS(TGraphicControl, TControl)
KAROMIL_IMPLEMENT_CLASS(TDragObject, TObject)
KAROMIL_IMPLEMENT_CLASS(TDragControlObject, TDragObject)
KAROMIL_IMPLEMENT_CLASS(TDragImageList, TObject)

// --- TControl ----------------------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(std::make_unique<TFont>()) {
    // Dispatch reads csCaptureMouse to hold the mouse from a button press to its release, and
    // csClickEvents to turn a left press and release into Click and a left double-click into
    // DblClick.
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // The lambda captures this; FontObjectChanged clears ParentFont on any font change except one
    // made while copying the parent's font.
    FFont->OnChange = [this](TObject* s) { FontObjectChanged(s); };
}

TControl::~TControl() {
    // The font outlives this body, so its handler is cleared first; otherwise a change to the font
    // during teardown would call FontObjectChanged on a control that is being destroyed.
    FFont->OnChange = nullptr;
    gui_detail::ControlGone(this);
    // Taking the control out of the parent's list keeps the parent from holding a pointer to a
    // destroyed control.
    if (FParent) FParent->RemoveControl(this);
    FParent = nullptr;
}

// Does bookkeeping before Dispatch: hint tracking on mouse moves, starting an automatic drag, and
// tracking csLButtonDown so that WM_CANCELMODE can later send a button-up for a press still held.
void TControl::WndProc(TMessage& m) {
    if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) {
        switch (m.Msg) {
        case WM_MOUSEMOVE: gui_detail::HintMouseMove(this, m); break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // With dmAutomatic, a left press starts a drag and the message stops here, so that
            // press gives no capture, no MouseDown and no Click.
            if (FDragMode == dmAutomatic && !Dragging()) {
                BeginDrag(false);
                return;
            }
            FControlState.Include(csLButtonDown);
            break;
        case WM_LBUTTONUP: FControlState.Exclude(csLButtonDown); break;
        default: break;
        }
    }
    // While this control is the drag source, the drag manager sees each message first; a true
    // result means it consumed the message and Dispatch is skipped.
    if (gInput.Drag.Source == this && TDragManager::Intercept(this, m)) return;
    Dispatch(m);
}

void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState extra) {
    // The point comes from LParam in client coordinates and the shift state from the key flags in
    // WParam; extra adds ssDouble for double-clicks.
    TPoint p = PointFromLParam(m.LParam);
    MouseDown(button, KeysToShiftState(m.WParam) + extra, p.X, p.Y);
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
    TPoint p = PointFromLParam(m.LParam);
    MouseUp(button, KeysToShiftState(m.WParam), p.X, p.Y);
}

void TControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_CONTEXTMENU: {
        // The pop-up menu of the graphic control under the mouse, else our own, else the parent's.
        const TPoint p = PointFromLParam(m.LParam);
        // The point (-1, -1) names no place to search for a child, so only the control's own
        // pop-up is tried for it; Result 1 marks the menu as shown.
        if (auto* w = dynamic_cast<TWinControl*>(this); w && !(p.X == -1 && p.Y == -1)) {
            TControl* child = w->ControlAtPos(ScreenToClient(p), false, false);
            if (child && DoContextPopup(child, p)) {
                m.Result = 1;
                return;
            }
        }
        if (DoContextPopup(this, p)) {
            m.Result = 1;
            return;
        }
        DefaultHandler(m);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Climbs the parent chain to the form so that other controls drop their modes before this
        // press is handled.
        SendCancelMode(this);
        DefaultHandler(m);
        // Capture keeps the matching button-up coming here even when the mouse is released outside
        // the control.
        if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
        const bool dbl = m.Msg == WM_LBUTTONDBLCLK;
        // A double-click fires DblClick instead of arming csClicked, so the release after a
        // double-click never calls Click.
        if (dbl) {
            if (FControlStyle.Contains(csClickEvents)) DblClick();
        } else if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
        // MouseDown runs after DblClick or after the click is armed, with ssDouble added on a
        // double-click.
        DoMouseDown(m, mbLeft, dbl ? TShiftState{ssDouble} : TShiftState{});
        return;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
        SendCancelMode(this);
        DefaultHandler(m);
        if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
        const bool dbl = m.Msg == WM_RBUTTONDBLCLK || m.Msg == WM_MBUTTONDBLCLK;
        const TMouseButton b = (m.Msg == WM_RBUTTONDOWN || m.Msg == WM_RBUTTONDBLCLK) ? mbRight : mbMiddle;
        DoMouseDown(m, b, dbl ? TShiftState{ssDouble} : TShiftState{});
        return;
    }
    case WM_LBUTTONUP: {
        DefaultHandler(m);
        if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
        // Click runs only when this control's own press armed it and the release lies inside the
        // client area; with a 100 by 20 control, a release at (120, 5) gives MouseUp but no Click.
        if (FControlState.Contains(csClicked)) {
            FControlState.Exclude(csClicked);
            if (PtInRect(GetClientRect(), PointFromLParam(m.LParam))) Click();
        }
        DoMouseUp(m, mbLeft);
        return;
    }
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        DefaultHandler(m);
        if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
        DoMouseUp(m, m.Msg == WM_RBUTTONUP ? mbRight : mbMiddle);
        return;
    case WM_MOUSEMOVE: {
        DefaultHandler(m);
        TPoint p = PointFromLParam(m.LParam);
        MouseMove(KeysToShiftState(m.WParam), p.X, p.Y);
        return;
    }
    case WM_MOUSEWHEEL: {
        TWMMouseWheel w(m);
        // A wheel that OnMouseWheel leaves unhandled goes to the parent, and from there up the
        // chain until some control handles it; the parent's result becomes this message's result.
        if (DoMouseWheel(KeysToShiftState(w.Keys()), w.WheelDelta(), w.Pos())) {
            m.Result = 1;
            return;
        }
        if (FParent) m.Result = FParent->Perform(m.Msg, m.WParam, m.LParam);
        return;
    }
    case WM_CANCELMODE:
        DefaultHandler(m);
        // If this control holds the capture, it lets go; a left press still held is ended with a
        // synthetic WM_LBUTTONUP, so the usual release path runs and clears csClicked.
        if (GetMouseCapture()) {
            SetMouseCapture(false);
            if (FControlState.Contains(csLButtonDown)) Perform(WM_LBUTTONUP, 0, LPARAM(-1));
        } else FControlState.Exclude(csLButtonDown);
        return;
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    // Each of these changes only needs a repaint of the control's area.
    case CM_TEXTCHANGED: Invalidate(); return;
    case CM_PARENTFONTCHANGED:
        if (FParentFont && FParent) {
            // FFontInternal stops FontObjectChanged from clearing FParentFont while the parent's
            // font is copied; FParentFont is then set again.
            FFontInternal = true;
            FFont->Assign(FParent->GetFont());
            FFontInternal = false;
            FParentFont = true;
        }
        return;
    case CM_PARENTCOLORCHANGED:
        if (FParentColor && FParent) {
            // SetColor always clears FParentColor, so it is restored after the inherited colour is
            // copied.
            SetColor(FParent->GetColor());
            FParentColor = true;
        }
        return;
    case CM_HITTEST: m.Result = HTCLIENT; return;
    case CM_DRAG: {
        TCMDrag d(m);
        TDragRec* rec = d.DragRec();
        switch (d.DragMessage()) {
        // The answer to dmFindTarget is the control's own pointer, carried in Result.
        case dmFindTarget: m.Result = LRESULT(this); return;
        case dmDragEnter:
        case dmDragLeave:
        case dmDragMove: {
            TPoint p = ScreenToClient(rec->Pos);
            // Accept starts true only when OnDragOver is set, so a control without that handler
            // refuses drops; the drag state is the message's distance from dmDragEnter, which
            // needs dmDragEnter, dmDragLeave and dmDragMove to be consecutive and in TDragState's
            // order.
            bool accept = bool(OnDragOver);
            DragOver(TDragManager::SourceOf(rec->Source), p.X, p.Y, TDragState(int(d.DragMessage()) - int(dmDragEnter)),
                accept);
            m.Result = accept ? 1 : 0;
            return;
        }
        case dmDragDrop: {
            TPoint p = ScreenToClient(rec->Pos);
            DragDrop(TDragManager::SourceOf(rec->Source), p.X, p.Y);
            return;
        }
        default: return;
        }
    }
    default: DefaultHandler(m);
    }
}

// The base handler answers only WM_GETTEXTLENGTH, with the byte size of FText; any other message
// keeps the Result it had, 0 when it came through Perform.
void TControl::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
    case WM_GETTEXTLENGTH: m.Result = LRESULT(FText.size()); return;
    default: return;
    }
}

// Builds a message with Result 0 and sends it through WindowProc when one is set, which lets a
// hook replace WndProc, and returns whatever Result the handlers left.
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    gui_detail::TCodeRunning running(this);
    TMessage m{msg, wParam, lParam, 0};
    if (WindowProc) WindowProc(m);
    else WndProc(m);
    return m.Result;
}

TComponent* TControl::GetParentComponent() const { return FParent; }
void TControl::SetParentComponent(TComponent* parent) {
    // Only a windowed control can become a parent; any other component is ignored.
    if (auto* w = dynamic_cast<TWinControl*>(parent)) SetParent(w);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent) FParent->RemoveControl(this);
    if (parent) {
        parent->InsertControl(this);
        // A newly parented control picks up the parent's font and colour at once when it is set to
        // follow them.
        if (FParentFont) Perform(CM_PARENTFONTCHANGED);
        if (FParentColor) Perform(CM_PARENTCOLORCHANGED);
    }
}

void TControl::ChangeBounds(int left, int top, int width, int height) {
    FLeft = left;
    FTop = top;
    // Negative sizes are clamped to 0, while the position is taken as given.
    FWidth = std::max(0, width);
    FHeight = std::max(0, height);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // A refused change of size leaves the control where it was, as a whole.
    if ((width != FWidth || height != FHeight) && !CanResize(width, height)) return;
    const TRect old = GetBoundsRect();
    ChangeBounds(left, top, width, height);
    // When the clamped result equals the old bounds, nothing is repainted, realigned or resized.
    if (GetBoundsRect() == old) return;
    BoundsChanged(old);
}

void TControl::BoundsChanged(const TRect& oldBounds) {
    // A graphic control repaints where it was and where it is now.
    if (FParent && FParent->HandleAllocated() && FVisible) {
        TRect r = oldBounds;
        InvalidateRect(FParent->WindowHandle(), &r, true);
        r = GetBoundsRect();
        InvalidateRect(FParent->WindowHandle(), &r, true);
    }
    if (FParent && FAlign != alNone) FParent->Realign();
    // Resize fires only when the size changed, never for a move alone.
    if (oldBounds.Width() != FWidth || oldBounds.Height() != FHeight) Resize();
}

TRect TControl::GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// Keeps the width taken up outside the client area: with width 110 and client width 100,
// SetClientWidth(200) sets the width to 210.
void TControl::SetClientWidth(int v) { SetWidth(FWidth - GetClientWidth() + v); }
void TControl::SetClientHeight(int v) { SetHeight(FHeight - GetClientHeight() + v); }

TPoint TControl::GetClientOrigin() const {
    if (!FParent) return {FLeft, FTop};
    // Adds each parent's client origin up the chain; a parent origin of (100, 50) and a control at
    // (10, 5) give (110, 55).
    TPoint p = FParent->GetClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}
TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint o = GetClientOrigin();
    return {p.X + o.X, p.Y + o.Y};
}
TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint o = GetClientOrigin();
    return {p.X - o.X, p.Y - o.Y};
}

void TControl::SetAlign(TAlign v) {
    if (v == FAlign) return;
    FAlign = v;
    if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool v) {
    if (v == FVisible) return;
    VisibleChanging();
    FVisible = v;
    Perform(CM_VISIBLECHANGED, v ? 1 : 0);
    if (FParent) {
        // A non-windowed control is drawn by its parent, so the parent's area under it is
        // invalidated to show or hide it.
        if (!dynamic_cast<TWinControl*>(this)) {
            TRect r = GetBoundsRect();
            if (FParent->HandleAllocated()) InvalidateRect(FParent->WindowHandle(), &r, true);
        }
        if (FAlign != alNone) FParent->Realign();
    }
    if (auto* w = dynamic_cast<TWinControl*>(this)) w->UpdateShowing();
    Perform(CM_SHOWINGCHANGED);
}

void TControl::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    Perform(CM_ENABLEDCHANGED);
}

// Showing needs this control and its whole parent chain to be visible; a control with no parent
// counts as not showing.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetColor(TColor v) {
    // Even an unchanged colour clears FParentColor, so any explicit assignment stops the control
    // from following its parent.
    if (v == FColor) {
        FParentColor = false;
        return;
    }
    FColor = v;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool v) {
    if (v == FParentColor) return;
    FParentColor = v;
    if (v && FParent) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool v) {
    if (v == FParentFont) return;
    FParentFont = v;
    if (v && FParent) Perform(CM_PARENTFONTCHANGED);
}

void TControl::FontObjectChanged(TObject*) {
    if (!FFontInternal) FParentFont = false;
    FontChanged();
}

void TControl::FontChanged() { Perform(CM_FONTCHANGED); }

void TControl::SetCursor(TCursor v) {
    if (v == FCursor) return;
    FCursor = v;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetText(const std::string& v) {
    if (v == FText) return;
    FText = v;
    Perform(CM_TEXTCHANGED);
}

bool TControl::GetMouseCapture() const { return GetCaptureControl() == this; }
void TControl::SetMouseCapture(bool v) {
    if (v == GetMouseCapture()) return;
    // There is one capture control at a time; setting it moves the capture away from any other
    // control.
    SetCaptureControl(v ? this : nullptr);
}

void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
    if (!isVisible || !FParent || !FParent->HandleAllocated()) return;
    TRect r = GetBoundsRect();
    // The background is erased only when the control is not opaque.
    InvalidateRect(FParent->WindowHandle(), &r, !isOpaque);
}
void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }
void TControl::Update() {
    if (FParent) FParent->Update();
}
void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::PaintTo(HDC dc, int x, int y) {
    // Saves the DC, moves its origin to (x, y), clips to the control's size, sends erase and paint
    // messages with the DC in WParam, then restores the DC.
    const int saved = SaveDC(dc);
    TPoint org;
    GetViewportOrgEx(dc, &org);
    SetViewportOrgEx(dc, org.X + x, org.Y + y);
    IntersectClipRect(dc, 0, 0, FWidth, FHeight);
    Perform(WM_ERASEBKGND, WPARAM(dc), 0);
    Perform(WM_PAINT, WPARAM(dc), 0);
    RestoreDC(dc, saved);
}

QWidget* TControl::ClientWidget() const { return FParent ? FParent->ClientWidget() : nullptr; }

void TControl::BringToFront() {
    if (FParent) {
        // Moves the control to the end of the parent's list; a windowed control with a widget also
        // raises that widget, and any other control repaints in its new place.
        auto& v = FParent->FControls;
        v.erase(std::find(v.begin(), v.end(), this));
        v.push_back(this);
    }
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated()) w->OuterWidget()->raise();
    else Invalidate();
}
void TControl::SendToBack() {
    if (FParent) {
        // Moves the control to the front of the parent's list; its widget is lowered when it has
        // one, otherwise the control repaints.
        auto& v = FParent->FControls;
        v.erase(std::find(v.begin(), v.end(), this));
        v.insert(v.begin(), this);
    }
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated()) w->OuterWidget()->lower();
    else Invalidate();
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}
void TControl::MouseMove(TShiftState s, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, s, x, y);
}
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}
bool TControl::DoMouseWheel(TShiftState s, int delta, TPoint pos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, s, delta, pos, handled);
    return handled;
}
void TControl::Resize() {
    if (OnResize) OnResize(this);
}

bool TControl::CanResize(int& newWidth, int& newHeight) {
    bool resize = true;
    if (OnCanResize) OnCanResize(this, newWidth, newHeight, resize);
    return resize;
}
void TControl::DoStartDrag(TDragObject*& obj) {
    if (OnStartDrag) OnStartDrag(this, obj);
}
void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    if (OnDragOver) {
        accept = true;
        OnDragOver(this, source, x, y, state, accept);
    }
}
void TControl::DragDrop(TObject* source, int x, int y) {
    if (OnDragDrop) OnDragDrop(this, source, x, y);
}
void TControl::DoEndDrag(TObject* target, int x, int y) {
    if (OnEndDrag) OnEndDrag(this, target, x, y);
}

void TControl::BeginDrag(bool immediate, int threshold) { TDragManager::Begin(this, immediate, threshold); }
void TControl::EndDrag(bool drop) {
    if (gInput.Drag.Source == this) TDragManager::Done(drop);
}
bool TControl::Dragging() const { return gInput.Drag.Source == this; }

// --- TCustomControl, TGraphicControl ------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), FCanvas(std::make_unique<TCanvas>()) {}
TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(HDC dc) {
    FPaintDC = dc == FCanvas.get() ? nullptr : dc;
    // FPaintDC holds the DC only while Paint runs; the guard clears it even if Paint throws.
    auto done = OnScopeExit([this] { FPaintDC = nullptr; });
    Paint();
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), FCanvas(std::make_unique<TCanvas>()) {}
TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Dispatch(TMessage& m) {
    // Only a WM_PAINT carrying a DC in WParam paints the graphic control; every other message goes
    // on to TControl::Dispatch.
    if (m.Msg == WM_PAINT && m.WParam) {
        FPaintDC = reinterpret_cast<HDC>(m.WParam);
        auto done = OnScopeExit([this] { FPaintDC = nullptr; });
        Paint();
        return;
    }
    TControl::Dispatch(m);
}

// --- lookup -------------------------------------------------------------------------------------

TWinControl* FindControl(HWND window) {
    // The window handle is cast to the widget that hosts a control; any other kind of handle gives
    // null.
    auto* w = dynamic_cast<TQtWindowWidget*>(window);
    return w ? w->Control() : nullptr;
}

TWinControl* ControlOfWidget(const QWidget* widget) {
    // Walks up the Qt parents to the nearest hosting widget that has a control; a hosting widget
    // without one is passed over.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* qw = dynamic_cast<const TQtWindowWidget*>(w)) {
            if (qw->Control()) return qw->Control();
        }
    return nullptr;
}

QWidget* gui_detail::WidgetUnderPoint(const QPoint& global) {
    QWidget* w = QApplication::widgetAt(global);
    // The widget Qt finds is returned as it is unless its window is marked transparent for input.
    if (!w || !(w->window()->windowFlags() & Qt::WindowTransparentForInput)) return w;
    // A window system with input shapes already passes through such windows; one without them
    // (the offscreen platform) finds the drag image under the pointer. The next window holding the
    // point, in the platform's own order, is the one input would reach.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // The first visible window that takes input and holds the point is chosen, in the order
        // topLevelWindows gives.
        if (!window->isVisible() || (window->flags() & Qt::WindowTransparentForInput) ||
            !window->geometry().contains(global))
            continue;
        // Windows that no widget owns are skipped.
        QWidget* top = QWidget::find(window->winId());
        if (!top) continue;
        QWidget* child = top->childAt(top->mapFromGlobal(global));
        // The deepest child at the point is preferred; the window's own widget is the fallback.
        return child ? child : top;
    }
    return nullptr;
}

// The windowed control that owns the widget under the screen point, or null when there is none.
TWinControl* FindControlWindow(TPoint screenPos) { return ControlOfWidget(WidgetUnderPoint(ToQPoint(screenPos))); }

TControl* FindDragTarget(TPoint screenPos, bool allowDisabled) {
    TWinControl* w = FindControlWindow(screenPos);
    if (!w) return nullptr;
    // Inside the windowed control under the point, a child at that spot is preferred;
    // allowDisabled lets disabled children count, and otherwise the windowed control itself is the
    // target.
    if (TControl* c = w->ControlAtPos(w->ScreenToClient(screenPos), allowDisabled)) return c;
    return w;
}
