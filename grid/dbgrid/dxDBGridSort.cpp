// Sorting of the loaded nodes: group columns keep their groups' order (by value, or by the
// group summary), the other sorted columns order the records inside their lowest group, and
// equal values fall back to the record key. Buffered and partial grids show the dataset's own
// order and never sort.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/treelist/dxTLSort.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

namespace {
// The static_cast has no check: every node the grid sorts is taken to be a TdxDBGridNode.
TdxDBGridNode* GridNode(TdxTreeListNode* node) { return static_cast<TdxDBGridNode*>(node); }
}  // namespace

// A null column gives false. Otherwise it is a linear search of FGroupColumns.
bool TCustomdxDBGrid::IsGroupColumn(const TdxTreeListColumn* column) const {
    return column && std::find(FGroupColumns.begin(), FGroupColumns.end(), column) != FGroupColumns.end();
}

// AutoSort counts only when the grid cannot buffer its rows.
bool TCustomdxDBGrid::IsAutoSort() { return dxIn(FOptionsBehavior, edgoAutoSort) && !CanBuffer(); }

bool TCustomdxDBGrid::IsSortedBySummary(int level) {
    TdxDBTreeListColumn* column = GroupColumn(level);
    return column && column->GetSortBySummary();
}

// The inherited clear resets every sorted column, so the direction of each group column is saved
// first and stored back afterwards. Every other column is then set to csNone.
void TCustomdxDBGrid::ClearSortedColumns() {
    // Group columns keep the direction of their groups.
    std::vector<std::pair<TdxTreeListColumn*, TdxTreeListColumnSort>> kept;
    for (TdxTreeListColumn* c : SortedColumns())
        if (IsGroupColumn(c)) kept.emplace_back(c, c->GetSorted());
    inherited::ClearSortedColumns();
    for (auto& [c, sorted] : kept) c->StoreSorted(sorted);
    for (int i = 0; i < GetColumnCount(); ++i) {
        TdxTreeListColumn* c = GetColumn(i);
        if (!IsGroupColumn(c)) c->StoreSorted(csNone);
    }
}

// Unlike ClearSortedColumns, this leaves group columns alone. It unsorts the other columns one by
// one and drops each from the sorted list.
void TCustomdxDBGrid::ClearRecordSorting() {
    for (int i = 0; i < GetColumnCount(); ++i) {
        TdxTreeListColumn* c = GetColumn(i);
        if (IsGroupColumn(c) || c->GetSorted() == csNone) continue;
        c->StoreSorted(csNone);
        RemoveSortedColumn(c);
    }
}

// This breaks ties between nodes whose sort values are equal: the record key decides first, then
// the inherited comparison. A key comparison is reduced to -1 or 1.
int TCustomdxDBGrid::CompareEqualNodes(TdxTreeListNode* node1, TdxTreeListNode* node2) {
    const Variant& k1 = GridNode(node1)->KeyValue;
    const Variant& k2 = GridNode(node2)->KeyValue;
    // A node without a key (a record being inserted) keeps its place.
    if (k1.IsEmpty() || k2.IsEmpty()) return 0;
    const int c = dxVarCompare(k1, k2);
    if (c == 0) return inherited::CompareEqualNodes(node1, node2);
    return c < 0 ? -1 : 1;
}

// Fills ranks so that comparing two ranks agrees with CompareEqualNodes on the key. It returns
// false when any node has no key, and the caller must then compare pairwise. When every key is a
// whole number, the key itself is the rank, e.g. keys 7 and 3 give ranks 7 and 3.
bool TCustomdxDBGrid::RankEqualNodes(const std::vector<TdxTreeListNode*>& nodes, std::vector<int64_t>& ranks) {
    const size_t n = nodes.size();
    ranks.resize(n);
    bool integers = true;
    for (size_t i = 0; i < n; ++i) {
        const Variant& k = GridNode(nodes[i])->KeyValue;
        if (k.IsEmpty()) return false;  // CompareEqualNodes keeps such a node where it stands
        if (VarIsInteger(k)) ranks[i] = k.AsInt64();
        else integers = false;
    }
    if (integers) return true;  // whole-number keys rank themselves
    // Other keys: their places in the key order, equal keys sharing one.
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = uint32_t(i);
    auto key = [&](uint32_t i) -> const Variant& { return GridNode(nodes[i])->KeyValue; };
    std::stable_sort(
        order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return dxVarCompare(key(a), key(b)) < 0; });
    for (size_t i = 0; i < n; ++i)
        ranks[order[i]] = i > 0 && dxVarCompare(key(order[i - 1]), key(order[i])) == 0 ? ranks[order[i - 1]]
                                                                                       : int64_t(i);
    return true;
}

// PropagateGroupKeys runs after every sort, at any level.
void TCustomdxDBGrid::SortNodes(int level, int column, bool descending) {
    inherited::SortNodes(level, column, descending);
    PropagateGroupKeys();
}

// An OnColumnSorting handler can veto the sort. The column is handed over as a
// TdxDBTreeListColumn, which is null when the cast fails.
bool TCustomdxDBGrid::CanColumnSort(TdxTreeListColumn* column) {
    bool allow = true;
    if (OnColumnSorting) OnColumnSorting(this, dynamic_cast<TdxDBTreeListColumn*>(column), allow);
    return allow;
}

// In single-sort mode, the first sorted non-group column in column order keeps its sort and every
// later one is unsorted. Group columns are exempt.
void TCustomdxDBGrid::EnsureSingleSortedColumn() {
    if (IsMultiSort()) return;
    bool first = true;
    for (int i = 0; i < GetColumnCount(); ++i) {
        TdxTreeListColumn* c = GetColumn(i);
        if (IsGroupColumn(c) || c->GetSorted() == csNone) continue;
        if (first) {
            first = false;
            continue;
        }
        c->StoreSorted(csNone);
        RemoveSortedColumn(c);
    }
}

// Finds the first sorted non-group column by column index. In multi-sort mode the sorted list wins
// instead: if the list is empty, the found column is added first, and the list's front entry is
// returned.
TdxDBTreeListColumn* TCustomdxDBGrid::GetRecordSortColumn() {
    TdxDBTreeListColumn* found = nullptr;
    for (int i = 0; i < GetColumnCount() && !found; ++i) {
        TdxTreeListColumn* c = GetColumn(i);
        if (!IsGroupColumn(c) && c->GetSorted() != csNone) found = dynamic_cast<TdxDBTreeListColumn*>(c);
    }
    if (!IsMultiSort()) return found;
    if (SortedColumns().empty() && found) AddSortedColumn(found);
    return SortedColumns().empty() ? nullptr : dynamic_cast<TdxDBTreeListColumn*>(SortedColumns().front());
}

void TCustomdxDBGrid::SortGroupsBySummary() {
    for (TdxDBTreeListColumn* c : FGroupColumns)
        if (c->GetSortBySummary() && c->GetSorted() != csNone)
            SortNodes(c->GetGroupIndex(), c->GetIndex(), c->GetSorted() == csDown);
}

// A group column joins multi-sort only when it is already in the sorted list. An index out of
// range gives null, which counts as a non-group column, so the inherited answer stands.
bool TCustomdxDBGrid::UseMultiSort(int column) {
    TdxTreeListColumn* c = column >= 0 && column < GetColumnCount() ? GetColumn(column) : nullptr;
    if (!inherited::UseMultiSort(column)) return false;
    if (!IsGroupColumn(c)) return true;
    return std::find(SortedColumns().begin(), SortedColumns().end(), c) != SortedColumns().end();
}

void TCustomdxDBGrid::ColumnSortedChanged(TdxTreeListColumn* column) {
    // Nothing happens while loading, for a null column, or when the column's sort is being
    // cleared.
    if (!column || GridLoading || GetComponentState().Contains(csLoading) || column->GetSorted() == csNone) return;
    auto* dbColumn = dynamic_cast<TdxDBTreeListColumn*>(column);
    const bool group = IsGroupColumn(column);
    // A second column on a grouped field would only repeat the groups' order.
    if (!group && dbColumn)
        for (TdxDBTreeListColumn* g : FGroupColumns)
            if (AnsiCompareText(g->GetFieldName(), dbColumn->GetFieldName()) == 0) return;
    // Called only for its side effect: it seeds the sorted list when that list is empty.
    if (IsMultiSort()) GetRecordSortColumn();
    if (!group) inherited::ColumnSortedChanged(column);
    if (!IsAutoSort() || IsSortingLocked() || IsBufferedMode()) return;
    BeginUpdate();
    auto end = OnScopeExit([this] { EndUpdate(); });
    // A group column sorts its own level. A record column sorts the level below the last group,
    // e.g. level 2 when two columns are grouped.
    const int level = group ? dbColumn->GetGroupIndex() : GroupColumnCount();
    SortNodes(level, column->GetIndex(), column->GetSorted() == csDown);
}

void TCustomdxDBGrid::SortingChanged() {
    // The buffered rows stand in the dataset's order; sorting them is the dataset's business.
    if (IsBufferedMode()) return;
    // Only the record sort column is applied here, at the level below the groups. Group levels
    // keep their order.
    TdxDBTreeListColumn* column = GetRecordSortColumn();
    if (!column || column->GetSorted() == csNone) return;
    BeginUpdate();
    auto end = OnScopeExit([this] { EndUpdate(); });
    SortNodes(GroupColumnCount(), column->GetIndex(), column->GetSorted() == csDown);
}

// Only group columns that sort by summary return false. Any other column, or an index out of
// range, returns true.
bool TCustomdxDBGrid::CanKeepSortOrder(int column) {
    TdxDBTreeListColumn* c = column >= 0 && column < GetColumnCount() ? ColumnByIndex(column) : nullptr;
    return !(c && IsGroupColumn(c) && c->GetSortBySummary());
}

// Builds the sort key in one of three ways. A summary-sorted group column uses the group's
// summary. A string column, or an index out of range, uses the cell text, upper-cased when sorting
// is case-insensitive. Anything else uses the stored field value, falling back to GetNodeValue.
void TCustomdxDBGrid::GetNodeSortValue(TdxTreeListNode* node, int column, Variant& value) {
    TdxDBTreeListColumn* c = column >= 0 && column < GetColumnCount() ? ColumnByIndex(column) : nullptr;
    auto* n = GridNode(node);
    if (c && IsGroupColumn(c) && c->GetSortBySummary()) {
        value = Variant(n->SummaryValue);
        return;
    }
    if (!c || c->GetValueType() == varString) {
        std::string text(n->GetString(column));
        value = Variant(IsCaseInsensitive() ? AnsiUpperCase(text) : text);
        return;
    }
    TNodeVariantData data;
    n->GetColumnData(column, data);
    if (data.StoredFlags & TNodeVariantData::FieldValueStored) value = data.FieldValue;
    else GetNodeValue(node, column, value);
}

bool TCustomdxDBGrid::GetNodeSortTexts(
    const std::vector<TdxTreeListNode*>& nodes, int column, std::vector<std::string_view>& texts) {
    // The cell strings as the nodes keep them: the keys GetNodeSortValue gives, without copies.
    if (IsCaseInsensitive()) return false;
    TdxDBTreeListColumn* c = column >= 0 && column < GetColumnCount() ? ColumnByIndex(column) : nullptr;
    if (c && ((IsGroupColumn(c) && c->GetSortBySummary()) || c->GetValueType() != varString)) return false;
    texts.clear();
    texts.reserve(nodes.size());
    for (TdxTreeListNode* node : nodes) texts.emplace_back(GridNode(node)->GetString(column));
    return true;
}
