// The wheel button's free scrolling: its direction and speed as a table, its ticks, and the
// mode entered by a middle press and left by keys and buttons.

#include <gtest/gtest.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "tests/grid/treelist/PaintFixture.h"
#include "grid/treelist/dxTLFullScroll.h"

namespace {

using namespace tltest;

TEST(FullScrollMotion, DirectionAndSpeedFollowThePointer) {
    struct Case {
        bool horz, vert;
        int dx, dy;
        int direction, speed;
        bool movedOut;
    };
    // Dead zone 28: 14 pixels around the origin; speed (distance - 14) / 5 + 1, at most 12.
    const Case cases[] = {
        {true, true, 0, 0, 0, 0, false},
        {true, true, 14, -14, 0, 0, false},
        {true, true, 15, 0, 3, 1, true},
        {true, true, -20, 5, 1, 2, true},
        {true, true, 0, -19, 2, 2, true},
        {true, true, 0, 69, 4, 12, true},
        {true, true, 0, 500, 4, 12, true},  // never faster than 12
        {true, true, 30, 30, 4, 4, true},  // equal offsets go vertical
        {true, true, 31, -30, 3, 4, true},
        {false, true, 400, 0, 0, 0, false},  // no horizontal bar: sideways never scrolls
        {false, true, 400, 20, 4, 2, true},
        {true, false, 3, 300, 0, 0, false},
        {true, false, -16, 300, 1, 1, true},
    };
    for (const Case& c : cases) {
        TdxFullScrollArea area;
        area.Origin = TPoint(500, 400);
        area.HorzBar = c.horz;
        area.VertBar = c.vert;
        int direction = -1, speed = -1;
        bool movedOut = false;
        dxFullScrollMotion(area, TPoint(500 + c.dx, 400 + c.dy), direction, speed, movedOut);
        EXPECT_EQ(direction, c.direction) << c.dx << "," << c.dy;
        EXPECT_EQ(speed, c.speed) << c.dx << "," << c.dy;
        EXPECT_EQ(movedOut, c.movedOut) << c.dx << "," << c.dy;
    }
}

TEST(FullScrollMotion, TicksScrollEveryThirteenLessSpeed) {
    // The handler itself is under test: the tick arithmetic alone, with no pointer; the scroll a
    // held middle button drives is tested through the mouse in this file.
    struct Case {
        int speed, lines;  // lines in 24 ticks
    };
    const Case cases[] = {{0, 0}, {1, 2}, {6, 3}, {11, 12}, {12, 24}};
    for (const Case& c : cases) {
        int counter = 0, lines = 0;
        for (int i = 0; i < 24; ++i) lines += dxFullScrollTick(counter, c.speed);
        EXPECT_EQ(lines, c.lines) << c.speed;
    }
}

// The mode runs its own loop: what the user does meanwhile is queued before the press.
class FullScrollFixture : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        Column("Jméno", 200);
        for (int i = 0; i < 60; ++i) Row({"Žák " + std::to_string(i)});
        Show();
        Press = TPoint(150, 120);
    }
    void TearDown() override {
        // The hand lets go of the wheel when a mode ended some other way.
        TestKit::MouseUp(Grid, Press, Qt::MiddleButton);
        PaintFixture::TearDown();
    }
    // Runs the steps one after another inside the mode, then presses the middle button. The
    // timers belong to the test, so none of them outlives it.
    void Run(std::vector<std::function<void()>> steps) {
        Steps = std::move(steps);
        Next = 0;
        StepTimer = std::make_unique<QTimer>();
        StepTimer->setSingleShot(true);
        QObject::connect(StepTimer.get(), &QTimer::timeout, [this] {
            // One step at a time, even when a step waits in a loop of its own.
            if (Next < Steps.size()) Steps[Next++]();
            if (Next < Steps.size()) StepTimer->start(10);
        });
        StepTimer->start(10);
        // A mode that never ends would hang the test: Esc after a while in any case.
        Safety = std::make_unique<QTimer>();
        Safety->setSingleShot(true);
        QObject::connect(Safety.get(), &QTimer::timeout, [this] {
            if (Grid->IsFullScrolling()) TestKit::Key(Qt::Key_Escape);
        });
        Safety->start(TestKit::kHangMs);
        TestKit::MouseDown(Grid, Press, Qt::MiddleButton);
        Ended = !Grid->IsFullScrolling();
        StepTimer->stop();
        Safety->stop();
    }
    std::unique_ptr<QTimer> StepTimer, Safety;
    std::vector<std::function<void()>> Steps;
    size_t Next = 0;
    TPoint Press;
    bool Ended = false;
    std::vector<bool> Running;
    std::function<void()> Record() {
        return [this] { Running.push_back(Grid->IsFullScrolling()); };
    }
};

TEST_F(FullScrollFixture, AMiddleClickWithoutMovingStaysUntilTheNextClick) {
    Run({Record(), [this] { TestKit::MouseUp(Grid, Press, Qt::MiddleButton); }, Record(),
        [] { TestKit::Key(Qt::Key_Down); }, Record(),  // other keys do nothing
        [this] { TestKit::MouseDown(Grid, Press, Qt::LeftButton); }});
    EXPECT_TRUE(Ended);
    EXPECT_EQ(Running, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Grid->GetTopIndex(), 0);
    TestKit::MouseUp(Grid, Press, Qt::LeftButton);
}

TEST_F(FullScrollFixture, EscEndsIt) {
    Run({Record(), [] { TestKit::Key(Qt::Key_Escape); }});
    EXPECT_TRUE(Ended);
    EXPECT_EQ(Running, std::vector<bool>{true});
}

TEST_F(FullScrollFixture, MovingAwayScrollsAndTheReleaseAfterwardsEndsIt) {
    Run({[this] { TestKit::MouseMove(Grid, TPoint(Press.X, Press.Y + 120), Qt::MiddleButton); },
        [] { TestKit::ProcessEvents(); }, Record(),
        [this] {
            // Speed 12: a line every tick of 20 ms; wait for a few, however late the ticks come.
            const QDeadlineTimer bound(TestKit::kHangMs);
            while (Grid->GetTopIndex() < 3 && !bound.hasExpired()) {
                QEventLoop wait;
                QTimer::singleShot(20, &wait, &QEventLoop::quit);
                wait.exec();
            }
        },
        [this] { TestKit::MouseUp(Grid, TPoint(Press.X, Press.Y + 120), Qt::MiddleButton); }});
    EXPECT_TRUE(Ended);
    EXPECT_EQ(Running, std::vector<bool>{true});
    EXPECT_GE(Grid->GetTopIndex(), 3);
}

}  // namespace
