#pragma once
// Design data of a font for writers that describe or embed it (the PDF export): the same face,
// after the same Windows-name mapping, that the text services measure and draw with.
//
// Every metric is in thousandths of the em, as a font description wants it. Widths are those of
// the face itself: a character the face lacks gets the width of its missing-glyph box (the
// text services would draw it from their fallback face, which an embedded program cannot).

#include <cstdint>
#include <string>

#include "platform/gui/Graphics.h"

struct TFontDesignData {
    std::string FamilyName;  // the installed family, e.g. "Liberation Sans"
    // The charset the face realises for a requested one: Central European (238) whenever the
    // face covers code page 1250, which all text of this program is written in; else ANSI (0).
    TFontCharset Charset = ANSI_CHARSET;
    int CodePage = 1252;  // of Charset
    int FirstChar = 32, LastChar = 255;  // 8-bit codes described
    int Weight = 400;  // 700 when bold is requested of a face that has none
    int Ascent = 0, Descent = 0;  // typographic; Descent is negative
    int Height = 0;  // Windows ascent + descent (a cell height as GDI reports it)
    int BoxLeft = 0, BoxBottom = 0, BoxRight = 0, BoxTop = 0;
    double ItalicAngle = 0;  // degrees, counter-clockwise from vertical (negative leans right)
};

// Raise EInvalidOperation without a GUI application (no font database).
TFontDesignData GetFontDesignData(const TFontData& font);
// The same of the face whose program GetFontProgram gives (for a face drawn from a Type 1 file,
// its family's OpenType face): what describes the program where it is embedded. Read once per
// face realised (finding the OpenType face of a Type 1 one searches the installed families).
TFontDesignData GetFontProgramDesignData(const TFontData& font);
// Advance of the glyph for c in thousandths of the em, rounded; read once per face and character.
int GetFontDesignWidth(const TFontData& font, char32_t c);
// The program of the face, rebuilt from its tables as one sfnt file (a face inside a collection
// comes out as a file of its own): its outlines are TrueType ones ("glyf") or, for an OpenType
// face of the PostScript kind, Compact Font Format ones ("CFF "). A face drawn from a Type 1
// file gives the program of its family's OpenType file of the same style where one is installed.
// Empty when there is no such program (a Type 1 or bitmap face of its own).
std::string GetFontProgram(const TFontData& font);
