// The editing keys typed into the designer's boxes: each key edits the text of the box that has
// the focus (the inspector's value, the font name and size boxes, the zoom box, the code editor,
// the find dialog's text) and leaves the report's page as it was. And the inspector's rows after
// the wheel: the row under the pointer is the row a click opens.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Clipboard.h"
#include "platform/gui/StdCtrls.h"
#include "platform/classes/Streams.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxInsp.h"
#include "report/designer/frxSyntaxMemo.h"
#include "report/output/frxCtrls.h"
#include "report/output/frxSearchDialog.h"
#include "tests/report/designer/DesignerFixture.h"

namespace {

// What a key does in a box that holds "12" with the caret at its end.
enum class Edit { SelectAll, Copy, Cut, Paste, Undo };

struct EditKey {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Mods;
    const char* Text;  // what the keyboard gives with it
    Edit Does;
};

const EditKey kKeys[] = {
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01", Edit::SelectAll},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", Edit::Copy},
    {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, "", Edit::Copy},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "\x18", Edit::Cut},
    {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, "", Edit::Cut},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "\x16", Edit::Paste},
    {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, "", Edit::Paste},
    {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "\x1a", Edit::Undo},
};

// A box of the designer: how a person gets into it and what it shows.
struct Box {
    const char* Name;
    std::function<void()> Focus;  // by a click, as a person does
    std::function<std::string()> Text;
    bool ReadOnly;  // the font name box only offers its list: its name is never typed over
};

class EditBoxKeys : public DesignerTest {
protected:
    void OpenCard() {
        Open();
        Form->LoadFile(std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3", true);
        TestKit::ShowAndActivate(Form.get());
        Form->SetWindowState(wsNormal);
        Form->SetBounds(0, 0, 1366, 768);
        TestKit::ProcessEvents();
    }
    TfrxComponent* Object(const std::string& name) { return dynamic_cast<TfrxComponent*>(Report.FindObject(name)); }
    void ClickObject(TfrxComponent* c) {
        const double s = Form->Workspace->GetScale();
        TestKit::Click(Form->Workspace,
            {int(std::lround((c->GetAbsLeft() + c->GetWidth() / 2) * s)),
                int(std::lround((c->GetAbsTop() + c->GetHeight() / 2) * s))});
        TestKit::ProcessEvents();
    }
    // The report as it would be saved, and what is selected on the page.
    std::string PageState() {
        TMemoryStream stream;
        Report.SaveToStream(&stream);
        std::string state(static_cast<const char*>(stream.Memory()), size_t(stream.Size()));
        for (int i = 0; i < Form->SelectedObjects()->Count(); ++i)
            state += "|" + static_cast<TComponent*>(Form->SelectedObjects()->Items(i))->GetName();
        return state;
    }
    static void Type(const std::string& text) {
        for (char ch : text) TestKit::Key(Qt::Key_0 + (ch - '0'), Qt::NoModifier, std::string(1, ch));
    }
    int InspectorRow(const std::string& name) {
        TfrxObjectInspector* oi = Form->ObjectInspector;
        for (int i = 0; i < oi->VisibleCount(); ++i)
            if (oi->VisibleItem(i)->Editor->GetName() == name) return i;
        return -1;
    }
    // A click on the value of the named row, where the rows are seen now (scrolled by the
    // box), through the window system as a person's click comes.
    void ClickInspectorValue(const std::string& name) {
        TfrxObjectInspector* oi = Form->ObjectInspector;
        const int row = InspectorRow(name);
        ASSERT_GE(row, 0) << name;
        const int seen = row * oi->RowHeight() - oi->Box->GetVertScrollBar()->GetPosition();
        ASSERT_GE(seen, 0) << name << " is scrolled out of sight";
        ASSERT_LE(seen + oi->RowHeight(), oi->Box->GetClientHeight()) << name << " is scrolled out of sight";
        TestKit::SystemClick(oi->Box, {oi->GetSplitterPos() + 40, seen + oi->RowHeight() / 2});
        TestKit::ProcessEvents();
    }

    // One key in one box; the result as a line of the table ("" when as expected).
    std::string Try(const Box& box, const EditKey& key) {
        // The memo is selected on the page, as when the author went from it to the box.
        if (!Selected.empty()) {
            TfrxComponent* memo = Object(Selected);
            if (!memo) return "the memo " + Selected + " is gone from the page";
            ClickObject(memo);
        }
        box.Focus();
        const std::string before = box.Text();
        if (!box.ReadOnly) {
            TestKit::Key(Qt::Key_End);
            TestKit::Key(Qt::Key_Home, Qt::ShiftModifier);
            Type("12");
            if (box.Text() != "12") return "could not type 12 (" + box.Text() + ")";
        }
        const std::string shown = box.ReadOnly ? before : "12";
        Clipboard()->SetAsText(key.Does == Edit::Paste ? "7" : "x");
        // (In the font list, End and Home would choose another font.)
        if (box.ReadOnly) {
        } else if (key.Does == Edit::SelectAll) TestKit::Key(Qt::Key_End);
        else if (key.Does == Edit::Undo) {
            TestKit::Key(Qt::Key_Home, Qt::ShiftModifier);
            Type("5");  // typed over the selected "12": Ctrl+Z brings "12" back
        } else TestKit::Key(Qt::Key_Home, Qt::ShiftModifier);
        const std::string page = PageState();
        TestKit::Key(key.Key, key.Mods, key.Text);
        TestKit::ProcessEvents();
        if (key.Does == Edit::SelectAll && !box.ReadOnly) Type("5");  // typing replaces what Ctrl+A selected

        std::string expectText = shown, expectClipboard = key.Does == Edit::Paste ? "7" : "x";
        if (!box.ReadOnly) {
            switch (key.Does) {
            case Edit::SelectAll: expectText = "5"; break;
            case Edit::Copy: expectClipboard = "12"; break;
            case Edit::Cut:
                expectText = "";
                expectClipboard = "12";
                break;
            case Edit::Paste: expectText = "7"; break;
            case Edit::Undo: expectText = "12"; break;
            }
        } else if (key.Does == Edit::Copy) {
            expectClipboard = shown;
        }
        std::string fault;
        if (box.Text() != expectText) fault += " text \"" + box.Text() + "\" (expected \"" + expectText + "\")";
        if (Clipboard()->GetAsText() != expectClipboard)
            fault += " clipboard \"" + Clipboard()->GetAsText().substr(0, 20) + "\" (expected \"" + expectClipboard +
                "\")";
        if (PageState() != page) fault += " the page changed";
        return fault;
    }
    std::string Selected;  // the object clicked on the page before each key, by name
};

TEST_F(EditBoxKeys, EveryEditingKeyEditsTheBoxAndLeavesThePage) {
    OpenCard();
    TfrxComponent* memo = Object("Memo13");  // "Rodné číslo:"
    ASSERT_NE(memo, nullptr);
    ClickObject(memo);
    // A change the page can take back: Ctrl+Z reaching the page would undo it.
    TestKit::Key(Qt::Key_Right, Qt::ControlModifier);
    TestKit::ProcessEvents();
    ASSERT_EQ(Form->SelectedObjects()->Count(), 1);
    ASSERT_EQ(Form->SelectedObjects()->Items(0), memo);
    TfrxObjectInspector* oi = Form->ObjectInspector;
    Selected = "Memo13";

    const Box boxes[] = {
        {"inspector edit",
            [&] {
                ClickInspectorValue("Height");
                ASSERT_TRUE(oi->Edit1->Focused());
            },
            [&] { return oi->Edit1->GetText(); }, false},
        {"font name box",
            [&] {
                TestKit::SystemClick(Form->FontNameCB, {30, Form->FontNameCB->GetHeight() / 2});
                TestKit::ProcessEvents();
                // The click opened the list; a second click on the box closes it.
                TestKit::SystemClick(Form->FontNameCB, {30, Form->FontNameCB->GetHeight() / 2});
                TestKit::ProcessEvents();
                ASSERT_TRUE(Form->FontNameCB->Focused());
            },
            [&] { return Form->FontNameCB->GetText(); }, true},
        {"font size box",
            [&] {
                // Leaving a box may apply it, and that hands the focus to the page: then
                // a second click.
                for (int i = 0; i < 2 && !Form->FontSizeCB->Focused(); ++i) {
                    TestKit::SystemClick(Form->FontSizeCB, {10, Form->FontSizeCB->GetHeight() / 2});
                    TestKit::ProcessEvents();
                }
                ASSERT_TRUE(Form->FontSizeCB->Focused());
            },
            [&] { return Form->FontSizeCB->GetText(); }, false},
        {"scale box",
            [&] {
                // Leaving a box may apply it, and that hands the focus to the page: then
                // a second click.
                for (int i = 0; i < 2 && !Form->ScaleCB->Focused(); ++i) {
                    TestKit::SystemClick(Form->ScaleCB, {10, Form->ScaleCB->GetHeight() / 2});
                    TestKit::ProcessEvents();
                }
                ASSERT_TRUE(Form->ScaleCB->Focused());
            },
            [&] { return Form->ScaleCB->GetText(); }, false},
    };

    std::string head = "box";
    head.resize(16, ' ');
    for (const EditKey& key : kKeys) {
        std::string cell = key.Name;
        cell.resize(14, ' ');
        head += cell;
    }
    printf("%s\n", head.c_str());
    auto row = [&](const Box& box) {
        std::string line = box.Name;
        line.resize(16, ' ');
        for (const EditKey& key : kKeys) {
            SCOPED_TRACE(std::string(box.Name) + " " + key.Name);
            const std::string fault = Try(box, key);
            EXPECT_EQ(fault, "");
            std::string cell = fault.empty() ? "ok" : "FAULT";
            cell.resize(14, ' ');
            line += cell;
            // Escape takes the box's typing back, so that nothing typed is applied on the way out.
            TestKit::Key(Qt::Key_Escape);
        }
        printf("%s\n", line.c_str());
    };
    for (const Box& box : boxes) row(box);

    // The find dialog's text, the dialog opened by Ctrl+F from the page.
    memo = Object("Memo13");
    ASSERT_NE(memo, nullptr);
    ClickObject(memo);
    Selected.clear();
    TfrxSearchDialog* dialog = nullptr;
    const Box findBox{"find box",
        [&] {
            TestKit::SystemClick(dialog->TextE, {5, dialog->TextE->GetHeight() / 2});
            TestKit::ProcessEvents();
            ASSERT_TRUE(dialog->TextE->Focused());
        },
        [&] { return dialog->TextE->GetText(); }, false};
    SetShowModalHook([&](TCustomForm* form) {
        dialog = dynamic_cast<TfrxSearchDialog*>(form);
        if (dialog) {
            TestKit::ShowAndActivate(dialog);
            row(findBox);
        }
        form->SetModalResult(mrCancel);
    });
    TestKit::Key(Qt::Key_F, Qt::ControlModifier, "\x06");
    TestKit::ProcessEvents();
    SetShowModalHook({});
    EXPECT_NE(dialog, nullptr) << "Ctrl+F opened no find dialog";

    // The code editor, on a line of its own at the end of the script.
    ClickObject(Object("Memo13"));
    TestKit::Key(Qt::Key_E, Qt::ControlModifier, "\x05");
    TestKit::ProcessEvents();
    ASSERT_EQ(Form->Page, nullptr) << "Ctrl+E did not show the code page";
    TfrxSyntaxMemo* code = Form->CodeWindow;
    const Box codeBox{"code editor",
        [&] {
            TestKit::Click(code, {40, 40});
            TestKit::Key(Qt::Key_End, Qt::ControlModifier);
            TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
            ASSERT_TRUE(code->Focused());
        },
        [&] {
            std::string line;
            for (char32_t ch : code->LineText(code->GetPos().Y)) line += char(ch);
            return line;
        },
        false};
    row(codeBox);
}

}  // namespace

namespace {

// The wheel over the rows, then a click on a value where a row is seen: that row opens, and it
// stays under the pointer (the rows do not move under the click).
TEST_F(EditBoxKeys, AfterTheWheelAClickOpensTheRowUnderThePointer) {
    OpenCard();
    TfrxComponent* memo = Object("Memo13");
    ASSERT_NE(memo, nullptr);
    ClickObject(memo);
    TfrxObjectInspector* oi = Form->ObjectInspector;
    ClickInspectorValue("Height");
    ASSERT_EQ(oi->VisibleItem(oi->GetItemIndex())->Editor->GetName(), "Height");
    TControlScrollBar* bar = oi->Box->GetVertScrollBar();
    const int rh = oi->RowHeight();
    ASSERT_GT(oi->VisibleCount() * rh, oi->Box->GetClientHeight()) << "the rows must need the wheel";

    struct Case {
        int Notches;  // positive: towards the rows below
        const char* Row;
    };
    const Case cases[] = {{1, "Left"}, {2, "Height"}, {1, "HAlign"}, {-1, "Highlight"}, {-2, "Left"}, {3, "Name"},
        {-3, "GapX"}, {40, "Width"}, {-1, "Top"}, {-2, "StretchMode"}, {1, "Visible"}, {-40, "Color"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Row) + " after " + std::to_string(c.Notches) + " notches");
        const int before = bar->GetPosition();
        const TPoint over{oi->GetSplitterPos() + 40, oi->Box->GetClientHeight() / 2};
        for (int i = 0; i < std::abs(c.Notches); ++i) TestKit::Wheel(oi->Box, over, c.Notches > 0 ? -120 : 120);
        TestKit::ProcessEvents();
        const int pos = bar->GetPosition();
        if (c.Notches > 0) EXPECT_GT(pos, before) << "the wheel did not move the rows";
        else EXPECT_LT(pos, before) << "the wheel did not move the rows";
        const int row = InspectorRow(c.Row);
        ASSERT_GE(row, 0);
        const int seenY = row * rh - pos + rh / 2;  // the row's middle in the box, as it is seen
        ClickInspectorValue(c.Row);
        ASSERT_GE(oi->GetItemIndex(), 0);
        EXPECT_EQ(oi->VisibleItem(oi->GetItemIndex())->Editor->GetName(), c.Row);
        // The opened row is still where the click was.
        const int top = oi->GetItemIndex() * rh - bar->GetPosition();
        EXPECT_LE(top, seenY);
        EXPECT_GT(top + rh, seenY);
        EXPECT_TRUE(oi->Edit1->Focused());
    }
}

}  // namespace
