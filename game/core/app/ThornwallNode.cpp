/*
 * Turns events into GameCommands calls in stages. HandleEvent sorts by event type: mouse events go
 * straight to the play-field handlers, keys to HandleKey, clicks to HandleClick and slider values
 * to HandleSetting. HandleKey passes keys on to HandlePlayingKey only in the playing state, and
 * clicks reach their command through a command table lookup. What a key or click may do is read
 * afresh from the game and the HUD tree on each event, so a hot key follows the state of the
 * button it stands for.
 */
#include "game/core/app/ThornwallNode.h"

#include "game/core/app/CommandTable.h"
#include "game/core/app/TWScript.h"
#include "scene/core/SceneEvents.h"
#include "shell/app/Application.h"
#include "shell/input/Event.h"
#include "shell/input/MousePosition.h"
#include "shell/util/DebugStream.h"

namespace {

// Escape and Delete also bound the range of symbols that HandleKey lets through, so a hot key
// outside 27 to 127 would not arrive.
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeySpace = 32;
constexpr int32_t kKeyDelete = 127;

// The hot keys of the shop and the super weapon: each acts only while its HUD
// button is visible and enabled.
struct ShopKey {
  char letter;  // lower case; either case acts
  const wchar_t* item;
  void (GameCommands::*command)();
};
// HandlePlayingKey searches this table only after its own switch, so an entry for r, u or a digit
// from 1 to 3 would never be reached. The first matching letter ends the search.
constexpr ShopKey kShopKeys[] = {
    {'g', L"gadget01", &GameCommands::CmdGadget01}, {'c', L"gadget02", &GameCommands::CmdGadget02},
    {'f', L"gadget03", &GameCommands::CmdGadget03}, {'s', L"plant01", &GameCommands::CmdPlant01},
    {'n', L"plant02", &GameCommands::CmdPlant02},   {'t', L"plant03", &GameCommands::CmdPlant03},
    {'b', L"bug01", &GameCommands::CmdBug01},       {'d', L"bug02", &GameCommands::CmdBug02},
    {'l', L"bug03", &GameCommands::CmdBug03},       {'w', L"widowButton", &GameCommands::CmdWmd},
};

// A HUD item by name among the HUD tree's direct children; a missing one
// counts as hidden and disabled.
Item* HudItem(GameCommands& game, const wchar_t* name) {
  Item* tree = game.GetHudTree();
  return tree ? tree->FindChild(name) : nullptr;
}
bool HudVisible(GameCommands& game, const wchar_t* name) {
  Item* item = HudItem(game, name);
  return item && item->GetVisible();
}
bool HudEnabled(GameCommands& game, const wchar_t* name) {
  Item* item = HudItem(game, name);
  return item && item->GetEnabled();
}

// A placement, move or super-weapon mode is open: clicks and the hot keys of
// the selection wait until it ends.
bool FieldModeOpen(const GameCommands& game) {
  return game.GetPlacementMode() != 0 || game.GetMoveMode() != 0 || game.GetWmdPlacement();
}

bool DefenseSelected(int32_t selection) {
  return selection == GameCommands::kSelectedGadget || selection == GameCommands::kSelectedPlant;
}

// Shifts only A to Z: 'G' is 71 - 65 + 97 = 103, 'g'. Digits, space, Escape and Delete pass
// unchanged, so one switch can hold them and the letters.
int32_t ToLower(int32_t symbol) { return symbol >= 'A' && symbol <= 'Z' ? symbol - 'A' + 'a' : symbol; }

}  // namespace

ThornwallNode::ThornwallNode() : Item(kName) {}

bool ThornwallNode::HandleEvent(om::Event& event) {
  const int32_t type = event.GetType();
  // Stands before the target check so that the window can be closed while no game is attached.
  if (type == om::kEventQuit) {
    if (om::Application* app = om::GetApp()) app->Quit(1);
    return true;
  }
  if (!_target) return Item::HandleEvent(event);
  GameCommands& game = *_target;
  const om::Point mouse = om::GetMousePosition();
  switch (type) {
    case om::kEventKeyDown:
      return HandleKey(game, event.KeyCode());
    case om::kEventMouseMotion:
      game.OnMouseMove(mouse.x, mouse.y, 0, 0, 0, 0, 0, 0);
      return true;
    case om::kEventButtonDown:
      // Any button ends a movie, wheel steps included, because this runs before the buttons are
      // told apart. A left, middle or right click then still goes on to the field handler.
      if (game.GetState() == TWScript::kMovie) game.EndMovie();
      // The wheel's steps (buttons 4 and 5) are no clicks.
      if (event.Button() == om::kButtonLeft) {
        game.OnFieldClick(mouse.x, mouse.y);
      } else if (event.Button() == om::kButtonMiddle || event.Button() == om::kButtonRight) {
        game.OnFieldRightClick(mouse.x, mouse.y);
      }
      return true;
    case om::kEventButtonUp:
      if (event.Button() == om::kButtonLeft) game.OnFieldRelease(mouse.x, mouse.y);
      return true;
    case sceneevent::kClick:
    case sceneevent::kDoubleClick:
      return HandleClick(game, event.ClickId());
    case sceneevent::kValueChanged:
      // A knob that the program placed (data2 -1) changes no setting.
      if (event.Data2() != -1) HandleSetting(game, event.ClickId(), static_cast<float>(event.Data1()));
      return true;
    case sceneevent::kHoverOn:
      if (event.ClickId() == kUpgradeHoverId) game.PreviewUpgradeStats();
      if (event.ClickId() == kFertilizeHoverId) game.PreviewFertilizeStats();
      game.ShowToolTip(event.ClickId());
      return true;
    case sceneevent::kHoverOff:
      // Runs for every hover id, not just the two that show a preview, so the stats shown need no
      // memory of what was hovered.
      game.ShowDefenseStats();
      game.HideToolTip();
      return true;
    default:
      return Item::HandleEvent(event);
  }
}

bool ThornwallNode::HandleKey(GameCommands& game, int32_t symbol) {
  // Read once, before EndMovie can change it: the key that ends a movie is not also taken as a
  // playing key.
  const int32_t state = game.GetState();
  if (state == TWScript::kMovie) {
    if (symbol == 'q' || symbol == 'Q') {
      game.ToggleMovieSize();
    } else {
      game.EndMovie();
    }
  }
  // Comes after the movie check, so a key outside the range, such as Enter (13), still ends a
  // movie. Such keys count as taken.
  if (symbol < kKeyEscape || symbol > kKeyDelete) return true;
  if (symbol == kKeyEscape) game.HideToolTip();
  if (state == TWScript::kPlaying) HandlePlayingKey(game, symbol);
  return true;
}

void ThornwallNode::HandlePlayingKey(GameCommands& game, int32_t symbol) {
  const int32_t selection = game.GetSelection();
  switch (ToLower(symbol)) {
    case kKeyEscape:
      // Undoes the innermost of: placement, move, aiming, the destroy
      // prompt, the selection; with nothing to undo, the in-game menu.
      if (game.GetPlacementMode() != 0) {
        game.CancelPlacement();
      } else if (game.GetMoveMode() != 0) {
        game.CancelMove();
      } else if (game.GetWmdPlacement()) {
        game.CancelWmdPlacement();
      } else if (HudVisible(game, L"delOBJno")) {
        game.CmdRemoveNo();
      } else if (selection == GameCommands::kSelectedNothing) {
        game.CmdMenu();
      } else {
        game.ClearSelection();
      }
      return;
    case kKeySpace:
      // During hand-hold steps 1 and 2 the space bar starts no wave.
      if (game.GetBetweenWaves() && game.GetHandholdStep() != 1 && game.GetHandholdStep() != 2) game.CmdReady();
      return;
    case '1':
      game.CmdSpeed01();
      return;
    case '2':
      game.CmdSpeed02();
      return;
    case '3':
      game.CmdSpeed03();
      return;
    case 'r':
      // The selection test accepts gadgets and plants alike; the button decides, and a missing one
      // counts as disabled.
      if (!FieldModeOpen(game) && DefenseSelected(selection) && HudEnabled(game, L"plantFertilize")) {
        game.FertilizeSelectedDefense();
      }
      return;
    case 'u':
      if (FieldModeOpen(game)) return;
      if (DefenseSelected(selection)) {
        if (HudEnabled(game, L"gadgetUpgrade")) game.UpgradeSelectedDefense();
      } else if (selection == GameCommands::kSelectedBugHouse && HudEnabled(game, L"bughouseUpgrade")) {
        game.UpgradeSelectedBugHouse();
        game.ShowBugHousePanel();
      }
      return;
    case kKeyDelete: {
      if (FieldModeOpen(game)) return;
      // Only opens the prompt; the removal itself waits for its yes.
      if (MayRemoveSelection(game)) game.ShowDestroyDialog();
      return;
    }
    default:
      break;
  }
  // No open-mode check here: the gadget, plant and super-weapon commands refuse by themselves
  // while a mode is open.
  for (const ShopKey& key : kShopKeys) {
    if (ToLower(symbol) != key.letter) continue;
    if (HudVisible(game, key.item) && HudEnabled(game, key.item)) (game.*key.command)();
    return;
  }
}

bool ThornwallNode::HandleClick(GameCommands& game, int32_t id) {
  // While a play-field mode is open, the buttons wait: the mode continues.
  if (game.GetState() == TWScript::kPlaying && FieldModeOpen(game)) return false;
  game.HideToolTip();
  const CommandRow* row = commandtable::FindRow(id);
  // An unknown id is logged but still counts as taken.
  if (!row) {
    om::DebugStream() << "ThornwallNode::HandleEvent() - click id " << id << " is no command id";
    return true;
  }
  RunCommand(*row, id, game);
  return true;
}

// The value is handed on unscaled; Thornwall's slider handlers expect 0 to 1000 and turn 500 into
// volume 64.
void ThornwallNode::HandleSetting(GameCommands& game, int32_t id, float value) {
  switch (id) {
    case kMusicSliderId:
      game.SetMusicVolumeFromSlider(value);
      break;
    case kSoundSliderId:
      game.SetSoundVolumeFromSlider(value);
      break;
    case kVoiceSliderId:
      game.SetVoiceVolumeFromSlider(value);
      break;
    default:
      om::DebugStream() << "ThornwallNode::HandleEvent() - setting id " << id << " is no slider of the game";
      break;
  }
}

bool ThornwallNode::MayRemoveSelection(GameCommands& game) {
  const int32_t selection = game.GetSelection();
  // A bug house is answered before the hand-hold and the challenge rules are asked, so neither
  // holds it back. With nothing selected the result is false.
  if (selection == GameCommands::kSelectedBugHouse) return true;
  return game.GetHandholdStep() == 0 && DefenseSelected(selection) &&
         game.IsRuleAllowed(selection == GameCommands::kSelectedGadget ? kRuleNoScrap : kRuleNoMulch);
}
