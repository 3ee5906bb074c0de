// Modifiers made from hostile XML: every kind the factory makes, with extreme,
// malformed and non-finite attribute values, run for many frames of odd
// lengths. None may crash, hang or leave its owner with an alpha outside
// 0..255. The generator is seeded, so every run sees the same cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/Random.h"
#include "scene/core/Actor.h"
#include "tests/support/SceneClockFixture.h"

namespace {

class ModifierFuzzTest : public testsupport::SceneClockFixture {};

uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(plat::Rand()) % n; }

TEST_F(ModifierFuzzTest, HostileAttributesNeverCrash) {
  static const char* const kTypes[] = {"Arranger", "Fader",  "HopTo",  "MoveWithCursor", "OffsetTo", "Orbit",
                                       "PathTo",   "Scaler", "SineWaveMover", "MoveTo",   "Cycler"};
  static const char* const kNames[] = {"duration", "dest",     "loops",     "cycleType",  "endAlpha", "endScaleX",
                                       "endScaleY", "amplitude", "axis",     "polarity",   "radius",   "direction",
                                       "wayPoints", "offset",    "confines", "layoutType", "cue",      "timeShift"};
  static const char* const kValues[] = {"0",           "-1",        "2147483647", "-2147483648", "99999999999",
                                        "1e308",       "-1e308",    "nan",        "inf",         "-inf",
                                        "3",           "4",         "x",          "",            "1,2;;3",
                                        "2147483647,-2147483648",   ";;;;",       "0,0,-5,-5",   "owner",
                                        "pendulum",    "overshoot", "crest"};
  plat::SRand(14);
  Actor actor;
  actor.SetName(L"owner");
  root->AddChild(&actor);
  Item child;
  actor.AddChild(&child);
  for (int round = 0; round < 300; ++round) {
    std::string xml = std::string("<m type='") + kTypes[Below(std::size(kTypes))] + "'";
    const uint32_t count = 1 + Below(6);
    for (uint32_t i = 0; i < count; ++i) {
      const std::string name = kNames[Below(std::size(kNames))];
      if (xml.find(" " + name + "=") != std::string::npos) continue;
      xml += " " + name + "='" + kValues[Below(std::size(kValues))] + "'";
    }
    xml += "/>";
    XmlData element;
    ASSERT_TRUE(element.Parse(xml.c_str(), L""));
    std::wstring curve;
    element.GetString(L"timeShift", curve, std::wstring());
    Modifier* m = factory.CreateModifier(&element);
    ASSERT_NE(m, nullptr) << xml;
    actor.AddModifier(m, curve);
    for (int frame = 0; frame < 12; ++frame) {
      static const uint32_t kSteps[] = {0, 1, 16, 500, 100000};
      Frame(kSteps[Below(std::size(kSteps))]);
      ASSERT_GE(actor.GetAlpha(), 0) << xml;
      ASSERT_LE(actor.GetAlpha(), 255) << xml;
    }
    actor.DeleteAllModifiers();
    actor.SetAlpha(255);
    actor.SetScaleXY(1.0, 1.0);
  }
}

}  // namespace
