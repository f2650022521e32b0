// The grid's option sets: members, their tree-list bits and twins, defaults, and the side
// effects of the setters.

#include <set>

#include "tests/grid/dbgrid/DBGridFixture.h"

using namespace dbgtest;

namespace {
const TdxDBGridOptionSet kNewSets[] = {dgsBehavior, dgsCustomize, dgsDB, dgsView};

// Reads a set's current bits by its enum value; any value other than the five named cases,
// dgsOptionsEx included, falls through to GetGridOptionsEx.
uint32_t SetOf(TCustomdxDBGrid* g, int set) {
    switch (set) {
    case dgsBehavior: return g->GetOptionsBehavior();
    case dgsCustomize: return g->GetOptionsCustomize();
    case dgsDB: return g->GetOptionsDB();
    case dgsView: return g->GetOptionsView();
    case dgsOptions: return g->GetGridOptions();
    default: return g->GetGridOptionsEx();
    }
}

// Every twin of every new set agrees with its old member.
void ExpectMirrorsInStep(TCustomdxDBGrid* g) {
    // Only the new sets are walked, so each twin pair is checked once from its new member's side:
    // a member with a negative TwinSet has no old counterpart and is skipped, and for the rest the
    // bit read through the new getter must equal the twin bit read through GetGridOptions or
    // GetGridOptionsEx.
    for (TdxDBGridOptionSet s : kNewSets) {
        const auto& members = dxDBGridOptionMembers(s);
        for (int bit = 0; bit < int(members.size()); ++bit) {
            if (members[bit].TwinSet < 0) continue;
            EXPECT_EQ(dxIn(SetOf(g, s), bit), dxIn(SetOf(g, members[bit].TwinSet), members[bit].TwinBit))
                << members[bit].Name;
        }
    }
}
}  // namespace

TEST(DBGridOptionTables, MembersAndTwinsMatchTheirNames) {
    const struct {
        TdxDBGridOptionSet Set;
        size_t Count;
    } sizes[] = {
        {dgsBehavior, 29}, {dgsCustomize, 11}, {dgsDB, 14}, {dgsView, 14}, {dgsOptions, 32}, {dgsOptionsEx, 32}};
    // Each set's table length is pinned, so a member added to or dropped from any table fails here
    // with the set's enum value printed.
    for (auto s : sizes) EXPECT_EQ(dxDBGridOptionMembers(s.Set).size(), s.Count) << s.Set;
    // Spot checks of ordinals against the enums.
    EXPECT_EQ(dxDBGridOptionMembers(dgsBehavior)[edgoMultiSort].Name, "edgoMultiSort");
    EXPECT_EQ(dxDBGridOptionMembers(dgsView)[edgoRowSelect].Name, "edgoRowSelect");
    EXPECT_EQ(dxDBGridOptionMembers(dgsDB)[edgoUseLocate].Name, "edgoUseLocate");
    EXPECT_EQ(dxDBGridOptionMembers(dgsOptions)[egoSeekDetail].Name, "egoSeekDetail");
    EXPECT_EQ(dxDBGridOptionMembers(dgsOptionsEx)[egoAutoSearch].Name, "egoAutoSearch");
    // Every old member has exactly one new twin; four new members have none.
    std::set<std::string> untwinned;
    // Gathers the members of the new sets that have no old twin; exactly these four names may be
    // among them.
    for (TdxDBGridOptionSet s : kNewSets)
        for (const auto& m : dxDBGridOptionMembers(s))
            if (m.TwinSet < 0) untwinned.insert(m.Name);
    EXPECT_EQ(untwinned,
        (std::set<std::string>{
            "edgoAutoCopySelectedToClipboard", "edgoPartialLoad", "edgoHotTrack", "edgoUseBookmarks"}));
    // In the other direction every old member must have a twin, named as the old name with its
    // first three characters replaced by "edgo": "egoSeekDetail" gives "SeekDetail" and then
    // "edgoSeekDetail".
    for (auto os : {dgsOptions, dgsOptionsEx})
        for (const auto& m : dxDBGridOptionMembers(os)) {
            ASSERT_GE(m.TwinSet, 0) << m.Name;
            EXPECT_EQ(dxDBGridOptionMembers(TdxDBGridOptionSet(m.TwinSet))[m.TwinBit].Name, "edgo" + m.Name.substr(3));
        }
}

TEST_F(DBGridFixture, OptionDefaultsAreInStepAndSetTheTreeList) {
    EXPECT_EQ(Grid->GetOptionsBehavior(),
        dxSet({edgoAutoSort, edgoDragScroll, edgoEditing, edgoEnterShowEditor, edgoImmediateEditor, edgoTabThrough,
            edgoVertThrough}));
    EXPECT_EQ(Grid->GetOptionsDB(),
        dxSet(
            {edgoCancelOnExit, edgoCanDelete, edgoCanInsert, edgoCanNavigation, edgoConfirmDelete, edgoUseBookmarks}));
    // Beyond the two new sets checked above, the twins, the tree-list bits and the load options
    // must already agree with the defaults before any setter runs.
    ExpectMirrorsInStep(Grid);
    EXPECT_TRUE(Grid->GetOptions() & tloEditing);
    EXPECT_TRUE(Grid->GetOptionsEx() & tlxUseBitmap);
    EXPECT_TRUE(Grid->LoadOptions.CanNavigation);
    EXPECT_EQ(Grid->SummarySeparator, ", ");
    EXPECT_EQ(Grid->PartialLoadBufferCount, 100);
}

// Each mapped member switches its own tree-list bit and nothing else.
TEST_F(DBGridFixture, EveryMappedMemberSetsItsTreeListBit) {
    for (TdxDBGridOptionSet s : kNewSets) {
        const auto& members = dxDBGridOptionMembers(s);
        for (int bit = 0; bit < int(members.size()); ++bit) {
            const auto& m = members[bit];
            if (m.Target != dotTreeList && m.Target != dotTreeListEx) continue;
            // Only behavior, customize and view are routed; the setter for a mapped member's set
            // is picked here.
            auto set = [&](uint32_t v) {
                if (s == dgsBehavior) Grid->SetOptionsBehavior(v);
                else if (s == dgsCustomize) Grid->SetOptionsCustomize(v);
                else if (s == dgsView) Grid->SetOptionsView(v);
            };
            // The Target of the member decides whether its bit lives in the tree list's Options or
            // OptionsEx.
            const auto internal = [&] { return m.Target == dotTreeList ? Grid->GetOptions() : Grid->GetOptionsEx(); };
            set(SetOf(Grid, s) | (1u << bit));
            EXPECT_TRUE(internal() & m.TreeListBit) << m.Name;
            set(SetOf(Grid, s) & ~(1u << bit));
            EXPECT_FALSE(internal() & m.TreeListBit) << m.Name;
            ExpectMirrorsInStep(Grid);
        }
    }
}

TEST_F(DBGridFixture, RowSelectWinsOverInvertSelectAndIndicatorShows) {
    // With row select and invert select both asked for, the tree list gets row select but not
    // invert select, while the grid's view set and its old OptionsEx twin still hold invert
    // select; the indicator member drives ShowIndicator.
    Grid->SetOptionsView(dxSet({edgoRowSelect, edgoInvertSelect, edgoIndicator}));
    EXPECT_TRUE(Grid->GetOptions() & tloRowSelect);
    EXPECT_FALSE(Grid->GetOptionsEx() & tlxInvertSelect);
    EXPECT_TRUE(dxIn(Grid->GetOptionsView(), edgoInvertSelect));
    EXPECT_TRUE(dxIn(Grid->GetGridOptionsEx(), egoInvertSelect));
    EXPECT_TRUE(Grid->GetShowIndicator());
    Grid->SetOptionsView(0);
    EXPECT_FALSE(Grid->GetShowIndicator());
}

TEST_F(DBGridFixture, NotHideColumnNeverTouchesRowSizing) {
    // Row sizing follows edgoRowSizing alone: adding edgoNotHideColumn leaves it on, and it goes
    // off only once edgoRowSizing is gone.
    Grid->SetOptionsCustomize(dxSet({edgoRowSizing}));
    EXPECT_TRUE(Grid->GetOptionsEx() & tlxRowSizing);
    Grid->SetOptionsCustomize(dxSet({edgoRowSizing, edgoNotHideColumn}));
    EXPECT_TRUE(Grid->GetOptionsEx() & tlxRowSizing);
    Grid->SetOptionsCustomize(dxSet({edgoNotHideColumn}));
    EXPECT_FALSE(Grid->GetOptionsEx() & tlxRowSizing);
}

TEST_F(DBGridFixture, LoadAllBeatsPartialLoad) {
    // Asking for both keeps only load-all, and SetPartialLoad(true) is refused while load-all is
    // on; a set holding only partial load drops load-all.
    Grid->SetOptionsDB(dxSet({edgoLoadAllRecords, edgoPartialLoad}));
    EXPECT_EQ(Grid->GetOptionsDB(), dxSet({edgoLoadAllRecords}));
    EXPECT_TRUE(Grid->LoadOptions.LoadAllRecords);
    Grid->SetPartialLoad(true);
    EXPECT_EQ(Grid->GetOptionsDB(), dxSet({edgoLoadAllRecords}));
    EXPECT_FALSE(Grid->GetPartialLoad());
    Grid->SetOptionsDB(dxSet({edgoPartialLoad}));
    EXPECT_EQ(Grid->GetOptionsDB(), dxSet({edgoPartialLoad}));
    EXPECT_TRUE(Grid->GetPartialLoad());
    EXPECT_FALSE(Grid->LoadOptions.LoadAllRecords);
}

TEST_F(DBGridFixture, OldStyleSetsChangeOnlyTheirTwins) {
    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoAutoCopySelectedToClipboard, edgoMultiSort}));
    Grid->SetOptionsView(Grid->GetOptionsView() | dxSet({edgoHotTrack, edgoRowSelect}));
    // Clearing the old Options turns off only its twins, e.g. edgoEditing and edgoRowSelect;
    // edgoAutoSort and edgoMultiSort stay, and the untwinned members keep their values, which
    // leaves the DB set with edgoUseBookmarks alone.
    Grid->SetGridOptions(0);
    // The twins of Options are off; OptionsEx's twins and the untwinned members keep their values.
    EXPECT_TRUE(dxIn(Grid->GetOptionsBehavior(), edgoAutoCopySelectedToClipboard));
    EXPECT_TRUE(dxIn(Grid->GetOptionsBehavior(), edgoMultiSort));
    EXPECT_TRUE(dxIn(Grid->GetOptionsBehavior(), edgoAutoSort));
    EXPECT_FALSE(dxIn(Grid->GetOptionsBehavior(), edgoEditing));
    EXPECT_TRUE(dxIn(Grid->GetOptionsView(), edgoHotTrack));
    EXPECT_FALSE(dxIn(Grid->GetOptionsView(), edgoRowSelect));
    EXPECT_EQ(Grid->GetOptionsDB(), dxSet({edgoUseBookmarks}));
    EXPECT_FALSE(Grid->GetOptions() & tloEditing);
    ExpectMirrorsInStep(Grid);
    // Clearing OptionsEx but for egoMultiSort clears its other twins, so behavior keeps just the
    // untwinned clipboard member and multi-sort.
    Grid->SetGridOptionsEx(dxSet({egoMultiSort}));
    EXPECT_EQ(Grid->GetOptionsBehavior(), dxSet({edgoAutoCopySelectedToClipboard, edgoMultiSort}));
    ExpectMirrorsInStep(Grid);
}

// Switching load-all on reloads the records as nodes; an equal set reloads nothing.
TEST_F(DBGridFixture, LoadAllSwitchReloadsAndEqualSetDoesNothing) {
    // Columns, key and data source come first, so switching load-all on is what loads the five
    // records as nodes.
    Col("Jmeno");
    Fill(FiveCards());
    DS->Open();
    Grid->SetKeyField("ID");
    Grid->SetDataSource(Source);
    Grid->SetOptionsDB(Grid->GetOptionsDB() | dxSet({edgoLoadAllRecords}));
    EXPECT_TRUE(Grid->IsLoadAllMode());
    EXPECT_EQ(Grid->Count(), 5);
    // Resets the fill counter so that assigning the set the grid already holds must fill no node.
    Filled[Grid] = 0;
    Grid->SetOptionsDB(Grid->GetOptionsDB());
    EXPECT_EQ(Filled[Grid], 0);
}
