#pragma once
// The font dialog's window: face, style and size lists with their edits, the underline and
// strike-out effects, a sample and OK / Storno. It is our own form (not Qt's font dialog) so
// that it lists the faces the program's templates name ("Times New Roman") beside the installed
// families and starts from exactly the font it is given: confirmed untouched, it answers the
// same font.

#include <memory>
#include <string>

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

class TFontDialogForm : public TForm {
    KAROMIL_CLASS(TFontDialogForm, TForm)
public:
    // The dialog starts from font (copied); nothing of it is changed until Apply.
    TFontDialogForm(TComponent* owner, TFont* font);
    ~TFontDialogForm() override;

    // Writes the chosen face, style and size into font; what the dialog does not offer (colour,
    // character set, pitch) stays as it is, and a size left as it started keeps the exact height.
    void Apply(TFont* font) const;

    // The style list's rows, in order: regular, italic, bold, bold italic.
    static const char* StyleCaption(int row);

    TLabel *FaceL, *StyleL, *SizeL;
    TEdit *FaceE, *StyleE, *SizeE;
    TListBox *FaceLB, *StyleLB, *SizeLB;
    TGroupBox *EffectsGB, *SampleGB;
    TCheckBox *StrikeOutCB, *UnderlineCB;
    TPaintBox* SampleP;
    TButton *OKB, *CancelB;

private:
    void FaceListClick(TObject* sender);
    void FaceEditChange(TObject* sender);
    void StyleListClick(TObject* sender);
    void SizeListClick(TObject* sender);
    void SizeEditChange(TObject* sender);
    void EffectClick(TObject* sender);
    void SamplePaint(TObject* sender);
    void OKClick(TObject* sender);
    // The listed face the face edit names (letter case aside); -1 when none.
    int FaceIndex() const;
    // The chosen font as it stands in the controls.
    void Chosen(TFont* font) const;
    std::unique_ptr<TFont> FStart;
    std::string FStartSize;
    bool FSyncing = false;
};
