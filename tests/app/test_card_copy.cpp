// "Kopie" makes a row holding what the copied card holds, column by column as the database
// stores it: a column without a value stays without one, an empty text stays an empty text and
// a No stays a No, in texts, memos, Yes/No flags and numbers alike. With $KAROMIL_SHOT_DIR the
// database after the copy is kept there as "card-copy.mdb", to be looked at.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

class CardCopyTest : public AppTest {
protected:
    // Every column not named here is Null; the named ones hold a value, an empty text or a 0.
    void PrepareDatabase() override {
        Sql("INSERT INTO vysvedceni (SkolniRok, Trida, Jmeno, DatumNar, CisloTV, Chovani, CHovaniTisk, Predmet1, "
            "Predmet1Tisk, Predmet2, Predmet2Tisk, Predmet3, Znamka1A, Znamka1B, Znamka2A, ZamHodinyOmlA, "
            "ZamHodinyOmlB, PochvalyA, PochvalyB, Dolozka, Ucitel, ReportFront, ReportBack) VALUES ('2025/2026', "
            "'4.B', 'Horák Adam', 41000, NULL, '', NULL, 'Matematika', -1, '', 0, NULL, 'výborný', NULL, '', 0, "
            "12, '', 'Pochvala třídního učitele', NULL, 'Veselá', 'vysvedceni-predni.fr3', "
            "'vysvedceni-zadni.fr3')");
    }
};

TEST_F(CardCopyTest, KopieKeepsEveryColumnAsStoredNullEmptyAndNo) {
    Start();
    Press(FMain->bCopy);  // no question is asked
    ASSERT_EQ(DM->QVys->RecordCount(), 2);
    if (const char* shots = std::getenv("KAROMIL_SHOT_DIR"); shots && *shots)
        std::filesystem::copy_file(
            DbFile, std::string(shots) + "/card-copy.mdb", std::filesystem::copy_options::overwrite_existing);

    TOtherConnection other(DbFile);
    std::vector<std::string> names;
    for (const auto& row : other.Rows("SELECT name FROM pragma_table_info('vysvedceni') ORDER BY cid"))
        names.push_back(row[0]);
    ASSERT_EQ(names.size(), 135u);
    // quote() tells Null, '' and 0 apart, and a text from a number.
    std::string select;
    for (const std::string& n : names) select += (select.empty() ? "" : ", ") + ("quote(" + n + ")");
    const auto rows = other.Rows("SELECT " + select + " FROM vysvedceni ORDER BY ID");
    ASSERT_EQ(rows.size(), 2u);
    const auto& original = rows[0];
    const auto& copy = rows[1];
    EXPECT_NE(original[0], copy[0]) << "the copy has a key of its own";
    // The card holds what the fixture meant (so that the comparison below sees every kind).
    auto at = [&](const std::string& name) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return i;
        ADD_FAILURE() << "no column " << name;
        return size_t(0);
    };
    EXPECT_EQ(original[at("CisloTV")], "NULL");
    EXPECT_EQ(original[at("Chovani")], "''");
    EXPECT_EQ(original[at("CHovaniTisk")], "NULL");
    EXPECT_EQ(original[at("Predmet2Tisk")], "0");
    EXPECT_EQ(original[at("ZamHodinyOmlA")], "0");
    EXPECT_EQ(original[at("PochvalyA")], "''");
    EXPECT_EQ(original[at("PochvalyB")], "'Pochvala třídního učitele'");
    EXPECT_EQ(original[at("SoucastiListB")], "NULL");
    for (size_t i = 1; i < names.size(); ++i) EXPECT_EQ(copy[i], original[i]) << names[i];
    // The copy is the current card.
    EXPECT_EQ(DM->QVys->FieldByName("ID")->GetAsString(), copy[0]);
}

}  // namespace
}  // namespace apptest
