#pragma once
// The least application the program can run before the game exists: a blank
// frame of the options' size (800 x 600 unless the options say otherwise),
// the shell's own focus handling (losing the focus pauses, getting it back
// resumes) and quitting when the window is closed.
#include "shell/app/Application.h"

namespace blank {

class BlankApplication : public om::Application {
 public:
  static constexpr int32_t kIconId = 1;

  void Startup() override;
  // The close box quits with code 1 (the program then exits with 0).
  void HandleEvent(om::Event& event) override;
};

}  // namespace blank
