#include "platform/gui/WindowPrefill.h"

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

namespace {

using TChangeAttributes = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t, uint32_t, const void*);

// The X library Qt's window system plugin has loaded; not linked by us, as only X11 has it.
TChangeAttributes ChangeAttributes() {
    static const TChangeAttributes change = [] {
        void* lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        return lib ? reinterpret_cast<TChangeAttributes>(dlsym(lib, "xcb_change_window_attributes")) : nullptr;
    }();
    return change;
}

xcb_connection_t* Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Takes the background away again at the window's first exposure, by which the server has
// filled it: later exposures are Qt's to paint, as before.
class TDropBackground : public QObject {
public:
    explicit TDropBackground(QWindow* window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Expose) return false;
        auto* window = static_cast<QWindow*>(watched);
        if (!window->isExposed()) return false;
        if (xcb_connection_t* c = Connection(); c && ChangeAttributes()) {
            const uint32_t none = XCB_BACK_PIXMAP_NONE;
            ChangeAttributes()(c, xcb_window_t(window->winId()), XCB_CW_BACK_PIXMAP, &none);
        }
        window->removeEventFilter(this);
        deleteLater();
        return false;
    }
};

void Fill(QWidget* window, const QColor& colour) {
    xcb_connection_t* c = Connection();
    QWindow* handle = window->windowHandle();
    if (!c || !handle) return;
    // A true-colour pixel; the server keeps the bits of the window's depth.
    const uint32_t pixel = 0xFF000000u | (colour.rgb() & 0xFFFFFFu);
    ChangeAttributes()(c, xcb_window_t(window->winId()), XCB_CW_BACK_PIXEL, &pixel);
    new TDropBackground(handle);
}

// Waits for Qt to make the window's native window, which it maps right after: the native
// window is not made early, since a window made before it is shown is placed otherwise.
class TFillWhenMade : public QObject {
public:
    TFillWhenMade(QWidget* window, const QColor& colour) : QObject(window), FColour(colour) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::WinIdChange) return false;
        auto* window = static_cast<QWidget*>(watched);
        window->removeEventFilter(this);
        deleteLater();
        if (!window->isVisible()) Fill(window, FColour);
        return false;
    }

private:
    QColor FColour;
};

}  // namespace

void PrefillOnFirstMap(QWidget* window, const QColor& colour) {
    if (!window || !window->isWindow() || window->isVisible()) return;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !Connection() || !ChangeAttributes()) return;
    if (window->testAttribute(Qt::WA_WState_Created)) Fill(window, colour);
    else new TFillWhenMade(window, colour);
}
