// The designer window's commands reach the dialogs that carry them out, a cancelled dialog
// changes nothing, and the component editors open their windows.

#include <QPainter>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/classes/StringList.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Strings.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ListView.h"
#include "platform/gui/Menus.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxBands.h"
#include "report/core/frxView.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxRegistries.h"
#include "report/designer/frxComponentEditors.h"
#include "report/designer/frxDesgnWorkspace.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxEditFrame.h"
#include "report/designer/frxEditStrings.h"
#include "report/designer/frxNewItem.h"
#include "report/designer/frxSyntaxMemo.h"
#include "report/output/frxCtrls.h"

namespace {

class WiredDialogs : public DesignerTest {
protected:
    // The selection is cleared first and the objects are added in the order given, so the first
    // object listed is the first one selected.
    void Select(std::initializer_list<TfrxComponent*> objects) {
        Form->SelectedObjects()->Clear();
        for (TfrxComponent* c : objects) Form->SelectedObjects()->Add(c);
    }
    // The class of every modal window the default hook cancelled.
    std::vector<std::string> ModalClasses() const {
        // Each entry in Modals is cut at its first ':', so "X:rest" gives "X". An entry without
        // ':' is kept whole, because find returns npos and substr(0, npos) takes everything.
        std::vector<std::string> out;
        for (const std::string& m : Modals) out.push_back(m.substr(0, m.find(':')));
        return out;
    }
};

// Name labels the case in SCOPED_TRACE, Run carries out the command on the designer, and FormClass
// is the one modal window class the command must open.
struct CommandCase {
    const char* Name;
    std::function<void(TfrxDesignerForm*)> Run;
    const char* FormClass;
};

TEST_F(WiredDialogs, EachCommandOpensItsDialogAndCancelChangesNothing) {
    const CommandCase cases[] = {
        {"page settings", [](TfrxDesignerForm* f) { PressControl(f->PageSettingsB); }, "TfrxPageEditorForm"},
        {"page settings from the menu", [](TfrxDesignerForm* f) { ChooseFromMenuBar(f, f->PageSettingsCmd); },
            "TfrxPageEditorForm"},
        {"variables", [](TfrxDesignerForm* f) { PressControl(f->VariablesB); }, "TfrxVarEditorForm"},
        {"styles", [](TfrxDesignerForm* f) { ChooseFromMenuBar(f->ReportStylesMI); }, "TfrxStyleEditorForm"},
        // About the box's handler: a double click on the box's edit field; a click in the box
        // opens its list, which the formatting tests cover.
        {"styles from the combo", [](TfrxDesignerForm* f) { f->StyleCB->OnDblClick(f->StyleCB); },
            "TfrxStyleEditorForm"},
        {"report settings", [](TfrxDesignerForm* f) { ChooseFromMenuBar(f->ReportSettingsMI); },
            "TfrxReportEditorForm"},
        {"report data", [](TfrxDesignerForm* f) { ChooseFromMenuBar(f->ReportDataMI); }, "TfrxReportDataForm"},
        // About the item's handler: the page menu shows it on dialog pages only.
        {"tab order", [](TfrxDesignerForm* f) { f->TabOrderMI->Click(); }, "TfrxTabOrderEditorForm"},
        {"designer options", [](TfrxDesignerForm* f) { ChooseFromMenuBar(f->OptionsMI); }, "TfrxOptionsEditor"},
        {"about", [](TfrxDesignerForm* f) { ChooseFromMenuBar(f->AboutMI); }, "TfrxAboutForm"},
        {"new item", [](TfrxDesignerForm* f) { ChooseFromMenuBar(f, f->NewItemCmd); }, "TfrxNewItemForm"},
        // About the button's handler: the code page's bar shows it on the code page only.
        {"evaluate", [](TfrxDesignerForm* f) { f->EvaluateB->Click(); }, "TfrxEvaluateForm"},
        {"evaluate by key",
            [](TfrxDesignerForm*) {
                TestKit::Key(Qt::Key_F7, Qt::ControlModifier);
                TestKit::ProcessEvents();
            },
            "TfrxEvaluateForm"},
    };
    // The page is added before Open. The window is shown at a fixed size and events are processed
    // once, before any case runs.
    AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    Form->SetBounds(0, 0, 1366, 768);
    TestKit::ProcessEvents();
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts with the designer active and Modals empty, so the check below sees only
        // the windows opened by that case.
        TestKit::ShowAndActivate(Form.get());
        TestKit::ProcessEvents();
        Modals.clear();
        // Units is recorded so that the cancelled options dialog can be checked for leaving the
        // unit setting alone.
        const int units = Form->Units;
        c.Run(Form.get());
        // Exactly one modal window must open, of the expected class; the fixture's default hook
        // cancels it.
        EXPECT_EQ(ModalClasses(), std::vector<std::string>{c.FormClass});
        EXPECT_FALSE(Form->Modified);
        EXPECT_EQ(Form->Units, units);
        // A single page must remain, so the cancelled new-item dialog has added no page.
        EXPECT_EQ(Report.GetPageCount(), 1);
    }
    // Boxes.front() is read only when the expectation fails, that is, when Boxes is not empty.
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

TEST_F(WiredDialogs, RestrictedCommandsOpenNothing) {
    AddPage("Page1");
    TfrxDesigner options(nullptr);
    // Each restriction set here covers one of the commands tried below; the restrictions are set
    // before Open.
    options.Restrictions = {drDontEditVariables, drDontChangeReportOptions, drDontEditReportData,
        drDontChangePageOptions, drDontCreateReport};
    Open();
    // About the handlers: even run directly (their controls are disabled), they open nothing.
    Form->VariablesCmd->Execute();
    Form->PageSettingsCmd->Execute();
    Form->StyleCB->OnDblClick(Form->StyleCB);
    // OnClick is called directly on the menu items, so the handlers themselves are tested, not the
    // disabled state of their items.
    for (TMenuItem* mi : {Form->ReportStylesMI, Form->ReportSettingsMI, Form->ReportDataMI}) mi->OnClick(mi);
    Form->NewItemCmd->Execute();
    // Modals.front() is read only when the expectation fails, that is, when Modals is not empty.
    EXPECT_TRUE(Modals.empty()) << Modals.front();
}

TEST_F(WiredDialogs, OkMarksTheReportModified) {
    const std::pair<const char*, std::function<void(TfrxDesignerForm*)>> cases[] = {
        {"variables", [](TfrxDesignerForm* f) { PressControl(f->VariablesB); }},
        {"styles", [](TfrxDesignerForm* f) { ChooseFromMenuBar(f->ReportStylesMI); }},
        {"report data", [](TfrxDesignerForm* f) { ChooseFromMenuBar(f->ReportDataMI); }},
        {"report settings", [](TfrxDesignerForm* f) { ChooseFromMenuBar(f->ReportSettingsMI); }},
    };
    AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    // Every modal window is answered with OK, so each dialog applies its unchanged contents.
    SetShowModalHook([](TCustomForm* f) { f->SetModalResult(mrOk); });
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        // Modified is cleared before each case, so each case proves that its own dialog set it.
        Form->SetModified(false);
        run(Form.get());
        EXPECT_TRUE(Form->Modified);
    }
}

TEST_F(WiredDialogs, NewListsTheStandardWizards) {
    AddPage("Page1");
    Open();
    std::vector<std::string> captions;
    // The hook reads the item captions of the new-item window only and cancels every window it
    // sees.
    SetShowModalHook([&](TCustomForm* f) {
        if (auto* form = dynamic_cast<TfrxNewItemForm*>(f)) {
            TListItems* items = form->ItemsLV->GetItems();
            for (int i = 0; i < items->Count(); ++i) captions.push_back(items->Item(i)->GetCaption());
        }
        f->SetModalResult(mrCancel);
    });
    Form->NewItemCmd->Execute();
    // At least four items are required before captions[2] is indexed.
    ASSERT_GE(captions.size(), 4u);
    EXPECT_EQ(captions[0], "Standardní průvodce reportem");
    EXPECT_EQ(captions[2], "Standardní report");
    EXPECT_FALSE(Form->Modified);
}

TEST_F(WiredDialogs, ADoubleClickOnAMemoOpensTheMemoEditor) {
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = new TfrxMemoView(page);
    memo->SetName("Memo1");
    memo->SetBounds(100, 100, 120, 40);
    Open();
    TestKit::ShowAndActivate(Form.get());
    Select({memo});
    // The point lies 20 px right and 10 px down inside the memo, scaled, plus the 10 px offset the
    // code adds. With an absolute position of (100, 100) and a scale of 1, the point is (130,
    // 120).
    const double scale = Form->Workspace->GetScale();
    TestKit::DblClick(Form->Workspace,
        TPoint{10 + int((memo->GetAbsLeft() + 20) * scale), 10 + int((memo->GetAbsTop() + 10) * scale)});
    EXPECT_EQ(ModalClasses(), std::vector<std::string>{"TfrxMemoEditorForm"});
    EXPECT_FALSE(Form->Modified);
}

TEST_F(WiredDialogs, ComponentEditorsOpenTheirWindows) {
    TfrxReportPage* page = AddPage("Page1");
    auto* data = new TfrxMasterData(page);
    data->SetName("MasterData1");
    data->SetBounds(0, 100, 500, 20);
    auto* group = new TfrxGroupHeader(page);
    group->SetName("GroupHeader1");
    group->SetBounds(0, 50, 500, 20);
    auto* picture = new TfrxPictureView(page);
    picture->SetName("Picture1");
    picture->SetBounds(10, 200, 50, 50);
    Open();
    const std::pair<TfrxComponent*, const char*> cases[] = {
        {data, "TfrxDataBandEditorForm"},
        {group, "TfrxGroupEditorForm"},
        {picture, "TfrxPictureEditorForm"},
    };
    for (const auto& [object, formClass] : cases) {
        SCOPED_TRACE(formClass);
        // Modals is cleared for each object, so ModalClasses holds only the window opened for that
        // object.
        Modals.clear();
        Select({object});
        // frxEditComponent returns false when the window it opens is cancelled, which the default
        // hook does.
        EXPECT_FALSE(frxEditComponent(Form.get()));  // cancelled
        EXPECT_EQ(ModalClasses(), std::vector<std::string>{formClass});
    }
    EXPECT_FALSE(Form->Modified);
}

TEST_F(WiredDialogs, CodePageControlsReachTheirCommands) {
    // The statement "n := ;" makes the script fail to compile, so every compile-first command
    // stops at the error.
    Report.GetScriptText()->SetText("begin\r\n  n := ;\r\nend.");
    AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    Form->SetBounds(0, 0, 1366, 768);
    TestKit::ProcessEvents();
    // The preview command (Ctrl+P on the page) compiles first: the error shows on the code
    // page, nothing opens.
    Form->ScrollBox->SetFocus();
    // The third argument is the key's text, the control character produced by Ctrl+P.
    TestKit::Key(Qt::Key_P, Qt::ControlModifier, "\x10");
    TestKit::ProcessEvents();
    // A null Page means the code page is shown, where the compile error appears.
    EXPECT_EQ(Form->Page, nullptr);
    EXPECT_FALSE(Form->CodeWindow->GetErrorText().empty());
    EXPECT_TRUE(Modals.empty());
    // A run started by F9 on the page stops at the same error.
    Form->SetPage(static_cast<TfrxPage*>(Report.GetPageAt(0)));
    TestKit::ProcessEvents();
    Form->ScrollBox->SetFocus();
    TestKit::Key(Qt::Key_F9);
    TestKit::ProcessEvents();
    EXPECT_EQ(Form->Page, nullptr);
    EXPECT_FALSE(Form->ScriptRunning);
    // A letter typed in the code editor marks the report modified.
    Form->SetModified(false);
    Form->CodeWindow->SetFocus();
    TestKit::Key(Qt::Key_X, Qt::NoModifier, "x");
    TestKit::ProcessEvents();
    EXPECT_TRUE(Form->Modified);
    // Choosing a language asks first; No keeps the script.
    Form->SetModified(false);
    Form->LangCB->SetItemIndex(Form->LangCB->GetItems()->IndexOf("JScript"));
    Form->LangCB->OnClick(Form->LangCB);  // the choice in the box's list, taken as chosen
    // Exactly one message box is raised: the question asked before the language is changed, which
    // the fixture answers so that the script is kept.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Report.ScriptLanguage, "PascalScript");
    EXPECT_FALSE(Form->Modified);
    // The script file buttons open their dialogs (cancelled here).
    PressControl(Form->OpenScriptB);
    PressControl(Form->SaveScriptB);
    // Dialogs counts the file dialogs; both the open and the save dialog were shown and cancelled.
    EXPECT_EQ(Dialogs.size(), 2u);
}

TEST_F(WiredDialogs, EditorWindowsGiveTheirValueBackOnOkOnly) {
    AddPage("Page1");
    Open();
    TfrxEditorDialogs& d = frxEditorDialogs();
    // All five editor dialogs must be installed for the calls below to mean anything.
    ASSERT_TRUE(d.Picture && d.Frame && d.Strings && d.DataBand && d.Group);
    // Cancel is tried before OK. The string list and frame are created anew on each pass, so OK's
    // changes cannot make the Cancel pass look right.
    for (const int answer : {int(mrCancel), int(mrOk)}) {
        SCOPED_TRACE(answer);
        SetShowModalHook([answer](TCustomForm* f) {
            if (auto* strings = dynamic_cast<TfrxStringsEditorForm*>(f)) strings->Memo->GetLines()->SetText("nový");
            if (auto* frame = dynamic_cast<TfrxFrameEditorForm*>(f)) frame->Frame()->Color = clRed;
            f->SetModalResult(answer);
        });
        TStringList lines;
        lines.SetText("starý");
        TfrxFrame frame;
        EXPECT_EQ(d.Strings(Form.get(), &lines), answer == mrOk);
        EXPECT_EQ(d.Frame(Form.get(), &frame), answer == mrOk);
        // Trim removes the line break that Text() may add after the last line.
        EXPECT_EQ(Trim(lines.Text()), answer == mrOk ? "nový" : "starý");
        // clBlack is the colour of a newly made frame, which Cancel must leave unchanged.
        EXPECT_EQ(frame.Color, answer == mrOk ? clRed : clBlack);
    }
}

TEST_F(WiredDialogs, ScreenshotOfADialogOverTheDesigner) {
    // This runs only when the screenshot directory variable is set; otherwise the test is skipped.
    const char* dir = std::getenv("KAROMIL_SHOT_DIR");
    if (!dir) GTEST_SKIP() << "KAROMIL_SHOT_DIR not set";
    AddPage("Page1");
    Open();
    Form->SetBounds(0, 0, 1000, 700);
    TestKit::ShowAndActivate(Form.get());
    SetShowModalHook([&](TCustomForm* f) {
        TestKit::ProcessEvents();
        QImage shot = TestKit::Grab(Form.get());
        QImage dialog = TestKit::Grab(f);
        QPainter painter(&shot);
        // The dialog is drawn at the centre of the designer's image. For a 1000 px wide shot and a
        // 400 px wide dialog, x is (1000 - 400) / 2 = 300.
        painter.drawImage((shot.width() - dialog.width()) / 2, (shot.height() - dialog.height()) / 2, dialog);
        // Painting is ended before the image is saved, so the saved file includes the dialog.
        painter.end();
        shot.save(QString::fromUtf8(dir) + "/designer-report-settings.png");
        f->SetModalResult(mrCancel);
    });
    ChooseFromMenuBar(Form->ReportSettingsMI);
}

}  // namespace
