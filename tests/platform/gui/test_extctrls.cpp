// Panel, bevel, image, shape, radio group, splitter and timer.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>

#include "platform/gui/ExtCtrls.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;

namespace {

class ExtCtrlsTest : public formstest::FormFixture {
protected:
    ExtCtrlsTest() : FormFixture(400, 300) {}
    void SetUp() override {
        FormFixture::SetUp();
        // The form is painted white so that pixel tests can tell the form showing through a
        // control, as beside the circle or behind a transparent image, from what the control draws
        // itself.
        Form->SetColor(clWhite);
    }
    // Both helpers mask off the alpha byte, so a grabbed pixel and a TColor compare as plain
    // 0xRRGGBB values.
    static QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
    static QRgb Rgb(TColor c) { return ToQColor(c).rgb() & 0xFFFFFF; }
};

TEST_F(ExtCtrlsTest, PanelBevelsAndBorderNarrowTheAlignedArea) {
    struct Case {
        TPanelBevel Outer, Inner;
        int BevelWidth, BorderWidth;
        int Inset;
    };
    // Inset is the border width plus the bevel width once for each bevel that is not bvNone.
    // Raised over lowered at width 2 gives 2+2=4, and lowered at width 1 with border 5 gives 6.
    // bvSpace at width 3 with border 1 gives 4, so a space bevel takes room like a drawn one.
    const Case cases[] = {
        {bvNone, bvNone, 1, 0, 0},
        {bvRaised, bvNone, 1, 0, 1},
        {bvRaised, bvLowered, 2, 0, 4},
        {bvLowered, bvNone, 1, 5, 6},
        {bvNone, bvSpace, 3, 1, 4},
    };
    for (const Case& c : cases) {
        auto* p = Add<TPanel>(0, 0, 200, 100);
        p->SetBevelOuter(c.Outer);
        p->SetBevelInner(c.Inner);
        p->SetBevelWidth(c.BevelWidth);
        p->SetBorderWidth(c.BorderWidth);
        auto* child = Add<TPanel>(0, 0, 10, 10, p);
        child->SetAlign(alClient);
        EXPECT_EQ(child->GetBoundsRect(), Rect(c.Inset, c.Inset, 200 - c.Inset, 100 - c.Inset)) << c.Inset;
        delete p;
    }
}

TEST_F(ExtCtrlsTest, PanelsAlignedTopAndClientAsTheMainWindowStacksThem) {
    auto* top = Add<TPanel>(0, 0, 100, 95);
    top->SetAlign(alTop);
    // The second alTop panel stacks below the first, from 95 to 95+60=155. The alClient panel then
    // takes the rest of the client area from 155 down.
    auto* buttons = Add<TPanel>(0, 0, 100, 60);
    buttons->SetAlign(alTop);
    auto* rest = Add<TPanel>(0, 0, 10, 10);
    rest->SetAlign(alClient);
    const int w = Form->GetClientWidth();
    EXPECT_EQ(top->GetBoundsRect(), Rect(0, 0, w, 95));
    EXPECT_EQ(buttons->GetBoundsRect(), Rect(0, 95, w, 155));
    EXPECT_EQ(rest->GetBoundsRect(), Rect(0, 155, w, Form->GetClientHeight()));
}

TEST_F(ExtCtrlsTest, PanelPaintsItsColourBevelAndCaption) {
    auto* p = Add<TPanel>(10, 10, 200, 60);
    p->SetColor(clYellow);
    p->SetCaption("Přejete si opravdu smazat?");
    ShowAndActivate(Form);
    QImage img = Grab(p);
    EXPECT_EQ(At(img, 0, 0), Rgb(clBtnHighlight));  // raised: light top-left
    EXPECT_EQ(At(img, 199, 59), Rgb(clBtnShadow));  // dark bottom-right
    EXPECT_EQ(At(img, 4, 4), Rgb(clYellow));
    bool text = false;  // some dark pixels of the caption in the middle band
    for (int x = 20; x < 180 && !text; ++x)
        for (int y = 20; y < 40 && !text; ++y) text = qGray(img.pixel(x, y)) < 100;
    EXPECT_TRUE(text);
    // Without the outer bevel the yellow fill reaches the corner pixel.
    p->SetBevelOuter(bvNone);
    ProcessEvents();
    img = Grab(p);
    EXPECT_EQ(At(img, 0, 0), Rgb(clYellow));
}

TEST_F(ExtCtrlsTest, PanelCaptionFollowsAlignment) {
    struct Case {
        TAlignment Alignment;
        int MinLeft, MaxLeft;
    };
    // These are the allowed columns for the caption's leftmost dark pixel in the 200-wide panel:
    // near the left edge, around the middle, and in the right part.
    const Case cases[] = {{taLeftJustify, 0, 12}, {taCenter, 70, 100}, {taRightJustify, 140, 199}};
    auto* p = Add<TPanel>(10, 10, 200, 40);
    p->SetCaption("Tisk");
    ShowAndActivate(Form);
    for (const Case& c : cases) {
        p->SetAlignment(c.Alignment);
        ProcessEvents();
        const QImage img = Grab(p);
        // Columns are scanned left to right, stopping at the first column with a pixel darker than
        // gray 100, which marks the caption's left edge. If no such pixel is found, left stays -1
        // and fails the lower bound.
        int left = -1;
        for (int x = 2; x < 198 && left < 0; ++x)
            for (int y = 5; y < 35 && left < 0; ++y)
                if (qGray(img.pixel(x, y)) < 100) left = x;
        EXPECT_GE(left, c.MinLeft) << int(c.Alignment);
        EXPECT_LE(left, c.MaxLeft) << int(c.Alignment);
    }
}

TEST_F(ExtCtrlsTest, BevelShapesDrawTheirLines) {
    struct Case {
        TBevelShape Shape;
        TBevelStyle Style;
        TPoint Dark, Light;
    };
    // Dark is the expected shadow pixel and Light the highlight pixel, in the 40 x 20 bevel's
    // coordinates. A lowered top line puts shadow on row 0 over highlight on row 1, and raised
    // swaps them. The lowered box shows shadow in column 0 and highlight in column 39.
    const Case cases[] = {
        {bsTopLine, bsLowered, {10, 0}, {10, 1}},
        {bsTopLine, bsRaised, {10, 1}, {10, 0}},
        {bsBottomLine, bsLowered, {10, 18}, {10, 19}},
        {bsLeftLine, bsLowered, {0, 10}, {1, 10}},
        {bsBox, bsLowered, {0, 5}, {39, 5}},
    };
    auto* b = Add<TBevel>(10, 10, 40, 20);
    ShowAndActivate(Form);
    for (const Case& c : cases) {
        b->SetShape(c.Shape);
        b->SetStyle(c.Style);
        ProcessEvents();
        const QImage img = Grab(b);
        EXPECT_EQ(At(img, c.Dark.X, c.Dark.Y), Rgb(clBtnShadow)) << int(c.Shape) << " " << int(c.Style);
        EXPECT_EQ(At(img, c.Light.X, c.Light.Y), Rgb(clBtnHighlight)) << int(c.Shape) << " " << int(c.Style);
    }
}

TEST_F(ExtCtrlsTest, ImagePlacesItsPicture) {
    struct Case {
        bool Stretch, Center, AutoSize;
        TRect Control, Dest;
    };
    // The picture is 20 x 10 in an 80 x 60 control. Centred, it lands at ((80-20)/2, (60-10)/2) =
    // (30, 25), and stretched, it fills the control. With auto size the control itself shrinks to
    // the picture, giving bounds 5, 5, 20, 10.
    const Case cases[] = {
        {false, false, false, Bounds(5, 5, 80, 60), Rect(0, 0, 20, 10)},
        {false, true, false, Bounds(5, 5, 80, 60), Bounds(30, 25, 20, 10)},
        {true, false, false, Bounds(5, 5, 80, 60), Rect(0, 0, 80, 60)},
        {false, false, true, Bounds(5, 5, 20, 10), Rect(0, 0, 20, 10)},
    };
    for (const Case& c : cases) {
        auto* i = Add<TImage>(5, 5, 80, 60);
        i->SetStretch(c.Stretch);
        i->SetCenter(c.Center);
        i->SetAutoSize(c.AutoSize);
        TBitmap pic(20, 10);
        i->GetPicture()->SetGraphic(&pic);
        EXPECT_EQ(i->GetBoundsRect(), c.Control);
        EXPECT_EQ(i->DestRect(), c.Dest);
        delete i;
    }
}

TEST_F(ExtCtrlsTest, TransparentImageShowsItsParentThroughTheKeyColour) {
    auto* i = Add<TImage>(10, 10, 20, 20);
    TBitmap pic(20, 20);
    pic.Canvas()->Brush()->SetColor(clBlue);
    pic.Canvas()->FillRect(Rect(0, 0, 20, 20));
    pic.Canvas()->Brush()->SetColor(clRed);
    pic.Canvas()->FillRect(Rect(5, 5, 15, 15));
    i->GetPicture()->SetGraphic(&pic);
    int clicks = 0;
    i->OnClick = [&](TObject*) { ++clicks; };
    ShowAndActivate(Form);
    // Before transparency is switched on, the blue outer pixel is drawn as it is.
    EXPECT_EQ(At(Grab(i), 1, 1), Rgb(clBlue));
    i->SetTransparent(true);  // the bottom-left pixel's blue disappears
    ProcessEvents();
    const QImage img = Grab(i);
    // The key colour is taken out, so the white form shows at (1,1) while the red centre stays.
    EXPECT_EQ(At(img, 1, 1), Rgb(clWhite));
    EXPECT_EQ(At(img, 10, 10), Rgb(clRed));
    // A click on the opaque centre still reaches OnClick.
    TestKit::Click(i, Point(10, 10));
    ProcessEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ExtCtrlsTest, ShapeFillsWithItsBrush) {
    auto* s = Add<TShape>(10, 10, 60, 30);
    s->GetBrush()->SetColor(clLime);
    s->SetShape(stCircle);
    ShowAndActivate(Form);
    const QImage img = Grab(s);
    EXPECT_EQ(At(img, 30, 15), Rgb(clLime));
    EXPECT_EQ(At(img, 2, 2), Rgb(clWhite));  // outside the circle: the form
}

TEST_F(ExtCtrlsTest, RadioGroupKeepsOneItemAndReportsChanges) {
    auto* g = Add<TRadioGroup>(10, 10, 200, 100);
    g->SetCaption("Vyberte pololetí pro tisk");
    int clicks = 0;
    g->OnClick = [&](TObject*) { ++clicks; };
    g->GetItems()->Add("První pololetí");
    g->GetItems()->Add("Druhé pololetí");
    ASSERT_EQ(g->ButtonCount(), 2);
    EXPECT_EQ(g->GetItemIndex(), -1);
    // Setting ItemIndex from code already fires OnClick, which is why the user click below brings
    // the count to 2.
    g->SetItemIndex(0);
    EXPECT_TRUE(g->Buttons(0)->GetChecked());
    EXPECT_EQ(clicks, 1);
    ShowAndActivate(Form);
    TestKit::Click(g->Buttons(1), Point(5, 5));
    ProcessEvents();
    EXPECT_EQ(g->GetItemIndex(), 1);
    EXPECT_FALSE(g->Buttons(0)->GetChecked());
    EXPECT_EQ(clicks, 2);
    g->GetItems()->Delete(1);  // the selected item goes: the index follows
    EXPECT_EQ(g->ButtonCount(), 1);
    EXPECT_EQ(g->GetItemIndex(), 0);
}

TEST_F(ExtCtrlsTest, SplitterResizesItsNeighbourWithinMinSize) {
    auto* left = Add<TPanel>(0, 0, 100, 10);
    left->SetAlign(alLeft);
    auto* split = Add<TSplitter>(100, 0, 4, 10);
    split->SetAlign(alLeft);
    split->SetMinSize(40);
    auto* rest = Add<TPanel>(0, 0, 10, 10);
    rest->SetAlign(alClient);
    int moved = 0;
    split->OnMoved = [&](TObject*) { ++moved; };
    ShowAndActivate(Form);
    // The splitter resizes the control it finds beside it, which here is the alLeft panel on its
    // left.
    ASSERT_EQ(split->FindControl(), left);
    // Each drag starts from where the last left it; the result is kept between MinSize and
    // what leaves MinSize to the client panel.
    auto drag = [&](int dx) {
        MouseDown(split, Point(1, 5));
        MouseMove(split, Point(1 + dx, 5), Qt::LeftButton);
        MouseUp(split, Point(1 + dx, 5));
        ProcessEvents();
        return left->GetWidth();
    };
    // The first drag gives 100+30=130. Then 130-200 would be negative and is held at MinSize 40.
    // Finally a drag of 1000 is held where the client panel keeps its 40.
    EXPECT_EQ(drag(30), 130);
    EXPECT_EQ(drag(-200), 40);
    const int most = left->GetWidth() + rest->GetWidth() - 40;
    EXPECT_EQ(drag(1000), most);
    // OnMoved fires once for each drag, clamped drags included.
    EXPECT_EQ(moved, 3);
    EXPECT_GE(rest->GetWidth(), 40);
}

TEST_F(ExtCtrlsTest, TimerFiresWhileEnabled) {
    TTimer t(nullptr);
    int ticks = 0;
    t.OnTimer = [&](TObject*) { ++ticks; };
    // No SetEnabled call is made before this check: the timer counts as running once a non-zero
    // interval is set.
    t.SetInterval(10);
    EXPECT_TRUE(t.Running());
    EXPECT_TRUE(TestKit::WaitFor([&] { return ticks >= 2; }));
    t.SetEnabled(false);
    EXPECT_FALSE(t.Running());
    const int before = ticks;
    // Stopped: five intervals pass without a tick (a slow machine can only let this pass).
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 50) Application->ProcessMessages();
    EXPECT_EQ(ticks, before);
    t.SetInterval(0);
    t.SetEnabled(true);  // no interval: no timer
    EXPECT_FALSE(t.Running());
}

TEST_F(ExtCtrlsTest, TimerBeingLoadedStartsWhenLoaded) {
    TTimer t(nullptr);
    // While loading, the interval and the enabled flag are only recorded; Loaded is what starts
    // the timer.
    t.BeginLoading();
    t.SetInterval(50);
    t.SetEnabled(true);
    EXPECT_FALSE(t.Running());
    t.Loaded();
    EXPECT_TRUE(t.Running());
}

TEST_F(ExtCtrlsTest, TimerHandlerExceptionReachesTheApplication) {
    TTimer t(nullptr);
    t.SetInterval(5);
    const int before = Application->ExceptionCount();
    // The handler turns the timer off before throwing, so the wait below ends after the throwing
    // tick. The test expects the application's exception count to grow by exactly one.
    t.OnTimer = [&](TObject*) {
        t.SetEnabled(false);
        throw Exception("chyba časovače");
    };
    TModalAnswerer answer;
    EXPECT_TRUE(TestKit::WaitFor([&] { return !t.GetEnabled(); }));
    EXPECT_EQ(Application->ExceptionCount(), before + 1);
}

}  // namespace
