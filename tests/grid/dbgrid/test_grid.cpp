// The grid class itself: its destructor saving the layout, component notifications, the data
// link's FocusControl, copying columns with their grouping, the header and cell events and the
// node-change notification bracket.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/grid/dbgrid/DBGridFixture.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Application.h"

using namespace dbgtest;

TEST_F(DBGridFixture, ALayoutThatCannotBeSavedIsReportedWhenTheGridGoes) {
    Fill(FiveCards());
    OpenLoadAll();
    // A plain file where the layout's folder should be: the store cannot be written.
    const auto blocker = std::filesystem::temp_directory_path() / ("karomil-blocker-" + std::to_string(::getpid()));
    { std::ofstream(blocker.string()) << "x"; }
    const std::string missing = (blocker / "layout.ini").string();
    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoStoreToIniFile}));
    Grid->IniFileName = missing;
    std::vector<std::string> reported;
    auto saved = Application->OnException;
    Application->OnException = [&](TObject* sender, const Exception& e) {
        EXPECT_EQ(sender, Grid);
        reported.push_back(e.Message());
    };
    delete Grid;  // neither throws nor ends the program
    Grid = nullptr;
    Application->OnException = saved;
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FALSE(reported[0].empty());
    EXPECT_FALSE(std::filesystem::exists(missing));
    std::filesystem::remove(blocker);
}

TEST_F(DBGridFixture, RemovingTheDataSourceLeavesAnEmptyGrid) {
    Fill(FiveCards());
    OpenLoadAll();
    ASSERT_EQ(Grid->Count(), 5);
    delete Source;
    Source = nullptr;
    EXPECT_EQ(Grid->GetDataSource(), nullptr);
    EXPECT_EQ(Grid->Count(), 0);
}

TEST_F(DBGridFixture, ColumnsFindTheirFieldsAgainAfterTheFieldsAreRebuilt) {
    Fill(FiveCards());
    OpenLoadAll();
    TdxDBTreeListColumn* jmeno = Grid->ColumnByFieldName("Jmeno");
    DS->Close();  // the default fields go
    EXPECT_EQ(jmeno->GetField(), nullptr);
    DS->Open();
    EXPECT_EQ(jmeno->GetField(), DS->FieldByName("Jmeno"));
    EXPECT_EQ(Grid->KeyTField(), DS->FieldByName("ID"));
    EXPECT_EQ(Grid->Count(), 5);
}

TEST_F(DBGridFixture, FocusingAFieldFocusesItsColumn) {
    Fill(FiveCards());
    OpenLoadAll();
    Form->Show();
    ASSERT_EQ(Grid->GetFocusedColumn(), 0);
    DS->FieldByName("Trida")->FocusControl();
    EXPECT_EQ(Grid->GetFocusedColumn(), Grid->ColumnByFieldName("Trida")->GetIndex());
}

TEST_F(DBGridFixture, AssigningColumnsCopiesTheGroupingByColumnName) {
    Fill(FiveCards());
    TCustomdxDBGrid* source = MakeGrid("Zdroj");
    TdxDBTreeListColumn* a = Col("Trida", source);
    TdxDBTreeListColumn* b = Col("Jmeno", source);
    Col("Body", source);  // a column stays ungrouped: the last visible one cannot be grouped
    a->SetName("A");
    b->SetName("B");
    b->SetGroupIndex(0);
    a->SetGroupIndex(1);
    ASSERT_EQ(source->GroupColumns(), (std::vector<TdxDBTreeListColumn*>{b, a}));
    Grid->AssignColumns(source);
    ASSERT_EQ(Grid->GroupColumnCount(), 2);
    EXPECT_EQ(Grid->GroupColumn(0)->GetName(), "B");
    EXPECT_EQ(Grid->GroupColumn(1)->GetName(), "A");
    EXPECT_EQ(Grid->GroupColumn(0)->GetGroupIndex(), 0);
    EXPECT_EQ(Grid->GroupColumn(1)->GetGroupIndex(), 1);
    // The copies are the grid's own columns, not the source's.
    EXPECT_NE(Grid->GroupColumn(0), b);
}

TEST_F(DBGridFixture, OnCustomDrawGetsTheGroupingColumnOnAGroupRow) {
    Fill(FiveCards());
    OpenLoadAll();
    TdxDBTreeListColumn* trida = Grid->ColumnByFieldName("Trida");
    TdxDBTreeListColumn* jmeno = Grid->ColumnByFieldName("Jmeno");
    trida->SetGroupIndex(0);
    Grid->Items(0)->SetExpanded(true);
    std::vector<TdxDBTreeListColumn*> seen;
    Grid->OnCustomDraw = [&](TObject*, TCanvas*, const TRect&, TdxTreeListNode*, TdxDBTreeListColumn* column,
                             const std::string&, TFont*, TColor&, bool, bool, bool& done) {
        seen.push_back(column);
        done = true;
    };
    EXPECT_TRUE(Grid->IsCustomDrawCell(Grid->Items(0), jmeno->GetIndex()));
    for (TdxTreeListNode* node : {Grid->Items(0), Grid->Items(0)->GetFirstChild()}) {
        TdxTreeListCustomDrawCell cell;
        cell.Node = node;
        cell.Column = jmeno->GetIndex();
        Grid->DoCustomDrawCell(cell);
        EXPECT_TRUE(cell.Done);
    }
    EXPECT_EQ(seen, (std::vector<TdxDBTreeListColumn*>{trida, jmeno}));
}

TEST_F(DBGridFixture, HeaderAndColumnEventsNameTheirColumn) {
    Fill(FiveCards());
    OpenLoadAll();
    std::vector<std::string> log;
    auto note = [&](const char* what) {
        return [&log, what](TObject*, TdxDBTreeListColumn* c) { log.push_back(what + c->GetFieldName()); };
    };
    Grid->OnColumnClick = note("click ");
    Grid->OnHideColumn = note("hide ");
    Grid->OnShowColumn = note("show ");
    Grid->HeaderClick(1);
    Grid->HideHeader(1);
    EXPECT_FALSE(Grid->ColumnByFieldName("Trida")->GetVisible());
    Grid->ShowHeader(0, 0, 1, 0);
    EXPECT_TRUE(Grid->ColumnByFieldName("Trida")->GetVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"click Trida", "hide Trida", "show Trida"}));
}

TEST_F(DBGridFixture, ANodeChangeInsideASelectionBracketIsToldOnceAtItsEnd) {
    Fill(FiveCards());
    OpenLoadAll();
    int told = 0;
    Grid->OnChangeNodeEx = [&](TObject*) { ++told; };
    Grid->BeginSelection();
    DS->Locate("ID", Variant(3), {});
    DS->Locate("ID", Variant(4), {});
    EXPECT_EQ(told, 0);
    Grid->EndSelection();
    EXPECT_EQ(told, 1);
    // A bracket that ends where it began tells nothing.
    Grid->BeginSelection();
    Grid->EndSelection();
    EXPECT_EQ(told, 1);
    Grid->OnChangeNodeEx = nullptr;
}

TEST_F(DBGridFixture, DefaultFieldsSwitchesLoadAllOffAndUngroups) {
    Fill(FiveCards());
    OpenLoadAll();
    Grid->SetOptionsDB(Grid->GetOptionsDB() | dxSet({edgoLoadAllRecords}));
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    ASSERT_EQ(Grid->GroupColumnCount(), 1);
    Grid->SetDefaultFields(true);
    EXPECT_TRUE(Grid->GetDefaultFields());
    EXPECT_FALSE(dxIn(Grid->GetOptionsDB(), edgoLoadAllRecords));
    EXPECT_EQ(Grid->GroupColumnCount(), 0);
    EXPECT_TRUE(Grid->IsBufferedMode());
    EXPECT_TRUE(Grid->GetDefaultLayout());
}

// A buffered grid holds only the records it shows; its rows as text still cover the dataset.
TEST_F(DBGridFixture, ABufferedGridWritesEveryRecordAsText) {
    Fill(FiveCards());
    Col("Jmeno");
    Col("Trida");
    DS->Open();
    Grid->SetBounds(0, 0, 600, 60);  // room for a row or two
    Grid->SetDataSource(Source);
    ASSERT_TRUE(Grid->IsBufferedMode());
    DS->Locate("ID", Variant(3), {});
    TStringList all;
    Grid->SaveAllRowsToStrings(&all);
    ASSERT_EQ(all.GetCount(), 6);
    EXPECT_EQ(all.Strings(0), "Jmeno\tTrida");
    EXPECT_EQ(all.Strings(1), "Novák Jan\t1.A");
    EXPECT_EQ(all.Strings(5), "Horák Adam\t2.A");
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 3);  // the dataset stays where it was

    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoMultiSelect}));
    // The bookmarks are taken quietly: a move the grid saw would make the current record the
    // selection (edgoSyncSelection).
    std::vector<std::string> marks;
    DS->DisableControls();
    for (int id : {2, 5}) {
        DS->Locate("ID", Variant(id), {});
        marks.push_back(DS->GetBookmark());
    }
    DS->Locate("ID", Variant(3), {});
    DS->EnableControls();
    Grid->ClearSelection();  // switching multi-select on selected the focused row
    for (const std::string& mark : marks) Grid->SelectionList()->Add(mark);
    TStringList selected;
    Grid->SaveSelectedRowsToStrings(&selected);
    EXPECT_EQ(selected.GetTextStr(), "Jmeno\tTrida\r\nNováková Eva\t1.A\r\nHorák Adam\t2.A\r\n");
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 3);
}

// A layout change of the dataset (a field's label, say) regroups inside a grouping bracket; the
// bracket is always closed again, so later changes still reach the grid.
TEST_F(DBGridFixture, ADataSetLayoutChangeLeavesNoGroupingOpen) {
    Fill(FiveCards());
    OpenLoadAll();
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    ASSERT_EQ(Grid->Count(), 3);
    DS->FieldByName("Jmeno")->SetDisplayLabel("Jméno žáka");
    EXPECT_EQ(Grid->GroupingLockCount(), 0);
    EXPECT_FALSE(Grid->NoSmartRefresh);
    DS->AppendRecord({Variant(6), Variant(std::string("Dvořák Ivo")), Variant(std::string("3.C")), Variant(1.0),
        Variant(std::string(""))});
    EXPECT_EQ(RootGroups(), (std::vector<std::string>{"1.A", "1.B", "2.A", "3.C"}));
}
