/*
 * Fills the level-select screen from what its host reports and hands the player's choice back to
 * that host. BuildButtons settles which level is current, passes it to ShowLevelInfo, then draws
 * the badges and works out the trophies from the best results. ShowLevelInfo records the level and
 * its file path, fills the panel and ends by letting ShowDifficulty place the difficulty marker.
 * Nothing is cached between calls, so each one asks the host again.
 */
#include "game/screens/LevelSelect.h"

#include <cwchar>

#include "game/screens/PageItems.h"
#include "scene/core/Actor.h"
#include "scene/core/Item.h"
#include "shell/util/DebugStream.h"

LevelSelect* g_pLevelSelect = nullptr;

namespace {

Item* Find(Item* tree, const std::wstring& name) { return FindPageItem(tree, name, false, L"LevelSelect"); }

Actor* FindActor(Item* tree, const std::wstring& name) { return dynamic_cast<Actor*>(Find(tree, name)); }

void SetText(Item* tree, const std::wstring& name, const std::wstring& text) { SetPageText(Find(tree, name), text); }

std::wstring ButtonName(int32_t level) {
  wchar_t name[32];
  // Levels count from 0 but item names from 01: level 0 is "levelSelect01", level 14
  // "levelSelect15".
  std::swprintf(name, 32, L"levelSelect%02d", level + 1);
  return name;
}

bool ValidLevel(int32_t level) { return level >= 0 && level < LevelSelect::kLevels; }

}  // namespace

int32_t LevelSelect::BadgeRank(const LevelResultView& entry) {
  // The perfect bonus is tested first, so flags 6, which hold both bonuses, give 2 and not 1.
  if ((entry.bonusFlags & kPerfectBonus) != 0) return 2;
  if ((entry.bonusFlags & kHealthBonus) != 0) return 1;
  return entry.healthPercent > 0 ? 0 : -1;
}

// While levels remain to be unlocked the newest one is chosen, whatever the current level: highest
// 7 and current 3 give 7. Once highest reaches 15 a valid current level is kept, so 3 stays 3, and
// one out of range becomes 14.
int32_t LevelSelect::Preselect(int32_t current, int32_t highest) {
  if (current >= kLevels || current > highest || current < 0) return highest >= kLevels ? kLevels - 1 : highest;
  return highest < kLevels ? highest : current;
}

void LevelSelect::SetHost(LevelSelectHost* host) { _host = host; }

LevelSelectHost& LevelSelect::Host() { return _host ? *_host : GameLevelSelectHost(); }

void LevelSelect::BuildButtons() {
  LevelSelectHost& host = Host();
  Item* tree = host.Tree();
  if (tree == nullptr) {
    om::DebugStream() << L"LevelSelect::BuildButtons() - no menu tree";
    return;
  }
  int32_t highest = host.HighestLevel();
  if (highest < 0) highest = 0;
  // 15 is allowed although the last level is 14: it means no level is the newly unlocked one, so
  // all 15 buttons get the badge animation.
  if (highest > kLevels) highest = kLevels;
  const int32_t current = Preselect(host.CurrentLevel(), highest);
  host.SetCurrentLevel(current);
  ShowLevelInfo(current);

  // Starts at the best rank and sinks to the lowest found over all levels: ranks 2, 1, 2 leave 1,
  // and a single level not won leaves -1, which hides the trophy.
  int32_t trophy[kDifficulties] = {2, 2, 2, 2, 2};
  for (int32_t i = 0; i < kLevels; ++i) {
    LevelResultView best[kDifficulties];
    for (int32_t c = 0; c < kDifficulties; ++c) best[c] = host.Best(i, c);
    if (Actor* button = FindActor(tree, ButtonName(i))) {
      button->SetVisible(i <= highest);
      if (i == highest) {
        button->SetAnim(L"levelUnlocked", -1, -1);
        button->SetLoop(0);
      } else {
        int32_t d = -1;
        // Searches from the hardest difficulty down, so the badge shows the hardest one with a
        // value above 0, even if an easier one scored more.
        for (int32_t c = kDifficulties - 1; c >= 0 && d < 0; --c) {
          if (best[c].value > 0) d = c;
        }
        int32_t loop = -3;
        if (d >= 0) {
          const int32_t rank = BadgeRank(best[d]);
          // The badge animation holds three ranks per difficulty: difficulty 3 with rank 1 is loop
          // 10, and difficulty 4 with rank 2 is loop 14, the highest.
          loop = 3 * d + (rank > 0 ? rank : 0);
        }
        button->SetAnim(L"levelBadge", -1, -1);
        button->SetLoop(loop < 0 ? 0 : loop);
      }
    }
    // Stands outside the button test, so a level whose button is missing still counts towards the
    // trophies.
    for (int32_t c = 0; c < kDifficulties; ++c) {
      const int32_t rank = BadgeRank(best[c]);
      if (rank < trophy[c]) trophy[c] = rank;
    }
  }
  bool super = true;
  for (int32_t c = 0; c < kDifficulties; ++c) {
    if (Actor* widget = FindActor(tree, kTrophies[c])) {
      widget->SetVisible(trophy[c] >= 0);
      if (trophy[c] >= 0) widget->SetLoop(trophy[c]);
    }
    super = super && trophy[c] == 2;
  }
  if (Item* superTrophy = Find(tree, L"superTrophy")) superTrophy->SetVisible(super);
}

void LevelSelect::ShowLevelInfo(int32_t level) {
  if (!ValidLevel(level)) {
    om::DebugStream() << L"LevelSelect::ShowLevelInfo() - no level " << level << L", ignored";
    return;
  }
  LevelSelectHost& host = Host();
  // Level and path are handed over before the tree is checked, so the choice holds even when no
  // menu is up.
  host.SetCurrentLevel(level);
  wchar_t path[64];
  std::swprintf(path, 64, L"levels\\level%02d.lvl", level + 1);
  host.SetLevelPath(path);
  Item* tree = host.Tree();
  if (tree == nullptr) return;

  Item* frame = Find(tree, L"levelSelect");
  Item* button = Find(tree, ButtonName(level));
  if (frame && button) frame->SetPosition(button->GetPosition());
  SetText(tree, L"lvlName", host.Format(L"ls_lvlName", host.LevelName(level)));
  if (Actor* icon = FindActor(tree, L"levelIcon")) icon->SetLoop(level);

  LevelResultView best[kDifficulties];
  int32_t bestDifficulty = -1;
  for (int32_t c = 0; c < kDifficulties; ++c) {
    best[c] = host.Best(level, c);
    // Picks the highest value, and on a tie the easier difficulty, because only a greater value
    // replaces it: values 0, 500, 800, 800, 0 give difficulty 2.
    if (best[c].value > 0 && (bestDifficulty < 0 || best[c].value > best[bestDifficulty].value)) bestDifficulty = c;
  }
  if (bestDifficulty >= 0) {
    const LevelResultView last = host.Last(level);
    int32_t lastDifficulty = host.LastDifficulty(level);
    // The number indexes the tag table below, so one outside 0 to 4 is replaced by 2, the normal
    // tag.
    if (lastDifficulty < 0 || lastDifficulty >= kDifficulties) lastDifficulty = 2;
    SetText(tree, L"lvlValueLast", host.Format(L"ls_value", last.value));
    SetText(tree, L"lvlValueBest", host.Format(L"ls_value", best[bestDifficulty].value));
    SetText(tree, L"difficultyLast", host.Format(L"ls_difficulty", host.Text(kDifficultyTags[lastDifficulty])));
    SetText(tree, L"difficultyBest", host.Format(L"ls_difficulty", host.Text(kDifficultyTags[bestDifficulty])));
    SetText(tree, L"killratioLast", host.Format(L"ls_performance", last.kills));
    SetText(tree, L"killratioBest", host.Format(L"ls_performance", best[bestDifficulty].kills));
  } else {
    const std::wstring none = host.Text(L"ls_noData");
    for (const wchar_t* name :
         {L"lvlValueLast", L"lvlValueBest", L"difficultyLast", L"difficultyBest", L"killratioLast", L"killratioBest"}) {
      SetText(tree, name, none);
    }
  }
  const int32_t enemies = host.Enemies(level);
  SetText(tree, L"killratioLbl", enemies > 0 ? host.Format(L"ls_pests", enemies) : host.Text(L"ls_pestsNone"));

  for (int32_t c = 0; c < kDifficulties; ++c) {
    Actor* widget = FindActor(tree, kDifficultyWidgets[c]);
    if (widget == nullptr) continue;
    const int32_t rank = BadgeRank(best[c]);
    widget->SetVisible(rank >= 0);
    if (rank >= 0) widget->SetLoop(rank);
  }
  // The marker follows the host's chosen difficulty, not the one with the best result.
  ShowDifficulty(host.Difficulty());
}

void LevelSelect::ShowDifficulty(int32_t difficulty) {
  if (difficulty < 0 || difficulty >= kDifficulties) {
    om::DebugStream() << L"LevelSelect::ShowDifficulty() - no difficulty " << difficulty;
    return;
  }
  Item* tree = Host().Tree();
  Item* select = Find(tree, L"difficultySelect");
  Item* widget = Find(tree, kDifficultyWidgets[difficulty]);
  // The marker is set off from its widget by a fixed (3, 10): a widget at (100, 50) puts it at
  // (97, 40).
  if (select && widget) select->SetPosition(widget->GetPosition() - om::Point(3, 10));
}
