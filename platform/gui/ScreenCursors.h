#pragma once
// Cursors drawn by the program itself, put into the screen's cursor table without Qt types.

#include <functional>
#include <memory>

#include "platform/gui/Graphics.h"

class TBitmap;

// Fills screen cursor slot index with the picture: its pixels of the bitmap's transparent
// colour are see-through, hotSpot is the pointer's point in the picture.
void SetScreenCursor(int index, TBitmap* picture, TPoint hotSpot);
// The same with a picture drawn at the cursor's first use; the slot counts as filled at once.
void SetScreenCursorOnUse(int index, std::function<std::unique_ptr<TBitmap>()> draw, TPoint hotSpot);
