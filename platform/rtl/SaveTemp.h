#pragma once
// The temporary file a save writes before it takes the saved file's place in one rename, and
// the removal of those that saves killed half-way left behind.
//
// A folder we save into is the user's (the documents folder, the home folder): it holds files
// of other programs and of the user, some hidden, with names of every shape. So a leftover is
// recognised by what only our saves make: a name carrying our marker
// (".<name>.karomil-save-XXXXXX"), a regular file of this user with one link, last written
// before this program started, and held by no save's lock (a save locks its temporary file from
// its creation to its rename; the system lets go of the lock when the saving program ends,
// killed or not). Anything else is left alone, whatever its name.

#include <string>

class TSaveTempFile {
public:
    // Creates and locks the temporary file beside fileName (mode 0600 until Commit). Raises
    // EFCreateError naming fileName when it can't.
    explicit TSaveTempFile(const std::string& fileName);
    // Removes the temporary file unless it was committed; the lock goes with the descriptor.
    ~TSaveTempFile();
    TSaveTempFile(const TSaveTempFile&) = delete;
    TSaveTempFile& operator=(const TSaveTempFile&) = delete;

    int Handle() const noexcept { return FHandle; }
    const std::string& Name() const noexcept { return FName; }
    // Gives the file the permissions of the file it replaces (a new one the usual ones) and
    // renames it onto fileName. Raises EFCreateError naming fileName when the rename fails.
    void Commit();

private:
    std::string FFileName, FName;
    int FHandle = -1;
    bool FCommitted = false;
};

// The part of a temporary file's name that only our saves write.
inline constexpr const char* kSaveTempMarker = ".karomil-save-";

// Removes from dir (the current folder when '') the leftovers of saves killed half-way, as the
// header says which; every other file stays.
void RemoveStaleSaves(const std::string& dir);
