#include "platform/rtl/SaveTemp.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

namespace {
// The moment this program started (near enough: when its libraries were set up), less a margin:
// the system stamps files from a coarser clock, which can read a few milliseconds behind. A
// temporary file last written before it cannot belong to a save this program is making.
const std::filesystem::file_time_type kProgramStart = std::filesystem::file_time_type::clock::now() -
    std::chrono::seconds(2);

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// ".<name>.karomil-save-XXXXXX": a dot, the saved file's name, our marker and the six letters
// or digits mkstemp puts in place of the X's.
bool IsSaveTempName(const std::string& file) {
    const size_t marker = std::strlen(kSaveTempMarker);
    if (file.size() < 1 + 1 + marker + 6 || file[0] != '.') return false;
    const size_t at = file.size() - 6 - marker;
    if (file.compare(at, marker, kSaveTempMarker) != 0) return false;
    for (size_t i = file.size() - 6; i < file.size(); ++i)
        if (!IsAlnum(file[i])) return false;
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the file when it is a stale temporary file of ours (see SaveTemp.h).
void RemoveIfStale(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    auto closeFd = OnScopeExit([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) return;
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec || written >= kProgramStart) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return;  // a save still writes it
    struct stat now {};
    if (::lstat(path.c_str(), &now) == 0 && SameFile(st, now)) ::unlink(path.c_str());
}
}  // namespace

TSaveTempFile::TSaveTempFile(const std::string& fileName) : FFileName(fileName) {
    const std::string dir = ExtractFilePath(fileName);
    for (int attempt = 0; attempt < 8; ++attempt) {
        FName = (dir.empty() ? std::string("./") : dir) + "." + ExtractFileName(fileName) + kSaveTempMarker + "XXXXXX";
        const int fd = ::mkostemp(FName.data(), O_CLOEXEC);
        if (fd < 0) throw EFCreateError(FileNotCreatedMessage(fileName, errno));
        // A cleaner could have taken the file between its creation and the lock: the name
        // must still name it, else a new one is made.
        struct stat own {
        }, named{};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &own) == 0 && ::lstat(FName.c_str(), &named) == 0 &&
            SameFile(own, named)) {
            FHandle = fd;
            return;
        }
        ::close(fd);
    }
    throw EFCreateError(FileNotCreatedMessage(fileName, EEXIST));
}

TSaveTempFile::~TSaveTempFile() {
    if (!FCommitted) ::unlink(FName.c_str());
    ::close(FHandle);
}

void TSaveTempFile::Commit() {
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat st {};
    if (::stat(FFileName.c_str(), &st) == 0) ::fchmod(FHandle, st.st_mode & 07777);
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(FHandle, 0666 & ~mask);
    }
    if (::rename(FName.c_str(), FFileName.c_str()) != 0) throw EFCreateError(FileNotCreatedMessage(FFileName, errno));
    FCommitted = true;
}

// Sound: only what provably is a leftover of our own save goes; a hidden file of the user or of
// another program stays, however much its name looks like one (".vys.mdb.zaloha").
void RemoveStaleSaves(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec)) {
        const std::string file = entry.path().filename().string();
        if (IsSaveTempName(file)) RemoveIfStale(entry.path().string());  // one that cannot go stays
    }
}
