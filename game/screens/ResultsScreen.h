#pragma once
// The results screen that closes every level, won or lost: what the level
// yielded, the bonuses turned into lab points, the best and last result of
// the level at the results difficulty, the difficulties of the level won
// and how, the challenges the level just unlocked on a chalkboard, and the
// lab button when the lab is available. The page is the menu section
// "xml\Menus.XML:ResultsMenu"; its widgets are direct children of the menu
// tree, and a missing one is skipped with a debug line.
//
// One process-wide ResultsScreen (Results()) keeps the results difficulty
// (normal at first; each recording call takes the profile's) and the
// chalkboard's line count. What it reads and changes of the game and the
// profile goes through its host (ResultsHost).
#include <cstdint>
#include <string>

#include "game/screens/LevelSelect.h"

class Item;

// A level's results as the profile keeps them.
struct LevelRecordView {
  LevelResultView best[LevelSelect::kDifficulties];
  LevelResultView last;
  int32_t lastDifficulty = 0;
  int32_t enemies = 0;
};

class ResultsHost {
 public:
  virtual ~ResultsHost() = default;
  // Empties the menu tree, takes the HUD and the object tree out of the
  // scene, builds the "ResultsMenu" section and makes the menu modal.
  virtual void BuildPage() = 0;
  virtual Item* Tree() = 0;

  // The current profile (none: no record, nothing credited).
  virtual bool HasProfile() = 0;
  virtual int32_t HighestLevel() = 0;
  virtual int32_t ProfileDifficulty() = 0;
  virtual bool GetRecord(int32_t level, LevelRecordView& record) = 0;
  virtual void PutRecord(int32_t level, const LevelRecordView& record) = 0;
  virtual int32_t LabPoints() = 0;
  virtual void AddLabPoints(int32_t points) = 0;

  // The level that ended.
  virtual int32_t CurrentLevel() = 0;
  virtual int32_t FlowerHealth() = 0;
  virtual int32_t FlowerHealthMax() = 0;
  virtual int32_t WaveEndHealthSum() = 0;
  virtual int32_t Waves() = 0;
  virtual bool Perfect() = 0;
  virtual int32_t EnemiesCounted() = 0;
  virtual int32_t Kills() = 0;
  virtual int32_t Money() = 0;
  virtual int32_t LevelLabPoints() = 0;
  // The refunds of every placed defense, none of them sold.
  virtual int64_t SalvageSum() = 0;
  virtual float ScoreScaled(float value, int32_t difficulty) = 0;
  // The running challenge: in one, and its points (0 when none runs).
  virtual bool InChallenge() = 0;
  virtual int32_t ChallengePoints() = 0;
  virtual void SetLastLevelWon(bool won) = 0;

  // Stops the effect sounds; plays a cue.
  virtual void StopEffects() = 0;
  virtual void PlayAudio(const std::wstring& id) = 0;
  virtual std::wstring Text(const std::wstring& key) = 0;
  virtual bool IsLabAvailable() = 0;
  // ChallengeList::CheckUnlocks; raiseLevel: a won campaign level that was
  // the highest reached, which "beat_level" then counts as passed.
  virtual void CheckUnlocks(bool raiseLevel) = 0;
  // The names list forgets the used names; tool-tip hovers on the page.
  virtual void Finish() = 0;
};

class ResultsScreen {
 public:
  static constexpr int32_t kHealthBonus = 10;
  static constexpr int32_t kPerfectBonus = 10;
  static constexpr int32_t kChallengeBonus = 10;
  static constexpr int32_t kCashPerPoint = 500;
  static constexpr int32_t kChalkboardLines = 4;

  // Builds and fills the page. record: the level just ended (credit, record,
  // theme); clear when the page is built again after the lab.
  void ShowResults(bool victory, bool record);
  // One line on the chalkboard: the heading first, then at most three names.
  void FillChalkboard(const std::wstring& line);

  int32_t GetDifficulty() const { return _difficulty; }
  int32_t GetChalkboardCount() const { return _chalkboardCount; }

  void SetHost(ResultsHost* host) { _host = host; }
  ResultsHost& Host();

 private:
  int32_t _difficulty = 2;
  int32_t _chalkboardCount = 0;
  ResultsHost* _host = nullptr;
};

// The process's results screen.
ResultsScreen& Results();
// The game's host (GameResultsHost.cpp).
ResultsHost& GameResultsHost();
