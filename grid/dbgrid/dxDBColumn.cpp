// The data-bound column and the mask column: field binding, node data, defaults from the field,
// value comparison and the editor and filter-editor protocol.

#include <algorithm>

#include "grid/dbgrid/dxDBCtrl.h"
#include "grid/dbgrid/dxDBGridFilterEdit.h"
#include "grid/dbgrid/dxDBGridSummary.h"
#include "grid/editors/dxMaskEdit.h"
#include "grid/editors/dxTextEdit.h"
#include "platform/db/Fields.h"
#include "platform/gui/Application.h"
#include "platform/gui/Graphics.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

// Binds a tree-list column to a dataset field, and derives a mask column that adds an edit mask on
// top. The column finds its field by name through the owning control's data link. During a load it
// stores each cell's display text and, when needed, the field value and lookup key beside it.
// Defaults for caption, alignment, width, maximum length and read-only come from the bound field
// once one is found. Editors read and write the field's text, filter editors are built from a
// factory, and grouping, summary and name changes go to the control.
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListColumn, TdxTreeListColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListMaskColumn, TdxDBTreeListColumn)

namespace {
// True while the component is being streamed in, whether loading or reading; a null component
// counts as not loading, so callers need no null check of their own.
bool IsLoading(const TComponent* c) {
    return c && (c->GetComponentState().Contains(csLoading) || c->GetComponentState().Contains(csReading));
}

// The field types whose value a node keeps beside the text.
bool KeepsFieldValue(TFieldType t) {
    // Numeric, Boolean, BCD and date/time types return true. Every other type returns false, so
    // such a field stores its value only when another condition in LoadNodeData asks for it.
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftAutoInc:
    case ftTimeStamp:
    case ftFMTBcd: return true;
    default: return false;
    }
}

}  // namespace

// --- lifetime ------------------------------------------------------------------------------------

TdxDBTreeListColumn::TdxDBTreeListColumn(TComponent* owner) : TdxTreeListColumn(owner) {}

// Nothing is undone when there is no control or the control is itself being destroyed. Otherwise
// the control takes the column out of grouping and renames its summary entries to an empty name.
TdxDBTreeListColumn::~TdxDBTreeListColumn() {
    TCustomdxDBTreeListControl* control = GetControl();
    if (!control || control->IsDestroying()) return;
    try {
        if (FGroupIndex != -1) control->ChangeGroupIndex(this, -1);
        control->RenameSummaryColumn(GetName(), std::string());
    } catch (const Exception&) {
        // A destructor cannot raise: the error goes to the application's handler and the
        // column goes all the same.
        Application->HandleException(this);
    }
}

TCustomdxDBTreeListControl* TdxDBTreeListColumn::GetControl() const {
    // Asked for every cell a load reads: the class chain answers where a dynamic_cast would
    // compare type names.
    TCustomdxTreeListControl* t = GetTreeList();
    // Null when the column has no tree list or the tree list is not a data-bound control, so every
    // caller checks the result before use.
    return t && t->InheritsFrom(TCustomdxDBTreeListControl::StaticClass()) ? static_cast<TCustomdxDBTreeListControl*>(t)
                                                                           : nullptr;
}

// A true argument passes null to GroupColumnChanged to stand for every column. Nothing is sent
// while loading or while the data link is inactive.
void TdxDBTreeListColumn::NotifyGroupingChanged(bool all) {
    TCustomdxDBTreeListControl* control = GetControl();
    if (!control || IsLoading(control)) return;
    TdxDBTreeListControlDataLink* link = control->GetDataLink();
    if (link && link->Active()) control->GroupColumnChanged(all ? nullptr : this);
}

// --- properties ----------------------------------------------------------------------------------

void TdxDBTreeListColumn::SetDisableGrouping(bool value) {
    if (value == FDisableGrouping) return;
    FDisableGrouping = value;
    // Disabling grouping on a grouped column ungroups it through SetGroupIndex, which reports the
    // change by itself; only the other cases call Changed here.
    if (value && FGroupIndex != -1) SetGroupIndex(-1);
    else Changed(true);
}

void TdxDBTreeListColumn::SetGroupIndex(int value) {
    // Values below -1 are ignored. While loading, only the field is written; otherwise the control
    // makes the change and this setter writes nothing itself.
    if (value < -1) return;
    if (IsLoading(this)) {
        FGroupIndex = value;
        return;
    }
    if (TCustomdxDBTreeListControl* control = GetControl()) control->ChangeGroupIndex(this, value);
}

void TdxDBTreeListColumn::SetSummaryType(TdxSummaryType value) {
    if (value == FSummaryType) return;
    FSummaryType = value;
    // With no summary left there is nothing to sort by, so sort-by-summary is cleared along with
    // it.
    if (value == cstNone) FSortBySummary = false;
    Changed(false);
}

void TdxDBTreeListColumn::SetSummaryFooterType(TdxSummaryType value) {
    if (value == FSummaryFooterType) return;
    FSummaryFooterType = value;
    Changed(false);
}

void TdxDBTreeListColumn::SetFieldName(const std::string& value) {
    const std::string oldName = FFieldName;
    TCustomdxDBTreeListControl* control = GetControl();
    TdxDBTreeListControlDataLink* link = control ? control->GetDataLink() : nullptr;
    TDataSet* ds = link ? link->DataSet() : nullptr;
    // Regrouping matters only for a grouped column on an active link, and the name can be resolved
    // only with a control, a dataset and no load in progress.
    const bool regroup = FGroupIndex != -1 && link && link->Active();
    const bool canResolve = control && ds && !IsLoading(control);
    // If the new name has no field, the column leaves grouping first, so the control never groups
    // by a column without a field.
    if (regroup && canResolve && !ds->FindField(value)) control->ChangeGroupIndex(this, -1);
    // The field stays null for an empty name, and also when the dataset is inactive but uses
    // default fields. For example, an inactive dataset with default fields leaves FField null even
    // if the name matches.
    FField = canResolve && !value.empty() && (ds->Active() || !ds->DefaultFields()) ? ds->FindField(value) : nullptr;
    // Registers the control for the field's free notification while FFieldName is still updated
    // unconditionally after it.
    if (FField && control) FField->FreeNotification(control);
    FFieldName = value;
    if (control && !control->IsUpdating()) Changed(false);
    // Regrouping is asked for only when the name really changed and no load is running.
    if (control && !IsLoading(control) && value != oldName) control->GroupColumnChanged(this);
}

// --- node data -----------------------------------------------------------------------------------

void TdxDBTreeListColumn::LoadNodeData(TdxTreeListNode* node) {
    // Inside a load the control has told the column where it stands (BeginLoadNodes); the
    // check keeps a column moved by a handler since then right.
    const bool placed = FLoadControl && FLoadIndex < FLoadControl->GetColumnCount() &&
        FLoadControl->GetColumn(FLoadIndex) == this;
    // A verified cached position avoids looking up the control and index for every cell; otherwise
    // the column asks for both directly.
    TCustomdxDBTreeListControl* control = placed ? FLoadControl : GetControl();
    if (!control) return;
    const int index = placed ? FLoadIndex : GetIndex();
    // The field's own string where the column shows it as stored: not copied on the way, and
    // it tells whether the field is null.
    std::string_view view;
    bool isNull = false;
    // The view path runs only when the column shows the stored text as it is; isNull is set only
    // on this path.
    const bool stored = HasPlainValueText() && GetNodeTextView(node, view, isNull);
    if (stored) {
        control->StoreNodeText(node, index, view);
    } else {
        std::string s;
        GetNodeText(node, s);
        // A non-plain column wraps the text in a variant and passes it through ValueToText before
        // storing it.
        if (!HasPlainValueText()) ValueToText(Variant(std::move(s)), s);
        control->StoreNodeText(node, index, s);
    }
    TNodeVariantData data;
    if (FField) {
        const TFieldType type = FField->DataType();
        // Fixed-width, wide and GUID fields count as string fields alongside ftString.
        const bool stringField = type == ftString || type == ftFixedChar || type == ftWideString || type == ftGuid;
        // A value is kept for the listed types, for string fields whose display text can differ
        // from the value (an OnGetText handler or an edit mask), when NeedsFieldValue asks for it,
        // or when the field is null. For example, a non-null ftString field with no mask keeps
        // only its text.
        if (KeepsFieldValue(type) || (stringField && (FField->OnGetText || !FField->EditMask().empty())) ||
            NeedsFieldValue() || (stored ? isNull : FField->IsNull())) {
            data.StoredFlags |= TNodeVariantData::FieldValueStored;
            // On the stored path a null field becomes Null without asking the field again.
            data.FieldValue = isNull ? Variant::Null() : FField->GetAsVariant();
        }
        if (FField->Lookup() && FField->DataSet()) {
            data.StoredFlags |= TNodeVariantData::LookupKeyStored;
            // Lookup fields also keep the dataset's values for the field's key fields.
            data.LookupKeyValue = FField->DataSet()->GetFieldValues(FField->KeyFields);
        }
    }
    // Most cells keep nothing besides their text; the string slot is already in place.
    auto* n = static_cast<TdxDBTreeListControlNode*>(node);
    // The slot is also rewritten when an earlier load left data in it, so stale values are
    // replaced with empty data.
    if (data.StoredFlags != 0 || n->HasColumnData(index)) n->SetColumnData(index, data);
}

bool TdxDBTreeListColumn::GetNodeTextView(TdxTreeListNode* node, std::string_view& text, bool& isNull) {
    (void)node;
    // The node is not consulted: the field's current record supplies the text.
    return FField && FField->GetDisplayTextView(text, isNull);
}

void TdxDBTreeListColumn::GetNodeText(TdxTreeListNode* node, std::string& text) {
    (void)node;
    text = FField ? FField->DisplayText() : std::string();
}

void TdxDBTreeListColumn::ValueToText(const Variant& value, std::string& text) {
    text = value.IsNull() || value.IsEmpty() ? std::string() : value.AsString();
}

void TdxDBTreeListColumn::GetNodeValue(TdxTreeListNode* node, Variant& value) {
    // Reset first so that, with no control, the result is an empty variant.
    value = Variant();
    if (TCustomdxDBTreeListControl* control = GetControl()) control->GetNodeValue(node, GetIndex(), value);
}

void TdxDBTreeListColumn::GetNodeValueAndText(TdxTreeListNode* node, Variant& value, std::string& text) {
    GetNodeValue(node, value);
    std::string s;
    if (TCustomdxDBTreeListControl* control = GetControl()) control->GetNodeString(node, GetIndex(), s);
    // The value comes from the control; the text is the stored node string passed through
    // GetValueDisplayText.
    GetValueDisplayText(s, text);
}

void TdxDBTreeListColumn::GetSummaryFooterText(std::string& text) {
    // The date type is derived from FooterTField and the footer summary type, then used to format
    // FooterValue.
    text = dxFormatSummaryValue(FSummaryFooterType, SummaryFooterFormat,
        dxSummaryDateType(FooterTField, FSummaryFooterType), FooterValue, true, FormatSettings());
}

int TdxDBTreeListColumn::GetValueType() {
    if (!FField) return varUnknown;
    switch (FField->DataType()) {
    case ftSmallint: return varSmallint;
    case ftInteger:
    case ftAutoInc: return varInteger;
    // A Word field maps to varInteger, because its unsigned 16-bit range does not fit a Smallint.
    case ftWord: return varInteger;
    case ftFloat:
    case ftFMTBcd: return varDouble;
    case ftCurrency:
    case ftBCD: return varCurrency;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: return varDate;
    // A Boolean field sorts and filters by its text, like every other type.
    default: return varString;
    }
}

bool TdxDBTreeListColumn::IsCurrentValueEqual(const Variant& value) {
    // An empty variant never matches, and neither does a column without a field.
    if (!FField || value.IsEmpty()) return false;
    if (!value.IsString() || SupportsBlobData()) return FField->GetAsVariant() == value;
    // A string value is compared with the field's edit text, so "12" matches an integer field
    // whose text is "12".
    return Variant(FField->Text()) == value;
}

TdxFilterEditFactory TdxDBTreeListColumn::GetFilterEditClass() const {
    // The base factory makes a plain filter edit; subclasses can override GetFilterEditClass to
    // supply another editor.
    return [](TComponent* owner) -> TdxInplaceEdit* { return new TCustomdxFilterEdit(owner); };
}

bool TdxDBTreeListColumn::IsValidChar(char32_t key) {
    TCustomdxDBTreeListControl* control = GetControl();
    TdxDBTreeListControlDataLink* link = control ? control->GetDataLink() : nullptr;
    // A key is accepted only while the link is active and a field is bound, and then only if the
    // field accepts it.
    return link && link->Active() && FField && FField->IsValidChar(key);
}

// --- filter editors ------------------------------------------------------------------------------

TdxInplaceEdit* TdxDBTreeListColumn::CreateFilterEdit(TComponent* owner) {
    // The factory builds the editor, and InitFilterEdit then prepares it before it is returned.
    TdxInplaceEdit* edit = GetFilterEditClass()(owner);
    InitFilterEdit(edit);
    return edit;
}

void TdxDBTreeListColumn::InitFilterEdit(TdxInplaceEdit* edit) {
    if (!edit) return;
    InitEditor(edit);
    // Cleared after InitEditor, so a read-only column still gets an editable filter.
    edit->SetReadOnly(false);
    if (auto* filter = dynamic_cast<TCustomdxFilterEdit*>(edit); filter && FField)
        filter->ValidChars = FField->ValidChars();
    // A filter editor never reports to the column.
    if (auto* text = dynamic_cast<TdxInplaceTextEdit*>(edit)) {
        text->OnChange = nullptr;
        text->OnValidate = nullptr;
    }
}

void TdxDBTreeListColumn::GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) {
    // The filter value is always the editor's text as a string variant; a null editor gives empty
    // text.
    text = edit ? edit->GetText() : std::string();
    value = Variant(text);
}

void TdxDBTreeListColumn::SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) {
    if (!edit) return;
    // Null and empty values both become empty text; a mask editor receives it through its own
    // SetText.
    const std::string text = value.IsNull() || value.IsEmpty() ? std::string() : value.AsString();
    if (auto* mask = dynamic_cast<TdxInplaceMaskEdit*>(edit)) mask->SetText(text);
    else edit->SetText(text);
}

// --- editor protocol -----------------------------------------------------------------------------

void TdxDBTreeListColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    if (!FField) {
        // Without a field, the value is an empty string and the editor's text is dropped.
        value = Variant(std::string());
        return;
    }
    // The field parses the editor's text; the value is then read back through the control rather
    // than from the editor.
    FField->SetText(editor->GetText());
    GetNodeValue(node, value);
}

void TdxDBTreeListColumn::LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    if (!FField) {
        std::string text;
        // Without a field, the editor starts from the string the control stored for the node.
        if (TCustomdxDBTreeListControl* control = GetControl()) control->GetNodeString(node, GetIndex(), text);
        editor->SetText(text);
        value = Variant(editor->GetText());
        return;
    }
    editor->SetText(FField->Text());
    // The value is read back from the editor after SetText, not taken from the field.
    value = Variant(editor->GetText());
}

// --- overrides -----------------------------------------------------------------------------------

void TdxDBTreeListColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListColumn*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    // InUpdate runs the copy as one update. SetFieldName resolves the copied name against this
    // column's own control.
    InUpdate([&] {
        inherited::Assign(source);
        SetDisableGrouping(src->FDisableGrouping);
        SetFieldName(src->FFieldName);
        SummaryGroupName = src->SummaryGroupName;
    });
}

void TdxDBTreeListColumn::SetName(const std::string& newName) {
    if (IsLoading(this)) {
        inherited::SetName(newName);
        return;
    }
    const std::string oldName = GetName();
    // OnNameChanged is detached while the base renames, and the scope guard restores it even if
    // that call throws. The handler therefore fires once, after the summaries are renamed.
    auto notify = std::exchange(OnNameChanged, nullptr);
    {
        auto restore = OnScopeExit([&] { OnNameChanged = std::move(notify); });
        inherited::SetName(newName);
    }
    if (TCustomdxDBTreeListControl* control = GetControl(); control && oldName != newName)
        control->RenameSummaryColumn(oldName, newName);
    if (OnNameChanged) OnNameChanged(this);
}

bool TdxDBTreeListColumn::HasCustomDrawCell() { return inherited::HasCustomDrawCell() || bool(OnCustomDraw); }

void TdxDBTreeListColumn::DoCustomDrawCell(TdxTreeListCustomDrawCell& cell) {
    // OnCustomDraw runs first; setting Done there skips OnCustomDrawCell.
    if (OnCustomDraw)
        OnCustomDraw(this, cell.Canvas, cell.Rect, cell.Node, this, cell.Text, cell.Font, cell.Color, cell.Selected,
            cell.Focused, cell.Done);
    if (cell.Done || !OnCustomDrawCell) return;
    // The alignment goes through a local variable so the handler can change it, and is then
    // written back to the cell.
    TAlignment alignment = TAlignment(cell.Alignment);
    OnCustomDrawCell(this, cell.Canvas, cell.Rect, cell.Node, this, cell.Selected, cell.Focused, cell.NewItemRow,
        cell.Text, cell.Color, cell.Font, alignment, cell.Done);
    cell.Alignment = alignment;
}

void TdxDBTreeListColumn::SetIndex(int value) {
    TCustomdxDBTreeListControl* control = GetControl();
    TdxDBTreeListControlDataLink* link = control ? control->GetDataLink() : nullptr;
    // The field is moved only while the control uses default fields, the link is active and a
    // field is bound.
    if (control && control->GetDefaultFields() && link && link->Active() && FField) {
        // The field moves with its column, so the next binding keeps this order.
        TField* target = link->GetMappedField(value);
        // Without a mapped field at the target position, the field goes to the last index,
        // FieldCount-1; an empty link gives -1 and nothing is moved.
        const int fieldIndex = target ? target->Index() : link->FieldCount() - 1;
        if (fieldIndex >= 0) FField->SetIndex(fieldIndex);
    }
    inherited::SetIndex(value);
}

TAlignment TdxDBTreeListColumn::GetDefaultAlignment() { return FField ? FField->Alignment() : taLeftJustify; }

std::string TdxDBTreeListColumn::GetDefaultCaption() { return FField ? FField->DisplayName() : FFieldName; }

int TdxDBTreeListColumn::GetDefaultMaxLength() {
    if (FField && (FField->DataType() == ftString || FField->DataType() == ftWideString)) return FField->Size();
    return 0;
}

bool TdxDBTreeListColumn::GetDefaultReadOnly() { return FField ? FField->ReadOnly() : false; }

int TdxDBTreeListColumn::GetDefaultWidth() {
    TCustomdxDBTreeListControl* control = GetControl();
    // 64 is the fallback when there is no control or canvas, and also the floor when there is no
    // caption and no field.
    if (!control) return 64;
    TCanvas* canvas = control->Canvas();
    if (!canvas) return 64;
    int width = 64;
    const int saved = canvas->SaveDC();
    // The scope guard restores the canvas state saved above even if a measurement throws.
    auto restore = OnScopeExit([&] { canvas->RestoreDC(saved); });
    const std::string caption = GetCaption();
    if (!caption.empty()) {
        canvas->SetFont(control->GetHeaderFont());
        // The caption is measured in the header font, plus 6 for the margins.
        width = canvas->TextWidth(caption) + 6;
    }
    if (FField) {
        canvas->SetFont(IsFontAssigned() ? GetFont() : control->GetFont());
        TTextMetric tm;
        GetTextMetrics(canvas, tm);
        // The width of "0" minus the overhang, times the field's display width, plus the overhang
        // and 4. For example, a "0" 8 wide, no overhang and a display width of 10 give 84, and the
        // larger of this and the caption width wins.
        const int w = (canvas->TextWidth("0") - tm.tmOverhang) * FField->DisplayWidth() + tm.tmOverhang + 4;
        width = std::max(width, w);
    }
    return width;
}

void TdxDBTreeListColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    FDisableGrouping = false;
    SummaryGroupName.clear();
}

// --- the mask column -----------------------------------------------------------------------------

std::string TdxDBTreeListMaskColumn::GetEditMask() const {
    // The column's own mask wins once one is assigned; otherwise the field's mask shows through.
    if (FEditMaskAssigned) return FEditMask;
    return GetField() ? GetField()->EditMask() : std::string();
}

void TdxDBTreeListMaskColumn::SetEditMask(const std::string& value) {
    // A value equal to the current mask returns early without marking the mask as assigned.
    if (value == FEditMask) return;
    FEditMask = value;
    FEditMaskAssigned = true;
}

bool TdxDBTreeListMaskColumn::IsEditMaskStored() const {
    // Streamed only when the column's own mask differs from the field's, or when no field is
    // bound.
    return FEditMaskAssigned && (!GetField() || GetField()->EditMask() != FEditMask);
}

void TdxDBTreeListMaskColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListMaskColumn*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    InUpdate([&] {
        inherited::Assign(source);
        SetEditMask(src->GetEditMask());
        IgnoreMaskBlank = src->IgnoreMaskBlank;
    });
}

void TdxDBTreeListMaskColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    FEditMaskAssigned = false;
    // FEditMask takes the field's mask, so a later SetEditMask with that same text returns early.
    SetEditMask(GetField() ? GetField()->EditMask() : std::string());
    // Following the field's mask is not a mask of the column's own.
    FEditMaskAssigned = false;
    IgnoreMaskBlank = false;
}

const TdxInplaceEditClass& TdxDBTreeListMaskColumn::GetEditClass() const { return dxInplaceMaskEditClass(); }

TdxInplaceEdit* TdxDBTreeListMaskColumn::CreateEditor(TComponent* owner) { return new TdxInplaceMaskEdit(owner); }

void TdxDBTreeListMaskColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    if (auto* mask = dynamic_cast<TdxInplaceMaskEdit*>(editor)) {
        // The effective mask, either the column's own or the field's, is passed to the editor
        // together with IgnoreMaskBlank.
        mask->SetEditMask(GetEditMask());
        mask->SetIgnoreMaskBlank(IgnoreMaskBlank);
    }
}

void TdxDBTreeListMaskColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* mask = dynamic_cast<TdxInplaceMaskEdit*>(editor);
    // Without a field or a mask editor, the base protocol applies.
    if (!GetField() || !mask) {
        inherited::StoreEditValue(node, editor, value);
        return;
    }
    std::string text;
    mask->GetText(text);
    GetField()->SetText(text);
    // Unlike the base column, the value comes straight from the field after it has parsed the
    // masked text.
    value = GetField()->GetAsVariant();
}

void TdxDBTreeListMaskColumn::LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* mask = dynamic_cast<TdxInplaceMaskEdit*>(editor);
    if (!GetField() || !mask) {
        inherited::LoadEditorValue(node, editor, value);
        return;
    }
    // The field's text goes through the mask editor, and the value is the text the editor reports
    // back.
    mask->SetText(GetField()->Text());
    std::string text;
    mask->GetText(text);
    value = Variant(text);
}

bool TdxDBTreeListMaskColumn::IsCurrentValueEqual(const Variant& value) {
    TField* field = GetField();
    // Without a field, or with an empty value, the base comparison decides.
    if (!field || value.IsEmpty()) return inherited::IsCurrentValueEqual(value);
    if (!value.IsString() || SupportsBlobData()) return field->GetAsVariant() == value;
    const std::string mask = GetEditMask();
    // The empty pattern is the mask applied to an empty string, so a blank masked value matches a
    // field whose text is empty.
    const std::string empty = mask.empty() ? std::string() : FormatMaskText(mask, "");
    const std::string editText = field->Text();
    if (value == Variant(empty) && editText.empty()) return true;
    // Trailing spaces in the value are ignored; for example, "ab  " matches the field text "ab".
    return editText == TrimRight(value.AsString());
}
