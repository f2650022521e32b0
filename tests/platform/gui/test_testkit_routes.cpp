// TestKit's input takes the window system's way to the control under the pointer or with the
// focus: a wheel turned over a line edit that has no use for it reaches the edit's control.
#include <gtest/gtest.h>

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;

namespace {

class RoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        Form = new TForm(&Owner);
        Form->SetBounds(0, 0, 400, 200);
    }
    void TearDown() override {
        if (Form->GetVisible()) Form->Hide();
        ProcessEvents();
    }
    TComponent Owner{nullptr};
    TForm* Form = nullptr;
};

// The line edit inside the edit control lies under the pointer; it leaves the wheel, which goes
// on to the control (as Qt hands on a wheel event from the window system), and no further once
// the control takes it.
TEST_F(RoutesTest, AWheelOverAHostedLineEditReachesItsControl) {
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(10, 10, 300, 100);
    auto* edit = new TEdit(Form);
    edit->SetParent(panel);
    edit->SetBounds(10, 10, 150, 22);
    std::vector<int> turns;
    int panelTurns = 0;
    edit->OnMouseWheel = [&](TObject*, TShiftState, int delta, TPoint, bool& handled) {
        turns.push_back(delta);
        handled = true;
    };
    panel->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) {
        ++panelTurns;
        handled = true;
    };
    ShowAndActivate(Form);
    Wheel(edit, Point(20, 10), -WHEEL_DELTA);
    Wheel(edit, Point(20, 10), 2 * WHEEL_DELTA);
    EXPECT_EQ(turns, (std::vector<int>{-WHEEL_DELTA, 2 * WHEEL_DELTA}));
    EXPECT_EQ(panelTurns, 0) << "taken by the edit, the turn goes no further";
    // Over the panel beside the edit the panel has it.
    Wheel(panel, Point(250, 50), -WHEEL_DELTA);
    EXPECT_EQ(panelTurns, 1);
    EXPECT_EQ(turns.size(), 2u);
}

}  // namespace
