#include "game/core/board/LevelObj.h"

LevelObj* LevelObj::OnClick(const float point[2]) {
  const float dx = point[0] - x;
  const float dy = point[1] - y;
  return dx * dx + dy * dy <= radius * radius ? this : nullptr;
}
