#pragma once
// The one folder a test, fuzz or benchmark program writes in. It is made under $TMPDIR before
// anything of the program runs (tests/common/Scratch.cpp, linked into every such
// program), holds the program's home, its XDG folders and its temporary folder ($TMPDIR points
// inside it), and is removed when the program ends, also when it is killed: a fixed name in a
// world-writable folder can be a link someone planted, and a run leaves nothing behind.

#include <string>
#include <utility>
#include <vector>

namespace scratch {

// The program's scratch folder (absolute, no trailing slash).
const std::string& Folder();

// A new, empty folder inside the scratch folder, named PREFIX-XXXXXX; throws std::runtime_error
// when it cannot be made.
std::string MakeFolder(const std::string& prefix);

// Where a picture a person may want to look at (a screenshot, a greymap) named NAME is saved: in
// the folder $KAROMIL_SHOT_DIR names when it is set (made when missing), else in the scratch
// folder, gone with it.
std::string ShotPath(const std::string& name);

// The variables of a home laid out under ROOT: HOME and the XDG folders inside ROOT/home, the
// runtime folder ROOT/run. MakeHome creates them (the runtime folder its user's alone, or Qt and
// the X programs refuse it and make one under /tmp); false when a folder cannot be made.
using TVariables = std::vector<std::pair<std::string, std::string>>;
TVariables HomeVariables(const std::string& root);
bool MakeHome(const std::string& root);

}  // namespace scratch
