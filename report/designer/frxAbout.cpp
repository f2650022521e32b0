/*
 * Builds the about window in code: the form's frame, font and size, then a row table that creates
 * and places a bevel filling the client area, two labels and the OK button, then per-control
 * settings, and at last localizes the texts. Both labels share LabelClick, which acts only by
 * their Tag.
 */
#include "report/designer/frxAbout.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Shell.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxRes.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxAboutForm, TForm)

TfrxAboutForm::TfrxAboutForm(TComponent* owner) : TForm(owner) {
    frxRegisterEditorTexts();
    TFormLoader loader(this);
    SetName("frxAboutForm");
    SetBorderStyle(bsNone);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(261);
    SetClientHeight(265);
    SetColor(TColor(0xF0F0F0));

    using F = TfrxAboutForm;
    constexpr TfrxField<F> form;
    const TfrxControlRow<F> rows[] = {
        {frxField<&F::Bevel1>, "Bevel1", form, {0, 0, 261, 265}, nullptr, {}, alClient},
        {frxField<&F::NameL>, "NameL", form, {16, 40, 229, 46}, "Karomil"},
        {frxField<&F::VersionL>, "VersionL", form, {16, 94, 229, 13}, "Version 3.10"},
        {frxField<&F::OkB>, "OkB", form, {93, 224, 75, 25}, "OK"},
    };
    // The settings below dereference NameL, VersionL and OkB, so they must follow this call, which
    // builds the rows.
    frxBuildRows(loader, *this, rows);
    NameL->GetFont()->SetSize(14);
    NameL->GetFont()->SetStyle({fsBold});
    for (TLabel* l : {NameL, VersionL}) {
        l->SetAlignment(taCenter);
        l->SetAutoSize(false);
        l->OnClick = &LabelClick;
    }
    // Sound: the title wraps within the window, two lines high, instead of being cut at both
    // ends: "Návrhář sestav Karomil" in 14-point bold is wider than the 229-pixel label.
    NameL->SetWordWrap(true);
    NameL->SetLayout(tlCenter);
    // With mrOk the button closes the modal window; being both Default and Cancel, it answers
    // Enter and Escape alike.
    OkB->SetModalResult(mrOk);
    OkB->SetDefault(true);
    OkB->SetCancel(true);
    loader.Finish();
    // Runs after loader.Finish(), once every control and caption exists.
    frxGetResources()->LocalizeForm(this);
}

// A sender that is not a label, or a label whose Tag is neither 1 nor 2, does nothing.
void TfrxAboutForm::LabelClick(TObject* sender) {
    auto* label = dynamic_cast<TLabel*>(sender);
    if (!label) return;
    if (label->GetTag() == 1) ShellExecute(0, "open", label->GetCaption());
    else if (label->GetTag() == 2) ShellExecute(0, "open", "mailto:" + label->GetCaption());
}
