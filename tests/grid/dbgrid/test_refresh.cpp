// After the dataset changes the load-all grid brings its nodes up to date without losing what
// the user sees: an edited record is refreshed in place (and moves to its new group), a reload
// keeps expanded groups and the top row, an inserted record gets its node with the group
// values filled in.

#include "tests/grid/dbgrid/DBGridFixture.h"

using namespace dbgtest;

namespace {
TdxDBGridNode* GNode(TdxTreeListNode* n) { return static_cast<TdxDBGridNode*>(n); }

int FocusedKey(TCustomdxDBGrid* g) {
    TdxTreeListNode* n = g->GetFocusedNode();
    return n ? GNode(n)->KeyValue.AsInteger() : -1;
}

std::vector<int> Keys(TCustomdxDBGrid* g) {
    std::vector<int> keys;
    for (TdxTreeListNode* n = g->GetFirstNode(); n; n = n->GetNext())
        if (!n->GetHasChildren()) keys.push_back(GNode(n)->KeyValue.AsInteger());
    return keys;
}
}  // namespace

class RefreshTest : public DBGridFixture {
protected:
    void OpenSmart() {
        Fill(FiveCards());
        Grid->LoadOptions.SmartRefresh = true;
        OpenLoadAll();
    }
    void EditName(int id, const std::string& name) {
        ASSERT_TRUE(DS->Locate("ID", Variant(id), {}));
        DS->Edit();
        DS->FieldByName("Jmeno")->SetAsString(name);
        DS->Post();
    }
};

TEST_F(RefreshTest, SmartRefreshAfterAnEditKeepsTheFocusedRowAndShowsTheNewText) {
    OpenSmart();
    ASSERT_TRUE(DS->Locate("ID", Variant(3), {}));
    ASSERT_EQ(FocusedKey(Grid), 3);
    TdxTreeListNode* row = Grid->GetFocusedNode();
    Filled[Grid] = 0;
    EditName(3, "Chalupová Petra");
    // The same node, focused, with the new text; no other record was read again.
    EXPECT_EQ(Grid->GetFocusedNode(), row);
    EXPECT_EQ(FocusedKey(Grid), 3);
    EXPECT_EQ(Texts(0)[2], "Chalupová Petra");
    EXPECT_EQ(CountNodes(), 5);
    EXPECT_LT(Filled[Grid], 5);
}

TEST_F(RefreshTest, SmartRefreshDoesNotApplyOnTheFirstOrLastRecordNorWhileBlocked) {
    OpenSmart();
    struct Case {
        const char* Where;
        int Id;
        bool Blocked;
        bool Applies;
    };
    for (Case c : {Case{"first", 1, false, false}, Case{"middle", 3, false, true}, Case{"last", 5, false, false},
             Case{"blocked", 3, true, false}}) {
        SCOPED_TRACE(c.Where);
        ASSERT_TRUE(DS->Locate("ID", Variant(c.Id), {}));
        if (c.Id == 1) DS->First();
        if (c.Id == 5) DS->Last();
        Grid->NoSmartRefresh = c.Blocked;
        EXPECT_EQ(Grid->SmartRefreshApplies(), c.Applies);
    }
    Grid->NoSmartRefresh = false;
    Grid->LoadOptions.SmartRefresh = false;
    EXPECT_FALSE(Grid->SmartRefreshApplies());
}

TEST_F(RefreshTest, EditingTheGroupFieldMovesTheRowAndAnEmptiedGroupGoes) {
    OpenSmart();
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    ASSERT_EQ(RootGroups(), (std::vector<std::string>{"1.A", "1.B", "2.A"}));
    for (int i = 0; i < Grid->Count(); ++i) Grid->Items(i)->SetExpanded(true);
    // The card's own row (a move from outside would focus its group's row: it is the first).
    Grid->SetFocusedNode(Grid->FindNodeByKey(Variant(3)));
    ASSERT_EQ(DS->FieldByName("ID")->GetAsInteger(), 3);
    TdxTreeListNode* row = Grid->GetFocusedNode();
    ASSERT_EQ(GNode(row)->KeyValue.AsInteger(), 3);
    DS->Edit();
    DS->FieldByName("Trida")->SetAsString("2.A");
    DS->Post();
    // 1.B had only this record: it is gone; the row now stands last in 2.A.
    EXPECT_EQ(RootGroups(), (std::vector<std::string>{"1.A", "2.A"}));
    EXPECT_EQ(row->GetParent(), Grid->Items(1));
    EXPECT_EQ(Grid->Items(1)->Count(), 3);
    EXPECT_EQ(FocusedKey(Grid), 3);
    // A value without a group yet makes one, in group order.
    DS->Edit();
    DS->FieldByName("Trida")->SetAsString("1.C");
    DS->Post();
    EXPECT_EQ(RootGroups(), (std::vector<std::string>{"1.A", "1.C", "2.A"}));
    EXPECT_EQ(GNode(Grid->Items(1))->KeyValue.AsInteger(), 3);
}

TEST_F(RefreshTest, AKeyTakenByAnotherRecordShowsBothRecordsInsteadOfHidingOne) {
    OpenSmart();
    ASSERT_TRUE(DS->Locate("ID", Variant(2), {}));
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Nováková Eva Marie");
    DS->FieldByName("ID")->SetAsInteger(4);  // record 4 has this key already
    DS->Post();
    // Both records still exist, so both rows stay.
    EXPECT_EQ(CountNodes(), 5);
    EXPECT_EQ(Keys(Grid), (std::vector<int>{1, 4, 3, 4, 5}));
    const std::vector<std::string> names = Texts(0);
    EXPECT_NE(std::find(names.begin(), names.end(), "Nováková Eva Marie"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Čermák Jiří"), names.end());
}

TEST_F(RefreshTest, AReloadKeepsExpandedGroupsAndTheTopRow) {
    std::vector<Card> cards;
    static const char* classes[] = {"1.A", "1.B", "2.A", "2.B"};
    for (int i = 1; i <= 40; ++i) cards.push_back({i, "Žák", classes[i % 4], 1, ""});
    Fill(cards);
    OpenLoadAll();
    Grid->SetBounds(0, 0, 600, 160);
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    ASSERT_EQ(Grid->Count(), 4);
    TdxTreeListNode* expanded = Grid->Items(1);
    TdxTreeListNode* collapsed = Grid->Items(2);
    expanded->SetExpanded(true);
    Grid->Items(3)->SetExpanded(true);

    // A change from outside (another record appended) reloads keeping the groups.
    Grid->LoadOptions.SmartRefresh = false;
    DS->AppendRecord({Variant(41), Variant(std::string("Nový žák")), Variant(std::string("1.B")), Variant(2.0),
        Variant(std::string(""))});
    EXPECT_EQ(Grid->Items(1), expanded);
    EXPECT_TRUE(expanded->GetExpanded());
    EXPECT_FALSE(collapsed->GetExpanded());
    EXPECT_TRUE(Grid->Items(3)->GetExpanded());
    EXPECT_EQ(expanded->Count(), 11);

    // The row at the top stays at the top.
    Grid->SetTopIndex(4);
    TdxTreeListNode* top = Grid->GetTopVisibleNode();
    ASSERT_NE(top, nullptr);
    ASSERT_FALSE(top->GetHasChildren());
    const int topKey = GNode(top)->KeyValue.AsInteger();
    Grid->ReloadKeepingGroups();
    ASSERT_NE(Grid->GetTopVisibleNode(), nullptr);
    EXPECT_EQ(GNode(Grid->GetTopVisibleNode())->KeyValue.AsInteger(), topKey);
    EXPECT_EQ(Grid->GetTopIndex(), 4);
}

TEST_F(RefreshTest, OnReloadGroupListFiresOncePerFullReload) {
    Fill(FiveCards());
    int fired = 0;
    Grid->OnReloadGroupList = [&](TObject*) { ++fired; };
    OpenLoadAll();
    fired = 0;
    Grid->ReloadAll();
    EXPECT_EQ(fired, 1);
    Grid->ReloadKeepingGroups();
    EXPECT_EQ(fired, 1);
    Grid->OnReloadGroupList = nullptr;
}

TEST_F(RefreshTest, InsertingInsideAGroupPrefillsTheGroupValueAndStaysUntouched) {
    OpenSmart();
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    for (int i = 0; i < Grid->Count(); ++i) Grid->Items(i)->SetExpanded(true);
    // The group's second card, so its own row is focused, not the group's row.
    ASSERT_TRUE(DS->Locate("ID", Variant(5), {}));
    TdxTreeListNode* group = Grid->GetFocusedNode()->GetParent();
    ASSERT_NE(group, nullptr);
    DS->Insert();
    EXPECT_EQ(DS->FieldByName("Trida")->GetAsString(), "2.A");
    TdxTreeListNode* added = Grid->GetFocusedNode();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetParent(), group);
    EXPECT_EQ(Grid->EditingNode, added);
    // The pre-filled value is not the user's typing: an untouched row is still cancelled.
    EXPECT_FALSE(DS->Modified());
    DS->Cancel();
}

TEST_F(RefreshTest, InsertingWithoutAFocusedRowAppendsARoot) {
    Grid->LoadOptions.SmartRefresh = true;
    OpenLoadAll();
    ASSERT_EQ(Grid->Count(), 0);
    DS->Insert();
    EXPECT_EQ(Grid->Count(), 1);
    EXPECT_EQ(Grid->GetFocusedNode(), Grid->Items(0));
    DS->FieldByName("ID")->SetAsInteger(9);
    DS->FieldByName("Jmeno")->SetAsString("První žák");
    DS->Post();
    EXPECT_EQ(Grid->Count(), 1);
    EXPECT_EQ(Texts(0), (std::vector<std::string>{"První žák"}));
}

// A look at a grouped grid after an edit moved a row into another group (with
// $KAROMIL_SHOT_DIR set).
TEST_F(RefreshTest, ShotOfAGroupedGridAfterAnEditMovedARow) {
    OpenSmart();
    Form->Show();
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    for (int i = 0; i < Grid->Count(); ++i) Grid->Items(i)->SetExpanded(true);
    ASSERT_TRUE(DS->Locate("ID", Variant(3), {}));
    DS->Edit();
    DS->FieldByName("Trida")->SetAsString("2.A");
    DS->FieldByName("Jmeno")->SetAsString("Chalupa Petr (přeřazen)");
    DS->Post();
    EXPECT_EQ(FocusedKey(Grid), 3);
    const char* dir = std::getenv("KAROMIL_SHOT_DIR");
    if (!dir || !*dir) return;
    TestKit::ProcessEvents();
    TestKit::Grab(Grid).save(QString::fromStdString(std::string(dir) + "/dbgrid-smart-refresh.png"));
}
