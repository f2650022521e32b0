// Column kinds: one conformance suite every kind passes, then what the mask and memo columns
// and the column-class tables add.

#include "tests/grid/dbgrid/DBGridFixture.h"

#include "grid/editors/dxInplaceEdit.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

using namespace dbgtest;

// --- conformance: every column kind ------------------------------------------------------------

struct ColumnKind {
    // Label used only to name the generated test instances, so each kind shows up as its own set
    // of results.
    const char* Name;
    // Called at test time rather than stored, so the table can hold class accessors before any
    // class object exists.
    TClass (*Class)();
    const char* Field;  // a field of the fixture the kind shows
};

// Every TEST_P below runs once for each kind in the instantiation list, so a new column kind only
// needs a row there to be held to the same rules.
class ColumnConformance : public DBGridFixture, public ::testing::WithParamInterface<ColumnKind> {
protected:
    // Builds a column of the parameter's class on the fixture grid, bound to the field that kind
    // is listed with.
    TdxDBTreeListColumn* Make() { return Col(GetParam().Field, Grid, GetParam().Class()); }
};

TEST_P(ColumnConformance, IsRegisteredForStoredForms) {
    // Startup has to run before the lookup, because the stored-form lookup only finds classes
    // registered by name.
    dxDBGridStartup();
    EXPECT_EQ(FindClass(GetParam().Class()->ClassName()), GetParam().Class());
}

TEST_P(ColumnConformance, LoadsTheCurrentRecordIntoANodeAndComparesWithIt) {
    Fill(FiveCards());
    TdxDBTreeListColumn* c = Make();
    OpenLoadAll();
    TField* field = DS->FieldByName(GetParam().Field);
    ASSERT_EQ(c->GetField(), field);
    std::string text;
    // The grid's cell text for the first node must match the field's own text, so the column adds
    // no formatting of its own here.
    Grid->GetNodeString(Grid->Items(0), c->GetIndex(), text);
    EXPECT_EQ(text, field->GetAsString());
    Variant value;
    c->GetNodeValue(Grid->Items(0), value);
    EXPECT_FALSE(value.IsEmpty());
    // The comparison is made against the current record, so the field's own text must match and an
    // empty variant never does.
    EXPECT_TRUE(c->IsCurrentValueEqual(Variant(field->GetAsString())));
    EXPECT_FALSE(c->IsCurrentValueEqual(Variant("~ nothing like it ~")));
    EXPECT_FALSE(c->IsCurrentValueEqual(Variant()));
}

TEST_P(ColumnConformance, TakesItsDefaultsFromTheField) {
    Fill(FiveCards());
    TdxDBTreeListColumn* c = Make();
    OpenLoadAll();
    TField* field = DS->FieldByName(GetParam().Field);
    // Caption and read-only follow the field until the column sets its own value; the explicit
    // caption set next then takes precedence.
    field->SetDisplayLabel("Popisek");
    EXPECT_EQ(c->GetCaption(), "Popisek");
    field->SetReadOnly(true);
    EXPECT_TRUE(c->GetReadOnly());
    c->SetCaption("Vlastní");
    EXPECT_EQ(c->GetCaption(), "Vlastní");
    // Only a lower bound is checked, since the actual width depends on the field and font.
    EXPECT_GE(c->GetDefaultWidth(), 20);
}

TEST_P(ColumnConformance, AnUnboundColumnShowsAndStoresNothing) {
    Fill(FiveCards());
    TdxDBTreeListColumn* c = Make();
    // Renaming the binding before the open leaves the column without a field, so its caption falls
    // back to the field name as given.
    c->SetFieldName("Neni");
    OpenLoadAll();
    EXPECT_EQ(c->GetField(), nullptr);
    EXPECT_EQ(c->GetCaption(), "Neni");
    EXPECT_EQ(c->GetValueType(), int(varUnknown));
    // Seeded with "x" to prove the grid overwrites the text with an empty string rather than
    // leaving it as it was.
    std::string text = "x";
    Grid->GetNodeString(Grid->Items(0), c->GetIndex(), text);
    EXPECT_EQ(text, "");
    // Even an empty string does not count as equal when there is no field to compare with.
    EXPECT_FALSE(c->IsCurrentValueEqual(Variant("")));
}

TEST_P(ColumnConformance, AssignCopiesTheBindingButNotTheGrouping) {
    Fill(FiveCards());
    TdxDBTreeListColumn* a = Make();
    OpenLoadAll();
    a->SetDisableGrouping(true);
    a->SummaryGroupName = "Skupina";
    // b starts bound to a different field, so finding a's field name on b afterwards shows the
    // binding was copied.
    TdxDBTreeListColumn* b = Col("Jmeno", Grid, GetParam().Class());
    b->Assign(a);
    EXPECT_EQ(b->GetFieldName(), GetParam().Field);
    EXPECT_EQ(b->GetField(), a->GetField());
    EXPECT_TRUE(b->GetDisableGrouping());
    EXPECT_EQ(b->SummaryGroupName, "Skupina");
    // The group index stays at -1 even though a's DisableGrouping was copied, so grouping position
    // is not part of Assign.
    EXPECT_EQ(b->GetGroupIndex(), -1);
    // RestoreDefaults clears both the grouping switch and the summary group name that Assign
    // brought over.
    b->RestoreDefaults();
    EXPECT_FALSE(b->GetDisableGrouping());
    EXPECT_EQ(b->SummaryGroupName, "");
}

TEST_P(ColumnConformance, GroupsAndLeavesGroupingWithItsField) {
    Fill(FiveCards());
    TdxDBTreeListColumn* c = Make();
    Col("Body");  // the only visible column never groups
    OpenLoadAll();
    // A group index below -1 is clamped to -1, meaning not grouped.
    c->SetGroupIndex(-2);
    EXPECT_EQ(c->GetGroupIndex(), -1);
    // For kinds that report blob data the test stops after the clamping check.
    if (c->SupportsBlobData()) return;  // blob kinds group by their stored text only later
    c->SetGroupIndex(0);
    EXPECT_EQ(c->GetGroupIndex(), 0);
    EXPECT_EQ(Grid->GroupColumnCount(), 1);
    // Disabling grouping on a grouped column ungroups it at once, dropping the grid's group count
    // from 1 to 0.
    c->SetDisableGrouping(true);
    EXPECT_EQ(c->GetGroupIndex(), -1);
    EXPECT_EQ(Grid->GroupColumnCount(), 0);
    c->SetDisableGrouping(false);
    c->SetGroupIndex(0);
    // Losing the field also ungroups the column, even though grouping is allowed again.
    c->SetFieldName("Neni");
    EXPECT_EQ(c->GetGroupIndex(), -1);
}

TEST_P(ColumnConformance, SortBySummaryNeedsASummary) {
    TdxDBTreeListColumn* c = Make();
    // Without a summary type the request is ignored; setting cstNone later switches it off again.
    c->SetSortBySummary(true);
    EXPECT_FALSE(c->GetSortBySummary());
    c->SetSummaryType(cstSum);
    c->SetSortBySummary(true);
    EXPECT_TRUE(c->GetSortBySummary());
    c->SetSummaryType(cstNone);
    EXPECT_FALSE(c->GetSortBySummary());
}

TEST_P(ColumnConformance, AFilterEditorNeverReportsToTheColumn) {
    Fill(FiveCards());
    TdxDBTreeListColumn* c = Make();
    OpenLoadAll();
    int changes = 0;
    // Counts column change notifications; the filter editor work below must leave this at 0.
    c->OnChange = [&](TObject*) { ++changes; };
    c->SetReadOnly(true);
    // The filter editor is owned here, not by the column, and gets neither the column's read-only
    // state nor its change and validate handlers.
    std::unique_ptr<TdxInplaceEdit> edit(c->CreateFilterEdit(Form.get()));
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->GetReadOnly());
    EXPECT_FALSE(edit->OnChange);
    EXPECT_FALSE(edit->OnValidate);
    EXPECT_TRUE(c->OnChange);
    c->SetFilterEditValue(edit.get(), Variant("1.A"));
    Variant value;
    std::string text;
    c->GetFilterEditValue(edit.get(), value, text);
    EXPECT_EQ(text, "1.A");
    // A null value puts empty text into the editor rather than any text for null.
    c->SetFilterEditValue(edit.get(), Variant::Null());
    c->GetFilterEditValue(edit.get(), value, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(changes, 0);
}

// Each row pairs a column class with a fixture field it can show; the memo kinds get Poznamka, the
// others a plain field.
INSTANTIATE_TEST_SUITE_P(Kinds, ColumnConformance,
    ::testing::Values(ColumnKind{"DBTreeListColumn", &TdxDBTreeListColumn::StaticClass, "Trida"},
        ColumnKind{"DBTreeListMaskColumn", &TdxDBTreeListMaskColumn::StaticClass, "Trida"},
        ColumnKind{"DBTreeListMemoColumn", &TdxDBTreeListMemoColumn::StaticClass, "Poznamka"},
        ColumnKind{"DBGridColumn", &TdxDBGridColumn::StaticClass, "Body"},
        ColumnKind{"DBGridMaskColumn", &TdxDBGridMaskColumn::StaticClass, "Jmeno"},
        ColumnKind{"DBGridMemoColumn", &TdxDBGridMemoColumn::StaticClass, "Poznamka"}),
    [](const ::testing::TestParamInfo<ColumnKind>& info) { return std::string(info.param.Name); });

// --- node data ---------------------------------------------------------------------------------

TEST_F(DBGridFixture, NodesKeepFieldValuesForScalarsNullsAndMaskedTexts) {
    // The first record's Jmeno is cleared to null and Trida is given a mask before loading, so
    // node 0 covers a null, a masked text and a number.
    Fill(FiveCards());
    TdxDBTreeListColumn* jmeno = Col("Jmeno");
    TdxDBTreeListColumn* trida = Col("Trida");
    TdxDBTreeListColumn* body = Col("Body");
    DS->Open();
    DS->FieldByName("Trida")->SetEditMask("9.L;0;_");
    DS->Edit();
    DS->FieldByName("Jmeno")->Clear();
    DS->Post();
    OpenLoadAll();
    auto* node = static_cast<TdxDBTreeListControlNode*>(Grid->Items(0));
    struct Case {
        TdxDBTreeListColumn* Column;
        bool Stored;
    };
    for (const Case& c : {Case{jmeno, true}, Case{trida, true}, Case{body, true}}) {
        TNodeVariantData data;
        node->GetColumnData(c.Column->GetIndex(), data);
        // For each of the three columns on node 0, the node keeps the field value next to the
        // text.
        EXPECT_EQ(bool(data.StoredFlags & TNodeVariantData::FieldValueStored), c.Stored) << c.Column->GetFieldName();
    }
    // A plain text keeps only its text.
    auto* second = static_cast<TdxDBTreeListControlNode*>(Grid->Items(1));
    TNodeVariantData data;
    second->GetColumnData(jmeno->GetIndex(), data);
    // Jmeno on the second record is an ordinary unmasked, non-null text, so no value is kept for
    // it.
    EXPECT_EQ(data.StoredFlags, 0);
    Variant value;
    Grid->GetNodeValue(second, body->GetIndex(), value);
    // Body comes back as a double through the grid, even though only the node's text is checked
    // above.
    EXPECT_EQ(value.VarType(), varDouble);
    // Removing a column removes its value record with its text.
    delete trida;
    second->GetColumnData(body->GetIndex(), data);
    // After Trida's column is deleted, the value record for Body is still found under Body's
    // index.
    EXPECT_TRUE(data.StoredFlags & TNodeVariantData::FieldValueStored);
}

// --- mask column -------------------------------------------------------------------------------

TEST_F(DBGridFixture, MaskColumnFollowsTheFieldsMaskUntilItHasItsOwn) {
    Fill(FiveCards());
    auto* c = static_cast<TdxDBTreeListMaskColumn*>(Col("Trida"));
    OpenLoadAll();
    // The mask is set on the field after loading; the column reads it through on every call while
    // it has no mask of its own.
    DS->FieldByName("Trida")->SetEditMask("9.L;1;_");
    EXPECT_EQ(c->GetEditMask(), "9.L;1;_");
    EXPECT_FALSE(c->IsEditMaskStored());
    c->SetEditMask("");  // the same as the stored own mask: nothing changes
    EXPECT_FALSE(c->IsEditMaskAssigned());
    // A different mask becomes the column's own and is reported as stored; RestoreDefaults drops
    // it and the field's mask shows again.
    c->SetEditMask("99.L;1;_");
    EXPECT_TRUE(c->IsEditMaskStored());
    EXPECT_EQ(c->GetEditMask(), "99.L;1;_");
    c->RestoreDefaults();
    EXPECT_FALSE(c->IsEditMaskAssigned());
    EXPECT_EQ(c->GetEditMask(), "9.L;1;_");
}

TEST_F(DBGridFixture, MaskColumnEqualityTable) {
    // Record 1 has a null Trida and record 2 has "1.A", so the table covers both the empty and the
    // filled field.
    Fill({{1, "Novák", nullptr, 1, ""}, {2, "Dvořák", "1.A", 2, ""}});
    auto* c = static_cast<TdxDBTreeListMaskColumn*>(Col("Trida"));
    OpenLoadAll();
    c->SetEditMask("9.L;1;_");
    struct Case {
        int Id;
        Variant Value;
        bool Equal;
    };
    const Case cases[] = {
        {1, Variant(FormatMaskText("9.L;1;_", "")), true},  // an empty field is the mask's empty text
        {1, Variant(""), true},
        {1, Variant("1.A"), false},
        {2, Variant("1.A   "), true},  // trailing blanks do not count
        {2, Variant("1.B"), false},
        {2, Variant(), false},
    };
    for (const Case& k : cases) {
        // Moving to each record first, since IsCurrentValueEqual compares against the current
        // record.
        DS->Locate("ID", Variant(k.Id), {});
        EXPECT_EQ(c->IsCurrentValueEqual(k.Value), k.Equal) << k.Id << " '" << k.Value.AsString() << "'";
    }
}

// --- memo column -------------------------------------------------------------------------------

TEST_F(DBGridFixture, MemoColumnShowsAtMostMaxDisplayLengthCharacters) {
    std::string longText;
    // 300 copies of a two-byte UTF-8 character, so character and byte counts differ and the cut
    // can be told apart.
    for (int i = 0; i < 300; ++i) longText += "ř";
    Fill({{1, "Novák", "1.A", 1, ""}});
    auto* c = static_cast<TdxDBTreeListMemoColumn*>(Col("Poznamka", Grid, TdxDBGridMemoColumn::StaticClass()));
    DS->Open();
    DS->Edit();
    DS->FieldByName("Poznamka")->SetAsString(longText);
    DS->Post();
    std::string text;
    c->GetNodeText(nullptr, text);
    OpenLoadAll();
    c->GetNodeText(nullptr, text);
    // The default limit cuts the 300 characters to 255, counted as characters, not bytes.
    EXPECT_EQ(Utf8Length(text), 255);
    // A limit of -1 shows the whole text.
    c->MaxDisplayLength = -1;
    c->GetNodeText(nullptr, text);
    EXPECT_EQ(text, longText);
    // Memo columns are not filterable and show as multi-line.
    EXPECT_TRUE(c->GetDisableFilter());
    EXPECT_TRUE(c->IsMultiLine());
}

TEST_F(DBGridFixture, AssigningAMemoColumnCopiesOnlyThreeOfItsOwnSettings) {
    auto* a = static_cast<TdxDBTreeListMemoColumn*>(Col("Poznamka", Grid, TdxDBGridMemoColumn::StaticClass()));
    auto* b = static_cast<TdxDBTreeListMemoColumn*>(Col("Poznamka", Grid, TdxDBGridMemoColumn::StaticClass()));
    // Seven settings are changed on a; only MaxDisplayLength, ScrollBars and WordWrap arrive on b,
    // the other four keep their defaults.
    a->MaxDisplayLength = 40;
    a->ScrollBars = ssVertical;
    a->WordWrap = false;
    a->HideScrollBars = false;
    a->SetSelectionBar(true);
    a->WantReturns = false;
    a->WantTabs = true;
    b->Assign(a);
    EXPECT_EQ(b->MaxDisplayLength, 40);
    EXPECT_EQ(b->ScrollBars, ssVertical);
    EXPECT_FALSE(b->WordWrap);
    EXPECT_TRUE(b->HideScrollBars);
    EXPECT_FALSE(b->GetSelectionBar());
    EXPECT_TRUE(b->WantReturns);
    EXPECT_FALSE(b->WantTabs);
}

// --- column classes by field type --------------------------------------------------------------

TEST_F(DBGridFixture, ColumnClassByFieldTypeTable) {
    // Startup fills the column class tables that GetColumnClassForField reads.
    dxDBGridStartup();
    struct Case {
        TFieldType Type;
        TFieldKind Kind;
        TClass Expected;
    };
    // Fields as a dataset makes them; the whole table by type is in test_column_kinds.cpp.
    const Case cases[] = {
        {ftString, fkData, TdxDBGridMaskColumn::StaticClass()},
        {ftInteger, fkData, TdxDBGridMaskColumn::StaticClass()},
        {ftAutoInc, fkData, TdxDBGridMaskColumn::StaticClass()},
        {ftMemo, fkData, TdxDBGridMemoColumn::StaticClass()},
        {ftFmtMemo, fkData, TdxDBGridBlobColumn::StaticClass()},
        {ftBoolean, fkData, TdxDBGridCheckColumn::StaticClass()},
        {ftInteger, fkCalculated, TdxDBGridColumn::StaticClass()},
        {ftString, fkLookup, TdxDBGridLookupColumn::StaticClass()},
        {ftLargeint, fkData, TdxDBGridColumn::StaticClass()},  // beyond the table
        {ftGuid, fkData, TdxDBGridColumn::StaticClass()},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh dataset owned by the form, so each field is the only one in its
        // dataset.
        auto* ds = new TMemDataSet(Form.get());
        TField* f = nullptr;
        if (c.Type == ftLargeint) f = new TLargeintField(ds);
        else if (c.Type == ftGuid) f = new TGuidField(ds);
        else if (c.Type == ftMemo) f = new TMemoField(ds);
        else if (c.Type == ftFmtMemo) {
            auto* m = new TMemoField(ds);
            // No separate formatted memo field class is used; a memo field with its blob type
            // changed stands in for ftFmtMemo.
            m->SetBlobType(ftFmtMemo);
            f = m;
        } else if (c.Type == ftBoolean) f = new TBooleanField(ds);
        else if (c.Type == ftAutoInc) f = new TAutoIncField(ds);
        else if (c.Type == ftInteger) f = new TIntegerField(ds);
        else f = new TStringField(ds);
        f->SetFieldName("F");
        // The kind is set as well as the type, since calculated and lookup fields map to other
        // classes than data fields of the same type.
        f->SetFieldKind(c.Kind);
        f->SetDataSet(ds);
        EXPECT_EQ(Grid->GetColumnClassForField(f), c.Expected) << FieldTypeName(c.Type) << " kind " << int(c.Kind);
    }
    // An entry that names no class (the unknown type's) falls back to the plain column.
    auto* ds = new TMemDataSet(Form.get());
    auto* unknown = new TStringField(ds);
    // The unknown type's entry names the mask column, so the fallback below is tested by blanking
    // the string entry instead.
    EXPECT_EQ(dxDBGridColumnClasses().Types[ftUnknown].ColumnClass, TdxDBGridMaskColumn::StaticClass());
    TdxDBColumnClassEntry saved = dxDBGridColumnClasses().Types[ftString];
    dxDBGridColumnClasses().Types[ftString] = {};
    // With the string entry emptied, a string field gets the plain grid column.
    EXPECT_EQ(dxDBGridColumnClassForField(unknown), TdxDBGridColumn::StaticClass());
    // Put the saved entry back so later tests see the table as startup left it.
    dxDBGridColumnClasses().Types[ftString] = saved;
    // The tree-list family's own answer is the plain data-bound column.
    EXPECT_EQ(Grid->TCustomdxDBTreeListControl::GetColumnClassForField(unknown), TdxDBTreeListColumn::StaticClass());
}

TEST_F(DBGridFixture, ARegistrationReplacesOnlyWithAHigherPriority) {
    // The table is global, so it is saved here and put back at the end.
    TdxDBColumnClassTable saved = dxDBTreeListColumnClasses();
    dxDBTreeListRegisterColumnClasses([](TFieldType type, TFieldKind, TdxDBColumnClassEntry& entry) {
        // The string entry gets priority 5 and every other type 0; only the string entry changes,
        // so a priority of 0 does not displace the integer entry already there.
        entry = {TdxDBGridColumn::StaticClass(), type == ftString ? 5 : 0};
    });
    EXPECT_EQ(dxDBTreeListColumnClasses().Types[ftString].ColumnClass, TdxDBGridColumn::StaticClass());
    EXPECT_NE(dxDBTreeListColumnClasses().Types[ftInteger].ColumnClass, TdxDBGridColumn::StaticClass());
    dxDBTreeListColumnClasses() = saved;
}
