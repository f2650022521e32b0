// Values in the table's record buffers: refilled in place as the table moves, so what a reader
// took earlier, an edit given up, Null against '' and every field kind must come through intact.

#include <gtest/gtest.h>

#include "KDaoTestDb.h"
#include "platform/db/Fields.h"

namespace {

class KDaoValues : public kdaotest::KDaoFixture {};

TEST_F(KDaoValues, CopiesKeepTheirTextAsTheTableMovesOn) {
    // '' and Null read alike, between rows with text longer and shorter than theirs.
    Other(
        "UPDATE vysvedceni SET Ucitel = '' WHERE ID = 2; UPDATE vysvedceni SET Ucitel = "
        "'Mgr. Jaroslava Dvořáková-Horová' WHERE ID = 3");
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    TField* name = t->FieldByName("Jmeno");
    TField* teacher = t->FieldByName("Ucitel");
    std::vector<Variant> names, teachers;
    for (t->First(); !t->Eof(); t->Next()) {
        names.push_back(name->GetAsVariant());
        teachers.push_back(teacher->GetAsVariant());
    }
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
}

TEST_F(KDaoValues, EditedTextCancelledOrPostedLeavesEarlierCopiesAlone) {
    TKDaoTable* t = Table("vysvedceni");
    t->Open();
    TField* name = t->FieldByName("Jmeno");
    const Variant before = name->GetAsVariant();
    t->Edit();
    name->SetAsString("Novák Jan Křtitel, jméno delší než původní");
    t->Cancel();
    EXPECT_EQ(name->GetAsString(), "Novák Jan");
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
