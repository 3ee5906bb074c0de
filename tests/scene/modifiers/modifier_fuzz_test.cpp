// Modifiers made from hostile XML: every kind the factory makes, with extreme,
// malformed and non-finite attribute values, run for many frames of odd
// lengths. None may crash, hang or leave its owner with an alpha outside
// 0..255. The generator is seeded, so every run sees the same cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/Random.h"
#include "scene/core/Actor.h"
#include "tests/support/FuzzBytes.h"
#include "tests/support/SceneClockFixture.h"

namespace {

class ModifierFuzzTest : public testsupport::SceneClockFixture {};

using testsupport::FuzzBelow;

TEST_F(ModifierFuzzTest, HostileAttributesNeverCrash) {
  static const std::vector<std::string> kTypes = {"Arranger",      "Fader",  "HopTo",  "MoveWithCursor",
                                                  "OffsetTo",      "Orbit",  "PathTo", "Scaler",
                                                  "SineWaveMover", "MoveTo", "Cycler"};
  static const std::vector<std::string> kNames = {
      "duration", "dest",   "loops",     "cycleType", "endAlpha", "endScaleX", "endScaleY",  "amplitude", "axis",
      "polarity", "radius", "direction", "wayPoints", "offset",   "confines",  "layoutType", "cue",       "timeShift"};
  static const std::vector<std::string> kValues = {
      "0",    "-1",        "2147483647", "-2147483648", "99999999999", "1e308", "-1e308", "nan",
      "inf",  "-inf",      "3",          "4",           "x",           "",      "1,2;;3", "2147483647,-2147483648",
      ";;;;", "0,0,-5,-5", "owner",      "pendulum",    "overshoot",   "crest"};
  plat::SRand(14);
  Actor actor;
  actor.SetName(L"owner");
  root->AddChild(&actor);
  Item child;
  actor.AddChild(&child);
  for (int round = 0; round < 300; ++round) {
    const std::string xml = testsupport::FuzzElement(
        "m", "type='" + kTypes[FuzzBelow(static_cast<uint32_t>(kTypes.size()))] + "'", kNames, kValues, 6);
    XmlData element;
    ASSERT_TRUE(element.Parse(xml.c_str(), L""));
    std::wstring curve;
    element.GetString(L"timeShift", curve, std::wstring());
    Modifier* m = factory.CreateModifier(&element);
    ASSERT_NE(m, nullptr) << xml;
    actor.AddModifier(m, curve);
    for (int frame = 0; frame < 12; ++frame) {
      static const uint32_t kSteps[] = {0, 1, 16, 500, 100000};
      Frame(kSteps[FuzzBelow(std::size(kSteps))]);
      ASSERT_GE(actor.GetAlpha(), 0) << xml;
      ASSERT_LE(actor.GetAlpha(), 255) << xml;
    }
    actor.DeleteAllModifiers();
    actor.SetAlpha(255);
    actor.SetScaleXY(1.0, 1.0);
  }
}

}  // namespace
