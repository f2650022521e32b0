/*
 * Builds a resizable lines editor: a flat toolbar with Cancel and OK buttons above a memo that
 * fills the rest of the window. The toolbar buttons and the keys handled in FormKeyDown only set
 * the modal result; the form itself neither fills nor reads the memo.
 */
#include "report/designer/frxEditStrings.h"

#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDesgnImages.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxStringsEditorForm, TForm)

TfrxStringsEditorForm::TfrxStringsEditorForm(TComponent* owner) : TForm(owner) {
    frxRegisterEditorTexts();
    frxAddDesignerButtonImages();
    TFormLoader loader(this);
    SetName("frxStringsEditorForm");
    SetCaption("Lines");
    SetBorderStyle(bsSizeable);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(400);
    SetClientHeight(280);
    // Key preview lets FormKeyDown see Ctrl+Enter and Esc before the memo does. Plain Enter is not
    // handled there, so it still reaches the memo.
    SetKeyPreview(true);

    using F = TfrxStringsEditorForm;
    constexpr TfrxField<F> form;
    const TfrxControlRow<F> rows[] = {
        {frxField<&F::ToolBar>, "ToolBar", form, {0, 0, 400, 26}, nullptr, {}, alTop},
        {frxToolButton<&F::CancelB, dbiCancel>, "CancelB", frxField<&F::ToolBar>, {}, nullptr,
            [](F& f) { f.SetModalResult(mrCancel); }},
        {frxToolButton<&F::OkB, dbiOk>, "OkB", frxField<&F::ToolBar>, {}, nullptr,
            [](F& f) { f.SetModalResult(mrOk); }},
        {frxField<&F::Memo>, "Memo", form, {0, 26, 400, 254}, nullptr, {}, alClient},
    };
    frxBuildRows(loader, *this, rows);
    ToolBar->SetImages(frxGetResources()->GetButtonImages());
    ToolBar->SetFlat(true);
    // With wrapping off and both scroll bars on, each string stays on one line however long it is.
    Memo->SetWordWrap(false);
    Memo->SetScrollBars(ssBoth);
    OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnShow = [this](TObject*) {
        // The CanFocus check keeps SetFocus from being called on a memo that cannot take focus
        // yet.
        if (Memo->CanFocus()) Memo->SetFocus();
    };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
}

void TfrxStringsEditorForm::FormKeyDown(WORD& key, TShiftState shift) {
    if (key == VK_RETURN && shift.Contains(ssCtrl)) {
        // Clearing the key stops it from being passed on to the focused memo after it has closed
        // the dialog.
        key = 0;
        SetModalResult(mrOk);
    } else if (key == VK_ESCAPE) {
        key = 0;
        SetModalResult(mrCancel);
    }
}
