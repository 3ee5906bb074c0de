#pragma once
// Keeps a test program's per-user files out of the real home folder: the
// application-data folder ($XDG_DATA_HOME) is pointed at a temporary folder that
// lives until the program ends. The shell computes its per-user folder once per
// process, when the first file object is made, so call this before that (for
// example in every fixture's SetUp; later calls change nothing).
#include <string>

namespace testsupport {

// The temporary application-data folder (absolute, no trailing "/"), also
// the state folder that the debug logs go to.
const std::string& UseTempAppData();

}  // namespace testsupport
