// TMemDataSet: the in-memory dataset.

#include "platform/db/DBConsts.h"
#include "platform/db/MemDataSet.h"

#include <algorithm>
#include <cstring>

#include "platform/db/Fields.h"
#include "platform/db/MemFilter.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

KAROMIL_IMPLEMENT_CLASS(TMemDataSet, TDataSet)

struct TMemDataSet::Buffer : TRecordBuffer {
    int32_t Id = 0;  // the record's identity, or the insert's anchor
    TBookmarkFlag Flag = bfCurrent;
    // One value per field definition, indexed by FieldNo - 1; Null marks no data.
    std::vector<Variant> Values;
};

// Valid only for buffers made by AllocRecordBuffer.
TMemDataSet::Buffer* TMemDataSet::Buf(TRecBuf b) { return static_cast<Buffer*>(b); }

namespace {
TBookmark IdToBookmark(int32_t id) {
    // A bookmark is the 4 raw bytes of the record identity, in host byte order.
    TBookmark b(4, '\0');
    std::memcpy(b.data(), &id, 4);
    return b;
}
bool BookmarkToId(const TBookmark& b, int32_t& id) {
    // Any other length is refused, so callers treat it as no record.
    if (b.size() != 4) return false;
    std::memcpy(&id, b.data(), 4);
    return true;
}
}  // namespace

TMemDataSet::TMemDataSet(TComponent* owner) : TDataSet(owner), FMasterLink(std::make_unique<TMasterDataLink>(this)) {
    // Matches the 4-byte bookmarks from IdToBookmark.
    SetBookmarkSize(4);
    FMasterLink->OnMasterChange = [this](TObject* s) { MasterChanged(s); };
    FMasterLink->OnMasterDisable = [this](TObject* s) { MasterDisabled(s); };
}

TMemDataSet::~TMemDataSet() {
    // Marks the component as being destroyed first, so that master notifications raised during
    // Close skip RefreshView; the master link is detached last.
    Destroying();
    Close();
    FMasterLink->SetDataSource(nullptr);
}

// --- storage ----------------------------------------------------------------------------------

void TMemDataSet::EmptyTable() {
    // Ends any pending edit before the rows go. FNextId is not reset, so identities are never
    // reused.
    if (Active()) CheckBrowseMode();
    FRows.clear();
    FById.clear();
    FPositionStale = true;
    FCursor = -1;
    if (Active()) First();
}

int TMemDataSet::PositionOf(int32_t id) const {
    // The id-to-index map is rebuilt lazily, one pass over FRows, after any insert, delete or
    // emptying marks it stale; later lookups use the map.
    if (FPositionStale) {
        FPosition.clear();
        FPosition.reserve(FRows.size());
        for (size_t i = 0; i < FRows.size(); ++i) FPosition[FRows[i]->Id] = int(i);
        FPositionStale = false;
    }
    auto it = FPosition.find(id);
    // An unknown identity, such as that of a deleted row, gives -1.
    return it == FPosition.end() ? -1 : it->second;
}

// --- buffers ----------------------------------------------------------------------------------

TRecBuf TMemDataSet::AllocRecordBuffer() {
    auto* b = new Buffer;
    // Every slot starts Null, one slot per field definition.
    b->Values.assign(size_t(FieldDefs()->Count()), Variant::Null());
    return b;
}

void TMemDataSet::FreeRecordBuffer(TRecBuf& buffer) {
    delete Buf(buffer);
    buffer = nullptr;
}

void TMemDataSet::InternalInitRecord(TRecBuf buffer) {
    Buffer* b = Buf(buffer);
    b->Values.assign(size_t(FieldDefs()->Count()), Variant::Null());
    // Id 0 means the buffer names no stored record; a bookmark set later supplies the insert's
    // anchor.
    b->Id = 0;
}

bool TMemDataSet::GetCurrentRecord(TRecBuf buffer) {
    TRecBuf a = ActiveBuffer();
    if (!a || IsEmpty()) return false;
    *Buf(buffer) = *Buf(a);
    return true;
}

TBookmarkFlag TMemDataSet::GetBookmarkFlag(TRecBuf buffer) const { return Buf(buffer)->Flag; }
void TMemDataSet::SetBookmarkFlag(TRecBuf buffer, TBookmarkFlag flag) { Buf(buffer)->Flag = flag; }
TBookmark TMemDataSet::GetBookmarkData(TRecBuf buffer) const { return IdToBookmark(Buf(buffer)->Id); }
void TMemDataSet::SetBookmarkData(TRecBuf buffer, const TBookmark& data) {
    int32_t id;
    // A malformed bookmark leaves the buffer's Id unchanged.
    if (BookmarkToId(data, id)) Buf(buffer)->Id = id;
}

void TMemDataSet::FillBuffer(Buffer* b, const Row* row) {
    b->Id = row->Id;
    b->Flag = bfCurrent;
    b->Values = row->Values;
    // The calculated fields are cleared and then recomputed for the newly loaded values.
    ClearCalcFields(b);
    GetCalcFields(b);
}

// --- opening ----------------------------------------------------------------------------------

void TMemDataSet::InternalOpen() {
    if (FieldDefs()->Count() == 0 && FieldCount() > 0) {
        // Fields made by hand and no definitions: the definitions follow the fields.
        for (TField* f : Fields()->List())
            if (f->FieldKind() == fkData) FieldDefs()->Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
    }
    if (DefaultFields()) CreateFields();
    BindFields(true);
    size_t n = size_t(FieldDefs()->Count());
    // Rows kept from before, possibly with fewer values, are padded with Null to the current field
    // count.
    for (auto& r : FRows) r->Values.resize(n, Variant::Null());
    // FOldBuffer holds the pre-edit copy; FScratch holds calculated values while a row is read
    // through the filter state.
    FOldBuffer = Buf(AllocRecordBuffer());
    FScratch = Buf(AllocRecordBuffer());
    FCursor = -1;
    FCursorOpen = true;
}

// FRows is left as it is, so the data survives a Close and the next Open.
void TMemDataSet::InternalClose() {
    TRecBuf b = FOldBuffer;
    FreeRecordBuffer(b);
    b = FScratch;
    FreeRecordBuffer(b);
    FOldBuffer = nullptr;
    FScratch = nullptr;
    FCursorOpen = false;
    BindFields(false);
    if (DefaultFields()) DestroyFields();
}

// --- filtering --------------------------------------------------------------------------------

bool TMemDataSet::HasRestriction() const {
    // The same conditions Accepted tests, without forcing; when false, every row counts, so counts
    // and positions come straight from FRows.
    return (Filtered() && (OnFilterRecord() || FFilterExpr)) ||
        (FMasterLink->Active() && !FMasterLink->Fields().empty());
}

auto TMemDataSet::ReadThroughFilter(const Row* row) {
    // The scratch buffer is filled only when calculated fields exist, because data fields are read
    // from the row itself.
    if (CalcFieldsSize() > 0) FillBuffer(FScratch, row);
    const Row* savedRow = FScanRow;
    const TRecBuf savedBuf = FFilterBuffer;
    FScanRow = row;
    FFilterBuffer = FScratch;
    const TDataSetState old = SetTempState(dsFilter);
    // The previous scan row and filter buffer are saved and restored, so nested reads, such as a
    // filter that calls Lookup on this dataset, unwind correctly, even on an exception. Callers
    // must keep the returned guard in a named variable for the whole read.
    return OnScopeExit([this, old, savedRow, savedBuf] {
        RestoreState(old);
        FScanRow = savedRow;
        FFilterBuffer = savedBuf;
    });
}

// Reads the row's fields through the filter state; data fields come straight from the row,
// calculated ones from the scratch buffer.
bool TMemDataSet::Accepted(const Row* row, bool forceFilter) {
    bool filter = (Filtered() || forceFilter) && (OnFilterRecord() || FFilterExpr);
    bool master = FMasterLink->Active() && !FMasterLink->Fields().empty();
    if (!filter && !master) return true;
    auto reading = ReadThroughFilter(row);
    bool accept = true;
    if (master) {
        std::vector<TField*> detail;
        // Detail fields default to the master field names when DetailFields is empty; they are
        // paired by position with the master's current values.
        GetFieldList(detail, DetailFields.empty() ? MasterFields() : DetailFields);
        const auto& mf = FMasterLink->Fields();
        if (detail.size() != mf.size()) DatabaseError(DBConsts::SMasterDetailCount);
        std::vector<Variant> values;
        for (TField* f : mf) values.push_back(f->GetAsVariant());
        accept = RecordMatches(detail, values, TLocateOptions{});
    }
    // The order is master match, then expression, then event; each later test runs only while the
    // row is still accepted, and the event may reject it.
    if (accept && filter && FFilterExpr) accept = FFilterExpr->Evaluate(this, FilterOptions());
    if (accept && filter && OnFilterRecord()) OnFilterRecord()(this, accept);
    return accept;
}

void TMemDataSet::RefreshView() {
    if (!Active()) return;
    CheckBrowseMode();
    // Leaves the cursor on the first accepted record under the new conditions.
    First();
}

void TMemDataSet::SetFiltered(bool value) {
    if (value == Filtered()) return;
    TDataSet::SetFiltered(value);
    RefreshView();
}

void TMemDataSet::SetFilterText(const std::string& text) {
    std::unique_ptr<TMemFilter> expr;
    // The text is parsed before anything is replaced, so a bad text leaves the old filter and text
    // in place; blank text turns off the expression.
    if (!Trim(text).empty()) expr = std::make_unique<TMemFilter>(text);  // a bad text raises here
    TDataSet::SetFilterText(text);
    FFilterExpr = std::move(expr);
    if (Filtered()) RefreshView();
}

void TMemDataSet::SetFilterOptions(TFilterOptions options) {
    TDataSet::SetFilterOptions(options);
    if (Filtered()) RefreshView();
}

void TMemDataSet::SetOnFilterRecord(const TFilterRecordEvent& handler) {
    TDataSet::SetOnFilterRecord(handler);
    if (Filtered()) RefreshView();
}

// --- cursor -----------------------------------------------------------------------------------

TGetResult TMemDataSet::GetRecord(TRecBuf buffer, TGetMode mode, bool) {
    // FCursor runs from -1, before the first row, to n, after the last.
    int n = int(FRows.size());
    switch (mode) {
    case gmCurrent:
        if (FCursor < 0) return grBOF;
        if (FCursor >= n) return grEOF;
        // A current row that the filter or master now rejects reports an error instead of being
        // shown.
        if (!Accepted(FRows[size_t(FCursor)].get())) return grError;
        break;
    case gmNext:
        for (;;) {
            // Rejected rows are skipped. For example, with rows 0..2, row 1 rejected and the
            // cursor at 0, Next lands on 2. The cursor stops at n, so repeated Next calls stay at
            // EOF.
            if (FCursor < n) ++FCursor;
            if (FCursor >= n) return grEOF;
            if (Accepted(FRows[size_t(FCursor)].get())) break;
        }
        break;
    case gmPrior:
        for (;;) {
            // The mirror image of gmNext: the cursor stops at -1, and repeated Prior calls stay at
            // BOF.
            if (FCursor >= 0) --FCursor;
            if (FCursor < 0) return grBOF;
            if (Accepted(FRows[size_t(FCursor)].get())) break;
        }
        break;
    }
    FillBuffer(Buf(buffer), FRows[size_t(FCursor)].get());
    return grOK;
}

void TMemDataSet::InternalSetToRecord(TRecBuf buffer) {
    Buffer* b = Buf(buffer);
    int pos = PositionOf(b->Id);
    // An identity that is not found leaves the cursor where it was.
    if (pos >= 0) FCursor = pos;
}

void TMemDataSet::InternalGotoBookmark(const TBookmark& bookmark) {
    int32_t id;
    int pos = BookmarkToId(bookmark, id) ? PositionOf(id) : -1;
    if (pos < 0) DatabaseError(DBConsts::SRecordNotFound);
    FCursor = pos;
}

bool TMemDataSet::BookmarkValid(const TBookmark& bookmark) {
    int32_t id;
    return Active() && BookmarkToId(bookmark, id) && PositionOf(id) >= 0;
}

int TMemDataSet::CompareBookmarks(const TBookmark& b1, const TBookmark& b2) const {
    // Empty bookmarks are left to TDataSet's own comparison.
    if (b1.empty() || b2.empty()) return TDataSet::CompareBookmarks(b1, b2);
    int32_t i1 = 0, i2 = 0;
    BookmarkToId(b1, i1);
    BookmarkToId(b2, i2);
    if (i1 == i2) return 0;
    if (BookmarksInRecordOrder) {
        // Live records by position; deleted ones after them by identity: still a total order.
        int p1 = PositionOf(i1), p2 = PositionOf(i2);
        if (p1 >= 0 && p2 >= 0) return p1 < p2 ? -1 : 1;
        if (p1 >= 0) return -1;
        if (p2 >= 0) return 1;
    }
    // Without record order, or when both records are deleted, identities compare, which is
    // creation order.
    return i1 < i2 ? -1 : 1;
}

int TMemDataSet::GetRecordCount() const {
    if (!Active()) return 0;
    // With a restriction, counting runs the full filter on every row.
    if (!HasRestriction()) return int(FRows.size());
    auto* self = const_cast<TMemDataSet*>(this);
    int n = 0;
    for (auto& r : FRows)
        if (self->Accepted(r.get())) ++n;
    return n;
}

int TMemDataSet::GetRecNo() const {
    TRecBuf a = ActiveBuffer();
    // A buffer that holds an unposted insert (flag not bfCurrent) or a record gone from FRows has
    // no number.
    if (!Active() || !a || Buf(a)->Flag != bfCurrent) return -1;
    int pos = PositionOf(Buf(a)->Id);
    if (pos < 0) return -1;
    if (!HasRestriction()) return pos + 1;
    auto* self = const_cast<TMemDataSet*>(this);
    int n = 0;
    // The number is 1-based among accepted rows. For example, rows A, B, C with B rejected and C
    // active give pos 2 and RecNo 2.
    for (int i = 0; i <= pos; ++i)
        if (self->Accepted(FRows[size_t(i)].get())) ++n;
    return n;
}

void TMemDataSet::SetRecNo(int value) {
    CheckBrowseMode();
    // A number below 1, or the current one, does nothing; a number past the last accepted row is
    // also ignored, further down.
    if (value < 1 || value == GetRecNo()) return;
    int pos = -1;
    if (!HasRestriction()) {
        if (value <= int(FRows.size())) pos = value - 1;
    } else {
        int n = 0;
        for (size_t i = 0; i < FRows.size() && pos < 0; ++i)
            if (Accepted(FRows[i].get()) && ++n == value) pos = int(i);
    }
    if (pos < 0) return;
    DoBeforeScroll();
    FCursor = pos;
    Resync(TResyncMode{rmExact, rmCenter});
    DoAfterScroll();
}

// --- field data -------------------------------------------------------------------------------

TRecBuf TMemDataSet::GetActiveRecordBuffer() const {
    // During old-value reads, FOldBuffer serves only while it holds an edit snapshot (nonzero Id).
    // Otherwise the current buffer answers, so the old value equals the current one.
    if (State() == dsOldValue) return FOldBuffer && FOldBuffer->Id != 0 ? FOldBuffer : ActiveBuffer();
    return TDataSet::GetActiveRecordBuffer();
}

bool TMemDataSet::GetFieldData(TField* field, Variant* buffer) {
    if (field->FieldKind() != fkData && field->FieldKind() != fkInternalCalc)
        return TDataSet::GetFieldData(field, buffer);
    size_t i = size_t(field->FieldNo() - 1);
    const std::vector<Variant>* values;
    // While a row is scanned through the filter state, data is read from the row itself instead of
    // from a buffer.
    if (State() == dsFilter && FScanRow) {
        values = &FScanRow->Values;
    } else {
        TRecBuf b = GetActiveRecordBuffer();
        if (!b) return false;
        values = &Buf(b)->Values;
    }
    if (field->FieldNo() <= 0 || i >= values->size()) return false;
    const Variant& v = (*values)[i];
    // Null and Empty both mean "no data" (false), so IsNull holds for either.
    if (v.IsNull() || v.IsEmpty()) return false;
    if (buffer) *buffer = v;
    return true;
}

// The blob streams are TDataSet's, which hold this same value.
const Variant* TMemDataSet::GetFieldDataRef(TField* field) {
    if (field->FieldKind() != fkData && field->FieldKind() != fkInternalCalc) return nullptr;
    const std::vector<Variant>* values;
    if (State() == dsFilter && FScanRow) {
        values = &FScanRow->Values;
    } else {
        TRecBuf b = GetActiveRecordBuffer();
        if (!b) return nullptr;
        values = &Buf(b)->Values;
    }
    const size_t i = size_t(field->FieldNo() - 1);
    // The pointer aims into the row's or buffer's value vector and stays valid only until that
    // vector changes.
    return field->FieldNo() > 0 && i < values->size() ? &(*values)[i] : nullptr;
}

// The blob stream of TDataSet holds the field's stored text; handed over as it is stored.
bool TMemDataSet::GetBlobValue(TField* field, Variant& value) {
    Variant v;
    // Null is answered directly (true, with a Null value), so TBlobField::GetAsString returns
    // empty text without opening a stream.
    if (!field->GetData(&v)) {
        value = Variant::Null();
        return true;
    }
    // A non-string value returns false, so the caller reads through a blob stream instead.
    if (!v.IsString()) return false;
    value = std::move(v);
    return true;
}

void TMemDataSet::SetFieldData(TField* field, const Variant* buffer) {
    if (field->FieldKind() != fkData && field->FieldKind() != fkInternalCalc) {
        TDataSet::SetFieldData(field, buffer);
        return;
    }
    // Calculated-field code may write only calculated fields, never data fields.
    if (State() == dsCalcFields && field->FieldKind() == fkData) DatabaseError(DBConsts::SNotEditing);
    // Read-only fields may still be written while a search key is being set.
    if (field->ReadOnly() && State() != dsSetKey) DatabaseErrorFmt(DBConsts::SFieldReadOnly, {field->DisplayName()});
    // Validation runs before storing, so a rejected value leaves the buffer unchanged.
    field->Validate(buffer);
    TRecBuf b = GetActiveRecordBuffer();
    if (!b || field->FieldNo() <= 0) return;
    auto& values = Buf(b)->Values;
    size_t i = size_t(field->FieldNo() - 1);
    // Grows the vector when the field's number lies past its end, padding with Null.
    if (i >= values.size()) values.resize(i + 1, Variant::Null());
    // An empty text is stored as Null, as the database tables of this system do.
    if (!buffer || (buffer->IsString() && buffer->RawString().empty())) values[i] = Variant::Null();
    else values[i] = *buffer;
    TDataSetState s = State();
    // No field-change event is sent during internal states, so calculation, filtering and
    // new-value writes stay silent.
    if (s != dsCalcFields && s != dsFilter && s != dsNewValue && s != dsInternalCalc)
        DataEvent(deFieldChange, reinterpret_cast<intptr_t>(field));
}

// --- editing ----------------------------------------------------------------------------------

void TMemDataSet::InternalEdit() {
    TRecBuf a = ActiveBuffer();
    // This snapshot is what dsOldValue reads until Post or Delete resets its Id.
    if (a) *FOldBuffer = *Buf(a);
}

void TMemDataSet::InsertRow(Buffer* b, TBookmarkFlag flag) {
    int pos;
    // bfEOF appends, bfBOF inserts at the front, and any other flag inserts before the anchor
    // record. For example, with rows 5, 7, 9 and anchor 7, the new row lands at index 1. An
    // unknown anchor appends.
    if (flag == bfEOF) pos = int(FRows.size());
    else if (flag == bfBOF) pos = 0;
    else {
        pos = PositionOf(b->Id);  // the record the insert stands before
        if (pos < 0) pos = int(FRows.size());
    }
    auto row = std::make_unique<Row>();
    row->Id = FNextId++;
    row->Values = b->Values;
    FById[row->Id] = row.get();
    // The buffer now names the new row, so the cursor and later reads follow it.
    b->Id = row->Id;
    b->Flag = bfCurrent;
    FRows.insert(FRows.begin() + pos, std::move(row));
    FPositionStale = true;
    FCursor = pos;
}

void TMemDataSet::InternalPost() {
    // The handler runs before anything is stored.
    if (OnInternalPost) OnInternalPost(this);
    Buffer* b = Buf(ActiveBuffer());
    if (State() == dsEdit) {
        auto it = FById.find(b->Id);
        // An edited record that was deleted in the meantime raises instead of being re-created.
        if (it == FById.end()) DatabaseError(DBConsts::SRecordNotFound);
        it->second->Values = b->Values;
        FCursor = PositionOf(b->Id);
    } else {
        InsertRow(b, b->Flag);
    }
    // Old values stop coming from the snapshot once the post is done.
    FOldBuffer->Id = 0;
}

void TMemDataSet::InternalAddRecord(TRecBuf buffer, bool append) {
    // Appending ignores the buffer's flag and always adds at the end.
    InsertRow(Buf(buffer), append ? bfEOF : Buf(buffer)->Flag);
}

void TMemDataSet::InternalDelete() {
    if (OnInternalDelete) OnInternalDelete(this);
    Buffer* b = Buf(ActiveBuffer());
    int pos = PositionOf(b->Id);
    // A record missing from FRows raises before any storage is touched.
    if (pos < 0) DatabaseError(DBConsts::SRecordNotFound);
    FById.erase(b->Id);
    FRows.erase(FRows.begin() + pos);
    FPositionStale = true;
    FCursor = pos;  // on the record that followed, or after the last
    FOldBuffer->Id = 0;
}

// --- master-detail ----------------------------------------------------------------------------

void TMemDataSet::SetMasterSource(TDataSource* ds) {
    if (ds == MasterSource()) return;
    // A source that would link back to this dataset is refused before it is attached.
    if (IsLinkedTo(ds)) DatabaseError(DBConsts::SCircularDataLink);
    FMasterLink->SetDataSource(ds);
    RefreshView();
}

void TMemDataSet::SetMasterFields(const std::string& names) {
    // The view refreshes at once, so the detail rows follow the new field list.
    FMasterLink->SetFieldNames(names);
    RefreshView();
}

void TMemDataSet::MasterChanged(TObject*) {
    if (!Active() || GetComponentState().Contains(csDestroying)) return;
    // A master being edited does not re-filter its details until it is posted.
    if (FMasterLink->DataSource()->State() == dsEdit) return;
    RefreshView();
}

void TMemDataSet::MasterDisabled(TObject*) {
    // No check on the master's state here, unlike MasterChanged.
    if (Active() && !GetComponentState().Contains(csDestroying)) RefreshView();
}

void TMemDataSet::DoOnNewRecord() {
    if (FMasterLink->Active() && !FMasterLink->Fields().empty()) {
        std::vector<TField*> detail;
        GetFieldList(detail, DetailFields.empty() ? MasterFields() : DetailFields);
        const auto& mf = FMasterLink->Fields();
        // Master values are copied into the detail fields before the user's OnNewRecord runs, so
        // the handler sees them. Pairs are matched by position, and any extra fields on either
        // side are ignored.
        for (size_t i = 0; i < detail.size() && i < mf.size(); ++i) detail[i]->Assign(mf[i]);
    }
    TDataSet::DoOnNewRecord();
}

// --- searching --------------------------------------------------------------------------------

bool TMemDataSet::RowMatches(
    const Row* row, const std::vector<TField*>& fields, const std::vector<Variant>& values, TLocateOptions options) {
    // Rows the filter or master rejects never match; the guard then makes field reads come from
    // the row.
    if (!Accepted(row)) return false;
    auto reading = ReadThroughFilter(row);
    return RecordMatches(fields, values, options);
}

int TMemDataSet::FindRow(
    const std::vector<TField*>& fields, const std::vector<Variant>& values, TLocateOptions options) {
    // Searches from the first stored row regardless of the cursor and returns the first match.
    for (size_t i = 0; i < FRows.size(); ++i)
        if (RowMatches(FRows[i].get(), fields, values, options)) return int(i);
    return -1;
}

bool TMemDataSet::Locate(const std::string& keyFields, const Variant& keyValues, TLocateOptions options) {
    CheckBrowseMode();
    std::vector<TField*> fields;
    GetFieldList(fields, keyFields);
    std::vector<Variant> values = KeyValueList(keyValues, fields.size());
    int pos = FindRow(fields, values, options);
    // On failure nothing scrolls and the cursor stays where it was.
    if (pos < 0) return false;
    DoBeforeScroll();
    FCursor = pos;
    Resync(TResyncMode{rmExact, rmCenter});
    DoAfterScroll();
    return true;
}

// Never moves and never posts: a lookup field of another dataset may be computing.
Variant TMemDataSet::Lookup(const std::string& keyFields, const Variant& keyValues, const std::string& resultFields) {
    // A closed dataset answers Null instead of raising.
    if (!Active()) return Variant::Null();
    std::vector<TField*> fields, results;
    GetFieldList(fields, keyFields);
    GetFieldList(results, resultFields);
    std::vector<Variant> values = KeyValueList(keyValues, fields.size());
    int pos = FindRow(fields, values, TLocateOptions{});
    if (pos < 0) return Variant::Null();
    // The calculated fields of the found row are computed into the scratch buffer, so result
    // fields may be calculated ones.
    FillBuffer(FScratch, FRows[size_t(pos)].get());
    const Row* savedRow = FScanRow;
    TRecBuf savedBuf = FFilterBuffer;
    FScanRow = FRows[size_t(pos)].get();
    FFilterBuffer = FScratch;
    TDataSetState old = SetTempState(dsFilter);
    Variant result;
    try {
        // One result field gives a plain value; several give a variant array in the order of
        // resultFields.
        if (results.size() == 1) {
            result = results[0]->GetAsVariant();
        } else {
            std::vector<Variant> out;
            for (TField* f : results) out.push_back(f->GetAsVariant());
            result = VarArrayOf(out);
        }
    } catch (...) {
        // The state and the scan row are restored by hand on both paths, so an exception from a
        // field read leaves the dataset as it was.
        RestoreState(old);
        FScanRow = savedRow;
        FFilterBuffer = savedBuf;
        throw;
    }
    RestoreState(old);
    FScanRow = savedRow;
    FFilterBuffer = savedBuf;
    return result;
}

// FindFirst and its kin search with the filter whether or not Filtered is on.
bool TMemDataSet::FindRecord(bool restart, bool goForward) {
    CheckBrowseMode();
    int n = int(FRows.size());
    int pos;
    if (restart) {
        // A restart begins just outside the rows, before the first going forward or after the last
        // going back. Otherwise the search starts from the active record, or from the same outside
        // spot when the active record is not found.
        pos = goForward ? -1 : n;
    } else {
        TRecBuf a = ActiveBuffer();
        pos = a ? PositionOf(Buf(a)->Id) : -1;
        if (pos < 0) pos = goForward ? -1 : n;
    }
    FFound = false;
    for (pos += goForward ? 1 : -1; pos >= 0 && pos < n; pos += goForward ? 1 : -1)
        if (Accepted(FRows[size_t(pos)].get(), true)) {
            FFound = true;
            break;
        }
    // FFound keeps the outcome for later queries; a miss leaves the cursor unmoved.
    if (!FFound) return false;
    DoBeforeScroll();
    FCursor = pos;
    Resync(TResyncMode{rmExact, rmCenter});
    DoAfterScroll();
    return true;
}
