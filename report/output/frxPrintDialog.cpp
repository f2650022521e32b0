/*
 * Builds and runs the print dialog, where the user picks the printer, the pages, the copies and
 * odd/even printing. The constructor lays the controls out from a row table, draws the printer and
 * copies pictures, wires the events and loads the localised texts. FormShow fills the printer list
 * from the global printers and remembers which one was current. OkBClick keeps the dialog open
 * while the copies or the page list are wrong, and FormHide then asks for a file or, on cancel,
 * undoes the printer changes. frxExecutePrintDialog seeds the dialog from the report's print
 * options and reads the choices back, and frxRegisterPrintDialog installs it as the report's
 * print-dialog hook.
 */
#include "report/output/frxPrintDialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxGraphicDrawing.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxText.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxFormBuilder.h"
#include "report/output/frxPrinterProperties.h"

KAROMIL_IMPLEMENT_CLASS(TfrxPrintDialog, TForm)

namespace {
// A small printer, drawn for this dialog; its white background is the transparent colour.
void DrawPrinterPicture(TBitmap* b) {
    b->SetSize(16, 16);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 16, 16));
    c->Brush()->SetColor(clSilver);
    c->Pen()->SetColor(clBlack);
    // The silver body is drawn first, so the two sheets above it (rows 1 to 7) and below it (rows
    // 11 to 15) overlap its top and bottom edges with their own frames.
    c->Rectangle(1, 6, 15, 13);
    c->Brush()->SetColor(clWhite);
    c->Rectangle(4, 1, 12, 7);
    c->Rectangle(4, 11, 12, 15);
    c->SetPixel(12, 8, clLime);
    b->SetTransparentColor(clWhite);
}

// Three numbered sheets in one stack; collated copies show 1 2 3 / 1 2 3, the other 1 1 / 2 2 / 3 3.
void DrawCopiesPicture(TBitmap* b, bool collated) {
    b->SetSize(100, 48);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 100, 48));
    c->Font()->SetName("Tahoma");
    c->Font()->SetHeight(-9);
    // Row 0 is the collated order and row 1 the uncollated one; sheet i of stack s reads entry s *
    // 3 + i.
    const int order[2][6] = {{1, 2, 3, 1, 2, 3}, {1, 1, 2, 2, 3, 3}};
    for (int stack = 0; stack < 2; ++stack)
        for (int i = 0; i < 3; ++i) {
            // Each stack steps its sheets 9 pixels right and 6 down: stack 0 puts its sheets at
            // (4,4), (13,10) and (22,16). Stack 1 starts at x = 52, and its last sheet ends at
            // (90,42), inside the 100 x 48 bitmap.
            const int x = 4 + stack * 48 + i * 9, y = 4 + i * 6;
            c->Brush()->SetColor(clWindow);
            c->Pen()->SetColor(clBlack);
            c->Rectangle(x, y, x + 20, y + 26);
            // A clear brush keeps the digit from painting a background box over the sheet; the
            // solid style is restored for the next sheet's fill.
            c->Brush()->SetStyle(bsClear);
            c->TextOut(x + 7, y + 13, IntToStr(order[collated ? 0 : 1][stack * 3 + i]));
            c->Brush()->SetStyle(bsSolid);
        }
    b->SetTransparentColor(clWhite);
}
}  // namespace

TfrxPrintDialog::TfrxPrintDialog(TComponent* owner) : TForm(owner) {
    TFormLoader loader(this);
    SetName("frxPrintDialog");
    SetCaption("Print");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    SetClientWidth(477);
    SetClientHeight(279);  // room for the page-range hint's three lines
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);

    using F = TfrxPrintDialog;
    constexpr TfrxField<F> form;
    // Each row gives a field, its name, its parent (the form or one of the three group labels
    // named here), a rectangle and, where given, a caption and a click handler.
    constexpr auto printer = frxField<&F::Label12>, pages = frxField<&F::Label1>, copies = frxField<&F::Label2>;
    // Sound: the check boxes, the hint and the groups holding them are as large as their Czech
    // texts, which are longer than the English ones of the window's stock sizes; sized so, they
    // would cut their texts.
    const TfrxControlRow<F> rows[] = {
        {frxField<&F::PrinterImg>, "PrinterImg", form, {440, 248, 16, 16}, nullptr, {}, {}, false},
        {printer, "Label12", form, {8, 4, 461, 97}, "Printer"},
        {frxField<&F::PrintersCB>, "PrintersCB", printer, {12, 20, 341, 22}, nullptr, &F::PrintersCBClick},
        {frxField<&F::PropButton>, "PropButton", printer, {362, 18, 89, 25}, "Properties...", &F::PropButtonClick},
        {frxField<&F::TypeL>, "TypeL", printer, {12, 52, 40, 13}, "Type:"},
        {frxField<&F::WhereL>, "WhereL", printer, {12, 72, 40, 13}, "Where:"},
        {frxField<&F::TypeL1>, "TypeL1", printer, {60, 52, 200, 13}},
        {frxField<&F::WhereL1>, "WhereL1", printer, {60, 72, 200, 13}},
        {frxField<&F::FileCB>, "FileCB", printer, {268, 52, 185, 17}, "Print to file"},
        {frxField<&F::ReverseCB>, "ReverseCB", printer, {268, 72, 185, 17}, "Reverse pages"},

        {pages, "Label1", form, {8, 104, 233, 137}, "Pages"},
        {frxField<&F::AllRB>, "AllRB", pages, {12, 18, 209, 17}, "All"},
        {frxField<&F::CurPageRB>, "CurPageRB", pages, {12, 38, 209, 17}, "Current page"},
        {frxField<&F::PageNumbersRB>, "PageNumbersRB", pages, {12, 58, 81, 17}, "Pages:",
            [](F& f) {
                // Focusing the edit also fires its OnEnter, which checks this button again.
                if (f.PageNumbersE->CanFocus()) f.PageNumbersE->SetFocus();
            }},
        {frxField<&F::PageNumbersE>, "PageNumbersE", pages, {96, 56, 125, 21}},
        {frxField<&F::DescrL>, "DescrL", pages, {12, 82, 209, 48},
            "Enter page numbers and/or page ranges, separated by commas. For example, 1,3,5-12"},

        {copies, "Label2", form, {248, 104, 221, 137}, "Copies"},
        {frxField<&F::CopiesL>, "CopiesL", copies, {12, 22, 100, 13}, "Number of copies"},
        {frxField<&F::CopiesE>, "CopiesE", copies, {128, 18, 49, 21}, "1"},
        {frxField<&F::UpDown1>, "UpDown1", copies, {177, 18, 15, 21}},
        {frxField<&F::CopiesPB>, "CopiesPB", copies, {12, 52, 100, 48}},
        {frxField<&F::CollateCB>, "CollateCB", copies, {128, 66, 17, 17}, nullptr, &F::CollateCBClick},
        {frxField<&F::CollateL>, "CollateL", copies, {148, 68, 60, 13}, "Collate", &F::CollateLClick},
        {frxField<&F::CollateImg>, "CollateImg", copies, {0, 0, 100, 48}, nullptr, {}, {}, false},
        {frxField<&F::NonCollateImg>, "NonCollateImg", copies, {0, 0, 100, 48}, nullptr, {}, {}, false},

        {frxField<&F::PrintL>, "PrintL", form, {8, 252, 24, 13}, "Print"},
        {frxField<&F::PrintPagesCB>, "PrintPagesCB", form, {40, 248, 145, 21}},
        {frxField<&F::OkB>, "OkB", form, {312, 246, 75, 25}, "OK", &F::OkBClick},
        {frxField<&F::CancelB>, "CancelB", form, {394, 246, 75, 25}, "Cancel"},
        {frxField<&F::FileDlg>, "FileDlg"},
    };
    frxBuildRows(loader, *this, rows);

    DrawPrinterPicture(PrinterImg->GetPicture()->Bitmap());
    // Owner-drawn items 16 pixels high leave room for the 16 x 16 printer picture drawn beside
    // each name.
    PrintersCB->SetStyle(csOwnerDrawFixed);
    PrintersCB->SetItemHeight(16);
    PrintersCB->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        PrintersCBDrawItem(c, i, r, st);
    };
    // The type and port labels keep their fixed 200-pixel width, so a long name cannot push them
    // into the check boxes on their right.
    for (TLabel* l : {TypeL1, WhereL1}) l->SetAutoSize(false);
    AllRB->SetChecked(true);
    PageNumbersE->OnEnter = [this](TObject*) { PageNumbersRB->SetChecked(true); };
    // Typing chooses the page list even when the box had the focus already.
    PageNumbersE->OnChange = [this](TObject*) {
        if (PageNumbersE->Focused()) PageNumbersRB->SetChecked(true);
    };
    DescrL->SetAutoSize(false);
    DescrL->SetWordWrap(true);
    UpDown1->SetMin(1);
    UpDown1->SetMax(9999);
    UpDown1->SetPosition(1);
    UpDown1->SetWrap(false);
    // The up-down is tied to CopiesE after its range and position are set, so the edit shows the
    // position, starting at 1.
    UpDown1->SetAssociate(CopiesE);
    CopiesPB->OnPaint = [this](TObject* s) { CopiesPBPaint(s); };
    CollateCB->SetChecked(true);
    // The second press of a quick pair arrives as a double click, so it toggles as well.
    CollateL->OnDblClick = [this](TObject* s) { CollateLClick(s); };
    DrawCopiesPicture(CollateImg->GetPicture()->Bitmap(), true);
    DrawCopiesPicture(NonCollateImg->GetPicture()->Bitmap(), false);
    PrintPagesCB->SetStyle(csDropDownList);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
    FileDlg->SetFilter("Printer files (*.prn)|*.prn");
    FileDlg->SetTitle("Print To File");
    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
    loader.Finish();

    // FormCreate: the localised texts and the odd/even choices.
    TfrxResources* res = frxGetResources();
    res->LocalizeForm(this);
    PrintPagesCB->GetItems()->Clear();
    // The items are added in the order of the print-pages values, because the item index is cast
    // to and from them when the dialog is filled and read.
    for (const char* key : {"ppAll", "ppOdd", "ppEven"}) PrintPagesCB->GetItems()->Add(res->Get(key));
    PrintPagesCB->SetItemIndex(0);
}

void TfrxPrintDialog::FormShow(TObject*) {
    TfrxPrinters* printers = frxGetPrinters();
    PrintersCB->SetItems(printers->Printers());
    PrintersCB->SetItemIndex(printers->PrinterIndex());
    // Shows the type and port of the selected printer and makes it the current one.
    PrintersCBClick(nullptr);
    // Remembered so that FormHide can restore this printer when the dialog is cancelled.
    FOldPrinterIndex = printers->PrinterIndex();
    // Repaints the copies picture for the collate state set before ShowModal.
    CollateCBClick(nullptr);
    // Places the odd/even list 11 pixels right of the label, whatever width its localised text
    // gave it.
    PrintPagesCB->SetLeft(PrintL->GetLeft() + PrintL->GetWidth() + 11);
}

void TfrxPrintDialog::PrintersCBClick(TObject*) {
    TfrxPrinters* printers = frxGetPrinters();
    // With no item selected (index -1), the printers' current printer stays as it is. A selection
    // changes the global current printer at once, which is why FormHide restores it on cancel.
    if (PrintersCB->GetItemIndex() >= 0) printers->SetPrinterIndex(PrintersCB->GetItemIndex());
    TfrxCustomPrinter* printer = printers->GetCurrentPrinter();
    TypeL1->SetCaption(printer->Name());
    WhereL1->SetCaption(printer->Port());
    // Sound: a printer with nothing to set (the virtual printer, one that could not be opened)
    // greys the button instead of offering one that does nothing.
    auto* real = dynamic_cast<TfrxPrinter*>(printer);
    PropButton->SetEnabled(real && real->HasDevMode());
}

void TfrxPrintDialog::PropButtonClick(TObject*) {
    TfrxCustomPrinter* printer = frxGetPrinters()->GetCurrentPrinter();
    // An empty or non-numeric entry counts as 1, as does anything below 1. The properties dialog
    // may change the count, and only an accepted change is written back to both the up-down and
    // the edit.
    int copies = std::max(1, StrToIntDef(Trim(CopiesE->GetText()), 1));
    if (printer->PropertiesDlg(copies)) {
        UpDown1->SetPosition(copies);
        CopiesE->SetText(IntToStr(copies));
    }
}

void TfrxPrintDialog::PrintersCBDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState) {
    TCanvas* c = PrintersCB->Canvas();
    c->FillRect(rect);
    frxDrawTransparent(c, rect.Left + 2, rect.Top, PrinterImg->GetPicture()->Bitmap());
    // The name starts at x + 24, past the picture drawn at x + 2.
    c->TextOut(rect.Left + 24, rect.Top + 1, PrintersCB->GetItems()->Get(index));
}

void TfrxPrintDialog::CollateLClick(TObject*) { CollateCB->SetChecked(!CollateCB->GetChecked()); }

void TfrxPrintDialog::CollateCBClick(TObject*) { CopiesPB->Invalidate(); }

void TfrxPrintDialog::CopiesPBPaint(TObject*) {
    TCanvas* c = CopiesPB->Canvas();
    c->Brush()->SetColor(clWindow);
    c->FillRect(CopiesPB->GetClientRect());
    TImage* shown = CollateCB->GetChecked() ? CollateImg : NonCollateImg;
    frxDrawTransparent(c, 0, 0, shown->GetPicture()->Bitmap());
}

void TfrxPrintDialog::OkBClick(TObject*) {
    // Sound: the list and the copies are checked before the dialog closes, so a wrong entry is
    // said at once and can be mended, instead of failing (or printing nothing) afterwards.
    std::string error = frxCheckCopies(CopiesE->GetText());
    // The copies are checked first; the page list is checked only when no copies error was found
    // and "Pages:" is chosen. `wrong` follows the check that was run last, so the focus goes to
    // the field named in the message.
    TWinControl* wrong = CopiesE;
    if (error.empty() && PageNumbersRB->GetChecked()) {
        error = frxCheckPageNumbers(PageNumbersE->GetText(), PageCount);
        wrong = PageNumbersE;
    }
    if (error.empty()) return;
    // OK carries mrOk as its modal result; resetting it to mrNone here keeps the dialog open after
    // the message.
    SetModalResult(mrNone);
    frxErrorMsg(error);
    if (wrong->CanFocus()) wrong->SetFocus();
}

void TfrxPrintDialog::FormHide(TObject*) {
    TfrxPrinters* printers = frxGetPrinters();
    if (GetModalResult() == mrOk) {
        TfrxCustomPrinter* printer = printers->GetCurrentPrinter();
        // The file name is cleared each time, so a file chosen for an earlier print is not used
        // again.
        printer->SetFileName("");
        if (FileCB->GetChecked()) {
            // The extension is forced, so "out.txt" becomes "out.prn"; dismissing the file dialog
            // turns the whole print into a cancel.
            if (FileDlg->Execute()) printer->SetFileName(ChangeFileExt(FileDlg->GetFileName(), ".prn"));
            else SetModalResult(mrCancel);
        }
    } else {
        // What was chosen in a printer's properties belonged to this print only.
        for (int i = 0; i < printers->Count(); ++i)
            if (auto* real = dynamic_cast<TfrxPrinter*>(printers->GetItem(i))) real->SetChoices({});
        if (FOldPrinterIndex >= 0 && FOldPrinterIndex != printers->PrinterIndex())
            printers->SetPrinterIndex(FOldPrinterIndex);
    }
}

bool frxExecutePrintDialog(const TfrxPrintOptions& options, int pageCount, TfrxPrintChoices& choices) {
    auto dialog = std::make_unique<TfrxPrintDialog>(Application);
    dialog->PageCount = pageCount;
    // Through the associate, this also puts the count into CopiesE, which is read back below.
    dialog->UpDown1->SetPosition(options.Copies);
    dialog->CollateCB->SetChecked(options.Collate);
    dialog->PageNumbersE->SetText(options.PageNumbers);
    dialog->PrintPagesCB->SetItemIndex(int(options.PrintPages));
    dialog->ReverseCB->SetChecked(options.Reverse);
    if (dialog->ShowModal() != mrOk) return false;
    // The text has already passed frxCheckCopies when the dialog was confirmed.
    choices.Copies = StrToInt(dialog->CopiesE->GetText());
    choices.Collate = dialog->CollateCB->GetChecked();
    choices.CurrentPage = dialog->CurPageRB->GetChecked();
    choices.PageNumbers = dialog->PageNumbersRB->GetChecked() ? dialog->PageNumbersE->GetText() : std::string();
    // A list with nothing selected (-1) falls back to the first value.
    choices.PrintPages = TfrxPrintPages(std::max(0, dialog->PrintPagesCB->GetItemIndex()));
    choices.Reverse = dialog->ReverseCB->GetChecked();
    return true;
}

void frxRegisterPrintDialog() {
    frxSetPrinterPropertiesDialog(frxExecutePrinterProperties);
    // Printing a prepared report asks through the print dialog: the choices come back to the
    // prepared pages as they were made ("Current page" as the current range, whose page the
    // prepared pages hold).
    frxPrintDialogClass() = [](TfrxReport* report, TfrxPrintDialogValues& values) {
        TfrxCustomPreviewPages* pages = report->PreviewPages();
        TfrxPrintChoices choices;
        if (!frxExecutePrintDialog(*report->GetPrintOptions(), pages ? pages->GetCount() : 0, choices)) return false;
        values.Copies = choices.Copies;
        values.Collate = choices.Collate;
        values.PageNumbers = choices.PageNumbers;
        values.PrintPages = choices.PrintPages;
        values.Reverse = choices.Reverse;
        // "Current page" wins. Otherwise an empty page list means all pages, and it is empty
        // whenever "Pages:" was not chosen (see frxExecutePrintDialog).
        values.Range = choices.CurrentPage ? TfrxPrintDialogValues::prCurrent
            : choices.PageNumbers.empty()  ? TfrxPrintDialogValues::prAll
                                           : TfrxPrintDialogValues::prNumbers;
        return true;
    };
}

std::string frxCheckCopies(const std::string& text) {
    int32_t n = 0;
    std::string s = Trim(text);
    // Only digits are allowed after trimming: " 12 " passes, while "+3", "-1" and "3x" fail.
    // TryStrToInt rejects values too large for 32 bits, and 0 fails the n < 1 test.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || !TryStrToInt(s, n) || n < 1)
        return "Počet kopií musí být celé číslo od 1 výše.";
    return {};
}
