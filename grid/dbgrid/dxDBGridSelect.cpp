// Selection of the data-aware grid by bookmarks or by nodes, keeping it across reloads, range
// selection (also by walking the dataset in buffered mode) and deleting the selected records.

#include <algorithm>
#include <functional>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/treelist/dxTLSort.h"
#include "platform/gui/Application.h"
#include "platform/rtl/ScopeGuard.h"

namespace {
TdxDBGridNode* GridNode(TdxTreeListNode* node) { return static_cast<TdxDBGridNode*>(node); }

TdxTreeListNode* EntryNode(TStringList* list, int index) { return static_cast<TdxTreeListNode*>(list->Objects(index)); }

int IndexOfNode(TStringList* list, const TdxTreeListNode* node) {
    for (int i = 0; i < list->Count(); ++i)
        if (list->Objects(i) == node) return i;
    return -1;
}
}  // namespace

// --- look-ups ------------------------------------------------------------------------------------

int TCustomdxDBGrid::GetSelectedCount() { return SelectionList()->Count(); }

TdxTreeListNode* TCustomdxDBGrid::GetSelectedNode(int index) {
    if (index < 0 || index >= SelectionList()->Count()) return nullptr;
    return EntryNode(SelectionList(), index);
}

std::string TCustomdxDBGrid::GetSelectedBookmark(int index) const {
    if (index < 0 || index >= SelectionList()->Count()) return {};
    return SelectionList()->Strings(index);
}

// Binary search of the selection list, which is kept in bookmark order, for the leftmost entry
// equal to the bookmark. index receives that position, or the insertion point when the bookmark is
// absent. For entries A, B, B, C and target B: mid 1 matches so hi becomes 0, then mid 0 gives A <
// B so lo becomes 1, and index 1 is the first B. The last bookmark, index and result are cached
// and reused for the same bookmark once LastSearchIndex is not negative.
bool TCustomdxDBGrid::FindSelectedBookmark(const std::string& bookmark, int& index) {
    if (LastSearchIndex >= 0 && bookmark == LastSearchBookmark) {
        index = LastSearchIndex;
        return LastSearchFound;
    }
    TDataSet* ds = GetDataLink()->Active() ? GetDataLink()->DataSet() : nullptr;
    // Without an active dataset every entry compares as less, so the search ends with index equal
    // to the count and nothing found.
    auto compare = [ds](const std::string& a, const std::string& b) { return ds ? ds->CompareBookmarks(a, b) : -1; };
    int lo = 0, hi = SelectionList()->Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = compare(SelectionList()->Strings(mid), bookmark);
        if (c < 0) {
            lo = mid + 1;
        } else {
            // Further left after a match: the first matching entry.
            if (c == 0) found = true;
            hi = mid - 1;
        }
    }
    index = lo;
    LastSearchBookmark = bookmark;
    LastSearchIndex = index;
    LastSearchFound = found;
    return found;
}

// In by-node mode the list is ordered by pointer value. std::less gives a total order on pointers,
// so this binary search returns the matching position or, on a miss, the insertion point lo.
bool TCustomdxDBGrid::FindSelectedNode(TdxTreeListNode* node, int& index) {
    const std::less<const TObject*> less;
    int lo = 0, hi = SelectionList()->Count() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const TObject* entry = SelectionList()->Objects(mid);
        if (entry == node) {
            index = mid;
            return true;
        }
        if (less(entry, node)) lo = mid + 1;
        else hi = mid - 1;
    }
    index = lo;
    return false;
}

// Outside buffered mode only the focused node's record is the dataset's current one, so any other
// node gets an empty bookmark. In buffered mode the link is pointed at the node's buffer row and
// the bookmark is read there. The former active record is put back on scope exit, also when
// GetBookmark throws.
std::string TCustomdxDBGrid::NodeBookmark(TdxTreeListNode* node) {
    TDataSet* ds = GetDataLink()->DataSet();
    if (!ds || !node) return {};
    if (!IsBufferedMode()) return node == GetFocusedNode() ? ds->GetBookmark() : std::string();
    int saved = 0;
    // On success saved holds the previous active record; failure gives an empty bookmark.
    if (!PointLinkAtNode(node, saved)) return {};
    auto restore = OnScopeExit([&] { GetDataLink()->SetActiveRecord(saved); });
    return ds->GetBookmark();
}

// --- answers to the tree list --------------------------------------------------------------------

void TCustomdxDBGrid::ClearSelection() {
    // An empty selection returns at once, with no repaint and no inherited call.
    if (SelectionList()->Count() == 0) return;
    // Repainting before the list is cleared lets RepaintSelection still find the selected rows it
    // must invalidate.
    if (!IsDestroying()) RepaintSelection();
    SelectionList()->Clear();
    inherited::ClearSelection();
}

// The OnCanNodeSelected handler may veto first. Buffered and extended multi-select modes skip the
// group rule. Otherwise a node with children cannot join a non-empty selection, and nothing can
// join one whose first entry has children.
bool TCustomdxDBGrid::CanNodeSelected(TdxTreeListNode* node) {
    bool allow = true;
    if (OnCanNodeSelected) OnCanNodeSelected(this, node, allow);
    if (!allow || IsBufferedMode() || IsExtMultiSelect()) return allow;
    // Group rows are never selected together with other rows.
    if (SelectionList()->Count() == 0) return true;
    TdxTreeListNode* first = GetSelectedNode(0);
    return !((first && first->GetHasChildren()) || (node && node->GetHasChildren()));
}

// Gives a negative result when the current record lies before the anchor, 0 at the anchor, and a
// positive one after it. If the anchor sits in buffer row 5 while the current record is row 2, the
// result is -1. The active record is restored before any answer, and CompareBookmarks decides only
// when the anchor is outside the buffer.
int TCustomdxDBGrid::CompareWithSelectionAnchor(TdxTreeListNode* node) {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    if (!IsBufferedMode() || !link->Active()) return inherited::CompareWithSelectionAnchor(node);
    TDataSet* ds = link->DataSet();
    // Sound: record order, not bookmark order (a DAO bookmark does not follow an
    // index). Within the buffer the rows tell; beyond it the record numbers do.
    const std::string current = ds->GetBookmark();
    if (current == SelectionAnchorBookmark) return 0;
    const int saved = link->ActiveRecord();
    int anchorRow = -1;
    for (int r = 0; r < link->RecordCount() && anchorRow < 0; ++r) {
        link->SetActiveRecord(r);
        if (ds->GetBookmark() == SelectionAnchorBookmark) anchorRow = r;
    }
    link->SetActiveRecord(saved);
    if (anchorRow >= 0) return saved < anchorRow ? -1 : 1;
    return ds->CompareBookmarks(current, SelectionAnchorBookmark);
}

// In buffered mode each loaded node is tested and invalidated when selected. If none is, the
// focused row is still invalidated so its highlight is redrawn.
void TCustomdxDBGrid::RepaintSelection() {
    if (!IsBufferedMode()) {
        inherited::RepaintSelection();
        return;
    }
    bool any = false;
    for (int i = 0; i < Count(); ++i)
        if (IsNodeSelected(Items(i))) {
            InvalidateNode(Items(i), false);
            any = true;
        }
    if (!any && GetFocusedNode()) InvalidateNode(GetFocusedNode(), false);
}

// There are three lookups, matching how entries are stored. By node, a pointer binary search is
// used. By bookmark outside buffered mode, entries carry nodes but are ordered by bookmark, so a
// linear identity scan is needed. In buffered mode the node's buffer row bookmark is searched.
bool TCustomdxDBGrid::IsNodeSelected(TdxTreeListNode* node) {
    if (SelectionList()->Count() == 0 || !node) return false;
    if (!IsSelectionByBookmarks()) {
        int index = 0;
        return FindSelectedNode(node, index);
    }
    if (!IsBufferedMode()) return IndexOfNode(SelectionList(), node) >= 0;
    const std::string bookmark = NodeBookmark(node);
    int index = 0;
    return !bookmark.empty() && FindSelectedBookmark(bookmark, index);
}

// Nothing happens without a node, multi-select or an active link. A request that changes nothing
// returns before the invalidate and the inherited call, so only real changes repaint and notify.
void TCustomdxDBGrid::SetNodeSelected(TdxTreeListNode* node, bool value) {
    if (!node || !IsMultiSelect() || !GetDataLink()->Active()) return;
    TStringList* list = SelectionList();
    const bool buffered = IsBufferedMode();
    if (!IsSelectionByBookmarks()) {
        int index = 0;
        const bool found = FindSelectedNode(node, index);
        if (value) {
            if (found || !CanNodeSelected(node)) return;
            // Inserting at FindSelectedNode's insertion point keeps the list in pointer order.
            list->InsertObject(index, std::string(), node);
        } else {
            if (!found) return;
            list->Delete(index);
        }
    } else {
        std::string bookmark;
        int index = -1;
        // Outside buffered mode only the focused node's record is the dataset's current one:
        // another node's bookmark is not known without moving the dataset, so it is refused
        // rather than stored under the wrong record.
        if (!buffered && node != GetFocusedNode() && value) return;
        // With extended multi-select and grouping outside buffered mode, membership is tested by
        // node identity, while the insert position comes from a bookmark search.
        if (IsExtMultiSelect() && GroupColumnCount() > 0 && !buffered) {
            if (value && !CanNodeSelected(node)) return;
            bookmark = GetDataLink()->DataSet()->GetBookmark();
            index = IndexOfNode(list, node);
            // This returns when selecting a node already listed, or deselecting one that is not.
            if ((index != -1) == value) return;
            if (value) {
                FindSelectedBookmark(bookmark, index);
                if (index == -1) index = 0;
            }
        } else {
            // NodeBookmark is empty for a node that is not focused, so deselecting outside
            // buffered mode locates the entry by identity instead.
            bookmark = NodeBookmark(node);
            if (value && !CanNodeSelected(node)) return;
            if (buffered || value) {
                if (bookmark.empty()) return;
                // Equal results mean the bookmark is already in the requested state.
                if (FindSelectedBookmark(bookmark, index) == value) return;
            } else {
                index = IndexOfNode(list, node);
                if (index == -1) return;
            }
        }
        // Buffered entries keep only the bookmark, so IsNodeSelected resolves them by bookmark on
        // every call.
        if (value) list->InsertObject(index, bookmark, buffered ? nullptr : node);
        else if (index != -1) list->Delete(index);
    }
    InvalidateNode(node, false);
    inherited::SetNodeSelected(node, value);
}

// Nothing is done without multi-select or while the dataset is in an edit state. In partial mode
// with bookmarks the nodes are ignored: the selection is copied to SavedBookmarks, everything is
// loaded, and the copy is dropped afterwards even if the load throws.
void TCustomdxDBGrid::SelectRange(TdxTreeListNode* node1, TdxTreeListNode* node2) {
    TDataSet* ds = GetDataLink()->DataSet();
    if (!IsMultiSelect() || (ds && IsEditMode(ds->State()))) return;
    if (IsPartialMode() && IsSelectionByBookmarks() && GetDataLink()->Active()) {
        BeginSelection();
        auto end = OnScopeExit([this] {
            SavedBookmarks.Clear();
            EndSelection();
        });
        SaveSelection();
        PartialLoadEx(0, 0, true);
        return;
    }
    if (!node1 || !node2) return;
    // Each BeginSelection is paired with EndSelection by a scope guard on every exit path.
    BeginSelection();
    auto end = OnScopeExit([this] { EndSelection(); });
    if (IsBufferedMode()) {
        inherited::SelectRange(node1, node2);
        return;
    }
    if (IsSelectionByBookmarks()) {
        if (!GetDataLink()->Active()) return;
        // Ordering by absolute index means walking from node1 with GetNextVisibleNode reaches
        // node2 within i2 - i1 steps.
        int i1 = GetNodeAbsoluteIndex(node1), i2 = GetNodeAbsoluteIndex(node2);
        if (i1 < 0 || i2 < 0) return;
        if (i1 > i2) std::swap(i1, i2), std::swap(node1, node2);
        // The focused node comes back at the end, unless something freed it meanwhile.
        TdxTreeListNode* focused = GetFocusedNode();
        if (focused) LiveNodes().push_back(focused);
        ds->DisableControls();
        auto enable = OnScopeExit([&] {
            auto& live = LiveNodes();
            // The entry is taken out of LiveNodes before refocusing, so the list does not keep it.
            if (auto at = std::find(live.begin(), live.end(), focused); focused && at != live.end()) {
                live.erase(at);
                SetFocusedNode(focused);
            }
            // DataBusy is true while EnableControls runs and reverts afterwards.
            TRollback<bool> busy(DataBusy, true);
            ds->EnableControls();
        });
        BeginUpdate();
        auto endUpdate = OnScopeExit([this] { EndUpdate(); });
        TdxTreeListNode* n = node1;
        // Each node is focused before it is selected, because outside buffered mode
        // SetNodeSelected refuses to select a node that is not focused.
        for (int k = 0; k <= i2 - i1 && n; ++k, n = GetNextVisibleNode(n)) {
            SetFocusedNode(n);
            SetNodeSelected(n, true);
        }
        return;
    }
    // By node: the rows between both, merged with what is selected, in identity order.
    if (GetNodeAbsoluteIndex(node1) > GetNodeAbsoluteIndex(node2)) std::swap(node1, node2);
    // The existing entries and the range nodes that CanNodeSelected allows are sorted by pointer
    // and deduplicated. A selection of {p3} plus the range {p1, p3} becomes {p1, p3}. The list is
    // then rebuilt inside one BeginUpdate/EndUpdate pair.
    std::vector<TObject*> nodes;
    for (int i = 0; i < SelectionList()->Count(); ++i) nodes.push_back(SelectionList()->Objects(i));
    for (TdxTreeListNode* n = node1; n; n = GetNextVisibleNode(n)) {
        if (CanNodeSelected(n)) nodes.push_back(n);
        if (n == node2) break;
    }
    std::sort(nodes.begin(), nodes.end(), std::less<TObject*>());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    SelectionList()->BeginUpdate();
    auto endList = OnScopeExit([this] { SelectionList()->EndUpdate(); });
    SelectionList()->Clear();
    for (TObject* n : nodes) SelectionList()->AddObject(std::string(), n);
    RepaintAll();
}

// In buffered mode the anchor is kept only as a bookmark and the inherited anchor is cleared. In
// partial mode the current record's bookmark is stored next to the node anchor.
void TCustomdxDBGrid::SetSelectionAnchor(TdxTreeListNode* node) {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    if (IsBufferedMode() && link->Active()) {
        SelectionAnchorBookmark = node ? NodeBookmark(node) : std::string();
        inherited::SetSelectionAnchor(nullptr);
        return;
    }
    if (IsPartialMode() && link->Active()) SelectionAnchorBookmark = link->DataSet()->GetBookmark();
    inherited::SetSelectionAnchor(node);
}

// Buffered entries carry no node objects, so only the non-buffered lists are searched for the
// freed node.
void TCustomdxDBGrid::NodeDeleted(
    TdxTreeListNode* node, TdxTreeListNode* prevNode, TdxTreeListNode* nextVisibleNode, bool isLast, bool wasVisible) {
    // A freed node leaves the selection; its record (if still there) is selected no more.
    if (SelectionList()->Count() > 0 && !IsBufferedMode()) {
        const int i = IndexOfNode(SelectionList(), node);
        if (i >= 0) SelectionList()->Delete(i);
    }
    ForgetFilteredOutNode(node);
    inherited::NodeDeleted(node, prevNode, nextVisibleNode, isLast, wasVisible);
}

// --- keeping the selection across reloads ---------------------------------------------------------

void TCustomdxDBGrid::SaveSelection() {
    // By bookmark, the copy holds bookmarks with every object cleared, so later matching uses
    // bookmarks alone. By node, the non-null, non-empty keys of the selected nodes are collected
    // and sorted for RestoreSelectedKey's binary search.
    if (IsSelectionByBookmarks()) {
        SavedBookmarks.Assign(SelectionList());
        for (int i = 0; i < SavedBookmarks.Count(); ++i) SavedBookmarks.SetObjects(i, nullptr);
        return;
    }
    SavedBookmarks.Clear();
    if (SelectionList()->Count() == 0 || !SelectionList()->Objects(0)) return;
    SavedKeys.clear();
    for (int i = 0; i < SelectionList()->Count(); ++i)
        if (TdxTreeListNode* n = GetSelectedNode(i)) {
            const Variant& key = GridNode(n)->KeyValue;
            if (!key.IsNull() && !key.IsEmpty()) SavedKeys.push_back(key);
        }
    std::sort(
        SavedKeys.begin(), SavedKeys.end(), [](const Variant& a, const Variant& b) { return dxVarCompare(a, b) < 0; });
}

// SavedBookmarks is a copy of the bookmark-ordered selection, so a binary search applies. A match
// moves from SavedBookmarks into the selection, so each saved bookmark restores at most one
// record. atFront inserts at 0; otherwise the entry is appended.
bool TCustomdxDBGrid::RestoreSelectedBookmark(TdxTreeListNode* node, const std::string& bookmark, bool atFront) {
    if (SavedBookmarks.Count() == 0 || bookmark.empty()) return false;
    TDataSet* ds = GetDataLink()->DataSet();
    if (!ds) return false;
    // Bookmark order is enough for a search (a total order), whatever the record order.
    int lo = 0, hi = SavedBookmarks.Count() - 1, found = -1;
    while (lo <= hi && found < 0) {
        const int mid = (lo + hi) / 2;
        const int c = ds->CompareBookmarks(SavedBookmarks.Strings(mid), bookmark);
        if (c == 0) found = mid;
        else if (c < 0) lo = mid + 1;
        else hi = mid - 1;
    }
    if (found < 0) return false;
    if (atFront) SelectionList()->InsertObject(0, bookmark, IsBufferedMode() ? nullptr : node);
    else SelectionList()->AddObject(bookmark, IsBufferedMode() ? nullptr : node);
    SavedBookmarks.Delete(found);
    return true;
}

// The matched key is erased from SavedKeys, so a repeated key restores only the first node that
// shows it. The node goes in at its pointer-order position unless it is already present.
bool TCustomdxDBGrid::RestoreSelectedKey(TdxTreeListNode* node) {
    if (SavedKeys.empty() || !node) return false;
    const Variant& key = GridNode(node)->KeyValue;
    if (key.IsNull() || key.IsEmpty()) return false;
    auto at = std::lower_bound(SavedKeys.begin(), SavedKeys.end(), key,
        [](const Variant& a, const Variant& b) { return dxVarCompare(a, b) < 0; });
    if (at == SavedKeys.end() || dxVarCompare(*at, key) != 0) return false;
    SavedKeys.erase(at);
    int index = 0;
    if (!FindSelectedNode(node, index)) SelectionList()->InsertObject(index, std::string(), node);
    return true;
}

void TCustomdxDBGrid::ClearKeyValues() {
    SavedKeys.clear();
    SavedBookmarks.Clear();
}

// Only adjacent duplicates are removed, so the list must already be sorted. Walking backwards lets
// Delete shift only entries already visited. Empty strings are kept because by-node entries all
// have one.
void TCustomdxDBGrid::RemoveDuplicateSelection(bool clearNodes) {
    TStringList* list = SelectionList();
    for (int i = list->Count() - 1; i >= 1; --i)
        if (list->Strings(i) == list->Strings(i - 1) && !list->Strings(i).empty()) list->Delete(i);
    if (clearNodes)
        for (int i = 0; i < list->Count(); ++i) list->SetObjects(i, nullptr);
}

// The dataset's current bookmark is used, so this must be called while the dataset sits on the
// node's record.
void TCustomdxDBGrid::RestoreNodeSelection(TdxTreeListNode* node) {
    if (IsSelectionByBookmarks()) {
        if (SavedBookmarks.Count() > 0) RestoreSelectedBookmark(node, GetDataLink()->DataSet()->GetBookmark(), false);
    } else {
        RestoreSelectedKey(node);
    }
}

void TCustomdxDBGrid::EndRestoreSelection() {
    TDataSet* ds = GetDataLink()->DataSet();
    if (IsSelectionByBookmarks() && ds && SelectionList()->Count() > 1) {
        // Restored in record order; the searches need bookmark order.
        SelectionList()->CustomSort(
            [ds](TStringList* list, int a, int b) { return ds->CompareBookmarks(list->Strings(a), list->Strings(b)); });
        RemoveDuplicateSelection(false);
    }
    // Saved bookmarks or keys that nothing matched are dropped here.
    ClearKeyValues();
    if (!IsDestroying()) RepaintAll();
}

void TCustomdxDBGrid::SelectFocusedNode() {
    // This acts only while the grid lacks focus. A selection made up of just the focused node is
    // left as it is.
    if (!IsMultiSelect() || Focused()) return;
    TdxTreeListNode* focused = GetFocusedNode();
    if (!focused || Count() == 0 || IsEditorShowing()) return;
    if (GetSelectedCount() == 1 && IsNodeSelected(focused)) return;
    BeginSelection();
    auto end = OnScopeExit([this] { EndSelection(); });
    ClearSelection();
    SetNodeSelected(focused, true);
}

// --- buffered range selection by walking the dataset ----------------------------------------------

int TCustomdxDBGrid::RecordPosition(const std::string& bookmark) {
    // Returns a 1-based position. GotoBookmark moves the dataset, and an empty bookmark counts
    // from the current record. Without RecNo the dataset steps back to count: from the third
    // record, MoveBy(-1) returns -1 twice and then 0, giving 3, with the dataset left on the first
    // record.
    TDataSet* ds = GetDataLink()->DataSet();
    if (!bookmark.empty() && ds->BookmarkValid(bookmark)) ds->GotoBookmark(bookmark);
    int pos = ds->RecNo();
    if (pos >= 1) return pos;
    // Without record numbers: counted from the first record.
    pos = 1;
    while (ds->MoveBy(-1) == -1) ++pos;
    return pos;
}

// Sound: the walk compares record positions. Bookmark order (a DAO bookmark's number)
// does not follow a sorted or indexed recordset, so "the anchor lies before" must not be read
// from it.
void TCustomdxDBGrid::SelectRecordsFromAnchor(bool backward, int count) {
    // Replaces the selection with every record between the anchor and a target. The target is
    // count records from the current one in the given direction, or the first or last record when
    // count is 0. With current 10, anchor 7, backward and count 5, the target is 5 and records 5
    // to 10 are selected.
    TdxDBTreeListControlDataLink* link = GetDataLink();
    if (!IsMultiSelect() || !link->Active() || Count() == 0 || !IsBufferedMode()) return;
    TDataSet* ds = link->DataSet();
    BeginSelection();
    auto end = OnScopeExit([this] { EndSelection(); });
    ds->DisableControls();
    auto enable = OnScopeExit([&] {
        ds->EnableControls();
        RepaintAll();
    });
    const std::string current = ds->GetBookmark();
    if (SelectionAnchorBookmark.empty()) SelectionAnchorBookmark = current;
    SelectionList()->Clear();
    const int currentPos = RecordPosition(current);
    const int anchorPos = RecordPosition(SelectionAnchorBookmark);
    // A record count below 1 is treated as unknown, so the last record's position is counted
    // instead.
    int last = ds->RecordCount();
    if (last < 1) {
        ds->Last();
        last = RecordPosition(std::string());
    }
    int target;
    if (count == 0) target = backward ? 1 : last;
    else target = std::clamp(backward ? currentPos - count : currentPos + count, 1, std::max(last, 1));
    const int lo = std::min(anchorPos, target), hi = std::max(anchorPos, target);
    ds->First();
    ds->MoveBy(lo - 1);
    std::vector<std::string> marks;
    for (int pos = lo; pos <= hi; ++pos) {
        marks.push_back(ds->GetBookmark());
        // The walk stops early if the dataset ends before hi.
        if (pos < hi && ds->MoveBy(1) != 1) break;
    }
    // The entries are put in bookmark order because FindSelectedBookmark searches them by binary
    // search.
    std::sort(marks.begin(), marks.end(),
        [ds](const std::string& a, const std::string& b) { return ds->CompareBookmarks(a, b) < 0; });
    for (const std::string& m : marks) SelectionList()->Add(m);
    ds->First();
    // The cursor ends on the target while the anchor stays, so the next extension starts from
    // there.
    ds->MoveBy(target - 1);
    // A single empty bookmark stands for no record and is not kept.
    if (SelectionList()->Count() == 1 && SelectionList()->Strings(0).empty()) SelectionList()->Clear();
}

// --- deleting ------------------------------------------------------------------------------------

bool TCustomdxDBGrid::ConfirmDelete() {
    if (!dxIn(GetOptionsDB(), edgoConfirmDelete)) return true;
    // Any selection picks the multiple-records question; none picks the single-record one.
    const int text = GetSelectedCount() > 0 ? dxSDeleteMultipleRecordsQuestion : dxSDeleteRecordQuestion;
    return Application->MessageBox(dxDBGridLoadStr(text), dxDBGridLoadStr(dxSConfirm), MB_OKCANCEL | MB_ICONQUESTION) !=
        IDCANCEL;
}

// Deletes the selected records, going from the last entry to the first. Whether it stops at the
// first failure depends on extended multi-select. The finish guard always clears the selection,
// returns to the former record if it still exists, and re-enables controls.
void TCustomdxDBGrid::DeleteSelection() {
    inherited::DeleteSelection();
    TdxDBTreeListControlDataLink* link = GetDataLink();
    if (!link->Active()) return;
    TDataSet* ds = link->DataSet();
    HideEditor();
    TRollback<bool> noSmart(NoSmartRefresh, true);
    // Sound: a pending edit is written (or, untouched, given up) instead of being
    // cancelled with what the user typed.
    ds->CheckBrowseMode();
    ds->DisableControls();
    // current is cleared when that record itself is deleted, so the finish guard does not try to
    // go back to it.
    std::string current = ds->GetBookmark();
    auto finish = OnScopeExit([&] {
        SelectionList()->Clear();
        if (!current.empty()) {
            try {
                if (ds->BookmarkValid(current)) ds->GotoBookmark(current);
            } catch (const Exception&) {
                // The former record is gone or unreachable: the dataset stays where it is.
            }
        }
        ds->EnableControls();
    });
    const bool buffered = IsBufferedMode();
    TStringList* list = SelectionList();
    // Sound: deleting by key needs a key only one record has; Locate would otherwise
    // find the first record with it, which may not be the selected one.
    std::vector<Variant> keys;
    // The keys of all leaf nodes are sorted so that unique can count matches with equal_range;
    // exactly one match is required.
    if (!IsSelectionByBookmarks()) {
        for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext())
            if (!n->GetHasChildren()) keys.push_back(GridNode(n)->KeyValue);
        std::sort(keys.begin(), keys.end(), [](const Variant& a, const Variant& b) { return dxVarCompare(a, b) < 0; });
    }
    auto unique = [&keys](const Variant& key) {
        auto range = std::equal_range(
            keys.begin(), keys.end(), key, [](const Variant& a, const Variant& b) { return dxVarCompare(a, b) < 0; });
        return range.second - range.first == 1;
    };
    for (int i = list->Count() - 1; i >= 0; --i) {
        // The list may shrink during a deletion, so the index is checked again before each use.
        if (i >= list->Count()) continue;
        TdxTreeListNode* node = buffered ? nullptr : EntryNode(list, i);
        // Group rows are skipped and stay listed until the final clear.
        if (node && node->GetHasChildren()) continue;
        try {
            const std::string bookmark = list->Strings(i);
            if (IsSelectionByBookmarks()) {
                if (bookmark == current) current.clear();
                ds->GotoBookmark(bookmark);
                ds->Delete();
            } else if (node && !GridNode(node)->KeyValue.IsEmpty()) {
                if (!unique(GridNode(node)->KeyValue))
                    throw EdxDBGridError(
                        "Vybraný záznam nelze smazat: jeho klíč " + GetKeyField() + " má i jiný záznam.");
                // If Locate finds no record with the key, nothing is deleted and the entry is
                // still removed.
                if (ds->Locate(GetKeyField(), GridNode(node)->KeyValue, {})) {
                    if (ds->GetBookmark() == current) current.clear();
                    ds->Delete();
                }
            }
            if (i < list->Count()) list->Delete(i);
        } catch (const Exception&) {
            // With extended multi-select a record that cannot go is left and the others still go.
            if (!IsExtMultiSelect()) throw;
            if (i < list->Count()) list->Delete(i);
        }
    }
}
