// Under a real window manager: the docked inspector's caption "Objekt inspektor" stands at the
// same place, whole above the inspector's object box, in the first opening of the designer and
// in every later one, also when the window manager restores and maximizes the window while it
// shows. The caption strip is read from the screen as the X server holds it.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Docking.h"
#include "platform/gui/TestKit.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxInsp.h"
#include "tests/app/CardFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"

namespace apptest {
namespace {

// The strip above the docked inspector: the splitter before its zone and its grabber, as the
// screen shows it.
QImage CaptionStrip(TfrxDesignerForm* d) {
    TControl* site = d->LeftDockSite2;
    const int strip = TDockTree::kSplitterSize + TDockTree::kGrabberSize;
    const TPoint top = site->ClientToScreen({0, d->ObjectInspector->GetTop() - strip});
    return x11test::GrabArea(QRect(top.X, top.Y, site->GetWidth(), strip));
}

// The rows of the strip that hold the caption's ink (dark pixels left of the close cross).
std::string InkRows(const QImage& strip) {
    int first = -1, last = -1;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width() - TDockTree::kGrabberSize; ++x)
            if (qGray(strip.pixel(x, y)) < 96) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return std::to_string(first) + ".." + std::to_string(last);
}

bool Maximized(TfrxDesignerForm* d) { return (d->OuterWidget()->windowState() & Qt::WindowMaximized) != 0; }

// The window manager maximizes or restores the window, as its title-bar buttons do.
::testing::AssertionResult Ask(TfrxDesignerForm* d, bool maximize) {
    if (!x11test::AskMaximized(static_cast<unsigned long>(d->OuterWidget()->winId()), maximize) ||
        !TestKit::WaitFor([&] { return Maximized(d) == maximize; }) || !x11test::WindowManagerCaughtUp())
        return ::testing::AssertionFailure() << "the window manager did not " << (maximize ? "maximize" : "restore");
    TestKit::ProcessEvents();
    return ::testing::AssertionSuccess();
}

using X11InspectorCaptionTest = x11test::OnX11<FilledCardTest>;

TEST_F(X11InspectorCaptionTest, TheCaptionStandsWhereItStoodInTheFirstOpening) {
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    InPrintWindow([&](TFTisk* f) {
        f->frxReport1->IniFile = Folder + "/navrhar.ini";  // none yet: the first opening's layout
        QImage first;
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE("opening " + std::to_string(opening));
            ASSERT_TRUE(InDesigner(f, [&](TfrxDesignerForm* designer) {
                ASSERT_TRUE(x11test::BringUp(designer)) << "the designer never came up active";
                ASSERT_TRUE(x11test::WindowManagerCaughtUp());
                TestKit::ProcessEvents();
                ASSERT_TRUE(designer->ObjectInspector->GetVisible());
                ASSERT_EQ(designer->ObjectInspector->GetParent(), designer->LeftDockSite2);
                const QImage shown = CaptionStrip(designer);
                if (opening == 1) {
                    first = shown;
                    x11test::ShotScreen("item5b-first-opening.png");
                    return;
                }
                EXPECT_EQ(InkRows(shown), InkRows(first)) << "as it came up";
                EXPECT_TRUE(shown == first) << "as it came up";
                // Restored and maximized again while it shows: laid out anew each time.
                for (const bool maximize : {false, true}) {
                    ASSERT_TRUE(Ask(designer, maximize));
                    const QImage now = CaptionStrip(designer);
                    EXPECT_EQ(InkRows(now), InkRows(first)) << (maximize ? "maximized" : "restored");
                    EXPECT_TRUE(now == first) << (maximize ? "maximized" : "restored");
                    if (opening == 2 && !maximize) x11test::ShotScreen("item5b-later-opening-restored.png");
                }
                if (opening == 2) x11test::ShotScreen("item5b-later-opening.png");
            }));
        }
        ASSERT_FALSE(first.isNull());
        // The first opening's caption shows whole: ink in its top rows, none in the last two
        // (the grabber's bottom line and the pixel above it).
        const std::string rows = InkRows(first);
        const int last = std::stoi(rows.substr(rows.find("..") + 2));
        EXPECT_GE(std::stoi(rows), TDockTree::kSplitterSize) << rows;
        EXPECT_LT(last, first.height() - 1) << rows;
    });
}

}  // namespace
}  // namespace apptest
