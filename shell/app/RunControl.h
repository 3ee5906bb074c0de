#pragma once
// Control of a whole run from outside, for automated runs of the program (the
// screenshot test, scripted checks):
//   THORNWALL_EXIT_AFTER_FRAMES=N  after the N-th pass of the main loop the
//                                  main window is sent its close message, as
//                                  if the user had closed it; should the
//                                  application still run 600 passes later,
//                                  it is made to quit with code 1.
//   THORNWALL_SAVE_FRAME=path.png  when the main loop ends, the last presented
//                                  frame is written there as a PNG file.
#include <cstdint>
#include <string>

#include "shell/app/MainLoop.h"

namespace om {

class RunControl : public FrameObserver {
 public:
  // Passes after the close message before the run is ended from here.
  static constexpr int64_t kQuitGrace = 600;

  // exitAfterFrames 0: never close; an empty path: save nothing.
  RunControl(int64_t exitAfterFrames, std::string saveFramePath);
  // Read from the environment; a value that is not a positive whole number
  // is ignored (with a line in the debug output).
  static RunControl FromEnvironment();

  bool IsActive() const { return _exitAfterFrames > 0 || !_saveFramePath.empty(); }
  int64_t ExitAfterFrames() const { return _exitAfterFrames; }
  const std::string& SaveFramePath() const { return _saveFramePath; }

  void AfterPass(Application& app, int64_t pass) override;
  void AfterLoop(Application& app) override;

  // Writes the display's last presented frame as a PNG file; false when there
  // is no display, no frame yet or the file could not be written.
  static bool SavePresentedFrame(const std::string& path);

 private:
  int64_t _exitAfterFrames;
  std::string _saveFramePath;
};

}  // namespace om
