// The challenges reader and the prerequisite scanner on random input:
// challenge files built from random elements and values, then damaged
// byte-wise, and random prerequisite strings. Nothing may crash or hang;
// every record read starts and leaves cleanly, and the profile block keeps
// two bytes per challenge. Fixed seed, so every run sees the same input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/play/ChallengeList.h"
#include "platform/system/Random.h"
#include "tests/game/core/play/ChallengeFixtures.h"
#include "tests/support/FuzzBytes.h"

namespace {

using testsupport::FuzzBelow;

// The elements the reader knows; each can turn up several times in one challenge or not at all.
const std::vector<std::string> kChildren = {"description", "constraints", "prerequisites", "map",
                                            "waves",       "lvlIcon",     "points",        "difficulty"};
// Used for any element whatever its type, so number fields meet words and text fields meet
// numbers. The values include integer limits, numbers that are not finite, empty terms and
// unbalanced parentheses.
const std::vector<std::string> kValues = {
    "", "0", "1", "-1", "15", "2147483647", "-2147483648", "1e30", "nan", "inf", "-0.5", "#define",
    "no_gadgets;no_buds", "no_lab;", ";;;", "beat_level 3", "beat_challenge(a b;c)", "has_bug ladybug",
    "has_upgrade(", "(((", ")))", "has_wmd;has_trophy x", "levels\\level01.lvl", "../../etc/passwd"};

// Joins 0 to 11 pieces without separators, so keys, values and punctuation meet in orders a person
// would hardly write, such as "has_bug(;3".
std::string RandomPrerequisites() {
  static const std::vector<std::string> pieces = {"beat_level", "beat_challenge", "has_bug", "has_gadget",
                                                  "has_plant",  "has_wmd",        "has_upgrade", "x",
                                                  " ",          "(",              ")",        ";",
                                                  "3",          "a b",            "ladybug",  "cherub"};
  std::string text;
  const uint32_t n = FuzzBelow(12);
  for (uint32_t i = 0; i < n; ++i) text += pieces[FuzzBelow(static_cast<uint32_t>(pieces.size()))];
  return text;
}

std::string RandomFile() {
  std::string text = "<challenges>";
  const uint32_t count = FuzzBelow(6);
  for (uint32_t c = 0; c < count; ++c) {
    // Only three internal names, a to c, so duplicates are common and a lookup by name meets them.
    text += "<challenge internalName='" + std::string(1, static_cast<char>('a' + FuzzBelow(3))) + "' name='N'>";
    const uint32_t children = FuzzBelow(8);
    for (uint32_t k = 0; k < children; ++k) {
      const std::string& tag = kChildren[FuzzBelow(static_cast<uint32_t>(kChildren.size()))];
      // About half of the prerequisites come from the random builder, the others from the fixed
      // values like any other element.
      const std::string value = tag == "prerequisites" && FuzzBelow(2) == 0
                                    ? RandomPrerequisites()
                                    : kValues[FuzzBelow(static_cast<uint32_t>(kValues.size()))];
      text += "<" + tag + ">" + value + "</" + tag + ">";
    }
    text += "</challenge>";
  }
  return text + "</challenges>";
}

TEST(ChallengesFuzz, RandomFilesAndPrerequisitesAreReadSafely) {
  plat::SRand(4040);
  challengefixtures::RecordingHost host;
  host.highest = 2;
  host.bugs = {2};
  ChallengeList list(ChallengeList::NoFile{});
  list.SetHost(&host);
  int read = 0;
  for (int run = 0; run < 400; ++run) {
    std::string text = RandomFile();
    if (FuzzBelow(3) == 0) {
      // The length of 9 is given because the last character is a zero byte, which would otherwise
      // end the string and be left out.
      text = testsupport::MutateBytes(text, std::string("<>/;()' \0", 9), [] { return std::string("<a>"); });
    }
    XmlData xml;
    // Damage can break the XML itself. Such a run is skipped, and the count after the loop makes
    // sure enough files were really read.
    if (!xml.Parse(text.c_str(), L"")) continue;
    list.ReadFrom(xml);
    ++read;
    ASSERT_LE(list.Count(), ChallengeList::kMaxChallenges);
    for (int32_t i = 0; i < list.Count(); ++i) {
      ChallengeRecord& record = list.At(i);
      ASSERT_GE(record.lvlIcon, 0) << text;
      // Not-a-number fails both comparisons and infinity fails the second, so only finite scalars
      // above 0 pass.
      ASSERT_TRUE(record.difficulty > 0.0f && record.difficulty < 1e38f) << text;
      // The answer does not matter here; the call only has to return. Starting does not depend on
      // it, since a locked challenge is started too.
      list.IsUnlocked(record);
      list.SetIndex(i);
      list.StartSelected();
      ASSERT_TRUE(list.IsRunning());
      // Won or given up at random: both ways must bring back the host's starting scalar of 1 and
      // difficulty of 2.
      list.Finish(FuzzBelow(2) == 0);
      ASSERT_FALSE(list.IsRunning());
      ASSERT_FLOAT_EQ(host.scalar, 1.0f) << text;
      ASSERT_EQ(host.difficulty, 2);
    }
    list.CheckUnlocks();
    ASSERT_EQ(list.ProgressBytes().size(), static_cast<size_t>(list.Count()) * 2);
    host.calls.clear();
  }
  // Over half of the 400 files must have parsed, or the checks above would prove little.
  EXPECT_GT(read, 200);

  // The scanner alone, on strings of random pieces and random bytes.
  for (int run = 0; run < 2000; ++run) {
    std::string prerequisites = RandomPrerequisites();
    if (FuzzBelow(4) == 0) {
      prerequisites = testsupport::MutateBytes(prerequisites, "(); ", [] { return std::string("(;"); });
    }
    ChallengeRecord record;
    // Copied character by character without decoding, so damaged bytes reach the scanner as they
    // are.
    record.prerequisites.assign(prerequisites.begin(), prerequisites.end());
    // The list still holds the records of the last file read, and beat_challenge terms are looked
    // up among those.
    list.IsUnlocked(record);
  }
}

}  // namespace
