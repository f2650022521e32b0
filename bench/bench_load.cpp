// Loading report templates of 1,000, 10,000 and 50,000 objects: pages of data bands full of
// text objects, as the designer writes them, with a flow-to reference on every tenth text so
// that the reference fix-up is measured too. Loading should grow about linearly with the
// number of objects.
//
//   bench_load --benchmark_repetitions=5 --benchmark_report_aggregates_only=false
//
// The first load in a process: a child process per round, started as the program starts (the
// report library set up, the application made), loads the card's front template once and then
// five times more; the first load is the round's time, the ratio to the median of the others is
// reported as "first/later". Goal: the first load within 2x of the later ones.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/classes/Streams.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Application.h"
#include "report/core/frxClass.h"
#include "report/core/frxOptions.h"
#include "report/core/frxReport.h"

namespace {
constexpr int kTextsPerBand = 49;  // a band and its texts are fifty objects
constexpr int kBandsPerPage = 20;

// The text of a template with about `objects` objects (pages, bands and texts together).
std::string MakeTemplate(int objects) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TfrxReport Name=\"\" ScriptLanguage=\"PascalScript\">\r\n";
    int made = 0, page = 0, band = 0, memo = 0;
    while (made < objects) {
        s += "<TfrxReportPage Name=\"Page" + std::to_string(++page) +
            "\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" LeftMargin=\"10\" RightMargin=\"10\" "
            "TopMargin=\"10\" BottomMargin=\"10\">\r\n";
        ++made;
        for (int b = 0; b < kBandsPerPage && made < objects; ++b) {
            s += "<TfrxMasterData Name=\"MasterData" + std::to_string(++band) + "\" Height=\"45.35\" Top=\"" +
                std::to_string(b * 50) + "\" Width=\"718.11\" RowCount=\"1\">\r\n";
            ++made;
            for (int m = 0; m < kTextsPerBand && made < objects; ++m) {
                ++memo;
                std::string flow;
                if (memo % 10 == 0) flow = " FlowTo=\"Memo" + std::to_string(memo - 5) + "\"";
                s += "<TfrxMemoView Name=\"Memo" + std::to_string(memo) + "\" Left=\"" + std::to_string(m * 14) +
                    "\" Top=\"3.78\" Width=\"94.49\" Height=\"18.9\" Font.Charset=\"1\" Font.Color=\"0\" "
                    "Font.Height=\"-13\" Font.Name=\"Times New Roman\" Font.Style=\"0\" ParentFont=\"False\" "
                    "HAlign=\"haCenter\" Memo.Text=\"Známka [frxDBDSVys.&#34;Znamka" +
                    std::to_string(m) + "A&#34;]\"" + flow + "/>\r\n";
                ++made;
            }
            s += "</TfrxMasterData>\r\n";
        }
        s += "</TfrxReportPage>\r\n";
    }
    s += "</TfrxReport>\r\n";
    return s;
}

const std::string& Template(int objects) {
    static std::map<int, std::string> made;
    auto it = made.find(objects);
    if (it == made.end()) it = made.emplace(objects, MakeTemplate(objects)).first;
    return it->second;
}

void BM_LoadTemplate(benchmark::State& state) {
    frx::Startup();
    const std::string& text = Template(int(state.range(0)));
    TfrxReport report;
    report.GetEngineOptions()->SilentMode = true;
    for (auto _ : state) {
        TStringStream s(text);
        report.LoadFromStream(&s);
        benchmark::DoNotOptimize(report.GetPageCount());
    }
    state.counters["objects"] = double(report.GetAllObjects()->Count());
    state.counters["errors"] = double(report.ErrorList->Count());
}
BENCHMARK(BM_LoadTemplate)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// In a fresh child: the first load of the front template and the median of five more, in
// milliseconds. The parent never starts Qt, so every child starts as the program does.
std::pair<double, double> FirstAndLaterLoad() {
    int fds[2];
    if (pipe(fds) != 0) return {0, 0};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        EnsureQtApplication();
        frx::Startup();
        auto load = [] {
            const auto start = std::chrono::steady_clock::now();
            TfrxReport report;
            report.GetEngineOptions()->SilentMode = true;
            report.LoadFromFile(std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3");
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        double times[2];
        times[0] = load();
        std::vector<double> later;
        for (int i = 0; i < 5; ++i) later.push_back(load());
        std::sort(later.begin(), later.end());
        times[1] = later[2];
        (void)!write(fds[1], times, sizeof times);
        _exit(0);
    }
    close(fds[1]);
    double times[2] = {0, 0};
    if (child < 0 || read(fds[0], times, sizeof times) != sizeof times) times[0] = times[1] = 0;
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return {times[0], times[1]};
}

void BM_FirstTemplateLoadInProcess(benchmark::State& state) {
    double ratios = 0, later = 0;
    int rounds = 0;
    for (auto _ : state) {
        const auto [first, rest] = FirstAndLaterLoad();
        if (first <= 0 || rest <= 0) {
            state.SkipWithError("the child process did not report");
            return;
        }
        state.SetIterationTime(first / 1000);
        ratios += first / rest;
        later += rest;
        ++rounds;
    }
    state.counters["first/later"] = ratios / rounds;
    state.counters["later_ms"] = later / rounds;
}
BENCHMARK(BM_FirstTemplateLoadInProcess)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
}  // namespace
