// Under a real window manager: the program's own message boxes show their text on their first
// paint, read from the X server's screen while the program waits in the box's loop with no input
// at all: the warning and the locked-database box over the card editor, and the delete question
// over the main window. And the help box with a long path shows its whole text, every line of
// it inside the box above its button.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QTextBlock>
#include <QtGui/QTextLayout>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/UFVys.h"
#include "platform/daoengine/DaoEngine.h"
#include "platform/gui/Shell.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "tests/app/AppFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"
#include "tests/common/UserHome.h"

using namespace apptest;

namespace {

// Another program holding the whole database file until the test lets it go.
class TFileHolder {
public:
    explicit TFileHolder(const std::string& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &FDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(FDb, "BEGIN EXCLUSIVE; UPDATE Prefs SET SkolaNazev = SkolaNazev", nullptr, nullptr, nullptr),
            SQLITE_OK)
            << sqlite3_errmsg(FDb);
    }
    ~TFileHolder() {
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(FDb);
    }

private:
    sqlite3* FDb = nullptr;
};

class X11MessageBoxPaintTest : public x11test::OnX11<AppTest> {
protected:
    void TearDown() override {
        if (FWatch.joinable()) FWatch.join();  // a test that ended before its box was answered
        OnX11<AppTest>::TearDown();
    }
    void PrepareDatabase() override { Sql("INSERT INTO vysvedceni (Jmeno, Ucitel) VALUES ('Novák Jan', 'Horová')"); }

    static bool Dark(QRgb p) { return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90; }
    static bool Black(QRgb p) { return qRed(p) < 16 && qGreen(p) < 16 && qBlue(p) < 16; }
    // The yellow of the message's panel.
    static bool Panel(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 90; }

    // The screen's picture of the box is its own: the message's text (at text, in the window)
    // drawn dark on the yellow panel, and the window not black beyond its thin text strokes. An
    // unpainted window is black on the server. Answers what was wrong, empty when all was there.
    static std::string Unpainted(const QImage& shot, const QRect& text) {
        if (shot.isNull()) return "no picture of the box; ";
        int black = 0, panel = 0, ink = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                if (Black(p)) ++black;
                if (!text.contains(x, y)) continue;
                if (Panel(p)) ++panel;
                else if (Dark(p)) ++ink;
            }
        const int area = shot.width() * shot.height(), textArea = text.width() * text.height();
        std::string wrong;
        if (black * 10 > area) wrong += std::to_string(black * 100 / area) + " % of the window black; ";
        if (panel * 10 < textArea * 6)
            wrong += "the panel's colour on " + std::to_string(panel * 100 / textArea) + " % of the message; ";
        if (ink < 50) wrong += "no text in the message (" + std::to_string(ink) + " dark pixels); ";
        return wrong;
    }

    // Judges the box's first paint from beside the program: a thread of the test reads the
    // screen through its own X connection while the box's modal loop idles, with no event from
    // the test, until the text shows there or the bound of a hang passes (a box left black stays
    // black however long it is watched). Then the box is answered with `answer` and the verdict
    // goes to FWrong. A picture of the box goes to KAROMIL_SHOT_DIR when that names a folder.
    void WatchFirstPaint(TFMessageBox* box, TBitBtn* answer, const std::string& shot) {
        const unsigned long window = static_cast<unsigned long>(box->OuterWidget()->winId());
        const QWidget* memo = box->Msg->ClientWidget();
        const QRect text(memo->mapTo(box->OuterWidget(), QPoint(0, 0)), memo->size());
        QPointer<QWidget> guard = box->OuterWidget();
        FWatch = std::thread([this, window, text, guard, answer, shot] {
            QImage picture;
            std::string wrong;
            QElapsedTimer hang;
            hang.start();
            do {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                picture = x11test::GrabWindowAside(window);
                wrong = Unpainted(picture, text);
            } while (!wrong.empty() && hang.elapsed() < TestKit::kHangMs / 2);
            QMetaObject::invokeMethod(
                qApp,
                [this, picture, wrong, guard, answer, shot] {
                    if (FWatch.joinable()) FWatch.join();
                    FWrong = wrong;
                    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir && !picture.isNull())
                        picture.save(QString::fromStdString(std::string(dir) + "/" + shot));
                    if (guard) Press(answer);
                },
                Qt::QueuedConnection);
        });
    }

    // Where each line of the message lies in the box's window, as the memo laid it out (its
    // scroll position taken into account), and the memo's visible area there.
    static std::vector<QRect> MessageLines(TFMessageBox* box, QRect& visible) {
        std::vector<QRect> lines;
        auto* memo = box->OuterWidget()->findChild<QTextEdit*>();
        if (!memo) return lines;
        QWidget* view = memo->viewport();
        visible = QRect(view->mapTo(box->OuterWidget(), QPoint(0, 0)), view->size());
        const int scrolled = memo->verticalScrollBar()->value();
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
            const QTextLayout* layout = b.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QRectF r = layout->lineAt(i).naturalTextRect().translated(layout->position());
                lines.push_back(r.toAlignedRect().translated(visible.topLeft() - QPoint(0, scrolled)));
            }
        }
        return lines;
    }

    // Every line of the message shows in the picture of the box: inside the memo's visible
    // area, above the button, with text drawn in it. Answers what was wrong, empty when all was.
    static std::string LinesNotShown(
        const QImage& shot, const std::vector<QRect>& lines, const QRect& visible, int buttonTop) {
        if (shot.isNull()) return "no picture of the box";
        std::string wrong;
        for (size_t i = 0; i < lines.size(); ++i) {
            const QRect& line = lines[i];
            const std::string which = "line " + std::to_string(i + 1) + " of " + std::to_string(lines.size());
            if (!visible.contains(line))
                wrong += which + " lies outside the memo's visible area (" + std::to_string(line.top()) + ".." +
                    std::to_string(line.bottom()) + " of " + std::to_string(visible.top()) + ".." +
                    std::to_string(visible.bottom()) + "); ";
            if (line.bottom() >= buttonTop)
                wrong += which + " reaches the button (" + std::to_string(line.bottom()) +
                    " >= " + std::to_string(buttonTop) + "); ";
            int ink = 0;
            for (int y = std::max(line.top(), 0); y <= std::min(line.bottom(), shot.height() - 1); ++y)
                for (int x = std::max(line.left(), 0); x <= std::min(line.right(), shot.width() - 1); ++x)
                    if (Dark(shot.pixel(x, y))) ++ink;
            if (ink < 30) wrong += which + " shows no text (" + std::to_string(ink) + " dark pixels); ";
        }
        return wrong;
    }

    std::thread FWatch;
    std::string FWrong = "never watched";
};

TEST_F(X11MessageBoxPaintTest, TheWarningOverTheCardEditorShowsItsTextOnItsFirstPaint) {
    Start();
    TModalScript script;
    script.On("FVys", [&](TCustomForm* form) {
        auto* editor = static_cast<TFVys*>(form);
        ASSERT_TRUE(x11test::BringUp(editor));
        Press(editor->BitBtn2);  // OK with no teacher's name
        Press(editor->BitBtn1);  // Storno
    });
    script.On("FMessageBox", [&](TCustomForm* form) {
        auto* box = static_cast<TFMessageBox*>(form);
        EXPECT_EQ(box->Msg->GetLines()->Text().rfind("Musíte vyplnit jméno učitele", 0), 0u);
        WatchFirstPaint(box, box->OKButton, "warning-over-card-editor.png");
    });
    Press(FMain->bNew);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(FWrong, "");
}

TEST_F(X11MessageBoxPaintTest, TheLockedDatabaseBoxOverTheCardEditorShowsItsTextOnItsFirstPaint) {
    // The wait for the lock runs on the test's own clock.
    int64_t clock = 0;
    const Dao::LockClock saved = Dao::SetLockClock({[&] { return clock; }, [&](int ms) { clock += ms; }});
    auto restore = OnScopeExit([&] { Dao::SetLockClock(saved); });
    Start();
    TModalScript script;
    script.On("FVys", [&](TCustomForm* form) {
        auto* editor = static_cast<TFVys*>(form);
        ASSERT_TRUE(x11test::BringUp(editor));
        Type(dynamic_cast<TDBEdit*>(editor->FindComponent("Jmeno")), "Novák Jan 2");
        TFileHolder other(DbFile);
        Press(editor->BitBtn2);  // OK: the save meets the other program's lock
        Press(editor->BitBtn1);  // back in the card after "Zrušit": Storno
    });
    script.On("FMessageBox", [&](TCustomForm* form) {
        auto* box = static_cast<TFMessageBox*>(form);
        EXPECT_TRUE(box->RetryButton->GetVisible());
        WatchFirstPaint(box, box->CancelButton, "locked-database-over-card-editor.png");
    });
    Press(FMain->bEdit);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(FWrong, "");
}

TEST_F(X11MessageBoxPaintTest, TheDeleteQuestionShowsItsTextOnItsFirstPaint) {
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    TModalScript script;
    script.On("FMessageBox", [&](TCustomForm* form) {
        auto* box = static_cast<TFMessageBox*>(form);
        EXPECT_TRUE(box->YesButton->GetVisible());
        WatchFirstPaint(box, box->NoButton, "delete-question.png");
    });
    Press(FMain->bDelete);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(FWrong, "");
    EXPECT_EQ(DM->QVys->RecordCount(), 1) << "NE deletes nothing";
}

// "?" where nothing can open the help page, the data kept in a folder whose name is wider than
// the box: the box says why, and the page's path, broken where the line ends, shows whole,
// every line inside the box and above its OK button.
TEST_F(X11MessageBoxPaintTest, TheHelpBoxShowsItsWholeTextWithALongPathAboveItsButton) {
    testhome::TUserHome home;
    home.WithoutOpener();
    SetShellLauncher(nullptr);
    const std::string deep = Folder + "/Dokumenty_základní_školy_Kostelní_Hlavno_vysvědčení_2024_2025/";
    std::filesystem::create_directories(deep);
    std::filesystem::rename(DbFile, deep + "vys.mdb");
    std::filesystem::copy_file(KAROMIL_HELP_PAGE, deep + "karomil.htm");
    std::filesystem::current_path(deep);
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    TModalScript script;
    std::string said, wrong = "never watched";
    script.On("FMessageBox", [&](TCustomForm* form) {
        auto* box = static_cast<TFMessageBox*>(form);
        said = box->Msg->GetLines()->Text();
        ASSERT_TRUE(x11test::BringUp(box));
        QRect visible;
        const std::vector<QRect> lines = MessageLines(box, visible);
        const int buttonTop = box->OKButton->ClientWidget()->mapTo(box->OuterWidget(), QPoint(0, 0)).y();
        EXPECT_GE(lines.size(), 4u) << "the path is not wider than a line";
        // Read from the X server's screen while the box waits for its answer.
        const unsigned long window = static_cast<unsigned long>(box->OuterWidget()->winId());
        QImage shot;
        TestKit::WaitFor([&] {
            shot = x11test::GrabWindowAside(window);
            wrong = LinesNotShown(shot, lines, visible, buttonTop);
            return wrong.empty();
        });
        if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir && !shot.isNull())
            shot.save(QString::fromStdString(std::string(dir) + "/help-box-long-path.png"));
        Press(box->OKButton);
    });
    Press(FMain->bHelp);
    EXPECT_TRUE(script.Done());
    EXPECT_NE(said.find(deep + "karomil.htm"), std::string::npos) << said;
    EXPECT_EQ(wrong, "");
}

}  // namespace
