// Load-all of the data-aware grid over 100,000 report cards with the main window's six
// columns (SkolniRok, Trida, Rocnik, Jmeno, Ucitel as mask columns, VzdelProgram as a memo
// column), keyed on ID, in one run beside:
//   - a plain walk of the same dataset reading the same six display texts (the floor);
//   - QTableView over QSqlQueryModel on the same SQLite file with every row fetched.
// Both the in-memory dataset and the DAO table over the card file are measured.
// Goal: load-all within 3x the plain walk of the same dataset. A reload (freeing the nodes of
// the previous load, then loading) is measured beside it, and so are the two ways an edited
// card comes back: SmartRefresh and the reload keeping the groups. The main window's grid
// (bench/MainGrid.h: shown on its window, set up as the program sets it up) loads each dataset
// too, from linking it to the data source to the painted list.
// Run:
//   bench_dbgrid --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQueryModel>
#include <QtWidgets/QTableView>

#include <memory>
#include <string>
#include <vector>

#include "../tests/dao/KDaoTestDb.h"
#include "bench/CardFile.h"
#include "bench/MainGrid.h"
#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/Application.h"

namespace {

constexpr int kRows = 100000;
const char* const kColumns[] = {"SkolniRok", "Trida", "Rocnik", "Jmeno", "Ucitel", "VzdelProgram"};

std::string Value(int column, int r) {
    switch (column) {
    case 0: return "2004/2005";
    case 1: return std::to_string(1 + r % 9) + "." + char('A' + r % 4);
    case 2: return std::to_string(1 + r % 9);
    case 3: return "Novák Jan " + std::to_string(r);
    case 4: return "Horová " + std::to_string(r % 40);
    default: return "Vzdělávací program Základní škola č. j. 16 847/96-2";
    }
}

struct Fixture {
    Fixture() {
        EnsureQtApplication();
        dxDBGridStartup();
        owner = std::make_unique<TComponent>(nullptr);
        // The in-memory dataset.
        mem = new TMemDataSet(owner.get());
        mem->FieldDefs()->Add("ID", ftInteger);
        for (int c = 0; c < 5; ++c) mem->FieldDefs()->Add(kColumns[c], ftString, 50);
        mem->FieldDefs()->Add("VzdelProgram", ftMemo);
        mem->Open();
        for (int r = 0; r < kRows; ++r) {
            std::vector<Variant> row{Variant(r + 1)};
            for (int c = 0; c < 6; ++c) row.emplace_back(Value(c, r));
            mem->AppendRecord(row);
        }
        // The card file.
        file = dir.File("vys.mdb");
        Dao::CreateDatabaseFromScript(file, kdaotest::VysvedceniSchema());
        benchcards::InsertCards(file, kRows, [](int r) {
            return std::array<std::string, 6>{
                Value(0, r), Value(1, r), Value(2, r), Value(3, r), Value(4, r), Value(5, r)};
        });
        kdb = new TKDaoDatabase(owner.get());
        kdb->SetSmartOpen(false);
        kdb->SetDatabase(file);
        kdb->SetConnected(true);
        table = new TKDaoTable(owner.get());
        table->SetDatabase(kdb);
        table->SetTableType(2);
        table->SetTableName("vysvedceni");
        table->Open();
    }
    kdaotest::TempDir dir{"karomil-bench-dbgrid"};
    std::string file;
    std::unique_ptr<TComponent> owner;
    TMemDataSet* mem = nullptr;
    TKDaoDatabase* kdb = nullptr;
    TKDaoTable* table = nullptr;
};

Fixture& F() {
    static Fixture f;
    return f;
}

// The walk a load-all cannot go below: every record, the six display texts.
void Walk(benchmark::State& state, TDataSet* ds) {
    std::vector<TField*> fields;
    for (const char* name : kColumns) fields.push_back(ds->FieldByName(name));
    for (auto _ : state) {
        size_t bytes = 0;
        ds->DisableControls();
        for (ds->First(); !ds->Eof(); ds->Next())
            for (TField* f : fields) bytes += f->DisplayText().size();
        ds->EnableControls();
        benchmark::DoNotOptimize(bytes);
    }
}

// The main window's grid: load-all keyed on ID, five mask columns and a memo column.
struct Grid {
    explicit Grid(TDataSet* ds) {
        source = new TDataSource(owner.get());
        grid = new TCustomdxDBGrid(owner.get());
        grid->SetName("dxDBGrid1");
        grid->SetBounds(0, 0, 1024, 600);
        grid->LoadOptions.LoadAllRecords = true;
        grid->LoadOptions.SmartRefresh = true;
        grid->LoadOptions.UseBookmarks = true;
        grid->LoadOptions.CanNavigation = true;
        grid->SetKeyField("ID");
        for (int c = 0; c < 6; ++c) {
            auto* col = static_cast<TdxDBTreeListColumn*>(grid->CreateDBColumn(
                c < 5 ? TdxDBGridMaskColumn::StaticClass() : TdxDBGridMemoColumn::StaticClass(), owner.get()));
            col->SetFieldName(kColumns[c]);
        }
        source->SetDataSet(ds);
        grid->SetDataSource(source);
    }
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
    TDataSource* source = nullptr;
    TCustomdxDBGrid* grid = nullptr;
};

// Load-all into an empty grid (the nodes of the previous round are freed untimed); with
// reload the freeing is timed too, as a reload of the open grid does it.
void LoadAll(benchmark::State& state, TDataSet* ds, bool reload = false) {
    Grid g(ds);
    for (auto _ : state) {
        if (reload) {
            g.grid->FullReload();
        } else {
            state.PauseTiming();
            g.grid->ClearNodes();
            state.ResumeTiming();
            g.grid->LoadAllRecords(nullptr);
        }
        benchmark::DoNotOptimize(g.grid->Count());
    }
    if (g.grid->RecordCount != kRows) state.SkipWithError("not every record became a node");
}

// After an edit of one card is posted: SmartRefresh refreshes its node in place; without it the
// grid reloads keeping its groups (here grouped by Trida, 36 groups). The dataset move to the
// card is untimed.
void RefreshAfterEdit(benchmark::State& state, bool smart) {
    Grid g(F().mem);
    g.grid->LoadOptions.SmartRefresh = smart;
    if (!smart) g.grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        F().mem->Locate("ID", Variant(kRows / 2), {});
        F().mem->Edit();
        state.ResumeTiming();
        F().mem->FieldByName("Jmeno")->SetAsString("Novák Jan " + std::to_string(++round));
        F().mem->Post();
        benchmark::DoNotOptimize(g.grid->Count());
    }
    if (g.grid->RecordCount != kRows) state.SkipWithError("a record lost its node");
}

// The main window's grid: the dataset linked to its source (every record loaded), then painted;
// the link is undone outside the timing.
void MainWindowLoad(benchmark::State& state, TDataSet* ds) {
    benchgrid::TMainGridWindow w(nullptr);
    for (auto _ : state) {
        w.Source->SetDataSet(ds);
        TestKit::ProcessEvents();
        state.PauseTiming();
        benchmark::DoNotOptimize(w.Grid->Count());
        const int count = w.Grid->Count();
        w.Source->SetDataSet(nullptr);
        TestKit::ProcessEvents();
        state.ResumeTiming();
        if (count != kRows) state.SkipWithError("not every record became a node");
    }
}

void BM_Walk_Mem(benchmark::State& state) { Walk(state, F().mem); }
void BM_MainWindowLoad_Mem(benchmark::State& state) { MainWindowLoad(state, F().mem); }
void BM_MainWindowLoad_Dao(benchmark::State& state) { MainWindowLoad(state, F().table); }
void BM_SmartRefresh_Mem(benchmark::State& state) { RefreshAfterEdit(state, true); }
void BM_ReloadKeepingGroups_Mem(benchmark::State& state) { RefreshAfterEdit(state, false); }
void BM_LoadAll_Mem(benchmark::State& state) { LoadAll(state, F().mem); }
void BM_Reload_Mem(benchmark::State& state) { LoadAll(state, F().mem, true); }
void BM_Walk_Dao(benchmark::State& state) { Walk(state, F().table); }
void BM_LoadAll_Dao(benchmark::State& state) { LoadAll(state, F().table); }

// Qt's own table: the same six columns and the key, every row fetched into the model.
void BM_QTableView_SqlQueryModel(benchmark::State& state) {
    const std::string file = F().file;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
        db.setDatabaseName(QString::fromStdString(file));
        if (!db.open()) {
            state.SkipWithError("the SQLite driver of Qt is missing");
            return;
        }
        for (auto _ : state) {
            QSqlQueryModel model;
            model.setQuery("SELECT ID, SkolniRok, Trida, Rocnik, Jmeno, Ucitel, VzdelProgram FROM vysvedceni", db);
            while (model.canFetchMore()) model.fetchMore();
            QTableView view;
            view.resize(1024, 600);
            view.setModel(&model);
            benchmark::DoNotOptimize(model.rowCount());
            if (model.rowCount() != kRows) state.SkipWithError("not every row fetched");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
}

}  // namespace

BENCHMARK(BM_Walk_Mem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAll_Mem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowLoad_Mem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reload_Mem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmartRefresh_Mem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadKeepingGroups_Mem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_Dao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAll_Dao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowLoad_Dao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTableView_SqlQueryModel)->Unit(benchmark::kMillisecond);
