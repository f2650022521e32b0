/*
 * Gathers the designer's script commands as free functions over the designer form: changing the
 * language, loading and saving script files, the evaluate form and the code editor's events. The
 * editor events take effect only while designer->Page is null, which is the state Preview sets to
 * show a script error. TfrxScriptDebugger exists once per designer, found by its component name.
 * Run, Step and RunToCaret all go through StartRun into Preview, which shows the report in a modal
 * preview. Stepping pauses inside DoRunLine's message loop until Run, Step or Stop clears
 * ScriptPaused.
 */
#include "report/designer/frxDesgnScript.h"

#include <memory>

#include "platform/classes/StringList.h"
#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/ModalWindows.h"
#include "platform/gui/ActnList.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxOptions.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxCodeUtils.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxDesgnStatusBar.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxEvaluateForm.h"
#include "report/designer/frxSyntaxMemo.h"
#include "report/output/frxCtrls.h"
#include "script/Interpreter.h"
#include "script/ScriptTools.h"

TfrxScriptDialogDefaults frxScriptDialogDefaults(const std::string& language) {
    struct Entry {
        const char* Language;
        int FilterIndex;
        const char* Ext;
    };
    static const Entry entries[] = {
        {"PascalScript", 1, "pas"}, {"C++Script", 2, "cpp"}, {"JScript", 3, "js"}, {"BasicScript", 4, "vb"}};
    // Matching ignores case. A language that is not listed returns value-initialised defaults.
    for (const Entry& e : entries)
        if (AnsiSameText(language, e.Language)) return {e.FilterIndex, e.Ext};
    return {};
}

void frxSetScriptDialogs(TfrxDesignerForm* designer) {
    const std::string& language = designer->Report->ScriptLanguage;
    designer->CodeWindow->SetSyntax(language);
    const TfrxScriptDialogDefaults d = frxScriptDialogDefaults(language);
    // The open and save dialogs always share one filter and extension.
    for (TOpenDialog* dialog : {static_cast<TOpenDialog*>(designer->OpenScriptDialog),
             static_cast<TOpenDialog*>(designer->SaveScriptDialog)}) {
        dialog->SetFilterIndex(d.FilterIndex);
        dialog->SetDefaultExt(d.DefaultExt);
    }
}

void frxChangeScriptLanguage(TfrxDesignerForm* designer) {
    TfrxReport* report = designer->Report;
    TStrings* names = designer->LangCB->GetItems();
    const int chosen = designer->LangCB->GetItemIndex();
    // Switching replaces the code, so the user must confirm it first.
    const int answer = Application->MessageBox(
        frxGetResources()->Get("dsClearScript"), frxGetResources()->Get("mbConfirm"), MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES || chosen < 0) {
        // On "no", or with nothing chosen, the box goes back to the current language; IndexOf
        // gives -1 when that language is not listed.
        designer->LangCB->SetItemIndex(names->IndexOf(report->ScriptLanguage));
        return;
    }
    report->ScriptLanguage = names->Strings(chosen);
    TStringList code;
    // The code is replaced by the chosen language's empty template.
    frxEmptyCode(&code, report->ScriptLanguage);
    designer->CodeWindow->SetLines(&code);
    frxSetScriptDialogs(designer);
    designer->SetModified(true);
    if (designer->CodeWindow->CanFocus()) designer->CodeWindow->SetFocus();
}

void frxOpenScriptFile(TfrxDesignerForm* designer) {
    if (!ExecuteForUserFiles(*designer->OpenScriptDialog)) return;
    TStringList code;
    // A loaded file replaces all the code. A cancelled dialog leaves the code untouched.
    code.LoadFromFile(designer->OpenScriptDialog->GetFileName());
    designer->CodeWindow->SetLines(&code);
    designer->SetModified(true);
}

void frxSaveScriptFile(TfrxDesignerForm* designer) {
    if (!ExecuteForUserFiles(*designer->SaveScriptDialog)) return;
    // Saving does not clear the designer's modified state.
    designer->CodeWindow->Lines()->SaveToFile(designer->SaveScriptDialog->GetFileName());
}

void frxShowEvaluateForm(TfrxDesignerForm* designer) {
    // unique_ptr frees the form once the modal run returns.
    std::unique_ptr<TfrxEvaluateForm> form(new TfrxEvaluateForm(designer));
    form->Script = designer->Report->Script();
    form->ShowModal();
}

// --- code editor events ------------------------------------------------------------------------

void frxCodeWindowChanged(TfrxDesignerForm* designer) {
    if (designer->Page) return;
    designer->Modified = true;
    designer->SaveCmd->SetEnabled(true);
}

void frxCodeWindowMoved(TfrxDesignerForm* designer) {
    if (designer->Page) return;
    const TPoint at = designer->CodeWindow->GetPos();
    // Line first, then column.
    designer->StatusPosition = Format("%d; %d", {Variant(at.Y), Variant(at.X)});
    designer->StatusSize.clear();
    designer->StatusScale.clear();
    designer->StatusBar->Invalidate();
}

bool frxCodeWindowAcceptsDrag(TfrxDesignerForm* designer, TObject* source) {
    auto* tree = dynamic_cast<TTreeView*>(source);
    TfrxDataTreeForm* data = designer->DataTreeForm;
    // Only a drag from a tree owned by the data tree form, with a field name chosen, is accepted.
    return tree && data && tree->GetOwner() == data && !data->GetFieldName().empty();
}

void frxCodeWindowDrop(TfrxDesignerForm* designer) {
    // The field name replaces the editor's selection.
    designer->CodeWindow->SetSelText(designer->DataTreeForm->GetFieldName());
    if (designer->CodeWindow->CanFocus()) designer->CodeWindow->SetFocus();
}

void frxDataTreeDblClick(TfrxDesignerForm* designer) {
    // With the code editor in use, a double-click inserts the field name as a drop does. In design
    // view with the data tab shown and no datasets, it opens the report data command.
    if (!designer->Page) {
        frxCodeWindowDrop(designer);
        return;
    }
    if (designer->DataTreeForm->IsDataTabActive() && designer->Report->DataSets()->Count() == 0)
        designer->ReportDataMI->Click();
}

// --- preview, run, step, stop ---------------------------------------------------------------

KAROMIL_IMPLEMENT_CLASS(TfrxScriptDebugger, TComponent)

TfrxScriptDebugger::TfrxScriptDebugger(TfrxDesignerForm* designer) : TComponent(designer), FDesigner(designer) {
    // frxScriptDebugger looks the debugger up by this name. The designer owns it, so each designer
    // keeps a single debugger.
    SetName("frxScriptDebugger");
}

TfrxScriptDebugger* frxScriptDebugger(TfrxDesignerForm* designer) {
    if (auto* found = dynamic_cast<TfrxScriptDebugger*>(designer->FindComponent("frxScriptDebugger"))) return found;
    return new TfrxScriptDebugger(designer);
}

void TfrxScriptDebugger::Preview() {
    TfrxDesignerForm* d = FDesigner;
    TfrxReport* report = d->Report;
    if (!d->CheckOp(drDontPreviewReport)) return;
    d->StoreScrollPosition(d->Tab->GetTabIndex());
    // The report compiles what is in the editor, even before it has been saved.
    report->GetScriptText()->Assign(d->CodeWindow->Lines());
    TfsScript* script = report->Script();
    // On a compile error the designer switches to the code view and puts the caret and the message
    // at the error.
    if (!report->PrepareScript()) {
        const TfsPoint at = fsPosToPoint(script->ErrorPos);
        d->SetPage(nullptr);
        d->CodeWindow->SetPos(at.X, at.Y);
        d->CodeWindow->SetErrorText(script->ErrorMsg);
        return;
    }
    // Remembered so that ReloadPages can return to the same page.
    const int pageIndex = d->Page ? report->Objects()->IndexOf(d->Page) : -1;
    const bool modal = report->GetPreviewOptions()->Modal;
    const bool saveRestore = report->GetEngineOptions()->SaveRestoreReport;
    TfrxCustomPreview* preview = report->GetPreview();
    d->Lock();
    try {
        // The report's own preview is detached, the preview forced modal and save-restore forced
        // on for this run.
        report->SetPreview(nullptr);
        report->GetPreviewOptions()->Modal = true;
        // The run must leave the report being designed as it was.
        report->GetEngineOptions()->SaveRestoreReport = true;
        report->ShowReport(true);
    } catch (...) {
        // Whatever failed while preparing or showing: the designer goes on with its settings
        // restored and its pages reloaded below.
    }
    // The catch swallows everything, so these restores run after both success and failure.
    script->ClearItems(report);
    report->SetPreview(preview);
    report->GetPreviewOptions()->Modal = modal;
    report->GetEngineOptions()->SaveRestoreReport = saveRestore;
    d->ReloadPages(pageIndex);
}

void TfrxScriptDebugger::StartRun(bool step) {
    TfrxDesignerForm* d = FDesigner;
    TfsScript* script = d->Report->Script();
    // Stepping installs a per-line hook that sends each line to DoRunLine, and a plain run removes
    // the hook.
    if (step)
        script->OnRunLine = [this](TfsScript* sender, const std::string& unit, const std::string& pos) {
            DoRunLine(sender, unit, pos);
        };
    else script->OnRunLine = nullptr;
    d->ScriptRunning = true;
    ScriptFirstStop = true;
    // Preview blocks until the modal preview closes. The guard then resets the running state, the
    // pause, the hook and the marked line on every exit.
    auto done = OnScopeExit([d, script, this] {
        d->ScriptRunning = false;
        ScriptPaused = false;
        script->OnRunLine = nullptr;
        d->CodeWindow->SetActiveLine(-1);
    });
    Preview();
}

void TfrxScriptDebugger::Run() {
    if (FDesigner->ScriptRunning) {
        // Run pressed during a run removes the hook and releases the pause, so the script finishes
        // without stopping again.
        FDesigner->Report->Script()->OnRunLine = nullptr;
        ScriptPaused = false;
        return;
    }
    StartRun(false);
}

void TfrxScriptDebugger::Step() {
    if (FDesigner->ScriptRunning) {
        // Step pressed during a run only releases the pause; the hook stays, so the script stops
        // at the next line.
        ScriptPaused = false;
        return;
    }
    StartRun(true);
}

void TfrxScriptDebugger::RunToCaret() {
    // DoRunLine skips lines until it reaches this one.
    FDesigner->CodeWindow->SetBreakLine(FDesigner->CodeWindow->GetPos().Y);
    Step();
}

void TfrxScriptDebugger::Stop() {
    TfsScript* script = FDesigner->Report->Script();
    script->OnRunLine = nullptr;
    // The script is told to stop and the report is marked as terminated, and the pause is released
    // so DoRunLine's loop can end.
    script->Terminate();
    FDesigner->Report->SetTerminated(true);
    ScriptPaused = false;
}

void TfrxScriptDebugger::DoRunLine(TfsScript*, const std::string&, const std::string& pos) {
    TfrxSyntaxMemo* code = FDesigner->CodeWindow;
    const TfsPoint at = fsPosToPoint(pos);
    const int breakLine = code->GetBreakLine();
    // While a break line is set, other lines run without pausing. Once it is reached it is cleared
    // to 0, so the next line pauses again.
    if (breakLine >= 1 && breakLine != at.Y) return;
    code->SetBreakLine(0);
    if (ScriptFirstStop) {
        // The lines that hold a statement, marked once per run in the gutter.
        TfsScript* script = FDesigner->Report->Script();
        const int lines = code->Lines()->Count();
        for (int line = 1; line <= lines; ++line) code->SetRunMark(line, script->IsExecutableLine(line, ""));
        ScriptFirstStop = false;
    }
    // Remembered so that focus can go back to it, the preview for example, when the pause ends.
    TCustomForm* active = Screen->ActiveForm();
    // The modal preview disabled the designer window: it takes commands while the script
    // waits here.
    if (FDesigner->HandleAllocated()) EnableWindow(FDesigner->WindowHandle(), true);
    if (FDesigner->CanFocus()) FDesigner->SetFocus();
    code->SetActiveLine(at.Y);
    code->SetPos(at.X, at.Y);
    ScriptPaused = true;
    while (ScriptPaused && !Application->Terminated()) Application->HandleMessage();
    if (active && active != FDesigner && active->CanFocus()) active->SetFocus();
}
