#pragma once
// Reading back a stored file of the report library names it when it fails. (Saving them goes
// through the program's one safe save, SaveStreamSafely in platform/classes/Streams.h.)

#include <string>

class Exception;

// A stored template or prepared report that can't be read: the message names the file in Czech
// instead of the reader's own words ("Invalid file format", "Stream read error"). The exception
// keeps its class, so callers that tell a missing file from a damaged one still can.
void frxExplainLoadFailure(Exception& e, const std::string& fileName);
