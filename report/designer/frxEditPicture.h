#pragma once
// The picture editor: loads a picture from a file, copies it to and pastes it from the
// clipboard, clears it, and shows its size in the status bar. A file the picture layer cannot
// read, or a paste without a picture on the clipboard, is refused with a message and the
// picture stays as it was. The caller assigns the picture into Image and reads it back on OK.

#include <string>

#include "platform/gui/Forms.h"

class TImage;
class TOpenDialog;
class TPicture;
class TScrollBox;
class TStatusBar;
class TToolBar;
class TToolButton;

class TfrxPictureEditorForm : public TForm {
    KAROMIL_CLASS(TfrxPictureEditorForm, TForm)
public:
    explicit TfrxPictureEditorForm(TComponent* owner);

    TToolBar* ToolBar;
    TToolButton *LoadB, *CopyB, *PasteB, *ClearB, *Sep1, *CancelB, *OkB;
    TScrollBox* Box;
    TImage* Image;
    TStatusBar* StatusBar;

    TPicture* Picture() const;
    // The status text and whether the picture is shown stretched.
    void UpdateImage();
    // "Obrázky (*.bmp *.jpg *.ico)|*.bmp;*.jpg;*.ico|Všechny soubory|*.*"
    static std::string PictureFilter();
    // Loads the file into the picture; false (with a message) when it cannot be read.
    bool LoadPicture(const std::string& fileName);
    void LoadBClick();
    void CopyBClick();
    void PasteBClick();
    void ClearBClick();
};
