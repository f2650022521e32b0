#pragma once
// The frame editor: which sides of a frame are drawn, its colour, line style and width, and
// its drop shadow with colour and width. Every control reaches one handler, which tells them
// apart by the command their Tag carries; the colour and style pickers call it back with the
// command of their pick as their own Tag. The caller assigns the frame into Frame and reads it
// back on OK.

#include <memory>

#include "platform/gui/Forms.h"
#include "report/core/frxView.h"

class TButton;
class TToolBar;
class TToolButton;
class TfrxColorSelector;
class TfrxComboBox;
class TfrxLineSelector;

// The frame editor's commands, as the controls and pickers carry them in their Tags (the
// numbers are those the editor has always used).
enum class TfrxFrameCommand {
    Top = 1,
    Bottom = 2,
    Left = 3,
    Right = 4,
    All = 5,
    None = 6,
    Color = 7,  // opens the colour picker, which comes back with ColorPicked
    Style = 8,  // opens the line-style picker, which comes back with StylePicked
    Width = 9,
    Shadow = 10,
    ShadowColor = 11,  // opens the colour picker, which comes back with ShadowColorPicked
    ShadowWidth = 12,
    ColorPicked = 70,
    StylePicked = 80,
    ShadowColorPicked = 110,
    Last = ShadowColorPicked
};

// Whether the number names a frame command (the numbers have gaps). The switch has no default,
// so the compiler names a command added to the enum and left out here.
constexpr bool frxIsFrameCommand(TfrxFrameCommand command) {
    switch (command) {
    case TfrxFrameCommand::Top:
    case TfrxFrameCommand::Bottom:
    case TfrxFrameCommand::Left:
    case TfrxFrameCommand::Right:
    case TfrxFrameCommand::All:
    case TfrxFrameCommand::None:
    case TfrxFrameCommand::Color:
    case TfrxFrameCommand::Style:
    case TfrxFrameCommand::Width:
    case TfrxFrameCommand::Shadow:
    case TfrxFrameCommand::ShadowColor:
    case TfrxFrameCommand::ShadowWidth:
    case TfrxFrameCommand::ColorPicked:
    case TfrxFrameCommand::StylePicked:
    case TfrxFrameCommand::ShadowColorPicked: return true;
    }
    return false;
}

class TfrxFrameEditorForm : public TForm {
    KAROMIL_CLASS(TfrxFrameEditorForm, TForm)
public:
    explicit TfrxFrameEditorForm(TComponent* owner);
    ~TfrxFrameEditorForm() override;

    TToolBar *FrameTB, *ColorTB, *ShadowTB;
    TToolButton *FrameTopB, *FrameBottomB, *FrameLeftB, *FrameRightB, *FrameAllB, *FrameNoB, *FrameColorB, *FrameStyleB,
        *ShadowB, *ShadowColorB;
    TfrxComboBox *FrameWidthCB, *ShadowWidthCB;
    TButton *OkB, *CancelB;

    TfrxFrame* Frame() const noexcept { return FFrame.get(); }

    // The one action handler, chosen by the command the sender's Tag carries.
    void ButtonClick(TObject* sender);
    // Buttons and width texts from Frame.
    void UpdateControls();

    // What the pickers hand over before they call ButtonClick with their pick's command.
    TColor PickedColor = clBlack;
    TfrxFrameStyle PickedStyle = fsSolid;

    // The drop-down pickers the colour and style buttons open under themselves (owned by their
    // popup form, which frees them on closing); a pick comes back with the given command.
    TfrxColorSelector* PickColor(TToolButton* button, TfrxFrameCommand picked, TColor start);
    TfrxLineSelector* PickStyle();

private:
    // A width typed or chosen: false (with a message, the frame unchanged) for bad text.
    bool ReadWidth(TfrxComboBox* box, double& value);
    std::unique_ptr<TfrxFrame> FFrame;
    bool FUpdating = false;
};
