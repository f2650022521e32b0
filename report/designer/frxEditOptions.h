#pragma once
// The designer options dialog: grid units and steps, fonts of the code window and the memo
// editor, workspace and tool-window colours, and other surface options. OK reads and checks
// every field before anything is applied, so a bad number leaves the designer unchanged.
// "Restore defaults" loads the built-in settings and closes without writing the shown values
// over them.

#include <string>

#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"

class TButton;
class TCheckBox;
class TColorDialog;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPaintBox;
class TRadioButton;
class TfrxDesignerForm;

class TfrxOptionsEditor : public TForm {
    KAROMIL_CLASS(TfrxOptionsEditor, TForm)
public:
    // owner is the designer whose options are edited.
    explicit TfrxOptionsEditor(TfrxDesignerForm* owner);

    TGroupBox *GridGB, *FontsGB, *ColorsGB, *OtherGB;
    TRadioButton *CMRB, *InchesRB, *PixelsRB;
    TEdit *CME, *InchesE, *PixelsE, *DialogFormE, *GapE;
    TLabel *CML, *InchesL, *PixelsL, *DialogFormL, *DialogFormPtL, *CodeWindowL, *MemoEditorL, *WorkspaceL, *ToolL,
        *GapL, *GapPtL;
    TCheckBox *ShowGridCB, *AlignGridCB, *ObjectFontCB, *LCDCB, *EditAfterInsCB, *FreeBandsCB, *BandsCaptionsCB,
        *DropFieldsCB;
    TComboBox *CodeWindowFontCB, *CodeWindowSizeCB, *MemoEditorFontCB, *MemoEditorSizeCB;
    TPaintBox *WorkspacePB, *ToolPB;
    TButton *WorkspaceB, *ToolB, *OkB, *CancelB, *RestoreDefaultsB;
    TColorDialog* ColorDialog;

    TColor WorkspaceColor = clWhite, ToolsColor = clWindow;
    bool DefaultsRestored() const noexcept { return FRestored; }

    void FormShow();
    // Every field read and checked: an empty text when all are good, else the message.
    std::string Validate() const;
    void Apply();  // on OK, after Validate
    void RestoreDefaults();

private:
    void PickColor(TColor& color, TPaintBox* swatch);
    void PaintSwatch(TPaintBox* box, TColor color);
    TfrxDesignerForm* FDesigner;
    bool FRestored = false;
};
