#pragma once
// The tab order dialog: the windowed controls of a dialog page (or of the selected container)
// in tab order, moved up and down. Moves change the page at once; anything but OK puts the
// children back in the order they had when the dialog opened.

#include <vector>

#include "platform/gui/Forms.h"

class TButton;
class TLabel;
class TListBox;
class TfrxComponent;

class TfrxTabOrderEditorForm : public TForm {
    KAROMIL_CLASS(TfrxTabOrderEditorForm, TForm)
public:
    // owner is the designer, whose first selected object (else its page) is ordered unless
    // parent is given.
    explicit TfrxTabOrderEditorForm(TComponent* owner, TfrxComponent* parent = nullptr);

    TLabel* ControlsL;
    TListBox* ControlsLB;
    TButton *UpB, *DownB, *OkB, *CancelB;

    TfrxComponent* Parent = nullptr;
    const std::vector<TObject*>& SavedOrder() const noexcept { return FSavedOrder; }

    void FormShow();
    void MoveUp();
    void MoveDown();
    void RestoreOrder();  // on any close but OK

private:
    void Exchange(int entry, int other);
    std::vector<TObject*> FSavedOrder;
};
