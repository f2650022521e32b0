// Linked into every test, fuzz and benchmark program: the program keeps its settings, and
// everything else it writes, in a scratch folder of its own (tests/common/Scratch.h), made before
// anything runs and removed when the program ends. Run by ctest, by hand or by a fuzzer, a test
// never writes the files of whoever runs it: the registry ("karomil/registry.ini") and the INI
// files named without a folder live under $XDG_CONFIG_HOME, else ~/.config, and a designer opened
// there rewrote its recent fonts; the start cleans leftovers of saves in ~/Documents/Karomil; the
// font library and the programs a test starts (a window manager) keep caches and logs under
// ~/.cache; a temporary file goes to $TMPDIR.

#include "tests/common/Scratch.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace scratch {
namespace fs = std::filesystem;

TVariables HomeVariables(const std::string& root) {
    const std::string home = root + "/home";
    return {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"}, {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_CACHE_HOME", home + "/.cache"}, {"XDG_STATE_HOME", home + "/.local/state"},
        {"XDG_RUNTIME_DIR", root + "/run"}};
}

bool MakeHome(const std::string& root) {
    std::error_code ec;
    for (const auto& [name, folder] : HomeVariables(root)) {
        fs::create_directories(folder, ec);
        if (ec) return false;
    }
    fs::permissions(root + "/run", fs::perms::owner_all, ec);
    return !ec;
}

namespace {

class TScratch {
public:
    TScratch() {
        std::error_code ec;
        const fs::path temp = fs::temp_directory_path(ec);
        std::string pattern = ((ec ? fs::path("/tmp") : temp) / "karomil-scratch-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Fail();
        Folder = pattern;
        // Others may pass through it but not list it: a print server a test starts runs its
        // filters as a user of its own, and they must reach the server's spool inside.
        fs::permissions(Folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, ec);
        Remover();
        if (!MakeHome(Folder)) Fail();
        fs::create_directory(Folder + "/tmp", ec);
        if (ec) Fail();
        for (const auto& [name, folder] : HomeVariables(Folder)) ::setenv(name.c_str(), folder.c_str(), 1);
        ::setenv("TMPDIR", (Folder + "/tmp").c_str(), 1);
    }
    ~TScratch() {
        std::error_code ec;
        fs::remove_all(Folder, ec);
    }
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;

    std::string Folder;

private:
    // A program stopped by a signal runs no destructor: a detached process of its own, out of the
    // terminal's process group, waits for the program's end (the pipe's other end closes with it,
    // however it ends) and removes the folder then. It is not this program's child, so nothing
    // that waits for children sees it.
    void Remover() {
        int fds[2];
        if (::pipe(fds) != 0) Fail();
        const pid_t child = ::fork();
        if (child < 0) Fail();
        if (child == 0) {
            if (::fork() != 0) ::_exit(0);
            ::setsid();
            for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) ::signal(sig, SIG_IGN);
            const int null = ::open("/dev/null", O_RDWR);
            for (int fd = 0; fd < 1024; ++fd)
                if (fd != fds[0] && fd != null) ::close(fd);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            char c = 0;
            while (::read(fds[0], &c, 1) != 0) {}
            std::error_code ec;
            fs::remove_all(Folder, ec);
            ::_exit(0);
        }
        ::close(fds[0]);
        ::waitpid(child, nullptr, 0);
        // The write end stays open, and is not inherited by the programs a test starts.
        ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    }
    // No folder of its own: better no test at all than one writing the user's files.
    [[noreturn]] void Fail() {
        std::perror("karomil: no scratch folder for the program");
        if (!Folder.empty()) {
            std::error_code ec;
            fs::remove_all(Folder, ec);
        }
        std::abort();
    }
};

// Made before the other objects of the program's start (whose code may already read the
// settings) and so removed after them.
const TScratch gScratch __attribute__((init_priority(101)));

}  // namespace

const std::string& Folder() { return gScratch.Folder; }

std::string MakeFolder(const std::string& prefix) {
    std::string pattern = Folder() + "/" + prefix + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no folder " + pattern);
    return pattern;
}

std::string ShotPath(const std::string& name) {
    const char* dir = ::getenv("KAROMIL_SHOT_DIR");
    if (dir && *dir) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        return (fs::path(dir) / name).string();
    }
    return Folder() + "/" + name;
}

}  // namespace scratch
