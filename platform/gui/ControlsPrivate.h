#pragma once
// Shared by the window layer's own files only: the window widgets, the event
// translation and the input state the translation keeps.

#include <QtWidgets/QWidget>
#include <QtCore/QPointer>

#include <exception>
#include <functional>
#include <optional>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/Controls.h"
#include "platform/gui/QtEntry.h"

class QEvent;
class QPainter;
class QMouseEvent;
class QKeyEvent;
class QInputMethodEvent;
class QScrollBar;
class QTimer;

// The outer widget (the window with its non-client area) and the inner one (the client area).
class TQtWindowWidget : public QWidget {
public:
    TQtWindowWidget(TWinControl* control, bool client, QWidget* parent);
    TWinControl* Control() const noexcept { return FControl; }
    bool IsClient() const noexcept { return FClient; }
    void Forget() noexcept { FControl = nullptr; }
    // The frame's place a window not yet made was given, until the window system frames it: in
    // the meantime the window's geometry is that place, whatever frame margins are told.
    mutable std::optional<QPoint> FramePlace;

protected:
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }  // the form does Tab itself

private:
    TWinControl* FControl;
    bool FClient;
};

// Everything of a windowed control that only exists with Qt.
struct TWinControl::TWindow {
    TQtWindowWidget* Outer = nullptr;  // owned; deletes the rest
    TQtWindowWidget* Client = nullptr;
    QScrollBar* Bars[2] = {nullptr, nullptr};
    QWidget* SizeBox = nullptr;
    std::unique_ptr<TCanvas> DC;  // the paint DC when the control has no Canvas of its own
    QRegion Validated;
    bool ErasePending = false;
    bool NoErasePending = false;
    bool PaintFailed = false;  // the last paint threw; report only the first
    bool NcPaintFailed = false;  // the same for the frame
    int RedrawOff = 0;
    // The geometry our own code gave the window last: any other comes from the window system.
    QRect Requested;
    // Restarted by every move or size the window system makes; WM_EXITSIZEMOVE when it runs out.
    QTimer* MoveSizeEnd = nullptr;  // owned by Outer
    // Drawing made outside a paint, composed over every paint of the client (XorDraw.h).
    std::unique_ptr<TBitmap> XorLayer;
};

// The one place where Qt events become messages.
class TWindowBridge {
public:
    // True when the event was taken; false lets the widget's own handling run.
    static bool Translate(TWinControl* control, bool client, QWidget* widget, QEvent* e);
    // Delivers a mouse event to target as if it had arrived at target's client area.
    static void DeliverMouse(TWinControl* target, QMouseEvent* e);
    static void DeliverKey(TWinControl* target, QKeyEvent* e);
    // WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION and WM_IME_ENDCOMPOSITION for an input-method
    // event; the result string becomes WM_CHARs unless a handler drops the composition.
    static void DeliverInputMethod(TWinControl* target, QInputMethodEvent* e);
    static TCanvas* PaintDC(TWinControl* c);
    // A move or size of a top-level window that the window system made.
    static void NoteSystemMoveSize(TWinControl* c, QWidget* outer);
    // Bounds that a top-level window's size left behind are set to it.
    static void FollowWindowSize(QWidget* outer);
};

namespace gui_detail {
// A top-level window's place as its bounds hold it: its frame's top-left corner, as it is
// placed by (the client's where the window has no frame, or the window system has not told
// its width yet).
QPoint WindowPlace(const QWidget* outer);
// Puts a control's widget at its bounds and keeps what was asked in `requested`; a window not
// yet made is placed by its frame when it is made, as its frame's margins are known only then.
void PlaceOuter(QWidget* outer, QRect& requested, const QRect& bounds);
// The input state of the message being handled.
void NoteInput(QEvent* e);
// Mouse routing of the platform (capture); true when the event was consumed here.
bool RouteInput(QObject* receiver, QEvent* e);
// Tells the application's hint that the mouse moved over the control.
void HintMouseMove(TControl* control, const TMessage& message);
// Forgets everything global that points to the control.
void ControlGone(TControl* c);
void KillWindowTimers(HWND w);
void PurgePosted(HWND w);
void SetMessageTime(DWORD t, TPoint screen);
bool SwallowingMouse();
// The widget under a screen point as the window system would find it for input: windows made
// transparent for input (drag images, drop arrows) are looked through.
QWidget* WidgetUnderPoint(const QPoint& global);
// The widget whose FocusIn is being delivered lost-from.
QWidget* PreviousFocus();
void FocusDelivered(QWidget* now);
// Marks the control's code as running for as long as the scope lives: the frames where Qt hands
// an event to our code (the application's notify) and every message a control handles. A form
// released meanwhile (Release, caFree) is deleted only when no such frame of it or of a control
// on it is left on the stack.
class TCodeRunning {
public:
    explicit TCodeRunning(TControl* c);
    ~TCodeRunning();
    TCodeRunning(const TCodeRunning&) = delete;
    TCodeRunning& operator=(const TCodeRunning&) = delete;
};
// A control going away leaves the frames that name it (ControlGone).
void ForgetRunning(TControl* c) noexcept;
// Composes the control's XOR layer (XorDraw.h) over what its paint left in region.
void ComposeXorLayer(TWinControl* c, QPainter& p, const QRegion& region);
// The top-level host for windows without a parent window.
}  // namespace gui_detail

// A context-menu request (right click; (-1, -1) from the keyboard) on a control with an automatic
// PopupMenu shows it; false when the control has none.
bool DoContextPopup(TControl* control, TPoint screenPos);
