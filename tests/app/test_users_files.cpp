// The folders the program writes into hold the user's own files: the data folder (a backup of
// the database beside it) and the folder an export goes to (the home folder with its hidden
// files). A start, an export and a template save there remove what a killed save of ours left
// behind, and nothing else, whatever its name.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/UFTisk.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/SaveTemp.h"
#include "report/core/frxReport.h"
#include "report/core/frxSafeSave.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxExportXLS.h"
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
            frxSaveFileSafely(fileName.string(), [&](TStream* out) {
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
        DataLeftover = KilledSave(Data("vysvedceni-predni.fr3"));
        HomeLeftover = KilledSave(fs::path(Home) / "karta.xlsx");
        MakeOld(DataLeftover);
        MakeOld(HomeLeftover);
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
    std::string Home;
    std::vector<fs::path> Theirs;
    fs::path DataLeftover, HomeLeftover;
};

TEST_F(UsersFilesTest, StartsExportsAndSavesRemoveOnlyWhatAKilledSaveOfOursLeft) {
    Start();
    ExpectTheirsKept("the start");
    EXPECT_FALSE(fs::exists(DataLeftover)) << "the data folder's leftover stayed after the start";
    EXPECT_TRUE(fs::exists(HomeLeftover)) << "a start cleans only the data folder";

    TModalScript halfYear;
    AnswerHalfYear(halfYear, 1, true);
    InPrintWindow(
        [&](TFTisk* f) {
            ASSERT_TRUE(f->frxReport1->LoadFromFile(TFTisk::TemplatePath(f->FormularFront->GetText())));
            ASSERT_TRUE(f->frxReport1->PrepareReport(true)) << f->frxReport1->ErrorList->Text();
            f->frxPDFExport1->SetShowDialog(false);
            f->frxPDFExport1->SetFileName(Home + "/karta.pdf");
            EXPECT_TRUE(f->frxReport1->PreviewPages()->Export(f->frxPDFExport1));
            ExpectTheirsKept("a PDF export");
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
    // Nothing but the files saved and the user's own.
    for (const auto& e : fs::directory_iterator(Home))
        EXPECT_EQ(e.path().filename().string().find(kSaveTempMarker), std::string::npos) << e.path();
}

}  // namespace
}  // namespace apptest
