// The grid's filter on a load-all grid over the in-memory card table: hiding and restoring
// nodes under their groups, the focus and the dataset, the drop-down's contents, the filter
// panel, the dataset filter, the stored Criteria and the "Filter" layout value.

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <functional>

#include "grid/dbgrid/dxDBGridFilter.h"
#include "grid/dbgrid/dxDBGridFilterDialog.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "grid/treelist/dxTLLayout.h"
#include "platform/gui/StdCtrls.h"
#include "tests/grid/RealInput.h"
#include "tests/grid/dbgrid/DBGridFixture.h"

namespace dbgtest {
namespace {

// Builds a byte string from integer values, each converted to char so only its low eight bits
// stay; zero bytes are kept because std::string holds its own length, which the stream and layout
// bytes below need.
std::string Bytes(const std::vector<int>& v) {
    std::string s;
    for (int b : v) s += char(b);
    return s;
}

// A load-all grid over the five in-memory cards. Its Jmeno and Trida columns are renamed with the
// Grid1 prefix because the filter's conditions name columns that way: "Grid1Gone" below names no
// column, and a layout value loads into a second grid only because its columns carry the same
// names.
class FilterGridTest : public DBGridFixture {
protected:
    // The cards are filled before the grid opens in load-all mode, so every record has a node
    // before the filter is switched on. The filter is activated last; LayoutValueBytes switches it
    // off itself when it needs the inactive bytes.
    void SetUp() override {
        DBGridFixture::SetUp();
        Fill(FiveCards());
        Jmeno = Col("Jmeno");
        Jmeno->SetName("Grid1Jmeno");
        Trida = Col("Trida");
        Trida->SetName("Grid1Trida");
        OpenLoadAll();
        Filter = Grid->GetFilter();
        Filter->SetActive(true);
    }
    // Walks the nodes in the order the grid shows them and skips every node with children, so
    // group rows never appear, only the names of records. A hidden record is missing from the
    // result.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            if (!n->GetHasChildren()) out.push_back(n->Strings(Jmeno->GetIndex()));
        return out;
    }
    // Opens the column's header drop-down and copies its rows in order. CloseUp(false) shuts it
    // without applying a row, so reading the contents never changes the filter. When no list
    // appears the result is empty.
    std::vector<std::string> DropDown(TdxDBTreeListColumn* column) {
        Grid->HeaderDropDownClick(column->GetIndex());
        std::vector<std::string> out;
        TdxDBGridFilterPopupListBox* list = Grid->FilterDropDown();
        if (!list) return out;
        for (int i = 0; i < list->GetItems()->Count(); ++i) out.push_back(list->GetItems()->Strings(i));
        list->CloseUp(false);
        return out;
    }
    // Set in SetUp; ARemovedColumnLeavesItsConditionsUnbound deletes the column behind Trida and
    // nulls the pointer.
    TdxDBTreeListColumn* Jmeno = nullptr;
    TdxDBTreeListColumn* Trida = nullptr;
    TdxDBGridFilter* Filter = nullptr;
};

// Two of the five cards are in 2.A, so three nodes are hidden. A second FilterByValue on the same
// column replaces the first condition rather than adding to it. Clear must bring the hidden nodes
// back in their load order, not appended at the end.
TEST_F(FilterGridTest, FilterByValueHidesAndClearRestoresInLoadOrder) {
    Filter->FilterByValue(Trida, Variant("2.A"), "2.A");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Čermák Jiří", "Horák Adam"}));
    EXPECT_EQ(Grid->FilteredOutNodes().size(), 3u);
    Variant value;
    EXPECT_EQ(Filter->GetColumnFilterKind(Trida, value), dxfkValue);
    EXPECT_EQ(value.AsString(), "2.A");
    Filter->FilterByValue(Trida, Variant("1.A"), "1.A");  // replaces the condition
    EXPECT_EQ(Names(), (std::vector<std::string>{"Novák Jan", "Nováková Eva"}));
    Filter->Clear();
    EXPECT_EQ(
        Names(), (std::vector<std::string>{"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák Jiří", "Horák Adam"}));
    EXPECT_TRUE(Grid->FilteredOutNodes().empty());
}

// With Trida grouped, filtering to one name leaves a single group, and the emptied groups are
// freed. A non-blank test on Jmeno replaces that condition. Every card passes it, so all three
// groups must come back in sorted group order, not in the order they were restored.
TEST_F(FilterGridTest, GroupsEmptiedAreFreedAndComeBackInSortedPlace) {
    Trida->SetGroupIndex(0);
    ASSERT_EQ(RootGroups(), (std::vector<std::string>{"1.A", "1.B", "2.A"}));
    Filter->FilterByValue(Jmeno, Variant("Chalupa Petr"), "Chalupa Petr");
    EXPECT_EQ(RootGroups(), (std::vector<std::string>{"1.B"}));
    Filter->FilterByBlanks(Jmeno, true);  // every name is there
    EXPECT_EQ(RootGroups(), (std::vector<std::string>{"1.A", "1.B", "2.A"}));
    EXPECT_EQ(
        Names(), (std::vector<std::string>{"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák Jiří", "Horák Adam"}));
    // A restored group node stands for its first record.
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->Items(0))->KeyValue.AsInteger(), 1);
}

// Card 3 (1.B) is focused when the 2.A filter hides it. The focus moves to card 4, and the
// dataset's current record must move with it. Card 5 passes both the class and the non-blank name
// condition, so it keeps the focus.
TEST_F(FilterGridTest, HidingTheFocusedRecordMovesFocusAndDataset) {
    DS->Locate("ID", Variant(3), {});
    ASSERT_EQ(static_cast<TdxDBGridNode*>(Grid->GetFocusedNode())->KeyValue.AsInteger(), 3);
    Filter->FilterByValue(Trida, Variant("2.A"), "2.A");
    ASSERT_NE(Grid->GetFocusedNode(), nullptr);
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->GetFocusedNode())->KeyValue.AsInteger(), 4);
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 4);
    // A focused record that stays keeps the focus.
    DS->Locate("ID", Variant(5), {});
    Filter->FilterByBlanks(Jmeno, true);
    EXPECT_EQ(static_cast<TdxDBGridNode*>(Grid->GetFocusedNode())->KeyValue.AsInteger(), 5);
}

// Whatever takes the current record out of the list (a table opened again standing on its first
// record, an edit or a new record outside the filter), the focused row and the current record
// move together to a listed record: the row a person sees highlighted is the record the program
// acts on. With a sorted list an edited record that stays takes its place in the order. A
// program that moves the dataset to a hidden record on purpose keeps it there.
TEST_F(FilterGridTest, TheFocusedRowIsTheCurrentRecordAfterTheCurrentOneLeavesTheFilter) {
    // Gives -1 for no node, so a missing focus fails the comparison readably instead of
    // dereferencing null.
    const auto key = [](TdxTreeListNode* n) { return n ? static_cast<TdxDBGridNode*>(n)->KeyValue.AsInteger() : -1; };
    struct Case {
        const char* Name;
        bool SmartRefresh, Sorted;
        std::function<void(TMemDataSet*)> Change;
        std::vector<std::string> Listed;
    };
    // Closing and opening the table leaves it on its first record, card 1, which the 2.A filter
    // hides. This is the "current record leaves the list" case without any edit.
    const auto reopen = [](TMemDataSet* ds) {
        ds->DisableControls();
        ds->Close();
        ds->Open();
        ds->EnableControls();
    };
    // Card 4 moves from 2.A to 1.B, so the current record falls out of the filter and only Horák
    // Adam stays listed.
    const auto editOut = [](TMemDataSet* ds) {
        ds->Edit();
        ds->FieldByName("Trida")->SetAsString("1.B");
        ds->Post();
    };
    // Listed holds the names expected in display order after the change. In the last case the sort
    // is ascending by name, so the renamed card (now "Žák Jiří") follows Horák Adam.
    const Case cases[] = {
        {"the table closed and opened again, standing on its first record", false, false, reopen,
            {"Čermák Jiří", "Horák Adam"}},
        {"the same, sorted, with SmartRefresh", true, true, reopen, {"Čermák Jiří", "Horák Adam"}},
        {"the current record edited out of the filter", true, false, editOut, {"Horák Adam"}},
        {"the same, without SmartRefresh", false, false, editOut, {"Horák Adam"}},
        {"a new record outside the filter", true, true,
            [](TMemDataSet* ds) {
                ds->Insert();
                ds->FieldByName("ID")->SetAsInteger(6);
                ds->FieldByName("Jmeno")->SetAsString("Adámek Ota");
                ds->FieldByName("Trida")->SetAsString("3.C");
                ds->Post();
            },
            {"Čermák Jiří", "Horák Adam"}},
        {"a name edited within the filter, sorted", true, true,
            [](TMemDataSet* ds) {
                ds->Edit();
                ds->FieldByName("Jmeno")->SetAsString("Žák Jiří");
                ds->Post();
            },
            {"Horák Adam", "Žák Jiří"}},
    };
    // Each case starts from the same state. The filter and the sort are cleared first so the
    // refill and reload are not shaped by the previous case. The table is then emptied and
    // refilled, and SmartRefresh is set before the reload. The sort is applied before the filter,
    // and card 4 is focused before the change.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        Filter->Clear();
        Jmeno->SetSorted(csNone);
        DS->Close();
        DS->Open();
        while (!DS->IsEmpty()) DS->Delete();
        Fill(FiveCards());
        Grid->LoadOptions.SmartRefresh = k.SmartRefresh;
        Grid->ReloadKeepingGroups();
        if (k.Sorted) Jmeno->SetSorted(csUp);
        Filter->FilterByValue(Trida, Variant("2.A"), "2.A");
        DS->Locate("ID", Variant(4), {});
        ASSERT_EQ(key(Grid->GetFocusedNode()), 4);
        k.Change(DS);
        // Lets the grid's deferred updates run before the rows and the focus are checked.
        TestKit::ProcessEvents();
        EXPECT_EQ(Names(), k.Listed);
        ASSERT_NE(Grid->GetFocusedNode(), nullptr);
        // The rule under test: the highlighted row and the dataset's current record are the same
        // card.
        EXPECT_EQ(key(Grid->GetFocusedNode()), DS->FieldByName("ID")->GetAsInteger())
            << "the focused row is not the current record";
    }
    // Moved on purpose to a record the filter hides: the dataset stays there.
    DS->Locate("ID", Variant(1), {});
    TestKit::ProcessEvents();
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 1);
}

// Card 1 is deleted while hidden by the filter, and the records are then read again. Clear must
// not bring back a node left over from the deleted card. Only the four remaining cards may appear.
TEST_F(FilterGridTest, StaleHiddenNodesGoWithAReload) {
    Trida->SetGroupIndex(0);
    Filter->FilterByValue(Trida, Variant("2.A"), "2.A");
    ASSERT_EQ(Grid->FilteredOutNodes().size(), 3u);
    // A card deleted meanwhile, then the records are read again keeping the groups.
    DS->Locate("ID", Variant(1), {});
    DS->Delete();
    Grid->ReloadKeepingGroups();
    Filter->Clear();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Nováková Eva", "Chalupa Petr", "Čermák Jiří", "Horák Adam"}));
}

// Five names: "B" twice, "a", "A" and an empty one. The empty name on card 4 is the blank in this
// column. Each case sets case sensitivity and the cap before reading the list.
TEST_F(FilterGridTest, DropDownContents) {
    DS->Close();
    DS->EmptyTable();
    Fill({{1, "B", nullptr, 0, ""}, {2, "a", nullptr, 0, ""}, {3, "A", nullptr, 0, ""}, {4, "", nullptr, 0, ""},
        {5, "B", nullptr, 0, ""}});
    DS->Open();
    Grid->FullReload();
    struct Case {
        bool CaseInsensitive;
        int Max;
        std::vector<std::string> Items;
    };
    // Case-insensitive merges "a" and "A" into one row. With the cap at 2, collecting stops after
    // "B" (card 1) and "a" (card 2), which are then sorted to "a","B".
    const Case cases[] = {
        {false, 1000, {"(All)", "(Custom...)", "(Blanks)", "(NonBlanks)", "a", "A", "B"}},
        {true, 1000, {"(All)", "(Custom...)", "(Blanks)", "(NonBlanks)", "A", "B"}},
        // Only the first two values collected stay, in sorted order among themselves.
        {false, 2, {"(All)", "(Custom...)", "(Blanks)", "(NonBlanks)", "a", "B"}},
    };
    for (const Case& c : cases) {
        Filter->SetCaseInsensitive(c.CaseInsensitive);
        Filter->MaxDropDownCount = c.Max;
        EXPECT_EQ(DropDown(Jmeno), c.Items) << c.CaseInsensitive << " " << c.Max;
    }
    // The row of the present condition is selected.
    Filter->SetCaseInsensitive(false);
    Filter->MaxDropDownCount = 1000;
    // Rows 0–3 are the four fixed entries, so in the full case-sensitive list "B" is row 6. The
    // open list selects the row of the present condition.
    Filter->FilterByValue(Jmeno, Variant("B"), "B");
    Grid->HeaderDropDownClick(Jmeno->GetIndex());
    EXPECT_EQ(Grid->FilterDropDown()->GetItemIndex(), 6);
    // Choosing "(NonBlanks)" acts on the column.
    Grid->FilterDropDown()->SetItemIndex(3);
    Grid->FilterDropDown()->CloseUp(true);
    // On a text column, "(NonBlanks)" excludes both Null and the empty text. It replaces the
    // condition on "B", so the four named cards show and card 4 is hidden.
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(NOT ((Jmeno Is Null) OR (Jmeno = '')))");
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "a", "A", "B"}));
    Grid->HeaderDropDownClick(Jmeno->GetIndex());
    EXPECT_EQ(Grid->FilterDropDown()->GetItemIndex(), 3);
    Grid->FilterDropDown()->SetItemIndex(0);  // "(All)"
    Grid->FilterDropDown()->CloseUp(true);
    EXPECT_TRUE(Filter->IsEmpty());
}

// Outside load-all the grid does not collect values itself. It asks the handler repeatedly while
// again stays true. Calls 1, 2 and 3 give 'a'+1, 'a'+2 and 'a'+3, that is "b","c","d"; the third
// sets again false, yet its value is still listed. No blank rows appear because the handler gives
// no blank.
TEST_F(FilterGridTest, EnumeratedValuesOutsideLoadAll) {
    Grid->LoadOptions.LoadAllRecords = false;
    Grid->FullReload();
    int calls = 0;
    Grid->OnEnumFilterValues = [&](TObject*, TdxDBTreeListColumn*, Variant& v, std::string& text, bool& again) {
        ++calls;
        v = Variant(std::string(1, char('a' + calls)));
        text = v.AsString();
        again = calls < 3;
    };
    EXPECT_EQ(DropDown(Jmeno), (std::vector<std::string>{"(All)", "(Custom...)", "b", "c", "d"}));
    EXPECT_EQ(calls, 3);
}

TEST_F(FilterGridTest, FilterPanelByStatus) {
    struct Case {
        TdxDBGridFilterStatus Status;
        bool Empty, Shown;
    };
    const Case cases[] = {{fsAuto, true, false}, {fsAuto, false, true}, {fsAlways, true, true}, {fsAlways, false, true},
        {fsNone, false, false}};
    for (const Case& c : cases) {
        Filter->SetFilterStatus(c.Status);
        if (c.Empty) Filter->Clear();
        else Filter->FilterByValue(Trida, Variant("1.B"), "1.B");
        EXPECT_EQ(Grid->IsFilterPanelShown(), c.Shown) << c.Status << c.Empty;
        EXPECT_EQ(Grid->HasFilter(), !c.Empty);
    }
    std::string text;
    // The panel's display text shows the value without the quotes the dataset text has.
    Grid->GetFilterText(text);
    EXPECT_EQ(text, "(Trida = 1.B)");
    Grid->GetClearFilterCaption(text);
    EXPECT_EQ(text, "Clear Filter");
    Grid->FilterButtonClick();
    EXPECT_TRUE(Filter->IsEmpty());
    EXPECT_EQ(Names().size(), 5u);
}

// OnFilterChanged records every text handed to the dataset. With case-insensitive on, '1.a'
// reaches the dataset with foCaseInsensitive, so it matches the 1.A cards.
TEST_F(FilterGridTest, DatasetFilterFollowsAndARefusedTextChangesNothing) {
    std::vector<std::string> fired;
    Grid->OnFilterChanged = [&](TObject*, TDataSet* ds, std::string& text) {
        EXPECT_EQ(ds, DS);
        fired.push_back(text);
    };
    Filter->SetAutoDataSetFilter(true);
    Filter->SetCaseInsensitive(true);
    Filter->FilterByValue(Trida, Variant("1.a"), "1.a");
    EXPECT_EQ(DS->Filter(), "(Trida = '1.a')");
    EXPECT_TRUE(DS->Filtered());
    EXPECT_TRUE(DS->FilterOptions().Contains(foCaseInsensitive));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Novák Jan", "Nováková Eva"}));
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.back(), "(Trida = '1.a')");
    // A name the dataset does not know: it refuses, and both it and the grid keep their filter.
    Trida->GetField()->Origin = "no such";
    EXPECT_ANY_THROW(Filter->FilterByValue(Trida, Variant("2.A"), "2.A"));
    Trida->GetField()->Origin.clear();
    EXPECT_EQ(DS->Filter(), "(Trida = '1.a')");
    EXPECT_TRUE(DS->Active());
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(Trida = '1.a')");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Novák Jan", "Nováková Eva"}));
    // Off: the dataset's filter goes.
    Filter->SetAutoDataSetFilter(false);
    EXPECT_EQ(DS->Filter(), "");
    EXPECT_FALSE(DS->Filtered());
}

// An item added by hand that names no column is left out of both the filter text and the row test
// after UpdateFilter. Only the 1.B condition filters.
TEST_F(FilterGridTest, ItemsOfAMissingColumnTakePartInNothing) {
    Filter->FilterByValue(Trida, Variant("1.B"), "1.B");
    Filter->Criteria()->Root()->AddItem("Grid1Gone", dxOpEqual, Variant("x"), "x");
    Grid->UpdateFilter();
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(Trida = '1.B')");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Chalupa Petr"}));
}

// Each damaged stream must throw EReadError, and the criteria loaded before stays in force. The
// same holds for a layout value whose Criteria bytes are damaged: neither the text nor the rows
// change.
TEST_F(FilterGridTest, StoredCriteriaRefuseDamageAndKeepTheFilter) {
    Filter->FilterByValue(Trida, Variant("1.B"), "1.B");
    TStringStream saved;
    Filter->SaveCriteria(&saved);
    for (const std::string& bad :
        {Bytes({1, 0, 0}), Bytes({0xFF, 0xFF, 0xFF, 0xFF}), Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9})}) {
        TStringStream s(bad);
        EXPECT_THROW(Filter->LoadCriteria(&s), EReadError);
        EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(Trida = '1.B')");
    }
    EXPECT_THROW(dxLoadGridFilter(Filter,
                     "TPF0\x0ETFilterWrapper\x00\x0F"
                     "Filter.Criteria\x0A\x02\x00\x00\x00\x01\x00\x00\x00"),
        EReadError);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(Trida = '1.B')");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Chalupa Petr"}));
}

// With the filter inactive, only Criteria is written; an empty tree is stored as its count of
// zero. Activating the filter adds a Filter.Active entry before it. The bytes are checked exactly,
// so any change to the layout format shows here.
TEST_F(FilterGridTest, LayoutValueBytes) {
    Filter->SetActive(false);
    const std::string defaults = Bytes({0x54, 0x50, 0x46, 0x30, 0x0E}) + "TFilterWrapper" + Bytes({0x00, 0x0F}) +
        "Filter.Criteria" + Bytes({0x0A, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(dxSaveGridFilter(Filter), defaults);
    Filter->SetActive(true);
    const std::string active = Bytes({0x54, 0x50, 0x46, 0x30, 0x0E}) + "TFilterWrapper" + Bytes({0x00, 0x0D}) +
        "Filter.Active" + Bytes({0x09, 0x0F}) + "Filter.Criteria" + Bytes({0x0A, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(dxSaveGridFilter(Filter), active);
    // Everything set round-trips through a second grid's filter.
    Filter->SetFilterStatus(fsAlways);
    Filter->DropDownCount = 200;
    Filter->MaxDropDownCount = 50000;
    Filter->FilterByValue(Trida, Variant("1.B"), "1.B");
    const std::string value = dxSaveGridFilter(Filter);
    // The same grid in another window: its columns carry the same names.
    TForm window(nullptr);
    auto* other = new TCustomdxDBGrid(&window);
    other->SetParent(&window);
    for (const char* field : {"Jmeno", "Trida"}) {
        auto* c = static_cast<TdxDBTreeListColumn*>(other->CreateDBColumn(TdxDBGridMaskColumn::StaticClass(), &window));
        c->SetFieldName(field);
        c->SetName(std::string("Grid1") + field);
    }
    OpenLoadAll(other);
    dxLoadGridFilter(other->GetFilter(), value);
    EXPECT_EQ(dxSaveGridFilter(other->GetFilter()), value);
    // RecordCount counts all five records read; Count counts only the one node the filter leaves
    // visible.
    EXPECT_EQ(other->RecordCount, 5);  // every record was read; the filter hides four of them
    EXPECT_EQ(other->Count(), 1);
    // An unknown property is damage.
    std::string unknown = value;
    // The 13 characters of "Filter.Active" are replaced by another 13. The value keeps its length
    // and shape, and only the property name is unknown. That alone must make the load throw
    // without touching the second grid's filter.
    unknown.replace(unknown.find("Filter.Active"), 13, "Filter.Activ!");
    EXPECT_THROW(dxLoadGridFilter(other->GetFilter(), unknown), EReadError);
    EXPECT_EQ(other->Count(), 1);
}

// --- the custom filter dialog, driven through its show hook ---------------------------------------

class CustomDialogTest : public FilterGridTest {
protected:
    // The show hook is global, so it is cleared here; otherwise a later test would run this test's
    // steps.
    void TearDown() override {
        dxCustomFilterDialogShowHook = nullptr;
        FilterGridTest::TearDown();
    }
    // Each call of the dialog runs the next step.
    void Steps(std::vector<std::function<TModalResult(TfmCustomDialog*)>> steps) {
        // The steps and the position are held in shared pointers, so every copy of the hook lambda
        // advances the same counter. After the last step the hook answers mrCancel, so an extra
        // showing of the dialog changes nothing.
        auto shared = std::make_shared<std::vector<std::function<TModalResult(TfmCustomDialog*)>>>(std::move(steps));
        auto at = std::make_shared<size_t>(0);
        dxCustomFilterDialogShowHook = [shared, at](TfmCustomDialog* d) -> TModalResult {
            if (*at >= shared->size()) return mrCancel;
            return (*shared)[(*at)++](d);
        };
    }
};

// Operator index 0 is "equals", as the resulting text shows. Joined with Or, the two conditions
// become one OR sub-list on Trida and match the cards of 1.A and 1.B. The column then reports a
// custom filter kind.
TEST_F(CustomDialogTest, TwoConditionsWithOrAndReopening) {
    Steps({[](TfmCustomDialog* d) {
        EXPECT_EQ(d->GetCaption(), "Custom AutoFilter");
        EXPECT_EQ(d->GetClientWidth(), 412);
        EXPECT_EQ(d->LColumnName->GetCaption(), "Trida ");
        d->OperatorCombo1->SetIndex(0);
        d->ValueEditor1->SetText("1.A");
        d->rbOr->SetChecked(true);
        d->OperatorCombo2->SetIndex(0);
        d->ValueEditor2->SetText("1.B");
        return mrOk;
    }});
    Filter->CustomizeColumnFilter(Trida);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "((Trida = '1.A') OR (Trida = '1.B'))");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Novák Jan", "Nováková Eva", "Chalupa Petr"}));
    Variant v;
    EXPECT_EQ(Filter->GetColumnFilterKind(Trida, v), dxfkCustom);
    // Opening again shows both with Or; Cancel changes nothing.
    Steps({[](TfmCustomDialog* d) {
        EXPECT_TRUE(d->rbOr->GetChecked());
        EXPECT_EQ(d->OperatorCombo1->Index(), 0);
        EXPECT_EQ(d->ValueEditor1->GetText(), "1.A");
        EXPECT_EQ(d->OperatorCombo2->Index(), 0);
        EXPECT_EQ(d->ValueEditor2->GetText(), "1.B");
        return mrCancel;
    }});
    Filter->CustomizeColumnFilter(Trida);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "((Trida = '1.A') OR (Trida = '1.B'))");
    // A value from the drop-down replaces the two conditions.
    Filter->FilterByValue(Trida, Variant("2.A"), "2.A");
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(Trida = '2.A')");
}

TEST_F(CustomDialogTest, EmptyValuesAndOrderingRules) {
    // "does not equal" with an empty value: the column must not be blank.
    Steps({[](TfmCustomDialog* d) {
        d->OperatorCombo1->SetIndex(1);
        d->ValueEditor1->SetText("");
        return mrOk;
    }});
    Filter->CustomizeColumnFilter(Trida);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(NOT ((Trida Is Null) OR (Trida = '')))");
    // "is greater than" with an empty value is refused and the dialog stays; then a value.
    TestKit::TModalAnswerer answer;
    Steps({[](TfmCustomDialog* d) {
               d->OperatorCombo1->SetIndex(2);
               d->ValueEditor1->SetText("");
               return mrOk;
           },
        [](TfmCustomDialog* d) {
            d->ValueEditor1->SetText("1.B");
            return mrOk;
        }});
    Filter->CustomizeColumnFilter(Trida);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(Trida > '1.B')");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Čermák Jiří", "Horák Adam"}));
}

// A negated "greater than" is offered as its complement, operator 5, "less than or equal". Saved
// back, it becomes "Is Null OR <=", so blank classes stay in, and the 1.A and 1.B cards show.
TEST_F(CustomDialogTest, ANegatedOrderingOpensAsItsComplement) {
    Filter->Criteria()->AddColumnItem(nullptr, Trida, dxOpGreater, Variant("1.B"), "1.B", true);
    Grid->UpdateFilter();
    Steps({[](TfmCustomDialog* d) {
        EXPECT_EQ(d->OperatorCombo1->Index(), 5);  // is less than or equal to
        return mrOk;
    }});
    Filter->CustomizeColumnFilter(Trida);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "((Trida Is Null) OR (Trida <= '1.B'))");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Novák Jan", "Nováková Eva", "Chalupa Petr"}));
}

// On the numeric Body column, "abc" is refused with a message containing "Invalid value", and the
// hook runs a second time. That step's operator 3 gives ">=", and only cards with Body of 2 or
// more remain.
TEST_F(CustomDialogTest, AValueOfTheWrongTypeIsRefused) {
    auto* body = Col("Body");
    body->SetName("Grid1Body");
    TestKit::TModalAnswerer answer;
    int calls = 0;
    Steps({[&](TfmCustomDialog* d) {
               ++calls;
               d->ValueEditor1->SetText("abc");
               return mrOk;
           },
        [&](TfmCustomDialog* d) {
            ++calls;
            d->OperatorCombo1->SetIndex(3);
            d->ValueEditor1->SetText("2");
            return mrOk;
        }});
    Filter->CustomizeColumnFilter(body);
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(answer.Texts().size(), 1u);
    EXPECT_NE(answer.Texts()[0].find("Invalid value"), std::string::npos);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(Body >= 2)");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Nováková Eva", "Chalupa Petr", "Horák Adam"}));
}

// Runs only when the directory variable is set. The drop-down is grabbed alone and also drawn onto
// the grid's image. Its origin is mapped from its own coordinates through the screen into the
// grid's client coordinates, so it lands below the header where it appears. The dialog is shown
// inside the hook to be grabbed, then hidden and cancelled, so the filter is left as it was.
TEST_F(CustomDialogTest, Screenshots) {
    const char* dir = std::getenv("KAROMIL_SHOT_DIR");
    if (!dir) GTEST_SKIP() << "KAROMIL_SHOT_DIR not set";
    Form->Show();
    Grid->HeaderDropDownClick(Trida->GetIndex());
    TestKit::ProcessEvents();
    TestKit::Grab(Grid->FilterDropDown()).save(QString::fromStdString(std::string(dir) + "/filter_dropdown.png"));
    // The grid with its drop-down where the screen shows it, below the header.
    QImage shot = TestKit::Grab(Grid);
    {
        QPainter painter(&shot);
        const TPoint at = Grid->ScreenToClient(Grid->FilterDropDown()->ClientToScreen(TPoint{0, 0}));
        painter.drawImage(at.X, at.Y, TestKit::Grab(Grid->FilterDropDown()));
    }
    shot.save(QString::fromStdString(std::string(dir) + "/filter_grid.png"));
    Grid->FilterDropDown()->CloseUp(false);
    Steps({[&](TfmCustomDialog* d) {
        d->OperatorCombo1->SetIndex(0);
        d->ValueEditor1->SetText("1.A");
        d->rbOr->SetChecked(true);
        d->OperatorCombo2->SetIndex(6);
        d->Show();
        TestKit::ProcessEvents();
        TestKit::Grab(d).save(QString::fromStdString(std::string(dir) + "/filter_dialog.png"));
        d->Hide();
        return mrCancel;
    }});
    Filter->CustomizeColumnFilter(Trida);
}

}  // namespace
}  // namespace dbgtest

namespace dbgtest {
namespace {

// The filter edit made by the column is a TCustomdxFilterEdit that belongs to no grid cell. No
// kind reports IsInplace. Setting and reading its value through the column must not call the
// column's OnGetText handler, which stays assigned.
TEST_F(FilterGridTest, FilterEditorsStandAlone) {
    bool columnHandler = false;
    Trida->OnGetText = [&](TObject*, TdxTreeListNode*, std::string&) { columnHandler = true; };
    std::unique_ptr<TdxInplaceEdit> made(Trida->CreateFilterEdit(nullptr));
    EXPECT_NE(dynamic_cast<TCustomdxFilterEdit*>(made.get()), nullptr);
    EXPECT_TRUE(Trida->OnGetText != nullptr);
    std::vector<std::unique_ptr<TdxInplaceEdit>> kinds;
    kinds.emplace_back(new TCustomdxFilterEdit(nullptr));
    kinds.emplace_back(new TCustomdxFilterImageEdit(nullptr));
    kinds.emplace_back(new TCustomdxFilterSpinEdit(nullptr));
    kinds.emplace_back(new TCustomdxFilterPickEdit(nullptr));
    kinds.emplace_back(new TCustomdxFilterTimeEdit(nullptr));
    kinds.emplace_back(new TCustomdxFilterCurrencyEdit(nullptr));
    kinds.emplace_back(new TdxFilterDialogComboEdit(nullptr));
    for (auto& k : kinds) EXPECT_FALSE(k->IsInplace()) << k->ClassName();
    // The value protocol of the data-bound column: Null shows as an empty text.
    Trida->SetFilterEditValue(made.get(), Variant::Null());
    EXPECT_EQ(made->GetText(), "");
    Trida->SetFilterEditValue(made.get(), Variant("1.A"));
    Variant v;
    std::string text;
    Trida->GetFilterEditValue(made.get(), v, text);
    EXPECT_EQ(text, "1.A");
    EXPECT_EQ(v.AsString(), "1.A");
    EXPECT_FALSE(columnHandler);
}

}  // namespace
}  // namespace dbgtest

namespace dbgtest {
namespace {

// Deleting the Trida column leaves its condition in the criteria without a column. The panel text
// omits it and appends a note, and the rows are filtered by the Jmeno condition alone.
TEST_F(FilterGridTest, ARemovedColumnLeavesItsConditionsUnbound) {
    Filter->FilterByValue(Trida, Variant("1.B"), "1.B");
    Filter->FilterByBlanks(Jmeno, true);
    delete Trida;
    Trida = nullptr;
    std::string text;
    Grid->GetFilterText(text);
    // The gone column's condition takes no part, and the panel says so.
    EXPECT_EQ(text, "(NOT (Jmeno Is Null)) (podmínky na chybějících sloupcích se nepoužijí)");
    // After UpdateFilter, only Jmeno's condition is bound again by its column name and written in
    // its text-column form (Null or empty text). Every card has a name, so all five show.
    Grid->UpdateFilter();
    // The name is bound again by its Name; the column of Trida is gone for good.
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(NOT ((Jmeno Is Null) OR (Jmeno = '')))");
    EXPECT_EQ(Names().size(), 5u);
}

// A second control gives the "click elsewhere" target. The drop-down is opened by a real click 9
// pixels inside the right edge of the header's button rectangle. Each arrow key press must move
// the selection, or the assertion stops the loop that walks to the wanted row.
TEST_F(FilterGridTest, KeysOfTheShownDropDown) {
    auto* other = new TEdit(Form.get());
    other->SetParent(Form.get());
    other->SetBounds(0, 305, 120, 22);
    TestKit::ShowAndActivate(Form.get());
    gridinput::FocusOn(Grid);
    // Opened by a click on the class header's drop-down button; the arrow keys choose a row.
    auto open = [&](int row) {
        const TRect header = Grid->GetHeaderDropDownRect(Trida->GetIndex());
        TestKit::Click(Grid, TPoint{header.Right - 9, (header.Top + header.Bottom) / 2});
        TestKit::ProcessEvents();
        ASSERT_TRUE(Grid->FilterDropDown() && Grid->FilterDropDown()->IsDropped());
        while (Grid->FilterDropDown()->GetItemIndex() < row) {
            const int before = Grid->FilterDropDown()->GetItemIndex();
            gridinput::Press(VK_DOWN);
            ASSERT_GT(Grid->FilterDropDown()->GetItemIndex(), before) << "Down did not move in the list";
        }
        while (Grid->FilterDropDown()->GetItemIndex() > row) {
            const int before = Grid->FilterDropDown()->GetItemIndex();
            gridinput::Press(VK_UP);
            ASSERT_LT(Grid->FilterDropDown()->GetItemIndex(), before) << "Up did not move in the list";
        }
    };
    // Esc closes and changes nothing; Enter takes the selected row.
    open(3);
    gridinput::Press(VK_ESCAPE);
    EXPECT_FALSE(Grid->FilterDropDown()->IsDropped());
    EXPECT_TRUE(Filter->IsEmpty());
    open(3);  // 1.B
    gridinput::Press(VK_RETURN);
    EXPECT_FALSE(Grid->FilterDropDown()->IsDropped());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Chalupa Petr"}));
    // A click elsewhere (on another control) closes without a choice.
    open(0);
    TestKit::Click(other, TPoint{10, 10});
    TestKit::ProcessEvents();
    EXPECT_FALSE(Grid->FilterDropDown()->IsDropped());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Chalupa Petr"}));
}

TEST_F(FilterGridTest, CriteriaIsAStoredBinaryProperty) {
    Filter->FilterByValue(Trida, Variant("1.B"), "1.B");
    TStringStream data;
    {
        TWriter writer(&data);
        writer.WriteProperties(Filter);
    }
    EXPECT_NE(data.DataString().find("Criteria"), std::string::npos);
    Filter->Clear();
    data.SetPosition(0);
    TReader reader(&data);
    reader.ReadProperties(Filter);
    Grid->UpdateFilter();
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(Trida = '1.B')");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Chalupa Petr"}));
}

}  // namespace
}  // namespace dbgtest

namespace dbgtest {
namespace {

// Packs a client point into a mouse message's LPARAM: x in the low 16 bits, y in the high 16. For
// example, At(3, 5) gives 0x00050003.
LPARAM At(int x, int y) { return LPARAM((uint32_t(uint16_t(y)) << 16) | uint16_t(x)); }

// A press near the header button's left edge opens nothing; a press 8 pixels inside its right edge
// opens the list. On the filter panel, the clear button acts on release: the press alone leaves
// the filter, and the release clears it and shows all five cards.
TEST_F(FilterGridTest, TheHeaderButtonOpensAndThePanelButtonClears) {
    Form->Show();
    const TRect header = Grid->GetHeaderDropDownRect(Trida->GetIndex());
    ASSERT_GT(header.Width(), 20);
    // Beside the button nothing opens; on it the drop-down comes.
    Grid->Perform(WM_LBUTTONDOWN, 0, At(header.Left + 3, header.Top + 5));
    Grid->Perform(WM_LBUTTONUP, 0, At(header.Left + 3, header.Top + 5));
    EXPECT_TRUE(!Grid->FilterDropDown() || !Grid->FilterDropDown()->IsDropped());
    Grid->Perform(WM_LBUTTONDOWN, 0, At(header.Right - 8, header.Top + 5));
    ASSERT_NE(Grid->FilterDropDown(), nullptr);
    EXPECT_TRUE(Grid->FilterDropDown()->IsDropped());
    Grid->FilterDropDown()->SetItemIndex(3);  // 1.B
    Grid->FilterDropDown()->CloseUp(true);
    ASSERT_TRUE(Grid->IsFilterPanelShown());
    TdxTreeListDrawInfo info;
    Grid->CalcDrawInfo(info);
    const TRect panel = info.FilterPanelRect;
    TCustomdxTreeList::FreeDrawInfo(info);
    const int y = (panel.Top + panel.Bottom) / 2;
    Grid->Perform(WM_LBUTTONDOWN, 0, At(panel.Left + 8, y));
    EXPECT_FALSE(Filter->IsEmpty());  // a press alone does nothing
    Grid->Perform(WM_LBUTTONUP, 0, At(panel.Left + 8, y));
    EXPECT_TRUE(Filter->IsEmpty());
    EXPECT_EQ(Names().size(), 5u);
}

}  // namespace
}  // namespace dbgtest

namespace dbgtest {
namespace {

// With the dataset refusing the dialog's new condition, CustomizeColumnFilter throws. The earlier
// 1.A condition must stay in the criteria, in the dataset's text and in the rows.
TEST_F(CustomDialogTest, ConditionsTheDatasetRefusesAreTakenBack) {
    Filter->SetAutoDataSetFilter(true);
    Filter->FilterByValue(Trida, Variant("1.A"), "1.A");
    Trida->GetField()->Origin = "no such";
    Steps({[](TfmCustomDialog* d) {
        d->OperatorCombo1->SetIndex(0);
        d->ValueEditor1->SetText("2.A");
        return mrOk;
    }});
    EXPECT_ANY_THROW(Filter->CustomizeColumnFilter(Trida));
    Trida->GetField()->Origin.clear();
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(Trida = '1.A')");
    EXPECT_EQ(DS->Filter(), "(Trida = '1.A')");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Novák Jan", "Nováková Eva"}));
}

}  // namespace
}  // namespace dbgtest

namespace dbgtest {
namespace {

// With the list open, Esc is sent as a real key. The spy on the grid must see the key-down but no
// character message. Otherwise the grid would also receive the Escape character, and the filter
// must stay empty.
TEST_F(FilterGridTest, EscapeInTheDropDownLeavesNoCharacterForTheGrid) {
    Form->Show();
    Grid->SetFocus();
    TestKit::ProcessEvents();
    ASSERT_TRUE(Grid->Focused());
    Grid->HeaderDropDownClick(Trida->GetIndex());
    ASSERT_TRUE(Grid->FilterDropDown()->IsDropped());
    TestKit::TMessageSpy spy(Grid);
    TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    TestKit::ProcessEvents();
    EXPECT_FALSE(Grid->FilterDropDown()->IsDropped());
    const std::vector<UINT> ids = spy.Ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), UINT(WM_KEYDOWN)), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), UINT(WM_CHAR)), ids.end());
    EXPECT_TRUE(Filter->IsEmpty());
}

}  // namespace
}  // namespace dbgtest
