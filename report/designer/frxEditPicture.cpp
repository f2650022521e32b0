/*
 * Edits one picture through a toolbar of load, copy, paste, clear, cancel and OK buttons, and
 * shows the picture centred in a scroll box with its size in the status bar. Each action that
 * changes the picture ends in UpdateImage, and showing the window calls it too, so the status and
 * stretch mode follow whatever the caller assigned before showing.
 */
#include "report/designer/frxEditPicture.h"

#include "platform/gui/Bitmaps.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDesgnImages.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxPictureEditorForm, TForm)

TfrxPictureEditorForm::TfrxPictureEditorForm(TComponent* owner) : TForm(owner) {
    frxRegisterEditorTexts();
    frxAddDesignerButtonImages();
    TFormLoader loader(this);
    SetName("frxPictureEditorForm");
    SetCaption("Picture");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(336);
    SetClientHeight(307);
    SetKeyPreview(true);

    using F = TfrxPictureEditorForm;
    constexpr TfrxField<F> form;
    constexpr auto bar = frxField<&F::ToolBar>;
    const TfrxControlRow<F> rows[] = {
        {bar, "ToolBar", form, {0, 0, 336, 26}, nullptr, {}, alTop},
        {frxToolButton<&F::LoadB, dbiOpen>, "LoadB", bar, {}, nullptr, [](F& f) { f.LoadBClick(); }},
        {frxToolButton<&F::CopyB, dbiCopy>, "CopyB", bar, {}, nullptr, [](F& f) { f.CopyBClick(); }},
        {frxToolButton<&F::PasteB, dbiPaste>, "PasteB", bar, {}, nullptr, [](F& f) { f.PasteBClick(); }},
        {frxToolButton<&F::ClearB, dbiDeletePage>, "ClearB", bar, {}, nullptr, [](F& f) { f.ClearBClick(); }},
        {frxToolButton<&F::Sep1, 0, tbsSeparator>, "Sep1", bar},
        {frxToolButton<&F::CancelB, dbiCancel>, "CancelB", bar, {}, nullptr, [](F& f) { f.SetModalResult(mrCancel); }},
        {frxToolButton<&F::OkB, dbiOk>, "OkB", bar, {}, nullptr, [](F& f) { f.SetModalResult(mrOk); }},
        {frxField<&F::StatusBar>, "StatusBar", form, {0, 288, 336, 19}, nullptr, {}, alBottom},
        {frxField<&F::Box>, "Box", form, {0, 26, 336, 262}, nullptr, {}, alClient},
        {frxField<&F::Image>, "Image", frxField<&F::Box>, {4, 4, 325, 241}},
    };
    // The lines after this use the controls these rows name, so they must follow it.
    frxBuildRows(loader, *this, rows);
    ToolBar->SetImages(frxGetResources()->GetButtonImages());
    ToolBar->SetFlat(true);
    Box->SetColor(clWindow);
    Image->SetCenter(true);
    StatusBar->GetPanels()->Add();
    // The caller assigns the picture before showing the window, so the status is refreshed here
    // rather than in the constructor.
    OnShow = [this](TObject*) { UpdateImage(); };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
}

TPicture* TfrxPictureEditorForm::Picture() const { return Image->GetPicture(); }

void TfrxPictureEditorForm::UpdateImage() {
    TPicture* p = Picture();
    std::string status;
    // An empty picture only changes the status text; the stretch mode keeps its last value.
    if (p->Empty()) {
        status = frxEditorText("piEmpty");
    } else {
        // A 640 by 480 picture shows "640 x 480".
        status = std::to_string(p->GetWidth()) + " x " + std::to_string(p->GetHeight());
        // Stretching turns on when either side is larger than the image control: a 400 x 200
        // picture in a 325 x 241 control is stretched because 400 > 325.
        Image->SetStretch(p->GetWidth() > Image->GetWidth() || p->GetHeight() > Image->GetHeight());
    }
    StatusBar->GetPanels()->Items(0)->SetText(status);
}

std::string TfrxPictureEditorForm::PictureFilter() {
    return frxEditorText("ftPictures") + " (*.bmp *.jpg *.ico *.wmf *.emf)|*.bmp;*.jpg;*.jpeg;*.ico;*.wmf;*.emf|" +
        frxEditorText("ftAllFiles") + "|*.*";
}

bool TfrxPictureEditorForm::LoadPicture(const std::string& fileName) {
    // The file is read into a separate picture so that Picture() is only replaced once reading has
    // succeeded.
    TPicture loaded;
    try {
        loaded.LoadFromFile(fileName);
    } catch (const Exception& e) {
        // The picture layer's error (unknown kind, damaged data, unreadable file) is shown;
        // the picture stays as it was.
        frxErrorMsg(Format(frxEditorText("edBadPicture"), {Variant(fileName), Variant(e.Message())}));
        return false;
    }
    Picture()->Assign(&loaded);
    UpdateImage();
    return true;
}

void TfrxPictureEditorForm::LoadBClick() {
    TOpenDialog dialog(this);
    dialog.SetFilter(PictureFilter());
    if (dialog.Execute()) LoadPicture(dialog.GetFileName());
}

void TfrxPictureEditorForm::CopyBClick() {
    // Copying an empty picture does nothing.
    if (!Picture()->Empty()) Clipboard()->AssignPicture(Picture());
}

void TfrxPictureEditorForm::PasteBClick() {
    if (!Clipboard()->GetPicture(Picture())) frxErrorMsg(frxEditorText("edNoClipPicture"));
    // This runs whether or not the paste succeeded, so the status always matches the picture.
    UpdateImage();
}

void TfrxPictureEditorForm::ClearBClick() {
    // Removing the graphic leaves the picture empty, so the status then shows the empty text.
    Picture()->SetGraphic(nullptr);
    UpdateImage();
}
