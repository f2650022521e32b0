#pragma once
// The lines editor: a string list edited as text. OK (also Ctrl+Enter) and Cancel (also Esc)
// close it; the caller puts the lines into Memo and reads them back on OK.

#include "platform/gui/Forms.h"

class TMemo;
class TToolBar;
class TToolButton;

class TfrxStringsEditorForm : public TForm {
    KAROMIL_CLASS(TfrxStringsEditorForm, TForm)
public:
    explicit TfrxStringsEditorForm(TComponent* owner);

    TToolBar* ToolBar;
    TToolButton *CancelB, *OkB;
    TMemo* Memo;

    void FormKeyDown(WORD& key, TShiftState shift);
};
