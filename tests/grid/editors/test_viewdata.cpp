// View data, view info and the windowless painting of editor classes: frames, regions,
// borders, shadows, the text kind's drawing and measuring, and what an editor puts into its
// view data. Also the picture of a column of cells painted by a host.

#include <cstdlib>
#include <filesystem>

#include "EditorsFixture.h"
#include "grid/editors/dxUtils.h"

using namespace gridtest;

namespace {

// One row of the view-info table: the border style, shadow and edges that go in, and the border
// width, client, border and shadow rectangles and need for a region that are expected out.
struct InfoCase {
    const char* Name;
    TdxEditBorderStyle Border;
    bool Shadow;
    TdxEditEdges Edges;
    int BorderWidth;
    TRect Client, BorderRect, ShadowRect;
    bool HasRegion;
};

class ViewInfo : public ::testing::TestWithParam<InfoCase> {};

// Runs CalcViewInfo on 100 by 24 bounds. When a region is needed, it contains the border's
// top-left corner, contains (0, 0) only when the border starts there, and contains the far corner
// (99, 23) only when a shadow reaches it.
TEST_P(ViewInfo, FrameBorderShadowAndRegion) {
    const InfoCase& c = GetParam();
    TdxEditViewData vd;
    vd.Bounds = Rect(0, 0, 100, 24);
    vd.BorderStyle = c.Border;
    vd.Shadow = c.Shadow;
    vd.Edges = c.Edges;
    TdxEditViewInfo info;
    dxInplaceEditClass().CalcViewInfo(vd, false, info);
    EXPECT_EQ(info.BorderWidth, c.BorderWidth);
    // In this table the shadow is 2 pixels when on and 0 when off.
    EXPECT_EQ(info.ShadowSize, c.Shadow ? 2 : 0);
    EXPECT_EQ(info.Bounds, vd.Bounds);
    EXPECT_EQ(info.ClientRect, c.Client);
    EXPECT_EQ(info.BorderRect, c.BorderRect);
    EXPECT_EQ(info.ShadowRect, c.ShadowRect);
    TRegion region;
    // dxEditViewInfoRegion returns false when the border covers the whole bounds on every edge.
    ASSERT_EQ(dxEditViewInfoRegion(info, region), c.HasRegion);
    if (c.HasRegion) {
        EXPECT_TRUE(PtInRegion(region, c.BorderRect.Left, c.BorderRect.Top));
        EXPECT_EQ(PtInRegion(region, 0, 0), c.BorderRect.Left == 0 && c.BorderRect.Top == 0);
        EXPECT_EQ(PtInRegion(region, 99, 23), c.Shadow);
    }
}

const TdxEditEdges all = dxAllEdges();

// The client rectangle is inset 2 on each side in every row. With no border, the border rectangle
// equals the client; a single border sits 1 pixel outside it. Thick or 3D borders on all edges
// reach the bounds and need no region. Left and top edges only trim the right and bottom, giving
// (0, 0, 98, 22). A flat border with shadow gives 2 pixels on the right and bottom to the shadow
// rectangle (2, 2, 100, 24).
INSTANTIATE_TEST_SUITE_P(Table, ViewInfo,
    ::testing::Values(
        InfoCase{"NoBorder", xbsNone, false, all, 0, Rect(2, 2, 98, 22), Rect(2, 2, 98, 22), TRect{}, true},
        InfoCase{"Single", xbsSingle, false, all, 1, Rect(2, 2, 98, 22), Rect(1, 1, 99, 23), TRect{}, true},
        InfoCase{"ThickAllEdgesNeedsNoRegion", xbsThick, false, all, 2, Rect(2, 2, 98, 22), Rect(0, 0, 100, 24),
            TRect{}, false},
        InfoCase{"ThreeDAllEdges", xbs3D, false, all, 2, Rect(2, 2, 98, 22), Rect(0, 0, 100, 24), TRect{}, false},
        InfoCase{"ThickPartialEdges", xbsThick, false, TdxEditEdges{edgLeft, edgTop}, 2, Rect(2, 2, 98, 22),
            Rect(0, 0, 98, 22), TRect{}, true},
        InfoCase{"FlatWithShadow", xbsFlat, true, all, 2, Rect(2, 2, 96, 20), Rect(0, 0, 98, 22), Rect(2, 2, 100, 24),
            true}),
    [](const ::testing::TestParamInfo<InfoCase>& i) { return std::string(i.param.Name); });

// With autosize, the minimum height is the font's tmHeight plus 3, the bounds bottom becomes top +
// h + 4 and the client bottom becomes top + h + 2. For a 13-pixel font, h is 16, the bounds end at
// 30 and the client ends at 28. The width is unchanged.
TEST(ViewInfoAutoSize, HeightFollowsTheFontWithoutButtons) {
    TestKit::EnsureApplication();
    TdxEditViewData vd;
    vd.FontHandle = CellFont();
    vd.Bounds = Rect(10, 10, 110, 12);
    TdxEditViewInfo info;
    dxInplaceEditClass().CalcViewInfo(vd, true, info);
    const int h = dxInplaceEditClass().GetMinHeight(vd);
    TCanvas screen;
    screen.SelectFont(vd.FontHandle);
    TTextMetric tm;
    GetTextMetrics(&screen, tm);
    EXPECT_EQ(h, tm.tmHeight + 3) << "in place";
    EXPECT_EQ(info.Bounds.Bottom, 10 + h + 4);
    EXPECT_EQ(info.ClientRect.Bottom, 10 + h + 2);
    EXPECT_EQ(info.Bounds.Right, 110) << "no buttons: the width stays";
}

// Fixture that paints onto a 200 by 80 white bitmap. Its 100 by 24 bounds at (10, 10) use window
// colours, black text and a red border, so the border pixels are easy to find.
class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        Bmp = WhiteBitmap(200, 80);
        Vd.Bounds = Rect(10, 10, 110, 34);
        Vd.FontHandle = CellFont();
        Vd.BrushHandle = SolidBrush(clWindow);
        Vd.BackColor = ColorToRGB(clWindow);
        Vd.FontColor = clBlack;
        Vd.BorderColor = clRed;
    }
    HDC Dc() { return Bmp->Canvas()->Handle(); }
    std::unique_ptr<TBitmap> Bmp;
    TdxTextEditViewData Vd;
};

// DrawEditor removes from the clip region what it painted. A single border starts at (11, 11), so
// the outer pixel (10, 10) stays in the region, while a thick full border removes it too. A null
// clip pointer is accepted.
TEST_F(PaintTest, DrawEditorTakesWhatItPaintedOutOfTheClipRegion) {
    Vd.BorderStyle = xbsSingle;
    TRegion clip = CreateRectRgn(0, 0, 200, 80);
    dxInplaceTextEditClass().DrawEditor(Dc(), Vd.Bounds, Vd, &clip);
    EXPECT_FALSE(PtInRegion(clip, 11, 11)) << "the border";
    EXPECT_FALSE(PtInRegion(clip, 50, 20)) << "the content";
    EXPECT_TRUE(PtInRegion(clip, 10, 10)) << "the frame pixel outside a thin border shows the grid";
    EXPECT_TRUE(PtInRegion(clip, 150, 20));

    Vd.BorderStyle = xbsThick;
    clip = CreateRectRgn(0, 0, 200, 80);
    dxInplaceTextEditClass().DrawEditor(Dc(), Vd.Bounds, Vd, &clip);
    EXPECT_FALSE(PtInRegion(clip, 10, 10)) << "a thick full border covers the whole bounds";
    dxInplaceTextEditClass().DrawEditor(Dc(), Vd.Bounds, Vd, nullptr);  // no clip: fine too
}

TEST_F(PaintTest, SingleAndThickBordersAreFramesOrStrips) {
    Vd.BorderStyle = xbsSingle;
    // The base edit class is drawn here, while the text tests use the text edit class.
    dxInplaceEditClass().DrawEditor(Dc(), Vd.Bounds, Vd, nullptr);
    EXPECT_EQ(Bmp->GetPixel(11, 11), clRed);
    // The single border is a 1-pixel red frame from (11, 11) to (108, 32), with window colour
    // inside it.
    EXPECT_EQ(Bmp->GetPixel(108, 32), clRed);
    EXPECT_EQ(Bmp->GetPixel(12, 12), ColorToRGB(clWindow));
    EXPECT_EQ(Bmp->GetPixel(10, 10), clWhite) << "outside the border nothing is painted";

    Bmp = WhiteBitmap(200, 80);
    Vd.BorderStyle = xbsThick;
    Vd.Edges = TdxEditEdges{edgLeft, edgBottom};
    TdxEditViewInfo info;
    // DrawBorder takes view info that has been computed from the same view data.
    dxInplaceEditClass().CalcViewInfo(Vd, false, info);
    dxInplaceEditClass().DrawBorder(Dc(), info, Vd);
    // A thick border is 2 pixels wide: the left strip covers x 10 to 11, and the bottom strip
    // includes y 33.
    EXPECT_EQ(Bmp->GetPixel(10, 20), clRed);
    EXPECT_EQ(Bmp->GetPixel(11, 20), clRed);
    EXPECT_EQ(Bmp->GetPixel(50, 33), clRed);
    EXPECT_EQ(Bmp->GetPixel(10, 10), clRed) << "the left strip reaches up over the absent top edge";
    EXPECT_EQ(Bmp->GetPixel(50, 12), clWhite) << "no top strip";
    EXPECT_EQ(Bmp->GetPixel(107, 20), clWhite) << "no right strip";
}

TEST_F(PaintTest, ShadowStripsInTheButtonShadowColour) {
    Vd.BorderStyle = xbsNone;
    Vd.Shadow = true;
    dxInplaceEditClass().DrawEditor(Dc(), Vd.Bounds, Vd, nullptr);
    const TColor shadow = ColorToRGB(clBtnShadow);
    // No border: the shadow follows the client rectangle (12, 12, 106, 30) two pixels down-right.
    EXPECT_EQ(Bmp->GetPixel(107, 20), shadow);
    EXPECT_EQ(Bmp->GetPixel(50, 31), shadow);
    EXPECT_EQ(Bmp->GetPixel(13, 31), clWhite) << "the corners outside the shadow show what is below";
    EXPECT_EQ(Bmp->GetPixel(107, 13), clWhite);
    EXPECT_EQ(Bmp->GetPixel(108, 20), clWhite);
}

TEST_F(PaintTest, FlatAnd3DBordersUseTheSystemEdges) {
    // The 3D border is sunken, with button-shadow colour at the outer left and highlight at the
    // outer right (x 109). The flat border also starts with button shadow at the outer left and
    // paints its second pixel.
    Vd.BorderStyle = xbs3D;
    dxInplaceEditClass().DrawEditor(Dc(), Vd.Bounds, Vd, nullptr);
    EXPECT_EQ(Bmp->GetPixel(10, 20), ColorToRGB(clBtnShadow)) << "sunken: dark top-left outside";
    EXPECT_EQ(Bmp->GetPixel(109, 20), ColorToRGB(clBtnHighlight));
    Bmp = WhiteBitmap(200, 80);
    Vd.BorderStyle = xbsFlat;
    dxInplaceEditClass().DrawEditor(Dc(), Vd.Bounds, Vd, nullptr);
    EXPECT_EQ(Bmp->GetPixel(10, 20), ColorToRGB(clBtnShadow));
    EXPECT_NE(Bmp->GetPixel(11, 20), clWhite);
}

TEST_F(PaintTest, APasswordShowsOneCharacterPerLetterAndAnEmptyValueOnlyTheBackground) {
    // With PasswordChar '*', the five letters of "tajné" paint the same ink box as "*****" drawn
    // plainly, and ValueLength reads 5 after drawing. An empty value leaves all 100 × 24 pixels in
    // the window colour.
    Vd.Value = Variant("tajné");
    Vd.PasswordChar = U'*';
    dxInplaceTextEditClass().Draw(Dc(), Vd.Bounds, Vd, false);
    const TRect secret = InkBox(*Bmp, Vd.Bounds, ColorToRGB(clWindow));
    EXPECT_EQ(Vd.ValueLength, 5);

    auto plain = WhiteBitmap(200, 80);
    TdxTextEditViewData stars = Vd;
    stars.PasswordChar = 0;
    stars.Value = Variant("*****");
    stars.ValueLength = 0;
    dxInplaceTextEditClass().Draw(plain->Canvas()->Handle(), Vd.Bounds, stars, false);
    EXPECT_EQ(secret, InkBox(*plain, Vd.Bounds, ColorToRGB(clWindow)));

    auto empty = WhiteBitmap(200, 80);
    Vd.Value = Variant("");
    Vd.ValueLength = 0;
    dxInplaceTextEditClass().Draw(empty->Canvas()->Handle(), Vd.Bounds, Vd, false);
    EXPECT_EQ(CountColor(*empty, Vd.Bounds, ColorToRGB(clWindow)), 100 * 24);
}

TEST_F(PaintTest, MeasuringPaintsNothingAndCountsLines) {
    // MeasureOnly paints nothing, so the whole bitmap stays white, but it fills the measured line
    // height, line count and height. The long text needs at least three lines in a 60-pixel width,
    // and the count equals the height divided by the line height.
    Vd.Value = Variant("Jméno a příjmení žáka, které se nevejde");
    Vd.TextLayout = 3;
    Vd.MeasureOnly = true;
    dxInplaceTextEditClass().Draw(Dc(), Rect(10, 10, 70, 30), Vd, false);
    EXPECT_EQ(CountColor(*Bmp, Rect(0, 0, 200, 80), clWhite), 200 * 80);
    EXPECT_GT(Vd.MeasuredLineHeight, 0);
    EXPECT_GE(Vd.MeasuredLineCount, 3);
    EXPECT_EQ(Vd.MeasuredLineCount, Vd.MeasuredHeight / Vd.MeasuredLineHeight);
}

TEST_F(PaintTest, ARightAlignedTextEndsOnePixelFurtherLeft) {
    // The right end of transparent right-aligned text lies one pixel left of what dxDrawCellText
    // draws with right alignment, no fill and the bounds inset by 1.
    Vd.Value = Variant("1234");
    Vd.Alignment = taRightJustify;
    Vd.Transparent = true;
    dxInplaceTextEditClass().Draw(Dc(), Vd.Bounds, Vd, false);
    const TRect painted = InkBox(*Bmp, Vd.Bounds, clWhite);

    auto direct = WhiteBitmap(200, 80);
    TRect text = Vd.Bounds;
    InflateRect(text, -1, -1);
    dxDrawCellText(direct->Canvas()->Handle(), "1234", 4, Vd.Bounds, text, dxCellTextRight | dxCellTextNoFill,
        Vd.BrushHandle, Vd.FontHandle, Vd.BackColor, Vd.FontColor);
    EXPECT_EQ(painted.Right, InkBox(*direct, Vd.Bounds, clWhite).Right - 1);
}

TEST_F(PaintTest, CaseAndSelectionBarChangeWhatAndWhereTextIsShown) {
    // Upper case paints "žák" exactly as "ŽÁK" drawn in normal case. A selection bar moves the
    // text 8 pixels to the right.
    Vd.Value = Variant("žák");
    Vd.CharCase = ecUpperCase;
    Vd.Transparent = true;
    dxInplaceTextEditClass().Draw(Dc(), Vd.Bounds, Vd, false);
    auto upper = WhiteBitmap(200, 80);
    TdxTextEditViewData u = Vd;
    u.CharCase = ecNormal;
    u.Value = Variant("ŽÁK");
    u.ValueLength = 0;
    dxInplaceTextEditClass().Draw(upper->Canvas()->Handle(), Vd.Bounds, u, false);
    EXPECT_EQ(InkBox(*Bmp, Vd.Bounds, clWhite), InkBox(*upper, Vd.Bounds, clWhite));

    auto bar = WhiteBitmap(200, 80);
    u.SelectionBar = true;
    dxInplaceTextEditClass().Draw(bar->Canvas()->Handle(), Vd.Bounds, u, false);
    EXPECT_EQ(InkBox(*bar, Vd.Bounds, clWhite).Left, InkBox(*upper, Vd.Bounds, clWhite).Left + 8);
}

TEST_F(PaintTest, AWindowPaintLeavesTheTextToTheEditWindow) {
    // With an edit window and the window-paint flag set, Draw returns false and paints nothing,
    // leaving the text to the window. Without the flag it returns true.
    Vd.Value = Variant("text");
    Vd.HasEditWindow = true;
    EXPECT_FALSE(dxInplaceTextEditClass().Draw(Dc(), Vd.Bounds, Vd, true));
    EXPECT_EQ(CountColor(*Bmp, Rect(0, 0, 200, 80), clWhite), 200 * 80);
    EXPECT_TRUE(dxInplaceTextEditClass().Draw(Dc(), Vd.Bounds, Vd, false));
}

TEST(CursorAt, TheViewDatasCursorElseArrowWithoutAnEditWindow) {
    // Without an edit window the cursor is crArrow. With one, it is the view data's cursor:
    // crDefault until set, then crHandPoint.
    TdxEditViewData vd;
    EXPECT_EQ(dxInplaceEditClass().GetCursorAt(0, 0, vd), crArrow);
    vd.HasEditWindow = true;
    EXPECT_EQ(dxInplaceEditClass().GetCursorAt(0, 0, vd), crDefault);
    vd.Cursor = crHandPoint;
    EXPECT_EQ(dxInplaceEditClass().GetCursorAt(0, 0, vd), crHandPoint);
}

// --- what an editor puts into its view data -----------------------------------------------------

TEST_F(EditorsTest, ADisabledEditorPaintsWithButtonFaceAndShadowText) {
    // An enabled editor passes on its own colour and font colour. A disabled one uses button face
    // for the back colour and the brush, and button shadow for the text.
    Edit->SetColor(clYellow);
    Edit->GetFont()->SetColor(clRed);
    auto vd = Edit->CreateViewData(true);
    EXPECT_EQ(vd->BackColor, clYellow);
    EXPECT_EQ(vd->FontColor, clRed);
    Edit->SetEnabled(false);
    vd = Edit->CreateViewData(true);
    EXPECT_EQ(vd->BackColor, ColorToRGB(clBtnFace));
    EXPECT_EQ(vd->BrushHandle.Color, ColorToRGB(clBtnFace));
    EXPECT_EQ(vd->FontColor, ColorToRGB(clBtnShadow));
    EXPECT_NE(dynamic_cast<TdxTextEditViewData*>(vd.get()), nullptr) << "the class's view data";
}

TEST_F(EditorsTest, HotTrackingPromotesTheBorderOfAHighlightedEditor) {
    struct Case {
        TdxEditBorderStyle Set, Highlighted;
        TdxEditButtonViewStyle Buttons;
    };
    // With hot tracking and the mouse inside, the border is promoted: none to flat, single to
    // thick, flat to 3D, and thick and 3D stay as they are. The default button style follows, flat
    // for a flat border and 3D otherwise. With the mouse outside, the set border is kept.
    Edit->GetStyle()->SetHotTrack(true);
    for (const Case c : {Case{xbsNone, xbsFlat, btsFlat}, Case{xbsSingle, xbsThick, bts3D}, Case{xbsFlat, xbs3D, bts3D},
             Case{xbsThick, xbsThick, bts3D}, Case{xbs3D, xbs3D, bts3D}}) {
        Edit->GetStyle()->SetBorderStyle(c.Set);
        Edit->SetMouseInside(false);
        EXPECT_EQ(Edit->CreateViewData(false)->BorderStyle, c.Set);
        Edit->SetMouseInside(true);
        auto vd = Edit->CreateViewData(false);
        EXPECT_TRUE(vd->Highlighted);
        EXPECT_EQ(vd->BorderStyle, c.Highlighted);
        EXPECT_EQ(vd->ButtonStyle, c.Buttons) << "btsDefault follows the adjusted border";
    }
    Edit->GetStyle()->SetHotTrack(false);
    Edit->GetStyle()->SetBorderStyle(xbsSingle);
    EXPECT_EQ(Edit->CreateViewData(false)->BorderStyle, xbsSingle);
    // Without hot tracking, a single border gives btsHotFlat buttons.
    EXPECT_EQ(Edit->CreateViewData(false)->ButtonStyle, btsHotFlat);
}

TEST_F(EditorsTest, ButtonTransparencyAndTheEditorsOwnSettings) {
    // ebtInactive makes the buttons transparent only while the mouse is outside. ebtAlways keeps
    // them transparent even with the mouse inside.
    Edit->GetStyle()->SetButtonTransparence(ebtInactive);
    EXPECT_TRUE(Edit->CreateViewData(false)->ButtonsTransparent);
    Edit->SetMouseInside(true);
    EXPECT_FALSE(Edit->CreateViewData(false)->ButtonsTransparent);
    Edit->GetStyle()->SetButtonTransparence(ebtAlways);
    EXPECT_TRUE(Edit->CreateViewData(false)->ButtonsTransparent);

    // The text offsets, bounds and text reach the view data as TextMargins, Bounds and Value, with
    // ValueLength 0.
    Edit->SetTextOffsets(Rect(1, 0, 0, 0));
    Edit->SetText("Novák");
    Edit->SetBounds(0, 0, 80, 20);
    auto vd = Edit->CreateViewData(true);
    EXPECT_EQ(vd->TextMargins, Rect(1, 0, 0, 0));
    EXPECT_EQ(vd->Bounds, Rect(0, 0, 80, 20));
    EXPECT_EQ(VarToStr(vd->Value), "Novák");
    EXPECT_EQ(vd->ValueLength, 0);
}

// --- the picture ----------------------------------------------------------------------------------

// A column of eight cells as a grid paints them: through the text editor class's DrawEditor,
// each cell grown by 2 so that the frame falls on the grid lines, the row's clip region
// shrinking as the cells are painted.
TEST_F(EditorsTest, AColumnOfTextCellsPaintedThroughDrawEditor) {
    // One cell of the column: its text and alignment, its border, and whether it is selected,
    // shadowed or ends in an ellipsis.
    struct Row {
        const char* Text;
        TAlignment Alignment;
        TdxEditBorderStyle Border;
        bool Selected, Shadow, Ellipsis;
    };
    const Row rows[] = {
        {"Novák Jan", taLeftJustify, xbsNone, false, false, false},
        {"Svobodová Eliška", taLeftJustify, xbsNone, true, false, false},
        {"Dvořák Čeněk", taCenter, xbsNone, false, false, false},
        {"1 234,50 Kč", taRightJustify, xbsNone, false, false, false},
        {"Procházková Žaneta Marie", taLeftJustify, xbsNone, false, false, true},
        {"Černý Řehoř", taLeftJustify, xbsSingle, false, false, false},
        {"Kučerová Šárka", taLeftJustify, xbs3D, false, false, false},
        {"Veselý Ondřej", taLeftJustify, xbsFlat, false, true, false},
    };
    // Cells are 150 by 22 with a 1-pixel gap, so row i starts at y = 10 + 23 · i.
    const int cellW = 150, cellH = 22;
    TRegion rowClip;
    // The paint handler fills the client with button face. For each row it makes a clip region of
    // the full 360-pixel row, draws the cell through DrawEditor with that clip, then fills the row
    // in money green through the clip that DrawEditor has reduced.
    Container->OnPaint = [&](TCanvas* canvas) {
        HDC dc = canvas->Handle();
        FillRect(dc, Container->GetClientRect(), clBtnFace);
        // One view data object serves all eight cells. Every field that differs between rows is
        // set for each row, so nothing carries over from the previous cell.
        auto vd = dxInplaceTextEditClass().NewViewData();
        auto& t = static_cast<TdxTextEditViewData&>(*vd);
        for (int i = 0; i < 8; ++i) {
            const Row& r = rows[i];
            const TRect cell = Bounds(10, 10 + i * (cellH + 1), cellW, cellH);
            rowClip = CreateRectRgnIndirect(Bounds(0, cell.Top, 360, cellH));
            // The painter rectangle grows the cell by 2 on each side and becomes the view data's
            // bounds, while DrawEditor is still given the cell itself.
            TRect painter = cell;
            InflateRect(painter, 2, 2);
            vd->Bounds = painter;
            vd->BorderStyle = r.Border;
            vd->BorderColor = clNavy;
            vd->Shadow = r.Shadow;
            vd->Alignment = r.Alignment;
            vd->TextLayout = 1;
            vd->TextMargins = Rect(1, 0, 0, 0);
            vd->FontHandle = CellFont();
            vd->BackColor = ColorToRGB(r.Selected ? clHighlight : clWindow);
            vd->BrushHandle = SolidBrush(vd->BackColor);
            vd->FontColor = ColorToRGB(r.Selected ? clHighlightText : clWindowText);
            vd->Value = Variant(r.Text);
            vd->ValueLength = 0;
            t.ShowEndEllipsis = r.Ellipsis;
            dxInplaceTextEditClass().DrawEditor(dc, cell, *vd, &rowClip);
            // The rest of the row, painted afterwards, leaves the cell alone.
            SelectClipRgn(dc, &rowClip);
            FillRect(dc, Bounds(0, cell.Top, 360, cellH), clMoneyGreen);
            SelectClipRgn(dc, nullptr);
        }
    };
    Container->Invalidate();
    TestKit::ProcessEvents();
    // The container is painted into a 360 by 200 bitmap for the checks.
    TBitmap shot(360, 200);
    Container->PaintTo(shot.Canvas()->Handle(), 0, 0);

    // The selected cell is highlighted, its text in the highlight text colour.
    const TRect selected = Bounds(10, 10 + cellH + 1, cellW, cellH);
    // More than half of the selected cell is in the highlight colour, and some of its pixels are
    // in highlight text.
    EXPECT_GT(CountColor(shot, selected, ColorToRGB(clHighlight)), cellW * cellH / 2);
    EXPECT_GT(CountColor(shot, selected, ColorToRGB(clHighlightText)), 0);
    // The rest of each row did not overdraw its cell.
    EXPECT_EQ(CountColor(shot, Bounds(10, 10, cellW, cellH), clMoneyGreen), 0);
    // The first cell has no money green in it, while (200, 20), right of the cells, is green.
    EXPECT_EQ(shot.GetPixel(200, 20), clMoneyGreen);
    // The right-aligned amount ends near the cell's right edge.
    const TRect amount = Bounds(10, 10 + 3 * (cellH + 1), cellW, cellH);
    // The ink of the amount in row 3 ends past x 152, that is 10 + 150 − 8. In row 5 the painter
    // rectangle starts at x 8 and the single border lies 1 pixel inside it, so x 9 is navy.
    EXPECT_GT(InkBox(shot, amount, ColorToRGB(clWindow)).Right, 10 + cellW - 8);
    // The single border in its colour.
    EXPECT_EQ(shot.GetPixel(9, 10 + 5 * (cellH + 1) + 5), clNavy);

    // The picture is written to a file only when the environment variable names a directory; the
    // directory is created if it is missing.
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) {
        std::filesystem::create_directories(dir);
        shot.SaveToFile(std::string(dir) + "/grid_editors_text_column.bmp");
    }
}

}  // namespace
