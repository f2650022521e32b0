#pragma once
// The tree list's drawing primitives: header, band and indicator cells with their edges per
// look, the drop-down button, the engraved sort arrow, the three kinds of expand button, cell
// and preview text, the filter panel's clear button, focus marks, centred images and the text
// line count used by row heights.
//
// All draw on a device context (HDC = TCanvas*) in client pixels and leave its font, colours,
// pen, brush and clip as they found them. The widget is double-buffered by the platform, so a
// cell is drawn in place under its clip rectangle instead of through an off-screen bitmap.

#include <string>

#include "grid/treelist/dxTL.h"
#include "platform/gui/Graphics.h"

class TCustomImageList;
class TBitmap;

// Drop-down button state bits of a header cell.
enum : int { dxDropDownShown = 1, dxDropDownHot = 2, dxDropDownPressed = 4, dxDropDownActive = 8 };

// Where a header cell stands in its header row.
enum : int { dxHeaderAlone = 0, dxHeaderLast = 1, dxHeaderFirst = 2, dxHeaderMiddle = 3 };

// Edges and fill of a header-style cell; rect shrinks to the inside.
void dxDrawHeaderEdge(HDC dc, TRect& rect, const TBrushData& brush, TdxLookAndFeel look, int kind, bool pressed);
// dxDrawHeaderEdge; a flat look pressed is inverted as a whole.
void dxDrawHeaderBackground(
    HDC dc, const TRect& rect, const TBrushData& brush, TdxLookAndFeel look, int kind, bool pressed);
// Flat sunken line on the right and bottom, then the fill; rect shrinks by 1 horizontally.
void dxDrawUltraFlatEdge(HDC dc, TRect& rect, const TBrushData& brush);

struct TdxHeaderCellParams {
    int DropDownState = 0;
    TdxLookAndFeel Look = lfStandard;
    int Kind = dxHeaderAlone;
    TBitmap* Glyph = nullptr;
    TdxTreeListColumnSort Sorted = csNone;
    int Alignment = 0;  // taLeftJustify, taRightJustify, taCenter
    bool MultiLine = false;
    bool Pressed = false;
    std::string Text;
};
// The whole header or band cell into rect, shown only inside clipRect, in the DC's font and
// text colour.
void dxDrawHeaderCell(
    HDC dc, const TRect& rect, const TRect& clipRect, const TdxHeaderCellParams& params, const TBrushData& brush);
void dxDrawDropDownButton(HDC dc, const TRect& rect, int state);
// 8 x 7 engraved triangle centred in rect; up: apex at the top.
void dxDrawSortArrow(HDC dc, const TRect& rect, bool up);
// Indicator cell: background by look, then for kind 1..5 the indicator image kind - 1 centred.
void dxDrawIndicatorCell(
    HDC dc, const TRect& rect, const TRect& clipRect, TdxLookAndFeel look, int kind, const TBrushData& brush);
// The five indicator images (0 arrow, 1 edit, 2 insert, 3 multi-dot, 4 multi-arrow), 11 x 11,
// drawn by this code; top-left at (x, y).
constexpr int dxIndicatorImageWidth = 11, dxIndicatorImageHeight = 11;
void dxDrawIndicatorImage(HDC dc, int x, int y, int index);

// Expand buttons, centred in the level cell rect at the row's middle line.
void dxDrawTreeButton(HDC dc, const TRect& rect, int middleY, bool collapsed);
void dxDrawUltraFlatButton(HDC dc, const TRect& rect, bool collapsed);
void dxDrawButtonGlyph(HDC dc, const TRect& rect, bool collapsed);
// The 12 x 12 3-D glyph at (x, y).
void dxDrawExpandGlyph(HDC dc, int x, int y, bool collapsed);

// Length characters of text (-1 all) in rect; overlay draws only the glyph cells' background
// (the search mark over an already painted cell).
struct TdxCellStringParams {
    bool Overlay = false;
    bool TextTop2 = false;
    int Alignment = 0;
    bool EndEllipsis = false;
    bool MultiLine = false;
    int Length = -1;
    TColor Color = clWindow;  // background
};
void dxDrawCellString(
    HDC dc, const TRect& rect, const TBrushData& brush, const std::string& text, const TdxCellStringParams& params);
void dxDrawPreviewText(HDC dc, const TRect& rect, const TBrushData& brush, int indent, const std::string& text,
    TColor textColor, TFont* font);
void dxDrawFilterButton(HDC dc, const TRect& rect, bool hot, bool pressed);
// Dotted rectangle, black background and white foreground.
void dxDrawFocusRect(HDC dc, const TRect& rect);
// A 1-pixel inverted frame, each corner inverted once.
void dxInvertFrame(HDC dc, const TRect& rect);
void dxDrawImageCentered(HDC dc, const TRect& rect, TCustomImageList* images, int index);
void dxDrawBitmapCentered(HDC dc, const TRect& rect, TBitmap* bitmap);

// Lines of text wrapped into width - indent (at most maxLines, -1 no limit); height receives
// their height plus 3. lineHeight 0: the height of "Wg" in font.
int dxCalcTextLineCount(
    const std::string& text, int width, int lineHeight, int& height, int indent, bool grid, TFont* font, int maxLines);
inline int dxMax(int a, int b) noexcept { return a > b ? a : b; }
inline bool dxIsEmptyPointRect(const TRect& r) noexcept { return r.Left == r.Right && r.Top == r.Bottom; }

// The alignment's DrawText flag.
uint32_t dxAlignmentFlag(int alignment) noexcept;
