// What a running challenge changes of the application: the normal
// difficulty's enemy health scalar.
#include <algorithm>

#include "game/core/app/Thornwall.h"

float Thornwall::GetHealthScalar(int32_t difficulty) const { return _misc.Scalars(difficulty).health; }

void Thornwall::SetHealthScalar(int32_t difficulty, float scalar) {
  _misc.difficulty[std::clamp(difficulty, 0, MiscSettings::kDifficulties - 1)].health = scalar;
}

