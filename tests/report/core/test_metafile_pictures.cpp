// A school's logo as a metafile (WMF or EMF) in a picture object: kept through save and load,
// drawn in the designer and on the prepared (printed, previewed) page where its records put
// its shapes; a damaged one keeps its bytes, adds a Czech line to the error list and shows a
// crossed frame.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>

#include "platform/classes/Streams.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxObjects.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "tests/platform/gui/MetafileSamples.h"

using namespace metafile_samples;

namespace {
struct Logo {
    const char* Name;
    std::string Good, Damaged;
    TPoint Inside;  // a point of the 100 x 50 picture inside its first shape
    TColor Colour;  // that shape's colour
};

std::vector<Logo> Logos() {
    return {{"WMF", SampleWmf(), SampleWmf(true), {28, 25}, clRed},
        {"EMF", SampleEmf(), SampleEmf(true), {50, 25}, clLime}};
}

std::string Hex(const std::string& bytes) {
    std::string h;
    for (unsigned char c : bytes) h += "0123456789ABCDEF"[c >> 4], h += "0123456789ABCDEF"[c & 15];
    return h;
}

// A report with one picture object at (10, 10), 200 x 100, holding the logo; its stored text.
std::string Template(const std::string& logo) {
    TfrxReport report;
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page1");
    auto* picture = new TfrxPictureView(page);
    picture->SetName("Logo");
    picture->SetBounds(10, 10, 200, 100);
    TStringStream in(logo);
    picture->GetPicture()->LoadFromStream(&in);
    TStringStream s;
    report.SaveToStream(&s);
    return s.DataString();
}

std::string Load(TfrxReport& report, const std::string& text) {
    report.GetEngineOptions()->SilentMode = true;
    TStringStream s(text);
    report.LoadFromStream(&s);
    return report.ErrorList->Text();
}

std::unique_ptr<TBitmap> White(int w, int h) {
    auto b = std::make_unique<TBitmap>(w, h);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

void Shot(TBitmap& b, const std::string& name) {
    const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromUtf8(dir));
    BitmapImage(&b).save(QString::fromUtf8(dir) + "/" + QString::fromStdString(name));
}

class MetafilePictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestKit::EnsureApplication(); }
};
}  // namespace

TEST_F(MetafilePictures, ALogoIsKeptAndDrawnInTheDesignerAndOnThePreparedPage) {
    for (const Logo& logo : Logos()) {
        SCOPED_TRACE(logo.Name);
        const std::string text = Template(logo.Good);
        EXPECT_NE(text.find(Hex(logo.Good)), std::string::npos);  // the file's own bytes are stored
        TfrxReport report;
        EXPECT_EQ(Load(report, text), "");
        auto* picture = dynamic_cast<TfrxPictureView*>(report.FindObject("Logo"));
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(dynamic_cast<TMetafile*>(picture->GetPicture()->GetGraphic()), nullptr);
        TStringStream again;
        report.SaveToStream(&again);
        EXPECT_NE(again.DataString().find(Hex(logo.Good)), std::string::npos);

        // As the designer draws the object: twice the picture's size, from (10, 10).
        auto drawn = White(220, 120);
        picture->Draw(drawn->Canvas(), 1, 1, 0, 0);
        EXPECT_EQ(drawn->GetPixel(10 + logo.Inside.X * 2, 10 + logo.Inside.Y * 2), logo.Colour);
        EXPECT_EQ(drawn->GetPixel(14, 14), clWhite);  // the picture's own margin
        EXPECT_EQ(report.ErrorList->Text(), "");

        // Prepared, as the preview, the printer and the exports draw the page, at 1.5 times.
        ASSERT_TRUE(report.PrepareReport());
        ASSERT_EQ(report.PreviewPages()->GetCount(), 1);
        auto page = White(330, 180);
        report.PreviewPages()->DrawPage(0, page->Canvas(), 1.5, 1.5, 0, 0);
        Shot(*page, std::string("metafile-page-") + logo.Name + ".png");
        EXPECT_EQ(page->GetPixel(15 + logo.Inside.X * 3, 15 + logo.Inside.Y * 3), logo.Colour);
        EXPECT_EQ(page->GetPixel(20, 20), clWhite);
        EXPECT_EQ(report.ErrorList->Text(), "");
    }
}

// Sound: a damaged metafile in a template is reported and kept, as any picture that does not
// decode: the school's logo is not lost by the next save, and the run goes on.
TEST_F(MetafilePictures, ADamagedLogoKeepsItsBytesWithACzechLineAndACrossedFrame) {
    for (const Logo& logo : Logos()) {
        SCOPED_TRACE(logo.Name);
        std::string text = Template(logo.Good);
        const size_t at = text.find(Hex(logo.Good));
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(logo.Good.size(), logo.Damaged.size());
        text.replace(at, logo.Good.size() * 2, Hex(logo.Damaged));
        TfrxReport report;
        const std::string errors = Load(report, text);
        EXPECT_NE(errors.find("Logo: obrázek nelze zobrazit (Metasoubor je poškozený"), std::string::npos) << errors;
        EXPECT_NE(errors.find("jeho data zůstávají v šabloně beze změny."), std::string::npos) << errors;
        auto* picture = dynamic_cast<TfrxPictureView*>(report.FindObject("Logo"));
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->GetPicture()->Empty());

        TStringStream saved;
        report.SaveToStream(&saved);
        EXPECT_NE(saved.DataString().find(Hex(logo.Damaged)), std::string::npos);

        ASSERT_TRUE(report.PrepareReport());
        auto page = White(220, 120);
        report.PreviewPages()->DrawPage(0, page->Canvas(), 1, 1, 0, 0);
        EXPECT_NE(page->GetPixel(110, 60), clWhite);  // where the diagonals cross
        EXPECT_EQ(page->GetPixel(110, 30), clWhite);  // between them
    }
}
