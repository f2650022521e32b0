#pragma once
// The style editor: the report's named styles (colour, font, frame) in a list, a sample memo
// painted in the selected style, and loading and saving style files (".fs3"). It works on a
// copy, which OK writes back into the report; Cancel leaves the report as it was.

#include <memory>
#include <string>

#include "platform/gui/Forms.h"

class TButton;
class TOpenDialog;
class TPaintBox;
class TSaveDialog;
class TToolBar;
class TToolButton;
class TTreeView;
class TfrxReport;
class TfrxStyleItem;
class TfrxStyles;
class TfrxTreeInplaceEdit;

class TfrxStyleEditorForm : public TForm {
    KAROMIL_CLASS(TfrxStyleEditorForm, TForm)
public:
    explicit TfrxStyleEditorForm(TComponent* owner, TfrxReport* report = nullptr);
    ~TfrxStyleEditorForm() override;

    TToolBar* ToolBar;
    TToolButton *AddB, *DeleteB, *EditB, *Sep1, *LoadB, *SaveB, *Sep2, *CancelB, *OkB;
    TTreeView* StylesTV;
    TPaintBox* PaintBox;
    TButton *ColorB, *FontB, *FrameB;
    TOpenDialog* OpenDialog;
    TSaveDialog* SaveDialog;

    TfrxReport* Report = nullptr;
    TfrxStyles* Styles() const noexcept { return FStyles.get(); }
    TfrxTreeInplaceEdit* InplaceEdit() const noexcept { return FInplace; }
    TfrxStyleItem* SelectedStyle() const;

    void FormShow();
    // The list anew, selecting node index (the last one when index is past the end; none
    // for -1).
    void UpdateList(int index);
    void SelectionChanged();
    void PaintSample();
    // The colour, font and frame buttons and the colour picker's call back, by Tag (2, 3, 4
    // and 20).
    void StyleButtonClick(TObject* sender);
    void AddStyle();
    void DeleteStyle();
    void EditStyle();
    bool RenameStyle(const std::string& text);
    void LoadStyles();
    void SaveStyles();
    void Apply();  // OK: the report takes the copy

    TColor PickedColor = 0;  // what the colour picker hands over before Tag 20

private:
    std::unique_ptr<TfrxStyles> FStyles;
    TfrxTreeInplaceEdit* FInplace = nullptr;
};
