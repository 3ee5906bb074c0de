#pragma once
// One player's progress: the record of a profile slot (0 to 5) that the
// application keeps six of. This holds what the menu screens and their
// commands read and change: the name, the flags (lab upgrades, the saved-game
// and last-used bits), the options that belong to a player, the highest level
// reached and the header of the level in progress.
//
// Load and Save keep the written records in a store of this process (one per
// slot): the profile files and their format replace the store in place, with
// the same calls and answers.
//
// Main thread only.
#include <cstdint>
#include <string>

class Profile {
 public:
  static constexpr int32_t kSlots = 6;
  static constexpr int32_t kMaxNameChars = 31;
  // Flags: bits 0 to 26 the lab upgrades owned, then these two.
  static constexpr uint32_t kSavedGameBit = 0x8000000;
  static constexpr uint32_t kLastUsedBit = 0x10000000;
  static constexpr uint32_t kUpgradeBits = 0x7FFFFFF;
  // The saved level index of a record without a saved game.
  static constexpr uint8_t kNoSavedLevel = 255;
  // Levels 0 to 14 are the campaign; 15 stands for a challenge level.
  static constexpr int32_t kLevels = 15;

  // Slot -1, no name, tutorials and subtitles on, normal difficulty, no
  // saved game.
  Profile();

  // Empties the record (the slot stays).
  void Reset();
  // No saved game: level 255, wave 0.
  void ClearSavedGame();

  bool HasName() const { return !name.empty(); }
  bool IsLastUsed() const { return (flags & kLastUsedBit) != 0; }
  void SetLastUsed(bool on) { SetFlag(kLastUsedBit, on); }
  bool HasSavedGame() const { return (flags & kSavedGameBit) != 0; }
  void SetSavedGame(bool on) { SetFlag(kSavedGameBit, on); }

  // The owned upgrades (the flags) and the subtitle setting to the game.
  void ApplyToGame() const;

  // Reads the slot's stored record. False for a slot outside 0..5 and when
  // nothing is stored (the record is then left as it was, apart from the
  // slot).
  bool Load(int32_t slot);
  // Writes the record (a record without a name is not written: false). The
  // last-used bit follows "this slot is the current profile". With keepGame
  // and a campaign level: a level being played (states 105, 106) is saved
  // as the game in progress; without keepGame, or in a challenge, the saved
  // game is dropped.
  bool Save(bool keepGame);
  // Collects the running level into the saved-game header.
  void SaveGame();

  // The stored record of a slot, or null (for tests and the slot screens).
  static const Profile* Stored(int32_t slot);
  // Forgets every stored record.
  static void ForgetStored();

  int32_t slot = -1;
  std::wstring name;
  uint32_t flags = 0;
  uint8_t tutorials = 1;
  uint8_t subtitles = 1;
  int32_t labPoints = 0;
  int32_t difficulty = 2;
  uint8_t highestLevel = 0;
  // The saved game's header: the level index (255: none) and its wave.
  uint8_t savedLevel = kNoSavedLevel;
  uint8_t savedWave = 0;
  // How many times the record was written (Save answered true).
  int32_t saveCount = 0;

 private:
  void SetFlag(uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
};
