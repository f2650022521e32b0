// The grid filter over the real report-card table through the DAO table component: a class
// chosen in the header's drop-down narrows the list and clearing brings every card back; with
// AutoDataSetFilter the table itself filters by the grid's text, quotes and all.

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "tests/dao/KDaoTestDb.h"

namespace {

class DaoFilterTest : public kdaotest::KDaoFixture {
protected:
    void SetUp() override {
        KDaoFixture::SetUp();
        TestKit::EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Cards = Table("vysvedceni");
        Source = new TDataSource(Form.get());
        Source->SetDataSet(Cards);
        Grid = new TdxDBGrid(Form.get());
        Grid->SetName("dxDBGrid1");
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 800, 400);
        Grid->LoadOptions.LoadAllRecords = true;
        Grid->LoadOptions.SmartRefresh = true;
        Grid->LoadOptions.CanNavigation = true;
        Grid->SetKeyField("ID");
        for (const char* name : {"Trida", "Jmeno", "Ucitel"}) {
            auto* c = static_cast<TdxDBTreeListColumn*>(
                Grid->CreateDBColumn(TdxDBGridMaskColumn::StaticClass(), Form.get()));
            c->SetName(std::string("dxDBGrid1") + name);
            c->SetFieldName(name);
        }
        Grid->GetFilter()->SetActive(true);
        Cards->Open();
        Grid->SetDataSource(Source);
    }
    void TearDown() override {
        Form.reset();
        TestKit::ProcessEvents();
        KDaoFixture::TearDown();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        const int jmeno = Grid->ColumnByFieldName("Jmeno")->GetIndex();
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            if (!n->GetHasChildren()) out.push_back(n->Strings(jmeno));
        return out;
    }
    // Chooses the row with text in the column's drop-down.
    void Choose(TdxDBTreeListColumn* column, const std::string& text) {
        Grid->HeaderDropDownClick(column->GetIndex());
        TdxDBGridFilterPopupListBox* list = Grid->FilterDropDown();
        ASSERT_NE(list, nullptr);
        const int at = list->GetItems()->IndexOf(text);
        ASSERT_GE(at, 0) << text;
        list->SetItemIndex(at);
        list->CloseUp(true);
    }
    std::unique_ptr<TForm> Form;
    TKDaoTable* Cards = nullptr;
    TDataSource* Source = nullptr;
    TdxDBGrid* Grid = nullptr;
};

TEST_F(DaoFilterTest, AClassFromTheDropDownAndBack) {
    TdxDBTreeListColumn* trida = Grid->ColumnByFieldName("Trida");
    Grid->HeaderDropDownClick(trida->GetIndex());
    std::vector<std::string> items;
    for (int i = 0; i < Grid->FilterDropDown()->GetItems()->Count(); ++i)
        items.push_back(Grid->FilterDropDown()->GetItems()->Strings(i));
    EXPECT_EQ(items, (std::vector<std::string>{"(All)", "(Custom...)", "1.A", "1.B", "2.A"}));
    Grid->FilterDropDown()->CloseUp(false);

    Choose(trida, "2.A");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Čermák \"Číča\" Jiří", "Horák Adam"}));
    EXPECT_EQ(Grid->RecordCount, 5);  // the table itself is not filtered
    EXPECT_TRUE(Grid->IsFilterPanelShown());
    Choose(trida, "(All)");
    EXPECT_EQ(Names().size(), 5u);
    EXPECT_FALSE(Grid->IsFilterPanelShown());

    // A teacher left empty is a blank.
    Choose(Grid->ColumnByFieldName("Ucitel"), "(Blanks)");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Horák Adam"}));
    Grid->FilterButtonClick();
    EXPECT_EQ(Names().size(), 5u);
}

TEST_F(DaoFilterTest, TheTableFiltersByTheGridsText) {
    Grid->GetFilter()->SetAutoDataSetFilter(true);
    TdxDBTreeListColumn* jmeno = Grid->ColumnByFieldName("Jmeno");
    // A quote inside the value is doubled: the table reads the name, not an expression.
    Cards->Edit();
    Cards->FieldByName("Jmeno")->SetAsString("O'Neil Jan");
    Cards->Post();
    Grid->GetFilter()->FilterByValue(jmeno, Variant("O'Neil Jan"), "O'Neil Jan");
    EXPECT_EQ(Cards->Filter(), "(Jmeno = 'O''Neil Jan')");
    EXPECT_TRUE(Cards->Filtered());
    EXPECT_EQ(Cards->RecordCount(), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"O'Neil Jan"}));
    Grid->GetFilter()->Clear();
    EXPECT_FALSE(Cards->Filtered());
    EXPECT_EQ(Cards->RecordCount(), 5);
    EXPECT_EQ(Names().size(), 5u);
}

}  // namespace
