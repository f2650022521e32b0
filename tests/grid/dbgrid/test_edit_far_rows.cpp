// Editing on rows far below the number of columns, through real key events: the column that
// decides whether a cell may be edited and which characters it takes is the focused column,
// whatever row the focus stands on. A number column refuses letters as they are typed.

#include <gtest/gtest.h>

#include <string>

#include "tests/grid/dbgrid/DBGridKeysFixture.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ScopeGuard.h"

namespace dbgtest {
namespace {

class EditFarRows : public DBGridKeysFixture {
protected:
    void SetUp() override {
        DBGridKeysFixture::SetUp();
        DS->FieldDefs()->Add("Rocnik", ftInteger);
        Fill(ManyCards(40));
        Col("Jmeno");
        Col("Trida");
        Col("Body");
        Col("Rocnik");
        TestKit::ShowAndActivate(Form.get());
        OpenLoadAll();
        TestKit::ProcessEvents();
        Grid->SetFocus();
        TestKit::ProcessEvents();
    }
    void Type(const std::string& text) {
        for (char ch : text) {
            const int key = ch >= 'a' && ch <= 'z' ? Qt::Key_A + (ch - 'a') : int(ch);
            TestKit::Key(key, Qt::NoModifier, std::string(1, ch));
        }
    }
    void Down(int times) {
        for (int i = 0; i < times; ++i) TestKit::Key(Qt::Key_Down);
    }
    // The card of the focused node, read from the dataset by its key.
    Variant ValueOf(int id, const char* field) {
        Variant out;
        DS->DisableControls();
        const int before = DS->RecNo();
        DS->First();
        while (!DS->Eof() && DS->FieldByName("ID")->GetAsInteger() != id) DS->Next();
        if (!DS->Eof()) out = DS->FieldByName(field)->GetAsVariant();
        DS->SetRecNo(before);
        DS->EnableControls();
        return out;
    }
    int FocusedId() { return static_cast<TdxDBGridNode*>(Grid->GetFocusedNode())->KeyValue.AsInteger(); }
};

TEST_F(EditFarRows, TextAndNumberCellsTakeTypedKeysOnRowThirty) {
    ASSERT_EQ(Grid->GetColumnCount(), 4);
    Down(30);
    ASSERT_NE(Grid->GetFocusedNode(), nullptr);
    ASSERT_EQ(Grid->GetFocusedAbsoluteIndex(), 30);
    const int id = FocusedId();
    EXPECT_EQ(id, 31);

    // Column 0, a text cell: the typed text replaces the name.
    ASSERT_EQ(Grid->GetFocusedAbsoluteColumn(), 0);
    Type("novy");
    EXPECT_EQ(Grid->GetState(), tsEditing);
    TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    // Column 3, a whole-number cell: the letters are refused as typed, the digits stay.
    for (int i = 0; i < 3; ++i) TestKit::Key(Qt::Key_Right);
    ASSERT_EQ(Grid->GetFocusedAbsoluteColumn(), 3);
    Type("a1x2");
    TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    // Column 2, a decimal cell: the locale's decimal comma is taken, letters are not.
    TestKit::Key(Qt::Key_Left);
    ASSERT_EQ(Grid->GetFocusedAbsoluteColumn(), 2);
    Type("q3,5k");
    TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    Down(1);  // leaving the row posts it
    TestKit::ProcessEvents();

    EXPECT_EQ(DS->State(), dsBrowse);
    EXPECT_EQ(ValueOf(id, "Jmeno").AsString(), "novy");
    EXPECT_EQ(ValueOf(id, "Rocnik").AsInteger(), 12);
    EXPECT_DOUBLE_EQ(ValueOf(id, "Body").AsDouble(), 3.5);
    // The neighbours keep their cards.
    EXPECT_EQ(ValueOf(id - 1, "Jmeno").AsString(), "Žák 30");
    EXPECT_EQ(ValueOf(id + 1, "Jmeno").AsString(), "Žák 32");
}

// The focused column, not the focused row, decides a cell's rules: on row 2 (an index that is a
// column index too) the text column still takes letters, and the read-only column refuses edits.
TEST_F(EditFarRows, ReadOnlyColumnIsTheFocusedOneOnEveryRow) {
    Grid->GetColumn(1)->SetReadOnly(true);  // Trida
    for (int row : {0, 1, 2, 3, 25}) {
        Grid->SetFocusedAbsoluteIndex(row);
        Grid->SetFocusedColumn(1);
        EXPECT_FALSE(Grid->CanEditorModify()) << "row " << row;
        Grid->SetFocusedColumn(0);
        EXPECT_TRUE(Grid->CanEditorModify()) << "row " << row;
        EXPECT_TRUE(Grid->IsEditorCharValid(U'x')) << "row " << row;
        Grid->SetFocusedColumn(3);
        EXPECT_FALSE(Grid->IsEditorCharValid(U'x')) << "row " << row;
        EXPECT_TRUE(Grid->IsEditorCharValid(U'7')) << "row " << row;
        EXPECT_EQ(Grid->GetFocusedField(), DS->FieldByName("Rocnik")) << "row " << row;
    }
    if (DS->State() != dsBrowse) DS->Cancel();
}

// A typed value the field cannot take is refused in Czech, with the program's title as the
// caption, and the card keeps its value; a whole number out of the field's range likewise.
TEST_F(EditFarRows, ATypedValueTheFieldCannotTakeIsRefusedInCzech) {
    std::vector<std::string> boxes;
    SetMessageBoxHandler([&](const std::string& text, const std::string& caption, UINT) {
        boxes.push_back(caption + ": " + text);
        return IDOK;
    });
    const std::string title = Application->GetTitle();
    Application->SetTitle("Karomil");
    auto restore = OnScopeExit([&] { Application->SetTitle(title); });
    Down(20);
    const int id = FocusedId();
    TestKit::Key(Qt::Key_Right);
    TestKit::Key(Qt::Key_Right);
    Type("1e");
    TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    TestKit::ProcessEvents();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Karomil: '1e' není platné desetinné číslo pro pole 'Body'.");
    TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    TestKit::ProcessEvents();
    static_cast<TIntegerField*>(DS->FieldByName("Rocnik"))->MaxValue = 9;
    static_cast<TIntegerField*>(DS->FieldByName("Rocnik"))->MinValue = 1;
    TestKit::Key(Qt::Key_Right);
    Type("12");
    TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    TestKit::ProcessEvents();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Karomil: 12 není platná hodnota pro pole 'Rocnik'. Povolený rozsah je 1 až 9.");
    TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    TestKit::ProcessEvents();
    if (DS->State() != dsBrowse) DS->Cancel();
    EXPECT_TRUE(ValueOf(id, "Rocnik").IsNull());
    EXPECT_DOUBLE_EQ(ValueOf(id, "Body").AsDouble(), 2);
    SetMessageBoxHandler(nullptr);
}

}  // namespace
}  // namespace dbgtest
