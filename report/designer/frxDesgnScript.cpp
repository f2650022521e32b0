#include "report/designer/frxDesgnScript.h"

#include <memory>

#include "platform/classes/StringList.h"
#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/designer/frxCodeUtils.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxEvaluateForm.h"
#include "report/designer/frxSyntaxMemo.h"
#include "report/output/frxCtrls.h"

TfrxScriptDialogDefaults frxScriptDialogDefaults(const std::string& language) {
    struct Entry {
        const char* Language;
        int FilterIndex;
        const char* Ext;
    };
    static const Entry entries[] = {
        {"PascalScript", 1, "pas"}, {"C++Script", 2, "cpp"}, {"JScript", 3, "js"}, {"BasicScript", 4, "vb"}};
    for (const Entry& e : entries)
        if (AnsiSameText(language, e.Language)) return {e.FilterIndex, e.Ext};
    return {};
}

void frxSetScriptDialogs(TfrxDesignerForm* designer) {
    const std::string& language = designer->Report->ScriptLanguage;
    designer->CodeWindow->SetSyntax(language);
    const TfrxScriptDialogDefaults d = frxScriptDialogDefaults(language);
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
    const int answer = Application->MessageBox(
        frxGetResources()->Get("dsClearScript"), frxGetResources()->Get("mbConfirm"), MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES || chosen < 0) {
        designer->LangCB->SetItemIndex(names->IndexOf(report->ScriptLanguage));
        return;
    }
    report->ScriptLanguage = names->Strings(chosen);
    TStringList code;
    frxEmptyCode(&code, report->ScriptLanguage);
    designer->CodeWindow->SetLines(&code);
    frxSetScriptDialogs(designer);
    designer->SetModified(true);
    if (designer->CodeWindow->CanFocus()) designer->CodeWindow->SetFocus();
}

void frxOpenScriptFile(TfrxDesignerForm* designer) {
    if (!designer->OpenScriptDialog->Execute()) return;
    TStringList code;
    code.LoadFromFile(designer->OpenScriptDialog->GetFileName());
    designer->CodeWindow->SetLines(&code);
    designer->SetModified(true);
}

void frxSaveScriptFile(TfrxDesignerForm* designer) {
    if (!designer->SaveScriptDialog->Execute()) return;
    designer->CodeWindow->Lines()->SaveToFile(designer->SaveScriptDialog->GetFileName());
}

void frxShowEvaluateForm(TfrxDesignerForm* designer) {
    std::unique_ptr<TfrxEvaluateForm> form(new TfrxEvaluateForm(designer));
    form->Script = designer->Report->Script();
    form->ShowModal();
}
