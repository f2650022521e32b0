// The user's own files: where their dialogs start (the documents folder, then where the user
// chose last, never the current folder, which is the program's data folder), and opening a
// document with the desktop's opener, or saying in Czech what the system lacks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gui/Dialogs.h"
#include "platform/gui/Shell.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "tests/common/UserHome.h"

namespace {

namespace fs = std::filesystem;

TEST(UserFilesTest, DialogsStartInTheDocumentsThenWhereTheUserChoseLast) {
    TestKit::EnsureApplication();
    testhome::TUserHome home;
    // The program's current folder is its data folder: no dialog here starts in it.
    home.RunInDataFolder();
    const std::string chosen = home.Home + "Vysvědčení 2025/", own = home.Home + "vlastní/";
    fs::create_directories(chosen);
    fs::create_directories(own);

    std::string startedIn, answer;  // an empty answer cancels
    SetDialogHook([&](TDialogCall& call) {
        startedIn = call.InitialDir;
        call.Accepted = !answer.empty();
        call.Value = answer;
    });
    auto unhook = OnScopeExit([] { SetDialogHook(nullptr); });
    TSaveDialog save(nullptr);
    TOpenDialog open(nullptr);
    TSaveDialog withFolder(nullptr);
    withFolder.SetInitialDir(own);
    struct Step {
        const char* What;
        TOpenDialog* Dialog;
        std::string Answer;
        std::string StartsIn;
    };
    const Step steps[] = {
        {"first save, cancelled", &save, "", home.Documents},
        {"a cancelled one changed nothing", &open, "", home.Documents},
        {"a file chosen in another folder", &save, chosen + "karta.pdf", home.Documents},
        {"another dialog starts there", &open, "", chosen},
        {"a dialog's own folder wins", &withFolder, own + "x.fs3", own},
        {"and became the last one chosen", &save, "", own},
    };
    for (const Step& s : steps) {
        answer = s.Answer;
        EXPECT_EQ(ExecuteForUserFiles(*s.Dialog), !s.Answer.empty()) << s.What;
        EXPECT_EQ(startedIn, s.StartsIn) << s.What;
    }
    // The dialogs keep their own folders: only a showing starts elsewhere.
    EXPECT_EQ(save.GetInitialDir(), "");
    EXPECT_EQ(withFolder.GetInitialDir(), own);
    // A folder that is gone is not offered again.
    fs::remove_all(own);
    answer.clear();
    ExecuteForUserFiles(open);
    EXPECT_EQ(startedIn, home.Documents);
}

// Without the documents folder the desktop names, the home folder.
TEST(UserFilesTest, WithoutADocumentsFolderTheHome) {
    TestKit::EnsureApplication();
    struct Case {
        const char* What;
        const char* UserDirs;  // nullptr: no user-dirs.dirs
        bool MakeDocuments;  // ~/Documents
        const char* StartsIn;  // below the home
    };
    const Case cases[] = {
        {"named and made", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n", false, "Dokumenty/"},
        {"named, but not there", "XDG_DOCUMENTS_DIR=\"$HOME/Doklady\"\n", false, ""},
        {"the home named", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", false, ""},
        {"no list, Documents there", nullptr, true, "Documents/"},
        {"no list, no Documents", nullptr, false, ""},
    };
    for (const Case& c : cases) {
        testhome::TUserHome home;
        fs::remove(home.Home + ".config/user-dirs.dirs");
        if (c.UserDirs) std::ofstream(home.Home + ".config/user-dirs.dirs") << c.UserDirs;
        if (c.MakeDocuments) fs::create_directories(home.Home + "Documents");
        EXPECT_EQ(UserFilesDir(), home.Home + c.StartsIn) << c.What;
    }
}

// The stand-in opener notes what it was given; a system without one is said in Czech, with the
// package that brings it.
TEST(UserFilesTest, OpeningADocumentSaysWhatTheSystemLacks) {
    TestKit::EnsureApplication();
    testhome::TUserHome home;
    SetShellLauncher(nullptr);  // the real opener, found on the PATH
    const std::string file = home.Documents + "Horák Adam – vysvědčení.pdf";
    std::ofstream(file) << "%PDF-1.3\n";

    home.WithoutOpener();
    EXPECT_EQ(ShellOpenDocument(file),
        "v systému chybí program xdg-open (balíček xdg-utils), který soubory otevírá v programech k tomu určených");
    home.WithStandInOpener();
    EXPECT_EQ(ShellOpenDocument(home.Documents + "chybí.pdf"), "soubor neexistuje nebo to není dokument");
    EXPECT_EQ(ShellOpenDocument(file), "");
    EXPECT_TRUE(TestKit::WaitFor([&] { return !home.Opened().empty(); })) << "the opener never ran";
    EXPECT_EQ(home.Opened(), file);
}

}  // namespace
