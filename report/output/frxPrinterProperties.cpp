/*
 * Builds and runs the printer properties dialog, which lists a printer's papers, paper sources and
 * duplex modes and edits a copy count. Each of the three combo boxes starts with a "Podle sestavy"
 * item. A parallel vector (FPapers, FBins, FDuplex) holds the value behind every item, with -1 for
 * that first one. Fill rebuilds the items and vectors and selects the incoming choices, and Read
 * maps the selections back through the same vectors. frxExecutePrinterProperties runs Fill,
 * ShowModal and Read in that order.
 */
#include "report/output/frxPrinterProperties.h"

#include <algorithm>
#include <memory>

#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxFormBuilder.h"
#include "report/output/frxPrintDialog.h"

KAROMIL_IMPLEMENT_CLASS(TfrxPrinterPropertiesForm, TForm)

namespace {
constexpr const char* kAsReport = "Podle sestavy";

// Selects the item whose value equals value. A value the list lacks, such as a paper this printer
// does not offer, falls back to item 0, "Podle sestavy". Example: values {-1, 9, 1} with value 1
// selects index 2.
void Select(TComboBox* box, const std::vector<int>& values, int value) {
    const auto at = std::find(values.begin(), values.end(), value);
    box->SetItemIndex(at == values.end() ? 0 : int(at - values.begin()));
}

// Gives -1, the same as "Podle sestavy", when no item is selected.
int Selected(const TComboBox* box, const std::vector<int>& values) {
    const int i = box->GetItemIndex();
    return i < 0 || i >= int(values.size()) ? -1 : values[size_t(i)];
}
}  // namespace

TfrxPrinterPropertiesForm::TfrxPrinterPropertiesForm(TComponent* owner) : TForm(owner) {
    TFormLoader loader(this);
    SetName("frxPrinterPropertiesForm");
    SetCaption("Vlastnosti tiskárny");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    SetClientWidth(356);
    SetClientHeight(172);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);

    using F = TfrxPrinterPropertiesForm;
    constexpr TfrxField<F> form;
    const TfrxControlRow<F> rows[] = {
        {frxField<&F::PaperL>, "PaperL", form, {12, 16, 118, 13}, "Formát papíru:"},
        {frxField<&F::PaperCB>, "PaperCB", form, {136, 12, 208, 21}},
        {frxField<&F::BinL>, "BinL", form, {12, 44, 118, 13}, "Zdroj papíru:"},
        {frxField<&F::BinCB>, "BinCB", form, {136, 40, 208, 21}},
        {frxField<&F::DuplexL>, "DuplexL", form, {12, 72, 118, 13}, "Oboustranný tisk:"},
        {frxField<&F::DuplexCB>, "DuplexCB", form, {136, 68, 208, 21}},
        {frxField<&F::CopiesL>, "CopiesL", form, {12, 100, 118, 13}, "Počet kopií:"},
        {frxField<&F::CopiesE>, "CopiesE", form, {136, 96, 49, 21}, "1"},
        {frxField<&F::CopiesUD>, "CopiesUD", form, {185, 96, 15, 21}},
        {frxField<&F::OkB>, "OkB", form, {188, 136, 75, 25}, "OK", &F::OkBClick},
        {frxField<&F::CancelB>, "CancelB", form, {269, 136, 75, 25}, "Zrušit"},
    };
    frxBuildRows(loader, *this, rows);
    for (TComboBox* box : {PaperCB, BinCB, DuplexCB}) box->SetStyle(csDropDownList);
    CopiesUD->SetMin(1);
    CopiesUD->SetMax(9999);
    CopiesUD->SetPosition(1);
    CopiesUD->SetAssociate(CopiesE);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
    loader.Finish();
}

void TfrxPrinterPropertiesForm::Fill(TfrxPrinter* printer, const TfrxPrinterChoices& choices) {
    SetCaption("Vlastnosti tiskárny " + printer->Name());
    // Keeps each box and its vector in step, so item i always has value values[i]. Entries whose
    // value equals skip are left out.
    auto fill = [](TComboBox* box, std::vector<int>& values, TStrings* list, int skip) {
        box->GetItems()->Clear();
        values.clear();
        box->GetItems()->Add(kAsReport);
        values.push_back(-1);
        for (int i = 0; i < list->Count(); ++i) {
            const int value = int(list->ObjectsAsInt(i));
            if (value == skip) continue;
            box->GetItems()->Add(list->Strings(i));
            values.push_back(value);
        }
    };
    // The custom size is no paper a printer holds; it is set on the report's pages.
    fill(PaperCB, FPapers, printer->Papers(), DMPAPER_USER);
    // Bins valued -1 are skipped because -1 already means "Podle sestavy".
    fill(BinCB, FBins, printer->Bins(), -1);
    DuplexCB->GetItems()->Clear();
    // Single-sided is always offered; the two-sided modes join only when the printer's
    // capabilities report duplex.
    FDuplex = {-1, DMDUP_SIMPLEX};
    DuplexCB->GetItems()->Add(kAsReport);
    DuplexCB->GetItems()->Add("Jednostranně");
    if (printer->Capabilities().Duplex) {
        DuplexCB->GetItems()->Add("Oboustranně, otáčet po delší straně");
        DuplexCB->GetItems()->Add("Oboustranně, otáčet po kratší straně");
        FDuplex.push_back(DMDUP_VERTICAL);
        FDuplex.push_back(DMDUP_HORIZONTAL);
    }
    Select(PaperCB, FPapers, choices.Paper);
    Select(BinCB, FBins, choices.Bin);
    Select(DuplexCB, FDuplex, choices.Duplex);
    CopiesUD->SetPosition(std::max(1, choices.Copies));
    CopiesE->SetText(IntToStr(std::max(1, choices.Copies)));
}

TfrxPrinterChoices TfrxPrinterPropertiesForm::Read() const {
    TfrxPrinterChoices c;
    c.Paper = Selected(PaperCB, FPapers);
    c.Bin = Selected(BinCB, FBins);
    c.Duplex = Selected(DuplexCB, FDuplex);
    // Text that is not a number reads as 1. OkBClick rejects bad text before OK can close the
    // dialog.
    c.Copies = StrToIntDef(Trim(CopiesE->GetText()), 1);
    return c;
}

// With an error, the modal result goes back to mrNone so the dialog stays open, the message shows
// and focus returns to the copies box.
void TfrxPrinterPropertiesForm::OkBClick(TObject*) {
    const std::string error = frxCheckCopies(CopiesE->GetText());
    if (error.empty()) return;
    SetModalResult(mrNone);
    frxErrorMsg(error);
    if (CopiesE->CanFocus()) CopiesE->SetFocus();
}

bool frxExecutePrinterProperties(TfrxPrinter* printer, TfrxPrinterChoices& choices) {
    // The form is freed on every path, and choices is written only after OK.
    auto dialog = std::make_unique<TfrxPrinterPropertiesForm>(Application);
    dialog->Fill(printer, choices);
    if (dialog->ShowModal() != mrOk) return false;
    choices = dialog->Read();
    return true;
}
