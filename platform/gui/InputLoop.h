#pragma once
// A modal loop of its own for a control that follows the mouse until the user ends it (the
// wheel button's free scrolling): every mouse and key input of the application goes to the
// loop's handler first and nowhere else, a tick arrives at a fixed interval, and everything
// else (paints, other timers, posted messages) runs as usual. GUI thread only.

#include <functional>

#include "platform/gui/Controls.h"

class QWidget;

struct TLoopInput {
    enum TKind { Tick, KeyDown, KeyUp, MouseMove, ButtonDown, ButtonUp, DoubleClick, Wheel };
    TKind Kind = Tick;
    WORD Key = 0;  // the virtual key of KeyDown and KeyUp
    TMouseButton Button = mbLeft;
    TPoint Screen;  // the pointer in screen coordinates (mouse kinds)
};

// Runs until handler answers false. A quit request of the application ends the loop too (and
// stays for the outer loop). What handler throws ends the loop and propagates from here.
void RunInputLoop(const std::function<bool(const TLoopInput&)>& handler, int tickMs);

// The round mark at the origin of free scrolling, centred on a screen point: a frameless
// window shaped as an ellipse that takes no input and no focus, showing which directions
// scroll (kind 0 both, 1 horizontal only, 2 vertical only).
class TScrollOriginMark {
public:
    static constexpr int Size = 28;
    TScrollOriginMark(TPoint centre, int kind);
    ~TScrollOriginMark();
    TScrollOriginMark(const TScrollOriginMark&) = delete;
    TScrollOriginMark& operator=(const TScrollOriginMark&) = delete;
    QWidget* Window() const;

private:
    QWidget* FWindow;
};
