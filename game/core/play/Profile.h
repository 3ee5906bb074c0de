#pragma once
// One player's progress: the record of a profile slot (0 to 5), six of which
// the application keeps, and its file profiles/profile<slot>.dat in the save
// folder. A record holds the name, the lab upgrades owned, the shop items
// met, the results of every level, the lab points, the player's own options
// (tutorials, subtitles, difficulty) and, optionally, the level in progress.
// The file also carries the process-wide field guide, the challenge progress
// and the application's first-bud hint flag.
//
// File (little-endian, fields back to back, no padding between them):
//   version int32 (the tuning value "profileVersion")
//   name: UTF-16 units up to and including the terminating 0 (at most 31)
//   flags uint32, shop items met uint32, highest level uint8
//   only with the saved-game flag: SavedGameHeader (36 bytes), then
//     count x SavedObject (264 bytes each)
//   15 x LevelRecord (128 bytes each)
//   lab points int32
//   field guide: count int32, then count x kind id int32
//   challenge progress: unlocked uint8, beaten uint8 per challenge of the
//     current list (the count is not stored)
//   tutorials uint8, subtitles uint8, difficulty int32, first-bud hint uint8
//
// Reading is bounded and all or nothing: a file over kMaxFileBytes is refused
// unread; otherwise the whole file is parsed into a temporary record, guide
// and challenge flags and committed only when every field parses and the
// parsed length equals the file's. A refused file (or one of another version)
// is never overwritten: the slot's next save first renames it to
// profile<slot>.dat.bad. Saving builds the file in memory and writes it
// through the shell's atomic write (temporary file, sync, rename), so a
// failed save leaves the old file whole.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/units/FieldGuide.h"

class Thornwall;

// One result of a level at one difficulty (20 bytes in the file).
struct LevelResultEntry {
  uint8_t healthPercent = 0;
  uint8_t perfect = 0;
  int32_t averageHealthPercent = 0;
  int32_t value = 0;
  int32_t kills = 0;
  int32_t bonusFlags = 0;
};

// The results of one level (128 bytes in the file).
struct LevelRecord {
  static constexpr int32_t kDifficulties = 5;
  LevelResultEntry best[kDifficulties];  // the best result per difficulty
  LevelResultEntry last;
  int32_t lastDifficulty = 0;
  int32_t enemies = 0;
};

// The counters of the level in progress (36 bytes in the file).
struct SavedGameHeader {
  static constexpr uint8_t kNoLevel = 255;
  static constexpr int32_t kActionFlags = 7;
  uint8_t level = kNoLevel;  // 0 to 14
  uint8_t wave = 0;
  uint16_t money = 0;  // held at 65535
  uint8_t objectCount = 0;
  uint16_t bedTotal = 0;  // the flower beds' total, held at 65535
  uint8_t bugHouseRanks[3] = {};
  uint8_t perfect = 0;
  int32_t healthSum = 0;  // the flower beds' health summed at wave ends
  int32_t labPoints = 0;  // earned in the level
  int32_t kills = 0;
  int32_t enemies = 0;
  uint8_t actionFlags[kActionFlags] = {};
};

// One defense of the level in progress (264 bytes in the file).
struct SavedObject {
  static constexpr int32_t kNameUnits = 128;  // with the terminating 0
  uint8_t level = 0;           // 0 to 3
  uint8_t growthQuarters = 0;  // plants: 1 at 25 or more, 2 at 50, 3 at 75
  bool bud = false;            // plants
  uint8_t kind = 0;            // 1 to 13
  uint16_t x = 0;              // screen pixels, truncated
  uint16_t y = 0;
  uint16_t value = 0;  // the low 16 bits of the defense's saved value
  std::wstring name;   // at most 127 UTF-16 units
};

// What a profile file holds of the record itself (everything but the slot).
struct ProfileData {
  std::wstring name;  // at most kMaxNameChars UTF-16 units; empty: an empty slot
  uint32_t flags = 0;
  uint32_t shopItems = 0;  // gadget01..03, plant01..03, bughouse01..03
  uint8_t tutorials = 1;
  uint8_t subtitles = 1;
  int32_t labPoints = 0;
  int32_t difficulty = 2;
  LevelRecord levels[15];
  uint8_t highestLevel = 0;
  SavedGameHeader savedGame;
  std::vector<SavedObject> savedObjects;
};

class Profile : public ProfileData {
 public:
  static constexpr int32_t kSlots = 6;
  static constexpr int32_t kMaxNameChars = 31;
  // Levels 0 to 14 are the campaign; 15 stands for a challenge level.
  static constexpr int32_t kLevels = 15;
  static constexpr int32_t kDifficulties = 5;
  static constexpr int32_t kMaxObjects = 255;  // the count is a byte
  static constexpr uint16_t kMaxCounter = 65535;
  static constexpr int32_t kMaxFileBytes = 256 * 1024;
  // Flags: bits 0 to 26 the lab upgrades owned, then these two.
  static constexpr uint32_t kUpgradeBits = 0x7FFFFFF;
  static constexpr uint32_t kSavedGameBit = 0x8000000;
  static constexpr uint32_t kLastUsedBit = 0x10000000;
  static constexpr uint8_t kNoSavedLevel = SavedGameHeader::kNoLevel;
  // Fixed sizes of the file's records.
  static constexpr int32_t kHeaderBytes = 36;
  static constexpr int32_t kObjectBytes = 264;
  static constexpr int32_t kLevelRecordBytes = 128;
  static constexpr int32_t kResultBytes = 20;

  // Slot -1, no name, tutorials and subtitles on, normal difficulty, no
  // saved game.
  Profile();
  // Reset.
  ~Profile();
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  // Empties the record (the slot stays) and resets the field guide.
  void Reset();
  // No saved game: header level 255, counters and flags 0, no objects.
  void ClearSavedGame();
  bool HasName() const { return !name.empty(); }
  bool IsLastUsed() const { return (flags & kLastUsedBit) != 0; }
  void SetLastUsed(bool on) { SetFlag(kLastUsedBit, on); }
  bool HasSavedGame() const { return (flags & kSavedGameBit) != 0; }
  void SetSavedGame(bool on) { SetFlag(kSavedGameBit, on); }
  // The name, cut to kMaxNameChars units; characters beyond 16 bits become
  // "?" (a name is stored as UTF-16 units).
  void SetName(const std::wstring& text) { name = StoredName(text); }
  // The text as a name field holds it (see SetName).
  static std::wstring StoredName(const std::wstring& text);

  // The owned upgrades (the flags word) and the subtitles byte to the game.
  void ApplyToGame() const;
  // Reads the slot's file. False for a slot outside 0 to 5 (nothing changes),
  // a missing file (the record keeps its values; the slot is updated) and a
  // refused file (likewise, with a debug line; the file is kept aside before
  // the next save). A file of another version also shows the notice
  // "Profile <slot> is from a previous version and will be ignored" and
  // switches the display to a window.
  bool Load(int32_t slot);
  // Writes the record's file. False without a name, a slot, a save folder,
  // or when the write failed (the old file stays as it was, a debug line).
  // The last-used bit follows "this slot is the current profile". With
  // keepGame and a campaign level, a level being played (states 105, 106) is
  // collected as the game in progress (SaveGame); without keepGame, or in a
  // challenge, the saved game is dropped.
  bool Save(bool keepGame);
  // Collects the running level into the header and the saved objects.
  void SaveGame();
  // Rebuilds the saved game in the running level: only when one is saved
  // for the current level index.
  void RestoreGame();

  // The catalog pages' tests: garden entry n (1 to 13) and bug entry n (0 to
  // 5) are shown when the item was met or the upgrade owned.
  bool IsGardenEntryUnlocked(int32_t n) const;
  bool IsBugEntryUnlocked(int32_t n) const;

  // The file of a slot in the profiles folder (with its "/" at the end).
  static std::wstring FilePath(const std::wstring& profileFolder, int32_t slot);
  // Plants among the defense kinds: 4, 5, 6, 11, 12, 13.
  static bool IsPlantKind(int32_t kind);
  // A saved flower-bed total shared over the beds in list order: each gets
  // up to its maximum until the total is used.
  static std::vector<int32_t> ShareBedTotal(int32_t total, const std::vector<int32_t>& maxima);

  int32_t slot = -1;
  // How many times the record was written (Save answered true).
  int32_t saveCount = 0;

 private:
  void SetFlag(uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
  // The slot's file was refused: it goes aside before the next save.
  bool _keepFileAside = false;
};

// The bytes of a profile file and their reader, without the application:
// the parts of the file that belong to process-wide objects come and go as
// values here.
namespace profilefile {

struct Image {
  ProfileData data;
  std::vector<int32_t> guide;       // kind ids in meeting order
  std::vector<uint8_t> challenges;  // unlocked, beaten per challenge
  uint8_t firstBudHint = 0;
};

// What the reader takes from the game: the version a file must carry and the
// number of challenges (the length of the challenge section).
struct Expect {
  int32_t version = 0;
  int32_t challenges = 0;
};

// The field guide's limits: at most kGuideKinds entries, each a kind id below
// it, none twice.
constexpr int32_t kGuideKinds = FieldGuide::kKinds;

// Why a file was refused.
struct Refusal {
  std::string field;   // the field that did not parse
  size_t offset = 0;   // where it starts in the file
  std::string reason;  // what was wrong
  bool version = false;  // the file is of another version
};

// The whole file. The saved game is written only when the flags hold the
// saved-game bit; money and the bed total are already held in 16 bits, the
// objects (at most kMaxObjects) counted from the list.
std::string Encode(const Image& image, int32_t version);
// The file up to the field guide, and after it (Encode is head, guide, tail).
std::string EncodeHead(const ProfileData& data, int32_t version);
std::string EncodeGuide(const std::vector<int32_t>& guide);
std::string EncodeTail(const ProfileData& data, const std::vector<uint8_t>& challenges, uint8_t firstBudHint);

// Parses the whole file into out. False (out unspecified) with the refusal
// filled when a field does not parse or the lengths differ. Values it holds
// in range instead (each with a debug line): a name over 31 units is cut, the
// highest level held at 15, a difficulty outside 0 to 4 becomes 2, the flag
// bytes become 0 or 1; a saved game for no campaign level or with an object
// of no defense kind or off the field is dropped (the saved-game bit
// cleared). guideOffset: where the field guide's block starts.
bool Decode(const uint8_t* bytes, size_t size, const Expect& expect, Image& out, Refusal& why,
            size_t* guideOffset = nullptr);

}  // namespace profilefile
