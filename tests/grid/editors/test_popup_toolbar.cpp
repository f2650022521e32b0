// The picture commands' tool bar: its place beside the editor near the screen's edges, its
// layout, Paste following the clipboard, the enabled states, and its stored settings.

#include <QtGui/QImage>

#include <cstdlib>
#include <string>

#include "EditorsFixture.h"

#include "grid/editors/dxExEdtr.h"
#include "grid/editors/dxGraphicEdit.h"
#include "grid/editors/dxPopupToolBar.h"
#include "platform/gui/Application.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/Clipboard.h"

using namespace gridtest;

namespace {

class PopupToolBarTest : public EditorsTest {
protected:
    // dxExEdtrStartup runs before the tool bar is created. TearDown clears the work area override
    // and calls dxExEdtrShutdown only after the base TearDown, in reverse order.
    void SetUp() override {
        EditorsTest::SetUp();
        dxExEdtrStartup();
        Bar = new TdxPopupToolBar(Form);
    }
    void TearDown() override {
        Screen->SetWorkArea(TRect{});
        EditorsTest::TearDown();
        dxExEdtrShutdown();
    }
    TdxPopupToolBar* Bar = nullptr;
};

// The bar is 60 x 120 and the editor 140 x 100 in an 800 x 600 work area. Right of x=100 gives
// 240. At x=700, 840+60 passes 800, so the bar goes to the left: 700-60=640. Left of x=30 would be
// negative, so the bar goes to the right: 30+140=170. Below y=550 gives 650+120, past 600, so the
// bar moves up to 600-120=480. At -50,-50, x is -50+140=90 and y is held at 0.
TEST_F(PopupToolBarTest, TheToolBarGoesBesideTheEditorAndStaysOnTheWorkArea) {
    Screen->SetWorkArea(Rect(0, 0, 800, 600));
    const TSize editor{140, 100};
    const struct {
        TdxPopupToolBarAlignment Alignment;
        TPoint P;
        TPoint Expected;
    } cases[] = {
        {ptaRight, {100, 100}, {240, 100}},
        {ptaRight, {700, 100}, {640, 100}},  // no room at the right: at the editor's left
        {ptaLeft, {300, 100}, {240, 100}},
        {ptaLeft, {30, 100}, {170, 100}},  // no room at the left: at the editor's right
        {ptaTop, {100, 300}, {100, 180}}, {ptaTop, {100, 50}, {100, 150}},  // no room above: below
        {ptaBottom, {100, 300}, {100, 400}}, {ptaBottom, {100, 550}, {100, 480}},  // moved up only as far as needed
        {ptaBottom, {100, 650}, {100, 480}},  // the editor below the work area
        {ptaRight, {-50, -50}, {90, 0}},  // kept inside at the top
    };
    for (const auto& c : cases) {
        Bar->SetToolBarAlignment(c.Alignment);
        // The size is reset for every case, and the width check below shows that PlaceNear moves
        // the bar without resizing it.
        Bar->SetBounds(0, 0, 60, 120);
        Bar->PlaceNear(c.P, editor);
        EXPECT_EQ(Point(Bar->GetLeft(), Bar->GetTop()), c.Expected) << int(c.Alignment) << " " << c.P.X << "," << c.P.Y;
        EXPECT_EQ(Bar->GetWidth(), 60);
    }
}

// A horizontal bar shows six default buttons of 22 pixels plus 1 each, without captions, with
// Custom hidden. Switching to a vertical bar brings the captions and stacks the six buttons.
TEST_F(PopupToolBarTest, OnlyAVerticalBarShowsCaptions) {
    Bar->SetShowCaptions(true);
    Bar->SetToolBarAlignment(ptaBottom);
    Bar->UpdateLayout();
    EXPECT_EQ(Bar->ToolButton(ptbCut)->GetCaption(), "");
    EXPECT_EQ(Bar->ButtonHeight(), 22);
    EXPECT_EQ(Bar->GetClientWidth(), 23 * 6) << "six buttons of 22 + 1";
    EXPECT_FALSE(Bar->ToolButton(ptbCustom)->GetVisible());

    Bar->SetToolBarAlignment(ptaRight);
    EXPECT_EQ(Bar->ToolButton(ptbCut)->GetCaption(), "Cu&t");
    EXPECT_EQ(Bar->ToolButton(ptbSave)->GetCaption(), "&Save To...");
    EXPECT_EQ(Bar->GetClientHeight(), Bar->ButtonHeight() * 6);
    EXPECT_GT(Bar->GetClientWidth(), Bar->ButtonHeight() + 1) << "room for the captions";

    // Only listed buttons are visible. Custom, listed second, sits one button height below the
    // top.
    Bar->SetToolBarButtons(TdxPopupToolBarButtons{ptbCopy, ptbCustom});
    Bar->SetCustomCaption("Vlastní");
    EXPECT_TRUE(Bar->ToolButton(ptbCustom)->GetVisible());
    EXPECT_FALSE(Bar->ToolButton(ptbCut)->GetVisible());
    EXPECT_EQ(Bar->ToolButton(ptbCustom)->GetTop(), Bar->ButtonHeight()) << "the second listed button";
}

TEST_F(PopupToolBarTest, PasteFollowsTheClipboard) {
    Clipboard()->Clear();
    TestKit::ProcessEvents();
    // Paste starts disabled on an empty clipboard. The later changes update it from clipboard
    // notices alone, without another UpdateButtons call.
    Bar->UpdateButtons();
    EXPECT_FALSE(Bar->ToolButton(ptbPaste)->GetEnabled());
    TBitmap b(5, 5);
    Clipboard()->AssignBitmap(&b);  // as another program would
    TestKit::ProcessEvents();
    EXPECT_TRUE(Bar->ToolButton(ptbPaste)->GetEnabled()) << "without asking the tool bar";
    // Clicked now, the button pastes.
    std::vector<int> clicked;
    Bar->OnToolButtonClick = [&](TObject*, int i) { clicked.push_back(i); };
    Bar->SetToolBarButtons(TdxPopupToolBarButtons{ptbCopy, ptbPaste, ptbCustom});
    Bar->CanShow = true;
    Bar->PlaceNear(Form->ClientToScreen(Point(20, 20)), TSize{140, 100});
    Bar->ShowToolBar();
    TestKit::ProcessEvents();
    TSpeedButton* paste = Bar->ToolButton(ptbPaste);
    const TPoint middle = Point(paste->GetWidth() / 2, paste->GetHeight() / 2);
    TestKit::Click(paste, middle);
    EXPECT_EQ(clicked, std::vector<int>{ptbPaste});
    // Once the clipboard holds only text, Paste is disabled, and clicking it adds no index.
    Clipboard()->SetAsText("text");
    TestKit::ProcessEvents();
    EXPECT_FALSE(Bar->ToolButton(ptbPaste)->GetEnabled());
    TestKit::Click(paste, middle);
    EXPECT_EQ(clicked, std::vector<int>{ptbPaste}) << "no picture to paste: nothing";
}

// The enabled rules, in the order Cut, Copy, Paste, Delete, Load, Save: Cut and Delete need a
// picture and a writable editor. Copy and Save need only a picture. Load needs only a writable
// editor. Paste needs a writable editor and the clipboard bitmap set above.
TEST_F(PopupToolBarTest, ButtonStatesFollowThePictureAndTheEditor) {
    TBitmap b(5, 5);
    Clipboard()->AssignBitmap(&b);
    const struct {
        bool Empty, ReadOnly;
        bool Cut, Copy, Paste, Delete, Load, Save;
    } cases[] = {
        {false, false, true, true, true, true, true, true},
        {true, false, false, false, true, false, true, false},
        {false, true, false, true, false, false, false, true},
        {true, true, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        Bar->IsEmpty = c.Empty;
        Bar->IsReadOnly = c.ReadOnly;
        Bar->UpdateButtons();
        const bool expected[] = {c.Cut, c.Copy, c.Paste, c.Delete, c.Load, c.Save};
        // The loop turns 0 to 5 into buttons, so it depends on the six commands having these
        // values in this order.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Bar->ToolButton(TdxPopupToolBarButton(i))->GetEnabled(), expected[i])
                << "empty " << c.Empty << " read-only " << c.ReadOnly << " button " << i;
    }
}

TEST_F(PopupToolBarTest, ClickedButtonsReportTheirIndex) {
    std::vector<int> clicked;
    Bar->OnToolButtonClick = [&](TObject*, int i) { clicked.push_back(i); };
    Bar->SetToolBarButtons(TdxPopupToolBarButtons{ptbCut, ptbCopy, ptbPaste, ptbDelete, ptbLoad, ptbSave, ptbCustom});
    Bar->IsEmpty = false;
    Bar->IsReadOnly = false;
    Bar->UpdateButtons();
    Bar->CanShow = true;
    Bar->PlaceNear(Form->ClientToScreen(Point(20, 20)), TSize{140, 100});
    Bar->ShowToolBar();
    TestKit::ProcessEvents();
    for (TdxPopupToolBarButton button : {ptbDelete, ptbCustom}) {
        TSpeedButton* b = Bar->ToolButton(button);
        TestKit::Click(b, Point(b->GetWidth() / 2, b->GetHeight() / 2));
        TestKit::ProcessEvents();
    }
    // Delete and Custom report 3 and 6, the values of ptbDelete and ptbCustom.
    EXPECT_EQ(clicked, (std::vector<int>{3, 6}));
}

// The tool bar window's wiring: every command button, shown and clicked with the mouse, reports
// its own command; a disabled one reports nothing. The custom button, laid out last, lies inside
// the window too.
TEST_F(PopupToolBarTest, EveryButtonClickedWithTheMouseReportsItsCommand) {
    TBitmap picture(5, 5);
    Clipboard()->AssignBitmap(&picture);  // Paste enabled
    Bar->SetToolBarButtons(TdxPopupToolBarButtons{ptbCut, ptbCopy, ptbPaste, ptbDelete, ptbLoad, ptbSave, ptbCustom});
    Bar->SetCustomCaption("Otevřít");
    Bar->CanShow = true;
    Bar->PlaceNear(Form->ClientToScreen(Point(20, 20)), TSize{140, 100});
    Bar->ShowToolBar();
    TestKit::ProcessEvents();
    ASSERT_TRUE(IsWindowVisible(Bar->WindowHandle()));
    // Seven buttons stacked exactly fill the client height, so no scroll bar takes room.
    EXPECT_EQ(Bar->GetClientHeight(), 7 * Bar->ToolButton(ptbCustom)->GetHeight()) << "no scroll bar";
    // The picture is saved only when KAROMIL_SHOT_DIR is set; without it, this step does nothing.
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"))
        TestKit::Grab(Bar).save(QString::fromStdString(std::string(dir) + "/popup_toolbar.png"));
    std::vector<int> clicked;
    Bar->OnToolButtonClick = [&](TObject*, int i) { clicked.push_back(i); };
    const struct {
        TdxPopupToolBarButton Button;
        bool Empty, ReadOnly;
        std::vector<int> Reported;
    } cases[] = {
        {ptbCut, false, false, {0}}, {ptbCopy, false, false, {1}}, {ptbPaste, false, false, {2}},
        {ptbDelete, false, false, {3}}, {ptbLoad, false, false, {4}}, {ptbSave, false, false, {5}},
        {ptbCustom, true, true, {6}},  // always enabled
        {ptbCut, true, false, {}},  // nothing to cut: disabled
        {ptbLoad, false, true, {}},  // read-only: disabled
    };
    // Custom reports even when the picture is empty and the editor is read-only. A button disabled
    // by the states reports nothing when clicked.
    for (const auto& c : cases) {
        Bar->IsEmpty = c.Empty;
        Bar->IsReadOnly = c.ReadOnly;
        Bar->UpdateButtons();
        clicked.clear();
        TSpeedButton* b = Bar->ToolButton(c.Button);
        TestKit::Click(b, Point(b->GetWidth() / 2, b->GetHeight() / 2));
        TestKit::ProcessEvents();
        EXPECT_EQ(clicked, c.Reported) << "button " << int(c.Button) << " empty " << c.Empty;
    }
}

// Defaults are bottom alignment, popup menu on and the default buttons. Assign copies every
// setting, and the glyph arrives as a separate object that is still 8 wide. Setting a null glyph
// afterwards leaves none.
TEST_F(PopupToolBarTest, SettingsAreCopiedWholeAndTheGlyphIsOwned) {
    TdxPopupToolBarWindow a, b;
    EXPECT_EQ(a.GetAlignment(), ptaBottom);
    EXPECT_TRUE(a.GetIsPopupMenu());
    EXPECT_TRUE(a.GetButtons() == dxDefaultToolBarButtons);
    a.SetAlignment(ptaLeft);
    a.SetButtons(TdxPopupToolBarButtons{ptbCustom});
    a.SetCustomButtonCaption("Otevřít");
    TBitmap glyph(8, 8);
    a.SetCustomButtonGlyph(&glyph);
    a.SetIsPopupMenu(false);
    a.SetShowCaptions(false);
    a.SetVisible(false);
    b.Assign(&a);
    EXPECT_EQ(b.GetAlignment(), ptaLeft);
    EXPECT_TRUE(b.GetButtons() == TdxPopupToolBarButtons{ptbCustom});
    EXPECT_EQ(b.GetCustomButtonCaption(), "Otevřít");
    ASSERT_TRUE(b.HasCustomButtonGlyph());
    EXPECT_NE(b.GetCustomButtonGlyph(), a.GetCustomButtonGlyph()) << "a copy";
    EXPECT_EQ(b.GetCustomButtonGlyph()->GetWidth(), 8);
    EXPECT_FALSE(b.GetIsPopupMenu());
    EXPECT_FALSE(b.GetShowCaptions());
    EXPECT_FALSE(b.GetVisible());
    b.SetCustomButtonGlyph(nullptr);
    EXPECT_FALSE(b.HasCustomButtonGlyph());
}

TEST_F(PopupToolBarTest, ADoubleClickShowsTheToolBarWhereTheUserLastLeftIt) {
    Screen->SetWorkArea(Rect(0, 0, 1000, 700));
    auto* graphic = new TdxInplaceGraphicEdit(Container);
    graphic->SetParent(Container);
    graphic->ShowInRect(Rect(10, 10, 150, 110));
    // Turning the popup menu off lets a double click show the tool bar.
    graphic->GetPopupToolBar()->SetIsPopupMenu(false);
    TdxPopupToolBar* bar = graphic->ToolBarForm();
    TestKit::Click(graphic, Point(20, 20));
    // HandleAllocated comes first because a single click may not create the window at all.
    EXPECT_FALSE(bar->HandleAllocated() && IsWindowVisible(bar->WindowHandle())) << "a single click shows nothing";
    TestKit::DblClick(graphic, Point(20, 20));
    ASSERT_TRUE(bar->HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(bar->WindowHandle()));
    const TPoint editor = graphic->ClientToScreen(Point(0, 0));
    EXPECT_EQ(bar->GetTop(), editor.Y + graphic->GetHeight()) << "below the editor";

    // The bar is moved as the user would move it. Hiding and showing it again keeps that place for
    // as long as the position is stored.
    bar->SetBounds(600, 500, bar->GetWidth(), bar->GetHeight());  // the user moves it
    TestKit::ProcessEvents();
    const TPoint moved = Point(bar->GetLeft(), bar->GetTop());
    bar->HideToolBar();
    graphic->ShowToolBarNow();
    EXPECT_EQ(bar->GetLeft(), moved.X);
    EXPECT_EQ(bar->GetTop(), moved.Y);

    // With the position no longer stored, the bar goes back below the editor.
    graphic->SetPopupToolbarPosStored(false);
    graphic->ShowToolBarNow();
    EXPECT_EQ(bar->GetTop(), editor.Y + graphic->GetHeight()) << "beside the editor again";

    // Closing the window marks the bar as hidden by the user and hides it.
    bar->Perform(WM_CLOSE);
    EXPECT_TRUE(bar->HiddenByUser);
    EXPECT_FALSE(IsWindowVisible(bar->WindowHandle()));
}

TEST_F(PopupToolBarTest, AHostThatSetsThePlaceForEveryCellKeepsWhereTheUserLeftIt) {
    Screen->SetWorkArea(Rect(0, 0, 1000, 700));
    auto* graphic = new TdxInplaceGraphicEdit(Container);
    graphic->SetParent(Container);
    graphic->ShowInRect(Rect(10, 10, 150, 110));
    graphic->GetPopupToolBar()->SetIsPopupMenu(false);
    TdxPopupToolBar* bar = graphic->ToolBarForm();
    const TPoint editor = graphic->ClientToScreen(Point(0, 0));
    // The top of the bar when placed below the editor. EXPECT_NEAR allows 2 pixels of difference
    // in the window placement.
    const int beside = editor.Y + graphic->GetHeight();
    graphic->ShowToolBarNow();
    EXPECT_NEAR(bar->GetTop(), beside, 2);
    bar->SetBounds(600, 500, bar->GetWidth(), bar->GetHeight());  // the user moves it
    TestKit::ProcessEvents();
    // A grid column hands its own place (none) to the editor before every cell.
    for (int cell = 0; cell < 3; ++cell) {
        // dxNoToolbarPos is given before every cell, yet the bar keeps the place the user chose.
        graphic->SetToolbarPos(dxNoToolbarPos);
        graphic->ShowToolBarNow();
        EXPECT_NEAR(bar->GetLeft(), 600, 2) << cell;
        EXPECT_NEAR(bar->GetTop(), 500, 2) << cell;
    }
    // Without a stored place the user's choice is forgotten, also once the place is stored again.
    graphic->SetPopupToolbarPosStored(false);
    graphic->ShowToolBarNow();
    EXPECT_NEAR(bar->GetTop(), beside, 2);
    // After the stored flag was off, switching it back on does not restore the user's earlier
    // place; the bar stays below the editor.
    graphic->SetPopupToolbarPosStored(true);
    graphic->SetToolbarPos(dxNoToolbarPos);
    graphic->ShowToolBarNow();
    EXPECT_NEAR(bar->GetTop(), beside, 2);
}

}  // namespace
