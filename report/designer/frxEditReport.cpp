/*
 * Lets the user edit a report's print, engine and descriptive settings. FormShow loads the fields
 * from the report. On OK, the close query runs Validate and keeps the dialog open while the copy
 * count is bad. Once the dialog closes with OK, hiding it runs Apply, which writes the fields
 * back. The picture is edited in the picture editor on a copy and only reaches the report through
 * Apply.
 */
#include "report/designer/frxEditReport.h"

#include "platform/gui/Bitmaps.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxOptions.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxEditPicture.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxReportEditorForm, TForm)

TfrxReportEditorForm::TfrxReportEditorForm(TComponent* owner, TfrxReport* report) : TForm(owner), Report(report) {
    frxRegisterEditorTexts();
    // Without an explicit report, a designer owner supplies its report; otherwise Report stays
    // null and FormShow and Apply do nothing.
    if (auto* designer = dynamic_cast<TfrxCustomDesigner*>(owner); designer && !Report) Report = designer->Report;
    TFormLoader loader(this);
    SetName("frxReportEditorForm");
    SetCaption("Report settings");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(414);
    SetClientHeight(371);

    using F = TfrxReportEditorForm;
    constexpr TfrxField<F> form;
    constexpr auto pages = frxField<&F::PageControl>, general = frxField<&F::GeneralTS>,
                   desc = frxField<&F::DescriptionTS>, gen = frxField<&F::GeneralGB>,
                   info = frxField<&F::DescriptionGB>, version = frxField<&F::VersionGB>;
    const TfrxControlRow<F> rows[] = {
        {pages, "PageControl", form, {4, 4, 406, 330}},
        {general, "GeneralTS", pages, {}, "General"},
        {frxField<&F::PrinterL>, "PrinterL", general, {8, 6, 200, 13}, "Printer"},
        {frxField<&F::PrintersLB>, "PrintersLB", general, {8, 22, 382, 148}},
        {frxField<&F::CopiesL>, "CopiesL", general, {8, 180, 100, 13}, "Copies"},
        {frxField<&F::CopiesE>, "CopiesE", general, {110, 177, 50, 21}},
        {frxField<&F::CollateCB>, "CollateCB", general, {180, 179, 200, 17}, "Collate copies"},
        {gen, "GeneralGB", general, {8, 206, 382, 90}, "General"},
        {frxField<&F::DoublePassCB>, "DoublePassCB", gen, {12, 18, 180, 17}, "Double pass"},
        {frxField<&F::PrintIfEmptyCB>, "PrintIfEmptyCB", gen, {12, 38, 180, 17}, "Print if empty"},
        {frxField<&F::PasswordL>, "PasswordL", gen, {12, 62, 100, 13}, "Password"},
        {frxField<&F::PasswordE>, "PasswordE", gen, {114, 59, 150, 21}},
        {desc, "DescriptionTS", pages, {}, "Description"},
        {info, "DescriptionGB", desc, {8, 4, 382, 200}, "Description"},
        {frxField<&F::NameL>, "NameL", info, {12, 20, 80, 13}, "Name"},
        {frxField<&F::NameE>, "NameE", info, {96, 17, 274, 21}},
        {frxField<&F::DescriptionL>, "DescriptionL", info, {12, 46, 80, 13}, "Description"},
        {frxField<&F::DescriptionE>, "DescriptionE", info, {96, 43, 274, 60}},
        {frxField<&F::PictureL>, "PictureL", info, {12, 112, 80, 13}, "Picture"},
        {frxField<&F::PictureImg>, "PictureImg", info, {96, 110, 64, 56}},
        {frxField<&F::PictureB>, "PictureB", info, {170, 110, 80, 25}, "Browse...", [](F& f) { f.PictureBClick(); }},
        {frxField<&F::AuthorL>, "AuthorL", info, {12, 174, 80, 13}, "Author"},
        {frxField<&F::AuthorE>, "AuthorE", info, {96, 171, 274, 21}},
        {version, "VersionGB", desc, {8, 208, 382, 90}, "Version"},
        {frxField<&F::MajorL>, "MajorL", version, {12, 18, 80, 13}, "Major"},
        {frxField<&F::MajorE>, "MajorE", version, {12, 33, 60, 21}},
        {frxField<&F::MinorL>, "MinorL", version, {96, 18, 80, 13}, "Minor"},
        {frxField<&F::MinorE>, "MinorE", version, {96, 33, 60, 21}},
        {frxField<&F::ReleaseL>, "ReleaseL", version, {180, 18, 80, 13}, "Release"},
        {frxField<&F::ReleaseE>, "ReleaseE", version, {180, 33, 60, 21}},
        {frxField<&F::BuildL>, "BuildL", version, {264, 18, 80, 13}, "Build"},
        {frxField<&F::BuildE>, "BuildE", version, {264, 33, 60, 21}},
        {frxField<&F::CreatedL>, "CreatedL", version, {12, 62, 70, 13}, "Created"},
        {frxField<&F::Created1L>, "Created1L", version, {84, 62, 110, 13}, ""},
        {frxField<&F::ModifiedL>, "ModifiedL", version, {196, 62, 70, 13}, "Modified"},
        {frxField<&F::Modified1L>, "Modified1L", version, {268, 62, 110, 13}, ""},
        {frxField<&F::OkB>, "OkB", form, {254, 340, 75, 25}, "OK"},
        {frxField<&F::CancelB>, "CancelB", form, {335, 340, 75, 25}, "Cancel"},
    };
    frxBuildRows(loader, *this, rows);
    GeneralTS->SetPageControl(PageControl);
    DescriptionTS->SetPageControl(PageControl);
    PageControl->SetActivePage(GeneralTS);
    // Each row is drawn by hand at a fixed 16 pixels: button image 2 at the left edge and the text
    // from PrinterText 24 pixels in.
    PrintersLB->SetStyle(lbOwnerDrawFixed);
    PrintersLB->SetItemHeight(16);
    PrintersLB->OnDrawItem = [this](TWinControl*, int index, TRect rect, TOwnerDrawState) {
        TCanvas* c = PrintersLB->Canvas();
        c->FillRect(rect);
        frxGetResources()->GetButtonImages()->Draw(c, rect.Left + 2, rect.Top, 2);
        c->TextOut(rect.Left + 24, rect.Top + 1, PrinterText(index));
    };
    // This value stays when there is no report, because FormShow then returns early.
    CopiesE->SetText("1");
    PasswordE->SetPasswordChar(U'*');
    PictureImg->SetCenter(true);
    OkB->SetModalResult(mrOk);
    OkB->SetDefault(true);
    CancelB->SetModalResult(mrCancel);
    CancelB->SetCancel(true);
    OnShow = [this](TObject*) { FormShow(); };
    // Only OK is checked; Cancel closes without validation. Copies "0" shows the edCopies message
    // and the dialog stays open.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        if (GetModalResult() != mrOk) return;
        const std::string error = Validate();
        if (error.empty()) return;
        frxErrorMsg(error);
        canClose = false;
    };
    OnHide = [this](TObject*) {
        // This runs after the close query, so the values have already been validated.
        if (GetModalResult() == mrOk) Apply();
    };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
}

std::string TfrxReportEditorForm::PrinterText(int index) const {
    if (index < 0 || index >= PrintersLB->GetItems()->Count()) return "";
    const std::string name = PrintersLB->GetItems()->Strings(index);
    // Entry 0 is the default entry, whose text is returned unchanged.
    if (index == 0) return name;
    TfrxPrinters* printers = frxGetPrinters();
    const int i = printers->IndexOf(name);
    // A name that is not found among the printers, or has no port, is shown bare.
    if (i < 0 || printers->Items(i)->Port().empty()) return name;
    return name + " " + frxEditorText("rePrnOnPort") + " " + printers->Items(i)->Port();
}

void TfrxReportEditorForm::UpdatePictureStretch() {
    TPicture* p = PictureImg->GetPicture();
    // An empty picture has no size larger than the control, so it is not stretched.
    PictureImg->SetStretch(p->GetWidth() > PictureImg->GetWidth() || p->GetHeight() > PictureImg->GetHeight());
}

void TfrxReportEditorForm::FormShow() {
    if (!Report) return;
    TStrings* items = PrintersLB->GetItems();
    // The list is rebuilt on every show so entries are not added twice.
    items->Clear();
    items->Add(frxGetResources()->Get("prDefault"));
    items->AddStrings(frxGetPrinters()->Printers());
    // If the stored printer name is not in the list, IndexOf gives -1 and no row is selected;
    // Apply then leaves the printer unchanged.
    PrintersLB->SetItemIndex(items->IndexOf(Report->GetPrintOptions()->Printer));
    CollateCB->SetChecked(Report->GetPrintOptions()->Collate);
    CopiesE->SetText(std::to_string(Report->GetPrintOptions()->Copies));
    DoublePassCB->SetChecked(Report->GetEngineOptions()->DoublePass);
    PrintIfEmptyCB->SetChecked(Report->GetEngineOptions()->PrintIfEmpty);
    TfrxReportOptions* o = Report->GetReportOptions();
    PasswordE->SetText(o->Password);
    NameE->SetText(o->Name);
    AuthorE->SetText(o->Author);
    DescriptionE->GetLines()->Assign(o->GetDescription());
    PictureImg->GetPicture()->Assign(o->GetPicture());
    UpdatePictureStretch();
    MajorE->SetText(o->VersionMajor);
    MinorE->SetText(o->VersionMinor);
    ReleaseE->SetText(o->VersionRelease);
    BuildE->SetText(o->VersionBuild);
    // The dates are only displayed; Apply never writes them.
    Created1L->SetCaption(DateTimeToStr(o->CreateDate));
    Modified1L->SetCaption(DateTimeToStr(o->LastChange));
}

// An empty result means valid; otherwise it is the message to show. Because the text is trimmed, "
// 3 " passes, while "abc" and "0" are refused.
std::string TfrxReportEditorForm::Validate() const {
    int32_t copies = 0;
    // Sound: a copy count below 1 is refused like text that is no number.
    if (!TryStrToInt(Trim(CopiesE->GetText()), copies) || copies < 1) return frxEditorText("edCopies");
    return "";
}

void TfrxReportEditorForm::Apply() {
    // The check is repeated so that a direct call cannot write a bad copy count; when it fails,
    // nothing at all is written.
    if (!Report || !Validate().empty()) return;
    TfrxPrintOptions* print = Report->GetPrintOptions();
    if (const int i = PrintersLB->GetItemIndex(); i >= 0) {
        print->Printer = PrintersLB->GetItems()->Strings(i);
        // The report switches to the named printer only after the name has been stored.
        Report->SelectPrinter();
    }
    print->Collate = CollateCB->GetChecked();
    // This conversion cannot fail here, since Validate accepted the same trimmed text.
    print->Copies = StrToInt(Trim(CopiesE->GetText()));
    Report->GetEngineOptions()->DoublePass = DoublePassCB->GetChecked();
    Report->GetEngineOptions()->PrintIfEmpty = PrintIfEmptyCB->GetChecked();
    TfrxReportOptions* o = Report->GetReportOptions();
    o->Password = PasswordE->GetText();
    o->Name = NameE->GetText();
    o->Author = AuthorE->GetText();
    o->SetDescription(DescriptionE->GetLines());
    o->SetPicture(PictureImg->GetPicture());
    o->VersionMajor = MajorE->GetText();
    o->VersionMinor = MinorE->GetText();
    o->VersionRelease = ReleaseE->GetText();
    o->VersionBuild = BuildE->GetText();
}

void TfrxReportEditorForm::PictureBClick() {
    // The editor works on a copy; the image here is replaced only on OK, and the report itself
    // only later through Apply.
    TfrxPictureEditorForm editor(GetOwner() ? GetOwner() : this);
    editor.Picture()->Assign(PictureImg->GetPicture());
    if (editor.ShowModal() != mrOk) return;
    PictureImg->GetPicture()->Assign(editor.Picture());
    UpdatePictureStretch();
}
