#pragma once
// The ways a save fails that a user meets: a folder she may not write to, a folder on a file
// system mounted read-only, and a full disk.
//
// The tests run as root here, and root writes into any folder: the folder is made read-only
// and, as root, the save runs with the file system user id of "nobody" (setfsuid, which drops
// the root's override of permissions for this thread only, and is put back after). The full
// disk is a small tmpfs filled to the last byte, mounted in a mount namespace of the test's own
// thread; where mounting is not allowed, the caller skips that case and says so.

#include <fcntl.h>
#include <sched.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace failing {

namespace fs = std::filesystem;

// A folder the save may not write to, for as long as the object lives (as root: see above).
class TNoWriteAccess {
public:
    explicit TNoWriteAccess(const fs::path& folder) : FFolder(folder) {
        fs::permissions(folder,
            fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                fs::perms::others_read | fs::perms::others_exec);
        if (::geteuid() == 0) {
            ::setfsuid(65534);
            FAsNobody = int(::setfsuid(uid_t(-1))) == 65534;
        }
    }
    ~TNoWriteAccess() {
        if (FAsNobody) ::setfsuid(0);
        fs::permissions(FFolder, fs::perms(0755));
    }
    bool Holds() const { return ::geteuid() != 0 || FAsNobody; }

private:
    fs::path FFolder;
    bool FAsNobody = false;
};

// The mount namespace of this thread, made once: mounts made in it stay in it.
inline bool OwnMounts() {
    static const bool ok = ::unshare(CLONE_NEWNS) == 0 &&
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ok;
}

// A file system mounted over a folder, in the mount namespace of OwnMounts, for as long as the
// object lives.
class TMountOver {
public:
    TMountOver(const TMountOver&) = delete;
    TMountOver& operator=(const TMountOver&) = delete;
    ~TMountOver() {
        if (FMounted) ::umount2(FFolder.c_str(), MNT_DETACH);
    }
    // False where mounting is not allowed.
    bool Holds() const { return FMounted; }

protected:
    explicit TMountOver(const fs::path& folder) : FFolder(folder) {}
    fs::path FFolder;
    bool FMounted = false;
};

// A full disk over `folder`: a 64 KiB tmpfs, filled by Fill.
class TFullDisk : public TMountOver {
public:
    explicit TFullDisk(const fs::path& folder) : TMountOver(folder) {
        FMounted = OwnMounts() && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    // Takes every byte left.
    void Fill() {
        const int fd = ::open((FFolder / "vypln.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const std::string block(512, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {}
        ::close(fd);
    }
};

// A folder on a file system mounted read-only: the folder bound onto itself without write
// access.
class TReadOnlyFolder : public TMountOver {
public:
    explicit TReadOnlyFolder(const fs::path& folder) : TMountOver(folder) {
        FMounted = OwnMounts() && ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (FMounted && ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount2(folder.c_str(), MNT_DETACH);
            FMounted = false;
        }
    }
};

}  // namespace failing
