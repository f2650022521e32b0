// Refreshing the table definitions: what changed in the file since the last refresh is seen,
// whoever changed it, although unchanged definitions are not read again.

#include <functional>

#include "tests/platform/daoengine/DaoTestDb.h"

namespace {

using namespace daotest;

// The fixture's helpers go through Defs, so each check refreshes the definitions before it reads
// them and sees the file as it is at that moment.
class SchemaRefresh : public DaoFixture {
public:
    // The table of cases below changes and inspects the file through these.
    using DaoFixture::Other;
    // Defs refreshes the collection and then returns it, so every call both refreshes and reads.
    // The cases call it again after each change, and that refresh is the one under test.
    Dao::TableDefs& Defs() {
        Db->GetTableDefs().Refresh();
        return Db->GetTableDefs();
    }
    // HasTable walks the collection by position and compares names exactly, so a missing table
    // gives false rather than going through a lookup by name.
    bool HasTable(const std::string& name) {
        auto& defs = Defs();
        for (int i = 0; i < defs.Count(); ++i)
            if (defs.Item(i).GetName() == name) return true;
        return false;
    }
    // Only the index may be missing here: Item(table) looks the table up by name, so the table
    // must exist.
    bool HasIndex(const std::string& table, const std::string& index) {
        auto& ixs = Defs().Item(table).GetIndexes();
        for (int i = 0; i < ixs.Count(); ++i)
            if (ixs.Item(i).GetName() == index) return true;
        return false;
    }
};

// Each case refreshes, asserts that its change is not yet visible, applies the change and expects
// it to be visible. The cases run in order on one file, so later cases start from the state that
// earlier ones left.
TEST_F(SchemaRefresh, SeesWhatChangedSinceTheLastRefresh) {
    struct Case {
        const char* what;
        std::function<void(SchemaRefresh&)> change;
        std::function<bool(SchemaRefresh&)> seen;
    };
    // Five cases, each a description, a change and a check. The second touches only the dao_fields
    // property row and adds no table, column or index, so the refresh has to notice changes in
    // that table as well.
    const Case cases[] = {
        {"a table made by another user",
            [](SchemaRefresh& t) { t.Other("CREATE TABLE Tridy (ID INTEGER PRIMARY KEY, Nazev TEXT(10))"); },
            [](SchemaRefresh& t) { return t.HasTable("Tridy"); }},
        {"a field property changed by another user (no schema change)",
            [](SchemaRefresh& t) {
                t.Other("UPDATE dao_fields SET Required = 1 WHERE TableName = 'Zaci' AND FieldName = 'Poznamka'");
            },
            [](SchemaRefresh& t) { return t.Defs().Item("Zaci").GetFields().Item("Poznamka").GetRequired(); }},
        {"an index made by another user",
            [](SchemaRefresh& t) {
                // One call creates the index and adds its dao_indexes row, so both exist by the
                // time of the next refresh.
                t.Other(
                    "CREATE INDEX Zaci__IxTrida ON Zaci (Trida);"
                    "INSERT INTO dao_indexes VALUES ('Zaci', 'IxTrida', 'Zaci__IxTrida', 0)");
            },
            [](SchemaRefresh& t) { return t.HasIndex("Zaci", "IxTrida"); }},
        {"a column added by another user",
            [](SchemaRefresh& t) { t.Other("ALTER TABLE Zaci ADD COLUMN Obec TEXT(30)"); },
            [](SchemaRefresh& t) { return t.Defs().Item("Zaci").GetFields().IndexOf("Obec") >= 0; }},
        {"an index appended through the table definition",
            [](SchemaRefresh& t) {
                // This change goes through the definition itself rather than through Other. The
                // index is given its field before Append hands it over with std::move.
                auto& def = t.Defs().Item("Zaci");
                auto ix = def.CreateIndex("IxHodiny");
                ix->GetFields().Append(ix->CreateField("Hodiny"));
                def.GetIndexes().Append(std::move(ix));
            },
            [](SchemaRefresh& t) { return t.HasIndex("Zaci", "IxHodiny"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Defs();  // read before the change, so that a stale copy would be at hand
        // ASSERT stops the test if the index, table or property is already present, because
        // finding it afterwards would then prove nothing.
        ASSERT_FALSE(c.seen(*this));
        c.change(*this);
        EXPECT_TRUE(c.seen(*this));
    }
}

// The whole collection is written out as text twice and the two texts are compared, so any table,
// field, required flag or index that a refresh alters shows up as a difference.
TEST_F(SchemaRefresh, UnchangedFileGivesTheSameDefinitions) {
    // Output per table: name, then each field with "!" when it is required, then each index in
    // brackets. For example "Zaci:ID,Jmeno!,[IxJmeno]\n" for a table whose Jmeno is required.
    auto describe = [this] {
        std::string out;
        auto& defs = Defs();
        for (int i = 0; i < defs.Count(); ++i) {
            auto& d = defs.Item(i);
            out += d.GetName() + ":";
            for (int f = 0; f < d.GetFields().Count(); ++f) {
                auto& fld = d.GetFields().Item(f);
                out += fld.GetName() + (fld.GetRequired() ? "!" : "") + ",";
            }
            for (int x = 0; x < d.GetIndexes().Count(); ++x) out += "[" + d.GetIndexes().Item(x).GetName() + "]";
            out += "\n";
        }
        return out;
    };
    const std::string first = describe();
    ASSERT_NE(first.find("Zaci:ID,Jmeno!,"), std::string::npos) << first;
    ASSERT_NE(first.find("[IxJmeno]"), std::string::npos) << first;
    // Rows written by another user change no definition.
    Other("INSERT INTO Zaci (Jmeno) VALUES ('Novák')");
    EXPECT_EQ(describe(), first);
    // The second call refreshes again with nothing changed at all.
    EXPECT_EQ(describe(), first);
}

// The data version tells another program's committed change from the database's own: the main
// window reads its list again only when it moved.
TEST_F(SchemaRefresh, DataVersionMovesOnlyForAnotherProgramsCommit) {
    // The baseline value, compared after each write.
    const int64_t start = Db->DataVersion();
    EXPECT_EQ(Db->DataVersion(), start) << "asked twice, nothing written";
    // The fixture's own recordset writes a row here, which must leave the data version unchanged.
    auto rs = Dynaset();
    rs->AddNew();
    rs->GetFields().Item("Jmeno").SetValue(Variant("Vlastní"));
    rs->GetFields().Item("Poznamka").SetValue(Variant("vlastní zápis"));
    rs->Update();
    EXPECT_EQ(Db->DataVersion(), start) << "its own write";
    Other("UPDATE Zaci SET Trida = '2.B'");
    const int64_t changed = Db->DataVersion();
    EXPECT_NE(changed, start) << "another program's update";
    // The delete is rolled back inside one statement batch, so no commit happens and the version
    // must stay at changed.
    Other("BEGIN; DELETE FROM Zaci; ROLLBACK;");
    EXPECT_EQ(Db->DataVersion(), changed) << "a change rolled back";
    Other("DELETE FROM Zaci");
    EXPECT_NE(Db->DataVersion(), changed) << "another program's delete";
}

}  // namespace
