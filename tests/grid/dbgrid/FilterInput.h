#pragma once
// The grid filter as a person reaches it: a click on a header's drop-down button, a click on a
// row of the list it opens, and the rows the grid then draws (the ones a person sees, read from
// the grid's own drawing layout, not its list of nodes).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "platform/gui/TestKit.h"

namespace filterinput {

// A click on the drop-down button at the right end of the column's header; the list it opened.
inline TdxDBGridFilterPopupListBox* ClickDropDownButton(TCustomdxDBGrid* grid, TdxDBTreeListColumn* column) {
    const TRect cell = grid->GetHeaderDropDownRect(column->GetIndex());
    EXPECT_FALSE(IsRectEmpty(cell)) << column->GetName() << " has no header shown";
    const TPoint p{cell.Right - 4 - 7, (cell.Top + cell.Bottom) / 2};
    int part = 0;
    grid->GetHeaderHitPart(p.X, p.Y, part, column->GetIndex());
    EXPECT_EQ(part, 2) << "not on the drop-down button of " << column->GetName();
    TestKit::Click(grid, p);
    TestKit::ProcessEvents();
    TdxDBGridFilterPopupListBox* list = grid->FilterDropDown();
    EXPECT_TRUE(list && list->IsDropped()) << "no list dropped for " << column->GetName();
    return list && list->IsDropped() ? list : nullptr;
}

// Opens the column's drop-down and clicks its row showing text.
inline void Choose(TCustomdxDBGrid* grid, TdxDBTreeListColumn* column, const std::string& text) {
    TdxDBGridFilterPopupListBox* list = ClickDropDownButton(grid, column);
    ASSERT_NE(list, nullptr);
    const int at = list->GetItems()->IndexOf(text);
    ASSERT_GE(at, 0) << "no row " << text << " in the list of " << column->GetName();
    const TRect r = list->ItemRect(at);
    TestKit::Click(list, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_FALSE(list->IsDropped());
}

// The texts of one column in the rows the grid draws, top to bottom.
inline std::vector<std::string> DrawnRows(TCustomdxDBGrid* grid, TdxDBTreeListColumn* column) {
    std::vector<std::string> out;
    TdxTreeListDrawInfo info;
    grid->CalcDrawInfo(info);
    for (const TdxTreeListRowDrawInfo& row : info.Rows) {
        std::string s;
        if (row.Node) grid->GetNodeString(row.Node, column->GetIndex(), s);
        out.push_back(s);
    }
    TCustomdxTreeList::FreeDrawInfo(info);
    return out;
}

}  // namespace filterinput
