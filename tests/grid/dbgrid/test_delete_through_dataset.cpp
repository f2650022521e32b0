// A record deleted through the dataset, not through the grid and with no reload after it: its row
// leaves the list and the highlighted row is the dataset's current record, with and without a
// filter and a sort, in the middle of the list and at its ends.

#include "grid/dbgrid/dxDBGridFilter.h"
#include "tests/grid/dbgrid/DBGridFixture.h"

namespace dbgtest {
namespace {

class DeleteThroughDataSetTest : public DBGridFixture {
protected:
    void SetUp() override {
        DBGridFixture::SetUp();
        Fill(FiveCards());
        OpenLoadAll();
        Grid->LoadOptions.SmartRefresh = true;
        Grid->LoadOptions.CanNavigation = true;
        Form->Show();
        TestKit::ProcessEvents();
    }
    std::string Current() { return DS->FieldByName("Jmeno")->GetAsString(); }
    std::string Highlighted() {
        TdxTreeListNode* n = Grid->GetFocusedNode();
        return n ? n->Strings(0) : "<none>";
    }
};

TEST_F(DeleteThroughDataSetTest, TheRowGoesAndTheHighlightFollowsTheDataSet) {
    struct TCase {
        const char* Name;
        const char* Trida;  // the filter's class, or none
        bool Sorted;  // by name, up
        const char* Deleted;
        std::vector<std::string> Left;  // the rows after, top to bottom
    };
    const TCase cases[] = {
        {"in the middle", nullptr, false, "Chalupa Petr", {"Novák Jan", "Nováková Eva", "Čermák Jiří", "Horák Adam"}},
        {"the last", nullptr, false, "Horák Adam", {"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák Jiří"}},
        {"the first, sorted", nullptr, true, "Čermák Jiří",
            {"Horák Adam", "Chalupa Petr", "Novák Jan", "Nováková Eva"}},
        {"under a filter, the next record hidden", "1.A", false, "Nováková Eva", {"Novák Jan"}},
        {"under a filter, the next record listed", "2.A", false, "Čermák Jiří", {"Horák Adam"}},
        {"under a filter, the only one", "1.B", false, "Chalupa Petr", {}},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        DS->Close();
        DS->Open();
        while (!DS->IsEmpty()) DS->Delete();
        Fill(FiveCards());
        DS->First();
        Grid->GetFilter()->Clear();
        Grid->GetFilter()->SetActive(k.Trida != nullptr);
        if (k.Trida) Grid->GetFilter()->FilterByValue(Grid->ColumnByIndex(1), Variant(std::string(k.Trida)), k.Trida);
        Grid->ColumnByIndex(0)->SetSorted(k.Sorted ? csUp : csNone);
        TestKit::ProcessEvents();
        ASSERT_TRUE(DS->Locate("Jmeno", Variant(std::string(k.Deleted)), {}));
        TestKit::ProcessEvents();
        ASSERT_EQ(Highlighted(), k.Deleted);

        DS->Delete();
        TestKit::ProcessEvents();
        EXPECT_EQ(Texts(0), k.Left);
        if (k.Left.empty()) {
            EXPECT_EQ(Grid->GetFocusedNode(), nullptr);
        } else {
            EXPECT_EQ(Highlighted(), Current()) << "the highlighted row is not the dataset's record";
        }
    }
}

}  // namespace
}  // namespace dbgtest
