// TestKit's input takes the window system's way to the control under the pointer or with the
// focus: a wheel turned over a line edit that has no use for it reaches the edit's control, a
// press on a window's scroll bar reaches the bar, which keeps the drag. And what made controls
// unreachable for it: a framed window's client cut short by its frame; the keyboard after a
// dialog opened from the menu bar.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Buttons.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;

namespace {

class RoutesTest : public formstest::FormFixture {
protected:
    RoutesTest() : FormFixture(400, 200) {}
};

// The line edit inside the edit control lies under the pointer; it leaves the wheel, which goes
// on to the control (as Qt hands on a wheel event from the window system), and no further once
// the control takes it.
TEST_F(RoutesTest, AWheelOverAHostedLineEditReachesItsControl) {
    auto* panel = Add<TPanel>(10, 10, 300, 100);
    auto* edit = Add<TEdit>(10, 10, 150, 22, panel);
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

// A window laid out to its client size before it exists (a column of seven buttons, as the
// picture tool bar is): shown, its client is the size given, with no scroll bar, and the seventh
// button takes a click. The window system's frame lies outside the window's bounds.
TEST_F(RoutesTest, AFramedWindowKeepsTheClientItWasGiven) {
    const TFormBorderStyle styles[] = {bsToolWindow, bsDialog, bsSingle, bsSizeable, bsSizeToolWin, bsNone};
    for (TFormBorderStyle style : styles) {
        SCOPED_TRACE(int(style));
        auto* tool = new TForm(&Owner);
        tool->SetBorderStyle(style);
        std::vector<int> clicked;
        for (int i = 0; i < 7; ++i) {
            auto* b = new TSpeedButton(tool);
            b->SetParent(tool);
            b->SetBounds(0, i * 22, 80, 22);
            b->OnClick = [&clicked, i](TObject*) { clicked.push_back(i); };
        }
        tool->SetClientWidth(80);
        tool->SetClientHeight(7 * 22);
        tool->SetLeft(420);
        ShowAndActivate(tool);
        EXPECT_EQ(tool->GetClientWidth(), 80);
        EXPECT_EQ(tool->GetClientHeight(), 7 * 22);
        EXPECT_EQ(tool->GetWindowStyle() & (WS_VSCROLL | WS_HSCROLL), 0u) << "no scroll bar";
        TControl* seventh = tool->Controls(6);
        Click(seventh, Point(40, 11));
        EXPECT_EQ(clicked, std::vector<int>{6});
        tool->Hide();
        delete tool;
        ProcessEvents();
    }
}

// A dialog opened from the menu bar, however the item was reached and however the dialog
// closed: the window that opened it has the keyboard again, and the next Alt and letter opens its
// menu (the test's menu-bar hook stands for the drop-down and chooses the item).
TEST_F(RoutesTest, AfterADialogFromTheMenuBarAltAndALetterReachTheMenuAgain) {
    auto* edit = Add<TEdit>(10, 10, 100, 22);
    auto* menu = new TMainMenu(Form);
    auto* file = new TMenuItem(Form);
    file->SetCaption("&Soubor");
    menu->GetItems()->Add(file);
    auto* open = new TMenuItem(Form);
    open->SetCaption("&Otevřít");
    file->Add(open);
    Form->SetMenu(menu);

    auto* dialog = new TForm(&Owner);
    dialog->SetBorderStyle(bsDialog);
    dialog->SetBounds(420, 0, 200, 100);
    auto* name = new TEdit(dialog);
    name->SetParent(dialog);
    auto* cancel = new TButton(dialog);
    cancel->SetParent(dialog);
    cancel->SetBounds(10, 40, 75, 25);
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);

    struct Way {
        const char* Name;
        std::function<void()> Open;
        std::function<void()> Close;
    };
    const Way ways[] = {
        {"Alt+S, Cancel clicked", [] { Key(Qt::Key_S, Qt::AltModifier, "s"); }, [&] { Click(cancel, Point(10, 10)); }},
        {"Alt+S, Esc", [] { Key(Qt::Key_S, Qt::AltModifier, "s"); }, [] { Key(Qt::Key_Escape); }},
        {"a click on the bar, closed by the program",
            [&] {
                const TRect r = Form->MenuBarItems().at(0).second;  // window coordinates
                const TRect client = Form->ClientRectInWindow();
                SystemClick(Form, Point((r.Left + r.Right) / 2 - client.Left, (r.Top + r.Bottom) / 2 - client.Top));
            },
            [&] { dialog->Close(); }},
        {"F10 and Down, Esc",
            [] {
                Key(Qt::Key_F10);
                Key(Qt::Key_Down);
            },
            [] { Key(Qt::Key_Escape); }},
    };
    int opened = 0;
    const Way* way = nullptr;
    open->OnClick = [&](TObject*) {
        ++opened;
        SetShowModalHook([&](TCustomForm*) {
            name->SetFocus();
            ProcessEvents();
            way->Close();
        });
        dialog->ShowModal();
        SetShowModalHook(nullptr);
    };
    std::vector<TMenuItem*> dropped;
    SetMenuBarHook([&](TMenuItem* top, TPoint) -> TMenuItem* {
        dropped.push_back(top);
        return open;
    });
    ShowAndActivate(Form);
    edit->SetFocus();
    ProcessEvents();
    for (const Way& w : ways) {
        SCOPED_TRACE(w.Name);
        way = &w;
        const int before = opened;
        w.Open();
        ProcessEvents();
        ASSERT_EQ(opened, before + 1);
        EXPECT_FALSE(dialog->GetVisible());
        EXPECT_TRUE(edit->Focused()) << "the focus is back where it was";
        EXPECT_EQ(Screen->ActiveForm(), Form);
    }
    // And once more by Alt and the letter after the last dialog.
    way = &ways[1];
    Key(Qt::Key_S, Qt::AltModifier, "s");
    ProcessEvents();
    EXPECT_EQ(opened, int(std::size(ways)) + 1);
    EXPECT_EQ(dropped.size(), std::size(ways) + 1);
    SetMenuBarHook(nullptr);
    delete dialog;
}

// A window's own scroll bar lies in its frame, outside the client: a press there reaches the bar,
// and the bar keeps the drag that leaves it (Qt's implicit grab), as with a real mouse.
TEST_F(RoutesTest, AScrollBarsThumbFollowsADragThatLeavesTheBar) {
    auto* box = Add<TScrollBox>(10, 10, 200, 150);
    Add<TPanel>(0, 0, 150, 1000, box);  // taller than the box: it scrolls
    ShowAndActivate(Form);
    TControlScrollBar* bar = box->GetVertScrollBar();
    bar->Tracking = true;  // the box follows the thumb while it is dragged
    ASSERT_EQ(bar->GetPosition(), 0);
    const int x = box->GetClientWidth() + GetSystemMetrics(SM_CXVSCROLL) / 2;  // over the bar
    const TPoint thumb = Point(x, GetSystemMetrics(SM_CYVSCROLL) + 3);
    MouseDown(box, thumb);
    MouseMove(box, Point(x, thumb.Y + 20), Qt::LeftButton);
    const int dragged = bar->GetPosition();
    EXPECT_GT(dragged, 0);
    MouseMove(box, Point(x - 150, thumb.Y + 40), Qt::LeftButton);  // off the bar to the left
    EXPECT_GT(bar->GetPosition(), dragged);
    MouseUp(box, Point(x - 150, thumb.Y + 40));
    const int released = bar->GetPosition();
    // Released: the next move goes by the pointer again and scrolls nothing.
    MouseMove(box, Point(x, thumb.Y + 80));
    EXPECT_EQ(bar->GetPosition(), released);
}

}  // namespace
