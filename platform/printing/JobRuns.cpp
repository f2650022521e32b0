/*
 * Cuts a printed document into runs of consecutive pages whose job settings match, each written to
 * its own temporary PDF. BeginPage derives a page's settings and, through StartRun, opens a new
 * run when they differ from the last run's. Only the newest run has an open TPdfPages writer,
 * which StartRun or Finish closes. Discard, which the destructor also runs, removes every run's
 * file.
 */
#include "platform/printing/JobRuns.h"

#include <algorithm>
#include <filesystem>

#include "platform/printing/CupsMapping.h"
#include "platform/printing/PdfPages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

TJobSettings JobSettingsForPage(const TPrinterCaps& caps, const TDevMode& mode) {
    TJobSettings s;
    s.Media = CupsMediaForPaper(ResolvePaper(caps, mode));
    s.Sides = CupsSidesForDuplex(mode.dmDuplex);
    s.Source = CupsSourceForBin(caps.Bins, mode.dmDefaultSource);
    // A copy count of zero or below is printed once.
    s.Copies = std::max(1, mode.dmCopies);
    return s;
}

std::vector<std::pair<std::string, std::string>> JobOptions(const TJobSettings& s) {
    std::vector<std::pair<std::string, std::string>> options{
        {"media", s.Media},
        {"sides", s.Sides},
        {"copies", std::to_string(s.Copies)},
        {"print-scaling", "none"},
    };
    // An unmatched bin number gives an empty source, and the option is then left out so the
    // printer picks the tray.
    if (!s.Source.empty()) options.emplace_back("media-source", s.Source);
    return options;
}

TJobRuns::TJobRuns(const TPrinterCaps& caps, const std::string& title, bool oneRun)
    : FCaps(caps), FTitle(title), FOneRun(oneRun) {}

TJobRuns::~TJobRuns() { Discard(); }

void TJobRuns::StartRun(const TJobSettings& settings) {
    if (FPages && !FPages->Finish()) throw Exception("Tiskový dokument se nepodařilo zapsat.");
    FPages.reset();
    TRun run;
    run.File = CreateTempFile(GetTempDir(), "fr");
    run.Settings = settings;
    FRuns.push_back(run);
    FPages = std::make_unique<TPdfPages>(FRuns.back().File, FCaps, FTitle);
}

void TJobRuns::BeginPage(const TDevMode& mode, TCanvas* canvas) {
    const TJobSettings settings = JobSettingsForPage(FCaps, mode);
    // With oneRun only the first page opens a run.
    if (FRuns.empty() || (!FOneRun && !(FRuns.back().Settings == settings))) StartRun(settings);
    FPages->BeginPage(mode, canvas);
    ++FRuns.back().Pages;
}

void TJobRuns::EndPage(TCanvas* canvas) {
    if (FPages) FPages->EndPage(canvas);
}

void TJobRuns::Finish() {
    // A document without pages has no writer yet, so one is opened with the printer's defaults
    // before it is closed.
    if (FRuns.empty()) StartRun(JobSettingsForPage(FCaps, FCaps.Defaults));
    const bool written = FPages->Finish();
    FPages.reset();
    if (!written) throw Exception("Tiskový dokument se nepodařilo zapsat.");
}

void TJobRuns::Discard() noexcept {
    FPages.reset();
    for (TRun& run : FRuns) {
        std::error_code ec;  // a file already gone is what we want
        std::filesystem::remove(run.File, ec);
    }
    FRuns.clear();
}
