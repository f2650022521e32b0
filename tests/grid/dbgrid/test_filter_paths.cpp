// The filter as a person reaches it: a click on a header's drop-down button opens the list of
// the column's values, a click on a row of the list filters, "(Custom...)" opens the custom
// dialog in its own modal loop, whose operator is chosen with the arrow keys, whose value is
// typed, and whose OK button is clicked; a value the column cannot hold is refused there. The
// pictures go to $KAROMIL_SHOT_DIR for looking at.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/dbgrid/dxDBGridFilter.h"
#include "grid/dbgrid/dxDBGridFilterDialog.h"
#include "platform/gui/Application.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "tests/grid/RealInput.h"
#include "tests/grid/dbgrid/DBGridFixture.h"

namespace dbgtest {
namespace {

class FilterPaths : public DBGridFixture {
protected:
    void SetUp() override {
        DBGridFixture::SetUp();
        Form->SetBounds(40, 40, 640, 420);
        Grid->SetBounds(0, 0, 600, 360);
        Fill(FiveCards());
        Jmeno = Col("Jmeno");
        Jmeno->SetName("Grid1Jmeno");
        Jmeno->SetWidth(200);
        Trida = Col("Trida");
        Trida->SetName("Grid1Trida");
        Trida->SetWidth(120);
        Body = Col("Body");
        Body->SetName("Grid1Body");
        Body->SetWidth(100);
        TestKit::ShowAndActivate(Form.get());
        OpenLoadAll();
        Grid->GetFilter()->SetActive(true);
        Grid->SetFocus();
        TestKit::ProcessEvents();
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT) {
            Boxes.push_back(caption + ": " + text);
            return IDOK;
        });
    }
    void TearDown() override {
        SetShowModalHook(nullptr);
        SetMessageBoxHandler(nullptr);
        DBGridFixture::TearDown();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            if (!n->GetHasChildren()) out.push_back(n->Strings(Jmeno->GetIndex()));
        return out;
    }
    // A click on the drop-down button at the header's right end.
    TdxDBGridFilterPopupListBox* ClickDropDownButton(TdxDBTreeListColumn* column) {
        const TRect cell = Grid->GetHeaderDropDownRect(column->GetIndex());
        EXPECT_FALSE(IsRectEmpty(cell));
        const TPoint p{cell.Right - 2 - 7, (cell.Top + cell.Bottom) / 2};
        int part = 0;
        Grid->GetHeaderHitPart(p.X, p.Y, part, column->GetIndex());
        EXPECT_EQ(part, 2) << "not on the drop-down button";
        TestKit::Click(Grid, p);
        TestKit::ProcessEvents();
        TdxDBGridFilterPopupListBox* list = Grid->FilterDropDown();
        EXPECT_TRUE(list && list->IsDropped());
        return list;
    }
    // A click on the list's row showing text.
    void ClickRow(TdxDBGridFilterPopupListBox* list, const std::string& text) {
        const int at = list->GetItems()->IndexOf(text);
        ASSERT_GE(at, 0) << text;
        const TRect r = list->ItemRect(at);
        TestKit::Click(list, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        TestKit::ProcessEvents();
    }
    void Type(const std::string& utf8) {
        for (char32_t c : Utf8ToU32(utf8)) {
            int key = 0;
            if (c >= U'a' && c <= U'z') key = Qt::Key_A + int(c - U'a');
            else if (c >= U'A' && c <= U'Z') key = Qt::Key_A + int(c - U'A');
            else if (c < 128) key = int(c);
            TestKit::Key(key, Qt::NoModifier, U32ToUtf8(std::u32string(1, c)));
        }
    }
    void ClickButton(TControl* button) {
        TestKit::Click(button, TPoint{button->GetWidth() / 2, button->GetHeight() / 2});
        TestKit::ProcessEvents();
    }

    TdxDBTreeListColumn* Jmeno = nullptr;
    TdxDBTreeListColumn* Trida = nullptr;
    TdxDBTreeListColumn* Body = nullptr;
    std::vector<std::string> Boxes;
};

TEST_F(FilterPaths, AValueChosenFromTheDropDownAndAllAgain) {
    TdxDBGridFilterPopupListBox* list = ClickDropDownButton(Trida);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> rows;
    for (int i = 0; i < list->GetItems()->Count(); ++i) rows.push_back(list->GetItems()->Strings(i));
    EXPECT_EQ(rows, (std::vector<std::string>{"(All)", "(Custom...)", "1.A", "1.B", "2.A"}));
    // The list is as tall as its rows: nothing to scroll for five values.
    EXPECT_GE(list->GetClientHeight(), list->GetItems()->Count() * list->MeasuredItemHeight());
    Save(TestKit::Grab(Form.get()), "filter-dropdown-form.png");
    Save(TestKit::Grab(list), "filter-dropdown-list.png");
    ClickRow(list, "2.A");
    EXPECT_FALSE(list->IsDropped());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Čermák Jiří", "Horák Adam"}));
    EXPECT_TRUE(Grid->IsFilterPanelShown());
    Save(TestKit::Grab(Form.get()), "filter-2A.png");

    ClickRow(ClickDropDownButton(Trida), "(All)");
    EXPECT_EQ(Names().size(), 5u);
    EXPECT_TRUE(Grid->GetFilter()->IsEmpty());
}

TEST_F(FilterPaths, TheCustomDialogThroughKeysAndItsOkButton) {
    int shown = 0;
    SetShowModalHook([&](TCustomForm* form) {
        auto* d = dynamic_cast<TfmCustomDialog*>(form);
        ASSERT_NE(d, nullptr);
        ++shown;
        EXPECT_EQ(d->GetCaption(), "Custom AutoFilter");
        d->OperatorCombo1->SetFocus();
        TestKit::ProcessEvents();
        for (int i = 0; i < 4; ++i) TestKit::Key(Qt::Key_Down);  // equals .. is less than
        EXPECT_EQ(d->OperatorCombo1->Index(), 4);
        TestKit::Key(Qt::Key_Tab);
        TestKit::ProcessEvents();
        EXPECT_TRUE(d->ValueEditor1->Focused());
        Type("I");
        Save(TestKit::Grab(d), "filter-custom-dialog.png");
        ClickButton(d->btnOK);
    });
    ClickRow(ClickDropDownButton(Jmeno), "(Custom...)");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Grid->GetFilter()->Criteria()->GetDisplayText(), "(Jmeno < I)");
    // In Czech order "Ch" stands between "H" and "I", "Č" right after "C".
    EXPECT_EQ(Names(), (std::vector<std::string>{"Chalupa Petr", "Čermák Jiří", "Horák Adam"}));
    Save(TestKit::Grab(Form.get()), "filter-less-than-I.png");
    EXPECT_TRUE(Boxes.empty());
}

// The clear button of the filter panel, clicked, brings every card back.
TEST_F(FilterPaths, TheFilterPanelsClearButton) {
    ClickRow(ClickDropDownButton(Trida), "1.B");
    ASSERT_EQ(Names(), (std::vector<std::string>{"Chalupa Petr"}));
    ASSERT_TRUE(Grid->IsFilterPanelShown());
    const TRect r = Grid->GetFilterButtonRect();
    ASSERT_FALSE(IsRectEmpty(r));
    TestKit::Click(Grid, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_TRUE(Grid->GetFilter()->IsEmpty());
    EXPECT_EQ(Names().size(), 5u);
    EXPECT_FALSE(Grid->IsFilterPanelShown());
}

// A click on a header's caption (beside its drop-down button) sorts by the column, in Czech
// order, and a second click turns the order round.
TEST_F(FilterPaths, AHeaderClickSortsInCzechOrder) {
    const TRect cell = Grid->GetHeaderDropDownRect(Jmeno->GetIndex());
    const TPoint caption{cell.Left + 20, (cell.Top + cell.Bottom) / 2};
    TestKit::Click(Grid, caption);
    TestKit::ProcessEvents();
    EXPECT_EQ(
        Names(), (std::vector<std::string>{"Čermák Jiří", "Horák Adam", "Chalupa Petr", "Novák Jan", "Nováková Eva"}));
    TestKit::Click(Grid, caption);
    TestKit::ProcessEvents();
    EXPECT_EQ(
        Names(), (std::vector<std::string>{"Nováková Eva", "Novák Jan", "Chalupa Petr", "Horák Adam", "Čermák Jiří"}));
    EXPECT_FALSE(Grid->FilterDropDown() && Grid->FilterDropDown()->IsDropped());
}

// A value the column cannot hold is refused with a message, the dialog stays open with the
// value's editor focused, and Cancel then changes nothing. The letter typed into a number's
// value is refused at once.
TEST_F(FilterPaths, AValueTheColumnCannotHoldIsRefused) {
    Grid->GetFilter()->FilterByValue(Trida, Variant("1.A"), "1.A");
    const std::string title = Application->GetTitle();
    Application->SetTitle("Karomil");
    auto restore = OnScopeExit([&] { Application->SetTitle(title); });
    int checks = 0;
    SetShowModalHook([&](TCustomForm* form) {
        auto* d = dynamic_cast<TfmCustomDialog*>(form);
        ASSERT_NE(d, nullptr);
        d->OperatorCombo1->SetFocus();
        TestKit::Key(Qt::Key_Down);
        TestKit::Key(Qt::Key_Down);  // is greater than
        TestKit::Key(Qt::Key_Tab);
        Type("a1e");  // the letter is refused as typed; "1e" is no number
        EXPECT_EQ(d->ValueEditor1->GetText(), "1e");
        ClickButton(d->btnOK);
        // The dialog's loop asks whether it may close once this returns: look a moment later.
        auto* later = new TTimer(d);
        later->SetInterval(20);
        later->OnTimer = [&, d, later](TObject*) {
            later->SetEnabled(false);
            ++checks;
            EXPECT_TRUE(d->GetVisible()) << "the dialog closed on a value it could not use";
            EXPECT_TRUE(d->ValueEditor1->Focused());
            Save(TestKit::Grab(d), "filter-refused-value.png");
            ClickButton(d->btnCancel);
        };
        later->SetEnabled(true);
    });
    ClickRow(ClickDropDownButton(Body), "(Custom...)");
    EXPECT_EQ(checks, 1);
    ASSERT_EQ(Boxes.size(), 1u);
    // The grid's own text, then why in Czech; the caption is the program's title.
    EXPECT_EQ(Boxes[0], "Karomil: Invalid value\nHodnotu „1e“ nelze převést na číslo.");
    EXPECT_EQ(Grid->GetFilter()->Criteria()->GetFilterText(), "(Trida = '1.A')");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Novák Jan", "Nováková Eva"}));
}

// Every button and key of the custom dialog, pressed through real input, and the filter each
// one leaves on the class column. The first condition is "equals 2.A" in every row.
TEST_F(FilterPaths, TheCustomDialogsWiring) {
    const std::vector<std::string> all{"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák Jiří", "Horák Adam"};
    const std::vector<std::string> twoA{"Čermák Jiří", "Horák Adam"};
    struct Case {
        const char* Name;
        std::function<void(TfmCustomDialog*)> Act;  // after the first condition is typed
        std::vector<std::string> Shown;
    };
    // The second condition: "equals 1.B", joined by the radio button clicked.
    auto second = [this](TfmCustomDialog* d, TRadioButton* join, int altKey = 0) {
        if (altKey) {
            // The radio button's underlined letter, with Alt.
            TestKit::Key(altKey, Qt::AltModifier, std::string(1, char('a' + (altKey - Qt::Key_A))));
            EXPECT_TRUE(join->GetChecked());
        } else {
            ClickButton(join);
        }
        d->OperatorCombo2->SetFocus();
        TestKit::ProcessEvents();
        TestKit::Key(Qt::Key_Down);  // from no condition to "equals"
        EXPECT_EQ(d->OperatorCombo2->Index(), 0);
        TestKit::Key(Qt::Key_Tab);
        EXPECT_TRUE(d->ValueEditor2->Focused());
        Type("1.B");
        ClickButton(d->btnOK);
    };
    const Case cases[] = {
        {"the OK button", [this](TfmCustomDialog* d) { ClickButton(d->btnOK); }, twoA},
        {"Enter (OK is the default button)", [](TfmCustomDialog*) { TestKit::Key(Qt::Key_Return); }, twoA},
        {"the Cancel button", [this](TfmCustomDialog* d) { ClickButton(d->btnCancel); }, all},
        {"Esc (Cancel is the cancel button)", [](TfmCustomDialog*) { TestKit::Key(Qt::Key_Escape); }, all},
        {"Or, then OK", [&](TfmCustomDialog* d) { second(d, d->rbOr); }, {"Chalupa Petr", "Čermák Jiří", "Horák Adam"}},
        {"And, then OK", [&](TfmCustomDialog* d) { second(d, d->rbAnd); }, {}},
        {"Alt+O (Or), then OK", [&](TfmCustomDialog* d) { second(d, d->rbOr, Qt::Key_O); },
            {"Chalupa Petr", "Čermák Jiří", "Horák Adam"}},
        {"Or clicked, then Alt+A (And), then OK",
            [&](TfmCustomDialog* d) {
                ClickButton(d->rbOr);
                second(d, d->rbAnd, Qt::Key_A);
            },
            {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Grid->GetFilter()->Clear();
        int shown = 0;
        SetShowModalHook([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfmCustomDialog*>(form);
            ASSERT_NE(d, nullptr);
            ++shown;
            d->OperatorCombo1->SetFocus();
            TestKit::ProcessEvents();
            ASSERT_EQ(d->OperatorCombo1->Index(), 0);  // equals
            TestKit::Key(Qt::Key_Tab);
            ASSERT_TRUE(d->ValueEditor1->Focused());
            Type("2.A");
            c.Act(d);
        });
        ClickRow(ClickDropDownButton(Trida), "(Custom...)");
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(Names(), c.Shown);
    }
    EXPECT_TRUE(Boxes.empty());
}

// Every key and click that closes the filter drop-down, through real input, and the filter it
// leaves on the class column. Each row starts with the class filtered to 2.A and the list opened
// by a click on the header's drop-down button, on the 2.A row.
TEST_F(FilterPaths, TheFilterDropDownsWiring) {
    auto* other = new TEdit(Form.get());
    other->SetParent(Form.get());
    other->SetBounds(0, 365, 120, 22);
    const std::vector<std::string> all{"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák Jiří", "Horák Adam"};
    const std::vector<std::string> twoA{"Čermák Jiří", "Horák Adam"};
    const std::vector<std::string> oneB{"Chalupa Petr"};
    auto press = [](WORD key) { return [key](TdxDBGridFilterPopupListBox*) { gridinput::Press(key); }; };
    auto upThen = [](WORD key) {
        return [key](TdxDBGridFilterPopupListBox* list) {
            gridinput::Press(VK_UP);
            EXPECT_EQ(list->GetItems()->Strings(list->GetItemIndex()), "1.B");
            gridinput::Press(key);
        };
    };
    auto click = [this](const char* row) {
        return [this, row](TdxDBGridFilterPopupListBox* list) { ClickRow(list, row); };
    };
    struct Case {
        const char* Name;
        std::function<void(TdxDBGridFilterPopupListBox*)> Act;
        std::vector<std::string> Shown;
        int Dialogs;  // custom dialogs shown
    };
    const Case cases[] = {
        {"Esc at once", press(VK_ESCAPE), twoA, 0},
        {"Up to 1.B, then Enter", upThen(VK_RETURN), oneB, 0},
        {"Up to 1.B, then Esc", upThen(VK_ESCAPE), twoA, 0},
        {"Up to 1.B, then F4", upThen(VK_F4), twoA, 0},
        {"a click on 1.B", click("1.B"), oneB, 0},
        {"a click on (All)", click("(All)"), all, 0},
        {"a click on (Custom...), the dialog cancelled with Esc", click("(Custom...)"), twoA, 1},
        {"a press on 1.B released outside the list",
            [](TdxDBGridFilterPopupListBox* list) {
                const TRect r = list->ItemRect(list->GetItems()->IndexOf("1.B"));
                TestKit::MouseDown(list, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
                TestKit::MouseUp(list, TPoint{(r.Left + r.Right) / 2, -30});
            },
            twoA, 0},
        {"a click on another control",
            [other](TdxDBGridFilterPopupListBox*) {
                TestKit::Click(other, TPoint{10, 10});
            },
            twoA, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Grid->GetFilter()->Clear();
        Grid->GetFilter()->FilterByValue(Trida, Variant("2.A"), "2.A");
        ASSERT_EQ(Names(), twoA);
        int dialogs = 0;
        SetShowModalHook([&](TCustomForm* form) {
            ASSERT_NE(dynamic_cast<TfmCustomDialog*>(form), nullptr);
            ++dialogs;
            TestKit::Key(Qt::Key_Escape);
        });
        gridinput::FocusOn(Grid);
        TdxDBGridFilterPopupListBox* list = ClickDropDownButton(Trida);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItems()->Strings(list->GetItemIndex()), "2.A");
        c.Act(list);
        TestKit::ProcessEvents();
        EXPECT_FALSE(list->IsDropped());
        EXPECT_EQ(dialogs, c.Dialogs);
        EXPECT_EQ(Names(), c.Shown);
        SetShowModalHook(nullptr);
    }
    EXPECT_TRUE(Boxes.empty());
}

}  // namespace
}  // namespace dbgtest
