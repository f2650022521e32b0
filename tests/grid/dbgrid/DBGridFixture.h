#pragma once
// Shared by the data-aware grid tests: a form with an in-memory dataset of report cards
// (ID, Jmeno, Trida, Body, Poznamka), a data source and a grid named Grid1 on it, plus
// helpers that add mask columns, read the rows back as text and count the nodes the grid
// filled from records.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"

namespace dbgtest {

struct Card {
    int Id;
    const char* Jmeno;
    const char* Trida;  // nullptr: Null
    double Body;
    const char* Poznamka;
};

inline std::vector<Card> FiveCards() {
    return {
        {1, "Novák Jan", "1.A", 1.5, "Pochvala třídního učitele"},
        {2, "Nováková Eva", "1.A", 2, ""},
        {3, "Chalupa Petr", "1.B", 3.25, ""},
        {4, "Čermák Jiří", "2.A", 1, ""},
        {5, "Horák Adam", "2.A", 4, ""},
    };
}

class DBGridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(40, 40, 640, 360);
        DS = new TMemDataSet(Form.get());
        DS->FieldDefs()->Add("ID", ftInteger);
        DS->FieldDefs()->Add("Jmeno", ftString, 30);
        DS->FieldDefs()->Add("Trida", ftString, 10);
        DS->FieldDefs()->Add("Body", ftFloat);
        DS->FieldDefs()->Add("Poznamka", ftMemo);
        Source = new TDataSource(Form.get());
        Source->SetDataSet(DS);
        Grid = MakeGrid("Grid1");
    }
    void TearDown() override {
        Form.reset();
        TestKit::ProcessEvents();
    }

    TCustomdxDBGrid* MakeGrid(const std::string& name) {
        auto* g = new TCustomdxDBGrid(Form.get());
        g->SetName(name);
        g->SetParent(Form.get());
        g->SetBounds(0, 0, 600, 300);
        g->OnRefreshNodeData = [this, g](TObject*, TdxTreeListNode*) { ++Filled[g]; };
        return g;
    }

    void Fill(const std::vector<Card>& cards) {
        const bool open = DS->Active();
        if (!open) DS->Open();
        for (const Card& c : cards)
            DS->AppendRecord({Variant(c.Id), Variant(std::string(c.Jmeno)),
                c.Trida ? Variant(std::string(c.Trida)) : Variant::Null(), Variant(c.Body),
                Variant(std::string(c.Poznamka))});
        DS->First();
        if (!open) DS->Close();
    }

    TdxDBTreeListColumn* Col(
        const std::string& field, TCustomdxDBGrid* grid = nullptr, TClass cls = TdxDBGridMaskColumn::StaticClass()) {
        grid = grid ? grid : Grid;
        auto* c = static_cast<TdxDBTreeListColumn*>(grid->CreateDBColumn(cls, Form.get()));
        c->SetFieldName(field);
        return c;
    }

    // A load-all grid keyed on ID with columns Jmeno and Trida over the open dataset.
    void OpenLoadAll(TCustomdxDBGrid* grid = nullptr) {
        grid = grid ? grid : Grid;
        grid->LoadOptions.LoadAllRecords = true;
        grid->SetKeyField("ID");
        if (grid->GetColumnCount() == 0) {
            Col("Jmeno", grid);
            Col("Trida", grid);
        }
        if (!DS->Active()) DS->Open();
        grid->SetDataSource(Source);
    }

    // Column `column` of every node in display order (groups expanded first).
    std::vector<std::string> Texts(int column = 0, TCustomdxDBGrid* grid = nullptr) {
        grid = grid ? grid : Grid;
        std::vector<std::string> texts;
        for (TdxTreeListNode* n = grid->GetFirstNode(); n; n = n->GetNext()) {
            std::string s;
            grid->GetNodeString(n, column, s);
            texts.push_back(s);
        }
        return texts;
    }
    // The group values of the roots, as text ("<Null>" for Null).
    std::vector<std::string> RootGroups(TCustomdxDBGrid* grid = nullptr) {
        grid = grid ? grid : Grid;
        std::vector<std::string> out;
        for (int i = 0; i < grid->Count(); ++i) {
            const Variant& v = static_cast<TdxDBGridNode*>(grid->Items(i))->GroupValue;
            out.push_back(v.IsNull() ? "<Null>" : v.AsString());
        }
        return out;
    }
    int CountNodes(TCustomdxDBGrid* grid = nullptr) {
        grid = grid ? grid : Grid;
        int n = 0;
        for (TdxTreeListNode* node = grid->GetFirstNode(); node; node = node->GetNext()) ++n;
        return n;
    }

    // A program's walk of every record of the grid's dataset inside DisableControls and
    // EnableControls, back to the record it began at: change runs first within the bracket,
    // each at every record.
    void WalkAndBack(const std::function<void()>& change = {}, const std::function<void()>& each = {}) {
        const TBookmark at = DS->GetBookmark();
        DS->DisableControls();
        if (change) change();
        for (DS->First(); !DS->Eof(); DS->Next())
            if (each) each();
        DS->GotoBookmark(at);
        DS->EnableControls();
        TestKit::ProcessEvents();
    }

    // Where the grid draws the header of the column with that absolute index (empty: not shown).
    TRect HeaderRect(int header) {
        TdxTreeListDrawInfo info;
        Grid->CalcDrawInfo(info);
        TRect r{0, 0, 0, 0};
        for (const auto& h : info.Headers)
            if (h.AbsoluteIndex == header) r = h.Rect;
        Grid->FreeDrawInfo(info);
        return r;
    }
    static TPoint Middle(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

    // A click on a column's header (its left part: away from the drop-down button and the
    // sizing edge), with the modifier keys held; the form is shown first if it is not.
    void ClickHeader(int column, Qt::KeyboardModifiers mods = Qt::NoModifier, TCustomdxDBGrid* grid = nullptr) {
        grid = grid ? grid : Grid;
        if (!Form->GetVisible()) TestKit::ShowAndActivate(Form.get());
        const TRect r = grid->GetHeaderDropDownRect(column);
        ASSERT_FALSE(IsRectEmpty(r)) << "no header shown for column " << column;
        TestKit::Click(
            grid, TPoint{r.Left + std::min(20, (r.Right - r.Left) / 3), (r.Top + r.Bottom) / 2}, Qt::LeftButton, mods);
        TestKit::ProcessEvents();
    }

    void Save(const QImage& image, const std::string& name) {
        const char* dir = std::getenv("KAROMIL_SHOT_DIR");
        if (dir) image.save(QString::fromStdString(std::string(dir) + "/" + name));
    }

    std::unique_ptr<TForm> Form;
    TMemDataSet* DS = nullptr;
    TDataSource* Source = nullptr;
    TCustomdxDBGrid* Grid = nullptr;
    std::map<TCustomdxDBGrid*, int> Filled;  // nodes filled from records, per grid
};

}  // namespace dbgtest
