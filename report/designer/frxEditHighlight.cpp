/*
 * Edits the highlight of the memo the caller sets in Memo: its condition, its font style and
 * colour, and a transparent or chosen background colour. FontColor and BackColor hold the working
 * colours between show and OK. The colour buttons change them through a colour dialog, and
 * UpdateGlyphs paints them onto the buttons. On OK the hide handler calls Apply, which writes the
 * condition, font and background into the memo's highlight.
 */
#include "report/designer/frxEditHighlight.h"

#include "platform/gui/Bitmaps.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxRes.h"
#include "report/core/frxView.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxCtrls.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxHighlightEditorForm, TForm)

TfrxHighlightEditorForm::TfrxHighlightEditorForm(TComponent* owner) : TForm(owner) {
    frxRegisterEditorTexts();
    TFormLoader loader(this);
    SetName("frxHighlightEditorForm");
    SetCaption("Highlight");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(294);
    SetClientHeight(263);

    using F = TfrxHighlightEditorForm;
    constexpr TfrxField<F> form;
    constexpr auto font = frxField<&F::FontGB>, back = frxField<&F::BackgroundGB>;
    const TfrxControlRow<F> rows[] = {
        {frxField<&F::ConditionL>, "ConditionL", form, {8, 8, 278, 13}, "Condition"},
        {frxField<&F::ConditionE>, "ConditionE", form, {8, 24, 278, 21}},
        {font, "FontGB", form, {8, 54, 137, 168}, "Font"},
        {frxField<&F::FontColorB>, "FontColorB", font, {12, 20, 113, 25}, "Color...",
            [](F& f) { f.FontColorBClick(); }},
        {frxField<&F::BoldCB>, "BoldCB", font, {12, 56, 113, 17}, "Bold"},
        {frxField<&F::ItalicCB>, "ItalicCB", font, {12, 78, 113, 17}, "Italic"},
        {frxField<&F::UnderlineCB>, "UnderlineCB", font, {12, 100, 113, 17}, "Underline"},
        {back, "BackgroundGB", form, {150, 54, 136, 168}, "Background"},
        {frxField<&F::BackColorB>, "BackColorB", back, {12, 20, 112, 25}, "Color...",
            [](F& f) { f.BackColorBClick(); }},
        {frxField<&F::TransparentRB>, "TransparentRB", back, {12, 56, 112, 17}, "Transparent",
            [](F& f) { f.BackgroundClick(); }},
        {frxField<&F::OtherRB>, "OtherRB", back, {12, 78, 112, 17}, "Other", [](F& f) { f.BackgroundClick(); }},
        {frxField<&F::OKB>, "OKB", form, {130, 230, 75, 25}, "OK"},
        {frxField<&F::CancelB>, "CancelB", form, {211, 230, 75, 25}, "Cancel"},
        {frxField<&F::ColorDialog1>, "ColorDialog1"},
    };
    frxBuildRows(loader, *this, rows);
    // Transparent is the starting choice; FormShow then sets the radios from the highlight's
    // colour.
    TransparentRB->SetChecked(true);
    // The condition's button opens the designer's expression editor; ConditionButtonClick does
    // nothing when the owner is no designer.
    ConditionE->OnButtonClick = [this](TObject*) { ConditionButtonClick(); };
    OKB->SetModalResult(mrOk);
    OKB->SetDefault(true);
    CancelB->SetModalResult(mrCancel);
    CancelB->SetCancel(true);
    OnShow = [this](TObject*) { FormShow(); };
    OnHide = [this](TObject*) {
        if (GetModalResult() == mrOk) Apply();
    };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
}

void TfrxHighlightEditorForm::UpdateGlyphs() {
    TBitmap glyph;
    // One bitmap serves both buttons and is redrawn with each colour before being assigned.
    frxDrawColorGlyph(&glyph, FontColor);
    FontColorB->SetGlyph(&glyph);
    frxDrawColorGlyph(&glyph, BackColor);
    BackColorB->SetGlyph(&glyph);
}

void TfrxHighlightEditorForm::FormShow() {
    if (!Memo) return;
    // The highlight is fetched on each show, and the working colours start from it.
    Highlight = Memo->GetHighlight();
    BackColor = Highlight->Color;
    FontColor = Highlight->GetFont()->GetColor();
    ConditionE->SetText(Highlight->Condition);
    const TFontStyles style = Highlight->GetFont()->GetStyle();
    BoldCB->SetChecked(style.Contains(fsBold));
    ItalicCB->SetChecked(style.Contains(fsItalic));
    UnderlineCB->SetChecked(style.Contains(fsUnderline));
    // clTransparent selects the Transparent radio; any other colour selects Other.
    if (BackColor == clTransparent) TransparentRB->SetChecked(true);
    else OtherRB->SetChecked(true);
    UpdateGlyphs();
    // Called last, so the background button's enabled state follows the radio just set.
    BackgroundClick();
}

void TfrxHighlightEditorForm::BackgroundClick() {
    BackColorB->SetEnabled(OtherRB->GetChecked());
    // Choosing Other keeps BackColor as it is until a colour is picked; choosing Transparent
    // overwrites it.
    if (TransparentRB->GetChecked()) BackColor = clTransparent;
    UpdateGlyphs();
}

void TfrxHighlightEditorForm::FontColorBClick() {
    ColorDialog1->SetColor(FontColor);
    // A cancelled dialog leaves both the colour and the glyph unchanged.
    if (!ColorDialog1->Execute()) return;
    FontColor = ColorDialog1->GetColor();
    UpdateGlyphs();
}

void TfrxHighlightEditorForm::BackColorBClick() {
    // A transparent background opens the dialog on white instead.
    ColorDialog1->SetColor(BackColor == clTransparent ? clWhite : BackColor);
    if (!ColorDialog1->Execute()) return;
    BackColor = ColorDialog1->GetColor();
    UpdateGlyphs();
}

void TfrxHighlightEditorForm::ConditionButtonClick() {
    auto* designer = dynamic_cast<TfrxCustomDesigner*>(GetOwner());
    if (!designer) return;
    const std::string s = designer->InsertExpression(ConditionE->GetText());
    // An empty result, which the expression editor gives on Cancel, keeps the old condition.
    if (!s.empty()) ConditionE->SetText(s);
}

void TfrxHighlightEditorForm::Apply() {
    if (!Memo) return;
    // Fetched afresh from the memo, as in FormShow.
    Highlight = Memo->GetHighlight();
    Highlight->Condition = ConditionE->GetText();
    TFont font;
    // The new font starts as a copy of the memo's own font, not the highlight's. Only style and
    // colour are then replaced, and the style holds exactly the three ticked flags, so any other
    // style flag is dropped.
    font.Assign(Memo->GetFont());
    TFontStyles style;
    if (BoldCB->GetChecked()) style.Include(fsBold);
    if (ItalicCB->GetChecked()) style.Include(fsItalic);
    if (UnderlineCB->GetChecked()) style.Include(fsUnderline);
    font.SetStyle(style);
    font.SetColor(FontColor);
    Highlight->SetFont(&font);
    Highlight->Color = BackColor;
}
