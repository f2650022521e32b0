// The grid over the real report-card table through the DAO table component: every card listed
// keyed on ID, grouped by class, and a card posted or appended through the table.

#include "tests/grid/dbgrid/DaoGridFixture.h"

namespace {

using DaoGridTest = dbgtest::DaoGridFixture;

TEST_F(DaoGridTest, ListsEveryCardKeyedOnID) {
    Cards->Open();
    Grid->SetDataSource(Source);
    EXPECT_EQ(Grid->RecordCount, 5);
    EXPECT_EQ(Names(),
        (std::vector<std::string>{"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák \"Číča\" Jiří", "Horák Adam"}));
    for (int i = 0; i < Grid->Count(); ++i)
        EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->Items(i))->KeyValue.AsInteger(), i + 1);
    // A Null teacher is an empty cell, the memo column is bound to its memo field.
    std::string text = "x";
    Grid->GetNodeString(Grid->Items(4), Grid->ColumnByFieldName("Ucitel")->GetIndex(), text);
    EXPECT_EQ(text, "");
    EXPECT_NE(Grid->ColumnByFieldName("VzdelProgram")->GetField(), nullptr);
}

TEST_F(DaoGridTest, GroupsByClassAndFollowsAPostedCard) {
    Cards->Open();
    Grid->SetDataSource(Source);
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    std::vector<std::string> groups;
    for (int i = 0; i < Grid->Count(); ++i)
        groups.push_back(static_cast<TdxDBGridNode*>(Grid->Items(i))->GroupValue.AsString());
    EXPECT_EQ(groups, (std::vector<std::string>{"1.A", "1.B", "2.A"}));
    // The card moves to another class: after the post it stands in its new group.
    ASSERT_TRUE(Cards->Locate("ID", Variant(3), {}));
    Cards->Edit();
    Cards->FieldByName("Trida")->SetAsString("2.A");
    Cards->Post();
    ASSERT_EQ(Grid->Count(), 2);
    EXPECT_EQ(Grid->Items(1)->Count(), 3);
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->GetFocusedNode())->KeyValue.AsInteger(), 3);
}

TEST_F(DaoGridTest, AnAppendedCardAddsOneNode) {
    Cards->Open();
    Grid->SetDataSource(Source);
    Cards->Append();
    EXPECT_EQ(Grid->Count(), 6);
    Cards->FieldByName("Jmeno")->SetAsString("Nový Žák");
    Cards->Post();
    EXPECT_EQ(Grid->Count(), 6);
    EXPECT_EQ(Names().back(), "Nový Žák");
}

}  // namespace
