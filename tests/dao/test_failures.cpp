// Failures reach the caller: a damaged file or a lock held by another program raises a DAO
// error during a walk instead of ending the table early; the walk goes on once the cause is
// gone. Also the typed record buffer (an empty text is no value) and the keys of Locate and Lookup.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "KDaoTestDb.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

namespace {

using kdaotest::ErrorOf;
using testsupport::TempDir;

constexpr int kCards = 400;

// The shipped database with kCards cards, each with a commendation long enough to spill into
// overflow pages (so the rows' values lie in pages a walk reads after the table was opened).
std::string ShippedDatabaseWithCards(const TempDir& dir) {
    const std::string file = dir.File("vys.mdb");
    Dao::CreateDatabaseFromScriptFile(file, KAROMIL_SOURCE_DIR "/data/vys.sql");
    testsupport::RunPlainSql(file,
        "DELETE FROM vysvedceni;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kCards) +
            ") INSERT INTO vysvedceni (ID, SkolniRok, Trida, Jmeno, Ucitel, PochvalyA) "
            "SELECT i, '2004/2005', '1.A', 'Žák ' || i, 'Horová', "
            "printf('%.*c', 6000, 'p') FROM n;");
    return file;
}

struct TWalk {
    int Rows = 0;
    bool Raised = false;
    int Number = 0;
    std::string Message;
};

// Opens the card table on the file and reads every field of every row.
TWalk WalkCards(const std::string& file) {
    TWalk w;
    TComponent owner(nullptr);
    try {
        auto* db = new TKDaoDatabase(&owner);
        db->SetSmartOpen(false);
        db->SetDatabase(file);
        db->SetConnected(true);
        auto* t = new TKDaoTable(&owner);
        t->SetDatabase(db);
        t->SetTableName("vysvedceni");
        t->Open();
        for (; !t->Eof(); t->Next()) {
            for (TField* f : t->Fields()->List()) (void)f->GetAsString();
            ++w.Rows;
        }
    } catch (const Dao::EDaoError& e) {
        w.Raised = true;
        w.Number = e.Number();
        w.Message = e.Message();
    }
    return w;
}

void Overwrite(const std::string& file, std::streamoff at, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

TEST(DamagedDatabase, AWalkRaisesADaoErrorNeverEndsShort) {
    TempDir dir("karomil-damaged");
    const std::string good = ShippedDatabaseWithCards(dir);
    ASSERT_EQ(WalkCards(good).Rows, kCards);
    const auto size = std::streamoff(std::filesystem::file_size(good));
    const std::streamoff page = 4096;
    // Places given as fractions of the file, each rounded to a page: the page's first bytes
    // (its header, or an overflow page's link) are overwritten with garbage.
    struct Case {
        const char* Name;
        std::vector<double> Places;
        std::string Bytes;
    };
    const Case cases[] = {
        {"one page in the middle", {0.5}, std::string(8, '\xFF')},
        {"a page near the end", {0.85}, std::string(16, '\x7F')},
        {"several places", {0.3, 0.6, 0.8}, std::string(8, '\xA5')},
        {"zeroed link", {0.7}, std::string(4, '\0') + std::string(4, '\x01')},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string copy = dir.File("damaged" + std::to_string(++n) + ".mdb");
        std::filesystem::copy_file(good, copy);
        for (double p : c.Places) Overwrite(copy, std::streamoff(double(size) * p) / page * page, c.Bytes);
        const TWalk w = WalkCards(copy);
        EXPECT_TRUE(w.Raised) << "walked " << w.Rows << " of " << kCards << " rows without an error";
        if (w.Raised) {
            EXPECT_EQ(w.Number, Dao::errUnrecognizedFormat);
            EXPECT_NE(w.Message.find("poškozen"), std::string::npos) << w.Message;
        }
    }
}

class Failures : public kdaotest::KDaoFixture {};

// Another process holds the file locked exclusively in the middle of a walk: the next read
// that needs the file waits the query timeout and raises the lock error; the dataset keeps its
// place, and once the lock is gone the walk goes on and reaches every row once.
TEST_F(Failures, ALockHeldByAnotherProcessIsAnErrorAndTheWalkResumes) {
    Other(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 295) "
        "INSERT INTO vysvedceni (Jmeno) SELECT 'Žák ' || i FROM n;");
    Db->DaoDatabase()->SetQueryTimeout(1);
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    const int total = t->RecordCount();
    ASSERT_EQ(total, 300);
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i, t->Next()) seen.push_back(t->FieldByName("ID")->GetAsInteger());

    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        char c = 0;
        const bool ok = sqlite3_open_v2(FileName.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        c = ok ? 'L' : 'E';
        if (write(toParent[1], &c, 1) != 1) _exit(2);
        if (read(toChild[0], &c, 1) != 1) _exit(3);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'L');

    std::string error;
    int number = 0;
    int before = 0;
    try {
        for (; !t->Eof(); t->Next()) seen.push_back(t->FieldByName("ID")->GetAsInteger());
    } catch (const Dao::EDaoError& e) {
        error = e.Message();
        number = e.Number();
        before = t->FieldByName("ID")->GetAsInteger();
    }
    EXPECT_EQ(number, Dao::errLocked) << error;
    EXPECT_NE(error.find("uzamčen"), std::string::npos) << error;
    EXPECT_FALSE(t->Eof());  // not the end of the table
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->RecordCount(), total);  // the count did not shrink
    EXPECT_EQ(before, seen.back());  // still on the last row read

    c = 'U';
    ASSERT_EQ(write(toChild[1], &c, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    for (t->Next(); !t->Eof(); t->Next()) seen.push_back(t->FieldByName("ID")->GetAsInteger());
    ASSERT_EQ(int(seen.size()), total);
    for (int i = 0; i < total; ++i) ASSERT_EQ(seen[size_t(i)], i + 1);
}

// A save that meets another program's lock in several of its statements waits once, not once
// per statement: here DAO's edit was dropped by a refused post (another user changed the card),
// so the next save reads the card again, then recovers, each finding the file locked. The
// clock is the test's own.
TEST_F(Failures, ASaveMeetingALockInSeveralStatementsWaitsOnce) {
    int64_t now = 0;
    const Dao::LockClock saved = Dao::SetLockClock({[&] { return now; }, [&](int ms) { now += ms; }});
    auto restore = OnScopeExit([&] { Dao::SetLockClock(saved); });
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    ASSERT_EQ(t->FieldByName("Jmeno")->GetAsString(), "Novák Jan");
    t->Edit();
    t->FieldByName("Jmeno")->SetAsString("Novák Jan ml.");
    Other("UPDATE vysvedceni SET Ucitel = 'Dvořák' WHERE Jmeno = 'Novák Jan'");
    EXPECT_NE(ErrorOf([&] { t->Post(); }), "");
    ASSERT_EQ(t->State(), dsEdit);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(FileName.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    auto closeOther = OnScopeExit([&] { sqlite3_close(other); });
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    int number = 0;
    try {
        t->Post();
    } catch (const Dao::EDaoError& e) {
        number = e.Number();
    }
    EXPECT_EQ(number, Dao::errLocked);
    EXPECT_EQ(now, 1000);
    EXPECT_EQ(t->State(), dsEdit);
    EXPECT_EQ(t->FieldByName("Jmeno")->GetAsString(), "Novák Jan ml.");

    // Free again: the same save goes through, over the other user's change.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(ErrorOf([&] { t->Post(); }), "");
    TKDaoTable* fresh = Table("vysvedceni");
    fresh->Open();
    EXPECT_EQ(fresh->FieldByName("Jmeno")->GetAsString(), "Novák Jan ml.");
    EXPECT_EQ(fresh->FieldByName("Ucitel")->GetAsString(), "Dvořák");
}

// An empty text is no value: it reads as Null at once and after a fresh read, and goes in as ''
// where the column takes zero-length strings, as Null where it does not.
TEST_F(Failures, EmptyTextIsNoValueThroughPostAndReRead) {
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    auto reread = [&] {
        t->Close();
        t->Open();
        ASSERT_TRUE(t->Locate("ID", Variant(1), TLocateOptions{}));
    };
    struct Case {
        const char* Field;
        Variant Value;
        bool IsNull;
        const char* Stored;  // typeof() in the file
    };
    const Case cases[] = {
        {"Ucitel", Variant(std::string()), true, "text"},  // zero-length strings allowed
        {"Ucitel", Variant::Null(), true, "text"},
        {"Ucitel", Variant("Horová"), false, "text"},
        {"Jmeno", Variant(std::string()), true, "null"},  // not allowed there
        {"ZamHodinyOmlA", Variant(0), false, "integer"},
        {"ZamHodinyOmlA", Variant::Null(), true, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " := " + VarToStr(c.Value));
        t->Edit();
        t->FieldByName(c.Field)->SetAsVariant(c.Value);
        EXPECT_EQ(t->FieldByName(c.Field)->IsNull(), c.IsNull);
        t->Post();
        reread();
        TField* f = t->FieldByName(c.Field);
        EXPECT_EQ(f->IsNull(), c.IsNull);
        if (!c.IsNull) {
            EXPECT_EQ(f->GetAsString(), VarToStr(c.Value));
        }
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(FileName.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(
            raw, ("SELECT typeof(" + std::string(c.Field) + ") FROM vysvedceni WHERE ID = 1").c_str(), -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), c.Stored);
        sqlite3_finalize(s);
        sqlite3_close(raw);
    }
    // Dates and numbers reach the field without the process's format settings.
    TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = U'.';
    FormatSettings().DateSeparator = U'/';
    reread();
    EXPECT_EQ(t->FieldByName("DatumNar")->GetAsDateTime(), 38000.5);
    ASSERT_TRUE(t->Locate("ID", Variant(3), TLocateOptions{}));
    EXPECT_EQ(t->FieldByName("ZamHodinyOmlA")->GetAsInteger(), 12);
    FormatSettings() = saved;
}

// A key given as text is a value, never a piece of the criteria: for a numeric field it is
// a number or finds nothing.
TEST_F(Failures, KeyTextIsAValueNeverCriteria) {
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    struct Case {
        const char* Fields;
        const char* Key;
        int Found;  // the ID found, 0 for none
    };
    const Case cases[] = {
        {"ID", "999 OR 1=1", 0},
        {"ID", "-1 OR ID > 3", 0},
        {"ID", "1) OR (1=1", 0},
        {"ID", "4", 4},
        {"ID", " 2 ", 2},
        {"ID", "3,0", 3},  // the locale's form
        {"ID", "abc", 0},
        {"ZamHodinyOmlA", "12 OR 1=1", 0},
        {"Jmeno", "x\" OR \"1\"=\"1", 0},
        {"Jmeno", "Horák Adam\") OR (ID > 0", 0},
        {"Jmeno", "Horák Adam", 5},
        {"Trida", "1.A' OR '1'='1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Fields) + " = " + c.Key);
        ASSERT_TRUE(t->Locate("ID", Variant(1), TLocateOptions{}));
        EXPECT_EQ(t->Locate(c.Fields, Variant(c.Key), TLocateOptions{}), c.Found != 0);
        EXPECT_EQ(t->FieldByName("ID")->GetAsInteger(), c.Found ? c.Found : 1);  // not found: stays
        const Variant looked = t->Lookup(c.Fields, Variant(c.Key), "ID");
        if (c.Found) {
            EXPECT_EQ(looked.AsInteger(), c.Found);
        } else EXPECT_TRUE(looked.IsNull());
    }
    // Partial and case-insensitive keys are values too: their wildcards are literal.
    EXPECT_FALSE(t->Locate("Jmeno", Variant("*"), TLocateOptions{loPartialKey}));
    EXPECT_TRUE(t->Locate("Jmeno", Variant("nováková"), TLocateOptions{loPartialKey, loCaseInsensitive}));
    EXPECT_EQ(t->FieldByName("ID")->GetAsInteger(), 2);
}

// A key given as text is read as the field's kind reads it: the words of a Yes/No field, a
// currency amount in the locale's form with blanks between the thousands.
TEST_F(Failures, KeyTextIsReadAsTheFieldKind) {
    Other(
        "CREATE TABLE Platby (ID INTEGER PRIMARY KEY AUTOINCREMENT, Castka CURRENCY);"
        "INSERT INTO Platby (Castka) VALUES (12.5), (1234.5), (-3);");
    Db->RefreshSchema();
    struct Case {
        const char* Table;
        const char* Field;
        const char* Key;
        const char* Result;
        std::string Found;  // empty: nothing found
    };
    const Case cases[] = {
        {"Predmety", "tisk", "True", "Nazev", "Český jazyk"},
        {"Predmety", "tisk", "false", "Nazev", "Chemie"},
        {"Predmety", "tisk", "=Yes", "Nazev", "Český jazyk"},
        {"Predmety", "tisk", "off", "Nazev", "Chemie"},
        {"Predmety", "tisk", "-1", "Nazev", "Český jazyk"},
        {"Predmety", "tisk", "maybe", "Nazev", ""},
        {"Platby", "Castka", "1 234,50", "ID", "2"},
        {"Platby", "Castka", "1\u00A0234,5", "ID", "2"},
        {"Platby", "Castka", "1234.5", "ID", "2"},
        {"Platby", "Castka", "12,50", "ID", "1"},
        {"Platby", "Castka", "-3", "ID", "3"},
        {"Platby", "Castka", "1 234,50 OR 1=1", "ID", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " = " + c.Key);
        TKDaoTable* t = Table(c.Table);
        t->Open();
        const Variant looked = t->Lookup(c.Field, Variant(c.Key), c.Result);
        EXPECT_EQ(looked.IsNull() ? std::string() : VarToStr(looked), c.Found);
        EXPECT_EQ(t->Locate(c.Field, Variant(c.Key), TLocateOptions{}), !c.Found.empty());
        if (!c.Found.empty()) {
            EXPECT_EQ(t->FieldByName(c.Result)->GetAsString(), c.Found);
        }
        t->Close();
    }
}

// The criteria error names the routine that could not build it.
TEST_F(Failures, CriteriaErrorNamesTheRoutine) {
    TKDaoTable* t = Table("Predmety");
    auto* id = new TIntegerField(t);
    id->SetFieldName("ID");
    id->SetDataSet(t);
    auto* g = new TGuidField(t);  // a calculated GUID: no criteria can compare it
    g->SetFieldName("G");
    g->SetFieldKind(fkCalculated);
    g->SetDataSet(t);
    t->Open();
    EXPECT_EQ(t->BuildKeyCriteria({"ID"}, {Variant(1)}).Text, "([ID]  = [@1])");
    EXPECT_EQ(ErrorOf([&] { t->Lookup("G", Variant("x"), "ID"); }), "Unable to build Key SQL!");
    EXPECT_EQ(ErrorOf([&] { t->Locate("G", Variant("x"), TLocateOptions{}); }), "Unable to build Lookup Key SQL!");
    EXPECT_EQ(ErrorOf([&] { t->Locate("G", Variant("x"), TLocateOptions{loPartialKey}); }),
        "Unable to build Lookup Key SQL!");
}

// A field's size and whether it must be filled come from the database, so that controls can
// refuse what would not fit before anything is posted.
TEST_F(Failures, FieldsKnowTheirSizeAndRequirement) {
    Other("UPDATE dao_fields SET Required = -1 WHERE TableName = 'Predmety' AND FieldName = 'Nazev';");
    Db->RefreshSchema();
    TKDaoTable* p = Table("Predmety");
    p->Open();
    TField* name = p->FieldByName("Nazev");
    EXPECT_EQ(name->Size(), 35);
    EXPECT_TRUE(name->Required());
    EXPECT_FALSE(p->FieldByName("tisk")->Required());
    // An empty name is refused by the database with a Czech message naming the field's label.
    name->SetDisplayLabel("Název předmětu");
    p->Append();
    const std::string e = ErrorOf([&] { p->Post(); });
    EXPECT_EQ(e, "Pole 'Název předmětu' nemůže obsahovat hodnotu Null, protože je povinné. Zadejte do pole hodnotu.");
    p->Cancel();
}

}  // namespace
