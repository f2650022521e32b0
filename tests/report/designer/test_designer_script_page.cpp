// The code page's commands kept apart from the window: the language choice with its question,
// the script dialogs that follow the language, script files, and the evaluate window.
#include <QtCore/QTimer>
#include <QtGui/QImage>

#include "platform/classes/StringList.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Strings.h"
#include "report/designer/frxCodeUtils.h"
#include "report/designer/frxDesgnScript.h"
#include "report/designer/frxEvaluateForm.h"
#include "report/designer/frxSyntaxMemo.h"
#include "report/output/frxCtrls.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxOptions.h"
#include "report/core/frxPreviewPages.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxUndoBuffer.h"
#include "script/Interpreter.h"
#include "tests/report/designer/DesignerFixture.h"

namespace {

using ScriptPageTest = DesignerTest;

TEST(ScriptDialogs, FilterEntryAndExtensionFollowTheLanguage) {
    struct Case {
        const char* Language;
        int FilterIndex;
        const char* Ext;
    };
    const Case cases[] = {
        {"PascalScript", 1, "pas"},
        {"C++Script", 2, "cpp"},
        {"JScript", 3, "js"},
        {"BasicScript", 4, "vb"},
        {"pascalscript", 1, "pas"},  // case ignored
        {"Perl", 5, ""},  // none of the four: all files, no extension
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        const TfrxScriptDialogDefaults d = frxScriptDialogDefaults(c.Language);
        EXPECT_EQ(d.FilterIndex, c.FilterIndex) << c.Language;
        EXPECT_EQ(d.DefaultExt, c.Ext) << c.Language;
    }
}

std::string Code(TStrings* lines) { return lines->Text(); }

TEST_F(ScriptPageTest, ChoosingALanguageAsksAndReplacesTheScript) {
    Report.GetScriptText()->SetText("begin\r\n  x := 1;\r\nend.");
    Open();
    const std::string before = Code(Form->CodeWindow->Lines());
    // No: the combo shows the report's language again and nothing changes.
    Form->LangCB->SetItemIndex(Form->LangCB->GetItems()->IndexOf("JScript"));
    Answers = {IDNO};
    frxChangeScriptLanguage(Form.get());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Potvrdit: Toto vymaže celý kód. Chcete pokračovat?");
    EXPECT_EQ(Form->LangCB->GetItems()->Strings(Form->LangCB->GetItemIndex()), "PascalScript");
    EXPECT_EQ(Report.ScriptLanguage, "PascalScript");
    EXPECT_EQ(Code(Form->CodeWindow->Lines()), before);
    EXPECT_FALSE(Form->Modified);

    // Yes: the language's empty program, the dialogs follow, the report is modified.
    Form->LangCB->SetItemIndex(Form->LangCB->GetItems()->IndexOf("C++Script"));
    Answers = {IDYES};
    frxChangeScriptLanguage(Form.get());
    EXPECT_EQ(Report.ScriptLanguage, "C++Script");
    TStringList empty;
    frxEmptyCode(&empty, "C++Script");
    ASSERT_GT(empty.Count(), 0);
    EXPECT_EQ(Trim(Code(Form->CodeWindow->Lines())), Trim(Code(&empty)));
    EXPECT_EQ(Form->CodeWindow->GetSyntax(), "C++Script");
    EXPECT_EQ(Form->OpenScriptDialog->GetFilterIndex(), 2);
    EXPECT_EQ(Form->SaveScriptDialog->GetDefaultExt(), "cpp");
    EXPECT_TRUE(Form->Modified);

    // The same language again still asks.
    Answers = {IDNO};
    frxChangeScriptLanguage(Form.get());
    EXPECT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(Report.ScriptLanguage, "C++Script");
}

TEST_F(ScriptPageTest, ScriptFilesLoadMarkingModifiedAndSave) {
    Open();
    const std::string file = Settings.File("skript.pas");
    {
        TStringList lines;
        lines.SetText("begin\r\n  ShowMessage('Ahoj');\r\nend.");
        lines.SaveToFile(file);
    }
    frxOpenScriptFile(Form.get());  // cancelled: nothing
    EXPECT_FALSE(Form->Modified);
    FileAnswers = {file};
    frxOpenScriptFile(Form.get());
    EXPECT_TRUE(Form->Modified);
    EXPECT_EQ(Form->CodeWindow->Lines()->Strings(1), "  ShowMessage('Ahoj');");
    const std::string copy = Settings.File("kopie.pas");
    FileAnswers = {copy};
    frxSaveScriptFile(Form.get());
    TStringList saved;
    saved.LoadFromFile(copy);
    EXPECT_EQ(saved.Strings(1), "  ShowMessage('Ahoj');");
}

TEST_F(ScriptPageTest, EvaluateShowsValuesAsTheDebuggerDoes) {
    Open();
    TfrxEvaluateForm form(Form.get());
    form.Script = Report.Script();
    struct Case {
        const char* Expression;
        const char* Shown;
    };
    const Case cases[] = {
        {"1 = 1", "True"},
        {"1 = 2", "False"},
        {"'abc' + 'd'", "'abcd'"},
        {"Null", "Null"},
        {"2 * 3", "6"},
    };
    for (const Case& c : cases) {
        form.ExpressionE->SetText(c.Expression);
        form.EvaluateExpression();
        EXPECT_EQ(form.ResultM->GetText(), c.Shown) << c.Expression;
    }
    // A syntax error shows the script's message, not a quoted value.
    form.ExpressionE->SetText("1 + (");
    form.EvaluateExpression();
    EXPECT_FALSE(form.ResultM->GetText().empty());
    EXPECT_NE(form.ResultM->GetText().front(), '\'');

    // Enter in the expression evaluates; Escape closes the window.
    SetShowModalHook([](TCustomForm* f) {
        auto* e = dynamic_cast<TfrxEvaluateForm*>(f);
        if (!e) return;
        e->ExpressionE->SetFocus();
        e->ExpressionE->SetText("10 div 3");
        TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
        EXPECT_EQ(e->ResultM->GetText(), "3");
        TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    SetShowModalHook({});
}

TEST_F(ScriptPageTest, CodeEditorChangesAndMovesOnTheCodePageOnly) {
    TfrxReportPage* page = AddPage("Page1");
    Open();
    Form->SetPage(nullptr);
    const int snapshots = Form->UndoBuffer()->UndoCount();
    Form->SaveCmd->SetEnabled(false);
    frxCodeWindowChanged(Form.get());
    EXPECT_TRUE(Form->Modified);
    EXPECT_TRUE(Form->SaveCmd->GetEnabled());
    EXPECT_EQ(Form->UndoBuffer()->UndoCount(), snapshots);  // no snapshot
    Form->StatusSize = "x";
    Form->CodeWindow->SetPos(1, 3);
    frxCodeWindowMoved(Form.get());
    EXPECT_EQ(Form->StatusPosition, "3; 1");
    EXPECT_EQ(Form->StatusSize, "");
    // On a report page neither does anything.
    Form->SetPage(page);
    Form->Modified = false;
    Form->StatusPosition = "p";
    frxCodeWindowChanged(Form.get());
    frxCodeWindowMoved(Form.get());
    EXPECT_FALSE(Form->Modified);
    EXPECT_EQ(Form->StatusPosition, "p");
}

TEST_F(ScriptPageTest, TheDataTreesTextGoesIntoTheCode) {
    TMemDataSet mem(nullptr);
    mem.FieldDefs()->Add("Jmeno", ftString, 20);
    mem.Open();
    auto* data = new TfrxDBDataset(nullptr);
    data->SetName("Zaci");
    data->SetDataSet(&mem);
    Report.DataSets()->Add(data);
    Open();
    Form->SetPage(nullptr);
    Form->DataTreeForm->UpdateItems();
    TTreeView* tree = Form->DataTreeForm->DataTree;
    TTreeNode* field = nullptr;
    for (int i = 0; i < tree->GetItems()->Count(); ++i)
        if (tree->GetItems()->Item(i)->GetText() == "Jmeno") field = tree->GetItems()->Item(i);
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(frxCodeWindowAcceptsDrag(Form.get(), tree));  // nothing selected yet
    tree->SetSelected(field);
    const std::string text = Form->DataTreeForm->GetFieldName();
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(frxCodeWindowAcceptsDrag(Form.get(), tree));
    EXPECT_FALSE(frxCodeWindowAcceptsDrag(Form.get(), Form->CodeWindow));
    Form->CodeWindow->SetPos(1, 2);
    // The field double-clicked in the tree: on the code page it goes in as a drop does.
    TestKit::ShowAndActivate(Form.get());
    Form->DataTreeForm->Tabs->SetActivePageIndex(0);
    TestKit::ProcessEvents();
    const TRect r = tree->NodeRect(field, true);
    TestKit::DblClick(tree, {r.Left + 8, (r.Top + r.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_NE(Form->CodeWindow->Lines()->Strings(1).find(text), std::string::npos);
    Report.DataSets()->Clear();
    delete data;
}

TEST(EvaluateText, ValuesOfEachKind) {
    EXPECT_EQ(frxEvaluateResultText(Variant(true)), "True");
    EXPECT_EQ(frxEvaluateResultText(Variant::Null()), "Null");
    EXPECT_EQ(frxEvaluateResultText(Variant("Žák")), "'Žák'");
    EXPECT_EQ(frxEvaluateResultText(Variant(42)), "42");
}

// The debugger on a report prepared at once (no preview window is linked here): each pause is
// answered by the action the case names, from a timer running inside the paused loop.
class DebuggerTest : public DesignerTest {
protected:
    DebuggerTest() {
        Report.OldStyleProgress = true;
        Report.GetEngineOptions()->SilentMode = true;
        Report.GetScriptText()->SetText(
            "var n: Integer;\r\nbegin\r\n  n := 1;\r\n  n := n + 1;\r\n  n := n + 2;\r\nend.");
    }
    // Runs start() with answer() called at every pause; the lines paused at.
    std::vector<int> Debug(const std::function<void()>& start, const std::function<void(TfrxScriptDebugger*)>& answer) {
        TfrxScriptDebugger* dbg = frxScriptDebugger(Form.get());
        std::vector<int> stops;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (++ticks > 2000) dbg->Stop();  // a stuck run must not hang the suite
            if (!dbg->ScriptPaused) return;
            EXPECT_TRUE(Form->ScriptRunning);
            stops.push_back(Form->CodeWindow->GetActiveLine());
            answer(dbg);
        });
        timer.start();
        start();
        timer.stop();
        EXPECT_FALSE(Form->ScriptRunning);
        EXPECT_FALSE(dbg->ScriptPaused);
        EXPECT_EQ(Form->CodeWindow->GetActiveLine(), -1);
        EXPECT_FALSE(Report.Script()->OnRunLine);
        return stops;
    }
};

TEST_F(DebuggerTest, StepStopsBeforeEachStatementAndRunGoesOnToTheEnd) {
    Open();
    TfrxScriptDebugger* dbg = frxScriptDebugger(Form.get());
    int answered = 0;
    const std::vector<int> stops = Debug([&] { dbg->Step(); },
        [&](TfrxScriptDebugger* d) {
            if (++answered == 2) d->Run();
            else d->Step();
        });
    EXPECT_EQ(stops, (std::vector<int>{3, 4}));
    EXPECT_GT(Report.PreviewPages()->GetCount(), 0);  // the report was prepared

    // Run alone never stops.
    EXPECT_TRUE(Debug([&] { dbg->Run(); }, [](TfrxScriptDebugger* d) { d->Step(); }).empty());
}

TEST_F(DebuggerTest, RunToTheCaretLineAndStop) {
    Open();
    TfrxScriptDebugger* dbg = frxScriptDebugger(Form.get());
    Form->CodeWindow->SetPos(3, 5);
    EXPECT_EQ(Debug([&] { dbg->RunToCaret(); }, [](TfrxScriptDebugger* d) { d->Step(); }), (std::vector<int>{5}));
    EXPECT_EQ(Form->CodeWindow->GetBreakLine(), 0);
    // Stop at the first pause ends the run there.
    EXPECT_EQ(Debug([&] { dbg->Step(); }, [](TfrxScriptDebugger* d) { d->Stop(); }), (std::vector<int>{3}));
}

TEST_F(DebuggerTest, TheFirstStopMarksTheLinesThatHoldAStatement) {
    Open();
    TestKit::ShowAndActivate(Form.get());
    Form->ReloadPages(-1);  // the code page, to be looked at while the script waits
    TfrxScriptDebugger* dbg = frxScriptDebugger(Form.get());
    Form->CodeWindow->SetRunMark(1, true);  // left from an earlier run
    std::vector<bool> marks, executable;
    int answered = 0;
    Debug([&] { dbg->Step(); },
        [&](TfrxScriptDebugger* d) {
            if (++answered == 1) {
                for (int line = 1; line <= 6; ++line) {
                    marks.push_back(Form->CodeWindow->GetRunMark(line));
                    executable.push_back(Report.Script()->IsExecutableLine(line, ""));
                }
                if (const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR"); !dir.isEmpty())
                    TestKit::Grab(Form->CodeWindow).save(QString::fromUtf8(dir) + "/debugger-first-stop.png");
            }
            EXPECT_FALSE(d->ScriptFirstStop);
            d->Step();
        });
    // Each line as the running script tells it: "var n" holds no statement, the three
    // assignments do; the stale mark is gone.
    EXPECT_EQ(marks, executable);
    ASSERT_EQ(marks.size(), 6u);
    EXPECT_FALSE(marks[0]);
    EXPECT_TRUE(marks[2]);
    EXPECT_TRUE(marks[3]);
    EXPECT_TRUE(marks[4]);
}

// The preview is modal and disables the designer window; a stop of the script enables it
// again, so that Step, Run and Stop can be given there. The preview runs with the report
// saved before and read back afterwards, whatever the option was, and the option comes back.
TEST_F(DebuggerTest, AStopEnablesTheDesignerThatTheModalPreviewDisabled) {
    Open();
    TestKit::ShowAndActivate(Form.get());
    TfrxScriptDebugger* dbg = frxScriptDebugger(Form.get());
    Report.GetEngineOptions()->SaveRestoreReport = false;
    TForm preview(nullptr);  // stands in for the modal preview window
    preview.SetBounds(200, 150, 300, 200);
    bool disabledBefore = false;
    std::vector<bool> enabledAtStops, optionAtStops;
    SetShowModalHook([&](TCustomForm* f) {
        if (f != &preview) {
            f->SetModalResult(mrCancel);
            return;
        }
        disabledBefore = !IsWindowEnabled(Form->WindowHandle());
        Debug([&] { dbg->Step(); },
            [&](TfrxScriptDebugger* d) {
                enabledAtStops.push_back(IsWindowEnabled(Form->WindowHandle()));
                optionAtStops.push_back(Report.GetEngineOptions()->SaveRestoreReport);
                d->Run();
            });
        f->SetModalResult(mrOk);
    });
    EXPECT_EQ(preview.ShowModal(), mrOk);
    EXPECT_TRUE(disabledBefore);
    EXPECT_EQ(enabledAtStops, std::vector<bool>{true});
    EXPECT_EQ(optionAtStops, std::vector<bool>{true});
    EXPECT_FALSE(Report.GetEngineOptions()->SaveRestoreReport);
    EXPECT_TRUE(IsWindowEnabled(Form->WindowHandle()));
}

TEST_F(DebuggerTest, ACompileErrorShowsTheCodePageAndOpensNothing) {
    Report.GetScriptText()->SetText("begin\r\n  n := ;\r\nend.");
    Open();
    ASSERT_NE(Form->Page, nullptr);
    frxScriptDebugger(Form.get())->Preview();
    EXPECT_EQ(Form->Page, nullptr);
    EXPECT_EQ(Form->CodeWindow->GetPos().Y, 2);
    EXPECT_FALSE(Form->CodeWindow->GetErrorText().empty());
    EXPECT_EQ(Report.PreviewPages()->GetCount(), 0);
}

}  // namespace
