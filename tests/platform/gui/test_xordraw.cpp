// Drawing outside a paint: XOR shapes on a control's layer survive its repaints and vanish
// exactly when drawn again.
#include <gtest/gtest.h>

#include "platform/gui/XorDraw.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;

namespace {

// White, with a red square at (40, 40)-(60, 60); counts its paints.
class TPaintedBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        Canvas()->Brush()->SetColor(clWhite);
        Canvas()->FillRect(GetClientRect());
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(Rect(40, 40, 60, 60));
    }
};

class XorDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Form = new TForm(&Owner);
        Form->SetBounds(0, 0, 300, 200);
        Box = new TPaintedBox(Form);
        Box->SetParent(Form);
        Box->SetBounds(10, 10, 200, 120);
        ShowAndActivate(Form);
    }
    void TearDown() override {
        Form->Hide();
        ProcessEvents();
    }
    QImage Shot() {
        ProcessEvents();
        return Grab(Box);
    }
    void Band(TPenStyle style) {
        TXorDraw d(Box);
        d.Canvas()->Pen()->SetColor(TColor(0xC0C0C0));
        d.Canvas()->Pen()->SetStyle(style);
        d.Canvas()->Rectangle(20, 20, 101, 81);
    }
    TComponent Owner{nullptr};
    TForm* Form = nullptr;
    TPaintedBox* Box = nullptr;
};

TEST_F(XorDrawTest, ShapeInvertsWhatLiesUnderAndRedrawingErasesItExactly) {
    const QImage before = Shot();
    Band(psSolid);
    const QImage drawn = Shot();
    EXPECT_TRUE(XorLayerHoldsDrawing(Box));
    // White ^ silver = (63, 63, 63) on the frame; red ^ silver where the frame crosses nothing
    // red; inside the frame nothing changes.
    EXPECT_EQ(drawn.pixelColor(20, 30), QColor(63, 63, 63));
    EXPECT_EQ(drawn.pixelColor(100, 30), QColor(63, 63, 63));
    EXPECT_EQ(drawn.pixelColor(50, 80), QColor(63, 63, 63));
    EXPECT_EQ(drawn.pixelColor(50, 81), QColor(255, 255, 255));  // bottom edge excluded
    EXPECT_EQ(drawn.pixelColor(50, 50), QColor(255, 0, 0));
    EXPECT_EQ(drawn.pixelColor(30, 30), QColor(255, 255, 255));
    Band(psSolid);
    EXPECT_FALSE(XorLayerHoldsDrawing(Box));
    EXPECT_EQ(Shot(), before);
}

TEST_F(XorDrawTest, RepaintUnderneathKeepsTheShapeAndClearingDropsIt) {
    const QImage before = Shot();
    Band(psDot);
    const QImage drawn = Shot();
    const int paints = Box->Paints;
    Box->Invalidate();
    EXPECT_EQ(Shot(), drawn);
    EXPECT_GT(Box->Paints, paints);
    // A dotted frame leaves gaps: not every pixel of the top edge changed.
    int changed = 0;
    for (int x = 20; x <= 100; ++x) changed += drawn.pixelColor(x, 20) != QColor(255, 255, 255);
    EXPECT_GT(changed, 20);
    EXPECT_LT(changed, 81);
    ClearXorLayer(Box);
    EXPECT_EQ(Shot(), before);
}

TEST_F(XorDrawTest, ResizedControlStartsWithAnEmptyLayer) {
    Band(psSolid);
    Box->SetBounds(10, 10, 220, 140);
    EXPECT_FALSE(XorLayerHoldsDrawing(Box));
    const QImage img = Shot();
    EXPECT_EQ(img.pixelColor(20, 30), QColor(255, 255, 255));
}

}  // namespace
