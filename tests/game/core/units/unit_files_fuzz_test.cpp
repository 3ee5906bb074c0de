// Generated and damaged defense files and name files fed to their readers:
// reading must neither crash nor hang, every kind, level, projectile and fire
// point must stay inside its table, and every pick must answer a name. The
// generator is seeded, so every run sees the same cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/combat/AreaEffect.h"
#include "game/core/units/DefenseType.h"
#include "game/core/units/NameList.h"
#include "game/core/units/UnitReader.h"
#include "platform/system/Random.h"
#include "scene/resources/XmlData.h"
#include "tests/game/core/units/UnitFixture.h"
#include "tests/support/FuzzBytes.h"

namespace {

uint32_t Below(uint32_t n) { return testsupport::FuzzBelow(n); }

// One pool serves every key, so numbers land in file names and words in numeric attributes. It
// holds the int32 limits, a value beyond them, one too large for a float (1e39), broken pairs, and
// a few values that are valid for some key.
const std::vector<std::string> kValues = {"0",  "1",   "-1", "3",    "4",     "13", "14",  "99999999999", "nan",
                                          "inf", "1e39", "",   "abc", "#none", "2,3", "-5,x", "0.5", "16", "-2147483648", "2147483647", "-2147483648,5",
                                          "gnome.png", "../up.png", "/abs.png", "C:x.png", "idle", "Fire",
                                          "first come first serve", "Area dispersal", "pebble"};

// Builds one defense element with a random run of children in random order. An upgrade can
// therefore name a projectile that comes later or not at all, and one unit can declare more
// projectiles than the reader accepts.
std::string Unit() {
  static const std::vector<std::string> kUnitKeys = {"name", "id", "namertag", "rgb", "alpha", "startDirection",
                                                     "fireSFX", "damageBarMax1", "slowBarMax"};
  static const std::vector<std::string> kAnimKeys = {"name", "rgb", "alpha", "cels", "loops", "center", "fps",
                                                     "loop", "fireFrame"};
  static const std::vector<std::string> kUpgradeKeys = {
      "level", "cost", "targetMethod", "targetLock", "multiShot", "projectile", "rateOfFire", "shotsPerBurst",
      "reloadTime", "attackRange", "splashRange", "slowMod", "animSpeedMod"};
  static const std::vector<std::string> kProjectileKeys = {"name", "rgb", "cels", "loops", "radius", "center",
                                                           "fps", "speed"};
  static const std::vector<std::string> kEventKeys = {"event", "id", "lowId", "offset", "drawOrderOffset", "loop"};
  std::string text = testsupport::FuzzElement("defense", "", kUnitKeys, kValues, 6);
  // The generated element closes itself with "/>". Dropping those two characters and adding ">"
  // turns it into an opening tag that can take children; the return adds the matching end tag.
  text.resize(text.size() - 2);
  text += ">";
  for (uint32_t n = Below(30); n > 0; --n) {
    switch (Below(7)) {
      case 0: text += testsupport::FuzzElement("animation", "", kAnimKeys, kValues, 9); break;
      case 1: text += testsupport::FuzzElement("budAnimation", "", kAnimKeys, kValues, 9); break;
      case 2: text += testsupport::FuzzElement("upgrade", "", kUpgradeKeys, kValues, 8); break;
      case 3: text += testsupport::FuzzElement("firePoint", "", {"point"}, kValues, 1); break;
      case 4: text += testsupport::FuzzElement("particleEffect", "", kEventKeys, kValues, 6); break;
      case 5: {
        // The same trick as for the unit itself: the projectile is reopened so that one event
        // element fits inside it.
        std::string p = testsupport::FuzzElement("projectile", "", kProjectileKeys, kValues, 6);
        p.resize(p.size() - 2);
        text += p + ">" + testsupport::FuzzElement("e", "", kEventKeys, kValues, 6) + "</projectile>";
        break;
      }
      default: text += "<other/>"; break;
    }
  }
  return text + "</defense>";
}

class UnitFilesFuzzTest : public unittest::UnitFixture {
 protected:
  // These tables are global and would carry over into the next test. The damage is freed while the
  // templates that point at it still exist, and the base fixture is taken down last.
  void TearDown() override {
    ResetDefenseTypes();
    FreeAreaEffectDamage();
    AreaEffectTemplates().Clear();
    UnitFixture::TearDown();
  }
};

TEST_F(UnitFilesFuzzTest, AnyDefenseFileStaysInsideTheTable) {
  // One of the image names in the value pool gets a real sheet, so some generated units load an
  // image while others meet missing or refused paths.
  Sheet("gnome.png", 2, 2, 6, 6);
  plat::SRand(20261219);
  const std::string kMarkup = "<>/=\"' \n";
  for (int n = 0; n < 600; ++n) {
    std::string text = "<defenses>";
    for (uint32_t k = 1 + Below(4); k > 0; --k) text += Unit();
    text += "</defenses>";
    // Some files stay well formed to reach deep into the readers, and the others are damaged, with
    // markup characters and whole further units as material for the damage.
    if (Below(2)) text = testsupport::MutateBytes(text, kMarkup, [] { return Unit(); });
    // The table is global, but the projectile list below lives for one round only. Resetting
    // before each read means that a projectile pointer found afterwards must come from this round
    // and not from a list already destroyed.
    ResetDefenseTypes();
    StableList<ProjectileType> projectiles;
    XmlData xml;
    // The result is ignored on purpose: the reader has to cope with a document that did not parse
    // as well.
    xml.Parse(text.c_str(), L"");
    UnitReader reader(UnitReader::UnitFile::Defenses, L"Defenses.XML", projectiles, manager.get(), nullptr);
    ReadDefenseTypes(xml, reader);
    for (int kind = 0; kind < DefenseType::kKinds; ++kind) {
      const DefenseType& t = GetDefenseType(kind);
      ASSERT_LE(t.firePointCount, DefenseType::kFirePoints);
      for (const UnitLevelStats& s : t.stats) {
        // A level without a projectile is fine. Any other pointer must be the address of an entry
        // in this round's list, so the comparison is by address and not by name.
        if (!s.projectile) continue;
        bool listed = false;
        for (int32_t i = 0; i < projectiles.Count(); ++i) listed |= &projectiles[i] == s.projectile;
        ASSERT_TRUE(listed) << text;
      }
    }
    // Bad values are logged, so the text would otherwise pile up over 600 rounds.
    log.clear();
  }
}

TEST_F(UnitFilesFuzzTest, AnyAreaEffectElementIsReadWhole) {
  static const std::vector<std::string> kKeys = {"cels", "loops", "rgb1", "alpha1", "drawOrder1", "rgb2",
                                                 "fps", "radius", "duration", "poisonDPS", "slowMod"};
  plat::SRand(77);
  StableList<ProjectileType> projectiles;
  UnitReader reader(UnitReader::UnitFile::Bugs, L"Bugs.XML", projectiles, manager.get(), nullptr);
  for (int n = 0; n < 400; ++n) {
    std::string text = testsupport::FuzzElement("areaEffectSmall", "", kKeys, kValues, 8);
    if (Below(2)) text = testsupport::MutateBytes(text, "<>/=\"' ", [] { return std::string("<x event='Spawn'/>"); });
    XmlData xml;
    // Unlike the whole-file test, this one hands the element straight to the reader, so a text
    // that did not parse is skipped. Whatever does parse must give an effect with its damage
    // attached, however odd its values.
    if (!xml.Parse(text.c_str(), L"")) continue;
    AreaEffectType* a = reader.ReadAreaEffect(xml);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->damage, nullptr);
    // Ground damage is not among the generated keys, and the reader leaves it at exactly zero.
    EXPECT_EQ(a->damage->groundDamage, 0.0f);
  }
}

TEST_F(UnitFilesFuzzTest, AnyNameFileGivesNames) {
  plat::SRand(4242);
  for (int n = 0; n < 500; ++n) {
    std::string text = "<names>";
    // The number of categories can be zero, and the same category can appear twice in one file.
    for (uint32_t c = Below(5); c > 0; --c) {
      const std::string cat = Below(2) ? "gnomes" : "bugs";
      text += "<" + cat + ">";
      // Names are numbered from k in each category, so both categories can hold the same name, and
      // a category can consist of empty elements alone.
      for (uint32_t k = Below(5); k > 0; --k) text += Below(4) ? "<n>Name" + std::to_string(k) + "</n>" : "<n/>";
      text += "</" + cat + ">";
    }
    text += "</names>";
    if (Below(2)) text = testsupport::MutateBytes(text, "<>/ ", [] { return std::string("<n>x</n>"); });
    NameList names{NameList::Empty{}};
    XmlData xml;
    xml.Parse(text.c_str(), L"");
    names.Read(xml);
    for (int k = 0; k < 6; ++k) {
      const std::wstring picked = names.PickName(Below(2) ? L"gnomes" : L"bugs");
      // A file without names for the category must still give a name, because the pick falls back
      // to the default one.
      ASSERT_FALSE(picked.empty());
      // The release always goes to gnomes, even for a bugs pick. Bugs names therefore stay in use
      // and can run out, which exercises the repeating picks as well.
      names.ReleaseName(L"gnomes", picked);
    }
    ASSERT_LE(names.Count(), NameList::kMaxNames);
  }
}

}  // namespace
