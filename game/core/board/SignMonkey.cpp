/*
 * Ties a clickable sign to one junction and keeps the picture loop and the junction's current
 * switch in step. The constructor, a click and Adjust all end in Apply, the one place here that
 * writes the junction. The constructor hands it the junctions being built, the other two those of
 * the level.
 */
#include "game/core/board/SignMonkey.h"

#include <string>

#include "game/core/board/Junction.h"
#include "game/core/board/Level.h"
#include "game/core/board/LevelHost.h"
#include "scene/resources/XmlData.h"

SignMonkey::SignMonkey() : LevelObj(kSign) {}

SignMonkey::SignMonkey(const LevelObj& from, XmlData& element, LevelObjBuild& build) : LevelObj(from, element, build) {
  kind = kSign;
  int32_t node = -1;
  element.GetInt(L"pathnode", node, -1);
  const int32_t count = static_cast<int32_t>(build.junctions.size());
  if (node >= 0 && node < count) {
    junction = static_cast<uint8_t>(node);
  } else if (node != -1 && node != kNoJunction) {
    build.Note("sign " + std::to_string(build.index) + ": \"pathnode\" " + std::to_string(node) +
               " is not one of the " + std::to_string(count) + " junctions");
  }
  int32_t connect = 0;
  element.GetInt(L"connect", connect, 0);
  element.GetInt(L"anim0", anim[0], 0);
  element.GetInt(L"anim1", anim[1], 0);
  Apply(connect, build.junctions.data(), count);
}

LevelObj* SignMonkey::OnClick(const float point[2]) {
  if (LevelObj::OnClick(point) == nullptr) return nullptr;
  if (level != nullptr && junction < level->junctionCount) {
    const int32_t options = level->junctions[junction].optionCount;
    int32_t next = currentSwitch + 1;
    if (next >= options) next = 0;
    Adjust(next);
    level->Host().PlayAudio(L"sf_signSwitch");
  }
  return this;
}

void SignMonkey::Adjust(int32_t n) {
  if (level != nullptr) Apply(n, level->junctions, level->junctionCount);
}

// currentSwitch takes n as a byte even when the junction has no such option; the picture and the
// junction then stay as they were. Switches from 2 up share anim[1], the last loop there is.
void SignMonkey::Apply(int32_t n, Junction* junctions, int32_t count) {
  if (junction >= count) return;
  currentSwitch = static_cast<uint8_t>(n);
  Junction& j = junctions[junction];
  if (n >= 0 && n < j.optionCount) {
    actor.SetLoop(anim[n < 2 ? n : 1]);
    j.currentSwitch = static_cast<uint8_t>(n);
  }
}
