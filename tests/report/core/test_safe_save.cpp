// Saving through a temporary file beside the target: what killed saves left behind goes when
// the folder is next written (and nothing else, whatever its name), a save in progress keeps
// its file, a file another program holds with a lock of any kind stays, a template script's
// saves are as safe as the program's own, and a disk that fills up is reported in words a user
// reads.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SaveTemp.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxClass.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "script/FileAccess.h"
#include "script/Interpreter.h"

namespace fs = std::filesystem;

namespace {
struct SaveFolder {
    fs::path Path = fs::temp_directory_path() / ("karomil-safesave-" + std::to_string(::getpid()));
    SaveFolder() { fs::create_directories(Path); }
    ~SaveFolder() { fs::remove_all(Path); }
    int Count() const { return int(std::distance(fs::directory_iterator(Path), fs::directory_iterator())); }
};

void WriteText(TStream* s, const std::string& text) { s->WriteBuffer(text.data(), int64_t(text.size())); }

// A file last written an hour ago: before this program started, as a leftover of an earlier run.
void MakeOld(const fs::path& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST(SafeSave, StaleLeftoversGoWhenTheFolderIsNextWritten) {
    SaveFolder dir;
    struct Case {
        const char* Name;
        bool Old, Locked, Stays;
        bool Lockf = false;  // held with a POSIX record lock rather than flock
    };
    const Case cases[] = {
        {".vysvedceni.fr3.karomil-save-a1B2c3", true, false, false},  // a killed save of the same file
        {".opis-zadni.fr3.karomil-save-ZZZZZZ", true, false, false},  // of another file of the folder
        {".Olga P. ..zkouška.pdf.karomil-save-x9Y8z7", true, false, false},  // of an export
        {".vysvedceni.fr3.karomil-save-a1B2c4", false, false, true},  // written since this program started
        {".vysvedceni.fr3.karomil-save-a1B2c5", true, true, true},  // a save that still writes it holds the lock
        {".vysvedceni.fr3.karomil-save-a1B2c6", true, true, true, true},  // another program's lockf
        // Files of the user and of other programs, however much they look like ours.
        {".vys.mdb.zaloha", true, false, true},
        {".bashrc.backup", true, false, true},
        {".vysvedceni.fr3.a1B2c3", true, false, true},
        {".vysvedceni.fr3.karomil-save-kratk", true, false, true},
        {".vysvedceni.fr3.karomil-save-a1B2-3", true, false, true},
        {"vysvedceni.fr3.karomil-save-a1B2c3", true, false, true},
        {".karomil-save-a1B2c3", true, false, true},
    };
    std::vector<int> locks;
    auto unlock = OnScopeExit([&] {
        for (int fd : locks) ::close(fd);
    });
    for (const Case& c : cases) {
        const fs::path file = dir.Path / c.Name;
        std::ofstream(file) << "half";
        if (c.Old) MakeOld(file);
        if (c.Locked) {
            locks.push_back(::open(file.c_str(), (c.Lockf ? O_RDWR : O_RDONLY) | O_CLOEXEC));
            ASSERT_EQ(c.Lockf ? ::lockf(locks.back(), F_LOCK, 0) : ::flock(locks.back(), LOCK_EX), 0);
        }
    }
    // A link to a file elsewhere is no file of ours either.
    const fs::path outside = dir.Path.string() + "-outside";
    std::ofstream(outside) << "keep";
    auto removeOutside = OnScopeExit([&] { fs::remove(outside); });
    fs::create_symlink(outside, dir.Path / ".odkaz.fr3.karomil-save-a1B2c3");
    fs::last_write_time(outside, fs::file_time_type::clock::now() - std::chrono::hours(1));

    const fs::path target = dir.Path / "novy.fr3";
    SaveStreamSafely(target.string(), [](TStream* s) { WriteText(s, "<?xml?>"); });
    EXPECT_TRUE(fs::exists(target));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.Path / c.Name), c.Stays) << c.Name;
    EXPECT_TRUE(fs::is_symlink(dir.Path / ".odkaz.fr3.karomil-save-a1B2c3"));
    EXPECT_TRUE(fs::exists(outside));
    // The same rule at the program's start, for its data folder.
    for (int fd : std::exchange(locks, {})) ::close(fd);
    RemoveStaleSaves(dir.Path.string());
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(dir.Path / c.Name), c.Stays && !c.Locked) << c.Name;  // the locking save has ended
}

// A save killed half-way (kill -9) leaves its temporary file; a save still writing is left
// alone by another save into the folder, and ends well.
TEST(SafeSave, AKilledSaveIsCleanedUpAndALiveOneIsLeftAlone) {
    SaveFolder dir;
    // Starts a save of name in a child process that stops half-way until told to go on.
    struct Saver {
        pid_t Pid = -1;
        int Go[2] = {-1, -1}, Ready[2] = {-1, -1};
    };
    auto start = [&](const std::string& name) {
        Saver s;
        EXPECT_EQ(::pipe(s.Go), 0);
        EXPECT_EQ(::pipe(s.Ready), 0);
        s.Pid = ::fork();
        if (s.Pid == 0) {
            try {
                SaveStreamSafely((dir.Path / name).string(), [&](TStream* out) {
                    WriteText(out, "<?xml version=\"1.0\"?>");
                    char c = 'R';
                    if (::write(s.Ready[1], &c, 1) != 1 || ::read(s.Go[0], &c, 1) != 1) _exit(3);
                    WriteText(out, "<TfrxReport/>");
                });
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
        char c = 0;
        EXPECT_EQ(::read(s.Ready[0], &c, 1), 1);
        return s;
    };
    auto tempOf = [&](const std::string& name) {
        for (const auto& e : fs::directory_iterator(dir.Path))
            if (e.path().filename().string().rfind("." + name + ".", 0) == 0) return e.path();
        return fs::path();
    };

    Saver killed = start("predni.fr3");
    ASSERT_EQ(::kill(killed.Pid, SIGKILL), 0);
    ASSERT_EQ(::waitpid(killed.Pid, nullptr, 0), killed.Pid);
    const fs::path left = tempOf("predni.fr3");
    ASSERT_FALSE(left.empty()) << "the killed save left nothing";

    Saver live = start("zadni.fr3");
    const fs::path writing = tempOf("zadni.fr3");
    ASSERT_FALSE(writing.empty());
    // Both as if from before this program started: only the lock tells them apart.
    MakeOld(left);
    MakeOld(writing);
    SaveStreamSafely((dir.Path / "opis.fr3").string(), [](TStream* s) { WriteText(s, "<?xml?>"); });
    EXPECT_FALSE(fs::exists(left)) << "the killed save's file stayed";
    EXPECT_TRUE(fs::exists(writing)) << "the file of a save in progress went";

    char go = 'G';
    ASSERT_EQ(::write(live.Go[1], &go, 1), 1);
    int status = -1;
    ASSERT_EQ(::waitpid(live.Pid, &status, 0), live.Pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(dir.Path / "zadni.fr3");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "<?xml version=\"1.0\"?><TfrxReport/>");
    EXPECT_EQ(dir.Count(), 2);  // opis.fr3 and zadni.fr3
    for (Saver* s : {&killed, &live})
        for (int fd : {s->Go[0], s->Go[1], s->Ready[0], s->Ready[1]}) ::close(fd);
}

// A write that falls short says why (here a file size limit; a full disk in the table of
// tests/report/output) and names the file.
TEST(SafeSave, AWriteFallingShortSaysWhyAndNamesTheFile) {
    SaveFolder dir;
    const fs::path target = dir.Path / "opis.fr3";
    std::ofstream(target) << "old";
    // Writes beyond a file size limit fall short.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    {
        auto* const savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        auto restore = OnScopeExit([&] {
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, savedSignal);
        });
        try {
            SaveStreamSafely(target.string(), [](TStream* s) { WriteText(s, std::string(100000, 'x')); });
            ADD_FAILURE() << "saved";
        } catch (const EWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Soubor „" + target.string() + "“ nebyl uložen: Soubor je příliš velký.");
        }
    }
    std::ifstream f(target);
    std::string text;
    f >> text;
    EXPECT_EQ(text, "old");
    EXPECT_EQ(dir.Count(), 1);
}
// A name that is a pipe (or a device: not tried here, where the tests run as root) is not
// replaced by the saved file.
TEST(SafeSave, OnlyARegularFileIsReplaced) {
    SaveFolder dir;
    const fs::path pipe = dir.Path / "roura.fr3";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    try {
        SaveStreamSafely(pipe.string(), [](TStream* s) { WriteText(s, "<?xml?>"); });
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Soubor „" + pipe.string() + "“ nebyl uložen: není to obyčejný soubor.");
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(dir.Count(), 1);  // the pipe
}

// Sound: a template's script saves as the program does, so a run killed half-way leaves the old
// file whole. The run is killed by the system in the middle of writing: a file size limit whose
// signal ends the process (no clock, no hook).
TEST(SafeSave, AScriptsSaveKilledHalfWayLeavesTheOldFileWhole) {
    // The report's classes in scripts (another suite may have shut the script engine down).
    frx::Startup();
    if (!fsGlobalUnit()) script::Startup();
    SaveFolder dir;
    const fs::path documents = dir.Path / "Dokumenty", output = documents / "Karomil";
    fs::create_directories(output);
    fsSetDocumentsFolder(documents.string());
    auto restore = OnScopeExit([] { fsSetDocumentsFolder(""); });
    const struct {
        const char* Binding;
        const char* File;
        std::string Statement;
    } bindings[] = {
        {"TStringList.SaveToFile", "seznam.txt",
            "l := TStringList.Create; for i := 1 to 2000 do l.Add('Jiří Novák, 8.A, výborný'); l.SaveToFile('" +
                (output / "seznam.txt").string() + "'); l.Free;"},
        {"Report.SaveToFile", "sablona.fr3", "Report.SaveToFile('" + (output / "sablona.fr3").string() + "');"},
    };
    auto run = [](const std::string& statement) {
        TfrxReport report;
        report.GetEngineOptions()->SilentMode = true;
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page1");
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData1");
        band->SetRowCount(1);
        // Long enough that the saved template passes the size limit below.
        report.GetScriptText()->SetText("var i: Integer; l: TStringList;\r\nbegin\r\n  " + statement + "\r\nend.");
        for (int i = 0; i < 50; ++i) report.GetScriptText()->Add("// " + std::string(100, 'x'));
        const bool ok = report.PrepareReport(true);
        return ok ? std::string() : report.ErrorList->Text();
    };
    for (const auto& b : bindings) {
        SCOPED_TRACE(b.Binding);
        const fs::path target = output / b.File;
        std::ofstream(target) << "the old file";
        const pid_t pid = ::fork();
        if (pid == 0) {
            struct rlimit none {
            }, small{};
            small.rlim_cur = small.rlim_max = 1024;
            ::setrlimit(RLIMIT_CORE, &none);
            std::signal(SIGXFSZ, SIG_DFL);
            ::setrlimit(RLIMIT_FSIZE, &small);
            const std::string errors = run(b.Statement);
            std::fprintf(stderr, "%s", errors.c_str());
            _exit(errors.empty() ? 0 : 1);  // not killed: the save wrote less than the limit, or failed
        }
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the run was not killed: " << status;
        std::ifstream in(target);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "the old file") << "the killed save cut the old file";
        fs::path left;
        for (const auto& e : fs::directory_iterator(output))
            if (e.path().filename().string().rfind(std::string(".") + b.File + kSaveTempMarker, 0) == 0)
                left = e.path();
        ASSERT_FALSE(left.empty()) << "the killed save left no temporary file";
        // As from an earlier run: the next save of a script into the folder takes it away.
        MakeOld(left);
        EXPECT_EQ(run(b.Statement), "");
        EXPECT_FALSE(fs::exists(left));
        EXPECT_GT(fs::file_size(target), 1024u);
        for (const auto& e : fs::directory_iterator(output))
            EXPECT_EQ(e.path().filename().string().find(kSaveTempMarker), std::string::npos) << e.path();
    }
}
}  // namespace
