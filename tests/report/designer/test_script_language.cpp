// The code page follows the script language of the report the designer opens: its colouring and
// the script dialogs; a new report brings the default language back.

#include "tests/report/designer/DesignerFixture.h"
#include "report/designer/frxSyntaxMemo.h"

namespace {

TEST_F(DesignerTest, OpenedReportSetsTheCodePageLanguage) {
    TempFolder folder;
    struct Case {
        const char* Language;
        int FilterIndex;
    };
    const Case cases[] = {{"C++Script", 2}, {"JScript", 3}, {"BasicScript", 4}, {"PascalScript", 1}};
    for (const Case& c : cases) {
        TfrxReport saved;
        saved.ScriptLanguage = c.Language;
        (new TfrxReportPage(&saved))->SetName("Page1");
        saved.SaveToFile(folder.File(std::string(c.Language) + ".fr3"));
    }
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Language);
        Form->LoadFile(folder.File(std::string(c.Language) + ".fr3"), false);
        EXPECT_EQ(Report.ScriptLanguage, c.Language);
        EXPECT_EQ(Form->CodeWindow->GetSyntax(), c.Language);
        EXPECT_EQ(Form->OpenScriptDialog->GetFilterIndex(), c.FilterIndex);
        EXPECT_EQ(Form->SaveScriptDialog->GetFilterIndex(), c.FilterIndex);
    }
    Form->LoadFile(folder.File("JScript.fr3"), false);
    Form->NewReport();
    EXPECT_EQ(Form->CodeWindow->GetSyntax(), Report.ScriptLanguage);
    EXPECT_EQ(Report.ScriptLanguage, "PascalScript");
}

}  // namespace
