/*
 * Builds the parts that export dialogs share (a page range group, OK and Cancel buttons and a save
 * dialog), checks the typed page numbers when OK is pressed, passes the chosen range to the export
 * filter and proposes a file name. CreatePageRange must run before the range methods, and
 * CreateButtons before the file name methods, since those use the controls they create. CountPages
 * must run before OK is pressed, because the page number check tests against PageCount.
 */
#include "report/output/frxExportDialog.h"

#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Shell.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxPlugins.h"
#include "report/core/frxReport.h"
#include "report/core/frxText.h"
#include "report/output/frxErrorBox.h"

KAROMIL_IMPLEMENT_CLASS(TfrxExportDialog, TForm)

TfrxExportDialog::TfrxExportDialog(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);
}

void TfrxExportDialog::CreatePageRange(const TPageRangeLayout& layout) {
    GroupPageRange = Make<TGroupBox>(this, "GroupPageRange", " Page range  ", 4, 4, 253, layout.GroupHeight);
    AllRB = Make<TRadioButton>(GroupPageRange, "AllRB", "All", 12, 20, layout.ChoiceWidth, 17);
    AllRB->SetChecked(true);
    CurPageRB = Make<TRadioButton>(GroupPageRange, "CurPageRB", "Current page", 12, 40, layout.ChoiceWidth, 17);
    PageNumbersRB = Make<TRadioButton>(GroupPageRange, "PageNumbersRB", "Pages:", 12, 60, 77, 17);
    PageNumbersE = Make<TEdit>(GroupPageRange, "PageNumbersE", nullptr, 92, 58, layout.EditWidth, 21);
    // Typing in the field selects the Pages choice, so GetPageRange passes on what was typed.
    PageNumbersE->OnChange = [this](TObject* s) { PageNumbersEChange(s); };
    // Sound: the hint wraps within its own box. Sized to its text as one line, it would run
    // past the group's edge and its end would be cut off.
    DescrL = Make<TLabel>(
        GroupPageRange, "DescrL", nullptr, 12, layout.DescrTop, layout.DescrWidth, layout.DescrHeight);
    DescrL->SetAutoSize(false);
    DescrL->SetWordWrap(true);
    DescrL->SetBounds(12, layout.DescrTop, layout.DescrWidth, layout.DescrHeight);
    DescrL->SetCaption("Enter page numbers and/or page ranges, separated by commas. For example, 1,3,5-12");
}

void TfrxExportDialog::CreateButtons(int okLeft, int cancelLeft, int top) {
    OkB = Make<TButton>(this, "OkB", "OK", okLeft, top, 75, 25);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    OkB->OnClick = [this](TObject* s) { OkBClick(s); };
    CancelB = Make<TButton>(this, "CancelB", "Cancel", cancelLeft, top, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");
}

void TfrxExportDialog::PageNumbersEChange(TObject*) { PageNumbersRB->SetChecked(true); }

// OK's modal result closes the dialog, so setting it back to mrNone keeps the dialog open while
// the error is shown. The text is checked only when Pages is chosen; an empty error means it is
// valid.
void TfrxExportDialog::OkBClick(TObject*) {
    if (!PageNumbersRB->GetChecked()) return;
    const std::string error = frxCheckPageNumbers(PageNumbersE->GetText(), PageCount);
    if (error.empty()) return;
    SetModalResult(mrNone);
    frxErrorMsg(error);
    if (PageNumbersE->CanFocus()) PageNumbersE->SetFocus();
}

void TfrxExportDialog::CountPages(const TfrxCustomExportFilter* filter) {
    const TfrxReport* report = filter->Report;
    // No report, or no preview pages, gives a PageCount of 0.
    PageCount = report && report->PreviewPages() ? report->PreviewPages()->GetCount() : 0;
}

void TfrxExportDialog::GetPageRange(TfrxCustomExportFilter* filter) const {
    filter->CurrentPageOnly = CurPageRB->GetChecked();
    // With All chosen, the filter gets neither CurrentPageOnly nor page numbers.
    filter->PageNumbers = PageNumbersRB->GetChecked() ? PageNumbersE->GetText() : std::string();
}

namespace {

// A report's name as a file name: no folder separators or control characters, no blanks at
// the ends.
std::string AsFileName(const std::string& text) {
    std::string out;
    // The c >= 0 test keeps the bytes of non-ASCII text where char is signed. For example,
    // "Q1/Q2\tsales " becomes "Q1-Q2-sales" after the trim.
    for (char c : text) out += (c == '/' || (c >= 0 && c < ' ')) ? '-' : c;
    return Trim(out);
}

}  // namespace

// The filter's own file name wins, and its folder becomes the start folder. Otherwise the report's
// name is used, then the report file's name. For example, "C:\out\q.pdf" with ".xls" gives
// "q.xls". If all are empty, no name is proposed.
void TfrxExportDialog::OfferFileName(const TfrxCustomExportFilter* filter, const std::string& extension) const {
    std::string base;
    if (!filter->GetFileName().empty()) {
        const std::string folder = ExtractFilePath(filter->GetFileName());
        if (!folder.empty()) SaveDialog1->SetInitialDir(folder);
        base = ChangeFileExt(ExtractFileName(filter->GetFileName()), "");
    } else if (const TfrxReport* report = filter->Report) {
        base = AsFileName(report->GetReportOptions()->Name);
        if (base.empty()) base = ChangeFileExt(ExtractFileName(report->FileName), "");
    }
    if (!base.empty()) SaveDialog1->SetFileName(base + extension);
}

bool TfrxExportDialog::ChooseFileName(TfrxCustomExportFilter* filter) const {
    // A cancelled dialog leaves the filter's file name as it was.
    if (!ExecuteForUserFiles(*SaveDialog1)) return false;
    filter->SetFileName(SaveDialog1->GetFileName());
    return true;
}

void frxOpenExportedFile(const std::string& fileName, const std::string& caption) {
    const std::string why = ShellOpenDocument(fileName);
    // An empty reason means the file opened. Otherwise the warning names the file and gives its
    // full path.
    if (why.empty()) return;
    Application->MessageBox(
        "Soubor „" + ExtractFileName(fileName) + "“ je uložen, ale nepodařilo se ho otevřít: " + why + ".\n" + fileName,
        caption, MB_OK | MB_ICONWARNING);
}
