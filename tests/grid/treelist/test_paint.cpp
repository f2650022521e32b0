// Painting of the tree list: the drawing primitives on a bitmap, and the whole control grabbed
// offscreen, each checked at the few pixels that show the behaviour.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "tests/grid/treelist/PaintFixture.h"

#include "grid/treelist/dxTLDraw.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/ImageList.h"

using namespace tltest;

namespace {

bool Dark(TColor c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; }

// Pixels inside r that differ from the colour `plain`.
int Marked(TBitmap& bitmap, const TRect& r, TColor plain) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) n += bitmap.GetPixel(x, y) != plain;
    return n;
}

// The box around the dark pixels of image inside r (Left = -1 when there are none).
TRect DarkBox(const QImage& image, const TRect& r) {
    TRect box(-1, -1, -1, -1);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) >= 100 || qGreen(c) >= 100 || qBlue(c) >= 100) continue;
            if (box.Left == -1) box = TRect(x, y, x + 1, y + 1);
            box.Left = std::min(box.Left, x);
            box.Top = std::min(box.Top, y);
            box.Right = std::max(box.Right, x + 1);
            box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
}

}  // namespace

// --- primitives -----------------------------------------------------------------------------------

TEST(TreeListDraw, HeaderButtonsNeedRoom) {
    struct Case {
        int width;
        int dropDown;
        TdxTreeListColumnSort sorted;
        bool marked;
    };
    // An empty caption: anything drawn inside the edges is a button or an arrow. The text
    // rectangle of a standard header is the cell less 5 pixels of edges and margins.
    const Case cases[] = {
        {19, dxDropDownShown, csNone, false},  // 14 wide: no drop-down button
        {20, dxDropDownShown, csNone, true},  // 15 wide: the button
        {20, 0, csUp, false},  // 15 wide: no sort arrow
        {21, 0, csDown, true},  // 16 wide: the arrow
        {34, dxDropDownShown, csUp, true},
        {60, 0, csNone, false},
    };
    for (const Case& c : cases) {
        TBitmap bitmap(c.width, 18);
        const TRect cell(0, 0, c.width, 18);
        TdxHeaderCellParams p;
        p.DropDownState = c.dropDown;
        p.Sorted = c.sorted;
        TBrushData face;
        face.Color = ColorToRGB(clBtnFace);
        dxDrawHeaderCell(bitmap.Canvas()->Handle(), cell, cell, p, face);
        const int marks = Marked(bitmap, TRect(2, 2, c.width - 3, 15), ColorToRGB(clBtnFace));
        EXPECT_EQ(marks > 0, c.marked) << "width " << c.width << " drop-down " << c.dropDown << " sort " << c.sorted;
    }
}

TEST(TreeListDraw, IndicatorKinds) {
    // Kind 0 draws only the background; kinds 1 to 5 an image in the middle of the cell.
    for (int kind = 0; kind <= 5; ++kind) {
        TBitmap bitmap(12, 18);
        const TRect cell(0, 0, 12, 18);
        TBrushData face;
        face.Color = ColorToRGB(clBtnFace);
        dxDrawIndicatorCell(bitmap.Canvas()->Handle(), cell, cell, lfStandard, kind, face);
        int dark = 0;
        for (int y = 3; y < 15; ++y)
            for (int x = 1; x < 10; ++x) dark += Dark(bitmap.GetPixel(x, y));
        EXPECT_EQ(dark > 0, kind > 0) << "kind " << kind;
    }
}

TEST(TreeListDraw, TextLineCountStopsAtMaxLines) {
    TFont font;
    const std::string text = "první\ndruhý\ntřetí";
    int all = 0, two = 0;
    TCanvas canvas;
    canvas.SetFont(&font);
    const int lineHeight = canvas.TextHeight("Wg");
    // A line height of 0 measures "Wg".
    EXPECT_EQ(dxCalcTextLineCount(text, 200, 0, all, 0, false, &font, -1), 3);
    EXPECT_EQ(all, 3 * lineHeight + 3);
    EXPECT_EQ(dxCalcTextLineCount(text, 200, 0, two, 0, false, &font, 2), 2);
    EXPECT_EQ(two, 2 * lineHeight + 3);
    int none = -1;
    EXPECT_EQ(dxCalcTextLineCount("", 200, lineHeight, none, 0, false, &font, -1), 0);
    EXPECT_EQ(dxCalcTextLineCount(text, 200, lineHeight, none, 0, false, &font, 0), 0);
}

TEST(TreeListDraw, ImageCenteredIgnoresMissingIndex) {
    TBitmap bitmap(16, 16);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect(TRect(0, 0, 16, 16));
    dxDrawImageCentered(bitmap.Canvas()->Handle(), TRect(0, 0, 16, 16), nullptr, 0);
    EXPECT_EQ(Marked(bitmap, TRect(0, 0, 16, 16), clWhite), 0);
}

// --- the control ------------------------------------------------------------------------------------

TEST_F(PaintFixture, PressedStandardHeaderShiftsItsCaption) {
    Column("Příjmení");
    Row({"Novák"});
    Show();
    const TRect header(3, 3, 90, 15);
    const TRect up = DarkBox(Shot(), header);
    // The mouse held down on the header.
    const TPoint on(50, 9);
    TestKit::MouseDown(Grid, on);
    TestKit::ProcessEvents();
    ASSERT_EQ(Grid->GetState(), tsColumnDown);
    ASSERT_EQ(Grid->PressedHeader, 0);
    const TRect down = DarkBox(Shot(), header);
    ASSERT_NE(up.Left, -1);
    EXPECT_EQ(down.Left - up.Left, 2);
    EXPECT_GE(down.Top - up.Top, 1);
    EXPECT_LE(down.Top - up.Top, 2);
    TestKit::MouseUp(Grid, on);
    TestKit::ProcessEvents();
    EXPECT_EQ(Grid->GetState(), tsNormal);
    EXPECT_EQ(DarkBox(Shot(), header), up) << "let go, the caption is back in its place";
}

TEST_F(PaintFixture, GridLineColour) {
    struct Case {
        bool showGrid;
        TColor gridLineColor;
        TColor expected;
    };
    const Case cases[] = {
        {true, clNone, TColor(0x808080)},  // the button shadow
        {true, clRed, clRed}, {false, clRed, TColor(0xFFFFFF)},  // separators in Color
    };
    Column("A", 80);
    Column("B", 80);
    Row({"", ""});
    Row({"", ""});
    Show(false);
    for (const Case& c : cases) {
        Grid->SetShowGrid(c.showGrid);
        Grid->GridLineColor = c.gridLineColor;
        Grid->Invalidate();
        TestKit::ProcessEvents();
        const TRect cell = Cell(Grid->Items(1), 0);
        // The vertical line at the first cell's right edge, in the second row.
        EXPECT_EQ(Pixel(Shot(), 79, cell.Top + 8), c.expected) << "grid " << c.showGrid;
    }
}

TEST_F(PaintFixture, UltraFlatPanelColour) {
    // A band without columns shows the panel colour under the band panel.
    Grid->SetDefaultLayout(false);
    while (Grid->GetBands()->Count() < 2) Grid->GetBands()->Add();
    Grid->SetShowBands(true);
    Column("A", 100, 0);
    Row({"x"});
    Show(false);
    TdxTreeListDrawInfo info;
    Grid->CalcDrawInfo(info);
    ASSERT_FALSE(info.EmptyBands.empty());
    const TRect e = info.EmptyBands[0].Rect;
    const int x = e.Left + 5, y = (info.HeaderPanelRect.Top + info.HeaderPanelRect.Bottom) / 2;
    EXPECT_EQ(Pixel(Shot(), x, y), TColor(0x808080));
    Grid->SetLookAndFeel(lfUltraFlat);
    TestKit::ProcessEvents();
    EXPECT_EQ(Pixel(Shot(), x, y), TColor(0xA0A0A0));
}

TEST_F(PaintFixture, SelectionOfAnUnfocusedControl) {
    struct Case {
        bool focus;
        bool hideSelection;
        TColor expected;
    };
    const Case cases[] = {
        {true, true, ColorToRGB(clHighlight)}, {false, true, ColorToRGB(clWindow)},  // hidden: looks unselected
        {false, false, ColorToRGB(clBtnFace)},  // HideSelectionColor
    };
    Column("A", 120);
    Column("B", 120);
    TdxTreeListNode* first = Row({"", ""});
    Row({"", ""});
    // Another control of the form takes the focus away.
    auto* other = new TPaintTreeList(Form.get());
    other->SetParent(Form.get());
    other->SetBounds(0, 310, 100, 40);
    for (const Case& c : cases) {
        Grid->HideSelection = c.hideSelection;
        Show(c.focus);
        if (!c.focus) other->SetFocus();
        first->SetFocused(true);
        Grid->Invalidate();
        TestKit::ProcessEvents();
        ASSERT_EQ(Grid->Focused(), c.focus);
        const TRect cell = Cell(first, 0);
        EXPECT_EQ(Pixel(Shot(), cell.Right - 10, cell.Top + 4), c.expected)
            << "focus " << c.focus << " hide " << c.hideSelection;
    }
}

TEST_F(PaintFixture, CustomDrawCell) {
    // Done skips the built-in drawing (the handler's own fill stays); a colour alone is used.
    Column("A", 120);
    TdxTreeListNode* first = Row({"WWWWWWWW"});
    TdxTreeListNode* second = Row({"WWWWWWWW"});
    Grid->OnCustomDrawCell = [&](TObject*, TCanvas* canvas, TRect rect, TdxTreeListNode* node, TdxTreeListColumn*, bool,
                                 bool, bool, std::string&, TColor& color, TFont*, TAlignment&, bool& done) {
        if (node == first) {
            canvas->Brush()->SetColor(clLime);
            canvas->FillRect(rect);
            done = true;
        } else {
            color = clYellow;
        }
    };
    Show(false);
    const QImage shot = Shot();
    const TRect a = Cell(first, 0), b = Cell(second, 0);
    EXPECT_EQ(DarkBox(shot, TRect(a.Left + 1, a.Top + 1, a.Right - 2, a.Bottom - 1)).Left, -1) << "no text";
    EXPECT_EQ(Pixel(shot, a.Right - 10, a.Top + 4), clLime);
    EXPECT_EQ(Pixel(shot, b.Right - 10, b.Top + 4), clYellow);
    EXPECT_NE(DarkBox(shot, TRect(b.Left + 1, b.Top + 1, b.Right - 2, b.Bottom - 1)).Left, -1) << "text drawn";
    Grid->OnCustomDrawCell = nullptr;
}

TEST_F(PaintFixture, IndicatorArrowAtTheFocusedRow) {
    Column("A", 120);
    Row({"a"});
    TdxTreeListNode* second = Row({"b"});
    Grid->SetShowIndicator(true);
    second->SetFocused(true);
    Show(false);
    TdxTreeListDrawInfo info;
    Grid->CalcDrawInfo(info);
    const QImage shot = Shot();
    const int w = info.IndicatorRect.Width();
    ASSERT_GT(w, 0);
    const TRect rowA(0, info.RowsRect.Top, w, info.RowsRect.Top + 18);
    const TRect rowB(0, rowA.Bottom, w, rowA.Bottom + 18);
    EXPECT_EQ(DarkBox(shot, TRect(2, rowA.Top + 3, w - 2, rowA.Bottom - 3)).Left, -1);
    EXPECT_NE(DarkBox(shot, TRect(2, rowB.Top + 3, w - 2, rowB.Bottom - 3)).Left, -1);
}

TEST_F(PaintFixture, ThreeLooks) {
    // For looking at: three columns under a band, expanded nodes, a focused row.
    Grid->SetDefaultLayout(false);
    while (Grid->GetBands()->Count() < 1) Grid->GetBands()->Add();
    Grid->GetBands()->GetItem(0)->SetCaption("Žák");
    Grid->SetShowBands(true);
    Grid->SetShowIndicator(true);
    Column("Příjmení", 140);
    Column("Jméno", 110);
    Column("Třída", 80)->SetSorted(csUp);
    TdxTreeListNode* a = Row({"Čermák", "Jiří", "4.A"});
    Row({"Dvořáková", "Šárka", "4.A"}, a);
    TdxTreeListNode* b = Row({"Růžička", "Ondřej", "4.B"}, a);
    Row({"Žižka", "Jan", "4.B"}, b);
    Row({"Novák", "Tomáš", "5.A"});
    Grid->Items(0)->Expand(true);
    b->SetFocused(true);
    Show();
    const char* names[] = {"treelist-standard.png", "treelist-flat.png", "treelist-ultraflat.png"};
    for (int look = lfStandard; look <= lfUltraFlat; ++look) {
        Grid->SetLookAndFeel(TdxLookAndFeel(look));
        Grid->SetFlatLeafNodes(look != lfStandard);
        TestKit::ProcessEvents();
        const QImage shot = Shot();
        Save(shot, names[look]);
        const TRect cell = Cell(b, 0);
        EXPECT_EQ(Pixel(shot, cell.Right - 10, cell.Top + 4), ColorToRGB(clHighlight)) << "look " << look;
    }
}

TEST_F(PaintFixture, SearchMarkInvertsTheCellColour) {
    // The found prefix is drawn on the inverse of the cell's RGB colour: over the highlight
    // (navy) that is 0x7FFFFF, never an arbitrary colour from an invalid system colour.
    Column("Příjmení", 160);
    Row({"Dvořák"});
    TdxTreeListNode* found = Row({"Novák"});
    Show();
    ASSERT_TRUE(Grid->StartSearch(0, "Nov"));
    ASSERT_EQ(Grid->GetFocusedNode(), found);
    Grid->Invalidate();
    TestKit::ProcessEvents();
    const QImage shot = Shot();
    const TRect cell = Cell(found, 0);
    const TColor mark = TColor(ColorToRGB(clHighlight) ^ 0xFFFFFF);
    int marked = 0, markedRight = 0;
    // Inside the dotted focus frame, which inverts the highlight to the same colour.
    for (int y = cell.Top + 2; y < cell.Bottom - 2; ++y)
        for (int x = cell.Left + 2; x < cell.Right - 2; ++x)
            if (Pixel(shot, x, y) == mark) (x < cell.Left + 60 ? marked : markedRight)++;
    EXPECT_GT(marked, 0) << "the prefix is marked";
    EXPECT_EQ(markedRight, 0) << "the rest of the text is not";
    Save(shot, "treelist-search.png");
}

// The node image events decide the image a row shows: Anna's row gets the red image from the
// handler though the node holds none, Bohouš's row keeps none.
TEST_F(PaintFixture, TheNodeImageEventsDecideTheRowsImage) {
    auto* images = new TImageList(Form.get());
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap red(16, 16);
    FillRect(red.Canvas()->Handle(), Rect(0, 0, 16, 16), clRed);
    images->Add(&red, nullptr);
    Grid->SetImages(images);
    Column("Jméno", 200);
    TdxTreeListNode* anna = Row({"Anna"});
    TdxTreeListNode* bohous = Row({"Bohouš"});
    for (TdxTreeListNode* n : {anna, bohous}) {
        Grid->SetNodeImageIndex(n, -1);
        Grid->SetNodeSelectedIndex(n, -1);
    }
    const auto handler = [anna](TObject*, TdxTreeListNode* node, int& index) {
        if (node == anna) index = 0;
    };
    Grid->OnGetNodeImageIndex = handler;
    Grid->OnGetNodeSelectedIndex = handler;
    Show();
    const QImage shot = Shot();
    const auto redIn = [&](TdxTreeListNode* node) {
        TRect r;
        Grid->GetNodeRect(node, r);
        int n = 0;
        for (int y = std::max(r.Top, 0); y < r.Bottom && y < shot.height(); ++y)
            for (int x = std::max(r.Left, 0); x < r.Right && x < shot.width(); ++x) n += Pixel(shot, x, y) == clRed;
        return n;
    };
    EXPECT_GE(redIn(anna), 100);
    EXPECT_EQ(redIn(bohous), 0);
    // A value the handler answers already is not stored in the node.
    Grid->SetNodeImageIndex(anna, 0);
    Grid->OnGetNodeImageIndex = nullptr;
    EXPECT_EQ(Grid->GetNodeImageIndex(anna), -1);
    Grid->SetNodeImageIndex(anna, 0);
    EXPECT_EQ(Grid->GetNodeImageIndex(anna), 0);
    Save(shot, "node_image_event.png");
    // A list freed before the control is forgotten; the control paints on without it.
    delete images;
    EXPECT_EQ(Grid->GetImages(), nullptr);
    TestKit::ProcessEvents();
    EXPECT_FALSE(Shot().isNull());
}
