#include "shell/app/AppMain.h"

#include "platform/system/Debug.h"
#include "platform/window/Window.h"
#include "shell/app/Application.h"
#include "shell/app/MainLoop.h"
#include "shell/app/RunControl.h"

namespace om {

int32_t AppMain() {
  plat::StartWindowSystem();
  g_app = CreateApplication();
  RunControl control = RunControl::FromEnvironment();
  if (RunApplication(g_app, control.IsActive() ? &control : nullptr) != 0) return -1;
  // The display, the other singletons and any thread still running are left
  // to the end of the process: no static destructors run after this.
  plat::ExitProcess(0);
}

}  // namespace om
