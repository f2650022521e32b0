#include "report/designer/frxComponentEditors.h"

#include <memory>

#include "platform/classes/StringList.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/Menus.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxDialog.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxOptions.h"
#include "report/core/frxRegistries.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/designer/frxCodeUtils.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDesignerSelection.h"
#include "report/designer/frxDesignerServices.h"
#include "report/designer/frxDesignerPropertyEditors.h"
#include "report/designer/frxEditMemo.h"
#include "report/designer/frxEditPage.h"
#include "report/designer/frxEditSysMemo.h"
#include "report/designer/frxEditFormat.h"

KAROMIL_IMPLEMENT_CLASS(TfrxViewEditor, TfrxComponentEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxCustomMemoEditor, TfrxViewEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxMemoEditor, TfrxCustomMemoEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxSysMemoEditor, TfrxCustomMemoEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxLineEditor, TfrxViewEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxPictureEditor, TfrxViewEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxPageEditor, TfrxComponentEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxBandEditor, TfrxComponentEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxDataBandEditor, TfrxBandEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxHeaderEditor, TfrxBandEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxPageHeaderEditor, TfrxBandEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxPageFooterEditor, TfrxComponentEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxGroupHeaderEditor, TfrxBandEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxDialogControlEditor, TfrxComponentEditor)
KAROMIL_IMPLEMENT_CLASS(TfrxSubreportEditor, TfrxComponentEditor)

TfrxEditorDialogs& frxEditorDialogs() {
    static TfrxEditorDialogs dialogs;
    return dialogs;
}

namespace {

bool Modifiable(const TfrxComponent* c) { return !c->GetRestrictions().Contains(rfDontModify); }

// The selected objects of class T that may be modified; the edited object alone when the
// editor has no designer.
template <class T>
std::vector<T*> SelectedOf(const TfrxComponentEditor& e) {
    std::vector<T*> out;
    if (e.Designer) {
        for (T* t : frxSelectionOf<T>(e.Designer->SelectedObjects()))
            if (Modifiable(t)) out.push_back(t);
    } else if (auto* t = dynamic_cast<T*>(e.Component); t && Modifiable(t)) out.push_back(t);
    return out;
}
}  // namespace

// --- views ------------------------------------------------------------------------------------

void TfrxViewEditor::GetMenuItems() {
    auto* v = dynamic_cast<TfrxView*>(Component);
    if (!v) return;
    AddMenuItem(frxResText("mvShift"), 50, v->ShiftMode == smAlways);
    AddMenuItem(frxResText("mvShiftOver"), 51, v->ShiftMode == smWhenOverlapped);
    AddMenuItem(frxResText("mvVisible"), 52, v->GetVisible());
    AddMenuItem(frxResText("mvPrintable"), 53, v->Printable);
}

bool TfrxViewEditor::ExecuteMenuItem(int tag, bool checked) {
    if (tag < 50 || tag > 53) return false;
    bool result = false;
    for (TfrxView* v : SelectedOf<TfrxView>(*this)) {
        switch (tag) {
        case 50: v->ShiftMode = checked ? smAlways : smDontShift; break;
        case 51: v->ShiftMode = checked ? smWhenOverlapped : smDontShift; break;
        case 52: v->SetVisible(checked); break;
        default: v->Printable = checked; break;
        }
        result = true;
    }
    return result;
}

void TfrxCustomMemoEditor::GetMenuItems() {
    auto* m = dynamic_cast<TfrxCustomMemoView*>(Component);
    if (!m) return;
    AddMenuItem(frxResText("mvFormat"), 1, false);
    AddMenuItem(frxResText("mvClear"), 2, false);
    AddMenuItem("-", -1, false);
    AddMenuItem(frxResText("mvAutoWidth"), 3, m->AutoWidth);
    AddMenuItem(frxResText("mvWWrap"), 4, m->WordWrap);
    AddMenuItem(frxResText("mvSuppress"), 5, m->SuppressRepeated);
    AddMenuItem(frxResText("mvHideZ"), 6, m->HideZeros);
    AddMenuItem(frxResText("mvExpr"), 7, m->AllowExpressions);
    if (!dynamic_cast<TfrxDMPMemoView*>(m)) AddMenuItem(frxResText("mvHTML"), 8, m->AllowHTMLTags);
    AddMenuItem("-", -1, false);
    AddMenuItem(frxResText("mvStretch"), 40, m->StretchMode == smActualHeight);
    AddMenuItem(frxResText("mvStretchToMax"), 41, m->StretchMode == smMaxHeight);
    TfrxViewEditor::GetMenuItems();
}

bool TfrxCustomMemoEditor::ExecuteMenuItem(int tag, bool checked) {
    bool result = TfrxViewEditor::ExecuteMenuItem(tag, checked);
    std::unique_ptr<TfrxFormatEditorForm> format;
    if (tag == 1) {
        auto* m = dynamic_cast<TfrxCustomMemoView*>(Component);
        format = std::make_unique<TfrxFormatEditorForm>(Designer);
        if (m) format->Format()->Assign(m->GetDisplayFormat());
        if (format->ShowModal() != mrOk) return result;
    }
    for (TfrxCustomMemoView* m : SelectedOf<TfrxCustomMemoView>(*this)) {
        switch (tag) {
        case 1: m->SetDisplayFormat(format->Format()); break;
        case 2: m->GetMemo()->Clear(); break;
        case 3: m->AutoWidth = checked; break;
        case 4: m->WordWrap = checked; break;
        case 5: m->SuppressRepeated = checked; break;
        case 6: m->HideZeros = checked; break;
        case 7: m->AllowExpressions = checked; break;
        case 8: m->AllowHTMLTags = checked; break;
        case 40: m->StretchMode = checked ? smActualHeight : smDontStretch; break;
        case 41: m->StretchMode = checked ? smMaxHeight : smDontStretch; break;
        default: break;
        }
        result = true;
    }
    return result;
}

bool TfrxMemoEditor::Edit() {
    auto* m = dynamic_cast<TfrxCustomMemoView*>(Component);
    if (!m) return false;
    TfrxMemoEditorForm form(Designer);
    form.MemoView = m;
    if (form.ShowModal() != mrOk) return false;
    m->SetText(form.Memo->GetText());
    m->DataField.clear();
    return true;
}

bool TfrxSysMemoEditor::Edit() {
    auto* m = dynamic_cast<TfrxCustomMemoView*>(Component);
    if (!m) return false;
    TfrxSysMemoEditorForm form(Designer);
    form.Text = m->GetText();
    if (form.ShowModal() != mrOk) return false;
    m->SetText(form.Text);
    return true;
}

void TfrxLineEditor::GetMenuItems() {
    auto* l = dynamic_cast<TfrxCustomLineView*>(Component);
    if (!l) return;
    if (dynamic_cast<TfrxLineView*>(l)) AddMenuItem(frxResText("lvDiagonal"), 0, l->Diagonal);
    AddMenuItem(frxResText("mvStretch"), 1, l->StretchMode == smMaxHeight);
    TfrxViewEditor::GetMenuItems();
}

bool TfrxLineEditor::ExecuteMenuItem(int tag, bool checked) {
    bool result = TfrxViewEditor::ExecuteMenuItem(tag, checked);
    for (TfrxCustomLineView* l : SelectedOf<TfrxCustomLineView>(*this)) {
        if (tag == 0) l->Diagonal = checked;
        else if (tag == 1) l->StretchMode = checked ? smMaxHeight : smDontStretch;
        result = true;
    }
    return result;
}

bool TfrxPictureEditor::Edit() {
    auto* p = dynamic_cast<TfrxPictureView*>(Component);
    if (!p || !frxEditorDialogs().Picture) return false;
    TPicture copy;
    copy.Assign(p->GetPicture());
    if (!frxEditorDialogs().Picture(Designer, &copy)) return false;
    p->SetPicture(&copy);
    return true;
}

void TfrxPictureEditor::GetMenuItems() {
    auto* p = dynamic_cast<TfrxPictureView*>(Component);
    if (!p) return;
    AddMenuItem(frxResText("pvAutoSize"), 0, p->GetAutoSize());
    AddMenuItem(frxResText("mvStretch"), 1, p->Stretched);
    AddMenuItem(frxResText("pvCenter"), 2, p->Center);
    AddMenuItem(frxResText("pvAspect"), 3, p->KeepAspectRatio);
    AddMenuItem("-", -1, false);
    TfrxViewEditor::GetMenuItems();
}

bool TfrxPictureEditor::ExecuteMenuItem(int tag, bool checked) {
    bool result = TfrxViewEditor::ExecuteMenuItem(tag, checked);
    for (TfrxPictureView* p : SelectedOf<TfrxPictureView>(*this)) {
        switch (tag) {
        case 0: p->SetAutoSize(checked); break;
        case 1: p->Stretched = checked; break;
        case 2: p->Center = checked; break;
        case 3: p->KeepAspectRatio = checked; break;
        default: break;
        }
        result = true;
    }
    return result;
}

// --- pages --------------------------------------------------------------------------------------

bool TfrxPageEditor::Edit() {
    auto* page = dynamic_cast<TfrxReportPage*>(Component);
    if (!page || page->IsSubreportPage()) return false;
    TfrxPageEditorForm form(Designer);
    return form.ShowModal() == mrOk;
}

// --- bands --------------------------------------------------------------------------------------

bool TfrxBandEditor::OneSelected() const { return !Designer || Designer->SelectedObjects()->Count() <= 1; }

bool TfrxBandEditor::FirstModifiable() const { return Component && Modifiable(Component); }

void TfrxBandEditor::GetMenuItems() {
    auto* b = dynamic_cast<TfrxBand*>(Component);
    if (!b || !OneSelected()) return;
    const int n = b->GetBandTypeIndex();
    auto in = [n](std::initializer_list<int> set) {
        for (int i : set)
            if (i == n) return true;
        return false;
    };
    if (!b->Vertical) {
        AddMenuItem(frxResText("mvStretch"), 10, b->Stretched);
        if (!in({0, 2, 3, 15, 16})) AddMenuItem(frxResText("bvSplit"), 11, b->AllowSplit);
        if (!in({2, 15})) AddMenuItem(frxResText("bvKeepChild"), 12, b->KeepChild);
    }
    AddMenuItem(frxResText("bvPrintChild"), 13, b->PrintChildIfInvisible);
    if (!in({2, 3, 5, 13, 15, 16})) AddMenuItem(frxResText("bvStartPage"), 14, b->StartNewPage);
}

bool TfrxBandEditor::ExecuteMenuItem(int tag, bool checked) {
    auto* b = dynamic_cast<TfrxBand*>(Component);
    if (!b || !FirstModifiable()) return false;
    switch (tag) {
    case 10: b->Stretched = checked; break;
    case 11: b->AllowSplit = checked; break;
    case 12: b->KeepChild = checked; break;
    case 13: b->PrintChildIfInvisible = checked; break;
    case 14: b->StartNewPage = checked; break;
    default: break;
    }
    return true;
}

bool TfrxDataBandEditor::Edit() {
    auto* b = dynamic_cast<TfrxDataBand*>(Component);
    return b && frxEditorDialogs().DataBand && frxEditorDialogs().DataBand(Designer, b);
}

void TfrxDataBandEditor::GetMenuItems() {
    TfrxBandEditor::GetMenuItems();
    auto* b = dynamic_cast<TfrxDataBand*>(Component);
    if (!b || !OneSelected()) return;
    AddMenuItem(frxResText("bvPrintIfEmpty"), 0, b->PrintIfDetailEmpty);
    AddMenuItem(frxResText("bvFooterAfterEach"), 1, b->FooterAfterEach);
    if (!b->Vertical) {
        AddMenuItem(frxResText("bvKeepDetail"), 2, b->KeepTogether);
        AddMenuItem(frxResText("bvKeepFooter"), 3, b->KeepFooter);
        AddMenuItem(frxResText("bvKeepHeader"), 4, b->KeepHeader);
    }
}

bool TfrxDataBandEditor::ExecuteMenuItem(int tag, bool checked) {
    const bool result = TfrxBandEditor::ExecuteMenuItem(tag, checked);
    auto* b = dynamic_cast<TfrxDataBand*>(Component);
    if (!b || !FirstModifiable()) return result;
    switch (tag) {
    case 0: b->PrintIfDetailEmpty = checked; break;
    case 1: b->FooterAfterEach = checked; break;
    case 2: b->KeepTogether = checked; break;
    case 3: b->KeepFooter = checked; break;
    case 4: b->KeepHeader = checked; break;
    default: break;
    }
    return true;
}

void TfrxHeaderEditor::GetMenuItems() {
    TfrxBandEditor::GetMenuItems();
    auto* b = dynamic_cast<TfrxHeader*>(Component);
    if (b && OneSelected()) AddMenuItem(frxResText("bvReprint"), 0, b->ReprintOnNewPage);
}

bool TfrxHeaderEditor::ExecuteMenuItem(int tag, bool checked) {
    const bool result = TfrxBandEditor::ExecuteMenuItem(tag, checked);
    if (auto* b = dynamic_cast<TfrxHeader*>(Component); b && result && tag == 0) b->ReprintOnNewPage = checked;
    return result;
}

void TfrxPageHeaderEditor::GetMenuItems() {
    TfrxBandEditor::GetMenuItems();
    auto* b = dynamic_cast<TfrxPageHeader*>(Component);
    if (b && OneSelected()) AddMenuItem(frxResText("bvOnFirst"), 0, b->PrintOnFirstPage);
}

bool TfrxPageHeaderEditor::ExecuteMenuItem(int tag, bool checked) {
    const bool result = TfrxBandEditor::ExecuteMenuItem(tag, checked);
    if (auto* b = dynamic_cast<TfrxPageHeader*>(Component); b && result && tag == 0) b->PrintOnFirstPage = checked;
    return result;
}

void TfrxPageFooterEditor::GetMenuItems() {
    auto* b = dynamic_cast<TfrxPageFooter*>(Component);
    if (!b || (Designer && Designer->SelectedObjects()->Count() > 1)) return;
    AddMenuItem(frxResText("bvOnFirst"), 0, b->PrintOnFirstPage);
    AddMenuItem(frxResText("bvOnLast"), 1, b->PrintOnLastPage);
}

bool TfrxPageFooterEditor::ExecuteMenuItem(int tag, bool checked) {
    auto* b = dynamic_cast<TfrxPageFooter*>(Component);
    if (!b || !Modifiable(b)) return false;
    if (tag == 0) b->PrintOnFirstPage = checked;
    else if (tag == 1) b->PrintOnLastPage = checked;
    return true;
}

bool TfrxGroupHeaderEditor::Edit() {
    auto* b = dynamic_cast<TfrxGroupHeader*>(Component);
    return b && frxEditorDialogs().Group && frxEditorDialogs().Group(Designer, b);
}

void TfrxGroupHeaderEditor::GetMenuItems() {
    TfrxBandEditor::GetMenuItems();
    auto* b = dynamic_cast<TfrxGroupHeader*>(Component);
    if (!b || !OneSelected()) return;
    AddMenuItem(frxResText("bvKeepGroup"), 0, b->KeepTogether);
    AddMenuItem(frxResText("bvReprint"), 1, b->ReprintOnNewPage);
}

bool TfrxGroupHeaderEditor::ExecuteMenuItem(int tag, bool checked) {
    const bool result = TfrxBandEditor::ExecuteMenuItem(tag, checked);
    auto* b = dynamic_cast<TfrxGroupHeader*>(Component);
    if (!b || !result) return result;
    if (tag == 0) b->KeepTogether = checked;
    else if (tag == 1) b->ReprintOnNewPage = checked;
    return result;
}

// --- script handlers ------------------------------------------------------------------------------

bool frxGoToEventHandler(
    TfrxCustomDesigner* designer, const std::string& name, const TTypeInfo* eventType, bool named) {
    TStrings* code = designer->GetCode();
    const std::string& language = designer->Report->ScriptLanguage;
    const int found = frxLocateEventHandler(code, language, name);
    // Sound: a handler the property names but the script lacks is created, so that the
    // property never names a procedure that does not exist. frxAddEvent raises before
    // anything changes when the script has no main block.
    const bool created = found < 0;
    const int line = created ? frxAddEvent(code, language, eventType, name) : found + 3;
    designer->SetPage(nullptr);
    if (TfrxDesignerServices* services = frxDesignerServices(designer))
        services->ShowCodeAt(named && !created ? 1 : 3, line, created || !named);
    return created;
}

bool TfrxDialogControlEditor::Edit() {
    auto* control = dynamic_cast<TfrxDialogControl*>(Component);
    if (!control || !Designer || !Designer->Report) return false;
    if (!control->OnClick.empty())
        return frxGoToEventHandler(Designer, control->OnClick, TypeInfoFrxNotifyEvent(), true);
    const std::string name = control->GetName() + "OnClick";
    frxGoToEventHandler(Designer, name, TypeInfoFrxNotifyEvent(), false);
    // Sound: the control names its handler only once the handler exists in the script.
    control->OnClick = name;
    return true;
}

// --- subreports ------------------------------------------------------------------------------------

bool TfrxSubreportEditor::Edit() {
    auto* s = dynamic_cast<TfrxSubreport*>(Component);
    if (s && s->GetPage() && Designer) Designer->SetPage(s->GetPage());
    return false;
}

void TfrxSubreportEditor::GetMenuItems() {
    if (auto* s = dynamic_cast<TfrxSubreport*>(Component)) AddMenuItem(frxResText("srParent"), 0, s->PrintOnParent);
}

bool TfrxSubreportEditor::ExecuteMenuItem(int tag, bool checked) {
    auto* s = dynamic_cast<TfrxSubreport*>(Component);
    if (!s || !Modifiable(s)) return false;
    if (tag == 0) s->PrintOnParent = checked;
    return true;
}

// --- the designer's double click ----------------------------------------------------------------

bool frxEditComponent(TfrxCustomDesigner* designer) {
    if (!designer || designer->SelectedObjects()->Count() == 0) return false;
    auto* c = frxSelectionOf<TfrxComponent>(designer->SelectedObjects()).Head();
    if (!c) return false;
    std::unique_ptr<TObject> owned(frxComponentEditors()->GetComponentEditor(c, designer, nullptr));
    auto* editor = dynamic_cast<TfrxComponentEditor*>(owned.get());
    if (!editor || !editor->HasEditor() || !editor->Edit()) return false;
    designer->SetModified(true);
    if (TfrxDesignerServices* services = frxDesignerServices(designer); services && c == designer->Page)
        services->UpdatePageDimensions();
    return true;
}

// --- start-up registration ---------------------------------------------------------------------

namespace {
template <class E>
void RegisterComponentEditor(TClass componentClass) {
    frxComponentEditors()->RegisterEditor(
        componentClass, E::StaticClass(), [](TfrxComponent* c, TfrxCustomDesigner* d, TObject* menu) -> TObject* {
            return new E(c, d, dynamic_cast<TMenu*>(menu));
        });
}
}  // namespace


void frxRegisterDesignerEditors() {
    static bool done = false;
    if (done) return;
    done = true;

    RegisterComponentEditor<TfrxPageEditor>(TfrxReportPage::StaticClass());
    RegisterComponentEditor<TfrxViewEditor>(TfrxView::StaticClass());
    RegisterComponentEditor<TfrxMemoEditor>(TfrxMemoView::StaticClass());
    RegisterComponentEditor<TfrxSysMemoEditor>(TfrxSysMemoView::StaticClass());
    RegisterComponentEditor<TfrxMemoEditor>(TfrxDMPMemoView::StaticClass());
    RegisterComponentEditor<TfrxLineEditor>(TfrxLineView::StaticClass());
    RegisterComponentEditor<TfrxLineEditor>(TfrxDMPLineView::StaticClass());
    RegisterComponentEditor<TfrxPictureEditor>(TfrxPictureView::StaticClass());
    RegisterComponentEditor<TfrxBandEditor>(TfrxBand::StaticClass());
    RegisterComponentEditor<TfrxDataBandEditor>(TfrxDataBand::StaticClass());
    RegisterComponentEditor<TfrxHeaderEditor>(TfrxHeader::StaticClass());
    RegisterComponentEditor<TfrxPageHeaderEditor>(TfrxPageHeader::StaticClass());
    RegisterComponentEditor<TfrxPageFooterEditor>(TfrxPageFooter::StaticClass());
    RegisterComponentEditor<TfrxGroupHeaderEditor>(TfrxGroupHeader::StaticClass());
    RegisterComponentEditor<TfrxDialogControlEditor>(TfrxDialogControl::StaticClass());
    RegisterComponentEditor<TfrxSubreportEditor>(TfrxSubreport::StaticClass());

    TfrxPropertyEditorCollection* p = frxPropertyEditors();
    const TTypeInfo* ext = TypeInfoExtended();
    TClass comp = TfrxComponent::StaticClass(), page = TfrxReportPage::StaticClass();
    p->RegisterEditor(ext, comp, "Left", TfrxLocSizeXProperty::StaticClass());
    p->RegisterEditor(ext, comp, "Top", TfrxLocSizeYProperty::StaticClass());
    p->RegisterEditor(ext, comp, "Width", TfrxLocSizeXProperty::StaticClass());
    p->RegisterEditor(ext, comp, "Height", TfrxLocSizeYProperty::StaticClass());
    p->RegisterEditor(ext, page, "PaperWidth", TfrxPaperXProperty::StaticClass());
    p->RegisterEditor(ext, page, "PaperHeight", TfrxPaperYProperty::StaticClass());
    p->RegisterEditor(ext, page, "LeftMargin", TfrxPaperXProperty::StaticClass());
    p->RegisterEditor(ext, page, "RightMargin", TfrxPaperXProperty::StaticClass());
    p->RegisterEditor(ext, page, "TopMargin", TfrxPaperYProperty::StaticClass());
    p->RegisterEditor(ext, page, "BottomMargin", TfrxPaperYProperty::StaticClass());
    p->RegisterEventEditor(TfrxEventProperty::StaticClass());
    p->RegisterEditor(TypeInfoBoolean(), nullptr, "", TfrxBooleanProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TfrxFrame*>(), nullptr, "", TfrxFrameProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TPicture*>(), nullptr, "", TfrxPictureProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TBitmap*>(), nullptr, "", TfrxBitmapProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TfrxDataSet*>(), nullptr, "", TfrxDataSetProperty::StaticClass());
    p->RegisterEditor(TypeInfoString(), TfrxView::StaticClass(), "DataField", TfrxDataFieldProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TStrings*>(), nullptr, "", TfrxStringsProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TStrings*>(), TfrxMemoView::StaticClass(), "Memo", TfrxMemoProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TBrushStyle>(), nullptr, "", TfrxBrushProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TfrxFrameStyle>(), nullptr, "", TfrxFrameStyleProperty::StaticClass());
    p->RegisterEditor(TypeInfoOf<TfrxFormat*>(), TfrxMemoView::StaticClass(), "DisplayFormat",
        TfrxDisplayFormatProperty::StaticClass());
    p->RegisterEditor(ext, TfrxDataBand::StaticClass(), "ColumnWidth", TfrxLocSizeXProperty::StaticClass());
    p->RegisterEditor(ext, TfrxDataBand::StaticClass(), "ColumnGap", TfrxLocSizeXProperty::StaticClass());

    const std::pair<TClass, const char*> hidden[] = {
        {TfrxReport::StaticClass(),
            "IniFile;Name;Preview;ScriptLanguage;ScriptText;Tag;Variables;DataSetName;DotMatrixReport;OldStyleProgress"},
        {TfrxEngineOptions::StaticClass(), "MaxMemSize;PrintIfEmpty;SilentMode;TempDir;UseFileCache"},
        {TfrxPreviewOptions::StaticClass(),
            "AllowEdit;Buttons;DoubleBuffered;Maximized;MDIChild;Modal;ShowCaptions;Zoom;ZoomMode"},
        {TfrxReportOptions::StaticClass(), "CreateDate;LastChange;Compressed"},
        {TfrxReportPage::StaticClass(),
            "Bin;BinOtherPages;ColumnWidth;ColumnPositions;PaperSize;DataSetName;HGuides;VGuides"},
        {TfrxDMPPage::StaticClass(), "BackPicture;Color;Font;Frame"},
        {TfrxReportComponent::StaticClass(), "GroupIndex"},
        {TfrxView::StaticClass(), "DataSetName"},
        {TfrxBand::StaticClass(), "Vertical"},
        {TfrxDataBand::StaticClass(), "DataSetName"},
        {TFont::StaticClass(), "Height;Pitch"},
    };
    for (auto [cls, names] : hidden) frxHideInspectorProperties(cls, names);
}
