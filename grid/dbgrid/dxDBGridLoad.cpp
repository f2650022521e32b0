// Load-all with group nodes, the reloads built on it, and the node values and texts.

#include <algorithm>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/treelist/dxTLSort.h"
#include "platform/gui/Application.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

namespace {
// Every node of this grid comes from CreateNode as a TdxDBGridNode, so the downcast holds for the
// nodes the grid makes.
TdxDBGridNode* GridNode(TdxTreeListNode* node) { return static_cast<TdxDBGridNode*>(node); }

// Maps any int to -1, 0 or 1, so that AnsiCompareStr results match the other results of
// CompareGroupValues; for example Sign(-7) is -1.
int Sign(int v) { return (v > 0) - (v < 0); }

// Null and Unassigned both count as no value, so CompareGroupValues puts them in one group.
bool IsNoValue(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

// A null parent means the root list of the grid; otherwise the children of parent.
TdxTreeListNode* Sibling(TCustomdxTreeList* owner, TdxTreeListNode* parent, int index) {
    return parent ? parent->Items(index) : owner->Items(index);
}

int SiblingCount(TCustomdxTreeList* owner, TdxTreeListNode* parent) {
    return parent ? parent->Count() : owner->Count();
}

// The old record node of key under group that this load has not taken yet (nullptr for none),
// marked as taken. Old nodes are sorted by key.
TdxTreeListNode* TakeOldNode(
    std::vector<TdxTreeListNode*>& oldNodes, std::vector<bool>& oldTaken, const Variant& key, TdxTreeListNode* group) {
    // lower_bound needs oldNodes sorted ascending by KeyValue under dxVarCompare. Only the node it
    // lands on is tested: it must have an equal key, sit directly under group and still be
    // untaken.
    auto at = std::lower_bound(oldNodes.begin(), oldNodes.end(), key,
        [](TdxTreeListNode* n, const Variant& k) { return dxVarCompare(GridNode(n)->KeyValue, k) < 0; });
    if (at != oldNodes.end() && dxVarCompare(GridNode(*at)->KeyValue, key) == 0 && (*at)->GetParent() == group &&
        !oldTaken[size_t(at - oldNodes.begin())]) {
        // Marked, not erased: erasing from the front for every record would move the whole list
        // each time.
        oldTaken[size_t(at - oldNodes.begin())] = true;
        return *at;
    }
    return nullptr;
}

// Old record nodes nobody took go, with every group they leave empty.
void DropUntakenOldNodes(std::vector<TdxTreeListNode*>& oldNodes, const std::vector<bool>& oldTaken) {
    // For each untaken node, climb while the parent has this chain as its only child, so the
    // highest node that would be left empty is the one deleted. Example: a record that is alone in
    // its group, whose group is alone in its root group, makes top the root group.
    for (size_t k = 0; k < oldNodes.size(); ++k) {
        if (oldTaken[k]) continue;
        TdxTreeListNode* old = oldNodes[k];
        TdxTreeListNode* top = old;
        while (top->GetParent() && top->GetParent()->Count() == 1) top = top->GetParent();
        top->Delete();
    }
    // The pointers are dropped even for taken nodes; the vector no longer describes the tree after
    // the load.
    oldNodes.clear();
}
}  // namespace

// The factory the tree list calls for every node, which is why GridNode's cast holds.
TdxTreeListNode* TCustomdxDBGrid::CreateNode() { return new TdxDBGridNode(this); }

// --- group nodes ---------------------------------------------------------------------------------

int TCustomdxDBGrid::CompareGroupValues(const Variant& nodeValue, const Variant& value) {
    // Returns -1, 0 or 1 with the node's value on the left; FindGroupNode's binary search depends
    // on this order.
    try {
        Variant a = nodeValue, b = value;
        // Case folding applies only when both sides are strings; a string against a number is
        // compared as it stands.
        if (a.IsString() && b.IsString() && IsCaseInsensitive()) {
            a = Variant(AnsiUpperCase(a.AsString()));
            b = Variant(AnsiUpperCase(b.AsString()));
        }
        // Unassigned stands with Null: an empty stored text and a Null field are one group.
        const bool aNone = IsNoValue(a), bNone = IsNoValue(b);
        if (aNone && bNone) return 0;
        // A missing value orders before any present value.
        if (aNone) return -1;
        if (bNone) return 1;
        if (a == b) return 0;
        // With AnsiSort, strings use the locale-aware AnsiCompareStr; otherwise Variant's
        // operator< decides, and since equality was handled above, "not less" means 1.
        if (a.IsString() && IsAnsiSort()) return Sign(AnsiCompareStr(a.AsString(), b.AsString()));
        return a < b ? -1 : 1;
    } catch (const EVariantError&) {
        // Values that cannot be compared order the node's value first.
        return -1;
    }
}

// Returns true with found set to the matching sibling. On a miss in the binary search, found is
// the sibling the value belongs before, or nullptr to append at the end. NewGroupNode takes it as
// its before argument.
bool TCustomdxDBGrid::FindGroupNode(
    TdxTreeListNode* firstSibling, const Variant& value, int startIndex, bool descending, TdxTreeListNode*& found) {
    found = nullptr;
    if (!firstSibling) return false;
    TdxTreeListNode* parent = firstSibling->GetParent();
    const int last = SiblingCount(this, parent) - 1;
    // Siblings sorted by summary are not in value order, so they are scanned one by one from
    // startIndex.
    if (IsSortedBySummary(firstSibling->Level())) {
        for (int i = startIndex; i <= last; ++i) {
            found = Sibling(this, parent, i);
            if (CompareGroupValues(GridNode(found)->GroupValue, value) == 0) return true;
        }
        return false;
    }
    // Binary search from startIndex. Example, ascending A, C, E and seeking D: mid 1 gives C<D so
    // lo is 2, mid 2 gives E>D so hi is 1, the loop ends and found is E. Descending swaps which
    // half is kept.
    int lo = startIndex, hi = last;
    while (lo <= hi && (!descending || (lo >= 0 && hi >= 0))) {
        const int mid = (lo + hi) / 2;
        TdxTreeListNode* node = Sibling(this, parent, mid);
        const int cmp = CompareGroupValues(GridNode(node)->GroupValue, value);
        if (cmp == 0) {
            found = node;
            return true;
        }
        if (!descending) {
            if (cmp < 0) lo = mid + 1;
            else hi = mid - 1;
        } else {
            if (cmp < 0) hi = mid - 1;
            else lo = mid + 1;
        }
    }
    found = lo <= last && lo >= 0 ? Sibling(this, parent, lo) : nullptr;
    return false;
}

// Places the new node just ahead of before, in before's own sibling list. Without before, it
// appends under parent for level 1 and deeper, which then needs a non-null parent, or at the root
// for level 0. Only GroupValue is set here; callers fill key, record index and column data.
TdxTreeListNode* TCustomdxDBGrid::NewGroupNode(
    TdxTreeListNode* parent, TdxTreeListNode* before, int level, const Variant& value) {
    TdxTreeListNode* node;
    if (before) node = before->GetParent() ? before->GetParent()->InsertChild(before) : Insert(before);
    else if (level >= 1) node = parent->AddChild();
    else node = Add();
    GridNode(node)->GroupValue = value;
    return node;
}

// Every group node takes the KeyValue and RecordIndex of its first child.
void TCustomdxDBGrid::PropagateGroupKeys() {
    if (GroupColumnCount() == 0) return;
    // Deepest levels first: a group node's first child already carries its own first record.
    std::vector<TdxTreeListNode*> groups;
    for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext())
        if (n->GetHasChildren()) groups.push_back(n);
    // stable_sort keeps the tree order among nodes of one level; the sort only needs deeper levels
    // to come first.
    std::stable_sort(
        groups.begin(), groups.end(), [](TdxTreeListNode* a, TdxTreeListNode* b) { return a->Level() > b->Level(); });
    for (TdxTreeListNode* g : groups) {
        TdxTreeListNode* first = g->GetFirstChild();
        if (!first) continue;
        // The key breaks ties between groups: an order kept by it goes with a new one.
        const Variant& was = GridNode(g)->KeyValue;
        // A change of type or of value counts as a new key; either makes the kept sort order
        // stale.
        if (was.VarType() != GridNode(first)->KeyValue.VarType() || !(was == GridNode(first)->KeyValue))
            ForgetSortOrder();
        GridNode(g)->KeyValue = GridNode(first)->KeyValue;
        GridNode(g)->RecordIndex = GridNode(first)->RecordIndex;
    }
}

// --- load-all ------------------------------------------------------------------------------------

void TCustomdxDBGrid::LoadAllRecords(std::vector<TdxTreeListNode*>* oldNodes) {
    // Nothing loads while the grid is already loading or the component is being streamed in;
    // partial mode loads through PartialLoad instead.
    if (GridLoading || GetComponentState().Contains(csLoading)) return;
    if (IsPartialMode()) {
        ResolvePreviewField();
        PartialLoad(0, 0);
        return;
    }
    TDataSet* ds = GetDataLink()->DataSet();
    DataBusy = true;
    // The guard clears DataBusy and the smart request on every exit, including the early returns
    // below.
    auto idle = OnScopeExit([this] {
        DataBusy = false;
        SmartReloadRequested = false;
    });
    // The key field is looked up again on each load; it is null when the link is inactive or no
    // key field is named.
    SetKeyTField(GetDataLink()->Active() && !GetKeyField().empty() ? ds->FindField(GetKeyField()) : nullptr);
    // Navigation mode locates records by key, so without a key field it loads nothing.
    if (!KeyTField() && LoadOptions.CanNavigation) return;
    {
        // Group columns whose field no longer exists are dropped under the group lock. The loop
        // runs from the end so a removal does not shift the columns still to visit.
        ++FGroupLockCount;
        auto unlock = OnScopeExit([this] { --FGroupLockCount; });
        if (ds && ds->Active())
            for (int i = GroupColumnCount() - 1; i >= 0; --i)
                if (!GroupColumn(i)->GetField()) RemoveGroupColumn(i);
    }
    if (IsBufferedMode() || !ds || !ds->Active()) return;
    for (TdxDBTreeListColumn* c : FGroupColumns)
        if (!c->GetField() || c->GetField()->IsBlob()) return;
    // A smart reload reads no records. SmartRegroup rebuilds the groups from the nodes already
    // loaded, so the dataset is neither moved nor disabled.
    const bool smart = LoadOptions.SmartReload && SmartReloadRequested;
    if (!smart && IsEditMode(ds->State())) {
        // Never throw away what is being typed: the reload waits until the dataset is back in
        // browse state (the change that brings it there reloads).
        ReloadPending = true;
        return;
    }

    SetSelectionAnchor(nullptr);
    ResolvePreviewField();
    BindSummaryFields();
    if (!smart) BindFooterFields();
    if (SavedTopKey.IsEmpty()) SavedTopLevel = 0;
    TBookmark bookmark;
    bool wasBof = false, wasEof = false;
    TdxTreeListNode* topNode = nullptr;
    const bool hourGlass = LoadOptions.ShowHourGlass;
    TCursor savedCursor = crDefault;
    if (hourGlass) {
        savedCursor = Screen->GetCursor();
        Screen->SetCursor(crHourGlass);
    }
    if (!smart) {
        ds->DisableControls();
        // Position and Bof/Eof are saved because the full read leaves the dataset at Eof.
        bookmark = ds->GetBookmark();
        wasBof = ds->Bof();
        wasEof = ds->Eof();
    }
    BeginUpdate();
    BeginLoadNodes();
    // Parallel to *oldNodes: entry k is set once old node k has been reused.
    std::vector<bool> oldTaken(oldNodes ? oldNodes->size() : 0);  // old nodes reused by this load
    TryFinally(
        [&] {
            if (!smart) ds->First();
            int i = 0, passed = 0;
            ClearNodeData();
            // Hidden nodes of the records read before would come back doubled (or deleted).
            if (!smart) ReleaseFilteredOutNodes();
            DoBeforeCalcSummary();
            if (IsNodeFilterActive()) BindFilterColumns();
            const int groups = GroupColumnCount();
            TField* const keyField = KeyTField();
            const bool footers = HasFooterSummaries();
            if (smart) SmartRegroup(i, passed);
            // One pass per record. The group loop walks down one level per group column, ending
            // with node at the lowest group.
            while (!smart && !ds->Eof()) {
                TdxTreeListNode* node = nullptr;
                TdxTreeListNode* parent = nullptr;
                for (int g = 0; g < groups; ++g) {
                    TdxDBTreeListColumn* column = FGroupColumns[size_t(g)];
                    const Variant value = column->GetField()->GetAsVariant();
                    parent = node;
                    TdxTreeListNode* first = node ? node->GetFirstChild() : GetFirstNode();
                    TdxTreeListNode* found = nullptr;
                    // A group node made here stands for the record that first reached it: its key,
                    // column value and RecordIndex come from that record.
                    if (FindGroupNode(first, value, 0, column->GetSorted() == csDown, found)) {
                        node = found;
                    } else {
                        node = NewGroupNode(parent, found, g, value);
                        if (keyField) GridNode(node)->KeyValue = keyField->GetAsVariant();
                        LoadColumnValue(node, column);
                        GridNode(node)->RecordIndex = i;
                        DoRefreshNodeData(node);
                    }
                }
                parent = node;
                if (groups > 0) {
                    // Old record nodes are reused only when the caller passed them and a key field
                    // exists. The match must sit under this same group, otherwise a new child is
                    // made.
                    TdxTreeListNode* reused = oldNodes && keyField
                        ? TakeOldNode(*oldNodes, oldTaken, keyField->GetAsVariant(), node)
                        : nullptr;
                    node = reused ? reused : node->AddChild();
                } else {
                    node = Add();
                    GridNode(node)->GroupValue = Variant();
                    // With bookmark selection, selection is restored for every root row, filtered
                    // or not. Otherwise it is restored only for rows that pass the filter.
                    if (IsSelectionByBookmarks()) RestoreNodeSelection(node);
                }
                LoadNodeValues(node);
                GridNode(node)->RecordIndex = i;
                DoRefreshNodeData(node);
                // Only rows that pass the filter count in passed, feed the group and footer
                // summaries, and can become the saved top row.
                if (FilterNode(node)) {
                    ++passed;
                    if (!IsSelectionByBookmarks()) RestoreNodeSelection(node);
                    if (parent) AccumulateGroupSummaries(node);
                    if (footers) AccumulateFooterSummaries();
                    // The first passing row with the saved top key is lifted to its ancestor at
                    // SavedTopLevel. Example: level 0 with a record at level 2 gives its root
                    // group.
                    if (!topNode && !SavedTopKey.IsEmpty() &&
                        dxVarCompare(GridNode(node)->KeyValue, SavedTopKey) == 0) {
                        topNode = node;
                        while (topNode->Level() > SavedTopLevel) topNode = topNode->GetParent();
                    }
                }
                ds->Next();
                ++i;
            }
            // In smart mode i and passed come from SmartRegroup.
            RecordCount = IsNodeFilterActive() ? passed : i;
            if (!smart) NextLoadPlace = i;
            // Run after the loop, so every record had its chance to claim its old node.
            if (oldNodes) DropUntakenOldNodes(*oldNodes, oldTaken);
            SortingChanged();
            FinishSummaries(smart);
            // Run after sorting, because it reads each group's first child in the final order.
            PropagateGroupKeys();
            if (!smart) {
                if (!bookmark.empty() && ds->BookmarkValid(bookmark)) ds->GotoBookmark(bookmark);
                // If the dataset stood at exactly one end, one step Prior or Next puts that flag
                // back after GotoBookmark. Both set (an empty dataset) or neither means no step.
                if (wasBof != wasEof) {
                    if (wasBof) ds->Prior();
                    else ds->Next();
                }
                if (LoadOptions.CollapsedReload && groups > 0 && GetFirstNode() && LoadOptions.CanNavigation)
                    SeekCollapsedGroup();
            }
        },
        [&] {
            // Runs whether or not the load throws, pairing BeginLoadNodes, BeginUpdate, the cursor
            // change and DisableControls.
            EndLoadNodes();
            EndUpdate();
            if (hourGlass) Screen->SetCursor(savedCursor);
            // The change EnableControls sends is the load's own: DataBusy is still set.
            if (!smart) ds->EnableControls();
        });
    if (!GetFocusedNode() && GetFirstNode()) SetFocusedNode(GetFirstNode());
    // Scrolling waits until EndUpdate, when the absolute indexes are final.
    if (topNode) SetTopIndex(GetNodeAbsoluteIndex(topNode));
}

void TCustomdxDBGrid::SeekCollapsedGroup() {
    TDataSet* ds = GetDataLink()->DataSet();
    // The search starts from the current record's node and climbs to its root group.
    if (!KeyTField() || ds->IsEmpty()) return;
    TdxTreeListNode* group = FindNodeByKey(KeyTField()->GetAsVariant());
    while (group && group->GetParent()) group = group->GetParent();
    if (!group || !group->GetHasChildren() || group->GetExpanded()) return;
    // The current record is hidden in a collapsed group: the dataset goes to the group's first
    // record, the one its row stands for. Controls are disabled, so no change arrives now.
    TRollback<bool> idle(DataBusy, false);
    if (CanLocate()) {
        ds->Locate(GetKeyField(), GridNode(group)->KeyValue, {});
    } else {
        ds->First();
        // Without Locate, the group's RecordIndex, its first record's place in the load order, is
        // used as a step count from the first record.
        ds->MoveBy(GridNode(group)->RecordIndex);
    }
}

void TCustomdxDBGrid::SmartRegroup(int& count, int& passed) {
    // Flatten: the record nodes of every lowest group move to the end of the root list, then
    // the emptied group nodes go.
    if (TdxTreeListNode* first = GetFirstNode(); first && first->GetHasChildren()) {
        // The tree is rebuilt from scratch, so cached node data is cleared first.
        ClearCaches();
        std::vector<TdxTreeListNode*> groups, lowest;
        for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext())
            if (n->GetHasChildren()) {
                groups.push_back(n);
                // A lowest group is one whose first child is a record row.
                if (!n->GetFirstChild()->GetHasChildren()) lowest.push_back(n);
            }
        for (TdxTreeListNode* g : lowest) g->MoveChildrenToRoot();
        // Nested groups go with their root group.
        for (TdxTreeListNode* g : groups)
            if (!g->GetParent()) g->Delete();
    }
    // After flattening, every root node is a record, so the root count is the record count.
    count = Count();
    const int groupCount = GroupColumnCount();
    if (groupCount == 0) {
        for (int r = 0; r < Count(); ++r) {
            TdxTreeListNode* node = Items(r);
            GridNode(node)->GroupValue = Variant();
            if (FilterNode(node)) ++passed;
        }
        return;
    }
    const int records = Count();
    // Each turn takes the first root node. Groups made so far follow the records-c roots not yet
    // visited, so GroupNodeOf starts its level-0 search there. Example: with 5 records, on the
    // first turn the groups begin at root 5.
    for (int c = 0; c < records; ++c) {
        TdxTreeListNode* record = GetFirstNode();
        if (!FilterNode(record)) continue;
        ++passed;
        // The group roots follow the record roots not yet placed.
        record->MoveRootTo(0, GroupNodeOf(record, records - c, false));
        AccumulateGroupSummaries(record);
    }
}

// Finds or creates the group chain for one record, using the record's stored values instead of the
// dataset. A group created here copies the record's key, column data, text and RecordIndex, so it
// stands for that record.
TdxTreeListNode* TCustomdxDBGrid::GroupNodeOf(TdxTreeListNode* record, int firstRoot, bool notify) {
    TdxTreeListNode* group = nullptr;
    for (int g = 0; g < GroupColumnCount(); ++g) {
        TdxDBTreeListColumn* column = FGroupColumns[size_t(g)];
        Variant value;
        GetNodeValue(record, column->GetIndex(), value);
        // A stored empty text and a Null field are one group.
        if (value.IsString() && value.AsString().empty()) value = Variant();
        TdxTreeListNode* first = group ? group->GetFirstChild() : GetFirstNode();
        TdxTreeListNode* found = nullptr;
        if (FindGroupNode(first, value, g == 0 ? firstRoot : 0, column->GetSorted() == csDown, found)) {
            group = found;
            continue;
        }
        group = NewGroupNode(group, found, g, value);
        auto* from = GridNode(record);
        auto* to = GridNode(group);
        to->KeyValue = from->KeyValue;
        TNodeVariantData data;
        from->GetColumnData(column->GetIndex(), data);
        to->SetColumnData(column->GetIndex(), data);
        to->SetString(column->GetIndex(), from->GetString(column->GetIndex()));
        to->RecordIndex = from->RecordIndex;
        if (notify) DoRefreshNodeData(group);
    }
    return group;
}

// --- node values and texts -----------------------------------------------------------------------

bool TCustomdxDBGrid::PointLinkAtNode(TdxTreeListNode* node, int& saved) {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    const int row = node->AbsoluteIndex();
    // A node beyond the buffer's filled rows has no record behind it (nodes and rows may
    // disagree for a moment while the buffer grows or the dataset shrinks).
    if (!link->Active() || row < 0 || row >= link->RecordCount()) return false;
    saved = link->ActiveRecord();
    link->SetActiveRecord(row);
    return true;
}

void TCustomdxDBGrid::GetNodeValue(TdxTreeListNode* node, int column, Variant& value) {
    // The value stays Unassigned when the buffered column, its field or its row is missing.
    value = Variant();
    if (IsBufferedMode()) {
        auto* c = column >= 0 && column < GetColumnCount() ? ColumnByIndex(column) : nullptr;
        int saved = 0;
        if (!c || !c->GetField() || !PointLinkAtNode(node, saved)) return;
        auto restore = OnScopeExit([&] { GetDataLink()->SetActiveRecord(saved); });
        value = c->GetField()->GetAsVariant();
        return;
    }
    auto* n = GridNode(node);
    // A group row answers with its GroupValue for any column.
    if (node->GetHasChildren()) {
        value = n->GroupValue;
        return;
    }
    TNodeVariantData data;
    n->GetColumnData(column, data);
    // A record returns the stored field value when one was kept, and otherwise its stored text as
    // a string Variant.
    if (data.StoredFlags & TNodeVariantData::FieldValueStored) value = data.FieldValue;
    else value = Variant(n->GetString(column));
}

void TCustomdxDBGrid::GetNodeString(TdxTreeListNode* node, int column, std::string& text) {
    auto* c = column >= 0 && column < GetColumnCount() ? ColumnByIndex(column) : nullptr;
    if (IsBufferedMode()) {
        text.clear();
        int saved = 0;
        if (!c || !c->GetField() || !PointLinkAtNode(node, saved)) return;
        auto restore = OnScopeExit([&] { GetDataLink()->SetActiveRecord(saved); });
        // The column sees this node as current while it formats; the guards run in reverse, so
        // CurrentNode is reset before the active record goes back.
        TdxTreeListNode* oldCurrent = std::exchange(c->CurrentNode, node);
        auto reset = OnScopeExit([&] { c->CurrentNode = oldCurrent; });
        std::string s;
        c->GetNodeText(node, s);
        c->ValueToText(Variant(s), text);
        if (c->OnGetText) c->OnGetText(c, node, text);
        return;
    }
    if (node->GetHasChildren()) {
        // The group column is taken for the node's level; a level beyond the group columns falls
        // back to the plain text.
        TdxDBTreeListColumn* group = GroupColumn(node->Level());
        if (!group) {
            inherited::GetNodeString(node, column, text);
            return;
        }
        std::string own, shown;
        inherited::GetNodeString(node, group->GetIndex(), own);
        group->GetValueDisplayText(own, shown);
        if (group->OnGetText) group->OnGetText(group, node, shown);
        std::string extra;
        if (OnGetGroupText) OnGetGroupText(this, node, extra);
        // Example: caption "City", shown "Paris" and summary text S give "City : Paris S" followed
        // by any text from OnGetGroupText.
        text = group->GetCaption() + " : " + shown + " " + GroupSummaryText(node, group) + extra;
        return;
    }
    inherited::GetNodeString(node, column, text);
    if (c && c->OnGetText) c->OnGetText(c, node, text);
}

void TCustomdxDBGrid::GetPreviewText(TdxTreeListNode* node, std::string& text) {
    text.clear();
    if (IsBufferedMode()) {
        int saved = 0;
        if (PointLinkAtNode(node, saved)) {
            auto restore = OnScopeExit([&] { GetDataLink()->SetActiveRecord(saved); });
            text = ReadPreviewText();
        }
    } else if (!node->GetHasChildren()) {
        // Group rows have no stored description; they keep the empty text unless the event sets
        // one.
        text = GridNode(node)->Description;
    }
    if (OnGetPreviewText) OnGetPreviewText(this, node, text);
}

int TCustomdxDBGrid::GetCellAlignment(TdxTreeListNode* node, int header) {
    // Group rows always answer 0, whatever the column's own alignment.
    if (node && node->GetHasChildren()) return 0;
    return inherited::GetCellAlignment(node, header);
}

TColor TCustomdxDBGrid::GetGridLineColor() {
    // An explicit color wins; clNone means derive it.
    if (GridLineColor != clNone) return GridLineColor;
    if (GroupColumnCount() > 0) return inherited::GetGridLineColor();
    const TColor face = ColorToRGB(clBtnFace);
    // Without groups, lines use the button face color, unless it resolves to pure black (0) or
    // pure white (0xFFFFFF); then clBtnShadow is used.
    return face == 0 || face == 0xFFFFFF ? clBtnShadow : clBtnFace;
}
