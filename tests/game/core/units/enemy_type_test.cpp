// The kinds reader: defaults, the names of kinds, slots and events, what it
// skips and refuses, the load bar and the read-once rule.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/units/EnemyType.h"
#include "scene/resources/ResAnim.h"
#include "tests/game/core/units/EnemyFixtures.h"

namespace {

// Feeds small kinds files to the reader and checks the table of kinds that EnemyType::Get hands
// out afterwards. Most tests pass their text straight in through ReadKinds, while the last two go
// through LoadEnemyTypes, which looks for the file on disk. Log lines and the game's load-step
// count serve as evidence where the table alone would not show what the reader did.
class EnemyTypeTest : public enemyfixtures::World {};

TEST_F(EnemyTypeTest, ReadsAKindWithItsDefaults) {
  ReadKinds("<enemies><enemy name='ant'/></enemies>");
  const EnemyType* ant = EnemyType::Get(EnemyType::kAnt);
  ASSERT_NE(ant, nullptr);
  EXPECT_EQ(ant->name, L"ant");
  EXPECT_EQ(ant->publicName, L"ant");
  EXPECT_EQ(ant->tvOffset, om::Point(33, 30));
  EXPECT_EQ(ant->center, om::Point(0, 0));
  // A quarter turn, or two of eight picture rows: the facing tests likewise expect row 2 at angle
  // 0 for this start direction.
  EXPECT_FLOAT_EQ(ant->angleOffset, -3.14159265f / 2);  // "startDirection" 180
  EXPECT_EQ(ant->walkSpeed, 0.0f);
  EXPECT_EQ(ant->shadow, nullptr);
  EXPECT_EQ(ant->portrait, nullptr);
  EXPECT_EQ(ant->selection, nullptr);
  // An id of -1 marks an event for which the kind has no effect element.
  for (const EffectEvent& event : ant->events) EXPECT_EQ(event.id, -1);
  for (const EnemyAnimation& animation : ant->animations) EXPECT_EQ(animation.image, nullptr);
  // Ids run from 0 to 21, so these two sit just outside either end and must give null rather than
  // a neighbouring record.
  EXPECT_EQ(EnemyType::Get(-1), nullptr);
  EXPECT_EQ(EnemyType::Get(22), nullptr);
}

TEST_F(EnemyTypeTest, ReadsEveryKeyOfAKind) {
  // Only the difference is checked below, so steps counted before this read do not matter.
  const int32_t stepsBefore = game->GetLoadItemsDone();
  ReadKinds(enemyfixtures::kKinds);
  const EnemyType* beetle = EnemyType::Get(EnemyType::kBeetle);
  EXPECT_EQ(beetle->publicName, L"Garden Beetle");
  EXPECT_EQ(beetle->descriptionTag, L"fg_beetle");
  EXPECT_EQ(beetle->center, om::Point(16, 16));
  EXPECT_EQ(beetle->walkSpeed, 30.0f);
  EXPECT_NE(beetle->selection, nullptr);
  EXPECT_NE(beetle->shadow, nullptr);
  EXPECT_NE(beetle->portrait, nullptr);
  const EnemyAnimation& walk = beetle->animations[EnemyType::kWalk];
  ASSERT_NE(walk.image, nullptr);
  EXPECT_EQ(walk.image->GetLoops(), 8);
  EXPECT_EQ(walk.origin, om::Point(16, 16));
  // Seconds for one pass: 4 cels at 8 fps last 4 / 8 = 0.5.
  EXPECT_FLOAT_EQ(walk.duration, 0.5f);
  EXPECT_TRUE(walk.loop);
  EXPECT_FALSE(beetle->animations[EnemyType::kDie].loop);
  // One step of the load bar per registered picture: selection, shadow,
  // portrait, walk, die.
  EXPECT_EQ(game->GetLoadItemsDone() - stepsBefore, 5);
}

TEST_F(EnemyTypeTest, NamesOfKindsSlotsAndEvents) {
  struct Case {
    const wchar_t* name;
    int32_t id;
  };
  // Matching is not simply case-blind: "fire ant" and "millipede" are found in lower case, but
  // "BEETLE" and "tophatsnail" are not.
  for (const Case& c : {Case{L"Beetle", 0}, Case{L"fire ant", 4}, Case{L"Praying Mantis", 7}, Case{L"TopHatSnail", 17},
                        Case{L"tophatsnail", -1}, Case{L"millipede", 20}, Case{L"BEETLE", -1}, Case{L"", -1}}) {
    EXPECT_EQ(EnemyType::IdOfName(c.name, false), c.id) << c.name;
  }
  // The body segments are kinds of the kinds file, never of a wave.
  EXPECT_EQ(EnemyType::IdOfName(L"CentipedeBody", true), 19);
  EXPECT_EQ(EnemyType::IdOfName(L"millipedebody", true), 21);
  EXPECT_EQ(EnemyType::IdOfName(L"CentipedeBody", false), -1);
  // A slot name may be spaced, as in "Take Off", or joined, as in "dieflying".
  for (const Case& c : {Case{L"walk", 0}, Case{L"Attack Flying", 3}, Case{L"dieflying", 5}, Case{L"Take Off", 6},
                        Case{L"cocoon", 8}, Case{L"Run", -1}}) {
    EXPECT_EQ(EnemyType::SlotOfName(c.name), c.id) << c.name;
  }
  for (const Case& c : {Case{L"Attack", 0}, Case{L"die", 1}, Case{L"Flower", 2}, Case{L"Spawn", -1}}) {
    EXPECT_EQ(EnemyType::EventOfName(c.name), c.id) << c.name;
  }
}

TEST_F(EnemyTypeTest, SkipsWhatItCannotPlaceAndRefusesBadAnimations) {
  // Each refused animation has one fault of its own: no cels, a zero fps that cels cannot be
  // divided by, a path that climbs out of its folder, starts at the root or names a drive, or a
  // tab in the alpha name. Good entries stand among them to show that reading carries on.
  ReadKinds(R"(<enemies>
    <enemy name='Dragon' publicName='not a kind'/>
    <enemy name='Slug' publicName='Slimy'>
      <animation name='Run' rgb='walk.png' cels='4'/>
      <animation name='Walk' rgb='walk.png' cels='4' loops='8' fps='8'/>
      <animation name='Die' rgb='die.png' cels='0' loops='8' fps='8'/>
      <animation name='Attack' rgb='die.png' cels='4' loops='8' fps='0'/>
      <animation name='Fly' rgb='../walk.png' cels='4' loops='8' fps='8'/>
      <animation name='Land' rgb='/tmp/walk.png' cels='4' fps='8'/>
      <animation name='TakeOff' rgb='c:walk.png' cels='4' fps='8'/>
      <animation name='Cocoon' rgb='walk.png' alpha='a&#9;.png' cels='4' fps='8'/>
      <animation name='DieFlying' rgb='die.png' cels='4' loops='0' fps='8'/>
      <particleEffect event='Explode' id='7'/>
      <particleEffect event='Die' id='3' lowId='2' offset='4,5' loop='true'/>
      <particleEffect event='flower'/>
    </enemy>
    <enemy name='CentipedeBody' publicName='Segment'/>
  </enemies>)");
  EXPECT_TRUE(log.find(L"no kind \"Dragon\"") != std::wstring::npos);
  EXPECT_TRUE(log.find(L"no animation \"Run\"") != std::wstring::npos);
  EXPECT_TRUE(log.find(L"no effect event \"Explode\"") != std::wstring::npos);
  // The attributes of an unknown kind must not land in another kind's record.
  for (int32_t id = 0; id < EnemyType::kCount; ++id)
    EXPECT_NE(EnemyType::Get(id)->publicName, L"not a kind");
  const EnemyType* slug = EnemyType::Get(EnemyType::kSlug);
  EXPECT_EQ(slug->publicName, L"Slimy");
  EXPECT_NE(slug->animations[EnemyType::kWalk].image, nullptr);
  for (int32_t slot : {EnemyType::kDie, EnemyType::kAttack, EnemyType::kFly, EnemyType::kLand,
                       EnemyType::kTakeOff, EnemyType::kCocoon}) {
    EXPECT_EQ(slug->animations[slot].image, nullptr) << slot;
  }
  // "loops" below 1 counts as 1.
  ASSERT_NE(slug->animations[EnemyType::kDieFlying].image, nullptr);
  EXPECT_EQ(slug->animations[EnemyType::kDieFlying].image->GetLoops(), 1);
  const EffectEvent& die = slug->events[EnemyType::kDieEvent];
  EXPECT_EQ(die.id, 3);
  EXPECT_EQ(die.lowId, 2);
  EXPECT_EQ(die.offsetX, 4);
  EXPECT_EQ(die.offsetY, 5);
  EXPECT_TRUE(die.loop);
  EXPECT_EQ(die.drawOrderOffset, 0);
  // The flower element exists but gives no id, so it reads as 0, unlike the untouched attack
  // event, which stays at -1.
  EXPECT_EQ(slug->events[EnemyType::kFlowerEvent].id, 0);  // an element's own default
  EXPECT_EQ(slug->events[EnemyType::kAttackEvent].id, -1);
  // The last kind in the file is still read after all the refusals before it.
  EXPECT_EQ(EnemyType::Get(EnemyType::kCentipedeBody)->publicName, L"Segment");
}

TEST_F(EnemyTypeTest, TheFileIsReadOncePerRun) {
  ASSERT_TRUE(work.Write("xml/Enemies.XML", enemyfixtures::kKinds));
  LoadEnemyTypes();
  EXPECT_EQ(EnemyType::Get(EnemyType::kBeetle)->publicName, L"Garden Beetle");
  const int32_t steps = game->GetLoadItemsDone();
  // A second read would show up as "Other" below.
  ASSERT_TRUE(work.Write("xml/Enemies.XML", "<enemies><enemy name='Beetle' publicName='Other'/></enemies>"));
  LoadEnemyTypes();
  EXPECT_EQ(EnemyType::Get(EnemyType::kBeetle)->publicName, L"Garden Beetle");
  EXPECT_EQ(game->GetLoadItemsDone(), steps);
}

TEST_F(EnemyTypeTest, AMissingFileLeavesTheKindsWithoutPictures) {
  LoadEnemyTypes();
  EXPECT_TRUE(log.find(L"could not read xml\\Enemies.XML") != std::wstring::npos);
  // The kind's record exists even without a file, so a non-null kind does not promise a picture;
  // the image needs its own null check.
  EXPECT_EQ(EnemyType::Get(EnemyType::kBeetle)->animations[EnemyType::kWalk].image, nullptr);
}

}  // namespace
