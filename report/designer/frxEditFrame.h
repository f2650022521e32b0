#pragma once
// The frame editor: which sides of a frame are drawn, its colour, line style and width, and
// its drop shadow with colour and width. Every control reaches one handler, which tells them
// apart by their Tag; the colour and style pickers call it back with their own Tags (70, 80,
// 110). The caller assigns the frame into Frame and reads it back on OK.

#include <memory>

#include "platform/gui/Forms.h"
#include "report/core/frxView.h"

class TButton;
class TToolBar;
class TToolButton;
class TfrxColorSelector;
class TfrxComboBox;
class TfrxLineSelector;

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

    // The one action handler, chosen by the sender's Tag (see the header comment).
    void ButtonClick(TObject* sender);
    // Buttons and width texts from Frame.
    void UpdateControls();

    // What the pickers hand over before they call ButtonClick with Tag 70, 80 or 110.
    TColor PickedColor = clBlack;
    TfrxFrameStyle PickedStyle = fsSolid;

    // The drop-down pickers the colour and style buttons open under themselves (owned by their
    // popup form, which frees them on closing); a pick comes back with the given Tag.
    TfrxColorSelector* PickColor(TToolButton* button, int callbackTag, TColor start);
    TfrxLineSelector* PickStyle();

private:
    // A width typed or chosen: false (with a message, the frame unchanged) for bad text.
    bool ReadWidth(TfrxComboBox* box, double& value);
    std::unique_ptr<TfrxFrame> FFrame;
    bool FUpdating = false;
};
