#pragma once
// Shared by the column-kind tests: a table of school items (Polozky) with a field of every
// type the kinds edit, and the subjects (Predmety) a lookup field looks into, either as
// in-memory datasets or as tables of a throw-away database through the DAO table component;
// a load-all grid over the items keyed on ID.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxGrClms.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "tests/dao/KDaoTestDb.h"

namespace kindtest {

enum class Backend { Memory, Dao };

inline std::string BackendName(Backend b) { return b == Backend::Memory ? "Memory" : "Dao"; }

// A small bitmap in the file format: what the graphic kinds are given to show.
std::string TinyBitmapBytes(int width, int height);

class KindsFixture : public kdaotest::KDaoFixture {
protected:
    std::string ExtraSchema() const override {
        return "CREATE TABLE Polozky (ID INTEGER PRIMARY KEY AUTOINCREMENT, Datum DATETIME, Cas DATETIME, "
               "Castka CURRENCY, Pocet LONG, Hotovo YESNO, Odkaz TEXT(100) COLLATE CZECH, "
               "Volba TEXT(30) COLLATE CZECH, Data LONGBINARY, Foto LONGBINARY, Poznamka LONGTEXT COLLATE CZECH, "
               "PredmetID LONG);\n";
    }

    void Open(Backend backend) {
        TestKit::EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(20, 20, 900, 360);
        if (backend == Backend::Memory) {
            auto* items = new TMemDataSet(Form.get());
            auto* defs = items->FieldDefs();
            defs->Add("ID", ftInteger);
            defs->Add("Datum", ftDate);
            defs->Add("Cas", ftTime);
            defs->Add("Castka", ftCurrency);
            defs->Add("Pocet", ftInteger);
            defs->Add("Hotovo", ftBoolean);
            defs->Add("Odkaz", ftString, 100);
            defs->Add("Volba", ftString, 30);
            defs->Add("Data", ftBlob);
            defs->Add("Foto", ftGraphic);
            defs->Add("Poznamka", ftMemo);
            defs->Add("PredmetID", ftInteger);
            auto* subjects = new TMemDataSet(Form.get());
            subjects->FieldDefs()->Add("ID", ftInteger);
            subjects->FieldDefs()->Add("Nazev", ftString, 35);
            subjects->Open();
            const char* names[] = {"Český jazyk", "Matematika", "Chemie", "Cizí jazyk", "Dějepis"};
            for (int i = 0; i < 5; ++i) subjects->AppendRecord({Variant(i + 1), Variant(std::string(names[i]))});
            subjects->First();
            Items = items;
            Subjects = subjects;
        } else {
            Items = Table("Polozky");
            Subjects = Table("Predmety");
            Subjects->Open();
        }
        // Persistent fields: the data fields of the table, then the subject looked up by key.
        Items->FieldDefs()->Update();
        for (int i = 0; i < Items->FieldDefs()->Count(); ++i)
            Items->FieldDefs()->Items(i)->CreateField(Form.get(), Items);
        Lookup = new TStringField(Form.get());
        Lookup->SetFieldName("Predmet");
        Lookup->SetSize(35);
        Lookup->SetFieldKind(fkLookup);
        Lookup->SetLookupDataSet(Subjects);
        Lookup->KeyFields = "PredmetID";
        Lookup->LookupKeyFields = "ID";
        Lookup->LookupResultField = "Nazev";
        Lookup->SetDataSet(Items);
        Items->Open();
        AddItem(1, "Jan");
        AddItem(2, "Eva");
        Items->First();
        Source = new TDataSource(Form.get());
        Source->SetDataSet(Items);
        Grid = new TCustomdxDBGrid(Form.get());
        Grid->SetName("Grid1");
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 880, 300);
        Grid->LoadOptions.LoadAllRecords = true;
        Grid->SetKeyField("ID");
    }

    // A record with every value set: subject 2 (Matematika), the 12th of May 2024 at 8:30.
    void AddItem(int id, const std::string& name) {
        Items->Append();
        if (Items->FieldByName("ID")->DataType() != ftAutoInc) Items->FieldByName("ID")->SetAsInteger(id);
        Items->FieldByName("Datum")->SetAsDateTime(EncodeDate(2024, 5, 12));
        Items->FieldByName("Cas")->SetAsDateTime(EncodeDate(2024, 5, 12) + EncodeTime(8, 30, 0, 0));
        Items->FieldByName("Castka")->SetAsFloat(1234.5);
        Items->FieldByName("Pocet")->SetAsInteger(12);
        Items->FieldByName("Hotovo")->SetAsBoolean(true);
        Items->FieldByName("Odkaz")->SetAsString("https://skola.example/" + name);
        Items->FieldByName("Volba")->SetAsString("2");
        Items->FieldByName("Data")->SetAsString(std::string("\x01\x02obsah", 7));
        Items->FieldByName("Foto")->SetAsString(TinyBitmapBytes(2, 1));
        Items->FieldByName("Poznamka")->SetAsString("Pochvala třídního učitele");
        Items->FieldByName("PredmetID")->SetAsInteger(2);
        Items->Post();
    }

    TdxDBTreeListColumn* AddColumn(TClass cls, const std::string& field) {
        auto* c = static_cast<TdxDBTreeListColumn*>(Grid->CreateDBColumn(cls, Form.get()));
        c->SetFieldName(field);
        return c;
    }
    void Bind() { Grid->SetDataSource(Source); }
    // Editing allowed, the data bound, the form shown and active, the focus on the first row's
    // second column (the kind under test, after the columns added before it).
    void ShowForEditing() {
        Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoEditing}));
        Bind();
        TestKit::ShowAndActivate(Form.get());
        Grid->SetFocus();
        Grid->SetFocusedNode(Grid->Items(0));
        Grid->SetFocusedColumn(1);
    }

    void TearDown() override {
        Form.reset();
        TestKit::ProcessEvents();
        KDaoFixture::TearDown();
    }

    std::unique_ptr<TForm> Form;
    TDataSet* Items = nullptr;
    TDataSet* Subjects = nullptr;
    TStringField* Lookup = nullptr;
    TDataSource* Source = nullptr;
    TCustomdxDBGrid* Grid = nullptr;
};

}  // namespace kindtest
