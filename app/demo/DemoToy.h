#pragma once
// The actors of the scene demo that answer the pointer: lit while the pointer
// is over them, pressed in while a button holds them, and on a click they
// turn by their "turn" angle and, with "cycleCels", show their next cel. With
// "spin" they turn on their own by that many degrees per second of the scene
// clock (which stands still while the program is paused). With "clickScript"
// ("file:section") every click also runs that XML script on the toy.
#include <cstdint>
#include <string>

#include "scene/core/Actor.h"

namespace demo {

class DemoToy : public Actor {
 public:
  DemoToy();

  // "spin" (degrees per second), "turn" (degrees per click), "cycleCels"
  // (yes/no), "clickScript" (a script reference); anything else goes to
  // Actor.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  void Cycle() override;
  void OnClick(int32_t button) override;
  void OnStateChanged() override;

  int32_t GetClicks() const { return _clicks; }

 private:
  double _spin = 0.0;
  double _turn = 0.0;
  double _turned = 0.0;
  bool _cycleCels = false;
  std::wstring _clickScript;
  int32_t _clicks = 0;
};

}  // namespace demo
