// The font families with their TrueType flag and character sets, and the end of a move or size
// that the window system made, told once as WM_EXITSIZEMOVE.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <set>

#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/TestKit.h"

namespace {

TEST(FontFamilies, OutlineFontsAreTrueTypeWithTheirCharsets) {
    TestKit::EnsureApplication();
    const std::vector<TFontFamily> families = EnumFontFamilies();
    ASSERT_FALSE(families.empty());
    EXPECT_TRUE(std::is_sorted(
        families.begin(), families.end(), [](const TFontFamily& a, const TFontFamily& b) { return a.Name < b.Name; }));
    auto it = std::find_if(
        families.begin(), families.end(), [](const TFontFamily& f) { return f.Name == "DejaVu Sans"; });
    ASSERT_NE(it, families.end());
    EXPECT_EQ(it->FontType, TRUETYPE_FONTTYPE);
    // Latin letters with Czech accents, and Cyrillic.
    for (TFontCharset cs : {ANSI_CHARSET, EASTEUROPE_CHARSET, TFontCharset(204)})
        EXPECT_NE(std::find(it->Charsets.begin(), it->Charsets.end(), cs), it->Charsets.end()) << int(cs);
    EXPECT_TRUE(std::is_sorted(it->Charsets.begin(), it->Charsets.end()));
}

// The screen's font list names each family once by its own name, as the enumeration does:
// no foundry Qt adds where two foundries make a family ("P052 [UKWN]"), no generic name ("Serif")
// that is no family; a name of either kind still finds its family.
TEST(FontFamilies, TheScreenListNamesEachFamilyOnceByItsOwnName) {
    TestKit::EnsureApplication();
    std::vector<std::string> listed;
    for (int i = 0; i < Screen->Fonts()->Count(); ++i) listed.push_back(Screen->Fonts()->Strings(i));
    std::vector<std::string> families;
    for (const TFontFamily& f : EnumFontFamilies()) families.push_back(f.Name);
    EXPECT_EQ(listed, families);
    for (const std::string& f : listed) {
        EXPECT_EQ(f.find(" ["), std::string::npos) << f;
        EXPECT_TRUE(FontInstalled(f)) << f;
        EXPECT_EQ(MapFontName(f), f) << f;
    }
    for (const char* generic : {"Serif", "Sans Serif", "Monospace"})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), generic), 0) << generic;
    EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end());
    ASSERT_NE(std::find(listed.begin(), listed.end(), "P052"), listed.end()) << "the URW faces are installed";
    EXPECT_EQ(MapFontName("P052 [UKWN]"), "P052");
    EXPECT_EQ(MapFontName("nimbus sans [URW ]"), "Nimbus Sans");
    EXPECT_EQ(FontFamilyName("P052 [urw]"), "P052");
    EXPECT_EQ(MapFontName("Arial"), "Liberation Sans");
    EXPECT_TRUE(FontHasFace("Arial"));
    EXPECT_FALSE(FontInstalled("Arial"));
    EXPECT_FALSE(FontHasFace("Písmo, které není"));
}

// The families listed are those Qt says it has, each by its own name, and every one it has is
// listed but the generic names (which Qt may take for a family where the font configuration's
// first choice for them is installed).
TEST(FontFamilies, TheListedFamiliesAreThoseQtHas) {
    TestKit::EnsureApplication();
    std::set<std::string> has;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::hasFamily(family)) has.insert(FontFamilyName(family.toStdString()));
    ASSERT_NE(has.count("P052"), 0u) << "the URW faces are installed";
    std::set<std::string> listed;
    for (const TFontFamily& f : EnumFontFamilies()) listed.insert(f.Name);
    for (const std::string& f : listed) EXPECT_NE(has.count(f), 0u) << f;
    for (const std::string& f : has)
        if (f != "Serif" && f != "Sans Serif" && f != "Monospace") EXPECT_NE(listed.count(f), 0u) << f;
}

// A move or size the window system made waits for stillness to be told as its end: the
// window's one-shot timer runs until then.
bool MoveSizeEndPending(TForm& form) {
    for (const QTimer* t : form.OuterWidget()->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (t->isSingleShot() && t->isActive()) return true;
    return false;
}

TEST(MoveSizeEnd, AWindowSystemMoveOrSizeEndsWithOneExitSizeMove) {
    TestKit::EnsureApplication();
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    TestKit::ShowAndActivate(&form);
    // Whatever the showing moved has ended before the messages are counted.
    ASSERT_TRUE(TestKit::WaitFor([&] { return !MoveSizeEndPending(form); }));
    TestKit::TMessageSpy spy(&form);
    auto exits = [&] {
        const std::vector<UINT> ids = spy.Ids();
        return std::count(ids.begin(), ids.end(), UINT(WM_EXITSIZEMOVE));
    };
    // The program's own moves are no user's drag.
    form.SetBounds(120, 110, 320, 210);
    TestKit::ProcessEvents();
    EXPECT_FALSE(MoveSizeEndPending(form)) << "the program's own move waits for an end";
    EXPECT_EQ(exits(), 0);
    // A drag: several moves and a resize by the window system, then stillness.
    for (int i = 1; i <= 5; ++i) form.OuterWidget()->move(120 + 10 * i, 110 + 5 * i);
    form.OuterWidget()->resize(340, 230);
    TestKit::ProcessEvents();
    EXPECT_EQ(exits(), 0);
    EXPECT_TRUE(MoveSizeEndPending(form));
    // Stillness ends it: once, whenever the end's timer gets its turn.
    EXPECT_TRUE(TestKit::WaitFor([&] { return exits() > 0; }));
    TestKit::ProcessEvents();
    EXPECT_EQ(exits(), 1);
    EXPECT_EQ(form.GetWidth(), 340);
}

}  // namespace
