// The memo text, system text and display-format windows: expressions and local formats put
// into the text, the word-wrap setting kept, system texts opened and built (aggregates
// refused without their names), format lists from the text table and a format applied.
#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Strings.h"
#include "platform/settings/IniFiles.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxEditFormat.h"
#include "report/designer/frxEditMemo.h"
#include "report/designer/frxEditSysMemo.h"
#include "report/output/frxCtrls.h"
#include "tests/common/TextFit.h"
#include "tests/report/designer/ObjectEditorFixture.h"

namespace {

// The cases pin down the delimiter rule: a lone field reference such as <frxDBDSVys."Jmeno"> loses
// its angle brackets inside "[,]", a compound expression keeps its inner ones, the delimiter pair
// is split at its comma ("<%,%>" gives "<%" and "%>"), and an empty expression yields an empty
// text rather than a bare "[]".
TEST(MemoTextRules, ExpressionsGoInTheObjectsDelimiters) {
    const struct {
        const char* Expression;
        const char* Delimiters;
        const char* Text;
    } cases[] = {
        {"<frxDBDSVys.\"Jmeno\">", "[,]", "[frxDBDSVys.\"Jmeno\"]"},
        {"<a.\"x\"> + <b.\"y\">", "[,]", "[<a.\"x\"> + <b.\"y\">]"},
        {"Date", "<%,%>", "<%Date%>"},
        {"", "[,]", ""},
    };
    // The expression is streamed after the check, so a failing case names itself in the output.
    for (const auto& c : cases) EXPECT_EQ(frxMemoExpressionText(c.Expression, c.Delimiters), c.Text) << c.Expression;
}

// Each numeric case expects the mark " #n", and the point in the format string becomes the
// separator. "%2.2f" with "," gives " #n%2,2f". An empty separator takes the locale's mark, which
// is a comma in this run. The comma between the boolean words and the point in the date format
// stay as they are. A text kind gives no mark at all.
TEST(MemoTextRules, LocalFormatsTakeTheirMarkAndOnlyTheDecimalMarkChanges) {
    const struct {
        TfrxFormatKind Kind;
        const char* FormatStr;
        const char* Separator;
        const char* Text;
    } cases[] = {
        {fkNumeric, "%2.2f", ",", " #n%2,2f"},
        {fkNumeric, "%-10.2f", ",", " #n%-10,2f"},  // the left-justify flag stays
        {fkNumeric, "%2.2n", "", " #n%2,2n"},  // the locale's mark
        {fkNumeric, "%g", ".", " #n%g"},
        {fkDateTime, "dd.mm.yyyy", ",", " #ddd.mm.yyyy"},
        {fkBoolean, "Ne,Ano", ",", " #bNe,Ano"},
        {fkText, "", ",", ""},
    };
    for (const auto& c : cases) {
        // A fresh format for each case, so no field set by an earlier case reaches a later one.
        TfrxFormat f;
        f.Kind = c.Kind;
        f.FormatStr = c.FormatStr;
        f.DecimalSeparator = c.Separator;
        EXPECT_EQ(frxLocalFormatText(f), c.Text) << c.FormatStr;
    }
}

// A control clicked in its middle, as a person clicks a button.
void Press(TControl* c) {
    // An ASSERT in a void helper returns only from the helper; the calling test goes on, with the
    // failure recorded under the control's name.
    ASSERT_TRUE(c->GetVisible()) << c->GetName();
    TestKit::Click(c, {c->GetWidth() / 2, c->GetHeight() / 2});
    TestKit::ProcessEvents();
}

// A check box or radio button clicked on its box.
void Tick(TControl* c) {
    ASSERT_TRUE(c->GetVisible()) << c->GetName();
    // The x of 7 puts the click on the indicator at the left edge, not the middle of the caption,
    // so the box is hit whatever the caption's length.
    TestKit::Click(c, {7, c->GetHeight() / 2});
    TestKit::ProcessEvents();
}

// Letters typed into the focused control.
void Type(const std::string& letters) {
    for (char ch : letters) {
        // The cast to unsigned char keeps std::tolower defined for bytes above 127. The key is
        // Key_A plus the letter's offset, and Qt's letter keys are consecutive. For 'H' the lower
        // case is 'h', the offset 7, so Key_H is sent with Shift and the text "H". Only ASCII
        // letters map this way.
        const char lower = char(std::tolower(static_cast<unsigned char>(ch)));
        TestKit::Key(Qt::Key_A + (lower - 'a'), lower == ch ? Qt::NoModifier : Qt::ShiftModifier, std::string(1, ch));
    }
}

// A row of a list clicked.
void ClickRow(TCustomListBox* list, int index) {
    // The row's rectangle is in the list's own coordinates; the click goes 20 pixels in from its
    // left, at half its height.
    const TRect r = list->ItemRect(index);
    TestKit::Click(list, {r.Left + 20, (r.Top + r.Bottom) / 2});
    TestKit::ProcessEvents();
}

class MemoEditorTest : public CedTest {
protected:
    // Each test gets its own memo, named Memo1, on the fixture's page.
    MemoEditorTest() {
        Memo = new TfrxMemoView(Page);
        Memo->SetName("Memo1");
    }
    TfrxMemoView* Memo;
};

// Answer is called for each window shown modally: the memo editor, then the format and system-text
// windows that its buttons open. Each branch finishes its window with OK.
TEST_F(MemoEditorTest, ButtonsInsertAnExpressionAnAggregateAndALocalFormat) {
    Memo->SetText("Známka: [Value]");
    Designer->Expression = "<frxDBDSVys.\"Jmeno\">";
    auto* master = new TfrxMasterData(Page);
    master->SetName("MasterData1");
    AddDataSet("frxDBDSVys", {"Jmeno", "Znamka1A"});
    TfrxMemoEditorForm form(Designer.get());
    form.MemoView = Memo;
    Answer = [&](TCustomForm* f) {
        if (&form == f) {
            EXPECT_EQ(form.GetCaption(), "Text");
            // The caret after "[Value]": the local format goes inside the bracket.
            form.Memo->SetSelStart(15);
            // The caret counts characters, not UTF-8 bytes: "Známka: " is 8 characters and
            // "[Value]" 7, so 15 lands just after the closing bracket.
            Press(form.LocalFormatB);
            EXPECT_EQ(form.Memo->GetText(), "Známka: [Value #n%2,2f]");
            form.Memo->SetSelStart(0);
            form.Memo->SetSelLength(0);
            Press(form.ExprB);
            EXPECT_EQ(form.Memo->GetText(), "[frxDBDSVys.\"Jmeno\"]Známka: [Value #n%2,2f]");
            form.Memo->SetSelStart(0);
            // The selection length also counts characters. Selecting the whole text makes the
            // aggregate replace it, as the next expectation shows.
            form.Memo->SetSelLength(int(Utf8Length(form.Memo->GetText())));
            Press(form.AggregateB);
            // The system-text branch never chooses a function, so the SUM here is the function the
            // window preselects.
            EXPECT_EQ(form.Memo->GetText(), "[SUM(<frxDBDSVys.\"Znamka1A\">,MasterData1)]");
            CedShot(&form, "memo-editor.png");
            Press(form.OkB);
        } else if (auto* format = dynamic_cast<TfrxFormatEditorForm*>(f)) {
            // Category row 1 is the numeric one. Each click handler is called by hand after its
            // SetItemIndex, so the format list and text follow the choice.
            format->CategoryLB->SetItemIndex(1);
            format->CategoryLBClick(nullptr);
            format->FormatLB->SetItemIndex(1);
            format->FormatLBClick(nullptr);
            format->SeparatorE->SetText(",");
            Press(format->OkB);
        } else if (auto* sys = dynamic_cast<TfrxSysMemoEditorForm*>(f)) {
            // Opened from the aggregate button, the window shows only the aggregate panel, moved
            // up to the top.
            EXPECT_EQ(sys->GetCaption(), "Vložit agregátní proměnnou");
            EXPECT_FALSE(sys->TextRB->GetVisible());
            EXPECT_TRUE(sys->AggregatePanel->GetVisible());
            EXPECT_EQ(sys->AggregatePanel->GetTop(), 4);
            sys->DataBandCB->SetItemIndex(sys->DataBandCB->GetItems()->IndexOf("MasterData1"));
            sys->DataSetCB->SetItemIndex(sys->DataSetCB->GetItems()->IndexOf("frxDBDSVys"));
            // The dataset is chosen and its change handler run before the field. The field list is
            // filled from the dataset, so IndexOf("Znamka1A") would find nothing otherwise.
            sys->DataSetCBChange(nullptr);
            sys->DataFieldCB->SetItemIndex(sys->DataFieldCB->GetItems()->IndexOf("Znamka1A"));
            Press(sys->OKB);
        }
    };
    EXPECT_EQ(form.ShowModal(), mrOk);
}

TEST_F(MemoEditorTest, WordWrapAndPlaceAreKeptInTheSettingsAndKeysCloseTheWindow) {
    Memo->SetText("Řádek");
    {
        TfrxMemoEditorForm form(Designer.get());
        form.MemoView = Memo;
        Answer = [&](TCustomForm*) {
            form.SetBounds(123, 77, 450, 310);
            EXPECT_FALSE(form.WordWrapB->GetDown());
            EXPECT_EQ(form.Memo->GetScrollBars(), ssBoth);
            Press(form.WordWrapB);
            EXPECT_TRUE(form.Memo->GetWordWrap());
            // With wrapping on, the horizontal scroll bar is dropped and only the vertical one
            // stays.
            EXPECT_EQ(form.Memo->GetScrollBars(), ssVertical);
            form.Memo->SetFocus();
            // The window is cancelled with Esc, yet the later read finds WordWrap stored, so the
            // setting is kept on Cancel too.
            TestKit::Key(Qt::Key_Escape);
        };
        EXPECT_EQ(form.ShowModal(), mrCancel);
    }
    // GetIniFile hands back an object the caller owns, so the unique_ptr frees it.
    std::unique_ptr<TCustomIniFile> ini(Report.GetIniFile());
    EXPECT_TRUE(ini->ReadBool("Form.TfrxMemoEditorForm", "WordWrap", false));
    TfrxMemoEditorForm form(Designer.get());
    form.MemoView = Memo;
    Answer = [&](TCustomForm*) {
        // The place comes back within a frame's width (the window system reports it).
        EXPECT_NEAR(form.GetLeft(), 123, 4);
        EXPECT_NEAR(form.GetTop(), 77, 4);
        EXPECT_EQ(form.GetWidth(), 450);
        EXPECT_EQ(form.GetHeight(), 310);
        EXPECT_TRUE(form.WordWrapB->GetDown());
        EXPECT_TRUE(form.Memo->GetWordWrap());
        form.Memo->SetFocus();
        // Ctrl+Return in the text closes with mrOk, unlike a plain Return, which a memo takes as a
        // new line.
        TestKit::Key(Qt::Key_Return, Qt::ControlModifier);
    };
    EXPECT_EQ(form.ShowModal(), mrOk);
}

// The window's closing wiring: its two buttons clicked and its two keys typed in the text.
TEST_F(MemoEditorTest, OkAndCancelButtonsAndKeysCloseTheWindowWithTheirAnswer) {
    Memo->SetText("Řádek");
    const struct {
        const char* Name;
        std::function<void(TfrxMemoEditorForm&)> Press;
        TModalResult Result;
    } cases[] = {
        {"OkB", [](TfrxMemoEditorForm& f) { ::Press(f.OkB); }, mrOk},
        {"CancelB", [](TfrxMemoEditorForm& f) { ::Press(f.CancelB); }, mrCancel},
        {"Ctrl+Enter", [](TfrxMemoEditorForm&) { TestKit::Key(Qt::Key_Return, Qt::ControlModifier); }, mrOk},
        {"Esc", [](TfrxMemoEditorForm&) { TestKit::Key(Qt::Key_Escape); }, mrCancel},
    };
    // Each case gets a new window. The callback captures the case by reference, which holds
    // because ShowModal returns before the loop moves on.
    for (const auto& c : cases) {
        TfrxMemoEditorForm form(Designer.get());
        form.MemoView = Memo;
        Answer = [&](TCustomForm*) {
            // Keys go to the focused widget; processing events first lets the focus settle before
            // the key is sent.
            form.Memo->SetFocus();
            TestKit::ProcessEvents();
            c.Press(form);
        };
        EXPECT_EQ(form.ShowModal(), c.Result) << c.Name;
    }
}

// --- system text ----------------------------------------------------------------------------------

class SysMemoEditorTest : public CedTest {
protected:
    SysMemoEditorTest() {
        auto* master = new TfrxMasterData(Page);
        master->SetName("MasterData1");
        // The band is bound to the dataset, so choosing the band in the window can fill in the
        // dataset and its fields.
        master->SetDataSet(AddDataSet("frxDBDSVys", {"Jmeno", "Znamka1A"}));
    }
    // Opens the window on text and hands it to check before it is cancelled.
    void OpenOn(const std::string& text, const std::function<void(TfrxSysMemoEditorForm*)>& check) {
        TfrxSysMemoEditorForm form(Designer.get());
        form.Text = text;
        AnswerWith<TfrxSysMemoEditorForm>([&](TfrxSysMemoEditorForm* f) {
            check(f);
            Press(f->CancelB);
        });
        form.ShowModal();
        // The window is always cancelled, so its Text must come back exactly as given.
        EXPECT_EQ(form.Text, text);  // Cancel leaves it
    }
};

TEST_F(SysMemoEditorTest, OpensWithTheChoiceTheTextMakes) {
    // The trailing CR LF is dropped before the text is matched against the system variables. An
    // empty text also opens on the variable choice, with an empty box. A plain word opens on the
    // text choice.
    OpenOn("[PAGE#]\r\n", [](TfrxSysMemoEditorForm* f) {
        EXPECT_TRUE(f->SysVariableRB->GetChecked());
        EXPECT_EQ(f->SysVariableCB->GetText(), "[PAGE#]");
    });
    OpenOn("", [](TfrxSysMemoEditorForm* f) {
        EXPECT_TRUE(f->SysVariableRB->GetChecked());
        EXPECT_EQ(f->SysVariableCB->GetText(), "");
    });
    OpenOn("Celkem\r\n", [](TfrxSysMemoEditorForm* f) {
        EXPECT_TRUE(f->TextRB->GetChecked());
        EXPECT_EQ(f->TextE->GetText(), "Celkem");
    });
    // A text with a bare line feed, or without any break, keeps every character.
    OpenOn("Celkem\n", [](TfrxSysMemoEditorForm* f) { EXPECT_EQ(f->TextE->GetText(), "Celkem"); });
    OpenOn("Celkem", [](TfrxSysMemoEditorForm* f) { EXPECT_EQ(f->TextE->GetText(), "Celkem"); });
    OpenOn("", [this](TfrxSysMemoEditorForm* f) {
        EXPECT_EQ(f->GetCaption(), "Systémový text");
        // Six system variables are listed.
        EXPECT_EQ(f->SysVariableCB->GetItems()->Count(), 6);
        EXPECT_EQ(f->DataBandCB->GetItems()->Strings(0), "MasterData1");
        // The band brings its dataset and that dataset's fields.
        f->DataBandCB->SetItemIndex(0);
        f->DataBandCBChange(nullptr);
        EXPECT_EQ(f->DataSetCB->GetText(), "frxDBDSVys");
        EXPECT_EQ(f->DataFieldCB->GetItems()->Count(), 2);
        // Joined over CutTexts must be empty, meaning no caption in the window is reported as cut
        // off.
        EXPECT_EQ(testsupport::Joined(testsupport::CutTexts(f)), "");
        CedShot(f, "sysmemo-editor.png");
        (void)this;
    });
}

// The trailing number encodes the check boxes: 1 for counting invisible bands, 2 for a running
// total, 3 for both, none for neither. A given expression replaces the field, as in the MAX case.
// With no band, both the band and the number are dropped, even with a running total asked for.
TEST_F(SysMemoEditorTest, AggregatesAreBuiltFromTheChoices) {
    const struct {
        const char* Function;
        const char* Band;
        const char* Field;
        const char* Expression;
        bool Invisible, Running;
        const char* Text;
    } cases[] = {
        {"SUM", "MasterData1", "Znamka1A", "", true, false, "[SUM(<frxDBDSVys.\"Znamka1A\">,MasterData1,1)]"},
        {"COUNT", "MasterData1", "", "", false, true, "[COUNT(MasterData1,2)]"},
        {"MAX", "MasterData1", "Znamka1A", "<frxDBDSVys.\"Znamka1A\">*2", false, false,
            "[MAX(<frxDBDSVys.\"Znamka1A\">*2,MasterData1)]"},
        {"SUM", "", "Znamka1A", "", false, true, "[SUM(<frxDBDSVys.\"Znamka1A\">)]"},
        {"AVG", "MasterData1", "Znamka1A", "", true, true, "[AVG(<frxDBDSVys.\"Znamka1A\">,MasterData1,3)]"},
    };
    for (const auto& c : cases) {
        TfrxSysMemoEditorForm form(Designer.get());
        AnswerWith<TfrxSysMemoEditorForm>([&](TfrxSysMemoEditorForm* f) {
            f->AggregateRB->SetChecked(true);
            f->FunctionCB->SetItemIndex(f->FunctionCB->GetItems()->IndexOf(c.Function));
            f->DataBandCB->SetItemIndex(f->DataBandCB->GetItems()->IndexOf(c.Band));
            f->DataSetCB->SetItemIndex(f->DataSetCB->GetItems()->IndexOf("frxDBDSVys"));
            f->DataSetCBChange(nullptr);
            f->DataFieldCB->SetItemIndex(f->DataFieldCB->GetItems()->IndexOf(c.Field));
            f->ExpressionE->SetText(c.Expression);
            f->CountInvisibleCB->SetChecked(c.Invisible);
            f->RunningTotalCB->SetChecked(c.Running);
            Press(f->OKB);
        });
        // OK must be accepted in every case; the empty message list checked after the loop
        // confirms that none was refused.
        EXPECT_EQ(form.ShowModal(), mrOk);
        EXPECT_EQ(form.Text, c.Text);
    }
    EXPECT_TRUE(Messages.empty());
}

// The window's wiring: each radio button with its choice, under each way of closing, reaches
// the text only on OK; an aggregate without its names keeps the window open.
TEST_F(SysMemoEditorTest, EveryRadioButtonAndClosingWayReachesTheText) {
    using F = TfrxSysMemoEditorForm;
    const struct {
        const char* Name;
        std::function<void(F*)> Choose;
        const char* Text;
    } choices[] = {
        {"TextRB",
            [](F* f) {
                Tick(f->TextRB);
                f->TextE->SetFocus();
                Type("Ahoj");
            },
            "Ahoj"},
        {"SysVariableRB",
            [](F* f) {
                Tick(f->SysVariableRB);
                f->SysVariableCB->SetText("[PAGE#]");
                // Both choices end with the focus in the text edit, so Enter and Esc are always
                // typed into the same kind of control.
                f->TextE->SetFocus();
            },
            "[PAGE#]"},
    };
    const struct {
        const char* Name;
        std::function<void(F*)> Press;
        TModalResult Result;
    } ways[] = {
        {"OK clicked", [](F* f) { Press(f->OKB); }, mrOk},
        {"Cancel clicked", [](F* f) { Press(f->CancelB); }, mrCancel},
        {"Enter", [](F*) { TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r"); }, mrOk},
        {"Esc", [](F*) { TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b"); }, mrCancel},
    };
    // Two choices times four closing ways make eight runs. Each starts from "[DATE]", and only the
    // two OK ways may replace it.
    for (const auto& c : choices)
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(c.Name) + ", " + w.Name);
            TfrxSysMemoEditorForm form(Designer.get());
            form.Text = "[DATE]";
            AnswerWith<F>([&](F* f) {
                c.Choose(f);
                w.Press(f);
                // If a way failed to close the window, mrAbort ends the modal loop so the test
                // cannot hang; the result check then fails for that run.
                if (f->GetModalResult() == mrNone) f->SetModalResult(mrAbort);
            });
            EXPECT_EQ(form.ShowModal(), w.Result);
            EXPECT_EQ(form.Text, w.Result == mrOk ? c.Text : "[DATE]");
        }
    TfrxSysMemoEditorForm form(Designer.get());
    form.Text = "[DATE]";
    // An aggregate with nothing chosen: OK is refused with one message and leaves the result at
    // mrNone, and Cancel then closes the window.
    AnswerWith<F>([&](F* f) {
        Tick(f->AggregateRB);
        Press(f->OKB);
        EXPECT_EQ(f->GetModalResult(), mrNone);
        EXPECT_EQ(Messages, std::vector<std::string>{"Vyberte datovou sadu a datové pole, nebo zadejte výraz."});
        Press(f->CancelB);
        if (f->GetModalResult() == mrNone) f->SetModalResult(mrAbort);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST_F(SysMemoEditorTest, AnAggregateWithoutItsNamesIsRefused) {
    TfrxSysMemoEditorForm form(Designer.get());
    form.Text = "[DATE]";
    AnswerWith<TfrxSysMemoEditorForm>([&](TfrxSysMemoEditorForm* f) {
        f->AggregateRB->SetChecked(true);
        // Function row 0 with no dataset, field or expression is refused with the data message.
        // Row 4 is COUNT, which needs no field but still needs a band. Only after band row 0 is
        // chosen does OK pass.
        f->FunctionCB->SetItemIndex(0);
        Press(f->OKB);  // no dataset, no field, no expression
        EXPECT_EQ(f->GetModalResult(), mrNone);
        f->FunctionCB->SetItemIndex(4);
        Press(f->OKB);  // COUNT of no band
        EXPECT_EQ(f->GetModalResult(), mrNone);
        f->DataBandCB->SetItemIndex(0);
        Press(f->OKB);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    // Two refusals leave two messages; only the first one's text is pinned here.
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0], "Vyberte datovou sadu a datové pole, nebo zadejte výraz.");
    // Neither check box was ticked, so COUNT carries no number after its band.
    EXPECT_EQ(form.Text, "[COUNT(MasterData1)]");
}

// --- display format ----------------------------------------------------------------------------

TEST_F(CedTest, FormatWindowListsTheSamplesAndAppliesTheChoice) {
    // Held by a unique_ptr so it can be freed before the second window is built and answered.
    auto form = std::make_unique<TfrxFormatEditorForm>(Designer.get());
    form->Format()->Kind = fkNumeric;
    form->Format()->FormatStr = "%2.2f";
    form->Format()->DecimalSeparator = ".";
    AnswerWith<TfrxFormatEditorForm>([&](TfrxFormatEditorForm* f) {
        EXPECT_EQ(f->GetCaption(), "Formát zobrazení");
        // A numeric kind opens on category 1, and "%2.2f" is that category's second sample, row 1.
        EXPECT_EQ(f->CategoryLB->GetItemIndex(), 1);
        EXPECT_EQ(f->FormatLB->GetItemIndex(), 1);
        EXPECT_EQ(f->FormatE->GetText(), "%2.2f");
        EXPECT_EQ(f->SeparatorE->GetText(), ".");
        EXPECT_TRUE(f->SeparatorE->GetEnabled());
        EXPECT_EQ(testsupport::Joined(testsupport::CutTexts(f)), "");
        CedShot(f, "format-editor.png");
        // Categories 0 to 3 hold 0, 4, 7 and 4 samples. Only category 1, the numeric one, enables
        // the separator field.
        const int counts[] = {0, 4, 7, 4};
        for (int category = 0; category < 4; ++category) {
            ClickRow(f->CategoryLB, category);
            EXPECT_EQ(f->CategoryLB->GetItemIndex(), category);
            EXPECT_EQ(f->FormatLB->GetItems()->Count(), counts[category]) << category;
            EXPECT_EQ(f->SeparatorE->GetEnabled(), category == 1);
        }
        // The loop leaves category 3 chosen, so row 2 is its "_,x" sample, and OK stores a boolean
        // kind.
        ClickRow(f->FormatLB, 2);
        EXPECT_EQ(f->FormatE->GetText(), "_,x");
        Press(f->OkB);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->Format()->Kind, fkBoolean);
    EXPECT_EQ(form->Format()->FormatStr, "_,x");
    // The separator keeps its "." even though the kind changed away from numeric.
    EXPECT_EQ(form->Format()->DecimalSeparator, ".");
    // The first window is freed here, before the second one opens.
    form.reset();

    // A format the list does not hold is shown as typed, with nothing chosen in the list; an
    // empty separator means the locale's.
    TfrxFormatEditorForm other(Designer.get());
    other.Format()->Kind = fkDateTime;
    other.Format()->FormatStr = "yyyy";
    AnswerWith<TfrxFormatEditorForm>([](TfrxFormatEditorForm* f) {
        EXPECT_EQ(f->FormatLB->GetItemIndex(), -1);
        EXPECT_EQ(f->FormatE->GetText(), "yyyy");
        f->SeparatorE->SetText("");
        Press(f->OkB);
    });
    EXPECT_EQ(other.ShowModal(), mrOk);
    // The separator was cleared, so the locale's mark is stored, a comma in this run, as in the
    // local-format cases.
    EXPECT_EQ(other.Format()->DecimalSeparator, ",");
}

// The format window's closing ways: OK and Cancel clicked, Enter and Esc typed in the format
// text; only OK takes the category chosen.
TEST_F(CedTest, FormatWindowTakesTheChoiceOnlyOnOk) {
    const struct {
        const char* Name;
        std::function<void(TfrxFormatEditorForm*)> Press;
        TModalResult Result;
    } cases[] = {
        {"OK clicked", [](TfrxFormatEditorForm* f) { Press(f->OkB); }, mrOk},
        {"Cancel clicked", [](TfrxFormatEditorForm* f) { Press(f->CancelB); }, mrCancel},
        {"Enter", [](TfrxFormatEditorForm*) { TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r"); }, mrOk},
        {"Esc", [](TfrxFormatEditorForm*) { TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b"); }, mrCancel},
    };
    for (const auto& c : cases) {
        TfrxFormatEditorForm form(Designer.get());
        // Each window starts on the text kind. Category 3 and its first sample are chosen, so a
        // boolean kind shows that the choice was taken.
        form.Format()->Kind = fkText;
        AnswerWith<TfrxFormatEditorForm>([&](TfrxFormatEditorForm* f) {
            ClickRow(f->CategoryLB, 3);
            ClickRow(f->FormatLB, 0);
            f->FormatE->SetFocus();
            c.Press(f);
            // Same guard as in the system-text runs: a way that leaves the result at mrNone is
            // ended with mrAbort so the loop cannot hang.
            if (f->GetModalResult() == mrNone) f->SetModalResult(mrAbort);
        });
        EXPECT_EQ(form.ShowModal(), c.Result) << c.Name;
        EXPECT_EQ(form.Format()->Kind, c.Result == mrOk ? fkBoolean : fkText) << c.Name;
    }
}

}  // namespace
