// The rules of single column kinds, each as a table where it has cases: the empty date, the
// button styles, when a cell shows its drop-down button, image descriptions, the blob kind by
// field type, the check texts, the spin range from a float field, the time that keeps its date,
// the currency cell text, the hyperlink's HTML and the wrapper's borrowed index.

#include <gtest/gtest.h>

#include "tests/grid/dbgrid/ColumnKindsFixture.h"
#include "grid/editors/dxDateRoutines.h"
#include "platform/classes/StringList.h"
#include "platform/gui/ImageList.h"

namespace kindtest {
namespace {

// Fixture for the single-kind rules over the memory backend. Add casts AddColumn's result to the
// requested column kind. SetField changes one field of the record with ID 1.
class KindRules : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        Open(Backend::Memory);
    }
    template <class C>
    C* Add(const std::string& field) {
        return static_cast<C*>(AddColumn(C::StaticClass(), field));
    }
    // A Null value clears the field rather than storing a Null variant. The record is located
    // again after Post so the cursor stands on it whatever the post did.
    void SetField(const std::string& name, const Variant& value) {
        ASSERT_TRUE(Items->Locate("ID", Variant(1), {}));
        Items->Edit();
        if (value.IsNull()) Items->FieldByName(name)->Clear();
        else Items->FieldByName(name)->SetAsVariant(value);
        Items->Post();
        ASSERT_TRUE(Items->Locate("ID", Variant(1), {}));
    }
};

TEST_F(KindRules, TheEmptyDateIsMinus700000) {
    auto* c = Add<TdxDBGridDateColumn>("Datum");
    Bind();
    // The editor is made by the column itself, so LoadEditorValue and StoreEditValue below work on
    // the column's own editor kind.
    auto* e = static_cast<TdxInplaceDateEdit*>(c->CreateEditor(Form.get()));
    e->SetParent(Form.get());
    SetField("Datum", Variant::Null());
    Variant v;
    c->LoadEditorValue(Grid->Items(0), e, v);
    EXPECT_EQ(e->GetDate(), NullDate);
    struct Case {
        Variant Value;
        bool EqualToEmpty;
    };
    // A Null node value (an empty field's) compares without an error; a text that is no date
    // is equal to nothing.
    const Case cases[] = {{Variant::FromDate(NullDate), true}, {Variant::Null(), true},
        {Variant::FromDate(EncodeDate(2024, 5, 12)), false}, {Variant(std::string("pondělí")), false}};
    // Each case is compared against the field's current value, which SetField has just made Null.
    for (const Case& k : cases) EXPECT_EQ(c->IsCurrentValueEqual(k.Value), k.EqualToEmpty);
    SetField("Datum", Variant::FromDate(EncodeDate(2024, 5, 12)));
    EXPECT_TRUE(c->IsCurrentValueEqual(Variant::FromDate(EncodeDate(2024, 5, 12))));
    EXPECT_FALSE(c->IsCurrentValueEqual(Variant::Null()));
    // The editor's empty date clears the field.
    Items->Edit();
    e->SetDate(NullDate);
    c->StoreEditValue(Grid->Items(0), e, v);
    Items->Post();
    EXPECT_TRUE(Items->FieldByName("Datum")->IsNull());
}

TEST_F(KindRules, AButtonStyleSetsTheFirstButtonsKind) {
    auto* c = Add<TdxDBGridButtonColumn>("Odkaz");
    ASSERT_EQ(c->GetButtons()->Count(), 1);
    struct Case {
        TdxEditButtonStyle Style;
        int Count;
        TdxEditButtonKind Kind;
    };
    // ebsSimple removes the button altogether, so its kind is not checked. Every other style
    // leaves exactly one button whose kind matches the style.
    const Case cases[] = {
        {ebsSimple, 0, bkEllipsis}, {ebsDown, 1, bkDown}, {ebsGlyph, 1, bkGlyph}, {ebsEllipsis, 1, bkEllipsis}};
    for (const Case& k : cases) {
        c->SetEditButtonStyle(k.Style);
        // ASSERT stops the loop at the first wrong count, so GetItem(0) is never reached on an
        // empty button list.
        ASSERT_EQ(c->GetButtons()->Count(), k.Count);
        if (k.Count) {
            EXPECT_EQ(c->GetButtons()->GetItem(0)->GetKind(), k.Kind);
        }
    }
}

TEST_F(KindRules, WhichCellsShowTheDropDownButton) {
    auto* c = Add<TdxDBGridPickColumn>("Volba");
    Bind();
    TdxTreeListNode* focused = Grid->Items(0);
    TdxTreeListNode* other = Grid->Items(1);
    Grid->SetFocusedNode(focused);
    struct Case {
        TdxShowButtonStyle Style;
        bool Always;
        bool Focused, Other;
    };
    // With edgoShowButtonAlways set, sbDefault shows the button only in the focused cell, sbAlways
    // in every cell and sbNone in none. Without the option, no cell shows it whatever the style.
    const Case cases[] = {
        {sbDefault, true, true, false},
        {sbAlways, true, true, true},
        {sbNone, true, false, false},
        {sbDefault, false, false, false},
        {sbAlways, false, false, false},
    };
    for (const Case& k : cases) {
        // The label is the style times ten plus the flag, so each case traces under its own
        // number.
        SCOPED_TRACE(int(k.Style) * 10 + int(k.Always));
        const uint32_t view = Grid->GetOptionsView();
        // Only the edgoShowButtonAlways bit is toggled; the grid's other view options are kept as
        // they were.
        Grid->SetOptionsView(k.Always ? view | dxSet({edgoShowButtonAlways}) : view & ~dxSet({edgoShowButtonAlways}));
        c->SetShowButtonStyle(k.Style);
        EXPECT_EQ(c->IsButtonShown(focused), k.Focused);
        EXPECT_EQ(c->IsButtonShown(other), k.Other);
    }
}

TEST_F(KindRules, AnImageValueShowsItsDescription) {
    auto* c = Add<TdxDBGridImageColumn>("Volba");
    c->GetValues()->SetText("1\n2\n3");
    c->GetDescriptions()->SetText("výborný\nchvalitebný");  // the third value has none
    struct Case {
        const char* Value;
        const char* Shown;
    };
    // A value with no description shows itself, both "3", which lies past the description list,
    // and "5", which is no value at all. An empty value stays empty.
    const Case cases[] = {{"1", "výborný"}, {"2", "chvalitebný"}, {"3", "3"}, {"5", "5"}, {"", ""}};
    for (const Case& k : cases) {
        std::string text;
        c->GetValueDisplayText(k.Value, text);
        EXPECT_EQ(text, k.Shown);
    }
    Variant out(std::string("2"));
    // FormatOutputValue reports a change and replaces the stored value with its description.
    EXPECT_TRUE(c->FormatOutputValue(out));
    EXPECT_EQ(out.AsString(), "chvalitebný");
    // The image list goes away: the column forgets it.
    auto* images = new TImageList(Form.get());
    c->SetImages(images);
    // Deleting the list while the column still holds it must leave the column without a dangling
    // pointer.
    delete images;
    EXPECT_EQ(c->GetImages(), nullptr);
}

TEST_F(KindRules, TheBlobKindFollowsTheFieldType) {
    struct Case {
        TFieldType Type;
        TdxBlobKind Kind;
        TdxBlobValueKind Resolved;
    };
    // With bkAuto the kind is chosen from the field's blob type. An explicit kind wins over the
    // type, even when the two disagree.
    const Case cases[] = {
        {ftMemo, bkAuto, bvkMemo},
        {ftFmtMemo, bkAuto, bvkMemo},
        {ftGraphic, bkAuto, bvkPicture},
        {ftBlob, bkAuto, bvkBlob},
        {ftParadoxOle, bkAuto, bvkOle},
        {ftMemo, bkPict, bvkPicture},
        {ftGraphic, bkBlob, bvkBlob},
        {ftBlob, bkMemo, bvkMemo},
    };
    for (const Case& k : cases) {
        // A fresh field and column for each case, so no resolved kind carries over from the case
        // before.
        auto* field = new TBlobField(Form.get());
        field->SetBlobType(k.Type);
        auto* c = new TdxDBTreeListBlobColumn(Form.get());
        c->BindField(field);
        c->SetBlobKind(k.Kind);
        EXPECT_EQ(c->ResolvedBlobKind(), k.Resolved) << int(k.Type) << "/" << int(k.Kind);
    }
    // A column bound to no field resolves to a plain blob.
    EXPECT_EQ(TdxDBTreeListBlobColumn(Form.get()).ResolvedBlobKind(), bvkBlob);  // no field
}

TEST_F(KindRules, CheckTextsAndStates) {
    auto* c = Add<TdxDBGridCheckColumn>("Odkaz");
    struct Case {
        const char* Text;
        TdxCheckBoxState State;
    };
    // "true" and "false" are matched in any case. Anything else, including empty text, is the
    // grayed state.
    const Case cases[] = {{"True", cbsChecked}, {"tRUE", cbsChecked}, {"False", cbsUnchecked}, {"false", cbsUnchecked},
        {"", cbsGrayed}, {"ano", cbsGrayed}};
    for (const Case& k : cases) EXPECT_EQ(c->StateOf(k.Text), k.State) << k.Text;
    // Shown as the column's own texts, not as stored.
    std::string text;
    // Stored "true" is shown with the column's own capitalisation.
    c->GetDisplayText(nullptr, "true", text);
    EXPECT_EQ(text, "True");
    // The grid's display texts replace a state's text where set.
    c->SetDisplayChecked("splněno");
    // The checked text is replaced, while the unchecked state, with nothing set, keeps "False".
    c->GetValueDisplayText("TRUE", text);
    EXPECT_EQ(text, "splněno");
    c->GetValueDisplayText("False", text);
    EXPECT_EQ(text, "False");
}

TEST_F(KindRules, AToggledCheckBoxReportsItsStateText) {
    auto* c = Add<TdxDBGridCheckColumn>("Hotovo");
    Bind();
    auto* e = static_cast<TdxInplaceCheckEdit*>(c->CreateEditor(Form.get()));
    e->SetParent(Form.get());
    std::vector<std::string> toggles;
    // The handler runs with the column as sender, not the editor, and receives the new state's
    // text.
    c->OnToggleClick = [&](TObject* sender, const std::string& text, TdxCheckBoxState) {
        EXPECT_EQ(sender, c);
        toggles.push_back(text);
    };
    c->InitEditor(e);
    Variant v;
    c->LoadEditorValue(Grid->Items(0), e, v);
    // The first row's Hotovo is loaded as the checked state's integer.
    EXPECT_EQ(v.AsInteger(), int(cbsChecked));
    // Setting the state, with no click involved, fires the toggle event exactly once.
    e->SetState(cbsUnchecked);
    EXPECT_EQ(toggles, std::vector<std::string>{"False"});
}

TEST_F(KindRules, TheSpinRangeComesFromTheFloatField) {
    auto* ds = new TMemDataSet(Form.get());
    auto* f = new TFloatField(Form.get());
    f->SetFieldName("Vaha");
    f->MinValue = 0.5;
    f->MaxValue = 99.999;
    f->Precision = 4;
    f->SetDataSet(ds);
    auto* c = new TdxDBTreeListSpinColumn(Form.get());
    c->BindField(f);
    // The maximum follows the field's Precision of 4 significant digits: 99.999 rounds to 100.0.
    // The minimum of 0.5 is taken unchanged.
    EXPECT_DOUBLE_EQ(c->GetMaxValue(), 100.0);
    EXPECT_DOUBLE_EQ(c->GetMinValue(), 0.5);
    c->SetMinValue(0.5);  // the field's own minimum: nothing to store
    EXPECT_FALSE(c->IsMinValueStored());
    // A minimum differing from the field's is stored. The maximum was never set, so it stays
    // unstored.
    c->SetMinValue(1);
    EXPECT_TRUE(c->IsMinValueStored());
    EXPECT_FALSE(c->IsMaxValueStored());
}

TEST_F(KindRules, ATimeKeepsItsDate) {
    auto* ds = new TMemDataSet(Form.get());
    ds->FieldDefs()->Add("Kdy", ftDateTime);
    ds->Open();
    ds->Append();
    // The column is bound to the appended record's field directly, with no grid, so nullptr is
    // passed as the node below.
    auto* c = new TdxDBTreeListTimeColumn(Form.get());
    c->BindField(ds->FieldByName("Kdy"));
    auto* e = static_cast<TdxInplaceTimeEdit*>(c->CreateEditor(Form.get()));
    e->SetParent(Form.get());
    struct Case {
        Variant Stored;  // the field's value before
        TDateTime Expected;  // after 14:45 was entered
    };
    const TDateTime t = EncodeTime(14, 45, 0, 0);
    const TDateTime old = EncodeDate(1850, 3, 1);  // before 1899: its time counts backwards
    const Case cases[] = {
        {Variant::FromDate(EncodeDate(2024, 5, 12) + EncodeTime(8, 30, 0, 0)), EncodeDate(2024, 5, 12) + t},
        {Variant::FromDate(old - EncodeTime(8, 30, 0, 0)), old - t},
        {Variant::Null(), Date() + t},  // an empty date-time takes today, not 30.12.1899
    };
    for (const Case& k : cases) {
        TField* f = ds->FieldByName("Kdy");
        if (k.Stored.IsNull()) f->Clear();
        else f->SetAsVariant(k.Stored);
        Variant v;
        // The editor is loaded from the stored value first, so the store can keep its date part.
        // SetModified makes StoreEditValue write at all.
        c->LoadEditorValue(nullptr, e, v);
        e->SetTime(t);
        e->SetModified(true);
        c->StoreEditValue(nullptr, e, v);
        // The tolerance allows for floating-point error in adding the date and time fractions.
        EXPECT_NEAR(f->GetAsFloat(), k.Expected, 1e-6);
    }
    // Cancel drops the appended record.
    ds->Cancel();
}

TEST_F(KindRules, ACurrencyCellFormatsItsValue) {
    // A currency field formats itself; as a plain number the column's format applies.
    static_cast<TFloatField*>(Items->FieldByName("Castka"))->Currency = false;
    // With Currency off, the column's DisplayFormat applies instead of the field's currency
    // formatting.
    auto* c = Add<TdxDBGridCurrencyColumn>("Castka");
    c->SetDisplayFormat("0.00 'Kč'");
    c->NullString = "(nic)";
    Bind();
    struct Case {
        Variant Stored;
        const char* Shown;
    };
    // A Null value shows NullString in place of any formatting. A negative number keeps its sign
    // in front of the format.
    const Case cases[] = {{Variant(1234.5), "1234,50 Kč"}, {Variant::Null(), "(nic)"}, {Variant(-2.0), "-2,00 Kč"}};
    for (const Case& k : cases) {
        SetField("Castka", k.Stored);
        TdxTreeListCellViewData cell;
        cell.Node = Grid->Items(0);
        // The cell's text is filled from the grid before PrepareViewData turns it into the view
        // data's Value.
        Grid->GetNodeString(cell.Node, c->GetIndex(), cell.Text);
        c->PrepareViewData(*c->GetViewData(), cell, TRect{0, 0, 80, 18});
        EXPECT_EQ(c->GetViewData()->Value.AsString(), k.Shown);
    }
}

TEST_F(KindRules, AHyperlinkExportsAsAnEscapedAnchor) {
    auto* c = Add<TdxDBGridHyperLinkColumn>("Odkaz");
    struct Case {
        Variant Value;
        const char* Html;
    };
    // Both href and the link text are escaped: quotes, angle brackets and ampersands become
    // entities. Null gives an empty anchor.
    const Case cases[] = {
        {Variant(std::string("https://skola.example")), "<a href=\"https://skola.example\">https://skola.example</a>"},
        {Variant(std::string("x\"><script>a&b")),
            "<a href=\"x&quot;&gt;&lt;script&gt;a&amp;b\">x&quot;&gt;&lt;script&gt;a&amp;b</a>"},
        {Variant::Null(), "<a href=\"\"></a>"},
    };
    for (const Case& k : cases) {
        Variant v = k.Value;
        EXPECT_TRUE(c->FormatOutputValue(v, true));
        EXPECT_EQ(v.AsString(), k.Html);
    }
    Variant plain(std::string("a<b"));
    // With HTML off, nothing is formatted, the result is false and the value is left as it was.
    EXPECT_FALSE(c->FormatOutputValue(plain, false));
    EXPECT_EQ(plain.AsString(), "a<b");
    // The link font is the column's, underlined.
    EXPECT_TRUE(c->LinkFont()->GetStyle().Contains(fsUnderline));
}

TEST_F(KindRules, AWrapperLendsItsIndexAndTakesItBackOnFailure) {
    auto* wrapper = Add<TdxDBGridWrapperColumn>("Odkaz");
    auto* date = Add<TdxDBGridDateColumn>("Datum");
    Bind();
    TdxTreeListNode* node = Grid->Items(0);
    // Without a reference it is a plain column of its own field.
    std::string text;
    wrapper->GetNodeText(node, text);
    EXPECT_EQ(text, "https://skola.example/Jan");
    // Once the handler names a reference column, the wrapper's cell text is the date column's text
    // for the same node.
    wrapper->OnGetReferenceColumn = [&](TObject*, TdxTreeListNode*, TdxDBTreeListColumn*& c) { c = date; };
    wrapper->GetNodeText(node, text);
    EXPECT_EQ(text, Items->FieldByName("Datum")->DisplayText());
    // The date column works in the wrapper's cell while it lends it, and gets its own index
    // back even when the work fails.
    auto* editor = new TdxInplaceTextEdit(Form.get());
    editor->SetParent(Form.get());
    Variant v;
    Items->Edit();
    editor->SetText("not a date");
    // The text is no date, so the date column's store throws while working in the wrapper's cell.
    EXPECT_ANY_THROW(wrapper->StoreEditValue(node, editor, v));
    Items->Cancel();
    // The date column was added second, at index 1, and has it back after the failed store.
    EXPECT_EQ(date->GetIndex(), 1);
}

}  // namespace
}  // namespace kindtest
