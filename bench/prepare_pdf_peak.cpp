// The peak memory and the times of one process that prepares the list report of about 200 pages
// (bench/ListReport.h) and exports it to PDF, once, as a person does from the preview. A plain
// tool: the peak (getrusage's maximum resident size) belongs to a whole process, which Google
// Benchmark's loop does not fit.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 7 prepare_pdf_peak [options]
//     --floor        start Qt and the report library only, prepare nothing: the floor
//     --embedded     embed the faces
//     --file PATH    export into this file (default: into memory, as bench_export_pdf does)
//     --exports N    export N times (the peak is still one process's), each timed
// Prints one line: peak RSS in KiB and MB, prepare time in ms and per page, each export's time in
// ms (processor time of the process), the pages and the document's bytes. With $KAROMIL_FP3 set
// to a file name the prepared report is saved there too (to compare two builds' pages).
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/ListReport.h"
#include "platform/classes/Streams.h"
#include "platform/gui/Application.h"
#include "report/core/frxPreviewPages.h"
#include "report/output/frxExportPDF.h"

namespace {
using namespace benchlist;

double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// With $KAROMIL_SMAPS set to a folder, the process's memory map at each stage is copied there
// (floor.smaps, prepared.smaps, exported.smaps), to see where the resident memory lies.
void DumpSmaps(const char* stage) {
    const char* dir = std::getenv("KAROMIL_SMAPS");
    if (!dir || !*dir) return;
    std::FILE* in = std::fopen("/proc/self/smaps", "r");
    std::FILE* out = std::fopen((std::string(dir) + "/" + stage + ".smaps").c_str(), "w");
    char buf[4096];
    for (size_t n; in && out && (n = std::fread(buf, 1, sizeof buf, in)) > 0;) std::fwrite(buf, 1, n, out);
    if (in) std::fclose(in);
    if (out) std::fclose(out);
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
}  // namespace

int main(int argc, char** argv) {
    bool floor = false, embedded = false;
    std::string file;
    int exports = 1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--floor")) floor = true;
        else if (!std::strcmp(argv[i], "--embedded")) embedded = true;
        else if (!std::strcmp(argv[i], "--file") && i + 1 < argc) file = argv[++i];
        else if (!std::strcmp(argv[i], "--exports") && i + 1 < argc) exports = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--floor] [--embedded] [--file PATH] [--exports N]\n", argv[0]);
            return 2;
        }
    }
    EnsureQtApplication();
    frx::Startup();
    DumpSmaps("floor");
    if (floor) {
        std::printf("floor peak_kib=%ld peak_mb=%.2f\n", PeakKiB(), double(PeakKiB()) / 1024);
        return 0;
    }
    TMemRows rows(10000);
    TfrxReport report;
    BuildReport(report, rows.DataSet(), false);
    const double t0 = CpuMs();
    if (!report.PrepareReport()) {
        std::fprintf(stderr, "prepare failed: %s\n", report.ErrorList->Text().c_str());
        return 1;
    }
    const double prepareMs = CpuMs() - t0;
    const long afterPrepare = PeakKiB();
    DumpSmaps("prepared");
    const int pages = report.PreviewPages()->GetCount();
    if (const char* fp3 = std::getenv("KAROMIL_FP3"); fp3 && *fp3) report.PreviewPages()->SaveToFile(fp3);
    std::vector<double> exportMs;
    int64_t bytes = 0;
    for (int e = 0; e < exports; ++e) {
        TMemoryStream target;
        TfrxPDFExport pdf(nullptr);
        pdf.SetShowDialog(false);
        pdf.EmbeddedFonts = embedded;
        if (file.empty()) pdf.Stream = &target;
        else pdf.SetFileName(file);
        const double t1 = CpuMs();
        if (!report.PreviewPages()->Export(&pdf)) {
            std::fprintf(stderr, "export failed\n");
            return 1;
        }
        exportMs.push_back(CpuMs() - t1);
        DumpSmaps("exported");
        bytes = file.empty() ? target.Size() : TFileStream(file, fmOpenRead).Size();
    }
    std::printf(
        "peak_kib=%ld peak_mb=%.2f prepare_peak_mb=%.2f prepare_ms=%.1f per_page_ms=%.4f pages=%d bytes=%lld "
        "export_ms=",
        PeakKiB(), double(PeakKiB()) / 1024, double(afterPrepare) / 1024, prepareMs, prepareMs / pages, pages,
        static_cast<long long>(bytes));
    for (size_t e = 0; e < exportMs.size(); ++e) std::printf("%s%.1f", e ? "," : "", exportMs[e]);
    std::printf("\n");
    return 0;
}
