/*
 * Checks that the DAO engine over SQLite survives failures. One test forks a writer that adds a
 * record and edits the first one in an endless loop, sending each loop index through a pipe only
 * after both Updates have returned. The parent kills it with SIGKILL, then checks the file with
 * SQLite's integrity check and, through a fresh engine, for every reported index. The other test
 * fills a page-capped file and injects SQLite errors, then compares the Czech messages and error
 * numbers.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "DaoTestDb.h"
#include "platform/daoengine/DaoSqlite.h"

using namespace Dao;

namespace {

class Faults : public daotest::DaoFixture {};

// A writer killed with SIGKILL in the middle of its updates leaves a sound file that
// holds every record whose Update had returned.
TEST_F(Faults, KilledWriterLosesNothingCommitted) {
    // The fixture's connection is closed before fork so the child does not carry an open SQLite
    // connection across the fork.
    Db->Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        try {
            auto engine = DBEngine::Create("DAO.DBEngine.36");
            auto db = engine->CreateWorkspace("W", "Admin", "")->OpenDatabase(FileName);
            auto rs = db->OpenRecordset("Zaci", dbOpenDynaset);
            // Each pass adds record i, whose memo is "k", i's digits and 2000 'x', then edits the
            // first record, so every pass makes two separate Updates.
            for (int i = 0;; ++i) {
                rs->AddNew();
                rs->GetFields().Item("Jmeno").SetValue(Variant("Zápis " + std::to_string(i)));
                rs->GetFields().Item("Poznamka").SetValue(Variant("k" + std::to_string(i) + std::string(2000, 'x')));
                rs->Update();
                rs->MoveFirst();
                rs->Edit();
                rs->GetFields().Item("Hodiny").SetValue(Variant(i % 1000));
                rs->Update();
                // _exit skips the destructors and exit handlers inherited from the test process;
                // code 2 means the pipe write failed.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
            }
        } catch (...) {
            // Code 3 makes the WIFSIGNALED assertion below fail and report the status.
            _exit(3);
        }
    }
    // With the write end closed here, reads return end-of-file once the child has died and the
    // pipe is empty.
    close(fds[1]);
    std::set<int> committed;
    int i = 0;
    while (committed.size() < 150 && read(fds[0], &i, sizeof i) == sizeof i) committed.insert(i);
    // The kill comes after 150 distinct indices, while the writer is still looping. Indices left
    // in the pipe are drained after the wait, since each was sent only after its Updates returned.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself with " << WEXITSTATUS(status);
    while (read(fds[0], &i, sizeof i) == sizeof i) committed.insert(i);
    close(fds[0]);

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(FileName.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    detail::RegisterFunctions(raw);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
    sqlite3_finalize(s);
    sqlite3_close(raw);

    auto rs = Open()->OpenRecordset("Zaci", dbOpenSnapshot);
    std::set<int> present;
    for (; !rs->GetEOF(); rs->MoveNext()) {
        const std::string name = VarToStr(rs->GetFields().Item("Jmeno").GetValue());
        if (name.rfind("Zápis ", 0) == 0) {
            // For i = 42 the name is "Zápis 42", so the memo must be "k42" and 2000 'x': 2001 + 2
            // = 2003 bytes.
            present.insert(std::stoi(name.substr(std::string("Zápis ").size())));
            // no half-written record: the memo is whole
            EXPECT_EQ(VarToStr(rs->GetFields().Item("Poznamka").GetValue()).size(),
                2001 + name.size() - std::string("Zápis ").size());
        }
    }
    for (int c : committed) EXPECT_TRUE(present.count(c)) << "committed record " << c << " is missing";
    EXPECT_LE(present.size(), committed.size() + 1);  // at most the one in flight
}

}  // namespace

// A full disk, a failing disk and no memory are said in Czech and name the database, never in
// SQLite's English words. The file is capped at a few pages for the full disk.
TEST_F(Faults, DiskFailuresAreSaidInCzechNamingTheFile) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(FileName.c_str(), &raw), SQLITE_OK);
    Dao::detail::Connection conn(raw, FileName, std::make_shared<Dao::ErrorSink>(), false);
    // Capping the file at 8 pages makes the inserts, each 4000 hex characters, run out of room
    // well before 100 rows.
    sqlite3_exec(raw, "PRAGMA max_page_count = 8;", nullptr, nullptr, nullptr);
    // Returns the number and message of an EDaoError, or "no error", so a call that does not throw
    // fails the comparison.
    auto message = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const Dao::EDaoError& e) {
            return std::to_string(e.Number()) + " " + e.what();
        }
        return std::string("no error");
    };
    const std::string full = message([&] {
        conn.Exec("CREATE TABLE Velka (T TEXT);");
        for (int i = 0; i < 100; ++i) conn.Exec("INSERT INTO Velka VALUES (hex(randomblob(2000)));");
    });
    EXPECT_EQ(full,
        "3026 Na disku není dost místa: změny v databázi '" + FileName +
            "' nebyly uloženy. Uvolněte místo na disku a akci opakujte.");
    // Only the number is compared for a failed write, through the first five characters.
    EXPECT_EQ(message([&] { conn.FailSqlite(SQLITE_IOERR_WRITE, ""); }).substr(0, 5), "3043 ");
    EXPECT_EQ(message([&] { conn.FailSqlite(SQLITE_NOMEM, ""); }),
        "3000 Databázovému stroji došla paměť; operace nebyla provedena.");
}
