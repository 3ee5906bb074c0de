#include "shell/app/AppMain.h"

#include "platform/system/Debug.h"
#include "platform/system/Files.h"
#include "platform/system/QuitSignals.h"
#include "platform/system/System.h"
#include "platform/window/Window.h"
#include "shell/app/Application.h"
#include "shell/app/MainLoop.h"
#include "shell/app/RunControl.h"
#include "shell/files/File.h"
#include "shell/util/StringUtil.h"
#include "shell/util/DebugStream.h"

namespace om {
int32_t AppMain() {
  // Before any thread starts: SIGINT and SIGTERM close the main window. While
  // a message box holds the main thread, a signal saves the options here and
  // ends the process.
  plat::CatchQuitSignals();
  plat::SetQuitNowHandler([] {
    if (g_app) g_app->GetOptions()->Save();
  });
  // Saves killed before their commit left temporary files beside the files we
  // write (the working folder and the per-user folder): those go first.
  plat::RemoveStaleTemporaries(".");
  const std::string userFolder = ToNarrow(File::GetUserFolder());
  if (!userFolder.empty()) plat::RemoveStaleTemporaries(userFolder);
  // Headless only when asked for: a display that cannot be opened ends the
  // program with one line that says how to run without one.
  const bool headlessAsked = plat::IsHeadless();
  const bool window = plat::StartWindowSystem();
  if (!window && !headlessAsked) {
    plat::ConsoleLine(plat::NoDisplayLine());
    return 1;
  }
  g_app = CreateApplication();
  RunControl control = RunControl::FromEnvironment();
  if (!window && control.ExitAfterFrames() == 0) {
    DebugStream() << "AppMain() - no window: running headless until the application quits "
                     "(THORNWALL_EXIT_AFTER_FRAMES=N ends the run after N frames)";
  }
  if (RunApplication(g_app, control.IsActive() ? &control : nullptr) != 0) return -1;
  // The display, the other singletons and any thread still running are left
  // to the end of the process: no static destructors run after this.
  plat::ExitProcess(0);
}

}  // namespace om
