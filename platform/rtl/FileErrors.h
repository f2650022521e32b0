#pragma once
// What the user reads when a file could not be saved: the file's name and the system's reason
// (errno), in Czech; a full disk says so. Every writer that saves through a temporary file names
// the file the user asked for, never the temporary one.

#include <string>

std::string FileNotSavedMessage(const std::string& fileName, int err);
