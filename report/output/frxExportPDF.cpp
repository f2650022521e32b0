// The PDF export filter and its options dialog.

#include "report/output/frxExportPDF.h"

#include "platform/classes/Streams.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxOptions.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/output/frxPDFFile.h"
#include "report/output/frxrcExports.h"

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxPDFExport, TfrxCustomExportFilter)
KAROMIL_IMPLEMENT_CLASS(TfrxPDFExportDialog, TfrxExportDialog)

namespace {
// Registers the export texts once per process. The filter's constructor, GetDescription and the
// dialog's FormCreate each call it first, so the "PDFexport" text and the window's localisation
// find their entries whichever of them runs first. Later calls return at once.
void EnsureTexts() {
    static bool done = false;
    if (!done) {
        done = true;
        frxRegisterExportTexts();
    }
}
}  // namespace

TfrxPDFExport::TfrxPDFExport(TComponent* owner) : TfrxCustomExportFilter(owner) { EnsureTexts(); }

TfrxPDFExport::~TfrxPDFExport() = default;

std::string TfrxPDFExport::GetDescription() const {
    EnsureTexts();
    return frxGetResources()->Get("PDFexport");
}

// With a target stream set, this returns mrOk without showing anything, so the options stay as the
// program set them. The options go back into the filter only after OK. A cancelled save dialog
// turns that OK into mrCancel, after the options and the page range have already been taken.
TModalResult TfrxPDFExport::ShowModal() {
    if (Stream) return mrOk;
    // Outline is replaced on every run by the preview's OutlineVisible, and the box is disabled
    // when that is off: with no visible outline, no outline can be chosen here.
    Outline = Report && Report->GetPreviewOptions()->OutlineVisible;
    TfrxPDFExportDialog dialog(nullptr);
    dialog.OpenCB->SetChecked(OpenAfterExport);
    dialog.CompressedCB->SetChecked(Compressed);
    dialog.EmbeddedCB->SetChecked(EmbeddedFonts);
    dialog.PrintOptCB->SetChecked(PrintOptimized);
    dialog.OutlineCB->SetChecked(Outline);
    dialog.OutlineCB->SetEnabled(Outline);
    // The pages are counted before the window runs, so the OK check can test a typed page list
    // against the report's pages.
    dialog.CountPages(this);
    TModalResult result = dialog.ShowModal();
    if (result != mrOk) return result;
    dialog.GetPageRange(this);
    OpenAfterExport = dialog.OpenCB->GetChecked();
    Compressed = dialog.CompressedCB->GetChecked();
    EmbeddedFonts = dialog.EmbeddedCB->GetChecked();
    PrintOptimized = dialog.PrintOptCB->GetChecked();
    Outline = dialog.OutlineCB->GetChecked();
    // The offered name must be in the save dialog before ChooseFileName runs it.
    dialog.OfferFileName(this, ".pdf");
    return dialog.ChooseFileName(this) ? result : mrCancel;
}

bool TfrxPDFExport::Start() {
    // Without a file name or a target stream there is nowhere to write, and the export stops here.
    // A fresh writer is made for each export, so the options copied below hold for the whole
    // document.
    if (GetFileName().empty() && !Stream) return false;
    FPDF = std::make_unique<TfrxPDFFile>();
    // Until the first StartPage, ExportObject and FinishPage find no page and do nothing.
    FPage = nullptr;
    FPDF->Compressed = Compressed;
    FPDF->EmbeddedFonts = EmbeddedFonts;
    FPDF->PrintOptimized = PrintOptimized;
    FPDF->Outline = Outline;
    if (!Author.empty()) FPDF->Author = Author;
    if (!Subject.empty()) FPDF->Subject = Subject;
    // The writer only borrows the outline of the report's prepared pages. It is left unset when
    // those pages are missing, and SaveToStream then writes no outline.
    if (Outline && Report && Report->PreviewPages()) FPDF->OutlineTree = Report->PreviewPages()->Outline.get();
    return true;
}

void TfrxPDFExport::StartPageGeometry(double width, double height, double leftMargin, double topMargin, int index) {
    FPage = FPDF->AddPage(width, height, leftMargin, topMargin, index);
}

void TfrxPDFExport::Finish() {
    if (!FPDF) return;
    // Frees the document and forgets its page on every way out, a throwing save included, so
    // Document() is null again after any Finish.
    auto freeDocument = OnScopeExit([this] {
        FPDF.reset();
        FPage = nullptr;
    });
    if (Report) FPDF->Title = Report->GetReportOptions()->Name;
    if (Stream) {
        FPDF->SaveToStream(Stream);
        ReportNotEmbedded();
        return;
    }
    // Sound: the file is written under a temporary name and takes the target's name only when
    // complete; a failure removes it, keeps an older file of that name, opens nothing and
    // reaches the export loop, which reports it (to the error list, or shown) and answers
    // False, instead of leaving half a file and counting the export as done.
    SaveStreamSafely(GetFileName(), [this](TStream* out) { FPDF->SaveToStream(out); });
    ReportNotEmbedded();
    if (OpenAfterExport) frxOpenExportedFile(GetFileName(), "Export do PDF");
}

void TfrxPDFExport::ReportNotEmbedded() {
    if (FPDF->NotEmbedded.empty()) return;
    std::string faces;
    for (const std::string& face : FPDF->NotEmbedded) faces += (faces.empty() ? "" : ", ") + face;
    const std::string what = Stream ? "Dokument PDF" : "Soubor „" + ExtractFileName(GetFileName()) + "“";
    const std::string note = what + " je uložen, ale tato písma se do něj nepodařilo vložit: " + faces +
        ". Jiný počítač může jejich text zobrazit jiným písmem.";
    // As the export's other reports: into the error list when the report runs silently.
    if (Report && Report->GetEngineOptions()->SilentMode) Report->ErrorList->Add(note);
    else Application->MessageBox(note, "Export do PDF", MB_OK | MB_ICONWARNING);
}

// --- dialog

TfrxPDFExportDialog::TfrxPDFExportDialog(TComponent* owner) : TfrxExportDialog(owner) {
    SetName("frxPDFExportDialog");
    SetCaption("Export to PDF");
    SetClientWidth(261);
    SetClientHeight(300);

    CreatePageRange({133, 233, 153, 84, 233, 42});

    GroupQuality = Make<TGroupBox>(this, "GroupQuality", " Export settings ", 4, 140, 253, 97);
    CompressedCB = Make<TCheckBox>(GroupQuality, "CompressedCB", "Compressed", 12, 20, 233, 17);
    EmbeddedCB = Make<TCheckBox>(GroupQuality, "EmbeddedCB", "Embedded fonts", 12, 38, 233, 17);
    PrintOptCB = Make<TCheckBox>(GroupQuality, "PrintOptCB", "Print optimized", 12, 56, 233, 17);
    OutlineCB = Make<TCheckBox>(GroupQuality, "OutlineCB", "Outline", 12, 74, 233, 17);
    OpenCB = Make<TCheckBox>(this, "OpenCB", "Open after export", 16, 242, 233, 17);

    CreateButtons(96, 180, 268);
    FormCreate(this);
}

void TfrxPDFExportDialog::FormCreate(TObject*) {
    EnsureTexts();
    frxGetResources()->LocalizeForm(this);
}
