#pragma once
// The game's event listener: one item, named "Game event listener", a child
// of the scene root, that turns the events the root dispatches into game
// commands. It answers the window's close box (type 7) by quitting with code
// 1; the command table, the keys and the play-field handlers join it with the
// command bodies.
#include "scene/core/Item.h"

class ThornwallNode : public Item {
 public:
  static constexpr const wchar_t* kName = L"Game event listener";

  ThornwallNode();
  bool HandleEvent(om::Event& event) override;
};
