#include "platform/gui/TestKit.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <algorithm>

#include "platform/gui/ControlsPrivate.h"

// Qt's own entry for window-system mouse input (what its test library uses).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
    Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace TestKit {

void EnsureApplication() {
    EnsureQtApplication();
    (void)Application.Get();
}

void ProcessEvents() {
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

bool WaitFor(const std::function<bool()>& done, int boundMs) {
    const QDeadlineTimer bound(boundMs);
    for (;;) {
        ProcessEvents();
        if (done()) return true;
        if (bound.hasExpired()) return false;
        QThread::msleep(2);
    }
}

void ShowAndActivate(TCustomForm* form) {
    form->Show();
    form->HandleNeeded();
    QWidget* w = form->OuterWidget();
    w->show();
    w->activateWindow();
    ProcessEvents();
}

namespace {

// The client widget and point that receive input for c at p.
QWidget* Target(TControl* c, TPoint& p) {
    while (!dynamic_cast<TWinControl*>(c)) {
        p.X += c->GetLeft();
        p.Y += c->GetTop();
        c = c->GetParent();
    }
    auto* w = static_cast<TWinControl*>(c);
    w->HandleNeeded();
    // A ready-made widget filling the client area (an edit, a button) is what lies under
    // the pointer there.
    QWidget* client = w->ClientWidget();
    // Outside the client area, in the window's frame: a scroll bar lies there, or else the
    // frame itself, whose input the client's widget hands on by the pointer's screen place.
    if (!client->rect().contains(p.X, p.Y)) {
        QWidget* outer = w->OuterWidget();
        const QPoint inOuter = client->mapTo(outer, QPoint(p.X, p.Y));
        QWidget* frameChild = outer->rect().contains(inOuter) ? outer->childAt(inOuter) : nullptr;
        if (frameChild && frameChild != client && !client->isAncestorOf(frameChild) &&
            !dynamic_cast<TQtWindowWidget*>(frameChild)) {
            const QPoint local = frameChild->mapFrom(outer, inOuter);
            p = {local.x(), local.y()};
            return frameChild;
        }
        return client;
    }
    QWidget* hosted = client->childAt(p.X, p.Y);
    if (hosted && !dynamic_cast<TQtWindowWidget*>(hosted)) {
        while (QWidget* deeper = hosted->childAt(hosted->mapFrom(client, QPoint(p.X, p.Y)))) {
            if (dynamic_cast<TQtWindowWidget*>(deeper)) break;
            hosted = deeper;
        }
        const QPoint local = hosted->mapFrom(client, QPoint(p.X, p.Y));
        p = {local.x(), local.y()};
        return hosted;
    }
    return client;
}

Qt::MouseButtons gHeld;
// Where a press began while buttons are held: the window system keeps sending the mouse there
// (Qt's implicit grab), as a scroll bar's thumb follows a drag that leaves the bar.
QPointer<QWidget> gGrab;

// The time a user's hand did it; 0 for now. A double click's events carry one time, as the
// window system stamps them, however long the program took over the first click.
void SendMouse(TControl* c, TPoint p, QEvent::Type type, Qt::MouseButton b, Qt::MouseButtons held,
    Qt::KeyboardModifiers mods, uint64_t stamp = 0) {
    EnsureApplication();
    QWidget* w = Target(c, p);
    QPointF local(p.X, p.Y);
    const QPointF global = w->mapToGlobal(local);
    // The real window system sends to the widget under the pointer, or to the one holding
    // Qt's implicit grab during a press. Only a press on a ready-made widget of the frame (a
    // scroll bar) takes the grab here: our own windows follow the capture instead.
    if (type == QEvent::MouseButtonPress && held == b) {
        auto* parent = dynamic_cast<TQtWindowWidget*>(w->parentWidget());
        const bool inFrame = parent && !parent->IsClient() && !dynamic_cast<TQtWindowWidget*>(w);
        gGrab = inFrame ? w : nullptr;
    }
    QWidget* receiver = w;
    if (gGrab && type != QEvent::MouseButtonPress && gGrab != w) {
        receiver = gGrab;
        local = receiver->mapFromGlobal(global);
    }
    if (type == QEvent::MouseButtonRelease && held == Qt::NoButton) gGrab = nullptr;
    QMouseEvent e(type, local, local, global, b, held, mods);
    e.setTimestamp(stamp ? stamp : PlatformTickCount());
    QCoreApplication::sendEvent(receiver, &e);
}

}  // namespace

void MouseMove(TControl* c, TPoint p, Qt::MouseButtons held, Qt::KeyboardModifiers mods) {
    SendMouse(c, p, QEvent::MouseMove, Qt::NoButton, held | gHeld, mods);
}

void MouseDown(TControl* c, TPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    gHeld |= b;
    SendMouse(c, p, QEvent::MouseButtonPress, b, gHeld, mods);
}

void MouseUp(TControl* c, TPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    gHeld &= ~Qt::MouseButtons(b);
    SendMouse(c, p, QEvent::MouseButtonRelease, b, gHeld, mods);
}

void Click(TControl* c, TPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    MouseDown(c, p, b, mods);
    MouseUp(c, p, b, mods);
}

void DblClick(TControl* c, TPoint p) {
    const uint64_t now = PlatformTickCount();
    gHeld |= Qt::LeftButton;
    SendMouse(c, p, QEvent::MouseButtonPress, Qt::LeftButton, gHeld, Qt::NoModifier, now);
    gHeld &= ~Qt::MouseButtons(Qt::LeftButton);
    SendMouse(c, p, QEvent::MouseButtonRelease, Qt::LeftButton, gHeld, Qt::NoModifier, now);
    gHeld |= Qt::LeftButton;
    SendMouse(c, p, QEvent::MouseButtonDblClick, Qt::LeftButton, gHeld, Qt::NoModifier, now);
    gHeld &= ~Qt::MouseButtons(Qt::LeftButton);
    SendMouse(c, p, QEvent::MouseButtonRelease, Qt::LeftButton, gHeld, Qt::NoModifier, now);
}

void Wheel(TControl* c, TPoint p, int angleDelta) {
    EnsureApplication();
    QWidget* w = Target(c, p);
    QPointF local(p.X, p.Y);
    const QPointF global = w->mapToGlobal(local);
    const uint64_t stamp = PlatformTickCount();
    // The window system's wheel goes to the widget under the pointer and, while that one leaves
    // it (a line edit hosted in an editor has no use for it), on to its parents up to the
    // window. An event sent by hand would stop at the first widget, so the walk is made here.
    while (w) {
        QWheelEvent e(local, global, QPoint(), QPoint(0, angleDelta), gHeld, Qt::NoModifier, Qt::NoScrollPhase, false);
        e.setTimestamp(stamp);
        if (QCoreApplication::sendEvent(w, &e) && e.isAccepted()) break;
        if (w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation)) break;
        local += w->pos();
        w = w->parentWidget();
    }
}

namespace {
Qt::MouseButtons gSystemHeld;

void SendSystemMouse(QWidget* w, QPoint p, QEvent::Type type, Qt::MouseButton b) {
    const QPointF global = w->mapToGlobal(QPointF(p));
    QWidget* top = w->window();
    QWindow* window = top->windowHandle();
    if (!window) return;
    if (type == QEvent::MouseButtonPress) gSystemHeld |= b;
    if (type == QEvent::MouseButtonRelease) gSystemHeld &= ~Qt::MouseButtons(b);
    qt_handleMouseEvent(
        window, top->mapFromGlobal(global), global, gSystemHeld, b, type, Qt::NoModifier, int(PlatformTickCount()));
}
void SendSystemMouse(TControl* c, TPoint p, QEvent::Type type, Qt::MouseButton b) {
    EnsureApplication();
    QWidget* w = Target(c, p);
    SendSystemMouse(w, QPoint(p.X, p.Y), type, b);
}
}  // namespace

void SystemMouseDown(TControl* c, TPoint p, Qt::MouseButton b) { SendSystemMouse(c, p, QEvent::MouseButtonPress, b); }
void SystemMouseUp(TControl* c, TPoint p, Qt::MouseButton b) { SendSystemMouse(c, p, QEvent::MouseButtonRelease, b); }
void SystemMouseMove(TControl* c, TPoint p) { SendSystemMouse(c, p, QEvent::MouseMove, Qt::NoButton); }
void SystemClick(TControl* c, TPoint p, Qt::MouseButton b) {
    SystemMouseDown(c, p, b);
    SystemMouseUp(c, p, b);
}
void SystemClick(QWidget* w, QPoint p) {
    SendSystemMouse(w, p, QEvent::MouseMove, Qt::NoButton);
    SendSystemMouse(w, p, QEvent::MouseButtonPress, Qt::LeftButton);
    SendSystemMouse(w, p, QEvent::MouseButtonRelease, Qt::LeftButton);
}

namespace {
QAbstractItemView* OpenList(TWidgetControl* combo) {
    auto* box = qobject_cast<QComboBox*>(combo->WidgetIfMade());
    if (!box || !box->view() || !box->view()->isVisible()) return nullptr;
    return box->view();
}
}  // namespace

TRect OpenListRow(TWidgetControl* combo, int row) {
    QAbstractItemView* list = OpenList(combo);
    if (!list) return TRect{};
    QRect r = list->visualRect(
        list->model()->index(row, static_cast<QComboBox*>(combo->WidgetIfMade())->modelColumn()));
    r = r.intersected(list->viewport()->rect());
    if (r.isEmpty()) return TRect{};
    const QPoint topLeft = list->viewport()->mapToGlobal(r.topLeft());
    return TRect{topLeft.x(), topLeft.y(), topLeft.x() + r.width(), topLeft.y() + r.height()};
}

bool SystemClickOpenListRow(TWidgetControl* combo, int row) {
    const TRect r = OpenListRow(combo, row);
    if (r.Right <= r.Left) return false;
    QWidget* popup = OpenList(combo)->window();
    QWindow* window = popup->windowHandle();
    if (!window) return false;
    const QPointF global((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        qt_handleMouseEvent(window, popup->mapFromGlobal(global), global, held,
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type, Qt::NoModifier, int(PlatformTickCount()));
        ProcessEvents();
    };
    send(QEvent::MouseMove, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    return true;
}

namespace {
void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers mods, const std::string& text, bool repeat = false) {
    EnsureApplication();
    // A key let go after its window lost the focus still reaches the application, which keeps
    // the keyboard state: otherwise the key would stay down for whatever comes next.
    QObject* w = QApplication::focusWidget();
    if (!w && type == QEvent::KeyRelease) w = qApp;
    if (!w) return;
    QKeyEvent e(type, key, mods, QString::fromStdString(text), repeat);
    e.setTimestamp(PlatformTickCount());
    QCoreApplication::sendEvent(w, &e);
}
}  // namespace

void KeyDown(int qtKey, Qt::KeyboardModifiers mods, const std::string& text, bool autoRepeat) {
    SendKey(QEvent::KeyPress, qtKey, mods, text, autoRepeat);
}
void KeyUp(int qtKey, Qt::KeyboardModifiers mods) { SendKey(QEvent::KeyRelease, qtKey, mods, ""); }

void Key(int qtKey, Qt::KeyboardModifiers mods, const std::string& text) {
    KeyDown(qtKey, mods, text);
    ProcessEvents();
    KeyUp(qtKey, mods);
    ProcessEvents();
    // The modifiers are let go too, as a hand on a keyboard does: a Ctrl held over from one
    // key would otherwise change the next test's keys.
    const std::pair<Qt::KeyboardModifier, int> held[] = {
        {Qt::ControlModifier, Qt::Key_Control}, {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::AltModifier, Qt::Key_Alt}};
    for (const auto& [modifier, key] : held) {
        if (!(mods & modifier)) continue;
        KeyUp(key, mods);  // Qt's event for a modifier key reports that key's own bit toggled
        mods &= ~modifier;
        ProcessEvents();
    }
}

QImage Grab(TControl* c) {
    EnsureApplication();
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        w->HandleNeeded();
        return w->OuterWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    TPoint p{0, 0};
    QWidget* w = Target(c, p);
    return w->grab(QRect(p.X, p.Y, c->GetWidth(), c->GetHeight())).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage GrabWindows() {
    EnsureApplication();
    ProcessEvents();
    QRect area;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->isVisible()) area |= w->geometry();
    if (area.isEmpty()) return QImage();
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (QWidget* w : windows)
        if (w->isVisible()) painter.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    return picture;
}

// --- spy ----------------------------------------------------------------------------------------

TMessageSpy::TMessageSpy(TControl* c, std::vector<UINT> ignore) : FControl(c), FIgnore(std::move(ignore)) {
    c->WindowProc = [this](TMessage& m) {
        if (std::find(FIgnore.begin(), FIgnore.end(), m.Msg) == FIgnore.end()) {
            FMessages.push_back(m);
            if (Log) Log->emplace_back(FControl, m.Msg);
        }
        FControl->WndProc(m);
    };
}

TMessageSpy::~TMessageSpy() { FControl->WindowProc = nullptr; }

std::vector<UINT> TMessageSpy::Ids() const {
    std::vector<UINT> ids;
    for (auto& m : FMessages) ids.push_back(m.Msg);
    return ids;
}

std::vector<UINT> TMessageSpy::DefaultIgnored() {
    return {WM_NCHITTEST, WM_SETCURSOR, WM_PAINT, WM_NCPAINT, WM_ERASEBKGND, CM_HITTEST, CM_MOUSEENTER, CM_MOUSELEAVE,
        WM_NCCALCSIZE, CM_HINTSHOW};
}

// --- modal answers ------------------------------------------------------------------------------

TModalAnswerer::TModalAnswerer(int answer) : FAnswer(answer) {
    EnsureApplication();
    SetMessageBoxHandler([this](const std::string& text, const std::string&, UINT) {
        FTexts.push_back(text);
        return FAnswer;
    });
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [this] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && FQtDialogs) {
            FTexts.push_back(d->windowTitle().toStdString());
            d->done(FAnswer == IDOK ? QDialog::Accepted : QDialog::Rejected);
        }
    });
    t->start();
    FTimer = t;
}

TModalAnswerer::~TModalAnswerer() {
    delete static_cast<QTimer*>(FTimer);
    SetMessageBoxHandler(nullptr);
}

namespace {
// Clicks a button of each message box once it is shown, from the box's own loop.
class TBoxClickFilter : public QObject {
public:
    TBoxClickFilter(int button, std::vector<std::string>* texts) : FButton(button), FTexts(texts) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* box = e->type() == QEvent::Show ? qobject_cast<QMessageBox*>(o) : nullptr;
        if (!box) return false;
        FTexts->push_back(box->text().toStdString());
        QPointer<QMessageBox> guard(box);
        const int button = FButton;
        QMetaObject::invokeMethod(
            this,
            [guard, button] {
                if (!guard) return;
                QAbstractButton* b = guard->button(QMessageBox::StandardButton(button));
                if (b) SystemClick(b, b->rect().center());
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    int FButton;
    std::vector<std::string>* FTexts;
};
}  // namespace

TBoxClicker::TBoxClicker(int button) : FButton(button) {
    EnsureApplication();
    auto* filter = new TBoxClickFilter(FButton, &FTexts);
    qApp->installEventFilter(filter);
    FFilter = filter;
}

TBoxClicker::~TBoxClicker() { delete static_cast<TBoxClickFilter*>(FFilter); }

int LastNetCatches() { return gui_detail::LastNetCatches(); }

// --- clock ----------------------------------------------------------------------------------------

TFakeClock::TFakeClock(DWORD start) : FNow(start) {
    SetTickSource([this] { return FNow; });
}
TFakeClock::~TFakeClock() { SetTickSource(nullptr); }

}  // namespace TestKit
