#pragma once
// The tutorial pages: records of xml\tutorials.XML, each a narrator's
// portrait, a text, perhaps a picture or a movie and a callout anywhere on the
// screen. A page opens by itself when its trigger fires in a level ("wave" at
// a wave moment, "first_bud" when a profile's first bud grows) and pauses
// play; "completed" pages follow the page their arg names, so Continue and
// Back walk a chain. Records marked as help pages also feed the help screen.
//
// The box is the menu section "tutorialBox", run on the menu tree; its buttons
// send 151/160 (Continue), 159 (GoBack) and 158 (ToggleEnabled). Pages open
// only while the current profile's tutorials switch is on; with no current
// profile no page opens and the switch does not change.
//
// Closing a page that opened when the level was already won returns to the
// results screen (built again without crediting anything) and stays paused:
// the level is never played on after its end.
//
// What the manager asks of the game comes through a TutorialHost.
// Load may run on the loading thread; everything else: main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/util/Point.h"

class Item;
class XmlData;

struct TutorialRec {
  int32_t level = 0;  // counted from 1
  int32_t wave = 0;   // the wave moment of a "wave" trigger
  std::wstring name;
  bool ishelp = false;
  std::wstring swf;
  std::wstring trigger;
  std::wstring arg;
  std::wstring narrator;
  std::wstring text;
  std::wstring exittrigger;  // kept; nothing acts on it
  std::wstring exitarg;      // kept; nothing acts on it
  std::wstring image;
  std::wstring callout;
  om::Point calloutPos;

  TutorialRec() = default;
  ~TutorialRec() = default;
  TutorialRec(const TutorialRec&) = default;
  TutorialRec& operator=(const TutorialRec&) = default;
};

// What the tutorials read and change of the game.
class TutorialHost {
 public:
  virtual ~TutorialHost() = default;
  // The current profile's tutorials byte; -1 when no profile is current.
  virtual int32_t TutorialsSwitch() = 0;
  // Only called while a profile is current.
  virtual void SetTutorialsSwitch(uint8_t on) = 0;
  // The menu's tree ("Menu Tree"); null before there is a menu.
  virtual Item* TutorialTree() = 0;
  // The menu joins the scene root (nothing when it is there already) / leaves it.
  virtual void AttachMenu() = 0;
  virtual void DetachMenu() = 0;
  virtual void RequestState(int32_t state) = 0;
  // The current level's index (0 = level 1).
  virtual int32_t CurrentLevelIndex() = 0;
  // True once the level's last wave has ended with the flowers alive.
  virtual bool LevelWon() = 0;
  // The results screen built again, nothing credited (the menu stays).
  virtual void ShowResultsAgain() = 0;
  // The HUD tree emptied and the HUD built again with its selection panel;
  // the money display refreshed.
  virtual void RebuildHud() = 0;
};

class TutorialManager {
 public:
  static constexpr int32_t kGrowStep = 64;
  // More records than this are not read (a small file cannot make a huge list).
  static constexpr int32_t kMaxRecords = 4096;
  static constexpr int32_t kPlaying = 105;
  static constexpr int32_t kPaused = 106;
  static constexpr const wchar_t* kFile = L"xml\\tutorials.XML";
  static constexpr const wchar_t* kBoxSection = L"xml\\Menus.XML:tutorialBox";
  static constexpr const wchar_t* kDisableHudSection = L"xml\\Menus.XML:tut_disableHUD";

  // No records, room for 64, no page shown. A null host is the game's.
  explicit TutorialManager(TutorialHost* host = nullptr);
  void SetHost(TutorialHost* host);

  // Reads kFile once (later calls do nothing; the game has one manager).
  void Load();
  // The records of a parsed file (what Load does with the file), replacing
  // any records held.
  void ReadFrom(XmlData& source);

  // Opens the first page of the level (counted from 1) at the wave moment
  // (waves already finished), if any.
  void CheckWaveTrigger(int32_t level, int32_t wave);
  // Opens the first "first_bud" page of any level.
  void CheckFirstBudTrigger(int32_t level);
  // Builds and fills the box for the record and pauses play.
  void ShowTutorial(const TutorialRec& record);
  // The chain's next page, or the box closes and play resumes.
  void Continue();
  // The page the current one follows.
  void GoBack();
  // Flips the profile's tutorials switch and the box's check mark.
  void ToggleEnabled();

  int32_t CountHelp() const;
  // The n-th help page (from 0, file order); null when there are not that many.
  const TutorialRec* GetHelp(int32_t n) const;

  // Room for count + n records, in steps of 64.
  void Grow(int32_t n);
  // All records go; nothing is shown.
  void Free();

  int32_t Count() const { return static_cast<int32_t>(_records.size()); }
  int32_t Capacity() const { return _capacity; }
  const TutorialRec& At(int32_t i) const { return _records[static_cast<size_t>(i)]; }
  int32_t CurrentIndex() const { return _current; }
  const TutorialRec* CurrentRecord() const { return _currentRecord >= 0 ? &At(_currentRecord) : nullptr; }

 private:
  void Open(int32_t index);
  // The first "completed" record of the current level following the record
  // at index (never the record itself); -1 when none.
  int32_t NextPage(int32_t index) const;
  template <class T>
  T* BoxItem(Item* tree, const wchar_t* name);
  void Append(const TutorialRec& record);

  TutorialHost* _host;
  bool _loaded = false;
  std::vector<TutorialRec> _records;
  int32_t _capacity = 0;
  int32_t _current = -1;
  int32_t _currentRecord = -1;  // index; kept after the box closes
};

// The game's answers (game/screens/GameTutorialHost.cpp).
TutorialHost& GameTutorialHost();
