// Another program deletes a card the grid lists, and nobody tells the grid (no reread). The next
// act on the grid (a row click, a key, a class from a header's drop-down) leaves the
// gone card out of the list, highlights the table's current card, and raises nothing.

#include <string>
#include <vector>

#include "tests/grid/RealInput.h"
#include "tests/grid/dbgrid/DaoGridFixture.h"
#include "tests/grid/dbgrid/FilterInput.h"
#include "tests/grid/dbgrid/GridPoints.h"

namespace dbgtest {
namespace {

enum class TAct { Click, Down, Up, Class };

struct TCase {
    const char* Name;
    const char* Highlighted;  // before the other program strikes
    int Deleted;  // the ID the other program deletes
    TAct Act;
    const char* Target;  // the row clicked, or the class chosen
    const char* Expected;  // the row highlighted after the act
    std::vector<std::string> Listed;  // after the act, top to bottom
};

const std::vector<std::string> kAllButChalupa = {"Novák Jan", "Nováková Eva", "Čermák \"Číča\" Jiří", "Horák Adam"};

class DeletedElsewhereTest : public DaoGridFixture {
protected:
    void SetUp() override {
        DaoGridFixture::SetUp();
        ShowAsMainWindow();
    }
    TdxDBTreeListColumn* Jmeno() { return Grid->ColumnByFieldName("Jmeno"); }
    void ClickRow(const std::string& name) {
        TestKit::Click(Grid, gridpoints::RowOf(Grid, Jmeno(), name));
        TestKit::ProcessEvents();
    }
    std::string Highlighted() {
        TdxTreeListNode* n = Grid->GetFocusedNode();
        return n ? n->Strings(Jmeno()->GetIndex()) : "<none>";
    }
};

TEST_F(DeletedElsewhereTest, TheGoneCardLeavesTheListAndTheHighlightStaysOnTheTablesCard) {
    const TCase cases[] = {
        {"a click on another row, the highlighted card gone", "Chalupa Petr", 3, TAct::Click, "Horák Adam",
            "Horák Adam", kAllButChalupa},
        {"a click on the gone card's row", "Novák Jan", 3, TAct::Click, "Chalupa Petr", "Novák Jan", kAllButChalupa},
        {"Down, the highlighted card gone", "Chalupa Petr", 3, TAct::Down, nullptr, "Čermák \"Číča\" Jiří",
            kAllButChalupa},
        {"Up, the highlighted card gone", "Chalupa Petr", 3, TAct::Up, nullptr, "Nováková Eva", kAllButChalupa},
        {"Down onto the gone card", "Nováková Eva", 3, TAct::Down, nullptr, "Nováková Eva", kAllButChalupa},
        {"the last card gone, Up", "Horák Adam", 5, TAct::Up, nullptr, "Čermák \"Číča\" Jiří",
            {"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák \"Číča\" Jiří"}},
        {"a class that hides the gone highlighted card", "Chalupa Petr", 3, TAct::Class, "2.A", "Čermák \"Číča\" Jiří",
            {"Čermák \"Číča\" Jiří", "Horák Adam"}},
        {"the gone highlighted card's own class", "Novák Jan", 1, TAct::Class, "1.A", "Nováková Eva", {"Nováková Eva"}},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // The five cards again, the filter off, the highlight on the card named.
        Other("DELETE FROM vysvedceni");
        Other(
            "INSERT INTO vysvedceni (ID, SkolniRok, Trida, Jmeno) VALUES (1, '2004/2005', '1.A', 'Novák Jan'), "
            "(2, '2004/2005', '1.A', 'Nováková Eva'), (3, '2004/2005', '1.B', 'Chalupa Petr'), "
            "(4, '2004/2005', '2.A', 'Čermák \"Číča\" Jiří'), (5, '2004/2005', '2.A', 'Horák Adam')");
        Grid->GetFilter()->Clear();
        Cards->Close();
        Cards->Open();
        TestKit::ProcessEvents();
        ASSERT_EQ(Names().size(), 5u);
        ClickRow(k.Highlighted);
        ASSERT_EQ(Cards->FieldByName("Jmeno")->GetAsString(), k.Highlighted);

        Other("DELETE FROM vysvedceni WHERE ID = " + std::to_string(k.Deleted));
        gridinput::TReportedErrors errors;
        const int netCatches = TestKit::LastNetCatches();
        switch (k.Act) {
        case TAct::Click: ClickRow(k.Target); break;
        case TAct::Down:
        case TAct::Up:
            gridinput::FocusOn(Grid);
            TestKit::Key(k.Act == TAct::Down ? Qt::Key_Down : Qt::Key_Up);
            break;
        case TAct::Class: filterinput::Choose(Grid, Grid->ColumnByFieldName("Trida"), k.Target); break;
        }
        TestKit::ProcessEvents();

        EXPECT_EQ(errors.Messages, std::vector<std::string>{});
        EXPECT_EQ(TestKit::LastNetCatches(), netCatches);
        EXPECT_EQ(Names(), k.Listed);
        EXPECT_EQ(Highlighted(), k.Expected);
        // The highlighted row is the table's current card, and that card is stored.
        ASSERT_NE(Grid->GetFocusedNode(), nullptr);
        EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->GetFocusedNode())->KeyValue.AsInteger(),
            Cards->FieldByName("ID")->GetAsInteger());
        EXPECT_EQ(Cards->FieldByName("Jmeno")->GetAsString(), k.Expected);
    }
}

}  // namespace
}  // namespace dbgtest
