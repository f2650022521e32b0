#pragma once
// The new-item window: every wizard of the report library's wizard registry as a large icon
// with its description. Closing it with OK (the button, or a double click on an item) runs
// the chosen wizard over the designer's report; a wizard that changed the report marks the
// designer modified. The designer's New command calls frxShowNewItemForm.
//
// The wizard runs after the window's modal loop has returned, never while the window is being
// freed, so that a wizard's failure reaches the caller as an ordinary exception.

#include "platform/gui/Forms.h"

class TButton;
class TImageList;
class TListView;
class TPageControl;
class TTabSheet;
class TfrxCustomDesigner;
class TfrxDesignerForm;
struct TfrxWizardItem;

class TfrxNewItemForm : public TForm {
    KAROMIL_CLASS(TfrxNewItemForm, TForm)
public:
    explicit TfrxNewItemForm(TComponent* owner);  // owner: the designer window

    // --- the window's components (named as stored)
    TPageControl* Pages;
    TTabSheet *ItemsTab, *TemplatesTab;
    TListView *ItemsLV, *TemplatesLV;
    TButton *OkB, *CancelB;
    TImageList* Images;  // 22 x 22

    // Lists the registered wizards (done when the window is shown).
    void FillItems();
    // The wizard of the selected item on the items page; nullptr otherwise.
    TfrxWizardItem* SelectedWizard() const;
    // Runs the selected wizard over designer's report: the wizard is made with the designer as
    // owner and freed afterwards; True (and the designer marked modified) when it changed the
    // report. Nothing without a selection or on the templates page.
    bool RunSelectedWizard(TfrxCustomDesigner* designer);
};

// Shows the new-item window modally over the designer and, when it closes with OK on an entry,
// runs the chosen wizard; a modified report is first offered for saving, as before a new report,
// and Cancel runs nothing. True when the report was changed. Registers the standard wizards
// first.
bool frxShowNewItemForm(TfrxDesignerForm* designer);

// Runs the wizard of `entry` over the designer's report (the wizard's owner is the designer
// window); a wizard that changed the report marks the designer modified. The wizard is freed.
// It asks nothing: a tool-bar wizard works on the report as it is.
bool frxRunWizard(TfrxCustomDesigner* designer, TfrxWizardItem* entry);
