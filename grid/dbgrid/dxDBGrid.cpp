// The data-aware grid: its data link, the registry of live grids, the answers to the dataset's
// notifications and the grouping bracket.

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "grid/dbgrid/dxDBGridPrivate.h"

#include <algorithm>

#include "grid/treelist/dxTLSort.h"
#include "platform/gui/Application.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TdxDBGridNode, TdxDBTreeListControlNode)
KAROMIL_IMPLEMENT_CLASS(TCustomdxDBGrid, TCustomdxDBTreeListControl)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridColumn, TdxDBTreeListColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridMaskColumn, TdxDBTreeListMaskColumn)
KAROMIL_IMPLEMENT_CLASS(TdxGridDataLink, TdxDBTreeListControlDataLink)

namespace {
std::vector<TCustomdxDBGrid*>& Registry() {
    static std::vector<TCustomdxDBGrid*> grids;
    return grids;
}
}  // namespace

// --- lifetime ------------------------------------------------------------------------------------

TCustomdxDBGrid::TCustomdxDBGrid(TComponent* owner)
    : TCustomdxDBTreeListControl(owner), FDataLink(std::make_unique<TdxGridDataLink>(this)) {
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
    FKeyIndex = std::make_unique<TdxDBGridKeyIndex>();
    Registry().push_back(this);
}

TCustomdxDBGrid::~TCustomdxDBGrid() {
    // The layout is saved here, while the grid's own layout values can still be written (the
    // tree list's destructor no longer reaches them). Sound: a store that fails is
    // reported through the application, neither thrown out of a destructor (that would end the
    // program) nor dropped silently; the clean-up goes on either way.
    try {
        SaveLayout();
    } catch (...) {
        Application->HandleException(this, std::current_exception());
    }
    auto& grids = Registry();
    grids.erase(std::remove(grids.begin(), grids.end(), this), grids.end());
    DestroyFilter();
    ClearCaches();
    // The link goes silent before the nodes and columns go.
    FDataLink->SetDataSource(nullptr);
    FGroupColumns.clear();
    DestroyFilter();
}

const std::vector<TCustomdxDBGrid*>& TCustomdxDBGrid::LiveGrids() { return Registry(); }

bool TCustomdxDBGrid::IsDataSetBusy(TDataSet* dataSet) {
    for (TCustomdxDBGrid* g : Registry())
        if (g->FDataLink->DataSet() == dataSet && g->IsDataBusy()) return true;
    return false;
}

void TCustomdxDBGrid::Loaded() {
    // Nothing is read from the dataset while the stored form is read: the records are loaded
    // once, at the end, after every property (options, key field, columns, grouping) arrived.
    {
        TRollback<bool> loading(GridLoading, true);
        BeginUpdate();
        TryFinally(
            [&] {
                {
                    TRollback<bool> noLayout(LayoutLoadSuppressed, true);
                    inherited::Loaded();
                }
                TRollback<bool> noSmart(NoSmartRefresh, true);
                RefreshGrouping();
                EnsureSingleSortedColumn();
                RestoreDefaultWidths();
                LoadLayout();
                if (IsAutoHeaderPanelHeight()) CalcAutoHeaderPanelRowCount();
            },
            [&] { EndUpdate(); });
    }
    // Sound: conditions read with the stored form are bound to the columns read after them and
    // take effect with the first load; left for the next filter change, the list would show every
    // record while the filter panel says it is filtered.
    if (FFilter && !FFilter->IsEmpty()) UpdateFilter();
    if (FDataLink->Active()) ReloadAll();
}

void TCustomdxDBGrid::LoadLayout() {
    if (!LayoutLoadSuppressed) inherited::LoadLayout();
}

void TCustomdxDBGrid::Notification(TComponent* component, TOperation operation) {
    TField* const key = KeyTField();
    TField* const preview = PreviewField();
    std::vector<TdxDBTreeListColumn*> lost;
    if (operation == opRemove && FDataLink)
        if (auto* field = dynamic_cast<TField*>(component))
            for (int i = 0; i < GetColumnCount(); ++i)
                if (auto* c = ColumnByIndex(i); c && c->GetField() == field) lost.push_back(c);
    inherited::Notification(component, operation);
    if (operation != opRemove || !FDataLink) return;
    if (component == FDataLink->DataSource()) {
        SetDataSource(nullptr);
        return;
    }
    auto* field = dynamic_cast<TField*>(component);
    if (!field) return;
    const bool keyLost = field == key && !IsBufferedMode() && FDataLink->Active();
    if (field == preview || keyLost)
        for (int i = 0; i < GetColumnCount(); ++i)
            if (auto* c = ColumnByIndex(i)) c->BindField(nullptr);
    TDataSet* ds = FDataLink->DataSet();
    if (lost.empty() || !ds || ds->ControlsDisabled() || IsDestroying()) return;
    // The columns find a field of the same name again (a dataset that rebuilds its fields).
    BeginUpdate();
    auto endUpdate = OnScopeExit([this] { EndUpdate(); });
    for (TdxDBTreeListColumn* c : lost) c->SetFieldName(c->GetFieldName());
    if (keyLost) ActiveChanged(ds->Active());
}

// --- published -----------------------------------------------------------------------------------

TDataSource* TCustomdxDBGrid::GetDataSource() const { return FDataLink->DataSource(); }

void TCustomdxDBGrid::SetDataSource(TDataSource* value) {
    if (value == FDataLink->DataSource()) return;
    // The selected records belong to the old dataset.
    ClearSelection();
    if (TDataSource* old = FDataLink->DataSource()) old->RemoveFreeNotification(this);
    FDataLink->SetDataSource(value);
    if (value) value->FreeNotification(this);
}

void TCustomdxDBGrid::SetDefaultFields(bool value) {
    if (value == FDefaultFields) return;
    FDefaultFields = value;
    BeginUpdate();
    auto endUpdate = OnScopeExit([this] { EndUpdate(); });
    // Default columns come and go with the fields: the grid shows the dataset's buffer.
    SetGridOptions(FOptions & ~(1u << egoLoadAllRecords));
    ClearGroupColumns();
    LayoutChanged();
    SetDefaultLayout(true);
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
    if (value) FollowListedRecord();
}

void TCustomdxDBGrid::DataSetChanged() {
    // A record shown before the change (or one being edited, inserted or deleted through the
    // grid) that the change takes out of the list is followed; a record the program moved the
    // dataset to on purpose, hidden already, is left current.
    // Sound: a record deleted through the dataset, not through the grid, has its row dropped by
    // a reload; the refresh of the record now current would leave the deleted one listed and
    // highlighted while every command acts on another.
    const bool deleted = NotedRecordDeleted();
    const bool wasListed = EditingNode || deleted || (IsNodeFilterActive() && CurrentRecordRow());
    if (!IsSelectionLocked() && OnChangeNodeEx) {
        CheckNodeChangeEx();
        ChangeNodeInfo = CurrentChangeNodeInfo();
    }
    if (SmartRefreshApplies() && !DataBusy && !LocateEcho && !deleted) {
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
    {
        TRollback<bool> refreshing(RefreshingData, true);
        ReloadPending = false;
        if (!SmartRefreshApplies() || deleted) ReloadKeepingGroups();
        if (!MovingByRecNo) LocateFocusedNodeByKey();
    }
    if (!MovingByRecNo && wasListed) FollowListedRecord();
    ShowFocusedRow();
}

void TCustomdxDBGrid::DataSetCheckBrowseMode() {
    FLeftNoted = false;
    TDataSet* ds = FDataLink->DataSet();
    if (DataBusy || LocateInProgress || IsBufferedMode() || !KeyTField() || !FDataLink->Active() || !ds ||
        ds->State() != dsBrowse || ds->IsEmpty())
        return;
    FLeftKey = KeyTField()->GetAsVariant();
    FLeftBookmark = ds->GetBookmark();
    FLeftNoted = !FLeftBookmark.empty();
}

bool TCustomdxDBGrid::NotedRecordDeleted() {
    if (!FLeftNoted) return false;
    FLeftNoted = false;
    TDataSet* ds = FDataLink->DataSet();
    if (!KeyTField() || !FDataLink->Active() || !ds || ds->State() != dsBrowse) return false;
    if (!ds->IsEmpty() && dxVarCompare(KeyTField()->GetAsVariant(), FLeftKey) == 0) return false;
    return FindNodeByKey(FLeftKey) && !ds->BookmarkValid(FLeftBookmark);
}

bool TCustomdxDBGrid::HasCurrentRecord() {
    TDataSet* ds = FDataLink->DataSet();
    return KeyTField() && FDataLink->Active() && ds && ds->Active() && !ds->IsEmpty();
}

TdxTreeListNode* TCustomdxDBGrid::CurrentRecordRow() { return HasCurrentRecord() ? RowOfCurrentRecord() : nullptr; }

TdxTreeListNode* TCustomdxDBGrid::RowOfCurrentRecord() {
    const Variant key = KeyTField()->GetAsVariant();
    // The focused row shows the current record after every change the grid followed: no search.
    TdxTreeListNode* focused = GetFocusedNode();
    while (focused && focused->GetHasChildren()) focused = focused->GetFirstChild();
    const Variant& shown = focused ? static_cast<TdxDBGridNode*>(focused)->KeyValue : key;
    if (focused && !shown.IsEmpty() && !key.IsEmpty() && dxVarCompare(shown, key) == 0) return focused;
    return FindNodeByKey(key);
}

void TCustomdxDBGrid::FollowListedRecord() {
    if (!IsNodeFilterActive() || !LoadOptions.CanNavigation || DataBusy || !HasCurrentRecord()) return;
    if (FDataLink->DataSet()->State() != dsBrowse || RowOfCurrentRecord()) return;
    // Sound: a current record the filter hides (a reopened table stands on its first record, an
    // edit or a new record left the filter) gives way to the highlighted row's record, or the
    // first listed one: left there, every command would act on a record the list does not show
    // and the next edit would write it into the highlighted row.
    for (bool again = false;; again = true) {
        {
            // Busy from the focus on: the row is followed below, once.
            TRollback<bool> busy(DataBusy, true);
            auto echoDone = OnScopeExit([this] { LocateInProgress = false; });
            TdxTreeListNode* node = GetFocusedNode();
            if (!node) {
                node = GetFirstNode();
                if (!node) return;  // nothing listed: nothing to follow
                TCustomdxTreeList::FocusNodeColumn(node, GetFocusedColumn(), true);
            }
            while (node->GetHasChildren()) node = node->GetFirstChild();
            if (MoveDataSetToNode(node) || again) return;
        }
        // Sound: the row's record is gone (another program deleted it): the list is read again
        // and the row to follow chosen among the records that are there; left, the row would
        // stay highlighted while the table stands on the hidden record.
        TRollback<bool> refreshing(RefreshingData, true);
        ReloadKeepingGroups();
    }
}

void TCustomdxDBGrid::RecordChanged(TField* field) {
    // Sound: the record is being changed, so the next change is its post, never the echo of the
    // grid's own move: taken for an echo, the post would not be refreshed and a card the edit
    // took out of the filter would stay listed, or out of place in the order.
    LocateEcho = false;
    FLeftNoted = false;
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

void TCustomdxDBGrid::LocateFocusedNodeByKey() {
    // Without navigation the focus does not follow the dataset in the loading modes.
    if (!LoadOptions.CanNavigation && !IsBufferedMode()) return;
    if (!KeyTField() || !KeyTField()->DataSet() || !KeyTField()->DataSet()->Active()) return;
    if (KeyTField()->DataSet()->IsEmpty()) return;
    const Variant key = KeyTField()->GetAsVariant();
    const auto keyEquals = [&key](TdxTreeListNode* n) {
        return n && dxVarCompare(static_cast<TdxDBGridNode*>(n)->KeyValue, key) == 0;
    };
    const bool seekDetail = dxIn(GetOptionsBehavior(), edgoSeekDetail);
    // A focused group row whose first record is the current one stays focused.
    auto* focused = static_cast<TdxDBGridNode*>(GetFocusedNode());
    if (!seekDetail && focused && focused->GetHasChildren() && keyEquals(focused)) return;
    // The focused record row is the current record's already: no search.
    if (focused && !focused->GetHasChildren() && keyEquals(focused)) return;
    TdxTreeListNode* node = FindNodeByKey(key);
    if (!node || node == focused) return;
    // The first record of a group is shown by its group row: the outermost one that is
    // hidden and starts with it too, so a collapsed group's row is the one focused.
    TdxTreeListNode* parent = node->GetParent();
    if (parent && parent->GetFirstChild() == node && keyEquals(parent)) {
        node = parent;
        while (!node->IsVisible() && node->GetParent() && keyEquals(node->GetParent())) node = node->GetParent();
    }
    // With seek-detail the record row itself.
    if (seekDetail)
        while (node->GetHasChildren()) node = node->GetFirstChild();
    if (node == focused) return;
    node->MakeVisible();
    SetFocusedNode(node);
}

void TCustomdxDBGrid::DoChangeNode(TdxTreeListNode* oldNode, TdxTreeListNode* node) {
    inherited::DoChangeNode(oldNode, node);
    FollowFocusedNode(node);
}

void TCustomdxDBGrid::FollowFocusedNode(TdxTreeListNode* node) {
    TDataSet* ds = FDataLink->DataSet();
    if (!node || IsBufferedMode() || !FDataLink->Active() || !ds || !ds->Active() || GridLoading) return;
    // Without navigation the dataset does not follow the focus in the loading modes.
    if (!LoadOptions.CanNavigation) return;
    // The focus came from the dataset (or the grid's own move): nothing to follow.
    if (Syncing || RefreshingData || LocateInProgress || MovingByRecNo || DataBusy) return;
    // An inserted record is never followed: moving away would post or lose it.
    if (ds->State() == dsInsert || node == EditingNode) return;
    // A pending edit is posted by the move and its notifications must reach the grid.
    const bool editPending = ds->State() == dsEdit;
    const Variant key = static_cast<TdxDBGridNode*>(node)->KeyValue;
    const TBookmark left = ds->GetBookmark();
    bool arrived = false;
    {
        TRollback<bool> busy(DataBusy, editPending ? DataBusy : true);
        auto echoDone = OnScopeExit([this] { LocateInProgress = false; });
        try {
            arrived = MoveDataSetToNode(node);
        } catch (const EDatabaseError&) {
            // Recovers a record left behind that is gone; any other failure is the user's to read.
            if (left.empty() || ds->BookmarkValid(left)) throw;
        }
    }
    if (!arrived && ds->Active() && ds->State() == dsBrowse) FollowAfterLostRecord(key);
}

// Sound: another program deleted the record the dataset stood on, which the dataset cannot
// leave, or the record of the row focused, which it cannot find: the list is read again and the
// focus goes where the dataset went. Left as it was, the list would highlight one card while
// the table stands on another, and every move from there would fail again.
void TCustomdxDBGrid::FollowAfterLostRecord(const Variant& key) {
    {
        TRollback<bool> refreshing(RefreshingData, true);
        ReloadKeepingGroups();
        TdxTreeListNode* node = key.IsEmpty() || key.IsNull() ? nullptr : FindNodeByKey(key);
        bool arrived = false;
        if (node) {
            TRollback<bool> busy(DataBusy, true);
            auto echoDone = OnScopeExit([this] { LocateInProgress = false; });
            arrived = MoveDataSetToNode(node);
        }
        if (arrived) TCustomdxTreeList::FocusNodeColumn(node, GetFocusedColumn(), true);
        else LocateFocusedNodeByKey();
    }
    FollowListedRecord();
    ShowFocusedRow();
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

void TCustomdxDBGrid::FocusNodeColumn(TdxTreeListNode* node, int column, bool makeVisible) {
    if (node && IsBufferedMode() && !Syncing && !RefreshingData && FDataLink->Active()) {
        TdxTreeListNode* focused = GetFocusedNode();
        if (focused && node != focused) {
            SetFocusedAbsoluteIndex(node->AbsoluteIndex());
            node = GetFocusedNode();
            if (!node) return;
        }
    }
    inherited::FocusNodeColumn(node, column, makeVisible);
}

void TCustomdxDBGrid::SetFocusedAbsoluteIndex(int index) {
    if (!IsBufferedMode()) {
        inherited::SetFocusedAbsoluteIndex(index);
        return;
    }
    if (Count() == 0 || !FDataLink->Active()) return;
    TdxTreeListNode* focused = GetFocusedNode();
    const int current = focused ? focused->AbsoluteIndex() : FDataLink->ActiveRecord();
    if (index == current) return;
    FDataLink->DataSet()->MoveBy(index - current);
    SyncFocusedNode();
}

void TCustomdxDBGrid::ScrollByWheel(bool up, int lineCount) {
    if (!IsBufferedMode()) {
        inherited::ScrollByWheel(up, lineCount);
        return;
    }
    if (up) FocusPriorNode(false);
    else FocusNextNode(false);
}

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
    // Sound: the change the delete sends is no echo of the move above (a Locate onto
    // the record the dataset already stood on leaves the echo flag set). Taken for one, it
    // would skip the refresh, and the deleted record's row would stay in the grid.
    g->LocateEcho = false;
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

// --- sorting -------------------------------------------------------------------------------------

void TCustomdxDBGrid::PrepareColumnSort(TdxTreeListColumn* column) {
    // A plain click sorts by the clicked column alone; Shift with multi-sort adds it.
    if (!IsAutoSort() || IsHeaderClickAddingSort() || IsSortingLocked()) return;
    if (IsGroupColumn(column)) return;
    ClearSortedColumns();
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

// --- the grid's data link ------------------------------------------------------------------------

TdxGridDataLink::TdxGridDataLink(TCustomdxDBGrid* grid) : TdxDBTreeListControlDataLink(grid) {}

TCustomdxDBGrid* TdxGridDataLink::GetGrid() const { return static_cast<TCustomdxDBGrid*>(Control()); }

void TdxGridDataLink::FocusControl(TField*& field) {
    TCustomdxDBGrid* grid = GetGrid();
    if (!field || !grid->LoadOptions.CanNavigation) return;
    if (!grid->IsBufferedMode())
        if (TdxTreeListNode* node = grid->GetFocusedNode()) {
            while (node->GetHasChildren()) node = node->GetFirstChild();
            node->SetFocused(true);
            node->MakeVisible();
        }
    if (grid->IsRowSelect()) return;
    if (grid->IsNewItemRowShown()) grid->SetNewItemRowActive(true);
    grid->FocusColumnOfField(field);
    if (grid->GetFocusedField() == field && grid->CanScroll()) {
        field = nullptr;
        grid->ShowEditor();
    }
}

void TdxGridDataLink::LayoutChanged() {
    TCustomdxDBGrid* grid = GetGrid();
    const bool grouping = !grid->IsBufferedMode();
    if (grouping) grid->BeginGrouping();
    // Sound: the grouping bracket is always closed again (left open, no change would
    // ever reload the grid after a dataset's layout change).
    TryFinally([&] { grid->LayoutChanged(); },
        [&] {
            if (grouping) grid->EndGrouping();
            grid->NoSmartRefresh = false;
        });
    if (grid->IsBufferedMode() || grid->GroupingLockCount() > 0) TDataLink::LayoutChanged();
}

// --- selection bracket, headers, columns and custom drawing --------------------------------------

void TCustomdxDBGrid::BeginSelection() {
    if (!IsSelectionLocked() && OnChangeNodeEx) ChangeNodeInfo = CurrentChangeNodeInfo();
    inherited::BeginSelection();
}

void TCustomdxDBGrid::EndSelection() {
    inherited::EndSelection();
    if (!IsSelectionLocked() && OnChangeNodeEx && !IsDestroying()) CheckNodeChangeEx();
}

void TCustomdxDBGrid::HeaderClick(int header) {
    if (OnColumnClick) OnColumnClick(this, ColumnByIndex(header));
    inherited::HeaderClick(header);
    ShowFocusedRow();
}

void TCustomdxDBGrid::HideHeader(int header) {
    inherited::HideHeader(header);
    if (OnHideColumn && header >= 0 && header < GetColumnCount()) OnHideColumn(this, ColumnByIndex(header));
}

void TCustomdxDBGrid::ShowHeader(int band, int row, int header, int col) {
    inherited::ShowHeader(band, row, header, col);
    if (OnShowColumn && header >= 0 && header < GetColumnCount()) OnShowColumn(this, ColumnByIndex(header));
}

bool TCustomdxDBGrid::IsCustomDrawCell(TdxTreeListNode* node, int header) {
    return inherited::IsCustomDrawCell(node, header) || bool(OnCustomDraw);
}

void TCustomdxDBGrid::DoCustomDrawCell(TdxTreeListCustomDrawCell& cell) {
    if (OnCustomDraw) {
        TdxDBTreeListColumn* column = nullptr;
        if (cell.Node && cell.Node->GetHasChildren() && GroupColumn(cell.Node->Level()))
            column = GroupColumn(cell.Node->Level());
        else if (cell.Column >= 0 && cell.Column < GetColumnCount()) column = ColumnByIndex(cell.Column);
        OnCustomDraw(this, cell.Canvas, cell.Rect, cell.Node, column, cell.Text, cell.Font, cell.Color, cell.Selected,
            cell.Focused, cell.Done);
    }
    if (!cell.Done) inherited::DoCustomDrawCell(cell);
}

void TCustomdxDBGrid::AssignColumns(TCustomdxTreeListControl* source) {
    BeginUpdate();
    TryFinally(
        [&] {
            BeginGrouping();
            TryFinally(
                [&] {
                    while (!FGroupColumns.empty()) RemoveGroupColumn(GroupColumnCount() - 1);
                    inherited::AssignColumns(source);
                    // The copies carry the source's group indexes; the grouping is rebuilt by
                    // column name in the source's group order.
                    for (int i = 0; i < GetColumnCount(); ++i)
                        if (auto* c = ColumnByIndex(i)) c->StoreGroupIndex(-1);
                    FGroupColumns.clear();
                    if (auto* grid = dynamic_cast<TCustomdxDBGrid*>(source))
                        for (TdxDBTreeListColumn* from : grid->GroupColumns())
                            if (auto* own = dynamic_cast<TdxDBTreeListColumn*>(FindColumnByName(from->GetName())))
                                InsertGroupColumn(GroupColumnCount(), own);
                },
                [&] { EndGrouping(); });
        },
        [&] { EndUpdate(); });
}

// --- rows as text --------------------------------------------------------------------------------

void TCustomdxDBGrid::SaveAllRowsToStrings(TStrings* list) {
    if (IsBufferedMode()) SaveRecordsToStrings(list, false);
    else inherited::SaveAllRowsToStrings(list);
}

void TCustomdxDBGrid::SaveSelectedRowsToStrings(TStrings* list) {
    if (IsBufferedMode() && IsMultiSelect()) SaveRecordsToStrings(list, true);
    else inherited::SaveSelectedRowsToStrings(list);
}

void TCustomdxDBGrid::SaveRecordsToStrings(TStrings* list, bool selectedOnly) {
    {
        // The header line as the tree list writes it (the buffer rows after it are not wanted).
        TStringList head;
        inherited::SaveAllRowsToStrings(&head);
        list->Add(head.GetCount() > 0 ? head.Strings(0) : std::string());
    }
    TDataSet* ds = FDataLink->DataSet();
    if (!FDataLink->Active() || !ds) return;
    // The visible columns in display order, as the header line lists them.
    int visible = 0;
    for (int b = 0; b < GetBandCount(); ++b)
        for (int r = 0; r < GetBandRowCount(b); ++r) visible += GetHeaderColCount(b, r);
    std::vector<TdxDBTreeListColumn*> columns;
    for (int i = 0; i < visible; ++i)
        if (auto* c = ColumnByIndex(GetAbsoluteIndex(i))) columns.push_back(c);
    auto addCurrent = [&] {
        std::string line;
        for (size_t i = 0; i < columns.size(); ++i) {
            TdxDBTreeListColumn* c = columns[i];
            std::string shown, text;
            c->GetNodeText(nullptr, shown);
            c->ValueToText(Variant(shown), text);
            if (c->OnGetText) c->OnGetText(c, nullptr, text);
            line += (i ? "\t" : "") + RowTextField(text);
        }
        list->Add(line);
    };
    ds->DisableControls();
    const TBookmark bookmark = ds->GetBookmark();
    TryFinally(
        [&] {
            if (!selectedOnly) {
                for (ds->First(); !ds->Eof(); ds->Next()) addCurrent();
                return;
            }
            for (int i = 0; i < SelectionList()->GetCount(); ++i) {
                const TBookmark selected = SelectionList()->Strings(i);
                if (!ds->BookmarkValid(selected)) continue;
                ds->GotoBookmark(selected);
                addCurrent();
            }
        },
        [&] {
            if (!bookmark.empty() && ds->BookmarkValid(bookmark)) ds->GotoBookmark(bookmark);
            ds->EnableControls();
        });
}
