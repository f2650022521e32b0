// The filter value editors of every column kind, driven headless through the custom filter
// dialog: the editor a kind makes, the operators it offers, how a value is shown and read back,
// what OK stores, how the dialog shows it again; then the rules of single kinds, and how a value
// taken from the header's drop-down travels through the dialog.

#include <QtGui/QImage>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "grid/dbgrid/dxDBGridFilter.h"
#include "grid/dbgrid/dxDBGridFilterDialog.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/SysUtils.h"
#include "tests/grid/RealInput.h"
#include "tests/grid/dbgrid/ColumnKindsFixture.h"

namespace kindtest {
namespace {

using TStep = std::function<TModalResult(TfmCustomDialog*)>;

// Equal values of the same variant type (Null equals Null).
bool Same(const Variant& a, const Variant& b) {
    if (a.VarType() != b.VarType()) return false;
    if (a.IsNull() || a.IsEmpty()) return true;
    try {
        return a == b;
    } catch (const Exception&) {
        return false;
    }
}

std::string Show(const Variant& v) {
    if (v.IsNull()) return "Null";
    return VarTypeAsText(v.VarType()) + " " + v.AsString();
}

class FilterKindsTest : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        Open(Store());
        // The second record (Eva) differs from the first (Jan) in every value.
        Items->First();
        Items->Next();
        Items->Edit();
        Items->FieldByName("Datum")->SetAsDateTime(EncodeDate(2024, 6, 1));
        Items->FieldByName("Cas")->SetAsDateTime(EncodeTime(9, 15, 0, 0));
        Items->FieldByName("Castka")->SetAsFloat(99.5);
        Items->FieldByName("Pocet")->SetAsInteger(3);
        Items->FieldByName("Hotovo")->SetAsBoolean(false);
        Items->FieldByName("Volba")->SetAsString("1");
        Items->FieldByName("Poznamka")->SetAsString("Bez poznámky");
        Items->FieldByName("PredmetID")->SetAsInteger(4);
        Items->Post();
        // And the first keeps only a time of day in its time field.
        Items->First();
        Items->Edit();
        Items->FieldByName("Cas")->SetAsDateTime(EncodeTime(8, 30, 0, 0));
        Items->Post();
        Items->First();
    }
    virtual Backend Store() const { return Backend::Memory; }
    void TearDown() override {
        dxCustomFilterDialogShowHook = nullptr;
        KindsFixture::TearDown();
    }

    // A column of cls on field named as the criteria need it; the grid bound and filtering.
    TdxDBTreeListColumn* Column(TClass cls, const std::string& field, const std::string& name = {}) {
        TdxDBTreeListColumn* c = AddColumn(cls, field);
        c->SetName(name.empty() ? "Grid1" + field : name);
        return c;
    }
    void Start() {
        Bind();
        Filter = Grid->GetFilter();
        Filter->SetActive(true);
    }
    // Each call of the dialog runs the next step; past the last it cancels.
    void Steps(std::vector<TStep> steps) {
        auto shared = std::make_shared<std::vector<TStep>>(std::move(steps));
        auto at = std::make_shared<size_t>(0);
        dxCustomFilterDialogShowHook = [shared, at](TfmCustomDialog* d) -> TModalResult {
            if (*at >= shared->size()) return mrCancel;
            return (*shared)[(*at)++](d);
        };
    }
    TdxDBGridCriteriaItem* Item(TdxDBTreeListColumn* c) { return Filter->Criteria()->FindColumnItem(c); }
    static std::vector<std::string> Entries(TdxFilterDialogComboEdit* combo) {
        std::vector<std::string> out;
        for (int i = 0; i < combo->GetValues()->Count(); ++i) out.push_back(combo->GetValues()->Strings(i));
        return out;
    }

    TdxDBGridFilter* Filter = nullptr;
};

// --- one conformance suite for every kind --------------------------------------------------------

struct TKindCase {
    std::string Name;
    std::function<TClass()> Class;
    std::string Field;
    std::string EditorClass;
    uint8_t Operators;
    Variant Shown;  // given to SetFilterEditValue
    Variant Value;  // GetFilterEditValue's value, and its text
    std::string Text;
    Variant Stored;  // the condition OK stores (after the conversion to the column's type)
    int Rows;  // records the condition leaves (-1: a kind that takes no part in filtering)
    std::function<void(TdxDBTreeListColumn*)> Prepare;
};

void PrintTo(const TKindCase& k, std::ostream* os) { *os << k.Name; }

template <class T>
std::function<TClass()> ClassOf() {
    return [] { return T::StaticClass(); };
}

std::vector<TKindCase> KindCases() {
    const Variant date = Variant::FromDate(EncodeDate(2024, 5, 12));
    const Variant time = Variant::FromDate(EncodeTime(8, 30, 0, 0));
    const Variant s2("2");
    auto images = [](TdxDBTreeListColumn* c) {
        auto* image = static_cast<TdxDBTreeListImageColumn*>(c);
        TStringList values, descriptions;
        for (const char* v : {"1", "2", "3"}) values.Add(v);
        for (const char* d : {"jedna", "dva", "tři"}) descriptions.Add(d);
        image->SetValues(&values);
        image->SetDescriptions(&descriptions);
    };
    return {
        {"Mask", ClassOf<TdxDBGridMaskColumn>(), "Volba", "TCustomdxFilterEdit", 255, s2, s2, "2", s2, 1, {}},
        {"Memo", ClassOf<TdxDBGridMemoColumn>(), "Poznamka", "TCustomdxFilterEdit", 255, Variant("Bez poznámky"),
            Variant("Bez poznámky"), "Bez poznámky", Variant("Bez poznámky"), -1, {}},
        {"DropDown", ClassOf<TdxDBTreeListDropDownColumn>(), "Volba", "TCustomdxFilterEdit", 255, s2, s2, "2", s2, 1,
            {}},
        {"Date", ClassOf<TdxDBGridDateColumn>(), "Datum", "TCustomdxFilterDateEdit", 255, date, date, "12.5.2024", date,
            1, {}},
        {"Button", ClassOf<TdxDBGridButtonColumn>(), "Volba", "TCustomdxFilterEdit", 255, s2, s2, "2", s2, 1, {}},
        {"Image", ClassOf<TdxDBGridImageColumn>(), "Volba", "TCustomdxFilterImageEdit", 195, s2, s2, "dva", s2, 1,
            images},
        {"Pick", ClassOf<TdxDBGridPickColumn>(), "Volba", "TCustomdxFilterPickEdit", 255, s2, s2, "2", s2, 1, {}},
        {"MRU", ClassOf<TdxDBGridMRUColumn>(), "Volba", "TCustomdxFilterPickEdit", 255, s2, s2, "2", s2, 1, {}},
        {"Calc", ClassOf<TdxDBGridCalcColumn>(), "Pocet", "TCustomdxFilterCalcEdit", 255, Variant(12), Variant("12"),
            "12", Variant(12), 1, {}},
        {"Lookup", ClassOf<TdxDBGridLookupColumn>(), "Predmet", "TCustomdxFilterLookupEdit", 195, Variant(2),
            Variant(2), "Matematika", Variant(2), 1, {}},
        {"Blob", ClassOf<TdxDBGridBlobColumn>(), "Data", "TCustomdxFilterEdit", 255, Variant("x"), Variant("x"), "x",
            Variant("x"), -1, {}},
        {"Check", ClassOf<TdxDBGridCheckColumn>(), "Hotovo", "TCustomdxFilterImageEdit", 195, Variant(true),
            Variant(true), "True", Variant(true), 1, {}},
        {"Spin", ClassOf<TdxDBGridSpinColumn>(), "Pocet", "TCustomdxFilterSpinEdit", 255, Variant(12), Variant(12.0),
            "12", Variant(12), 1, {}},
        {"Time", ClassOf<TdxDBGridTimeColumn>(), "Cas", "TCustomdxFilterTimeEdit", 255, time, time, "08:30:00", time, 1,
            {}},
        {"Currency", ClassOf<TdxDBGridCurrencyColumn>(), "Castka", "TCustomdxFilterCurrencyEdit", 255, Variant(1234.5),
            Variant(1234.5), "1234,5", VarAsType(Variant(1234.5), varCurrency), 1, {}},
        {"HyperLink", ClassOf<TdxDBGridHyperLinkColumn>(), "Odkaz", "TCustomdxFilterEdit", 255,
            Variant("https://skola.example/Jan"), Variant("https://skola.example/Jan"), "https://skola.example/Jan",
            Variant("https://skola.example/Jan"), 1, {}},
        {"Graphic", ClassOf<TdxDBGridGraphicColumn>(), "Foto", "TCustomdxFilterEdit", 255, Variant("x"), Variant("x"),
            "x", Variant("x"), -1, {}},
        {"Wrapper", ClassOf<TdxDBGridWrapperColumn>(), "Volba", "TCustomdxFilterEdit", 255, s2, s2, "2", s2, 1, {}},
    };
}

// Nothing the filter editor does reaches the column: its handlers are the editor's own.
void ExpectDetached(TdxInplaceEdit* edit) {
    EXPECT_FALSE(edit->GetReadOnly());
    EXPECT_FALSE(edit->OnChange);
    EXPECT_FALSE(edit->OnValidate);
    if (auto* e = dynamic_cast<TdxInplaceDropDownEdit*>(edit)) {
        EXPECT_FALSE(e->InternalCloseUp);
    }
    if (auto* e = dynamic_cast<TdxInplaceDateEdit*>(edit)) {
        EXPECT_FALSE(e->OnDateValidateInput);
    }
    if (auto* e = dynamic_cast<TdxInplacePickEdit*>(edit)) {
        EXPECT_FALSE(e->GetImmediateDropDown());
    }
    if (auto* e = dynamic_cast<TdxInplaceLookupEdit*>(edit)) {
        EXPECT_FALSE(e->OnCloseUp);
        EXPECT_TRUE(e->StandaloneKey);
        EXPECT_TRUE(e->CanDeleteText);
    }
}

// Over the in-memory dataset and over the DAO table the program uses.
class FilterEditorConformance : public FilterKindsTest,
                                public ::testing::WithParamInterface<std::tuple<TKindCase, Backend>> {
protected:
    Backend Store() const override { return std::get<1>(GetParam()); }
};

TEST_P(FilterEditorConformance, ThroughTheCustomDialog) {
    const TKindCase& k = std::get<0>(GetParam());
    TdxDBTreeListColumn* c = Column(k.Class(), k.Field);
    if (k.Prepare) k.Prepare(c);
    Start();

    TdxInplaceEdit* edit = c->CreateFilterEdit(Form.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(std::string(edit->ClassName()), k.EditorClass);
    EXPECT_FALSE(edit->IsInplace());
    ExpectDetached(edit);
    EXPECT_EQ(c->GetFilterOperators(), k.Operators);
    c->SetFilterEditValue(edit, k.Shown);
    Variant value;
    std::string text;
    c->GetFilterEditValue(edit, value, text);
    EXPECT_TRUE(Same(value, k.Value)) << Show(value);
    EXPECT_EQ(text, k.Text);

    const std::vector<std::string> all{"0", "1", "2", "3", "4", "5", "6", "7"}, some{"0", "1", "6", "7"};
    std::vector<std::string> offered;
    Steps({[&](TfmCustomDialog* d) {
        offered = Entries(d->OperatorCombo1);
        EXPECT_EQ(std::string(d->ValueEditor1->ClassName()), k.EditorClass);
        d->OperatorCombo1->SetIndex(0);
        c->SetFilterEditValue(d->ValueEditor1, k.Shown);
        return mrOk;
    }});
    Filter->CustomizeColumnFilter(c);
    EXPECT_EQ(offered, k.Operators == 255 ? all : some);
    TdxDBGridCriteriaItem* item = Item(c);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Operator, dxOpEqual);
    EXPECT_FALSE(item->IsNot);
    EXPECT_TRUE(Same(item->Value, k.Stored)) << Show(item->Value);
    EXPECT_EQ(item->DisplayText, k.Text);
    if (k.Rows >= 0) {
        EXPECT_EQ(Grid->Count(), k.Rows);
    }

    // Reopened, the dialog shows the condition; OK without a change keeps it exactly.
    const std::string before = Filter->Criteria()->GetFilterText();
    Steps({[&](TfmCustomDialog* d) {
        EXPECT_EQ(d->OperatorCombo1->Index(), 0);
        EXPECT_EQ(d->OperatorCombo2->Index(), -1);
        Variant shown;
        std::string shownText;
        c->GetFilterEditValue(d->ValueEditor1, shown, shownText);
        EXPECT_TRUE(Same(shown, k.Value)) << Show(shown);
        EXPECT_EQ(shownText, k.Text);
        return mrOk;
    }});
    Filter->CustomizeColumnFilter(c);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), before);
    ASSERT_NE(Item(c), nullptr);
    EXPECT_TRUE(Same(Item(c)->Value, k.Stored)) << Show(Item(c)->Value);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FilterEditorConformance,
    ::testing::Combine(::testing::ValuesIn(KindCases()), ::testing::Values(Backend::Memory, Backend::Dao)),
    [](const ::testing::TestParamInfo<std::tuple<TKindCase, Backend>>& info) {
        return std::get<0>(info.param).Name + BackendName(std::get<1>(info.param));
    });


// --- the kinds' own rules ------------------------------------------------------------------------

TEST_F(FilterKindsTest, AnEmptyDateIsNullBothWays) {
    auto* c = Column(TdxDBGridDateColumn::StaticClass(), "Datum");
    int validations = 0;
    static_cast<TdxDBTreeListDateColumn*>(c)->OnDateValidateInput = [&](TObject*, const std::string&, TDateTime&,
                                                                        std::string&, bool&) { ++validations; };
    Start();
    auto* edit = static_cast<TdxInplaceDateEdit*>(c->CreateFilterEdit(Form.get()));
    // The column keeps its own handler; the filter editor has none.
    EXPECT_TRUE(static_cast<TdxDBTreeListDateColumn*>(c)->OnDateValidateInput);
    c->SetFilterEditValue(edit, Variant::FromDate(EncodeDate(2024, 5, 12)));
    c->SetFilterEditValue(edit, Variant::Null());
    EXPECT_EQ(edit->GetDate(), NullDate);
    EXPECT_EQ(edit->GetText(), "");
    Variant value = Variant(1);
    std::string text = "x";
    c->GetFilterEditValue(edit, value, text);
    EXPECT_TRUE(value.IsNull());
    EXPECT_EQ(text, "");
    // A stored value that is no date shows as its text, not as an empty date.
    c->SetFilterEditValue(edit, Variant("letos"));
    EXPECT_EQ(edit->GetText(), "letos");

    // "equals" with an empty date stores "blanks" and opens as "blanks" with an empty date.
    Steps({[&](TfmCustomDialog* d) {
        d->OperatorCombo1->SetIndex(0);
        c->SetFilterEditValue(d->ValueEditor1, Variant::Null());
        return mrOk;
    }});
    Filter->CustomizeColumnFilter(c);
    ASSERT_NE(Item(c), nullptr);
    EXPECT_EQ(Item(c)->Operator, dxOpIsNull);
    EXPECT_FALSE(Item(c)->IsNot);
    EXPECT_EQ(Grid->Count(), 0);
    Steps({[&](TfmCustomDialog* d) {
        EXPECT_EQ(d->OperatorCombo1->Index(), 6);
        EXPECT_EQ(static_cast<TdxInplaceDateEdit*>(d->ValueEditor1)->GetDate(), NullDate);
        return mrCancel;
    }});
    Filter->CustomizeColumnFilter(c);
    EXPECT_EQ(validations, 0);
}

// The chosen state text on a Boolean field and on a text field.
TEST_F(FilterKindsTest, CheckTextBecomesABooleanOrNull) {
    auto* onBoolean = static_cast<TdxDBTreeListCheckColumn*>(Column(TdxDBGridCheckColumn::StaticClass(), "Hotovo"));
    auto* onText = static_cast<TdxDBTreeListCheckColumn*>(Column(TdxDBGridCheckColumn::StaticClass(), "Volba"));
    onText->SetValueChecked("A");
    onText->SetValueUnchecked("N");
    onText->SetValueGrayed("?");
    Start();
    struct Case {
        TdxDBTreeListCheckColumn* column;
        const char* chosen;
        Variant value;
    };
    const Case cases[] = {
        {onBoolean, "True", Variant(true)},
        {onBoolean, "TRUE", Variant(true)},  // case is ignored
        {onBoolean, "false", Variant(false)},
        {onBoolean, "", Variant::Null()},  // ValueGrayed
        {onBoolean, "snad", Variant::Null()},
        {onText, "A", Variant("A")},
        {onText, "n", Variant("n")},  // a text stays as chosen
        {onText, "?", Variant::Null()},
        {onText, "x", Variant("x")},
    };
    for (const Case& k : cases) {
        TdxInplaceEdit* edit = k.column->CreateFilterEdit(Form.get());
        k.column->SetFilterEditValue(edit, Variant(k.chosen));
        Variant value;
        std::string text;
        k.column->GetFilterEditValue(edit, value, text);
        EXPECT_TRUE(Same(value, k.value)) << k.column->GetFieldName() << " '" << k.chosen << "': " << Show(value);
    }
}

TEST_F(FilterKindsTest, CheckEditorOffersTheStatesByTheirDisplayTexts) {
    auto* c = static_cast<TdxDBGridCheckColumn*>(Column(TdxDBGridCheckColumn::StaticClass(), "Hotovo"));
    Start();
    auto texts = [](TStrings* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->Count(); ++i) out.push_back(list->Strings(i));
        return out;
    };
    auto* edit = static_cast<TdxInplaceImageEdit*>(c->CreateFilterEdit(Form.get()));
    EXPECT_EQ(texts(edit->GetValues()), (std::vector<std::string>{"", "False", "True"}));
    EXPECT_EQ(texts(edit->GetDescriptions()), (std::vector<std::string>{"", "False", "True"}));
    EXPECT_TRUE(edit->GetShowDescription());
    // Shown values: Null is the grayed text, a Boolean its state's text, anything else itself.
    struct Shown {
        Variant value;
        const char* text;
    };
    for (const Shown& k : {Shown{Variant::Null(), ""}, Shown{Variant(true), "True"}, Shown{Variant(false), "False"},
             Shown{Variant("jiné"), "jiné"}}) {
        c->SetFilterEditValue(edit, k.value);
        EXPECT_EQ(edit->GetText(), k.text) << Show(k.value);
    }
    // The display texts replace the descriptions; a state without one shows its value text, as
    // the header's drop-down shows it.
    c->SetDisplayChecked("Ano");
    c->SetDisplayUnChecked("Ne");
    edit = static_cast<TdxInplaceImageEdit*>(c->CreateFilterEdit(Form.get()));
    EXPECT_EQ(texts(edit->GetValues()), (std::vector<std::string>{"", "False", "True"}));
    EXPECT_EQ(texts(edit->GetDescriptions()), (std::vector<std::string>{"", "Ne", "Ano"}));
    c->SetFilterEditValue(edit, Variant(true));
    Variant value;
    std::string text;
    c->GetFilterEditValue(edit, value, text);
    EXPECT_TRUE(Same(value, Variant(true)));
    EXPECT_EQ(text, "Ano");
}

// A check column on a Boolean field stores a Boolean, filters the grid's Booleans and hands the
// dataset its Boolean literal, not the text 'True'; both datasets take it.
class BooleanFilterTest : public FilterKindsTest, public ::testing::WithParamInterface<Backend> {
protected:
    Backend Store() const override { return GetParam(); }
};

TEST_P(BooleanFilterTest, ACheckColumnStoresABooleanLiteral) {
    auto* c = Column(TdxDBGridCheckColumn::StaticClass(), "Hotovo");
    Start();
    Steps({[&](TfmCustomDialog* d) {
        EXPECT_EQ(Entries(d->OperatorCombo2), (std::vector<std::string>{"-1", "0", "1", "6", "7"}));
        d->OperatorCombo1->SetIndex(1);  // does not equal
        c->SetFilterEditValue(d->ValueEditor1, Variant("True"));
        return mrOk;
    }});
    Filter->CustomizeColumnFilter(c);
    ASSERT_NE(Item(c), nullptr);
    EXPECT_TRUE(Same(Item(c)->Value, Variant(true))) << Show(Item(c)->Value);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(NOT ((Hotovo Is Not Null) AND (Hotovo = True)))");
    EXPECT_EQ(Filter->Criteria()->GetDisplayText(), "(NOT (Hotovo = True))");
    EXPECT_EQ(Grid->Count(), 1);
    Filter->SetAutoDataSetFilter(true);
    EXPECT_EQ(Items->Filter(), "(NOT ((Hotovo Is Not Null) AND (Hotovo = True)))");
    EXPECT_TRUE(Items->Filtered());
    EXPECT_EQ(Items->RecordCount(), 1);
    Items->First();
    EXPECT_FALSE(Items->FieldByName("Hotovo")->GetAsBoolean());
}

INSTANTIATE_TEST_SUITE_P(Backends, BooleanFilterTest, ::testing::Values(Backend::Memory, Backend::Dao),
    [](const ::testing::TestParamInfo<Backend>& info) { return BackendName(info.param); });

// A shown image value is the condition's value whether it is listed, has an image or not: only an
// empty choice is Null. ("equals X" never turns into "blanks".)
TEST_F(FilterKindsTest, AnImageValueIsKeptListedOrNot) {
    auto* c = static_cast<TdxDBTreeListImageColumn*>(Column(TdxDBGridImageColumn::StaticClass(), "Volba"));
    TStringList values, descriptions, indexes;
    for (const char* v : {"1", "2", "3"}) values.Add(v);
    for (const char* d : {"jedna", "dva"}) descriptions.Add(d);
    indexes.Add("0");
    indexes.Add("obrázek");  // no number: no image for "2"
    c->SetValues(&values);
    c->SetDescriptions(&descriptions);
    c->SetImageIndexes(&indexes);
    c->SetDefaultImages(false);
    Start();
    struct Case {
        const char* shown;
        Variant value;
        const char* text;
    };
    const Case cases[] = {
        {"1", Variant("1"), "jedna"},  // listed, with an image
        {"2", Variant("2"), "dva"},  // listed, no image
        {"3", Variant("3"), "3"},  // listed, no description, no image
        {"9", Variant("9"), "9"},  // not listed
        {"", Variant::Null(), ""},
    };
    TdxInplaceEdit* edit = c->CreateFilterEdit(Form.get());
    for (const Case& k : cases) {
        c->SetFilterEditValue(edit, Variant(k.shown));
        Variant value;
        std::string text;
        c->GetFilterEditValue(edit, value, text);
        EXPECT_TRUE(Same(value, k.value)) << k.shown << ": " << Show(value);
        EXPECT_EQ(text, k.text) << k.shown;
    }
    Steps({[&](TfmCustomDialog* d) {
        d->OperatorCombo1->SetIndex(0);
        c->SetFilterEditValue(d->ValueEditor1, Variant("2"));
        return mrOk;
    }});
    Filter->CustomizeColumnFilter(c);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(Volba = '2')");
    EXPECT_EQ(Grid->Count(), 1);
}

// Spin and currency editors give Doubles; an empty editor is no value, so "equals" means "blanks"
// and not "= 0".
TEST_F(FilterKindsTest, NumberEditorsGiveDoublesAndAnEmptyOneIsNull) {
    auto* spin = Column(TdxDBGridSpinColumn::StaticClass(), "Pocet");
    auto* money = Column(TdxDBGridCurrencyColumn::StaticClass(), "Castka");
    Start();
    for (TdxDBTreeListColumn* c : {spin, money}) {
        TdxInplaceEdit* edit = c->CreateFilterEdit(Form.get());
        struct Case {
            Variant shown;
            Variant value;
            const char* text;
        };
        for (const Case& k : {Case{Variant(3), Variant(3.0), "3"}, Case{Variant::Null(), Variant::Null(), ""},
                 Case{Variant("7"), Variant(7.0), "7"}}) {
            c->SetFilterEditValue(edit, k.shown);
            Variant value;
            std::string text;
            c->GetFilterEditValue(edit, value, text);
            EXPECT_TRUE(Same(value, k.value)) << c->GetFieldName() << " " << Show(k.shown) << ": " << Show(value);
            EXPECT_EQ(text, k.text) << c->GetFieldName();
        }
    }
    Steps({[&](TfmCustomDialog* d) {
        d->OperatorCombo1->SetIndex(0);
        d->ValueEditor1->SetText("");
        return mrOk;
    }});
    Filter->CustomizeColumnFilter(spin);
    ASSERT_NE(Item(spin), nullptr);
    EXPECT_EQ(Item(spin)->Operator, dxOpIsNull);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(Pocet Is Null)");
    // An ordering with nothing entered is refused; the dialog stays open for a value.
    TestKit::TModalAnswerer answer;
    Steps({[&](TfmCustomDialog* d) {
               d->OperatorCombo1->SetIndex(2);
               d->ValueEditor1->SetText("");
               return mrOk;
           },
        [&](TfmCustomDialog* d) {
            d->ValueEditor1->SetText("100");
            return mrOk;
        }});
    Filter->CustomizeColumnFilter(money);
    ASSERT_EQ(answer.Texts().size(), 1u);
    EXPECT_NE(answer.Texts()[0].find("Invalid value"), std::string::npos);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(Pocet Is Null) AND (Castka > 100)");
}

// The time editor's value is the time of day it shows, as a date.
TEST_F(FilterKindsTest, TheTimeEditorGivesItsTimeOfDay) {
    auto* c = Column(TdxDBGridTimeColumn::StaticClass(), "Cas");
    Start();
    TdxInplaceEdit* edit = c->CreateFilterEdit(Form.get());
    struct Case {
        Variant shown;
        TDateTime time;
        const char* text;
    };
    const Case cases[] = {
        {Variant::FromDate(EncodeTime(8, 30, 0, 0)), EncodeTime(8, 30, 0, 0), "08:30:00"},
        {Variant::Null(), 0, "00:00:00"},
        // A moment with its date shows its time of day and keeps its date.
        {Variant::FromDate(EncodeDate(2024, 5, 12) + EncodeTime(14, 5, 9, 0)),
            EncodeDate(2024, 5, 12) + EncodeTime(14, 5, 9, 0), "14:05:09"},
    };
    for (const Case& k : cases) {
        c->SetFilterEditValue(edit, k.shown);
        Variant value;
        std::string text;
        c->GetFilterEditValue(edit, value, text);
        EXPECT_TRUE(Same(value, Variant::FromDate(k.time))) << Show(k.shown) << ": " << Show(value);
        EXPECT_EQ(text, k.text);
    }
}

// The lookup editor's key stays in the editor: stepping through the list never writes the record.
TEST_F(FilterKindsTest, TheLookupKeyStaysInTheFilterEditor) {
    auto* c = Column(TdxDBGridLookupColumn::StaticClass(), "Predmet");
    Start();
    auto* edit = static_cast<TdxInplaceLookupEdit*>(c->CreateFilterEdit(Form.get()));
    edit->SetParent(Form.get());
    c->SetFilterEditValue(edit, Variant(4));
    EXPECT_EQ(edit->GetText(), "Cizí jazyk");
    edit->Perform(WM_KEYDOWN, VK_UP, 0);
    Variant value;
    std::string text;
    c->GetFilterEditValue(edit, value, text);
    EXPECT_TRUE(Same(value, Variant(3))) << Show(value);
    EXPECT_EQ(text, "Chemie");
    Items->First();
    EXPECT_EQ(Items->FieldByName("PredmetID")->GetAsInteger(), 2);
    EXPECT_FALSE(IsEditMode(Items->State()));
    // The key is stored as it comes from the list, under the key field's name.
    Steps({[&](TfmCustomDialog* d) {
        d->OperatorCombo1->SetIndex(0);
        c->SetFilterEditValue(d->ValueEditor1, Variant(4));
        return mrOk;
    }});
    Filter->CustomizeColumnFilter(c);
    EXPECT_EQ(Filter->Criteria()->GetFilterText(), "(PredmetID = 4)");
    EXPECT_EQ(Filter->Criteria()->GetDisplayText(), "(Predmet = Cizí jazyk)");
    EXPECT_EQ(Grid->Count(), 1);
}

// What a user types is what OK stores: each editor's text is read after its validation.
TEST_F(FilterKindsTest, TypedValuesAreStoredInTheColumnsTerms) {
    struct Case {
        TClass cls;
        const char* field;
        const char* typed;
        const char* filterText;
    };
    const Case cases[] = {
        {TdxDBGridDateColumn::StaticClass(), "Datum", "1.6.2024", "(Datum = #2024-06-01#)"},
        {TdxDBGridSpinColumn::StaticClass(), "Pocet", "3", "(Pocet = 3)"},
        {TdxDBGridCurrencyColumn::StaticClass(), "Castka", "99,5", "(Castka = 99.5)"},
        {TdxDBGridTimeColumn::StaticClass(), "Cas", "09:15:00", "(Cas = #1899-12-30 09:15:00#)"},
        {TdxDBGridCalcColumn::StaticClass(), "Pocet", "3", "(Pocet = 3)"},
        {TdxDBGridPickColumn::StaticClass(), "Volba", "1", "(Volba = '1')"},
    };
    std::vector<TdxDBTreeListColumn*> columns;
    for (const Case& k : cases) columns.push_back(Column(k.cls, k.field, "Grid1" + std::to_string(columns.size())));
    Start();
    for (size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(cases[i].typed);
        Filter->Clear();
        Steps({[&](TfmCustomDialog* d) {
            d->OperatorCombo1->SetIndex(0);
            // The value typed on the keyboard into the shown dialog's value editor.
            TestKit::ShowAndActivate(d);
            gridinput::FocusOn(d->ValueEditor1);
            gridinput::Type(cases[i].typed);
            EXPECT_EQ(d->ValueEditor1->GetText(), cases[i].typed);
            EXPECT_TRUE(d->ValueEditor1->GetModified());
            return mrOk;
        }});
        Filter->CustomizeColumnFilter(columns[i]);
        EXPECT_EQ(Filter->Criteria()->GetFilterText(), cases[i].filterText);
        EXPECT_EQ(Grid->Count(), 1);  // Eva's record
    }
}

// A value chosen in the header's drop-down opens the dialog as "equals" that value in the kind's
// editor; OK without a change keeps the condition and the drop-down still marks the value.
TEST_F(FilterKindsTest, ADropDownValueTravelsThroughTheDialogUnchanged) {
    struct Case {
        const char* name;
        TClass cls;
        const char* field;
    };
    const Case cases[] = {
        {"date", TdxDBGridDateColumn::StaticClass(), "Datum"},
        {"check", TdxDBGridCheckColumn::StaticClass(), "Hotovo"},
        {"spin", TdxDBGridSpinColumn::StaticClass(), "Pocet"},
        {"currency", TdxDBGridCurrencyColumn::StaticClass(), "Castka"},
        {"time", TdxDBGridTimeColumn::StaticClass(), "Cas"},
        {"time on a date", TdxDBGridTimeColumn::StaticClass(), "Datum"},  // the day must stay
        {"lookup", TdxDBGridLookupColumn::StaticClass(), "Predmet"},
        {"pick", TdxDBGridPickColumn::StaticClass(), "Volba"},
    };
    std::vector<TdxDBTreeListColumn*> columns;
    for (const Case& k : cases) columns.push_back(Column(k.cls, k.field, "Grid1" + std::to_string(columns.size())));
    Start();
    for (size_t i = 0; i < columns.size(); ++i) {
        TdxDBTreeListColumn* c = columns[i];
        SCOPED_TRACE(cases[i].name);
        Filter->Clear();
        Grid->HeaderDropDownClick(c->GetIndex());
        TdxDBGridFilterPopupListBox* list = Grid->FilterDropDown();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->FilterValues.Count(), 2);
        const int chosen = list->FirstValueItem + 1;
        list->SetItemIndex(chosen);
        list->CloseUp(true);
        ASSERT_EQ(Grid->Count(), 1);
        const std::string text = Filter->Criteria()->GetFilterText();
        const Variant before = Item(c)->Value;
        Steps({[&](TfmCustomDialog* d) {
            EXPECT_EQ(d->OperatorCombo1->Index(), 0);
            return mrOk;
        }});
        Filter->CustomizeColumnFilter(c);
        // The dataset's text and the value stay (a currency value may come back as a Currency
        // where the node gave a Double); the display text is the editor's form of the value.
        EXPECT_EQ(Filter->Criteria()->GetFilterText(), text);
        EXPECT_TRUE(Item(c)->Value == before) << Show(Item(c)->Value) << " was " << Show(before);
        EXPECT_EQ(Grid->Count(), 1);
        Variant kept;
        EXPECT_EQ(Filter->GetColumnFilterKind(c, kept), dxfkValue);
        Grid->HeaderDropDownClick(c->GetIndex());
        EXPECT_EQ(Grid->FilterDropDown()->GetItemIndex(), chosen);
        Grid->FilterDropDown()->CloseUp(false);
    }
}

TEST_F(FilterKindsTest, Screenshots) {
    const char* dir = std::getenv("KAROMIL_SHOT_DIR");
    if (!dir) GTEST_SKIP() << "KAROMIL_SHOT_DIR not set";
    auto* date = Column(TdxDBGridDateColumn::StaticClass(), "Datum");
    date->SetCaption("Datum vydání");
    auto* check = static_cast<TdxDBGridCheckColumn*>(Column(TdxDBGridCheckColumn::StaticClass(), "Hotovo"));
    check->SetCaption("Hotovo");
    check->SetDisplayChecked("Ano");
    check->SetDisplayUnChecked("Ne");
    check->SetDisplayNull("(nevyplněno)");
    Start();
    Form->Show();
    auto shoot = [dir](TfmCustomDialog* d, const char* file) {
        d->Show();
        TestKit::ProcessEvents();
        TestKit::Grab(d).save(QString::fromStdString(std::string(dir) + "/" + file));
        d->Hide();
    };
    Steps({[&](TfmCustomDialog* d) {
        d->OperatorCombo1->SetIndex(3);
        date->SetFilterEditValue(d->ValueEditor1, Variant::FromDate(EncodeDate(2024, 5, 12)));
        d->OperatorCombo2->SetIndex(4);
        date->SetFilterEditValue(d->ValueEditor2, Variant::FromDate(EncodeDate(2024, 6, 30)));
        shoot(d, "filter_kinds_date.png");
        return mrCancel;
    }});
    Filter->CustomizeColumnFilter(date);
    Steps({[&](TfmCustomDialog* d) {
        d->OperatorCombo1->SetIndex(0);
        check->SetFilterEditValue(d->ValueEditor1, Variant(true));
        d->rbOr->SetChecked(true);
        d->OperatorCombo2->SetIndex(6);
        shoot(d, "filter_kinds_check.png");
        return mrCancel;
    }});
    Filter->CustomizeColumnFilter(check);
}

}  // namespace
}  // namespace kindtest
