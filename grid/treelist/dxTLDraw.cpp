/*
 * Draws the tree list's header, band and indicator cells, expand buttons, cell and preview text,
 * the filter clear button and focus marks onto a device context in client pixels. The functions
 * that change pen, brush, clip or background mode bracket the work with SaveDC and a scope guard
 * that calls RestoreDC, so those changes end when they return. dxDrawHeaderEdge is the shared base
 * for header-style cells: it paints edges and fill for the look and the cell's place in its row,
 * then shrinks the rect to the inside. DrawHeaderContent splits that inside among drop-down button
 * and sort arrow from the right, glyph from the left and text in what remains. dxDrawCellString
 * chooses between a direct ExtTextOut path and a DrawText path, and dxCalcTextLineCount measures
 * wrapped text on a scratch canvas.
 */
#include "grid/treelist/dxTLDraw.h"

#include <vector>

#include "grid/editors/dxUtils.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/ImageList.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// Converting through ColorToRGB turns system colour constants such as clBtnShadow into real RGB
// values before the brush is used.
TBrushData Solid(TColor color) {
    TBrushData b;
    b.Color = ColorToRGB(color);
    return b;
}

// Restores the DC's state (font, colours, pen, brush, clip) on every path.
int Save(HDC dc) { return SaveDC(dc); }

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1);
    LineTo(dc, x2, y2);
}

// The previous pen is not restored here; callers rely on their SaveDC bracket to put it back.
void Pen(HDC dc, TColor color) {
    TPenData p;
    p.Color = ColorToRGB(color);
    dc->SelectPen(p);
}

}  // namespace

// Any value other than taRightJustify or taCenter, out-of-range values included, gives DT_LEFT.
uint32_t dxAlignmentFlag(int alignment) noexcept {
    switch (alignment) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
    }
}

// --- header-style cells ---------------------------------------------------------------------------

void dxDrawHeaderEdge(HDC dc, TRect& rect, const TBrushData& brush, TdxLookAndFeel look, int kind, bool pressed) {
    // Each BF_ADJUST edge shrinks rect, so the fill covers only what the edges leave. Unpressed
    // gets a raised inner edge all round; pressed gets one sunken outer line on the left and top.
    if (look == lfStandard) {
        DrawEdge(dc, rect, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM | BF_ADJUST);
        if (!pressed) {
            DrawEdge(dc, rect, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM | BF_ADJUST);
            DrawEdge(dc, rect, BDR_RAISEDINNER, BF_LEFT | BF_TOP | BF_ADJUST);
        } else {
            DrawEdge(dc, rect, BDR_SUNKENOUTER, BF_LEFT | BF_TOP | BF_ADJUST);
        }
        FillRect(dc, rect, brush);
        return;
    }
    // Cells in a row of cells are filled first. Their top and bottom lines go on the copy r, so
    // rect is not shrunk by them. Ultra-flat uses a flat sunken line, flat a raised inner one.
    if (kind != dxHeaderAlone) {
        FillRect(dc, rect, brush);
        TRect r = rect;
        const uint32_t horz = look == lfUltraFlat ? BDR_SUNKENOUTER : BDR_RAISEDINNER;
        const uint32_t flat = look == lfUltraFlat ? uint32_t(BF_FLAT) : 0u;
        DrawEdge(dc, r, horz, BF_TOP | flat);
        DrawEdge(dc, r, horz, BF_BOTTOM | flat);
        // The left separator is inset 2 pixels at each end for last and middle cells, 1 for the
        // first: with Top 10 and Bottom 30 a middle cell's line runs from 12 to 28. Only lfFlat
        // draws it.
        const int shrink = kind == dxHeaderLast || kind == dxHeaderMiddle ? 2 : 1;
        r.Top = rect.Top + shrink;
        r.Bottom = rect.Bottom - shrink;
        if (look == lfFlat) DrawEdge(dc, r, BDR_RAISEDINNER, BF_LEFT);
        // The right separator of the last cell runs from the top to one pixel above the bottom;
        // other cells inset it 2 pixels at both ends.
        if (kind == dxHeaderLast) {
            r.Top = rect.Top;
            r.Bottom = rect.Bottom - 1;
        } else {
            r.Top = rect.Top + 2;
            r.Bottom = rect.Bottom - 2;
        }
        DrawEdge(dc, r, BDR_RAISEDINNER, BF_RIGHT);
        // The inside is a fixed inset of 2 by 1, whatever edges were drawn on r.
        InflateRect(rect, -2, -1);
        return;
    }
    // A lone flat-look cell gets a 1-pixel shadow frame (ultra-flat) or a raised inner edge
    // (flat), shrinking 1 all round. After the fill it loses 1 more pixel at each side for the
    // content.
    if (look == lfUltraFlat) {
        FrameRect(dc, rect, Solid(clBtnShadow));
        InflateRect(rect, -1, -1);
    } else {
        DrawEdge(dc, rect, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    }
    FillRect(dc, rect, brush);
    InflateRect(rect, -1, 0);
}

// Works on a copy, so the caller's rect is unchanged. Outside the standard look dxDrawHeaderEdge
// ignores pressed, so this inversion of the whole cell, edges included, is the only sign of it.
void dxDrawHeaderBackground(
    HDC dc, const TRect& rect, const TBrushData& brush, TdxLookAndFeel look, int kind, bool pressed) {
    TRect r = rect;
    dxDrawHeaderEdge(dc, r, brush, look, kind, pressed);
    if (look != lfStandard && pressed) InvertRect(dc, rect);
}

void dxDrawUltraFlatEdge(HDC dc, TRect& rect, const TBrushData& brush) {
    DrawEdge(dc, rect, BDR_SUNKENOUTER, BF_RIGHT | BF_BOTTOM | BF_FLAT | BF_ADJUST);
    FillRect(dc, rect, brush);
    InflateRect(rect, -1, 0);
}

// Fill is text colour when pressed, shadow when hot, face otherwise. The arrow is window colour
// when hot or pressed, blue when only active.
void dxDrawDropDownButton(HDC dc, const TRect& rect, int state) {
    FrameRect(dc, rect, Solid(clBtnShadow));
    TRect inner = rect;
    InflateRect(inner, -1, -1);
    const bool pressed = state & dxDropDownPressed, hot = state & dxDropDownHot;
    FillRect(dc, inner, Solid(pressed ? clBtnText : hot ? clBtnShadow : clBtnFace));
    const TColor arrow = hot || pressed ? clWindow : (state & dxDropDownActive) ? clBlue : clBtnText;
    // The width is forced odd so the apex lands on a whole pixel: an inner width of 13 gives 6,
    // then 7, with the apex at x + 3 and a height of 3.
    int w = inner.Width() / 2;
    if (w % 2 == 0) ++w;
    const int x = (inner.Left + inner.Right - w) / 2;
    // With inner Top 0, Bottom 13 and w = 7: (0 + 13 - 3) / 2 - 1 = 4. An odd inner height moves
    // the arrow up one pixel.
    const int y = (inner.Top + inner.Bottom - w / 2) / 2 - (inner.Height() % 2);
    const int saved = Save(dc);
    auto restore = OnScopeExit([&] { RestoreDC(dc, saved); });
    Pen(dc, arrow);
    dc->SelectBrush(Solid(arrow));
    Polygon(dc, {Point(x, y), Point(x + w - 1, y), Point(x + w / 2, y + w / 2)});
}

// The triangle spans x..x + 7 and cy - 3..cy + 4. Shadow lines go on the upper-left slopes and
// highlight lines on the lower-right, which gives the engraved look in both directions.
void dxDrawSortArrow(HDC dc, const TRect& rect, bool up) {
    const int cx = (rect.Left + rect.Right) / 2, cy = (rect.Top + rect.Bottom) / 2;
    const int x = cx - 4, top = cy - 3, bottom = cy + 4;
    const int saved = Save(dc);
    auto restore = OnScopeExit([&] { RestoreDC(dc, saved); });
    const TColor shade = clBtnShadow, lit = clBtnHighlight;
    if (up) {
        Pen(dc, shade);
        Line(dc, x + 3, top, x, bottom);
        Line(dc, x + 2, top + 1, x, bottom - 1);
        Pen(dc, lit);
        Polyline(dc, {Point(x + 1, bottom - 1), Point(x + 7, bottom - 1), Point(x + 4, top - 1)});
        Line(dc, x + 4, top + 1, x + 7, bottom - 1);
    } else {
        Pen(dc, shade);
        Polyline(dc, {Point(x + 7, top), Point(x, top), Point(x + 3, bottom)});
        Line(dc, x + 1, top + 1, x + 3, bottom - 1);
        Pen(dc, lit);
        Line(dc, x + 7, top + 1, x + 4, bottom);
        Line(dc, x + 6, top + 1, x + 4, bottom - 1);
    }
}

namespace {

void DrawHeaderContent(HDC dc, const TRect& cell, const TdxHeaderCellParams& p, const TBrushData& brush) {
    TRect rect = cell;
    dxDrawHeaderEdge(dc, rect, brush, p.Look, p.Kind, p.Pressed);
    TRect text = cell;
    // Flat looks and unpressed cells inset the text 1 pixel all round. Standard pressed shifts it
    // 3 right and 3 down so the caption moves with the sunken edge.
    if (p.Look != lfStandard || !p.Pressed) {
        text = rect;
        InflateRect(text, -1, -1);
    } else {
        text = rect;
        text.Left += 3;
        text.Top += 3;
        text.Bottom -= 1;
    }
    if (p.DropDownState != 0 && text.Width() > 14) {
        // The button stands clear of the 4 pixels left of the edge, where the mouse sizes the
        // column (see GetHeaderHitPart).
        const int gap = text.Width() > 14 + kdxHeaderButtonGap ? kdxHeaderButtonGap : 0;
        // The button is 15 wide and reaches one pixel below the text. With text.Right 100 and gap
        // g it spans 85 - g to 100 - g, and the text loses 15 + g.
        const TRect button{text.Right - gap - 15, text.Top, text.Right - gap, text.Bottom + 1};
        dxDrawDropDownButton(dc, button, p.DropDownState);
        text.Right -= 15 + gap;
    }
    // The sort arrow needs more than 15 pixels left and takes the rightmost 16.
    if (p.Sorted != csNone && text.Width() > 15) {
        dxDrawSortArrow(dc, TRect(text.Right - 16, text.Top, text.Right, text.Bottom), p.Sorted == csUp);
        text.Right -= 16;
    }
    // The glyph box starts 1 pixel left of the text (2 in flat looks), is capped at text.Right and
    // reaches 2 below (1 for standard pressed). The clip cuts a glyph wider than the room, and the
    // text then starts after it.
    if (p.Glyph && !p.Glyph->Empty() && text.Width() > 0) {
        int left = text.Left - 1 - (p.Look != lfStandard ? 1 : 0);
        const int right = std::min(text.Left + p.Glyph->GetWidth(), text.Right);
        const int bottom = text.Bottom + 2 - (p.Look == lfStandard && p.Pressed ? 1 : 0);
        const TRect glyph(left, text.Top - 1, right, bottom);
        const int saved = Save(dc);
        IntersectClipRect(dc, glyph.Left, glyph.Top, glyph.Right, glyph.Bottom);
        dxDrawBitmapCentered(dc, glyph, p.Glyph);
        RestoreDC(dc, saved);
        text.Left = std::min(right, text.Right);
    }
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    uint32_t flags = dxAlignmentFlag(p.Alignment) | DT_EXPANDTABS | DT_NOPREFIX;
    if (p.MultiLine) {
        flags |= DT_WORDBREAK;
    } else {
        flags |= DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        TSize size;
        GetTextExtentPoint32(dc, p.Text, size);
        // Clipping to the text rect is dropped only when the measured width fits, so only vertical
        // overflow can leave it. The clip set in dxDrawHeaderCell still bounds everything.
        if (size.cx <= text.Width()) flags |= DT_NOCLIP;
    }
    DrawText(dc, p.Text, -1, text, flags);
    SetBkMode(dc, oldMode);
}

}  // namespace

// RestoreDC runs only at scope exit, after InvertRect, so the pressed inversion is also held
// inside clipRect.
void dxDrawHeaderCell(
    HDC dc, const TRect& rect, const TRect& clipRect, const TdxHeaderCellParams& params, const TBrushData& brush) {
    const int saved = Save(dc);
    auto restore = OnScopeExit([&] { RestoreDC(dc, saved); });
    IntersectClipRect(dc, clipRect.Left, clipRect.Top, clipRect.Right, clipRect.Bottom);
    DrawHeaderContent(dc, rect, params, brush);
    if (params.Look != lfStandard && params.Pressed) InvertRect(dc, rect);
}

// --- indicator ------------------------------------------------------------------------------------

void dxDrawIndicatorImage(HDC dc, int x, int y, int index) {
    // Pen and brush are both black. Any index outside 0..4 draws nothing.
    const int saved = Save(dc);
    auto restore = OnScopeExit([&] { RestoreDC(dc, saved); });
    Pen(dc, clBlack);
    dc->SelectBrush(Solid(clBlack));
    auto arrow = [&](int ax, int ay) {  // a right-pointing triangle 4 wide, 7 high
        Polygon(dc, {Point(ax, ay), Point(ax + 3, ay + 3), Point(ax, ay + 6)});
    };
    switch (index) {
    case 0: arrow(x + 4, y + 2); break;
    case 1:  // a text cursor: I-beam
        Line(dc, x + 3, y + 1, x + 8, y + 1);
        Line(dc, x + 5, y + 1, x + 5, y + 10);
        Line(dc, x + 3, y + 9, x + 8, y + 9);
        break;
    case 2:  // an asterisk for the new row
        Line(dc, x + 5, y + 2, x + 5, y + 9);
        Line(dc, x + 2, y + 4, x + 9, y + 7);
        Line(dc, x + 2, y + 7, x + 9, y + 4);
        break;
    // Index 3 is a 3 x 3 square; index 4 puts the arrow at the left and the square to its right.
    case 3: Rectangle(dc, x + 4, y + 4, x + 7, y + 7); break;
    case 4:
        arrow(x + 2, y + 2);
        Rectangle(dc, x + 7, y + 4, x + 10, y + 7);
        break;
    default: break;
    }
}

void dxDrawIndicatorCell(
    HDC dc, const TRect& rect, const TRect& clipRect, TdxLookAndFeel look, int kind, const TBrushData& brush) {
    const int saved = Save(dc);
    auto restore = OnScopeExit([&] { RestoreDC(dc, saved); });
    IntersectClipRect(dc, clipRect.Left, clipRect.Top, clipRect.Right, clipRect.Bottom);
    TRect r = rect;
    // Ultra-flat uses the one-sided edge. Other looks draw the cell as a lone, never pressed
    // header.
    if (look == lfUltraFlat) dxDrawUltraFlatEdge(dc, r, brush);
    else dxDrawHeaderEdge(dc, r, brush, look, dxHeaderAlone, false);
    // Kind 1..5 maps to images 0..4, and kind 0 draws only the background. The image is centred: a
    // width of 20 gives rect.Left + 4.
    if (kind > 0 && kind <= 5)
        dxDrawIndicatorImage(dc, rect.Left + (rect.Width() - dxIndicatorImageWidth) / 2,
            rect.Top + (rect.Height() - dxIndicatorImageHeight) / 2, kind - 1);
}

// --- expand buttons -------------------------------------------------------------------------------

void dxDrawTreeButton(HDC dc, const TRect& rect, int middleY, bool collapsed) {
    // The 9 x 9 box spans middleY - 4 to middleY + 5, so the minus bar at box.Top + 4 lies on
    // middleY. The 5-pixel bars cross at box.Left + 4.
    const int left = (rect.Left + rect.Right - 9) / 2, top = middleY - 4;
    const TRect box(left, top, left + 9, top + 9);
    FillRect(dc, TRect(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1), Solid(clWindow));
    FrameRect(dc, box, GetSysColorBrush(COLOR_GRAYTEXT));
    const TBrushData text = GetSysColorBrush(COLOR_WINDOWTEXT);
    FillRect(dc, TRect(box.Left + 2, box.Top + 4, box.Right - 2, box.Top + 5), text);
    if (collapsed) FillRect(dc, TRect(box.Left + 4, box.Top + 2, box.Left + 5, box.Bottom - 2), text);
}

// The shadow rect is one pixel down-right of the 11 x 11 box, and only its right and bottom edges
// are drawn. The bar at top + 5 is the box's middle row.
void dxDrawUltraFlatButton(HDC dc, const TRect& rect, bool collapsed) {
    const int left = (rect.Left + rect.Right - 11) / 2, top = (rect.Top + rect.Bottom - 11) / 2;
    TRect shadow(left + 1, top + 1, left + 12, top + 12);
    DrawEdge(dc, shadow, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM | BF_FLAT);
    const TRect box(left, top, left + 11, top + 11);
    FillRect(dc, TRect(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1), Solid(clWindow));
    const TBrushData frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    FrameRect(dc, box, frame);
    FillRect(dc, TRect(left + 3, top + 5, left + 8, top + 6), frame);
    if (collapsed) FillRect(dc, TRect(left + 5, top + 3, left + 6, top + 8), frame);
}

void dxDrawExpandGlyph(HDC dc, int x, int y, bool collapsed) {
    TRect r(x, y, x + 12, y + 12);
    DrawEdge(dc, r, BDR_RAISEDINNER, BF_LEFT | BF_TOP);
    DrawEdge(dc, r, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
    TRect inner(x + 1, y + 1, x + 11, y + 11);
    DrawEdge(dc, inner, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM);
    FillRect(dc, TRect(x + 1, y + 1, x + 10, y + 10), Solid(clBtnFace));
    const TBrushData text = Solid(clBtnText);
    FillRect(dc, TRect(x + 3, y + 5, x + 8, y + 6), text);
    if (collapsed) FillRect(dc, TRect(x + 5, y + 3, x + 6, y + 8), text);
}

void dxDrawButtonGlyph(HDC dc, const TRect& rect, bool collapsed) {
    // The + 1 rounds the centring up when the room left over is odd.
    dxDrawExpandGlyph(dc, (rect.Left + rect.Right - 12 + 1) / 2, (rect.Top + rect.Bottom - 12 + 1) / 2, collapsed);
}

// --- text -----------------------------------------------------------------------------------------

void dxDrawCellString(
    HDC dc, const TRect& rect, const TBrushData& brush, const std::string& text, const TdxCellStringParams& p) {
    // With Length at 0 or more only the first Length characters are drawn, but alignment below
    // measures the whole text. A partial string therefore sits where it would in the full string.
    const std::string shown = p.Length < 0 ? text : Utf8Copy(text, 1, p.Length);
    // Overlay always takes the ExtTextOut path. Otherwise that path needs no ellipsis, a single
    // line and a background colour the DC shows exactly; everything else goes to DrawText.
    const bool fast = p.Overlay ||
        (!p.EndEllipsis && !p.MultiLine && GetNearestColor(dc, ColorToRGB(p.Color)) == ColorToRGB(p.Color));
    if (fast) {
        TRect r = rect;
        // Right-aligned example: rect 0..100, whole width 40. r is 2..98, dx = 96 - 40 = 56 and x
        // = 58, so the text ends at 98. Left alignment ignores r.Left and starts 2 past rect.Left.
        r.Right -= 2;
        if (p.Alignment != taLeftJustify) r.Left += 2;
        TSize size;
        GetTextExtentPoint32(dc, shown, size);
        TSize whole = size;
        if (p.Length >= 0) GetTextExtentPoint32(dc, text, whole);
        int dx = 2;
        if (p.Alignment == taRightJustify) dx = r.Width() - whole.cx;
        else if (p.Alignment == taCenter) dx = r.Width() / 2 - whole.cx / 2;
        const int x = (p.Alignment == taLeftJustify ? rect.Left : r.Left) + dx;
        const int y = rect.Top + (p.TextTop2 ? 2 : 1);
        // The background colour is set before SaveDC, so RestoreDC keeps it; the guard therefore
        // sets oldBk again after restoring.
        const TColor oldBk = SetBkColor(dc, ColorToRGB(p.Color));
        const int saved = Save(dc);
        auto restore = OnScopeExit([&] {
            RestoreDC(dc, saved);
            SetBkColor(dc, oldBk);
        });
        // Overlay omits ETO_OPAQUE, so only the character cells get the background colour and the
        // rest of the painted cell stays. Otherwise r is filled with it, and the margin strips
        // outside r get brush.
        if (p.Overlay) {
            SetBkMode(dc, OPAQUE);
            ExtTextOut(dc, x, y, ETO_CLIPPED, &r, shown);
        } else {
            ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &r, shown);
            FillRect(dc, TRect(r.Right, rect.Top, rect.Right, rect.Bottom), brush);
            if (r.Left > rect.Left) FillRect(dc, TRect(rect.Left, rect.Top, r.Left, rect.Bottom), brush);
        }
        return;
    }
    // This path fills the whole cell with brush and draws transparent text inset 2 horizontally
    // and 1 or 2 vertically.
    FillRect(dc, rect, brush);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    TRect r = rect;
    InflateRect(r, -2, 0);
    r.Top += p.TextTop2 ? 2 : 1;
    r.Bottom -= p.TextTop2 ? 2 : 1;
    uint32_t flags = dxAlignmentFlag(p.Alignment) | DT_EXPANDTABS | DT_NOPREFIX;
    flags |= p.MultiLine ? DT_WORDBREAK : DT_VCENTER | DT_SINGLELINE;
    if (p.EndEllipsis) flags |= DT_END_ELLIPSIS;
    DrawText(dc, shown, -1, r, flags);
    SetBkMode(dc, oldMode);
}

void dxDrawPreviewText(HDC dc, const TRect& rect, const TBrushData& brush, int indent, const std::string& text,
    TColor textColor, TFont* font) {
    FillRect(dc, rect, brush);
    const int saved = Save(dc);
    auto restore = OnScopeExit([&] { RestoreDC(dc, saved); });
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(textColor));
    // The font is selected inside the saved state, so RestoreDC deselects it.
    if (font) dc->SelectFont(font->Data());
    TRect r = rect;
    InflateRect(r, -1, -1);
    r.Left += indent;
    DrawText(dc, text, -1, r, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void dxDrawFilterButton(HDC dc, const TRect& rect, bool hot, bool pressed) {
    // Background and cross colours trade places by state: pressed is frame colour with a
    // window-colour cross, hot is window colour with a frame-colour cross.
    const TBrushData back = GetSysColorBrush(pressed ? COLOR_WINDOWFRAME : hot ? COLOR_WINDOW : COLOR_BTNFACE);
    const TColor cross = pressed ? clWindow : hot ? clWindowFrame : clBtnText;
    FillRect(dc, rect, back);
    const int saved = Save(dc);
    auto restore = OnScopeExit([&] { RestoreDC(dc, saved); });
    Pen(dc, cross);
    const int l = rect.Left + 2, t = rect.Top + 2, r = rect.Right - 2, b = rect.Bottom - 2;
    // Each diagonal is a closed outline two pixels wide, which makes the cross's strokes thick.
    Polyline(dc, {Point(l, t), Point(r - 2, b - 1), Point(r - 1, b - 1), Point(l + 1, t), Point(l, t)});
    Polyline(dc, {Point(r - 1, t), Point(l + 1, b - 1), Point(l, b - 1), Point(r - 2, t), Point(r, t)});
}

void dxDrawFocusRect(HDC dc, const TRect& rect) {
    const TColor bk = SetBkColor(dc, clBlack), text = SetTextColor(dc, clWhite);
    DrawFocusRect(dc, rect);
    SetBkColor(dc, bk);
    SetTextColor(dc, text);
}

void dxInvertFrame(HDC dc, const TRect& r) {
    // The four strips never overlap, so no pixel is inverted twice. With a height of 1 only the
    // top strip covers anything.
    if (r.Width() <= 0 || r.Height() <= 0) return;
    InvertRect(dc, TRect(r.Left, r.Top, r.Right, r.Top + 1));
    InvertRect(dc, TRect(r.Right - 1, r.Top + 1, r.Right, r.Bottom));
    InvertRect(dc, TRect(r.Left, r.Top + 1, r.Left + 1, r.Bottom));
    InvertRect(dc, TRect(r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom));
}

void dxDrawImageCentered(HDC dc, const TRect& rect, TCustomImageList* images, int index) {
    // A null list or an index outside 0..Count - 1 draws nothing.
    if (!images || index < 0 || index >= images->Count()) return;
    dxDrawImage(dc, (rect.Left + rect.Right - images->GetWidth() + 1) / 2,
        (rect.Top + rect.Bottom - images->GetHeight() + 1) / 2, images, index);
}

void dxDrawBitmapCentered(HDC dc, const TRect& rect, TBitmap* bitmap) {
    if (!bitmap || bitmap->Empty()) return;
    const int x = (rect.Left + rect.Right - bitmap->GetWidth() + 1) / 2;
    const int y = (rect.Top + rect.Bottom - bitmap->GetHeight() + 1) / 2;
    dc->Draw(x, y, bitmap);
}

int dxCalcTextLineCount(
    const std::string& text, int width, int lineHeight, int& height, int indent, bool grid, TFont* font, int maxLines) {
    // Height is cleared first, so empty text or maxLines 0 returns 0 with height 0.
    height = 0;
    if (text.empty() || maxLines == 0) return 0;
    TCanvas canvas;
    if (font) canvas.SetFont(font);
    canvas.RequiredStateForDrawing();
    TRect r(0, 0, width - indent, lineHeight);
    // The measure box uses the same insets as cell text: 2 horizontally, and 2 vertically in grid
    // mode, 1 otherwise.
    InflateRect(r, -2, grid ? -2 : -1);
    DrawText(&canvas, text, -1, r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    height = r.Height();
    const int line = lineHeight > 0 ? lineHeight : canvas.TextHeight("Wg");
    int lines = line > 0 ? height / line : 0;
    if (maxLines != -1 && lines > maxLines) {
        lines = maxLines;
        height = maxLines * line;
    }
    height += 3;
    return lines;
}
