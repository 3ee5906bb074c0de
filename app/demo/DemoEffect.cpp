/*
 * Start puts each new ParticleRect both among the item's children and in _running; Cycle and the
 * destructor detach it before deleting it, so the child list keeps no dead pointer. Clicks and
 * cues both lead to Start, while Cycle polls the emitters for the end.
 */
#include "app/demo/DemoEffect.h"

#include "scene/core/SceneEvents.h"
#include "scene/core/TextNumbers.h"
#include "scene/particles/ParticleEmitter.h"
#include "scene/particles/ParticleRect.h"
#include "shell/input/Event.h"

namespace demo {

DemoEffect::DemoEffect() { SetName(L"DemoEffect"); }

DemoEffect::~DemoEffect() {
  for (ParticleRect* rect : _running) {
    DetachChild(rect);
    delete rect;
  }
  _running.clear();
}

bool DemoEffect::ParseAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"effect") {
    _effectId = scenetext::LeadingInt(value);
  } else if (name == L"startOnClick") {
    _startOnClick = scenetext::LeadingInt(value);
  } else {
    return Actor::ParseAttribute(name, value);
  }
  return true;
}

bool DemoEffect::HandleEvent(om::Event& event) {
  // A negative _startOnClick matches no click, not even one whose code is -1.
  if (_startOnClick >= 0 && event.GetType() == sceneevent::kClick && event.Code() == _startOnClick) Start();
  return Actor::HandleEvent(event);
}

void DemoEffect::Cue(Item* /*sender*/, int32_t /*type*/, int32_t /*data*/) { Start(); }

void DemoEffect::Cycle() {
  // A script under a child may delete this place during its cycle.
  DeletionWatch watch(*this);
  Actor::Cycle();
  // After a deletion _running is gone too, so nothing below may run.
  if (watch.Gone()) return;
  auto finished = [](ParticleRect* rect) {
    // A rectangle without an emitter 0 counts as finished, so it is retired instead of staying for
    // good.
    const ParticleEmitter* emitter = rect->FindEmitter(0);
    return !emitter || emitter->GetState() == ParticleEmitter::kFinished;
  };
  std::vector<ParticleRect*> still;
  still.reserve(_running.size());
  for (ParticleRect* rect : _running) {
    if (!finished(rect)) {
      still.push_back(rect);
      continue;
    }
    DetachChild(rect);
    delete rect;
  }
  _running.swap(still);
}

ParticleRect* DemoEffect::Start() {
  auto* rect = new ParticleRect();
  // The count never goes down: the third start of "dust" is named "dust.3", even if the first two
  // have been retired.
  rect->SetName(GetName() + L"." + std::to_wstring(++_starts));
  rect->StartEffect(0, _effectId);
  AddChild(rect);
  _running.push_back(rect);
  return rect;
}

}  // namespace demo
