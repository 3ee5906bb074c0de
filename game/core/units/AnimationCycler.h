#pragma once
// The cel cycle of a unit's sprite. Unlike a plain Cycler it stays on its
// actor when its last pass is over (it only stops, on its last cel), so the
// next animation restarts it in place instead of making a new modifier: a
// unit changing animations allocates nothing.
#include <cstdint>

#include "scene/modifiers/Cycler.h"

class Actor;

class AnimationCycler : public Cycler {
 public:
  AnimationCycler(int32_t duration, int32_t cycleType, int32_t loops) : Cycler(duration, L"", cycleType, loops) {}

  void Update(double t, double e) override {
    if (!_stopped) Cycler::Update(t, e);
  }
  // The last pass is over: it stops where it is.
  void Finish() override { _stopped = true; }

  // Runs again from now with the new duration, cycle type and passes.
  void Restart(int32_t duration, int32_t cycleType, int32_t loops) {
    SetDuration(duration);
    SetCycleType(cycleType);
    SetLoops(loops);
    _stopped = false;
    Start();
  }
  void Stop() { _stopped = true; }
  bool Stopped() const { return _stopped; }

  // The actor's cycler of this kind, or null.
  static AnimationCycler* Of(Actor* actor);
  // Restarts the actor's cycler, or gives it one.
  static void Run(Actor* actor, int32_t duration, int32_t cycleType, int32_t loops);
  // Whether the actor's cel cycle is over (or it has none).
  static bool Ended(Actor* actor);

 private:
  bool _stopped = false;
};
