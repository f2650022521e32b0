// The check editor: toggling, Space and mouse input, values set by the host, the glyph strip
// rules, the box flags, its own style controller, and check cells painted through DrawEditor.
// Screenshots go to $KAROMIL_SHOT_DIR when it is set.

#include <cstdlib>
#include <filesystem>

#include "EditorsFixture.h"
#include "grid/editors/dxCheckEdit.h"
#include "grid/editors/dxExEdtr.h"
#include "tests/grid/RealInput.h"

using namespace gridtest;

namespace {

// Lifts the protected key and mouse handlers to public, so a test can call KeyPress directly.
class TTestCheck : public TdxInplaceCheckEdit {
public:
    using TdxInplaceCheckEdit::KeyDown;
    using TdxInplaceCheckEdit::KeyPress;
    using TdxInplaceCheckEdit::KeyUp;
    using TdxInplaceCheckEdit::MouseDown;
    using TdxInplaceCheckEdit::MouseMove;
    using TdxInplaceCheckEdit::MouseUp;
    using TdxInplaceCheckEdit::TdxInplaceCheckEdit;
};

class CheckEditTest : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        // With CanModify true the host accepts toggles. One test turns it off to see a toggle
        // refused.
        Container->CanModify = true;
        Check = new TTestCheck(Container);
        Check->SetParent(Container);
        // Clicks counts OnClick, which the tests expect only from a toggle by the user.
        Check->OnClick = [this](TObject*) { ++Clicks; };
        // Places the editor in the container at 20,20, 120 by 20.
        Check->ShowInRect(Rect(20, 20, 140, 40));
    }
    TTestCheck* Check = nullptr;
    int Clicks = 0;
};

// Each case starts unchecked from value 0. Without AllowGrayed a toggle flips between checked and
// unchecked. With it the order is unchecked, grayed, checked, unchecked, so the first toggle gives
// grayed.
TEST_F(CheckEditTest, ToggleCyclesThroughGrayedOnlyWhenAllowed) {
    struct Case {
        bool AllowGrayed;
        std::vector<TdxCheckBoxState> Cycle;
    };
    for (const Case& c : {Case{false, {cbsChecked, cbsUnchecked, cbsChecked}},
             Case{true, {cbsGrayed, cbsChecked, cbsUnchecked, cbsGrayed}}}) {
        Check->SetEditValue(Variant(0));
        Check->SetAllowGrayed(c.AllowGrayed);
        for (TdxCheckBoxState expected : c.Cycle) {
            Check->Toggle();
            EXPECT_EQ(Check->GetState(), expected) << "AllowGrayed " << c.AllowGrayed;
        }
        EXPECT_TRUE(Check->GetModified());
    }
}

// A read-only editor and a host whose CanModify is false both leave the box unchecked, and neither
// refused toggle raises OnClick.
TEST_F(CheckEditTest, AReadOnlyEditorOrAHostThatRefusesDoesNotToggle) {
    Check->SetReadOnly(true);
    Check->Toggle();
    EXPECT_EQ(Check->GetState(), cbsUnchecked);
    Check->SetReadOnly(false);
    Container->CanModify = false;
    Check->Toggle();
    EXPECT_EQ(Check->GetState(), cbsUnchecked);
    EXPECT_EQ(Clicks, 0);
}

// Values map as 0 unchecked, 1 checked and 2 grayed, and a null value reads as unchecked. A value
// set by the host changes the state without OnClick or OnChange and without marking the editor
// modified, and it reads back as 2.
TEST_F(CheckEditTest, AValueFromTheHostNeitherClicksNorMarksModified) {
    int changes = 0;
    Check->OnChange = [&](TObject*) { ++changes; };
    Check->SetEditValue(Variant(2));
    EXPECT_EQ(Check->GetState(), cbsGrayed);
    EXPECT_FALSE(Check->GetModified());
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(changes, 0);
    Variant v;
    Check->GetEditValue(v);
    EXPECT_EQ(v.AsInteger(), 2);
    // The user's toggle clicks once and changes once.
    TestKit::ProcessEvents();
    TestKit::Click(Check, Point(5, 5));
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(changes, 1);
    Check->SetEditValue(Variant::Null());
    EXPECT_EQ(Check->GetState(), cbsUnchecked);
}

// Space down draws the box pushed and Space up toggles it. The repeated down in between, flagged
// as auto-repeat, toggles nothing. KeyPress is then called directly rather than through key
// events.
TEST_F(CheckEditTest, HoldingSpaceDrawsPushedAndReleasingTogglesOnce) {
    TestKit::ProcessEvents();
    gridinput::FocusOn(Check);
    TestKit::KeyDown(Qt::Key_Space, Qt::NoModifier, " ");
    TestKit::ProcessEvents();
    EXPECT_TRUE(Check->GetPressed());
    // Held: the keyboard repeats the key with its character, which does not toggle.
    TestKit::KeyDown(Qt::Key_Space, Qt::NoModifier, " ", true);
    TestKit::ProcessEvents();
    EXPECT_EQ(Check->GetState(), cbsUnchecked);
    TestKit::KeyUp(Qt::Key_Space);
    TestKit::ProcessEvents();
    EXPECT_FALSE(Check->GetPressed());
    EXPECT_EQ(Check->GetState(), cbsChecked);
    // The handler itself is under test: a lone space character (the typing that opened the
    // editor, handed on by the grid) toggles by itself.
    char32_t ch = U' ';
    Check->KeyPress(ch);
    EXPECT_EQ(Check->GetState(), cbsUnchecked);
}

// Both arrows are handed on, but the check needs only two or more editor keys and looks only at
// the first one.
TEST_F(CheckEditTest, LeftAndRightMoveTheHostsColumn) {
    TestKit::ProcessEvents();
    gridinput::FocusOn(Check);
    gridinput::Press(VK_LEFT);
    gridinput::Press(VK_RIGHT);
    // The base's routing still gives the arrows to the host as editor keys.
    ASSERT_GE(Container->EditorKeys.size(), 2u);
    EXPECT_EQ(Container->EditorKeys[0].Key, VK_LEFT);
}

// A press starts tracking and draws the box pushed. Leaving the client lets it spring back, and
// releasing outside ends tracking without a toggle. Moving back inside pushes the box again, and
// releasing there toggles it to checked and frees the mouse capture.
TEST_F(CheckEditTest, TheMouseTogglesOnlyWhenReleasedInside) {
    TestKit::ProcessEvents();
    const int w = Check->GetClientWidth(), h = Check->GetClientHeight();
    TestKit::MouseDown(Check, Point(5, 5));
    EXPECT_TRUE(Check->GetTracking());
    EXPECT_TRUE(Check->GetPressed());
    TestKit::MouseMove(Check, Point(w + 20, h + 20), Qt::LeftButton);
    EXPECT_FALSE(Check->GetPressed()) << "the box springs back outside";
    TestKit::MouseUp(Check, Point(w + 20, h + 20));
    EXPECT_FALSE(Check->GetTracking());
    EXPECT_EQ(Check->GetState(), cbsUnchecked);

    TestKit::MouseDown(Check, Point(5, 5));
    TestKit::MouseMove(Check, Point(w + 20, 5), Qt::LeftButton);
    TestKit::MouseMove(Check, Point(6, 5), Qt::LeftButton);
    EXPECT_TRUE(Check->GetPressed());
    TestKit::MouseUp(Check, Point(6, 5));
    EXPECT_EQ(Check->GetState(), cbsChecked);
    EXPECT_FALSE(Check->GetMouseCapture());

    // Cancel mode (the window system's, as when another window pops up) ends the tracking
    // without a toggle.
    TestKit::MouseDown(Check, Point(5, 5));
    // WM_CANCELMODE ends the tracking, so the later release inside no longer toggles and the box
    // stays checked.
    Check->Perform(WM_CANCELMODE, 0, 0);
    TestKit::MouseUp(Check, Point(5, 5));
    EXPECT_FALSE(Check->GetTracking());
    EXPECT_FALSE(Check->GetPressed());
    EXPECT_EQ(Check->GetState(), cbsChecked);
}

// The in-place editor asks for the arrows and all keys. From the keyboard, Right reaches the host
// as an editor key and Escape as a plain key down, one each, while the editor keeps the focus.
TEST_F(CheckEditTest, DialogCodeInPlaceWantsArrowsAndAllKeys) {
    const LRESULT code = Check->Perform(WM_GETDLGCODE, 0, 0);
    EXPECT_TRUE(code & DLGC_WANTARROWS);
    EXPECT_TRUE(code & DLGC_WANTALLKEYS);
    // From a keyboard: the arrows and Esc reach the editor, which hands them to its host.
    TestKit::ProcessEvents();
    gridinput::FocusOn(Check);
    gridinput::Press(VK_RIGHT);
    gridinput::Press(VK_ESCAPE);
    ASSERT_EQ(Container->EditorKeys.size(), 1u);
    EXPECT_EQ(Container->EditorKeys[0].Key, VK_RIGHT);
    ASSERT_EQ(Container->KeysDown.size(), 1u);
    EXPECT_EQ(Container->KeysDown[0].Key, VK_ESCAPE);
    EXPECT_TRUE(Check->Focused());
}

// In a strip of six, images 0 to 2 hold the unchecked, checked and grayed states and 3 to 5 the
// same states pressed, so the index is state + 3 when pressed. A strip of three uses the state
// alone, even when pressed. In a strip of four, pressed checked stays at 1 while pressed unchecked
// takes image 3.
TEST(CheckEditClass, GlyphImageByStateAndPressForStripsOfSixAndThree) {
    struct Case {
        TdxCheckBoxState State;
        bool Pressed;
        int Count, Index;
    };
    for (const Case& c : {Case{cbsUnchecked, false, 6, 0}, Case{cbsChecked, false, 6, 1}, Case{cbsGrayed, false, 6, 2},
             Case{cbsUnchecked, true, 6, 3}, Case{cbsChecked, true, 6, 4}, Case{cbsGrayed, true, 6, 5},
             Case{cbsChecked, true, 3, 1}, Case{cbsGrayed, true, 3, 2}, Case{cbsChecked, true, 4, 1},
             Case{cbsUnchecked, true, 4, 3}})
        EXPECT_EQ(TdxInplaceCheckEditClass::GlyphIndex(c.State, c.Pressed, c.Count), c.Index)
            << c.State << " pressed " << c.Pressed << " of " << c.Count;
}

// DFCS_BUTTONCHECK is zero in the Windows API, so state 0 expects no flags. State 1 adds
// DFCS_CHECKED, and state 2 is a three-state box: greyed under nsInactive, and drawn checked under
// nsGrayedChecked. A disabled box is drawn pushed and three-state, as well as inactive when
// unchecked or checked when checked. btsSimple is drawn flat like btsFlat.
TEST(CheckEditClass, BoxFlagsByStateNullStyleAndButtonStyle) {
    struct Case {
        int State;
        TdxShowNullFieldStyle Null;
        bool Enabled, Pressed;
        TdxEditButtonViewStyle Buttons;
        uint32_t Flags;
    };
    for (const Case& c : {
             Case{0, nsGrayedChecked, true, false, bts3D, DFCS_BUTTONCHECK},
             Case{1, nsGrayedChecked, true, false, bts3D, DFCS_CHECKED},
             Case{2, nsUnchecked, true, false, bts3D, DFCS_BUTTON3STATE},
             Case{2, nsInactive, true, false, bts3D, DFCS_BUTTON3STATE | DFCS_INACTIVE},
             Case{2, nsGrayedChecked, true, true, btsFlat, DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_PUSHED | DFCS_FLAT},
             Case{0, nsGrayedChecked, false, false, bts3D, DFCS_PUSHED | DFCS_BUTTON3STATE | DFCS_INACTIVE},
             Case{1, nsGrayedChecked, false, false, btsSimple,
                 DFCS_PUSHED | DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_FLAT},
         }) {
        TdxCheckEditViewData vd;
        vd.Value = Variant(c.State);
        vd.NullStyle = c.Null;
        vd.Enabled = c.Enabled;
        vd.Pressed = c.Pressed;
        vd.ButtonStyle = c.Buttons;
        EXPECT_EQ(TdxInplaceCheckEditClass::CheckFlags(vd), c.Flags) << "state " << c.State << " null " << c.Null;
    }
}

// In a 100 by 20 rect the 13-pixel box sits at y 3, which is (20 - 13) / 2 rounded down. It goes 2
// pixels from the side: x 2 on the left, 100 - 2 - 13 = 85 on the right, and (100 - 13) / 2 = 43
// when centred. The caption keeps a 2-pixel inset and a 3-pixel gap from the box, so it spans 18
// to 98 on the left and 2 to 82 on the right.
TEST(CheckEditClass, TheBoxGoesLeftRightOrCentreAndTheCaptionBesideIt) {
    TRect box, text = Rect(0, 0, 100, 20);
    TdxInplaceCheckEditClass::CalcCheckRect(13, 13, box, text, taLeftJustify);
    EXPECT_EQ(box, Bounds(2, 3, 13, 13));
    EXPECT_EQ(text, Rect(18, 2, 98, 18));
    text = Rect(0, 0, 100, 20);
    TdxInplaceCheckEditClass::CalcCheckRect(13, 13, box, text, taRightJustify);
    EXPECT_EQ(box, Bounds(85, 3, 13, 13));
    EXPECT_EQ(text, Rect(2, 2, 82, 18));
    text = Rect(0, 0, 100, 20);
    TdxInplaceCheckEditClass::CalcCheckRect(13, 13, box, text, taCenter);
    EXPECT_EQ(box, Bounds(43, 3, 13, 13));
}

// The test expects a 13 by 13 system box. A 96 by 15 strip of six images gives 16-wide, 15-high
// images. A count of zero fails and sets the width to the box's 13, and an empty bitmap fails too.
TEST(CheckEditClass, TheSystemBoxIsMeasuredAndAStripGivesItsImageSize) {
    TestKit::EnsureApplication();
    EXPECT_EQ(dxCheckBoxSize().cx, 13);
    EXPECT_EQ(dxCheckBoxSize().cy, 13);
    int h = 0, w = 0;
    TBitmap strip(6 * 16, 15);
    EXPECT_TRUE(TdxInplaceCheckEditClass::GetGlyphSize(&strip, 6, h, w));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 15);
    EXPECT_FALSE(TdxInplaceCheckEditClass::GetGlyphSize(&strip, 0, h, w));
    EXPECT_EQ(w, 13);
    TBitmap empty;
    EXPECT_FALSE(TdxInplaceCheckEditClass::GetGlyphSize(&empty, 6, h, w));
}

// Check editors take their style from a controller separate from the default edit one, with no
// border and 3D buttons. A change to it reaches the fixture's check editor, and RestoreDefaults
// brings both settings back. The fixture's text editor keeps the general controller's border.
TEST_F(CheckEditTest, CheckEditorsFollowTheirOwnDefaultController) {
    TdxEditStyleController* c = dxDefaultCheckEditStyleController();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, dxDefaultEditStyleController());
    EXPECT_EQ(c->GetBorderStyle(), xbsNone);
    EXPECT_EQ(c->GetButtonStyle(), bts3D);
    EXPECT_EQ(Check->GetStyle()->GetBorderStyle(), xbsNone);
    c->SetButtonStyle(btsFlat);
    EXPECT_EQ(Check->GetStyle()->GetButtonStyle(), btsFlat);
    c->RestoreDefaults();
    EXPECT_EQ(c->GetButtonStyle(), bts3D);
    EXPECT_EQ(c->GetBorderStyle(), xbsNone);
    // A text editor is not told about the check controller.
    EXPECT_EQ(Edit->GetStyle()->GetBorderStyle(), dxDefaultEditStyleController()->GetBorderStyle());
}

// The minimum height covers at least the 13-pixel box and at least a 30-pixel glyph strip. With a
// two-line multi-line caption in 200-wide bounds it exceeds the plain single-line height.
TEST_F(CheckEditTest, MinimumHeightCoversTheBoxTheStripAndTheCaption) {
    auto vd = Check->CreateViewData(false);
    const int plain = dxInplaceCheckEditClass().GetMinHeight(*vd);
    EXPECT_GE(plain, 13);
    TBitmap strip(6 * 20, 30);
    Check->SetGlyph(&strip);
    vd = Check->CreateViewData(false);
    EXPECT_GE(dxInplaceCheckEditClass().GetMinHeight(*vd), 30);
    Check->SetGlyph(nullptr);
    Check->SetMultiLine(true);
    Check->SetText("první řádek\ndruhý řádek");
    vd = Check->CreateViewData(false);
    vd->Bounds = Rect(0, 0, 200, 20);
    EXPECT_GT(dxInplaceCheckEditClass().GetMinHeight(*vd), plain);
}

// A column of check cells and currency-like text cells painted through DrawEditor.
TEST_F(CheckEditTest, ACheckColumnPaintedThroughDrawEditor) {
    // Each row is a 150 by 20 cell with a 1-pixel gap below it, starting at y 10, so the bitmap is
    // 10 + 6 * 21 + 10 = 146 high.
    const int cellW = 150, cellH = 20;
    struct Row {
        int State;
        TAlignment Alignment;
        TdxEditButtonViewStyle Buttons;
        bool Enabled;
        const char* Caption;
    };
    const Row rows[] = {{0, taLeftJustify, bts3D, true, "Nezaškrtnuto"}, {1, taLeftJustify, bts3D, true, "Zaškrtnuto"},
        {2, taLeftJustify, bts3D, true, "Šedé"}, {1, taRightJustify, btsFlat, true, "Vpravo, plochý"},
        {1, taCenter, btsSimple, true, ""}, {1, taLeftJustify, bts3D, false, "Zakázáno"}};
    TBitmap shot(200, 10 + 6 * (cellH + 1) + 10);
    FillRect(shot.Canvas()->Handle(), Rect(0, 0, shot.GetWidth(), shot.GetHeight()), clWhite);
    HDC dc = shot.Canvas()->Handle();
    int y = 10;
    for (const Row& r : rows) {
        TdxCheckEditViewData vd;
        vd.Bounds = Bounds(10, y, cellW, cellH);
        vd.BorderStyle = xbsNone;
        vd.ButtonStyle = r.Buttons;
        vd.Enabled = r.Enabled;
        vd.Alignment = r.Alignment;
        vd.TextLayout = 1;
        vd.FontHandle = CellFont();
        // Disabled rows take the button face as their background, which the last check counts.
        vd.BackColor = ColorToRGB(r.Enabled ? clWindow : clBtnFace);
        vd.BrushHandle = SolidBrush(vd.BackColor);
        vd.FontColor = ColorToRGB(clWindowText);
        vd.Value = Variant(r.State);
        vd.Caption = r.Caption;
        // DrawEditor paints straight from the view data onto the bitmap's DC, with no editor
        // window involved.
        dxInplaceCheckEditClass().DrawEditor(dc, vd.Bounds, vd, nullptr);
        y += cellH + 1;
    }
    // The checked box of row 2 holds dark mark pixels; the unchecked box of row 1 none.
    const TRect box1 = Bounds(10 + 4, 10 + 5, 9, 9), box2 = Bounds(10 + 4, 10 + cellH + 1 + 5, 9, 9);
    EXPECT_EQ(CountColor(shot, box1, ColorToRGB(clWindowText)), 0);
    EXPECT_GT(CountColor(shot, box2, ColorToRGB(clWindowText)), 5);
    // The caption stands right of the box.
    EXPECT_GT(InkBox(shot, Bounds(30, 10, cellW - 20, cellH), ColorToRGB(clWindow)).Width(), 20);
    // The right-aligned box ends near the cell's right edge.
    const TRect right = Bounds(10 + cellW - 20, 10 + 3 * (cellH + 1), 20, cellH);
    // Row 3 is right-aligned, so its check mark falls in the last 20 pixels of the cell.
    EXPECT_GT(CountColor(shot, right, ColorToRGB(clWindowText)), 5);
    // The disabled row is filled with the button face.
    EXPECT_GT(CountColor(shot, Bounds(10, 10 + 5 * (cellH + 1), cellW, cellH), ColorToRGB(clBtnFace)), cellW * 5);

    // The directory is created if it is missing before the bitmap is saved into it.
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) {
        std::filesystem::create_directories(dir);
        shot.SaveToFile(std::string(dir) + "/grid_editors_check_column.bmp");
    }
}

}  // namespace
