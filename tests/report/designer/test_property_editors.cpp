// The inspector's rows and the standard property editors, over small published classes and over
// real report objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDesignerTexts.h"
#include "report/designer/frxPropertyEditor.h"
#include "report/designer/frxStdPropertyEditors.h"

namespace {

// Five values registered with their identifier names, so the Shade row can list them and the
// Shades set can unfold into one element row per value.
enum TInspShade { shRed, shGreen, shBlue, shAmber, shViolet };
KAROMIL_ENUM_TYPE(TInspShade, "shRed", "shGreen", "shBlue", "shAmber", "shViolet")
using TInspShades = TSet<TInspShade>;
// The test expects the Shades row to unfold into one boolean sub-row per element, in ordinal order
// (shRed first), not sorted by name as the top rows are.
KAROMIL_SET_TYPE(TInspShades, TInspShade)

// A persistent part with a property of its own.
class TInspBox : public TPersistent {
    // Publishes only Width, so a non-nil TInspSample::Box unfolds into exactly one sub-row, Width.
    KAROMIL_CLASS(TInspBox, TPersistent)
public:
    int32_t Width = 1;
};

// An object that publishes a property of nearly every kind the rows know.
class TInspSample : public TComponent {
    // Only the members listed in its property block below become candidate rows; the order of
    // members here does not matter, because the test expects the rows sorted by name.
    KAROMIL_CLASS(TInspSample, TComponent)
public:
    using TComponent::TComponent;
    int32_t Count = 0;
    double Ratio = 0;
    char Mark = 'a';
    std::string Caption;
    TInspShade Shade = shRed;
    TInspShades Shades;
    // Result, Key, Pointer and Color are registered below with explicit type info, which the first
    // test expects to select the modal-result, shortcut, cursor and colour editors instead of the
    // plain integer one.
    int32_t Result = 0;
    TShortCut Key = 0;
    TCursor Pointer = crDefault;
    TColor Color = clBlack;
    // A component reference: the test expects it to get TfrxComponentProperty and never any
    // sub-rows.
    TInspSample* Peer = nullptr;
    TInspBox* Box = nullptr;  // not owned; nil unless a test sets it
    int64_t Big = 0;  // a kind without a row
    TNotifyEvent OnPing;  // a method: never a row
    // Font is published through this getter/setter pair; SetFont copies into the font the sample
    // already holds, so GetFont keeps returning the same pointer, which the first test compares
    // with the Font sub-list's component.
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* f) { FFont->Assign(f); }

private:
    // Created with the sample, so GetFont is never null.
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
};

// Shares some names with TInspSample; Ratio is an integer here.
class TInspOther : public TComponent {
    KAROMIL_CLASS(TInspOther, TComponent)
public:
    using TComponent::TComponent;
    int32_t Count = 0;
    // An integer here but a double in TInspSample, so a common list over both classes drops Ratio
    // even though the name matches.
    int32_t Ratio = 0;
    std::string Caption;
};

// Hidden rows are registered for these two classes only.
class TInspHidden : public TInspSample {
    KAROMIL_CLASS(TInspHidden, TInspSample)
public:
    using TInspSample::TInspSample;
};
// Gets no registration of its own; the hidden-names test expects it to lose the same rows as
// TInspHidden.
class TInspHiddenChild : public TInspHidden {
    KAROMIL_CLASS(TInspHiddenChild, TInspHidden)
public:
    using TInspHidden::TInspHidden;
};

// Publishes itself: its rows must not unfold without end.
class TInspLoop : public TPersistent {
    KAROMIL_CLASS(TInspLoop, TPersistent)
public:
    int32_t Depth = 0;
    // Returns the object itself, so following Self leads back to the same object; building the
    // list must notice this and leave the Self row without sub-rows. SetSelf ignores its argument.
    TInspLoop* GetSelf() const { return const_cast<TInspLoop*>(this); }
    void SetSelf(TInspLoop*) {}
};
class TInspLoopHolder : public TComponent {
    KAROMIL_CLASS(TInspLoopHolder, TComponent)
public:
    using TComponent::TComponent;
    // Held by value, so the holder's Loop row always has an object to unfold, and that object's
    // Self row points back at it.
    TInspLoop Loop;
    TInspLoop* GetLoop() const { return const_cast<TInspLoop*>(&Loop); }
    void SetLoop(TInspLoop*) {}
};

}  // namespace

// The property blocks decide the published rows. Where KAROMIL_PROP_MEMBER gets a second argument,
// that type info is what selects the specialised editor; KAROMIL_PROP publishes through the
// Get/Set pair, and KAROMIL_EVENT publishes a method that gets no row.
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TInspBox, TPersistent, { KAROMIL_PROP_MEMBER(Width); })
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TInspSample, TComponent, {
    KAROMIL_PROP_MEMBER(Count);
    KAROMIL_PROP_MEMBER(Ratio);
    KAROMIL_PROP_MEMBER(Mark);
    KAROMIL_PROP_MEMBER(Caption);
    KAROMIL_PROP_MEMBER(Shade);
    KAROMIL_PROP_MEMBER(Shades);
    KAROMIL_PROP_MEMBER(Result, TypeInfoModalResult());
    KAROMIL_PROP_MEMBER(Key, TypeInfoShortCut());
    KAROMIL_PROP_MEMBER(Pointer, TypeInfoCursor());
    KAROMIL_PROP_MEMBER(Color, TypeInfoColor());
    KAROMIL_PROP_MEMBER(Peer);
    KAROMIL_PROP_MEMBER(Box);
    KAROMIL_PROP_MEMBER(Big);
    KAROMIL_PROP(Font);
    KAROMIL_EVENT(OnPing, "TNotifyEvent");
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TInspOther, TComponent, {
    KAROMIL_PROP_MEMBER(Count);
    KAROMIL_PROP_MEMBER(Ratio);
    KAROMIL_PROP_MEMBER(Caption);
})
KAROMIL_IMPLEMENT_CLASS(TInspHidden, TInspSample)
KAROMIL_IMPLEMENT_CLASS(TInspHiddenChild, TInspHidden)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TInspLoop, TPersistent, {
    KAROMIL_PROP_MEMBER(Depth);
    KAROMIL_PROP(Self);
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TInspLoopHolder, TComponent, { KAROMIL_PROP(Loop); })

namespace {

// Each test starts with the standard editors and the designer texts registered, and owns a fresh
// TInspSample that has no owner.
class PropertyEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before every test, so both registrations are called repeatedly in one process.
        frxRegisterStandardPropertyEditors();
        frxRegisterDesignerTexts();
    }
    // Keeps the list's own order, so comparing the result against a vector checks the sorting as
    // well as which rows exist.
    static std::vector<std::string> Names(const TfrxPropertyList* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->Count(); ++i) out.push_back(list->Items(i)->Editor->GetName());
        return out;
    }
    // EXPECT_NE records a missing row without stopping the test and still returns null, so a
    // caller that dereferences the result has to check it first.
    static TfrxPropertyItem* Row(const TfrxPropertyList* list, const std::string& name) {
        TfrxPropertyItem* row = list->Find(name);
        EXPECT_NE(row, nullptr) << name;
        return row;
    }
    // GetValues fills the editor's Values list first; its strings are then copied out in list
    // order.
    static std::vector<std::string> ValuesOf(TfrxPropertyEditor* editor) {
        editor->GetValues();
        std::vector<std::string> out;
        for (int i = 0; i < editor->Values()->Count(); ++i) out.push_back(editor->Values()->Strings(i));
        return out;
    }
    // Returns the message of the framework Exception the action raises, or a marker when nothing
    // is raised, so one EXPECT_EQ can check both that a refusal happened and what its localized
    // text is. Other exception types propagate.
    static std::string MessageOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const Exception& e) {
            return e.Message();
        }
        return "(nothing raised)";
    }
    // Box is not owned, so a test may point it at a local box, as long as nothing reads Box after
    // that box is destroyed.
    TInspSample Sample{nullptr};
};

// Checks the row names, sorted alphabetically; the editor class each kind gets; that every editor
// targets the sample; and that every row starts collapsed.
TEST_F(PropertyEditorTest, OneObjectGetsARowPerListedPropertySortedWithItsEditor) {
    TfrxPropertyList list;
    list.SetComponent(&Sample);
    // Big (Int64) and OnPing (a method) have no row; Name and Tag come from TComponent.
    EXPECT_EQ(Names(&list),
        (std::vector<std::string>{"Box", "Caption", "Color", "Count", "Font", "Key", "Mark", "Name", "Peer", "Pointer",
            "Ratio", "Result", "Shade", "Shades", "Tag"}));
    // The expected editor class for each row name; Tag is left unchecked.
    const struct {
        const char* Name;
        TClass Editor;
    } cases[] = {
        {"Box", TfrxClassProperty::StaticClass()},
        {"Caption", TfrxStringProperty::StaticClass()},
        {"Color", TfrxColorProperty::StaticClass()},
        {"Count", TfrxIntegerProperty::StaticClass()},
        {"Font", TfrxFontProperty::StaticClass()},
        {"Key", TfrxShortCutProperty::StaticClass()},
        {"Mark", TfrxCharProperty::StaticClass()},
        {"Name", TfrxNameProperty::StaticClass()},
        {"Peer", TfrxComponentProperty::StaticClass()},
        {"Pointer", TfrxCursorProperty::StaticClass()},
        {"Ratio", TfrxFloatProperty::StaticClass()},
        {"Result", TfrxModalResultProperty::StaticClass()},
        {"Shade", TfrxEnumProperty::StaticClass()},
        {"Shades", TfrxSetProperty::StaticClass()},
    };
    for (const auto& c : cases) {
        TfrxPropertyItem* row = Row(&list, c.Name);
        // ASSERT stops the test on a missing row, because Row only records the failure.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Editor->ClassType(), c.Editor) << c.Name;
        EXPECT_EQ(row->Editor->Component(), &Sample);
        EXPECT_FALSE(row->Expanded);
    }
    // Sub-rows: five set elements in ordinal order; the font's own properties with the two
    // registered font editors; the nil Box and the component reference have none.
    TfrxPropertyList* shades = Row(&list, "Shades")->SubProperty;
    ASSERT_NE(shades, nullptr);
    EXPECT_EQ(Names(shades), (std::vector<std::string>{"shRed", "shGreen", "shBlue", "shAmber", "shViolet"}));
    // The sub-list links back to the list that holds it.
    EXPECT_EQ(shades->Parent, &list);
    TfrxPropertyList* font = Row(&list, "Font")->SubProperty;
    ASSERT_NE(font, nullptr);
    // The font sub-list edits the font object itself, not the sample.
    EXPECT_EQ(font->GetComponent(), Sample.GetFont());
    EXPECT_EQ(Row(font, "Name")->Editor->ClassType(), TfrxFontNameProperty::StaticClass());
    EXPECT_EQ(Row(font, "Charset")->Editor->ClassType(), TfrxFontCharsetProperty::StaticClass());
    // Style is itself a set, so it unfolds into one sub-row per font style element.
    EXPECT_EQ(Row(font, "Style")->SubProperty->Count(), 4);
    EXPECT_EQ(Row(&list, "Box")->SubProperty, nullptr);
    EXPECT_EQ(Row(&list, "Peer")->SubProperty, nullptr);

    TInspBox box;
    Sample.Box = &box;
    // Sub-rows are built inside SetComponent, so the list has to be rebuilt before the newly set
    // Box shows its Width row.
    list.SetComponent(&Sample);
    ASSERT_NE(Row(&list, "Box")->SubProperty, nullptr);
    EXPECT_EQ(Names(Row(&list, "Box")->SubProperty), (std::vector<std::string>{"Width"}));
    // A null component empties the list.
    list.SetComponent(nullptr);
    EXPECT_EQ(list.Count(), 0);
}

// Building must stop after unfolding Loop once; otherwise the Self row would unfold into the same
// object again and again.
TEST_F(PropertyEditorTest, AnObjectThatPublishesItselfGetsNoEndlessSubRows) {
    TInspLoopHolder holder(nullptr);
    TfrxPropertyList list;
    list.SetComponent(&holder);
    TfrxPropertyList* loop = Row(&list, "Loop")->SubProperty;
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(Names(loop), (std::vector<std::string>{"Depth", "Self"}));
    EXPECT_EQ(Row(loop, "Self")->SubProperty, nullptr);
}

// With objects of different classes, a row survives only when its name and kind match in every
// object and its editor allows multi-select. Example: Count is 5 and 9, the row shows the first
// object's 5, and writing 12 sets both.
TEST_F(PropertyEditorTest, CommonRowsOfSeveralObjectsShareKindAndNameAndWriteToEach) {
    TInspOther other(nullptr);
    Sample.Count = 5;
    other.Count = 9;
    auto list = frxBuildCommonPropertyList({&Sample, &other});
    ASSERT_NE(list, nullptr);
    // Ratio differs in kind, Name has no eaMultiSelect, the rest are the sample's own.
    EXPECT_EQ(Names(list.get()), (std::vector<std::string>{"Caption", "Count", "Tag"}));
    TfrxPropertyEditor* count = Row(list.get(), "Count")->Editor;
    ASSERT_EQ(count->Components.size(), 2u);
    EXPECT_EQ(count->GetValue(), "5");
    count->SetValue("12");
    EXPECT_EQ(Sample.Count, 12);
    EXPECT_EQ(other.Count, 12);

    // An empty selection gives no list at all.
    EXPECT_EQ(frxBuildCommonPropertyList({}), nullptr);
    // One object: no intersection, so the name row is there.
    auto single = frxBuildCommonPropertyList({&Sample});
    EXPECT_NE(single->Find("Name"), nullptr);
}

TEST_F(PropertyEditorTest, MergingSubRowsStopsAtTheShorterList) {
    // The first object's Box holds an object with a row, the second's holds nil: the pairing of
    // sub-rows has nothing to pair and must not read past the second list.
    TInspSample second(nullptr);
    TInspBox box;
    Sample.Box = &box;
    auto list = frxBuildCommonPropertyList({&Sample, &second});
    TfrxPropertyItem* boxRow = Row(list.get(), "Box");
    ASSERT_NE(boxRow->SubProperty, nullptr);
    EXPECT_EQ(boxRow->Editor->Components.size(), 2u);
    // Width serves only the first sample's box, since the second's Box is nil.
    EXPECT_EQ(boxRow->SubProperty->Items(0)->Editor->Components.size(), 1u);
    // Set elements pair by position: writing one element reaches both objects.
    TfrxPropertyEditor* green = Row(list.get(), "Shades")->SubProperty->Items(1)->Editor;
    green->SetValue("true");
    EXPECT_TRUE(Sample.Shades.Contains(shGreen));
    EXPECT_TRUE(second.Shades.Contains(shGreen));
}

TEST_F(PropertyEditorTest, ObjectsOfOneClassJoinTheFirstsRowsInSelectionOrder) {
    // Three samples: the rows are the class's, each editor serves the three in the order
    // selected, and a held object's sub-rows serve the held objects that exist.
    TInspSample second(nullptr), third(nullptr);
    TInspBox first, last;
    Sample.Box = &first;
    third.Box = &last;
    // Distinct counts show which object GetValue reads: the first one selected (1), while SetValue
    // writes all three.
    Sample.Count = 1, second.Count = 2, third.Count = 3;
    auto list = frxBuildCommonPropertyList({&Sample, &second, &third});
    ASSERT_NE(list, nullptr);
    // With several objects of the same class the Name row is still dropped.
    EXPECT_EQ(list->Find("Name"), nullptr);
    TfrxPropertyEditor* count = Row(list.get(), "Count")->Editor;
    EXPECT_EQ(count->Components, (std::vector<TPersistent*>{&Sample, &second, &third}));
    EXPECT_EQ(count->GetValue(), "1");
    count->SetValue("7");
    EXPECT_EQ(second.Count, 7);
    EXPECT_EQ(third.Count, 7);
    TfrxPropertyItem* box = Row(list.get(), "Box");
    ASSERT_NE(box->SubProperty, nullptr);
    // The second sample's Box is nil, so Width serves only first and last, kept in selection
    // order.
    EXPECT_EQ(box->SubProperty->Items(0)->Editor->Components, (std::vector<TPersistent*>{&first, &last}));
    box->SubProperty->Items(0)->Editor->SetValue("4");
    EXPECT_EQ(first.Width, 4);
    EXPECT_EQ(last.Width, 4);
    // Items(2) is shBlue; set elements pair by position, so this editor serves all three samples.
    TfrxPropertyEditor* blue = Row(list.get(), "Shades")->SubProperty->Items(2)->Editor;
    EXPECT_EQ(blue->Components.size(), 3u);
    blue->SetValue("true");
    EXPECT_TRUE(third.Shades.Contains(shBlue));

    // With an object of another class among them, the rows are those all three share.
    TInspOther other(nullptr);
    // An object of another class reduces the rows to Caption, Count and Tag; Components still
    // follows the selection order, including the other-class object.
    auto mixed = frxBuildCommonPropertyList({&Sample, &other, &second});
    EXPECT_EQ(Names(mixed.get()), (std::vector<std::string>{"Caption", "Count", "Tag"}));
    EXPECT_EQ(Row(mixed.get(), "Count")->Editor->Components, (std::vector<TPersistent*>{&Sample, &other, &second}));
    // Clears the pointers to the local boxes, so neither sample is left holding a box that is
    // destroyed before it.
    Sample.Box = nullptr;
    third.Box = nullptr;
}

TEST_F(PropertyEditorTest, HiddenNamesLeaveTheClassAndItsDescendantsOnly) {
    // Takes a class and a semicolon-separated list of names, trailing semicolon included. The
    // registration stays in effect for later tests, but those use other classes.
    frxHideInspectorProperties(TInspHidden::StaticClass(), "Shades;Font;");
    TInspHidden hidden(nullptr);
    TInspHiddenChild child(nullptr);
    for (TPersistent* object : std::vector<TPersistent*>{&hidden, &child}) {
        TfrxPropertyList list;
        list.SetComponent(object);
        EXPECT_EQ(list.Find("Shades"), nullptr) << object->ClassName();
        EXPECT_EQ(list.Find("Font"), nullptr) << object->ClassName();
        EXPECT_NE(list.Find("Count"), nullptr);
    }
    TfrxPropertyList plain;
    plain.SetComponent(&Sample);
    EXPECT_NE(plain.Find("Shades"), nullptr);
    EXPECT_NE(plain.Find("Font"), nullptr);
}

// Accepts both comma and point as the decimal separator whatever FormatSettings says, and ignores
// surrounding spaces. Text that mixes both separators, or is not a number, raises EConvertError.
TEST_F(PropertyEditorTest, FloatTextReadsCommaAndPointUnderAnyLocale) {
    TFormatSettings& fs = FormatSettings();
    const TFormatSettings saved = fs;
    // FormatSettings is shared by the whole process; restoring it on scope exit keeps the changed
    // separator from leaking into later tests, even if the loop throws.
    auto restore = OnScopeExit([&] { fs = saved; });
    for (char32_t separator : {U',', U'.'}) {
        fs.DecimalSeparator = separator;
        EXPECT_DOUBLE_EQ(frxInspectorStrToFloat("  12,5 "), 12.5);
        EXPECT_DOUBLE_EQ(frxInspectorStrToFloat("12.5"), 12.5);
        EXPECT_THROW(frxInspectorStrToFloat("1,234.5"), EConvertError);
        EXPECT_THROW(frxInspectorStrToFloat("dvanáct"), EConvertError);
    }
}

// Edit moves the value to the next entry of the sorted value list and wraps around: shViolet is
// the last entry, so it goes to shAmber, then to shBlue.
TEST_F(PropertyEditorTest, EditStepsThroughTheValueListAndWraps) {
    TfrxPropertyList list;
    list.SetComponent(&Sample);
    TfrxPropertyEditor* shade = Row(&list, "Shade")->Editor;
    // Sorted: shAmber shBlue shGreen shRed shViolet.
    Sample.Shade = shViolet;
    EXPECT_TRUE(shade->Edit());
    EXPECT_EQ(Sample.Shade, shAmber);
    EXPECT_TRUE(shade->Edit());
    EXPECT_EQ(Sample.Shade, shBlue);
    // A value outside the list sets the first item; an editor without a list does nothing.
    TfrxPropertyEditor* result = Row(&list, "Result")->Editor;
    // 42 is not in the modal-result list, so Edit picks the first entry, which stores 0.
    Sample.Result = 42;
    EXPECT_TRUE(result->Edit());
    EXPECT_EQ(Sample.Result, 0);
    // The integer editor has no value list, so Edit returns false and changes nothing.
    EXPECT_FALSE(Row(&list, "Count")->Editor->Edit());
    // A set element row toggles on each Edit: off to on, then on to off.
    TfrxPropertyEditor* element = Row(&list, "Shades")->SubProperty->Items(0)->Editor;
    EXPECT_TRUE(element->Edit());
    EXPECT_TRUE(Sample.Shades.Contains(shRed));
    EXPECT_TRUE(element->Edit());
    EXPECT_FALSE(Sample.Shades.Contains(shRed));
}

// The cases run in order on the same sample, so each row keeps the value from the previous
// accepted case; a refused text must leave that value as it was.
TEST_F(PropertyEditorTest, TextsAreShownAndAcceptedByEachEditor) {
    TfrxPropertyList list;
    list.SetComponent(&Sample);
    // The text that frxRegisterDesignerTexts registers for the invalid-value key; the refusals are
    // compared against it.
    const std::string invalid = "Neplatná hodnota vlastnosti";
    // Row, text typed, text shown afterwards ("!" + message: the text is refused with it).
    const struct {
        const char* Row;
        const char* Typed;
        // Shown starting with "!" marks a refusal: "!prInvProp" means the localized invalid-value
        // message, and "!convert" means EConvertError.
        std::string Shown;
    } cases[] = {
        {"Mark", " ", "#32"},
        {"Mark", "A", "A"},
        {"Mark", "#9", "#9"},
        {"Mark", "", "#0"},
        {"Mark", "AB", "!prInvProp"},
        {"Mark", "#x", "!convert"},
        {"Shade", "SHBLUE", "shBlue"},
        {"Shade", "shOrange", "!prInvProp"},
        {"Result", "mrCancel", "mrCancel"},
        {"Result", "mryes", "mrYes"},
        {"Result", "42", "42"},
        {"Result", "-1", "-1"},
        {"Result", "", "mrNone"},
        {"Key", "Ctrl+S", "Ctrl+S"},
        {"Key", "(none)", "(None)"},
        {"Key", "", "(None)"},
        {"Pointer", "crHourGlass", "crHourGlass"},
        {"Pointer", "51", "51"},
        {"Color", "clred", "clRed"},
        {"Color", "$00123456", "$00123456"},
        {"Color", "modrá", "!convert"},
        {"Count", "7", "7"},
        {"Count", "sedm", "!convert"},
        {"Ratio", "2,5", FloatToStr(2.5)},
        {"Caption", "Příliš žluťoučký kůň", "Příliš žluťoučký kůň"},
    };
    for (const auto& c : cases) {
        TfrxPropertyEditor* editor = Row(&list, c.Row)->Editor;
        const std::string before = editor->GetValue();
        const std::string shown = c.Shown;
        // For Mark, a space shows as #32, and "#" followed by digits is read as a character code;
        // the Ratio case expects FloatToStr's output, so it follows the current locale.
        if (shown[0] != '!') {
            editor->SetValue(c.Typed);
            EXPECT_EQ(editor->GetValue(), shown) << c.Row << " <- '" << c.Typed << "'";
        } else if (shown == "!prInvProp") {
            EXPECT_EQ(MessageOf([&] { editor->SetValue(c.Typed); }), invalid) << c.Row << " <- " << c.Typed;
            // After a refusal the row must still show the value it had before the typed text.
            EXPECT_EQ(editor->GetValue(), before);
        } else {
            EXPECT_THROW(editor->SetValue(c.Typed), EConvertError) << c.Row << " <- " << c.Typed;
            EXPECT_EQ(editor->GetValue(), before);
        }
    }
    // The last accepted text for Mark, Result and Key was empty, which those editors store as
    // zero.
    EXPECT_EQ(Sample.Mark, '\0');
    EXPECT_EQ(Sample.Result, 0);
    EXPECT_EQ(Sample.Key, 0);
}

// The set summary is read-only and lists the members in brackets with no spaces. Element rows
// accept true in any case, show True or False, and refuse other text with the invalid-value
// message. Example: setting Items(1) and Items(4) gives "[shGreen,shViolet]".
TEST_F(PropertyEditorTest, SetSummaryFollowsItsElementRows) {
    TfrxPropertyList list;
    list.SetComponent(&Sample);
    TfrxPropertyItem* shades = Row(&list, "Shades");
    EXPECT_EQ(shades->Editor->GetValue(), "[]");
    TfrxPropertyEditor* green = shades->SubProperty->Items(1)->Editor;
    EXPECT_EQ(green->GetValue(), "False");
    green->SetValue("true");
    EXPECT_EQ(green->GetValue(), "True");
    shades->SubProperty->Items(4)->Editor->SetValue("TRUE");
    EXPECT_EQ(shades->Editor->GetValue(), "[shGreen,shViolet]");
    EXPECT_EQ(MessageOf([&] { green->SetValue("ano"); }), "Neplatná hodnota vlastnosti");
    EXPECT_TRUE(shades->Editor->GetAttributes().Contains(eaReadOnly));
    // The font's style shows in the same way.
    Sample.GetFont()->SetStyle({fsBold, fsItalic});
    EXPECT_EQ(Row(Row(&list, "Font")->SubProperty, "Style")->Editor->GetValue(), "[fsBold,fsItalic]");
}

TEST_F(PropertyEditorTest, ValueListsOfTheListEditors) {
    TfrxPropertyList list;
    list.SetComponent(&Sample);
    const std::vector<std::string> shortcuts = ValuesOf(Row(&list, "Key")->Editor);
    // The shortcut list is "(None)" followed by every entry of frxInspectorShortCuts, hence one
    // more than that list's size.
    ASSERT_EQ(shortcuts.size(), frxInspectorShortCuts().size() + 1);
    EXPECT_EQ(shortcuts.front(), "(None)");
    EXPECT_EQ(shortcuts[1], "Ctrl+A");
    EXPECT_EQ(shortcuts.back(), ShortCutToText(TShortCut(int(scShift) | int(scAlt) | int(VK_BACK))));
    // Every listed shortcut reads back to itself.
    for (TShortCut sc : frxInspectorShortCuts()) EXPECT_EQ(TextToShortCut(ShortCutToText(sc)), sc) << sc;
    // The modal-result list matches frxModalResultNames exactly, in its order.
    EXPECT_EQ(ValuesOf(Row(&list, "Result")->Editor), frxModalResultNames());
    // The enum's values are sorted by name.
    EXPECT_EQ(ValuesOf(Row(&list, "Shade")->Editor),
        (std::vector<std::string>{"shAmber", "shBlue", "shGreen", "shRed", "shViolet"}));
    const std::vector<std::string> colours = ValuesOf(Row(&list, "Color")->Editor);
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.front(), "clBlack");  // identifier order, not sorted
    EXPECT_EQ(colours.back(), "clDefault");
    const std::vector<std::string> charsets = ValuesOf(Row(Row(&list, "Font")->SubProperty, "Charset")->Editor);
    EXPECT_NE(std::find(charsets.begin(), charsets.end(), "EASTEUROPE_CHARSET"), charsets.end());
    TfrxPropertyEditor* charset = Row(Row(&list, "Font")->SubProperty, "Charset")->Editor;
    // The charset name is matched ignoring case and stored as the font's numeric charset.
    charset->SetValue("easteurope_charset");
    EXPECT_EQ(Sample.GetFont()->GetCharset(), 238);
    // A plain number is accepted as well and shown back as typed.
    charset->SetValue("7");
    EXPECT_EQ(charset->GetValue(), "7");
}

// Edit opens a colour dialog through the dialog hook, and the hook always answers clTeal. The
// value is written, and Edit returns true, only when the dialog is accepted.
TEST_F(PropertyEditorTest, ColourDialogWritesOnlyWhenConfirmed) {
    TfrxPropertyList list;
    list.SetComponent(&Sample);
    TfrxPropertyEditor* colour = Row(&list, "Color")->Editor;
    bool accept = false;
    SetDialogHook([&](TDialogCall& call) {
        EXPECT_EQ(call.Kind, TDialogCall::dkColor);
        call.Accepted = accept;
        call.Color = clTeal;
    });
    // The hook captures locals, so it is cleared at scope exit, before those locals go away.
    auto unhook = OnScopeExit([] { SetDialogHook(nullptr); });
    EXPECT_FALSE(colour->Edit());
    EXPECT_EQ(Sample.Color, clBlack);
    accept = true;
    EXPECT_TRUE(colour->Edit());
    EXPECT_EQ(Sample.Color, clTeal);
}

TEST_F(PropertyEditorTest, ComponentReferenceOffersFittingObjectsOfThePage) {
    TfrxReport report;
    // The pages, bands and memos are created with new and handed to their owners; nothing here
    // deletes them.
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page1");
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    auto* child = new TfrxChild(page);
    child->SetName("Child1");
    auto* memo = new TfrxMemoView(band);
    memo->SetName("Memo1");
    auto* other = new TfrxReportPage(&report);
    other->SetName("Page2");
    auto* farChild = new TfrxChild(other);
    farChild->SetName("Child2");

    TfrxPropertyList list;
    list.SetComponent(band);
    TfrxPropertyEditor* editor = Row(&list, "Child")->Editor;
    // Only children of the band's own page, never the band itself.
    EXPECT_EQ(ValuesOf(editor), (std::vector<std::string>{"Child1"}));
    editor->SetValue("child2");  // the whole report is searched for a typed name
    EXPECT_EQ(band->GetChild(), farChild);
    EXPECT_EQ(editor->GetValue(), "Child2");
    // Memo1 exists but is refused for Child, and Nikdo is a name that no object has; both raise
    // the invalid-value message.
    EXPECT_EQ(MessageOf([&] { editor->SetValue("Memo1"); }), "Neplatná hodnota vlastnosti");
    EXPECT_EQ(MessageOf([&] { editor->SetValue("Nikdo"); }), "Neplatná hodnota vlastnosti");
    // Empty text clears the reference.
    editor->SetValue("");
    EXPECT_EQ(band->GetChild(), nullptr);
}

// Two memos share their Font sub-rows, so Size writes to both fonts. Left accepts a comma as the
// decimal separator, in the same way as frxInspectorStrToFloat.
TEST_F(PropertyEditorTest, TwoMemosShareTheirRowsButNotTheName) {
    TfrxReport report;
    auto* page = new TfrxReportPage(&report);
    auto* a = new TfrxMemoView(page);
    a->SetName("Memo1");
    auto* b = new TfrxMemoView(page);
    b->SetName("Memo2");
    auto list = frxBuildCommonPropertyList({a, b});
    EXPECT_EQ(list->Find("Name"), nullptr);
    TfrxPropertyItem* font = Row(list.get(), "Font");
    ASSERT_NE(font->SubProperty, nullptr);
    Row(font->SubProperty, "Size")->Editor->SetValue("14");
    EXPECT_EQ(a->GetFont()->GetSize(), 14);
    EXPECT_EQ(b->GetFont()->GetSize(), 14);
    Row(list.get(), "Left")->Editor->SetValue("2,5");
    EXPECT_DOUBLE_EQ(a->GetLeft(), 2.5);
    EXPECT_DOUBLE_EQ(b->GetLeft(), 2.5);
}

TEST_F(PropertyEditorTest, ComponentEditorBaseDoesNothingAndAddsMenuItems) {
    TMenu menu(nullptr);
    // Built with its first two arguments null and a menu. The base class reports no editor and
    // does nothing on Edit or ExecuteMenuItem. AddMenuItem appends an item owned by the menu, with
    // the given caption, tag and checked state.
    TfrxComponentEditor editor(nullptr, nullptr, &menu);
    EXPECT_FALSE(editor.HasEditor());
    EXPECT_FALSE(editor.Edit());
    EXPECT_FALSE(editor.ExecuteMenuItem(1, true));
    TMenuItem* item = editor.AddMenuItem("Roztáhnout", 7, true);
    ASSERT_EQ(menu.GetItems()->Count(), 1);
    EXPECT_EQ(menu.GetItems()->Items(0), item);
    EXPECT_EQ(item->GetCaption(), "Roztáhnout");
    EXPECT_EQ(item->GetTag(), 7);
    EXPECT_TRUE(item->GetChecked());
    EXPECT_EQ(item->GetOwner(), &menu);
}

TEST_F(PropertyEditorTest, DesignerTextsAnswerTheirKeysAndLocalizeWindows) {
    // After frxRegisterDesignerTexts the resources answer the registered keys. An unknown key
    // comes back as the key itself, keys are matched exactly as written (trailing space included),
    // and a form's key returns Name.Property=value lines separated by CRLF.
    TfrxResources* res = frxGetResources();
    EXPECT_EQ(res->Get("oiProp"), "Vlastnosti");
    EXPECT_EQ(res->Get("oiEvent"), "Události");
    EXPECT_EQ(res->Get("prNotAssigned"), "(Nepřiřazeno)");
    EXPECT_EQ(res->Get("CreateOleObjekt "), "Vytvoří objekt OLE");
    EXPECT_EQ(res->Get("nothingLikeThis"), "nothingLikeThis");
    EXPECT_EQ(res->Get("TfrxDataTreeForm"),
        "Caption=Strom dat\r\nDataTS.Caption=Data\r\nVariablesTS.Caption=Proměnné\r\nFunctionsTS.Caption=Funkce\r\n"
        "InsFieldCB.Caption=Vytvořit pole\r\nInsCaptionCB.Caption=Vytvořit nadpis\r\n");
}

}  // namespace
