// Damaged splash descriptions: reading never crashes, keeps at most its
// bound of pictures, and the sequence always comes to its end.
#include <gtest/gtest.h>

#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "platform/system/Random.h"
#include "tests/support/FuzzBytes.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

std::string Value() {
  static const char* const kValues[] = {"0", "1", "-1", "100", "2147483647", "-2147483648", "99999999999",
                                        "", "abc", "images/splash/title.jpg", "../../etc/passwd", "1e9"};
  return kValues[testsupport::FuzzBelow(sizeof kValues / sizeof kValues[0])];
}

TEST(SplashFuzz, AnyDescriptionEndsWithinItsBound) {
  GameHarness game(GameHarness::Quick());
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall* app = game.Game();
  plat::SRand(4242);
  const std::vector<std::string> names = {"image", "fadeInTime", "holdTime", "fadeOutTime"};
  for (int round = 0; round < 300; ++round) {
    std::string text = "<splash>";
    const uint32_t count = testsupport::FuzzBelow(6);
    for (uint32_t i = 0; i < count; ++i) text += testsupport::FuzzElement("pic", "", names, {Value(), Value()}, 4);
    text += "</splash>";
    text = testsupport::MutateBytes(text, "<>/=\"\0", [] { return Value(); });
    app->ReadSplash(text);
    ASSERT_LE(app->GetSplashImages().Count(), Thornwall::kMaxSplashImages);
    // Every phase ends once its time has passed: a bounded number of steps.
    int steps = 0;
    while (app->StepSplash() && steps < 1000) {
      game.AdvanceClock(1 << 30);
      ++steps;
    }
    ASSERT_LT(steps, 1000) << text;
  }
  app->ReleaseSplashImages();
}

}  // namespace
