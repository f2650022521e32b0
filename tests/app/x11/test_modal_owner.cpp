// Under a real window manager: a message box raised from the card editor stays above the
// editor and keeps the input when the editor is clicked, as on the secretary's screen.

#include <gtest/gtest.h>

#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>

#include "app/UFVys.h"
#include "platform/gui/TestKit.h"
#include "tests/app/AppFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"
#include "tests/common/Scratch.h"

using namespace apptest;

namespace {

class X11AppTest : public x11test::OnX11<AppTest> {
protected:
    static unsigned long Id(TCustomForm* f) { return static_cast<unsigned long>(f->OuterWidget()->winId()); }
    // Position of a window in the window manager's stacking order (higher is above), -1 absent.
    static int Level(unsigned long id) {
        const auto s = x11test::Stacking();
        const auto it = std::find(s.begin(), s.end(), id);
        return it == s.end() ? -1 : int(it - s.begin());
    }
    // The window manager has handled a click, the program has answered what it made of it, and
    // the window manager that answer: a check that the click changed nothing looks after this.
    static void WindowManagerHadItsTurn() {
        ASSERT_TRUE(x11test::WindowManagerCaughtUp()) << "the window manager does not answer";
        TestKit::ProcessEvents();
        ASSERT_TRUE(x11test::WindowManagerCaughtUp()) << "the window manager does not answer";
    }
};

TEST_F(X11AppTest, WarningOverTheCardEditorKeepsTheInputWhenTheEditorIsClicked) {
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    TModalScript script;
    bool checked = false;
    script.On("FVys", [&](TCustomForm* form) {
        auto* editor = static_cast<TFVys*>(form);
        ASSERT_TRUE(x11test::BringUp(editor));
        // OK with no teacher's name: the warning opens over the editor.
        Press(editor->BitBtn2);
        Press(editor->BitBtn1);  // Storno
    });
    script.On("FMessageBox", [&](TCustomForm* box) {
        TCustomForm* editor = nullptr;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i)->GetName() == "FVys") editor = Screen->Forms(i);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(TestKit::WaitFor([&] { return x11test::Exposed(box) && x11test::ActiveWindow() == Id(box); }))
            << "the warning never became the active window";
        // Clicks on the editor beside the box, three times over, as a person does who thinks the
        // program hung.
        const TRect b = box->GetBoundsRect();
        const TRect e = editor->GetBoundsRect();
        const int x = e.Left + 30, y = std::max(e.Top + 30, b.Bottom + 20);
        ASSERT_TRUE(y < e.Bottom - 10) << "no free place of the editor to click";
        for (int i = 0; i < 3; ++i) {
            x11test::ClickAt(x + 15 * i, y);
            WindowManagerHadItsTurn();
        }
        TestKit::WaitFor([&] { return x11test::ActiveWindow() == Id(box); });
        EXPECT_EQ(x11test::ActiveWindow(), Id(box)) << "the box lost the activation to the clicked editor";
        EXPECT_EQ(QApplication::activeWindow(), box->OuterWidget());
        EXPECT_GT(Level(Id(box)), Level(Id(editor))) << "the box fell behind the editor";
        EXPECT_GE(Level(Id(editor)), 0);
        x11test::GrabArea(QRect(QPoint(std::min(b.Left, e.Left), std::min(b.Top, e.Top)),
                              QPoint(std::max(b.Right, e.Right), std::max(b.Bottom, e.Bottom))))
            .save(QString::fromStdString(scratch::ShotPath("karomil-x11-box-over-editor.png")));
        // A click on the main window, where it shows beside the editor, does not bury the box
        // either.
        const TRect m = FMain->GetBoundsRect();
        if (m.Left + 10 < e.Left) {
            x11test::ClickAt(m.Left + 5, (m.Top + m.Bottom) / 2);
            WindowManagerHadItsTurn();
            TestKit::WaitFor([&] { return x11test::ActiveWindow() == Id(box); });
            EXPECT_EQ(x11test::ActiveWindow(), Id(box)) << "the box lost the activation to the main window";
            EXPECT_GT(Level(Id(box)), Level(Id(FMain))) << "the box fell behind the main window";
        }
        // The box takes the keys: a real Enter presses its OK.
        x11test::PressKey("Return");
        TestKit::WaitFor([&] { return box->GetModalResult() != mrNone; });
        EXPECT_EQ(box->GetModalResult(), mrOk) << "the box did not take the key";
        if (box->GetModalResult() == mrNone) box->SetModalResult(mrOk);
        checked = true;
    });
    Press(FMain->bNew);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(script.Done());
}

}  // namespace
