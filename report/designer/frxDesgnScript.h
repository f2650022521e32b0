#pragma once
// The designer window's code page commands that live apart from the window's own files: the
// script language choice, the script file dialogs that follow the language, opening and
// saving script files, and the evaluate window. The window's commands call these.

#include <string>

class TfrxDesignerForm;

// The script dialogs' filter entry (1-based) and default extension for a language, compared
// ignoring case: PascalScript 1 "pas", C++Script 2 "cpp", JScript 3 "js", BasicScript 4 "vb",
// any other 5 (all files) and no default extension.
struct TfrxScriptDialogDefaults {
    int FilterIndex = 5;
    std::string DefaultExt;
};
TfrxScriptDialogDefaults frxScriptDialogDefaults(const std::string& language);

// The code editor takes the report's language for its colouring, and both script dialogs its
// filter entry and default extension (after a language change and when the report is loaded).
void frxSetScriptDialogs(TfrxDesignerForm* designer);

// What choosing a language in LangCB does: asks whether to clear the script ("dsClearScript").
// Yes: the report takes the language, the code becomes that language's empty program, the
// dialogs follow and the report is marked modified. No: LangCB shows the report's language
// again and nothing changes. Asked also when the same language is chosen again.
void frxChangeScriptLanguage(TfrxDesignerForm* designer);

// The script file commands: the code editor's lines from a file (marking the report
// modified), and to a file. Nothing when the dialog is cancelled.
void frxOpenScriptFile(TfrxDesignerForm* designer);
void frxSaveScriptFile(TfrxDesignerForm* designer);

// Shows the evaluate window over the designer on the report's script, modally.
void frxShowEvaluateForm(TfrxDesignerForm* designer);
