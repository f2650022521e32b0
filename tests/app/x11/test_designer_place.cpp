// Under a real window manager: a designer window that is not maximised opens where it was
// closed. Opened and closed five times over from the print window, it keeps its stored place
// (its frame's corner) and size, starting from a stored layout that holds it at 70, 60 (900 × 700) — also from one
// that a second writer left doubled and torn.

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <fstream>
#include <memory>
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

// A stored layout of the designer, window not maximised.
constexpr const char* kStoredLayout =
    "[Form.TfrxDesignerForm]\nScale=1\nLeft=70\nTop=60\nWidth=900\nHeight=700\nMaximized=0\n"
    "[ToolBar.FrameTB]\nFloat=0\nVisible=1\nLeft=600\nTop=459\nWidth=290\nHeight=27\nDock=DockTop\n"
    "[ToolBar.TextTB]\nFloat=0\nVisible=1\nLeft=0\nTop=27\nDock=DockTop\n"
    "[ToolBar.AlignTB]\nVisible=1\nLeft=0\nTop=300\nDock=DockBottom";
// The same layout written over by a second writer: doubled, torn in the middle of a line.
constexpr const char* kTornLayout =
    "[Form.TfrxDesignerForm]\nScale=1\nLeft=70\nTop=60\nWidth=900\n                                    Height=700\n"
    "Maximized=0\n[ToolBar.FrameTB]\nFloat=0\nVisible=1\nLeft=600\nTop=459\nWidth=290\nHeight=27\nDock=DockTop\n"
    "[ToolBar.TextTB]\nFloat=0\nVisible=1\nLeft=0\nTop=27\nDock=DockTop\n[ToolBar.AlignTB]\nVisible=1\nLeft=0\n"
    "Top=300\nDo00\n                                    Height=700\nMaximized=0\n[ToolBar.FrameTB]\nFloat=0\n"
    "Visible=1\nLeft=600\nTop=459\nWidth=290\nHeight=27\nDock=DockTop\n[ToolBar.TextTB]\nFloat=0\nVisible=1\n"
    "Left=0\nTop=27\nDock=DockTop\n[ToolBar.Alck=DockBottom";

using X11DesignerPlaceTest = x11test::OnX11<FilledCardTest>;

TEST_F(X11DesignerPlaceTest, TheDesignerOpensWhereItWasClosed) {
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    struct Case {
        const char* Name;
        const char* Layout;
    };
    for (const Case& c : {Case{"navrhar.ini", kStoredLayout}, Case{"roztrzeny.ini", kTornLayout}}) {
        SCOPED_TRACE(c.Name);
        const std::string store = Folder + "/" + c.Name;
        std::ofstream(store) << c.Layout;
        InPrintWindow([&](TFTisk* f) {
            f->frxReport1->IniFile = store;
            struct Place {
                int Left, Top, Width, Height;
                bool operator==(const Place&) const = default;
            };
            auto stored = [&] {
                std::unique_ptr<TCustomIniFile> ini(f->frxReport1->GetIniFile());
                auto read = [&](const char* key) { return ini->ReadInteger("Form.TfrxDesignerForm", key, -1); };
                return Place{read("Left"), read("Top"), read("Width"), read("Height")};
            };
            const Place first{70, 60, 900, 700};
            ASSERT_EQ(stored(), first);
            for (int round = 1; round <= 5; ++round) {
                SCOPED_TRACE("opening " + std::to_string(round));
                Place shown{};
                ASSERT_TRUE(InDesigner(f, [&](TfrxDesignerForm* designer) {
                    ASSERT_TRUE(x11test::BringUp(designer)) << "the designer never came up active";
                    // Where the window manager has put it, as the window reads it.
                    ASSERT_TRUE(x11test::WindowManagerCaughtUp());
                    TestKit::ProcessEvents();
                    EXPECT_EQ(designer->GetWindowState(), wsNormal);
                    shown = {designer->GetLeft(), designer->GetTop(), designer->GetWidth(), designer->GetHeight()};
                    // On the screen: the frame's corner at the stored place, the client
                    // area of the stored size inside it.
                    const QRect frame = designer->OuterWidget()->frameGeometry();
                    const QRect inner = designer->OuterWidget()->geometry();
                    EXPECT_EQ(Place({frame.x(), frame.y(), inner.width(), inner.height()}), first)
                        << "the window stands elsewhere on the screen: frame at " << frame.x() << ", " << frame.y();
                    EXPECT_GT(inner.top(), frame.top()) << "the window has no title bar";
                }));
                EXPECT_EQ(shown, first) << "opened at " << shown.Left << ", " << shown.Top << " (" << shown.Width
                                        << " × " << shown.Height << ")";
                const Place now = stored();
                EXPECT_EQ(now, first) << "stored " << now.Left << ", " << now.Top << " (" << now.Width << " × "
                                      << now.Height << ")";
            }
        });
    }
}

}  // namespace
}  // namespace apptest
