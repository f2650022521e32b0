#pragma once
// The grid over the real report-card table through the DAO table component, as the main window
// shows it: load-all keyed on ID with its six columns, on a throw-away copy of the database.

#include <memory>
#include <string>
#include <vector>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "tests/dao/KDaoTestDb.h"

namespace dbgtest {

class DaoGridFixture : public kdaotest::KDaoFixture {
protected:
    void SetUp() override {
        KDaoFixture::SetUp();
        TestKit::EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Cards = Table("vysvedceni");
        Source = new TDataSource(Form.get());
        Source->SetDataSet(Cards);
        Grid = new TdxDBGrid(Form.get());
        Grid->SetName("dxDBGrid1");
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 800, 400);
        Grid->LoadOptions.LoadAllRecords = true;
        Grid->LoadOptions.SmartRefresh = true;
        Grid->LoadOptions.UseBookmarks = true;
        Grid->LoadOptions.CanNavigation = true;
        Grid->SetKeyField("ID");
        for (const char* name : {"SkolniRok", "Trida", "Rocnik", "Jmeno", "Ucitel"}) Column(name);
        Column("VzdelProgram", TdxDBGridMemoColumn::StaticClass());
    }
    void TearDown() override {
        Form.reset();
        TestKit::ProcessEvents();
        KDaoFixture::TearDown();
    }
    TdxDBTreeListColumn* Column(const std::string& field, TClass cls = TdxDBGridMaskColumn::StaticClass()) {
        auto* c = static_cast<TdxDBTreeListColumn*>(Grid->CreateDBColumn(cls, Form.get()));
        c->SetFieldName(field);
        return c;
    }
    // As the main window has it: whole rows selected (a click opens no editor), the filter on with
    // no conditions, so that a value chosen from a drop-down narrows the list at once; the table
    // open and the form shown.
    void ShowAsMainWindow() {
        Grid->SetOptionsView(Grid->GetOptionsView() | dxSet({edgoRowSelect}));
        Grid->GetFilter()->SetActive(true);
        Cards->Open();
        Grid->SetDataSource(Source);
        Form->SetBounds(40, 40, 820, 420);
        TestKit::ShowAndActivate(Form.get());
        TestKit::ProcessEvents();
    }
    // The names of the listed cards, top to bottom.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        const int jmeno = Grid->ColumnByFieldName("Jmeno")->GetIndex();
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            if (!n->GetHasChildren()) out.push_back(n->Strings(jmeno));
        return out;
    }
    std::unique_ptr<TForm> Form;
    TKDaoTable* Cards = nullptr;
    TDataSource* Source = nullptr;
    TCustomdxDBGrid* Grid = nullptr;
};

}  // namespace dbgtest
