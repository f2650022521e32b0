// The drop-down pickers: the process-wide colour table with its recent row, the cell and item
// mapping, picking, and the "Other..." colour dialog.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <cstdlib>

#include "platform/gui/Buttons.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"
#include "report/designer/frxDesgnPickers.h"

namespace {

class Pickers : public ::testing::Test {
protected:
    Pickers() {
        TestKit::EnsureApplication();
        Saved = frxColorTable();
        Host = new TForm(&Owner);
        Host->SetBounds(100, 100, 300, 200);
        Opener = new TButton(Host);
        Opener->SetParent(Host);
        Opener->SetBounds(10, 10, 60, 23);
        Opener->SetTag(26);
        TestKit::ShowAndActivate(Host);
    }
    ~Pickers() override {
        frxColorTable() = Saved;
        SetDialogHook({});
        Host->Hide();
        TestKit::ProcessEvents();
    }
    std::array<TColor, 40> Saved;
    TComponent Owner{nullptr};
    TForm* Host = nullptr;
    TButton* Opener = nullptr;
};

TEST_F(Pickers, RecentRowFillsThenRotatesAndNeverTakesATableColourTwice) {
    const std::array<TColor, 40> before = frxColorTable();
    for (int i = 32; i < 40; ++i) EXPECT_EQ(before[size_t(i)], clBtnFace);
    for (int i = 1; i <= 8; ++i) frxAddRecentColor(RGB(i, 1, 1));
    frxAddRecentColor(RGB(3, 1, 1));  // already there
    frxAddRecentColor(RGB(255, 0, 0));  // a fixed colour
    EXPECT_EQ(frxColorTable()[32], RGB(1, 1, 1));
    EXPECT_EQ(frxColorTable()[39], RGB(8, 1, 1));
    frxAddRecentColor(RGB(9, 1, 1));  // the ninth drops the oldest
    EXPECT_EQ(frxColorTable()[32], RGB(2, 1, 1));
    EXPECT_EQ(frxColorTable()[38], RGB(8, 1, 1));
    EXPECT_EQ(frxColorTable()[39], RGB(9, 1, 1));
    for (int i = 0; i < 32; ++i) EXPECT_EQ(frxColorTable()[size_t(i)], before[size_t(i)]) << i;
    EXPECT_EQ(frxColorTable()[0], clTransparent);
    EXPECT_EQ(frxColorTable()[13], RGB(255, 255, 0));
    EXPECT_EQ(frxColorTable()[31], RGB(255, 152, 204));
}

TEST_F(Pickers, CellsAndItemsUnderThePointer) {
    struct Case {
        int X, Y, Cell;
    };
    const Case cells[] = {{5, 5, 0}, {22, 22, 0}, {23, 5, 1}, {150, 5, 7}, {5, 23, 8}, {149, 94, 39}, {60, 95, 40},
        {60, 120, 40}, {0, 0, 0}};
    for (const Case& c : cells) EXPECT_EQ(TfrxColorSelector::CellAt(c.X, c.Y), c.Cell) << c.X << "," << c.Y;
    EXPECT_EQ(TfrxLineSelector::ItemAt(5), 0);
    EXPECT_EQ(TfrxLineSelector::ItemAt(21), 1);
    EXPECT_EQ(TfrxLineSelector::ItemAt(90), 5);
    EXPECT_EQ(TfrxLineSelector::ItemAt(200), 5);  // below the last style: double
}

TEST_F(Pickers, APickSetsTheColourFiresOnceAndClosesThePopup) {
    auto* picker = new TfrxColorSelector(Opener);
    EXPECT_EQ(picker->GetTag(), 26);
    EXPECT_EQ(picker->GetWidth(), 155);
    EXPECT_EQ(picker->GetHeight(), 125);
    const TPoint below = Opener->ClientToScreen(TPoint{0, Opener->GetHeight() + 2});
    EXPECT_EQ(picker->PopupForm()->GetLeft(), below.X);
    EXPECT_EQ(picker->PopupForm()->GetTop(), below.Y);
    int fired = 0;
    TColor got = clNone;
    picker->OnColorChanged = [&](TObject* s) {
        ++fired;
        got = static_cast<TfrxColorSelector*>(s)->Color;
    };
    TestKit::ProcessEvents();
    TestKit::Click(picker, TPoint{18 * 3 + 10, 18 * 1 + 10});  // row 2, column 4: red
    TestKit::ProcessEvents();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(got, RGB(255, 0, 0));
}

TEST_F(Pickers, OtherCancelledChangesNothingAndConfirmedAddsARecentColour) {
    auto* picker = new TfrxColorSelector(Opener);
    picker->Color = RGB(1, 2, 3);
    int fired = 0;
    picker->OnColorChanged = [&](TObject*) { ++fired; };
    std::vector<TColor> started;
    SetDialogHook([&](TDialogCall& call) { started.push_back(call.Color); });  // cancelled
    TestKit::Click(picker, TPoint{60, 110});
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(picker->Color, RGB(1, 2, 3));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], RGB(1, 2, 3));
    TestKit::ProcessEvents();  // the popup has closed and freed the picker

    auto* again = new TfrxColorSelector(Opener);
    TColor got = clNone;
    again->OnColorChanged = [&](TObject* s) { got = static_cast<TfrxColorSelector*>(s)->Color; };
    // The user clicks elsewhere while the dialog is open: the popup loses the focus but must
    // not free the picker that runs the dialog.
    SetDialogHook([&](TDialogCall& call) {
        TestKit::ShowAndActivate(Host);
        TestKit::ProcessEvents();
        call.Accepted = true;
        call.Color = RGB(10, 20, 30);
    });
    TestKit::Click(again, TPoint{60, 110});
    TestKit::ProcessEvents();
    EXPECT_EQ(got, RGB(10, 20, 30));
    EXPECT_EQ(frxColorTable()[32], RGB(10, 20, 30));
}

TEST_F(Pickers, LinePickerGivesTheStyleUnderThePointer) {
    auto* picker = new TfrxLineSelector(Opener);
    EXPECT_EQ(picker->GetWidth(), 98);
    EXPECT_EQ(picker->GetHeight(), 106);
    TfrxFrameStyle got = fsSolid;
    picker->OnStyleChanged = [&](TObject* s) { got = static_cast<TfrxLineSelector*>(s)->Style; };
    TestKit::Click(picker, TPoint{40, 2 * 16 + 10});
    TestKit::ProcessEvents();
    EXPECT_EQ(got, fsDot);
}

TEST_F(Pickers, LosingTheFocusClosesThePopupWithoutAPickAndNotesTheTime) {
    auto* picker = new TfrxColorSelector(Opener);
    int fired = 0;
    picker->OnColorChanged = [&](TObject*) { ++fired; };
    TestKit::ShowAndActivate(picker->PopupForm());
    TestKit::ProcessEvents();
    frxPopupFormCloseTime() = 0;
    TestKit::ShowAndActivate(Host);
    TestKit::ProcessEvents();
    EXPECT_NE(frxPopupFormCloseTime(), 0u);
    EXPECT_EQ(fired, 0);
}

// The colour picker as a user sees it, with a recent colour; saved where $KAROMIL_SHOT_DIR names
// a folder.
TEST_F(Pickers, ColourPickerShot) {
    frxAddRecentColor(RGB(10, 120, 200));
    auto* picker = new TfrxColorSelector(Opener);
    TestKit::ProcessEvents();
    TestKit::MouseMove(picker, TPoint{18 * 2 + 10, 18 + 10});
    const QImage shot = TestKit::Grab(picker);
    ASSERT_FALSE(shot.isNull());
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) shot.save(QString::fromUtf8(dir) + "/ws_colour_picker.png");
    // The swatches sit where they are painted: white with a cross at the first, black at the
    // third, the recent colour in the last row.
    EXPECT_EQ(shot.pixelColor(12, 16).rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.pixelColor(14, 14).rgb() & 0xFFFFFF, 0x808080u);  // the cross
    EXPECT_EQ(shot.pixelColor(2 * 18 + 14, 14).rgb() & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(shot.pixelColor(14, 4 * 18 + 14).rgb() & 0xFFFFFF, 0x0A78C8u);
    picker->PopupForm()->Close();
    TestKit::ProcessEvents();
}

}  // namespace
