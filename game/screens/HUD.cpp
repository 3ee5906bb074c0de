// The HUD's build, its frame cycle (the ready and lab buttons' slide and the
// ready button's blink, the name labels' swap), the money roller, the wave
// and level labels and the destroy dialog.
#include "game/screens/HUD.h"

#include "game/core/data/FormatText.h"
#include "game/screens/ToolTipBox.h"
#include "scene/core/RootItem.h"
#include "scene/widgets/Button.h"
#include "scene/widgets/Label.h"
#include "scene/widgets/ProgressBar.h"
#include "shell/util/DebugStream.h"

namespace {

// The run-wide values, shared by every build of the one HUD.
bool g_moneyShownSet = false;
// Has a meaning only once g_moneyShownSet is true; until then the first roller update replaces it.
int32_t g_moneyShown = 0;
bool g_blinkSet = false;
int32_t g_lastBlink = 0;

// Runs from the highest place to the lowest, in step with _digits and with the falling power of
// ten in UpdateMoneyRoller.
const wchar_t* const kDigitPlaceholders[HUD::kDigits] = {L"money10000", L"money1000", L"money100", L"money10",
                                                          L"money1"};
// Uses the same index as _bars and the Bar values, so the three orders must agree.
const wchar_t* const kBarImages[3] = {L"damageBar", L"slowBar", L"rangeBar"};

}  // namespace

// After this, the next roller update takes over the current money without rolling, and the next
// Cycle starts a new blink interval.
void HUD::ResetRun() {
  g_moneyShownSet = false;
  g_moneyShown = 0;
  g_blinkSet = false;
  g_lastBlink = 0;
}

// The cached pointers are cleared before the base class empties the tree, so none is left pointing
// at an item that has gone.
void HUD::HudTree::RemoveFromScene(bool detach) {
  _hud.ForgetItems();
  Item::RemoveFromScene(detach);
}

// Any new pointer that Build caches from the section must be cleared here too. The bar segments
// and digits are missing from the list because they are members of the HUD and outlast the tree's
// contents.
void HUD::ForgetItems() {
  _itemHealth = nullptr;
  _healthMarker = _growMeter = _statBarCover = nullptr;
  for (Item*& bar : _growBars) bar = nullptr;
  for (int32_t n = 0; n < 3; ++n) {
    _bugCountBg[n] = nullptr;
    for (Actor*& marker : _bugCount[n]) marker = nullptr;
  }
  _displayBackground = _displayActor = _damageReach = _slowReach = _pestTypeBack = _pestType = nullptr;
  _nameLabel = _nameLabel2 = _costLabel = _summonLabel = _worthLabel = _levelLabel = nullptr;
  _rewardTitle = _rewardCash = _tvBg = nullptr;
  _readyButton = nullptr;
  _labButton = nullptr;
}

// The tree, the segments and the digits are members and not separately allocated items; they are
// marked as such here, before Build gives them a parent.
HUD::HUD() : _tree(*this) {
  SetName(L"HUD");
  SetPriority(kPriority);
  _tree.SetPriority(0);
  _tree.MarkAsMemberOf(&GetName());
  for (auto& bar : _bars) {
    for (Actor& segment : bar) segment.MarkAsMemberOf(&GetName());
  }
  for (NumberActor& digit : _digits) digit.MarkAsMemberOf(&GetName());
}

// Emptying the tree calls back into ForgetItems, which writes to the HUD's fields; this works here
// because the fields still exist while the destructor's body runs.
HUD::~HUD() {
  // The members leave the tree before they go.
  _tree.RemoveFromScene(true);
  RemoveFromScene(true);
}

void HUD::ApplyTuning(const HudTuning& tuning, const StatBarLayout& layout) {
  _blinkMs = tuning.readyButtonBlinkTime;
  _slideMs = tuning.readyButtonSlideTime;
  _readyDistance = tuning.readyButtonMoveDistance;
  _labDistance = tuning.labButtonMoveDistance;
  for (int32_t b = 0; b < 3; ++b) {
    for (int32_t i = 0; i < kSegments; ++i) {
      _bars[b][i].SetPosition(layout.SegmentPosition(static_cast<Bar>(b), i));
      _bars[b][i].SetPriority(layout.drawOrder);
    }
  }
}

void HUD::SetDigitClock(const NumberActor::Clock& clock) {
  for (NumberActor& digit : _digits) digit.SetClock(clock);
}

// Prefers the clock that was set, then the scene root's time, then the item's own. The slide,
// blink and name timers store values from here and compare them later, so a change of source while
// one is running makes its elapsed time meaningless.
int32_t HUD::Now() {
  if (_clock) return _clock();
  return g_pRootItem ? g_pRootItem->GetTime() : GetTime();
}

// The bars around the name make the search match whole names only: after money10 has been told, a
// bare search for money1 would find it there, but "|money1|" is not part of "|money10|".
void HUD::Tell(const wchar_t* name) {
  const std::wstring key = std::wstring(L"|") + name + L"|";
  if (_told.find(key) != std::wstring::npos) return;
  _told += key;
  om::DebugStream() << L"HUD::Build() - the HUD section has no \"" << name << L"\"; it is skipped";
}

Item* HUD::Tree(const wchar_t* name) { return _tree.FindChild(name); }

Item* HUD::Cache(const wchar_t* name, Item* parent) {
  Item* item = (parent ? parent : &_tree)->FindChild(name);
  if (!item) Tell(name);
  return item;
}

// Without rules everything is allowed, whereas Owns below then reports that nothing is owned.
bool HUD::Allowed(int32_t rule) { return !_rules || _rules->IsRuleAllowed(rule); }
bool HUD::Owns(uint32_t mask) { return _rules && (_rules->OwnedUpgrades() & mask) != 0; }

// The cast gives null both for a missing item and for one that is not a label, so callers may pass
// a lookup's result unchecked.
void HUD::SetText(Item* label, const std::wstring& text) {
  if (Label* l = dynamic_cast<Label*>(label)) l->SetText(text);
}

// The section's script has to run first, since the lookups after it search for the items it
// creates. The three updates at the end come last because they work on what was cached and placed
// before. Without rules the build still completes, with the ready and lab buttons hidden.
void HUD::Build() {
  AddChild(&_tree);
  _tree.RunScript(kSection, std::wstring());
  _tree.SetName(kTreeName);
  for (int32_t i = 0; i < kSegments; ++i) {
    for (int32_t b = 0; b < 3; ++b) {
      Actor& segment = _bars[b][i];
      _tree.AddChild(&segment);
      segment.SetVisible(false);
      segment.SetAnim(kBarImages[b], -1, -1);
    }
  }
  const bool status = _rules && _rules->StatusDisplay();
  const bool radius = _rules && _rules->RadiusDisplay();
  if (auto* button = dynamic_cast<Button*>(Cache(L"statusButton"))) {
    button->SetToggle(true);
    button->SetSelected(status);
  }
  if (auto* button = dynamic_cast<Button*>(Cache(L"defenseButton"))) {
    button->SetToggle(true);
    button->SetSelected(radius);
  }
  _growMeter = Cache(L"growMeter");
  for (int32_t i = 0; i < 4; ++i) {
    const std::wstring name = L"growBar" + std::to_wstring(i + 1);
    _growBars[i] = Cache(name.c_str());
  }
  if (Item* roller = Cache(L"rollerBg")) {
    for (int32_t i = 0; i < kDigits; ++i) {
      // A digit without a placeholder still joins the roller; it just takes no place from one.
      if (Item* placeholder = Cache(kDigitPlaceholders[i], roller)) _digits[i].AttachTo(*placeholder);
      roller->AddChild(&_digits[i]);
    }
  }
  _tvBg = Cache(L"TVBg");
  // Searched for only inside TVBg, so if that is missing this one is not reported as well.
  _displayActor = _tvBg ? dynamic_cast<Actor*>(Cache(L"displayActor", _tvBg)) : nullptr;
  if (_displayActor) _displayActor->SetVisible(false);
  _nameLabel = Cache(L"nameLabel");
  _nameLabel2 = Cache(L"nameLabel2");
  if (_nameLabel) _nameLabel->SetVisible(false);
  if (_nameLabel2) _nameLabel2->SetVisible(false);
  _nameAlternate = false;
  _lastNameSwap = Now();
  _levelLabel = Cache(L"levelLabel");
  _rewardCash = Cache(L"rewardCash");
  _rewardTitle = Cache(L"rewardTitle");
  _pestTypeBack = dynamic_cast<Actor*>(Cache(L"pestTypeBack"));
  _pestType = dynamic_cast<Actor*>(Cache(L"pestType"));
  _statBarCover = Cache(L"statBarCover");
  _itemHealth = dynamic_cast<ProgressBar*>(Cache(L"itemHealth"));
  _healthMarker = Cache(L"healthMarker");
  _displayBackground = dynamic_cast<Actor*>(Cache(L"DisplayBackground"));
  if (_displayBackground) {
    _displayBackground->SetVisible(false);
    _costLabel = Cache(L"costLabel", _displayBackground);
    _summonLabel = Cache(L"summonLabel", _displayBackground);
    _worthLabel = Cache(L"worthLabel", _displayBackground);
  }
  _damageReach = dynamic_cast<Actor*>(Cache(L"damageReach"));
  _slowReach = dynamic_cast<Actor*>(Cache(L"slowReach"));
  UpdateWaveLabel();
  ToolTipBox::AttachHoverHandlers(_tree.GetSortedChildren(), 0);
  if (_displayBackground) ToolTipBox::AttachHoverHandlers(_displayBackground->GetSortedChildren(), 0);

  const bool between = _rules && _rules->BetweenWaves();
  const int32_t step = _rules ? _rules->HandholdStep() : 0;
  _readyButton = Cache(L"readyButton");
  _labButton = Cache(L"labButton");
  auto* ready = dynamic_cast<Button*>(_readyButton);
  Item* lab = _labButton;
  if (ready) {
    ready->SetVisible(between);
    ready->SetToggle(true);
    if (step == 1 || step == 2) ready->SetEnabled(false);
  }
  if (_rules && _rules->IsLabAvailable()) {
    if (ready) ready->SetAnim(L"readyButtonCut", -1, -1);
  } else if (lab) {
    lab->SetVisible(false);
  }
  // The resting heights are read while the buttons still stand where the section put them. Cycle
  // adds its offset to these values, so reading them from a button in mid-slide would shift its
  // rest position for good.
  if (ready) _readyHomeY = ready->GetY();
  if (lab) _labHomeY = lab->GetY();
  if (!between) {
    if (ready) ready->SetVisible(false);
    if (lab) lab->SetVisible(false);
  }
  // Drops a slide left unfinished by an earlier build; its buttons are gone.
  _slideActive = false;
  for (int32_t n = 0; n < 3; ++n) {
    const std::wstring bg = L"bugCountBG" + std::to_wstring(n + 1);
    _bugCountBg[n] = Cache(bg.c_str());
    for (int32_t j = 0; j < 9; ++j) {
      // The first number counts from 1 and the second from 0, so the names run from bugCount1_0 to
      // bugCount3_8.
      const std::wstring marker = L"bugCount" + std::to_wstring(n + 1) + L"_" + std::to_wstring(j);
      _bugCount[n][j] = dynamic_cast<Actor*>(Cache(marker.c_str()));
    }
  }
  UpdateShopButtons();
  UpdateMoneyRoller();
  RefreshSelectionPanel();
}

void HUD::Cycle() {
  // Starts the blink interval at the run's first frame. Measured from 0 instead, the interval
  // would usually have passed already and the button would flip at once.
  if (!g_blinkSet) {
    g_blinkSet = true;
    g_lastBlink = Now();
  }
  Item::Cycle();
  if (_rules && _rules->Playing()) UpdateSelectionDisplay();
  Item* ready = _readyButton;
  const bool between = _rules && _rules->BetweenWaves();
  const int32_t now = Now();
  if (_slideActive) {
    // Holds the blink timer at the present during a slide, so the first blink comes a full
    // interval after the slide has ended.
    g_lastBlink = now;
    int32_t elapsed = now - _slideStart;
    // A slide time of 0 or less ends the slide at once.
    if (_slideMs <= 0 || elapsed >= _slideMs) {
      _slideActive = false;
      // A frame seldom falls exactly on the end, so the time is cut back to the slide's length;
      // otherwise the buttons would overshoot their final place.
      elapsed = _slideMs;
      if (between) {
        if (ready) ready->SetEnabled(true);
        if (_rules && _rules->IsLabAvailable()) {
          if (Item* lab = _labButton) lab->SetEnabled(true);
        }
      }
    }
    // Gives the distance below the resting height. Between waves it shrinks to 0, so the buttons
    // come home; during a wave it grows to the full distance, so they leave. With distance 100 and
    // a slide of 500 ms, 250 ms gives 50 either way, and the end gives 0 or 100.
    const auto offset = [&](int32_t distance) {
      // The product is taken in 64 bits, so a long distance or slide time cannot overflow before
      // the division.
      int32_t d = _slideMs > 0 ? static_cast<int32_t>(int64_t{distance} * elapsed / _slideMs) : distance;
      return between ? distance - d : d;
    };
    if (ready) ready->SetPosition(om::Point(ready->GetX(), _readyHomeY + offset(_readyDistance)));
    if (Item* lab = _labButton) lab->SetPosition(om::Point(lab->GetX(), _labHomeY + offset(_labDistance)));
  } else if (between && now - g_lastBlink >= _blinkMs) {
    if (ready) ready->SetSelected(!ready->GetSelected());
    g_lastBlink = now;
  }
  const bool nameShown = (_nameLabel && _nameLabel->GetVisible()) || (_nameLabel2 && _nameLabel2->GetVisible());
  if (nameShown && now - _lastNameSwap > kNameSwapMs) {
    // Advances by the interval and not to the present, so late frames do not slow the rhythm: a
    // swap due after 4000 but made at 4050 still puts the next one after 7000.
    _lastNameSwap += kNameSwapMs;
    _nameAlternate = !_nameAlternate;
    if (_nameLabel) _nameLabel->SetVisible(!_nameAlternate);
    if (_nameLabel2) _nameLabel2->SetVisible(_nameAlternate);
  }
}

// Only prepares the slide; Cycle moves the buttons. The direction is not stored but read from
// BetweenWaves in each frame, so the game must be in the right phase while the slide runs. Both
// buttons stay disabled meanwhile, and Cycle enables them at the end only between waves.
void HUD::StartReadyButtonSlide() {
  if (Item* ready = _readyButton) {
    ready->SetSelected(false);
    ready->SetEnabled(false);
    ready->SetVisible(true);
  }
  if (Item* lab = _labButton) {
    lab->SetEnabled(false);
    lab->SetVisible(_rules && _rules->IsLabAvailable() && !_rules->ChallengeLevel());
  }
  _slideActive = true;
  _slideStart = Now();
}

void HUD::UpdateMoneyRoller() {
  const int32_t money = _rules ? _rules->Money() : 0;
  const int32_t value = money > kMaxRollerValue ? kMaxRollerValue : money;
  // The first update of the run starts from the amount it shows (capped as
  // well, so that it rolls nothing).
  if (!g_moneyShownSet) {
    g_moneyShownSet = true;
    g_moneyShown = value;
  }
  // Without a roller the shown amount is not updated, so the next update that finds one rolls from
  // the older amount.
  if (!Tree(L"rollerBg")) return;
  const bool rising = value > g_moneyShown;
  int32_t power = 10000;
  bool rolled = false;
  for (int32_t i = 0; i < kDigits; ++i, power /= 10) {
    // The highest digit needs no remainder, because the cap of 99999 leaves at most 9 there.
    const int32_t digit = i == 0 ? value / power : (value / power) % 10;
    const int32_t before = i == 0 ? g_moneyShown / power : (g_moneyShown / power) % 10;
    // Once one place changes, all lower places roll too, even those with the same digit. From 1250
    // to 1300 the hundreds change, so the tens and the final 0 roll with them, while the first two
    // digits stand still.
    if (digit != before) rolled = true;
    // Only the upper end of the money is capped above; a negative amount gives negative digits,
    // which are shown as 0.
    _digits[i].SetValue(digit < 0 ? 0 : digit, rising, rolled ? kRollMs : 0);
  }
  g_moneyShown = value;
}

void HUD::UpdateWaveLabel() {
  if (!_rules) return;
  SetText(Tree(L"WaveLabel"), FormatChecked(32, L"%i / %i", {_rules->CurrentWave(), _rules->WaveCount()}));
}

void HUD::SetLevelLabel(int32_t level) {
  if (!_levelLabel) return;
  if (level < 1) {
    _levelLabel->SetVisible(false);
    return;
  }
  _levelLabel->SetVisible(true);
  SetText(_levelLabel, FormatWide64(L"%i", {level}));
}

// Restarting the timer gives the first name its full time before Cycle swaps in the second; the
// texts stay in place and only the visibility alternates.
void HUD::ShowNameLabels(const std::wstring& first, const std::wstring& second) {
  if (_nameLabel) {
    _nameLabel->SetVisible(true);
    SetText(_nameLabel, first);
  }
  if (_nameLabel2) {
    _nameLabel2->SetVisible(false);
    SetText(_nameLabel2, second);
  }
  _lastNameSwap = Now();
  _nameAlternate = false;
}

void HUD::ShowDestroyDialog() {
  if (!Tree(L"delOBJWindow")) return;  // the HUD is not built
  // The dialog's items go into the HUD's own tree, so they leave with it when the tree is emptied.
  _tree.RunScript(kDestroySection, std::wstring());
  // Hiding both names also stops the swap in Cycle, which runs only while one of them is visible
  // and would otherwise bring a name back over the dialog.
  if (_nameLabel) _nameLabel->SetVisible(false);
  if (_nameLabel2) _nameLabel2->SetVisible(false);
  if (_displayActor) _displayActor->SetVisible(false);
  if (_displayBackground) _displayBackground->SetVisible(true);
  if (_rules) _rules->HideToolTip();
}
