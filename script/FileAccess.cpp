// The confinement of scripts' file access: which folders, and the open that keeps to them.

#include "script/FileAccess.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "script/Interpreter.h"

namespace fs = std::filesystem;

namespace {
std::string gDataFolder;
std::string gDocumentsFolder;  // '' = the user's own
bool gComponentWalk = false;

constexpr const char* kOutputFolderName = "Karomil";
constexpr const char* kHardLinkReason = "soubor má více pevných odkazů.";

using Parts = std::vector<std::string>;

// The parts of a path taken without touching the file system: a relative name is taken from
// the current folder (as the file functions take it), "." and ".." are resolved on the text.
// What is opened is exactly this path, with no link followed, so the text is what counts.
Parts LexicalParts(const std::string& name) {
    fs::path p(name);
    if (p.is_relative()) p = fs::path(GetCurrentDir()) / p;
    Parts parts;
    for (const auto& part : p.lexically_normal()) {
        const std::string s = part.string();
        if (s.empty() || s == "/" || s == ".") continue;
        if (s == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(s);
    }
    return parts;
}

std::string Joined(const Parts& parts) {
    std::string s;
    for (const std::string& p : parts) s += "/" + p;
    return s.empty() ? "/" : s;
}

std::string Relative(const Parts& parts, size_t count) {
    std::string s;
    for (size_t i = 0; i < count && i < parts.size(); ++i) s += (s.empty() ? "" : "/") + parts[i];
    return s;
}

bool StartsWith(const Parts& file, const Parts& root) {
    return root.size() <= file.size() && std::equal(root.begin(), root.end(), file.begin());
}

std::string Home() {
    const char* h = std::getenv("HOME");
    return h && *h ? h : "";
}

std::string ConfigFolder() {
    const char* c = std::getenv("XDG_CONFIG_HOME");
    if (c && *c) return c;
    const std::string home = Home();
    return home.empty() ? "" : home + "/.config";
}

// The home folder itself, the file system's root and the folders of the system: a template
// lying directly in one of them does not open its folder to its script.
bool IsWideFolder(const Parts& folder) {
    static const char* const kSystem[] = {"/bin", "/boot", "/dev", "/etc", "/home", "/lib", "/lib32", "/lib64",
        "/media", "/mnt", "/opt", "/proc", "/root", "/run", "/sbin", "/srv", "/sys", "/tmp", "/usr", "/var", "/usr/bin",
        "/usr/lib", "/usr/local", "/usr/share", "/var/tmp", "/var/lib"};
    if (folder.empty()) return true;
    const std::string home = Home();
    if (!home.empty() && folder == LexicalParts(home)) return true;
    const std::string text = Joined(folder);
    return std::any_of(std::begin(kSystem), std::end(kSystem), [&](const char* s) { return text == s; });
}

bool IsPictureName(const std::string& name) {
    const std::string ext = LowerCase(ExtractFileExt(name));
    return ext == ".bmp" || ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".png" || ext == ".gif" ||
        ext == ".ico" || ext == ".emf" || ext == ".wmf";
}

// A folder a script may use. Its text is both as given and with its links resolved: either
// form may be how a script names a file in it (the folder itself is ours and trusted).
struct TRoot {
    std::string Folder;  // as given
    bool PicturesOnly = false;
    bool Output = false;  // the script output folder "<documents>/Karomil": made on first write
};

struct TPlace {
    std::string Folder;  // the root's folder, the form the name was matched against
    Parts Rest;  // the parts below it, at least one
    TRoot Root;
    std::string Documents;  // the output folder's: the form of the documents folder it lies in
};

std::vector<TRoot> RootsFor(TfsFileAccess access, const std::string& templateFolder) {
    std::vector<TRoot> roots;
    const std::string documents = fsDocumentsFolder();
    const std::string output = fsScriptOutputFolder();
    if (access == TfsFileAccess::Write) {
        if (!output.empty()) roots.push_back({output, false, true});
        roots.push_back({GetTempDir()});
        return roots;
    }
    if (!templateFolder.empty() && !IsWideFolder(LexicalParts(templateFolder))) roots.push_back({templateFolder});
    if (!documents.empty()) {
        // Sound: where the documents folder is the home folder, reading it whole would open
        // every file of the user's to a template; its output folder stays readable.
        if (IsWideFolder(LexicalParts(documents))) {
            if (!output.empty()) roots.push_back({output, false, true});
        } else {
            roots.push_back({documents});
        }
    }
    if (!gDataFolder.empty()) roots.push_back({gDataFolder, true});
    return roots;
}

// The forms in which a folder's name may appear: as given and with its links resolved.
std::vector<Parts> FormsOf(const std::string& folder) {
    std::vector<Parts> forms{LexicalParts(folder)};
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(fs::path(Joined(forms[0])), ec);
    if (!ec) {
        Parts c = LexicalParts(canonical.string());
        if (c != forms[0]) forms.push_back(c);
    }
    return forms;
}

// The forms of the output folder: "Karomil" in each form of the documents folder. Never the
// output folder's own resolved form: were "Karomil" a link, that would be the folder it points
// to, which is no folder of scripts'.
std::vector<Parts> OutputForms(const std::string& documents) {
    std::vector<Parts> forms = FormsOf(documents);
    for (Parts& form : forms) form.push_back(kOutputFolderName);
    return forms;
}

std::vector<Parts> FormsOfRoot(const TRoot& root) {
    return root.Output ? OutputForms(fsDocumentsFolder()) : FormsOf(root.Folder);
}

// Sound: a "Karomil" in the documents folder that is a symbolic link is no folder scripts may
// use: files are opened without following links, and a save through it would land wherever it
// points. A script naming a file in it, by the link's name or by its target's, is told so, and
// nothing is made on either side of the link. The forms of both names; none when "Karomil" is
// no link.
std::vector<Parts> LinkedOutputForms(const std::string& documents) {
    if (documents.empty()) return {};
    const std::string link = Joined(LexicalParts(documents)) + "/" + kOutputFolderName;
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(link, ec))) return {};
    std::vector<Parts> forms = OutputForms(documents);
    const fs::path target = fs::read_symlink(link, ec);
    if (!ec) {
        // A relative target counts from the documents folder as it really lies.
        const fs::path within = fs::weakly_canonical(Joined(LexicalParts(documents)), ec);
        const fs::path resolved = target.is_absolute() || ec ? target : within / target;
        for (Parts& form : FormsOf(resolved.string())) forms.push_back(std::move(form));
    }
    return forms;
}

std::string OutputFolderShown() {
    const std::string output = fsScriptOutputFolder();
    return output.substr(0, output.size() - 1);
}

bool InsideAny(const Parts& file, const std::string& folder) {
    if (folder.empty()) return false;
    for (const Parts& form : FormsOf(folder))
        if (StartsWith(file, form)) return true;
    return false;
}

[[noreturn]] void Refuse(const std::string& fileName, TfsFileAccess access, const std::string& why) {
    throw Exception(std::string(access == TfsFileAccess::Write ? "Skript nesmí zapisovat do souboru „"
                                                               : "Skript nesmí číst soubor „") +
        fileName + "“: " + why);
}

[[noreturn]] void RefuseLinkedOutput(const std::string& fileName, TfsFileAccess access) {
    Refuse(fileName, access, "složka „" + OutputFolderShown() + "“ je symbolický odkaz.");
}

// A file a script names that is there already must be a plain file of one name: not a link, a
// folder, a device or a pipe, nor the same file under a second name somewhere else.
void RefuseUnlessPlainFile(const std::string& fileName, TfsFileAccess access, const struct stat& st) {
    if (S_ISLNK(st.st_mode)) Refuse(fileName, access, "cesta vede přes symbolický odkaz.");
    if (!S_ISREG(st.st_mode)) Refuse(fileName, access, "není to obyčejný soubor.");
    if (st.st_nlink > 1) Refuse(fileName, access, kHardLinkReason);
}

// Where `fileName` lies among the folders allowed for `access`; raises the refusal.
TPlace Confine(const std::string& fileName, TfsFileAccess access, const std::string& templateFolder) {
    if (FileNameHasControlChars(fileName)) throw Exception(FileNameControlCharsMessage(fileName));
    if (fileName.empty()) Refuse(fileName, access, "chybí název souboru.");
    const Parts file = LexicalParts(fileName);
    if (file.empty()) Refuse(fileName, access, "leží mimo složky, které má k dispozici.");
    if (access == TfsFileAccess::Write) {
        // Sound: the database, the shipped templates and the settings are never a script's
        // to change, also where they lie inside a folder scripts may write to.
        if (InsideAny(file, gDataFolder) || InsideAny(file, ConfigFolder()))
            Refuse(fileName, access, "leží ve složce s daty nebo s nastavením programu.");
    } else if (InsideAny(file, gDataFolder) && !IsPictureName(file.back())) {
        // Of the data folder a script reads the shipped pictures only, never the database,
        // also when its template lies there.
        Refuse(fileName, access, "leží ve složce s daty programu.");
    }
    for (const Parts& form : LinkedOutputForms(fsDocumentsFolder()))
        if (StartsWith(file, form)) RefuseLinkedOutput(fileName, access);
    for (const TRoot& root : RootsFor(access, templateFolder)) {
        for (const Parts& form : FormsOfRoot(root)) {
            if (!StartsWith(file, form) || file.size() == form.size()) continue;
            Parts rest(file.begin() + long(form.size()), file.end());
            if (std::any_of(rest.begin(), rest.end(), [](const std::string& p) { return p[0] == '.'; }))
                Refuse(fileName, access, "skryté soubory a složky (název začíná tečkou) jsou nepřístupné.");
            if (root.PicturesOnly && !IsPictureName(rest.back())) continue;
            // The output folder is reached through the very form of the documents folder the
            // name gives.
            std::string documents = root.Output ? Joined(Parts(form.begin(), form.end() - 1)) : std::string();
            return {Joined(form), std::move(rest), root, std::move(documents)};
        }
    }
    Refuse(fileName, access, "leží mimo složky, které má k dispozici.");
}

int OpenFolder(const std::string& folder) { return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }

// Opens `rest` below the folder `dirFd` without following any link and without leaving it.
int OpenBeneath(int dirFd, const Parts& rest, int flags) {
    flags |= O_CLOEXEC | O_NOFOLLOW;
    if (!(flags & O_PATH)) flags |= O_NONBLOCK;  // a folder opened as a path takes no other flag
    const mode_t mode = (flags & O_CREAT) ? 0666 : 0;
    if (!gComponentWalk) {
        const std::string path = Relative(rest, rest.size());
        open_how how{};
        how.flags = uint64_t(flags);
        how.mode = mode;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const long fd = ::syscall(SYS_openat2, dirFd, path.c_str(), &how, sizeof how);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return int(fd);
        // A kernel without openat2 (or a sandbox that forbids it): part by part below.
    }
    int dir = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (dir < 0) return -1;
    for (size_t i = 0; i + 1 < rest.size(); ++i) {
        const int next = ::openat(dir, rest[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int err = errno;
        ::close(dir);
        if (next < 0) {
            // A link where a folder should be reads as "not a folder"; name it for what it is.
            struct stat st {};
            const bool link = err == ENOTDIR &&
                ::fstatat(dirFd, Relative(rest, i + 1).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            errno = link ? ELOOP : err;
            return -1;
        }
        dir = next;
    }
    const int fd = ::openat(dir, rest.back().c_str(), flags, mode);
    const int err = errno;
    ::close(dir);
    errno = err;
    return fd;
}

enum class TRootFailure { None, NotMade, Linked };

// "Karomil" in the documents folder `documents`, open; made first when `make`. Never through a
// link: a link there (made meanwhile, too) answers -1 with `why` Linked.
int OpenOutputFolder(const std::string& documents, bool make, TRootFailure& why) {
    why = TRootFailure::None;
    const int docs = OpenFolder(documents.empty() ? "/" : documents);
    if (docs < 0) return -1;
    auto closeDocs = OnScopeExit([docs] { ::close(docs); });
    // A link of that name, dangling or not, makes nothing: mkdir does not follow it.
    if (make && ::mkdirat(docs, kOutputFolderName, 0700) != 0 && errno != EEXIST) {
        why = TRootFailure::NotMade;
        return -1;
    }
    const int fd = ::openat(docs, kOutputFolderName, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int err = errno;
    struct stat st {};
    if (fd < 0 && ::fstatat(docs, kOutputFolderName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        why = TRootFailure::Linked;
    errno = err;
    return fd;
}

// The allowed folder `place` lies in, open, for `access` to fileName; the script output folder
// is made on first use when `make`. An output folder that is a link raises the refusal. Answers
// -1 with errno set when it can't, `notMade` telling an output folder not made.
int OpenRoot(const TPlace& place, const std::string& fileName, TfsFileAccess access, bool make, bool& notMade) {
    notMade = false;
    if (!place.Root.Output) return OpenFolder(place.Folder);
    TRootFailure why = TRootFailure::None;
    const int fd = OpenOutputFolder(place.Documents, make, why);
    if (why == TRootFailure::Linked) RefuseLinkedOutput(fileName, access);
    notMade = why == TRootFailure::NotMade;
    return fd;
}

std::string TemplateFolderOfRunningScript() {
    std::string folder;
    for (TfsScript* s = TfsRunningScriptScope::Current(); s && folder.empty(); s = s->Parent) folder = s->FileFolder;
    return folder;
}
}  // namespace

void fsSetDataFolder(const std::string& folder) { gDataFolder = folder; }
const std::string& fsDataFolder() { return gDataFolder; }
void fsSetDocumentsFolder(const std::string& folder) { gDocumentsFolder = folder; }
std::string fsDocumentsFolder() { return gDocumentsFolder.empty() ? GetDocumentsDir() : gDocumentsFolder; }
std::string fsScriptOutputFolder() {
    const std::string documents = fsDocumentsFolder();
    return documents.empty() ? documents : IncludeTrailingPathDelimiter(documents) + kOutputFolderName + "/";
}
int fsOpenScriptOutputFolder() {
    const std::string documents = fsDocumentsFolder();
    if (documents.empty()) return -1;
    TRootFailure why = TRootFailure::None;
    return OpenOutputFolder(documents, false, why);
}
void fsUseComponentWalk(bool on) { gComponentWalk = on; }

void fsCheckFileAccess(const std::string& fileName, TfsFileAccess access, const std::string& templateFolder) {
    const TPlace place = Confine(fileName, access, templateFolder);
    // A name kept to be opened later (a settings file) must not lead through a link either; a
    // part not there yet is no link.
    bool notMade = false;
    int dir = OpenRoot(place, fileName, access, false, notMade);
    if (dir < 0) return;
    auto closeDir = OnScopeExit([&dir] { ::close(dir); });
    for (size_t i = 0; i < place.Rest.size(); ++i) {
        struct stat st {};
        if (::fstatat(dir, place.Rest[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
        if (i + 1 == place.Rest.size()) {
            RefuseUnlessPlainFile(fileName, access, st);
            return;
        }
        if (S_ISLNK(st.st_mode)) Refuse(fileName, access, "cesta vede přes symbolický odkaz.");
        const int next = ::openat(dir, place.Rest[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return;
        ::close(dir);
        dir = next;
    }
}

void fsCheckFileAccess(const std::string& fileName, TfsFileAccess access) {
    fsCheckFileAccess(fileName, access, TemplateFolderOfRunningScript());
}

std::unique_ptr<TFileStream> fsOpenFile(const std::string& fileName, uint16_t mode, const std::string& templateFolder) {
    const int flags = TFileStream::OpenFlags(mode);
    if (flags < 0) throw EFOpenError(FileNotOpenedMessage(fileName, EINVAL));
    const bool writes = mode == fmCreate || (mode & 3) != fmOpenRead;
    const bool reads = mode != fmCreate && (mode & 3) != fmOpenWrite;
    // Any mode that can change the file is a write; reading and writing needs both.
    TPlace place = Confine(fileName, writes ? TfsFileAccess::Write : TfsFileAccess::Read, templateFolder);
    if (writes && reads) Confine(fileName, TfsFileAccess::Read, templateFolder);
    const TfsFileAccess access = writes ? TfsFileAccess::Write : TfsFileAccess::Read;

    bool notMade = false;
    const int root = OpenRoot(place, fileName, access, writes, notMade);
    if (root < 0) {
        const int err = errno;
        if (notMade) throw EFCreateError("Složku „" + place.Folder + "“ nelze vytvořit: " + SystemErrorText(err));
        if (writes) throw EFCreateError(FileNotCreatedMessage(fileName, err));
        throw EFOpenError(FileNotOpenedMessage(fileName, err));
    }
    auto closeRoot = OnScopeExit([root] { ::close(root); });
    const int fd = OpenBeneath(root, place.Rest, flags);
    if (fd < 0) {
        const int err = errno;
        // Sound: a link on the way, or a way out of the folder, is refused as leaving it.
        if (err == ELOOP || err == EXDEV) Refuse(fileName, access, "cesta vede přes symbolický odkaz.");
        if (writes) throw EFCreateError(FileNotCreatedMessage(fileName, err));
        throw EFOpenError(FileNotOpenedMessage(fileName, err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Refuse(fileName, access, "není to obyčejný soubor.");
    }
    // Sound: a hard link is the same file under a second name, which may lie anywhere on the
    // disk; written or read through the name inside the folder, it changes or shows the file
    // outside. Asked of the opened file, so nothing can be swapped in after the question; a
    // created file is cut only after this, in the stream.
    if (st.st_nlink > 1) {
        ::close(fd);
        Refuse(fileName, access, kHardLinkReason);
    }
    // The stream takes the descriptor over: it locks it and truncates a created one.
    return std::make_unique<TFileStream>(fileName, mode, fd);
}

void fsSaveFile(
    const std::string& fileName, const std::string& templateFolder, const std::function<void(TStream*)>& write) {
    const TPlace place = Confine(fileName, TfsFileAccess::Write, templateFolder);
    bool notMade = false;
    const int root = OpenRoot(place, fileName, TfsFileAccess::Write, true, notMade);
    if (root < 0) {
        const int err = errno;
        throw EFCreateError(FileNotSavedMessage(fileName, err));
    }
    auto closeRoot = OnScopeExit([root] { ::close(root); });
    // The file's own folder, reached below the allowed one without following a link.
    int dir = root;
    const Parts folders(place.Rest.begin(), place.Rest.end() - 1);
    if (!folders.empty()) {
        dir = OpenBeneath(root, folders, O_PATH | O_DIRECTORY);
        if (dir < 0) {
            int err = errno;
            // A link where a folder should be reads as "not a folder"; name it for what it is.
            for (size_t i = 0; err == ENOTDIR && i < folders.size(); ++i) {
                struct stat st {};
                if (::fstatat(root, Relative(folders, i + 1).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISLNK(st.st_mode))
                    err = ELOOP;
            }
            if (err == ELOOP || err == EXDEV)
                Refuse(fileName, TfsFileAccess::Write, "cesta vede přes symbolický odkaz.");
            throw EFCreateError(FileNotSavedMessage(fileName, err));
        }
    }
    auto closeDir = OnScopeExit([dir, root] {
        if (dir != root) ::close(dir);
    });
    // The file replaced must be one a script may write: the same refusals as for an open.
    const std::string& name = place.Rest.back();
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        RefuseUnlessPlainFile(fileName, TfsFileAccess::Write, st);
    SaveStreamSafely(dir, name, fileName, write);
}

void fsSaveFile(const Variant& fileName, const std::function<void(TStream*)>& write) {
    fsSaveFile(VarToStr(fileName), TemplateFolderOfRunningScript(), write);
}

std::unique_ptr<TFileStream> fsOpenFile(const Variant& fileName, uint16_t mode) {
    return fsOpenFile(VarToStr(fileName), mode, TemplateFolderOfRunningScript());
}

std::string fsReadableFile(const Variant& name) {
    std::string s = VarToStr(name);
    fsCheckFileAccess(s, TfsFileAccess::Read);
    return s;
}

std::string fsWritableFile(const Variant& name) {
    std::string s = VarToStr(name);
    fsCheckFileAccess(s, TfsFileAccess::Write);
    return s;
}

TfsScript* fsRunningScript() noexcept { return TfsRunningScriptScope::Current(); }
