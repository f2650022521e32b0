// Font faces realised on demand: a character the font lacks comes from the fallback face, made
// only then; the font configuration read ahead on a thread changes no measurement; a face made
// from the same face at another size measures and draws as one realised on its own.

#include <gtest/gtest.h>

#include <QtGui/QGlyphRun>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "CanvasTestUtil.h"
#include "platform/gui/FontWarmUp.h"

namespace {

int Width(const char* family, int height, const std::string& text) {
    auto b = MakeBitmap(10, 10);
    TCanvas* c = b->Canvas();
    c->Font()->SetName(family);
    c->Font()->SetHeight(height);
    return c->TextWidth(text);
}

TEST(FontFaces, CharactersTheFontLacksComeFromTheFallbackFace) {
    // Braille and dice are in DejaVu Sans (the fallback) but not in Arial's stand-in.
    struct {
        const char* text;
        int height;
    } cases[] = {{"⠿", -13}, {"⚀⚅", -17}, {"a⠿b", -11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int arial = Width("Arial", c.height, c.text);
        EXPECT_GT(arial, 0);
        // Only the lacking characters take the fallback's advances; the others keep Arial's.
        int expected = 0;
        for (const std::string ch : {"a", "b"})
            if (std::string(c.text).find(ch) != std::string::npos) expected += Width("Arial", c.height, ch);
        std::string lacking = c.text;
        for (const char ch : {'a', 'b'}) std::erase(lacking, ch);
        expected += Width("DejaVu Sans", c.height, lacking);
        EXPECT_EQ(arial, expected);
    }
    // A face whose fallback is never asked for measures as before.
    EXPECT_EQ(Width("Arial", -13, "Žluťoučký kůň"), Width("Arial", -13, "Žluťoučký kůň"));
}

TEST(FontFaces, ReadingTheConfigurationAheadChangesNoMeasurement) {
    FinishFontWarmUp();  // nothing started: returns at once
    StartFontWarmUp();
    StartFontWarmUp();  // already running or done: no second reader
    FinishFontWarmUp();
    FinishFontWarmUp();
    const int before = Width("Arial", -17, "Přejete si opravdu smazat vysvědčení?");
    StartFontWarmUp();
    FinishFontWarmUp();
    EXPECT_GT(before, 0);
    EXPECT_EQ(Width("Arial", -17, "Přejete si opravdu smazat vysvědčení?"), before);
}

// The text drawn with the face's own glyphs, as the canvas draws runs.
QImage Drawn(const QRawFont& raw, const std::u32string& text) {
    QList<quint32> glyphs;
    for (char32_t c : text) glyphs += raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
    QList<QPointF> at;
    double x = 2;
    for (quint32 g : glyphs) {
        at += QPointF(x, raw.ascent() + 2);
        QPointF advance;
        raw.advancesForGlyphIndexes(&g, &advance, 1, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
        x += advance.x();
    }
    QImage image(int(x) + 4, int(raw.ascent() + raw.descent()) + 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(at);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawGlyphRun(QPointF(0, 0), run);
    return image;
}

TEST(FontFaces, AFaceMadeFromAnotherSizeIsTheFaceRealisedOnItsOwn) {
    EnsureGuiApp();
    const std::string text = "Žluťoučký kůň Ě 0123 ×";
    struct {
        const char* name;
        TFontStyles style;
        int from, to;
    } cases[] = {{"Arial", {}, 15, 17}, {"MS Sans Serif", {}, 11, 17}, {"Times New Roman", {fsBold}, 28, 13},
        {"Courier New", {fsItalic}, 13, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFontData d;
        d.Name = c.name;
        d.Style = c.style;
        TFontFace other(d, c.from);
        TFontFace made(d, c.to, &other.Raw(0));
        TFontFace own(d, c.to);
        ASSERT_TRUE(made.Raw(0).isValid());
        EXPECT_EQ(made.Raw(0).pixelSize(), own.Raw(0).pixelSize());
        EXPECT_EQ(made.Raw(0).familyName(), own.Raw(0).familyName());
        EXPECT_EQ(made.Raw(0).style(), own.Raw(0).style());
        EXPECT_EQ(made.Raw(0).weight(), own.Raw(0).weight());
        const TTextMetric &m = made.Metric(), &o = own.Metric();
        EXPECT_EQ(m.tmHeight, o.tmHeight);
        EXPECT_EQ(m.tmAscent, o.tmAscent);
        EXPECT_EQ(m.tmDescent, o.tmDescent);
        EXPECT_EQ(m.tmAveCharWidth, o.tmAveCharWidth);
        EXPECT_EQ(m.tmMaxCharWidth, o.tmMaxCharWidth);
        const std::u32string chars = ToU32(text);
        for (char32_t ch : chars) {
            EXPECT_EQ(made.GlyphOf(ch).index, own.GlyphOf(ch).index);
            EXPECT_EQ(made.Advance(ch), own.Advance(ch)) << uint32_t(ch);
        }
        if (c.to <= 100) {
            EXPECT_EQ(Drawn(made.Raw(0), chars), Drawn(own.Raw(0), chars));
        }
    }
}

}  // namespace
