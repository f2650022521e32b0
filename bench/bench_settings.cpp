// Settings in a large store: reading a settings file of 11 and 43 MB, and the designer's save when it
// closes (eighty values in sixteen sections, then one write of the file). Both should take
// time in step with the file's size. Run by hand:
//   build/bench/bench_settings --benchmark_filter=. --benchmark_min_time=1x

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings/IniStore.h"
#include "platform/settings/Registry.h"
#include "tests/common/Scratch.h"

namespace {

// A settings file of megabytes MB: many sections of a few values (shape 0), or one section
// holding one huge value (shape 1), beside the designer's own key.
std::string BigSettings(int shape, int megabytes) {
    const size_t size = size_t(megabytes) << 20;
    std::string text = "[Software\\Karomil Reports\\Form.TfrxDesignerForm]\nScale=f:1\n";
    if (shape == 0) {
        for (int i = 0; text.size() < size; ++i)
            text += "\n[Software\\Karomil Reports\\Pole " + std::to_string(i) +
                "]\nLeft=i:10\nTop=i:20\nData=s:" + std::string(160, 'x') + "\n";
    } else {
        text += "\n[Software\\Karomil Reports\\Velky]\nData=s:" + std::string(size, 'x') + "\n";
    }
    return text;
}

void BM_ReadLargeSettings(benchmark::State& state) {
    const std::string text = BigSettings(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        TIniStore store;
        store.Parse(text);
        benchmark::DoNotOptimize(store.Sections().size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
// Arguments: the shape, the size in MB (11 and 43: the time should grow four times).
BENCHMARK(BM_ReadLargeSettings)->ArgsProduct({{0, 1}, {11, 43}})->Unit(benchmark::kMillisecond)->Iterations(1);

// The designer's closing save: its values written through the registry key, then the file.
void BM_DesignerSettingsSave(benchmark::State& state) {
    const std::filesystem::path dir = scratch::MakeFolder(
        "karomil-bench-settings-" + std::to_string(state.range(0)) + "-" + std::to_string(state.range(1)));
    std::filesystem::create_directories(dir / "karomil");
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    std::ofstream(dir / "karomil" / "registry.ini") << BigSettings(int(state.range(0)), int(state.range(1)));
    { TRegistry warm; }  // the store is read once per program and file (a folder per case)
    for (auto _ : state) {
        TRegIniFile ini("Software\\Karomil Reports");
        for (int s = 0; s < 16; ++s)
            for (int v = 0; v < 5; ++v)
                ini.WriteInteger("Form.Okno" + std::to_string(s), "Hodnota" + std::to_string(v), s * 10 + v);
        ini.UpdateFile();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DesignerSettingsSave)->ArgsProduct({{0, 1}, {11, 43}})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
