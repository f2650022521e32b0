#pragma once
// TCustomdxDBGrid: the data-aware grid's answers to the control's operations (dxDBCtrl.h):
// its data link, the loading modes, load-all with group nodes, node values and texts, and the
// answers to the dataset's notifications. Also the grid's node (TdxDBGridNode) and its two
// plain column classes (TdxDBGridColumn, TdxDBGridMaskColumn).
//
// Loading modes: buffered (the nodes are the data link's buffer rows), partial (a window of
// records) and load-all (every record a node; grouping always loads all). Load-all keys each
// record node by KeyField; a KeyField must name a field of unique, non-Null values.
//
// The grid guards its own dataset moves with busy flags (DataBusy, LocateInProgress,
// MovingByRecNo, Syncing, RefreshingData) so that the notifications they cause do not reload
// it; each is released on every path. Several grids may share one dataset: while one of them
// is busy, the other load-all grids answer a change with DataSetScrolled(0) instead of
// reloading (IsDataSetBusy over the registry of live grids).
//
// The load calls the filter's, the summaries' and the grouping's steps by name; they are
// declared with the load and defined with their parts. Selection and
// deletion, summaries, grouping with the group panel, the layout values and partial loading
// live in dxDBGridSelect.cpp, dxDBGridSummary.cpp, dxDBGridGroup.cpp and dxDBGridPartial.cpp;
// reload and refresh in dxDBGridRefresh.cpp, sorting in dxDBGridSort.cpp. GUI thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grid/dbgrid/dxDBCtrl.h"
#include "grid/dbgrid/dxDBGridOptions.h"
#include "grid/dbgrid/dxDBGridSummary.h"

class TCustomdxDBGrid;
class TdxDBGridFilter;
class TdxDBGridKeyIndex;
class TdxDBGridFilterPopupListBox;

// The grid's node: a node with children is a group node.
class TdxDBGridNode : public TdxDBTreeListControlNode {
    KAROMIL_CLASS(TdxDBGridNode, TdxDBTreeListControlNode)
public:
    explicit TdxDBGridNode(TCustomdxTreeList* owner) : TdxDBTreeListControlNode(owner) {}

    Variant GroupValue;  // a group node's value of its level's group column
    double SummaryValue = 0;
    bool HasSummaryValue = false;
    int SummaryCount = 0;  // the values the group summary took
    int RecordIndex = 0;  // load order of the record; a group node takes its first record's
    struct TSummaryItemValue {
        double Value = 0;
        bool HasValue = false;
        int Count = 0;
    };
    std::vector<TSummaryItemValue> SummaryItemValues;

    // Deletes the node's record: the dataset is moved to it first; a group node, or a record
    // the dataset cannot be brought to, deletes nothing.
    void DeleteRecord() override;
};

// The grid-only behaviours of loading; the grid's option sets map onto them.
struct TdxDBGridLoadOptions {
    bool CanInsert = false;
    bool CancelOnExit = false;
    bool CanNavigation = false;
    bool CollapsedReload = false;
    bool LoadAllRecords = false;
    bool ResetColumnFocus = false;
    bool ShowHourGlass = false;
    bool SmartRefresh = false;
    bool SmartReload = false;
    bool SyncSelection = false;
    bool UseBookmarks = false;
    bool UseLocate = false;
};

// The focused record as last reported by OnChangeNodeEx.
struct TdxChangeNodeInfo {
    int Level = -1;
    bool Selected = false;
    Variant Id;
};

// The grid's data link: a field's FocusControl focuses the field's column, and a layout change
// of the dataset regroups the loaded nodes.
class TdxGridDataLink : public TdxDBTreeListControlDataLink {
    KAROMIL_CLASS(TdxGridDataLink, TdxDBTreeListControlDataLink)
public:
    explicit TdxGridDataLink(TCustomdxDBGrid* grid);
    TCustomdxDBGrid* GetGrid() const;

protected:
    void FocusControl(TField*& field) override;
    void LayoutChanged() override;
};

using TdxGetGroupTextEvent = std::function<void(TObject* sender, TdxTreeListNode* node, std::string& text)>;

class TCustomdxDBGrid : public TCustomdxDBTreeListControl {
    KAROMIL_CLASS(TCustomdxDBGrid, TCustomdxDBTreeListControl)
public:
    explicit TCustomdxDBGrid(TComponent* owner);
    ~TCustomdxDBGrid() override;

    // --- published
    TDataSource* GetDataSource() const override;
    void SetDataSource(TDataSource* value);
    bool GetDefaultFields() const override { return FDefaultFields; }
    void SetDefaultFields(bool value);
    bool GetPartialLoad() const noexcept { return FPartialLoad; }
    void SetPartialLoad(bool value);
    // The grid-only switches of the option sets below (kept in step by their setters).
    TdxDBGridLoadOptions LoadOptions;

    // --- option sets (dxDBGridOptions.h); the old-style pair mirrors the four published ones
    TdxDBGridOptionsBehavior GetOptionsBehavior() const noexcept { return FOptionsBehavior; }
    TdxDBGridOptionsCustomize GetOptionsCustomize() const noexcept { return FOptionsCustomize; }
    TdxDBGridOptionsDB GetOptionsDB() const noexcept { return FOptionsDB; }
    TdxDBGridOptionsView GetOptionsView() const noexcept { return FOptionsView; }
    TdxDBGridOptions GetGridOptions() const noexcept { return FOptions; }
    TdxDBGridOptionsEx GetGridOptionsEx() const noexcept { return FOptionsEx; }
    void SetOptionsBehavior(TdxDBGridOptionsBehavior value);
    void SetOptionsCustomize(TdxDBGridOptionsCustomize value);
    void SetOptionsDB(TdxDBGridOptionsDB value);
    void SetOptionsView(TdxDBGridOptionsView value);
    // The old-style sets (named apart from the tree list's own internal SetOptions).
    void SetGridOptions(TdxDBGridOptions value);
    void SetGridOptionsEx(TdxDBGridOptionsEx value);
    bool GetUseBookmarks() const noexcept { return dxIn(FOptionsDB, edgoUseBookmarks); }
    void SetUseBookmarks(bool value);
    TdxGetGroupTextEvent OnGetGroupText;
    std::string SummarySeparator;
    TColor GroupPanelColor = clBtnShadow, GroupPanelFontColor = clBtnFace;
    int PartialLoadBufferCount = 0;

    // --- modes
    bool CanBuffer();
    bool IsBufferedMode() override { return CanBuffer() && !FPartialLoad; }
    bool IsPartialMode() { return CanBuffer() && FPartialLoad; }
    bool IsLoadAllMode() { return !CanBuffer(); }

    // --- state (the flags of the notification answers)
    bool DataBusy = false;
    bool LocateInProgress = false;
    bool LocateEcho = false;
    bool MovingByRecNo = false;
    bool Syncing = false;
    bool RefreshingData = false;
    TdxTreeListNode* EditingNode = nullptr;
    Variant EditingKeyValue;
    TdxChangeNodeInfo ChangeNodeInfo;
    // Records counted by the last load (only those passing the filter while it is active).
    int RecordCount = 0;
    // The load order a record node added since the last read takes: after every record read
    // and every node added before it (RecordIndex, dxDBGridLoadOrderPrivate.h).
    int NextLoadPlace = 0;
    Variant SavedTopKey;
    int SavedTopLevel = 0;
    int LastRecordColumn = -1;
    bool SmartReloadRequested = false;
    // A reload asked for while the dataset was being edited; it runs when the dataset is
    // back in browse state.
    bool ReloadPending = false;

    // --- group columns, in group order
    const std::vector<TdxDBTreeListColumn*>& GroupColumns() const noexcept { return FGroupColumns; }
    int GroupColumnCount() const noexcept { return int(FGroupColumns.size()); }
    TdxDBTreeListColumn* GroupColumn(int level) const;
    bool InsertGroupColumn(int index, TdxDBTreeListColumn* column);
    void RemoveGroupColumn(int index);

    // --- the registry of live grids
    // True when a live grid on dataSet answers IsDataBusy.
    static bool IsDataSetBusy(TDataSet* dataSet);
    static const std::vector<TCustomdxDBGrid*>& LiveGrids();

    // --- answers to the control
    TdxDBTreeListControlDataLink* GetDataLink() const override { return FDataLink.get(); }
    bool IsCancelOnExit() override { return LoadOptions.CancelOnExit; }
    bool CanInsert() override { return LoadOptions.CanInsert; }
    bool CanNavigate() override { return IsBufferedMode() || LoadOptions.CanNavigation; }
    bool IsKeyFieldMissing() override { return !KeyTField() && !IsBufferedMode(); }
    bool AreAllRecordsLoaded() override;
    bool IsSelectionByBookmarks() override { return LoadOptions.UseBookmarks || IsBufferedMode(); }
    void SetDataBusy(bool value) override { DataBusy = value; }
    bool IsDataBusy() override { return DataBusy || LocateInProgress; }
    void ActiveChanged(bool value) override;
    void DataSetChanged() override;
    void RecordChanged(TField* field) override;
    void DataSetScrolled(int distance) override;
    void DataSetCheckBrowseMode() override;
    void DoChangeNodeEx() override;
    void GroupColumnChanged(TdxDBTreeListColumn* column) override;
    void ChangeGroupIndex(TdxDBTreeListColumn* column, int newIndex) override;
    void ClearGroupColumns() override;
    TClass GetDefaultColumnClass() const override;
    TClass GetColumnClassForField(TField* field) const override;

    // --- loading
    // Every record a node (under its group nodes); oldNodes are record nodes sorted by
    // KeyValue, reused when their record lands under the same group node again.
    virtual void LoadAllRecords(std::vector<TdxTreeListNode*>* oldNodes);
    // Among firstSibling and its siblings (in group order) the one whose GroupValue equals
    // value; else found is where a new group node goes (nullptr: at the end).
    bool FindGroupNode(
        TdxTreeListNode* firstSibling, const Variant& value, int startIndex, bool descending, TdxTreeListNode*& found);
    // Null (and Unassigned) first; texts folded when case-insensitive; a failed comparison
    // orders the node value first.
    int CompareGroupValues(const Variant& nodeValue, const Variant& value);
    // Every group node takes the KeyValue and RecordIndex of its first child.
    void PropagateGroupKeys();
    // Clears the nodes and loads again (the top row comes back by key and level).
    virtual void FullReload() { ReloadAll(); }
    // Loads again keeping the group nodes, and so their expanded state.
    virtual void ReloadKeepingGroups();
    // The node of the current record becomes the focused node.
    virtual void LocateFocusedNodeByKey();
    // After the dataset was opened or a listed record changed: when the filter hides the
    // current record, the dataset moves to the focused row's record (the first row when none is
    // focused), so that the highlighted row is the record the program acts on.
    void FollowListedRecord();
    // The dataset is open with a current record the grid can find by its key.
    bool HasCurrentRecord();
    // The current record's row, filtered or not; nullptr when it has none (the filter hides it)
    // or there is no current record.
    TdxTreeListNode* CurrentRecordRow();
    // The record current when the dataset last left a record in browse state is gone and
    // still has a row: the change at hand deleted it (the note is used up).
    bool NotedRecordDeleted();
    // Sound: the highlighted row is scrolled into view after a change that moved it in the
    // order or took the rows around it away; left where the page stood, the row the commands act
    // on would be off the screen, or the page would show no row at all.
    void ShowFocusedRow();
    // The focused node follows the dataset.
    void SyncFocusedNode();
    // Moves the dataset to the record with key; the change it causes is the grid's own echo.
    bool LocateByKey(const Variant& key);
    // The record node with key (the first in tree order when several carry it): from the key
    // index when it can tell, else by a walk of the tree.
    TdxDBGridNode* FindNodeByKey(const Variant& key) const;
    // Brings the dataset to the node's record: by key when the grid locates, else by its load
    // position. False when the dataset does not stand on that record afterwards (a record
    // reached by position must still carry the node's key, so a moved table never loses the
    // wrong record).
    bool MoveDataSetToNode(TdxTreeListNode* node);
    // The dataset follows the focused node (load-all and partial modes; the buffered mode's
    // rows are the dataset's own).
    void FollowFocusedNode(TdxTreeListNode* node);
    // The row's record, or the one the dataset stood on, is gone (another program deleted it):
    // the list is read again and the focus goes to the record with key, else to the current one.
    void FollowAfterLostRecord(const Variant& key);
    // Buffered rows are the dataset's own: focusing another row moves the dataset by the
    // difference, and the focus follows its current record.
    void FocusNodeColumn(TdxTreeListNode* node, int column, bool makeVisible) override;
    void SetFocusedAbsoluteIndex(int index) override;
    // Buffered: one notch moves the focus (and the dataset) by one record, whatever the
    // system's wheel line count.
    void ScrollByWheel(bool up, int lineCount) override;

    // --- steps of the load that the filter, summaries, grouping and partial loading carry out
    // (not virtual: nothing replaces them)
    // The dataset follows a node by Locate on the key (else by moving record by record).
    bool CanLocate() {
        return KeyTField() && (LoadOptions.UseLocate || LoadOptions.SmartRefresh || IsNodeFilterActive());
    }
    bool SmartRefreshApplies();
    void SmartRefresh();
    void PartialLoad(int mode, int placement);
    bool IsNodeFilterActive();
    void BindFilterColumns();
    bool FilterNode(TdxTreeListNode* node);
    bool NodeMatchesFilter(TdxTreeListNode* node);
    void ResetNodeFilter();
    void DestroyFilter();
    bool HasFilterPanel();
    bool IsSortedBySummary(int level);
    void BeginGrouping();
    void EndGrouping();
    void RestoreNodeSelection(TdxTreeListNode* node);
    void SelectFocusedNode();
    void AccumulateGroupSummaries(TdxTreeListNode* node);
    void AccumulateFooterSummaries();
    // Some column sums up a footer (records need not be added up otherwise).
    bool HasFooterSummaries();
    void FinishSummaries(bool smartReload);
    void ClearNodeData();
    // Adds the node of a record being inserted (at the end when the dataset is at EOF).
    void AddInsertedRecordNode(bool atEnd);

    // --- overrides of the tree list
    TdxTreeListNode* CreateNode() override;
    bool IsGroupNode(TdxTreeListNode* node) override { return node && node->GetHasChildren(); }
    void GetNodeValue(TdxTreeListNode* node, int column, Variant& value) override;
    void GetNodeString(TdxTreeListNode* node, int column, std::string& text) override;
    void GetPreviewText(TdxTreeListNode* node, std::string& text) override;
    int GetCellAlignment(TdxTreeListNode* node, int header) override;
    TColor GetGridLineColor() override;
    void RemoveColumn(TdxTreeListColumn* column) override;
    void LayoutRecalculated() override;
    void DoChangeNode(TdxTreeListNode* oldNode, TdxTreeListNode* node) override;

    // --- sorting: the record level below the groups is sorted by the sorted columns
    bool IsMultiSort() override { return dxIn(FOptionsBehavior, edgoMultiSort) && !IsBufferedMode(); }
    void PrepareColumnSort(TdxTreeListColumn* column) override;
    void ColumnSortedChanged(TdxTreeListColumn* column) override;
    void SortingChanged() override;
    // The node's stored value; a text upper-cased when the grid is case-insensitive.
    void GetNodeSortValue(TdxTreeListNode* node, int column, Variant& value) override;
    bool CanKeepSortOrder(int column) override;
    bool GetNodeSortTexts(
        const std::vector<TdxTreeListNode*>& nodes, int column, std::vector<std::string_view>& texts) override;
    void SelectedCountChanged() override;
    void Loaded() override;

    // --- keyboard, mouse and the record-buffer view (dxDBGridKeys.cpp)
    // The key pipeline: OnKeyDown fires once, first; then Ctrl+Delete deletes, Esc resets the
    // record, and the arrows, Insert, Home and End insert, append, post or cancel a new record
    // nobody typed into, extend the buffered selection, or fold group rows. Dataset errors
    // propagate after the handler, the selection bracket and HandlingKey are restored.
    void KeyDown(WORD& key, TShiftState shift) override;
    // A left double click on a record row fires OnDblClick and nothing else (no editor, no
    // toggling): True when the press was answered so. MouseDown asks it after the group panel.
    bool DblClickRecordRow(TMouseButton button, TShiftState shift, int x, int y);
    // Shift with Page Up, Page Down, Home or End in a buffered multi-select grid: the direction
    // and the number of records the selection grows by (0: to the dataset's end). False for
    // other keys.
    bool GetRangeKeyStep(WORD key, bool& backward, int& count);
    // Set while the buffered view brings its node count in step with the buffer.
    bool InSyncNodes = false;
    // Buffered mode: the buffer holds the rows that fit (FullRows); the nodes are its rows.
    void CalcVisibleRows() override;
    void UpdateScrollBars() override;
    // Adds root nodes or frees the last ones until there are count, then repaints.
    void SyncNodeCount(int count);
    int GetVisibleRowCount() override;
    void GetRowsRect(TRect& rect) override;
    // Buffered: the thumb follows RecNo (sequenced datasets) or stands at one of five places.
    void GetVertScrollInfo(int& min, int& max, int& page, int& pos) override;
    bool IsFirstNode(TdxTreeListNode* node) override;
    bool IsLastNode(TdxTreeListNode* node) override;
    bool IsFirstNodeFocused() override;
    bool IsLastNodeFocused() override;
    // Buffered: the scroll-bar requests become dataset moves.
    void WMVScroll(TMessage& message);
    void Dispatch(TMessage& message) override;

    // --- editing, search and horizontal scrolling (dxDBGridEdit.cpp)
    // May the focused cell change now: navigation allowed, a key field where one is needed,
    // an active writable link, a bound modifiable field (or a lookup whose key fields are),
    // no blob the column cannot edit, not an empty read-only dataset; then the record is put
    // into edit mode and the link marked modified.
    bool CanEditorModify() override;
    bool IsEditorCharValid(char32_t key) override;
    bool IsDataReadOnly() override;
    // Group rows and a grid that may not navigate are not edited.
    void DoEditing(TdxTreeListNode* node, bool& allow) override;
    bool IsEditorShowing() override;
    // The editor's value goes into the field (only while the link is modified and the dataset
    // edits) and the cell shows the field's text; a node freed by the post is left alone.
    void AssignEditValue(TdxTreeListNode* node, int column, const Variant& value, TdxInplaceEdit* editor) override;
    void InitEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    // Editing the new-item row inserts a record.
    void DoNewItemRowEditing(bool& allow) override;
    void NewItemRowEditingHook() override;
    bool CanCollapseFocused(TdxTreeListNode* node) override;
    bool IsDragScroll() override;
    // Scrolling takes the focus first; False when it stays elsewhere (a refused value).
    bool CanScroll() override;
    // Not every record loaded: the search walks the dataset from the current record (direction
    // 0), backwards (1) or forwards (other), wrapping once; nothing found leaves the dataset
    // where it was. Node stays nil: the grid follows the dataset.
    bool FindNodeByText(int column, const std::string& text, TdxTreeListNode*& node, int direction) override;
    void RefreshEditorValue() override;
    // A record's values changed: the node is read again and an unmodified editor shows the
    // field's new value.
    void RefreshRecord(TField* field, TdxTreeListNode*& node);
    // Set while the editor's own question puts the record into edit mode.
    bool EditorEnteringEdit = false;
    bool IsDblClickEnabled() override { return dxIn(FOptionsBehavior, edgoDblClick); }
    // Horizontal scrolling by whole columns (line and thumb codes).
    void WMHScroll(TMessage& message);
    // The column step of WMHScroll: the left coordinate that shows the column next to the one
    // under position (backward or forward) at the view's left edge.
    int ColumnStepLeftCoord(int position, bool backward);
    void DoStartDrag(TDragObject*& dragObject) override;

    // --- reload, refresh and node maintenance (dxDBGridRefresh.cpp)
    // Set while the grid itself deletes records or recalculates summary groups: a change then
    // reloads instead of refreshing one node.
    bool NoSmartRefresh = false;
    TNotifyEvent OnReloadGroupList;
    // Full reload: the nodes (unless a smart reload regroups them), the selection and the
    // field bindings go, every record is read again; OnReloadGroupList after it.
    virtual void ReloadAll();
    // One edited record is refreshed in place and moved to its group (SmartRefresh).
    virtual void MoveAfterEdit(TdxTreeListNode* node);
    // The sort after an edit of one record in a list without groups, by moving only its node
    // (PlaceKeptNode); false when the whole list must be sorted again (SortingChanged).
    bool PlaceEditedNode(TdxTreeListNode* node);
    void RefreshRecordNode(TdxTreeListNode*& node) override;
    // Set by RefreshRecordNode: the record came back with every value the node had.
    bool RefreshKeptValues = false;
    // After a refresh that changed no value: a sort of the records would move none of them
    // and no group order needs making again.
    bool OrderStandsAfterRefresh();
    // Frees node together with every ancestor it would leave without children.
    void FreeNodeWithEmptyAncestors(TdxTreeListNode* node);
    // The footer summaries accumulate one record node's stored values (after an edit moved
    // it); False when no column has a footer summary.
    bool AccumulateFooterFromNode(TdxTreeListNode* node);
    std::vector<std::pair<double, bool>> SaveFooters();
    void RestoreFooters(const std::vector<std::pair<double, bool>>& saved);
    // Sorting (dxDBGridSort.cpp): the records below the groups sort by one column (several
    // with multi-sort); group columns keep their groups' order.
    std::function<void(TObject* sender, TdxDBTreeListColumn* column, bool& allow)> OnColumnSorting;
    void ClearSortedColumns() override;
    // Equal sort values: the smaller key first; nodes without a key keep their order.
    int CompareEqualNodes(TdxTreeListNode* node1, TdxTreeListNode* node2) override;
    // By key, then identity, when every node has a key (a node being inserted has none).
    bool RankEqualNodes(const std::vector<TdxTreeListNode*>& nodes, std::vector<int64_t>& ranks) override;
    void SortNodes(int level, int column, bool descending) override;
    bool CanColumnSort(TdxTreeListColumn* column) override;
    bool IsAutoSort() override;
    // Without multi-sort only the first sorted non-group column keeps its sort (after loading).
    void EnsureSingleSortedColumn();
    TdxDBTreeListColumn* GetRecordSortColumn();
    void SortGroupsBySummary();
    // Buffered and partial grids show the dataset's order: record sorting goes.
    void ClearRecordSorting();
    bool IsGroupColumn(const TdxTreeListColumn* column) const;
    bool UseMultiSort(int column) override;
    // The grid itself (dxDBGrid.cpp): events of headers, columns and cells.
    using TdxDBGridColumnEvent = std::function<void(TObject* sender, TdxDBTreeListColumn* column)>;
    TdxDBGridColumnEvent OnColumnClick, OnHideColumn, OnShowColumn;
    std::function<void(TObject* sender, TCanvas* canvas, const TRect& rect, TdxTreeListNode* node,
        TdxDBTreeListColumn* column, const std::string& text, TFont* font, TColor& color, bool selected, bool focused,
        bool& done)>
        OnCustomDraw;
    int GroupingLockCount() const noexcept { return FGroupingLock; }
    void BeginSelection() override;
    void EndSelection() override;
    // The sort a click sets leaves the highlighted row in view.
    void HeaderClick(int header) override;
    void HideHeader(int header) override;
    void ShowHeader(int band, int row, int header, int col) override;
    bool IsCustomDrawCell(TdxTreeListNode* node, int header) override;
    // On a group row the column given to OnCustomDraw is the grouping column of that level.
    void DoCustomDrawCell(TdxTreeListCustomDrawCell& cell) override;
    // Copies the columns, then groups by the same-named columns in the source's group order.
    void AssignColumns(TCustomdxTreeListControl* source) override;
    // While the stored form is read the layout store is not read yet (Loaded reads it last).
    void LoadLayout() override;
    bool LayoutLoadSuppressed = false;
    // Buffered grids hold only the visible records: the rows are walked in the dataset.
    void SaveAllRowsToStrings(TStrings* list) override;
    void SaveSelectedRowsToStrings(TStrings* list) override;
    void SaveRecordsToStrings(TStrings* list, bool selectedOnly);

    // --- selection, deletion, summaries, grouping and partial loading
    // Selection (dxDBGridSelect.cpp). SelectionList holds bookmarks sorted by CompareBookmarks
    // (IsSelectionByBookmarks; outside buffered mode each with its node as object), or nodes
    // sorted by identity with empty strings.
    std::string SelectionAnchorBookmark;
    TStringList SavedBookmarks;  // the selection kept across a reload, by bookmark
    std::vector<Variant> SavedKeys;  // ... by key value, sorted by dxVarCompare
    std::string GetSelectedBookmark(int index) const;
    bool FindSelectedBookmark(const std::string& bookmark, int& index);
    bool FindSelectedNode(TdxTreeListNode* node, int& index);
    void SaveSelection();
    bool RestoreSelectedBookmark(TdxTreeListNode* node, const std::string& bookmark, bool atFront);
    bool RestoreSelectedKey(TdxTreeListNode* node);
    void ClearKeyValues();
    void RemoveDuplicateSelection(bool clearNodes);
    // After a load: what was restored put in order again, what was not restored forgotten.
    void EndRestoreSelection();
    // Shift with Page Up/Down, Home or End in buffered mode: selects by walking the dataset
    // from the anchor (count 0: to the dataset's end).
    void SelectRecordsFromAnchor(bool backward, int count);
    // The question before deleting (edgoConfirmDelete): False only for Cancel.
    bool ConfirmDelete();
    int GetSelectedCount() override;
    TdxTreeListNode* GetSelectedNode(int index) override;
    void ClearSelection() override;
    bool CanSelectNodeRange() override { return !IsBufferedMode(); }
    bool CanNodeSelected(TdxTreeListNode* node) override;
    int CompareWithSelectionAnchor(TdxTreeListNode* node) override;
    void RepaintSelection() override;
    bool IsNodeSelected(TdxTreeListNode* node) override;
    void SetNodeSelected(TdxTreeListNode* node, bool value) override;
    void SelectRange(TdxTreeListNode* node1, TdxTreeListNode* node2) override;
    void SetSelectionAnchor(TdxTreeListNode* node) override;
    void DeleteSelection() override;
    void NodeDeleted(TdxTreeListNode* node, TdxTreeListNode* prevNode, TdxTreeListNode* nextVisibleNode, bool isLast,
        bool wasVisible) override;

    // Summaries (dxDBGridSummary.cpp).
    TdxDBGridSummaryGroups* SummaryGroups() const noexcept { return FSummaryGroups.get(); }
    TNotifyEvent OnClearNodeData;
    std::function<void(TObject* sender, TdxTreeListNode* node, double& value, TDataSet* dataSet)> OnGroupSummary;
    TdxDBGridSummaryGroup* GetColumnSummaryGroup(TdxDBTreeListColumn* column);
    void BindSummaryFields() override;
    void BindFooterFields() override;
    double GetGroupSummaryValue(TdxTreeListNode* node) override;
    void RenameSummaryColumn(const std::string& oldName, const std::string& newName) override;
    void SummaryGroupsChanged() override;
    // Null values take no part in Sum, Min, Max and Avg; an average divides by the values that
    // took part, a count counts records.
    static std::string FormatSummaryValue(
        TdxSummaryType type, const std::string& format, TFieldType fieldType, double value, bool plainForm);
    static std::string FormatSummaryValue(TdxSummaryType type, const std::string& format, TFieldType fieldType,
        double value, bool plainForm, const TFormatSettings& settings);
    // The summaries a group row adds to its text.
    std::string GroupSummaryText(TdxTreeListNode* node, TdxDBTreeListColumn* groupColumn);
    void GetFooterText(TdxTreeListNode* node, int header, std::string& text) override;
    // footerIndex -1: the grand footer; else the footerIndex-th row footer under node.
    void GetFooterTextAt(TdxTreeListNode* node, int header, int footerIndex, std::string& text);
    bool HasRowFooterCell(TdxTreeListNode* node, int header, int footerIndex) override;
    bool IsFooterLevel(int level) override;
    void DrawCell(TCanvas* canvas, const TRect& rect, const TdxTreeListCellParams& cell) override;

    // Grouping and the group panel (dxDBGridGroup.cpp).
    std::function<void(TObject* sender, TdxDBTreeListColumn* column, bool& allow)> OnAddGroupColumn;
    std::function<void(TObject* sender, TdxDBTreeListColumn* column, int& newGroupIndex, bool& allow)>
        OnEndDragGroupColumn;
    std::function<void(TObject* sender, TCanvas* canvas, const TRect& rect)> OnBackgroundDrawEvent;
    bool GetShowGroupPanel() const noexcept { return FShowGroupPanel; }
    // Shown and hidden with a slide of at most about 400 ms on a visible grid.
    void SetShowGroupPanel(bool value);
    bool GetShowSummaryFooter() { return GetShowFooter(); }
    void SetShowSummaryFooter(bool value) { SetShowFooter(value); }
    virtual bool DoAddGroupColumn(TdxDBTreeListColumn* column);
    virtual void DoEndDragGroupColumn(TdxDBTreeListColumn* column, int& newGroupIndex, bool& allow);
    void RenumberGroupColumns();
    void RefreshGrouping();
    void ForceRegroup();
    // A different count, or a field name at one position that differs (letter case ignored).
    bool GroupColumnsChanged();
    int CalcGroupPanelHeight(int count);
    void GetGroupColumnRect(int index, TRect& rect);
    int GetGroupInsertIndex(TPoint p);
    TdxDBTreeListColumn* GetGroupColumnAt(int x, int y);
    bool IsGroupPanelAt(TPoint p);
    int GetGroupPanelHeight() override;
    int GetGroupIndent() override;
    void DrawGroupPanel(TCanvas* canvas, const TRect& rect, const TBrushData& panel, const TBrushData& header) override;
    void GetHeaderDropPosition(TPoint& p, TdxHeaderPosInfo& pos, int dragged, int pressed, bool isBand) override;
    void GetHeaderDragCursor(TPoint p, TCursor& cursor) override;
    bool CanCustomizeHeaders() override;
    void EndHeaderDrag(bool accept) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    TdxDBTreeListColumn* PressedGroupColumn() const noexcept { return FPressedGroupColumn; }
    // The slide of the group panel; the last one's duration, for the tests.
    void AnimateGroupPanel();
    int LastGroupPanelSlideMs = 0;

    // Layout values (dxDBGridGroup.cpp): "GroupIndex" per column; "ShowGroupPanel",
    // "ShowNewItemRow", "ShowRowFooter", "ShowSummaryFooter" and (registry only) "Filter".
    void BeginLoadLayout(TdxRegIniWrapper* wrapper) override;
    void EndLoadLayout(TdxRegIniWrapper* wrapper) override;
    void LoadColumnLayout(TdxRegIniWrapper* wrapper, const std::string& section, TdxTreeListColumn* column) override;
    void LoadGridLayout(TdxRegIniWrapper* wrapper, const std::string& key) override;
    void SaveColumnLayout(TdxRegIniWrapper* wrapper, const std::string& section, TdxTreeListColumn* column) override;
    void SaveGridLayout(TdxRegIniWrapper* wrapper, const std::string& key) override;
    void ClearAutoHeaderPanelHeight() override;
    // The filter's bytes in the layout; the filter code answers them. Reading answers whether
    // the bytes were taken (malformed bytes leave the filter as it was).
    virtual void WriteLayoutFilter(std::vector<uint8_t>& data) { data.clear(); }
    virtual bool ReadLayoutFilter(const std::vector<uint8_t>& data) { return (void)data, false; }
    static constexpr int MaxLayoutFilterSize = 1 << 20;

    // Buffered and partial loading (dxDBGridPartial.cpp).
    bool FirstRecordReached = false;
    bool LastRecordReached = false;
    int PartialLoadDepth = 0;
    // Mode 0 a window around the current record, 1 more after the last node, 2 more before
    // the first. Placement (mode 0): 0 keeps the focused row's distance from the top, 1 puts
    // the current record on top, 2 scrolls to the visible-row count.
    void PartialLoadEx(int mode, int placement, bool keepRange);
    // Rows area height div row height + 1.
    int PartialVisibleRows();
    void BeginNodePaint(TdxTreeListNode* node) override;
    void EndNodePaint(TdxTreeListNode* node) override;
    bool CanCacheRowHeights() override;
    bool KeepVertScrollBar() override;
    TdxTreeListNode* GetNavigationNode(TdxTreeListNode* node, int direction, bool deep) override;
    void SetTopVisibleNode(TdxTreeListNode* node) override;

private:
    void AccumulateInto(double& acc, bool& has, int& count, TdxSummaryType type, double value);
    bool SummaryValueFromField(TField* field, TdxSummaryType type, double& value);
    bool SummaryValueFromNode(TdxTreeListNode* node, TdxDBTreeListColumn* column, TdxSummaryType type, double& value);
    int GroupRecordCount(TdxTreeListNode* node);
    TdxDBGridSummaryItem* FooterItem(int level, int column);
    void RestoreSelectionAt(int row, int& saved);
    std::string NodeBookmark(TdxTreeListNode* node);
    int RecordPosition(const std::string& bookmark);
    void RestoreBufferRow(int row, bool wasBof, bool wasEof);
    void FinishPartialSelection();
    TdxTreeListNode* FillPartialNode(TdxTreeListNode* node, int index, bool prepend, bool keepRange, int lo, int hi);

    std::unique_ptr<TdxDBGridSummaryGroups> FSummaryGroups;
    std::vector<int> FFooterCounts;  // per column: the values the footer took
    int FPaintFooterIndex = -1;
    bool FShowGroupPanel = false;
    TdxDBTreeListColumn* FPressedGroupColumn = nullptr;
    bool FGroupDragPending = false;
    bool FGroupButtonDragging = false;
    TPoint FGroupPressPoint{0, 0};
    TPoint FLastMousePoint{0, 0};
    std::vector<std::string> FGroupSnapshot;
    bool FGroupSnapshotTaken = false;
    int FSnapshotMode = 0;
    bool FRebuildingGroups = false;
    int FPaintDepth = 0;
    int FPaintSavedRecord = 0;
    std::vector<std::pair<std::string, TdxTreeListNode*>> FPendingSelection;

public:
    // --- the filter
    // Created on first use (dxDBGridFilter.h).
    TdxDBGridFilter* GetFilter();
    // Fired by FilterChanged with the dataset (nullptr without one) and the filter text.
    std::function<void(TObject* sender, TDataSet* dataSet, std::string& filterText)> OnFilterChanged;
    // Supplies the drop-down's values outside load-all mode; called until it leaves
    // repeatEnumeration False (that call's pair still counts).
    std::function<void(TObject* sender, TdxDBTreeListColumn* column, Variant& value, std::string& displayText,
        bool& repeatEnumeration)>
        OnEnumFilterValues;
    bool NodeFilterOn = false;
    // NodeFilterOn from the criteria, then ApplyFilter and FilterChanged.
    virtual void UpdateFilter();
    virtual void ApplyFilter();
    // OnFilterChanged, and with AutoDataSetFilter the dataset's Filter, FilterOptions and
    // Filtered. The dataset's old filter comes back when it refuses the new one.
    virtual void FilterChanged();
    // Hides the rejected record nodes (node: that one only; nullptr: all, restoring the
    // filtered-out nodes that match again). True when nothing was hidden.
    virtual bool FilterNodes(TdxTreeListNode* node, bool notify);
    bool CanFilterNodes() { return IsLoadAllMode(); }
    // Record nodes the filter hides, detached from the tree; kept in the tree list's extra
    // nodes, freed by every load that reads the records again.
    const std::vector<TdxTreeListNode*>& FilteredOutNodes() const noexcept { return FFilteredOut; }
    void ReleaseFilteredOutNodes();
    // The header drop-down (nullptr before the first).
    TdxDBGridFilterPopupListBox* FilterDropDown() const noexcept { return FFilterDropDown; }
    TRect GetHeaderDropDownRect(int absoluteIndex);
    void FillFilterDropDown(TdxDBTreeListColumn* column);
    void PrepareFilterDropDown(TdxDBTreeListColumn* column, const TRect& header);
    void ShowFilterDropDown(const TRect& header);
    bool IsFilterActive() override;
    bool IsFilterPanelShown() override { return HasFilterPanel(); }
    bool HasFilter() override;
    void GetFilterText(std::string& text) override;
    void GetClearFilterCaption(std::string& text) override;
    int GetHeaderDropDownButtonState(int header) override;
    void HeaderDropDownClick(int header) override;
    void FilterButtonClick() override;
    void WndProc(TMessage& message) override;
    // A press on a header's drop-down button opens the drop-down; a release on the filter
    // panel's clear button clears the filter. True when the message was the filter's.
    bool FilterMouseButton(TMessage& message);
    // Called by NodeDeleted: a freed node leaves the filtered-out list (all of them when the
    // tree list clears its nodes, the extra ones with them).
    void ForgetFilteredOutNode(TdxTreeListNode* node);

    // --- column kinds by field type

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // Leaving the grid: an insert nobody typed into is cancelled (with CancelOnExit), anything
    // else typed is written to the record; a failure keeps the focus here.
    void DoExit() override;

private:
    // The smart reload: the stored nodes are regrouped without reading a record.
    void SmartRegroup(int& count, int& passed);
    void SeekCollapsedGroup();
    TdxChangeNodeInfo CurrentChangeNodeInfo();
    void CheckNodeChangeEx();
    TdxTreeListNode* NewGroupNode(TdxTreeListNode* parent, TdxTreeListNode* before, int level, const Variant& value);
    // The lowest group node a record node belongs under by its values in the group columns,
    // with the group nodes on the way made where missing (each takes its key and group value
    // from the record). At the root level the search starts at firstRoot (record nodes not yet
    // placed stand before the groups); notify tells the new group nodes' data to the program.
    TdxTreeListNode* GroupNodeOf(TdxTreeListNode* record, int firstRoot, bool notify);
    // Reads the node's column through the buffer row the node stands for; false when the
    // row holds no record.
    bool PointLinkAtNode(TdxTreeListNode* node, int& saved);

    uint32_t& OptionSetField(int set);
    void MapToTreeList(int set, uint32_t value);
    void UpdateMirrors(int set);
    void SetOldOptions(int oldSet, uint32_t value);

    std::unique_ptr<TdxGridDataLink> FDataLink;
    uint32_t FOptionsBehavior = 0, FOptionsCustomize = 0, FOptionsDB = 0, FOptionsView = 0;
    uint32_t FOptions = 0, FOptionsEx = 0;
    std::vector<TdxDBTreeListColumn*> FGroupColumns;
    bool FDefaultFields = false;
    bool FPartialLoad = false;
    int FGroupingLock = 0;
    int FGroupLockCount = 0;
    bool FGroupColumnChanging = false;
    // the filter
    std::unique_ptr<TdxDBGridFilter> FFilter;
    TdxDBGridFilterPopupListBox* FFilterDropDown = nullptr;
    std::vector<TdxTreeListNode*> FFilteredOut;
    // FilterNodes for one node: hides it when the filter rejects it (groups it empties go).
    bool HideRejectedNode(TdxTreeListNode* node);
    // After the filter laid the lists out anew: the focused row stays when it still shows
    // (focusLost: it went), else the first row takes the focus and the dataset follows it.
    void FocusAfterFilter(TdxTreeListNode* focused, bool focusLost);
    // Record nodes by key for FindNodeByKey (dxDBGridPrivate.h); a cache, so a const lookup
    // may fill it.
    std::unique_ptr<TdxDBGridKeyIndex> FKeyIndex;
    // CurrentRecordRow without its checks.
    TdxTreeListNode* RowOfCurrentRecord();
    // The record the dataset stood on in browse state before its last move, post or delete.
    bool FLeftNoted = false;
    Variant FLeftKey;
    TBookmark FLeftBookmark;
};

// --- the grid's plain column classes ---------------------------------------------------------

// What every grid column class publishes of the grouping and summaries its base declares;
// all but the memo, graphic, blob and wrapper columns also publish DisableFilter.
#define KAROMIL_DXDBGRID_COLUMN_PROPS            \
    KAROMIL_PROP(GroupIndex).Default(-1);        \
    KAROMIL_PROP(SummaryType).Default(cstNone);  \
    KAROMIL_PROP_MEMBER(SummaryField);           \
    KAROMIL_PROP_MEMBER(SummaryFormat);          \
    KAROMIL_PROP(SortBySummary).Default(0);      \
    KAROMIL_EVENT(OnSummary, "TdxSummaryEvent"); \
    KAROMIL_PROP_MEMBER(SummaryGroupName)

class TdxDBGridColumn : public TdxDBTreeListColumn {
    KAROMIL_CLASS(TdxDBGridColumn, TdxDBTreeListColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(DisableFilter).Default(0);
        KAROMIL_DXDBGRID_COLUMN_PROPS;
    })
public:
    explicit TdxDBGridColumn(TComponent* owner) : TdxDBTreeListColumn(owner) {}
};

class TdxDBGridMaskColumn : public TdxDBTreeListMaskColumn {
    KAROMIL_CLASS(TdxDBGridMaskColumn, TdxDBTreeListMaskColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(DisableFilter).Default(0);
        KAROMIL_DXDBGRID_COLUMN_PROPS;
    })
public:
    explicit TdxDBGridMaskColumn(TComponent* owner) : TdxDBTreeListMaskColumn(owner) {}
};

// The grid's class for a field: the lookup entry for a lookup field, TdxDBGridColumn for
// calculated and other non-data fields and for types beyond the table (or an entry without a
// class), else the entry of its type.
TClass dxDBGridColumnClassForField(TField* field);

// Registers every column class with the class registry and fills both column class tables
// (dxGrClms.h); only the first call works. The grid's constructor calls it.
void dxDBGridStartup();

// A thumb message's position: the scroll bar's full track position when it belongs to this
// request (the message carries only its low 16 bits), else the message's own.
int dxDBGridThumbPosition(TCustomdxContainer* c, int bar, WPARAM wParam);

// The published grid: its property list (dxDBGridPublish.cpp) is what a stored grid definition
// holds, with the defaults below left out.
class TdxDBGrid : public TCustomdxDBGrid {
    KAROMIL_CLASS(TdxDBGrid, TCustomdxDBGrid)
public:
    explicit TdxDBGrid(TComponent* owner) : TCustomdxDBGrid(owner) {}
    bool IsSummarySeparatorStored() const { return SummarySeparator != ", "; }

protected:
    // The filter's conditions, "Filter.Criteria": always stored (an empty filter is four zero
    // bytes), read into the filter and applied once the grid is loaded.
    void DefineProperties(TFiler* filer) override;
};
