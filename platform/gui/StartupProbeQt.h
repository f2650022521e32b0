#pragma once
// A window's first paint, for a Qt program.
//
// TFirstPaintWatch calls a function once, from the event loop, after the watched window (or any
// widget in it: a form's client may cover it whole) has been painted for the first time.
//
// TStartupProbe is the start-up timing hook built on it: with KAROMIL_STARTUP_PROBE=<fd> in the
// environment, the line "shown" is written to that file descriptor after the first paint and
// quit is called. The start-up benchmark (bench/bench_startup.cpp) reads the line; without the
// variable nothing is watched. Qt only, so that the benchmark's minimal Qt program uses the same
// hook as the application (which reaches it through StartupProbe.h).

#include <unistd.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdlib>
#include <functional>
#include <string>

class TFirstPaintWatch : public QObject {
public:
    // Call before the window is shown. The window is asked for at each paint, since a form may
    // make its top-level widget anew; it may answer nullptr (gone: the watch then waits on in
    // vain, at the cost of one comparison per paint). then must not throw.
    static void Watch(std::function<QWidget*()> window, std::function<void()> then) {
        qApp->installEventFilter(new TFirstPaintWatch(std::move(window), std::move(then)));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !FFired && o->isWidgetType()) {
            QWidget* window = FWindow();
            if (window && static_cast<QWidget*>(o)->window() == window) {
                FFired = true;
                qApp->removeEventFilter(this);
                // Once the paint event has been handled, not when it starts.
                QTimer::singleShot(0, this, [this] {
                    FThen();
                    deleteLater();
                });
            }
        }
        return false;
    }

private:
    TFirstPaintWatch(std::function<QWidget*()> window, std::function<void()> then)
        : QObject(qApp), FWindow(std::move(window)), FThen(std::move(then)) {}
    std::function<QWidget*()> FWindow;
    std::function<void()> FThen;
    bool FFired = false;
};

class TStartupProbe {
public:
    // Watches the window when the variable names a descriptor; call before it is shown. quit
    // runs from the event loop; it must not throw.
    static void Watch(std::function<QWidget*()> window, std::function<void()> quit) {
        const char* fd = std::getenv("KAROMIL_STARTUP_PROBE");
        if (!fd || !*fd) return;
        TFirstPaintWatch::Watch(std::move(window), [fd = std::atoi(fd), quit = std::move(quit)] {
            const std::string line = "shown\n";
            if (::write(fd, line.data(), line.size()) < 0) {}
            ::close(fd);
            quit();
        });
    }
};
