// One frame of play, the wave start and the two ends of a level.
#include <cstdint>
#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/data/GameAudio.h"
#include "game/screens/HealthBar.h"
#include "scene/core/Actor.h"
#include "scene/core/RootItem.h"
#include "scene/resources/XmlData.h"
#include "shell/input/MousePosition.h"
#include "shell/util/DebugStream.h"

namespace {

// The lab upgrades that scale the perfect wave's healing and the income.
constexpr uint32_t kBedRecoveryUpgrade = 0x2000000;
constexpr uint32_t kIncomeUpgrade = 0x4000000;
// The challenge rule that allows the flower bed's healing (and lab points).
constexpr int32_t kRuleBedHealing = 28;
// The level index of the challenge level: winning it raises nothing.
constexpr int32_t kChallengeLevel = 15;
// The marker's angle is phase x 90 / 1000, so 4000 ms make exactly 360 degrees and the turn wraps
// without a jump.
constexpr int32_t kMarkerTurnMs = 4000;

const om::Color kNoAddColor(0, 0, 0, 255);

// Bits of _stepNotesTold. The checks run in every game step, so each message sets its bit and is
// written once instead of flooding the log.
enum StepNote : uint32_t { kNoReadyButton = 1, kNoHandholdSection = 2, kNoMarker = 4 };

void PlayCue(const wchar_t* id) {
  if (g_pGameAudio) g_pGameAudio->PlayAudio(id);
}

// trunc(factor x value + 0.5), held at the int range.
int32_t Scaled(float factor, int32_t value) {
  // The half is added before the cut towards zero: 1.25 x 10 gives 13, but 1.25 x -10 gives -12.
  // The product is a double, so a large one can be compared with the int limits before the cast.
  const double v = static_cast<double>(factor) * value + 0.5;
  // Written as a negation so that a NaN factor also lands here; casting NaN to int would be
  // undefined.
  if (!(v > INT32_MIN)) return INT32_MIN;
  if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

}  // namespace

// Advances everything on the field, then decides how the level goes on. The lost bed is tested
// first, so a level that ends in this step neither spawns nor finishes a wave. Between waves the
// shots, coins and defenses still move; just the spawning and the wave end are held back.
void Thornwall::GameStep(float dt) {
  StepHandhold();

  // The cooldowns: the shop's buttons wake when one runs out.
  for (float* cooldown : {&_bugReleaseCooldown, &_wmdCooldown}) {
    // A cooldown at or below zero is left alone, so the buttons are refreshed once, in the step
    // that crosses zero.
    if (*cooldown > 0.0f) {
      *cooldown -= dt;
      if (*cooldown <= 0.0f) Collaborators().UpdateShopButtons();
    }
  }

  StepHover();
  StepSelectionMarker();
  UpdateEffectSlots(dt);
  UpdateShots(dt);
  UpdateAreaEffects(dt);
  StepCoins(dt);

  // Defenses, then bugs, then pests, each in list order. The bugs' own frame
  // joins here with their record.
  UpdateDefenses(dt);
  UpdateBugs(dt);
  for (int32_t i = 0; i < _enemies.Count(); ++i) {
    if (_enemies.IsLive(i)) _enemies[i].Update(dt);
  }

  if (_level.flowerHealth <= 0) {
    EndLevel();
    return;
  }
  // The notice fades in wall time, whatever the game speed.
  Collaborators().FadeWavesLeft(_gameSpeed > 0.0f ? dt / _gameSpeed : dt);
  if (_betweenWaves) return;
  if (_level.nextEnemy < _level.spawnTimes.Count()) {
    StepSpawner(dt);
    return;
  }
  // The wave is over when its last record has been spawned, no pest is alive and the coins are
  // gone as well; a coin still lying there holds up the wave end.
  if (_enemiesAlive <= 0 && _level.flowerHealth > 0 && _coins.Empty()) StepWaveEnd();
}

void Thornwall::StepHandhold() {
  if (_handholdStep < 1 || _handholdStep > 3 || g_pRootItem == nullptr) return;
  // The layer being on the root item marks the hand-hold as already started, so the rest runs once
  // per showing. It is added before the script is looked for, so a missing section is not probed
  // again in each step.
  if (g_pRootItem->FindChild(_handholdLayer.GetName()) != nullptr) return;
  g_pRootItem->AddChild(&_handholdLayer);
  const std::wstring reference = L"xml/menus.xml:handhold" + std::to_wstring(_handholdStep);
  // A missing section would run the whole file: look for it first.
  XmlData probe;
  if (probe.Open(reference)) {
    _handholdLayer.RunScript(reference, L"");
  } else if ((_stepNotesTold & kNoHandholdSection) == 0) {
    _stepNotesTold |= kNoHandholdSection;
    om::DebugStream() << L"Thornwall::GameStep() - no hand-hold script " << reference;
  }
  Item* hud = GetHudTree();
  Item* ready = hud ? hud->FindChild(L"readyButton") : nullptr;
  if (ready != nullptr) {
    ready->SetEnabled(_handholdStep == 3);
  } else if ((_stepNotesTold & kNoReadyButton) == 0) {
    _stepNotesTold |= kNoReadyButton;
    om::DebugStream() << "Thornwall::GameStep() - the HUD has no \"readyButton\": its state is left as it is";
  }
}

// Compares addresses without following the pointer, so it can be asked about an object that has
// already been deleted.
bool Thornwall::IsLevelObject(const LevelObj* object) const {
  if (object == nullptr) return false;
  for (int32_t i = 0; i < _level.objects.Count(); ++i) {
    if (_level.objects[i] == object) return true;
  }
  return false;
}

// For a head, the colour also goes to the live segments whose leader handle names it. Any other
// pest has just its own body coloured.
void Thornwall::ColorHoverEnemy(const Enemy& enemy, const om::Color& color) {
  if (enemy.body != nullptr) enemy.body->SetAddColor(color);
  if (!enemy.IsHead() || enemy.self.IsNull()) return;
  for (int32_t i = 0; i < _enemies.Count(); ++i) {
    Enemy& segment = _enemies[i];
    if (_enemies.IsLive(i) && &segment != &enemy && segment.leader == enemy.self && segment.body != nullptr)
      segment.body->SetAddColor(color);
  }
}

void Thornwall::StepHover() {
  // Last frame's highlight goes; a link whose record left the field (or whose
  // actor is gone) is only cleared. The bugs' hover link joins with their
  // records.
  if (!_hoverDefense.IsNull()) {
    if (Defense* defense = _defenses.Get(_hoverDefense)) ColorDefense(*defense, kNoAddColor);
    _hoverDefense.Reset();
  }
  if (!_hoverEnemy.IsNull()) {
    const Enemy* enemy = _enemies.Get(_hoverEnemy);
    if (enemy != nullptr && enemy->active && enemy->body != nullptr) ColorHoverEnemy(*enemy, kNoAddColor);
    _hoverEnemy.Reset();
  }
  if (_hoverObject != nullptr) {
    if (IsLevelObject(_hoverObject)) _hoverObject->actor.SetAddColor(kNoAddColor);
    _hoverObject = nullptr;
  }
  // The tests for the modes come after the clearing above, so entering a placement or move mode
  // also takes the last highlight away.
  if (_placementMode != 0 || _moveMode != 0 || _wmdPlacement) return;
  if (!PickObjectAt(om::GetMousePosition())) return;
  const om::Color& color = _misc.highlightColor;
  if (!_hoverDefense.IsNull()) {
    if (Defense* defense = _defenses.Get(_hoverDefense)) ColorDefense(*defense, color);
  } else if (!_hoverEnemy.IsNull()) {
    const Enemy* enemy = _enemies.Get(_hoverEnemy);
    if (enemy != nullptr && !enemy->leader.IsNull()) enemy = _enemies.Get(enemy->leader);
    if (enemy != nullptr && enemy->active && enemy->body != nullptr) ColorHoverEnemy(*enemy, color);
  } else if (_hoverObject != nullptr && IsLevelObject(_hoverObject)) {
    _hoverObject->actor.SetAddColor(color);
  }
}

bool Thornwall::PickObjectAt(const om::Point& at) {
  return PickObjectAt(at.x, at.y, &_hoverDefense, nullptr, &_hoverEnemy, &_hoverObject);
}

// A target handle whose record is gone resolves to null and falls through to the other selection
// display.
void Thornwall::StepSelectionMarker() {
  // The selected enemy: the marker turns about it, just above its body;
  // else the selected defense or object (the marker below it, the pulse).
  const Enemy* target = _enemies.Get(_forcedTarget);
  if (target == nullptr || target->body == nullptr) {
    StepSelectionDisplay();
    return;
  }
  Actor& marker = GetTargetMarker();
  if (marker.GetParent() == nullptr) {
    if ((_stepNotesTold & kNoMarker) == 0) {
      _stepNotesTold |= kNoMarker;
      om::DebugStream() << "Thornwall::GameStep() - the selection marker \"Glowy Aura\" is not on the field";
    }
    return;
  }
  const int32_t now = g_pRootItem ? g_pRootItem->GetTime() : 0;
  // The unsigned remainder keeps the phase in 0..3999 even for a negative time. At 1000 ms the
  // marker stands at 90 degrees, at 3000 ms at 270.
  const int32_t phase = static_cast<int32_t>(static_cast<uint32_t>(now) % kMarkerTurnMs);
  marker.SetRotation(phase * 90.0 / 1000.0);
  marker.SetPosition(om::Point(static_cast<int32_t>(target->x), static_cast<int32_t>(target->y)));
  marker.SetPriority(target->body->GetPriority() + 1);
}

// A coin that finishes in Update stays in the list until the next call, where it is destroyed
// before its record is removed. The index stands still after a removal, or the coin that moved up
// would miss its update.
void Thornwall::StepCoins(float dt) {
  for (int32_t i = 0; i < _coins.Count();) {
    if (_coins[i].done) {
      _coins[i].Destroy();
      _coins.RemoveAt(i);  // the next coin moves into i
      continue;
    }
    _coins[i].Update(dt);
    ++i;
  }
}

// Each spawn time is a gap after the entry before it, and just the entry at nextEnemy counts down.
// The loop lets several pests out in one step when dt is longer than their gaps.
void Thornwall::StepSpawner(float dt) {
  Level& level = _level;
  const int32_t count = level.spawnTimes.Count() < _enemies.Count() ? level.spawnTimes.Count() : _enemies.Count();
  if (level.nextEnemy >= count) {
    // Moving nextEnemy to the end of the spawn times tells GameStep that spawning is over, so the
    // wave can still end.
    level.nextEnemy = level.spawnTimes.Count();  // records missing: nothing more comes
    return;
  }
  const auto putOnField = [this](Enemy& e) {
    if (e.body != nullptr) _objectLayer.AddChild(e.body);
    if (e.shadow != nullptr) _objectLayer.AddChild(e.shadow);
    if (e.healthBar != nullptr) _objectLayer.AddChild(e.healthBar);
    ++_enemiesAlive;
  };
  level.spawnTimes[level.nextEnemy] -= dt;
  float t = level.spawnTimes[level.nextEnemy];
  while (t <= 0.0f) {
    Enemy& e = _enemies[level.nextEnemy];
    e.active = true;
    // The pest is placed where it would be had it started on time: 0.1 overdue at speed 40 gives a
    // progress of 4.
    e.progress = -t * e.speed;
    // A head brings its segments, one gap apart behind it.
    const int32_t first = level.nextEnemy + 1;
    if (e.IsHead() && first < count && _enemies[first].leader == e.self) {
      // The first segment's time sets the spacing for all. With 0.5 at speed 40 the gap is 20, so
      // behind a head at progress 4 the segments start at -16 and -36.
      const float gap = level.spawnTimes[first] * e.speed;
      float k = 1.0f;
      for (int32_t j = first; j < count && _enemies[j].leader == e.self; ++j) {
        Enemy& f = _enemies[j];
        f.active = true;
        f.progress = e.progress - k * gap;
        k += 1.0f;
        putOnField(f);
        // nextEnemy keeps step with j here, and t gathers the segments' times. Two segments of 0.5
        // after a head 0.1 overdue leave t at 0.9, so a following gap of 2 becomes 2.9 and the
        // next pest waits for the tail.
        ++level.nextEnemy;
        t += level.spawnTimes[level.nextEnemy];
      }
    }
    putOnField(e);
    e.SetState(Enemy::kWalking);
    ++level.nextEnemy;
    if (level.nextEnemy >= count) {
      level.nextEnemy = level.spawnTimes.Count();
      return;
    }
    // What the last one was overdue carries into the next gap.
    level.spawnTimes[level.nextEnemy] += t;
    t = level.spawnTimes[level.nextEnemy];
  }
}

// Closes the wave just played and either opens the pause before the next one or wins the level.
// The wave number rises first, so the code below sees the coming wave, and the trigger at the end
// subtracts one to name the finished one.
void Thornwall::StepWaveEnd() {
  Level& level = _level;
  GameCollaborators& game = Collaborators();
  ++level.currentWave;
  game.UpdateWaveLabel();
  const bool perfect = !level.waveDamage;
  if (perfect && game.IsRuleAllowed(kRuleBedHealing)) {
    if (LevelObj* object = level.FindObjectByKind(LevelObj::kFlowerBed)) {
      // The lookup by kind is what makes the cast to FlowerBed valid. The upgrade scales the sum
      // of both recoveries, not just one of them.
      int32_t amount = level.waveRecovery + static_cast<FlowerBed*>(object)->recovery;
      if (HasUpgrade(kBedRecoveryUpgrade)) amount = Scaled(LabUpgradeData(kBedRecoveryUpgrade), amount);
      object->Adjust(amount);
    }
    // bossWave decides the amount here and is cleared below, so the two must stay in this order.
    game.AddManna(level.bossWave ? 5 : 1);
  }
  PlayCue(perfect ? L"sf_wavePerfect" : L"sf_waveOver");
  level.bossWave = false;

  const bool profile = CurrentProfile() != nullptr;
  if (level.currentWave <= level.waveCount) {
    _betweenWaves = true;
    game.StartReadyButtonSlide();
    const int32_t defenses = _defenses.Count();
    for (int32_t i = 0; i < defenses; ++i) {
      if (_defenses.IsLive(i)) _defenses[i].OnWaveEnd();
    }
    const int64_t manna = static_cast<int64_t>(level.recoverManna);
    int32_t income = 0;
    if (level.flowerHealthMax > 0) {
      // Income is the share of the bed's health that is left: 100 manna at 15 of 20 health pays
      // 75. The product is formed in 64 bits because two ints can exceed 32, and the quotient is
      // then held at the int range.
      const int64_t paid = manna * level.flowerHealth / level.flowerHealthMax;
      income = paid > INT32_MAX ? INT32_MAX : (paid < INT32_MIN ? INT32_MIN : static_cast<int32_t>(paid));
    }
    if (HasUpgrade(kIncomeUpgrade)) income = Scaled(LabUpgradeData(kIncomeUpgrade), income);
    AddMoney(income);
    level.allowMask |= level.waveAllow;
    if (profile) game.AddCatalogBits(level.waveAllow);
    game.UpdateShopButtons();
    level.flowerHealthWaveEndSum += level.flowerHealth;
    // This save keeps the game in progress. It comes after the income and the new shop bits have
    // been applied.
    if (profile && !level.challenge) game.SaveProfile(true);
    game.PrepareWaveWarning();
    game.ShowWavesLeft(level.currentWave, level.waveCount);
  } else {
    CloseModesByHand();
    level.flowerHealthWaveEndSum += level.flowerHealth;
    ClearSelections();
    game.ShowBedPanel();
    if (g_pRootItem && _script && _script->GetMenu().GetParent() != g_pRootItem) g_pRootItem->AddChild(&_script->GetMenu());
    SetNextState(TWScript::kPaused);
    game.ShowResults(true, true);
    if (profile) {
      const int32_t highest = game.HighestLevelReached();
      // Only winning the highest level reached opens another: level 4 with highest 4 raises it to
      // 5, while winning level 2 again changes nothing. The save after it is made without keeping
      // the game, since this level is finished.
      if (_currentLevel >= highest && _currentLevel < kChallengeLevel) game.SetHighestLevelReached(highest + 1);
      if (!level.challenge) game.SaveProfile(false);
    }
    game.HideToolTip();
  }
  game.CheckWaveTrigger(_currentLevel + 1, level.currentWave - 1);
}

// The lost end: the first argument of ShowResults is false where the won level passes true, and no
// profile is saved here.
void Thornwall::EndLevel() {
  GameCollaborators& game = Collaborators();
  if (g_pRootItem && _script && _script->GetMenu().GetParent() != g_pRootItem) g_pRootItem->AddChild(&_script->GetMenu());
  SetNextState(TWScript::kPaused);
  game.ShowResults(false, true);
  game.HidePanelButtons();
  ClearSelections();
  CloseModesByHand();
  game.HideToolTip();
}

void Thornwall::CloseModesByHand() {
  // With neither mode open the cursor is left untouched; otherwise its picture, origin, colour and
  // the radius display go back to their normal state.
  if (_placementMode == 0 && _moveMode == 0) return;
  _placementMode = 0;
  _moveMode = 0;
  _mouseCursor.SetAnim(L"pointer", -1, -1);
  _mouseCursor.SetOrigin(om::Point(0, 0));
  _mouseCursor.SetPosition(om::GetMousePosition());
  _mouseCursor.SetColor(om::Color(255, 255, 255, 255));
  _playFieldActors[1].SetVisible(false);  // "Radius"
}

void Thornwall::ClearSelections() {
  _selectedEnemy.Reset();
  _forcedTarget.Reset();
  GetTargetMarker().SetVisible(false);
  ClearSelection();
}

void Thornwall::StartWave() {
  // The old wave's records go: nothing may still point at them.
  _hoverEnemy.Reset();
  _selectedEnemy.Reset();
  _forcedTarget.Reset();
  // LoadWave refills the enemy records, so the handles above are dropped before it runs.
  _level.LoadWave(_enemies);
  _betweenWaves = false;
  Collaborators().StartReadyButtonSlide();
  if (!_statusDisplay) return;
  for (int32_t i = 0; i < _enemies.Count(); ++i) {
    Enemy& e = _enemies[i];
    // Bars are shown for heads and single pests; body segments go without, as their hits are taken
    // from the leader's health.
    if (_enemies.IsLive(i) && e.healthBar != nullptr && !e.IsBody()) e.healthBar->SetVisible(true);
  }
}

// The game step's calls into the profile.
void Thornwall::AddCatalogBits(uint32_t bits) {
  // Bits are only added, so items gained earlier stay. Without a current profile nothing happens.
  if (Profile* current = CurrentProfile()) current->shopItems |= bits;
}
void Thornwall::SetHighestLevelReached(int32_t level) {
  // The record holds one byte: 300 is stored as 255, where a plain cast would wrap it to 44.
  if (Profile* current = CurrentProfile()) current->highestLevel = static_cast<uint8_t>(level < 0 ? 0 : (level > 255 ? 255 : level));
}
// AutosaveProfile refuses without a profile and in a challenge; its result is dropped here.
void Thornwall::SaveProfile(bool keepGame) { AutosaveProfile(keepGame); }

// The calls that wait for the HUD and the results screen (the waves-left
// notice is in ThornwallNotices.cpp).
void Thornwall::ShowResults(bool, bool) {}
