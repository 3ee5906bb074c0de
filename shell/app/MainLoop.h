#pragma once
// The parts of the shell's main function: start-up, one pass of the main loop
// and shutdown, and the whole run built from them. om::AppMain
// (shell/app/AppMain.h) runs them for the program; tests run them on an
// application of their own without ending the process.
#include <cstdint>

namespace om {

class Application;

// Watches the run: told after every pass of the main loop, and once when the
// loop has ended (before Shutdown).
class FrameObserver {
 public:
  virtual ~FrameObserver();
  // pass counts from 1.
  virtual void AfterPass(Application& app, int64_t pass) = 0;
  virtual void AfterLoop(Application& app) { (void)app; }
};

// LoadSettings, Init(0, 0, 0) and, when Init answered 0, Startup. Answers
// Init's result.
int32_t StartApplication(Application& app);

// One pass of the main loop: profiler frame start, Update, a fresh event
// (which polls the keyboard), the message pump (waiting first while the
// window is inactive), every queued event to HandleEvent, the frame when the
// display can begin one (Render, the profiler's overlay, present), profiler
// update.
void RunMainLoopPass(Application& app);

// Shutdown, then ShowExitMessage with the quit code, then the application is
// deleted and om::g_app cleared (when it was this application). The display,
// the other singletons and the instance lock stay.
void FinishApplication(Application* app);

// The whole run of an application: start-up; -1 when Init failed (nothing
// more is done, the application is not deleted); otherwise the main loop
// while the quit code is 0 (tested before the first pass and after each),
// then FinishApplication, and 0.
int32_t RunApplication(Application* app, FrameObserver* observer = nullptr);

}  // namespace om
