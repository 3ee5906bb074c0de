#include "game/core/app/ThornwallNode.h"

#include "shell/app/Application.h"
#include "shell/input/Event.h"

ThornwallNode::ThornwallNode() : Item(kName) {}

bool ThornwallNode::HandleEvent(om::Event& event) {
  if (event.GetType() == om::kEventQuit) {
    if (om::Application* app = om::GetApp()) app->Quit(1);
    return true;
  }
  return Item::HandleEvent(event);
}
