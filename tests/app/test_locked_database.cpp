// Saving a card while another program holds the database file: the program answers after one
// wait for the lock (a second at most, however many statements of the save meet it) with its own
// box, "Zkusit znovu" stores the edits once the file is free, "Zrušit" returns to the card with
// the edits still in it. Never a frozen window. The lock wait runs on the test's own clock, so
// nothing here depends on the machine's speed.

#include <cstdlib>

#include "platform/rtl/ScopeGuard.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

TDBEdit* EditOf(TFVys* f, const std::string& field) { return dynamic_cast<TDBEdit*>(f->FindComponent(field)); }

// Another user of the file holding a write lock ("BEGIN IMMEDIATE": others still read) or the
// whole file ("BEGIN EXCLUSIVE": nobody else reads either) until released.
class TLockHolder {
public:
    explicit TLockHolder(const std::string& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &FDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~TLockHolder() {
        Release();
        sqlite3_close(FDb);
    }
    void Hold(const std::string& begin) {
        ASSERT_EQ(sqlite3_exec(FDb, begin.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(FDb);
        ASSERT_EQ(sqlite3_exec(FDb, "UPDATE Prefs SET SkolaNazev = SkolaNazev", nullptr, nullptr, nullptr), SQLITE_OK);
        FHeld = true;
    }
    void Release() {
        if (FHeld) {
            EXPECT_EQ(sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        FHeld = false;
    }

private:
    sqlite3* FDb = nullptr;
    bool FHeld = false;
};

class LockedDatabase : public AppTest {
protected:
    void PrepareDatabase() override { Sql("INSERT INTO vysvedceni (Jmeno, Ucitel) VALUES ('Novák Jan', 'Horová')"); }
};

TEST_F(LockedDatabase, SavingACardAsksAfterOneWaitAndKeepsTheEditsUntilTheFileIsFree) {
    int64_t clock = 0;  // ms the engine waited for locks
    const Dao::LockClock saved = Dao::SetLockClock({[&] { return clock; }, [&](int ms) { clock += ms; }});
    auto restore = OnScopeExit([&] { Dao::SetLockClock(saved); });
    Start();
    TLockHolder other(DbFile);
    struct Case {
        std::string Lock;
        bool Retry;  // "Zkusit znovu" after the other program let go, else "Zrušit" first
        bool New;  // a new card, else the one there is edited
    };
    const Case cases[] = {
        {"BEGIN IMMEDIATE", true, false},
        {"BEGIN IMMEDIATE", false, false},
        {"BEGIN EXCLUSIVE", true, false},
        {"BEGIN EXCLUSIVE", false, false},
        {"BEGIN EXCLUSIVE", true, true},
        {"BEGIN IMMEDIATE", false, true},
    };
    int n = 0, cards = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Lock + (c.Retry ? ", Zkusit znovu" : ", Zrušit") + (c.New ? ", a new card" : ""));
        const std::string name = "Novák Jan " + std::to_string(++n);
        TModalScript script;
        int64_t waited = -1;
        std::string text, caption;
        bool editorShownAfterCancel = false;
        std::string typedAfterCancel;
        script.On("FVys", [&](TCustomForm* form) {
            auto* f = static_cast<TFVys*>(form);
            Type(EditOf(f, "Jmeno"), name);
            if (c.New) Type(f->Ucitel, "Horová");
            other.Hold(c.Lock);
            const int64_t pressed = clock;
            script.On("FMessageBox", [&, pressed](TCustomForm* box) {
                waited = clock - pressed;
                auto* b = static_cast<TFMessageBox*>(box);
                text = b->Msg->GetLines()->Text();
                caption = b->GetCaption();
                EXPECT_TRUE(b->RetryButton->GetVisible());
                EXPECT_EQ(b->RetryButton->GetCaption(), "Zkusit znovu");
                EXPECT_TRUE(b->CancelButton->GetVisible());
                EXPECT_EQ(b->CancelButton->GetCaption(), "Zrušit");
                EXPECT_FALSE(b->OKButton->GetVisible());
                if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir && n == 1)
                    TestKit::Grab(b).save(QString::fromStdString(std::string(dir) + "/locked-database.png"));
                if (c.Retry) {
                    other.Release();
                    Press(b->RetryButton);
                } else {
                    Press(b->CancelButton);
                }
            });
            Press(f->BitBtn2);
            if (!c.Retry) {
                // Back in the card, in the middle of its edit, with what was typed.
                editorShownAfterCancel = f->FormState().Contains(fsModal) && f->GetModalResult() == mrNone;
                typedAfterCancel = EditOf(f, "Jmeno")->GetText();
                EXPECT_EQ(DM->QVys->State(), c.New ? dsInsert : dsEdit);
                other.Release();
                Press(f->BitBtn2);  // the file is free: OK stores the card and closes
            }
        });
        Press(c.New ? FMain->bNew : FMain->bEdit);
        TestKit::ProcessEvents();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(waited, 1000) << "-1: no box";  // one wait for the lock, not one per statement
        EXPECT_EQ(text.rfind("Databázi právě používá jiný program.", 0), 0u) << text;
        EXPECT_FALSE(caption.empty());
        if (!c.Retry) {
            EXPECT_TRUE(editorShownAfterCancel);
            EXPECT_EQ(typedAfterCancel, name);
        }
        EXPECT_EQ(DM->QVys->State(), dsBrowse);
        if (c.New) ++cards;
        TOtherConnection reader(DbFile);
        EXPECT_EQ(reader.Value("SELECT COUNT(*) FROM vysvedceni WHERE Jmeno = '" + name + "'"), "1");
        EXPECT_EQ(reader.Count("vysvedceni"), cards);
    }
}

}  // namespace
}  // namespace apptest
