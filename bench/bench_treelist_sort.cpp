// Sorting 100,000 pupils in the column-owning tree list beside a QTableView over a
// QSortFilterProxyModel that compares with a Czech QCollator, the same rows in the same run.
// Each iteration sorts by the name column (Czech order: "Č" after "C", "ch" after "h"), then
// by the class column descending, as a user clicking two headers would; the next iteration
// starts again from the class order. Goal: the tree list in at most half of the Qt time.

#include <benchmark/benchmark.h>

#include <QtCore/QCollator>
#include <QtCore/QLocale>
#include <QtCore/QSortFilterProxyModel>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QTableView>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "grid/treelist/dxTLControl.h"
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

class TCzechProxy : public QSortFilterProxyModel {
public:
    TCzechProxy() { FCollator.setCaseSensitivity(Qt::CaseSensitive); }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        return FCollator.compare(left.data().toString(), right.data().toString()) < 0;
    }

private:
    QCollator FCollator{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
};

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

}  // namespace
