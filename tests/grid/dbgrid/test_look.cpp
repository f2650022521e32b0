// The grid as a user sees it: the report cards grouped by class, with the indicator and the
// preview line. The picture goes to $KAROMIL_SHOTS_DIR for looking at.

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
