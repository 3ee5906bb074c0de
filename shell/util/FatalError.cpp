/*
 * Reports an error to the debug output first, then in a message box; of the two functions only
 * FatalError ends the process.
 */
#include "shell/util/FatalError.h"

#include "platform/system/Debug.h"

namespace om {

void FatalError(const std::wstring& text) {
  plat::DebugOutput(text);
  plat::MessageBox(text, L"Fatal Error", plat::MB_OK | plat::MB_ICONERROR);
  plat::ExitProcess(-1);
}

int ErrorBox(const std::wstring& text) {
  plat::DebugOutput(text);
  return plat::MessageBox(text, L"Fatal Error", plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace om
