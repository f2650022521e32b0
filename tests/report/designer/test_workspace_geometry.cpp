// The design workspace's geometry and keys: band stacking and re-parenting, growing a band,
// moving and sizing by keys, neighbours, deletion.
#include <cmath>

#include "platform/gui/Messages.h"
#include "report/core/frxDMPClass.h"
#include "report/designer/frxDesgnRulers.h"
#include "tests/report/designer/WorkspaceFixture.h"

namespace {

class WorkspaceGeometry : public WorkspaceTest {
protected:
    // The surface put into the page's scroll box, as the designer window holds it: the box
    // takes the keys and hands them on.
    void ShowInScrollBox() {
        Box = new TfrxScrollBox(Form);
        Box->SetParent(Form);
        Box->SetAlign(alClient);
        Ws->SetParent(Box);
        Show();
        Box->SetFocus();
        TestKit::ProcessEvents();
    }
    TfrxScrollBox* Box = nullptr;
};

constexpr double kGrid = 3.77953, kHeader = 18.89765, kGap = 37.7953;

double GridRound(double v) { return std::nearbyint(v / kGrid) * kGrid; }

TEST_F(WorkspaceGeometry, BandsStackWithHeaderAndFooterGaps) {
    auto* header = Add<TfrxPageHeader>(Page, "PageHeader1", 0, 300, 700, 30);
    auto* data = Add<TfrxMasterData>(Page, "MasterData1", 0, 100, 700, 25);
    auto* footer = Add<TfrxPageFooter>(Page, "PageFooter1", 0, 5, 700, 20);
    Ws->SetShowBandCaptions(true);
    Show();
    EXPECT_NEAR(header->GetTop(), kHeader, 1e-9);
    const double dataTop = GridRound(kHeader + 30 + kHeader) + kGap;
    EXPECT_NEAR(data->GetTop(), dataTop, 1e-7);
    EXPECT_NEAR(footer->GetTop(), GridRound(dataTop + 25 + kHeader) + kGap, 1e-7);
    // Bands first in the list, in their order.
    EXPECT_EQ(Objects.Items(0), header);
    EXPECT_EQ(Objects.Items(2), footer);
}

TEST_F(WorkspaceGeometry, TitleBeforeHeaderDecidesTheirOrder) {
    auto* header = Add<TfrxPageHeader>(Page, "PageHeader1", 0, 0, 700, 30);
    auto* title = Add<TfrxReportTitle>(Page, "ReportTitle1", 0, 0, 700, 30);
    for (bool titleFirst : {true, false}) {
        Page->TitleBeforeHeader = titleFirst;
        Show();
        EXPECT_EQ(title->GetTop() < header->GetTop(), titleFirst);
    }
}

TEST_F(WorkspaceGeometry, ViewsMoveIntoTheBandUnderTheirTopEvenWithFreeBands) {
    auto* a = Add<TfrxMasterData>(Page, "MasterData1", 0, 100, 700, 40);
    auto* b = Add<TfrxMasterData>(Page, "MasterData2", 0, 140, 700, 40);
    auto* onEdge = Add<TfrxMemoView>(Page, "Memo1", 10, 140, 50, 20);  // at a's bottom edge
    auto* inA = Add<TfrxMemoView>(b, "Memo2", 10, -30, 50, 20);  // abs 110: a's
    auto* loose = Add<TfrxMemoView>(Page, "Memo3", 10, 400, 50, 20);
    inA->SetRestrictions(TfrxRestrictions{rfDontMove});
    Ws->FreeBands = true;
    Show();
    EXPECT_DOUBLE_EQ(a->GetTop(), 100);
    EXPECT_DOUBLE_EQ(b->GetTop(), 140);
    EXPECT_EQ(onEdge->GetParent(), b);
    EXPECT_DOUBLE_EQ(onEdge->GetTop(), 0);
    EXPECT_EQ(inA->GetParent(), a);  // restrictions do not hold it back
    EXPECT_DOUBLE_EQ(inA->GetAbsTop(), 110);
    EXPECT_EQ(loose->GetParent(), Page);
}

TEST_F(WorkspaceGeometry, BandGrowsToItsChildren) {
    auto* band = Add<TfrxMasterData>(Page, "MasterData1", 0, 100, 700, 20);
    auto* m1 = Add<TfrxMemoView>(band, "Memo1", 0, -5, 50, 20);
    auto* m2 = Add<TfrxMemoView>(band, "Memo2", 0, 10, 50, 30);
    Ws->AdjustBandHeight(band);
    EXPECT_DOUBLE_EQ(band->GetHeight(), 45);
    EXPECT_DOUBLE_EQ(m1->GetTop(), 0);
    EXPECT_DOUBLE_EQ(m2->GetTop(), 15);
}

TEST_F(WorkspaceGeometry, ArrowKeysMoveSizeAndKeepSizesPositive) {
    auto* memo = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 0.5, 20);
    ShowInScrollBox();
    Select({memo});
    // The keys pressed on the page's focused scroll box, which hands them on to the surface; the
    // change is reported on the key's release.
    auto key = [&](int k, Qt::KeyboardModifiers mods) {
        Box->SetFocus();
        TestKit::KeyDown(k, mods);
        TestKit::ProcessEvents();
        EXPECT_EQ(Modifies, 0);
        TestKit::KeyUp(k, mods);
        TestKit::ProcessEvents();
    };
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(memo->GetLeft(), 101);
    EXPECT_EQ(Modifies, 1);  // reported once, on the key's release
    Modifies = 0;
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(memo->GetWidth(), 0.5);
    Modifies = 0;
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(memo->GetHeight(), 21);
    // On a character grid a step is a character's width or height.
    Ws->SetGridType(gtChar);
    Modifies = 0;
    key(Qt::Key_Right, Qt::ControlModifier);
    Modifies = 0;
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_NEAR(memo->GetLeft(), 110.6, 1e-9);
    EXPECT_DOUBLE_EQ(memo->GetTop(), 117);
}

TEST_F(WorkspaceGeometry, AltArrowButtsAgainstTheNearestNeighbour) {
    auto* p = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 50, 20);
    auto* far = Add<TfrxMemoView>(Page, "Memo2", 300, 105, 50, 20);
    auto* overlapping = Add<TfrxMemoView>(Page, "Memo3", 140, 110, 50, 20);
    ShowInScrollBox();
    Select({p});
    auto altRight = [&] {
        Box->SetFocus();
        TestKit::Key(Qt::Key_Right, Qt::AltModifier);
        TestKit::ProcessEvents();
    };
    altRight();  // the overlapping one beats the farther one
    EXPECT_DOUBLE_EQ(p->GetLeft(), 140 - 50);
    Select({far});
    const double before = far->GetLeft();
    altRight();  // nothing to the right
    EXPECT_DOUBLE_EQ(far->GetLeft(), before);
    (void)overlapping;
}

TEST_F(WorkspaceGeometry, DotMatrixFramesLeaveAGap) {
    auto* p = Add<TfrxDMPMemoView>(Page, "Memo1", 0, 0, 96, 17);
    auto* n = Add<TfrxDMPMemoView>(Page, "Memo2", 192, 0, 96, 17);
    n->GetFrame()->Typ = TfrxFrameTypes{ftLeft};
    Show();
    Select({p});
    Ws->MoveToNeighbour(1, 0);
    EXPECT_DOUBLE_EQ(p->GetLeft(), 192 - 96 - 9.6);
}

TEST_F(WorkspaceGeometry, PlainArrowSelectsTheNeighbour) {
    auto* p = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 50, 20);
    auto* right = Add<TfrxMemoView>(Page, "Memo2", 300, 100, 50, 20);
    auto* diagonal = Add<TfrxMemoView>(Page, "Memo3", 170, 300, 50, 20);
    auto* below = Add<TfrxMemoView>(Page, "Memo4", 110, 400, 50, 20);
    ShowInScrollBox();
    struct Case {
        TfrxComponent* from;
        int dx, dy;
        TfrxComponent* to;
    };
    for (const Case& k :
        {Case{p, 1, 0, right}, Case{p, 0, 1, below}, Case{right, -1, 0, p}, Case{below, 0, -1, p}, Case{p, -1, 0, p}}) {
        Select({k.from});
        // A plain arrow pressed on the focused surface.
        Box->SetFocus();
        TestKit::Key(k.dx > 0 ? Qt::Key_Right : k.dx < 0 ? Qt::Key_Left : k.dy > 0 ? Qt::Key_Down : Qt::Key_Up);
        TestKit::ProcessEvents();
        EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{k.to})) << k.from->GetName() << k.dx << k.dy;
    }
    (void)diagonal;
}

TEST_F(WorkspaceGeometry, DeleteTakesABandWithItsObjectsAndSkipsLockedOnes) {
    auto* band = Add<TfrxMasterData>(Page, "MasterData1", 0, 100, 700, 40);
    Add<TfrxMemoView>(band, "Memo1", 10, 5, 50, 20);
    auto* locked = Add<TfrxMemoView>(Page, "Memo2", 10, 400, 50, 20);
    locked->SetRestrictions(TfrxRestrictions{rfDontDelete});
    Show();
    Ws->DeleteObjects();  // only the page selected: nothing
    EXPECT_EQ(Page->ChildCount(), 2);
    Select({band, locked});
    Ws->DeleteObjects();
    EXPECT_EQ(Report.FindObject("MasterData1"), nullptr);
    EXPECT_EQ(Report.FindObject("Memo1"), nullptr);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{locked}));
    EXPECT_EQ(Objects.IndexOf(locked) >= 0, true);
    EXPECT_EQ(Objects.Count(), 3);  // the locked memo, the report, the page
    EXPECT_EQ(Modifies, 1);
}

// Nested objects: every descendant leaves both lists before it is freed, so no list keeps a
// freed object (the sanitizer would catch a later read).
TEST_F(WorkspaceGeometry, DeleteRemovesDeepDescendantsFromTheLists) {
    auto* outer = Add<TfrxMemoView>(Page, "Memo1", 10, 5, 200, 60);
    auto* middle = Add<TfrxMemoView>(outer, "Memo2", 5, 5, 100, 40);
    auto* inner = Add<TfrxMemoView>(middle, "Memo3", 5, 5, 50, 20);
    Show();
    ASSERT_EQ(Objects.Count(), 5);
    Select({outer, inner});
    Ws->DeleteObjects();
    EXPECT_EQ(Objects.Count(), 2);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{Page}));
    EXPECT_EQ(Page->ChildCount(), 0);
    (void)Shot();  // paints from the lists
}

}  // namespace
