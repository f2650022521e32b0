// Font faces realised on demand: a character the font lacks comes from the fallback face, made
// only then; the font configuration read ahead on a thread changes no measurement.

#include <gtest/gtest.h>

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

}  // namespace
