/*
 * Provides the paper-size table, a printer canvas that keeps its font matched to the printer's
 * resolution, and the printer classes that pages are printed through. The printer list is created
 * once, on the first call to frxGetPrinters, and is destroyed by frxFreePrinters. It holds one
 * TfrxPrinter per printer the print backend reports; when there are none, it holds a single
 * virtual printer with fixed 600-dpi A4 settings. A TfrxPrinter reads its capabilities and default
 * settings record in Init, changes that record in SetViewParams and SetPrintParams, and after each
 * change re-measures its resolution and margins from it. A print calls BeginDoc, then BeginPage
 * and EndPage for each page, then EndDoc or Abort; both of these close the document and clear the
 * properties-dialog choices.
 */
#include "report/core/frxPrinter.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/core/frxRes.h"

KAROMIL_IMPLEMENT_CLASS(TfrxPrinterCanvas, TCanvas)
KAROMIL_IMPLEMENT_CLASS(TfrxCustomPrinter, TObject)
KAROMIL_IMPLEMENT_CLASS(TfrxVirtualPrinter, TfrxCustomPrinter)
KAROMIL_IMPLEMENT_CLASS(TfrxPrinter, TfrxCustomPrinter)
KAROMIL_IMPLEMENT_CLASS(TfrxPrinters, TObject)

// --- paper table -------------------------------------------------------------------------------

const std::vector<TfrxPaperInfo>& frxPaperSizes() {
    // One table with the platform, which maps printer sizes to the same codes.
    static const std::vector<TfrxPaperInfo> kTable = [] {
        // Built once, on the first call. Each code and size is copied from the platform's paper
        // table, and each entry gets the platform's name for that code.
        std::vector<TfrxPaperInfo> t;
        // Sound: each paper carries its name. With empty names every entry looked
        // alike, so a name search found the first paper (Letter) and the page settings turned
        // an A4 page into Letter when no printer is installed.
        for (const TPaperCode& p : WindowsPaperTable())
            t.push_back({p.Code, WindowsPaperName(p.Code), p.Width, p.Height});
        return t;
    }();
    return kTable;
}

// The table's sizes are divided by ten to give millimetres: an entry of 2100 by 2970 gives 210 by
// 297. For an unknown code, width and height stay as the caller passed them.
void frxGetPaperDimensions(int code, double& width, double& height) {
    for (const TfrxPaperInfo& p : frxPaperSizes())
        if (p.Typ == code) {
            width = p.X / 10.0;
            height = p.Y / 10.0;
            return;
        }
}

// --- printer canvas ------------------------------------------------------------------------------

void TfrxPrinterCanvas::UpdateFont() {
    // The size is read before the resolution changes and is set again afterwards, so the font
    // keeps its point size at the printer's dpi. Without a printer, or with a resolution of zero
    // or less, the font is left unchanged.
    const int dpi = FPrinter ? FPrinter->DPIY() : 0;
    TFont* font = Font();
    if (dpi <= 0 || font->PixelsPerInch() == dpi) return;
    const int size = font->GetSize();
    font->SetPixelsPerInch(dpi);
    font->SetSize(size);
}

// The font is matched to the printer's dpi before the base class handles the change.
void TfrxPrinterCanvas::Changing() {
    UpdateFont();
    inherited::Changing();
}

// --- the abstract printer --------------------------------------------------------------------------

TfrxCustomPrinter::TfrxCustomPrinter(const std::string& name, const std::string& port)
    : FName(name), FPort(port), FBins(std::make_unique<TStringList>()), FPapers(std::make_unique<TStringList>()),
      FCanvas(std::make_unique<TfrxPrinterCanvas>(this)) {
    // Index 0 of every printer's lists is always the default bin and the custom paper. The name
    // lookups below fall back to index 0, so an unknown bin name gives DMBIN_AUTO and an unknown
    // paper name gives DMPAPER_USER.
    FBins->AddObjectAsInt(frxGetResources()->Get("prDefault"), DMBIN_AUTO);
    FPapers->AddObjectAsInt(frxGetResources()->Get("prCustom"), DMPAPER_USER);
}

TfrxCustomPrinter::~TfrxCustomPrinter() = default;

// Linear search by number. Returns -1 when no entry has that number; PaperIndex works the same way
// on the paper list.
int TfrxCustomPrinter::BinIndex(int bin) const {
    for (int i = 0; i < FBins->Count(); ++i)
        if (FBins->ObjectsAsInt(i) == bin) return i;
    return -1;
}

int TfrxCustomPrinter::PaperIndex(int paper) const {
    for (int i = 0; i < FPapers->Count(); ++i)
        if (FPapers->ObjectsAsInt(i) == paper) return i;
    return -1;
}

// IndexOf returns -1 for a name that is not in the list, and that case reads entry 0, which is the
// default bin.
int TfrxCustomPrinter::BinNameToNumber(const std::string& name) const {
    const int i = FBins->IndexOf(name);
    return int(FBins->ObjectsAsInt(i < 0 ? 0 : i));
}

int TfrxCustomPrinter::PaperNameToNumber(const std::string& name) const {
    const int i = FPapers->IndexOf(name);
    return int(FPapers->ObjectsAsInt(i < 0 ? 0 : i));
}

// --- the virtual printer --------------------------------------------------------------------------

void TfrxVirtualPrinter::Init() {
    // Runs only once. The table's papers are added after the custom entry that the constructor
    // placed at index 0.
    if (FInitialized) return;
    FDPIX = FDPIY = 600;
    FDefPaper = DMPAPER_A4;
    FDefOrientation = poPortrait;
    FDefPaperWidth = 210;
    FDefPaperHeight = 297;
    for (const TfrxPaperInfo& p : frxPaperSizes()) FPapers->AddObjectAsInt(p.Name, p.Typ);
    FBin = -1;
    FInitialized = true;
}

void TfrxVirtualPrinter::SetViewParams(
    int paperSize, TPrinterOrientation orientation, double paperWidth, double paperHeight) {
    // A code found in the table takes its size from the table, with the two sides swapped for
    // landscape, so A4 landscape becomes 297 by 210. The loop does not stop at the first match, so
    // the last matching entry wins. A code not in the table becomes a custom paper and keeps the
    // sizes passed in. The margins are always 5 mm.
    if (paperSize != DMPAPER_USER) {
        bool found = false;
        for (const TfrxPaperInfo& p : frxPaperSizes())
            if (p.Typ == paperSize) {
                found = true;
                paperWidth = p.X / 10.0;
                paperHeight = p.Y / 10.0;
                if (orientation == poLandscape) std::swap(paperWidth, paperHeight);
            }
        if (!found) paperSize = DMPAPER_USER;
    }
    FOrientation = orientation;
    FPaper = paperSize;
    FPaperWidth = paperWidth;
    FPaperHeight = paperHeight;
    FLeftMargin = FTopMargin = FRightMargin = FBottomMargin = 5;
}

// Copies and duplex are ignored here; only the bin is stored.
void TfrxVirtualPrinter::SetPrintParams(
    int paperSize, TPrinterOrientation orientation, double paperWidth, double paperHeight, int bin, int, int) {
    SetViewParams(paperSize, orientation, paperWidth, paperHeight);
    FBin = bin;
}

// --- a real printer -----------------------------------------------------------------------------------

namespace {
// Holds the dialog callback that frxSetPrinterPropertiesDialog replaces. While it is empty,
// PropertiesDlg returns false.
TfrxPrinterPropertiesDialog& PropertiesDialog() {
    static TfrxPrinterPropertiesDialog dialog;
    return dialog;
}
}  // namespace

void frxSetPrinterPropertiesDialog(TfrxPrinterPropertiesDialog dialog) { PropertiesDialog() = std::move(dialog); }

TfrxPrinter::TfrxPrinter(const std::string& name, const std::string& port) : TfrxCustomPrinter(name, port) {}

TfrxPrinter::~TfrxPrinter() {
    // A document still open when the printer goes is thrown away, never half-submitted.
    // The canvas lets go of the page's painter before the document that owns it goes.
    FCanvas->Detach();
    if (FDocument) FDocument->Abort();
}

void TfrxPrinter::Init() {
    if (FInitialized) return;
    TPrinterCaps caps;
    // Without capabilities the printer has no settings record and stays uninitialised.
    if (!PrintBackend()->Capabilities(FName, caps)) return;
    FCaps = std::move(caps);
    FDevMode = FCaps.Defaults;
    FHasDevMode = true;
    FDPIX = FCaps.DpiX;
    FDPIY = FCaps.DpiY;
    FCanvas->UpdateFont();
    const TPageMetrics m = MeasurePage(FCaps, FDevMode);
    FDefPaper = FDevMode.dmPaperSize;
    // Physical size in device pixels is converted to millimetres. For example, 4960 px at 600 dpi
    // gives 4960 / 600 × 25.4 ≈ 209.97 mm.
    FDefPaperWidth = m.PhysicalWidth / double(FDPIX) * 25.4;
    FDefPaperHeight = m.PhysicalHeight / double(FDPIY) * 25.4;
    FDefOrientation = FDevMode.dmOrientation == DMORIENT_PORTRAIT ? poPortrait : poLandscape;
    // Custom paper and the automatic bin are skipped because the constructor already placed them
    // at index 0.
    for (const TPaperSpec& p : FCaps.Papers)
        if (p.Code != DMPAPER_USER) FPapers->AddObjectAsInt(p.Name, p.Code);
    for (const TBinSpec& b : FCaps.Bins)
        if (b.Number != DMBIN_AUTO) FBins->AddObjectAsInt(b.Name, b.Number);
    FInitialized = true;
}

void TfrxPrinter::RequireDevMode() const {
    // Sound: a printer that could not be opened refuses to print instead of printing nothing
    // and reporting success.
    if (!FHasDevMode) throw Exception("Tiskárna \"" + FName + "\" není dostupná.");
}

// The margins are the edges the device cannot print on. Example at 600 dpi: a physical width of
// 4960, a printable width of 4760 and an offset of 100 give a paper of 209.97 mm, a left margin of
// 4.23 mm and a right margin of 209.97 − 201.51 − 4.23 = 4.23 mm.
void TfrxPrinter::UpdatePageMetrics() {
    const TPageMetrics m = MeasurePage(FCaps, FDevMode);
    FDPIX = m.LogPixelsX;
    FDPIY = m.LogPixelsY;
    auto mmX = [&](int n) { return n / double(FDPIX) * 25.4; };
    auto mmY = [&](int n) { return n / double(FDPIY) * 25.4; };
    FPaperHeight = mmY(m.PhysicalHeight);
    FPaperWidth = mmX(m.PhysicalWidth);
    FLeftMargin = mmX(m.PhysicalOffsetX);
    FTopMargin = mmY(m.PhysicalOffsetY);
    FRightMargin = FPaperWidth - mmX(m.HorzRes) - FLeftMargin;
    FBottomMargin = FPaperHeight - mmY(m.VertRes) - FTopMargin;
    FCanvas->UpdateFont();
}

// A custom paper is first measured as A4 in the same orientation, so its margins are the A4 ones;
// then its own width and height overwrite the paper size. Without a settings record, only the
// paper code and orientation are stored.
void TfrxPrinter::SetViewParams(int paperSize, TPrinterOrientation orientation, double paperWidth, double paperHeight) {
    if (paperSize == DMPAPER_USER) {
        SetViewParams(DMPAPER_A4, orientation, 0, 0);
        FPaperWidth = paperWidth;
        FPaperHeight = paperHeight;
    } else if (FHasDevMode) {
        // The field mask is replaced here; in SetPrintParams it is added to instead.
        FDevMode.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
        FDevMode.dmPaperSize = paperSize;
        FDevMode.dmOrientation = orientation == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        UpdatePageMetrics();
    }
    FPaper = paperSize;
    FOrientation = orientation;
}

void TfrxPrinter::SetPrintParams(int paperSize, TPrinterOrientation orientation, double paperWidth, double paperHeight,
    int bin, int copies, int duplex) {
    // Without a settings record, nothing is raised here; BeginDoc raises through RequireDevMode.
    if (!FHasDevMode) {
        FPaper = paperSize;
        FOrientation = orientation;
        return;
    }
    // The paper and two-sided printing chosen in the properties dialog hold for the whole
    // document, as its paper source does.
    if (FPaperChoice != -1) paperSize = FPaperChoice;
    FDevMode.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE;
    // The caller's duplex value 1 adds no duplex field unless the properties dialog chose a duplex
    // setting.
    if (duplex != 1 || FDuplexChoice != -1) FDevMode.dmFields |= DM_DUPLEX;
    if (paperSize == DMPAPER_USER) {
        FDevMode.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        // The record holds the portrait sheet; the orientation turns it. (Writing the oriented
        // sizes here as well would turn a landscape custom form twice.)
        double w = paperWidth, h = paperHeight;
        if (orientation == poLandscape) std::swap(w, h);
        // The record holds sizes in tenths of a millimetre, rounded. For example, a landscape
        // custom form of 300 by 200 mm is swapped to 200 by 300 and stored as width 2000 and
        // length 3000.
        FDevMode.dmPaperLength = int(std::lround(h * 10));
        FDevMode.dmPaperWidth = int(std::lround(w * 10));
    }
    FDevMode.dmPaperSize = paperSize;
    FDevMode.dmOrientation = orientation == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    FDevMode.dmCopies = copies;
    // A bin chosen in the properties dialog overrides the page's bin.
    FDevMode.dmDefaultSource = FBin != -1 ? FBin : bin;
    // Duplex value 4 maps to simplex, and values 2 and 3 are passed through. Any other value
    // leaves the record's duplex setting as it was, and a duplex chosen in the dialog overrides
    // all of these.
    if (duplex == 4) FDevMode.dmDuplex = DMDUP_SIMPLEX;
    else if (duplex == 2 || duplex == 3) FDevMode.dmDuplex = duplex;
    if (FDuplexChoice != -1) FDevMode.dmDuplex = FDuplexChoice;
    UpdatePageMetrics();
    FPaper = paperSize;
    FOrientation = orientation;
}

// Returns false without a settings record, without a registered dialog, or when the dialog is
// cancelled. On success it stores the choices, applies the chosen bin at once, and raises a copy
// count of 0 to 1.
bool TfrxPrinter::PropertiesDlg(int& copies) {
    if (!FHasDevMode || !PropertiesDialog()) return false;
    TfrxPrinterChoices choices = Choices();
    choices.Copies = copies;
    if (!PropertiesDialog()(this, choices)) return false;
    SetChoices(choices);
    if (FBin != -1) FDevMode.dmDefaultSource = FBin;
    copies = std::max(1, choices.Copies);
    return true;
}

TfrxPrinterChoices TfrxPrinter::Choices() const {
    TfrxPrinterChoices c;
    c.Paper = FPaperChoice;
    c.Bin = FBin;
    c.Duplex = FDuplexChoice;
    return c;
}

void TfrxPrinter::SetChoices(const TfrxPrinterChoices& choices) {
    FPaperChoice = choices.Paper;
    FBin = choices.Bin;
    FDuplexChoice = choices.Duplex;
}

// The title and output file name are read at this point, so they must be set before the document
// begins.
void TfrxPrinter::BeginDoc() {
    RequireDevMode();
    if (FDocument) throw Exception("Tiskárna \"" + FName + "\" již tiskne.");
    FDocument = PrintBackend()->BeginDoc(FName, FCaps, TDocInfo{FTitle, FFileName});
    FPrinting = true;
}

// Raises when no document is open. The font is matched to the printer's dpi before the page is
// handed its canvas.
void TfrxPrinter::BeginPage() {
    if (!FDocument) throw Exception("Tisk nebyl zahájen.");
    FCanvas->UpdateFont();
    FDocument->BeginPage(FDevMode, FCanvas.get());
    FPageOpen = true;
}

// A second call, or a call with no page open, does nothing.
void TfrxPrinter::EndPage() {
    if (!FDocument || !FPageOpen) return;
    FPageOpen = false;
    FDocument->EndPage(FCanvas.get());
}

void TfrxPrinter::EndDoc() {
    // The document ends exactly once, also when handing it over fails; the error goes on.
    auto done = OnScopeExit([&] {
        FCanvas->Detach();
        FPageOpen = false;
        FDocument.reset();
        FPrinting = false;
        SetChoices({});
    });
    // Even without a document, the scope guard still runs and clears the dialog choices.
    if (!FDocument) return;
    if (FPageOpen) FDocument->EndPage(FCanvas.get());
    FPageOpen = false;
    FDocument->EndDoc();
}

void TfrxPrinter::Abort() {
    // Sound: an aborted document is thrown away and ended once; nothing reaches the printer.
    FCanvas->Detach();
    if (FDocument) FDocument->Abort();
    FPageOpen = false;
    FDocument.reset();
    FPrinting = false;
    SetChoices({});
}

// Raw bytes are collected in memory and sent to the backend in a single call by EndRAWDoc.
// WriteRAW before BeginRAWDoc raises, and EndRAWDoc without it does nothing.
void TfrxPrinter::BeginRAWDoc() {
    RequireDevMode();
    FRaw.clear();
    FRawOpen = true;
}

void TfrxPrinter::WriteRAW(const std::string& s) {
    if (!FRawOpen) throw Exception("Tisk nebyl zahájen.");
    FRaw += s;
}

void TfrxPrinter::EndRAWDoc() {
    if (!FRawOpen) return;
    FRawOpen = false;
    std::string bytes;
    // The swap empties FRaw before sending, so the buffer is cleared even if the write raises.
    bytes.swap(FRaw);
    PrintBackend()->WriteRaw(FName, FTitle, bytes);
}

// --- the printer list ---------------------------------------------------------------------------------

TfrxPrinters::TfrxPrinters() : FPrinterNames(std::make_unique<TStringList>()) {
    // The first entry marked as default becomes the current printer. Printer names are also kept
    // in FPrinterNames, in the same order as FPrinters.
    std::string defaultName;
    for (const TPrinterEntry& e : PrintBackend()->EnumPrinters()) {
        FPrinters.push_back(std::make_unique<TfrxPrinter>(e.Name, e.Port));
        FPrinterNames->Add(e.Name);
        if (e.IsDefault && defaultName.empty()) defaultName = e.Name;
    }
    if (!FPrinters.empty()) {
        FHasPhysicalPrinters = true;
        int index = IndexOf(defaultName);
        // Sound: with printers but no default one, the first printer is current; leaving -1
        // would make every print and page set-up fail with a list-index error.
        if (index < 0) index = 0;
        SetPrinterIndex(index);
    } else {
        FPrinters.push_back(std::make_unique<TfrxVirtualPrinter>(frxGetResources()->Get("prVirtual"), ""));
        FPrinterNames->Add(FPrinters.back()->Name());
        FHasPhysicalPrinters = false;
        SetPrinterIndex(0);
    }
}

TfrxPrinters::~TfrxPrinters() = default;

// An index outside 0..Count()−1 raises EListError.
TfrxCustomPrinter* TfrxPrinters::GetItem(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("Index seznamu je mimo rozsah (" + std::to_string(index) + ").");
    return FPrinters[size_t(index)].get();
}

// Names are compared without regard to case, and the first match wins; -1 means no printer has
// that name.
int TfrxPrinters::IndexOf(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(FPrinters[size_t(i)]->Name(), name)) return i;
    return -1;
}

// The printer is initialised before it becomes current, so an out-of-range index raises and leaves
// FPrinterIndex unchanged. The value -1 clears the current printer without initialising anything.
void TfrxPrinters::SetPrinterIndex(int value) {
    if (value != -1) GetItem(value)->Init();
    FPrinterIndex = value;
}

namespace {
std::unique_ptr<TfrxPrinters>& PrintersInstance() {
    static std::unique_ptr<TfrxPrinters> instance;
    return instance;
}
}  // namespace

// Created on the first call. After frxFreePrinters, the next call enumerates the printers again
// and builds a new list, with every printer's settings back at their defaults.
TfrxPrinters* frxGetPrinters() {
    auto& p = PrintersInstance();
    if (!p) p = std::make_unique<TfrxPrinters>();
    return p.get();
}

void frxFreePrinters() { PrintersInstance().reset(); }
