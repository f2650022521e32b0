/*
 * Builds the evaluate window from a row table. It evaluates ExpressionE's text in Script when
 * Enter is pressed and writes the formatted value, or the error text, into the read-only ResultM.
 * frxEvaluateResultText does the formatting, checking Null first, then Boolean, then string.
 */
#include "report/designer/frxEvaluateForm.h"

#include "platform/gui/StdCtrls.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDesignerTexts.h"
#include "report/output/frxFormBuilder.h"
#include "script/Interpreter.h"

KAROMIL_IMPLEMENT_CLASS(TfrxEvaluateForm, TForm)

std::string frxEvaluateResultText(const Variant& value) {
    if (value.IsNull()) return "Null";
    // Booleans are tested before strings, so they are never quoted.
    if (value.VarType() == varBoolean) return value.AsBoolean() ? "True" : "False";
    // A string value abc is shown as 'abc'.
    if (value.IsString()) return "'" + value.AsString() + "'";
    return value.AsString();
}

TfrxEvaluateForm::TfrxEvaluateForm(TComponent* owner) : TForm(owner) {
    TFormLoader loader(this);
    SetName("frxEvaluateForm");
    SetCaption("Vyhodnotit");
    SetBorderStyle(bsToolWindow);
    TForm::SetPosition(poScreenCenter);
    // Key preview lets the form's handler see Escape from any control.
    SetKeyPreview(true);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);
    SetClientWidth(281);
    SetClientHeight(163);

    using F = TfrxEvaluateForm;
    const TfrxControlRow<F> rows[] = {
        {frxField<&F::Label1>, "Label1", {}, {8, 8, 100, 13}, "Expression"},
        {frxField<&F::ExpressionE>, "ExpressionE", {}, {8, 24, 265, 21}},
        {frxField<&F::Label2>, "Label2", {}, {8, 52, 100, 13}, "Result"},
        {frxField<&F::ResultM>, "ResultM", {}, {8, 68, 265, 87}},
    };
    frxBuildRows(loader, *this, rows);
    ResultM->SetReadOnly(true);
    OnKeyPress = [this](TObject*, char32_t& key) {
        if (key == 27) SetModalResult(mrCancel);
    };
    ExpressionE->OnKeyPress = [this](TObject*, char32_t& key) {
        if (key == 13) {
            EvaluateExpression();
            // Zeroed so that the edit box does not process the Enter itself.
            key = 0;
        } else if (key == 27) SetModalResult(mrCancel);
    };
    OnShow = [this](TObject*) {
        ExpressionE->SelectAll();
        ResultM->Clear();
    };
    loader.Finish();

    // The texts are registered before LocalizeForm looks them up.
    frxRegisterDesignerTexts();
    frxGetResources()->LocalizeForm(this);
}

void TfrxEvaluateForm::EvaluateExpression() {
    // Without a script, Enter does nothing.
    if (!Script) return;
    bool isError = false;
    const Variant value = Script->Evaluate(ExpressionE->GetText(), &isError);
    // A compile error comes back as its message, shown as it is.
    ResultM->SetText(isError ? value.AsString() : frxEvaluateResultText(value));
    // Selecting the expression lets the next typing replace it.
    ExpressionE->SelectAll();
}
