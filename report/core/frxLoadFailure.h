#pragma once
// The report library's stored files are saved through the program's one safe save
// (SaveStreamSafely, platform/classes/Streams.h); reading one back names it when it fails.

#include <string>

class Exception;

// A stored template or prepared report that can't be read: the message names the file in Czech
// instead of the reader's own words ("Invalid file format", "Stream read error"). The exception
// keeps its class, so callers that tell a missing file from a damaged one still can.
void frxExplainLoadFailure(Exception& e, const std::string& fileName);
