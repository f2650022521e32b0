// Views drawn onto a bitmap: frames, shadows and lines pixel by pixel at a few scales, shapes,
// pictures (aspect ratio, blob data that is no picture, zero-sized graphics); the report page's
// paper, orientation and columns.

#include <gtest/gtest.h>

#include <set>

#include "platform/classes/Streams.h"
#include "platform/classes/StringList.h"
#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxObjects.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxReport.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReportPage.h"
#include "script/Interpreter.h"

namespace {
// Fills the whole w × h bitmap with white after making sure the application exists. Every pixel
// check in this file compares against clWhite, so any pixel that is not clWhite was painted by the
// view being drawn.
std::unique_ptr<TBitmap> White(int w, int h) {
    EnsureQtApplication();
    auto b = std::make_unique<TBitmap>(w, h);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

// The painted rows of column x between y0 and y1 (inclusive).
std::set<int> PaintedRows(TBitmap* b, int x, int y0, int y1) {
    // A set, so the comparison with the expected rows does not depend on the order in which they
    // were found.
    std::set<int> rows;
    for (int y = y0; y <= y1; ++y)
        if (b->GetPixel(x, y) != clWhite) rows.insert(y);
    return rows;
}

// One expected pixel: its canvas coordinates and the colour it must have.
struct Px {
    int x, y;
    TColor colour;
};
// Uses EXPECT rather than ASSERT, so every pixel in the table is checked. Each mismatch names the
// table and the coordinates.
void ExpectPixels(TBitmap* b, std::initializer_list<Px> table, const char* what) {
    for (const Px& p : table) EXPECT_EQ(b->GetPixel(p.x, p.y), p.colour) << what << " at " << p.x << "," << p.y;
}
}  // namespace

// The width-w line is centred on y and reaches w/2 rows up and (w−1)/2 rows down. Width 4 at y 20
// gives 20−2 = 18 through 20+1 = 21. Widths 0 and 1 both give the single row 20.
TEST(ViewDrawing, DrawLineWidthsAreParallelOnePixelLines) {
    struct Case {
        int width;
        std::set<int> rows;
    } cases[] = {{0, {20}}, {1, {20}}, {2, {19, 20}}, {3, {19, 20, 21}}, {4, {18, 19, 20, 21}}};
    for (const Case& c : cases) {
        auto b = White(40, 40);
        TfrxView v(nullptr);
        // Scale 1,1 and offset 0,0 map view coordinates to pixels one to one, so the numbers in
        // the cases are pixel rows.
        v.BeginDraw(b->Canvas(), 1, 1, 0, 0);
        b->Canvas()->Pen()->SetColor(clBlack);
        v.DrawLine(5, 20, 30, 20, c.width);
        // Column 10 lies inside the line's x range of 5..30.
        EXPECT_EQ(PaintedRows(b.get(), 10, 10, 30), c.rows) << "width " << c.width;
        // Column 30 is the end x, so the line stops one pixel short of its end point at every
        // width.
        EXPECT_TRUE(PaintedRows(b.get(), 30, 10, 30).empty()) << "the end point is not painted, width " << c.width;
    }
}

TEST(ViewDrawing, FramesAndShadowsPixelTable) {
    {
        // Width 0: no frame, but the shadow is drawn and the rectangle shrinks by it.
        auto b = White(60, 60);
        TfrxView v(nullptr);
        // Bounds give a right edge of 10+40 = 50 and a bottom edge of 10+30 = 40.
        v.SetBounds(10, 10, 40, 30);
        v.GetFrame()->Typ = frxAllSides;
        v.GetFrame()->Width = 0;
        v.GetFrame()->Color = clRed;
        v.GetFrame()->DropShadow = true;
        v.Draw(b->Canvas(), 1, 1, 0, 0);
        // 46 = 50 − 4 and 36 = 40 − 4. The drawn rectangle gives up four pixels on the right and
        // bottom to the shadow. The table then finds the shadow in black in columns 46..49 and
        // rows 36..39.
        EXPECT_EQ(v.DrawRight, 46);
        EXPECT_EQ(v.DrawBottom, 36);
        // (10,10) stays white because a width-0 frame draws nothing. (47,13) and (13,37) stay
        // white because the shadow starts some way down the right side and some way along the
        // bottom.
        ExpectPixels(b.get(),
            {{10, 10, clWhite}, {10, 20, clWhite}, {46, 20, clBlack}, {49, 20, clBlack}, {50, 20, clWhite},
                {47, 13, clWhite}, {20, 36, clBlack}, {20, 39, clBlack}, {13, 37, clWhite}, {20, 40, clWhite}},
            "shadow only");
    }
    {
        // Width 1 at scale 1: the bottom side reaches one pixel further, painting the corner.
        auto b = White(60, 60);
        TfrxView v(nullptr);
        // Right edge 30 and bottom edge 20. The table expects the corner (30,20) painted but
        // (31,20) white, and the inside (20,15) unpainted.
        v.SetBounds(10, 10, 20, 10);
        v.GetFrame()->Typ = frxAllSides;
        v.Draw(b->Canvas(), 1, 1, 0, 0);
        ExpectPixels(b.get(),
            {{10, 10, clBlack}, {30, 10, clBlack}, {10, 20, clBlack}, {30, 20, clBlack}, {31, 20, clWhite},
                {20, 15, clWhite}},
            "corner");
    }
    {
        // A wider shadow after a thick frame: its lines are one pixel each, so it keeps its size.
        auto b = White(80, 80);
        // The width-5 frame is drawn first on the same canvas. This shows that a thick pen from an
        // earlier view does not widen the later shadow.
        TfrxView thick(nullptr);
        thick.SetBounds(0, 0, 10, 10);
        thick.GetFrame()->Typ = frxAllSides;
        thick.GetFrame()->Width = 5;
        thick.Draw(b->Canvas(), 1, 1, 0, 0);
        TfrxView v(nullptr);
        v.SetBounds(20, 20, 40, 30);
        v.GetFrame()->DropShadow = true;
        v.Draw(b->Canvas(), 1, 1, 0, 0);
        // The view's bottom is 20+30 = 50. Its shadow fills the four rows 46..49 in column 40, the
        // same four rows as with a fresh canvas.
        EXPECT_EQ(PaintedRows(b.get(), 40, 40, 60), (std::set<int>{46, 47, 48, 49}));
    }
}

TEST(ViewDrawing, FrameWidthFollowsTheHorizontalScaleOnEverySide) {
    auto b = White(100, 60);
    TfrxView v(nullptr);
    v.SetBounds(10, 10, 20, 20);
    v.GetFrame()->Typ = frxAllSides;
    // ScaleX 2 with ScaleY 1. The frame width of 1 becomes DrawFrameWidth 1 × 2 = 2.
    v.Draw(b->Canvas(), 2, 1, 0, 0);
    EXPECT_EQ(v.DrawFrameWidth, 2);
    int vertical = 0, horizontal = 0;
    // The left side sits at x = 10 × 2 = 20. Columns 15..24 on row 20 cross it. The top side sits
    // at y = 10, and rows 5..14 of column 40 cross it.
    for (int x = 15; x < 25; ++x) vertical += b->GetPixel(x, 20) != clWhite;
    for (int y = 5; y < 15; ++y) horizontal += b->GetPixel(40, y) != clWhite;
    // Equal counts mean the top side also takes its width from the horizontal scale, although
    // ScaleY is 1.
    EXPECT_EQ(vertical, horizontal);
    EXPECT_GE(vertical, 2);
}

TEST(ViewDrawing, DoubleFrameCornersMeet) {
    auto b = White(70, 60);
    TfrxView v(nullptr);
    v.SetBounds(10, 10, 40, 30);
    v.GetFrame()->Typ = frxAllSides;
    v.GetFrame()->Style = fsDouble;
    v.Draw(b->Canvas(), 1, 1, 0, 0);
    // The two lines of a double frame lie one pixel outside the bounds (9, 51, 41) and one pixel
    // inside (11, 49, 39). The bound lines themselves (x 10, y 10) and the pixels beyond both
    // lines stay white.
    ExpectPixels(b.get(),
        {{9, 9, clBlack}, {51, 9, clBlack}, {9, 41, clBlack}, {51, 41, clBlack},  // outer corners
            {11, 11, clBlack}, {49, 11, clBlack}, {11, 39, clBlack}, {49, 39, clBlack},  // inner corners
            {10, 20, clWhite}, {30, 10, clWhite}, {8, 20, clWhite}, {12, 20, clWhite}},
        "double");
}

TEST(ViewDrawing, FillAndHatch) {
    auto b = White(40, 40);
    TfrxView v(nullptr);
    v.SetBounds(0, 0, 16, 16);
    v.Color = clYellow;
    v.BrushStyle = bsHorizontal;
    v.GetFrame()->Color = clBlue;
    // No frame sides are set. The expectations show the hatch lines taking the frame colour blue
    // over the yellow fill. The fill reaches column 16 inclusive, but not 17.
    v.Draw(b->Canvas(), 1, 1, 0, 0);
    ExpectPixels(b.get(), {{3, 8, clBlue}, {3, 9, clYellow}, {16, 9, clYellow}, {17, 9, clWhite}}, "hatch");
}

TEST(LineView, StraightLinesBecomeHorizontalOrVertical) {
    struct Case {
        double w, h;
        double wantW, wantH;
        TfrxFrameType side;
    } cases[] = {
        {100, 2, 100, 0, ftTop}, {2, 2, 0, 2, ftLeft},
        {-100, 2, -100, 0, ftTop},  // drawn right to left: still horizontal
    };
    for (const Case& c : cases) {
        auto b = White(120, 20);
        TfrxLineView line(nullptr);
        // Left 110 with width 100 reaches past the 120-pixel bitmap. Only the bounds are checked
        // afterwards, not pixels.
        line.SetBounds(110, 5, c.w, c.h);
        // The snapping happens in Draw. The width and height are read only after it.
        line.Draw(b->Canvas(), 1, 1, 0, 0);
        EXPECT_DOUBLE_EQ(line.GetWidth(), c.wantW);
        EXPECT_DOUBLE_EQ(line.GetHeight(), c.wantH);
        EXPECT_EQ(line.GetFrame()->Typ, TfrxFrameTypes{c.side});
    }
}

TEST(ShapeView, RoundRectangleCornersAndDoubleStyle) {
    auto b = White(120, 60);
    TfrxShapeView s(nullptr);
    s.Shape = skRoundRectangle;
    s.SetBounds(0, 0, 100, 40);
    s.Color = clYellow;
    s.Draw(b->Canvas(), 1, 1, 0, 0);
    // Corners of 10 x 10: the arc leaves the very corner and its neighbour unpainted.
    ExpectPixels(b.get(),
        {{0, 0, clWhite}, {1, 1, clWhite}, {50, 0, clBlack}, {0, 20, clBlack}, {100, 20, clBlack}, {50, 20, clYellow}},
        "round");
    auto d = White(60, 60);
    TfrxShapeView noOutline(nullptr);
    noOutline.SetBounds(0, 0, 40, 40);
    noOutline.Color = clYellow;
    noOutline.GetFrame()->Style = fsDouble;
    // With the double style and no sides set, the top edge pixel (20,0) carries the fill colour,
    // not an outline.
    noOutline.Draw(d->Canvas(), 1, 1, 0, 0);
    EXPECT_EQ(d->GetPixel(20, 0), clYellow);
}

TEST(PictureView, AspectRatioStretchAndCentre) {
    // A 200 × 100 image, ratio 2:1. In the 100 × 100 view the cases expect it shown as 100 × 50.
    TBitmap red(200, 100);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 200, 100));
    struct Case {
        bool center;
        std::initializer_list<Px> pixels;
    } cases[] = {
        {false, {{50, 25, clRed}, {50, 49, clRed}, {50, 50, clWhite}, {50, 75, clWhite}}},
        {true, {{50, 10, clWhite}, {50, 25, clRed}, {50, 74, clRed}, {50, 80, clWhite}}},
    };
    for (const Case& c : cases) {
        auto b = White(120, 120);
        b->Canvas()->Brush()->SetColor(clGreen);
        b->Canvas()->FillRect(Rect(0, 0, 120, 120));
        TfrxPictureView p(nullptr);
        p.SetBounds(0, 0, 100, 100);
        p.Center = c.center;
        p.GetPicture()->SetGraphic(&red);
        p.Draw(b->Canvas(), 1, 1, 0, 0);
        ExpectPixels(b.get(), c.pixels, c.center ? "centred" : "top");
    }
}

TEST(PictureView, BadBlobIsAnErrorLineAndZeroSizeDrawsNothing) {
    TfrxPictureView p(nullptr);
    p.GetPicture()->SetGraphic(std::make_unique<TBitmap>(4, 4).get());
    p.ImageChanged = false;
    TStringStream junk(std::string("\x00\x00\x01\x00\x05\x00", 6) + std::string(30, '\x7f'));
    // A stream no picture loader accepts gives a non-empty error text and leaves the picture
    // empty, rather than throwing.
    EXPECT_FALSE(p.LoadFromBlob(&junk).empty());
    EXPECT_TRUE(p.GetPicture()->Empty());
    EXPECT_TRUE(p.ImageChanged);
    TStringStream empty;
    // An empty stream is no error. The returned text is empty.
    EXPECT_TRUE(p.LoadFromBlob(&empty).empty());

    // A recorded picture whose size was set to 0 has content but no extent: nothing to draw.
    TMetafile mf;
    {
        // The braces end the canvas's life before the size is changed. The metafile then holds the
        // recorded rectangle.
        TMetafileCanvas mc(&mf, nullptr);
        mc.Rectangle(0, 0, 5, 5);
    }
    mf.SetWidth(0);
    mf.SetHeight(0);
    p.GetPicture()->SetGraphic(&mf);
    p.SetBounds(0, 0, 20, 20);
    auto b = White(30, 30);
    // A graphic with content but zero width and height must be drawn without an exception.
    EXPECT_NO_THROW(p.Draw(b->Canvas(), 1, 1, 0, 0));
}

TEST(PictureView, BlobFieldThroughTheReportDataset) {
    // A dataset whose one field is a blob holding bytes that are no picture.
    class TBlobData : public TfrxUserDataSet {
    public:
        explicit TBlobData(TComponent* owner) : TfrxUserDataSet(owner) {}
        // Every field counts as a blob, so the field name "Obr" need not exist.
        bool IsBlobField(const std::string&) override { return true; }
        void AssignBlobTo(const std::string&, TObject* obj) override {
            auto* s = dynamic_cast<TStream*>(obj);
            const std::string junk = "GIF89a????";
            s->WriteBuffer(junk.data(), int64_t(junk.size()));
            // Rewound, so the picture view reads the bytes from their start.
            s->SetPosition(0);
        }
    };
    TfrxReport report;
    TBlobData data(nullptr);
    data.SetUserName("Data");
    // Owned by the report, so its read error lands in report.ErrorList, named after the view.
    auto* p = new TfrxPictureView(&report);
    p->SetName("Picture1");
    p->SetDataSet(&data);
    p->DataField = "Obr";
    // GetData records the failure instead of throwing. The picture stays empty and exactly one
    // error names "Picture1".
    EXPECT_NO_THROW(p->GetData());
    EXPECT_TRUE(p->GetPicture()->Empty());
    ASSERT_EQ(report.ErrorList->Count(), 1);
    EXPECT_NE(report.ErrorList->Strings(0).find("Picture1"), std::string::npos);
}

// A card whose picture field holds no picture still prints: the picture stays empty, the other
// texts print, the run succeeds and its error list says which picture could not be read.
TEST(PictureView, AnUnreadablePictureFieldLeavesTheRestOfTheCardPrinted) {
    class TBlobRow : public TfrxUserDataSet {
    public:
        explicit TBlobRow(TComponent* owner) : TfrxUserDataSet(owner) {}
        bool IsBlobField(const std::string&) override { return true; }
        void AssignBlobTo(const std::string&, TObject* obj) override {
            auto* s = dynamic_cast<TStream*>(obj);
            const std::string junk = "není to obrázek";
            s->WriteBuffer(junk.data(), int64_t(junk.size()));
        }
    };
    TfrxReport report;
    // SilentMode is set so that the report run reports into its error list rather than waiting for
    // a user.
    report.GetEngineOptions()->SilentMode = true;
    auto* data = new TBlobRow(&report);
    data->SetName("Zak");
    data->SetUserName("Zak");
    // reCount with a count of 1 gives exactly one record, so the band prints once and fills one
    // page.
    data->RangeEnd = reCount;
    data->RangeEndCount = 1;
    // The dataset is listed in the report's DataSets as well as bound to the band and the picture.
    report.DataSets()->Add(data);
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page1");
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 0, 700, 100);
    band->SetDataSet(data);
    auto* photo = new TfrxPictureView(band);
    photo->SetName("Foto");
    photo->SetBounds(0, 0, 80, 80);
    photo->SetDataSet(data);
    photo->DataField = "Foto";
    auto* name = new TfrxMemoView(band);
    name->SetName("Jmeno");
    name->SetBounds(100, 0, 300, 20);
    name->SetText("Růžena Čermáková");

    // The picture's read error still leaves PrepareReport returning true. The error text is
    // printed if it does not.
    EXPECT_TRUE(report.PrepareReport(true)) << report.ErrorList->Text();
    ASSERT_EQ(report.PreviewPages()->GetCount(), 1);
    ASSERT_EQ(report.ErrorList->Count(), 1);
    EXPECT_NE(report.ErrorList->Strings(0).find("Foto"), std::string::npos);
    bool printed = false;
    TList* all = report.PreviewPages()->GetPage(0)->GetAllObjects();
    for (int i = 0; i < all->Count(); ++i)
        if (auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TfrxComponent*>(all->Items(i))))
            printed = printed || m->GetText().find("Růžena Čermáková") != std::string::npos;
    EXPECT_TRUE(printed);

    // Any other error still fails the run.
    report.DataSets()->Add(new TfrxDBDataset(&report));
    // The added dataset has nothing set up. Its error makes the run fail, so the tolerance covers
    // the picture error but not this one.
    EXPECT_FALSE(report.PrepareReport(true));
}

TEST(ReportPage, PaperOrientationAndMargins) {
    TfrxReportPage page(nullptr);
    // Paper size 9 gives 210 × 297 mm. The pixel size is each side times frxPixelsPerMM, rounded:
    // 794 × 1123.
    EXPECT_EQ(page.GetPaperSize(), 9);
    EXPECT_DOUBLE_EQ(page.GetPaperWidth(), 210);
    EXPECT_DOUBLE_EQ(page.GetPaperHeight(), 297);
    EXPECT_DOUBLE_EQ(page.GetWidth(), 794);
    EXPECT_DOUBLE_EQ(page.GetHeight(), 1123);
    EXPECT_DOUBLE_EQ(page.LeftMargin, 0);

    page.LeftMargin = 10;
    page.RightMargin = 15;
    page.TopMargin = 20;
    page.BottomMargin = 25;
    // Landscape swaps the paper sides and turns the margins. Left takes the old top (20), right
    // the old bottom (25), top the old right (15), and bottom the old left (10).
    page.SetOrientation(poLandscape);
    EXPECT_DOUBLE_EQ(page.GetPaperWidth(), 297);
    EXPECT_DOUBLE_EQ(page.GetWidth(), 1123);
    EXPECT_DOUBLE_EQ(page.GetHeight(), 794);
    EXPECT_EQ(std::vector<double>({page.LeftMargin, page.RightMargin, page.TopMargin, page.BottomMargin}),
        std::vector<double>({20, 25, 15, 10}));
    // If the same orientation were applied again, the margins would turn a second time. The checks
    // show they stay.
    page.SetOrientation(poLandscape);  // the same value again changes nothing
    EXPECT_DOUBLE_EQ(page.GetPaperWidth(), 297);
    EXPECT_DOUBLE_EQ(page.LeftMargin, 20);
    // Back to portrait gives the original margins 10, 15, 20, 25.
    page.SetOrientation(poPortrait);
    EXPECT_EQ(std::vector<double>({page.LeftMargin, page.RightMargin, page.TopMargin, page.BottomMargin}),
        std::vector<double>({10, 15, 20, 25}));

    page.SetOrientation(poLandscape);
    // A width that matches no listed paper turns the paper size into 256.
    page.SetPaperWidth(200);
    EXPECT_EQ(page.GetPaperSize(), 256);
    // The listed size is applied in the current landscape orientation, giving 297 × 210.
    page.SetPaperSize(9);
    EXPECT_DOUBLE_EQ(page.GetPaperWidth(), 297);
    EXPECT_DOUBLE_EQ(page.GetPaperHeight(), 210);

    // SetDefaults sets the margins to 10 and derives Width from the paper width again.
    page.SetDefaults();
    EXPECT_DOUBLE_EQ(page.LeftMargin, 10);
    EXPECT_DOUBLE_EQ(page.BottomMargin, 10);
    EXPECT_DOUBLE_EQ(page.GetWidth(), double(Round(page.GetPaperWidth() * frxPixelsPerMM)));
}

TEST(ReportPage, ColumnsBackgroundAndBands) {
    TfrxReportPage page(nullptr);
    page.LeftMargin = page.RightMargin = 10;
    // Width 210 minus margins 10 + 10 leaves 190 mm. Divided by 3 that gives 63.33 mm per column,
    // at positions 0, 63.33 and 126.67, stored as FloatToStr strings.
    page.SetColumns(3);
    EXPECT_NEAR(page.ColumnWidth, 63.3333333, 1e-6);
    ASSERT_EQ(page.GetColumnPositions()->Count(), 3);
    EXPECT_EQ(page.GetColumnPositions()->Strings(0), "0");
    EXPECT_EQ(page.GetColumnPositions()->Strings(1), FloatToStr(190.0 / 3));
    EXPECT_EQ(page.GetColumnPositions()->Strings(2), FloatToStr(2 * 190.0 / 3));
    // Zero columns empty the position list but leave ColumnWidth at its last value.
    page.SetColumns(0);
    EXPECT_EQ(page.GetColumnPositions()->Count(), 0);
    EXPECT_NEAR(page.ColumnWidth, 63.3333333, 1e-6);

    page.SetColor(clAqua);
    TfrxFrame f;
    f.Typ = {ftLeft, ftTop};
    f.Width = 3;
    page.SetFrame(&f);
    EXPECT_EQ(page.GetColor(), clAqua);
    EXPECT_EQ(page.GetFrame()->Typ, (TfrxFrameTypes{ftLeft, ftTop}));
    EXPECT_DOUBLE_EQ(page.GetFrame()->Width, 3);

    // FindBand returns nullptr when the page has no band of the class.
    EXPECT_EQ(page.FindBand(TfrxBand::StaticClass()), nullptr);
    auto* title = new TfrxReportTitle(&page);
    auto* data = new TfrxMasterData(&page);
    EXPECT_EQ(page.FindBand(TfrxMasterData::StaticClass()), data);
    // Asked for the base band class, FindBand returns the report title, the first band created.
    EXPECT_EQ(page.FindBand(TfrxBand::StaticClass()), title);
    // AlignChildren stretches the data band to the printable width, (210 − 20) mm in pixels. The
    // page's own width stays 794.
    page.AlignChildren();
    EXPECT_NEAR(data->GetWidth(), (210 - 20) * frxPixelsPerMM, 1e-9);
    EXPECT_DOUBLE_EQ(page.GetWidth(), 794);
}

TEST(ReportPage, SubreportLinksBothWays) {
    TfrxReport report;
    auto* page = new TfrxReportPage(&report);
    auto* sub = new TfrxSubreport(&report);
    // SetPage also sets the page's back link, so IsSubreportPage becomes true.
    sub->SetPage(page);
    EXPECT_EQ(page->Subreport, sub);
    EXPECT_TRUE(page->IsSubreportPage());
    // Deleting the subreport clears the page's link to it.
    delete sub;
    EXPECT_EQ(page->Subreport, nullptr);
    auto* sub2 = new TfrxSubreport(&report);
    sub2->SetPage(page);
    // Deleting the page clears the link in the other direction as well.
    delete page;
    EXPECT_EQ(sub2->GetPage(), nullptr);
}

TEST(StoredViews, ObjectsRoundTripThroughTheStoredFormat) {
    TfrxReport report;
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page1");
    page->SetOrientation(poLandscape);
    page->LeftMargin = 12.5;
    page->SetColor(clYellow);
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    auto* memo = new TfrxMemoView(band);
    memo->SetName("Memo1");
    memo->SetBounds(1, 2, 30, 4);
    memo->SetText("Jméno: [Jmeno]\r\ndruhý řádek");
    memo->HAlign = haCenter;
    memo->GapX = 3;
    memo->GetDisplayFormat()->Kind = fkNumeric;
    memo->GetDisplayFormat()->FormatStr = "%2.2f";
    memo->GetFrame()->Typ = {ftLeft, ftBottom};
    memo->GetFrame()->Style = fsDouble;
    memo->GetHighlight()->Condition = "Value > 1";
    memo->SetRotation(90);
    auto* line = new TfrxLineView(band);
    line->SetName("Line1");
    line->Diagonal = true;
    auto* shape = new TfrxShapeView(band);
    shape->SetName("Shape1");
    shape->Shape = skDiamond;
    shape->BrushStyle = bsCross;
    auto* picture = new TfrxPictureView(band);
    picture->SetName("Picture1");
    TBitmap bmp(3, 2);
    picture->GetPicture()->SetGraphic(&bmp);
    picture->KeepAspectRatio = false;

    TStringStream stored;
    report.SaveToStream(&stored);
    TfrxReport loaded;
    // Saving leaves the stream at its end, so it is rewound before loading.
    stored.SetPosition(0);
    loaded.LoadFromStream(&stored);
    EXPECT_EQ(loaded.ErrorList->Count(), 0) << loaded.ErrorList->Text();

    auto* p = dynamic_cast<TfrxReportPage*>(loaded.FindObject("Page1"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetOrientation(), poLandscape);
    // 297 shows the landscape orientation is restored on load together with the paper.
    EXPECT_DOUBLE_EQ(p->GetPaperWidth(), 297);
    EXPECT_DOUBLE_EQ(p->LeftMargin, 12.5);
    EXPECT_EQ(p->GetColor(), clYellow);
    auto* m = dynamic_cast<TfrxMemoView*>(loaded.FindObject("Memo1"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetText(), "Jméno: [Jmeno]\r\ndruhý řádek");
    EXPECT_EQ(m->HAlign, haCenter);
    EXPECT_DOUBLE_EQ(m->GapX, 3);
    EXPECT_EQ(m->GetDisplayFormat()->Kind, fkNumeric);
    EXPECT_EQ(m->GetDisplayFormat()->FormatStr, "%2.2f");
    EXPECT_EQ(m->GetFrame()->Typ, (TfrxFrameTypes{ftLeft, ftBottom}));
    EXPECT_EQ(m->GetFrame()->Style, fsDouble);
    EXPECT_EQ(m->GetHighlight()->Condition, "Value > 1");
    EXPECT_EQ(m->GetRotation(), 90);
    EXPECT_TRUE(dynamic_cast<TfrxLineView*>(loaded.FindObject("Line1"))->Diagonal);
    auto* s = dynamic_cast<TfrxShapeView*>(loaded.FindObject("Shape1"));
    EXPECT_EQ(s->Shape, skDiamond);
    EXPECT_EQ(s->BrushStyle, bsCross);
    auto* pic = dynamic_cast<TfrxPictureView*>(loaded.FindObject("Picture1"));
    EXPECT_FALSE(pic->KeepAspectRatio);
    // The 3 × 2 bitmap's width survives the stored format.
    EXPECT_EQ(pic->GetPicture()->GetWidth(), 3);
}

TEST(StoredViews, TagStrExpressionsDiffAndHighlightAssign) {
    // The static runs the script engine's start once per process, however many tests use it.
    static bool scripting = (script::Startup(), true);
    (void)scripting;
    TfrxReport report;
    auto* v = new TfrxShapeView(&report);
    v->SetName("Shape1");
    v->TagStr = "a[1 + 1]b[2 * 3]c";
    v->URL = "bez výrazu";
    // BeforePrint keeps the texts. GetData then evaluates each bracketed expression: "a[1 + 1]b[2
    // * 3]c" becomes "a2b6c". The URL has no brackets and stays as it is.
    v->BeforePrint();
    v->GetData();
    EXPECT_EQ(v->TagStr, "a2b6c");
    EXPECT_EQ(v->URL, "bez výrazu");
    // AfterPrint puts back the text kept by BeforePrint.
    v->AfterPrint();
    EXPECT_EQ(v->TagStr, "a[1 + 1]b[2 * 3]c");

    TfrxShapeView same(nullptr), other(nullptr);
    // The component-level part of the diff. Between two default shapes the shape level adds
    // nothing to it.
    const std::string base = same.TfrxComponent::Diff(&other);
    EXPECT_EQ(same.Diff(&other), base);
    other.Color = clRed;
    other.Shape = skEllipse;
    other.GetFrame()->Width = 1.00001;  // within the tolerance
    // Only Color and Shape appear. A frame width of 1.00001 counts as equal to 1.
    EXPECT_EQ(same.Diff(&other), base + " Color=\"536870911\" Shape=\"0\"");

    TfrxHighlight a, b;
    b.Condition = "x";
    b.Color = clLime;
    b.Active = true;
    // Assign copies Condition and Color. The expectations show Active left false.
    a.Assign(&b);
    EXPECT_EQ(a.Condition, "x");
    EXPECT_EQ(a.Color, clLime);
    EXPECT_FALSE(a.Active);
}

TEST(DotMatrix, GridSnappingAndStyles) {
    TfrxDMPMemoView m(nullptr);
    struct Case {
        double value;
        TfrxAlign align;
        double want;
    } lefts[] = {{20, baNone, 19.2}, {28.7, baNone, 28.8}, {28.7, baRight, 19.2}, {14.4, baNone, 19.2}};
    for (const Case& c : lefts) {
        m.Align = c.align;
        m.SetLeft(c.value);
        EXPECT_NEAR(m.GetLeft(), c.want, 1e-9) << c.value;
    }
    // Top snaps to multiples of 17: 30/17 ≈ 1.76, rounded to 2 × 17 = 34.
    m.SetTop(30);
    EXPECT_DOUBLE_EQ(m.GetTop(), 34);
    // 8/17 ≈ 0.47 rounds to 0 rows, so the height becomes 0.
    m.SetHeight(8);
    EXPECT_DOUBLE_EQ(m.GetHeight(), 0);
    EXPECT_EQ(m.GetFont()->GetName(), "Courier New");
    EXPECT_TRUE(m.GetParentFont());

    TfrxDMPLineView line(nullptr);
    line.SetLeft(0);
    line.SetTop(0);
    // A line at 0,0 moves to half a cell, 9.6/2 = 4.8 and 17/2 = 8.5.
    EXPECT_DOUBLE_EQ(line.GetLeft(), 4.8);
    EXPECT_DOUBLE_EQ(line.GetTop(), 8.5);

    TfrxDMPMemoView styled(nullptr), plain(nullptr);
    // Setting a font style turns ParentFont off and sets bold on the font. The style then shows as
    // the last attribute of the diff.
    styled.SetFontStyle({fsxBold, fsx15cpi});
    EXPECT_FALSE(styled.GetParentFont());
    EXPECT_TRUE(styled.GetFont()->GetStyle().Contains(fsBold));
    const std::string diff = styled.Diff(&plain);
    EXPECT_EQ(diff.substr(diff.size() - 16), " FontStyle=\"257\"");
}

TEST(DotMatrix, PageSnapsPaperAndHandsItsStyleDown) {
    TfrxDMPPage page(nullptr);
    page.SetDefaults();
    EXPECT_NEAR(page.LeftMargin, 2.5399983595843927, 1e-9);
    EXPECT_NEAR(page.TopMargin, 4.497913761764029, 1e-9);
    // The paper checks apply only when the default paper is size 9 in portrait.
    if (page.GetPaperSize() == 9 && page.GetOrientation() == poPortrait) {
        EXPECT_NEAR(page.GetPaperWidth(), 82 * 9.6 / frxPixelsPerMM, 1e-9);
        EXPECT_NEAR(page.GetPaperHeight(), 66 * 17 / frxPixelsPerMM, 1e-9);
    }
    // 210 mm is about 793.7 pixels, about 82.7 cells of 9.6, so it rounds to 83 cells.
    page.SetPaperWidth(210);
    EXPECT_NEAR(page.GetPaperWidth(), 83 * 9.6 / frxPixelsPerMM, 1e-9);

    auto* band = new TfrxMasterData(&page);
    auto* memo = new TfrxDMPMemoView(band);
    // The page's style reaches a memo that sits on a band of that page.
    page.SetFontStyle({fsxBold});
    EXPECT_TRUE(memo->GetFontStyle().Contains(fsxBold));
}
