/*
 * Builds an item that comes with a ClockHandler of its own, so Item::GetTime stops climbing here
 * for items below that have no nearer clock.
 */
#include "scene/core/Clock.h"

#include "scene/core/ClockHandler.h"

Clock::Clock() : Item(L"Clock") { AddHandler(new ClockHandler()); }

Clock::~Clock() = default;

bool Clock::IsA(int32_t classId) const { return classId == classid::kClock || Item::IsA(classId); }

std::wstring Clock::Describe(bool /*withModifiers*/) const { return L" [Clock] "; }

ClockHandler* Clock::GetClockHandler() {
  return static_cast<ClockHandler*>(FindHandlerByClass(classid::kClockHandler));
}
