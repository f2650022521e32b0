// Grouping by columns: the group list and its refusals, the group panel (geometry, dragging a
// header onto it, clicking and dragging its buttons, its slide), grouping kept across reloads,
// and the grid's values in a stored layout.

#include <cstdlib>

#include "grid/editors/dxRegIniWrapper.h"
#include "platform/settings/IniFiles.h"
#include "platform/settings/Registry.h"
#include "tests/grid/dbgrid/DBGridFixture.h"
#include "tests/common/Scratch.h"

using namespace dbgtest;

namespace {
// Fixture for tests that need the grid shown with three columns and the group panel open. Trida
// and Jmeno look the column up by field name on each call, so they stay valid after grouping hides
// or moves a column.
class GroupingTest : public DBGridFixture {
protected:
    TdxDBTreeListColumn* Trida() { return Grid->ColumnByFieldName("Trida"); }
    TdxDBTreeListColumn* Jmeno() { return Grid->ColumnByFieldName("Jmeno"); }
    // The columns are added before loading so the grid has exactly Jmeno, Trida and Body. Showing
    // the form and processing events lets the layout settle before any test reads a rectangle.
    void OpenShown() {
        Fill(FiveCards());
        Col("Jmeno");
        Col("Trida");
        Col("Body");
        OpenLoadAll();
        Grid->SetShowGroupPanel(true);
        Form->Show();
        TestKit::ProcessEvents();
    }
    // Wraps the out-parameter of GetGroupColumnRect so a button's rectangle can be used inline, as
    // in Middle(ButtonRect(0)).
    TRect ButtonRect(int i) {
        TRect r;
        Grid->GetGroupColumnRect(i, r);
        return r;
    }
    // The first 10-pixel move passes the drag threshold (6 pixels starts a drag, 5 does not), so
    // the grid is already dragging before the pointer reaches the drop point.
    void Drag(TPoint from, TPoint to) {
        TestKit::MouseDown(Grid, from);
        TestKit::MouseMove(Grid, TPoint{from.X + 10, from.Y}, Qt::LeftButton);
        TestKit::MouseMove(Grid, to, Qt::LeftButton);
        TestKit::MouseUp(Grid, to);
    }
};
}  // namespace

TEST_F(GroupingTest, DraggingAHeaderOntoThePanelGroupsByItAndDraggingTheButtonOffUngroups) {
    OpenShown();
    TdxTreeListDrawInfo info;
    Grid->CalcRectInfo(info);
    const TRect panel = info.GroupPanelRect;
    ASSERT_FALSE(IsRectEmpty(panel));
    // The drop point is 40 pixels into the panel and halfway down it; dropping the header there
    // makes its column group level 0.
    Drag(Middle(HeaderRect(Trida()->GetIndex())), TPoint{panel.Left + 40, (panel.Top + panel.Bottom) / 2});
    EXPECT_EQ(Trida()->GetGroupIndex(), 0);
    EXPECT_EQ(Grid->GroupColumnCount(), 1);
    // Grouping hides the column unless edgoNotHideColumn is set (see
    // NotHideColumnKeepsAGroupedColumnShown).
    EXPECT_FALSE(Trida()->GetVisible());
    // The five cards fall into three classes, so there are three root groups in ascending order.
    EXPECT_EQ(RootGroups(), (std::vector<std::string>{"1.A", "1.B", "2.A"}));
    // The button dragged down onto the rows: the column groups no more and is shown again.
    Drag(Middle(ButtonRect(0)), TPoint{200, 200});
    EXPECT_EQ(Trida()->GetGroupIndex(), -1);
    EXPECT_EQ(Grid->GroupColumnCount(), 0);
    EXPECT_TRUE(Trida()->GetVisible());
    // Once ungrouped, all five cards are root rows again.
    EXPECT_EQ(Grid->Count(), 5);
}

TEST_F(GroupingTest, APressOnAButtonStartsADragOnlyBeyondFivePixelsAndAClickSortsTheLevel) {
    OpenShown();
    Trida()->SetGroupIndex(0);
    const TPoint p = Middle(ButtonRect(0));
    // A move of 5 pixels stays a press and the state is not tsColumnDragging; a move of 6 pixels
    // crosses the threshold and starts a column drag.
    for (int dx : {5, 6}) {
        SCOPED_TRACE(dx);
        TestKit::MouseDown(Grid, p);
        TestKit::MouseMove(Grid, TPoint{p.X + dx, p.Y}, Qt::LeftButton);
        EXPECT_EQ(Grid->GetState() == tsColumnDragging, dx == 6);
        if (dx == 6) {
            // Dropped where it is: still the only group column.
            TestKit::MouseUp(Grid, TPoint{p.X + dx, p.Y});
            EXPECT_EQ(Trida()->GetGroupIndex(), 0);
        } else {
            TestKit::MouseUp(Grid, TPoint{p.X + dx, p.Y});
        }
    }
    // The 5-pixel press was a click: the groups run the other way.
    EXPECT_EQ(Trida()->GetSorted(), csDown);
    // With csDown the class groups reverse, so 2.A comes first.
    EXPECT_EQ(RootGroups(), (std::vector<std::string>{"2.A", "1.B", "1.A"}));
}

TEST_F(GroupingTest, GroupPanelGeometry) {
    OpenShown();
    const int h = Grid->Metrics().HeaderRowHeight;
    // Worked with h = 20: no group columns give 20 - 10 + 16 = 26, one gives 36 and two give 46.
    // Each further level adds h/2, which is also the vertical step between buttons. The 16 is 8
    // pixels above the buttons and 8 below. For an odd h such as 21, h - h/2 rounds up to 11.
    EXPECT_EQ(Grid->CalcGroupPanelHeight(0), h - h / 2 + 16);
    EXPECT_EQ(Grid->CalcGroupPanelHeight(1), h + 16);
    EXPECT_EQ(Grid->CalcGroupPanelHeight(2), h / 2 + h + 16);
    Trida()->SetGroupIndex(0);
    Jmeno()->SetGroupIndex(1);
    EXPECT_EQ(Grid->GetGroupPanelHeight(), h / 2 + h + 16);
    // Buttons are 100 pixels wide and start at x = 8. The second starts after a 4-pixel gap at x =
    // 112 and sits h/2 lower.
    EXPECT_EQ(ButtonRect(0), (TRect{8, 8, 108, 8 + h}));
    EXPECT_EQ(ButtonRect(1), (TRect{112, 8 + h / 2, 212, 8 + h / 2 + h}));
    // Insert positions by the buttons' centres; right of the last appends.
    EXPECT_EQ(Grid->GetGroupInsertIndex(TPoint{50, 10}), 0);
    // The first button's centre is x = 58, so 50 lies before it (index 0) and 60 lies after it
    // (index 1).
    EXPECT_EQ(Grid->GetGroupInsertIndex(TPoint{60, 10}), 1);
    EXPECT_EQ(Grid->GetGroupInsertIndex(TPoint{400, 10}), 2);
    // x = 115, one pixel below the second button's top edge, falls on Jmeno's button at level 1.
    EXPECT_EQ(Grid->GetGroupColumnAt(115, 8 + h / 2 + 1), Jmeno());
    Grid->SetShowGroupPanel(false);
    // A hidden panel takes no height, whatever the group columns.
    EXPECT_EQ(Grid->GetGroupPanelHeight(), 0);
    // Group indent: one level indent per group column.
    EXPECT_EQ(Grid->GetGroupIndent(), 2 * Grid->Metrics().Indent);
}

TEST_F(GroupingTest, ColumnsThatMayNotGroup) {
    const char* const cases[] = {"DefaultFields", "DisableGrouping", "blob field", "the only visible column",
        "its field already groups", "vetoed"};
    // Each case rebuilds the fixture with TearDown and SetUp, so a setting from one refusal does
    // not carry into the next.
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(cases[k]);
        TearDown();
        SetUp();
        Fill(FiveCards());
        Col("Jmeno");
        Col("Trida");
        Col("Body");
        OpenLoadAll();
        TdxDBTreeListColumn* column = Trida();
        switch (k) {
        case 0: Grid->SetDefaultFields(true); break;
        case 1: column->SetDisableGrouping(true); break;
        // This case tries to group a new column on Poznamka, the field the case list calls a blob
        // field.
        case 2: column = Col("Poznamka"); break;
        case 3:
            Jmeno()->SetVisible(false);
            Grid->ColumnByFieldName("Body")->SetVisible(false);
            break;
        // Trida already groups, so a second column on the same field is offered.
        case 4:
            Trida()->SetGroupIndex(0);
            column = Col("Trida");
            break;
        // OnAddGroupColumn setting allow to false vetoes the insert.
        default: Grid->OnAddGroupColumn = [](TObject*, TdxDBTreeListColumn*, bool& allow) { allow = false; };
        }
        const int before = Grid->GroupColumnCount();
        // In every case the refusal is reported by a false return, and the group list is left
        // unchanged.
        EXPECT_FALSE(Grid->InsertGroupColumn(0, column));
        EXPECT_EQ(Grid->GroupColumnCount(), before);
    }
}

TEST_F(GroupingTest, NotHideColumnKeepsAGroupedColumnShown) {
    OpenShown();
    // With this option set, grouping leaves the column visible, unlike the drag test above.
    Grid->SetOptionsCustomize(Grid->GetOptionsCustomize() | (1u << edgoNotHideColumn));
    Trida()->SetGroupIndex(0);
    EXPECT_TRUE(Trida()->GetVisible());
}

TEST_F(GroupingTest, StoredGroupIndexesAreAppliedInOrderAndADuplicateIsDropped) {
    Fill(FiveCards());
    Col("Jmeno");
    Col("Trida");
    Col("Body");
    TdxDBTreeListColumn* extra = Col("Trida");
    OpenLoadAll();
    // As read from a stored form: indexes as they were written.
    Jmeno()->StoreGroupIndex(5);
    Trida()->StoreGroupIndex(2);
    extra->StoreGroupIndex(2);
    // RefreshGrouping orders the columns by their stored index: Trida's 2 comes before Jmeno's 5,
    // so they become levels 0 and 1. The extra column, with the same index and the same field as
    // Trida, ends with -1.
    Grid->RefreshGrouping();
    EXPECT_EQ(Trida()->GetGroupIndex(), 0);
    EXPECT_EQ(Jmeno()->GetGroupIndex(), 1);
    EXPECT_EQ(extra->GetGroupIndex(), -1);
    ASSERT_EQ(Grid->GroupColumnCount(), 2);
    EXPECT_EQ(Grid->GroupColumn(0), Trida());
}

TEST_F(GroupingTest, TwoLevelsKeepTheirExpandedGroupsAcrossAReload) {
    OpenShown();
    Trida()->SetGroupIndex(0);
    Jmeno()->SetGroupIndex(1);
    ASSERT_EQ(RootGroups(), (std::vector<std::string>{"1.A", "1.B", "2.A"}));
    TdxTreeListNode* a = Grid->Items(0);
    EXPECT_EQ(a->Count(), 2);  // Novák Jan, Nováková Eva
    a->SetExpanded(true);
    // Another control changes a card: the grid reloads keeping its groups.
    ASSERT_TRUE(DS->Locate("ID", Variant(4), {}));
    DS->Edit();
    DS->FieldByName("Body")->SetAsFloat(2);
    DS->Post();
    EXPECT_EQ(RootGroups(), (std::vector<std::string>{"1.A", "1.B", "2.A"}));
    // The 1.A group's expanded state survives the reload; 1.B was never expanded and stays folded.
    EXPECT_TRUE(Grid->Items(0)->GetExpanded());
    EXPECT_FALSE(Grid->Items(1)->GetExpanded());
}

TEST_F(GroupingTest, HidingThePanelSlidesWithinAboutFourHundredMilliseconds) {
    OpenShown();
    Trida()->SetGroupIndex(0);
    Jmeno()->SetGroupIndex(1);
    Grid->SetShowGroupPanel(false);
    // LastGroupPanelSlideMs is how long hiding took; the limit of 450 leaves 50 ms over the
    // intended 400.
    EXPECT_LE(Grid->LastGroupPanelSlideMs, 450);
    TdxTreeListDrawInfo info;
    Grid->CalcRectInfo(info);
    EXPECT_TRUE(IsRectEmpty(info.GroupPanelRect));
    Grid->SetShowGroupPanel(true);
    Grid->CalcRectInfo(info);
    // Shown again with two group columns, the panel takes the two-level height.
    EXPECT_EQ(info.GroupPanelRect.Bottom - info.GroupPanelRect.Top, Grid->CalcGroupPanelHeight(2));
}

// --- layout values -----------------------------------------------------------------------------

namespace {
// A grid whose filter is a few bytes, to see them travel through the layout.
class FilterBytesGrid : public TCustomdxDBGrid {
public:
    using TCustomdxDBGrid::TCustomdxDBGrid;
    // The layout writes and reads these bytes through the two overrides, so a test can set them
    // before saving and compare them after loading.
    std::vector<uint8_t> Filter;
    void WriteLayoutFilter(std::vector<uint8_t>& data) override { data = Filter; }
    // Returning true reports that the read bytes were accepted.
    bool ReadLayoutFilter(const std::vector<uint8_t>& data) override {
        Filter = data;
        return true;
    }
};

class LayoutTest : public DBGridFixture {
protected:
    void SetUp() override {
        Dir = scratch::MakeFolder("karomil-dbglayout");
        ::setenv("XDG_CONFIG_HOME", Dir.c_str(), 1);
        DBGridFixture::SetUp();
        Fill(FiveCards());
        // A second grid of the byte-keeping subclass on the same form, with its own three columns;
        // the tests use G and its columns, not the fixture's Grid.
        G = new FilterBytesGrid(Form.get());
        G->SetName("Grid2");
        G->SetParent(Form.get());
        G->SetBounds(0, 0, 600, 300);
        Jmeno = Col("Jmeno", G);
        Trida = Col("Trida", G);
        Col("Body", G);
        OpenLoadAll(G);
    }
    void TearDown() override {
        DBGridFixture::TearDown();
        // The scratch folder is removed only after the base teardown has run.
        std::system(("rm -rf '" + Dir + "'").c_str());
    }
    std::string Dir;
    FilterBytesGrid* G = nullptr;
    TdxDBTreeListColumn* Jmeno = nullptr;
    TdxDBTreeListColumn* Trida = nullptr;
};
}  // namespace

TEST_F(LayoutTest, TheRegistryKeepsGroupingSwitchesAndFilter) {
    Trida->SetGroupIndex(0);
    G->SetShowGroupPanel(true);
    G->SetShowRowFooter(true);
    G->SetShowSummaryFooter(true);
    G->Filter = {0x01, 0x02, 0xFF};
    // After saving, every value is reset, so each expectation below can only hold if the load
    // brought the value back.
    G->SaveToRegistry("\\Software\\Karomil\\Mřížka");
    Trida->SetGroupIndex(-1);
    G->SetShowGroupPanel(false);
    G->SetShowRowFooter(false);
    G->SetShowSummaryFooter(false);
    G->Filter.clear();
    G->LoadFromRegistry("\\Software\\Karomil\\Mřížka");
    EXPECT_EQ(Trida->GetGroupIndex(), 0);
    EXPECT_EQ(RootGroups(G), (std::vector<std::string>{"1.A", "1.B", "2.A"}));
    EXPECT_TRUE(G->GetShowGroupPanel());
    EXPECT_TRUE(G->GetShowRowFooter());
    EXPECT_TRUE(G->GetShowSummaryFooter());
    // ShowNewItemRow was never switched on and stays off after the load.
    EXPECT_FALSE(G->GetShowNewItemRow());
    // The bytes come back unchanged, including 0xFF.
    EXPECT_EQ(G->Filter, (std::vector<uint8_t>{0x01, 0x02, 0xFF}));
}

TEST_F(LayoutTest, AnIniFileKeepsGroupingButLeavesTheFilterAlone) {
    Trida->SetGroupIndex(0);
    G->Filter = {0x07};
    TMemIniFile ini(Dir + "/grid.ini");
    G->SaveLayoutTo(&ini, "Mřížka");
    Trida->SetGroupIndex(-1);
    G->Filter = {0x09};
    ASSERT_TRUE(G->LoadLayoutFrom(&ini, "Mřížka"));
    EXPECT_EQ(Trida->GetGroupIndex(), 0);
    // The ini layout leaves the filter as it was before loading: 0x09, not the saved 0x07.
    EXPECT_EQ(G->Filter, (std::vector<uint8_t>{0x09}));
}

TEST_F(LayoutTest, MissingAndOutOfRangeGroupIndexes) {
    Trida->SetGroupIndex(0);
    TMemIniFile ini(Dir + "/grid.ini");
    G->SaveLayoutTo(&ini, "Mřížka");
    // Each column's values live in a section built from the layout's name, Columns, and the
    // column's name.
    const std::string jmeno = "\\Mřížka\\Columns\\" + Jmeno->GetName();
    const std::string trida = "\\Mřížka\\Columns\\" + Trida->GetName();
    // No value: the grouping stays as it is.
    ini.DeleteKey(trida, "GroupIndex");
    ASSERT_TRUE(G->LoadLayoutFrom(&ini, "Mřížka"));
    EXPECT_EQ(Trida->GetGroupIndex(), 0);
    // Sound: indexes beyond the columns are taken within them.
    ini.WriteInteger(jmeno, "GroupIndex", 99);
    ini.WriteInteger(trida, "GroupIndex", -7);
    ASSERT_TRUE(G->LoadLayoutFrom(&ini, "Mřížka"));
    // Trida's -7 is taken as no grouping. Jmeno's 99 is clamped to the last level, which is 0 when
    // only one column groups.
    EXPECT_EQ(Trida->GetGroupIndex(), -1);
    EXPECT_EQ(Jmeno->GetGroupIndex(), 0);
    EXPECT_EQ(G->GroupColumnCount(), 1);
}

TEST_F(GroupingTest, WithoutGroupColumnsThePanelShowsItsHint) {
    OpenShown();
    TdxTreeListDrawInfo info;
    Grid->CalcRectInfo(info);
    const int h = Grid->Metrics().HeaderRowHeight;
    // With no group columns the panel has the zero-level height, h - h/2 + 16.
    EXPECT_EQ(info.GroupPanelRect.Bottom - info.GroupPanelRect.Top, h - h / 2 + 16);
    const QImage shot = TestKit::Grab(Grid);
    ASSERT_FALSE(shot.isNull());
    // The hint's text is drawn over the panel's colour somewhere along its middle line.
    const int y = (info.GroupPanelRect.Top + info.GroupPanelRect.Bottom) / 2;
    // The panel's colour is sampled 3 pixels inside its right edge.
    const QRgb panel = shot.pixel(info.GroupPanelRect.Right - 3, y);
    int other = 0;
    // This scans a band from x = 4 to 199, seven pixels tall; more than 20 pixels that differ from
    // the panel colour show the hint was drawn.
    for (int x = 4; x < 200; ++x)
        for (int dy = -3; dy <= 3; ++dy)
            if (shot.pixel(x, y + dy) != panel) ++other;
    EXPECT_GT(other, 20);
    // When KAROMIL_SHOT_DIR is set and not empty, the screenshot is saved there for inspection.
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir)
        shot.save(QString::fromStdString(std::string(dir) + "/dbgrid_group_panel_hint.png"));
}

TEST_F(GroupingTest, ClearingAutoHeaderPanelHeightClearsTheGridsOption) {
    // This test never calls OpenShown, so the option is cleared on a grid that is not shown.
    Grid->SetOptionsView(Grid->GetOptionsView() | (1u << edgoAutoHeaderPanelHeight));
    Grid->ClearAutoHeaderPanelHeight();
    EXPECT_FALSE(dxIn(Grid->GetOptionsView(), edgoAutoHeaderPanelHeight));
    EXPECT_FALSE(Grid->IsAutoHeaderPanelHeight());
}
