#pragma once
// Which files a script may touch, and how they are opened. Report templates travel from
// school to school and a secretary opens what she is sent, so whatever a template's script
// asks of the file system is confined:
// - it reads from its template's folder (not when the template lies directly in the home
//   folder or in a system folder), from the user's documents folder (only its "Karomil"
//   folder when the documents folder is the home folder) and the pictures shipped in the
//   program's data folder;
// - it writes only to "<documents>/Karomil/" (made on first use) and the temporary folder,
//   never into the data folder (the database, the shipped templates) or the settings folder;
// - a "<documents>/Karomil" that is a symbolic link is no folder of scripts': a file named in
//   it, by the link's name or by the name of what it points to, is neither read nor written;
// - a name with a NUL or another control character, a part of the path starting with ".",
//   anything but a regular file, and a file with more than one hard link (its other name may
//   lie outside) are refused.
// The check and the open are one step: the file is opened relative to a descriptor of the
// allowed folder without following any symbolic link (openat2 with RESOLVE_BENEATH and
// RESOLVE_NO_SYMLINKS, or on older kernels openat with O_NOFOLLOW part by part), so neither a
// link, dangling or not, nor a link swapped in between check and open leads out. Every way a
// script reaches a file (string lists, streams, XML documents, pictures, reports, units named
// in `uses`) opens through here. Scripts run on the GUI thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/Variant.h"
#include "script/RunWatch.h"

class TfsScript;
class TFileStream;
class TStream;

enum class TfsFileAccess { Read, Write };

// The program's data folder (where its database lives); '' when it has none. Process-wide.
void fsSetDataFolder(const std::string& folder);
const std::string& fsDataFolder();
// Takes the place of the user's documents folder ('' gives the user's own back); for tests.
void fsSetDocumentsFolder(const std::string& folder);
std::string fsDocumentsFolder();
// The folder scripts write to: "<documents>/Karomil/" ('' without a documents folder).
std::string fsScriptOutputFolder();
// That folder, open as a path (O_PATH) for the caller to close; -1 when it is not there, and
// when "Karomil" is a symbolic link: whatever it points to is no folder of the program's.
int fsOpenScriptOutputFolder();

// Raises Exception with a Czech message naming the path unless the access is allowed by the
// rules above (what the name says; the open below also refuses links met on the way).
// `templateFolder` is the folder of the template whose script asks ('' for none).
void fsCheckFileAccess(const std::string& fileName, TfsFileAccess access, const std::string& templateFolder);
// The same for the script that runs now: the template folder is the FileFolder of the first
// script up its Parent chain that has one.
void fsCheckFileAccess(const std::string& fileName, TfsFileAccess access);

// Opens a file a script names, confined as above; `mode` as TFileStream's (fmCreate and every
// mode that can change the file need write access, every mode that reads needs read access).
// Raises the Czech refusal, or EFOpenError/EFCreateError with the system's reason in Czech.
std::unique_ptr<TFileStream> fsOpenFile(const std::string& fileName, uint16_t mode, const std::string& templateFolder);
// The same for the script that runs now.
std::unique_ptr<TFileStream> fsOpenFile(const Variant& fileName, uint16_t mode);

// Saves a file a script names, confined as a write above, through the program's safe save
// (platform/rtl/SaveTemp.h): write fills a stream on a temporary file beside it, which takes
// the file's place in one rename, so a script killed half-way leaves the old file whole. The
// folders are opened without following links, as by fsOpenFile. Raises the Czech refusal, or
// an error saying in Czech that the file was not saved and why.
void fsSaveFile(const Variant& fileName, const std::function<void(TStream*)>& write);
void fsSaveFile(
    const std::string& fileName, const std::string& templateFolder, const std::function<void(TStream*)>& write);

// A file name a running script gave, once it may read it / write it (else the refusal). For
// names the program itself opens later (a settings file); files a script opens now go
// through fsOpenFile.
std::string fsReadableFile(const Variant& name);
std::string fsWritableFile(const Variant& name);

// For tests: open part by part with O_NOFOLLOW, as on a kernel without openat2.
void fsUseComponentWalk(bool on);

// The innermost script now running a procedure or its main block (nullptr outside scripts).
TfsScript* fsRunningScript() noexcept;
// Marks `script` as running for the life of the object.
class TfsRunningScriptScope {
public:
    // Inline: every procedure call marks its scope.
    explicit TfsRunningScriptScope(TfsScript* script) : FSaved(FCurrent) {
        if (!FSaved) TfsRunWatch::RunStarts();  // an outermost run: its bounds count from here
        FCurrent = script;
    }
    ~TfsRunningScriptScope() { FCurrent = FSaved; }
    TfsRunningScriptScope(const TfsRunningScriptScope&) = delete;
    TfsRunningScriptScope& operator=(const TfsRunningScriptScope&) = delete;
    static TfsScript* Current() noexcept { return FCurrent; }

private:
    TfsScript* FSaved;
    static inline TfsScript* FCurrent = nullptr;
};
