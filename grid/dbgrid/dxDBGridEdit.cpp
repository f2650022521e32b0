// The data-aware grid's in-place editing (a cell changes only through the dataset's edit
// mode), the new-item row's insert, the incremental search over the dataset when not every
// record is a node, and horizontal scrolling by whole columns.

#include <algorithm>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/editors/dxInplaceEdit.h"
#include "platform/db/Fields.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

namespace {

// Controls in-place editing in the data-aware grid. A cell may change only once the data link has
// entered edit mode, and an edited value is stored through its column. Calls that can reload the
// grid register the affected node in the grid's live-node list, and the node is used afterwards
// only if it is still live. When not every record is loaded as a node, incremental search walks
// the dataset itself and wraps around its ends. Horizontal scroll messages become left coordinates
// that fall on column edges.
void AddLiveNode(std::vector<TdxTreeListNode*>& live, TdxTreeListNode* node) {
    if (node && std::find(live.begin(), live.end(), node) == live.end()) live.push_back(node);
}

// Erases every entry equal to node. A node that is not in the list leaves the list unchanged.
void RemoveLiveNode(std::vector<TdxTreeListNode*>& live, TdxTreeListNode* node) {
    live.erase(std::remove(live.begin(), live.end(), node), live.end());
}

// A lookup field is editable through its key fields; a key field that does not exist makes
// it read-only (the question must not raise).
bool IsLookupKeyEditable(TField* field) {
    TDataSet* ds = field->DataSet();
    // A field without a dataset, or with no key fields at all, is never editable through its keys.
    if (!ds || field->KeyFields.empty()) return false;
    size_t start = 0;
    // Splits KeyFields on ';' and trims each name; empty segments are skipped. Example: "A; B"
    // gives "A" (end 1), then " B" trimmed to "B" (end npos becomes 4); start becomes 5, which is
    // past 4, so the loop ends.
    while (start <= field->KeyFields.size()) {
        size_t end = field->KeyFields.find(';', start);
        if (end == std::string::npos) end = field->KeyFields.size();
        std::string name = Trim(field->KeyFields.substr(start, end - start));
        if (!name.empty()) {
            TField* key = ds->FindField(name);
            // Any key that is missing or cannot be modified makes the whole lookup read-only.
            if (!key || !key->CanModify()) return false;
        }
        start = end + 1;
    }
    return true;
}

// The first characters of the field's text equal text, letter case ignored (characters, not
// bytes, are counted).
bool RecordMatches(TField* field, const std::string& upperText, int64_t length) {
    // Copies the first length characters and upper-cases them. Example: field "Berlin" with text
    // "ber" compares "BER" to "BER" and matches.
    return AnsiUpperCase(Utf8Copy(field->GetAsString(), 1, length)) == upperText;
}

}  // namespace

// --- may the cell change -------------------------------------------------------------------------

bool TCustomdxDBGrid::CanEditorModify() {
    // Every refusal comes before FDataLink->Edit(), so a refused cell never puts the dataset into
    // edit mode.
    if (!CanNavigate() || IsKeyFieldMissing()) return false;
    if (!FDataLink->Active() || FDataLink->ReadOnly()) return false;
    const int index = GetFocusedAbsoluteColumn();
    TdxDBTreeListColumn* column = index >= 0 && index < GetColumnCount() ? ColumnByIndex(index) : nullptr;
    if (!column) return false;
    TField* field = column->GetField();
    if (column->GetReadOnly() || !field) return false;
    // A field that cannot be modified directly is still accepted when it is a lookup field whose
    // key fields are all present and modifiable.
    if (!field->CanModify() && !(field->Lookup() && IsLookupKeyEditable(field))) return false;
    // A blob field is editable only with an OnSetText handler or a column that supports blob data.
    if (field->InheritsFrom(TBlobField::StaticClass()) && !field->OnSetText && !column->SupportsBlobData())
        return false;
    if (IsEmptyReadOnly()) return false;
    {
        // Entering edit mode changes no value: the editor asking is not reloaded by it (that
        // would drop the character being typed).
        TRollback<bool> entering(EditorEnteringEdit, true);
        FDataLink->Edit();
    }
    // Edit() can leave the link outside edit mode, so the result is checked rather than assumed.
    if (!FDataLink->Editing()) return false;
    // AssignEditValue stores nothing unless the link is marked modified, so this mark is what lets
    // the typed value reach the field.
    FDataLink->SetModified();
    return true;
}

bool TCustomdxDBGrid::IsEditorCharValid(char32_t key) {
    const int index = GetFocusedAbsoluteColumn();
    TdxDBTreeListColumn* column = index >= 0 && index < GetColumnCount() ? ColumnByIndex(index) : nullptr;
    // With no focused column, every character is accepted.
    return !column || column->IsValidChar(key);
}

bool TCustomdxDBGrid::IsDataReadOnly() {
    return inherited::IsDataReadOnly() || IsEmptyReadOnly() || IsKeyFieldMissing();
}

void TCustomdxDBGrid::DoEditing(TdxTreeListNode* node, bool& allow) {
    inherited::DoEditing(node, allow);
    // The base class and its handlers are asked first; a node with children is then refused
    // whatever they allowed.
    allow = allow && CanNavigate();
    if (node && node->GetHasChildren()) allow = false;
}

bool TCustomdxDBGrid::IsEditorShowing() {
    TdxTreeListNode* focused = GetFocusedNode();
    // The editor counts as showing only over a focused node without children while the link is
    // active.
    return inherited::IsEditorShowing() && focused && FDataLink->Active() && !focused->GetHasChildren();
}

// --- the edited value ------------------------------------------------------------------------------

void TCustomdxDBGrid::AssignEditValue(TdxTreeListNode* node, int column, const Variant& value, TdxInplaceEdit* editor) {
    Variant v = value;
    // Runs on every exit, so EditValue always receives the final v, including the empty string of
    // the early returns below.
    auto remember = OnScopeExit([&] { EditValue = v; });
    const int index = GetAbsoluteIndex(column);
    if (index < 0 || index >= GetColumnCount()) {
        v = Variant(std::string());
        return;
    }
    // Without the modified mark from CanEditorModify, nothing is stored and EditValue becomes an
    // empty string.
    if (!FDataLink->Modified()) {
        v = Variant(std::string());
        return;
    }
    TdxDBTreeListColumn* c = ColumnByIndex(index);
    TDataSet* ds = FDataLink->DataSet();
    // This return keeps the incoming value as EditValue even though nothing is stored.
    if (!c || !c->GetField() || !ds || !IsEditMode(ds->State())) return;
    AddLiveNode(LiveNodes(), node);
    // Posting the value may reload the grid: the node is touched afterwards only while live.
    auto leave = OnScopeExit([&] { RemoveLiveNode(LiveNodes(), node); });
    c->StoreEditValue(node, editor, v);
    // StoreEditValue may have reloaded the grid and destroyed the node; it is touched afterwards
    // only if it is still registered.
    if (!IsNodeLive(node)) return;
    std::string text;
    // The cell string is rebuilt from what the column now reads for the node, passed through
    // ValueToText.
    c->GetNodeText(node, text);
    std::string cell;
    c->ValueToText(Variant(text), cell);
    SetNodeString(node, index, cell);
}

void TCustomdxDBGrid::InitEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    inherited::InitEditValue(node, editor, value);
    // Records the starting value. RefreshEditorValue and RefreshRecord compare against it to see
    // whether the field changed under the editor.
    EditValue = value;
}

void TCustomdxDBGrid::DoNewItemRowEditing(bool& allow) {
    // Starts refused, so every early return below leaves allow false.
    allow = false;
    const int visible = GetFocusedVisibleColumn();
    const int index = GetAbsoluteIndex(visible);
    if (visible < 0 || index < 0 || index >= GetColumnCount()) return;
    TdxTreeListColumn* column = GetColumn(index);
    if (!column || !column->CanEditing()) return;
    TDataSet* ds = FDataLink->DataSet();
    if (!ds || !ds->Active() || !CanInsert() || !CanNavigate()) return;
    // Inserts only when not already inserting, so repeated calls do not start another new record.
    if (ds->State() != dsInsert) ds->Insert();
    allow = true;
    // The handler receives allow as true and may set it false; by then the dataset is already in
    // insert state.
    if (OnEditing) OnEditing(this, GetFocusedNode(), allow);
}

void TCustomdxDBGrid::NewItemRowEditingHook() {
    bool allow = true;
    // The answer is discarded here; the call is made for the insert it may start.
    DoNewItemRowEditing(allow);
}

bool TCustomdxDBGrid::CanCollapseFocused(TdxTreeListNode* node) {
    AddLiveNode(LiveNodes(), node);
    // Focusing can reload the grid, so the node is registered as live first and the result reports
    // whether it survived.
    node->SetFocused(true);
    return IsNodeLive(node);
}

bool TCustomdxDBGrid::IsDragScroll() {
    TDataSet* ds = FDataLink->DataSet();
    // Drag-scrolling is turned off while the dataset is in an edit state.
    return inherited::IsDragScroll() && !(ds && IsEditMode(ds->State()));
}

void TCustomdxDBGrid::DoStartDrag(TDragObject*& dragObject) {
    TDataSet* ds = FDataLink->DataSet();
    // A pending edit is posted before the drag starts. If Post raises, the exception leaves before
    // the inherited drag begins.
    if (FDataLink->Active() && ds && IsEditMode(ds->State())) ds->Post();
    inherited::DoStartDrag(dragObject);
}

// --- values changed under the editor -------------------------------------------------------------

void TCustomdxDBGrid::RefreshEditorValue() {
    if (GetState() != tsEditing) return;
    const int index = GetFocusedAbsoluteColumn();
    TdxDBTreeListColumn* column = index >= 0 && index < GetColumnCount() ? ColumnByIndex(index) : nullptr;
    // The editor is reloaded only when the field's current value differs from the value recorded
    // in EditValue.
    if (column && !column->IsCurrentValueEqual(EditValue)) UpdateEditor();
}

void TCustomdxDBGrid::RefreshRecord(TField* field, TdxTreeListNode*& node) {
    if (!HandleAllocated()) return;
    RefreshRecordNode(node);
    TdxInplaceEdit* editor = GetInplaceEdit();
    // EditorEnteringEdit is set only during the Edit() call in CanEditorModify. Reloading then
    // would replace the editor's text while a key is being processed.
    if (GetColumnCount() == 0 || !editor || GetState() != tsEditing || EditorEnteringEdit) return;
    TField* focusedField = GetFocusedField();
    const int index = GetFocusedAbsoluteColumn();
    TdxDBTreeListColumn* column = index >= 0 && index < GetColumnCount() ? ColumnByIndex(index) : nullptr;
    // An editor the user has already changed is never overwritten.
    if (!column || !focusedField || editor->GetModified()) return;
    // A null field means the whole record changed; a change to a different field leaves the editor
    // alone.
    if (field && field != focusedField) return;
    if (!column->IsCurrentValueEqual(EditValue)) {
        UpdateEditor();
        editor->MoveCaretToEnd();
    }
}

// --- scrolling needs the focus ---------------------------------------------------------------------

bool TCustomdxDBGrid::CanScroll() {
    // When the grid cannot take focus, or at design time, scrolling proceeds without focus.
    if (!CanFocus() || GetComponentState().Contains(csDesigning)) return true;
    SetFocus();
    TdxInplaceEdit* editor = GetInplaceEdit();
    // SetFocus can be refused. Scrolling goes on only if the grid or its in-place editor actually
    // holds focus.
    return Focused() || (editor && editor->Focused());
}

// --- incremental search over the dataset ---------------------------------------------------------

bool TCustomdxDBGrid::FindNodeByText(int column, const std::string& text, TdxTreeListNode*& node, int direction) {
    // When every record is a node, the base class searches the nodes instead.
    if (AreAllRecordsLoaded()) return inherited::FindNodeByText(column, text, node, direction);
    node = nullptr;
    TDataSet* ds = FDataLink->DataSet();
    // No search on an empty dataset (Bof and Eof together), while editing, or for empty text.
    if (!GetDataSource() || !ds || !ds->Active() || (ds->Bof() && ds->Eof()) || IsEditMode(ds->State()) || text.empty())
        return false;
    TdxDBTreeListColumn* c = column >= 0 && column < GetColumnCount() ? ColumnByIndex(column) : nullptr;
    TField* field = c ? c->GetField() : nullptr;
    if (!field) return false;
    const std::string wanted = AnsiUpperCase(text);
    const int64_t length = Utf8Length(text);
    bool found = RecordMatches(field, wanted, length);
    // Direction 0 searches from the current record, so a match there ends at once. Direction 1
    // moves backward; any other value moves forward.
    if (direction == 0 && found) return true;

    // stopAt stays empty until the first wrap. After that, arriving back at the start record ends
    // the search.
    const TBookmark start = ds->GetBookmark();
    TBookmark stopAt;
    int wraps = 0;
    // Controls are detached while the cursor moves record by record; the finish guard reattaches
    // them on every exit, including an exception.
    ds->DisableControls();
    auto finish = OnScopeExit([&] {
        // Nothing found: back where the search began.
        if (!found && !start.empty() && ds->BookmarkValid(start)) ds->GotoBookmark(start);
        ds->EnableControls();
    });
    // One step; False when the search must end (it wrapped a second time: a dataset without
    // bookmarks can never meet its start again).
    auto step = [&] {
        if (direction == 1) {
            ds->Prior();
            if (ds->Bof()) {
                ds->Last();
                stopAt = start;
                ++wraps;
            }
        } else {
            ds->Next();
            if (ds->Eof()) {
                ds->First();
                stopAt = start;
                ++wraps;
            }
        }
        // Example: forward from record 3 of 5 with no match visits 4 and 5, wraps to 1 (wraps
        // becomes 1), visits 2, then meets the start at 3 and stops.
        return wraps < 2;
    };
    bool more = true;
    // For a nonzero direction the search begins at the neighbouring record. The start record is
    // not tested again, because the stopAt check comes before the match test.
    if (direction != 0) more = step();
    while (more && (!ds->Eof() || direction != 0)) {
        if (!stopAt.empty() && ds->CompareBookmarks(ds->GetBookmark(), stopAt) == 0) break;
        if (RecordMatches(field, wanted, length)) {
            found = true;
            break;
        }
        more = step();
    }
    return found;
}

// --- horizontal scrolling by columns ---------------------------------------------------------------

int TCustomdxDBGrid::ColumnStepLeftCoord(int position, bool backward) {
    const int bandCount = GetBandCount();
    const int leftFixed = GetLeftFixedBand(), rightFixed = GetRightFixedBand();
    // When the left fixed band is band 0, the scrolling bands begin at band 1; otherwise they
    // begin at band 0.
    const int firstScrolling = leftFixed == 0 ? 1 : 0;
    // A right fixed band that differs from the left one ends the scrolling range just before it;
    // otherwise the range runs to the last band.
    const int lastScrolling = rightFixed >= 0 && rightFixed != leftFixed ? rightFixed - 1 : bandCount - 1;
    // The column under the position, among the first header row of the scrolling bands.
    int current = 0;
    for (int b = firstScrolling; b <= lastScrolling; ++b) {
        const int offset = GetBandOffset(b);
        // Band 0's width includes the group indent.
        const int width = GetBandWidth(b) + (b == 0 ? GetGroupIndent() : 0);
        if (position < offset || position >= offset + width) continue;
        int left = offset;
        for (int col = 0; col < GetHeaderColCount(b, 0); ++col) {
            const int header = GetHeaderAbsoluteIndex(b, 0, col);
            const int w = GetHeaderWidth(header);
            if (position >= left && position < left + w) {
                // A position over no header leaves current at 0, and negative visible indexes are
                // clamped to 0.
                current = std::max(GetVisibleIndex(header), 0);
                break;
            }
            left += w;
        }
        // Only the band containing the position is examined.
        break;
    }
    // The last column that may come to the left edge.
    int last = 0;
    for (int b = bandCount - 1; b >= 0; --b)
        if (const int n = GetHeaderColCount(b, 0); n > 0) {
            // Takes the last header of the last band that has any headers in its first row.
            last = std::max(GetVisibleIndex(GetHeaderAbsoluteIndex(b, 0, n - 1)), 0);
            break;
        }
    // Example: current 3 stepping forward gives 4, clamped to the range 0 to last.
    const int target = std::clamp(current + (backward ? -1 : 1), 0, last);
    // Its band offset plus the widths of the headers before it in its band's first row.
    for (int b = 0; b < bandCount; ++b) {
        int left = b == leftFixed ? 0 : GetBandOffset(b);
        for (int col = 0; col < GetHeaderColCount(b, 0); ++col) {
            const int header = GetHeaderAbsoluteIndex(b, 0, col);
            // A target in the left fixed band maps to coordinate 0.
            if (GetVisibleIndex(header) == target) return b == leftFixed ? 0 : left;
            left += GetHeaderWidth(header);
        }
    }
    // If no header has the target index, the full scrolling width is returned.
    return GetScrollingBandsWidth();
}

void TCustomdxDBGrid::WMHScroll(TMessage& message) {
    // Scrolling needs focus and at least one visible column.
    if (!CanScroll() || GetAbsoluteIndex(0) < 0) return;
    const int code = LoWord(message.WParam);
    int position = GetLeftCoord();
    // Every code except line-left steps forward.
    bool backward = code == SB_LINELEFT;
    if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
        const int track = dxDBGridThumbPosition(this, SB_HORZ, message.WParam);
        const int width = GetScrollingBandsWidth();
        // Thumb positions at or beyond either end jump straight to that end.
        if (track < 1) return SetLeftCoord(0);
        if (track >= width) return SetLeftCoord(width);
        if (track == GetLeftCoord()) return;
        position = track;
        // Example: width 1000, scrolling area 300, track 150 gives 450 < 500, so the step goes
        // backward.
        backward = track + GetScrollingAreaWidth() < width / 2;
    }
    SetLeftCoord(ColumnStepLeftCoord(position, backward));
}
