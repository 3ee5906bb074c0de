// Generated and damaged bug files fed to their reader: reading must neither
// crash nor hang, every fire point must stay inside its table, every level's
// projectile and cloud must be one the reader made, and the per-level release
// numbers stay usable. Seeded, so every run sees the same cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/combat/AreaEffect.h"
#include "game/core/units/BugType.h"
#include "game/core/units/UnitReader.h"
#include "platform/system/Random.h"
#include "scene/resources/XmlData.h"
#include "tests/game/core/units/UnitFixture.h"
#include "tests/support/FuzzBytes.h"

namespace {

uint32_t Below(uint32_t n) { return testsupport::FuzzBelow(n); }

// One pool serves each attribute, so numbers land where names belong and the reverse. It mixes
// values at and beyond the 32-bit limits, non-finite and malformed numbers, pairs, file paths,
// event names and bug names, so that some records match a kind the reader knows. None holds markup
// characters, so an undamaged unit keeps its tags intact.
const std::vector<std::string> kValues = {
    "0",  "1",   "-1",  "3",   "4",    "7",  "99999999999", "nan", "inf", "1e39", "", "abc", "2,3", "-5,x", "0.5",
    "16", "-2147483648", "2147483647", "bug.png", "../up.png", "/abs.png", "move", "Take Off", "land", "Stink Bug",
    "stink bug", "Dragonfly", "Dragonfly Fireball", "Vuzu Ziruzuziz Avidivaze", "Widow of Mass Destruction", "spit"};

std::string Unit() {
  static const std::vector<std::string> kUnitKeys = {"name", "namertag", "rgb", "alpha", "shadow", "startDirection",
                                                     "walkSpeed", "damageBarMax1", "slowBarMax"};
  static const std::vector<std::string> kAnimKeys = {"name", "rgb", "alpha", "cels", "loops", "center", "fps",
                                                     "loop", "fireFrame"};
  static const std::vector<std::string> kUpgradeKeys = {"level", "upgradeCost", "bugCost", "spawnNumber",
                                                        "spawnInterval", "maxDeployed", "hp", "speed",
                                                        "projectile", "attackRange", "slowMod", "animSpeedMod"};
  static const std::vector<std::string> kCloudKeys = {"rgb1", "cels", "radius", "duration", "poisonDPS"};
  static const std::vector<std::string> kEventKeys = {"event", "id", "lowId", "offset", "drawOrderOffset"};
  // The element comes back self-closed. Cutting its last two characters, the "/>", and adding ">"
  // reopens it so that children can follow; the closing tag is added on return.
  std::string text = testsupport::FuzzElement("bug", "", kUnitKeys, kValues, 6);
  text.resize(text.size() - 2);
  text += ">";
  for (uint32_t n = Below(30); n > 0; --n) {
    switch (Below(6)) {
      case 0: text += testsupport::FuzzElement("animation", "", kAnimKeys, kValues, 9); break;
      case 1: {
        // Reopened in the same way, because a cloud has to sit inside its upgrade.
        std::string u = testsupport::FuzzElement("upgrade", "", kUpgradeKeys, kValues, 8);
        u.resize(u.size() - 2);
        text += u + ">" + testsupport::FuzzElement(Below(2) ? "areaEffectSmall" : "areaEffectLarge", "", kCloudKeys,
                                                   kValues, 4) + "</upgrade>";
        break;
      }
      case 2: text += testsupport::FuzzElement("firePoint", "", {"point"}, kValues, 1); break;
      case 3: text += testsupport::FuzzElement("particleEffect", "", kEventKeys, kValues, 5); break;
      case 4: text += testsupport::FuzzElement("projectile", "", {"name", "speed", "radius"}, kValues, 3); break;
      // An element name outside the lists above, to take the reader through a child it has no use
      // for.
      default: text += "<other/>"; break;
    }
  }
  return text + "</bug>";
}

class BugFileFuzzTest : public unittest::UnitFixture {
 protected:
  // The bug table and the cloud templates are reached through free functions rather than fixture
  // members, so they are emptied here, before the base fixture takes down its own part.
  void TearDown() override {
    ResetBugTypes();
    DeleteWmdActor();
    FreeAreaEffectDamage();
    AreaEffectTemplates().Clear();
    UnitFixture::TearDown();
  }
};

TEST_F(BugFileFuzzTest, AnyBugFileStaysInsideTheTable) {
  // The one picture among the values that this test provides; the other paths lead to no sheet
  // made here.
  Sheet("bug.png", 2, 2, 6, 6);
  // Each case depends on the draws before it, so adding or removing a single draw changes the
  // cases that follow.
  plat::SRand(20261219);
  const std::string kMarkup = "<>/=\"' \n";
  for (int n = 0; n < 500; ++n) {
    std::string text = "<bugs>";
    for (uint32_t k = 1 + Below(4); k > 0; --k) text += Unit();
    text += "</bugs>";
    // About half the files stay undamaged, so the reader also gets past the markup to the odd
    // values inside.
    if (Below(2)) text = testsupport::MutateBytes(text, kMarkup, [] { return Unit(); });
    // The last round's projectile list died with its loop body, so table entries pointing into it
    // must go before the next read.
    ResetBugTypes();
    StableList<ProjectileType> projectiles;
    XmlData xml;
    // The parse result is not checked: whatever is left of a damaged file still goes to the
    // reader.
    xml.Parse(text.c_str(), L"");
    UnitReader reader(UnitReader::UnitFile::Bugs, L"Bugs.XML", projectiles, manager.get(), nullptr);
    ReadBugTypes(xml, reader);
    for (int kind = 0; kind < BugType::kKinds; ++kind) {
      const BugType& t = GetBugType(kind);
      // This is a count, not an index, so a full table is allowed.
      ASSERT_LE(t.firePointCount, BugType::kFirePoints);
      for (int level = 0; level < BugType::kLevels; ++level) {
        ASSERT_GE(t.spawnNumber[level], 0) << text;
        for (const AreaEffectType* cloud : {t.areaEffectSmall[level], t.areaEffectLarge[level]}) {
          if (!cloud) continue;
          bool listed = false;
          // Compared by address without reading through the pointer, so a stray pointer fails the
          // assertion instead of being followed.
          for (int32_t i = 0; i < AreaEffectTemplates().Count(); ++i) listed |= &AreaEffectTemplates()[i] == cloud;
          ASSERT_TRUE(listed) << text;
        }
        if (const ProjectileType* p = t.stats[level].projectile) {
          bool listed = false;
          for (int32_t i = 0; i < projectiles.Count(); ++i) listed |= &projectiles[i] == p;
          ASSERT_TRUE(listed) << text;
        }
      }
    }
    log.clear();
  }
}

}  // namespace
