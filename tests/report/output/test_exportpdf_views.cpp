// The PDF export over real report objects: a small report page made in code goes through the
// filter's steps as the export loop calls them, and the document is read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/Strings.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxPDFFile.h"
#include "tests/platform/gui/MetafileSamples.h"
#include "tests/report/output/PdfTestUtil.h"
#include "tests/common/Scratch.h"

namespace {
int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
}

class PdfExportViews : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        frx::Startup();
        Page = new TfrxReportPage(&Report);
        Page->LeftMargin = Page->TopMargin = Page->RightMargin = Page->BottomMargin = 10;
        Title = Memo("Vysvědčení", 0, 0, 680, 30);
        Title->GetFont()->SetName("Times New Roman");
        Title->GetFont()->SetSize(16);
        Title->GetFont()->SetStyle({fsBold});
        Title->HAlign = haCenter;
        Title->GetFrame()->Typ = frxAllSides;
        Pupil = Memo("Jméno: Jiří Novák\r\nTřída: 5.A", 0, 40, 300, 44);
        Pupil->GetFrame()->DropShadow = true;
        Pupil->GetHighlight()->Active = true;
        Pupil->GetHighlight()->Color = clYellow;
        Rotated = Memo("Svisle", 400, 40, 20, 80);
        Rotated->SetRotation(90);
        auto* line = new TfrxLineView(Page);
        line->SetBounds(0, 100, 680, 0);
        auto* box = new TfrxShapeView(Page);
        box->SetBounds(0, 110, 100, 50);
        auto* picture = new TfrxPictureView(Page);
        picture->SetBounds(120, 110, 40, 40);
        TBitmap bmp(8, 8);
        bmp.Canvas()->Brush()->SetColor(clBlue);
        bmp.Canvas()->FillRect(Rect(0, 0, 8, 8));
        picture->GetPicture()->SetGraphic(&bmp);
    }
    TfrxCustomMemoView* Memo(const std::string& text, double l, double t, double w, double h) {
        auto* m = new TfrxMemoView(Page);
        m->SetBounds(l, t, w, h);
        m->GetFont()->SetName("Arial");
        m->GetFont()->SetSize(10);
        m->SetText(text);
        return m;
    }
    // The steps of the export loop for the one page, placed at its margins.
    void Export(TfrxPDFExport& e) {
        e.Report = &Report;
        ASSERT_TRUE(e.Start());
        e.StartPage(Page, 0);
        Page->SetLeft(Page->LeftMargin * frxPixelsPerMM);
        Page->SetTop(Page->TopMargin * frxPixelsPerMM);
        TList* all = Page->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i) e.ExportObject(static_cast<TfrxComponent*>(all->Items(i)));
        e.FinishPage(Page, 0);
        e.Finish();
    }
    // The first page's content stream of an uncompressed export.
    std::string ExportedContent() {
        TStringStream target;
        TfrxPDFExport e(nullptr);
        e.Stream = &target;
        e.Compressed = false;
        Export(e);
        const std::string& doc = target.DataString();
        return doc.substr(doc.find("stream\r\n", doc.find("/Length ")));
    }
    TfrxReport Report;
    TfrxReportPage* Page;
    TfrxCustomMemoView *Title, *Pupil, *Rotated;
};
}  // namespace

TEST_F(PdfExportViews, SmallPageReadsBack) {
    pdftest::TempDir dir;
    for (bool compressed : {true, false}) {
        TfrxPDFExport e(nullptr);
        e.SetFileName(dir.File("page.pdf"));
        e.Compressed = compressed;
        e.EmbeddedFonts = !compressed;
        Export(e);
        if (pdftest::HaveTool("qpdf")) {
            int rc = -1;
            const std::string out = pdftest::Run("qpdf --check " + dir.File("page.pdf"), &rc);
            EXPECT_EQ(rc, 0) << out;
        }
        const std::string text = pdftest::Run("pdftotext -layout " + dir.File("page.pdf") + " -");
        for (const char* expected : {"Vysvědčení", "Jméno: Jiří Novák", "Třída: 5.A"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        EXPECT_EQ(text.find("Svisle"), std::string::npos);  // a turned text goes as a picture
        const std::string info = pdftest::Run("pdfinfo " + dir.File("page.pdf"));
        // The paper's exact size, not the page's whole report pixels (794 x 1123 for A4), and the
        // creator is the application object's component name, which is empty.
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
        EXPECT_NE(info.find("Creator:         \n"), std::string::npos) << info;
        EXPECT_NE(info.find("Producer:        VuzoVaruza 3\n"), std::string::npos) << info;
    }
}

TEST_F(PdfExportViews, ObjectsBecomeTheirOperatorsAndStayUnchanged) {
    const std::string content = ExportedContent();
    // Title and the pupil's two lines are text; the turned memo and the picture are images.
    EXPECT_EQ(Count(content, "BT\r\n"), 3);
    EXPECT_EQ(Count(content, "\r\nBI\r\n"), 2);
    EXPECT_NE(content.find("(Vysv\xEC"
                           "d\xE8"
                           "en\xED) Tj"),
        std::string::npos);
    EXPECT_NE(content.find("1 1 0 rg\r\n"), std::string::npos);  // the highlight's yellow fill
    EXPECT_NE(content.find("/F2 10 Tf\r\n1 0 0 rg\r\n"), std::string::npos);  // and its red font
    EXPECT_EQ(Count(content, " re\r\nB\r\n"), 2 + 1);  // the shadow's two bands, the rectangle
    EXPECT_NE(content.find("/F0 16 Tf"), std::string::npos);
    EXPECT_NE(content.find("/F2 10 Tf"), std::string::npos);
    // The prepared objects are as they were: a second export would see the same.
    EXPECT_EQ(Pupil->GetWidth(), 300);
    EXPECT_EQ(Pupil->GetHeight(), 44);
    EXPECT_EQ(Pupil->Color, clTransparent);
    EXPECT_EQ(Rotated->GetFrame()->Width, 1);
}

TEST_F(PdfExportViews, EmptyPicturesAreNoImages) {
    // A page's background reaches the filter as an empty picture object; with nothing to show it
    // writes nothing, and with a colour or a frame only those.
    auto* bare = new TfrxPictureView(Page);
    bare->SetName("_pagebackground");
    bare->SetBounds(0, 0, 680, 1000);
    auto* coloured = new TfrxPictureView(Page);
    coloured->SetBounds(200, 110, 40, 40);
    coloured->Color = clLime;
    coloured->GetFrame()->Typ = frxAllSides;
    const std::string content = ExportedContent();
    EXPECT_EQ(Count(content, "\r\nBI\r\n"), 2);  // the turned memo and the blue picture only
    EXPECT_NE(content.find("0 1 0 rg\r\n"), std::string::npos);  // the lime fill
}

namespace {
// The grey levels of a page rendered by pdftoppm at 96 dpi (one report pixel a pixel).
struct TGreyPage {
    int Width = 0, Height = 0;
    std::vector<unsigned char> Pixels;
    int At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
};

TGreyPage RenderGrey(const std::string& pdf, const std::string& prefix) {
    pdftest::Run("pdftoppm -r 96 -gray -f 1 -l 1 -singlefile " + pdf + " " + prefix);
    TGreyPage page;
    FILE* f = fopen((prefix + ".pgm").c_str(), "rb");
    if (!f) return page;
    int max = 0;
    if (fscanf(f, "P5 %d %d %d", &page.Width, &page.Height, &max) == 3 && fgetc(f) != EOF) {
        page.Pixels.resize(size_t(page.Width) * size_t(page.Height));
        if (fread(page.Pixels.data(), 1, page.Pixels.size(), f) != page.Pixels.size()) page.Pixels.clear();
    }
    fclose(f);
    return page;
}

// Along the row near y with the most ink, from x0 to x1: how many pixels are ink and how
// often ink and paper change (the ink threshold halfway between the row's darkest and paper).
struct TRowInk {
    int Ink = 0, Changes = 0;
};
TRowInk InkAlong(const TGreyPage& page, int y, int x0, int x1) {
    int best = y, bestInk = -1;
    for (int row = y - 4; row <= y + 4; ++row) {
        int ink = 0;
        for (int x = x0; x < x1; ++x) ink += 255 - page.At(x, row);
        if (ink > bestInk) bestInk = ink, best = row;
    }
    int lo = 255;
    for (int x = x0; x < x1; ++x) lo = std::min(lo, page.At(x, best));
    TRowInk r;
    if (lo > 215) return r;  // nothing drawn there
    const int half = (lo + 255) / 2;
    for (int x = x0; x < x1; ++x) {
        r.Ink += page.At(x, best) < half;
        if (x > x0) r.Changes += (page.At(x, best) < half) != (page.At(x - 1, best) < half);
    }
    return r;
}
}  // namespace

// Dashed, dotted and dash-dot lines and frames keep their pattern in the PDF, as the preview
// draws them: a dash pattern before their strokes, solid again after.
TEST_F(PdfExportViews, DashedLinesAndFramesKeepTheirPattern) {
    auto line = [&](double top, TfrxFrameStyle style) {
        auto* l = new TfrxLineView(Page);
        l->SetBounds(20, top, 600, 0);
        l->GetFrame()->Style = style;
        return l;
    };
    line(300, fsDot);
    line(340, fsDashDot);
    line(380, fsSolid);
    TfrxCustomMemoView* underlined = Memo("Růžena Čermáková", 20, 400, 600, 20);
    underlined->GetFrame()->Typ = {ftBottom};
    underlined->GetFrame()->Style = fsDash;
    const std::string content = ExportedContent();
    const size_t dot = content.find("[2.2500 2.2500] 0 d\r\n");
    ASSERT_NE(dot, std::string::npos) << content;
    EXPECT_EQ(content.find("[] 0 d\r\n", dot), content.find("S\r\n", dot) + 3) << "solid again after the line";
    EXPECT_NE(content.find("[6.7500 4.5000 2.2500 4.5000] 0 d\r\n"), std::string::npos);
    EXPECT_NE(content.find("[13.5000 4.5000] 0 d\r\n"), std::string::npos);
    EXPECT_EQ(Count(content, " 0 d\r\n"), 2 * 3);  // three patterns, each ended

    if (!pdftest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    pdftest::TempDir dir;
    TfrxPDFExport e(nullptr);
    e.SetFileName(dir.File("dashes.pdf"));
    Export(e);
    const TGreyPage page = RenderGrey(dir.File("dashes.pdf"), dir.File("dashes"));
    ASSERT_GT(page.Width, 700);
    // Where the export puts a report pixel: the page's margins plus the PDF page's own margin
    // offset (half a point per millimetre).
    auto at = [&](double margin) { return int(std::lround(margin * frxPixelsPerMM + margin * 0.5 / 0.75)); };
    const int left = at(Page->LeftMargin), top = at(Page->TopMargin);
    const int x0 = left + 30, x1 = left + 600;
    // A dot and a gap every 6 pixels: close to two changes per 6 pixels.
    const TRowInk dotted = InkAlong(page, top + 300, x0, x1), dashDot = InkAlong(page, top + 340, x0, x1);
    const TRowInk solid = InkAlong(page, top + 380, x0, x1), dashed = InkAlong(page, top + 420, x0, x1);
    EXPECT_GT(dotted.Changes, 150) << "the dotted line";
    EXPECT_GT(dashDot.Changes, 50) << "the dash-dot line";
    EXPECT_GT(dashed.Changes, 30) << "the dashed underline";
    EXPECT_GT(solid.Ink, 560) << "the solid line";
    EXPECT_LE(solid.Changes, 2) << "the solid line";
    for (const TRowInk& r : {dotted, dashDot, dashed}) EXPECT_LT(r.Ink, 450);
    std::filesystem::copy_file(dir.File("dashes.pgm"), scratch::ShotPath("karomil-pdf-dashes.pgm"),
        std::filesystem::copy_options::overwrite_existing);
}

// A metafile logo (WMF and EMF) goes into the PDF drawn, its shapes in their colours where its
// records put them, not as an empty or crossed frame.
TEST_F(PdfExportViews, AMetafileLogoIsDrawnIntoThePdf) {
    if (!pdftest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    struct Case {
        const char* Name;
        std::string Bytes;
        int X, Y;  // a point of the 100 x 50 picture inside its first shape
        int R, G, B;
    };
    const Case cases[] = {
        {"WMF", metafile_samples::SampleWmf(), 28, 25, 255, 0, 0},
        {"EMF", metafile_samples::SampleEmf(), 50, 25, 0, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* logo = new TfrxPictureView(Page);
        logo->SetBounds(400, 200, 200, 100);
        TStringStream in(c.Bytes);
        logo->GetPicture()->LoadFromStream(&in);
        pdftest::TempDir dir;
        TfrxPDFExport e(nullptr);
        e.SetFileName(dir.File("logo.pdf"));
        Export(e);
        delete logo;
        pdftest::Run("pdftoppm -r 96 -f 1 -l 1 -singlefile " + dir.File("logo.pdf") + " " + dir.File("logo"));
        FILE* f = fopen(dir.File("logo.ppm").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        int w = 0, h = 0, max = 0;
        ASSERT_EQ(fscanf(f, "P6 %d %d %d", &w, &h, &max), 3);
        fgetc(f);
        std::vector<unsigned char> rgb(size_t(w) * size_t(h) * 3);
        ASSERT_EQ(fread(rgb.data(), 1, rgb.size(), f), rgb.size());
        fclose(f);
        auto at = [&](double margin) { return int(std::lround(margin * frxPixelsPerMM + margin * 0.5 / 0.75)); };
        auto pixel = [&](int x, int y) {
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
            return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
        };
        const int left = at(Page->LeftMargin) + 400, top = at(Page->TopMargin) + 200;
        const auto inside = pixel(left + c.X * 2, top + c.Y * 2);
        EXPECT_NEAR(inside[0], c.R, 40) << inside[0] << "," << inside[1] << "," << inside[2];
        EXPECT_NEAR(inside[1], c.G, 40) << inside[0] << "," << inside[1] << "," << inside[2];
        EXPECT_NEAR(inside[2], c.B, 40) << inside[0] << "," << inside[1] << "," << inside[2];
        const auto margin = pixel(left + 4, top + 4);  // the picture's own margin
        EXPECT_GT(margin[0] + margin[1] + margin[2], 3 * 215);
    }
}
