// Under a real window manager: the designer stores the state and the normal place its window had
// when it closed, however they were changed. The window is maximized and restored by the window
// manager's own requests (as its title-bar buttons or a pager make them), closed, and opened
// again: it comes up in the state it was left in, and restored it stands at the place and size
// it had before it was maximized.

#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gui/TestKit.h"
#include "platform/settings/IniFiles.h"
#include "report/core/frxReport.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesignerOptions.h"
#include "tests/app/CardFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"

namespace apptest {
namespace {

// A stored layout of the designer, its window restored at 70, 60 (900 × 700).
constexpr const char* kRestoredLayout =
    "[Form.TfrxDesignerForm]\nScale=1\nLeft=70\nTop=60\nWidth=900\nHeight=700\nMaximized=0\n";

struct Place {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const Place&) const = default;
};
void PrintTo(const Place& p, std::ostream* os) {
    *os << p.Left << ", " << p.Top << " (" << p.Width << " × " << p.Height << ")";
}

// The window's place as it reads it.
Place Read(TfrxDesignerForm* d) { return {d->GetLeft(), d->GetTop(), d->GetWidth(), d->GetHeight()}; }
// The window's place on the screen: its frame's corner, its client area's size.
Place OnScreen(TfrxDesignerForm* d) {
    const QRect frame = d->OuterWidget()->frameGeometry(), inner = d->OuterWidget()->geometry();
    return {frame.x(), frame.y(), inner.width(), inner.height()};
}
bool WindowManagerMaximized(TfrxDesignerForm* d) {
    return (d->OuterWidget()->windowState() & Qt::WindowMaximized) != 0;
}

// The window manager maximizes or restores the window; true once the program has been told.
bool Ask(TfrxDesignerForm* d, bool maximize) {
    if (!x11test::AskMaximized(static_cast<unsigned long>(d->OuterWidget()->winId()), maximize)) return false;
    if (!TestKit::WaitFor([&] { return WindowManagerMaximized(d) == maximize; })) return false;
    // What the window manager sent with the new state (the new geometry, the frame's margins).
    const bool caughtUp = x11test::WindowManagerCaughtUp();
    TestKit::ProcessEvents();
    return caughtUp;
}

using X11DesignerWindowStateTest = x11test::OnX11<FilledCardTest>;

// "Upravit formulář" pressed as a person presses it, by a real click once the print window is
// up: the window manager then gives the designer the focus as a window opened at the person's
// request (opened by a press the X server never saw, after a drag the program never saw either,
// it may come up behind the print window).
void ClickModify(TFTisk* f, const bool& ran) {
    if (!x11test::BringUp(f)) return;
    const TPoint at = f->bModify->ClientToScreen(Point(f->bModify->GetWidth() / 2, f->bModify->GetHeight() / 2));
    x11test::ClickAt(at.X, at.Y);
    TestKit::WaitFor([&] { return ran; });
}

TEST_F(X11DesignerWindowStateTest, TheDesignerStoresTheStateAndPlaceItWasClosedIn) {
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    struct Case {
        const char* Name;
        const char* Layout;  // none: the first opening, with the built-in layout (maximized)
        std::vector<bool> Asks;  // the window manager's requests: true maximizes, false restores
        bool Maximized;  // the state stored and opened again
    };
    const Case cases[] = {
        {"maximized-restored", nullptr, {false}, false},
        {"restored-maximized", kRestoredLayout, {true}, true},
        {"restored-maximized-restored", kRestoredLayout, {true, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string store = Folder + "/" + c.Name + ".ini";
        if (c.Layout) std::ofstream(store) << c.Layout;
        InPrintWindow([&](TFTisk* f) {
            f->frxReport1->IniFile = store;
            auto stored = [&] {
                std::unique_ptr<TCustomIniFile> ini(f->frxReport1->GetIniFile());
                auto read = [&](const char* key) { return ini->ReadInteger("Form.TfrxDesignerForm", key, -1); };
                return std::pair(Place{read("Left"), read("Top"), read("Width"), read("Height")},
                    ini->ReadBool("Form.TfrxDesignerForm", "Maximized", false));
            };
            // The normal place: the stored one, or (first opened maximized) the one the window
            // manager restores it to.
            Place normal{70, 60, 900, 700};
            ASSERT_TRUE(InDesigner(f, [&](TfrxDesignerForm* designer) {
                ASSERT_TRUE(x11test::BringUp(designer)) << "the designer never came up active";
                ASSERT_TRUE(x11test::WindowManagerCaughtUp());
                TestKit::ProcessEvents();
                ASSERT_EQ(WindowManagerMaximized(designer), !c.Layout);
                for (const bool maximize : c.Asks) {
                    ASSERT_TRUE(Ask(designer, maximize))
                        << "the window manager did not " << (maximize ? "maximize" : "restore") << " the window";
                    if (maximize) continue;
                    if (!c.Layout) normal = Read(designer);
                    EXPECT_EQ(Read(designer), normal);
                    EXPECT_EQ(OnScreen(designer), normal);
                }
                EXPECT_EQ(designer->GetWindowState(), c.Maximized ? wsMaximized : wsNormal);
            }));
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_LT(normal.Width, screen.width()) << "restored, the window still fills the screen";
            EXPECT_EQ(stored(), std::pair(normal, c.Maximized)) << "stored after the first closing";
            // Opened again: in the state it was left in; restored, at its normal place.
            ASSERT_TRUE(InDesigner(f, [&](TfrxDesignerForm* designer) {
                ASSERT_TRUE(x11test::BringUp(designer)) << "the designer never came up active";
                ASSERT_TRUE(x11test::WindowManagerCaughtUp());
                TestKit::ProcessEvents();
                x11test::ShotScreen(std::string("designer-reopened-") + c.Name + ".png");
                EXPECT_EQ(designer->GetWindowState(), c.Maximized ? wsMaximized : wsNormal);
                EXPECT_EQ(WindowManagerMaximized(designer), c.Maximized);
                if (c.Maximized) ASSERT_TRUE(Ask(designer, false)) << "the window manager did not restore the window";
                EXPECT_EQ(Read(designer), normal);
                EXPECT_EQ(OnScreen(designer), normal);
            }));
            EXPECT_EQ(stored(), std::pair(normal, false)) << "stored after the second closing";
        });
    }
}

// Dragged by its title bar flush against an edge of the screen and closed there, the designer
// opens again flush against that edge, its frame read back from the window manager: room left
// for a frame wider than the one drawn would hold it a few pixels away from the right or bottom
// edge.
TEST_F(X11DesignerWindowStateTest, TheDesignerClosedAgainstAnEdgeOpensAgainstIt) {
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* Edge;
        // How far the frame must move to touch the edge.
        QPoint (*Move)(const QRect& frame, const QRect& screen);
        // The frame's side that touches the edge, and the edge.
        int (*Side)(const QRect& frame);
        int (*ScreenEdge)(const QRect& screen);
    };
    const Case cases[] = {
        {"left", [](const QRect& f, const QRect& s) { return QPoint(s.left() - f.left(), 0); },
            [](const QRect& f) { return f.left(); }, [](const QRect& s) { return s.left(); }},
        {"top", [](const QRect& f, const QRect& s) { return QPoint(0, s.top() - f.top()); },
            [](const QRect& f) { return f.top(); }, [](const QRect& s) { return s.top(); }},
        {"right", [](const QRect& f, const QRect& s) { return QPoint(s.right() - f.right(), 0); },
            [](const QRect& f) { return f.right(); }, [](const QRect& s) { return s.right(); }},
        {"bottom", [](const QRect& f, const QRect& s) { return QPoint(0, s.bottom() - f.bottom()); },
            [](const QRect& f) { return f.bottom(); }, [](const QRect& s) { return s.bottom(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Edge);
        const std::string store = Folder + "/edge-" + c.Edge + ".ini";
        std::ofstream(store) << kRestoredLayout;
        InPrintWindow([&](TFTisk* f) {
            f->frxReport1->IniFile = store;
            Place closed{};
            ASSERT_TRUE(InDesigner(
                f,
                [&](TfrxDesignerForm* designer) {
                    ASSERT_TRUE(x11test::BringUp(designer)) << "the designer never came up active";
                    ASSERT_TRUE(x11test::WindowManagerCaughtUp());
                    TestKit::ProcessEvents();
                    const QRect frame = designer->OuterWidget()->frameGeometry();
                    const QRect inner = designer->OuterWidget()->geometry();
                    ASSERT_GT(inner.top(), frame.top()) << "the window has no title bar";
                    // Off the middle of the title bar, where a click may have brought the window up:
                    // a press there would make a double click, which maximizes.
                    const QPoint grip(frame.left() + frame.width() / 4, (frame.top() + inner.top()) / 2);
                    const QPoint by = c.Move(frame, screen);
                    ASSERT_TRUE(x11test::DragTitleBar(grip, grip + by)) << "the window manager never caught up";
                    const Place there{frame.left() + by.x(), frame.top() + by.y(), inner.width(), inner.height()};
                    ASSERT_TRUE(TestKit::WaitFor([&] { return Read(designer) == there; }))
                        << "dragged to " << ::testing::PrintToString(there) << ", the window stands at "
                        << ::testing::PrintToString(Read(designer));
                    ASSERT_TRUE(x11test::WindowManagerCaughtUp());
                    TestKit::ProcessEvents();
                    ASSERT_EQ(c.Side(designer->OuterWidget()->frameGeometry()), c.ScreenEdge(screen))
                        << "the drag did not bring the frame against the edge";
                    closed = Read(designer);
                },
                [&](const bool& ran) { ClickModify(f, ran); }));
            ASSERT_TRUE(InDesigner(
                f,
                [&](TfrxDesignerForm* designer) {
                    ASSERT_TRUE(x11test::BringUp(designer)) << "the designer never came up active";
                    ASSERT_TRUE(x11test::WindowManagerCaughtUp());
                    TestKit::ProcessEvents();
                    x11test::ShotScreen(std::string("designer-reopened-at-") + c.Edge + ".png");
                    EXPECT_EQ(OnScreen(designer), closed);
                    EXPECT_EQ(Read(designer), closed);
                    EXPECT_EQ(c.Side(designer->OuterWidget()->frameGeometry()), c.ScreenEdge(screen))
                        << "opened again away from the " << c.Edge << " edge";
                },
                [&](const bool& ran) { ClickModify(f, ran); }));
        });
    }
}

}  // namespace
}  // namespace apptest
