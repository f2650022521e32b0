// The designer's dialogs for the user's own files (a script, a style set, a dictionary) start in
// the user's documents: not in the current folder, which is the program's data folder, nor in
// the designer's template folders. The template dialogs keep those folders: the templates live
// there.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Buttons.h"
#include "platform/gui/ComCtrls.h"
#include "report/designer/frxDesignerOptions.h"
#include "report/designer/frxEditStyle.h"
#include "report/designer/frxEditVar.h"
#include "tests/common/UserHome.h"
#include "tests/report/designer/DesignerFixture.h"

namespace {

using UserFileDialogs = DesignerTest;

TEST_F(UserFileDialogs, ScriptStyleAndDictionaryDialogsStartInTheDocuments) {
    testhome::TUserHome home;
    const std::string dataFolder = home.RunInDataFolder();
    TfrxDesigner options(nullptr);
    options.OpenDir = options.SaveDir = dataFolder;

    AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    Form->SetBounds(0, 0, 1366, 768);
    Form->SetPage(nullptr);  // the code page, with its script buttons
    TestKit::ProcessEvents();
    struct Case {
        const char* What;
        std::function<void()> Press;
        std::string StartsIn;
    };
    const Case cases[] = {
        {"open a script", [&] { PressControl(Form->OpenScriptB); }, home.Documents},
        {"save the script", [&] { PressControl(Form->SaveScriptB); }, home.Documents},
        {"open a template", [&] { PressControl(Form->OpenB); }, dataFolder},
        {"load styles",
            [&] {
                TfrxStyleEditorForm styles(nullptr, &Report);
                TestKit::ShowAndActivate(&styles);
                PressControl(styles.LoadB);
                styles.Hide();
            },
            home.Documents},
        {"save styles",
            [&] {
                TfrxStyleEditorForm styles(nullptr, &Report);
                TestKit::ShowAndActivate(&styles);
                PressControl(styles.SaveB);
                styles.Hide();
            },
            home.Documents},
        {"load a dictionary",
            [&] {
                TfrxVarEditorForm vars(nullptr, &Report);
                TestKit::ShowAndActivate(&vars);
                PressControl(vars.LoadB);
                vars.Hide();
            },
            home.Documents},
        {"save the dictionary",
            [&] {
                TfrxVarEditorForm vars(nullptr, &Report);
                TestKit::ShowAndActivate(&vars);
                PressControl(vars.SaveB);
                vars.Hide();
            },
            home.Documents},
    };
    for (const Case& c : cases) {
        Dialogs.clear();
        if (c.StartsIn == dataFolder) TestKit::ShowAndActivate(Form.get());
        c.Press();
        ASSERT_EQ(Dialogs.size(), 1u) << c.What;  // cancelled
        EXPECT_EQ(Dialogs[0].InitialDir, c.StartsIn) << c.What;
    }
}

}  // namespace
