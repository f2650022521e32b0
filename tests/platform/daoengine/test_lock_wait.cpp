// Waiting for another program's lock on the file: the wait ends at a deadline read on the clock,
// not after a count of sleeps, and the statements of one save share one wait. The clock and the
// sleeps are the test's own, so nothing here depends on how fast or loaded the machine is.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DaoTestDb.h"

using namespace Dao;

namespace {

class LockWait : public daotest::DaoFixture {
protected:
    void SetUp() override {
        DaoFixture::SetUp();
        FSaved = SetLockClock({[this] { return FNow; }, [this](int ms) { Sleep(ms); }});
        ASSERT_EQ(sqlite3_open_v2(FileName.c_str(), &FOther, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    void TearDown() override {
        Release();
        sqlite3_close(FOther);
        SetLockClock(FSaved);
    }
    // Another program holding the whole file: nobody else reads or writes it.
    void Hold() {
        ASSERT_EQ(sqlite3_exec(FOther, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        FHeld = true;
    }
    void Release() {
        if (FHeld) sqlite3_exec(FOther, "ROLLBACK", nullptr, nullptr, nullptr);
        FHeld = false;
    }
    // A sleep lasts `Stretch` times what was asked, as on a loaded machine; the other program
    // lets go once the clock reaches `ReleaseAt`.
    void Sleep(int ms) {
        FNow += int64_t(ms) * Stretch;
        if (ReleaseAt >= 0 && FNow >= ReleaseAt) Release();
    }
    // The engine calls of a save: each reads the file.
    int Read() {
        return daotest::DaoErr([&] { Dynaset(); });
    }

    int Stretch = 1;
    int64_t ReleaseAt = -1;
    int64_t FNow = 0;

private:
    sqlite3* FOther = nullptr;
    bool FHeld = false;
    LockClock FSaved;
};

TEST_F(LockWait, OneSaveWaitsOnceOnTheClock) {
    const struct {
        const char* Label;
        bool OneScope;  // the three calls are one save
        int Stretch;
        int64_t ReleaseAt;  // -1: held throughout
        int Error;  // of every call
        int64_t WaitedAtLeast, WaitedBelow;  // ms on the clock
    } cases[] = {
        {"each call on its own", false, 1, -1, errLocked, 3000, 3001},
        {"one save", true, 1, -1, errLocked, 1000, 1001},
        {"one save, sleeps ten times longer than asked", true, 10, -1, errLocked, 1000, 1500},
        {"one save, the other program lets go meanwhile", true, 1, 300, 0, 300, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        Stretch = c.Stretch;
        ReleaseAt = c.ReleaseAt < 0 ? -1 : FNow + c.ReleaseAt;
        const int64_t start = FNow;
        Hold();
        {
            std::optional<LockWaitScope> save;
            if (c.OneScope) save.emplace(*Db);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(Read(), c.Error) << i;
        }
        const int64_t waited = FNow - start;
        EXPECT_GE(waited, c.WaitedAtLeast);
        EXPECT_LT(waited, c.WaitedBelow);
        Release();
        EXPECT_EQ(Read(), 0);  // the file is free again
    }
}

TEST_F(LockWait, NestedScopesAreOneSaveAndTheNextSaveWaitsAgain) {
    Hold();
    {
        LockWaitScope outer(*Db);
        EXPECT_EQ(Read(), errLocked);
        LockWaitScope inner(*Db);
        EXPECT_EQ(Read(), errLocked);
    }
    EXPECT_EQ(FNow, 1000);
    {
        LockWaitScope again(*Db);  // "Zkusit znovu": a save of its own
        EXPECT_EQ(Read(), errLocked);
    }
    EXPECT_EQ(FNow, 2000);
}

}  // namespace
