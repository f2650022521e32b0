// Bringing the loaded nodes up to date after the dataset changed, from the heaviest way to the
// lightest: the full reload, the reload that keeps the group nodes (and so their expanded
// state), the refresh of one edited record in place (SmartRefresh) and the node of a record
// being inserted; and the lookup of a record's node by key that all of them end with.

#include <algorithm>
#include <bit>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGridPrivate.h"
#include "grid/treelist/dxTLSort.h"
#include "platform/rtl/ScopeGuard.h"

namespace {
TdxDBGridNode* GridNode(TdxTreeListNode* node) { return static_cast<TdxDBGridNode*>(node); }

bool HasKey(const TdxTreeListNode* node, const Variant& key) {
    const Variant& k = static_cast<const TdxDBGridNode*>(node)->KeyValue;
    return !k.IsEmpty() && !key.IsEmpty() && dxVarCompare(k, key) == 0;
}

bool SameKeyValue(const Variant& a, const Variant& b) {
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
    return dxVarCompare(a, b) == 0;
}

// Equal for every comparison a sort makes: the same type and the same value (texts byte for
// byte; dxVarCompare alone would take 1 and "1" as one value).
bool SameSortValue(const Variant& a, const Variant& b) {
    if (a.VarType() != b.VarType()) return false;
    if (a.IsString()) return a.RawString() == b.RawString();
    return a.IsEmpty() || a.IsNull() || dxVarCompare(a, b) == 0;
}

bool SameSortValues(const std::vector<Variant>& a, const std::vector<Variant>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameSortValue(a[i], b[i])) return false;
    return true;
}

// Everything reading a record into a node writes there: the key, the preview text and, per
// column, the text and the stored values.
struct TNodeValues {
    Variant Key;
    std::string Description;
    std::vector<std::string> Texts;
    std::vector<TNodeVariantData> Data;
};

TNodeValues ValuesOf(const TdxDBGridNode* node, int columns) {
    TNodeValues v{node->KeyValue, node->Description, {}, {}};
    v.Texts.reserve(size_t(columns));
    v.Data.resize(size_t(columns));
    for (int i = 0; i < columns; ++i) {
        v.Texts.emplace_back(node->GetString(i));
        node->GetColumnData(i, v.Data[size_t(i)]);
    }
    return v;
}

bool SameValues(const TNodeValues& a, const TNodeValues& b) {
    if (!SameStoredValue(a.Key, b.Key) || a.Description != b.Description || a.Texts != b.Texts) return false;
    for (size_t i = 0; i < a.Data.size(); ++i) {
        const TNodeVariantData &x = a.Data[i], &y = b.Data[i];
        if (x.StoredFlags != y.StoredFlags || !SameStoredValue(x.FieldValue, y.FieldValue) ||
            !SameStoredValue(x.LookupKeyValue, y.LookupKeyValue))
            return false;
    }
    return true;
}

// The record node a (group) node stands for: its first child, repeatedly.
TdxTreeListNode* FirstRecordNode(TdxTreeListNode* node) {
    while (node && node->GetHasChildren()) node = node->GetFirstChild();
    return node;
}
}  // namespace

bool SameStoredValue(const Variant& a, const Variant& b) {
    if (a.VarType() != b.VarType()) return false;
    if (a.IsInteger()) return a == b;
    switch (a.VarType()) {
    case varEmpty:
    case varNull: return true;
    case varBoolean:
    case varCurrency: return a == b;
    case varSingle:
    case varDouble:
    case varDate: return a.AsDouble() == b.AsDouble();  // NaN never equal: taken as changed
    default: return a.IsString() && a.RawString() == b.RawString();
    }
}

// --- record nodes by key ------------------------------------------------------------------------

namespace {
// The mark of a key that two or more record nodes carry; only its address is used.
char SharedKeyMark;
TdxTreeListNode* SharedKey() { return reinterpret_cast<TdxTreeListNode*>(&SharedKeyMark); }

uint64_t MixKey(int64_t key) {
    // Keys are mostly consecutive numbers: the bits are spread before they pick a slot.
    uint64_t x = uint64_t(key);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}
}  // namespace

bool TdxDBGridKeyIndex::WholeNumber(const Variant& key, int64_t& value) {
    if (!key.IsInteger()) return false;
    value = key.AsInt64();
    return true;
}

void TdxDBGridKeyIndex::Clear() noexcept {
    std::vector<TSlot>().swap(FSlots);
    FBuilt = FAsked = FUsable = false;
}

TdxDBGridKeyIndex::TSlot* TdxDBGridKeyIndex::Slot(int64_t key) noexcept {
    const size_t mask = FSlots.size() - 1;
    size_t i = size_t(MixKey(key)) & mask;
    while (FSlots[i].Node && FSlots[i].Key != key) i = (i + 1) & mask;
    return &FSlots[i];
}

void TdxDBGridKeyIndex::Build(const TCustomdxTreeList& tree) {
    FBuilt = true;
    FBuiltAt = tree.GetNodesStamp();
    FUsable = false;
    FSlots.clear();
    std::vector<std::pair<int64_t, TdxTreeListNode*>> keyed;
    for (TdxTreeListNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        if (n->GetHasChildren()) continue;
        const Variant& key = static_cast<TdxDBGridNode*>(n)->KeyValue;
        if (key.IsEmpty() || key.IsNull()) continue;  // equal to no key a lookup asks for
        int64_t value;
        // A key of another kind may equal a whole number (5.0 and 5): the walk decides then.
        if (!WholeNumber(key, value)) return;
        keyed.emplace_back(value, n);
    }
    // At most four fifths full, so a probe ends soon.
    FSlots.assign(std::bit_ceil(std::max<size_t>(8, keyed.size() + keyed.size() / 4 + 1)), TSlot());
    for (const auto& [key, node] : keyed) {
        TSlot* slot = Slot(key);
        slot->Node = slot->Node ? SharedKey() : node;
        slot->Key = key;
    }
    FUsable = true;
}

bool TdxDBGridKeyIndex::Find(const TCustomdxTreeList& tree, const Variant& key, TdxTreeListNode*& node) {
    int64_t value;
    if (!WholeNumber(key, value)) return false;
    const uint64_t stamp = tree.GetNodesStamp();
    if (!FBuilt || FBuiltAt != stamp) {
        if (!FAsked || FAskedAt != stamp) {
            // The first lookup since the nodes changed walks; a second one pays for the index.
            Clear();
            FAsked = true;
            FAskedAt = stamp;
            return false;
        }
        Build(tree);
    }
    if (!FUsable) return false;
    TdxTreeListNode* const found = Slot(value)->Node;
    if (!found || found == SharedKey()) return false;
    if (found->GetHasChildren() || dxVarCompare(static_cast<TdxDBGridNode*>(found)->KeyValue, key) != 0) {
        // Changed past the stamp: built again on a later lookup.
        Clear();
        return false;
    }
    node = found;
    return true;
}

TdxDBGridNode* TCustomdxDBGrid::FindNodeByKey(const Variant& key) const {
    if (key.IsEmpty() || key.IsNull()) return nullptr;
    TdxTreeListNode* node = nullptr;
    if (FKeyIndex->Find(*this, key, node)) return GridNode(node);
    for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext())
        if (!n->GetHasChildren() && dxVarCompare(GridNode(n)->KeyValue, key) == 0) return GridNode(n);
    return nullptr;
}

// --- full reload ---------------------------------------------------------------------------------

void TCustomdxDBGrid::ReloadAll() {
    // The top row is remembered by key and level, the nodes and the selection go.
    if (TdxTreeListNode* top = GetTopVisibleNode()) {
        SavedTopKey = GridNode(top)->KeyValue;
        SavedTopLevel = top->Level();
    } else {
        SavedTopKey = Variant();
        SavedTopLevel = 0;
    }
    auto forget = OnScopeExit([this] { SavedTopKey = Variant(); });
    TdxDBTreeListControlDataLink* link = GetDataLink();
    TDataSet* ds = link->DataSet();
    if (link->Active() && ds && IsEditMode(ds->State())) {
        // The nodes stay until the edit is over; the change that ends it reloads.
        ReloadPending = true;
        return;
    }
    BeginUpdate();
    TryFinally(
        [&] {
            HideEditor();
            EditingNode = nullptr;
            // The selection comes back by bookmark or key as the records load again.
            SaveSelection();
            auto restored = OnScopeExit([this] { EndRestoreSelection(); });
            // A smart reload regroups the nodes it has instead of reading the records again.
            const bool smart = LoadOptions.SmartReload && SmartReloadRequested && !IsBufferedMode() && link->Active() &&
                Count() > 0;
            if (!smart) {
                SmartReloadRequested = false;
                ClearNodes();
            }
            ClearSelection();
            if (!link->Active()) {
                link->ClearFieldMap();
                SetKeyTField(nullptr);
                RecordCount = 0;
                return;
            }
            // Field map, preview field and every column's field again, by name.
            BindFields();
            if (IsLoadAllMode() || IsPartialMode()) LoadAllRecords(nullptr);
            else UpdateScrollBars();  // the buffered rows are the buffer's: sized and filled there
        },
        [&] { EndUpdate(); });
    if (OnReloadGroupList) OnReloadGroupList(this);
}

// --- reload keeping the group nodes --------------------------------------------------------------

void TCustomdxDBGrid::ReloadKeepingGroups() {
    SavedTopKey = Variant();
    SavedTopLevel = 0;
    SmartReloadRequested = false;
    NoSmartRefresh = false;
    TdxDBTreeListControlDataLink* link = GetDataLink();
    if (!link->Active()) return;
    TDataSet* ds = link->DataSet();
    if (IsEditMode(ds->State())) {
        // Never throw away what is being typed: the change that ends the edit reloads.
        ReloadPending = true;
        return;
    }
    if (IsBufferedMode() && !LoadOptions.LoadAllRecords && GroupColumnCount() == 0) {
        ClearNodes();
        return;
    }
    BeginUpdate();
    TryFinally(
        [&] {
            SaveSelection();
            if (TdxTreeListNode* top = GetTopVisibleNode()) {
                SavedTopKey = GridNode(top)->KeyValue;
                SavedTopLevel = top->Level();
            }
            // Old nodes that may not come back are about to be freed.
            EditingNode = nullptr;
            const int groups = GroupColumnCount();
            if (IsLoadAllMode() && (groups == 0 || (Count() == 1 && !GetFirstNode()->GetHasChildren()))) {
                ClearNodes();
                ClearSelection();
            }
            std::vector<TdxTreeListNode*> old;
            for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext()) {
                if (n->GetHasChildren()) GridNode(n)->HasSummaryValue = false;
                else if (groups > 0 && n->Level() == groups) old.push_back(n);
            }
            std::stable_sort(old.begin(), old.end(), [](TdxTreeListNode* a, TdxTreeListNode* b) {
                return dxVarCompare(GridNode(a)->KeyValue, GridNode(b)->KeyValue) < 0;
            });
            LoadAllRecords(&old);
        },
        [&] {
            EndRestoreSelection();
            EndUpdate();
        });
}

// --- SmartRefresh --------------------------------------------------------------------------------

bool TCustomdxDBGrid::SmartRefreshApplies() {
    if (!LoadOptions.SmartRefresh || NoSmartRefresh || IsPartialMode()) return false;
    TdxDBTreeListControlDataLink* link = GetDataLink();
    TDataSet* ds = link->DataSet();
    if (!link->Active() || !ds) return false;
    if (ds->Bof() || ds->Eof()) return false;
    if (Count() == 1 && GroupColumnCount() > 0 && !GetFirstNode()->GetHasChildren()) return false;
    return true;
}

void TCustomdxDBGrid::SmartRefresh() {
    if (IsBufferedMode() || !KeyTField() || !LoadOptions.CanNavigation) return;
    const Variant key = KeyTField()->GetAsVariant();
    auto findKey = [&](TdxTreeListNode* except) -> TdxTreeListNode* {
        // The index answers only for a key one record node carries.
        if (TdxTreeListNode* only = nullptr; FKeyIndex->Find(*this, key, only)) return only == except ? nullptr : only;
        for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext())
            if (n != except && !n->GetHasChildren() && HasKey(n, key)) return n;
        return nullptr;
    };
    bool found = false;
    // The record read again came back with every value it had, and no row was being edited or
    // inserted (their node is new or was written by the editor).
    bool unchanged = false;
    const bool editing = EditingNode != nullptr;
    TdxTreeListNode* node = findKey(nullptr);
    if (node) {
        RefreshKeptValues = false;
        RefreshRecordNode(node);
        found = true;
        unchanged = RefreshKeptValues && !editing;
    }
    if (EditingNode) {
        TdxTreeListNode* edited = FirstRecordNode(GetFocusedNode());
        if (edited && SameKeyValue(GridNode(EditingNode)->KeyValue, GridNode(edited)->KeyValue) &&
            (!HasKey(edited, key) || findKey(edited))) {
            EditingNode = nullptr;
            // A record the filter hides carries its key too: a new record cancelled leaves the
            // dataset on a record the list does not show.
            auto hiddenKey = [&] {
                return std::any_of(
                    FFilteredOut.begin(), FFilteredOut.end(), [&](TdxTreeListNode* n) { return HasKey(n, key); });
            };
            if (!SameKeyValue(EditingKeyValue, key) && (findKey(edited) || hiddenKey())) {
                // Sound: another row, shown or hidden by the filter, already carries this key.
                // Written into the edited row, the record would be listed twice once the
                // filter lets it through; dropping the edited row would hide a record that
                // still exists (two records sharing the key). The nodes are read again
                // instead, so every record shows exactly once.
                ReloadKeepingGroups();
                LocateFocusedNodeByKey();
                return;
            }
            RefreshRecordNode(edited);
            node = edited;
            found = true;
            unchanged = false;
        }
        EditingNode = nullptr;
    }
    if (!found) return;
    // Nothing the filter, the groups, the summaries or the order go by has changed: they stand
    // as they are, and only the record's row is painted again (RefreshRecordNode asked for it).
    if (unchanged && OrderStandsAfterRefresh()) return;
    if (IsNodeFilterActive()) {
        BindFilterColumns();
        // A record that left the filter leaves the list; the one that stays takes its place in
        // the order (and the summaries) as without a filter.
        if (node && !FilterNode(node)) node = nullptr;
        MoveAfterEdit(node);
        if (!GetTopVisibleNode() && GetFirstNode()) SetFocusedNode(GetFirstNode());
    } else {
        MoveAfterEdit(node);
    }
    ShowFocusedRow();
}

void TCustomdxDBGrid::ShowFocusedRow() {
    TdxTreeListNode* focused = GetFocusedNode();
    if (!focused || IsUpdating()) return;
    // Scrolling alone cannot place the top of a list of one row.
    if (!GetTopVisibleNode()) SetTopVisibleNode(GetFirstNode());
    focused->MakeVisible();
}

bool TCustomdxDBGrid::OrderStandsAfterRefresh() {
    // A group order by summaries is sorted again whatever changed (SortGroupsBySummary).
    for (TdxDBTreeListColumn* g : FGroupColumns)
        if (g->GetSortBySummary() && g->GetSorted() != csNone) return false;
    TdxDBTreeListColumn* column = GetRecordSortColumn();
    return !column || column->GetSorted() == csNone ||
        IsSortOrderKeptFor(GroupColumnCount(), column->GetIndex(), column->GetSorted() == csDown);
}

void TCustomdxDBGrid::RefreshRecordNode(TdxTreeListNode*& node) {
    if (IsBufferedMode() || !LoadOptions.CanNavigation || !node || !KeyTField()) {
        if (node) InvalidateNode(node, false);
        return;
    }
    if (node->GetHasChildren()) {
        // A group row stands for its records: the one with the current key is refreshed.
        const Variant key = KeyTField()->GetAsVariant();
        auto find = [&](auto& self, TdxTreeListNode* parent) -> TdxTreeListNode* {
            for (int i = 0; i < parent->Count(); ++i) {
                TdxTreeListNode* child = parent->Items(i);
                if (!HasKey(child, key)) continue;
                return child->GetHasChildren() ? self(self, child) : child;
            }
            return nullptr;
        };
        node = find(find, node);
        if (!node) return;
    }
    // A record read again with the same sort values and key leaves the order as it stood:
    // the refresh need not sort the rows again (OrderStandsAfterRefresh).
    const bool kept = IsSortOrderKept();
    // The node's keys changed before (an edit's field, then its post): the others still stand.
    const bool keptBut = IsSortOrderKeptBut(node);
    std::vector<Variant> keys;
    Variant key;
    if (kept) {
        keys = SortKeysOf(node);
        key = GridNode(node)->KeyValue;
    }
    const TNodeValues before = ValuesOf(GridNode(node), GetColumnCount());
    LoadNodeValues(node);
    RefreshKeptValues = SameValues(before, ValuesOf(GridNode(node), GetColumnCount()));
    if (kept && SameSortValues(keys, SortKeysOf(node)) && SameSortValue(key, GridNode(node)->KeyValue)) KeepSortOrder();
    // A node that had a key ranked as every other then (MoveAfterEdit places it alone).
    else if ((kept && !key.IsEmpty()) || keptBut) KeepSortOrderBut(node);
    else ForgetSortOrder();
    DoRefreshNodeData(node);
    // The row would be painted exactly as it stands (only the program's handler could have
    // changed something the values do not show).
    if (RefreshKeptValues && !OnRefreshNodeData) return;
    if (IsRowAutoHeight() || (IsShowPreview() && IsAutoCalcPreviewLines())) {
        ResetNodeHeights();
        Invalidate();
    } else {
        InvalidateNode(node, false);
    }
}

// --- moving an edited node to its group ----------------------------------------------------------

void TCustomdxDBGrid::FreeNodeWithEmptyAncestors(TdxTreeListNode* node) {
    if (!node) return;
    while (node->GetParent() && node->GetParent()->Count() == 1) node = node->GetParent();
    node->Delete();
}

std::vector<std::pair<double, bool>> TCustomdxDBGrid::SaveFooters() {
    std::vector<std::pair<double, bool>> saved;
    for (int i = 0; i < GetColumnCount(); ++i) {
        TdxDBTreeListColumn* c = ColumnByIndex(i);
        saved.emplace_back(c ? c->FooterValue : 0.0, c && c->FooterHasValue);
    }
    return saved;
}

void TCustomdxDBGrid::RestoreFooters(const std::vector<std::pair<double, bool>>& saved) {
    for (int i = 0; i < GetColumnCount() && i < int(saved.size()); ++i)
        if (TdxDBTreeListColumn* c = ColumnByIndex(i)) {
            c->FooterValue = saved[size_t(i)].first;
            c->FooterHasValue = saved[size_t(i)].second;
        }
}

void TCustomdxDBGrid::MoveAfterEdit(TdxTreeListNode* node) {
    const int groups = GroupColumnCount();
    BeginUpdate();
    TryFinally(
        [&] {
            if (groups > 0 && GetFirstNode() && GetFirstNode()->GetHasChildren()) {
                if (node && !node->GetHasChildren()) {
                    TdxTreeListNode* group = GroupNodeOf(node, 0, true);
                    TdxTreeListNode* former = node->GetParent();
                    if (group && former != group) {
                        node->MoveTo(group, natAddChild);
                        if (former && former->Count() == 0) FreeNodeWithEmptyAncestors(former);
                    }
                }
                // Every summary again from the values the nodes hold.
                for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext())
                    if (n->GetHasChildren()) {
                        auto* g = GridNode(n);
                        g->HasSummaryValue = false;
                        g->SummaryValue = 0;
                        g->SummaryItemValues.clear();
                    }
                const auto footers = SaveFooters();
                BindFooterFields();
                DoBeforeCalcSummary();
                RecordCount = 0;
                bool footed = false;
                {
                    // The accumulation reads the nodes' stored values, as a smart reload does.
                    TRollback<bool> fromNodes(SmartReloadRequested, true);
                    TRollback<bool> smart(LoadOptions.SmartReload, true);
                    for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext()) {
                        if (n->GetHasChildren()) continue;
                        AccumulateGroupSummaries(n);
                        footed = AccumulateFooterFromNode(n) || footed;
                        ++RecordCount;
                    }
                }
                if (!footed) RestoreFooters(footers);
                SortingChanged();
                FinishSummaries(!footed);  // averages re-added from the nodes are divided again
                SortGroupsBySummary();
                PropagateGroupKeys();
            } else {
                const auto footers = SaveFooters();
                BindFooterFields();
                DoBeforeCalcSummary();
                bool footed = false;
                if (HasFooterSummaries())
                    for (int i = 0; i < Count(); ++i) footed = AccumulateFooterFromNode(Items(i)) || footed;
                if (!footed) RestoreFooters(footers);
                RecordCount = Count();
                if (!PlaceEditedNode(node)) SortingChanged();
                FinishSummaries(!footed);  // averages re-added from the nodes are divided again
            }
        },
        [&] { EndUpdate(); });
}

bool TCustomdxDBGrid::PlaceEditedNode(TdxTreeListNode* node) {
    TdxDBTreeListColumn* column = GetRecordSortColumn();
    if (!node || IsBufferedMode() || GroupColumnCount() > 0 || !column || column->GetSorted() == csNone) return false;
    const int index = column->GetIndex();
    const bool descending = column->GetSorted() == csDown;
    // Any edit the one move cannot place sorts the list, and the walk below would be spent for
    // nothing.
    if (!CanPlaceKeptNode(node, 0, index, descending)) return false;
    // The sort breaks ties by rank (RankEqualNodes) only when every record has a key; without
    // one, a tie keeps the order the nodes happened to stand in, which one move cannot tell.
    for (int i = 0; i < Count(); ++i)
        if (GridNode(Items(i))->KeyValue.IsEmpty()) return false;
    return PlaceKeptNode(node, 0, index, descending);
}

// --- the node of a record being inserted ---------------------------------------------------------

void TCustomdxDBGrid::AddInsertedRecordNode(bool atEnd) {
    ClearCaches();
    TdxTreeListNode* ref = FirstRecordNode(GetFocusedNode());
    TdxTreeListNode* node;
    if (ref && ref->GetParent()) node = atEnd ? ref->GetParent()->AddChild() : ref->GetParent()->InsertChild(ref);
    else if (ref) node = atEnd ? Add() : Insert(ref);
    else node = Add();
    node->MakeVisible();
    auto* n = GridNode(node);
    n->KeyValue = Variant();
    n->GroupValue = Variant();
    // Sound: the new record's load order is after every record read, the hidden ones included.
    // Taken from the count of listed records, it would fall among the read ones after a read
    // under a filter, and the cards the filter hid would come back around it out of the table's
    // order.
    n->RecordIndex = NextLoadPlace++;
    LoadNodeValues(node);
    EditingNode = node;
    EditingKeyValue = n->KeyValue;
    {
        const bool newItemRow = IsNewItemRowActive();
        SetFocusedNode(node);
        SetNewItemRowActive(newItemRow);
    }
    if (!GetFocusedNode()) return;
    // The new record takes the values of the groups it was put in.
    TDataSet* ds = GetDataLink()->DataSet();
    const bool wasModified = ds->Modified();
    TdxTreeListNode* ancestor = node;
    for (int g = GroupColumnCount() - 1; g >= 0; --g) {
        ancestor = ancestor ? ancestor->GetParent() : nullptr;
        if (!ancestor) break;
        TdxDBTreeListColumn* column = GroupColumn(g);
        TField* field = column->GetField();
        if (!field) continue;
        if (!field->Lookup()) {
            if (field->CanModify()) field->SetAsVariant(GridNode(ancestor)->GroupValue);
            continue;
        }
        TField* keyField = ds->FindField(field->KeyFields);
        TNodeVariantData data;
        GridNode(ancestor)->GetColumnData(column->GetIndex(), data);
        if (keyField && keyField->CanModify() && (data.StoredFlags & TNodeVariantData::LookupKeyStored))
            keyField->SetAsVariant(data.LookupKeyValue);
    }
    // Sound: pre-filled group values are not the user's typing. The record stays
    // unmodified, so leaving an untouched new row still cancels it instead of posting it.
    ds->SetModified(wasModified);
    LoadNodeValues(node);
    DoRefreshNodeData(node);
}
