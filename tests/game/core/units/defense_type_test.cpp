// The defense kinds: the table's defaults, the elements of xml\Defenses.XML
// and their edge cases, the load-once rule and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "game/core/units/Defense.h"
#include "game/core/units/DefenseType.h"
#include "game/core/units/UnitReader.h"
#include "scene/resources/XmlData.h"
#include "tests/game/core/units/UnitFixture.h"

namespace {

// Feeds short XML texts through UnitReader and ReadDefenseTypes into the shared table of defense
// kinds, then checks what GetDefenseType returns and what was logged. The table outlives a single
// test, so the fixture empties it both before and after each one. Odd input is expected to leave a
// line in the log while the rest of the text is still read. The accepted animation names are
// checked without the fixture, as they need no table.
class DefenseTypeTest : public unittest::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    ResetDefenseTypes();
  }
  void TearDown() override {
    ResetDefenseTypes();
    UnitFixture::TearDown();
  }
  // Wraps the given elements in one root, so a test can pass several kinds in a single text. The
  // reader's callback counts into steps, which is not set back between calls.
  void Read(const std::string& units) {
    std::unique_ptr<XmlData> xml = Parse("<defenses>" + units + "</defenses>");
    UnitReader reader(UnitReader::UnitFile::Defenses, L"Defenses.XML", projectiles, manager.get(),
                      [this]() { ++steps; });
    ReadDefenseTypes(*xml, reader);
  }
  StableList<ProjectileType> projectiles;
  int steps = 0;
};

// A kind outside the table does not fail: both 99 and -1 give the very entry of kind 0, which is
// why addresses are compared and not contents.
TEST_F(DefenseTypeTest, ANewTableStartsNothing) {
  for (int kind = 0; kind < DefenseType::kKinds; ++kind) {
    const DefenseType& t = GetDefenseType(kind);
    EXPECT_TRUE(t.name.empty());
    for (const EffectEvent& e : t.events) EXPECT_EQ(e.id, -1);
    EXPECT_EQ(t.stats[0].slowMod, 0.0f);
  }
  EXPECT_EQ(&GetDefenseType(99), &GetDefenseType(0));
  EXPECT_EQ(&GetDefenseType(-1), &GetDefenseType(0));
}

TEST_F(DefenseTypeTest, ElementsFillTheirKinds) {
  Sheet("gnome.png", 4, 8, 10, 10);
  Sheet("pic.png", 1, 1, 10, 10);
  Read(
      "<defense name='Gnome' id='1' namertag='gnomes' rgb='pic.png' startDirection='90' damageBarMax1='5'"
      " rangeBarMax2='3'>"
      "<animation name='idle' rgb='gnome.png' cels='4' loops='8' fps='8' loop='true' center='5,9' fireFrame='2'/>"
      "<firePoint/>"
      "<animation name='attack' rgb='gnome.png' cels='4' loops='8' center='3,4'/>"
      "<firePoint/><firePoint point='7,-2'/>"
      "<projectile name='pebble' radius='2'/>"
      "<upgrade level='0' projectile='pebble' cost='30'/>"
      "<particleEffect event='pickup' id='11'/><particleEffect event='Fire' id='12' lowId='13'/>"
      "<particleEffect event='Sparkle' id='99'/><budAnimation name='Bud' rgb='gnome.png' cels='4' loops='8'"
      " center='1,1' fps='1'/>"
      "<mystery/></defense>"
      "<defense name='Sunny' startDirection='180'/>");
  const DefenseType& g = GetDefenseType(kGnome);
  EXPECT_EQ(g.name, L"Gnome");
  EXPECT_EQ(g.namertag, L"gnomes");
  EXPECT_EQ(g.fireSFX, L"gnomeFire");
  EXPECT_NE(g.image, nullptr);
  // The file gives degrees and the table holds radians, turned by a quarter: 90 becomes 0, and the
  // 180 of the second element becomes minus half pi.
  EXPECT_FLOAT_EQ(g.startDirection, 0.0f);
  EXPECT_EQ(g.damageBarMax1, 5);
  EXPECT_EQ(g.rangeBarMax2, 3);
  EXPECT_NE(g.animation[DefenseType::kIdle], nullptr);
  // Four cels at 8 frames a second last 4 / 8 = 0.5 seconds.
  EXPECT_FLOAT_EQ(g.animationDuration[DefenseType::kIdle], 0.5f);
  EXPECT_TRUE(g.loop[DefenseType::kIdle]);
  // The attack animation has no loop attribute, so its flag stays false; its loops='8' does not
  // set it.
  EXPECT_FALSE(g.loop[DefenseType::kFire]);
  EXPECT_EQ(g.fireFrame, 2);  // from the idle animation
  EXPECT_EQ(g.centre[DefenseType::kIdle], om::Point(5, 9));
  EXPECT_EQ(g.firePointCount, 3);
  // A fire point without coordinates takes the centre of the attack animation as read so far, so
  // the order of the children matters. The first one comes too early and gets 0,0.
  EXPECT_EQ(g.firePoint[0], om::Point(0, 0));  // before the attack animation
  EXPECT_EQ(g.firePoint[1], om::Point(3, 4));  // a copy of its centre
  EXPECT_EQ(g.firePoint[2], om::Point(7, -2));
  EXPECT_EQ(g.stats[0].cost, 30);
  ASSERT_NE(g.stats[0].projectile, nullptr);
  // The upgrade finds its projectile by name; here the projectile element stands before the
  // upgrade that uses it.
  EXPECT_EQ(g.stats[0].projectile->name, L"pebble");
  EXPECT_EQ(g.events[DefenseType::kPickUpEvent].id, 11);
  EXPECT_EQ(g.events[DefenseType::kFireEvent].lowId, 13);
  EXPECT_EQ(g.events[DefenseType::kSpawnEvent].id, -1);
  EXPECT_NE(g.budAnimation[DefenseType::kBud], nullptr);
  EXPECT_EQ(g.budCentre[DefenseType::kBud], om::Point(1, 1));
  EXPECT_EQ(g.animationDuration[DefenseType::kBud], 0.0f);  // a bud set has no fps
  EXPECT_EQ(steps, 4);
  EXPECT_NE(log.find(L"\"Sparkle\" is no defense event"), std::wstring::npos);
  // The missing levels are reported.
  EXPECT_NE(log.find(L"Gnome has no upgrade of level 3"), std::wstring::npos);
  // The animation was written as 'attack', which fills the fire slot, so no gap may be reported
  // for it.
  EXPECT_EQ(log.find(L"Gnome has no fire animation"), std::wstring::npos);

  // Without "id" the element fills kind 4.
  const DefenseType& s = GetDefenseType(kSunflower);
  EXPECT_EQ(s.name, L"Sunny");
  EXPECT_FLOAT_EQ(s.startDirection, static_cast<float>(-std::numbers::pi / 2));
  EXPECT_NE(log.find(L"Sunny has no idle animation"), std::wstring::npos);
}

// Elements with the same id write to the same kind one after the other. Plain attributes are all
// written again, while upgrade levels that the later element leaves out keep their values.
TEST_F(DefenseTypeTest, ARepeatedIdMergesAndOddChildrenAreSkipped) {
  std::string points;
  // Seventeen points, 0 to 16, are one more than fit: the last is dropped and logged, leaving 15,0
  // in the final place.
  for (int i = 0; i < 17; ++i) points += "<firePoint point='" + std::to_string(i) + ",0'/>";
  Read("<a id='3' name='Flamingo' fireSFX='flamingoFire' slowBarMax='4'>" + points +
       "<upgrade level='2' cost='7'/><animation name='Dance' rgb='x.png'/></a>"
       "<a id='3' name='Pink' slowBarMax='2'><upgrade level='1' cost='9'/></a>"
       "<a id='14' name='Nobody'/><a id='-1' name='Nobody'/>");
  const DefenseType& f = GetDefenseType(kFlamingo);
  EXPECT_EQ(f.name, L"Pink");
  EXPECT_EQ(f.fireSFX, L"gnomeFire");  // a default also overwrites
  EXPECT_EQ(f.slowBarMax, 2);
  EXPECT_EQ(f.stats[2].cost, 7);  // the earlier element's level stays
  EXPECT_EQ(f.stats[1].cost, 9);
  EXPECT_EQ(f.firePointCount, 16);
  EXPECT_EQ(f.firePoint[15], om::Point(15, 0));
  EXPECT_NE(log.find(L"at most sixteen fire points"), std::wstring::npos);
  EXPECT_NE(log.find(L"\"Dance\" is no animation"), std::wstring::npos);
  EXPECT_NE(log.find(L"\"id\" skipped: 14"), std::wstring::npos);
  EXPECT_NE(log.find(L"\"id\" skipped: -1"), std::wstring::npos);
  // Looks through the whole table, since a bad id must not land in another kind, such as kind 0,
  // which lookups fall back to.
  for (int kind = 0; kind < DefenseType::kKinds; ++kind) EXPECT_NE(GetDefenseType(kind).name, L"Nobody");
}

// Each index has two exact spellings, and case counts: "rampup" and "RampUp" both give 2, but
// "Rampup" gives -1, as does an empty name.
TEST(DefenseAnimationNames, EachAcceptedSpelling) {
  const struct {
    const wchar_t* name;
    int32_t index;
  } cases[] = {{L"idle", 0},  {L"Idle", 0},     {L"spawn", 1},    {L"Build", 1},  {L"rampup", 2},
               {L"RampUp", 2}, {L"rampdown", 3}, {L"RampDown", 3}, {L"fire", 4},   {L"Attack", 4},
               {L"react", 5},  {L"React", 5},    {L"bud", 6},      {L"Bud", 6},    {L"IDLE", -1},
               {L"Rampup", -1}, {L"", -1}};
  for (const auto& c : cases) EXPECT_EQ(DefenseAnimationIndex(c.name), c.index) << c.name;
}

}  // namespace
