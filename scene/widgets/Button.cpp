/*
 * Turns clicks on an actor into posted scene events and an optional sound, and picks its cel from
 * its state flags. Single and double clicks meet in Click, which flips a toggle button before it
 * plays the sound and posts the event. OnStateChanged and HandleEvent share g_pHighlightedButton,
 * through which one button takes the highlight from another.
 */
#include "scene/widgets/Button.h"

#include "scene/core/RootItem.h"
#include "scene/core/SceneEvents.h"
#include "scene/sound/SoundPlayer.h"
#include "shell/input/Event.h"
#include "shell/util/StringUtil.h"

Button* g_pHighlightedButton = nullptr;

Button::Button() {
  SetName(L"Button");
  AddHandler(new ButtonHandler());
  RecheckPointer();
}

Button::~Button() {
  // Other buttons call SetCel through this pointer, so it must not outlive the button.
  if (g_pHighlightedButton == this) g_pHighlightedButton = nullptr;
}

bool Button::IsA(int32_t classId) const { return classId == classid::kButton || Actor::IsA(classId); }

void Button::RecheckPointer() {
  om::Event::PushMotionAtCursor();
  om::Event::Wake();
}

// --- XML and accessors -----------------------------------------------------------

bool Button::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"send_only_buttonclick") {
    // The value is not read; the attribute's presence makes double clicks arrive as kClick.
    SetDoubleClickEvents(0);
    return true;
  }
  if (Actor::ParseAttribute(name, value)) return true;
  if (name == L"toggle") {
    SetToggle(om::StringToBool(value));
  } else if (name == L"clickSound") {
    SetClickSound(value);
  } else if (name == L"keyEquivalents") {
    // The rectangle is only a parser for three numbers: x, y and width become the key codes.
    const om::Rect keys = om::StringToRect(value);
    SetKeyEquivalents(keys.x, keys.y, keys.width);
  } else {
    return false;
  }
  return true;
}

const std::wstring& Button::GetClickSound() const { return _clickSound; }
bool Button::GetToggle() const { return _toggle; }

int32_t Button::GetKeyEquivalent(int32_t index) const {
  return (index >= 0 && index < 3) ? _keyEquivalents[index] : 0;
}

void Button::SetClickSound(const std::wstring& soundId) { _clickSound = soundId; }
void Button::SetToggle(bool toggle) { _toggle = toggle; }

void Button::SetKeyEquivalents(int32_t k1, int32_t k2, int32_t k3) {
  // Three zeros clear the keys but leave key acceptance as it was.
  if (k1 != 0 || k2 != 0 || k3 != 0) SetAcceptsKeys(true);
  _keyEquivalents[0] = k1;
  _keyEquivalents[1] = k2;
  _keyEquivalents[2] = k3;
}

void Button::SetDoubleClickEvents(int32_t on) { _doubleClickEvents = on; }

// --- clicks ------------------------------------------------------------------------

void Button::Click(int32_t button, int32_t eventType) {
  if (_toggle) {
    // Clicking an unselected toggle selects it, drops its rollover and posts kToggleChanged with
    // 1, ahead of the click event; clicking again posts 0.
    SetSelected(!GetSelected());
    SetPressed(false);
    SetRolledOver(!GetSelected());
    if (g_pRootItem)
      g_pRootItem->PostEvent(sceneevent::kToggleChanged, _clickID, GetSelected() ? 1 : 0, 0);
  }
  if (!_clickSound.empty() && g_pSoundPlayer) g_pSoundPlayer->PlayId(_clickSound, L"", 1);
  if (g_pRootItem) g_pRootItem->PostEvent(eventType, _clickID, button, 0);
}

void Button::OnClick(int32_t button) { Click(button, sceneevent::kClick); }

void Button::OnDoubleClick(int32_t button) {
  if (_doubleClickEvents == 0) {
    OnClick(button);
    return;
  }
  Click(button, sceneevent::kDoubleClick);
}

// --- state and rollover ------------------------------------------------------------

void Button::OnStateChanged() {
  const int32_t oldCel = _cel;
  const int32_t oldLoop = _loop;
  // Disabled wins over pressed, and pressed over rolled over; a selected button shows rollover
  // only if it is a toggle.
  int32_t cel = kCelNormal;
  if (!GetEnabled()) {
    cel = kCelDisabled;
  } else if (GetPressed()) {
    cel = kCelPressed;
  } else if (GetRolledOver() && (_toggle || !GetSelected())) {
    if (g_pHighlightedButton && g_pHighlightedButton != this) g_pHighlightedButton->SetCel(kCelNormal);
    g_pHighlightedButton = this;
    cel = kCelRolledOver;
  }
  SetCel(cel);
  // Gives up the highlight, since HandleEvent lets no button take it while the pointer is set.
  if (cel != kCelRolledOver && g_pHighlightedButton == this) g_pHighlightedButton = nullptr;
  // Loops 0 and 1 show off and on; a loop of 2 or more is left alone.
  if (_toggle && _loop < 2) SetLoop(GetSelected() ? 1 : 0);
  if (_cel != oldCel || _loop != oldLoop) RecheckPointer();
}

bool Button::HandleEvent(om::Event& event) {
  if (event.IsHandled()) return false;
  if (event.GetType() == om::kEventMouseMotion && GetEnabled() && !GetPressed() && (_toggle || !GetSelected()) &&
      !g_pHighlightedButton && HitTest(sceneevent::PointerPosition(event))) {
    g_pHighlightedButton = this;
    // Sets the cel without the rolled-over flag, so the next OnStateChanged decides afresh from
    // the flags.
    SetCel(kCelRolledOver);
  }
  return Item::HandleEvent(event);
}
