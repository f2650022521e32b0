// The grid remembers that its records stand sorted, so a refresh that changed nothing the order
// rests on does not read every node again to find that out. Every change to the order of the
// nodes, to a sorted column's values or to what the sort goes by must make it forget; a change
// that kept it by mistake would leave rows out of order, which each case checks.

#include <functional>

#include "tests/grid/dbgrid/DBGridFixture.h"

using namespace dbgtest;

namespace {

class SortMemory : public DBGridFixture {
protected:
    void SetUp() override {
        DBGridFixture::SetUp();
        Fill(FiveCards());
        TestKit::ShowAndActivate(Form.get());
        OpenLoadAll();
        Grid->LoadOptions.SmartRefresh = true;
        TestKit::ProcessEvents();
        ClickHeader(0);  // by name, ascending
        Grid->OnRefreshNodeData = [this](
                                      TObject*, TdxTreeListNode*) { KeptAtRefresh.push_back(Grid->IsSortOrderKept()); };
    }
    void Type(const std::string& text) {
        for (char ch : text) {
            const int key = ch >= 'a' && ch <= 'z' ? Qt::Key_A + (ch - 'a') : int(ch);
            TestKit::Key(key, Qt::NoModifier, std::string(1, ch));
        }
    }
    // Focus on the row of the card with this key, in the given column, through the keyboard.
    void FocusCard(int id, int column) {
        Grid->SetFocus();
        TestKit::ProcessEvents();
        TestKit::Key(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 10 && Key() != id; ++i) TestKit::Key(Qt::Key_Down);
        for (int i = 0; i < column; ++i) TestKit::Key(Qt::Key_Right);
        TestKit::ProcessEvents();
    }
    int Key() {
        auto* n = static_cast<TdxDBGridNode*>(Grid->GetFocusedNode());
        return n ? n->KeyValue.AsInteger() : -1;
    }
    void TypeAndPost(const std::string& text) {
        Type(text);
        TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
        TestKit::Key(Qt::Key_Down);  // leaving the row posts it
        TestKit::ProcessEvents();
    }
    std::vector<bool> KeptAtRefresh;
};

const std::vector<std::string> kByName{"Čermák Jiří", "Horák Adam", "Chalupa Petr", "Novák Jan", "Nováková Eva"};

struct Change {
    const char* Name;
    std::function<void()> Do;
    bool Resorts;  // the grid sorts again by itself; otherwise the test asks it to
    std::vector<std::string> Order;  // the names afterwards, sorted anew where the order changed
};

}  // namespace

TEST_F(SortMemory, EveryChangeOfOrderValuesOrSortColumnsIsForgotten) {
    const std::vector<Change> changes{
        {"a name typed into the sorted column", [this] { FocusCard(3, 0), TypeAndPost("Zeman"); }, true,
            {"Čermák Jiří", "Horák Adam", "Novák Jan", "Nováková Eva", "Zeman"}},
        {"a click on the sorted header", [this] { ClickHeader(0); }, true,
            {"Nováková Eva", "Novák Jan", "Chalupa Petr", "Horák Adam", "Čermák Jiří"}},
        {"a click on another header", [this] { ClickHeader(1); }, true,
            {"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák Jiří", "Horák Adam"}},
        {"a node moved", [this] { Grid->Items(4)->MoveTo(Grid->Items(0), natInsert); }, false, kByName},
        {"a node's text written", [this] { Grid->Items(0)->SetStrings(0, "Žák"); }, false,
            {"Horák Adam", "Chalupa Petr", "Novák Jan", "Nováková Eva", "Žák"}},
        {"a node deleted", [this] { Grid->Items(2)->Delete(); }, false,
            {"Čermák Jiří", "Horák Adam", "Novák Jan", "Nováková Eva"}},
        {"a node added", [this] { Grid->Add()->SetStrings(0, "Adámek"); }, false,
            {"Adámek", "Čermák Jiří", "Horák Adam", "Chalupa Petr", "Novák Jan", "Nováková Eva"}},
        {"case-insensitivity switched on",
            [this] { Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoCaseInsensitive})); }, false,
            kByName},
        {"a column moved", [this] { Grid->GetColumn(1)->SetIndex(0); }, false, kByName},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        ASSERT_EQ(Texts(0), kByName);
        ASSERT_TRUE(Grid->IsSortOrderKept());
        KeptAtRefresh.clear();
        c.Do();
        if (!c.Resorts) {
            EXPECT_FALSE(Grid->IsSortOrderKept());
            Grid->SortingChanged();
        }
        const int name = Grid->ColumnByFieldName("Jmeno")->GetIndex();
        EXPECT_EQ(Texts(name), c.Order);
        EXPECT_TRUE(Grid->IsSortOrderKept());
    }
}

// A posted row whose sort values stayed as they were leaves the rows where they stood, and a walk
// of the dataset back to its record leaves the order kept: the refreshed record's values are
// the ones it had, so the refresh leaves the rows as they stand without sorting them again.
TEST_F(SortMemory, ARefreshThatChangedNoSortValueKeepsIt) {
    FocusCard(3, 1);
    TypeAndPost("9.Z");
    EXPECT_TRUE(Grid->IsSortOrderKept());
    EXPECT_EQ(Texts(0), kByName);
    EXPECT_EQ(Texts(1)[2], "9.Z");

    // From a record in the middle of the dataset: at either end the grid reloads instead.
    DS->Locate("ID", Variant(3), {});
    TestKit::ProcessEvents();
    KeptAtRefresh.clear();
    WalkAndBack();
    EXPECT_EQ(KeptAtRefresh, std::vector<bool>{true});
    EXPECT_TRUE(Grid->IsSortOrderKept());
    EXPECT_EQ(Texts(0), kByName);
}
