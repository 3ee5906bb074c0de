#pragma once
// The in-level heads-up display: the shop column at the left edge with the
// money roller and the wave counter, the ready and lab buttons, the speed,
// status and radius buttons, and the selection strip at the bottom that
// describes the selected gadget, plant, bug house, bug or pest (or, with
// nothing selected, the flower beds).
//
// Its whole layout is the section "xml\Menus.XML:HUD", run into the tree
// "HUD Tree"; the code finds the section's items by name and drives them. A
// named item the section lacks is told once in the debug output at the build
// and then skipped; every use of a cached item checks it, so a call while the
// tree is empty does nothing.
//
// One HUD lives for the whole run in the game-state script. What it reads of
// the game goes through HudRules (the application answers it; a test can put
// a stand-in in its place). Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "game/core/data/MiscSettings.h"
#include "game/screens/NumberActor.h"
#include "scene/core/Actor.h"
#include "scene/core/Item.h"

class BugHouse;
class ProgressBar;
class ResAnim;
struct Defense;
struct Enemy;
struct UnitLevelStats;

// A bug on the field as the bug panel shows it.
struct HudBugView {
  Actor* body = nullptr;
  int32_t kind = 0;
  int32_t level = 0;
  float hp = 0.0f;
  float maxHp = 0.0f;
  bool stopped = false;
  std::wstring displayName;
  const UnitLevelStats* stats = nullptr;
};

// The per-level numbers of a bug kind that the shop and the panels use.
struct HudBugKind {
  int32_t maxDeployed = 0;
  int32_t spawnNumber = 0;
  int32_t bugCost = 0;
  const UnitLevelStats* stats = nullptr;
  int32_t damageBarMax1 = 0, damageBarMax2 = 0, slowBarMax = 0, rangeBarMax1 = 0, rangeBarMax2 = 0;
  om::Point tvOffset{33, 30};
};

// What the HUD reads of the game and asks of it.
class HudRules {
 public:
  virtual ~HudRules() = default;
  // The game state.
  virtual int32_t Money() = 0;
  virtual bool BetweenWaves() = 0;
  virtual int32_t HandholdStep() = 0;
  virtual bool StatusDisplay() = 0;
  virtual bool RadiusDisplay() = 0;
  virtual bool Playing() = 0;  // the game-state script plays (state 105)
  virtual float GameSpeed() = 0;
  virtual int32_t CurrentWave() = 0;
  virtual int32_t WaveCount() = 0;
  virtual bool ChallengeLevel() = 0;
  virtual bool IsRuleAllowed(int32_t rule) = 0;
  virtual uint32_t AllowMask() = 0;
  virtual uint32_t OwnedUpgrades() = 0;
  virtual float LabData(uint32_t mask) = 0;
  virtual bool IsLabAvailable() = 0;
  virtual int32_t SkillPoints() = 0;
  virtual float BugReleaseCooldown() = 0;
  virtual float WmdCooldown() = 0;
  virtual std::wstring Text(const std::wstring& key) = 0;
  // The bed panel's name: the running challenge's, else the level's.
  virtual std::wstring LevelName() = 0;
  virtual int32_t BedHealth() = 0;
  virtual int32_t BedHealthMax() = 0;
  virtual float RecoverManna() = 0;
  virtual void HideToolTip() = 0;
  // The shop and the defenses.
  virtual int32_t BuyCost(int32_t kind) = 0;
  virtual Defense* SelectedDefense() = 0;
  virtual bool CanUpgrade(const Defense& defense) = 0;
  virtual int32_t GadgetUpgradeCost(const Defense& defense) = 0;
  virtual int32_t PlantUpgradeCost(const Defense& defense) = 0;
  // The refund a salvage would pay (nothing is salvaged).
  virtual int32_t SalvageValue(const Defense& defense) = 0;
  // The bug houses: house 0..2 is level object 0..2 when it is a bug house.
  virtual BugHouse* House(int32_t index) = 0;
  virtual BugHouse* SelectedHouse() = 0;
  virtual int32_t SummonCost(const BugHouse& house) = 0;
  virtual int32_t HouseUpgradeCost(const BugHouse& house) = 0;
  virtual bool CanAffordHouseUpgrade(const BugHouse& house) = 0;
  virtual int32_t BugsInPlay(const BugHouse& house) = 0;
  virtual HudBugKind BugKind(int32_t kind, int32_t level) = 0;
  // The bugs and the pests.
  virtual bool SelectedBug(HudBugView& view) = 0;
  virtual Enemy* SelectedEnemy() = 0;
};

class HUD : public Item {
 public:
  static constexpr int32_t kPriority = 1 << 28;
  static constexpr int32_t kSegments = StatBarLayout::kSegments;
  static constexpr int32_t kDigits = 5;
  static constexpr int32_t kRollMs = 500;
  static constexpr int32_t kNameSwapMs = 3000;
  static constexpr int32_t kMaxRollerValue = 99999;
  static constexpr int32_t kHealthMarkerY = 524;
  static constexpr int32_t kHealthMarkerRun = 108;
  static constexpr const wchar_t* kTreeName = L"HUD Tree";
  static constexpr const wchar_t* kSection = L"xml\\Menus.XML:HUD";
  static constexpr const wchar_t* kDestroySection = L"xml\\Menus.XML:DestroyDialog";
  enum Panel : int32_t { kBedPanel = 0, kGadgetPanel, kPlantPanel, kBugHousePanel, kBugPanel, kPestPanel };
  using Bar = StatBarLayout::Bar;

  HUD();
  ~HUD() override;

  void SetRules(HudRules* rules) { _rules = rules; }
  HudRules* GetRules() const { return _rules; }
  // The tuning values and the stat-bar layout (read once before the first
  // build): the segments take their places and draw order.
  void ApplyTuning(const HudTuning& tuning, const StatBarLayout& bars);

  void Build();
  void Cycle() override;
  void StartReadyButtonSlide();
  void UpdateMoneyRoller();
  void UpdateWaveLabel();
  void SetLevelLabel(int32_t level);
  void ShowNameLabels(const std::wstring& first, const std::wstring& second);
  void ShowDestroyDialog();
  // The shop column (HUDShop.cpp).
  void UpdateShopButtons();
  // The "allow" bit of the shop item that buys a defense kind (1 to 6) or
  // bug house n (0 to 2); 0 for any other.
  static uint32_t DefenseShopBit(int32_t kind);
  static uint32_t HouseShopBit(int32_t house);
  // The selection strip (HUDPanels.cpp).
  void HidePanelButtons();
  void RefreshSelectionPanel();
  void ShowBedPanel();
  void ShowGadgetPanel();
  void ShowPlantPanel();
  void ShowBugHousePanel();
  void ShowBugPanel();
  void ShowPestPanel();
  void UpdateSelectionDisplay();
  void SetSegmentBar(Bar bar, int32_t fullScale, int32_t value, int32_t preview);
  void SetHealthMeter(float current, float maximum);
  void PreviewUpgradeStats();
  void PreviewFertilizeStats();
  void ShowDefenseStats();

  Item& GetTree() { return _tree; }
  int32_t GetSelectionKind() const { return _selectionKind; }
  Actor& Segment(Bar bar, int32_t i) { return _bars[bar][i]; }
  NumberActor& Digit(int32_t i) { return _digits[i]; }
  bool SlideActive() const { return _slideActive; }
  // The income the bed panel shows (and a wave's end pays).
  int32_t Income();
  // The reward the pest panel shows.
  int32_t PestReward(const Enemy& enemy);
  // The run-wide values start afresh (a test's new run).
  static void ResetRun();
  // Tests: the clock of the digits' rolls, and the scene clock the HUD reads
  // (the scene root's time unless set).
  void SetDigitClock(const NumberActor::Clock& clock);
  void SetClock(std::function<int32_t()> clock) { _clock = std::move(clock); }

 private:
  struct Scale {
    int32_t damage = 0, slow = 0, range = 0;
  };
  Item* Tree(const wchar_t* name);
  Item* Cache(const wchar_t* name, Item* parent = nullptr);
  int32_t Now();
  void ShowEnable(const wchar_t* name, bool shown, bool enabled);
  bool Allowed(int32_t rule);
  bool Owns(uint32_t mask);
  void OpenPanel(int32_t kind);
  void ShowPanelBackground(const wchar_t* image);
  void ShowPortrait(ResAnim* anim, int32_t loop, int32_t cel, const om::Point& origin, const om::Point& at);
  void SetBars(const Scale& scale, const UnitLevelStats& stats, const UnitLevelStats& preview, uint32_t damageBit,
               uint32_t rangeBit);
  void ShowBarCaptions();
  void ShowReach(const UnitLevelStats& stats, bool alwaysBoth);
  void CopyBody(Actor* body);
  Scale DefenseScale(int32_t kind);
  void DefenseBars(const Defense& defense, const UnitLevelStats& preview);
  void BugBars(const HudBugKind& kind, const UnitLevelStats& stats);
  std::wstring KindName(int32_t kind, bool gadgets);
  std::wstring BugName(int32_t kind);
  void SetText(Item* label, const std::wstring& text);
  void Tell(const wchar_t* name);

  // The tree: emptying it forgets what the HUD cached of it.
  class HudTree : public Item {
   public:
    explicit HudTree(HUD& hud) : Item(kTreeName), _hud(hud) {}
    void RemoveFromScene(bool detach) override;

   private:
    HUD& _hud;
  };
  void ForgetItems();

  HudTree _tree;
  std::array<std::array<Actor, kSegments>, 3> _bars;
  ProgressBar* _itemHealth = nullptr;
  Item* _healthMarker = nullptr;
  Item* _growMeter = nullptr;
  Item* _growBars[4] = {};
  Item* _bugCountBg[3] = {};
  Actor* _bugCount[3][9] = {};
  std::array<NumberActor, kDigits> _digits;
  int32_t _selectionKind = kBedPanel;
  Item* _statBarCover = nullptr;
  Actor* _displayBackground = nullptr;
  Actor* _displayActor = nullptr;
  Actor* _damageReach = nullptr;
  // The ready and lab buttons, which the frame's cycle slides and blinks.
  Item* _readyButton = nullptr;
  Item* _labButton = nullptr;
  Actor* _slowReach = nullptr;
  Actor* _pestTypeBack = nullptr;
  Actor* _pestType = nullptr;
  Item* _nameLabel = nullptr;
  Item* _nameLabel2 = nullptr;
  Item* _costLabel = nullptr;
  Item* _summonLabel = nullptr;
  Item* _worthLabel = nullptr;
  Item* _levelLabel = nullptr;
  Item* _rewardTitle = nullptr;
  Item* _rewardCash = nullptr;
  Item* _tvBg = nullptr;
  int32_t _blinkMs = 500;
  int32_t _slideMs = 500;
  int32_t _readyDistance = 100;
  int32_t _readyHomeY = 0;
  int32_t _labHomeY = 0;
  int32_t _labDistance = 25;
  int32_t _slideStart = 0;
  bool _slideActive = false;
  bool _nameAlternate = false;
  int32_t _lastNameSwap = 0;
  HudRules* _rules = nullptr;
  std::function<int32_t()> _clock;
  // The items of the section told missing (each once).
  std::wstring _told;
};
