/*
 * Checks whether a target may go to the desktop's opener and starts it, and plays the beep.
 * ShellMayOpen is the gate every open passes. ShellExecute resolves a relative file against the
 * directory and checks the result. ShellOpenDocument also looks for xdg-open first so it can give
 * a reason, and ShellOpenLink shows that reason in a message box. The launcher and the beep
 * handler are file-level std::function objects; when one is empty, the real action runs.
 */
#include "platform/gui/Shell.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>

#include "platform/gui/Application.h"

namespace {
// Both start empty. With no launcher, ShellExecute starts xdg-open detached; with no beep handler,
// Qt's own beep sounds.
TShellLauncher gLauncher;
TBeepHandler gBeep;
}  // namespace

namespace {
// A document, not something that would run: executables and desktop launchers are refused,
// since a stored value or a template must never start a program.
bool IsDocument(const QFileInfo& f) {
    return f.isFile() && !f.isExecutable() && f.suffix().compare(QStringLiteral("desktop"), Qt::CaseInsensitive) != 0;
}
}  // namespace

// The checks run in order: a valid http or https address with a host, a valid mailto with a
// recipient, a file URL judged by the local file it names, and otherwise the text taken as a path.
// Such a path must be an existing, non-executable file that does not end in .desktop. A valid
// address of any other scheme is also tried as a path, so it is refused unless a file of that name
// exists.
bool ShellMayOpen(const std::string& target) {
    const QString t = QString::fromStdString(target);
    const QUrl url(t, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == "http" || scheme == "https")) return !url.host().isEmpty();
    if (url.isValid() && scheme == "mailto") return !url.path().isEmpty();
    if (scheme == "file") return IsDocument(QFileInfo(url.toLocalFile()));
    return IsDocument(QFileInfo(t));
}

intptr_t ShellExecute(HWND, const std::string& operation, const std::string& file, const std::string&,
    const std::string& directory, int) {
    if (!operation.empty() && operation != "open") return SE_ERR_NOASSOC;
    std::string target = file;
    // A relative file is joined to the directory only when the joined path names an existing file;
    // otherwise the file is passed on as given.
    if (!directory.empty() && QFileInfo(QString::fromStdString(file)).isRelative() &&
        QFileInfo(QString::fromStdString(directory + "/" + file)).isFile())
        target = directory + "/" + file;
    if (!ShellMayOpen(target)) return SE_ERR_FNF;
    const bool ok = gLauncher ? gLauncher(target)
                              : QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(target)});
    // 33 is the smallest value above 32, the success answer the header promises; a launcher that
    // reports failure gives SE_ERR_ACCESSDENIED.
    return ok ? 33 : SE_ERR_ACCESSDENIED;
}

std::string ShellOpenDocument(const std::string& file) {
    if (!ShellMayOpen(file)) return "soubor neexistuje nebo to není dokument";
    // Starting a program that is not there fails without a word; the reason is found first.
    if (!gLauncher && QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return "v systému chybí program xdg-open (balíček xdg-utils), který soubory otevírá v programech k "
               "tomu určených";
    // This goes through ShellExecute, so a launcher set by tests is used here too. Since the
    // target already passed ShellMayOpen, an answer of 32 or less here means the opener did not
    // start.
    if (ShellExecute(nullptr, "open", file) > 32) return "";
    return "program xdg-open se nepodařilo spustit";
}

void ShellOpenLink(const std::string& link) {
    const std::string why = ShellOpenDocument(link);
    if (why.empty()) return;
    Application->MessageBox(
        "Odkaz „" + link + "“ se nepodařilo otevřít: " + why + ".", "Otevření odkazu", MB_OK | MB_ICONWARNING);
}

void SetShellLauncher(TShellLauncher launcher) { gLauncher = std::move(launcher); }

// Answers true whether or not a sound was heard; a handler replaces the sound entirely.
bool MessageBeep(UINT type) {
    if (gBeep) gBeep(type);
    else {
        EnsureQtApplication();
        QApplication::beep();
    }
    return true;
}

void SetBeepHandler(TBeepHandler handler) { gBeep = std::move(handler); }
