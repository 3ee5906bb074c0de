// The shop column: which buy buttons show, what they cost and whether they
// can be used now; in the same pass the open panel's upgrade button, the
// speed buttons with their needle, the status and radius buttons and the
// skill points on the lab button. A pure refresh: it writes item states and
// texts only.
#include "game/core/board/BugHouse.h"
#include "game/core/data/FormatText.h"
#include "game/core/units/Defense.h"
#include "game/screens/HUD.h"
#include "scene/resources/ResAnim.h"
#include "scene/widgets/Label.h"

namespace {

// One buy button for a defense. It shows when the level permits its rule and its bit is set in the
// allow mask; both are needed.
struct ShopItem {
  const wchar_t* button;
  const wchar_t* label;
  int32_t kind;
  int32_t rule;
  uint32_t bit;
};
// Covers the six basic kinds, 1 to 6; super forms have no row. DefenseShopBit reads the same bits,
// so the table is the one place to change them.
constexpr ShopItem kDefenseItems[6] = {
    {L"gadget01", L"gadget01Label", 1, 0, 0x1},  {L"gadget02", L"gadget02Label", 2, 2, 0x2},
    {L"gadget03", L"gadget03Label", 3, 4, 0x4},  {L"plant01", L"plant01Label", 4, 6, 0x8},
    {L"plant02", L"plant02Label", 5, 8, 0x10},   {L"plant03", L"plant03Label", 6, 10, 0x20},
};

struct HouseItem {
  const wchar_t* button;
  const wchar_t* label;
  int32_t rule;
  uint32_t bit;
  const wchar_t* images[3];  // not built, built, super
};
// Indexed by house number, which is also the ordinary bug kind of that house. UpdateShopButtons
// and HouseShopBit both depend on this order.
constexpr HouseItem kHouseItems[3] = {
    {L"bug01", L"bughouse01Label", 12, 0x40, {L"bughouse01", L"bug01", L"superBug01"}},
    {L"bug02", L"bughouse02Label", 14, 0x80, {L"bughouse02", L"bug02", L"superBug02"}},
    {L"bug03", L"bughouse03Label", 16, 0x100, {L"bughouse03", L"bug03", L"superBug03"}},
};

// Follows directly after bug kinds 0 to 5 and is used here only to look up a price through
// BugKind.
constexpr int32_t kWmdKind = 6;
constexpr uint32_t kWmdOwned = 0x80000;
// Tested with Owns and passed to LabData, which returns the factor for the price.
constexpr uint32_t kWmdDiscount = 0x100000;
constexpr int32_t kRuleNoWmd = 18;
constexpr int32_t kRuleNoFertilizer = 19;

void SetLabel(Item* label, const std::wstring& text) {
  if (auto* l = dynamic_cast<Label*>(label)) l->SetText(text);
}

void SetImage(Item* item, const wchar_t* image) {
  if (auto* actor = dynamic_cast<Actor*>(item)) actor->SetAnim(image, -1, -1);
}

// Number of cels in the actor's current loop. It never returns less than 1, so the caller can take
// cels - 1 as a valid last cel even with no animation loaded. A negative loop is read as loop 0.
int32_t CelCount(Actor& actor) {
  ResAnim* anim = actor.GetAnimRes();
  if (!anim) return 1;
  const FastVector<int>& perLoop = anim->GetCelsPerLoop();
  const int32_t loop = actor.GetLoop() < 0 ? 0 : actor.GetLoop();
  return loop < perLoop.count && perLoop.data[loop] > 0 ? perLoop.data[loop] : 1;
}

}  // namespace

// Kinds that are not sold here return 0, a bit that matches nothing in a mask.
uint32_t HUD::DefenseShopBit(int32_t kind) {
  for (const ShopItem& item : kDefenseItems) {
    if (item.kind == kind) return item.bit;
  }
  return 0;
}

uint32_t HUD::HouseShopBit(int32_t house) { return house >= 0 && house < 3 ? kHouseItems[house].bit : 0; }

void HUD::UpdateShopButtons() {
  // Uses the first buy button as a sign that the shop is in the tree. HidePanelButtons calls this
  // method on each reset, so it has to cope with the shop or the rules being absent.
  if (!Tree(L"gadget01") || !_rules) return;
  HudRules& rules = *_rules;
  const int32_t money = rules.Money();
  const uint32_t mask = rules.AllowMask();
  for (const ShopItem& item : kDefenseItems) {
    const bool available = Allowed(item.rule) && (mask & item.bit) != 0;
    Item* button = Tree(item.button);
    Item* label = Tree(item.label);
    const int32_t price = rules.BuyCost(item.kind);
    if (button) button->SetVisible(available);
    SetLabel(label, FormatWide64(L"$ %d", {price}));
    if (label) label->SetVisible(available);
    // The enabled state is written just for items on offer; a hidden button keeps its old one
    // until it becomes available again.
    if (available && button) button->SetEnabled(money >= price);
  }

  for (int32_t n = 0; n < 3; ++n) {
    const HouseItem& item = kHouseItems[n];
    Item* button = Tree(item.button);
    Item* label = Tree(item.label);
    BugHouse* house = rules.House(n);
    if (!house) {
      // Not a bug house: its button, label and row stay hidden.
      if (button) button->SetVisible(false);
      if (label) label->SetVisible(false);
      if (_bugCountBg[n]) _bugCountBg[n]->SetVisible(false);
      for (Actor* marker : _bugCount[n]) {
        if (marker) marker->SetVisible(false);
      }
      continue;
    }
    const int32_t state = house->state;
    if (_bugCountBg[n]) _bugCountBg[n]->SetVisible(state != BugHouse::kNotBuilt);
    // A built house sells bugs and an unbuilt one sells itself, so the same label carries the
    // summon cost or the building cost. A price of 0 leaves the label empty.
    const int32_t price = state != BugHouse::kNotBuilt ? rules.SummonCost(*house) : rules.HouseUpgradeCost(*house);
    SetLabel(label, price == 0 ? std::wstring() : FormatWide64(L"$ %d", {price}));
    if (state == BugHouse::kNotBuilt) {
      SetImage(button, item.images[0]);
      const bool available = (mask & item.bit) != 0 && Allowed(item.rule);
      if (button) button->SetVisible(available);
      if (label) label->SetVisible(available);
      // No bugs can be counted for a house that is not built, so its markers are hidden along with
      // the row background.
      for (Actor* marker : _bugCount[n]) {
        if (marker) marker->SetVisible(false);
      }
      if (available && button) button->SetEnabled(rules.CanAffordHouseUpgrade(*house));
      continue;
    }
    SetImage(button, item.images[state == BugHouse::kSuper ? 2 : 1]);
    // Super bugs sit three kinds above the ordinary ones: house 1 gives kind 1 when built and kind
    // 4 when super.
    const int32_t kind = state == BugHouse::kSuper ? n + 3 : n;
    const HudBugKind bugs = rules.BugKind(kind, house->houseLevel);
    const int32_t inPlay = rules.BugsInPlay(*house);
    // The same money, cooldown and deployment limits as the use button in the bug house panel, so
    // both buttons should change together.
    if (button)
      button->SetEnabled(money >= price && !(rules.BugReleaseCooldown() > 0.0f) && inPlay < bugs.maxDeployed);
    // The third house counts its row by spawnNumber, the others by how many bugs may be out at
    // once.
    const int32_t rowLimit = n == 2 ? bugs.spawnNumber : bugs.maxDeployed;
    for (int32_t j = 0; j < 9; ++j) {
      Actor* marker = _bugCount[n][j];
      if (!marker) continue;
      // With a limit of 5 and 2 bugs in play, markers 0 and 1 get cel 1, markers 2 to 4 get cel 0,
      // and 5 to 8 are hidden.
      marker->SetVisible(j < rowLimit);
      if (j < rowLimit) marker->SetCel(j < inPlay ? 1 : 0);
    }
  }

  int32_t wmdPrice = rules.BugKind(kWmdKind, 0).bugCost;
  // Rounded to the nearest whole: a price of 45 at a factor of 0.5 is 22.5 and becomes 23. The
  // label and the money test below both use the reduced price.
  if (Owns(kWmdDiscount))
    wmdPrice = static_cast<int32_t>(rules.LabData(kWmdDiscount) * static_cast<float>(wmdPrice) + 0.5f);
  const bool wmd = (rules.OwnedUpgrades() & kWmdOwned) != 0 && Allowed(kRuleNoWmd);
  Item* widow = Tree(L"widowButton");
  Item* wmdLabel = Tree(L"WMDLabel");
  if (widow) widow->SetVisible(wmd);
  if (wmdLabel) wmdLabel->SetVisible(wmd);
  SetLabel(wmdLabel, FormatWide64(L"$%d", {wmdPrice}));
  if (wmd && widow) widow->SetEnabled(money >= wmdPrice && !(rules.WmdCooldown() > 0.0f));

  // Money can change while a panel is open, so its upgrade button is judged again here without
  // rebuilding the panel. During a reset the kind is the bed panel and nothing happens.
  switch (_selectionKind) {
    case kGadgetPanel:
      if (Defense* defense = rules.SelectedDefense()) {
        if (Item* upgrade = Tree(L"gadgetUpgrade")) upgrade->SetEnabled(rules.CanUpgrade(*defense));
      }
      break;
    case kPlantPanel:
      if (Defense* plant = rules.SelectedDefense()) {
        const int32_t price = rules.PlantUpgradeCost(*plant);
        if (Item* fertilize = Tree(L"plantFertilize"))
          fertilize->SetEnabled(Allowed(kRuleNoFertilizer) && !plant->fertilized && price != 0 && price <= money);
      }
      break;
    case kBugHousePanel:
      if (BugHouse* house = rules.SelectedHouse()) {
        if (Item* upgrade = Tree(L"bughouseUpgrade")) upgrade->SetEnabled(rules.CanAffordHouseUpgrade(*house));
      }
      break;
    default:
      break;
  }

  const float speed = rules.GameSpeed();
  // Comparing floats for equality works because 0.25 and 1.0 are exact in binary. Any other speed
  // counts as the third button.
  const int32_t chosen = speed == 0.25f ? 0 : speed == 1.0f ? 1 : 2;
  const wchar_t* speeds[3] = {L"speed01", L"speed02", L"speed03"};
  for (int32_t i = 0; i < 3; ++i) {
    // The speed in use is disabled, leaving the other two to choose from.
    if (Item* button = Tree(speeds[i])) button->SetEnabled(i != chosen);
  }
  if (auto* needle = dynamic_cast<Actor*>(Tree(L"speedNeedle"))) {
    const int32_t cels = CelCount(*needle);
    // Points the needle to the first, middle or last cel: with 5 cels that is 0, 2 or 4. With a
    // single cel all three give 0.
    needle->SetCel(chosen == 0 ? 0 : chosen == 1 ? cels / 2 : cels - 1);
  }
  if (Item* status = Tree(L"statusButton")) status->SetEnabled(true);
  if (Item* radius = Tree(L"defenseButton")) radius->SetEnabled(true);

  Item* lab = Tree(L"labButton");
  // The label is looked up beneath the lab button and not in the whole tree, so without that
  // button there is no text to set.
  Item* points = lab ? lab->FindChild(L"skillPointsLabel") : nullptr;
  if (points) SetLabel(points, FormatWide64(L"%i", {rules.SkillPoints()}));
}
