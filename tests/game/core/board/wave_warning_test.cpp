// The wave warnings: which signs and icons the coming wave lights, their tool
// tips, the boss flag and the allow mask up to the coming wave.
#include "game/core/board/WaveWarning.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/core/board/LevelXml.h"
#include "scene/core/ClassIds.h"
#include "scene/core/HoverHandler.h"
#include "scene/resources/XmlData.h"

namespace {

// Builds small waves by hand, feeds them to the warnings and reads the result back three ways: the
// record flags as a short string, the tool tips caught in a map, and the boss flag that each call
// receives. Signs have to be added before a wave is classified, because the wave's paths are
// matched against the signs present. Icons add up over successive waves until they are hidden, so
// tests that reuse a fixture clear or hide them between steps.
WaveEntry Enemy(int32_t path, float speed, bool flying = false, bool boss = false) {
  WaveEntry e;
  e.path = path;
  e.speed = speed;
  e.flying = flying;
  e.boss = boss;
  return e;
}

// The allow mask defaults to 0, so a wave unlocks shop items only in the test that passes one.
WaveSpec Wave(int32_t number, std::vector<WaveEntry> entries, uint32_t allow = 0) {
  WaveSpec w;
  w.number = number;
  w.entries = std::move(entries);
  w.allow = allow;
  return w;
}

class WaveWarningTest : public ::testing::Test {
 protected:
  // The ASSERT leaves only this helper: after a parse failure the test runs on without the sign,
  // and its later checks then fail too.
  void AddSign(const std::wstring& attributes) {
    XmlMutableData xml;
    ASSERT_TRUE(xml.ParseWide(L"<warning " + attributes + L"/>", L""));
    warnings.AddPath(&xml);
  }
  // The effects write into the fixture instead of a game, so a test can count shop refreshes and
  // look up each tool tip by its id. A second tip for the same id replaces the first.
  void SetUp() override {
    effects.shopChanged = [this] { ++shopRefreshes; };
    effects.setToolTip = [this](int32_t id, const std::wstring& text) { tips[id] = text; };
    effects.text = [](const wchar_t* key) {
      const std::wstring k = key;
      // The template has two slots, speed first and kind second; the brackets and the bar make a
      // swapped order visible in the expected strings.
      if (k == L"tt_wave_warning") return std::wstring(L"[%ls|%ls]");
      return k.substr(8);  // the part after "tt_wave_"
    };
  }
  // Flags are appended in a fixed order, so a slow crawler reads "Bc-" and a dark sign gives an
  // empty string. A boss icon is X, to keep it apart from the B of the sign itself.
  std::string Icons(int32_t sign) {
    const WaveWarning::Record& r = warnings.Get(sign);
    std::string s;
    if (r.shown) s += "B";
    if (r.crawler) s += "c";
    if (r.flier) s += "f";
    if (r.boss) s += "X";
    if (r.fast) s += "+";
    if (r.slow) s += "-";
    return s;
  }

  WaveWarning warnings;
  WaveWarning::Effects effects;
  std::map<int32_t, std::wstring> tips;
  int32_t shopRefreshes = 0;
  bool boss = false;
};

TEST_F(WaveWarningTest, KindsAndSpeedsLightTheIconsAndTheToolTip) {
  struct Case {
    std::vector<WaveEntry> enemies;
    const char* icons;
    const wchar_t* tip;
  } cases[] = {
      {{Enemy(0, 25), Enemy(0, 45, true)}, "Bcf+-", L"[fastslow|crawfly]"},
      {{Enemy(0, 30)}, "Bc", L"[normalspeed|crawler]"},
      {{Enemy(0, 40, true)}, "Bf", L"[normalspeed|flier]"},
      {{Enemy(0, 40.9f)}, "Bc", L"[normalspeed|crawler]"},  // 40.9 counts as 40
      {{Enemy(0, 29.9f)}, "Bc-", L"[slow|crawler]"},
      {{Enemy(0, 41)}, "Bc+", L"[fast|crawler]"},
      {{Enemy(0, 35), Enemy(0, 20, false, true), Enemy(0, 50, true)}, "BX", L"boss"},
      {{Enemy(0, 20, false, true), Enemy(0, 50)}, "BX", L"boss"},
  };
  for (const Case& c : cases) {
    warnings.Clear();
    tips.clear();
    // Reset for each case, so that a true value can only come from this case's own wave.
    boss = false;
    AddSign(L"path='0' x='10' y='20'");
    warnings.Classify(Wave(1, c.enemies), boss, effects);
    EXPECT_EQ(Icons(0), c.icons);
    EXPECT_EQ(tips[177], c.tip);
    EXPECT_EQ(boss, std::string(c.icons).find('X') != std::string::npos);
  }
}

TEST_F(WaveWarningTest, SignsStandForTheirTwoPathsFirstComeFirst) {
  AddSign(L"path='1' path2='3'");
  AddSign(L"path='2'");  // no path2: also path 0
  AddSign(L"path='3'");  // path 3 already has the first sign
  // Signs 0 and 2 both name path 3; the earlier one takes the enemy and the later one stays dark.
  warnings.Classify(Wave(1, {Enemy(3, 35, true)}), boss, effects);
  EXPECT_EQ(Icons(0), "Bf");
  EXPECT_EQ(Icons(1), "");
  EXPECT_EQ(Icons(2), "");
  // The tip id is 177 plus the sign's first path, here 177 + 1, although the enemy walks on path
  // 3.
  EXPECT_EQ(tips.count(178), 1u);
  // No sign names path 5, so its enemy lights nothing.
  warnings.Classify(Wave(2, {Enemy(0, 35), Enemy(5, 35)}), boss, effects);
  EXPECT_EQ(Icons(1), "Bc") << "path 0 through the missing path2";
  EXPECT_EQ(Icons(0), "Bf") << "icons stay until the wave starts";
  EXPECT_FALSE(boss);
  warnings.HideAll();
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Icons(i), "");
}

// Paths 0 to 7 are accepted. A bad path2 rejects the whole sign, even when its first path is good.
TEST_F(WaveWarningTest, SignsOffThePathsAreSkipped) {
  AddSign(L"path='-100'");
  AddSign(L"path='9'");
  AddSign(L"path='2' path2='8'");
  EXPECT_EQ(warnings.Count(), 0);
  AddSign(L"path='7'");
  EXPECT_EQ(warnings.Count(), 1);
  // Only the enemy on path 7 finds a sign, giving the id 177 + 7 = 184; paths -1 and 100 leave no
  // tip behind.
  warnings.Classify(Wave(1, {Enemy(7, 35), Enemy(-1, 35), Enemy(100, 35)}), boss, effects);
  EXPECT_EQ(tips.count(184), 1u);
  EXPECT_EQ(tips.size(), 1u);
}

TEST_F(WaveWarningTest, PrepareAllowsTheEarlierWavesShopItemsAndClassifiesTheComingOne) {
  AddSign(L"path='0'");
  // Each wave has its own bits, so the resulting mask shows exactly which waves were counted.
  const std::vector<WaveSpec> waves = {Wave(1, {Enemy(0, 35)}, 0x1), Wave(2, {Enemy(0, 35, false, true)}, 0x6),
                                       Wave(3, {Enemy(0, 35)}, 0x80000000u)};
  uint32_t allow = 0;
  EXPECT_TRUE(warnings.Prepare(waves, 2, allow, boss, effects));
  EXPECT_EQ(allow, 0x1u) << "only the waves before the coming one";
  EXPECT_EQ(shopRefreshes, 1);
  EXPECT_TRUE(boss);
  EXPECT_EQ(tips[177], L"boss");

  // A wave number no wave carries: every wave's items, nothing classified.
  warnings.HideAll();
  boss = false;
  allow = 0;
  EXPECT_FALSE(warnings.Prepare(waves, 9, allow, boss, effects));
  // 0x1, 0x6 and 0x80000000 combined; the top bit checks that the mask is handled as a full 32
  // bits.
  EXPECT_EQ(allow, 0x80000007u);
  EXPECT_EQ(Icons(0), "");
  EXPECT_FALSE(boss);
}

TEST_F(WaveWarningTest, AToolTipIsCutAt255AndStrayPlaceholdersStay) {
  effects.text = [](const wchar_t* key) {
    const std::wstring k = key;
    if (k == L"tt_wave_warning") return std::wstring(L"%n %ls %d %ls %ls");
    if (k == L"tt_wave_crawler") return std::wstring(300, L'c');
    return std::wstring(L"S");
  };
  AddSign(L"path='0'");
  warnings.Classify(Wave(1, {Enemy(0, 35)}), boss, effects);
  // The speed fills the first %ls and the kind the second, while %n and %d stay as text. The
  // prefix takes 8 characters, which leaves room for 247 of the 300 letters; the third %ls falls
  // beyond the cut.
  const std::wstring expected = (L"%n S %d " + std::wstring(300, L'c')).substr(0, 255);
  EXPECT_EQ(tips[177], expected);
}

TEST_F(WaveWarningTest, EachSignHasAButtonAndFiveIconsThatFollowTheWave) {
  AddSign(L"path='2' x='10' y='20'");
  const WaveWarning::Record& sign = warnings.Get(0);
  ASSERT_NE(sign.items, nullptr);
  // The reference stays good while the list grows, because a record points to its items. The
  // record itself is fetched again after the growth below.
  Button& back = sign.items->back;
  EXPECT_EQ(back.GetName(), L"WarningBack");
  EXPECT_EQ(back.GetClickID(), 179);
  EXPECT_EQ(back.GetPriority(), WaveWarning::kButtonPriority);
  auto* hover = static_cast<HoverHandler*>(back.FindHandlerByClass(classid::kHoverHandler));
  ASSERT_NE(hover, nullptr);
  EXPECT_EQ(hover->GetDelay(), 1000);
  EXPECT_EQ(sign.items->fast.GetPriority(), WaveWarning::kSpeedPriority);
  EXPECT_EQ(sign.items->boss.GetName(), L"WarningBoss");
  EXPECT_EQ(sign.items->slow.GetPosition(), back.GetPosition());
  EXPECT_FALSE(back.GetVisible());

  Item layer;
  warnings.Attach(&layer);
  // One button and five icons for the single sign.
  EXPECT_EQ(layer.GetChildren().count, 6);
  warnings.Classify(Wave(1, {Enemy(2, 45, true)}), boss, effects);
  EXPECT_TRUE(back.GetVisible());
  EXPECT_TRUE(sign.items->flier.GetVisible());
  EXPECT_TRUE(sign.items->fast.GetVisible());
  EXPECT_FALSE(sign.items->crawler.GetVisible());
  warnings.HideAll();
  EXPECT_FALSE(back.GetVisible());
  EXPECT_FALSE(sign.items->flier.GetVisible());

  // Growing the list never moves an item the tree holds; clearing takes
  // the items out of the tree.
  for (int32_t i = 0; i < 70; ++i) AddSign(L"path='1'");
  EXPECT_EQ(layer.GetChildren().data[0], &warnings.Get(0).items->back);
  EXPECT_EQ(&warnings.Get(0).items->back, &back);
  warnings.Clear();
  EXPECT_EQ(layer.GetChildren().count, 0);
}

}  // namespace
