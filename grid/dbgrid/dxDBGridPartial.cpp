// Buffered and partial loading: in buffered mode the rows are the data link's buffer rows; in
// partial mode a window of records around the current one is loaded into nodes and grows when
// the top row comes within a screen of either end.
//
// A partial node's RecordIndex is its record's position less one (counted from the current
// record's RecNo when the dataset has record numbers), so differences of RecordIndex are record
// distances and the dataset reaches a node by moving that far.

#include <algorithm>

#include "grid/dbgrid/dxDBGrid.h"
#include "platform/rtl/ScopeGuard.h"

namespace {
TdxDBGridNode* GridNode(TdxTreeListNode* node) { return static_cast<TdxDBGridNode*>(node); }
}  // namespace

// --- buffered mode -------------------------------------------------------------------------------

void TCustomdxDBGrid::BeginNodePaint(TdxTreeListNode* node) {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    if (FPaintDepth == 0 && IsBufferedMode() && link->Active()) {
        FPaintSavedRecord = link->ActiveRecord();
        const int row = node ? node->AbsoluteIndex() : -1;
        // A row beyond the filled buffer rows keeps the active record where it is.
        if (row >= 0 && row < link->RecordCount()) link->SetActiveRecord(row);
    }
    ++FPaintDepth;
}

void TCustomdxDBGrid::EndNodePaint(TdxTreeListNode* node) {
    (void)node;
    FPaintDepth = std::max(FPaintDepth - 1, 0);
    TdxDBTreeListControlDataLink* link = GetDataLink();
    if (FPaintDepth == 0 && IsBufferedMode() && link->Active() && FPaintSavedRecord < link->RecordCount())
        link->SetActiveRecord(FPaintSavedRecord);
}

bool TCustomdxDBGrid::CanCacheRowHeights() { return inherited::CanCacheRowHeights() && !IsBufferedMode(); }

bool TCustomdxDBGrid::KeepVertScrollBar() { return inherited::KeepVertScrollBar() || IsBufferedMode(); }

TdxTreeListNode* TCustomdxDBGrid::GetNavigationNode(TdxTreeListNode* node, int direction, bool deep) {
    if (AreAllRecordsLoaded()) return inherited::GetNavigationNode(node, direction, deep);
    TDataSet* ds = GetDataLink()->DataSet();
    if (!GetDataSource() || !ds) return nullptr;
    switch (direction) {
    case 0: ds->First(); break;
    case 1:
        ds->Prior();
        if (ds->Bof()) return nullptr;
        break;
    case 2:
        ds->Next();
        if (ds->Eof()) return nullptr;
        break;
    case 3: ds->Last(); break;
    default: return nullptr;
    }
    return GetFocusedNode();
}

// --- partial mode --------------------------------------------------------------------------------

int TCustomdxDBGrid::PartialVisibleRows() {
    const TRect area = GetRowsAreaRect();
    const int rowHeight = std::max({GetDefaultRowHeight(), Metrics().RowLineHeight, 1});
    return std::max(area.Bottom - area.Top, 0) / rowHeight + 1;
}

void TCustomdxDBGrid::PartialLoad(int mode, int placement) {
    TDataSet* ds = GetDataLink()->DataSet();
    // A scroll within the loaded window only moves the focus.
    if (mode == 0 && placement != 0 && ds && Count() > 0) {
        const int recNo = ds->RecNo();
        if (recNo >= 1 && recNo - 1 >= GridNode(GetFirstNode())->RecordIndex &&
            recNo - 1 <= GridNode(Items(Count() - 1))->RecordIndex)
            return;
    }
    PartialLoadEx(mode, placement, false);
}

TdxTreeListNode* TCustomdxDBGrid::FillPartialNode(
    TdxTreeListNode* node, int index, bool prepend, bool keepRange, int lo, int hi) {
    TDataSet* ds = GetDataLink()->DataSet();
    auto* n = GridNode(node);
    n->GroupValue = Variant();
    LoadNodeValues(node);
    n->RecordIndex = index;
    if (IsSelectionByBookmarks()) {
        const std::string bookmark = ds->GetBookmark();
        // Restored entries are put in bookmark order after the load.
        if (SavedBookmarks.Count() > 0) RestoreSelectedBookmark(node, bookmark, prepend);
        int at = 0;
        // An entry kept over the reload finds its new node.
        if (FindSelectedBookmark(bookmark, at) && !SelectionList()->Objects(at)) SelectionList()->SetObjects(at, node);
        // Added after the load: the searches above need the list in bookmark order meanwhile.
        if (keepRange && lo > 0 && index + 1 >= lo && index + 1 <= hi && CanNodeSelected(node))
            FPendingSelection.emplace_back(bookmark, node);
        if (!SelectionAnchorBookmark.empty() && bookmark == SelectionAnchorBookmark)
            inherited::SetSelectionAnchor(node);
    }
    DoRefreshNodeData(node);
    return node;
}

void TCustomdxDBGrid::FinishPartialSelection() {
    TDataSet* ds = GetDataLink()->DataSet();
    TStringList* list = SelectionList();
    list->BeginUpdate();
    auto end = OnScopeExit([list] { list->EndUpdate(); });
    for (auto& [bookmark, node] : FPendingSelection) list->AddObject(bookmark, node);
    FPendingSelection.clear();
    list->CustomSort([ds](TStringList* l, int a, int b) { return ds->CompareBookmarks(l->Strings(a), l->Strings(b)); });
    // One entry per record, the one that knows its node.
    for (int i = list->Count() - 1; i >= 1; --i)
        if (list->Strings(i) == list->Strings(i - 1)) {
            if (!list->Objects(i - 1)) list->SetObjects(i - 1, list->Objects(i));
            list->Delete(i);
        }
}

void TCustomdxDBGrid::RestoreBufferRow(int row, bool wasBof, bool wasEof) {
    TDataSet* ds = GetDataLink()->DataSet();
    const int now = ds->ActiveRecord();
    const int buffers = ds->BufferCount();
    // The moves out and back are of the length actually moved: near an end the first move can
    // fall short.
    if (row < now) {
        const int out = ds->MoveBy(buffers - row - 1);
        ds->MoveBy(-out);
    } else if (row > now) {
        const int out = ds->MoveBy(-row);
        ds->MoveBy(-out);
    }
    if (wasBof && !ds->Bof()) ds->Prior();
    if (wasEof && !ds->Eof()) ds->Next();
}

// Sound: the range the window must cover is ordered by record position, not by
// bookmark (a DAO bookmark's number does not follow the recordset's order).
void TCustomdxDBGrid::PartialLoadEx(int mode, int placement, bool keepRange) {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    TDataSet* ds = link->DataSet();
    if (!link->Active() || !ds || !ds->Active()) return;
    TRollback<bool> busy(DataBusy, true);
    ++PartialLoadDepth;
    auto depth = OnScopeExit([this] { --PartialLoadDepth; });
    SetKeyTField(!GetKeyField().empty() ? ds->FindField(GetKeyField()) : nullptr);
    // Sound: a pending edit is written (or, untouched, given up), never thrown away
    // because the window moves.
    ds->CheckBrowseMode();
    BeginUpdate();
    ds->DisableControls();
    const std::string current = ds->GetBookmark();
    const bool wasBof = ds->Bof(), wasEof = ds->Eof();
    const int row = ds->ActiveRecord();
    link->SetBufferCount(1);
    const int visibleRows = PartialVisibleRows();
    const int buffer = std::max(PartialLoadBufferCount, 5 * visibleRows);
    const int half = buffer / 2;
    TdxTreeListNode* currentNode = nullptr;
    int offset = 0;
    FPendingSelection.clear();
    TryFinally(
        [&] {
            if (mode == 1 || mode == 2) {
                TdxTreeListNode* focused = GetFocusedNode();
                const bool append = mode == 1;
                int index = 0;
                if (Count() > 0) {
                    index = append ? GridNode(Items(Count() - 1))->RecordIndex + 1
                                   : GridNode(GetFirstNode())->RecordIndex - 1;
                    if (focused) ds->MoveBy(index - GridNode(focused)->RecordIndex);
                }
                const int start = index;
                if (append) {
                    while (!ds->Eof() && index < start + buffer) {
                        FillPartialNode(Add(), index, false, false, 0, 0);
                        ds->Next();
                        ++index;
                    }
                    LastRecordReached = ds->Eof();
                } else {
                    while (!ds->Bof() && index > start - buffer) {
                        FillPartialNode(Insert(GetFirstNode()), index, true, false, 0, 0);
                        ds->Prior();
                        --index;
                    }
                    FirstRecordReached = ds->Bof();
                }
                return;
            }
            // Mode 0: a new window around the current record.
            TdxTreeListNode* focused = GetFocusedNode();
            TdxTreeListNode* top = GetTopVisibleNode();
            if (focused && top) offset = GetNodeAbsoluteIndex(focused) - GetNodeAbsoluteIndex(top);
            // Selected records stay selected by bookmark while their nodes go (a saved selection
            // comes back from the saved copy).
            if (SavedBookmarks.Count() > 0) SelectionList()->Clear();
            else if (IsSelectionByBookmarks())
                for (int i = 0; i < SelectionList()->Count(); ++i) SelectionList()->SetObjects(i, nullptr);
            ClearNodes();
            if (ds->Bof() && ds->Eof()) {
                FirstRecordReached = LastRecordReached = true;
                return;
            }
            // Positions (1-based) of the records the window must reach.
            const int currentPos = RecordPosition(current);
            int rangeStart = 0, rangeEnd = 0, lo = 0, hi = 0;
            auto extend = [&](int pos) {
                if (pos < 1) return;
                rangeStart = rangeStart == 0 ? pos : std::min(rangeStart, pos);
                rangeEnd = std::max(rangeEnd, pos);
            };
            for (int i = 0; i < SavedBookmarks.Count(); ++i)
                if (ds->BookmarkValid(SavedBookmarks.Strings(i))) extend(RecordPosition(SavedBookmarks.Strings(i)));
            if (rangeStart > 0) extend(currentPos);
            if (keepRange && !SelectionAnchorBookmark.empty() && ds->BookmarkValid(SelectionAnchorBookmark)) {
                const int anchorPos = RecordPosition(SelectionAnchorBookmark);
                lo = std::min(anchorPos, currentPos);
                hi = std::max(anchorPos, currentPos);
                extend(lo);
                extend(hi);
            }
            ds->GotoBookmark(current);
            // RecordIndex is the record's position less one.
            const int base = currentPos - 1 - (half - 1);
            // Backwards from the current record.
            int index = half - 1;
            while (true) {
                if (index < 0 && !(rangeStart > 0 && index + base + 1 >= rangeStart)) break;
                TdxTreeListNode* node = FillPartialNode(Insert(GetFirstNode()), index + base, true, keepRange, lo, hi);
                if (!currentNode) currentNode = node;
                ds->Prior();
                if (ds->Bof()) break;
                --index;
            }
            FirstRecordReached = ds->Bof();
            ds->MoveBy(half - index);
            index = half;
            // Forwards.
            int limit = std::max(buffer, buffer + index - Count());
            while (!ds->Eof()) {
                if (index >= limit && !(rangeEnd > 0 && index + base + 1 <= rangeEnd)) break;
                if (rangeEnd > 0 && index + base + 1 == rangeEnd && index >= limit) limit = half + index;
                FillPartialNode(Add(), index + base, false, keepRange, lo, hi);
                ds->Next();
                ++index;
            }
            LastRecordReached = ds->Eof();
            if (IsSelectionByBookmarks()) FinishPartialSelection();
            // Entries whose record the window did not reach keep no node.
            SavedBookmarks.Clear();
        },
        [&] {
            if (!current.empty() && ds->BookmarkValid(current)) ds->GotoBookmark(current);
            RestoreBufferRow(row, wasBof, wasEof);
            ds->EnableControls();
            EndUpdate();
        });
    if (mode != 0 || !currentNode) return;
    SetFocusedNode(currentNode);
    const int topIndex = GetNodeAbsoluteIndex(currentNode);
    switch (placement) {
    case 0: SetTopIndex(std::max(topIndex - offset, 0)); break;
    case 1: SetTopIndex(topIndex); break;
    default: SetTopIndex(GetVisibleRowCount()); break;
    }
}

void TCustomdxDBGrid::SetTopVisibleNode(TdxTreeListNode* node) {
    inherited::SetTopVisibleNode(node);
    if (!IsPartialMode() || PartialLoadDepth != 0 || !HandleAllocated() || !node || !GetDataLink()->Active()) return;
    TdxTreeListNode* root = node;
    while (root->GetParent()) root = root->GetParent();
    const int i = root->Index();
    const int visibleRows = PartialVisibleRows();
    if (!FirstRecordReached && i <= visibleRows) PartialLoadEx(2, 0, false);
    else if (!LastRecordReached && i >= Count() - 2 * visibleRows) PartialLoadEx(1, 0, false);
}
