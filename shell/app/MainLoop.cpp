/*
 * Takes an application from start-up through its frames to deletion. A Quit inside a pass still
 * lets that pass finish, because RunApplication tests the quit code only between passes. The
 * observer is called while the application still exists, so it may use it freely.
 */
#include "shell/app/MainLoop.h"

#include "shell/app/Application.h"
#include "shell/display/Display.h"
#include "shell/input/Event.h"

namespace om {

FrameObserver::~FrameObserver() = default;

int32_t StartApplication(Application& app) {
  app.LoadSettings();
  const int32_t result = app.Init(0, 0, 0);
  if (result != 0) return result;
  app.Startup();
  return 0;
}

void RunMainLoopPass(Application& app) {
  Profiler& profiler = *app.GetProfiler();
  profiler.BeginFrame();
  profiler.Begin(0);
  app.Update();
  profiler.End(0);

  Event event;  // drains the buffered keyboard into the queue
  event.PumpMessages(!app.IsActive());
  while (event.Poll()) app.HandleEvent(event);

  // Fetched after the events, since a handler may have called DestroyDisplay; a null display skips
  // the drawing but not the profiler update.
  Display* display = app.GetAppDisplay();
  if (display && display->BeginFrame()) {
    app.Render();
    profiler.Draw();
    display->EndFrame();
  }
  profiler.Update();
}

void FinishApplication(Application* app) {
  if (!app) return;
  app->Shutdown();
  app->ShowExitMessage(app->GetQuitCode());
  delete app;
  if (g_app == app) g_app = nullptr;
}

int32_t RunApplication(Application* app, FrameObserver* observer) {
  if (!app) return -1;
  if (StartApplication(*app) != 0) return -1;
  int64_t pass = 0;
  while (app->GetQuitCode() == 0) {
    RunMainLoopPass(*app);
    if (observer) observer->AfterPass(*app, ++pass);
  }
  if (observer) observer->AfterLoop(*app);
  FinishApplication(app);
  return 0;
}

}  // namespace om
