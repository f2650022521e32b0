/*
 * Converts between a property's stored value and the text the object inspector shows and accepts,
 * with one editor class per value kind or registered type. Each editor reads and writes through
 * the base class's ordinal, float, string and object accessors. It offers its choices in GetValues
 * after the base GetValues has run, and declares its row behaviour through GetAttributes. Every
 * SetValue writes the value at most once, and a rejected text raises before anything is written.
 * The named-value editors try their identifier table first and fall back to the integer parse.
 */
#include "report/designer/frxStdPropertyEditors.h"

#include <memory>

#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/IdentTables.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxClass.h"
#include "report/core/frxRes.h"

KAROMIL_IMPLEMENT_CLASS(TfrxIntegerProperty, TfrxPropertyEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxFloatProperty, TfrxPropertyEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxCharProperty, TfrxPropertyEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxStringProperty, TfrxPropertyEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxEnumProperty, TfrxPropertyEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxSetProperty, TfrxPropertyEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxSetElementProperty, TfrxPropertyEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxClassProperty, TfrxPropertyEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxComponentProperty, TfrxPropertyEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxNameProperty, TfrxStringProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxColorProperty, TfrxIntegerProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxFontProperty, TfrxClassProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxFontNameProperty, TfrxStringProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxFontCharsetProperty, TfrxIntegerProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxModalResultProperty, TfrxIntegerProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxShortCutProperty, TfrxPropertyEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxCursorProperty, TfrxIntegerProperty)

namespace {
[[noreturn]] void InvalidValue() { throw Exception(frxGetResources()->Get("prInvProp")); }

// The attributes shared by the editors that pick one value from a sorted drop-down list and allow
// several objects at once.
const TfrxEditorAttributes kListAttrs{eaValueList, eaSortList, eaMultiSelect};
}  // namespace

// --- by type kind ----------------------------------------------------------------------------

std::string TfrxIntegerProperty::GetValue() { return IntToStr(GetOrdValue()); }
void TfrxIntegerProperty::SetValue(const std::string& value) { SetOrdValue(StrToInt(value)); }

std::string TfrxFloatProperty::GetValue() { return FloatToStr(GetFloatValue()); }
void TfrxFloatProperty::SetValue(const std::string& value) { SetFloatValue(frxInspectorStrToFloat(value)); }

std::string TfrxCharProperty::GetValue() {
    int64_t ord = GetOrdValue();
    // A one-byte char property is cut to its low byte first, so a stored -23 reads as 233 rather
    // than as a negative code.
    if (PropInfo()->Kind() == tkChar) ord = uint8_t(ord);  // a byte, not a signed char
    const auto code = char32_t(ord);
    // Control codes and the space show in number form: a tab (9) shows as "#9" and a space as
    // "#32". Codes 33 and up become the UTF-8 text of that code point.
    if (code < 33) return "#" + IntToStr(int64_t(code));
    return Utf8FromCodePoint(code);
}
void TfrxCharProperty::SetValue(const std::string& value) {
    // An empty text stores code 0.
    if (value.empty()) return SetOrdValue(0);
    // A single character, counted in code points, stores its own code, so "#" alone stores 35 and
    // the two-byte "é" stores 233. A longer text must be "#" followed by a number; "#9" stores 9.
    if (Utf8Length(value) == 1) {
        size_t pos = 0;
        return SetOrdValue(int64_t(Utf8Next(value, pos)));
    }
    if (value[0] != '#') InvalidValue();
    SetOrdValue(StrToInt(value.substr(1)));
}

std::string TfrxStringProperty::GetValue() { return GetStrValue(); }
void TfrxStringProperty::SetValue(const std::string& value) { SetStrValue(value); }

TfrxEditorAttributes TfrxEnumProperty::GetAttributes() { return kListAttrs; }
// The ordinal is turned back into its identifier through the property's type information.
std::string TfrxEnumProperty::GetValue() { return GetEnumName(PropInfo()->PropType(), int(GetOrdValue())); }
void TfrxEnumProperty::GetValues() {
    TfrxPropertyEditor::GetValues();
    // The identifiers are added in the order the type lists them.
    for (const std::string& name : PropInfo()->PropType()->EnumNames()) AddValue(name);
}
void TfrxEnumProperty::SetValue(const std::string& value) {
    // GetEnumValue gives a negative ordinal for a name the type does not declare, and that name is
    // refused.
    const int ord = GetEnumValue(PropInfo()->PropType(), value);
    if (ord < 0) InvalidValue();
    SetOrdValue(ord);
}

TfrxEditorAttributes TfrxSetProperty::GetAttributes() { return {eaMultiSelect, eaSubProperties, eaReadOnly}; }
std::string TfrxSetProperty::GetValue() {
    // Bit e of the stored ordinal stands for the element with ordinal e, and only the low 32 bits
    // are read. Mask 5 has bits 0 and 2 set, so it lists the identifiers of ordinals 0 and 2
    // between brackets.
    const auto mask = uint32_t(GetOrdValue());
    const TTypeInfo* elements = PropInfo()->PropType()->CompType();
    std::string out = "[";
    for (int e = 0; e < 32; ++e) {
        if (!(mask & (uint32_t(1) << e))) continue;
        // Until the first name is added, out holds only "[", so the comma goes before every name
        // but the first.
        if (out.size() > 1) out += ",";
        out += GetEnumName(elements, e);
    }
    return out + "]";
}

TfrxEditorAttributes TfrxSetElementProperty::GetAttributes() { return kListAttrs; }
std::string TfrxSetElementProperty::GetName() { return GetEnumName(PropInfo()->PropType()->CompType(), Element); }
std::string TfrxSetElementProperty::GetValue() {
    // An element outside the 32 bits the mask holds shows as not set.
    if (Element < 0 || Element > 31) return "False";
    return (uint32_t(GetOrdValue()) & (uint32_t(1) << Element)) ? "True" : "False";
}
void TfrxSetElementProperty::GetValues() {
    TfrxPropertyEditor::GetValues();
    AddValue("False");
    AddValue("True");
}
void TfrxSetElementProperty::SetValue(const std::string& value) {
    // "True" and "False" match without regard to case. Any other text is refused, even when the
    // element is out of range.
    const bool on = SameText(value, "True");
    if (!on && !SameText(value, "False")) InvalidValue();
    if (Element < 0 || Element > 31) return;
    uint32_t mask = uint32_t(GetOrdValue());
    // Only this element's bit changes. Element 3 gives bit 8, so setting "False" on mask 13 writes
    // 5.
    const uint32_t bit = uint32_t(1) << Element;
    mask = on ? (mask | bit) : (mask & ~bit);
    SetOrdValue(mask);
}

TfrxEditorAttributes TfrxClassProperty::GetAttributes() { return {eaMultiSelect, eaSubProperties, eaReadOnly}; }
// The row has no text of its own; its sub-rows carry the object's properties.
std::string TfrxClassProperty::GetValue() { return ""; }

TfrxEditorAttributes TfrxComponentProperty::GetAttributes() { return kListAttrs; }
std::string TfrxComponentProperty::GetValue() {
    auto* c = dynamic_cast<TComponent*>(GetObjValue());
    return c ? c->GetName() : std::string();
}
void TfrxComponentProperty::GetValues() {
    TfrxPropertyEditor::GetValues();
    // Without an edited report object, the list stays as the base GetValues left it.
    TfrxComponent* edited = ReportComponent();
    if (!edited) return;
    TfrxComponent* root = edited;
    // A report component on a page takes its candidates from that page; otherwise they come from
    // the edited object and what it holds. The edited object itself is never offered.
    if (dynamic_cast<TfrxReportComponent*>(edited) && edited->GetPage()) root = edited->GetPage();
    TClass declared = PropInfo()->PropType()->ClassType();
    TList* all = root->GetAllObjects();
    for (int i = 0; i < all->Count(); ++i) {
        auto* c = static_cast<TfrxComponent*>(all->Items(i));
        // Only objects of the property's declared class or a class derived from it are offered.
        if (c != edited && c->InheritsFrom(declared)) AddValue(c->GetName());
    }
}
void TfrxComponentProperty::SetValue(const std::string& value) {
    // An empty text clears the reference.
    if (value.empty()) return SetObjValue(nullptr);
    TfrxComponent* edited = ReportComponent();
    // The name is looked up from the report root, so it is not limited to the page that GetValues
    // lists from.
    TfrxComponent* root = edited ? edited->GetReportRoot() : nullptr;
    TfrxComponent* found = root ? root->FindObject(value) : nullptr;
    // An object of another class would reach a setter that cannot hold it: refused as any
    // other unknown name.
    if (!found || !found->InheritsFrom(PropInfo()->PropType()->ClassType())) InvalidValue();
    SetObjValue(found);
}

// --- registered for particular types ---------------------------------------------------------

TfrxEditorAttributes TfrxNameProperty::GetAttributes() { return {}; }

TfrxEditorAttributes TfrxColorProperty::GetAttributes() { return {eaValueList, eaMultiSelect, eaOwnerDraw}; }
std::string TfrxColorProperty::GetValue() { return ColorToString(TColor(GetOrdValue())); }
void TfrxColorProperty::SetValue(const std::string& value) {
    TColor c;
    // A colour identifier is tried first. Any other text goes through the integer parse, so a
    // plain number also sets a colour.
    if (IdentToColor(value, c)) SetOrdValue(c);
    else TfrxIntegerProperty::SetValue(value);
}
void TfrxColorProperty::GetValues() {
    TfrxPropertyEditor::GetValues();
    // GetColorValues calls the lambda once per colour identifier, and each call adds one list
    // entry.
    GetColorValues([this](const std::string& s) { AddValue(s); });
}
bool TfrxColorProperty::Edit() {
    // The dialog starts on the current colour. The property is written only when the dialog is
    // confirmed, and the result reports whether it was.
    auto dialog = std::make_unique<TColorDialog>(Application);
    dialog->SetColor(TColor(GetOrdValue()));
    const bool ok = dialog->Execute();
    if (ok) SetOrdValue(dialog->GetColor());
    return ok;
}
void TfrxColorProperty::DrawListItem(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) {
    TfrxPropertyEditor::DrawListItem(control, index, rect, state);
    TCanvas* canvas = nullptr;
    TStrings* items = nullptr;
    if (auto* list = dynamic_cast<TCustomListBox*>(control)) {
        canvas = list->Canvas();
        items = list->GetItems();
    } else if (auto* combo = dynamic_cast<TCustomComboBox*>(control)) {
        canvas = combo->Canvas();
        items = combo->GetItems();
    }
    if (!canvas || !items || index < 0 || index >= items->Count()) return;
    TColor c = clBlack;
    // The swatch colour comes from reading the item's text as a colour identifier.
    IdentToColor(items->Strings(index), c);
    canvas->Brush()->SetColor(c);
    // The swatch is a square at the row's left end whose side is the row height less 4: a 16-pixel
    // row gives a 12 by 12 square from Left+2, Top+2.
    canvas->Rectangle(rect.Left + 2, rect.Top + 2, rect.Left + (rect.Bottom - rect.Top) - 2, rect.Bottom - 2);
}
void TfrxColorProperty::DrawValue(TCanvas* canvas, const TRect& rect) {
    TfrxPropertyEditor::DrawValue(canvas, rect);
    canvas->Brush()->SetColor(TColor(GetOrdValue()));
    // The value's swatch is drawn over the base output at the left. In a 16-pixel row it spans
    // Left to Left+11 across and Top+1 to Bottom-4 down.
    canvas->Rectangle(rect.Left, rect.Top + 1, rect.Left + (rect.Bottom - rect.Top) - 5, rect.Bottom - 4);
}

TfrxEditorAttributes TfrxFontProperty::GetAttributes() {
    return {eaDialog, eaMultiSelect, eaSubProperties, eaReadOnly};
}
bool TfrxFontProperty::Edit() {
    auto dialog = std::make_unique<TFontDialog>(Application);
    // A value that is not a TFont leaves the dialog on its own starting font.
    if (auto* font = dynamic_cast<TFont*>(GetObjValue())) dialog->SetFont(font);
    const bool ok = dialog->Execute();
    // The dialog's font goes to SetObjValue only when the dialog is confirmed.
    if (ok) SetObjValue(dialog->GetFont());
    return ok;
}

TfrxEditorAttributes TfrxFontNameProperty::GetAttributes() { return kListAttrs; }
void TfrxFontNameProperty::GetValues() {
    // The base GetValues is not called. The list is refilled from the screen's fonts with sorting
    // off, so they keep the order Screen gives them.
    Values()->Clear();
    Values()->SetSorted(false);
    Values()->Assign(Screen->Fonts());
}

TfrxEditorAttributes TfrxFontCharsetProperty::GetAttributes() { return kListAttrs; }
std::string TfrxFontCharsetProperty::GetValue() {
    std::string ident;
    // A charset with no identifier shows as its number.
    if (CharsetToIdent(int(GetOrdValue()), ident)) return ident;
    return IntToStr(GetOrdValue());
}
void TfrxFontCharsetProperty::GetValues() {
    TfrxPropertyEditor::GetValues();
    GetCharsetValues([this](const std::string& s) { AddValue(s); });
}
void TfrxFontCharsetProperty::SetValue(const std::string& value) {
    int charset = 0;
    // The same order as the colour editor: an identifier first, then a number.
    if (IdentToCharset(value, charset)) SetOrdValue(charset);
    else TfrxIntegerProperty::SetValue(value);
}

const std::vector<std::string>& frxModalResultNames() {
    static const std::vector<std::string> names{"mrNone", "mrOk", "mrCancel", "mrAbort", "mrRetry", "mrIgnore", "mrYes",
        "mrNo", "mrAll", "mrNoToAll", "mrYesToAll"};
    return names;
}

TfrxEditorAttributes TfrxModalResultProperty::GetAttributes() { return {eaValueList, eaMultiSelect}; }
std::string TfrxModalResultProperty::GetValue() {
    const int64_t v = GetOrdValue();
    // Values 0 to 10 show their name, so 2 shows as "mrCancel". A negative or larger value shows
    // as its number.
    if (v >= 0 && v < int64_t(frxModalResultNames().size())) return frxModalResultNames()[size_t(v)];
    return IntToStr(v);
}
void TfrxModalResultProperty::GetValues() {
    TfrxPropertyEditor::GetValues();
    for (const std::string& name : frxModalResultNames()) AddValue(name);
}
void TfrxModalResultProperty::SetValue(const std::string& value) {
    const auto& names = frxModalResultNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (SameText(value, names[i])) return SetOrdValue(int64_t(i));
    // Any other text is parsed as a number, and an empty text is taken as "0".
    TfrxIntegerProperty::SetValue(value.empty() ? "0" : value);
}

const std::vector<TShortCut>& frxInspectorShortCuts() {
    // Built once, on first use, with 108 entries in all. The first 52 are 26 Ctrl+letter and 26
    // Ctrl+Alt+letter keys. Next come 48 F-keys: F1 to F12 with no modifier, Ctrl, Shift and
    // Shift+Ctrl. Then 6 entries for Insert and Delete with no modifier, Shift and Ctrl, and last
    // Alt+Backspace and Shift+Alt+Backspace.
    static const std::vector<TShortCut> table = [] {
        std::vector<TShortCut> t;
        for (WORD k = 'A'; k <= 'Z'; ++k) t.push_back(TShortCut(scCtrl | k));
        for (WORD k = 'A'; k <= 'Z'; ++k) t.push_back(TShortCut(int(scCtrl) | int(scAlt) | k));
        for (TShortCut mods :
            {TShortCut(0), TShortCut(scCtrl), TShortCut(scShift), TShortCut(int(scShift) | int(scCtrl))})
            for (WORD k = VK_F1; k < VK_F1 + 12; ++k) t.push_back(TShortCut(mods | k));
        for (WORD k : {WORD(VK_INSERT), WORD(VK_DELETE)})
            for (TShortCut mods : {TShortCut(0), TShortCut(scShift), TShortCut(scCtrl)})
                t.push_back(TShortCut(mods | k));
        t.push_back(TShortCut(int(scAlt) | int(VK_BACK)));
        t.push_back(TShortCut(int(scShift) | int(scAlt) | int(VK_BACK)));
        return t;
    }();
    return table;
}

TfrxEditorAttributes TfrxShortCutProperty::GetAttributes() { return {eaValueList, eaMultiSelect}; }
std::string TfrxShortCutProperty::GetValue() {
    const auto sc = TShortCut(GetOrdValue());
    // A value whose low 16 bits are all zero shows as "(None)".
    return (sc & 0xFFFF) ? ShortCutToText(sc) : std::string(frxNoShortCutText);
}
void TfrxShortCutProperty::GetValues() {
    TfrxPropertyEditor::GetValues();
    AddValue(frxNoShortCutText);
    // "(None)" comes first, then the table's entries in table order.
    for (TShortCut sc : frxInspectorShortCuts()) AddValue(ShortCutToText(sc));
}
void TfrxShortCutProperty::SetValue(const std::string& value) {
    // An empty text, or "(None)" in any letter case, clears the shortcut.
    if (value.empty() || AnsiSameText(value, frxNoShortCutText)) return SetOrdValue(0);
    SetOrdValue(TextToShortCut(value));
}

TfrxEditorAttributes TfrxCursorProperty::GetAttributes() { return kListAttrs; }
std::string TfrxCursorProperty::GetValue() { return CursorToString(TCursor(GetOrdValue())); }
void TfrxCursorProperty::GetValues() {
    TfrxPropertyEditor::GetValues();
    GetCursorValues([this](const std::string& s) { AddValue(s); });
}
void TfrxCursorProperty::SetValue(const std::string& value) {
    int cursor = 0;
    if (IdentToCursor(value, cursor)) SetOrdValue(cursor);
    else TfrxIntegerProperty::SetValue(value);
}
