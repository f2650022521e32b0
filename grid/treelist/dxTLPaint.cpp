// Painting of the tree list's client area in one pass: group panel, bands, headers, new-item
// row, indicator, footer and filter panel, then the rows (tree part first, then cells,
// previews, grid lines and the focus mark). Only visible areas are drawn; brushes are made once
// per paint.

#include <algorithm>
#include <functional>
#include <vector>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"
#include "grid/treelist/dxTLDraw.h"
#include "grid/editors/dxUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

namespace {

// ColorToRGB turns system colours into their current RGB value, so every brush of a paint holds a
// plain colour.
TBrushData Solid(TColor color) {
    TBrushData b;
    b.Color = ColorToRGB(color);
    return b;
}

// An empty rectangle counts as invisible; otherwise it must meet the DC's clip region, so areas
// outside the update region are skipped.
bool Visible(HDC dc, const TRect& r) { return !IsRectEmpty(r) && RectVisible(dc, r); }

// A footer cell's frame inside its place, flat or sunken as the look says; the cell becomes what
// lies inside the frame.
void FrameFooterCell(HDC dc, TRect& cell, TdxLookAndFeel look) {
    // A 1-pixel margin first. For example, a cell of 100 x 20 becomes 98 x 18 and, in the
    // ultra-flat look, 96 x 16 after the frame. The other looks' sunken edge shrinks it by the
    // edge width through BF_ADJUST.
    InflateRect(cell, -1, -1);
    if (look == lfUltraFlat) {
        FrameRect(dc, cell, Solid(clBtnShadow));
        InflateRect(cell, -1, -1);
    } else {
        DrawEdge(dc, cell, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
}

// The brushes of one paint.
struct TPaintBrushes {
    TBrushData Band, Header, Group, Background, Panel, Highlight, TreeLine, HideSelection, RowFooter, FixedLine;
    // The panel colour is kept beside its brush, because the filter panel passes it as the text
    // background.
    TColor PanelColor = clBtnShadow;
};

// Grid line segments gathered over the rows, drawn at once.
struct TSegments {
    // Consecutive point pairs, one segment each; PaintRows draws them with PolyPolyline and a
    // count of 2 per segment.
    std::vector<TPoint> Points;
    void Add(int x1, int y1, int x2, int y2) {
        Points.push_back(Point(x1, y1));
        Points.push_back(Point(x2, y2));
    }
};

}  // namespace

// What the paint pass's zones share: the layout, the look, the brushes, the grid lines gathered
// to be drawn at once and, once the rows are reached, their geometry.
struct TdxTreeListPaintContext {
    TCanvas* canvas = nullptr;
    HDC dc = nullptr;
    TdxTreeListDrawInfo info;
    TdxLookAndFeel look = lfStandard;
    bool focused = false, hideSelected = false;
    TPaintBrushes b;
    // Indexed like info.Headers. PaintCellColours and PaintNewItemRow take entry i of both vectors
    // for header i.
    std::vector<TColor> columnColors;  // one per header entry
    std::vector<TBrushData> columnBrushes;
    // A one-entry cache for levelBrushOf: the brush of the last custom level colour.
    TColor levelColor = clNone;  // the last level colour asked for, and its brush
    TBrushData levelBrush;
    std::function<const TBrushData&(int level)> levelBrushOf;
    TColor fontColor = clWindowText;
    // The default row height, used as the height of one header row inside a data row.
    int rh = 0;
    // Both grid options on: data cells end 1 pixel short, leaving room for the grid line beneath.
    bool grids = false;
    TSegments segments;
    // The rows area.
    int rightFixed = -1, contentRight = 0, indent = 0, rowsLeft = 0, shift = 0, treeBase = 0, treeLimit = 0;
    bool treeMode = false, dotted = false, newItemActive = false;
    TBrushData lineBrush;
    TdxTreeListNode* firstNode = nullptr;
};

namespace {


// A cell's custom-draw record: what the handler may change starts as the painter's own choice.
TdxTreeListCustomDrawCell CustomDrawRecord(const TdxTreeListCellParams& cell, TCanvas* canvas, const TRect& rect,
    int alignment, TFont* font, TColor color, const std::string& text, TBrushData brush) {
    // The record starts with the painter's own choices, so a handler that changes nothing gets the
    // default drawing.
    TdxTreeListCustomDrawCell cd;
    cd.Canvas = canvas;
    cd.Rect = rect;
    cd.Alignment = alignment;
    cd.Font = font;
    cd.Color = color;
    cd.Text = text;
    cd.Brush = brush;
    cd.IsLast = cell.IsLast;
    cd.IsFirst = cell.IsFirst;
    cd.NewItemRow = cell.Kind == TdxCellKind::NewItemRow;
    cd.Focused = cell.Focused;
    cd.Selected = cell.Selected;
    cd.Column = cell.Column;
    cd.Node = cell.Node;
    return cd;
}
// A corner of the band or header panel.
void PaintCorner(const TdxTreeListPaintContext& pc, const TRect& r, const TBrushData& brush, bool pressed) {
    // In the ultra-flat look the corner gets a flat edge on three sides and a fill, and is
    // inverted when pressed. Other looks draw it as a lone header.
    const HDC dc = pc.dc;
    const TdxLookAndFeel look = pc.look;
    if (!Visible(dc, r)) return;
    if (look == lfUltraFlat) {
        TRect e = r;
        DrawEdge(dc, e, BDR_SUNKENOUTER, BF_TOP | BF_RIGHT | BF_BOTTOM | BF_FLAT | BF_ADJUST);
        FillRect(dc, e, brush);
        if (pressed) InvertRect(dc, r);
    } else {
        dxDrawHeaderBackground(dc, r, brush, look, dxHeaderAlone, pressed);
    }
}

}  // namespace

// --- cells ------------------------------------------------------------------------------------------

void TCustomdxTreeList::DrawCell(TCanvas* canvas, const TRect& rect, const TdxTreeListCellParams& cell) {
    // Draws footer and group-row cells as text. The text comes from the footer, the new-item row,
    // the cell, or the node's first string when there is no column (Column below 0).
    HDC dc = canvas;
    // The guard ends the node paint on every exit, including the early return after a custom draw
    // and an exception.
    if (cell.Node) BeginNodePaint(cell.Node);
    auto endPaint = OnScopeExit([&] {
        if (cell.Node) EndNodePaint(cell.Node);
    });
    std::string text;
    int alignment = 0;
    switch (cell.Kind) {
    case TdxCellKind::Footer:
        GetFooterText(cell.Node, cell.Column, text);
        alignment = GetFooterAlignment(cell.Node, cell.Column);
        break;
    case TdxCellKind::NewItemRow:
        GetNewItemRowText(cell.Column, text);
        alignment = GetCellAlignment(cell.Node, cell.Column);
        break;
    default:
        if (cell.Node && cell.Column >= 0) GetCellText(cell.Node, cell.Column, text);
        else if (cell.Node) text = cell.Node->Strings(0);
        alignment = cell.Column >= 0 ? GetCellAlignment(cell.Node, cell.Column) : 0;
        break;
    }
    // Saved so the column font and the colours chosen here do not outlive this cell.
    const int saved = SaveDC(dc);
    auto restore = OnScopeExit([&] { RestoreDC(dc, saved); });
    // Only data and new-item cells use a column font; footers and group rows keep the DC's current
    // font.
    if ((cell.Kind == TdxCellKind::Data || cell.Kind == TdxCellKind::NewItemRow) && cell.Column >= 0 &&
        IsColumnFontAssigned(cell.Column))
        dc->SelectFont(GetColumnFont(cell.Column)->Data());
    TColor color = cell.Color;
    TBrushData brush = cell.Brush;
    bool done = false;
    const bool custom = cell.Kind == TdxCellKind::Footer ? IsCustomDrawFooter(cell.FooterIndex)
                                                         : IsCustomDrawCell(cell.Node, cell.Column);
    if (custom) {
        // The handler's font starts as the DC's current font and text colour, so it sees what
        // would be drawn.
        TFont font;
        font.SetData(dc->SelectedFont());
        font.SetColor(GetTextColor(dc));
        TColor newColor = color;
        if (cell.Kind == TdxCellKind::Footer) {
            DoCustomDrawFooter(
                canvas, rect, done, alignment, &font, newColor, text, cell.FooterIndex, cell.Column, cell.Node);
        } else {
            TdxTreeListCustomDrawCell cd = CustomDrawRecord(cell, canvas, rect, alignment, &font, color, text, brush);
            DoCustomDrawCell(cd);
            done = cd.Done;
            newColor = cd.Color;
            text = cd.Text;
            alignment = cd.Alignment;
        }
        // Only a changed colour gets a new solid brush. An unchanged one keeps the prebuilt brush,
        // which may be a level brush.
        if (newColor != color) {
            color = newColor;
            brush = Solid(color);
        }
        dc->SelectFont(font.Data());
        SetTextColor(dc, ColorToRGB(font.GetColor()));
    }
    // The handler has drawn the cell itself. The guards still restore the DC and end the node
    // paint.
    if (done) return;
    TdxCellStringParams p;
    // Inverted selection moves the text (TextTop2) for every cell kind except footers.
    p.TextTop2 = cell.Kind != TdxCellKind::Footer && IsInvertSelect();
    p.Alignment = alignment;
    p.EndEllipsis = IsDrawEndEllipsis();
    p.MultiLine = cell.MultiLine;
    p.Color = color;
    SetBkColor(dc, ColorToRGB(color));
    dxDrawCellString(dc, rect, brush, text, p);
    // Search highlight: a second pass over the focused search cell draws the first Length
    // characters in swapped colours, then a dotted frame 1 pixel inside. For example, searching
    // "ab" marks 2 characters, and on a white cell the default mark colour is black (0xFFFFFF ^
    // 0xFFFFFF = 0).
    if (cell.Kind == TdxCellKind::Data && cell.Focused && FPrivate->Search.Active &&
        cell.Column == FPrivate->Search.Column && !FPrivate->Search.Text.empty()) {
        // Sound: the inverse of a system colour is taken of its RGB value; inverting the
        // stored value would give an invalid system colour index.
        const TColor back = AutoSearchColor == clNone ? TColor(ColorToRGB(color) ^ 0xFFFFFF)
                                                      : ColorToRGB(AutoSearchColor);
        const TColor fore = AutoSearchTextColor == clNone ? TColor(ColorToRGB(GetTextColor(dc)) ^ 0xFFFFFF)
                                                          : ColorToRGB(AutoSearchTextColor);
        SetTextColor(dc, fore);
        p.Overlay = true;
        p.Color = back;
        // Length counts UTF-8 characters, not bytes, so a two-byte letter counts once.
        p.Length = int(Utf8Length(FPrivate->Search.Text));
        dxDrawCellString(dc, rect, Solid(back), text, p);
        TRect f = rect;
        InflateRect(f, -1, -1);
        dxDrawFocusRect(dc, f);
    }
}

// Draws data and new-item cells through DrawCellViewData. The callers save and restore the DC
// around each call.
void TCustomdxTreeList::DrawDataCell(TCanvas* canvas, const TRect& rect, const TdxTreeListCellParams& cell) {
    HDC dc = canvas;
    if (cell.Node) BeginNodePaint(cell.Node);
    auto endPaint = OnScopeExit([&] {
        if (cell.Node) EndNodePaint(cell.Node);
    });
    std::string text;
    if (cell.Kind == TdxCellKind::NewItemRow) GetNewItemRowText(cell.Column, text);
    else if (cell.Node) GetCellText(cell.Node, cell.Column, text);
    int alignment = GetCellAlignment(cell.Node, cell.Column);
    TFont font;
    const bool columnFont = IsColumnFontAssigned(cell.Column);
    font.Assign(columnFont ? GetColumnFont(cell.Column) : GetFont());
    // A column font keeps its own colour unless the cell is selected; otherwise the colour chosen
    // by PaintCellColours, or the new-item colour, applies.
    if (!columnFont || cell.Selected) font.SetColor(cell.TextColor);
    TColor color = cell.Color;
    TBrushData brush = cell.Brush;
    if (IsCustomDrawCell(cell.Node, cell.Column)) {
        TdxTreeListCustomDrawCell cd = CustomDrawRecord(cell, canvas, rect, alignment, &font, color, text, brush);
        DoCustomDrawCell(cd);
        // A handler that has drawn the cell itself skips both the normal pass and the search mark.
        if (cd.Done) return;
        if (cd.Color != color) {
            color = cd.Color;
            brush = Solid(color);
        }
        text = cd.Text;
        alignment = cd.Alignment;
    }
    TdxTreeListCellViewData v;
    v.Selected = cell.Selected;
    v.InvertSelect = IsInvertSelect();
    v.IsFirst = cell.IsFirst;
    v.IsLast = cell.IsLast;
    v.MultiLine = cell.MultiLine;
    v.EndEllipsis = IsDrawEndEllipsis();
    v.Node = cell.Node;
    // A new-item row with no values yet is drawn as a placeholder.
    v.Placeholder = cell.Kind == TdxCellKind::NewItemRow && !NewItemRowHasValues();
    // The selection colour is the highlight colour only for the focused cell; other selected cells
    // get the hide-selection colour.
    v.SelectionColor = cell.Focused ? HighlightColor : HideSelectionColor;
    v.HotTracked = cell.Kind == TdxCellKind::Data && IsHotTrackedCell(cell.Node, cell.Column);
    v.Text = text;
    v.Alignment = alignment;
    v.Color = color;
    v.TextColor = font.GetColor();
    v.Brush = brush;
    v.Font = &font;
    DrawCellViewData(canvas, rect, v, cell.Column);
    if (cell.Kind == TdxCellKind::Data && cell.Focused && FPrivate->Search.Active &&
        cell.Column == FPrivate->Search.Column && !FPrivate->Search.Text.empty()) {
        // Sound: the inverse of a system colour is taken of its RGB value.
        const TColor back = AutoSearchColor == clNone ? TColor(ColorToRGB(color) ^ 0xFFFFFF)
                                                      : ColorToRGB(AutoSearchColor);
        const TColor fore = AutoSearchTextColor == clNone ? TColor(ColorToRGB(font.GetColor()) ^ 0xFFFFFF)
                                                          : ColorToRGB(AutoSearchTextColor);
        // The same view data drawn again, now marking the search prefix in the swapped colours.
        v.SearchMark = true;
        v.SearchLength = int(Utf8Length(FPrivate->Search.Text));
        v.Color = back;
        v.Brush = Solid(back);
        v.TextColor = fore;
        DrawCellViewData(canvas, rect, v, cell.Column);
        TRect f = rect;
        InflateRect(f, -1, -1);
        dxDrawFocusRect(dc, f);
    }
}

void TCustomdxTreeList::DrawPreview(TCanvas* canvas, const TRect& rect, bool selected, const TBrushData& brush,
    TColor textColor, TColor color, TdxTreeListNode* node) {
    std::string text;
    GetPreviewText(node, text);
    // The caller's text colour is kept only when the back colour is the highlight colour; any
    // other back colour uses the preview font's colour.
    if (color != HighlightColor) textColor = GetPreviewFont()->GetColor();
    TFont font;
    font.Assign(GetPreviewFont());
    bool done = false;
    TColor back = color;
    if (IsCustomDrawPreview()) DoCustomDrawPreview(canvas, rect, done, &font, back, textColor, text, selected, node);
    if (done) return;
    // A back colour changed by the handler gets its own brush; otherwise the caller's brush
    // (selection, level or column) is used.
    dxDrawPreviewText(canvas, rect, back != color ? Solid(back) : brush, GetIndentDesc(), text, textColor, &font);
}

// --- the paint pass -----------------------------------------------------------------------------------

void TCustomdxTreeList::Paint() {
    // The zones are drawn in a fixed order. The indicator, footer and filter panel each take
    // themselves out of the clip region after drawing, so the rows, drawn last, cannot paint over
    // them.
    TdxTreeListPaintContext pc;
    TCanvas* canvas = pc.canvas = Canvas();
    HDC dc = pc.dc = canvas;
    canvas->RequiredStateForDrawing();
    TdxTreeListDrawInfo& info = pc.info;
    CalcDrawInfo(info);
    // The draw info is freed and the DC restored on every exit, including an exception in a
    // handler.
    auto freeInfo = OnScopeExit([&] { FreeDrawInfo(info); });
    const int saved = SaveDC(dc);
    auto restore = OnScopeExit([&] { RestoreDC(dc, saved); });
    const TdxLookAndFeel look = pc.look = FLookAndFeel;
    const bool focused = pc.focused = IsFocusedOrEditing();
    // HideSelection applies only while the control is neither focused nor editing.
    pc.hideSelected = HideSelection && !focused;

    TPaintBrushes& b = pc.b;
    b.Band = Solid(BandColor);
    b.Header = Solid(HeaderColor);
    b.Group = Solid(GroupNodeColor);
    b.Background = Solid(GetColor());
    // The ultra-flat look uses a fixed panel colour; the other looks use the button shadow colour.
    b.PanelColor = look == lfUltraFlat ? TColor(0xA0A0A0) : clBtnShadow;
    b.Panel = Solid(b.PanelColor);
    b.Highlight = Solid(HighlightColor);
    b.TreeLine = Solid(TreeLineColor);
    b.HideSelection = Solid(HideSelectionColor);
    b.RowFooter = Solid(RowFooterColor);
    b.FixedLine = Solid(FixedBandLineColor);
    // One colour and brush per header entry; the background brush serves columns of Color.
    std::vector<TColor>& columnColors = pc.columnColors;
    std::vector<TBrushData>& columnBrushes = pc.columnBrushes;
    // Columns whose colour equals the control colour share the background brush instead of getting
    // their own.
    for (const TdxTreeListHeaderDrawInfo& h : info.Headers) {
        columnColors.push_back(GetColumnColor(h.AbsoluteIndex));
        columnBrushes.push_back(columnColors.back() != GetColor() ? Solid(columnColors.back()) : b.Background);
    }
    // Gives the group brush unless custom level colours are on and the handler returns a different
    // colour. A new colour rebuilds the cached brush, so the returned reference stays valid only
    // until a call with another colour.
    pc.levelBrushOf = [this, &pc](int level) -> const TBrushData& {
        const TPaintBrushes& b = pc.b;
        TColor& levelColor = pc.levelColor;
        TBrushData& levelBrush = pc.levelBrush;
        if (!IsCustomLevelColor()) return b.Group;
        TColor c = GroupNodeColor;
        DoGetLevelColor(level, c);
        if (c == GroupNodeColor) return b.Group;
        if (c != levelColor) {
            levelColor = c;
            levelBrush = Solid(c);
        }
        return levelBrush;
    };

    // Group panel.
    if (Visible(dc, info.GroupPanelRect)) DrawGroupPanel(canvas, info.GroupPanelRect, b.Panel, b.Header);

    pc.fontColor = GetFont()->GetColor();
    pc.rh = FDefaultRowHeight;
    pc.grids = FShowGrid && FShowPreviewGrid;

    PaintBandPanel(pc);
    PaintHeaderPanel(pc);
    PaintNewItemRow(pc);
    PaintIndicator(pc);
    PaintFooter(pc);
    PaintFilterPanel(pc);
    PaintRows(pc);
}

void TCustomdxTreeList::PaintBandPanel(TdxTreeListPaintContext& pc) {
    TCanvas* const canvas = pc.canvas;
    const HDC dc = pc.dc;
    TdxTreeListDrawInfo& info = pc.info;
    const TdxLookAndFeel look = pc.look;
    const TPaintBrushes& b = pc.b;
    // Band panel.
    PaintCorner(pc, info.BandCornerRect, b.Band, IsCornerDrawnPressed(true));
    if (Visible(dc, info.BandPanelRect) && !info.Bands.empty()) {
        dc->SelectFont(GetBandFont()->Data());
        SetTextColor(dc, ColorToRGB(GetBandFont()->GetColor()));
        for (const TdxTreeListBandDrawInfo& band : info.Bands) {
            TdxHeaderCellParams p;
            GetBandCaption(band.BandIndex, p.Text);
            p.Alignment = GetBandAlignment(band.BandIndex);
            p.Look = look;
            // Band captions wrap when there is more than one band row.
            p.MultiLine = FMetrics.BandRowCount > 1;
            p.Pressed = IsBandDrawnPressed(band.BandIndex);
            TBrushData brush = b.Band;
            bool done = false;
            if (IsCustomDrawBand()) {
                TFont font;
                font.Assign(GetBandFont());
                TColor color = BandColor;
                const int s = SaveDC(dc);
                // The handler is clipped to the visible part of its band, and its clip is undone
                // before the standard drawing.
                IntersectClipRect(dc, band.ClipRect.Left, band.ClipRect.Top, band.ClipRect.Right, band.ClipRect.Bottom);
                DoCustomDrawBand(band.BandIndex, canvas, band.Rect, p.Text, color, &font, p.Alignment, done);
                RestoreDC(dc, s);
                // A changed band colour gets its own brush; the handler's font and text colour are
                // selected for the standard drawing.
                if (color != BandColor) brush = Solid(color);
                dc->SelectFont(font.Data());
                SetTextColor(dc, ColorToRGB(font.GetColor()));
            }
            if (!done) dxDrawHeaderCell(dc, band.Rect, band.ClipRect, p, brush);
        }
    }
    // The fixed band divider: a strip FFixedBandLineWidth wide inside the left band's right edge,
    // or inside the right band's left edge.
    if (!dxIsEmptyPointRect(info.LeftBandRect) && Visible(dc, info.LeftBandRect)) {
        const TRect& r = info.LeftBandRect;
        FillRect(dc, TRect(r.Right - FFixedBandLineWidth, r.Top, r.Right, r.Bottom), b.FixedLine);
    }
    if (!dxIsEmptyPointRect(info.RightBandRect) && Visible(dc, info.RightBandRect)) {
        const TRect& r = info.RightBandRect;
        FillRect(dc, TRect(r.Left, r.Top, r.Left + FFixedBandLineWidth, r.Bottom), b.FixedLine);
    }
}

void TCustomdxTreeList::PaintHeaderPanel(TdxTreeListPaintContext& pc) {
    TCanvas* const canvas = pc.canvas;
    const HDC dc = pc.dc;
    TdxTreeListDrawInfo& info = pc.info;
    const TdxLookAndFeel look = pc.look;
    const TPaintBrushes& b = pc.b;
    // Header panel.
    PaintCorner(pc, info.HeaderCornerRect, b.Header, IsCornerDrawnPressed(false));
    if (Visible(dc, info.HeaderPanelRect) && !info.Headers.empty()) {
        for (const TdxTreeListHeaderDrawInfo& h : info.Headers) {
            // Reselected for each header, so a font chosen by one header's custom-draw handler
            // does not carry over to the next.
            dc->SelectFont(GetHeaderFont()->Data());
            SetTextColor(dc, ColorToRGB(GetHeaderFont()->GetColor()));
            TdxHeaderCellParams p;
            p.Alignment = GetHeaderAlignment(h.AbsoluteIndex);
            p.Glyph = HasHeaderGlyph(h.AbsoluteIndex) ? GetHeaderGlyph(h.AbsoluteIndex) : nullptr;
            GetHeaderCaption(h.AbsoluteIndex, p.Text);
            p.Sorted = GetHeaderSorted(h.AbsoluteIndex);
            p.DropDownState = GetHeaderDropDownButtonState(h.AbsoluteIndex);
            p.Look = look;
            // The header's shape follows its place in its row: alone, first, last or middle.
            p.Kind = h.IsFirst && h.IsLast ? dxHeaderAlone
                : h.IsFirst                ? dxHeaderFirst
                : h.IsLast                 ? dxHeaderLast
                                           : dxHeaderMiddle;
            p.MultiLine = h.RowCount > 1 || FMetrics.HeaderLineCount > 1;
            p.Pressed = IsHeaderDrawnPressed(h.AbsoluteIndex);
            TBrushData brush = b.Header;
            bool done = false;
            if (IsCustomDrawColumnHeader(h.AbsoluteIndex)) {
                TFont font;
                font.Assign(GetHeaderFont());
                TColor color = HeaderColor;
                const int s = SaveDC(dc);
                IntersectClipRect(dc, h.ClipRect.Left, h.ClipRect.Top, h.ClipRect.Right, h.ClipRect.Bottom);
                DoCustomDrawColumnHeader(
                    h.AbsoluteIndex, canvas, done, p.Sorted, p.Alignment, &font, color, p.Text, h.Rect);
                RestoreDC(dc, s);
                if (color != HeaderColor) brush = Solid(color);
                dc->SelectFont(font.Data());
                SetTextColor(dc, ColorToRGB(font.GetColor()));
            }
            if (!done) dxDrawHeaderCell(dc, h.Rect, h.ClipRect, p, brush);
            // What lies beside a header in its header cell is filled with the panel colour.
            if (!IsRectEmpty(h.FillRect)) FillRect(dc, h.FillRect, b.Panel);
        }
    }
    // Bands without columns show only the panel colour in the header area.
    if (Visible(dc, info.HeaderPanelRect))
        for (const TdxTreeListEmptyBandDrawInfo& e : info.EmptyBands)
            if (!IsRectEmpty(e.Rect)) FillRect(dc, e.Rect, b.Panel);
}

void TCustomdxTreeList::PaintNewItemRow(TdxTreeListPaintContext& pc) {
    TCanvas* const canvas = pc.canvas;
    const HDC dc = pc.dc;
    TdxTreeListDrawInfo& info = pc.info;
    const TdxLookAndFeel look = pc.look;
    const TPaintBrushes& b = pc.b;
    const std::vector<TColor>& columnColors = pc.columnColors;
    const std::vector<TBrushData>& columnBrushes = pc.columnBrushes;
    const TColor fontColor = pc.fontColor;
    const int rh = pc.rh;
    const bool grids = pc.grids;
    TSegments& segments = pc.segments;
    // New-item row.
    if (Visible(dc, info.NewItemRowRect)) {
        // Draws the new-item row: a header-style separator strip at its bottom, an indicator cell
        // above it and one data cell per header, with the focused node as the cell's node.
        const TRect& nr = info.NewItemRowRect;
        const int sep = FMetrics.NewItemRowSeparator;
        const int s = SaveDC(dc);
        // The separator spans the width of all bands and moves with the horizontal scroll
        // (FLeftCoord), clipped to the rows area. The ultra-flat look draws it flat.
        IntersectClipRect(dc, info.RowsRect.Left, nr.Top, info.RowsRect.Right, nr.Bottom);
        dxDrawHeaderBackground(dc,
            TRect(info.RowsRect.Left - FLeftCoord, nr.Bottom - sep,
                info.RowsRect.Left + GetBandsTotalWidth() - FLeftCoord, nr.Bottom),
            b.Header, look == lfUltraFlat ? lfFlat : look, dxHeaderAlone, false);
        RestoreDC(dc, s);
        if (!IsRectEmpty(info.IndicatorRect) || FMetrics.IndicatorWidth > 0)
            dxDrawIndicatorCell(dc, TRect(nr.Left, nr.Top, nr.Left + FMetrics.IndicatorWidth, nr.Bottom - sep),
                TRect(nr.Left, nr.Top, nr.Left + FMetrics.IndicatorWidth, nr.Bottom - sep), look, 3, b.Header);
        dc->SelectFont(GetFont()->Data());
        for (size_t i = 0; i < info.Headers.size(); ++i) {
            const TdxTreeListHeaderDrawInfo& h = info.Headers[i];
            // The new-item cell is one default row tall, 1 pixel shorter when both grid options
            // are on.
            const TRect cell(h.Rect.Left, nr.Top, h.Rect.Right, nr.Top + rh - (grids ? 1 : 0));
            TdxTreeListCellParams c;
            c.Kind = TdxCellKind::NewItemRow;
            c.Column = h.AbsoluteIndex;
            c.Node = FFocused;
            c.IsFirst = h.IsFirstInGrid;
            c.IsLast = h.IsLastInContent;
            c.Color = columnColors[i];
            c.Brush = columnBrushes[i];
            c.TextColor = IsColumnFontAssigned(h.AbsoluteIndex) ? GetColumnFont(h.AbsoluteIndex)->GetColor()
                                                                : fontColor;
            SetTextColor(dc, ColorToRGB(c.TextColor));
            const int cs = SaveDC(dc);
            // The cell is clipped to its header's visible width, so partly scrolled columns are
            // cut off at their edge.
            IntersectClipRect(dc, h.ClipRect.Left, cell.Top, h.ClipRect.Right, cell.Bottom);
            DrawDataCell(canvas, cell, c);
            RestoreDC(dc, cs);
            // The cell's right and bottom grid lines join the segments drawn at the end of
            // PaintRows.
            if (FShowGrid) {
                segments.Add(cell.Right - 1, cell.Top, cell.Right - 1, cell.Bottom);
                segments.Add(cell.Left, cell.Bottom, cell.Right, cell.Bottom);
            }
        }
    }
}

void TCustomdxTreeList::PaintIndicator(TdxTreeListPaintContext& pc) {
    const HDC dc = pc.dc;
    TdxTreeListDrawInfo& info = pc.info;
    const TdxLookAndFeel look = pc.look;
    const TPaintBrushes& b = pc.b;
    // Indicator column; then left out of the clip.
    if (Visible(dc, info.IndicatorRect) && !info.Rows.empty()) {
        // Indicator cells stack from the rows' top, one per row at that row's height. They are
        // clipped above the footer, so a row running under the footer shows only its upper part.
        int y = info.RowsRect.Top;
        TRect clipAll = info.IndicatorRect;
        if (!IsRectEmpty(info.FooterRect)) clipAll.Bottom = std::min(clipAll.Bottom, info.FooterRect.Top);
        for (const TdxTreeListRowDrawInfo& row : info.Rows) {
            const TRect cell(info.IndicatorRect.Left, y, info.IndicatorRect.Right, y + row.Height);
            TRect clip;
            IntersectRect(clip, cell, clipAll);
            if (!IsRectEmpty(clip)) dxDrawIndicatorCell(dc, cell, clip, look, row.IndicatorKind, b.Header);
            y += row.Height;
        }
    }
    // Left out of the clip afterwards, so the rows painted later cannot cover the indicator.
    if (!IsRectEmpty(info.IndicatorRect))
        ExcludeClipRect(
            dc, info.IndicatorRect.Left, info.IndicatorRect.Top, info.IndicatorRect.Right, info.IndicatorRect.Bottom);
}

void TCustomdxTreeList::PaintFooter(TdxTreeListPaintContext& pc) {
    TCanvas* const canvas = pc.canvas;
    const HDC dc = pc.dc;
    TdxTreeListDrawInfo& info = pc.info;
    const TdxLookAndFeel look = pc.look;
    const TPaintBrushes& b = pc.b;
    const TColor fontColor = pc.fontColor;
    // Footer.
    if (Visible(dc, info.FooterRect)) {
        TRect r = info.FooterRect;
        // The standard look frames the footer in the window frame colour with a raised edge
        // inside. Flat looks draw a sunken top edge, then a fill (ultra flat) or a raised edge.
        if (look != lfStandard) {
            TRect e = r;
            DrawEdge(dc, e, BDR_SUNKENOUTER, BF_TOP | BF_ADJUST);
            if (look == lfUltraFlat) FillRect(dc, e, b.Header);
            else DrawEdge(dc, e, BDR_RAISEDINNER, BF_RECT);
        } else {
            FrameRect(dc, r, Solid(clWindowFrame));
            TRect e = r;
            InflateRect(e, -1, -1);
            DrawEdge(dc, e, BDR_RAISEDINNER, BF_RECT);
        }
        TRect inner = r;
        InflateRect(inner, -1, -1);
        FillRect(dc, TRect(inner.Left + 1, inner.Top + 1, inner.Right - 1, inner.Bottom - 1), b.Header);
        dc->SelectFont(GetFont()->Data());
        SetTextColor(dc, ColorToRGB(fontColor));
        const int fh = FMetrics.FooterLineHeight;
        // Each footer cell lines up with its header's row. For example, with a footer line height
        // of 18, inner.Top = 100 and RowIndex 1, RowCount 1, the cell runs from 119 to 137.
        for (const TdxTreeListHeaderDrawInfo& h : info.Headers) {
            if (!IsExistFooterCell(h.AbsoluteIndex)) continue;
            TRect cell(h.Rect.Left, inner.Top + 1 + fh * h.RowIndex, h.Rect.Right,
                inner.Top + 1 + fh * (h.RowIndex + h.RowCount));
            // Cells of band 0 start no further left than the rows area, keeping clear of the
            // indicator.
            if (h.BandIndex == 0) cell.Left = std::max(cell.Left, info.RowsRect.Left);
            FrameFooterCell(dc, cell, look);
            TdxTreeListCellParams c;
            c.Kind = TdxCellKind::Footer;
            c.Column = h.AbsoluteIndex;
            c.Brush = b.Header;
            c.Color = HeaderColor;
            c.MultiLine = h.RowCount > 1;
            DrawCell(canvas, cell, c);
        }
        // Left out of the clip afterwards, like the indicator.
        ExcludeClipRect(dc, info.FooterRect.Left, info.FooterRect.Top, info.FooterRect.Right, info.FooterRect.Bottom);
    }
}

void TCustomdxTreeList::PaintFilterPanel(TdxTreeListPaintContext& pc) {
    const HDC dc = pc.dc;
    TdxTreeListDrawInfo& info = pc.info;
    const TPaintBrushes& b = pc.b;
    // Filter panel.
    if (Visible(dc, info.FilterPanelRect)) {
        const TRect& fr = info.FilterPanelRect;
        std::string text;
        GetFilterText(text);
        TRect tr = fr;
        // The text sits 2 pixels inside the panel, and 18 pixels further right when a filter is
        // active, leaving room for the filter button.
        InflateRect(tr, -2, -2);
        const bool active = HasFilter();
        if (active) tr.Left += 18;
        const int s = SaveDC(dc);
        dc->SelectFont(GetFont()->Data());
        SetTextColor(dc, ColorToRGB(clBtnHighlight));
        dxDrawCellText(dc, text, int(Utf8Length(text)), fr, tr, dxCellTextVCenter, b.Panel, GetFont()->Data(),
            ColorToRGB(b.PanelColor), ColorToRGB(clBtnHighlight));
        if (active)
            dxDrawFilterButton(dc, GetFilterButtonRect(info), IsFilterButtonHot(), IsFilterButtonDrawnPressed());
        RestoreDC(dc, s);
        ExcludeClipRect(dc, fr.Left, fr.Top, fr.Right, fr.Bottom);
    }
}

// Fills the empty areas and then draws every row in two passes over info.Rows: first the tree
// parts, then the cells. The grid lines gathered by both passes, and by the new-item row, are
// drawn last in one call.
void TCustomdxTreeList::PaintRows(TdxTreeListPaintContext& pc) {
    const HDC dc = pc.dc;
    TdxTreeListDrawInfo& info = pc.info;
    const TPaintBrushes& b = pc.b;
    TSegments& segments = pc.segments;
    // Rows.
    if (Visible(dc, info.EmptyBottomRect)) FillRect(dc, info.EmptyBottomRect, b.Background);
    if (Visible(dc, info.EmptyRightRect)) FillRect(dc, info.EmptyRightRect, b.Background);
    if (!Visible(dc, info.RowsRect)) return;
    // With no columns or no rows, the rows area is only filled with the background.
    if (info.Headers.empty() || info.Rows.empty()) {
        // Nothing to show in the rows: the area keeps the background colour.
        FillRect(dc, info.RowsRect, b.Background);
        return;
    }
    const int rightFixed = pc.rightFixed = info.RightBandIndex;
    // The content ends at the right fixed band's divider, or otherwise 1 pixel past the columns'
    // extent but not beyond the rows area. The clip, though, reaches the area's right edge when
    // there is a right fixed band, so that band is painted too.
    const int contentRight = pc.contentRight = rightFixed >= 0 ? info.RightBandRect.Left + FFixedBandLineWidth
                                                               : std::min(info.ContentRight + 1, info.RowsRect.Right);
    IntersectClipRect(dc, info.RowsRect.Left, info.RowsRect.Top, rightFixed >= 0 ? info.RowsRect.Right : contentRight,
        info.RowsRect.Bottom);
    const TMetrics& m = FMetrics;
    const bool treeMode = pc.treeMode = m.TreeMode;
    const int indent = pc.indent = m.Indent;
    const int rowsLeft = pc.rowsLeft = info.RowsRect.Left;
    // The tree part stays put when info.LeftBandIndex is 0; otherwise it moves with the horizontal
    // scroll.
    const int shift = pc.shift = info.LeftBandIndex == 0 ? 0 : -FLeftCoord;
    // With the root hidden in tree mode, the tree starts one indent further left. The clip at
    // rowsLeft then hides level 0's column, and root nodes show no lines or buttons.
    pc.treeBase = rowsLeft + shift - (treeMode && !FShowRoot ? indent : 0);
    pc.treeLimit = rowsLeft + info.FirstBandExtent;
    pc.lineBrush = b.TreeLine;
    pc.dotted = treeMode && ShowLines && TreeLineStyle == 1;
    if (pc.dotted) {
        pc.lineBrush = dxHalftoneBrush();
        // The dots of adjoining rows line up whatever the parity of the rows area's origin.
        const bool oneOdd = ((rowsLeft & 1) != 0) != ((info.RowsRect.Top & 1) != 0);
        SetBkColor(dc, ColorToRGB(oneOdd ? GetColor() : TreeLineColor));
        SetTextColor(dc, ColorToRGB(oneOdd ? TreeLineColor : GetColor()));
    }
    pc.newItemActive = IsNewItemRowActive();
    pc.firstNode = GetFirstNode();
    PaintRowTrees(pc);
    PaintRowCells(pc);

    // All grid lines at once.
    if (!segments.Points.empty()) {
        TPenData pen;
        // Grid lines take the grid line colour when the grid is shown, otherwise the background
        // colour.
        pen.Color = ColorToRGB(FShowGrid ? GetGridLineColor() : GetColor());
        dc->SelectPen(pen);
        std::vector<int> counts(segments.Points.size() / 2, 2);
        PolyPolyline(dc, segments.Points, counts);
    }
}

// Draws the tree part of each row: level columns, tree lines, the expand button, then state and
// node images. All of it is clipped to the first band's extent, and never past the content's right
// edge.
void TCustomdxTreeList::PaintRowTrees(TdxTreeListPaintContext& pc) {
    const HDC dc = pc.dc;
    TdxTreeListDrawInfo& info = pc.info;
    const TdxLookAndFeel look = pc.look;
    const TPaintBrushes& b = pc.b;
    const auto& levelBrushOf = pc.levelBrushOf;
    TSegments& segments = pc.segments;
    const TMetrics& m = FMetrics;
    const int contentRight = pc.contentRight;
    const bool treeMode = pc.treeMode;
    const int indent = pc.indent;
    const int rowsLeft = pc.rowsLeft;
    const int shift = pc.shift;
    const int treeBase = pc.treeBase;
    const int treeLimit = pc.treeLimit;
    const TBrushData& lineBrush = pc.lineBrush;
    TdxTreeListNode* const firstNode = pc.firstNode;
    // The tree part of every row: indents, lines, buttons and images.
    const int s = SaveDC(dc);
    // Clipped so that indents and images never run into the cells drawn by PaintRowCells.
    IntersectClipRect(dc, rowsLeft, info.RowsRect.Top, std::min(treeLimit, contentRight), info.RowsRect.Bottom);
    int y = info.RowsRect.Top;
    for (const TdxTreeListRowDrawInfo& row : info.Rows) {
        TdxTreeListNode* node = row.Node;
        BeginNodePaint(node);
        auto end = OnScopeExit([&] { EndNodePaint(node); });
        const int level = node->Level();
        const bool parent = node->Count() > 0 || node->GetHasChildren();
        int treeRight = 0, cellLeft = 0;
        GetNodeIndent(node, treeRight, cellLeft);
        // A row has one column per ancestor level, plus its own when it can expand or in tree
        // mode. For example, with indent 16 and treeBase 0, a parent at level 2 gets columns 0-16,
        // 16-32 and 32-48.
        const int levels = parent || treeMode ? level + 1 : level;
        const int bottom = y + row.Height - row.FooterHeight;
        for (int j = 0; j < levels; ++j) {
            TRect cell(treeBase + j * indent, y, treeBase + (j + 1) * indent, bottom);
            if (treeMode) FillRect(dc, cell, b.Background);
            else {
                // Outside tree mode, the columns of the node's ancestors, and its own column when
                // it is a parent, take the level colour; any other column takes the group brush.
                const bool own = j < level || (j == level && parent);
                // Without a grid, a parent's last level column starts 1 pixel lower, keeping a gap
                // above it.
                if (!FShowGrid && parent && j == levels - 1) ++cell.Top;
                FillRect(dc, cell, own ? levelBrushOf(j) : b.Group);
            }
        }
        const int middle = y + (row.Height - row.FooterHeight) / 2;
        // Buttons need children (or the has-children flag) and FShowButtons. In tree mode, root
        // nodes get one only with FShowRoot.
        const bool button = parent && FShowButtons && (level > 0 || FShowRoot || !treeMode);
        if (treeMode && ShowLines) {
            // The centre x of the node's own level column. For example, level 2, indent 16 and
            // treeBase 0 give 32 + 8 - 1 = 39.
            const int c = treeBase + level * indent + indent / 2 - 1;
            const int levelEnd = treeBase + (level + 1) * indent;
            auto vline = [&](int x, int y1, int y2) {
                if (y2 > y1) FillRect(dc, TRect(x, y1, x + 1, y2), lineBrush);
            };
            // The horizontal line runs from the centre, or 5 pixels right of it past the button,
            // to the end of the level column.
            FillRect(dc, TRect(button ? c + 5 : c, middle, levelEnd, middle + 1), lineBrush);
            const bool first = node == firstNode, last = node->IsLast();
            // Vertical lines leave a 5-pixel gap above and below the button's middle. The first
            // node has no line above, and the last sibling none below.
            if (button) {
                if (!first) vline(c, y, middle - 5);
                if (!last) vline(c, middle + 5, bottom);
            } else {
                vline(c, first ? middle : y, last ? middle : bottom);
            }
            // Each ancestor that is not the last of its siblings continues its vertical line
            // through this row.
            for (TdxTreeListNode* a = node->GetParent(); a; a = a->GetParent())
                if (!a->IsLast()) vline(treeBase + a->Level() * indent + indent / 2 - 1, y, bottom);
        }
        if (button) {
            const TRect cell(treeBase + level * indent, y, treeBase + (level + 1) * indent, bottom);
            const bool collapsed = !node->GetExpanded();
            // Tree mode, the ultra-flat look and the other looks each draw the button their own
            // way, showing whether the node is collapsed.
            if (treeMode) dxDrawTreeButton(dc, cell, middle, collapsed);
            else if (look == lfUltraFlat) dxDrawUltraFlatButton(dc, cell, collapsed);
            else dxDrawButtonGlyph(dc, cell, collapsed);
        }
        // Images after the indent.
        const TBrushData& imageBrush = !treeMode && (row.IsGroup || parent) ? levelBrushOf(level) : b.Background;
        // Images start where GetNodeIndent says the tree part ends. The state image is drawn only
        // with an index other than -1 and a width above 0.
        int x = rowsLeft + shift + treeRight;
        if (GetNodeStateIndex(node) != -1 && m.StateImageWidth > 0) {
            const TRect cell(x, y, x + m.StateImageWidth, bottom);
            FillRect(dc, cell, imageBrush);
            dxDrawImageCentered(dc, cell, GetStateImages(), GetNodeStateIndex(node));
            x += m.StateImageWidth;
        }
        if (m.ImageWidth > 0) {
            const TRect cell(x, y, x + m.ImageWidth, bottom);
            FillRect(dc, cell, imageBrush);
            // A selected row shows the node's selected image index instead of its image index; -1
            // leaves the cell only filled.
            const int index = row.Selected ? GetNodeSelectedIndex(node) : GetNodeImageIndex(node);
            if (index != -1) dxDrawImageCentered(dc, cell, GetImages(), index);
        }
        // Outside tree mode, the grid line under the tree part.
        if (FShowGrid && !treeMode)
            segments.Add(rowsLeft + shift, bottom - 1, rowsLeft + shift + treeRight, bottom - 1);
        y += row.Height;
    }
    RestoreDC(dc, s);
}

// The cell colour rule: the dragged-over focus, the selection, a group row's level colour, else
// the column's colour and font colour.
void TCustomdxTreeList::PaintCellColours(TdxTreeListPaintContext& pc, TdxTreeListNode* node, int level, int entry,
    bool selected, TColor& color, TColor& text, TBrushData& brush) {
    const bool focused = pc.focused;
    const TPaintBrushes& b = pc.b;
    const bool treeMode = pc.treeMode;
    const TColor fontColor = pc.fontColor;
    const auto& levelBrushOf = pc.levelBrushOf;
    const TdxTreeListDrawInfo& info = pc.info;
    const std::vector<TColor>& columnColors = pc.columnColors;
    const std::vector<TBrushData>& columnBrushes = pc.columnBrushes;
    if (FDragNode && !focused && node == FFocused) {
        color = HighlightColor, text = HighlightTextColor, brush = b.Highlight;
    } else if (selected) {
        if (focused) color = HighlightColor, text = HighlightTextColor, brush = b.Highlight;
        else color = HideSelectionColor, text = HideSelectionTextColor, brush = b.HideSelection;
    } else if (!treeMode && (IsGroupNode(node) || node->Count() > 0)) {
        color = GroupNodeColor;
        text = GroupNodeTextColor == clNone ? fontColor : GroupNodeTextColor;
        brush = levelBrushOf(level);
        // The level colour is asked again for the colour value; the brush already came from
        // levelBrushOf for the same level.
        if (IsCustomLevelColor()) {
            TColor c = GroupNodeColor;
            DoGetLevelColor(level, c);
            color = c;
        }
    } else {
        const int column = entry >= 0 ? info.Headers[entry].AbsoluteIndex : -1;
        text = column >= 0 && IsColumnFontAssigned(column) ? GetColumnFont(column)->GetColor() : fontColor;
        if (entry >= 0) color = columnColors[entry], brush = columnBrushes[entry];
        else color = GetColor(), brush = b.Background;
    }
}

// Draws each row's cells, empty bands, preview, row footers and focus mark. Rows outside the
// update region are skipped.
void TCustomdxTreeList::PaintRowCells(TdxTreeListPaintContext& pc) {
    TCanvas* const canvas = pc.canvas;
    const HDC dc = pc.dc;
    TdxTreeListDrawInfo& info = pc.info;
    const bool focused = pc.focused;
    const bool hideSelected = pc.hideSelected;
    const TPaintBrushes& b = pc.b;
    const int rh = pc.rh;
    const bool grids = pc.grids;
    TSegments& segments = pc.segments;
    const TMetrics& m = FMetrics;
    const int contentRight = pc.contentRight;
    const int rowsLeft = pc.rowsLeft;
    const int shift = pc.shift;
    const bool newItemActive = pc.newItemActive;
    // The focus mark appears when focused unless IsFocusRectHidden, and when unfocused unless
    // HideFocusRect. It is never drawn while a node is dragged; unfocused, it is an inverted
    // frame.
    const bool showFocus = (focused && !IsFocusRectHidden()) || (!focused && !HideFocusRect);
    auto focusMark = [&](const TRect& r) {
        if (FDragNode) return;
        if (focused) dxDrawFocusRect(dc, r);
        else dxInvertFrame(dc, r);
    };

    // Cells, previews, grid lines and the focus mark, row by row.
    dc->SelectFont(GetFont()->Data());
    int y = info.RowsRect.Top;
    for (const TdxTreeListRowDrawInfo& row : info.Rows) {
        // A row the region being painted does not reach (a refresh or a hot-tracking move
        // invalidates one row) keeps what the window shows of it. A pixel either side counts:
        // a row's lines may lie on its neighbours' edge.
        if (!RectVisible(dc, TRect(info.RowsRect.Left, y - 1, info.RowsRect.Right, y + row.Height + 1))) {
            y += row.Height;
            continue;
        }
        TdxTreeListNode* node = row.Node;
        BeginNodePaint(node);
        auto end = OnScopeExit([&] { EndNodePaint(node); });
        const int level = node->Level();
        int treeRight = 0, cellLeft = 0;
        GetNodeIndent(node, treeRight, cellLeft);
        const int textLeft = rowsLeft + shift + cellLeft;
        const bool isFocusedNode = node == FFocused;
        const int rowBottom = y + row.Height;
        const int previewHeight = row.PreviewLines * m.PreviewTextHeight;
        // While the new-item row is active in single selection, no row shows selected.
        const bool rowSelectedRule = !(newItemActive && !IsMultiSelect());
        if (row.IsGroup) {
            // A group row is one cell from the text's left edge to the content's right edge, above
            // the grid line and the row footers.
            const TRect cell(textLeft, y, contentRight, rowBottom - info.GridLineWidth - row.FooterHeight);
            const bool selected = row.Selected && rowSelectedRule && !hideSelected;
            TdxTreeListCellParams c;
            c.Kind = TdxCellKind::GroupRow;
            c.Node = node;
            c.Focused = focused && isFocusedNode;
            c.Selected = selected;
            PaintCellColours(pc, node, level, -1, selected, c.Color, c.TextColor, c.Brush);
            SetTextColor(dc, ColorToRGB(c.TextColor));
            DrawCell(canvas, cell, c);
            if (isFocusedNode && showFocus) focusMark(cell);
            if (FShowGrid) segments.Add(textLeft, rowBottom - 1, contentRight, rowBottom - 1);
            y = rowBottom;
            continue;
        }
        if (!dxIsEmptyPointRect(info.LeftBandRect)) {
            const TRect& r = info.LeftBandRect;
            FillRect(dc, TRect(r.Right - FFixedBandLineWidth, y, r.Right, rowBottom), b.FixedLine);
        }
        if (!dxIsEmptyPointRect(info.RightBandRect)) {
            const TRect& r = info.RightBandRect;
            FillRect(dc, TRect(r.Left, y, r.Left + FFixedBandLineWidth, rowBottom), b.FixedLine);
        }
        const int focusedColumn = GetFocusedAbsoluteColumn();
        TRect focusCell(-1, -1, -1, -1);
        int lineBottom = y;
        for (size_t i = 0; i < info.Headers.size(); ++i) {
            const TdxTreeListHeaderDrawInfo& h = info.Headers[i];
            TRect cell(
                h.Rect.Left, y + rh * h.RowIndex, h.Rect.Right, y + rh * (h.RowIndex + h.RowCount) - (grids ? 1 : 0));
            // Auto-height rows with a single header row and no preview stretch each cell to the
            // row's full height, above the grid line and footers.
            if (!IsShowPreview() && m.HeaderPanelRowCount == 1 && IsRowAutoHeight())
                cell.Bottom = rowBottom - info.GridLineWidth - row.FooterHeight;
            // Band 0 cells start no further left than the text, clear of the tree part.
            if (h.BandIndex == 0) cell.Left = std::max(cell.Left, textLeft);
            const bool isFocusedColumn = h.AbsoluteIndex == focusedColumn;
            bool selected;
            // The first case that applies decides. Single selection selects only the focused cell,
            // or under inverted selection every cell of the focused row but the focused one.
            // Multi-selection with inverted selection likewise spares the focused cell, unless the
            // new-item row is active.
            if (!row.Selected && !(isFocusedNode && !IsMultiSelect())) selected = false;
            else if (!rowSelectedRule) selected = false;
            else if (IsRowSelect()) selected = isFocusedNode || row.Selected;
            else if (IsMultiSelect() && !IsInvertSelect()) selected = row.Selected;
            else if (IsMultiSelect()) selected = row.Selected && (!isFocusedNode || newItemActive || !isFocusedColumn);
            else selected = isFocusedNode && (IsInvertSelect() ? !isFocusedColumn : isFocusedColumn);
            if (hideSelected) selected = false;
            TdxTreeListCellParams c;
            c.Kind = TdxCellKind::Data;
            c.Node = node;
            c.Column = h.AbsoluteIndex;
            c.IsFirst = h.IsFirstInGrid;
            c.IsLast = h.IsLastInContent;
            c.MultiLine = h.IsMultiLine;
            c.Selected = selected;
            // A cell counts as focused within the focused row when it is the focused column, or
            // for every cell under row or inverted selection.
            c.Focused = focused && isFocusedNode && (IsInvertSelect() || IsRowSelect() || isFocusedColumn);
            PaintCellColours(pc, node, level, int(i), selected, c.Color, c.TextColor, c.Brush);
            SetTextColor(dc, ColorToRGB(c.TextColor));
            const int cs = SaveDC(dc);
            IntersectClipRect(dc, h.ClipRect.Left, cell.Top, h.ClipRect.Right, cell.Bottom);
            if (cell.Right > cell.Left) DrawDataCell(canvas, cell, c);
            RestoreDC(dc, cs);
            // Remembered so the focus mark can be drawn after all the row's cells.
            if (isFocusedNode && isFocusedColumn) focusCell = cell;
            lineBottom = std::max(lineBottom, cell.Bottom);
            if (FShowGrid) {
                // With a single header row and a preview, vertical grid lines run down over the
                // preview to the row's bottom.
                const int bottom = m.HeaderPanelRowCount == 1 && previewHeight > 0
                    ? rowBottom - info.GridLineWidth - row.FooterHeight
                    : cell.Bottom;
                segments.Add(cell.Right - 1, cell.Top, cell.Right - 1, bottom + 1);
                segments.Add(cell.Left, cell.Bottom, cell.Right, cell.Bottom);
            }
        }
        // Bands without columns.
        const bool partSelected = !hideSelected && rowSelectedRule &&
            (row.Selected || IsRowSelect() || IsInvertSelect() || IsMultiSelect()) && (row.Selected || isFocusedNode);
        for (const TdxTreeListEmptyBandDrawInfo& e : info.EmptyBands) {
            TColor color, text;
            TBrushData brush;
            PaintCellColours(pc, node, level, -1, partSelected, color, text, brush);
            FillRect(dc, TRect(e.Rect.Left, y, e.Rect.Right, rowBottom - info.GridLineWidth), brush);
        }
        // Preview.
        if (previewHeight > 0) {
            // The preview band is PreviewLines times PreviewTextHeight, plus 2 pixels, above the
            // footers and grid line. For example, 2 lines of 13 pixels give 28 pixels.
            const TRect pr(textLeft, rowBottom - info.GridLineWidth - previewHeight - row.FooterHeight - 2,
                contentRight, rowBottom - info.GridLineWidth - row.FooterHeight);
            TColor color, text;
            TBrushData brush;
            PaintCellColours(pc, node, level, -1, partSelected, color, text, brush);
            DrawPreview(canvas, pr, partSelected, brush, text, color, node);
            if (grids) segments.Add(pr.Left, pr.Top - 1, pr.Right, pr.Top - 1);
        }
        PaintRowFooters(pc, row, rowBottom);
        // The focus mark.
        if (isFocusedNode && showFocus && !newItemActive) {
            if (IsRowSelect() || IsInvertSelect())
                focusMark(TRect(textLeft, y, contentRight, rowBottom - info.GridLineWidth - row.FooterHeight));
            else if (focusCell.Left != -1 && !(FPrivate->Search.Active && focused)) focusMark(focusCell);
        }
        // The grid line under the tree part, up to where the text begins.
        if (FShowGrid) segments.Add(rowsLeft + shift, rowBottom - 1, textLeft, rowBottom - 1);
        y = rowBottom;
    }
}

// Draws the row's footer lines under its cells, one per FooterCount.
void TCustomdxTreeList::PaintRowFooters(TdxTreeListPaintContext& pc, const TdxTreeListRowDrawInfo& row, int rowBottom) {
    TdxTreeListNode* const node = row.Node;
    TCanvas* const canvas = pc.canvas;
    const HDC dc = pc.dc;
    TdxTreeListDrawInfo& info = pc.info;
    const TdxLookAndFeel look = pc.look;
    const TPaintBrushes& b = pc.b;
    const TMetrics& m = FMetrics;
    const int contentRight = pc.contentRight;
    const int indent = pc.indent;
    const int rowsLeft = pc.rowsLeft;
    const int treeBase = pc.treeBase;
    // Row footer lines.
    // Each line starts under the tree part of its footer's level.
    for (int j = 0; j < row.FooterCount; ++j) {
        const int top = rowBottom - row.FooterHeight + j * m.RowFooterLineHeight;
        const int level = GetFooterLevel(node, j);
        // A footer line starts past the tree columns of its level and its own level column, and
        // never left of the rows area. For example, level 1 with indent 16 and treeBase 0 starts
        // at 32.
        const int left = std::max(rowsLeft, treeBase + (level + 1) * indent);
        TBrushData brush = b.RowFooter;
        // With custom level colours the handler's answer becomes a new brush, even when it leaves
        // the footer colour unchanged.
        if (IsCustomLevelColor()) {
            TColor color = RowFooterColor;
            DoGetLevelColor(level, color);
            brush = Solid(color);
        }
        FillRect(dc, TRect(left, top, contentRight, top + m.RowFooterLineHeight), brush);
        for (const TdxTreeListHeaderDrawInfo& h : info.Headers) {
            if (!HasRowFooterCell(node, h.AbsoluteIndex, j)) continue;
            const int fh = m.FooterLineHeight;
            TRect cell(std::max(h.Rect.Left, left), top + 1 + fh * h.RowIndex, h.Rect.Right,
                top + 1 + fh * (h.RowIndex + h.RowCount));
            FrameFooterCell(dc, cell, look);
            TdxTreeListCellParams c;
            c.Kind = TdxCellKind::Footer;
            c.FooterIndex = j;
            c.Column = h.AbsoluteIndex;
            c.Node = node;
            c.Color = RowFooterColor;
            c.Brush = Solid(RowFooterColor);
            c.MultiLine = h.RowCount > 1;
            const int cs = SaveDC(dc);
            // The footer text colour is set inside a saved DC state, so it stays with this one
            // cell.
            SetTextColor(dc, ColorToRGB(RowFooterTextColor));
            DrawCell(canvas, cell, c);
            RestoreDC(dc, cs);
        }
    }
}
