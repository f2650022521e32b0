// Painting and scrolling of the column-owning tree list over 100,000 rows of 6 text columns,
// each case beside a QTableView over a table model of the same rows in the same run:
//   - the whole paint of a 1024 x 600 control (headers and the rows at the top);
//   - one page down, painted;
//   - a jump to the end, painted.
// Both widgets repaint synchronously into their offscreen backing store. Goal: each case no
// slower than the QTableView. The table view is set up to paint what the tree list paints: the
// same rows and row height, the same font, a header row, no row numbers, the same grid lines.
// With $KAROMIL_SHOT_DIR set, both are saved there as PNG files to be compared by eye.
// Run: QT_QPA_PLATFORM=offscreen taskset -c 7 build-rel/bench/bench_treelist_paint

#include <benchmark/benchmark.h>

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>

#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

#include "grid/treelist/dxTLControl.h"
#include "platform/gui/Application.h"
#include "platform/gui/Forms.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestKit.h"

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

// The application exists before any widget: the model and the view are made in the body.
struct TTableWindow {
    explicit TTableWindow(const TTreeListWindow* like) {
        EnsureQtApplication();
        Model = std::make_unique<TBenchModel>();
        View = std::make_unique<QTableView>();
        QTableView& view = *View;
        view.setModel(Model.get());
        view.resize(1024, 600);
        // What the tree list shows: no row numbers, its row height and font, 150 px columns.
        view.verticalHeader()->hide();
        const int rowHeight = like ? like->Grid->GetRowHeight(like->Grid->GetFirstNode()) : 18;
        view.verticalHeader()->setMinimumSectionSize(1);
        view.verticalHeader()->setDefaultSectionSize(rowHeight);
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.horizontalHeader()->setDefaultSectionSize(150);
        view.horizontalHeader()->setHighlightSections(false);
        view.setWordWrap(false);
        view.setShowGrid(true);
        if (like) view.setFont(ToQFont(like->Grid->GetFont()->Data()));
        view.show();
        QApplication::processEvents();
    }
    std::unique_ptr<TBenchModel> Model;
    std::unique_ptr<QTableView> View;
};

// Both windows are made on first use and freed by main before the application goes, in the
// order they were made; the table follows the tree list's metrics when it exists.
std::unique_ptr<TTreeListWindow> gTreeList;
std::unique_ptr<TTableWindow> gTable;

TTreeListWindow& TreeList() {
    if (!gTreeList) gTreeList = std::make_unique<TTreeListWindow>();
    return *gTreeList;
}

TTableWindow& Table() {
    if (!gTable) gTable = std::make_unique<TTableWindow>(&TreeList());
    return *gTable;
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
    QTableView& view = *Table().View;
    view.scrollToTop();
    // The view's own repaint leaves its viewport and header, separate widgets, as they were:
    // both are painted, as the tree list paints its rows and headers.
    for (auto _ : state) {
        view.horizontalHeader()->viewport()->repaint();
        view.viewport()->repaint();
    }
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
    QTableView& view = *Table().View;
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
    QTableView& view = *Table().View;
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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (const char* shots = std::getenv("KAROMIL_SHOT_DIR"); shots && *shots) {
        TreeList().Grid->SetTopIndex(0);
        TestKit::Grab(TreeList().Grid).save(QString(shots) + "/treelist.png");
        Table().View->scrollToTop();
        Table().View->grab().save(QString(shots) + "/qtableview.png");
    }
    benchmark::Shutdown();
    // The windows go while Qt still runs; a static left to the exit handlers would outlive it.
    gTable.reset();
    gTreeList.reset();
    ShutdownQtApplication();
    return 0;
}
