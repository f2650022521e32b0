// Sorting 100,000 pupils in the column-owning tree list beside a QTableView over a
// QSortFilterProxyModel that compares with a Czech QCollator, the same rows in the same run.
// Each iteration sorts by the name column (Czech order: "Č" after "C", "ch" after "h"), then
// by the class column descending, as a user clicking two headers would; the next iteration
// starts again from the class order. Goal: the tree list in at most half of the Qt time.
// The main window's grid (bench/MainGrid.h: a shown window, the grid set up as the program sets
// it up, over an in-memory dataset of the same pupils) is sorted by clicks on its headers, as a
// user sorts it, painted afterwards; beside it a shown QTableView sorted and painted likewise.
// Run: QT_QPA_PLATFORM=offscreen taskset -c 7 build-rel/bench/bench_treelist_sort

#include <benchmark/benchmark.h>

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/CzechProxy.h"
#include "bench/MainGrid.h"
#include "grid/treelist/dxTLControl.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/Application.h"

namespace {

constexpr int kRows = 100000;

struct TPupil {
    std::string Name, Class;
};

// Names with every kind of Czech letter that changes the order, in a fixed pseudo-random mix.
const std::vector<TPupil>& Pupils() {
    static const std::vector<TPupil> pupils = [] {
        const char* surnames[] = {"Novák", "Čermák", "Cibulka", "Chalupa", "Hájek", "Šťastný", "Řezníček", "Růžička",
            "Dvořák", "Žák", "Zelenka", "Švec", "Ševčík", "Kučera", "Horák", "Chrástek", "Černý", "Ondráček", "Šimek",
            "Beneš"};
        const char* names[] = {"Jan", "Čeněk", "Anežka", "Šárka", "Řehoř", "Zdeněk", "Chrudoš", "Eliška", "Ilona",
            "Žofie", "Tomáš", "Cyril", "Hana", "Ctibor", "Dominika"};
        std::mt19937 random(20261212);
        std::vector<TPupil> v;
        v.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            TPupil p;
            p.Name = std::string(surnames[random() % std::size(surnames)]) + " " + names[random() % std::size(names)] +
                " " + std::to_string(random() % 1000);
            p.Class = std::to_string(1 + random() % 9) + "." + char('A' + random() % 4);
            v.push_back(std::move(p));
        }
        return v;
    }();
    return pupils;
}

// --- the tree list -----------------------------------------------------------------------------

struct TTreeListRig {
    std::unique_ptr<TComponent> Form;
    TCustomdxTreeListControl* Grid = nullptr;
    TTreeListRig() {
        EnsureQtApplication();
        Form = std::make_unique<TComponent>(nullptr);
        Grid = new TCustomdxTreeListControl(Form.get());
        Grid->CreateColumn(Form.get())->SetCaption("Jméno");
        Grid->CreateColumn(Form.get())->SetCaption("Třída");
        Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxAnsiSort);
        Grid->BeginUpdate();
        for (const TPupil& p : Pupils()) {
            TdxTreeListNode* n = Grid->Add();
            n->SetStrings(0, p.Name);
            n->SetStrings(1, p.Class);
        }
        Grid->EndUpdate();
    }
};

void BM_TreeList_SortByNameThenClass(benchmark::State& state) {
    TTreeListRig rig;
    for (auto _ : state) {
        rig.Grid->SortNodes(0, 0, false);
        rig.Grid->SortNodes(0, 1, true);
        benchmark::DoNotOptimize(rig.Grid->GetFirstNode());
    }
}
BENCHMARK(BM_TreeList_SortByNameThenClass)->Unit(benchmark::kMillisecond);

void BM_TreeList_SortByName(benchmark::State& state) {
    TTreeListRig rig;
    for (auto _ : state) {
        state.PauseTiming();
        rig.Grid->SortNodes(0, 1, true);
        state.ResumeTiming();
        rig.Grid->SortNodes(0, 0, false);
    }
}
BENCHMARK(BM_TreeList_SortByName)->Unit(benchmark::kMillisecond);

// --- Qt: a table view over a sorting proxy with a Czech collator -------------------------------

struct TQtRig {
    std::unique_ptr<QStandardItemModel> Model;
    std::unique_ptr<TCzechProxy> Proxy;
    std::unique_ptr<QTableView> View;
    TQtRig() {
        EnsureQtApplication();
        Model = std::make_unique<QStandardItemModel>(0, 2);
        for (const TPupil& p : Pupils())
            Model->appendRow({new QStandardItem(QString::fromStdString(p.Name)),
                new QStandardItem(QString::fromStdString(p.Class))});
        Proxy = std::make_unique<TCzechProxy>();
        Proxy->setSourceModel(Model.get());
        View = std::make_unique<QTableView>();
        View->setModel(Proxy.get());
        View->resize(1024, 600);
    }
};

void BM_Qt_SortByNameThenClass(benchmark::State& state) {
    TQtRig rig;
    for (auto _ : state) {
        rig.Proxy->sort(0, Qt::AscendingOrder);
        rig.Proxy->sort(1, Qt::DescendingOrder);
        benchmark::DoNotOptimize(rig.Proxy->index(0, 0));
    }
}
BENCHMARK(BM_Qt_SortByNameThenClass)->Unit(benchmark::kMillisecond);

void BM_Qt_SortByName(benchmark::State& state) {
    TQtRig rig;
    for (auto _ : state) {
        state.PauseTiming();
        rig.Proxy->sort(1, Qt::DescendingOrder);
        state.ResumeTiming();
        rig.Proxy->sort(0, Qt::AscendingOrder);
    }
}
BENCHMARK(BM_Qt_SortByName)->Unit(benchmark::kMillisecond);

// --- the main window's grid, sorted by header clicks -------------------------------------------

struct TMainGridRig {
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);
    TMemDataSet* Data = nullptr;
    std::unique_ptr<benchgrid::TMainGridWindow> Window;
    TMainGridRig() {
        TestKit::EnsureApplication();
        Data = new TMemDataSet(Owner.get());
        Data->FieldDefs()->Add("ID", ftInteger);
        for (const char* name : {"SkolniRok", "Trida", "Rocnik", "Jmeno", "Ucitel"})
            Data->FieldDefs()->Add(name, ftString, 50);
        Data->FieldDefs()->Add("VzdelProgram", ftMemo);
        Data->Open();
        int id = 0;
        for (const TPupil& p : Pupils())
            Data->AppendRecord(
                {Variant(++id), Variant(std::string("2025/2026")), Variant(p.Class), Variant(p.Class.substr(0, 1)),
                    Variant(p.Name), Variant(std::string("Horová")), Variant(std::string("Základní vzdělávání"))});
        Data->First();
        Window = std::make_unique<benchgrid::TMainGridWindow>(Data);
        if (Window->Grid->Count() != kRows) throw std::runtime_error("the grid did not load every pupil");
    }
    void Click(TdxTreeListColumn* column, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        TestKit::Click(Window->Grid, Window->HeaderOf(column), Qt::LeftButton, mods);
        TestKit::ProcessEvents();
    }
};

// Made on first use, freed by main while Qt still runs.
std::unique_ptr<TMainGridRig> gMainGrid;

TMainGridRig& MainGrid() {
    if (!gMainGrid) gMainGrid = std::make_unique<TMainGridRig>();
    return *gMainGrid;
}

void BM_MainGrid_SortByName(benchmark::State& state) {
    TMainGridRig& rig = MainGrid();
    for (auto _ : state) {
        state.PauseTiming();
        rig.Click(rig.Window->Trida);
        state.ResumeTiming();
        rig.Click(rig.Window->Jmeno);
    }
    if (rig.Window->Jmeno->GetSorted() == csNone) state.SkipWithError("the click did not sort");
}
BENCHMARK(BM_MainGrid_SortByName)->Unit(benchmark::kMillisecond);

// With multi-sort on: the class, then Shift and the name within it.
void BM_MainGrid_SortByClassThenName(benchmark::State& state) {
    TMainGridRig& rig = MainGrid();
    TdxDBGrid* grid = rig.Window->Grid;
    grid->SetOptionsBehavior(grid->GetOptionsBehavior() | dxSet({edgoMultiSort}));
    for (auto _ : state) {
        state.PauseTiming();
        rig.Click(rig.Window->Rocnik);
        state.ResumeTiming();
        rig.Click(rig.Window->Trida);
        rig.Click(rig.Window->Jmeno, Qt::ShiftModifier);
    }
    if (grid->GetSortedColumnCount() != 2) state.SkipWithError("not sorted by two columns");
    grid->SetOptionsBehavior(grid->GetOptionsBehavior() & ~dxSet({edgoMultiSort}));
}
BENCHMARK(BM_MainGrid_SortByClassThenName)->Unit(benchmark::kMillisecond);

// Qt's view shown as the grid is, sorted and painted.
void BM_QtShown_SortByName(benchmark::State& state) {
    TQtRig rig;
    rig.View->show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        rig.Proxy->sort(1, Qt::DescendingOrder);
        QApplication::processEvents();
        state.ResumeTiming();
        rig.Proxy->sort(0, Qt::AscendingOrder);
        rig.View->viewport()->repaint();
    }
}
BENCHMARK(BM_QtShown_SortByName)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window goes while Qt still runs; a static left to the exit handlers would outlive it.
    gMainGrid.reset();
    ShutdownQtApplication();
    return 0;
}
