// The value column kinds of the data-aware tree-list family: check, spin, time, currency,
// hyperlink, graphic and wrapper.

#include "grid/dbgrid/dxDBGrClmsValue.h"

#include <cmath>

#include "grid/dbgrid/dxDBGridFilterEdit.h"
#include "grid/editors/dxCommon.h"
#include "grid/editors/dxDateRoutines.h"
#include "grid/editors/dxExEdtr.h"
#include "grid/editors/dxPictureRoutines.h"
#include "platform/classes/StringList.h"
#include "platform/db/Fields.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

// Binds a data-aware tree list's cells to field values through a type-specific in-place editor, in
// seven column kinds. Each kind runs the same cycle: InitEditor configures the editor from the
// column's properties, LoadEditorValue moves the field's value into it, and StoreEditValue writes
// the editor's value back to the field and then rereads the node value. For cells not being
// edited, PrepareViewData fills the painting data. Filter editors have their own round trip
// through GetFilterEditValue and SetFilterEditValue, and IsCurrentValueEqual compares a value in
// the same form LoadEditorValue produced. The wrapper kind has no editor of its own and hands each
// call to a reference column that an event picks per node.
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListCheckColumn, TdxDBTreeListColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListSpinColumn, TdxDBTreeListColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListTimeColumn, TdxDBTreeListColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListCurrencyColumn, TdxDBTreeListColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListHyperLinkColumn, TdxDBTreeListColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListGraphicColumn, TdxDBTreeListColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListWrapperColumn, TdxDBTreeListColumn)

std::string dxDBTLCheckTrueText() { return "True"; }
// These are the default checked and unchecked texts; the grayed text defaults to empty.
std::string dxDBTLCheckFalseText() { return "False"; }

namespace {
// Null and Empty variants both count as no value throughout these columns.
bool Blank(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

// Whether a number column's field holds value; a value that is no number is no field's number.
bool FieldHoldsNumber(TField* field, const Variant& value) {
    // A blank value matches only an empty field, so blank against blank compares equal and a null
    // field never matches a number.
    if (Blank(value)) return field->IsNull();
    try {
        // Both sides are compared as doubles; a conversion that throws gives false rather than
        // propagating.
        return !field->IsNull() && field->GetAsFloat() == value.AsDouble();
    } catch (const Exception&) {
        return false;
    }
}

// A number editor takes its field's value; an empty field empties it when emptyStaysEmpty (else
// the editor shows its own zero).
template <class TEdit>
void LoadNumberEditor(TField* field, TEdit* e, bool emptyStaysEmpty, Variant& value) {
    // When emptyStaysEmpty is false, a null field falls through to the number path, and the editor
    // takes whatever GetAsFloat returns for it.
    if (field->IsNull() && emptyStaysEmpty) {
        e->SetEditValue(Variant::Null());
        value = Variant::Null();
        return;
    }
    e->SetValue(field->GetAsFloat());
    // value is read back from the editor rather than the field, so the caller keeps the editor's
    // own form of the number.
    value = Variant(e->GetValue());
}

// A number filter editor: an empty text is no value (Null), not the editor's fallback number,
// so "equals" with nothing entered means "blanks" as with every other column.
template <class TEdit>
bool ReadNumberFilter(TdxInplaceEdit* edit, Variant& value, std::string& text) {
    auto* e = dynamic_cast<TEdit*>(edit);
    // false lets the caller fall back to its inherited filter reading when the filter editor is
    // not of the expected kind.
    if (!e) return false;
    text = e->GetText();
    // For example, text "" gives Null, while text "12" gives 12.0 taken from the editor's value
    // rather than parsed here.
    value = text.empty() ? Variant::Null() : Variant(double(e->GetValue()));
    return true;
}

// Shows a number in a number filter editor; false leaves Null and values that are no number to
// the text rule.
template <class TEdit>
bool ShowNumberFilter(TdxInplaceEdit* edit, const Variant& value) {
    auto* e = dynamic_cast<TEdit*>(edit);
    // A wrong editor kind or a blank value returns false, so the caller's inherited text rule
    // shows it.
    if (!e || Blank(value)) return false;
    double d;
    try {
        d = value.AsDouble();
    } catch (const Exception&) {
        // A value that is no number shows as its text.
        return false;
    }
    e->SetValue(d);
    return true;
}

// Replaces the five markup-significant characters with entities and copies all others unchanged;
// for example, a<b & "c" becomes a&lt;b &amp; &quot;c&quot;. The reserve is only a lower bound,
// since each escape grows the string past it.
std::string HtmlEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}
}  // namespace

// --- check box -----------------------------------------------------------------------------------

TdxDBTreeListCheckColumn::TdxDBTreeListCheckColumn(TComponent* owner)
    : TdxDBTreeListColumn(owner), FValueChecked(dxDBTLCheckTrueText()), FValueUnchecked(dxDBTLCheckFalseText()) {
    // RecreateViewData runs at construction so the view data matches this column kind;
    // PrepareViewData below casts to the check view data and does nothing if it gets another kind.
    RecreateViewData();
    SetMinWidth(16);
}

TdxDBTreeListCheckColumn::~TdxDBTreeListCheckColumn() = default;

void TdxDBTreeListCheckColumn::SetBorder3D(bool value) {
    if (value == FBorder3D) return;
    FBorder3D = value;
    // Equal values return early in this and the other setters, so Changed is raised only on a real
    // change.
    Changed(true);
}

TBitmap* TdxDBTreeListCheckColumn::GetGlyph() {
    // The glyph is created lazily, so GetGlyph always returns a bitmap, while HasGlyph treats a
    // missing bitmap and an empty one alike.
    if (!FGlyph) FGlyph = std::make_unique<TBitmap>();
    return FGlyph.get();
}

bool TdxDBTreeListCheckColumn::HasGlyph() const { return FGlyph && !FGlyph->Empty(); }

void TdxDBTreeListCheckColumn::SetGlyph(TBitmap* value) {
    // A null argument drops the glyph entirely; otherwise the bitmap's content is copied in, and
    // the caller keeps its own bitmap.
    if (!value) FGlyph.reset();
    else GetGlyph()->Assign(value);
    Changed(true);
}

void TdxDBTreeListCheckColumn::SetGlyphCount(int value) {
    if (value == FGlyphCount) return;
    FGlyphCount = value;
    // The count only matters when there is a glyph, so without one no change is raised.
    if (HasGlyph()) Changed(true);
}

void TdxDBTreeListCheckColumn::SetShowNullFieldStyle(TdxShowNullFieldStyle value) {
    if (value == FShowNullFieldStyle) return;
    FShowNullFieldStyle = value;
    Changed(true);
}

void TdxDBTreeListCheckColumn::SetValueChecked(const std::string& value) {
    if (value == FValueChecked) return;
    FValueChecked = value;
    Changed(true);
}

void TdxDBTreeListCheckColumn::SetValueGrayed(const std::string& value) {
    if (value == FValueGrayed) return;
    FValueGrayed = value;
    Changed(true);
}

void TdxDBTreeListCheckColumn::SetValueUnchecked(const std::string& value) {
    if (value == FValueUnchecked) return;
    FValueUnchecked = value;
    Changed(true);
}

TdxCheckBoxState TdxDBTreeListCheckColumn::StateOf(const std::string& text) const {
    // Matching ignores case. Any text equal to neither the checked nor the unchecked text maps to
    // grayed; with the default texts, "TRUE" is checked and "maybe" or "" is grayed. If the
    // checked and unchecked texts are equal, checked wins because it is tested first.
    if (AnsiCompareText(text, FValueChecked) == 0) return cbsChecked;
    if (AnsiCompareText(text, FValueUnchecked) != 0) return cbsGrayed;
    return cbsUnchecked;
}

std::string TdxDBTreeListCheckColumn::TextOf(TdxCheckBoxState state) const {
    // Grayed, and any state outside the switch, returns FValueGrayed.
    switch (state) {
    case cbsChecked: return FValueChecked;
    case cbsUnchecked: return FValueUnchecked;
    case cbsGrayed: break;
    }
    return FValueGrayed;
}

void TdxDBTreeListCheckColumn::GetDisplayText(TdxTreeListNode*, const std::string& value, std::string& text) {
    // The shown text is normalised by reducing the field text to its state and back, so "true"
    // displays as the configured "True" and any unknown text displays as the grayed text.
    text = TextOf(StateOf(value));
}

TdxFilterEditFactory TdxDBTreeListCheckColumn::GetFilterEditClass() const {
    // The filter uses an image edit that lists the three state texts rather than a check box;
    // InitFilterEdit fills it.
    return [](TComponent* owner) -> TdxInplaceEdit* { return new TCustomdxFilterImageEdit(owner); };
}

void TdxDBTreeListCheckColumn::InitFilterEdit(TdxInplaceEdit* edit) {
    inherited::InitFilterEdit(edit);
    auto* e = dynamic_cast<TdxInplaceImageEdit*>(edit);
    if (!e) return;
    TStringList values;
    // One list serves as both values and descriptions, so each entry shows as its own text, in the
    // order grayed, unchecked, checked.
    values.Add(FValueGrayed);
    values.Add(FValueUnchecked);
    values.Add(FValueChecked);
    e->SetValues(&values);
    e->SetDescriptions(&values);
    e->SetShowDescription(true);
}

void TdxDBTreeListCheckColumn::GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) {
    inherited::GetFilterEditValue(edit, value, text);
    if (value.IsString()) {
        const std::string s = value.AsString();
        TField* field = GetField();
        // A boolean field needs a real boolean: the checked text becomes true, the unchecked text
        // false, and anything else, the grayed text included, becomes Null. For other fields the
        // text stays a string, except the grayed text, which becomes Null so the condition means
        // blanks.
        if (field && field->DataType() == ftBoolean) {
            if (AnsiCompareText(s, FValueChecked) == 0) value = Variant(true);
            else if (AnsiCompareText(s, FValueUnchecked) == 0) value = Variant(false);
            else value = Variant::Null();
        } else if (AnsiCompareText(s, FValueGrayed) == 0) {
            value = Variant::Null();
        }
    }
    if (auto* e = dynamic_cast<TdxInplaceImageEdit*>(edit)) {
        int description = -1, image = -1;
        // When an entry of the editor's list matches, the shown text is replaced by its
        // description; otherwise the text stays as read.
        TdxInplaceImageEdit::FindValue(text, e->GetImageIndexes(), description, image, e->GetDefaultImages(),
            e->GetValues(), e->GetDescriptions());
        if (description >= 0) text = e->GetDescriptions()->Strings(description);
    }
}

void TdxDBTreeListCheckColumn::SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) {
    std::string s;
    // This reverses GetFilterEditValue: Null shows as the grayed entry and a boolean as its
    // checked or unchecked text (false shows as "False" by default), while any other value passes
    // as its string.
    if (Blank(value)) s = FValueGrayed;
    else if (value.VarType() == varBoolean) s = value.AsBoolean() ? FValueChecked : FValueUnchecked;
    else s = value.AsString();
    inherited::SetFilterEditValue(edit, Variant(s));
}

void TdxDBTreeListCheckColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceCheckEdit*>(editor);
    TField* field = GetField();
    if (field && e) {
        // The field receives the state's text rather than a boolean, so the field's own text
        // conversion decides how that text is stored.
        const std::string text = TextOf(e->GetState());
        // The grayed state without a text of its own is an empty value, not the text "".
        if (text.empty() && e->GetState() == cbsGrayed) field->Clear();
        else field->SetText(text);
    } else {
        inherited::StoreEditValue(node, editor, value);
    }
    // value is reread from the node after the write, so the caller sees what the node now holds
    // rather than what the editor had.
    GetNodeValue(node, value);
}

int TdxDBTreeListCheckColumn::GetMinLineHeight(TCanvas*) {
    if (HasGlyph()) {
        int h = 0, w = 0;
        // A usable glyph's size decides the height; when there is no glyph or GetGlyphSize fails,
        // the standard check box height plus 2 pixels is used.
        if (TdxInplaceCheckEditClass::GetGlyphSize(FGlyph.get(), FGlyphCount, h, w)) return h;
    }
    return dxCheckBoxSize().cy + 2;
}

void TdxDBTreeListCheckColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceCheckEdit*>(editor);
    if (!e) return;
    e->SetAlignment(taCenter);
    e->SetAllowGrayed(AllowGrayed);
    e->GetStyle()->SetButtonStyle(FBorder3D ? bts3D : btsSimple);
    e->SetGlyph(GetGlyph());
    e->SetGlyphCount(FGlyphCount);
    e->SetShowNullFieldStyle(FShowNullFieldStyle);
    // After the column's change handling, a toggle is reported with the state's text.
    e->OnChange = [this, change = e->OnChange](TObject* sender) {
        if (change) change(sender);
        auto* check = dynamic_cast<TdxInplaceCheckEdit*>(sender);
        TCustomdxDBTreeListControl* control = GetControl();
        // No toggle is reported while LoadEditorValue sets the state or while the control's data
        // is busy, so only state changes made at other times reach OnToggleClick.
        if (!check || !OnToggleClick || FLoading || (control && control->IsDataBusy())) return;
        OnToggleClick(this, TextOf(check->GetState()), check->GetState());
    };
}

void TdxDBTreeListCheckColumn::LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceCheckEdit*>(editor);
    TField* field = GetField();
    if (!field || !e) {
        inherited::LoadEditorValue(node, editor, value);
        return;
    }
    // Showing the record's state is no toggle of the user's.
    TRollback<bool> loading(FLoading, true);
    e->SetState(StateOf(field->Text()));
    // The value is the state as an integer, the form that IsCurrentValueEqual recognises.
    value = Variant(int(e->GetState()));
}

bool TdxDBTreeListCheckColumn::IsCurrentValueEqual(const Variant& value) {
    TField* field = GetField();
    // Only integer-typed variants, such as the one from LoadEditorValue, are read as states and
    // compared with the state of the field's text; any other variant goes to the base comparison.
    if (field && (value.VarType() == varInteger || value.VarType() == varSmallint || value.VarType() == varByte))
        return int(StateOf(field->Text())) == value.AsInteger();
    return inherited::IsCurrentValueEqual(value);
}

void TdxDBTreeListCheckColumn::PrepareViewData(
    TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) {
    inherited::PrepareViewData(viewData, cell, bounds);
    auto* v = dynamic_cast<TdxCheckEditViewData*>(&viewData);
    if (!v) return;
    // The caption is cleared so only the box paints, and the state comes from the cell's text,
    // matching what GetDisplayText shows.
    v->Caption.clear();
    v->Value = Variant(int(StateOf(cell.Text)));
    v->Alignment = taCenter;
    v->ButtonStyle = FBorder3D ? bts3D : btsSimple;
    v->Glyph = HasGlyph() ? FGlyph.get() : nullptr;
    v->GlyphCount = FGlyphCount;
    v->NullStyle = FShowNullFieldStyle;
}

void TdxDBTreeListCheckColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListCheckColumn*>(source);
    inherited::Assign(source);
    if (!src) return;
    AllowGrayed = src->AllowGrayed;
    SetBorder3D(src->FBorder3D);
    // A source without a glyph leaves this column's glyph as it was.
    if (src->HasGlyph()) SetGlyph(src->FGlyph.get());
    SetGlyphCount(src->FGlyphCount);
    SetShowNullFieldStyle(src->FShowNullFieldStyle);
    SetValueChecked(src->FValueChecked);
    SetValueGrayed(src->FValueGrayed);
    SetValueUnchecked(src->FValueUnchecked);
}

void TdxDBTreeListCheckColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    SetMinWidth(16);
    // Fields are set directly rather than through the setters, so no Changed is raised from here.
    AllowGrayed = false;
    FBorder3D = false;
    FGlyph.reset();
    FGlyphCount = 6;
    FShowNullFieldStyle = nsUnchecked;
    FValueChecked = dxDBTLCheckTrueText();
    FValueGrayed.clear();
    FValueUnchecked = dxDBTLCheckFalseText();
}

const TdxInplaceEditClass& TdxDBTreeListCheckColumn::GetEditClass() const { return dxInplaceCheckEditClass(); }

TdxInplaceEdit* TdxDBTreeListCheckColumn::CreateEditor(TComponent* owner) { return new TdxInplaceCheckEdit(owner); }

// --- spin ----------------------------------------------------------------------------------------

namespace {
// A float field's limit as the field shows it: rounded to its significant digits.
double RoundToPrecision(double value, int precision) {
    // Zero and non-positive precision pass through unchanged. Otherwise the value goes through the
    // general format with precision significant digits and back; for example, 123456.789 with
    // precision 4 returns 123500.
    if (value == 0 || precision <= 0) return value;
    const TFormatSettings& fs = FormatSettings();
    return StrToFloat(FloatToStrF(value, ffGeneral, precision, 0, fs), fs);
}

double FieldLimit(TField* field, bool max) {
    // Only float fields supply limits; any other field, or no field at all, gives 0.
    if (auto* f = dynamic_cast<TFloatField*>(field)) {
        const double v = max ? f->MaxValue : f->MinValue;
        // A BCD field's limit is returned as stored, without rounding to Precision.
        if (dynamic_cast<TBCDField*>(field)) return v;
        return RoundToPrecision(v, f->Precision);
    }
    return 0;
}
}  // namespace

TdxDBTreeListSpinColumn::TdxDBTreeListSpinColumn(TComponent* owner) : TdxDBTreeListColumn(owner) { RecreateViewData(); }

double TdxDBTreeListSpinColumn::FieldMinValue() const { return FieldLimit(GetField(), false); }
double TdxDBTreeListSpinColumn::FieldMaxValue() const { return FieldLimit(GetField(), true); }

// An explicitly set limit wins; otherwise the limit follows the bound field each time it is read.
double TdxDBTreeListSpinColumn::GetMinValue() const { return FMinAssigned ? FMinValue : FieldMinValue(); }
double TdxDBTreeListSpinColumn::GetMaxValue() const { return FMaxAssigned ? FMaxValue : FieldMaxValue(); }

void TdxDBTreeListSpinColumn::SetMinValue(double value) {
    // Setting marks the limit as assigned even when it equals the field's limit; IsMinValueStored
    // then decides whether it needs saving.
    if (FMinAssigned && value == FMinValue) return;
    FMinValue = value;
    FMinAssigned = true;
}

void TdxDBTreeListSpinColumn::SetMaxValue(double value) {
    if (FMaxAssigned && value == FMaxValue) return;
    FMaxValue = value;
    FMaxAssigned = true;
}

// A limit is stored only when it is assigned and differs from the field's limit; for example, a
// set minimum of 0 on a float field whose MinValue is 0 is not stored.
bool TdxDBTreeListSpinColumn::IsMinValueStored() const { return FMinAssigned && FMinValue != FieldMinValue(); }
bool TdxDBTreeListSpinColumn::IsMaxValueStored() const { return FMaxAssigned && FMaxValue != FieldMaxValue(); }

void TdxDBTreeListSpinColumn::SetShowButtonStyle(TdxShowButtonStyle value) {
    if (value == FShowButtonStyle) return;
    FShowButtonStyle = value;
    Changed(false);
}

bool TdxDBTreeListSpinColumn::IsButtonShown(TdxTreeListNode* node) {
    TCustomdxTreeListControl* owner = GetTreeList();
    // Buttons paint only when the tree list always shows editor buttons and the style is not
    // sbNone; then sbAlways shows them on every node and any other style only on the focused node.
    if (FShowButtonStyle == sbNone || !owner || !owner->IsShowButtonAlways()) return false;
    return FShowButtonStyle == sbAlways || node == owner->GetFocusedNode();
}

bool TdxDBTreeListSpinColumn::WantsImmediateClick(int x, int y, bool wasFocused) {
    // A disabled editor or sbNone never takes the first click, sbAlways always does, and the other
    // styles defer to the base rule.
    if (GetDisableEditor() || FShowButtonStyle == sbNone) return false;
    if (FShowButtonStyle == sbAlways) return true;
    return inherited::WantsImmediateClick(x, y, wasFocused);
}

TdxFilterEditFactory TdxDBTreeListSpinColumn::GetFilterEditClass() const {
    return [](TComponent* owner) -> TdxInplaceEdit* { return new TCustomdxFilterSpinEdit(owner); };
}

void TdxDBTreeListSpinColumn::GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) {
    // An empty filter text reads as Null (see ReadNumberFilter); a non-spin editor uses the
    // inherited reading.
    if (!ReadNumberFilter<TdxInplaceSpinEdit>(edit, value, text)) inherited::GetFilterEditValue(edit, value, text);
}

void TdxDBTreeListSpinColumn::SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) {
    if (!ShowNumberFilter<TdxInplaceSpinEdit>(edit, value)) inherited::SetFilterEditValue(edit, value);
}

void TdxDBTreeListSpinColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceSpinEdit*>(editor);
    TField* field = GetField();
    if (field && e) {
        // An emptied editor empties the field rather than writing a zero nobody typed.
        if (Trim(e->GetText()).empty()) field->Clear();
        else field->SetAsVariant(Variant(e->GetValue()));
    } else {
        inherited::StoreEditValue(node, editor, value);
    }
    GetNodeValue(node, value);
}

void TdxDBTreeListSpinColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceSpinEdit*>(editor);
    if (!e) return;
    e->SetEditorEnabled(EditorEnabled);
    e->SetIncrement(Increment);
    // Limits come from GetMinValue and GetMaxValue, so an unassigned limit takes the field's
    // rounded limit each time the editor is set up.
    e->SetMinMaxValues(GetMinValue(), GetMaxValue());
    e->SetUseCtrlIncrement(UseCtrlIncrement);
    // Float fields, BCD ones included, edit fractional values; every other field kind edits
    // integers.
    const bool isFloat = dynamic_cast<TFloatField*>(GetField()) != nullptr;
    e->SetValueType(isFloat ? svtFloat : svtInteger);
}

void TdxDBTreeListSpinColumn::LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceSpinEdit*>(editor);
    TField* field = GetField();
    if (!field || !e) {
        inherited::LoadEditorValue(node, editor, value);
        return;
    }
    // true means a null field shows as an empty editor and value becomes Null, matching
    // FieldHoldsNumber's blank rule.
    LoadNumberEditor(field, e, true, value);
}

bool TdxDBTreeListSpinColumn::IsCurrentValueEqual(const Variant& value) {
    TField* field = GetField();
    if (!field) return inherited::IsCurrentValueEqual(value);
    return FieldHoldsNumber(field, value);
}

void TdxDBTreeListSpinColumn::PrepareViewData(
    TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) {
    inherited::PrepareViewData(viewData, cell, bounds);
    // IsButtonShown decides per node whether the cell paints buttons.
    if (auto* v = dynamic_cast<TdxSpinEditViewData*>(&viewData)) v->ShowButtons = IsButtonShown(cell.Node);
}

void TdxDBTreeListSpinColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListSpinColumn*>(source);
    inherited::Assign(source);
    if (!src) return;
    EditorEnabled = src->EditorEnabled;
    Increment = src->Increment;
    // The source's effective limits are copied and marked as assigned, so a limit the source took
    // from its field becomes fixed here.
    SetMinValue(src->GetMinValue());
    SetMaxValue(src->GetMaxValue());
    SetShowButtonStyle(src->FShowButtonStyle);
    UseCtrlIncrement = src->UseCtrlIncrement;
}

void TdxDBTreeListSpinColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    EditorEnabled = true;
    Increment = 1.0;
    SetMinValue(0);
    SetMaxValue(0);
    FShowButtonStyle = sbDefault;
    UseCtrlIncrement = false;
}

const TdxInplaceEditClass& TdxDBTreeListSpinColumn::GetEditClass() const { return dxInplaceSpinEditClass(); }

TdxInplaceEdit* TdxDBTreeListSpinColumn::CreateEditor(TComponent* owner) { return new TdxInplaceSpinEdit(owner); }

// --- time ----------------------------------------------------------------------------------------

TDateTime dxComposeDateTime(TDateTime date, TDateTime time) {
    // The date's whole days are kept, and only the time's fractional part is used, taken as a
    // magnitude and added away from zero so negative day numbers work. For example, date 45000.7
    // with time 0.25 gives 45000.25, and date -3.2 with time 0.5 gives -3.5.
    const double day = std::trunc(date);
    const double t = std::fabs(time - std::trunc(time));
    return day >= 0 ? day + t : day - t;
}

void TdxDBTreeListTimeColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceTimeEdit*>(editor);
    TField* field = GetField();
    if (field && e) {
        // An empty field stays empty unless a time was entered (the editor shows midnight for
        // no time): no moment appears that nobody typed.
        if (Trim(e->GetText()).empty() || (field->IsNull() && !e->GetModified())) {
            field->Clear();
            GetNodeValue(node, value);
            return;
        }
        TDateTime day = 0;
        // The day comes from the field when it has a value; an empty date-time field takes today,
        // and an empty time-only field keeps day 0. For example, a field of 45000.75 and an edited
        // time of 0.25 store 45000.25.
        if (!field->IsNull()) day = dxDatePart(field->GetAsFloat());
        else if (field->DataType() != ftTime) day = Date();
        field->SetAsFloat(dxComposeDateTime(day, e->GetTime()));
    } else {
        inherited::StoreEditValue(node, editor, value);
    }
    GetNodeValue(node, value);
}

void TdxDBTreeListTimeColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceTimeEdit*>(editor);
    if (!e) return;
    e->SetTimeEditFormat(TimeEditFormat);
    e->SetUseCtrlIncrement(UseCtrlIncrement);
}

void TdxDBTreeListTimeColumn::LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceTimeEdit*>(editor);
    TField* field = GetField();
    if (!field || !e) {
        inherited::LoadEditorValue(node, editor, value);
        return;
    }
    if (field->IsNull()) {
        e->SetEditValue(Variant::Null());
        value = Variant::Null();
        return;
    }
    // Only the time of day reaches the editor; StoreEditValue takes the date part back from the
    // field itself.
    e->SetTime(dxTimePart(field->GetAsFloat()));
    // value holds the time part as a double, the form IsCurrentValueEqual compares against.
    value = Variant(double(e->GetTime()));
}

TdxFilterEditFactory TdxDBTreeListTimeColumn::GetFilterEditClass() const {
    return [](TComponent* owner) -> TdxInplaceEdit* { return new TCustomdxFilterTimeEdit(owner); };
}

void TdxDBTreeListTimeColumn::GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) {
    auto* e = dynamic_cast<TdxInplaceTimeEdit*>(edit);
    if (!e) {
        inherited::GetFilterEditValue(edit, value, text);
        return;
    }
    // The shown time (a typed time counts before the editor has taken it as its Time), on the
    // date the shown value came with: a condition from a date-time field keeps its day.
    value = Variant::FromDate(dxComposeDateTime(e->GetDatePart(), e->GetValue()));
    // The filter text is the editor's own rendering of its value.
    e->GetEditText(text);
}

void TdxDBTreeListTimeColumn::SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) {
    auto* e = dynamic_cast<TdxInplaceTimeEdit*>(edit);
    if (!e) {
        inherited::SetFilterEditValue(edit, value);
        return;
    }
    // A blank value shows as an empty editor.
    Variant moment = Variant::Null();
    if (!Blank(value)) {
        try {
            moment = Variant::FromDate(value.AsDate());
        } catch (const Exception&) {
            // A value that is no time shows as its text.
            inherited::SetFilterEditValue(edit, value);
            return;
        }
    }
    // Shows the time of day and keeps the date part, so confirming unchanged keeps the value.
    e->SetEditValue(moment);
}

bool TdxDBTreeListTimeColumn::IsCurrentValueEqual(const Variant& value) {
    TField* field = GetField();
    if (!field) return inherited::IsCurrentValueEqual(value);
    if (Blank(value)) return field->IsNull();
    try {
        // Only the field's time part is compared, so records on different days with the same time
        // count as equal.
        return !field->IsNull() && dxTimePart(field->GetAsFloat()) == value.AsDouble();
    } catch (const Exception&) {
        // A value that is no time is no field's time.
        return false;
    }
}

void TdxDBTreeListTimeColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListTimeColumn*>(source);
    inherited::Assign(source);
    if (!src) return;
    TimeEditFormat = src->TimeEditFormat;
    UseCtrlIncrement = src->UseCtrlIncrement;
}

void TdxDBTreeListTimeColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    TimeEditFormat = tfHourMinSec;
    UseCtrlIncrement = false;
}

const TdxInplaceEditClass& TdxDBTreeListTimeColumn::GetEditClass() const { return dxInplaceTimeEditClass(); }

TdxInplaceEdit* TdxDBTreeListTimeColumn::CreateEditor(TComponent* owner) { return new TdxInplaceTimeEdit(owner); }

// --- currency ------------------------------------------------------------------------------------

TdxDBTreeListCurrencyColumn::TdxDBTreeListCurrencyColumn(TComponent* owner) : TdxDBTreeListColumn(owner) {
    RecreateViewData();
    // The default display format comes from the current settings and is not marked assigned, so
    // SettingsChanged may replace it later.
    dxCurrencyDisplayFormat(FDisplayFormat);
}

void TdxDBTreeListCurrencyColumn::SetDisplayFormat(const std::string& value) {
    // Any explicit assignment, even of the current text, pins the format, so later settings
    // changes no longer touch it.
    if (FDisplayFormatAssigned && value == FDisplayFormat) return;
    FDisplayFormat = value;
    FDisplayFormatAssigned = true;
    Changed(true);
}

void TdxDBTreeListCurrencyColumn::SettingsChanged() {
    // Only a format that was never set explicitly follows the settings, and an unchanged result
    // returns without repainting.
    if (FDisplayFormatAssigned) return;
    std::string format;
    dxCurrencyDisplayFormat(format);
    if (format == FDisplayFormat) return;
    FDisplayFormat = format;
    // Only the cells' painting changes: an edit in progress goes on.
    if (TCustomdxTreeListControl* control = GetTreeList()) control->Invalidate();
}

double TdxDBTreeListCurrencyColumn::GetMinValue() const {
    return FMinAssigned ? FMinValue : FieldLimit(GetField(), false);
}
double TdxDBTreeListCurrencyColumn::GetMaxValue() const {
    return FMaxAssigned ? FMaxValue : FieldLimit(GetField(), true);
}
void TdxDBTreeListCurrencyColumn::SetMinValue(double value) {
    FMinValue = value;
    FMinAssigned = true;
}
void TdxDBTreeListCurrencyColumn::SetMaxValue(double value) {
    FMaxValue = value;
    FMaxAssigned = true;
}

bool TdxDBTreeListCurrencyColumn::IsValidChar(char32_t key) {
    TCustomdxDBTreeListControl* control = GetControl();
    TdxDBTreeListControlDataLink* link = control ? control->GetDataLink() : nullptr;
    if (!link || !link->Active() || !GetField()) return false;
    // The thousand separator is accepted on top of whatever the field accepts; with no active link
    // or no field, every key is refused.
    if (key == FormatSettings().ThousandSeparator) return true;
    return GetField()->IsValidChar(key);
}

TdxFilterEditFactory TdxDBTreeListCurrencyColumn::GetFilterEditClass() const {
    return [](TComponent* owner) -> TdxInplaceEdit* { return new TCustomdxFilterCurrencyEdit(owner); };
}

void TdxDBTreeListCurrencyColumn::GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) {
    if (!ReadNumberFilter<TdxInplaceCurrencyEdit>(edit, value, text)) inherited::GetFilterEditValue(edit, value, text);
}

void TdxDBTreeListCurrencyColumn::SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) {
    if (!ShowNumberFilter<TdxInplaceCurrencyEdit>(edit, value)) inherited::SetFilterEditValue(edit, value);
}

void TdxDBTreeListCurrencyColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceCurrencyEdit*>(editor);
    TField* field = GetField();
    if (field && e) {
        Variant v;
        e->GetEditValue(v);
        // A blank edit value clears the field; any other value is handed to the field to convert.
        if (Blank(v)) field->Clear();
        else field->SetAsVariant(v);
    } else {
        inherited::StoreEditValue(node, editor, value);
    }
    GetNodeValue(node, value);
}

void TdxDBTreeListCurrencyColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceCurrencyEdit*>(editor);
    if (!e) return;
    e->SetDecimalPlaces(DecimalPlaces);
    // The editor gets no display format; the column's FDisplayFormat applies only to painting, in
    // PrepareViewData.
    e->SetDisplayFormat(std::string());
    e->SetMinMaxValues(GetMinValue(), GetMaxValue());
    e->SetNullable(Nullable);
    e->SetNullString(NullString);
    e->SetUseThousandSeparator(UseThousandSeparator);
}

void TdxDBTreeListCurrencyColumn::LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceCurrencyEdit*>(editor);
    TField* field = GetField();
    if (!field || !e) {
        inherited::LoadEditorValue(node, editor, value);
        return;
    }
    // An empty amount stays empty in a nullable editor: no zero appears that nobody typed.
    LoadNumberEditor(field, e, Nullable, value);
}

bool TdxDBTreeListCurrencyColumn::IsCurrentValueEqual(const Variant& value) {
    TField* field = GetField();
    if (!field) return inherited::IsCurrentValueEqual(value);
    return FieldHoldsNumber(field, value);
}

void TdxDBTreeListCurrencyColumn::PrepareViewData(
    TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) {
    inherited::PrepareViewData(viewData, cell, bounds);
    TField* field = GetField();
    // Nothing is formatted without a format, a node and a tree list.
    if (FDisplayFormat.empty() || !cell.Node || !GetTreeList()) return;
    // A field with its own OnGetText, or a currency field flagged Currency, keeps its own text, so
    // the column format does not override it.
    if (field &&
        (field->OnGetText || (dynamic_cast<TCurrencyField*>(field) && static_cast<TFloatField*>(field)->Currency)))
        return;
    Variant v;
    GetTreeList()->GetNodeValue(cell.Node, GetIndex(), v);
    // Null, Empty and string values are shown as text, and an empty text in a Nullable column
    // shows NullString instead.
    if (v.IsNull() || v.IsEmpty() || v.IsString()) {
        std::string s = Blank(v) ? std::string() : v.AsString();
        if (s.empty() && Nullable) s = NullString;
        viewData.Value = Variant(s);
        return;
    }
    try {
        // For example, format "#,##0.00" with 1234.5 paints 1,234.50, with separators taken from
        // FormatFloat's settings.
        viewData.Value = Variant(FormatFloat(FDisplayFormat, v.AsDouble()));
    } catch (const EConvertError&) {
        // A value the format cannot take keeps the cell's plain text.
    }
}

void TdxDBTreeListCurrencyColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListCurrencyColumn*>(source);
    inherited::Assign(source);
    if (!src) return;
    DecimalPlaces = src->DecimalPlaces;
    // A source format that only followed the settings is not copied, so this column keeps
    // following its own settings.
    if (src->FDisplayFormatAssigned) SetDisplayFormat(src->FDisplayFormat);
    SetMinValue(src->GetMinValue());
    SetMaxValue(src->GetMaxValue());
    Nullable = src->Nullable;
    NullString = src->NullString;
    UseThousandSeparator = src->UseThousandSeparator;
}

void TdxDBTreeListCurrencyColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    DecimalPlaces = 2;
    FDisplayFormatAssigned = false;
    // Assigned is cleared before the default is reloaded, so the format follows the settings
    // again.
    dxCurrencyDisplayFormat(FDisplayFormat);
    SetMinValue(0);
    SetMaxValue(0);
}

const TdxInplaceEditClass& TdxDBTreeListCurrencyColumn::GetEditClass() const { return dxInplaceCurrencyEditClass(); }

TdxInplaceEdit* TdxDBTreeListCurrencyColumn::CreateEditor(TComponent* owner) {
    return new TdxInplaceCurrencyEdit(owner);
}

// --- hyperlink -----------------------------------------------------------------------------------

TdxDBTreeListHyperLinkColumn::TdxDBTreeListHyperLinkColumn(TComponent* owner) : TdxDBTreeListColumn(owner) {
    RecreateViewData();
    // The link font exists from construction on, so LinkFont and the setters always find one.
    RebuildLinkFont();
}

TdxDBTreeListHyperLinkColumn::~TdxDBTreeListHyperLinkColumn() = default;

void TdxDBTreeListHyperLinkColumn::RebuildLinkFont() {
    if (!FLinkFont) FLinkFont = std::make_unique<TFont>();
    // The link font is rebuilt from the column's font each time, with underline added and the
    // colour taken from FEditFontColor in single-click mode, clDefault otherwise.
    FLinkFont->Assign(GetFont());
    FLinkFont->SetStyle(FLinkFont->GetStyle() + TFontStyles{fsUnderline});
    FLinkFont->SetColor(FSingleClick ? FEditFontColor : clDefault);
}

TFont* TdxDBTreeListHyperLinkColumn::LinkFont() {
    // The font is rebuilt on every access, so changes to the column font since the last setter
    // call are picked up.
    RebuildLinkFont();
    return FLinkFont.get();
}

void TdxDBTreeListHyperLinkColumn::SetEditBackgroundColor(TColor value) {
    if (value == FEditBackgroundColor) return;
    FEditBackgroundColor = value;
    RebuildLinkFont();
    Changed(false);
}

void TdxDBTreeListHyperLinkColumn::SetEditFontColor(TColor value) {
    if (value == FEditFontColor) return;
    FEditFontColor = value;
    RebuildLinkFont();
    Changed(false);
}

void TdxDBTreeListHyperLinkColumn::SetSingleClick(bool value) {
    if (value == FSingleClick) return;
    FSingleClick = value;
    RebuildLinkFont();
    Changed(false);
}

void TdxDBTreeListHyperLinkColumn::DoStartClick(TObject*) {
    if (OnStartClick) OnStartClick(this);
}

bool TdxDBTreeListHyperLinkColumn::FormatOutputValue(Variant& value, bool asHtml) {
    // Only HTML output is changed; false leaves plain output to the caller's default.
    if (!asHtml) return false;
    // The value is text, not markup: escaped in the address and in the shown text alike.
    const std::string s = HtmlEscape(Blank(value) ? std::string() : value.AsString());
    // For example, a&b becomes <a href="a&amp;b">a&amp;b</a>, and a blank value gives <a
    // href=""></a>.
    value = Variant("<a href=\"" + s + "\">" + s + "</a>");
    return true;
}

void TdxDBTreeListHyperLinkColumn::HotTrackCell(TdxTreeListNode* node, TCursor& cursor) {
    // The hand cursor appears only in single-click mode and only over a non-empty cell text.
    if (!FSingleClick || !GetTreeList() || !node) return;
    std::string text;
    GetTreeList()->GetNodeString(node, GetIndex(), text);
    if (!text.empty()) cursor = crHandPoint;
}

void TdxDBTreeListHyperLinkColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceHyperLinkEdit*>(editor);
    if (!e) return;
    e->SetColor(FEditBackgroundColor);
    e->SetLinkColor(FEditFontColor);
    e->SetSingleClick(FSingleClick);
    e->SetStartKey(StartKey);
    // The editor's start click reaches the column only when the column has a handler; otherwise it
    // is cleared, so no earlier handler on the editor remains.
    if (OnStartClick) e->OnStartClick = [this](TObject* sender) { DoStartClick(sender); };
    else e->OnStartClick = nullptr;
}

void TdxDBTreeListHyperLinkColumn::PrepareViewData(
    TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) {
    inherited::PrepareViewData(viewData, cell, bounds);
    if (!dynamic_cast<TdxHyperLinkEditViewData*>(&viewData)) return;
    TFont* font = LinkFont();
    // A selected cell keeps the selection's font colour; otherwise only a non-default link colour
    // overrides the colour.
    if (!cell.Selected && font->GetColor() != clDefault) viewData.FontColor = ColorToRGB(font->GetColor());
    // The font handle belongs to FLinkFont, which this column owns.
    viewData.FontHandle = font->Data();
}

void TdxDBTreeListHyperLinkColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListHyperLinkColumn*>(source);
    inherited::Assign(source);
    if (!src) return;
    SetEditBackgroundColor(src->FEditBackgroundColor);
    SetEditFontColor(src->FEditFontColor);
    SetSingleClick(src->FSingleClick);
    StartKey = src->StartKey;
}

void TdxDBTreeListHyperLinkColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    FEditBackgroundColor = TColor(16777215);
    FEditFontColor = TColor(16711680);
    FSingleClick = false;
    StartKey = 16397;
    // The fields are set directly, and the link font is then rebuilt once for all of them.
    RebuildLinkFont();
}

const TdxInplaceEditClass& TdxDBTreeListHyperLinkColumn::GetEditClass() const { return dxInplaceHyperLinkEditClass(); }

TdxInplaceEdit* TdxDBTreeListHyperLinkColumn::CreateEditor(TComponent* owner) {
    return new TdxInplaceHyperLinkEdit(owner);
}

// --- graphic -------------------------------------------------------------------------------------

TdxDBTreeListGraphicColumn::TdxDBTreeListGraphicColumn(TComponent* owner)
    : TdxDBTreeListColumn(owner), ClipboardFormat(CF_PICTURE), FPicture(std::make_unique<TPicture>()),
      FPopupToolBar(std::make_unique<TdxPopupToolBarWindow>()) {
    RecreateViewData();
    SetHeaderMaxLineCount(0);
    // Filtering is off for picture cells, and RestoreDefaults turns it off again.
    SetDisableFilter(true);
}

// The toolbar settings are copied into the column's own window; value stays with the caller.
void TdxDBTreeListGraphicColumn::SetPopupToolBar(TdxPopupToolBarWindow* value) { FPopupToolBar->Assign(value); }

void TdxDBTreeListGraphicColumn::SetPopupToolbarPosStored(bool value) {
    FPopupToolbarPosStored = value;
    // Clearing the stored flag also forgets the position by resetting it to dxNoToolbarPos.
    if (!value) FToolbarPos = dxNoToolbarPos;
}

TdxDBTreeListGraphicColumn::~TdxDBTreeListGraphicColumn() = default;

void TdxDBTreeListGraphicColumn::DoAssignPicture(TObject*, TPicture*& picture) {
    if (OnAssignPicture) OnAssignPicture(this, picture);
}

void TdxDBTreeListGraphicColumn::DoCustomClick(TObject*) {
    if (OnCustomClick) OnCustomClick(this);
}

void TdxDBTreeListGraphicColumn::GetEditorGraphicClass(TObject*, TGraphicClass& graphicClass) {
    // The editor's graphic class is asked for the focused node.
    graphicClass = GetGraphicClass(GetTreeList() ? GetTreeList()->GetFocusedNode() : nullptr);
}

TGraphicClass TdxDBTreeListGraphicColumn::GetGraphicClass(TdxTreeListNode* node) {
    TGraphicClass result = nullptr;
    // Without a handler the class stays null, and null is what dxLoadPictureFromValue then
    // receives.
    if (OnGetGraphicClass) OnGetGraphicClass(this, node, result);
    return result;
}

// A single FPicture is reused for every node, and each call overwrites it, so a returned pointer
// shows only the node most recently asked for; a null node loads from Null.
TPicture* TdxDBTreeListGraphicColumn::NodePicture(TdxTreeListNode* node) {
    Variant v = Variant::Null();
    if (node) GetNodeValue(node, v);
    try {
        dxLoadPictureFromValue(FPicture.get(), GetGraphicClass(node), v);
    } catch (const Exception&) {
        // Bytes that are no picture paint as an empty cell; the record itself is untouched.
        FPicture->Assign(nullptr);
    }
    return FPicture.get();
}

int TdxDBTreeListGraphicColumn::GetCellTextWidth(TCanvas*, TdxTreeListNode* node) {
    // A stretched picture fits any width, so it asks for none; otherwise the cell wants the
    // picture's width, or 0 when nothing loaded.
    if (Stretch) return 0;
    TPicture* p = NodePicture(node);
    return p->GetGraphic() ? p->GetWidth() : 0;
}

void TdxDBTreeListGraphicColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceGraphicEdit*>(editor);
    if (GetField() && e) {
        Variant v;
        e->GetEditValue(v);
        // The editor's value is written to the blob field as a whole.
        dxAssignVariantToBlobField(v, GetField());
    } else {
        inherited::StoreEditValue(node, editor, value);
    }
    GetNodeValue(node, value);
}

void TdxDBTreeListGraphicColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceGraphicEdit*>(editor);
    if (!e) return;
    e->SetCenter(Center);
    e->SetClipboardFormat(ClipboardFormat);
    e->SetCustomFilter(CustomFilter);
    e->SetDblClickActivate(DblClickActivate);
    e->SetGraphicTransparency(GraphicTransparency);
    e->GetPopupToolBar()->Assign(FPopupToolBar.get());
    e->SetToolbarPos(FToolbarPos);
    e->SetPopupToolbarPosStored(FPopupToolbarPosStored);
    e->SetQuickDraw(QuickDraw);
    e->SetStretch(Stretch);
    e->OnAssignPicture = [this](TObject* sender, TPicture*& picture) { DoAssignPicture(sender, picture); };
    e->OnCustomClick = [this](TObject* sender) { DoCustomClick(sender); };
    e->OnGetGraphicClass = [this](TObject* sender, TGraphicClass& cls) { GetEditorGraphicClass(sender, cls); };
}

void TdxDBTreeListGraphicColumn::LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceGraphicEdit*>(editor);
    if (!GetField() || !e) {
        inherited::LoadEditorValue(node, editor, value);
        return;
    }
    e->SetTextOffsets(TRect(0, 0, 0, 0));
    // value is the raw field variant rather than a picture.
    value = GetField()->GetAsVariant();
    e->SetEditValue(value);
}

void TdxDBTreeListGraphicColumn::PrepareViewData(
    TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) {
    inherited::PrepareViewData(viewData, cell, bounds);
    auto* v = dynamic_cast<TdxGraphicEditViewData*>(&viewData);
    if (!v) return;
    v->Picture = cell.Node ? NodePicture(cell.Node) : nullptr;
    // Transparency is forced on or off only when it is not gtDefault, and it is set on the shared
    // picture just loaded for this cell.
    if (v->Picture && GraphicTransparency != gtDefault && v->Picture->GetGraphic())
        v->Picture->GetGraphic()->SetTransparent(GraphicTransparency == gtTransparent);
    // The view carries the picture instead of a value.
    v->Value = Variant::Null();
    v->Center = Center;
    v->ShadowSelection = cell.Selected && ShadowSelection;
    v->QuickDraw = QuickDraw;
    v->Stretch = Stretch;
}

void TdxDBTreeListGraphicColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListGraphicColumn*>(source);
    inherited::Assign(source);
    if (!src) return;
    Center = src->Center;
    CustomFilter = src->CustomFilter;
    CustomGraphic = src->CustomGraphic;
    DblClickActivate = src->DblClickActivate;
    GraphicTransparency = src->GraphicTransparency;
    // The toolbar is copied into this column's own window rather than shared.
    SetPopupToolBar(src->GetPopupToolBar());
    SetPopupToolbarPosStored(src->GetPopupToolbarPosStored());
    QuickDraw = src->QuickDraw;
    ShadowSelection = src->ShadowSelection;
    Stretch = src->Stretch;
}

void TdxDBTreeListGraphicColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    SetHeaderMaxLineCount(0);
    SetDisableFilter(true);
    Center = true;
    CustomGraphic = false;
    DblClickActivate = true;
    GraphicTransparency = gtDefault;
    SetPopupToolbarPosStored(true);
    QuickDraw = false;
    ShadowSelection = true;
    Stretch = true;
}

const TdxInplaceEditClass& TdxDBTreeListGraphicColumn::GetEditClass() const { return dxInplaceGraphicEditClass(); }

TdxInplaceEdit* TdxDBTreeListGraphicColumn::CreateEditor(TComponent* owner) { return new TdxInplaceGraphicEdit(owner); }

// --- wrapper -------------------------------------------------------------------------------------

TdxDBTreeListWrapperColumn::TdxDBTreeListWrapperColumn(TComponent* owner) : TdxDBTreeListColumn(owner) {
    // Filtering is off for the wrapper, and RestoreDefaults turns it off again.
    SetDisableFilter(true);
}

void TdxDBTreeListWrapperColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    SetDisableFilter(true);
}

TdxDBTreeListColumn* TdxDBTreeListWrapperColumn::GetReferenceColumn(TdxTreeListNode* node) {
    // A null node means the focused one; with no node or no handler there is no reference.
    if (!node && GetTreeList()) node = GetTreeList()->GetFocusedNode();
    if (!node || !OnGetReferenceColumn) return nullptr;
    TdxDBTreeListColumn* column = nullptr;
    OnGetReferenceColumn(this, node, column);
    // A handler that names this column itself yields null, so the wrapper never delegates to
    // itself and falls back to the base behaviour.
    return column == this ? nullptr : column;
}

TdxDBTreeListColumn* TdxDBTreeListWrapperColumn::CurrentReference() { return GetReferenceColumn(CurrentNode); }

template <class Work>
void TdxDBTreeListWrapperColumn::Lend(TdxDBTreeListColumn* reference, Work work) {
    // While work runs, the reference reads and writes under this column's index, so the wrapper's
    // own node values are used; the finally step sets the override back to -1 even if work throws.
    reference->SetIndexOverride(GetIndex());
    TryFinally(work, [reference] { reference->SetIndexOverride(-1); });
}

void TdxDBTreeListWrapperColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    TdxDBTreeListColumn* r = GetReferenceColumn(node);
    // Without a reference, the base column handles the call.
    if (!r) return inherited::StoreEditValue(node, editor, value);
    Lend(r, [&] { r->StoreEditValue(node, editor, value); });
}

void TdxDBTreeListWrapperColumn::LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    TdxDBTreeListColumn* r = GetReferenceColumn(node);
    if (!r) return inherited::LoadEditorValue(node, editor, value);
    Lend(r, [&] { r->LoadEditorValue(node, editor, value); });
}

void TdxDBTreeListWrapperColumn::LoadNodeData(TdxTreeListNode* node) {
    TdxDBTreeListColumn* r = GetReferenceColumn(node);
    if (!r) return inherited::LoadNodeData(node);
    Lend(r, [&] { r->LoadNodeData(node); });
}

void TdxDBTreeListWrapperColumn::GetNodeText(TdxTreeListNode* node, std::string& text) {
    // Text is delegated directly, outside Lend.
    if (TdxDBTreeListColumn* r = GetReferenceColumn(node)) r->GetNodeText(node, text);
    else inherited::GetNodeText(node, text);
}

// Returns false whenever a reference column exists, without setting text or isNull.
bool TdxDBTreeListWrapperColumn::GetNodeTextView(TdxTreeListNode* node, std::string_view& text, bool& isNull) {
    // A reference column's text is read its own way.
    return !GetReferenceColumn(node) && inherited::GetNodeTextView(node, text, isNull);
}

void TdxDBTreeListWrapperColumn::PrepareViewData(
    TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) {
    // The view data is this column's (a text view data): the reference fills what it knows.
    if (TdxDBTreeListColumn* r = GetReferenceColumn(cell.Node)) r->PrepareViewData(viewData, cell, bounds);
    else inherited::PrepareViewData(viewData, cell, bounds);
}

void TdxDBTreeListWrapperColumn::InitEditor(TdxInplaceEdit* editor) {
    // Editor setup, clicks and the field and blob questions use CurrentReference, the reference
    // for CurrentNode, rather than a node passed in.
    if (TdxDBTreeListColumn* r = CurrentReference()) r->InitEditor(editor);
    else inherited::InitEditor(editor);
}

bool TdxDBTreeListWrapperColumn::WantsImmediateClick(int x, int y, bool wasFocused) {
    if (TdxDBTreeListColumn* r = CurrentReference()) return r->WantsImmediateClick(x, y, wasFocused);
    return inherited::WantsImmediateClick(x, y, wasFocused);
}

bool TdxDBTreeListWrapperColumn::NeedsFieldValue() {
    if (TdxDBTreeListColumn* r = CurrentReference()) return r->NeedsFieldValue();
    return inherited::NeedsFieldValue();
}

bool TdxDBTreeListWrapperColumn::SupportsBlobData() {
    if (TdxDBTreeListColumn* r = CurrentReference()) return r->SupportsBlobData();
    return inherited::SupportsBlobData();
}

bool TdxDBTreeListWrapperColumn::IsCurrentValueEqual(const Variant& value) {
    if (TdxDBTreeListColumn* r = CurrentReference()) return r->IsCurrentValueEqual(value);
    return inherited::IsCurrentValueEqual(value);
}
