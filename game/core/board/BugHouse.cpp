/*
 * Keeps a house through its life: ReadTemplate fills a template's effect events, the copying
 * constructor makes a level's house from it, and the player's actions then move state, houseLevel
 * and bugKind together. Those three fields decide the prices, the rank and the picture, while
 * invested gathers what the steps cost so that Salvage can return half. CanAffordUpgrade is the
 * check to make before Upgrade, which pays without asking again. The game is reached through
 * g_pThornwall and sounds and effects through the level's host, and both are tested for null
 * before use.
 */
#include "game/core/board/BugHouse.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/Level.h"
#include "game/core/units/Bug.h"
#include "game/core/units/BugType.h"
#include "game/core/data/DataName.h"
#include "game/core/board/LevelHost.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"
#include "shell/util/Point.h"

namespace {

// The event an effect element names, or -1.
int32_t EventOf(const std::wstring& name) {
  if (name == L"Create" || name == L"create") return BugHouse::kCreate;
  if (name == L"Destroy" || name == L"destroy") return BugHouse::kDestroy;
  if (name == L"Spawn" || name == L"spawn") return BugHouse::kSpawn;
  if (name == L"Upgrade" || name == L"upgrade") return BugHouse::kUpgrade;
  return -1;
}

// trunc(factor x value + 0.5), held at the int range.
int32_t Discounted(int32_t value) {
  const Thornwall* game = g_pThornwall;
  if (!game || !game->HasUpgrade(BugHouse::kDiscountBit)) return value;
  // Adding 0.5 before the cast rounds a positive price to the nearest whole: a factor of 0.75
  // turns 50 into 37.5, then 38. The tests below must precede the cast, which is undefined for a
  // double outside the int range; the first is written as a negation so that NaN ends there too.
  const double v = static_cast<double>(game->LabUpgradeData(BugHouse::kDiscountBit)) * value + 0.5;
  if (!(v > INT32_MIN)) return INT32_MIN;
  if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// The summon button of the house of a base kind shows its picture.
void ShowSummonButton(int32_t baseKind, bool super) {
  Thornwall* game = g_pThornwall;
  Item* tree = game ? game->GetHudTree() : nullptr;
  if (!tree) return;
  const std::wstring id = L"bug0" + std::to_wstring(baseKind + 1);
  // Base kind 1 looks for "bug02" and shows "bug02" or "superBug02". A missing child, or one that
  // is not an Actor, gives null and nothing changes.
  Actor* button = dynamic_cast<Actor*>(tree->FindChild(id));
  if (!button) return;
  button->SetAnim(super ? L"superBug0" + std::to_wstring(baseKind + 1) : id, 0, 0);
}

constexpr int32_t kActionBugHouseBuilt = 5;
constexpr int32_t kActionBugHouseUpgraded = 6;

}  // namespace

BugHouse::BugHouse() : LevelObj(kBugHouse) {}

BugHouse::BugHouse(const BugHouse& from, XmlData& element, LevelObjBuild& build) : LevelObj(from, element, build) {
  kind = kBugHouse;
  std::copy(std::begin(from.events), std::end(from.events), std::begin(events));
  const int32_t overlays = build.level.Host().DrawOrderOverlays();
  const int64_t houseX = om::TruncToInt(x);
  const int64_t houseY = om::TruncToInt(y);
  const int64_t houseHeight = actor.GetHeight();
  for (int32_t i = 0; i < kBars; ++i) {
    Actor& bar = bars[i];
    bar.SetName(L"bughouse level indicator bar");
    bar.SetAnim(L"levelBar", 0, i == 0 ? 1 : 0);
    bar.SetVisible(false);
    bar.SetPriority(overlays);
    const int64_t width = bar.GetWidth();
    // The row is centred on the house with gaps of 2: at width 10 the bars start at -23, -11, 1
    // and 13 from houseX, and the last ends at 23. A bar that would start left of 0 is held at 0.
    const int64_t barX = std::max<int64_t>(0, houseX + (i - 2) * width + 2 * i - 3);
    const int64_t barY = houseY - houseHeight / 2 - bar.GetHeight();
    bar.SetPosition(om::Point(om::SaturateToInt(barX), om::SaturateToInt(barY)));
  }
}

BugHouse::~BugHouse() {
  for (Actor& bar : bars) Detach(bar);
}

void BugHouse::ReadTemplate(XmlMutableData& element, std::vector<std::string>& notes) {
  if (!element.GoToFirstChild()) return;
  do {
    std::wstring name;
    element.GetString(L"event", name, L"");
    const int32_t event = EventOf(name);
    if (event < 0) {
      notes.push_back("an effect of the unknown event \"" + MessageText(name) + "\" is skipped");
      // In a do-while, continue still runs the loop's condition, so the cursor moves on to the
      // next sibling.
      continue;
    }
    EffectEvent& e = events[event];
    element.GetInt(L"id", e.id, -1);
    om::Point offset;
    element.GetPoint(L"offset", offset, om::Point(0, 0));
    e.offsetX = offset.x;
    e.offsetY = offset.y;
    element.GetInt(L"drawOrderOffset", e.drawOrderOffset, 0);
    element.GetBool(L"loop", e.loop, false);
    element.GetInt(L"lowId", e.lowId, -1);
  } while (element.GoToNextSibling());
  element.GoToParent();
}

void BugHouse::Refresh() {
  // Only hides: while the radius display is on, the bars keep what ShowLevelIndicators last gave
  // them.
  if (level == nullptr || !level->Host().RadiusDisplayOn()) {
    for (Actor& bar : bars) bar.SetVisible(false);
  }
}

void BugHouse::Attach(Item* layer) {
  LevelObj::Attach(layer);
  for (Actor& bar : bars) AttachTo(layer, bar);
}

void BugHouse::ShowLevelIndicators(bool show) {
  for (int32_t i = 0; i < kBars; ++i) {
    bars[i].SetVisible(show && state != kNotBuilt);
    // A super house starts again at houseLevel 0, so its row goes back to one lit bar.
    if (show) bars[i].SetCel(i <= houseLevel ? 1 : 0);
  }
}

LevelObj* BugHouse::OnClick(const float point[2]) {
  if (state == kNotBuilt || !LevelObj::OnClick(point)) return nullptr;
  if (Thornwall* game = g_pThornwall) {
    game->SetSelectedObject(this);
    game->ShowBugHousePanel();
  }
  if (level) level->Host().PlayAudio(L"sf_menuSelect");
  ShowLevelIndicators(true);
  return this;
}

// Must quote the entry that Upgrade charges after its step: stats[0] of the kind for a build,
// stats[houseLevel + 1] for a level, stats[0] of bugKind + 3 for the super form. CanAffordUpgrade
// takes a result of 0 as no next step.
int32_t BugHouse::GetUpgradeCost() const {
  const Thornwall* game = g_pThornwall;
  const int32_t base = bugKind % 3;
  int32_t cost = 0;
  if (state == kNotBuilt) {
    cost = GetBugType(bugKind).stats[0].cost;
  } else if (houseLevel >= 3) {
    if (bugKind >= 3 || !game) return 0;
    Thornwall* mutableGame = g_pThornwall;
    // Base kind 1 needs rule 15 and the lab bit 0x20000.
    if (!mutableGame->IsRuleAllowed(kSuperRule + 2 * base) || !game->HasUpgrade(kSuperBit << base)) return 0;
    cost = GetBugType(bugKind + 3).stats[0].cost;
  } else {
    cost = GetBugType(bugKind).stats[houseLevel + 1].cost;
  }
  return Discounted(cost);
}

int32_t BugHouse::GetSummonCost() const {
  return Discounted(GetBugType(bugKind).bugCost[std::min<int32_t>(houseLevel, 3)]);
}

bool BugHouse::CanAffordUpgrade() const {
  Thornwall* game = g_pThornwall;
  if (!game || !game->IsRuleAllowed(kUpgradeRule)) return false;
  const int32_t cost = GetUpgradeCost();
  return cost != 0 && game->GetMoney() >= cost;
}

void BugHouse::Upgrade() {
  Thornwall* game = g_pThornwall;
  const int32_t base = bugKind % 3;
  LevelHost* host = level ? &level->Host() : nullptr;
  if (state == kNotBuilt) {
    state = kBuilt;
    ShowSummonButton(base, false);
    if (host) host->PlayAudio(L"sf_bughouseSpawn");
    if (host) host->StartEffect(events[kCreate], actor);
    if (game) game->SetLevelActionFlag(kActionBugHouseBuilt);
  } else if (houseLevel >= 3) {
    // A super house has no further step.
    if (bugKind >= 3) return;
    state = kSuper;
    houseLevel = 0;
    bugKind += 3;
    ShowSummonButton(base, true);
    if (host) host->PlayAudio(L"sf_bughouseUpgrade");
    if (host) host->StartEffect(events[kUpgrade], actor);
  } else {
    ++houseLevel;
    if (host) host->PlayAudio(L"sf_bughouseUpgrade");
    if (host) host->StartEffect(events[kUpgrade], actor);
    if (game) game->SetLevelActionFlag(kActionBugHouseUpgraded);
  }
  // Read after the step, so that the new kind and level pick the entry GetUpgradeCost quoted
  // before it: going from level 1 to 2, both read stats[2]. Charging before the step would take
  // the price of the level already owned.
  const int32_t price = Discounted(GetBugType(bugKind).stats[houseLevel].cost);
  invested = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(invested) + price, INT32_MIN, INT32_MAX));
  if (game) game->AddMoney(-price);
  actor.SetLoop(state);
  // Selects the house as a click on its own position would, unless it is selected already or a
  // placement or move is under way.
  if (game && game->GetSelectedObject() != this && game->GetPlacementMode() == 0 && game->GetMoveMode() == 0 &&
      !game->GetWmdPlacement()) {
    game->ClearSelection();
    const float at[2] = {x, y};
    OnClick(at);
  }
  ShowLevelIndicators(true);
}

void BugHouse::SpawnBugs() {
  Thornwall* game = g_pThornwall;
  if (!game || state == kNotBuilt) return;
  const BugType& type = GetBugType(bugKind);
  const int32_t at = std::min<int32_t>(houseLevel, 3);
  const int32_t wanted = type.spawnNumber[at];
  // A release with no free record is not paid.
  bool anyFree = false;
  // Looked up before paying, because the whole price is taken before the first record is.
  for (int32_t i = 0; i < game->GetBugs().Count() && !anyFree; ++i) anyFree = !game->GetBugs()[i].active;
  if (!anyFree) {
    om::DebugStream() << "BugHouse::SpawnBugs() - every bug record is in play: nothing is released";
    return;
  }
  game->AddMoney(-GetSummonCost());
  Bug* first = nullptr;
  for (int32_t k = 0; k < wanted; ++k) {
    Bug* bug = game->TakeFreeBug();
    // The records can run out midway; the release then ends with fewer bugs at the same price.
    if (!bug) break;
    // Each further bug starts lower by one interval: at 0.5 the third bug gets -1.
    bug->spawnDelay = -static_cast<float>(k) * type.spawnInterval[at];
    bug->Spawn(bugKind);
    ++bugsOnField;
    if (!first) first = bug;
  }
  game->SetBugReleaseCooldown(game->GetMiscSettings().bugSpawnDelay);
  game->Collaborators().UpdateShopButtons();
  if (level) level->Host().PlayAudio(L"sf_bugSpawn");
  if (first && first->body) game->SpawnEffect(type.events[BugType::kSpawnEvent], first->body);
  if (level) level->Host().StartEffect(events[kSpawn], actor);
  if (first && game->GetPlacementMode() == 0 && game->GetMoveMode() == 0 && !game->GetWmdPlacement()) {
    game->ClearSelection();
    game->SetSelectedBug(game->BugHandle(*first));
  }
}

int32_t BugHouse::Salvage() {
  Thornwall* game = g_pThornwall;
  if (game && game->GetSelectedObject() == this) game->ClearSelection();
  // Whole division drops the odd unit, so 75 gives 37. It must come before invested is cleared,
  // and a second Salvage then returns 0.
  const int32_t refund = invested / 2;
  state = kNotBuilt;
  houseLevel = 0;
  invested = 0;
  bugKind %= 3;
  actor.SetLoop(0);
  if (level) level->Host().PlayAudio(L"sf_bughouseSalvage");
  if (level) level->Host().StartEffect(events[kDestroy], actor);
  for (Actor& bar : bars) bar.SetVisible(false);
  return refund;
}

int32_t BugHouse::GetRank() const {
  if (state == kNotBuilt) return 0;
  return state == kSuper ? houseLevel + 5 : houseLevel + 1;
}

// Rank 6 of base kind 1 gives a super house of level 1 and kind 4. Its invested sum is all four
// base prices and the first two super prices, so a later Salvage refunds half of the whole way. No
// money moves here.
void BugHouse::SetRank(int32_t rank) {
  rank = std::clamp(rank, 0, 8);
  const int32_t base = bugKind % 3;
  bugKind = base;
  int64_t sum = 0;
  if (rank == 0) {
    state = kNotBuilt;
    houseLevel = 0;
  } else if (rank >= 5) {
    state = kSuper;
    houseLevel = static_cast<uint8_t>(rank - 5);
    bugKind = base + 3;
    for (int32_t i = 0; i < 4; ++i) sum += GetBugType(base).stats[i].cost;
    for (int32_t i = 0; i <= rank - 5; ++i) sum += GetBugType(base + 3).stats[i].cost;
  } else {
    state = kBuilt;
    houseLevel = static_cast<uint8_t>(rank - 1);
    for (int32_t i = 0; i < rank; ++i) sum += GetBugType(base).stats[i].cost;
  }
  invested = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  if (state != kNotBuilt) ShowSummonButton(base, state == kSuper);
  actor.SetLoop(state);
  ShowLevelIndicators(level != nullptr && level->Host().RadiusDisplayOn());
}
