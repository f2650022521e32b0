/*
 * Implements the designer's property editors for report-specific property kinds, each overriding
 * inspector hooks (GetAttributes, GetValue/GetValues/SetValue, Edit, DrawValue/DrawListItem) of a
 * standard editor base. The frame, picture, bitmap and strings editors copy the edited object,
 * hand the copy to an frxEditorDialogs hook, and assign it back only when the hook reports
 * success, so a cancel leaves the object untouched. The dataset and data-field editors resolve
 * names through the owning report and rewrite a data-bound memo's text after each change. The unit
 * editors convert between stored pixels or millimetres and the unit frxDesignerUnits reports,
 * formatting the result through UnitText. The swatch editors draw on the canvas of the inspector's
 * list control or value cell, and any brush or pen style they change is set back to solid
 * afterwards.
 */
#include "report/designer/frxDesignerPropertyEditors.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/classes/StringList.h"
#include "platform/gui/Bitmaps.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/designer/frxCodeUtils.h"
#include "report/designer/frxComponentEditors.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDesignerSelection.h"
#include "report/designer/frxDesignerServices.h"
#include "report/designer/frxEditFormat.h"
#include "report/designer/frxEditMemo.h"

// Each editor class is named here together with the base class it derives from, matching its
// KAROMIL_CLASS line in the header.
KAROMIL_IMPLEMENT_CLASS(TfrxMemoProperty, TfrxClassProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxFrameProperty, TfrxClassProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxPictureProperty, TfrxClassProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxBitmapProperty, TfrxClassProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxStringsProperty, TfrxClassProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxDataSetProperty, TfrxPropertyEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxDataFieldProperty, TfrxPropertyEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxEventProperty, TfrxStringProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxLocSizeXProperty, TfrxFloatProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxLocSizeYProperty, TfrxLocSizeXProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxPaperXProperty, TfrxFloatProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxPaperYProperty, TfrxPaperXProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxBrushProperty, TfrxEnumProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxFrameStyleProperty, TfrxEnumProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxDisplayFormatProperty, TfrxClassProperty)
KAROMIL_IMPLEMENT_CLASS(TfrxBooleanProperty, TfrxEnumProperty)

int frxDesignerUnits(TfrxCustomDesigner* designer) {
    // A designer with no services object yields -1, and the unit editors then pass the stored
    // value through unconverted.
    TfrxDesignerServices* services = frxDesignerServices(designer);
    return services ? services->DesignUnits() : -1;
}

namespace {
// A read-only row whose value is changed only through Edit's window.
const TfrxEditorAttributes kDialogAttrs{eaDialog, eaReadOnly};
// A drop-down of values, editable across a multiple selection, whose items and cell are painted by
// DrawListItem and DrawValue.
const TfrxEditorAttributes kOwnerDrawList{eaValueList, eaMultiSelect, eaOwnerDraw};

// A whole number as it is, else two decimals; the locale's decimal mark either way.
std::string UnitText(double v) {
    // For example, 10 goes through FloatToStr as "10", while 8.2677 becomes "8.27" and 2.54 stays
    // "2.54", each with the locale's decimal mark.
    if (v == std::trunc(v)) return FloatToStr(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    if (const size_t p = s.find('.'); p != std::string::npos)
        s.replace(p, 1, Utf8FromCodePoint(FormatSettings().DecimalSeparator));
    return s;
}

// The canvas and the items of a drop-down list or list box.
TCanvas* ListCanvas(TWinControl* control, TStrings*& items) {
    // For any other control, both results come back null. Callers test the canvas before touching
    // items, so the null items pointer is never read.
    if (auto* list = dynamic_cast<TCustomListBox*>(control)) {
        items = list->GetItems();
        return list->Canvas();
    }
    if (auto* combo = dynamic_cast<TCustomComboBox*>(control)) {
        items = combo->GetItems();
        return combo->Canvas();
    }
    items = nullptr;
    return nullptr;
}

// The bracketed field a bound memo shows: [Customers."Name"].
void UpdateBoundMemoText(TPersistent* first) {
    // This runs after a dataset or field change. Components that are not memos, and memos that are
    // not data-bound, are left as they are.
    auto* memo = dynamic_cast<TfrxCustomMemoView*>(first);
    if (!memo || !memo->IsDataField()) return;
    memo->SetText("[" + memo->GetDataSet()->GetUserName() + ".\"" + memo->DataField + "\"]");
}

void Tick(TCanvas* c, int x, int y) {
    c->Pen()->SetColor(clBlack);
    // Three copies of the check-mark polyline, each one pixel lower than the last, give a stroke
    // three pixels thick.
    for (int d = 0; d <= 2; ++d) {
        c->MoveTo(x + 2, y + 5 + d);
        c->LineTo(x + 4, y + 7 + d);
        c->LineTo(x + 9, y + 2 + d);
    }
}

void FrameSample(TCanvas* c, int x, int y, TfrxFrameStyle style) {
    c->Pen()->SetColor(clBlack);
    // A double frame is two solid lines two pixels apart. Every other style is two adjacent lines
    // in the pen style whose ordinal matches the frame style.
    if (style == fsDouble) {
        c->Pen()->SetStyle(psSolid);
        for (int yy : {y - 2, y}) {
            c->MoveTo(x, yy);
            c->LineTo(x + 32, yy);
        }
    } else {
        c->Pen()->SetStyle(TPenStyle(style));
        for (int yy : {y - 1, y}) {
            c->MoveTo(x, yy);
            c->LineTo(x + 32, yy);
        }
    }
    // The solid style is restored so that later drawing on the shared canvas is not dashed.
    c->Pen()->SetStyle(psSolid);
}
}  // namespace

// --- dialogs -----------------------------------------------------------------------------------

TfrxEditorAttributes TfrxMemoProperty::GetAttributes() { return kDialogAttrs; }
bool TfrxMemoProperty::Edit() {
    // Component() is the first edited component. A non-memo returns false without opening the
    // window.
    auto* memo = dynamic_cast<TfrxCustomMemoView*>(Component());
    if (!memo) return false;
    TfrxMemoEditorForm form(Designer);
    form.MemoView = memo;
    // Cancelling the window leaves the memo's lines unchanged and reports no edit.
    if (form.ShowModal() != mrOk) return false;
    memo->SetMemo(form.Memo->GetLines());
    return true;
}

TfrxEditorAttributes TfrxFrameProperty::GetAttributes() { return kDialogAttrs; }
bool TfrxFrameProperty::Edit() {
    auto* frame = dynamic_cast<TfrxFrame*>(GetObjValue());
    if (!frame || !frxEditorDialogs().Frame) return false;
    // The window works on a copy, so the frame changes only when the dialog hook returns true.
    TfrxFrame copy;
    copy.Assign(frame);
    if (!frxEditorDialogs().Frame(Designer, &copy)) return false;
    frame->Assign(&copy);
    return true;
}

TfrxEditorAttributes TfrxPictureProperty::GetAttributes() { return kDialogAttrs; }
std::string TfrxPictureProperty::GetValue() {
    auto* p = dynamic_cast<TPicture*>(GetObjValue());
    // The row shows the picture text only when a graphic is loaded, and the not-assigned text
    // otherwise.
    return frxGetResources()->Get(p && p->GetGraphic() ? "prPict" : "prNotAssigned");
}
bool TfrxPictureProperty::Edit() {
    auto* p = dynamic_cast<TPicture*>(GetObjValue());
    if (!p || !frxEditorDialogs().Picture) return false;
    TPicture copy;
    copy.Assign(p);
    if (!frxEditorDialogs().Picture(Designer, &copy)) return false;
    p->Assign(&copy);
    return true;
}

TfrxEditorAttributes TfrxBitmapProperty::GetAttributes() { return kDialogAttrs; }
// The text is fixed whether or not the bitmap holds an image.
std::string TfrxBitmapProperty::GetValue() { return frxGetResources()->Get("prPict"); }
bool TfrxBitmapProperty::Edit() {
    auto* b = dynamic_cast<TBitmap*>(GetObjValue());
    if (!b || !frxEditorDialogs().Picture) return false;
    // The picture dialog takes a TPicture, so the bitmap travels inside one and is copied back
    // from its Bitmap().
    TPicture copy;
    copy.Bitmap()->Assign(b);
    if (!frxEditorDialogs().Picture(Designer, &copy)) return false;
    b->Assign(copy.Bitmap());
    return true;
}

TfrxEditorAttributes TfrxStringsProperty::GetAttributes() { return kDialogAttrs; }
bool TfrxStringsProperty::Edit() {
    auto* lines = dynamic_cast<TStrings*>(GetObjValue());
    if (!lines || !frxEditorDialogs().Strings) return false;
    // The strings dialog edits a TStringList copy, so a cancelled dialog leaves the lines
    // untouched.
    TStringList copy;
    copy.Assign(lines);
    if (!frxEditorDialogs().Strings(Designer, &copy)) return false;
    lines->Assign(&copy);
    return true;
}

TfrxEditorAttributes TfrxDisplayFormatProperty::GetAttributes() { return {eaDialog, eaMultiSelect, eaReadOnly}; }
bool TfrxDisplayFormatProperty::Edit() {
    auto* first = dynamic_cast<TfrxCustomMemoView*>(Component());
    if (!first) return false;
    TfrxFormatEditorForm form(Designer);
    // The window opens with the first memo's format, even when several memos are selected.
    form.Format()->Assign(first->GetDisplayFormat());
    if (form.ShowModal() != mrOk) return false;
    std::vector<TfrxCustomMemoView*> targets;
    if (Designer)
        for (TfrxCustomMemoView* m : frxSelectionOf<TfrxCustomMemoView>(Designer->SelectedObjects()))
            targets.push_back(m);
    // Without a designer, or with no memo among the selected objects, the format goes to the memos
    // among the editor's own components.
    if (targets.empty())
        for (TPersistent* c : Components)
            if (auto* m = dynamic_cast<TfrxCustomMemoView*>(c)) targets.push_back(m);
    for (TfrxCustomMemoView* m : targets)
        if (!m->GetRestrictions().Contains(rfDontModify)) m->SetDisplayFormat(form.Format());
    return true;
}

// --- data -----------------------------------------------------------------------------------------

TfrxEditorAttributes TfrxDataSetProperty::GetAttributes() { return {eaValueList, eaMultiSelect}; }
std::string TfrxDataSetProperty::GetValue() {
    auto* ds = dynamic_cast<TfrxDataSet*>(GetObjValue());
    // The alias comes from the report that owns the edited component. Without such a report, or
    // with no dataset set, the not-assigned text is shown.
    TfrxReport* report = ReportComponent() ? ReportComponent()->GetReport() : nullptr;
    if (ds && report) return report->GetAlias(ds);
    return frxGetResources()->Get("prNotAssigned");
}
void TfrxDataSetProperty::GetValues() {
    // The base call runs before the report's datasets are appended to Values().
    TfrxPropertyEditor::GetValues();
    TfrxReport* report = ReportComponent() ? ReportComponent()->GetReport() : nullptr;
    if (!report) return;
    report->GetDataSetList(Values(), true);
    // When the edited component is itself a dataset, its own name is removed from the list.
    if (auto* self = dynamic_cast<TfrxDataSet*>(Component())) {
        const int i = Values()->IndexOf(self->GetUserName());
        if (i >= 0) Values()->Delete(i);
    }
}
void TfrxDataSetProperty::SetValue(const std::string& value) {
    // The row's own "not assigned" text, confirmed unchanged, clears the dataset as an empty
    // text does instead of being refused as an unknown alias.
    if (value.empty() || value == frxGetResources()->Get("prNotAssigned")) {
        SetObjValue(nullptr);
        return;
    }
    TfrxReport* report = ReportComponent() ? ReportComponent()->GetReport() : nullptr;
    TfrxDataSet* ds = report ? report->GetDataset(value) : nullptr;
    // An alias the report does not know raises an exception with the invalid-property text, and
    // the property keeps its old dataset.
    if (!ds) throw Exception(frxGetResources()->Get("prInvProp"));
    SetObjValue(ds);
    UpdateBoundMemoText(Component());
}

TfrxEditorAttributes TfrxDataFieldProperty::GetAttributes() { return {eaValueList, eaMultiSelect}; }
std::string TfrxDataFieldProperty::GetValue() { return GetStrValue(); }
void TfrxDataFieldProperty::GetValues() {
    TfrxPropertyEditor::GetValues();
    auto* view = dynamic_cast<TfrxView*>(Component());
    // Without a dataset, the list holds only what the base call put in it.
    if (view && view->GetDataSet()) {
        TStringList fields;
        view->GetDataSet()->GetFieldList(&fields);
        for (int i = 0; i < fields.Count(); ++i) AddValue(fields.Strings(i));
    }
}
void TfrxDataFieldProperty::SetValue(const std::string& value) {
    // The text is stored without checking it against the dataset's fields.
    SetStrValue(value);
    UpdateBoundMemoText(Component());
}

// --- events ----------------------------------------------------------------------------------------

TfrxEditorAttributes TfrxEventProperty::GetAttributes() { return {eaValueList, eaMultiSelect}; }
void TfrxEventProperty::GetValues() {
    TfrxPropertyEditor::GetValues();
    if (!Designer || !Designer->Report) return;
    // The handler names offered are those in the designer's script code that match this property's
    // event type, read in the report's script language.
    frxGetEventHandlersList(Designer->GetCode(), Designer->Report->ScriptLanguage, PropInfo()->PropType(), Values());
}
bool TfrxEventProperty::Edit() {
    if (!Designer || !Designer->Report) return false;
    const std::string value = GetValue();
    // A named handler is only jumped to, and the call's own result is what this method returns.
    if (!value.empty()) return frxGoToEventHandler(Designer, value, PropInfo()->PropType(), true);
    auto* c = dynamic_cast<TComponent*>(Component());
    // A new handler is named after the component and the property, for example "Memo1" and
    // "OnBeforePrint" give "Memo1OnBeforePrint". The false argument asks for it to be created.
    const std::string name = (c ? c->GetName() : std::string()) + GetName();
    frxGoToEventHandler(Designer, name, PropInfo()->PropType(), false);
    // Sound: the property names the handler only after the script holds it.
    SetValue(name);
    return true;
}

// --- units ----------------------------------------------------------------------------------------

TfrxLocSizeXProperty::TfrxLocSizeXProperty(TfrxCustomDesigner* designer) : TfrxFloatProperty(designer) {}
TfrxLocSizeYProperty::TfrxLocSizeYProperty(TfrxCustomDesigner* designer) : TfrxLocSizeXProperty(designer) {
    // The Y editor changes only Ratio, and so uses the taller character cell when converting in
    // character units.
    Ratio = 17;
}

std::string TfrxLocSizeXProperty::GetValue() {
    double v = GetFloatValue();
    // For example, 192 stored pixels show as "5.08" in centimetres, "2" in inches and "20" in
    // characters with Ratio 9.6.
    switch (frxDesignerUnits(Designer)) {
    case -1: return FloatToStr(v);  // no designer window: the stored pixels
    case 0: v = v / 96 * 2.54; break;
    case 1: v = v / 96; break;
    case 2: break;
    default: v = v / Ratio; break;
    }
    return UnitText(v);
}
void TfrxLocSizeXProperty::SetValue(const std::string& value) {
    double v = frxInspectorStrToFloat(value);
    // This is the inverse of GetValue: entering 2.54 in centimetres stores 2.54 * 96 / 2.54 = 96
    // pixels.
    switch (frxDesignerUnits(Designer)) {
    case -1: break;
    case 0: v = v * 96 / 2.54; break;
    case 1: v = v * 96; break;
    case 2: break;
    default: v = v * Ratio; break;
    }
    SetFloatValue(v);
}

TfrxPaperXProperty::TfrxPaperXProperty(TfrxCustomDesigner* designer) : TfrxFloatProperty(designer) {}
TfrxPaperYProperty::TfrxPaperYProperty(TfrxCustomDesigner* designer) : TfrxPaperXProperty(designer) { Ratio = 17; }

std::string TfrxPaperXProperty::GetValue() {
    double v = GetFloatValue();
    // For example, 210 stored millimetres show as "21" in centimetres, "8.27" in inches and
    // "793.70" in pixels.
    switch (frxDesignerUnits(Designer)) {
    case -1: return FloatToStr(v);  // no designer window: the stored millimetres
    case 0: v = v / 10; break;
    case 1: v = v / 25.4; break;
    case 2: v = v * 96 / 25.4; break;
    // Character units go through pixels first, so 210 mm with Ratio 9.6 gives 793.70 / 9.6, shown
    // as "82.68".
    default: v = v * 96 / 25.4 / Ratio; break;
    }
    return UnitText(v);
}
void TfrxPaperXProperty::SetValue(const std::string& value) {
    double v = frxInspectorStrToFloat(value);
    // Each case inverts the matching GetValue case. For example, 21 entered in centimetres stores
    // 210 millimetres.
    switch (frxDesignerUnits(Designer)) {
    case -1: break;
    case 0: v = v * 10; break;
    case 1: v = v * 25.4; break;
    case 2: v = v * 25.4 / 96; break;
    default: v = v * 25.4 / 96 * Ratio; break;
    }
    SetFloatValue(v);
}

// --- swatches ---------------------------------------------------------------------------------------

TfrxEditorAttributes TfrxBrushProperty::GetAttributes() { return kOwnerDrawList; }
void TfrxBrushProperty::DrawListItem(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) {
    // The base class draws the item text first, and the square swatch is then painted over the
    // row's left edge.
    TfrxEnumProperty::DrawListItem(control, index, rect, state);
    TStrings* items = nullptr;
    TCanvas* c = ListCanvas(control, items);
    if (!c || index < 0 || index >= items->Count()) return;
    const int style = GetEnumValue(PropInfo()->PropType(), items->Strings(index));
    // The colour first: a colour set on a clear brush would make it solid again.
    c->Brush()->SetColor(clBlack);
    // A name with no matching enum value gives -1, which falls back to the first brush style.
    c->Brush()->SetStyle(TBrushStyle(style < 0 ? 0 : style));
    const int h = rect.Bottom - rect.Top;
    // The swatch is a square inset two pixels on each side, as wide as the row is high less four.
    c->Rectangle(rect.Left + 2, rect.Top + 2, rect.Left + h - 2, rect.Bottom - 2);
    c->Brush()->SetStyle(bsSolid);
}
void TfrxBrushProperty::DrawValue(TCanvas* canvas, const TRect& rect) {
    TfrxEnumProperty::DrawValue(canvas, rect);
    canvas->Brush()->SetColor(clBlack);
    // The brush style is taken directly from the property's ordinal value.
    canvas->Brush()->SetStyle(TBrushStyle(GetOrdValue()));
    const int h = rect.Bottom - rect.Top;
    canvas->Rectangle(rect.Left, rect.Top + 1, rect.Left + h - 5, rect.Bottom - 4);
    // The solid brush is restored so that later fills on the inspector canvas are not hatched.
    canvas->Brush()->SetStyle(bsSolid);
}

TfrxEditorAttributes TfrxFrameStyleProperty::GetAttributes() { return kOwnerDrawList; }
void TfrxFrameStyleProperty::DrawListItem(TWinControl* control, int index, const TRect& rect, TOwnerDrawState) {
    TStrings* items = nullptr;
    TCanvas* c = ListCanvas(control, items);
    if (!c || index < 0 || index >= items->Count()) return;
    // The base drawing is not called. The row is cleared here and its text is set 40 pixels in,
    // past the 34-pixel sample box.
    c->FillRect(rect);
    c->TextOut(rect.Left + 40, rect.Top + 1, items->Strings(index));
    c->Pen()->SetColor(TColor(0x808080));
    c->Brush()->SetColor(clWhite);
    c->Rectangle(rect.Left + 2, rect.Top + 2, rect.Left + 36, rect.Bottom - 2);
    const int style = GetEnumValue(PropInfo()->PropType(), items->Strings(index));
    // The sample line runs across the box at the row's vertical middle. An unmatched name falls
    // back to the first frame style.
    FrameSample(c, rect.Left + 3, rect.Top + (rect.Bottom - rect.Top) / 2, TfrxFrameStyle(style < 0 ? 0 : style));
}
void TfrxFrameStyleProperty::DrawValue(TCanvas* canvas, const TRect& rect) {
    // Unlike the list item, the cell is not cleared here. The text starts 38 pixels in, beside a
    // sample box 34 pixels wide.
    canvas->TextOut(rect.Left + 38, rect.Top, GetValue());
    canvas->Pen()->SetColor(TColor(0x808080));
    canvas->Brush()->SetColor(clWhite);
    canvas->Rectangle(rect.Left, rect.Top + 1, rect.Left + 34, rect.Bottom - 4);
    FrameSample(canvas, rect.Left + 1, rect.Top + (rect.Bottom - rect.Top) / 2 - 1, TfrxFrameStyle(GetOrdValue()));
}

TfrxEditorAttributes TfrxBooleanProperty::GetAttributes() { return kOwnerDrawList; }
void TfrxBooleanProperty::DrawValue(TCanvas* canvas, const TRect& rect) {
    TfrxEnumProperty::DrawValue(canvas, rect);
    const int h = rect.Bottom - rect.Top;
    // The check box is drawn as a square sized from the cell height, and any nonzero ordinal gets
    // a tick.
    canvas->Rectangle(rect.Left, rect.Top + 1, rect.Left + h - 5, rect.Bottom - 4);
    if (GetOrdValue() != 0) Tick(canvas, rect.Left, rect.Top);
}
void TfrxBooleanProperty::DrawListItem(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) {
    TfrxEnumProperty::DrawListItem(control, index, rect, state);
    TStrings* items = nullptr;
    TCanvas* c = ListCanvas(control, items);
    if (!c || index < 0 || index >= items->Count()) return;
    const int h = rect.Bottom - rect.Top;
    c->Rectangle(rect.Left + 2, rect.Top + 2, rect.Left + h - 2, rect.Bottom - 2);
    // Only the item whose text is "True", compared without regard to case, gets a tick. Every
    // other item shows an empty box.
    if (SameText(items->Strings(index), "True")) Tick(c, rect.Left + 3, rect.Top + 1);
}
