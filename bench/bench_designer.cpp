// Opening a template in the report designer: the card's front template and a generated one
// with 200 text objects, each loaded from its file into a new designer window that is then
// shown and painted once, and each loaded into a window that is already open (the designer's
// Open command). Run by hand: QT_QPA_PLATFORM=offscreen build-rel/bench/bench_designer

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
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

namespace {
std::string FrontTemplate() { return std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3"; }

// A page with a master band and 200 text objects in four columns, saved once per run.
const std::string& GeneratedTemplate() {
    static const std::string file = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "karomil-bench-XXXXXX").string();
        dir = mkdtemp(dir.data());
        TfrxReport report;
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page1");
        page->SetDefaults();
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData1");
        band->SetBounds(0, 20, 718, 1000);
        for (int i = 0; i < 200; ++i) {
            auto* memo = new TfrxMemoView(band);
            memo->SetName("Memo" + std::to_string(i + 1));
            memo->SetBounds(180.0 * (i % 4), 20.0 * (i / 4), 170, 18);
            memo->SetText("Předmět " + std::to_string(i + 1) + ": [frxDBDSVys.\"Znamka1A\"]");
        }
        const std::string name = dir + "/dvesta.fr3";
        report.SaveToFile(name);
        return name;
    }();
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

// The workspace on the 200-object page: one operation per iteration, each followed by
// painting what it changed.
struct Opened {
    TfrxReport Report;
    std::unique_ptr<TfrxDesignerForm> Form;
    Opened() {
        Setup();
        Form = std::make_unique<TfrxDesignerForm>(nullptr, &Report, false);
        Form->LoadFile(GeneratedTemplate(), true);
        TestKit::ShowAndActivate(Form.get());
        TestKit::ProcessEvents();
    }
    void SelectAll() {
        TList* sel = Form->SelectedObjects();
        sel->Clear();
        TList* all = Form->Objects();
        for (int i = 0; i < all->Count(); ++i)
            if (dynamic_cast<TfrxMemoView*>(static_cast<TObject*>(all->Items(i)))) sel->Add(all->Items(i));
        Form->Workspace->SelectionChanged();
    }
    // Presses on the first memo, moves 10 screen pixels right and releases.
    void Move10() {
        TDesignerWorkspace* ws = Form->Workspace;
        auto* memo = static_cast<TfrxComponent*>(Report.FindObject("Memo1"));
        const TPoint p{int(memo->GetAbsLeft() * ws->GetScale()) + 3, int(memo->GetAbsTop() * ws->GetScale()) + 3};
        TestKit::MouseDown(ws, p);
        TestKit::MouseMove(ws, TPoint{p.X + 10, p.Y}, Qt::LeftButton);
        TestKit::MouseUp(ws, TPoint{p.X + 10, p.Y});
        TestKit::ProcessEvents();
    }
};

void BM_Workspace200SelectAll(benchmark::State& state) {
    Opened o;
    for (auto _ : state) {
        o.SelectAll();
        TestKit::ProcessEvents();
    }
}

void BM_Workspace200MoveByMouse(benchmark::State& state) {
    Opened o;
    o.SelectAll();
    for (auto _ : state) o.Move10();
}

void BM_Workspace200Undo(benchmark::State& state) {
    Opened o;
    for (auto _ : state) {
        state.PauseTiming();
        o.SelectAll();
        o.Move10();
        state.ResumeTiming();
        o.Form->Undo();
        TestKit::ProcessEvents();
    }
}

void BM_Workspace200UndoSnapshot(benchmark::State& state) {
    Opened o;
    for (auto _ : state) o.Form->UndoBuffer()->AddUndo(&o.Report);
}

// The commands' state after a change with 200 text objects selected.
void BM_UpdateControls200Selected(benchmark::State& state) {
    Opened o;
    o.SelectAll();
    for (auto _ : state) o.Form->UpdateControls();
}

// Copy and Paste of the 200 selected text objects through the window's commands (the clipboard
// text both ways, the new names, the undo snapshot, the picked-up move and its paint); the
// pasted objects are deleted again outside the timing.
void BM_CopyPaste200(benchmark::State& state) {
    Opened o;
    for (auto _ : state) {
        state.PauseTiming();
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
BENCHMARK(BM_Workspace200SelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Workspace200MoveByMouse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Workspace200Undo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Workspace200UndoSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateControls200Selected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPaste200)->Unit(benchmark::kMillisecond);
