// The control's list of sorted columns, header clicks that change it and the sorting lock.

#include <algorithm>

#include "grid/treelist/dxTLControl.h"
#include "platform/rtl/ScopeGuard.h"

void TCustomdxTreeListControl::ColumnSortedChanged(TdxTreeListColumn* column) {
    // The cached order is forgotten even when the column is already listed. A column whose Sorted
    // became csNone is not removed here.
    ForgetSortOrder();
    AddSortedColumn(column);
}

void TCustomdxTreeListControl::AddSortedColumn(TdxTreeListColumn* column) {
    // Columns with Sorted csNone are skipped, and a column already listed is not added twice. The
    // cached order is forgotten only when the list really grows.
    if (column->GetSorted() == csNone) return;
    if (std::find(FSortedColumns.begin(), FSortedColumns.end(), column) == FSortedColumns.end()) {
        ForgetSortOrder();
        FSortedColumns.push_back(column);
    }
}

void TCustomdxTreeListControl::RemoveSortedColumn(TdxTreeListColumn* column) {
    ForgetSortOrder();
    // Removes every occurrence of the column and forgets the cached order.
    FSortedColumns.erase(std::remove(FSortedColumns.begin(), FSortedColumns.end(), column), FSortedColumns.end());
}

bool TCustomdxTreeListControl::IsSortedColumnDescending(int index) {
    // index is a position in the sorted list, not a column index; at() throws std::out_of_range
    // for a bad one.
    return FSortedColumns.at(size_t(index))->GetSorted() == csDown;
}

int TCustomdxTreeListControl::GetSortedColumnIndex(int index) {
    return IndexOfColumn(FSortedColumns.at(size_t(index)));
}

void TCustomdxTreeListControl::BuildSortedColumns() {
    // Sorted columns are appended in Columns order. Then, for example, loaded orders 2, 0, 2 for
    // columns A, B, C give B, A, C.
    for (TdxTreeListColumn* c : FColumns) AddSortedColumn(c);
    // Stable, so columns with the same loaded order keep their Columns order.
    std::stable_sort(
        FSortedColumns.begin(), FSortedColumns.end(), [](const TdxTreeListColumn* a, const TdxTreeListColumn* b) {
            return a->GetLoadedSortedOrder() < b->GetLoadedSortedOrder();
        });
}

bool TCustomdxTreeListControl::CanColumnSort(TdxTreeListColumn* column) {
    bool allow = true;
    if (OnCanColumnSort) OnCanColumnSort(this, column, allow);
    return allow;
}

void TCustomdxTreeListControl::ToggleColumnSort(TdxTreeListColumn* column) {
    if (!CanColumnSort(column)) return;
    // A ctrl-click clears sorting on the column. Otherwise csUp becomes csDown, and anything else
    // (including csNone) becomes csUp.
    if (FClickRemovesSort) column->SetSorted(csNone);
    else column->SetSorted(column->GetSorted() == csUp ? csDown : csUp);
}

void TCustomdxTreeListControl::UnlockSorting() {
    --FSortingLock;
    // SortingChanged fires only when the last lock is released; two locks need two unlocks.
    if (FSortingLock == 0) SortingChanged();
}

void TCustomdxTreeListControl::HeaderClick(int header) {
    // header is an absolute index. The click event fires before any sorting change.
    TdxTreeListColumn* const column = GetColumn(header);
    if (OnHeaderClick) OnHeaderClick(this, column);
    if (IsAutoSort()) ToggleColumnSort(column);
}

void TCustomdxTreeListControl::HeaderClickWithShift(int header, bool shift, bool ctrl) {
    // The add flag needs shift together with multi-sort enabled.
    FClickAddsSort = shift && IsMultiSort();
    FClickRemovesSort = ctrl;
    // Both flags live only for this click; the guard clears them however HeaderClick returns.
    auto clear = OnScopeExit([this] { FClickAddsSort = FClickRemovesSort = false; });
    HeaderClick(header);
}
