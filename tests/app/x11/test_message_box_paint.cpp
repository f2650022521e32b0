// Under a real window manager: the program's own message boxes show their text on their first
// paint, read from the X server's screen while the program waits in the box's loop with no input
// at all: the warning and the locked-database box over the card editor, and the delete question
// over the main window.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/UFVys.h"
#include "platform/daoengine/DaoEngine.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "tests/app/AppFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"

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

    std::thread FWatch;
    std::string FWrong = "never watched";
};

TEST_F(X11MessageBoxPaintTest, TheWarningOverTheCardEditorShowsItsTextOnItsFirstPaint) {
    Start();
    TModalScript script;
    script.On("FVys", [&](TCustomForm* form) {
        auto* editor = static_cast<TFVys*>(form);
        ASSERT_TRUE(TestKit::WaitFor([&] { return x11test::Exposed(editor); }));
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
        ASSERT_TRUE(TestKit::WaitFor([&] { return x11test::Exposed(editor); }));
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
    ASSERT_TRUE(TestKit::WaitFor([] { return x11test::Exposed(FMain); }));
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

}  // namespace
