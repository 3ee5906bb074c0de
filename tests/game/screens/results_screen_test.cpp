// The results screen over fixture statistics: what each outcome shows and
// credits, the best and last results it records, the texts by outcome and
// difficulty, the page rebuilt after the lab, a challenge level, the
// chalkboard, and a level without flower health.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/ResultsScreen.h"
#include "scene/core/Actor.h"
#include "scene/core/Item.h"
#include "scene/widgets/Label.h"
#include "tests/game/screens/ScreenFixtures.h"

namespace {

using screenfixtures::Widget;

// A scripted host: its getters return plain fields that a test sets, and the actions are noted in
// calls, so a test can compare both the results and their order.
class Host : public ResultsHost {
 public:
  void BuildPage() override { calls.push_back(L"build"); }
  Item* Tree() override { return tree; }
  bool HasProfile() override { return true; }
  int32_t HighestLevel() override { return highest; }
  int32_t ProfileDifficulty() override { return difficulty; }
  // Reports success even for a record that was never written, which is then blank. The level must
  // lie in 0 to 14, the range of records.
  bool GetRecord(int32_t level, LevelRecordView& r) override {
    r = records[level];
    return true;
  }
  void PutRecord(int32_t level, const LevelRecordView& r) override {
    records[level] = r;
    calls.push_back(L"record " + std::to_wstring(level));
  }
  int32_t LabPoints() override { return labPoints; }
  // Changes the same balance that LabPoints returns, so a total read after crediting includes the
  // new points.
  void AddLabPoints(int32_t p) override { labPoints += p; }
  int32_t CurrentLevel() override { return level; }
  int32_t FlowerHealth() override { return health; }
  int32_t FlowerHealthMax() override { return maxHealth; }
  int32_t WaveEndHealthSum() override { return waveEndSum; }
  int32_t Waves() override { return waves; }
  bool Perfect() override { return perfect; }
  int32_t EnemiesCounted() override { return counted; }
  int32_t Kills() override { return kills; }
  int32_t Money() override { return money; }
  int32_t LevelLabPoints() override { return wavePoints; }
  int64_t SalvageSum() override { return salvage; }
  // Ignores the second argument; with the default scalar of 1 the scores in the tests stay
  // unscaled.
  float ScoreScaled(float value, int32_t) override { return value * scoreScalar; }
  bool InChallenge() override { return challenge; }
  int32_t ChallengePoints() override { return challengePoints; }
  void SetLastLevelWon(bool won) override { lastWon = won; }
  void StopEffects() override { calls.push_back(L"stop effects"); }
  void PlayAudio(const std::wstring& id) override { calls.push_back(L"play " + id); }
  // Wraps the key in brackets, so a test sees which text was chosen without needing a text table.
  std::wstring Text(const std::wstring& key) override { return L"<" + key + L">"; }
  bool IsLabAvailable() override { return lab; }
  // Calls back into the screen while ShowResults is still running, which is how unlocked names
  // reach the chalkboard. The screen pointer must be set whenever unlocks is not empty.
  void CheckUnlocks(bool raise) override {
    calls.push_back(raise ? L"unlocks raised" : L"unlocks");
    for (const std::wstring& name : unlocks) screen->FillChalkboard(name);
  }
  void Finish() override { calls.push_back(L"finish"); }

  Item* tree = nullptr;
  ResultsScreen* screen = nullptr;
  int32_t highest = 0, difficulty = 2, labPoints = 100, level = 0;
  // The defaults describe a flawless win: full health, all 20 enemies killed, and an average of
  // 150 / 3 = 50 out of 50 at the wave ends, which is 100 percent.
  int32_t health = 50, maxHealth = 50, waveEndSum = 150, waves = 3, counted = 20, kills = 20, money = 75;
  int32_t wavePoints = 6, challengePoints = 25;
  int64_t salvage = 0;
  float scoreScalar = 1.0f;
  bool perfect = true, challenge = false, lab = true, lastWon = false;
  LevelRecordView records[15];
  std::vector<std::wstring> unlocks;
  std::vector<std::wstring> calls;
};

// These need to be real labels because the tests read their text; the names in kItems are only
// shown or hidden, so plain items are enough.
const wchar_t* const kLabels[] = {
    L"FBHealthAmt", L"AvgHealthAmt", L"KillsAmt", L"SurviveAmt", L"ValueAmt", L"EndCashAmt", L"HealthBonusAmt",
    L"PerfectBonusAmt", L"CashBonusAmt", L"ChalBonusAmt", L"WaveAmt", L"SPEarnedAmt", L"SPTotalAmt",
    L"difficultyNotify", L"chalkboardLine1", L"chalkboardLine2", L"chalkboardLine3", L"chalkboardLine4"};
const wchar_t* const kItems[] = {
    L"HealthBonusTxt", L"PerfectBonusTxt", L"CashBonusTxt", L"ChalBonusTxt", L"labResults", L"lvlVeryEasyButt",
    L"lvlEasyButt", L"lvlNormalButt", L"lvlHardButt", L"lvlVeryHardButt", L"lvlVeryEasyLabel", L"lvlEasyLabel",
    L"lvlNormalLabel", L"lvlHardLabel", L"lvlVeryHardLabel"};

class ResultsScreenTest : public ::testing::Test {
 protected:
  // Host and screen point at each other, and both links are needed before ShowResults. The vectors
  // own the widgets while the tree is given raw pointers; unique_ptr keeps those addresses fixed
  // as the vectors grow.
  ResultsScreenTest() {
    host.tree = &tree;
    host.screen = &screen;
    screen.SetHost(&host);
    for (const wchar_t* name : kLabels) {
      labels.push_back(std::make_unique<Label>());
      labels.back()->SetName(name);
      tree.AddChild(labels.back().get());
    }
    for (const wchar_t* name : kItems) {
      items.push_back(std::make_unique<Item>(name));
      tree.AddChild(items.back().get());
    }
    for (const wchar_t* name : {L"ResultsIcon", L"difficultySelect"}) Add(name);
    // The five widgets stand 40 apart from x 400, so the position of the selection frame tells
    // which difficulty it marks.
    for (int c = 0; c < 5; ++c) Add(LevelSelect::kDifficultyWidgets[c])->SetPosition(om::Point(400 + 40 * c, 200));
  }
  Widget* Add(const std::wstring& name) {
    widgets.push_back(std::make_unique<Widget>());
    widgets.back()->SetName(name);
    tree.AddChild(widgets.back().get());
    return widgets.back().get();
  }
  // The name must belong to a label in the tree, since neither the lookup nor the cast is checked.
  std::wstring T(const std::wstring& name) { return dynamic_cast<Label*>(tree.FindChild(name))->GetText(); }
  bool Visible(const std::wstring& name) { return tree.FindChild(name)->GetVisible(); }
  Widget& W(const std::wstring& name) { return *dynamic_cast<Widget*>(tree.FindChild(name)); }
  // The amounts in the order of the bonus rows: health, perfect, cash, wave, earned, total.
  std::vector<std::wstring> Amounts() {
    return {T(L"HealthBonusAmt"), T(L"PerfectBonusAmt"), T(L"CashBonusAmt"),
            T(L"WaveAmt"),        T(L"SPEarnedAmt"),     T(L"SPTotalAmt")};
  }

  Item tree{L"Menu Tree"};
  std::vector<std::unique_ptr<Label>> labels;
  std::vector<std::unique_ptr<Item>> items;
  std::vector<std::unique_ptr<Widget>> widgets;
  Host host;
  ResultsScreen screen;
};

using Texts = std::vector<std::wstring>;

TEST_F(ResultsScreenTest, OutcomesCreditAndRecordByTheirStatistics) {
  // The expected values fit health percent plus salvage: 25 of 50 gives 50, and 50 + 1449 = 1499.
  // The cash bonus fits one point per full 500, so 1499 gives 2 and 499 gives 0. Flag 2 goes with
  // full health and 4 with a perfect level. Wave points count as earned but are not added to the
  // balance again: 10 + 10 + 6 = 26, yet 100 becomes 120.
  struct Case {
    const char* what;
    bool victory;
    int32_t health, maxHealth;
    bool perfect;
    int64_t salvage;
    Texts amounts;  // health, perfect, cash bonus, wave points, earned, total
    int32_t bestFlags, lastFlags, bestValue;
  } cases[] = {
      {"defeat", false, 0, 50, false, 300, {L"0", L"0", L"0", L"6", L"6", L"100"}, 0, 0, 0},
      {"victory without damage", true, 50, 50, true, 0, {L"10", L"10", L"0", L"6", L"26", L"120"}, 6, 6, 100},
      {"full health after a refill", true, 50, 50, false, 0, {L"10", L"0", L"0", L"6", L"16", L"110"}, 2, 2, 100},
      {"value 1499", true, 25, 50, false, 1449, {L"0", L"0", L"2", L"6", L"8", L"102"}, 0, 0, 1499},
      {"value 499", true, 25, 50, false, 449, {L"0", L"0", L"0", L"6", L"6", L"100"}, 0, 0, 499},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Best results build up from one call to the next, so each case needs a blank record and the
    // starting balance.
    host.records[0] = {};
    host.labPoints = 100;
    host.health = c.health;
    host.maxHealth = c.maxHealth;
    host.perfect = c.perfect;
    host.salvage = c.salvage;
    // 18 of the 20 counted enemies leaves the 2 expected as survivors.
    host.kills = 18;
    host.difficulty = 1;
    host.calls.clear();
    screen.ShowResults(c.victory, true);
    EXPECT_EQ(host.lastWon, c.victory);
    EXPECT_EQ(W(L"ResultsIcon").anim, c.victory ? L"resultWinner" : L"resultLoser");
    EXPECT_EQ(Amounts(), c.amounts);
    EXPECT_EQ(T(L"SurviveAmt"), L"2");
    EXPECT_EQ(T(L"EndCashAmt"), L"75");
    EXPECT_EQ(T(L"AvgHealthAmt"), L"100");
    const LevelRecordView& r = host.records[0];
    EXPECT_EQ(r.best[1].bonusFlags, c.bestFlags);
    EXPECT_EQ(r.best[1].value, c.bestValue);
    // A defeat leaves the best result blank, while the last result below takes the 18 kills
    // whatever the outcome.
    EXPECT_EQ(r.best[1].kills, c.victory ? 18 : 0);
    EXPECT_EQ(r.last.bonusFlags, c.lastFlags);
    EXPECT_EQ(r.last.kills, 18);
    // The maximum is 50 in every case, so doubling the health gives its percentage.
    EXPECT_EQ(r.last.healthPercent, c.health * 2);
    EXPECT_EQ(r.lastDifficulty, 1);
    EXPECT_EQ(r.enemies, c.victory ? 20 : 0);
    // Only the difficulty played, 1, may receive a best result.
    for (int d : {0, 2, 3, 4}) EXPECT_EQ(r.best[d].value, 0);
    EXPECT_TRUE(Visible(L"HealthBonusTxt"));
    EXPECT_FALSE(Visible(L"ChalBonusAmt"));
    EXPECT_TRUE(Visible(L"lvlHardButt"));
    // Pins the whole order: the page is built before anything else, the record is written before
    // the unlock check that may depend on it, and Finish comes last. Unlocks are raised only for a
    // win with health left.
    EXPECT_EQ(host.calls, (Texts{L"build", L"stop effects", c.victory ? L"play sf_victoryTheme" : L"play sf_defeatTheme",
                                 L"record 0", c.victory && c.health > 0 ? L"unlocks raised" : L"unlocks", L"finish"}));
  }
}

TEST_F(ResultsScreenTest, TheNoticeAndTheDifficultyWidgetsFollowTheOutcome) {
  struct Case {
    bool victory;
    int32_t difficulty;
    // The ends of the scale have their own texts: a win at 4 and a defeat at 0. Every other
    // pairing gets the plain one.
    const wchar_t* notice;
  } cases[] = {{true, 4, L"<rs_victoryHigh>"}, {true, 3, L"<rs_victory>"}, {true, 0, L"<rs_victory>"},
               {false, 0, L"<rs_defeatLow>"},  {false, 1, L"<rs_defeat>"},  {false, 4, L"<rs_defeat>"}};
  for (const Case& c : cases) {
    host.difficulty = c.difficulty;
    screen.ShowResults(c.victory, true);
    EXPECT_EQ(T(L"difficultyNotify"), c.notice) << c.difficulty;
    EXPECT_EQ(screen.GetDifficulty(), c.difficulty);
  }
  // Won perfect at very easy once (the flags only accumulate), won plainly
  // at normal, never at the others.
  host.records[0] = {};
  // Both bonus flags are set by hand. The win below has neither bonus and only 10 of 50 health, so
  // it would lose them if flags were overwritten instead of added.
  host.records[0].best[0].bonusFlags = 6;
  host.records[0].best[0].healthPercent = 100;
  host.records[0].best[2].healthPercent = 40;
  host.difficulty = 0;
  host.perfect = false;
  host.health = 10;
  screen.ShowResults(true, true);
  std::vector<int32_t> shown;
  // A hidden widget is noted as -1, which keeps it apart from loop 0, a plain win.
  for (const wchar_t* name : LevelSelect::kDifficultyWidgets) shown.push_back(Visible(name) ? W(name).loop : -1);
  // Very easy shows loop 2 for both flags, normal shows loop 0 for a win without flags, and the
  // difficulties never won stay hidden.
  EXPECT_EQ(shown, (std::vector<int32_t>{2, -1, 0, -1, -1}));
  EXPECT_TRUE(Visible(L"difficultySelect"));
  // The frame sits 3 left of and 10 above the first widget, which stands at (400, 200).
  EXPECT_EQ(W(L"difficultySelect").GetPosition(), om::Point(397, 190));
  EXPECT_TRUE(Visible(L"labResults"));
  host.lab = false;
  screen.ShowResults(true, true);
  EXPECT_FALSE(Visible(L"labResults"));
}

TEST_F(ResultsScreenTest, TheLabReturnCreditsNothingTwiceButTheBestValueMayRise) {
  host.difficulty = 3;
  screen.ShowResults(true, true);
  // The perfect win credits 10 + 10 on top of 100; the 6 wave points are left out.
  EXPECT_EQ(host.labPoints, 120);
  EXPECT_EQ(host.records[0].best[3].value, 100);
  // Back from the lab: the defenses are worth more now; the profile's
  // difficulty changed on the way, the results keep the recorded one.
  host.difficulty = 1;
  host.salvage = 50;
  host.calls.clear();
  // The second argument is false for a page shown again, so effects, music and credit are skipped.
  screen.ShowResults(true, false);
  EXPECT_EQ(host.labPoints, 120);
  // The same amounts as on the first showing, including the total, although the salvage has
  // changed.
  EXPECT_EQ(Amounts(), (Texts{L"10", L"10", L"0", L"6", L"26", L"120"}));
  // 100 percent plus the new salvage of 50 beats the earlier 100. The last result keeps its 100,
  // and difficulty 1 gets nothing.
  EXPECT_EQ(host.records[0].best[3].value, 150);
  EXPECT_EQ(host.records[0].best[1].value, 0);
  EXPECT_EQ(host.records[0].last.value, 100);
  EXPECT_EQ(screen.GetDifficulty(), 3);
  EXPECT_EQ(host.calls, (Texts{L"build", L"record 0", L"unlocks raised", L"finish"}));
}

TEST_F(ResultsScreenTest, AChallengeLevelKeepsNoRecordAndCreditsAFixedBonus) {
  // Level 15 lies just past the 15 records of the host, so a challenge must not reach them.
  host.level = 15;
  host.challenge = true;
  host.calls.clear();
  screen.ShowResults(true, true);
  EXPECT_EQ(T(L"ChalBonusAmt"), L"25");
  // The bonus row shows the host's 25 points, while the earned sum is a fixed 10 plus 6 wave
  // points. Only the 10 are credited, so 100 becomes 110.
  EXPECT_EQ(T(L"SPEarnedAmt"), L"16");
  EXPECT_EQ(host.labPoints, 110);
  // No record entry appears, and the unlock check runs without raising even though the level was
  // won.
  EXPECT_EQ(host.calls, (Texts{L"build", L"stop effects", L"play sf_victoryTheme", L"unlocks", L"finish"}));
  EXPECT_TRUE(Visible(L"ChalBonusTxt"));
  EXPECT_FALSE(Visible(L"HealthBonusTxt"));
  EXPECT_FALSE(Visible(L"lvlNormalLabel"));
  EXPECT_FALSE(Visible(L"lvlNormal"));
  EXPECT_FALSE(Visible(L"difficultySelect"));
  EXPECT_EQ(T(L"difficultyNotify"), L"<rs_challengeVictory>");
  // A lost challenge adds nothing, so the balance stays at the 110 left by the win.
  screen.ShowResults(false, true);
  EXPECT_EQ(T(L"ChalBonusAmt"), L"0");
  EXPECT_EQ(host.labPoints, 110);
  EXPECT_EQ(T(L"difficultyNotify"), L"<rs_challengeDefeat>");
}

TEST_F(ResultsScreenTest, TheChalkboardShowsTheHeadingAndThreeNames) {
  host.unlocks = {L"A", L"B", L"C", L"D", L"E"};
  screen.ShowResults(true, true);
  // The count covers all five names, although the board has room for the heading and the first
  // three.
  EXPECT_EQ(screen.GetChalkboardCount(), 5);
  EXPECT_EQ((Texts{T(L"chalkboardLine1"), T(L"chalkboardLine2"), T(L"chalkboardLine3"), T(L"chalkboardLine4")}),
            (Texts{L"<rs_challengesUnlocked>", L"A", L"B", L"C"}));
  // A new showing starts an empty chalkboard; without that, the names of the previous call would
  // remain visible.
  host.unlocks.clear();
  screen.ShowResults(true, false);
  for (const wchar_t* name : {L"chalkboardLine1", L"chalkboardLine2", L"chalkboardLine3", L"chalkboardLine4"}) {
    EXPECT_FALSE(Visible(name));
  }
}

TEST_F(ResultsScreenTest, NoFlowerHealthOrNoWavesYieldNoPercentages) {
  // Zero and negative maximum health and zero waves would each spoil a division, so the
  // percentages must come out as 0.
  for (auto [maxHealth, waves] : {std::pair{0, 3}, std::pair{-5, 3}, std::pair{50, 0}}) {
    host.maxHealth = maxHealth;
    host.waves = waves;
    host.health = 0;
    screen.ShowResults(false, true);
    EXPECT_EQ(T(L"AvgHealthAmt"), L"0");
    if (maxHealth <= 0) {
      EXPECT_EQ(T(L"FBHealthAmt"), L"0");
    }
  }
}

TEST_F(ResultsScreenTest, MissingWidgetsAreSkipped) {
  // A tree without children makes every lookup fail, including those of the chalkboard, which the
  // unlock below exercises.
  Item bare{L"Menu Tree"};
  host.tree = &bare;
  host.unlocks = {L"A"};
  screen.ShowResults(true, true);
  // Crediting must not depend on the widgets: the flawless win still adds 20 to the 100.
  EXPECT_EQ(host.labPoints, 120);
}

}  // namespace
