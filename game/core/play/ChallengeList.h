#pragma once
// Challenges: special levels with their own map, waves and enemy health and
// with rules that forbid some defenses, bugs or actions. One ChallengeList
// (g_pChallengeList), made and loaded at start-up, holds the challenges of
// xml\challenges.XML in file order, the selected page, the running challenge
// and its rules; the rest of the game asks the rules through IsAllowed.
//
// xml\challenges.XML: every child of the root is one challenge. Attributes
// "internalName" and "name"; child elements read as text: "description",
// "constraints" (tokens separated by ';'), "prerequisites", "map" (the level
// file), "waves" (the level XML), "lvlIcon" (1 = the first loop of the page's
// level icon), "points" (the results bonus shown for a win) and
// "difficulty" (the enemy health scalar while it runs).
//
// Prerequisites: terms separated by ';', each a key and a value after a
// space or in parentheses (where spaces and ';' belong to the value); a
// challenge unlocks when every term holds (CheckPrerequisites).
//
// Profile block: per challenge in file order an unlocked byte, then a beaten
// byte; no count, so the number of challenges is fixed for a profile version.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/data/GrowArray.h"

namespace om {
class File;
}
class ChallengeHost;

struct ChallengeRecord {
  std::wstring internalName;
  std::wstring name;
  std::wstring prerequisites;
  std::wstring description;
  std::wstring constraints;
  std::wstring map;
  std::wstring waves;
  int32_t lvlIcon = 0;  // the loop of the page's level icon
  int32_t points = 10;
  float difficulty = 1.0f;
  uint8_t unlocked = 0;
  uint8_t beaten = 0;
};

// What a running challenge allows: one byte per rule, all allowed when reset.
struct ChallengeRules {
  static constexpr int32_t kRules = 30;
  // The rules, by what each allows.
  enum Rule : int32_t {
    kGnome, kSuperGnome, kCherub, kCupid, kFlamingo, kSuperFlamingo,
    kSunflower, kSuperSunflower, kDigitalis, kPoisonPlant, kCactus, kSuperCactus,
    kStinkbug, kFlyingStinkbug, kDragonfly, kSuperDragonfly, kLadybug, kSuperLadybug,
    kWmd, kFertilizer, kMulch, kGrowth, kBuds, kGadgetUpgrade, kScrap, kGadgetMove,
    kBugUpgrade, kGlobalUpgrades, kFlowerBedHeal, kLab,
  };

  void Reset();
  // False for a rule outside 0 to 29.
  bool Allows(int32_t rule) const { return rule >= 0 && rule < kRules && allow[rule] != 0; }

  uint8_t allow[kRules] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                           1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

class ChallengeList {
 public:
  static constexpr const wchar_t* kFile = L"xml\\challenges.XML";
  // The level number a running challenge plays as.
  static constexpr int32_t kChallengeLevel = 15;
  static constexpr int32_t kNormalDifficulty = 2;
  // More challenges than this in the file are not read.
  static constexpr int32_t kMaxChallenges = 64;
  // The profile block holds flags for every challenge and no count: the
  // number of challenges belongs to the profile version ("profileVersion"
  // of cfg/Resources.xml). The content check holds the two together.
  static constexpr int32_t kProfileVersion = 1;
  static constexpr int32_t kProfileChallenges = 8;
  // The lab upgrade bit of the super weapon.
  static constexpr uint32_t kWmdUpgrade = 0x80000;

  // Reserves the list and loads kFile; no challenge runs.
  ChallengeList();
  // An empty list that reads nothing (tests).
  struct NoFile {};
  explicit ChallengeList(NoFile);

  // Reads kFile once per run; later calls do nothing. A missing file leaves
  // the list empty.
  void Load();
  // Reads the challenges from the root of a parsed document (the list is
  // emptied first).
  void ReadFrom(class XmlData& xml);

  // True when no challenge runs, else the running challenge's rule.
  bool IsAllowed(int32_t rule) const;
  // The running challenge's name, else "Challenge".
  std::wstring CurrentName() const;
  bool IsRunning() const { return _running >= 0; }
  const ChallengeRecord* Running() const { return _running >= 0 ? &_records[_running] : nullptr; }
  const ChallengeRules& Rules() const { return _rules; }

  // True when the record is unlocked or its prerequisites all hold.
  bool IsUnlocked(const ChallengeRecord& record);
  bool CheckPrerequisites(const std::wstring& key, const std::wstring& value);
  // Clears the rules that the token forbids; other tokens do nothing.
  void ApplyConstraints(const std::wstring& token);

  // Starts the selected challenge (the page's "try"); nothing with an empty
  // list.
  void StartSelected();
  // Leaves the running challenge: a win marks it beaten and saves the
  // profile; the difficulty and its health scalar come back.
  void Finish(bool won);
  // Unlocks every locked challenge whose prerequisites now hold and puts
  // its name on the results chalkboard.
  void CheckUnlocks();
  // While the results of a won level that was the highest reached are
  // shown, "beat_level" counts one level more.
  void SetResultsRaiseLevel(bool raise) { _resultsRaiseLevel = raise; }

  // The profile block: every flag cleared; read (a short block leaves the
  // rest as they were; any byte but 0 reads as 1) and written.
  void ResetProgress();
  bool ReadProgress(om::File& file);
  bool WriteProgress(om::File& file) const;
  void ReadProgress(const uint8_t* bytes, size_t size);
  std::vector<uint8_t> ProgressBytes() const;

  int32_t Count() const { return _records.Count(); }
  ChallengeRecord& At(int32_t i) { return _records[i]; }
  const ChallengeRecord& At(int32_t i) const { return _records[i]; }
  // The record of that internal name, or null.
  const ChallengeRecord* Find(const std::wstring& internalName) const;

  // The selected page (0 to Count() - 1; 0 with an empty list).
  int32_t GetIndex() const { return _index; }
  void SetIndex(int32_t index) { _index = index; }

  // Where the list's questions go (GameChallengeHost unless set); null puts
  // the game's back.
  void SetHost(ChallengeHost* host);
  ChallengeHost& Host() { return *_host; }

 private:
  GrowArray<ChallengeRecord> _records;
  int32_t _running = -1;
  int32_t _index = 0;
  float _savedHealthScalar = 1.0f;
  int32_t _savedDifficulty = kNormalDifficulty;
  ChallengeRules _rules;
  bool _loaded = false;
  bool _resultsRaiseLevel = false;
  ChallengeHost* _host;
};

// The game's host (GameChallengeHost.cpp).
ChallengeHost& GameChallengeHost();

// The factory's challenge list; null before CreateApplication.
extern ChallengeList* g_pChallengeList;
