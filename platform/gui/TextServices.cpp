// Raw-font measuring and glyph-run output for the report text engine.

#include "platform/gui/TextServices.h"

#include <QtGui/QGuiApplication>

#include <list>
#include <map>
#include <memory>
#include <tuple>

#include "platform/gui/GraphicsPrivate.h"
#include "platform/rtl/Strings.h"

namespace {
using Key = std::tuple<std::string, int, uint32_t, int>;

// Keeps realised faces least-recently-used first out: the list owns each face, newest at the
// front, and the map finds a key's list node. A std::list iterator stays valid through splice and
// through erasing other nodes, so the map's iterators survive every reordering and trimming.
struct Cache {
    // Starts at 32. SetTextFontCacheLimit raises any requested value below 1 to 1, so the face
    // just added is never trimmed.
    size_t limit = 32;
    std::list<std::pair<Key, std::unique_ptr<TFontFace>>> faces;  // most recent first
    std::map<Key, decltype(faces)::iterator> index;

    // Removes from the back, the least recently used end. The index entry is erased before
    // pop_back because its key is read from the node that pop_back frees.
    void Trim() {
        while (faces.size() > limit) {
            index.erase(faces.back().first);
            faces.pop_back();
        }
    }
};
// A function-local static, built on first use.
Cache& TheCache() {
    static Cache cache;
    return cache;
}

TFontFace& Face(const TFontData& font) {
    // Qt's font database lives in the GUI application; without one there are no fonts.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation("Text services need the application object");
    Cache& cache = TheCache();
    // A negative height counts by its magnitude and a zero height falls back to 13. For example,
    // -16 and 16 both give em 16, and 0 gives 13.
    const int em = std::max(1, font.Height < 0 ? -font.Height : font.Height > 0 ? font.Height : 13);
    // The em size is part of the key, so one font at two zoom scales takes two entries.
    Key key{font.Name, em, font.Style.Mask(), int(font.Pitch)};
    auto found = cache.index.find(key);
    if (found != cache.index.end()) {
        // On a hit, splice moves the node to the front without copying it. The face keeps its
        // address, so references handed out earlier still name the same object.
        cache.faces.splice(cache.faces.begin(), cache.faces, found->second);
        return *found->second->second;
    }
    cache.faces.emplace_front(key, std::make_unique<TFontFace>(font, em));
    cache.index[key] = cache.faces.begin();
    // The reference is taken before Trim. The new entry sits at the front and the limit is at
    // least 1, so Trim cannot remove it.
    TFontFace& face = *cache.faces.front().second;
    cache.Trim();
    return face;
}

// Glyph i at positions[i] device pixels along the baseline from origin; fractions are kept, the
// faces are unhinted.
void DrawRuns(QPainter* p, TFontFace& face, std::u32string_view text, const double* positions, QPointF origin) {
    // Splits the text into maximal runs of consecutive characters whose glyphs come from the same
    // face index, because one QGlyphRun carries a single raw font. For example, if only the third
    // of three characters maps to face 1, two runs are drawn.
    size_t i = 0;
    while (i < text.size()) {
        const int fi = face.GlyphOf(text[i]).face;
        QList<quint32> glyphs;
        QList<QPointF> points;
        size_t j = i;
        // The first character always matches its own face, so j ends beyond i and the outer loop
        // always advances.
        for (; j < text.size(); ++j) {
            const auto& g = face.GlyphOf(text[j]);
            if (g.face != fi) break;
            glyphs << g.index;
            // y is 0 because the origin passed in already lies on the baseline.
            points << QPointF(positions[j], 0);
        }
        QGlyphRun run;
        run.setRawFont(face.Raw(fi));
        run.setGlyphIndexes(glyphs);
        run.setPositions(points);
        p->drawGlyphRun(origin, run);
        i = j;
    }
}
}  // namespace

// Extents are running sums of whole advances. For example, advances 7, 5 and 9 give extents 7, 12
// and 21. Empty text leaves the vector empty.
void GetTextExtents(TCanvas* canvas, std::u32string_view text, std::vector<int>& extents) {
    TFontFace& face = Face(canvas->Font()->Data());
    extents.resize(text.size());
    int sum = 0;
    for (size_t i = 0; i < text.size(); ++i) extents[i] = sum += face.Advance(text[i]);
}

int GetTextWidth(TCanvas* canvas, std::u32string_view text) {
    TFontFace& face = Face(canvas->Font()->Data());
    int sum = 0;
    // Equals the last value GetTextExtents would give for the same text.
    for (char32_t c : text) sum += face.Advance(c);
    return sum;
}

int GetTextAscent(TCanvas* canvas) { return Face(canvas->Font()->Data()).Ascent(); }

namespace {
// A recording canvas keeps the GDI call it stands for, so a replay draws the same.
void RecordTextOut(
    TCanvas* canvas, int x, int y, uint32_t options, const TRect& clip, std::u32string_view text, std::vector<int> dx) {
    canvas->Handle();
    // A transparent background and top-left alignment make a replay match the painted path, which
    // draws without background from the cell's top-left.
    SetBkMode(canvas, TRANSPARENT);
    SetTextAlign(canvas, TA_TOP | TA_LEFT);
    // Only the ETO_CLIPPED bit is passed on, so ETO_RTLREADING and any other option bits are not
    // recorded.
    ExtTextOut(canvas, x, y, options & ETO_CLIPPED, &clip, U32ToUtf8(std::u32string(text)), &dx);
}

void PaintTextOut(TCanvas* canvas, int x, int y, uint32_t options, const TRect& clip, std::u32string_view text,
    const double* positions, double width) {
    TFont* font = canvas->Font();
    TFontFace& face = Face(font->Data());
    canvas->RequiredStateForDrawing();
    QPainter* p = CanvasPaint::Begin(canvas);
    // Without a painter, nothing is drawn.
    if (!p) return;
    // The clip is converted from logical to device coordinates and normalised, so a rectangle
    // given with swapped edges still clips to its area.
    if (options & ETO_CLIPPED) CanvasPaint::ClipFurther(canvas, ToQRect(canvas->LPtoDP(clip)).normalized());
    const TPoint d = canvas->LPtoDP(TPoint{x, y});
    p->save();
    p->setPen(RgbToQ(font->GetColor()));
    // Translating to the device point before rotating makes the rotation turn about the cell's
    // top-left corner.
    p->translate(d.X, d.Y);
    // Orientation is in tenths of a degree. GDI counts it counter-clockwise, while Qt with y
    // pointing down rotates clockwise, hence the negation: 900 becomes a rotation of -90.
    if (font->GetOrientation() != 0) p->rotate(-font->GetOrientation() / 10.0);
    // The baseline lies one ascent below the cell's top.
    DrawRuns(p, face, text, positions, QPointF(0, face.Ascent()));
    face.DrawStrokes(p, QPointF(0, face.Ascent()), width);
    p->restore();
}
}  // namespace

void TextOutAdvances(
    TCanvas* canvas, int x, int y, uint32_t options, const TRect& clip, std::u32string_view text, const int* advances) {
    // Empty text returns before Face is reached, so it draws nothing and raises nothing, even
    // without a GUI application.
    if (text.empty()) return;
    if (canvas->IsMetafileCanvas()) {
        RecordTextOut(canvas, x, y, options, clip, text, std::vector<int>(advances, advances + text.size()));
        return;
    }
    // Positions are prefix sums of the advances, and the total becomes the run's width. For
    // example, advances 7, 5 and 9 give positions 0, 7 and 12 and a width of 21.
    std::vector<double> positions(text.size());
    int sum = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        positions[i] = sum;
        sum += advances[i];
    }
    PaintTextOut(canvas, x, y, options, clip, text, positions.data(), sum);
}

void TextOutPositions(TCanvas* canvas, int x, int y, uint32_t options, const TRect& clip, std::u32string_view text,
    const double* positions, double width) {
    if (text.empty()) return;
    if (canvas->IsMetafileCanvas()) {
        // Whole advances, each glyph's position rounded from the start.
        std::vector<int> dx(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            // The last glyph's advance runs to width.
            const double next = i + 1 < text.size() ? positions[i + 1] : width;
            // Both ends are rounded from the run start, so the rounding errors do not add up. For
            // example, positions 0, 2.4 and 4.8 with width 7.2 round to 0, 2, 5 and 7, giving dx
            // 2, 3, 2, which sums to 7. Rounding each 2.4 advance on its own would give 6.
            dx[i] = int(std::lround(next)) - int(std::lround(positions[i]));
        }
        RecordTextOut(canvas, x, y, options, clip, text, std::move(dx));
        return;
    }
    PaintTextOut(canvas, x, y, options, clip, text, positions, width);
}

int DeviceResolutionX(TCanvas* canvas) { return GetDeviceCaps(canvas, LOGPIXELSX); }
int DeviceResolutionY(TCanvas* canvas) { return GetDeviceCaps(canvas, LOGPIXELSY); }

void SetTextFontCacheLimit(size_t limit) {
    // Trims at once, so the count drops to the new limit before any font is asked for.
    TheCache().limit = std::max<size_t>(1, limit);
    TheCache().Trim();
}
size_t TextFontCacheLimit() { return TheCache().limit; }
size_t TextFontCacheCount() { return TheCache().faces.size(); }
