/*
 * Holds the area-effect templates and their damage records in function-local statics, and clears
 * the templates' damage pointers before freeing the records they point to.
 */
#include "game/core/combat/AreaEffect.h"

StableList<AreaEffectType>& AreaEffectTemplates() {
  static StableList<AreaEffectType> templates;
  return templates;
}

StableList<AreaEffectDamage>& AreaEffectDamageRecords() {
  static StableList<AreaEffectDamage> records;
  return records;
}

void FreeAreaEffectDamage() {
  StableList<AreaEffectType>& templates = AreaEffectTemplates();
  for (int32_t i = 0; i < templates.Count(); ++i) templates[i].damage = nullptr;
  AreaEffectDamageRecords().Clear();
}
