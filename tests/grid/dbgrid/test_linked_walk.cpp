// A program walking the grid's own dataset inside DisableControls/EnableControls: the grid hears
// of it once, when the controls come back. A walk that ends on the last record reloads the grid
// once; one that goes back to the record it started from refreshes that record in place and keeps
// every node, in its sorted order, and a record the walk renamed moves to its sorted place.

#include <algorithm>

#include "tests/grid/dbgrid/DBGridFixture.h"

using namespace dbgtest;

namespace {

struct WalkCase {
    const char* Name;
    bool Back;  // to the record the walk started from (by bookmark)
    int Reloads;
    bool SameNodes;
    const char* Rename = nullptr;  // the walk gives the record it starts from this name
};

class LinkedWalk : public DBGridFixture, public ::testing::WithParamInterface<WalkCase> {};

}  // namespace

TEST_P(LinkedWalk, ReloadsOnlyWhereTheChangeCallsForIt) {
    const WalkCase& c = GetParam();
    std::vector<Card> cards = FiveCards();
    cards.push_back({6, "Novák Jan", "3.C", 2, ""});  // the same name as card 1: the key orders them
    Fill(cards);
    OpenLoadAll();
    Grid->LoadOptions.SmartRefresh = true;
    Grid->ColumnByFieldName("Jmeno")->SetSorted(csUp);
    std::vector<std::string> sorted{
        "Čermák Jiří", "Horák Adam", "Chalupa Petr", "Novák Jan", "Novák Jan", "Nováková Eva"};
    ASSERT_EQ(Texts(0), sorted);
    DS->Locate("ID", Variant(3), {});
    int loads = 0;
    Grid->OnClearNodeData = [&](TObject*) { ++loads; };
    std::vector<TdxTreeListNode*> before;
    for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext()) before.push_back(n);

    const TBookmark start = DS->GetBookmark();
    std::string all;
    DS->DisableControls();
    if (c.Rename) {
        DS->Edit();
        DS->FieldByName("Jmeno")->SetAsString(c.Rename);
        DS->Post();
        sorted = {c.Rename, "Čermák Jiří", "Horák Adam", "Novák Jan", "Novák Jan", "Nováková Eva"};
    }
    for (DS->First(); !DS->Eof(); DS->Next()) all += DS->FieldByName("Jmeno")->GetAsString();
    if (c.Back) DS->GotoBookmark(start);
    DS->EnableControls();
    TestKit::ProcessEvents();

    EXPECT_EQ(loads, c.Reloads) << c.Name;
    EXPECT_EQ(Texts(0), sorted) << c.Name;
    std::vector<TdxTreeListNode*> after;
    for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext()) after.push_back(n);
    if (c.SameNodes) {
        // The same nodes (their order is the one Texts checked).
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << c.Name;
    }
    // Equal names stand in key order either way.
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->Items(3))->KeyValue.AsInteger(), 1) << c.Name;
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->Items(4))->KeyValue.AsInteger(), 6) << c.Name;
    // The focused row follows the dataset's record.
    auto* focused = static_cast<TdxDBGridNode*>(Grid->GetFocusedNode());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->KeyValue.AsInteger(), DS->FieldByName("ID")->GetAsInteger()) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Walks, LinkedWalk,
    ::testing::Values(WalkCase{"to the end", false, 1, false}, WalkCase{"back to its record", true, 0, true},
        WalkCase{"back to its record, renamed", true, 0, true, "Adámek Petr"}),
    [](const ::testing::TestParamInfo<WalkCase>& info) {
        return !info.param.Back ? "ToTheEnd" : info.param.Rename ? "BackToItsRenamedRecord" : "BackToItsRecord";
    });
