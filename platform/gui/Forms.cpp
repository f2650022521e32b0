#include "platform/gui/Forms.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/gui/Application.h"
#include "platform/gui/ControlsPrivate.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/MenuBar.h"
#include "platform/gui/ModalOwner.h"
#include "platform/gui/ModalWindows.h"
#include "platform/gui/WindowPrefill.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TCustomForm, TScrollingWinControl, {
    KAROMIL_PROP(KeyPreview).Default(0);
    KAROMIL_PROP(Menu);
    KAROMIL_PROP(BorderStyle).Default(bsSizeable);
    KAROMIL_PROP(BorderIcons);
    KAROMIL_PROP(Position).Default(poDesigned);
    KAROMIL_PROP(FormStyle).Default(fsNormal);
    KAROMIL_PROP(WindowState).Default(wsNormal);
    KAROMIL_PROP(ModalResult, TypeInfoModalResult()).Default(0);
    KAROMIL_PROP(ActiveControl);
    p.Event("OnActivate", &Self::OnActivate, "TNotifyEvent");
    p.Event("OnDeactivate", &Self::OnDeactivate, "TNotifyEvent");
    p.Event("OnShow", &Self::OnShow, "TNotifyEvent");
    p.Event("OnHide", &Self::OnHide, "TNotifyEvent");
    p.Event("OnCreate", &Self::OnCreate, "TNotifyEvent");
    p.Event("OnDestroy", &Self::OnDestroy, "TNotifyEvent");
    p.Event("OnPaint", &Self::OnPaint, "TNotifyEvent");
    p.Event("OnClose", &Self::OnClose, "TCloseEvent");
    p.Event("OnCloseQuery", &Self::OnCloseQuery, "TCloseQueryEvent");
})
KAROMIL_IMPLEMENT_CLASS(TForm, TCustomForm)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TDataModule, TComponent, {
    p.Event("OnCreate", &Self::OnCreate, "TNotifyEvent");
    p.Event("OnDestroy", &Self::OnDestroy, "TNotifyEvent");
})
KAROMIL_IMPLEMENT_CLASS(THintWindow, TCustomControl)

namespace {
TShowModalHook gShowModalHook;
// Forms waiting for their deferred deletion; one freed meanwhile by its owner leaves the list.
// Sound: the list lives for the process. A form freed during the process's exit (owned by an
// object destroyed with the statics) takes itself out of the list, which must then still exist.
std::vector<TCustomForm*>& Releasing() {
    static auto* forms = new std::vector<TCustomForm*>;
    return *forms;
}
// The controls whose code is on the stack, innermost last (TCodeRunning); one deleted meanwhile
// is left there as null.
std::vector<TControl*>& Running() {
    static auto* controls = new std::vector<TControl*>;
    return *controls;
}
// Released forms whose deletion came while code of theirs was on the stack.
std::vector<TCustomForm*>& Waiting() {
    static auto* forms = new std::vector<TCustomForm*>;
    return *forms;
}

bool CodeOfFormRunning(const TCustomForm* form) {
    for (const TControl* c : Running())
        for (const TControl* p = c; p; p = p->GetParent())
            if (p == form) return true;
    return false;
}

void PostDeletion(TCustomForm* form) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [form] {
            auto& list = Releasing();
            auto it = std::find(list.begin(), list.end(), form);
            if (it == list.end()) return;
            // Sound: a released form whose own code is still on the stack (a handler that closed
            // it with caFree and then opened a message box or a modal dialog, whose loop runs this
            // deletion) is not deleted under that code: it waits until the outermost such frame
            // returns, which posts its deletion again. Deleted here, the handler would go on in a
            // freed form and its controls.
            if (CodeOfFormRunning(form)) {
                Waiting().push_back(form);
                return;
            }
            list.erase(it);
            delete form;
        },
        Qt::QueuedConnection);
}
}  // namespace

gui_detail::TCodeRunning::TCodeRunning(TControl* c) { Running().push_back(c); }

gui_detail::TCodeRunning::~TCodeRunning() {
    Running().pop_back();
    auto& waiting = Waiting();
    for (size_t i = 0; i < waiting.size();) {
        if (CodeOfFormRunning(waiting[i])) {
            ++i;
            continue;
        }
        TCustomForm* form = waiting[i];
        waiting.erase(waiting.begin() + std::ptrdiff_t(i));
        PostDeletion(form);
    }
}

void gui_detail::ForgetRunning(TControl* c) noexcept {
    std::replace(Running().begin(), Running().end(), c, static_cast<TControl*>(nullptr));
}

void SetShowModalHook(TShowModalHook hook) { gShowModalHook = std::move(hook); }

// --- TCustomForm -----------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* owner) : TScrollingWinControl(owner), FCanvas(std::make_unique<TCanvas>()) {
    FVisible = false;
    FParentFont = false;
    SetColor(clBtnFace);
    FControlStyle.Include(csAcceptsControls);
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    if (OnDestroy) {
        TNotifyEvent handler = std::move(OnDestroy);
        try {
            handler(this);
        } catch (...) {
            Application->HandleException(this, std::current_exception());
        }
    }
    std::erase(Releasing(), this);
    std::erase(Waiting(), this);
    if (TScreen* s = TScreenAccess::Peek()) s->RemoveForm(this);
    if (TApplication* app = TApplicationAccess::Peek()) app->ForgetControl(this);
}

void TCustomForm::AfterConstruction() {
    if (FCreated) return;
    FCreated = true;
    if (OnCreate) OnCreate(this);
}

void TCustomForm::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin) params.Style |= WS_THICKFRAME;
    if (FBorderStyle == bsNone) params.Style = WS_POPUP | WS_CLIPCHILDREN;
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) params.ExStyle |= WS_EX_TOOLWINDOW;
    if (FFormStyle == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
    params.WndParent = GetParentWindow();
}

uint32_t TCustomForm::QtWindowFlags() const {
    Qt::WindowFlags f = Qt::Window;
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) f = Qt::Tool;
    if (FBorderStyle == bsDialog) f = Qt::Dialog;
    if (FBorderStyle == bsNone) {
        f |= Qt::FramelessWindowHint;
        // Sound: a frameless window owned by another (a tool bar's float window) stays above
        // its owner, as an owned window does. The window system keeps a tool window above the
        // window it belongs to, also when it showed before that one; a plain window it stacks
        // on its own, and a click on the owner would bury it.
        if (HandleAllocated() && OuterWidget()->parentWidget()) f = Qt::Tool | Qt::FramelessWindowHint;
    } else {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons.Contains(biSystemMenu)) {
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            // A dialog frame or a tool window has neither minimise nor maximise.
            const bool boxes = FBorderStyle == bsSingle || FBorderStyle == bsSizeable;
            if (boxes && FBorderIcons.Contains(biMinimize)) f |= Qt::WindowMinimizeButtonHint;
            if (boxes && FBorderIcons.Contains(biMaximize)) f |= Qt::WindowMaximizeButtonHint;
            if (FBorderIcons.Contains(biHelp)) f |= Qt::WindowContextHelpButtonHint;
        }
    }
    if (FFormStyle == fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
    return uint32_t(f.toInt());
}

void TCustomForm::CreateWindowHandle(const TCreateParams& params) {
    TWinControl::CreateWindowHandle(params);
    ApplyWindowFlags();
}

void TCustomForm::ApplyWindowFlags() {
    if (!HandleAllocated() || GetParent()) return;
    QWidget* w = OuterWidget();
    const bool shown = w->isVisible();
    const Qt::WindowFlags flags = Qt::WindowFlags::fromInt(int(QtWindowFlags()));
    if (w->windowFlags() != flags) {
        w->setWindowFlags(flags);
        if (shown) w->show();
    }
    // Only a sizeable frame lets the user resize.
    if (FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin || FBorderStyle == bsNone) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        w->setFixedSize(GetWidth(), GetHeight());
    }
}

void TCustomForm::BoundsChanged(const TRect& oldBounds) {
    // Bounds the program gives a restored window are its normal bounds.
    if (FWindowState == wsNormal && RestoredOnScreen()) FNormalBounds = GetBoundsRect();
    // A fixed frame holds the window's size at the window system: a size the program gives the
    // window (a dialog that grows a row when it opens) becomes the size held.
    const bool fixed = HandleAllocated() && !GetParent() && FBorderStyle != bsSizeable &&
        FBorderStyle != bsSizeToolWin && FBorderStyle != bsNone;
    if (fixed && (oldBounds.Width() != GetWidth() || oldBounds.Height() != GetHeight())) {
        OuterWidget()->setMinimumSize(0, 0);
        OuterWidget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    TScrollingWinControl::BoundsChanged(oldBounds);
    if (fixed && HandleAllocated()) OuterWidget()->setFixedSize(GetWidth(), GetHeight());
}

bool TCustomForm::IsShortCut(WORD key, TShiftState shift) { return FMenu && FMenu->IsShortCut(key, shift); }

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
    if (v == FBorderStyle) return;
    FBorderStyle = v;
    ApplyWindowFlags();
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
    FBorderIcons = v;
    ApplyWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
    if (v == FFormStyle) return;
    FFormStyle = v;
    ApplyWindowFlags();
}

namespace {

// Where no window manager maximizes (the offscreen platform of the tests), the window is laid
// over the work area by our own code, so that its bounds are the size it really has; the work
// area is the screen's, or the one a test stands in for it.
bool MaximizedByHand() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

void MaximizeByHand(TCustomForm* f) {
    QWidget* w = f->OuterWidget();
    // The window system's frame lies outside our bounds and inside the work area.
    QMargins frame;
    if (w->windowHandle()) frame = w->windowHandle()->frameMargins();
    const TRect work = Screen->WorkAreaRect();
    f->SetBounds(
        work.Left, work.Top, work.Width() - frame.left() - frame.right(), work.Height() - frame.top() - frame.bottom());
}

}  // namespace

void TCustomForm::SetWindowState(TWindowState v) {
    // Leaving the restored state, the window keeps the bounds it goes back to.
    if (v != wsNormal && FWindowState == wsNormal && RestoredOnScreen()) FNormalBounds = GetBoundsRect();
    const TWindowState was = FWindowState;
    FWindowState = v;
    if (!HandleAllocated() || !OuterWidget()->isVisible()) return;
    QWidget* w = OuterWidget();
    if (MaximizedByHand()) {
        if (v == wsMaximized) MaximizeByHand(this);
        else if (was == wsMaximized && !IsRectEmpty(FNormalBounds))
            SetBounds(FNormalBounds.Left, FNormalBounds.Top, FNormalBounds.Width(), FNormalBounds.Height());
        if (v == wsMinimized) w->showMinimized();
        return;
    }
    if (v == wsMaximized) w->showMaximized();
    else if (v == wsMinimized) w->showMinimized();
    else w->showNormal();
}

// Neither maximized nor minimized on the screen, whatever the window system did of itself.
bool TCustomForm::RestoredOnScreen() const {
    return !HandleAllocated() ||
        !(OuterWidget()->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

TRect TCustomForm::GetNormalBounds() const {
    if ((FWindowState == wsNormal && RestoredOnScreen()) || IsRectEmpty(FNormalBounds)) return GetBoundsRect();
    return FNormalBounds;
}

// The place of a window the window system has just changed, read anew: its frame's margins
// may have changed after it was moved (a maximized frame has no border).
void TCustomForm::ReadPlaceAgain() {
    const QPoint p = gui_detail::WindowPlace(OuterWidget());
    if (p.x() != GetLeft() || p.y() != GetTop()) ChangeBounds(p.x(), p.y(), GetWidth(), GetHeight());
}

void TCustomForm::WindowStateReported() {
    ReadPlaceAgain();
    const Qt::WindowStates s = OuterWidget()->windowState();
    TWindowState now = wsNormal;
    if (s & Qt::WindowMinimized) now = wsMinimized;
    else if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) now = wsMaximized;
    // Laid over the work area by our own code, the window is maximized whatever the platform says.
    else if (MaximizedByHand() && FWindowState == wsMaximized) now = wsMaximized;
    // Maximized by the window system, the window may have its new bounds already: its normal
    // bounds are those kept while it was restored (SystemMoveSizeEnded), not its present ones.
    FWindowState = now;
}

void TCustomForm::SystemMoveSizeEnded() {
    if (HandleAllocated() && !GetParent()) ReadPlaceAgain();
    if (FWindowState == wsNormal && RestoredOnScreen()) FNormalBounds = GetBoundsRect();
}

void TCustomForm::PaintWindow(HDC dc) {
    TWinControl::PaintWindow(dc);
    if (!OnPaint) return;
    FPaintDC = dc;
    auto done = OnScopeExit([this] { FPaintDC = nullptr; });
    OnPaint(this);
}

void TCustomForm::VisibleChanging() {
    if (!GetVisible()) PlaceOnShow();
}

namespace {

// The window system's frame around a window's bounds, across and down (title bar included): the
// window's own where the window system has told it; else that of the framed windows shown (not
// maximized: a maximized frame has no border); else a caption and two frames. Room for a frame
// wider than the one drawn would hold a window flush against the screen's edge away from it.
// Where no window manager draws frames (the offscreen platform of the tests), a caption and two
// frames are allowed for, as a window manager would draw them.
QSize WindowFrame(const QWidget* own) {
    const QSize typical(
        2 * GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME));
    if (MaximizedByHand()) return typical;
    auto margins = [](const QWidget* w) {
        if (const QWindow* h = w->windowHandle(); h && h->handle()) {
            const QMargins m = h->frameMargins();
            return QSize(m.left() + m.right(), m.top() + m.bottom());
        }
        return w->frameGeometry().size() - w->geometry().size();
    };
    if (own) {
        if (const QSize m = margins(own); m.height() > 0) return m;
    }
    QSize measured(0, 0);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            if (const QSize m = margins(w); m.height() > 0) measured = measured.expandedTo(m);
    return measured.height() > 0 ? measured : typical;
}

}  // namespace

// A top-level window larger than the work area is cut to it (its scroll bars then reach the
// rest) and kept inside it, so that no button lies off a small screen. The window system's title
// bar and frame lie outside our bounds: room is left for them.
void TCustomForm::FitToWorkArea() {
    if (GetParent() || FWindowState == wsMaximized) return;
    const TRect work = Screen->WorkAreaRect();
    const QSize frame = WindowFrame(HandleAllocated() ? OuterWidget() : nullptr);
    const int frameX = frame.width(), frameY = frame.height();
    const int h = std::min(GetHeight(), work.Height() - frameY);
    // Cut in height, the window gets a vertical bar: it grows by the bar's width where there is
    // room, so that no horizontal bar is needed for what fitted before.
    const int bar = h < GetHeight() && GetAutoScroll() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int w = std::min(GetWidth() + bar, work.Width() - frameX);
    int left = GetLeft(), top = GetTop();
    left = std::clamp(left, work.Left, std::max(work.Left, work.Right - frameX - w));
    top = std::clamp(top, work.Top, std::max(work.Top, work.Bottom - frameY - h));
    if (w == GetWidth() && h == GetHeight() && left == GetLeft() && top == GetTop()) return;
    // A fixed frame holds the window's size at the window system: let go while it shrinks.
    if (HandleAllocated()) {
        OuterWidget()->setMinimumSize(0, 0);
        OuterWidget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    SetBounds(left, top, w, h);
    ApplyWindowFlags();
}

void TCustomForm::PlaceOnShow() {
    auto fit = OnScopeExit([this] { FitToWorkArea(); });
    if (GetParent()) return;
    FitToWorkArea();  // centred with the size it will have
    TRect area;
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter: area = Screen->WorkAreaRect(); break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
        TCustomForm* center = FPosition == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(GetOwner()) : nullptr;
        if (!center) center = Application->GetMainForm();
        if (center == this || !center || !center->GetVisible()) center = nullptr;
        area = center ? center->GetBoundsRect() : Screen->WorkAreaRect();
        break;
    }
    default: return;
    }
    SetBounds(area.Left + (area.Width() - GetWidth()) / 2, area.Top + (area.Height() - GetHeight()) / 2, GetWidth(),
        GetHeight());
}

void TCustomForm::Show() {
    // Sound: a window shown maximised is maximised before it is mapped, so that the window
    // manager maps it at its final size and its first paint covers it whole. Mapped at its
    // normal size and grown afterwards, it could stay black beyond its normal bounds.
    if (FWindowState == wsMaximized && !MaximizedByHand() && !GetParent() && !GetVisible()) {
        HandleNeeded();
        if (QWidget* w = OuterWidget(); w && !w->isVisible()) w->setWindowState(w->windowState() | Qt::WindowMaximized);
    }
    // Sound: a window coming up shows its own face at once, not the windows behind it, while
    // its first paint is under way (a maximised designer takes a while for it).
    // The handle is not made for it: a window made before it is shown is placed otherwise.
    if (!GetParent() && !GetVisible() && HandleAllocated()) PrefillOnFirstMap(OuterWidget(), ToQColor(GetColor()));
    SetVisible(true);
    BringToFront();
    if (HandleAllocated()) {
        QWidget* w = OuterWidget();
        if (FWindowState == wsMaximized) {
            if (MaximizedByHand()) MaximizeByHand(this);
            else w->showMaximized();
        }
        w->raise();
        w->activateWindow();
        // Shown again: the focus goes back to the active control.
        if (w->isActiveWindow()) SetWindowFocus();
    }
}

void TCustomForm::ShowAndPaint(int timeoutMs) {
    Show();
    if (!HandleAllocated()) return;
    QWidget* w = OuterWidget();
    QElapsedTimer clock;
    clock.start();
    // Mapping is asynchronous on X11: before the window is exposed, painting shows nothing. The
    // wait sleeps until the window system answers (or the timer ends it), not spinning.
    while (!w->windowHandle() || !w->windowHandle()->isExposed()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) break;
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(int(left));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    w->repaint();
    QCoreApplication::processEvents();
    QGuiApplication::sync();
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::Release() {
    auto& r = Releasing();
    if (std::find(r.begin(), r.end(), this) != r.end()) return;
    r.push_back(this);
    PostDeletion(this);
}

TModalResult TCustomForm::ShowModal() {
    if (GetVisible() || !GetEnabled() || FFormState.Contains(fsModal))
        throw EInvalidOperation("Viditelné okno nelze zobrazit modálně.");
    if (GetCapture()) ReleaseCapture();
    Application->CancelHint();
    // The window active before this one gets the activation and its focus back at the end,
    // as the window system gives them back when a modal window closes.
    TCustomForm* before = Screen->ActiveForm();
    QPointer<QWidget> beforeWindow = before && before != this && before->HandleAllocated() ? before->OuterWidget()
                                                                                           : nullptr;
    // Sound: the control that has the keyboard focus now gets it back when this window closes,
    // whatever its form's active control became meanwhile (disabling the other windows takes
    // the focus from it); the keys then reach the list the user was in without another click.
    // Held by its window, which goes with the control.
    QPointer<QWidget> focusedBefore = GetFocus();
    FFormState.Include(fsModal);
    FModalResult = mrNone;
    HandleNeeded();
    // Modality as the class library has it: the other windows of the program are disabled
    // while the loop runs, not blocked by Qt, so that a caller may enable one of them again
    // (the designer does while a script stops inside its modal preview). Windows opened later
    // stay enabled; those disabled here get their state back at the end, before the window
    // active before takes the activation again.
    std::vector<QPointer<QWidget>> disabled;
    auto enableAgain = [&disabled] {
        for (const QPointer<QWidget>& w : std::exchange(disabled, {})) {
            if (!w) continue;
            // A form switched off meanwhile through its Enabled stays off.
            const TWinControl* c = FindControl(w.data());
            if (!c || c->GetEnabled()) EnableWindow(w.data(), true);
        }
    };
    auto enableOnFault = OnScopeExit(enableAgain);
    auto end = OnScopeExit([this] { FFormState.Exclude(fsModal); });
    TModalWindowScope owned(OuterWidget());
    Show();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == OuterWidget() || !w->isVisible() || !w->isEnabled()) continue;
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
        EnableWindow(w, false);
        disabled.emplace_back(w);
    }
    // Shown again after closing with no other window to activate, the window is still the
    // window system's focus window, which then reports no new activation: activate it here.
    if (QWidget* w = OuterWidget();
        w->windowHandle() && QGuiApplication::focusWindow() == w->windowHandle() && QApplication::activeWindow() != w)
        QApplication::setActiveWindow(w);
    if (gShowModalHook) {
        TShowModalHook hook = gShowModalHook;
        // After the activation and focus events of the showing.
        QTimer::singleShot(0, OuterWidget(), [hook, this] {
            gui_detail::Guarded([&] {
                for (int i = 0; i < 3; ++i) Application->ProcessMessages();
                hook(this);
            });
        });
    }
    while (FModalResult == mrNone) {
        Application->HandleMessage();
        if (Application->Terminated()) FModalResult = mrCancel;
        if (FModalResult != mrNone) CloseModal();
    }
    enableAgain();
    // OnHide runs before the caller sees the result, and may change it.
    Hide();
    TWinControl* back = focusedBefore ? FindControl(focusedBefore.data()) : nullptr;
    TCustomForm* backForm = back ? GetParentForm(back) : nullptr;
    if (backForm && backForm != this && !ContainsControl(back) && back->CanFocus()) {
        backForm->OuterWidget()->activateWindow();
        backForm->FActiveControl = back;
        backForm->SetWindowFocus();
    } else if (beforeWindow && before->GetVisible() && before->GetEnabled()) {
        beforeWindow->activateWindow();
        before->SetWindowFocus();
    }
    return FModalResult;
}

void TCustomForm::CloseModal() {
    if (!CloseQuery()) {
        FModalResult = mrNone;
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) FModalResult = mrNone;
    else if (action == caFree) Release();
}

void TCustomForm::SetMenu(TMainMenu* v) {
    FMenu = v;
    if (v) v->FreeNotification(this);
    MenuBarChanged();
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TScrollingWinControl::Notification(component, operation);
    if (operation == opRemove && component == FMenu) {
        FMenu = nullptr;
        FMenuBarOpen = nullptr;
        MenuBarChanged();
    }
}

void TCustomForm::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_NCCALCSIZE: {
        TScrollingWinControl::Dispatch(m);
        // The menu bar takes its rows above the client area.
        TRect& r = *reinterpret_cast<TRect*>(m.LParam);
        FMenuBarRect = TRect{};
        if (WantsMenuBar()) {
            const int h = std::min(MenuBarHeight(FMenu, r.Width()), std::max(r.Height(), 0));
            FMenuBarRect = Rect(r.Left, r.Top, r.Right, r.Top + h);
            r.Top += h;
        }
        return;
    }
    case WM_NCPAINT:
        TScrollingWinControl::Dispatch(m);
        if (m.WParam) PaintMenuBar(reinterpret_cast<HDC>(m.WParam));
        return;
    case WM_NCHITTEST:
        TScrollingWinControl::Dispatch(m);
        if (m.Result != HTCLIENT && HandleAllocated() && !IsRectEmpty(FMenuBarRect)) {
            const TPoint p = PointFromLParam(m.LParam);
            const QPoint local = OuterWidget()->mapFromGlobal(QPoint(p.X, p.Y));
            if (PtInRect(FMenuBarRect, Point(local.x(), local.y()))) m.Result = HTMENU;
        }
        return;
    case WM_NCLBUTTONDOWN:
        if (m.WParam == HTMENU && HandleAllocated()) {
            const TPoint p = PointFromLParam(m.LParam);
            const QPoint local = OuterWidget()->mapFromGlobal(QPoint(p.X, p.Y));
            if (TMenuItem* item = MenuBarItemAt(Point(local.x(), local.y()))) TrackMenuBarItem(item);
            return;
        }
        TScrollingWinControl::Dispatch(m);
        return;
    case WM_SYSCOMMAND:
        // Alt and a letter no control took: the bar's item with that "&" letter opens.
        if ((m.WParam & 0xFFF0) == SC_KEYMENU) {
            m.Result = 0;
            if (TMenuItem* item = MenuBarAccelItem(char32_t(m.LParam)); item && TrackMenuBarItem(item)) m.Result = 1;
            return;
        }
        TScrollingWinControl::Dispatch(m);
        return;
    case CM_DIALOGKEY:
        if (GetKeyState(VK_MENU) >= 0) {
            if (m.WParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
                SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
                m.Result = 1;
                return;
            }
            if (m.WParam == VK_LEFT || m.WParam == VK_RIGHT || m.WParam == VK_UP || m.WParam == VK_DOWN) {
                if (FActiveControl && FActiveControl->GetParent()) {
                    FActiveControl->GetParent()->SelectNext(
                        FActiveControl, m.WParam == VK_RIGHT || m.WParam == VK_DOWN, false);
                    m.Result = 1;
                }
                return;
            }
        }
        TWinControl::Dispatch(m);
        return;
    case WM_ACTIVATE:
        if (m.WParam != WA_INACTIVE) {
            FActive = true;
            Screen->FActiveForm = this;
            SetWindowFocus();
            Activate();
        } else {
            FActive = false;
            Deactivate();
        }
        return;
    case WM_SETFOCUS:
        // The form's own window got the focus: pass it on to the active control.
        if (FActiveControl && FActiveControl != this) SetWindowFocus();
        else SetFocusedControl(this);
        return;
    case WM_CLOSE: Close(); return;
    case WM_EXITSIZEMOVE:
        SystemMoveSizeEnded();
        TScrollingWinControl::Dispatch(m);
        return;
    case CM_TEXTCHANGED:
        if (HandleAllocated() && !GetParent()) OuterWidget()->setWindowTitle(QString::fromStdString(GetText()));
        TWinControl::Dispatch(m);
        return;
    case CM_SHOWINGCHANGED:
        if (GetVisible()) {
            // The first control in tab order gets the focus when nothing chose one.
            if (!FActiveControl) {
                if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FActiveControl = first;
            }
            // Sound: the windows it owns that were shown while it was not come up now, after it,
            // so that the window system stacks them above it: shown first, such a window would be
            // taken for a window of its own and go behind the owner at the owner's first click.
            // One still on the screen from an earlier showing is shown once more for the same reason.
            if (HandleAllocated() && !GetParent()) {
                const std::vector<int32_t> waiting = std::exchange(FOwnedWaiting, {});
                for (QObject* o : OuterWidget()->children()) {
                    auto* w = dynamic_cast<TQtWindowWidget*>(o);
                    if (!w || w->IsClient() || !w->isWindow() || w->Control() == this) continue;
                    const bool held = w->Control() && std::ranges::any_of(waiting, [w](int32_t handle) {
                        return TObject::FromHandle(handle) == w->Control();
                    });
                    if (!held && !w->isVisible()) continue;
                    // Without taking the activation from its owner.
                    const bool quiet = w->testAttribute(Qt::WA_ShowWithoutActivating);
                    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
                    if (w->isVisible()) w->hide();
                    w->show();
                    w->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
                }
            }
            if (OnShow) OnShow(this);
        } else if (OnHide) OnHide(this);
        return;
    default: TScrollingWinControl::Dispatch(m);
    }
}

void TCustomForm::HoldOwned(TWinControl* owned, bool hold) {
    std::erase_if(FOwnedWaiting, [owned](int32_t handle) {
        TObject* o = TObject::FromHandle(handle);
        return !o || o == owned;
    });
    if (hold) FOwnedWaiting.push_back(owned->Handle());
}

void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == FActiveControl) return;
    if (control && GetComponentState().Contains(csLoading)) {
        FActiveControl = control;
        return;
    }
    if (control && (!control->CanFocus() || !ContainsControl(control)))
        throw EInvalidOperation("Nelze přesunout fokus do zakázaného nebo skrytého okna.");
    FActiveControl = control;
    if (Showing()) SetWindowFocus();
}

void TCustomForm::SetWindowFocus() {
    if (!HandleAllocated()) return;
    if (FActiveControl) FActiveControl->HandleNeeded();
    TWinControl* target = FActiveControl && FActiveControl->HandleAllocated() ? FActiveControl : this;
    QWidget* now = QApplication::focusWidget();
    if (GetFocus() != target->WindowHandle() || !now || !now->isVisible()) ::SetFocus(target->WindowHandle());
}

void TCustomForm::FocusControl(TWinControl* control) {
    const bool wasActive = FActive;
    SetActiveControl(control);
    if (!wasActive && Showing()) SetWindowFocus();
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
    if (removing && control->ContainsControl(FFocusedControl)) FFocusedControl = control->GetParent();
    if (control->ContainsControl(FActiveControl)) {
        FActiveControl = nullptr;
        if (!removing && Showing()) SetWindowFocus();
    }
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
    ++FFocusCount;
    const int count = FFocusCount;
    FActiveControl = control != this ? control : nullptr;
    Screen->FActiveControl = control;
    Screen->FActiveForm = this;
    if (control->ControlState().Contains(csFocusing)) return false;
    control->FControlState.Include(csFocusing);
    auto clear = OnScopeExit([control] { control->FControlState.Exclude(csFocusing); });
    // A handler that moves the focus elsewhere ends this change.
    auto send = [&](TWinControl* c, UINT msg) {
        c->Perform(msg);
        return count == FFocusCount;
    };
    if (Screen->FFocusedForm != this) {
        if (TCustomForm* old = Screen->FFocusedForm) {
            Screen->FFocusedForm = nullptr;
            if (!send(old, CM_DEACTIVATE)) return false;
        }
        Screen->FFocusedForm = this;
        if (!send(this, CM_ACTIVATE)) return false;
    }
    if (!FFocusedControl) FFocusedControl = this;
    if (FFocusedControl != control) {
        while (FFocusedControl && !FFocusedControl->ContainsControl(control)) {
            TWinControl* leaving = FFocusedControl;
            FFocusedControl = leaving->GetParent();
            if (!send(leaving, CM_EXIT)) return false;
        }
        while (FFocusedControl != control) {
            TWinControl* c = control;
            while (c->GetParent() != FFocusedControl) c = c->GetParent();
            FFocusedControl = c;
            if (!send(c, CM_ENTER)) return false;
        }
        Perform(CM_FOCUSCHANGED, 0, LPARAM(control));
        // On a window that scrolls, the control taking the focus comes into view (Tab to a
        // button below the visible part of a fitted window).
        if (GetAutoScroll() && control != this) ScrollInView(control);
    }
    return true;
}

void TCustomForm::SendCancelMode(TControl* sender) {
    if (FActiveControl) FActiveControl->Perform(CM_CANCELMODE, 0, LPARAM(sender));
}

bool TCustomForm::CanFocus() const { return GetVisible() && GetEnabled(); }

void TCustomForm::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation("Nelze přesunout fokus do zakázaného nebo skrytého okna.");
    HandleNeeded();
    if (QWidget* w = OuterWidget(); w && w->isVisible()) w->activateWindow();
    SetWindowFocus();
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

void TCustomForm::Close() {
    // A modal form ends through its loop, which asks CloseQuery and OnClose.
    if (FFormState.Contains(fsModal)) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    const bool main = TApplicationAccess::Peek() && Application->GetMainForm() == this;
    if (action == caHide || action == caMinimize) Hide();
    if (main) Application->Terminate();
    if (action == caFree) {
        Hide();
        Release();
    }
}

// --- TDataModule -------------------------------------------------------------------------------

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) { Screen->AddDataModule(this); }

TDataModule::~TDataModule() {
    if (OnDestroy) OnDestroy(this);
    if (TScreen* s = TScreenAccess::Peek()) s->RemoveDataModule(this);
}

void TDataModule::AfterConstruction() {
    if (OnCreate) OnCreate(this);
}

// --- stored definitions --------------------------------------------------------------------------

namespace {

// References waiting for their module, keyed by the module's name. A holder that goes away
// takes its waiting references with it.
class TFixups : public TComponent {
public:
    TFixups() : TComponent(nullptr) {}
    struct TEntry {
        TComponent* Holder;
        std::string Module, Name;
        std::function<void(TComponent*)> Assign;
    };
    std::vector<TEntry> Entries;

protected:
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op != opRemove) return;
        std::erase_if(Entries, [c](const TEntry& e) { return e.Holder == c; });
    }
};

TFixups& Fixups() {
    static TFixups* f = new TFixups;  // lives for the process; nothing to free at exit
    return *f;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Waiting references inside one window are keyed by the window itself, not by a name.
std::string OwnKey(const TComponent* root) { return "\x01" + std::to_string(reinterpret_cast<uintptr_t>(root)); }

}  // namespace

TComponent* FindGlobalComponent(const std::string& name) {
    if (name.empty()) return nullptr;
    TScreen* s = TScreenAccess::Peek();
    if (!s) return nullptr;
    for (int i = 0; i < s->FormCount(); ++i)
        if (SameName(s->Forms(i)->GetName(), name) && !s->Forms(i)->GetComponentState().Contains(csLoading))
            return s->Forms(i);
    for (int i = 0; i < s->DataModuleCount(); ++i)
        if (SameName(s->DataModules(i)->GetName(), name) && !s->DataModules(i)->GetComponentState().Contains(csLoading))
            return s->DataModules(i);
    return nullptr;
}

void ResolveReferences(TComponent* module) {
    auto& entries = Fixups().Entries;
    std::vector<TFixups::TEntry> ready;
    for (auto it = entries.begin(); it != entries.end();) {
        if (SameName(it->Module, module->GetName())) {
            ready.push_back(std::move(*it));
            it = entries.erase(it);
        } else ++it;
    }
    for (auto& e : ready) {
        TComponent* target = e.Name.empty() ? module : module->FindComponent(e.Name);
        if (target) e.Assign(target);
    }
}

int PendingReferenceCount() { return int(Fixups().Entries.size()); }

TFormLoader::TFormLoader(TComponent* root) : FRoot(root) { FRoot->BeginLoading(); }

TFormLoader::~TFormLoader() {
    // A build function that threw leaves its components half made: close the bracket anyway so
    // that the window can still be freed cleanly.
    if (!FFinished) {
        for (TComponent* c : FLoading)
            if (c->GetComponentState().Contains(csLoading)) c->TComponent::Loaded();
        if (FRoot->GetComponentState().Contains(csLoading)) FRoot->TComponent::Loaded();
    }
}

void TFormLoader::Adopt(TComponent* c, const std::string& name, TWinControl* parent) {
    c->BeginLoading();
    FLoading.push_back(c);
    c->SetName(name);
    if (parent) {
        if (auto* control = dynamic_cast<TControl*>(c)) control->SetParent(parent);
    }
}

void TFormLoader::Reference(TComponent* holder, const std::string& path, std::function<void(TComponent*)> assign) {
    const size_t dot = path.find('.');
    std::string module = dot == std::string::npos ? std::string() : path.substr(0, dot);
    std::string name = dot == std::string::npos ? path : path.substr(dot + 1);
    if (module.empty() || SameName(module, FRoot->GetName())) {
        // Same window: after everything is made, before Loaded.
        Fixups().Entries.push_back({holder, OwnKey(FRoot), name, std::move(assign)});
        holder->FreeNotification(&Fixups());
        return;
    }
    if (TComponent* m = FindGlobalComponent(module)) {
        if (TComponent* target = m->FindComponent(name)) assign(target);
        return;
    }
    holder->FreeNotification(&Fixups());
    Fixups().Entries.push_back({holder, module, name, std::move(assign)});
}

void TFormLoader::Finish() {
    if (FFinished) return;
    FFinished = true;
    // References inside this window first: every component exists now.
    const std::string self = OwnKey(FRoot);
    auto& entries = Fixups().Entries;
    std::vector<TFixups::TEntry> own;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->Module == self) {
            own.push_back(std::move(*it));
            it = entries.erase(it);
        } else ++it;
    }
    for (auto& e : own)
        if (TComponent* target = FRoot->FindComponent(e.Name)) e.Assign(target);
    FRoot->Loaded();
    for (TComponent* c : FLoading) c->Loaded();
    if (auto* w = dynamic_cast<TWinControl*>(FRoot)) w->Realign();
    ResolveReferences(FRoot);
}

// --- THintWindow -------------------------------------------------------------------------------

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
    SetColor(clInfoBk);
    GetFont()->Assign(Screen->HintFont());
    SetVisible(false);
}

void THintWindow::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT;
    params.WndParent = nullptr;
}

void THintWindow::Dispatch(TMessage& m) {
    if (m.Msg == WM_NCHITTEST) {
        m.Result = HTTRANSPARENT;
        return;
    }
    TCustomControl::Dispatch(m);
}

TRect THintWindow::CalcHintRect(int maxWidth, const std::string& hint) {
    Canvas()->Font()->Assign(GetFont());
    TRect r = Rect(0, 0, maxWidth, 0);
    DrawText(Canvas()->Handle(), hint, -1, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    r.Right += 6;
    r.Bottom += 2;
    return r;
}

void THintWindow::ActivateHint(const TRect& r, const std::string& hint) {
    SetCaption(hint);
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    HandleNeeded();
    SetVisible(true);
    Invalidate();
}

void THintWindow::ReleaseHandle() {
    if (GetVisible()) SetVisible(false);
}

bool THintWindow::Active() const { return GetVisible() && HandleAllocated(); }

void THintWindow::Paint() {
    TCanvas* c = Canvas();
    TRect r = GetClientRect();
    c->Brush()->SetColor(GetColor());
    c->FillRect(r);
    c->Font()->Assign(GetFont());
    c->Font()->SetColor(clInfoText);
    c->Brush()->SetStyle(bsClear);
    r.Left += 2;
    r.Top += 1;
    DrawText(c->Handle(), GetCaption(), -1, r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}
