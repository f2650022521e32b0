#include "report/core/frxSafeSave.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxXML.h"

namespace {
// The descriptor stream of the temporary file, remembering why the last write fell short.
class TSaveStream : public THandleStream {
public:
    explicit TSaveStream(int fd) : THandleStream(fd) {}
    int LastError = 0;
    int64_t Write(const void* buffer, int64_t count) override {
        const int64_t n = THandleStream::Write(buffer, count);
        if (n < count) LastError = n < 0 ? errno : ENOSPC;  // a short write means no more room
        return n;
    }
};

// The moment this program started (near enough: when its libraries were set up). A temporary
// file last written before it cannot belong to a save this program is making.
const std::filesystem::file_time_type kProgramStart = std::filesystem::file_time_type::clock::now();

// ".name.XXXXXX": a dot, the saved file's name, a dot and the six letters or digits mkstemp
// puts in place of the X's.
bool IsTempName(const std::string& file) {
    if (file.size() < 9 || file[0] != '.' || file[file.size() - 7] != '.') return false;
    for (size_t i = file.size() - 6; i < file.size(); ++i)
        if (!(file[i] >= '0' && file[i] <= '9') && !(file[i] >= 'A' && file[i] <= 'Z') &&
            !(file[i] >= 'a' && file[i] <= 'z'))
            return false;
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the file when it is a stale temporary file of ours (see frxRemoveStaleSaves).
void RemoveIfStale(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    auto closeFd = OnScopeExit([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) return;
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec || written >= kProgramStart) return;
    // A save holds the lock from the file's creation to its rename; the system lets go of it
    // when the saving program ends, killed or not.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return;
    struct stat now {};
    if (::lstat(path.c_str(), &now) == 0 && SameFile(st, now)) ::unlink(path.c_str());
}

// A new temporary file beside fileName, locked for this save (see RemoveIfStale); its name
// goes to tmp.
int CreateLockedTemp(const std::string& fileName, std::string& tmp) {
    const std::string dir = ExtractFilePath(fileName);
    for (int attempt = 0; attempt < 8; ++attempt) {
        tmp = (dir.empty() ? std::string("./") : dir) + "." + ExtractFileName(fileName) + ".XXXXXX";
        const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // A cleaner could have taken the file between its creation and the lock: the name
        // must still name it, else a new one is made.
        struct stat own {
        }, named{};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &own) == 0 && ::lstat(tmp.c_str(), &named) == 0 &&
            SameFile(own, named))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}
}  // namespace

// Sound: what killed saves left behind goes when the folder is next written or the program
// starts, whichever file it was for; it stayed until the same file was saved again. Only files
// of our own making, no longer written, go: a temporary file's name, a regular file of this
// user with one link, written last before this program started, and held by no save's lock.
void frxRemoveStaleSaves(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec)) {
        const std::string file = entry.path().filename().string();
        if (IsTempName(file)) RemoveIfStale(entry.path().string());  // one that cannot go stays
    }
}

void frxSaveFileSafely(const std::string& fileName, const std::function<void(TStream*)>& write) {
    std::string tmp;
    const int fd = CreateLockedTemp(fileName, tmp);
    if (fd < 0) throw EFCreateError(FileNotSavedMessage(fileName, errno));
    frxRemoveStaleSaves(ExtractFilePath(fileName));
    bool committed = false;
    auto cleanUp = OnScopeExit([&] {
        if (!committed) ::unlink(tmp.c_str());
    });
    {
        // The descriptor, and with it the lock, stays until the file has its name.
        auto closeFd = OnScopeExit([&] { ::close(fd); });
        // A replaced file keeps its permissions; a new one gets the usual ones.
        struct stat st {};
        if (::stat(fileName.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
        else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd, 0666 & ~mask);
        }
        TSaveStream stream(fd);
        try {
            write(&stream);
        } catch (const EWriteError&) {
            // The stream's own message names no file; the reason is the write's.
            if (stream.LastError == 0) throw;
            throw EWriteError(FileNotSavedMessage(fileName, stream.LastError));
        }
        if (::fsync(fd) != 0) throw EWriteError(FileNotSavedMessage(fileName, errno));
        if (::rename(tmp.c_str(), fileName.c_str()) != 0) throw EFCreateError(FileNotSavedMessage(fileName, errno));
        committed = true;
    }
}

void frxExplainLoadFailure(Exception& e, const std::string& fileName) {
    const std::string& m = e.Message();
    if (m == frxInvalidFileFormat || m == "Invalid file format" || m.rfind("Stream read error", 0) == 0)
        e.SetMessage("Soubor „" + fileName + "“ nelze načíst: je poškozený, nebo to není soubor tohoto druhu.");
}
