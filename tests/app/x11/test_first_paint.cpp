// Under a real window manager: the preview (maximised), the designer (maximised) and the print
// window are painted whole at their first show, twenty openings in a row; the far corner of
// each first paint is sampled on the X server's screen.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>

#include "app/UFTisk.h"
#include "platform/gui/TestKit.h"
#include "platform/settings/IniFiles.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesignerOptions.h"
#include "tests/app/CardFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"
#include "tests/common/Scratch.h"

using namespace apptest;

namespace {

constexpr int kOpenings = 20;

// Calls back with each window the window system exposes, before the window handles it.
class TExposeWatch : public QObject {
public:
    explicit TExposeWatch(std::function<void(QWindow*)> seen) : FSeen(std::move(seen)) {
        qApp->installEventFilter(this);
    }
    ~TExposeWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose)
            if (auto* w = qobject_cast<QWindow*>(watched); w && w->isExposed()) FSeen(w);
        return false;
    }

private:
    std::function<void(QWindow*)> FSeen;
};

class X11FirstPaintTest : public x11test::OnX11<FilledCardTest> {
protected:
    // The window's client area on the screen.
    static QRect OnScreen(TCustomForm* f) { return f->HandleAllocated() ? f->OuterWidget()->geometry() : QRect(); }
    static bool Black(QRgb p) { return qRed(p) < 16 && qGreen(p) < 16 && qBlue(p) < 16; }

    // Waits for the window's first showing, which must be at its final size (maximised: the
    // screen's work area), then for its paint: the far corner and the middles of the far edges,
    // black on the X server while nothing is drawn there, must take the window's own colours
    // without any input. A part the first paint leaves out stays black, and only the bound of a
    // hang ends the wait. Answers what was wrong, empty when all was painted.
    std::string FirstPaint(TCustomForm* f, bool maximised, const std::string& shot) {
        // The size it had when it was first exposed is the size of its first paint.
        if (!TestKit::WaitFor([&] { return x11test::Exposed(f); })) return "never shown";
        const QRect first = OnScreen(f);
        if (maximised && first.width() < 1000)
            return "first shown at " + std::to_string(first.width()) + " x " + std::to_string(first.height()) +
                ", maximised only afterwards";
        const bool ready = TestKit::WaitFor([&] {
            if (!maximised) return true;
            const QWindow* w = f->OuterWidget()->windowHandle();
            return (w->windowStates() & Qt::WindowMaximized) && OnScreen(f).width() > 1000;
        });
        if (!ready) return "never shown maximised";
        const QRect r = OnScreen(f);
        const QPoint samples[] = {r.bottomRight() - QPoint(3, 3), QPoint(r.center().x(), r.bottom() - 3),
            QPoint(r.right() - 3, r.center().y())};
        QImage window;
        auto unpainted = [&] {
            std::string wrong;
            for (QPoint p : samples) {
                const QPoint at = p - r.topLeft();
                if (!window.valid(at) || Black(window.pixel(at)))
                    wrong += "black at (" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ") of " +
                        std::to_string(r.width()) + " x " + std::to_string(r.height()) + "; ";
            }
            return wrong;
        };
        TestKit::WaitFor([&] {
            window = x11test::GrabArea(r);
            return unpainted().empty();
        });
        if (!shot.empty()) window.save(QString::fromStdString(scratch::ShotPath(shot)));
        std::string wrong = unpainted();
        if (!wrong.empty()) {
            // What the window holds where it stayed black tells which part was never painted.
            const QRect client = f->ClientWidget()->geometry();
            wrong += "bounds " + std::to_string(f->GetWidth()) + " x " + std::to_string(f->GetHeight()) +
                ", client at " + std::to_string(client.x()) + ", " + std::to_string(client.y()) + " size " +
                std::to_string(client.width()) + " x " + std::to_string(client.height());
            window.save(QString::fromStdString(scratch::ShotPath("karomil-x11-unpainted.png")));
        }
        return wrong;
    }
};

// The main window, made during the splash's second and shown after it, is placed by its frame:
// the frame where its bounds say, the client area below the title bar.
TEST_F(X11FirstPaintTest, TheMainWindowsFrameLiesWhereItsBoundsSay) {
    StartUp(nullptr);
    FMain->Show();
    const QPoint placed(FMain->GetLeft(), FMain->GetTop());
    ASSERT_TRUE(TestKit::WaitFor([&] { return x11test::Exposed(FMain); }));
    // The window manager frames the window after it is exposed, and Qt learns the frame later
    // still: wait for the place to come, which only a misplaced window never does.
    TestKit::WaitFor([&] {
        return FMain->OuterWidget()->frameGeometry().topLeft() == placed &&
            FMain->OuterWidget()->geometry().top() > placed.y();
    });
    EXPECT_EQ(FMain->OuterWidget()->frameGeometry().topLeft(), placed);
    EXPECT_GT(FMain->OuterWidget()->geometry().top(), placed.y()) << "the client area lies below the title bar";
}

TEST_F(X11FirstPaintTest, ThePreviewOpenedMaximisedIsPaintedWhole) {
    Start();
    TModalScript script;
    int painted = 0;
    AnswerHalfYear(script, kOpenings);
    for (int i = 0; i < kOpenings; ++i)
        script.On("frxPreviewForm", [&, i](TCustomForm* form) {
            const std::string wrong = FirstPaint(form, true, i == 0 ? "karomil-x11-preview-maximised.png" : "");
            EXPECT_EQ(wrong, "") << "opening " << i + 1;
            if (wrong.empty()) ++painted;
            form->Close();
        });
    InPrintWindow(
        [&](TFTisk* f) {
            for (int i = 0; i < kOpenings; ++i) Press(f->bPreview);
        },
        script);
    EXPECT_EQ(painted, kOpenings);
}

TEST_F(X11FirstPaintTest, TheDesignerOpenedMaximisedIsPaintedWhole) {
    Start();
    int painted = 0;
    for (int i = 0; i < kOpenings; ++i) {
        TModalScript script;
        InPrintWindow(
            [&, i](TFTisk* f) {
                // The user left the designer maximised: it opens so.
                {
                    std::unique_ptr<TCustomIniFile> ini(f->frxReport1->GetIniFile());
                    ini->WriteBool("Form.TfrxDesignerForm", "Maximized", true);
                }
                // Looked at once the designer's loop runs.
                InDesigner(f, [&](TfrxDesignerForm* designer) {
                    const std::string wrong = FirstPaint(
                        designer, true, i == 0 ? "karomil-x11-designer-maximised.png" : "");
                    EXPECT_EQ(wrong, "") << "opening " << i + 1;
                    if (wrong.empty()) ++painted;
                });
            },
            script);
    }
    EXPECT_EQ(painted, kOpenings);
}

// "Upravit formulář" clicked by hand: the maximised designer comes up over the print window
// with its own face. What the screen holds where the print window lies is looked at when the
// designer is first exposed, before any paint of the designer: its first frame, which the
// designer's long first paint would otherwise leave showing the print window inside it.
TEST_F(X11FirstPaintTest, TheDesignerComesUpWithItsOwnFaceOverThePrintWindow) {
    Start();
    TModalScript script;
    bool looked = false;
    InPrintWindow(
        [&](TFTisk* f) {
            {
                std::unique_ptr<TCustomIniFile> ini(f->frxReport1->GetIniFile());
                ini->WriteBool("Form.TfrxDesignerForm", "Maximized", true);
            }
            ASSERT_TRUE(x11test::BringUp(f));
            const QRect print = OnScreen(f);
            // The print window's own colour, as the screen shows it in its far corner.
            const QColor face(x11test::GrabArea(print).pixel(print.width() - 5, print.height() - 5));
            ASSERT_NE(face, QColor(Qt::black)) << "the print window is not painted";
            TfrxDesignerForm* designer = nullptr;
            // Told before the window is made: the first exposure of its window is caught as
            // the window system reports it, ahead of the designer's paint.
            TExposeWatch watch([&](QWindow* w) {
                if (looked || !designer || !designer->HandleAllocated() || w != designer->OuterWidget()->windowHandle())
                    return;
                looked = true;
                const QImage first = x11test::GrabArea(print);
                first.save(QString::fromStdString(scratch::ShotPath("karomil-x11-designer-first-frame.png")));
                int printShown = 0;
                for (int y = 4; y < first.height(); y += 16)
                    for (int x = 4; x < first.width(); x += 16)
                        if (QColor(first.pixel(x, y)) == face) ++printShown;
                EXPECT_EQ(printShown, 0) << "the print window shows inside the designer's first frame";
            });
            f->frxDesigner1->OnShow = [&](TObject* sender) {
                designer = static_cast<TfrxDesignerForm*>(sender);
                QTimer::singleShot(0, [&] {
                    TestKit::WaitFor([&] { return looked && x11test::Exposed(designer); });
                    designer->Close();
                });
            };
            const TPoint p = f->bModify->ClientToScreen(Point(f->bModify->GetWidth() / 2, f->bModify->GetHeight() / 2));
            x11test::ClickAt(p.X, p.Y);
            // The designer's loop ends when it is closed; the print window is enabled again.
            TestKit::WaitFor([&] { return looked && f->GetEnabled() && !f->frxReport1->Designer; });
        },
        script);
    EXPECT_TRUE(looked) << "the designer never came up";
}

TEST_F(X11FirstPaintTest, ThePrintWindowIsPaintedWhole) {
    Start();
    int painted = 0;
    for (int i = 0; i < kOpenings; ++i) {
        TModalScript script;
        script.On("FTisk", [&, i](TCustomForm* form) {
            const std::string wrong = FirstPaint(form, false, i == 0 ? "karomil-x11-print-window.png" : "");
            EXPECT_EQ(wrong, "") << "opening " << i + 1;
            if (wrong.empty()) ++painted;
            Press(static_cast<TFTisk*>(form)->bStorno);
        });
        Press(FMain->bTisk);
    }
    EXPECT_EQ(painted, kOpenings);
}

}  // namespace
