#include "game/core/board/BugHouse.h"

#include <algorithm>

#include "game/core/board/Level.h"
#include "game/core/data/DataName.h"
#include "game/core/board/LevelHost.h"
#include "scene/resources/XmlData.h"
#include "shell/util/Point.h"

namespace {

// The event an effect element names, or -1.
int32_t EventOf(const std::wstring& name) {
  if (name == L"Create" || name == L"create") return BugHouse::kCreate;
  if (name == L"Destroy" || name == L"destroy") return BugHouse::kDestroy;
  if (name == L"Spawn" || name == L"spawn") return BugHouse::kSpawn;
  if (name == L"Upgrade" || name == L"upgrade") return BugHouse::kUpgrade;
  return -1;
}

}  // namespace

BugHouse::BugHouse() : LevelObj(kBugHouse) {}

BugHouse::BugHouse(const BugHouse& from, XmlData& element, LevelObjBuild& build) : LevelObj(from, element, build) {
  kind = kBugHouse;
  std::copy(std::begin(from.events), std::end(from.events), std::begin(events));
  const int32_t overlays = build.level.Host().DrawOrderOverlays();
  const int64_t houseX = om::TruncToInt(x);
  const int64_t houseY = om::TruncToInt(y);
  const int64_t houseHeight = actor.GetHeight();
  for (int32_t i = 0; i < kBars; ++i) {
    Actor& bar = bars[i];
    bar.SetName(L"bughouse level indicator bar");
    bar.SetAnim(L"levelBar", 0, i == 0 ? 1 : 0);
    bar.SetVisible(false);
    bar.SetPriority(overlays);
    const int64_t width = bar.GetWidth();
    const int64_t barX = std::max<int64_t>(0, houseX + (i - 2) * width + 2 * i - 3);
    const int64_t barY = houseY - houseHeight / 2 - bar.GetHeight();
    bar.SetPosition(om::Point(om::SaturateToInt(barX), om::SaturateToInt(barY)));
  }
}

BugHouse::~BugHouse() {
  for (Actor& bar : bars) Detach(bar);
}

void BugHouse::ReadTemplate(XmlMutableData& element, std::vector<std::string>& notes) {
  if (!element.GoToFirstChild()) return;
  do {
    std::wstring name;
    element.GetString(L"event", name, L"");
    const int32_t event = EventOf(name);
    if (event < 0) {
      notes.push_back("an effect of the unknown event \"" + MessageText(name) + "\" is skipped");
      continue;
    }
    EffectEvent& e = events[event];
    element.GetInt(L"id", e.id, -1);
    om::Point offset;
    element.GetPoint(L"offset", offset, om::Point(0, 0));
    e.offsetX = offset.x;
    e.offsetY = offset.y;
    element.GetInt(L"drawOrderOffset", e.drawOrderOffset, 0);
    element.GetBool(L"loop", e.loop, false);
    element.GetInt(L"lowId", e.lowId, -1);
  } while (element.GoToNextSibling());
  element.GoToParent();
}

void BugHouse::Refresh() {
  if (level == nullptr || !level->Host().RadiusDisplayOn()) {
    for (Actor& bar : bars) bar.SetVisible(false);
  }
}

void BugHouse::Attach(Item* layer) {
  LevelObj::Attach(layer);
  for (Actor& bar : bars) AttachTo(layer, bar);
}

void BugHouse::ShowLevelIndicators(bool show) {
  for (int32_t i = 0; i < kBars; ++i) {
    bars[i].SetVisible(show && state != kNotBuilt);
    if (show) bars[i].SetCel(i <= houseLevel ? 1 : 0);
  }
}

int32_t BugHouse::GetRank() const {
  if (state == kNotBuilt) return 0;
  return state == kSuper ? houseLevel + 5 : houseLevel + 1;
}

void BugHouse::SetRank(int32_t rank) {
  rank = std::clamp(rank, 0, 8);
  if (rank == 0) {
    state = kNotBuilt;
    houseLevel = 0;
  } else if (rank >= 5) {
    state = kSuper;
    houseLevel = static_cast<uint8_t>(rank - 5);
  } else {
    state = kBuilt;
    houseLevel = static_cast<uint8_t>(rank - 1);
  }
  ShowLevelIndicators(level != nullptr && level->Host().RadiusDisplayOn());
}
