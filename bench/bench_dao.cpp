// Walking the 10,000-row card table with all 135 columns filled, side by side: a plain SQLite
// loop over the file, the DAO engine's recordset and the table dataset, each reading every
// field of every row. Goals: recordset within 1.3x of the plain loop, table within 1.2x of
// the recordset, both with CacheMemos on and as the program sets it (off). And posting: one record edited and posted through the table dataset against
// plain SQLite's autocommit of the same UPDATE with the engine's durability (rollback journal,
// synchronous FULL); goal within 1.5x.
// Run side by side, several rounds, with minimum and median:
//   bench_dao --benchmark_filter='Walk|Post' --benchmark_repetitions=7 \
//     --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// or, the walks alternating within one run, BM_WalkSideBySide (its counters hold the ratios).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../tests/dao/KDaoTestDb.h"
#include "platform/db/Fields.h"

namespace {

constexpr int kRows = 10000;

double MinOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Fixture {
    Fixture() {
        file = dir.File("vys.mdb");
        Dao::CreateDatabaseFromScript(file, kdaotest::VysvedceniSchema());
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        Dao::detail::RegisterFunctions(db);
        std::vector<std::pair<std::string, std::string>> cols;  // name, declared type
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA table_info(vysvedceni)", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            cols.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
        sqlite3_finalize(s);
        std::string ins = "INSERT INTO vysvedceni VALUES (NULL";
        for (size_t i = 1; i < cols.size(); ++i) ins += ", ?" + std::to_string(i);
        ins += ")";
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, ins.c_str(), -1, &s, nullptr);
        for (int r = 0; r < kRows; ++r) {
            for (size_t i = 1; i < cols.size(); ++i) {
                const std::string& t = cols[i].second;
                if (t == "YESNO") sqlite3_bind_int(s, int(i), r % 2 ? -1 : 0);
                else if (t == "SHORT") sqlite3_bind_int(s, int(i), r % 30);
                else if (t == "DATETIME") sqlite3_bind_double(s, int(i), 38000 + r % 3000);
                else {
                    const std::string v = t == "LONGTEXT"
                        ? "Pochvala za reprezentaci školy č. " + std::to_string(r % 97)
                        : cols[i].first.substr(0, 5) + " č. " + std::to_string(r % 97);
                    sqlite3_bind_text(s, int(i), v.c_str(), -1, SQLITE_TRANSIENT);
                }
            }
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        owner = std::make_unique<TComponent>(nullptr);
        kdb = new TKDaoDatabase(owner.get());
        kdb->SetSmartOpen(false);
        kdb->SetDatabase(file);
        kdb->SetConnected(true);
    }
    kdaotest::TempDir dir;
    std::string file;
    std::unique_ptr<TComponent> owner;
    TKDaoDatabase* kdb;
};

Fixture& F() {
    static Fixture f;
    return f;
}

// Every column copied out in its own type, as a program reading the file directly would.
void BM_WalkPlainSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(F().file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    Dao::detail::RegisterFunctions(db);
    size_t bytes = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM vysvedceni ORDER BY rowid", -1, &s, nullptr);
        const int n = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int i = 0; i < n; ++i) switch (sqlite3_column_type(s, i)) {
                case SQLITE_INTEGER: bytes += size_t(sqlite3_column_int64(s, i) & 1); break;
                case SQLITE_FLOAT: bytes += sqlite3_column_double(s, i) > 0 ? 1 : 0; break;
                case SQLITE_NULL: break;
                default: {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                    std::string v(t, size_t(sqlite3_column_bytes(s, i)));
                    bytes += v.size();
                }
                }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WalkPlainSqlite)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", MinOf);

// One walk of the recordset, every value of every row read; answers the values that were not Null.
size_t WalkRecordsetOnce() {
    size_t bytes = 0;
    auto rs = F().kdb->DaoDatabase()->OpenRecordset("vysvedceni", Dao::dbOpenDynaset, 0, Dao::dbOptimistic);
    auto& flds = rs->GetFields();
    const int n = flds.Count();
    for (; !rs->GetEOF(); rs->MoveNext())
        for (int i = 0; i < n; ++i) bytes += flds.Item(i).GetValue().IsNull() ? 0 : 1;
    return bytes;
}

// The same through the table dataset, every field of every record.
size_t WalkTableOnce(bool cacheMemos) {
    size_t bytes = 0;
    TKDaoTable t(nullptr);
    t.SetDatabase(F().kdb);
    t.SetTableName("vysvedceni");
    t.SetCacheMemos(cacheMemos);
    t.Open();
    const std::vector<TField*>& fields = t.Fields()->List();
    for (; !t.Eof(); t.Next())
        for (TField* f : fields) bytes += f->GetAsVariant().IsNull() ? 0 : 1;
    return bytes;
}

void BM_WalkRecordset(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) bytes += WalkRecordsetOnce();
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WalkRecordset)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", MinOf);

void WalkTable(benchmark::State& state, bool cacheMemos) {
    size_t bytes = 0;
    for (auto _ : state) bytes += WalkTableOnce(cacheMemos);
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kRows);
}
// The memo values read with the row, as the recordset reads them.
void BM_WalkTable(benchmark::State& state) { WalkTable(state, true); }
BENCHMARK(BM_WalkTable)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", MinOf);
// As the program sets its tables up (the data module turns CacheMemos off): each memo read when
// its field is asked for.
void BM_WalkTableAsProgram(benchmark::State& state) { WalkTable(state, false); }
BENCHMARK(BM_WalkTableAsProgram)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", MinOf);

// The three walks alternating within every iteration (recordset, table as the program sets it,
// table with the memos read with the row), so that all meet the same load: the counters give
// minimum and median per walk (wall and CPU) and the ratios of the tables to the recordset.
//   taskset -c N bench_dao --benchmark_filter=WalkSideBySide
void BM_WalkSideBySide(benchmark::State& state) {
    F();  // the file made before the first round
    std::vector<double> wall[3], cpu[3];
    size_t bytes = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const double w = Seconds(CLOCK_MONOTONIC), c = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            bytes += k == 0 ? WalkRecordsetOnce() : WalkTableOnce(k == 2);
            wall[k].push_back(Seconds(CLOCK_MONOTONIC) - w);
            cpu[k].push_back(Seconds(CLOCK_PROCESS_CPUTIME_ID) - c);
        }
    }
    benchmark::DoNotOptimize(bytes);
    const char* names[3] = {"recordset", "program", "cached"};
    for (int k = 0; k < 3; ++k) {
        state.counters[std::string(names[k]) + "_min_ms"] = MinOf(wall[k]) * 1e3;
        state.counters[std::string(names[k]) + "_med_ms"] = MedianOf(wall[k]) * 1e3;
    }
    for (int k = 1; k < 3; ++k) {
        const std::string n = names[k];
        state.counters[n + "_ratio_min"] = MinOf(wall[k]) / MinOf(wall[0]);
        state.counters[n + "_ratio_med"] = MedianOf(wall[k]) / MedianOf(wall[0]);
        state.counters[n + "_cpu_ratio_min"] = MinOf(cpu[k]) / MinOf(cpu[0]);
        state.counters[n + "_cpu_ratio_med"] = MedianOf(cpu[k]) / MedianOf(cpu[0]);
    }
}
BENCHMARK(BM_WalkSideBySide)->Iterations(15)->Unit(benchmark::kMillisecond);

// The text the posts write, alternating so that every UPDATE changes the row.
std::string PostedName(int64_t i) { return i % 2 ? "Žák upravený" : "Žák původní"; }

// Plain SQLite's autocommit of the UPDATE, with the engine's durability.
class PlainPost {
public:
    PlainPost() {
        sqlite3_open_v2(F().file.c_str(), &FDb, SQLITE_OPEN_READWRITE, nullptr);
        Dao::detail::RegisterFunctions(FDb);
        sqlite3_exec(FDb, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(FDb, "UPDATE vysvedceni SET Jmeno = ?1 WHERE rowid = ?2", -1, &FStmt, nullptr);
    }
    ~PlainPost() {
        sqlite3_finalize(FStmt);
        sqlite3_close(FDb);
    }
    PlainPost(const PlainPost&) = delete;
    PlainPost& operator=(const PlainPost&) = delete;
    // Writes `name` into row 1; false (the error in Error()) when the statement fails.
    bool Post(const std::string& name) {
        sqlite3_bind_text(FStmt, 1, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(FStmt, 2, 1);
        const bool done = sqlite3_step(FStmt) == SQLITE_DONE;
        sqlite3_reset(FStmt);
        return done;
    }
    const char* Error() const { return sqlite3_errmsg(FDb); }

private:
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FStmt = nullptr;
};

// The table dataset's edit and post of one field, on the row `row` (1-based).
class TablePost {
public:
    explicit TablePost(int row) : FTable(nullptr) {
        FTable.SetDatabase(F().kdb);
        FTable.SetTableName("vysvedceni");
        FTable.Open();
        for (int r = 1; r < row; ++r) FTable.Next();
        FName = FTable.FieldByName("Jmeno");
    }
    void Post(const std::string& name) {
        FTable.Edit();
        FName->SetAsString(name);
        FTable.Post();
    }

private:
    TKDaoTable FTable;
    TField* FName;
};

void BM_PostPlainSqlite(benchmark::State& state) {
    PlainPost plain;
    int64_t i = 0;
    for (auto _ : state)
        if (!plain.Post(PostedName(i++))) state.SkipWithError(plain.Error());
}
BENCHMARK(BM_PostPlainSqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", MinOf);

void BM_PostTable(benchmark::State& state) {
    TablePost table(1);
    int64_t i = 0;
    for (auto _ : state) table.Post(PostedName(i++));
}
BENCHMARK(BM_PostTable)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", MinOf);

// The two posts above alternating, one of each per iteration, so that both meet the same disk:
// the counters give minimum and median per post (wall and CPU) and the ratios table / plain.
void BM_PostSideBySide(benchmark::State& state) {
    PlainPost plain;
    TablePost table(2);  // the table posts row 2, the plain statement row 1: neither reads the other's change
    std::vector<double> plainWall, plainCpu, tableWall, tableCpu;
    // Times one post into the wall and CPU lists.
    auto timed = [](auto&& post, std::vector<double>& wall, std::vector<double>& cpu) {
        const double w = Seconds(CLOCK_MONOTONIC), c = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        post();
        wall.push_back(Seconds(CLOCK_MONOTONIC) - w);
        cpu.push_back(Seconds(CLOCK_PROCESS_CPUTIME_ID) - c);
    };
    int64_t i = 0;
    for (auto _ : state) {
        const std::string v = PostedName(i++);
        timed(
            [&] {
                if (!plain.Post(v)) state.SkipWithError(plain.Error());
            },
            plainWall, plainCpu);
        timed([&] { table.Post(v); }, tableWall, tableCpu);
    }
    state.counters["plain_min_ms"] = MinOf(plainWall) * 1e3;
    state.counters["plain_med_ms"] = MedianOf(plainWall) * 1e3;
    state.counters["table_min_ms"] = MinOf(tableWall) * 1e3;
    state.counters["table_med_ms"] = MedianOf(tableWall) * 1e3;
    state.counters["ratio_min"] = MinOf(tableWall) / MinOf(plainWall);
    state.counters["ratio_med"] = MedianOf(tableWall) / MedianOf(plainWall);
    state.counters["cpu_ratio_min"] = MinOf(tableCpu) / MinOf(plainCpu);
    state.counters["cpu_ratio_med"] = MedianOf(tableCpu) / MedianOf(plainCpu);
}
BENCHMARK(BM_PostSideBySide)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_TableLocate(benchmark::State& state) {
    TKDaoTable t(nullptr);
    t.SetDatabase(F().kdb);
    t.SetTableName("vysvedceni");
    t.Open();
    int i = 0;
    for (auto _ : state) {
        bool ok = t.Locate("Jmeno", Variant("Jmeno č. " + std::to_string((i++ * 7919) % 97)), TLocateOptions{});
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_TableLocate)->Unit(benchmark::kMicrosecond);

}  // namespace
