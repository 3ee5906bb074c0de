#pragma once
// The lingering cloud a dying bug leaves: a template read from the bug file
// ("areaEffectSmall", "areaEffectLarge"), and live copies of it on the field.
// Templates live in one list whose entries never move, so a bug kind's
// reference to its template stays good; every copy shares its template's
// damage record.
#include <cstdint>

#include "game/core/data/StableList.h"
#include "game/core/units/UnitLevelStats.h"

class Actor;
class ResAnim;

struct AreaEffectType {
  EffectEvent spawnEffect;
  EffectEvent constantEffect;
  EffectEvent doneEffect;
  float x = 0.0f;  // a live effect's position; 0 in a template
  float y = 0.0f;
  Actor* layer1 = nullptr;  // null in a template
  Actor* layer2 = nullptr;
  ResAnim* animation1 = nullptr;  // null when the element names none
  ResAnim* animation2 = nullptr;
  const AreaEffectDamage* damage = nullptr;  // held in AreaEffectDamageRecords()
  int32_t constantSlot = -1;  // effect slot of a looping Constant effect
  int32_t drawOrder1 = 0;
  int32_t drawOrder2 = 0;
  float duration = 0.0f;           // seconds a live effect lasts
  float timeLeft = 0.0f;           // a live effect's seconds left (below 0: fading)
  float animationDuration = 0.0f;  // seconds for one row of cels
  bool done = false;
};

// Every area-effect template read, in reading order.
StableList<AreaEffectType>& AreaEffectTemplates();
// The damage records of the templates (entries never move).
StableList<AreaEffectDamage>& AreaEffectDamageRecords();
// Frees the templates' damage records (the templates then name none); at the
// application's end.
void FreeAreaEffectDamage();
