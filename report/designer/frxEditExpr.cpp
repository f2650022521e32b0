/*
 * Builds the expression editor: a memo with OK and Cancel in a bottom panel under a splitter, and
 * above it the tabs of a private data tree. Double clicks and drags from that tree insert the
 * picked name at the memo's caret. The form's place is restored from the report's settings on each
 * show and saved on each hide. frxEditExpression runs the dialog modally and returns the edited
 * text.
 */
#include "report/designer/frxEditExpr.h"

#include <memory>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/settings/IniFiles.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxDock.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxExprEditorForm, TForm)

TfrxExprEditorForm::TfrxExprEditorForm(TComponent* owner, TfrxReport* report) : TForm(owner), Report(report) {
    frxRegisterEditorTexts();
    auto* designer = dynamic_cast<TfrxCustomDesigner*>(owner);
    // An explicit report wins, and the designer's report is used only when none is given. Report
    // may still be null, and then the layout storage in OnShow and OnHide is skipped.
    if (designer && !Report) Report = designer->Report;
    TFormLoader loader(this);
    SetName("frxExprEditorForm");
    SetCaption("Expression Editor");
    SetBorderStyle(bsSizeable);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(480);
    SetClientHeight(400);

    using F = TfrxExprEditorForm;
    constexpr TfrxField<F> form;
    constexpr auto bottom = frxField<&F::BottomPanel>;
    const TfrxControlRow<F> rows[] = {
        {bottom, "BottomPanel", form, {0, 290, 480, 110}, "", {}, alBottom},
        {frxField<&F::ExprL>, "ExprL", bottom, {8, 4, 300, 13}, "Expression:"},
        {frxField<&F::ExprMemo>, "ExprMemo", bottom, {8, 20, 464, 50}},
        {frxField<&F::OkB>, "OkB", bottom, {316, 78, 75, 25}, "OK"},
        {frxField<&F::CancelB>, "CancelB", bottom, {397, 78, 75, 25}, "Cancel"},
        {frxField<&F::Splitter1>, "Splitter1", form, {0, 286, 480, 4}, nullptr, {}, alBottom},
    };
    frxBuildRows(loader, *this, rows);
    BottomPanel->SetBevelOuter(bvNone);
    // Without returns, the memo lets Enter reach the default OK button and keeps the expression on
    // one line.
    ExprMemo->SetWantReturns(false);
    OkB->SetModalResult(mrOk);
    OkB->SetDefault(true);
    CancelB->SetModalResult(mrCancel);
    CancelB->SetCancel(true);
    OnShow = [this](TObject*) {
        if (Report) {
            // The settings object is owned here and freed at the end of the handler; the Visible
            // flag is written before the position is read back.
            std::unique_ptr<TCustomIniFile> ini(Report->GetIniFile());
            ini->WriteBool("Form.TfrxExprEditorForm", "Visible", true);
            frxRestoreFormPosition(ini.get(), this);
        }
        if (ExprMemo->CanFocus()) ExprMemo->SetFocus();
    };
    OnHide = [this](TObject*) {
        if (!Report) return;
        std::unique_ptr<TCustomIniFile> ini(Report->GetIniFile());
        frxSaveFormPosition(ini.get(), this);
    };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);

    FDataTree = new TfrxDataTreeForm(this, Report);  // the designer owns a tree of that name already
    FDataTree->OnDblClick = [this](TObject*) { InsertFromDataTree(); };
    // Only the tree's tab control is moved into this form, where it fills the space above the
    // splitter; the tree form itself is deleted in the destructor.
    FDataTree->Tabs->SetParent(this);
    FDataTree->Tabs->SetAlign(alClient);
    FDataTree->HintPanel->SetHeight(60);
    FDataTree->FunctionNameL->SetHeight(17);
    FDataTree->UpdateItems();
    frxAcceptDataTreeDrops(FDataTree, ExprMemo, [this] { InsertFromDataTree(); });
}

TfrxExprEditorForm::~TfrxExprEditorForm() { delete FDataTree; }

void TfrxExprEditorForm::InsertFromDataTree() {
    const std::string s = FDataTree->GetFieldName();
    if (s.empty()) return;
    ExprMemo->SetSelText(s);
    if (ExprMemo->CanFocus()) ExprMemo->SetFocus();
}

void frxAcceptDataTreeDrops(TfrxDataTreeForm* tree, TControl* target, std::function<void()> insert) {
    target->OnDragOver = [tree](TObject*, TObject* source, int, int, TDragState, bool& accept) {
        // Drags are accepted only from the three trees and only while a name is selected, so the
        // drop handler inserts without checking its source.
        accept = (source == tree->DataTree || source == tree->VariablesTree || source == tree->FunctionsTree) &&
            !tree->GetFieldName().empty();
    };
    target->OnDragDrop = [insert](TObject*, TObject*, int, int) { insert(); };
}

std::string frxEditExpression(TComponent* owner, TfrxReport* report, const std::string& expr) {
    TfrxExprEditorForm editor(owner, report);
    editor.ExprMemo->SetText(expr);
    // Cancel gives an empty string, the same result as an emptied memo.
    return editor.ShowModal() == mrOk ? editor.ExprMemo->GetText() : std::string();
}
