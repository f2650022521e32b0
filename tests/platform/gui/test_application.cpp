// The application object: posted queue, exception barrier, clipboard, shell, screen.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QLibraryInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <fstream>

#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Shell.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/Exceptions.h"
#include "tests/common/Scratch.h"

using namespace TestKit;

namespace {

// Records, in arrival order, each message from WM_USER to WM_USER + 99 that reaches Dispatch, then
// passes it to the base class so normal handling goes on.
struct TSink : TCustomControl {
    using TCustomControl::TCustomControl;
    std::vector<UINT> Got;
    void Dispatch(TMessage& m) override {
        if (m.Msg >= WM_USER && m.Msg < WM_USER + 100) Got.push_back(m.Msg);
        TCustomControl::Dispatch(m);
    }
};

// Each test gets a new shown form with one sink child; TearDown deletes only the form, and the
// sink is not deleted separately.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Form = new TForm(nullptr);
        Sink = new TSink(Form);
        Sink->SetParent(Form);
        Form->Show();
        // Handles the show and first paint so nothing from the setup is still queued when a test
        // starts posting.
        ProcessEvents();
    }
    void TearDown() override { delete Form; }
    TForm* Form = nullptr;
    TSink* Sink = nullptr;
};

// PM_NOREMOVE finds +2 and leaves it, PM_REMOVE then takes it, and a second PM_REMOVE finds none,
// so only +1 and +3 are dispatched, in posting order.
TEST_F(ApplicationTest, PeekMessageRemovesOnlyTheMatchingPendingMessage) {
    HWND h = Sink->WindowHandle();
    PostMessage(h, WM_USER + 1);
    PostMessage(h, WM_USER + 2);
    PostMessage(h, WM_USER + 3);
    TMsg m;
    EXPECT_TRUE(PeekMessage(m, h, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessage(m, h, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(m, h, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    ProcessEvents();
    EXPECT_EQ(Sink->Got, (std::vector<UINT>{WM_USER + 1, WM_USER + 3}));
}

// The handler reposts WM_USER + 5 up to 999 more times; ProcessMessages must return while rounds
// is below 1000, so it does not drain what its own pass posts.
TEST_F(ApplicationTest, AHandlerThatPostsAgainDoesNotStarveTheLoop) {
    int rounds = 0;
    Sink->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_USER + 5 && ++rounds < 1000) PostMessage(Sink->WindowHandle(), WM_USER + 5);
        Sink->WndProc(m);
    };
    PostMessage(Sink->WindowHandle(), WM_USER + 5);
    Application->ProcessMessages();  // returns although the handler keeps posting
    EXPECT_LT(rounds, 1000);
    // The handler captures this test's locals, so it goes first; the loop then discards the
    // reposted messages so none is dispatched after the test.
    Sink->WindowProc = nullptr;
    TMsg m;
    while (PeekMessage(m, Sink->WindowHandle(), 0, 0, PM_REMOVE)) {}
}

// EConvertError and std::runtime_error reach OnException with their texts, EAbort is not reported,
// and the WM_USER + 1 behind them is still dispatched.
TEST_F(ApplicationTest, ExceptionsGoToOnExceptionAndAbortIsSilent) {
    std::vector<std::string> seen;
    Application->OnException = [&](TObject*, const Exception& e) { seen.push_back(e.Message()); };
    Sink->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_USER + 7) throw EConvertError("bad");
        if (m.Msg == WM_USER + 8) throw EAbort("quiet");
        if (m.Msg == WM_USER + 9) throw std::runtime_error("std");
        Sink->WndProc(m);
    };
    PostMessage(Sink->WindowHandle(), WM_USER + 7);
    PostMessage(Sink->WindowHandle(), WM_USER + 8);
    PostMessage(Sink->WindowHandle(), WM_USER + 9);
    PostMessage(Sink->WindowHandle(), WM_USER + 1);  // still delivered after the faults
    ProcessEvents();
    // A standard exception is reported too, with the text it was built with.
    EXPECT_EQ(seen, (std::vector<std::string>{"bad", "std"}));
    // Messages +7 to +9 threw before WndProc, so Dispatch only saw +1.
    EXPECT_EQ(Sink->Got, (std::vector<UINT>{WM_USER + 1}));
    // A timer callback is behind the same barrier.
    QTimer::singleShot(0, [] { throw Exception("from a timer"); });
    ProcessEvents();
    EXPECT_EQ(seen.back(), "from a timer");
    // Both handlers capture locals by reference, so they are cleared before those go out of scope.
    Application->OnException = nullptr;
    Sink->WindowProc = nullptr;
}

// GetMessageTime reports the fake clock as read when each mouse event was made: 5000, then 5000 +
// 250.
TEST_F(ApplicationTest, MessageTimeComesFromTheInjectedClock) {
    TFakeClock clock(5000);
    MouseDown(Sink, {1, 1});
    EXPECT_EQ(GetMessageTime(), 5000u);
    clock.Advance(250);
    MouseUp(Sink, {1, 1});
    EXPECT_EQ(GetMessageTime(), 5250u);
}

// A negative result means the key counts as down; Control must not be down before injection, and
// clearing returns GetKeyState to that.
TEST_F(ApplicationTest, InjectedKeyStateWins) {
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
    InjectKeyState(VK_CONTROL, true);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    ClearInjectedKeyState();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

// Slots take any int, negative or large, and an unset slot reads as the arrow; crHourGlass becomes
// Qt's override WaitCursor and crDefault removes the override, leaving it null.
TEST(ScreenTest, CursorTableAcceptsArbitrarySlotsAndMetricsAreFixed) {
    EnsureApplication();
    EXPECT_FALSE(Screen->HasCursor(-1140));
    Screen->SetCursors(-1140, QCursor(Qt::PointingHandCursor));
    Screen->SetCursors(14000, QCursor(Qt::OpenHandCursor));
    EXPECT_EQ(Screen->GetCursors(-1140).shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Screen->GetCursors(14000).shape(), Qt::OpenHandCursor);
    EXPECT_EQ(Screen->GetCursors(12345).shape(), Qt::ArrowCursor);  // unknown: the default
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    EXPECT_GT(Screen->Fonts()->Count(), 0);
}

// A slot filled at its first use counts as filled at once, is made once, and a cursor set
// before then replaces it.
TEST(ScreenTest, CursorMadeAtFirstUse) {
    EnsureApplication();
    int made = 0;
    Screen->SetCursorsOnUse(14100, [&made] {
        ++made;
        return QCursor(Qt::CrossCursor);
    });
    // The slot counts as set before its factory has run.
    EXPECT_TRUE(Screen->HasCursor(14100));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Screen->GetCursors(14100).shape(), Qt::CrossCursor);
    // The second read reuses the first cursor; made stays 1.
    EXPECT_EQ(Screen->GetCursors(14100).shape(), Qt::CrossCursor);
    EXPECT_EQ(made, 1);
    Screen->SetCursorsOnUse(14101, [&made] {
        ++made;
        return QCursor(Qt::CrossCursor);
    });
    // Setting the slot before its first read replaces the factory, which never runs.
    Screen->SetCursors(14101, QCursor(Qt::IBeamCursor));
    EXPECT_EQ(Screen->GetCursors(14101).shape(), Qt::IBeamCursor);
    EXPECT_EQ(made, 1);
}

// Format names match without regard to case and are numbered from 0xC000; the own format appears
// only once a buffer is set for it.
TEST(ClipboardTest, TextAndOwnFormats) {
    EnsureApplication();
    const WORD fmt = RegisterClipboardFormat("Karomil Cells");
    EXPECT_EQ(RegisterClipboardFormat("karomil cells"), fmt);
    EXPECT_GE(fmt, 0xC000);
    Clipboard()->SetAsText("Žluťoučký kůň");
    EXPECT_EQ(Clipboard()->GetAsText(), "Žluťoučký kůň");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_FALSE(Clipboard()->HasFormat(fmt));
    // The explicit length keeps the embedded zero byte in the buffer.
    Clipboard()->SetBuffer(fmt, std::string("\x01\x00\x02", 3));
    EXPECT_TRUE(Clipboard()->HasFormat(fmt));
    EXPECT_EQ(Clipboard()->GetBuffer(fmt), std::string("\x01\x00\x02", 3));
}

// The launcher is replaced, so results come only from ShellExecute's checks, above 32 meaning
// success; the four accepted targets are the file, both web addresses and mailto.
TEST(ShellTest, OpenOnlyFilesAndWebOrMailAddresses) {
    EnsureApplication();
    const std::string file = scratch::Folder() + "/karomil_shell_test.pdf";
    const std::string launcher = scratch::Folder() + "/karomil_shell_test.desktop";
    std::ofstream(file) << "x";
    std::vector<std::string> launched;
    SetShellLauncher([&](const std::string& t) {
        launched.push_back(t);
        return true;
    });
    struct Case {
        std::string target;
        bool opens;
    };
    const Case cases[] = {
        {file, true}, {"https://example.org/a?b=1", true}, {"http://example.org", true},
        {"mailto:office@example.org", true}, {scratch::Folder() + "/no/such/file.pdf", false},
        {"javascript:alert(1)", false}, {"file:///etc", false},  // a folder is no file
        {"ftp://example.org/x", false}, {"https://", false}, {"/bin/sh", false},  // a program is never started
        {"file:///bin/sh", false}, {launcher, false},  // nor a launcher
    };
    std::ofstream(launcher) << "[Desktop Entry]\nExec=sh\n";
    for (const Case& c : cases) EXPECT_EQ(ShellExecute(nullptr, "open", c.target) > 32, c.opens) << c.target;
    // An unknown verb gets SE_ERR_NOASSOC and never reaches the launcher, as the count of 4 shows.
    EXPECT_EQ(ShellExecute(nullptr, "print", file), SE_ERR_NOASSOC);
    EXPECT_EQ(launched.size(), 4u);
    std::remove(launcher.c_str());
    SetShellLauncher(nullptr);
    std::remove(file.c_str());
    int beeps = 0;
    SetBeepHandler([&](UINT) { ++beeps; });
    MessageBeep(0);
    EXPECT_EQ(beeps, 1);
    SetBeepHandler(nullptr);
}

// The demonstration: a custom control painting text and shapes, grabbed under offscreen.
struct TDemo : TCustomControl {
    using TCustomControl::TCustomControl;
    // Paints a known picture: clWindow background, navy-edged yellow rectangle, lime ellipse, red
    // line at y 70, clear-backed text and a raised edge at the bottom.
    void Paint() override {
        TCanvas* c = Canvas();
        c->Brush()->SetColor(clWindow);
        c->FillRect(GetClientRect());
        c->Pen()->SetColor(clNavy);
        c->Brush()->SetColor(clYellow);
        c->Rectangle(10, 10, 90, 60);
        c->Brush()->SetColor(clLime);
        c->Ellipse(100, 10, 180, 60);
        c->Pen()->SetColor(clRed);
        c->MoveTo(10, 70);
        c->LineTo(190, 70);
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetName("Arial");
        c->Font()->SetHeight(-16);
        c->Font()->SetColor(clBlack);
        c->TextOut(12, 78, "Vysvědčení 1.A");
        TRect r = Rect(0, 100, 200, 120);
        DrawEdge(c, r, EDGE_RAISED, BF_RECT);
    }
};

TEST(DemoTest, CustomControlPaintsTextAndShapes) {
    EnsureApplication();
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 220, 140);
    auto* demo = new TDemo(form);
    demo->SetBounds(5, 5, 200, 120);
    demo->SetParent(form);
    form->Show();
    ProcessEvents();
    const QImage img = Grab(demo);
    img.save(QString::fromStdString(scratch::ShotPath("karomil_demo_control.png")));
    EXPECT_EQ(QColor(img.pixel(50, 35)), QColor(Qt::yellow));
    EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(0, 0, 128));  // the pen's corner
    // x 90 is the rectangle's excluded right edge, so it shows the clWindow fill, expected as
    // white.
    EXPECT_EQ(QColor(img.pixel(90, 35)), QColor(Qt::white));  // right edge excluded
    EXPECT_EQ(QColor(img.pixel(140, 35)), QColor(Qt::green));
    EXPECT_EQ(QColor(img.pixel(189, 70)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(190, 70)), QColor(Qt::white));  // last pixel of the line not drawn
    // Counts pixels with gray below 100 under the text origin, so smoothed glyph edges need not
    // match exactly.
    int dark = 0;
    for (int y = 78; y < 96; ++y)
        for (int x = 12; x < 150; ++x) dark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50);  // the text is there
    delete form;
}

}  // namespace

// Qt's own dialogs and buttons speak Czech with the program, whatever the machine's locale.
TEST(QtTranslations, QtsOwnTextsAreCzech) {
    EnsureApplication();
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(dir + "/qtbase_cs.qm")) GTEST_SKIP() << "Qt's Czech translations are not installed";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As").toStdString(), "Uložit jako");
    // Only checked as translated, not against an exact word.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
}
