// A stored grid definition: what TdxDBGrid publishes, that its values survive a store and a
// load, and that reading a definition reads no record before the grid is complete.

#include <utility>

#include "tests/grid/dbgrid/DBGridFixture.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "platform/classes/ComponentStream.h"
#include "platform/classes/Streams.h"
#include "platform/classes/TypInfo.h"

using namespace dbgtest;

namespace {

using TStored = std::vector<std::pair<std::string, Variant>>;

// A writer of stored definitions leaves out what is not stored and what equals its default.
bool WouldStore(TObject* object, const TPropInfo* p) {
    // A property is left out when its stored flag says so, or when it is an integer, enumeration
    // or set that has a default and currently holds exactly that default. Property kinds outside
    // these three, such as strings, are kept whenever IsStoredProp allows, even if they look
    // unchanged.
    if (!IsStoredProp(object, p->Name())) return false;
    // Only these three kinds have their default compared by ordinal value. For example, a set
    // property with a declared default that still equals it yields false on the next line.
    const bool ordinal = p->Kind() == tkInteger || p->Kind() == tkEnumeration || p->Kind() == tkSet;
    return !(ordinal && p->HasDefault() && GetOrdProp(object, p->Name()) == p->Default());
}
// Looks the property up by name on the object and applies the same rule. The tests pass only names
// that TdxDBGrid publishes.
bool WouldStore(TObject* object, const char* name) { return WouldStore(object, GetPropInfo(object, name)); }

// The grid's stored values, as a stored definition keeps them (references and events apart).
TStored Store(TObject* object) {
    // Entries keep the order of the class's property list. The equality check at the end of the
    // round-trip test depends on that order, because it compares the vectors element by element.
    TStored out;
    for (const TPropInfo* p : GetPropList(object->ClassType())) {
        // Events and object references such as DataSource or Filter are skipped, so the result
        // holds only plain values. A test that needs a reference must set it separately, as the
        // record-reading test does with SetObjectProp.
        if (p->Kind() == tkMethod || p->Kind() == tkClass) continue;
        if (!WouldStore(object, p)) continue;
        // Each kept property is captured as a name and its current value read as a Variant.
        out.emplace_back(p->Name(), GetVariantProp(object, p->Name()));
    }
    return out;
}

void Load(TComponent* object, const TStored& values) {
    // Values are assigned by name in the stored order. Nothing here brackets the assignments, so
    // callers wrap Load in BeginLoading and Loaded to imitate reading a stored form.
    for (const auto& [name, value] : values) SetVariantProp(object, name, value);
}

// Counts every record the dataset fetches.
class TRecordingDataSet : public TMemDataSet {
public:
    using TMemDataSet::TMemDataSet;
    // Public so a test can reset it to zero after filling the dataset. That way appends and
    // positioning before the grid exists are not counted.
    int Reads = 0;

protected:
    TGetResult GetRecord(TRecBuf buffer, TGetMode mode, bool doCheck) override {
        // Counted on every call, whatever the mode and whatever GetRecord returns. Any fetch
        // attempt by the grid therefore shows up, including one that finds no record.
        ++Reads;
        return TMemDataSet::GetRecord(buffer, mode, doCheck);
    }
};

}  // namespace

// Only properties whose owner class is TdxDBGrid itself are collected; inherited ones are
// excluded. The list is then compared in published order, so adding, removing or reordering one of
// the grid's own properties fails this test.
TEST(DBGridPublished, TheGridsOwnListInStoredOrder) {
    std::vector<std::string> own;
    for (const TPropInfo* p : GetPropList(TdxDBGrid::StaticClass()))
        if (p->OwnerClass() == TdxDBGrid::StaticClass()) own.push_back(p->Name());
    EXPECT_EQ(own,
        (std::vector<std::string>{"DataSource", "DefaultFields", "KeyField", "PartialLoad", "PartialLoadBufferCount",
            "ShowSummaryFooter", "SummarySeparator", "UseBookmarks", "GroupPanelColor", "GroupPanelFontColor",
            "Options", "OptionsEx", "OptionsBehavior", "OptionsCustomize", "OptionsDB", "OptionsView",
            "PreviewFieldName", "PreviewMaxLength", "HideFocusRect", "HideSelection", "ShowGrid", "Filter",
            "ArrowsColor", "AutoExpandOnSearch", "AutoSearchColor", "AutoSearchTextColor", "BandColor",
            "CustomizingRowCount", "DblClkExpanding", "FixedBandLineColor", "FixedBandLineWidth", "GridLineColor",
            "GroupNodeColor", "GroupNodeTextColor", "HeaderColor", "HideSelectionColor", "HideSelectionTextColor",
            "HighlightColor", "HighlightTextColor", "IndentDesc", "IniFileName", "IniSectionName", "MaxRowLineCount",
            "PreviewLines", "RegistryPath", "RowFooterColor", "RowFooterTextColor", "ShowBands", "ShowHeader",
            "ShowHiddenInCustomizeBox", "ShowNewItemRow", "ShowPreviewGrid", "ShowRowFooter", "SimpleCustomizeBox",
            "OnColumnClick", "OnColumnSorting", "OnCustomDraw", "OnHideColumn", "OnReloadGroupList", "OnShowColumn",
            "OnBeforeCalcSummary", "OnCalcSummary", "OnChangeNodeEx", "OnGetEditColor", "OnGetPreviewText",
            "OnRefreshNodeData", "OnBandButtonClick", "OnBandClick", "OnBeginDragNode", "OnCalcRowLineHeight",
            "OnCanBandDragging", "OnCanHeaderDragging", "OnCanNodeSelected", "OnChangeColumn", "OnChangedColumnsWidth",
            "OnChangeLeftCoord", "OnChangeNode", "OnChangeTopVisibleNode", "OnCollapsed", "OnCollapsing", "OnCompare",
            "OnCustomDrawBand", "OnCustomDrawCell", "OnCustomDrawColumnHeader", "OnCustomDrawFooter",
            "OnCustomDrawFooterNode", "OnCustomDrawPreview", "OnCustomDrawPreviewCell", "OnDragEndBand",
            "OnDragEndHeader", "OnDragOverBand", "OnDragOverHeader", "OnDeletion", "OnEditChange", "OnEdited",
            "OnEditing", "OnEditValidate", "OnEndColumnsCustomizing", "OnExpanded", "OnExpanding", "OnGetLevelColor",
            "OnGetNodeImageIndex", "OnGetNodeSelectedIndex", "OnGetNodeStateIndex", "OnGetNodeDragText",
            "OnHeaderButtonClick", "OnHeaderMoved", "OnHideBand", "OnHideHeader", "OnHotTrackNode",
            "OnIsExistFooterCell", "OnSelectedCountChange", "OnShowBand", "OnShowHeader", "OnStartBandDragging",
            "OnStartHeaderDragging", "OnColumnMoved"}));
    // OptionsDB must be a set-kind property for WouldStore's default comparison to apply to it.
    const TPropInfo* options = GetPropInfo(TdxDBGrid::StaticClass(), "OptionsDB");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->Kind(), tkSet);
}

TEST_F(DBGridFixture, ANewGridStoresNoneOfItsOwnValues) {
    // A freshly constructed grid whose values have not been touched. Each property listed below
    // must either equal its declared default or be marked as not stored.
    auto* grid = new TdxDBGrid(Form.get());
    for (const char* name : {"DefaultFields", "PartialLoad", "PartialLoadBufferCount", "SummarySeparator",
             "UseBookmarks", "GroupPanelColor", "GroupPanelFontColor", "Options", "OptionsEx", "OptionsBehavior",
             "OptionsCustomize", "OptionsDB", "OptionsView", "PreviewMaxLength", "ShowGrid"})
        EXPECT_FALSE(WouldStore(grid, name)) << name;
    // A set member switched on is stored; the old-style twin never is.
    grid->SetOptionsBehavior(grid->GetOptionsBehavior() | dxSet({edgoMultiSort}));
    // Adding edgoMultiSort moves OptionsBehavior's ordinal away from its default, so the set is
    // now kept.
    EXPECT_TRUE(WouldStore(grid, "OptionsBehavior"));
    // The same switch also appears in the older options set as egoMultiSort. Even so, the next
    // check shows that set is not kept.
    EXPECT_TRUE(dxIn(grid->GetGridOptionsEx(), egoMultiSort));
    EXPECT_FALSE(WouldStore(grid, "OptionsEx"));
}

TEST_F(DBGridFixture, AStoredGridLoadsBackTheSame) {
    // A round trip through Store and Load on property values alone, without component streaming.
    // Every value set below differs from a new grid's default.
    auto* a = new TdxDBGrid(Form.get());
    a->SetKeyField("ID");
    a->SetOptionsDB(dxSet({edgoCancelOnExit, edgoCanNavigation, edgoConfirmDelete, edgoLoadAllRecords, edgoSmartRefresh,
        edgoSmartReload, edgoUseBookmarks}));
    a->SetOptionsView(dxSet({edgoBandHeaderWidth, edgoHotTrack, edgoRowSelect, edgoUseBitmap}));
    a->SummarySeparator = "; ";
    a->GroupPanelColor = clRed;
    a->PartialLoadBufferCount = 50;
    a->SetPreviewMaxLength(40);
    a->SetShowGrid(false);
    a->GroupNodeColor = clYellow;
    a->SetShowNewItemRow(true);
    a->SetPreviewLines(3);
    // KeyField, OptionsDB, OptionsView, SummarySeparator and the other changed values should all
    // be captured. Requiring at least eight entries catches a Store that comes back almost empty.
    const TStored stored = Store(a);
    ASSERT_GE(stored.size(), 8u);

    auto* b = new TdxDBGrid(Form.get());
    // Loading state is entered before any value is assigned, as a stream reader would do. Loaded
    // then applies the assigned values together.
    b->BeginLoading();
    Load(b, stored);
    b->Loaded();
    // The vectors are compared by name, value and order. If a property of b drifts from its
    // default during Loaded, the extra or changed entry makes this fail.
    EXPECT_EQ(Store(b), stored);
    EXPECT_EQ(b->GetKeyField(), "ID");
    EXPECT_EQ(b->GetOptionsDB(), a->GetOptionsDB());
    // The loaded sets reach the grid's switches and the tree list's options.
    EXPECT_TRUE(b->LoadOptions.LoadAllRecords);
    EXPECT_TRUE(b->LoadOptions.SmartRefresh);
    // edgoRowSelect in OptionsView is expected to reach both IsRowSelect and the egoRowSelect
    // member of the grid's options set.
    EXPECT_TRUE(b->IsRowSelect());
    EXPECT_TRUE(dxIn(b->GetGridOptions(), egoRowSelect));
    EXPECT_EQ(b->SummarySeparator, "; ");
    EXPECT_FALSE(b->GetShowGrid());
    EXPECT_EQ(b->GroupNodeColor, clYellow);
    EXPECT_TRUE(b->GetShowNewItemRow());
    EXPECT_EQ(b->GetPreviewLines(), 3);
}

TEST_F(DBGridFixture, ReadingAStoredGridReadsNoRecordBeforeItIsComplete) {
    // A dataset of five records that counts fetches. It is filled and positioned at the first
    // record before any grid exists.
    auto* ds = new TRecordingDataSet(Form.get());
    ds->FieldDefs()->Add("ID", ftInteger);
    ds->FieldDefs()->Add("Jmeno", ftString, 30);
    ds->Open();
    for (int i = 1; i <= 5; ++i) ds->AppendRecord({Variant(i), Variant("Žák " + std::to_string(i))});
    ds->First();
    auto* source = new TDataSource(Form.get());
    source->SetDataSet(ds);
    // Reset here so that only fetches made on the grid's behalf are counted.
    ds->Reads = 0;

    auto* grid = new TdxDBGrid(Form.get());
    grid->SetParent(Form.get());
    // The grid enters loading state before its column, data source and options are attached. None
    // of these may trigger a fetch until Loaded.
    grid->BeginLoading();
    auto* column = static_cast<TdxDBTreeListColumn*>(grid->CreateDBColumn(TdxDBGridColumn::StaticClass(), Form.get()));
    column->SetFieldName("Jmeno");
    // The data source is an object reference that Store and Load skip, so it is assigned by name
    // through the property system.
    SetObjectProp(grid, "DataSource", source);
    // OptionsDB travels as the set's integer value inside a Variant, the same form a set-kind
    // property is read and written through.
    Load(grid,
        {{"KeyField", Variant(std::string("ID"))},
            {"OptionsDB", Variant(int(dxSet({edgoCanNavigation, edgoLoadAllRecords, edgoSmartRefresh})))}});
    // While still loading, the grid has neither fetched a record nor built a node, although the
    // source, key field and load-all option are all in place.
    EXPECT_EQ(ds->Reads, 0);
    EXPECT_EQ(grid->Count(), 0);
    grid->Loaded();
    // Loaded triggers the fetch. With edgoLoadAllRecords all five records become nodes.
    EXPECT_GT(ds->Reads, 0);
    EXPECT_EQ(grid->Count(), 5);
    // The focused node's key is 1 because the dataset was left on its first record, whose ID is 1.
    EXPECT_EQ(static_cast<TdxDBGridNode*>(grid->GetFocusedNode())->KeyValue.AsInteger(), 1);
}

// Of two columns stored with one group index only the first groups; the other loses its index,
// so the stale value is not stored back next time.
TEST_F(DBGridFixture, TwoColumnsStoredWithOneGroupIndexGroupOnce) {
    Fill(FiveCards());
    DS->Open();
    auto* grid = new TdxDBGrid(Form.get());
    grid->SetParent(Form.get());
    // The grid and each column are put in loading state before the group indices are set. This
    // means the indices are resolved only when the columns and the grid finish loading.
    grid->BeginLoading();
    TdxDBTreeListColumn* trida = Col("Trida", grid);
    TdxDBTreeListColumn* jmeno = Col("Jmeno", grid);
    TdxDBTreeListColumn* body = Col("Body", grid);
    for (TdxDBTreeListColumn* c : {trida, jmeno, body}) c->BeginLoading();
    // Trida and Jmeno both claim index 1, and Body claims 0. Trida is created before Jmeno.
    trida->SetGroupIndex(1);
    jmeno->SetGroupIndex(1);
    body->SetGroupIndex(0);
    grid->SetKeyField("ID");
    grid->SetOptionsDB(grid->GetOptionsDB() | dxSet({edgoLoadAllRecords}));
    grid->SetDataSource(Source);
    // The columns finish loading before the grid does, the same order in which a stored form
    // completes its parts.
    for (TdxDBTreeListColumn* c : {trida, jmeno, body}) c->Loaded();
    grid->Loaded();
    // Grouping follows the index order: Body at 0, then Trida at 1. Jmeno, the later column with
    // the duplicate index 1, is not among the group columns.
    EXPECT_EQ(grid->GroupColumns(), (std::vector<TdxDBTreeListColumn*>{body, trida}));
    EXPECT_EQ(body->GetGroupIndex(), 0);
    EXPECT_EQ(trida->GetGroupIndex(), 1);
    // Jmeno's index is reset to -1, so WouldStore no longer finds a value to keep for it.
    EXPECT_EQ(jmeno->GetGroupIndex(), -1);
    EXPECT_EQ(grid->Count(), 5);  // five different marks: five groups
}

namespace {
// Notes how many records the dataset had fetched when the grid's Loaded began.
class TProbeGrid : public TdxDBGrid {
    KAROMIL_CLASS(TProbeGrid, TdxDBGrid)
public:
    explicit TProbeGrid(TComponent* owner) : TdxDBGrid(owner) {}
    // When Watched is null, Loaded records nothing and ReadsBeforeLoaded stays -1.
    TRecordingDataSet* Watched = nullptr;
    // -1 marks that Loaded has not run with a watched dataset, which keeps it distinct from a
    // genuine count of zero.
    int ReadsBeforeLoaded = -1;
    void Loaded() override {
        // The counter is read before the base Loaded runs. The snapshot therefore holds only the
        // fetches made while the grid was still being read.
        if (Watched) ReadsBeforeLoaded = Watched->Reads;
        TdxDBGrid::Loaded();
    }
};
}  // namespace
KAROMIL_IMPLEMENT_CLASS(TProbeGrid, TdxDBGrid)

// Through the component streaming of stored forms: the grid written with its data source named,
// read back into a new grid, which reads the records only once it is complete.
TEST_F(DBGridFixture, AStreamedGridReadsItsRecordsOnlyWhenComplete) {
    auto* ds = new TRecordingDataSet(Form.get());
    ds->FieldDefs()->Add("ID", ftInteger);
    ds->FieldDefs()->Add("Jmeno", ftString, 30);
    ds->Open();
    for (int i = 1; i <= 5; ++i) ds->AppendRecord({Variant(i), Variant("Žák " + std::to_string(i))});
    ds->First();
    auto* source = new TDataSource(Form.get());
    // The source gets a name so the written grid can refer to it by name. The reading grid, with
    // the same owner, then resolves that reference back to this object, as checked further down.
    source->SetName("DSVys");
    source->SetDataSet(ds);

    TMemoryStream stream;
    {
        auto* a = new TProbeGrid(Form.get());
        a->SetName("dxDBGrid1");
        a->SetKeyField("ID");
        a->SetOptionsDB(dxSet({edgoCanNavigation, edgoLoadAllRecords, edgoSmartRefresh, edgoUseBookmarks}));
        a->SetOptionsView(dxSet({edgoBandHeaderWidth, edgoRowSelect, edgoUseBitmap}));
        a->SummarySeparator = "; ";
        a->SetDataSource(source);
        TWriter writer(&stream);
        // The grid is written with Form as the root component, which is what references such as
        // DataSource are written relative to.
        WriteComponent(writer, a, Form.get());
        // The written grid is destroyed before reading, so b is the only grid in existence when
        // the stream is read into it.
        delete a;
    }
    // Reset after writing, so only fetches made while reading and completing b are counted.
    ds->Reads = 0;
    auto* b = new TProbeGrid(Form.get());
    b->SetParent(Form.get());
    // Watched is set before reading so that b's Loaded can take its snapshot of the counter.
    b->Watched = ds;
    // The stream is rewound, since writing left its position at the end.
    stream.SetPosition(0);
    TReader reader(&stream);
    ReadComponent(reader, b, Form.get());
    // Zero at the start of Loaded means every property, the data source included, was read without
    // fetching a record. The next check confirms the fetch happened afterwards.
    EXPECT_EQ(b->ReadsBeforeLoaded, 0);
    EXPECT_GT(ds->Reads, 0);
    EXPECT_EQ(b->GetName(), "dxDBGrid1");
    EXPECT_EQ(b->GetDataSource(), source);
    EXPECT_EQ(b->GetKeyField(), "ID");
    EXPECT_EQ(b->GetOptionsDB(), dxSet({edgoCanNavigation, edgoLoadAllRecords, edgoSmartRefresh, edgoUseBookmarks}));
    EXPECT_TRUE(b->IsRowSelect());
    EXPECT_EQ(b->SummarySeparator, "; ");
    // All five records become nodes, because edgoLoadAllRecords came back with OptionsDB.
    EXPECT_EQ(b->Count(), 5);
}

// A stored form keeps a grid's columns whole: every column kind with its field, grouping,
// summaries and filter settings, and the grid's active filter with its conditions.
TEST_F(DBGridFixture, AStoredGridKeepsItsColumnsAndFilter) {
    Fill(FiveCards());
    // The source is named so that the stream can refer to it when the grid is read back.
    Source->SetName("DSVys");
    DS->Open();
    // Column names are numbered in this list's order starting at 1. So Column1 is the mask column
    // on Jmeno, Column2 the mask column on Trida, Column4 the spin column on Body, Column5 the
    // currency column and Column14 the check column.
    const std::vector<std::pair<TClass, const char*>> kinds = {
        {TdxDBGridMaskColumn::StaticClass(), "Jmeno"},
        {TdxDBGridMaskColumn::StaticClass(), "Trida"},
        {TdxDBGridColumn::StaticClass(), "ID"},
        {TdxDBGridSpinColumn::StaticClass(), "Body"},
        {TdxDBGridCurrencyColumn::StaticClass(), "Body"},
        {TdxDBGridCalcColumn::StaticClass(), "Body"},
        {TdxDBGridMemoColumn::StaticClass(), "Poznamka"},
        {TdxDBGridBlobColumn::StaticClass(), "Poznamka"},
        {TdxDBGridPickColumn::StaticClass(), "Trida"},
        {TdxDBGridMRUColumn::StaticClass(), "Trida"},
        {TdxDBGridButtonColumn::StaticClass(), "Jmeno"},
        {TdxDBGridHyperLinkColumn::StaticClass(), "Jmeno"},
        {TdxDBGridImageColumn::StaticClass(), "Trida"},
        {TdxDBGridCheckColumn::StaticClass(), "Trida"},
        {TdxDBGridDateColumn::StaticClass(), "Body"},
        {TdxDBGridTimeColumn::StaticClass(), "Body"},
    };
    TMemoryStream stream;
    {
        auto* a = new TdxDBGrid(Form.get());
        a->SetName("dxDBGrid1");
        a->SetKeyField("ID");
        a->SetOptionsDB(dxSet({edgoCanNavigation, edgoLoadAllRecords, edgoUseBookmarks}));
        int n = 0;
        for (const auto& [cls, field] : kinds) {
            auto* c = static_cast<TdxDBTreeListColumn*>(a->CreateDBColumn(cls, Form.get()));
            c->SetName("dxDBGrid1Column" + std::to_string(++n));
            c->SetFieldName(field);
        }
        auto* jmeno = a->ColumnByName("dxDBGrid1Column1");
        // Trida is configured as the grid's only group column, with a count summary over ID per
        // group.
        auto* trida = static_cast<TdxDBGridMaskColumn*>(a->ColumnByName("dxDBGrid1Column2"));
        trida->SetEditMask(">L.L;1;_");
        trida->SetGroupIndex(0);
        trida->SetSummaryType(cstCount);
        trida->SummaryField = "ID";
        trida->SummaryFormat = "0 žáků";
        // Jmeno carries a footer count and cannot be grouped. Its group index is therefore
        // expected to read back as -1.
        jmeno->SetSummaryFooterType(cstCount);
        jmeno->SummaryFooterFormat = "0 karet";
        jmeno->SetDisableGrouping(true);
        // Only Column4 disables filtering. The check on Column5 below shows the setting does not
        // spread to its neighbour.
        a->ColumnByName("dxDBGrid1Column4")->SetDisableFilter(true);
        static_cast<TdxDBGridCheckColumn*>(a->ColumnByName("dxDBGrid1Column14"))->SetDisplayChecked("ano");
        a->GetFilter()->SetActive(true);
        a->GetFilter()->SetFilterStatus(fsAlways);
        a->GetFilter()->DropDownCount = 20;
        a->SetDataSource(Source);
        // Builds the filter condition from one value of the Jmeno column. The condition text is
        // asserted before writing so the read-back comparison starts from a known value.
        a->GetFilter()->FilterByValue(jmeno, Variant("Horák Adam"), "Horák Adam");
        ASSERT_EQ(a->GetFilter()->Criteria()->GetFilterText(), "(Jmeno = 'Horák Adam')");
        TWriter writer(&stream);
        WriteComponent(writer, a, Form.get());
        while (a->GetColumnCount() > 0) delete a->GetColumn(a->GetColumnCount() - 1);
        delete a;
    }
    auto* b = new TdxDBGrid(Form.get());
    b->SetParent(Form.get());
    stream.SetPosition(0);
    TReader reader(&stream);
    ReadComponent(reader, b, Form.get());

    // One column per entry in the list, sixteen in all, and each is matched by name, class and
    // field.
    ASSERT_EQ(b->GetColumnCount(), int(kinds.size()));
    for (size_t i = 0; i < kinds.size(); ++i) {
        auto* c = b->ColumnByName("dxDBGrid1Column" + std::to_string(i + 1));
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->ClassType(), kinds[i].first) << i;
        EXPECT_EQ(c->GetFieldName(), kinds[i].second) << i;
    }
    auto* jmeno = b->ColumnByName("dxDBGrid1Column1");
    auto* trida = static_cast<TdxDBGridMaskColumn*>(b->ColumnByName("dxDBGrid1Column2"));
    EXPECT_EQ(trida->GetEditMask(), ">L.L;1;_");
    EXPECT_EQ(trida->GetGroupIndex(), 0);
    EXPECT_EQ(trida->GetSummaryType(), cstCount);
    EXPECT_EQ(trida->SummaryField, "ID");
    EXPECT_EQ(trida->SummaryFormat, "0 žáků");
    EXPECT_EQ(jmeno->GetSummaryFooterType(), cstCount);
    EXPECT_EQ(jmeno->SummaryFooterFormat, "0 karet");
    EXPECT_TRUE(jmeno->GetDisableGrouping());
    EXPECT_EQ(jmeno->GetGroupIndex(), -1);
    EXPECT_TRUE(b->ColumnByName("dxDBGrid1Column4")->GetDisableFilter());
    EXPECT_FALSE(b->ColumnByName("dxDBGrid1Column5")->GetDisableFilter());
    EXPECT_EQ(static_cast<TdxDBGridCheckColumn*>(b->ColumnByName("dxDBGrid1Column14"))->GetDisplayChecked(), "ano");
    EXPECT_TRUE(b->GetFilter()->GetActive());
    EXPECT_EQ(b->GetFilter()->GetFilterStatus(), fsAlways);
    EXPECT_EQ(b->GetFilter()->DropDownCount, 20);
    EXPECT_EQ(b->GetFilter()->Criteria()->GetFilterText(), "(Jmeno = 'Horák Adam')");
    EXPECT_EQ(b->GetDataSource(), Source);
    // The grid groups by class and shows only the filtered card, as soon as it is loaded.
    std::vector<std::string> shown;
    // Walks every node. Those without children are record rows; the group node for the class has
    // children and is skipped.
    for (TdxTreeListNode* n = b->GetFirstNode(); n; n = n->GetNext())
        if (!n->GetHasChildren()) shown.push_back(n->Strings(jmeno->GetIndex()));
    // Only the filtered card appears, right after reading and without any further call. The filter
    // and the grouping are therefore applied while loading completes.
    EXPECT_EQ(shown, (std::vector<std::string>{"Horák Adam"}));
    EXPECT_EQ(b->Count(), 1);  // the one group, 2.A
}

namespace {
// A value that differs from the kind's default, for each value a kind publishes of its own.
struct KindValue {
    // The column class to create.
    TClass Kind;
    // The field the column is bound to.
    const char* Field;
    // The published property set on the column.
    const char* Property;
    // A value expected to differ from the column kind's default, checked against a new column.
    Variant Value;
};
}  // namespace

// Every column kind keeps its own settings through a stored form: each row sets one value the
// kind publishes, away from its default, and reads it back from a grid read from the stream.
TEST_F(DBGridFixture, AStoredGridKeepsEveryKindsOwnSettings) {
    Fill(FiveCards());
    Source->SetName("DSVys");
    DS->Open();
    // Row i produces the column named with suffix i+1. Enum and set values travel as their integer
    // values, as in the DateButtons mask.
    const std::vector<KindValue> rows = {
        {TdxDBGridDateColumn::StaticClass(), "Body", "DateButtons", Variant(int(TDateButtons{btnClear}.Mask()))},
        {TdxDBGridDateColumn::StaticClass(), "Body", "DateOnError", Variant(int(deNull))},
        {TdxDBGridDateColumn::StaticClass(), "Body", "DateValidation", Variant(true)},
        {TdxDBGridDateColumn::StaticClass(), "Body", "SaveTime", Variant(false)},
        {TdxDBGridDateColumn::StaticClass(), "Body", "UseEditMask", Variant(true)},
        {TdxDBGridDateColumn::StaticClass(), "Body", "PopupAlignment", Variant(int(taRightJustify))},
        {TdxDBGridDateColumn::StaticClass(), "Body", "PopupBorder", Variant(int(pbFlat))},
        {TdxDBGridDateColumn::StaticClass(), "Body", "ShowButtonStyle", Variant(int(sbAlways))},
        {TdxDBGridSpinColumn::StaticClass(), "Body", "EditorEnabled", Variant(false)},
        {TdxDBGridSpinColumn::StaticClass(), "Body", "Increment", Variant(0.5)},
        {TdxDBGridSpinColumn::StaticClass(), "Body", "MinValue", Variant(1.5)},
        {TdxDBGridSpinColumn::StaticClass(), "Body", "MaxValue", Variant(5.0)},
        {TdxDBGridSpinColumn::StaticClass(), "Body", "ShowButtonStyle", Variant(int(sbNone))},
        {TdxDBGridSpinColumn::StaticClass(), "Body", "UseCtrlIncrement", Variant(true)},
        {TdxDBGridTimeColumn::StaticClass(), "Body", "TimeEditFormat", Variant(int(tfHourMin))},
        {TdxDBGridTimeColumn::StaticClass(), "Body", "UseCtrlIncrement", Variant(true)},
        {TdxDBGridCurrencyColumn::StaticClass(), "Body", "DecimalPlaces", Variant(3)},
        {TdxDBGridCurrencyColumn::StaticClass(), "Body", "DisplayFormat", Variant(std::string(",0.00 Kč"))},
        {TdxDBGridCurrencyColumn::StaticClass(), "Body", "MinValue", Variant(-10.25)},
        {TdxDBGridCurrencyColumn::StaticClass(), "Body", "MaxValue", Variant(1000.0)},
        {TdxDBGridCurrencyColumn::StaticClass(), "Body", "Nullable", Variant(false)},
        {TdxDBGridCurrencyColumn::StaticClass(), "Body", "NullString", Variant(std::string("—"))},
        {TdxDBGridCurrencyColumn::StaticClass(), "Body", "UseThousandSeparator", Variant(true)},
        {TdxDBGridCalcColumn::StaticClass(), "Body", "BeepOnError", Variant(false)},
        {TdxDBGridCalcColumn::StaticClass(), "Body", "ButtonStyle", Variant(int(bsFlat))},
        {TdxDBGridCalcColumn::StaticClass(), "Body", "Precision", Variant(8)},
        {TdxDBGridCalcColumn::StaticClass(), "Body", "QuickClose", Variant(true)},
        {TdxDBGridCalcColumn::StaticClass(), "Body", "ShowButtonFrame", Variant(true)},
        {TdxDBGridPickColumn::StaticClass(), "Trida", "DropDownListStyle", Variant(true)},
        {TdxDBGridPickColumn::StaticClass(), "Trida", "ItemsSorted", Variant(true)},
        {TdxDBGridPickColumn::StaticClass(), "Trida", "DropDownRows", Variant(12)},
        {TdxDBGridPickColumn::StaticClass(), "Trida", "DropDownWidth", Variant(150)},
        {TdxDBGridPickColumn::StaticClass(), "Trida", "ImmediateDropDown", Variant(false)},
        {TdxDBGridPickColumn::StaticClass(), "Trida", "CanDeleteText", Variant(true)},
        {TdxDBGridPickColumn::StaticClass(), "Trida", "Revertable", Variant(true)},
        {TdxDBGridMRUColumn::StaticClass(), "Trida", "ImmediateDropDown", Variant(true)},
        {TdxDBGridMRUColumn::StaticClass(), "Trida", "MaxItemCount", Variant(3)},
        {TdxDBGridMRUColumn::StaticClass(), "Trida", "ShowEllipsis", Variant(false)},
        {TdxDBGridImageColumn::StaticClass(), "Trida", "Alignment", Variant(int(taCenter))},
        {TdxDBGridImageColumn::StaticClass(), "Trida", "DefaultImages", Variant(false)},
        {TdxDBGridImageColumn::StaticClass(), "Trida", "Incremental", Variant(true)},
        {TdxDBGridImageColumn::StaticClass(), "Trida", "MultiLineText", Variant(true)},
        {TdxDBGridImageColumn::StaticClass(), "Trida", "ShowDescription", Variant(true)},
        {TdxDBGridImageColumn::StaticClass(), "Trida", "DropDownWidth", Variant(90)},
        {TdxDBGridLookupColumn::StaticClass(), "Trida", "ClearKey", Variant(46)},
        {TdxDBGridLookupColumn::StaticClass(), "Trida", "ListFieldName", Variant(std::string("Nazev"))},
        {TdxDBGridLookupColumn::StaticClass(), "Trida", "ListFieldIndex", Variant(1)},
        {TdxDBGridLookupColumn::StaticClass(), "Trida", "CanDeleteText", Variant(true)},
        {TdxDBGridLookupColumn::StaticClass(), "Trida", "ImmediateDropDown", Variant(true)},
        {TdxDBGridButtonColumn::StaticClass(), "Jmeno", "ButtonOnly", Variant(true)},
        {TdxDBGridButtonColumn::StaticClass(), "Jmeno", "EditButtonStyle", Variant(int(ebsDown))},
        {TdxDBGridButtonColumn::StaticClass(), "Jmeno", "ClickKey", Variant(0x2071)},
        {TdxDBGridButtonColumn::StaticClass(), "Jmeno", "HideEditCursor", Variant(true)},
        {TdxDBGridCheckColumn::StaticClass(), "Trida", "AllowGrayed", Variant(true)},
        {TdxDBGridCheckColumn::StaticClass(), "Trida", "Border3D", Variant(true)},
        {TdxDBGridCheckColumn::StaticClass(), "Trida", "GlyphCount", Variant(3)},
        {TdxDBGridCheckColumn::StaticClass(), "Trida", "ShowNullFieldStyle", Variant(int(nsGrayedChecked))},
        {TdxDBGridCheckColumn::StaticClass(), "Trida", "ValueChecked", Variant(std::string("ano"))},
        {TdxDBGridCheckColumn::StaticClass(), "Trida", "ValueGrayed", Variant(std::string("?"))},
        {TdxDBGridCheckColumn::StaticClass(), "Trida", "ValueUnchecked", Variant(std::string("ne"))},
        {TdxDBGridHyperLinkColumn::StaticClass(), "Jmeno", "EditBackgroundColor", Variant(int(clYellow))},
        {TdxDBGridHyperLinkColumn::StaticClass(), "Jmeno", "EditFontColor", Variant(int(clRed))},
        {TdxDBGridHyperLinkColumn::StaticClass(), "Jmeno", "SingleClick", Variant(true)},
        {TdxDBGridHyperLinkColumn::StaticClass(), "Jmeno", "StartKey", Variant(0x2070)},
        {TdxDBGridMemoColumn::StaticClass(), "Poznamka", "HideScrollBars", Variant(false)},
        {TdxDBGridMemoColumn::StaticClass(), "Poznamka", "MaxDisplayLength", Variant(-1)},
        {TdxDBGridMemoColumn::StaticClass(), "Poznamka", "ScrollBars", Variant(int(ssVertical))},
        {TdxDBGridMemoColumn::StaticClass(), "Poznamka", "SelectionBar", Variant(true)},
        {TdxDBGridMemoColumn::StaticClass(), "Poznamka", "WantTabs", Variant(true)},
        {TdxDBGridMemoColumn::StaticClass(), "Poznamka", "WordWrap", Variant(false)},
        {TdxDBGridMemoColumn::StaticClass(), "Poznamka", "HeaderMaxLineCount", Variant(2)},
        {TdxDBGridBlobColumn::StaticClass(), "Poznamka", "AlwaysSaveText", Variant(true)},
        {TdxDBGridBlobColumn::StaticClass(), "Poznamka", "BlobKind", Variant(int(bkMemo))},
        {TdxDBGridBlobColumn::StaticClass(), "Poznamka", "BlobPaintStyle", Variant(int(bpsText))},
        {TdxDBGridBlobColumn::StaticClass(), "Poznamka", "MemoScrollBars", Variant(int(ssNone))},
        {TdxDBGridBlobColumn::StaticClass(), "Poznamka", "MemoWantTabs", Variant(false)},
        {TdxDBGridBlobColumn::StaticClass(), "Poznamka", "PictureFilter", Variant(std::string("*.png"))},
        {TdxDBGridBlobColumn::StaticClass(), "Poznamka", "PopupHeight", Variant(300)},
        {TdxDBGridBlobColumn::StaticClass(), "Poznamka", "SizeablePopup", Variant(false)},
        {TdxDBGridGraphicColumn::StaticClass(), "Poznamka", "Center", Variant(false)},
        {TdxDBGridGraphicColumn::StaticClass(), "Poznamka", "CustomFilter", Variant(std::string("*.bmp"))},
        {TdxDBGridGraphicColumn::StaticClass(), "Poznamka", "GraphicTransparency", Variant(int(gtOpaque))},
        {TdxDBGridGraphicColumn::StaticClass(), "Poznamka", "Stretch", Variant(false)},
        {TdxDBGridGraphicColumn::StaticClass(), "Poznamka", "PopupToolbarPosStored", Variant(false)},
    };
    // Used only to create default columns for comparison. This grid is never written or read.
    auto* fresh = new TdxDBGrid(Form.get());
    TMemoryStream stream;
    {
        auto* a = new TdxDBGrid(Form.get());
        a->SetName("dxDBGrid1");
        a->SetKeyField("ID");
        a->SetOptionsDB(dxSet({edgoCanNavigation, edgoLoadAllRecords, edgoUseBookmarks}));
        a->SetDataSource(Source);
        for (size_t i = 0; i < rows.size(); ++i) {
            auto* c = static_cast<TdxDBTreeListColumn*>(a->CreateDBColumn(rows[i].Kind, Form.get()));
            c->SetName("dxDBGrid1Column" + std::to_string(i + 1));
            c->SetFieldName(rows[i].Field);
            // Stops the test at the first property name the kind does not publish, naming the
            // property in the failure.
            ASSERT_TRUE(GetPropInfo(c, rows[i].Property)) << rows[i].Property;
            SetVariantProp(c, rows[i].Property, rows[i].Value);
            // The row's value is no default: a new column of the kind holds another.
            auto* blank = fresh->CreateDBColumn(rows[i].Kind, Form.get());
            static_cast<TdxDBTreeListColumn*>(blank)->SetFieldName(rows[i].Field);
            EXPECT_NE(GetVariantProp(blank, rows[i].Property), GetVariantProp(c, rows[i].Property)) << rows[i].Property;
        }
        // The lists a kind keeps.
        auto* pick = static_cast<TdxDBGridPickColumn*>(
            a->CreateDBColumn(TdxDBGridPickColumn::StaticClass(), Form.get()));
        pick->SetName("Pick");
        // List contents kept by three kinds: pick items, the image column's three parallel lists,
        // and an extra button.
        pick->GetItems()->Add("5.A");
        pick->GetItems()->Add("4.B");
        auto* image = static_cast<TdxDBGridImageColumn*>(
            a->CreateDBColumn(TdxDBGridImageColumn::StaticClass(), Form.get()));
        image->SetName("Image");
        for (const char* v : {"1", "2"}) image->GetValues()->Add(v);
        for (const char* d : {"výborný", "chvalitebný"}) image->GetDescriptions()->Add(d);
        for (const char* n : {"4", "7"}) image->GetImageIndexes()->Add(n);
        auto* buttons = static_cast<TdxDBGridButtonColumn*>(
            a->CreateDBColumn(TdxDBGridButtonColumn::StaticClass(), Form.get()));
        buttons->SetName("Buttons");
        // A new button column evidently starts with one button, so Add makes a second one at index
        // 1. This is confirmed by the count of 2 after reading.
        buttons->GetButtons()->Add();
        static_cast<TdxEditButton*>(buttons->GetButtons()->Items(1))->SetKind(bkDown);
        static_cast<TdxEditButton*>(buttons->GetButtons()->Items(1))->SetWidth(21);
        TWriter writer(&stream);
        WriteComponent(writer, a, Form.get());
        while (a->GetColumnCount() > 0) delete a->GetColumn(a->GetColumnCount() - 1);
        delete a;
    }
    auto* b = new TdxDBGrid(Form.get());
    b->SetParent(Form.get());
    stream.SetPosition(0);
    TReader reader(&stream);
    ReadComponent(reader, b, Form.get());

    // One column per row plus the three list-holding columns named Pick, Image and Buttons.
    ASSERT_EQ(b->GetColumnCount(), int(rows.size()) + 3);
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* c = b->ColumnByName("dxDBGrid1Column" + std::to_string(i + 1));
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->ClassType(), rows[i].Kind) << rows[i].Property;
        // The value read back must equal the one that was set. A failure names the kind's class
        // and the property.
        EXPECT_EQ(GetVariantProp(c, rows[i].Property), rows[i].Value)
            << rows[i].Kind->ClassName() << "." << rows[i].Property;
    }
    // Copies a string list into a vector so that whole lists can be compared in order.
    const auto lines = [](const TStrings* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->Count(); ++i) out.push_back(list->Get(i));
        return out;
    };
    using Lines = std::vector<std::string>;
    auto* pick = static_cast<TdxDBGridPickColumn*>(b->ColumnByName("Pick"));
    EXPECT_EQ(lines(pick->GetItems()), (Lines{"5.A", "4.B"}));
    auto* image = static_cast<TdxDBGridImageColumn*>(b->ColumnByName("Image"));
    EXPECT_EQ(lines(image->GetValues()), (Lines{"1", "2"}));
    EXPECT_EQ(lines(image->GetDescriptions()), (Lines{"výborný", "chvalitebný"}));
    EXPECT_EQ(lines(image->GetImageIndexes()), (Lines{"4", "7"}));
    // The value "2" sits at position 1 in Values, and the expected description is the one at
    // position 1 in Descriptions.
    EXPECT_EQ(image->DescriptionOf("2"), "chvalitebný");
    auto* buttons = static_cast<TdxDBGridButtonColumn*>(b->ColumnByName("Buttons"));
    // Both buttons survive, and the second keeps its kind and its width of 21.
    ASSERT_EQ(buttons->GetButtons()->Count(), 2);
    EXPECT_EQ(static_cast<TdxEditButton*>(buttons->GetButtons()->Items(1))->GetKind(), bkDown);
    EXPECT_EQ(static_cast<TdxEditButton*>(buttons->GetButtons()->Items(1))->GetWidth(), 21);
}
