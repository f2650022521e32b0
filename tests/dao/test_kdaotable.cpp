/*
 * Tests a DAO-backed table component against the fixture's test database. They cover its field
 * layout, generated names, navigation, bookmarks, filters, sorting, edits, post-error handling,
 * changes made by another user, blob streams, locate and lookup criteria, indexes, master/detail
 * links, SQL parameters and the setters it refuses. Tables come from the fixture's Table helper
 * and belong to its Owner, and Other runs a statement on the database from outside the table. Walk
 * is the shared helper that reads one column across the visible records, so each check sees what
 * filters and master restrictions let through.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "KDaoTestDb.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

using kdaotest::ErrorOf;

namespace {

class KDaoTable_ : public kdaotest::KDaoFixture {};

// Calls First before looping, so it always starts from the top wherever the cursor was, and it
// leaves the table at Eof. An empty or fully filtered table gives an empty vector.
std::vector<std::string> Walk(TDataSet* t, const char* field = "Jmeno") {
    std::vector<std::string> out;
    for (t->First(); !t->Eof(); t->Next()) out.push_back(t->FieldByName(field)->GetAsString());
    return out;
}

TEST_F(KDaoTable_, VysvedceniOpensWithAllFields) {
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    // ASSERT rather than EXPECT, because the indexed lookups below would run past the field list
    // if the count were wrong.
    ASSERT_EQ(t->FieldCount(), 135);
    struct Case {
        int index;
        const char* name;
        TClass cls;
        int size;
    };
    // A size of 0 means the size is not checked; non-string fields are listed that way.
    const Case cases[] = {
        {0, "ID", TAutoIncField::StaticClass(), 0},
        {1, "SkolniRok", TStringField::StaticClass(), 10},
        {4, "Jmeno", TStringField::StaticClass(), 50},
        {5, "DatumNar", TDateTimeField::StaticClass(), 0},
        {10, "CHovaniTisk", TBooleanField::StaticClass(), 0},
        {11, "Predmet1", TStringField::StaticClass(), 35},
        {48, "Predmet19Tisk", TBooleanField::StaticClass(), 0},
        {49, "ZnamkaChovA", TStringField::StaticClass(), 15},
        {88, "Znamka19B", TStringField::StaticClass(), 15},
        {89, "NPredmet1", TStringField::StaticClass(), 35},
        {112, "NZnamka8B", TStringField::StaticClass(), 15},
        {113, "ZamHodinyOmlA", TSmallintField::StaticClass(), 0},
        {117, "CelkHodnA", TStringField::StaticClass(), 40},
        {119, "PochvalyA", TMemoField::StaticClass(), 0},
        {123, "VzdelProgram", TMemoField::StaticClass(), 0},
        {124, "Dolozka", TStringField::StaticClass(), 120},
        {127, "DneA", TStringField::StaticClass(), 30},
        {129, "ReportFront", TStringField::StaticClass(), 128},
        {133, "Ucitel", TStringField::StaticClass(), 30},
        {134, "SoucastiListB", TBooleanField::StaticClass(), 0},
    };
    for (const Case& c : cases) {
        TField* f = t->Fields()->Fields(c.index);
        EXPECT_EQ(f->FieldName(), c.name);
        EXPECT_EQ(f->ClassType(), c.cls) << c.name;
        if (c.size) {
            EXPECT_EQ(f->Size(), c.size) << c.name;
        }
    }
    // The autoincrement key comes out read-only, so edits cannot assign it.
    EXPECT_TRUE(t->FieldByName("ID")->ReadOnly());
    EXPECT_EQ(t->RecordCount(), 5);
    // After Open the cursor stands on the first record, so these values are record 1's.
    EXPECT_EQ(t->FieldByName("Jmeno")->GetAsString(), "Novák Jan");
    EXPECT_EQ(t->FieldByName("ZamHodinyOmlA")->GetAsInteger(), 4);
    EXPECT_EQ(t->FieldByName("PochvalyA")->GetAsString(), "Pochvala třídního učitele");  // fetched, not cached
    EXPECT_DOUBLE_EQ(t->FieldByName("DatumNar")->GetAsDateTime(), 38000.5);
    // rfind with position 0 tests the prefix: a table given no name receives a generated one
    // starting with KDaoTable_.
    EXPECT_TRUE(t->GetName().rfind("KDaoTable_", 0) == 0);

    // A second table on the same table has the same fields whatever it declared before.
    TKDaoTable* temp = Table("vysvedceni");
    temp->Open();
    EXPECT_EQ(temp->FieldCount(), 135);
}

// A table without a name opened where its owner already holds the name its chance number makes,
// and the next two: it opens under the first free one. The number is given, not drawn, so the
// test meets the taken names whatever the clock says.
TEST_F(KDaoTable_, AnUnnamedTableOpensBesideTheNameItsNumberMakes) {
    // SetUnnamedTableNumber returns the previous generator, which is kept so it can be put back.
    const std::function<int64_t()> drawn = SetUnnamedTableNumber([] { return int64_t(4217); });
    // Restores the generator when the scope ends, even if an ASSERT below ends the test early, so
    // later tests draw numbers as usual.
    auto restore = OnScopeExit([&] { SetUnnamedTableNumber(drawn); });
    // With 4217 to 4219 occupied, the name search steps 4217, 4218, 4219 and settles on 4220.
    for (const char* taken : {"KDaoTable_4217", "KDaoTable_4218", "KDaoTable_4219"})
        (new TComponent(Owner.get()))->SetName(taken);
    TKDaoTable* t = Table("vysvedceni");
    ASSERT_NO_THROW(t->Open());
    EXPECT_EQ(t->GetName(), "KDaoTable_4220");
    // The owner must find the table under the chosen name, not only the table report it.
    EXPECT_EQ(Owner->FindComponent("KDaoTable_4220"), t);
    EXPECT_TRUE(t->Active());
}

TEST_F(KDaoTable_, NavigationCountsAndBookmarks) {
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    // No sort is set, so this is the table's own order.
    EXPECT_EQ(Walk(t),
        (std::vector<std::string>{"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák \"Číča\" Jiří", "Horák Adam"}));
    EXPECT_TRUE(t->Eof());
    t->Last();
    EXPECT_EQ(t->FieldByName("Jmeno")->GetAsString(), "Horák Adam");
    // RecNo counts from 1, so the last of five records is 5.
    EXPECT_EQ(t->RecNo(), 5);
    t->Prior();
    EXPECT_EQ(t->RecNo(), 4);
    TBookmark b = t->GetBookmark();
    t->First();
    EXPECT_TRUE(t->BookmarkValid(b));
    t->GotoBookmark(b);
    EXPECT_EQ(t->FieldByName("Jmeno")->GetAsString(), "Čermák \"Číča\" Jiří");
    // An empty bookmark compares greater than a real one in either argument order.
    EXPECT_EQ(t->CompareBookmarks(TBookmark(), b), 1);
    EXPECT_EQ(t->CompareBookmarks(b, TBookmark()), -1);
    // SetRecNo is 1-based as well: 2 is the second record.
    t->SetRecNo(2);
    EXPECT_EQ(t->FieldByName("Jmeno")->GetAsString(), "Nováková Eva");

    // A client filter that rejects everything leaves nothing.
    t->SetOnFilterRecord([](TDataSet*, bool& accept) { accept = false; });
    t->SetFiltered(true);
    // With the filter on, both IsEmpty and RecordCount report the filtered view.
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_EQ(t->RecordCount(), 0);
    t->SetFiltered(false);
    EXPECT_EQ(t->RecordCount(), 5);
    // Removes the handler so the filtered view below is shaped only by FilterText.
    t->SetOnFilterRecord(nullptr);

    // A bookmark taken before a re-open is invalid afterwards.
    TBookmark old = t->GetBookmark();
    // Filter text uses bracketed field names and double-quoted strings.
    t->SetFilterText("[Trida] = \"1.A\"");
    t->SetFiltered(true);
    EXPECT_EQ(Walk(t), (std::vector<std::string>{"Novák Jan", "Nováková Eva"}));
    // The exact message is checked, not just that something was raised.
    EXPECT_EQ(ErrorOf([&] { t->GotoBookmark(old); }), "Invalid Bookmark!");
}

TEST_F(KDaoTable_, SortedByAndReopenFailureCloses) {
    TKDaoTable* t = Table("vysvedceni");
    TStringList sort;
    sort.Add("[Jmeno]");
    t->SetSortedBy(&sort);
    t->Open();
    // SortText writes each sort entry followed by a space.
    EXPECT_EQ(t->SortText(), "[Jmeno] ");
    EXPECT_EQ(Walk(t).front(), "Čermák \"Číča\" Jiří");  // Czech order: Č before H, Ch after H
    // Walk restarts from First, so this is the third name: Čermák, Horák, then Chalupa.
    EXPECT_EQ(Walk(t)[2], "Chalupa Petr");
    // A filter DAO cannot understand closes the table instead of leaving it without a recordset.
    t->SetFiltered(true);
    // Only that some error is raised is checked; its wording is left open.
    EXPECT_NE(ErrorOf([&] { t->SetFilterText("[Nope] = 1"); }), "");
    EXPECT_FALSE(t->Active());
}

TEST_F(KDaoTable_, EditInsertDelete) {
    TKDaoTable* t = Table("Predmety");
    t->Open();
    t->Edit();
    t->FieldByName("Nazev")->SetAsString("Čeština");
    // After Post the cursor stays on the edited record.
    t->Post();
    EXPECT_EQ(t->FieldByName("Nazev")->GetAsString(), "Čeština");

    t->Append();
    t->FieldByName("Nazev")->SetAsString("Fyzika");
    t->FieldByName("tisk")->SetAsBoolean(true);
    t->Post();
    EXPECT_EQ(t->FieldByName("Nazev")->GetAsString(), "Fyzika");
    // The key is assigned by the autoincrement column: five existing records, so the new one gets
    // 6.
    EXPECT_EQ(t->FieldByName("ID")->GetAsInteger(), 6);
    EXPECT_EQ(t->RecordCount(), 6);
    // The appended record stands last, so its RecNo equals the count.
    EXPECT_EQ(t->RecNo(), 6);

    // A string set empty: Nazev does not allow zero length, so Null is written.
    t->Edit();
    t->FieldByName("Nazev")->SetAsString("");
    t->Post();
    EXPECT_TRUE(t->FieldByName("Nazev")->IsNull());

    t->First();
    t->Delete();
    EXPECT_EQ(t->RecordCount(), 5);
    // The first record, renamed Čeština above, is gone, and the cursor moves to the next one.
    EXPECT_EQ(t->FieldByName("Nazev")->GetAsString(), "Matematika");

    // A fresh table reads the stored state, confirming the delete and the Null name reached the
    // database. A Null name reads back as an empty string.
    TKDaoTable* check = Table("Predmety");
    check->Open();
    EXPECT_EQ(Walk(check, "Nazev"), (std::vector<std::string>{"Matematika", "Chemie", "Cizí jazyk", "Dějepis", ""}));
}

TEST_F(KDaoTable_, PostErrorEventAndCancelOfFailedInsert) {
    TKDaoTable* p = Table("Predmety");
    p->Open();
    TField* id = p->FieldByName("ID");
    int calls = 0;
    // Only the first error is repaired and retried; later errors leave action as the handler
    // received it.
    p->OnPostError = [&](TDataSet*, Exception& e, TDataAction& action) {
        ++calls;
        EXPECT_FALSE(e.Message().empty());
        if (calls == 1) {
            p->FieldByName("Nazev")->SetAsString("Chemie II");  // a free name: try again
            action = daRetry;
        }
    };
    p->Insert();
    p->FieldByName("Nazev")->SetAsString("Chemie");  // the name index is unique: Update fails
    p->Post();
    // The retry succeeded, so the handler ran once only.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p->FieldByName("Nazev")->GetAsString(), "Chemie II");
    // The field pointer taken before Insert still reads the current record, which is the new one
    // with key 6.
    EXPECT_EQ(id->GetAsInteger(), 6);
    EXPECT_EQ(p->RecordCount(), 6);

    // daFail: the error reaches the caller; Cancel drops DAO's pending add too, so the next
    // edit works.
    p->OnPostError = [](TDataSet*, Exception&, TDataAction& action) { action = daFail; };
    p->Insert();
    p->FieldByName("Nazev")->SetAsString("Chemie");
    // With daFail the post error escapes to the caller.
    EXPECT_NE(ErrorOf([&] { p->Post(); }), "");
    p->Cancel();
    p->Edit();
    p->FieldByName("Nazev")->SetAsString("Přírodopis");
    p->Post();
    EXPECT_EQ(p->FieldByName("Nazev")->GetAsString(), "Přírodopis");
}

TEST_F(KDaoTable_, AnotherUserChangesOrDeletes) {
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    t->Next();  // Nováková Eva, ID 2
    // Other changes the row from outside the table, so the table's cached copy is stale.
    Other("UPDATE vysvedceni SET Jmeno = 'Nováková-Malá Eva' WHERE ID = 2");
    t->Edit();  // editing starts from the database's values
    EXPECT_EQ(t->FieldByName("Jmeno")->GetAsString(), "Nováková-Malá Eva");
    t->Cancel();

    Other("DELETE FROM vysvedceni WHERE ID = 2");
    EXPECT_NO_THROW(t->Delete());  // already gone: done
    // The count drops and the cursor leaves the deleted key even though the table itself deleted
    // nothing.
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_NE(t->FieldByName("ID")->GetAsInteger(), 2);
}

// Another user deleted both the record a bookmark names and the one the table stands on: the
// bookmark is not valid, and the question raises nothing.
TEST_F(KDaoTable_, ABookmarkIsInvalidWhenItsRecordAndTheCurrentOneAreGone) {
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    t->Next();
    const TBookmark second = t->GetBookmark();
    t->Next();  // the third record, current
    // Removes both the bookmarked record and the current one in one statement.
    Other("DELETE FROM vysvedceni WHERE ID IN (2, 3)");
    bool valid = true;
    // valid starts true, so reading false afterwards proves BookmarkValid itself returned false.
    EXPECT_NO_THROW(valid = t->BookmarkValid(second));
    EXPECT_FALSE(valid);
    // Navigation still works after the current record vanished.
    EXPECT_NO_THROW(t->First());
    EXPECT_EQ(t->FieldByName("ID")->GetAsInteger(), 1);
}

TEST_F(KDaoTable_, BlobStream) {
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    TField* memo = t->FieldByName("PochvalyA");
    {
        // The unique_ptr frees the stream when the block ends, before Edit begins.
        std::unique_ptr<TStream> s(t->CreateBlobStream(memo, bmRead));
        // std::string size counts bytes, so the accented letters make the blob longer than its
        // character count.
        EXPECT_EQ(s->Size(), int64_t(std::string("Pochvala třídního učitele").size()));
        char buf[8];
        // Seeking beyond the end is allowed and returns the new position.
        EXPECT_EQ(s->Seek(1000, soFromBeginning), 1000);
        EXPECT_EQ(s->Read(buf, 8), 0);  // past the end: nothing
        // A negative target returns -1, and the position stays at 1000.
        EXPECT_EQ(s->Seek(-1, soFromBeginning), -1);  // before the start: refused
        EXPECT_EQ(s->Position(), 1000);
    }
    // Writable blob streams need the record in edit mode.
    t->Edit();
    {
        // bmReadWrite starts from the field's current content, so a write overwrites rather than
        // replaces.
        std::unique_ptr<TStream> s(t->CreateBlobStream(memo, bmReadWrite));
        s->Seek(0, soFromBeginning);
        s->Write("POCH", 4);  // overwrites in place
        std::unique_ptr<TStream> r(t->CreateBlobStream(memo, bmRead));
        std::string back(size_t(r->Size()), '\0');
        r->Read(back.data(), r->Size());
        EXPECT_EQ(back, "POCHvala třídního učitele");  // the written content, not the database's
    }
    {
        // bmWrite on the second memo starts it empty.
        std::unique_ptr<TStream> s(t->CreateBlobStream(t->FieldByName("PochvalyB"), bmWrite));
        s->Seek(3, soFromBeginning);
        s->Write("ab", 2);  // gap filled with zero bytes
        // Size 5 is the 3 zero bytes before the write position plus the 2 written.
        EXPECT_EQ(s->Size(), 5);
    }
    // Post stores both memos' buffered contents.
    t->Post();
    EXPECT_EQ(memo->GetAsString(), "POCHvala třídního učitele");
    // The explicit length keeps the embedded zero bytes that a plain literal would cut short.
    EXPECT_EQ(t->FieldByName("PochvalyB")->GetAsString(), std::string("\0\0\0ab", 5));

    // The DAO cursor stays where it was when the stream reads another record.
    t->Last();
    TKDaoTable* other = Table("vysvedceni");
    other->Open();
    other->Last();
    EXPECT_EQ(other->FieldByName("Jmeno")->GetAsString(), "Horák Adam");

    // The table is made read-only while it is open.
    t->SetReadOnly(true);
    // delete would free the stream had one been made; here creation itself raises the error.
    EXPECT_EQ(ErrorOf([&] { delete t->CreateBlobStream(memo, bmWrite); }), "Cannot write to ReadOnly table!");
}

TEST_F(KDaoTable_, LocateAndLookup) {
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    TLocateOptions both{loCaseInsensitive, loPartialKey};
    // The criteria DAO receives; the key values travel beside the text, bound to the statement.
    auto criteria = [&](const char* field, const Variant& key, TLocateOptions o) {
        TKDaoTable::TKeyCriteria c = t->BuildLocateCriteria({field}, {key}, o);
        std::string out = c.Text;
        for (const auto& v : c.Values) out += " | " + v.Name + "=" + VarToStr(v.Value);
        return c.CanMatch ? out : "no match";
    };
    // With both options the key is lowered and a trailing * added, and the column is compared with
    // LIKE against the lowered parameter.
    EXPECT_EQ(criteria("Jmeno", Variant("Nov"), both), "([Jmeno]  LIKE LCASE([@1])) | @1=nov*");
    // A literal * in the key is escaped as [*] before the wildcard is appended. The quote stays as
    // is, because the value is bound rather than pasted into the text.
    EXPECT_EQ(criteria("Jmeno", Variant("a\"b*"), TLocateOptions{loPartialKey}), "([Jmeno]  LIKE [@1]) | @1=a\"b[*]*");
    // A Null key yields IS NULL and binds no value.
    EXPECT_EQ(criteria("ID", Variant::Null(), TLocateOptions{}), "([ID] IS NULL)");
    // The text key is read day first, so 5.3.2004 is 5 March 2004, and it is bound as a date
    // value.
    EXPECT_EQ(criteria("DatumNar", Variant("5.3.2004 10:20:00"), TLocateOptions{}),
        "([DatumNar]  = [@1]) | @1=" + VarToStr(Variant::FromDate(EncodeDate(2004, 3, 5) + EncodeTime(10, 20, 0, 0))));
    // For the numeric ID this key yields CanMatch false instead of any criteria.
    EXPECT_EQ(criteria("ID", Variant("999 OR 1=1"), TLocateOptions{}), "no match");

    struct Case {
        const char* key;
        TLocateOptions options;
        bool found;
        const char* name;
    };
    const Case cases[] = {
        {"novák jan", TLocateOptions{loCaseInsensitive}, true, "Novák Jan"},
        {"ČERMÁK", both, true, "Čermák \"Číča\" Jiří"},
        {"Nováková", TLocateOptions{loPartialKey}, true, "Nováková Eva"},
        {"Chalupa Petr", TLocateOptions{}, true, "Chalupa Petr"},
        {"chalupa petr", TLocateOptions{}, true, "Chalupa Petr"},  // Jet compares text without case
        {"Nikdo", both, false, "Chalupa Petr"},
    };
    // Each Locate starts from where the previous case left the cursor. The failed Nikdo search
    // leaves it on Chalupa Petr, found by the cases before it.
    for (const Case& c : cases) {
        EXPECT_EQ(t->Locate("Jmeno", Variant(c.key), c.options), c.found) << c.key;
        EXPECT_EQ(t->FieldByName("Jmeno")->GetAsString(), c.name) << c.key;
    }
    // Several fields are named with semicolons and matched with an array of as many values. The
    // match is the third record.
    EXPECT_TRUE(t->Locate("Trida;ZamHodinyOmlA", VarArrayOf({Variant("1.B"), Variant(12)}), TLocateOptions{}));
    EXPECT_EQ(t->RecNo(), 3);
    // Two field names with a single non-array value is a count mismatch.
    EXPECT_EQ(ErrorOf([&] { t->Locate("Trida;Jmeno", Variant("x"), TLocateOptions{}); }),
        "Number of elements in the KeyValues array must be equal to the number of fields.");

    EXPECT_EQ(VarToStr(t->Lookup("ID", Variant(5), "Jmeno")), "Horák Adam");
    // Several result fields come back as an array in the order they were named.
    Variant two = t->Lookup("Jmeno", Variant("Novák Jan"), "Trida;ZamHodinyOmlA");
    ASSERT_TRUE(two.IsArray());
    EXPECT_EQ(VarToStr(two.GetElement({0})), "1.A");
    EXPECT_EQ(two.GetElement({1}).AsInteger(), 4);
    // A key with no record gives Null rather than an error.
    EXPECT_TRUE(t->Lookup("ID", Variant(99), "Jmeno").IsNull());
    EXPECT_EQ(ErrorOf([&] { t->Lookup("ID", Variant(1), "Nope"); }), "Invalid field name: Nope");
    EXPECT_EQ(ErrorOf([&] { t->Lookup("ID", Variant(1), ""); }), "ResultFields are not defined");
    EXPECT_EQ(t->FieldByName("Jmeno")->GetAsString(), "Chalupa Petr");  // Lookup does not move
    EXPECT_FALSE(t->FindFirst());
}

TEST_F(KDaoTable_, TableTypeIndexesAndSeek) {
    // The second argument selects a table type under which IndexDefs are filled and Locate runs on
    // this table's indexes.
    TKDaoTable* t = Table("Predmety", 1);
    t->Open();
    ASSERT_GE(t->IndexDefs()->Count(), 1);
    EXPECT_EQ(t->IndexDefs()->Find("IxNazev")->Fields, "Nazev");
    // FindIndexForFields maps a field list to the index covering it.
    EXPECT_EQ(t->IndexDefs()->FindIndexForFields("Nazev"), "IxNazev");
    // A field list no index covers gives an empty name.
    EXPECT_EQ(t->IndexDefs()->FindIndexForFields("!Nazev;ID"), "");
    EXPECT_TRUE(t->Locate("Nazev", Variant("Chemie"), TLocateOptions{}));
    EXPECT_EQ(t->FieldByName("ID")->GetAsInteger(), 3);
    // ">=" would land on the next name: a record that does not match is not found.
    EXPECT_FALSE(t->Locate("Nazev", Variant("Chemiex"), TLocateOptions{}));
    // A partial key matches the first name starting with it.
    EXPECT_TRUE(t->Locate("Nazev", Variant("Dě"), TLocateOptions{loPartialKey}));
    EXPECT_EQ(t->FieldByName("Nazev")->GetAsString(), "Dějepis");
    // The table type cannot change while the table is open.
    EXPECT_EQ(ErrorOf([&] { t->SetTableType(2); }),
        "TKDaoTable.F_Set_TableType: Cannot set TableType while Table is active!");

    // Table with no type argument gives the default type, where setting an index is refused even
    // before Open.
    TKDaoTable* d = Table("Predmety");
    EXPECT_EQ(ErrorOf([&] { d->SetIndexName("IxNazev"); }),
        "TKDaoTable.F_Set_IndexName: Indexes can be set only on Standard Tables!");
    d->Open();
    // The default type loads no index for the name field.
    EXPECT_EQ(d->IndexDefs()->FindIndexForFields("Nazev"), "");
}

TEST_F(KDaoTable_, MasterDetail) {
    TKDaoTable* master = Table("Predmety");
    master->Open();
    TDataSource* ds = new TDataSource(Owner.get());
    ds->SetDataSet(master);
    TKDaoTable* detail = Table("vysvedceni");
    TStringList mf;
    // Detail's ID is linked to the master's ID, so master record 1 shows the detail record with ID
    // 1.
    mf.Add("ID");  // one name without an arrow is a list of one
    detail->SetMasterFields(&mf);
    detail->SetMasterSource(ds);
    detail->Open();
    EXPECT_EQ(Walk(detail), (std::vector<std::string>{"Novák Jan"}));
    // The detail follows the master's cursor: master ID 2 shows detail ID 2.
    master->Next();
    EXPECT_EQ(Walk(detail), (std::vector<std::string>{"Nováková Eva"}));

    mf.Clear();
    mf.Add("ZamHodinyOmlA -> ID");
    // Once the list holds an arrow line, the line without an arrow is dropped, as DetailNames
    // shows.
    mf.Add("ignored line");
    // Setting the fields on the open detail applies the new link at once.
    detail->SetMasterFields(&mf);
    EXPECT_EQ(detail->DetailNames(), (std::vector<std::string>{"ZamHodinyOmlA"}));
    master->First();
    // Master ID 1: no student has 1 excused hour.
    EXPECT_EQ(Walk(detail), (std::vector<std::string>{}));
    master->Last();  // ID 5: nobody has 5 excused hours
    EXPECT_TRUE(detail->IsEmpty());
    // Master ID 2 matches the student with 2 excused hours.
    master->SetRecNo(2);
    EXPECT_EQ(Walk(detail), (std::vector<std::string>{"Horák Adam"}));

    // A new detail record takes the master's key before OnNewRecord runs.
    int seen = -1;
    detail->OnNewRecord = [&](TDataSet* d) { seen = d->FieldByName("ZamHodinyOmlA")->GetAsInteger(); };
    detail->Append();
    // The new record already carries the master's ID 2 when OnNewRecord reads it.
    EXPECT_EQ(seen, 2);
    detail->Cancel();

    // Filter and restriction are combined.
    detail->SetFilterText("[Trida] = \"2.A\"");
    detail->SetFiltered(true);
    // The master restriction is wrapped in parentheses and ANDed with the user filter.
    EXPECT_EQ(detail->CombineWithFilter("([ZamHodinyOmlA]  = 2)"), "(([ZamHodinyOmlA]  = 2)) AND ([Trida] = \"2.A\")");
    EXPECT_EQ(Walk(detail), (std::vector<std::string>{"Horák Adam"}));
    // Clearing the master's own source and reassigning the detail's current source raises nothing.
    EXPECT_EQ(ErrorOf([&] {
        master->SetMasterSource(nullptr);
        detail->SetMasterSource(detail->GetMasterSource());
    }),
        "");
}

TEST_F(KDaoTable_, AMasterFieldOfAKindWithoutATermRefusesTheRelation) {
    // The master's key as one field of each kind; the detail links its excused hours to it.
    const struct {
        TFieldType Type;
        const char* Value;  // nullptr: Null
        std::string Error;  // '' = the relation is built
        std::vector<std::string> Details;
    } cases[] = {
        {ftInteger, "4", "", {"Novák Jan"}}, {ftSmallint, "12", "", {"Chalupa Petr"}},
        {ftFloat, "2", "", {"Horák Adam"}}, {ftString, "0", "", {"Nováková Eva"}},
        {ftLargeint, "4", "Unable to build Master/Detail SQL Relationship!", {}},
        {ftFixedChar, "4", "Unable to build Master/Detail SQL Relationship!", {}},
        {ftWideString, "4", "Unable to build Master/Detail SQL Relationship!", {}},
        {ftGraphic, "BM", "Unable to build Master/Detail SQL Relationship!", {}},
        {ftLargeint, nullptr, "", {"Čermák \"Číča\" Jiří"}},  // Null matches Null, whatever the kind
    };
    for (const auto& c : cases) {
        // Labels any failure with the kind's number and the key value, since every case runs in
        // one test.
        SCOPED_TRACE(std::to_string(int(c.Type)) + " " + (c.Value ? c.Value : "Null"));
        // Each case gets its own in-memory master with a single record, owned by Owner.
        auto* master = new TMemDataSet(Owner.get());
        // Only the fixed and wide string kinds are given a size of 10.
        master->FieldDefs()->Add("Klic", c.Type, c.Type == ftFixedChar || c.Type == ftWideString ? 10 : 0);
        master->Open();
        master->Append();
        // A nullptr value leaves the field unset, so the key is Null.
        if (c.Value) master->FieldByName("Klic")->SetAsString(c.Value);
        master->Post();
        auto* ds = new TDataSource(Owner.get());
        ds->SetDataSet(master);
        TKDaoTable* detail = Table("vysvedceni");
        TStringList mf;
        mf.Add("ZamHodinyOmlA -> Klic");
        detail->SetMasterFields(&mf);
        detail->SetMasterSource(ds);
        EXPECT_EQ(ErrorOf([&] { detail->Open(); }), c.Error);
        if (c.Error.empty()) {
            EXPECT_EQ(Walk(detail), c.Details);
        } else {
            // A refused relation leaves the detail closed.
            EXPECT_FALSE(detail->Active());
        }
    }
}

TEST_F(KDaoTable_, SqlParams) {
    // Built directly rather than through Table, so it has no table name and runs from SQL alone.
    TKDaoTable* t = new TKDaoTable(Owner.get());
    t->SetDatabase(Db);
    TStringList sql;
    sql.Add("Select * From [vysvedceni] Where [Trida] = :Trida");
    // SetSQL finds the :name parameters and creates one entry per name.
    t->SetSQL(&sql);
    ASSERT_EQ(t->GetParams()->Count(), 1);
    t->GetParams()->ParamByName("Trida")->SetAsString("1.A");
    t->Open();
    EXPECT_EQ(Walk(t), (std::vector<std::string>{"Novák Jan", "Nováková Eva"}));
    t->Close();
    sql.Add("and [Ucitel] = :Ucitel");
    sql.Add("Order By [Jmeno]");
    // Setting the longer SQL adds the new Ucitel parameter and keeps Trida's value by name.
    t->SetSQL(&sql);
    EXPECT_EQ(t->GetParams()->Count(), 2);
    EXPECT_EQ(t->GetParams()->ParamByName("Trida")->AsString(), "1.A");  // kept
    t->GetParams()->ParamByName("Ucitel")->Clear();  // Null: IS NULL
    t->GetParams()->ParamByName("Trida")->SetAsString("2.A");
    t->Open();
    // Trida 2.A with a Null teacher leaves only Horák Adam.
    EXPECT_EQ(Walk(t), (std::vector<std::string>{"Horák Adam"}));
}

TEST_F(KDaoTable_, SetterRefusalsAndOptions) {
    TKDaoTable* t = Table("Prefs");
    t->Open();
    // Each of these setters is refused while the table is open, with its own message.
    EXPECT_EQ(ErrorOf([&] { t->SetTableName("x"); }),
        "TKDaoTable.F_Set_TableName: Cannot set TableName while Table is active!");
    EXPECT_EQ(ErrorOf([&] { t->SetDatabase(nullptr); }),
        "TKDaoTable.F_Set_Database: Cannot set Database while Table is Active!");
    EXPECT_EQ(
        ErrorOf([&] { t->SetLockType(2); }), "TKDaoTable.F_Set_LockType: Cannot set LockType while Table is active!");
    EXPECT_EQ(ErrorOf([&] { t->SetQueryDefName("q"); }),
        "TKDaoTable.F_Set_QueryDefName: Cannot set QueryDefName while Table is Active!");
    t->Close();
    t->SetOpenOptions(TOOSet{dbAppendOnly, dbFailOnError});
    // The option set is read back as its integer mask.
    EXPECT_EQ(int(t->GetOpenOptions().Mask()), 136);
    EXPECT_EQ(int(TOOSet{dbForwardOnly}.Mask()), 256);
    TKDaoTable* none = new TKDaoTable(Owner.get());
    // Open checks in order: the database, then a table name, query name or SQL, then the
    // connection. This table is filled in step by step to reach each message.
    EXPECT_EQ(ErrorOf([&] { none->Open(); }), "TKDaoTable.OpenDaoRecordset: Missing Database Property");
    none->SetDatabase(Db);
    EXPECT_EQ(ErrorOf([&] { none->Open(); }),
        "TKDaoTable.OpenDaoRecordset: Missing TableName or QueryDefName, or SQL is empty!");
    none->SetTableName("Prefs");
    // Db is the fixture's shared database, so the later tables here rely on the auto-activation
    // below having reconnected it.
    Db->SetConnected(false);
    EXPECT_EQ(ErrorOf([&] { none->Open(); }), "TKDaoTable.OpenDaoRecordset: Database is NOT connected");
    // With auto-activation, Open connects the database itself instead of raising.
    none->SetDatabaseAutoActivate(true);
    none->Open();
    EXPECT_TRUE(Db->Connected());
    EXPECT_EQ(none->FieldByName("SkolaNazev")->GetAsString(), "ZŠ Karlov");
    // Opened with type 4, the table reports itself read-only.
    TKDaoTable* snap = Table("Prefs", 4);
    snap->Open();
    EXPECT_TRUE(snap->GetReadOnly());
    // A ] in the table name is refused with its own message.
    TKDaoTable* bad = Table("Pre]fs");
    EXPECT_EQ(ErrorOf([&] { bad->Open(); }), "TKDaoTable: Invalid table name: Pre]fs");
}

}  // namespace
