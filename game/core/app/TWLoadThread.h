#pragma once
// The loading thread: reads the game data (the loader's steps, see
// GameCollaborators::LoadGameDataStep) while the main thread shows the
// loading screen. The main thread only asks whether it still runs; the tables
// it fills are used after it has ended. It stops early, between two steps,
// when its stop is requested (Thornwall::Shutdown).
#include <cstdint>

#include "shell/util/Thread.h"

class Thornwall;

class TWLoadThread : public om::Thread {
 public:
  explicit TWLoadThread(Thornwall& app) : _app(app) {}
  // Thornwall::Shutdown stops a running thread first; should one still run,
  // it is stopped here before the members it uses go.
  ~TWLoadThread() override { Stop(kStopWaitMs); }

  // Thornwall::RunLoader with the stop check; 0 when every step ran, 1 when
  // it stopped early.
  int32_t Run() override;

 private:
  Thornwall& _app;
};
