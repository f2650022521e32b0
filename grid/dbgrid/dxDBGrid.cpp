// The data-aware grid: its data link, the registry of live grids, the answers to the dataset's
// notifications and the grouping bracket.

#include "grid/dbgrid/dxDBGrid.h"

#include <algorithm>

#include "grid/dbgrid/dxGrClms.h"
#include "grid/treelist/dxTLSort.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TdxDBGridNode, TdxDBTreeListControlNode)
KAROMIL_IMPLEMENT_CLASS(TCustomdxDBGrid, TCustomdxDBTreeListControl)
KAROMIL_IMPLEMENT_CLASS(TdxDBGridColumn, TdxDBTreeListColumn)
KAROMIL_IMPLEMENT_CLASS(TdxDBGridMaskColumn, TdxDBTreeListMaskColumn)
KAROMIL_IMPLEMENT_CLASS(TdxDBGrid, TCustomdxDBGrid)

namespace {
std::vector<TCustomdxDBGrid*>& Registry() {
    static std::vector<TCustomdxDBGrid*> grids;
    return grids;
}
}  // namespace

// --- lifetime ------------------------------------------------------------------------------------

TCustomdxDBGrid::TCustomdxDBGrid(TComponent* owner)
    : TCustomdxDBTreeListControl(owner), FDataLink(std::make_unique<TdxDBTreeListControlDataLink>(this)) {
    dxDBGridStartup();
    // The option sets start at their defaults, written literally (no setter runs yet).
    FOptionsBehavior = dxSet({edgoAutoSort, edgoDragScroll, edgoEditing, edgoEnterShowEditor, edgoImmediateEditor,
        edgoTabThrough, edgoVertThrough});
    FOptionsCustomize = dxSet({edgoBandMoving, edgoBandSizing, edgoColumnMoving, edgoColumnSizing});
    FOptionsDB = dxSet(
        {edgoCancelOnExit, edgoCanDelete, edgoCanInsert, edgoCanNavigation, edgoConfirmDelete, edgoUseBookmarks});
    FOptionsView = dxSet({edgoBandHeaderWidth, edgoUseBitmap});
    FOptions = dxSet({egoColumnSizing, egoColumnMoving, egoEditing, egoTabThrough, egoCanDelete, egoConfirmDelete,
        egoCanNavigation, egoCancelOnExit, egoImmediateEditor, egoCanInsert});
    FOptionsEx = dxSet({egoUseBitmap, egoBandHeaderWidth, egoBandSizing, egoBandMoving, egoVertThrough,
        egoEnterShowEditor, egoDragScroll, egoAutoSort});
    LoadOptions.CancelOnExit = LoadOptions.CanInsert = LoadOptions.CanNavigation = LoadOptions.UseBookmarks = true;
    // AutoSort too, so that the tree list agrees with OptionsBehavior from the start.
    SetOptions(tloColumnSizing | tloColumnMoving | tloEditing | tloTabThrough | tloImmediateEditor | tloAutoSort);
    SetOptionsEx(tlxUseBitmap | tlxBandHeaderWidth | tlxBandSizing | tlxBandMoving | tlxVertThrough |
        tlxEnterShowEditor | tlxDragScroll);
    HideFocusRect = HideSelection = false;
    SetFlatLeafNodes(true);
    SetShowGrid(true);
    HideSelectionColor = HighlightColor;
    HideSelectionTextColor = HighlightTextColor;
    SummarySeparator = ", ";
    PartialLoadBufferCount = 100;
    FSummaryGroups = std::make_unique<TdxDBGridSummaryGroups>(this);
    Registry().push_back(this);
}

TCustomdxDBGrid::~TCustomdxDBGrid() {
    auto& grids = Registry();
    grids.erase(std::remove(grids.begin(), grids.end(), this), grids.end());
    // The link goes silent before the nodes and columns go.
    FDataLink->SetDataSource(nullptr);
    FGroupColumns.clear();
}

const std::vector<TCustomdxDBGrid*>& TCustomdxDBGrid::LiveGrids() { return Registry(); }

bool TCustomdxDBGrid::IsDataSetBusy(TDataSet* dataSet) {
    for (TCustomdxDBGrid* g : Registry())
        if (g->FDataLink->DataSet() == dataSet && g->IsDataBusy()) return true;
    return false;
}

void TCustomdxDBGrid::Loaded() {
    {
        TRollback<bool> loading(GridLoading, true);
        inherited::Loaded();
    }
    RefreshGrouping();
}

void TCustomdxDBGrid::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && FDataLink && component == FDataLink->DataSource()) SetDataSource(nullptr);
}

// --- published -----------------------------------------------------------------------------------

TDataSource* TCustomdxDBGrid::GetDataSource() const { return FDataLink->DataSource(); }

void TCustomdxDBGrid::SetDataSource(TDataSource* value) {
    if (value == FDataLink->DataSource()) return;
    if (TDataSource* old = FDataLink->DataSource()) old->RemoveFreeNotification(this);
    FDataLink->SetDataSource(value);
    if (value) value->FreeNotification(this);
}

void TCustomdxDBGrid::SetDefaultFields(bool value) {
    if (value == FDefaultFields) return;
    FDefaultFields = value;
    LayoutChanged();
}

void TCustomdxDBGrid::SetPartialLoad(bool value) {
    SetOptionsDB(value ? FOptionsDB | (1u << edgoPartialLoad) : FOptionsDB & ~(1u << edgoPartialLoad));
}

void TCustomdxDBGrid::SetUseBookmarks(bool value) {
    SetOptionsDB(value ? FOptionsDB | (1u << edgoUseBookmarks) : FOptionsDB & ~(1u << edgoUseBookmarks));
}

bool TCustomdxDBGrid::CanBuffer() {
    return (!FDataLink->Active() || GroupColumnCount() <= 0) && !LoadOptions.LoadAllRecords;
}

bool TCustomdxDBGrid::AreAllRecordsLoaded() {
    return IsLoadAllMode() || (IsPartialMode() && FirstRecordReached && LastRecordReached);
}

// --- group columns -------------------------------------------------------------------------------

TdxDBTreeListColumn* TCustomdxDBGrid::GroupColumn(int level) const {
    return level >= 0 && level < GroupColumnCount() ? FGroupColumns[size_t(level)] : nullptr;
}

void TCustomdxDBGrid::GroupColumnChanged(TdxDBTreeListColumn* column) {
    if (FGroupColumnChanging || GridLoading) return;
    TRollback<bool> running(FGroupColumnChanging, true);
    if (column) {
        TDataSet* ds = FDataLink->DataSet();
        TField* field = ds ? ds->FindField(column->GetFieldName()) : nullptr;
        const bool cannot = column->GetFieldName().empty() ||
            (field && field->IsBlob() && !column->SupportsBlobData()) || (ds && !field);
        if (cannot) {
            if (column->GetGroupIndex() != -1) ChangeGroupIndex(column, -1);
            return;
        }
    }
    BeginGrouping();
    EndGrouping();
}

void TCustomdxDBGrid::ChangeGroupIndex(TdxDBTreeListColumn* column, int newIndex) {
    if (newIndex == column->GetGroupIndex()) return;
    BeginUpdate();
    auto endUpdate = OnScopeExit([this] { UnlockUpdate(); });
    BeginGrouping();
    TryFinally(
        [&] {
            const int old = column->GetGroupIndex();
            if (old != -1) RemoveGroupColumn(old);
            if (newIndex != -1) InsertGroupColumn(newIndex, column);
        },
        [&] { EndGrouping(); });
}

void TCustomdxDBGrid::RemoveColumn(TdxTreeListColumn* column) {
    FGroupColumns.erase(std::remove(FGroupColumns.begin(), FGroupColumns.end(), column), FGroupColumns.end());
    for (int i = 0; i < GroupColumnCount(); ++i) FGroupColumns[size_t(i)]->StoreGroupIndex(i);
    inherited::RemoveColumn(column);
}

// --- column classes ------------------------------------------------------------------------------

TClass TCustomdxDBGrid::GetDefaultColumnClass() const { return TdxDBGridColumn::StaticClass(); }

TClass TCustomdxDBGrid::GetColumnClassForField(TField* field) const { return dxDBGridColumnClassForField(field); }

// --- change-node info ----------------------------------------------------------------------------

TdxChangeNodeInfo TCustomdxDBGrid::CurrentChangeNodeInfo() {
    TdxChangeNodeInfo info;
    TDataSet* ds = FDataLink->DataSet();
    TdxTreeListNode* focused = GetFocusedNode();
    if (focused && ds && ds->Active()) {
        info.Level = focused->Level();
        info.Selected = focused->Selected();
        if (KeyTField() && KeyTField()->DataSet()) info.Id = KeyTField()->GetAsVariant();
    }
    return info;
}

void TCustomdxDBGrid::CheckNodeChangeEx() {
    const TdxChangeNodeInfo now = CurrentChangeNodeInfo();
    const TdxChangeNodeInfo& was = ChangeNodeInfo;
    bool same = now.Level == was.Level && now.Selected == was.Selected && now.Id.VarType() == was.Id.VarType();
    if (same) {
        try {
            same = VarSameValue(now.Id, was.Id);
        } catch (const EVariantError&) {
            // Values that cannot be compared are a change.
            same = false;
        }
    }
    if (!same) DoChangeNodeEx();
}

void TCustomdxDBGrid::DoChangeNodeEx() {
    if (IsSelectionLocked()) return;
    if (!IsSearchStepRunning() && !HandlingKey) CancelSearch();
    inherited::DoChangeNodeEx();
}

void TCustomdxDBGrid::SelectedCountChanged() {
    inherited::SelectedCountChanged();
    if (IsDestroying() || IsSelectionLocked() || !OnChangeNodeEx) return;
    CheckNodeChangeEx();
    ChangeNodeInfo = CurrentChangeNodeInfo();
}

// --- notifications -------------------------------------------------------------------------------

void TCustomdxDBGrid::ActiveChanged(bool value) {
    if (!value) HideEditor();
    // The columns find their fields before the first record is read.
    BindFields();
    FullReload();
}

void TCustomdxDBGrid::DataSetChanged() {
    if (!IsSelectionLocked() && OnChangeNodeEx) {
        CheckNodeChangeEx();
        ChangeNodeInfo = CurrentChangeNodeInfo();
    }
    if (SmartRefreshApplies() && !DataBusy && !LocateEcho) {
        TRollback<bool> refreshing(RefreshingData, true);
        SmartRefresh();
    }
    LocateEcho = LocateInProgress && !DataBusy;
    TDataSet* ds = FDataLink->DataSet();
    const TDataSetState state = ds ? ds->State() : dsInactive;
    if (state != dsInsert) EditingNode = nullptr;
    if (LocateInProgress) {
        // The echo of the grid's own Locate.
        LocateInProgress = false;
        return;
    }
    if (DataBusy || !ds) return;
    if (IsDataSetBusy(ds) && IsLoadAllMode()) {
        DataSetScrolled(0);
        return;
    }
    if (IsBufferedMode()) {
        if (state == dsInsert) CancelSearch();
        Invalidate();
        return;
    }
    if (state == dsEdit || state == dsSetKey) return;
    if (state == dsInsert && KeyTField()) {
        AddInsertedRecordNode(ds->Eof());
        if (LoadOptions.ResetColumnFocus) SetFocusedColumn(0);
        return;
    }
    if (state == dsInsert) {
        // A record another control is inserting: reloading now would have to drop it, so the
        // reload waits until the dataset is back in browse state.
        ReloadPending = true;
        return;
    }
    TRollback<bool> refreshing(RefreshingData, true);
    ReloadPending = false;
    if (!SmartRefreshApplies()) ReloadKeepingGroups();
    if (!MovingByRecNo) LocateFocusedNodeByKey();
}

void TCustomdxDBGrid::RecordChanged(TField* field) {
    TDataSet* ds = FDataLink->DataSet();
    const TDataSetState state = ds ? ds->State() : dsInactive;
    if (!IsBufferedMode() && (state == dsSetKey || (state == dsInsert && !EditingNode))) return;
    TdxTreeListNode* node = GetFocusedNode();
    RefreshRecord(field, node);
    if (!EditingNode && node) EditingKeyValue = static_cast<TdxDBTreeListControlNode*>(node)->KeyValue;
    EditingNode = node;
}

void TCustomdxDBGrid::DataSetScrolled(int distance) {
    if (!IsBufferedMode()) {
        if (IsPartialMode() && distance != 0) {
            // Moving the partial window comes with partial loading.
            PartialLoad(0, distance < 0 ? 2 : 1);
        }
        SyncFocusedNode();
    } else {
        UpdateScrollBars();
        Invalidate();
    }
    if (LoadOptions.SyncSelection) SelectFocusedNode();
    DoChangeNodeEx();
}

void TCustomdxDBGrid::LayoutRecalculated() {
    inherited::LayoutRecalculated();
    TDataSet* ds = FDataLink->DataSet();
    SetKeyTField(FDataLink->Active() && !GetKeyField().empty() ? ds->FindField(GetKeyField()) : nullptr);
    SyncFocusedNode();
}

void TCustomdxDBGrid::SyncFocusedNode() {
    TDataSet* ds = FDataLink->DataSet();
    if (!FDataLink->Active() || GridLoading || !ds || !ds->Active()) return;
    TRollback<bool> syncing(Syncing, true);
    if (IsBufferedMode()) {
        const int row = FDataLink->ActiveRecord();
        TdxTreeListNode* focused = GetFocusedNode();
        if (!focused || focused->AbsoluteIndex() != row) {
            HideEditor();
            if (row < Count()) SetFocusedNode(Items(row));
        }
    } else if (!RefreshingData) {
        LocateFocusedNodeByKey();
    }
    RefreshEditorValue();
}

TdxDBGridNode* TCustomdxDBGrid::FindNodeByKey(const Variant& key) const {
    if (key.IsEmpty() || key.IsNull()) return nullptr;
    for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext()) {
        if (n->GetHasChildren()) continue;
        auto* g = static_cast<TdxDBGridNode*>(n);
        if (dxVarCompare(g->KeyValue, key) == 0) return g;
    }
    return nullptr;
}

void TCustomdxDBGrid::LocateFocusedNodeByKey() {
    if (!KeyTField() || !KeyTField()->DataSet() || !KeyTField()->DataSet()->Active()) return;
    if (KeyTField()->DataSet()->IsEmpty()) return;
    const Variant key = KeyTField()->GetAsVariant();
    // A focused group row whose first record is the current one stays focused.
    auto* focused = static_cast<TdxDBGridNode*>(GetFocusedNode());
    if (focused && focused->GetHasChildren() && dxVarCompare(focused->KeyValue, key) == 0) return;
    TdxDBGridNode* node = FindNodeByKey(key);
    if (node && node != GetFocusedNode()) SetFocusedNode(node);
}

void TCustomdxDBGrid::DoChangeNode(TdxTreeListNode* oldNode, TdxTreeListNode* node) {
    inherited::DoChangeNode(oldNode, node);
    FollowFocusedNode(node);
}

void TCustomdxDBGrid::FollowFocusedNode(TdxTreeListNode* node) {
    TDataSet* ds = FDataLink->DataSet();
    if (!node || IsBufferedMode() || !FDataLink->Active() || !ds || !ds->Active() || GridLoading) return;
    // The focus came from the dataset (or the grid's own move): nothing to follow.
    if (Syncing || RefreshingData || LocateInProgress || MovingByRecNo || DataBusy) return;
    // An inserted record is never followed: moving away would post or lose it.
    if (ds->State() == dsInsert || node == EditingNode) return;
    // A pending edit is posted by the move and its notifications must reach the grid.
    const bool editPending = ds->State() == dsEdit;
    TRollback<bool> busy(DataBusy, editPending ? DataBusy : true);
    auto echoDone = OnScopeExit([this] { LocateInProgress = false; });
    MoveDataSetToNode(node);
}

namespace {
bool SameKey(const Variant& a, const Variant& b) {
    try {
        return a == b;
    } catch (const EVariantError&) {
        return false;
    }
}
}  // namespace

bool TCustomdxDBGrid::MoveDataSetToNode(TdxTreeListNode* node) {
    TDataSet* ds = FDataLink->DataSet();
    if (!node || !ds || !FDataLink->Active()) return false;
    // Copied: posting a pending edit may reload the grid and free the node.
    const Variant keyValue = static_cast<TdxDBGridNode*>(node)->KeyValue;
    const int recordIndex = static_cast<TdxDBGridNode*>(node)->RecordIndex;
    if (ds->State() == dsEdit) ds->Post();
    if (CanLocate()) return LocateByKey(keyValue) || SameKey(KeyTField()->Value(), keyValue);
    const int recNo = ds->RecNo();
    if (recNo < 1) return false;
    {
        TRollback<bool> moving(MovingByRecNo, true);
        ds->MoveBy(recordIndex + 1 - recNo);
    }
    DataSetScrolled(0);
    if (ds->RecNo() != recordIndex + 1) return false;
    TField* key = KeyTField();
    return !key || keyValue.IsNull() || keyValue.IsEmpty() || SameKey(key->Value(), keyValue);
}

void TdxDBGridNode::DeleteRecord() {
    auto* g = static_cast<TCustomdxDBGrid*>(GetOwner());
    TdxDBTreeListControlDataLink* link = g->GetDataLink();
    if (!link->Active()) return;
    if (g->IsBufferedMode()) {
        // The dataset stands on the focused row's record only.
        if (g->GetFocusedNode() != this) return;
    } else if (GetHasChildren() || !g->LoadOptions.CanNavigation) {
        return;
    }
    const Variant key = KeyValue;
    TdxTreeListNode* node = this;
    if (!g->IsBufferedMode()) {
        // Posting a pending edit on the way may reload the grid and free this node: from here
        // on the node is found again by its key.
        const bool browsing = link->DataSet()->State() == dsBrowse;
        if (!g->MoveDataSetToNode(this)) return;
        if (!browsing) node = key.IsNull() || key.IsEmpty() ? nullptr : g->FindNodeByKey(key);
    }
    g->EditingNode = node;
    g->EditingKeyValue = key;
    try {
        link->DataSet()->Delete();
    } catch (...) {
        g->EditingNode = nullptr;
        g->EditingKeyValue = Variant::Null();
        throw;
    }
}

bool TCustomdxDBGrid::LocateByKey(const Variant& key) {
    TDataSet* ds = FDataLink->DataSet();
    if (!ds || !ds->Active() || GetKeyField().empty()) return false;
    LocateInProgress = true;
    bool found = false;
    try {
        found = ds->Locate(GetKeyField(), key, {});
    } catch (...) {
        LocateInProgress = false;
        throw;
    }
    // Nothing moved, so no change will come to consume the flag.
    if (!found) LocateInProgress = false;
    return found;
}

void TCustomdxDBGrid::AddInsertedRecordNode(bool atEnd) {
    if (GroupColumnCount() > 0) {
        // Placing an inserted record among the groups comes with the grid's refresh code;
        // until then the grid shows it after the next reload.
        return;
    }
    TdxTreeListNode* focused = GetFocusedNode();
    TdxTreeListNode* node = atEnd || !focused ? Add() : Insert(focused->GetParent() ? nullptr : focused);
    LoadNodeValues(node);
    DoRefreshNodeData(node);
    EditingNode = node;
    EditingKeyValue = static_cast<TdxDBGridNode*>(node)->KeyValue;
    SetFocusedNode(node);
}

// --- sorting -------------------------------------------------------------------------------------

void TCustomdxDBGrid::PrepareColumnSort(TdxTreeListColumn* column) {
    // A plain click sorts by the clicked column alone; Shift with multi-sort adds it.
    if (!IsAutoSort() || IsHeaderClickAddingSort() || IsSortingLocked()) return;
    if (std::find(FGroupColumns.begin(), FGroupColumns.end(), column) != FGroupColumns.end()) return;
    ClearSortedColumns();
}

void TCustomdxDBGrid::ColumnSortedChanged(TdxTreeListColumn* column) {
    inherited::ColumnSortedChanged(column);
    if (IsAutoSort() && !IsSortingLocked()) SortingChanged();
}

void TCustomdxDBGrid::SortingChanged() {
    // The buffered rows stand in the dataset's order; sorting them is the dataset's business.
    if (IsBufferedMode() || GetSortedColumnCount() == 0) return;
    SortNodes(GroupColumnCount() == 0 ? -1 : GroupColumnCount(), GetSortedColumnIndex(0), IsSortedColumnDescending(0));
}

void TCustomdxDBGrid::GetNodeSortValue(TdxTreeListNode* node, int column, Variant& value) {
    GetNodeValue(node, column, value);
    if (value.IsString() && IsCaseInsensitive()) value = Variant(AnsiUpperCase(value.AsString()));
}

// --- leaving the grid ----------------------------------------------------------------------------

void TCustomdxDBGrid::DoExit() {
    if (FDataLink->Active()) {
        TDataSet* ds = FDataLink->DataSet();
        try {
            if (IsCancelOnExit() && ds->State() == dsInsert && !ds->Modified() && !FDataLink->Modified()) ds->Cancel();
            else FDataLink->UpdateRecord();
        } catch (...) {
            if (CanFocus()) SetFocus();
            throw;
        }
    }
    if (HideSelection && IsMultiSelect() && GetState() == tsEditing && GetSelectedCount() > 0) RepaintSelection();
    inherited::DoExit();
}
