// "(Blanks)" and "(NonBlanks)" chosen from a header's drop-down as a person chooses them, on
// columns of text, number, date and memo whose cards hold Null, the empty text or a value: the
// rows the grid then draws, with every card loaded and filtered by the grid, and with the
// table filtering itself by the grid's text. Each choice is made with the focus on each card in
// turn: the one kept row must be drawn also when it is the focused one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "tests/dao/KDaoTestDb.h"
#include "tests/grid/dbgrid/FilterInput.h"

namespace {

using filterinput::Choose;
using filterinput::DrawnRows;
using Names = std::vector<std::string>;

enum class Mode { LoadAll, DataSetFilter };

class FilterBlanks : public kdaotest::KDaoFixture, public ::testing::WithParamInterface<Mode> {
protected:
    // Ada holds Null everywhere, Bob the empty text in the texts and values elsewhere, Cyril a
    // value everywhere.
    std::string ExtraSchema() const override {
        return "CREATE TABLE Karty (ID INTEGER PRIMARY KEY AUTOINCREMENT, Jmeno TEXT(20) COLLATE CZECH, "
               "Rocnik TEXT(5) COLLATE CZECH, Pocet LONG, Datum DATETIME, Poznamka LONGTEXT COLLATE CZECH);\n"
               "INSERT INTO dao_fields (TableName, FieldName, Required, AllowZeroLength) VALUES "
               "('Karty', 'Rocnik', 0, -1), ('Karty', 'Poznamka', 0, -1);\n"
               "INSERT INTO Karty (Jmeno, Rocnik, Pocet, Datum, Poznamka) VALUES "
               "('Ada', NULL, NULL, NULL, NULL), ('Bob', '', 3, 45424.0, ''), "
               "('Cyril', '5.', 7, 45444.0, 'Pochvala');\n";
    }
    void SetUp() override {
        KDaoFixture::SetUp();
        TestKit::EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(40, 40, 760, 320);
        Cards = Table("Karty");
        Source = new TDataSource(Form.get());
        Source->SetDataSet(Cards);
        Grid = new TdxDBGrid(Form.get());
        Grid->SetName("Grid1");
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 740, 300);
        Grid->SetKeyField("ID");
        const bool loadAll = GetParam() == Mode::LoadAll;
        Grid->LoadOptions.LoadAllRecords = loadAll;
        Grid->LoadOptions.CanNavigation = true;
        Jmeno = Add(TdxDBGridMaskColumn::StaticClass(), "Jmeno");
        Columns = {Add(TdxDBGridMaskColumn::StaticClass(), "Rocnik"), Add(TdxDBGridSpinColumn::StaticClass(), "Pocet"),
            Add(TdxDBGridDateColumn::StaticClass(), "Datum"), Add(TdxDBGridMemoColumn::StaticClass(), "Poznamka")};
        TdxDBGridFilter* filter = Grid->GetFilter();
        filter->SetActive(true);
        if (!loadAll) {
            // The table filters itself; without every card loaded the list's values are the
            // program's to give: here only the blank, which is what "(Blanks)" needs.
            filter->SetAutoDataSetFilter(true);
            Grid->OnEnumFilterValues = [](TObject*, TdxDBTreeListColumn*, Variant& value, std::string& text,
                                           bool& again) {
                value = Variant::Null();
                text.clear();
                again = false;
            };
        }
        Cards->Open();
        Grid->SetDataSource(Source);
        TestKit::ShowAndActivate(Form.get());
        Grid->SetFocus();
        TestKit::ProcessEvents();
    }
    void TearDown() override {
        Form.reset();
        TestKit::ProcessEvents();
        KDaoFixture::TearDown();
    }
    TdxDBTreeListColumn* Add(TClass cls, const std::string& field) {
        auto* c = static_cast<TdxDBTreeListColumn*>(Grid->CreateDBColumn(cls, Form.get()));
        c->SetName("Grid1" + field);
        c->SetFieldName(field);
        c->SetWidth(140);
        return c;
    }
    TdxDBTreeListColumn* Column(const std::string& field) {
        for (TdxDBTreeListColumn* c : Columns)
            if (c->GetFieldName() == field) return c;
        ADD_FAILURE() << "no column " << field;
        return Jmeno;
    }
    // A click on the card's name in the row that draws it.
    void ClickCard(const std::string& name) {
        TdxTreeListDrawInfo info;
        Grid->CalcDrawInfo(info);
        TPoint at{-1, -1};
        for (const TdxTreeListRowDrawInfo& row : info.Rows) {
            std::string s;
            if (row.Node) Grid->GetNodeString(row.Node, Jmeno->GetIndex(), s);
            if (s != name) continue;
            TRect r;
            Grid->GetNodeRect(row.Node, r);
            at = TPoint{r.Left + 30, (r.Top + r.Bottom) / 2};
        }
        TCustomdxTreeList::FreeDrawInfo(info);
        ASSERT_GE(at.X, 0) << "no row draws " << name;
        TestKit::Click(Grid, at);
        TestKit::ProcessEvents();
    }

    std::unique_ptr<TForm> Form;
    TKDaoTable* Cards = nullptr;
    TDataSource* Source = nullptr;
    TdxDBGrid* Grid = nullptr;
    TdxDBTreeListColumn* Jmeno = nullptr;
    std::vector<TdxDBTreeListColumn*> Columns;
};

TEST_P(FilterBlanks, BlanksAndNonBlanksOfEveryKindWhereverTheFocusIs) {
    const struct {
        const char* Field;
        Names Blanks, NonBlanks;
    } cases[] = {
        {"Rocnik", {"Ada", "Bob"}, {"Cyril"}},
        {"Pocet", {"Ada"}, {"Bob", "Cyril"}},
        {"Datum", {"Ada"}, {"Bob", "Cyril"}},
        {"Poznamka", {"Ada", "Bob"}, {"Cyril"}},
    };
    const Names all{"Ada", "Bob", "Cyril"};
    ASSERT_EQ(DrawnRows(Grid, Jmeno), all);
    for (const auto& c : cases) {
        TdxDBTreeListColumn* column = Column(c.Field);
        for (const char* focus : {"Ada", "Bob", "Cyril"}) {
            for (bool nonBlanks : {false, true}) {
                SCOPED_TRACE(std::string(c.Field) + (nonBlanks ? " (NonBlanks)" : " (Blanks)") + ", focus on " + focus);
                Choose(Grid, column, "(All)");
                ASSERT_EQ(DrawnRows(Grid, Jmeno), all);
                ClickCard(focus);
                Choose(Grid, column, nonBlanks ? "(NonBlanks)" : "(Blanks)");
                EXPECT_EQ(DrawnRows(Grid, Jmeno), nonBlanks ? c.NonBlanks : c.Blanks);
                std::string panel;
                Grid->GetFilterText(panel);
                const std::string test = "(" + column->GetCaption() + " Is Null)";
                EXPECT_EQ(panel, nonBlanks ? "(NOT " + test + ")" : test);
                if (GetParam() == Mode::DataSetFilter) {
                    EXPECT_TRUE(Cards->Filtered());
                    EXPECT_EQ(Cards->RecordCount(), int((nonBlanks ? c.NonBlanks : c.Blanks).size()));
                }
            }
        }
        Choose(Grid, column, "(All)");
    }
    EXPECT_EQ(DrawnRows(Grid, Jmeno), all);
}

INSTANTIATE_TEST_SUITE_P(Modes, FilterBlanks, ::testing::Values(Mode::LoadAll, Mode::DataSetFilter),
    [](const ::testing::TestParamInfo<Mode>& i) { return i.param == Mode::LoadAll ? "LoadAll" : "DataSetFilter"; });

}  // namespace
