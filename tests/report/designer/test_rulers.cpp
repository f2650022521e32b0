// The rulers' marks and numbers as a pure function of units, scale and scrolling; the ruler
// and the design scroll box as controls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestKit.h"
#include "report/designer/frxDesgnRulers.h"

namespace {

std::vector<TfrxRulerMark> Marks(
    TfrxRulerUnits units, double scale, int extent, int offset = 0, int start = 0, int digitWidth = 6) {
    TfrxRulerGeometry g;
    g.Units = units;
    g.Scale = scale;
    g.Extent = extent;
    g.Offset = offset;
    g.Start = start;
    return frxRulerMarks(g, [digitWidth](const std::string& t) { return int(t.size()) * digitWidth; });
}

std::vector<std::string> Labels(const std::vector<TfrxRulerMark>& marks) {
    std::vector<std::string> v;
    for (const auto& m : marks)
        if (m.Length == 0) v.push_back(m.Label + "@" + std::to_string(m.At));
    return v;
}

int CountOf(const std::vector<TfrxRulerMark>& marks, int length) {
    int n = 0;
    for (const auto& m : marks) n += m.Length == length;
    return n;
}

TEST(RulerMarks, CentimetresAtFullScaleShowHalvesAndANumberEachCentimetre) {
    // Ten steps are 37.8 pixels: millimetre strokes go, half-centimetre strokes stay.
    const auto marks = Marks(ruCM, 1, 100);
    EXPECT_EQ(Labels(marks), (std::vector<std::string>{"0@0", "1@38", "2@76"}));
    EXPECT_EQ(CountOf(marks, 2), 0);
    EXPECT_EQ(CountOf(marks, 4), 3);  // at 5, 15 and 25 mm
    EXPECT_EQ(marks[1].At, 19);  // 5 mm: Round(18.89765)
    EXPECT_EQ(marks[1].Length, 4);
}

TEST(RulerMarks, CentimetresAtHalfScaleKeepOnlyLongMarksAndSpaceTheNumbers) {
    // Ten steps are 18.9 pixels: only the centimetres remain, each numbered while the widest
    // number ("10", 12 pixels) fits in 0.7 of a centimetre.
    const auto marks = Marks(ruCM, 0.5, 200);
    EXPECT_EQ(CountOf(marks, 2), 0);
    EXPECT_EQ(CountOf(marks, 4), 0);
    EXPECT_EQ(Labels(marks),
        (std::vector<std::string>{
            "0@0", "1@19", "2@38", "3@57", "4@76", "5@94", "6@113", "7@132", "8@151", "9@170", "10@189"}));
    // Wider digits (16 pixels for "10"): every second centimetre is numbered, the others are
    // long strokes; wider than one and a half centimetres: every fourth.
    const auto wide = Marks(ruCM, 0.5, 200, 0, 0, 8);
    EXPECT_EQ(Labels(wide), (std::vector<std::string>{"0@0", "2@38", "4@76", "6@113", "8@151", "10@189"}));
    EXPECT_EQ(CountOf(wide, 6), 5);
    const auto wider = Marks(ruCM, 0.5, 200, 0, 0, 15);
    EXPECT_EQ(Labels(wider), (std::vector<std::string>{"0@0", "4@76", "8@151"}));
}

TEST(RulerMarks, PixelsCountPixelsAndHaveNoShortMarks) {
    const auto one = Marks(ruPixels, 1, 450);
    EXPECT_EQ(Labels(one), (std::vector<std::string>{"0@0", "100@100", "200@200", "300@300", "400@400"}));
    EXPECT_EQ(CountOf(one, 2), 0);
    EXPECT_EQ(CountOf(one, 4), 4);  // 50, 150, 250, 350
    const auto half = Marks(ruPixels, 0.5, 300);
    EXPECT_EQ(Labels(half), (std::vector<std::string>{"0@0", "100@50", "200@100", "300@150", "400@200", "500@250"}));
}

TEST(RulerMarks, ScrollingHidesWhatLiesBeforeThePagesZero) {
    // Offset 30 is where the page starts; scrolled by 40 pixels the origin lies at -10.
    const auto marks = Marks(ruCM, 1, 100, 30, 40);
    ASSERT_FALSE(marks.empty());
    for (const auto& m : marks) EXPECT_GE(m.At, 30);
    EXPECT_EQ(Labels(marks).front(), "2@66");  // 20 mm: Round(75.59) - 10
}

TEST(RulerMarks, ThePositionMarkFollowsTheUnits) {
    TfrxRulerGeometry g;
    g.Offset = 20;
    g.Units = ruCM;
    EXPECT_EQ(frxRulerPositionAt(g, 2.5), 20 + 94);  // 25 mm
    g.Units = ruPixels;
    g.Scale = 2;
    EXPECT_EQ(frxRulerPositionAt(g, 10), 40);
    g.Start = 100;  // scrolled past it
    EXPECT_EQ(frxRulerPositionAt(g, 10), -1);
}

TEST(RulerMarks, ANonPositiveScaleDrawsNothing) {
    EXPECT_TRUE(Marks(ruCM, 0, 100).empty());
    EXPECT_TRUE(Marks(ruPixels, -1, 100).empty());
}

// --- controls ------------------------------------------------------------------------------

class ScrollBoxKeys : public ::testing::Test {
protected:
    // A windowed child that records the keys it gets.
    class Recorder : public TCustomControl {
    public:
        explicit Recorder(TComponent* owner) : TCustomControl(owner) {}
        std::vector<std::string> Got;

    protected:
        void KeyDown(WORD& key, TShiftState) override { Got.push_back("down " + std::to_string(key)); }
        void KeyUp(WORD& key, TShiftState) override { Got.push_back("up " + std::to_string(key)); }
        void KeyPress(char32_t& key) override { Got.push_back("press " + std::to_string(int(key))); }
    };
    ScrollBoxKeys() { TestKit::EnsureApplication(); }
    TComponent Owner{nullptr};
};

TEST_F(ScrollBoxKeys, WantsArrowsAndTabAndHandsEveryKeyToItsChildren) {
    auto* form = new TForm(&Owner);
    form->SetBounds(0, 0, 300, 200);
    auto* box = new TfrxScrollBox(form);
    box->SetParent(form);
    box->SetBounds(0, 0, 300, 200);
    auto* a = new Recorder(form);
    a->SetParent(box);
    auto* b = new Recorder(form);
    b->SetParent(box);
    TestKit::ShowAndActivate(form);
    EXPECT_EQ(box->Perform(WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS | DLGC_WANTTAB));
    box->SetFocus();
    TestKit::ProcessEvents();
    TestKit::Key(Qt::Key_Down);
    TestKit::Key(Qt::Key_A, Qt::NoModifier, "a");
    const std::vector<std::string> expected{"down 40", "up 40", "down 65", "press 97", "up 65"};
    EXPECT_EQ(a->Got, expected);
    EXPECT_EQ(b->Got, expected);
    form->Hide();
}

}  // namespace
