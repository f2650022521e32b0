// Header clicks sort the loaded records: a plain click by that column alone, Shift with
// multi-sort adds a column; the sort survives a reload.

#include <algorithm>
#include <iterator>
#include <map>

#include "tests/grid/dbgrid/DBGridFixture.h"

using namespace dbgtest;

TEST_F(DBGridFixture, HeaderClicksSortAndShiftAddsASecondColumn) {
    Fill(FiveCards());
    OpenLoadAll();  // columns Jmeno, Trida
    auto* grid = static_cast<TCustomdxTreeListControl*>(Grid);
    ASSERT_TRUE(grid->IsAutoSort());
    ClickHeader(1);
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"1.A", "1.A", "1.B", "2.A", "2.A"}));
    ClickHeader(1);  // again: descending
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"2.A", "2.A", "1.B", "1.A", "1.A"}));
    // A click on another header replaces the sort column.
    ClickHeader(0);
    std::vector<std::string> names = Texts(0);
    EXPECT_EQ(grid->GetSortedColumnCount(), 1);
    ClickHeader(0);
    std::reverse(names.begin(), names.end());
    EXPECT_EQ(Texts(0), names);

    // Without multi-sort, Shift still replaces.
    ClickHeader(1, Qt::ShiftModifier);
    EXPECT_EQ(grid->GetSortedColumnCount(), 1);

    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoMultiSort}));
    ClickHeader(1);  // class first ...
    ClickHeader(0, Qt::ShiftModifier);  // ... then name within the class
    EXPECT_EQ(grid->GetSortedColumnCount(), 2);
    EXPECT_EQ(
        Texts(0), (std::vector<std::string>{"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák Jiří", "Horák Adam"}));
    Grid->FullReload();
    EXPECT_EQ(Texts(0).front(), "Novák Jan");
    EXPECT_EQ(Texts(0).back(), "Horák Adam");
}

// What a column sorts by follows its field's type: numbers, money and dates by value, a Boolean
// and every other type by its text, a column without a field by nothing.
TEST_F(DBGridFixture, TheSortValueTypeFollowsTheFieldType) {
    struct Row {
        TFieldType Type;
        int VarType;
    };
    const Row table[] = {
        {ftSmallint, varSmallint},
        {ftInteger, varInteger},
        {ftWord, varInteger},
        {ftAutoInc, varInteger},
        {ftFloat, varDouble},
        {ftFMTBcd, varDouble},
        {ftCurrency, varCurrency},
        {ftBCD, varCurrency},
        {ftDate, varDate},
        {ftTime, varDate},
        {ftDateTime, varDate},
        {ftBoolean, varString},
        {ftString, varString},
        {ftMemo, varString},
    };
    auto* ds = new TMemDataSet(Form.get());
    for (size_t i = 0; i < std::size(table); ++i)
        ds->FieldDefs()->Add("F" + std::to_string(i), table[i].Type, table[i].Type == ftString ? 10 : 0);
    ds->Open();
    for (size_t i = 0; i < std::size(table); ++i) {
        TField* field = ds->FieldByName("F" + std::to_string(i));
        SCOPED_TRACE(std::to_string(int(table[i].Type)));
        // A type the in-memory dataset stores as another keeps that other type's answer.
        if (field->DataType() != table[i].Type) continue;
        auto* c = static_cast<TdxDBTreeListColumn*>(Grid->CreateDBColumn(TdxDBGridColumn::StaticClass(), Form.get()));
        c->BindField(field);
        EXPECT_EQ(c->GetValueType(), table[i].VarType);
    }
    auto* unbound = static_cast<TdxDBTreeListColumn*>(Grid->CreateDBColumn(TdxDBGridColumn::StaticClass(), Form.get()));
    EXPECT_EQ(unbound->GetValueType(), int(varUnknown));
}

// Equal sort values keep the order of their keys, in both directions; letter case only counts
// without edgoCaseInsensitive.
TEST_F(DBGridFixture, EqualSortValuesAreOrderedByKey) {
    Fill({{5, "eva", "1.A", 1, ""}, {2, "Eva", "1.A", 1, ""}, {4, "adam", "1.B", 1, ""}, {1, "EVA", "1.A", 1, ""},
        {3, "Adam", "1.B", 1, ""}});
    OpenLoadAll();
    auto keys = [&] {
        std::vector<int> k;
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            k.push_back(static_cast<TdxDBGridNode*>(n)->KeyValue.AsInteger());
        return k;
    };
    Grid->ColumnByFieldName("Trida")->SetSorted(csUp);
    EXPECT_EQ(keys(), (std::vector<int>{1, 2, 5, 3, 4}));
    Grid->ColumnByFieldName("Trida")->SetSorted(csDown);
    EXPECT_EQ(keys(), (std::vector<int>{3, 4, 1, 2, 5}));

    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoCaseInsensitive}));
    Grid->ColumnByFieldName("Jmeno")->SetSorted(csUp);
    EXPECT_EQ(Grid->ColumnByFieldName("Trida")->GetSorted(), csNone);  // replaced
    EXPECT_EQ(keys(), (std::vector<int>{3, 4, 1, 2, 5}));
    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() & ~dxSet({edgoCaseInsensitive}));
    Grid->ColumnByFieldName("Jmeno")->SetSorted(csDown);
    Grid->ColumnByFieldName("Jmeno")->SetSorted(csUp);
    // The texts' own order: a lower-case name before the same name capitalised.
    EXPECT_EQ(keys(), (std::vector<int>{4, 3, 5, 2, 1}));
}

TEST_F(DBGridFixture, ABooleanColumnSortsByItsText) {
    auto* ds = new TMemDataSet(Form.get());
    ds->FieldDefs()->Add("ID", ftInteger);
    ds->FieldDefs()->Add("Vyznamenani", ftBoolean);
    ds->Open();
    for (int i = 1; i <= 4; ++i) ds->AppendRecord({Variant(i), Variant(i % 2 == 0)});
    auto* source = new TDataSource(Form.get());
    source->SetDataSet(ds);
    Grid->LoadOptions.LoadAllRecords = true;
    Grid->SetKeyField("ID");
    TdxDBTreeListColumn* flag = Col("Vyznamenani");
    Grid->SetDataSource(source);
    flag->SetSorted(csUp);
    std::vector<std::string> texts = Texts(0);
    std::vector<std::string> sorted = texts;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(texts, sorted);
    EXPECT_NE(texts.front(), texts.back());
}

TEST_F(DBGridFixture, GroupsSortedBySummaryFollowTheirSummaryValues) {
    Fill(FiveCards());
    OpenLoadAll();
    TdxDBTreeListColumn* trida = Grid->ColumnByFieldName("Trida");
    trida->SetSummaryType(cstSum);
    trida->SetSortBySummary(true);
    trida->SetGroupIndex(0);
    ASSERT_EQ(Grid->Count(), 3);
    const std::map<std::string, double> sums = {{"1.A", 3.5}, {"1.B", 3.25}, {"2.A", 5}};
    for (int i = 0; i < 3; ++i) {
        auto* group = static_cast<TdxDBGridNode*>(Grid->Items(i));
        group->SummaryValue = sums.at(group->GroupValue.AsString());
    }
    trida->StoreSorted(csDown);
    Grid->SortGroupsBySummary();
    EXPECT_EQ(RootGroups(), (std::vector<std::string>{"2.A", "1.A", "1.B"}));
    // A group row stands for its first record.
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->Items(0))->KeyValue.AsInteger(), 4);
    EXPECT_TRUE(Grid->IsSortedBySummary(0));
}

TEST_F(DBGridFixture, SwitchingToPartialLoadingClearsRecordSortingButNotTheGroups) {
    Fill(FiveCards());
    Grid->SetKeyField("ID");
    Col("Jmeno");
    Col("Trida");
    Grid->SetOptionsDB(Grid->GetOptionsDB() | dxSet({edgoLoadAllRecords}));
    DS->Open();
    Grid->SetDataSource(Source);
    Grid->ColumnByFieldName("Jmeno")->SetSorted(csUp);
    ASSERT_EQ(Grid->GetSortedColumnCount(), 1);
    Grid->SetOptionsDB((Grid->GetOptionsDB() & ~dxSet({edgoLoadAllRecords})) | dxSet({edgoPartialLoad}));
    EXPECT_EQ(Grid->ColumnByFieldName("Jmeno")->GetSorted(), csNone);
    EXPECT_EQ(Grid->GetSortedColumnCount(), 0);
    EXPECT_FALSE(Grid->IsAutoSort());
}

// After loading from the stored form only the first sorted column keeps its sort, unless the
// grid sorts by several columns.
TEST_F(DBGridFixture, OnlyOneSortedColumnSurvivesWithoutMultiSort) {
    TdxDBTreeListColumn* a = Col("Jmeno");
    TdxDBTreeListColumn* b = Col("Trida");
    Grid->LoadOptions.LoadAllRecords = true;
    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoMultiSort}));
    a->StoreSorted(csDown);
    b->StoreSorted(csUp);
    Grid->EnsureSingleSortedColumn();
    EXPECT_EQ(b->GetSorted(), csUp);
    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() & ~dxSet({edgoMultiSort}));
    a->StoreSorted(csDown);
    b->StoreSorted(csUp);
    Grid->EnsureSingleSortedColumn();
    EXPECT_EQ(a->GetSorted(), csDown);
    EXPECT_EQ(b->GetSorted(), csNone);
    EXPECT_EQ(Grid->GetRecordSortColumn(), a);
}
