// What a running challenge changes of the application: the normal
// difficulty's enemy health scalar, and the challenges page's commands.
#include <algorithm>

#include "game/core/app/Thornwall.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/play/ChallengesMenu.h"

float Thornwall::GetHealthScalar(int32_t difficulty) const { return _misc.Scalars(difficulty).health; }

void Thornwall::SetHealthScalar(int32_t difficulty, float scalar) {
  _misc.difficulty[std::clamp(difficulty, 0, MiscSettings::kDifficulties - 1)].health = scalar;
}

// The challenges page's commands.
void Thornwall::CmdChallengesNext() {
  if (g_pChallengeList) ChallengesMenu(*g_pChallengeList).Next();
}

void Thornwall::CmdChallengesPrev() {
  if (g_pChallengeList) ChallengesMenu(*g_pChallengeList).Prev();
}

void Thornwall::CmdChallengesTry() {
  if (g_pChallengeList) g_pChallengeList->StartSelected();
}
