// Values in the table's record buffers: refilled in place as the table moves, so what a reader
// took earlier, an edit given up, Null against '' and every field kind must come through intact.

#include <gtest/gtest.h>

#include "KDaoTestDb.h"
#include "platform/db/Fields.h"

namespace {

class KDaoValues : public kdaotest::KDaoFixture {};

// The table takes the texts over from the recordset's row; the memos are kept in the record or,
// without CacheMemos, fetched from that row when asked for: both ways alike.
class KDaoValuesMemos : public KDaoValues, public ::testing::WithParamInterface<bool> {};

TEST_P(KDaoValuesMemos, CopiesKeepTheirTextAsTheTableMovesOn) {
    // '' and Null read alike, between rows with text longer and shorter than theirs.
    Other(
        "UPDATE vysvedceni SET Ucitel = '' WHERE ID = 2; UPDATE vysvedceni SET Ucitel = "
        "'Mgr. Jaroslava Dvořáková-Horová' WHERE ID = 3; UPDATE vysvedceni SET PochvalyA = 'Pochvala "
        "ředitele školy za vzornou reprezentaci' WHERE ID = 2; UPDATE vysvedceni SET PochvalyA = 'Dík' WHERE ID = 4");
    TKDaoTable* t = Table("vysvedceni");
    t->SetCacheMemos(GetParam());
    t->Open();
    TField* name = t->FieldByName("Jmeno");
    TField* teacher = t->FieldByName("Ucitel");
    TField* praise = t->FieldByName("PochvalyA");
    std::vector<Variant> names, teachers, praises;
    for (t->First(); !t->Eof(); t->Next()) {
        names.push_back(name->GetAsVariant());
        praises.push_back(praise->GetAsVariant());  // the memo between the texts, read from the row
        teachers.push_back(teacher->GetAsVariant());
    }
    const std::vector<std::string> wantPraises = {
        "Pochvala třídního učitele", "Pochvala ředitele školy za vzornou reprezentaci", "", "Dík", ""};
    ASSERT_EQ(praises.size(), wantPraises.size());
    for (size_t i = 0; i < wantPraises.size(); ++i) {
        EXPECT_EQ(praises[i].IsNull(), wantPraises[i].empty()) << i;
        EXPECT_EQ(VarToStr(praises[i]), wantPraises[i]) << i;
    }
    // A record shown earlier answers its own memo, wherever the recordset stands.
    t->First();
    t->Next();
    EXPECT_EQ(praise->GetAsString(), wantPraises[1]);
    EXPECT_EQ(name->GetAsString(), "Nováková Eva");
    const std::vector<std::string> wantNames = {
        "Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák \"Číča\" Jiří", "Horák Adam"};
    // Ucitel is TEXT(30): the longer text stored by another program reads cut to 30 characters.
    const std::vector<std::string> wantTeachers = {"Horová", "", "Mgr. Jaroslava Dvořáková-Horov", "Dvořák", ""};
    ASSERT_EQ(names.size(), wantNames.size());
    for (size_t i = 0; i < wantNames.size(); ++i) {
        EXPECT_EQ(VarToStr(names[i]), wantNames[i]) << i;
        EXPECT_EQ(teachers[i].IsNull(), wantTeachers[i].empty()) << i;
        EXPECT_EQ(VarToStr(teachers[i]), wantTeachers[i]) << i;
    }
    // The recordset under the table still answers its own row, and an edit posts from it.
    t->Last();
    EXPECT_EQ(VarToStr(t->Recordset()->GetFields().Item("Jmeno").GetValue()), "Horák Adam");
    t->Edit();
    teacher->SetAsString("Horová");
    t->Post();
    EXPECT_EQ(name->GetAsString(), "Horák Adam");
    EXPECT_EQ(teacher->GetAsString(), "Horová");
    EXPECT_EQ(VarToStr(t->Recordset()->GetFields().Item("Ucitel").GetValue()), "Horová");
    t->Prior();
    EXPECT_EQ(name->GetAsString(), "Čermák \"Číča\" Jiří");
}

TEST_P(KDaoValuesMemos, EditedTextCancelledOrPostedLeavesEarlierCopiesAlone) {
    TKDaoTable* t = Table("vysvedceni");
    t->SetCacheMemos(GetParam());
    t->Open();
    TField* name = t->FieldByName("Jmeno");
    const Variant before = name->GetAsVariant();
    t->Edit();
    name->SetAsString("Novák Jan Křtitel, jméno delší než původní");
    t->Cancel();
    EXPECT_EQ(name->GetAsString(), "Novák Jan");
    // A text longer than the field, put in the buffer in this edit, reads cut like a stored one.
    t->Edit();
    TField* teacher = t->FieldByName("Ucitel");
    const Variant longText("Mgr. Jaroslava Dvořáková-Horová, třídní");
    teacher->SetData(&longText);
    EXPECT_EQ(teacher->GetAsString(), "Mgr. Jaroslava Dvořáková-Horov");
    t->Cancel();
    EXPECT_EQ(teacher->GetAsString(), "Horová");
    t->Edit();
    name->SetAsString("Nový");
    t->Post();
    EXPECT_EQ(name->GetAsString(), "Nový");
    EXPECT_EQ(VarToStr(before), "Novák Jan");
    t->Next();
    EXPECT_EQ(name->GetAsString(), "Nováková Eva");
    t->Prior();
    EXPECT_EQ(name->GetAsString(), "Nový");
}

// The fields read '' as no value; the table still tells what the database stores, for texts,
// memos (read with the record or asked of the row) and numbers, on whichever row the recordset
// stands, and leaves it there.
TEST_P(KDaoValuesMemos, StoresNullTellsNullFromAnEmptyText) {
    Other(
        "UPDATE vysvedceni SET Ucitel = '', PochvalyA = '', ZamHodinyOmlA = 0 WHERE ID = 2; "
        "UPDATE vysvedceni SET Ucitel = NULL, PochvalyA = NULL, ZamHodinyOmlA = NULL WHERE ID = 3");
    TKDaoTable* t = Table("vysvedceni");
    t->SetCacheMemos(GetParam());
    t->Open();
    struct Row {
        int id;
        bool null;
    };
    for (const Row& row : {Row{3, true}, Row{2, false}, Row{3, true}}) {
        ASSERT_TRUE(t->Locate("ID", Variant(row.id), {}));
        const std::string name = t->FieldByName("Jmeno")->GetAsString();
        t->Last();  // the recordset away from the record asked about
        ASSERT_TRUE(t->Locate("ID", Variant(row.id), {}));
        for (const char* column : {"Ucitel", "PochvalyA", "ZamHodinyOmlA"}) {
            TField* f = t->FieldByName(column);
            EXPECT_EQ(t->StoresNull(f), row.null) << column << " of row " << row.id;
            if (std::string(column) != "ZamHodinyOmlA") EXPECT_TRUE(f->IsNull()) << column;  // as the field reads it
        }
        EXPECT_EQ(t->FieldByName("Jmeno")->GetAsString(), name);
    }
    // A value written since reads as the field does: an empty text is no value.
    t->Edit();
    t->FieldByName("Ucitel")->SetAsString("");
    t->FieldByName("PochvalyA")->SetAsString("Dík");
    EXPECT_TRUE(t->StoresNull(t->FieldByName("Ucitel")));
    EXPECT_FALSE(t->StoresNull(t->FieldByName("PochvalyA")));
    t->Cancel();
}

INSTANTIATE_TEST_SUITE_P(CacheMemos, KDaoValuesMemos, ::testing::Bool());

TEST_F(KDaoValues, EveryFieldKindReadsInItsOwnType) {
    Other("UPDATE vysvedceni SET CHovaniTisk = -1 WHERE ID = 1");
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    EXPECT_EQ(t->FieldByName("ID")->GetAsInteger(), 1);
    EXPECT_TRUE(t->FieldByName("CHovaniTisk")->GetAsBoolean());
    EXPECT_EQ(t->FieldByName("ZamHodinyOmlA")->GetAsInteger(), 4);
    EXPECT_DOUBLE_EQ(t->FieldByName("DatumNar")->GetAsDateTime(), 38000.5);
    EXPECT_EQ(t->FieldByName("PochvalyA")->GetAsString(), "Pochvala třídního učitele");
    t->Next();
    EXPECT_FALSE(t->FieldByName("CHovaniTisk")->GetAsBoolean());
    EXPECT_EQ(t->FieldByName("ZamHodinyOmlA")->GetAsInteger(), 0);
    EXPECT_FALSE(t->FieldByName("ZamHodinyOmlA")->IsNull());
    EXPECT_TRUE(t->FieldByName("DatumNar")->IsNull());
    EXPECT_TRUE(t->FieldByName("PochvalyA")->IsNull());
}

// A table long enough that the recordset reads ahead, several times, rows of every kind of
// value: a text that fits, one longer than its field in characters or only in bytes, '' and
// Null; memos empty, short and long; dates, Booleans, amounts and GUIDs.
class KDaoValueKinds : public KDaoValues {
protected:
    std::string ExtraSchema() const override {
        return R"sql(
CREATE TABLE Hodnoty (ID INTEGER PRIMARY KEY AUTOINCREMENT, Kratky TEXT(5) COLLATE CZECH,
  Poznamka LONGTEXT COLLATE CZECH, Datum DATETIME, Ano YESNO, Castka CURRENCY, Klic GUID);
)sql";
    }
    static constexpr int kRows = 300;
    // The stored text of row r (1-based) and what the field reads ("" for Null).
    struct TextCase {
        const char* stored;  // nullptr: Null
        const char* reads;
    };
    static const TextCase& Text(int r) {
        static const TextCase cases[] = {{nullptr, ""}, {"", ""}, {"abc", "abc"}, {"čšřžý", "čšřžý"},
            {"abcdefgh", "abcde"}, {"Žluťoučký", "Žluťo"}, {"abcde", "abcde"}, {"Ž", "Ž"}};
        return cases[r % 8];
    }
    static std::string Memo(int r) {
        switch (r % 5) {
        case 0: return "";  // Null
        case 1: return "";  // '' stored
        case 2: return "Dík";
        case 3: return std::string(70000, 'x') + "č" + std::to_string(r);
        default: return "Pochvala ředitele školy č. " + std::to_string(r);
        }
    }
    void Fill() {
        std::string sql = "BEGIN;";
        for (int r = 1; r <= kRows; ++r) {
            const TextCase& t = Text(r);
            const std::string memo = Memo(r);
            sql += "INSERT INTO Hodnoty (Kratky, Poznamka, Datum, Ano, Castka, Klic) VALUES (";
            sql += t.stored ? "'" + std::string(t.stored) + "'" : "NULL";
            sql += r % 5 == 0 ? ", NULL" : ", '" + memo + "'";
            sql += r % 3 == 0 ? ", NULL" : ", " + std::to_string(38000 + r) + ".25";
            sql += r % 4 == 0 ? ", NULL" : r % 2 ? ", -1" : ", 0";
            sql += r % 6 == 0 ? ", NULL" : ", " + std::to_string(r) + ".1234";
            sql += r % 7 == 0 ? ", NULL);" : ", '{6F9619FF-8B86-D011-B42D-00C04FC9" + std::to_string(6400 + r) + "}');";
        }
        Other(sql + "COMMIT;");
    }
    // Every field's value of every record, as a text per field (Null marked apart from '').
    static std::vector<std::string> Rows(TKDaoTable* t, bool editing) {
        std::vector<std::string> out;
        for (t->First(); !t->Eof(); t->Next()) {
            if (editing) t->Edit();
            std::string row;
            for (TField* f : t->Fields()->List()) {
                const Variant v = f->GetAsVariant();
                row += v.IsNull() ? "<null>" : VarTypeAsText(v.VarType()) + ":" + VarToStr(v);
                row += '|';
            }
            if (editing) t->Cancel();
            out.push_back(row);
        }
        return out;
    }
};

TEST_F(KDaoValueKinds, EveryValueReadsTheSameBrowsingEditingAndFromASnapshot) {
    Fill();
    for (const bool cacheMemos : {false, true}) {
        TKDaoTable* t = Table("Hodnoty");
        t->SetCacheMemos(cacheMemos);
        t->Open();
        TField* text = t->FieldByName("Kratky");
        TField* memo = t->FieldByName("Poznamka");
        int r = 0;
        for (t->First(); !t->Eof(); t->Next()) {
            ++r;
            EXPECT_EQ(text->IsNull(), std::string(Text(r).reads).empty()) << r;
            EXPECT_EQ(text->GetAsString(), Text(r).reads) << r;
            EXPECT_EQ(VarToStr(text->GetAsVariant()), Text(r).reads) << r;
            EXPECT_EQ(memo->IsNull(), Memo(r).empty()) << r;
            EXPECT_EQ(memo->GetAsString(), Memo(r)) << r;
            const Variant m = memo->GetAsVariant();
            EXPECT_EQ(m.IsNull() ? std::string() : m.RawString(), Memo(r)) << r;
            EXPECT_EQ(t->FieldByName("Datum")->IsNull(), r % 3 == 0) << r;
            EXPECT_EQ(t->FieldByName("Ano")->IsNull(), r % 4 == 0) << r;
            if (r % 4) {
                EXPECT_EQ(t->FieldByName("Ano")->GetAsBoolean(), r % 2 == 1) << r;
            }
            EXPECT_EQ(t->FieldByName("Klic")->IsNull(), r % 7 == 0) << r;
        }
        EXPECT_EQ(r, kRows);
        // The same values through the edit buffer's way and from a snapshot (its rows copied
        // at open), read in the other order of fields too.
        const std::vector<std::string> browsing = Rows(t, false);
        EXPECT_EQ(Rows(t, true), browsing) << cacheMemos;
        TKDaoTable* snap = Table("Hodnoty", 4);
        snap->SetCacheMemos(cacheMemos);
        snap->Open();
        EXPECT_EQ(Rows(snap, false), browsing) << cacheMemos;
        ASSERT_EQ(browsing.size(), size_t(kRows));
        EXPECT_NE(browsing[2].find("|String:čšřžý|"), std::string::npos) << browsing[2];  // row 3
        EXPECT_NE(browsing[3].find("|String:abcde|"), std::string::npos) << browsing[3];  // row 4, cut
        snap->Close();
        t->Close();
    }
}

}  // namespace
