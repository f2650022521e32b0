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

}  // namespace
