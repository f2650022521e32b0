// The grid's layout between runs, in an INI file and in the registry stand-in, and the store
// wrapper under it: round trips, what a save erases, key forms, and stored layouts that are
// damaged or belong to other columns, which must leave the grid exactly as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/grid/treelist/ColumnsFixture.h"
#include "grid/editors/dxRegIniWrapper.h"
#include "platform/classes/StringList.h"
#include "platform/settings/Registry.h"
#include "tests/common/Scratch.h"

namespace {

using tltest::ColumnsFixture;

// Each test gets its own scratch folder, exported as XDG_CONFIG_HOME before the base fixture sets
// up, so anything that reads that variable during set-up or the test sees the folder, and TearDown
// deletes it.
class StoreFixture : public ColumnsFixture {
protected:
    void SetUp() override {
        Dir = scratch::MakeFolder("karomil-tlstore");
        ::setenv("XDG_CONFIG_HOME", Dir.c_str(), 1);
        ColumnsFixture::SetUp();
        // Build needs the Grid and Form that the base SetUp creates, so it must run after it.
        Build(*Grid);
    }
    void TearDown() override {
        ColumnsFixture::TearDown();
        // The folder is deleted only after the base TearDown has torn the grid down.
        std::system(("rm -rf '" + Dir + "'").c_str());
    }
    // Two bands; Jméno and Příjmení in band 0, Třída in band 1.
    void Build(TCustomdxTreeListControl& g) {
        g.SetDefaultLayout(false);
        while (g.GetBands()->Count() < 2) g.GetBands()->Add();
        const char* captions[] = {"Jméno", "Příjmení", "Třída"};
        for (int i = 0; i < 3; ++i) {
            // Columns are owned by whatever Form points to at the time. The swap in the first test
            // relies on this to give a second grid its own columns.
            TdxTreeListColumn* c = g.CreateColumn(Form.get());
            c->SetCaption(captions[i]);
            c->SetBandIndex(i == 2 ? 1 : 0);
            c->SetWidth(100);
        }
    }
    std::string Path(const std::string& name) const { return Dir + "/" + name; }
    // Columns order with widths, visibility and sorting, and the bands' order by ID.
    static std::string State(TCustomdxTreeListControl& g) {
        std::string s;
        for (int i = 0; i < g.GetColumnCount(); ++i) {
            TdxTreeListColumn* c = g.GetColumn(i);
            s += c->GetCaption() + ":" + std::to_string(c->GetWidth()) + (c->GetVisible() ? "" : "h") + "b" +
                std::to_string(c->GetBandIndex()) +
                (c->GetSorted() == csUp            ? "^"
                        : c->GetSorted() == csDown ? "v"
                                                   : "") +
                " ";
        }
        s += "|";
        for (int i = 0; i < g.GetBands()->Count(); ++i)
            s += " " + std::to_string(g.GetBands()->GetItem(i)->ID()) + ":" +
                std::to_string(g.GetBands()->GetItem(i)->GetWidth());
        return s + " rh" + std::to_string(g.GetDefaultRowHeight());
    }
    // Arrange changes one of each stored property (width, visibility, sort, column order, band
    // width, band order, row height), so a round trip that lost any one of them would change
    // State. Afterwards State holds Jméno:140, Příjmení marked h, Třída marked v, and rh30.
    void Arrange() {
        Grid->GetColumn(0)->SetWidth(140);
        Grid->GetColumn(1)->SetVisible(false);
        Grid->GetColumn(2)->SetSorted(csDown);
        Grid->GetColumn(2)->SetIndex(0);
        // The band width is set before the move. Once SetIndex(0) runs, GetItem(1) would refer to
        // the other band.
        Grid->GetBands()->GetItem(1)->SetWidth(222);
        Grid->GetBands()->GetItem(1)->SetIndex(0);
        Grid->SetDefaultRowHeight(30);
    }
    // Set in SetUp. Path builds file names inside it, and TearDown removes it.
    std::string Dir;
};

TEST_F(StoreFixture, AnIniLayoutComesBackInASecondGrid) {
    Arrange();
    const std::string arranged = State(*Grid);
    Grid->SaveToIniFile(Path("grid.ini"));
    // A second grid of the same form, as the next run builds it.
    auto form2 = std::make_unique<TComponent>(nullptr);
    auto* g2 = new TCustomdxTreeListControl(form2.get());
    // The stored sections sit under the key "_Grid1", so the second grid must carry the same name
    // to find them.
    g2->SetName("Grid1");
    // The swap makes Build create the columns with form2 as owner. The second swap restores Form
    // for the fixture's own TearDown.
    std::swap(Form, form2);
    Build(*g2);
    std::swap(Form, form2);
    const std::string fresh = State(*g2);
    // If a fresh grid already matched the arranged state, the equality after the load would prove
    // nothing.
    EXPECT_NE(fresh, arranged);
    EXPECT_TRUE(g2->LoadLayoutFrom(std::make_unique<TMemIniFile>(Path("grid.ini")).get(), "_Grid1"));
    EXPECT_EQ(State(*g2), arranged);
}

TEST_F(StoreFixture, ARegistryLayoutRoundTripsAndKeepsOldKeys) {
    Arrange();
    const std::string arranged = State(*Grid);
    TRegIniFile old("");
    old.WriteInteger("\\Software\\Karomil\\Mřížka\\Columns\\Zmizelý", "Width", 5);
    old.UpdateFile();
    // The load below uses the normalised spelling, so its success shows that both spellings name
    // the same key.
    Grid->SaveToRegistry("Software\\Karomil\\Mřížka\\\\");  // normalised to "\Software\...\Mřížka"
    // The grid is disturbed after saving, so the load has something to restore.
    Grid->GetColumn(0)->SetIndex(2);
    Grid->GetColumn(0)->SetWidth(50);
    Grid->LoadFromRegistry("\\Software\\Karomil\\Mřížka");
    EXPECT_EQ(State(*Grid), arranged);
    TRegIniFile check("");
    // The value was written before the save under a column the grid does not have, and the save
    // left it in place.
    EXPECT_EQ(check.ReadInteger("\\Software\\Karomil\\Mřížka\\Columns\\Zmizelý", "Width", 0), 5);
    // A key that does not exist loads nothing.
    Grid->GetColumn(0)->SetWidth(77);
    Grid->LoadFromRegistry("\\Software\\Karomil\\Jiná");
    EXPECT_EQ(Grid->GetColumn(0)->GetWidth(), 77);
}

TEST_F(StoreFixture, KeysAreNormalised) {
    struct Case {
        const char *in, *out;
    };
    // Missing leading backslashes are added and trailing ones dropped. A key made only of
    // backslashes becomes empty, and empty stays empty rather than becoming a lone backslash.
    const Case cases[] = {{"a\\b\\\\", "\\a\\b"}, {"\\a", "\\a"}, {"a", "\\a"}, {"", ""}, {"\\\\", ""}};
    for (const Case& c : cases) EXPECT_EQ(TCustomdxTreeListControl::NormalizeLayoutKey(c.in), c.out) << c.in;
}

TEST_F(StoreFixture, AnIniSaveErasesOnlyItsOwnOldSections) {
    {
        std::ofstream(Path("g.ini")) << "[\\Form1_Grid1]\nShowGrid=1\n"
                                        "[\\Form1_Grid1\\Columns\\Přejmenovaný]\nWidth=10\n"
                                        "[\\Form1_Grid1\\Band\\Band7]\nID=7\n"
                                        "[\\Form1_Grid10]\nShowGrid=0\n"
                                        "[\\Form1_Grid10\\Columns\\A]\nWidth=10\n"
                                        "[Jiné]\nX=1\n";
    }
    // The section key becomes "\Form1_Grid1", and every section of this grid lies under it.
    Grid->IniSectionName = "Form1_Grid1";
    Grid->SaveToIniFile(Path("g.ini"));
    TMemIniFile ini(Path("g.ini"));
    // Stale subsections under the grid's own key are erased by the save.
    EXPECT_FALSE(ini.SectionExists("\\Form1_Grid1\\Columns\\Přejmenovaný"));
    EXPECT_FALSE(ini.SectionExists("\\Form1_Grid1\\Band\\Band7"));
    EXPECT_TRUE(ini.SectionExists("\\Form1_Grid1\\Columns\\Grid1Column1"));
    EXPECT_TRUE(ini.SectionExists("\\Form1_Grid1\\Band\\Band1"));
    // "\Form1_Grid10" starts with the same characters as "\Form1_Grid1" but belongs to another
    // grid. Erasing must therefore match whole key segments, not just a text prefix.
    EXPECT_TRUE(ini.SectionExists("\\Form1_Grid10"));
    EXPECT_TRUE(ini.SectionExists("\\Form1_Grid10\\Columns\\A"));
    EXPECT_TRUE(ini.SectionExists("Jiné"));
}

TEST_F(StoreFixture, AutomaticHeaderRowsAreStoredAsMinusOne) {
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxAutoHeaderPanelHeight);
    Grid->SaveToIniFile(Path("h.ini"));
    // The automatic header height is stored as a row count of -1 rather than as a flag.
    EXPECT_EQ(TMemIniFile(Path("h.ini")).ReadInteger("\\_Grid1", "HeaderPanelRowCount", 0), -1);
    Grid->LoadFromIniFile(Path("h.ini"));
    EXPECT_TRUE(Grid->IsAutoHeaderPanelHeight());
    {
        TMemIniFile ini(Path("h.ini"));
        // Overwriting the -1 with 2 must turn the automatic mode off on the next load and apply
        // the count.
        ini.WriteInteger("\\_Grid1", "HeaderPanelRowCount", 2);
        ini.UpdateFile();
    }
    Grid->LoadFromIniFile(Path("h.ini"));
    EXPECT_FALSE(Grid->IsAutoHeaderPanelHeight());
    EXPECT_EQ(Grid->GetHeaderPanelRowCount(), 2);
}

TEST_F(StoreFixture, AMissingFileOrARenamedColumnChangesNothingOfIt) {
    const std::string before = State(*Grid);
    // A missing file must leave everything as it was.
    Grid->LoadFromIniFile(Path("none.ini"));
    EXPECT_EQ(State(*Grid), before);
    Grid->GetColumn(0)->SetWidth(150);
    Grid->SaveToIniFile(Path("r.ini"));
    Grid->GetColumn(0)->SetWidth(100);
    // The stored section is keyed by the column's name (Grid1Column1 in the other tests). After
    // the rename it no longer matches, so the saved width of 150 is not applied.
    Grid->GetColumn(0)->SetName("Jmeno");
    Grid->LoadFromIniFile(Path("r.ini"));
    EXPECT_EQ(Grid->GetColumn(0)->GetWidth(), 100);
}

// Each case damages a single value in an otherwise good file. The load must return false and leave
// State unchanged, so nothing is applied partially.
TEST_F(StoreFixture, ADamagedOrForeignLayoutIsNotAppliedAtAll) {
    Arrange();
    Grid->SaveToIniFile(Path("good.ini"));
    // The grid is moved away from the saved layout, so any partially applied load would show in
    // State.
    Grid->GetColumn(0)->SetIndex(2);  // something a load would undo
    Grid->SetDefaultRowHeight(20);
    const std::string before = State(*Grid);
    struct Case {
        const char* name;
        const char *section, *ident, *value;
    };
    const Case cases[] = {
        {"text for a width", "\\_Grid1\\Columns\\Grid1Column2", "Width", "široký"},
        {"negative width", "\\_Grid1\\Columns\\Grid1Column2", "Width", "-40"},
        {"band that does not exist", "\\_Grid1\\Columns\\Grid1Column1", "BandIndex", "5"},
        {"unknown sort", "\\_Grid1\\Columns\\Grid1Column3", "Sorted", "7"},
        {"no band rows", "\\_Grid1", "BandRowCount", "0"},
        {"header rows zero", "\\_Grid1", "HeaderPanelRowCount", "0"},
        {"huge row height", "\\_Grid1", "DefaultRowHeight", "99999999"},
        {"boolean as text", "\\_Grid1", "ShowGrid", "ano"},
        {"negative index", "\\_Grid1\\Band\\Band0", "Index", "-3"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps exactly one damaged value per load.
        std::system(("cp '" + Path("good.ini") + "' '" + Path("bad.ini") + "'").c_str());
        {
            // The writing TMemIniFile lives in its own scope, so UpdateFile has flushed the file
            // before the reading one opens it.
            TMemIniFile ini(Path("bad.ini"));
            ini.WriteString(c.section, c.ident, c.value);
            ini.UpdateFile();
        }
        TMemIniFile ini(Path("bad.ini"));
        EXPECT_FALSE(Grid->LoadLayoutFrom(&ini, "_Grid1")) << c.name;
        EXPECT_EQ(State(*Grid), before) << c.name;
    }
    // Another grid's columns under this key.
    {
        // The column section names a column this grid does not have, so the layout belongs to
        // other columns.
        std::ofstream(Path("foreign.ini")) << "[\\_Grid1]\nDefaultRowHeight=40\n"
                                              "[\\_Grid1\\Columns\\Cizí1]\nIndex=0\nWidth=300\n";
    }
    TMemIniFile foreign(Path("foreign.ini"));
    EXPECT_FALSE(Grid->LoadLayoutFrom(&foreign, "_Grid1"));
    EXPECT_EQ(State(*Grid), before);
    // The good one still loads.
    TMemIniFile good(Path("good.ini"));
    // The good file still loads, which shows that the rejections came from the damaged values and
    // not from the grid's state.
    EXPECT_TRUE(Grid->LoadLayoutFrom(&good, "_Grid1"));
    EXPECT_NE(State(*Grid), before);
}

TEST_F(StoreFixture, TheLayoutIsLoadedAndSavedOncePerControl) {
    Grid->SetOptions(Grid->GetOptions() | tloStoreToIniFile);
    Grid->IniFileName = Path("once.ini");
    Grid->GetColumn(0)->SetWidth(133);
    Grid->SaveLayout();
    // 110 differs from the saved 133, so a second write would show in the file.
    Grid->GetColumn(0)->SetWidth(10 + 100);
    Grid->SaveLayout();  // a second save does nothing
    EXPECT_EQ(TMemIniFile(Path("once.ini")).ReadInteger("\\_Grid1\\Columns\\Grid1Column1", "Width", 0), 133);
    Grid->LoadLayout();
    EXPECT_EQ(Grid->GetColumn(0)->GetWidth(), 133);
    Grid->GetColumn(0)->SetWidth(120);
    // A second LoadLayout is ignored, so the width set after the first one stays.
    Grid->LoadLayout();
    EXPECT_EQ(Grid->GetColumn(0)->GetWidth(), 120);
}

// --- the store wrapper ------------------------------------------------------------------------------

TEST_F(StoreFixture, TheWrapperKeepsBinaryValuesInTheRegistryOnly) {
    TRegIniFile reg("Software\\Karomil");
    TdxRegIniWrapper w;
    w.IniFile = &reg;
    // A registry store reports false here. Binary values are accepted only on this kind of store.
    EXPECT_FALSE(w.IsIniFile());
    const unsigned char bytes[] = {0, 1, 0xFE, 'x', 0};
    w.WriteBinaryData("Mřížka", "Sloupce", 5, bytes);
    unsigned char back[8] = {};
    // A zero size with a null buffer returns the stored size without copying.
    EXPECT_EQ(w.ReadBinaryData("Mřížka", "Sloupce", 0, nullptr), 5);  // the size
    // Only the asked 3 bytes are copied. back[3] staying at its zero initial value shows nothing
    // was written past them.
    EXPECT_EQ(w.ReadBinaryData("Mřížka", "Sloupce", 3, back), 3);  // never past the buffer
    EXPECT_EQ(back[2], 0xFE);
    EXPECT_EQ(back[3], 0);
    EXPECT_EQ(w.ReadBinaryData("Mřížka", "Sloupce", 8, back), 5);
    // A missing value or a missing section both read as 0.
    EXPECT_EQ(w.ReadBinaryData("Mřížka", "Není", 8, back), 0);
    EXPECT_EQ(w.ReadBinaryData("Nikde", "Sloupce", 8, back), 0);
    // The integer values still go to the store's own key afterwards.
    w.WriteInteger("Mřížka", "Šířka", 12);
    // A second TRegIniFile on the same base key sees the integer, so it landed under
    // "Software\Karomil\Mřížka".
    EXPECT_EQ(TRegIniFile("Software\\Karomil").ReadInteger("Mřížka", "Šířka", 0), 12);
    // INI files: no binary values; prefix erasing works, case kept.
    TMemIniFile ini(Path("w.ini"));
    w.IniFile = &ini;
    EXPECT_TRUE(w.IsIniFile());
    w.WriteBinaryData("K", "B", 5, bytes);
    // Binary data written to an INI store is not kept, so the read finds nothing.
    EXPECT_EQ(w.ReadBinaryData("K", "B", 8, back), 0);
    for (const char* s : {"\\G", "\\G\\Columns\\A", "\\g\\x", "\\H"}) w.WriteInteger(s, "V", 1);
    // Erasing is case-sensitive and by segment, so "\G" and "\G\Columns\A" go while "\g\x" and
    // "\H" stay.
    w.EraseSectionsWithPrefix("\\G");
    TStringList left;
    w.ReadSections(&left);
    // ASSERT stops the test before Get reads past a shorter list.
    ASSERT_EQ(left.Count(), 2);
    EXPECT_EQ(left.Get(0), "\\g\\x");
    EXPECT_EQ(left.Get(1), "\\H");
}

}  // namespace
