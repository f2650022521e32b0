// The window API over the window widgets: messages, focus, capture, placement, painting and
// scroll bars.

#include "platform/gui/Controls.h"
#include "platform/gui/ModalWindows.h"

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

using namespace gui_detail;

// --- the window API ------------------------------------------------------------------------------

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The handle is looked up as a control. A plain Qt widget or a null handle has no control, so
    // no message is delivered and the result is 0.
    TWinControl* c = FindControl(window);
    return c ? c->Perform(msg, wParam, lParam) : 0;
}

HWND GetFocus() {
    // A focused client widget is reported as its control's window handle, not as the inner widget.
    // A focused widget that belongs to no control is returned as it is.
    QWidget* fw = QApplication::focusWidget();
    if (!fw) return nullptr;
    if (TWinControl* c = ControlOfWidget(fw)) return c->WindowHandle();
    return fw;
}

HWND SetFocus(HWND window) {
    // The handle returned is the one focused before this call, read before anything changes.
    HWND prev = GetFocus();
    if (TWinControl* c = FindControl(window)) {
        c->HandleNeeded();
        QWidget* client = c->ClientWidget();
        // Focus is given to the client widget. A visible top-level window that is not active is
        // activated first, so that the focus set on the next line lands in the active window.
        if (!client->window()->isActiveWindow() && client->window()->isVisible()) client->window()->activateWindow();
        client->setFocus(Qt::OtherFocusReason);
    } else if (window) window->setFocus(Qt::OtherFocusReason);
    return prev;
}

HWND GetCapture() { return gInput.Capture; }

HWND SetCapture(HWND window) {
    HWND prev = gInput.Capture;
    // SwallowMouse is cleared even when the window already holds the capture and the call returns
    // early on the next line.
    gInput.SwallowMouse = false;
    if (prev == window) return prev;
    gInput.Capture = window;
    // A graphic capture control stays only while its parent's handle is the new holder. It is
    // dropped when the capture moves to another window or to a widget that has no control.
    if (!FindControl(window) || gInput.CaptureControl != nullptr) {
        // keep a graphic capture control only while its parent holds the capture
        if (gInput.CaptureControl &&
            (!gInput.CaptureControl->GetParent() || gInput.CaptureControl->GetParent()->WindowHandle() != window))
            gInput.CaptureControl = nullptr;
    }
    // The previous holder is told only after the state has changed, so its WM_CAPTURECHANGED
    // handler already sees the new holder, which is passed in lParam.
    if (TWinControl* p = FindControl(prev)) p->Perform(WM_CAPTURECHANGED, 0, LPARAM(window));
    return prev;
}

namespace {
// Always returns true, even when nothing held the capture. With swallow false (used by
// SetCaptureControl), moving the capture during a press leaves the rest of that press working.
bool ReleaseCaptureImpl(bool swallow) {
    HWND prev = gInput.Capture;
    if (!prev) return true;
    gInput.Capture = nullptr;
    gInput.CaptureControl = nullptr;
    // Released in the middle of a press: the rest of that press does nothing.
    if (swallow && gInput.Buttons != Qt::NoButton) gInput.SwallowMouse = true;
    // An lParam of 0 tells the old holder that no window took the capture over.
    if (TWinControl* p = FindControl(prev)) p->Perform(WM_CAPTURECHANGED, 0, 0);
    return true;
}
}  // namespace

bool ReleaseCapture() { return ReleaseCaptureImpl(true); }

TControl* GetCaptureControl() {
    if (!gInput.Capture) return nullptr;
    // A graphic control that holds the capture is reported in place of its parent's windowed
    // control.
    if (gInput.CaptureControl) return gInput.CaptureControl;
    return FindControl(gInput.Capture);
}

void SetCaptureControl(TControl* control) {
    // Passing the current holder again does nothing. Passing null only releases the capture.
    if (control && control == GetCaptureControl()) return;
    ReleaseCaptureImpl(false);
    gInput.CaptureControl = nullptr;
    if (!control) return;
    auto* w = dynamic_cast<TWinControl*>(control);
    // A control without a window of its own captures through its parent's window and is recorded
    // as the capture control. A graphic control with no parent ends up with no capture at all.
    if (!w) {
        if (!control->GetParent()) return;
        w = control->GetParent();
        gInput.CaptureControl = control;
    }
    // The recorded control is kept across SetCapture, which can clear it, and restored afterwards.
    // For a windowed control it is null, so nothing is restored.
    TControl* keep = gInput.CaptureControl;
    SetCapture(w->GetHandle());
    gInput.CaptureControl = keep;
}

HWND WindowFromPoint(TPoint screenPos) {
    QWidget* w = WidgetUnderPoint(ToQPoint(screenPos));
    if (!w) return nullptr;
    if (TWinControl* c = ControlOfWidget(w)) return c->WindowHandle();
    return w;
}

bool IsWindowVisible(HWND window) { return window && window->isVisible(); }
bool IsWindowEnabled(HWND window) { return window && window->isEnabled(); }

bool EnableWindow(HWND window, bool enable) {
    if (!window) return false;
    // Returns whether the window was disabled before the call.
    const bool was = !window->isEnabled();
    window->setEnabled(enable);
    return was;
}

bool ShowWindow(HWND window, int cmdShow) {
    if (!window) return false;
    // Returns the visibility before the call. Every value of cmdShow other than SW_HIDE shows the
    // window.
    const bool was = window->isVisible();
    if (cmdShow == SW_HIDE) window->hide();
    else {
        if (cmdShow == SW_SHOWNOACTIVATE || cmdShow == SW_SHOWNA)
            window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
    }
    return was;
}

bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    TWinControl* c = FindControl(window);
    // Only a null handle fails.
    if (!window) return false;
    if (c) {
        // For a control, the parts that the flags keep are taken from its current bounds and all
        // four go through SetBounds at once. For example, SWP_NOSIZE with x=10, y=20 on a 100x50
        // control gives SetBounds(10, 20, 100, 50).
        int l = c->GetLeft(), t = c->GetTop(), w = c->GetWidth(), h = c->GetHeight();
        if (!(flags & SWP_NOMOVE)) {
            l = x;
            t = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            w = cx;
            h = cy;
        }
        c->SetBounds(l, t, w, h);
        if (flags & SWP_FRAMECHANGED) c->RecalcFrame();
    } else {
        if (!(flags & SWP_NOMOVE)) window->move(x, y);
        if (!(flags & SWP_NOSIZE)) window->resize(cx, cy);
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST) {
            window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        } else if (insertAfter == HWND_NOTOPMOST) {
            window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        } else if (insertAfter == HWND_BOTTOM) window->lower();
        else if (insertAfter == HWND_TOP) window->raise();
        else if (insertAfter) window->stackUnder(insertAfter);
    }
    if (flags & SWP_SHOWWINDOW) {
        if (flags & SWP_NOACTIVATE) window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
    }
    // With both SWP_SHOWWINDOW and SWP_HIDEWINDOW, the hide runs last and wins.
    if (flags & SWP_HIDEWINDOW) window->hide();
    return true;
}

bool GetWindowRect(HWND window, TRect& r) {
    if (!window) return false;
    // The rectangle is the widget's own size placed at its top-left corner mapped to screen
    // coordinates.
    const QPoint o = window->mapToGlobal(QPoint(0, 0));
    r = Bounds(o.x(), o.y(), window->width(), window->height());
    return true;
}

bool GetClientRect(HWND window, TRect& r) {
    // A control answers with its own client rect. Another widget gives its full size at the
    // origin.
    if (TWinControl* c = FindControl(window)) {
        r = c->GetClientRect();
        return true;
    }
    if (!window) return false;
    r = Rect(0, 0, window->width(), window->height());
    return true;
}

bool ClientToScreen(HWND window, TPoint& p) {
    if (TWinControl* c = FindControl(window)) {
        p = c->ClientToScreen(p);
        return true;
    }
    if (!window) return false;
    p = FromQPoint(window->mapToGlobal(ToQPoint(p)));
    return true;
}

bool ScreenToClient(HWND window, TPoint& p) {
    if (TWinControl* c = FindControl(window)) {
        p = c->ScreenToClient(p);
        return true;
    }
    if (!window) return false;
    p = FromQPoint(window->mapFromGlobal(ToQPoint(p)));
    return true;
}

int32_t GetWindowLong(HWND window, int index) {
    TWinControl* c = FindControl(window);
    if (!c) return 0;
    // Only GWL_STYLE and GWL_EXSTYLE are known. Any other index, or a handle with no control,
    // reads as 0.
    if (index == GWL_STYLE) return int32_t(c->GetWindowStyle());
    if (index == GWL_EXSTYLE) return int32_t(c->GetWindowExStyle());
    return 0;
}

int32_t SetWindowLong(HWND window, int index, int32_t value) {
    TWinControl* c = FindControl(window);
    if (!c) return 0;
    // The old value is read before the write. An unknown index changes nothing and returns 0.
    const int32_t old = GetWindowLong(window, index);
    if (index == GWL_STYLE) c->SetWindowStyle(uint32_t(value));
    else if (index == GWL_EXSTYLE) c->SetWindowExStyle(uint32_t(value));
    return old;
}

bool InvalidateRect(HWND window, const TRect* r, bool erase) {
    TWinControl* c = FindControl(window);
    if (!c || !c->HandleAllocated()) return false;
    TWinControl::TWindow& w = *c->WindowData();
    const QRect qr = r ? ToQRect(*r) : w.Client->rect();
    // The area is taken out of Validated so that the next paint does not skip it. A null rect
    // means the whole client area.
    w.Validated -= QRegion(qr);
    // At paint time the bridge erases if any invalidation asked for erasing, or if none asked not
    // to. Both flags are then cleared.
    if (erase) w.ErasePending = true;
    else w.NoErasePending = true;
    w.Client->update(qr);
    return true;
}

bool ValidateRect(HWND window, const TRect* r) {
    TWinControl* c = FindControl(window);
    if (!c || !c->HandleAllocated()) return false;
    TWinControl::TWindow& w = *c->WindowData();
    // Adding to Validated does not cancel the pending update. The next client paint subtracts this
    // region from its own and paints only the rest.
    w.Validated += r ? QRegion(ToQRect(*r)) : QRegion(w.Client->rect());
    return true;
}

bool UpdateWindow(HWND window) {
    TWinControl* c = FindControl(window);
    if (!c || !c->HandleAllocated()) return false;
    QWidget* tlw = c->OuterWidget()->window();
    // Pending update requests of the whole top-level window are flushed now. A hidden window is
    // skipped, but the call still returns true.
    if (tlw->isVisible()) QCoreApplication::sendPostedEvents(tlw, QEvent::UpdateRequest);
    return true;
}

bool RedrawWindow(HWND window) {
    TWinControl* c = FindControl(window);
    if (!c || !c->HandleAllocated()) return false;
    // Repaints the outer widget at once, frame included, not just the client.
    c->OuterWidget()->repaint();
    return true;
}

int ScrollWindowEx(HWND window, int dx, int dy, const TRect* scrollRect, const TRect* clipRect) {
    TWinControl* c = FindControl(window);
    if (!c || !c->HandleAllocated()) return 0;
    QWidget* client = c->ClientWidget();
    // The scrolled area is the given rect, or the whole client area, cut down by clipRect when one
    // is given.
    QRect r = scrollRect ? ToQRect(*scrollRect) : client->rect();
    if (clipRect) r &= ToQRect(*clipRect);
    client->scroll(dx, dy, r);
    return COMPLEXREGION;
}

int SetWindowRgn(HWND window, const TRegion* region, bool redraw) {
    if (!window) return 0;
    // A null region removes the mask, so the whole widget shows again.
    if (region) window->setMask(QtRegion(*region));
    else window->clearMask();
    if (redraw) window->update();
    return 1;
}

int SetScrollInfo(HWND window, int bar, const TScrollInfo& info, bool redraw) {
    TWinControl* c = FindControl(window);
    return c ? c->SetScrollInfo(bar, info, redraw) : 0;
}
bool GetScrollInfo(HWND window, int bar, TScrollInfo& info) {
    TWinControl* c = FindControl(window);
    return c && c->GetScrollInfo(bar, info);
}
int SetScrollPos(HWND window, int bar, int pos, bool redraw) {
    // Returns the position from before the change, read through the same SIF_POS query.
    TScrollInfo old;
    old.fMask = SIF_POS;
    GetScrollInfo(window, bar, old);
    TScrollInfo si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(window, bar, si, redraw);
    return old.nPos;
}
int GetScrollPos(HWND window, int bar) {
    TScrollInfo si;
    si.fMask = SIF_POS;
    GetScrollInfo(window, bar, si);
    return si.nPos;
}
bool ShowScrollBar(HWND window, int bar, bool show) {
    TWinControl* c = FindControl(window);
    if (!c) return false;
    uint32_t bits = 0;
    // SB_BOTH sets both bits. Any other bar value changes no bits but still returns true.
    if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
    c->SetWindowStyle(show ? c->GetWindowStyle() | bits : c->GetWindowStyle() & ~bits);
    return true;
}
// WM_SETREDRAW carries 1 to turn drawing on and 0 to turn it off. Like SendMessage, it does
// nothing for a handle with no control.
void SetRedraw(HWND window, bool redraw) { SendMessage(window, WM_SETREDRAW, redraw ? 1 : 0); }
