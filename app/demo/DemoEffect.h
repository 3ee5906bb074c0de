#pragma once
// A place in the scene demo where an effect of the particle library plays on
// input. Each start makes a particle rectangle (a child at the place's origin,
// so the effect shows at the place's position and priority) that runs the
// effect once; quick starts overlap, each in its own rectangle. The cycle
// retires every rectangle whose effect has finished. Nothing shows until the
// first start.
//
// Starts: the scene's click event of the "startOnClick" click id (a button's
// "clickID"; the event goes on to the rest of the scene), and any cue (a
// script's <Cue target="..."/> naming the place).
#include <cstdint>
#include <string>
#include <vector>

#include "scene/core/Actor.h"

class ParticleRect;

namespace demo {

class DemoEffect : public Actor {
 public:
  DemoEffect();
  // Deletes the rectangles still running.
  ~DemoEffect() override;

  // "effect" (the effect id), "startOnClick" (a click id); anything else goes
  // to Actor.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  // A click event of the click id starts the effect; never takes an event.
  bool HandleEvent(om::Event& event) override;
  void Cue(Item* sender, int32_t type, int32_t data) override;
  // The Actor cycle, then the finished rectangles leave and are deleted.
  void Cycle() override;

  // A new rectangle running the effect; it is drawn from the next frame on.
  ParticleRect* Start();

  int32_t GetEffectId() const { return _effectId; }
  int32_t GetStarts() const { return _starts; }
  // The rectangles whose effect has not finished yet, oldest first.
  const std::vector<ParticleRect*>& GetRunning() const { return _running; }

 private:
  int32_t _effectId = 0;
  int32_t _startOnClick = -1;  // none
  int32_t _starts = 0;
  std::vector<ParticleRect*> _running;
};

}  // namespace demo
