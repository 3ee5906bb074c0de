#pragma once
// A small world for the pests: the scene on the virtual clock, a resource
// manager over a temporary working folder, an application (not started) as
// g_pThornwall with a field guide, sheets drawn in memory, the kinds read
// from an Enemies.XML text, and a level of one straight path along y = 100
// from x = 112 to x = 712 whose junction (at 592 pixels) hands a pest to the
// level's flower bed (10 health a flower, 5 flowers).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/board/Level.h"
#include "game/core/board/LevelObj.h"
#include "game/core/units/Enemy.h"
#include "game/core/units/EnemyType.h"
#include "game/core/units/FieldGuide.h"
#include "game/screens/HealthBar.h"
#include "platform/image/Image.h"
#include "platform/image/PngCodec.h"
#include "scene/core/ClassIds.h"
#include "scene/modifiers/Cycler.h"
#include "scene/resources/XmlData.h"
#include "tests/game/core/board/LevelFixtures.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/ResourceManagerFixture.h"
#include "tests/support/SceneClockFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolderSandbox.h"

namespace enemyfixtures {

// Kinds with 8-facing sheets of 32 x 32 cels: a Beetle walking 4 cels at
// 8 fps (walkSpeed 30) and dying in 4 cels at 10 fps, with a shadow.
inline const char* kKinds = R"(<enemies>
  <enemy name="Beetle" publicName="Garden Beetle" startDirection="180" center="16,16" TVOffset="33,30"
         walkSpeed="30" rgb="sel.png" alpha="sel_a.png" shadow="shadow.png" portrait="portrait.png"
         descriptionTag="fg_beetle">
    <animation name="Walk" rgb="walk.png" cels="4" loops="8" center="16,16" fps="8" loop="true"/>
    <animation name="Die" rgb="die.png" cels="4" loops="8" center="16,14" fps="10" loop="false"/>
  </enemy>
</enemies>)";

class World : public testsupport::ResourceManagerOn<testsupport::DisplayOn<
                  testsupport::SceneClockFixtureOn<testsupport::DisplayFixture>>> {
 protected:
  void SetUp() override {
    testsupport::UseTempAppData();
    ResourceManagerOn::SetUp();
    _chdir = std::make_unique<testsupport::ScopedChdir>(work.Path());
    for (const char* name : {"walk.png", "die.png", "fly.png"}) Png(name, 128, 256);
    for (const char* name : {"sel.png", "sel_a.png", "portrait.png"}) Png(name, 32, 32);
    Png("shadow.png", 20, 10);
    ResetEnemyTypesForTests();
    game = std::make_unique<Thornwall>();
    g_pThornwall = game.get();
    g_pFieldGuide = &guide;
    Level& level = game->GetLevel();
    ASSERT_TRUE(level.ReadTemplates(levelfixtures::kTemplates));
    std::string error;
    LevelFile file = levelfixtures::ExampleForBed();
    ASSERT_TRUE(level.Take(file, levelfixtures::LevelXmlText(), error)) << error;
    bed = static_cast<FlowerBed*>(level.FindObjectByKind(LevelObj::kFlowerBed));
    ASSERT_NE(bed, nullptr);
  }
  void TearDown() override {
    game.reset();
    g_pThornwall = nullptr;
    g_pFieldGuide = nullptr;
    ResetEnemyTypesForTests();
    _chdir.reset();
    ResourceManagerOn::TearDown();
  }

  void Png(const std::string& name, int w, int h) {
    plat::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * h, 0xFF804020u);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::EncodePng(image, bytes));
    ASSERT_TRUE(work.Write(name, std::string(bytes.begin(), bytes.end())));
  }

  // Reads kinds from XML text (the whole table is emptied first).
  void ReadKinds(const std::string& text) {
    ResetEnemyTypesForTests();
    XmlData xml;
    ASSERT_TRUE(xml.Parse(text.c_str(), L""));
    ReadEnemyTypes(xml);
  }

  // A record as the wave reader makes it: kind, speed, health, reward, then
  // Spawn and into the list.
  Enemy& Make(int32_t type, float speed = 30.0f, float hp = 20.0f, int32_t reward = 2,
              RecordHandle leader = RecordHandle()) {
    Enemy e;
    e.SetType(type);
    e.speed = speed;
    e.maxHp = hp;
    e.reward = reward;
    e.attackFlower = 1;
    e.leader = leader;
    e.Spawn();
    return game->AddEnemy(e);
  }
  // What the spawner does: on the field, its actors in the scene, walking.
  void Activate(Enemy& e) {
    e.active = true;
    Item& layer = game->GetObjectLayer();
    if (e.shadow) layer.AddChild(e.shadow);
    layer.AddChild(e.body);
    layer.AddChild(e.healthBar);
    e.SetState(Enemy::kWalking);
    game->AddEnemiesAlive(1);
  }
  // The body's running cycle, or null.
  static Cycler* CycleOf(const Enemy& e) {
    return e.body ? static_cast<Cycler*>(e.body->FindModifierByClass(classid::kCycler)) : nullptr;
  }

  testsupport::TempDir work;
  std::unique_ptr<Thornwall> game;
  FieldGuide guide;
  FlowerBed* bed = nullptr;  // owned by the level

 private:
  std::unique_ptr<testsupport::ScopedChdir> _chdir;
};

}  // namespace enemyfixtures
