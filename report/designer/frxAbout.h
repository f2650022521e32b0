#pragma once
// The about window: the designer's name and version and an OK button, borderless and centred.
// A label with Tag 1 opens its caption through the shell, one with Tag 2 writes a mail to it.

#include "platform/gui/Forms.h"

class TBevel;
class TButton;
class TLabel;

class TfrxAboutForm : public TForm {
    KAROMIL_CLASS(TfrxAboutForm, TForm)
public:
    explicit TfrxAboutForm(TComponent* owner);

    TBevel* Bevel1;
    TLabel *NameL, *VersionL;
    TButton* OkB;

    // What a click on a link label does (by its Tag); nothing for other labels.
    static void LabelClick(TObject* sender);
};
