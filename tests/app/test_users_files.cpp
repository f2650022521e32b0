// The folders the program writes into hold the user's own files: the data folder (a backup of
// the database beside it), the scripts' output folder "<documents>/Karomil", the settings folder
// and the folder an export goes to (the home folder with its hidden files). A start (in the
// folders the program itself saves into), an export and a template save there remove what a
// killed save of ours left behind, and nothing else, whatever its name: a file of ours that
// another process holds with a lock of any kind stays until it lets go.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/UFTisk.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/SaveTemp.h"
#include "report/core/frxReport.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxExportXLS.h"
#include "platform/settings/Registry.h"
#include "script/FileAccess.h"
#include "tests/common/UserHome.h"
#include "tests/app/CardFixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// A save of fileName killed half-way (kill -9) in a process of its own: what it leaves behind.
fs::path KilledSave(const fs::path& fileName) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            SaveStreamSafely(fileName.string(), [&](TStream* out) {
                out->WriteBuffer("%PDF-1.4 half", 13);
                char c = 'R';
                if (::write(ready[1], &c, 1) != 1) _exit(3);
                ::pause();
            });
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    fs::path left;
    for (const auto& e : fs::directory_iterator(fileName.parent_path()))
        if (e.path().filename().string().rfind("." + fileName.filename().string() + kSaveTempMarker, 0) == 0)
            left = e.path();
    EXPECT_FALSE(left.empty()) << "the killed save of " << fileName << " left nothing";
    return left;
}

// Another process holding each of `files` with a POSIX record lock (lockf), until Release.
class TLockfHolder {
public:
    explicit TLockfHolder(const std::vector<fs::path>& files) {
        EXPECT_EQ(::pipe(FReady), 0);
        EXPECT_EQ(::pipe(FGo), 0);
        FPid = ::fork();
        if (FPid == 0) {
            for (const fs::path& f : files) {
                const int fd = ::open(f.c_str(), O_RDWR | O_CLOEXEC);
                if (fd < 0 || ::lockf(fd, F_LOCK, 0) != 0) _exit(2);
            }
            char c = 'R';
            if (::write(FReady[1], &c, 1) != 1 || ::read(FGo[0], &c, 1) != 1) _exit(3);
            _exit(0);
        }
        char c = 0;
        EXPECT_EQ(::read(FReady[0], &c, 1), 1) << "the holder took no lock";
    }
    ~TLockfHolder() {
        Release();
        for (int fd : {FReady[0], FReady[1], FGo[0], FGo[1]}) ::close(fd);
    }
    void Release() {
        if (FPid <= 0) return;
        char c = 'G';
        EXPECT_EQ(::write(FGo[1], &c, 1), 1);
        int status = -1;
        EXPECT_EQ(::waitpid(FPid, &status, 0), FPid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        FPid = -1;
    }

private:
    pid_t FPid = -1;
    int FReady[2] = {-1, -1}, FGo[2] = {-1, -1};
};

// With KAROMIL_SHOW_FOLDERS set, the folder's listing, for a person to look at.
void ShowFolder(const std::string& folder, const char* when) {
    if (!std::getenv("KAROMIL_SHOW_FOLDERS")) return;
    std::printf("--- %s: ls -la %s\n", when, folder.c_str());
    std::fflush(stdout);
    if (std::system(("ls -la --time-style=long-iso '" + folder + "'").c_str()) != 0) ADD_FAILURE() << "ls";
}

// Written an hour ago: before this program started, as by an earlier run or another program.
void MakeOld(const fs::path& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

class UsersFilesTest : public FilledCardTest {
protected:
    void PrepareDatabase() override {
        FilledCardTest::PrepareDatabase();
        Home = Folder + "/domov";
        fs::create_directory(Home);
        for (const fs::path& f : {Data(".vys.mdb.zaloha"), Data(".vysvedceni-predni.fr3.a1B2c3"),
                 Data(".opis-predni.fr3.Xy12Z9"), fs::path(Home) / ".bashrc.backup",
                 fs::path(Home) / ".karta.pdf.a1B2c3", fs::path(Home) / ".profile.zaloha"}) {
            std::ofstream(f) << "the user's own";
            MakeOld(f);
            Theirs.push_back(f);
        }
        // Other makers' files in the scripts' output folder and beside the settings.
        ScriptFolder = fsScriptOutputFolder();
        SettingsFolder = fs::path(TRegistry::StoreFileName()).parent_path();
        fs::create_directories(ScriptFolder);
        fs::create_directories(SettingsFolder);
        for (const fs::path& f : {ScriptFolder / "vypis.txt", ScriptFolder / ".vypis.txt.karomil-save",
                 ScriptFolder / ".vypis.txt.a1B2c3", SettingsFolder / ".registry.ini.Qt1234"}) {
            std::ofstream(f) << "the user's own";
            MakeOld(f);
            Theirs.push_back(f);
        }
        DataLeftover = KilledSave(Data("vysvedceni-predni.fr3"));
        HomeLeftover = KilledSave(fs::path(Home) / "karta.xlsx");
        StartLeftovers = {KilledSave(ScriptFolder / "vypis.txt"), KilledSave(SettingsFolder / "registry.ini")};
        for (const fs::path& f : {DataLeftover, HomeLeftover, StartLeftovers[0], StartLeftovers[1]}) MakeOld(f);
        // Marked as ours and old, but held by another process's lockf: not a leftover.
        for (const fs::path& f :
            {Data(".vysvedceni-zadni.fr3.karomil-save-Lk7q2W"), fs::path(Home) / ".karta.pdf.karomil-save-Lk3x9P"}) {
            std::ofstream(f) << "held";
            MakeOld(f);
            Held.push_back(f);
        }
        Holder = std::make_unique<TLockfHolder>(Held);
    }
    fs::path Data(const std::string& name) const { return fs::path(Folder) / name; }
    void ExpectTheirsKept(const char* after) {
        for (const fs::path& f : Theirs) {
            std::ifstream in(f);
            std::string text;
            std::getline(in, text);
            EXPECT_EQ(text, "the user's own") << f << " after " << after;
        }
    }
    testhome::TUserHome User;  // its documents and settings folders, made before the program starts
    std::string Home;
    fs::path ScriptFolder, SettingsFolder;
    std::vector<fs::path> Theirs;
    fs::path DataLeftover, HomeLeftover;
    std::vector<fs::path> StartLeftovers;  // a killed script save's and a killed settings save's
    std::vector<fs::path> Held;
    std::unique_ptr<TLockfHolder> Holder;
};

TEST_F(UsersFilesTest, StartsExportsAndSavesRemoveOnlyWhatAKilledSaveOfOursLeft) {
    ShowFolder(Folder, "the data folder before the start");
    ShowFolder(Home, "the export folder before the export");
    Start();
    ShowFolder(Folder, "the data folder after the start");
    ExpectTheirsKept("the start");
    EXPECT_TRUE(fs::exists(Held[0])) << "a file another process holds with lockf went at the start";
    EXPECT_FALSE(fs::exists(DataLeftover)) << "the data folder's leftover stayed after the start";
    for (const fs::path& f : StartLeftovers) EXPECT_FALSE(fs::exists(f)) << f << " stayed after the start";
    EXPECT_TRUE(fs::exists(HomeLeftover)) << "a start cleans only the folders the program itself saves into";

    TModalScript halfYear;
    AnswerHalfYear(halfYear, 1, true);
    InPrintWindow(
        [&](TFTisk* f) {
            ASSERT_TRUE(f->frxReport1->LoadFromFile(TFTisk::TemplatePath(f->FormularFront->GetText())));
            ASSERT_TRUE(f->frxReport1->PrepareReport(true)) << f->frxReport1->ErrorList->Text();
            f->frxPDFExport1->SetShowDialog(false);
            f->frxPDFExport1->SetFileName(Home + "/karta.pdf");
            EXPECT_TRUE(f->frxReport1->PreviewPages()->Export(f->frxPDFExport1));
            ShowFolder(Home, "the export folder after a PDF export");
            ExpectTheirsKept("a PDF export");
            EXPECT_TRUE(fs::exists(Held[1])) << "a file another process holds with lockf went at an export";
            f->frxXLSExport1->SetShowDialog(false);
            f->frxXLSExport1->ShowProgress = false;
            f->frxXLSExport1->SetFileName(Home + "/karta.xlsx");
            EXPECT_TRUE(f->frxReport1->PreviewPages()->Export(f->frxXLSExport1));
            ExpectTheirsKept("an Excel export");
            EXPECT_FALSE(fs::exists(HomeLeftover)) << "the killed export's leftover stayed";
            f->frxReport1->SaveToFile(Data("vysvedceni-predni.fr3").string());
            ExpectTheirsKept("a template save");
        },
        halfYear);
    EXPECT_TRUE(fs::exists(Home + "/karta.pdf"));
    EXPECT_TRUE(fs::exists(Home + "/karta.xlsx"));
    for (const fs::path& f : Held) EXPECT_TRUE(fs::exists(f)) << f << " went while held";
    // Once the holder lets go, the next clean takes them.
    Holder->Release();
    RemoveStaleSaves(Home);
    RemoveStaleSaves(Folder);
    ShowFolder(Home, "the export folder after the holder let go and the next clean");
    for (const fs::path& f : Held) EXPECT_FALSE(fs::exists(f)) << f << " stayed once let go";
    // Nothing but the files saved and the user's own.
    for (const auto& e : fs::directory_iterator(Home))
        EXPECT_EQ(e.path().filename().string().find(kSaveTempMarker), std::string::npos) << e.path();
}

}  // namespace
}  // namespace apptest
