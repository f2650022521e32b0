// Loading the designer's built-in dock layout: the two stored dock trees decoded and laid out
// into a left and a right dock site, which re-dock the inspector and the two trees from
// floating. Goal: under 20 ms. Run by hand: QT_QPA_PLATFORM=offscreen build-rel/bench/bench_dock

#include <benchmark/benchmark.h>

#include <string>

#include "platform/classes/Streams.h"
#include "platform/gui/Docking.h"
#include "platform/gui/TestKit.h"

namespace {

const char* const kLeft =
    "00000400000000004802000000000000019F00000000000000010000000073000000110000006672785265706F727454726565466F726D01"
    "0000000048020000120000006672784F626A656374496E73706563746F72FFFFFFFF";
const char* const kRight =
    "000004000000000000000000000000000000000000000000000100000000000000000F0000006672784461746154726565466F726DFFFFFF"
    "FF";

void Load(TDockPanel* site, const char* hex) {
    TMemoryStream s;
    const std::string h(hex);
    for (size_t i = 0; i + 1 < h.size(); i += 2) {
        const char b = char(std::stoi(h.substr(i, 2), nullptr, 16));
        s.WriteBuffer(&b, 1);
    }
    s.SetPosition(0);
    site->DockManager()->LoadFromStream(&s);
}

void BM_LoadBuiltInDockLayout(benchmark::State& state) {
    TestKit::EnsureApplication();
    TForm window(nullptr);
    window.SetBounds(0, 0, 1000, 700);
    auto* left = new TDockPanel(&window);
    left->SetParent(&window);
    left->SetAlign(alLeft);
    left->SetAutoSize(true);
    auto* right = new TDockPanel(&window);
    right->SetParent(&window);
    right->SetAlign(alRight);
    right->SetAutoSize(true);
    TForm* tools[3];
    const char* names[3] = {"frxObjectInspector", "frxReportTreeForm", "frxDataTreeForm"};
    for (int i = 0; i < 3; ++i) {
        tools[i] = new TForm(&window);
        tools[i]->SetName(names[i]);
        tools[i]->SetBorderStyle(bsSizeToolWin);
        tools[i]->SetBounds(100, 100, 159, 300);
        tools[i]->SetVisible(true);  // as the designer shows them before it loads the trees
    }
    TestKit::ShowAndActivate(&window);
    for (auto _ : state) {
        Load(left, kLeft);
        Load(right, kRight);
        TestKit::ProcessEvents();
        state.PauseTiming();
        for (TForm* f : tools) ManualFloat(f, Bounds(100, 100, 0, 0));
        TestKit::ProcessEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadBuiltInDockLayout)->Unit(benchmark::kMillisecond);

}  // namespace
