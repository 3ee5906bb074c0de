#pragma once
// What the challenge list asks of the rest of the game: the current
// profile's progress, the level start, the difficulty scalars, the menu page
// and the results chalkboard. The game's own answers are GameChallengeHost
// (GameChallengeHost.cpp); a test puts a recording stand-in in its place
// (ChallengeList::SetHost).
#include <cstdint>
#include <string>

class Item;

class ChallengeHost {
 public:
  virtual ~ChallengeHost() = default;

  // The current profile: garden catalog entry (1 to 13) and bug catalog
  // entry (0 to 5) unlocked, lab upgrade bits owned (every bit of mask), the
  // highest level reached (-1 without a profile).
  virtual bool GardenEntryUnlocked(int32_t entry) = 0;
  virtual bool BugEntryUnlocked(int32_t entry) = 0;
  virtual bool OwnsUpgrades(uint32_t mask) = 0;
  virtual int32_t HighestLevelReached() = 0;
  // The mask of the lab upgrade of that name; false when there is none.
  virtual bool UpgradeMask(const std::wstring& name, uint32_t& mask) = 0;

  // The level that the next level start loads: the level number, its file,
  // its level XML (relative to "xml\") and that it runs as a challenge.
  virtual void PrepareChallengeLevel(int32_t level, const std::wstring& map, const std::wstring& waves) = 0;
  // Discards the current profile's saved game (clears its saved-game bit).
  virtual void DropSavedGame() = 0;
  // Asks the game-state script for a state.
  virtual void RequestState(int32_t state) = 0;
  // The current profile's difficulty (0 to 4) and the health scalar of the
  // normal difficulty.
  virtual int32_t ProfileDifficulty() = 0;
  virtual void SetProfileDifficulty(int32_t difficulty) = 0;
  virtual float NormalHealthScalar() = 0;
  virtual void SetNormalHealthScalar(float scalar) = 0;
  // Writes the current profile's file.
  virtual void SaveProfile() = 0;

  // A newly unlocked challenge's name on the results chalkboard.
  virtual void AddToChalkboard(const std::wstring& name) = 0;
  // The items of the menu page being shown; null when no menu is up.
  virtual Item* PageTree() = 0;
  virtual std::wstring Text(const std::wstring& key) = 0;
  virtual void PlayAudio(const std::wstring& id) = 0;
};
