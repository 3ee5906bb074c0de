// The kinds reader on random files: kinds files built from random elements
// and attributes (names good and bad, odd numbers, hostile picture names),
// then damaged byte-wise. The reader must neither crash nor hang, and every
// kind it fills must make a pest that spawns, faces, walks and dies within
// its pictures. Fixed seed, so every run sees the same files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/units/Enemy.h"
#include "game/core/units/EnemyType.h"
#include "platform/system/Random.h"
#include "scene/core/Actor.h"
#include "scene/resources/ResAnim.h"
#include "tests/game/core/units/EnemyFixtures.h"
#include "tests/support/FuzzBytes.h"

namespace {

using testsupport::FuzzBelow;

const std::vector<std::string> kKindNames = {"name", "publicName", "rgb", "alpha", "startDirection", "center",
                                             "TVOffset", "walkSpeed", "grasshopperCooldown", "shadow",
                                             "portrait", "portraitAlpha", "descriptionTag", "swf"};
const std::vector<std::string> kAnimationNames = {"name", "rgb", "alpha", "cels", "loops", "center", "fps", "loop"};
const std::vector<std::string> kEffectNames = {"event", "id", "offset", "drawOrderOffset", "loop", "lowId"};
const std::vector<std::string> kValues = {
    "Beetle", "ant", "CentipedeBody", "Millipede", "Grasshopper", "Dragon", "Walk", "Fly", "Die", "die flying",
    "Attack", "Cocoon", "Run", "Flower", "walk.png", "die.png", "missing.png", "../walk.png", "/etc/passwd",
    "c:walk.png", "0", "1", "-1", "4", "8", "30", "1e30", "-1e30", "nan", "inf", "2147483647", "-2147483648",
    "16,16", "-5,9999", "1,", "", "true", "false", "#undefined"};

std::string RandomKinds() {
  std::string text = "<enemies>";
  const uint32_t kinds = FuzzBelow(5);
  for (uint32_t k = 0; k < kinds; ++k) {
    std::string kind = testsupport::FuzzElement("enemy", "", kKindNames, kValues, 8);
    kind.resize(kind.size() - 2);  // open it for children
    kind += ">";
    const uint32_t children = FuzzBelow(6);
    for (uint32_t c = 0; c < children; ++c) {
      kind += FuzzBelow(3) == 0 ? testsupport::FuzzElement("particleEffect", "", kEffectNames, kValues, 5)
                                : testsupport::FuzzElement("animation", "", kAnimationNames, kValues, 8);
    }
    text += kind + "</enemy>";
  }
  return text + "</enemies>";
}

class EnemyTypeFuzzTest : public enemyfixtures::World {};

TEST_F(EnemyTypeFuzzTest, RandomKindsFilesMakeSanePests) {
  plat::SRand(2929);
  int read = 0;
  for (int run = 0; run < 300; ++run) {
    std::string text = RandomKinds();
    if (FuzzBelow(3) == 0) {
      text = testsupport::MutateBytes(text, std::string("<>/='\"&\0", 9), [] { return std::string("<a>"); });
    }
    ResetEnemyTypesForTests();
    XmlData xml;
    if (!xml.Parse(text.c_str(), L"")) continue;
    ReadEnemyTypes(xml);
    ++read;
    for (int32_t id = 0; id < EnemyType::kCount; ++id) {
      const EnemyType* type = EnemyType::Get(id);
      for (const EnemyAnimation& animation : type->animations) {
        if (animation.image == nullptr) continue;
        ASSERT_GE(animation.image->GetLoops(), 1) << text;
        ASSERT_TRUE(animation.duration > 0.0f) << text;
      }
      Enemy e;
      e.SetType(id);
      e.speed = 30.0f;
      e.maxHp = 1.0f;
      e.Spawn();
      for (float angle : {0.0f, 1.0f, -3.0f, 3.14159f, 1e30f}) {
        e.SetFacing(angle);
        if (const ResAnim* anim = e.body->GetAnimRes()) {
          ASSERT_GE(e.body->GetLoop(), 0);
          ASSERT_LT(e.body->GetLoop(), anim->GetLoops());
        }
      }
      for (int32_t slot = 0; slot < EnemyType::kSlots; ++slot) {
        const int32_t ms = e.AnimationMs(slot, 1.0f);
        ASSERT_GE(ms, 1);
        ASSERT_LE(ms, Enemy::kFrozenMs);
      }
      e.SetState(Enemy::kDying);
      e.Discard();
    }
  }
  // Most files are well-formed enough to reach the reader.
  EXPECT_GT(read, 150);
}

}  // namespace
