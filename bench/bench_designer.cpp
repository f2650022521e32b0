// The report designer on the card's front template and on generated pages of 200 and 2,000
// text objects: opening (a new window shown and painted once; the Open command of a window
// already up), select all, moving the selection with the mouse, undo, redo and reopening, each
// through the window's own commands and followed by the paint. Goal: each under 30 ms at 200
// objects and under 150 ms at 2,000, the cost growing linearly with the objects.
// Run by hand: QT_QPA_PLATFORM=offscreen taskset -c 7 build-rel/bench/bench_designer

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/gui/TestKit.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxUndoBuffer.h"
#include "platform/gui/ActnList.h"
#include "tests/common/Scratch.h"

namespace {
std::string FrontTemplate() { return std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3"; }

// A page with a master band and n text objects in ten columns, saved once per run and size.
const std::string& GeneratedTemplate(int n = 200) {
    static std::map<int, std::string> files;
    std::string& file = files[n];
    if (!file.empty()) return file;
    const std::string dir = scratch::MakeFolder("karomil-bench");
    TfrxReport report;
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page1");
    page->SetDefaults();
    page->LargeDesignHeight = true;
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    const int rows = (n + 9) / 10;
    band->SetBounds(0, 20, 718, 20.0 * rows + 4);
    for (int i = 0; i < n; ++i) {
        auto* memo = new TfrxMemoView(band);
        memo->SetName("Memo" + std::to_string(i + 1));
        memo->SetBounds(71.0 * (i % 10), 20.0 * (i / 10), 68, 18);
        memo->SetText("Předmět " + std::to_string(i + 1) + ": [frxDBDSVys.\"Znamka1A\"]");
    }
    file = dir + "/objekty" + std::to_string(n) + ".fr3";
    report.SaveToFile(file);
    return file;
}

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    TestKit::EnsureApplication();
    frxRegisterDesigner();
}

// A new window on the loaded report, shown and painted, then freed.
void OpenInNewWindow(benchmark::State& state, const std::string& file) {
    Setup();
    for (auto _ : state) {
        TfrxReport report;
        report.LoadFromFile(file);
        auto form = std::make_unique<TfrxDesignerForm>(nullptr, &report, false);
        TestKit::ShowAndActivate(form.get());
        TestKit::ProcessEvents();
        benchmark::DoNotOptimize(form->Objects()->Count());
    }
}

// The Open command of a window already shown, painted after each load.
void OpenInOpenWindow(benchmark::State& state, const std::string& file) {
    Setup();
    TfrxReport report;
    auto form = std::make_unique<TfrxDesignerForm>(nullptr, &report, false);
    TestKit::ShowAndActivate(form.get());
    for (auto _ : state) {
        form->LoadFile(file, true);
        TestKit::ProcessEvents();
        benchmark::DoNotOptimize(form->Objects()->Count());
    }
}

// The designer window on a page of n text objects (state.range(0)), shown; each operation goes
// through the window's own command or the mouse, as a person does it, and is followed by painting
// what it changed.
struct Opened {
    TfrxReport Report;
    std::unique_ptr<TfrxDesignerForm> Form;
    explicit Opened(int n) {
        Setup();
        Form = std::make_unique<TfrxDesignerForm>(nullptr, &Report, false);
        Form->LoadFile(GeneratedTemplate(n), true);
        TestKit::ShowAndActivate(Form.get());
        TestKit::ProcessEvents();
    }
    TfrxComponent* FirstMemo() { return static_cast<TfrxComponent*>(Report.FindObject("Memo1")); }
    // A click on the page above the band (nothing but the page selected), then on the first
    // text object: it alone is selected. (A click on an object of a selection keeps the
    // selection.)
    void ClickFirst() {
        TDesignerWorkspace* ws = Form->Workspace;
        TfrxComponent* memo = FirstMemo();
        const double s = ws->GetScale();
        for (TPoint p :
            {TPoint{int(5 * s), int(5 * s)}, TPoint{int(memo->GetAbsLeft() * s) + 3, int(memo->GetAbsTop() * s) + 3}}) {
            TestKit::MouseDown(ws, p);
            TestKit::MouseUp(ws, p);
            TestKit::ProcessEvents();
        }
    }
    // Edit > Select all with one text object selected: every object of its band.
    void SelectAll() {
        Form->SelectAllCmd->Execute();
        TestKit::ProcessEvents();
    }
    // Presses on the first memo, moves 10 screen pixels right and releases.
    void Move10() {
        TDesignerWorkspace* ws = Form->Workspace;
        TfrxComponent* memo = FirstMemo();
        const TPoint p{int(memo->GetAbsLeft() * ws->GetScale()) + 3, int(memo->GetAbsTop() * ws->GetScale()) + 3};
        TestKit::MouseDown(ws, p);
        TestKit::MouseMove(ws, TPoint{p.X + 10, p.Y}, Qt::LeftButton);
        TestKit::MouseUp(ws, TPoint{p.X + 10, p.Y});
        TestKit::ProcessEvents();
    }
    int Selected() { return Form->SelectedObjects()->Count(); }
};

void BM_SelectAll(benchmark::State& state) {
    Opened o(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        o.ClickFirst();
        state.ResumeTiming();
        o.SelectAll();
    }
    if (o.Selected() != state.range(0)) state.SkipWithError("select all missed objects");
}

void BM_MoveSelection(benchmark::State& state) {
    Opened o(int(state.range(0)));
    o.ClickFirst();
    o.SelectAll();
    for (auto _ : state) o.Move10();
    if (o.Selected() != state.range(0)) state.SkipWithError("the move lost the selection");
}

void BM_Undo(benchmark::State& state) {
    Opened o(int(state.range(0)));
    o.ClickFirst();
    for (auto _ : state) {
        state.PauseTiming();
        o.SelectAll();
        o.Move10();
        state.ResumeTiming();
        o.Form->UndoCmd->Execute();
        TestKit::ProcessEvents();
    }
    if (o.FirstMemo()->GetLeft() != 0) state.SkipWithError("undo did not bring the objects back");
}

void BM_Redo(benchmark::State& state) {
    Opened o(int(state.range(0)));
    o.ClickFirst();
    for (auto _ : state) {
        state.PauseTiming();
        o.SelectAll();
        o.Move10();
        o.Form->UndoCmd->Execute();
        TestKit::ProcessEvents();
        state.ResumeTiming();
        o.Form->RedoCmd->Execute();
        TestKit::ProcessEvents();
        state.PauseTiming();
        o.Form->UndoCmd->Execute();
        TestKit::ProcessEvents();
        state.ResumeTiming();
    }
}

// File > Open of the same template in the window already showing it (no dialog: the file is
// named), painted.
void BM_Reopen(benchmark::State& state) {
    Opened o(int(state.range(0)));
    for (auto _ : state) {
        o.Form->LoadFile(GeneratedTemplate(int(state.range(0))), true);
        TestKit::ProcessEvents();
    }
    if (o.Form->Objects()->Count() != state.range(0) + 3) state.SkipWithError("not every object reopened");
}

void BM_Workspace200UndoSnapshot(benchmark::State& state) {
    Opened o(200);
    for (auto _ : state) o.Form->UndoBuffer()->AddUndo(&o.Report);
}

// The commands' state after a change with 200 text objects selected.
void BM_UpdateControls200Selected(benchmark::State& state) {
    Opened o(200);
    o.ClickFirst();
    o.SelectAll();
    for (auto _ : state) o.Form->UpdateControls();
}

// Copy and Paste of the 200 selected text objects through the window's commands (the clipboard
// text both ways, the new names, the undo snapshot, the picked-up move and its paint); the
// pasted objects are deleted again outside the timing.
void BM_CopyPaste200(benchmark::State& state) {
    Opened o(200);
    for (auto _ : state) {
        state.PauseTiming();
        o.ClickFirst();
        o.SelectAll();
        state.ResumeTiming();
        o.Form->CopyCmd->Execute();
        o.Form->PasteCmd->Execute();
        TestKit::MouseUp(o.Form->Workspace, TPoint{30, 30});
        TestKit::ProcessEvents();
        state.PauseTiming();
        benchmark::DoNotOptimize(o.Form->Objects()->Count());
        o.Form->Workspace->DeleteObjects();
        TestKit::ProcessEvents();
        state.ResumeTiming();
    }
}

void BM_FrontTemplateNewWindow(benchmark::State& s) { OpenInNewWindow(s, FrontTemplate()); }
void BM_FrontTemplateOpenCommand(benchmark::State& s) { OpenInOpenWindow(s, FrontTemplate()); }
void BM_Generated200NewWindow(benchmark::State& s) { OpenInNewWindow(s, GeneratedTemplate()); }
void BM_Generated200OpenCommand(benchmark::State& s) { OpenInOpenWindow(s, GeneratedTemplate()); }
}  // namespace

BENCHMARK(BM_FrontTemplateNewWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontTemplateOpenCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated200NewWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated200OpenCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSelection)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redo)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reopen)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Workspace200UndoSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateControls200Selected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPaste200)->Unit(benchmark::kMillisecond);
