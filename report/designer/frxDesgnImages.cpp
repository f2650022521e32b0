// The designer's own 16 x 16 pictures, drawn here in simple flat shapes and appended to the
// report library's button images behind the library's own, at the indexes of
// frxDesgnImages.h.

#include "report/designer/frxDesgnImages.h"

#include <map>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/ImageList.h"
#include "report/core/frxPictureDrawing.h"
#include "report/core/frxRes.h"

namespace {
using namespace frxPictures;

// Draws text in Arial at 9 pt, offset 4 right and 1 down within the tile. The brush is cleared so
// the glyph background does not cover what is already drawn. It is set back to solid for the
// painters that follow on the same canvas.
void Letter(TCanvas* c, int x, int y, const char* text, TFontStyles style, TColor color = clBlack) {
    c->Font()->SetName("Arial");
    c->Font()->SetSize(9);
    c->Font()->SetStyle(style);
    c->Font()->SetColor(color);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(x + 4, y + 1, text);
    c->Brush()->SetStyle(bsSolid);
}

// Text lines aligned left, centred, right or to both sides.
void TextLines(TCanvas* c, int x, int y, int kind) {
    // Draws four rows 3 px apart, at y+3, y+6, y+9 and y+12.
    for (int i = 0; i < 4; ++i) {
        // Block alignment (kind 3) makes every row 12 long. The other kinds alternate 12 and 8,
        // starting with 12.
        const int len = kind == 3 || i % 2 == 0 ? 12 : 8;
        // Left and block start at 2. Centre starts at 8 - len/2, which is 2 for 12 and 4 for 8.
        // Right starts at 14 - len, which is 2 or 6, so every row ends at 14.
        const int l = kind == 0 || kind == 3 ? 2 : kind == 1 ? 8 - len / 2 : 14 - len;
        Line(c, x + l, y + 3 + 3 * i, x + l + len, y + 3 + 3 * i, clNavy);
    }
}

// A frame square with the given sides drawn strongly.
void FrameSides(TCanvas* c, int x, int y, bool top, bool bottom, bool left, bool right) {
    // Grey dots every 2 px, from 2 to 12, outline all four edges at 2 and 13. The strong sides are
    // then drawn over them.
    for (int i = 2; i <= 13; i += 2) {
        c->SetPixel(x + i, y + 2, clGray);
        c->SetPixel(x + i, y + 13, clGray);
        c->SetPixel(x + 2, y + i, clGray);
        c->SetPixel(x + 13, y + i, clGray);
    }
    // Each chosen side is a 2 px black line over the dotted edge.
    if (top) Line(c, x + 2, y + 2, x + 14, y + 2, clBlack, 2);
    if (bottom) Line(c, x + 2, y + 13, x + 14, y + 13, clBlack, 2);
    if (left) Line(c, x + 2, y + 2, x + 2, y + 14, clBlack, 2);
    if (right) Line(c, x + 13, y + 2, x + 13, y + 14, clBlack, 2);
}

// Two boxes lined up by one edge (kind 0 lefts, 1 centres, 2 rights), turned when vertical.
void AlignBoxes(TCanvas* c, int x, int y, int kind, bool vertical) {
    // Two boxes 4 px thick, 10 and 6 long, are placed at rows 3 and 9.
    const int widths[2] = {10, 6};
    for (int i = 0; i < 2; ++i) {
        const int w = widths[i];
        // Kind 0 starts both boxes at 3. Kind 1 starts them at 8 - w/2, which is 3 or 5. Kind 2
        // starts them at 13 - w, which is 3 or 7, so both end at 13.
        const int l = kind == 0 ? 3 : kind == 1 ? 8 - w / 2 : 13 - w;
        const int t = 3 + 6 * i;
        // Vertical swaps the axes, so the boxes stand side by side and align top, middle or
        // bottom.
        if (vertical) Box(c, x + t, y + l, x + t + 4, y + l + w, clSkyBlue);
        else Box(c, x + l, y + t, x + l + w, y + t + 4, clSkyBlue);
    }
    // The red guide runs across the whole tile, at 2, 8 or 13 to match the aligned edge.
    const int edge = kind == 0 ? 2 : kind == 1 ? 8 : 13;
    if (vertical) Line(c, x + 1, y + edge, x + 15, y + edge, clRed);
    else Line(c, x + edge, y + 1, x + edge, y + 15, clRed);
}

void Grid(TCanvas* c, int x, int y) {
    // Dots at 2, 5, 8, 11 and 14 on each axis make a 5 by 5 grid of 25 dots.
    for (int i = 2; i <= 14; i += 3)
        for (int j = 2; j <= 14; j += 3) c->SetPixel(x + i, y + j, clBlack);
}

// A white tilted square for the bucket sits above a bar filled with the given colour.
void Bucket(TCanvas* c, int x, int y, TColor color) {
    Poly(c, {{x + 3, y + 6}, {x + 9, y + 1}, {x + 14, y + 7}, {x + 8, y + 12}}, clWhite);
    Box(c, x + 1, y + 12, x + 15, y + 15, color, color);
}

// Maps each designer image index to a painter. The painter draws into a canvas at the tile's
// top-left x, y. The map is built once, on the first call, as a function-local static.
const std::map<int, Painter>& Pictures() {
    static const std::map<int, Painter> k = {
        {dbiNew, [](TCanvas* c, int x, int y) { Sheet(c, x, y); }},
        {dbiNewDialog,
            [](TCanvas* c, int x, int y) {
                // A silver window with a navy title bar and a green plus sign.
                Box(c, x + 1, y + 2, x + 15, y + 14, clSilver);
                Box(c, x + 1, y + 2, x + 15, y + 5, clNavy, clNavy);
                Line(c, x + 9, y + 10, x + 15, y + 10, clGreen, 2);
                Line(c, x + 12, y + 7, x + 12, y + 13, clGreen, 2);
            }},
        {dbiPageSettings,
            [](TCanvas* c, int x, int y) {
                // A sheet with a small silver box and a line over its lower-right corner.
                Sheet(c, x, y);
                Box(c, x + 8, y + 8, x + 15, y + 15, clSilver);
                Line(c, x + 10, y + 11, x + 14, y + 11);
            }},
        {dbiVariables,
            [](TCanvas* c, int x, int y) {
                Letter(c, x, y, "x", TFontStyles{fsBold, fsItalic}, clMaroon);
            }},
        {dbiWordWrap,
            [](TCanvas* c, int x, int y) {
                // Three navy strokes run right, down and back left, ending in an arrowhead.
                Line(c, x + 2, y + 4, x + 13, y + 4, clNavy);
                Line(c, x + 13, y + 4, x + 13, y + 10, clNavy);
                Line(c, x + 13, y + 10, x + 5, y + 10, clNavy);
                Poly(c, {{x + 6, y + 7}, {x + 6, y + 13}, {x + 3, y + 10}}, clNavy, clNavy);
            }},
        {dbiCut,
            [](TCanvas* c, int x, int y) {
                Line(c, x + 5, y + 1, x + 10, y + 10, clBlack);
                Line(c, x + 10, y + 1, x + 5, y + 10, clBlack);
                // The brush is cleared so the two ellipses are drawn as outlines, then set back to
                // solid.
                c->Brush()->SetStyle(bsClear);
                c->Ellipse(x + 2, y + 9, x + 7, y + 15);
                c->Ellipse(x + 9, y + 9, x + 14, y + 15);
                c->Brush()->SetStyle(bsSolid);
            }},
        {dbiCopy,
            [](TCanvas* c, int x, int y) {
                // Two overlapping white sheets, the second drawn over the first.
                Box(c, x + 1, y + 1, x + 10, y + 11, clWhite);
                Box(c, x + 6, y + 5, x + 15, y + 15, clWhite);
            }},
        {dbiPaste,
            [](TCanvas* c, int x, int y) {
                // An olive board with a white sheet over its lower-right part.
                Box(c, x + 2, y + 2, x + 12, y + 14, clOlive);
                Box(c, x + 7, y + 6, x + 15, y + 15, clWhite);
            }},
        {dbiSampleFormat,
            [](TCanvas* c, int x, int y) {
                // A yellow head on a maroon handle.
                Box(c, x + 2, y + 1, x + 14, y + 6, clYellow);
                Box(c, x + 7, y + 6, x + 9, y + 15, clMaroon, clMaroon);
            }},
        {dbiUndo,
            [](TCanvas* c, int x, int y) {
                // A 2 px line bends down, with the arrowhead pointing left at its start. Redo
                // below mirrors it to the right.
                Line(c, x + 5, y + 6, x + 12, y + 6, clNavy, 2);
                Line(c, x + 12, y + 6, x + 12, y + 13, clNavy, 2);
                Poly(c, {{x + 6, y + 2}, {x + 6, y + 10}, {x + 2, y + 6}}, clNavy, clNavy);
            }},
        {dbiRedo,
            [](TCanvas* c, int x, int y) {
                Line(c, x + 4, y + 6, x + 11, y + 6, clNavy, 2);
                Line(c, x + 4, y + 6, x + 4, y + 13, clNavy, 2);
                Poly(c, {{x + 10, y + 2}, {x + 10, y + 10}, {x + 14, y + 6}}, clNavy, clNavy);
            }},
        {dbiGroup,
            [](TCanvas* c, int x, int y) {
                // A navy-framed white square holding two overlapping sky-blue boxes. Ungroup draws
                // the same boxes without the frame.
                Box(c, x + 1, y + 1, x + 15, y + 15, clWhite, clNavy);
                Box(c, x + 3, y + 3, x + 8, y + 8, clSkyBlue);
                Box(c, x + 8, y + 8, x + 13, y + 13, clSkyBlue);
            }},
        {dbiUngroup,
            [](TCanvas* c, int x, int y) {
                Box(c, x + 2, y + 2, x + 8, y + 8, clSkyBlue);
                Box(c, x + 8, y + 8, x + 14, y + 14, clSkyBlue);
            }},
        {dbiShowGrid, [](TCanvas* c, int x, int y) { Grid(c, x, y); }},
        {dbiAlignToGrid,
            [](TCanvas* c, int x, int y) {
                // The box drawn over the grid dots is sky blue here and yellow for set-to-grid.
                // That colour is the only difference between the two pictures.
                Grid(c, x, y);
                Box(c, x + 5, y + 5, x + 12, y + 12, clSkyBlue);
            }},
        {dbiSetToGrid,
            [](TCanvas* c, int x, int y) {
                Grid(c, x, y);
                Box(c, x + 5, y + 5, x + 12, y + 12, clYellow);
            }},
        {dbiBold, [](TCanvas* c, int x, int y) { Letter(c, x, y, "B", TFontStyles{fsBold}); }},
        {dbiItalic,
            [](TCanvas* c, int x, int y) {
                Letter(c, x, y, "I", TFontStyles{fsBold, fsItalic});
            }},
        {dbiUnderline,
            [](TCanvas* c, int x, int y) {
                Letter(c, x, y, "U", TFontStyles{fsBold, fsUnderline});
            }},
        {dbiFont, [](TCanvas* c, int x, int y) { Letter(c, x, y, "A", TFontStyles{fsBold}, clNavy); }},
        {dbiFontColor,
            [](TCanvas* c, int x, int y) {
                // The letter is raised 2 px so it clears the red bar along the bottom.
                Letter(c, x, y - 2, "A", TFontStyles{fsBold});
                Box(c, x + 1, y + 12, x + 15, y + 15, clRed, clRed);
            }},
        {dbiHighlight,
            [](TCanvas* c, int x, int y) {
                Box(c, x + 1, y + 3, x + 15, y + 13, clYellow);
                // The letters are drawn after the yellow box, so they sit on top of it.
                Letter(c, x, y, "ab", TFontStyles{});
            }},
        {dbiRotate, [](TCanvas* c, int x, int y) { Letter(c, x, y, "↻", TFontStyles{fsBold}, clNavy); }},
        {dbiAlignLeft, [](TCanvas* c, int x, int y) { TextLines(c, x, y, 0); }},
        {dbiAlignCenter, [](TCanvas* c, int x, int y) { TextLines(c, x, y, 1); }},
        {dbiAlignRight, [](TCanvas* c, int x, int y) { TextLines(c, x, y, 2); }},
        {dbiAlignBlock, [](TCanvas* c, int x, int y) { TextLines(c, x, y, 3); }},
        {dbiAlignTop,
            [](TCanvas* c, int x, int y) {
                // The line marks the edge, and the navy block touches it at top, middle or bottom.
                Line(c, x + 2, y + 2, x + 14, y + 2);
                Box(c, x + 5, y + 4, x + 11, y + 9, clNavy, clNavy);
            }},
        {dbiAlignMiddle,
            [](TCanvas* c, int x, int y) {
                Line(c, x + 2, y + 8, x + 14, y + 8);
                Box(c, x + 5, y + 5, x + 11, y + 11, clNavy, clNavy);
            }},
        {dbiAlignBottom,
            [](TCanvas* c, int x, int y) {
                Line(c, x + 2, y + 13, x + 14, y + 13);
                Box(c, x + 5, y + 7, x + 11, y + 12, clNavy, clNavy);
            }},
        {dbiFrameTop, [](TCanvas* c, int x, int y) { FrameSides(c, x, y, true, false, false, false); }},
        {dbiFrameBottom, [](TCanvas* c, int x, int y) { FrameSides(c, x, y, false, true, false, false); }},
        {dbiFrameLeft, [](TCanvas* c, int x, int y) { FrameSides(c, x, y, false, false, true, false); }},
        {dbiFrameRight, [](TCanvas* c, int x, int y) { FrameSides(c, x, y, false, false, false, true); }},
        {dbiFrameAll, [](TCanvas* c, int x, int y) { FrameSides(c, x, y, true, true, true, true); }},
        {dbiFrameNo, [](TCanvas* c, int x, int y) { FrameSides(c, x, y, false, false, false, false); }},
        {dbiShadow,
            [](TCanvas* c, int x, int y) {
                // A grey square offset by 3 px lies under a white square and reads as its shadow.
                Box(c, x + 4, y + 4, x + 15, y + 15, clGray, clGray);
                Box(c, x + 1, y + 1, x + 12, y + 12, clWhite);
            }},
        {dbiStatusPosition,
            [](TCanvas* c, int x, int y) {
                // Crosshairs with a small red-framed box at their centre.
                Line(c, x + 8, y + 1, x + 8, y + 15, clNavy);
                Line(c, x + 1, y + 8, x + 15, y + 8, clNavy);
                Box(c, x + 6, y + 6, x + 11, y + 11, clWhite, clRed);
            }},
        {dbiStatusSize,
            [](TCanvas* c, int x, int y) {
                // A navy-framed box with red measure lines below it and to its right.
                Box(c, x + 2, y + 4, x + 14, y + 12, clWhite, clNavy);
                Line(c, x + 2, y + 14, x + 14, y + 14, clRed);
                Line(c, x + 15, y + 4, x + 15, y + 12, clRed);
            }},
        {dbiFillColor, [](TCanvas* c, int x, int y) { Bucket(c, x, y, clYellow); }},
        {dbiFrameColor,
            [](TCanvas* c, int x, int y) {
                // Top, left and right sides, raised 2 px so they clear the colour bar beneath.
                FrameSides(c, x, y - 2, true, false, true, true);
                Box(c, x + 1, y + 12, x + 15, y + 15, clRed, clRed);
            }},
        {dbiFrameStyle,
            [](TCanvas* c, int x, int y) {
                Line(c, x + 2, y + 3, x + 14, y + 3, clBlack, 2);
                // A solid line, then dashes 2 long starting at 2, 6 and 10, then single dots every
                // 2 px from 2 to 12.
                for (int i = 2; i < 14; i += 4) Line(c, x + i, y + 8, x + i + 2, y + 8, clBlack, 2);
                for (int i = 2; i < 14; i += 2) c->SetPixel(x + i, y + 13, clBlack);
            }},
        {dbiAlignLefts, [](TCanvas* c, int x, int y) { AlignBoxes(c, x, y, 0, false); }},
        {dbiAlignHorzCenters, [](TCanvas* c, int x, int y) { AlignBoxes(c, x, y, 1, false); }},
        {dbiAlignRights, [](TCanvas* c, int x, int y) { AlignBoxes(c, x, y, 2, false); }},
        {dbiAlignTops, [](TCanvas* c, int x, int y) { AlignBoxes(c, x, y, 0, true); }},
        {dbiAlignVertCenters, [](TCanvas* c, int x, int y) { AlignBoxes(c, x, y, 1, true); }},
        {dbiAlignBottoms, [](TCanvas* c, int x, int y) { AlignBoxes(c, x, y, 2, true); }},
        {dbiSpaceHorz,
            [](TCanvas* c, int x, int y) {
                // Three boxes 3 wide at x 1, 6 and 11. The vertical form below stacks them at y 1,
                // 6 and 11.
                for (int i = 0; i < 3; ++i) Box(c, x + 1 + 5 * i, y + 5, x + 4 + 5 * i, y + 11, clSkyBlue);
            }},
        {dbiSpaceVert,
            [](TCanvas* c, int x, int y) {
                for (int i = 0; i < 3; ++i) Box(c, x + 5, y + 1 + 5 * i, x + 11, y + 4 + 5 * i, clSkyBlue);
            }},
        {dbiCenterHorz,
            [](TCanvas* c, int x, int y) {
                // A cream area with a sky-blue box centred on a red guide. The vertical form turns
                // it a quarter.
                Box(c, x + 1, y + 4, x + 15, y + 12, clCream);
                Box(c, x + 5, y + 6, x + 11, y + 10, clSkyBlue);
                Line(c, x + 8, y + 2, x + 8, y + 14, clRed);
            }},
        {dbiCenterVert,
            [](TCanvas* c, int x, int y) {
                Box(c, x + 4, y + 1, x + 12, y + 15, clCream);
                Box(c, x + 6, y + 5, x + 10, y + 11, clSkyBlue);
                Line(c, x + 2, y + 8, x + 14, y + 8, clRed);
            }},
        {dbiSameWidth,
            [](TCanvas* c, int x, int y) {
                // Two bars of equal length, one above the other. Same height stands two bars side
                // by side.
                Box(c, x + 2, y + 2, x + 14, y + 6, clSkyBlue);
                Box(c, x + 2, y + 9, x + 14, y + 13, clSkyBlue);
            }},
        {dbiSameHeight,
            [](TCanvas* c, int x, int y) {
                Box(c, x + 2, y + 2, x + 6, y + 14, clSkyBlue);
                Box(c, x + 9, y + 2, x + 13, y + 14, clSkyBlue);
            }},
        {dbiDataSet,
            [](TCanvas* c, int x, int y) {
                // Three navy-framed rows 4 px apart.
                for (int i = 0; i < 3; ++i) Box(c, x + 2, y + 2 + 4 * i, x + 14, y + 6 + 4 * i, clWhite, clNavy);
            }},
        {dbiField, [](TCanvas* c, int x, int y) { Box(c, x + 2, y + 5, x + 14, y + 11, clWhite, clNavy); }},
        {dbiCancel,
            [](TCanvas* c, int x, int y) {
                Line(c, x + 3, y + 3, x + 13, y + 13, clRed, 2);
                Line(c, x + 13, y + 3, x + 3, y + 13, clRed, 2);
            }},
        {dbiOk,
            [](TCanvas* c, int x, int y) {
                Line(c, x + 2, y + 8, x + 6, y + 12, clGreen, 2);
                Line(c, x + 6, y + 12, x + 14, y + 3, clGreen, 2);
            }},
        {dbiFolder,
            [](TCanvas* c, int x, int y) {
                // A yellow folder outline with a raised tab at its upper left.
                Poly(c,
                    {{x + 1, y + 4}, {x + 6, y + 4}, {x + 7, y + 6}, {x + 14, y + 6}, {x + 14, y + 13},
                        {x + 1, y + 13}},
                    clYellow);
            }},
        {dbiExpression, [](TCanvas* c, int x, int y) { Letter(c, x, y, "[ ]", TFontStyles{fsBold}, clNavy); }},
        {dbiObject, [](TCanvas* c, int x, int y) { Box(c, x + 3, y + 3, x + 13, y + 13, clSkyBlue); }},
        {dbiReport, [](TCanvas* c, int x, int y) { Sheet(c, x, y); }},
        {dbiReportPage,
            [](TCanvas* c, int x, int y) {
                // A sheet with a red line near its bottom.
                Sheet(c, x, y);
                Line(c, x + 4, y + 12, x + 12, y + 12, clRed);
            }},
        {dbiDialogPage,
            [](TCanvas* c, int x, int y) {
                Box(c, x + 1, y + 2, x + 15, y + 14, clSilver);
                Box(c, x + 1, y + 2, x + 15, y + 5, clNavy, clNavy);
            }},
        {dbiBand,
            [](TCanvas* c, int x, int y) {
                // A cream strip with a grey block on its left end.
                Box(c, x + 1, y + 5, x + 15, y + 11, clCream);
                Box(c, x + 1, y + 5, x + 4, y + 11, clGray);
            }},
        {dbiVariable, [](TCanvas* c, int x, int y) { Letter(c, x, y, "v", TFontStyles{fsBold}, clMaroon); }},
        {dbiAggregate, [](TCanvas* c, int x, int y) { Letter(c, x, y, "Σ", TFontStyles{fsBold}, clNavy); }},
        {dbiLocalFormat, [](TCanvas* c, int x, int y) { Letter(c, x, y, "%", TFontStyles{fsBold}, clGreen); }},
    };
    return k;
}
}  // namespace

// Draws the designer's pictures and appends them to the shared button images.
void frxAddDesignerButtonImages() {
    TImageList* images = frxGetResources()->GetButtonImages();
    // The function returns when the list already reaches dbiSameHeight, so a second call adds
    // nothing.
    if (images->Count() > dbiSameHeight) return;
    // Indexes without a picture of their own (kept for other windows) stay empty tiles.
    std::vector<Painter> painters;
    const auto& pictures = Pictures();
    // Tiles are made from the list's current count up to dbiSameHeight inclusive. If the list
    // holds N images, the first tile becomes index N. Map entries below N or above dbiSameHeight
    // are not drawn here.
    for (int i = images->Count(); i <= dbiSameHeight; ++i) {
        auto it = pictures.find(i);
        // An index with no map entry gets an empty painter, so every later tile keeps its
        // position.
        painters.push_back(it != pictures.end() ? it->second : Painter([](TCanvas*, int, int) {}));
    }
    // The strip is 16 px per tile and is owned here. It is released when this function returns.
    std::unique_ptr<TBitmap> strip(MakeStrip(16, painters, true));
    frxGetResources()->AddButtonImages(strip.get(), false);
}
