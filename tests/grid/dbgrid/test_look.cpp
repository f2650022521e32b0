// The grid as a user sees it: the report cards grouped by class, with the indicator and the
// preview line. The picture goes to $KAROMIL_SHOT_DIR for looking at.

#include <tuple>

#include "tests/grid/dbgrid/DBGridFixture.h"

using namespace dbgtest;

TEST_F(DBGridFixture, GroupedCardsWithPreviewAsShown) {
    Fill(FiveCards());
    Grid->SetShowIndicator(true);
    Grid->SetOptions(Grid->GetOptions() | tloPreview);
    Grid->SetPreviewFieldName("Poznamka");
    OpenLoadAll();
    Col("Body");
    TdxDBTreeListColumn* trida = Grid->ColumnByFieldName("Trida");
    Grid->ColumnByFieldName("Jmeno")->SetWidth(200);
    trida->SetCaption("Třída");
    trida->SetGroupIndex(0);
    for (int i = 0; i < Grid->Count(); ++i) Grid->Items(i)->Expand(false);
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    const QImage shot = TestKit::Grab(Grid);
    Save(shot, "dbgrid_grouped.png");
    ASSERT_FALSE(shot.isNull());
    // Three groups and five cards in display order.
    EXPECT_EQ(Grid->GetAbsoluteCount(), 8);
    std::string text;
    Grid->GetNodeString(Grid->GetAbsoluteNode(0), 0, text);
    EXPECT_EQ(text, "Třída : 1.A ");
    Grid->GetPreviewText(Grid->GetAbsoluteNode(1), text);
    EXPECT_EQ(text, "Pochvala třídního učitele");
}

// The list of cards as the main window sets it up: load-all with row selection, hot tracking
// and the record that the table stands on focused; a click on a row moves the table.
TEST_F(DBGridFixture, CardListWithRowSelectAsShown) {
    Fill(FiveCards());
    auto* grid = new TdxDBGrid(Form.get());
    grid->SetParent(Form.get());
    grid->SetBounds(0, 0, 600, 300);
    grid->SetOptionsDB(dxSet({edgoCancelOnExit, edgoCanNavigation, edgoConfirmDelete, edgoLoadAllRecords,
        edgoSmartRefresh, edgoSmartReload, edgoUseBookmarks}));
    grid->SetOptionsView(dxSet({edgoBandHeaderWidth, edgoHotTrack, edgoRowSelect, edgoUseBitmap}));
    grid->SetKeyField("ID");
    for (auto [field, caption, width] : {std::tuple{"Trida", "Třída", 105}, std::tuple{"Jmeno", "Jméno", 270}}) {
        auto* c = static_cast<TdxDBTreeListColumn*>(
            grid->CreateDBColumn(TdxDBGridMaskColumn::StaticClass(), Form.get()));
        c->SetFieldName(field);
        c->SetCaption(caption);
        c->SetWidth(width);
    }
    auto* memo = static_cast<TdxDBTreeListColumn*>(
        grid->CreateDBColumn(TdxDBGridMemoColumn::StaticClass(), Form.get()));
    memo->SetFieldName("Poznamka");
    memo->SetCaption("Poznámka");
    memo->SetWidth(200);
    DS->Open();
    grid->SetDataSource(Source);
    ASSERT_TRUE(grid->IsLoadAllMode());
    ASSERT_EQ(grid->Count(), 5);
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    // A click on the third row makes its card the table's current record.
    TRect r;
    grid->GetNodeRect(grid->Items(2), r);
    TestKit::Click(grid, TPoint{150, (r.Top + r.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 3);
    EXPECT_EQ(grid->GetFocusedNode(), grid->Items(2));
    const QImage shot = TestKit::Grab(grid);
    Save(shot, "dbgrid_cardlist.png");
    ASSERT_FALSE(shot.isNull());
}
