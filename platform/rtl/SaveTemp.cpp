#include "platform/rtl/SaveTemp.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

namespace {
// The moment this program started (near enough: when its libraries were set up), less a margin:
// the system stamps files from a coarser clock, which can read a few milliseconds behind. A
// temporary file last written before it cannot belong to a save this program is making.
const struct timespec kProgramStart = [] {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    now.tv_sec -= 2;
    return now;
}();

bool Before(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// ".<name>.karomil-save-XXXXXX": a dot, the saved file's name, our marker and six letters or
// digits.
bool IsSaveTempName(const std::string& file) {
    const size_t marker = std::strlen(kSaveTempMarker);
    if (file.size() < 1 + 1 + marker + 6 || file[0] != '.') return false;
    const size_t at = file.size() - 6 - marker;
    if (file.compare(at, marker, kSaveTempMarker) != 0) return false;
    for (size_t i = file.size() - 6; i < file.size(); ++i)
        if (!IsAlnum(file[i])) return false;
    return true;
}

// The process's file-creation mask, read without changing it: setting it to 0 and back would
// give a file that another thread creates meanwhile (Qt's, the font warm-up) mode 0666 or 0777.
// The kernel shows it in /proc/self/status; where it can't be read, a new file stays private to
// its user rather than opening up more than asked.
mode_t CurrentUmask() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 077;
    auto closeFd = OnScopeExit([fd] { ::close(fd); });
    std::string text;
    char buf[1024];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    const size_t at = text.find("\nUmask:");
    if (at == std::string::npos) return 077;
    char* end = nullptr;
    const unsigned long mask = std::strtoul(text.c_str() + at + 7, &end, 8);
    if (end == text.c_str() + at + 7 || mask > 0777) return 077;
    return static_cast<mode_t>(mask);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Sound: a file that any process holds with any lock stays. flock locks and POSIX record locks
// (fcntl, lockf) do not see each other on Linux, so both are asked; a lock we cannot ask about
// counts as held. The flock taken here is kept until the file is gone, so no save of ours
// starts on it meanwhile.
bool HeldByAnyLock(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return true;
    struct flock probe {};
    probe.l_type = F_WRLCK;  // conflicts with a read lock as with a write lock
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;  // the whole file
    // Asked as an open file description, so that a lock of this very process counts too.
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) return true;
    return probe.l_type != F_UNLCK;
}

// Removes the file `name` of the folder dirFd when it is a stale temporary file of ours (see
// SaveTemp.h).
void RemoveIfStale(int dirFd, const char* name) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    auto closeFd = OnScopeExit([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) return;
    if (!Before(st.st_mtim, kProgramStart)) return;
    if (HeldByAnyLock(fd)) return;  // a save still writes it, or another program holds it
    struct stat now {};
    if (::fstatat(dirFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, now)) ::unlinkat(dirFd, name, 0);
}

int OpenFolder(const std::string& dir) {
    return ::open(dir.empty() ? "." : dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}
}  // namespace

TSaveTempFile::TSaveTempFile(const std::string& fileName)
    : FTarget(ExtractFileName(fileName)), FShown(fileName), FOwnDir(true) {
    if (FileNameHasControlChars(fileName)) throw EFCreateError(FileNameControlCharsMessage(fileName));
    const std::string dir = ExtractFilePath(fileName);
    FDir = OpenFolder(dir);
    if (FDir < 0) throw EFCreateError(FileNotSavedMessage(FShown, errno));
    try {
        Create();
    } catch (...) {
        ::close(FDir);
        throw;
    }
    FPath = (dir.empty() ? std::string("./") : dir) + FTemp;
}

TSaveTempFile::TSaveTempFile(int dirFd, const std::string& name, const std::string& shownName)
    : FTarget(name), FShown(shownName), FDir(dirFd) {
    Create();
}

void TSaveTempFile::Create() {
    // Sound: the rename would put our file in the place of a device, a pipe or a socket of that
    // name; only a regular file (or none) is replaced.
    struct stat old {};
    if (::fstatat(FDir, FTarget.c_str(), &old, 0) == 0 && !S_ISREG(old.st_mode)) {
        if (S_ISDIR(old.st_mode)) throw EFCreateError(FileNotSavedMessage(FShown, EISDIR));
        throw EFCreateError("Soubor „" + FShown + "“ nebyl uložen: není to obyčejný soubor.");
    }
    for (int attempt = 0; attempt < 64; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
            throw EFCreateError(FileNotSavedMessage(FShown, EIO));
        FTemp = "." + FTarget + kSaveTempMarker;
        for (unsigned char r : random) FTemp += kLetters[r % (sizeof kLetters - 1)];
        const int fd = ::openat(FDir, FTemp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw EFCreateError(FileNotSavedMessage(FShown, errno));
        }
        // A cleaner could have taken the file between its creation and the lock: the name
        // must still name it, else a new one is made.
        struct stat own {
        }, named{};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &own) == 0 &&
            ::fstatat(FDir, FTemp.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(own, named)) {
            FHandle = fd;
            return;
        }
        ::close(fd);
    }
    throw EFCreateError(FileNotSavedMessage(FShown, EEXIST));
}

TSaveTempFile::~TSaveTempFile() {
    if (!FCommitted) ::unlinkat(FDir, FTemp.c_str(), 0);
    ::close(FHandle);
    if (FOwnDir) ::close(FDir);
}

void TSaveTempFile::Fail(int err) const { throw EWriteError(FileNotSavedMessage(FShown, err != 0 ? err : EIO)); }

void TSaveTempFile::Write(const char* data, size_t size) const {
    for (size_t done = 0; done < size;) {
        errno = 0;
        const ssize_t n = ::write(FHandle, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(n < 0 && errno != 0 ? errno : ENOSPC);  // nothing taken: no room
        done += size_t(n);
    }
}

void TSaveTempFile::CopyFrom(const std::string& from) const {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) Fail(errno);
    auto closeIn = OnScopeExit([in] { ::close(in); });
    std::vector<char> buf(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(errno);
        if (n == 0) return;
        Write(buf.data(), size_t(n));
    }
}

void TSaveTempFile::Commit() {
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat st {};
    if (::fstatat(FDir, FTarget.c_str(), &st, 0) == 0) ::fchmod(FHandle, st.st_mode & 07777);
    else if (!FPrivate) {
        ::fchmod(FHandle, 0666 & ~CurrentUmask());
    }
    const bool renamed = FKeepExisting ? RenameNoReplace(FDir, FTemp.c_str(), FDir, FTarget.c_str())
                                       : ::renameat(FDir, FTemp.c_str(), FDir, FTarget.c_str()) == 0;
    if (!renamed) throw EFCreateError(FileNotSavedMessage(FShown, errno));
    FCommitted = true;
}

namespace {
void SaveThrough(TSaveTempFile& tmp, const std::function<void(TSaveTempFile&)>& write) {
    RemoveStaleSaves(tmp.Folder());
    write(tmp);
    if (::fsync(tmp.Handle()) != 0) tmp.Fail(errno);
    tmp.Commit();
}
}  // namespace

void SaveFileSafely(const std::string& fileName, const std::function<void(TSaveTempFile&)>& write) {
    TSaveTempFile tmp(fileName);  // the lock stays until the file has its name
    SaveThrough(tmp, write);
}

void SaveFileSafely(int dirFd, const std::string& name, const std::string& shownName,
    const std::function<void(TSaveTempFile&)>& write) {
    TSaveTempFile tmp(dirFd, name, shownName);
    SaveThrough(tmp, write);
}

// Sound: only what provably is a leftover of our own save goes; a hidden file of the user or of
// another program stays, however much its name looks like one (".vys.mdb.zaloha").
void RemoveStaleSaves(int dirFd) {
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    auto closeDir = OnScopeExit([d] { ::closedir(d); });
    while (const dirent* e = ::readdir(d))
        if (IsSaveTempName(e->d_name)) RemoveIfStale(dirFd, e->d_name);  // one that cannot go stays
}

void RemoveStaleSaves(const std::string& dir) {
    const int fd = OpenFolder(dir);
    if (fd < 0) return;
    auto closeFd = OnScopeExit([fd] { ::close(fd); });
    RemoveStaleSaves(fd);
}
