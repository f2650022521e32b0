// The design workspace's model and painting: scale, grid, selection markers, band captions,
// selection bounds and groups.
#include <cmath>
#include <limits>

#include "tests/report/designer/WorkspaceFixture.h"

namespace {

using WorkspacePaint = WorkspaceTest;

TEST_F(WorkspacePaint, ScaleThatIsNoPositiveNumberMeansNaturalSize) {
    Show(2);
    for (double bad : {0.0, -1.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Ws->SetScale(bad);
        EXPECT_EQ(Ws->GetScale(), 1) << bad;
        EXPECT_EQ(Ws->Sheet()->GetWidth(), 794);
    }
    // Workspace: the printable area inside the margins, sheet at the origin (10, 10).
    Ws->SetScale(0.5);
    EXPECT_EQ(Ws->Sheet()->GetWidth(), 397);
    EXPECT_EQ(Ws->GetLeft(), 10 + 19);
    EXPECT_EQ(Ws->GetWidth(), 397 - 38);  // 37.5 rounds to even
}

TEST_F(WorkspacePaint, LineGridShadesInCentimetres) {
    Show(1);
    // Every millimetre a line position: whole centimetres in the base shade, half centimetres
    // lighter, the rest not drawn. Row 7 holds no horizontal line.
    struct Probe {
        bool lcd;
        int x;
        int grey;
    };
    for (const Probe& p : {Probe{false, 0, 232}, Probe{false, 38, 232}, Probe{false, 19, 248}, Probe{false, 4, 255},
             Probe{true, 38, 226}, Probe{true, 19, 242}}) {
        Ws->GridLCD = p.lcd;
        Ws->Invalidate();
        const QImage img = Shot();
        EXPECT_EQ(img.pixelColor(p.x, 7), QColor(p.grey, p.grey, p.grey)) << p.lcd << " x=" << p.x;
    }
}

TEST_F(WorkspacePaint, DotGridAndItsMinimumStep) {
    Ws->SetGridType(gtPixels);
    Ws->GridX = Ws->GridY = 8;
    Show(1);
    QImage img = Shot();
    EXPECT_EQ(img.pixelColor(0, 0), QColor(128, 128, 128));
    EXPECT_EQ(img.pixelColor(16, 8), QColor(128, 128, 128));
    EXPECT_EQ(img.pixelColor(4, 4), QColor(255, 255, 255));
    Ws->SetGridType(gtDialog);
    img = Shot();
    EXPECT_EQ(img.pixelColor(16, 8), QColor(0, 0, 0));
    // 8 page pixels at scale 0.25 are 2 screen pixels: no grid at all.
    Ws->SetScale(0.25);
    img = Shot();
    EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(16, 8), QColor(255, 255, 255));
}

// Length of the run of inverted (black on white) pixels through (x, y) along a row.
int RunAt(const QImage& img, int x, int y) {
    int n = 0;
    for (int i = x - 6; i <= x + 6; ++i) n += img.pixelColor(i, y) == QColor(0, 0, 0);
    return n;
}

TEST_F(WorkspacePaint, MarkerSizeFollowsTheScale) {
    auto* memo = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 100, 60);
    (void)memo;
    Ws->SetShowGrid(false);
    Ws->ShowEdges = false;
    Show();
    Select({memo});
    for (auto [scale, size] : {std::pair{0.69, 3}, {0.7, 5}, {1.7, 5}, {1.71, 7}, {3.0, 7}}) {
        Ws->SetScale(scale);
        const QImage img = Shot();
        const int x = int(std::nearbyint(100 * scale)), y = int(std::nearbyint(100 * scale));
        EXPECT_EQ(RunAt(img, x, y), size) << scale;
        // Edge midpoints are marked for a single selection.
        const int mx = int(std::nearbyint(150 * scale));
        EXPECT_EQ(RunAt(img, mx, y), size) << scale;
    }
}

TEST_F(WorkspacePaint, GroupHandleIsTealOnTheRightBottomObject) {
    auto* a = Add<TfrxMemoView>(Page, "Memo1", 20, 20, 60, 30);
    auto* b = Add<TfrxMemoView>(Page, "Memo2", 100, 80, 60, 30);
    Ws->SetShowGrid(false);
    Ws->ShowEdges = false;
    Show();
    Select({a, b});
    EXPECT_EQ(Ws->GetRightBottomObject(), b);
    const QImage img = Shot();
    EXPECT_EQ(img.pixelColor(160, 110), QColor(255, 127, 127));  // white ^ teal
    EXPECT_EQ(img.pixelColor(80, 50), QColor(0, 0, 0));  // the other corners invert
    // No edge midpoints with more than one object selected.
    EXPECT_EQ(img.pixelColor(50, 20), QColor(255, 255, 255));
}

TEST_F(WorkspacePaint, SelectedCountAndBounds) {
    auto* band = Add<TfrxMasterData>(Page, "MasterData1", 0, 100, 700, 40);
    auto* memo = Add<TfrxMemoView>(band, "Memo1", 10, 5, 50, 20);
    auto* other = Add<TfrxMemoView>(Page, "Memo2", 200, 300, 20, 10);
    Show();
    EXPECT_EQ(Ws->GetSelectedCount(), 0);  // only the page
    Select({&Report});
    EXPECT_EQ(Ws->GetSelectedCount(), 0);
    Select({memo});
    TfrxExtRect r = Ws->GetSelectionBounds();
    EXPECT_DOUBLE_EQ(r.Top, 5);  // relative to its band
    Select({memo, other});
    r = Ws->GetSelectionBounds();
    EXPECT_DOUBLE_EQ(r.Left, 10);
    EXPECT_DOUBLE_EQ(r.Top, band->GetTop() + 5);
    EXPECT_DOUBLE_EQ(r.Width, 210);
    EXPECT_DOUBLE_EQ(r.Height, 310 - (band->GetTop() + 5));
}

TEST_F(WorkspacePaint, BandHeaderByGridTypeAndCaptions) {
    Show();
    struct Case {
        TfrxGridType type;
        double header;
    };
    Ws->SetShowBandCaptions(true);
    for (const Case& c :
        {Case{gtPixels, 16}, Case{gtCm, 18.89765}, Case{gtInch, 19.2}, Case{gtDialog, 16}, Case{gtChar, 17}}) {
        Ws->SetGridType(c.type);
        EXPECT_DOUBLE_EQ(Ws->BandHeader(), c.header) << c.type;
    }
    Ws->SetShowBandCaptions(false);
    EXPECT_EQ(Ws->BandHeader(), 0);
}

TEST_F(WorkspacePaint, BandCaptionStripAndFrame) {
    auto* band = Add<TfrxMasterData>(Page, "MasterData1", 30, 100, 700, 40);
    auto* header = Add<TfrxPageHeader>(Page, "PageHeader1", 0, 0, 700, 30);
    (void)header;
    Ws->SetShowGrid(false);
    Ws->SetShowBandCaptions(true);
    Show();
    band->SetLeft(30);
    Ws->Invalidate();
    const QImage img = Shot();
    EXPECT_EQ(band->GetLeft(), 0);  // painting puts a band at the left edge
    const int top = int(std::nearbyint(band->GetTop()));
    // The data band's strip in its caption colour, above its top; the header's in button face.
    EXPECT_EQ(img.pixelColor(400, top - 3), QColor(0, 187, 238));
    const int headerTop = int(std::nearbyint(header->GetTop()));
    EXPECT_NE(img.pixelColor(400, headerTop - 3), QColor(255, 255, 255));
    EXPECT_NE(img.pixelColor(400, headerTop - 3), QColor(0, 187, 238));
    // The grey frame's left side from the caption's top to the band's bottom.
    EXPECT_EQ(img.pixelColor(0, top + 20), QColor(128, 128, 128));
    // Caption text: some dark pixels after the left edge of the strip.
    int dark = 0;
    for (int x = 6; x < 150; ++x)
        for (int y = top - 18; y < top; ++y) dark += img.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(dark, 20);
}

TEST_F(WorkspacePaint, EventMarkerIsARedTriangle) {
    auto* memo = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 100, 60);
    memo->OnBeforePrint = "Memo1OnBeforePrint";
    Ws->SetShowGrid(false);
    Show();
    const QImage img = Shot();
    EXPECT_EQ(img.pixelColor(102, 101), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(102, 107), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(105, 104), QColor(255, 0, 0));
    EXPECT_NE(img.pixelColor(105, 102), QColor(255, 0, 0));
}

TEST_F(WorkspacePaint, GroupMembersJoinTheSelection) {
    auto* a = Add<TfrxMemoView>(Page, "Memo1", 20, 20, 60, 30);
    auto* b = Add<TfrxMemoView>(Page, "Memo2", 100, 80, 60, 30);
    auto* c = Add<TfrxMemoView>(Page, "Memo3", 200, 80, 60, 30);
    Show();
    Select({a, b});
    Ws->GroupObjects();
    EXPECT_EQ(a->GetGroupIndex(), 1);
    Select({c});
    Ws->GroupObjects();
    EXPECT_EQ(c->GetGroupIndex(), 2);
    Select({a});
    Ws->SelectionChanged();
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{a, b}));
    // Groups 1 and 3 in use: the next is 2.
    c->SetGroupIndex(3);
    auto* d = Add<TfrxMemoView>(Page, "Memo4", 300, 80, 60, 30);
    Reload();
    Select({d});
    Ws->GroupObjects();
    EXPECT_EQ(d->GetGroupIndex(), 2);
    Ws->UngroupObjects();
    EXPECT_EQ(d->GetGroupIndex(), 0);
}

}  // namespace
