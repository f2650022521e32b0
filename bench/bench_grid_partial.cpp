// First paint of the data-aware grid over a DAO table of 1,000,000 report cards, in one run:
//   - partial loading (a window of 100 records around the current one), open + first paint;
//   - load-all of the same table (every record a node), open + first paint;
//   - QTableView over QSqlQueryModel on the same SQLite file (the model fetches lazily: the
//     first 256 rows), open + first paint.
// And load-all of 100,000 in-memory cards grouped by class, the group rows and the footer
// summing the points.
// Run (Release build):
//   bench_grid_partial --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQueryModel>
#include <QtWidgets/QTableView>

#include <memory>
#include <string>

#include "../tests/dao/KDaoTestDb.h"
#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/Application.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"

namespace {

// Rows written once into the SQLite file that the three first-paint cases share.
constexpr int kDaoRows = 1000000;
// Cards for the grouping case; with the 36 class labels from Trida, each class gets 2,777 or 2,778
// of them.
constexpr int kGroupRows = 100000;

// The digit is 1 to 9 from r % 9 and the letter is A to D from r % 4; because 9 and 4 share no
// factor, the pair repeats only every 36 rows, so there are exactly 36 labels, e.g. r = 10 gives
// digit 10 % 9 + 1 = 2 and letter 'A' + 10 % 4 = 'C', "2.C".
std::string Trida(int r) { return std::to_string(1 + r % 9) + "." + char('A' + r % 4); }

// Creates the schema through Dao and then fills the table over a raw sqlite3 connection with one
// reused prepared statement.
struct DaoFixture {
    DaoFixture() {
        TestKit::EnsureApplication();
        dxDBGridStartup();
        file = dir.File("vys.mdb");
        Dao::CreateDatabaseFromScript(file, kdaotest::VysvedceniSchema());
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // The Dao SQL functions are registered on this raw connection before any insert runs.
        Dao::detail::RegisterFunctions(db);
        // All inserts run in one transaction; without BEGIN, each sqlite3_step would commit on its
        // own.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(
            db, "INSERT INTO vysvedceni (SkolniRok, Trida, Jmeno) VALUES ('2025/2026', ?, ?)", -1, &s, nullptr);
        for (int r = 0; r < kDaoRows; ++r) {
            const std::string t = Trida(r), j = "Novák Jan " + std::to_string(r);
            // SQLITE_TRANSIENT makes SQLite copy the text, since t and j are destroyed at the end
            // of each loop pass.
            sqlite3_bind_text(s, 1, t.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, j.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(s);
            // Resetting lets the same statement be stepped again with the next pair of bindings.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    kdaotest::TempDir dir{"karomil-bench-grid-partial"};
    std::string file;
};

// A function-local static, so the million-row file is built on the first call only and then shared
// by every case in the process.
DaoFixture& Dao1M() {
    static DaoFixture f;
    return f;
}

// A window with the grid over a freshly opened table; the table stands in the middle.
struct GridOverTable {
    // The table is opened here, but the grid gets its data source only in FirstPaint, so the load
    // itself falls inside the timed part.
    explicit GridOverTable(bool partial) {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 1024, 600);
        kdb = new TKDaoDatabase(form.get());
        kdb->SetSmartOpen(false);
        kdb->SetDatabase(Dao1M().file);
        kdb->SetConnected(true);
        table = new TKDaoTable(form.get());
        table->SetDatabase(kdb);
        table->SetTableType(2);
        table->SetTableName("vysvedceni");
        table->Open();
        source = new TDataSource(form.get());
        source->SetDataSet(table);
        grid = new TCustomdxDBGrid(form.get());
        grid->SetName("dxDBGrid1");
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 1024, 600);
        grid->SetKeyField("ID");
        if (partial) grid->SetPartialLoad(true);
        else grid->LoadOptions.LoadAllRecords = true;
        for (const char* name : {"ID", "SkolniRok", "Trida", "Jmeno"}) {
            auto* c = static_cast<TdxDBTreeListColumn*>(
                grid->CreateDBColumn(TdxDBGridMaskColumn::StaticClass(), form.get()));
            c->SetFieldName(name);
        }
        form->Show();
    }
    std::unique_ptr<TForm> form;
    TKDaoDatabase* kdb = nullptr;
    TKDaoTable* table = nullptr;
    TDataSource* source = nullptr;
    TCustomdxDBGrid* grid = nullptr;
};

// Only connecting the data source and grabbing the first image are timed; building and destroying
// the form are paused.
void FirstPaint(benchmark::State& state, bool partial) {
    // Builds the shared file before the loop, so the insert of a million rows is never timed.
    Dao1M();
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<GridOverTable>(partial);
        state.ResumeTiming();
        g->grid->SetDataSource(g->source);
        QImage shot = TestKit::Grab(g->grid);
        benchmark::DoNotOptimize(shot.width());
        // Keeps the node count of the last round for the counter.
        nodes = g->grid->Count();
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
    // A zero count means the grid showed nothing, so its time would mean nothing.
    if (nodes == 0) state.SkipWithError("the grid loaded nothing");
}

void BM_FirstPaint_Partial_Dao1M(benchmark::State& state) { FirstPaint(state, true); }
void BM_FirstPaint_LoadAll_Dao1M(benchmark::State& state) { FirstPaint(state, false); }

// The inner block ends every QSqlDatabase handle before removeDatabase, which Qt expects when a
// connection is removed.
void BM_FirstPaint_QTableView_SqlQueryModel_1M(benchmark::State& state) {
    const std::string file = Dao1M().file;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-partial");
        db.setDatabaseName(QString::fromStdString(file));
        if (!db.open()) {
            state.SkipWithError("the SQLite driver of Qt is missing");
            return;
        }
        int rows = 0;
        for (auto _ : state) {
            QSqlQueryModel model;
            model.setQuery("SELECT ID, SkolniRok, Trida, Jmeno FROM vysvedceni", db);
            QTableView view;
            view.resize(1024, 600);
            view.setModel(&model);
            QPixmap shot = view.grab();
            benchmark::DoNotOptimize(shot.width());
            // rowCount of the model counts only the rows it has fetched so far, hence the
            // counter's name.
            rows = model.rowCount();
        }
        state.counters["rows fetched"] = rows;
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-partial");
}

// 100,000 cards grouped by class (36 groups), the group rows and the footer summing the points.
void BM_Group100k_ByClassWithSums(benchmark::State& state) {
    // Everything up to the loop is setup and is not timed.
    TestKit::EnsureApplication();
    dxDBGridStartup();
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* mem = new TMemDataSet(owner.get());
    mem->FieldDefs()->Add("ID", ftInteger);
    mem->FieldDefs()->Add("Jmeno", ftString, 40);
    mem->FieldDefs()->Add("Trida", ftString, 10);
    mem->FieldDefs()->Add("Body", ftFloat);
    mem->Open();
    // Body is (r % 50) / 4, from 0 to 12.25 in steps of 0.25; e.g. r = 7 gives 1.75.
    for (int r = 0; r < kGroupRows; ++r)
        mem->AppendRecord({Variant(r + 1), Variant("Novák Jan " + std::to_string(r)), Variant(Trida(r)),
            Variant(double(r % 50) / 4)});
    auto* source = new TDataSource(owner.get());
    source->SetDataSet(mem);
    auto* grid = new TCustomdxDBGrid(owner.get());
    grid->SetName("dxDBGrid1");
    grid->SetBounds(0, 0, 1024, 600);
    grid->LoadOptions.LoadAllRecords = true;
    grid->SetKeyField("ID");
    TdxDBTreeListColumn* trida = nullptr;
    for (const char* name : {"Jmeno", "Trida", "Body"}) {
        auto* c = static_cast<TdxDBTreeListColumn*>(
            grid->CreateDBColumn(TdxDBGridMaskColumn::StaticClass(), owner.get()));
        c->SetFieldName(name);
        if (std::string(name) == "Trida") trida = c;
        if (std::string(name) == "Body") c->SetSummaryFooterType(cstSum);
    }
    // The group rows of the class column show the sum of Body for each class.
    trida->SummaryField = "Body";
    trida->SetSummaryType(cstSum);
    grid->SetDataSource(source);
    // Grouping is switched on after the data source is set, so the timed reloads build the grouped
    // tree.
    trida->SetGroupIndex(0);
    for (auto _ : state) {
        grid->FullReload();
        benchmark::DoNotOptimize(grid->Count());
    }
    state.counters["groups"] = grid->Count();
    // The count at the top level is the 36 group rows; every card must still be loaded.
    if (grid->Count() != 36 || grid->RecordCount != kGroupRows) state.SkipWithError("wrong grouping");
}

}  // namespace

BENCHMARK(BM_FirstPaint_Partial_Dao1M)->Unit(benchmark::kMillisecond)->Iterations(3);
// Load-all of a million records runs once.
BENCHMARK(BM_FirstPaint_LoadAll_Dao1M)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstPaint_QTableView_SqlQueryModel_1M)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Group100k_ByClassWithSums)->Unit(benchmark::kMillisecond);
