// The main window's grid (bench/MainGrid.h: a shown 1024 x 600 window, the list set up by the
// program's own routine) over 100,000 pupils in an in-memory dataset, each case beside its anchor
// in the same process, the two timed in alternating rounds:
//   - sort by "Jméno" (a click on its header, painted) beside a shown QTableView over a
//     QSortFilterProxyModel with a Czech QCollator sorted and painted. Goal: at most 1/2;
//   - sort by class, then Shift and the name (multi-sort) beside the proxy sorted by name, then
//     by class (its sort is stable, so the order is the same). Goal: at most 1/2;
//   - load-all: the dataset linked to the shown grid, painted, beside a plain walk of the same
//     dataset reading the six display texts (and beside one reading the memo's text, which the
//     grid shows, where the memo's display text is "(MEMO)"). Goal: at most 2x;
//   - first paint: the window with its loaded grid shown and painted, beside the QTableView over
//     the same rows shown and painted. Goal: at most 1x;
//   - a walk of the linked dataset inside DisableControls/EnableControls that ends at the last
//     record (the grid reloads) beside the same walk of an unlinked copy plus one reload of the
//     grid at that last record; and a walk that goes back to its record (no reload) beside the unlinked walk alone.
//     Goal: at most 1x;
//   - memory: the heap the loaded grid holds beside the heap of a QTableView over a model of the
//     same rows (a QStandardItemModel, and the leanest model: six QStrings a row). Goal: at most
//     1.25x.
// Each case prints min and median over the rounds, the ratio of those to its anchor and how many
// rounds miss the goal on their own.
// Run: QT_QPA_PLATFORM=offscreen taskset -c 7 build-rel/bench/bench_grid_goals [rounds [case]]
// (KAROMIL_BENCH_CPU=1: processor time of the thread instead of wall time)
// where case (for a profiler) is one of memory, load, paint, sort, walk; all by default.

#include <malloc.h>

#include <QtCore/QAbstractTableModel>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>

#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/CzechProxy.h"
#include "bench/MainGrid.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/Application.h"

namespace {

constexpr int kRows = 100000;
const char* const kFields[] = {"SkolniRok", "Trida", "Rocnik", "Jmeno", "Ucitel", "VzdelProgram"};

struct TPupil {
    std::string Cells[6];
};

// Names with every kind of Czech letter that changes the order, in a fixed pseudo-random mix.
const std::vector<TPupil>& Pupils() {
    static const std::vector<TPupil> pupils = [] {
        const char* surnames[] = {"Novák", "Čermák", "Cibulka", "Chalupa", "Hájek", "Šťastný", "Řezníček", "Růžička",
            "Dvořák", "Žák", "Zelenka", "Švec", "Ševčík", "Kučera", "Horák", "Chrástek", "Černý", "Ondráček", "Šimek",
            "Beneš"};
        const char* names[] = {"Jan", "Čeněk", "Anežka", "Šárka", "Řehoř", "Zdeněk", "Chrudoš", "Eliška", "Ilona",
            "Žofie", "Tomáš", "Cyril", "Hana", "Ctibor", "Dominika"};
        const char* teachers[] = {"Horová", "Procházková", "Černá", "Dvořák", "Šimková"};
        std::mt19937 random(20261212);
        std::vector<TPupil> v(kRows);
        for (TPupil& p : v) {
            const unsigned year = 1 + random() % 9;
            p.Cells[0] = "2025/2026";
            p.Cells[1] = std::to_string(year) + "." + char('A' + random() % 4);
            p.Cells[2] = std::to_string(year);
            p.Cells[3] = std::string(surnames[random() % std::size(surnames)]) + " " +
                names[random() % std::size(names)] + " " + std::to_string(random() % 1000);
            p.Cells[4] = teachers[random() % std::size(teachers)];
            p.Cells[5] = "Základní vzdělávání – ŠVP Cesta";
        }
        return v;
    }();
    return pupils;
}

// Wall time, or with KAROMIL_BENCH_CPU=1 the thread's processor time (on a machine other
// programs load, what the thread itself spent).
double Now() {
    static const bool cpu = std::getenv("KAROMIL_BENCH_CPU") && *std::getenv("KAROMIL_BENCH_CPU") == '1';
    timespec t{};
    clock_gettime(cpu ? CLOCK_THREAD_CPUTIME_ID : CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double TimeMs(const std::function<void()>& f) {
    const double start = Now();
    f();
    return Now() - start;
}

struct TSeries {
    std::vector<double> Values;
    double Min() const { return *std::min_element(Values.begin(), Values.end()); }
    double Median() const {
        std::vector<double> v = Values;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
};

void Report(const char* name, const TSeries& grid, const TSeries& anchor, const char* anchorName, double goal) {
    if (grid.Values.empty() || anchor.Values.empty()) return;
    const double rMin = grid.Min() / anchor.Min(), rMed = grid.Median() / anchor.Median();
    // Rounds whose own ratio misses the goal (the two sides of a round are timed one after the other).
    size_t over = 0;
    const size_t rounds = std::min(grid.Values.size(), anchor.Values.size());
    for (size_t r = 0; r < rounds; ++r) over += grid.Values[r] > goal * anchor.Values[r];
    std::printf("%-28s %9.1f %9.1f | %-30s %9.1f %9.1f | ratio %5.2f %5.2f  goal <= %.2f %s, %zu of %zu rounds over\n",
        name, grid.Min(), grid.Median(), anchorName, anchor.Min(), anchor.Median(), rMin, rMed, goal,
        rMed <= goal ? "met" : "MISSED", over, rounds);
    std::fflush(stdout);
}

size_t HeapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

TMemDataSet* NewDataSet(TComponent* owner) {
    auto* data = new TMemDataSet(owner);
    data->FieldDefs()->Add("ID", ftInteger);
    for (int c = 0; c < 5; ++c) data->FieldDefs()->Add(kFields[c], ftString, 50);
    data->FieldDefs()->Add("VzdelProgram", ftMemo);
    data->Open();
    int id = 0;
    for (const TPupil& p : Pupils()) {
        std::vector<Variant> row{Variant(++id)};
        for (const std::string& cell : p.Cells) row.emplace_back(cell);
        data->AppendRecord(row);
    }
    data->First();
    return data;
}

// The walk a load-all cannot go below: every record, the six display texts (with shown, the
// texts the grid shows: the memo's own text where its display text is "(MEMO)").
size_t Walk(TDataSet* ds, bool back, bool shown = false) {
    std::vector<TField*> fields;
    for (const char* name : kFields) fields.push_back(ds->FieldByName(name));
    size_t bytes = 0;
    const TBookmark at = back ? ds->GetBookmark() : TBookmark();
    ds->DisableControls();
    for (ds->First(); !ds->Eof(); ds->Next())
        for (TField* f : fields) bytes += (shown && f->IsBlob() ? f->GetAsString() : f->DisplayText()).size();
    if (back) ds->GotoBookmark(at);
    ds->EnableControls();
    return bytes;
}

// --- Qt ------------------------------------------------------------------------------------------

std::unique_ptr<QStandardItemModel> NewModel() {
    auto model = std::make_unique<QStandardItemModel>(0, 6);
    for (const TPupil& p : Pupils()) {
        QList<QStandardItem*> row;
        for (const std::string& cell : p.Cells) row.append(new QStandardItem(QString::fromStdString(cell)));
        model->appendRow(row);
    }
    return model;
}

// The leanest table model a Qt program would write over the same rows: six QStrings a row.
class TRowsModel : public QAbstractTableModel {
public:
    TRowsModel() {
        FRows.reserve(Pupils().size());
        for (const TPupil& p : Pupils()) {
            std::array<QString, 6> row;
            for (size_t c = 0; c < row.size(); ++c) row[c] = QString::fromStdString(p.Cells[c]);
            FRows.push_back(std::move(row));
        }
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(FRows.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return FRows[size_t(index.row())][size_t(index.column())];
    }

private:
    std::vector<std::array<QString, 6>> FRows;
};

struct TQtView {
    std::unique_ptr<QStandardItemModel> Model = NewModel();
    std::unique_ptr<TCzechProxy> Proxy = std::make_unique<TCzechProxy>();
    std::unique_ptr<QTableView> View = std::make_unique<QTableView>();
    TQtView() {
        Proxy->setSourceModel(Model.get());
        View->setModel(Proxy.get());
        View->resize(1024, 445);
    }
};

// --- the grid ------------------------------------------------------------------------------------

void Click(benchgrid::TMainGridWindow& w, TdxTreeListColumn* column, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    TestKit::Click(w.Grid, w.HeaderOf(column), Qt::LeftButton, mods);
    TestKit::ProcessEvents();
}

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "bench_grid_goals: %s\n", what);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 10;
    const std::string only = argc > 2 ? argv[2] : "";
    auto want = [&](const char* name) { return only.empty() || only == name; };
    TestKit::EnsureApplication();
    dxDBGridStartup();
    Pupils();
    std::printf("%d rounds, %d rows; times in ms (min, median)\n", rounds, kRows);
    {
        auto owner = std::make_unique<TComponent>(nullptr);
        TMemDataSet* data = NewDataSet(owner.get());
        TMemDataSet* copy = NewDataSet(owner.get());

        // Memory first, on a quiet heap.
        TSeries gridHeap, qtHeap;
        if (want("memory")) {
            const size_t before = HeapInUse();
            auto w = std::make_unique<benchgrid::TMainGridWindow>(data);
            Check(w->Grid->Count() == kRows, "the grid did not load every pupil");
            gridHeap.Values.push_back(double(HeapInUse() - before) / (1 << 20));
        }
        TSeries qtLeanHeap;
        if (want("memory")) {
            const size_t before = HeapInUse();
            auto model = std::make_unique<TRowsModel>();
            QTableView view;
            view.setModel(model.get());
            view.resize(1024, 445);
            view.show();
            QApplication::processEvents();
            qtLeanHeap.Values.push_back(double(HeapInUse() - before) / (1 << 20));
        }
        if (want("memory")) {
            const size_t before = HeapInUse();
            auto qt = std::make_unique<TQtView>();
            qt->View->show();
            QApplication::processEvents();
            qtHeap.Values.push_back(double(HeapInUse() - before) / (1 << 20));
        }

        TSeries sortGrid, sortQt, sort2Grid, sort2Qt, loadGrid, walk, walkShown, paintGrid, paintQt;
        TSeries linkedEnd, unlinkedEndPlusReload, linkedBack, unlinkedBack, reload;
        for (int r = 0; r < rounds; ++r) {
            // Load-all and its floor.
            if (want("load")) {
                benchgrid::TMainGridWindow w(nullptr);
                loadGrid.Values.push_back(TimeMs([&] {
                    w.Source->SetDataSet(data);
                    TestKit::ProcessEvents();
                }));
                Check(w.Grid->Count() == kRows, "load-all missed pupils");
            }
            if (want("load")) walk.Values.push_back(TimeMs([&] { Walk(copy, false); }));
            if (want("load")) walkShown.Values.push_back(TimeMs([&] { Walk(copy, false, true); }));
            // First paint.
            if (want("paint")) {
                benchgrid::TMainGridWindow w(data, false);
                paintGrid.Values.push_back(TimeMs([&] {
                    w.Form->Show();
                    TestKit::ProcessEvents();
                }));
            }
            if (want("paint")) {
                TQtView qt;
                paintQt.Values.push_back(TimeMs([&] {
                    qt.View->show();
                    QApplication::processEvents();
                }));
            }
        }
        if (want("sort") || want("walk")) {
            benchgrid::TMainGridWindow w(data);
            TQtView qt;
            qt.View->show();
            QApplication::processEvents();
            for (int r = 0; r < rounds && want("sort"); ++r) {
                Click(w, w.Trida);
                sortGrid.Values.push_back(TimeMs([&] { Click(w, w.Jmeno); }));
                qt.Proxy->sort(1, Qt::DescendingOrder);
                QApplication::processEvents();
                sortQt.Values.push_back(TimeMs([&] {
                    qt.Proxy->sort(3, Qt::AscendingOrder);
                    qt.View->viewport()->repaint();
                }));
            }
            Check(!want("sort") || w.Jmeno->GetSorted() == csUp, "the click did not sort");
            TdxDBGrid* grid = w.Grid;
            grid->SetOptionsBehavior(grid->GetOptionsBehavior() | dxSet({edgoMultiSort}));
            for (int r = 0; r < rounds && want("sort"); ++r) {
                Click(w, w.Rocnik);
                sort2Grid.Values.push_back(TimeMs([&] {
                    Click(w, w.Trida);
                    Click(w, w.Jmeno, Qt::ShiftModifier);
                }));
                qt.Proxy->sort(2, Qt::DescendingOrder);
                QApplication::processEvents();
                sort2Qt.Values.push_back(TimeMs([&] {
                    qt.Proxy->sort(3, Qt::AscendingOrder);
                    qt.Proxy->sort(1, Qt::AscendingOrder);
                    qt.View->viewport()->repaint();
                }));
            }
            Check(!want("sort") || grid->GetSortedColumnCount() == 2, "not sorted by two columns");
            grid->SetOptionsBehavior(grid->GetOptionsBehavior() & ~dxSet({edgoMultiSort}));
            Click(w, w.Jmeno);

            // Walks of the linked dataset: to its end (the grid reloads), and back to the record
            // it started from (no reload).
            data->Locate("ID", Variant(kRows / 2), {});
            TestKit::ProcessEvents();
            for (int r = 0; r < rounds && want("walk"); ++r) {
                // Which side goes first alternates, so neither always meets what the other leaves behind.
                auto anchor = [&] {
                    const double plain = TimeMs([&] { Walk(copy, false); });
                    // The reload the linked walk asks for starts where that walk ends.
                    data->Last();
                    TestKit::ProcessEvents();
                    const double again = TimeMs([&] {
                        grid->ReloadKeepingGroups();
                        TestKit::ProcessEvents();
                    });
                    reload.Values.push_back(again);
                    unlinkedEndPlusReload.Values.push_back(plain + again);
                };
                auto linked = [&] {
                    linkedEnd.Values.push_back(TimeMs([&] {
                        Walk(data, false);
                        TestKit::ProcessEvents();
                    }));
                };
                if (r % 2 == 0) {
                    anchor();
                    linked();
                } else {
                    linked();
                    anchor();
                }
                data->Locate("ID", Variant(kRows / 2), {});
                TestKit::ProcessEvents();
                unlinkedBack.Values.push_back(TimeMs([&] { Walk(copy, true); }));
                linkedBack.Values.push_back(TimeMs([&] {
                    Walk(data, true);
                    TestKit::ProcessEvents();
                }));
            }
            Check(grid->Count() == kRows, "a walk lost pupils");
        }
        Report("sort by name", sortGrid, sortQt, "Qt proxy sort", 0.5);
        Report("sort by class, then name", sort2Grid, sort2Qt, "Qt proxy two sorts", 0.5);
        Report("load-all (shown)", loadGrid, walk, "plain walk", 2.0);
        Report("load-all (shown)", loadGrid, walkShown, "plain walk, memo text read", 2.0);
        Report("first paint", paintGrid, paintQt, "Qt view first paint", 1.0);
        Report("linked walk to the end", linkedEnd, unlinkedEndPlusReload, "unlinked walk + one reload", 1.0);
        Report("linked walk and back", linkedBack, unlinkedBack, "unlinked walk", 1.0);
        if (!reload.Values.empty()) std::printf("%-28s %9.1f %9.1f\n", "(one reload)", reload.Min(), reload.Median());
        Report("memory (MiB)", gridHeap, qtHeap, "Qt view, QStandardItemModel", 1.25);
        Report("memory (MiB)", gridHeap, qtLeanHeap, "Qt view, a model of QStrings", 1.25);
    }
    ShutdownQtApplication();
    return 0;
}
