// Partial loading: the window of records around the current one, growing at either edge, the
// dataset's position kept over a reload, an empty dataset, and a range kept by record order.

#include "tests/grid/RealInput.h"
#include "tests/grid/dbgrid/DBGridFixture.h"

using namespace dbgtest;

namespace {
class PartialTest : public DBGridFixture {
protected:
    void FillMany(int count) {
        DS->Open();
        for (int i = 1; i <= count; ++i)
            DS->AppendRecord({Variant(i), Variant("Žák " + std::to_string(i)), Variant(std::string("1.A")),
                Variant(double(i % 5)), Variant(std::string())});
    }
    // A partial grid keyed on ID, opened with the dataset on record `current`.
    void OpenPartial(int current) {
        Grid->SetPartialLoad(true);
        Grid->SetKeyField("ID");
        Col("Jmeno");
        Col("ID");
        if (!DS->Active()) DS->Open();
        if (current > 0) {
            ASSERT_TRUE(DS->Locate("ID", Variant(current), {}));
        }
        Form->Show();
        TestKit::ProcessEvents();
        Grid->SetDataSource(Source);
    }
    int IdAt(int i) { return static_cast<TdxDBGridNode*>(Grid->Items(i))->KeyValue.AsInteger(); }
    int FirstId() { return IdAt(0); }
    int LastId() { return IdAt(Grid->Count() - 1); }
    int CurrentId() { return DS->FieldByName("ID")->GetAsInteger(); }
};
}  // namespace

TEST_F(PartialTest, AWindowInTheMiddleHoldsTheCurrentRecordFortyNineBeforeAndFiftyAfter) {
    FillMany(1000);
    OpenPartial(500);
    ASSERT_TRUE(Grid->IsPartialMode());
    ASSERT_LE(Grid->PartialVisibleRows(), 20);  // so five screens are fewer than 100 records
    EXPECT_EQ(Grid->Count(), 100);
    EXPECT_EQ(FirstId(), 451);
    EXPECT_EQ(LastId(), 550);
    EXPECT_FALSE(Grid->FirstRecordReached);
    EXPECT_FALSE(Grid->LastRecordReached);
    EXPECT_FALSE(Grid->AreAllRecordsLoaded());
    EXPECT_EQ(CurrentId(), 500);
    ASSERT_NE(Grid->GetFocusedNode(), nullptr);
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->GetFocusedNode())->KeyValue.AsInteger(), 500);
    // Record indexes are record distances.
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->Items(10))->RecordIndex -
            static_cast<TdxDBGridNode*>(Grid->Items(0))->RecordIndex,
        10);
}

TEST_F(PartialTest, TheTopRowNearAnEdgeLoadsMoreOnThatSide) {
    FillMany(1000);
    OpenPartial(500);
    Grid->SetTopVisibleNode(Grid->Items(2));
    EXPECT_EQ(Grid->Count(), 200);
    EXPECT_EQ(FirstId(), 351);
    EXPECT_EQ(LastId(), 550);
    Grid->SetTopVisibleNode(Grid->Items(Grid->Count() - 5));
    EXPECT_EQ(Grid->Count(), 300);
    EXPECT_EQ(LastId(), 650);
    // The dataset still stands where it stood.
    EXPECT_EQ(CurrentId(), 500);
    // Near the start the window reaches the first record and stops there.
    TearDown();
    SetUp();
    FillMany(1000);
    OpenPartial(30);
    EXPECT_TRUE(Grid->FirstRecordReached);
    EXPECT_EQ(FirstId(), 1);
    // 29 before it, the current one, and after it as many as make the window whole.
    EXPECT_EQ(Grid->Count(), 100);
    EXPECT_EQ(LastId(), 100);
}

TEST_F(PartialTest, AReloadLeavesTheDatasetOnItsRecordAndBufferRow) {
    FillMany(1000);
    // Another control shows ten rows of the dataset at once.
    TDataLink rows;
    rows.SetDataSource(Source);
    rows.SetBufferCount(10);
    OpenPartial(500);
    DS->MoveBy(3);
    const std::string bookmark = DS->GetBookmark();
    const int row = DS->ActiveRecord();
    ASSERT_GT(row, 0);
    Grid->PartialLoadEx(0, 0, false);
    EXPECT_EQ(DS->GetBookmark(), bookmark);
    EXPECT_EQ(DS->ActiveRecord(), row);
    EXPECT_EQ(CurrentId(), 503);
    rows.SetDataSource(nullptr);
}

TEST_F(PartialTest, AMoveBeyondTheWindowLoadsANewWindowAroundTheRecord) {
    FillMany(1000);
    OpenPartial(500);
    ASSERT_TRUE(DS->Locate("ID", Variant(800), {}));
    EXPECT_EQ(CurrentId(), 800);
    EXPECT_GE(LastId(), 800);
    EXPECT_LE(FirstId(), 800);
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->GetFocusedNode())->KeyValue.AsInteger(), 800);
}

TEST_F(PartialTest, AnEmptyDatasetMarksBothEnds) {
    OpenPartial(0);
    EXPECT_EQ(Grid->Count(), 0);
    EXPECT_TRUE(Grid->FirstRecordReached);
    EXPECT_TRUE(Grid->LastRecordReached);
    EXPECT_TRUE(Grid->AreAllRecordsLoaded());
}

TEST_F(PartialTest, AKeptRangeFollowsRecordOrderNotBookmarkOrder) {
    // Sound: bookmarks numbered in the order records were added, one record inserted
    // at the front afterwards: its bookmark is the highest although it comes first.
    DS->BookmarksInRecordOrder = false;
    FillMany(10);
    DS->First();
    DS->Insert();
    DS->FieldByName("ID")->SetAsInteger(0);
    DS->FieldByName("Jmeno")->SetAsString("Adámek Aleš");
    DS->Post();
    DS->First();
    ASSERT_EQ(CurrentId(), 0);
    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | (1u << edgoMultiSelect));
    OpenPartial(0);
    ASSERT_EQ(FirstId(), 0);
    // Anchor on the first record, then a range to the fourth.
    Grid->SetFocusedNode(Grid->Items(0));
    Grid->SetSelectionAnchor(Grid->Items(0));
    Grid->SetFocusedNode(Grid->Items(3));
    ASSERT_EQ(CurrentId(), 3);
    Grid->SelectRange(Grid->Items(0), Grid->Items(3));
    std::vector<int> selected;
    for (int i = 0; i < Grid->Count(); ++i)
        if (Grid->IsNodeSelected(Grid->Items(i))) selected.push_back(IdAt(i));
    EXPECT_EQ(selected, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Grid->GetSelectedCount(), 4);
}

TEST_F(PartialTest, MovingTheWindowKeepsWhatWasTypedIntoTheCurrentRecord) {
    // Sound: the reload writes a pending edit instead of cancelling it.
    FillMany(1000);
    OpenPartial(500);
    // Typed into the current record's name cell, the editor still open.
    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoEditing}));
    TestKit::ShowAndActivate(Form.get());
    Grid->SetFocusedColumn(0);
    gridinput::FocusOn(Grid);
    gridinput::Press(VK_F2);
    ASSERT_EQ(Grid->GetState(), tsEditing);
    gridinput::Press(VK_END);
    gridinput::Press(VK_HOME, {ssShift});
    gridinput::Type("Žák pětistý");
    ASSERT_EQ(Grid->GetInplaceEdit()->GetText(), "Žák pětistý");
    Grid->PartialLoadEx(0, 0, false);
    EXPECT_EQ(DS->State(), dsBrowse);
    ASSERT_TRUE(DS->Locate("ID", Variant(500), {}));
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Žák pětistý");
}
