// The data-aware grid's keyboard and mouse, and the record-buffer view of buffered mode: the
// buffer holds the rows that fit, the nodes are its rows, and the vertical scroll bar speaks
// in dataset moves.

#include <algorithm>

#include "grid/dbgrid/dxDBGrid.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/ScopeGuard.h"

// Scroll messages carry only 16 bits of thumb position. When the bar's track position matches
// those bits, its full value is returned, so 70000, which arrives as 4464, is recovered. Otherwise
// the 16 bits are read as signed.
int dxDBGridThumbPosition(TCustomdxContainer* c, int bar, WPARAM wParam) {
    const WORD low = HiWord(wParam);
    TScrollInfo info;
    info.fMask = SIF_TRACKPOS;
    if (c->GetScrollInfo(bar, info) && WORD(info.nTrackPos) == low) return info.nTrackPos;
    return int16_t(low);
}

namespace {

bool IsInsertUntouched(TDataSet* ds, TdxDBTreeListControlDataLink* link) {
    // A new record that neither the dataset nor the link's pending edit has changed.
    return ds->State() == dsInsert && !ds->Modified() && !link->Modified();
}

// Zones of a row that a double click on a record row means.
bool IsRecordRowPart(TdxTreeListHitTest kind) {
    switch (kind) {
    case htIcon:
    case htStateIcon:
    case htIndent:
    case htCell:
    case htRowRight:
    case htPreview:
    case htIndicator: return true;
    default: return false;
    }
}

}  // namespace

// --- keys ----------------------------------------------------------------------------------------

bool TCustomdxDBGrid::GetRangeKeyStep(WORD key, bool& backward, int& count) {
    // Turns paging keys into a direction and record count for range selection. With page 10, top
    // 20 and focus 25, Prior gives 5, or 9 when focus is on 20. Next gives 4, or 9 from 29. Home
    // and End give 0, meaning to the end.
    TdxTreeListNode* focused = GetFocusedNode();
    TdxTreeListNode* top = GetTopVisibleNode();
    const int focusedIndex = focused ? focused->AbsoluteIndex() : 0;
    const int topIndex = top ? top->AbsoluteIndex() : 0;
    const int lastIndex = topIndex + GetPageRowCount() - 1;
    switch (key) {
    case VK_PRIOR:
        backward = true;
        count = focusedIndex == topIndex ? GetPageRowCount() - 1 : focusedIndex - topIndex;
        count = std::max(count, 1);
        return true;
    case VK_NEXT:
        backward = false;
        count = focusedIndex == lastIndex ? GetPageRowCount() - 1 : lastIndex - focusedIndex;
        count = std::max(count, 1);
        return true;
    case VK_HOME:
    case VK_END:
        backward = key == VK_HOME;
        count = 0;
        return true;
    default: return false;
    }
}

void TCustomdxDBGrid::KeyDown(WORD& key, TShiftState shift) {
    // The tree list's handler would fire OnKeyDown a second time.
    TKeyEvent handler = std::move(OnKeyDown);
    // The handler is taken out, called once below, and restored by the guard on every return.
    OnKeyDown = nullptr;
    auto restoreHandler = OnScopeExit([&] { OnKeyDown = std::move(handler); });
    // EndSelection runs on every return, including the early ones.
    BeginSelection();
    auto endSelection = OnScopeExit([this] { EndSelection(); });
    TRollback<bool> handling(HandlingKey, true);

    // The user's handler runs before any grid handling.
    if (handler) handler(this, key, shift);
    TDataSet* ds = FDataLink->DataSet();
    const bool active = FDataLink->Active() && ds;
    const bool ctrl = shift.Contains(ssCtrl), shifted = shift.Contains(ssShift);
    // In partial mode a shifted key anchors a range at the focused node when none exists yet.
    if (IsPartialMode() && shifted && !GetSelectionAnchor() && active) SetSelectionAnchor(GetFocusedNode());

    auto treeList = [&] { inherited::KeyDown(key, shift); };
    const bool searchKey = key == VK_BACK || key == VK_ESCAPE || key == VK_DELETE ||
        (key == VK_RETURN && (shifted || ctrl));
    // While a search runs, its editing keys go straight to the tree list. So do all keys when the
    // dataset is inactive or the grid takes no keys.
    if ((IsSearching() && searchKey) || !active || !CanProcessKey()) return treeList();

    const bool rowSelect = dxIn(FOptions, egoRowSelect);
    const bool canNavigate = dxIn(FOptions, egoCanNavigation);
    const bool canInsert = dxIn(FOptions, egoCanInsert);
    const bool canAppend = dxIn(FOptions, egoCanAppend);
    TdxTreeListNode* focused = GetFocusedNode();

    // Ctrl+Del deletes only on a record row, never on a group row, and only when deleting,
    // navigation and data changes are allowed.
    if (key == VK_DELETE && ctrl && !IsNewItemRowActive() && dxIn(FOptions, egoCanDelete) && canNavigate &&
        !IsDataReadOnly() && focused && !focused->GetHasChildren()) {
        // Returns quietly when the dataset is empty, cannot be modified, or the user declines.
        if (ds->IsEmpty() || !ds->CanModify() || !ConfirmDelete()) return;
        // Without a selection the focused record goes; otherwise the whole selection does.
        if (GetSelectedCount() == 0) static_cast<TdxDBGridNode*>(focused)->DeleteRecord();
        else DeleteSelection();
        return;
    }

    // Clears the selection when one row is selected by a plain move (no range pending).
    auto clearSingleSelection = [&] {
        if (!GetSelectionAnchor() && GetSelectedCount() == 1) ClearSelection();
    };

    if (key == VK_ESCAPE) {
        // Escape resets the link's record, then still reaches the tree list.
        FDataLink->ResetRecord();
    } else if (IsBufferedMode()) {
        // In buffered mode, Home and End move the dataset directly; without Ctrl the focused row
        // becomes the only selection.
        if ((key == VK_HOME || key == VK_END) && !shifted && (rowSelect || ctrl)) {
            if (key == VK_HOME) ds->First();
            else ds->Last();
            if (!ctrl) {
                ClearSelection();
                if (TdxTreeListNode* n = GetFocusedNode()) SetNodeSelected(n, true);
            }
            return;
        }
        if ((key == VK_UP || key == VK_DOWN || key == VK_INSERT) && ds->CanModify() && dxIn(FOptions, egoEditing) &&
            !rowSelect) {
            if (key == VK_INSERT) {
                if (!ctrl && canInsert && canNavigate) {
                    ClearSelection();
                    ds->Insert();
                }
            } else if (key == VK_DOWN) {
                if (IsInsertUntouched(ds, FDataLink.get())) {
                    // An untouched new record at the end stays; one in the middle goes.
                    if (!ds->Eof()) ds->Cancel();
                    return;
                }
                // The tree list moves first. Only a move that leaves the dataset at its end
                // appends, and never on top of an untouched insert.
                treeList();
                if (canAppend && canInsert && ds->Eof() && !IsInsertUntouched(ds, FDataLink.get())) {
                    clearSingleSelection();
                    ds->Append();
                }
                return;
            } else {
                // Sound: an untouched new record is cancelled wherever it stands;
                // moving up from it would otherwise post an empty record.
                if (IsInsertUntouched(ds, FDataLink.get())) ds->Cancel();
                else treeList();
                return;
            }
        } else if (dxIn(FOptions, egoMultiSelect) && shifted) {
            bool backward = false;
            int count = 0;
            // Shift with a paging key selects records from the anchor; other keys go on.
            if (GetRangeKeyStep(key, backward, count)) {
                SelectRecordsFromAnchor(backward, count);
                return;
            }
        }
    } else {
        const bool editMode = IsEditMode(ds->State());
        const bool lastRow = focused && focused == GetLastNode();
        // Left and Right collapse or expand a group row, and the key still goes on to the tree
        // list.
        if (!rowSelect && !IsNewItemRowActive() && focused && focused->GetHasChildren() &&
            (key == VK_LEFT || key == VK_RIGHT)) {
            if (key == VK_LEFT && focused->GetExpanded()) focused->SetExpanded(false);
            else if (key == VK_RIGHT && !focused->GetExpanded()) focused->SetExpanded(true);
        } else if (key == VK_INSERT && !rowSelect && ds->CanModify() && !ctrl && canInsert && canNavigate) {
            CloseEditor();
            ClearSelection();
            ds->Insert();
            ShowEditor();
        } else if (key == VK_UP && editMode) {
            if (IsInsertUntouched(ds, FDataLink.get())) {
                // Sound: an untouched new record is cancelled, also one inserted in
                // the middle (posting it would store an empty record nobody typed).
                const bool atEnd = ds->Eof();
                ds->Cancel();
                // Cancelling a record appended at the end puts focus back on the last node.
                if (atEnd) SetFocusedAbsoluteIndex(GetAbsoluteCount() - 1);
                return;
            }
            // Up on the first node posts the edit.
            if (focused && focused == GetFirstNode()) ds->Post();
        } else if (key == VK_DOWN && lastRow) {
            // Down on an untouched new last record does nothing.
            if (ds->State() == dsInsert && !ds->Modified() && !FDataLink->Modified()) return;
            if (canAppend && ds->CanModify() && canInsert && canNavigate) {
                clearSingleSelection();
                ds->Append();
            } else if (editMode) {
                ds->Post();
            }
        }
    }
    // With row select, Left and Right on a record row post a horizontal line scroll, and zeroing
    // the key keeps the tree list from acting on it.
    if (rowSelect && (key == VK_LEFT || key == VK_RIGHT) && GetFocusedNode() && !GetFocusedNode()->GetHasChildren()) {
        if (HandleAllocated()) PostMessage(WindowHandle(), WM_HSCROLL, key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT, 0);
        key = 0;
    }
    treeList();
}

// --- mouse ---------------------------------------------------------------------------------------

bool TCustomdxDBGrid::DblClickRecordRow(TMouseButton button, TShiftState shift, int x, int y) {
    // Only a left double click in the normal state on a record row part counts. The editor timer
    // is stopped before DblClick, and true ends the press handling.
    if (button != mbLeft || !shift.Contains(ssDouble) || GetState() != tsNormal) return false;
    TdxTreeListHitInfo hit;
    GetHitInfo(TPoint{x, y}, hit);
    if (!hit.Node || hit.Node->GetHasChildren() || !IsRecordRowPart(hit.HitTest)) return false;
    KillEditorTimer();
    DblClick();
    return true;
}

// --- the record-buffer view ----------------------------------------------------------------------

void TCustomdxDBGrid::CalcVisibleRows() {
    // In buffered mode with fixed heights, full rows are area over row height and counted rows
    // round up. A 205-pixel area with 20-pixel rows gives 10 and 11.
    inherited::CalcVisibleRows();
    if (!IsBufferedMode() || !FDataLink->Active()) return;
    TRect area;
    inherited::GetRowsRect(area);
    const int d = std::max(area.Height(), 0);
    const bool fixedHeights = !CanRowAutoHeight() && !(IsShowPreview() && IsAutoCalcPreviewLines());
    if (fixedHeights) {
        TdxTreeListNode* focused = GetFocusedNode();
        const int r = std::max(focused ? GetRowHeight(focused) : GetDefaultRowHeight(), 1);
        SetRowCounts(d / r, d / r + (d % r != 0 ? 1 : 0));
        return;
    }
    int rows = 0, full = 0;
    auto top = [this] { return GetTopVisibleNode() ? GetTopVisibleNode() : GetFirstNode(); };
    // With varying heights the rows are measured from the top visible node, or the first node.
    int used = CountRowsFrom(top(), d, rows, full);
    if (used < d) {
        // The buffer grows a row at a time until the rows fill the area or the records end.
        BeginUpdate();
        auto unlock = OnScopeExit([this] { UnlockUpdate(); });
        bool filled = false;
        while (true) {
            // Each pass asks for one record more than there are nodes; a shorter record count
            // means the records have ended.
            FDataLink->SetBufferCount(Count() + 1);
            if (FDataLink->RecordCount() < FDataLink->BufferCount()) break;
            Add();
            used = CountRowsFrom(top(), d, rows, full);
            // Stops once the rows fill the area or the last row no longer fits fully.
            if (used >= d || full < rows) {
                filled = true;
                break;
            }
        }
        // A last node that is only partly visible is dropped and the buffer shrinks to match,
        // keeping at least one node and one full row.
        if (filled && full > 0 && full < rows && Count() > 1) {
            Items(Count() - 1)->Delete();
            FDataLink->SetBufferCount(Count());
        }
    }
    SetRowCounts(full, rows);
}

void TCustomdxDBGrid::UpdateScrollBars() {
    inherited::UpdateScrollBars();
    if (!IsBufferedMode()) {
        // Outside buffered mode the link holds one record.
        if (FDataLink->Active()) FDataLink->SetBufferCount(1);
        return;
    }
    // The flag stops re-entry while node syncing triggers another scroll bar update.
    if (InSyncNodes) return;
    TRollback<bool> syncing(InSyncNodes, true);
    TDataSet* ds = FDataLink->DataSet();
    if (FDataLink->Active() && ds && !ds->IsEmpty() && HandleAllocated()) {
        // The buffer holds as many records as full page rows.
        if (FDataLink->BufferCount() != GetPageRowCount()) FDataLink->SetBufferCount(GetPageRowCount());
        TdxTreeListNode* focused = GetFocusedNode();
        // The editor closes when the focused node is not the active buffer record.
        if (!focused || focused->AbsoluteIndex() != FDataLink->ActiveRecord()) CloseEditor();
        SyncNodeCount(FDataLink->RecordCount());
    } else {
        // An inactive or empty dataset still gets one node.
        SyncNodeCount(1);
    }
    SyncFocusedNode();
}

void TCustomdxDBGrid::SyncNodeCount(int count) {
    // Nodes are added or removed at the end, and the grid repaints only on a change.
    if (Count() == count) return;
    while (Count() < count) Add();
    while (Count() > count && Count() > 0) Items(Count() - 1)->Delete();
    Invalidate();
}

int TCustomdxDBGrid::GetVisibleRowCount() { return GetPageRowCount(); }

void TCustomdxDBGrid::GetRowsRect(TRect& rect) {
    inherited::GetRowsRect(rect);
    // In buffered mode with fixed heights, the rows area ends at the last row. With top 30 and
    // three 20-pixel rows, bottom is at most 90.
    if (!IsBufferedMode() || Count() == 0 || CanRowAutoHeight() || (IsShowPreview() && IsAutoCalcPreviewLines()))
        return;
    int bottom = rect.Top;
    for (TdxTreeListNode* n = GetTopVisibleNode() ? GetTopVisibleNode() : GetFirstNode(); n; n = GetNextVisibleNode(n))
        bottom += GetRowHeight(n);
    rect.Bottom = std::min(rect.Bottom, bottom);
}

void TCustomdxDBGrid::GetVertScrollInfo(int& min, int& max, int& page, int& pos) {
    if (!IsBufferedMode()) return inherited::GetVertScrollInfo(min, max, page, pos);
    TDataSet* ds = FDataLink->DataSet();
    // Defaults for an inactive dataset; pos is left as it was.
    min = 0, max = 4, page = 0;
    if (!FDataLink->Active() || !ds || !ds->Active() || !HandleAllocated()) return;
    if (!ds->IsSequenced()) {
        // A non-sequenced dataset gets five thumb positions (0 at Bof, 4 at Eof, 2 otherwise),
        // which WMVScroll reads back.
        pos = ds->Bof() ? 0 : ds->Eof() ? 4 : 2;
        return;
    }
    min = 1;
    page = GetPageRowCount();
    // For example, 100 records with 10 page rows give range 1..109.
    max = ds->RecordCount() + page - 1;
    if (ds->State() == dsBrowse || ds->State() == dsEdit) {
        try {
            const int recNo = ds->RecNo();
            if (recNo != -1) pos = recNo;
        } catch (const Exception&) {
            // A dataset that cannot tell its position leaves the thumb where it stands.
        }
    }
}

bool TCustomdxDBGrid::IsFirstNode(TdxTreeListNode* node) {
    // In buffered mode the dataset's Bof decides, whatever the node.
    if (IsBufferedMode() && FDataLink->Active() && FDataLink->DataSet()) return FDataLink->DataSet()->Bof();
    // The partial window's first node is the first record only when the window reached it.
    if (IsPartialMode()) return inherited::IsFirstNode(node) && FirstRecordReached;
    return inherited::IsFirstNode(node);
}

bool TCustomdxDBGrid::IsLastNode(TdxTreeListNode* node) {
    if (IsBufferedMode() && FDataLink->Active() && FDataLink->DataSet()) return FDataLink->DataSet()->Eof();
    if (IsPartialMode()) return inherited::IsLastNode(node) && LastRecordReached;
    return inherited::IsLastNode(node);
}

bool TCustomdxDBGrid::IsFirstNodeFocused() {
    // Once every record is loaded, the nodes themselves decide.
    if (AreAllRecordsLoaded()) return inherited::IsFirstNodeFocused();
    if (IsPartialMode()) return FirstRecordReached && inherited::IsFirstNodeFocused();
    TDataSource* source = GetDataSource();
    return source && source->DataSet() ? source->DataSet()->Bof() : true;
}

bool TCustomdxDBGrid::IsLastNodeFocused() {
    if (AreAllRecordsLoaded()) return inherited::IsLastNodeFocused();
    if (IsPartialMode()) return LastRecordReached && inherited::IsLastNodeFocused();
    TDataSource* source = GetDataSource();
    return source && source->DataSet() ? source->DataSet()->Eof() : true;
}

void TCustomdxDBGrid::WMVScroll(TMessage& message) {
    TDataSet* ds = FDataLink->DataSet();
    if (!FDataLink->Active() || !ds) return;
    HideEditor();
    const int fullRows = GetPageRowCount();
    switch (LoWord(message.WParam)) {
    // Moves one record past the buffer's ends. With the active record at 3 of 10, up moves -4 to
    // just above row 0, and down moves +7 to just past row 9.
    case SB_LINEUP: ds->MoveBy(-FDataLink->ActiveRecord() - 1); break;
    case SB_LINEDOWN: ds->MoveBy(FDataLink->RecordCount() - FDataLink->ActiveRecord()); break;
    case SB_PAGEUP: ds->MoveBy(-fullRows); break;
    case SB_PAGEDOWN: ds->MoveBy(fullRows); break;
    case SB_THUMBPOSITION: {
        const int track = dxDBGridThumbPosition(this, SB_VERT, message.WParam);
        // The five non-sequenced positions: 0 first, 1 page up, 3 page down, 4 last, and 2 stays.
        if (!ds->IsSequenced()) {
            switch (track) {
            case 0: ds->First(); break;
            case 1: ds->MoveBy(-fullRows); break;
            case 3: ds->MoveBy(fullRows); break;
            case 4: ds->Last(); break;
            default: break;
            }
        } else if (track <= 1) {
            ds->First();
        } else if (track >= ds->RecordCount()) {
            ds->Last();
        } else {
            ds->SetRecNo(track);
        }
        break;
    }
    case SB_TOP: ds->First(); break;
    case SB_BOTTOM: ds->Last(); break;
    default: break;
    }
}

void TCustomdxDBGrid::Dispatch(TMessage& message) {
    // Buffered-mode vertical scrolls are handled here alone and skipped when CanScroll refuses.
    if (message.Msg == WM_VSCROLL && IsBufferedMode()) {
        message.Result = 0;
        if (CanScroll()) WMVScroll(message);
        return;
    }
    if (message.Msg == WM_HSCROLL) {
        const int code = LoWord(message.WParam);
        // These horizontal scroll codes go to WMHScroll; the rest go on to the tree list.
        if (code == SB_LINELEFT || code == SB_LINERIGHT || code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
            message.Result = 0;
            WMHScroll(message);
            return;
        }
    }
    inherited::Dispatch(message);
    // The system's number, currency or date settings changed: the columns hear of it.
    if (message.Msg == CM_WININICHANGE)
        for (int i = 0; i < GetColumnCount(); ++i)
            if (auto* column = dynamic_cast<TdxDBTreeListColumn*>(GetColumn(i))) column->SettingsChanged();
}
