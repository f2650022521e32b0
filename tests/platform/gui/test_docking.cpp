// Dock sites: the stored dock-tree stream, the zone layout, docking, floating and docking
// again; and the align layout's ordering by position that tool bars rely on.
#include <gtest/gtest.h>

#include "platform/classes/Streams.h"
#include "platform/gui/Docking.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;

namespace {

// The two stored layouts of the designer's first start: the report tree above the object
// inspector in a left site 159 wide and 584 high, and the data tree alone in a right site.
const char* const kLeftLayout =
    "00000400000000004802000000000000019F00000000000000010000000073000000110000006672785265706F727454726565466F726D01"
    "0000000048020000120000006672784F626A656374496E73706563746F72FFFFFFFF";
const char* const kRightLayout =
    "000004000000000000000000000000000000000000000000000100000000000000000F0000006672784461746154726565466F726DFFFFFF"
    "FF";

std::string Bytes(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string Hex(TMemoryStream& s) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    const auto* p = static_cast<const uint8_t*>(s.Memory());
    for (int64_t i = 0; i < s.Size(); ++i) {
        out += d[p[i] >> 4];
        out += d[p[i] & 15];
    }
    return out;
}

void Fill(TMemoryStream& s, const std::string& bytes) {
    s.SetSize(0);
    s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    s.SetPosition(0);
}

TDockTreeImage Decode(const std::string& hex) {
    TMemoryStream s;
    Fill(s, Bytes(hex));
    return ReadDockTreeImage(&s);
}

TEST(DockStream, StoredLayoutsDecodeAndEncodeByteForByte) {
    const TDockTreeImage left = Decode(kLeftLayout);
    EXPECT_TRUE(left.Hidden.empty());
    EXPECT_EQ(left.TopLimit, 584);
    const std::vector<TDockZoneImage> leftZones{{0, doHorizontal, 159, ""}, {1, doNoOrient, 115, "frxReportTreeForm"},
        {1, doNoOrient, 584, "frxObjectInspector"}};
    EXPECT_EQ(left.Zones, leftZones);
    const TDockTreeImage right = Decode(kRightLayout);
    EXPECT_EQ(right.TopLimit, 0);
    const std::vector<TDockZoneImage> rightZones{{0, doNoOrient, 0, ""}, {1, doNoOrient, 0, "frxDataTreeForm"}};
    EXPECT_EQ(right.Zones, rightZones);

    for (const char* hex : {kLeftLayout, kRightLayout}) {
        TMemoryStream out;
        WriteDockTreeImage(Decode(hex), &out);
        EXPECT_EQ(Hex(out), hex);
    }
    TDockTreeImage withHidden = left;
    withHidden.Hidden = {"A", "Bc"};
    TMemoryStream out;
    WriteDockTreeImage(withHidden, &out);
    out.SetPosition(0);
    EXPECT_EQ(ReadDockTreeImage(&out), withHidden);
}

TEST(DockStream, DamagedStreamsAreRefused) {
    const std::string good = Bytes(kLeftLayout);
    auto patched = [&](size_t at, const std::string& bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    const struct {
        const char* What;
        std::string Data;
    } cases[] = {
        {"empty", ""},
        {"version", patched(0, Bytes("00000500"))},
        {"hidden count beyond the data", patched(4, Bytes("FFFFFF7F"))},
        {"negative hidden count", patched(4, Bytes("FFFFFFFF"))},
        {"name length beyond the data", patched(34, Bytes("FFFFFF7F"))},
        {"negative name length", patched(34, Bytes("FEFFFFFF"))},
        {"orientation 3", patched(16, Bytes("03"))},
        {"first zone not at level 0", patched(12, Bytes("01000000"))},
        {"a level skipped", patched(25, Bytes("02000000"))},
        {"a second top zone", patched(25, Bytes("00000000"))},
        {"no end mark", good.substr(0, good.size() - 4)},
        {"cut inside a name", good.substr(0, 40)},
        {"bytes after the end mark", good + "x"},
        {"no zone at all", Bytes("000004000000000000000000FFFFFFFF")},
    };
    for (const auto& c : cases) {
        TMemoryStream s;
        Fill(s, c.Data);
        EXPECT_THROW(ReadDockTreeImage(&s), EReadError) << c.What;
    }
}

// A window with a left dock site 159 x 584 and tool windows that the stored layouts name.
class DockingTest : public formstest::FormFixture {
protected:
    DockingTest() : FormFixture(700, 600) {}
    void SetUp() override {
        FormFixture::SetUp();
        Site = new TDockPanel(Form);
        Site->SetParent(Form);
        Site->SetBounds(0, 0, 159, 584);
        Tree = Tool("frxReportTreeForm", "Strom");
        Insp = Tool("frxObjectInspector", "Inspektor");
        ShowAndActivate(Form);
    }
    TForm* Tool(const char* name, const char* caption) {
        auto* f = new TForm(Form);
        f->SetName(name);
        f->SetCaption(caption);
        f->SetBorderStyle(bsSizeToolWin);
        f->SetFormStyle(fsStayOnTop);
        f->SetBounds(300, 100, 150, 200);
        f->SetVisible(true);
        return f;
    }
    void Load(TDockPanel* site, const char* hex) {
        TMemoryStream s;
        Fill(s, Bytes(hex));
        site->DockManager()->LoadFromStream(&s);
    }
    std::string Save(TDockPanel* site) {
        TMemoryStream s;
        site->DockManager()->SaveToStream(&s);
        return Hex(s);
    }
    TDockPanel* Site = nullptr;
    TForm *Tree = nullptr, *Insp = nullptr;
};

TEST_F(DockingTest, LoadingTheStoredLayoutStacksTheWindowsAndSavesItAgain) {
    Load(Site, kLeftLayout);
    ASSERT_EQ(Site->DockClientCount(), 2);
    EXPECT_EQ(HostDockSite(Tree), Site);
    EXPECT_EQ(HostDockSite(Insp), Site);
    // The report tree on top, the inspector below it from 115 down, each under its grabber.
    EXPECT_EQ(Tree->GetBoundsRect(), Rect(0, TDockTree::kGrabberSize, 159, 115));
    EXPECT_EQ(Insp->GetTop(), 115 + TDockTree::kSplitterSize + TDockTree::kGrabberSize);
    EXPECT_EQ(Insp->GetTop() + Insp->GetHeight(), 584);
    EXPECT_EQ(Insp->GetWidth(), 159);
    EXPECT_EQ(Save(Site), kLeftLayout);

    auto* right = new TDockPanel(Form);
    right->SetParent(Form);
    right->SetBounds(500, 0, 143, 584);
    TForm* data = Tool("frxDataTreeForm", "Data");
    Load(right, kRightLayout);
    EXPECT_EQ(HostDockSite(data), right);
    EXPECT_EQ(data->GetBoundsRect(), Rect(0, TDockTree::kGrabberSize, 143, 584));
    EXPECT_EQ(Save(right), kRightLayout);
}

TEST_F(DockingTest, DamagedLayoutChangesNothingAndForeignNamesAreSkipped) {
    ManualDock(Insp, Site);
    const std::string before = Save(Site);
    std::string bad = Bytes(kLeftLayout);
    bad[0] = 9;
    TMemoryStream s;
    Fill(s, bad);
    EXPECT_THROW(Site->DockManager()->LoadFromStream(&s), EReadError);
    EXPECT_EQ(Save(Site), before);
    EXPECT_EQ(HostDockSite(Tree), nullptr);

    // A name of something that is no control is not found; the docked inspector stays.
    TDataModule module(nullptr);
    module.SetName("frxReportTreeForm");
    Tree->SetName("OtherName");
    Load(Site, kLeftLayout);
    EXPECT_EQ(Site->DockClientCount(), 1);
    EXPECT_EQ(HostDockSite(Insp), Site);
}

TEST_F(DockingTest, ManualDockStacksBelowAndTheAutoSizedSiteFollowsItsWindows) {
    Site->SetAlign(alLeft);
    Site->SetAutoSize(true);
    EXPECT_EQ(Site->GetWidth(), 0);
    ManualDock(Tree, Site);
    EXPECT_EQ(Site->GetWidth(), 150);
    Insp->SetWidth(180);
    ManualDock(Insp, Site);
    EXPECT_EQ(Site->GetWidth(), 180);
    EXPECT_EQ(Tree->GetWidth(), 180);
    EXPECT_LT(Tree->GetTop(), Insp->GetTop());
    EXPECT_EQ(Site->DockManager()->TopZone()->Orientation, doHorizontal);
    // A hidden window leaves its room to the others and is stored as hidden.
    Tree->Hide();
    EXPECT_EQ(Insp->GetTop(), TDockTree::kGrabberSize);
    TMemoryStream s;
    Site->DockManager()->SaveToStream(&s);
    s.SetPosition(0);
    EXPECT_EQ(ReadDockTreeImage(&s).Hidden, std::vector<std::string>{"frxReportTreeForm"});
    Tree->Show();
    ManualFloat(Tree, Bounds(300, 300, 0, 0));
    ManualFloat(Insp, Bounds(320, 300, 0, 0));
    EXPECT_EQ(Site->DockClientCount(), 0);
    EXPECT_EQ(Site->GetWidth(), 0);
    EXPECT_THROW(ManualDock(Tree, Form), EInvalidOperation);
}

TEST_F(DockingTest, FloatingWindowDocksAgainWhenMovedOverTheSite) {
    ManualDock(Tree, Site);
    ManualDock(Insp, Site);
    TDockFloatForm* host = ManualFloat(Insp, Bounds(400, 200, 0, 0));
    ASSERT_EQ(FloatHost(Insp), host);
    EXPECT_EQ(HostDockSite(Insp), nullptr);
    EXPECT_EQ(host->LastSite, Site);
    EXPECT_TRUE(host->GetVisible());
    EXPECT_EQ(host->GetBorderStyle(), bsNone);
    EXPECT_EQ(host->GetFormStyle(), fsStayOnTop);
    EXPECT_EQ(Insp->GetBoundsRect(), Bounds(1, TDockFloatForm::kCaptionHeight, 150, 200));
    // Closing the floating window hides the window it carries, and showing that brings it back.
    Insp->Hide();
    EXPECT_FALSE(host->GetVisible());
    Insp->Show();
    EXPECT_TRUE(host->GetVisible());

    // Dragged by its caption strip onto the site: docked below the report tree again.
    const TPoint siteScreen = Site->ClientToScreen({60, 400});
    const TPoint grip{30, 6};
    MouseDown(host, grip);
    const TPoint hostScreen = host->ClientToScreen(grip);
    MouseMove(
        host, {grip.X + (siteScreen.X - hostScreen.X) / 2, grip.Y + (siteScreen.Y - hostScreen.Y) / 2}, Qt::LeftButton);
    const TPoint now = host->ScreenToClient(siteScreen);
    MouseMove(host, now, Qt::LeftButton);
    MouseUp(host, now);
    EXPECT_EQ(HostDockSite(Insp), Site);
    EXPECT_EQ(FloatHost(Insp), nullptr);
    EXPECT_GT(Insp->GetTop(), Tree->GetTop());
    ProcessEvents();  // the float window goes after the message
}

TEST_F(DockingTest, GrabberDragsAWindowOffTheSiteAndTheSplitterMovesTheEdge) {
    Load(Site, kLeftLayout);
    // The splitter at the top of the inspector's zone, dragged 40 pixels down.
    MouseDown(Site, {50, 116});
    MouseMove(Site, {50, 155}, Qt::LeftButton);
    MouseUp(Site, {50, 155});
    EXPECT_EQ(Tree->GetTop() + Tree->GetHeight(), 155);
    // The report tree's grabber, dragged off to the right of the site: it floats there.
    MouseDown(Site, {40, 5});
    MouseMove(Site, {300, 40}, Qt::LeftButton);
    MouseUp(Site, {300, 40});
    TDockFloatForm* host = FloatHost(Tree);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Site->DockClientCount(), 1);
    EXPECT_EQ(Insp->GetTop(), TDockTree::kGrabberSize);
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) {
        Grab(host).save(QString::fromUtf8(dir) + "/dock-floating.png");
        Grab(Form).save(QString::fromUtf8(dir) + "/dock-site.png");
    }
    // A double click on its caption puts it back into the site it came from.
    DblClick(host, {30, 6});
    EXPECT_EQ(HostDockSite(Tree), Site);
    ProcessEvents();
}

// Aligning controls stacks those of one alignment by their places at that moment, which is
// how a tool bar turns its buttons: "Left := Top, then Align := alLeft".
TEST_F(DockingTest, AlignStacksByPlaceAndEqualPlacesKeepTheChildOrder) {
    auto* bar = Add<TPanel>(0, 0, 300, 200);
    bar->SetBevelOuter(bvNone);
    std::vector<TPanel*> items;
    bar->DisableAlign();
    for (int top : {40, 0, 20}) {
        auto* p = Add<TPanel>(0, top, 30, 20, bar);
        p->SetAlign(alTop);
        items.push_back(p);
    }
    bar->EnableAlign();
    EXPECT_EQ(items[1]->GetTop(), 0);
    EXPECT_EQ(items[2]->GetTop(), 20);
    EXPECT_EQ(items[0]->GetTop(), 40);
    bar->DisableAlign();
    for (TPanel* p : items) {
        p->SetLeft(p->GetTop());
        p->SetAlign(alLeft);
    }
    bar->EnableAlign();
    // Aligned at the top they took the bar's width, and keep it.
    EXPECT_EQ(items[1]->GetLeft(), 0);
    EXPECT_EQ(items[2]->GetLeft(), 300);
    EXPECT_EQ(items[0]->GetLeft(), 600);
    // Right and bottom: the one reaching furthest is nearest the edge; ties keep child order.
    auto* a = Add<TPanel>(0, 0, 10, 10, bar);
    auto* b = Add<TPanel>(0, 0, 10, 10, bar);
    a->SetAlign(alBottom);
    b->SetAlign(alBottom);
    EXPECT_EQ(a->GetTop(), 190);
    EXPECT_EQ(b->GetTop(), 180);
    b->SetTop(195);
    EXPECT_EQ(b->GetTop(), 190);
    EXPECT_EQ(a->GetTop(), 180);
}

}  // namespace
