// One conformance suite every data-aware column kind passes, over the in-memory dataset and a
// DAO table: the value a cell shows, a value edited through the kind's own editor and posted,
// and an empty field that stays empty when its editor gives back what it was given. Then the
// column class a grid picks for each kind of field.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/grid/dbgrid/ColumnKindsFixture.h"
#include "grid/dbgrid/dxDBEdtr.h"
#include "grid/editors/dxExEdtr.h"
#include "grid/editors/dxPictureRoutines.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/StringList.h"
#include "platform/classes/Streams.h"
#include "platform/gui/Bitmaps.h"
#include "platform/rtl/ScopeGuard.h"

namespace kindtest {

// A picture in one dark colour, so that a cell showing it is told from an empty one.
std::string TinyBitmapBytes(int width, int height) {
    // The whole width-by-height area is filled with the one colour, then the bitmap is written to
    // a string stream and its bytes returned, which is what a LONGBINARY or graphic field stores;
    // AddItem stores a 2 by 1 picture, so the Graphic case's 3 by 2 picture is told apart by its
    // size.
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    bitmap.Canvas()->Brush()->SetColor(clMaroon);
    bitmap.Canvas()->FillRect(TRect{0, 0, width, height});
    TStringStream out;
    bitmap.SaveToStream(&out);
    return out.DataString();
}

namespace {

// One row of the conformance table: Name becomes part of each test's name, Column is the class
// AddColumn creates, and Field is the field name it is bound to, which for Lookup is the lookup
// field Predmet rather than a table column.
struct KindCase {
    const char* Name;
    TClass Column;
    const char* Field;
    // Cell text of the record as stored by AddItem.
    std::function<std::string(TField*)> Shown;
    // Changes the editor's value; then the field must satisfy Posted.
    std::function<void(TdxInplaceEdit*)> Edit;
    // Called after record ID 1 has been located again, so the field reads the posted record and
    // not the editor.
    std::function<void(TField*)> Posted;
    // Runs on the new column before Bind, so items, values and descriptions are in place before
    // the grid loads any node; only Image and Pick need one.
    std::function<void(TdxDBTreeListColumn*)> Setup = nullptr;
};

// The field's own display text, so a kind's cell must format the value as the field itself does.
std::string DisplayOf(TField* f) { return f->DisplayText(); }

// An editor of the named kind: that class, or the tree list's own editor of it
// (TdxInplaceTreeListTextEdit for TdxInplaceTextEdit).
bool OfKind(const std::string& editor, const std::string& kind) {
    // Example: kind "TdxInplaceTextEdit" drops its first 10 characters to "TextEdit" and also
    // matches "TdxInplaceTreeListTextEdit"; a kind shorter than that prefix makes substr throw.
    return editor == kind || editor == "TdxInplaceTreeList" + kind.substr(std::string("TdxInplace").size());
}

// The same day AddItem stores, needed by the Time case when the field also keeps a date.
const TDateTime kMay12 = EncodeDate(2024, 5, 12);

// A fresh vector on each call; the order is part of the tests, because parameters are indices into
// it and ColumnKindEditing expects Date at index 2 (Mask 0, Memo 1, Date 2).
std::vector<KindCase> Kinds() {
    return {
        {"Mask", TdxDBGridMaskColumn::StaticClass(), "Volba", DisplayOf, [](TdxInplaceEdit* e) { e->SetText("3"); },
            [](TField* f) { EXPECT_EQ(f->GetAsString(), "3"); }},
        {"Memo", TdxDBGridMemoColumn::StaticClass(), "Poznamka", [](TField* f) { return f->GetAsString(); },
            [](TdxInplaceEdit* e) { e->SetText("Důtka ředitele\nškoly"); },
            [](TField* f) { EXPECT_EQ(f->GetAsString(), "Důtka ředitele\nškoly"); }},
        {"Date", TdxDBGridDateColumn::StaticClass(), "Datum", DisplayOf,
            [](TdxInplaceEdit* e) { static_cast<TdxInplaceDateEdit*>(e)->SetDate(EncodeDate(2025, 1, 31)); },
            [](TField* f) { EXPECT_EQ(f->GetAsDateTime(), EncodeDate(2025, 1, 31)); }},
        {"Button", TdxDBGridButtonColumn::StaticClass(), "Odkaz", DisplayOf,
            [](TdxInplaceEdit* e) { e->SetText("Zápis \"A&B\""); },
            [](TField* f) { EXPECT_EQ(f->GetAsString(), "Zápis \"A&B\""); }},
        {"Image", TdxDBGridImageColumn::StaticClass(), "Volba", [](TField*) { return std::string("chvalitebný"); },
            [](TdxInplaceEdit* e) { e->SetEditValue(Variant(std::string("3"))); },
            [](TField* f) { EXPECT_EQ(f->GetAsString(), "3"); },
            [](TdxDBTreeListColumn* c) {
                // The stored value "2" is the second of Values, so with descriptions shown the
                // cell reads the second description, which is what Shown expects; the edit to "3"
                // must land on the third value.
                auto* image = static_cast<TdxDBTreeListImageColumn*>(c);
                image->GetValues()->SetText("1\n2\n3");
                image->GetDescriptions()->SetText("výborný\nchvalitebný\ndobrý");
                image->SetShowDescription(true);
            }},
        {"Pick", TdxDBGridPickColumn::StaticClass(), "Volba", DisplayOf, [](TdxInplaceEdit* e) { e->SetText("dobrý"); },
            [](TField* f) { EXPECT_EQ(f->GetAsString(), "dobrý"); },
            [](TdxDBTreeListColumn* c) {
                // The edit chooses "dobrý", which is one of these items.
                static_cast<TdxDBTreeListPickColumn*>(c)->GetItems()->SetText("výborný\nchvalitebný\ndobrý");
            }},
        {"MRU", TdxDBGridMRUColumn::StaticClass(), "Volba", DisplayOf,
            [](TdxInplaceEdit* e) { e->SetText("nedostatečný"); },
            [](TField* f) { EXPECT_EQ(f->GetAsString(), "nedostatečný"); }},
        {"Calc", TdxDBGridCalcColumn::StaticClass(), "Pocet", DisplayOf, [](TdxInplaceEdit* e) { e->SetText("42"); },
            [](TField* f) { EXPECT_EQ(f->GetAsInteger(), 42); }},
        {"Lookup", TdxDBGridLookupColumn::StaticClass(), "Predmet", [](TField*) { return std::string("Matematika"); },
            [](TdxInplaceEdit* e) { static_cast<TdxInplaceLookupEdit*>(e)->SetKeyValue(Variant(3)); },
            [](TField* f) {
                // Key 3 is the third subject appended in Open, so the lookup text follows the key
                // the editor set; before the edit AddItem's key 2 shows "Matematika".
                EXPECT_EQ(f->GetAsString(), "Chemie");
                EXPECT_EQ(f->DataSet()->FieldByName("PredmetID")->GetAsInteger(), 3);
            }},
        {"Blob", TdxDBGridBlobColumn::StaticClass(), "Data", DisplayOf,
            [](TdxInplaceEdit* e) {
                // The length 5 is given so the embedded NUL stays inside the data; the check
                // compares all five bytes, so binary content must survive the round trip.
                static_cast<TdxInplaceBlobEdit*>(e)->SetBlobData(std::string("nov\0\xC3\xA1", 5));
            },
            [](TField* f) { EXPECT_EQ(f->GetAsString(), std::string("nov\0\xC3\xA1", 5)); }},
        {"Check", TdxDBGridCheckColumn::StaticClass(), "Hotovo", DisplayOf,
            [](TdxInplaceEdit* e) { static_cast<TdxInplaceCheckEdit*>(e)->SetState(cbsUnchecked); },
            [](TField* f) {
                // Unchecked must store false, not Null.
                EXPECT_FALSE(f->IsNull());
                EXPECT_FALSE(f->GetAsBoolean());
            }},
        {"Spin", TdxDBGridSpinColumn::StaticClass(), "Pocet", DisplayOf,
            [](TdxInplaceEdit* e) { static_cast<TdxInplaceSpinEdit*>(e)->SetValue(7); },
            [](TField* f) { EXPECT_EQ(f->GetAsInteger(), 7); }},
        {"Time", TdxDBGridTimeColumn::StaticClass(), "Cas", DisplayOf,
            [](TdxInplaceEdit* e) { static_cast<TdxInplaceTimeEdit*>(e)->SetTime(EncodeTime(14, 45, 0, 0)); },
            [](TField* f) {
                // The record keeps its date when only the time is edited (a time field has none).
                const TDateTime day = f->DataType() == ftTime ? 0 : kMay12;
                // On the DAO table Cas is a DATETIME, so the expected value is 12 May 2024 plus
                // 14:45; on the memory dataset it is an ftTime field and the expected value is
                // 14:45 alone. The tolerance of 1e-6 day is under a tenth of a second.
                EXPECT_NEAR(f->GetAsFloat(), day + EncodeTime(14, 45, 0, 0), 1e-6);
            }},
        {"Currency", TdxDBGridCurrencyColumn::StaticClass(), "Castka", DisplayOf,
            [](TdxInplaceEdit* e) { static_cast<TdxInplaceCurrencyEdit*>(e)->SetValue(99.9); },
            [](TField* f) { EXPECT_NEAR(f->GetAsFloat(), 99.9, 1e-9); }},
        {"HyperLink", TdxDBGridHyperLinkColumn::StaticClass(), "Odkaz", DisplayOf,
            [](TdxInplaceEdit* e) { e->SetText("mailto:reditel@skola.example"); },
            [](TField* f) { EXPECT_EQ(f->GetAsString(), "mailto:reditel@skola.example"); }},
        {"Graphic", TdxDBGridGraphicColumn::StaticClass(), "Foto", DisplayOf,
            [](TdxInplaceEdit* e) {
                // A 3 by 2 picture, different in size from the 2 by 1 one AddItem stored.
                TBitmap other;
                other.SetSize(3, 2);
                static_cast<TdxInplaceGraphicEdit*>(e)->GetPicture()->SetGraphic(&other);
            },
            [](TField* f) {
                // The posted bytes are loaded back as a picture, so the check is on the stored
                // format, not on the editor.
                TPicture p;
                dxLoadPictureFromValue(&p, nullptr, Variant(f->GetAsString()));
                EXPECT_EQ(p.GetWidth(), 3);
                EXPECT_EQ(p.GetHeight(), 2);
            }},
        {"Wrapper", TdxDBGridWrapperColumn::StaticClass(), "Odkaz", DisplayOf,
            [](TdxInplaceEdit* e) { e->SetText("bez odkazu"); },
            [](TField* f) { EXPECT_EQ(f->GetAsString(), "bez odkazu"); }},
    };
}

// Each instance pairs a backend with an index into Kinds(), so every kind runs over both the
// memory dataset and the DAO table.
class ColumnKindConformance : public KindsFixture, public ::testing::WithParamInterface<std::tuple<Backend, size_t>> {
protected:
    // Steps in order: data and the two records, the column and its Setup, binding, and only then
    // an editor of the column's own making that the tests drive directly, without the grid's
    // in-place editing.
    void SetUp() override {
        KindsFixture::SetUp();
        Open(std::get<0>(GetParam()));
        // at() throws for an index outside the table.
        Case = Kinds().at(std::get<1>(GetParam()));
        Column = AddColumn(Case.Column, Case.Field);
        if (Case.Setup) Case.Setup(Column);
        Bind();
        Field = Items->FieldByName(Case.Field);
        // The column must have found the very field object the tests read back.
        ASSERT_EQ(Column->GetField(), Field);
        ASSERT_EQ(Grid->Count(), 2);
        Node = Grid->Items(0);
        Grid->SetFocusedNode(Node);
        // The editor is made by the column and parented to the form, not the grid.
        Editor = Column->CreateEditor(Form.get());
        Editor->SetParent(Form.get());
    }

    // The cell's editor as editing starts: the column's settings, then the record's value.
    Variant Load() {
        // InitEditor runs first so that items, values and descriptions are in the editor before
        // the value is loaded into it.
        Column->InitEditor(Editor);
        Variant v;
        Column->LoadEditorValue(Node, Editor, v);
        return v;
    }
    void StoreAndPost() {
        // StoreEditValue writes into the current record, which has to be in an edit state for Post
        // to write it; Edit is skipped when the dataset is already editing.
        if (!IsEditMode(Items->State())) Items->Edit();
        Variant v;
        Column->StoreEditValue(Node, Editor, v);
        Items->Post();
    }
    void MakeFieldNull() {
        Items->Edit();
        // A lookup field is empty when its key is.
        (Field->Lookup() ? Items->FieldByName("PredmetID") : Field)->Clear();
        Items->Post();
    }

    KindCase Case;
    TdxDBTreeListColumn* Column = nullptr;
    TField* Field = nullptr;
    TdxTreeListNode* Node = nullptr;
    TdxInplaceEdit* Editor = nullptr;
};

// GetNodeString gives the node's text and GetDisplayText turns it into what the cell shows; that
// is compared with the case's expected text.
TEST_P(ColumnKindConformance, ShowsTheStoredValue) {
    std::string text;
    Grid->GetNodeString(Node, Column->GetIndex(), text);
    std::string shown;
    Column->GetDisplayText(Node, text, shown);
    EXPECT_EQ(shown, Case.Shown(Field));
    // The editor is of the kind the column names (the grid keeps one editor per named class).
    EXPECT_TRUE(OfKind(Editor->ClassName(), Column->GetEditClass().ClassName())) << Editor->ClassName();
}

// Load, change, store and post, in the order the grid uses for a cell edit.
TEST_P(ColumnKindConformance, AnEditedValueIsPostedIntoTheRecord) {
    Load();
    Case.Edit(Editor);
    StoreAndPost();
    ASSERT_TRUE(Items->Locate("ID", Variant(1), {}));
    Case.Posted(Field);
    // The other record is untouched.
    ASSERT_TRUE(Items->Locate("ID", Variant(2), {}));
    // Record ID 2 keeps AddItem's values, so a store into the wrong record fails here.
    EXPECT_EQ(Items->FieldByName("Pocet")->GetAsInteger(), 12);
    EXPECT_EQ(Items->FieldByName("Volba")->GetAsString(), "2");
}

TEST_P(ColumnKindConformance, AnEmptyFieldStaysEmptyThroughItsEditor) {
    MakeFieldNull();
    ASSERT_TRUE(Items->Locate("ID", Variant(1), {}));
    // A Yes/No column of the database is never empty: there is nothing to keep empty.
    if (!Field->Lookup() && !Field->IsNull()) {
        EXPECT_EQ(Field->DataType(), ftBoolean);
        return;
    }
    Node = Grid->Items(0);
    // A graphic cell is judged by its picture, since its text tells nothing.
    if (auto* graphic = dynamic_cast<TdxDBTreeListGraphicColumn*>(Column)) {
        EXPECT_TRUE(graphic->NodePicture(Node)->Empty());
    } else {
        // Preset to "x" so that a call that leaves the text as it was fails the check.
        std::string text = "x";
        Grid->GetNodeString(Node, Column->GetIndex(), text);
        EXPECT_EQ(text, "");
    }
    // The Null value goes into the editor and back out with no change in between.
    Load();
    StoreAndPost();
    ASSERT_TRUE(Items->Locate("ID", Variant(1), {}));
    // Nothing was typed: no zero, date, state or text appears that the user did not enter.
    EXPECT_TRUE(Field->IsNull() || Field->GetAsString().empty()) << Field->GetAsString();
    // A Null editor value is required, except for string, memo, lookup and blob columns, where an
    // empty string also counts as empty.
    EXPECT_TRUE(Column->IsCurrentValueEqual(Variant::Null()) || Field->DataType() == ftString ||
        Field->DataType() == ftMemo || Field->Lookup() || Column->SupportsBlobData());
}

// 2 backends times 17 kinds make 34 tests, named like "Date_Dao".
INSTANTIATE_TEST_SUITE_P(EveryKind, ColumnKindConformance,
    ::testing::Combine(::testing::Values(Backend::Memory, Backend::Dao), ::testing::Range(size_t(0), Kinds().size())),
    [](const ::testing::TestParamInfo<std::tuple<Backend, size_t>>& info) {
        return std::string(Kinds().at(std::get<1>(info.param)).Name) + "_" + BackendName(std::get<0>(info.param));
    });

// --- editing through the grid ----------------------------------------------------------------------

class ColumnKindEditing : public KindsFixture {};

// One column per kind in Kinds() order, so column i has the editor of kind i.
TEST_F(ColumnKindEditing, EachCellGetsTheEditorOfItsKind) {
    Open(Backend::Memory);
    std::vector<TdxDBTreeListColumn*> columns;
    for (const KindCase& k : Kinds()) {
        columns.push_back(AddColumn(k.Column, k.Field));
        if (k.Setup) k.Setup(columns.back());
    }
    // Without the editing option ShowEditor would open no editor.
    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoEditing}));
    Bind();
    TestKit::ShowAndActivate(Form.get());
    Grid->SetFocus();
    Grid->SetFocusedNode(Grid->Items(0));
    for (size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(Kinds()[i].Name);
        Grid->SetFocusedColumn(int(i));
        Grid->ShowEditor();
        ASSERT_NE(Grid->GetInplaceEdit(), nullptr);
        EXPECT_TRUE(OfKind(Grid->GetInplaceEdit()->ClassName(), columns[i]->GetEditClass().ClassName()))
            << Grid->GetInplaceEdit()->ClassName();
        Grid->HideEditor();
    }
    // Back to the date cell: its own editor again, not the last one shown.
    Grid->SetFocusedColumn(2);
    Grid->ShowEditor();
    EXPECT_NE(dynamic_cast<TdxInplaceDateEdit*>(Grid->GetInplaceEdit()), nullptr);
    Grid->HideEditor();
}

// --- every kind in one grid ------------------------------------------------------------------------

class ColumnKindLook : public KindsFixture {};

TEST_F(ColumnKindLook, AGridShowsOneColumnOfEveryKind) {
    // The editors' shared pictures (the blob icons) come with their start-up, as in the program.
    dxExEdtrStartup();
    // The shutdown runs on every way out of the test, an early ASSERT return included.
    auto shutdown = OnScopeExit([] { dxExEdtrShutdown(); });
    Open(Backend::Memory);
    Form->SetBounds(0, 0, 1500, 200);
    Grid->SetBounds(0, 0, 1490, 150);
    for (const KindCase& k : Kinds()) {
        TdxDBTreeListColumn* c = AddColumn(k.Column, k.Field);
        c->SetCaption(k.Name);
        // The check column gets 50 pixels, every other kind 86.
        c->SetWidth(k.Column == TdxDBGridCheckColumn::StaticClass() ? 50 : 86);
        if (k.Setup) k.Setup(c);
    }
    // Auto width fits all the columns into the grid's width.
    Grid->SetOptionsView(Grid->GetOptionsView() | dxSet({edgoAutoWidth}));
    Bind();
    TestKit::ShowAndActivate(Form.get());
    Grid->SetFocus();
    TestKit::ProcessEvents();
    const QImage shot = TestKit::Grab(Grid);
    ASSERT_FALSE(shot.isNull());
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"))
        shot.save(QString::fromStdString(std::string(dir) + "/column_kinds.png"));
    // Every kind painted something in its cell of the first row: no cell is plain background.
    for (int i = 0; i < Grid->GetColumnCount(); ++i) {
        TRect r;
        Grid->GetCellRect(Grid->Items(0), i, r);
        bool inked = false;
        // Pixels 2 inside the cell's edges are scanned until one with lightness under 160 is
        // found.
        for (int px = r.Left + 2; px < r.Right - 2 && !inked; ++px)
            for (int py = r.Top + 2; py < r.Bottom - 2 && !inked; ++py)
                inked = QColor(shot.pixel(px, py)).lightness() < 160;
        // Column i is kind i, because the columns were added in Kinds() order.
        EXPECT_TRUE(inked) << Kinds()[size_t(i)].Name;
    }
}

// --- the class a grid gives each kind of field ---------------------------------------------------

TEST(ColumnKindTable, EveryFieldTypeGetsItsKind) {
    // Started before the class tables below are read.
    dxDBGridStartup();
    struct Case {
        TFieldType Type;
        TFieldKind Kind;
        TClass Grid, TreeList;
    };
    const Case cases[] = {
        {ftUnknown, fkData, TdxDBGridMaskColumn::StaticClass(), TdxDBTreeListMaskColumn::StaticClass()},
        {ftString, fkData, TdxDBGridMaskColumn::StaticClass(), TdxDBTreeListMaskColumn::StaticClass()},
        {ftSmallint, fkData, TdxDBGridMaskColumn::StaticClass(), TdxDBTreeListMaskColumn::StaticClass()},
        {ftInteger, fkData, TdxDBGridMaskColumn::StaticClass(), TdxDBTreeListMaskColumn::StaticClass()},
        {ftWord, fkData, TdxDBGridMaskColumn::StaticClass(), TdxDBTreeListMaskColumn::StaticClass()},
        {ftBoolean, fkData, TdxDBGridCheckColumn::StaticClass(), TdxDBTreeListCheckColumn::StaticClass()},
        {ftFloat, fkData, TdxDBGridMaskColumn::StaticClass(), TdxDBTreeListMaskColumn::StaticClass()},
        {ftCurrency, fkData, TdxDBGridCurrencyColumn::StaticClass(), TdxDBTreeListCurrencyColumn::StaticClass()},
        {ftBCD, fkData, TdxDBGridCurrencyColumn::StaticClass(), TdxDBTreeListCurrencyColumn::StaticClass()},
        {ftDate, fkData, TdxDBGridDateColumn::StaticClass(), TdxDBTreeListDateColumn::StaticClass()},
        {ftTime, fkData, TdxDBGridTimeColumn::StaticClass(), TdxDBTreeListTimeColumn::StaticClass()},
        {ftDateTime, fkData, TdxDBGridDateColumn::StaticClass(), TdxDBTreeListDateColumn::StaticClass()},
        {ftBytes, fkData, TdxDBGridBlobColumn::StaticClass(), TdxDBTreeListBlobColumn::StaticClass()},
        {ftVarBytes, fkData, TdxDBGridBlobColumn::StaticClass(), TdxDBTreeListBlobColumn::StaticClass()},
        {ftAutoInc, fkData, TdxDBGridMaskColumn::StaticClass(), TdxDBTreeListMaskColumn::StaticClass()},
        {ftBlob, fkData, TdxDBGridBlobColumn::StaticClass(), TdxDBTreeListBlobColumn::StaticClass()},
        {ftMemo, fkData, TdxDBGridMemoColumn::StaticClass(), TdxDBTreeListMemoColumn::StaticClass()},
        {ftGraphic, fkData, TdxDBGridGraphicColumn::StaticClass(), TdxDBTreeListGraphicColumn::StaticClass()},
        {ftFmtMemo, fkData, TdxDBGridBlobColumn::StaticClass(), TdxDBTreeListBlobColumn::StaticClass()},
        {ftParadoxOle, fkData, TdxDBGridBlobColumn::StaticClass(), TdxDBTreeListBlobColumn::StaticClass()},
        {ftDBaseOle, fkData, TdxDBGridBlobColumn::StaticClass(), TdxDBTreeListBlobColumn::StaticClass()},
        {ftTypedBinary, fkData, TdxDBGridBlobColumn::StaticClass(), TdxDBTreeListBlobColumn::StaticClass()},
    };
    // One case per entry of the table, so an entry added without a case fails here.
    ASSERT_EQ(std::size(cases), size_t(dxColumnClassTypeCount));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Type));
        // Both tables are indexed by field type; the data grid and the tree list each keep their
        // own class for it.
        EXPECT_EQ(dxDBGridColumnClasses().Types[c.Type].ColumnClass, c.Grid);
        EXPECT_EQ(dxDBTreeListColumnClasses().Types[c.Type].ColumnClass, c.TreeList);
    }
    // Lookup fields get a separate entry, not a slot chosen by field type.
    EXPECT_EQ(dxDBGridColumnClasses().LookupEntry.ColumnClass, TdxDBGridLookupColumn::StaticClass());
    EXPECT_EQ(dxDBTreeListColumnClasses().LookupEntry.ColumnClass, TdxDBTreeListLookupColumn::StaticClass());
    // Every kind can be made by name, as a stored form does.
    for (const char* name : {"TdxDBGridButtonColumn", "TdxDBGridDateColumn", "TdxDBGridCheckColumn",
             "TdxDBGridImageColumn", "TdxDBGridSpinColumn", "TdxDBGridLookupColumn", "TdxDBGridPickColumn",
             "TdxDBGridCalcColumn", "TdxDBGridBlobColumn", "TdxDBGridHyperLinkColumn", "TdxDBGridTimeColumn",
             "TdxDBGridCurrencyColumn", "TdxDBGridMemoColumn", "TdxDBGridGraphicColumn", "TdxDBGridMRUColumn",
             "TdxDBGridWrapperColumn", "TdxDBTreeListDropDownColumn"})
        EXPECT_NE(GetClass(name), nullptr) << name;
}

}  // namespace
}  // namespace kindtest
