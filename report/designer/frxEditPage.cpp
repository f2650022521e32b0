/*
 * Builds and runs the page setup dialog for the designer's current report page: paper size and
 * orientation, margins, paper trays, columns and print options. FormShow fills the controls from
 * the page, converting its millimetre values to the designer's units. Afterwards the paper box,
 * the orientation buttons, the size edits and the column spinner update one another; FUpdating
 * stops these updates while code is filling the controls. OK reads every field into a TValues in
 * millimetres and refuses to close at the first bad one. The hide handler then reads the fields
 * again and applies them to the page and to the page of each subreport on it.
 */
#include "report/designer/frxEditPage.h"

#include <cmath>
#include <vector>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxObjects.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/core/frxText.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDesignerServices.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxPageEditorForm, TForm)

struct TfrxPageEditorForm::TValues {
    double Width = 0, Height = 0, Left = 0, Right = 0, Top = 0, Bottom = 0, ColumnWidth = 0;
    std::vector<double> Positions;
};

namespace {
// A sheet with lines of text, upright or lying.
void DrawSheet(TBitmap* b, bool landscape) {
    // The bitmap is 40 by 40, with the sheet centred in it: 30 wide and 40 high upright, or 40 by
    // 30 lying. Upright, the sheet starts at x 5, y 0, and text lines are drawn every 4 pixels
    // from y 5 for as long as y stays below 36.
    const int w = landscape ? 40 : 30, h = landscape ? 30 : 40;
    b->SetSize(40, 40);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, 40, 40));
    const int x = (40 - w) / 2, y = (40 - h) / 2;
    c->Brush()->SetColor(clWhite);
    c->Pen()->SetColor(clBlack);
    c->Rectangle(x, y, x + w, y + h);
    for (int line = y + 5; line < y + h - 4; line += 4) {
        c->MoveTo(x + 4, line);
        c->LineTo(x + w - 4, line);
    }
}

// Resource keys for the unit label text, indexed by the designer's design units 0 to 3.
const char* const kUnitKeys[] = {"uCm", "uInch", "uPix", "uChar"};
}  // namespace

TfrxPageEditorForm::TfrxPageEditorForm(TfrxCustomDesigner* designer) : TForm(designer), FDesigner(designer) {
    TFormLoader loader(this);
    SetName("frxPageEditorForm");
    SetCaption("Nastavení stránky");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    SetClientWidth(307);
    SetClientHeight(410);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);

    using F = TfrxPageEditorForm;
    constexpr auto pc = frxField<&F::PageControl1>, ts1 = frxField<&F::TabSheet1>, ts2 = frxField<&F::TabSheet2>;
    const TfrxControlRow<F> tabs[] = {
        {pc, "PageControl1", {}, {4, 4, 299, 366}},
        {ts1, "TabSheet1", pc, {}, "Papír"},
        {ts2, "TabSheet2", pc, {}, "Další volby"},
    };
    frxBuildRows(loader, *this, tabs);
    TabSheet1->SetPageControl(PageControl1);
    TabSheet2->SetPageControl(PageControl1);

    constexpr auto size = frxField<&F::SizeGB>, orient = frxField<&F::OrientationGB>, margins = frxField<&F::MarginsGB>,
                   source = frxField<&F::SourceGB>, columns = frxField<&F::ColumnsGB>, other = frxField<&F::OtherGB>;
    const TfrxControlRow<F> rows[] = {
        {size, "SizeGB", ts1, {4, 2, 283, 96}, "Velikost"},
        {frxField<&F::SizeCB>, "SizeCB", size, {10, 18, 263, 21}, nullptr, &F::SizeCBClick},
        {frxField<&F::WidthL>, "WidthL", size, {10, 48, 60, 13}, "Šířka"},
        {frxField<&F::WidthE>, "WidthE", size, {76, 44, 60, 21}},
        {frxField<&F::UnitL1>, "UnitL1", size, {142, 48, 30, 13}, "cm"},
        {frxField<&F::HeightL>, "HeightL", size, {10, 72, 60, 13}, "Výška"},
        {frxField<&F::HeightE>, "HeightE", size, {76, 68, 60, 21}},
        {frxField<&F::UnitL2>, "UnitL2", size, {142, 72, 30, 13}, "cm"},

        {orient, "OrientationGB", ts1, {4, 100, 283, 62}, "Orientace"},
        {frxField<&F::PortraitImg>, "PortraitImg", orient, {10, 16, 40, 40}},
        {frxField<&F::LandscapeImg>, "LandscapeImg", orient, {10, 16, 40, 40}},
        {frxField<&F::PortraitRB>, "PortraitRB", orient, {70, 18, 120, 17}, "Na výšku", &F::PortraitRBClick},
        {frxField<&F::LandscapeRB>, "LandscapeRB", orient, {70, 38, 120, 17}, "Na šířku", &F::PortraitRBClick},

        {margins, "MarginsGB", ts1, {4, 164, 283, 72}, "Okraje"},
        {frxField<&F::LeftL>, "LeftL", margins, {10, 22, 40, 13}, "Levý"},
        {frxField<&F::MarginLeftE>, "MarginLeftE", margins, {56, 18, 50, 21}},
        {frxField<&F::UnitL3>, "UnitL3", margins, {110, 22, 24, 13}, "cm"},
        {frxField<&F::TopL>, "TopL", margins, {10, 46, 40, 13}, "Horní"},
        {frxField<&F::MarginTopE>, "MarginTopE", margins, {56, 42, 50, 21}},
        {frxField<&F::UnitL4>, "UnitL4", margins, {110, 46, 24, 13}, "cm"},
        {frxField<&F::RightL>, "RightL", margins, {146, 22, 40, 13}, "Pravý"},
        {frxField<&F::MarginRightE>, "MarginRightE", margins, {192, 18, 50, 21}},
        {frxField<&F::UnitL5>, "UnitL5", margins, {246, 22, 24, 13}, "cm"},
        {frxField<&F::BottomL>, "BottomL", margins, {146, 46, 40, 13}, "Dolní"},
        {frxField<&F::MarginBottomE>, "MarginBottomE", margins, {192, 42, 50, 21}},
        {frxField<&F::UnitL6>, "UnitL6", margins, {246, 46, 24, 13}, "cm"},

        {source, "SourceGB", ts1, {4, 238, 283, 72}, "Zdroj papíru"},
        {frxField<&F::Tray1L>, "Tray1L", source, {10, 22, 90, 13}, "První stránka"},
        {frxField<&F::Tray1CB>, "Tray1CB", source, {104, 18, 169, 21}},
        {frxField<&F::Tray2L>, "Tray2L", source, {10, 46, 90, 13}, "Další stránky"},
        {frxField<&F::Tray2CB>, "Tray2CB", source, {104, 42, 169, 21}},

        {columns, "ColumnsGB", ts2, {4, 2, 283, 150}, "Sloupce"},
        {frxField<&F::ColumnsNumberL>, "ColumnsNumberL", columns, {10, 22, 90, 13}, "Počet"},
        {frxField<&F::ColumnsNumberE>, "ColumnsNumberE", columns, {104, 18, 44, 21}, "0"},
        {frxField<&F::UpDown1>, "UpDown1", columns, {148, 18, 16, 21}, nullptr, {}},
        {frxField<&F::ColumnWidthL>, "ColumnWidthL", columns, {10, 46, 90, 13}, "Šířka"},
        {frxField<&F::ColumnWidthE>, "ColumnWidthE", columns, {104, 42, 60, 21}},
        {frxField<&F::UnitL7>, "UnitL7", columns, {170, 46, 30, 13}, "cm"},
        {frxField<&F::ColumnPositionsL>, "ColumnPositionsL", columns, {10, 70, 90, 13}, "Pozice"},
        {frxField<&F::ColumnPositionsM>, "ColumnPositionsM", columns, {104, 66, 100, 74}},

        {other, "OtherGB", ts2, {4, 156, 283, 126}, "Další"},
        {frxField<&F::PrintOnPrevCB>, "PrintOnPrevCB", other, {10, 18, 265, 17}, "Tisknout na předchozí stránku"},
        {frxField<&F::MirrorMarginsCB>, "MirrorMarginsCB", other, {10, 40, 265, 17}, "Zrcadlové okraje"},
        {frxField<&F::LargeHeightCB>, "LargeHeightCB", other, {10, 62, 265, 17}, "Velká výška při návrhu"},
        {frxField<&F::DuplexL>, "DuplexL", other, {10, 92, 100, 13}, "Oboustranný tisk"},
        {frxField<&F::DuplexCB>, "DuplexCB", other, {124, 88, 149, 21}},

        {frxField<&F::OKB>, "OKB", {}, {146, 378, 75, 25}, "OK", &F::OKBClick},
        {frxField<&F::CancelB>, "CancelB", {}, {227, 378, 75, 25}, "Zrušit"},
    };
    frxBuildRows(loader, *this, rows);
    PageControl1->SetActivePage(TabSheet1);
    // Typing a width or height moves the paper box to its first entry, except while code is
    // filling the edits.
    for (TEdit* e : {WidthE, HeightE}) e->OnChange = [this](TObject* s) { WidthEChange(s); };
    SizeCB->SetDropDownCount(12);
    // The column count can be changed only through the up-down control, which keeps it between 0
    // and 100 and writes it into the edit.
    ColumnsNumberE->SetReadOnly(true);
    UpDown1->SetMin(0);
    UpDown1->SetMax(100);
    UpDown1->SetAssociate(ColumnsNumberE);
    UpDown1->OnClickButton = [this](TObject* s, TUDBtnType) { UpDown1Click(s); };
    ColumnPositionsM->SetScrollBars(ssVertical);
    for (const char* d : {"Ne", "Svisle", "Vodorovně"}) DuplexCB->GetItems()->Add(d);
    DuplexCB->SetStyle(csDropDownList);
    Tray1CB->SetStyle(csDropDownList);
    Tray2CB->SetStyle(csDropDownList);
    // Both pictures sit at the same place in the orientation group; PortraitRBClick shows only the
    // one that matches the checked button.
    DrawSheet(PortraitImg->GetPicture()->Bitmap(), false);
    DrawSheet(LandscapeImg->GetPicture()->Bitmap(), true);
    PortraitRB->SetChecked(true);
    OKB->SetDefault(true);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
    loader.Finish();

    frxGetResources()->LocalizeForm(this);
    TfrxDesignerServices* services = frxDesignerServices(FDesigner);
    const int units = services ? services->DesignUnits() : 0;
    // With no designer services, or a design-units value outside 0 to 3, the first key is used;
    // all seven unit labels then show the same text.
    const std::string unit = frxGetResources()->Get(kUnitKeys[units >= 0 && units <= 3 ? units : 0]);
    for (TLabel* l : {UnitL1, UnitL2, UnitL3, UnitL4, UnitL5, UnitL6, UnitL7}) l->SetCaption(unit);
}

TfrxReportPage* TfrxPageEditorForm::Page() const {
    return FDesigner ? dynamic_cast<TfrxReportPage*>(FDesigner->Page) : nullptr;
}

// Converts millimetres to the designer's units. Without designer services it divides by 10, so 210
// mm shows as 21, and Tomm multiplies by 10 to go back.
double TfrxPageEditorForm::ToUnits(double mm, bool horizontal) const {
    if (TfrxDesignerServices* services = frxDesignerServices(FDesigner)) return services->mmToUnits(mm, horizontal);
    return mm / 10;
}

double TfrxPageEditorForm::Tomm(double units, bool horizontal) const {
    if (TfrxDesignerServices* services = frxDesignerServices(FDesigner)) return services->UnitsTomm(units, horizontal);
    return units * 10;
}

void TfrxPageEditorForm::FormShow(TObject*) {
    TfrxReportPage* page = Page();
    if (!page) return;
    // FUpdating stays true until this function returns. The SetText calls below therefore do not
    // reset the paper box, and the final PortraitRBClick only updates the pictures, because
    // SizeCBClick returns at once.
    TRollback updating(FUpdating, true);
    TfrxCustomPrinter* printer = frxGetPrinters()->GetCurrentPrinter();
    SizeCB->SetItems(printer->Papers());
    // A paper size the current printer does not list falls back to the printer's user-defined
    // entry.
    int index = printer->PaperIndex(page->GetPaperSize());
    if (index < 0) index = printer->PaperIndex(DMPAPER_USER);
    SizeCB->SetItemIndex(index);
    WidthE->SetText(frxFloatToStr(ToUnits(page->GetPaperWidth(), true)));
    HeightE->SetText(frxFloatToStr(ToUnits(page->GetPaperHeight(), false)));
    (page->GetOrientation() == poPortrait ? PortraitRB : LandscapeRB)->SetChecked(true);
    MarginLeftE->SetText(frxFloatToStr(ToUnits(page->LeftMargin, true)));
    MarginRightE->SetText(frxFloatToStr(ToUnits(page->RightMargin, true)));
    MarginTopE->SetText(frxFloatToStr(ToUnits(page->TopMargin, false)));
    MarginBottomE->SetText(frxFloatToStr(ToUnits(page->BottomMargin, false)));
    for (TComboBox* cb : {Tray1CB, Tray2CB}) cb->SetItems(printer->Bins());
    // Both tray boxes list the printer's bins; a bin the printer does not have falls back to the
    // automatic bin.
    for (auto [cb, bin] : {std::pair{Tray1CB, page->Bin}, std::pair{Tray2CB, page->BinOtherPages}}) {
        int i = printer->BinIndex(bin);
        if (i < 0) i = printer->BinIndex(DMBIN_AUTO);
        cb->SetItemIndex(i);
    }
    UpDown1->SetPosition(page->GetColumns());
    ColumnsNumberE->SetText(std::to_string(UpDown1->GetPosition()));
    ColumnWidthE->SetText(frxFloatToStr(ToUnits(page->ColumnWidth, true)));
    ColumnPositionsM->GetLines()->Clear();
    TStrings* positions = page->GetColumnPositions();
    for (int i = 0; i < positions->Count(); ++i) {
        try {
            // Stored positions are millimetre strings shown in design units; for example, "95"
            // shows as 9.5 when no designer services convert.
            ColumnPositionsM->GetLines()->Add(frxFloatToStr(ToUnits(frxStrToFloat(positions->Strings(i)), true)));
        } catch (const EConvertError&) {
            // recovered: a stored position that is no number is shown as it is; OK names it
            ColumnPositionsM->GetLines()->Add(positions->Strings(i));
        }
    }
    PrintOnPrevCB->SetChecked(page->PrintOnPreviousPage);
    MirrorMarginsCB->SetChecked(page->MirrorMargins);
    LargeHeightCB->SetChecked(page->LargeDesignHeight);
    // A duplex value beyond the box's three entries leaves it with no selection, and Apply then
    // keeps the page's value.
    DuplexCB->SetItemIndex(page->Duplex < DuplexCB->GetItems()->Count() ? int(page->Duplex) : -1);
    PortraitRBClick(nullptr);
}

void TfrxPageEditorForm::PortraitRBClick(TObject*) {
    PortraitImg->SetVisible(PortraitRB->GetChecked());
    LandscapeImg->SetVisible(LandscapeRB->GetChecked());
    SizeCBClick(nullptr);
}

void TfrxPageEditorForm::SizeCBClick(TObject*) {
    // The guard keeps this from running while the dialog fills its controls. It also stops the
    // width and height written back at the end from resetting the paper box through WidthEChange.
    if (FUpdating) return;
    TRollback updating(FUpdating, true);
    TfrxCustomPrinter* printer = frxGetPrinters()->GetCurrentPrinter();
    const int code = printer->PaperNameToNumber(SizeCB->GetText());
    // A box that holds no number keeps the page's size for the printer to work from.
    TfrxReportPage* page = Page();
    double w = page ? page->GetPaperWidth() : 0, h = page ? page->GetPaperHeight() : 0;
    try {
        w = Tomm(frxStrToFloat(WidthE->GetText()), true);
    } catch (const EConvertError&) {
        // recovered: the page's width stands in until the box is mended
    }
    try {
        h = Tomm(frxStrToFloat(HeightE->GetText()), false);
    } catch (const EConvertError&) {
        // recovered: the page's height stands in until the box is mended
    }
    // The printer works out the paper size for the chosen paper and orientation, and the edits
    // then show the printer's width and height, so a named paper size replaces typed values.
    const TPrinterOrientation orientation = PortraitRB->GetChecked() ? poPortrait : poLandscape;
    if (code == DMPAPER_USER) printer->SetViewParams(code, orientation, h, w);
    else printer->SetViewParams(code, orientation, w, h);
    WidthE->SetText(frxFloatToStr(ToUnits(printer->PaperWidth(), true)));
    HeightE->SetText(frxFloatToStr(ToUnits(printer->PaperHeight(), false)));
}

void TfrxPageEditorForm::WidthEChange(TObject*) {
    if (FUpdating) return;
    // An edited width or height makes the paper box select its first entry.
    SizeCB->SetItemIndex(0);
}

void TfrxPageEditorForm::UpDown1Click(TObject*) {
    if (FUpdating) return;
    ColumnsNumberE->SetText(std::to_string(UpDown1->GetPosition()));
    // A count of 0 is laid out as one column. The printable width is shared equally, and column i
    // starts at i times that width. For example, a 210 mm page with 10 mm margins on each side and
    // two columns gives 95 mm columns starting at 0 and 95 mm.
    const int n = UpDown1->GetPosition() == 0 ? 1 : UpDown1->GetPosition();
    double w = 0, l = 0, r = 0;
    try {
        w = Tomm(frxStrToFloat(WidthE->GetText()), true);
        l = Tomm(frxStrToFloat(MarginLeftE->GetText()), true);
        r = Tomm(frxStrToFloat(MarginRightE->GetText()), true);
    } catch (const EConvertError&) {
        return;  // recovered: no columns are computed from a box without a number; OK names it
    }
    const double cw = (w - l - r) / n;
    ColumnWidthE->SetText(frxFloatToStr(ToUnits(cw, true)));
    ColumnPositionsM->GetLines()->Clear();
    for (int i = 0; i < n; ++i) ColumnPositionsM->GetLines()->Add(frxFloatToStr(ToUnits(i * cw, true)));
}

// Reads every edit into v in millimetres and checks it. At the first failure it sets message and
// the control to focus, then returns false. Positions are appended, so v must start empty, as it
// does in both callers.
bool TfrxPageEditorForm::ReadValues(TValues& v, std::string& message, TWinControl*& field) const {
    const struct {
        TEdit* Edit;
        const char* Name;
        double* Target;
        bool Horizontal;
    } fields[] = {
        {WidthE, "Šířka papíru", &v.Width, true},
        {HeightE, "Výška papíru", &v.Height, false},
        {MarginLeftE, "Levý okraj", &v.Left, true},
        {MarginRightE, "Pravý okraj", &v.Right, true},
        {MarginTopE, "Horní okraj", &v.Top, false},
        {MarginBottomE, "Dolní okraj", &v.Bottom, false},
        {ColumnWidthE, "Šířka sloupce", &v.ColumnWidth, true},
    };
    for (const auto& f : fields) {
        try {
            *f.Target = Tomm(frxStrToFloat(f.Edit->GetText()), f.Horizontal);
        } catch (const EConvertError&) {
            message = std::string(f.Name) + ": „" + f.Edit->GetText() + "“ není číslo.";
            field = f.Edit;
            return false;
        }
    }
    // The paper must have a positive width and height; if both are wrong, the width edit is the
    // one focused.
    if (v.Width <= 0 || v.Height <= 0) {
        message = "Šířka i výška papíru musí být větší než nula.";
        field = v.Width <= 0 ? WidthE : HeightE;
        return false;
    }
    for (auto [value, edit] : {std::pair{v.Left, MarginLeftE}, std::pair{v.Right, MarginRightE},
             std::pair{v.Top, MarginTopE}, std::pair{v.Bottom, MarginBottomE}})
        if (value < 0) {
            message = "Okraje nesmějí být záporné.";
            field = edit;
            return false;
        }
    // The margins must leave room to print. For example, left and right margins of 10 mm each on a
    // 20 mm wide page fail, and the left-margin edit is focused.
    if (v.Left + v.Right >= v.Width || v.Top + v.Bottom >= v.Height) {
        message = "Okraje zabírají celý papír; pro tisk musí zůstat místo.";
        field = v.Left + v.Right >= v.Width ? MarginLeftE : MarginTopE;
        return false;
    }
    if (v.ColumnWidth < 0) {
        message = "Šířka sloupce nesmí být záporná.";
        field = ColumnWidthE;
        return false;
    }
    TStrings* lines = ColumnPositionsM->GetLines();
    // Each line of the positions memo must be a number; the message counts lines from 1.
    for (int i = 0; i < lines->Count(); ++i) {
        try {
            v.Positions.push_back(Tomm(frxStrToFloat(lines->Strings(i)), true));
        } catch (const EConvertError&) {
            message = "Pozice sloupců, řádek " + std::to_string(i + 1) + ": „" + lines->Strings(i) + "“ není číslo.";
            field = ColumnPositionsM;
            return false;
        }
    }
    return true;
}

void TfrxPageEditorForm::OKBClick(TObject*) {
    // Sound: every field is read and checked before anything is written, so a wrong entry is
    // named and can be mended instead of leaving the page (and its subreports) half changed.
    TValues v;
    std::string message;
    TWinControl* field = nullptr;
    if (!ReadValues(v, message, field)) {
        // mrNone keeps the dialog open. The faulty field is shown on its own tab, with the column
        // fields on the second tab, and is focused when it can take focus.
        SetModalResult(mrNone);
        frxErrorMsg(message);
        if (field) {
            PageControl1->SetActivePage(field == ColumnWidthE || field == ColumnPositionsM ? TabSheet2 : TabSheet1);
            if (field->CanFocus()) field->SetFocus();
        }
        return;
    }
    // The OK button has no modal result of its own, so only this line closes the dialog as OK.
    SetModalResult(mrOk);
}

// Writes v and the dialog's choices to one page. Paper size and trays are stored as the printer's
// codes for the names shown, and the column positions are replaced by the millimetre values
// written as strings. Duplex changes only when an entry is selected.
void TfrxPageEditorForm::Apply(TfrxReportPage* page, const TValues& v) const {
    TfrxCustomPrinter* printer = frxGetPrinters()->GetCurrentPrinter();
    page->SetOrientation(PortraitRB->GetChecked() ? poPortrait : poLandscape);
    page->SetPaperWidth(v.Width);
    page->SetPaperHeight(v.Height);
    page->SetPaperSize(printer->PaperNameToNumber(SizeCB->GetText()));
    page->LeftMargin = v.Left;
    page->RightMargin = v.Right;
    page->TopMargin = v.Top;
    page->BottomMargin = v.Bottom;
    page->Bin = printer->BinNameToNumber(Tray1CB->GetText());
    page->BinOtherPages = printer->BinNameToNumber(Tray2CB->GetText());
    page->SetColumns(UpDown1->GetPosition());
    page->ColumnWidth = v.ColumnWidth;
    page->GetColumnPositions()->Clear();
    for (double p : v.Positions) page->GetColumnPositions()->Add(frxFloatToStr(p));
    page->PrintOnPreviousPage = PrintOnPrevCB->GetChecked();
    page->MirrorMargins = MirrorMarginsCB->GetChecked();
    page->LargeDesignHeight = LargeHeightCB->GetChecked();
    if (DuplexCB->GetItemIndex() >= 0) page->Duplex = TfrxDuplexMode(DuplexCB->GetItemIndex());
}

void TfrxPageEditorForm::FormHide(TObject*) {
    if (GetModalResult() != mrOk) return;
    TfrxReportPage* page = Page();
    if (!page) return;
    TValues v;
    std::string message;
    TWinControl* field = nullptr;
    // The fields are read again because OK kept no values; this succeeds, since OK closes only
    // after ReadValues has passed.
    if (!ReadValues(v, message, field)) return;  // refused by OK already
    Apply(page, v);
    TList* all = page->GetAllObjects();
    // The subreport pages are gathered before any page is changed, then each one receives the same
    // values as the main page.
    std::vector<TfrxReportPage*> subpages;
    for (int i = 0; i < all->Count(); ++i)
        if (auto* sub = dynamic_cast<TfrxSubreport*>(static_cast<TObject*>(all->Items(i))))
            if (sub->GetPage()) subpages.push_back(sub->GetPage());
    for (TfrxReportPage* p : subpages) Apply(p, v);
}
