// The dataset follows the focused row of a load-all grid, by key or by load position, and the
// focus stays where the user put it.

#include "tests/grid/dbgrid/DBGridFixture.h"
#include "tests/grid/RealInput.h"

using namespace dbgtest;

TEST_F(DBGridFixture, TheDataSetFollowsTheFocusedRow) {
    for (bool locate : {true, false}) {
        SCOPED_TRACE(locate ? "by key" : "by position");
        TearDown();
        SetUp();
        Fill(FiveCards());
        Grid->LoadOptions.UseLocate = locate;
        OpenLoadAll();
        TCustomdxDBGrid* other = MakeGrid("Grid2");
        OpenLoadAll(other);
        for (int key : {4, 2, 5}) {
            TdxTreeListNode* node = Grid->FindNodeByKey(Variant(key));
            Grid->SetFocusedNode(node);
            EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), key);
            EXPECT_EQ(Grid->GetFocusedNode(), node);
            // A second grid on the same table shows the same record.
            EXPECT_EQ(other->GetFocusedNode(), other->FindNodeByKey(Variant(key)));
        }
        EXPECT_FALSE(Grid->DataBusy);
        EXPECT_FALSE(Grid->LocateInProgress);
    }
}

TEST_F(DBGridFixture, AFocusedGroupRowMovesToItsFirstRecordAndStaysFocused) {
    Fill(FiveCards());
    OpenLoadAll();
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    TdxTreeListNode* group = Grid->Items(2);  // "2.A": Čermák (4), Horák (5)
    Grid->SetFocusedNode(group);
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 4);
    EXPECT_EQ(Grid->GetFocusedNode(), group);
}

// A pending edit is posted by the move; an insert keeps the dataset where it is.
TEST_F(DBGridFixture, FocusMovesPostAnEditAndNeverLeaveAnInsert) {
    Fill(FiveCards());
    OpenLoadAll();
    Grid->SetFocusedNode(Grid->FindNodeByKey(Variant(1)));
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Novák Jan ml.");
    Grid->SetFocusedNode(Grid->FindNodeByKey(Variant(3)));
    EXPECT_EQ(DS->State(), dsBrowse);
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 3);
    EXPECT_EQ(Texts(0).front(), "Novák Jan ml.");

    DS->Append();
    Grid->SetFocusedNode(Grid->FindNodeByKey(Variant(2)));
    EXPECT_EQ(DS->State(), dsInsert);
    DS->Cancel();
}

// A double click on a row reports OnDblClick with the table already on that row's card (the
// "edit card" path of a list window); no in-place editor opens.
TEST_F(DBGridFixture, ADoubleClickedRowIsTheTablesCurrentCard) {
    Fill(FiveCards());
    Grid->SetOptionsView(Grid->GetOptionsView() | dxSet({edgoRowSelect}));
    OpenLoadAll();
    int clicks = 0, idAtClick = 0;
    Grid->OnDblClick = [&](TObject*) {
        ++clicks;
        idAtClick = DS->FieldByName("ID")->GetAsInteger();
    };
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    TRect r;
    Grid->GetNodeRect(Grid->Items(3), r);
    TestKit::DblClick(Grid, TPoint{60, (r.Top + r.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(idAtClick, 4);
    EXPECT_FALSE(Grid->IsEditorShowing());
}

// A move of the table from outside the grid (another control, a navigator) to the first card
// of a group focuses the group's row; with seek-detail the card's own row. A move to a later
// card of the group focuses that card.
TEST_F(DBGridFixture, AnOutsideMoveToAGroupsFirstCardFocusesItsGroupRow) {
    for (bool seekDetail : {false, true}) {
        SCOPED_TRACE(seekDetail ? "seek detail" : "group row");
        TearDown();
        SetUp();
        Fill(FiveCards());
        if (seekDetail) Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoSeekDetail}));
        OpenLoadAll();
        Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
        TdxTreeListNode* group = Grid->Items(2);  // "2.A": Čermák (4), Horák (5)
        ASSERT_EQ(static_cast<TdxDBGridNode*>(group)->KeyValue.AsInteger(), 4);
        Grid->SetFocusedNode(Grid->FindNodeByKey(Variant(1)));
        ASSERT_TRUE(DS->Locate("ID", Variant(4), {}));
        EXPECT_EQ(Grid->GetFocusedNode(), seekDetail ? Grid->FindNodeByKey(Variant(4)) : group);
        EXPECT_TRUE(Grid->GetFocusedNode()->IsVisible());
        DS->Next();
        EXPECT_EQ(Grid->GetFocusedNode(), Grid->FindNodeByKey(Variant(5)));
        EXPECT_TRUE(Grid->GetFocusedNode()->IsVisible());
        EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 5) << "the focus did not move the table back";
    }
}

// Without navigation neither follows the other: a clicked row leaves the table where it is,
// and a move of the table leaves the focus where it is. With it, both follow.
TEST_F(DBGridFixture, WithoutNavigationFocusAndTableGoTheirOwnWays) {
    for (bool navigation : {true, false}) {
        SCOPED_TRACE(navigation ? "navigation" : "no navigation");
        TearDown();
        SetUp();
        Fill(FiveCards());
        Grid->SetOptionsDB(
            dxSet({edgoLoadAllRecords, edgoUseBookmarks}) | (navigation ? dxSet({edgoCanNavigation}) : 0u));
        Grid->SetOptionsView(Grid->GetOptionsView() | dxSet({edgoRowSelect}));
        OpenLoadAll();
        TestKit::ShowAndActivate(Form.get());
        TestKit::ProcessEvents();
        TRect r;
        Grid->GetNodeRect(Grid->Items(2), r);
        TestKit::Click(Grid, TPoint{60, (r.Top + r.Bottom) / 2});
        TestKit::ProcessEvents();
        EXPECT_EQ(Grid->GetFocusedNode(), Grid->Items(2));
        EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), navigation ? 3 : 1);
        TestKit::Key(Qt::Key_Down);
        TestKit::ProcessEvents();
        EXPECT_EQ(Grid->GetFocusedNode(), Grid->Items(3));
        EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), navigation ? 4 : 1);
        DS->Next();
        EXPECT_EQ(Grid->GetFocusedNode(), navigation ? Grid->Items(4) : Grid->Items(3));
    }
}

// With seek-detail a clicked group row hands the focus to its first card's row.
TEST_F(DBGridFixture, WithSeekDetailAClickedGroupRowFocusesItsFirstCard) {
    Fill(FiveCards());
    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoSeekDetail}));
    OpenLoadAll();
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    TdxTreeListNode* group = Grid->Items(2);  // "2.A": Čermák (4), Horák (5)
    TRect r;
    Grid->GetNodeRect(group, r);
    TestKit::Click(Grid, TPoint{60, (r.Top + r.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 4);
    EXPECT_EQ(Grid->GetFocusedNode(), Grid->FindNodeByKey(Variant(4)));
}

// Without navigation the table stays on its record while the user walks the rows of a load-all
// or a partially loaded grid; the rows of a buffered grid are the table's own record buffer, so
// there the focused row is the current record whatever the option says.
TEST_F(DBGridFixture, WithoutNavigationOnlyTheBufferedRowsMoveTheTable) {
    struct Case {
        const char* name;
        TdxDBGridOptionDB mode;  // edgoCanNavigation stays off
        int idAfter;
    };
    const Case cases[] = {
        {"load-all", edgoLoadAllRecords, 1},
        {"partial", edgoPartialLoad, 1},
        {"buffered", edgoUseBookmarks, 4},
    };
    for (const Case& c : cases)
        for (bool byClick : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (byClick ? ", a click" : ", Down three times"));
            TearDown();
            SetUp();
            std::vector<Card> cards = FiveCards();
            cards.push_back({6, "Dvořák Ota", "3.A", 2, ""});
            cards.push_back({7, "Fiala Jan", "3.A", 1, ""});
            cards.push_back({8, "Gregor Eva", "3.B", 3, ""});
            Fill(cards);
            Grid->SetKeyField("ID");
            Col("Jmeno");
            Col("Trida");
            Grid->SetOptionsDB(dxSet({edgoUseBookmarks, c.mode}));
            ASSERT_FALSE(Grid->LoadOptions.CanNavigation);
            DS->Open();
            Grid->SetDataSource(Source);
            TestKit::ShowAndActivate(Form.get());
            gridinput::FocusOn(Grid);
            ASSERT_EQ(Grid->Count(), 8) << "every card on the screen";
            auto clickRow = [&](int row) {
                TRect r;
                Grid->GetCellRect(Grid->GetAbsoluteNode(row), 0, r);
                TestKit::Click(Grid, Middle(r));
                TestKit::ProcessEvents();
            };
            if (byClick) {
                clickRow(3);
            } else {
                clickRow(0);  // the keyboard comes to the grid (or to the editor the click opened)
                for (int i = 0; i < 3; ++i) gridinput::Press(VK_DOWN);
            }
            TestKit::ProcessEvents();
            EXPECT_EQ(Grid->GetFocusedAbsoluteIndex(), 3);
            EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), c.idAfter);
        }
}
