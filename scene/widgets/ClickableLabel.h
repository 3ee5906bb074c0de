#pragma once
// A label that acts as a toggle button made of text: its ButtonHandler turns
// presses and releases over the label's rectangle into clicks, every click and
// double click flips the selected state and posts 41 (toggle changed, the new
// state) and then 24 (click) or 25 (double click) with the click id. There is
// no click sound and no key path. The text colour shows the state, from five
// state colours: 0 normal, 1 disabled, 2 rolled over, 3 pressed, 4 selected.
#include <cstdint>
#include <string>

#include "scene/widgets/Label.h"

class ClickableLabel : public Label {
 public:
  static constexpr int32_t kStateColors = 5;

  // Named "ClickableLabel", hit on its plain rectangle, with a ButtonHandler.
  ClickableLabel();
  ~ClickableLabel() override;

  bool IsA(int32_t classId) const override;
  // "clickStateColor" and a digit 0 to 4 ("clickStateColor2", also
  // "clickStateColor2b"): the state colour of that index (a "#" value names a
  // string define). Other names beginning with "clickStateColor" are ignored
  // with a debug line; the rest go to Label.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void OnClick(int32_t button) override;
  void OnDoubleClick(int32_t button) override;
  // The text colour of the state: disabled, else pressed, else rolled over,
  // else selected, else normal.
  void OnStateChanged() override;

  // Index 0 to 4; another index reads (0,0,0,255) and writes nothing.
  virtual om::Color GetStateColor(int32_t index) const;
  virtual void SetStateColor(int32_t index, const om::Color& color);
  // CopyStyle from the other label, then its five state colours.
  virtual void CopyStateStyle(const ClickableLabel& other);

  // The state-colour index of an attribute name: 0 to 4 when the character
  // after "clickStateColor" is a digit 0 to 4 (whatever follows it); -1 for
  // any other name that begins with the prefix; -2 for a name without it.
  static int32_t StateColorIndex(const std::wstring& name);

 protected:
  void Click(int32_t button, int32_t eventType);

  om::Color _stateColors[kStateColors] = {{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255},
                                          {0, 0, 0, 255}};
};
