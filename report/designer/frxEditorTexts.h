#pragma once
// Helpers of the designer's editor dialogs. Their texts (window entries and messages) live in
// the designer's table; every editor registers that table before it localises itself, so an
// editor made without the designer still speaks Czech.

#include <string>

#include "platform/gui/Graphics.h"

class TBitmap;

void frxRegisterEditorTexts();

// The text of a key of the report library's table.
std::string frxEditorText(const std::string& key);

// The colour glyph of the editors' colour buttons: 14 x 15 in the button face colour, with a
// grey-outlined square from (0, 0) to (14, 14) filled with the colour (none for clTransparent
// and clNone).
void frxDrawColorGlyph(TBitmap* glyph, TColor color);
