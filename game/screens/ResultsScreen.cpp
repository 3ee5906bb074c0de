/*
 * Builds the results page from what the host reports and writes the outcome back through it.
 * ShowResults works on a local copy of the level's record: it computes the figures, raises the
 * best result, credits the bonus, stores the copy and then draws the difficulty badges from it.
 * The chalkboard is emptied before the host checks for unlocks, and FillChalkboard then adds one
 * line per call. The difficulty and the line count outlive a call, so the page can be built again
 * with the same difficulty.
 */
#include "game/screens/ResultsScreen.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "game/screens/PageItems.h"
#include "scene/core/Actor.h"
#include "scene/core/Item.h"
#include "shell/util/DebugStream.h"

namespace {

Item* Find(Item* tree, const std::wstring& name) { return FindPageItem(tree, name, false, L"ResultsScreen"); }

void Show(Item* tree, const std::wstring& name, bool visible) {
  ShowPageItem(tree, name, visible, false, L"ResultsScreen");
}

void SetText(Item* tree, const std::wstring& name, const std::wstring& text) { SetPageText(Find(tree, name), text); }

void SetNumber(Item* tree, const std::wstring& name, int64_t number) { SetText(tree, name, std::to_wstring(number)); }

// Negative values and NaN give 0, and large ones stop at the greatest int32_t, so the cast is
// always defined.
int32_t Held(double value) {
  if (!(value > 0.0)) return 0;
  return value >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(value);
}

// Indexed by difficulty, easiest first, in step with the label names below; the loops over
// kDifficulties need an entry for each.
const wchar_t* const kButtons[] = {L"lvlVeryEasyButt", L"lvlEasyButt", L"lvlNormalButt", L"lvlHardButt",
                                   L"lvlVeryHardButt"};
const wchar_t* const kLabels[] = {L"lvlVeryEasyLabel", L"lvlEasyLabel", L"lvlNormalLabel", L"lvlHardLabel",
                                  L"lvlVeryHardLabel"};

}  // namespace

ResultsScreen& Results() {
  static ResultsScreen screen;
  return screen;
}

ResultsHost& ResultsScreen::Host() { return _host ? *_host : GameResultsHost(); }

void ResultsScreen::ShowResults(bool victory, bool record) {
  ResultsHost& host = Host();
  // Only a recording call takes the profile's difficulty. A rebuilt page keeps the one the level
  // was scored at, even if the profile's has changed since.
  if (record) _difficulty = std::clamp(host.ProfileDifficulty(), 0, LevelSelect::kDifficulties - 1);
  host.SetLastLevelWon(victory);
  host.BuildPage();
  // Fetched after BuildPage, which empties the menu tree and fills it anew.
  Item* tree = host.Tree();

  const int32_t level = host.CurrentLevel();
  const bool challenge = host.InChallenge();
  LevelRecordView levelRecord;
  const bool hasRecord = level >= 0 && level < LevelSelect::kLevels && host.HasProfile() &&
                         host.GetRecord(level, levelRecord);
  // Points into the local copy, so changes made through it reach the profile only with PutRecord
  // below. It is null without a profile, a valid level or a record.
  LevelResultView* best = hasRecord ? &levelRecord.best[_difficulty] : nullptr;

  // The percentages need a positive maximum and wave count; without them
  // the level yielded 0 %.
  const int32_t health = host.FlowerHealth();
  const int32_t maxHealth = host.FlowerHealthMax();
  const int32_t waves = host.Waves();
  // Widened before the multiplication so that it cannot overflow; the division drops the fraction,
  // so 57 of 80 gives 71.
  const int32_t healthPercent = maxHealth > 0 ? Held(static_cast<double>(int64_t{health} * 100 / maxHealth)) : 0;
  // Salvage 4900 and 80 % health at a factor of 1.5 give (4900 + 80) * 1.5 = 7470.
  const float value = static_cast<float>(host.SalvageSum() + healthPercent) * host.ScoreScaled(1.0f, _difficulty);
  const int32_t valueInt = Held(std::trunc(static_cast<double>(value)));
  if (victory && best && valueInt > best->value) best->value = valueInt;
  if (auto* icon = dynamic_cast<Actor*>(Find(tree, L"ResultsIcon"))) {
    icon->SetAnim(victory ? L"resultWinner" : L"resultLoser", -1, -1);
  }
  int32_t average = 0;
  if (maxHealth > 0 && waves > 0) {
    // Mean health at the wave ends as a share of the maximum: a sum of 600 over 10 waves with a
    // maximum of 80 gives 0.75, shown as 75.
    const double share = static_cast<double>(host.WaveEndHealthSum()) /
                         (static_cast<double>(waves) * static_cast<double>(maxHealth));
    average = Held(std::trunc(share * 100.0));
  }
  const int32_t kills = host.Kills();
  SetNumber(tree, L"FBHealthAmt", healthPercent);
  SetNumber(tree, L"AvgHealthAmt", average);
  SetNumber(tree, L"KillsAmt", kills);
  SetNumber(tree, L"SurviveAmt", int64_t{host.EnemiesCounted()} - kills);
  SetNumber(tree, L"ValueAmt", valueInt);
  SetNumber(tree, L"EndCashAmt", host.Money());

  int32_t bonus = 0;
  LevelResultView last;
  if (!challenge) {
    const bool healthBonus = victory && health == maxHealth;
    SetNumber(tree, L"HealthBonusAmt", healthBonus ? kHealthBonus : 0);
    if (healthBonus) {
      bonus += kHealthBonus;
      // Two constants share this name: the unqualified one is the points of this screen, the
      // LevelSelect one is a flag bit in the record.
      if (best) best->bonusFlags |= LevelSelect::kHealthBonus;
      last.bonusFlags = LevelSelect::kHealthBonus;
    }
    const bool perfectBonus = victory && host.Perfect();
    SetNumber(tree, L"PerfectBonusAmt", perfectBonus ? kPerfectBonus : 0);
    if (perfectBonus) {
      bonus += kPerfectBonus;
      if (best) best->bonusFlags |= LevelSelect::kPerfectBonus;
      last.bonusFlags |= LevelSelect::kPerfectBonus;
    }
    // Whole steps only: a value of 7470 at 500 per point yields 14.
    const int32_t cash = victory ? valueInt / kCashPerPoint : 0;
    SetNumber(tree, L"CashBonusAmt", cash);
    bonus += cash;
    for (const wchar_t* name : {L"HealthBonusTxt", L"PerfectBonusTxt", L"CashBonusTxt", L"HealthBonusAmt",
                                L"PerfectBonusAmt", L"CashBonusAmt"}) {
      Show(tree, name, true);
    }
    Show(tree, L"ChalBonusTxt", false);
    Show(tree, L"ChalBonusAmt", false);
    for (int32_t c = 0; c < LevelSelect::kDifficulties; ++c) {
      Show(tree, kButtons[c], true);
      Show(tree, kLabels[c], true);
    }
  } else {
    SetNumber(tree, L"ChalBonusAmt", victory ? host.ChallengePoints() : 0);
    // A challenge win credits a fixed amount, whatever its points.
    if (victory) bonus = kChallengeBonus;
    for (const wchar_t* name : {L"HealthBonusTxt", L"PerfectBonusTxt", L"CashBonusTxt", L"HealthBonusAmt",
                                L"PerfectBonusAmt", L"CashBonusAmt"}) {
      Show(tree, name, false);
    }
    for (int32_t c = 0; c < LevelSelect::kDifficulties; ++c) {
      Show(tree, kButtons[c], false);
      Show(tree, kLabels[c], false);
    }
    Show(tree, L"ChalBonusTxt", true);
    Show(tree, L"ChalBonusAmt", true);
  }
  const int32_t wavePoints = host.LevelLabPoints();
  SetNumber(tree, L"WaveAmt", wavePoints);
  // The sum is for display. Only the bonus part is credited below.
  SetNumber(tree, L"SPEarnedAmt", int64_t{wavePoints} + bonus);

  // Credit is tied to the recording call, so building the page again does not pay twice. It comes
  // before the total is read, so that SPTotalAmt includes the bonus.
  if (record && victory && host.HasProfile()) {
    host.AddLabPoints(bonus);
    if (!challenge && best) {
      levelRecord.enemies = host.EnemiesCounted();
      // Each best figure is raised on its own, so the stored best can combine several runs.
      best->kills = std::max(best->kills, kills);
      best->averageHealthPercent = std::max(best->averageHealthPercent, average);
      if (host.Perfect()) best->perfect = 1;
      best->healthPercent = std::max(best->healthPercent, healthPercent);
    }
  }
  SetNumber(tree, L"SPTotalAmt", host.HasProfile() ? host.LabPoints() : 0);

  if (record) {
    host.StopEffects();
    host.PlayAudio(victory ? L"sf_victoryTheme" : L"sf_defeatTheme");
    if (!challenge && hasRecord) {
      // The last result is replaced as a whole, after a defeat too; its bonus flags were gathered
      // above.
      last.healthPercent = healthPercent & 0xFF;
      last.perfect = host.Perfect() ? 1 : 0;
      last.averageHealthPercent = average;
      last.value = valueInt;
      last.kills = kills;
      levelRecord.last = last;
      levelRecord.lastDifficulty = _difficulty;
    }
  }
  if (hasRecord) host.PutRecord(level, levelRecord);

  if (!challenge) {
    for (int32_t c = 0; c < LevelSelect::kDifficulties; ++c) {
      auto* widget = dynamic_cast<Actor*>(Find(tree, LevelSelect::kDifficultyWidgets[c]));
      if (widget == nullptr) continue;
      // Read from the updated copy, so a win just recorded shows at once. A negative rank hides
      // the badge, and any other selects the loop of its picture.
      const int32_t rank = hasRecord ? LevelSelect::BadgeRank(levelRecord.best[c]) : -1;
      widget->SetVisible(rank >= 0);
      if (rank >= 0) widget->SetLoop(rank);
    }
    Item* select = Find(tree, L"difficultySelect");
    // The marker follows the profile's present difficulty, not the scored one; clamping keeps it a
    // valid index.
    const int32_t chosen = std::clamp(host.ProfileDifficulty(), 0, LevelSelect::kDifficulties - 1);
    Item* chosenWidget = Find(tree, LevelSelect::kDifficultyWidgets[chosen]);
    if (select) {
      select->SetVisible(true);
      if (chosenWidget) select->SetPosition(chosenWidget->GetPosition() - om::Point(3, 10));
    }
    // The highest difficulty has its own victory text, and the lowest its own defeat text.
    const wchar_t* key = victory ? (_difficulty == 4 ? L"rs_victoryHigh" : L"rs_victory")
                                 : (_difficulty == 0 ? L"rs_defeatLow" : L"rs_defeat");
    SetText(tree, L"difficultyNotify", host.Text(key));
  } else {
    for (const wchar_t* name : LevelSelect::kDifficultyWidgets) Show(tree, name, false);
    Show(tree, L"difficultySelect", false);
    SetText(tree, L"difficultyNotify", host.Text(victory ? L"rs_challengeVictory" : L"rs_challengeDefeat"));
  }
  Show(tree, L"labResults", host.IsLabAvailable());

  // The count and the lines are reset before CheckUnlocks, so that lines written from then on are
  // not hidden again.
  _chalkboardCount = 0;
  for (int32_t i = 1; i <= kChalkboardLines; ++i) Show(tree, L"chalkboardLine" + std::to_wstring(i), false);
  host.CheckUnlocks(victory && !challenge && level >= 0 && level < LevelSelect::kLevels &&
                    level >= host.HighestLevel());
  host.Finish();
}

void ResultsScreen::FillChalkboard(const std::wstring& line) {
  ResultsHost& host = Host();
  Item* tree = host.Tree();
  if (_chalkboardCount == 0) {
    Show(tree, L"chalkboardLine1", true);
    SetText(tree, L"chalkboardLine1", host.Text(L"rs_challengesUnlocked"));
  }
  ++_chalkboardCount;
  if (_chalkboardCount < kChalkboardLines) {
    const std::wstring name = L"chalkboardLine" + std::to_wstring(_chalkboardCount + 1);
    Show(tree, name, true);
    SetText(tree, name, line);
  }
}
