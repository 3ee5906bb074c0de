// The defenses on the field: the list's frame, placing and removal.
#include <cstdint>

#include "game/core/app/Thornwall.h"
#include "game/core/units/DefenseType.h"

// Runs the frame update, placing and clearing of the defense list, passing over slots that are not
// live.
void Thornwall::UpdateDefenses(float dt) {
  for (int32_t i = 0; i < _defenses.Count(); ++i) {
    if (_defenses.IsLive(i)) _defenses[i].Update(dt);
  }
}

Defense* Thornwall::AddDefense(int32_t kind, const om::Point& position) {
  // Refused before Add, so a bad kind leaves no half-made record in the list.
  if (kind <= kNoDefense || kind >= DefenseType::kKinds) return nullptr;
  Defense& defense = _defenses.Add();
  defense.self = _defenses.HandleOf(_defenses.LastAdded());
  defense.Create(kind);
  defense.SetPosition(static_cast<float>(position.x), static_cast<float>(position.y));
  defense.FaceNearestPath();
  return &defense;
}


void Thornwall::ClearDefenses() {
  for (int32_t i = 0; i < _defenses.Count(); ++i) {
    // The actors go first, while their records can still be reached.
    if (_defenses.IsLive(i)) _defenses[i].DestroyActors();
  }
  _defenses.Clear();
}
