// The selection strip: six panels (flower beds, gadget, plant, bug house, bug,
// pest), each reset and filled once when it opens and kept current every
// frame of play; the stat bars, the health meter and the upgrade previews.
#include <cmath>

#include "game/core/board/BugHouse.h"
#include "game/core/units/Bug.h"
#include "game/core/data/FormatText.h"
#include "game/core/units/Defense.h"
#include "game/core/units/DefenseType.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/EnemyType.h"
#include "game/screens/HUD.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/ProgressBar.h"

namespace {

// HidePanelButtons walks this list, so a new panel button has to be named here, or it stays on
// screen after the selection moves to another panel.
const wchar_t* const kPanelButtons[12] = {L"gadgetMove",     L"gadgetSalvage",   L"gadgetUpgrade", L"plantBud",
                                          L"plantMulch",     L"plantFertilize",  L"bughouseUse",   L"bughouseSalvage",
                                          L"bughouseUpgrade", L"bugGo",          L"bugStop",       L"bugKamikaze"};

// Rule numbers handed to Allowed. They are named for the ban, so Allowed(kNoMulch) being true
// means that mulching is permitted and its button may show.
enum Rule : int32_t {
  kNoFertilizer = 19,
  kNoMulch = 20,
  kNoBuds = 22,
  kNoGadgetUpgrade = 23,
  kNoScrap = 24,
  kNoGadgetMove = 25,
  kNoBugUpgrade = 26,
};

// Serves both as the ownership bit for Owns and as the key under which LabData returns the money
// factor, used by Income and PestReward.
constexpr uint32_t kMoneyUpgrade = 0x4000000;
constexpr uint32_t kBugGoStop = 0x800000;
// The same numbering as DefenseKey, where 9 is the super flamingo; the two constants below it are
// enemy type ids, a separate numbering.
constexpr int32_t kSuperFlamingoKind = 9;
constexpr int32_t kCentipede = 18;
constexpr int32_t kMillipede = 20;
// Where a portrait is placed for gadgets and plants, and for bug houses when there is no _tvBg to
// centre on. Bugs and pests bring an offset of their own.
const om::Point kDefaultTvOffset{33, 30};

// Text key for a defense kind. Kind 10 and anything outside 1 to 13 give null, which KindName
// turns into an empty name.
const wchar_t* DefenseKey(int32_t kind) {
  switch (kind) {
    case 1: return L"catalog_gnome";
    case 2: return L"catalog_cherub";
    case 3: return L"catalog_flamingo";
    case 4: return L"catalog_sunflower";
    case 5: return L"catalog_digitalis";
    case 6: return L"catalog_cactus";
    case 7: return L"catalog_supergnome";
    case 8: return L"catalog_cupid";
    case 9: return L"catalog_superflamingo";
    case 11: return L"catalog_supersunflower";
    case 12: return L"catalog_poisonplant";
    case 13: return L"catalog_supercactus";
    default: return nullptr;
  }
}

// Kinds 0 to 2 are the ordinary bugs and 3 to 5 their super forms in the same order, so a super
// form is the ordinary kind plus 3. Kinds outside the table give null.
const wchar_t* BugKey(int32_t kind) {
  static const wchar_t* const kKeys[6] = {L"catalog_stinkbug",      L"catalog_dragonfly",      L"hud_ladybug_name",
                                          L"catalog_superstinkbug", L"catalog_superdragonfly", L"hud_ladybug2_name"};
  return kind >= 0 && kind < 6 ? kKeys[kind] : nullptr;
}

bool IsGadgetKind(int32_t kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 7 || kind == 8 || kind == 9; }

void Show(Item* item, bool visible) {
  if (item) item->SetVisible(visible);
}

}  // namespace

// Sets both states together, so a button that is hidden and shown again does not keep an old
// enabled state. Names that are not in the tree are skipped.
void HUD::ShowEnable(const wchar_t* name, bool shown, bool enabled) {
  if (Item* item = Tree(name)) {
    item->SetVisible(shown);
    item->SetEnabled(enabled);
  }
}

// The gadgets flag must agree with the kind: asking for kind 4, a plant, with gadgets true gives
// an empty string, just as an unknown kind or absent rules do.
std::wstring HUD::KindName(int32_t kind, bool gadgets) {
  const wchar_t* key = DefenseKey(kind);
  if (!key || !_rules || IsGadgetKind(kind) != gadgets) return std::wstring();
  return _rules->Text(key);
}

std::wstring HUD::BugName(int32_t kind) {
  const wchar_t* key = BugKey(kind);
  return key && _rules ? _rules->Text(key) : std::wstring();
}

// Clears the strip back to a neutral state before a panel is filled. The cost, summon and worth
// labels and the two reach icons are not touched here, so the panels have to show or hide those
// themselves.
void HUD::HidePanelButtons() {
  for (const wchar_t* name : kPanelButtons) ShowEnable(name, false, false);
  Show(_displayBackground, true);
  for (const wchar_t* caption : {L"bgDamage", L"bgSpeed", L"bgRadius"}) Show(Tree(caption), false);
  Show(_itemHealth, false);
  Show(_healthMarker, false);
  Show(_statBarCover, false);
  Show(_displayActor, false);
  Show(_rewardCash, false);
  Show(_rewardTitle, false);
  Show(_pestTypeBack, false);
  Show(_pestType, false);
  // SetSegmentBar shows segments but never hides one, so a shorter bar depends on all of them
  // being hidden here first.
  for (auto& bar : _bars) {
    for (Actor& segment : bar) segment.SetVisible(false);
  }
  Show(_growMeter, false);
  for (Item* quarter : _growBars) Show(quarter, false);
  Item* dialog = Tree(L"delOBJWindow");
  // A delete dialog left open belongs to the old selection, so it is closed with its yes and no
  // buttons. The menu, ready and lab buttons are enabled again only in that case; otherwise their
  // state is left alone.
  if (dialog && dialog->GetVisible()) {
    dialog->SetVisible(false);
    Show(Tree(L"delOBJyes"), false);
    Show(Tree(L"delOBJno"), false);
    for (const wchar_t* name : {L"menuButton", L"readyButton", L"labButton"}) {
      if (Item* item = Tree(name)) item->SetEnabled(true);
    }
  }
  // This overwrites the current panel kind, so callers that need it must save it first or set it
  // afterwards. It comes before UpdateShopButtons, whose own switch on the kind then finds no
  // upgrade button to update.
  _selectionKind = kBedPanel;
  UpdateShopButtons();
}

// Rebuilds the open panel from scratch, for changes that the per-frame update does not cover, such
// as level, name or prices.
void HUD::RefreshSelectionPanel() {
  // Saved first because HidePanelButtons resets _selectionKind to the bed panel; reading it
  // afterwards would turn each refresh into a bed panel.
  const int32_t kind = _selectionKind;
  HidePanelButtons();
  switch (kind) {
    case kBedPanel: ShowBedPanel(); break;
    case kGadgetPanel: ShowGadgetPanel(); break;
    case kPlantPanel: ShowPlantPanel(); break;
    case kBugHousePanel: ShowBugHousePanel(); break;
    case kBugPanel: ShowBugPanel(); break;
    case kPestPanel: ShowPestPanel(); break;
    default: break;
  }
}

// The order matters: the reset sets the kind to the bed panel, so the real kind is stored after
// it. Panels call this before they show anything, since the reset would hide it again.
void HUD::OpenPanel(int32_t kind) {
  HidePanelButtons();
  _selectionKind = kind;
}

void HUD::ShowPanelBackground(const wchar_t* image) {
  if (!_displayBackground) return;
  _displayBackground->SetVisible(true);
  _displayBackground->SetAnim(image, -1, -1);
}

// Gives the portrait its picture, origin and place. Position and visibility are set here and not
// in CopyBody, so a panel must call this once before the per-frame copies can be seen.
void HUD::ShowPortrait(ResAnim* anim, int32_t loop, int32_t cel, const om::Point& origin, const om::Point& at) {
  if (!_displayActor) return;
  _displayActor->SetVisible(true);
  _displayActor->SetAnimRes(anim, loop, cel);
  _displayActor->SetOrigin(origin);
  _displayActor->SetPosition(at);
}

// Mirrors the unit's current animation frame into the portrait, so it moves along with the unit on
// the board. It leaves position and visibility as ShowPortrait set them.
void HUD::CopyBody(Actor* body) {
  if (!_displayActor || !body) return;
  _displayActor->SetAnimRes(body->GetAnimRes(), body->GetLoop(), body->GetCel());
  _displayActor->SetLoop(body->GetLoop());
  _displayActor->SetCel(body->GetCel());
  _displayActor->SetOrigin(body->GetOrigin());
}

void HUD::ShowBarCaptions() {
  for (const wchar_t* caption : {L"bgDamage", L"bgSpeed", L"bgRadius"}) Show(Tree(caption), true);
}

// Full length of the three bars for a kind. Plants and gadgets have separate lab upgrades for
// damage and range, and owning one selects the longer-term second maximum for that bar; slowing
// has a single maximum.
HUD::Scale HUD::DefenseScale(int32_t kind) {
  const DefenseType& type = GetDefenseType(kind);
  const bool plant = Defense::IsPlantKind(kind);
  Scale scale;
  scale.damage = Owns(plant ? Defense::kPlantDamageBit : Defense::kGadgetDamageBit) ? type.damageBarMax2 : type.damageBarMax1;
  scale.slow = type.slowBarMax;
  scale.range = Owns(plant ? Defense::kPlantRangeBit : Defense::kGadgetRangeBit) ? type.rangeBarMax2 : type.rangeBarMax1;
  return scale;
}

// Draws the three bars from current and previewed stats. The damage and range bits must be the
// ones used to build the scale, or a bar from one set would be measured against the maximum of the
// other.
void HUD::SetBars(const Scale& scale, const UnitLevelStats& stats, const UnitLevelStats& preview, uint32_t damageBit,
                  uint32_t rangeBit) {
  const bool damage2 = Owns(damageBit), range2 = Owns(rangeBit);
  SetSegmentBar(StatBarLayout::kDamage, scale.damage, damage2 ? stats.damageBars2 : stats.damageBars1,
                damage2 ? preview.damageBars2 : preview.damageBars1);
  SetSegmentBar(StatBarLayout::kSlow, scale.slow, stats.slowBars, preview.slowBars);
  SetSegmentBar(StatBarLayout::kRange, scale.range, range2 ? stats.rangeBars2 : stats.rangeBars1,
                range2 ? preview.rangeBars2 : preview.rangeBars1);
}

// Picks the plant or gadget upgrade bits by kind, to match DefenseScale. Passing the defense's own
// stats as the preview draws plain bars without any change marked.
void HUD::DefenseBars(const Defense& defense, const UnitLevelStats& preview) {
  if (!defense.stats) return;
  const bool plant = Defense::IsPlantKind(defense.kind);
  SetBars(DefenseScale(defense.kind), *defense.stats, preview, plant ? Defense::kPlantDamageBit : Defense::kGadgetDamageBit,
          plant ? Defense::kPlantRangeBit : Defense::kGadgetRangeBit);
}

// A bug's bars: the lab's damage and fire-range upgrades switch both the
// scale and the bars to their second set.
void HUD::BugBars(const HudBugKind& kind, const UnitLevelStats& stats) {
  const Scale scale{Owns(Bug::kDamageBit) ? kind.damageBarMax2 : kind.damageBarMax1, kind.slowBarMax,
                    Owns(Bug::kFireRangeBit) ? kind.rangeBarMax2 : kind.rangeBarMax1};
  // Stats are passed as their own preview, so no segment is marked as gained or lost.
  SetBars(scale, stats, stats, Bug::kDamageBit, Bug::kFireRangeBit);
}

// Shows which pests the unit can hurt, direct and splash damage counting alike. A unit with only
// splashAirDamage still gets the flier icon, and one with no damage at all gets none. With
// alwaysBoth the damage fields are not consulted for the icon.
void HUD::ShowReach(const UnitLevelStats& stats, bool alwaysBoth) {
  if (!_damageReach) return;
  _damageReach->SetVisible(true);
  const bool ground = stats.groundDamage != 0.0f || stats.splashGroundDamage != 0.0f;
  const bool air = stats.airDamage != 0.0f || stats.splashAirDamage != 0.0f;
  if (alwaysBoth || (air && ground)) {
    _damageReach->SetAnim(L"reachBoth", -1, -1);
  } else if (air) {
    _damageReach->SetAnim(L"reachFlier", -1, -1);
  } else if (ground) {
    _damageReach->SetAnim(L"reachCrawler", -1, -1);
  } else {
    _damageReach->SetVisible(false);
  }
  if (_slowReach) {
    // A slowMod below 1 means the unit slows its targets. The slow icon borrows the picture just
    // chosen for damage, so this must run after the choice above.
    const bool slows = stats.slowMod < 1.0f;
    _slowReach->SetVisible(slows);
    if (slows) _slowReach->SetAnimRes(_damageReach->GetAnimRes(), -1, -1);
  }
}

// The money shown for the beds: the base amount scaled by the share of bed health left, then by
// the lab's money factor when it is owned.
int32_t HUD::Income() {
  if (!_rules) return 0;
  const int32_t maximum = _rules->BedHealthMax();
  // No flower beds to speak of: no income.
  if (maximum <= 0) return 0;
  // Multiplied in 64 bits before dividing, so the product cannot overflow 32 bits and the ratio is
  // not cut to zero first. A base of 50 with health 3 of 4 gives 150 / 4 = 37.
  const int64_t base = static_cast<int64_t>(_rules->RecoverManna());
  int32_t income = static_cast<int32_t>(base * _rules->BedHealth() / maximum);
  // Applied to the already truncated income and rounded to the nearest whole: 37 at a factor of
  // 1.5 is 55.5, shown as 56.
  if (Owns(kMoneyUpgrade))
    income = static_cast<int32_t>(_rules->LabData(kMoneyUpgrade) * static_cast<float>(income) + 0.5f);
  return income;
}

// Rounds up, unlike Income: a reward of 5 at a factor of 1.25 is 6.25 and shows as 7.
int32_t HUD::PestReward(const Enemy& enemy) {
  if (!Owns(kMoneyUpgrade)) return enemy.reward;
  return static_cast<int32_t>(std::ceil(_rules->LabData(kMoneyUpgrade) * static_cast<float>(enemy.reward)));
}

// The fallback panel, which needs no selected unit. It also works without rules: the name is empty
// and the income is 0.
void HUD::ShowBedPanel() {
  OpenPanel(kBedPanel);
  // Zero stands for something without a level, here and for pests and unbuilt houses; units with
  // levels pass their zero-based level plus one.
  SetLevelLabel(0);
  const std::wstring name = _rules ? _rules->LevelName() : std::wstring();
  ShowNameLabels(name, name);
  ShowPanelBackground(L"BedStatBar");
  Show(_costLabel, false);
  Show(_summonLabel, false);
  Show(_worthLabel, false);
  Show(_damageReach, false);
  Show(_slowReach, false);
  Show(_itemHealth, true);
  Show(_healthMarker, true);
  Show(_rewardTitle, true);
  Show(_rewardCash, true);
  SetText(_rewardCash, FormatWide64(L"$%i", {Income()}));
  UpdateSelectionDisplay();
}

void HUD::ShowGadgetPanel() {
  Defense* defense = _rules ? _rules->SelectedDefense() : nullptr;
  // Leaves before OpenPanel, so a direct call with nothing selected keeps the strip as it was.
  // Coming from RefreshSelectionPanel, the strip has already been cleared and the kind is the bed
  // panel.
  if (!defense) return;
  OpenPanel(kGadgetPanel);
  // Salvage is withheld while a handhold step is active. The same flag governs the worth label
  // below, so the refund and its button come and go together.
  const bool salvage = Allowed(kNoScrap) && _rules->HandholdStep() == 0;
  ShowEnable(L"gadgetMove", Allowed(kNoGadgetMove), Allowed(kNoGadgetMove));
  ShowEnable(L"gadgetSalvage", salvage, salvage);
  // Shown when the level's rules permit upgrades, but enabled by CanUpgrade, so the button can be
  // visible and greyed out. UpdateShopButtons repeats the enabled part.
  ShowEnable(L"gadgetUpgrade", Allowed(kNoGadgetUpgrade), _rules->CanUpgrade(*defense));
  SetLevelLabel(defense->level + 1);
  ShowNameLabels(KindName(defense->kind, true), defense->displayName);
  ShowPanelBackground(L"GadgetStatBar");
  if (defense->body)
    ShowPortrait(defense->body->GetAnimRes(), defense->body->GetLoop(), defense->body->GetCel(),
                 defense->body->GetOrigin(), kDefaultTvOffset);
  const int32_t cost = _rules->GadgetUpgradeCost(*defense);
  SetText(_costLabel, FormatWide64(L"$ %i", {cost}));
  // A cost of 0 means there is no price to show, so the label is hidden and "$ 0" never appears.
  Show(_costLabel, Allowed(kNoGadgetUpgrade) && cost != 0);
  Show(_summonLabel, false);
  SetText(_worthLabel, FormatWide64(L"+ %i", {_rules->SalvageValue(*defense)}));
  Show(_worthLabel, salvage);
  ShowBarCaptions();
  if (defense->stats) {
    DefenseBars(*defense, *defense->stats);
    // The super flamingo is shown as reaching both crawlers and fliers whatever its damage fields
    // say.
    ShowReach(*defense->stats, defense->kind == kSuperFlamingoKind);
  }
  // Runs last because it relies on the kind set by OpenPanel and fills in the parts that change
  // during play.
  UpdateSelectionDisplay();
}

// Same flow as the gadget panel, with bud, mulch and fertilizer in place of move, salvage and
// upgrade, and a growth meter for plants that can still gain a level.
void HUD::ShowPlantPanel() {
  Defense* plant = _rules ? _rules->SelectedDefense() : nullptr;
  if (!plant) return;
  OpenPanel(kPlantPanel);
  const int32_t price = _rules->PlantUpgradeCost(*plant);
  ShowEnable(L"plantBud", Allowed(kNoBuds), plant->bud);
  ShowEnable(L"plantMulch", Allowed(kNoMulch), Allowed(kNoMulch));
  // Enabled when the plant is not fertilized yet, has a price and the money covers it; a price
  // equal to the money is enough. UpdateShopButtons applies the same test as the money changes, so
  // the two must stay in step.
  ShowEnable(L"plantFertilize", Allowed(kNoFertilizer),
             !plant->fertilized && price != 0 && price <= _rules->Money());
  SetLevelLabel(plant->level + 1);
  ShowNameLabels(KindName(plant->kind, false), plant->displayName);
  ShowPanelBackground(L"PlantStatBar");
  if (plant->body)
    ShowPortrait(plant->body->GetAnimRes(), plant->body->GetLoop(), plant->body->GetCel(), plant->body->GetOrigin(),
                 kDefaultTvOffset);
  SetText(_costLabel, FormatWide64(L"$ %i", {price}));
  Show(_costLabel, Allowed(kNoFertilizer) && price != 0);
  Show(_summonLabel, false);
  SetText(_worthLabel, FormatWide64(L"+ %i", {_rules->SalvageValue(*plant)}));
  Show(_worthLabel, Allowed(kNoMulch));
  ShowBarCaptions();
  if (plant->stats) {
    DefenseBars(*plant, *plant->stats);
    ShowReach(*plant->stats, false);
  }
  // Levels run from 0 to 3, and a plant at 3 has nothing left to grow towards. The quarters inside
  // the meter are filled by UpdateSelectionDisplay.
  Show(_growMeter, plant->level < 3);
  UpdateSelectionDisplay();
}

void HUD::ShowBugHousePanel() {
  BugHouse* house = _rules ? _rules->SelectedHouse() : nullptr;
  if (!house) return;
  OpenPanel(kBugHousePanel);
  // Starts disabled; UpdateSelectionDisplay at the end of this method decides whether a bug can be
  // released now.
  ShowEnable(L"bughouseUse", true, false);
  ShowEnable(L"bughouseSalvage", true, true);
  ShowEnable(L"bughouseUpgrade", Allowed(kNoBugUpgrade), _rules->CanAffordHouseUpgrade(*house));
  // An unbuilt house can be selected too. It shows level 0 and another title format, and its
  // upgrade price is the price of building it.
  const bool built = house->state != BugHouse::kNotBuilt;
  SetLevelLabel(built ? house->houseLevel + 1 : 0);
  const std::wstring format = _rules->Text(built ? L"hud_house_display_format" : L"hud_house_unbuilt_format");
  const std::wstring title = FormatWide64(format, {BugName(house->bugKind)});
  ShowNameLabels(title, title);
  ShowPanelBackground(L"BugStatBar");
  // Centres the house in the portrait's backdrop: a backdrop of 80 by 60 puts it at 40, 30.
  const om::Point centre = _tvBg ? om::Point(_tvBg->GetWidth() / 2, _tvBg->GetHeight() / 2) : kDefaultTvOffset;
  ShowPortrait(house->actor.GetAnimRes(), house->actor.GetLoop(), house->actor.GetCel(), house->actor.GetOrigin(),
               centre);
  const int32_t upgrade = _rules->HouseUpgradeCost(*house);
  SetText(_costLabel, FormatWide64(L"$ %i", {upgrade}));
  Show(_costLabel, Allowed(kNoBugUpgrade) && upgrade != 0);
  SetText(_summonLabel, FormatWide64(L"$ %i", {_rules->SummonCost(*house)}));
  Show(_summonLabel, true);
  // Salvaging a house is shown as paying back half of what was invested in it.
  SetText(_worthLabel, FormatWide64(L"+ %i", {house->invested / 2}));
  Show(_worthLabel, true);
  ShowBarCaptions();
  // Bug stats depend on the house level as well as the kind, so the bars describe the bugs this
  // house releases at its present level.
  const HudBugKind kind = _rules->BugKind(house->bugKind, house->houseLevel);
  if (kind.stats) {
    BugBars(kind, *kind.stats);
    ShowReach(*kind.stats, false);
  }
  UpdateSelectionDisplay();
}

// The go and stop buttons are not set here but in UpdateSelectionDisplay, since they swap whenever
// the bug stops or moves on.
void HUD::ShowBugPanel() {
  HudBugView bug;
  if (!_rules || !_rules->SelectedBug(bug)) return;
  OpenPanel(kBugPanel);
  ShowEnable(L"bugKamikaze", true, true);
  SetLevelLabel(bug.level + 1);
  ShowNameLabels(BugName(bug.kind), bug.displayName);
  ShowPanelBackground(L"BugStatBar");
  // Supplies the bar maxima and the portrait offset, while the bars themselves come from the
  // selected bug's own stats.
  const HudBugKind kind = _rules->BugKind(bug.kind, bug.level);
  if (bug.body)
    ShowPortrait(bug.body->GetAnimRes(), bug.body->GetLoop(), bug.body->GetCel(), bug.body->GetOrigin(),
                 kind.tvOffset);
  Show(_costLabel, false);
  Show(_summonLabel, false);
  Show(_worthLabel, false);
  ShowBarCaptions();
  if (bug.stats) {
    BugBars(kind, *bug.stats);
    ShowReach(*bug.stats, false);
  }
  Show(_statBarCover, true);
  Show(_itemHealth, true);
  Show(_healthMarker, true);
  UpdateSelectionDisplay();
}

void HUD::ShowPestPanel() {
  Enemy* enemy = _rules ? _rules->SelectedEnemy() : nullptr;
  // The type supplies the name and the portrait offset, so an enemy without one cannot fill the
  // panel.
  if (!enemy || !enemy->type) return;
  OpenPanel(kPestPanel);
  SetLevelLabel(0);
  ShowNameLabels(enemy->type->publicName, enemy->type->publicName);
  ShowPanelBackground(L"PestStatBar");
  // These two use a fixed selection picture with its own centre in place of their body.
  // UpdateSelectionDisplay has to leave them out of CopyBody, or the picture would be replaced on
  // the next frame.
  if (enemy->typeId == kCentipede || enemy->typeId == kMillipede) {
    ShowPortrait(enemy->type->selection, 0, 0, enemy->type->center, enemy->type->tvOffset);
  } else if (enemy->body) {
    ShowPortrait(enemy->body->GetAnimRes(), enemy->body->GetLoop(), enemy->body->GetCel(), enemy->body->GetOrigin(),
                 enemy->type->tvOffset);
  }
  Show(_costLabel, false);
  Show(_summonLabel, false);
  Show(_worthLabel, false);
  Show(_damageReach, false);
  Show(_slowReach, false);
  Show(_itemHealth, true);
  Show(_healthMarker, true);
  Show(_rewardTitle, true);
  Show(_rewardCash, true);
  SetText(_rewardCash, FormatWide64(L"$%i", {PestReward(*enemy)}));
  if (_pestTypeBack) {
    _pestTypeBack->SetVisible(true);
    _pestTypeBack->SetAnim(L"warningBack", -1, -1);
  }
  if (_pestType) {
    _pestType->SetVisible(true);
    _pestType->SetAnim(enemy->flying ? L"warningFlier" : L"warningCrawler", -1, -1);
  }
  UpdateSelectionDisplay();
}

// Refreshes just the parts of the open panel that change by themselves, and looks the selection up
// again each time. If the selected unit is gone, its case does nothing and the last picture stays
// until another panel opens.
void HUD::UpdateSelectionDisplay() {
  if (!_rules) return;
  switch (_selectionKind) {
    case kBedPanel:
      SetText(_rewardCash, FormatWide64(L"$%i", {Income()}));
      SetHealthMeter(static_cast<float>(_rules->BedHealth()), static_cast<float>(_rules->BedHealthMax()));
      break;
    case kGadgetPanel:
      if (Defense* defense = _rules->SelectedDefense()) CopyBody(defense->body);
      break;
    case kPlantPanel:
      if (Defense* plant = _rules->SelectedDefense()) {
        CopyBody(plant->body);
        // One quarter lights for each 25 points of growth: 25 lights the first, 50 the first two
        // and 100 all four. At level 3 they are all hidden.
        for (int32_t i = 0; i < 4; ++i) Show(_growBars[i], plant->level != 3 && plant->growth / 25 > i);
      }
      break;
    case kBugHousePanel:
      if (BugHouse* house = _rules->SelectedHouse()) {
        Item* dialog = Tree(L"delOBJWindow");
        const HudBugKind kind = _rules->BugKind(house->bugKind, house->houseLevel);
        // A bug can be released from a built house when the money covers it, the release cooldown
        // has run out, fewer than maxDeployed of its bugs are in play and the delete dialog is
        // closed. The dialog test keeps the button dead while the player is being asked about
        // deleting.
        const bool usable = house->state != BugHouse::kNotBuilt && _rules->Money() >= _rules->SummonCost(*house) &&
                            !(_rules->BugReleaseCooldown() > 0.0f) && _rules->BugsInPlay(*house) < kind.maxDeployed &&
                            !(dialog && dialog->GetVisible());
        if (Item* use = Tree(L"bughouseUse")) use->SetEnabled(usable);
      }
      break;
    case kBugPanel: {
      HudBugView bug;
      if (!_rules->SelectedBug(bug)) break;
      CopyBody(bug.body);
      SetHealthMeter(bug.hp, bug.maxHp);
      // With the upgrade exactly one of the pair shows: go for a stopped bug, stop for a moving
      // one. Without it both stay hidden.
      if (Owns(kBugGoStop)) {
        ShowEnable(L"bugGo", bug.stopped, bug.stopped);
        ShowEnable(L"bugStop", !bug.stopped, !bug.stopped);
      } else {
        Show(Tree(L"bugGo"), false);
        Show(Tree(L"bugStop"), false);
      }
      break;
    }
    case kPestPanel:
      if (Enemy* enemy = _rules->SelectedEnemy()) {
        if (enemy->typeId != kCentipede && enemy->typeId != kMillipede) CopyBody(enemy->body);
        // Checked again each frame, so the warning follows a pest whose flying state changes while
        // it is selected.
        if (_pestType) _pestType->SetAnim(enemy->flying ? L"warningFlier" : L"warningCrawler", -1, -1);
        SetHealthMeter(enemy->hp, enemy->maxHp);
      }
      break;
    default:
      break;
  }
}

// Draws one bar segment by segment. With value 3, preview 5 and fullScale 7, segments 0 to 2 get
// cel 1 (kept), 3 and 4 get cel 2 (gained), and 5 and 6 get cel 0 (empty). With value 4 and
// preview 3, segment 3 gets cel 3 (lost).
void HUD::SetSegmentBar(Bar bar, int32_t fullScale, int32_t value, int32_t preview) {
  if (bar < 0 || bar > 2) return;
  for (int32_t i = 0; i < kSegments; ++i) {
    Actor& segment = _bars[bar][i];
    int32_t cel;
    if (i < value) {
      cel = i < preview ? 1 : 3;
    } else if (i < preview) {
      cel = 2;
    } else if (i < fullScale) {
      cel = 0;
    } else {
      // Past value, preview and scale there is nothing to draw. The remaining segments are not
      // hidden here; they stay as HidePanelButtons left them.
      break;
    }
    segment.SetCel(cel);
    segment.SetVisible(true);
  }
}

// Sets the bar's percentage and slides the marker along it: 30 of 40 gives 75 percent and puts the
// marker three quarters along its run.
void HUD::SetHealthMeter(float current, float maximum) {
  // A maximum of zero or less counts as empty and avoids the division; the next line does the same
  // for a ratio that is not a number.
  float ratio = maximum > 0.0f ? current / maximum : 0.0f;
  if (std::isnan(ratio)) ratio = 0.0f;
  if (_itemHealth) _itemHealth->SetPercentage(static_cast<int32_t>(ratio * 100.0f));
  if (_healthMarker && _itemHealth) {
    // The two minus signs cancel, so the marker moves right as health rises, starting 4 pixels
    // left of the bar's own x at zero health.
    const int32_t x = _itemHealth->GetX() - static_cast<int32_t>(ratio * -static_cast<float>(kHealthMarkerRun)) - 4;
    _healthMarker->SetPosition(om::Point(x, kHealthMarkerY));
  }
}

// Redraws the bars with the next upgrade as the preview, so gains and losses stand out. It uses
// the gadget bits throughout and so expects a gadget to be selected; with nothing to upgrade to,
// the bars stay as they are.
void HUD::PreviewUpgradeStats() {
  Defense* defense = _rules ? _rules->SelectedDefense() : nullptr;
  if (!defense || !defense->stats) return;
  const UnitLevelStats* next = nullptr;
  // Level 3 is the last in the table, so level + 1 stays within stats. From there a gnome or
  // cherub previews level 0 of its super form, if that is owned.
  if (defense->level < 3) {
    next = &GetDefenseType(defense->kind).stats[defense->level + 1];
  } else if (defense->kind == kGnome && Owns(Defense::kSuperGnomeBit)) {
    next = &GetDefenseType(kSuperGnome).stats[0];
  } else if (defense->kind == kCherub && Owns(Defense::kCupidBit)) {
    next = &GetDefenseType(kCupid).stats[0];
  }
  if (!next) return;
  // The scale is that of the present kind even when the preview is a super form, so both sets of
  // stats are measured on the same bar.
  SetBars(DefenseScale(defense->kind), *defense->stats, *next, Defense::kGadgetDamageBit,
          Defense::kGadgetRangeBit);
}

// The plant counterpart of PreviewUpgradeStats, using the plant bits and so expecting a plant to
// be selected.
void HUD::PreviewFertilizeStats() {
  Defense* plant = _rules ? _rules->SelectedDefense() : nullptr;
  if (!plant || !plant->stats) return;
  const UnitLevelStats* next = nullptr;
  if (plant->level < 3) {
    // Without strong fertilizer a preview needs growth of at least 50: at 40 the bars stay
    // unchanged, at 50 they show the next level.
    if (Owns(Defense::kStrongFertilizerBit) || plant->growth >= 50) next = &GetDefenseType(plant->kind).stats[plant->level + 1];
  } else if (plant->kind == kSunflower && Owns(Defense::kSuperSunflowerBit)) {
    next = &GetDefenseType(kSuperSunflower).stats[0];
  } else if (plant->kind == kDigitalis && Owns(Defense::kPoisonPlantBit)) {
    next = &GetDefenseType(kPoisonPlant).stats[0];
  }
  if (!next) return;
  SetBars(DefenseScale(plant->kind), *plant->stats, *next, Defense::kPlantDamageBit,
          Defense::kPlantRangeBit);
}

// Ends a preview by drawing the stats against themselves, which returns the segments within the
// scale to cels 1 and 0.
void HUD::ShowDefenseStats() {
  Defense* defense = _rules ? _rules->SelectedDefense() : nullptr;
  if (!defense || !defense->stats) return;
  DefenseBars(*defense, *defense->stats);
}
