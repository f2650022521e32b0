// The lookup column's editor over the subjects: the popup list shows the other table's rows
// and writes the chosen key; typing searches the list (Czech letters, any case), completes the
// text, drops a character that matches nothing and takes characters back with Backspace; the
// filter's editor steps through the list without opening it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "tests/grid/dbgrid/ColumnKindsFixture.h"
#include "grid/dbgrid/dxDBEdtr.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/Strings.h"
#include "tests/grid/RealInput.h"

namespace kindtest {
namespace {

class LookupEditTest : public KindsFixture, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        Open(GetParam());
        AddColumn(TdxDBGridMaskColumn::StaticClass(), "Odkaz");
        Column = static_cast<TdxDBGridLookupColumn*>(AddColumn(TdxDBGridLookupColumn::StaticClass(), "Predmet"));
        ShowForEditing();
        ASSERT_TRUE(Items->Locate("ID", Variant(1), {}));
    }
    TdxInplaceLookupEdit* Edit() {
        Grid->ShowEditor();
        auto* e = dynamic_cast<TdxInplaceLookupEdit*>(Grid->GetInplaceEdit());
        EXPECT_NE(e, nullptr);
        return e;
    }
    // Keys and characters as the keyboard sends them to the focused editor.
    void Type(TdxInplaceEdit* e, const std::string& text) {
        gridinput::FocusOn(e);
        gridinput::Type(text);
    }
    void Press(TdxInplaceEdit* e, WORD key) {
        gridinput::FocusOn(e);
        gridinput::Press(key);
    }
    void Backspace(TdxInplaceEdit* e) { Press(e, VK_BACK); }
    int Key() {
        return Items->FieldByName("PredmetID")->IsNull() ? 0 : Items->FieldByName("PredmetID")->GetAsInteger();
    }
    std::string Selected(TdxInplaceLookupEdit* e) {
        return Utf8Copy(e->GetText(), e->GetSelStart() + 1, e->GetSelLength());
    }

    TdxDBGridLookupColumn* Column = nullptr;
};

TEST_P(LookupEditTest, TheListShowsTheSubjectsAndWritesTheChosenKey) {
    // The column's value in a row is the key of the looked-up record, not its text.
    Variant key;
    Column->GetNodeValue(Grid->Items(0), key);
    EXPECT_EQ(key.AsInteger(), 2);
    TdxInplaceLookupEdit* e = Edit();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetText(), "Matematika");
    gridinput::FocusOn(e);
    gridinput::Press(VK_DOWN, {ssAlt});  // Alt+Down opens the list
    ASSERT_TRUE(e->ListVisible());
    TPopupDBLookupListBox* list = e->PopupList();
    std::vector<std::string> rows;
    for (int i = 0; i < list->Count(); ++i) rows.push_back(list->GetItems()->Strings(i));
    EXPECT_EQ(rows, (std::vector<std::string>{"Český jazyk", "Matematika", "Chemie", "Cizí jazyk", "Dějepis"}));
    EXPECT_EQ(list->GetItemIndex(), 1);  // the record's subject
    // Five subjects, seven rows allowed: the list is five rows tall.
    EXPECT_EQ(list->GetRowCount(), 5);
    TestKit::ProcessEvents();
    const TRect fifth = list->ItemRect(4);
    TestKit::Click(list, TPoint{(fifth.Left + fifth.Right) / 2, (fifth.Top + fifth.Bottom) / 2});
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(e->GetText(), "Dějepis");
    EXPECT_EQ(Key(), 5);
    Grid->HideEditor();
    if (IsEditMode(Items->State())) Items->Post();
    ASSERT_TRUE(Items->Locate("ID", Variant(1), {}));
    EXPECT_EQ(Items->FieldByName("Predmet")->GetAsString(), "Dějepis");
    // A cancelled list writes nothing.
    e = Edit();
    Press(e, VK_F4);
    ASSERT_TRUE(e->ListVisible());
    for (int i = 0; i < 4; ++i) Press(e, VK_UP);
    EXPECT_EQ(e->PopupList()->GetItemIndex(), 0);
    Press(e, VK_ESCAPE);
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(Key(), 5);
}

// Every key and click that opens or closes the list, through real input, and the key each
// leaves in the record: the list opens on Matematika (2); one Down in it is Chemie (3).
TEST_P(LookupEditTest, TheListsWiring) {
    struct Case {
        const char* Name;
        std::function<void(LookupEditTest&, TdxInplaceLookupEdit*)> Open, Close;
        int Key;
    };
    auto key = [](WORD vk, TShiftState shift = {}) {
        return [vk, shift](LookupEditTest&, TdxInplaceLookupEdit* e) {
            gridinput::FocusOn(e);
            gridinput::Press(vk, shift);
        };
    };
    auto clickRow = [](int row) {
        return [row](LookupEditTest&, TdxInplaceLookupEdit* e) {
            const TRect r = e->PopupList()->ItemRect(row);
            TestKit::Click(e->PopupList(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        };
    };
    auto clickButton = [](LookupEditTest&, TdxInplaceLookupEdit* e) {
        TestKit::Click(e, TPoint{e->GetWidth() - 5, e->GetHeight() / 2});
    };
    auto releaseOutside = [](LookupEditTest&, TdxInplaceLookupEdit* e) {
        TestKit::MouseDown(e->PopupList(), TPoint{10, 3});
        TestKit::MouseUp(e->PopupList(), TPoint{10, -40});
    };
    const Case cases[] = {
        {"Alt+Down, then Enter takes the row", key(VK_DOWN, {ssAlt}), key(VK_RETURN), 3},
        {"Alt+Up, then Alt+Up again takes the row", key(VK_UP, {ssAlt}), key(VK_UP, {ssAlt}), 3},
        {"F4, then F4 again takes the row", key(VK_F4), key(VK_F4), 3},
        {"Alt+Down, then Esc chooses nothing", key(VK_DOWN, {ssAlt}), key(VK_ESCAPE), 2},
        {"F4, then a click on the fifth row", key(VK_F4), clickRow(4), 5},
        {"F4, then a release outside the list", key(VK_F4), releaseOutside, 2},
        {"the editor's button, then Enter", clickButton, key(VK_RETURN), 3},
        {"the editor's button, then the button again", clickButton, clickButton, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TdxInplaceLookupEdit* e = Edit();
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(Key(), 2);
        c.Open(*this, e);
        TestKit::ProcessEvents();
        ASSERT_TRUE(e->ListVisible());
        EXPECT_EQ(e->PopupList()->GetItemIndex(), 1);
        Press(e, VK_DOWN);
        EXPECT_EQ(e->PopupList()->GetItemIndex(), 2);
        c.Close(*this, e);
        TestKit::ProcessEvents();
        EXPECT_FALSE(e->ListVisible());
        EXPECT_EQ(Key(), c.Key);
        // Back to the stored record for the next row.
        Grid->HideEditor();
        if (IsEditMode(Items->State())) Items->Cancel();
        ASSERT_TRUE(Items->Locate("ID", Variant(1), {}));
    }
}

TEST_P(LookupEditTest, AReleaseInTheListChoosesTheRowAndAnOutsideOneDoesNot) {
    TdxInplaceLookupEdit* e = Edit();
    ASSERT_NE(e, nullptr);
    e->DropDown();
    TPopupDBLookupListBox* list = e->PopupList();
    ASSERT_TRUE(list->GetVisible());
    TestKit::ProcessEvents();
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) {
        TestKit::Grab(Form.get()).save(QString::fromStdString(std::string(dir) + "/lookup_form.png"));
        TestKit::Grab(list).save(QString::fromStdString(std::string(dir) + "/lookup_list.png"));
    }
    const int row = list->GetItemHeight();
    TestKit::Click(list, TPoint{10, row * 2 + row / 2});  // the third row: Chemie
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(Key(), 3);
    EXPECT_EQ(e->GetText(), "Chemie");
    e->DropDown();
    TestKit::MouseDown(list, TPoint{10, row / 2});
    TestKit::MouseUp(list, TPoint{10, -40});  // released above the list: nothing chosen
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(Key(), 3);
}

TEST_P(LookupEditTest, TypingSearchesCompletesAndDropsWhatMatchesNothing) {
    TdxInplaceLookupEdit* e = Edit();
    ASSERT_NE(e, nullptr);
    e->SetImmediateDropDown(false);
    struct Step {
        const char* typed;  // nullptr: Backspace
        const char* text;
        const char* selected;
        int key;
    };
    const Step steps[] = {
        {"c", "Chemie", "hemie", 3},  // the first in list order; "Český" starts with another letter
        {"I", "Cizí jazyk", "zí jazyk", 4},  // any case
        {"x", "Cizí jazyk", "zí jazyk", 4},  // no match: the character is dropped again
        {nullptr, "Chemie", "hemie", 3},  // Backspace searches the shorter prefix
        {nullptr, "Matematika", "Matematika", 2},  // an emptied search gives the old value back
        {"č", "Český jazyk", "eský jazyk", 1},  // Czech letters fold too
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed ? s.typed : "Backspace");
        if (s.typed) Type(e, s.typed);
        else Backspace(e);
        EXPECT_EQ(e->GetText(), s.text);
        EXPECT_EQ(Selected(e), s.selected);
        EXPECT_EQ(Key(), s.key);
    }
}

TEST_P(LookupEditTest, DeletingTheTextAndTheClearKeyEmptyTheKey) {
    TdxInplaceLookupEdit* e = Edit();
    ASSERT_NE(e, nullptr);
    e->SetImmediateDropDown(false);
    e->CanDeleteText = true;
    Type(e, "d");
    EXPECT_EQ(Key(), 5);
    Backspace(e);  // a one-character search taken back with CanDeleteText empties the value
    EXPECT_EQ(Key(), 0);
    EXPECT_EQ(e->GetText(), "");
    Type(e, "m");
    EXPECT_EQ(Key(), 2);
    e->ClearKey = VK_F8;
    Press(e, VK_F8);
    EXPECT_EQ(Key(), 0);
    // Esc ends a search and changes nothing more.
    Type(e, "ch");
    Press(e, VK_ESCAPE);
    EXPECT_FALSE(e->Searching());
}

TEST_P(LookupEditTest, TheFilterEditorStepsThroughTheListWithoutOpeningIt) {
    auto* e = new TdxInplaceLookupEdit(Form.get(), dxFilterLookupEditClass());
    e->SetParent(Form.get());
    e->SetField(Lookup);
    e->StandaloneKey = true;
    e->SetDropDownRows(3);
    struct Step {
        WORD key;
        int subject;
        const char* text;
    };
    const Step steps[] = {
        {VK_DOWN, 1, "Český jazyk"},  // no key yet: the first record
        {VK_DOWN, 2, "Matematika"},
        {VK_NEXT, 4, "Cizí jazyk"},  // a page is the rows less one
        {VK_UP, 3, "Chemie"},
        {VK_PRIOR, 1, "Český jazyk"},
    };
    for (const Step& s : steps) {
        Press(e, s.key);
        EXPECT_FALSE(e->ListVisible());
        EXPECT_EQ(e->GetKeyValue().AsInteger(), s.subject);
        EXPECT_EQ(e->GetText(), s.text);
    }
    EXPECT_EQ(Key(), 2);  // the filter's key never reaches the record
}

INSTANTIATE_TEST_SUITE_P(Backends, LookupEditTest, ::testing::Values(Backend::Memory, Backend::Dao),
    [](const ::testing::TestParamInfo<Backend>& info) { return BackendName(info.param); });

// --- without a grid ------------------------------------------------------------------------------

class LookupKeyTest : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        Open(Backend::Memory);
    }
};

TEST_F(LookupKeyTest, TheKeyIsEditableOnlyWhenEveryKeyFieldIs) {
    EXPECT_TRUE(dxIsLookupKeyEditable(Lookup));
    Lookup->KeyFields = "PredmetID;Chybi";  // a name that is no field: an answer, not an error
    EXPECT_FALSE(dxIsLookupKeyEditable(Lookup));
    Lookup->KeyFields = "";
    EXPECT_FALSE(dxIsLookupKeyEditable(Lookup));
    Lookup->KeyFields = "PredmetID";
    Items->FieldByName("PredmetID")->SetReadOnly(true);
    EXPECT_FALSE(dxIsLookupKeyEditable(Lookup));
    EXPECT_FALSE(dxIsLookupKeyEditable(nullptr));
}

TEST_F(LookupKeyTest, ThePopupFrameIsAsWideAsItsBorderAndShadow) {
    auto* list = new TPopupDBLookupListBox(Form.get());
    struct Case {
        TdxPopupBorder Border;
        bool Shadow;
        int Size;
    };
    const Case cases[] = {
        {pbSingle, false, 2}, {pbFrame3D, false, 8}, {pbFlat, false, 4}, {pbSingle, true, 4}, {pbFlat, true, 6}};
    for (const Case& k : cases) {
        list->SetPopupBorder(k.Border);
        list->SetShadow(k.Shadow);
        EXPECT_EQ(list->BorderSize(), k.Size) << int(k.Border) << " " << k.Shadow;
    }
}

// An editor whose edited data comes through a link, as a data-aware editor's does.
class LinkedLookupEdit : public TdxInplaceLookupEdit {
public:
    using TdxInplaceLookupEdit::TdxInplaceLookupEdit;
    TDataLink* GetEditDataLink() override { return EditLink; }
    TDataLink* EditLink = nullptr;
};

TEST_F(LookupKeyTest, AListSourceLinkedToTheEditedDataIsRefused) {
    auto* e = new LinkedLookupEdit(Form.get());
    e->SetParent(Form.get());
    auto* subjects = new TDataSource(Form.get());
    subjects->SetDataSet(Subjects);
    TDataLink editLink;
    editLink.SetDataSource(subjects);
    e->EditLink = &editLink;
    e->SetLookupFieldMode(false);
    e->KeyFieldName = "ID";
    e->SetListFieldName("Nazev");
    try {
        e->ListSourceLink()->SetDataSource(subjects);
        FAIL() << "no error";
    } catch (const EDatabaseError& err) {
        EXPECT_EQ(err.Message(), "Circular datalinks are not allowed");
    }
    e->ListSourceLink()->SetDataSource(nullptr);
    editLink.SetDataSource(nullptr);
}

TEST_F(LookupKeyTest, AListSourceGivesTheTextOfTheEditorsKey) {
    auto* e = new TdxInplaceLookupEdit(Form.get());
    e->SetParent(Form.get());
    auto* subjects = new TDataSource(Form.get());
    subjects->SetDataSet(Subjects);
    e->SetLookupFieldMode(false);
    e->KeyFieldName = "ID";
    e->SetListFieldName("Nazev");
    e->ListSourceLink()->SetDataSource(subjects);
    e->SetField(Items->FieldByName("PredmetID"));
    e->SetKeyValueAndReset(Variant(4));
    EXPECT_EQ(e->GetText(), "Cizí jazyk");
    e->SetKeyValueAndReset(Variant(99));
    EXPECT_EQ(e->GetText(), "");
}

}  // namespace
}  // namespace kindtest
