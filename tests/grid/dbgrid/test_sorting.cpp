// Header clicks sort the loaded records: a plain click by that column alone, Shift with
// multi-sort adds a column; the sort survives a reload.

#include <algorithm>

#include "DBGridFixture.h"

using namespace dbgtest;

TEST_F(DBGridFixture, HeaderClicksSortAndShiftAddsASecondColumn) {
    Fill(FiveCards());
    OpenLoadAll();  // columns Jmeno, Trida
    auto* grid = static_cast<TCustomdxTreeListControl*>(Grid);
    ASSERT_TRUE(grid->IsAutoSort());
    grid->HeaderClickWithShift(1, false, false);
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"1.A", "1.A", "1.B", "2.A", "2.A"}));
    grid->HeaderClickWithShift(1, false, false);  // again: descending
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"2.A", "2.A", "1.B", "1.A", "1.A"}));
    // A click on another header replaces the sort column.
    grid->HeaderClickWithShift(0, false, false);
    std::vector<std::string> names = Texts(0);
    EXPECT_EQ(grid->GetSortedColumnCount(), 1);
    grid->HeaderClickWithShift(0, false, false);
    std::reverse(names.begin(), names.end());
    EXPECT_EQ(Texts(0), names);

    // Without multi-sort, Shift still replaces.
    grid->HeaderClickWithShift(1, true, false);
    EXPECT_EQ(grid->GetSortedColumnCount(), 1);

    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoMultiSort}));
    grid->HeaderClickWithShift(1, false, false);  // class first ...
    grid->HeaderClickWithShift(0, true, false);  // ... then name within the class
    EXPECT_EQ(grid->GetSortedColumnCount(), 2);
    EXPECT_EQ(
        Texts(0), (std::vector<std::string>{"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák Jiří", "Horák Adam"}));
    Grid->FullReload();
    EXPECT_EQ(Texts(0).front(), "Novák Jan");
    EXPECT_EQ(Texts(0).back(), "Horák Adam");
}
