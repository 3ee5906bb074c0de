// The profile reader on random damage: files made from valid ones of random
// shape (names, guides, challenge sections, saved games) by the shared
// mutation. The reader must neither crash nor hang; whatever it accepts holds
// its values in range and writes back to a file that reads the same. Fixed
// seed, so every run sees the same files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/play/Profile.h"
#include "platform/system/Random.h"
#include "tests/support/FuzzBytes.h"

namespace {

using testsupport::FuzzBelow;

// Builds a valid image to be damaged. Each field is drawn inside the limits that the test below
// checks, so a refusal or a changed value comes from the mutation. The name gets 1 to 31 units, so
// it is never empty.
profilefile::Image RandomImage(int32_t challenges) {
  profilefile::Image image;
  ProfileData& d = image.data;
  d.name = std::wstring(1 + FuzzBelow(31), L'n');
  d.flags = FuzzBelow(1u << 30);
  d.shopItems = FuzzBelow(512);
  d.highestLevel = static_cast<uint8_t>(FuzzBelow(16));
  d.difficulty = static_cast<int32_t>(FuzzBelow(5));
  d.tutorials = static_cast<uint8_t>(FuzzBelow(2));
  d.levels[FuzzBelow(15)].best[FuzzBelow(5)].value = static_cast<int32_t>(FuzzBelow(100000));
  // Saved objects go in only with the saved-game bit. Without it the list stays empty, which is
  // also what the test demands of an accepted image.
  if (d.flags & Profile::kSavedGameBit) {
    d.savedGame.level = static_cast<uint8_t>(FuzzBelow(15));
    d.savedGame.wave = static_cast<uint8_t>(FuzzBelow(30));
    d.savedGame.money = static_cast<uint16_t>(FuzzBelow(65536));
    const uint32_t objects = FuzzBelow(5);
    for (uint32_t i = 0; i < objects; ++i) {
      SavedObject o;
      o.kind = static_cast<uint8_t>(1 + FuzzBelow(13));
      o.level = static_cast<uint8_t>(FuzzBelow(4));
      o.x = static_cast<uint16_t>(112 + FuzzBelow(688));
      o.y = static_cast<uint16_t>(FuzzBelow(536));
      o.name = std::wstring(FuzzBelow(128), L'o');
      d.savedObjects.push_back(o);
    }
  }
  const uint32_t guide = FuzzBelow(23);
  // The guide holds the distinct kinds 0, 1, 2 and so on, at most 22 of them. A repeated kind
  // would be refused before any damage was done.
  for (uint32_t i = 0; i < guide; ++i) image.guide.push_back(static_cast<int32_t>(i));
  for (int32_t i = 0; i < 2 * challenges; ++i) image.challenges.push_back(static_cast<uint8_t>(FuzzBelow(2)));
  image.firstBudHint = static_cast<uint8_t>(FuzzBelow(2));
  return image;
}

TEST(ProfileFuzzTest, ReaderSurvivesAndWhatItAcceptsRoundTrips) {
  plat::SRand(20261219);
  int accepted = 0;
  for (int n = 0; n < 1500; ++n) {
    SCOPED_TRACE(n);
    // The challenge count changes from round to round and goes to both the writer and the reader,
    // since the reader has to be told how many to expect.
    const profilefile::Expect expect{3, static_cast<int32_t>(FuzzBelow(4))};
    const std::string valid = profilefile::Encode(RandomImage(expect.challenges), expect.version);
    // The explicit length 9 is needed because the string starts with a zero byte; without it the
    // std::string would be empty.
    const std::string bytes = testsupport::MutateBytes(valid, std::string("\0\1\3\x08\x0e\x0f\x16\x17\xff", 9), [] {
      return std::string(1 + FuzzBelow(4), static_cast<char>(FuzzBelow(256)));
    });
    profilefile::Image image;
    profilefile::Refusal why;
    if (!profilefile::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), expect, image, why)) {
      // A refusal has to name the field it stopped at. The image of a refused file is not looked
      // at.
      EXPECT_FALSE(why.field.empty());
      continue;
    }
    ++accepted;
    const ProfileData& d = image.data;
    EXPECT_LE(d.name.size(), 31u);
    EXPECT_LE(d.highestLevel, 15);
    EXPECT_TRUE(d.difficulty >= 0 && d.difficulty <= 4);
    EXPECT_LE(d.tutorials, 1);
    EXPECT_LE(d.subtitles, 1);
    EXPECT_LE(image.guide.size(), 22u);
    // Two entries per challenge: with 3 expected challenges the reader must deliver exactly 6.
    EXPECT_EQ(image.challenges.size(), static_cast<size_t>(2 * expect.challenges));
    if (d.flags & Profile::kSavedGameBit) {
      EXPECT_LT(d.savedGame.level, 15);
      for (const SavedObject& o : d.savedObjects) {
        EXPECT_TRUE(o.kind >= 1 && o.kind <= 13);
        EXPECT_LT(o.name.size(), 128u);
      }
    } else {
      EXPECT_TRUE(d.savedObjects.empty());
    }
    // Written back, it reads the same.
    const std::string written = profilefile::Encode(image, expect.version);
    // The comparison is with the rewritten bytes, not the damaged ones. The reader may pull a
    // value into range, so the first rewrite can differ from its input, but a second must not.
    profilefile::Image again;
    ASSERT_TRUE(profilefile::Decode(reinterpret_cast<const uint8_t*>(written.data()), written.size(), expect, again,
                                    why))
        << why.field << ": " << why.reason;
    EXPECT_TRUE(profilefile::Encode(again, expect.version) == written);
  }
  // If the reader refused everything, the checks above would pass without having run once.
  EXPECT_GT(accepted, 0);
}

}  // namespace
