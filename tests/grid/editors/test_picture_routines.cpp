// Pictures in BLOB values: the 8-byte header rule, short and non-string values, damaged bytes
// (raised by a load, swallowed by painting), the bytes of a picture, the read-only stream and
// the proportional fit.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "grid/editors/dxPictureRoutines.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Saves a w x h bitmap to a memory stream and returns the stream's bytes as they would sit in a
// BLOB value.
std::string BitmapBytes(int w, int h) {
    TBitmap b(w, h);
    TMemoryStream s;
    b.SaveToStream(&s);
    return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
}

// Converts a w x h bitmap to JPEG through Assign, so the cases have a second graphic format whose
// bytes differ from a bitmap's.
std::string JpegBytes(int w, int h) {
    TBitmap b(w, h);
    TJPEGImage j;
    j.Assign(&b);
    TMemoryStream s;
    j.SaveToStream(&s);
    return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
}

// The header some databases put before a graphic: 1, 0x0100 and the size of the rest.
std::string Header(uint32_t size) {
    // The size follows the first four bytes, lowest byte first. For example, 0x1234 is appended as
    // 0x34, 0x12, 0, 0, which makes 8 header bytes in all.
    std::string h = {char(1), char(0), char(0), char(1)};
    for (int i = 0; i < 4; ++i) h += char((size >> (8 * i)) & 0xFF);
    return h;
}

class PictureRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override { TestKit::EnsureApplication(); }
};

// Each case loads into a picture that already holds a 3 x 3 bitmap. A Width of 0 therefore also
// checks that the old graphic is dropped, and a width of 7 shows that a header whose size matches
// the rest is skipped, with or without a class hint.
TEST_F(PictureRoutinesTest, ValuesLoadWithOrWithoutTheirHeader) {
    const std::string bmp = BitmapBytes(7, 5);
    const struct {
        const char* Name;
        std::string Bytes;
        TGraphicClass Class;
        int Width;  // 0: no picture
    } cases[] = {
        {"plain bitmap", bmp, nullptr, 7},
        {"header with its size", Header(uint32_t(bmp.size())) + bmp, nullptr, 7},
        {"header with its size, class given", Header(uint32_t(bmp.size())) + bmp, TBitmap::StaticClass(), 7},
        {"plain JPEG without a class", JpegBytes(9, 4), nullptr, 9},
        {"JPEG with its class", JpegBytes(9, 4), TJPEGImage::StaticClass(), 9},
        {"short string", std::string("BM\x10\x00\x00\x00\x00", 7), nullptr, 0},
        {"empty string", std::string(), nullptr, 0},
    };
    for (const auto& c : cases) {
        TPicture p;
        p.SetGraphic(std::make_unique<TBitmap>(3, 3).get());  // something to replace
        dxLoadPictureFromValue(&p, c.Class, Variant(c.Bytes));
        EXPECT_EQ(dxIsPictureEmpty(&p), c.Width == 0) << c.Name;
        EXPECT_EQ(p.GetWidth(), c.Width) << c.Name;
        // The class is compared only when one was passed in and a picture was expected, because a
        // null class gives nothing to compare with.
        if (c.Class && c.Width) {
            EXPECT_EQ(p.GetGraphic()->ClassType(), c.Class) << c.Name;
        }
    }
}

TEST_F(PictureRoutinesTest, AHeaderWithAWrongSizeIsReadAsPartOfTheGraphic) {
    const std::string bmp = BitmapBytes(4, 4);
    TPicture p;
    // The bytes start with the header's words but the size is off by one: reading starts at 0,
    // where no graphic format begins.
    EXPECT_THROW(dxLoadPictureFromValue(&p, nullptr, Variant(Header(uint32_t(bmp.size() + 1)) + bmp)), EInvalidGraphic);
    // A load that raises still leaves the picture empty, not half-filled.
    EXPECT_TRUE(dxIsPictureEmpty(&p));
}

TEST_F(PictureRoutinesTest, NonStringValuesClearThePicture) {
    // Null, unassigned, integer and double variants. VarTypeAsText in the message names whichever
    // kind failed.
    for (const Variant& v : {Variant::Null(), Variant(), Variant(int32_t(42)), Variant(1.5)}) {
        TPicture p;
        p.SetGraphic(std::make_unique<TBitmap>(3, 3).get());
        dxLoadPictureFromValue(&p, nullptr, v);
        EXPECT_TRUE(dxIsPictureEmpty(&p)) << VarTypeAsText(v.VarType());
    }
}

TEST_F(PictureRoutinesTest, DamagedBytesRaiseOnLoadButPaintAsAnEmptyPicture) {
    const std::string bmp = BitmapBytes(6, 6);
    const std::string damaged[] = {
        std::string("garbage!garbage!"), bmp.substr(0, 20),  // a bitmap cut inside its header
        Header(8) + std::string("\xFF\xD8\xFF\xE0....", 8),  // a JPEG that ends at once
    };
    for (const std::string& bytes : damaged) {
        TPicture p;
        p.SetGraphic(std::make_unique<TBitmap>(3, 3).get());
        // Any exception is accepted, because what the graphic readers raise differs between the
        // damaged inputs.
        EXPECT_ANY_THROW(dxLoadPictureFromValue(&p, nullptr, Variant(bytes)));
        EXPECT_TRUE(dxIsPictureEmpty(&p)) << "no stale picture after a failed load";

        TPicture painted;
        painted.SetGraphic(std::make_unique<TBitmap>(3, 3).get());
        // The paint variant reports failure by returning false instead of raising. It also empties
        // the picture, so a cell with broken bytes paints blank rather than showing the old
        // bitmap.
        EXPECT_FALSE(dxLoadPictureForPaint(&painted, nullptr, Variant(bytes)));
        EXPECT_TRUE(dxIsPictureEmpty(&painted));
    }
    TPicture good;
    // Intact bytes make the same call return true and load the 6 x 6 bitmap.
    EXPECT_TRUE(dxLoadPictureForPaint(&good, nullptr, Variant(bmp)));
    EXPECT_EQ(good.GetWidth(), 6);
}

TEST_F(PictureRoutinesTest, APictureBecomesItsGraphicsBytesAndLoadsBackFromThem) {
    // A null picture and a picture with no graphic both give an empty string.
    EXPECT_EQ(dxPictureToString(nullptr), "");
    TPicture empty;
    EXPECT_EQ(dxPictureToString(&empty), "");

    const std::string jpeg = JpegBytes(8, 3);
    TPicture p;
    // The value carries the header, but the string written back holds only the JPEG bytes. Loading
    // that string with no class hint detects a JPEG again, 8 pixels wide.
    dxLoadPictureFromValue(&p, nullptr, Variant(Header(uint32_t(jpeg.size())) + jpeg));
    EXPECT_EQ(dxPictureToString(&p), jpeg) << "the header is not written back";
    TPicture again;
    dxLoadPictureFromValue(&again, nullptr, Variant(dxPictureToString(&p)));
    EXPECT_EQ(again.GetGraphic()->ClassType(), TJPEGImage::StaticClass());
    EXPECT_EQ(again.GetWidth(), 8);
}

TEST_F(PictureRoutinesTest, TheReadOnlyStreamReadsInPlaceAndWritesNothing) {
    const std::string bytes = "abcdefgh";
    TMemoryStreamReadOnly s;
    // SetData points the stream at the string's own buffer; the Memory() check below shows that
    // the same address is returned.
    s.SetData(bytes.data(), int64_t(bytes.size()));
    char buf[4] = {};
    EXPECT_EQ(s.Read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "abc");
    // Write reports 0 bytes written, and the source string keeps its text.
    EXPECT_EQ(s.Write("XYZ", 3), 0);
    EXPECT_EQ(bytes, "abcdefgh");
    EXPECT_EQ(s.Memory(), static_cast<const void*>(bytes.data()));
}

// The fit scales to whichever side limits first. For 100 x 50 bounds and a 400 x 100 picture, the
// width gives a factor of 0.25 and a height of 25, so the fit is 10,20 to 110,45. For a 50 x 100
// picture, the height gives 0.5 and a width of 25, so 10 to 35. A zero side yields an empty rect.
TEST_F(PictureRoutinesTest, FitRectKeepsTheProportionsFromTheTopLeftCorner) {
    const struct {
        TRect Bounds;
        int W, H;
        TRect Fit;
    } cases[] = {
        {Rect(10, 20, 110, 70), 400, 100, Rect(10, 20, 110, 45)},  // wide: the whole width
        {Rect(10, 20, 110, 70), 50, 100, Rect(10, 20, 35, 70)},  // tall: the whole height
        {Rect(0, 0, 100, 50), 2, 1, Rect(0, 0, 100, 50)},  // the same proportions
        {Rect(0, 0, 100, 50), 10, 5, Rect(0, 0, 100, 50)},  // small pictures grow
        {Rect(0, 0, 100, 50), 0, 5, Rect(0, 0, 0, 0)},  // nothing to fit
    };
    for (const auto& c : cases) EXPECT_EQ(dxFitRect(c.Bounds, c.W, c.H), c.Fit) << c.W << "x" << c.H;
}

// gtTransparent and gtOpaque set the graphic's Transparent flag. gtDefault after gtOpaque leaves
// it false for this bitmap. No call fires OnChange, and the handler is still assigned once the
// calls return.
TEST_F(PictureRoutinesTest, TheTransparencyOverrideLeavesThePictureQuiet) {
    TPicture p;
    p.SetGraphic(std::make_unique<TBitmap>(4, 4).get());
    int changes = 0;
    p.OnChange = [&](TObject*) { ++changes; };
    dxApplyGraphicTransparency(&p, gtTransparent);
    EXPECT_TRUE(p.GetGraphic()->GetTransparent());
    dxApplyGraphicTransparency(&p, gtOpaque);
    EXPECT_FALSE(p.GetGraphic()->GetTransparent());
    dxApplyGraphicTransparency(&p, gtDefault);
    EXPECT_FALSE(p.GetGraphic()->GetTransparent());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(p.OnChange != nullptr) << "the handler comes back";
}

}  // namespace
