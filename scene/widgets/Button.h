#pragma once
// An actor whose animation cel shows its state: 0 normal, 1 pressed, 2 rolled
// over, 3 disabled. A toggle button keeps its selected state between clicks
// and shows it by its loop (0 not selected, 1 selected; loops 2 and above are
// left alone). Its ButtonHandler turns presses and releases over it into
// OnClick and OnDoubleClick, which play the click sound through the sound
// player and post the click events with the button's click id through the
// scene root: 41 (toggle changed, the new selected state) first for a toggle
// button, then 24 (click) or 25 (double click) with the mouse button. Up to
// three key symbols click it as well (event 24 with data 0, no sound, no
// toggle).
//
// At most one button shows its rollover cel at a time: g_pHighlightedButton.
// Whenever a cel or loop changes, a motion event at the pointer is queued so
// that rollover under the pointer is worked out again.
#include <cstdint>
#include <string>

#include "scene/core/Actor.h"
#include "scene/core/ButtonHandler.h"

class Button : public Actor {
 public:
  static constexpr int32_t kCelNormal = 0;
  static constexpr int32_t kCelPressed = 1;
  static constexpr int32_t kCelRolledOver = 2;
  static constexpr int32_t kCelDisabled = 3;

  // Named "Button", with a ButtonHandler; queues a motion at the pointer so a
  // button made under it shows its rollover at once.
  Button();
  // Gives up the highlight when it holds it.
  ~Button() override;

  bool IsA(int32_t classId) const override;
  // "send_only_buttonclick" (any value: double clicks are clicks), then the
  // Actor attributes, then "toggle", "clickSound" and "keyEquivalents" (up to
  // three key symbols separated by commas).
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void OnClick(int32_t button) override;
  void OnDoubleClick(int32_t button) override;
  // A motion over an enabled, unpressed button takes the free highlight; then
  // the handlers.
  bool HandleEvent(om::Event& event) override;
  // Chooses the cel (and a toggle button's loop) from the flags.
  void OnStateChanged() override;

  virtual const std::wstring& GetClickSound() const;
  bool GetToggle() const override;
  // Index 0, 1 or 2; 0 for any other index.
  int32_t GetKeyEquivalent(int32_t index) const override;
  virtual void SetClickSound(const std::wstring& soundId);
  virtual void SetToggle(bool toggle);
  // Any non-zero key makes the button accept keys.
  virtual void SetKeyEquivalents(int32_t k1, int32_t k2, int32_t k3);
  // 0: a double click is handled as a click.
  virtual void SetDoubleClickEvents(int32_t on);

  int32_t GetDoubleClickEvents() const { return _doubleClickEvents; }

 protected:
  // The toggle flip, the click sound and the click event of type eventType.
  void Click(int32_t button, int32_t eventType);
  // Queues a motion at the pointer and wakes the event wait.
  static void RecheckPointer();

  std::wstring _clickSound;
  bool _toggle = false;
  int32_t _keyEquivalents[3] = {0, 0, 0};
  int32_t _doubleClickEvents = 1;
};

// The button that shows its rollover cel; null when none.
extern Button* g_pHighlightedButton;
