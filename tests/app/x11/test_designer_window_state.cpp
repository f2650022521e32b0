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

TEST_F(X11DesignerWindowStateTest, TheDesignerStoresTheStateAndPlaceItWasClosedIn) {
    Start();
    ASSERT_TRUE(TestKit::WaitFor([] { return x11test::Exposed(FMain); }));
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

}  // namespace
}  // namespace apptest
