#pragma once
// Saving a file of the report library through the program's one safe save
// (platform/rtl/SaveTemp.h): a temporary file beside it, then one rename. A failure on the way
// (a full disk, a folder we may not write to, a writer that raises) leaves the old file as it
// was and says in Czech that the file was not saved and why. Reading such a file back names it
// when it fails.

#include <functional>
#include <string>

class Exception;
class TStream;

void frxSaveFileSafely(const std::string& fileName, const std::function<void(TStream*)>& write);

// A stored template or prepared report that can't be read: the message names the file in Czech
// instead of the reader's own words ("Invalid file format", "Stream read error"). The exception
// keeps its class, so callers that tell a missing file from a damaged one still can.
void frxExplainLoadFailure(Exception& e, const std::string& fileName);
