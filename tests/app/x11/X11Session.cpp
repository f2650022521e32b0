#include "tests/app/x11/X11Session.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <type_traits>

#include "platform/gui/Application.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "tests/common/Scratch.h"

namespace x11test {
namespace {

std::string gProblem = "the X session has not started";
bool gInstalled = false;  // the programs of the session are there

std::string FindProgram(const char* name) {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        const std::string p = std::string(dir) + name;
        if (access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
}

// Output of a command (its standard output only).
std::string Run(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        std::array<char, 4096> buf{};
        size_t n = 0;
        while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
        pclose(f);
    }
    return out;
}

// The home the server and the window manager run in: a folder of their own inside the test's
// scratch folder, made before the first of them starts and removed after the last ended. With the
// home of whoever ran the tests, openbox wrote its log into their ~/.cache/openbox.
class TScratchHome {
public:
    bool Make() {
        try {
            FRoot = scratch::MakeFolder("karomil-x11");
        } catch (const std::exception&) {
            return false;
        }
        return scratch::MakeHome(FRoot);
    }
    // In the child, before it starts the program.
    void Enter() const {
        for (const auto& [name, folder] : scratch::HomeVariables(FRoot)) setenv(name.c_str(), folder.c_str(), 1);
    }
    void Remove() {
        std::error_code ec;
        if (!FRoot.empty()) std::filesystem::remove_all(FRoot, ec);
        FRoot.clear();
    }

private:
    std::string FRoot;
};

TScratchHome gHome;

// Starts a program that ends with this process (the parent's death signals it), in the session's
// own home.
pid_t Spawn(const std::vector<std::string>& argv, int keepFd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    gHome.Enter();
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const char* log = getenv("KAROMIL_X11_LOG");
    if (!freopen(log ? log : "/dev/null", "a", stdout) || !freopen(log ? log : "/dev/null", "a", stderr)) _exit(126);
    execv(args[0], args.data());
    _exit(127);
}

// Asks the window manager for the frame of a window of our own, which it answers from its event
// loop in its turn, and waits for the answer with `wait` (true when it came).
bool FrameExtentsAnswered(const std::function<bool(const std::function<bool()>&)>& wait);

class TSession : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string xvfb = FindProgram("Xvfb"), openbox = FindProgram("openbox");
        const std::string xprop = FindProgram("xprop"), xdotool = FindProgram("xdotool");
        if (xvfb.empty() || openbox.empty() || xprop.empty() || xdotool.empty()) {
            gProblem = "Xvfb, openbox, xprop or xdotool is not installed (tools/deps.sh installs them)";
            return;
        }
        gInstalled = true;
        if (!gHome.Make()) {
            gProblem = "no scratch home for the X session";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            gProblem = "no pipe";
            return;
        }
        // The server picks a free display and writes its number to the pipe.
        FServer = Spawn(
            {xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            gProblem = "Xvfb did not start";
            return;
        }
        const std::string display = ":" + number;
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // The window manager is up when it has announced itself on the root window and its event
        // loop answers: announced, it may still be starting, and a window mapped then was left
        // unmanaged, never shown. One that ended before (a slow machine) is started again.
        const auto poll = [](const std::function<bool()>& done) {
            QElapsedTimer clock;
            clock.start();
            while (!done()) {
                if (clock.elapsed() >= TestKit::kHangMs) return false;
                QThread::msleep(20);
            }
            return true;
        };
        for (int attempt = 0; attempt < 3; ++attempt) {
            FWindowManager = Spawn({openbox, "--sm-disable"});
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < TestKit::kHangMs) {
                if (Run(xprop + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos &&
                    FrameExtentsAnswered(poll)) {
                    gProblem.clear();
                    return;
                }
                if (waitpid(FWindowManager, nullptr, WNOHANG) == FWindowManager) {
                    FWindowManager = 0;
                    break;  // it ended: start it again
                }
                QThread::msleep(50);
            }
            if (FWindowManager > 0) {  // it never announced itself: the next one replaces it
                kill(FWindowManager, SIGTERM);
                waitpid(FWindowManager, nullptr, 0);
                FWindowManager = 0;
            }
        }
        gProblem = "openbox did not start on " + display;
    }
    // The window manager and the server end with the tests and are waited for, so that what
    // they remove as they end (the server's lock file and socket under /tmp) is gone when the
    // process is; their home goes after them.
    void TearDown() override {
        for (pid_t* child : {&FWindowManager, &FServer}) {
            if (*child <= 0) continue;
            kill(*child, SIGTERM);
            waitpid(*child, nullptr, 0);
            *child = 0;
        }
        gHome.Remove();
    }

private:
    pid_t FServer = 0, FWindowManager = 0;
};

[[maybe_unused]] ::testing::Environment* const kSession = ::testing::AddGlobalTestEnvironment(new TSession);

std::vector<unsigned long> Ids(const std::string& text) {
    std::vector<unsigned long> ids;
    size_t at = 0;
    while ((at = text.find("0x", at)) != std::string::npos) {
        size_t end = 0;
        ids.push_back(std::stoul(text.substr(at), &end, 16));
        at += end;
    }
    return ids;
}

// The mouse events the program was told of, with their kind and screen point (an event handed
// on to a parent widget shows more than once), seen before any filter of the program takes it.
class TMouseLog : public QObject {
public:
    static TMouseLog& Get() {
        static TMouseLog* const log = [] {
            auto* l = new TMouseLog;
            qApp->installEventFilter(l);
            return l;
        }();
        return *log;
    }
    struct TSeen {
        QEvent::Type Type = QEvent::None;
        QPoint At;
    };
    // Waits until an event of that kind (at that screen point, when given) came after mark.
    bool WaitSince(size_t mark, QEvent::Type type, const QPoint* at = nullptr) const {
        return TestKit::WaitFor([&] {
            for (size_t i = mark; i < FSeen.size(); ++i)
                if (FSeen[i].Type == type && (!at || FSeen[i].At == *at)) return true;
            return false;
        });
    }
    size_t Mark() const { return FSeen.size(); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            FSeen.push_back({e->type(), static_cast<QMouseEvent*>(e)->globalPosition().toPoint()});
            return false;
        default: return false;
        }
    }

private:
    std::vector<TSeen> FSeen;
};

}  // namespace

const std::string& SessionProblem() { return gProblem; }
bool SessionInstalled() { return gInstalled; }

std::vector<unsigned long> Stacking() { return Ids(Run("xprop -root _NET_CLIENT_LIST_STACKING")); }

unsigned long ActiveWindow() {
    const std::vector<unsigned long> ids = Ids(Run("xprop -root _NET_ACTIVE_WINDOW"));
    return ids.empty() ? 0 : ids.front();
}

// The xdotool words that bring the pointer to a point, each followed by a blank: a move that
// waits until the pointer has moved, or none when it stands there already. xdotool's --sync
// waits for a motion, and a move to the point the pointer stands on makes none: the wait would
// last until xdotool gives up, about a quarter-minute, for nothing.
namespace {
std::string PointerTo(int x, int y) {
    const std::string there = std::to_string(x) + " " + std::to_string(y);
    const bool standing =
        Run("xdotool getmouselocation").rfind("x:" + std::to_string(x) + " y:" + std::to_string(y) + " ", 0) == 0;
    return standing ? std::string() : "mousemove --sync " + there + " ";
}
}  // namespace

void ClickAt(int x, int y) { Run("xdotool " + PointerTo(x, y) + "click 1"); }

void DoubleClickAt(int x, int y) { Run("xdotool " + PointerTo(x, y) + "click --repeat 2 --delay 60 1"); }

bool PressAt(int x, int y) {
    TMouseLog& log = TMouseLog::Get();
    const size_t mark = log.Mark();
    Run("xdotool " + PointerTo(x, y) + "mousedown 1");
    return log.WaitSince(mark, QEvent::MouseButtonPress);
}

bool MovePointerTo(int x, int y) {
    TMouseLog& log = TMouseLog::Get();
    const size_t mark = log.Mark();
    const QPoint at(x, y);
    const std::string move = PointerTo(x, y);
    // Standing there already, the pointer makes no motion for the program to be told of.
    if (move.empty()) return true;
    Run("xdotool " + move);
    return log.WaitSince(mark, QEvent::MouseMove, &at);
}

bool ReleaseButton() {
    TMouseLog& log = TMouseLog::Get();
    const size_t mark = log.Mark();
    Run("xdotool mouseup 1");
    return log.WaitSince(mark, QEvent::MouseButtonRelease);
}

void LetGo() { Run("xdotool mouseup 1"); }

bool MoveAlong(QPoint from, QPoint to, int steps) {
    bool told = true;
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        told = MovePointerTo(p.x(), p.y()) && told;
    }
    return told;
}

bool Drag(QPoint from, QPoint to, int steps) {
    bool told = PressAt(from.x(), from.y());
    told = MoveAlong(from, to, steps) && told;
    return ReleaseButton() && told;
}

bool DragTitleBar(QPoint from, QPoint to) {
    // Each step once the window manager has handled the one before: motions that reach it
    // before it has taken the press for a drag are lost to the move.
    Run("xdotool " + PointerTo(from.x(), from.y()) + "mousedown 1");
    bool caughtUp = WindowManagerCaughtUp();
    for (int step = 1; step <= 8; ++step) {
        const QPoint p = from + (to - from) * step / 8;
        const std::string move = PointerTo(p.x(), p.y());
        if (move.empty()) continue;
        Run("xdotool " + move);
        caughtUp = WindowManagerCaughtUp() && caughtUp;
    }
    Run("xdotool mouseup 1");
    return WindowManagerCaughtUp() && caughtUp;
}

QPoint MenuBarItemCenter(TCustomForm* f, TMenuItem* item) {
    for (const auto& [shown, r] : f->MenuBarItems())
        if (shown == item) return f->OuterWidget()->mapToGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    return {};
}

::testing::AssertionResult ChooseListRow(TWidgetControl* combo, int row) {
    const TPoint arrow = combo->ClientToScreen(Point(combo->GetWidth() - 6, combo->GetHeight() / 2));
    ClickAt(arrow.X, arrow.Y);
    auto* box = qobject_cast<QComboBox*>(combo->WidgetIfMade());
    QWidget* list = box ? box->view()->window() : nullptr;
    if (!TestKit::WaitFor([&] { return list && Exposed(list) && !IsRectEmpty(TestKit::OpenListRow(combo, row)); }))
        return ::testing::AssertionFailure() << "the list never showed row " << row << " on the screen";
    const TRect r = TestKit::OpenListRow(combo, row);
    const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    if (!MovePointerTo(x, y)) return ::testing::AssertionFailure() << "the move onto row " << row << " never came";
    if (!PressAt(x, y)) return ::testing::AssertionFailure() << "the press on row " << row << " never came";
    if (!ReleaseButton()) return ::testing::AssertionFailure() << "the release on row " << row << " never came";
    if (TestKit::WaitFor([list] { return !list->isVisible(); })) return ::testing::AssertionSuccess();
    const QRect at = list->frameGeometry();
    return ::testing::AssertionFailure() << "the list stayed open after the click at " << x << "," << y << " on row "
                                         << row << " (its row " << box->view()->currentIndex().row()
                                         << " current; the list at " << at.x() << "," << at.y() << " " << at.width()
                                         << "x" << at.height() << ")";
}

void PressKey(const std::string& key) { Run("xdotool key " + key); }

bool Exposed(QWidget* w) { return w && w->windowHandle() && w->windowHandle()->isExposed(); }

bool Exposed(TCustomForm* f) { return f->HandleAllocated() && Exposed(f->OuterWidget()); }

std::string Describe(unsigned long window) {
    const std::string id = std::to_string(window);
    std::string info = Run("xwininfo -id " + id + " -children 2>&1 | grep -E 'Map State|Parent window'; xprop -id " +
        id + " WM_STATE _NET_WM_STATE WM_TRANSIENT_FOR 2>&1");
    std::replace(info.begin(), info.end(), '\n', ';');
    return info;
}

namespace {
// The window w, on the screen and active for the window manager and for the program (active()).
::testing::AssertionResult BringUpWindow(QWidget* w, const std::function<bool()>& active) {
    const auto id = static_cast<unsigned long>(w->winId());
    if (!TestKit::WaitFor([w] { return Exposed(w); }))
        return ::testing::AssertionFailure() << "never exposed: " << Describe(id);
    // Whether the window manager activates a new window is known once it has handled its mapping.
    const bool caughtUp = WindowManagerCaughtUp();
    const QRect frame = w->frameGeometry(), inner = w->geometry();
    const bool click = ActiveWindow() != id && inner.top() > frame.top();
    if (click) ClickAt(frame.center().x(), (frame.top() + inner.top()) / 2);
    if (TestKit::WaitFor([&] { return ActiveWindow() == id && active(); })) return ::testing::AssertionSuccess();
    const QWidget* qtActive = QApplication::activeWindow();
    const std::vector<unsigned long> stacking = Stacking();
    return ::testing::AssertionFailure() << "the window manager's active window " << ActiveWindow() << ", this window "
                                         << id << " (" << (active() ? "active" : "inactive")
                                         << " to the program, stacked at "
                                         << std::find(stacking.begin(), stacking.end(), id) - stacking.begin() << " of "
                                         << stacking.size() << "); Qt's active window "
                                         << (qtActive ? qtActive->windowTitle().toStdString() : "none")
                                         << "; the title bar " << (click ? "clicked" : "not clicked") << ", frame "
                                         << frame.top() << " over " << inner.top()
                                         << (caughtUp ? "" : "; the window manager never caught up") << "; "
                                         << Describe(id);
}
}  // namespace

::testing::AssertionResult BringUp(TCustomForm* f) {
    return BringUpWindow(f->OuterWidget(), [f] { return f->Active(); });
}

::testing::AssertionResult BringUp(QWidget* w) {
    if (!w) return ::testing::AssertionFailure() << "no window";
    return BringUpWindow(w, [w] { return w->isActiveWindow(); });
}

QImage GrabArea(const QRect& area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || area.isEmpty()) return QImage();
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

void ShotScreen(const std::string& name) {
    const char* dir = std::getenv("KAROMIL_SHOT_DIR");
    if (!dir || !*dir) return;
    QDir().mkpath(QString::fromUtf8(dir));
    GrabArea(QGuiApplication::primaryScreen()->geometry())
        .save(QString::fromUtf8(dir) + "/" + QString::fromStdString(name));
}

namespace {
// Every function used, named once: declared as members and looked up by the same list.
#define KAROMIL_XCB_FUNCTIONS(X)       \
    X(xcb_connect)                     \
    X(xcb_connection_has_error)        \
    X(xcb_disconnect)                  \
    X(xcb_flush)                       \
    X(xcb_generate_id)                 \
    X(xcb_get_setup)                   \
    X(xcb_setup_roots_iterator)        \
    X(xcb_get_geometry)                \
    X(xcb_get_geometry_reply)          \
    X(xcb_translate_coordinates)       \
    X(xcb_translate_coordinates_reply) \
    X(xcb_get_image)                   \
    X(xcb_get_image_reply)             \
    X(xcb_get_image_data)              \
    X(xcb_get_image_data_length)       \
    X(xcb_create_window)               \
    X(xcb_destroy_window)              \
    X(xcb_intern_atom)                 \
    X(xcb_intern_atom_reply)           \
    X(xcb_delete_property)             \
    X(xcb_get_property)                \
    X(xcb_get_property_reply)          \
    X(xcb_get_property_value)          \
    X(xcb_get_property_value_length)   \
    X(xcb_send_event)

// The X client library is the one Qt's platform plugin has loaded already; its functions are
// looked up there rather than linked, so the tests need no link of their own to it.
struct TXcb {
#define KAROMIL_XCB(name) decltype(&::name) name = nullptr;
    KAROMIL_XCB_FUNCTIONS(KAROMIL_XCB)
#undef KAROMIL_XCB
    bool Loaded = false;

    static const TXcb& Get() {
        static const TXcb xcb = [] {
            TXcb x;
            void* const lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
            if (!lib) return x;
            bool all = true;
            auto load = [&](auto& fn, const char* name) {
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
                all = all && fn;
            };
#define KAROMIL_XCB(name) load(x.name, #name);
            KAROMIL_XCB_FUNCTIONS(KAROMIL_XCB)
#undef KAROMIL_XCB
            x.Loaded = all;
            return x;
        }();
        return xcb;
    }
};

template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

// A connection of its own to the session's server, closed when it goes.
class TXcbConnection {
public:
    TXcbConnection() : x(TXcb::Get()) {
        if (x.Loaded) c = x.xcb_connect(nullptr, nullptr);
    }
    ~TXcbConnection() {
        if (c) x.xcb_disconnect(c);
    }
    TXcbConnection(const TXcbConnection&) = delete;
    TXcbConnection& operator=(const TXcbConnection&) = delete;
    bool Ok() const { return c && !x.xcb_connection_has_error(c); }
    xcb_window_t Root() const { return x.xcb_setup_roots_iterator(x.xcb_get_setup(c)).data->root; }
    xcb_atom_t Atom(const char* name) const {
        TReply<xcb_intern_atom_reply_t> r(
            x.xcb_intern_atom_reply(c, x.xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    const TXcb& x;
    xcb_connection_t* c = nullptr;
};
}  // namespace

bool WindowManagerCaughtUp() {
    return FrameExtentsAnswered([](const std::function<bool()>& done) { return TestKit::WaitFor(done); });
}

namespace {
bool FrameExtentsAnswered(const std::function<bool(const std::function<bool()>&)>& wait) {
    const TXcbConnection session;
    if (!session.Ok()) return false;
    const TXcb& x = session.x;
    xcb_connection_t* c = session.c;
    const xcb_window_t root = session.Root();
    const xcb_atom_t request = session.Atom("_NET_REQUEST_FRAME_EXTENTS"), extents = session.Atom("_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) return false;
    // A window that is never shown: the window manager only estimates its frame.
    const xcb_window_t w = x.xcb_generate_id(c);
    x.xcb_create_window(
        c, XCB_COPY_FROM_PARENT, w, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    auto ask = [&] {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = w;
        message.type = request;
        x.xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&message));
        x.xcb_flush(c);
    };
    ask();
    // A window manager still starting drops what it is sent: unanswered, the request is sent again
    // now and then. Any answer comes after the first request, so it says the same.
    int unanswered = 0;
    const bool answered = wait([&] {
        TReply<xcb_get_property_reply_t> r(
            x.xcb_get_property_reply(c, x.xcb_get_property(c, 0, w, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr),
            &std::free);
        if (r && r->type == XCB_ATOM_CARDINAL) return true;
        if (++unanswered % 25 == 0) ask();
        return false;
    });
    x.xcb_destroy_window(c, w);
    x.xcb_flush(c);
    return answered;
}
}  // namespace

bool AskMaximized(unsigned long window, bool maximized) {
    const TXcbConnection session;
    if (!session.Ok()) return false;
    const TXcb& x = session.x;
    xcb_connection_t* c = session.c;
    const xcb_window_t root = session.Root();
    const xcb_atom_t state = session.Atom("_NET_WM_STATE"), vert = session.Atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                     horz = session.Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    // What the window manager has set on the window.
    auto isMaximized = [&] {
        TReply<xcb_get_property_reply_t> r(
            x.xcb_get_property_reply(
                c, x.xcb_get_property(c, 0, xcb_window_t(window), state, XCB_ATOM_ATOM, 0, 32), nullptr),
            &std::free);
        if (!r || r->format != 32) return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(x.xcb_get_property_value(r.get()));
        const int n = x.xcb_get_property_value_length(r.get()) / 4;
        return std::find(atoms, atoms + n, vert) != atoms + n && std::find(atoms, atoms + n, horz) != atoms + n;
    };
    // A request that reaches openbox while it is still settling a window it mapped maximized is
    // sometimes dropped: once it has handled one and the state is not the one asked, it is asked
    // again, as a person clicks the button again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = xcb_window_t(window);
        ask.type = state;
        ask.data.data32[0] = maximized ? 1 : 0;  // add or remove
        ask.data.data32[1] = vert;
        ask.data.data32[2] = horz;
        ask.data.data32[3] = 2;  // from a pager: a person's own request
        x.xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&ask));
        x.xcb_flush(c);
        if (!WindowManagerCaughtUp()) return false;
        if (isMaximized() == maximized) return true;
    }
    return false;
}

QImage GrabWindowAside(unsigned long window) {
    const TXcbConnection session;
    if (!session.Ok()) return QImage();
    const TXcb& x = session.x;
    xcb_connection_t* c = session.c;
    const xcb_window_t root = session.Root();
    const xcb_window_t w = xcb_window_t(window);
    TReply<xcb_get_geometry_reply_t> size(x.xcb_get_geometry_reply(c, x.xcb_get_geometry(c, w), nullptr), &std::free);
    TReply<xcb_translate_coordinates_reply_t> at(
        x.xcb_translate_coordinates_reply(c, x.xcb_translate_coordinates(c, w, root, 0, 0), nullptr), &std::free);
    if (!size || !at || size->width == 0 || size->height == 0) return QImage();
    const int width = size->width, height = size->height;
    TReply<xcb_get_image_reply_t> pixels(x.xcb_get_image_reply(c,
                                             x.xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, at->dst_x, at->dst_y,
                                                 uint16_t(width), uint16_t(height), ~0u),
                                             nullptr),
        &std::free);
    // The virtual screen the session starts has 24 bits in 32-bit pixels. A window reaching
    // beyond the screen cannot be read whole: null.
    if (!pixels || pixels->depth != 24 || x.xcb_get_image_data_length(pixels.get()) != width * height * 4)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), x.xcb_get_image_data(pixels.get()) + size_t(y) * width * 4, size_t(width) * 4);
    return image;
}

}  // namespace x11test
