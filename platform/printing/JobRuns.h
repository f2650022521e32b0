#pragma once
// A printed document cut into runs of consecutive pages that share the job options a CUPS job
// holds for all its pages (paper, paper source, sides, copies): one PDF per run, sent as one
// job each, in page order. A page that asks for another tray or paper than the page before it
// then gets it, instead of everything being printed with the first page's settings.
// Private to platform/printing; free of libcups so it is tested without a server.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/printing/Printing.h"

class TPdfPages;

// The options one job holds for all its pages.
struct TJobSettings {
    std::string Media;  // "iso_a4_210x297mm", "custom_100x150mm"
    std::string Sides;  // "one-sided", "two-sided-long-edge" ...
    std::string Source;  // media-source keyword; empty: the printer's choice
    int Copies = 1;
    friend bool operator==(const TJobSettings&, const TJobSettings&) = default;
};
// The job settings a page laid out by mode asks of the printer caps describes.
TJobSettings JobSettingsForPage(const TPrinterCaps& caps, const TDevMode& mode);
// The job's IPP options; "print-scaling=none" keeps official forms at their exact positions.
std::vector<std::pair<std::string, std::string>> JobOptions(const TJobSettings& settings);

class TJobRuns {
public:
    struct TRun {
        std::string File;  // a temporary PDF, removed with the runs
        TJobSettings Settings;
        int Pages = 0;
    };
    // oneRun: every page in one file whatever it asks (printing to a file).
    TJobRuns(const TPrinterCaps& caps, const std::string& title, bool oneRun);
    ~TJobRuns();
    TJobRuns(const TJobRuns&) = delete;
    TJobRuns& operator=(const TJobRuns&) = delete;

    // Starts a page, in a new run when it asks for other job settings than the page before.
    void BeginPage(const TDevMode& mode, TCanvas* canvas);
    void EndPage(TCanvas* canvas);
    // Closes every run's file; raises when one could not be written. A document without pages
    // is one empty run, still a valid file.
    void Finish();
    const std::vector<TRun>& Runs() const noexcept { return FRuns; }
    // Removes every file; harmless when done already.
    void Discard() noexcept;

private:
    void StartRun(const TJobSettings& settings);
    TPrinterCaps FCaps;
    std::string FTitle;
    bool FOneRun;
    std::vector<TRun> FRuns;
    std::unique_ptr<TPdfPages> FPages;  // the open run's writer
};
