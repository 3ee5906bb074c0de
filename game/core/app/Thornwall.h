#pragma once
// The game's application: the shell's application (main loop, window,
// display, options) and the container of the whole game state. Made once by
// CreateApplication (game/core/app/GameSingletons.h) after the framework's
// singletons; the shell then calls LoadSettings, Init and Startup, and from
// then on Update, HandleEvent and Render once per pass of the main loop, and
// Shutdown after the loop before it deletes the application.
//
// The calls into the parts of the game that other classes do (menu screens,
// HUD, level, profiles, audio, loader steps) go through one
// GameCollaborators object: the application itself, or a test's stand-in.
//
// Main thread only, apart from what the loading thread does between Startup
// and its end (RunLoader).
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "game/core/combat/AreaEffect.h"
#include "game/core/combat/EffectSlot.h"
#include "game/core/combat/Shot.h"
#include "game/core/data/StableList.h"
#include "game/core/units/Bug.h"
#include "game/core/units/Defense.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/NameList.h"
#include "game/core/units/ProjectileType.h"
#include "game/core/app/GameCollaborators.h"
#include "game/core/app/GameCommands.h"
#include "game/core/app/SplashImage.h"
#include "game/core/data/GrowArray.h"
#include "game/core/data/StableList.h"
#include "game/core/board/Level.h"
#include "game/screens/FlyingCoin.h"
#include "game/screens/HUD.h"
#include "game/screens/HelpPages.h"
#include "game/screens/TutorialHelpSource.h"
#include "game/screens/LabUpgradeTable.h"
#include "game/screens/RadiusLayer.h"
#include "game/core/data/MiscSettings.h"
#include "game/core/play/Profile.h"
#include "game/core/app/ThornwallNode.h"
#include "game/screens/ToolTipBox.h"
#include "game/screens/TutorialManager.h"
#include "game/screens/WavesLeftNotice.h"
#include "scene/app/Kesh3Application.h"
#include "scene/core/Actor.h"
#include "scene/core/Item.h"
#include "scene/widgets/CursorActor.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/ProgressBar.h"

class BugHouse;
class Cycler;
class MoviePlayer;
class TWScript;
struct EffectEvent;

class Thornwall : public Kesh3Application, public GameCollaborators, public GameCommands {
 public:
  static constexpr int32_t kIconId = 101;
  static constexpr const wchar_t* kTitle = L"Thornwall";
  static constexpr int32_t kCursorPriority = 0x7FFF0000;
  static constexpr int32_t kVersionPriority = 0x10000001;
  static constexpr int32_t kHandholdPriority = 0x1FFFFC18;
  static constexpr int32_t kLoadingScreenPriority = 0x10000000;
  static constexpr int32_t kLoadBarPriority = 0x10000001;
  static constexpr int32_t kEffectSlots = 128;
  static constexpr int32_t kProfiles = 6;
  static constexpr int32_t kEnemyCapacity = 256;
  static constexpr int32_t kBugRecords = 32;
  static constexpr int32_t kDrawOrderBackground = 0;
  // How long Shutdown waits for the loading thread to stop.
  static constexpr uint32_t kLoaderStopLimitMs = 3000;
  static constexpr const wchar_t* kVersionText = L"Version: 1.0";
  static constexpr const wchar_t* kSyncLoadText =
      L"Asset will be loaded synchronously. This may take a few minutes. Click OK to continue.";
  static constexpr const wchar_t* kSyncLoadDoneText = L"Assets loaded. Click OK to continue.";

  // Shows a notice and returns once it was seen.
  using Notifier = std::function<void(const std::wstring&)>;

  // The members in outline order; then the save folder and its "profiles/"
  // (see SaveFolder), the names of the play-field actor, the object layer
  // and the hand-hold layer.
  Thornwall();
  // Releases the game's state, deletes the state script (taking the items it
  // and the application put into the scene out of the tree) and sets the
  // current profile to -1. The other singletons are not deleted.
  ~Thornwall() override;

  // The shell's operations.
  void Update() override;
  void Render() override;
  void LoadSettings() override;
  void OnBeforeReset() override;
  void HandleEvent(om::Event& event) override;
  void Shutdown() override;
  void OnInputBlur() override;
  void OnInputFocus() override;
  void HideCursor() override;
  void ShowCursor() override;
  // The pointer on the play field: placement preview and drag threshold
  // (the event listener calls it; the shell never does; GameCommands too).
  // Empty until the play-field modes are built.
  void OnMouseMove(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                   int32_t h) override;
  void Startup() override;

  // GameCollaborators: what the application answers itself. Parts of the
  // game that are not built yet leave their call empty (or answer the value
  // a game without them has).
  void InitAudioPlayers() override;
  void LoadTuning() override;
  void ShowMainMenu() override;
  void GameStep(float seconds) override;
  void UpdateMovie() override;
  void UpdateMusicFade(float wallSeconds) override;
  // CmdMenu is one of the commands (below).
  void OnEnterNameEdit(int32_t keySymbol) override;
  void CancelPlacement() override;
  void CancelMove() override;
  void CancelWmdPlacement() override;
  bool LoadLevel(const std::wstring& path) override;
  void ClearLevel() override;
  void SetupPlayField() override;
  void BuildHud() override;
  void RestoreGame() override;
  void UpdateShopButtons() override;
  void ShowBedPanel() override;
  void ShowGadgetPanel() override;
  void ShowPlantPanel() override;
  void ShowBugPanel() override;
  void DeployWmd(int32_t x, int32_t y) override;
  void CheckFirstBudTrigger(int32_t level) override;
  void ShowWavesLeft(int32_t wave, int32_t waves) override;
  void PrepareWaveWarning() override;
  void ResetNames() override;
  void CheckWaveTrigger(int32_t level, int32_t wave) override;
  int32_t CurrentWave() override;
  int32_t WaveCount() override;
  int32_t HighestLevelReached() override;
  void LoadGameDataStep(int32_t step) override;

  // Splash and loading screen (ThornwallSplash.cpp). LoadSplash reads
  // splash\splash.XML; without images the splash ends in its first step.
  void LoadSplash();
  // One frame of the splash sequence: false once it has ended (or there was
  // none).
  bool StepSplash();
  void ReleaseSplashImages();
  const GrowArray<SplashImage>& GetSplashImages() const { return _splashImages; }
  // The phase of the current splash image: 0 fading in, 1 holding, 2 fading
  // out, -1 none or ended.
  int32_t GetSplashPhase() const { return _splashPhase; }
  // Reads a splash sequence from XML text (what LoadSplash does with the
  // file); tests and the fuzzer use it.
  void ReadSplash(const std::string& text);
  // The most pictures a splash sequence shows; later entries are skipped.
  static constexpr int32_t kMaxSplashImages = 32;
  void ShowLoadingScreen();
  void HideLoadingScreen();

  // Runs the loader's steps in order on the calling thread, counting each
  // (StepLoadProgress); with checkStop, stops before a step once the thread's
  // stop was requested (the long readers stop inside too, and a step cut
  // short is not counted). True when every step ran.
  bool RunLoader(bool checkStop);
  // One more item loaded (any thread). The main thread shows the count on
  // the load bar (ShowLoadProgress).
  void StepLoadProgress() {
    const int32_t done = ++_loadItemsDone;
    if (_loadProgressObserver) _loadProgressObserver(done);
  }
  // Runs on the loader's thread after each item with the count so far (for
  // tests; set it before Startup).
  void SetLoadProgressObserver(std::function<void(int32_t)> observer) { _loadProgressObserver = std::move(observer); }
  // The bar's percentage: items done x 100 / items expected, 0 to 100.
  void ShowLoadProgress();

  // Where the calls of GameCollaborators go (the application itself unless a
  // test set another); null puts the application back.
  void SetCollaborators(GameCollaborators* collaborators);
  GameCollaborators& Collaborators() { return *_collaborators; }
  // The notices of the synchronous loading path and of a failed level start:
  // the error box in a window, the debug output when headless, unless set.
  void SetNotifier(Notifier notifier);
  void Notify(const std::wstring& text);
  // What Shutdown does when the loading thread did not stop in time, after
  // its debug line: end the process (without waiting for the thread) unless
  // set otherwise.
  void SetLeaveProcess(std::function<void()> leave);
  // How long Shutdown waits for the loading thread (kLoaderStopLimitMs
  // unless set).
  void SetLoaderStopLimit(uint32_t milliseconds) { _loaderStopLimitMs = milliseconds; }

  TWScript* GetScript() const { return _script; }
  // The state script's current state; -1 before Startup.
  int32_t GetState() const override;
  void SetNextState(int32_t state);

  CursorActor& GetMouseCursor() { return _mouseCursor; }
  Label& GetVersionLabel() { return _versionLabel; }
  Item& GetObjectLayer() { return _objectLayer; }
  Item& GetHandholdLayer() { return _handholdLayer; }
  ProgressBar& GetLoadBar() { return _loadBar; }
  ThornwallNode& GetListener() { return _listener; }
  Actor& GetPlayFieldActor() { return _playFieldActors[0]; }
  // The per-user save folder ($XDG_DATA_HOME/Thornwall/, with "/" at the end;
  // empty when no per-user folder exists) and its "profiles/" folder.
  const std::wstring& SaveFolder() const { return _saveFolder; }
  std::wstring ProfileFolder() const { return _saveFolder.empty() ? std::wstring() : _saveFolder + L"profiles/"; }

  // Frame times of the last Update, seconds: the scene clock's and the
  // wall clock's (monotonic). Both 0 in the first frame.
  double LastSceneFrameTime() const { return _sceneFrameTime; }
  double LastWallFrameTime() const { return _wallFrameTime; }

  // Game state the screens and the level change.
  float GetGameSpeed() const { return _gameSpeed; }
  void SetGameSpeedValue(float speed) { _gameSpeed = speed; }
  int32_t GetCurrentProfile() const { return _currentProfile; }
  void SetCurrentProfile(int32_t profile) { _currentProfile = profile; }
  int32_t GetCurrentLevel() const { return _currentLevel; }
  void SetCurrentLevel(int32_t level) { _currentLevel = level; }
  Level& GetLevel() { return _level; }
  // The level file the next level start loads (the level's path).
  const std::wstring& GetLevelPath() const { return _level.levelFilePath; }
  void SetLevelPath(const std::wstring& path) { _level.levelFilePath = path; }
  GrowArray<Bug>& GetBugs() { return _bugs; }
  int32_t GetEnemiesAlive() const { return _enemiesAlive; }
  int32_t GetPlacementMode() const override { return _placementMode; }
  void SetPlacementMode(int32_t kind) { _placementMode = kind; }
  int32_t GetMoveMode() const override { return _moveMode; }
  void SetMoveMode(int32_t kind) { _moveMode = kind; }
  bool GetWmdPlacement() const override { return _wmdPlacement; }
  void SetWmdPlacement(bool on) { _wmdPlacement = on; }
  bool GetBetweenWaves() const override { return _betweenWaves; }
  void SetBetweenWaves(bool between) { _betweenWaves = between; }
  int32_t GetHandholdStep() const override { return _handholdStep; }
  void SetHandholdStep(int32_t step) { _handholdStep = step; }
  bool GetNameEntryActive() const { return _nameEntryActive; }
  void SetNameEntryActive(bool active) { _nameEntryActive = active; }
  bool GetFullScreen() const { return _fullScreenFlag; }
  bool GetHighDetail() const { return _highDetail; }
  bool GetSubtitles() const { return _subtitles; }
  int32_t GetMoney() const { return _money; }
  int32_t GetLoadItemsDone() const { return _loadItemsDone.load(); }
  // The steps that fill the load bar (the tuning value "loadItems").
  int32_t GetLoadItemsExpected() const { return _loadItemsExpected; }

  // --- Enemies: the enemy list and what the pests reach of the game ------
  // The records of the running wave, in wave order; they never move while
  // they live (links to them are handles).
  StableList<Enemy>& GetEnemies() { return _enemies; }
  // Appends a copy of a spawned record (Enemy::AddTo).
  Enemy& AddEnemy(const Enemy& record);
  // Deletes every record's actors and empties the list (no counter changes).
  void ClearEnemies();
  // The pests on the field: Enemy::Remove lowers it, the spawner raises it.
  void AddEnemiesAlive(int32_t delta) { _enemiesAlive += delta; }
  int32_t GetLevelKills() const { return _levelKills; }
  void AddLevelKill() { ++_levelKills; }
  // The player's forced target (a clicked enemy), the hovered and the
  // selected enemy: handles into the enemy list, null for none.
  RecordHandle GetForcedTarget() const { return _forcedTarget; }
  void SetForcedTargetHandle(RecordHandle target) { _forcedTarget = target; }
  RecordHandle GetHoverEnemy() const { return _hoverEnemy; }
  void SetHoverEnemy(RecordHandle enemy) { _hoverEnemy = enemy; }
  RecordHandle GetSelectedEnemy() const { return _selectedEnemy; }
  void SetSelectedEnemy(RecordHandle enemy) { _selectedEnemy = enemy; }
  // What a pest leaving the field releases: the forced target and the
  // selection when its leader is the forced target (the target marker
  // hides), and every hover, selection or forced target on the pest or on a
  // segment it leads.
  void ReleaseEnemy(const Enemy& enemy);
  // The selection marker "Glowy Aura".
  Actor& GetTargetMarker() { return _playFieldActors[3]; }
  // Money: delta is added when the result is neither negative nor beyond
  // the int range (true), and the shop's buttons and the money roller are
  // refreshed; else nothing changes (false).
  bool AddMoney(int32_t delta);
  void SetMoney(int32_t money) { _money = money; }
  // Decorative coins thrown from (x, y) into the coin list; only with high
  // detail on.
  void SpawnCoins(int32_t count, float x, float y, float height);
  // Lab points of the current profile; counted for the level unless
  // uncounted. In play the lab button's label shows the new total.
  void AddManna(int32_t labPoints, bool uncounted);
  // An owned lab upgrade (any bit of mask); none while the running
  // challenge forbids global upgrades.
  static constexpr int32_t kRuleNoGlobalUpgrades = 27;
  bool HasUpgrade(uint32_t mask) const;
  // The game speed (0.25, 1 or 4) and everything animated re-timed for it:
  // effect slots, defenses, enemies, bugs, area-effect layers, coins.
  void SetGameSpeed(float speed);
  void SetOwnedUpgrades(uint32_t bits) { _ownedUpgrades = bits; }
  // The data value of the lab upgrade of mask's lowest bit (1 until the lab
  // table sets it).
  float LabUpgradeData(uint32_t mask) const;
  void SetLabUpgradeData(uint32_t mask, float data);
  // (SpawnEffect: with the effect pool, below.)
  // A running cycle's new length, keeping its phase within the current loop.
  static void RetimeAnimation(Cycler* cycler, int32_t durationMs);
  void SetHighDetail(bool on) { _highDetail = on; }
  // --- end of the enemies' block --------------------------------------------

  // The tuning values (cfg/Resources.xml, "Miscellaneous"), read by
  // LoadTuning. The HUD's values and the stat-bar layout wait here for the
  // HUD, which takes them when it is built.
  const MiscSettings& GetMiscSettings() const { return _misc; }
  const HudTuning& GetHudTuning() const { return _hudTuning; }
  const StatBarLayout& GetStatBarLayout() const { return _statBars; }
  // value × the speed scalar of the current profile's difficulty.
  float ScaleBySpeedScalar(float value) const;
  // value × the score scalar of the difficulty; a negative difficulty means
  // the current profile's.
  float ScaleByScoreScalar(float value, int32_t difficulty) const;
  // The current profile's difficulty, 0 (very easy) to 4 (very hard); normal
  // (2) while no profile is current.
  int32_t CurrentDifficulty() const;

  // --- Challenges: what a running challenge changes (ThornwallChallenges.cpp) ---
  // The enemy health scalar of a difficulty (0 to 4; others take the
  // nearest); a challenge puts its own in place of the normal one while it
  // runs.
  float GetHealthScalar(int32_t difficulty) const;
  void SetHealthScalar(int32_t difficulty, float scalar);
  // --- end of the challenges' block ------------------------------------------

 // --- Units and combat: projectile kinds, defenses, shots, area effects, the
  // effect pool, targets, hits, creature names (ThornwallDefenses.cpp,
  // ThornwallEffects.cpp, ThornwallTargets.cpp) ---------------------------

  // Every projectile kind the unit files declare; entries never move.
  StableList<ProjectileType>& GetProjectileTypes() { return _projectileTypes; }
  // The placed defenses, in placing order; records never move while they
  // live, and links to them are checked handles.
  StableList<Defense>& GetDefenses() { return _defenses; }
  // Shots in flight and the live area effects.
  GrowArray<Shot>& GetShots() { return _shots; }
  GrowArray<AreaEffectType>& GetAreaEffects() { return _areaEffects; }
  NameList& GetNames() { return _names; }

  // One frame of every defense, in list order, with the scaled frame time
  // (the game step calls it).
  void UpdateDefenses(float dt);
  // A new defense of the kind at the point, facing the nearest path; its
  // record, or null for a kind outside 1 to 13.
  Defense* AddDefense(int32_t kind, const om::Point& position);
  // Takes a defense off the field (its shots forget it, its effect, its
  // actors, its name, its ring on the radius layer) and frees its record:
  // every handle to it reads null from then on. A null handle means the
  // selection.
  void RemoveDefense(RecordHandle defense);
  // Every defense taken off the field, the list emptied.
  void ClearDefenses();

  // The defense the HUD shows, the one under the pointer, the plant being
  // transplanted: checked handles, null when none.
  RecordHandle GetSelectedDefense() const { return _selectedDefense; }
  // (SelectDefense: with the play field's block.)
  RecordHandle GetHoverDefense() const { return _hoverDefense; }
  void SetHoverDefense(RecordHandle defense) { _hoverDefense = defense; }
  RecordHandle GetTransplantSource() const { return _transplantSource; }
  void SetTransplantSource(RecordHandle defense) { _transplantSource = defense; }
  // (ClearSelection, below with the listener's calls, lets go of the
  // selected defense.)

  // (Lab upgrades: HasUpgrade and LabUpgradeData, with the enemies' block.)

  // The enemy a handle names, null when it is gone; an enemy's handle.
  Enemy* GetEnemy(RecordHandle enemy);
  RecordHandle EnemyHandle(const Enemy* enemy);
  // What shooters ask of an enemy: whether it may be shot at (alive, on the
  // field), its kind, and how fast it moves along its path (pixels per
  // second, with its slowing).
  bool IsEnemyTargetable(const Enemy& enemy) const;
  int32_t EnemyKind(const Enemy& enemy) const;
  float EnemyPathSpeed(const Enemy& enemy) const;
  // A hit's damage, splash, poison and slowing on the enemy; true when it
  // killed it.
  bool ApplyHit(const AreaEffectDamage& stats, Enemy& enemy, bool direct, float scale);

  // The effect pool. An effect starts at its owner's position (it does not
  // follow it) and lives until it finishes, is killed or evicted.
  EffectSlot* GetEffectSlots() { return _effectSlots; }
  int32_t SpawnEffect(const EffectEvent& event, Actor* owner);
  int32_t SpawnEffectById(int32_t effectId, int32_t priority);
  int32_t FindEffectSlot(int32_t priority);
  void KillEffectSlot(int32_t slot);
  // Whether the slot still holds an effect of that priority.
  bool EffectSlotHolds(int32_t slot, int32_t priority) const;
  // Finished effects are killed; the others age by dt.
  void UpdateEffectSlots(float dt);
  void ClearEffectSlots();
  // (RetimeAnimation: with the enemies' block.)
  // --- end of units and combat --------------------------------------------

  // --- Targeting: the shooters' enemy searches and the forced target
  // (ThornwallTargets.cpp) -------------------------------------------------
  // The best enemy for a shooter at the position within the squared range in
  // the order of its stats' target method (the forced target first when it
  // is in reach and can be hurt), then the next ones of the same search;
  // null when none is left. One search runs at a time: FindFirstTarget
  // starts it again.
  Enemy* FindFirstTarget(const UnitLevelStats& stats, const float position[2], float rangeSquared);
  Enemy* FindNextTarget(const UnitLevelStats& stats, const float position[2], float rangeSquared);
  // True when a search passes the enemy over: gone or dead (or its leader
  // off the field), the forced target, outside the field (x 112..800, y
  // 0..600), or the stats do no damage to its kind (flying or ground).
  bool IsUntargetable(const Enemy& enemy, const UnitLevelStats& stats) const;
  // The player's forced target: the selection goes, the enemy's health bar
  // shows (not a body segment's), the pest panel and the target marker on it.
  void SetForcedTarget(Enemy* enemy);
  // No forced target, the marker hidden (the selection's clearing, each
  // wave's end and the level's end call it).
  void ClearForcedTarget();
  // The HUD's pest panel; nothing until the HUD is built.
  void ShowPestPanel();
  // --- end of targeting ----------------------------------------------------

  // --- Shots and hits (ThornwallTargets.cpp) -------------------------------
  // Room the shot list has from the start, so that a busy field adds shots
  // without growing it.
  static constexpr int32_t kShotReserve = 512;
  // One frame of the shots in flight, in list order: each moves, and the
  // first living enemy it touches (the projectile's radius squared plus the
  // enemy's size term) or its arrival at the aim makes its impact.
  void UpdateShots(float dt);
  // A shot's impact: the direct hit on the enemy of that index (-1 none),
  // its splash around the shot, the impact sound of the shooter's kind, the
  // flight effect stopped and the Hit effect started; the shot leaves.
  void ShotImpact(int32_t shot, int32_t enemy);
  // Takes one shot out of the list with its images; every shot.
  void RemoveShot(int32_t shot);
  void ClearShots();
  // --- end of shots and hits -----------------------------------------------

  // --- Area effects: the lingering clouds (ThornwallAreaEffects.cpp) ------
  // A live copy of the template centred on (x, y): its layers in the object
  // layer, its Spawn and Constant effects started at `at`; the copy's record
  // (valid until the list changes).
  AreaEffectType* SpawnAreaEffect(const AreaEffectType& effect, float x, float y, Actor* at);
  // Takes one live effect (its layers) out of the list; every one.
  void RemoveAreaEffect(int32_t index);
  void ClearAreaEffects();
  // One frame of every live effect: damage within its reach while time is
  // left, then the Done effect and half a second of fade, then removal.
  void UpdateAreaEffects(float dt);
  // --- end of area effects -------------------------------------------------

  // --- Bugs, bug houses and the super weapon (ThornwallBugs.cpp) ----------
  // The bug a handle names (an active record of the same serial), or null;
  // a bug's handle (null for a record not of the list).
  Bug* GetBug(RecordHandle bug);
  const Bug* GetBug(RecordHandle bug) const;
  RecordHandle BugHandle(const Bug& bug) const;
  // The next record not in play, searching on from the last one taken; null
  // when all 32 are in play.
  Bug* TakeFreeBug();
  // One frame of every bug, in list order (the game step).
  void UpdateBugs(float dt);
  // Every bug's cycle retimed for a game speed (the game speed's change).
  void SetBugsAnimationSpeed(float gameSpeed);
  // Every bug taken out of play; the records stay.
  void ClearBugs();
  // The bugs' health bars with the status display: shown (once out of their
  // release delay) or hidden; the selected bug's always shows.
  void ShowBugHealthBars(bool on);
  // The selected bug and the selected level object (a bug house); the
  // selection's own operations set them.
  RecordHandle GetSelectedBug() const { return _selectedBug; }
  void SetSelectedBug(RecordHandle bug) { _selectedBug = bug; }
  LevelObj* GetSelectedObject() const { return _selectedObject; }
  void SetSelectedObject(LevelObj* object) { _selectedObject = object; }
  // The super weapon: the widow, aimed like a placement and dropped by a
  // click on the field. A deployment with no free bug record is refused
  // before anything is paid (false).
  bool DeployWmd(float x, float y);
  // The widow's price and pause (level 0 of kind 6), with the house discount.
  int32_t WmdPrice() const;
  // Sets level action flag i (0 to 6).
  void SetLevelActionFlag(int32_t i) {
    if (i >= 0 && i < 7) _levelActionFlags[i] = 1;
  }
  // The bug house of the summon buttons 0 to 2 (level objects 0 to 2), or
  // null when that object is no bug house.
  BugHouse* HouseAt(int32_t index);
  // --- end of the bugs' block ----------------------------------------------

  // --- Commands and the event listener's calls ----------------------------
  // The commands of the command table (GameCommands.h, CommandTable.h), in
  // ThornwallCommands.cpp. A command whose screen is not built yet has an
  // empty body until then. CmdMenu also answers GameCollaborators.
#define THORNWALL_OVERRIDE_PLAIN(name) void name() override;
#define THORNWALL_OVERRIDE_INDEXED(name) void name(int32_t index) override;
#define THORNWALL_OVERRIDE_STEP(name) void name(float step) override;
  THORNWALL_PLAIN_COMMANDS(THORNWALL_OVERRIDE_PLAIN)
  THORNWALL_INDEXED_COMMANDS(THORNWALL_OVERRIDE_INDEXED)
  THORNWALL_STEP_COMMANDS(THORNWALL_OVERRIDE_STEP)
#undef THORNWALL_OVERRIDE_PLAIN
#undef THORNWALL_OVERRIDE_INDEXED
#undef THORNWALL_OVERRIDE_STEP

  // What else the listener calls and reads (ThornwallInput.cpp). Until the
  // play-field modes, the HUD, the tool tips, the movie player and the
  // options screen are built, these do nothing: nothing is selected.
  // IsRuleAllowed asks the challenge list. GetState, the mode getters, OnMouseMove
  // and the Cancel* operations above answer GameCommands as well.
  int32_t GetSelection() const override;
  Item* GetHudTree() override;
  bool IsRuleAllowed(int32_t rule) override;
  void OnFieldClick(int32_t x, int32_t y) override;
  void OnFieldRightClick(int32_t x, int32_t y) override;
  void OnFieldRelease(int32_t x, int32_t y) override;
  void ClearSelection() override;
  void FertilizeSelectedDefense() override;
  void UpgradeSelectedDefense() override;
  void UpgradeSelectedBugHouse() override;
  void PreviewUpgradeStats() override;
  void PreviewFertilizeStats() override;
  void ShowDefenseStats() override;
  void ShowBugHousePanel() override;
  void ShowDestroyDialog() override;
  void ShowToolTip(int32_t id) override;
  void HideToolTip() override;
  void ToggleMovieSize() override;
  void EndMovie() override;
  void SetMusicVolumeFromSlider(float value) override;
  void SetSoundVolumeFromSlider(float value) override;
  void SetVoiceVolumeFromSlider(float value) override;
  // Where the listener's events go (the application itself unless a test
  // set another); null puts the application back.
  void SetCommandTarget(GameCommands* target) { _listener.SetTarget(target ? target : this); }
  // --- end of the commands and the event listener's calls -----------------

  // --- Menu screens and the menu and in-game commands ---------------------
  // The profiles, the displays and the level flow that the menu screens
  // (game/screens/Menu.h) and the command bodies (ThornwallCommands.cpp,
  // ThornwallLevelCommands.cpp) read and change.
  Profile& GetProfile(int32_t slot) { return _profiles[slot >= 0 && slot < kProfiles ? slot : 0]; }
  // The current profile's record; null while none is current.
  Profile* CurrentProfile() {
    return _currentProfile >= 0 && _currentProfile < kProfiles ? &_profiles[_currentProfile] : nullptr;
  }
  const Profile* CurrentProfile() const {
    return _currentProfile >= 0 && _currentProfile < kProfiles ? &_profiles[_currentProfile] : nullptr;
  }
  uint32_t GetOwnedUpgrades() const { return _ownedUpgrades; }
  void SetSubtitles(bool on) { _subtitles = on; }
  bool GetStatusDisplay() const { return _statusDisplay; }
  bool GetRadiusDisplay() const { return _radiusDisplay; }
  // Stores the flag and shows or hides the health bars (enemies but body
  // segments, bugs; the selected bug's always).
  void SetStatusDisplay(bool on);
  // Stores the flag and shows or hides the defenses' level indicators (the
  // selected defense's always), the radius layer and the bug houses'
  // indicators.
  void SetRadiusDisplay(bool on);
  bool GetLastLevelWon() const { return _lastLevelWon; }
  void SetLastLevelWon(bool won) { _lastLevelWon = won; }
  uint8_t GetLevelActionFlag(int32_t i) const { return i >= 0 && i < 7 ? _levelActionFlags[i] : 0; }
  // The movie player's current movie on the movies screen.
  int32_t GetMovieIndex() const;
  // The name and the waves text of level index (0 to 14) from the level
  // descriptions; false for any other index.
  bool FindLevelInfo(int32_t index, std::wstring& name, std::wstring& waves) const;
  // Empties the hand-hold layer and takes it out of the scene.
  void RemoveHandhold();
  // The wave start of the ready command (ThornwallStep.cpp): the current
  // wave built into the enemy list, the between-waves flag cleared, the ready
  // button slides away, the health bars shown when the status display is on
  // (segments keep theirs hidden).
  void StartWave();
  // The play-field modes and the selection's operations the commands start;
  // each does nothing until its part of the game is built.
  void BeginPlacement(int32_t kind);
  void BeginWmdPlacement();
  // The selected gadget carried, the selected plant's bud transplanted.
  void BeginMoveDefense();
  void PickUpObject();
  // The refund of the selected defense (Defense::Salvage(true)) or bug
  // house (BugHouse::Salvage); the selection is dropped.
  int32_t SalvageSelectedDefense();
  int32_t SalvageSelectedBugHouse();
  // --- end of the menu screens and commands --------------------------------

  // --- Player profiles, the profile screens and the options screen --------
  // What the profile records (game/core/play/Profile.h) read and change in
  // the application besides the records themselves (above), and the options
  // screen's knob positions (ThornwallProfiles.cpp, ThornwallOptions.cpp).
  uint8_t GetFirstBudHint() const { return _firstBudHint; }
  void SetFirstBudHint(uint8_t hint) { _firstBudHint = hint; }
  // The save of the game step: at a wave end (keepGame) and at a won level
  // (not keepGame), outside a challenge and only with a current profile.
  // False when nothing was written.
  bool AutosaveProfile(bool keepGame);
  // Puts the named knobs ("musicSlider", "soundSlider") where the stored
  // volumes are; the voice has no knob.
  void RefreshVolumeSliders(bool music, bool sound, bool voice);
  // The options screen's check marks and knobs from the choices (the screen's
  // builder calls it).
  void ShowOptionChoices();
  // A slider's value-changed event: its data2 is -1 when the knob was set by
  // the program (SetValue), which changes no volume.
  static constexpr int32_t kSliderSetByProgram = -1;
  // The menu screens the profile and options commands open.
  enum class MenuScreen { kNone, kMainMenu, kPlayerMenu, kEnterNameDialog, kDeleteDialog, kInGameMenu };
  // The screen the last of those commands opened.
  MenuScreen LastMenuScreen() const { return _lastMenuScreen; }
  // The tree the menu screens' items are looked up in (null before Startup).
  Item* MenuItems();
  // --- end of the profiles and the options screen --------------------------

  // --- Tool tips, tutorials and wave warnings -------------------------------
  // The one tool-tip box (game/screens/ToolTipBox.h): loaded by the loader's
  // third step, shown and hidden by the listener (ShowToolTip, HideToolTip).
  ToolTipBox& GetToolTips() { return _toolTips; }
  // The waves-left notice (game/screens/WavesLeftNotice.h), in the object
  // layer from its first showing on. ShowWavesLeft and FadeWavesLeft (the
  // collaborators' calls) pick its picture for the coming wave and run it on
  // by a frame of unscaled time.
  WavesLeftNotice& GetWavesLeft() { return _wavesLeft; }
  // The tutorial pages (game/screens/TutorialManager.h): read by the loader's
  // fifth step, opened at the wave moments (CheckWaveTrigger) and by the first
  // bud of a profile (CheckFirstBudTrigger), walked by commands 151, 158-160.
  TutorialManager& GetTutorials() { return _tutorials; }
  // The enemies the level has counted so far (the results screen's count).
  int32_t GetLevelEnemies() const { return _levelEnemies; }
  // --- end of the tool tips, tutorials and wave warnings ---------------------

  // --- The play field: placement, selection, move modes and picking
  // (ThornwallPlacement.cpp) ----------------------------------------------
  // How PlaceObject was asked: the player's purchase, a transplanted bud,
  // the companion an upgrade makes, a defense of a restored saved game.
  enum class PlaceMode { kPurchase, kTransplant, kCompanion, kRestore };
  // Draw orders of the play field's ring and placement marker.
  static constexpr int32_t kRingPriority = 2147418110;
  static constexpr int32_t kPlacementMarkerPriority = 2147418111;
  // Where a carried gadget waits: far off the field.
  static constexpr float kCarriedPosition = -2e10f;
  // The shared actors: the ring "Radius", the marker "PlacementRadius".
  Actor& GetRingActor() { return _playFieldActors[1]; }
  Actor& GetPlacementMarker() { return _playFieldActors[2]; }
  RadiusLayer& GetRadiusLayer() { return _radiusLayer; }
  // The rings of every range a defense kind can have (each level, with and
  // without the lab's range factor), then the layer picture.
  void PreloadRadiusLayer();
  // The object layer in the scene over the board picture, the shared actors
  // set up and hidden, the modes, selections and hovers cleared.
  // (SetupPlayField: with the collaborators' calls above.)
  // Whether the spot (screen point) takes the kind: the level's placement
  // bit for gadgets (1) or plants (2) at (x - 112, y).
  bool IsSpotValid(int32_t kind, int32_t x, int32_t y);
  // A new defense of the kind at (x, y). For a purchase or a transplant the
  // spot must be valid and a purchase must be paid (else both sounds, false,
  // and a click outside the field ends the placement); the new defense
  // becomes the selection and the placement ends. A companion and a restored
  // defense are placed as they are, the latter at its saved level (and bud).
  bool PlaceObject(int32_t kind, int32_t x, int32_t y, int32_t level, bool bud, PlaceMode mode);
  // What a saved defense of that kind and level is worth.
  int32_t PlacementPrice(int32_t kind, int32_t level);
  // Carrying a gadget (the selection when null); dropping it; putting it
  // back where it stood.
  void BeginMoveDefense(RecordHandle gadget);
  void DropDefense(int32_t x, int32_t y);
  // The plant's bud starts a transplant.
  void PickUpObject(RecordHandle plant);
  // What stands under the screen point, in the order bug, defense, enemy,
  // level object (outputs cleared first; null pointers are skipped); false
  // outside the field, with a mode open, or on nothing.
  bool PickObjectAt(int32_t x, int32_t y, RecordHandle* defense, int32_t* bug, RecordHandle* enemy,
                    LevelObj** object);
  // The point relative to the actor (its position minus its origin) within
  // its size and on a pixel of its current cel with alpha.
  static bool HitTestActor(Actor& actor, int32_t x, int32_t y);
  void SelectDefense(RecordHandle defense);
  // The selected defense's ring "Radius" takes its current range (after an
  // upgrade or a lab purchase changed it); nothing without a selection.
  void RefreshSelectionRing();
  void SelectBug(int32_t bug);
  void ClickLevelObject(LevelObj* object);
  // Every defense's placement ring and the placement marker shown or hidden.
  void ShowPlacementRings();
  void HidePlacementRings();
  bool GetSpotValid() const { return _placementValid; }
  bool GetPressed() const { return _buttonHeldOnField; }
  // --- end of the play field's block ------------------------------------------

 private:
  void CancelOpenModes();
  // The play field's helpers (ThornwallPlacement.cpp).
  void ShowRingAt(float range, int32_t x, int32_t y, bool visible);
  void ShowPointer();
  // The placement marker "placementRadius" under the selection at (x, y).
  void ShowMarkerAt(int32_t x, int32_t y);
  // A click or release while carrying or aiming: the drop (on a valid spot)
  // or the deployment (on the field); false when neither mode is open.
  bool EndCarryOrAim(int32_t x, int32_t y);
  void UpdatePlacementPreview(int32_t x, int32_t y);
  void StepSelectionDisplay();
  // Adds the colour to a defense's pictures: its body, its bud when it has
  // one, a superflamingo's companion.
  static void ColorDefense(Defense& defense, const om::Color& color);
  int32_t _pressX = 0;
  int32_t _pressY = 0;
  RadiusLayer _radiusLayer;
  friend class TWScript;
  // The saved game reads and restores the level's counters.
  friend class Profile;
  // The profiles and the options screen (ThornwallProfiles.cpp,
  // ThornwallOptions.cpp).
  void ShowMenuScreen(MenuScreen screen);
  // The text of "enterNameEdit" as a name field holds it.
  std::wstring TypedName();
  // Not empty and no profile's name (letter case counts).
  bool IsNameAcceptable(const std::wstring& name) const;
  void SaveProfileOf(int32_t slot);
  bool TakeTypedName();
  void SaveProfileOption();
  float StoredVolume(int32_t option);
  bool ApplyVolume(int32_t category, int32_t option, int32_t volume);
  void PlaySample(int32_t category);
  void StepVolume(int32_t category, int32_t option, float step);

  // Member outline, in declaration order. Members that other parts of the
  // game bring (the projectile kinds, shots, area effects, coins, splash
  // images, effect pool, profiles, tool tips, lab table, tutorials, help
  // pages, names, tuning values, the load bar, the radius layer) join this
  // list where they stand in the outline when those parts are built. The
  // scene items among them are marked as the application's members
  // (Item::MarkAsMemberOf): scripts cannot delete them.

  // The software pointer, "MouseCursor"; it follows the mouse.
  CursorActor _mouseCursor;
  TWScript* _script = nullptr;
  // "Version: 1.0" at the bottom right.
  Label _versionLabel;
  // Room for 256 enemies from the start; a record never moves while it lives.
  EnemyList _enemies;
  StableList<Defense> _defenses;
  // 32 default records, reused.
  GrowArray<Bug> _bugs;
  Level _level;
  // "Game Objects Tree": the parent of the level's actors.
  Item _objectLayer;
  // The level's board picture "PlayField" and the four other play-field
  // actors: "Radius", "PlacementRadius", "Glowy Aura", the waves-left notice.
  Actor _playFieldActors[5];
  // "LoadBar" on the loading screen.
  ProgressBar _loadBar;
  int32_t _placementMode = 0;
  int32_t _moveMode = 0;
  float _gameSpeed = 1.0f;
  float _bugReleaseCooldown = 0.0f;
  float _wmdCooldown = 0.0f;
  float _wavesLeftTimer = 0.0f;
  int32_t _currentProfile = -1;
  int32_t _currentLevel = 0;
  int32_t _money = 0;
  uint32_t _ownedUpgrades = 0;
  int32_t _enemiesAlive = 0;
  // Counted by the loading thread, read by the main thread.
  std::atomic<int32_t> _loadItemsDone{0};
  // The tuning value "loadItems" once the tuning values are read; until then
  // the loader's own steps.
  int32_t _loadItemsExpected = kLoaderSteps;
  int32_t _levelEnemies = 0;
  int32_t _levelKills = 0;
  int32_t _levelLabPoints = 0;
  GrowArray<SplashImage> _splashImages;
  uint32_t _splashPhaseStart = 0;
  int32_t _splashImage = 0;
  int32_t _splashPhase = -1;
  bool _lastLevelWon = false;
  bool _wmdPlacement = false;
  bool _placementValid = false;
  bool _statusDisplay = true;
  bool _radiusDisplay = false;
  bool _fullScreenFlag = true;
  bool _highDetail = true;
  bool _subtitles = true;
  bool _betweenWaves = false;
  bool _buttonHeldOnField = false;
  bool _nameEntryActive = false;
  // $XDG_DATA_HOME/Thornwall/ (see SaveFolder).
  std::wstring _saveFolder;
  uint8_t _levelActionFlags[7] = {};
  uint8_t _firstBudHint = 0;
  // The tuning values with the difficulty scalars (every scalar 1.0 until
  // LoadTuning), and the HUD's share of them.
  MiscSettings _misc;
  HudTuning _hudTuning;
  StatBarLayout _statBars;
  Item _handholdLayer;
  int32_t _handholdStep = 0;

  // Units and combat (see GetProjectileTypes).
  StableList<ProjectileType> _projectileTypes;
  GrowArray<Shot> _shots;
  GrowArray<AreaEffectType> _areaEffects;
  EffectSlot _effectSlots[kEffectSlots];
  NameList _names;
  RecordHandle _selectedDefense;
  RecordHandle _hoverDefense;
  RecordHandle _transplantSource;
  // The running target search: -1 before a search, else the enemy index it
  // stands at (list order) or the list length (ordered methods); the key it
  // returned last.
  int32_t _targetCursor = -1;
  float _targetLastKey = 0.0f;

  // --- Bugs: the selection links and the last record a release took.
  RecordHandle _selectedBug;
  LevelObj* _selectedObject = nullptr;
  int32_t _bugCursor = -1;

  // --- Menu screens and commands: the six profile records and the movies
  // screen's current movie.
  Profile _profiles[kProfiles];
  // --- Player profiles: the screen the last profile or options command
  // opened.
  MenuScreen _lastMenuScreen = MenuScreen::kNone;

  // The game's event listener, "Game event listener", a child of the root
  // from construction on.
  ThornwallNode _listener;

  // Frame times (see LastSceneFrameTime).
  bool _firstFrame = true;
  int32_t _lastSceneTime = 0;
  int64_t _lastCounter = 0;
  double _sceneFrameTime = 0.0;
  double _wallFrameTime = 0.0;

  GameCollaborators* _collaborators = this;
  Notifier _notifier;
  std::function<void()> _leaveProcess;
  uint32_t _loaderStopLimitMs = kLoaderStopLimitMs;
  std::function<void(int32_t)> _loadProgressObserver;

  // The enemies' links (see GetForcedTarget) and the lab data values by bit.
  RecordHandle _forcedTarget;
  RecordHandle _hoverEnemy;
  RecordHandle _selectedEnemy;
  float _labData[32] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

  // --- The level's link to the application (game/core/app/ThornwallLevel.cpp) ---
  // What the level and its objects ask of the game: the object layer, draw
  // orders, audio, the difficulty, owned upgrades, the enemy counter. It
  // makes itself the level's host and lets go of it when the application
  // goes.
  class LevelServices : public LevelHost {
   public:
    explicit LevelServices(Thornwall& game);
    ~LevelServices() override;
    Item* ObjectLayer() override;
    int32_t DrawOrderObjectsOffset() override;
    int32_t DrawOrderOverlays() override;
    void PlayAudio(const std::wstring& id) override;
    bool UpgradeFactor(uint32_t bit, float& factor) override;
    float HealthScalar() override;
    float ScaleBySpeedScalar(float value) override;
    void CountLevelEnemy() override;
    bool RadiusDisplayOn() override;
    void StepLoadProgress() override;
    void StartEffect(const EffectEvent& event, Actor& owner) override;
    void EnemyReachedBed(Enemy& enemy) override;

   private:
    Thornwall& _game;
  };
  LevelServices _levelServices{*this};

  // --- Tool tips, tutorials and wave warnings: what the tool tips read of
  // the game (ThornwallNotices.cpp), and the box.
  class ToolTipServices : public ToolTipHost {
   public:
    explicit ToolTipServices(Thornwall& game) : _game(game) {}
    Item* ToolTipHudTree() override;
    std::wstring ToolTipProfileName(int32_t slot) override;
    std::wstring ToolTipCurrentProfileName() override;
    int32_t ToolTipLabCost(int32_t upgrade) override;

   private:
    Thornwall& _game;
  };
  ToolTipServices _toolTipServices{*this};
  ToolTipBox _toolTips;
  WavesLeftNotice _wavesLeft;
  TutorialManager _tutorials;

  // --- The game step, the wave start and the lost level (ThornwallStep.cpp) ---
  // GameStep (above) runs one frame of play: the hand-hold menus, the
  // cooldowns, hover and selection, the unit lists, the lost-level test, the
  // spawner and the wave end. Links to records are checked before use.
 public:
  // The flowers are lost: the results screen opens (state 106).
  void EndLevel();
  // The coins in the air, in the order they were thrown.
  GrowArray<FlyingCoin>& GetCoins() { return _coins; }
  // Every coin destroyed, the list emptied (the level's end).
  void ClearCoins();
  float GetBugReleaseCooldown() const { return _bugReleaseCooldown; }
  void SetBugReleaseCooldown(float seconds) { _bugReleaseCooldown = seconds; }
  float GetWmdCooldown() const { return _wmdCooldown; }
  void SetWmdCooldown(float seconds) { _wmdCooldown = seconds; }
  // The hovered level object (null for none); it counts only while it is
  // one of the level's objects.
  LevelObj* GetHoverObject() const { return _hoverObject; }
  void SetHoverObject(LevelObj* object) { _hoverObject = object; }
  // Fills the hover links with what stands under the screen point; true on a
  // hit (see the play field's PickObjectAt).
  bool PickObjectAt(const om::Point& at);
  // GameCollaborators: the game step's calls. The HUD, the results screen,
  // the waves-left notice and the profiles join here; until then the lab
  // points count for the level and the rest does nothing.
  void UpdateWaveLabel() override;
  void StartReadyButtonSlide() override;
  void HidePanelButtons() override;
  void ShowResults(bool victory, bool record) override;
  void FadeWavesLeft(float wallSeconds) override;
  void AddManna(int32_t labPoints) override;
  void AddCatalogBits(uint32_t bits) override;
  void SetHighestLevelReached(int32_t level) override;
  void SaveProfile(bool keepGame) override;
  int32_t GetLevelLabPoints() const { return _levelLabPoints; }

 private:
  // The steps of GameStep that have a part of their own.
  void StepHandhold();
  void StepHover();
  void StepSelectionMarker();
  void StepCoins(float dt);
  void StepSpawner(float dt);
  void StepWaveEnd();
  // Both end paths: the modes closed by hand (pointer cursor, range ring
  // hidden) and the four selections cleared.
  void CloseModesByHand();
  void ClearSelections();
  // The actors of a hovered pest (a head's segments with it) get colour.
  void ColorHoverEnemy(const Enemy& enemy, const om::Color& color);
  bool IsLevelObject(const LevelObj* object) const;
  GrowArray<FlyingCoin> _coins;
  LevelObj* _hoverObject = nullptr;
  // Data missing for a step is told once: bit 0 "readyButton", bit 1 a
  // hand-hold section, bit 2 "Glowy Aura".
  uint32_t _stepNotesTold = 0;
  // --- end of the game step's block -----------------------------------------

  // --- The lab, the extras pages and the movie screen (ThornwallLab.cpp) ---
 public:
  // The 27 lab upgrades (read by the loader's fourth step).
  LabUpgradeTable& GetLabTable() { return _labTable; }
  // The help screen's pages; their source is the tutorials' help pages
  // (given when the loading ends).
  HelpPages& GetHelpPages() { return _helpPages; }
  // The lab may open: the running challenge allows it (rule 29) and some
  // upgrade is offered at the current profile's highest level reached.
  bool IsLabAvailable();
  // Fills page p (0 to 7) of the movie gallery and makes it the current
  // movie.
  void ShowMoviesPage(int32_t page);
  // The state script's movie player; null before Startup.
  MoviePlayer* GetMoviePlayer();

 private:
  LabUpgradeTable _labTable;
  HelpPages _helpPages;
  // The help pages' source, given to _helpPages once the tutorials are read.
  TutorialHelpSource _helpSource{_tutorials};
  // --- end of the lab, the extras pages and the movie screen ---------------

  // --- The HUD: the calls that reach it and what it reads of the game
  // (ThornwallHud.cpp) ---------------------------------------------------------
 public:
  // The state script's HUD; null before Startup.
  HUD* GetHud();
  // The money roller and the shop after a change of the money.
  void RefreshMoneyDisplay();

 private:
  class HudServices : public HudRules {
   public:
    explicit HudServices(Thornwall& game) : _game(game) {}
    int32_t Money() override;
    bool BetweenWaves() override;
    int32_t HandholdStep() override;
    bool StatusDisplay() override;
    bool RadiusDisplay() override;
    bool Playing() override;
    float GameSpeed() override;
    int32_t CurrentWave() override;
    int32_t WaveCount() override;
    bool ChallengeLevel() override;
    bool IsRuleAllowed(int32_t rule) override;
    uint32_t AllowMask() override;
    uint32_t OwnedUpgrades() override;
    float LabData(uint32_t mask) override;
    bool IsLabAvailable() override;
    int32_t SkillPoints() override;
    float BugReleaseCooldown() override;
    float WmdCooldown() override;
    std::wstring Text(const std::wstring& key) override;
    std::wstring LevelName() override;
    int32_t BedHealth() override;
    int32_t BedHealthMax() override;
    float RecoverManna() override;
    void HideToolTip() override;
    int32_t BuyCost(int32_t kind) override;
    Defense* SelectedDefense() override;
    bool CanUpgrade(const Defense& defense) override;
    int32_t GadgetUpgradeCost(const Defense& defense) override;
    int32_t PlantUpgradeCost(const Defense& defense) override;
    int32_t SalvageValue(const Defense& defense) override;
    BugHouse* House(int32_t index) override;
    BugHouse* SelectedHouse() override;
    int32_t SummonCost(const BugHouse& house) override;
    int32_t HouseUpgradeCost(const BugHouse& house) override;
    bool CanAffordHouseUpgrade(const BugHouse& house) override;
    int32_t BugsInPlay(const BugHouse& house) override;
    HudBugKind BugKind(int32_t kind, int32_t level) override;
    bool SelectedBug(HudBugView& view) override;
    Enemy* SelectedEnemy() override;

   private:
    Thornwall& _game;
  };
  HudServices _hudServices{*this};
  // --- end of the HUD's block ------------------------------------------------
};
