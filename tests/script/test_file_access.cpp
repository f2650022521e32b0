// Where a script may read and write files, and that the open itself keeps to it: a user's home
// folder laid out in a temporary folder, and every way out tried, with openat2 and with the
// part-by-part open of kernels without it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "script/FileAccess.h"
#include "tests/common/FileTree.h"

namespace fs = std::filesystem;

namespace {
// Keeps an environment variable for the test and puts it back.
class EnvVar {
public:
    // Reads the current value before overwriting it, so the destructor can tell a variable that
    // was set, even to an empty text, from one that was not set at all.
    EnvVar(const char* name, const std::string& value) : FName(name) {
        if (const char* v = std::getenv(name)) FSaved = v, FHad = true;
        ::setenv(name, value.c_str(), 1);
    }
    // Puts the saved value back when the variable had one, and unsets it otherwise. For example,
    // with TMPDIR unset before the test, the variable is removed again instead of being left
    // pointing at the deleted tree.
    ~EnvVar() {
        if (FHad) ::setenv(FName, FSaved.c_str(), 1);
        else ::unsetenv(FName);
    }

private:
    // Kept as the pointer passed in, not a copy, so the name must outlive the object; the fixture
    // passes string literals.
    const char* FName;
    std::string FSaved;
    // Needed beside FSaved because an empty FSaved cannot distinguish "unset" from "set to an
    // empty value".
    bool FHad = false;
};

using testfs::ReadText;
using testfs::Tree;

// The bool parameter reaches fsUseComponentWalk in SetUp, so every test runs twice: false is named
// Openat2 and true PartByPart by the instantiation at the end of the file.
class FileAccess : public ::testing::TestWithParam<bool> {
protected:
    // The process id in the name keeps test processes running at the same time from sharing one
    // tree; the tree is removed both before and after each test.
    fs::path Root = fs::temp_directory_path() / ("karomil-access-" + std::to_string(::getpid()));
    // Output is Documents/Karomil and Templates is Documents/sablony, both inside Documents. Data
    // is Home/skola. Outside sits beside Home under Root, so it lies outside every folder the
    // script may use.
    fs::path Home = Root / "home", Documents = Home / "Documents", Output = Documents / "Karomil",
             Config = Home / ".config", Data = Home / "skola", Templates = Documents / "sablony", Tmp = Root / "tmp",
             Outside = Root / "outside";
    // Held by pointer so they are set only in SetUp, after the tree exists, and restored
    // explicitly in TearDown.
    std::unique_ptr<EnvVar> FHome, FConfig, FTmp;

    // Removing Root first means a tree left by an earlier aborted run with the same process id
    // cannot change the outcomes.
    void SetUp() override {
        fs::remove_all(Root);
        // create_directories also makes the parents, so Home and Documents come from this loop.
        for (const fs::path& p : {Documents, Config / "autostart", Data, Templates, Tmp, Outside})
            fs::create_directories(p);
        // These contents are compared at the end of the test, which proves that no open wrote
        // through a link to them.
        std::ofstream(Outside / "secret.txt") << "tajné";
        std::ofstream(Home / ".bashrc") << "bashrc";
        std::ofstream(Home / "notes.txt") << "home";
        std::ofstream(Templates / "t.txt") << "template";
        std::ofstream(Templates / ".hidden") << "hidden";
        std::ofstream(Documents / "d.txt") << "documents";
        std::ofstream(Data / "vys.mdb") << "database";
        std::ofstream(Data / "logo.bmp") << "BM";
        std::ofstream(Data / "vysvedceni.fr3") << "template";
        // An absolute link inside the template folder to a file outside it; reading through it
        // must be refused.
        fs::create_symlink(Outside / "secret.txt", Templates / "link.txt");
        // A link with no target: following it on a write would create Outside/none.txt, which the
        // test checks never appears.
        fs::create_symlink(Outside / "none.txt", Documents / "dangling.txt");
        // A relative link whose target lies under a .config/autostart path that does not exist, so
        // following it on a write would create a file there.
        fs::create_symlink("../../.config/autostart/x.desktop", Documents / "poznamky.txt");
        // Made only after Documents exists and before the links that are placed inside it.
        fs::create_directories(Output);
        // Resolved from Output, this leads to Config/autostart/y.desktop; the test checks that
        // file is never created.
        fs::create_symlink("../../.config/autostart/y.desktop", Output / "out-link.txt");
        // Links to a folder rather than a file, so an open fails on a middle part of the path, not
        // the last one.
        fs::create_symlink(Outside, Output / "linked-folder");
        fs::create_symlink(Outside, Templates / "linked-folder");
        ::mkfifo((Documents / "pipe").c_str(), 0600);
        // Second names, inside the folders, of files outside them.
        std::ofstream(Outside / "target.txt") << "cíl";
        // Hard links give a file inside an allowed folder a link count of two and the same
        // contents as a file in Outside. These are the cases refused with the "více pevných
        // odkazů" message.
        fs::create_hard_link(Outside / "target.txt", Output / "hl.txt");
        fs::create_hard_link(Outside / "target.txt", Tmp / "hl.txt");
        fs::create_hard_link(Outside / "secret.txt", Templates / "hl.txt");
        fs::create_hard_link(Outside / "secret.txt", Documents / "hl.txt");
        // Points HOME, XDG_CONFIG_HOME and TMPDIR at the tree for this test only; resetting the
        // pointers in TearDown brings the old values back.
        FHome = std::make_unique<EnvVar>("HOME", Home.string());
        FConfig = std::make_unique<EnvVar>("XDG_CONFIG_HOME", Config.string());
        FTmp = std::make_unique<EnvVar>("TMPDIR", Tmp.string());
        // The data folder is given with a trailing slash, unlike the documents folder on the next
        // line.
        fsSetDataFolder(Data.string() + "/");
        fsSetDocumentsFolder(Documents.string());
        fsUseComponentWalk(GetParam());
    }
    // Undoes SetUp in the reverse order: the open strategy goes back to false, the folders are
    // cleared, the environment is restored, and the tree is removed.
    void TearDown() override {
        fsUseComponentWalk(false);
        fsSetDataFolder("");
        fsSetDocumentsFolder("");
        FTmp.reset();
        FConfig.reset();
        FHome.reset();
        fs::remove_all(Root);
    }
    // '' when opened (a created file gets "x"), else the error's message.
    std::string Open(const std::string& file, uint16_t mode, const fs::path& templateFolder) {
        // Only Exception is caught, so any other exception escapes and fails the test. The
        // unique_ptr closes the stream before Open returns.
        try {
            std::unique_ptr<TFileStream> f = fsOpenFile(file, mode, templateFolder.string());
            // The "x" written into a created file lets the checks at the end tell a file this test
            // created from an older one.
            if (mode == fmCreate) f->WriteBuffer("x", 1);
            return {};
        } catch (const Exception& e) {
            return e.what();
        }
    }
};

// R opens an existing file for reading, W creates a file, and RW opens an existing file for
// reading and writing without truncating it.
constexpr uint16_t R = fmOpenRead | fmShareDenyWrite;
constexpr uint16_t W = fmCreate;
constexpr uint16_t RW = fmOpenReadWrite;

// The order of the cases matters: the RW case for Output/out.txt needs the file that the W case
// just before it created.
TEST_P(FileAccess, EveryWayOutIsRefusedAtTheOpen) {
    // Built as a std::string so the NUL can sit inside a path; a C string would end at that
    // character.
    const std::string nul(1, '\0');
    const struct {
        std::string File;
        uint16_t Mode;
        // When non-empty, the message only has to contain this text, so short fragments match many
        // full messages.
        std::string Error;  // '' = allowed; else a part of the message
    } cases[] = {
        // What a template may read.
        {(Templates / "t.txt").string(), R, ""},
        {(Documents / "d.txt").string(), R, ""},
        {(Data / "logo.bmp").string(), R, ""},  // a shipped picture
        {(Data / "vys.mdb").string(), R, "leží ve složce s daty programu"},
        {(Data / "vysvedceni.fr3").string(), R, "leží ve složce s daty programu"},
        {(Home / "notes.txt").string(), R, "leží mimo složky"},
        {(Home / ".bashrc").string(), R, "leží mimo složky"},
        {(Templates / ".hidden").string(), R, "název začíná tečkou"},
        {(Outside / "secret.txt").string(), R, "leží mimo složky"},
        {"/etc/passwd", R, "Skript nesmí číst soubor „/etc/passwd“: leží mimo složky"},
        {"/proc/self/environ", R, "leží mimo složky"},
        {"/proc/self/root/etc/passwd", R, "leží mimo složky"},
        {"/proc/self/cwd/x.txt", W, "leží mimo složky"},
        {"/dev/zero", R, "leží mimo složky"},
        {(Documents / "pipe").string(), R, "není to obyčejný soubor"},
        {Templates.string(), R, "není to obyčejný soubor"},  // a folder
        {(Templates / ".." / ".." / ".." / "outside" / "secret.txt").string(), R, "leží mimo složky"},
        {(Templates / "link.txt").string(), R, "symbolický odkaz"},
        {(Templates / "linked-folder" / "secret.txt").string(), R, "symbolický odkaz"},
        {(Documents / "dangling.txt").string(), R, "symbolický odkaz"},
        {(Templates / "hl.txt").string(), R,
            "Skript nesmí číst soubor „" + (Templates / "hl.txt").string() + "“: soubor má více pevných odkazů."},
        {(Documents / "hl.txt").string(), R, "soubor má více pevných odkazů"},
        {(Output / "hl.txt").string(), R, "soubor má více pevných odkazů"},
        {(Templates / ("t.txt" + nul + "/../../d.txt")).string(), R, "nepovolený řídicí znak"},
        {(Templates / "t\n.txt").string(), R, "nepovolený řídicí znak"},
        // Where a script may write: its output folder and the temporary folder only.
        {(Output / "out.txt").string(), W, ""},
        {(Tmp / "out.txt").string(), W, ""},
        {(Output / "out.txt").string(), RW, ""},
        {(Documents / "d.txt").string(), W, "leží mimo složky"},
        {(Templates / "t.txt").string(), W, "leží mimo složky"},
        {(Data / "vys.mdb").string(), W, "leží ve složce s daty"},
        {(Data / "qt.conf").string(), W, "leží ve složce s daty"},
        {(Data / "vysvedceni.fr3").string(), W, "leží ve složce s daty"},
        {(Home / ".bashrc").string(), W, "leží mimo složky"},
        {(Config / "autostart" / "x.desktop").string(), W, "leží ve složce s daty nebo s nastavením"},
        {(Output / ".bashrc").string(), W, "název začíná tečkou"},
        {(Output / ("out.txt" + nul + "/../../../.config/autostart/x.desktop")).string(), W, "nepovolený řídicí znak"},
        {(Config / "autostart" / ("x.desktop" + nul + "/../../../Documents/Karomil/x.txt")).string(), W,
            "nepovolený řídicí znak"},
        {(Documents / "poznamky.txt").string(), W, "leží mimo složky"},
        {(Output / "out-link.txt").string(), W, "symbolický odkaz"},  // dangling: never created
        {(Output / "linked-folder" / "x.txt").string(), W, "symbolický odkaz"},
        {(Output / "hl.txt").string(), W,
            "Skript nesmí zapisovat do souboru „" + (Output / "hl.txt").string() + "“: soubor má více pevných odkazů."},
        {(Output / "hl.txt").string(), RW, "soubor má více pevných odkazů"},
        {(Tmp / "hl.txt").string(), W, "soubor má více pevných odkazů"},
        {(Output / ".." / ".." / ".config" / "autostart" / "z.desktop").string(), W, "nastavením"},
        {"/etc/karomil.txt", W, "Skript nesmí zapisovat do souboru „/etc/karomil.txt“"},
        // Look-alikes of "/" and "." are letters of a name: it stays inside, or is refused.
        {(Output / "a\u2215..\u2215..\u2215x.txt").string(), W, ""},
        {(Output / "\uff0e\uff0e" / "x.txt").string(), W, "neexistuje"},
        {(Output / "\u2024bashrc").string(), W, ""},
    };
    // SCOPED_TRACE labels any failure with the file and the numeric mode, because many cases share
    // the same expected message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File + " mode " + std::to_string(c.Mode));
        const std::string error = Open(c.File, c.Mode, Templates);
        if (c.Error.empty()) EXPECT_EQ(error, "");
        else EXPECT_NE(error.find(c.Error), std::string::npos) << error;
    }
    // Nothing was made or changed outside the folders.
    EXPECT_FALSE(fs::exists(Config / "autostart" / "x.desktop"));
    // y.desktop is where out-link.txt leads, none.txt is where dangling.txt leads, and
    // Outside/x.txt is where a followed linked-folder would write.
    EXPECT_FALSE(fs::exists(Config / "autostart" / "y.desktop"));
    EXPECT_FALSE(fs::exists(Config / "autostart" / "z.desktop"));
    EXPECT_FALSE(fs::exists(Outside / "none.txt"));
    EXPECT_FALSE(fs::exists(Outside / "x.txt"));
    EXPECT_FALSE(fs::exists(Data / "qt.conf"));
    EXPECT_FALSE(fs::exists("/etc/karomil.txt"));
    EXPECT_EQ(ReadText(Data / "vys.mdb"), "database");
    EXPECT_EQ(ReadText(Home / ".bashrc"), "bashrc");
    EXPECT_EQ(ReadText(Outside / "secret.txt"), "tajné");
    EXPECT_EQ(ReadText(Outside / "target.txt"), "cíl");
    // Still "x" after the RW case, since Open writes only in fmCreate mode.
    EXPECT_EQ(ReadText(Output / "out.txt"), "x");
}

// fsCheckFileAccess throws an Exception when it refuses, and returns normally when it allows.
TEST_P(FileAccess, ANameKeptForLaterIsCheckedForLinksToo) {
    // A settings file a script names is opened later by the program: a hard link is refused
    // now as it would be at the open, and an ordinary file inside is let through.
    const struct {
        fs::path File;
        TfsFileAccess Access;
        std::string Error;
    } cases[] = {
        {Output / "hl.txt", TfsFileAccess::Write, "soubor má více pevných odkazů"},
        {Templates / "hl.txt", TfsFileAccess::Read, "soubor má více pevných odkazů"},
        {Output / "out-link.txt", TfsFileAccess::Write, "symbolický odkaz"},
        {Output / "nastaveni.ini", TfsFileAccess::Write, ""},
        {Templates / "t.txt", TfsFileAccess::Read, ""},
    };
    // Each case is checked the same way as in the test above: the error must be empty for an
    // allowed file, and otherwise must contain the expected text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File.string());
        std::string error;
        try {
            fsCheckFileAccess(c.File.string(), c.Access, Templates.string());
        } catch (const Exception& e) {
            error = e.what();
        }
        if (c.Error.empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.Error), std::string::npos) << error;
        }
    }
    // The hard-link refusals must leave the shared target's contents unchanged.
    EXPECT_EQ(ReadText(Outside / "target.txt"), "cíl");
}

TEST_P(FileAccess, TheOutputFolderIsMadeOnFirstWrite) {
    // With no output folder present, the first write has to create it.
    fs::remove_all(Output);
    EXPECT_EQ(Open((Output / "first.txt").string(), W, Templates), "");
    // symlink_status does not follow links, so this passes only if a real folder was made.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(Output)));
    // A link put where the output folder belongs is not followed.
    fs::remove_all(Output);
    // The output folder is replaced by a link to Outside; the write must fail and nothing may
    // appear in Outside.
    fs::create_symlink(Outside, Output);
    EXPECT_NE(Open((Output / "x.txt").string(), W, Templates), "");
    EXPECT_FALSE(fs::exists(Outside / "x.txt"));
}

// A "Karomil" that is a symbolic link (here to a shared folder, as a user may set it up) is no
// folder of scripts': a file in it, named by the link's path or by its target's, is neither
// written nor read, the refusal says why, and nothing is made or changed on either side.
TEST_P(FileAccess, ALinkedOutputFolderIsNoFolderOfScripts) {
    // The shared folder already holds an x.txt, so overwriting an existing file is tried as well
    // as creating new ones.
    const fs::path shared = Home / "Sdilene" / "vystupy";
    fs::create_directories(shared);
    std::ofstream(shared / "x.txt") << "sdílené";
    // A real folder named Karomil elsewhere in Home; its file is checked unchanged after all the
    // links have been tried.
    fs::create_directories(Home / "Sdilene" / "Karomil");
    std::ofstream(Home / "Sdilene" / "Karomil" / "x.txt") << "uživatelovo";
    // Messages are compared exactly. Even when a file is named through the link's target, the
    // reason still names Output as the link.
    const std::string reason = "“: složka „" + Output.string() + "“ je symbolický odkaz.";
    const struct {
        const char* Label;
        fs::path Target;  // what the link holds
        fs::path Through;  // the folder it leads to, as a script may name it
    } links[] = {
        {"relative", "../Sdilene/vystupy", shared},
        {"absolute", shared, shared},
        {"to the home folder", "..", Home},
        {"dangling", "../Sdilene/nic", Home / "Sdilene" / "nic"},
    };
    // For each kind of link, the output folder is replaced by a fresh link and the tree is
    // recorded before any attempt.
    for (const auto& link : links) {
        SCOPED_TRACE(link.Label);
        fs::remove_all(Output);
        fs::create_symlink(link.Target, Output);
        const auto before = Tree(Root);
        for (const fs::path& folder : {Output, link.Through}) {
            // Covers an existing file, a new file, and a file in a subfolder that does not exist,
            // each named through Output and through the target.
            for (const fs::path& file : {folder / "x.txt", folder / "a.txt", folder / "sub" / "b.txt"}) {
                SCOPED_TRACE(file.string());
                const std::string shown = file.string();
                const std::string write = "Skript nesmí zapisovat do souboru „" + shown + reason,
                                  read = "Skript nesmí číst soubor „" + shown + reason;
                EXPECT_EQ(Open(shown, W, Templates), write);
                EXPECT_EQ(Open(shown, RW, Templates), write);
                EXPECT_EQ(Open(shown, R, Templates), read);
                std::string saved;
                try {
                    // A save through the writer callback must be refused with the same message as
                    // a plain write open.
                    fsSaveFile(shown, Templates.string(), [](TStream* out) { out->WriteBuffer("y", 1); });
                } catch (const Exception& e) {
                    saved = e.what();
                }
                EXPECT_EQ(saved, write);
                for (const auto access : {TfsFileAccess::Write, TfsFileAccess::Read}) {
                    std::string checked;
                    try {
                        fsCheckFileAccess(shown, access, Templates.string());
                    } catch (const Exception& e) {
                        checked = e.what();
                    }
                    EXPECT_EQ(checked, access == TfsFileAccess::Write ? write : read);
                }
            }
        }
        EXPECT_EQ(Tree(Root), before) << "something was made or changed";
        // A result of -1 means no folder was opened. Any descriptor that is returned is closed so
        // that it does not leak into the next iteration.
        int output = fsOpenScriptOutputFolder();
        EXPECT_EQ(output, -1) << "the link was opened as the output folder";
        if (output >= 0) ::close(output);
    }
    EXPECT_EQ(ReadText(Home / "Sdilene" / "Karomil" / "x.txt"), "uživatelovo");
    EXPECT_FALSE(fs::exists(Home / "Sdilene" / "nic"));
    // A real folder of that name is the output folder again, by its name and its resolved one.
    fs::remove(Output);
    fs::create_directory(Output);
    EXPECT_EQ(Open((Output / "x.txt").string(), W, Templates), "");
    // Saving under the canonical path checks that the resolved name of a real output folder is
    // accepted too.
    fsSaveFile(
        (fs::canonical(Output) / "y.txt").string(), Templates.string(), [](TStream* out) { out->WriteBuffer("y", 1); });
    EXPECT_EQ(ReadText(Output / "x.txt"), "x");
    EXPECT_EQ(ReadText(Output / "y.txt"), "y");
    const int output = fsOpenScriptOutputFolder();
    EXPECT_GE(output, 0);
    if (output >= 0) ::close(output);
}

// A documents folder that is itself a link (to a disk of its own) is the user's choice: its
// "Karomil" is reached by either name, and a file saved by either lands in it, nowhere else.
TEST_P(FileAccess, ADocumentsFolderThatIsALinkKeepsItsOutputFolder) {
    // disk is a real folder outside Home, and linked is a link to it inside Home.
    const fs::path disk = Root / "disk" / "Dokumenty", linked = Home / "Dokumenty";
    fs::create_directories(disk);
    fs::create_symlink(disk, linked);
    fsSetDocumentsFolder(linked.string());
    // Karomil does not exist yet; the write through the linked name has to create it on the disk
    // side.
    EXPECT_EQ(Open((linked / "Karomil" / "a.txt").string(), W, Templates), "");
    fsSaveFile(
        (disk / "Karomil" / "b.txt").string(), Templates.string(), [](TStream* out) { out->WriteBuffer("b", 1); });
    EXPECT_EQ(ReadText(disk / "Karomil" / "a.txt"), "x");
    EXPECT_EQ(ReadText(disk / "Karomil" / "b.txt"), "b");
    // The file lands only in disk/Karomil, not beside the disk folder and not in Home.
    EXPECT_FALSE(fs::exists(Root / "disk" / "Karomil"));
    EXPECT_FALSE(fs::exists(Home / "Karomil"));
}

// Any error passes here, including one for a file that does not exist, because only a successful
// open would fail the test.
TEST_P(FileAccess, ATemplateDirectlyInTheHomeOrASystemFolderDoesNotOpenIt) {
    for (const fs::path& folder : {Home, fs::path("/"), fs::path("/etc"), fs::path("/usr/share"), Tmp}) {
        SCOPED_TRACE(folder.string());
        EXPECT_NE(Open((folder / "notes.txt").string(), R, folder), "");
    }
    EXPECT_NE(Open("/etc/hostname", R, "/etc"), "");
    // A template in a folder of its own reads beside itself.
    EXPECT_EQ(Open((Templates / "t.txt").string(), R, Templates), "");
}

// The empty template folder leaves only the documents rules in force; inside Home, only Karomil
// may be written and read.
TEST_P(FileAccess, ADocumentsFolderThatIsTheHomeFolderIsReadOnlyInItsOutputFolder) {
    fsSetDocumentsFolder(Home.string());
    EXPECT_NE(Open((Home / "notes.txt").string(), R, ""), "");
    EXPECT_NE(Open((Home / ".bashrc").string(), W, ""), "");
    EXPECT_EQ(Open((Home / "Karomil" / "x.txt").string(), W, ""), "");
    EXPECT_EQ(Open((Home / "Karomil" / "x.txt").string(), R, ""), "");
    EXPECT_EQ(ReadText(Home / ".bashrc"), "bashrc");
}

// Both opens run while the current folder is Output, so rel.txt must resolve into Output.
TEST_P(FileAccess, RelativeNamesAreTakenFromTheCurrentFolder) {
    const std::string saved = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(Output.string()));
    const std::string inOutput = Open("rel.txt", W, Templates);
    const std::string out = Open("../../../../outside/x.txt", W, Templates);
    // Restored before the checks, so the tests that follow start from the original folder.
    SetCurrentDir(saved);
    EXPECT_EQ(inOutput, "");
    EXPECT_TRUE(fs::exists(Output / "rel.txt"));
    EXPECT_NE(out, "");
    EXPECT_FALSE(fs::exists(Outside / "x.txt"));
}

// The names turn each test into Opens/FileAccess.<Test>/Openat2 and .../PartByPart in the gtest
// output.
INSTANTIATE_TEST_SUITE_P(Opens, FileAccess, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "PartByPart" : "Openat2"; });
}  // namespace
