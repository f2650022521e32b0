#pragma once
// Where a person clicks a column's header in a data-aware grid, for the tests and the
// benchmarks alike (no test framework here). Points are the grid's client coordinates.

#include "grid/dbgrid/dxDBGrid.h"

namespace gridpoints {

// The middle of a column's header cell, moved `dx` to the side (off the sort mark or the
// drop-down button); {0, 0} when the column shows no header.
inline TPoint HeaderMiddle(TCustomdxDBGrid* grid, TdxTreeListColumn* column, int dx = 0) {
    TdxTreeListDrawInfo info;
    grid->CalcDrawInfo(info);
    TPoint p{0, 0};
    for (const auto& h : info.Headers)
        if (h.AbsoluteIndex == column->GetIndex())
            p = TPoint{(h.Rect.Left + h.Rect.Right) / 2 + dx, (h.Rect.Top + h.Rect.Bottom) / 2};
    TCustomdxTreeList::FreeDrawInfo(info);
    return p;
}

}  // namespace gridpoints
