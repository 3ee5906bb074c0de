// The shared readers of the unit files: upgrade levels, target-method
// spellings, projectiles, events, area effects and image attributes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/combat/AreaEffect.h"
#include "game/core/data/DataName.h"
#include "game/core/units/UnitReader.h"
#include "scene/resources/XmlData.h"
#include "tests/game/core/units/UnitFixture.h"

namespace {

using Kind = UnitReader::UnitFile;

class UnitReaderTest : public unittest::UnitFixture {
 protected:
  // Area effects and their damage are kept in global lists, so they are emptied here for the next
  // test. The damage goes first, while the templates holding the pointers are still there.
  void TearDown() override {
    FreeAreaEffectDamage();
    AreaEffectTemplates().Clear();
    UnitFixture::TearDown();
  }
  UnitReader Reader(Kind kind) {
    // The callback counts into steps, which lets a test see how many images a reader registered.
    // It captures the fixture, so a reader must not outlive the test.
    return UnitReader(kind, L"units.XML", projectiles, manager.get(), [this]() { ++steps; });
  }
  // Reads the children of the unit element in order, as the loaders do.
  void ReadUnit(UnitReader& reader, const std::string& unit, UnitLevelStats levels[4]) {
    std::unique_ptr<XmlData> xml = Parse(unit);
    // Starts the count of projectiles afresh. Without it a second unit read by the same reader
    // would run into the first unit's limit of four.
    reader.BeginUnit();
    std::unique_ptr<XmlData> child(xml->CreateFromChild(L""));
    while (child) {
      const std::wstring tag = child->GetElementName();
      // Elements are handled strictly in file order, so an upgrade can only find projectiles
      // declared above it.
      if (tag == L"projectile") reader.ReadProjectile(*child);
      if (tag == L"upgrade") reader.ReadUpgrade(*child, levels);
      // The parent keeps the position among its children, so the next one is asked of xml and not
      // of child. Each call returns a new object, which the unique_ptr then owns.
      child.reset(xml->CreateFromNextChild());
    }
  }

  // The readers append here and the levels point into it, so the list has to outlive both.
  StableList<ProjectileType> projectiles;
  int steps = 0;
};

TEST(TargetMethods, EveryValueInItsFourSpellingsAndNoMixedOne) {
  const char* names[9][2] = {{"CrossTheLine", "Cross The Line"},
                             {"FirstComeFirstServe", "First Come First Serve"},
                             {"WeakestLink", "Weakest Link"},
                             {"StrongSpray", "Strong Spray"},
                             {"CloseOnlyCounts", "Close Only Counts"},
                             {"LittleBoy", "Little Boy"},
                             {"FatMan", "Fat Man"},
                             {"ConstantStream", "Constant Stream"},
                             {"AreaDispersal", "Area Dispersal"}};
  auto wide = [](std::string s) { return std::wstring(s.begin(), s.end()); };
  auto lower = [](std::string s) {
    // std::tolower is undefined for negative values, which a plain char can have, hence the step
    // through unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // The rows stand in the order of the enum, so the row number is the expected value: 0 for
  // CrossTheLine up to 8 for AreaDispersal. Two forms, each as written and in lower case, make the
  // four spellings.
  for (int value = 0; value < 9; ++value) {
    for (const char* form : names[value]) {
      EXPECT_EQ(ParseTargetMethod(wide(form)), value) << form;
      EXPECT_EQ(ParseTargetMethod(wide(lower(form))), value) << form;
    }
  }
  EXPECT_EQ(ParseTargetMethod(L"area dispersal"), AreaDispersal);
  // Only all words capitalised or none will do. A capital on just one word gives -1, the answer
  // for an unknown method.
  EXPECT_EQ(ParseTargetMethod(L"Area dispersal"), -1);
  EXPECT_EQ(ParseTargetMethod(L"areaDispersal"), -1);
  EXPECT_EQ(ParseTargetMethod(L""), -1);
}

TEST_F(UnitReaderTest, UpgradeDefaultsAndTheTwoFilesRules) {
  // The levels start zeroed, so a default set by the reader can be told from a field it never
  // touched.
  UnitLevelStats defense[4] = {};
  UnitReader d = Reader(Kind::Defenses);
  ReadUnit(d,
           "<u><upgrade level='1' cost='40' upgradeCost='9' hp='3'/>"
           "<upgrade level='2' multiShot='2' targetLock='true'/>"
           "<upgrade level='3' targetMethod='constant stream'/>"
           "<upgrade level='0' targetMethod='Area dispersal' splashRange='4'/></u>",
           defense);
  // Level 1 gives only cost, upgradeCost and hp, so apart from those the values checked here are
  // the reader's defaults for a defense. The cost comes from "cost", and upgradeCost is ignored.
  const UnitLevelStats& one = defense[1];
  EXPECT_EQ(one.cost, 40);
  EXPECT_EQ(one.hp, 0.0f);  // not a defense key
  EXPECT_EQ(one.targetMethod, FirstComeFirstServe);
  EXPECT_TRUE(one.targetLock);
  EXPECT_EQ(one.multiShot, 1);
  EXPECT_EQ(one.shotsPerBurst, 1);
  EXPECT_FLOAT_EQ(one.slowMod, 1.0f);
  EXPECT_FLOAT_EQ(one.rateOfFire, 1.0f);
  EXPECT_FLOAT_EQ(one.animSpeedMod, 1.0f);
  // The range defaults to 75 and is stored squared as 5625, so it can be compared with a squared
  // distance without taking a root.
  EXPECT_FLOAT_EQ(one.attackRangeSquared, 75.0f * 75.0f);
  EXPECT_EQ(one.projectile, nullptr);
  EXPECT_FALSE(defense[2].targetLock);  // two targets at once never lock
  // No targetLock is given on level 3 and the default for defenses is true, so it is the constant
  // stream that turns the lock off.
  EXPECT_FALSE(defense[3].targetLock);
  EXPECT_EQ(defense[3].targetMethod, ConstantStream);
  EXPECT_EQ(defense[0].targetMethod, CrossTheLine);  // unrecognised: kept
  // Level 0 has a bad target method, yet the rest of the element is still read: a splash range of
  // 4 gives 16.
  EXPECT_FLOAT_EQ(defense[0].splashRangeSquared, 16.0f);
  EXPECT_NE(log.find(L"units.XML: upgrade \"targetMethod\""), std::wstring::npos);

  UnitLevelStats bug[4] = {};
  UnitReader b = Reader(Kind::Bugs);
  ReadUnit(b, "<u><upgrade level='1' cost='40' upgradeCost='9'/><upgrade level='2' multiShot='2' targetLock='true'/></u>",
           bug);
  // The same attributes as in the defense file, read by the other rule: bugs take the cost from
  // upgradeCost, so 9 wins over 40.
  EXPECT_EQ(bug[1].cost, 9);
  EXPECT_FLOAT_EQ(bug[1].hp, 10.0f);
  EXPECT_FLOAT_EQ(bug[1].speed, 35.0f);
  // Without the attribute a bug does not lock, the opposite of the defense default.
  EXPECT_FALSE(bug[1].targetLock);
  EXPECT_TRUE(bug[2].targetLock);  // bugs keep it as written
}

TEST_F(UnitReaderTest, LevelsOutsideTheFourAreSkipped) {
  UnitLevelStats levels[4] = {};
  UnitReader d = Reader(Kind::Defenses);
  // One level just above and one just below the valid 0 to 3. The level indexes an array of four,
  // so writing either would land outside it.
  ReadUnit(d, "<u><upgrade level='4' cost='1'/><upgrade level='-1' cost='2'/></u>", levels);
  for (const UnitLevelStats& s : levels) EXPECT_EQ(s.cost, 0);
  EXPECT_NE(log.find(L"\"level\" skipped"), std::wstring::npos);
}

TEST_F(UnitReaderTest, ProjectileNamesResolveToTheLastEarlierOne) {
  Sheet("dart.png", 2, 1, 20, 12);
  UnitLevelStats levels[4] = {};
  UnitReader d = Reader(Kind::Defenses);
  // The order of the elements is the point here: level 0 names "late" before it is declared, and
  // two projectiles share the name "dart" before level 1 asks for it.
  ReadUnit(d,
           "<u><upgrade level='0' projectile='late'/>"
           "<projectile name='dart' rgb='dart.png' cels='2' fps='10' speed='200'>"
           "<e event='Fire' id='3'/><e event='hit' id='4' lowId='5' offset='1,2' drawOrderOffset='7' loop='true'/>"
           "<e event='Bang' id='9'/></projectile>"
           "<projectile name='dart' radius='3'/>"
           "<upgrade level='1' projectile='dart'/><upgrade level='2' projectile='nothing'/>"
           "<projectile name='late'/><upgrade level='3'/></u>",
           levels);
  ASSERT_EQ(projectiles.Count(), 3);
  const ProjectileType& first = projectiles[0];
  EXPECT_FLOAT_EQ(first.radiusSquared, 60.0f);  // 20 x 12 x 0.25
  // Two cels at 10 frames a second last 0.2 seconds.
  EXPECT_FLOAT_EQ(first.animationDuration, 0.2f);
  EXPECT_FLOAT_EQ(first.speed, 200.0f);
  EXPECT_EQ(first.fire.id, 3);
  // An event without a lowId gets -1, and so does the id of an event that is not declared at all,
  // as with flying below. Event names are accepted as "Fire" and as "hit", so the case of the
  // first letter does not matter.
  EXPECT_EQ(first.fire.lowId, -1);
  EXPECT_EQ(first.flying.id, -1);
  EXPECT_EQ(first.hit.id, 4);
  EXPECT_EQ(first.hit.lowId, 5);
  EXPECT_EQ(first.hit.offsetX, 1);
  EXPECT_EQ(first.hit.offsetY, 2);
  EXPECT_EQ(first.hit.drawOrderOffset, 7);
  EXPECT_TRUE(first.hit.loop);
  EXPECT_NE(log.find(L"\"Bang\" is no projectile event"), std::wstring::npos);
  // A radius given in the file is squared as it stands, 3 to 9. This entry has no image, so
  // nothing else could supply one.
  EXPECT_FLOAT_EQ(projectiles[1].radiusSquared, 9.0f);
  EXPECT_EQ(steps, 1);  // one image registered

  EXPECT_EQ(levels[0].projectile, nullptr);  // named before it was declared
  // Both darts are kept as separate entries, and the name leads to the later of the two.
  EXPECT_EQ(levels[1].projectile, &projectiles[1]);
  EXPECT_EQ(levels[2].projectile, nullptr);  // unknown: left as it was
  EXPECT_EQ(levels[3].projectile, nullptr);  // absent: none
  // Entries stay where they are while the list grows.
  const ProjectileType* kept = levels[1].projectile;
  // These entries are added straight to the list, past the reader's limit. A level holds a plain
  // pointer, so a list that moved its entries while growing would leave it pointing at freed
  // memory.
  for (int i = 0; i < 200; ++i) projectiles.Add();
  EXPECT_EQ(kept, &projectiles[1]);
  EXPECT_EQ(kept->name, L"dart");
}

TEST_F(UnitReaderTest, AFifthProjectileAndAnImagelessRadiusAreHandled) {
  UnitLevelStats levels[4] = {};
  UnitReader d = Reader(Kind::Defenses);
  ReadUnit(d,
           "<u><projectile name='a'/><projectile name='b' rgb='missing.png'/><projectile name='c'/>"
           "<projectile name='d'/><projectile name='e'/></u>",
           levels);
  // The fifth projectile is refused and logged, while the first four stay.
  EXPECT_EQ(projectiles.Count(), 4);
  // With neither a radius nor an image to take it from, the radius is zero.
  EXPECT_EQ(projectiles[0].radiusSquared, 0.0f);
  // A missing image does not drop the projectile: it keeps its name and its place among the four,
  // only without an animation.
  EXPECT_EQ(projectiles[1].animation, nullptr);
  EXPECT_EQ(projectiles[1].name, L"b");
  EXPECT_NE(log.find(L"at most four projectiles"), std::wstring::npos);
  // The next unit element may declare four again.
  ReadUnit(d, "<u><projectile/></u>", levels);
  // The list runs on over all units, so four and one make five, although the limit counts per
  // unit.
  ASSERT_EQ(projectiles.Count(), 5);
  EXPECT_EQ(projectiles[4].name, L"unnamed projectile");
}

TEST_F(UnitReaderTest, ImagePathsFromTheDataStayInsideTheGameFolder) {
  Sheet("ok.png", 1, 1, 4, 4);
  // Both slash styles are accepted inside a relative path. Refused are a leading slash or
  // backslash, a drive letter, control characters, an empty path and two dots in a row anywhere,
  // so even "a..b.png" fails. The path with the embedded zero needs its length given, or it would
  // end at the "a".
  struct Case {
    std::wstring path;
    bool safe;
  } cases[] = {
      {L"ok.png", true},         {L"images/a b.png", true}, {L"images\\x.png", true},
      {L"/etc/passwd", false},   {L"\\x.png", false},       {L"C:x.png", false},
      {L"../x.png", false},      {L"a/../x.png", false},    {L"a\\..\\x.png", false},
      {L"..", false},            {L"a..b.png", false},      {std::wstring(L"a\0b", 3), false},
      {L"a\nb.png", false},      {L"", false},
  };
  // The failure message shows only the length, because some of these paths hold a zero or a line
  // break.
  for (const Case& c : cases) EXPECT_EQ(IsSafeDataName(c.path), c.safe) << c.path.size();

  UnitReader d = Reader(Kind::Defenses);
  std::unique_ptr<XmlData> xml = Parse("<p rgb='../ok.png'/>");
  EXPECT_EQ(d.ReadImage(*xml, L"rgb", L"alpha", 1, 1), nullptr);
  EXPECT_NE(log.find(L"units.XML: p \"rgb\" refused"), std::wstring::npos);
  // The path is refused before anything is registered, so the callback has not run.
  EXPECT_EQ(steps, 0);
  xml = Parse("<p rgb='ok.png'/>");
  EXPECT_NE(d.ReadImage(*xml, L"rgb", L"alpha", 1, 1), nullptr);
  // Cleared so that the search below can only find the message of the next read.
  log.clear();
  xml = Parse("<p rgb='ok.png' cels='2'/>");
  EXPECT_NE(d.ReadImage(*xml, L"rgb", L"alpha", 2, 1), nullptr);  // the first sheet stays
  EXPECT_NE(log.find(L"registered again with other cels or loops"), std::wstring::npos);
}

TEST_F(UnitReaderTest, AreaEffectsPoisonAndSlowOnly) {
  Sheet("cloud.png", 4, 1, 8, 8);
  UnitReader b = Reader(Kind::Bugs);
  // Both damage attributes are given on purpose and must have no effect. The rest is absent, so
  // the checks below show the defaults: a range of 75, a duration of 5 and a slowMod of 1, which
  // slows nothing.
  std::unique_ptr<XmlData> plain = Parse("<areaEffectSmall groundDamage='50' splashGroundDamage='9'/>");
  AreaEffectType* a = b.ReadAreaEffect(*plain);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->damage, nullptr);
  EXPECT_FLOAT_EQ(a->damage->splashRange, 75.0f);
  EXPECT_FLOAT_EQ(a->damage->splashRangeSquared, 75.0f * 75.0f);
  EXPECT_FLOAT_EQ(a->duration, 5.0f);
  EXPECT_FLOAT_EQ(a->damage->slowMod, 1.0f);
  EXPECT_EQ(a->damage->groundDamage, 0.0f);
  EXPECT_EQ(a->damage->splashGroundDamage, 0.0f);
  EXPECT_EQ(a->animation1, nullptr);
  EXPECT_EQ(a->animation2, nullptr);
  EXPECT_EQ(a->constantSlot, -1);
  EXPECT_EQ(a->spawnEffect.id, -1);

  // Only the second image is given, so each of the two must load by itself. The event names vary
  // in their first letter, "End" fills doneEffect, and the unknown "Boom" must not disturb the
  // three known ones.
  std::unique_ptr<XmlData> full = Parse(
      "<areaEffectLarge rgb2='cloud.png' cels='4' fps='8' radius='20' duration='2' poisonDPS='3' slowMod='0.5'>"
      "<x event='Spawn' id='1'/><x event='constant' id='2' loop='true'/><x event='End' id='3'/>"
      "<x event='Boom' id='4'/></areaEffectLarge>");
  AreaEffectType* b2 = b.ReadAreaEffect(*full);
  ASSERT_NE(b2, nullptr);
  EXPECT_EQ(b2->animation1, nullptr);
  EXPECT_NE(b2->animation2, nullptr);
  EXPECT_EQ(b2->drawOrder2, 1000);
  // Four cels at 8 frames a second last half a second.
  EXPECT_FLOAT_EQ(b2->animationDuration, 0.5f);
  // The radius attribute becomes the splash range, and 20 squared is 400.
  EXPECT_FLOAT_EQ(b2->damage->splashRangeSquared, 400.0f);
  EXPECT_FLOAT_EQ(b2->damage->poisonDPS, 3.0f);
  EXPECT_FLOAT_EQ(b2->damage->slowMod, 0.5f);
  EXPECT_EQ(b2->spawnEffect.id, 1);
  EXPECT_TRUE(b2->constantEffect.loop);
  EXPECT_EQ(b2->doneEffect.id, 3);
  // Each read adds a template to the global list.
  EXPECT_EQ(AreaEffectTemplates().Count(), 2);
  // Freed at the end: the templates then name no damage.
  FreeAreaEffectDamage();
  // The template itself is still there after the damage is freed, so reading through the pointer
  // is valid and finds null instead of a stale address.
  EXPECT_EQ(a->damage, nullptr);
}

}  // namespace
