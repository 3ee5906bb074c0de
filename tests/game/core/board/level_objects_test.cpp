// The level objects on a level: the flower bed's health (damage from the
// last flower, healing from the first, the level's total, the lab's factor),
// the connectors wilting with it, an enemy reaching the bed, the sign at a
// branch junction, and the bug house's level bars and rank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/board/BugHouse.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/board/FlowerConnector.h"
#include "game/core/board/Level.h"
#include "game/core/board/LevelFile.h"
#include "game/core/board/SignMonkey.h"
#include "game/core/units/Enemy.h"
#include "platform/image/Image.h"
#include "platform/system/Latin1.h"
#include "scene/core/Item.h"
#include "tests/game/core/board/LevelFixtures.h"
#include "tests/support/ResourceManagerFixture.h"

namespace {

// Pictures of known sizes: a house of 3 loops of 40 x 20, a sign of 2 loops,
// a bed of 6 loops and the bar of 2 cels of 10 x 6.
constexpr const char* kPictureTemplates = R"(<templates>
  <levelobj name="House" id="2" rgb="house.png" loops="3" radius="30"/>
  <levelobj name="House" id="2" rgb="house.png" loops="3" radius="30"/>
  <levelobj name="House" id="2" rgb="house.png" loops="3" radius="30"/>
  <levelobj name="Sign" id="1" rgb="sign.png" loops="2" radius="16"/>
  <levelobj name="Bed" id="3" rgb="bed.png" loops="6" radius="40" startingflowers="5" maxflowers="5" invisible="0"/>
  <levelobj name="Hedge" id="4" rgb="bed.png" loops="6" invisible="10" fx1="3" fx2="4"/>
</templates>)";

// Take builds a level from the example geometry and the given objects, with a recording host in
// place of the game, so the tests can compare the sounds, effects and arrivals that the objects
// report to it.
class LevelObjectsTest : public testsupport::ResourceManagerFixture {
 protected:
  void SetUp() override {
    ResourceManagerFixture::SetUp();
    Picture("house.png", 40, 60);
    Picture("sign.png", 10, 20);
    Picture("bed.png", 10, 60);
    Picture("bar.png", 20, 6);
    ASSERT_NE(manager->RegisterImage(L"bar.png", L"", 2, 1, L"levelBar"), nullptr);
    // The host has to be set before a level is taken: the objects ask it while they are built, as
    // the lab's factor in the bed's HP shows.
    level.SetHost(&host);
    ASSERT_TRUE(level.ReadTemplates(kPictureTemplates));
  }

  void Picture(const std::string& name, int32_t width, int32_t height) {
    plat::Image picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * height, 0xFF808080u);
    std::vector<uint8_t> png;
    ASSERT_TRUE(plat::EncodePng(picture, png));
    ASSERT_TRUE(work.Write(name, std::string(png.begin(), png.end())));
  }

  // Takes the example geometry, plus a second path and a branch junction
  // (1) between them, with these objects after the houses.
  void Take(const std::string& objects, const std::string& bed) {
    LevelFile file = levelfixtures::ExampleForBed();
    // The copy gives the branch a second path to lead to; push_back accepts an element of the same
    // vector. The branch goes in second, so junction 0 is still the one linked to the bed.
    file.paths.push_back(file.paths[0]);
    Junction branch;
    branch.type = Junction::kBranch;
    branch.optionCount = 2;
    branch.options[0] = {0, 100.0f};
    branch.options[1] = {1, 0.0f};
    file.junctions.push_back(branch);
    std::string error;
    ASSERT_TRUE(level.Take(file, levelfixtures::LevelXmlText(objects + R"(<wave number="1"><delay/></wave>)", "", bed),
                           error))
        << error;
  }

  // Needs a level with a bed, so call it after Take. Take builds new objects, so fetch the
  // reference again for each level.
  FlowerBed& Bed() { return static_cast<FlowerBed&>(*level.FindObjectByKind(LevelObj::kFlowerBed)); }
  std::vector<int32_t> Flowers() { return std::vector<int32_t>(Bed().flowerHp, Bed().flowerHp + Bed().maxFlowers); }

  levelfixtures::RecordingHost host;
  Level level;
};

TEST_F(LevelObjectsTest, TheBedTakesDamageFromTheLastFlowerAndHealsTheFirst) {
  struct Step {
    int32_t delta;
    std::vector<int32_t> flowers;
    int32_t living;
    const char* sound;  // empty: none
  };
  struct Case {
    const char* name;
    const char* bed;
    std::vector<Step> steps;
  };
  // In the first case 3 flowers hold 30. The hit of 15 empties the third and leaves the second at
  // 5; of the 12 healed, 5 fill the second and 7 go to the third. A hit of 8 on 5 HP takes 5, and
  // healing 30 at 46 of 50 adds 4 and makes no sound.
  const Case cases[] = {
      {"3 of 5 flowers at 10, hit for 15, healed by 12",
       R"(<levelobj template="4" connect="0" flowerHP="10" startingflowers="3"/>)",
       {{-15, {10, 5, 0, 0, 0}, 2, "sf_flowerHit"}, {12, {10, 10, 7, 0, 0}, 3, "sf_flowerRegen"}}},
      {"5 HP left, hit for 8", R"(<levelobj template="4" connect="0" flowerHP="5" startingflowers="1"/>)",
       {{-8, {0, 0, 0, 0, 0}, 0, "sf_flowerHit"}}},
      {"healing past the maximum", R"(<levelobj template="4" connect="0" flowerHP="10" startingflowers="5"/>)",
       {{-4, {10, 10, 10, 10, 6}, 5, "sf_flowerHit"}, {30, {10, 10, 10, 10, 10}, 5, ""}}},
      {"a flower healed a little lives", R"(<levelobj template="4" connect="0" flowerHP="10" startingflowers="3"/>)",
       {{-15, {10, 5, 0, 0, 0}, 2, "sf_flowerHit"},
        {5, {10, 10, 0, 0, 0}, 2, "sf_flowerRegen"},
        {3, {10, 10, 3, 0, 0}, 3, "sf_flowerRegen"},
        {-3, {10, 10, 0, 0, 0}, 2, "sf_flowerHit"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Take("", c.bed);
    FlowerBed& bed = Bed();
    EXPECT_TRUE(level.perfect);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.delta);
      host.audio.clear();
      const int32_t before = bed.current;
      const int32_t levelBefore = level.flowerHealth;
      bed.Adjust(step.delta);
      EXPECT_EQ(Flowers(), step.flowers);
      int32_t sum = 0;
      for (const int32_t hp : step.flowers) sum += hp;
      EXPECT_EQ(bed.current, sum);
      // The level's total follows by what really changed.
      EXPECT_EQ(level.flowerHealth - levelBefore, bed.current - before);
      EXPECT_EQ(bed.living, step.living);
      EXPECT_EQ(bed.actor.GetLoop(), 5 - step.living);
      // The bar shows the health lost, not the health left: at 15 of 50 it stands at 70.
      EXPECT_EQ(bed.bar.GetPercentage(), 100 - bed.current * 100 / bed.maximum);
      EXPECT_EQ(bed.alive, bed.current > 0);
      EXPECT_EQ(bed.actor.GetVisible(), bed.current > 0);  // invisible at 0 per cent
      if (*step.sound != 0) {
        EXPECT_EQ(host.audio, std::vector<std::wstring>({plat::Latin1ToWide(step.sound)}));
      } else {
        EXPECT_TRUE(host.audio.empty());
      }
    }
    // Each case starts with a hit, and healing does not make the level perfect again, even in the
    // case that ends at full health.
    EXPECT_FALSE(level.perfect);
  }
}

TEST_F(LevelObjectsTest, TheLabsFactorAndTheHealthDisplay) {
  host.owned = FlowerBed::kFlowerHpUpgrade;
  host.upgradeFactor = 1.5f;
  Take("", R"(<levelobj template="4" connect="0" flowerHP="10" startingflowers="4" barX="700" barY="300"/>)");
  FlowerBed& bed = Bed();
  // The factor applies to the HP of one flower: 10 * 1.5 = 15, so 4 starting flowers hold 60 and
  // the maximum of 5 flowers is 75.
  EXPECT_EQ(bed.hpPerFlower, 15);
  EXPECT_EQ(bed.current, 60);
  EXPECT_EQ(bed.maximum, 75);
  EXPECT_EQ(level.flowerHealth, 60);
  EXPECT_EQ(level.flowerHealthMax, 75);
  EXPECT_EQ(bed.actor.GetLoop(), 1);  // one flower short
  EXPECT_EQ(bed.background.GetPosition(), om::Point(700, 300));
  EXPECT_EQ(bed.background.GetOrigin(), om::Point(0, 97));
  EXPECT_EQ(bed.background.GetPriority(), 100);
  EXPECT_EQ(bed.bar.GetPosition(), om::Point(709, 216));
  EXPECT_EQ(bed.bar.GetPriority(), 101);
  EXPECT_FALSE(bed.bar.IsHorizontal());
  EXPECT_EQ(bed.bar.GetPercentage(), 20);

  // The lab's flower upgrade bought during the level.
  bed.AddFlowerHp(5);
  // The 5 goes once onto the health per flower, the maximum and the current health: 15 + 5, 75 + 5
  // and 60 + 5.
  EXPECT_EQ(bed.hpPerFlower, 20);
  EXPECT_EQ(bed.maximum, 80);
  EXPECT_EQ(bed.current, 65);
}

TEST_F(LevelObjectsTest, ConnectorsWiltWithTheBed) {
  Take(R"(<levelobj template="5" wilt0="75" wilt1="50" wilt2="-1" wilt3="20"/>)",
       R"(<levelobj template="4" connect="0" flowerHP="10"/>)");
  auto& hedge = static_cast<FlowerConnector&>(*level.FindObjectByKind(LevelObj::kFlowerConnector));
  EXPECT_EQ(hedge.wilts.Count(), 2);  // read up to the first -1
  struct Step {
    int32_t damage;  // of 50
    int32_t loop;
    bool visible;
  };
  // The bed falls from 50 to 40, 35, 25, 5 and 0, that is 80, 70, 50, 10 and 0 per cent. 70 is
  // below the 75 mark; 50 reaches the second one, so a mark counts when it is met exactly. At 10
  // the template's invisible value hides the hedge, which keeps its loop.
  const Step steps[] = {{10, 0, true}, {5, 1, true}, {10, 2, true}, {20, 2, false}, {5, 2, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.damage);
    Bed().Adjust(-step.damage);
    EXPECT_EQ(hedge.actor.GetLoop(), step.loop);
    EXPECT_EQ(hedge.actor.GetVisible(), step.visible);
  }
  // Both effects once, when it vanished at 10 per cent.
  EXPECT_EQ(host.effects, std::vector<int32_t>({3, 4}));
}

TEST_F(LevelObjectsTest, AnEnemyReachingTheBedIsTaken) {
  Take("", R"(<levelobj template="4" connect="0" flowerHP="10"/>)");
  Enemy beetle;
  beetle.typeId = 0;
  beetle.attackFlower = 7;
  beetle.progress = 595.0f;
  // The step from 590 to 595 crosses the option of the junction linked to the bed. The bed takes
  // the enemy and loses as much health as its attackFlower: 50 - 7 = 43.
  EXPECT_EQ(level.CheckEnemyJunctions(beetle, 590.0f), Junction::kTaken);
  EXPECT_TRUE(level.waveDamage);
  EXPECT_EQ(Bed().current, 43);
  EXPECT_EQ(level.flowerHealth, 43);
  EXPECT_EQ(host.reached, std::vector<int32_t>({0}));
}

TEST_F(LevelObjectsTest, TheSignSwitchesItsJunction) {
  Take(R"(<levelobj template="3" pos="300,300" pathnode="1" connect="0" anim0="0" anim1="1"/>)"
       R"(<levelobj template="3" pos="100,100" pathnode="0"/>)",
       R"(<levelobj template="4" connect="0" flowerHP="10"/>)");
  // Three houses and the bed hold indices 0 to 3, so the two signs are 4 and 5. The first stands
  // at x 300 + 112 = 412, y 300, with a radius of 16: a click 10 pixels away hits, one 17 away
  // misses.
  auto& sign = static_cast<SignMonkey&>(*level.objects[4]);
  const float on[2] = {412.0f, 310.0f};
  const float off[2] = {412.0f, 317.0f};
  EXPECT_EQ(sign.OnClick(off), nullptr);
  host.audio.clear();
  // With two options the switch goes from 0 to 1 and back. The sign, its junction and the picture
  // have to agree after a click, because the bugs follow the junction's copy.
  const int32_t switches[] = {1, 0, 1};
  for (const int32_t expected : switches) {
    EXPECT_EQ(sign.OnClick(on), &sign);
    EXPECT_EQ(sign.currentSwitch, expected);
    EXPECT_EQ(level.junctions[1].currentSwitch, expected);
    EXPECT_EQ(sign.actor.GetLoop(), expected);
  }
  EXPECT_EQ(host.audio, std::vector<std::wstring>(3, L"sf_signSwitch"));

  // At a junction of one option the switch stays 0; a sign of no junction
  // answers a click and changes nothing.
  auto& single = static_cast<SignMonkey&>(*level.objects[5]);
  const float there[2] = {212.0f, 100.0f};
  EXPECT_EQ(single.OnClick(there), &single);
  EXPECT_EQ(level.junctions[0].currentSwitch, 0);
  single.junction = SignMonkey::kNoJunction;
  host.audio.clear();
  EXPECT_EQ(single.OnClick(there), &single);
  EXPECT_TRUE(host.audio.empty());
}

TEST_F(LevelObjectsTest, BugHouseBarsAndRank) {
  Take(R"(<levelobj template="0" pos="-150,0"/>)", R"(<levelobj template="4" connect="0" flowerHP="10"/>)");
  auto& house = static_cast<BugHouse&>(*level.objects[0]);  // at (132, 500), 20 pixels high
  // The bars are 10 wide and start 12 apart, 46 in all, so the row begins 23 left of the house's
  // x: 132 - 23 = 109. It stands above the house's y by half the house's height and one bar's
  // height.
  const int32_t xs[] = {109, 121, 133, 145};
  for (int32_t i = 0; i < BugHouse::kBars; ++i) {
    SCOPED_TRACE(i);
    const Actor& bar = house.bars[i];
    EXPECT_EQ(bar.GetName(), L"bughouse level indicator bar");
    EXPECT_EQ(bar.GetPosition(), om::Point(xs[i], 500 - 10 - 6));
    EXPECT_EQ(bar.GetCel(), i == 0 ? 1 : 0);
    EXPECT_FALSE(bar.GetVisible());
    EXPECT_EQ(bar.GetPriority(), 1000);
  }
  // Bars left of the screen's edge stand at 0.
  auto& left = static_cast<BugHouse&>(*level.objects[4]);
  // -150 + 112 puts this house at x -38 and would put its bars at -61 to -25; positions below 0
  // are raised to 0.
  for (const Actor& bar : left.bars) EXPECT_EQ(bar.GetPosition().x, 0);

  struct Case {
    uint8_t state, houseLevel;
    int32_t rank;
  };
  // The rank of a built house is 1 plus its level, that of a super house 5 plus its level. With
  // levels 0 to 3 the ranges 1 to 4 and 5 to 8 do not overlap.
  const Case cases[] = {{BugHouse::kNotBuilt, 0, 0}, {BugHouse::kBuilt, 0, 1}, {BugHouse::kBuilt, 3, 4},
                        {BugHouse::kSuper, 0, 5},    {BugHouse::kSuper, 3, 8}};
  for (const Case& c : cases) {
    house.state = c.state;
    house.houseLevel = c.houseLevel;
    EXPECT_EQ(house.GetRank(), c.rank);
  }

  // The house still has level 3 from the last case, so it is the state alone that keeps the bars
  // hidden.
  house.state = BugHouse::kNotBuilt;
  house.ShowLevelIndicators(true);
  EXPECT_FALSE(house.bars[0].GetVisible());  // nothing built, nothing shown
  house.state = BugHouse::kBuilt;
  house.houseLevel = 2;
  house.ShowLevelIndicators(true);
  for (int32_t i = 0; i < BugHouse::kBars; ++i) {
    EXPECT_TRUE(house.bars[i].GetVisible());
    EXPECT_EQ(house.bars[i].GetCel(), i <= 2 ? 1 : 0);
  }
  // The bars are visible already, so this step shows that Refresh leaves them on while the host
  // displays radii; the next one shows that it hides them.
  host.radiusDisplay = true;
  house.Refresh();
  EXPECT_TRUE(house.bars[3].GetVisible());
  host.radiusDisplay = false;
  house.Refresh();
  EXPECT_FALSE(house.bars[3].GetVisible());
}

TEST_F(LevelObjectsTest, ObjectsJoinTheLayerAndLeaveItWithTheLevel) {
  struct LayerHost : levelfixtures::RecordingHost {
    Item* ObjectLayer() override { return &layer; }
    Item layer;
  } layered;
  level.SetHost(&layered);
  Take("", R"(<levelobj template="4" connect="0" flowerHP="10"/>)");
  // Three houses with four bars each, the bed with its board and bar.
  EXPECT_EQ(layered.layer.GetChildren().count, 3 * 5 + 3);
  EXPECT_FLOAT_EQ(Bed().x, 112.0f);  // at "pos" 0,0
  const float centre[2] = {112.0f, 0.0f};
  EXPECT_EQ(Bed().OnClick(centre), &Bed());
  const float edge[2] = {112.0f, 40.0f};  // the radius itself is on it
  EXPECT_EQ(Bed().OnClick(edge), &Bed());
  const float beyond[2] = {112.0f, 40.01f};
  EXPECT_EQ(Bed().OnClick(beyond), nullptr);
  // The objects go first, while the layer they are in still exists. The local host ends with this
  // test but the fixture's level lives on after it, so the level must also let go of the host.
  level.ClearObjects();
  EXPECT_EQ(layered.layer.GetChildren().count, 0);
  level.SetHost(nullptr);
}

}  // namespace
