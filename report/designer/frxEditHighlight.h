#pragma once
// The highlight editor: the condition of a memo's conditional highlight, its font style and
// colour, and its background (transparent or a colour). The caller sets Memo; OK writes the
// highlight of that memo, whose font name and size the highlight always takes. Whether the
// highlight is active is not changed here.

#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"

class TButton;
class TCheckBox;
class TColorDialog;
class TGroupBox;
class TLabel;
class TRadioButton;
class TSpeedButton;
class TfrxComboEdit;
class TfrxCustomMemoView;
class TfrxHighlight;

class TfrxHighlightEditorForm : public TForm {
    KAROMIL_CLASS(TfrxHighlightEditorForm, TForm)
public:
    explicit TfrxHighlightEditorForm(TComponent* owner);

    TLabel* ConditionL;
    TfrxComboEdit* ConditionE;
    TGroupBox *FontGB, *BackgroundGB;
    TSpeedButton *FontColorB, *BackColorB;
    TCheckBox *BoldCB, *ItalicCB, *UnderlineCB;
    TRadioButton *TransparentRB, *OtherRB;
    TButton *OKB, *CancelB;
    TColorDialog* ColorDialog1;

    TfrxCustomMemoView* Memo = nullptr;  // set by the caller
    TfrxHighlight* Highlight = nullptr;
    TColor FontColor = clBlack, BackColor = clNone;

    void FormShow();
    void Apply();  // on OK
    void BackgroundClick();  // either radio button
    void FontColorBClick();
    void BackColorBClick();
    void ConditionButtonClick();

private:
    void UpdateGlyphs();
};
