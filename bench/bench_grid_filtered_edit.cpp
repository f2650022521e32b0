// An edit of a listed card under a filter: the main window's grid (bench/MainGrid.h) over 10,000
// cards in memory, filtered to one of two classes (5,000 listed) and sorted by Jméno; a listed
// card renamed and posted, as Oprava saves it. The move to the card and the start of the edit
// are untimed; the post, the refresh of its row, the order, the highlight and the paint that
// shows them are timed. Afterwards the 5,000 rows must still be listed, in the order a sort from
// scratch gives them.
// Beside it, an edit the single-row move cannot place: 100,000 cards, none filtered out, sorted
// by Jméno, a card's class changed and posted (its row keeps its place in the order).
// Run (Release build), beside the same benchmark of another build, in alternating rounds:
//   bench_grid_filtered_edit --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/MainGrid.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/Application.h"
#include "platform/rtl/Strings.h"

namespace {

constexpr int kRows = 10000;

// rows cards in memory, in two classes by turns, the table on the first.
TMemDataSet* MakeCards(TComponent* owner, int rows) {
    auto* mem = new TMemDataSet(owner);
    mem->FieldDefs()->Add("ID", ftInteger);
    for (const char* f : {"SkolniRok", "Trida", "Rocnik", "Jmeno", "Ucitel"}) mem->FieldDefs()->Add(f, ftString, 50);
    mem->FieldDefs()->Add("VzdelProgram", ftMemo);
    mem->Open();
    for (int r = 0; r < rows; ++r)
        mem->AppendRecord(
            {Variant(r + 1), Variant(std::string("2024/2025")), Variant(std::string(r % 2 ? "2.B" : "3.A")),
                Variant(std::string(r % 2 ? "2." : "3.")), Variant("Novák Jan " + std::to_string(r)),
                Variant("Horová " + std::to_string(r % 40)), Variant(std::string("Základní škola"))});
    mem->First();
    return mem;
}

// By name, equal names by key, as a sort from scratch leaves them.
bool OrderedByName(benchgrid::TMainGridWindow& w) {
    auto key = [](TdxTreeListNode* n) { return static_cast<TdxDBGridNode*>(n)->KeyValue.AsInteger(); };
    bool ordered = true;
    std::string before, name;
    for (TdxTreeListNode *n = w.Grid->GetFirstNode(), *prev = nullptr; n; prev = n, n = n->GetNext(), before = name) {
        w.Grid->GetNodeString(n, w.Jmeno->GetIndex(), name);
        const int c = prev ? AnsiCompareStr(before, name) : -1;
        ordered = ordered && (c < 0 || (c == 0 && key(prev) < key(n)));
    }
    return ordered;
}

void BM_EditUnderFilter(benchmark::State& state) {
    TestKit::EnsureApplication();
    auto owner = std::make_unique<TComponent>(nullptr);
    TMemDataSet* mem = MakeCards(owner.get(), kRows);
    benchgrid::TMainGridWindow w(mem);
    w.Grid->GetFilter()->FilterByValue(w.Trida, Variant(std::string("2.B")), "2.B");
    TestKit::Click(w.Grid, w.HeaderOf(w.Jmeno));
    TestKit::ProcessEvents();
    if (w.Grid->Count() != kRows / 2 || w.Jmeno->GetSorted() != csUp) state.SkipWithError("not 5,000 sorted rows");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A card in the middle of the listed ones, renamed within the list.
        mem->Locate("ID", Variant(kRows / 2 + 2 * (round % 100)), {});
        mem->Edit();
        state.ResumeTiming();
        mem->FieldByName("Jmeno")->SetAsString("Novák Jan " + std::to_string(kRows / 2 + 1 + 2 * (++round % 97)));
        mem->Post();
        TestKit::ProcessEvents();
        benchmark::DoNotOptimize(w.Grid->GetFocusedNode());
    }
    if (w.Grid->Count() != kRows / 2) state.SkipWithError("a listed card lost its row");
    if (!OrderedByName(w)) state.SkipWithError("the rows left the order by name");
}

void BM_EditClassSortedByName(benchmark::State& state) {
    constexpr int kAll = 100000;
    TestKit::EnsureApplication();
    auto owner = std::make_unique<TComponent>(nullptr);
    TMemDataSet* mem = MakeCards(owner.get(), kAll);
    benchgrid::TMainGridWindow w(mem);
    TestKit::Click(w.Grid, w.HeaderOf(w.Jmeno));
    TestKit::ProcessEvents();
    if (w.Grid->Count() != kAll || w.Jmeno->GetSorted() != csUp) state.SkipWithError("not 100,000 sorted rows");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mem->Locate("ID", Variant(kAll / 2 + round % 100), {});
        mem->Edit();
        state.ResumeTiming();
        mem->FieldByName("Trida")->SetAsString(++round % 2 ? "4.C" : "1.A");
        mem->Post();
        TestKit::ProcessEvents();
        benchmark::DoNotOptimize(w.Grid->GetFocusedNode());
    }
    if (w.Grid->Count() != kAll) state.SkipWithError("a card lost its row");
    if (!OrderedByName(w)) state.SkipWithError("the rows left the order by name");
}

}  // namespace

BENCHMARK(BM_EditUnderFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditClassSortedByName)->Unit(benchmark::kMicrosecond);
