// The designer's layout in the settings store: window, tool bar and dock sections, the
// designer's docked tool windows, a layout kept over closing and reopening, and damaged
// stored layouts that leave the built-in one in place.
#include <gtest/gtest.h>

#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <cstdlib>

#include "platform/rtl/ScopeGuard.h"
#include "platform/settings/IniFiles.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxInsp.h"
#include "report/designer/frxReportTree.h"
#include "tests/common/DockRows.h"
#include "tests/report/designer/DesignerFixture.h"

using namespace TestKit;

namespace {

const char* const kLeftLayout =
    "00000400000000004802000000000000019F00000000000000010000000073000000110000006672785265706F727454726565466F726D01"
    "0000000048020000120000006672784F626A656374496E73706563746F72FFFFFFFF";

// --- sections on a plain window ------------------------------------------------------------

class LayoutStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Form = new TForm(&Owner);
        Form->SetName("Host");
        Form->SetBounds(0, 0, 800, 600);
        Site = new TfrxDockSite(Form);
        Site->SetName("LeftDockSite2");
        Site->SetParent(Form);
        // Not aligned, so that it keeps the height the stored layout was made at.
        Site->SetAlign(alNone);
        Site->SetBounds(0, 60, 10, 584);
        Dock = new TfrxDock(Form);
        Dock->SetName("DockTop");
        Dock->RowSize = 27;
        Dock->SetParent(Form);
        Other = new TfrxDock(Form);
        Other->SetName("DockBottom");
        Other->RowSize = 27;
        Other->SetParent(Form);
        Other->SetAlign(alBottom);
        Bar = new TfrxToolBar(Form);
        Bar->SetName("StandardTB");
        Bar->SetHeight(27);
        Bar->AddToDock(Other);
        Tree = Tool("frxReportTreeForm");
        Insp = Tool("frxObjectInspector");
        ShowAndActivate(Form);
    }
    void TearDown() override { ProcessEvents(); }
    TForm* Tool(const char* name) {
        auto* f = new TForm(Form);
        f->SetName(name);
        f->SetBorderStyle(bsSizeToolWin);
        f->SetBounds(500, 100, 159, 300);
        f->SetVisible(true);
        return f;
    }
    TComponent Owner{nullptr};
    TForm* Form = nullptr;
    TfrxDockSite* Site = nullptr;
    TfrxDock *Dock = nullptr, *Other = nullptr;
    TfrxToolBar* Bar = nullptr;
    TForm *Tree = nullptr, *Insp = nullptr;
    TMemIniFile Ini{""};
};

TEST_F(LayoutStoreTest, DockDataIsTheTreeInHexAndLoadsBack) {
    Ini.WriteString("Dock.LeftDockSite2", "Data", kLeftLayout);
    frxRestoreDock(&Ini, Site);
    EXPECT_EQ(HostDockSite(Tree), Site);
    EXPECT_EQ(HostDockSite(Insp), Site);
    EXPECT_EQ(Site->GetWidth(), 159);
    EXPECT_TRUE(Site->Sizer()->GetVisible());
    EXPECT_EQ(Tree->GetTop() + Tree->GetHeight(), 115);
    TMemIniFile out("");
    frxSaveDock(&out, Site);
    EXPECT_EQ(out.ReadString("Dock.LeftDockSite2", "Data", ""), kLeftLayout);

    // An absent value leaves the site as it is; an empty site still writes its tree.
    TMemIniFile none("");
    frxRestoreDock(&none, Site);
    EXPECT_EQ(Site->DockClientCount(), 2);
    ManualFloat(Tree, Bounds(400, 100, 0, 0));
    ManualFloat(Insp, Bounds(400, 300, 0, 0));
    EXPECT_FALSE(Site->Sizer()->GetVisible());
    frxSaveDock(&out, Site);
    EXPECT_EQ(
        out.ReadString("Dock.LeftDockSite2", "Data", ""), "00000400000000000000000000000000000000000000000000FFFFFFFF");
    ProcessEvents();
}

TEST_F(LayoutStoreTest, DamagedDockDataIsRefusedAndChangesNothing) {
    ManualDock(Insp, Site);
    const std::string damaged[] = {
        std::string(kLeftLayout).substr(1),  // odd length
        std::string(kLeftLayout).replace(10, 2, "ZZ"),  // no hex
        std::string("00000500") + std::string(kLeftLayout).substr(8),  // another version
        std::string(kLeftLayout).substr(0, 60),  // cut short
        "000004000000000000000000000000000000000000FFFFFF7F41FFFFFFFF",  // a name longer than the data
    };
    for (const std::string& data : damaged) {
        Ini.WriteString("Dock.LeftDockSite2", "Data", data);
        EXPECT_THROW(frxRestoreDock(&Ini, Site), EReadError) << data;
        EXPECT_EQ(Site->DockClientCount(), 1);
        EXPECT_EQ(HostDockSite(Tree), nullptr);
    }
    // Dock and tool-bar names of the wrong kind.
    Ini.WriteString("Form.TForm", "Dock", "StandardTB");
    EXPECT_THROW(frxRestoreFormPosition(&Ini, Tree), EInvalidOperation);
    Ini.WriteString("ToolBar.StandardTB", "Dock", "LeftDockSite2");
    EXPECT_THROW(frxRestoreToolbarPosition(&Ini, Bar), EInvalidCast);
}

TEST_F(LayoutStoreTest, FormSectionRoundTripsWithDefaultsForMissingKeys) {
    ManualDock(Insp, Site);
    frxSaveFormPosition(&Ini, Insp);
    EXPECT_EQ(Ini.ReadString("Form.TForm", "Dock", ""), "LeftDockSite2");
    EXPECT_EQ(Ini.ReadString("Form.TForm", "Visible", ""), "1");
    EXPECT_EQ(Ini.ReadString("Form.TForm", "Maximized", ""), "0");
    // Restored on the other window: it docks into the named site.
    frxRestoreFormPosition(&Ini, Tree);
    EXPECT_EQ(HostDockSite(Tree), Site);

    // A stored empty dock floats a docked window at the stored place; missing keys keep the
    // window's own values.
    TMemIniFile ini("");
    ini.WriteInteger("Form.TForm", "Left", 420);
    ini.WriteInteger("Form.TForm", "Top", 130);
    ini.WriteString("Form.TForm", "Dock", "");
    frxRestoreFormPosition(&ini, Insp);
    ASSERT_NE(FloatHost(Insp), nullptr);
    EXPECT_EQ(FloatHost(Insp)->GetLeft(), 420);
    EXPECT_EQ(FloatHost(Insp)->GetTop(), 130);
    EXPECT_TRUE(Insp->GetVisible());

    // Saved maximized: maximized, restored to the stored place (a key not stored keeps its value).
    TForm plain(nullptr);
    plain.SetBounds(10, 20, 300, 200);
    TMemIniFile max("");
    max.WriteBool("Form.TForm", "Maximized", true);
    max.WriteInteger("Form.TForm", "Left", 99);
    max.WriteBool("Form.TForm", "Visible", false);
    frxRestoreFormPosition(&max, &plain);
    EXPECT_EQ(plain.GetWindowState(), wsMaximized);
    EXPECT_EQ(plain.GetNormalBounds(), Bounds(99, 20, 300, 200));
    EXPECT_FALSE(plain.GetVisible());
    ProcessEvents();
}

TEST_F(LayoutStoreTest, ToolBarSectionRoundTrips) {
    // Docked in the bottom dock, saved; restored after moving to the top dock it goes back.
    Bar->SetLeft(40);
    frxSaveToolbarPosition(&Ini, Bar);
    EXPECT_EQ(Ini.ReadString("ToolBar.StandardTB", "Dock", ""), "DockBottom");
    EXPECT_EQ(Ini.ReadString("ToolBar.StandardTB", "Float", ""), "0");
    const int top = Bar->GetTop();
    Bar->AddToDock(Dock);
    frxRestoreToolbarPosition(&Ini, Bar);
    EXPECT_EQ(Bar->GetParent(), Other);
    EXPECT_EQ(Bar->GetLeft(), 40);
    EXPECT_EQ(Bar->GetTop(), top);
    EXPECT_TRUE(Bar->GetIsVisible());

    // Saved floating and hidden: restored floating at the stored screen place, hidden; the old
    // "Dock" key is not consulted.
    Bar->FloatAt(333, 222);
    Bar->SetIsVisible(false);
    frxSaveToolbarPosition(&Ini, Bar);
    EXPECT_EQ(Ini.ReadString("ToolBar.StandardTB", "Float", ""), "1");
    EXPECT_EQ(Ini.ReadString("ToolBar.StandardTB", "Left", ""), "333");
    Bar->AddToDock(Dock);
    frxRestoreToolbarPosition(&Ini, Bar);
    ASSERT_TRUE(Bar->IsFloating());
    EXPECT_EQ(Bar->GetFloatWindow()->GetLeft(), 333);
    EXPECT_EQ(Bar->GetFloatWindow()->GetTop(), 222);
    EXPECT_FALSE(Bar->GetIsVisible());

    // Nothing stored: the bar stays where it is, visible.
    Bar->AddToDock(Dock);
    TMemIniFile empty("");
    frxRestoreToolbarPosition(&empty, Bar);
    EXPECT_EQ(Bar->GetParent(), Dock);
    EXPECT_TRUE(Bar->GetIsVisible());
    ProcessEvents();
}

// --- the designer window -----------------------------------------------------------------

class DesignerDockTest : public DesignerTest {};

TEST_F(DesignerDockTest, BuiltInLayoutDocksTheToolWindows) {
    Open();
    EXPECT_EQ(HostDockSite(Form->ReportTreeForm), Form->LeftDockSite2);
    EXPECT_EQ(HostDockSite(Form->ObjectInspector), Form->LeftDockSite2);
    EXPECT_EQ(HostDockSite(Form->DataTreeForm), Form->RightDockSite);
    EXPECT_LT(Form->ReportTreeForm->GetTop(), Form->ObjectInspector->GetTop());
    EXPECT_EQ(Form->LeftDockSite2->GetWidth(), 230);
    EXPECT_EQ(Form->RightDockSite->GetWidth(), 180);
    EXPECT_TRUE(Form->ObjectInspector->GetVisible());
    EXPECT_FALSE(Form->AlignTB->GetIsVisible());
    EXPECT_FALSE(Form->ExtraToolsTB->GetIsVisible());
    EXPECT_EQ(Form->DockTop->GetHeight(), 55);
    ShowAndActivate(Form.get());
    ProcessEvents();
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"))
        Grab(Form.get()).save(QString::fromUtf8(dir) + "/designer-docked.png");
    // The sizer on the site's inner side widens the site and its windows.
    TGraphicControl* sizer = Form->LeftDockSite2->Sizer();
    ASSERT_TRUE(sizer->GetVisible());
    EXPECT_EQ(sizer->GetLeft(), Form->LeftDockSite2->GetLeft() + 230);
    MouseDown(sizer, {1, 50});
    MouseMove(sizer, {21, 50}, Qt::LeftButton);
    MouseUp(sizer, {21, 50});
    EXPECT_EQ(Form->LeftDockSite2->GetWidth(), 251);
    EXPECT_EQ(Form->ObjectInspector->GetWidth(), 251);
    EXPECT_EQ(Form->ReportTreeForm->GetWidth(), 251);
}

TEST_F(DesignerDockTest, LayoutIsKeptOverClosingAndReopening) {
    Open();
    ShowAndActivate(Form.get());
    // The inspector floats, the frame bar floats, the text bar moves to the bottom dock.
    ManualFloat(Form->ObjectInspector, Bounds(500, 150, 0, 0));
    Form->FrameTB->FloatAt(450, 400);
    Form->TextTB->AddToDock(Form->DockBottom);
    Form->DockTop->AdjustBounds();
    ProcessEvents();
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) {
        Grab(Form.get()).save(QString::fromUtf8(dir) + "/designer-floating.png");
        Grab(Form->FrameTB->GetFloatWindow()).save(QString::fromUtf8(dir) + "/designer-floating-bar.png");
        Grab(FloatHost(Form->ObjectInspector)).save(QString::fromUtf8(dir) + "/designer-floating-inspector.png");
    }
    Form.reset();
    ProcessEvents();

    Open();
    ASSERT_NE(FloatHost(Form->ObjectInspector), nullptr);
    EXPECT_EQ(FloatHost(Form->ObjectInspector)->GetLeft(), 500);
    EXPECT_EQ(HostDockSite(Form->ReportTreeForm), Form->LeftDockSite2);
    EXPECT_TRUE(Form->FrameTB->IsFloating());
    EXPECT_EQ(Form->FrameTB->GetFloatWindow()->GetLeft(), 450);
    EXPECT_EQ(Form->TextTB->GetParent(), Form->DockBottom);
    EXPECT_EQ(Form->DockTop->GetHeight(), 28);

    // The floating inspector docks again with a double click on its caption strip.
    TDockFloatForm* host = FloatHost(Form->ObjectInspector);
    host->LastSite = Form->LeftDockSite2;
    DblClick(host, {20, 6});
    EXPECT_EQ(HostDockSite(Form->ObjectInspector), Form->LeftDockSite2);
    ProcessEvents();
    ShowAndActivate(Form.get());
    ProcessEvents();
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"))
        Grab(Form.get()).save(QString::fromUtf8(dir) + "/designer-redocked.png");
}

// The window's own place comes back when it opens again: the built-in layout maximizes it over
// the work area, a normal place is kept to the pixel, and Maximized is kept as well. Restoring
// does not show the window; whoever opens the designer does.
TEST_F(DesignerDockTest, TheWindowsOwnPlaceAndStateComeBack) {
    const TRect work = Rect(0, 0, 1280, 960);
    Screen->SetWorkArea(work);
    auto resetWork = OnScopeExit([] { Screen->SetWorkArea(TRect{}); });
    auto frame = [this] {
        QWindow* w = Form->OuterWidget()->windowHandle();
        return w ? w->frameMargins() : QMargins();
    };
    Open();  // a first start: the built-in layout
    EXPECT_EQ(Form->GetWindowState(), wsMaximized);
    EXPECT_FALSE(Form->GetVisible());
    ShowAndActivate(Form.get());
    ProcessEvents();
    EXPECT_EQ(Form->GetWidth() + frame().left() + frame().right(), work.Width());
    EXPECT_EQ(Form->GetHeight() + frame().top() + frame().bottom(), work.Height());
    EXPECT_EQ(Form->GetLeft(), work.Left);
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"))
        Grab(Form.get()).save(QString::fromUtf8(dir) + "/designer-maximized.png");

    Form->SetWindowState(wsNormal);
    Form->SetBounds(70, 60, 900, 700);
    ProcessEvents();
    // Closed and opened twice: the same place each time, shown or not.
    for (int round = 0; round < 2; ++round) {
        Form.reset();
        ProcessEvents();
        Open();
        EXPECT_EQ(Form->GetWindowState(), wsNormal) << round;
        EXPECT_EQ(Form->GetBoundsRect(), Rect(70, 60, 970, 760)) << round;
        ShowAndActivate(Form.get());
        ProcessEvents();
        EXPECT_EQ(Form->GetBoundsRect(), Rect(70, 60, 970, 760)) << round;
    }
    {
        TIniFile ini(Settings.File("designer.ini"));
        EXPECT_FALSE(ini.ReadBool("Form.TfrxDesignerForm", "Maximized", true));
    }

    // Maximized when closed: maximized again, with the work area's size.
    Form->SetWindowState(wsMaximized);
    ProcessEvents();
    Form.reset();
    ProcessEvents();
    Open();
    EXPECT_EQ(Form->GetWindowState(), wsMaximized);
    ShowAndActivate(Form.get());
    ProcessEvents();
    EXPECT_EQ(Form->GetWidth() + frame().left() + frame().right(), work.Width());
    EXPECT_EQ(Form->GetHeight() + frame().top() + frame().bottom(), work.Height());
    {
        TIniFile ini(Settings.File("designer.ini"));
        EXPECT_TRUE(ini.ReadBool("Form.TfrxDesignerForm", "Maximized", false));
        EXPECT_EQ(ini.ReadInteger("Form.TfrxDesignerForm", "Width", 0), 900) << "the work area's width stored";
    }
    // Restored, it stands where its author left it.
    Form->SetWindowState(wsNormal);
    ProcessEvents();
    EXPECT_EQ(Form->GetBoundsRect(), Rect(70, 60, 970, 760));
}

// A stored window size no window of the screen can have gives the designer its default size,
// not a window of 20 × 20 pixels; a size that fits is kept.
TEST_F(DesignerDockTest, AStoredSizeThatCannotBeShownGivesTheDefaultSize) {
    Screen->SetWorkArea(Rect(0, 0, 1280, 960));
    auto resetWork = OnScopeExit([] { Screen->SetWorkArea(TRect{}); });
    auto store = [this](const char* width, const char* height) {
        TIniFile ini(Settings.File("designer.ini"));
        ini.WriteString("Form.TfrxDesignerForm", "Scale", "1");
        ini.WriteBool("Form.TfrxDesignerForm", "Maximized", false);
        ini.WriteString("Form.TfrxDesignerForm", "Left", "30");
        ini.WriteString("Form.TfrxDesignerForm", "Top", "20");
        ini.WriteString("Form.TfrxDesignerForm", "Width", width);
        ini.WriteString("Form.TfrxDesignerForm", "Height", height);
    };
    // The default: what the window has when nothing is stored for its size.
    {
        TIniFile ini(Settings.File("designer.ini"));
        ini.WriteString("Form.TfrxDesignerForm", "Scale", "1");
        ini.WriteBool("Form.TfrxDesignerForm", "Maximized", false);
    }
    Open();
    const int defaultW = Form->GetWidth(), defaultH = Form->GetHeight();
    ASSERT_GT(defaultW, 100);
    ASSERT_GT(defaultH, 100);
    Form.reset();
    const struct {
        const char *Width, *Height;
        int ExpectedW, ExpectedH;
    } cases[] = {
        {"-500", "-400", defaultW, defaultH},
        {"2147483647", "2147483647", defaultW, defaultH},
        {"-2147483648", "700", defaultW, 700},
        {"5", "100000", defaultW, defaultH},
        {"900", "-1", 900, defaultH},
        {"900", "700", 900, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Width) + " x " + c.Height);
        store(c.Width, c.Height);
        Open();
        EXPECT_EQ(Form->GetWindowState(), wsNormal);
        EXPECT_EQ(Form->GetWidth(), c.ExpectedW);
        EXPECT_EQ(Form->GetHeight(), c.ExpectedH);
        Form.reset();
        ProcessEvents();
    }
}

// Restoring the defaults lays the dock sites out anew but leaves the window, its floating
// tool windows' hosts aside, and the tool bars where they are.
TEST_F(DesignerDockTest, RestoringTheDefaultsLeavesTheWindowAndToolBarsInPlace) {
    Open();
    Form->SetWindowState(wsNormal);
    Form->SetBounds(40, 30, 900, 650);
    Form->TextTB->AddToDock(Form->DockBottom);
    Form->AlignTB->SetIsVisible(true);
    ManualFloat(Form->DataTreeForm, Bounds(600, 200, 0, 0));
    Form->LoadSettings(true);
    EXPECT_EQ(Form->GetWindowState(), wsNormal);
    EXPECT_EQ(Form->GetBoundsRect(), Rect(40, 30, 940, 680));
    EXPECT_EQ(Form->TextTB->GetParent(), Form->DockBottom);
    EXPECT_TRUE(Form->AlignTB->GetIsVisible());
    // The built-in dock layout names the data tree for the right site.
    EXPECT_EQ(HostDockSite(Form->DataTreeForm), Form->RightDockSite);
    EXPECT_EQ(Form->Scale, 0.75);
}

// A stored layout that docks the designer window itself is refused as a whole.
TEST_F(DesignerDockTest, ALayoutDockingTheWindowItselfIsRefused) {
    {
        TIniFile ini(Settings.File("designer.ini"));
        ini.WriteString("Form.TfrxDesignerForm", "Scale", "1");
        ini.WriteString("Form.TfrxDesignerForm", "Dock", "LeftDockSite1");
        ini.WriteBool("Form.TfrxDesignerForm", "Maximized", false);
    }
    Open();
    EXPECT_EQ(HostDockSite(Form.get()), nullptr);
    EXPECT_EQ(Form->GetParent(), nullptr);
    EXPECT_EQ(HostDockSite(Form->ObjectInspector), Form->LeftDockSite2);
    EXPECT_EQ(Form->GetWindowState(), wsMaximized);  // the built-in layout's
}

// A second designer (the prepared-page one opened from a preview) docks its own tool windows.
TEST_F(DesignerDockTest, SecondDesignerKeepsToItsOwnWindows) {
    Open();
    TfrxDesignerForm second(nullptr, &Report, true);
    EXPECT_EQ(HostDockSite(Form->ObjectInspector), Form->LeftDockSite2);
    EXPECT_EQ(HostDockSite(Form->DataTreeForm), Form->RightDockSite);
    EXPECT_EQ(HostDockSite(second.ObjectInspector), second.LeftDockSite2);
    EXPECT_EQ(HostDockSite(second.ReportTreeForm), second.LeftDockSite2);
}

// A layout stored while a drag had left empty rows in the top dock (the frame bar 16 rows down)
// opens without them: the bar takes the row after the last full one.
TEST_F(DesignerDockTest, AStoredLayoutWithEmptyRowsOpensWithout) {
    {
        TMemIniFile ini(Report.IniFile);
        ini.WriteString("Form.TfrxDesignerForm", "Scale", "1");  // a stored layout, not a first start
        ini.WriteBool("ToolBar.FrameTB", "Float", false);
        ini.WriteInteger("ToolBar.FrameTB", "Left", 600);
        ini.WriteInteger("ToolBar.FrameTB", "Top", 459);
        ini.WriteString("ToolBar.FrameTB", "Dock", "DockTop");
        ini.UpdateFile();
    }
    Open();
    EXPECT_EQ(Form->FrameTB->GetParent(), Form->DockTop);
    EXPECT_EQ(Form->FrameTB->GetTop(), 54);
    EXPECT_EQ(Form->TextTB->GetTop(), 27);
    EXPECT_EQ(Form->DockTop->GetHeight(), 82);
}

// A bar's thickness across its dock is its own, whatever size the store names: the alignment bar
// stored 700 pixels high, then a plain layout that puts it into the bottom dock. Thicker than a
// row, it left the bottom dock with an empty row when the same layout was read a second time.
TEST_F(DesignerDockTest, AStoredLayoutReadAgainGivesTheSameDocks) {
    auto store = [this](const std::vector<std::pair<const char*, const char*>>& alignBar) {
        TMemIniFile ini(Report.IniFile);
        ini.WriteString("Form.TfrxDesignerForm", "Scale", "1");  // a stored layout, not a first start
        ini.WriteBool("Form.TfrxDesignerForm", "Maximized", false);
        ini.EraseSection("ToolBar.AlignTB");
        for (const auto& [key, value] : alignBar) ini.WriteString("ToolBar.AlignTB", key, value);
        ini.UpdateFile();
    };
    store({{"Visible", "1"}, {"Left", "0"}, {"Top", "100"}, {"Height", "700"}});
    Open();
    // One row thick, in the row after the last full one (stored 100, between two rows).
    EXPECT_EQ(Form->AlignTB->GetParent(), Form->DockTop);
    EXPECT_EQ(Form->AlignTB->GetHeight(), 27);
    EXPECT_EQ(Form->AlignTB->GetTop(), 54);
    EXPECT_EQ(Form->DockTop->GetHeight(), 82);
    store({{"Visible", "1"}, {"Left", "0"}, {"Top", "300"}, {"Dock", "DockBottom"}});
    for (int reading = 1; reading <= 3; ++reading) {
        SCOPED_TRACE(reading);
        Form->LoadSettings(false);
        EXPECT_EQ(Form->AlignTB->GetParent(), Form->DockBottom);
        EXPECT_EQ(Form->AlignTB->GetHeight(), 27);
        EXPECT_EQ(Form->DockBottom->GetHeight(), 28);
        for (TfrxDock* dock : {Form->DockTop, Form->DockBottom, Form->DockRight})
            EXPECT_EQ(testsupport::EmptyDockRows(dock), std::vector<int>{}) << dock->GetName();
    }
}

TEST_F(DesignerDockTest, DamagedStoredLayoutLeavesTheBuiltInOne) {
    const struct {
        const char* Section;
        const char* Key;
        const char* Value;
    } cases[] = {
        {"Dock.LeftDockSite2", "Data", "0000040000000000480200"},
        {"Dock.RightDockSite", "Data", "00000400FFFFFF7F"},
        {"Dock.LeftDockSite2", "Data", "XYZ"},
        {"Form.TfrxObjectInspector", "Dock", "StandardTB"},
        {"Form.TfrxObjectInspector", "Dock", "Tab"},
        {"ToolBar.TextTB", "Dock", "LeftDockSite1"},
    };
    for (const auto& c : cases) {
        {
            TIniFile ini(Settings.File("designer.ini"));
            ini.WriteString("Form.TfrxDesignerForm", "Scale", "1");
            ini.WriteString(c.Section, c.Key, c.Value);
        }
        Open();
        EXPECT_EQ(HostDockSite(Form->ObjectInspector), Form->LeftDockSite2) << c.Value;
        EXPECT_EQ(HostDockSite(Form->DataTreeForm), Form->RightDockSite) << c.Value;
        EXPECT_EQ(Form->TextTB->GetParent(), Form->DockTop) << c.Value;
        Form.reset();
        std::remove(Settings.File("designer.ini").c_str());
    }
}

}  // namespace
