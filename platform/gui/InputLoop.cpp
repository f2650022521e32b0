/*
 * Runs a nested Qt event loop whose application-wide filter turns key and mouse events into
 * TLoopInput records for one handler and consumes them, while a timer feeds empty Tick records.
 * The filter lives on RunInputLoop's stack and refers to the handler and the loop. A frameless
 * round widget owned by TScrollOriginMark draws the scrolling origin.
 */
#include "platform/gui/InputLoop.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <exception>

#include "platform/gui/InputState.h"

namespace {

// Only right and middle are told apart; any other value, including the NoButton of a plain move,
// reads as mbLeft.
TMouseButton ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

class TInputFilter : public QObject {
public:
    TInputFilter(const std::function<bool(const TLoopInput&)>& handler, QEventLoop& loop)
        : FHandler(handler), FLoop(loop) {}
    std::exception_ptr Error;

    // After Finish, inputs still queued before exec returns, ticks included, are dropped, so the
    // handler is not called again after answering false. A throw is kept in Error rather than
    // crossing Qt's dispatch.
    void Deliver(const TLoopInput& in) {
        if (FDone) return;
        try {
            if (!FHandler(in)) Finish();
        } catch (...) {
            Error = std::current_exception();
            Finish();
        }
    }
    void Finish() {
        FDone = true;
        FLoop.quit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        (void)watched;
        TLoopInput in;
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            in.Kind = e->type() == QEvent::KeyPress ? TLoopInput::KeyDown : TLoopInput::KeyUp;
            in.Key = gui_detail::VirtualKeyOf(k);
            break;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(e);
            const QPointF g = m->globalPosition();
            in.Screen = TPoint{int(g.x()), int(g.y())};
            in.Button = ButtonOf(m->button());
            in.Kind = e->type() == QEvent::MouseMove      ? TLoopInput::MouseMove
                : e->type() == QEvent::MouseButtonPress   ? TLoopInput::ButtonDown
                : e->type() == QEvent::MouseButtonRelease ? TLoopInput::ButtonUp
                                                          : TLoopInput::DoubleClick;
            break;
        }
        case QEvent::Wheel: in.Kind = TLoopInput::Wheel; break;
        case QEvent::ShortcutOverride: return true;
        default: return false;
        }
        Deliver(in);
        return true;  // the input was the loop's
    }

private:
    // A reference, not a copy: it stays valid because RunInputLoop outlives the filter it creates.
    const std::function<bool(const TLoopInput&)>& FHandler;
    QEventLoop& FLoop;
    bool FDone = false;
};

}  // namespace

void RunInputLoop(const std::function<bool(const TLoopInput&)>& handler, int tickMs) {
    QEventLoop loop;
    TInputFilter filter(handler, loop);
    qApp->installEventFilter(&filter);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&filter] { filter.Deliver(TLoopInput{}); });
    // With tickMs of zero or less the timer never starts and no Tick records arrive.
    if (tickMs > 0) tick.start(tickMs);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, [&filter] { filter.Finish(); });
    loop.exec();
    // The timer is stopped and the filter removed before rethrowing, so no event or timeout
    // reaches the stack-held filter once it is gone.
    tick.stop();
    qApp->removeEventFilter(&filter);
    if (filter.Error) std::rethrow_exception(filter.Error);
}

// --- the origin mark -------------------------------------------------------------------------------

namespace {

class TMarkWindow : public QWidget {
public:
    explicit TMarkWindow(int kind)
        : QWidget(nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                  Qt::WindowTransparentForInput),
          FKind(kind) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        resize(TScrollOriginMark::Size, TScrollOriginMark::Size);
        // The mask ellipse spans Size+1 pixels, one more than the window, so the outline drawn
        // over 0..Size-1 falls inside it.
        setMask(QRegion(0, 0, TScrollOriginMark::Size + 1, TScrollOriginMark::Size + 1, QRegion::Ellipse));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // With Size 28, m is 14: the centre dot covers 12..16, and the arrows point at 4 and 23 on
        // each axis, each with an 8-wide base 4 pixels further in.
        const int s = TScrollOriginMark::Size, m = s / 2;
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(palette().color(QPalette::WindowText));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(0, 0, s - 1, s - 1);
        p.setBrush(palette().color(QPalette::WindowText));
        p.drawEllipse(m - 2, m - 2, 4, 4);
        auto triangle = [&](QPoint a, QPoint b, QPoint c) { p.drawPolygon(QPolygon() << a << b << c); };
        // Kind 1 skips these, kind 2 skips the next pair; any other kind draws all four.
        if (FKind != 1) {  // up and down
            triangle(QPoint(m, 4), QPoint(m - 4, 8), QPoint(m + 4, 8));
            triangle(QPoint(m, s - 5), QPoint(m - 4, s - 9), QPoint(m + 4, s - 9));
        }
        if (FKind != 2) {  // left and right
            triangle(QPoint(4, m), QPoint(8, m - 4), QPoint(8, m + 4));
            triangle(QPoint(s - 5, m), QPoint(s - 9, m - 4), QPoint(s - 9, m + 4));
        }
    }

private:
    int FKind;
};

}  // namespace

// Placing the top-left at centre minus Size/2 puts the mark's middle on the point: centre (100,
// 200) gives (86, 186).
TScrollOriginMark::TScrollOriginMark(TPoint centre, int kind) : FWindow(new TMarkWindow(kind)) {
    FWindow->move(centre.X - Size / 2, centre.Y - Size / 2);
    FWindow->show();
}

TScrollOriginMark::~TScrollOriginMark() { delete FWindow; }

QWidget* TScrollOriginMark::Window() const { return FWindow; }
