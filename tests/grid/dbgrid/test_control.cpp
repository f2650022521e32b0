// The data-aware control: column naming, default columns from the dataset's fields, the field
// map, the preview text, the indicator, the new-item row and node bookkeeping.

#include "tests/grid/RealInput.h"
#include "tests/grid/dbgrid/DBGridFixture.h"

using namespace dbgtest;

namespace {

// Field names of the grid's columns in column index order, for comparing layouts as one list.
std::vector<std::string> ColumnFields(TCustomdxDBGrid* grid) {
    std::vector<std::string> names;
    for (int i = 0; i < grid->GetColumnCount(); ++i) names.push_back(grid->ColumnByIndex(i)->GetFieldName());
    return names;
}

}  // namespace

TEST_F(DBGridFixture, NewColumnsAreNamedAfterTheControlSkippingTakenNames) {
    // Three columns take Grid1Column1 to 3, so the next free number is 4.
    for (int i = 0; i < 3; ++i) Col("Jmeno");
    EXPECT_EQ(Grid->GetColumn(2)->GetName(), "Grid1Column3");
    EXPECT_EQ(Col("Trida")->GetName(), "Grid1Column4");
    // Another component already holds the next name.
    auto* other = new TComponent(Form.get());
    // With Grid1Column6 taken by another component on the form, the next columns get 5 and then 7,
    // skipping 6.
    other->SetName("Grid1Column6");
    EXPECT_EQ(Col("Trida")->GetName(), "Grid1Column5");
    EXPECT_EQ(Col("Trida")->GetName(), "Grid1Column7");
}

// A column kind whose names are always refused, for a reason other than a clash.
class TRefusingColumn : public TdxDBGridColumn {
public:
    explicit TRefusingColumn(TComponent* owner) : TdxDBGridColumn(owner) {}
    static TClass StaticClass() noexcept {
        static const TMetaClass meta("TRefusingColumn", TdxDBGridColumn::StaticClass(), nullptr,
            [](TComponent* owner) -> TComponent* { return new TRefusingColumn(owner); });
        return &meta;
    }
    // Throws for every name, so CreateDBColumn meets an error that is not a name clash.
    void SetName(const std::string& name) override { throw EComponentError("'" + name + "' is refused"); }
};

TEST_F(DBGridFixture, ANameRefusedForAnotherReasonIsReportedNotRetried) {
    // The error propagates instead of a retry under another name, and no column is left behind.
    EXPECT_THROW(Grid->CreateDBColumn(TRefusingColumn::StaticClass(), Form.get()), EComponentError);
    EXPECT_EQ(Grid->GetColumnCount(), 0);
}

TEST_F(DBGridFixture, CreatingOrDestroyingColumnsByHandIsRefusedWithDefaultFields) {
    // With DefaultFields on, the grid manages its columns itself, so creating or destroying them
    // by hand raises EdxDBGridError.
    Grid->SetDefaultFields(true);
    try {
        Grid->CreateDBColumn(TdxDBGridColumn::StaticClass(), Form.get());
        FAIL() << "no error";
    } catch (const EdxDBGridError& e) {
        EXPECT_EQ(e.Message(), "DefaultFields property should be set to False");
    }
    EXPECT_THROW(Grid->DestroyColumns(), EdxDBGridError);
}

TEST_F(DBGridFixture, DefaultFieldsGiveOneColumnPerVisibleFieldInFieldOrder) {
    Fill(FiveCards());
    DS->Open();
    // Body is hidden before the grid builds its columns, so it gets no column at all.
    DS->FieldByName("Body")->SetVisible(false);
    Grid->SetDefaultFields(true);
    Grid->SetDataSource(Source);
    Grid->LayoutChanged();
    EXPECT_EQ(ColumnFields(Grid), (std::vector<std::string>{"ID", "Jmeno", "Trida", "Poznamka"}));
    // Kinds by field type: the memo gets the memo column, the others the mask column.
    EXPECT_TRUE(Grid->GetColumn(0)->InheritsFrom(TdxDBGridMaskColumn::StaticClass()));
    EXPECT_TRUE(Grid->GetColumn(3)->InheritsFrom(TdxDBGridMemoColumn::StaticClass()));

    // A field moved to the front: its existing column moves too, no new one is made.
    TdxTreeListColumn* trida = Grid->GetColumn(2);
    // Moving Trida to field index 0 reorders the columns to match without making a new one; the
    // pointer check proves the same column was moved.
    DS->FieldByName("Trida")->SetIndex(0);
    Grid->LayoutChanged();
    EXPECT_EQ(ColumnFields(Grid), (std::vector<std::string>{"Trida", "ID", "Jmeno", "Poznamka"}));
    EXPECT_EQ(Grid->GetColumn(0), trida);

    // Fields that vanish take their columns with them.
    DS->Close();
    // Redefining the fields with only ID and Jmeno leaves just those two columns after the next
    // layout change.
    DS->FieldDefs()->Clear();
    DS->FieldDefs()->Add("ID", ftInteger);
    DS->FieldDefs()->Add("Jmeno", ftString, 30);
    DS->Open();
    Grid->LayoutChanged();
    EXPECT_EQ(ColumnFields(Grid), (std::vector<std::string>{"ID", "Jmeno"}));
}

TEST_F(DBGridFixture, FieldMapEntryOfAMissingFieldIsMinusOneAndGivesNil) {
    Fill(FiveCards());
    Col("Jmeno");
    Col("Neni");
    OpenLoadAll();
    TdxDBTreeListControlDataLink* link = Grid->GetDataLink();
    // One entry per column in column order; the value is the field's index in the dataset, so
    // Jmeno maps to 1 (ID is 0) and the unknown field to -1.
    ASSERT_EQ(link->FieldCount(), 2);
    EXPECT_EQ(link->FieldMapEntry(0), 1);
    EXPECT_EQ(link->FieldMapEntry(1), -1);
    EXPECT_EQ(link->GetMappedField(0), DS->FieldByName("Jmeno"));
    EXPECT_EQ(link->GetMappedField(1), nullptr);
    // An index past the map gives nullptr instead of failing.
    EXPECT_EQ(link->GetMappedField(7), nullptr);
    EXPECT_EQ(Grid->ColumnByIndex(1)->GetField(), nullptr);
    // Closing the dataset frees its default fields: nothing keeps a freed one.
    DS->Close();
    // After closing, the column's field, the key field and the map all give nullptr.
    EXPECT_EQ(Grid->ColumnByIndex(0)->GetField(), nullptr);
    EXPECT_EQ(Grid->KeyTField(), nullptr);
    EXPECT_EQ(link->GetMappedField(0), nullptr);
}

TEST_F(DBGridFixture, PreviewTextIsCutByCharactersWithAnEllipsis) {
    struct Case {
        const char* Text;
        int Max;
        const char* Expected;
    };
    const Case cases[] = {
        {"Pochvala třídního učitele", 10, "Pochvala t..."},
        {"Žluťoučký kůň", 10, "Žluťoučký ..."},
        {"Přesně10zn", 10, "Přesně10zn"},
        {"Krátký", 10, "Krátký"},
        {"Bez omezení délky", 0, "Bez omezení délky"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCustomdxDBTreeListControl::CutPreviewText(c.Text, c.Max), c.Expected) << c.Text;

    Fill(FiveCards());
    Grid->SetPreviewFieldName("Poznamka");
    Grid->SetPreviewMaxLength(10);
    OpenLoadAll();
    std::string text;
    Grid->GetPreviewText(Grid->Items(0), text);
    EXPECT_EQ(text, "Pochvala t...");
    // A negative maximum is stored as 0, that is, no limit.
    Grid->SetPreviewMaxLength(-5);
    EXPECT_EQ(Grid->GetPreviewMaxLength(), 0);
}

TEST_F(DBGridFixture, APreviewFieldOfGraphicTypeIsIgnored) {
    // A graphic field is added before filling, so the dataset has a real field of that type to
    // refuse.
    DS->FieldDefs()->Add("Foto", ftGraphic);
    Fill(FiveCards());
    Grid->SetPreviewFieldName("Foto");
    OpenLoadAll();
    EXPECT_EQ(Grid->PreviewField(), nullptr);
    Grid->SetPreviewFieldName("Poznamka");
    EXPECT_EQ(Grid->PreviewField(), DS->FieldByName("Poznamka"));
}

TEST_F(DBGridFixture, IndicatorKindFollowsFocusSelectionAndDatasetState) {
    Fill(FiveCards());
    OpenLoadAll();
    TdxTreeListNode* focused = Grid->GetFocusedNode();
    ASSERT_NE(focused, nullptr);
    TdxTreeListNode* other = focused->GetNextSibling();
    // 0 for an unfocused node, 1 for the focused one while browsing, 2 while editing and 3 while
    // inserting.
    EXPECT_EQ(Grid->GetIndicatorKind(other), 0);
    EXPECT_EQ(Grid->GetIndicatorKind(focused), 1);
    DS->Edit();
    EXPECT_EQ(Grid->GetIndicatorKind(focused), 2);
    DS->Cancel();
    DS->Insert();
    EXPECT_EQ(Grid->GetIndicatorKind(Grid->GetFocusedNode()), 3);
    DS->Cancel();
}

TEST_F(DBGridFixture, NewItemRowShowsValuesOnlyWhileInserting) {
    Fill(FiveCards());
    OpenLoadAll();
    std::string text;
    // Outside insert mode the new-item row shows no values and its text is empty.
    Grid->GetNewItemRowText(0, text);
    EXPECT_FALSE(Grid->NewItemRowHasValues());
    EXPECT_EQ(text, "");
    DS->Insert();
    DS->FieldByName("Jmeno")->SetAsString("Nový žák");
    EXPECT_TRUE(Grid->NewItemRowHasValues());
    DS->Cancel();
}

TEST_F(DBGridFixture, LiveNodesAreEmptiedWhenTheNodesGo) {
    Fill(FiveCards());
    Col("Jmeno");
    TdxDBTreeListColumn* trida = Col("Trida");
    OpenLoadAll();
    trida->SetGroupIndex(0);
    ASSERT_GT(Grid->Items(0)->Count(), 0);
    // A record node under a group node is still worked on when everything is cleared.
    Grid->LiveNodes().push_back(Grid->Items(0)->Items(0));
    Grid->LiveNodes().push_back(Grid->Items(1));
    Grid->ClearNodes();
    EXPECT_TRUE(Grid->LiveNodes().empty());
}

TEST_F(DBGridFixture, KeyFieldChangeReloadsAndEmptyReadOnly) {
    // With inserting not allowed and no records loaded, the grid counts as empty and read-only;
    // allowing inserts clears that.
    Grid->LoadOptions.CanInsert = false;
    OpenLoadAll();
    EXPECT_EQ(Grid->Count(), 0);
    EXPECT_EQ(Grid->RecordCount, 0);
    EXPECT_TRUE(Grid->IsEmptyReadOnly());
    Grid->LoadOptions.CanInsert = true;
    EXPECT_FALSE(Grid->IsEmptyReadOnly());
    Fill(FiveCards());
    // Changing the key field reloads the nodes, so the five records filled since then appear
    // without another load call.
    Grid->SetKeyField("Jmeno");
    EXPECT_EQ(Grid->Count(), 5);
    EXPECT_EQ(Grid->KeyTField(), DS->FieldByName("Jmeno"));
}

TEST_F(DBGridFixture, DefaultColumnsMadeOnceTakeEveryFieldWithItsVisibility) {
    Fill(FiveCards());
    DS->Open();
    DS->FieldByName("Body")->SetVisible(false);
    Grid->SetDataSource(Source);
    // Unlike DefaultFields, this takes every field, hidden ones included, and gives the hidden
    // Body column Visible false.
    Grid->CreateDefaultColumns(DS, nullptr);
    EXPECT_EQ(ColumnFields(Grid), (std::vector<std::string>{"ID", "Jmeno", "Trida", "Body", "Poznamka"}));
    EXPECT_FALSE(Grid->GetColumn(3)->GetVisible());
    EXPECT_EQ(Grid->GetColumn(0)->GetOwner(), Grid);
    // The columns are owned by the grid and named by the same numbering as columns made one at a
    // time.
    EXPECT_EQ(Grid->GetColumn(4)->GetName(), "Grid1Column5");
}

TEST_F(DBGridFixture, EscShowsTheRecordAgainOrCancelsAnUntouchedEdit) {
    Fill(FiveCards());
    TestKit::ShowAndActivate(Form.get());
    OpenLoadAll();
    TdxDBTreeListControlDataLink* link = Grid->GetDataLink();
    gridinput::FocusOn(Grid);
    // Esc on the grid: an edit nobody touched is cancelled ...
    DS->Edit();
    // Esc on an edit with no changes cancels it and the dataset goes back to browsing.
    gridinput::Press(VK_ESCAPE);
    EXPECT_EQ(DS->State(), dsBrowse);
    // ... one the grid's editor changed shows the record again and stays in edit.
    DS->Edit();
    // Marking the link modified stands for an editor change; Esc then only shows the record again,
    // keeping edit state and clearing the flag.
    link->SetModified();
    gridinput::Press(VK_ESCAPE);
    EXPECT_EQ(DS->State(), dsEdit);
    EXPECT_FALSE(link->Modified());
    DS->Cancel();
}

TEST_F(DBGridFixture, ColumnTextEventsShapeRecordCells) {
    Fill(FiveCards());
    OpenLoadAll();
    // The lookup by field name ignores case, and the lookup by column name below does too.
    TdxDBTreeListColumn* jmeno = Grid->ColumnByFieldName("jmeno");
    ASSERT_NE(jmeno, nullptr);
    // The handler wraps the text that the grid would show, so the first cell reads "<Novák Jan>".
    jmeno->OnGetText = [](TObject*, TdxTreeListNode*, std::string& text) { text = "<" + text + ">"; };
    EXPECT_EQ(Texts(0).front(), "<Novák Jan>");
    EXPECT_EQ(Grid->ColumnByName("grid1column1"), jmeno);
    EXPECT_EQ(Grid->ColumnByName("Neni"), nullptr);
}

TEST_F(DBGridFixture, RenamingAtDesignTimeRenamesTheColumnsNamedAfterTheControl) {
    Grid->SetName("Grid");
    TdxDBTreeListColumn* named = Col("Jmeno");  // GridColumn1
    // A column of another owner keeps its name.
    TComponent elsewhere(nullptr);
    // A column owned by a component other than the form keeps its name even though it starts with
    // the control's name.
    auto* foreign = static_cast<TdxDBTreeListColumn*>(Grid->CreateDBColumn(TdxDBGridColumn::StaticClass(), &elsewhere));
    foreign->SetName("GridColumn9");
    TdxDBTreeListColumn* other = Col("Body");
    other->SetName("OtherColumn");
    // Not at run time.
    Grid->SetName("List");
    EXPECT_EQ(named->GetName(), "GridColumn1");
    Grid->SetName("Grid");
    Form->SetDesigning(true);
    // At design time, columns owned by the form whose names start with the old control name get
    // the new one.
    Grid->SetName("List");
    EXPECT_EQ(named->GetName(), "ListColumn1");
    EXPECT_EQ(foreign->GetName(), "GridColumn9");
    EXPECT_EQ(other->GetName(), "OtherColumn");
}
