// The main window over 100,000 report cards, the steps a secretary takes, beside the same steps
// on Qt's own QTableView over a QSqlTableModel on the same SQLite file, in one run:
//   - open: the window and the data module made (every card loaded into the grid), shown and
//     painted;
//   - click: a mouse click on the row of card 50,000 (the Locate of the table under it), then
//     on its neighbour, alternately;
//   - edit: the current card's name changed and posted, the grid's row refreshed;
//   - copy: "Kopie" (the copy through QTemp, then the table closed and reopened, so the grid
//     reads every card again).
// Goal: open under 1 s, each step under 100 ms.
// Run (Release build): QT_QPA_PLATFORM=offscreen build-rel/bench/bench_mainwindow

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtSql/QSqlTableModel>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Startup.h"
#include "bench/CardFile.h"
#include "app/UFDM.h"
#include "app/UFMain.h"
#include "app/UFMessageBox.h"
#include "app/UFNastaveni.h"
#include "platform/daoengine/DaoSqlite.h"
#include "platform/gui/TestKit.h"

namespace {

constexpr int kCards = 100000;
constexpr int kTarget = 50000;  // the row clicked (0-based)

// A copy of the shipped database with 100,000 cards, made once; the process works in its folder
// as the program does.
benchcards::TShippedCopy& Cards() {
    static benchcards::TShippedCopy f(
        KAROMIL_SHIPPED_DB, "karomil-bench-main", kCards,
        [](int r) {
            return std::array<std::string, 6>{"2024/2025", std::to_string(1 + r % 9) + "." + char('A' + r % 4),
                std::to_string(1 + r % 9), "Novák Jan " + std::to_string(r), "Horová " + std::to_string(r % 40),
                "Základní vzdělávání – ŠVP Cesta"};
        },
        false);
    return f;
}

void ShutDown() { benchcards::ShutDownProgram(); }

// The program started and its main window painted.
void Open() {
    StartUp(nullptr);
    FMain->Show();
    TestKit::ProcessEvents();
}

// The row of the node at index brought into view; the middle of it in the grid.
TPoint RowPoint(int index) {
    TdxDBGrid* g = FMain->dxDBGrid1;
    g->SetTopIndex(index - 3);
    TestKit::ProcessEvents();
    TRect r;
    g->GetNodeRect(g->Items(index), r);
    return TPoint{300, (r.Top + r.Bottom) / 2};
}

// --- the main window ------------------------------------------------------------------------------

void BM_Main_OpenToFirstPaint(benchmark::State& state) {
    Cards();
    for (auto _ : state) {
        Open();
        state.PauseTiming();
        if (FMain->dxDBGrid1->Count() != kCards) state.SkipWithError("not every card listed");
        ShutDown();
        state.ResumeTiming();
    }
}

// The window stays open for the steps below.
struct OpenWindow {
    OpenWindow() {
        Cards();
        Open();
    }
    ~OpenWindow() { ShutDown(); }
};

void BM_Main_ClickRow50000(benchmark::State& state) {
    OpenWindow w;
    const TPoint at[2] = {RowPoint(kTarget), TPoint{}};
    TPoint next = at[0];
    next.Y += [] {
        TRect r;
        FMain->dxDBGrid1->GetNodeRect(FMain->dxDBGrid1->Items(kTarget), r);
        return r.Height();
    }();
    int i = 0;
    for (auto _ : state) {
        TestKit::Click(FMain->dxDBGrid1, i++ % 2 ? next : at[0]);
    }
    if (DM->QVys->FieldByName("Jmeno")->GetAsString().rfind("Novák Jan 5000", 0) != 0)
        state.SkipWithError("the click did not move the table to the card");
}

void BM_Main_EditSaveRefresh(benchmark::State& state) {
    OpenWindow w;
    TestKit::Click(FMain->dxDBGrid1, RowPoint(kTarget));
    int i = 0;
    for (auto _ : state) {
        DM->QVys->Edit();
        DM->QVys->FieldByName("Jmeno")->SetAsString("Nováková Eva " + std::to_string(i++));
        DM->QVys->Post();
        TestKit::ProcessEvents();
    }
    std::string shown;
    FMain->dxDBGrid1->GetNodeString(FMain->dxDBGrid1->GetFocusedNode(), FMain->dxDBGrid1Jmeno->GetIndex(), shown);
    if (shown != "Nováková Eva " + std::to_string(i - 1)) state.SkipWithError("the row does not show the new name");
}

void BM_Main_CopyAndReload(benchmark::State& state) {
    OpenWindow w;
    int copies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TestKit::Click(FMain->dxDBGrid1, RowPoint(kTarget));
        state.ResumeTiming();
        FMain->bCopyClick(nullptr);
        TestKit::ProcessEvents();
        ++copies;
    }
    if (FMain->dxDBGrid1->Count() != kCards + copies) state.SkipWithError("the copies are not listed");
    // The next run starts from the same table.
    FMain->dxDBGrid1->SetDataSource(nullptr);
    sqlite3* db = nullptr;
    sqlite3_open(Cards().file.c_str(), &db);
    sqlite3_exec(
        db, ("DELETE FROM vysvedceni WHERE ID > " + std::to_string(kCards)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The two halves of "Kopie" apart: the copy through QTemp, and the close and reopen of QVys
// that makes the grid read every card again.
void BM_Main_CopyRecordOnly(benchmark::State& state) {
    OpenWindow w;
    TestKit::Click(FMain->dxDBGrid1, RowPoint(kTarget));
    DM->QVys->DisableControls();  // the grid is not told of the new row until the end
    for (auto _ : state) FMain->CopyVysRecord();
    DM->QVys->EnableControls();
    sqlite3* db = nullptr;
    sqlite3_open(Cards().file.c_str(), &db);
    sqlite3_exec(
        db, ("DELETE FROM vysvedceni WHERE ID > " + std::to_string(kCards)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_Main_ReopenOnly(benchmark::State& state) {
    OpenWindow w;
    for (auto _ : state) {
        DM->ReopenCards();
        TestKit::ProcessEvents();
    }
    if (FMain->dxDBGrid1->Count() != kCards) state.SkipWithError("not every card listed");
}

// The floor under the reopen: every column of every card read through SQLite's C API by a
// plain loop, as the table reads each record it passes (text copied out, as a program must).
void BM_PlainSqlite_ReadEveryCard(benchmark::State& state) {
    Cards();
    sqlite3* db = nullptr;
    sqlite3_open_v2(Cards().file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    Dao::detail::RegisterFunctions(db);
    size_t bytes = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM vysvedceni ORDER BY ID", -1, &s, nullptr);
        const int n = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int i = 0; i < n; ++i)
                if (sqlite3_column_type(s, i) == SQLITE_TEXT)
                    bytes += std::string(
                        reinterpret_cast<const char*>(sqlite3_column_text(s, i)), size_t(sqlite3_column_bytes(s, i)))
                                 .size();
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(bytes);
}

// --- QTableView over QSqlTableModel ----------------------------------------------------------

struct QtTable {
    QtTable() {
        Cards();
        db = QSqlDatabase::addDatabase("QSQLITE", "bench-main");
        db.setDatabaseName(QString::fromStdString(Cards().file));
        ok = db.open();
    }
    ~QtTable() {
        view.reset();
        model.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("bench-main");
    }
    // The model over the six listed columns and the key, every row fetched, the view shown.
    void Open() {
        model = std::make_unique<QSqlTableModel>(nullptr, db);
        model->setTable("vysvedceni");
        model->setEditStrategy(QSqlTableModel::OnManualSubmit);
        model->select();
        while (model->canFetchMore()) model->fetchMore();
        view = std::make_unique<QTableView>();
        view->resize(1024, 445);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setModel(model.get());
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString name = model->record().fieldName(c);
            if (name != "ID" && name != "SkolniRok" && name != "Trida" && name != "Rocnik" && name != "Jmeno" &&
                name != "Ucitel" && name != "VzdelProgram")
                view->setColumnHidden(c, true);
        }
        view->show();
        QApplication::processEvents();
    }
    QSqlDatabase db;
    bool ok = false;
    std::unique_ptr<QSqlTableModel> model;
    std::unique_ptr<QTableView> view;
};

void BM_QTableView_OpenToFirstPaint(benchmark::State& state) {
    QtTable t;
    if (!t.ok) return state.SkipWithError("the SQLite driver of Qt is missing");
    for (auto _ : state) {
        t.Open();
        state.PauseTiming();
        if (t.model->rowCount() != kCards) state.SkipWithError("not every row fetched");
        t.view.reset();
        t.model.reset();
        state.ResumeTiming();
    }
}

// A left click as the window system delivers it: press and release at p.
void ClickWidget(QWidget* w, QPoint p) {
    const QPointF local(p), global(w->mapToGlobal(p));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

QPoint ViewRowPoint(QTableView* view, int row) {
    view->scrollTo(view->model()->index(row, 4), QAbstractItemView::PositionAtCenter);
    QApplication::processEvents();
    return QPoint(view->columnViewportPosition(4) + 20, view->rowViewportPosition(row) + view->rowHeight(row) / 2);
}

void BM_QTableView_ClickRow50000(benchmark::State& state) {
    QtTable t;
    if (!t.ok) return state.SkipWithError("the SQLite driver of Qt is missing");
    t.Open();
    const QPoint at = ViewRowPoint(t.view.get(), kTarget);
    const QPoint next = at + QPoint(0, t.view->rowHeight(kTarget));
    int i = 0;
    for (auto _ : state) ClickWidget(t.view->viewport(), i++ % 2 ? next : at);
    if (t.view->currentIndex().row() != kTarget + (i - 1) % 2) state.SkipWithError("the click did not select the row");
}

void BM_QTableView_EditSaveRefresh(benchmark::State& state) {
    QtTable t;
    if (!t.ok) return state.SkipWithError("the SQLite driver of Qt is missing");
    t.Open();
    const int jmeno = t.model->fieldIndex("Jmeno");
    int i = 0;
    for (auto _ : state) {
        t.model->setData(t.model->index(kTarget, jmeno), QString("Nováková Eva %1").arg(i++));
        // Submitting selects the table again: every row is read back.
        if (!t.model->submitAll()) state.SkipWithError(t.model->lastError().text().toStdString().c_str());
        while (t.model->canFetchMore()) t.model->fetchMore();
        t.view->setCurrentIndex(t.model->index(kTarget, jmeno));
        QApplication::processEvents();
    }
}

void BM_QTableView_CopyAndReload(benchmark::State& state) {
    QtTable t;
    if (!t.ok) return state.SkipWithError("the SQLite driver of Qt is missing");
    t.Open();
    QStringList columns;
    for (int c = 0; c < t.model->columnCount(); ++c)
        if (t.model->record().fieldName(c) != "ID") columns << t.model->record().fieldName(c);
    const QString list = columns.join(", ");
    const QString copy =
        QString("INSERT INTO vysvedceni (%1) SELECT %1 FROM vysvedceni WHERE ID = %2").arg(list).arg(kTarget + 1);
    int copies = 0;
    for (auto _ : state) {
        QSqlQuery q(t.db);
        if (!q.exec(copy)) state.SkipWithError(q.lastError().text().toStdString().c_str());
        t.model->select();
        while (t.model->canFetchMore()) t.model->fetchMore();
        QApplication::processEvents();
        ++copies;
    }
    if (t.model->rowCount() != kCards + copies) state.SkipWithError("the copies are not listed");
    QSqlQuery q(t.db);
    q.exec(QString("DELETE FROM vysvedceni WHERE ID > %1").arg(kCards));
}

}  // namespace

BENCHMARK(BM_Main_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QTableView_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Main_ClickRow50000)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_QTableView_ClickRow50000)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_Main_EditSaveRefresh)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_QTableView_EditSaveRefresh)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Main_CopyAndReload)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QTableView_CopyAndReload)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Main_CopyRecordOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Main_ReopenOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainSqlite_ReadEveryCard)->Unit(benchmark::kMillisecond)->Iterations(5);
