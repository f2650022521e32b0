#pragma once
// Drawing outside a paint: rubber bands, sizing lines and insertion frames that the class
// library draws straight onto a window in XOR mode and erases by drawing them again.
//
// Qt paints a widget only inside its paint event, so such drawing goes into a layer kept per
// windowed control (the size of its client area). Every paint of the control composes the
// layer over what the control painted: each pixel becomes painted ^ layer. Drawing a shape
// twice in XOR mode clears it from the layer, so draw-then-erase comes out exact, and a
// repaint of the control underneath neither loses the shape nor leaves a trace of it.
//
// The layer takes XOR drawing only (pen mode pmXor, brush clear or XOR); what it holds is a
// difference, not a picture. GUI thread only.

#include "platform/gui/Controls.h"

// Draws onto the control's XOR layer for its lifetime; the control repaints the touched part
// when it ends. The canvas starts with pen mode pmXor and a clear brush.
class TXorDraw {
public:
    explicit TXorDraw(TWinControl* control);
    ~TXorDraw();
    TXorDraw(const TXorDraw&) = delete;
    TXorDraw& operator=(const TXorDraw&) = delete;
    TCanvas* Canvas() const noexcept;

private:
    TWinControl* FControl;
};

// Empties the control's layer (after a change that makes what it holds meaningless, such as a
// new page in the control); the control repaints.
void ClearXorLayer(TWinControl* control);
// True while the layer holds anything: a shape drawn once and not yet erased.
bool XorLayerHoldsDrawing(TWinControl* control);
