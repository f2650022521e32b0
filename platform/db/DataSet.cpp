// TDataSet: state machine, record-buffer window, navigation, editing, bookmarks, controls.

#include "platform/db/DBConsts.h"
#include "platform/db/DB.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <cassert>

#include "platform/classes/Streams.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

// What every dataset of this system publishes; a descendant adds its own after these.
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TDataSet, TComponent, {
    p.Prop("Active", &Self::Active, &Self::SetActive).Default(0);
    p.Prop("AutoCalcFields", &Self::AutoCalcFields).Default(1);
    p.Prop("Filter", &Self::Filter, &Self::SetFilterText);
    p.Prop("Filtered", &Self::Filtered, &Self::SetFiltered).Default(0);
    p.Event("BeforeOpen", &Self::BeforeOpen, "TDataSetNotifyEvent");
    p.Event("AfterOpen", &Self::AfterOpen, "TDataSetNotifyEvent");
    p.Event("BeforeClose", &Self::BeforeClose, "TDataSetNotifyEvent");
    p.Event("AfterClose", &Self::AfterClose, "TDataSetNotifyEvent");
    p.Event("BeforeInsert", &Self::BeforeInsert, "TDataSetNotifyEvent");
    p.Event("AfterInsert", &Self::AfterInsert, "TDataSetNotifyEvent");
    p.Event("BeforeEdit", &Self::BeforeEdit, "TDataSetNotifyEvent");
    p.Event("AfterEdit", &Self::AfterEdit, "TDataSetNotifyEvent");
    p.Event("BeforePost", &Self::BeforePost, "TDataSetNotifyEvent");
    p.Event("AfterPost", &Self::AfterPost, "TDataSetNotifyEvent");
    p.Event("BeforeCancel", &Self::BeforeCancel, "TDataSetNotifyEvent");
    p.Event("AfterCancel", &Self::AfterCancel, "TDataSetNotifyEvent");
    p.Event("BeforeDelete", &Self::BeforeDelete, "TDataSetNotifyEvent");
    p.Event("AfterDelete", &Self::AfterDelete, "TDataSetNotifyEvent");
    p.Event("BeforeScroll", &Self::BeforeScroll, "TDataSetNotifyEvent");
    p.Event("AfterScroll", &Self::AfterScroll, "TDataSetNotifyEvent");
    p.Event("OnCalcFields", &Self::OnCalcFields, "TDataSetNotifyEvent");
    p.Event("OnDeleteError", &Self::OnDeleteError, "TDataSetErrorEvent");
    p.Event("OnEditError", &Self::OnEditError, "TDataSetErrorEvent");
    p.Prop("OnFilterRecord", &Self::OnFilterRecord, &Self::SetOnFilterRecord, TypeInfoMethod("TFilterRecordEvent"));
    p.Event("OnNewRecord", &Self::OnNewRecord, "TDataSetNotifyEvent");
    p.Event("OnPostError", &Self::OnPostError, "TDataSetErrorEvent");
})

bool IsEditMode(TDataSetState s) noexcept { return s == dsEdit || s == dsInsert || s == dsSetKey; }
// States in which field values may be written: the three edit modes plus the internal states used
// while calculating, filtering or setting new values. UpdateRecord and CreateBlobStream refuse
// writes outside this set.
bool IsWriteMode(TDataSetState s) noexcept {
    return IsEditMode(s) || s == dsCalcFields || s == dsFilter || s == dsNewValue || s == dsInternalCalc;
}

// Never returns normally, so callers use it as a guard, as in `if (!Active()) DatabaseError(...)`,
// with nothing after it running on failure.
void DatabaseError(const std::string& message) { throw EDatabaseError(message); }
void DatabaseErrorFmt(const std::string& format, const std::vector<Variant>& args) {
    throw EDatabaseError(Format(format, args));
}

// The field list, field definitions and index definitions are created with the dataset, are owned
// by it and live as long as it does.
TDataSet::TDataSet(TComponent* owner)
    : TComponent(owner), FFields(std::make_unique<TFields>(this)), FFieldDefs(std::make_unique<TFieldDefs>(this)),
      FIndexDefs(std::make_unique<TIndexDefs>(this)) {}

// The data-source loop ends only when SetDataSet(nullptr) takes the source out of FDataSources;
// otherwise it would spin on the same last entry.
TDataSet::~TDataSet() {
    // A dataset closes in its own destructor (Destroying(); Close();): its InternalClose and
    // FreeRecordBuffer are gone by the time this one runs.
    assert(FState == dsInactive && FBuffers.empty() && !FTempBuffer && !FCalcBuffer);
    while (!FDataSources.empty()) FDataSources.back()->SetDataSet(nullptr);
    // Fields owned here go now, while the field list still exists; the others forget us.
    for (TField* f : std::vector<TField*>(FFields->List())) {
        // Walks a copy of the list, since deleting or detaching a field may change the list being
        // walked.
        if (f->GetOwner() == this) delete f;
        else f->SetDataSet(nullptr);
    }
    for (TField* f : std::vector<TField*>(FFields->List())) f->SetDataSet(nullptr);
}

void TDataSet::CheckActive() const {
    // Guard used first by every operation that needs an open cursor, such as Delete and
    // CheckBrowseMode.
    if (!Active()) DatabaseError(DBConsts::SDataSetClosed);
}
void TDataSet::CheckInactive() const {
    if (Active()) DatabaseError(DBConsts::SDataSetOpen);
}

// --- opening and closing ----------------------------------------------------------------------

void TDataSet::Loaded() {
    TComponent::Loaded();
    // Active read from a stream is deferred until loading ends, because SetActive only records the
    // wish while csReading or csLoading is set. The flag is cleared before opening so a failed
    // open does not leave it pending.
    if (FStreamedActive) {
        FStreamedActive = false;
        SetActive(true);
    }
}

// Opening runs BeforeOpen, OpenCursor (a throw tears down the half-built cursor through
// CloseCursor), then browse state, AfterOpen, and AfterScroll only when there are rows. Closing
// sets dsInactive before CloseCursor so links hear of the close while fields and buffers still
// exist. It skips both close events while the component is being destroyed.
void TDataSet::SetActive(bool value) {
    if (GetComponentState().Contains(csReading) || GetComponentState().Contains(csLoading)) {
        FStreamedActive = value;
        return;
    }
    if (Active() == value) return;
    if (value) {
        if (BeforeOpen) BeforeOpen(this);
        try {
            OpenCursor();
        } catch (...) {
            CloseCursor();
            throw;
        }
        SetState(dsBrowse);
        if (AfterOpen) AfterOpen(this);
        if (!IsEmpty()) DoAfterScroll();
    } else {
        bool destroying = GetComponentState().Contains(csDestroying);
        if (!destroying && BeforeClose) BeforeClose(this);
        SetState(dsInactive);
        CloseCursor();
        if (!destroying && AfterClose) AfterClose(this);
    }
}

void TDataSet::OpenCursor() {
    // Records whether the dataset had no field objects before opening.
    FDefaultFields = FFields->Count() == 0;
    InternalOpen();
    // Set right after InternalOpen so that, if a later step throws, CloseCursor still calls
    // InternalClose.
    FInternalOpenComplete = true;
    UpdateBufferCount();
    FTempBuffer = AllocRecordBuffer();
    FCalcBuffer = AllocRecordBuffer();
    ClearBuffers();
    InternalFirst();
    // GetNextRecord reads the first row and activates the window; GetNextRecords then fills it up
    // to FBufferCount rows. On an empty dataset both stop at once and the window stays empty.
    if (GetNextRecord()) GetNextRecords();
    FBOF = true;
}

// Works on a fully or partly opened cursor, so SetActive can use it after a failed open. It frees
// every record buffer, then closes the cursor only if InternalOpen completed or the cursor still
// reports open. Each link's first-record index is reset to 0.
void TDataSet::CloseCursor() {
    ClearBuffers();
    for (TRecBuf& b : FBuffers) FreeRecordBuffer(b);
    FBuffers.clear();
    FBufferCount = 0;
    FreeRecordBuffer(FTempBuffer);
    FreeRecordBuffer(FCalcBuffer);
    if (FInternalOpenComplete || IsCursorOpen()) InternalClose();
    FInternalOpenComplete = false;
    for (TDataSource* ds : FDataSources)
        for (TDataLink* l : ds->FDataLinks) l->FFirstRecord = 0;
}

// --- the buffer window ------------------------------------------------------------------------

void TDataSet::UpdateBufferCount() {
    // The window holds as many rows as the most demanding link asks for, and at least 1. Links
    // asking for 1 and 10 rows give a window of 10.
    if (!IsCursorOpen()) return;
    int n = 1;
    for (TDataSource* ds : FDataSources)
        for (TDataLink* l : ds->FDataLinks) n = std::max(n, l->FBufferCount);
    SetBufferCount(n);
}

// FBuffers always holds value + 1 buffers. The extra one, at index FRecordCount, is the scratch
// slot that GetRecord reads into and that Insert takes over. It returns early only when the size
// is unchanged and buffers already exist.
void TDataSet::SetBufferCount(int value) {
    if (value == FBufferCount && !FBuffers.empty()) return;
    int shift = 0;
    // Shrinking: keep the active row inside the window, dropping rows before it first.
    if (value < FBufferCount && FRecordCount > 0) {
        // Worked case: 10 rows, active at 7, shrink to 5. drop = 7 - 5 + 1 = 3, so three
        // MoveBuffer(0, 10) calls rotate the first three rows to the end. The active row becomes
        // 4, and the count becomes 7 and is then capped at 5.
        int drop = std::max(0, FActiveRecord - value + 1);
        for (int i = 0; i < drop; ++i) MoveBuffer(0, FBufferCount);
        FActiveRecord -= drop;
        FRecordCount -= drop;
        // The cursor's buffer index follows the drop. It becomes -1 (unknown) when its row fell
        // out either end.
        if (FCurrentRecord >= 0) FCurrentRecord = FCurrentRecord >= drop ? FCurrentRecord - drop : -1;
        if (FRecordCount > value) {
            if (FCurrentRecord >= value) FCurrentRecord = -1;
            FRecordCount = value;
        }
        shift = -drop;
    }
    size_t want = size_t(value) + 1;
    while (FBuffers.size() > want) {
        TRecBuf b = FBuffers.back();
        FreeRecordBuffer(b);
        FBuffers.pop_back();
    }
    while (FBuffers.size() < want) FBuffers.push_back(AllocRecordBuffer());
    int old = FBufferCount;
    FBufferCount = value;
    // When growing, rows are read after and then before the active one. Rows gained in front push
    // the active row down; that move becomes the shift for links. Active at 0 with two prior rows
    // read gives FActiveRecord 2 and a shift of +2.
    if (value > old && FRecordCount > 0 && Active()) {
        GetNextRecords();
        int before = FActiveRecord;
        GetPriorRecords();
        shift += FActiveRecord - before;
    }
    // Only a real move is reported, so links keep their first-record offset pointing at the same
    // rows.
    if (shift != 0) ShiftLinks(shift);
}

// Inactive links are skipped; they take their range when they become active.
void TDataSet::ShiftLinks(int delta) {
    for (TDataSource* ds : FDataSources)
        for (TDataLink* l : ds->FDataLinks)
            if (l->FActive) l->UpdateRange(delta);
}

void TDataSet::ClearBuffers() {
    // An empty window. FCurrentRecord -1 means no buffer matches the cursor, so the next
    // SetCurrentRecord always repositions it.
    FRecordCount = 0;
    FActiveRecord = 0;
    FCurrentRecord = -1;
    FBOF = true;
    FEOF = true;
}

void TDataSet::ActivateBuffers() {
    // A one-row window whose only row, at index 0, is both the active row and the one under the
    // cursor.
    FRecordCount = 1;
    FActiveRecord = 0;
    FCurrentRecord = 0;
    FBOF = false;
    FEOF = false;
}

// Moves the buffer pointer at curIndex to newIndex, shifting those between.
void TDataSet::MoveBuffer(int curIndex, int newIndex) {
    // Only pointers rotate; no record data is copied. MoveBuffer(0, 3) on [A,B,C,D] gives
    // [B,C,D,A], and MoveBuffer(3, 0) gives [D,A,B,C].
    if (curIndex == newIndex) return;
    TRecBuf b = FBuffers[size_t(curIndex)];
    if (curIndex < newIndex) {
        for (int i = curIndex; i < newIndex; ++i) FBuffers[size_t(i)] = FBuffers[size_t(i + 1)];
    } else {
        for (int i = curIndex; i > newIndex; --i) FBuffers[size_t(i)] = FBuffers[size_t(i - 1)];
    }
    FBuffers[size_t(newIndex)] = b;
}

void TDataSet::SetCurrentRecord(int index) {
    // Moves the underlying cursor to the row held in buffer index, chosen by its bookmark flag.
    // Real and inserted rows go through InternalSetToRecord; BOF and EOF markers send the cursor
    // to the matching end. It does nothing when the cursor is already there.
    if (FCurrentRecord == index) return;
    TRecBuf b = FBuffers[size_t(index)];
    switch (GetBookmarkFlag(b)) {
    case bfCurrent:
    case bfInserted: InternalSetToRecord(b); break;
    case bfBOF: InternalFirst(); break;
    case bfEOF: InternalLast(); break;
    }
    FCurrentRecord = index;
}

void TDataSet::UpdateCursorPos() {
    // Called before acting on the active row, so the cursor stands on it; an empty window leaves
    // the cursor alone.
    if (FRecordCount > 0) SetCurrentRecord(FActiveRecord);
}

// Reads the row after the last buffered one into the scratch slot. When the window is full,
// MoveBuffer(0, FRecordCount) drops the oldest row: [A,B,C] plus D read into scratch becomes
// [B,C,D], with A's buffer as the new scratch. FActiveRecord is left for the caller to adjust.
bool TDataSet::GetNextRecord() {
    TGetMode mode = gmNext;
    if (FRecordCount > 0) {
        SetCurrentRecord(FRecordCount - 1);
        // An insert not yet posted stands before the cursor's record: read that one itself.
        if (FState == dsInsert && FCurrentRecord == FActiveRecord &&
            GetBookmarkFlag(FBuffers[size_t(FActiveRecord)]) == bfCurrent)
            mode = gmCurrent;
    }
    bool ok = GetRecord(FBuffers[size_t(FRecordCount)], mode, true) == grOK;
    if (ok) {
        if (FRecordCount == 0) ActivateBuffers();
        else if (FRecordCount < FBufferCount) ++FRecordCount;
        else MoveBuffer(0, FRecordCount);
        FCurrentRecord = FRecordCount - 1;
    } else {
        // A failed read may have moved the cursor off the last buffered row, so CursorPosChanged
        // runs before false is returned.
        CursorPosChanged();
    }
    return ok;
}

bool TDataSet::GetPriorRecord() {
    // The cursor goes to the first buffered row so gmPrior reads the row before it.
    if (FRecordCount > 0) SetCurrentRecord(0);
    bool ok = GetRecord(FBuffers[size_t(FRecordCount)], gmPrior, true) == grOK;
    if (ok) {
        if (FRecordCount == 0) {
            ActivateBuffers();
        } else {
            // The new row moves from scratch to the front: [A,B,C] plus Z becomes [Z,A,B,C]. If
            // the window was not full, both counts grow so the active index still names the same
            // row. If full, C's buffer becomes scratch and the caller fixes FActiveRecord.
            MoveBuffer(FRecordCount, 0);
            if (FRecordCount < FBufferCount) {
                ++FRecordCount;
                ++FActiveRecord;
            }
        }
        FCurrentRecord = 0;
    } else {
        CursorPosChanged();
    }
    return ok;
}

int TDataSet::GetNextRecords() {
    int n = 0;
    while (FRecordCount < FBufferCount && GetNextRecord()) ++n;
    return n;
}

int TDataSet::GetPriorRecords() {
    int n = 0;
    while (FRecordCount < FBufferCount && GetPriorRecord()) ++n;
    return n;
}

// --- navigation -------------------------------------------------------------------------------

void TDataSet::First() {
    // Pending edits are posted or cancelled first. deDataSetChange and BOF are set even if reading
    // throws, so links redraw from whatever part of the window was filled.
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    try {
        InternalFirst();
        if (GetNextRecord()) GetNextRecords();
    } catch (...) {
        FBOF = true;
        DataEvent(deDataSetChange, 0);
        throw;
    }
    FBOF = true;
    DataEvent(deDataSetChange, 0);
    DoAfterScroll();
}

void TDataSet::Last() {
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    try {
        InternalLast();
        // Reading backward from the end leaves the active row last. With 3 buffers and records
        // X,Y,Z: [Z] active 0, then [Y,Z] active 1, then [X,Y,Z] active 2.
        if (GetPriorRecord()) GetPriorRecords();
    } catch (...) {
        FEOF = true;
        DataEvent(deDataSetChange, 0);
        throw;
    }
    FEOF = true;
    DataEvent(deDataSetChange, 0);
    DoAfterScroll();
}

// Steps one row at a time and returns the signed number of rows moved, which is smaller than
// distance when an end is hit. From two rows before the last, MoveBy(5) returns 2 and sets EOF.
int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    int moved = 0;
    // A distance of 0, forward at EOF or backward at BOF sends no scroll events and returns 0.
    if ((distance > 0 && !FEOF) || (distance < 0 && !FBOF)) {
        DoBeforeScroll();
        FBOF = false;
        FEOF = false;
        // Forward reads into a full window shift content up (-1 each). Backward reads always shift
        // content down (+1), since the new row goes to index 0.
        int shift = 0;  // how the buffer content moved: -1 per row scrolled forward
        try {
            if (distance > 0) {
                while (moved < distance) {
                    UpdateCursorPos();
                    if (FActiveRecord < FRecordCount - 1) {
                        ++FActiveRecord;
                    } else {
                        // Taken before the read, because GetNextRecord grows FRecordCount when
                        // there is room and the row then shifts nothing.
                        bool full = FRecordCount >= FBufferCount;
                        if (!GetNextRecord()) {
                            FEOF = true;
                            break;
                        }
                        if (full) --shift;
                        FActiveRecord = FRecordCount - 1;
                    }
                    ++moved;
                }
            } else {
                while (moved > distance) {
                    UpdateCursorPos();
                    if (FActiveRecord > 0) {
                        --FActiveRecord;
                    } else {
                        if (!GetPriorRecord()) {
                            FBOF = true;
                            break;
                        }
                        ++shift;
                        FActiveRecord = 0;
                    }
                    --moved;
                }
            }
        } catch (...) {
            // The scroll event goes out even on failure, so links stay in step with the rows
            // already moved.
            DataEvent(deDataSetScroll, shift);
            throw;
        }
        DataEvent(deDataSetScroll, shift);
        DoAfterScroll();
    }
    return moved;
}

// Rebuilds the window around the cursor's record, read into the scratch slot. With rmExact that
// record must exist; otherwise the next, then the prior record is tried, and if none exists the
// window is emptied.
void TDataSet::Resync(TResyncMode mode) {
    TRecBuf spare = FBuffers[size_t(FRecordCount)];
    if (mode.Contains(rmExact)) {
        CursorPosChanged();
        if (GetRecord(spare, gmCurrent, true) != grOK) DatabaseError(DBConsts::SRecordNotFound);
    } else if (GetRecord(spare, gmCurrent, false) != grOK && GetRecord(spare, gmNext, false) != grOK &&
        GetRecord(spare, gmPrior, false) != grOK) {
        ClearBuffers();
        DataEvent(deDataSetChange, 0);
        return;
    }
    // Rows to place before the active one. rmCenter centres it, e.g. 10 buffers give (10-1)/2 = 4;
    // otherwise it keeps its previous index.
    int count = mode.Contains(rmCenter) ? (FBufferCount - 1) / 2 : FActiveRecord;
    // The fetched row moves to slot 0 and becomes a one-row window; prior reads then push it down,
    // and later reads fill the rest.
    MoveBuffer(FRecordCount, 0);
    ActivateBuffers();
    try {
        while (count > 0 && GetPriorRecord()) --count;
        GetNextRecords();
        GetPriorRecords();
    } catch (...) {
        DataEvent(deDataSetChange, 0);
        throw;
    }
    DataEvent(deDataSetChange, 0);
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    if (BeforeRefresh) BeforeRefresh(this);
    // The cursor is put on the active row before InternalRefresh, so Resync with no options
    // rebuilds the window around that row at the same index.
    UpdateCursorPos();
    InternalRefresh();
    Resync(TResyncMode{});
    if (AfterRefresh) AfterRefresh(this);
}

// --- editing ----------------------------------------------------------------------------------

void TDataSet::CheckCanModifyDataSet() const {
    if (!CanModify()) DatabaseError(DBConsts::SDataSetReadOnly);
}

// Runs a dataset operation; a database error goes to the error event, which may retry it,
// abort silently or let it fail. Other exceptions pass untouched, so a dataset that raises
// its own error class and calls the handler itself is not asked twice.
void TDataSet::CheckOperation(void (TDataSet::*op)(), const TDataSetErrorEvent& handler) {
    if (HandlesErrorEvents()) {
        (this->*op)();
        return;
    }
    for (;;) {
        try {
            (this->*op)();
            return;
        } catch (EDatabaseError& e) {
            TDataAction action = daFail;
            if (handler) handler(this, e, action);
            if (action == daFail) throw;
            if (action == daAbort) Abort();
        }
    }
}

// Already editing or inserting is a no-op, and an empty dataset starts an insert instead. The
// record is prepared, calc fields refreshed, then the state set; SetState clears FModified before
// AfterEdit runs.
void TDataSet::Edit() {
    if (FState == dsEdit || FState == dsInsert) return;
    if (FRecordCount == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModifyDataSet();
    if (BeforeEdit) BeforeEdit(this);
    UpdateCursorPos();
    CheckOperation(&TDataSet::InternalEdit, OnEditError);
    GetCalcFields(ActiveBuffer());
    SetState(dsEdit);
    DataEvent(deRecordChange, 0);
    if (AfterEdit) AfterEdit(this);
}

void TDataSet::InitRecord(TRecBuf buffer) {
    // The result is a blank record with every calc slot null, flagged as inserted.
    InternalInitRecord(buffer);
    ClearCalcFields(buffer);
    SetBookmarkFlag(buffer, bfInserted);
}

void TDataSet::BeginInsertAppend() {
    // Shared front half of Insert and Append: pending edits are settled, read-only datasets
    // refused, then BeforeInsert and BeforeScroll run.
    CheckBrowseMode();
    CheckCanModifyDataSet();
    if (BeforeInsert) BeforeInsert(this);
    DoBeforeScroll();
}

void TDataSet::EndInsertAppend() {
    // dsInsert is set before OnNewRecord so field writes are allowed there. If the handler throws,
    // the insert is abandoned: the dataset returns to browse and the window is rebuilt from the
    // cursor.
    SetState(dsInsert);
    try {
        DoOnNewRecord();
    } catch (...) {
        UpdateCursorPos();
        SetState(dsBrowse);
        Resync(TResyncMode{});
        throw;
    }
    // Values set in OnNewRecord count as defaults, not changes. An insert that is not touched
    // again is cancelled, not posted, by CheckBrowseMode.
    FModified = false;
    DataEvent(deDataSetChange, 0);
    if (AfterInsert) AfterInsert(this);
    DoAfterScroll();
}

void TDataSet::DoOnNewRecord() {
    if (OnNewRecord) OnNewRecord(this);
}

void TDataSet::Insert() {
    BeginInsertAppend();
    TBookmark current = FRecordCount > 0 ? GetBookmarkData(FBuffers[size_t(FActiveRecord)]) : TBookmark();
    bool wasEmpty = FRecordCount == 0;
    // The scratch buffer takes the active slot and pushes the rest down: [A,B,C], active 1, gives
    // [A,X,B,C]. In a full window C's buffer becomes scratch. The new row keeps B's bookmark, or a
    // BOF flag when the dataset was empty.
    MoveBuffer(FRecordCount, FActiveRecord);
    TRecBuf b = FBuffers[size_t(FActiveRecord)];
    InitRecord(b);
    if (wasEmpty) SetBookmarkFlag(b, bfBOF);
    else SetBookmarkData(b, current);
    if (FRecordCount < FBufferCount) ++FRecordCount;
    // The buffer the cursor stood on has moved, so its index no longer holds.
    if (FCurrentRecord >= FActiveRecord) CursorPosChanged();
    if (wasEmpty) {
        FBOF = true;
        FEOF = true;
    }
    InternalInsert();
    EndInsertAppend();
}

// Rebuilds the window at the end. The new row sits alone in slot 0 flagged EOF, then prior reads
// put the last records above it. With 3 buffers and records ...,Y,Z: [N], [Z,N], [Y,Z,N], with the
// active row still on N.
void TDataSet::Append() {
    BeginInsertAppend();
    ClearBuffers();
    TRecBuf b = FBuffers[0];
    InitRecord(b);
    SetBookmarkFlag(b, bfEOF);
    FRecordCount = 1;
    FBOF = false;
    GetPriorRecords();
    InternalLast();
    CursorPosChanged();
    InternalInsert();
    EndInsertAppend();
}

void TDataSet::UpdateRecord() {
    // deUpdateRecord lets links push edited control values into the fields before they are used.
    if (!IsWriteMode(FState)) DatabaseError(DBConsts::SNotEditing);
    DataEvent(deUpdateRecord, 0);
}

void TDataSet::Post() {
    if (FState != dsEdit && FState != dsInsert) return;
    UpdateRecord();
    DataEvent(deCheckBrowseMode, 0);
    if (BeforePost) BeforePost(this);
    // Only an edit has a cursor row to return to; an inserted row has none yet.
    if (FState == dsEdit) UpdateCursorPos();
    CheckOperation(&TDataSet::InternalPost, OnPostError);
    SetState(dsBrowse);
    Resync(TResyncMode{});
    if (AfterPost) AfterPost(this);
}

void TDataSet::Cancel() {
    // The same order as Post, but InternalCancel runs without an error event.
    if (FState != dsEdit && FState != dsInsert) return;
    DataEvent(deCheckBrowseMode, 0);
    if (BeforeCancel) BeforeCancel(this);
    UpdateCursorPos();
    InternalCancel();
    SetState(dsBrowse);
    Resync(TResyncMode{});
    if (AfterCancel) AfterCancel(this);
}

void TDataSet::Delete() {
    CheckActive();
    // Deleting a row that is not stored yet just cancels it.
    if (FState == dsInsert || FState == dsSetKey) {
        Cancel();
        return;
    }
    if (FRecordCount == 0) DatabaseError(DBConsts::SDataSetEmpty);
    CheckCanModifyDataSet();
    DataEvent(deCheckBrowseMode, 0);
    if (BeforeDelete) BeforeDelete(this);
    DoBeforeScroll();
    UpdateCursorPos();
    CheckOperation(&TDataSet::InternalDelete, OnDeleteError);
    SetState(dsBrowse);
    // The window is rebuilt from wherever InternalDelete left the cursor.
    Resync(TResyncMode{});
    if (AfterDelete) AfterDelete(this);
    DoAfterScroll();
}

// Called before every navigation. An edited or inserted record is posted if any data field changed
// since editing began, and cancelled otherwise.
void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode, 0);
    switch (FState) {
    case dsEdit:
    case dsInsert:
        UpdateRecord();
        if (FModified) Post();
        else Cancel();
        break;
    case dsSetKey: Post(); break;
    default: break;
    }
}

void TDataSet::ClearFields() {
    // Also allowed in dsSetKey, where calculated fields are not recomputed.
    if (!IsEditMode(FState)) DatabaseError(DBConsts::SNotEditing);
    DataEvent(deCheckBrowseMode, 0);
    InternalInitRecord(ActiveBuffer());
    if (FState != dsSetKey) GetCalcFields(ActiveBuffer());
    DataEvent(deRecordChange, 0);
}

void TDataSet::SetFields(const std::vector<Variant>& values) {
    // Values go to fields by position. Extra values are ignored and missing ones leave their
    // fields alone. Non-data fields and empty Variants are skipped, so {1, Empty, "x"} sets fields
    // 0 and 2 only.
    size_t n = std::min(values.size(), size_t(FFields->Count()));
    for (size_t i = 0; i < n; ++i) {
        TField* f = FFields->Fields(int(i));
        if (f->FieldKind() == fkData && !values[i].IsEmpty()) f->SetAsVariant(values[i]);
    }
}

void TDataSet::InsertRecord(const std::vector<Variant>& values) {
    Insert();
    SetFields(values);
    Post();
}

void TDataSet::AppendRecord(const std::vector<Variant>& values) {
    Append();
    SetFields(values);
    Post();
}

void TDataSet::InternalHandleException() {
    // A hook, once installed, takes over all reporting. Without one the current exception is
    // rethrown to read its message, so this must run inside a catch block; with no active
    // exception the default text is printed.
    if (HandleExceptionHook) {
        HandleExceptionHook(this);
        return;
    }
    // No window layer to show it: said on stderr, never dropped.
    std::string text = "neznámá chyba";
    try {
        if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
    } catch (const Exception& e) {
        text = e.Message();
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        // Recovers the report only: an error of a kind we cannot read is still reported.
    }
    // A dataset with no name is reported under its class name.
    std::fprintf(stderr, "%s: %s\n", GetName().empty() ? "TDataSet" : GetName().c_str(), text.c_str());
}

TDataSet::THandleExceptionHook TDataSet::HandleExceptionHook;

// The hook is shared by every dataset. The previous hook is returned so a caller can put it back.
TDataSet::THandleExceptionHook TDataSet::SetHandleExceptionHook(THandleExceptionHook hook) {
    std::swap(hook, HandleExceptionHook);
    return hook;
}

namespace {
// Groups field types that may bind to each other: text 1, integers 2, floating and decimal 3,
// blobs and memos 4, byte arrays 5. Any other type forms a family of its own, so ftInteger fits
// ftSmallint but not ftFloat.
int TypeFamily(TFieldType t) {
    switch (t) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftGuid: return 1;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return 2;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return 3;
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftTypedBinary: return 4;
    case ftBytes:
    case ftVarBytes: return 5;
    default: return 100 + int(t);
    }
}
}  // namespace

bool IsFieldTypeCompatible(TFieldType fieldType, TFieldType defType) noexcept {
    return TypeFamily(fieldType) == TypeFamily(defType);
}

// --- states -----------------------------------------------------------------------------------

void TDataSet::SetState(TDataSetState value) {
    // Every real change clears FModified and tells the links.
    if (FState == value) return;
    FState = value;
    FModified = false;
    DataEvent(deUpdateState, 0);
}

// Switches state without telling the links. The raised FDisableCount makes DataEvent swallow
// events meanwhile, so every call must be paired with RestoreState, even on throw.
TDataSetState TDataSet::SetTempState(TDataSetState value) {
    TDataSetState old = FState;
    FState = value;
    ++FDisableCount;
    return old;
}

void TDataSet::RestoreState(TDataSetState value) {
    FState = value;
    --FDisableCount;
}

// --- calculated fields ------------------------------------------------------------------------

void TDataSet::ClearCalcFields(TRecBuf buffer) {
    if (!buffer) return;
    buffer->CalcValues.assign(size_t(FCalcFieldsSize), Variant::Null());
}

void TDataSet::GetCalcFields(TRecBuf buffer) {
    // Nothing to do when no fields are calculated.
    if (FCalcFieldsSize == 0 || !buffer) return;
    TDataSetState old = SetTempState(dsCalcFields);
    try {
        CalculateFields(buffer);
    } catch (...) {
        RestoreState(old);
        throw;
    }
    RestoreState(old);
}

// FCalcBuffer is pointed at the buffer being calculated, so fields read and write it under
// dsCalcFields. It is restored even on throw. Lookup values are filled first so OnCalcFields can
// use them; a null or empty lookup result is stored as null.
void TDataSet::CalculateFields(TRecBuf buffer) {
    TRecBuf saved = FCalcBuffer;
    FCalcBuffer = buffer;
    if (buffer->CalcValues.size() != size_t(FCalcFieldsSize)) ClearCalcFields(buffer);
    try {
        for (TField* f : FFields->List())
            if (f->FieldKind() == fkLookup) {
                Variant v = f->CalcLookupValue();
                f->SetData(v.IsNull() || v.IsEmpty() ? nullptr : &v);
            }
        if (OnCalcFields) OnCalcFields(this);
    } catch (...) {
        FCalcBuffer = saved;
        throw;
    }
    FCalcBuffer = saved;
}

void TDataSet::UpdateCalcFields() {
    // Skipped in key mode or when AutoCalcFields is off.
    if (FState != dsSetKey && AutoCalcFields && FCalcFieldsSize > 0) GetCalcFields(ActiveBuffer());
}

bool TDataSet::GetFieldData(TField* field, Variant* buffer) {
    // Only calculated and lookup values live here, in CalcValues indexed by Offset; data fields
    // return false. A null, missing or out-of-range value also returns false. A null buffer just
    // tests for a non-null value.
    if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc) return false;
    TRecBuf b = GetActiveRecordBuffer();
    if (!b || field->Offset() < 0 || size_t(field->Offset()) >= b->CalcValues.size()) return false;
    const Variant& v = b->CalcValues[size_t(field->Offset())];
    if (v.IsNull() || v.IsEmpty()) return false;
    if (buffer) *buffer = v;
    return true;
}

void TDataSet::SetFieldData(TField* field, const Variant* buffer) {
    // Data fields are not stored here and the call does nothing for them.
    if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc) return;
    TRecBuf b = GetActiveRecordBuffer();
    if (!b || field->Offset() < 0) return;
    if (b->CalcValues.size() != size_t(FCalcFieldsSize)) ClearCalcFields(b);
    b->CalcValues[size_t(field->Offset())] = buffer ? *buffer : Variant::Null();
    // No link event during calculation-like states, so computing fields does not notify controls
    // once per value.
    if (FState != dsCalcFields && FState != dsFilter && FState != dsNewValue && FState != dsInternalCalc)
        DataEvent(deFieldChange, reinterpret_cast<intptr_t>(field));
}

// Which buffer fields read depends on the state. In browse, an empty dataset gives null, so fields
// read as empty.
TRecBuf TDataSet::GetActiveRecordBuffer() const {
    switch (FState) {
    case dsBrowse:
    case dsBlockRead: return IsEmpty() ? nullptr : ActiveBuffer();
    case dsEdit:
    case dsInsert:
    case dsNewValue:
    case dsCurValue:
    case dsOldValue: return ActiveBuffer();
    case dsCalcFields:
    case dsInternalCalc: return FCalcBuffer;
    case dsFilter: return FFilterBuffer;
    default: return nullptr;
    }
}

// --- fields -----------------------------------------------------------------------------------

void TDataSet::CreateFields() {
    // One field per definition, skipping hidden defs, unknown types and types without a field
    // class.
    for (int i = 0; i < FFieldDefs->Count(); ++i) {
        TFieldDef* d = FFieldDefs->Items(i);
        if (d->Hidden || d->DataType == ftUnknown) continue;
        if (!d->FieldClass()) continue;
        d->CreateField(this, this);
    }
}

// Data fields are matched to definitions by name and type family, failing on a missing name or
// mismatch. Other kinds get consecutive CalcValues slots: [Id data, Total calc, Name data, Cust
// lookup] gives Total 0, Cust 1, size 2. Unbinding resets numbers and size.
void TDataSet::BindFields(bool binding) {
    int calc = 0;
    for (TField* f : FFields->List()) {
        if (!binding) {
            f->FFieldNo = 0;
            f->FOffset = -1;
            continue;
        }
        if (f->FieldKind() == fkData || f->FieldKind() == fkInternalCalc) {
            int i = FFieldDefs->IndexOf(f->FieldName());
            if (i < 0) DatabaseErrorFmt(DBConsts::SFieldNotFound, {f->FieldName()});
            TFieldDef* d = FFieldDefs->Items(i);
            if (!IsFieldTypeCompatible(f->DataType(), d->DataType))
                DatabaseErrorFmt(DBConsts::SFieldTypeMismatch,
                    {f->DisplayName(), FieldTypeName(f->DataType()), FieldTypeName(d->DataType)});
            f->FFieldNo = d->FieldNo();
            f->FOffset = -1;
        } else {
            f->FFieldNo = -1;
            f->FOffset = calc++;
        }
    }
    FCalcFieldsSize = binding ? calc : 0;
}

void TDataSet::DestroyFields() {
    // Iterates a copy, since deleting a field may change the list.
    for (TField* f : std::vector<TField*>(FFields->List())) delete f;
}

// Names are split on ';', trimmed, and empty ones skipped, so "Id; Name;" yields Id and Name. Each
// name is resolved by FieldByName; an empty string adds nothing.
void TDataSet::GetFieldList(std::vector<TField*>& list, const std::string& fieldNames) const {
    size_t pos = 0;
    while (pos <= fieldNames.size()) {
        size_t sc = fieldNames.find(';', pos);
        if (sc == std::string::npos) sc = fieldNames.size();
        std::string name = Trim(std::string_view(fieldNames).substr(pos, sc - pos));
        if (!name.empty()) list.push_back(FieldByName(name));
        pos = sc + 1;
    }
}

void TDataSet::GetFieldNames(TStrings* list) {
    list->Clear();
    // Existing field objects win; only without them are the field definitions refreshed and
    // listed.
    if (FFields->Count() > 0) {
        FFields->GetFieldNames(list);
        return;
    }
    FFieldDefs->Update();
    for (int i = 0; i < FFieldDefs->Count(); ++i) list->Add(FFieldDefs->Items(i)->Name);
}

Variant TDataSet::GetFieldValues(const std::string& fieldNames) const {
    std::vector<TField*> fields;
    GetFieldList(fields, fieldNames);
    // One name returns a plain value; zero or several names return an array in the order given.
    if (fields.size() == 1) return fields[0]->GetAsVariant();
    std::vector<Variant> values;
    for (TField* f : fields) values.push_back(f->GetAsVariant());
    return VarArrayOf(values);
}

void TDataSet::SetFieldValues(const std::string& fieldNames, const Variant& value) {
    std::vector<TField*> fields;
    GetFieldList(fields, fieldNames);
    // The value count must equal the field count: one name takes a plain value, several take an
    // array.
    std::vector<Variant> values = KeyValueList(value, fields.size());
    for (size_t i = 0; i < fields.size(); ++i) fields[i]->SetAsVariant(values[i]);
}

// --- data events and controls -----------------------------------------------------------------

void TDataSet::DataEvent(TDataEvent event, intptr_t info) {
    // Runs even while controls are disabled. A data or internal-calc change in an edit mode marks
    // the record modified, and a data change recomputes calc fields.
    if (event == deFieldChange) {
        TField* f = reinterpret_cast<TField*>(info);
        if (f && (f->FieldKind() == fkData || f->FieldKind() == fkInternalCalc) && IsEditMode(FState)) FModified = true;
        if (f && f->FieldKind() == fkData) UpdateCalcFields();
    }
    if (FDisableCount != 0) {
        // Links must learn at once that the dataset closed: its fields are about to go.
        if (event == deUpdateState && FState == dsInactive && FDisableState != dsInactive) {
            FDisableState = dsInactive;
        } else {
            if (event == deLayoutChange) FEnableEvent = deLayoutChange;
            return;
        }
    }
    // Walks a copy because a source's handler may add or remove sources.
    for (TDataSource* ds : std::vector<TDataSource*>(FDataSources)) ds->DataEvent(event, info);
}

// Nested calls only count. The outermost one records the current state and sets a full dataset
// change as the event to send on enabling.
void TDataSet::DisableControls() {
    if (FDisableCount == 0) {
        FDisableState = FState;
        FEnableEvent = deDataSetChange;
    }
    ++FDisableCount;
}

void TDataSet::EnableControls() {
    // An unmatched call is ignored. Only the outermost call tells the links, with a state change
    // if the state differs, then the pending event unless the dataset was closed at either end.
    if (FDisableCount == 0) return;
    if (--FDisableCount != 0) return;
    // Taken first: a link answering the state change may hold the controls itself (a grid
    // reading every record does), which sets these two again for its own bracket.
    const TDataSetState disabledIn = FDisableState;
    const TDataEvent pending = FEnableEvent;
    if (disabledIn != FState) DataEvent(deUpdateState, 0);
    if (disabledIn != dsInactive && FState != dsInactive) DataEvent(pending, 0);
}

// True when following each source's dataset and that dataset's own source reaches this dataset.
// The walk stops after 1000 steps.
bool TDataSet::IsLinkedTo(TDataSource* dataSource) const {
    // Walks the master chain; the guard stops at a loop someone built behind our back.
    int guard = 0;
    while (dataSource && guard++ < 1000) {
        TDataSet* ds = dataSource->DataSet();
        if (!ds) return false;
        if (ds == this) return true;
        dataSource = ds->GetDataSource();
    }
    return false;
}

void TDataSet::AddDataSource(TDataSource* ds) {
    FDataSources.push_back(ds);
    // Does nothing while the cursor is closed, since UpdateBufferCount returns at once.
    UpdateBufferCount();
}

void TDataSet::RemoveDataSource(TDataSource* ds) {
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), ds), FDataSources.end());
    if (Active()) UpdateBufferCount();
}

// --- bookmarks --------------------------------------------------------------------------------

bool TDataSet::BookmarkAvailable() const {
    // Only a real stored row has a bookmark; an inserted row or a BOF/EOF marker does not.
    return (FState == dsBrowse || FState == dsEdit || FState == dsInsert) && !IsEmpty() &&
        GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
}

TBookmark TDataSet::GetBookmark() const { return BookmarkAvailable() ? GetBookmarkData(ActiveBuffer()) : TBookmark(); }

TBookmarkStr TDataSet::GetBookmarkStr() const { return GetBookmark(); }

void TDataSet::SetBookmarkStr(const TBookmarkStr& value) { GotoBookmark(value); }

// An empty bookmark does nothing. rmExact makes a vanished record an error; rmCenter places the
// found row mid-window.
void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    if (bookmark.empty()) return;
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(bookmark);
    Resync(TResyncMode{rmExact, rmCenter});
    DoAfterScroll();
}

// An empty bookmark sorts after any other. Otherwise the result is a bytewise compare clamped to
// -1/0/1, so "ab" against "b" gives -1.
int TDataSet::CompareBookmarks(const TBookmark& b1, const TBookmark& b2) const {
    if (b1.empty() && b2.empty()) return 0;
    if (b1.empty()) return 1;
    if (b2.empty()) return -1;
    int c = b1.compare(b2);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// --- searching --------------------------------------------------------------------------------

bool TDataSet::Locate(const std::string&, const Variant&, TLocateOptions) { return false; }

Variant TDataSet::Lookup(const std::string&, const Variant&, const std::string&) { return Variant::Null(); }

void TDataSet::SetFilterOptions(TFilterOptions options) { FFilterOptions = options; }

void TDataSet::SetOnFilterRecord(const TFilterRecordEvent& handler) { FOnFilterRecord = handler; }

// An array gives its first dimension from low to high bound; anything else is one value. A count
// mismatch throws, e.g. a scalar for three fields.
std::vector<Variant> TDataSet::KeyValueList(const Variant& keyValues, size_t count) {
    std::vector<Variant> out;
    if (keyValues.IsArray()) {
        int lo = VarArrayLowBound(keyValues, 1), hi = VarArrayHighBound(keyValues, 1);
        for (int i = lo; i <= hi; ++i) out.push_back(keyValues.GetElement({i}));
    } else {
        out.push_back(keyValues);
    }
    if (out.size() != count) DatabaseError(DBConsts::SKeyValuesCount);
    return out;
}

// Every field must match its key in order. Null and empty keys match only null fields. Text
// compares string forms; loPartialKey compares only the key's length in code points, so "Nov"
// matches "Novak". Other types compare as variants, with a conversion error counting as no match.
bool TDataSet::RecordMatches(
    const std::vector<TField*>& fields, const std::vector<Variant>& values, TLocateOptions options) const {
    for (size_t i = 0; i < fields.size(); ++i) {
        TField* f = fields[i];
        const Variant& key = values[i];
        bool keyNull = key.IsNull() || key.IsEmpty();
        if (f->IsNull()) {
            if (keyNull) continue;
            return false;
        }
        if (keyNull) return false;
        bool textual = key.IsString() || f->DataType() == ftString || f->DataType() == ftWideString ||
            f->DataType() == ftFixedChar || f->DataType() == ftMemo || f->DataType() == ftGuid;
        if (textual || options.Contains(loPartialKey)) {
            std::string value = f->GetAsString();
            std::string k = VarToStr(key);
            if (options.Contains(loPartialKey)) {
                if (Utf8Length(k) > Utf8Length(value)) return false;
                value = Utf8Copy(value, 1, Utf8Length(k));
            }
            bool same = options.Contains(loCaseInsensitive) ? AnsiSameText(value, k) : value == k;
            if (!same) return false;
        } else {
            try {
                if (VarCompareValue(f->GetAsVariant(), key) != vrEqual) return false;
            } catch (EVariantError&) {
                return false;
            }
        }
    }
    return true;
}

// --- blobs ------------------------------------------------------------------------------------

namespace {
// A blob's content as a stream: read at creation, written back to the field when freed.
class TDataSetBlobStream : public TStringStream {
public:
    // The field's current data is loaded and rewound. The load happens before Ready, so it does
    // not count as a change.
    TDataSetBlobStream(TField* field, TBlobStreamMode mode) : FField(field), FMode(mode) {
        if (mode != bmWrite) {
            Variant v;
            if (field->GetData(&v)) {
                std::string s = VarToStr(v);
                Write(s.data(), int64_t(s.size()));
                Seek(0, soFromBeginning);
            }
        } else {
            FModified = true;  // opening for writing empties the field
        }
    }
    // Writes back only after a change; an empty stream sets the field to null.
    ~TDataSetBlobStream() override {
        if (!FModified) return;
        try {
            if (DataString().empty()) {
                FField->SetData(nullptr);
            } else {
                Variant v(DataString());
                FField->SetData(&v);
            }
            if (auto* b = dynamic_cast<TBlobField*>(FField)) b->Modified = true;
        } catch (...) {
            // A destructor must not throw; the dataset reports it as an application error.
            if (FField->DataSet()) FField->DataSet()->HandleException();
        }
    }
    // After Ready, a read-only stream ignores writes and returns 0; other modes record the change.
    int64_t Write(const void* buffer, int64_t count) override {
        if (FMode == bmRead && FReady) return 0;
        int64_t n = TStringStream::Write(buffer, count);
        if (FReady) FModified = true;
        return n;
    }
    // Truncating or growing after Ready counts as a change too.
    void SetSize(int64_t size) override {
        TStringStream::SetSize(size);
        if (FReady) FModified = true;
    }
    void Ready() { FReady = true; }

private:
    TField* FField;
    TBlobStreamMode FMode;
    bool FModified = false;
    bool FReady = false;
};
}  // namespace

bool TDataSet::GetBlobValue(TField*, Variant&) { return false; }

// Writing needs a write state and a field that is not read-only, except in key mode. The caller
// owns the stream, and freeing it commits any change.
TStream* TDataSet::CreateBlobStream(TField* field, TBlobStreamMode mode) {
    if (mode != bmRead) {
        if (!IsWriteMode(FState)) DatabaseError(DBConsts::SNotEditing);
        if (field->ReadOnly() && FState != dsSetKey) DatabaseErrorFmt(DBConsts::SFieldReadOnly, {field->DisplayName()});
    }
    auto* s = new TDataSetBlobStream(field, mode);
    s->Ready();
    return s;
}
