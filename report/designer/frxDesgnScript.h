#pragma once
// The designer window's code page commands that live apart from the window's own files: the
// script language choice, the script file dialogs that follow the language, opening and
// saving script files, the evaluate window, and the preview with its script debugger (run,
// step, run to the caret, stop). The window's commands call these.

#include <string>

#include "platform/classes/Component.h"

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

// --- code editor events ------------------------------------------------------------------------

class TObject;

// The code editor changed, on the code page: the report is modified, directly and without an
// undo snapshot, and saving is enabled.
void frxCodeWindowChanged(TfrxDesignerForm* designer);
// The caret moved, on the code page: the status bar's position shows "line; column" and its
// size and scale are cleared.
void frxCodeWindowMoved(TfrxDesignerForm* designer);
// A drag over the code editor is accepted from a tree of the data tree window whose selected
// node gives a text to insert.
bool frxCodeWindowAcceptsDrag(TfrxDesignerForm* designer, TObject* source);
// A drop on the code editor (or a double click in the data tree on the code page): the data
// tree's text replaces the selection or goes in at the caret, and the editor takes the focus.
void frxCodeWindowDrop(TfrxDesignerForm* designer);
// A double click in the data tree: on the code page as a drop; on a page, with the data tab
// shown and no dataset in the report, the report-datasets dialog (its menu item's click).
void frxDataTreeDblClick(TfrxDesignerForm* designer);

// --- preview, run, step, stop ---------------------------------------------------------------

class TfsScript;

// The script debugger of one designer window: the preview command, and running the report
// with the script stopping before statements. A stop is a nested message loop inside the
// script's run-line callback, which itself runs while the report is prepared for the modal
// preview; Run, Step and Stop from the window end it. The window's ScriptRunning is on from
// Run or Step until the preview command returns.
class TfrxScriptDebugger : public TComponent {
    KAROMIL_CLASS(TfrxScriptDebugger, TComponent)
public:
    explicit TfrxScriptDebugger(TfrxDesignerForm* designer);

    bool ScriptPaused = false;  // stopped in DoRunLine
    bool ScriptFirstStop = false;  // no stop yet in this run

    // The preview command: the code editor's text becomes the report's script and is
    // compiled; a compile error shows the code page with the caret at the error and its
    // message, and opens nothing. Otherwise the report is shown in a modal preview, any
    // failure there swallowed, and the window's pages are reloaded, back on the page shown.
    // Nothing when the designer's restrictions forbid previewing.
    void Preview();
    // Not running: runs the preview without stops. Paused: the script runs on to its end.
    void Run();
    // Not running: runs the preview stopping before the first statement. Paused: runs to the
    // next statement.
    void Step();
    // F4 / F5: runs on to the caret's line, then stops there.
    void RunToCaret();
    // Ends the run: the script is terminated and the report's preparing stopped.
    void Stop();
    // The script's run-line callback: pos is "line:column" of the statement about to run.
    void DoRunLine(TfsScript* sender, const std::string& unitName, const std::string& pos);

private:
    void StartRun(bool step);
    TfrxDesignerForm* FDesigner;
};

// The window's debugger, made (owned by the window) on first use.
TfrxScriptDebugger* frxScriptDebugger(TfrxDesignerForm* designer);
