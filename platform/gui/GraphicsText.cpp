// Text output and measurement: ExtTextOut, DrawText and the extent functions.

#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>

#include "platform/gui/GraphicsPrivate.h"

namespace {
// Device x offsets of each character from the start, and the total, for explicit advances
// (scaled with the viewport) or the font's own.
std::vector<int> Offsets(HDC dc, TFontFace& face, const std::u32string& text, const std::vector<int>* dx, int& total) {
    // Offsets are device pixels from the run's start. Explicit advances are scaled into one
    // running double and rounded at each step, so rounding error never builds up. For example, dx
    // {5,5,5} at scaleX 1.5 gives acc 7.5, 15 and 22.5, so the offsets are 0, 8 and 15 and the
    // total is 23.
    std::vector<int> off(text.size());
    const auto& s = dc->State();
    double acc = 0;
    int pos = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        off[i] = pos;
        if (dx && i < dx->size()) {
            acc += (*dx)[i] * s.scaleX;
            pos = int(std::lround(acc));
        } else {
            // Characters past the end of dx, or every character when dx is null, take the face's
            // integer advance. acc is resynced to that position.
            pos += face.Advance(text[i]);
            acc = pos;
        }
    }
    total = pos;
    return off;
}

// A QGlyphRun holds glyphs of a single raw font, so consecutive characters realised by the same
// face (the font or its fallback) are grouped into one run. Positions are relative to origin, with
// y 0 on the baseline.
void DrawRuns(QPainter* p, TFontFace& face, const std::u32string& text, const std::vector<int>& off, QPointF origin) {
    size_t i = 0;
    while (i < text.size()) {
        int fi = face.GlyphOf(text[i]).face;
        QList<quint32> idx;
        QList<QPointF> pos;
        size_t j = i;
        for (; j < text.size(); ++j) {
            const auto& g = face.GlyphOf(text[j]);
            if (g.face != fi) break;
            idx << g.index;
            pos << QPointF(off[j], 0);
        }
        QGlyphRun run;
        run.setRawFont(face.Raw(fi));
        run.setGlyphIndexes(idx);
        run.setPositions(pos);
        p->drawGlyphRun(origin, run);
        i = j;
    }
}
}  // namespace

bool ExtTextOut(
    HDC dc, int x, int y, uint32_t options, const TRect* r, const std::string& utf8, const std::vector<int>* dx) {
    std::u32string text = ToU32(utf8);
    auto& s = dc->State();
    // The face is realised at the viewport's vertical scale, so the glyph height follows scaleY,
    // while explicit advances follow scaleX.
    TFontFace& face = FaceFor(s.font, s.scaleY);
    int width = 0;
    std::vector<int> off = Offsets(dc, face, text, dx, width);
    // The text alignment moves the reference point to the cell's top-left corner (device
    // units, along the text's own axes when it is turned).
    const uint32_t align = s.textAlign;
    // With TA_UPDATECP, the current pen position replaces the x and y arguments.
    if (align & TA_UPDATECP) {
        x = s.penPos.X;
        y = s.penPos.Y;
    }
    // GDI's TA_CENTER mask covers the TA_RIGHT bit, and TA_BASELINE covers TA_BOTTOM, so each mask
    // picks exactly one alignment. For example, a 40-pixel-wide run centred shifts 20 pixels left.
    const uint32_t horz = align & TA_CENTER, vert = align & TA_BASELINE;
    const int shiftX = horz == TA_CENTER ? width / 2 : horz == TA_RIGHT ? width : 0;
    const int shiftY = vert == TA_BASELINE ? face.Ascent() : vert == TA_BOTTOM ? face.Height() : 0;
    if (align & TA_UPDATECP) {
        // The pen advances in logical units from the unshifted reference point. A width of 30
        // device pixels at scaleX 2 moves it 15. Centred text leaves the pen where it was.
        const int logicalWidth = int(std::lround(width / s.scaleX));
        if (horz == TA_RIGHT) s.penPos.X = x - logicalWidth;
        else if (horz != TA_CENTER) s.penPos.X = x + logicalWidth;
    }
    TPoint d = dc->LPtoDP(TPoint{x, y});
    // Turned text gets its shift inside the rotated frame below, not along the device axes.
    if (s.font.Orientation == 0) {
        d.X -= shiftX;
        d.Y -= shiftY;
        // Recorded as the top-left point it resolved to, so that a replay places it the same.
        x -= int(std::lround(shiftX / s.scaleX));
        y -= int(std::lround(shiftY / s.scaleY));
    }
    QRect cell(d.X, d.Y, width, face.Height());
    // The rectangle is normalized so a mirrored mapping (a negative scale) still yields positive
    // extents for clipping and filling.
    QRect rect = r ? ToQRect(dc->LPtoDP(*r)).normalized() : QRect();
    // Recording comes before painting and does not depend on it, so a canvas with nothing to paint
    // on still records the call.
    if (TMetaRecorder* rec = dc->Recorder()) {
        TMetaRecordData m;
        m.type = EMR_EXTTEXTOUTW;
        // Argument layout: x, y, options, a flag for the presence of a rectangle, then the
        // rectangle's four edges when it is present.
        m.args = {x, y, int(options), r ? 1 : 0};
        if (r) m.args.insert(m.args.end(), {r->Left, r->Top, r->Right, r->Bottom});
        m.text = text;
        if (dx) m.dx = *dx;
        QRect b = cell;
        if (s.font.Orientation != 0) {
            // A turned run is bounded by its turned cell, as it is painted below.
            QTransform t;
            t.translate(d.X, d.Y);
            t.rotate(-s.font.Orientation / 10.0);
            t.translate(-shiftX, -shiftY);
            b = t.mapRect(QRect(0, 0, width, face.Height()));
        }
        // The bounds are first clipped to the rectangle, then widened by it when it is filled
        // opaquely, in the same order as the painting below.
        if (r && (options & ETO_CLIPPED)) b = b.intersected(rect);
        if (r && (options & ETO_OPAQUE)) b = b.united(rect);
        m.bounds = FromQRect(b);
        rec->Add(dc, std::move(m));
    }
    QPainter* p = CanvasPaint::Begin(dc);
    // When nothing can be painted, the call still counts as a success.
    if (!p) return true;
    bool clipped = r && (options & ETO_CLIPPED);
    // The narrowed clip lasts only for this call, because the next Begin restores the visible
    // region.
    if (clipped) CanvasPaint::ClipFurther(dc, rect);
    QColor bk = RgbToQ(s.bkColor);
    // Painting order: the opaque rectangle, then the cell background in OPAQUE mode, then the
    // glyphs, then the underline and strike-out strokes.
    if (r && (options & ETO_OPAQUE)) p->fillRect(rect, bk);
    if (s.font.Orientation == 0) {
        if (s.bkMode == OPAQUE && !text.empty()) p->fillRect(cell, bk);
        p->setPen(RgbToQ(s.textColor));
        // Glyph runs are placed by their baseline, which lies one ascent below the cell's top.
        DrawRuns(p, face, text, off, QPointF(d.X, d.Y + face.Ascent()));
        face.DrawStrokes(p, QPointF(d.X, d.Y + face.Ascent()), width);
    } else {
        // Escapement turns the cell around the reference point, counter-clockwise.
        p->save();
        p->translate(d.X, d.Y);
        // Orientation is in tenths of a degree. Qt turns positive angles clockwise on a y-down
        // device, so the angle is negated. For example, 900 becomes -90 degrees and the text runs
        // upward.
        p->rotate(-s.font.Orientation / 10.0);
        p->translate(-shiftX, -shiftY);
        if (s.bkMode == OPAQUE && !text.empty()) p->fillRect(QRect(0, 0, width, face.Height()), bk);
        p->setPen(RgbToQ(s.textColor));
        DrawRuns(p, face, text, off, QPointF(0, face.Ascent()));
        face.DrawStrokes(p, QPointF(0, face.Ascent()), width);
        p->restore();
    }
    return true;
}

// No options, no rectangle and the font's own advances.
bool TextOut(HDC dc, int x, int y, const std::string& text) { return ExtTextOut(dc, x, y, 0, nullptr, text); }

// The face is taken at scale 1 and tabs get no special treatment. The height is ascent plus
// descent.
bool GetTextExtentPoint32(HDC dc, const std::string& text, TSize& size) {
    TFontFace& face = FaceFor(dc->State().font);
    int w = 0;
    for (char32_t c : ToU32(text)) w += face.Advance(c);
    size = {w, face.Height()};
    return true;
}

// fit counts the characters whose running width stays within maxExtent, and a negative maxExtent
// counts them all. Advances of 5, 6 and 7 with maxExtent 12 give extents 5, 11 and 18 and a fit of
// 2.
bool GetTextExtentExPoint(
    HDC dc, const std::string& text, int maxExtent, int* fit, std::vector<int>* extents, TSize& size) {
    TFontFace& face = FaceFor(dc->State().font);
    std::u32string t = ToU32(text);
    int w = 0, n = 0;
    if (extents) extents->clear();
    for (char32_t c : t) {
        w += face.Advance(c);
        if (maxExtent < 0 || w <= maxExtent) ++n;
        if (extents) extents->push_back(w);
    }
    if (fit) *fit = n;
    size = {w, face.Height()};
    return true;
}

bool GetTextMetrics(HDC dc, TTextMetric& tm) {
    tm = FaceFor(dc->State().font).Metric();
    return true;
}

bool GetCharWidth32(HDC dc, char32_t first, char32_t last, std::vector<int>& widths) {
    TFontFace& face = FaceFor(dc->State().font);
    widths.clear();
    // The range is inclusive of last, and first greater than last gives an empty vector.
    for (char32_t c = first; c <= last; ++c) widths.push_back(face.Advance(c));
    return true;
}

// --- DrawText ------------------------------------------------------------------------------

namespace {
struct TLine {
    std::u32string text;
    // mark has one entry per character of text, and Slice keeps the two in step.
    std::vector<bool> mark;  // the prefixed (underlined) character
};

bool IsBlank(char32_t c) { return c == ' ' || c == '\t'; }

struct TLayout {
    TFontFace& face;
    uint32_t format;
    int tabWidth;

    // Width of a line and each character's offset; tabs jump to the next stop when expanded.
    int Measure(const std::u32string& t, std::vector<int>* offs = nullptr, std::vector<int>* adv = nullptr) const {
        int x = 0;
        if (offs) offs->clear();
        if (adv) adv->clear();
        for (char32_t c : t) {
            if (offs) offs->push_back(x);
            int a;
            // A tab jumps to the next multiple of tabWidth. With tabWidth 64, a tab at x 10
            // advances 54, and a tab at x 64 advances a full 64.
            if (c == '\t' && (format & DT_EXPANDTABS) && tabWidth > 0) a = tabWidth - x % tabWidth;
            else a = face.Advance(c);
            if (adv) adv->push_back(a);
            x += a;
        }
        return x;
    }
};

void SkipBlanks(const TLine& para, size_t& pos) {
    while (pos < para.text.size() && IsBlank(para.text[pos])) ++pos;
}
TLine Slice(const TLine& l, size_t from, size_t to) {
    TLine r;
    r.text = l.text.substr(from, to - from);
    r.mark.assign(l.mark.begin() + long(from), l.mark.begin() + long(to));
    return r;
}

// Breaks only at blanks and line ends; a word longer than the line stays whole, except as a
// multi-line edit lays its text out (DT_EDITCONTROL), which breaks such a word (a path) at the
// last character that fits.
void WrapParagraph(const TLayout& lay, const TLine& para, int width, std::vector<TLine>& out) {
    size_t n = para.text.size(), pos = 0;
    if (n == 0) {
        out.push_back(para);
        return;
    }
    while (pos < n) {
        int w = 0;
        // lastBreak is the index where the most recent run of blanks began. SIZE_MAX means no
        // blank has been seen on this line.
        size_t i = pos, lastBreak = SIZE_MAX;
        bool tabs = (lay.format & DT_EXPANDTABS) && lay.tabWidth > 0;
        for (; i < n; ++i) {
            char32_t c = para.text[i];
            int a = (c == '\t' && tabs) ? lay.tabWidth - w % lay.tabWidth : lay.face.Advance(c);
            if (IsBlank(c)) {
                // Break before the whole run of blanks; they vanish at the line end.
                if (i > pos && !IsBlank(para.text[i - 1])) lastBreak = i;
            } else if (w + a > width && i > pos) {
                break;
            }
            w += a;
        }
        // The rest of the paragraph fits, so it becomes the last line.
        if (i >= n) {
            out.push_back(Slice(para, pos, n));
            break;
        }
        // Example at 10 pixels per character and width 50: for "aaaa bbbb" the blank at 4 is the
        // break. The line is "aaaa", then the blanks are skipped and "bbbb" fits on the next line.
        if (lastBreak != SIZE_MAX) {
            out.push_back(Slice(para, pos, lastBreak));
            pos = lastBreak;
        } else if (lay.format & DT_EDITCONTROL) {
            out.push_back(Slice(para, pos, i));
            pos = i;
        } else {
            // Without a blank to break at, the line runs on to the end of the word, so the word
            // overflows whole.
            size_t j = i;
            while (j < n && !IsBlank(para.text[j])) ++j;
            out.push_back(Slice(para, pos, j));
            pos = j;
        }
        SkipBlanks(para, pos);
    }
}

const std::u32string kEllipsis = U"...";

// Shortens a line to fit `width`: at the end, or in the middle keeping the part after the last
// path separator.
void Ellipsize(const TLayout& lay, TLine& line, int width, bool path) {
    // Lines that already fit are left untouched.
    if (lay.Measure(line.text) <= width) return;
    int ell = lay.Measure(kEllipsis);
    std::u32string head = line.text, tail;
    if (path) {
        size_t sep = line.text.find_last_of(U"\\/");
        // The cut falls on the separator, so the tail keeps it together with the file name. With
        // no separator the line is cut in half.
        size_t cut = sep != std::u32string::npos ? sep : line.text.size() / 2;
        head = line.text.substr(0, cut);
        tail = line.text.substr(cut);
    }
    while (!head.empty() && lay.Measure(head) + ell + lay.Measure(tail) > width) head.pop_back();
    while (head.empty() && !tail.empty() && ell + lay.Measure(tail) > width) tail.erase(tail.begin());
    line.text = head + kEllipsis + tail;
    // The shortened text's mnemonic marks are all cleared, so no underline is drawn on an
    // ellipsized line.
    line.mark.assign(line.text.size(), false);
}
}  // namespace

int DrawText(HDC dc, const std::string& utf8, int count, TRect& r, uint32_t format) {
    std::u32string all = ToU32(utf8);
    // A negative count means the whole string. The count is taken in characters, not UTF-8 bytes.
    if (count >= 0 && size_t(count) < all.size()) all.resize(size_t(count));
    auto& s = dc->State();
    TFontFace& face = FaceFor(s.font);
    const TTextMetric& tm = face.Metric();
    // With DT_TABSTOP, bits 8 to 15 of format give the tab stop in characters. Zero or no flag
    // means 8. Stops are that many average character widths apart.
    int tabChars = (format & DT_TABSTOP) ? int((format >> 8) & 0xFF) : 8;
    if (tabChars == 0) tabChars = 8;
    TLayout lay{face, format, tabChars * tm.tmAveCharWidth};

    // Mnemonic prefixes: "&&" is an ampersand, "&x" underlines x.
    TLine whole;
    for (size_t i = 0; i < all.size(); ++i) {
        char32_t c = all[i];
        if (c == '&' && !(format & DT_NOPREFIX)) {
            // A lone '&' at the very end is dropped.
            if (i + 1 >= all.size()) break;
            ++i;
            whole.text.push_back(all[i]);
            // Under DT_HIDEPREFIX the prefix is still removed, but no character is marked.
            whole.mark.push_back(all[i] != '&' && !(format & DT_HIDEPREFIX));
            continue;
        }
        whole.text.push_back(c);
        whole.mark.push_back(false);
    }

    int width = r.Right - r.Left;
    std::vector<TLine> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(whole);
    } else {
        size_t start = 0;
        // The loop runs to one past the end so the last paragraph is emitted. A trailing line
        // break therefore yields an empty last line.
        for (size_t i = 0; i <= whole.text.size(); ++i) {
            bool end = i == whole.text.size();
            char32_t c = end ? 0 : whole.text[i];
            if (!end && c != '\r' && c != '\n') continue;
            TLine para = Slice(whole, start, i);
            if (format & DT_WORDBREAK) WrapParagraph(lay, para, width, lines);
            else lines.push_back(para);
            // CR followed by LF ends one paragraph, not two, so "a\r\nb" gives the lines "a" and
            // "b".
            if (!end && c == '\r' && i + 1 < whole.text.size() && whole.text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
        for (TLine& l : lines) Ellipsize(lay, l, width, (format & DT_PATH_ELLIPSIS) != 0);

    int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int total = lineHeight * int(lines.size());
    int y = r.Top;
    // Vertical placement applies only to single-line text. Top 0, bottom 30 and a line height of
    // 16 centre the line at y 7.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = (r.Top + r.Bottom - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = r.Bottom - lineHeight;
    }
    // Nothing is drawn here: r grows to the widest line and to the total height. Wrapping still
    // used the width r had on entry.
    if (format & DT_CALCRECT) {
        int maxW = 0;
        for (const TLine& l : lines) maxW = std::max(maxW, lay.Measure(l.text));
        r.Right = r.Left + maxW;
        r.Bottom = r.Top + total;
        return total;
    }
    // Unless DT_NOCLIP is set, each line is clipped to r.
    uint32_t eto = (format & DT_NOCLIP) ? 0u : uint32_t(ETO_CLIPPED);
    for (const TLine& l : lines) {
        std::vector<int> offs, adv;
        int w = lay.Measure(l.text, &offs, &adv);
        int x = r.Left;
        if (format & DT_CENTER) x = (r.Left + r.Right - w) / 2;
        else if (format & DT_RIGHT) x = r.Right - w;
        bool hasTab = l.text.find(U'\t') != std::u32string::npos;
        // With DT_PREFIXONLY, only the mnemonic underlines are drawn.
        if (!(format & DT_PREFIXONLY)) {
            // Tabs are drawn as spaces, and each character's measured advance is passed as dx so
            // the tab stops keep their width.
            if (hasTab && (format & DT_EXPANDTABS)) {
                std::u32string shown = l.text;
                std::replace(shown.begin(), shown.end(), U'\t', U' ');
                ExtTextOut(dc, x, y, eto, &r, FromU32(shown), &adv);
            } else {
                ExtTextOut(dc, x, y, eto, &r, FromU32(l.text));
            }
        }
        for (size_t i = 0; i < l.mark.size(); ++i) {
            if (!l.mark[i]) continue;
            // The mnemonic underline: one pixel under the baseline, the character's width.
            int uy = y + tm.tmAscent + 1;
            TBrushData b;
            b.Color = s.textColor;
            TRect ur{x + offs[i], uy, x + offs[i] + adv[i], uy + 1};
            // The underline is clipped to r like the text, and an underline clipped away entirely
            // is skipped.
            if (!(format & DT_NOCLIP)) IntersectRect(ur, ur, r);
            if (!IsRectEmpty(ur)) FillRect(dc, ur, b);
        }
        y += lineHeight;
    }
    // A vertically placed single line returns its bottom offset from r.Top. A line at y 7 with
    // line height 16 returns 23.
    if (format & DT_SINGLELINE && (format & (DT_VCENTER | DT_BOTTOM))) return y - r.Top;
    return total;
}

// --- canvas text methods -------------------------------------------------------------------

void TCanvas::TextOut(int x, int y, const std::string& text) {
    // The drawing is bracketed by Changing and Changed. Afterwards the current position is left at
    // x plus the measured text width.
    Changing();
    RequiredState(true, false, true);
    ExtTextOut(this, x, y, 0, nullptr, text);
    TSize sz;
    GetTextExtentPoint32(this, text, sz);
    MoveToEx(this, x + sz.cx, y);
    Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
    Changing();
    RequiredState(true, false, true);
    uint32_t options = ETO_CLIPPED;
    // The rectangle is always clipped to, and it is filled with the background colour unless the
    // brush style is bsClear.
    if (FBrush->GetStyle() != bsClear) options |= ETO_OPAQUE;
    ExtTextOut(this, x, y, options, &r, text);
    Changed();
}

TSize TCanvas::TextExtent(const std::string& text) {
    // Measuring paints nothing, so it is not bracketed by Changing and Changed.
    RequiredState(true, false, false);
    TSize s;
    GetTextExtentPoint32(this, text, s);
    return s;
}
