// The designer window's commands reach the dialogs that carry them out, a cancelled dialog
// changes nothing, and the component editors open their windows.

#include <QPainter>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ListView.h"
#include "platform/gui/Menus.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxRegistries.h"
#include "report/designer/frxComponentEditors.h"
#include "report/designer/frxDesgnWorkspace.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxNewItem.h"
#include "report/output/frxCtrls.h"

namespace {

class WiredDialogs : public DesignerTest {
protected:
    // Clears the selection before adding, so it holds exactly the given objects; the double click
    // and frxEditComponent below act on that selection.
    void Select(std::initializer_list<TfrxComponent*> objects) {
        Form->SelectedObjects()->Clear();
        for (TfrxComponent* c : objects) Form->SelectedObjects()->Add(c);
    }
    // The class of every modal window the default hook cancelled.
    std::vector<std::string> ModalClasses() const {
        std::vector<std::string> out;
        // Keeps the text before the first colon; an entry without a colon is kept whole, since
        // find returns npos and substr then takes the rest of the string.
        for (const std::string& m : Modals) out.push_back(m.substr(0, m.find(':')));
        return out;
    }
};

// One command under test: a trace label, the action that fires it, and the class of the single
// modal window it must open.
struct CommandCase {
    const char* Name;
    std::function<void(TfrxDesignerForm*)> Run;
    const char* FormClass;
};

TEST_F(WiredDialogs, EachCommandOpensItsDialogAndCancelChangesNothing) {
    const CommandCase cases[] = {
        {"page settings", [](TfrxDesignerForm* f) { f->PageSettingsCmd->Execute(); }, "TfrxPageEditorForm"},
        {"variables", [](TfrxDesignerForm* f) { f->VariablesCmd->Execute(); }, "TfrxVarEditorForm"},
        {"styles", [](TfrxDesignerForm* f) { f->ReportStylesMI->Click(); }, "TfrxStyleEditorForm"},
        {"styles from the combo", [](TfrxDesignerForm* f) { f->StyleCB->OnDblClick(f->StyleCB); },
            "TfrxStyleEditorForm"},
        {"report settings", [](TfrxDesignerForm* f) { f->ReportSettingsMI->Click(); }, "TfrxReportEditorForm"},
        {"report data", [](TfrxDesignerForm* f) { f->ReportDataMI->Click(); }, "TfrxReportDataForm"},
        {"tab order", [](TfrxDesignerForm* f) { f->TabOrderMI->Click(); }, "TfrxTabOrderEditorForm"},
        {"designer options", [](TfrxDesignerForm* f) { f->OptionsMI->Click(); }, "TfrxOptionsEditor"},
        {"about", [](TfrxDesignerForm* f) { f->AboutMI->Click(); }, "TfrxAboutForm"},
        {"new item", [](TfrxDesignerForm* f) { f->NewItemCmd->Execute(); }, "TfrxNewItemForm"},
        {"evaluate", [](TfrxDesignerForm* f) { f->EvaluateB->Click(); }, "TfrxEvaluateForm"},
        {"evaluate by key",
            [](TfrxDesignerForm* f) {
                // Ctrl+F7 goes through the form's own key handler and must open the same evaluate
                // window as the button.
                WORD key = VK_F7;
                f->OnKeyDown(f, key, TShiftState{ssCtrl});
            },
            "TfrxEvaluateForm"},
    };
    AddPage("Page1");
    Open();
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared for each case, so the comparison sees only the windows this command opened.
        Modals.clear();
        // The units are saved before the command; a cancelled options dialog must leave them as
        // they were.
        const int units = Form->Units;
        c.Run(Form.get());
        // Exactly one modal window, of the expected class; a second dialog or none fails the case.
        EXPECT_EQ(ModalClasses(), std::vector<std::string>{c.FormClass});
        EXPECT_FALSE(Form->Modified);
        EXPECT_EQ(Form->Units, units);
        // A cancelled new-item window must not replace the report, so the single page stays.
        EXPECT_EQ(Report.GetPageCount(), 1);
    }
    // No message box may have appeared during any of the commands.
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

TEST_F(WiredDialogs, RestrictedCommandsOpenNothing) {
    AddPage("Page1");
    // The restrictions are set before Open; each restricted command below is then expected to open
    // no window at all.
    TfrxDesigner options(nullptr);
    options.Restrictions = {drDontEditVariables, drDontChangeReportOptions, drDontEditReportData,
        drDontChangePageOptions, drDontCreateReport};
    Open();
    Form->VariablesCmd->Execute();
    Form->PageSettingsCmd->Execute();
    Form->StyleCB->OnDblClick(Form->StyleCB);
    for (TMenuItem* mi : {Form->ReportStylesMI, Form->ReportSettingsMI, Form->ReportDataMI}) mi->OnClick(mi);
    Form->NewItemCmd->Execute();
    EXPECT_TRUE(Modals.empty()) << Modals.front();
}

TEST_F(WiredDialogs, OkMarksTheReportModified) {
    const std::pair<const char*, std::function<void(TfrxDesignerForm*)>> cases[] = {
        {"variables", [](TfrxDesignerForm* f) { f->VariablesCmd->Execute(); }},
        {"styles", [](TfrxDesignerForm* f) { f->ReportStylesMI->Click(); }},
        {"report data", [](TfrxDesignerForm* f) { f->ReportDataMI->Click(); }},
        {"report settings", [](TfrxDesignerForm* f) { f->ReportSettingsMI->Click(); }},
    };
    AddPage("Page1");
    Open();
    // From here on every modal window closes as if confirmed with OK.
    SetShowModalHook([](TCustomForm* f) { f->SetModalResult(mrOk); });
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        // Cleared before each case, so the flag can only come from this command's OK.
        Form->SetModified(false);
        run(Form.get());
        EXPECT_TRUE(Form->Modified);
    }
}

TEST_F(WiredDialogs, NewListsTheStandardWizards) {
    AddPage("Page1");
    Open();
    std::vector<std::string> captions;
    // The hook reads the list view's captions while the new-item window is open, then cancels it,
    // so the report stays unchanged.
    SetShowModalHook([&](TCustomForm* f) {
        if (auto* form = dynamic_cast<TfrxNewItemForm*>(f)) {
            TListItems* items = form->ItemsLV->GetItems();
            for (int i = 0; i < items->Count(); ++i) captions.push_back(items->Item(i)->GetCaption());
        }
        f->SetModalResult(mrCancel);
    });
    Form->NewItemCmd->Execute();
    // At least four entries are required, though only the first and third are checked by name.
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
    // The scale turns report units into workspace pixels: the click lands 20 by 10 units inside
    // the memo, plus 10 pixels. With the memo at 100,100 and scale 1 that is the point 130,120.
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
        Modals.clear();
        Select({object});
        // The default hook cancels the editor, so frxEditComponent reports no change.
        EXPECT_FALSE(frxEditComponent(Form.get()));  // cancelled
        EXPECT_EQ(ModalClasses(), std::vector<std::string>{formClass});
    }
    EXPECT_FALSE(Form->Modified);
}

TEST_F(WiredDialogs, ScreenshotOfADialogOverTheDesigner) {
    const char* dir = std::getenv("KAROMIL_SHOTS");
    // Runs only when the variable names a directory to write the picture to.
    if (!dir) GTEST_SKIP() << "KAROMIL_SHOTS not set";
    AddPage("Page1");
    Open();
    Form->SetBounds(0, 0, 1000, 700);
    TestKit::ShowAndActivate(Form.get());
    SetShowModalHook([&](TCustomForm* f) {
        // Pending events are handled first, so the designer is painted before it is grabbed.
        TestKit::ProcessEvents();
        QImage shot = TestKit::Grab(Form.get());
        QImage dialog = TestKit::Grab(f);
        QPainter painter(&shot);
        // The dialog is drawn centred over the designer: a 400 by 300 dialog on the 1000 by 700
        // shot lands at 300,200.
        painter.drawImage((shot.width() - dialog.width()) / 2, (shot.height() - dialog.height()) / 2, dialog);
        painter.end();
        shot.save(QString::fromUtf8(dir) + "/designer-report-settings.png");
        // The dialog is cancelled once the picture is saved, so the report settings stay
        // unchanged.
        f->SetModalResult(mrCancel);
    });
    Form->ReportSettingsMI->Click();
}

}  // namespace
