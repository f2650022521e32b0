// Exporting a prepared list of about 200 pages to PDF through the whole export loop (every page
// and object as the preview's export menu hands them over), with the faces named only and with
// them embedded, and embedded in a CFF face (P052, as the shipped cards' serif face comes here);
// and a list of one page in that face, where reading the faces weighs most, as on a card.
// Counters: pages and the document's bytes. With $KAROMIL_PDF_OUT set to a folder the last
// document of each case is written there (liste-<embedded>-<cff>-<onepage>.pdf) to be checked.
// Run headless: QT_QPA_PLATFORM=offscreen bench_export_pdf
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/ListReport.h"
#include "platform/classes/Streams.h"
#include "platform/gui/Application.h"
#include "report/core/frxPreviewPages.h"
#include "report/output/frxExportPDF.h"

namespace {
using namespace benchlist;

void BM_ExportListToPdf(benchmark::State& state) {
    EnsureQtApplication();
    frx::Startup();
    // Prepared once for each face and length and kept to the end of the process: the export is
    // what is timed.
    static TMemRows& rows = *new TMemRows(10000);
    static TMemRows& few = *new TMemRows(20);
    auto prepare = [](TMemRows& source, const std::string& face) {
        auto* report = new TfrxReport;
        BuildReport(*report, source.DataSet(), false, face);
        report->PrepareReport();
        return report;
    };
    static TfrxReport& named = *prepare(rows, {});
    static TfrxReport& compact = *prepare(rows, "P052");
    static TfrxReport& card = *prepare(few, "P052");
    TfrxReport& report = state.range(2) != 0 ? card : state.range(1) != 0 ? compact : named;
    if (report.PreviewPages()->GetCount() == 0) {
        state.SkipWithError(report.ErrorList->Text().c_str());
        return;
    }
    int64_t bytes = 0;
    bool saved = false;
    for (auto _ : state) {
        TMemoryStream target;
        TfrxPDFExport pdf(nullptr);
        pdf.SetShowDialog(false);
        pdf.Stream = &target;
        pdf.EmbeddedFonts = state.range(0) != 0;
        report.PreviewPages()->Export(&pdf);
        bytes = target.Size();
        if (const char* out = std::getenv("KAROMIL_PDF_OUT"); out && *out && !saved) {
            target.SaveToFile(std::string(out) + "/liste-" + std::to_string(state.range(0)) + "-" +
                std::to_string(state.range(1)) + "-" + std::to_string(state.range(2)) + ".pdf");
            saved = true;
        }
    }
    state.counters["pages"] = double(report.PreviewPages()->GetCount());
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ExportListToPdf)
    ->ArgNames({"embedded", "cff", "onepage"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
}  // namespace
