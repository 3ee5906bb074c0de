#pragma once
// The scene events posted through the root since the last drain: a listener
// is attached to the root for one DispatchPostedEvents and records the type,
// code and data of every event that reaches it. Header-only, so that the
// support library stays below the scene.
#include <cstdint>
#include <vector>

#include "scene/core/EvtHandler.h"
#include "scene/core/RootItem.h"
#include "shell/input/Event.h"

namespace testsupport {

struct PostedEvent {
  int32_t type;
  intptr_t code, data1, data2;
};

inline std::vector<PostedEvent> DrainPostedEvents(RootItem& root) {
  std::vector<PostedEvent> out;
  struct Catcher : EvtHandler {
    std::vector<PostedEvent>* out = nullptr;
    bool HandleEvent(om::Event& e) override {
      out->push_back({e.GetType(), e.Code(), e.Data1(), e.Data2()});
      return false;
    }
  };
  Item listener;
  auto* catcher = new Catcher();
  catcher->out = &out;
  listener.AddHandler(catcher);
  root.AddChild(&listener);
  root.DispatchPostedEvents();
  root.DetachChild(&listener);
  return out;
}

}  // namespace testsupport
