// Deleting the record of a node: the dataset is brought to the node's record first, by key or
// by load position, and nothing is deleted when it cannot stand on that very record.

#include "tests/grid/dbgrid/DBGridFixture.h"

using namespace dbgtest;

namespace {
std::vector<std::string> DataSetNames(TDataSet* ds) {
    std::vector<std::string> names;
    ds->First();
    for (; !ds->Eof(); ds->Next()) names.push_back(ds->FieldByName("Jmeno")->GetAsString());
    return names;
}
}  // namespace

TEST_F(DBGridFixture, DeletingANodeDeletesItsRecordByKeyOrPosition) {
    for (bool locate : {true, false}) {
        SCOPED_TRACE(locate ? "by key" : "by position");
        TearDown();
        SetUp();
        Fill(FiveCards());
        Grid->LoadOptions.UseLocate = locate;
        OpenLoadAll();
        ASSERT_EQ(Grid->Count(), 5);
        DS->First();
        auto* node = Grid->FindNodeByKey(Variant(3));
        ASSERT_NE(node, nullptr);
        node->DeleteRecord();
        EXPECT_EQ(
            DataSetNames(DS), (std::vector<std::string>{"Novák Jan", "Nováková Eva", "Čermák Jiří", "Horák Adam"}));
        EXPECT_EQ(Grid->FindNodeByKey(Variant(3)), nullptr);
        EXPECT_EQ(Grid->EditingNode, nullptr);
    }
}

// A node whose load position now holds another record (the table changed under the grid)
// deletes nothing rather than the record that took its place.
TEST_F(DBGridFixture, DeletingByPositionChecksTheKey) {
    Fill(FiveCards());
    OpenLoadAll();
    auto* node = Grid->FindNodeByKey(Variant(3));
    ASSERT_NE(node, nullptr);
    node->RecordIndex = 0;  // position of "Novák Jan"
    node->DeleteRecord();
    EXPECT_EQ(DS->RecordCount(), 5);
}

TEST_F(DBGridFixture, GroupNodesAndGridsWithoutNavigationDeleteNothing) {
    Fill(FiveCards());
    OpenLoadAll();
    Grid->LoadOptions.CanNavigation = false;
    Grid->FindNodeByKey(Variant(1))->DeleteRecord();
    EXPECT_EQ(DS->RecordCount(), 5);
    Grid->LoadOptions.CanNavigation = true;
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    ASSERT_TRUE(Grid->Items(0)->GetHasChildren());
    static_cast<TdxDBGridNode*>(Grid->Items(0))->DeleteRecord();
    EXPECT_EQ(DS->RecordCount(), 5);
}

// The move to the node's record posts a pending edit, which reloads the grid under the node.
TEST_F(DBGridFixture, DeletingWhileAnotherRecordIsEditedPostsItFirst) {
    Fill(FiveCards());
    OpenLoadAll();
    Grid->SetFocusedNode(Grid->FindNodeByKey(Variant(1)));
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Novák Jan ml.");
    Grid->FindNodeByKey(Variant(2))->DeleteRecord();
    EXPECT_EQ(DS->RecordCount(), 4);
    EXPECT_EQ(Grid->FindNodeByKey(Variant(2)), nullptr);
    EXPECT_EQ(Texts(0).front(), "Novák Jan ml.");
}
