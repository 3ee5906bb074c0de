/*
 * Reads the lab's upgrades from XML, shows them on the lab screen and carries out purchases. Load
 * fills the records once; RefreshScreen draws them against the current profile's level and points
 * and opens the screen, after which a selection lets ShowUpgradeInfo fill the details. BuyUpgrade
 * checks the purchase again for itself, pays, records the bit in both the game and the profile,
 * applies the effects that must reach objects already on the field, and ends by refreshing the
 * screen. Ownership is a bit mask throughout, so a record's place in the file decides which bit
 * stands for it.
 */
#include "game/screens/LabUpgradeTable.h"

#include <algorithm>
#include <cmath>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/units/Bug.h"
#include "game/core/data/FormatText.h"
#include "game/core/data/TextTable.h"
#include "game/screens/PageItems.h"
#include "scene/resources/XmlData.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/TextBlock.h"
#include "shell/util/DebugStream.h"

namespace {

constexpr const wchar_t* kScreen = L"LabUpgradeTable";

// Without a text table every key gives an empty string, so names and descriptions read before the
// table exists stay empty in the records.
std::wstring Text(const std::wstring& key) { return g_pTextTable ? g_pTextTable->GetText(key) : std::wstring(); }

std::wstring ItemName(const wchar_t* prefix, int32_t index) {
  // The number is 115 plus the index: upgrade 4 has the items "Cost119", "Unlock119" and
  // "Check119".
  return prefix + std::to_wstring(LabUpgradeTable::kFirstCommand + index);
}

// The colour of a text block or label; other items are left as they are.
void SetLineColor(Item* item, const om::Color& color) {
  if (auto* block = dynamic_cast<TextBlock*>(item)) {
    block->SetColor(color);
  } else if (auto* label = dynamic_cast<Label*>(item)) {
    label->SetColor(color);
  }
}

// Decides which defenses the gadget range upgrade reaches; kinds 4, 5 and 6 are left out. The
// plant range upgrade asks Defense::IsPlantKind instead.
bool IsGadgetKind(int32_t kind) {
  return kind == 1 || kind == 2 || kind == 3 || kind == 7 || kind == 8 || kind == 9 || kind == 10;
}

// The radius layer draws the rings of the new ranges. (The selected
// defense's ring "Radius" takes its new range with the selection's ring
// step, Thornwall::ShowRingAt.)
void RedrawRangeRings(Thornwall& game) {
  game.GetRadiusLayer().Redraw();
  game.RefreshSelectionRing();
}

// The fire-breathing dragonflies in play take the new fire range (range x
// factor, and its square with it); new ones take it when they come out.
void ScaleFireRanges(Thornwall& game, float factor) {
  GrowArray<Bug>& bugs = game.GetBugs();
  for (int32_t i = 0; i < bugs.Count(); ++i) {
    Bug& bug = bugs[i];
    if (!bug.active || bug.kind != Bug::kSuperfly) continue;
    bug.fireRange *= factor;
    // The square is stored beside the range, so both must change together: a range of 100 with
    // factor 1.5 becomes 150, its square 22500.
    bug.fireRangeSquared = bug.fireRange * bug.fireRange;
  }
}

}  // namespace

LabUpgradeTable::LabUpgradeTable() = default;
LabUpgradeTable::~LabUpgradeTable() = default;

void LabUpgradeTable::Load() {
  if (_loaded) return;
  // Set before the file is read, so a failed load is not tried again and the records stay empty.
  _loaded = true;
  XmlData xml;
  if (!xml.Load(kFile, L"")) {
    om::DebugStream() << L"LabUpgradeTable::Load() - no " << kFile << L": the lab offers nothing";
    return;
  }
  ReadFrom(xml);
}

void LabUpgradeTable::ReadFrom(XmlData& source) {
  // Emptying first matters on a second reading: a shorter document would otherwise leave old
  // upgrades behind its last element.
  for (LabUpgrade& upgrade : _upgrades) upgrade = LabUpgrade();
  XmlMutableData xml(source);
  if (!xml.GoToFirstChild()) return;
  int32_t index = 0;
  do {
    LabUpgrade& upgrade = _upgrades[index];
    std::wstring key;
    xml.GetString(L"name", key, L"");
    upgrade.name = Text(key);
    xml.GetString(L"desc", key, L"");
    upgrade.desc = Text(key);
    xml.GetInt(L"cost", upgrade.cost, 0);
    xml.GetFloat(L"data", upgrade.data, 0.0f);
    // The value is later multiplied into ranges and converted to an integer for the flower health,
    // so an infinity or NaN must not get past this point.
    if (!std::isfinite(upgrade.data)) {
      om::DebugStream() << L"LabUpgradeTable::Load() - upgrade " << index << L": data is not a number; 0 taken";
      upgrade.data = 0.0f;
    }
    xml.GetInt(L"lvl", upgrade.lvl, 0);
    upgrade.bit = uint32_t{1} << index;
    // Counts each child element whatever its tag, and the loop ends at 27 records, so further
    // elements are ignored.
    ++index;
  } while (index < kUpgrades && xml.GoToNextSibling());
}

LabUpgrade& LabUpgradeTable::FindByMask(uint32_t mask) {
  // Stops at 32 because shifting a 32-bit value by 32 is undefined. Mask 0x1010 has bits 4 and 12
  // set and gives record 4; mask 0 runs to 32 and falls back to record 0.
  int32_t index = 0;
  while (index < 32 && (mask & (uint32_t{1} << index)) == 0) ++index;
  return _upgrades[index < kUpgrades ? index : 0];
}

bool LabUpgradeTable::AnyOffered(int32_t highestLevel) const {
  for (const LabUpgrade& upgrade : _upgrades) {
    if (upgrade.lvl <= highestLevel) return true;
  }
  return false;
}

void LabUpgradeTable::RefreshScreen() {
  // Cleared before the tree is looked up, so the selection is gone even when there is no menu to
  // fill.
  _selected = -1;
  Thornwall* game = g_pThornwall;
  Item* tree = game ? game->MenuItems() : nullptr;
  if (!tree) return;
  const Profile* profile = game->CurrentProfile();
  // Without a profile the level is -1, which keeps even upgrades with lvl 0 from being offered.
  const int32_t highest = profile ? profile->highestLevel : -1;
  const int32_t points = profile ? profile->labPoints : 0;
  const uint32_t owned = game->GetOwnedUpgrades();
  const std::wstring format = Text(L"lab_name");
  for (int32_t i = 0; i < kUpgrades; ++i) {
    const LabUpgrade& upgrade = _upgrades[i];
    const bool offered = upgrade.lvl <= highest;
    const bool isOwned = offered && (owned & upgrade.bit) == upgrade.bit;
    if (Item* line = FindPageItem(tree, ItemName(L"Cost", i), false, kScreen)) {
      SetPageText(line, FormatText128(format, {upgrade.name}));
      // Owned is tested before the price, so an owned upgrade keeps its colour however few points
      // are left. A price equal to the points is still affordable: with 50 points, cost 50 passes
      // and 51 is too dear.
      SetLineColor(line, isOwned ? OwnedColor() : points >= upgrade.cost ? AffordableColor() : TooDearColor());
      line->SetVisible(offered);
    }
    if (Item* button = FindPageItem(tree, ItemName(L"Unlock", i), false, kScreen)) button->SetEnabled(offered);
    ShowPageItem(tree, ItemName(L"Check", i), isOwned, false, kScreen);
  }
  // Only the displayed number stops at 999; the prices above are compared with the full points.
  SetPageText(FindPageItem(tree, L"TotalMannaAmt", false, kScreen),
              FormatText128(Text(L"lab_manna"), {std::min(points, 999)}));
  ShowPageItem(tree, L"LabInformation", false, false, kScreen);
  ShowPageItem(tree, L"LabCostAmt", false, false, kScreen);
  if (Item* buy = FindPageItem(tree, L"buyButton", false, kScreen)) buy->SetEnabled(false);
  // Set last, and only when a tree was found; ShowUpgradeInfo does nothing until then.
  _screenOpen = true;
}

void LabUpgradeTable::ShowUpgradeInfo() {
  if (!_screenOpen || _selected < 0) return;
  Thornwall* game = g_pThornwall;
  Item* tree = game ? game->MenuItems() : nullptr;
  if (!tree) return;
  const LabUpgrade& upgrade = _upgrades[_selected];
  const Profile* profile = game->CurrentProfile();
  const int32_t points = profile ? profile->labPoints : 0;
  if (Item* info = FindPageItem(tree, L"LabInformation", false, kScreen)) {
    SetPageText(info, upgrade.desc);
    info->SetVisible(true);
  }
  if (Item* cost = FindPageItem(tree, L"LabCostAmt", false, kScreen)) {
    SetPageText(cost, FormatText128(Text(L"lab_cost"), {upgrade.cost}));
    cost->SetVisible(true);
  }
  const bool owned = (game->GetOwnedUpgrades() & upgrade.bit) == upgrade.bit;
  // The button follows points and ownership only; BuyUpgrade checks the level as well before it
  // takes points.
  if (Item* buy = FindPageItem(tree, L"buyButton", false, kScreen)) buy->SetEnabled(upgrade.cost <= points && !owned);
}

void LabUpgradeTable::BuyUpgrade(int32_t index) {
  Thornwall* game = g_pThornwall;
  Profile* profile = game ? game->CurrentProfile() : nullptr;
  // A profile can only come from a running game, so passing this test also guarantees the
  // g_pThornwall that ApplyRange and ApplyFlowerHealth use unchecked.
  if (index < 0 || index >= kUpgrades || !profile) {
    om::DebugStream() << L"LabUpgradeTable::BuyUpgrade(" << index << L") - no such upgrade or no player; nothing bought";
    return;
  }
  const LabUpgrade& upgrade = _upgrades[index];
  // A record the file did not fill has bit 0, and that comparison then holds for any mask, so such
  // a record counts as owned and is refused here.
  const bool owned = (game->GetOwnedUpgrades() & upgrade.bit) == upgrade.bit;
  if (owned || upgrade.lvl > profile->highestLevel || upgrade.cost > profile->labPoints) {
    om::DebugStream() << L"LabUpgradeTable::BuyUpgrade(" << index
                      << L") - owned already, not offered yet or too dear; nothing bought";
    return;
  }
  // The profile's lab points pay; the level's count of earned points stays.
  profile->labPoints -= upgrade.cost;
  game->SetOwnedUpgrades(game->GetOwnedUpgrades() | upgrade.bit);
  profile->flags |= upgrade.bit;
  // These effects multiply or add to current values, so they must run once per purchase; the
  // ownership test above prevents a second, compounded application.
  switch (index) {
    case kGadgetRange:
      ApplyRange(false, upgrade.data);
      break;
    case kPlantRange:
      ApplyRange(true, upgrade.data);
      break;
    case kFireRange:
      ScaleFireRanges(*game, upgrade.data);
      break;
    case kFlowerHealth:
      ApplyFlowerHealth(upgrade.data);
      break;
    default:
      break;  // the bit takes effect where it is tested
  }
  // Runs after the payment so that colours and total show the new balance. It also drops the
  // selection and disables the buy button until another upgrade is picked.
  RefreshScreen();
}

void LabUpgradeTable::ApplyRange(bool plants, float factor) {
  Thornwall& game = *g_pThornwall;
  StableList<Defense>& defenses = game.GetDefenses();
  for (int32_t i = 0; i < defenses.Count(); ++i) {
    // The list is walked by slot, and slots without a live defense are skipped.
    if (!defenses.IsLive(i)) continue;
    Defense& defense = defenses[i];
    if (plants ? !Defense::IsPlantKind(defense.kind) : !IsGadgetKind(defense.kind)) continue;
    defense.range *= factor;
    // Taken from the range just scaled; the two must stay in step.
    defense.rangeSquared = defense.range * defense.range;
    // The cherub's puddle grows with its reach.
    if (!plants && defense.kind == 2 && defense.budActor) defense.budActor->SetScale(factor);
  }
  RedrawRangeRings(game);
}

void LabUpgradeTable::ApplyFlowerHealth(float factor) {
  Level& level = g_pThornwall->GetLevel();
  const double most = level.flowerHealthMax;
  // Gives the gain over the present maximum, rounded to a whole number: factor 1.25 on 10 makes
  // 12.5 + 0.5 - 10 = 3. Working in double keeps large maxima exact.
  const double raised = std::trunc(static_cast<double>(factor) * most + 0.5 - most);
  // The clamp comes before the conversion, since casting a double outside the int32 range is
  // undefined. The lower bound keeps a small or negative factor from taking away more than the
  // whole maximum.
  const int32_t increase = static_cast<int32_t>(std::clamp(raised, -most, 1.0e6));
  // The first bed takes the increase; adding it raises the level's maximum
  // as well, so the maximum is raised here only without a bed.
  if (auto* bed = dynamic_cast<FlowerBed*>(level.FindObjectByKind(3))) {
    bed->AddFlowerHp(increase);
  } else {
    level.flowerHealthMax += increase;
    om::DebugStream() << L"LabUpgradeTable::BuyUpgrade() - the level has no flower bed to strengthen";
  }
}
