/*
 * Turns the bed's health percentage, handed over by FlowerBed::ShowHealth, into a connector's
 * visibility and picture loop. Each call works from the percentage alone, so healing brings back
 * both the picture and earlier loops.
 */
#include "game/core/board/FlowerConnector.h"

#include <string>

#include "game/core/board/Level.h"
#include "game/core/board/LevelHost.h"
#include "scene/resources/XmlData.h"

FlowerConnector::FlowerConnector() : LevelObj(kFlowerConnector) {}

FlowerConnector::FlowerConnector(const FlowerConnector& from, XmlData& element, LevelObjBuild& build)
    : LevelObj(from, element, build), fx1(from.fx1), fx2(from.fx2) {
  kind = kFlowerConnector;
  for (const int32_t wilt : from.wilts) wilts.Add(wilt);
  int32_t own = -2;
  element.GetInt(L"invisible", own, -2);
  invisible = own >= -1 ? own : from.invisible;
  for (int32_t i = 0;; ++i) {
    int32_t wilt = -1;
    // The numbering must have no gap: with "wilt0" and "wilt2", only the first is read.
    if (!element.GetInt(L"wilt" + std::to_wstring(i), wilt, -1) || wilt == -1) break;
    if (wilts.Count() >= kMaxWilts) {
      build.Note("connector " + std::to_string(build.index) + ": wilt thresholds after the " +
                 std::to_string(kMaxWilts) + "th are skipped");
      break;
    }
    wilts.Add(wilt);
  }
}

void FlowerConnector::ReadTemplate(XmlData& element) {
  element.GetInt(L"invisible", invisible, 0);
  for (EffectEvent* fx : {&fx1, &fx2}) {
    *fx = EffectEvent();
    element.GetInt(fx == &fx1 ? L"fx1" : L"fx2", fx->id, -1);
  }
}

void FlowerConnector::Adjust(int32_t p) {
  // Read before SetVisible, so the effects start once and not at each call while hidden.
  const bool was = actor.GetVisible();
  const bool now = p > invisible;
  actor.SetVisible(now);
  if (was && !now && level != nullptr) {
    level->Host().StartEffect(fx1, actor);
    level->Host().StartEffect(fx2, actor);
  }
  int32_t loop = 0;
  // Thresholds of 75, 50 and 25 at 40 percent give loop 2; the order does not matter.
  for (const int32_t wilt : wilts) {
    if (wilt >= p) ++loop;
  }
  if (loop != actor.GetLoop()) actor.SetLoop(loop);
}
