// The tree view's node pictures and bold captions: where the picture goes, which one a selected
// node shows, the room kept for captions, and a list freed under the tree.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ImageList.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;

namespace {

class TreeViewImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Form = new TForm(&Owner);
        Form->SetBounds(0, 0, 400, 300);
        Tree = new TTreeView(Form);
        Tree->SetParent(Form);
        Tree->SetBounds(8, 8, 240, 200);
        Tree->SetHideSelection(false);
        Images = new TImageList(Form);
        for (TColor c : {clRed, clBlue, clLime}) Picture(c);
        TTreeNodes* items = Tree->GetItems();
        Root = items->AddChild(nullptr, "Data");
        Child = items->AddChild(Root, "Žáci");
        Plain = items->AddChild(Root, "Třídy");
        Root->SetExpanded(true);
    }
    void TearDown() override {
        if (Form->GetVisible()) Form->Hide();
        ProcessEvents();
    }
    void Picture(TColor color) {
        TBitmap b;
        b.SetWidth(16);
        b.SetHeight(16);
        b.Canvas()->Brush()->SetColor(color);
        b.Canvas()->FillRect(Rect(0, 0, 16, 16));
        Images->Add(&b, nullptr);
    }
    // The colour at the middle of the picture place of a node's row, as the tree shows it.
    QColor PictureColor(TTreeNode* node) {
        const TRect client = Tree->ClientRectInWindow();
        const TRect text = Tree->NodeRect(node, true);
        const int x = text.Left - 9, y = (text.Top + text.Bottom) / 2;
        return Grab(Tree).pixelColor(client.Left + x, client.Top + y);
    }
    TComponent Owner{nullptr};
    TForm* Form = nullptr;
    TTreeView* Tree = nullptr;
    TImageList* Images = nullptr;
    TTreeNode *Root = nullptr, *Child = nullptr, *Plain = nullptr;
};

TEST_F(TreeViewImagesTest, PictureStandsBeforeTheCaptionAndFollowsTheSelection) {
    Root->SetImageIndex(0);
    Child->SetImageIndex(0);
    Child->SetSelectedIndex(1);
    Plain->SetImageIndex(7);  // past the list: no picture, the caption keeps its place
    const int withoutList = Tree->NodeRect(Child, true).Left;
    Tree->SetImages(Images);
    EXPECT_EQ(Tree->NodeRect(Child, true).Left, withoutList + 16 + 2);
    EXPECT_EQ(Tree->NodeRect(Plain, true).Left, Tree->NodeRect(Child, true).Left);
    EXPECT_GE(Tree->ItemHeight(), 17);  // a row is as tall as a picture
    ShowAndActivate(Form);
    Tree->SetSelected(Root);
    ProcessEvents();
    struct Case {
        TTreeNode* Node;
        QColor Expected;
    };
    for (const Case& c : {Case{Root, ToQColor(clRed)}, Case{Child, ToQColor(clRed)}, Case{Plain, ToQColor(clWindow)}})
        EXPECT_EQ(PictureColor(c.Node), c.Expected) << c.Node->GetText();
    Tree->SetSelected(Child);
    ProcessEvents();
    EXPECT_EQ(PictureColor(Child), ToQColor(clBlue));
    EXPECT_EQ(PictureColor(Root), ToQColor(clRed));  // no selected picture: the same one
}

TEST_F(TreeViewImagesTest, BoldCaptionIsWiderAndStillHitByItsRow) {
    const TRect normal = Tree->NodeRect(Child, true);
    Child->SetBold(true);
    EXPECT_TRUE(Child->GetBold());
    const TRect bold = Tree->NodeRect(Child, true);
    EXPECT_EQ(bold.Left, normal.Left);
    EXPECT_GT(bold.Right, normal.Right);
    EXPECT_EQ(Tree->GetNodeAt(bold.Right - 2, (bold.Top + bold.Bottom) / 2), Child);
}

TEST_F(TreeViewImagesTest, FreedListLeavesTheTreeWithoutPictures) {
    Root->SetImageIndex(0);
    Tree->SetImages(Images);
    const int withList = Tree->NodeRect(Root, true).Left;
    delete Images;
    EXPECT_EQ(Tree->GetImages(), nullptr);
    EXPECT_EQ(Tree->NodeRect(Root, true).Left, withList - 16 - 2);
    ShowAndActivate(Form);  // paints without the list
    ProcessEvents();
}

}  // namespace
