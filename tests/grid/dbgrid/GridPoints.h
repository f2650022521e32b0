#pragma once
// Where a person clicks in a data-aware grid: the row that shows a text in one column, and a
// column's header cell. Points are the grid's client coordinates.

#include <gtest/gtest.h>

#include <string>

#include "grid/dbgrid/dxDBGrid.h"
#include "tests/grid/dbgrid/HeaderPoint.h"

namespace gridpoints {

// The middle of the row whose cell in `column` reads `text`, at x inside that row, scrolled into
// view; a failure when no row shows it.
inline TPoint RowOf(TCustomdxDBGrid* grid, TdxTreeListColumn* column, const std::string& text, int x = 300) {
    for (TdxTreeListNode* n = grid->GetFirstNode(); n; n = n->GetNext()) {
        std::string s;
        grid->GetNodeString(n, column->GetIndex(), s);
        if (s != text) continue;
        n->MakeVisible();  // scrolled to, as a person does before clicking it
        TRect r;
        grid->GetNodeRect(n, r);
        return TPoint{x, (r.Top + r.Bottom) / 2};
    }
    ADD_FAILURE() << "no row " << text;
    return TPoint{0, 0};
}

// The middle of a column's header cell, moved `dx` to the side (off the sort mark or the
// drop-down button).
inline TPoint HeaderOf(TCustomdxDBGrid* grid, TdxTreeListColumn* column, int dx = 0) {
    const TPoint p = HeaderMiddle(grid, column, dx);
    EXPECT_NE(p.Y, 0) << column->GetName() << " has no header";
    return p;
}

}  // namespace gridpoints
