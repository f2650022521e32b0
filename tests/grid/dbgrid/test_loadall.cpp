// Load-all: the nodes of every record, group nodes, the top row, and the grid's answers to the
// dataset's notifications (its own Locate, other grids, inserts).

#include "tests/grid/dbgrid/DBGridKeysFixture.h"

using namespace dbgtest;

TEST_F(DBGridFixture, LoadAllMakesOneNodePerRecordKeyedOnTheKeyField) {
    Fill(FiveCards());
    OpenLoadAll();
    EXPECT_TRUE(Grid->IsLoadAllMode());
    EXPECT_EQ(Grid->RecordCount, 5);
    EXPECT_EQ(
        Texts(0), (std::vector<std::string>{"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák Jiří", "Horák Adam"}));
    for (int i = 0; i < Grid->Count(); ++i) {
        auto* n = static_cast<TdxDBGridNode*>(Grid->Items(i));
        EXPECT_EQ(n->KeyValue.AsInteger(), i + 1);
        EXPECT_EQ(n->RecordIndex, i);
    }
    // The load leaves the dataset where it was and focuses its record's node.
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 1);
    EXPECT_EQ(Grid->GetFocusedNode(), Grid->Items(0));
}

TEST_F(DBGridFixture, AnEmptyDatasetGivesNoNodes) {
    OpenLoadAll();
    EXPECT_EQ(Grid->Count(), 0);
    EXPECT_EQ(Grid->RecordCount, 0);
}

TEST_F(DBGridFixture, WithoutAKeyFieldANavigatingGridLoadsNothing) {
    Fill(FiveCards());
    Grid->LoadOptions.CanNavigation = true;
    Grid->LoadOptions.LoadAllRecords = true;
    Col("Jmeno");
    DS->Open();
    Grid->SetDataSource(Source);
    EXPECT_EQ(Grid->Count(), 0);
    EXPECT_FALSE(Grid->DataBusy);
}

TEST_F(DBGridFixture, CompareGroupValuesTable) {
    struct Case {
        Variant A, B;
        bool CaseInsensitive;
        int Expected;
    };
    const Case cases[] = {
        {Variant::Null(), Variant::Null(), false, 0},
        {Variant::Null(), Variant("a"), false, -1},
        {Variant("a"), Variant::Null(), false, 1},
        {Variant(), Variant::Null(), false, 0},  // Unassigned stands with Null
        {Variant("a"), Variant("A"), true, 0},
        {Variant("a"), Variant("B"), true, -1},
        {Variant("a"), Variant("B"), false, -1},  // the locale's order, not the code points
        {Variant(2), Variant(10), false, -1},
        {Variant(10), Variant(2), false, 1},
        {Variant("abc"), Variant(5), false, -1},  // a conversion error orders the node value first
        {Variant(5), Variant("abc"), false, -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Grid->SetOptions(
            c.CaseInsensitive ? Grid->GetOptions() | tloCaseInsensitive : Grid->GetOptions() & ~tloCaseInsensitive);
        EXPECT_EQ(Grid->CompareGroupValues(c.A, c.B), c.Expected) << "case " << i;
    }
    // The locale's order also with the locale option: Czech "ch" after "h".
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxAnsiSort);
    Grid->SetOptions(Grid->GetOptions() & ~tloCaseInsensitive);
    EXPECT_EQ(Grid->CompareGroupValues(Variant("a"), Variant("B")), -1);
    EXPECT_EQ(Grid->CompareGroupValues(Variant("ch"), Variant("h")), 1);
}

TEST_F(DBGridFixture, GroupNodesTable) {
    struct Case {
        const char* Name;
        std::vector<const char*> Values;  // group values in read order (nullptr: Null)
        bool CaseInsensitive;
        bool Descending;
        std::vector<std::string> Groups;
    };
    const Case cases[] = {
        {"ascending", {"2.A", "1.A", "1.B", "1.A"}, false, false, {"1.A", "1.B", "2.A"}},
        {"Null first", {"1.A", nullptr, "2.A", nullptr}, false, false, {"<Null>", "1.A", "2.A"}},
        {"case folded, first read shown", {"B", "a", "A"}, true, false, {"a", "B"}},
        {"descending", {"1.A", "2.A", "1.B", "2.A"}, false, true, {"2.A", "1.B", "1.A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DS->Close();
        DS->EmptyTable();
        std::vector<Card> cards;
        for (size_t i = 0; i < c.Values.size(); ++i) cards.push_back({int(i) + 1, "Žák", c.Values[i], 1, ""});
        Fill(cards);
        Grid->SetOptions(
            c.CaseInsensitive ? Grid->GetOptions() | tloCaseInsensitive : Grid->GetOptions() & ~tloCaseInsensitive);
        if (Grid->GetColumnCount() == 0) OpenLoadAll();
        TdxDBTreeListColumn* trida = Grid->ColumnByFieldName("Trida");
        trida->SetSorted(c.Descending ? csDown : csUp);
        if (!DS->Active()) DS->Open();
        trida->SetGroupIndex(0);
        Grid->FullReload();
        EXPECT_EQ(RootGroups(), c.Groups);
        int records = 0;
        for (int i = 0; i < Grid->Count(); ++i) records += Grid->Items(i)->Count();
        EXPECT_EQ(records, int(c.Values.size()));
        EXPECT_EQ(Grid->RecordCount, int(c.Values.size()));
    }
}

TEST_F(DBGridFixture, GroupRowTextAndGroupKeys) {
    Fill(FiveCards());
    OpenLoadAll();
    TdxDBTreeListColumn* trida = Grid->ColumnByFieldName("Trida");
    trida->SetCaption("Třída");
    trida->SetGroupIndex(0);
    ASSERT_EQ(RootGroups(), (std::vector<std::string>{"1.A", "1.B", "2.A"}));
    std::string text;
    Grid->GetNodeString(Grid->Items(2), 0, text);
    EXPECT_EQ(text, "Třída : 2.A ");
    Grid->OnGetGroupText = [](TObject*, TdxTreeListNode* node, std::string& t) {
        t = "(" + std::to_string(node->Count()) + ")";
    };
    Grid->GetNodeString(Grid->Items(2), 0, text);
    EXPECT_EQ(text, "Třída : 2.A (2)");
    // A group node carries its first record's key and load position.
    auto* group = static_cast<TdxDBGridNode*>(Grid->Items(2));
    EXPECT_EQ(group->KeyValue.AsInteger(), 4);
    EXPECT_EQ(group->RecordIndex, 3);
    EXPECT_TRUE(Grid->IsGroupNode(group));
    Variant value;
    Grid->GetNodeValue(group, trida->GetIndex(), value);
    EXPECT_EQ(value.AsString(), "2.A");
}

TEST_F(DBGridFixture, TheTopRowComesBackByKeyAfterAReload) {
    std::vector<Card> cards;
    for (int i = 1; i <= 60; ++i) cards.push_back({i, "Žák", i % 2 ? "1.A" : "1.B", 1, ""});
    Fill(cards);
    OpenLoadAll();
    Grid->SetTopIndex(30);
    TdxTreeListNode* top = Grid->GetTopVisibleNode();
    ASSERT_NE(top, nullptr);
    const Variant key = static_cast<TdxDBGridNode*>(top)->KeyValue;
    Grid->FullReload();
    ASSERT_NE(Grid->GetTopVisibleNode(), nullptr);
    EXPECT_NE(Grid->GetTopVisibleNode(), nullptr);
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->GetTopVisibleNode())->KeyValue.AsInteger(), key.AsInteger());
}

TEST_F(DBGridFixture, TheGridsOwnLocateIsNotAnsweredByAReload) {
    Fill(FiveCards());
    OpenLoadAll();
    Filled.clear();
    TdxTreeListNode* first = Grid->Items(0);
    EXPECT_TRUE(Grid->LocateByKey(Variant(4)));
    EXPECT_FALSE(Grid->LocateInProgress);
    EXPECT_EQ(Filled[Grid], 0);
    EXPECT_EQ(Grid->Items(0), first);
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 4);
    // Not found: nothing moves, and the flag does not wait for a change that never comes.
    EXPECT_FALSE(Grid->LocateByKey(Variant(99)));
    EXPECT_FALSE(Grid->LocateInProgress);
    // A move made by someone else is followed by the focus.
    DS->First();
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->GetFocusedNode())->KeyValue.AsInteger(), 1);
}

TEST_F(DBGridFixture, TwoLoadAllGridsOnOneDatasetDoNotReloadEachOther) {
    Fill(FiveCards());
    TCustomdxDBGrid* second = MakeGrid("Grid2");
    OpenLoadAll();
    OpenLoadAll(second);
    Filled.clear();
    // A load in the first ends with the dataset's change notification.
    Grid->SetKeyField("Jmeno");
    EXPECT_EQ(Filled[Grid], 5);
    EXPECT_EQ(Filled[second], 0);
    EXPECT_EQ(CountNodes(second), 5);
    // A change made by neither reloads both.
    Filled.clear();
    DS->Last();
    DS->First();
    EXPECT_EQ(Filled[Grid], 10);
    EXPECT_EQ(Filled[second], 10);
}

TEST_F(DBGridFixture, AnInsertWithAKeyFieldAddsOneNode) {
    Fill(FiveCards());
    OpenLoadAll();
    Filled.clear();
    DS->Append();
    EXPECT_EQ(Grid->Count(), 6);
    EXPECT_EQ(Filled[Grid], 1);
    EXPECT_EQ(Grid->EditingNode, Grid->GetFocusedNode());
    DS->FieldByName("ID")->SetAsInteger(6);
    DS->FieldByName("Jmeno")->SetAsString("Nový žák");
    DS->Post();
    EXPECT_EQ(Grid->Count(), 6);
    EXPECT_EQ(Texts(0).back(), "Nový žák");
    EXPECT_EQ(Grid->EditingNode, nullptr);
}

TEST_F(DBGridFixture, AnInsertMadeElsewhereIsNeverCancelledByTheGrid) {
    Fill(FiveCards());
    Grid->LoadOptions.LoadAllRecords = true;
    Grid->LoadOptions.CanNavigation = false;  // a navigating grid loads nothing without a key
    Col("Jmeno");
    DS->Open();
    Grid->SetDataSource(Source);  // no key field: an insert cannot become a node of its own
    ASSERT_EQ(Grid->Count(), 5);
    DS->Insert();
    EXPECT_EQ(DS->State(), dsInsert);
    EXPECT_TRUE(Grid->ReloadPending);
    DS->FieldByName("ID")->SetAsInteger(6);
    DS->FieldByName("Jmeno")->SetAsString("Vložený");
    // A reload asked for now waits as well: the typed values stay.
    Grid->FullReload();
    EXPECT_EQ(DS->State(), dsInsert);
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Vložený");
    DS->Post();
    EXPECT_EQ(Grid->Count(), 6);
    EXPECT_FALSE(Grid->ReloadPending);
}

TEST_F(DBGridFixture, ChangeNodeExFiresOnlyOnARealChange) {
    Fill(FiveCards());
    OpenLoadAll();
    int fired = 0;
    Grid->OnChangeNodeEx = [&](TObject*) { ++fired; };
    DS->First();  // the first report since the handler came
    fired = 0;
    DS->First();  // same record, level and selection
    EXPECT_EQ(fired, 0);
    DS->Locate("ID", Variant(3), {});
    EXPECT_GE(fired, 1);
}

TEST_F(DBGridFixture, BufferedReadsOfRowsWithoutARecordAnswerNothing) {
    Fill(FiveCards());
    Col("Jmeno");
    DS->Open();
    Grid->SetDataSource(Source);
    ASSERT_TRUE(Grid->IsBufferedMode());
    // Nodes ahead of the buffer: more rows than the link's window holds.
    Grid->ClearNodes();
    for (int i = 0; i < 3; ++i) Grid->Add();
    std::string text = "x";
    Grid->GetNodeString(Grid->Items(2), 0, text);
    EXPECT_EQ(text, "");
    Variant value(1);
    Grid->GetNodeValue(Grid->Items(2), 0, value);
    EXPECT_TRUE(value.IsEmpty());
    Grid->GetNodeString(Grid->Items(0), 0, text);
    EXPECT_EQ(text, "Novák Jan");
}

TEST_F(DBGridFixture, ASmartReloadRegroupsTheNodesWithoutReadingRecords) {
    Fill(FiveCards());
    Grid->LoadOptions.SmartReload = true;
    OpenLoadAll();
    std::vector<TdxTreeListNode*> records;
    for (int i = 0; i < Grid->Count(); ++i) records.push_back(Grid->Items(i));
    Filled.clear();
    TdxDBTreeListColumn* trida = Grid->ColumnByFieldName("Trida");
    trida->SetGroupIndex(0);
    EXPECT_EQ(Filled[Grid], 0);
    EXPECT_EQ(RootGroups(), (std::vector<std::string>{"1.A", "1.B", "2.A"}));
    EXPECT_EQ(Grid->Items(2)->Count(), 2);
    // The same node objects, now under their groups.
    EXPECT_EQ(Grid->Items(0)->Items(0), records[0]);
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->Items(2))->KeyValue.AsInteger(), 4);
    // Ungrouping flattens them again.
    trida->SetGroupIndex(-1);
    EXPECT_EQ(Filled[Grid], 0);
    EXPECT_EQ(Grid->Count(), 5);
    EXPECT_EQ(Grid->RecordCount, 5);
    EXPECT_FALSE(Grid->SmartReloadRequested);
}

TEST_F(DBGridFixture, ACurrentRecordInACollapsedGroupMovesToTheGroupsFirstRecord) {
    Fill(FiveCards());
    Grid->LoadOptions.CollapsedReload = true;
    Grid->LoadOptions.CanNavigation = true;
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "by key" : "by position");
        Grid->LoadOptions.SmartRefresh = byKey;
        OpenLoadAll();
        Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
        DS->Locate("ID", Variant(5), {});
        Grid->FullReload();
        EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 4);
        // In an expanded group the record stays.
        Grid->Items(2)->SetExpanded(true);
        DS->Locate("ID", Variant(5), {});
        Grid->ReloadKeepingGroups();
        EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 5);
        Grid->ColumnByFieldName("Trida")->SetGroupIndex(-1);
    }
}

// --- the texts a load keeps ---------------------------------------------------------------------

// A load keeps the record's own strings: every cell must still read what the dataset shows
// (memo columns: the memo's text), a Null stays Null as the node's value, and an edit typed
// into the grid or made to the record elsewhere changes that record's row alone.
TEST_F(DBGridKeysFixture, LoadedTextsAreTheRecordsTextsAndFollowTheirEdits) {
    Col("Jmeno");
    Col("Trida");
    Col("Poznamka", Grid, TdxDBGridMemoColumn::StaticClass());
    std::vector<Card> cards = FiveCards();
    cards[2].Trida = nullptr;
    cards[3].Poznamka = "Žluťoučký kůň úpěl ďábelské ódy";
    OpenShownLoadAll(cards);
    DS->First();
    for (int i = 0; i < Grid->Count(); ++i, DS->Next()) {
        TdxTreeListNode* n = Grid->Items(i);
        EXPECT_EQ(n->Strings(0), DS->FieldByName("Jmeno")->DisplayText()) << i;
        EXPECT_EQ(n->Strings(1), DS->FieldByName("Trida")->DisplayText()) << i;
        EXPECT_EQ(n->Strings(2), DS->FieldByName("Poznamka")->GetAsString()) << i;
        EXPECT_EQ(n->Values(1).IsNull(), i == 2) << i;
    }
    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoEditing}));
    Grid->SetFocusedNode(Grid->Items(1));
    Grid->SetFocusedColumn(0);
    Press(VK_F2);
    ASSERT_EQ(Grid->GetState(), tsEditing);
    gridinput::Press(VK_END);
    gridinput::Press(VK_HOME, {ssShift});
    gridinput::Type("Šťastná Eva");
    gridinput::Press(VK_RETURN);
    gridinput::Press(VK_DOWN);  // leaving the row posts it
    TestKit::ProcessEvents();
    EXPECT_EQ(DS->State(), dsBrowse);
    EXPECT_EQ(
        Texts(0), (std::vector<std::string>{"Novák Jan", "Šťastná Eva", "Chalupa Petr", "Čermák Jiří", "Horák Adam"}));
    ASSERT_TRUE(DS->Locate("ID", Variant(2), {}));
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Šťastná Eva");
    // The memo of another record, written through a blob stream elsewhere.
    ASSERT_TRUE(DS->Locate("ID", Variant(4), {}));
    DS->Edit();
    DS->FieldByName("Poznamka")->SetAsString("Nová poznámka");
    DS->Post();
    TestKit::ProcessEvents();
    EXPECT_EQ(Texts(2), (std::vector<std::string>{"Pochvala třídního učitele", "", "", "Nová poznámka", ""}));
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"1.A", "1.A", "", "2.A", "2.A"}));
}

// A memo text the column's display limit cuts is loaded cut, by characters, the rest whole.
TEST_F(DBGridFixture, ALoadedMemoTextIsCutToTheColumnsDisplayLimit) {
    auto* memo = static_cast<TdxDBTreeListMemoColumn*>(Col("Poznamka", Grid, TdxDBGridMemoColumn::StaticClass()));
    std::vector<Card> cards = FiveCards();
    cards[1].Poznamka = "Čeština";
    struct Case {
        int Limit;
        std::vector<std::string> Shown;
    };
    const Case cases[] = {
        {7, {"Pochval", "Čeština", "", "", ""}},
        {3, {"Poc", "Češ", "", "", ""}},
        {-1, {"Pochvala třídního učitele", "Čeština", "", "", ""}},
    };
    Fill(cards);
    for (const Case& c : cases) {
        memo->MaxDisplayLength = c.Limit;
        Grid->SetDataSource(nullptr);
        OpenLoadAll();
        EXPECT_EQ(Texts(0), c.Shown) << c.Limit;
    }
}
