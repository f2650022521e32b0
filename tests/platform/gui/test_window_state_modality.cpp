// A maximized window's bounds are the size it really has (the work area less the window
// system's frame), also where no window manager maximizes; a window's place read and set again
// stays where it was; and a modal window disables the program's other windows, one of which a
// caller may enable again while the modal loop runs.
#include <gtest/gtest.h>

#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

#include "platform/gui/ModalWindows.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;
using formstest::RunModal;

namespace {

class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    void TearDown() override {
        Screen->SetWorkArea(TRect{});
        ProcessEvents();
    }
    // The window system's frame around the form's bounds.
    static QMargins Frame(TCustomForm* f) {
        QWindow* w = f->OuterWidget()->windowHandle();
        return w ? w->frameMargins() : QMargins();
    }
    TComponent Owner{nullptr};
};

TEST_F(WindowStateTest, AMaximizedWindowCoversTheWorkAreaAndGoesBackToItsPlace) {
    const TRect work = Rect(0, 0, 1280, 900);
    Screen->SetWorkArea(work);
    auto* form = new TForm(&Owner);
    form->SetBounds(100, 120, 400, 300);
    // Maximized before it is shown, and maximized while shown.
    for (bool beforeShow : {true, false}) {
        SCOPED_TRACE(beforeShow ? "before showing" : "while shown");
        if (beforeShow) form->SetWindowState(wsMaximized);
        ShowAndActivate(form);
        if (!beforeShow) form->SetWindowState(wsMaximized);
        ProcessEvents();
        const QMargins m = Frame(form);
        EXPECT_EQ(form->GetWindowState(), wsMaximized);
        EXPECT_EQ(form->GetLeft(), work.Left);  // the frame's corner, as a window is placed by it
        EXPECT_EQ(form->GetTop(), work.Top);
        EXPECT_EQ(form->GetWidth() + m.left() + m.right(), work.Width());
        EXPECT_EQ(form->GetHeight() + m.top() + m.bottom(), work.Height());
        // What the window reports is what the window is.
        const QWidget* outer = form->OuterWidget();
        EXPECT_EQ(outer->geometry(),
            QRect(form->GetLeft() + m.left(), form->GetTop() + m.top(), form->GetWidth(), form->GetHeight()));

        form->SetWindowState(wsNormal);
        ProcessEvents();
        EXPECT_EQ(form->GetBoundsRect(), Rect(100, 120, 500, 420));
        form->Hide();
    }
}

TEST_F(WindowStateTest, AModalWindowsPlaceReadAndSetAgainStaysPut) {
    auto* form = new TForm(&Owner);
    form->SetBounds(150, 110, 320, 200);
    form->SetCaption("Místo");
    TRect place = form->GetBoundsRect();
    // Each round shows the window, reads its place, moves it by 10 pixels and reads the place
    // again as a layout store would, closes it and sets the place read before the next round.
    for (int round = 0; round < 3; ++round) {
        TRect shown{}, moved{};
        RunModal(form, [&] {
            ProcessEvents();
            shown = form->GetBoundsRect();
            form->SetBounds(shown.Left + 10, shown.Top + 10, shown.Width(), shown.Height());
            ProcessEvents();
            moved = form->GetBoundsRect();
            form->SetModalResult(mrOk);
        });
        EXPECT_EQ(shown, place) << round;
        EXPECT_EQ(moved, Rect(place.Left + 10, place.Top + 10, place.Right + 10, place.Bottom + 10)) << round;
        EXPECT_EQ(form->GetBoundsRect(), moved) << round;
        place = moved;
        form->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    }
    EXPECT_EQ(place, Rect(180, 140, 500, 340));
}

TEST_F(WindowStateTest, AModalWindowDisablesTheOthersUntilItCloses) {
    auto* main = new TForm(&Owner);
    main->SetBounds(10, 10, 300, 200);
    auto* button = new TButton(main);
    button->SetParent(main);
    button->SetBounds(10, 10, 80, 25);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    auto* off = new TForm(&Owner);  // switched off by its own Enabled during the modal loop
    off->SetBounds(340, 10, 200, 120);
    ShowAndActivate(off);
    ShowAndActivate(main);

    auto* dialog = new TForm(&Owner);
    dialog->SetBounds(60, 60, 240, 140);
    RunModal(dialog, [&] {
        ProcessEvents();
        EXPECT_FALSE(IsWindowEnabled(main->WindowHandle()));
        EXPECT_FALSE(IsWindowEnabled(off->WindowHandle()));
        EXPECT_TRUE(IsWindowEnabled(dialog->WindowHandle()));
        EXPECT_TRUE(main->GetEnabled());  // the control's own Enabled is not touched
        SystemClick(button, TPoint{20, 12});
        EXPECT_EQ(clicks, 0);
        // Enabled again by a caller: the window takes input while the modal loop still runs.
        EXPECT_TRUE(EnableWindow(main->WindowHandle(), true));
        SystemClick(button, TPoint{20, 12});
        EXPECT_EQ(clicks, 1);
        off->SetEnabled(false);
        dialog->SetModalResult(mrOk);
    });
    EXPECT_TRUE(IsWindowEnabled(main->WindowHandle()));
    EXPECT_FALSE(IsWindowEnabled(off->WindowHandle()));
    EXPECT_FALSE(off->GetEnabled());
    SystemClick(button, TPoint{20, 12});
    EXPECT_EQ(clicks, 2);
}

}  // namespace
