/*
 * Holds a bed's health both as the totals current and maximum and as the HP of each flower. The
 * constructor settles the limits and InitHealth fills the flowers; after that, damage from an
 * enemy and a lab upgrade both go through Adjust, which also moves the level's total. Adjust ends
 * in ShowHealth, which turns the totals into a percentage for the bar, the visibility and the
 * connectors. The connectors follow only once CollectConnectors has listed them.
 */
#include "game/core/board/FlowerBed.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/core/board/Junction.h"
#include "game/core/board/Level.h"
#include "game/core/board/LevelHost.h"
#include "game/core/units/Enemy.h"
#include "scene/resources/XmlData.h"
#include "shell/util/Point.h"

namespace {


// The element's value when it is not below `floor`, else the template's.
int32_t OwnOrTemplate(XmlData& element, const wchar_t* name, int32_t absent, int32_t floor, int32_t fromTemplate) {
  // The callers pass an absent value below the floor, so a missing entry and one that is too low
  // both fall back to the template.
  int32_t value = absent;
  element.GetInt(name, value, absent);
  return value >= floor ? value : fromTemplate;
}

}  // namespace

FlowerBed::FlowerBed() : LevelObj(kFlowerBed) {}

FlowerBed::FlowerBed(const FlowerBed& from, XmlData& element, LevelObjBuild& build)
    : LevelObj(from, element, build) {
  kind = kFlowerBed;
  const std::string self = "flower bed " + std::to_string(build.index);
  int32_t connect = -1;
  element.GetInt(L"connect", connect, -1);
  if (connect >= 0 && connect < static_cast<int32_t>(build.junctions.size())) {
    Junction& junction = build.junctions[static_cast<size_t>(connect)];
    // The first bed to name a junction keeps it; a later one leaves the link as it is.
    if (junction.linkCount == 0) {
      junction.linkCount = 1;
      junction.linkedObject = static_cast<uint8_t>(build.index);
    }
  }
  hpPerFlower = OwnOrTemplate(element, L"flowerHP", -1, 0, from.hpPerFlower);
  int32_t starting = OwnOrTemplate(element, L"startingflowers", -1, 0, from.living);
  maxFlowers = OwnOrTemplate(element, L"maxflowers", -1, 0, from.maxFlowers);
  recovery = OwnOrTemplate(element, L"recovery", -1, 0, from.recovery);
  // Here -1 is a value of its own: the percentage does not fall below 0, so ShowHealth never hides
  // such a bed.
  invisible = OwnOrTemplate(element, L"invisible", -2, -1, from.invisible);
  if (hpPerFlower <= 0) build.Refuse(self + ": the HP per flower (\"flowerHP\") is " + std::to_string(hpPerFlower));
  if (maxFlowers < 1 || maxFlowers > kMaxFlowers)
    build.Refuse(self + ": \"maxflowers\" " + std::to_string(maxFlowers) + " is outside 1..89");
  if (hpPerFlower > kMaxFlowerHp) {
    build.Note(self + ": \"flowerHP\" " + std::to_string(hpPerFlower) + " is held at " + std::to_string(kMaxFlowerHp));
    hpPerFlower = kMaxFlowerHp;
  }
  // flowerHp has kMaxFlowers entries, so the count is held to that here even after a refusal.
  maxFlowers = std::clamp(maxFlowers, 0, kMaxFlowers);
  if (starting > maxFlowers) {
    build.Note(self + ": " + std::to_string(starting) + " starting flowers are held at \"maxflowers\" " +
               std::to_string(maxFlowers));
    starting = maxFlowers;
  }
  living = std::max(0, starting);
  // Needs hpPerFlower, maxFlowers and living settled above, and sets current and maximum for the
  // sums below.
  InitHealth();

  int32_t barX = 0, barY = 0;
  element.GetInt(L"barX", barX, 0);
  element.GetInt(L"barY", barY, 0);
  const int32_t objects = build.level.Host().DrawOrderObjectsOffset();
  background.SetName(L"flower bed health background");
  background.SetAnim(L"flowerHealthBg", 0, 0);
  background.SetOrigin(om::Point(0, 97));
  background.SetPosition(om::Point(barX, barY));
  background.SetPriority(objects);
  bar.SetName(L"flower bed health");
  bar.SetAnimEmpty(L"flowerHealthEmpty");
  bar.SetAnimFull(L"flowerHealthFull");
  bar.SetHorizontal(false);
  bar.SetPosition(om::Point(om::SaturateToInt(int64_t{barX} + 9), om::SaturateToInt(int64_t{barY} - 84)));
  bar.SetPriority(om::SaturateToInt(int64_t{objects} + 1));

  build.flowerHealth += current;
  build.flowerHealthMax += maximum;
  actor.SetLoop(maxFlowers - living);
  // The bar takes the share lost: 30 of 120 health is 25 percent, so it gets 75.
  bar.SetPercentage(100 - (maximum > 0 ? static_cast<int32_t>(int64_t{current} * 100 / maximum) : 0));
  alive = true;
}

FlowerBed::~FlowerBed() {
  Detach(background);
  Detach(bar);
}

void FlowerBed::ReadTemplate(XmlData& element) {
  element.GetInt(L"startingflowers", living, 0);
  element.GetInt(L"maxflowers", maxFlowers, 0);
  element.GetInt(L"recovery", recovery, 0);
  element.GetInt(L"invisible", invisible, 0);
}

// The lab's factor is written back into hpPerFlower, so a second call would multiply it again. 15
// HP at a factor of 1.5 becomes 23; a result that is not finite becomes 1.
void FlowerBed::InitHealth() {
  float factor = 1.0f;
  if (level != nullptr && level->Host().UpgradeFactor(kFlowerHpUpgrade, factor)) {
    const double scaled = std::trunc(static_cast<double>(hpPerFlower) * factor + 0.5);
    hpPerFlower = std::isfinite(scaled) ? static_cast<int32_t>(std::clamp(scaled, 1.0, double{kMaxFlowerHp})) : 1;
  }
  const int32_t count = std::clamp(maxFlowers, 0, kMaxFlowers);
  const int32_t starting = std::clamp(living, 0, count);
  current = om::SaturateToInt(int64_t{starting} * hpPerFlower);
  maximum = om::SaturateToInt(int64_t{count} * hpPerFlower);
  for (int32_t i = 0; i < kMaxFlowers; ++i) flowerHp[i] = i < starting ? hpPerFlower : 0;
}

void FlowerBed::Adjust(int32_t delta) {
  int64_t total = int64_t{current} + delta;
  // The part of delta that takes effect. A bed of 30 hit by 50 reaches -20, so passed is -30; a
  // bed at 90 of 100 healed by 30 passes 10. The level's total must move by this, or it would
  // drift from the bed's.
  int64_t passed = delta;
  if (total <= 0) {
    passed -= total;  // only the health really lost counts
    total = 0;
    alive = false;
  }
  LevelHost* host = level != nullptr ? &level->Host() : nullptr;
  // Tested before the total is capped, so a healing that fills the bed makes no sound.
  if (total < maximum && delta > 0 && host != nullptr) host->PlayAudio(L"sf_flowerRegen");
  if (total > maximum) {
    passed -= total - maximum;
    total = maximum;
  }
  current = static_cast<int32_t>(total);
  if (level != nullptr) level->flowerHealth = om::SaturateToInt(int64_t{level->flowerHealth} + passed);

  const int32_t count = std::clamp(maxFlowers, 0, kMaxFlowers);
  if (delta > 0) {
    // With 10 HP per flower, 10, 4, 0 healed by 8 becomes 10, 10, 2.
    int64_t left = delta;
    for (int32_t i = 0; i < count && left > 0; ++i) {
      if (flowerHp[i] >= hpPerFlower) continue;
      const int64_t filled = int64_t{flowerHp[i]} + left;
      if (filled > hpPerFlower) {
        left = filled - hpPerFlower;
        flowerHp[i] = hpPerFlower;
      } else {
        flowerHp[i] = static_cast<int32_t>(filled);
        left = 0;
      }
    }
  } else if (delta < 0) {
    // Negated in 64 bits because INT32_MIN has no positive int. Flowers of 10, 10, 4 hit by 7
    // become 10, 7, 0.
    int64_t left = -int64_t{delta};
    for (int32_t i = count - 1; i >= 0 && left > 0; --i) {
      if (flowerHp[i] <= 0) continue;
      const int64_t rest = int64_t{flowerHp[i]} - left;
      if (rest <= 0) {
        left = -rest;
        flowerHp[i] = 0;
      } else {
        flowerHp[i] = static_cast<int32_t>(rest);
        left = 0;
      }
    }
    if (level != nullptr) level->perfect = false;
    if (host != nullptr) host->PlayAudio(L"sf_flowerHit");
  }
  // A flower that is partly eaten still counts as living.
  living = static_cast<int32_t>(std::count_if(flowerHp, flowerHp + count, [](int32_t hp) { return hp > 0; }));
  ShowHealth();
}

void FlowerBed::ShowHealth() {
  actor.SetLoop(maxFlowers - living);
  // Rounds down: 1 of 200 gives 0, so a bed whose invisible is 0 vanishes with a little health
  // left.
  const int32_t p = maximum > 0 ? static_cast<int32_t>(int64_t{current} * 100 / maximum) : 0;
  bar.SetPercentage(100 - p);
  actor.SetVisible(p > invisible);
  if (level == nullptr) return;
  for (const int32_t index : connectors) {
    // A connector's Adjust takes this percentage, not a change of health.
    if (LevelObj* connector = level->GetObject(index)) connector->Adjust(p);
  }
}

void FlowerBed::AddFlowerHp(int32_t delta) {
  // The limits rise first, since Adjust would hold the healing at the old maximum.
  hpPerFlower = std::clamp(om::SaturateToInt(int64_t{hpPerFlower} + delta), 1, kMaxFlowerHp);
  maximum = std::max(1, om::SaturateToInt(int64_t{maximum} + delta));
  if (level != nullptr) level->flowerHealthMax = om::SaturateToInt(int64_t{level->flowerHealthMax} + delta);
  Adjust(delta);
}

int32_t FlowerBed::OnEnemyArrives(Enemy* enemy, Junction*, int32_t) {
  if (enemy == nullptr) return 0;
  if (level != nullptr) level->waveDamage = true;
  Adjust(-enemy->attackFlower);
  if (level != nullptr) level->Host().EnemyReachedBed(*enemy);
  // Any result but 0 makes Junction::CheckPass report the enemy as taken, before it chooses a
  // branch.
  return 1;
}

void FlowerBed::CollectConnectors() {
  // Keeps places in the level's list, not pointers, so it must run again if that list is
  // reordered.
  connectors.Clear();
  if (level == nullptr) return;
  for (int32_t i = 0; i < level->objects.Count(); ++i) {
    if (level->objects[i]->kind == kFlowerConnector) connectors.Add(i);
  }
}

void FlowerBed::Attach(Item* layer) {
  LevelObj::Attach(layer);
  AttachTo(layer, background);
  AttachTo(layer, bar);
}
