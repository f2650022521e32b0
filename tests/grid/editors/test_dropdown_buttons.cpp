// The drop-down base's buttons and the button editor: the layout walk, widths per style, hit
// testing with and without the capture, press and release, the click key and the collection
// of edit buttons.

#include "EditorsFixture.h"

#include <cstdlib>

#include "grid/editors/dxButtonEdit.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "grid/editors/dxDropDownEdit.h"
#include "platform/gui/Bitmaps.h"

using namespace gridtest;

namespace {

// Integer midpoint, rounded down. Rect(82, 1, 99, 19) gives (90, 10).
TPoint Center(const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

// A window point (non-client area included) of c on the screen.
TPoint WindowToScreen(TWinControl* c, TPoint w) {
    // The client origin is the screen position of client (0, 0). Subtracting the client's offset
    // inside the window gives the window's screen corner, and adding w gives the point.
    // WM_NCHITTEST needs screen coordinates, and the buttons lie in the frame outside the client.
    const TPoint origin = c->GetClientOrigin();
    return Point(origin.X - c->ClientRectInWindow().Left + w.X, origin.Y - c->ClientRectInWindow().Top + w.Y);
}

// A border of 1 inside 100 x 20 leaves x 1..99 and y 1..19. Right-side buttons are placed from the
// right edge inward, starting from the last: button 2 (17 wide) takes 82..99, then button 0 (15
// wide) takes 67..82. Left-aligned button 1 (10 wide) takes 1..11. The return value is the number
// of rectangles filled.
TEST(DropDownLayout, TheLastButtonLiesOutermostOnItsSide) {
    TdxDropDownEditViewData vd;
    vd.ButtonCount = 3;
    vd.Buttons[0] = {nullptr, 0, bkDown, false, 15};
    vd.Buttons[1] = {nullptr, 1, bkEllipsis, true, 10};
    vd.Buttons[2] = {nullptr, 2, bkEllipsis, false, 17};
    TdxEditViewInfo info;
    info.BorderRect = Rect(0, 0, 100, 20);
    info.BorderWidth = 1;
    info.LeftEdge = info.TopEdge = info.RightEdge = info.BottomEdge = true;
    std::array<TRect, dxMaxEditButtons> rects;
    ASSERT_EQ(dxInplaceDropDownEditClass().ButtonRects(info, vd, rects), 3);
    EXPECT_EQ(rects[2], Rect(82, 1, 99, 19));
    EXPECT_EQ(rects[1], Rect(1, 1, 11, 19));
    EXPECT_EQ(rects[0], Rect(67, 1, 82, 19)) << "button 0 next to the text";
}

// Without a glyph, 3D and hot-flat buttons are the system's vertical scroll bar width, and flat
// and simple are one less. With a 10-wide glyph, the width is the glyph plus 4, 3, 3 or 2 for 3D,
// flat, simple and hot-flat.
TEST(DropDownLayout, ButtonWidthsFollowKindAndStyle) {
    TBitmap glyph(10, 8);
    const int scroll = GetSystemMetrics(SM_CXVSCROLL);
    const struct {
        TdxEditButtonViewStyle Style;
        bool Glyph;
        int Width;
    } cases[] = {
        {bts3D, false, scroll},
        {btsFlat, false, scroll - 1},
        {btsSimple, false, scroll - 1},
        {btsHotFlat, false, scroll},
        {bts3D, true, 14},
        {btsFlat, true, 13},
        {btsSimple, true, 13},
        {btsHotFlat, true, 12},
    };
    for (const auto& c : cases) {
        TdxDropDownEditViewData vd;
        vd.ButtonStyle = c.Style;
        TdxEditButtonViewInfo b{c.Glyph ? &glyph : nullptr, 0, c.Glyph ? bkGlyph : bkDown, false, 0};
        EXPECT_EQ(dxInplaceDropDownEditClass().GetButtonWidth(vd, b), c.Width) << int(c.Style) << " " << c.Glyph;
    }
}

class ButtonEditTest : public EditorsTest {
protected:
    // The host is made modifiable and accepting of characters before the editor is shown. Each
    // button click appends its index to Clicks. Events are processed so the window and its layout
    // exist before any test measures them.
    void SetUp() override {
        EditorsTest::SetUp();
        Container->CanModify = true;
        Container->CharValid = true;
        Edit2 = new TdxInplaceButtonEdit(Container);
        Edit2->SetParent(Container);
        Edit2->OnButtonClick = [this](TObject*, int index) { Clicks.push_back(index); };
        Edit2->ShowInRect(Rect(10, 10, 150, 30));
        TestKit::ProcessEvents();
    }
    // Window rectangles of the buttons as the editor lays them out now.
    std::vector<TRect> ButtonRects() {
        // The view data and view info are rebuilt the same way painting does, so the rectangles
        // match what is on screen now. Only the first n entries of the array are filled.
        auto vd = Edit2->CreateViewData(false);
        TdxEditViewInfo info;
        Edit2->EditClass().CalcViewInfo(*vd, false, info);
        std::array<TRect, dxMaxEditButtons> rects;
        const int n = dxInplaceButtonEditClass().ButtonRects(info, static_cast<TdxDropDownEditViewData&>(*vd), rects);
        return {rects.begin(), rects.begin() + n};
    }
    LRESULT HitTest(TPoint windowPoint) {
        // The message is sent as the system would send it. Besides returning the hit code, it
        // updates ActiveButton.
        return Edit2->Perform(WM_NCHITTEST, 0, PointToLParam(WindowToScreen(Edit2, windowPoint)));
    }
    // The client point of a window point (the buttons lie in the frame, outside the client).
    TPoint ClientOf(TPoint windowPoint) {
        // For frame points the result can be negative or lie beyond the client size; mouse calls
        // still accept it.
        return Point(windowPoint.X - Edit2->ClientRectInWindow().Left, windowPoint.Y - Edit2->ClientRectInWindow().Top);
    }
    TdxInplaceButtonEdit* Edit2 = nullptr;
    std::vector<int> Clicks;
};

// Ctrl+Enter clicks the default button, index 0. The carriage return is not inserted as text, and
// the host sees no key.
TEST_F(ButtonEditTest, ANewEditorHasOneDefaultEllipsisButtonThatCtrlEnterClicks) {
    ASSERT_EQ(Edit2->GetButtons()->Count(), 1);
    EXPECT_TRUE(Edit2->GetButtons()->GetItem(0)->GetDefault());
    EXPECT_EQ(Edit2->GetButtons()->GetItem(0)->GetKind(), bkEllipsis);
    TestKit::Key(Qt::Key_Return, Qt::ControlModifier, "\r");
    ASSERT_EQ(Clicks, std::vector<int>{0});
    EXPECT_EQ(Edit2->GetText().find('\r'), std::string::npos) << "no line break typed";
    EXPECT_TRUE(Container->KeysDown.empty()) << "the click key stays in the editor";
}

// A stored editor remembers whether it had buttons: one stored without any loses the button
// its constructor made, one stored with buttons keeps them.
struct TLoadableButtonEdit : TdxInplaceButtonEdit {
    using TdxInplaceButtonEdit::Loaded;
    using TdxInplaceButtonEdit::TdxInplaceButtonEdit;
};

TEST_F(ButtonEditTest, TheStoredFormSaysWhetherTheEditorHadButtons) {
    // Writes the editor's properties into a memory stream and returns the raw bytes.
    auto stored = [](TPersistent* edit) {
        TMemoryStream s;
        TWriter(&s).WriteProperties(edit);
        return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
    };
    // Reads the bytes into a fresh editor and calls Loaded, which TLoadableButtonEdit exposes, to
    // finish loading. It then reports how many buttons survived.
    auto loaded = [&](const std::string& bytes) {
        auto* edit = new TLoadableButtonEdit(Container);
        TMemoryStream s;
        s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
        s.SetPosition(0);
        TReader(&s).ReadProperties(edit);
        edit->Loaded();
        return edit->GetButtons()->Count();
    };
    const std::string with = stored(Edit2);
    EXPECT_NE(with.find("ExistButtons"), std::string::npos);
    EXPECT_EQ(loaded(with), 1);
    // With all buttons cleared, no ExistButtons property is written, and Loaded then drops the
    // button the constructor made.
    Edit2->GetButtons()->Clear();
    const std::string without = stored(Edit2);
    EXPECT_EQ(without.find("ExistButtons"), std::string::npos);
    EXPECT_EQ(loaded(without), 0);
}

// Visible indexes skip hidden buttons. With button 0 hidden, visible 1 maps to index 2, and
// visible 2 is out of range, giving −1. Clicking the second shown rectangle reports collection
// index 2, not visible index 1.
TEST_F(ButtonEditTest, AClickReportsTheCollectionIndexOfAVisibleButton) {
    TdxInplaceEditButtons* b = Edit2->GetButtons();
    b->Add();
    b->Add();
    b->GetItem(0)->SetVisible(false);
    EXPECT_EQ(b->VisibleCount(), 2);
    EXPECT_EQ(b->VisibleIndexToIndex(1), 2);
    EXPECT_EQ(b->VisibleIndexToIndex(2), -1);
    TestKit::ProcessEvents();
    const std::vector<TRect> shown = ButtonRects();
    ASSERT_EQ(shown.size(), 2u);
    TestKit::Click(Edit2, ClientOf(Center(shown[1])));
    EXPECT_EQ(Clicks, std::vector<int>{2});
}

// Setting a button as default clears the flag on the others, so the last one set wins.
TEST_F(ButtonEditTest, OnlyOneButtonIsDefault) {
    TdxInplaceEditButtons* b = Edit2->GetButtons();
    b->Add();
    b->Add();
    b->GetItem(1)->SetDefault(true);
    b->GetItem(2)->SetDefault(true);
    EXPECT_FALSE(b->GetItem(0)->GetDefault());
    EXPECT_FALSE(b->GetItem(1)->GetDefault());
    EXPECT_TRUE(b->GetItem(2)->GetDefault());
}

// At dxMaxEditButtons buttons, both Add and direct construction on the collection throw. The count
// stays at the limit, so neither failed attempt leaves a button behind.
TEST_F(ButtonEditTest, ANinthButtonIsRefused) {
    TdxInplaceEditButtons* b = Edit2->GetButtons();
    while (b->Count() < dxMaxEditButtons) b->Add();
    try {
        b->Add();
        FAIL() << "a ninth button";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Too many buttons ( >= 8)");
    }
    EXPECT_THROW(new TdxEditButton(b), Exception);
    EXPECT_EQ(b->Count(), dxMaxEditButtons);
}

TEST_F(ButtonEditTest, ButtonsOnlyStyleWidensTheLastButtonToTheContentWidth) {
    TdxInplaceEditButtons* b = Edit2->GetButtons();
    b->Add();
    b->GetItem(0)->SetWidth(20);
    b->GetItem(1)->SetWidth(20);
    Edit2->SetViewStyle(2);
    // 104 x 24 leaves a content width of 100. The first button keeps its 20, and the last takes
    // the rest: 100 − 20 = 80.
    Edit2->SetBounds(Edit2->GetLeft(), Edit2->GetTop(), 104, 24);  // a content area 100 wide
    auto vd = Edit2->CreateViewData(false);
    TdxEditViewInfo info;
    Edit2->EditClass().CalcViewInfo(*vd, false, info);
    const auto& d = static_cast<const TdxDropDownEditViewData&>(*vd);
    ASSERT_EQ(d.ButtonCount, 2);
    EXPECT_EQ(d.Buttons[0].Width, 20);
    EXPECT_EQ(d.Buttons[1].Width, 80);
    EXPECT_EQ(info.ClientRect.Width(), 0) << "no text area";
}

// Over a button, the hit test reports HTBORDER and records that button as active. A point off
// every button gives another code and resets the active button to −1.
TEST_F(ButtonEditTest, HitTestingMakesTheButtonUnderThePointerActive) {
    const std::vector<TRect> rects = ButtonRects();
    ASSERT_EQ(rects.size(), 1u);
    const TPoint inside = Center(rects[0]);
    EXPECT_EQ(HitTest(inside), LRESULT(HTBORDER));
    EXPECT_EQ(Edit2->ActiveButton(), 0);
    EXPECT_NE(HitTest(Point(3, 3)), LRESULT(HTBORDER));
    EXPECT_EQ(Edit2->ActiveButton(), -1);
}

TEST_F(ButtonEditTest, PressInsideAndReleaseOutsideClicksNothing) {
    const TPoint client = ClientOf(Center(ButtonRects()[0]));
    // The press sets PressedButton and captures the mouse, so later moves and the release reach
    // this editor even outside the button.
    TestKit::MouseDown(Edit2, client);
    EXPECT_EQ(Edit2->PressedButton(), 0);
    EXPECT_EQ(GetCapture(), Edit2->WindowHandle());
    // Held with the capture: the pointer leaves the button, then the button is released.
    TestKit::MouseMove(Edit2, Point(2, 2), Qt::LeftButton);
    EXPECT_EQ(Edit2->ActiveButton(), -1);
    TestKit::MouseUp(Edit2, Point(2, 2));
    EXPECT_TRUE(Clicks.empty());
    EXPECT_EQ(Edit2->PressedButton(), -1);
    EXPECT_EQ(GetCapture(), nullptr);

    // Back over it before the release: a click.
    TestKit::MouseDown(Edit2, client);
    TestKit::MouseMove(Edit2, Point(2, 2), Qt::LeftButton);
    TestKit::MouseMove(Edit2, client, Qt::LeftButton);
    EXPECT_EQ(Edit2->ActiveButton(), 0);
    TestKit::MouseUp(Edit2, client);
    EXPECT_EQ(Clicks, std::vector<int>{0});
}

TEST_F(ButtonEditTest, DuringAForeignCaptureNoButtonBecomesActive) {
    // While another window holds the capture, hit testing must not activate a button. The capture
    // is released so later tests start without one.
    SetCapture(Container->WindowHandle());
    HitTest(Center(ButtonRects()[0]));
    EXPECT_EQ(Edit2->ActiveButton(), -1);
    ReleaseCapture();
}

TEST_F(ButtonEditTest, HiddenInactiveButtonsLeaveTheWholeWidthToTheText) {
    // With ebtHideInactive, no mouse inside and the focus elsewhere, the editor is not
    // highlighted. No buttons enter the view data, and the text area spans the width minus 4.
    Edit2->GetStyle()->SetButtonTransparence(ebtHideInactive);
    Edit2->SetMouseInside(false);
    Form->SetFocus();
    TestKit::ProcessEvents();
    ASSERT_FALSE(Edit2->IsHighlighted());
    auto vd = Edit2->CreateViewData(false);
    TdxEditViewInfo info;
    Edit2->EditClass().CalcViewInfo(*vd, false, info);
    EXPECT_EQ(static_cast<TdxDropDownEditViewData&>(*vd).ButtonCount, 0);
    EXPECT_EQ(info.ClientRect.Width(), Edit2->GetWidth() - 4);
}

TEST_F(EditorsTest, AGlyphThenAnEmptyBitmapLeavesTheArrowButton) {
    // The view data is a snapshot, so it is created again after the glyph changes. An empty bitmap
    // clears the glyph and brings back the down arrow.
    TdxInplaceDropDownEdit edit(Container);
    TBitmap glyph(9, 7), empty;
    edit.SetButtonGlyph(&glyph);
    auto vd = edit.CreateViewData(false);
    TdxEditViewInfo info;
    edit.EditClass().CalcViewInfo(*vd, false, info);
    EXPECT_EQ(static_cast<TdxDropDownEditViewData&>(*vd).Buttons[0].Kind, bkGlyph);
    edit.SetButtonGlyph(&empty);
    vd = edit.CreateViewData(false);
    edit.EditClass().CalcViewInfo(*vd, false, info);
    EXPECT_EQ(static_cast<TdxDropDownEditViewData&>(*vd).Buttons[0].Kind, bkDown);
    EXPECT_FALSE(edit.HasButtonGlyph());
}

}  // namespace

namespace {

// Adds a down button and a left-aligned one to the default ellipsis. ButtonRects returns them in
// collection order, so rectangle 2 is the left-aligned button.
TEST_F(ButtonEditTest, ThreeKindsOfButtonsArePaintedBesideTheText) {
    TdxInplaceEditButtons* b = Edit2->GetButtons();
    b->Add()->SetKind(bkDown);
    TdxEditButton* left = b->Add();
    left->SetLeftAlignment(true);
    Edit2->SetText("Novák Jan");
    TestKit::ProcessEvents();
    const QImage shot = TestKit::Grab(Edit2);
    const std::vector<TRect> rects = ButtonRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_LT(rects[2].Right, rects[0].Left) << "the left-aligned button";
    // Each button face shows its symbol in the button-text colour.
    for (const TRect& r : rects) {
        // Counts opaque black pixels inside each button's rectangle of the screenshot. Each
        // rectangle needs at least one.
        int ink = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (shot.pixel(x, y) == 0xFF000000u) ++ink;
        EXPECT_GT(ink, 0) << r.Left;
    }
    // The enlarged screenshot is saved only when that environment variable names a directory.
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"))
        shot.scaled(shot.width() * 3, shot.height() * 3)
            .save(QString::fromStdString(std::string(dir) + "/button_edit.png"));
}

}  // namespace
