#pragma once
// Shared by the keyboard, scrolling and editing tests of the data-aware grid: a grid that
// records the horizontal scroll requests it receives, numbered cards, and helpers that open
// the grid buffered or loading all records, on a shown form.

#include "tests/grid/dbgrid/DBGridFixture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Messages.h"
#include "tests/grid/RealInput.h"

namespace dbgtest {

// Records the WM_HSCROLL codes it dispatches.
struct TKeysGrid : TdxDBGrid {
    using TdxDBGrid::TdxDBGrid;
    std::vector<int> HScrolls;
    void Dispatch(TMessage& message) override {
        if (message.Msg == WM_HSCROLL) HScrolls.push_back(LoWord(message.WParam));
        TdxDBGrid::Dispatch(message);
    }
    void SetOld(int member, bool on) {
        const uint32_t bit = 1u << member;
        SetGridOptions(on ? GetGridOptions() | bit : GetGridOptions() & ~bit);
    }
};

// The first count of FiveCards, then "Žák <n>" up to count.
inline std::vector<Card> ManyCards(int count) {
    static std::vector<std::string> names;
    std::vector<Card> cards = FiveCards();
    while (int(names.size()) < count) names.push_back("Žák " + std::to_string(names.size() + 1));
    for (int i = 5; i < count; ++i) cards.push_back({i + 1, names[size_t(i)].c_str(), "3.C", 2, ""});
    cards.resize(size_t(count));
    return cards;
}

class DBGridKeysFixture : public DBGridFixture {
protected:
    void SetUp() override {
        DBGridFixture::SetUp();
        delete Grid;
        KGrid = new TKeysGrid(Form.get());
        KGrid->SetName("KGrid");
        KGrid->SetParent(Form.get());
        KGrid->SetBounds(0, 0, 600, 300);
        Grid = KGrid;
    }
    void TearDown() override {
        SetMessageBoxHandler(nullptr);
        DBGridFixture::TearDown();
    }

    // The buffered grid (no load-all) over the open dataset, shown.
    void OpenBuffered(const std::vector<Card>& cards) {
        Fill(cards);
        Col("Jmeno");
        Col("Trida");
        DS->Open();
        TestKit::ShowAndActivate(Form.get());
        Grid->SetDataSource(Source);
        Grid->UpdateScrollBars();
        TestKit::ProcessEvents();
    }
    // The load-all grid keyed on ID, shown.
    void OpenShownLoadAll(const std::vector<Card>& cards) {
        Fill(cards);
        TestKit::ShowAndActivate(Form.get());
        // Through the option set, so that a later change of another option keeps the mode.
        Grid->SetOptionsDB(Grid->GetOptionsDB() | (1u << edgoLoadAllRecords));
        OpenLoadAll();
        TestKit::ProcessEvents();
    }
    // A key as the keyboard sends it, to the focused grid.
    void Press(WORD key, TShiftState shift = {}) {
        gridinput::FocusOn(Grid);
        gridinput::Press(key, shift);
    }
    // Answers every message box with `answer` (IDOK, IDCANCEL ...) and keeps the question.
    void AnswerBoxes(int answer) {
        SetMessageBoxHandler([this, answer](const std::string& text, const std::string& caption, UINT) {
            ++Questions;
            LastQuestion = caption + ": " + text;
            return answer;
        });
    }

    TKeysGrid* KGrid = nullptr;
    int Questions = 0;
    std::string LastQuestion;
};

}  // namespace dbgtest
