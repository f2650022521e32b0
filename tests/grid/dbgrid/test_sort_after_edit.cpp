// A record edited and posted through the dataset while the list is sorted by a column: its row
// takes the place a sort of the whole list from scratch gives it (a click on another header,
// then on the sorted one again), equal names in the order of their keys, up and down, with and
// without a filter, to the first and the last place and staying where it stood.

#include <algorithm>

#include "grid/dbgrid/dxDBGridFilter.h"
#include "platform/rtl/Strings.h"
#include "tests/grid/dbgrid/DBGridFixture.h"

namespace dbgtest {
namespace {

// Names repeat, so that the key decides between equal ones.
std::vector<Card> TwelveCards() {
    return {
        {1, "Novák Jan", "1.A", 1, ""},
        {2, "Horák Adam", "1.B", 1, ""},
        {3, "Chalupa Petr", "1.A", 1, ""},
        {4, "Novák Jan", "1.B", 1, ""},
        {5, "Čermák Jiří", "1.A", 1, ""},
        {6, "Dvořák Karel", "1.B", 1, ""},
        {7, "Novák Jan", "1.A", 1, ""},
        {8, "Beneš Ota", "1.B", 1, ""},
        {9, "Horák Adam", "1.A", 1, ""},
        {10, "Malá Iva", "1.B", 1, ""},
        {11, "Dvořák Karel", "1.A", 1, ""},
        {12, "Veselá Hana", "1.B", 1, ""},
    };
}

class SortAfterEditTest : public DBGridFixture {
protected:
    void SetUp() override {
        DBGridFixture::SetUp();
        Fill(TwelveCards());
        OpenLoadAll();
        Grid->LoadOptions.SmartRefresh = true;
        Grid->LoadOptions.CanNavigation = true;
        TestKit::ShowAndActivate(Form.get());
        TestKit::ProcessEvents();
    }
    // The keys of the listed rows, top to bottom.
    std::vector<int> Keys() {
        std::vector<int> keys;
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            keys.push_back(static_cast<TdxDBGridNode*>(n)->KeyValue.AsInteger());
        return keys;
    }
    // By name (a click, a second for down), from the order by class.
    void SortByName(bool down) {
        ClickHeader(1);
        ClickHeader(0);
        if (down) ClickHeader(0);
        ASSERT_EQ(Grid->ColumnByIndex(0)->GetSorted(), down ? csDown : csUp);
    }
    // The stored records the filter lets through, by name, equal names by key.
    std::vector<int> Stored(const char* trida, bool down) {
        std::vector<std::pair<std::string, int>> rows;
        const TBookmark at = DS->GetBookmark();
        DS->DisableControls();
        for (DS->First(); !DS->Eof(); DS->Next())
            if (!trida || DS->FieldByName("Trida")->GetAsString() == trida)
                rows.emplace_back(DS->FieldByName("Jmeno")->GetAsString(), DS->FieldByName("ID")->GetAsInteger());
        DS->GotoBookmark(at);
        DS->EnableControls();
        std::sort(rows.begin(), rows.end(), [down](const auto& a, const auto& b) {
            const int c = AnsiCompareStr(a.first, b.first);
            if (c != 0) return down ? c > 0 : c < 0;
            return a.second < b.second;
        });
        std::vector<int> keys;
        for (const auto& r : rows) keys.push_back(r.second);
        return keys;
    }
};

TEST_F(SortAfterEditTest, TheEditedRowStandsWhereAFullSortPutsIt) {
    struct TCase {
        const char* Name;
        const char* Trida;  // the filter's class, or none
        bool Down;
        int Id;
        const char* Jmeno;  // the new name
        int Place;  // its row afterwards, from 0; -1 the last
    };
    const TCase cases[] = {
        {"to the first place", nullptr, false, 10, "Adámek Jan", 0},
        {"to the last place", nullptr, false, 3, "Zíka Petr", -1},
        {"the first to the last place", nullptr, false, 8, "Žák Ivo", -1},
        {"the last to the first place", nullptr, false, 12, "Adámek Jan", 0},
        {"staying, a letter changed", nullptr, false, 10, "Malá Ivana", 7},
        {"among equal names, by key", nullptr, false, 5, "Novák Jan", 9},
        {"before equal names, a smaller key", nullptr, false, 1, "Dvořák Karel", 2},
        {"after equal names, a larger key", nullptr, false, 12, "Horák Adam", 6},
        {"staying last after equal names", nullptr, false, 12, "Novák Jan", 11},
        {"down: to the first place", nullptr, true, 8, "Žák Ivo", 0},
        {"down: to the last place", nullptr, true, 12, "Adámek Jan", -1},
        {"down: staying", nullptr, true, 6, "Dvořák Karl", 8},
        {"down: among equal names, their keys still up", nullptr, true, 5, "Horák Adam", 7},
        {"filter: to the first place", "1.A", false, 7, "Adámek Jan", 0},
        {"filter: to the last place", "1.B", false, 8, "Žák Ivo", -1},
        {"filter: among equal names", "1.A", false, 3, "Novák Jan", 4},
        {"filter: staying", "1.B", false, 4, "Nováková Jana", 4},
        {"filter, down: to the last place", "1.A", true, 1, "Adámek Jan", -1},
        {"filter, down: after an equal name with a smaller key", "1.B", true, 12, "Dvořák Karel", 4},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        while (!DS->IsEmpty()) DS->Delete();
        Fill(TwelveCards());
        Grid->GetFilter()->Clear();
        Grid->GetFilter()->SetActive(k.Trida != nullptr);
        if (k.Trida) Grid->GetFilter()->FilterByValue(Grid->ColumnByIndex(1), Variant(std::string(k.Trida)), k.Trida);
        SortByName(k.Down);
        ASSERT_EQ(Keys(), Stored(k.Trida, k.Down));

        ASSERT_TRUE(DS->Locate("ID", Variant(k.Id), {}));
        DS->Edit();
        DS->FieldByName("Jmeno")->SetAsString(k.Jmeno);
        DS->Post();
        TestKit::ProcessEvents();
        const std::vector<int> after = Keys();
        const auto at = std::find(after.begin(), after.end(), k.Id);
        ASSERT_NE(at, after.end());
        EXPECT_EQ(at - after.begin(), k.Place < 0 ? int(after.size()) - 1 : k.Place);
        EXPECT_EQ(after, Stored(k.Trida, k.Down));
        auto* focused = static_cast<TdxDBGridNode*>(Grid->GetFocusedNode());
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->KeyValue.AsInteger(), k.Id) << "the highlight left the edited card";

        SortByName(k.Down);
        EXPECT_EQ(Keys(), after) << "a sort from scratch orders the rows otherwise";
    }
}

}  // namespace
}  // namespace dbgtest
