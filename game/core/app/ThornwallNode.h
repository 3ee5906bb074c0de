#pragma once
// The game's event listener: one item, named "Game event listener", a child
// of the scene root, that turns the events the root dispatches into calls of
// the game (GameCommands): the click ids of buttons into the commands of the
// command table (CommandTable.h), the options sliders' values, the hover
// notices into previews and tool tips, the keys into hot keys and the mouse
// into the play-field handlers. It keeps no state of its own: what an event
// means depends on the state, the open play-field mode and the selection.
// Mouse positions are the shell's last mouse position (om::GetMousePosition),
// never the event's.
//
// The window's close box (type 7) quits with code 1.
//
// Main thread only (the scene's dispatch).
#include <cstdint>

#include "game/core/app/GameCommands.h"
#include "scene/core/Item.h"

class ThornwallNode : public Item {
 public:
  static constexpr const wchar_t* kName = L"Game event listener";

  // The ids of the options screen's sliders (music, sound, voice).
  static constexpr int32_t kMusicSliderId = 200;
  static constexpr int32_t kSoundSliderId = 201;
  static constexpr int32_t kVoiceSliderId = 202;
  // The hover ids that preview a selection's next stats.
  static constexpr int32_t kUpgradeHoverId = 77;
  static constexpr int32_t kFertilizeHoverId = 80;
  // The challenge rules that forbid salvaging a gadget and mulching a plant.
  static constexpr int32_t kRuleNoScrap = 24;
  static constexpr int32_t kRuleNoMulch = 20;

  ThornwallNode();

  // Where the events go (not owned); the application sets itself. Without a
  // target only the close box is taken.
  void SetTarget(GameCommands* target) { _target = target; }
  GameCommands* GetTarget() const { return _target; }

  // True when the event was taken.
  bool HandleEvent(om::Event& event) override;

  // The selected defense may be salvaged or mulched, or the selected bug
  // house removed: a defense only outside the hand-hold and where the
  // running challenge allows salvaging (gadgets) or mulching (plants) it.
  // The Delete key and the removal's yes both ask it.
  static bool MayRemoveSelection(GameCommands& game);

 private:
  bool HandleKey(GameCommands& game, int32_t symbol);
  void HandlePlayingKey(GameCommands& game, int32_t symbol);
  bool HandleClick(GameCommands& game, int32_t id);
  void HandleSetting(GameCommands& game, int32_t id, float value);

  GameCommands* _target = nullptr;
};
