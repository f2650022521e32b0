// Text services of the report text engine: raw-font extents, output at given advances,
// resolution and the bounded font cache.

#include <gtest/gtest.h>

#include <QtGui/QFontMetricsF>

#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/TestKit.h"
#include "platform/gui/TextServices.h"

namespace {
// Sets the font on the canvas and returns the canvas so it can be passed inline. The callers give
// negative heights.
TCanvas* Measuring(TCanvas& c, const char* name, int height) {
    c.Font()->SetName(name);
    c.Font()->SetHeight(height);
    return &c;
}
}  // namespace

TEST(TextServices, ExtentsAreSumsOfIntegerAdvances) {
    TestKit::EnsureApplication();
    TCanvas c;
    Measuring(c, "Arial", -83);
    std::vector<int> ext;
    // ext[i] is the width of the text up to and including character i, so it grows and its last
    // entry is the whole width.
    GetTextExtents(&c, U"Wi", ext);
    ASSERT_EQ(ext.size(), 2u);
    EXPECT_GT(ext[0], 0);
    EXPECT_GT(ext[1], ext[0]);
    EXPECT_EQ(GetTextWidth(&c, U"Wi"), ext[1]);
    // Single-character widths add up to the pair's width, so no kerning is applied between W and
    // i.
    EXPECT_EQ(GetTextWidth(&c, U"W") + GetTextWidth(&c, U"i"), ext[1]);
    // Cross-check against Qt's own unhinted, unkerned advance.
    QFont f(ToQFont(c.Font()->Data()));
    QFontMetricsF fm(f);
    // The tolerance is half a pixel of rounding for each of the ten characters, plus one.
    EXPECT_NEAR(fm.horizontalAdvance("Vysvědčení"), GetTextWidth(&c, U"Vysvědčení"), 10 * 0.5 + 1);
}

TEST(TextServices, OutputAtAdvancesClippedAndTurned) {
    TestKit::EnsureApplication();
    TBitmap bmp(200, 200);
    TCanvas* c = bmp.Canvas();
    c->Font()->SetName("Arial");
    c->Font()->SetHeight(-20);
    c->Font()->SetColor(clBlack);
    const int adv[] = {30, 30, 30, 30};
    TextOutAdvances(c, 10, 10, ETO_CLIPPED, Rect(0, 0, 200, 200), U"lll", adv);
    // Three thin strokes 30 pixels apart.
    auto inkColumns = [&](int y0, int y1) {
        std::vector<int> cols;
        for (int x = 0; x < 200; ++x)
            for (int y = y0; y < y1; ++y)
                if (bmp.GetPixel(x, y) != clWhite) {
                    if (cols.empty() || cols.back() < x - 3) cols.push_back(x);
                    break;
                }
        return cols;
    };
    std::vector<int> cols = inkColumns(10, 35);
    ASSERT_EQ(cols.size(), 3u);
    // Each gap between strokes matches the given advance of 30, not the font's own width of "l".
    EXPECT_NEAR(cols[1] - cols[0], 30, 1);
    EXPECT_NEAR(cols[2] - cols[1], 30, 1);
    // Clipping holds.
    TBitmap clip(100, 50);
    clip.Canvas()->Font()->Assign(c->Font());
    // Output starts at 0 and is clipped to 0..25, so every pixel from x = 25 on must stay white.
    TextOutAdvances(clip.Canvas(), 0, 0, ETO_CLIPPED, Rect(0, 0, 25, 50), U"WWWW", adv);
    for (int y = 0; y < 50; ++y)
        for (int x = 25; x < 100; ++x) ASSERT_EQ(clip.GetPixel(x, y), clWhite) << x << "," << y;
    // Turned by 90 degrees the text runs upward from the reference point.
    TBitmap turned(100, 100);
    turned.Canvas()->Font()->Assign(c->Font());
    // Orientation is in tenths of a degree, so 900 turns the text by 90 degrees.
    turned.Canvas()->Font()->SetOrientation(900);
    TextOutAdvances(turned.Canvas(), 20, 90, 0, Rect(0, 0, 100, 100), U"WWW", adv);
    int top = 100, left = 100;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (turned.GetPixel(x, y) != clWhite) {
                top = std::min(top, y);
                left = std::min(left, x);
            }
    // The turned glyphs stay to the right of the reference x of 20, give or take a pixel.
    EXPECT_GE(left, 19);
    EXPECT_LT(top, 30);  // about 90 pixels of text above the reference point
}

TEST(TextServices, ResolutionAndBoundedCache) {
    TestKit::EnsureApplication();
    TCanvas c;
    // A canvas without a set resolution reports 96 per inch.
    EXPECT_EQ(DeviceResolutionX(&c), 96);
    c.SetPixelsPerInch(600);
    EXPECT_EQ(DeviceResolutionY(&c), 600);
    const size_t old = TextFontCacheLimit();
    SetTextFontCacheLimit(4);
    // Twenty heights, 10 to 29, each make a distinct font, and the cache keeps no more than the
    // limit of 4.
    for (int h = 10; h < 30; ++h) GetTextWidth(Measuring(c, "Arial", -h), U"x");
    EXPECT_EQ(TextFontCacheCount(), 4u);
    // The limit is global, so the old value is put back for the tests that follow.
    SetTextFontCacheLimit(old);
}

// An underlined or struck-out font draws its stroke along the run, by every way text goes out:
// at advances, at fractional places and through ExtTextOut.
TEST(TextServices, UnderlineAndStrikeOutStrokesAreDrawn) {
    TestKit::EnsureApplication();
    struct Case {
        const char* Name;
        TFontStyle Style;
        int Output;  // 0 advances, 1 positions, 2 ExtTextOut
    };
    const Case cases[] = {
        {"podtržení, posuny", fsUnderline, 0},
        {"podtržení, místa", fsUnderline, 1},
        {"podtržení, ExtTextOut", fsUnderline, 2},
        {"přeškrtnutí, posuny", fsStrikeOut, 0},
        {"přeškrtnutí, ExtTextOut", fsStrikeOut, 2},
    };
    // The unstyled pass is the control: without a stroke the longest ink run stays short, and that
    // same measure proves the stroke in the styled pass.
    for (bool styled : {false, true})
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.Name) + (styled ? "" : ", bez řezu"));
            TBitmap bmp(300, 60);
            TCanvas* c = bmp.Canvas();
            c->Font()->SetName("Times New Roman");
            c->Font()->SetHeight(-27);
            c->Font()->SetColor(clBlack);
            if (styled) c->Font()->SetStyle({k.Style});
            const std::u32string text = U"Vysvědčení";
            std::vector<int> adv(text.size(), 20);
            std::vector<double> at(text.size());
            // Fractional places 20.25 apart; 202.5 is given as the run's whole width.
            for (size_t i = 0; i < at.size(); ++i) at[i] = 20.25 * double(i);
            if (k.Output == 0) TextOutAdvances(c, 10, 10, ETO_CLIPPED, Rect(0, 0, 300, 60), text, adv.data());
            if (k.Output == 1) TextOutPositions(c, 10, 10, ETO_CLIPPED, Rect(0, 0, 300, 60), text, at.data(), 202.5);
            if (k.Output == 2) {
                // Transparent mode keeps the background from being filled, so only glyphs and
                // strokes leave ink.
                SetBkMode(c->Handle(), TRANSPARENT);
                ExtTextOut(c->Handle(), 10, 10, 0, nullptr, "Vysvědčení", &adv);
            }
            int longest = 0, left = 300, right = -1, strokeY = -1, strokeX = -1;
            for (int y = 0; y < 60; ++y)
                for (int x = 0, run = 0; x < 300; ++x) {
                    if (bmp.GetPixel(x, y) == clWhite) {
                        run = 0;
                        continue;
                    }
                    left = std::min(left, x);
                    right = std::max(right, x);
                    if (++run > longest) {
                        longest = run;
                        strokeY = y;
                        strokeX = x - run + 1;
                    }
                }
            ASSERT_GT(right - left, 150) << "the word is drawn";
            if (!styled) {
                // Unstyled, no run may reach 30% of the ink's width; glyph parts alone are too
                // short.
                EXPECT_LT(longest * 10, (right - left) * 3) << longest << " of " << right - left;
                continue;
            }
            // A stroke spans at least 80% of the ink's width.
            EXPECT_GE(longest * 10, (right - left) * 8) << longest << " of " << right - left;
            // Under the word's own baseline, or through its small letters; from where it starts.
            TTextMetric tm;
            GetTextMetrics(c->Handle(), tm);
            // The stroke starts at the output's x of 10.
            EXPECT_NEAR(strokeX, 10, 2);
            if (k.Style == fsUnderline) {
                // Output starts at y 10, so the underline lies between the baseline at 10 + ascent
                // and the cell's bottom at 10 + height.
                EXPECT_GE(strokeY, 10 + tm.tmAscent);
                EXPECT_LT(strokeY, 10 + tm.tmHeight);
            } else {
                // The strike-out lies above the baseline but below a third of the ascent from the
                // top.
                EXPECT_GT(strokeY, 10 + tm.tmAscent / 3);
                EXPECT_LT(strokeY, 10 + tm.tmAscent);
            }
        }
}
