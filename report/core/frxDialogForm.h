#pragma once
// TfrxDialogForm: the window of a dialog page. Its own defaults are those of a dialog page's
// window: "Tahoma" 8 pt, button-face colour, key preview on, and a close-query handler that
// refuses to close until the page routes that event to the report's script.

#include <cmath>

#include "platform/gui/Forms.h"

// Dialog units to whole pixels, halves to even, for the dialog page and its controls.
inline int frxDialogPixels(double v) { return int(std::nearbyint(v)); }

class TfrxDialogForm : public TForm {
    KAROMIL_CLASS(TfrxDialogForm, TForm)
public:
    explicit TfrxDialogForm(TComponent* owner);
    // Fired when the user stops moving or sizing the window (the designer takes the new bounds).
    TNotifyEvent OnModify;

protected:
    void Dispatch(TMessage& message) override;
};
