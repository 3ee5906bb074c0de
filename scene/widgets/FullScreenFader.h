#pragma once
// A black ColorRect over the whole 800 x 600 screen, above ordinary items
// (draw priority 10000), that fades its alpha to an end alpha on command and
// then cues another item. It starts fully transparent. Each fader has a name of
// its own (Item::MakeUniqueName), because its Fader modifier cues it by name
// and the fader then forwards the cue to its own cue target.
//
// Wherever its parent is, its top-left stays at the screen's (0, 0): its
// position is set from the parent's screen rectangle, and again every cycle.
#include <cstdint>
#include <string>

#include "scene/widgets/ColorRect.h"

class FullScreenFader : public ColorRect {
 public:
  static constexpr int32_t kDefaultDuration = 500;
  static constexpr int32_t kDefaultEndAlpha = 128;

  FullScreenFader();
  ~FullScreenFader() override;

  bool IsA(int32_t classId) const override;
  // The argument is ignored: with a parent the position becomes the negated
  // top-left of the parent's screen rectangle; without one nothing changes.
  void SetPosition(const om::Point& position) override;
  // "duration" and "endAlpha" (leading decimal digits, 0 when none); others go
  // to ColorRect.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  // "Fade": the item named by the reference in "cue" (when one is found)
  // becomes the cue target, then Fade with the cue name; true. Others go to
  // Actor.
  bool HandleCommand(const std::wstring& name, XmlData* element) override;
  // Forwards the end of the fade to the cue target with this fader as sender.
  // An empty cue name, a target that cannot be found and a target that is the
  // fader itself (which would cue itself for ever) write a debug line instead.
  void Cue(Item* sender, int32_t type, int32_t data) override;
  // SetPosition, then the Item cycle.
  void Cycle() override;
  int32_t SetAlpha(int32_t a) override;

  virtual void SetDuration(int32_t ms) { _duration = ms; }
  virtual void SetEndAlpha(int32_t alpha) { _endAlpha = alpha; }
  // Adds a Fader modifier (the duration, the end alpha, one pass) that cues
  // this fader when it ends; the cue name becomes the given one.
  virtual void Fade(const std::wstring& cueName);

  int32_t GetDuration() const { return _duration; }
  int32_t GetEndAlpha() const { return _endAlpha; }

 private:
  int32_t _duration = kDefaultDuration;
  int32_t _endAlpha = kDefaultEndAlpha;
};
