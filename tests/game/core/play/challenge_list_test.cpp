// The challenge list: its file, the rules a constraint string forbids, the
// prerequisite scanner and its keys, starting and leaving a challenge, the
// unlocks on the results chalkboard and the profile block.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/core/play/ChallengeList.h"
#include "shell/files/File.h"
#include "tests/game/core/play/ChallengeFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolderSandbox.h"

namespace {

using challengefixtures::Read;
using challengefixtures::RecordingHost;
using Calls = std::vector<std::wstring>;

// Pairs a list made without a file with a recording host. The list starts empty, so a test first
// fills it through Read or OneWith. The host is attached for the whole test and detached before
// either object is destroyed.
class ChallengeListTest : public ::testing::Test {
 protected:
  ChallengeListTest() : list(ChallengeList::NoFile{}) { list.SetHost(&host); }
  ~ChallengeListTest() override { list.SetHost(nullptr); }

  // One challenge with these prerequisites, plus the beaten "My Name;x".
  void OneWith(const std::string& prerequisites, const std::string& constraints = "") {
    // The beaten challenge has a space and a ';' in its internal name, the two characters that
    // otherwise end a key or a term in the prerequisite scanner. The second challenge carries the
    // strings under test.
    Read(list, "<challenges><challenge internalName='My Name;x' name='Beaten'/>"
               "<challenge internalName='c' name='C'><prerequisites>" + prerequisites +
                   "</prerequisites><constraints>" + constraints + "</constraints><map>levels\\level01.lvl</map>"
                   "<waves>challenge01.XML</waves><difficulty>1.5</difficulty></challenge></challenges>");
    // The flags are progress and not part of the file, so this has to follow the read.
    list.At(0).beaten = 1;
    list.SetIndex(1);
  }
  // Asks the list about each rule number from 0 to kRules - 1 and collects the refused ones, so
  // one comparison shows both missing and surplus bans.
  std::set<int32_t> Forbidden() const {
    std::set<int32_t> rules;
    for (int32_t r = 0; r < ChallengeRules::kRules; ++r) {
      if (!list.IsAllowed(r)) rules.insert(r);
    }
    return rules;
  }

  // Declared before the list, so the host outlives it.
  RecordingHost host;
  ChallengeList list;
};

// The first challenge sets each field, the second sets none and shows the defaults, and the third
// holds numbers out of range.
TEST_F(ChallengeListTest, ReadsTheFileWithItsDefaults) {
  Read(list,
       "<challenges>"
       "<challenge internalName='a' name='Alpha'><description>Hold on.</description><constraints>no_lab</constraints>"
       "<prerequisites>beat_level 2</prerequisites><map>levels\\level01.lvl</map><waves>challenge01.XML</waves>"
       "<lvlIcon>3</lvlIcon><points>25</points><difficulty>1.25</difficulty></challenge>"
       "<challenge/>"
       "<challenge name='Odd'><lvlIcon>-4</lvlIcon><difficulty>nan</difficulty></challenge>"
       "</challenges>");
  ASSERT_EQ(list.Count(), 3);
  const ChallengeRecord& a = list.At(0);
  EXPECT_EQ(a.internalName, L"a");
  EXPECT_EQ(a.name, L"Alpha");
  EXPECT_EQ(a.description, L"Hold on.");
  EXPECT_EQ(a.constraints, L"no_lab");
  EXPECT_EQ(a.prerequisites, L"beat_level 2");
  EXPECT_EQ(a.map, L"levels\\level01.lvl");
  EXPECT_EQ(a.waves, L"challenge01.XML");
  // The file counts from 1 and the record from 0, so 3 is stored as 2.
  EXPECT_EQ(a.lvlIcon, 2);
  EXPECT_EQ(a.points, 25);
  EXPECT_FLOAT_EQ(a.difficulty, 1.25f);
  const ChallengeRecord& plain = list.At(1);
  EXPECT_EQ(plain.name, L"");
  EXPECT_EQ(plain.lvlIcon, 0);
  EXPECT_EQ(plain.points, 10);
  EXPECT_FLOAT_EQ(plain.difficulty, 1.0f);
  EXPECT_EQ(plain.unlocked + plain.beaten, 0);
  // A loop below the first and a health scalar that is no number are held.
  EXPECT_EQ(list.At(2).lvlIcon, 0);
  EXPECT_FLOAT_EQ(list.At(2).difficulty, 1.0f);
}

TEST_F(ChallengeListTest, ReadsNoMoreThanTheMostChallenges) {
  std::string text = "<challenges>";
  // Five more than the limit; the surplus elements are dropped and the read still succeeds.
  for (int i = 0; i < ChallengeList::kMaxChallenges + 5; ++i) text += "<challenge/>";
  Read(list, text + "</challenges>");
  EXPECT_EQ(list.Count(), ChallengeList::kMaxChallenges);
}

TEST_F(ChallengeListTest, ConstraintsForbidTheirRulesOnlyWhileTheChallengeRuns) {
  // The sets pin the rule numbers. A group key covers its whole range, as no_plants does with 6 to
  // 11, while no_superplants takes only 7, 9 and 11 from it. Keys add up when joined by ';'. In
  // the row that starts with no_cupid only rule 3 is banned: the empty term, the capital letter,
  // the trailing space and the unknown word each match nothing.
  struct Case {
    const char* constraints;
    std::set<int32_t> forbidden;
  } cases[] = {
      {"no_gadgets;no_buds", {0, 1, 2, 3, 4, 5, 22}},
      {"no_superplants", {7, 9, 11}},
      {"no_plants", {6, 7, 8, 9, 10, 11}},
      {"no_bugs;no_superbugs;", {12, 13, 14, 15, 16, 17}},
      {"no_supergadgets;no_superbugs", {1, 3, 5, 13, 15, 17}},
      {"no_wmd;no_fertilizer;no_mulch;no_growth", {18, 19, 20, 21}},
      {"no_gadget_upgrade;no_scrap;no_gadget_move;no_bug_upgrade", {23, 24, 25, 26}},
      {"no_global_upgrades;no_flowerbed_heal;no_lab", {27, 28, 29}},
      {"no_cupid;;No_lab;no_lab ;nonsense", {3}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constraints);
    OneWith("", c.constraints);
    // Selecting a challenge bans nothing yet; the constraints take effect in StartSelected.
    EXPECT_TRUE(Forbidden().empty());
    list.StartSelected();
    EXPECT_EQ(Forbidden(), c.forbidden);
    // Numbers outside the rules are refused while a challenge runs, whatever its constraints; 30
    // is one past the highest rule in the table.
    EXPECT_FALSE(list.IsAllowed(-1));
    EXPECT_FALSE(list.IsAllowed(30));
    list.Finish(false);
    EXPECT_TRUE(Forbidden().empty());
  }
}

TEST_F(ChallengeListTest, PrerequisitesHoldWhenEveryTermHolds) {
  // The asked column also pins the order and the early stop: after a term fails, later terms are
  // not put to the host. With "beat_challenge(My Name)" no such challenge is found, so the ladybug
  // is never asked about. Level terms and gnome show no call either.
  struct Case {
    const char* prerequisites;
    bool unlocked;
    Calls asked;  // what the host was asked of the profile
  } cases[] = {
      {"", true, {}},
      // A parenthesised value keeps its space and ';'.
      {"beat_challenge(My Name;x);has_bug ladybug", true, {L"bug 2"}},
      {"beat_challenge(My Name;x);has_bug superfly", false, {L"bug 4"}},
      {"beat_challenge(My Name);has_bug ladybug", false, {}},
      {"beat_challenge c", false, {}},
      {"beat_challenge nobody", false, {}},
      // A misspelt key, an unknown value and has_trophy always hold.
      {"has_bugg superfly;has_gadget gnome;has_gadget teapot;has_trophy gold", true, {}},
      {"has_gadget cherub", false, {L"garden 2"}},
      {"has_gadget superflamingo;has_plant sunflower", true, {L"garden 9", L"garden 4"}},
      {"has_plant sneezingcactus", false, {L"garden 13"}},
      {"has_wmd", false, {L"owns 524288"}},
      // After a value the characters up to ';' join the key: "has_bugx" holds.
      {"has_bug(superfly)x;has_bug stinkbug", true, {L"bug 0"}},
      // A plain value runs to ';' with its spaces: "ladybug " is no bug.
      {"has_bug ladybug ;has_bug superfly", false, {L"bug 4"}},
      // An unclosed parenthesis takes the rest as the value.
      {"beat_level(3", true, {}},
      {"beat_level(4;has_bug superfly", false, {}},
      {"beat_level 3;beat_level 4", false, {}},
      {"beat_level x", true, {}},
      {"has_upgrade(Big Shears)", false, {L"owns 6"}},
      {"has_upgrade(Long Hose)", true, {L"owns 1"}},
      {"has_upgrade(No Such)", false, {}},
  };
  // The answers behind the table: beat_level 3 holds and 4 fails, while "x" counts as a number low
  // enough to hold. Big Shears needs 0x6 but only 0x3 is owned, so it fails; Long Hose needs 0x1
  // and holds.
  host.highest = 3;
  host.bugs = {0, 2, 5};
  host.garden = {9, 4};
  host.owned = 0x3;
  host.upgrades = {{L"Big Shears", 0x6}, {L"Long Hose", 0x1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prerequisites);
    OneWith(c.prerequisites);
    // Drops the calls of the previous row, so the log holds this row's questions alone.
    host.calls.clear();
    EXPECT_EQ(list.IsUnlocked(list.At(1)), c.unlocked);
    EXPECT_EQ(host.calls, c.asked);
  }
  // A record once unlocked stays so without asking.
  OneWith("beat_level 9");
  // beat_level 9 is out of reach with a highest level of 3, so the true answer can come only from
  // the flag.
  list.At(1).unlocked = 1;
  EXPECT_TRUE(list.IsUnlocked(list.At(1)));
}

TEST_F(ChallengeListTest, TheResultsOfAWonHighestLevelCountOneLevelMore) {
  OneWith("beat_level 4");
  host.highest = 3;
  EXPECT_FALSE(list.IsUnlocked(list.At(1)));
  // The highest level of 3 now counts as 4, which meets beat_level 4 before the host's own number
  // has changed.
  list.SetResultsRaiseLevel(true);
  EXPECT_TRUE(list.IsUnlocked(list.At(1)));
}

TEST_F(ChallengeListTest, StartingPreparesTheLevelAndLeavingRestoresTheDifficulty) {
  OneWith("", "no_lab");
  // Both values differ from what the challenge sets, 2 and 1.5, so the replacement and the
  // restoration each show in the log.
  host.difficulty = 4;
  host.scalar = 1.75f;
  list.StartSelected();
  // The whole log is compared, so the order counts as well: the level is prepared first, and the
  // player's difficulty and scalar are replaced last.
  EXPECT_EQ(host.calls, (Calls{L"level 15 levels\\level01.lvl challenge01.XML", L"drop saved game", L"state 103",
                               L"difficulty 2", L"scalar " + std::to_wstring(1.5f)}));
  EXPECT_TRUE(list.IsRunning());
  EXPECT_EQ(list.CurrentName(), L"C");
  EXPECT_FALSE(list.IsAllowed(ChallengeRules::kLab));

  // Giving up: the difficulty and scalar come back, nothing is saved.
  host.calls.clear();
  list.Finish(false);
  EXPECT_EQ(host.calls, (Calls{L"scalar " + std::to_wstring(1.75f), L"difficulty 4"}));
  EXPECT_EQ(list.At(1).beaten, 0);
  EXPECT_FALSE(list.IsRunning());
  // With nothing running the name falls back to a fixed word, not to the selected challenge.
  EXPECT_EQ(list.CurrentName(), L"Challenge");
  EXPECT_TRUE(list.IsAllowed(ChallengeRules::kLab));

  // A win: beaten, and the profile is saved with the player's difficulty.
  list.StartSelected();
  host.calls.clear();
  list.Finish(true);
  // The save has to come last. Saved any earlier, the profile would keep the challenge's
  // difficulty of 2 instead of the player's 4.
  EXPECT_EQ(host.calls, (Calls{L"scalar " + std::to_wstring(1.75f), L"difficulty 4", L"save profile"}));
  EXPECT_EQ(list.At(1).beaten, 1);

  // Leaving when none runs changes nothing.
  host.calls.clear();
  list.Finish(true);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(ChallengeListTest, AnEmptyListStartsNothing) {
  list.StartSelected();
  EXPECT_TRUE(host.calls.empty());
  EXPECT_FALSE(list.IsRunning());
  // Must cope with having no records to walk through.
  list.CheckUnlocks();
  EXPECT_TRUE(list.ProgressBytes().empty());
}

TEST_F(ChallengeListTest, CheckUnlocksNamesEachNewlyUnlockedChallengeOnce) {
  Read(list,
       "<challenges><challenge name='Open'/>"
       "<challenge name='Later'><prerequisites>beat_level 2</prerequisites></challenge>"
       "<challenge name='Had'><prerequisites>beat_level 9</prerequisites></challenge>"
       "<challenge name='Chained'><prerequisites>beat_level(2);has_bug ladybug</prerequisites></challenge>"
       "</challenges>");
  // Already unlocked, so it stays off the chalkboard, and its unmet beat_level 9 does not take the
  // flag away.
  list.At(2).unlocked = 1;
  host.highest = 2;
  host.bugs = {2};
  list.CheckUnlocks();
  // In file order and by display name. Chained needs both level 2 and the ladybug, bug entry 2.
  EXPECT_EQ(host.chalkboard, (Calls{L"Open", L"Later", L"Chained"}));
  // The first pass set the unlocked flags, so a second one finds nothing new.
  list.CheckUnlocks();
  EXPECT_EQ(host.chalkboard.size(), 3u);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(list.At(i).unlocked, 1);
}

TEST_F(ChallengeListTest, TheProfileBlockRoundTrips) {
  Read(list, "<challenges><challenge/><challenge/><challenge/></challenges>");
  list.At(0).unlocked = 1;
  list.At(1).unlocked = 1;
  list.At(1).beaten = 1;
  // Two bytes per challenge, unlocked and then beaten: 1 0, 1 1, 0 0.
  EXPECT_EQ(list.ProgressBytes(), (std::vector<uint8_t>{1, 0, 1, 1, 0, 0}));

  testsupport::UseTempAppData();
  testsupport::TempDir folder;
  const std::string narrow = folder.Path() + "/progress.dat";
  const std::wstring path(narrow.begin(), narrow.end());
  {
    om::File file(path);
    ASSERT_TRUE(file.OpenWrite());
    ASSERT_TRUE(list.WriteProgress(file));
    ASSERT_TRUE(file.Close());
  }
  // Cleared first, so the values seen after the read must come from the file.
  list.ResetProgress();
  // Round brackets make six zeros; braces would make the two bytes 6 and 0.
  EXPECT_EQ(list.ProgressBytes(), (std::vector<uint8_t>(6, 0)));
  {
    om::File file(path);
    ASSERT_TRUE(file.OpenRead());
    EXPECT_TRUE(list.ReadProgress(file));
  }
  EXPECT_EQ(list.ProgressBytes(), (std::vector<uint8_t>{1, 0, 1, 1, 0, 0}));

  // A short block leaves the rest; any byte but 0 is a 1.
  list.At(2).unlocked = 1;
  list.At(2).beaten = 1;
  const uint8_t shortBlock[] = {0, 7, 0};
  // Before this the block is 1 0 1 1 1 1. Three bytes replace the first three, with 7 stored as 1,
  // and the second challenge keeps its beaten flag although its unlocked flag changes.
  list.ReadProgress(shortBlock, sizeof shortBlock);
  EXPECT_EQ(list.ProgressBytes(), (std::vector<uint8_t>{0, 1, 0, 1, 1, 1}));
  folder.Write("short.dat", std::string("\x01\x01", 2));
  // The 12 characters cut off are "progress.dat", which leaves the folder with its slash.
  om::File file(std::wstring(path.begin(), path.end() - 12) + L"short.dat");
  ASSERT_TRUE(file.OpenRead());
  // A short file reports failure, yet the two bytes it has are applied: the first pair becomes 1 1
  // and the other four stay.
  EXPECT_FALSE(list.ReadProgress(file));
  EXPECT_EQ(list.ProgressBytes(), (std::vector<uint8_t>{1, 1, 0, 1, 1, 1}));
}

}  // namespace
