#include "report/core/frxDialogForm.h"

#include "platform/gui/Graphics.h"
#include "platform/gui/Messages.h"

KAROMIL_IMPLEMENT_CLASS(TfrxDialogForm, TForm)

TfrxDialogForm::TfrxDialogForm(TComponent* owner) : TForm(owner) {
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);
    SetColor(clBtnFace);
    SetKeyPreview(true);
    // Closed only through the dialog's own buttons until the page hands the question to the
    // report's script.
    OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
}

void TfrxDialogForm::Dispatch(TMessage& message) {
    TForm::Dispatch(message);
    if (message.Msg == WM_EXITSIZEMOVE && OnModify) OnModify(this);
}
