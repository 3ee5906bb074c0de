/*
 * Drives the game from the shell's calls: Startup makes the screen script and starts the loader,
 * Update advances one frame, Render draws the scene root and Shutdown deals with a loader that
 * still runs. Update takes the script from splash to loading to main menu, and while a level is
 * played it hands the game step a limited frame time. Most of the work goes through
 * Collaborators(), which is the application itself unless SetCollaborators names another object.
 * The loader may run on its own thread; the main thread follows it through the counter of finished
 * steps.
 */
#include "game/core/app/Thornwall.h"

#include <algorithm>

#include "game/core/data/GameAudio.h"
#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/units/BugType.h"
#include "game/core/units/DefenseType.h"
#include "game/core/units/EnemyType.h"
#include "platform/system/Files.h"
#include "platform/system/Latin1.h"
#include "platform/system/System.h"
#include "platform/system/Thread.h"
#include "platform/system/Time.h"
#include "platform/system/Debug.h"
#include "scene/core/RootItem.h"
#include "scene/particles/ParticleLibrary.h"
#include "scene/resources/ResourceManager.h"
#include "shell/config/OptionList.h"
#include "shell/input/Event.h"
#include "shell/util/DebugStream.h"
#include "shell/util/FatalError.h"
#include "shell/util/StringUtil.h"

namespace {

// The longest frame the game step is given, seconds.
constexpr double kMaxStep = 1.0 / 30.0;

// The per-user save folder, "<$XDG_DATA_HOME>/Thornwall/", created (mode
// 0700, with its parents) with "profiles/" inside; a folder that cannot be
// made is logged and the path kept.
std::string MakeSaveFolder() {
  const std::string data = plat::GetAppDataFolder();
  // Without a data folder the result is an empty string, and nothing is created.
  if (data.empty()) {
    om::DebugStream() << "Thornwall::Thornwall() - no per-user data folder: profiles cannot be saved";
    return std::string();
  }
  // The trailing slash belongs to the path, so names are appended to it directly. Asking for the
  // inner "profiles" folder creates this one along with it.
  const std::string folder = data + "/Thornwall/";
  if (!plat::MakeDirectories(folder + "profiles")) {
    om::DebugStream() << L"Thornwall::Thornwall() - could not create the folder "
                      << plat::Latin1ToWide(folder) << L"profiles";
  }
  return folder;
}

// The name that the application's member items give as their holder's. Made
// while the first application is made, so it outlives every application.
const std::wstring& HolderName() {
  static const std::wstring name = L"Thornwall";
  return name;
}

}  // namespace

Thornwall::Thornwall() {
  // The scene items are members: they go only with the application.
  for (Item* item : {static_cast<Item*>(&_mouseCursor), static_cast<Item*>(&_versionLabel), &_objectLayer,
                     static_cast<Item*>(&_loadBar), &_handholdLayer, static_cast<Item*>(&_listener)})
    item->MarkAsMemberOf(&HolderName());
  for (Actor& actor : _playFieldActors) actor.MarkAsMemberOf(&HolderName());
  _radiusLayer.GetActor().MarkAsMemberOf(&HolderName());
  _radiusLayer.SetDefenses(&_defenses);
  _toolTips.SetHost(&_toolTipServices);
  _wavesLeft.GetActor().MarkAsMemberOf(&HolderName());
  _enemies.Reserve(kEnemyCapacity);
  _shots.Reserve(kShotReserve);
  // The enemy and shot lists only reserve room, but the bug list starts out holding kBugRecords
  // default records.
  for (int32_t i = 0; i < kBugRecords; ++i) _bugs.Add(Bug());
  _saveFolder = plat::Latin1ToWide(MakeSaveFolder());
  _playFieldActors[0].SetName(L"PlayField");
  _objectLayer.SetName(L"Game Objects Tree");
  // The target is set before the listener joins the tree, so no event can reach it without one.
  _listener.SetTarget(this);
  if (g_pRootItem) g_pRootItem->AddChild(&_listener);
  _handholdLayer.SetName(L"handholdTree");
  _handholdLayer.SetPriority(kHandholdPriority);
}

// The game objects are cleared while the script, with its HUD and menu, still exists; the script
// goes after them. The loading thread is a member of the script, so deleting the script also runs
// that thread's destructor, which stops it if it still runs.
Thornwall::~Thornwall() {
  _tutorials.Free();
  ClearEnemies();
  // The actors of the defenses and effects are the game's, not the tree's.
  ClearDefenses();
  ClearBugs();
  DeleteWmdActor();
  ClearShots();
  ClearAreaEffects();
  ClearEffectSlots();
  ClearCoins();
  FreeAreaEffectDamage();
  // Take the script and the application's items out of the tree before they
  // go (the root outlives the application).
  if (_script) {
    if (Item* parent = _script->GetParent()) parent->DetachChild(_script);
    delete _script;
    _script = nullptr;
  }
  _currentProfile = -1;
  // Cleared only if it still points here, so destroying one application does not wipe the pointer
  // to another.
  if (g_pThornwall == this) g_pThornwall = nullptr;
}

// --- the shell's operations ---------------------------------------------------

void Thornwall::LoadSettings() {
  om::Application::LoadSettings();
  // Set after the base class has loaded its settings, so it replaces whatever value was loaded for
  // this option.
  GetOptions()->SetValue(om::OptionList::kWideScreenSupport, L"yes");
}

void Thornwall::Startup() {
  SetWindowTitle(kTitle, kIconId);
  // Made before the rest because ShowLoadingScreen does nothing without a script, and the loading
  // thread is a member of it.
  _script = new TWScript(*this);
  if (g_pRootItem) g_pRootItem->AddChild(_script);
  if (g_pResourceManager) {
    g_pResourceManager->LoadResourceList(L"cfg/strings.xml:defines");
    g_pResourceManager->LoadResourceList(L"cfg/Resources.xml:appResources");
    g_pResourceManager->LoadResourceList(L"xml\\Menus.XML:menuResources");
  }
  _fullScreenFlag = om::StringToBool(GetOptions()->GetValue(om::OptionList::kFullScreen));
  _highDetail = om::StringToBool(GetOptions()->GetValue(om::OptionList::kHighDetail));
  SetFullScreen(_fullScreenFlag);

  _mouseCursor.SetName(L"MouseCursor");
  _mouseCursor.SetAnim(L"pointer", -1, -1);
  _mouseCursor.SetPriority(kCursorPriority);
  if (g_pRootItem) g_pRootItem->AddChild(&_mouseCursor);

  Collaborators().InitAudioPlayers();
  // Must come before the loader starts: it sets _loadItemsExpected, the number ShowLoadProgress
  // divides by.
  Collaborators().LoadTuning();
  LoadSplash();
  // Sets the count of finished steps to 0, so it has to run before the loader; called later, it
  // would throw away steps already counted.
  ShowLoadingScreen();
  // Takes effect in the first Cycle call. Until then GetState answers -1 and Update takes neither
  // the splash nor the loading branch.
  _script->SetNextState(TWScript::kSplash, 0);

  // Only the exact text "NO!" selects loading on the main thread. A missing string, any other
  // value or a missing resource manager leads to the loading thread.
  const std::wstring threaded = g_pResourceManager ? g_pResourceManager->GetString(L"threaded", L"") : L"";
  if (threaded == L"NO!") {
    Notify(kSyncLoadText);
    RunLoader(false);
    Notify(kSyncLoadDoneText);
  } else if (!_script->GetLoadThread().Start()) {
    // Without a thread the data is still needed: load it here.
    om::DebugStream() << "Thornwall::Startup() - no loading thread, loading on the main thread";
    RunLoader(false);
  }

  _versionLabel.SetName(L"Version Label");
  _versionLabel.SetFontId(L"fntToolTip");
  _versionLabel.SetPosition(om::Point(715, 580));
  _versionLabel.SetText(kVersionText);
  _versionLabel.SetColor(om::Color(255, 255, 255, 255));
  _versionLabel.SetPriority(kVersionPriority);
  if (g_pRootItem) {
    g_pRootItem->AddChild(&_versionLabel);
    g_pRootItem->SetInactive(false);
  }
}

void Thornwall::Update() {
  // Read once for the branches below. A state requested in them is not entered before the Cycle
  // call further down, so each frame handles one of the two states.
  const int32_t state = GetState();
  if (state == TWScript::kSplash || state == TWScript::kLoading) ShowLoadProgress();
  if (state == TWScript::kSplash) {
    if (!StepSplash()) SetNextState(TWScript::kLoading);
  } else if (state == TWScript::kLoading && !_script->GetLoadThread().IsRunning()) {
    // Reached when no loading thread runs any more, which includes the case that the data was
    // loaded on the main thread in Startup. The menu is therefore not built while the loader is
    // still filling its tables.
    if (g_pRootItem) g_pRootItem->DetachChild(&_script->GetLoadingScreen());
    HideLoadingScreen();
    ReleaseSplashImages();
    Collaborators().ShowMainMenu();
    // The fader joins the menu here, ahead of the state change whose entry action starts the fade.
    _script->GetMenu().AddChild(&_script->GetMenuFader());
    SetNextState(TWScript::kMainMenu);
  }

  // Frame times: the scene clock (wrap-safe) and the monotonic counter.
  const int32_t sceneNow = g_pRootItem ? g_pRootItem->GetTime() : 0;
  const int64_t counterNow = plat::QueryPerformanceCounter();
  // On the first frame the previous times are set to the current ones, so both frame times come
  // out as 0 instead of the whole time since the clocks started.
  if (_firstFrame) {
    _firstFrame = false;
    _lastSceneTime = sceneNow;
    _lastCounter = counterNow;
  }
  // Subtracting as unsigned gives the right difference across the wrap of the 32-bit clock: from
  // 0x7FFFFFF0 to 0x80000010 is 0x20, that is 32 ms or 0.032 s. A signed subtraction would
  // overflow there.
  _sceneFrameTime = static_cast<int32_t>(static_cast<uint32_t>(sceneNow) - static_cast<uint32_t>(_lastSceneTime)) / 1000.0;
  // At least 1, so the division below cannot be by zero. A counter that went backwards counts as
  // no time passed.
  const int64_t frequency = std::max<int64_t>(1, plat::QueryPerformanceFrequency());
  _wallFrameTime = static_cast<double>(std::max<int64_t>(0, counterNow - _lastCounter)) / static_cast<double>(frequency);
  _lastSceneTime = sceneNow;
  _lastCounter = counterNow;

  // A scene clock that did not move gives exactly 0.0, and the game step is then left out.
  if (GetState() == TWScript::kPlaying && _sceneFrameTime != 0.0) {
    // The limit applies before the speed factor. A frame of 0.1 s at speed 2 is cut to 1/30 s and
    // then doubled to about 0.067 s, so after a long frame the game falls behind real time instead
    // of jumping ahead.
    Collaborators().GameStep(static_cast<float>(std::min(_sceneFrameTime, kMaxStep) * _gameSpeed));
  }
  if (GetState() == TWScript::kMovie) Collaborators().UpdateMovie();
  // Uses wall time without the limit or the speed factor, so a fade keeps its length at any game
  // speed and goes on while the scene clock stands still.
  Collaborators().UpdateMusicFade(static_cast<float>(_wallFrameTime));
  // Comes after the game step, so a state requested anywhere above is entered within this same
  // frame.
  if (g_pRootItem) g_pRootItem->Cycle();
  om::Application::Update();
}

void Thornwall::Render() {
  if (g_pRootItem) g_pRootItem->Render();
}

void Thornwall::OnBeforeReset() {
  // Only a level being played has to be interrupted; in the other states there is no game to
  // pause.
  if (GetState() != TWScript::kPlaying) return;
  Collaborators().CmdMenu();
  Pause(true, false);
}

void Thornwall::HandleEvent(om::Event& event) {
  const int32_t type = event.GetType();
  // Other active events, those without the mouse bit, leave the cursor as it is.
  if (type == om::kEventActive && (event.ActiveState() & om::kActiveMouse) != 0) {
    if (event.GetParam(0) == 0) {
      HideCursor();
    } else {
      ShowCursor();
    }
  }
  // The state check keeps a pause event from opening the in-game menu over the splash, the main
  // menu or a game already paused.
  if (type == om::kEventPaused && GetState() == TWScript::kPlaying) Collaborators().CmdMenu();
  Kesh3Application::HandleEvent(event);
  DispatchToScene(event);
  // The name entry gets the key after the shell and the scene have handled it, and only in the
  // main menu.
  if (_nameEntryActive && type == om::kEventKeyDown && GetState() == TWScript::kMainMenu) {
    Collaborators().OnEnterNameEdit(event.KeyCode());
  }
}

// Returns at once when nothing is loading. Otherwise the thread gets _loaderStopLimitMs to stop.
// If it does not, it still uses this application's members, so the process is left here rather
// than going on to destroy them under it. A function set with SetLeaveProcess replaces the exit.
void Thornwall::Shutdown() {
  if (!_script) return;
  TWLoadThread& loader = _script->GetLoadThread();
  if (!loader.IsRunning()) return;
  if (loader.Stop(_loaderStopLimitMs)) return;
  om::DebugStream() << "Thornwall::Shutdown() - the loading thread did not stop within " << _loaderStopLimitMs
                    << " ms: leaving without waiting for it";
  if (_leaveProcess) {
    _leaveProcess();
  } else {
    plat::ExitProcess(0);
  }
}

void Thornwall::OnInputBlur() { Kesh3Application::OnInputBlur(); }

void Thornwall::OnInputFocus() { Kesh3Application::OnInputFocus(); }

// The shell's cursor, the flag and the drawn pointer change together here and in ShowCursor;
// changing one alone would let them disagree.
void Thornwall::HideCursor() {
  om::Application::HideCursor();
  _cursorShown = false;
  _mouseCursor.SetVisible(false);
}

void Thornwall::ShowCursor() {
  om::Application::ShowCursor();
  _cursorShown = true;
  _mouseCursor.SetVisible(true);
}


// --- state, collaborators, notices --------------------------------------------

int32_t Thornwall::GetState() const { return _script ? _script->GetState() : -1; }

// Without a script the request is dropped.
void Thornwall::SetNextState(int32_t state) {
  if (_script) _script->SetNextState(state, 0);
}

void Thornwall::SetCollaborators(GameCollaborators* collaborators) {
  // Null puts the application back in charge. The destructor does not delete the object, so it
  // stays the caller's and has to outlive its use here.
  _collaborators = collaborators ? collaborators : this;
}

void Thornwall::SetNotifier(Notifier notifier) { _notifier = std::move(notifier); }

void Thornwall::Notify(const std::wstring& text) {
  // A notifier that was set comes first, even in a headless run. Without one, a headless run
  // writes to the log, so it does not open a message box.
  if (_notifier) {
    _notifier(text);
  } else if (plat::IsHeadless()) {
    om::DebugStream() << L"Notice: " << text;
  } else {
    om::ErrorBox(text);
  }
}

void Thornwall::SetLeaveProcess(std::function<void()> leave) { _leaveProcess = std::move(leave); }

// Each mode is cancelled only if it is open, so a call with nothing open has no effect. TWScript
// calls this on entering the main menu and the pause.
void Thornwall::CancelOpenModes() {
  if (_placementMode != 0) Collaborators().CancelPlacement();
  if (_moveMode != 0) Collaborators().CancelMove();
  if (_wmdPlacement) Collaborators().CancelWmdPlacement();
}

// --- splash, loading screen and loader ----------------------------------------

void Thornwall::ShowLoadingScreen() {
  if (!_script) return;
  _loadItemsDone = 0;
  Actor& screen = _script->GetLoadingScreen();
  screen.SetAnim(L"loadingScreen", -1, -1);
  screen.SetName(L"load screen background");
  screen.SetPriority(kLoadingScreenPriority);
  if (g_pRootItem) g_pRootItem->AddChild(&screen);
  _loadBar.SetPriority(kLoadBarPriority);
  _loadBar.SetPosition(om::Point(208, 314));
  _loadBar.SetAnimEmpty(L"emptyLoadBar");
  _loadBar.SetAnimFull(L"fullLoadBar");
  _loadBar.SetName(L"LoadBar");
  _loadBar.SetPercentage(50);
  if (g_pRootItem) g_pRootItem->AddChild(&_loadBar);
}

void Thornwall::ShowLoadProgress() {
  // Read once, because the loading thread may raise the counter between the test and the
  // calculation.
  const int32_t done = _loadItemsDone.load();
  if (done == 0) return;  // the bar keeps its first 50 per cent
  // Without a usable count from the tuning, the number of loader steps serves, which also rules
  // out a division by zero.
  const int32_t expected = _loadItemsExpected > 0 ? _loadItemsExpected : kLoaderSteps;
  // With 13 of 20 items done the bar shows 65. The clamp is needed because WaveWarning::Init
  // counts items of its own, so the count can pass the expected number. The product is 64-bit, so
  // it cannot overflow.
  const int32_t percentage = std::clamp(static_cast<int32_t>(int64_t{done} * 100 / expected), 0, 100);
  if (percentage != _loadBar.GetPercentage()) _loadBar.SetPercentage(percentage);
}

// Does on the main thread what the loader left undone: the tool tips and the movie screen were
// read in loader steps but join the scene only here.
void Thornwall::HideLoadingScreen() {
  _toolTips.JoinScene();
  // The tutorials are read by now: the help screen pages through their help
  // pages.
  _helpPages.SetSource(&_helpSource);
  if (!_script) return;
  _script->GetMoviePlayer().JoinScene();
  if (g_pRootItem) {
    g_pRootItem->DetachChild(&_script->GetLoadingScreen());
    g_pRootItem->DetachChild(&_loadBar);
  }
  if (!g_pResourceManager) return;
  // Released after the loading screen and the bar have left the tree. FindLoaded passes over a
  // picture that is not loaded.
  for (const wchar_t* id : {L"splashScreen", L"loadingScreen", L"emptyLoadBar", L"fullLoadBar"}) {
    if (Res* loaded = g_pResourceManager->FindLoaded(id)) g_pResourceManager->ReleaseUnlessPerm(loaded);
  }
}

// With checkStop the calling thread's stop request is looked at around each step, so it is for the
// loading thread; the main thread passes false and runs every step.
bool Thornwall::RunLoader(bool checkStop) {
  for (int32_t step = 1; step <= kLoaderSteps; ++step) {
    if (checkStop && om::Thread::StopRequested()) {
      om::DebugStream() << "Thornwall::RunLoader() - stopped before step " << step;
      return false;
    }
    Collaborators().LoadGameDataStep(step);
    // A step that a stop cut short is not counted.
    if (checkStop && om::Thread::StopRequested()) continue;
    StepLoadProgress();
  }
  // Asks once more because a stop during the last step ends the loop without another check at its
  // top. The result is then false, as for a stop during an earlier step.
  return !(checkStop && om::Thread::StopRequested());
}

// --- what the application answers itself --------------------------------------

void Thornwall::InitAudioPlayers() {
  if (g_pGameAudio) g_pGameAudio->InitAudioPlayers();
}

void Thornwall::LoadTuning() {
  TuningValues tuning;
  tuning.Load();
  _misc = tuning.misc;
  _hudTuning = tuning.hud;
  _statBars = tuning.bars;
  _loadItemsExpected = tuning.loadItems;
}

int32_t Thornwall::CurrentDifficulty() const {
  const Profile* current = CurrentProfile();
  // Without a profile, difficulty 2 is used.
  return current ? current->difficulty : 2;
}

float Thornwall::ScaleBySpeedScalar(float value) const { return _misc.SpeedScaled(value, CurrentDifficulty()); }

float Thornwall::ScaleByScoreScalar(float value, int32_t difficulty) const {
  // A negative difficulty stands for the current one. 0 is a real difficulty and is passed on: -1
  // without a profile becomes 2, while 0 stays 0.
  return _misc.ScoreScaled(value, difficulty < 0 ? CurrentDifficulty() : difficulty);
}

void Thornwall::ShowMainMenu() {
  if (_script) _script->GetMenu().ShowMainMenu();
}

void Thornwall::UpdateMovie() {
  if (_script) _script->GetMoviePlayer().Update();
}
void Thornwall::UpdateMusicFade(float wallSeconds) {
  if (g_pGameAudio) g_pGameAudio->UpdateMusicFade(wallSeconds);
}
void Thornwall::ResetNames() { _names.ResetUsed(); }
void Thornwall::CheckWaveTrigger(int32_t level, int32_t wave) { _tutorials.CheckWaveTrigger(level, wave); }
void Thornwall::CheckFirstBudTrigger(int32_t level) { _tutorials.CheckFirstBudTrigger(level); }
int32_t Thornwall::CurrentWave() { return _level.currentWave; }
int32_t Thornwall::WaveCount() { return _level.waveCount; }
int32_t Thornwall::HighestLevelReached() {
  const Profile* current = CurrentProfile();
  // -1 keeps a missing profile apart from one whose highest level is 0, the value
  // TWScript::EnterPlaying tests for.
  return current ? current->highestLevel : -1;
}

// Does one numbered piece of the loading, possibly on the loading thread, so the pieces that
// belong to the scene are left to HideLoadingScreen. A number without a branch, such as 1, loads
// nothing, but RunLoader still counts it.
void Thornwall::LoadGameDataStep(int32_t step) {
  if (step == 2 && g_pGameAudio) {
    // The sounds, then the loading theme at once (handed to the main thread
    // when this runs on the loading thread).
    g_pGameAudio->LoadAudioXml();
    g_pGameAudio->PlayAudio(L"sf_loadTheme");
    return;
  }
  if (step == 3) {
    // The tool-tip texts and box; the box joins the scene on the main thread.
    _toolTips.Load();
    return;
  }
  if (step == 4) {
    // The lab's upgrades; the game reads their data values by bit.
    _labTable.Load();
    for (int32_t i = 0; i < LabUpgradeTable::kUpgrades; ++i) {
      const LabUpgrade& upgrade = _labTable.At(i);
      // An upgrade whose bit is 0 sets no data value.
      if (upgrade.bit != 0) SetLabUpgradeData(upgrade.bit, upgrade.data);
    }
    return;
  }
  if (step == 5) {
    _tutorials.Load();
    return;
  }
  if (step == 6) {
    // The movie script (its screen joins the scene on the main thread), then
    // the level-object templates.
    if (_script) _script->GetMoviePlayer().LoadScript();
    _level.LoadTemplates();
    return;
  }
  // Without a resource manager everything from step 7 on is left out, the unit types and the
  // radius layer included.
  if (!g_pResourceManager) return;
  switch (step) {
    case 7:
      g_pResourceManager->LoadResourceList(L"xml\\Menus.XML:ingameMenuResources");
      break;
    case 8:
      g_pResourceManager->LoadResourceList(L"xml\\Menus.XML:HUDResources");
      break;
    case 9:
      // The callback given to WaveWarning::Init below adds to the progress count during this step,
      // so the bar can move before the step is over. RunLoader then counts the step itself as
      // well.
      g_pResourceManager->LoadResourceList(L"xml/menus.xml:handholdResources");
      // The HUD's stat-bar segments take their pictures when the HUD is
      // built, on the main thread: the loader touches nothing that is drawn.
      WaveWarning::Init(g_pResourceManager, [this] { StepLoadProgress(); });
      break;
    case 10:
      // The effects, then the unit readers.
      ParticleLibrary::Instance().Load(L"xml/Particles.xml");
      LoadDefenseTypes();
      LoadEnemyTypes();
      LoadBugTypes();
      break;
    case 11:
      PreloadRadiusLayer();
      break;
    default:
      break;
  }
}
