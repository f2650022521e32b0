/*
 * Tests the INI-file and registry settings classes against a scratch folder that is new for each
 * test. SetUp points XDG_CONFIG_HOME at that folder before any test body runs, so settings stored
 * under that variable stay inside it. TMemIniFile cases cover case-insensitive lookup, defaults,
 * replacing the whole file on UpdateFile, file modes and a failed rename. TRegistry cases cover
 * creating keys, typed values and errors on a type or size mismatch. TRegIniFile cases show
 * sections mapped to subkeys under a base key, with UpdateFile writing TRegistry::StoreFileName().
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/classes/StringList.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/settings/IniFiles.h"
#include "platform/settings/Registry.h"
#include "tests/common/Scratch.h"

namespace {

// A fresh folder per test, used as $XDG_CONFIG_HOME and for INI files.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = scratch::MakeFolder("karomil-settings");
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    // The path is single-quoted so the shell keeps it as one argument.
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    // Binary mode returns the bytes unchanged, line ends included. A file that cannot be opened
    // yields an empty string.
    static std::string ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string dir;
};

TEST_F(SettingsTest, MemIniFileTypedValuesAndDefaults) {
    {
        // The file uses CRLF line ends. "12x" is not a whole number, and the last section name
        // contains backslashes.
        std::ofstream(Path("a.ini"))
            << "[Grid]\r\nWidth=120\r\nBad=12x\r\nOn=2\r\nOff=0\r\n[\\Band\\Band3]\r\nName=Pásmo\r\n";
    }
    TMemIniFile ini(Path("a.ini"));
    struct {
        const char* section;
        const char* ident;
        int def;
        int expect;
    } ints[] = {
        {"grid", "WIDTH", 0, 120},  // names ignore case
        {"Grid", "Bad", 7, 7},  // text that is no number gives the default
        {"Grid", "Missing", -1, -1},
        {"Nowhere", "Width", 5, 5},
    };
    // Streaming the ident names the failing row in the test output.
    for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger(c.section, c.ident, c.def), c.expect) << c.ident;
    // The stored value is 2, so true here shows that any non-zero value counts, not only 1.
    EXPECT_TRUE(ini.ReadBool("Grid", "On", false));  // any non-zero is true
    EXPECT_FALSE(ini.ReadBool("Grid", "Off", true));
    EXPECT_EQ(ini.ReadString("\\band\\BAND3", "name", ""), "Pásmo");

    ini.WriteBool("Grid", "Flag", true);
    // WriteBool stores true as the text "1".
    EXPECT_EQ(ini.ReadString("Grid", "Flag", ""), "1");
    TStringList sections;
    ini.ReadSections(&sections);
    ASSERT_EQ(sections.Count(), 2);
    // The section name comes back as it was spelled in the file, not as the lowercase form used to
    // look it up.
    EXPECT_EQ(sections.Get(1), "\\Band\\Band3");
    // EraseSection finds "Grid" through the uppercase "GRID".
    ini.EraseSection("GRID");
    EXPECT_FALSE(ini.SectionExists("Grid"));
}

// A list that refuses a line ends the batch all the same: it keeps telling its watchers.
TEST_F(SettingsTest, RefusedLineStillEndsTheListsBatch) {
    { std::ofstream(Path("dup.ini")) << "[S]\nA=1\nA=2\n"; }
    TMemIniFile ini(Path("dup.ini"));
    TStringList names;
    names.SetSorted(true);
    // A sorted list with dupError makes the second "A" raise EStringListError.
    names.SetDuplicates(dupError);
    EXPECT_THROW(ini.ReadSection("S", &names), EStringListError);
    // An UpdateCount of zero means the batch was closed despite the exception. If it stayed open,
    // OnChange would stay silent.
    EXPECT_EQ(names.UpdateCount(), 0);
    int changed = 0;
    names.OnChange = [&](TObject*) { ++changed; };
    names.Add("B");
    // One Add fires OnChange exactly once.
    EXPECT_EQ(changed, 1);
}

TEST_F(SettingsTest, UpdateFileRewritesWholeFileAtomically) {
    TMemIniFile ini(Path("b.ini"));
    ini.WriteString("S", "Text", "žluťoučký kůň");
    ini.WriteInteger("S", "N", 42);
    ini.UpdateFile();
    TMemIniFile again(Path("b.ini"));
    EXPECT_EQ(again.ReadString("S", "Text", ""), "žluťoučký kůň");
    EXPECT_EQ(again.ReadInteger("S", "N", 0), 42);
    // No temporary file is left beside the target.
    EXPECT_EQ(std::system(("test $(ls '" + dir + "' | wc -l) -eq 1").c_str()), 0);
    // A new settings file is the user's alone; a rewritten one keeps what it was given.
    struct stat st {};
    ASSERT_EQ(::stat(Path("b.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The mode is changed to 0640 so the next rewrite can show that an existing mode is kept.
    ASSERT_EQ(::chmod(Path("b.ini").c_str(), 0640), 0);
    again.WriteInteger("S", "N", 43);
    again.UpdateFile();
    ASSERT_EQ(::stat(Path("b.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SettingsTest, FailedWriteKeepsOldFile) {
    TMemIniFile ini(Path("c.ini"));
    ini.WriteString("S", "V", "old");
    ini.UpdateFile();
    // Make the rename fail: the target folder cannot be replaced by a file.
    TMemIniFile broken(Path("sub"));
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(Path("sub/x").c_str(), 0700), 0);
    broken.WriteString("S", "V", "new");
    EXPECT_THROW(broken.UpdateFile(), EFCreateError);
    // c.ini still reads "old", so the failed write did not touch other files.
    EXPECT_EQ(TMemIniFile(Path("c.ini")).ReadString("S", "V", ""), "old");
}

TEST_F(SettingsTest, IniFileWritesThrough) {
    // No UpdateFile is called, so a separate reader seeing 3 shows that the write reached the file
    // at once.
    TIniFile ini(Path("d.ini"));
    ini.WriteInteger("Sec", "X", 3);
    EXPECT_EQ(TMemIniFile(Path("d.ini")).ReadInteger("Sec", "X", 0), 3);
}

TEST_F(SettingsTest, BinaryStreamRoundTrip) {
    TMemIniFile ini(Path("e.ini"));
    TMemoryStream in;
    // The bytes cover zero, both sides of 0x7F/0x80 and 0xFF.
    const unsigned char bytes[] = {0, 1, 0x7F, 0x80, 0xFF};
    in.WriteBuffer(bytes, sizeof bytes);
    // Rewinding to 0 lets WriteBinaryStream read all 5 bytes.
    in.SetPosition(0);
    ini.WriteBinaryStream("S", "Blob", &in);
    TMemoryStream out;
    EXPECT_EQ(ini.ReadBinaryStream("S", "Blob", &out), 5);
    ASSERT_EQ(out.Size(), 5);
    EXPECT_EQ(std::memcmp(out.Memory(), bytes, 5), 0);
}

TEST_F(SettingsTest, RegistryKeysAndTypedValues) {
    {
        TRegistry reg;
        // Without create, opening a key that does not exist yet returns false.
        EXPECT_FALSE(reg.OpenKey("\\Software\\Karomil Reports", false));
        // With create set to true, every missing key on the path is made.
        ASSERT_TRUE(reg.OpenKey("\\Software\\Karomil Reports\\Preview", true));
        reg.WriteString("Text", "řádek 1\nřádek 2\\konec");
        reg.WriteInteger("Zoom", -150);
        reg.WriteBool("Maximized", true);
        const unsigned char layout[] = {9, 8, 7, 0, 255};
        reg.WriteBinaryData("Filter", layout, sizeof layout);
        reg.CloseKey();
    }
    // A second instance checks that the values were persisted, not just held in memory.
    TRegistry reg;  // reads what the first instance wrote
    EXPECT_TRUE(reg.KeyExists("\\Software\\Karomil Reports"));  // a parent of an existing key exists
    // Key paths match whatever their case.
    ASSERT_TRUE(reg.OpenKey("\\software\\karomil reports\\preview", false));
    EXPECT_EQ(reg.ReadString("Text"), "řádek 1\nřádek 2\\konec");
    EXPECT_EQ(reg.ReadInteger("Zoom"), -150);
    EXPECT_TRUE(reg.ReadBool("Maximized"));
    EXPECT_EQ(reg.GetDataType("Filter"), rdBinary);
    EXPECT_EQ(reg.GetDataSize("Filter"), 5);
    unsigned char buf[5] = {};
    EXPECT_EQ(reg.ReadBinaryData("Filter", buf, sizeof buf), 5);
    EXPECT_EQ(buf[4], 255);
    unsigned char small[2];
    // A 2-byte buffer for 5 bytes of data throws rather than truncating.
    EXPECT_THROW(reg.ReadBinaryData("Filter", small, sizeof small), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Text"), ERegistryException);
    // A missing value reports a size of -1 rather than throwing.
    EXPECT_EQ(reg.GetDataSize("Missing"), -1);

    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    TStringList names;
    // Only direct children of \Software are listed, so there is one name.
    reg.GetKeyNames(&names);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names.Get(0), "Karomil Reports");
    // DeleteKey takes a name relative to the open key and removes Preview with it.
    EXPECT_TRUE(reg.DeleteKey("Karomil Reports"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Karomil Reports\\Preview"));
}

TEST_F(SettingsTest, OtherRootsDoNotOpen) {
    TRegistry reg;
    // For each of these roots, even with create set to true, no key opens and none is reported.
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
        reg.SetRootKey(root);
        EXPECT_FALSE(reg.OpenKey("\\SOFTWARE\\ODBC", true));
        EXPECT_FALSE(reg.KeyExists("\\SOFTWARE"));
    }
}

TEST_F(SettingsTest, RegIniFileSectionsAreSubkeys) {
    TRegIniFile ini("\\Software\\Karomil Reports");
    ini.WriteInteger("Grid", "Width", 80);
    ini.WriteBool("\\Software\\VuzoVaruza\\MRUFont", "Used", true);
    ini.WriteString("Band\\Band3", "Caption", "Známky");
    EXPECT_EQ(ini.ReadInteger("grid", "width", 0), 80);
    EXPECT_TRUE(ini.ReadBool("\\Software\\VuzoVaruza\\MRUFont", "Used", false));
    EXPECT_EQ(ini.ReadString("Band\\Band3", "Caption", ""), "Známky");
    TStringList sections;
    ini.ReadSections(&sections);
    // "Band\Band3" adds only its top-level key, Band. The section that starts at the root is not
    // under the base key.
    EXPECT_EQ(sections.Count(), 2);  // Grid, Band
    ini.EraseSection("Band");
    // Erasing Band also removed its subkey Band3, so the default comes back.
    EXPECT_EQ(ini.ReadString("Band\\Band3", "Caption", "none"), "none");
    ini.UpdateFile();
    // The section header in the store file has no leading backslash.
    EXPECT_NE(ReadFile(TRegistry::StoreFileName()).find("[Software\\Karomil Reports\\Grid]"), std::string::npos);
}

}  // namespace
