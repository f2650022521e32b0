/*
 * Maps a Windows-style message and application API onto Qt. EnsureQtApplication creates the Qt
 * application on first need, with a notify override that catches what any event handler lets
 * escape and passes it to Application->HandleException. Posted messages wait in one process-wide
 * deque, which a single QObject empties when a custom event posted by WakeDrain reaches it.
 * TApplication reports exceptions, maps message box flags onto QMessageBox buttons and shows hints
 * through two shared single-shot timers, while TScreen keeps the cursor table, font list, form
 * lists and screen geometry. The application and screen objects are made lazily by their Get
 * accessors, and ShutdownQtApplication tears down components, queue and hooks before deleting Qt's
 * application.
 */
#include "platform/gui/Application.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QCursor>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <deque>
#include <filesystem>

#include "platform/db/DB.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/ControlsPrivate.h"
#include "platform/gui/Forms.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/ModalOwner.h"
#include "platform/gui/QtEntry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Shutdown.h"

KAROMIL_IMPLEMENT_CLASS(TApplication, TComponent)
KAROMIL_IMPLEMENT_CLASS(TScreen, TComponent)

namespace {

// --- the Qt application with the last net of the exception barrier -----------------------------

int gNetCatches = 0;

class TQtApplicationImpl : public QApplication {
public:
    TQtApplicationImpl(int& argc, char** argv) : QApplication(argc, argv) {}
    // Every event Qt delivers passes here: the running control is marked, input is noted,
    // RouteInput may consume it, and only then does Qt dispatch it. After a catch it returns true,
    // so Qt treats the event as handled.
    bool notify(QObject* receiver, QEvent* e) override {
        try {
            // The receiver's control (a window of ours, or a ready-made widget on one) runs from
            // here. Inside the net: what marking it raises stops here too.
            gui_detail::TCodeRunning running(
                receiver && receiver->isWidgetType() ? ControlOfWidget(static_cast<QWidget*>(receiver)) : nullptr);
            gui_detail::NoteInput(e);
            // True means our routing consumed the event, and Qt's own dispatch is skipped.
            if (gui_detail::RouteInput(receiver, e)) return true;
            return QApplication::notify(receiver, e);
        } catch (...) {
            // Every entry catches at its own frame (QtEntry.h); this catches what one missed,
            // so that nothing unwinds further through Qt. Shown, and the loop goes on.
            ++gNetCatches;
            Application->HandleException(nullptr, std::current_exception());
            return true;
        }
    }
};

// Set only when EnsureQtApplication created the QApplication. ShutdownQtApplication deletes the Qt
// application only in that case, so one made elsewhere is left alone.
bool gOurs = false;
// When set, MessageBox returns this handler's answer instead of showing a QMessageBox.
TMessageBoxHandler gMessageBox;
// When set, PlatformTickCount returns its value instead of the elapsed-time clock.
TTickSource gTicks;

// --- the posted-message queue --------------------------------------------------------------------

const QEvent::Type DrainEvent = QEvent::Type(QEvent::registerEventType());

// A function-local static is built on first use, whatever order the statics of other files are
// initialised in.
std::deque<TMsg>& Queue() {
    static std::deque<TMsg> q;
    return q;
}

// Pending is true from the moment WakeDrain posts the drain event until event() starts serving it,
// so messages posted in between ride on that same event.
class TQueueDrain : public QObject {
public:
    bool Pending = false;

protected:
    bool event(QEvent* e) override {
        if (e->type() != DrainEvent) return QObject::event(e);
        // Cleared before draining, so a message posted by a handler during this round posts a
        // fresh drain event. For example, with 3 messages queued, a handler that posts a 4th
        // leaves n at 3, and the 4th waits for that new event.
        Pending = false;
        // Only what is queued now: a handler that posts again is served on the next round.
        size_t n = Queue().size();
        // The emptiness test matters because a handler may shrink the queue mid-round, through
        // PurgePosted or a shutdown.
        while (n-- > 0 && !Queue().empty()) {
            TMsg m = Queue().front();
            Queue().pop_front();
            gui_detail::Guarded([&] {
                // A message without a window is a thread message: only WM_QUIT does anything (it
                // ends Run through Terminate), and any other is dropped.
                if (!m.hwnd) {
                    if (m.message == WM_QUIT) Application->Terminate();
                    return;
                }
                // If the control has been destroyed since the message was posted, the handle no
                // longer resolves and the message is dropped.
                TWinControl* c = FindControl(m.hwnd);
                if (!c) return;
                gui_detail::SetMessageTime(m.time, GetMessagePos());
                // Key messages from the queue pass the control's pre-processing first, as the
                // class library's message loop does.
                if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST &&
                    c->Perform(CN_BASE + m.message, m.wParam, m.lParam) != 0)
                    return;
                // Checked again because pre-processing runs arbitrary code that may destroy the
                // control. Dispatch happens only if the handle still belongs to the same control.
                if (FindControl(m.hwnd) == c) c->Perform(m.message, m.wParam, m.lParam);
            });
        }
        return true;
    }
};

// Created on first use by the thread that first posts, which owns the object for Qt's event
// delivery.
TQueueDrain& Drain() {
    static TQueueDrain* d = new TQueueDrain;  // lives as long as the process
    return *d;
}

// At most one drain event is in flight. For example, five PostMessage calls made before the loop
// runs post one event, and that event serves all five.
void WakeDrain() {
    TQueueDrain& d = Drain();
    if (d.Pending) return;
    d.Pending = true;
    QCoreApplication::postEvent(&d, new QEvent(DrainEvent));
}

// --- hint timers -----------------------------------------------------------------------------------

struct THintTimers {
    QTimer Show;
    QTimer Hide;
};
// Created once and never destroyed; single-shot, so each start gives one timeout. The TApplication
// constructor connects to them.
THintTimers& HintTimers() {
    static THintTimers* t = nullptr;
    if (!t) {
        t = new THintTimers;
        t->Show.setSingleShot(true);
        t->Hide.setSingleShot(true);
    }
    return *t;
}

TApplication* gApplication = nullptr;
TScreen* gScreen = nullptr;

}  // namespace

// Does nothing if any QCoreApplication already exists, whoever made it; locale and translator are
// then not touched. argc and argv are static because QApplication keeps references to them for its
// whole life.
void EnsureQtApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "karomil";
    static char* argv[] = {name, nullptr};
    auto* app = new TQtApplicationImpl(argc, argv);  // lives as long as the process
    gOurs = true;
    // The program speaks Czech whatever the machine's locale: Qt's own dialogs and buttons too.
    // Without the translations installed they stay in English, which is no reason to fail.
    // Qt's own dialogs and controls write dates, month names and sizes in Czech too.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    // Parented to the application, so it is deleted together with it.
    auto* czech = new QTranslator(app);
    if (czech->load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(czech);
}

// False once ShutdownQtApplication has run, and when the Qt application was created elsewhere.
bool QtApplicationIsOurs() { return gOurs && QCoreApplication::instance(); }

// The order matters: the hint and all components go first while Qt is alive, then queued messages
// for their windows are cleared, then the hooks run, and the Qt application is deleted last.
void ShutdownQtApplication() {
    if (gApplication) {
        gApplication->CancelHint();
        gApplication->DestroyComponents();
    }
    Queue().clear();
    // Process-wide objects holding fonts, pixmaps or windows go while Qt still runs.
    RunShutdownHooks();
    if (gOurs) {
        delete QCoreApplication::instance();
        gOurs = false;
    }
}

void gui_detail::ReportEntryException(std::exception_ptr e) noexcept {
    try {
        Application->HandleException(nullptr, e);
    } catch (...) {
        // Only the application object's first creation can throw here (out of memory): the
        // report is dropped rather than let anything unwind into Qt.
    }
}

// A zero-delay single shot runs the report from the event loop after the current entry has
// unwound. The drain object is the context, and it is never destroyed, so the report is not
// cancelled by its context going away.
void gui_detail::ReportLater(std::exception_ptr e) noexcept {
    try {
        QTimer::singleShot(0, &Drain(), [e] { ReportEntryException(e); });
    } catch (...) {
        // Out of memory while queueing the report: dropped, as above.
    }
}

int gui_detail::LastNetCatches() noexcept { return gNetCatches; }

// Removes every queued message for one window. A null handle does nothing, so thread messages are
// never purged here.
void gui_detail::PurgePosted(HWND w) {
    if (!w) return;
    auto& q = Queue();
    q.erase(std::remove_if(q.begin(), q.end(), [w](const TMsg& m) { return m.hwnd == w; }), q.end());
}

// Returns false for a handle that no control owns; a null window posts a thread message. The
// timestamp is taken at post time, and the drain later hands it to the handler.
bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    EnsureQtApplication();
    if (window && !FindControl(window)) return false;
    Queue().push_back(TMsg{window, msg, wParam, lParam, PlatformTickCount()});
    WakeDrain();
    return true;
}

// Returns the first queued message that matches, searching from the front; without PM_REMOVE the
// message stays queued. A null window matches any window.
bool PeekMessage(TMsg& msg, HWND window, UINT msgMin, UINT msgMax, UINT removeFlags) {
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (window && it->hwnd != window) continue;
        // A range of 0 to 0 means no message filter; any other range is inclusive at both ends.
        if ((msgMin || msgMax) && (it->message < msgMin || it->message > msgMax)) continue;
        // The quit request stays queued: it is never removed by a filter.
        if (it->message == WM_QUIT && (removeFlags & PM_REMOVE)) {
            msg = *it;
            return true;
        }
        msg = *it;
        if (removeFlags & PM_REMOVE) q.erase(it);
        return true;
    }
    return false;
}

void SetTickSource(TTickSource source) { gTicks = std::move(source); }

// With no tick source set, the clock starts on the first call, so ticks count milliseconds from
// that call, not from process start.
DWORD PlatformTickCount() {
    if (gTicks) return gTicks();
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return DWORD(timer.elapsed());
}

void SetMessageBoxHandler(TMessageBoxHandler handler) { gMessageBox = std::move(handler); }

// --- system values -------------------------------------------------------------------------------

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return Screen->Width();
    case SM_CYSCREEN: return Screen->Height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    default: return 0;
    }
}

// Fixed values; they are not read from any desktop setting.
UINT GetDoubleClickTime() { return 500; }
int WheelScrollLines() { return 3; }

// --- globals -----------------------------------------------------------------------------------------

TApplication* TApplicationAccess::Get() {
    if (!gApplication) {
        EnsureQtApplication();
        gApplication = new TApplication(nullptr);  // lives as long as the process
    }
    return gApplication;
}
TApplication* TApplicationAccess::Peek() noexcept { return gApplication; }

// Same lazy pattern as the application object; the screen object is created after the Qt
// application.
TScreen* TScreenAccess::Get() {
    if (!gScreen) {
        EnsureQtApplication();
        gScreen = new TScreen(nullptr);
    }
    return gScreen;
}
TScreen* TScreenAccess::Peek() noexcept { return gScreen; }

TMouse* TMouseAccess::Get() {
    static TMouse mouse;
    return &mouse;
}

// --- TApplication ------------------------------------------------------------------------------------

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
    QObject::connect(&HintTimers().Show, &QTimer::timeout, [this] {
        gui_detail::Guarded([this] {
            TPoint p;
            GetCursorPos(p);
            ActivateHint(p);
        });
    });
    QObject::connect(&HintTimers().Hide, &QTimer::timeout, [this] { gui_detail::Guarded([this] { CancelHint(); }); });
}

TApplication::~TApplication() = default;

// Errors that a dataset cannot raise (in a destructor, while a module loads, in a blob stream's
// clean-up) reach the user in the error box like every other, not only the standard error.
void TApplication::Initialize() {
    // The hook lets dataset code that cannot throw send its errors to HandleException with the
    // dataset as sender.
    EnsureQtApplication();
    TDataSet::SetHandleExceptionHook([](TDataSet* ds) { Application->HandleException(ds); });
}

// The first form created becomes the main form. Later forms and components that are not forms
// change nothing.
void TApplication::FormCreated(TComponent* instance) {
    if (auto* f = dynamic_cast<TCustomForm*>(instance); f && !FMainForm) FMainForm = f;
}

// Each HandleMessage call blocks until events arrive; the loop ends only after Terminate sets
// FTerminated.
void TApplication::Run() {
    if (FMainForm) FMainForm->Show();
    while (!FTerminated) HandleMessage();
}

// Never waits. Posted events, the drain event among them, are sent first, then whatever else is
// pending is processed.
void TApplication::ProcessMessages() {
    EnsureQtApplication();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Blocks until at least one event has been processed, then runs OnIdle once and updates the action
// lists. The value OnIdle sets in done is not used.
void TApplication::HandleMessage() {
    EnsureQtApplication();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    bool done = true;
    if (OnIdle && !FTerminated) OnIdle(this, done);
    if (!FTerminated) UpdateActionLists();
}

// Only visible forms are minimized; Restore affects only forms whose state is minimized.
void TApplication::Minimize() {
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* f = Screen->Forms(i);
        if (f->GetVisible()) f->SetWindowState(wsMinimized);
    }
}

void TApplication::Restore() {
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* f = Screen->Forms(i);
        if (f->GetWindowState() == wsMinimized) f->SetWindowState(wsNormal);
    }
}

// Reads the Linux /proc link to the running executable and gives an empty string if that fails.
std::string TApplication::ExeName() const {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// Waking the dispatcher makes a processEvents call blocked in HandleMessage return, so Run sees
// the flag without waiting for another event.
void TApplication::Terminate() {
    FTerminated = true;
    if (auto* d = QThread::currentThread()->eventDispatcher()) d->wakeUp();
}

void TApplication::HandleException(TObject* sender) { HandleException(sender, std::current_exception()); }

// A null pointer is ignored and not counted, while EAbort is counted but shown to no one. Mouse
// capture is cancelled before the report, so a control in the middle of a drag does not keep the
// mouse under the box. Exceptions not derived from std::exception reach the outer catch and are
// dropped after being counted.
void TApplication::HandleException(TObject* sender, std::exception_ptr ep) {
    if (!ep) return;
    ++FExceptionCount;
    try {
        try {
            std::rethrow_exception(ep);
        } catch (const EAbort&) {
            return;
        } catch (const Exception& e) {
            if (TWinControl* holder = FindControl(GetCapture())) holder->Perform(WM_CANCELMODE);
            if (OnException) OnException(sender, e);
            else ShowException(e);
        } catch (const std::exception& e) {
            Exception wrapped(ExceptionText(e));  // Czech, not "std::bad_alloc"
            if (TWinControl* holder = FindControl(GetCapture())) holder->Perform(WM_CANCELMODE);
            if (OnException) OnException(sender, wrapped);
            else ShowException(wrapped);
        }
    } catch (...) {
        // A fault while reporting a fault is dropped: it must not reach Qt.
    }
}

// A message not ending in a period gets one, so "Disk full" is shown as "Disk full."; an empty
// message stays empty.
void TApplication::ShowException(const Exception& e) {
    std::string msg = e.Message();
    if (!msg.empty() && msg.back() != '.') msg += '.';
    MessageBox(msg, FTitle, MB_OK | MB_ICONSTOP);
}

// Capture and any hint are cancelled before either path, so the installed handler and the Qt box
// start from the same state.
int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    if (TWinControl* holder = FindControl(GetCapture())) holder->Perform(WM_CANCELMODE);
    CancelHint();
    // Sound: a box always has a caption; without one it would say nothing of whose box it is.
    const std::string shown = !caption.empty() ? caption : !FTitle.empty() ? FTitle : std::string("Karomil");
    if (gMessageBox) return gMessageBox(text, shown, flags);
    EnsureQtApplication();
    QMessageBox box;
    box.setText(QString::fromStdString(text));
    box.setWindowTitle(QString::fromStdString(shown));
    // These bits pick the icon; any other value leaves the box without one.
    switch (flags & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B {
        QMessageBox::StandardButton q;
        int id;
    };
    std::vector<B> buttons;
    // The low bits pick the button set; an unknown value gives OK alone.
    switch (flags & 0xF) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (auto& b : buttons) all |= b.q;
    box.setStandardButtons(all);
    // MB_DEFBUTTON3 is tested before MB_DEFBUTTON2. An index past the button list is ignored, so
    // MB_DEFBUTTON3 with MB_YESNO leaves Qt's own default.
    const size_t def = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    if (def < buttons.size()) box.setDefaultButton(buttons[def].q);
    // Qt's result is mapped back to its button id; any result that matches none of the buttons
    // gives IDCANCEL.
    const int r = ExecModal(box);
    for (auto& b : buttons)
        if (b.q == r) return b.id;
    return IDCANCEL;
}

// The title names the program in message boxes. It is not Qt's display name: Qt would append
// that to every window title (" — Karomil"), where the windows' own captions belong alone.
void TApplication::SetTitle(const std::string& v) { FTitle = v; }

bool TApplication::Active() const {
    return QCoreApplication::instance() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// OnHint fires only when the text actually changes.
void TApplication::SetHint(const std::string& v) {
    if (v == FHint) return;
    FHint = v;
    if (OnHint) OnHint(this);
}

void TApplication::SetShowHint(bool v) {
    FShowHint = v;
    if (!v) CancelHint();
}

// Returns at once before the application object exists. The hint window's handle is released, but
// the window object is kept for the next hint.
void TApplication::CancelHint() {
    if (!gApplication) return;
    HintTimers().Show.stop();
    HintTimers().Hide.stop();
    if (FHintWindow) FHintWindow->ReleaseHandle();
    FHintActive = false;
    FHintControl = nullptr;
}

// Repeated moves over the same control change nothing. Entering another control cancels any hint
// and starts the show delay, but only if that control has hint text and ShowHint. FHintControl is
// set even when no hint is shown.
void TApplication::HintMouseMessage(TControl* control, const TMessage&) {
    if (!FShowHint || control == FHintControl) return;
    CancelHint();
    FHintControl = control;
    if (control && control->GetShowHint() && !control->GetHint().empty()) HintTimers().Show.start(HintPause);
}

void gui_detail::HintMouseMove(TControl* control, const TMessage& message) {
    Application->HintMouseMessage(control, message);
}

// The control sees the THintInfo through CM_HINTSHOW and may change its text or timeout, or refuse
// with a nonzero answer. The window appears 20 pixels below the cursor. A HideTimeout of zero or
// less keeps it until CancelHint.
void TApplication::ActivateHint(TPoint cursorPos) {
    TControl* c = FHintControl;
    if (!c) return;
    THintInfo info;
    info.HintControl = c;
    info.CursorPos = c->ScreenToClient(cursorPos);
    info.CursorRect = c->GetClientRect();
    info.HintStr = c->GetHint();
    info.HideTimeout = HintHidePause;
    // The control may refuse (an open drop-down does).
    if (c->Perform(CM_HINTSHOW, 0, LPARAM(&info)) != 0 || info.HintStr.empty()) return;
    if (!FHintWindow) FHintWindow = new THintWindow(this);
    TRect r = FHintWindow->CalcHintRect(300, info.HintStr);
    OffsetRect(r, cursorPos.X, cursorPos.Y + 20);
    FHintWindow->ActivateHint(r, info.HintStr);
    FHintActive = true;
    if (info.HideTimeout > 0) HintTimers().Hide.start(info.HideTimeout);
}

// Clears every reference this object holds to a control that is going away, cancelling the hint if
// that control owned it.
void TApplication::ForgetControl(TControl* c) {
    if (c == FHintControl) CancelHint();
    if (c == FHintWindow) FHintWindow = nullptr;
    if (c == FMainForm) FMainForm = nullptr;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove) ForgetControl(dynamic_cast<TControl*>(component));
}

void TApplication::HintTimerExpired() {}

// --- TScreen -------------------------------------------------------------------------------------

TScreen::TScreen(TComponent* owner)
    : TComponent(owner), FHintFont(std::make_unique<TFont>()), FIconFont(std::make_unique<TFont>()) {
    FHintFont->SetName("Tahoma");
    FHintFont->SetHeight(-11);
    FIconFont->SetName("Tahoma");
    FIconFont->SetHeight(-11);
}

TScreen::~TScreen() = default;

// Built on first use; several cursor numbers map to the same Qt shape. Numbers missing from the
// table are handled by GetCursors.
std::map<int, QCursor>& TScreen::Table() const {
    if (!FCursors) {
        EnsureQtApplication();
        FCursors = std::make_unique<std::map<int, QCursor>>();
        auto& t = *FCursors;
        t[crDefault] = QCursor(Qt::ArrowCursor);
        t[crNone] = QCursor(Qt::BlankCursor);
        t[crArrow] = QCursor(Qt::ArrowCursor);
        t[crCross] = QCursor(Qt::CrossCursor);
        t[crIBeam] = QCursor(Qt::IBeamCursor);
        t[crSizeNESW] = QCursor(Qt::SizeBDiagCursor);
        t[crSizeNS] = QCursor(Qt::SizeVerCursor);
        t[crSizeNWSE] = QCursor(Qt::SizeFDiagCursor);
        t[crSizeWE] = QCursor(Qt::SizeHorCursor);
        t[crUpArrow] = QCursor(Qt::UpArrowCursor);
        t[crHourGlass] = QCursor(Qt::WaitCursor);
        t[crDrag] = QCursor(Qt::DragCopyCursor);
        t[crNoDrop] = QCursor(Qt::ForbiddenCursor);
        t[crHSplit] = QCursor(Qt::SplitHCursor);
        t[crVSplit] = QCursor(Qt::SplitVCursor);
        t[crMultiDrag] = QCursor(Qt::DragCopyCursor);
        t[crSQLWait] = QCursor(Qt::WaitCursor);
        t[crNo] = QCursor(Qt::ForbiddenCursor);
        t[crAppStart] = QCursor(Qt::BusyCursor);
        t[crHelp] = QCursor(Qt::WhatsThisCursor);
        t[crHandPoint] = QCursor(Qt::PointingHandCursor);
        t[crSizeAll] = QCursor(Qt::SizeAllCursor);
    }
    return *FCursors;
}

// The lookup order is the table first, then a deferred maker, which runs once and has its result
// stored; any other index gets crDefault's cursor.
QCursor TScreen::GetCursors(int index) const {
    auto& t = Table();
    auto it = t.find(index);
    if (it != t.end()) return it->second;
    if (auto later = FCursorsOnUse.find(index); later != FCursorsOnUse.end()) {
        // Taken out before it runs: a maker that fails leaves the slot empty, not half made.
        auto make = std::move(later->second);
        FCursorsOnUse.erase(later);
        return t[index] = make();
    }
    return t[crDefault];
}

// Setting a cursor directly drops any pending maker, and SetCursorsOnUse drops any stored cursor,
// so each index has a single source.
void TScreen::SetCursors(int index, const QCursor& cursor) {
    FCursorsOnUse.erase(index);
    Table()[index] = cursor;
}
void TScreen::SetCursorsOnUse(int index, std::function<QCursor()> make) {
    Table().erase(index);
    FCursorsOnUse[index] = std::move(make);
}
void TScreen::SetCursors(int index, TSystemCursor shape) {
    SetCursors(index, QCursor(shape == TSystemCursor::Hand ? Qt::PointingHandCursor : Qt::DragMoveCursor));
}
bool TScreen::HasCursor(int index) const { return Table().count(index) != 0 || FCursorsOnUse.count(index) != 0; }

// At most one override cursor is pushed. Moving between non-default cursors changes it in place,
// and crDefault pops it. For example, crHourGlass then crSQLWait leaves depth 1, and crDefault
// brings it back to 0.
void TScreen::SetCursor(TCursor c) {
    EnsureQtApplication();
    if (c == FCursor) return;
    FCursor = c;
    if (c == crDefault) {
        while (FOverrideDepth > 0) {
            QGuiApplication::restoreOverrideCursor();
            --FOverrideDepth;
        }
    } else if (FOverrideDepth > 0) {
        QGuiApplication::changeOverrideCursor(GetCursors(c));
    } else {
        QGuiApplication::setOverrideCursor(GetCursors(c));
        ++FOverrideDepth;
    }
}

// The list is built and sorted once, so fonts installed after the first call do not appear.
TStrings* TScreen::Fonts() {
    if (!FFonts) {
        EnsureQtApplication();
        FFonts = std::make_unique<TStringList>();
        for (const TFontFamily& f : EnumFontFamilies()) FFonts->Add(f.Name);
        FFonts->SetSorted(true);
    }
    return FFonts.get();
}

// If no primary screen exists, 1024 (and 768 for Height) is returned.
int TScreen::Width() const {
    EnsureQtApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const {
    EnsureQtApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

// A non-empty FWorkArea overrides the real screen, both here and in MonitorWorkArea.
TRect TScreen::WorkAreaRect() const {
    if (!IsRectEmpty(FWorkArea)) return FWorkArea;
    EnsureQtApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? FromQRect(s->availableGeometry()) : Rect(0, 0, 1024, 768);
}

// Uses the screen under the point, falling back to the primary screen.
TRect TScreen::MonitorWorkArea(TPoint p) const {
    if (!IsRectEmpty(FWorkArea)) return FWorkArea;
    EnsureQtApplication();
    QScreen* s = QGuiApplication::screenAt(QPoint(p.X, p.Y));
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? FromQRect(s->availableGeometry()) : Rect(0, 0, 1024, 768);
}

void TScreen::AddForm(TCustomForm* f) { FForms.push_back(f); }
// A removed form also stops being the active or focused form.
void TScreen::RemoveForm(TCustomForm* f) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), f), FForms.end());
    if (FActiveForm == f) FActiveForm = nullptr;
    if (FFocusedForm == f) FFocusedForm = nullptr;
}
void TScreen::AddDataModule(TDataModule* d) { FDataModules.push_back(d); }
void TScreen::RemoveDataModule(TDataModule* d) {
    FDataModules.erase(std::remove(FDataModules.begin(), FDataModules.end(), d), FDataModules.end());
}

void TScreen::ForgetControl(TControl* c) {
    if (c == FActiveControl) FActiveControl = nullptr;
    if (c == FActiveForm) FActiveForm = nullptr;
    if (c == FFocusedForm) FFocusedForm = nullptr;
}

// --- mouse -----------------------------------------------------------------------------------------

TPoint TMouse::GetCursorPos() const {
    EnsureQtApplication();
    // Offscreen has no pointer: the last mouse event's point is where the pointer is.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return GetMessagePos();
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void TMouse::SetCursorPos(TPoint p) {
    EnsureQtApplication();
    // Offscreen, the point is stored as the message position with the message time unchanged, so
    // GetCursorPos then returns it.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) gui_detail::SetMessageTime(GetMessageTime(), p);
    else QCursor::setPos(p.X, p.Y);
}
