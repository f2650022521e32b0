// The image editor: finding a value's description and image, cell painting, the drop-down list
// of values with their images, stepping and the typed search.

#include "EditorsFixture.h"
#include "PopupShot.h"

#include "grid/editors/dxImageEdit.h"
#include "platform/classes/StringList.h"
#include "platform/gui/ImageList.h"

using namespace gridtest;

namespace {

// Image colours in list order: index 0 red, 1 lime, 2 blue. The pixel checks identify an image by
// its colour.
const TColor kImageColors[] = {clRed, clLime, clBlue};

// The fixture builds a list of three solid 12 x 12 images and an editor whose values "1", "2", "3"
// pair with three descriptions by position. The editor starts at value "1".
class ImageEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        Container->CanModify = true;
        Container->CharValid = true;
        Images = new TImageList(Form);
        Images->SetWidth(12);
        Images->SetHeight(12);
        for (TColor c : kImageColors) {
            TBitmap b(12, 12);
            FillRect(b.Canvas()->Handle(), Rect(0, 0, 12, 12), c);
            Images->Add(&b, nullptr);
        }
        Image = new TdxInplaceImageEdit(Container);
        Image->SetParent(Container);
        TStringList values, descriptions;
        for (const char* v : {"1", "2", "3"}) values.Add(v);
        for (const char* d : {"výborný", "velmi dobrý", "vyhovující"}) descriptions.Add(d);
        // Values and descriptions match by index: value "2" is at index 1 and takes the second
        // description.
        Image->SetValues(&values);
        Image->SetDescriptions(&descriptions);
        Image->SetImages(Images);
        Image->ShowInRect(Rect(10, 10, 150, 30));
        Image->SetEditValue(Variant("1"));
        TestKit::ProcessEvents();
    }
    // The cell of value painted 140 x 20 on white.
    std::unique_ptr<TBitmap> Cell(const std::string& value) {
        // The view data's value is overridden instead of the editor's, so painting any value
        // leaves the editor itself at "1".
        auto vd = Image->CreateViewData(false);
        vd->Value = Variant(value);
        vd->Bounds = Rect(0, 0, 140, 20);
        vd->BrushHandle = SolidBrush(clWhite);
        auto b = WhiteBitmap(140, 20);
        // Drawing through the editor class puts only the painted cell on a white bitmap, ready for
        // pixel checks.
        Image->EditClass().Draw(b->Canvas()->Handle(), Rect(0, 0, 140, 20), *vd, false);
        return b;
    }
    TImageList* Images = nullptr;
    TdxInplaceImageEdit* Image = nullptr;
};

// With default images the image index equals the value's position: "1" gives 0 and "3" gives 2,
// and an unknown "9" gives -1 for both. With the index list {"2", "x"}, value "1" at position 0
// takes image 2, "2" takes "x" and gets -1, and "3" at position 2 is past the list and gets -1.
TEST_F(ImageEditTest, FindValueGivesTheDescriptionAndTheImageOfAValue) {
    TStringList indexes;
    for (const char* s : {"2", "x"}) indexes.Add(s);
    const struct {
        const char* Value;
        bool DefaultImages;
        int Description, ImageIndex;
    } cases[] = {
        {"1", true, 0, 0}, {"3", true, 2, 2}, {"9", true, -1, -1}, {"1", false, 0, 2},
        {"2", false, 1, -1},  // an index text that is no number
        {"3", false, 2, -1},  // beyond the image indexes: no image, as in the list
    };
    for (const auto& c : cases) {
        // Both outputs start at 5, so a case that left them unset would fail.
        int di = 5, ii = 5;
        TdxInplaceImageEdit::FindValue(
            c.Value, &indexes, di, ii, c.DefaultImages, Image->GetValues(), Image->GetDescriptions());
        EXPECT_EQ(di, c.Description) << c.Value << " " << c.DefaultImages;
        EXPECT_EQ(ii, c.ImageIndex) << c.Value << " " << c.DefaultImages;
    }
}

// Value "2" paints its lime image at the left, with the description inked to the right of x = 14.
// An unknown "7" paints no red image but still shows its own text. With descriptions off, the blue
// image of "3" sits centred at x = 70 with nothing right of x = 80.
TEST_F(ImageEditTest, TheCellShowsTheImageAndTheDescription) {
    auto b = Cell("2");
    EXPECT_EQ(b->GetPixel(6, 10), ColorToRGB(clLime));
    EXPECT_FALSE(IsRectEmpty(InkBox(*b, Rect(14, 0, 140, 20), clWhite))) << "the description";

    auto unknown = Cell("7");
    EXPECT_EQ(CountColor(*unknown, Rect(0, 0, 12, 20), ColorToRGB(clRed)), 0);
    EXPECT_FALSE(IsRectEmpty(InkBox(*unknown, Rect(14, 0, 140, 20), clWhite))) << "its own text";

    Image->SetShowDescription(false);
    auto centred = Cell("3");
    EXPECT_EQ(centred->GetPixel(70, 10), ColorToRGB(clBlue));
    EXPECT_TRUE(IsRectEmpty(InkBox(*centred, Rect(80, 0, 140, 20), clWhite))) << "no text";
}

// With the index list {"2"} and no default images, value "1" takes image 2 (blue) and value "2"
// has no entry and shows no lime. The drop-down list agrees: item 0 shows image 2 and items 1 and
// 2 report a negative index.
TEST_F(ImageEditTest, ValuesBeyondTheImageIndexesHaveNoImageInTheCellNorInTheList) {
    TStringList indexes;
    indexes.Add("2");
    Image->SetImageIndexes(&indexes);
    Image->SetDefaultImages(false);
    auto b = Cell("2");
    EXPECT_EQ(CountColor(*b, Rect(0, 0, 12, 20), ColorToRGB(clLime)), 0);
    EXPECT_EQ(Cell("1")->GetPixel(6, 10), ColorToRGB(clBlue));
    Image->DropDown();
    ASSERT_TRUE(Image->ListVisible());
    EXPECT_EQ(Image->PopupListBox()->ItemImage(0), 2);
    EXPECT_LT(Image->PopupListBox()->ItemImage(1), 0);
    EXPECT_LT(Image->PopupListBox()->ItemImage(2), 0);
}

// A step of 1 moves "1" to "2". A step of 5 from "2" stops at the last value "3" instead of
// wrapping. All three descriptions begin with "v", so each typed v moves to the next value, and
// the third press wraps back to "1".
TEST_F(ImageEditTest, SteppingStaysAtTheEndsAndTypingCyclesThroughDescriptions) {
    Image->ListKeyHook(1, false);
    EXPECT_EQ(Image->GetText(), "2");
    Image->ListKeyHook(5, true);
    EXPECT_EQ(Image->GetText(), "3") << "no wrap";
    Image->SetEditValue(Variant("1"));
    TestKit::Key(Qt::Key_V, Qt::NoModifier, "v");
    EXPECT_EQ(Image->GetText(), "2");
    TestKit::Key(Qt::Key_V, Qt::NoModifier, "v");
    EXPECT_EQ(Image->GetText(), "3");
    TestKit::Key(Qt::Key_V, Qt::NoModifier, "v");
    EXPECT_EQ(Image->GetText(), "1");
}

// F4 opens the list on the current value "2", item 1. Its rows are at least 14 pixels high, enough
// to fit a 12-pixel image. Down and then Return close the list and take "3".
TEST_F(ImageEditTest, TheListOpensWithTheCurrentValueAndEnterTakesTheChosenOne) {
    Image->SetEditValue(Variant("2"));
    TestKit::Key(Qt::Key_F4);
    ASSERT_TRUE(Image->ListVisible());
    TdxPopupImageListBox* list = Image->PopupListBox();
    EXPECT_EQ(list->GetItemIndex(), 1);
    EXPECT_GE(list->MeasuredItemHeight(), 14) << "an image row";
    gridtest::SaveFormWithPopup(Form, list, "image_list_open.png");
    TestKit::Key(Qt::Key_Down);
    TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_FALSE(Image->ListVisible());
    EXPECT_EQ(Image->GetText(), "3");
}

}  // namespace
