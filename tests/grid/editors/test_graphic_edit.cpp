// The graphic editor: painting a picture (natural size, centred, fitted), its value in and
// out, the picture commands by keys and the transparency override.

#include "EditorsFixture.h"

#include "grid/editors/dxGraphicEdit.h"
#include "grid/editors/dxPopupToolBar.h"
#include "platform/gui/Clipboard.h"

using namespace gridtest;

namespace {

// A picture of w x h: its left half red, its right half blue.
std::unique_ptr<TBitmap> TwoColours(int w, int h) {
    // The halves split at w / 2. For a width of 200, columns 0..99 are red and 100..199 are blue.
    auto b = std::make_unique<TBitmap>(w, h);
    FillRect(b->Canvas()->Handle(), Rect(0, 0, w / 2, h), clRed);
    FillRect(b->Canvas()->Handle(), Rect(w / 2, 0, w, h), clBlue);
    return b;
}

// The bitmap's stream form, used below as an edit value.
std::string BitmapBytes(TBitmap* b) {
    TMemoryStream s;
    b->SaveToStream(&s);
    return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
}

class GraphicEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        Container->CanModify = true;
        Graphic = new TdxInplaceGraphicEdit(Container);
        Graphic->SetParent(Container);
        Graphic->ShowInRect(Rect(10, 10, 150, 110));
        TestKit::ProcessEvents();
    }
    // The cell of the editor's picture painted at 100 x 40 on white.
    std::unique_ptr<TBitmap> Cell(bool stretch, bool center) {
        // Applies both flags, then draws through the editor class into a white 100 x 40 bitmap
        // with a white brush. The result is returned for pixel checks.
        Graphic->SetStretch(stretch);
        Graphic->SetCenter(center);
        auto vd = Graphic->CreateViewData(false);
        vd->Bounds = Rect(0, 0, 100, 40);
        vd->BrushHandle = SolidBrush(clWhite);
        auto b = WhiteBitmap(100, 40);
        Graphic->EditClass().Draw(b->Canvas()->Handle(), Rect(0, 0, 100, 40), *vd, false);
        return b;
    }
    TdxInplaceGraphicEdit* Graphic = nullptr;
};

TEST_F(GraphicEditTest, PicturesAreCentredOrFittedFromTheTopLeft) {
    Graphic->GetPicture()->SetGraphic(TwoColours(200, 20).get());
    const TColor red = ColorToRGB(clRed), blue = ColorToRGB(clBlue), white = ColorToRGB(clWhite);

    // The 200 x 20 picture scaled to 100 wide becomes 100 x 10 at the top-left. Red covers x 0..49
    // and blue covers x 50..99.
    auto fitted = Cell(true, true);
    EXPECT_EQ(InkBox(*fitted, Rect(0, 0, 100, 40), white), Rect(0, 0, 100, 10)) << "the whole width, proportions kept";
    EXPECT_EQ(fitted->GetPixel(10, 5), red);
    EXPECT_EQ(fitted->GetPixel(90, 5), blue);

    // Offset by −50 horizontally, the picture's column 100 lands at cell x 50. Its 20 rows sit in
    // rows 10..29 of the 40-high cell, so row 5 stays white.
    auto centred = Cell(false, true);
    // 200 wide in a 100-wide cell: the picture's middle, where red meets blue, is in the middle.
    EXPECT_EQ(centred->GetPixel(45, 20), red);
    EXPECT_EQ(centred->GetPixel(55, 20), blue);
    EXPECT_EQ(centred->GetPixel(50, 5), white) << "centred vertically too";

    // Unscaled at the origin, the cell shows only the picture's red columns 0..99 and its rows
    // 0..19.
    auto natural = Cell(false, false);
    EXPECT_EQ(natural->GetPixel(95, 5), red) << "the left part at the top-left corner";
    EXPECT_EQ(natural->GetPixel(50, 30), white);
}

// MeasureOnly only reports sizes: the natural height 17, or 0 when stretched or empty, and one
// line. Assign(nullptr) in the last case leaves the picture empty.
TEST_F(GraphicEditTest, MeasuringGivesThePictureHeightUnlessStretchedOrEmpty) {
    Graphic->GetPicture()->SetGraphic(TwoColours(30, 17).get());
    const struct {
        bool Stretch, Empty;
        int Height;
    } cases[] = {{false, false, 17}, {true, false, 0}, {false, true, 0}};
    for (const auto& c : cases) {
        Graphic->SetStretch(c.Stretch);
        if (c.Empty) Graphic->GetPicture()->Assign(nullptr);
        auto vd = Graphic->CreateViewData(false);
        vd->MeasureOnly = true;
        auto b = WhiteBitmap(50, 50);
        Graphic->EditClass().Draw(b->Canvas()->Handle(), Rect(0, 0, 50, 50), *vd, false);
        EXPECT_EQ(vd->MeasuredHeight, c.Height) << c.Stretch << c.Empty;
        EXPECT_EQ(vd->MeasuredLineCount, 1);
        EXPECT_TRUE(IsRectEmpty(InkBox(*b, Rect(0, 0, 50, 50), ColorToRGB(clWhite)))) << "nothing drawn";
    }
}

TEST_F(GraphicEditTest, TheEditorPaintsItsOwnPicture) {
    // A self-painting editor shows the picture it edits, not an empty one.
    Graphic->GetPicture()->SetGraphic(TwoColours(140, 100).get());
    Graphic->SetCenter(false);
    TestKit::ProcessEvents();
    const QImage shot = TestKit::Grab(Graphic);
    EXPECT_EQ(QColor(shot.pixel(20, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 20, 50)), QColor(Qt::blue));
}

TEST_F(GraphicEditTest, ValuesComeInQuietlyAndGoOutAsTheGraphic) {
    auto picture = TwoColours(12, 8);
    Graphic->SetModified(false);
    int changes = 0;
    Graphic->OnChange = [&](TObject*) { ++changes; };
    // Loading an edit value neither marks the editor modified nor fires OnChange.
    Graphic->SetEditValue(Variant(BitmapBytes(picture.get())));
    EXPECT_EQ(Graphic->GetPicture()->GetWidth(), 12);
    EXPECT_FALSE(Graphic->GetModified());
    EXPECT_EQ(changes, 0);

    Variant out;
    // The value going out is an integer handle to the edit graphic, which TObject::FromHandle
    // resolves back to the same object.
    Graphic->GetEditValue(out);
    EXPECT_EQ(TObject::FromHandle(int32_t(out.AsInteger())), Graphic->EditGraphic());
    EXPECT_EQ(Graphic->EditGraphic()->GetWidth(), 12);

    // An empty string clears the picture, and the outgoing value becomes 0.
    Graphic->SetEditValue(Variant(std::string()));
    EXPECT_TRUE(dxIsPictureEmpty(Graphic->GetPicture()));
    Graphic->GetEditValue(out);
    EXPECT_EQ(out.AsInteger(), 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(GraphicEditTest, ShiftDeleteCutsInAnEditableEditorAndOnlyCopiesInAReadOnlyOne) {
    for (bool readOnly : {false, true}) {
        // The clipboard is cleared on each pass so HasFormat reflects only that pass's
        // Shift+Delete. The copy happens in both modes, but the picture is cleared only when
        // editable.
        Clipboard()->Clear();
        Graphic->SetReadOnly(readOnly);
        Graphic->GetPicture()->SetGraphic(TwoColours(10, 6).get());
        Graphic->SetFocus();
        TestKit::Key(Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_TRUE(Clipboard()->HasFormat(CF_PICTURE)) << readOnly;
        EXPECT_EQ(dxIsPictureEmpty(Graphic->GetPicture()), !readOnly) << readOnly;
    }
}

TEST_F(GraphicEditTest, PasteTakesTheClipboardPictureOnlyWhenEditable) {
    auto picture = TwoColours(9, 7);
    // The read-only pass runs first and leaves the picture empty (width 0). The editable pass then
    // pastes the 9-wide bitmap, which marks the editor modified.
    for (bool readOnly : {true, false}) {
        Graphic->GetPicture()->Assign(nullptr);
        Clipboard()->AssignBitmap(picture.get());
        Graphic->SetReadOnly(readOnly);
        Graphic->SetFocus();
        TestKit::Key(Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(Graphic->GetPicture()->GetWidth(), readOnly ? 0 : 9) << readOnly;
    }
    EXPECT_TRUE(Graphic->GetModified());
}

TEST_F(GraphicEditTest, TheTransparencyOverrideFollowsEveryNewPicture) {
    // The override is applied to each new picture. Changing it updates the current graphic without
    // counting as a modification.
    Graphic->SetGraphicTransparency(gtTransparent);
    Graphic->SetModified(false);
    Graphic->GetPicture()->SetGraphic(TwoColours(4, 4).get());
    EXPECT_TRUE(Graphic->EditGraphic()->GetTransparent());
    Graphic->SetModified(false);
    Graphic->SetGraphicTransparency(gtOpaque);
    EXPECT_FALSE(Graphic->EditGraphic()->GetTransparent());
    EXPECT_FALSE(Graphic->GetModified()) << "an override is no edit";
}

TEST_F(GraphicEditTest, OnlyAPictureSizesTheEditor) {
    auto empty = Graphic->CreateViewData(false);
    empty->Bounds = Rect(0, 0, 80, 60);
    TdxEditViewInfo info;
    // With no picture, view-info calculation keeps the given 80 x 60 bounds.
    Graphic->EditClass().CalcViewInfo(*empty, true, info);
    EXPECT_EQ(info.Bounds, Rect(0, 0, 80, 60)) << "an empty picture never sizes the editor";

    Graphic->GetPicture()->SetGraphic(TwoColours(33, 21).get());
    auto full = Graphic->CreateViewData(false);
    TRect r;
    // With a picture, the reported rectangle is the picture's natural 33 x 21 at the origin.
    Graphic->EditClass().GetButtonsRect(*full, r);
    EXPECT_EQ(r, Rect(0, 0, 33, 21));
}

}  // namespace
