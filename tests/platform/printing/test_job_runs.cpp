// A document cut into CUPS jobs where its pages' paper, source, sides or copies change: runs
// of consecutive pages alike, in page order, each a PDF of its own; print to file keeps one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/gui/Graphics.h"
#include "platform/printing/JobRuns.h"
#include "platform/printing/RecordingBackend.h"

namespace {

int PdfPageCount(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string pdf(std::istreambuf_iterator<char>(in), {});
    if (pdf.rfind("%PDF", 0) != 0) return -1;
    const std::regex page("/Type\\s*/Page[^s]");
    return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TDevMode Mode(int paper, int bin, int duplex, int copies = 1) {
    TDevMode m;
    m.dmPaperSize = paper;
    m.dmDefaultSource = bin;
    m.dmDuplex = duplex;
    m.dmCopies = copies;
    return m;
}

struct RunSeen {
    int pages;
    std::string media, source, sides;
    int copies;
};

TEST(JobRuns, PagesAreCutWhereTheirJobSettingsChange) {
    const TPrinterCaps caps = FixturePrinterCaps(96);
    const std::vector<TDevMode> pages{
        Mode(9, 1, DMDUP_SIMPLEX),  // the first page from tray 1
        Mode(9, 7, DMDUP_SIMPLEX),  // the others from the automatic source
        Mode(9, 7, DMDUP_SIMPLEX), Mode(1, 7, DMDUP_SIMPLEX),  // another paper
        Mode(1, 7, DMDUP_VERTICAL),  // two-sided
        Mode(1, 7, DMDUP_VERTICAL, 2),  // other copies
    };
    struct Case {
        bool oneRun;
        std::vector<RunSeen> runs;
    };
    const Case cases[] = {
        {false,
            {{1, "iso_a4_210x297mm", "tray-1", "one-sided", 1}, {2, "iso_a4_210x297mm", "auto", "one-sided", 1},
                {1, "na_letter_8.5x11in", "auto", "one-sided", 1},
                {1, "na_letter_8.5x11in", "auto", "two-sided-long-edge", 1},
                {1, "na_letter_8.5x11in", "auto", "two-sided-long-edge", 2}}},
        {true, {{6, "iso_a4_210x297mm", "tray-1", "one-sided", 1}}},  // print to file: one file
    };
    for (const Case& c : cases) {
        std::vector<std::string> files;
        {
            TJobRuns runs(caps, "Vysvědčení", c.oneRun);
            TCanvas canvas;
            for (const TDevMode& m : pages) {
                runs.BeginPage(m, &canvas);
                canvas.Brush()->SetColor(clBlue);
                canvas.FillRect(Rect(0, 0, 10, 10));
                runs.EndPage(&canvas);
            }
            runs.Finish();
            ASSERT_EQ(runs.Runs().size(), c.runs.size()) << c.oneRun;
            for (size_t i = 0; i < c.runs.size(); ++i) {
                const TJobRuns::TRun& r = runs.Runs()[i];
                const RunSeen& want = c.runs[i];
                EXPECT_EQ(r.Pages, want.pages) << i;
                EXPECT_EQ(PdfPageCount(r.File), want.pages) << i;
                EXPECT_EQ(r.Settings.Media, want.media) << i;
                EXPECT_EQ(r.Settings.Source, want.source) << i;
                EXPECT_EQ(r.Settings.Sides, want.sides) << i;
                EXPECT_EQ(r.Settings.Copies, want.copies) << i;
                files.push_back(r.File);
            }
        }
        for (const std::string& f : files) EXPECT_FALSE(std::filesystem::exists(f)) << "removed with the runs";
    }
}

TEST(JobRuns, ADocumentWithoutPagesIsOneValidFileAndOptionsNameEverySetting) {
    TJobRuns runs(FixturePrinterCaps(96), "Prázdný", false);
    runs.Finish();
    ASSERT_EQ(runs.Runs().size(), 1u);
    EXPECT_EQ(PdfPageCount(runs.Runs()[0].File), 1);  // a PDF always has a page
    EXPECT_EQ(runs.Runs()[0].Pages, 0);

    using Options = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(JobOptions({"iso_a5_148x210mm", "two-sided-short-edge", "manual", 3}),
        (Options{{"media", "iso_a5_148x210mm"}, {"sides", "two-sided-short-edge"}, {"copies", "3"},
            {"print-scaling", "none"}, {"media-source", "manual"}}));
    // No source keyword: the printer chooses; none is sent.
    EXPECT_EQ(JobOptions({"custom_100x150mm", "one-sided", "", 1}).size(), 4u);
    // A bin the printer does not have leaves the source to the printer.
    EXPECT_EQ(JobSettingsForPage(FixturePrinterCaps(), Mode(9, 99, DMDUP_SIMPLEX)).Source, "");
}

}  // namespace
