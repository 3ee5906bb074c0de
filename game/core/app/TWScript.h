#pragma once
// The game's top-level screen state: one state machine, a child of the scene
// root, made by Thornwall::Startup. It owns the big screen objects (the menu
// container with its background, the HUD, the splash and loading-screen
// actors and the loading thread) and runs the entry actions of the seven
// states. Everything else asks it for the current state and asks it for the
// next one (SetNextState(state, 0)); the change takes effect in the script's
// next cycle, inside RootItem::Cycle at the end of Thornwall::Update, so
// GetState answers the old state until then, and of two requests in one
// frame the second wins.
//
// Main thread only; the loading thread runs its own code.
#include <array>
#include <cstdint>

#include "game/core/app/TWLoadThread.h"
#include "game/screens/HUD.h"
#include "game/screens/Menu.h"
#include "game/screens/MoviePlayer.h"
#include "scene/core/Actor.h"
#include "scene/scripts/StateMachine.h"
#include "scene/widgets/FullScreenFader.h"

class Thornwall;

class TWScript : public StateMachine {
 public:
  static constexpr int32_t kSplash = 100;
  static constexpr int32_t kMainMenu = 101;
  static constexpr int32_t kLoading = 102;
  static constexpr int32_t kLevelStart = 103;
  static constexpr int32_t kMovie = 104;
  static constexpr int32_t kPlaying = 105;
  static constexpr int32_t kPaused = 106;

  static constexpr int32_t kSplashPriority = 0x20000000;
  static constexpr int32_t kFaderPriority = 0x7FFFFFFF;
  static constexpr int32_t kFaderDurationMs = 750;

  static constexpr const wchar_t* kMenuName = L"Menu";
  static constexpr const wchar_t* kHudName = L"HUD";
  static constexpr const wchar_t* kFaderName = L"MenuFader";
  static constexpr const wchar_t* kMenuBackgroundAnim = L"mainMenuBackground";
  static constexpr const wchar_t* kLevelLoadFailedText = L"The level could not be loaded.";

  // The members (marked as the script's, Item::MarkAsMemberOf), then the
  // item's name "TWScript". The state is -1 until the first change.
  explicit TWScript(Thornwall& app);
  // Takes its screen objects out of the tree (they are members) and destroys
  // them in reverse order. Does not stop a running loading thread
  // (Thornwall::Shutdown does).
  ~TWScript() override;

  // The entry actions of the state just made current; other states do nothing.
  void EnterState() override;

  // The menu container (the menu screens build their sections under it; the
  // fader cues it by its name, "Menu").
  Menu& GetMenu() { return _menu; }
  Actor& GetMenuBackground() { return _menu.GetBackground(); }
  // "MenuFader": the menu fades in from black on each entry of state 101.
  FullScreenFader& GetMenuFader() { return _menu.GetFader(); }
  HUD& GetHud() { return _hud; }
  Actor& GetSplashActor() { return _splash; }
  Actor& GetLoadingScreen() { return _loadingScreen; }
  TWLoadThread& GetLoadThread() { return _loadThread; }
  // The movie screen (state 104).
  MoviePlayer& GetMoviePlayer() { return _moviePlayer; }

 private:
  // The screen objects, in the order they are taken out of the tree.
  std::array<Item*, 4> Members();
  void EnterMainMenu();
  void EnterLevelStart();
  void EnterPlaying();

  Thornwall& _app;
  // The game's screens and dialogs, with the menu background and fader.
  Menu _menu;
  HUD _hud;
  Actor _splash;
  Actor _loadingScreen;
  MoviePlayer _moviePlayer;
  TWLoadThread _loadThread;
};
