// A card the program adds stands just above the row it was inserted above until the table is read
// again, also when the cards a filter hid come back; a table closed and opened again is listed in
// its own order. The table is read again as the main window does it: closed and opened inside
// DisableControls/EnableControls, the highlighted card located before the controls hear of it.

#include <string>
#include <vector>

#include "tests/grid/dbgrid/DaoGridFixture.h"
#include "tests/grid/dbgrid/FilterInput.h"
#include "tests/grid/dbgrid/GridPoints.h"

namespace dbgtest {
namespace {

using TNames = std::vector<std::string>;

class ReopenOrderTest : public DaoGridFixture {
protected:
    void SetUp() override {
        DaoGridFixture::SetUp();
        // The main window regroups the nodes it holds rather than reading the cards again.
        Grid->LoadOptions.SmartReload = true;
        ShowAsMainWindow();
    }
    // Eight cards, the classes taking turns (a class hides every other card), read with no filter.
    void Restart() {
        Grid->GetFilter()->Clear();
        Other("DELETE FROM vysvedceni");
        std::string values;
        for (int id = 1; id <= 8; ++id)
            values += std::string(id > 1 ? ", " : "") + "(" + std::to_string(id) + ", '2004/2005', '" +
                (id % 2 ? "1.A" : "1.B") + "', 'c" + std::to_string(id) + "')";
        Other("INSERT INTO vysvedceni (ID, SkolniRok, Trida, Jmeno) VALUES " + values);
        Cards->Close();
        Cards->Open();
        TestKit::ProcessEvents();
        ASSERT_EQ(Names(), (TNames{"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"}));
    }
    TdxDBTreeListColumn* Trida() { return Grid->ColumnByFieldName("Trida"); }
    void ClickRow(const std::string& name) {
        TestKit::Click(Grid, gridpoints::RowOf(Grid, Grid->ColumnByFieldName("Jmeno"), name));
        TestKit::ProcessEvents();
        ASSERT_EQ(Cards->FieldByName("Jmeno")->GetAsString(), name);
    }
    // Read again as the main window does, standing on the card it stood on.
    void Reopen() {
        const Variant keep = Cards->FieldByName("ID")->GetAsVariant();
        Cards->DisableControls();
        Cards->Close();
        Cards->Open();
        Cards->Locate("ID", keep, {});
        Cards->EnableControls();
        TestKit::ProcessEvents();
    }
    // A new card through the dataset, as the main window's Nové posts it: above the current one.
    void Add(const std::string& name, const std::string& trida) {
        Cards->Insert();
        Cards->FieldByName("SkolniRok")->SetAsString("2004/2005");
        Cards->FieldByName("Trida")->SetAsString(trida);
        Cards->FieldByName("Jmeno")->SetAsString(name);
        Cards->Post();
        TestKit::ProcessEvents();
    }
};

TEST_F(ReopenOrderTest, AnAddedCardStaysAboveItsRowWhenTheHiddenCardsComeBack) {
    struct TCase {
        const char* Name;
        bool ReadUnderFilter;  // the table read again while the filter hides half the cards
        const char* Above;  // the row clicked, the new card inserted above it
        TNames Expected;  // after the filter is cleared
    };
    const TCase cases[] = {
        {"read before the filter", false, "c7", {"c1", "c2", "c3", "c4", "c5", "c6", "new", "c7", "c8"}},
        {"read again under the filter", true, "c7", {"c1", "c2", "c3", "c4", "c5", "c6", "new", "c7", "c8"}},
        {"read again under the filter, above the second row", true, "c3",
            {"c1", "c2", "new", "c3", "c4", "c5", "c6", "c7", "c8"}},
        {"read again under the filter, above the top row", true, "c1",
            {"new", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"}},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        Restart();
        filterinput::Choose(Grid, Trida(), "1.A");
        ASSERT_EQ(Names(), (TNames{"c1", "c3", "c5", "c7"}));
        if (k.ReadUnderFilter) Reopen();
        ClickRow(k.Above);
        Add("new", "1.A");
        filterinput::Choose(Grid, Trida(), "(All)");
        EXPECT_EQ(Names(), k.Expected);
    }
}

TEST_F(ReopenOrderTest, ATableOpenedAgainIsListedInItsOwnOrder) {
    struct TCase {
        const char* Name;
        const char* Filter;  // the class chosen first, nullptr for none
        const char* Above;  // the row clicked, the new card inserted above it
        bool ChangedElsewhere;  // another connection changes the added card before the reopen
        TNames Expected;  // after the reopen, standing on the added card
    };
    const TCase cases[] = {
        {"no filter", nullptr, "c3", false, {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "new"}},
        {"no filter, the card changed elsewhere", nullptr, "c1", true,
            {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "new"}},
        {"a class chosen", "1.A", "c5", false, {"c1", "c3", "c5", "c7", "new"}},
        {"a class chosen, the card changed elsewhere", "1.A", "c1", true, {"c1", "c3", "c5", "c7", "new"}},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        Restart();
        if (k.Filter) filterinput::Choose(Grid, Trida(), k.Filter);
        ClickRow(k.Above);
        Add("new", "1.A");
        ASSERT_EQ(Cards->FieldByName("Jmeno")->GetAsString(), "new");
        ASSERT_EQ(Names().size(), k.Expected.size());
        ASSERT_NE(Names().back(), "new");
        if (k.ChangedElsewhere)
            Other(
                "UPDATE vysvedceni SET SkolniRok = '2005/2006' WHERE ID = " + Cards->FieldByName("ID")->GetAsString());
        Reopen();
        EXPECT_EQ(Names(), k.Expected);
        ASSERT_NE(Grid->GetFocusedNode(), nullptr);
        EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->GetFocusedNode())->KeyValue.AsInteger(),
            Cards->FieldByName("ID")->GetAsInteger());
    }
}

}  // namespace
}  // namespace dbgtest
