#include "platform/rtl/FileErrors.h"

#include <cerrno>
#include <cstring>

std::string FileNotSavedMessage(const std::string& fileName, int err) {
    if (err == ENOSPC || err == EDQUOT) return "Na disku není dost místa: soubor „" + fileName + "“ nebyl uložen.";
    return "Soubor „" + fileName + "“ nebyl uložen: " + std::strerror(err);
}
