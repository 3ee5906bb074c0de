// One frame of play on level 1, step by step: the frame time at game speed
// 4, the spawner (two pests due in one frame, a head with its segments), the
// wave end (coins still in the air, coins at 1000 frames a second, perfect
// waves, lab points, income, the won level and the profile), the hand-hold
// menus and links to pests that left the field. The rest of the game is a recorder; the application's own
// step runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/play/Profile.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/EnemyType.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "scene/core/RootItem.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;
using testsupport::GameRecorder;
using Calls = std::vector<std::wstring>;

// Level 1 in play (state 105), between waves, with the recorder in place of
// the rest of the game; the recorder's GameStep runs the application's.
class GameStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.RunUntilState(TWScript::kMainMenu));
    game = harness.Game();
    game->SetNextState(TWScript::kLevelStart);
    ASSERT_TRUE(harness.RunUntilState(TWScript::kPlaying, 3));
    game->SetCollaborators(&rec);
    rec.onGameStep = [this](float dt) { game->GameStep(dt); };
    rec.TakeCalls();
  }
  void TearDown() override {
    if (game) game->SetCollaborators(nullptr);
  }

  // A spawned pest of that kind at the end of the list.
  Enemy& AddPest(int32_t kind, float speed, RecordHandle leader = RecordHandle{}) {
    Enemy e;
    e.SetType(kind);
    e.speed = speed;
    e.maxHp = 20.0f;
    e.leader = leader;
    e.Spawn();
    return game->AddEnemy(e);
  }
  // A running wave with these gaps and no pests yet.
  void RunningWave(std::vector<float> gaps) {
    game->ClearEnemies();
    Level& level = game->GetLevel();
    level.spawnTimes.Clear();
    for (float g : gaps) level.spawnTimes.Add(g);
    level.nextEnemy = 0;
    game->SetBetweenWaves(false);
  }
  // Every pest of the wave already gone: the next frame may end the wave.
  void WaveDone(int32_t wave) {
    RunningWave({});
    game->GetLevel().currentWave = wave;
  }
  bool Called(const std::wstring& call) {
    const Calls calls = rec.Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  GameHarness harness{GameHarness::Quick()};
  GameRecorder rec;
  Thornwall* game = nullptr;
};

TEST_F(GameStepTest, ALongFrameAtSpeedFourIsClampedAndTheNoticeFadesInWallTime) {
  game->SetGameSpeedValue(4.0f);
  rec.steps.clear();
  rec.fades.clear();
  harness.RunFrames(1);
  harness.AdvanceClock(200 - 16);  // one frame of 0.2 s
  harness.RunFrames(1);
  ASSERT_FALSE(rec.steps.empty());
  EXPECT_NEAR(rec.steps.back(), 4.0f / 30.0f, 1e-5f);
  ASSERT_FALSE(rec.fades.empty());
  EXPECT_NEAR(rec.fades.back(), 1.0f / 30.0f, 1e-5f);
}

TEST_F(GameStepTest, TwoPestsDueInOneFrameBothEnterTheSecondAsFarAsItWasOverdue) {
  RunningWave({0.05f, 0.02f, 1.0f});
  for (int i = 0; i < 3; ++i) AddPest(EnemyType::kBeetle, 30.0f);
  game->GameStep(0.1f);
  StableList<Enemy>& pests = game->GetEnemies();
  EXPECT_TRUE(pests[0].active);
  EXPECT_TRUE(pests[1].active);
  EXPECT_FALSE(pests[2].active);
  EXPECT_NEAR(pests[0].progress, 0.05f * 30.0f, 1e-4f);
  EXPECT_NEAR(pests[1].progress, 0.03f * 30.0f, 1e-4f);
  EXPECT_EQ(pests[0].body->GetParent(), &game->GetObjectLayer());
  EXPECT_EQ(pests[1].healthBar->GetParent(), &game->GetObjectLayer());
  EXPECT_EQ(pests[2].body->GetParent(), nullptr);
  EXPECT_EQ(game->GetEnemiesAlive(), 2);
  EXPECT_EQ(game->GetLevel().nextEnemy, 2);
  // The overshoot went into the third gap: 1.0 - 0.03.
  EXPECT_NEAR(game->GetLevel().spawnTimes[2], 0.97f, 1e-5f);
}

TEST_F(GameStepTest, AHeadEntersWithItsSegmentsOneGapApart) {
  RunningWave({0.0f, 0.5f, 0.5f, 2.0f});
  Enemy& head = AddPest(EnemyType::kCentipede, 40.0f);
  const RecordHandle h = head.self;
  AddPest(EnemyType::kCentipedeBody, 40.0f, h);
  AddPest(EnemyType::kCentipedeBody, 40.0f, h);
  AddPest(EnemyType::kBeetle, 30.0f);
  game->GameStep(0.1f);
  StableList<Enemy>& pests = game->GetEnemies();
  const float p = 0.1f * 40.0f;
  const float gap = 0.5f * 40.0f;
  EXPECT_NEAR(pests[0].progress, p, 1e-4f);
  EXPECT_NEAR(pests[1].progress, p - gap, 1e-4f);
  EXPECT_NEAR(pests[2].progress, p - 2.0f * gap, 1e-4f);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pests[i].active) << i;
  EXPECT_FALSE(pests[3].active);
  EXPECT_EQ(game->GetEnemiesAlive(), 3);
  EXPECT_EQ(game->GetLevel().nextEnemy, 3);
  // The segments' gaps were spent on them; what is left carries on.
  EXPECT_NEAR(game->GetLevel().spawnTimes[3], 2.0f + (-0.1f + 0.5f + 0.5f), 1e-5f);
}

TEST_F(GameStepTest, TheWaveEndsInTheFrameAfterTheLastCoinIsGone) {
  WaveDone(1);
  FlyingCoin coin;
  coin.life = 1;  // done in its next update
  game->GetCoins().Add(coin);
  game->GameStep(0.016f);
  EXPECT_EQ(game->GetLevel().currentWave, 1);
  EXPECT_TRUE(game->GetCoins()[0].done);
  EXPECT_FALSE(Called(L"UpdateWaveLabel"));
  game->GameStep(0.016f);
  EXPECT_TRUE(game->GetCoins().Empty());
  EXPECT_EQ(game->GetLevel().currentWave, 2);
  EXPECT_TRUE(game->GetBetweenWaves());
}

TEST_F(GameStepTest, AtAThousandFramesASecondCoinsFlyExpireOnTimeAndTheWaveEnds) {
  WaveDone(1);
  game->SetHighDetail(true);
  game->SpawnCoins(1, 400.0f, 300.0f, 10.0f);
  ASSERT_EQ(game->GetCoins().Count(), 1);
  const float startX = game->GetCoins()[0].x, startY = game->GetCoins()[0].y;
  float highest = 0.0f;
  bool moved = false;
  int frames = 0, fading = -1;
  // Frames of 0.9 and 1.1 ms in turn: about 1000 a second, most of them
  // under a millisecond.
  while (!game->GetCoins().Empty() && frames < 6000) {
    game->GameStep(frames % 2 == 0 ? 0.0009f : 0.0011f);
    ++frames;
    if (game->GetCoins().Empty()) break;
    const FlyingCoin& coin = game->GetCoins()[0];
    highest = std::max(highest, coin.z);
    moved = moved || coin.x != startX || coin.y != startY;
    if (fading < 0 && coin.life < FlyingCoin::kFadeMs) fading = frames;
  }
  EXPECT_GT(highest, 10.0f) << "the coin rose";
  EXPECT_TRUE(moved);
  ASSERT_GT(fading, 0) << "the coin faded";
  // Within its 5 s life; the fade takes its 750 ms (to a frame), and the
  // frame after the last one removes it.
  EXPECT_LE(frames, FlyingCoin::kLifeMs + 2);
  EXPECT_NEAR(frames - fading, FlyingCoin::kFadeMs, 1);
  EXPECT_TRUE(game->GetCoins().Empty());
  game->GameStep(0.001f);
  EXPECT_EQ(game->GetLevel().currentWave, 2);
}

TEST_F(GameStepTest, PerfectWavesHealTheBedAndGiveLabPointsUnlessTheChallengeForbidsIt) {
  struct Case {
    bool damaged;
    bool boss;
    bool ruleForbidden;
    uint32_t upgrades;
    int32_t healed;
    const wchar_t* manna;  // null: none
  };
  const Case cases[] = {
      {false, false, false, 0, 2, L"AddManna 1"},
      {false, true, false, 0, 2, L"AddManna 5"},
      {false, false, false, 0x2000000, 3, L"AddManna 1"},  // trunc(1.5 x 2 + 0.5)
      {false, true, true, 0, 0, nullptr},
      {true, true, false, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "damaged " << c.damaged << " boss " << c.boss << " forbidden " << c.ruleForbidden
                                      << " upgrades " << c.upgrades);
    rec.forbiddenRules = c.ruleForbidden ? std::vector<int32_t>{28} : std::vector<int32_t>{};
    game->SetOwnedUpgrades(c.upgrades);
    game->SetLabUpgradeData(0x2000000, 1.5f);
    Level& level = game->GetLevel();
    LevelObj* bed = level.FindObjectByKind(LevelObj::kFlowerBed);
    ASSERT_NE(bed, nullptr);
    bed->Adjust(-20);
    const int32_t before = level.flowerHealth;
    WaveDone(1);
    level.waveRecovery = 2;
    level.waveDamage = c.damaged;
    level.bossWave = c.boss;
    rec.TakeCalls();
    game->GameStep(0.016f);
    EXPECT_EQ(level.flowerHealth - before, c.healed);
    const Calls calls = rec.TakeCalls();
    const bool manna = std::any_of(calls.begin(), calls.end(), [](const std::wstring& s) { return s.rfind(L"AddManna", 0) == 0; });
    EXPECT_EQ(manna, c.manna != nullptr);
    if (c.manna) {
      EXPECT_NE(std::find(calls.begin(), calls.end(), c.manna), calls.end());
    }
    EXPECT_FALSE(level.bossWave);
    bed->Adjust(100);
  }
  game->SetOwnedUpgrades(0);
}

TEST_F(GameStepTest, IncomeIsTheTruncatedRecoveryShareOfTheBed) {
  struct Case {
    float recoverManna;
    int32_t bedLoss;
    uint32_t upgrades;
    int32_t paid;
  };
  // The bed holds 50: 40 x 25 / 50 = 20; 40.9 pays 40; 1.25 x 40 + 0.5.
  const Case cases[] = {{40.9f, 0, 0, 40}, {40.0f, 25, 0, 20}, {40.0f, 0, 0x4000000, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recoverManna);
    game->SetOwnedUpgrades(c.upgrades);
    game->SetLabUpgradeData(0x4000000, 1.25f);
    Level& level = game->GetLevel();
    LevelObj* bed = level.FindObjectByKind(LevelObj::kFlowerBed);
    bed->Adjust(100);
    bed->Adjust(-c.bedLoss);
    ASSERT_EQ(level.flowerHealthMax, 50);
    level.recoverManna = c.recoverManna;
    level.waveDamage = true;
    WaveDone(1);
    const int32_t money = game->GetMoney();
    game->GameStep(0.016f);
    EXPECT_EQ(game->GetMoney() - money, c.paid);
  }
  game->SetOwnedUpgrades(0);
}

TEST_F(GameStepTest, TheWaveEndAsksTheHudAndTheProfileInOrder) {
  Level& level = game->GetLevel();
  level.waveDamage = true;
  level.waveAllow = 0x2;
  const uint32_t allowed = level.allowMask;
  game->SetCurrentProfile(0);
  WaveDone(1);
  game->GameStep(0.016f);
  EXPECT_EQ(rec.TakeCalls(), (Calls{L"UpdateWaveLabel", L"StartReadyButtonSlide", L"AddCatalogBits 2",
                                   L"UpdateShopButtons", L"SaveProfile 1", L"PrepareWaveWarning",
                                   L"ShowWavesLeft 2 3", L"CheckWaveTrigger 1 1"}));
  EXPECT_EQ(level.allowMask, allowed | 0x2);
  EXPECT_EQ(level.flowerHealthWaveEndSum, level.flowerHealth);

  // Without a profile nothing is written to one.
  game->SetCurrentProfile(-1);
  WaveDone(2);
  game->GameStep(0.016f);
  EXPECT_EQ(rec.TakeCalls(), (Calls{L"UpdateWaveLabel", L"StartReadyButtonSlide", L"UpdateShopButtons",
                                   L"PrepareWaveWarning", L"ShowWavesLeft 3 3", L"CheckWaveTrigger 1 2"}));
}

TEST_F(GameStepTest, WinningRaisesTheHighestLevelOnlyAtTheFrontierAndNeverForTheChallenge) {
  struct Case {
    int32_t profile;
    int32_t level;
    int32_t highest;
    bool challenge;
    Calls profileCalls;
  };
  const Case cases[] = {
      {0, 3, 3, false, {L"SetHighestLevelReached 4", L"SaveProfile 0"}},
      {0, 1, 3, false, {L"SaveProfile 0"}},
      {0, 15, 15, false, {L"SaveProfile 0"}},
      {0, 3, 3, true, {L"SetHighestLevelReached 4"}},
      {-1, 3, 3, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "profile " << c.profile << " level " << c.level << " highest " << c.highest);
    game->SetCurrentProfile(c.profile);
    game->SetCurrentLevel(c.level);
    rec.highestLevel = c.highest;
    game->GetLevel().challenge = c.challenge;
    game->GetLevel().waveDamage = true;
    WaveDone(3);
    game->GameStep(0.016f);
    // The selection's clearing shows the bed panel, then the level's end.
    Calls expected = {L"UpdateWaveLabel", L"ShowBedPanel", L"ShowBedPanel", L"ShowResults 1 1"};
    expected.insert(expected.end(), c.profileCalls.begin(), c.profileCalls.end());
    expected.push_back(L"HideToolTip");
    expected.push_back(L"CheckWaveTrigger " + std::to_wstring(c.level + 1) + L" 3");
    EXPECT_EQ(rec.TakeCalls(), expected);
    EXPECT_EQ(game->GetLevel().currentWave, 4);
  }
  game->GetLevel().challenge = false;
  harness.RunFrames(1);
  EXPECT_EQ(harness.State(), TWScript::kPaused);
  EXPECT_EQ(game->GetScript()->GetMenu().GetParent(), g_pRootItem);
}

TEST_F(GameStepTest, TheApplicationWritesTheWaveEndIntoTheCurrentProfile) {
  game->SetCollaborators(nullptr);
  game->SetCurrentProfile(0);
  Profile& profile = *game->CurrentProfile();
  profile.shopItems = 0x1;
  profile.labPoints = 7;
  profile.highestLevel = 0;
  game->SetCurrentLevel(0);
  Level& level = game->GetLevel();
  level.waveAllow = 0x6;
  WaveDone(1);
  game->GameStep(0.016f);  // a perfect wave with waves left
  EXPECT_EQ(profile.shopItems, 0x7u);
  EXPECT_EQ(profile.labPoints, 8);
  EXPECT_EQ(game->GetLevelLabPoints(), 1);
  WaveDone(3);
  game->GameStep(0.016f);  // the last one: the level is won
  EXPECT_EQ(profile.highestLevel, 1);
  // The perfect wave's point, then the results page of the won level: its
  // health and perfect bonuses (10 each).
  EXPECT_EQ(profile.labPoints, 9 + 10 + 10);
  EXPECT_EQ(game->GetScript()->GetMenu().GetParent(), g_pRootItem);
}

TEST_F(GameStepTest, TheLostLevelOpensTheResultsAndClosesTheModesByHand) {
  game->SetPlacementMode(2);
  game->GetLevel().flowerHealth = 0;
  game->GameStep(0.016f);
  EXPECT_EQ(rec.TakeCalls(), (Calls{L"ShowResults 0 1", L"HidePanelButtons", L"ShowBedPanel", L"HideToolTip"}));
  EXPECT_EQ(game->GetPlacementMode(), 0);
  harness.RunFrames(1);
  EXPECT_EQ(harness.State(), TWScript::kPaused);
}

TEST_F(GameStepTest, LinksToPestsThatLeftTheFieldAreOnlyCleared) {
  RunningWave({0.0f, 5.0f});
  Enemy& first = AddPest(EnemyType::kBeetle, 30.0f);
  AddPest(EnemyType::kBeetle, 30.0f);
  game->GameStep(0.016f);
  ASSERT_TRUE(first.active);
  game->SetHoverEnemy(first.self);
  game->SetForcedTargetHandle(first.self);
  first.body->SetAddColor(om::Color(9, 9, 9, 255));
  game->GameStep(0.016f);
  EXPECT_EQ(first.body->GetAddColor().R(), 0);  // last frame's highlight removed
  EXPECT_TRUE(game->GetHoverEnemy().IsNull());

  // The marker taken off the field: told once, nothing moved.
  Actor& marker = game->GetTargetMarker();
  if (Item* parent = marker.GetParent()) parent->DetachChild(&marker);
  game->GameStep(0.016f);
  EXPECT_EQ(harness.Log().find(L"Glowy Aura"), harness.Log().rfind(L"Glowy Aura"));
  EXPECT_NE(harness.Log().find(L"Glowy Aura"), std::wstring::npos);
  g_pRootItem->AddChild(&game->GetTargetMarker());
  const float x = first.x;  // the marker goes where the pest stood before it walks
  game->GameStep(0.016f);
  EXPECT_EQ(game->GetTargetMarker().GetPriority(), first.body->GetPriority() + 1);
  EXPECT_EQ(game->GetTargetMarker().GetPosition().x, static_cast<int32_t>(x));

  // Gone from the field (its actors deleted): the next frame only clears.
  game->SetHoverEnemy(first.self);
  first.Remove();
  game->GameStep(0.016f);
  EXPECT_TRUE(game->GetHoverEnemy().IsNull());
  EXPECT_TRUE(game->GetForcedTarget().IsNull());
  // A new wave leaves no link to the old one's records.
  game->SetHoverEnemy(game->GetEnemies()[1].self);
  game->SetBetweenWaves(true);
  game->CmdReady();
  EXPECT_TRUE(game->GetHoverEnemy().IsNull());
  g_pRootItem->DetachChild(&game->GetTargetMarker());
}

TEST_F(GameStepTest, HandholdMenusComeOnceAndTheReadyCommandEndsThem) {
  // A stand-in tree in place of the HUD's own.
  HUD& hud = game->GetScript()->GetHud();
  hud.DetachChild(&hud.GetTree());
  Item tree(L"HUD Tree");
  Item ready(L"readyButton");
  tree.AddChild(&ready);
  hud.AddChild(&tree);
  for (int32_t step : {1, 3}) {
    SCOPED_TRACE(step);
    game->SetHandholdStep(step);
    game->GameStep(0.016f);
    game->GameStep(0.016f);
    EXPECT_EQ(g_pRootItem->FindChild(L"handholdTree"), &game->GetHandholdLayer());
    EXPECT_NE(game->GetHandholdLayer().FindDescendant(L"callout"), nullptr);  // its script ran
    EXPECT_EQ(ready.GetEnabled(), step == 3);
    game->SetBetweenWaves(true);
    game->CmdReady();
    EXPECT_EQ(game->GetHandholdStep(), 0);
    EXPECT_EQ(g_pRootItem->FindChild(L"handholdTree"), nullptr);
    EXPECT_FALSE(game->GetBetweenWaves());
  }
  EXPECT_EQ(harness.Log().find(L"no hand-hold script"), std::wstring::npos);
  game->GetScript()->GetHud().DetachChild(&tree);
}

TEST_F(GameStepTest, TheReadyCommandStartsTheWaveWithItsHealthBars) {
  for (bool status : {true, false}) {
    SCOPED_TRACE(status);
    game->SetStatusDisplay(status);
    game->GetLevel().currentWave = 1;
    game->SetBetweenWaves(true);
    rec.TakeCalls();
    game->CmdReady();
    EXPECT_EQ(rec.TakeCalls(), Calls{L"StartReadyButtonSlide"});
    StableList<Enemy>& pests = game->GetEnemies();
    ASSERT_EQ(pests.Count(), 5);
    EXPECT_EQ(game->GetLevel().spawnTimes.Count(), 5);
    for (int32_t i = 0; i < pests.Count(); ++i) EXPECT_EQ(pests[i].healthBar->GetVisible(), status) << i;
    // A running wave is not started again.
    game->CmdReady();
    EXPECT_TRUE(rec.TakeCalls().empty());
  }
}

}  // namespace
