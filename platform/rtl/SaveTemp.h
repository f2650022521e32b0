#pragma once
// Saving a file without risking the one it replaces: the data go to a temporary file beside it,
// which takes the saved file's place in one rename; the removal of those that saves killed
// half-way left behind.
//
// A folder we save into is the user's (the documents folder, the home folder): it holds files
// of other programs and of the user, some hidden, with names of every shape. So a leftover is
// recognised by what only our saves make: a name carrying our marker
// (".<name>.karomil-save-XXXXXX"), a regular file of this user with one link, last written
// before this program started, and held by no lock of any process (a save locks its temporary
// file from its creation to its rename; the system lets go of the lock when the saving program
// ends, killed or not). Anything else is left alone, whatever its name.
//
// Every save of the program (its documents, exports, settings and the saves of template
// scripts) goes through SaveFileSafely; what it raises names the file the user asked for, never
// the temporary one, and says in Czech that it was not saved and why.

#include <functional>
#include <string>

class TSaveTempFile {
public:
    // Creates and locks the temporary file beside fileName (mode 0600 until Commit). Raises
    // EFCreateError saying fileName was not saved when it can't.
    explicit TSaveTempFile(const std::string& fileName);
    // The same beside `name` in the folder open as dirFd (kept open by the caller, no link
    // followed below it); messages name the file shownName.
    TSaveTempFile(int dirFd, const std::string& name, const std::string& shownName);
    // Removes the temporary file unless it was committed; the lock goes with the descriptor.
    ~TSaveTempFile();
    TSaveTempFile(const TSaveTempFile&) = delete;
    TSaveTempFile& operator=(const TSaveTempFile&) = delete;

    int Handle() const noexcept { return FHandle; }
    // The temporary file's path, for writers that open a file by its name ('' in the folder
    // descriptor's form).
    const std::string& Name() const noexcept { return FPath; }
    // The folder of both files, open.
    int Folder() const noexcept { return FDir; }
    // Raises EWriteError saying the file was not saved because of `err` (errno).
    [[noreturn]] void Fail(int err) const;
    // Writes all of data through the handle; a write that fails or takes nothing (no room)
    // raises as Fail.
    void Write(const char* data, size_t size) const;
    // Writes the whole of the file `from` through the handle; a file that can't be read raises
    // as Fail with the reason.
    void CopyFrom(const std::string& from) const;
    // Keeps a new file private to its user (0600) instead of giving it the usual permissions;
    // a replaced file keeps its own either way.
    void KeepPrivate() noexcept { FPrivate = true; }
    // Makes Commit refuse to take the place of a file of that name that is there by then
    // (EFCreateError), instead of replacing it.
    void KeepExisting() noexcept { FKeepExisting = true; }
    // Gives the file the permissions of the file it replaces (a new one the usual ones) and
    // renames it onto the saved file. Raises EFCreateError saying it was not saved.
    void Commit();

private:
    void Create();
    std::string FTarget, FShown, FTemp, FPath;  // FTarget and FTemp within the folder
    int FDir = -1, FHandle = -1;
    bool FOwnDir = false, FCommitted = false, FPrivate = false, FKeepExisting = false;
};

// Saves fileName: write fills the temporary file (through its handle, or by its name), which is
// then flushed to the disk and renamed onto fileName; the folder's stale leftovers go on the
// way. A failure anywhere leaves the old file whole and removes the temporary one.
void SaveFileSafely(const std::string& fileName, const std::function<void(TSaveTempFile&)>& write);
// The same for `name` in the folder open as dirFd, shown as shownName.
void SaveFileSafely(
    int dirFd, const std::string& name, const std::string& shownName, const std::function<void(TSaveTempFile&)>& write);

// The part of a temporary file's name that only our saves write.
inline constexpr const char* kSaveTempMarker = ".karomil-save-";

// Removes from dir (the current folder when '') the leftovers of saves killed half-way, as the
// header says which; every other file stays.
void RemoveStaleSaves(const std::string& dir);
void RemoveStaleSaves(int dirFd);
