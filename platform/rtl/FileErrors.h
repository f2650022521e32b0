#pragma once
// What the user reads when a file could not be opened or saved: the file's name and the
// system's reason (errno), in Czech; a full disk says so. Every writer that saves through a
// temporary file names the file the user asked for, never the temporary one.

#include <string>
#include <string_view>

// "Soubor „name“ nebyl uložen: <reason>"; a full disk "Na disku není dost místa: soubor „name“
// nebyl uložen." What every save says when it fails (platform/rtl/SaveTemp.h).
std::string FileNotSavedMessage(const std::string& fileName, int err);
// "Soubor „name“ nelze vytvořit: <reason>" and "… nelze otevřít: <reason>".
std::string FileNotCreatedMessage(const std::string& fileName, int err);
std::string FileNotOpenedMessage(const std::string& fileName, int err);

// The system's reason for errno `err` in Czech ("Soubor nebo složka neexistuje"); an error
// without a text of its own is named by its number.
std::string SystemErrorText(int err);

// A path that holds a NUL or any other control character (below 32, or 127). The system
// stops at a NUL, so the file opened would not be the file checked; control characters have
// no place in a file name a person gave.
bool FileNameHasControlChars(std::string_view fileName) noexcept;
// The Czech refusal of such a name, with the character shown by its code.
std::string FileNameControlCharsMessage(std::string_view fileName);
