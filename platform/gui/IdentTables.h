#pragma once
// Identifier tables of colours, character sets and cursors, for editors that offer a value as
// a name: each enumerator calls the procedure once per identifier, in the table's order; the
// conversions answer false (or the number as text) where no identifier names a value.

#include <functional>
#include <string>

#include "platform/gui/Controls.h"
#include "platform/gui/Graphics.h"

using TGetStrProc = std::function<void(const std::string& s)>;

// The basic colours, then the system colours, then clNone and clDefault; the names are those
// of ColorToString and IdentToColor.
void GetColorValues(const TGetStrProc& proc);

// The Windows character-set identifiers (ANSI_CHARSET 0, DEFAULT_CHARSET 1 ...
// EASTEUROPE_CHARSET 238, OEM_CHARSET 255), in ascending value. Names compare ignoring ASCII case.
void GetCharsetValues(const TGetStrProc& proc);
bool CharsetToIdent(int charset, std::string& ident);
bool IdentToCharset(const std::string& ident, int& charset);

// The crXXX identifiers from crDefault (0) down to crSizeAll (-22). Custom cursors have none:
// CursorToString writes them as a decimal number.
void GetCursorValues(const TGetStrProc& proc);
std::string CursorToString(TCursor cursor);
bool IdentToCursor(const std::string& ident, int& cursor);
