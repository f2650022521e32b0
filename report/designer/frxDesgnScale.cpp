// Scale, measuring units, grid switches and the status bar of the designer window.

#include <cmath>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/core/frxText.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesgnUnits.h"
#include "report/designer/frxDesgnImages.h"
#include "report/designer/frxDesgnRulers.h"
#include "report/designer/frxDesgnStatusBar.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxReportTree.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxInsp.h"
#include "report/output/frxCtrls.h"

namespace {
int RoundToInt(double v) { return int(std::nearbyint(v)); }
// Uses 96 pixels per 25.4 mm inch: 210 mm gives round(793.7) = 794 px.
int MmToPixels(double mm) { return RoundToInt(mm * 96 / 25.4); }
}  // namespace

void TfrxDesignerForm::SetScale(double value) {
    // Autoscroll stays off while the surface is rescaled. The guard turns it back on on every
    // exit, including an exception.
    ScrollBox->SetAutoScroll(false);
    auto restore = OnScopeExit([this] { ScrollBox->SetAutoScroll(true); });
    // Sound: a scale of 0 or below (typed, stored, or from a zoom in a very narrow window)
    // means the normal size, like 0 itself.
    if (!(value > 0)) value = 1;
    // Zoom is capped at 20, which is 2000%.
    if (value > 20) value = 20;
    Scale = value;
    Workspace->SetScale(Scale);
    // Sound: the box shows the zoom in effect, fractions of a percent included ("12,5%"), not
    // the nearest whole percent, which is not what the page shows.
    ScaleCB->SetText(FormatFloat("0.##", Scale * 100) + "%");
    // The page size and scroll position are recomputed for the new scale.
    UpdatePageDimensions();
}

void TfrxDesignerForm::ScaleCBClick() {
    std::string text;
    auto* page = dynamic_cast<TfrxReportPage*>(Page);
    const int item = ScaleCB->GetItemIndex();
    // Item 6 fits the paper's width, leaving 40 px spare. With a box 834 px wide and A4 at 793.7
    // px: 794 / 793.7 × 100 gives "100".
    if (item == 6 && page) {
        const double pw = page->GetPaperWidth() * 96 / 25.4;
        text = IntToStr(RoundToInt((ScrollBox->GetWidth() - 40) / pw * 100));
    } else if (item == 7 && page) {
        // Item 7 fits the whole page, leaving 20 px spare each way, and takes the smaller of the
        // width and height ratios.
        const double w = ScrollBox->GetWidth() - 20, h = ScrollBox->GetHeight() - 20;
        const double pw = RoundToInt(page->GetPaperWidth() * 96 / 25.4);
        const double ph = RoundToInt(page->GetPaperHeight() * 96 / 25.4);
        text = IntToStr(RoundToInt(100 * (w / pw < h / ph ? w / pw : h / ph)));
    } else text = ScaleCB->GetText();
    // Only the first '%' becomes a space, then every space is removed, so "150 %" becomes "150".
    if (const size_t pc = text.find('%'); pc != std::string::npos) text[pc] = ' ';
    std::erase(text, ' ');
    if (text.empty()) return;
    // Sound: the box shows the zoom in effect (SetScale writes it), not the figure typed: a
    // zoom above the largest or below the smallest is not what the page shows. A typed zoom
    // is taken to the hundredth of a percent the box can show.
    SetScale(std::nearbyint(frxStrToFloat(text) * 100) / 10000);
    if (GetVisible() && ScrollBox->CanFocus()) ScrollBox->SetFocus();
}

void TfrxDesignerForm::SetUnits(int value) {
    // Units outside 0..3 fall back to 0. The table's order follows the ruler enum.
    Units = value >= 0 && value < 4 ? value : 0;
    const TfrxUnitsRow& row = frxUnitsRow(Units);
    StatusBar->GetPanels()->Items(0)->SetText(frxGetResources()->Get(row.NameKey));
    static const TfrxRulerUnits rulerUnits[4] = {ruCM, ruInches, ruPixels, ruChars};
    for (TfrxRuler* ruler : {TopRuler, LeftRuler}) ruler->SetUnits(rulerUnits[Units]);
    Workspace->SetGridType(row.GridType);
    switch (Units) {
    // Grid sizes are stored per unit and converted to pixels: centimetres at 37.7953 px each,
    // inches at 96, pixels as they are. Characters always use the fixed 9.6 by 17 cell.
    case 0: Workspace->GridX = Workspace->GridY = GridSize1 * 37.7953; break;
    case 1: Workspace->GridX = Workspace->GridY = GridSize2 * 96; break;
    case 2: Workspace->GridX = Workspace->GridY = GridSize3; break;
    default: Workspace->GridX = 9.6; Workspace->GridY = 17;
    }
    Workspace->AdjustBands();
    // The selection-change handling is run again only when something is selected.
    if (SelectedObjects()->Count() > 0) DoSelectionChanged(this);
}

// Cycles centimetres, then inches, then pixels, then centimetres again; characters are never
// reached from here. Dialog and character grids keep their units.
void TfrxDesignerForm::CycleUnits() {
    const TfrxGridType grid = Workspace->GetGridType();
    if (grid == gtDialog || grid == gtChar) return;
    SetUnits(Units == 0 ? 1 : Units == 1 ? 2 : 0);
    // Stored so that ApplyPageUnits gives later report pages these units.
    ReportUnits = Units;
}

// Each switch stores its value and keeps the button or menu item and the surface in step.
void TfrxDesignerForm::SetShowGrid(bool value) {
    ShowGrid = value;
    ShowGridB->SetDown(value);
    Workspace->SetShowGrid(value);
}

void TfrxDesignerForm::SetGridAlign(bool value) {
    GridAlign = value;
    AlignToGridB->SetDown(value);
    Workspace->GridAlign = value;
}

void TfrxDesignerForm::SetShowRulers(bool value) {
    ShowRulers = value;
    TopRuler->SetVisible(value);
    LeftRuler->SetVisible(value);
    ShowRulersMI->SetChecked(value);
}

// The guides themselves come with the designer's tools; the switch is kept and shown.
void TfrxDesignerForm::SetShowGuides(bool value) {
    ShowGuides = value;
    ShowGuidesMI->SetChecked(value);
    Workspace->Invalidate();
}

void TfrxDesignerForm::SetWorkspaceColor(TColor value) {
    WorkspaceColor = value;
    // The colour is stored even on a dialog page, whose surface keeps its own colour.
    if (!dynamic_cast<TfrxDialogPage*>(Page)) Workspace->SetColor(value);
}

void TfrxDesignerForm::SetToolsColor(TColor value) {
    ToolsColor = value;
    if (ObjectInspector) ObjectInspector->SetToolsColor(value);
    if (DataTreeForm) DataTreeForm->SetToolsColor(value);
    if (ReportTreeForm) ReportTreeForm->SetToolsColor(value);
}

// Character units convert millimetres to pixels, then divide by the cell and round to whole cells:
// 25.4 mm horizontally is 96 / 9.6 = 10 characters.
double TfrxDesignerForm::mmToUnits(double mm, bool horizontal) const {
    switch (Units) {
    case 0: return mm / 10;
    case 1: return mm / 25.4;
    case 2: return mm * 96 / 25.4;
    default: return std::nearbyint(mm * 3.77953 / (horizontal ? 9.6 : 17));
    }
}

double TfrxDesignerForm::UnitsTomm(double value, bool horizontal) const {
    switch (Units) {
    case 0: return value * 10;
    case 1: return value * 25.4;
    case 2: return value / 96 * 25.4;
    // The inverse rounds to whole cells first, so 2.4 characters horizontally counts as 2 × 9.6
    // px.
    default: return std::nearbyint(value) * (horizontal ? 9.6 : 17) / 3.77953;
    }
}

void TfrxDesignerForm::UpdatePageDimensions() {
    auto* page = dynamic_cast<TfrxReportPage*>(Page);
    if (!page) return;
    // Scrolls to the top left before the origin is set to 10,10 and the page size is given.
    ScrollBox->GetHorzScrollBar()->SetPosition(0);
    ScrollBox->GetVertScrollBar()->SetPosition(0);
    Workspace->SetOrigin(TPoint{10, 10});
    // LargeDesignHeight makes the design height five pages tall: A4's 297 mm (1123 px) becomes
    // 1485 mm, which is 5612 px.
    const double height = page->GetPaperHeight() * (page->LargeDesignHeight ? 5 : 1);
    Workspace->SetPageDimensions(MmToPixels(page->GetPaperWidth()), MmToPixels(height),
        Rect(MmToPixels(page->LeftMargin), MmToPixels(page->TopMargin), MmToPixels(page->RightMargin),
            MmToPixels(page->BottomMargin)));
}

void TfrxDesignerForm::DoNotifyPosition(const TfrxExtRect& r) {
    const TfrxUnitsRow& row = frxUnitsRow(Units);
    const TfrxDesignMode mode = Workspace->Mode();
    double left = r.Left * row.FactorX, top = r.Top * row.FactorY, width = r.Width, height = r.Height;
    if (mode != TfrxDesignMode::dmScale) {
        width *= row.FactorX;
        height *= row.FactorY;
    }
    // Character units show whole cells, truncated rather than rounded.
    if (Units == 3) {
        left = std::trunc(left);
        top = std::trunc(top);
        width = std::trunc(width);
        height = std::trunc(height);
    }
    StatusPosition.clear();
    StatusSize.clear();
    StatusScale.clear();
    auto pair = [](double a, double b) { return Format("%f; %f", {a, b}); };
    // While the mouse is held, or while inserting, the mode decides which fields are shown.
    // Otherwise the page selected on its own shows only its position.
    if (Workspace->MouseHeld() || mode == TfrxDesignMode::dmInsertObject) {
        switch (mode) {
        case TfrxDesignMode::dmMove:
        case TfrxDesignMode::dmSize:
        case TfrxDesignMode::dmSizeBand:
        case TfrxDesignMode::dmInsertObject:
        case TfrxDesignMode::dmInsertLine:
            StatusPosition = pair(left, top);
            StatusSize = pair(width, height);
            break;
        case TfrxDesignMode::dmScale:
            StatusPosition = pair(left, top);
            // The percent signs go in as %s arguments so that Format does not read them as
            // specifiers.
            StatusScale = Format("%s%f; %s%f", {"%", width * 100, "%", height * 100});
            break;
        default: break;
        }
    } else {
        TList* selected = SelectedObjects();
        if (selected->Count() > 0 && static_cast<TObject*>(selected->Items(0)) == Page)
            StatusPosition = pair(left, top);
        else {
            StatusPosition = pair(left, top);
            StatusSize = pair(width, height);
        }
    }
    // The marks stand where the object is, in the units shown (whole characters in characters).
    LeftRuler->SetPosition(top);
    TopRuler->SetPosition(left);
    StatusBar->Invalidate();
}

// The position sits at +2 for its icon and +20 for its text, and the size at +110 and +130. The
// scale text shares the size slot because DoNotifyPosition never fills both.
void TfrxDesignerForm::DrawStatusPanel(TCanvas* canvas, const TRect& rect) {
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(rect);
    TImageList* images = frxGetResources()->GetButtonImages();
    canvas->Font()->Assign(StatusBar->GetFont());
    canvas->Brush()->SetStyle(bsClear);
    if (!StatusPosition.empty()) {
        images->Draw(canvas, rect.Left + 2, rect.Top - 1, dbiStatusPosition, true);
        canvas->TextOut(rect.Left + 20, rect.Top + 1, StatusPosition);
    }
    if (!StatusSize.empty()) {
        images->Draw(canvas, rect.Left + 110, rect.Top - 1, dbiStatusSize, true);
        canvas->TextOut(rect.Left + 130, rect.Top + 1, StatusSize);
    }
    if (!StatusScale.empty()) canvas->TextOut(rect.Left + 110, rect.Top + 1, StatusScale);
}

void TfrxDesignerForm::ApplyPageUnits() {
    // The surface restacks its bands with the new grid: it must know the page first.
    Workspace->Page = Page;
    // Dialog pages always use pixels and their own grid. They set the status text directly and
    // leave ReportUnits and the rulers' units unchanged. DMP pages use characters, other pages use
    // ReportUnits, and no page changes nothing.
    if (dynamic_cast<TfrxDialogPage*>(Page)) {
        Units = 2;
        StatusBar->GetPanels()->Items(0)->SetText(frxGetResources()->Get("dsPix"));
        Workspace->SetGridType(gtDialog);
        Workspace->GridX = Workspace->GridY = GridSize4;
    } else if (dynamic_cast<TfrxDMPPage*>(Page)) SetUnits(3);
    else if (Page) SetUnits(ReportUnits);
}
