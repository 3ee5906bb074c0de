#pragma once
// Fades its owner's alpha (the owner must be an Actor; on anything else it
// does nothing) from the alpha it has at each start to endAlpha. Types 1 and 2
// both fade from the current alpha to endAlpha, whichever way that goes (the
// start turns one into the other); a pass ends when the alpha reaches
// endAlpha, the last one exactly on it, while earlier passes start again from
// the start alpha. Type 3 runs one direction per pass, turning round each
// time (loops 2: out and back in). Any other type writes "Invalid deformer
// type" on every frame and never ends. An eased progress that is not finite
// ends the pass. After the last pass: cue, removal, deletion.
#include <cstdint>
#include <string>

#include "scene/modifiers/Deformer.h"

class Fader : public Deformer {
 public:
  // Named "Fader" (the veil and the dialogs' fades pass type 1, loops 1).
  Fader(int32_t duration, const std::wstring& cueName, int32_t endAlpha, int32_t cycleType, int32_t loops);
  // The Cycler attributes (named "Cycler"), then "endAlpha" (default 128).
  explicit Fader(XmlData* xml);

  bool IsA(int32_t classId) const override;
  // "(Fader:  endAlpha=<n>".
  std::wstring Describe(bool withModifiers) const override;
  // "endAlpha" (a decimal integer); others go to the Cycler.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Update(double t, double e) override;
  // The Cycler start; start alpha = the owner's, and types 1 and 2 follow the
  // direction of the fade.
  void Start() override;

  int32_t GetEndAlpha() const { return _endAlpha; }

 private:
  // The end of a pass with the alpha on endAlpha (or back on the start alpha
  // for a further pass of types 1 and 2).
  void EndPass(Actor* actor);

  double _alphaDelta = 0.0;
  int32_t _endAlpha = 128;
  int32_t _startAlpha = 128;
};
