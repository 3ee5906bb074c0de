/*
 * Drives a timed effect from a clock reading: Start stamps the time, and each Cycle turns the time
 * since that stamp into progress, bends it through the held curve and hands both values to Update
 * for a derived class to act on. Cycle does not call Finish, so reaching full progress ends
 * nothing by itself.
 */
#include "scene/core/Modifier.h"

#include "scene/core/ModifierFactory.h"
#include "scene/core/RootItem.h"
#include "scene/core/TimeShift.h"
#include "scene/resources/XmlData.h"

Modifier::Modifier(int32_t duration, const std::wstring& cueName)
    : Item(L"Modifier"), _duration(duration) {
  SetCueName(cueName);
}

Modifier::Modifier(XmlData* xml) : Item(L"Modifier") {
  if (!xml) return;
  std::wstring text;
  xml->GetString(L"name", text, L"Modifier");
  SetName(text);
  xml->GetInt(L"duration", _duration, 0);
  if (xml->GetString(L"cue", text, std::wstring()) && !text.empty()) SetCueName(text);
}

Modifier::~Modifier() {
  delete _pTimeShift;
  _pTimeShift = nullptr;
}

bool Modifier::IsA(int32_t classId) const {
  return classId == classid::kModifier || Item::IsA(classId);
}

std::wstring Modifier::Describe(bool withModifiers) const {
  std::wstring text = L"(Modifier: _name=" + GetName() + L" duration=" + std::to_wstring(_duration);
  const std::wstring cue = GetCueName();
  if (!cue.empty()) text += L" cue=" + cue;
  if (_pTimeShift) text += L" _pTimeShift \"" + _pTimeShift->Describe(withModifiers) + L"\"";
  return text + L")";
}

int32_t Modifier::OwnerTime() {
  Item* owner = GetOwner();
  return owner ? owner->GetTime() : GetTime();
}

// With start 1000 and duration 200, a reading of 1050 gives 0.25, 1300 gives 1.5 and 990 gives
// -0.05.
double Modifier::Progress(int32_t now) const {
  // Wrap-safe difference of two clock readings.
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(_startTime));
  if (_duration <= 0) return elapsed > 0 ? 1.0 : 0.0;
  return static_cast<double>(elapsed) / static_cast<double>(_duration);
}

void Modifier::Cycle() {
  Item::Cycle();
  if (_startTime == 0) return;
  const double t = Progress(OwnerTime());
  const double e = _pTimeShift ? _pTimeShift->Shift(t) : t;
  Update(t, e);
}

void Modifier::SetTimeShift(const std::wstring& name) {
  delete _pTimeShift;
  // Cleared before the other overload runs, which would otherwise delete the same curve a second
  // time. A name that yields no curve leaves progress linear.
  _pTimeShift = nullptr;
  SetTimeShift(g_pModifierFactory ? g_pModifierFactory->CreateTimeShift(name) : nullptr);
}

void Modifier::SetTimeShift(TimeShift* curve) {
  // Passing the curve already held must not delete it, as it is stored again right below.
  if (curve != _pTimeShift) delete _pTimeShift;
  _pTimeShift = curve;
}

void Modifier::Update(double /*t*/, double /*e*/) {}

void Modifier::CueTarget() { CueCueTarget(0, 0); }

void Modifier::Finish() { CueTarget(); }

void Modifier::FinishAndDelete() {
  CueTarget();
  // The modifier leaves the list before it is deleted, so the owner's list keeps no dangling
  // pointer. It must have been created with new.
  if (Item* owner = GetOwner()) owner->RemoveModifier(this);
  delete this;
}

void Modifier::Start() { _startTime = OwnerTime(); }
