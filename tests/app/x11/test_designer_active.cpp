// Under a real window manager, the designer opened over the print window, which it switches off,
// keeps the keyboard: after the secretary saved the template under another name, whether the
// name is new or that of a file she agreed to replace (the window manager's own choice when the
// question and the dialog close together is a race, lost now and then: the replacing is done a
// few times over), and after a click on the print window beside it. Neither the keys she types
// nor the close button of the print window reach that window while the designer is up.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gui/Menus.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxPage.h"
#include "report/core/frxReport.h"
#include "report/designer/frxDesgn.h"
#include "tests/app/CardFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

class X11DesignerActiveTest : public x11test::OnX11<FilledCardTest> {
protected:
    void SetUp() override {
        x11test::OnX11<FilledCardTest>::SetUp();
        // The save dialog and its question are driven here by hand, not answered at once.
        if (x11test::SessionProblem().empty()) Boxes.SetAnswersQtDialogs(false);
    }
    void TearDown() override {
        SetMenuBarHook({});
        x11test::OnX11<FilledCardTest>::TearDown();
    }
    static unsigned long Id(QWidget* w) { return static_cast<unsigned long>(w->winId()); }
    static unsigned long Id(TCustomForm* f) { return Id(f->OuterWidget()); }
    // A real click in the middle of a Qt widget, once the window manager has put its window
    // where it goes (a window just shown is moved into its place after it appeared).
    static void ClickOn(QWidget* w) {
        ASSERT_TRUE(x11test::WindowManagerCaughtUp());
        TestKit::ProcessEvents();
        const QPoint p = w->mapToGlobal(w->rect().center());
        x11test::ClickAt(p.x(), p.y());
    }
    // The Qt modal window of the given kind that is up and on the screen.
    template <class T>
    static T* ShownModal() {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        return w && w->isVisible() && x11test::Exposed(w) ? w : nullptr;
    }
    // "Upravit formulář" pressed in the print window as it is worked in (the designer switches
    // off the window active when it opens), step run in the designer. Whether step ran.
    static bool Design(TFTisk* f, const std::function<void(TfrxDesignerForm*)>& step) {
        if (!x11test::BringUp(f)) {
            ADD_FAILURE() << "the print window never came up active";
            return false;
        }
        return InDesigner(f, step);
    }
    // The designer not maximised, the print window showing beside it: the window manager then
    // has more than one window of ours to choose from.
    static void PutAside(TfrxDesignerForm* designer) {
        designer->SetWindowState(wsNormal);
        designer->SetBounds(70, 60, 900, 700);
        ASSERT_TRUE(x11test::BringUp(designer)) << "the designer never came up active";
    }
    static QAbstractButton* SaveButton(QFileDialog* d) {
        auto* box = d->findChild<QDialogButtonBox*>();
        if (!box) return nullptr;
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) return b;
        return nullptr;
    }
    // "Soubor" on the designer's menu bar clicked for real; its drop-down chooses "Uložit jako...".
    static void ChooseSaveAs(TfrxDesignerForm* designer) {
        TMenuItem* saveAs = nullptr;
        for (int i = 0; i < designer->FileMenu->Count(); ++i)
            if (designer->FileMenu->Items(i)->GetAction() == designer->SaveAsCmd) saveAs = designer->FileMenu->Items(i);
        ASSERT_NE(saveAs, nullptr) << "no Uložit jako in the Soubor menu";
        SetMenuBarHook(
            [designer, saveAs](TMenuItem* top, TPoint) { return top == designer->FileMenu ? saveAs : nullptr; });
        const QPoint file = x11test::MenuBarItemCenter(designer, designer->FileMenu);
        ASSERT_FALSE(file.isNull()) << "no Soubor on the menu bar";
        x11test::ClickAt(file.x(), file.y());
    }
};

TEST_F(X11DesignerActiveTest, TheDesignerIsActiveAfterSavingUnderAnotherName) {
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    std::ofstream(Folder + "/stara.fr3") << "<?xml version=\"1.0\"?>\n";  // a file she replaces
    struct Case {
        const char* Name;
        bool Asked;  // the dialog asks before replacing it
    };
    std::vector<Case> cases{{"nova.fr3", false}};
    cases.insert(cases.end(), 8, Case{"stara.fr3", true});
    InPrintWindow([&](TFTisk* f) {
        EXPECT_TRUE(Design(f, [&](TfrxDesignerForm* designer) {
            PutAside(designer);
            if (HasFatalFailure()) return;
            int round = 0;
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.Name) + ", saving " + std::to_string(++round));
                const std::string target = Folder + "/" + c.Name;
                bool saved = false, asked = false, driven = false;
                // Driven a step at a time from a timer, which runs on inside the dialog's
                // loop and the question's: the dialog's save button clicked, then the
                // question's "Ano".
                QTimer drive;
                QObject::connect(&drive, &QTimer::timeout, [&] {
                    if (auto* box = ShownModal<QMessageBox>()) {
                        drive.stop();
                        driven = asked = true;
                        ASSERT_TRUE(x11test::BringUp(box)) << "the question";
                        QAbstractButton* yes = box->button(QMessageBox::Yes);
                        ASSERT_NE(yes, nullptr) << "the question has no Ano";
                        ClickOn(yes);
                    } else if (auto* d = ShownModal<QFileDialog>(); d && !saved) {
                        if (!c.Asked) drive.stop();
                        saved = true;
                        driven = !c.Asked;
                        ASSERT_TRUE(x11test::BringUp(d)) << "the file dialog";
                        QAbstractButton* save = SaveButton(d);
                        ASSERT_NE(save, nullptr) << "no save button";
                        ClickOn(save);
                    }
                });
                drive.start(20);
                // The dialog proposes the name, as it does the template's own: typed, the
                // name of a file that is there would be offered in a list that takes the
                // click on the save button for itself.
                designer->SaveDialog->SetFileName(target);
                ChooseSaveAs(designer);
                ASSERT_TRUE(TestKit::WaitFor([&] { return driven && f->frxReport1->FileName == target; }))
                    << "the report was not saved as " << c.Name;
                EXPECT_EQ(asked, c.Asked);
                EXPECT_GT(fs::file_size(target), 1000u);
                // Some window of ours active, and all the window manager was told done.
                ASSERT_TRUE(TestKit::WaitFor([&] {
                    const unsigned long a = x11test::ActiveWindow();
                    return a == Id(designer) || a == Id(f);
                })) << "neither the designer nor the print window is active";
                ASSERT_TRUE(x11test::WindowManagerCaughtUp());
                TestKit::ProcessEvents();
                ASSERT_EQ(x11test::ActiveWindow(), Id(designer)) << "the print window is active";
                EXPECT_EQ(QApplication::activeWindow(), designer->OuterWidget());
                // The keys go to the designer: Ctrl+A selects what lies on its page.
                TfrxPage* page = designer->Page;
                ASSERT_GT(page->ChildCount(), 0);
                designer->SelectedObjects()->Clear();
                x11test::PressKey("ctrl+a");
                EXPECT_TRUE(TestKit::WaitFor([&] {
                    return designer->SelectedObjects()->Count() == page->ChildCount();
                })) << "Ctrl+A did not reach the designer";
            }
            x11test::ShotScreen("designer-active-after-save-as.png");
        }));
        // The print window is still open once the designer is closed.
        EXPECT_TRUE(f->GetVisible());
        EXPECT_EQ(f->GetModalResult(), mrNone) << "the print window closed with the designer";
    });
}

TEST_F(X11DesignerActiveTest, APrintWindowSwitchedOffTakesNeitherTheKeysNorAClose) {
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    InPrintWindow([&](TFTisk* f) {
        // The print window's close button on its frame: the last one at the right of the title.
        QPoint closeButton;
        ASSERT_TRUE(Design(f, [&](TfrxDesignerForm* designer) {
            PutAside(designer);
            if (HasFatalFailure()) return;
            const QRect print = f->OuterWidget()->frameGeometry();
            const QRect inner = f->OuterWidget()->geometry();
            closeButton = QPoint(print.right() - (inner.top() - print.top()) / 2, (print.top() + inner.top()) / 2);
            ASSERT_FALSE(designer->OuterWidget()->frameGeometry().contains(closeButton))
                << "the designer covers the print window's title";
            // A click on the print window's close button, then on the window where the
            // designer leaves it bare: the designer stays active and the print window open.
            const QPoint bare = f->OuterWidget()->mapToGlobal(f->OuterWidget()->rect().bottomRight() - QPoint(8, 8));
            ASSERT_FALSE(designer->OuterWidget()->frameGeometry().contains(bare));
            for (const QPoint& p : {closeButton, bare}) {
                x11test::ClickAt(p.x(), p.y());
                ASSERT_TRUE(x11test::WindowManagerCaughtUp());
                TestKit::ProcessEvents();
                EXPECT_TRUE(TestKit::WaitFor([&] { return x11test::ActiveWindow() == Id(designer); }))
                    << "the designer lost the keyboard to the print window";
                EXPECT_EQ(f->GetModalResult(), mrNone) << "the print window took the close";
            }
            // The keys go to the designer: Ctrl+A selects what lies on its page.
            TfrxPage* page = designer->Page;
            designer->SelectedObjects()->Clear();
            x11test::PressKey("ctrl+a");
            EXPECT_TRUE(TestKit::WaitFor([&] {
                return page->ChildCount() > 0 && designer->SelectedObjects()->Count() == page->ChildCount();
            })) << "Ctrl+A did not reach the designer";
        }));
        EXPECT_TRUE(f->GetVisible());
        ASSERT_EQ(f->GetModalResult(), mrNone) << "the print window closed with the designer";
        // The point clicked is the close button: with the designer gone, it closes the window.
        x11test::ClickAt(closeButton.x(), closeButton.y());
        EXPECT_TRUE(TestKit::WaitFor([&] { return f->GetModalResult() != mrNone; }))
            << "the click at " << closeButton.x() << ", " << closeButton.y() << " is not the close button";
    });
}

}  // namespace
}  // namespace apptest
