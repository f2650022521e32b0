/*
 * Keeps a report page's paper size, orientation, margins, columns, guides and background, and
 * links a subreport view to the page it prints. Paper width and height are held in millimetres,
 * and each change to them goes through UpdateDimensions, which sets the component's own width and
 * height to the paper in pixels. AlignChildren narrows the width to the printable area while bands
 * are laid out, then restores it. The background is a picture view owned by the page, and the
 * page's colour, picture and frame properties forward to it. A page and a subreport point at each
 * other through Subreport and FPage; TfrxSubreport::SetPage keeps the two in step, and free
 * notifications clear them.
 */
#include "report/core/frxReportPage.h"

#include <utility>

#include "platform/classes/StringList.h"
#include "platform/gui/Bitmaps.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxObjects.h"
#include "report/core/frxOptions.h"
#include "report/core/frxRes.h"

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxReportPage, TfrxPage)

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxSubreport, TfrxView)

// --- TfrxReportPage ------------------------------------------------------------------------

TfrxReportPage::TfrxReportPage(TComponent* owner)
    : TfrxPage(owner), FColumnPositions(std::make_unique<TStringList>()), FHGuides(std::make_unique<TStringList>()),
      FVGuides(std::make_unique<TStringList>()), FBackground(std::make_unique<TfrxPictureView>(nullptr)),
      FHBands(std::make_unique<TList>()), FVBands(std::make_unique<TList>()) {
    FBackground->Color = clTransparent;
    FBackground->KeepAspectRatio = false;
    FOrientation = poPortrait;
    // Orientation is set first, so the lookup sees portrait and stores the table's width and
    // height unswapped.
    SetPaperSize(9);
    NamePrefix = "Page";
}

TfrxReportPage::~TfrxReportPage() {
    // Unregisters from the linked dataset first, so the dataset keeps no notification link to a
    // page being destroyed.
    if (FDataSet) FDataSet->RemoveFreeNotification(this);
    // The children go while this is still a whole page: a subreport among them that prints
    // this very page unlinks itself from it.
    TfrxComponent::Clear();
}

std::string TfrxReportPage::GetDescription() const { return frxGetResources()->Get("obRepPage"); }

void TfrxReportPage::UpdateDimensions() {
    // Millimetres become whole pixels, so the component's extent is integral even when the paper
    // has fractional millimetres.
    SetWidth(double(Round(FPaperWidth * frxPixelsPerMM)));
    SetHeight(double(Round(FPaperHeight * frxPixelsPerMM)));
}

void TfrxReportPage::StorePaperDimensions(double width, double height) {
    // Unlike SetPaperWidth and SetPaperHeight, this leaves FPaperSize alone, so a size picked from
    // the table keeps its number.
    FPaperWidth = width;
    FPaperHeight = height;
    UpdateDimensions();
}

void TfrxReportPage::SetPaperWidth(double value) {
    FPaperWidth = value;
    // A hand-set dimension moves the size to 256, which SetPaperSize stores without a table
    // lookup, so the typed dimensions are never overwritten.
    FPaperSize = 256;
    UpdateDimensions();
}

void TfrxReportPage::SetPaperHeight(double value) {
    FPaperHeight = value;
    FPaperSize = 256;
    UpdateDimensions();
}

void TfrxReportPage::SetPaperSize(int value) {
    FPaperSize = value;
    // Sizes of 256 or more are stored as they are, leaving the dimensions and pixel size
    // untouched.
    if (value >= 256) return;
    double w = FPaperWidth, h = FPaperHeight;
    frxGetPaperDimensions(value, w, h);
    // For a landscape page the table's pair is turned, e.g. a 210 x 297 entry is stored as 297 x
    // 210.
    if (FOrientation == poLandscape) std::swap(w, h);
    FPaperWidth = w;
    FPaperHeight = h;
    UpdateDimensions();
}

void TfrxReportPage::SetOrientation(TPrinterOrientation value) {
    // Only a real change swaps the paper and rotates the margins, so setting the same orientation
    // twice does not swap them back.
    if (value != FOrientation) {
        std::swap(FPaperWidth, FPaperHeight);
        const double l = LeftMargin, r = RightMargin, t = TopMargin, b = BottomMargin;
        // Example: L10 R20 T30 B40 in portrait becomes L30 R40 T20 B10 in landscape, and the
        // portrait branch turns it back into L10 R20 T30 B40.
        if (value == poLandscape) {
            LeftMargin = t;
            RightMargin = b;
            TopMargin = r;
            BottomMargin = l;
        } else {
            LeftMargin = b;
            RightMargin = t;
            TopMargin = l;
            BottomMargin = r;
        }
        FOrientation = value;
        UpdateDimensions();
    }
    FOrientation = value;
}

void TfrxReportPage::SetDefaults() {
    LeftMargin = RightMargin = TopMargin = BottomMargin = 10;
    TfrxCustomPrinter* printer = frxGetPrinters()->GetCurrentPrinter();
    // The current printer is initialised on demand before its defaults are read.
    if (!printer->Initialized()) printer->Init();
    // The defaults go straight into the fields rather than through SetPaperSize or SetOrientation,
    // so no table lookup, swap or margin rotation happens.
    FPaperSize = printer->DefPaper();
    FPaperWidth = printer->DefPaperWidth();
    FPaperHeight = printer->DefPaperHeight();
    FOrientation = printer->DefOrientation();
    UpdateDimensions();
}

void TfrxReportPage::SetColumns(int32_t value) {
    // Sound: a script (or any caller) may not size the column list past what a stored template
    // may hold; two thousand million positions would exhaust the memory.
    if (value > 100) throw Exception("Počet sloupců stránky může být nejvýše 100, ne " + std::to_string(value) + ".");
    FColumns = value;
    FColumnPositions->Clear();
    // Zero or a negative count is stored, but it leaves the positions empty and ColumnWidth
    // unchanged.
    if (value <= 0) return;
    // Columns split the printable width evenly: 210 mm paper, 10 mm side margins and 4 columns
    // give ColumnWidth 47.5 and positions 0, 47.5, 95, 142.5.
    ColumnWidth = (FPaperWidth - LeftMargin - RightMargin) / value;
    for (int i = 0; i < value; ++i) FColumnPositions->Add(FloatToStr(i * ColumnWidth));
}

void TfrxReportPage::SetColumnPositions(TStrings* value) { FColumnPositions->Assign(value); }
void TfrxReportPage::SetHGuides(TStrings* value) { FHGuides->Assign(value); }
void TfrxReportPage::SetVGuides(TStrings* value) { FVGuides->Assign(value); }
void TfrxReportPage::ClearGuides() {
    FHGuides->Clear();
    FVGuides->Clear();
}

TPicture* TfrxReportPage::GetBackPicture() const { return FBackground->GetPicture(); }
void TfrxReportPage::SetBackPicture(TPicture* value) { FBackground->SetPicture(value); }
TColor TfrxReportPage::GetColor() const { return FBackground->Color; }
void TfrxReportPage::SetColor(TColor value) { FBackground->Color = value; }
TfrxFrame* TfrxReportPage::GetFrame() const { return FBackground->GetFrame(); }
void TfrxReportPage::SetFrame(TfrxFrame* value) { FBackground->SetFrame(value); }

void TfrxReportPage::DrawBackground(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
    // The background covers only paper minus margins and is shifted by the left and top margins
    // scaled to the canvas.
    FBackground->SetWidth((FPaperWidth - LeftMargin - RightMargin) * frxPixelsPerMM);
    FBackground->SetHeight((FPaperHeight - TopMargin - BottomMargin) * frxPixelsPerMM);
    FBackground->Draw(canvas, scaleX, scaleY, offsetX + LeftMargin * frxPixelsPerMM * scaleX,
        offsetY + TopMargin * frxPixelsPerMM * scaleY);
}

void TfrxReportPage::SetDataSet(TfrxDataSet* value) {
    ReplaceReference(this, FDataSet, value);
    // The cached name lets GetDataSetName still answer after the dataset is freed and the pointer
    // cleared.
    FDataSetName = value ? value->GetUserName() : std::string();
}

std::string TfrxReportPage::GetDataSetName() const { return FDataSet ? FDataSet->GetUserName() : FDataSetName; }

void TfrxReportPage::SetDataSetName(const std::string& value) {
    // The name is kept even when no dataset of that name is found, so it can still be read back.
    FDataSetName = value;
    ReplaceReference(this, FDataSet, frxDataSetByName(FDataSet, value, this));
}

void TfrxReportPage::Notification(TComponent* component, TOperation operation) {
    TfrxPage::Notification(component, operation);
    if (operation == opRemove && component == FDataSet) FDataSet = nullptr;
}

TfrxComponent* TfrxReportPage::FindBand(TClass bandClass) const {
    // The first child in child order whose class is bandClass or derives from it wins; nullptr
    // when none does.
    for (int i = 0; i < ChildCount(); ++i)
        if (Child(i)->ClassType()->InheritsFrom(bandClass)) return Child(i);
    return nullptr;
}

void TfrxReportPage::AlignChildren() {
    // During alignment the page width is the printable width, so horizontal bands stretch only
    // between the margins.
    SetWidth((FPaperWidth - LeftMargin - RightMargin) * frxPixelsPerMM);
    TfrxPage::AlignChildren();
    for (int i = 0; i < ChildCount(); ++i) {
        auto* band = dynamic_cast<TfrxBand*>(Child(i));
        if (!band) continue;
        if (band->Vertical)
            band->SetHeight((FPaperHeight - TopMargin - BottomMargin) * frxPixelsPerMM - band->GetTop());
        else band->SetWidth(GetWidth() - band->GetLeft());
        band->AlignChildren();
    }
    // Restores the full paper size that the narrowed width above replaced.
    UpdateDimensions();
}

// --- TfrxSubreport -------------------------------------------------------------------------

TfrxSubreport::TfrxSubreport(TComponent* owner) : TfrxView(owner) {
    GetFrame()->Typ = frxAllSides;
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    Color = clSilver;
}

// Unlinking clears the page's back-pointer so it is not left pointing at a destroyed view.
TfrxSubreport::~TfrxSubreport() { SetPage(nullptr); }

std::string TfrxSubreport::GetDescription() const { return frxGetResources()->Get("obSubRep"); }

void TfrxSubreport::SetPage(TfrxReportPage* value) {
    if (FPage == value) return;
    if (FPage) {
        // The old page's link is cleared only if it still points here, so a page another subreport
        // has since claimed keeps that link.
        if (FPage->Subreport == this) FPage->Subreport = nullptr;
        FPage->RemoveFreeNotification(this);
    }
    FPage = value;
    if (FPage) {
        // Linking overwrites any earlier subreport's claim on the page and asks to be told when
        // the page is freed.
        FPage->Subreport = this;
        FPage->FreeNotification(this);
    }
}

void TfrxSubreport::Notification(TComponent* component, TOperation operation) {
    TfrxView::Notification(component, operation);
    // Only the pointer is dropped, because the page being freed needs no back-pointer cleared.
    if (operation == opRemove && component == FPage) FPage = nullptr;
}

void TfrxSubreport::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
    TfrxView::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
    if (!canvas) return;
    canvas->Font()->Assign(GetFont());
    // A clear brush writes the name without painting a box over the fill; the solid brush is put
    // back afterwards.
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(DrawLeft + 2, DrawTop + 2, GetName());
    canvas->Brush()->SetStyle(bsSolid);
}
