/*
 * Builds a placed object from its template and the attributes of its "levelobj" element, and moves
 * its actor into and out of the drawing tree. The constructor only fills in the object and its own
 * actor; nothing is shown until Attach hands that actor to a layer. Notes and refusals gather in
 * the LevelObjBuild shared by the objects of one level, which the reader looks at after each
 * construction.
 */
#include "game/core/board/LevelObj.h"

#include "game/core/board/Level.h"
#include "scene/modifiers/Cycler.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"

namespace {

constexpr int32_t kEndless = 2147483647;
constexpr int32_t kForwards = 1;

}  // namespace

void LevelObjBuild::Note(const std::string& text) {
  om::DebugStream() << "Level::Load() - " << text;
  notes.push_back(text);
}

void LevelObjBuild::Refuse(const std::string& reason) {
  if (error.empty()) error = reason;
}

LevelObj::LevelObj(int32_t kind) : kind(kind) {}

LevelObj::LevelObj(const LevelObj& from, XmlData& element, LevelObjBuild& build)
    : kind(from.kind), level(&build.level) {
  om::Point pos;
  element.GetPoint(L"pos", pos, om::Point(0, 0));
  x = static_cast<float>(pos.x) + Level::kFieldLeft;
  y = static_cast<float>(pos.y);
  radius = from.radius;
  animationSpeed = from.animationSpeed;
  // A missing or negative "priority" takes the template's, while 0 counts as the element's own.
  int32_t own = -1;
  element.GetInt(L"priority", own, -1);
  priority = own > -1 ? own : from.priority;

  actor.SetName(from.actor.GetName());
  if (ResAnim* anim = from.actor.GetAnimRes()) actor.SetAnimRes(anim, 0, 0);
  actor.SetOrigin(from.actor.GetOrigin());
  actor.SetPivot(from.actor.GetPivot());
  actor.SetPosition(om::Point::FromFloat(x, y));
  actor.SetPriority(priority);
}

// The actor is a member, destroyed after this body runs, so it must leave its parent here first.
LevelObj::~LevelObj() { Detach(actor); }

LevelObj* LevelObj::OnClick(const float point[2]) {
  const float dx = point[0] - x;
  const float dy = point[1] - y;
  // Squared distances spare the root; a point exactly on the edge is a hit.
  return dx * dx + dy * dy <= radius * radius ? this : nullptr;
}

void LevelObj::Attach(Item* layer) {
  AttachTo(layer, actor);
  const ResAnim* anim = actor.GetAnimRes();
  // A picture of 8 cels in 2 loops cycles, one of 2 cels in 2 loops stays still. A speed of 0 or
  // less becomes 1.
  if (anim != nullptr && anim->GetCelCount() > anim->GetLoops()) {
    actor.AddModifier(new Cycler(animationSpeed > 0 ? animationSpeed : 1, L"", kForwards, kEndless),
                      static_cast<TimeShift*>(nullptr));
  }
}

void LevelObj::Detach(Item& item) {
  if (Item* parent = item.GetParent()) parent->DetachChild(&item);
}

void LevelObj::AttachTo(Item* layer, Item& item) {
  if (layer != nullptr) layer->AddChild(&item);
}
