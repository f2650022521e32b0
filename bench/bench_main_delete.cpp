// "Smazat" in the main window over 10,000 report cards, with a class chosen from the Třída
// header's drop-down that lists half of them (5,000), beside the reopen of the table alone:
//   - Smazat: the button pressed, the question answered "ANO", the highlighted card deleted, the
//     table closed and reopened and the list read again; untimed before each, a copy of the card
//     through QTemp, so that every round starts from 10,000 cards, 5,000 of them listed;
//   - reopen: the table closed and reopened and the list read again (the floor under Smazat).
//   - Oprava: the button pressed, the card editor shown and closed with OK (the card saved as it
//     stands) and the list refreshed;
//   - a filter choice: the Třída header's drop-down button clicked and a class chosen from the
//     list it opens, 3.A and 2.B by turns (5,000 cards listed each time).
// Goal: Smazat costs the reopen and the delete of one card, not a second read of every card; a
// command asks the database whether another program changed it (one question) and reads
// nothing more when none did.
// Run (Release build), beside the same benchmark of another build, in alternating rounds:
//   QT_QPA_PLATFORM=offscreen bench_main_delete --benchmark_repetitions=5
//     --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/Startup.h"
#include "bench/CardFile.h"
#include "app/UFDM.h"
#include "app/UFMain.h"
#include "app/UFMessageBox.h"
#include "app/UFNastaveni.h"
#include "app/UFVys.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "platform/gui/TestKit.h"

namespace {

constexpr int kCards = 10000;
const char* const kListed = "2.B";  // every other card's class

// A copy of the shipped database with 10,000 cards in two classes, made once; the process works
// in its folder as the program does.
benchcards::TShippedCopy& Cards() {
    static benchcards::TShippedCopy f(
        KAROMIL_SHIPPED_DB, "karomil-bench-delete", kCards,
        [](int r) {
            return std::array<std::string, 6>{"2024/2025", r % 2 ? kListed : "3.A", r % 2 ? "2." : "3.",
                "Novák Jan " + std::to_string(r), "Horová " + std::to_string(r % 40),
                "Základní vzdělávání – ŠVP Cesta"};
        },
        true);
    return f;
}

// A click in the middle of a button, as a person presses it.
void Press(TControl* button) { TestKit::Click(button, TPoint{button->GetWidth() / 2, button->GetHeight() / 2}); }

// The program started, its window painted and the class chosen (5,000 cards listed); shut down
// at the end.
struct OpenWindow {
    explicit OpenWindow(benchmark::State& state) {
        Cards();
        StartUp(nullptr);
        FMain->Show();
        TestKit::ProcessEvents();
        FMain->dxDBGrid1->GetFilter()->FilterByValue(FMain->dxDBGrid1Trida, Variant(std::string(kListed)), kListed);
        TestKit::ProcessEvents();
        if (FMain->dxDBGrid1->Count() != kCards / 2) state.SkipWithError("not half of the cards listed");
    }
    ~OpenWindow() { benchcards::ShutDownProgram(); }
};

// After each step: half the cards listed, the highlighted row the table's current card.
void CheckList(benchmark::State& state) {
    TdxTreeListNode* focused = FMain->dxDBGrid1->GetFocusedNode();
    if (FMain->dxDBGrid1->Count() != kCards / 2) state.SkipWithError("not half of the cards listed");
    else if (!focused ||
        static_cast<TdxDBGridNode*>(focused)->KeyValue.AsString() != DM->QVys->FieldByName("ID")->GetAsString())
        state.SkipWithError("the highlighted row is not the current card");
}

void BM_Main_Smazat(benchmark::State& state) {
    OpenWindow w(state);
    bool asked = false;
    SetShowModalHook([&](TCustomForm* form) {
        auto* box = dynamic_cast<TFMessageBox*>(form);
        if (!box) return form->SetModalResult(mrCancel);
        asked = true;
        Press(box->YesButton);
    });
    for (auto _ : state) {
        state.PauseTiming();
        FMain->CopyVysRecord();  // read by the reopen of the Smazat that follows
        state.ResumeTiming();
        Press(FMain->bDelete);
        TestKit::ProcessEvents();
    }
    SetShowModalHook(nullptr);
    if (!asked) state.SkipWithError("Smazat asked nothing");
    else if (Cards().Stored() != kCards) state.SkipWithError("not one card deleted per copy");
    else CheckList(state);
}

void BM_Main_Oprava(benchmark::State& state) {
    OpenWindow w(state);
    int shown = 0;
    SetShowModalHook([&](TCustomForm* form) {
        auto* editor = dynamic_cast<TFVys*>(form);
        if (!editor) return form->SetModalResult(mrCancel);
        ++shown;
        Press(editor->BitBtn2);
    });
    for (auto _ : state) {
        Press(FMain->bEdit);
        TestKit::ProcessEvents();
    }
    SetShowModalHook(nullptr);
    if (shown != int(state.iterations())) state.SkipWithError("Oprava did not open the editor each time");
    else CheckList(state);
}

// A click on the middle of a rectangle of a control.
void ClickIn(TControl* c, const TRect& r) { TestKit::Click(c, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}); }

void BM_Main_FilterChoice(benchmark::State& state) {
    OpenWindow w(state);
    TdxDBGrid* grid = FMain->dxDBGrid1;
    const TRect cell = grid->GetHeaderDropDownRect(FMain->dxDBGrid1Trida->GetIndex());
    const TPoint button{cell.Right - 11, (cell.Top + cell.Bottom) / 2};
    bool other = true;
    for (auto _ : state) {
        TestKit::Click(grid, button);
        TestKit::ProcessEvents();
        TdxDBGridFilterPopupListBox* list = grid->FilterDropDown();
        const int row = list && list->IsDropped() ? list->GetItems()->IndexOf(other ? "3.A" : kListed) : -1;
        if (row < 0) {
            state.SkipWithError("no class in the drop-down");
            break;
        }
        ClickIn(list, list->ItemRect(row));
        TestKit::ProcessEvents();
        other = !other;
    }
    if (other) CheckList(state);  // back on 2.B
}

void BM_Main_Reopen(benchmark::State& state) {
    OpenWindow w(state);
    for (auto _ : state) {
        DM->ReopenCards();
        TestKit::ProcessEvents();
    }
    CheckList(state);
}

}  // namespace

BENCHMARK(BM_Main_Smazat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Main_Oprava)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Main_FilterChoice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Main_Reopen)->Unit(benchmark::kMillisecond);
