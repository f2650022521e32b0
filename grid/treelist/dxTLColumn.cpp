/*
 * Implements tree list columns (plain text and masked), the bands that group them and the band
 * collection. Most column properties follow a pattern: a bit in FAssigned records that the column
 * holds its own value, getters return that value or a default, and setters set the bit and call
 * Changed, which reports to the owning control. A column's band, row and column place are worked
 * out by scanning the control's FColumns list, and SetIndex moves both the column's node data and
 * its list entry. Bands renumber the FBandIndex of the control's columns when they move or are
 * freed, and any change to the band collection clears the control's caches and redoes the band
 * layout. Editor creation, editor setup, value loading and drawing view data give each column type
 * its in-place editor.
 */
#include "grid/treelist/dxTLColumn.h"

#include <algorithm>

#include "grid/editors/dxInplaceEdit.h"
#include "grid/editors/dxMaskEdit.h"
#include "grid/editors/dxTextEdit.h"
#include "grid/treelist/dxTLControl.h"
#include "grid/treelist/dxTLEdit.h"
#include "platform/gui/Bitmaps.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxTreeListColumn, TComponent)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxTreeListMaskColumn, TdxTreeListColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxTreeListBand, TCollectionItem)
KAROMIL_IMPLEMENT_CLASS(TdxTreeListBands, TCollection)

// --- column lifetime -----------------------------------------------------------------------------

TdxTreeListColumn::TdxTreeListColumn(TComponent* owner) : TComponent(owner) {
    FViewData = GetEditClass().NewViewData();
}

TdxTreeListColumn::~TdxTreeListColumn() {
    // A column with no control has no node data to erase and no list to leave.
    if (!FTreeList) return;
    // While the control is being destroyed, the per-node column data is not erased one column at a
    // time.
    if (!FTreeList->IsDestroying()) {
        // The index is read before RemoveColumn, while the column is still in the control's list.
        const int index = GetIndex();
        // DeleteColumnData runs for each top-level node and then for each node of ExtraNodes, all
        // with the same index.
        for (int i = 0; i < FTreeList->Count(); ++i) FTreeList->DeleteColumnData(FTreeList->Items(i), index);
        for (TdxTreeListNode* node : FTreeList->ExtraNodes()) FTreeList->DeleteColumnData(node, index);
    }
    // Also while the form tears everything down: the control must not keep a freed column.
    FTreeList->RemoveColumn(this);
}

void TdxTreeListColumn::SetTreeList(TCustomdxTreeListControl* control) {
    // FTreeList is not assigned here. The column leaves its old control and joins the new one only
    // through RemoveColumn and AddColumn, and a null control just detaches it.
    if (control == FTreeList) return;
    if (FTreeList) FTreeList->RemoveColumn(this);
    if (control) control->AddColumn(this);
}

TComponent* TdxTreeListColumn::GetParentComponent() const { return FTreeList; }

void TdxTreeListColumn::SetParentComponent(TComponent* parent) {
    // Any parent that is not a tree list control raises EInvalidCast. A null parent passes and
    // detaches the column.
    if (parent && !dynamic_cast<TCustomdxTreeListControl*>(parent)) throw EInvalidCast("Invalid class typecast");
    SetTreeList(static_cast<TCustomdxTreeListControl*>(parent));
}

void TdxTreeListColumn::SetName(const std::string& newName) {
    TComponent::SetName(newName);
    // OnNameChanged fires only after the base rename has succeeded, so listeners see the new name.
    if (OnNameChanged) OnNameChanged(this);
}

void TdxTreeListColumn::Changed(bool allColumns) {
    // Changed(true) passes null, which marks a change that touches every column (font, glyph, list
    // order) rather than this one.
    if (FTreeList) FTreeList->ColumnsChanged(allColumns ? nullptr : this);
}

// --- values --------------------------------------------------------------------------------------

TAlignment TdxTreeListColumn::GetAlignment() { return FAssigned & dxcaAlignment ? FAlignment : GetDefaultAlignment(); }

void TdxTreeListColumn::SetAlignment(TAlignment value) {
    // The setter returns early only when a value is already assigned and equal. Setting the
    // default value on an unassigned column still sets the bit, so the column stops following the
    // default.
    if ((FAssigned & dxcaAlignment) && FAlignment == value) return;
    FAlignment = value;
    FAssigned |= dxcaAlignment;
    Changed(false);
}

std::string TdxTreeListColumn::GetCaption() { return FAssigned & dxcaCaption ? FCaption : GetDefaultCaption(); }

void TdxTreeListColumn::SetCaption(const std::string& value) {
    if ((FAssigned & dxcaCaption) && FCaption == value) return;
    FCaption = value;
    FAssigned |= dxcaCaption;
    // An unassigned width is reset to GetDefaultWidth each time the caption changes, so it keeps
    // following the default.
    if (!IsWidthAssigned()) FWidth = GetDefaultWidth();
    Changed(false);
}

TColor TdxTreeListColumn::GetColor() {
    if (FAssigned & dxcaColor) return FColor;
    // An unassigned color follows the control's color, or clWindow while the column is detached.
    return FTreeList ? FTreeList->GetColor() : clWindow;
}

void TdxTreeListColumn::SetColor(TColor value) {
    if ((FAssigned & dxcaColor) && FColor == value) return;
    FColor = value;
    FAssigned |= dxcaColor;
    Changed(false);
}

int TdxTreeListColumn::GetMaxLength() { return FAssigned & dxcaMaxLength ? FMaxLength : GetDefaultMaxLength(); }

void TdxTreeListColumn::SetMaxLength(int value) {
    if (value == FMaxLength && (FAssigned & dxcaMaxLength)) return;
    FMaxLength = value;
    FAssigned |= dxcaMaxLength;
    Changed(false);
}

bool TdxTreeListColumn::GetReadOnly() {
    const bool own = FAssigned & dxcaReadOnly ? FReadOnly : GetDefaultReadOnly();
    // The control's data read-only state overrides the column: SetReadOnly(false) cannot make
    // cells editable while IsDataReadOnly is true.
    return own || (FTreeList && FTreeList->IsDataReadOnly());
}

void TdxTreeListColumn::SetReadOnly(bool value) {
    if ((FAssigned & dxcaReadOnly) && FReadOnly == value) return;
    FReadOnly = value;
    FAssigned |= dxcaReadOnly;
    Changed(false);
}

void TdxTreeListColumn::SyncFont() {
    // The column follows the control's font until a font of its own is assigned.
    if (!FFont || (FAssigned & dxcaFont)) return;
    TFont* source = FTreeList ? FTreeList->GetFont() : nullptr;
    // FFontSyncing keeps the OnChange raised by Assign from marking the font as the column's own
    // (see FontChanged).
    FFontSyncing = true;
    auto done = OnScopeExit([this] { FFontSyncing = false; });
    if (source) {
        // SameAs skips Assign when the fonts already match, so no change notification fires.
        if (!FFont->SameAs(*source)) FFont->Assign(source);
    } else {
        // With no control, the font falls back to a default-constructed TFont.
        TFont fresh;
        FFont->Assign(&fresh);
    }
}

TFont* TdxTreeListColumn::GetFont() {
    // The font is created lazily and hooked to FontChanged. Every call then resyncs it, so callers
    // get the control's font until the column owns one.
    if (!FFont) {
        FFont = std::make_unique<TFont>();
        FFont->OnChange = [this](TObject*) { FontChanged(); };
    }
    SyncFont();
    return FFont.get();
}

void TdxTreeListColumn::FontChanged() {
    // Changes made by sync code are ignored. Any other edit through the returned TFont marks the
    // font as assigned and redraws all columns.
    if (FFontSyncing) return;
    FAssigned |= dxcaFont;
    Changed(true);
}

void TdxTreeListColumn::SetFont(TFont* value) {
    // GetFont is called first so that FFont exists before Assign.
    GetFont();
    FFontSyncing = true;
    {
        // The guard sits in its own scope so that the flag is cleared before Changed. Because
        // FontChanged was muted, the assigned bit is set by hand below.
        auto done = OnScopeExit([this] { FFontSyncing = false; });
        FFont->Assign(value);
    }
    FAssigned |= dxcaFont;
    Changed(true);
}

TBitmap* TdxTreeListColumn::GetHeaderGlyph() {
    if (!FHeaderGlyph) FHeaderGlyph = std::make_unique<TBitmap>();
    return FHeaderGlyph.get();
}

void TdxTreeListColumn::SetHeaderGlyph(TBitmap* value) {
    // A null bitmap frees the glyph. Otherwise the bitmap is copied into the column's own lazily
    // made one.
    if (!value) FHeaderGlyph.reset();
    else GetHeaderGlyph()->Assign(value);
    Changed(true);
}

void TdxTreeListColumn::SetWidth(int value) {
    // If the default width is 80 and the minimum is 20, SetWidth(10) stores 20 and marks it
    // assigned, while SetWidth(80) on an unassigned column leaves it unassigned. Changed fires in
    // both cases.
    value = std::max(value, FMinWidth);
    if (IsWidthAssigned() || value != GetDefaultWidth()) {
        FWidth = value;
        FAssigned |= dxcaWidth;
    }
    Changed(false);
}

void TdxTreeListColumn::SetMinWidth(int value) {
    // A negative minimum becomes 0. Reapplying the width raises the current width to a larger new
    // minimum.
    FMinWidth = std::max(value, 0);
    SetWidth(FWidth);
}

// A value is streamed only when it is assigned and differs from its default, so assigning the
// default keeps it out of the stream.
bool TdxTreeListColumn::IsCaptionStored() { return (FAssigned & dxcaCaption) && FCaption != GetDefaultCaption(); }
bool TdxTreeListColumn::IsColorStored() {
    return (FAssigned & dxcaColor) && FColor != (FTreeList ? FTreeList->GetColor() : clWindow);
}
bool TdxTreeListColumn::IsMaxLengthStored() {
    return (FAssigned & dxcaMaxLength) && FMaxLength != GetDefaultMaxLength();
}
bool TdxTreeListColumn::IsReadOnlyStored() { return (FAssigned & dxcaReadOnly) && FReadOnly != GetDefaultReadOnly(); }

// --- placement -----------------------------------------------------------------------------------

void TdxTreeListColumn::SetBandIndex(int value) {
    // The band index is clamped to the range -1 to (band count - 1). SetColIndex refuses to place
    // a column whose band index is -1.
    value = std::max(value, -1);
    if (FTreeList) value = std::min(value, FTreeList->GetBands()->Count() - 1);
    if (value == FBandIndex) return;
    FBandIndex = value;
    Changed(false);
}

int TdxTreeListColumn::GetRowIndex() const {
    if (!FTreeList) return FRowIndex;
    // Once attached, the stored row is clamped to the header panel rows. For example, a stored row
    // of 3 with 2 panel rows reads as 1.
    return std::clamp(FStoredRowIndex, 0, FTreeList->GetHeaderPanelRowCount() - 1);
}

void TdxTreeListColumn::SetRowIndex(int value) {
    value = std::max(value, 0);
    if (FTreeList) value = std::min(value, FTreeList->GetHeaderPanelRowCount() - 1);
    if (value == GetRowIndex()) return;
    // Both fields are written, so the row survives detaching (FRowIndex) and streaming
    // (FStoredRowIndex).
    FRowIndex = FStoredRowIndex = value;
    Changed(false);
}

int TdxTreeListColumn::GetColIndex() const {
    if (!FTreeList) return -1;
    const int row = GetRowIndex();
    int before = 0, all = 0;
    bool passed = false;
    // Only visible columns in the same band and row are counted, in FColumns order. "before"
    // counts those that come ahead of this column.
    for (TdxTreeListColumn* c : FTreeList->FColumns) {
        if (c == this) passed = true;
        if (!c->FVisible || c->FBandIndex != FBandIndex || c->GetRowIndex() != row) continue;
        ++all;
        if (!passed) ++before;
    }
    // A hidden column answers the last place of its row.
    return FVisible ? before : all - 1;
}

void TdxTreeListColumn::SetColIndex(int value) {
    if (!FTreeList || value == GetColIndex() || FBandIndex == -1) return;
    const int row = GetRowIndex();
    // The row's visible columns are collected in list order. A hidden column is not among them and
    // moves to the list place of whichever column holds the clamped position.
    std::vector<TdxTreeListColumn*> rowColumns;
    for (TdxTreeListColumn* c : FTreeList->FColumns)
        if (c->FVisible && c->FBandIndex == FBandIndex && c->GetRowIndex() == row) rowColumns.push_back(c);
    if (rowColumns.empty()) return;
    const int n = int(rowColumns.size());
    value = std::clamp(value, 0, n - 1);
    TdxTreeListColumn* target = rowColumns[size_t(value)];
    // Taking the list place of the column that held the position: moving left lands before
    // it, moving right lands behind it.
    SetIndex(target->GetIndex());
}

int TdxTreeListColumn::GetIndex() const {
    // A set FIndexOverride takes precedence over the column's real place in the control's list.
    if (FIndexOverride != -1) return FIndexOverride;
    return FTreeList ? FTreeList->IndexOfColumn(this) : -1;
}

void TdxTreeListColumn::SetIndex(int value) {
    if (!FTreeList) return;
    const int old = FTreeList->IndexOfColumn(this);
    if (old < 0) return;
    value = std::clamp(value, 0, FTreeList->GetColumnCount() - 1);
    if (value == old) return;
    // Column data moves first, while the old index still matches the data layout, and then the
    // list entry moves. Moving A to 2 turns [A,B,C] into [B,C,A].
    FTreeList->MoveColumnData(old, value);
    auto& list = FTreeList->FColumns;
    list.erase(list.begin() + old);
    list.insert(list.begin() + value, this);
    Changed(true);
}

void TdxTreeListColumn::SetSorted(TdxTreeListColumnSort value) {
    if (value == FSorted) return;
    // While the control is loading, or with no control, only the value is stored and no sort runs.
    if (!FTreeList || FTreeList->GetComponentState().Contains(csLoading)) {
        FSorted = value;
        Changed(false);
        return;
    }
    if (value != csNone) {
        // Within one update bracket, PrepareColumnSort runs before FSorted changes, and
        // ColumnSortedChanged runs after it.
        FTreeList->BeginUpdate();
        auto end = OnScopeExit([this] { FTreeList->EndUpdate(); });
        FTreeList->PrepareColumnSort(this);
        FSorted = value;
        FTreeList->ColumnSortedChanged(this);
    } else {
        // Sorting is locked while the column leaves the sorted list, so no re-sort starts halfway
        // through.
        FTreeList->LockSorting();
        auto unlock = OnScopeExit([this] { FTreeList->UnlockSorting(); });
        FSorted = csNone;
        FTreeList->RemoveSortedColumn(this);
        Changed(false);
    }
}

// --- assignment and defaults ---------------------------------------------------------------------

void TdxTreeListColumn::RestoreDefaults() {
    // Clearing every assigned bit makes the getters return defaults. SyncFont runs afterwards, so
    // the font follows the control again. Visibility, band and row are not reset here.
    FAssigned = 0;
    SyncFont();
    FWidth = GetDefaultWidth();
    FDisableEditor = FDisableCaption = FDisableCustomizing = false;
    FHeaderAlignment = taLeftJustify;
    FMinWidth = 20;
    FSizing = true;
    FSorted = csNone;
    FTabStop = true;
    FVertAlignment = tlTop;
}

void TdxTreeListColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxTreeListColumn*>(source);
    // A source that is not a column goes to TComponent::Assign.
    if (!src) {
        TComponent::Assign(source);
        return;
    }
    if (FTreeList) FTreeList->BeginUpdate();
    auto end = OnScopeExit([this] {
        if (FTreeList) FTreeList->EndUpdate();
    });
    // Starting from defaults means only the values the source had assigned become assigned here,
    // through the setters below.
    RestoreDefaults();
    const uint8_t a = src->FAssigned;
    if (a & dxcaAlignment) SetAlignment(src->FAlignment);
    if (a & dxcaCaption) SetCaption(src->FCaption);
    if (a & dxcaReadOnly) SetReadOnly(src->FReadOnly);
    if (a & dxcaWidth) SetWidth(src->FWidth);
    if (a & dxcaColor) SetColor(src->FColor);
    if (a & dxcaFont) SetFont(src->GetFont());
    // These flags are copied directly, without a Changed call.
    FDisableCaption = src->FDisableCaption;
    FDisableCustomizing = src->FDisableCustomizing;
    FDisableEditor = src->FDisableEditor;
    SetDisableFilter(src->FDisableFilter);
    SetHeaderAlignment(src->FHeaderAlignment);
    if (src->FHeaderGlyph) SetHeaderGlyph(src->FHeaderGlyph.get());
    SetMinWidth(src->FMinWidth);
    SetSizing(src->FSizing);
    SetSorted(src->FSorted);
    SetVertAlignment(src->FVertAlignment);
    // Visibility is copied before the placement. Band, then row, then column index follow in that
    // order, because the row is clamped within the control and the column index counts the visible
    // columns of that band and row.
    SetVisible(src->FVisible);
    FTabStop = src->FTabStop;
    SetBandIndex(src->FBandIndex);
    SetRowIndex(src->GetRowIndex());
    SetColIndex(src->GetColIndex());
    SetHeaderMaxLineCount(src->FHeaderMaxLineCount);
}

// --- stored extras -------------------------------------------------------------------------------

void TdxTreeListColumn::DefineProperties(TFiler* filer) {
    TComponent::DefineProperties(filer);
    // SortedOrder is written only when multi-sort holds more than one sorted column and this
    // column is sorted. It stores the column's position in SortedColumns.
    const bool sortedOrder = FTreeList && FTreeList->IsMultiSort() && FTreeList->SortedColumns().size() > 1 &&
        FSorted != csNone;
    filer->DefineProperty(
        "SortedOrder", [this](TReader* r) { FLoadedSortedOrder = r->ReadInteger(); },
        [this](TWriter* w) {
            const auto& list = FTreeList->SortedColumns();
            w->WriteInteger(std::find(list.begin(), list.end(), this) - list.begin());
        },
        sortedOrder);
    // StoredRowIndex is written only when it is not 0. When read, it replaces the stored row
    // directly.
    filer->DefineProperty(
        "StoredRowIndex", [this](TReader* r) { FStoredRowIndex = r->ReadInteger(); },
        [this](TWriter* w) { w->WriteInteger(FStoredRowIndex); }, FStoredRowIndex != 0);
}

// --- editor and cells ----------------------------------------------------------------------------

const TdxInplaceEditClass& TdxTreeListColumn::GetEditClass() const { return dxInplaceTextEditClass(); }

void TdxTreeListColumn::GetNodeText(TdxTreeListNode* node, std::string& text) {
    // The text is cleared first, so a detached column yields an empty string.
    text.clear();
    if (FTreeList) FTreeList->GetNodeString(node, GetIndex(), text);
}

int TdxTreeListColumn::GetCellTextWidth(TCanvas* canvas, TdxTreeListNode* node) {
    std::string text;
    GetNodeText(node, text);
    // The width is measured on the text as displayed after CharCase, which is what FitColumn
    // compares against the caption.
    if (FCharCase == ecUpperCase) text = AnsiUpperCase(text);
    else if (FCharCase == ecLowerCase) text = AnsiLowerCase(text);
    return canvas->TextWidth(text);
}

void TdxTreeListColumn::InitEditor(TdxInplaceEdit* editor) {
    // A null editor is ignored. Char case, max length, OEM and password settings reach only text
    // editors.
    if (!editor) return;
    editor->SetReadOnly(GetReadOnly());
    editor->OnChange = [this](TObject* sender) { EditChange(sender); };
    editor->OnValidate = [this](TObject* sender, std::string& errorText, bool& accept) {
        EditValidate(sender, errorText, accept);
    };
    if (auto* text = dynamic_cast<TdxInplaceTextEdit*>(editor)) {
        text->SetCharCase(FCharCase);
        text->SetMaxLength(GetMaxLength());
        text->SetOEMConvert(FOEMConvert);
        text->SetPasswordChar(FPasswordChar);
    }
}

TdxInplaceEdit* TdxTreeListColumn::CreateEditor(TComponent* owner) { return new TdxInplaceTreeListTextEdit(owner); }

void TdxTreeListColumn::LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    std::string text;
    if (FTreeList && node) FTreeList->GetNodeString(node, GetIndex(), text);
    // The node text goes into the editor, and value is read back from it, so the caller gets the
    // editor's own conversion of the text.
    editor->SetEditValue(Variant(text));
    editor->GetEditValue(value);
}

void TdxTreeListColumn::EditChange(TObject*) {
    if (!FTreeList) return;
    // The control's handler runs before the column's OnChange. Without a control, neither runs.
    FTreeList->DoEditChange(this);
    if (OnChange) OnChange(this);
}

void TdxTreeListColumn::EditValidate(TObject*, std::string& errorText, bool& accept) {
    if (!FTreeList) return;
    FTreeList->DoEditValidate(this, errorText, accept);
    if (OnValidate) OnValidate(this, errorText, accept);
}

// --- the mask column -----------------------------------------------------------------------------

const TdxInplaceEditClass& TdxTreeListMaskColumn::GetEditClass() const { return dxInplaceMaskEditClass(); }

TdxInplaceEdit* TdxTreeListMaskColumn::CreateEditor(TComponent* owner) { return new TdxInplaceTreeListMaskEdit(owner); }

void TdxTreeListMaskColumn::InitEditor(TdxInplaceEdit* editor) {
    // The base setup runs first, and the mask settings are added only to mask editors.
    inherited::InitEditor(editor);
    if (auto* mask = dynamic_cast<TdxInplaceMaskEdit*>(editor)) {
        mask->SetEditMask(EditMask);
        mask->SetIgnoreMaskBlank(IgnoreMaskBlank);
    }
}

void TdxTreeListMaskColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxTreeListMaskColumn*>(source);
    // Any other source, including a plain column, is handled by the column Assign.
    if (!src) {
        TdxTreeListColumn::Assign(source);
        return;
    }
    if (GetTreeList()) GetTreeList()->BeginUpdate();
    auto end = OnScopeExit([this] {
        if (GetTreeList()) GetTreeList()->EndUpdate();
    });
    // The base Assign calls RestoreDefaults, which clears EditMask, so the mask must be copied
    // afterwards.
    TdxTreeListColumn::Assign(source);
    EditMask = src->EditMask;
}

void TdxTreeListMaskColumn::RestoreDefaults() {
    TdxTreeListColumn::RestoreDefaults();
    EditMask.clear();
}

// --- bands ---------------------------------------------------------------------------------------

TdxTreeListBand::TdxTreeListBand(TCollection* collection) : TCollectionItem(collection) {}

TdxTreeListBand::~TdxTreeListBand() {
    TCustomdxTreeListControl* control = GetTreeList();
    // Nothing is renumbered while the control is being destroyed or while its component state
    // contains csUpdating.
    if (!control || control->IsDestroying() || control->GetComponentState().Contains(csUpdating)) return;
    const int index = Index();
    // When band 1 of 3 is freed, its columns get -1 and columns of band 2 become band 1.
    for (TdxTreeListColumn* c : control->FColumns) {
        if (c->FBandIndex == index) c->FBandIndex = -1;
        else if (c->FBandIndex > index) --c->FBandIndex;
    }
}

TCustomdxTreeListControl* TdxTreeListBand::GetTreeList() const {
    auto* bands = dynamic_cast<TdxTreeListBands*>(Collection());
    return bands ? bands->GetTreeList() : nullptr;
}

void TdxTreeListBand::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    Changed(false);
}

void TdxTreeListBand::SetCaption(const std::string& value) {
    if (value == FCaption) return;
    FCaption = value;
    Changed(false);
}

void TdxTreeListBand::SetDisableCustomizing(bool value) {
    if (value == FDisableCustomizing) return;
    FDisableCustomizing = value;
    Changed(false);
}

void TdxTreeListBand::SetSizing(bool value) {
    if (value == FSizing) return;
    FSizing = value;
    Changed(false);
}

void TdxTreeListBand::SetVisible(bool value) {
    if (value == FVisible) return;
    FVisible = value;
    // A hidden band loses its fixed side. Changed(true) reports the whole layout.
    if (!value) FFixed = bfNone;
    Changed(true);
}

void TdxTreeListBand::SetWidth(int value) {
    value = std::max(value, FMinWidth);
    TCustomdxTreeListControl* control = GetTreeList();
    // An equal width still reports a change when IsBandHeaderWidth is true.
    if (value == FWidth && !(control && control->IsBandHeaderWidth())) return;
    FWidth = value;
    Changed(true);
}

void TdxTreeListBand::SetMinWidth(int value) {
    FMinWidth = std::max(value, 0);
    SetWidth(FWidth);
}

void TdxTreeListBand::SetFixed(TdxGridBandFixed value) {
    if (value == FFixed) return;
    // One band at most holds each fixed side: another band on the same side is cleared. The band
    // moves to the first place for bfLeft and to the last place otherwise. A hidden band still
    // moves but keeps bfNone.
    FFixed = bfNone;
    if (value != bfNone && Collection()) {
        TCollection* bands = Collection();
        for (int i = 0; i < bands->Count(); ++i) {
            auto* other = static_cast<TdxTreeListBand*>(bands->Items(i));
            if (other != this && other->FFixed == value) other->FFixed = bfNone;
        }
        TCollectionItem::SetIndex(value == bfLeft ? 0 : bands->Count() - 1);
    }
    if (FVisible) FFixed = value;
    Changed(false);
}

void TdxTreeListBand::SetIndex(int value) {
    TCollection* bands = Collection();
    if (!bands) return;
    value = std::clamp(value, 0, bands->Count() - 1);
    const int old = Index();
    // Fixed bands keep their place.
    if (FFixed != bfNone || value == old) return;
    if (TCustomdxTreeListControl* control = GetTreeList()) {
        for (TdxTreeListColumn* c : control->FColumns) {
            // The moving band's columns are parked at -2 so the shifts below skip them. Moving
            // band 0 to 2: its columns become -2, bands 1 and 2 become 0 and 1, then -2 becomes 2.
            if (c->FBandIndex == old) c->FBandIndex = -2;
            else if (old < value && c->FBandIndex > old && c->FBandIndex <= value) --c->FBandIndex;
            else if (value < old && c->FBandIndex >= value && c->FBandIndex < old) ++c->FBandIndex;
        }
        for (TdxTreeListColumn* c : control->FColumns)
            if (c->FBandIndex == -2) c->FBandIndex = value;
    }
    TCollectionItem::SetIndex(value);
}

void TdxTreeListBand::RestoreDefaults() {
    FAlignment = taCenter;
    FFixed = bfNone;
    FMinWidth = 30;
    OnlyOwnColumns = false;
    FSizing = true;
    FWidth = 250;
}

void TdxTreeListBand::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxTreeListBand*>(source);
    if (!src) {
        TCollectionItem::Assign(source);
        return;
    }
    TCollection* bands = Collection();
    // Copies run inside one collection update bracket. RestoreDefaults leaves visibility
    // untouched, so SetFixed sees this band's current visibility.
    if (bands) bands->BeginUpdate();
    auto end = OnScopeExit([bands] {
        if (bands) bands->EndUpdate();
    });
    RestoreDefaults();
    SetAlignment(src->FAlignment);
    SetCaption(src->FCaption);
    SetFixed(src->FFixed);
    SetMinWidth(src->FMinWidth);
    OnlyOwnColumns = src->OnlyOwnColumns;
    SetSizing(src->FSizing);
    SetVisible(src->FVisible);
    SetWidth(src->FWidth);
}

int TdxTreeListBand::GetVisibleIndex() const {
    auto* bands = dynamic_cast<TdxTreeListBands*>(Collection());
    return bands ? bands->GetVisibleIndexOf(Index()) : -1;
}

int TdxTreeListBand::GetRowCount() const {
    TCustomdxTreeListControl* control = GetTreeList();
    const int v = GetVisibleIndex();
    // A hidden or detached band has no rows.
    return control && v >= 0 ? control->GetBandRowCount(v) : 0;
}

int TdxTreeListBand::GetColCount(int row) const {
    TCustomdxTreeListControl* control = GetTreeList();
    const int v = GetVisibleIndex();
    return control && v >= 0 && row >= 0 && row < GetRowCount() ? control->GetHeaderColCount(v, row) : 0;
}

TdxTreeListColumn* TdxTreeListBand::GetColumn(int row, int col) const {
    TCustomdxTreeListControl* control = GetTreeList();
    // An out-of-range row or column yields null, not a lookup.
    if (!control || col < 0 || col >= GetColCount(row)) return nullptr;
    return control->GetColumn(control->GetHeaderAbsoluteIndex(GetVisibleIndex(), row, col));
}

// --- the band collection -------------------------------------------------------------------------

TdxTreeListBands::TdxTreeListBands(TCustomdxTreeListControl* control)
    : TCollection(TdxTreeListBand::StaticClass(), control), FTreeList(control) {}

int TdxTreeListBands::GetAbsoluteIndex(int visibleIndex) const {
    // v counts visible bands. For [visible, hidden, visible], visible index 1 is absolute index 2.
    for (int i = 0, v = 0; i < Count(); ++i)
        if (GetItem(i)->GetVisible() && v++ == visibleIndex) return i;
    return -1;
}

int TdxTreeListBands::GetVisibleIndexOf(int index) const {
    // This is the inverse of GetAbsoluteIndex: in the same example, absolute 2 gives 1, and a
    // hidden band gives -1.
    if (index < 0 || index >= Count() || !GetItem(index)->GetVisible()) return -1;
    int v = 0;
    for (int i = 0; i < index; ++i) v += GetItem(i)->GetVisible() ? 1 : 0;
    return v;
}

int TdxTreeListBands::GetVisibleCount() const {
    int v = 0;
    for (int i = 0; i < Count(); ++i) v += GetItem(i)->GetVisible() ? 1 : 0;
    return v;
}

TdxTreeListBand* TdxTreeListBands::GetVisibleItem(int visibleIndex) const {
    const int i = GetAbsoluteIndex(visibleIndex);
    return i >= 0 ? GetItem(i) : nullptr;
}

void TdxTreeListBands::Update(TCollectionItem*) {
    if (!FTreeList) return;
    // Any collection change with a count other than one turns the default layout off, even during
    // loading.
    if (Count() != 1) FTreeList->FDefaultLayout = false;
    if (FTreeList->GetComponentState().Contains(csLoading) || FTreeList->IsDestroying()) return;
    // Caches are cleared before the fixed bands are normalized and the layout is rebuilt.
    FTreeList->ClearCaches();
    FTreeList->NormalizeFixedBands();
    FTreeList->BandLayoutChanged();
}

// --- cell frame ----------------------------------------------------------------------------------

void DrawCellFrame(TCanvas* dc, TRect& rect, const TBrushData& brush, bool right, bool left) {
    TBrush b;
    b.SetColor(brush.Color);
    b.SetStyle(brush.Style);
    dc->SetBrush(&b);
    // One-pixel lines are drawn top and bottom, and left or right on request. rect shrinks past
    // each line: (0,0,100,20) with both sides becomes (1,1,99,19).
    dc->FillRect(Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1));
    dc->FillRect(Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom));
    ++rect.Top;
    --rect.Bottom;
    if (left) {
        dc->FillRect(Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom));
        ++rect.Left;
    }
    if (right) {
        dc->FillRect(Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom));
        --rect.Right;
    }
}

void TdxTreeListColumn::PrepareViewData(
    TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) {
    TdxEditViewData& v = viewData;
    v.Enabled = true;
    v.HasFocus = false;
    v.Highlighted = cell.Selected;
    v.BorderColor = clNone;
    v.BorderStyle = xbsNone;
    static constexpr TdxEditButtonViewStyle buttons[] = {bts3D, btsFlat, btsHotFlat};
    // The control's look and feel picks the button style. A detached column uses bts3D.
    v.ButtonStyle = FTreeList ? buttons[FTreeList->GetLookAndFeel()] : bts3D;
    v.ButtonsTransparent = false;
    v.Edges = dxAllEdges();
    v.Shadow = false;
    v.Transparent = cell.Transparent;
    v.OpaqueText = cell.Transparent;
    v.TextMargins = TRect(1, 0, 0, 0);
    v.Bounds = bounds;
    // A multi-line cell uses layout value 3 instead of the column's vertical alignment.
    v.TextLayout = cell.MultiLine ? 3 : uint8_t(FVertAlignment);
    if (cell.Font) v.FontHandle = cell.Font->Data();
    v.BrushHandle = cell.Brush;
    v.BackColor = ColorToRGB(cell.Color);
    v.FontColor = ColorToRGB(cell.TextColor);
    v.Alignment = TAlignment(cell.Alignment);
    v.HasEditWindow = false;
    v.Value = Variant(cell.Text);
    // A search-mark length is passed only for a cell that carries a search mark.
    v.ValueLength = cell.SearchMark ? cell.SearchLength : 0;
    v.MeasureOnly = false;
    // Char case, end ellipsis and password char reach only text view data.
    if (auto* t = dynamic_cast<TdxTextEditViewData*>(&v)) {
        t->CharCase = FCharCase;
        t->ShowEndEllipsis = cell.EndEllipsis;
        t->PasswordChar = FPasswordChar;
    }
}
