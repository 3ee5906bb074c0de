// Player profiles: the file's bytes (fixtures written by Save), the bounded
// reader on cut and damaged files, the atomic write under failures, the
// refused file kept aside, and the saved game left and resumed in level 1.
//
// THORNWALL_UPDATE_GOLDEN=1 rewrites the fixtures in tests/data/profiles/
// from what Save writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/BugHouse.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/units/Defense.h"
#include "game/core/play/Profile.h"
#include "game/core/units/FieldGuide.h"
#include "platform/system/Files.h"
#include "tests/support/GameHarness.h"
#include "tests/support/GoldenImage.h"

namespace {

using testsupport::GameHarness;
namespace fs = std::filesystem;

constexpr int32_t kVersion = 1;  // the content's "profileVersion"

// Binary mode keeps the bytes as they are on disk. A file that is missing gives an empty string,
// so an absent fixture shows up as a failed comparison.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the folders on the way and replaces an old file. The stream is a temporary, so the file
// is flushed and closed when the statement ends and can be read back at once.
void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FixturePath(const std::string& name) { return testsupport::TestDataFolder() + "/profiles/" + name; }

// Only the exact value 1 turns the rewriting on; an unset variable or any other text leaves the
// fixtures alone.
bool UpdateFixtures() {
  const char* update = std::getenv("THORNWALL_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

// "Ann": a new player who has met the Beetle.
void FillAnn(ProfileData& d) {
  // The assignment clears what an earlier use left behind. Through the ProfileData reference it
  // reaches only that part of a Profile, so a slot set before the call survives.
  d = ProfileData();
  d.name = L"Ann";
}

// A player in level 3 (index 2) after wave 4, with a level-2 gnome and a
// half-grown sunflower with a bud and a name.
void FillSavedGame(ProfileData& d) {
  d = ProfileData();
  d.name = L"Bo";
  d.flags = 0x5 | Profile::kSavedGameBit;
  d.shopItems = 0x9;
  d.highestLevel = 2;
  d.labPoints = 40;
  d.difficulty = 3;
  d.tutorials = 0;
  // The third number is the average health in percent and the fourth the value; the fixture test
  // reads 1200 back from here and 88 from the record below.
  d.levels[0].best[2] = {100, 1, 97, 1200, 55, 3};
  d.levels[0].last = {90, 0, 88, 900, 50, 1};
  d.levels[0].lastDifficulty = 2;
  d.levels[0].enemies = 55;
  SavedGameHeader& h = d.savedGame;
  h.level = 2;
  h.wave = 4;
  h.money = 321;
  // Agrees with the two objects listed below. The byte in the file comes from the list's length,
  // as the 300-object test shows.
  h.objectCount = 2;
  h.bedTotal = 180;
  h.bugHouseRanks[0] = 2;
  h.perfect = 1;
  h.healthSum = 720;
  h.labPoints = 6;
  h.kills = 31;
  h.enemies = 80;
  h.actionFlags[1] = 1;
  SavedObject gnome;
  gnome.kind = 1;
  gnome.level = 2;
  gnome.x = 300;
  gnome.y = 200;
  gnome.name = L"Gnorbert";
  SavedObject sunflower;
  sunflower.kind = 4;
  sunflower.level = 1;
  // Two quarters of growth stand for a growth of 50, since the play test gets a growth of 60 back
  // as 50.
  sunflower.growthQuarters = 2;
  sunflower.bud = true;
  sunflower.x = 450;
  sunflower.y = 333;
  sunflower.value = 7;
  sunflower.name = L"Sunny";
  d.savedObjects = {gnome, sunflower};
}

// Leaves the challenge list empty, which fits the zero challenges that Decodes tells the reader to
// expect.
profilefile::Image Image(void (*fill)(ProfileData&), std::vector<int32_t> guide) {
  profilefile::Image image;
  fill(image.data);
  image.guide = std::move(guide);
  return image;
}

// Both outputs are filled on failure too, so a caller must look at the result before it trusts the
// image. Either pointer may be null.
bool Decodes(const std::string& bytes, profilefile::Image* out = nullptr, profilefile::Refusal* why = nullptr) {
  profilefile::Image image;
  profilefile::Refusal refusal;
  const bool ok = profilefile::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), {kVersion, 0},
                                      image, refusal);
  if (out) *out = image;
  if (why) *why = refusal;
  return ok;
}

// Overwrites four bytes in place, lowest first: 23 becomes 17 00 00 00 in hex. The caller must
// leave room for all four, as the string doesn't grow.
void PutI32(std::string& bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
}

// Offsets in the saved-game fixture ("Bo": the name takes 6 bytes).
constexpr size_t kBoHeader = 4 + 6 + 4 + 4 + 1;
// The header starts at byte 19, after version, name, flags, shop items and highest level, and
// takes 36 bytes, so the objects start at 55.
constexpr size_t kBoObjects = kBoHeader + 36;
// Each object takes 264 bytes: 8 of values and a name field of 128 two-byte units. Two of them end
// at 55 + 528 = 583.
constexpr size_t kBoRecords = kBoObjects + 2 * 264;

TEST(ProfileFile, TheFixturesAreTheEncodedRecordsAndDecodeToThem) {
  const std::string ann = profilefile::Encode(Image(FillAnn, {0}), kVersion);
  // 1948 bytes are there whatever the name and guide. "Ann" adds 8 with its closing zero and the
  // one guide entry adds 4. Without a saved game there is no header and no object.
  EXPECT_EQ(ann.size(), 1960u);
  const std::string saved = profilefile::Encode(Image(FillSavedGame, {0, 2, 1}), kVersion);
  EXPECT_EQ(saved.size(), 1948u + 6 + 12 + 36 + 2 * 264);
  // While the fixtures are being rewritten, those on disk may still be the old ones; a later test
  // in this file replaces them.
  if (!UpdateFixtures()) {
    EXPECT_TRUE(ann == ReadBytes(FixturePath("ann.dat")));
    EXPECT_TRUE(saved == ReadBytes(FixturePath("saved_game.dat")));
  }

  profilefile::Image image;
  ASSERT_TRUE(Decodes(saved, &image));
  const ProfileData& d = image.data;
  EXPECT_EQ(d.name, L"Bo");
  EXPECT_EQ(d.flags, 0x5 | Profile::kSavedGameBit);
  EXPECT_EQ(d.difficulty, 3);
  EXPECT_EQ(d.tutorials, 0);
  EXPECT_EQ(d.levels[0].best[2].value, 1200);
  EXPECT_EQ(d.levels[0].last.averageHealthPercent, 88);
  EXPECT_EQ(d.savedGame.bedTotal, 180);
  EXPECT_EQ(d.savedGame.healthSum, 720);
  EXPECT_EQ(d.savedGame.actionFlags[1], 1);
  ASSERT_EQ(d.savedObjects.size(), 2u);
  EXPECT_EQ(d.savedObjects[0].level, 2);
  EXPECT_EQ(d.savedObjects[0].name, L"Gnorbert");
  EXPECT_EQ(d.savedObjects[1].growthQuarters, 2);
  EXPECT_TRUE(d.savedObjects[1].bud);
  EXPECT_EQ(d.savedObjects[1].value, 7);
  EXPECT_EQ(d.savedObjects[1].y, 333);
  EXPECT_EQ(image.guide, (std::vector<int32_t>{0, 2, 1}));
  // The object's first byte: level 1, two growth quarters, the bud.
  EXPECT_EQ(static_cast<uint8_t>(saved[kBoObjects + 264]), 0x1 | 0x8 | 0x10);
  // Written again, the bytes are the same.
  EXPECT_TRUE(profilefile::Encode(image, kVersion) == saved);
}

TEST(ProfileFile, EveryCutFileAndALongerOneAreRefused) {
  for (const std::string& bytes : {profilefile::Encode(Image(FillAnn, {0}), kVersion),
                                   profilefile::Encode(Image(FillSavedGame, {0, 2, 1}), kVersion)}) {
    // Runs over each shorter length from the empty file up, so a read past the end at any field
    // would be caught.
    for (size_t length = 0; length < bytes.size(); ++length) {
      EXPECT_FALSE(Decodes(bytes.substr(0, length))) << "cut at " << length;
    }
    profilefile::Refusal why;
    // One byte too many is refused as well: the reader must end exactly at the last byte.
    EXPECT_FALSE(Decodes(bytes + '\0', nullptr, &why));
    EXPECT_EQ(why.field, "end");
    EXPECT_TRUE(Decodes(bytes));
  }
  profilefile::Refusal why;
  const std::string saved = profilefile::Encode(Image(FillSavedGame, {0}), kVersion);
  EXPECT_FALSE(Decodes(saved.substr(0, kBoObjects + 100), nullptr, &why));
  EXPECT_EQ(why.field, "saved objects");
  // The cut falls 100 bytes into the first object, but the refusal gives the offset where the
  // block of objects starts, 55, not the place of the cut.
  EXPECT_EQ(why.offset, kBoObjects);
}

TEST(ProfileFile, BadValuesAreRefusedHeldOrDropTheSavedGame) {
  const std::string saved = profilefile::Encode(Image(FillSavedGame, {0}), kVersion);
  // Where the guide's count is stored; its first kind follows 4 bytes later. With the one-entry
  // guide used here this is byte 2507.
  const size_t guide = kBoRecords + 1920 + 4;
  // Counted from the end: the last seven bytes start with the tutorials byte, and the difficulty's
  // four bytes begin two after it.
  const size_t tutorials = saved.size() - 7;
  enum Outcome { kRefused, kLoads, kGameDropped };
  struct Case {
    const char* what;
    std::string bytes;
    Outcome outcome;
    const char* field;  // of the refusal
  };
  // Replaces as many bytes as it inserts, so the offsets computed above stay right in the damaged
  // copy.
  auto with = [&](size_t at, const std::string& part) {
    std::string b = saved;
    b.replace(at, part.size(), part);
    return b;
  };
  auto withI32 = [&](size_t at, int32_t v) {
    std::string b = saved;
    PutI32(b, at, v);
    return b;
  };
  std::string longName = saved;
  // The 6 bytes of "Bo" give way to 82: 40 two-byte units and the closing zero. The loop sets only
  // the low bytes, as the high ones are zero already.
  longName.replace(4, 6, std::string(82, '\0'));
  for (int i = 0; i < 40; ++i) longName[4 + 2 * i] = 'A';
  std::string guide23 = saved;
  // The old count and its one kind, 8 bytes, are replaced by a count and 23 kinds, 96 bytes. What
  // follows the guide moves back by 88 and stays whole.
  guide23.replace(guide, 8, std::string(4 + 4 * 23, '\0'));
  PutI32(guide23, guide, 23);
  for (int i = 0; i < 23; ++i) PutI32(guide23, guide + 4 + 4 * i, i);
  std::string guideTwice = saved;
  // Twelve zero bytes with the count then set to 2 leave two entries that both name kind 0.
  guideTwice.replace(guide, 8, std::string(12, '\0'));
  PutI32(guideTwice, guide, 2);
  std::string noNameEnd = saved;
  // Puts a letter in the low byte of each of the 128 name units of the first object, so none of
  // them is the closing zero.
  for (size_t i = kBoObjects + 8; i < kBoObjects + 264; i += 2) noNameEnd[i] = 'x';

  // Cases 0, 1 and 8 are used again by index after the loop, so a new case belongs at the end.
  // Parts containing a zero byte are built with a length, because a plain literal would stop at
  // the zero. The last case sets the first object's x to 16.
  const std::vector<Case> cases = {
      {"version 2", withI32(0, 2), kRefused, "version"},
      {"a name of 40 units", longName, kLoads, ""},
      {"a name without its 0", std::string("\1\0\0\0", 4) + std::string(40, 'A'), kRefused, "name"},
      {"a guide of 23", guide23, kRefused, "field guide"},
      {"a guide naming kind 22", withI32(guide + 4, 22), kRefused, "field guide"},
      {"a guide naming a kind twice", guideTwice, kRefused, "field guide"},
      {"an object name without its 0", noNameEnd, kRefused, "saved objects"},
      {"highest level 200", with(kBoHeader - 1, "\xC8"), kLoads, ""},
      {"difficulty 9", withI32(tutorials + 2, 9), kLoads, ""},
      {"tutorials 7", with(tutorials, "\x07"), kLoads, ""},
      {"saved level 15", with(kBoHeader, "\x0F"), kGameDropped, ""},
      {"an object of kind 0", with(kBoObjects + 1, std::string(1, '\0')), kGameDropped, ""},
      {"an object of kind 14", with(kBoObjects + 264 + 1, "\x0E"), kGameDropped, ""},
      {"an object off the field", with(kBoObjects + 2, std::string("\x10\0", 2)), kGameDropped, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    profilefile::Image image;
    profilefile::Refusal why;
    const bool ok = Decodes(c.bytes, &image, &why);
    // A refused case must also name the expected field, so a refusal for some other reason doesn't
    // pass.
    if (c.outcome == kRefused) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(why.field, c.field);
      continue;
    }
    ASSERT_TRUE(ok) << why.field << ": " << why.reason;
    const ProfileData& d = image.data;
    EXPECT_LE(d.name.size(), 31u);
    EXPECT_LE(d.highestLevel, 15);
    EXPECT_TRUE(d.difficulty >= 0 && d.difficulty <= 4);
    EXPECT_LE(d.tutorials, 1);
    // Dropping the saved game has to empty the list and clear the bit together; a case that merely
    // loads keeps both.
    EXPECT_EQ(d.savedObjects.empty(), c.outcome == kGameDropped);
    EXPECT_EQ((d.flags & Profile::kSavedGameBit) == 0, c.outcome == kGameDropped);
    EXPECT_EQ(d.flags & 0x7, 0x5u);  // the rest loads
  }
  profilefile::Image image;
  ASSERT_TRUE(Decodes(cases[1].bytes, &image));
  // A name that is too long is cut to its first 31 units, not refused.
  EXPECT_EQ(image.data.name, std::wstring(31, L'A'));
  ASSERT_TRUE(Decodes(cases[8].bytes, &image));
  // A difficulty of 9 becomes 2, not the nearest limit 4: a bad value is replaced, not clamped.
  EXPECT_EQ(image.data.difficulty, 2);
  profilefile::Refusal why;
  EXPECT_FALSE(Decodes(cases[0].bytes, nullptr, &why));
  // The version flag sets this refusal apart from damage; Load shows a notice for another version.
  EXPECT_TRUE(why.version);
}

TEST(ProfileFile, CountersAndTheObjectCountAreHeldToTheirFields) {
  profilefile::Image image = Image(FillSavedGame, {});
  // The header still says 2 objects here, so the 255 found below can only come from the list's
  // length.
  image.data.savedObjects.assign(300, image.data.savedObjects[0]);
  const std::string bytes = profilefile::Encode(image, kVersion);
  // The count is the header's fifth byte, after level, wave and the two bytes of money. Stored
  // without a limit, 300 would turn into 44.
  EXPECT_EQ(static_cast<uint8_t>(bytes[kBoHeader + 4]), 255);
  profilefile::Image back;
  ASSERT_TRUE(Decodes(bytes, &back));
  // Decoding would fail on leftover bytes, so this also shows that the 45 surplus objects were not
  // written.
  EXPECT_EQ(back.data.savedObjects.size(), 255u);
}

TEST(ProfileRecord, CatalogEntriesFollowTheShopItemsAndUpgrades) {
  Profile p;
  // Nine shop bits open garden entries 1 to 6 and bug entries 0 to 2. The higher entries depend on
  // flags, which are still clear.
  p.shopItems = 0x1FF;
  for (int n = 1; n <= 6; ++n) EXPECT_TRUE(p.IsGardenEntryUnlocked(n)) << n;
  for (int n : {0, 7, 8, 9, 10, 11, 12, 13, 14}) EXPECT_FALSE(p.IsGardenEntryUnlocked(n)) << n;
  for (int n = 0; n <= 2; ++n) EXPECT_TRUE(p.IsBugEntryUnlocked(n)) << n;
  EXPECT_FALSE(p.IsBugEntryUnlocked(3));
  // Bit 5 alone opens garden entry 6 and not entry 1.
  p.shopItems = 0x20;
  // These nine flags open six garden entries and three bug entries. Entry 10 stays shut with them
  // set as well.
  p.flags = 0x2 | 0x4 | 0x1 | 0x400 | 0x200 | 0x100 | 0x10000 | 0x20000 | 0x40000;
  EXPECT_FALSE(p.IsGardenEntryUnlocked(1));
  EXPECT_TRUE(p.IsGardenEntryUnlocked(6));
  for (int n : {7, 8, 9, 11, 12, 13}) EXPECT_TRUE(p.IsGardenEntryUnlocked(n)) << n;
  EXPECT_FALSE(p.IsGardenEntryUnlocked(10));
  for (int n = 3; n <= 5; ++n) EXPECT_TRUE(p.IsBugEntryUnlocked(n)) << n;
  EXPECT_FALSE(p.IsBugEntryUnlocked(0));
  EXPECT_FALSE(p.IsBugEntryUnlocked(6));
  // One flag opens one of these entries: 0x1 belongs to entry 9 and leaves 7 shut.
  p.flags = 0x1;
  EXPECT_FALSE(p.IsGardenEntryUnlocked(7));
  EXPECT_TRUE(p.IsGardenEntryUnlocked(9));
}

TEST(ProfileRecord, ASavedBedTotalFillsTheBedsInOrder) {
  using V = std::vector<int32_t>;
  // Each bed takes what it can hold before the next gets anything: of 150 the first takes 100 and
  // the second the remaining 50. What is left over after the last bed is lost, and a negative
  // total counts as 0.
  EXPECT_EQ(Profile::ShareBedTotal(150, {100, 100}), (V{100, 50}));
  EXPECT_EQ(Profile::ShareBedTotal(80, {100, 100}), (V{80, 0}));
  EXPECT_EQ(Profile::ShareBedTotal(500, {100, 100}), (V{100, 100}));
  EXPECT_EQ(Profile::ShareBedTotal(-5, {100}), (V{0}));
}

// --- Through the application ------------------------------------------------

class ProfileGame : public ::testing::Test {
 protected:
  // No profile is current at the start, so the last-used bit, which follows the current profile,
  // stays out of the files compared with the fixtures.
  void SetUp() override {
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    App().SetCurrentProfile(-1);
  }
  // Injected faults outlive the game object, so they are cleared even when a test stops halfway
  // and leaves one set.
  void TearDown() override { plat::ClearWriteFaults(); }

  Thornwall& App() { return *game.Game(); }
  std::string Folder() { return game.DataHome() + "/Thornwall/profiles/"; }
  std::string FileOf(int32_t slot) { return Folder() + "profile" + std::to_string(slot) + ".dat"; }

  GameHarness game{GameHarness::Quick()};
};

TEST_F(ProfileGame, SaveWritesTheFixturesAndLoadReadsThemBack) {
  Profile& ann = App().GetProfile(0);
  ann.slot = 0;
  FillAnn(ann);
  // The guide is global and shared by the profiles, and Save writes its present state. After Reset
  // it holds the one entry that Ann's fixture expects.
  g_pFieldGuide->Reset();
  ASSERT_TRUE(ann.Save(true));
  Profile& bo = App().GetProfile(1);
  bo.slot = 1;
  FillSavedGame(bo);
  // Marked in the order 2, 1, because the file keeps the order of meeting: the guide becomes 0, 2,
  // 1.
  g_pFieldGuide->MarkSeen(2);
  g_pFieldGuide->MarkSeen(1);
  ASSERT_TRUE(bo.Save(true));  // in the main menu the saved game stays as it is
  // Comes before the comparisons, so a run that rewrites the fixtures compares against the new
  // ones.
  if (UpdateFixtures()) {
    WriteBytes(FixturePath("ann.dat"), ReadBytes(FileOf(0)));
    WriteBytes(FixturePath("saved_game.dat"), ReadBytes(FileOf(1)));
  }
  EXPECT_TRUE(ReadBytes(FileOf(0)) == ReadBytes(FixturePath("ann.dat")));
  EXPECT_TRUE(ReadBytes(FileOf(1)) == ReadBytes(FixturePath("saved_game.dat")));

  Profile& other = App().GetProfile(4);
  // Guide and hint are set to something other than the file's content, so the checks below fail if
  // Load leaves either of them alone.
  g_pFieldGuide->Reset();
  App().SetFirstBudHint(1);
  WriteBytes(FileOf(4), ReadBytes(FixturePath("saved_game.dat")));
  ASSERT_TRUE(other.Load(4));
  EXPECT_EQ(other.slot, 4);
  EXPECT_EQ(other.name, L"Bo");
  EXPECT_TRUE(other.HasSavedGame());
  ASSERT_EQ(other.savedObjects.size(), 2u);
  EXPECT_EQ(other.savedObjects[1].name, L"Sunny");
  EXPECT_EQ(g_pFieldGuide->Count(), 3);
  EXPECT_EQ(g_pFieldGuide->IdAt(1), 2);
  EXPECT_EQ(App().GetFirstBudHint(), 0);
  // The last-used bit follows the current profile.
  App().SetCurrentProfile(4);
  ASSERT_TRUE(other.Save(true));
  // The flags lie at bytes 10 to 13, after the version and the 6 bytes of the name, lowest byte
  // first. The bit tested is therefore 0x10000000.
  EXPECT_NE(ReadBytes(FileOf(4))[13] & 0x10, 0);  // the flags' top byte
  ASSERT_TRUE(other.Load(4));
  EXPECT_TRUE(other.IsLastUsed());
  EXPECT_FALSE(other.Load(6));
  // A load from a slot without a file must not move the profile to that slot.
  EXPECT_EQ(other.slot, 4);
}

TEST_F(ProfileGame, ARefusedFileChangesNothingAndIsKeptAsideBeforeTheNextSave) {
  Profile& p = App().GetProfile(2);
  p.slot = 2;
  p.name = L"Cy";
  p.labPoints = 12;
  g_pFieldGuide->Reset();
  g_pFieldGuide->MarkSeen(5);
  const std::string good = ReadBytes(FixturePath("saved_game.dat"));
  // The cuts fall inside and right after the early fields, then at the borders of header, objects
  // and level records, and last one byte short of the end.
  const std::vector<size_t> cuts = {0, 3, 4, 9, 10, 14, 18, kBoHeader, kBoObjects, kBoObjects + 264, kBoRecords,
                                    good.size() - 1};
  for (size_t cut : cuts) {
    WriteBytes(FileOf(2), good.substr(0, cut));
    EXPECT_FALSE(p.Load(2)) << cut;
    EXPECT_EQ(p.name, L"Cy");
    EXPECT_EQ(p.labPoints, 12);
    // Two entries, the one Reset leaves and kind 5. A reader that filled the guide before it had
    // checked the whole file would fail here.
    EXPECT_EQ(g_pFieldGuide->Count(), 2);
  }
  EXPECT_TRUE(game.Logged(L"Profile::Load() - "));
  // The loop leaves the file with the last cut on disk, and that is the one the next save has to
  // put aside.
  const std::string cutFile = good.substr(0, cuts.back());
  ASSERT_TRUE(p.Save(false));
  EXPECT_TRUE(ReadBytes(FileOf(2) + ".bad") == cutFile);
  ASSERT_TRUE(p.Load(2));
  EXPECT_EQ(p.name, L"Cy");
  // Only a refused file goes aside.
  ASSERT_TRUE(p.Save(false));
  // The second save follows a good load. Had it moved its file aside too, the damaged one would
  // have been overwritten.
  EXPECT_TRUE(ReadBytes(FileOf(2) + ".bad") == cutFile);

  // Another version: the notice, a window, and the file kept too.
  std::string old = good;
  // Only the version is changed, to 0; the rest of the file is intact, so nothing else can cause
  // the refusal.
  PutI32(old, 0, 0);
  WriteBytes(FileOf(3), old);
  EXPECT_FALSE(App().GetProfile(3).Load(3));
  const std::vector<std::wstring> notices = game.Notices();
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back(), L"Profile 3 is from a previous version and will be ignored");
  // Save refuses a profile without a name, and the failed load gave it none.
  App().GetProfile(3).name = L"Di";
  ASSERT_TRUE(App().GetProfile(3).Save(false));
  EXPECT_TRUE(ReadBytes(FileOf(3) + ".bad") == old);

  // A file too large is not read.
  WriteBytes(FileOf(5), std::string(Profile::kMaxFileBytes + 1, '\0'));
  EXPECT_FALSE(App().GetProfile(5).Load(5));
  EXPECT_FALSE(App().GetProfile(5).HasName());
}

TEST_F(ProfileGame, AFailedWriteKeepsTheOldFile) {
  Profile& p = App().GetProfile(0);
  p.slot = 0;
  p.name = L"Ann";
  ASSERT_TRUE(p.Save(false));
  const std::string before = ReadBytes(FileOf(0));
  // The new name makes a finished write differ from the old bytes, so a fault that had no effect
  // would be noticed.
  p.name = L"Changed";
  for (plat::WriteFault fault : {plat::WriteFault::OpenFails, plat::WriteFault::WriteFails,
                                 plat::WriteFault::SyncFails, plat::WriteFault::CommitFails,
                                 plat::WriteFault::RenameFails}) {
    // One fault at a time, each at a later step of the write, from opening to renaming. It is
    // cleared before the file is read back.
    plat::InjectWriteFault(Folder(), fault);
    EXPECT_FALSE(p.Save(false)) << static_cast<int>(fault);
    plat::ClearWriteFaults();
    EXPECT_TRUE(ReadBytes(FileOf(0)) == before);
  }
  int files = 0;
  for (const auto& entry : fs::directory_iterator(Folder())) files += entry.is_regular_file() ? 1 : 0;
  // Only slot 0 has been saved in this folder, so a second file could only be left over from a
  // failed write.
  EXPECT_EQ(files, 1);  // no temporary file stays behind
  EXPECT_TRUE(game.Logged(L"Profile::Save() - "));
  // Nothing is written without a name.
  Profile& empty = App().GetProfile(1);
  empty.slot = 1;
  EXPECT_FALSE(empty.Save(true));
  EXPECT_FALSE(fs::exists(FileOf(1)));
}

// The level's n-th flower bed.
FlowerBed* Bed(Level& level, int32_t n) {
  for (int32_t i = 0; i < level.objects.Count(); ++i) {
    LevelObj* object = level.GetObject(i);
    // The count goes down only for a flower bed, because the test of n comes last in the
    // condition; n = 0 gives the first bed. Null entries are skipped, and the result is null when
    // there are too few beds.
    if (object && object->kind == LevelObj::kFlowerBed && n-- == 0) return static_cast<FlowerBed*>(object);
  }
  return nullptr;
}

// Level 1 left after wave 2 and continued by a new run on the same folder.
TEST(ProfilePlay, ALevelLeftAtAWaveEndIsResumedByTheNextRun) {
  // Carries the saved bytes from the first game to the second. The inner block destroys the first
  // game before the second one starts.
  std::string file;
  {
    GameHarness game(GameHarness::Quick());
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    Thornwall& app = *game.Game();
    app.SetCurrentProfile(0);
    app.GetProfile(0).slot = 0;
    app.GetProfile(0).SetName(L"Ann");
    app.SetCurrentLevel(0);
    app.SetNextState(TWScript::kLevelStart);
    ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 3));
    Level& level = app.GetLevel();
    level.currentWave = 2;
    FlowerBed* bed = Bed(level, 0);
    ASSERT_NE(bed, nullptr);
    ASSERT_EQ(bed->maximum, 50);
    bed->Adjust(-20);
    // The level's total follows its single bed: 50 less 20 is 30.
    ASSERT_EQ(level.flowerHealth, 30);
    level.flowerHealthWaveEndSum = 280;
    ASSERT_EQ(level.GetObject(0)->kind, LevelObj::kBugHouse);
    static_cast<BugHouse*>(level.GetObject(0))->SetRank(2);
    // Houses 0 and 2 get different ranks and house 1 none, so ranks restored in the wrong order
    // would show.
    static_cast<BugHouse*>(level.GetObject(2))->SetRank(6);
    Defense* gnome = app.AddDefense(1, om::Point(300, 200));
    ASSERT_NE(gnome, nullptr);
    gnome->level = 2;
    gnome->displayName = L"Gnorbert";
    // The fraction in x and the growth of 60 are there to be lost: the file keeps whole pixels and
    // quarters of growth, so 450 and 50 come back.
    Defense* plant = app.AddDefense(4, om::Point(450.7f, 333));
    ASSERT_NE(plant, nullptr);
    plant->growth = 60;
    plant->bud = true;
    plant->savedValue = 7;
    plant->displayName = L"Sunny";
    // More than the two-byte money field can hold. Cut to its low 16 bits, 70000 would become
    // 4464.
    app.AddMoney(70000);
    // With true the running game is stored in the profile; the call with false at the end of the
    // test drops it.
    ASSERT_TRUE(app.AutosaveProfile(true));
    file = ReadBytes(game.DataHome() + "/Thornwall/profiles/profile0.dat");
  }
  GameHarness game(GameHarness::Quick());
  WriteBytes(game.DataHome() + "/Thornwall/profiles/profile0.dat", file);
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall& app = *game.Game();
  ASSERT_TRUE(app.GetProfile(0).Load(0));
  app.SetCurrentProfile(0);
  const SavedGameHeader& saved = app.GetProfile(0).savedGame;
  EXPECT_TRUE(app.GetProfile(0).HasSavedGame());
  EXPECT_EQ(saved.level, 0);
  EXPECT_EQ(saved.money, 65535);  // held, not its low 16 bits

  // Another level leaves the saved game alone.
  app.SetCurrentLevel(1);
  // The saved game belongs to level 0, so restoring while level 1 is current must do nothing.
  app.GetProfile(0).RestoreGame();
  EXPECT_NE(app.GetMoney(), 65535);

  app.SetCurrentLevel(0);
  app.SetNextState(TWScript::kLevelStart);
  // Starting the level restores the saved game by itself; the test doesn't call RestoreGame here.
  ASSERT_TRUE(game.RunUntilState(TWScript::kPlaying, 3));
  EXPECT_EQ(app.CurrentWave(), 2);
  EXPECT_EQ(app.GetMoney(), 65535);
  Level& level = app.GetLevel();
  EXPECT_EQ(level.flowerHealth, 30);
  EXPECT_EQ(Bed(level, 0)->current, 30);
  EXPECT_EQ(level.flowerHealthWaveEndSum, 280);
  EXPECT_EQ(static_cast<BugHouse*>(level.GetObject(0))->GetRank(), 2);
  EXPECT_EQ(static_cast<BugHouse*>(level.GetObject(1))->GetRank(), 0);
  EXPECT_EQ(static_cast<BugHouse*>(level.GetObject(2))->GetRank(), 6);
  ASSERT_EQ(app.GetDefenses().LiveCount(), 2);
  // The defenses come back in the order they were added, gnome first, so the index tells which is
  // which.
  const Defense& gnome = app.GetDefenses()[0];
  const Defense& plant = app.GetDefenses()[1];
  EXPECT_EQ(gnome.kind, 1);
  EXPECT_EQ(gnome.level, 2);
  EXPECT_EQ(gnome.displayName, L"Gnorbert");
  EXPECT_EQ(plant.kind, 4);
  EXPECT_EQ(plant.growth, 50);  // in steps of 25
  EXPECT_TRUE(plant.bud);
  EXPECT_EQ(plant.savedValue, 7);
  EXPECT_EQ(plant.displayName, L"Sunny");
  EXPECT_EQ(static_cast<int>(plant.x), 450);

  // Two beds: the first is filled to its maximum before the second.
  auto* second = new FlowerBed();
  // The second bed starts full, so the 20 expected below shows that restoring also lowers a bed.
  // Of the total of 70 the first bed takes 50.
  second->maximum = 50;
  second->current = 50;
  level.objects.Add(second);
  app.GetProfile(0).savedGame.bedTotal = 70;
  app.GetProfile(0).RestoreGame();
  EXPECT_EQ(Bed(level, 0)->current, 50);
  EXPECT_EQ(Bed(level, 1)->current, 20);
  EXPECT_EQ(level.flowerHealth, 70);

  // A won level drops the saved game.
  ASSERT_TRUE(app.AutosaveProfile(false));
  // Loaded again from disk, so the check covers the written file and not just the profile in
  // memory.
  ASSERT_TRUE(app.GetProfile(0).Load(0));
  EXPECT_FALSE(app.GetProfile(0).HasSavedGame());
}

}  // namespace
