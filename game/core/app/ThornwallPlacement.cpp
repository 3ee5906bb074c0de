// The play field: placing defenses with a preview, carrying gadgets,
// transplanting buds, picking what stands under the pointer, the selection
// and its markers.
#include <cmath>
#include <cstdint>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/BugHouse.h"
#include "game/core/data/GameAudio.h"
#include "game/core/units/BugType.h"
#include "game/core/units/DefenseType.h"
#include "game/screens/HealthBar.h"
#include "scene/core/RootItem.h"
#include "scene/resources/ResourceManager.h"
#include "shell/input/MousePosition.h"
#include "shell/util/DebugStream.h"

namespace {

// Field clicks left of this x belong to the shop toolbar. IsSpotValid subtracts it before asking
// the level, so the level's placement test works in coordinates that start at the field's edge.
constexpr int32_t kFieldLeft = 112;
// A y of 536 or more is off the field: such a press arms no drag and selects nothing, and a super
// weapon aimed there is cancelled.
constexpr int32_t kFieldBottom = 536;
// The lab's upgrade of the fire breather's reach.
constexpr uint32_t kFireRangeBit = 0x200000;
// The challenge rule that lets gadgets be moved.
constexpr int32_t kRuleGadgetMove = 25;
// The lab's discounts.
constexpr uint32_t kGadgetDiscountBit = 0x8;
constexpr uint32_t kPlantDiscountBit = 0x800;
// The level action flags.
enum ActionFlag : int32_t { kGadgetPlaced = 0, kGadgetMoved = 1, kPlantPlaced = 3 };

// Adding black changes nothing, so setting this as the add colour removes the selection pulse.
const om::Color kNoAddColor(0, 0, 0, 255);
const om::Color kWhite(255, 255, 255, 255);

void PlayCue(const wchar_t* id) {
  if (g_pGameAudio) g_pGameAudio->PlayAudio(id);
}

// Casting a float outside the int range is undefined in C++, so such values give 0. The test is
// written as a negated "inside" check so that NaN, which fails every comparison, also gives 0.
// Otherwise the fraction is dropped: 12.9 gives 12 and -3.7 gives -3.
int32_t TruncToInt(float v) {
  if (!(v > -2.0e9f && v < 2.0e9f)) return 0;
  return static_cast<int32_t>(v);
}

// A carried gadget stands far off the field: it is never picked or ringed.
bool IsCarried(const Defense& d) { return !(d.x > -1.0e9f && d.y > -1.0e9f); }

// The kind a super plant's bud grows into.
int32_t BaseKind(int32_t kind) {
  switch (kind) {
    case kSuperSunflower:
      return kSunflower;
    case kPoisonPlant:
      return kDigitalis;
    case kSneezingCactus:
      return kCactus;
    default:
      return kind;
  }
}

// The base kind whose four levels a super kind's value includes; 0 for
// others.
int32_t SuperBase(int32_t kind) {
  switch (kind) {
    case kSuperGnome:
      return kGnome;
    case kCupid:
      return kCherub;
    case kSuperFlamingo:
      return kFlamingo;
    case kSuperSunflower:
    case kPoisonPlant:
    case kSneezingCactus:
      return BaseKind(kind);
    default:
      return 0;
  }
}

// trunc(factor x value + 0.5), held at the int range.
int32_t Discounted(float factor, int64_t value) {
  // Worked in double so that large sums keep their digits. With factor 0.75 and value 150, 112.5 +
  // 0.5 gives 113.
  const double v = static_cast<double>(factor) * static_cast<double>(value) + 0.5;
  // The negated test also catches NaN, which would otherwise reach the cast.
  if (!(v > static_cast<double>(INT32_MIN))) return INT32_MIN;
  if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// Every actor of the record (and its companion's) far from the screen while
// it is carried; SetPosition brings them back.
void Park(Defense& d) {
  // Only the actors move here. The record's x and y, which IsCarried reads, are set separately by
  // SetPosition; that call must come first, since it places the actors again.
  const om::Point away(-1000000, -1000000);
  for (Actor* actor : {d.body, d.budActor, d.iconActor, d.radiusActor}) {
    if (actor) actor->SetPosition(away);
  }
  for (Actor* pip : d.levelPips) {
    if (pip) pip->SetPosition(away);
  }
}

}  // namespace

// A superflamingo is two records, itself and its companion, so both bodies must get the same tint
// or only half the pair would pulse or be cleared.
void Thornwall::ColorDefense(Defense& d, const om::Color& color) {
  if (d.body) d.body->SetAddColor(color);
  if (d.bud && d.budActor) d.budActor->SetAddColor(color);
  if (d.kind == kSuperFlamingo) {
    if (Defense* companion = d.FindCompanion(); companion && companion->body) companion->body->SetAddColor(color);
  }
}

// --- set-up -------------------------------------------------------------------

void Thornwall::SetupPlayField() {
  // Each AddChild here is guarded by a parent check, so running the set-up again for another level
  // does not add the same actor twice.
  Actor& board = _playFieldActors[0];
  board.SetPriority(_misc.drawOrderBackground);
  if (board.GetParent() != &_objectLayer) _objectLayer.AddChild(&board);

  Actor& ring = GetRingActor();
  ring.SetName(L"Radius");
  ring.SetPriority(kRingPriority);
  Actor& placement = GetPlacementMarker();
  placement.SetName(L"PlacementRadius");
  placement.SetPriority(kPlacementMarkerPriority);
  placement.SetAnim(L"placementRadius", 0, 0);
  Actor& marker = GetTargetMarker();
  marker.SetName(L"Glowy Aura");
  // One step below the offset used for objects, so the marker starts out under them;
  // StepSelectionDisplay later ties it to the selected body.
  marker.SetPriority(_misc.drawOrderObjectsOffset - 1);
  // The forced target's reticle; its picture may be missing from the content
  // (the target marker then takes it on its first use, with its message).
  ResID reticle;
  if (g_pResourceManager && (g_pResourceManager->FindLoaded(L"targetReticle") ||
                             g_pResourceManager->FindDeclared(L"targetReticle", reticle)))
    marker.SetAnim(L"targetReticle", 0, 0);
  for (Actor* actor : {&ring, &placement, &marker}) {
    // With the origin in the middle of the picture, SetPosition can take the unit's own point and
    // the picture is centred on it.
    actor->SetOrigin(om::Point(actor->GetWidth() / 2, actor->GetHeight() / 2));
    actor->SetVisible(false);
    if (actor->GetParent() != &_objectLayer) _objectLayer.AddChild(actor);
  }
  Actor& layer = _radiusLayer.GetActor();
  layer.SetVisible(false);
  if (layer.GetParent() != &_objectLayer) _objectLayer.AddChild(&layer);
  // The widow's actor comes down over the field when the super weapon is used.
  AttachWmdActor();

  _wmdCooldown = 0.0f;
  _bugReleaseCooldown = 0.0f;
  _placementMode = 0;
  _moveMode = 0;
  _wmdPlacement = false;
  _placementValid = false;
  _buttonHeldOnField = false;
  _transplantSource.Reset();
  _selectedDefense.Reset();
  _forcedTarget.Reset();
  _selectedEnemy.Reset();
  _selectedBug.Reset();
  // This is a plain pointer, not a checked handle like the selections above, so it must be dropped
  // before the objects of a previous level could be reached through it.
  _selectedObject = nullptr;
  _hoverDefense.Reset();
  _hoverEnemy.Reset();
  _hoverObject = nullptr;
  _statusDisplay = true;
  _radiusDisplay = false;
  _levelKills = 0;
  _levelEnemies = 0;
  _levelLabPoints = 0;

  // Over the board picture (both at draw order 0): the tree comes later.
  if (g_pRootItem && _objectLayer.GetParent() != g_pRootItem) g_pRootItem->AddChild(&_objectLayer);
  // The widow's blast actor joins the tree with the bugs.
}

void Thornwall::PreloadRadiusLayer() {
  _radiusLayer.SetTuning(RadiusLayer::Tuning::From(_misc));
  // Each kind's four levels, plain and with the lab's range factor; the fire
  // breather's four fire ranges likewise; the widow's reach.
  float ranges[(DefenseType::kKinds - 1) * DefenseType::kLevels * 2 + BugType::kLevels * 2 + 1];
  // Entries are packed: a skipped superfly level leaves no gap, and only the first count values
  // are handed on. The array is sized for exactly the sets written below, so another set of ranges
  // needs a larger array.
  int32_t count = 0;
  for (int32_t kind = kGnome; kind < DefenseType::kKinds; ++kind) {
    const uint32_t bit = Defense::IsPlantKind(kind) ? Defense::kPlantRangeBit : Defense::kGadgetRangeBit;
    const float factor = LabUpgradeData(bit);
    for (const UnitLevelStats& stats : GetDefenseType(kind).stats) {
      // Both the plain and the boosted range are entered whether or not the lab upgrade is owned,
      // so a ring can be looked up in either case.
      ranges[count++] = stats.attackRange;
      ranges[count++] = stats.attackRange * factor;
    }
  }
  const float fireFactor = LabUpgradeData(kFireRangeBit);
  for (const UnitLevelStats& stats : GetBugType(BugType::kSuperfly).stats) {
    if (!(stats.attackRange > 0.0f)) continue;  // a kind the bug file does not hold
    ranges[count++] = stats.attackRange;
    ranges[count++] = stats.attackRange * fireFactor;
  }
  if (GetBugType(BugType::kWidow).stats[0].attackRange > 0.0f)
    ranges[count++] = GetBugType(BugType::kWidow).stats[0].attackRange;
  _radiusLayer.Preload(ranges, count);
}

// --- the shared actors ---------------------------------------------------------

void Thornwall::ShowRingAt(float range, int32_t x, int32_t y, bool visible) {
  // The one ring actor is shared by buying, carrying and the selection, so the picture is swapped
  // for each range. The circles differ in size, so the origin is worked out again: a circle 201
  // wide gets 100.
  Actor& ring = GetRingActor();
  om::RefPtr<om::Surface> picture = _radiusLayer.FindCircle(range);
  ring.SetSurface(picture);
  ring.SetOrigin(om::Point(ring.GetWidth() / 2, ring.GetHeight() / 2));
  ring.SetPosition(om::Point(x, y));
  // The visible argument is only a wish: a range without a circle picture keeps the ring hidden.
  ring.SetVisible(visible && picture);
}

void Thornwall::ShowMarkerAt(int32_t x, int32_t y) {
  Actor& marker = GetTargetMarker();
  // This actor also serves as the forced target's reticle, so its picture, scale and rotation are
  // set back before it is used as a selection marker.
  marker.SetAnim(L"placementRadius", 0, 0);
  marker.SetScale(1.0);
  marker.SetRotation(0.0);
  marker.SetOrigin(om::Point(marker.GetWidth() / 2, marker.GetHeight() / 2));
  marker.SetPosition(om::Point(x, y));
  marker.SetVisible(true);
}

// Ends the cursor's use as a preview: picture, origin and colour all have to be restored, since
// UpdatePlacementPreview may have left the invalid-spot tint on it.
void Thornwall::ShowPointer() {
  _mouseCursor.SetAnim(L"pointer", -1, -1);
  _mouseCursor.SetOrigin(om::Point(0, 0));
  _mouseCursor.SetPosition(om::GetMousePosition());
  _mouseCursor.SetColor(kWhite);
}

void Thornwall::ShowPlacementRings() {
  // Indexes run over removed slots too, so each one is tested with IsLive before its record is
  // touched.
  for (int32_t i = 0; i < _defenses.Count(); ++i) {
    if (_defenses.IsLive(i) && _defenses[i].radiusActor) _defenses[i].radiusActor->SetVisible(true);
  }
  GetPlacementMarker().SetVisible(true);
}

void Thornwall::HidePlacementRings() {
  for (int32_t i = 0; i < _defenses.Count(); ++i) {
    if (_defenses.IsLive(i) && _defenses[i].radiusActor) _defenses[i].radiusActor->SetVisible(false);
  }
  GetPlacementMarker().SetVisible(false);
}

bool Thornwall::IsSpotValid(int32_t kind, int32_t x, int32_t y) {
  // A pointer at x 412 is asked about as 300, while y is passed unchanged.
  const float point[2] = {static_cast<float>(x - kFieldLeft), static_cast<float>(y)};
  const uint8_t bits = _level.CanPlaceAt(point, _defenses);
  // Bit 1 allows gadgets and bit 2 allows plants. An answer of 1 therefore refuses a plant, and 3
  // accepts either.
  return (bits & (Defense::IsPlantKind(kind) ? 2 : 1)) != 0;
}

void Thornwall::UpdatePlacementPreview(int32_t x, int32_t y) {
  // Either mode variable holds the kind itself, with 0 meaning off, so one of them must be set
  // before this is called.
  const int32_t kind = _placementMode != 0 ? _placementMode : _moveMode;
  _placementValid = IsSpotValid(kind, x, y);
  Actor& ring = GetRingActor();
  ring.SetPosition(om::Point(x, y));
  // On a bad spot the range ring goes away while the placement marker stays, switched to cel 1,
  // and the cursor takes the warning colour.
  ring.SetVisible(_placementValid && ring.GetSurface());
  Actor& placement = GetPlacementMarker();
  placement.SetPosition(om::Point(x, y));
  placement.SetCel(_placementValid ? 0 : 1);
  _mouseCursor.SetColor(_placementValid ? kWhite : _misc.noPlaceColorMask);
}

// --- placing ---------------------------------------------------------------------

void Thornwall::BeginPlacement(int32_t kind) {
  // A bad kind leaves the current mode untouched, and it must not reach GetDefenseType below.
  if (kind <= kNoDefense || kind >= DefenseType::kKinds) return;
  // Set before the preview call further down, which reads the kind from here to judge the spot.
  _placementMode = kind;
  const om::Point mouse = om::GetMousePosition();
  const DefenseType& type = GetDefenseType(kind);
  if (type.image) _mouseCursor.SetAnimRes(type.image, 0, 0);
  _mouseCursor.SetOrigin(type.centre[0]);
  _mouseCursor.SetPosition(mouse);
  // The picture is loaded but kept hidden; UpdatePlacementPreview decides whether the ring shows,
  // depending on the spot under the pointer.
  ShowRingAt(DefenseType::BuyRange(kind), mouse.x, mouse.y, false);
  UpdatePlacementPreview(mouse.x, mouse.y);
  ShowPlacementRings();
}

void Thornwall::CancelPlacement() {
  // A cancelled purchase puts the guided step back from 2 to 1. PlaceObject moves 2 to 3 before it
  // comes here after a success, so a finished placement is not rolled back.
  if (_handholdStep == 2) {
    _handholdStep = 1;
    RemoveHandhold();
  }
  _placementMode = 0;
  // A source that is still set means the transplant was abandoned: the bud is shown again and the
  // ring returns to the parent plant. After a successful transplant PlaceObject has already
  // cleared the handle, so the other branch runs.
  if (Defense* source = _defenses.Get(_transplantSource)) {
    if (source->budActor) source->budActor->SetVisible(true);
    ShowRingAt(source->range, TruncToInt(source->x), TruncToInt(source->y), GetRingActor().GetVisible());
  } else {
    GetRingActor().SetVisible(false);
  }
  _transplantSource.Reset();
  ShowPointer();
  GetPlacementMarker().SetVisible(false);
  HidePlacementRings();
}

void Thornwall::PickUpObject() { PickUpObject(_selectedDefense); }

void Thornwall::PickUpObject(RecordHandle plant) {
  Defense* d = _defenses.Get(plant);
  // Only a plant that holds a bud can be a source, and no other pointer mode may be open, since
  // the modes share the cursor and the ring.
  if (!d || !d->IsPlant() || !d->bud || _placementMode != 0 || _moveMode != 0 || _wmdPlacement) return;
  _transplantSource = plant;
  BeginPlacement(BaseKind(d->kind));
  // Only the picture is hidden; the bud flag stays true until PlaceObject succeeds, so cancelling
  // has just the actor to bring back.
  if (d->budActor) d->budActor->SetVisible(false);
}

int32_t Thornwall::PlacementPrice(int32_t kind, int32_t level) {
  // Level 0 is answered by the buy cost alone, even for a super kind; the base kind's levels are
  // added only from level 1 on.
  if (level <= 0) return DefenseType::BuyCost(kind);
  // Summed in 64 bits so that the costs cannot overflow before the result is clamped. Example: a
  // supergnome at level 1, with gnome costs of 100, 50, 75 and 100 and its own first two costs of
  // 200 and 60, totals 585; a discount factor of 0.8 makes that 468.
  int64_t sum = 0;
  if (const int32_t base = SuperBase(kind); base != 0) {
    for (const UnitLevelStats& stats : GetDefenseType(base).stats) sum += stats.cost;
  }
  const DefenseType& type = GetDefenseType(kind);
  for (int32_t l = 0; l <= level && l < DefenseType::kLevels; ++l) sum += type.stats[l].cost;
  const uint32_t bit = Defense::IsPlantKind(kind) ? kPlantDiscountBit : kGadgetDiscountBit;
  if (HasUpgrade(bit)) return Discounted(LabUpgradeData(bit), sum);
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Purchase and transplant test the spot and then select the new defense; only a purchase takes
// money. Restore does neither and instead applies the given level and bud, which the other modes
// ignore. False is returned only before a record has been added, so a refusal leaves the list
// unchanged.
bool Thornwall::PlaceObject(int32_t kind, int32_t x, int32_t y, int32_t level, bool bud, PlaceMode mode) {
  if (kind <= kNoDefense || kind >= DefenseType::kKinds) return false;
  const bool placing = mode == PlaceMode::kPurchase || mode == PlaceMode::kTransplant;
  level = std::clamp(level, 0, DefenseType::kLevels - 1);
  // This becomes the record's invested value in every mode, so a transplant carries the buy cost
  // there although nothing was charged.
  const int32_t price = mode == PlaceMode::kRestore ? PlacementPrice(kind, level) : DefenseType::BuyCost(kind);
  if (placing) {
    const bool valid = IsSpotValid(kind, x, y);
    // The spot is tested first: thanks to the short circuit, AddMoney never charges for a place
    // that is refused, and a failed charge refuses the purchase.
    if (!valid || (mode == PlaceMode::kPurchase && !AddMoney(-price))) {
      PlayCue(L"sf_objectBack");
      // A refusal over the toolbar or below the field ends the mode, while one inside the field
      // leaves it open for another try.
      if (x <= kFieldLeft || y >= kFieldBottom) CancelPlacement();
      PlayCue(L"sf_invalidPlace");
      return false;
    }
    if (_handholdStep == 2) {
      _handholdStep = 3;
      RemoveHandhold();
      if (Item* hud = GetHudTree()) {
        if (Item* ready = hud->FindChild(L"readyButton")) ready->SetEnabled(true);
      }
      // Without a held press, OnMouseMove cannot turn the same drag into a carry of the defense
      // just placed.
      _buttonHeldOnField = false;
    }
  }
  // The previous selection and the transplant source are handles: the
  // append below never invalidates them.
  const RecordHandle previous = _selectedDefense;
  const RecordHandle source = mode == PlaceMode::kTransplant ? _transplantSource : RecordHandle{};

  Defense& d = _defenses.Add();
  // The record keeps its own handle, which PickObjectAt and the selection below hand out without
  // searching the list.
  d.self = _defenses.HandleOf(_defenses.LastAdded());
  d.Create(kind);
  d.SetPosition(static_cast<float>(x), static_cast<float>(y));
  d.FaceNearestPath();
  d.StartBuild();
  d.invested = price;
  if (mode == PlaceMode::kRestore) {
    if (level > 0) {
      d.SetSpeed(_gameSpeed);
      // Level, stats, shots, pips and range all depend on the level and have to be changed
      // together, or the record would mix two levels.
      d.level = level;
      d.stats = &d.type->stats[level];
      d.shotsLeft = d.stats->shotsPerBurst;
      for (int32_t i = 0; i < Defense::kPips; ++i) {
        // Pips count from 0, so level 2 lights pips 0, 1 and 2.
        if (d.levelPips[i]) d.levelPips[i]->SetCel(i <= level ? 1 : 0);
      }
      const uint32_t bit = d.IsPlant() ? Defense::kPlantRangeBit : Defense::kGadgetRangeBit;
      const float factor = HasUpgrade(bit) ? LabUpgradeData(bit) : 1.0f;
      // The same product that PreloadRadiusLayer enters for an upgraded range, so the ring lookup
      // asks for a value that was prepared.
      d.range = d.stats->attackRange * factor;
      d.rangeSquared = d.range * d.range;
    }
    if (bud && d.IsPlant()) {
      d.bud = true;
      if (d.budActor) {
        d.budActor->SetPosition(om::Point(x, y + 1));
        d.budActor->SetVisible(true);
        if (!d.budActor->GetParent()) _objectLayer.AddChild(d.budActor);
      }
    }
  }
  // Drawn only after the restore block, because the level and the lab upgrade may have changed the
  // range.
  const float at[2] = {d.x, d.y};
  _radiusLayer.DrawAt(at, d.range);

  if (placing) {
    // The parent loses its bud only now that the new plant exists; a refused spot returned earlier
    // and left the bud in place. A parent that has since been removed is simply skipped.
    if (Defense* from = _defenses.Get(source)) {
      from->bud = false;
      if (from->budActor) {
        if (Item* parent = from->budActor->GetParent()) parent->DetachChild(from->budActor);
      }
    }
    if (Defense* old = _defenses.Get(previous)) {
      ColorDefense(*old, kNoAddColor);
      if (!_radiusDisplay) old->ShowLevelIndicators(false);
    }
    GameCollaborators& game = Collaborators();
    game.HidePanelButtons();
    _selectedDefense = d.self;
    if (d.IsPlant()) {
      game.ShowPlantPanel();
      PlayCue(L"sf_plantSpawn");
    } else {
      game.ShowGadgetPanel();
      PlayCue(L"sf_gadgetSpawn");
    }
    SpawnEffect(d.type->events[DefenseType::kSpawnEvent], d.body);
    d.ShowLevelIndicators(true);
    ShowMarkerAt(x, y);
    // The source has given its bud: the end of the placement does not show
    // it again.
    _transplantSource.Reset();
    CancelPlacement();
    // Must follow CancelPlacement, which has just hidden the ring because no transplant source is
    // left.
    ShowRingAt(d.range, x, y, true);
    _levelActionFlags[d.IsPlant() ? kPlantPlaced : kGadgetPlaced] = 1;
  }
  return true;
}

// --- carrying ----------------------------------------------------------------------

void Thornwall::BeginMoveDefense() { BeginMoveDefense(_selectedDefense); }

void Thornwall::BeginMoveDefense(RecordHandle gadget) {
  Defense* d = _defenses.Get(gadget);
  // A companion cannot be lifted alone; it travels with its superflamingo. A gadget already
  // carried is refused, since its home would be overwritten with the carried position.
  if (!d || !d->IsGadget() || d->kind == kFlamingoCompanion || IsCarried(*d)) return;
  if (_placementMode != 0 || _moveMode != 0 || _wmdPlacement) return;
  // Lifting puts the guided step back from 3 to 2, and DropDefense moves it forward again.
  if (_handholdStep == 3) {
    _handholdStep = 2;
    RemoveHandhold();
  }
  // Saved before SetPosition overwrites the coordinates: CancelMove returns here, and DropDefense
  // compares against it to tell whether the gadget really moved.
  d->homeX = d->x;
  d->homeY = d->y;
  SpawnEffect(d->type->events[DefenseType::kPickUpEvent], d->body);
  Defense* companion = d->kind == kSuperFlamingo ? d->FindCompanion() : nullptr;
  d->SetPosition(kCarriedPosition, kCarriedPosition);
  Park(*d);
  if (companion) Park(*companion);
  // The circle is erased at the saved home, because the record's own position is already the
  // carried one.
  const float home[2] = {d->homeX, d->homeY};
  _radiusLayer.EraseAt(home, d->range);
  // The slot is stopped only while it still holds an effect with this kind's fire priority, so
  // that an effect which has taken over the slot is not cut off.
  if (d->effectSlot >= 0 &&
      EffectSlotHolds(d->effectSlot, d->type->events[DefenseType::kFireEvent].priority))
    KillEffectSlot(d->effectSlot);
  d->effectSlot = -1;

  // Holds the kind rather than a plain flag, because the preview and EndCarryOrAim test the spot
  // with it.
  _moveMode = d->kind;
  _selectedDefense = gadget;
  const om::Point mouse = om::GetMousePosition();
  if (d->type->image) _mouseCursor.SetAnimRes(d->type->image, 0, 0);
  _mouseCursor.SetOrigin(d->type->centre[0]);
  _mouseCursor.SetPosition(mouse);
  ShowRingAt(d->range, mouse.x, mouse.y, false);
  GetTargetMarker().SetVisible(false);
  Collaborators().ShowGadgetPanel();
  ShowPlacementRings();
  UpdatePlacementPreview(mouse.x, mouse.y);
}

// Puts the gadget down without testing the spot. EndCarryOrAim checks it beforehand, and
// CancelMove passes the place it came from.
void Thornwall::DropDefense(int32_t x, int32_t y) {
  if (_handholdStep == 2) {
    _handholdStep = 3;
    RemoveHandhold();
  }
  // The mode and the pointer are reset before the lookup, so the carry ends properly even if the
  // gadget no longer exists.
  _moveMode = 0;
  ShowPointer();
  Defense* d = _defenses.Get(_selectedDefense);
  if (!d) {
    HidePlacementRings();
    GetRingActor().SetVisible(false);
    return;
  }
  d->SetPosition(static_cast<float>(x), static_cast<float>(y));
  SpawnEffect(d->type->events[DefenseType::kSpawnEvent], d->body);
  const float at[2] = {d->x, d->y};
  _radiusLayer.DrawAt(at, d->range);
  ShowRingAt(d->range, x, y, true);
  Actor& marker = GetTargetMarker();
  marker.SetPosition(om::Point(x, y));
  marker.SetVisible(true);
  // Putting a gadget back where it stood costs no new build time and does not count as a move.
  // Positions set from whole pixels survive the trip through CancelMove's truncation exactly, so
  // the comparison holds: 240 goes home as 240.
  if (d->x != d->homeX || d->y != d->homeY) {
    _levelActionFlags[kGadgetMoved] = 1;
    d->FaceNearestPath();
    d->StartBuild();
    if (Defense* companion = d->kind == kSuperFlamingo ? d->FindCompanion() : nullptr) companion->StartBuild();
  }
  HidePlacementRings();
}

void Thornwall::CancelMove() {
  _buttonHeldOnField = false;
  const Defense* d = _defenses.Get(_selectedDefense);
  if (!d) {
    // The coordinates are not used when nothing is selected; the call is made only to close the
    // mode and hide the rings.
    DropDefense(0, 0);
    return;
  }
  DropDefense(TruncToInt(d->homeX), TruncToInt(d->homeY));
}

// --- removal -------------------------------------------------------------------------

void Thornwall::RemoveDefense(RecordHandle handle) {
  // A null handle stands for the current selection.
  if (handle.IsNull()) handle = _selectedDefense;
  Defense* d = _defenses.Get(handle);
  if (!d) return;
  // Shots already in flight carry on, but none may keep a handle to the defense that is going
  // away.
  for (Shot& shot : _shots) {
    if (shot.defense == handle) shot.defense.Reset();
  }
  if (d->effectSlot >= 0) KillEffectSlot(d->effectSlot);
  d->effectSlot = -1;
  // Everything needed after the removal is copied out first, since d must not be read once its
  // record has been removed.
  const bool selected = handle == _selectedDefense;
  const bool carried = selected && _moveMode != 0;
  const int32_t kind = d->kind;
  const float at[2] = {d->x, d->y};
  const float range = d->range;
  d->DestroyActors();
  _defenses.Remove(handle);
  if (selected) {
    _selectedDefense.Reset();
    GetTargetMarker().SetVisible(false);
    GetRingActor().SetVisible(false);
    Collaborators().ShowBedPanel();
  }
  if (carried) {
    // Nothing is carried any more.
    _moveMode = 0;
    ShowPointer();
    HidePlacementRings();
  }
  // The range circle belongs to the superflamingo's record, so removing the companion erases none.
  if (kind != kFlamingoCompanion) _radiusLayer.EraseAt(at, range);
}

// --- the pointer on the field --------------------------------------------------------

void Thornwall::OnMouseMove(int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  _mouseCursor.SetPosition(om::Point(x, y));
  // A press on the field turns into a drag only while no mode is open, the button is still held
  // and the pointer is inside the field.
  if (_placementMode == 0 && _moveMode == 0 && !_wmdPlacement && _buttonHeldOnField && x > kFieldLeft &&
      y < kFieldBottom) {
    if (const Defense* d = _defenses.Get(_selectedDefense)) {
      // Squared distances are compared to avoid a root, in 64 bits so the squares fit. A move of 3
      // across and 4 down gives 25 and starts the drag if the squared threshold is 25 or less.
      const int64_t dx = int64_t{x} - _pressX;
      const int64_t dy = int64_t{y} - _pressY;
      if (dx * dx + dy * dy >= _misc.mouseFudgeFactorSquared) {
        if (d->IsGadget()) {
          // Gadgets can be dragged only when the challenge rule permits it; a plant instead offers
          // its bud, which needs no rule.
          if (Collaborators().IsRuleAllowed(kRuleGadgetMove)) BeginMoveDefense(_selectedDefense);
        } else if (d->bud) {
          PickUpObject(_selectedDefense);
        }
      }
    }
  }
  // Tested again because the drag above may just have opened a mode, in which case the preview
  // follows in this same event.
  if (_placementMode == 0 && _moveMode == 0) {
    if (_wmdPlacement) {
      Actor& ring = GetRingActor();
      ring.SetPosition(om::Point(x, y));
      ring.SetVisible(x >= kFieldLeft + 1 && y <= kFieldBottom - 1);
    }
    return;
  }
  UpdatePlacementPreview(x, y);
}

void Thornwall::OnFieldClick(int32_t x, int32_t y) {
  if (GetState() != TWScript::kPlaying) return;
  _buttonHeldOnField = true;
  // The press point is the reference from which OnMouseMove measures the drag.
  _pressX = x;
  _pressY = y;
  const bool modeOpen = _placementMode != 0 || _moveMode != 0 || _wmdPlacement;
  if (x < kFieldLeft) {
    // A press on the toolbar must not arm a drag of the selected defense.
    _buttonHeldOnField = false;
    if (!modeOpen) {
      struct ShopButton {
        const wchar_t* name;
        void (GameCommands::*command)();
      };
      static const ShopButton kButtons[] = {
          {L"gadget01", &GameCommands::CmdGadget01}, {L"gadget02", &GameCommands::CmdGadget02},
          {L"gadget03", &GameCommands::CmdGadget03}, {L"plant01", &GameCommands::CmdPlant01},
          {L"plant02", &GameCommands::CmdPlant02},   {L"plant03", &GameCommands::CmdPlant03},
          {L"widowButton", &GameCommands::CmdWmd}};
      Item* hud = GetHudTree();
      for (const ShopButton& button : kButtons) {
        // Without a HUD, or when the named child is not an Actor, the button is passed over. The
        // first visible, enabled button whose opaque pixels are hit runs its command and ends the
        // click.
        Actor* actor = hud ? dynamic_cast<Actor*>(hud->FindChild(button.name)) : nullptr;
        if (!actor || !actor->GetVisible() || !actor->GetEnabled() || !HitTestActor(*actor, x, y)) continue;
        (this->*button.command)();
        return;
      }
    }
  }
  if (y > kFieldBottom - 1) _buttonHeldOnField = false;

  if (_placementMode != 0) {
    // A set transplant source is what tells a free transplant from a paid purchase.
    const PlaceMode mode = _transplantSource.IsNull() ? PlaceMode::kPurchase : PlaceMode::kTransplant;
    if (PlaceObject(_placementMode, x, y, 0, false, mode))
      SelectDefense(_defenses.HandleOf(_defenses.LastAdded()));
    return;
  }
  // When carrying or aiming, the click is used up here and must not go on to change the selection.
  if (EndCarryOrAim(x, y)) return;
  if (x < kFieldLeft || y > kFieldBottom - 1) return;
  // Cleared before picking, so a click on empty ground deselects.
  ClearSelection();
  RecordHandle defense;
  RecordHandle enemy;
  int32_t bug = -1;
  LevelObj* object = nullptr;
  if (!PickObjectAt(x, y, &defense, &bug, &enemy, &object)) return;
  if (bug >= 0) {
    SelectBug(bug);
  } else if (!defense.IsNull()) {
    SelectDefense(defense);
  } else if (!enemy.IsNull()) {
    SetForcedTarget(GetEnemy(enemy));
  } else if (object) {
    ClickLevelObject(object);
  }
}

void Thornwall::OnFieldRelease(int32_t x, int32_t y) {
  if (GetState() != TWScript::kPlaying) return;
  _buttonHeldOnField = false;
  // Letting go over the toolbar leaves the mode open, so clicking a shop button and then clicking
  // the field works as well as dragging from one to the other.
  if (_placementMode != 0) {
    // A drag from the shop toolbar places where it is let go.
    if (x > kFieldLeft && y < kFieldBottom) {
      const PlaceMode mode = _transplantSource.IsNull() ? PlaceMode::kPurchase : PlaceMode::kTransplant;
      PlaceObject(_placementMode, x, y, 0, false, mode);
    }
    return;
  }
  EndCarryOrAim(x, y);
}

// Returns true whenever a mode was open, even if the spot was refused and the gadget is still
// being carried, so that the caller stops there.
bool Thornwall::EndCarryOrAim(int32_t x, int32_t y) {
  if (_moveMode != 0) {
    // A carried gadget is put down only on a valid spot.
    if (IsSpotValid(_moveMode, x, y)) {
      DropDefense(x, y);
    } else {
      PlayCue(L"sf_invalidPlace");
    }
    return true;
  }
  if (!_wmdPlacement) return false;
  // The super weapon needs only a point inside the field, not a valid placement spot; aiming
  // outside gives the mode up.
  if (x >= kFieldLeft && y < kFieldBottom) {
    Collaborators().DeployWmd(x, y);
  } else {
    Collaborators().CancelWmdPlacement();
    PlayCue(L"sf_invalidPlace");
  }
  return true;
}

void Thornwall::OnFieldRightClick(int32_t, int32_t) {
  if (_placementMode != 0) {
    CancelPlacement();
    PlayCue(L"sf_objectBack");
  } else if (_moveMode != 0) {
    // The gadget goes back to its saved home; the modes exclude one another, so at most one of
    // these branches has work to do.
    CancelMove();
    PlayCue(L"sf_objectBack");
  } else if (_wmdPlacement) {
    Collaborators().CancelWmdPlacement();
  }
  _buttonHeldOnField = false;
}

// --- picking ---------------------------------------------------------------------------

bool Thornwall::HitTestActor(Actor& actor, int32_t x, int32_t y) {
  if (!actor.GetSurface()) return false;
  const om::Point position = actor.GetPosition();
  const om::Point origin = actor.GetOrigin();
  // Turns the screen point into a pixel of the picture. With position (300, 200), origin (20, 40)
  // and a click at (290, 170), the pixel is (10, 10). Scale and rotation play no part.
  const int64_t lx = int64_t{x} - position.x + origin.x;
  const int64_t ly = int64_t{y} - position.y + origin.y;
  // The bounds must be checked before IsPixelOpaque; they also make the narrowing back to 32 bits
  // lossless.
  if (lx < 0 || ly < 0 || lx >= actor.GetWidth() || ly >= actor.GetHeight()) return false;
  return actor.IsPixelOpaque(om::Point(static_cast<int32_t>(lx), static_cast<int32_t>(ly)));
}

bool Thornwall::PickObjectAt(int32_t x, int32_t y, RecordHandle* defenseOut, int32_t* bugOut, RecordHandle* enemyOut,
                             LevelObj** objectOut) {
  RecordHandle defense;
  RecordHandle enemy;
  int32_t bug = -1;
  LevelObj* object = nullptr;
  // Callers may pass null for results they do not want.
  const auto give = [&]() {
    if (defenseOut) *defenseOut = defense;
    if (bugOut) *bugOut = bug;
    if (enemyOut) *enemyOut = enemy;
    if (objectOut) *objectOut = object;
  };
  // Writes empty results first, so the outputs are defined even on the early return below.
  give();
  if (x < kFieldLeft || y > kFieldBottom || _placementMode != 0 || _moveMode != 0 || _wmdPlacement) return false;

  // The object lowest on the screen is in front; one key for every scan.
  int32_t best = -1;
  // The player's bugs in play (not the widow, not dying).
  for (int32_t i = 0; i < _bugs.Count(); ++i) {
    Bug& b = _bugs[i];
    if (!b.active || b.kind == BugType::kWidow || b.state == Bug::kDie || !b.body) continue;
    const int32_t key = TruncToInt(b.y);
    // The cheap key test comes before the pixel test. On equal keys the earlier record stays, and
    // since the search starts at -1, anything with a truncated y below 0 is not picked.
    if (key <= best || !HitTestActor(*b.body, x, y)) continue;
    bug = i;
    best = key;
  }
  for (int32_t i = 0; i < _defenses.Count(); ++i) {
    if (!_defenses.IsLive(i)) continue;
    Defense& d = _defenses[i];
    if (IsCarried(d)) continue;
    const int32_t key = TruncToInt(d.y);
    if (key <= best) continue;
    // A bud counts as part of its plant, but only while it is attached; PlaceObject detaches it
    // when it is given away.
    const bool hit = (d.body && HitTestActor(*d.body, x, y)) ||
                     (d.IsPlant() && d.bud && d.budActor && d.budActor->GetParent() && HitTestActor(*d.budActor, x, y));
    if (!hit) continue;
    defense = d.self;
    best = key;
  }
  for (int32_t i = 0; i < _enemies.Count(); ++i) {
    if (!_enemies.IsLive(i)) continue;
    Enemy& e = _enemies[i];
    // An enemy that follows another is picked as its leader, so clicking any part targets the
    // whole. If the leader is gone, inactive or dead, the part cannot be picked.
    const Enemy* leader = (!e.leader.IsNull() && e.leader != e.self) ? _enemies.Get(e.leader) : &e;
    if (!leader || !leader->active || leader->dead || !e.body) continue;
    // Depth is judged by the part that was hit, not by its leader's position.
    const int32_t key = TruncToInt(e.y);
    if (key <= best || !HitTestActor(*e.body, x, y)) continue;
    enemy = leader->self.IsNull() ? _enemies.HandleOf(i) : leader->self;
    best = key;
  }
  for (int32_t i = 0; i < _level.objects.Count(); ++i) {
    LevelObj* candidate = _level.objects[i];
    if (!candidate) continue;
    // The cast is valid only because the kind is tested first.
    const bool pickable = candidate->kind == LevelObj::kSign ||
                          (candidate->kind == LevelObj::kBugHouse &&
                           static_cast<BugHouse*>(candidate)->state != BugHouse::kNotBuilt);
    if (!pickable) continue;
    const int32_t key = TruncToInt(candidate->y);
    if (key <= best || !HitTestActor(candidate->actor, x, y)) continue;
    object = candidate;
    best = key;
  }

  // Several scans may have left a hit, and then the type decides: bug, defense, enemy, object. A
  // bug at y 300 and a defense at y 320 both register, yet the bug is returned and the defense
  // cleared.
  if (bug >= 0) {
    defense.Reset();
    enemy.Reset();
    object = nullptr;
  } else if (!defense.IsNull()) {
    enemy.Reset();
    object = nullptr;
    // A companion stands for its superflamingo.
    const int32_t index = defense.index;
    if (_defenses[index].kind == kFlamingoCompanion) {
      Defense* companion = &_defenses[index];
      RecordHandle owner;
      // The slot just before the companion is tried first: for a companion at index 5, index 4.
      // FindCompanion confirms the pair, since a neighbouring superflamingo may own a different
      // one; failing that, all records are searched, and without an owner the companion itself is
      // returned.
      if (_defenses.IsLive(index - 1) && _defenses[index - 1].kind == kSuperFlamingo &&
          _defenses[index - 1].FindCompanion() == companion) {
        owner = _defenses.HandleOf(index - 1);
      } else {
        for (int32_t i = 0; i < _defenses.Count() && owner.IsNull(); ++i) {
          if (_defenses.IsLive(i) && _defenses[i].kind == kSuperFlamingo && _defenses[i].FindCompanion() == companion)
            owner = _defenses.HandleOf(i);
        }
      }
      if (!owner.IsNull()) defense = owner;
    }
  } else if (!enemy.IsNull()) {
    object = nullptr;
  }
  give();
  return bug >= 0 || !defense.IsNull() || !enemy.IsNull() || object != nullptr;
}

// --- the selection -----------------------------------------------------------------------

int32_t Thornwall::GetSelection() const {
  // Checked in a fixed order, and a handle whose record is gone falls through to the next test, so
  // the forced target counts only when nothing else is selected.
  if (const Defense* d = _defenses.Get(_selectedDefense)) return d->IsPlant() ? kSelectedPlant : kSelectedGadget;
  if (GetBug(_selectedBug)) return kSelectedBug;
  if (_selectedObject) return _selectedObject->kind == LevelObj::kBugHouse ? kSelectedBugHouse : kSelectedOtherObject;
  if (!_forcedTarget.IsNull()) return kSelectedEnemy;
  return kSelectedNothing;
}

void Thornwall::SelectDefense(RecordHandle handle) {
  // ClearSelection brings up the bed panel and hides the marker and ring, so it must run before
  // this defense's own are shown. A stale handle therefore ends with nothing selected.
  ClearSelection();
  Defense* d = _defenses.Get(handle);
  if (!d) return;
  _selectedDefense = handle;
  d->ShowLevelIndicators(true);
  if (d->IsPlant()) {
    Collaborators().ShowPlantPanel();
  } else {
    Collaborators().ShowGadgetPanel();
  }
  // A carried gadget gets its panel but no marker or ring, because its position is far off the
  // field.
  if (IsCarried(*d)) return;
  const om::Point at(TruncToInt(d->x), TruncToInt(d->y));
  ShowMarkerAt(at.x, at.y);
  ShowRingAt(d->range, at.x, at.y, true);
}

void Thornwall::RefreshSelectionRing() {
  const Defense* d = _defenses.Get(_selectedDefense);
  if (!d || IsCarried(*d)) return;
  // Looks the circle up again from the current range, so the ring matches the record after its
  // range has changed.
  ShowRingAt(d->range, TruncToInt(d->x), TruncToInt(d->y), true);
}

void Thornwall::SelectBug(int32_t bug) {
  ClearSelection();
  if (bug < 0 || bug >= _bugs.Count()) return;
  // Kept as a handle rather than an index, so GetBug can tell later whether the bug is still
  // there.
  _selectedBug = BugHandle(_bugs[bug]);
  if (_bugs[bug].healthBar) _bugs[bug].healthBar->SetVisible(true);
  Collaborators().ShowBugPanel();
  const Bug& record = _bugs[bug];
  ShowMarkerAt(TruncToInt(record.x), TruncToInt(record.y));
}

void Thornwall::ClickLevelObject(LevelObj* object) {
  // The pointer is looked up among the level's objects before it is followed.
  if (!object || !IsLevelObject(object)) return;
  const float at[2] = {object->x, object->y};
  // The object itself decides what the click selects: it may return null, and then nothing is
  // selected.
  LevelObj* clicked = object->OnClick(at);
  if (!clicked) return;
  _selectedObject = clicked;
  if (clicked->kind == LevelObj::kBugHouse) ShowBugHousePanel();
}

void Thornwall::ClearSelection() {
  if (Defense* d = _defenses.Get(_selectedDefense)) {
    // The pips stay on while the radius display is switched on for the field.
    if (!_radiusDisplay) d->ShowLevelIndicators(false);
    ColorDefense(*d, kNoAddColor);
  }
  _selectedDefense.Reset();
  _selectedBug.Reset();
  // Has to come before ClearForcedTarget, while the handle still leads to the enemy. Its health
  // bar stays if the general status display is on.
  if (Enemy* target = _enemies.Get(_forcedTarget)) {
    if (target->healthBar && !_statusDisplay) target->healthBar->SetVisible(false);
  }
  ClearForcedTarget();
  // The plain pointer may outlive its object, so it is checked against the level before use.
  if (_selectedObject && IsLevelObject(_selectedObject)) {
    _selectedObject->Refresh();
    _selectedObject->actor.SetAddColor(kNoAddColor);
  }
  _selectedObject = nullptr;
  Collaborators().ShowBedPanel();
  GetTargetMarker().SetVisible(false);
  GetRingActor().SetVisible(false);
}

// --- the selection display (every frame) ---------------------------------------------------

void Thornwall::StepSelectionDisplay() {
  Defense* d = _defenses.Get(_selectedDefense);
  // A carried defense is left out, so its marker and pulse pause until it is put down.
  if (d && (!d->body || IsCarried(*d))) d = nullptr;
  Actor* picked = d ? d->body : nullptr;
  if (!picked && _selectedObject && IsLevelObject(_selectedObject)) picked = &_selectedObject->actor;
  if (!picked) return;
  if (d) {
    // The marker stands under the selected defense.
    Actor& marker = GetTargetMarker();
    marker.SetPosition(om::Point(TruncToInt(d->x), TruncToInt(d->y)));
    // Three steps below the body, and set every frame so that it follows any change of the body's
    // own draw order.
    marker.SetPriority(d->body->GetPriority() - 3);
  }
  if (!_highDetail) return;
  // At least 2, so that half is at least 1 and the divisions below cannot be by zero.
  const int32_t period = _misc.highlightPulseTime >= 2 ? _misc.highlightPulseTime : 2;
  const int32_t half = period / 2;
  const uint32_t now = g_pRootItem ? static_cast<uint32_t>(g_pRootItem->GetTime()) : 0u;
  int32_t p = static_cast<int32_t>(now % static_cast<uint32_t>(period));
  // Folds the time into a rise and fall. With period 1000 and time 2700, the remainder 700 becomes
  // 300; a colour part of 200 is then 200 * 300 / 500 = 120. The folded value never exceeds half,
  // so each part stays within the highlight colour and fits a byte.
  if (p > half) p = period - p;
  const om::Color& c = _misc.highlightColor;
  const om::Color pulse(static_cast<uint8_t>(c.r * p / half), static_cast<uint8_t>(c.g * p / half),
                        static_cast<uint8_t>(c.b * p / half), 255);
  // Goes through ColorDefense so that a bud and a superflamingo's companion pulse along with the
  // body.
  if (d) {
    ColorDefense(*d, pulse);
  } else {
    picked->SetAddColor(pulse);
  }
}

// --- the HUD and the super weapon --------------------------------------------------

// The HUD's selection panels; the super weapon's deployment joins with it.
void Thornwall::ShowGadgetPanel() {
  // Without a HUD the request is dropped, and the selection itself still stands.
  if (HUD* hud = GetHud()) hud->ShowGadgetPanel();
}
void Thornwall::ShowPlantPanel() {
  if (HUD* hud = GetHud()) hud->ShowPlantPanel();
}
void Thornwall::ShowBugPanel() {
  if (HUD* hud = GetHud()) hud->ShowBugPanel();
}
void Thornwall::DeployWmd(int32_t x, int32_t y) { DeployWmd(static_cast<float>(x), static_cast<float>(y)); }
