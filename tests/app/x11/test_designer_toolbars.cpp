// Under a real window manager, as a person drags the designer's tool bars with the mouse: a bar
// torn off its dock floats above the designer however the designer is clicked, a bar dragged
// down off the dock floats and leaves no empty row behind (now or at the next opening), and a
// floating bar dropped onto a dock lets go of the mouse with the drop. And the first click on a
// formatting button after opening is offered for Undo at once.

#include <gtest/gtest.h>

#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/classes/Streams.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxPage.h"
#include "report/core/frxReport.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesgnRulers.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxDock.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"
#include "tests/common/DockRows.h"

namespace {

namespace fs = std::filesystem;

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        frxRegisterDesigner();
        std::string pattern = (fs::temp_directory_path() / "karomil-x11-listy-XXXXXX").string();
        Folder = mkdtemp(pattern.data());
        Report.IniFile = Folder + "/designer.ini";
        ASSERT_TRUE(Report.LoadFromFile(std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3"));
    }
    void TearDown() override {
        x11test::LetGo();
        SetMenuBarHook({});
        Designer.reset();
        TestKit::ProcessEvents();
        fs::remove_all(Folder);
    }
    // Opens the designer as the report opens it, and waits until it is on the screen, active
    // and placed where the window manager put it.
    void Open() {
        Designer.reset(new TfrxDesignerForm(nullptr, &Report, false));
        Designer->Show();
        ASSERT_TRUE(x11test::BringUp(Designer.get())) << "the designer never came up active";
    }
    // Closed as the person closes it: the layout is saved.
    void Close() {
        Designer.reset();
        TestKit::ProcessEvents();
    }
    static unsigned long Id(TCustomForm* f) { return static_cast<unsigned long>(f->OuterWidget()->winId()); }
    // The window's place in the window manager's stacking order (higher is above), -1 absent.
    static int Level(TCustomForm* f) {
        const auto s = x11test::Stacking();
        const auto it = std::find(s.begin(), s.end(), Id(f));
        return it == s.end() ? -1 : int(it - s.begin());
    }
    // Waits until a floating bar's window is on the screen and in the window manager's stacking
    // order; says which of them is missing when it is not.
    ::testing::AssertionResult Floats(TfrxFloatWindow* w) {
        if (TestKit::WaitFor([&] { return x11test::Exposed(w) && Level(w) >= 0; }))
            return ::testing::AssertionSuccess();
        QWidget* outer = w->OuterWidget();
        return ::testing::AssertionFailure()
            << "the floating bar: shown " << outer->isVisible() << ", exposed " << x11test::Exposed(w)
            << ", stacked at " << Level(w) << "; the designer: exposed " << x11test::Exposed(Designer.get())
            << ", stacked at " << Level(Designer.get()) << ", active " << Designer->OuterWidget()->isActiveWindow()
            << "; the bar's window: " << x11test::Describe(Id(w));
    }
    static QPoint Screen(TControl* c, TPoint p) {
        const TPoint s = c->ClientToScreen(p);
        return QPoint(s.X, s.Y);
    }
    // The middle of the grip of a docked bar.
    static QPoint Grip(TfrxToolBar* bar) {
        return Screen(bar->Grip(), {bar->Grip()->GetWidth() / 2, bar->Grip()->GetHeight() / 2});
    }
    // Every row of the dock holds a bar: the rows left empty, by their position.
    static std::string EmptyRows(TfrxDock* dock) {
        std::string empty;
        for (int p : testsupport::EmptyDockRows(dock)) empty += std::to_string(p) + " ";
        return empty;
    }
    // The screen point in the middle of the first memo of the page that shows whole in the
    // designer's page area.
    QPoint AMemo(TfrxMemoView** memo) {
        TDesignerWorkspace* ws = Designer->Workspace;
        const TRect area = Rect(Screen(Designer->ScrollBox, {0, 0}).x(), Screen(Designer->ScrollBox, {0, 0}).y(),
            Screen(Designer->ScrollBox, {Designer->ScrollBox->GetWidth(), Designer->ScrollBox->GetHeight()}).x(),
            Screen(Designer->ScrollBox, {Designer->ScrollBox->GetWidth(), Designer->ScrollBox->GetHeight()}).y());
        TList* all = Designer->Page->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i) {
            auto* m = dynamic_cast<TfrxMemoView*>(static_cast<TObject*>(all->Items(i)));
            if (!m || m->GetWidth() < 30 || m->GetHeight() < 10) continue;
            const double s = ws->GetScale();
            const QPoint p = Screen(
                ws, {int((m->GetAbsLeft() + m->GetWidth() / 2) * s), int((m->GetAbsTop() + m->GetHeight() / 2) * s)});
            if (p.x() > area.Left + 20 && p.x() < area.Right - 20 && p.y() > area.Top + 20 &&
                p.y() < area.Bottom - 20) {
                *memo = m;
                return p;
            }
        }
        ADD_FAILURE() << "no memo shows in the page area";
        return QPoint();
    }
    // Selects the memo of the page area (AMemo) by a real click; false when none shows or the
    // click did not select it.
    bool ClickAMemo(TfrxMemoView** memo) {
        *memo = nullptr;
        const QPoint at = AMemo(memo);
        if (!*memo) return false;
        x11test::ClickAt(at.x(), at.y());
        return TestKit::WaitFor([&] {
            return Designer->SelectedObjects()->Count() == 1 && Designer->SelectedObjects()->Items(0) == *memo;
        });
    }
    // A picture of the screen as the X server holds it, kept in $KAROMIL_SHOT_DIR.
    static void Shot(const std::string& name) { x11test::ShotScreen(name); }
    // Tears the bar off its dock by its grip, pulled down off the dock a few pixels at a time,
    // and drops its float window at to.
    static void TearOff(TfrxToolBar* bar, QPoint to) {
        const QPoint grip = Grip(bar);
        ASSERT_TRUE(x11test::PressAt(grip.x(), grip.y()));
        QPoint at = grip;
        while (!bar->IsFloating() && at.y() < grip.y() + 200) {
            at += QPoint(0, 9);
            ASSERT_TRUE(x11test::MovePointerTo(at.x(), at.y()));
        }
        ASSERT_TRUE(bar->IsFloating()) << "the bar did not tear off";
        ASSERT_TRUE(x11test::MoveAlong(at, to, 8));
        ASSERT_TRUE(x11test::ReleaseButton());
    }

    // The report in its stored form.
    std::string Stored() {
        TMemoryStream stream;
        Report.SaveToStream(&stream);
        return std::string(static_cast<const char*>(stream.Memory()), size_t(stream.Size()));
    }

    std::string Folder;
    TfrxReport Report;
    std::unique_ptr<TfrxDesignerForm> Designer;
};

using X11ToolBarTest = x11test::OnX11<ToolBarTest>;

// The text bar torn off and put down at the bottom of the screen, then a memo clicked on the
// page: the designer comes up, the bar stays above it.
TEST_F(X11ToolBarTest, AFloatingBarStaysAboveTheDesignerWhenThePageIsClicked) {
    Open();
    TfrxToolBar* bar = Designer->TextTB;
    TearOff(bar, QPoint(500, 940));
    TfrxFloatWindow* window = bar->GetFloatWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Floats(window));
    // Under the pointer at the release: its window's top-left corner is there.
    EXPECT_LT(std::abs(window->GetTop() - 940), 30) << window->GetTop();
    TfrxMemoView* memo = nullptr;
    ASSERT_TRUE(ClickAMemo(&memo)) << "no memo selected by a click";
    // The window manager raises and focuses on the click; a bar that falls behind does so there.
    ASSERT_TRUE(x11test::WindowManagerCaughtUp());
    Shot("float-after-page-click.png");
    EXPECT_TRUE(bar->GetIsVisible());
    EXPECT_GT(Level(window), Level(Designer.get())) << "the floating bar fell behind the designer";
    // Owned by the designer, as the window system knows it.
    EXPECT_EQ(window->OuterWidget()->windowHandle()->transientParent(), Designer->OuterWidget()->windowHandle());

    // Opened again, the designer puts the bar back afloat before it shows: the bar stays above
    // it all the same.
    Close();
    Open();
    bar = Designer->TextTB;
    ASSERT_TRUE(bar->IsFloating());
    window = bar->GetFloatWindow();
    ASSERT_TRUE(Floats(window));
    ASSERT_TRUE(ClickAMemo(&memo)) << "no memo selected by a click";
    ASSERT_TRUE(x11test::WindowManagerCaughtUp());
    Shot("float-reopened-after-page-click.png");
    EXPECT_TRUE(bar->GetIsVisible());
    EXPECT_GT(Level(window), Level(Designer.get())) << "the floating bar fell behind the reopened designer";
    EXPECT_EQ(window->OuterWidget()->windowHandle()->transientParent(), Designer->OuterWidget()->windowHandle());
}

// The frame bar, which shares the second row with the text bar, pressed by its grip and dragged
// 450 pixels down: it floats at the pointer and the dock keeps its two rows, full; so does the
// designer opened again. Dragged in small steps and, as a busy program sees a quick hand, in
// one move.
TEST_F(X11ToolBarTest, ABarDraggedDownOffTheDockFloatsAndLeavesNoEmptyRow) {
    for (const int steps : {15, 1}) {
        SCOPED_TRACE("steps " + std::to_string(steps));
        fs::remove(Report.IniFile);
        Open();
        TfrxToolBar* bar = Designer->FrameTB;
        TfrxDock* dock = Designer->DockTop;
        ASSERT_EQ(bar->GetParent(), dock);
        ASSERT_EQ(dock->GetHeight(), 55);
        const int row = bar->GetTop();
        const QPoint from = Grip(bar), to = from + QPoint(0, 450);
        ASSERT_TRUE(x11test::PressAt(from.x(), from.y()));
        ASSERT_TRUE(x11test::MoveAlong(from, to, steps));
        if (steps == 1) Shot("frame-dragged-down.png");
        ASSERT_TRUE(x11test::ReleaseButton());
        EXPECT_TRUE(bar->IsFloating()) << "the bar stayed in the dock at " << bar->GetTop() << ", it was at " << row;
        EXPECT_EQ(dock->GetHeight(), 55);
        EXPECT_EQ(EmptyRows(dock), "");
        if (bar->IsFloating()) {
            EXPECT_LT(std::abs(bar->GetFloatWindow()->GetTop() - to.y()), 30) << bar->GetFloatWindow()->GetTop();
        }
        EXPECT_EQ(Designer->TextTB->GetTop(), 27);
        Close();
        Open();
        if (steps == 1) Shot("frame-dragged-down-reopened.png");
        EXPECT_TRUE(Designer->FrameTB->IsFloating());
        EXPECT_EQ(Designer->DockTop->GetHeight(), 55);
        EXPECT_EQ(EmptyRows(Designer->DockTop), "");
        Close();
    }
}

// The text bar floated, then its window dragged by its title strip over the top dock and let
// go: the bar docks, and the mouse is free again: the next click on "Zobrazit" drops down that
// menu and leaves the bar where it was dropped.
TEST_F(X11ToolBarTest, AFloatingBarDroppedOnTheDockLetsGoOfTheMouse) {
    Open();
    TfrxToolBar* bar = Designer->TextTB;
    TearOff(bar, QPoint(400, 600));
    TfrxFloatWindow* window = bar->GetFloatWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(TestKit::WaitFor([&] { return x11test::Exposed(window); }));
    const int objects = Designer->Page->GetAllObjects()->Count();
    // Pressed on its title strip, carried over the top dock's middle, let go there.
    const QPoint title = Screen(window, {30, 8});
    const QPoint over = Screen(Designer->DockTop, {500, Designer->DockTop->GetHeight() / 2});
    ASSERT_TRUE(x11test::Drag(title, over, 12));
    ASSERT_TRUE(TestKit::WaitFor([&] { return bar->GetParent() == Designer->DockTop; })) << "the bar did not dock";
    const TRect dropped = bar->GetBoundsRect();
    Shot("text-dropped-on-dock.png");
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(GetCaptureControl(), nullptr) << "the mouse is still held by " << GetCaptureControl()->GetName();

    // The menu bar's "Zobrazit" clicked: its drop-down opens (the hook stands for the list).
    std::string opened;
    SetMenuBarHook([&](TMenuItem* top, TPoint) -> TMenuItem* {
        opened = top->GetCaption();
        return nullptr;
    });
    const QPoint view = x11test::MenuBarItemCenter(Designer.get(), Designer->ViewMenu);
    ASSERT_FALSE(view.isNull()) << "no Zobrazit on the menu bar";
    x11test::ClickAt(view.x(), view.y());
    EXPECT_TRUE(TestKit::WaitFor([&] { return !opened.empty(); })) << "the click did not open the menu";
    EXPECT_EQ(opened, "&Zobrazit");
    Shot("text-dropped-then-menu.png");
    EXPECT_EQ(bar->GetParent(), Designer->DockTop);
    EXPECT_EQ(bar->GetBoundsRect(), dropped) << "the click moved the bar";
    EXPECT_EQ(Designer->Page->GetAllObjects()->Count(), objects);
}

// The first change after opening, made by a real click on the text bar's italic button with a
// memo selected: Undo is offered at once, Ctrl+Z typed on the keyboard brings back the report
// as it was, and then only Redo is offered.
TEST_F(X11ToolBarTest, TheFirstClickOnAFormatButtonCanBeUndoneAtOnce) {
    Open();
    TfrxMemoView* memo = nullptr;
    ASSERT_TRUE(ClickAMemo(&memo)) << "no memo selected by a click";
    EXPECT_FALSE(Designer->UndoB->GetEnabled());
    const std::string before = Stored();
    const bool italic = memo->GetFont()->GetStyle().Contains(fsItalic);
    TToolButton* button = Designer->ItalicB;
    const QPoint press = Screen(button, {button->GetWidth() / 2, button->GetHeight() / 2});
    x11test::ClickAt(press.x(), press.y());
    ASSERT_TRUE(TestKit::WaitFor([&] { return memo->GetFont()->GetStyle().Contains(fsItalic) != italic; }))
        << "the click on I changed nothing";
    EXPECT_TRUE(Designer->UndoB->GetEnabled()) << "Zpět after the first change";
    EXPECT_TRUE(Designer->UndoCmd->GetEnabled());
    EXPECT_FALSE(Designer->RedoB->GetEnabled());
    TestKit::ProcessEvents();
    Shot("undo-after-first-format-click.png");
    x11test::PressKey("ctrl+z");
    ASSERT_TRUE(TestKit::WaitFor([&] { return Stored() == before; })) << "Ctrl+Z did not bring the report back";
    EXPECT_FALSE(Designer->UndoB->GetEnabled());
    EXPECT_TRUE(Designer->RedoB->GetEnabled());
}

}  // namespace
