// The grid over the real report-card table through the DAO table component, as the main
// window shows it: load-all keyed on ID with its six columns.

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "tests/dao/KDaoTestDb.h"

namespace {

class DaoGridTest : public kdaotest::KDaoFixture {
protected:
    void SetUp() override {
        KDaoFixture::SetUp();
        TestKit::EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Cards = Table("vysvedceni");
        Source = new TDataSource(Form.get());
        Source->SetDataSet(Cards);
        Grid = new TCustomdxDBGrid(Form.get());
        Grid->SetName("dxDBGrid1");
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 800, 400);
        Grid->LoadOptions.LoadAllRecords = true;
        Grid->LoadOptions.SmartRefresh = true;
        Grid->LoadOptions.UseBookmarks = true;
        Grid->LoadOptions.CanNavigation = true;
        Grid->SetKeyField("ID");
        for (const char* name : {"SkolniRok", "Trida", "Rocnik", "Jmeno", "Ucitel"}) Column(name);
        Column("VzdelProgram", TdxDBGridMemoColumn::StaticClass());
    }
    void TearDown() override {
        Form.reset();
        TestKit::ProcessEvents();
        KDaoFixture::TearDown();
    }
    TdxDBTreeListColumn* Column(const std::string& field, TClass cls = TdxDBGridMaskColumn::StaticClass()) {
        auto* c = static_cast<TdxDBTreeListColumn*>(Grid->CreateDBColumn(cls, Form.get()));
        c->SetFieldName(field);
        return c;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        const int jmeno = Grid->ColumnByFieldName("Jmeno")->GetIndex();
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            if (!n->GetHasChildren()) out.push_back(n->Strings(jmeno));
        return out;
    }
    std::unique_ptr<TForm> Form;
    TKDaoTable* Cards = nullptr;
    TDataSource* Source = nullptr;
    TCustomdxDBGrid* Grid = nullptr;
};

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
