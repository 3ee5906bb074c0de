/*
 * Turns clicks and scene time into rotation, cel and highlight changes. OnClick adds to _turned,
 * and Cycle lays that sum over the clock's angle, so a spinning toy keeps its click turns; without
 * spin, OnClick sets the rotation itself.
 */
#include "app/demo/DemoToy.h"

#include <cmath>

#include "scene/core/ButtonHandler.h"
#include "scene/resources/ResAnim.h"
#include "shell/util/StringUtil.h"

namespace demo {

DemoToy::DemoToy() {
  SetName(L"DemoToy");
  AddHandler(new ButtonHandler());
}

bool DemoToy::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"spin") {
    _spin = om::StringToFloat(value);
  } else if (name == L"turn") {
    _turn = om::StringToFloat(value);
  } else if (name == L"cycleCels") {
    _cycleCels = om::StringToBool(value);
  } else if (name == L"clickScript") {
    _clickScript = value;
  } else {
    return Actor::ParseAttribute(name, value);
  }
  return true;
}

void DemoToy::Cycle() {
  Actor::Cycle();
  if (_spin == 0.0) return;
  // Taken from the clock rather than summed per cycle, so the frame rate does not matter: _spin 90
  // at time 5000 gives 450, wrapped to 90.
  const double spun = std::fmod(static_cast<uint32_t>(GetTime()) * _spin / 1000.0, 360.0);
  SetRotation(std::fmod(spun + _turned + 360.0, 360.0));
}

void DemoToy::OnClick(int32_t /*button*/) {
  ++_clicks;
  _turned = std::fmod(_turned + _turn, 360.0);
  if (_spin == 0.0) SetRotation(std::fmod(_turned + 360.0, 360.0));
  if (_cycleCels && GetAnimRes()) {
    const int32_t cels = GetAnimRes()->GetCelsPerLoop().count > 0 ? GetAnimRes()->GetCelsPerLoop().data[0] : 1;
    // With 4 cels, cel 3 is followed by cel 0.
    SetCel(cels > 0 ? (GetCel() + 1) % cels : 0);
  }
  SetPressed(false);
  if (!_clickScript.empty()) RunScript(_clickScript, std::wstring());
}

void DemoToy::OnStateChanged() {
  SetAddColor(GetRolledOver() ? om::Color(50, 50, 35) : om::Color(0, 0, 0));
  SetScale(GetPressed() ? 0.9 : 1.0);
}

}  // namespace demo
