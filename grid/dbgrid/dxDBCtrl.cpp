// The data-aware control: field map, column binding, default columns, node values, preview,
// indicator, new-item row and the custom-draw delegation to columns.

#include "grid/dbgrid/dxDBCtrl.h"

#include <algorithm>

#include "grid/dbgrid/dxDBGridPrivate.h"
#include "platform/db/Fields.h"
#include "platform/gui/StringTable.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TdxDBTreeListControlNode, TdxTreeListTextNode)
KAROMIL_IMPLEMENT_CLASS(TdxDBTreeListControlDataLink, TDataLink)
KAROMIL_IMPLEMENT_CLASS(TCustomdxDBTreeListControl, TCustomdxTreeListControl)

std::string dxDBGridLoadStr(int id) {
    // The comma expression registers this file's string resources once, on the first call, through
    // the function-local static, and yields true to fill the flag; later calls go straight to
    // LoadStr.
    static const bool added = (AddStringResources({
                                   {dxSConfirm, "Confirm"},
                                   {dxSDeleteRecordQuestion, "Delete record?"},
                                   {dxSDeleteMultipleRecordsQuestion, "Delete all selected records?"},
                                   {dxSDefaultFieldsNotFalse, "DefaultFields property should be set to False"},
                               }),
        true);
    (void)added;
    return LoadStr(id);
}

// --- node values ---------------------------------------------------------------------------------

void TdxDBTreeListControlNode::GetColumnData(int index, TNodeVariantData& data) const {
    // The record is reset first, so an index out of range, past the node's string slots, or with
    // an empty slot gives a default record rather than the previous contents.
    data = TNodeVariantData();
    if (index >= 0 && index < int(FData.size()) && index < int(FStrings.size()) && FData[size_t(index)])
        data = *FData[size_t(index)];
}

// Only a slot that holds a record counts: indexes inside FData whose slot is null answer false, as
// do negative or too large ones.
bool TdxDBTreeListControlNode::HasColumnData(int index) const {
    return index >= 0 && index < int(FData.size()) && FData[size_t(index)] != nullptr;
}

void TdxDBTreeListControlNode::SetColumnData(int index, const TNodeVariantData& data) {
    if (index < 0) return;
    // Any stored value can change how the node sorts, so the owner drops its sort order before
    // anything is kept; a negative index has already left without touching it.
    GetOwner()->ForgetSortOrder();
    // A load collecting the row's texts makes the slots with them.
    if (FStrings.size() <= size_t(index) &&
        !static_cast<const TCustomdxDBTreeListControl*>(GetOwner())->IsCollectingTextsOf(this))
        FStrings.resize(size_t(index) + 1);
    // An empty record reads like none: nothing is kept for a plain text (most cells).
    if (data.StoredFlags == 0 && !HasColumnData(index)) return;
    // FData grows sparsely: the slots added between the old end and index stay null until a
    // non-empty record is stored there.
    if (int(FData.size()) <= index) FData.resize(size_t(index) + 1);
    auto& slot = FData[size_t(index)];
    // An existing record is overwritten in place; only an empty slot gets a newly allocated one.
    if (slot) *slot = data;
    else slot = std::make_unique<TNodeVariantData>(data);
}

// Erasing shifts every later slot down by one, so the slots stay aligned with the column indexes
// after a column is removed; an index outside FData changes nothing.
void TdxDBTreeListControlNode::DeleteColumnSlot(int index) {
    if (index >= 0 && index < int(FData.size())) FData.erase(FData.begin() + index);
}

void TdxDBTreeListControlNode::MoveColumnSlot(int fromIndex, int toIndex) {
    // The vector is padded with null slots to cover both indexes, so the erase and insert stay in
    // range. For example, moving 1 to 3 with two slots: need is 4, the vector grows to 4, slot 1
    // is taken out (3 left) and put back at 3 (4 again). Both indexes are expected to be
    // non-negative.
    const size_t need = size_t(std::max(fromIndex, toIndex)) + 1;
    if (FData.size() < need) FData.resize(need);
    auto moving = std::move(FData[size_t(fromIndex)]);
    FData.erase(FData.begin() + fromIndex);
    FData.insert(FData.begin() + toIndex, std::move(moving));
}

// --- the data link -------------------------------------------------------------------------------

TdxDBTreeListControlDataLink::TdxDBTreeListControlDataLink(TCustomdxDBTreeListControl* control) : FControl(control) {
    VisualControl = true;
}

// Appends the dataset's index of the named field, or -1 when there is no dataset or no field of
// that name, so entry i of the map always answers for name i.
void TdxDBTreeListControlDataLink::AddToFieldMap(const std::string& fieldName) {
    TDataSet* ds = DataSet();
    TField* field = ds ? ds->FindField(fieldName) : nullptr;
    // FCapacity tracks the map's own growth: when the vector is full, capacity grows before the
    // push, and a map already at MaxFieldMapCapacity throws EListError naming the capacity it
    // would need.
    if (int(FFieldMap.size()) == FCapacity) {
        if (FCapacity >= MaxFieldMapCapacity)
            throw EListError("List capacity out of bounds (" + std::to_string(FCapacity + 1) + ")");
        // Growth starts at 8 and then doubles, computed in 64 bits and capped at
        // MaxFieldMapCapacity; for example, 8 full entries grow the capacity to 16, then 32.
        const int64_t grown = FCapacity == 0 ? 8 : int64_t(FCapacity) * 2;
        FCapacity = int(
            std::min<int64_t>(std::max<int64_t>(grown, int64_t(FFieldMap.size()) + 1), MaxFieldMapCapacity));
        FFieldMap.reserve(size_t(FCapacity));
    }
    FFieldMap.push_back(field ? field->Index() : -1);
    // The control registers for the field's free notification, so its Notification can clear the
    // map when the field goes away.
    if (field && FControl) field->FreeNotification(FControl);
}

// Storage is released and FCapacity reset together, so the next AddToFieldMap starts again from a
// capacity of 8.
void TdxDBTreeListControlDataLink::ClearFieldMap() {
    FFieldMap.clear();
    FFieldMap.shrink_to_fit();
    FCapacity = 0;
}

// An index outside the map answers -1, the same as a name that matched no field.
int TdxDBTreeListControlDataLink::FieldMapEntry(int index) const {
    return index >= 0 && index < int(FFieldMap.size()) ? FFieldMap[size_t(index)] : -1;
}

TField* TdxDBTreeListControlDataLink::GetMappedField(int index) const {
    const int entry = FieldMapEntry(index);
    TDataSet* ds = DataSet();
    // Null for an unmapped entry, for a missing dataset, or for a stored index that is past the
    // dataset's current field count.
    if (entry < 0 || !ds || entry >= ds->FieldCount()) return nullptr;
    return ds->Fields()->Fields(entry);
}

void TdxDBTreeListControlDataLink::ResetRecord() {
    // With pending changes, the record is shown again through RecordChanged(nullptr), which also
    // clears FModified; without them, the dataset's own edit is cancelled.
    if (FModified) {
        RecordChanged(nullptr);
    } else if (TDataSet* ds = DataSet()) {
        ds->Cancel();
    }
}

// Each dataset event below is passed on to the control, and nothing happens when the link has no
// control.
void TdxDBTreeListControlDataLink::ActiveChanged() {
    if (FControl) FControl->ActiveChanged(Active());
}

void TdxDBTreeListControlDataLink::DataSetChanged() {
    if (FControl) FControl->DataSetChanged();
    FModified = false;
}

void TdxDBTreeListControlDataLink::DataSetScrolled(int distance) {
    // The control is given the distance with its sign flipped.
    if (FControl) FControl->DataSetScrolled(-distance);
}

void TdxDBTreeListControlDataLink::RecordChanged(TField* field) {
    if (FControl) FControl->RecordChanged(field);
    FModified = false;
}

void TdxDBTreeListControlDataLink::CheckBrowseMode() {
    if (FControl) FControl->DataSetCheckBrowseMode();
}

void TdxDBTreeListControlDataLink::UpdateData() {
    // Only a modified link asks the control to write back; either way the modified flag is cleared
    // afterwards.
    if (FModified && FControl) FControl->UpdateData();
    FModified = false;
}

// --- the control ---------------------------------------------------------------------------------

TCustomdxDBTreeListControl::TCustomdxDBTreeListControl(TComponent* owner)
    : TCustomdxTreeListControl(owner), FSelectionList(std::make_unique<TStringList>()) {
    // Any change to the selection list drops the remembered search position through
    // SelectionChanged.
    FSelectionList->OnChange = [this](TObject* sender) { SelectionChanged(sender); };
}

TCustomdxDBTreeListControl::~TCustomdxDBTreeListControl() {
    // The handler is detached first, so clearing the list while members are being destroyed does
    // not call back into the half-destroyed control.
    FSelectionList->OnChange = nullptr;
    FLiveNodes.clear();
}

// Clears the remembered bookmark, found flag and index, so the next search starts from scratch.
void TCustomdxDBTreeListControl::SelectionChanged(TObject*) {
    LastSearchBookmark.clear();
    LastSearchFound = false;
    LastSearchIndex = -1;
}

// A linear scan of FLiveNodes; a null node is never live.
bool TCustomdxDBTreeListControl::IsNodeLive(const TdxTreeListNode* node) const {
    return node && std::find(FLiveNodes.begin(), FLiveNodes.end(), node) != FLiveNodes.end();
}

void TCustomdxDBTreeListControl::NodeDeleted(
    TdxTreeListNode* node, TdxTreeListNode* prevNode, TdxTreeListNode* nextVisibleNode, bool isLast, bool wasVisible) {
    // Every freed node leaves LiveNodes, those freed while all nodes are cleared too: a later
    // node at the same address must never pass for a live one.
    FLiveNodes.erase(std::remove(FLiveNodes.begin(), FLiveNodes.end(), node), FLiveNodes.end());
    // The node is removed from LiveNodes before the base class handles the deletion.
    inherited::NodeDeleted(node, prevNode, nextVisibleNode, isLast, wasVisible);
}

// Setting the same name does nothing; a new key field re-runs ActiveChanged with the link's
// current state, so the key is looked up again.
void TCustomdxDBTreeListControl::SetKeyField(const std::string& value) {
    if (value == FKeyField) return;
    FKeyField = value;
    TdxDBTreeListControlDataLink* link = GetDataLink();
    ActiveChanged(link && link->Active());
}

void TCustomdxDBTreeListControl::SetPreviewFieldName(const std::string& value) {
    if (value == FPreviewFieldName) return;
    FPreviewFieldName = value;
    TdxDBTreeListControlDataLink* link = GetDataLink();
    ActiveChanged(link && link->Active());
}

// Negative lengths are stored as 0, which CutPreviewText treats as no limit; for example, -5
// becomes 0 and the preview is never shortened.
void TCustomdxDBTreeListControl::SetPreviewMaxLength(int value) {
    value = std::max(value, 0);
    if (value == FPreviewMaxLength) return;
    FPreviewMaxLength = value;
    LayoutChanged();
}

void TCustomdxDBTreeListControl::SetGrIndicatorWidth(int value) {
    // The indicator is never narrower than TreeListIndicatorWidth; an equal value after clamping
    // causes no relayout.
    value = std::max(value, TreeListIndicatorWidth);
    if (value == FGrIndicatorWidthValue) return;
    FGrIndicatorWidthValue = value;
    LayoutChanged();
}

void TCustomdxDBTreeListControl::SetKeyTField(TField* field) {
    if (field == FKeyTField) return;
    FKeyTField = field;
    // Registering for free notification lets Notification null this pointer when the field is
    // destroyed.
    if (field) field->FreeNotification(this);
}

void TCustomdxDBTreeListControl::SetPreviewField(TField* field) {
    if (field == FPreviewField) return;
    FPreviewField = field;
    if (field) field->FreeNotification(this);
}

// Only the removal of a TField matters here: each pointer and column bound to it is cleared.
void TCustomdxDBTreeListControl::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    auto* field = dynamic_cast<TField*>(component);
    if (!field) return;
    if (field == FKeyTField) FKeyTField = nullptr;
    if (field == FPreviewField) FPreviewField = nullptr;
    // mapped records whether any column was bound to the removed field, which alone is enough to
    // clear the map.
    bool mapped = false;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (auto* c = dynamic_cast<TdxDBTreeListColumn*>(GetColumn(i)); c && c->GetField() == field) {
            c->BindField(nullptr);
            mapped = true;
        }
    // The map holds field indexes of a field list that is going away.
    if (TdxDBTreeListControlDataLink* link = GetDataLink(); link && (mapped || link->FieldCount() > 0))
        link->ClearFieldMap();
}

// --- column look-ups -----------------------------------------------------------------------------

TdxDBTreeListColumn* TCustomdxDBTreeListControl::ColumnByIndex(int index) const {
    // Asked per record and column while loading and summing: the class chain answers where a
    // dynamic_cast would compare type names.
    TdxTreeListColumn* c = GetColumn(index);
    // Columns of other classes give null rather than a wrong cast, as do indexes GetColumn has no
    // column for.
    return c && c->InheritsFrom(TdxDBTreeListColumn::StaticClass()) ? static_cast<TdxDBTreeListColumn*>(c) : nullptr;
}

TdxDBTreeListColumn* TCustomdxDBTreeListControl::ColumnByName(const std::string& name) const {
    TdxTreeListColumn* c = FindColumnByName(name);
    if (!c) return nullptr;
    auto* db = dynamic_cast<TdxDBTreeListColumn*>(c);
    // An unknown name gives null, but a found column of another class is an error, not a null.
    if (!db) throw EInvalidCast("Invalid class typecast");
    return db;
}

// Matching ignores case and the first column in index order wins; columns of other classes are
// skipped.
TdxDBTreeListColumn* TCustomdxDBTreeListControl::ColumnByFieldName(const std::string& name) const {
    for (int i = 0; i < GetColumnCount(); ++i)
        if (auto* c = ColumnByIndex(i); c && AnsiCompareText(c->GetFieldName(), name) == 0) return c;
    return nullptr;
}

// Null when no column is focused, the index is out of range, or the focused column is not
// data-aware.
TField* TCustomdxDBTreeListControl::GetFocusedField() {
    const int index = GetFocusedAbsoluteColumn();
    if (index < 0 || index >= GetColumnCount()) return nullptr;
    auto* c = ColumnByIndex(index);
    return c ? c->GetField() : nullptr;
}

void TCustomdxDBTreeListControl::FocusColumnOfField(TField* field) {
    if (!field) return;
    // Walks visible positions until GetVisibleColumnIndex answers negative, so hidden columns are
    // never focused; focus is set by the visible position v, not by the absolute index.
    for (int v = 0;; ++v) {
        const int index = GetVisibleColumnIndex(v);
        if (index < 0) return;
        if (auto* c = ColumnByIndex(index); c && c->GetField() == field) {
            SetFocusedColumn(v);
            return;
        }
    }
}

// --- base answers --------------------------------------------------------------------------------

void TCustomdxDBTreeListControl::UpdateData() { HideEditor(); }

// Without a dataset the footers are left as they are; otherwise each data-aware column gets its
// footer field looked up again.
void TCustomdxDBTreeListControl::BindFooterFields() {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    TDataSet* ds = link ? link->DataSet() : nullptr;
    if (!ds) return;
    for (int i = 0; i < GetColumnCount(); ++i) {
        auto* c = ColumnByIndex(i);
        if (!c) continue;
        // SummaryFooterField names the field to sum when set; otherwise the column's own field is
        // used. A missing field leaves FooterTField null.
        c->FooterTField = ds->FindField(c->SummaryFooterField.empty() ? c->GetFieldName() : c->SummaryFooterField);
        // The running total and its flag are reset, so a new summing pass starts from zero.
        c->FooterValue = 0;
        c->FooterHasValue = false;
    }
}

void TCustomdxDBTreeListControl::DoBeforeCalcSummary() {
    if (OnBeforeCalcSummary) OnBeforeCalcSummary(this);
}

void TCustomdxDBTreeListControl::DoRefreshNodeData(TdxTreeListNode* node) {
    if (OnRefreshNodeData) OnRefreshNodeData(this, node);
}

// Loading one cell can change how the node sorts, so the sort order is dropped before the column
// reads its field.
void TCustomdxDBTreeListControl::LoadColumnValue(TdxTreeListNode* node, TdxDBTreeListColumn* column) {
    ForgetSortOrder();
    column->LoadNodeData(node);
}

// Loads a record's key, column texts and preview into the node; the texts take one of three paths:
// column by column, one block assigned at once, or a rebuild that merges new and old texts.
void TCustomdxDBTreeListControl::LoadNodeValues(TdxTreeListNode* node) {
    auto* n = static_cast<TdxDBTreeListControlNode*>(node);
    ForgetSortOrder();
    // Without a key field the key is an empty Variant.
    Variant key = FKeyTField ? FKeyTField->GetAsVariant() : Variant();
    // A node found by its key (the grid's key index) is another node once the key changes.
    if (!SameStoredValue(n->KeyValue, key)) NodesChanged();
    n->KeyValue = std::move(key);
    // The columns' texts are collected (the fields' own strings, not copied) and the row's
    // block is made once from them; a column that stored nothing keeps its text.
    const size_t columns = size_t(GetColumnCount());
    // collect stays true only when no bound column reads the node during its load.
    bool collect = true;
    // Uses the column list cached by BeginLoadNodes when valid, otherwise scans every column for
    // data-aware ones bound to a field.
    auto each = [&](auto work) {
        if (FBoundColumnsValid) {
            for (TdxDBTreeListColumn* c : FBoundColumns) work(c);
        } else {
            for (size_t i = 0; i < columns; ++i)
                if (auto* c = ColumnByIndex(int(i)); c && c->GetField()) work(c);
        }
    };
    // A column that asks the program about the node while it loads sees its texts as they are
    // stored, one by one.
    each([&](TdxDBTreeListColumn* c) { collect = collect && !c->ReadsNodeWhileLoading(); });
    // Direct path: each column's text goes straight into the node through StoreNodeText as it is
    // stored.
    if (!collect) {
        each([&](TdxDBTreeListColumn* c) { LoadColumnValue(node, c); });
        if (FPreviewField) n->Description = ReadPreviewText();
        return;
    }
    // One TRowText per column records where its text sits in the shared FRowBytes buffer;
    // FRowTextsOf tells StoreNodeText which node's texts to divert.
    FRowTexts.assign(columns, TRowText());
    FRowBytes.clear();
    FRowTextsOf = n;
    // If a column throws, the guard still clears FRowTextsOf, so later stores are not diverted
    // into a stale buffer.
    auto collected = OnScopeExit([this] { FRowTextsOf = nullptr; });
    each([&](TdxDBTreeListColumn* c) { LoadColumnValue(node, c); });
    // Cleared here as well, so nothing stored after the loop is diverted.
    FRowTextsOf = nullptr;
    TdxNodeStrings& strings = n->FStrings;
    const size_t old = strings.size();
    // The usual row: every column stored its text, in column order, so the collected bytes
    // are the row's texts as the block keeps them.
    bool inOrder = old <= columns;
    // The check also needs the node to have no more strings than columns, since Assign keeps
    // exactly columns strings and would drop the extra ones.
    FRowEnds.clear();
    // For example, three columns storing "ab", "" and "xyz" give At 0, 2, 2 and ends 2, 2, 5; each
    // At equals the previous end, so the row is in order.
    for (size_t i = 0; inOrder && i < columns; ++i) {
        const TRowText& t = FRowTexts[i];
        inOrder = t.Stored && t.At == (i == 0 ? 0 : FRowEnds.back());
        FRowEnds.push_back(t.At + t.Size);
    }
    // The buffer must also end exactly at the last end; with zero columns it must be empty.
    if (inOrder && FRowBytes.size() == (columns == 0 ? 0 : FRowEnds.back())) {
        strings.Assign(FRowBytes, FRowEnds.data(), columns);
        if (FPreviewField) n->Description = ReadPreviewText();
        return;
    }
    // Otherwise the row keeps max(old, columns) slots: a collected text replaces its slot, an
    // uncollected one keeps its old text, and slots past the old size are empty.
    strings.Rebuild(std::max(old, columns), [&](size_t i) {
        if (i < FRowTexts.size() && FRowTexts[i].Stored)
            return std::string_view(FRowBytes).substr(FRowTexts[i].At, FRowTexts[i].Size);
        return i < old ? strings[i] : std::string_view();
    });
    if (FPreviewField) n->Description = ReadPreviewText();
}

// Negative columns are ignored.
void TCustomdxDBTreeListControl::StoreNodeText(TdxTreeListNode* node, int column, std::string_view text) {
    if (column < 0) return;
    // A text collected for LoadNodeValues reaches the node there, which forgets the order.
    if (node == FRowTextsOf && size_t(column) < FRowTexts.size()) {
        // During a collection the text is only appended to the shared buffer with its offset and
        // size; for example, a 5-byte buffer and text "hi" give At 5, Size 2 and a 7-byte buffer.
        FRowTexts[size_t(column)] = TRowText{uint32_t(FRowBytes.size()), uint32_t(text.size()), true};
        FRowBytes.append(text);
        return;
    }
    // Outside a collection the text goes straight to the node, so the sort order is dropped first.
    ForgetSortOrder();
    static_cast<TdxTreeListTextNode*>(node)->SetString(column, text);
}

// Caches the data-aware columns bound to a field and gives each its control and absolute index,
// for loads until EndLoadNodes.
void TCustomdxDBTreeListControl::BeginLoadNodes() {
    // Ending first releases a cache left from an earlier call, so columns are never listed twice.
    EndLoadNodes();
    for (int i = 0; i < GetColumnCount(); ++i)
        if (auto* c = ColumnByIndex(i); c && c->GetField()) {
            FBoundColumns.push_back(c);
            c->FLoadControl = this;
            c->FLoadIndex = i;
        }
    FBoundColumnsValid = true;
}

// Marks the cache invalid and detaches every cached column; it throws nothing, so it can run from
// cleanup paths.
void TCustomdxDBTreeListControl::EndLoadNodes() noexcept {
    FBoundColumnsValid = false;
    for (TdxDBTreeListColumn* c : FBoundColumns) {
        c->FLoadControl = nullptr;
        c->FLoadIndex = -1;
    }
    FBoundColumns.clear();
}

std::string TCustomdxDBTreeListControl::CutPreviewText(const std::string& text, int maxLength) {
    if (maxLength <= 0) return text;
    // Characters, not bytes: a Czech letter is one character of the limit.
    if (Utf8Length(text) <= maxLength) return text;
    // Utf8Copy starts at 1; for example, a 12-character text with a limit of 10 becomes its first
    // 10 characters plus "...", 13 in all.
    return Utf8Copy(text, 1, maxLength) + "...";
}

std::string TCustomdxDBTreeListControl::ReadPreviewText() {
    std::string text;
    if (!FPreviewField) return text;
    try {
        // A field's OnGetText handler supplies the text as it is, without the length limit; only
        // the plain field text is cut.
        if (FPreviewField->OnGetText) FPreviewField->OnGetText(FPreviewField, text, true);
        else text = CutPreviewText(FPreviewField->GetAsString(), FPreviewMaxLength);
    } catch (const Exception&) {
        // A field that cannot give its text leaves the preview as far as it got; the row
        // itself still loads.
    }
    return text;
}

void TCustomdxDBTreeListControl::ResolvePreviewField() {
    // Cleared first, so an empty name, an inactive link or a missing field leaves no preview
    // field.
    SetPreviewField(nullptr);
    TdxDBTreeListControlDataLink* link = GetDataLink();
    if (FPreviewFieldName.empty() || !link || !link->Active()) return;
    TField* field = link->DataSet()->FindField(FPreviewFieldName);
    // Blob fields are accepted only as blob, memo or formatted memo; any other field found by the
    // name is kept as it is.
    if (auto* blob = dynamic_cast<TBlobField*>(field)) {
        const TFieldType t = blob->BlobType();
        if (t != ftBlob && t != ftMemo && t != ftFmtMemo) field = nullptr;
    }
    SetPreviewField(field);
}

// The column is created with the control as its owner and then attached to this tree list.
TdxTreeListColumn* TCustomdxDBTreeListControl::CreateColumnOfClass(TClass columnClass) {
    auto* column = static_cast<TdxTreeListColumn*>(columnClass->CreateComponent(this));
    column->SetTreeList(this);
    return column;
}

void TCustomdxDBTreeListControl::BuildFieldMap() {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    if (!link) return;
    TDataSet* ds = link->DataSet();
    // In default-fields mode the map lists every visible dataset field in dataset order; otherwise
    // it has one entry per column.
    if (GetDefaultFields()) {
        if (!ds) return;
        for (TField* f : ds->Fields()->List())
            if (f->Visible()) link->AddToFieldMap(f->FieldName());
    } else {
        // Columns that are not data-aware add an empty name, which maps to -1, so map positions
        // stay equal to column indexes.
        for (int i = 0; i < GetColumnCount(); ++i) {
            auto* c = ColumnByIndex(i);
            link->AddToFieldMap(c ? c->GetFieldName() : std::string());
        }
    }
}

// The event fires only while the link is active.
void TCustomdxDBTreeListControl::DoChangeNodeEx() {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    if (link && link->Active() && OnChangeNodeEx) OnChangeNodeEx(this);
}

bool TCustomdxDBTreeListControl::IsEmptyReadOnly() {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    TDataSet* ds = link && link->Active() ? link->DataSet() : nullptr;
    // True only for an active, empty dataset (both Bof and Eof) in browse state that does not
    // allow inserting.
    return ds && ds->Active() && !CanInsert() && ds->Bof() && ds->Eof() && ds->State() == dsBrowse;
}

TdxTreeListColumn* TCustomdxDBTreeListControl::CreateDBColumn(TClass columnClass, TComponent* owner) {
    // Columns cannot be added by hand in default-fields mode.
    if (GetDefaultFields()) throw EdxDBGridError(dxDBGridLoadStr(dxSDefaultFieldsNotFalse));
    auto* column = static_cast<TdxTreeListColumn*>(columnClass->CreateComponent(owner));
    // If naming throws, the guard deletes the new column; the exchange at the end nulls the
    // pointer so a successful column survives.
    auto drop = OnScopeExit([&] {
        if (column) delete column;
    });
    // Only a name already taken is retried with the next number, and only as often as there
    // are components that could hold one; any other refusal (an invalid name, an owner that
    // refuses names) goes to the caller instead of looping for ever.
    const int tries = (owner ? owner->GetComponentCount() : 0) + GetColumnCount() + 2;
    // Names are the control's name plus "Column" plus a number starting at the column count plus
    // one; for example, Grid1 with three columns tries Grid1Column4, then Grid1Column5 if that one
    // is taken.
    for (int n = GetColumnCount() + 1, i = 0;; ++n, ++i) {
        const std::string name = GetName() + "Column" + std::to_string(n);
        try {
            column->SetName(name);
            break;
        } catch (const EComponentError&) {
            const bool taken = owner && owner->FindComponent(name) != nullptr;
            if (!taken || i >= tries) throw;
        }
    }
    column->SetTreeList(this);
    return std::exchange(column, nullptr);
}

void TCustomdxDBTreeListControl::CreateDefaultColumns(TDataSet* dataSet, TComponent* owner) {
    if (!dataSet) return;
    for (TField* f : dataSet->Fields()->List()) {
        // One column per dataset field, hidden fields included, with the field's visibility
        // copied; the control is the owner when none is given.
        auto* c = static_cast<TdxDBTreeListColumn*>(CreateDBColumn(GetColumnClassForField(f), owner ? owner : this));
        c->SetFieldName(f->FieldName());
        c->SetVisible(f->Visible());
    }
}

TClass TCustomdxDBTreeListControl::GetDefaultColumnClass() const { return TdxDBTreeListColumn::StaticClass(); }

// The field is not looked at: every field gets the base data-aware column class.
TClass TCustomdxDBTreeListControl::GetColumnClassForField(TField* field) const {
    (void)field;
    return TdxDBTreeListColumn::StaticClass();
}

// --- overrides -----------------------------------------------------------------------------------

TdxTreeListNode* TCustomdxDBTreeListControl::CreateNode() { return new TdxDBTreeListControlNode(this); }

void TCustomdxDBTreeListControl::SetName(const std::string& newName) {
    const std::string oldName = GetName();
    inherited::SetName(newName);
    // Column renaming runs only at design time, for a real change from a non-empty old name, after
    // the control itself has been renamed.
    if (!GetComponentState().Contains(csDesigning) || oldName == newName || oldName.empty()) return;
    // Design time only: columns named after the control follow its new name.
    for (int i = 0; i < GetColumnCount(); ++i) {
        TdxTreeListColumn* c = GetColumn(i);
        const std::string& name = c->GetName();
        // Only columns sharing the control's owner and with names longer than the old name are
        // candidates.
        if (c->GetOwner() != GetOwner() || name.size() <= oldName.size()) continue;
        // The prefix compare ignores case; for example, renaming Grid1 to Orders turns
        // Grid1Column2 into OrdersColumn2.
        if (AnsiCompareText(name.substr(0, oldName.size()), oldName) != 0) continue;
        // OnNameChanged is detached while the column is renamed and put back by the guard, even
        // when SetName throws.
        auto notify = std::exchange(c->OnNameChanged, nullptr);
        auto restore = OnScopeExit([&] { c->OnNameChanged = std::move(notify); });
        try {
            c->SetName(newName + name.substr(oldName.size()));
        } catch (const EComponentError&) {
            // The new name is taken: the column keeps its old one.
        }
    }
}

// The text stays empty unless the new-item row has values, then it is the focused node's cell text
// for that header.
void TCustomdxDBTreeListControl::GetNewItemRowText(int header, std::string& text) {
    text.clear();
    if (NewItemRowHasValues()) GetCellText(GetFocusedNode(), header, text);
}

// True only with a focused node and a dataset in insert state.
bool TCustomdxDBTreeListControl::NewItemRowHasValues() {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    TDataSet* ds = link ? link->DataSet() : nullptr;
    return GetFocusedNode() && ds && ds->State() == dsInsert;
}

int TCustomdxDBTreeListControl::GetIndicatorKind(TdxTreeListNode* node) {
    const bool selected = node && IsNodeSelected(node);
    // Nodes other than the focused one get one of two kinds, chosen by selection alone.
    if (!node || node != GetFocusedNode()) return selected ? 4 : 0;
    // The focused node's kind depends on selection under multi-select, then edit or insert state
    // overrides it; for example, a focused, selected node with the dataset in dsEdit gives 2.
    int kind = selected && IsMultiSelect() ? 5 : 1;
    TdxDBTreeListControlDataLink* link = GetDataLink();
    if (TDataSet* ds = link ? link->DataSet() : nullptr) {
        if (ds->State() == dsEdit) kind = 2;
        else if (ds->State() == dsInsert) kind = 3;
    }
    return kind;
}

// A footer cell exists if the base says so or the data-aware column has a summary type other than
// cstNone.
bool TCustomdxDBTreeListControl::IsExistFooterCell(int header) {
    if (inherited::IsExistFooterCell(header)) return true;
    auto* c = header >= 0 && header < GetColumnCount() ? ColumnByIndex(header) : nullptr;
    return c && c->GetSummaryFooterType() != cstNone;
}

// The data-aware node drops its record slot before the base removes the rest of the column's data.
void TCustomdxDBTreeListControl::DeleteColumnData(TdxTreeListNode* node, int column) {
    if (auto* n = dynamic_cast<TdxDBTreeListControlNode*>(node)) n->DeleteColumnSlot(column);
    inherited::DeleteColumnData(node, column);
}

// Record slots move in every node, so each node's FData stays aligned with the new column order.
void TCustomdxDBTreeListControl::MoveColumnData(int fromIndex, int toIndex) {
    auto move = [&](TdxTreeListNode* node) {
        if (auto* n = dynamic_cast<TdxDBTreeListControlNode*>(node)) n->MoveColumnSlot(fromIndex, toIndex);
    };
    // Nodes reached from the first node through GetNext, then the extra nodes, which that walk
    // does not cover.
    for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext()) move(n);
    for (TdxTreeListNode* n : ExtraNodes()) move(n);
    inherited::MoveColumnData(fromIndex, toIndex);
}

// In default-fields mode, destroying columns is refused except while columns are rebuilt, the
// control is destroyed or an update is under way.
void TCustomdxDBTreeListControl::DestroyColumns() {
    if (GetDefaultFields() && !RebuildingColumns && !IsDestroying() && !IsUpdating())
        throw EdxDBGridError(dxDBGridLoadStr(dxSDefaultFieldsNotFalse));
    inherited::DestroyColumns();
}

// Fields are rebound after every metrics pass.
void TCustomdxDBTreeListControl::MetricsCalculated() {
    inherited::MetricsCalculated();
    BindFields();
}

// The editor is hidden first, since its column may be replaced by the rebinding below.
void TCustomdxDBTreeListControl::BindFields() {
    HideEditor();
    TdxDBTreeListControlDataLink* link = GetDataLink();
    if (!link) return;
    // The map is rebuilt before the columns are bound, because BindColumns reads it; an inactive
    // link leaves it empty.
    link->ClearFieldMap();
    if (link->Active()) BuildFieldMap();
    ResolvePreviewField();
    BindColumns();
}

// The link is used without a check here; BindFields calls this only after it has found a link.
void TCustomdxDBTreeListControl::BindColumns() {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    // Binding changes the columns, which asks for another layout pass: one is enough.
    BeginUpdate();
    // The guard ends the update even when binding throws.
    auto end = OnScopeExit([this] { UnlockUpdate(); });
    if (GetDefaultFields()) {
        if (link->Active()) {
            std::vector<TField*> mapped;
            for (int i = 0; i < link->FieldCount(); ++i) mapped.push_back(link->GetMappedField(i));
            // Columns whose field is not in the map are deleted, walking backwards so a deletion
            // does not shift the indexes still to be visited.
            for (int i = GetColumnCount() - 1; i >= 0; --i) {
                auto* c = ColumnByIndex(i);
                TField* f = c ? c->GetField() : nullptr;
                if (!f || std::find(mapped.begin(), mapped.end(), f) == mapped.end()) delete GetColumn(i);
            }
        } else {
            // RebuildingColumns is true only for this scope, so DestroyColumns does not refuse in
            // default-fields mode.
            TRollback<bool> rebuilding(RebuildingColumns, true);
            DestroyColumns();
        }
        // Each map entry gets a column at index i: an existing column bound to its field found at
        // i or later, or a new one; an unmapped entry gets a plain default column.
        for (int i = 0; i < link->FieldCount(); ++i) {
            TField* field = link->GetMappedField(i);
            TdxTreeListColumn* column = nullptr;
            if (field) {
                for (int j = i; j < GetColumnCount() && !column; ++j)
                    if (auto* c = ColumnByIndex(j); c && c->GetField() == field) column = c;
                if (!column) {
                    auto* c = static_cast<TdxDBTreeListColumn*>(CreateColumnOfClass(GetColumnClassForField(field)));
                    c->StoreFieldName(field->FieldName());
                    c->BindField(field);
                    column = c;
                }
            } else {
                column = CreateColumnOfClass(GetDefaultColumnClass());
            }
            // For example, map [A, B] with columns [B, A]: at i = 0, A is found at 1 and moved to
            // 0, leaving B at 1.
            if (column->GetIndex() != i) column->TdxTreeListColumn::SetIndex(i);
        }
    } else {
        // Outside default-fields mode, each data-aware column has its own field name set again
        // through SetFieldName.
        for (int i = 0; i < GetColumnCount(); ++i)
            if (auto* c = ColumnByIndex(i)) c->SetFieldName(c->GetFieldName());
    }
    // Default widths are restored once the column set is final.
    RestoreDefaultWidths();
}

// A cell is custom drawn when the base says so or its data-aware column has its own cell drawing.
bool TCustomdxDBTreeListControl::IsCustomDrawCell(TdxTreeListNode* node, int header) {
    if (inherited::IsCustomDrawCell(node, header)) return true;
    auto* c = header >= 0 && header < GetColumnCount() ? ColumnByIndex(header) : nullptr;
    return c && c->HasCustomDrawCell();
}

// Cells whose column is out of range or not data-aware are drawn by the base alone.
void TCustomdxDBTreeListControl::DoCustomDrawCell(TdxTreeListCustomDrawCell& cell) {
    auto* column = cell.Column >= 0 && cell.Column < GetColumnCount() ? ColumnByIndex(cell.Column) : nullptr;
    if (!column) {
        inherited::DoCustomDrawCell(cell);
        return;
    }
    // The control's handler, then the column's own events in their order.
    TAlignment alignment = TAlignment(cell.Alignment);
    if (OnCustomDrawCell)
        OnCustomDrawCell(this, cell.Canvas, cell.Rect, cell.Node, column, cell.Selected, cell.Focused, cell.NewItemRow,
            cell.Text, cell.Color, cell.Font, alignment, cell.Done);
    cell.Alignment = alignment;
    // The column is asked about a new-item row only when that row has values, and about other rows
    // only when they are not group nodes; a done cell stops here.
    const bool columnAsked = cell.NewItemRow ? NewItemRowHasValues() : !(cell.Node && IsGroupNode(cell.Node));
    if (!cell.Done && columnAsked) column->DoCustomDrawCell(cell);
}

// A header is custom drawn when the base says so or its data-aware column has a header handler.
bool TCustomdxDBTreeListControl::IsCustomDrawColumnHeader(int header) {
    if (inherited::IsCustomDrawColumnHeader(header)) return true;
    auto* c = header >= 0 && header < GetColumnCount() ? ColumnByIndex(header) : nullptr;
    return c && bool(c->OnCustomDrawHeader);
}

void TCustomdxDBTreeListControl::DoCustomDrawColumnHeader(int header, TCanvas* canvas, bool& done,
    TdxTreeListColumnSort& sorted, int& alignment, TFont* font, TColor& color, std::string& text, const TRect& rect) {
    auto* c = header >= 0 && header < GetColumnCount() ? ColumnByIndex(header) : nullptr;
    if (c && c->OnCustomDrawHeader) {
        // The handler gets a copy of the rectangle, so its changes do not reach the base drawing.
        TRect r = rect;
        c->OnCustomDrawHeader(this, canvas, r, c, done);
    }
    // The base draws only when the column's handler did not set done.
    if (!done) inherited::DoCustomDrawColumnHeader(header, canvas, done, sorted, alignment, font, color, text, rect);
}

bool TCustomdxDBTreeListControl::IsCustomDrawFooter(int footerIndex) {
    if (inherited::IsCustomDrawFooter(footerIndex)) return true;
    // Only the footer index -1 is answered here: it is custom drawn when any data-aware column has
    // a summary-footer handler.
    if (footerIndex != -1) return false;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (TdxDBTreeListColumn* c = ColumnByIndex(i); c && c->OnDrawSummaryFooter) return true;
    return false;
}

void TCustomdxDBTreeListControl::DoCustomDrawFooter(TCanvas* canvas, const TRect& rect, bool& done, int& alignment,
    TFont* font, TColor& color, std::string& text, int footerIndex, int header, TdxTreeListNode* node) {
    TdxDBTreeListColumn* column = footerIndex == -1 && header >= 0 && header < GetColumnCount() ? ColumnByIndex(header)
                                                                                                : nullptr;
    // Only the column of footer index -1 has its handler called, with the alignment converted to
    // TAlignment and back; the base draws only when done stays false.
    if (column && column->OnDrawSummaryFooter) {
        TAlignment a = TAlignment(alignment);
        column->OnDrawSummaryFooter(column, canvas, rect, text, a, font, color, done);
        alignment = int(a);
    }
    if (!done)
        inherited::DoCustomDrawFooter(canvas, rect, done, alignment, font, color, text, footerIndex, header, node);
}

TColor TCustomdxDBTreeListControl::GetEditColor() {
    TdxTreeListColumn* focused = nullptr;
    const int index = GetFocusedAbsoluteColumn();
    if (index >= 0 && index < GetColumnCount()) focused = GetColumn(index);
    // The focused column's color is the default, or the control's own when no column is focused;
    // the handler may change it and can receive a null column.
    TColor color = focused ? focused->GetColor() : GetColor();
    if (OnGetEditColor) OnGetEditColor(this, GetFocusedNode(), color, focused);
    return color;
}

// Actions are handled through the data link; without a link nothing is handled.
bool TCustomdxDBTreeListControl::ExecuteAction(TObject* action) {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    return link && link->ExecuteAction(action);
}

bool TCustomdxDBTreeListControl::UpdateAction(TObject* action) {
    TdxDBTreeListControlDataLink* link = GetDataLink();
    return link && link->UpdateAction(action);
}
