/*
 * Function-local statics create the folder and set both variables on the first call; later calls
 * return the same path.
 */
#include "tests/support/UserFolderSandbox.h"

#include <cstdlib>

#include "tests/support/TempDir.h"

namespace testsupport {

const std::string& UseTempAppData() {
  static TempDir folder;
  static const bool set = ::setenv("XDG_DATA_HOME", folder.Path().c_str(), 1) == 0 &&
                           ::setenv("XDG_STATE_HOME", folder.Path().c_str(), 1) == 0;
  (void)set;
  return folder.Path();
}

}  // namespace testsupport
