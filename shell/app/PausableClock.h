#pragma once
// The clock of the scene above the shell. The application pauses it when it
// pauses (focus lost, device reset) and lets it run again when it resumes. The
// shell knows nothing of the scene: the scene's root implements this interface
// and registers itself once it exists.
namespace om {

class PausableClock {
 public:
  virtual ~PausableClock();
  // True stops the clock, false lets it run on from where it stopped.
  virtual void PauseTime(bool pause) = 0;
};

// Registers the clock that Application::Pause and Application::Resume drive
// (null: none). Answers the one registered before.
PausableClock* SetPausableClock(PausableClock* clock);
PausableClock* GetPausableClock();

}  // namespace om
