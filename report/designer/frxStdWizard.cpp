/*
 * Provides four report wizards and the window that the two list wizards run in. The empty-report
 * wizards call frxMakeEmptyReport directly. The list wizards open TfrxStdWizardForm, where the
 * user picks a dataset and its fields, group fields, orientation, layout and, for page reports, a
 * style. Finish then clears the report and builds a title, a page header in tabular layout, group
 * bands, a master data band and a page footer from those choices. frxRegisterStdWizards and
 * frxUnregisterStdWizards add and remove all four wizards and own the two pictures handed to the
 * wizard collection.
 */
#include "report/designer/frxStdWizard.h"

#include <algorithm>
#include <memory>

#include "platform/classes/Streams.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Resources.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxComponentLookup.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxOptions.h"
#include "report/core/frxPictureDrawing.h"
#include "report/core/frxRegistries.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/core/frxStyles.h"
#include "report/designer/frxDesignerTexts.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxStdWizard, TfrxCustomWizard)
KAROMIL_IMPLEMENT_CLASS(TfrxDotMatrixWizard, TfrxCustomWizard)
KAROMIL_IMPLEMENT_CLASS(TfrxStdEmptyWizard, TfrxCustomWizard)
KAROMIL_IMPLEMENT_CLASS(TfrxDMPEmptyWizard, TfrxCustomWizard)
KAROMIL_IMPLEMENT_CLASS(TfrxStdWizardForm, TForm)

namespace {
using namespace frxPictures;

// Heights of the rows the wizard lays out.
constexpr double kBandHeight = 26.45671, kBandStep = 30, kHeaderRow = 22.67718, kDataRow = 18.89765;

// --- pictures --------------------------------------------------------------------------------

// A sheet with a wand over it: the list wizards.
void WizardPicture(TCanvas* c, int x, int y) {
    Box(c, x + 3, y + 2, x + 16, y + 20, clWhite);
    for (int i = 0; i < 4; ++i) Line(c, x + 5, y + 6 + 3 * i, x + 14, y + 6 + 3 * i, clNavy);
    Line(c, x + 10, y + 20, x + 20, y + 6, clMaroon, 2);
    Poly(c, {{x + 18, y + 1}, {x + 21, y + 4}, {x + 18, y + 7}, {x + 15, y + 4}}, clYellow);
}

// An empty sheet: the empty-report wizards.
void EmptyPicture(TCanvas* c, int x, int y) {
    Box(c, x + 4, y + 2, x + 18, y + 20, clWhite);
    Poly(c, {{x + 13, y + 2}, {x + 18, y + 7}, {x + 13, y + 7}}, clSilver);
}

// Wraps one painter as a bitmap resource that builds its bitmap through MakeStrip when it is
// loaded.
TBitmapResource OnePicture(void (*paint)(TCanvas*, int, int)) {
    return [paint] { return std::unique_ptr<TBitmap>(MakeStrip(22, {paint}, false)); };
}

// The orientation pictures of the layout step: a page upright or on its side, with lines.
void PageSketch(TBitmap* b, bool landscape) {
    // The bitmap is two pixels larger than the sheet each way, and the background fill covers the
    // part the sheet leaves bare. Lines run every 5 pixels and stop short of the bottom: the 40 by
    // 52 portrait sheet gets nine lines, at 6, 11 and so on up to 46.
    const int w = landscape ? 52 : 40, h = landscape ? 40 : 52;
    b->SetWidth(w + 2);
    b->SetHeight(h + 2);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, w + 2, h + 2));
    Box(c, 0, 0, w, h, clWhite, clBlack);
    for (int y = 6; y < h - 4; y += 5) Line(c, 5, y, w - 5, y, clGray);
}

struct TPictures {
    std::unique_ptr<TBitmap> Std, Empty;
};
// A function-local static, so the bitmaps whose raw pointers go to the wizard collection stay
// alive between registration and unregistration.
TPictures& Pictures() {
    static TPictures p;
    return p;
}

// --- list box helpers ------------------------------------------------------------------------

// Makes index current and the only one selected; nothing for an empty list.
void SelectOnly(TListBox* lb, int index) {
    if (lb->Count() == 0) return;
    // An index past either end is pulled back to the nearest item, so after the last item is
    // deleted the new last one becomes current.
    index = std::clamp(index, 0, lb->Count() - 1);
    lb->ClearSelection();
    lb->SetItemIndex(index);
    // In a multi-select list the item is also marked selected, so the next move acts on it.
    if (lb->GetMultiSelect()) lb->SetSelected(index, true);
}

// Moves the selected items of from, top to bottom, to the end of to; the item now at the
// first removed place (the last one when that is past the end) becomes current.
void MoveSelected(TListBox* from, TListBox* to) {
    int first = -1;
    // i is not advanced after a deletion, because the next item has moved into place i. With b and
    // c selected in [a,b,c,d], b and then c are appended to the target, [a,d] is left, and d, now
    // at place 1, becomes current.
    for (int i = 0; i < from->Count();) {
        if (from->GetSelected(i)) {
            to->GetItems()->Add(from->GetItems()->Strings(i));
            from->GetItems()->Delete(i);
            if (first < 0) first = i;
        } else ++i;
    }
    if (first >= 0) SelectOnly(from, first);
}

void ExchangeCurrent(TListBox* lb, bool down) {
    const int i = lb->GetItemIndex();
    // Nothing happens without a current item, or when the move would go past either end.
    if (i < 0 || (down ? i >= lb->Count() - 1 : i == 0)) return;
    lb->GetItems()->Exchange(i, down ? i + 1 : i - 1);
    // Down: the moved item stays current; up: the current place stays where it was.
    SelectOnly(lb, down ? i + 1 : i);
}
}  // namespace

// --- wizards ---------------------------------------------------------------------------------

std::string TfrxStdWizard::GetDescription() const { return frxGetResources()->Get("wzStd"); }
std::string TfrxDotMatrixWizard::GetDescription() const { return frxGetResources()->Get("wzDMP"); }
std::string TfrxStdEmptyWizard::GetDescription() const { return frxGetResources()->Get("wzStdEmpty"); }
std::string TfrxDMPEmptyWizard::GetDescription() const { return frxGetResources()->Get("wzDMPEmpty"); }

namespace {
bool RunWizardForm(TfrxCustomWizard* wizard, bool dotMatrix) {
    // The window is freed when this call returns, whichever button closed it.
    std::unique_ptr<TfrxStdWizardForm> form(new TfrxStdWizardForm(wizard->GetOwner()));
    form->Designer = wizard->Designer;
    form->Report = wizard->Report;
    form->DotMatrix = dotMatrix;
    // Only Finish carries mrOk, so Cancel or closing the window gives false, and the report is
    // left as it was.
    return form->ShowModal() == mrOk;
}
}  // namespace

bool TfrxStdWizard::Execute() { return RunWizardForm(this, false); }
bool TfrxDotMatrixWizard::Execute() { return RunWizardForm(this, true); }

bool TfrxStdEmptyWizard::Execute() {
    frxMakeEmptyReport(Designer, Report, false);
    return true;
}

bool TfrxDMPEmptyWizard::Execute() {
    frxMakeEmptyReport(Designer, Report, true);
    return true;
}

void frxMakeEmptyReport(TfrxCustomDesigner* designer, TfrxReport* report, bool dotMatrix) {
    // The designer stays locked while the report is replaced. ReloadReport runs in the finally
    // part even when building throws, so the designer is not left showing objects that Clear
    // removed.
    if (designer) designer->Lock();
    TryFinally(
        [&] {
            report->Clear();
            // The previous report's file name does not carry over to the new report.
            report->FileName.clear();
            report->DotMatrixReport = dotMatrix;
            TfrxReportPage* page = dotMatrix ? new TfrxDMPPage(report) : new TfrxReportPage(report);
            page->SetName("Page1");
            page->SetDefaults();
        },
        [&] {
            if (designer) designer->ReloadReport();
        });
}

void frxRegisterStdWizards() {
    TfrxWizardCollection* wizards = frxWizards();
    // Registration runs once. Finding the standard wizard already in the collection ends the call,
    // so a second call neither adds duplicate entries nor replaces the bitmaps the collection
    // points to.
    for (int i = 0; i < wizards->Count(); ++i)
        if (wizards->GetItem(i)->WizardClass == TfrxStdWizard::StaticClass()) return;
    frxRegisterDesignerTexts();
    // Each resource is registered only when none exists under that name, so a resource already
    // registered under the name is kept.
    if (!BitmapResourceExists("frxSTDWIZARD")) RegisterBitmapResource("frxSTDWIZARD", OnePicture(WizardPicture));
    if (!BitmapResourceExists("frxSTDWIZARD1")) RegisterBitmapResource("frxSTDWIZARD1", OnePicture(EmptyPicture));
    TPictures& pictures = Pictures();
    pictures.Std = std::make_unique<TBitmap>();
    pictures.Std->LoadFromResourceName("frxSTDWIZARD");
    pictures.Empty = std::make_unique<TBitmap>();
    pictures.Empty->LoadFromResourceName("frxSTDWIZARD1");
    // Both list wizards share the wand picture, and both empty-report wizards share the empty
    // sheet.
    wizards->RegisterWizard(TfrxStdWizard::StaticClass(), pictures.Std.get(), false);
    wizards->RegisterWizard(TfrxDotMatrixWizard::StaticClass(), pictures.Std.get(), false);
    wizards->RegisterWizard(TfrxStdEmptyWizard::StaticClass(), pictures.Empty.get(), false);
    wizards->RegisterWizard(TfrxDMPEmptyWizard::StaticClass(), pictures.Empty.get(), false);
}

void frxUnregisterStdWizards() {
    TfrxWizardCollection* wizards = frxWizards();
    for (TClass c : {TfrxStdWizard::StaticClass(), TfrxDotMatrixWizard::StaticClass(),
             TfrxStdEmptyWizard::StaticClass(), TfrxDMPEmptyWizard::StaticClass()})
        wizards->UnregisterWizard(c);
    // The bitmaps are freed only after all four wizards are unregistered.
    Pictures().Std.reset();
    Pictures().Empty.reset();
}

// --- column widths ---------------------------------------------------------------------------

double frxWizardColumnWidths(std::vector<TfrxWizardColumn>& columns, double printableWidth, bool fit) {
    // Each column first gets the wider of its header and data widths. excess sums how far data
    // runs past headers. label is the widest header; it is returned in every case and sizes the
    // columnar layout's label column.
    double total = 0, headers = 0, excess = 0, label = 0;
    for (TfrxWizardColumn& c : columns) {
        if (c.Data >= c.Header) {
            c.Width = c.Data;
            excess += c.Data - c.Header;
        } else c.Width = c.Header;
        total += c.Width;
        headers += c.Header;
        label = std::max(label, c.Header);
    }
    // Sound: a page whose margins leave no printable width is not fitted; dividing by it would
    // give infinite or negative widths.
    if (!fit || total <= printableWidth || printableWidth <= 0) return label;
    // With fitting off, or when the columns already fit, the widths keep their natural values.
    const double w = printableWidth;
    // Take columns (header 50, data 100) and (60, 40): the widths are 100 and 60, total 160,
    // headers 110, excess 50. With w = 130 the first column loses 50/50·30 = 30, giving 70 + 60 =
    // 130. With w = 100, less than the headers, the widths become 45.45 and 54.55.
    if (w >= headers) {
        // Only columns whose data is wider than their header give up width, in proportion to that
        // excess, which brings the total to w. excess cannot be zero here: with no excess the
        // total equals the headers, so an overflow means w < headers and the other branch runs.
        for (TfrxWizardColumn& c : columns)
            if (c.Data > c.Header) c.Width -= (c.Data - c.Header) / excess * (total - w);
    } else {
        // The headers alone overflow, so each column is scaled to its header's share of w,
        // whatever its data width.
        for (TfrxWizardColumn& c : columns) c.Width = c.Header / (headers / w);
    }
    return label;
}

// --- the window ------------------------------------------------------------------------------

TfrxStdWizardForm::TfrxStdWizardForm(TComponent* owner) : TForm(owner) {
    // The sample report and the style sheet are loaded from built-in texts before Build, so the
    // style list and the preview have their data when the window first shows.
    FSampleReport = std::make_unique<TfrxReport>(nullptr);
    {
        TStringStream s(frxWizardSampleReportText());
        FSampleReport->LoadFromStream(&s);
    }
    FStyleSheet = std::make_unique<TfrxStyleSheet>();
    {
        TStringStream s(frxWizardStyleSheetText());
        FStyleSheet->LoadFromStream(&s);
    }
    // Localization is applied to the built controls once the designer texts are registered.
    Build();
    frxRegisterDesignerTexts();
    frxGetResources()->LocalizeForm(this);
}

TfrxStdWizardForm::~TfrxStdWizardForm() = default;

void TfrxStdWizardForm::Build() {
    TFormLoader loader(this);
    SetName("frxStdWizardForm");
    SetCaption("Průvodce reportem");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);
    SetClientWidth(443);
    SetClientHeight(317);

    using F = TfrxStdWizardForm;
    // Each frxField value names the member a row's control is stored into; rows refer to their
    // parent by the same value, and parents are listed before their children.
    constexpr auto pages = frxField<&F::Pages>, data = frxField<&F::DataTab>, groups = frxField<&F::GroupsTab>,
                   layout = frxField<&F::LayoutTab>, style = frxField<&F::StyleTab>,
                   orientation = frxField<&F::OrientationL>, kind = frxField<&F::LayoutL>,
                   preview = frxField<&F::PreviewSB>;
    // Both radio buttons use PortraitRBClick, and both page pictures sit at the same place, so
    // that handler's visibility toggle shows one picture at a time.
    const TfrxControlRow<F> rows[] = {
        {pages, "Pages", {}, {4, 4, 435, 272}},
        {data, "DataTab", pages, {}, "Data"},
        {frxField<&F::DatasetL>, "DatasetL", data, {8, 6, 200, 13}, "Datová sada:"},
        {frxField<&F::DatasetsCB>, "DatasetsCB", data, {8, 22, 409, 21}},
        {frxField<&F::FieldsL>, "FieldsL", data, {8, 50, 160, 13}, "Dostupná pole:"},
        {frxField<&F::FieldsLB>, "FieldsLB", data, {8, 66, 169, 168}},
        {frxField<&F::AddFieldB>, "AddFieldB", data, {185, 80, 45, 25}, ">", &F::AddFieldBClick},
        {frxField<&F::AddAllFieldsB>, "AddAllFieldsB", data, {185, 110, 45, 25}, ">>", &F::AddAllFieldsBClick},
        {frxField<&F::RemoveFieldB>, "RemoveFieldB", data, {185, 140, 45, 25}, "<", &F::RemoveFieldBClick},
        {frxField<&F::RemoveAllFieldsB>, "RemoveAllFieldsB", data, {185, 170, 45, 25}, "<<", &F::RemoveAllFieldsBClick},
        {frxField<&F::SelectedFieldsL>, "SelectedFieldsL", data, {238, 50, 150, 13}, "Vybraná pole:"},
        {frxField<&F::SelectedFieldsLB>, "SelectedFieldsLB", data, {238, 66, 149, 168}},
        {frxField<&F::FieldUpB>, "FieldUpB", data, {393, 80, 24, 25}, "↑", &F::FieldUpBClick},
        {frxField<&F::FieldDownB>, "FieldDownB", data, {393, 110, 24, 25}, "↓", &F::FieldDownBClick},
        {groups, "GroupsTab", pages, {}, "Skupiny"},
        {frxField<&F::AvailableFieldsL>, "AvailableFieldsL", groups, {8, 6, 160, 13}, "Vybraná pole:"},
        {frxField<&F::AvailableFieldsLB>, "AvailableFieldsLB", groups, {8, 22, 169, 212}},
        {frxField<&F::AddGroupB>, "AddGroupB", groups, {185, 80, 45, 25}, ">", &F::AddGroupBClick},
        {frxField<&F::RemoveGroupB>, "RemoveGroupB", groups, {185, 110, 45, 25}, "<", &F::RemoveGroupBClick},
        {frxField<&F::GroupsL>, "GroupsL", groups, {238, 6, 150, 13}, "Seskupit podle:"},
        {frxField<&F::GroupsLB>, "GroupsLB", groups, {238, 22, 149, 212}},
        {frxField<&F::GroupUpB>, "GroupUpB", groups, {393, 80, 24, 25}, "↑", &F::GroupUpBClick},
        {frxField<&F::GroupDownB>, "GroupDownB", groups, {393, 110, 24, 25}, "↓", &F::GroupDownBClick},
        {layout, "LayoutTab", pages, {}, "Rozvržení"},
        {orientation, "OrientationL", layout, {8, 8, 200, 112}, "Orientace"},
        {frxField<&F::PortraitRB>, "PortraitRB", orientation, {12, 28, 100, 17}, "Na výšku", &F::PortraitRBClick},
        {frxField<&F::LandscapeRB>, "LandscapeRB", orientation, {12, 56, 100, 17}, "Na šířku", &F::PortraitRBClick},
        {frxField<&F::PortraitImg>, "PortraitImg", orientation, {128, 28, 60, 60}},
        {frxField<&F::LandscapeImg>, "LandscapeImg", orientation, {128, 28, 60, 60}, nullptr, {}, {}, false},
        {kind, "LayoutL", layout, {216, 8, 201, 112}, "Rozložení"},
        {frxField<&F::TabularRB>, "TabularRB", kind, {12, 28, 180, 17}, "Tabulka"},
        {frxField<&F::ColumnarRB>, "ColumnarRB", kind, {12, 56, 180, 17}, "Sloupec (popis a hodnota)"},
        {frxField<&F::FitWidthCB>, "FitWidthCB", layout, {8, 132, 300, 17}, "Přizpůsobit šířce stránky"},
        {style, "StyleTab", pages, {}, "Styl"},
        {frxField<&F::StyleL>, "StyleL", style, {8, 6, 110, 13}, "Styly:"},
        {frxField<&F::StyleLB>, "StyleLB", style, {8, 22, 110, 212}, nullptr, &F::StyleLBClick},
        {preview, "PreviewSB", style, {124, 6, 295, 228}},
        {frxField<&F::PaintBox>, "PaintBox", preview, {12, 12, 267, 201}},
        {frxField<&F::CancelB>, "CancelB", {}, {8, 284, 75, 25}, "Zrušit"},
        {frxField<&F::BackB>, "BackB", {}, {200, 284, 75, 25}, "<< Zpět", &F::BackBClick},
        {frxField<&F::NextB>, "NextB", {}, {280, 284, 75, 25}, "Další >>", &F::NextBClick},
        {frxField<&F::FinishB>, "FinishB", {}, {360, 284, 75, 25}, "Dokončit", &F::FinishBClick},
    };
    frxBuildRows(loader, *this, rows);

    // A drop-down list allows only listed datasets to be chosen. Each change reloads the fields
    // and drops the choices made from them.
    DatasetsCB->SetStyle(csDropDownList);
    DatasetsCB->OnChange = [this](TObject*) { FillFields(); };
    // The two field lists allow extended multi-selection for MoveSelected; the group lists stay
    // single-select, matching the one-item group buttons.
    for (TListBox* lb : {FieldsLB, SelectedFieldsLB}) {
        lb->SetMultiSelect(true);
        lb->SetExtendedSelect(true);
    }
    PortraitRB->SetChecked(true);
    TabularRB->SetChecked(true);
    FitWidthCB->SetChecked(true);
    // Both sketches are drawn into the images' own bitmaps once, here.
    PageSketch(PortraitImg->GetPicture()->Bitmap(), false);
    PageSketch(LandscapeImg->GetPicture()->Bitmap(), true);
    PortraitImg->SetCenter(true);
    LandscapeImg->SetCenter(true);
    PreviewSB->SetColor(clGray);
    PaintBox->OnPaint = [this](TObject*) { PaintPreview(); };
    // Back starts disabled on the first page; after that, PagesChange keeps Back and Next up to
    // date.
    BackB->SetEnabled(false);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
    FinishB->SetDefault(true);
    FinishB->SetModalResult(mrOk);
    Pages->OnChange = [this](TObject* sender) { PagesChange(sender); };
    OnShow = [this](TObject*) { ShowWindow(); };
    // The data page is made active only after the loader has finished.
    loader.Finish();
    Pages->SetActivePage(DataTab);
}

void TfrxStdWizardForm::ShowWindow() {
    // Runs on every show, so the datasets, fields and styles are built afresh from the report as
    // it is then.
    FillDatasets();
    FStyleSheet->GetList(StyleLB->GetItems());
    if (StyleLB->Count() > 0) {
        StyleLB->SetItemIndex(0);
        // StyleLBClick is called directly, so the sample report takes the first style before the
        // preview paints.
        StyleLBClick(StyleLB);
    }
    // The style page leaves the page control (its controls stay with the window).
    if (DotMatrix) StyleTab->SetPageControl(nullptr);
    // Sets Back and Next for the current page, now that the last page depends on DotMatrix.
    PagesChange(Pages);
}

void TfrxStdWizardForm::FillDatasets() {
    DatasetsCB->GetItems()->Clear();
    if (Report) {
        TStringList list;
        // Every dataset component of the report is listed, but only database datasets are offered.
        // Each item carries its dataset as its object, so ChosenDataSet can read it back.
        frxGetComponentList(Report, TfrxDataSet::StaticClass(), &list);
        for (int i = 0; i < list.Count(); ++i)
            if (auto* ds = dynamic_cast<TfrxCustomDBDataSet*>(list.Objects(i)))
                DatasetsCB->GetItems()->AddObject(ds->GetUserName(), ds);
    }
    // The first dataset is chosen when any exists. FillFields then lists its fields, or leaves the
    // lists empty.
    if (DatasetsCB->GetItems()->Count() > 0) DatasetsCB->SetItemIndex(0);
    FillFields();
}

TfrxDataSet* TfrxStdWizardForm::ChosenDataSet() const {
    const int i = DatasetsCB->GetItemIndex();
    // No chosen item gives null.
    return i < 0 ? nullptr : static_cast<TfrxDataSet*>(DatasetsCB->GetItems()->Objects(i));
}

TfrxStyles* TfrxStdWizardForm::ChosenStyles() const {
    if (DotMatrix) return nullptr;
    const int i = StyleLB->GetItemIndex();
    // A dot-matrix report takes no style, and an index outside the style sheet also gives null.
    return i < 0 || i >= FStyleSheet->Count() ? nullptr : FStyleSheet->Items(i);
}

void TfrxStdWizardForm::FillFields() {
    FieldsLB->Clear();
    SelectedFieldsLB->Clear();
    // SelectedFieldsLB is already cleared, so ResetGroups empties both group lists.
    ResetGroups();
    if (TfrxDataSet* ds = ChosenDataSet()) ds->GetFieldList(FieldsLB->GetItems());
    // The first available field is made current so that ">" works at once; an empty list selects
    // nothing.
    SelectOnly(FieldsLB, 0);
}

void TfrxStdWizardForm::ResetGroups() {
    // The available group fields become a copy of the selected fields, in their order, and any
    // group choice is dropped. Every change to the selected fields calls this, so groups are
    // chosen after fields.
    AvailableFieldsLB->GetItems()->Assign(SelectedFieldsLB->GetItems());
    GroupsLB->Clear();
}

void TfrxStdWizardForm::AddFieldBClick(TObject*) {
    if (FieldsLB->GetItemIndex() < 0) return;
    MoveSelected(FieldsLB, SelectedFieldsLB);
    ResetGroups();
}

void TfrxStdWizardForm::RemoveFieldBClick(TObject*) {
    if (SelectedFieldsLB->GetItemIndex() < 0) return;
    MoveSelected(SelectedFieldsLB, FieldsLB);
    ResetGroups();
}

void TfrxStdWizardForm::AddAllFieldsBClick(TObject*) {
    if (FieldsLB->Count() == 0) return;
    // FillFields refills the available list in the dataset's own order and clears the selected
    // list. "All" therefore selects every field in dataset order, not the earlier picks followed
    // by the rest.
    FillFields();
    SelectedFieldsLB->GetItems()->Assign(FieldsLB->GetItems());
    FieldsLB->Clear();
    ResetGroups();
}

// Putting every field back is the same as reloading the chosen dataset's fields.
void TfrxStdWizardForm::RemoveAllFieldsBClick(TObject*) { FillFields(); }

void TfrxStdWizardForm::FieldUpBClick(TObject*) {
    // Reordering the fields also resets the groups, whose list follows the selected fields' order.
    ExchangeCurrent(SelectedFieldsLB, false);
    ResetGroups();
}

void TfrxStdWizardForm::FieldDownBClick(TObject*) {
    ExchangeCurrent(SelectedFieldsLB, true);
    ResetGroups();
}

void TfrxStdWizardForm::GroupUpBClick(TObject*) { ExchangeCurrent(GroupsLB, false); }
void TfrxStdWizardForm::GroupDownBClick(TObject*) { ExchangeCurrent(GroupsLB, true); }

void TfrxStdWizardForm::AddGroupBClick(TObject*) {
    const int i = AvailableFieldsLB->GetItemIndex();
    if (i < 0) return;
    // Only the current item moves, to the end of the group list, and the item now at its old place
    // becomes current.
    GroupsLB->GetItems()->Add(AvailableFieldsLB->GetItems()->Strings(i));
    AvailableFieldsLB->GetItems()->Delete(i);
    SelectOnly(AvailableFieldsLB, i);
}

void TfrxStdWizardForm::RemoveGroupBClick(TObject*) {
    const int i = GroupsLB->GetItemIndex();
    if (i < 0) return;
    // A removed group field returns at the end of the available list, not at its earlier place.
    AvailableFieldsLB->GetItems()->Add(GroupsLB->GetItems()->Strings(i));
    GroupsLB->GetItems()->Delete(i);
    SelectOnly(GroupsLB, i);
}

void TfrxStdWizardForm::NextBClick(TObject*) {
    // SelectNextPage does not visit a page that has been removed from the control, such as the
    // style page in dot-matrix mode.
    Pages->SelectNextPage(true);
    PagesChange(Pages);
}

void TfrxStdWizardForm::BackBClick(TObject*) {
    Pages->SelectNextPage(false);
    PagesChange(Pages);
}

void TfrxStdWizardForm::PagesChange(TObject*) {
    // Next is disabled on the last page, which is the layout page when the style page has been
    // removed; Back is disabled on the data page.
    TTabSheet* last = DotMatrix ? LayoutTab : StyleTab;
    NextB->SetEnabled(Pages->GetActivePage() != last);
    BackB->SetEnabled(Pages->GetActivePage() != DataTab);
    // The groups page, when shown, starts at the first available field.
    if (Pages->GetActivePage() == GroupsTab) SelectOnly(AvailableFieldsLB, 0);
}

void TfrxStdWizardForm::PortraitRBClick(TObject*) {
    // Exactly one picture is visible: the one that matches the checked button.
    PortraitImg->SetVisible(PortraitRB->GetChecked());
    LandscapeImg->SetVisible(!PortraitRB->GetChecked());
}

void TfrxStdWizardForm::StyleLBClick(TObject*) {
    // A dot-matrix window, or no chosen style, leaves the sample's styles as they were; the
    // preview repaints either way.
    if (TfrxStyles* styles = ChosenStyles()) FSampleReport->SetStyles(styles);
    PaintBox->Invalidate();
}

void TfrxStdWizardForm::PaintPreview() {
    TCanvas* c = PaintBox->Canvas();
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetStyle(psSolid);
    c->Brush()->SetColor(clWindow);
    c->Brush()->SetStyle(bsSolid);
    // The whole paint box is cleared to a framed, window-coloured rectangle before the sample's
    // memos are drawn over it.
    c->Rectangle(0, 0, PaintBox->GetWidth(), PaintBox->GetHeight());
    TList* all = FSampleReport->GetAllObjects();
    std::vector<TfrxCustomMemoView*> memos;
    // The memos are collected first and then drawn; objects of other kinds in the sample report
    // are not drawn.
    for (int i = 0; i < all->Count(); ++i)
        if (auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TfrxComponent*>(all->Items(i)))) memos.push_back(m);
    for (TfrxCustomMemoView* m : memos) m->Draw(c, 1, 1, 10, 10);
}

// --- finish ----------------------------------------------------------------------------------

TfrxCustomMemoView* TfrxStdWizardForm::CreateMemo(TfrxComponent* parent) const {
    TfrxCustomMemoView* memo;
    // Dot-matrix reports get dot-matrix memos, and either kind is returned through the common memo
    // base.
    if (DotMatrix) memo = new TfrxDMPMemoView(parent);
    else memo = new TfrxMemoView(parent);
    // A memo without a parent gets no name; BuildReport uses such memos only to measure text, and
    // frees them itself.
    if (parent) memo->CreateUniqueName();
    return memo;
}

template <class Band>
Band* TfrxStdWizardForm::CreateBand(TfrxComponent* page, double top, double height) const {
    auto* band = new Band(page);
    band->CreateUniqueName();
    band->SetTop(top);
    band->SetHeight(height);
    return band;
}

void TfrxStdWizardForm::FinishBClick(TObject*) {
    // Without a report, Finish builds nothing, though its modal result still closes the window.
    if (!Report) return;
    if (Designer) Designer->Lock();
    // BuildReport runs with the designer locked, and ReloadReport runs after it even when building
    // throws.
    TryFinally([this] { BuildReport(); },
        [this] {
            if (Designer) Designer->ReloadReport();
        });
}

void TfrxStdWizardForm::BuildReport() {
    TfrxDataSet* ds = ChosenDataSet();
    TfrxStyles* styles = ChosenStyles();

    // The widths of the selected fields: the header's text and as many zeros as the field's
    // display width, measured in the chosen style. Measured before the report is cleared,
    // which may take the dataset with it (below).
    TStrings* fields = SelectedFieldsLB->GetItems();
    std::vector<TfrxWizardColumn> columns;
    {
        // The measuring memos have no parent, so they are not among the report's objects that
        // Clear removes. unique_ptr frees them at the end of this block.
        std::unique_ptr<TfrxCustomMemoView> header(CreateMemo(nullptr)), value(CreateMemo(nullptr));
        if (styles) {
            if (TfrxStyleItem* s = styles->Find("Header")) header->ApplyStyle(s);
            if (TfrxStyleItem* s = styles->Find("Data")) value->ApplyStyle(s);
        }
        for (int i = 0; i < fields->Count(); ++i) {
            header->SetText(fields->Strings(i));
            // A field of display width 5 is measured as "00000". With no dataset, or with a
            // negative width, an empty text is measured.
            value->SetText(std::string(size_t(std::max(0, ds ? ds->GetDisplayWidth(fields->Strings(i)) : 0)), '0'));
            columns.push_back({header->CalcWidth(), value->CalcWidth()});
        }
    }

    Report->Clear();
    // Sound: a dataset of the report's own (on a dialog page) goes with the cleared report;
    // the new report is then built without it instead of binding bands to a freed object.
    if (ds && frxAllDataSets()->IndexOf(ds) < 0) ds = nullptr;
    Report->FileName.clear();
    Report->DotMatrixReport = DotMatrix;
    if (ds) Report->DataSets()->Add(ds);

    TfrxReportPage* page = DotMatrix ? new TfrxDMPPage(Report) : new TfrxReportPage(Report);
    page->SetName("Page1");
    page->SetDefaults();
    page->SetOrientation(PortraitRB->GetChecked() ? poPortrait : poLandscape);
    // The printable width, converted from millimetres to pixels at 96 per inch: a 210 mm page with
    // 10 mm margins on each side gives 190·96/25.4 ≈ 718.1.
    const double w = (page->GetPaperWidth() - page->LeftMargin - page->RightMargin) * 96 / 25.4;
    // The columns are fitted before any band exists. labelWidth, the widest header, sizes the
    // label column of the columnar layout.
    const double labelWidth = frxWizardColumnWidths(columns, w, FitWidthCB->GetChecked());
    auto memo = [&](TfrxComponent* parent, double left, double top, double width, double height,
                    const std::string& text, const char* style) {
        TfrxCustomMemoView* m = CreateMemo(parent);
        m->SetBounds(left, top, width, height);
        // An empty text or a null style leaves the memo's own default in place.
        if (!text.empty()) m->SetText(text);
        if (style) m->SetStyle(style);
        return m;
    };
    auto bound = [&](TfrxCustomMemoView* m, const std::string& field) {
        m->SetDataSet(ds);
        m->DataField = field;
    };
    // A row wraps when the next field does not fit; the first field of a row never does, so
    // that a field wider than the page does not leave an empty row above it.
    auto wraps = [&](double x, double width) { return x > 0 && x + width > w + 1; };

    // The title band starts at 0, and the next band at kBandStep (30), a little below the title's
    // height.
    auto* title = CreateBand<TfrxReportTitle>(page, 0, kBandHeight);
    double cur = kBandStep;
    TfrxCustomMemoView* m = memo(title, 0, 0, 0, kHeaderRow, "Report", "Title");
    m->Align = baWidth;
    m->HAlign = haCenter;
    m->VAlign = vaCenter;

    const bool tabular = TabularRB->GetChecked();
    if (tabular) {
        auto* header = CreateBand<TfrxPageHeader>(page, cur, kBandHeight);
        // The "Header line" memo spans the printable width and, once the header rows are known,
        // takes their full height. A dot-matrix report then deletes it again.
        TfrxCustomMemoView* line = memo(header, 0, 0, w, 0, "", "Header line");
        double x = 0, y = 0;
        for (int i = 0; i < fields->Count(); ++i) {
            const double width = columns[size_t(i)].Width;
            if (wraps(x, width)) {
                x = 0;
                // Each wrap starts a new header row kHeaderRow lower, so three rows make the band
                // 3·22.67718 ≈ 68.03 high.
                y += kHeaderRow;
            }
            memo(header, x, y, width, kHeaderRow, fields->Strings(i), "Header");
            x += width;
        }
        header->SetHeight(y + kHeaderRow);
        line->SetHeight(header->GetHeight());
        if (DotMatrix) delete line;
        // cur moves past the header's real height, so the bands below follow however many rows it
        // took.
        cur += header->GetHeight();
    }

    TStrings* groupFields = GroupsLB->GetItems();
    const std::string alias = ds ? ds->GetUserName() : std::string();
    for (int i = 0; i < groupFields->Count(); ++i) {
        auto* group = CreateBand<TfrxGroupHeader>(page, cur, kBandHeight);
        // The condition is the dataset alias and the quoted field name: alias Customers and field
        // City give Customers."City". With no dataset, the alias part is empty.
        group->Condition = alias + ".\"" + groupFields->Strings(i) + "\"";
        // Group headers are stacked kBandStep apart, in GroupsLB order.
        cur += kBandStep;
        TfrxCustomMemoView* g = memo(group, 0, 0, 0, kHeaderRow, "", "Group header");
        g->Align = baWidth;
        g->VAlign = vaCenter;
        bound(g, groupFields->Strings(i));
    }

    // The master data band starts with height 0 and gets its height once its rows are laid out.
    auto* band = CreateBand<TfrxMasterData>(page, cur, 0);
    band->SetDataSet(ds);
    cur += kBandStep;
    double x = 0, y = 0;
    for (int i = 0; i < fields->Count(); ++i) {
        const TfrxWizardColumn& c = columns[size_t(i)];
        if (!tabular) {
            // In columnar layout each field takes its own row. The header text sits in a label
            // column labelWidth wide, and the value follows after a gap of kDataRow, at its data
            // width.
            memo(band, 0, y, labelWidth, kDataRow, fields->Strings(i), "Header");
            bound(memo(band, labelWidth + kDataRow, y, c.Data, kDataRow, "", "Data"), fields->Strings(i));
            y += kDataRow;
            continue;
        }
        // Tabular rows wrap by the same rule as the header rows, so each data column sits under
        // its header.
        if (wraps(x, c.Width)) {
            x = 0;
            y += kDataRow;
        }
        bound(memo(band, x, y, c.Width, kDataRow, "", "Data"), fields->Strings(i));
        x += c.Width;
    }
    // The height covers the last row, so two rows give 2·18.89765 ≈ 37.80.
    band->SetHeight(y + kDataRow);
    cur += band->GetHeight();

    // One footer is made per group, with tops 1000, 970, 940 and so on by index. The first group's
    // footer sits lowest, and every footer sits at or above the page footer's top.
    for (int i = 0; i < groupFields->Count(); ++i) CreateBand<TfrxGroupFooter>(page, 1000 - kBandStep * i, 0);

    auto* footer = CreateBand<TfrxPageFooter>(page, 1000, kBandHeight);
    // A memo with no text whose frame has only a top line, 2 wide.
    m = memo(footer, 0, 0, 0, 0, "", nullptr);
    m->Align = baWidth;
    m->GetFrame()->Typ = TfrxFrameTypes{ftTop};
    m->GetFrame()->Width = 2;
    // Sound: the date and the time each carry their format (the short date, the long time of
    // the report's settings); a bare time value would print with the day it counts from
    // ("30.12.1899 17:04:22").
    m = memo(footer, 0, 1, 0, kHeaderRow, "[Date #dddddd] [Time #ttt]", nullptr);
    m->AutoWidth = true;
    m = memo(footer, 100, 1, 75.5906, kHeaderRow, "Page [Page#]", nullptr);
    m->Align = baRight;
    m->HAlign = haRight;

    // The styles are applied last, after every memo has been given its style name.
    if (styles) Report->SetStyles(styles);
}
