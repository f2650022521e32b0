#pragma once
// Saving a file without risking the one it replaces: the data go to a new temporary file in
// the same folder, which then takes the old file's place in one rename. A failure on the way
// (a full disk, a writer that raises) leaves the old file as it was and removes the
// temporary one (platform/rtl/SaveTemp.h; a later save into the folder removes what a killed
// one left there). Reading such a file back names it when it fails.

#include <functional>
#include <string>

class Exception;
class TStream;

void frxSaveFileSafely(const std::string& fileName, const std::function<void(TStream*)>& write);

// A stored template or prepared report that can't be read: the message names the file in Czech
// instead of the reader's own words ("Invalid file format", "Stream read error"). The exception
// keeps its class, so callers that tell a missing file from a damaged one still can.
void frxExplainLoadFailure(Exception& e, const std::string& fileName);
