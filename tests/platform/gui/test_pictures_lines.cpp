// Picture loading from blob data, an empty loaded metafile, the rounded rectangle's corners
// and one-pixel lines on a vector device.

#include <gtest/gtest.h>

#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

#include "CanvasTestUtil.h"
#include "platform/classes/Streams.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"

namespace {
// Serialises a 3 by 2 bitmap of one colour with the bitmap's own SaveToStream, so the bytes are in
// whatever format TBitmap writes; callers check only the width of 3 and the pixel colour after
// reloading.
std::string BitmapBytes(TColor colour) {
    auto b = MakeBitmap(3, 2, colour);
    TStringStream s;
    b->SaveToStream(&s);
    return s.DataString();
}

// Emits the low n bytes of v, least significant first: Le(1440, 2) gives the bytes 0xA0, 0x05, and
// Le(0x300, 2) gives 0x00, 0x03.
std::string Le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(char((v >> (8 * i)) & 255));
    return s;
}

// A placeable metafile of 1 x 0.5 inch that holds nothing but its end record.
std::string PlaceableWmf() {
    // The header is built field by field; its extents of 1440 by 720 units, at the 1440 units per
    // inch given next, make the 1 x 0.5 inch frame that the metafile test expects as 96 by 48
    // pixels.
    std::string s = Le(0x9AC6CDD7u, 4) + Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(1440, 2) + Le(720, 2) + Le(1440, 2) +
        Le(0, 4) + Le(0, 2);
    s += Le(1, 2) + Le(9, 2) + Le(0x300, 2) + Le(12, 4) + Le(0, 2) + Le(3, 4) + Le(0, 2);
    // The closing six bytes are the end record; the save round trip compares the whole string byte
    // for byte, so every byte here is also an expectation.
    s += Le(3, 4) + Le(0, 2);
    return s;
}

// Eight bytes: two 16-bit words, then the 32-bit count of the bytes that follow; LoadFromBlob
// skips these eight bytes only when that count equals what remains of the stream.
std::string FieldHeader(size_t size) { return Le(1, 2) + Le(0x100, 2) + Le(uint32_t(size), 4); }
}  // namespace

TEST(PictureBlob, FieldHeaderCountsOnlyWithItsExactLength) {
    const std::string bmp = BitmapBytes(clRed);
    // Strings with embedded zero bytes are built with an explicit length (14, 8), because a plain
    // C string would stop at the first zero.
    struct Case {
        const char* what;
        std::string data;
        bool loads;
    } cases[] = {
        {"plain bitmap", bmp, true},
        {"header with the right length", FieldHeader(bmp.size()) + bmp, true},
        {"header with a wrong length is image data", FieldHeader(bmp.size() + 1) + bmp, false},
        {"icon-like second word but no icon header", std::string("\x07\x00\x01\x00\x00\x00junkjunk", 14), false},
        {"a PNG file is no picture kind of ours", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'x'), false},
    };
    // Each case gets a fresh picture and stream. A header whose count is off by one is not
    // skipped, so its bytes are read as image data and no known kind matches, which gives
    // EInvalidGraphic just like the PNG signature.
    for (const Case& c : cases) {
        TPicture p;
        TStringStream s(c.data);
        if (c.loads) {
            EXPECT_NO_THROW(p.LoadFromBlob(&s)) << c.what;
            EXPECT_EQ(p.GetWidth(), 3) << c.what;
        } else {
            EXPECT_THROW(p.LoadFromBlob(&s), EInvalidGraphic) << c.what;
        }
    }
    // An empty stream is no error: it leaves the picture empty instead of throwing.
    TPicture p;
    TStringStream empty;
    p.LoadFromBlob(&empty);
    EXPECT_TRUE(p.Empty());
}

// A blob field holding the header-prefixed bitmap assigns as a TBitmap with its pixels intact;
// after the field is cleared and posted, the same Assign empties the picture.
TEST(PictureBlob, AssignFromABlobField) {
    EnsureGuiApp();
    TMemDataSet ds;
    ds.FieldDefs()->Add("Obr", ftGraphic);
    ds.Open();
    ds.Append();
    // The static_cast relies on an ftGraphic field definition producing a TBlobField.
    auto* field = static_cast<TBlobField*>(ds.FieldByName("Obr"));
    // The header's count is the size of the bitmap bytes appended after it, the same layout the
    // first test showed as loadable.
    TStringStream in(FieldHeader(BitmapBytes(clBlue).size()) + BitmapBytes(clBlue));
    field->LoadFromStream(&in);
    ds.Post();
    TPicture p;
    p.Assign(field);
    ASSERT_NE(dynamic_cast<TBitmap*>(p.GetGraphic()), nullptr);
    EXPECT_EQ(static_cast<TBitmap*>(p.GetGraphic())->GetPixel(1, 1), clBlue);
    ds.Edit();
    field->Clear();
    ds.Post();
    p.Assign(field);
    EXPECT_TRUE(p.Empty());
}

// A placeable metafile whose only record is the end record still loads as a TMetafile. It reports
// CanRender, keeps its 96 by 48 pixel size, saves back unchanged and draws nothing.
TEST(Metafile, ALoadedFileWithNothingToDrawIsKeptAndDrawsNothing) {
    TPicture p;
    TStringStream s(PlaceableWmf());
    p.LoadFromStream(&s);
    auto* mf = dynamic_cast<TMetafile*>(p.GetGraphic());
    ASSERT_NE(mf, nullptr);
    EXPECT_TRUE(mf->CanRender());
    EXPECT_EQ(mf->GetWidth(), 96);
    EXPECT_EQ(mf->GetHeight(), 48);
    TStringStream out;
    mf->SaveToStream(&out);
    EXPECT_EQ(out.DataString(), PlaceableWmf());
    auto b = MakeBitmap(40, 40);
    // The metafile is stretched over the whole 40 by 40 bitmap; the three probes at edge, centre
    // and lower half must all read clWhite afterwards.
    b->Canvas()->StretchDraw(Rect(0, 0, 40, 40), mf);
    for (TPoint at : {TPoint{0, 20}, TPoint{20, 20}, TPoint{10, 30}}) EXPECT_EQ(b->GetPixel(at.X, at.Y), clWhite);
    // A default-constructed metafile that has never been loaded also reports CanRender.
    TMetafile recorded;
    EXPECT_TRUE(recorded.CanRender());
}

// RoundRect(0, 0, 100, 40, 10, 10) treats right and bottom as exclusive, so the outline runs along
// x = 99 and y = 39. The 10 by 10 corner ellipse cuts away the extreme corner pixels, and the fill
// must stay inside the arc.
TEST(Shapes, RoundRectCornersFollowTheCornerEllipse) {
    auto b = MakeBitmap(110, 50);
    TCanvas* c = b->Canvas();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clYellow);
    c->RoundRect(0, 0, 100, 40, 10, 10);
    // The fill never leaks outside the rounded outline.
    for (TPoint p : {Point(0, 0), Point(1, 1), Point(0, 1), Point(1, 0), Point(99, 39), Point(98, 38)})
        EXPECT_NE(b->GetPixel(p.X, p.Y), clYellow) << p.X << "," << p.Y;
    struct Px {
        int x, y;
        TColor colour;
    } table[] = {
        {0, 0, clWhite}, {99, 39, clWhite},  // corners cut away
        {50, 0, clBlack}, {0, 20, clBlack}, {99, 20, clBlack}, {50, 39, clBlack},  // edges
        {100, 20, clWhite}, {50, 40, clWhite},  // right and bottom excluded
        {50, 20, clYellow}, {3, 3, clYellow},  // filled, the fill reaches into the corner arc
    };
    // Each table row is probed independently; for example (3, 3) lies inside the corner arc and
    // must already be fill colour, while (0, 0) outside it stays the background white.
    for (const Px& p : table) EXPECT_EQ(b->GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

namespace {
// A paint device whose engine is no raster engine: it notes what it is asked to draw.
class TRecordingEngine : public QPaintEngine {
public:
    // Claiming every feature lets QPainter hand primitives to this engine as they are, instead of
    // emulating them with other calls.
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Each overload adds the number of primitives it is given, so a call drawing several lines at
    // once counts them all.
    void drawLines(const QLineF*, int n) override { lines += n; }
    void drawLines(const QLine*, int n) override { lines += n; }
    void drawPoints(const QPointF*, int n) override { points += n; }
    void drawPoints(const QPoint*, int n) override { points += n; }
    void drawRects(const QRectF*, int n) override { rects += n; }
    void drawRects(const QRect*, int n) override { rects += n; }
    // Paths and polygons count one per call, whatever their size.
    void drawPath(const QPainterPath&) override { ++paths; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++paths; }
    // Reporting User instead of Raster makes this a non-raster target, which is what the
    // vector-device test relies on.
    Type type() const override { return QPaintEngine::User; }
    int lines = 0, points = 0, rects = 0, paths = 0;
};
class TRecordingDevice : public QPaintDevice {
public:
    // The method is const but must return a modifiable engine, hence the mutable member.
    QPaintEngine* paintEngine() const override { return &engine; }
    // Reports 200 by 200 pixels at 96 dpi, matching the rectangle the canvas is attached with;
    // every other metric reads as 0.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 200;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }
    mutable TRecordingEngine engine;
};
}  // namespace

// Dashed, dotted and diagonal one-pixel lines must reach the engine as a few lines, rectangles or
// paths. None may arrive as points, and the count of pieces must stay under 40 rather than growing
// with the length in pixels.
TEST(Canvas, OnePixelDashesAndDiagonalsAreLinesOnAVectorDevice) {
    EnsureGuiApp();
    struct Case {
        const char* what;
        TPenStyle style;
        TPoint to;
    } cases[] = {
        {"dashed horizontal", psDash, {100, 10}},
        {"dotted vertical", psDot, {10, 100}},
        {"solid diagonal", psSolid, {90, 60}},
        {"dash-dot diagonal", psDashDot, {90, 60}},
    };
    for (const Case& c : cases) {
        // A fresh device per case starts all four counters at zero.
        TRecordingDevice device;
        QPainter painter(&device);
        TCanvas canvas;
        CanvasPaint::Attach(&canvas, &painter, Rect(0, 0, 200, 200));
        canvas.Pen()->SetStyle(c.style);
        canvas.Brush()->SetStyle(bsClear);
        canvas.MoveTo(10, 10);
        canvas.LineTo(c.to.X, c.to.Y);
        // The canvas is detached while the painter is still active; only after painter.end() are
        // the counters read.
        canvas.Detach();
        painter.end();
        EXPECT_EQ(device.engine.points, 0) << c.what;
        EXPECT_GT(device.engine.lines + device.engine.rects + device.engine.paths, 0) << c.what;
        // A dash pattern of 18/6 over 90 pixels gives a handful of pieces, never one per pixel.
        EXPECT_LT(device.engine.lines + device.engine.rects + device.engine.paths, 40) << c.what;
    }
}
