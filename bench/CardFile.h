#pragma once
// Card files for the benchmarks: cards written straight into a database through SQLite, in one
// transaction, and a copy of the shipped database filled so, in which the process works as the
// program does; and the end of a program started over it.

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "app/UFDM.h"
#include "app/UFMain.h"
#include "app/UFMessageBox.h"
#include "app/UFNastaveni.h"
#include "platform/daoengine/DaoSqlite.h"
#include "platform/gui/TestKit.h"
#include "tests/common/Scratch.h"

namespace benchcards {

// The stored values of card r: SkolniRok, Trida, Rocnik, Jmeno, Ucitel and VzdelProgram.
using TCardValues = std::function<std::array<std::string, 6>(int r)>;

// Writes `cards` cards into the file's "vysvedceni", after the ones it holds.
inline void InsertCards(const std::string& file, int cards, const TCardValues& values) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    Dao::detail::RegisterFunctions(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel, VzdelProgram) VALUES (?, ?, ?, ?, ?, ?)", -1,
        &s, nullptr);
    for (int r = 0; r < cards; ++r) {
        const std::array<std::string, 6> v = values(r);
        for (int c = 0; c < 6; ++c) sqlite3_bind_text(s, c + 1, v[size_t(c)].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A copy of the shipped database in a scratch folder of its own, its cards replaced by the
// generated ones or added to them; the process works in the folder until the copy goes.
class TShippedCopy {
public:
    TShippedCopy(
        const std::string& shipped, const std::string& name, int cards, const TCardValues& values, bool replace) {
        TestKit::EnsureApplication();
        folder = scratch::MakeFolder(name);
        file = folder + "/vys.mdb";
        std::filesystem::copy_file(shipped, file);
        if (replace) Exec("DELETE FROM vysvedceni");
        InsertCards(file, cards, values);
        old = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    ~TShippedCopy() {
        std::filesystem::current_path(old);
        std::filesystem::remove_all(folder);
    }
    TShippedCopy(const TShippedCopy&) = delete;
    TShippedCopy& operator=(const TShippedCopy&) = delete;

    // The cards stored now, read through a connection of its own.
    int Stored() const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM vysvedceni", -1, &s, nullptr);
        const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(db);
        return n;
    }

    std::string folder, file;

private:
    void Exec(const char* sql) const {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::filesystem::path old;
};

// Frees what the program's start made, as its end does.
inline void ShutDownProgram() {
    delete FMessageBox;
    delete FPredmet;
    delete DM;
    delete FMain;
    FMessageBox = nullptr;
    FPredmet = nullptr;
    DM = nullptr;
    FMain = nullptr;
    TestKit::ProcessEvents();
}

}  // namespace benchcards
