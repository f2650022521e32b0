#pragma once
// The designer window's status bar: its second panel is drawn by the window (position and
// size pictures with their numbers), the others show their texts.

#include <functional>

#include "platform/gui/ComCtrls.h"

class TfrxDesignerStatusBar : public TStatusBar {
    KAROMIL_CLASS(TfrxDesignerStatusBar, TStatusBar)
public:
    explicit TfrxDesignerStatusBar(TComponent* owner) : TStatusBar(owner) {}
    // Draws panel 1 (rect: the panel, client coordinates) after the bar has painted itself.
    std::function<void(TCanvas* canvas, const TRect& rect)> OnDrawPanel;

protected:
    void Paint() override;
};
