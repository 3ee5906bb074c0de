#pragma once
// The three scripts of a dialog's life, written in code: state machines whose
// item parameters the dialog sets before it starts them (0 the dialog, 1 the
// content to fade, 3 the veil or null).
//
// FadeInScript, state 0: the content goes to alpha 0 and a Fader takes it to
// 255 in the duration, cueing the script when done; the veil darkens from 0 to
// 128 in the same time. State 1 (the fader's cue): the end of the script.
// FadeOutScript: the same towards alpha 0 for the content and the veil.
// DoNothingScript, state 0: the dialog takes input, then the script waits for
// a cue; state 1: the end.
//
// Without content a fade script has nothing to wait for: it goes on to its end
// in its next cycle (the veil still fades).
#include <cstdint>

#include "scene/scripts/StateMachine.h"

class FadeScript : public StateMachine {
 public:
  int32_t GetDuration() const { return _duration; }

 protected:
  // Named by Item::MakeUniqueName from the prefix; item parameter 1 = the
  // target and, when the target is a dialog, 3 = its veil.
  FadeScript(const wchar_t* prefix, Item* target, int32_t duration);
  // State 0 of both fades: the content towards contentAlpha (from fromAlpha
  // when that is not negative), the veil towards veilAlpha.
  void StartFade(int32_t fromAlpha, int32_t contentAlpha, int32_t veilAlpha);

  int32_t _duration;
};

class FadeInScript : public FadeScript {
 public:
  FadeInScript(Item* target, int32_t duration);
  void EnterState() override;
};

class FadeOutScript : public FadeScript {
 public:
  FadeOutScript(Item* target, int32_t duration);
  void EnterState() override;
};

class DoNothingScript : public StateMachine {
 public:
  DoNothingScript();
  void EnterState() override;
};
