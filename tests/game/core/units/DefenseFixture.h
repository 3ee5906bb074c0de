#pragma once
// The defense tests' stage: the whole game headless at the main menu, the
// level's object layer in the scene, defense kinds read from a string over
// sheets written into the run's folder, enemies placed by hand, and frames
// of a fixed scaled time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/units/Defense.h"
#include "game/core/units/DefenseType.h"
#include "game/core/units/UnitReader.h"
#include "scene/core/ClassIds.h"
#include "scene/core/RootItem.h"
#include "scene/modifiers/Cycler.h"
#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SheetFile.h"

namespace unittest {

// Kinds for the tests: a gnome that shoots in bursts, a flamingo that ramps
// up into a looping instant attack, a sunflower plant that shoots, a
// superflamingo with its companion.
inline const char* kTestKinds = R"(<defenses>
<d id='1' name='Gnome' namertag='gnomes'>
  <animation name='idle' rgb='g_idle.png' cels='2' loops='8' fps='4' loop='true' center='10,20'/>
  <animation name='fire' rgb='g_fire.png' cels='4' loops='8' fps='20' center='10,20' fireFrame='2'/>
  <projectile name='pebble' radius='4' speed='300'/>
  <firePoint point='1,1'/><firePoint point='2,2'/><firePoint point='3,3'/><firePoint point='4,4'/>
  <firePoint point='5,5'/><firePoint point='6,6'/><firePoint point='7,7'/><firePoint point='8,8'/>
  <upgrade level='0' projectile='pebble' rateOfFire='0.5' shotsPerBurst='3' reloadTime='2' attackRange='100'
   groundDamage='5'/>
  <upgrade level='1' projectile='pebble'/><upgrade level='2' projectile='pebble'/><upgrade level='3' projectile='pebble'/>
</d>
<d id='3' name='Flamingo'>
  <animation name='idle' rgb='f_idle.png' cels='2' loops='8' fps='4' loop='true'/>
  <animation name='rampup' rgb='f_ramp.png' cels='4' loops='8' fps='40'/>
  <animation name='rampdown' rgb='f_ramp.png' cels='4' loops='8' fps='40'/>
  <animation name='attack' rgb='f_fire.png' cels='4' loops='8' fps='20' loop='true'/>
  <upgrade level='0' rateOfFire='0.25' attackRange='80' splashGroundDamage='2'/>
  <upgrade level='1'/><upgrade level='2'/><upgrade level='3'/>
</d>
<d id='4' name='Sunflower'>
  <animation name='idle' rgb='s_idle.png' cels='2' loops='8' fps='4' loop='true'/>
  <animation name='fire' rgb='s_fire.png' cels='4' loops='8' fps='20' fireFrame='1'/>
  <projectile name='seed' radius='3' speed='200'/>
  <upgrade level='0' projectile='seed' rateOfFire='1' attackRange='120' groundDamage='1'/>
  <upgrade level='1'/><upgrade level='2'/><upgrade level='3'/>
</d>
<d id='9' name='Superflamingo'>
  <animation name='idle' rgb='f_idle.png' cels='2' loops='8' fps='4' loop='true'/>
  <animation name='attack' rgb='f_fire.png' cels='4' loops='8' fps='20'/>
  <upgrade level='0' rateOfFire='0.5' attackRange='90' groundDamage='1'/>
  <upgrade level='1'/><upgrade level='2'/><upgrade level='3'/>
</d>
<d id='10' name='Companion'>
  <animation name='idle' rgb='f_idle.png' cels='2' loops='8' fps='4' loop='true'/>
  <animation name='fire' rgb='g_fire.png' cels='4' loops='8' fps='20' fireFrame='1'/>
  <projectile name='feather' radius='3' speed='250'/>
  <upgrade level='0' projectile='feather' rateOfFire='0.5' attackRange='90' groundDamage='1'/>
  <upgrade level='1'/><upgrade level='2'/><upgrade level='3'/>
</d>
</defenses>)";

class DefenseFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
    tw = game.Game();
    if (!tw->GetObjectLayer().GetParent()) g_pRootItem->AddChild(&tw->GetObjectLayer());
    // Gadgets stand ready at once unless a test builds them.
    tw->SetBetweenWaves(true);
  }
  void TearDown() override {
    tw->ClearDefenses();
    tw->ClearEffectSlots();
    if (Item* parent = tw->GetObjectLayer().GetParent()) parent->DetachChild(&tw->GetObjectLayer());
    ResetDefenseTypes();
  }

  void Sheet(const std::string& name, int cels, int loops, int cw, int ch) {
    testsupport::WriteSheetPng(game.Folder(), name, cels, loops, cw, ch, 0xFF40A040u);
  }
  // The test kinds in place of the content's.
  void UseTestKinds() {
    for (const char* name : {"g_idle.png", "f_idle.png", "s_idle.png"}) Sheet(name, 2, 8, 20, 24);
    for (const char* name : {"g_fire.png", "f_ramp.png", "f_fire.png", "s_fire.png"}) Sheet(name, 4, 8, 20, 24);
    ReadKinds(kTestKinds);
    ASSERT_EQ(GetDefenseType(kGnome).name, L"Gnome");
  }
  // Kinds read from the text in place of the content's.
  void ReadKinds(const char* kinds) {
    ResetDefenseTypes();
    XmlData xml;
    ASSERT_TRUE(xml.Parse(kinds, L""));
    UnitReader reader(UnitReader::UnitFile::Defenses, L"test kinds", tw->GetProjectileTypes(), g_pResourceManager,
                      nullptr);
    ReadDefenseTypes(xml, reader);
  }

  Enemy& AddEnemy(float x, float y) {
    Enemy e;
    e.x = x;
    e.y = y;
    e.hp = e.maxHp = 100.0f;
    e.active = true;
    // Less far along the path in list order, so the default method's order
    // (furthest along first) is the list's.
    e.progress = 1000.0f - static_cast<float>(tw->GetEnemies().Count());
    return tw->AddEnemy(e);
  }
  // One frame: the scene (animations) on by 16 ms, then every defense.
  void Frame(float dt = 0.016f) {
    game.RunFrames(1);
    tw->UpdateDefenses(dt);
  }
  static Cycler* BodyCycler(const Defense& d) {
    return d.body ? static_cast<Cycler*>(d.body->FindModifierByClass(classid::kCycler)) : nullptr;
  }

  testsupport::GameHarness game{testsupport::GameHarness::Quick()};
  Thornwall* tw = nullptr;
};

}  // namespace unittest
