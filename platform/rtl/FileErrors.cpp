/*
 * Builds the Czech texts a person reads when a file cannot be opened, created or saved, and checks
 * file names for control characters. SystemErrorText turns an errno value into a reason, and the
 * three file messages add that reason after the file name. A save that fails on a full disk gets
 * its own wording. FileNameHasControlChars and FileNameControlCharsMessage use the same test: a
 * byte below 32, or 127.
 */
#include "platform/rtl/FileErrors.h"

#include <cerrno>
#include <cstdio>

// Several errno values share one text. Any value not listed falls to the numbered default, so 999
// gives "Systémová chyba 999."
std::string SystemErrorText(int err) {
    switch (err) {
    case ENOENT: return "Soubor nebo složka neexistuje.";
    case EACCES:
    case EPERM: return "Přístup odepřen.";
    case EEXIST: return "Soubor již existuje.";
    case EISDIR: return "Je to složka, ne soubor.";
    case ENOTDIR: return "Část cesty není složka.";
    case ELOOP: return "Cesta vede přes symbolický odkaz.";
    case ENAMETOOLONG: return "Název souboru je příliš dlouhý.";
    case ENOSPC:
    case EDQUOT: return "Na disku není dost místa.";
    case EROFS: return "Disk je jen pro čtení.";
    case EBUSY:
    case ETXTBSY: return "Soubor je právě používán.";
    case EWOULDBLOCK: return "Soubor právě používá jiný program.";
    case EMFILE:
    case ENFILE: return "Je otevřeno příliš mnoho souborů.";
    case ENOMEM: return "Nedostatek paměti.";
    case EIO: return "Chyba vstupu nebo výstupu.";
    case EINVAL: return "Neplatný argument.";
    case EXDEV: return "Cesta vede mimo povolenou složku.";
    case EFBIG: return "Soubor je příliš velký.";
    case ENXIO:
    case ENODEV: return "Zařízení neexistuje.";
    default: break;
    }
    return "Systémová chyba " + std::to_string(err) + ".";
}

std::string FileNotSavedMessage(const std::string& fileName, int err) {
    // A full disk puts the reason first and leaves out SystemErrorText, so the disk text does not
    // appear twice.
    if (err == ENOSPC || err == EDQUOT) return "Na disku není dost místa: soubor „" + fileName + "“ nebyl uložen.";
    return "Soubor „" + fileName + "“ nebyl uložen: " + SystemErrorText(err);
}

std::string FileNotCreatedMessage(const std::string& fileName, int err) {
    return "Soubor „" + fileName + "“ nelze vytvořit: " + SystemErrorText(err);
}

std::string FileNotOpenedMessage(const std::string& fileName, int err) {
    return "Soubor „" + fileName + "“ nelze otevřít: " + SystemErrorText(err);
}

bool FileNameHasControlChars(std::string_view fileName) noexcept {
    for (char c : fileName)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
    return false;
}

// Every control character is shown as '?', but only the first one's code is reported. For example,
// "a\tb\n" gives "a?b?" and "#9".
std::string FileNameControlCharsMessage(std::string_view fileName) {
    std::string shown;
    int code = 0;
    bool found = false;
    for (char c : fileName) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) {
            if (!found) code = u;
            found = true;
            shown += '?';
        } else {
            shown += c;
        }
    }
    char hex[8];
    // The code is at most 127, so "#127" plus its terminator needs five bytes and the eight-byte
    // buffer never truncates.
    std::snprintf(hex, sizeof hex, "#%d", code);
    return "Název souboru „" + shown + "“ obsahuje nepovolený řídicí znak (" + hex + ").";
}
