/*
 * Implements the tree list that owns its columns and bands. FColumns holds the columns, and a
 * column's position there is the index of its string in every text node. Changes to columns, rows
 * or bands go through ColumnsChanged, NormalizeRowIndexes or BandLayoutChanged, which clear the
 * caches and lay the control out again. FVisibleToItem, FItemToVisible, FHeaderLayout and
 * FHeaderWidths are caches derived from the bands and columns; readers rebuild them lazily through
 * EnsureHeaderLayout and GetHeaderWidth. Node values are strings and image indexes of
 * TdxTreeListTextNode, and the streaming hooks hand columns out as children and renormalize them
 * after loading.
 */
#include "grid/treelist/dxTLControl.h"

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

#include "platform/classes/Filer.h"
#include "platform/classes/List.h"
#include "platform/gui/Application.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TCustomdxTreeListControl, TCustomdxTreeList)

// --- lifetime ------------------------------------------------------------------------------------

TCustomdxTreeListControl::TCustomdxTreeListControl(TComponent* owner) : TCustomdxTreeList(owner) {
    // The first band is made while the collection does not know the control yet, so that its
    // arrival does not switch the default layout off.
    FBands = std::make_unique<TdxTreeListBands>(nullptr);
    FBands->Add();
    FBands->SetTreeList(this);
}

TCustomdxTreeListControl::~TCustomdxTreeListControl() {
    // Sound: a failing layout store must not escape a destructor (that would end the
    // program); it is reported and the clean-up goes on.
    try {
        SaveLayout();
    } catch (const Exception&) {
        Application->HandleException(this, std::current_exception());
    }
    Destroying();
    // Each column is detached through its field, not its setter, so a column deleted later no
    // longer reaches back into this control. The columns themselves are not deleted here.
    for (TdxTreeListColumn* c : FColumns) c->FTreeList = nullptr;
    FColumns.clear();
    FSortedColumns.clear();
    FBands->SetTreeList(nullptr);
    FVisibleToItem.clear();
    FItemToVisible.clear();
    FHeaderLayout.clear();
    FHeaderWidths.clear();
}

// --- columns -------------------------------------------------------------------------------------

TdxTreeListColumn* TCustomdxTreeListControl::GetColumn(int index) const {
    // Any index outside 0..count-1 goes to ListIndexError before the vector is read.
    if (index < 0 || index >= GetColumnCount()) ListIndexError(index);
    return FColumns[size_t(index)];
}

int TCustomdxTreeListControl::IndexOfColumn(const TdxTreeListColumn* column) const {
    // A linear search by pointer; a column of another control answers -1.
    auto it = std::find(FColumns.begin(), FColumns.end(), column);
    return it == FColumns.end() ? -1 : int(it - FColumns.begin());
}

TdxTreeListColumn* TCustomdxTreeListControl::GetVisibleColumn(int index) const {
    const int i = GetVisibleColumnIndex(index);
    return i >= 0 ? FColumns[size_t(i)] : nullptr;
}

// Only visible columns advance v, because v++ is evaluated only after GetVisible is true. With
// visibility [yes, no, yes], index 1 gives 2. A negative or too large index gives -1.
int TCustomdxTreeListControl::GetVisibleColumnIndex(int index) const {
    for (int i = 0, v = 0; i < GetColumnCount(); ++i)
        if (FColumns[size_t(i)]->GetVisible() && v++ == index) return i;
    return -1;
}

TdxTreeListColumn* TCustomdxTreeListControl::CreateColumnEx(TdxTreeListColumnClass columnClass, TComponent* owner) {
    TdxTreeListColumn* column = columnClass(owner);
    // The guard deletes the new column if naming or attaching throws. std::exchange at the return
    // clears the local, so a column that is handed out is left alone.
    auto drop = OnScopeExit([&] {
        if (column) delete column;
    });
    // Numbering starts at count+1 and climbs while the owner rejects the name. For a control named
    // TL with 2 columns, TLColumn3 is tried first, then TLColumn4. Only EComponentError keeps the
    // loop going; any other exception leaves through the guard.
    for (int n = GetColumnCount() + 1;; ++n) {
        try {
            column->SetName(GetName() + "Column" + std::to_string(n));
            break;
        } catch (const EComponentError&) {
            // The name is taken on the owner: the next number is tried.
        }
    }
    // The column joins the control only after it has a name.
    column->SetTreeList(this);
    return std::exchange(column, nullptr);
}

TdxTreeListColumn* TCustomdxTreeListControl::CreateColumn(TComponent* owner) {
    return CreateColumnEx([](TComponent* o) { return new TdxTreeListColumn(o); }, owner);
}

void TCustomdxTreeListControl::AddColumn(TdxTreeListColumn* column) {
    // The new column's absolute index is the old count. Passing nullptr to ColumnsChanged leaves
    // its width as it is.
    FColumns.push_back(column);
    column->FTreeList = this;
    ColumnsChanged(nullptr);
}

void TCustomdxTreeListControl::RemoveColumn(TdxTreeListColumn* column) {
    column->FTreeList = nullptr;
    FColumns.erase(std::remove(FColumns.begin(), FColumns.end(), column), FColumns.end());
    // The column also leaves the sort order, so no sorted entry points to a detached column.
    FSortedColumns.erase(std::remove(FSortedColumns.begin(), FSortedColumns.end(), column), FSortedColumns.end());
    // While the control is being destroyed the relayout is skipped, since the caches are being
    // torn down.
    if (!IsDestroying()) ColumnsChanged(nullptr);
}

// Deleting a column takes it out of FColumns as it leaves the control, and that is what moves the
// loop on to the new last column.
void TCustomdxTreeListControl::DestroyColumns() {
    while (!FColumns.empty()) delete FColumns.back();
}

TdxTreeListColumn* TCustomdxTreeListControl::FindColumnByName(const std::string& name) const {
    // The match ignores case, and the first column that matches wins.
    for (TdxTreeListColumn* c : FColumns)
        if (SameText(c->GetName(), name)) return c;
    return nullptr;
}

void TCustomdxTreeListControl::RestoreDefaultWidths() {
    for (TdxTreeListColumn* c : FColumns)
        if (!c->IsWidthAssigned()) c->FWidth = c->GetDefaultWidth();
    LayoutChanged();
}

// Keeps each text node's strings in step with a column that moved from fromIndex to toIndex. The
// cached sort order is dropped first because column positions change.
void TCustomdxTreeListControl::MoveColumnData(int fromIndex, int toIndex) {
    ForgetSortOrder();
    auto move = [&](TdxTreeListNode* node) {
        auto* text = dynamic_cast<TdxTreeListTextNode*>(node);
        if (!text) return;
        auto& strings = text->FStrings;
        // The string list grows to cover both indexes, and entries past its old end read as empty.
        const size_t need = size_t(std::max(fromIndex, toIndex)) + 1;
        const size_t from = size_t(fromIndex), to = size_t(toIndex);
        // The entry at from leaves and comes back in at to, the rest keep their order.
        strings.Rebuild(std::max(strings.size(), need), [&](size_t i) {
            auto at = [&](size_t k) { return k < strings.size() ? strings[k] : std::string_view(); };
            if (i == to) return at(from);
            size_t k = i;
            // With [A,B,C,D], moving from 1 to 3 gives i=1 taking C, i=2 taking D and i=3 taking
            // B, so the result is [A,C,D,B]. Moving from 3 to 1 gives [A,D,B,C].
            if (from < to && i >= from && i < to) k = i + 1;
            else if (from > to && i > to && i <= from) k = i - 1;
            return at(k);
        });
    };
    // Both the chain of nodes from GetFirstNode and the extra nodes are remapped, so no node is
    // left with strings out of order.
    for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext()) move(n);
    for (TdxTreeListNode* n : ExtraNodes()) move(n);
}

// --- bands and header rows -----------------------------------------------------------------------

void TCustomdxTreeListControl::SetDefaultLayout(bool value) {
    FDefaultLayout = value;
    // Passing false only clears the flag; passing true rebuilds the single-band layout.
    if (value) ResetDefaultLayout();
}

void TCustomdxTreeListControl::ResetDefaultLayout() {
    // The whole reset runs inside one update bracket, so the intermediate states are never laid
    // out.
    BeginUpdate();
    auto end = OnScopeExit([this] { EndUpdate(); });
    SetShowBands(false);
    // One header row is set before the columns move, so NormalizeRowIndexes clamps every row to 0
    // while the stored row indexes are kept.
    SetHeaderPanelRowCount(1);
    while (FBands->Count() > 1) FBands->Delete(FBands->Count() - 1);
    if (FBands->Count() == 0) FBands->Add();
    FBands->GetItem(0)->SetVisible(true);
    // The field is written directly, so columns move into band 0 without a notification from each
    // one.
    for (TdxTreeListColumn* c : FColumns) c->FBandIndex = 0;
    // Removing bands switched the flag off on the way; the default layout is what was asked.
    FDefaultLayout = true;
}

void TCustomdxTreeListControl::SetBandRowCount(int value) {
    // For example, with a maximum of 3, a value of 5 becomes 3 and a value of 0 becomes 1. An
    // unchanged count does nothing.
    value = std::clamp(value, 1, FBandMaxRowCount);
    if (value == FBandRowCount) return;
    FBandRowCount = value;
    BandLayoutChanged();
}

void TCustomdxTreeListControl::SetBandMaxRowCount(int value) {
    FBandMaxRowCount = std::max(value, 1);
    // Going through the setter re-clamps the current count when the maximum drops below it.
    SetBandRowCount(FBandRowCount);
}

void TCustomdxTreeListControl::SetHeaderPanelRowCount(int value) {
    value = std::clamp(value, 1, FHeaderPanelMaxRowCount);
    if (value == FHeaderPanelRowCount) return;
    // ClearAutoHeaderPanelHeight is skipped when the call comes from CalcAutoHeaderPanelRowCount,
    // which raises FAutoHeightSetting around it.
    if (!FAutoHeightSetting) ClearAutoHeaderPanelHeight();
    FHeaderPanelRowCount = value;
    if (value > 1) FDefaultLayout = false;
    // Rows are fitted to the new count before HeaderRowCountChanged, so listeners see consistent
    // row indexes.
    NormalizeRowIndexes();
    HeaderRowCountChanged();
}

void TCustomdxTreeListControl::SetHeaderPanelMaxRowCount(int value) {
    FHeaderPanelMaxRowCount = std::max(value, 1);
    SetHeaderPanelRowCount(FHeaderPanelRowCount);
}

void TCustomdxTreeListControl::SetHeaderMinRowCount(int value) {
    value = std::max(value, 1);
    if (value == FHeaderMinRowCount) return;
    FHeaderMinRowCount = value;
    HeaderRowCountChanged();
}

void TCustomdxTreeListControl::CalcAutoHeaderPanelRowCount() {
    // The row count becomes one more than the highest stored row index of any visible column. For
    // example, stored rows 0 and 2 give 3. With no visible column the count is left alone.
    int max = -1;
    for (TdxTreeListColumn* c : FColumns)
        if (c->GetVisible()) max = std::max(max, c->GetStoredRowIndex());
    if (max < 0) return;
    FAutoHeightSetting = true;
    auto reset = OnScopeExit([this] { FAutoHeightSetting = false; });
    SetHeaderPanelRowCount(max + 1);
}

void TCustomdxTreeListControl::BandLayoutChanged() {
    // Without automatic header height this is a plain relayout. With it, the row count is
    // recomputed, and its change does the relayout inside the update bracket.
    if (!IsAutoHeaderPanelHeight()) {
        LayoutChanged();
        return;
    }
    BeginUpdate();
    auto end = OnScopeExit([this] { EndUpdate(); });
    CalcAutoHeaderPanelRowCount();
}

void TCustomdxTreeListControl::ColumnsChanged(TdxTreeListColumn* column) {
    // The sort order is dropped even while loading or destroying; everything after the early
    // return is skipped in those states.
    ForgetSortOrder();  // an index, a field or a value type may have changed
    if (GetComponentState().Contains(csLoading) || IsDestroying()) return;
    // A width that was never assigned is reset to the kind's default, raised to MinWidth. For
    // example, a default of 100 with a minimum of 120 gives 120.
    if (column && !column->IsWidthAssigned()) column->FWidth = std::max(column->GetDefaultWidth(), column->FMinWidth);
    // Row normalization waits while a layout is being loaded.
    if (LayoutLoading == 0) NormalizeRowIndexes();
    LayoutChanged();
}

// Answers, for each band item rather than each visible band, how many distinct rows its visible
// columns use. Columns at rows 0 and 2 give 2, and a band with no visible column gives 0.
std::vector<int> TCustomdxTreeListControl::GetBandUsedRowCounts() {
    std::vector<std::set<int>> rows(size_t(FBands->Count()));
    for (TdxTreeListColumn* c : FColumns)
        if (c->GetVisible() && c->FBandIndex >= 0 && c->FBandIndex < FBands->Count())
            rows[size_t(c->FBandIndex)].insert(c->FRowIndex);
    std::vector<int> counts;
    for (const auto& used : rows) counts.push_back(int(used.size()));
    return counts;
}

void TCustomdxTreeListControl::NormalizeRowIndexes() {
    ClearCaches();
    // The stored row index is what the column asked for; it returns once the rows exist.
    for (TdxTreeListColumn* c : FColumns) c->FRowIndex = std::clamp(c->FStoredRowIndex, 0, FHeaderPanelRowCount - 1);
    // Close the empty rows of every visible band from the bottom up.
    for (int b = 0; b < FBands->Count(); ++b) {
        if (!FBands->GetItem(b)->GetVisible()) continue;
        // Rows are checked from the bottom up. With 3 rows and columns at rows 0 and 2, row 1 is
        // empty, so the column at 2 moves to 1. Its stored row follows only when it is actually
        // moved.
        for (int r = FHeaderPanelRowCount - 1; r >= 0; --r) {
            bool used = false;
            for (TdxTreeListColumn* c : FColumns)
                used = used || (c->GetVisible() && c->FBandIndex == b && c->FRowIndex == r);
            if (used) continue;
            for (TdxTreeListColumn* c : FColumns)
                if (c->GetVisible() && c->FBandIndex == b && c->FRowIndex > r) {
                    --c->FRowIndex;
                    c->FStoredRowIndex = c->FRowIndex;
                }
        }
    }
    const std::vector<int> counts = GetBandUsedRowCounts();
    // This pass covers hidden columns and hidden bands too. Any column whose row is beyond the
    // rows its band uses moves to the band's last used row, or to row 0.
    for (TdxTreeListColumn* c : FColumns) {
        if (c->FBandIndex < 0 || c->FBandIndex >= int(counts.size())) continue;
        const int count = counts[size_t(c->FBandIndex)];
        if (c->FRowIndex >= count) c->FRowIndex = c->FStoredRowIndex = std::max(count - 1, 0);
    }
    // The flag check stops the recount from re-entering itself through SetHeaderPanelRowCount.
    if (IsAutoHeaderPanelHeight() && !FAutoHeightSetting) CalcAutoHeaderPanelRowCount();
    if (!IsUpdating()) RefreshVisibleNodes();
}

void TCustomdxTreeListControl::NormalizeFixedBands() {
    int lefts = 0, rights = 0;
    bool consistent = true;
    const int visible = FBands->GetVisibleCount();
    for (int i = 0; i < FBands->Count(); ++i) {
        TdxTreeListBand* band = FBands->GetItem(i);
        const int v = FBands->GetVisibleIndexOf(i);
        // The counters grow only for bands with that end. A second left band, or a left band not
        // at visible position 0, breaks consistency; the right end is checked against the last
        // visible position in the same way.
        if (band->FFixed == bfLeft && (++lefts > 1 || v != 0)) consistent = false;
        if (band->FFixed == bfRight && (++rights > 1 || v != visible - 1)) consistent = false;
    }
    if (consistent) return;
    TdxTreeListBand* left = nullptr;
    TdxTreeListBand* right = nullptr;
    for (int i = 0; i < FBands->Count(); ++i) {
        TdxTreeListBand* band = FBands->GetItem(i);
        if (band->FFixed == bfLeft && !left) left = band;
        if (band->FFixed == bfRight && !right) right = band;
        // Every band's fixed value is cleared through the field. Then only the first left band and
        // the first right band get it back through SetFixed, which moves them to their ends.
        band->FFixed = bfNone;
    }
    FBands->BeginUpdate();
    auto end = OnScopeExit([this] { FBands->EndUpdate(); });
    if (left) left->SetFixed(bfLeft);
    if (right) right->SetFixed(bfRight);
}

// --- sorted columns ------------------------------------------------------------------------------

void TCustomdxTreeListControl::ClearSortedColumns() {
    ForgetSortOrder();
    // Columns lose their sort directly through the field, without a Changed notification for each
    // one.
    for (TdxTreeListColumn* c : FSortedColumns) c->FSorted = csNone;
    FSortedColumns.clear();
}

// --- streaming -----------------------------------------------------------------------------------

void TCustomdxTreeListControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
    // Columns owned by another root are streamed only when StreamAllColumns is set.
    for (TdxTreeListColumn* c : FColumns)
        if (StreamAllColumns || c->GetOwner() == root) proc(c);
}

void TCustomdxTreeListControl::SetChildOrder(TComponent* child, int order) {
    // A component that is not a column of this control is ignored. The stream order is applied
    // through the column's SetIndex.
    if (auto* column = dynamic_cast<TdxTreeListColumn*>(child); column && IndexOfColumn(column) >= 0)
        column->SetIndex(order);
}

void TCustomdxTreeListControl::Loaded() {
    inherited::Loaded();
    // Normalizing waits until Loaded because ColumnsChanged skips it during csLoading. The sorted
    // columns are rebuilt before the saved layout is loaded.
    NormalizeRowIndexes();
    BuildSortedColumns();
    LoadLayout();
}

// --- node data -----------------------------------------------------------------------------------

namespace {
// Nodes come from CreateNode as text nodes, which this unchecked cast relies on.
TdxTreeListTextNode* TextNode(TdxTreeListNode* node) { return static_cast<TdxTreeListTextNode*>(node); }
}  // namespace

TdxTreeListNode* TCustomdxTreeListControl::CreateNode() { return new TdxTreeListTextNode(this); }
namespace {
int ImageIndexOf(TObject* sender, TdxTreeListNode* node, int index, const TdxTreeListGetImageIndexEvent& event) {
    // The stored index is returned after the handler, when one is set, has been called with it.
    if (event) event(sender, node, index);
    return index;
}
}  // namespace

int TCustomdxTreeListControl::GetNodeImageIndex(TdxTreeListNode* node) {
    return ImageIndexOf(this, node, TextNode(node)->FImageIndex, OnGetNodeImageIndex);
}
int TCustomdxTreeListControl::GetNodeSelectedIndex(TdxTreeListNode* node) {
    return ImageIndexOf(this, node, TextNode(node)->FSelectedIndex, OnGetNodeSelectedIndex);
}
int TCustomdxTreeListControl::GetNodeStateIndex(TdxTreeListNode* node) {
    return ImageIndexOf(this, node, TextNode(node)->FStateIndex, OnGetNodeStateIndex);
}

// A value equal to what the getter answers (the handler's too) is not stored; the row is
// repainted in any case.
void TCustomdxTreeListControl::SetNodeImageIndex(TdxTreeListNode* node, int value) {
    if (value != GetNodeImageIndex(node)) TextNode(node)->FImageIndex = value;
    InvalidateNode(node, false);
}
void TCustomdxTreeListControl::SetNodeSelectedIndex(TdxTreeListNode* node, int value) {
    if (value != GetNodeSelectedIndex(node)) TextNode(node)->FSelectedIndex = value;
    InvalidateNode(node, false);
}
void TCustomdxTreeListControl::SetNodeStateIndex(TdxTreeListNode* node, int value) {
    if (value != GetNodeStateIndex(node)) TextNode(node)->FStateIndex = value;
    InvalidateNode(node, false);
}

void TCustomdxTreeListControl::GetNodeString(TdxTreeListNode* node, int column, std::string& text) {
    // The column argument is the absolute column index, which is also the index of the string in
    // the node.
    text = TextNode(node)->GetString(column);
}

void TCustomdxTreeListControl::GetNodeValue(TdxTreeListNode* node, int column, Variant& value) {
    value = TextNode(node)->GetString(column);
}

void TCustomdxTreeListControl::SetNodeString(TdxTreeListNode* node, int column, const std::string& text) {
    // The cached sort order is dropped before a value changes, since it may no longer hold.
    ForgetSortOrder();
    TextNode(node)->SetString(column, text);
}

void TCustomdxTreeListControl::SetNodeValue(TdxTreeListNode* node, int column, const Variant& value) {
    // A null value is stored as an empty string. Repainting is skipped during an update.
    SetNodeString(node, column, value.IsNull() ? std::string() : value.AsString());
    if (!IsUpdating()) InvalidateNode(node, false);
}

int TCustomdxTreeListControl::GetCellAlignment(TdxTreeListNode* node, int header) {
    (void)node;
    // The alignment comes from the column whose absolute index is header; the node plays no part.
    return GetColumn(header)->GetAlignment();
}

void TCustomdxTreeListControl::DoEditing(TdxTreeListNode* node, bool& allow) {
    inherited::DoEditing(node, allow);
    // The inherited rule answers first. Then the focused column's CanEditing can still refuse, and
    // with no focused column (-1) the answer stands.
    const int column = GetFocusedAbsoluteColumn();
    if (allow && column >= 0) allow = GetColumn(column)->CanEditing();
}

// --- band and header answers ---------------------------------------------------------------------

void TCustomdxTreeListControl::ClearCaches() {
    inherited::ClearCaches();
    FVisibleToItem.clear();
    FItemToVisible.clear();
    FHeaderLayout.clear();
    // Marking the layout invalid makes the next band or header reader rebuild it.
    FHeaderLayoutValid = false;
    ResetHeaderWidths();
}

void TCustomdxTreeListControl::RebuildHeaderLayout() {
    // The flag stops a reader called during the build from starting a second rebuild.
    if (!FBands || FBuildingLayout) return;
    FBuildingLayout = true;
    auto done = OnScopeExit([this] { FBuildingLayout = false; });
    const int items = FBands->Count();
    FVisibleToItem.clear();
    // With band visibility [yes, no, yes], this gives FVisibleToItem [0, 2] and FItemToVisible [0,
    // -1, 1].
    FItemToVisible.assign(size_t(items), -1);
    for (int i = 0; i < items; ++i)
        if (FBands->GetItem(i)->GetVisible()) {
            FItemToVisible[size_t(i)] = int(FVisibleToItem.size());
            FVisibleToItem.push_back(i);
        }
    FHeaderLayoutValid = false;
    FHeaderLayout.assign(FVisibleToItem.size(), {});
    std::vector<std::tuple<int, int, int>> placed;  // band item, row, position in Columns
    for (int i = 0; i < GetColumnCount(); ++i) {
        TdxTreeListColumn* c = FColumns[size_t(i)];
        // Hidden columns and columns without a band or in a hidden band get no header cell.
        if (!c->GetVisible() || c->FBandIndex < 0 || c->FBandIndex >= items) continue;
        if (FItemToVisible[size_t(c->FBandIndex)] < 0) continue;
        placed.emplace_back(c->FBandIndex, c->GetRowIndex(), i);
    }
    // Sorting by band item, then row, then position puts each row's columns in Columns order. A
    // column's rank there is its ColIndex.
    std::sort(placed.begin(), placed.end());
    for (const auto& [item, row, position] : placed) {
        auto& rows = FHeaderLayout[size_t(FItemToVisible[size_t(item)])];
        // A band's row list grows to its highest used row plus one, so a row between used rows can
        // stay empty.
        if (int(rows.size()) <= row) rows.resize(size_t(row) + 1);
        rows[size_t(row)].push_back(position);
    }
    FHeaderLayoutValid = true;
    ResetHeaderWidths();
}

void TCustomdxTreeListControl::EnsureHeaderLayout() {
    if (!FHeaderLayoutValid) RebuildHeaderLayout();
}

int TCustomdxTreeListControl::GetBandCount() {
    EnsureHeaderLayout();
    return int(FVisibleToItem.size());
}

int TCustomdxTreeListControl::GetAbsoluteBandIndex(int band) {
    EnsureHeaderLayout();
    return band >= 0 && band < int(FVisibleToItem.size()) ? FVisibleToItem[size_t(band)] : -1;
}

int TCustomdxTreeListControl::GetVisibleBandIndex(int bandItem) {
    EnsureHeaderLayout();
    return bandItem >= 0 && bandItem < int(FItemToVisible.size()) ? FItemToVisible[size_t(bandItem)] : -1;
}

TdxTreeListBand* TCustomdxTreeListControl::VisibleBand(int band) {
    const int item = GetAbsoluteBandIndex(band);
    // A visible band index that has no band goes to ListIndexError.
    if (item < 0) ListIndexError(band);
    return FBands->GetItem(item);
}

int TCustomdxTreeListControl::GetLeftFixedBand() {
    // A left fixed band counts only when it is the first visible band; the right one counts only
    // as the last.
    return GetBandCount() > 0 && VisibleBand(0)->GetFixed() == bfLeft ? 0 : -1;
}

int TCustomdxTreeListControl::GetRightFixedBand() {
    const int n = GetBandCount();
    return n > 0 && VisibleBand(n - 1)->GetFixed() == bfRight ? n - 1 : -1;
}

bool TCustomdxTreeListControl::GetBandOnlyOwnColumns(int band) {
    return band >= 0 && band < GetBandCount() && VisibleBand(band)->OnlyOwnColumns;
}

bool TCustomdxTreeListControl::CanBandSizing(int band) {
    return band >= 0 && band < GetBandCount() && VisibleBand(band)->GetSizing();
}

int TCustomdxTreeListControl::GetBandRowCount(int band) {
    EnsureHeaderLayout();
    return band >= 0 && band < int(FHeaderLayout.size()) ? int(FHeaderLayout[size_t(band)].size()) : 0;
}

int TCustomdxTreeListControl::GetHeaderColCount(int band, int row) {
    EnsureHeaderLayout();
    if (band < 0 || band >= int(FHeaderLayout.size())) return 0;
    const auto& rows = FHeaderLayout[size_t(band)];
    return row >= 0 && row < int(rows.size()) ? int(rows[size_t(row)].size()) : 0;
}

int TCustomdxTreeListControl::GetHeaderAbsoluteIndex(int band, int row, int col) {
    // GetHeaderColCount already checks band and row, so the three indexes below are in range.
    if (col < 0 || col >= GetHeaderColCount(band, row)) return -1;
    return FHeaderLayout[size_t(band)][size_t(row)][size_t(col)];
}

int TCustomdxTreeListControl::GetHeaderBandIndex(int header) {
    // Answers -1 when the column's band is hidden or missing.
    return GetVisibleBandIndex(GetColumn(header)->FBandIndex);
}

int TCustomdxTreeListControl::GetHeaderMinWidth(int header) {
    TdxTreeListColumn* c = GetColumn(header);
    // A column that cannot be sized reports its current width as its minimum, so it cannot be
    // narrowed.
    return c->GetSizing() ? c->GetMinWidth() : c->GetWidth();
}

bool TCustomdxTreeListControl::IsHeaderVisible(int header) {
    TdxTreeListColumn* c = GetColumn(header);
    return c->GetVisible() && GetVisibleBandIndex(c->FBandIndex) >= 0;
}

int TCustomdxTreeListControl::GetHeaderWidth(int header) {
    // The cache is filled on the first ask, but not during an update. A call made while it is
    // being filled, or for an index outside it, is answered by CalcHeaderWidth directly.
    if (!IsUpdating() && FHeaderWidths.empty() && !FFillingWidths) CalcHeaderWidths();
    if (!FHeaderWidths.empty() && header >= 0 && header < int(FHeaderWidths.size()))
        return FHeaderWidths[size_t(header)];
    return CalcHeaderWidth(header);
}

void TCustomdxTreeListControl::CalcHeaderWidths() {
    FFillingWidths = true;
    auto done = OnScopeExit([this] { FFillingWidths = false; });
    std::vector<int> widths;
    widths.reserve(FColumns.size());
    // Hidden headers count as 0. The cache is assigned only once every width is known.
    for (int i = 0; i < GetColumnCount(); ++i) widths.push_back(IsHeaderVisible(i) ? CalcHeaderWidth(i) : 0);
    FHeaderWidths = std::move(widths);
}

int TCustomdxTreeListControl::GetColumnLineHeight(TCanvas* canvas, int header) {
    // The line is as tall as the larger of the inherited height and the column kind's minimum.
    return std::max(inherited::GetColumnLineHeight(canvas, header), GetColumn(header)->GetMinLineHeight(canvas));
}

void TCustomdxTreeListControl::AssignColumns(TCustomdxTreeListControl* source) {
    if (!source || source == this) return;
    BeginUpdate();
    auto end = OnScopeExit([this] { EndUpdate(); });
    // New columns go to the owner of the first current column, or to this control when there is
    // none.
    TComponent* owner = FColumns.empty() ? this : FColumns.front()->GetOwner();
    DestroyColumns();
    for (int i = 0; i < source->GetColumnCount(); ++i) {
        TdxTreeListColumn* from = source->GetColumn(i);
        // Each copy is made from the source column's own class. An object that is not a column is
        // deleted by the unique_ptr and skipped.
        std::unique_ptr<TComponent> made(from->ClassType()->CreateComponent(owner));
        auto* column = dynamic_cast<TdxTreeListColumn*>(made.get());
        if (!column) continue;
        made.release();
        // The copy is attached before Assign, so values that depend on the control are copied onto
        // an attached column.
        column->SetTreeList(this);
        column->Assign(from);
        // Both controls on one form cannot share names: the copy then takes a numbered one.
        try {
            column->SetName(from->GetName());
        } catch (const EComponentError&) {
            for (int n = GetColumnCount();; ++n) {
                try {
                    column->SetName(GetName() + "Column" + std::to_string(n));
                    break;
                } catch (const EComponentError&) {}
            }
        }
    }
}
