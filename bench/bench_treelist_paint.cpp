// Painting and scrolling of the column-owning tree list over 100,000 rows of 6 text columns,
// each case beside a QTableView over a table model of the same rows in the same run:
//   - the whole paint of a 1024 x 600 control (headers and the rows at the top);
//   - one page down, painted;
//   - a jump to the end, painted.
// Both widgets repaint synchronously into their offscreen backing store. Goal: each case no
// slower than the QTableView.

#include <benchmark/benchmark.h>

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>

#include <memory>
#include <string>
#include <vector>

#include "grid/treelist/dxTLControl.h"
#include "platform/gui/Application.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"

namespace {

constexpr int kRows = 100000, kColumns = 6;

std::string Cell(int row, int column) {
    static const char* words[] = {"Novák", "Dvořáková", "Černý", "Šťastná", "Růžička", "Žák"};
    return std::string(words[(row + column) % 6]) + " " + std::to_string(row) + "/" + std::to_string(column);
}

class TBenchModel : public QAbstractTableModel {
public:
    TBenchModel() {
        FCells.reserve(size_t(kRows) * kColumns);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) FCells.push_back(QString::fromStdString(Cell(r, c)));
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return FCells[size_t(index.row()) * kColumns + size_t(index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return orientation == Qt::Horizontal ? QVariant(QString("Sloupec %1").arg(section + 1)) : QVariant(section + 1);
    }

private:
    std::vector<QString> FCells;
};

struct TTreeListWindow {
    TTreeListWindow() {
        EnsureQtApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 1040, 640);
        Grid = new TCustomdxTreeListControl(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 1024, 600);
        for (int c = 0; c < kColumns; ++c) {
            TdxTreeListColumn* column = Grid->CreateColumn(Form.get());
            column->SetCaption("Sloupec " + std::to_string(c + 1));
            column->SetWidth(150);
        }
        Grid->BeginUpdate();
        for (int r = 0; r < kRows; ++r) {
            TdxTreeListNode* n = Grid->Add();
            for (int c = 0; c < kColumns; ++c) n->SetStrings(c, Cell(r, c));
        }
        Grid->EndUpdate();
        Form->Show();
        Application->ProcessMessages();
    }
    std::unique_ptr<TForm> Form;
    TCustomdxTreeListControl* Grid = nullptr;
};

struct TTableWindow {
    TTableWindow() {
        EnsureQtApplication();
        View.setModel(&Model);
        View.resize(1024, 600);
        View.verticalHeader()->setDefaultSectionSize(18);
        View.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        View.horizontalHeader()->setDefaultSectionSize(150);
        View.show();
        QApplication::processEvents();
    }
    TBenchModel Model;
    QTableView View;
};

TTreeListWindow& TreeList() {
    static TTreeListWindow window;
    return window;
}

TTableWindow& Table() {
    static TTableWindow window;
    return window;
}

void BM_TreeListFirstPaint(benchmark::State& state) {
    TCustomdxTreeListControl* grid = TreeList().Grid;
    grid->SetTopIndex(0);
    for (auto _ : state) {
        grid->Invalidate();
        grid->Repaint();
    }
}
BENCHMARK(BM_TreeListFirstPaint)->Unit(benchmark::kMillisecond);

void BM_QTableViewFirstPaint(benchmark::State& state) {
    QTableView& view = Table().View;
    view.scrollToTop();
    for (auto _ : state) view.repaint();
}
BENCHMARK(BM_QTableViewFirstPaint)->Unit(benchmark::kMillisecond);

void BM_TreeListPageDown(benchmark::State& state) {
    TCustomdxTreeListControl* grid = TreeList().Grid;
    grid->SetTopIndex(0);
    for (auto _ : state) {
        if (grid->GetTopIndex() > kRows - 100) grid->SetTopIndex(0);
        grid->VertScroll(SB_PAGEDOWN, 0);
        grid->Repaint();
    }
}
BENCHMARK(BM_TreeListPageDown)->Unit(benchmark::kMillisecond);

void BM_QTableViewPageDown(benchmark::State& state) {
    QTableView& view = Table().View;
    view.scrollToTop();
    QScrollBar* bar = view.verticalScrollBar();
    for (auto _ : state) {
        if (bar->value() > kRows - 100) view.scrollToTop();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_QTableViewPageDown)->Unit(benchmark::kMillisecond);

void BM_TreeListScrollToEnd(benchmark::State& state) {
    TCustomdxTreeListControl* grid = TreeList().Grid;
    for (auto _ : state) {
        state.PauseTiming();
        grid->SetTopIndex(0);
        grid->Repaint();
        state.ResumeTiming();
        grid->VertScroll(SB_BOTTOM, 0);
        grid->Repaint();
    }
    if (grid->GetTopIndex() + grid->GetPageRowCount() != kRows) state.SkipWithError("not at the end");
}
BENCHMARK(BM_TreeListScrollToEnd)->Unit(benchmark::kMillisecond);

void BM_QTableViewScrollToEnd(benchmark::State& state) {
    QTableView& view = Table().View;
    for (auto _ : state) {
        state.PauseTiming();
        view.scrollToTop();
        view.viewport()->repaint();
        state.ResumeTiming();
        view.scrollToBottom();
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_QTableViewScrollToEnd)->Unit(benchmark::kMillisecond);

}  // namespace
