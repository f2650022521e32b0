// Pasting report objects in the designer: the clipboard text of N text objects pasted onto a
// page that already holds N objects of the same names. The time per object stays the same as N
// grows (linear paste; 20,000 objects well under a second). Run by hand:
// QT_QPA_PLATFORM=offscreen build-rel/bench/bench_designer_paste

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/classes/List.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/designer/frxDesgnClipboard.h"

namespace {
// The clipboard text of n text objects copied from a page.
std::string ClipboardOf(int n) {
    TfrxReport report;
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page1");
    TList selected;
    for (int i = 0; i < n; ++i) {
        auto* memo = new TfrxMemoView(page);
        memo->SetNameKnownUnique("Memo" + std::to_string(i + 1));
        memo->SetBounds(10 + (i % 4) * 170, 20 + (i / 4) * 20, 160, 18);
        memo->SetText("Text " + std::to_string(i));
        selected.Add(memo);
    }
    return frxClipboardText(page, &selected);
}

void BM_PasteObjects(benchmark::State& state) {
    TestKit::EnsureApplication();
    const int n = int(state.range(0));
    const std::string text = ClipboardOf(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto report = std::make_unique<TfrxReport>();
        auto* page = new TfrxReportPage(report.get());
        page->SetName("Page1");
        for (int i = 0; i < n; ++i) {
            auto* memo = new TfrxMemoView(page);
            memo->SetNameKnownUnique("Memo" + std::to_string(i + 1));
        }
        TList objects, selected;
        state.ResumeTiming();
        const int inserted = frxPasteText(text, report.get(), page, &objects, &selected);
        benchmark::DoNotOptimize(inserted);
        state.PauseTiming();
        if (inserted != n) state.SkipWithError("not every object was pasted");
        report.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PasteObjects)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
