// The wheel button's free scrolling: a press of the middle button shows a round mark under
// the pointer, and moving away from it scrolls the grid that way, faster the farther the
// pointer goes. The mode runs its own loop until Esc, another button, or the middle button's
// release after the pointer once left the mark's dead zone. Keys other than Esc do nothing.

#include "grid/treelist/dxTLFullScroll.h"

#include <algorithm>
#include <cstdlib>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"
#include "platform/gui/Application.h"
#include "platform/gui/InputLoop.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/ScopeGuard.h"

void dxFullScrollMotion(const TdxFullScrollArea& area, TPoint q, int& direction, int& speed, bool& movedOut) {
    const int half = area.DeadZone / 2;
    const int dx = q.X - area.Origin.X, dy = q.Y - area.Origin.Y;
    // Without a bar in one direction the dead zone spans the whole screen that way.
    const bool insideX = !area.HorzBar || std::abs(dx) <= half;
    const bool insideY = !area.VertBar || std::abs(dy) <= half;
    if (insideX && insideY) {
        direction = 0;
        speed = 0;
        return;
    }
    movedOut = true;
    bool horizontal;
    if (area.HorzBar && area.VertBar) horizontal = std::abs(dx) > std::abs(dy);
    else horizontal = area.HorzBar;
    int distance;
    if (horizontal) {
        direction = dx < 0 ? 1 : 3;
        distance = std::abs(dx);
    } else {
        direction = dy < 0 ? 2 : 4;
        distance = std::abs(dy);
    }
    speed = std::clamp((distance - half) / 5 + 1, 1, 12);
}

bool dxFullScrollTick(int& counter, int speed) {
    ++counter;
    return speed > 0 && counter % (13 - std::min(speed, 12)) == 0;
}

void TCustomdxTreeList::FullScrollStep(int direction) {
    switch (direction) {
    case 1: Perform(WM_HSCROLL, SB_LINELEFT, 0); break;
    case 2: Perform(WM_VSCROLL, SB_LINEUP, 0); break;
    case 3: Perform(WM_HSCROLL, SB_LINERIGHT, 0); break;
    case 4: Perform(WM_VSCROLL, SB_LINEDOWN, 0); break;
    default: break;
    }
}

namespace {

TCursor CursorFor(int direction, bool horz, bool vert) {
    switch (direction) {
    case 1:
    case 3: return crSizeWE;
    case 2:
    case 4: return crSizeNS;
    default: return horz && vert ? crSizeAll : horz ? crSizeWE : crSizeNS;
    }
}

}  // namespace

bool TCustomdxTreeList::IsFullScrolling() const noexcept { return FPrivate->Press.FullScrolling; }

void TCustomdxTreeList::FullScrollMode() {
    if (!HandleAllocated()) return;
    const uint32_t style = GetWindowStyle();
    TdxFullScrollArea area;
    area.HorzBar = (style & WS_HSCROLL) != 0;
    area.VertBar = (style & WS_VSCROLL) != 0;
    if (!area.HorzBar && !area.VertBar) area.VertBar = true;  // nothing to scroll sideways: up and down
    area.Origin = ClientToScreen(FPrivate->Press.Point);  // where the wheel was pressed
    area.DeadZone = TScrollOriginMark::Size;
    const int kind = area.HorzBar && area.VertBar ? 0 : area.HorzBar ? 1 : 2;
    TScrollOriginMark mark(area.Origin, kind);
    const TCursor savedCursor = Screen->GetCursor();
    Screen->SetCursor(CursorFor(0, area.HorzBar, area.VertBar));
    SetCapture(WindowHandle());
    FPrivate->Press.FullScrolling = true;
    auto cleanUp = OnScopeExit([&] {
        FPrivate->Press.FullScrolling = false;
        if (HandleAllocated() && GetCapture() == WindowHandle()) ReleaseCapture();
        Screen->SetCursor(savedCursor);
    });
    int direction = 0, speed = 0, counter = 0;
    bool movedOut = false;
    TPoint last = area.Origin;
    RunInputLoop(
        [&](const TLoopInput& in) {
            if (!HandleAllocated() || GetCapture() != WindowHandle()) return false;
            switch (in.Kind) {
            case TLoopInput::Tick:
                if (dxFullScrollTick(counter, speed)) FullScrollStep(direction);
                return true;
            case TLoopInput::KeyDown:
            case TLoopInput::KeyUp: return in.Key != VK_ESCAPE;
            case TLoopInput::MouseMove:
                if (in.Screen != last) {
                    dxFullScrollMotion(area, in.Screen, direction, speed, movedOut);
                    Screen->SetCursor(CursorFor(direction, area.HorzBar, area.VertBar));
                    last = in.Screen;
                }
                return true;
            case TLoopInput::ButtonUp: return !(in.Button == mbMiddle && movedOut);
            default: return false;  // another button, a double click or the wheel ends the mode
            }
        },
        FullScrollTickInterval);
}
