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

// The commands of the style buttons, as they carry them in their Tags; the colour picker comes
// back with ColorPicked as its own (the numbers are those the editor has always used).
enum class TfrxStyleCommand { Color = 2, Font = 3, Frame = 4, ColorPicked = 20, Last = ColorPicked };

// Whether the number names a style command (the numbers have gaps). The switch has no default,
// so the compiler names a command added to the enum and left out here.
constexpr bool frxIsStyleCommand(TfrxStyleCommand command) {
    switch (command) {
    case TfrxStyleCommand::Color:
    case TfrxStyleCommand::Font:
    case TfrxStyleCommand::Frame:
    case TfrxStyleCommand::ColorPicked: return true;
    }
    return false;
}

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
    // The colour, font and frame buttons and the colour picker's call back, by the command
    // their Tag carries.
    void StyleButtonClick(TObject* sender);
    void AddStyle();
    void DeleteStyle();
    void EditStyle();
    bool RenameStyle(const std::string& text);
    void LoadStyles();
    void SaveStyles();
    void Apply();  // OK: the report takes the copy

protected:
    // Escape leaves the window as its Cancel button does (a name being edited in place is
    // left instead).
    void Dispatch(TMessage& m) override;

    TColor PickedColor = 0;  // what the colour picker hands over before ColorPicked

private:
    std::unique_ptr<TfrxStyles> FStyles;
    TfrxTreeInplaceEdit* FInplace = nullptr;
};
