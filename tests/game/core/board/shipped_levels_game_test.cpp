// Every shipped level, headless: it loads with its bug houses, its flower bed
// and its waves, and, with the beds held unbreakable, every wave sent at four
// times the speed comes to its end: no pest is left stuck at a path's end,
// every path hands its pests to a bed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/board/LevelObj.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "scene/core/RootItem.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;
using testsupport::GameRecorder;

constexpr int kLevels = 15;

class ShippedLevel : public ::testing::TestWithParam<int> {};

// The beds take every pest but never lose a flower.
void HoldBeds(Level& level) {
  for (int32_t i = 0; i < level.objects.Count(); ++i) {
    LevelObj* object = level.objects[i];
    if (object->kind != LevelObj::kFlowerBed) continue;
    FlowerBed* bed = static_cast<FlowerBed*>(object);
    if (bed->current < bed->maximum) bed->Adjust(bed->maximum - bed->current);
  }
}

TEST_P(ShippedLevel, LoadsAndEveryWaveEnds) {
  const int number = GetParam();
  GameHarness::Settings settings = GameHarness::Quick();
  settings.app.frameMs = 33;
  GameHarness harness(settings);
  ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
  Thornwall& game = *harness.Game();
  wchar_t path[64];
  std::swprintf(path, 64, L"levels\\level%02d.lvl", number);
  game.SetLevelPath(path);
  game.SetNextState(TWScript::kLevelStart);
  ASSERT_TRUE(harness.RunUntilState(TWScript::kPlaying, 3));

  Level& level = game.GetLevel();
  ASSERT_GE(level.objects.Count(), 4);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(level.objects[i]->kind, LevelObj::kBugHouse) << "object " << i;
  EXPECT_TRUE(std::any_of(level.objects.Data(), level.objects.Data() + level.objects.Count(),
                          [](LevelObj* o) { return o->kind == LevelObj::kFlowerBed; }));
  EXPECT_GE(level.waveCount, 3);
  EXPECT_GT(game.GetMoney(), 0);
  EXPECT_NE(level.levelInfo[number - 1].name, L"unused");

  if (game.GetHandholdStep() != 0) game.SetHandholdStep(3);
  if (game.GetObjectLayer().GetParent() == nullptr) g_pRootItem->AddChild(&game.GetObjectLayer());
  GameRecorder rec;
  rec.onGameStep = [&game](float dt) { game.GameStep(dt); };
  game.SetCollaborators(&rec);
  game.SetGameSpeedValue(4.0f);

  int wavesStarted = 0;
  bool spacePending = false;
  // Four times the speed: 30,000 frames of 33 ms are more than an hour of play.
  for (int frame = 0; frame < 30000 && harness.State() == TWScript::kPlaying; ++frame) {
    if (game.GetBetweenWaves() && !spacePending) {
      plat::script::Tap(plat::KEY_SPACE, L' ');
      spacePending = true;
    }
    const bool between = game.GetBetweenWaves();
    harness.RunFrames(1);
    if (between && !game.GetBetweenWaves()) {
      ++wavesStarted;
      spacePending = false;
    }
    HoldBeds(level);
  }
  const std::vector<std::wstring> calls = rec.Calls();
  game.SetCollaborators(nullptr);
  EXPECT_EQ(wavesStarted, level.waveCount);
  EXPECT_EQ(level.currentWave, level.waveCount + 1);
  EXPECT_NE(std::find(calls.begin(), calls.end(), L"ShowResults 1 1"), calls.end());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevel, ::testing::Range(1, kLevels + 1),
                         [](const testing::TestParamInfo<int>& info) {
                           char name[16];
                           std::snprintf(name, sizeof name, "Level%02d", info.param);
                           return std::string(name);
                         });

}  // namespace
