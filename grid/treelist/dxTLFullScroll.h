#pragma once
// The arithmetic of the wheel button's free scrolling, apart from its loop so that it can be
// checked as a table (TCustomdxTreeList::FullScrollMode runs the loop).

#include "platform/gui/Graphics.h"

struct TdxFullScrollArea {
    TPoint Origin;  // screen
    int DeadZone = 28;  // side of the square around the origin where nothing scrolls
    bool HorzBar = true, VertBar = true;
};

// Direction 0 none, 1 left, 2 up, 3 right, 4 down, and speed 1 .. 12 (0 inside the dead
// zone) for the pointer at q; movedOut is set once the pointer leaves the dead zone. With
// both bars the larger offset decides (equal goes vertical).
void dxFullScrollMotion(const TdxFullScrollArea& area, TPoint q, int& direction, int& speed, bool& movedOut);
// One tick of 20 ms: True when a line scrolls now (every 13 - speed ticks).
bool dxFullScrollTick(int& counter, int speed);
