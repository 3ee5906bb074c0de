// The particle effect library: reading the effect file into templates, the
// defaults of absent elements and attributes, repeated ids, slots that do not
// exist, empty elements, the sprite sheet, and reading only once.
#include "scene/particles/ParticleLibrary.h"

#include <gtest/gtest.h>

#include "scene/resources/ResAnim.h"
#include "tests/scene/particles/ParticleFixture.h"

namespace {

using particletest::ParticleFixture;

class ParticleLibraryTest : public ParticleFixture {};

TEST_F(ParticleLibraryTest, ReadsEveryElementOfAnEffect) {
  Sheet("spark.png", 4, 2, 8, 8);
  LoadEffects(R"(
    <Effect name="spark" id="7">
      <PoolSize value="40"/><EmitRate base="50" dev="5"/><EmitSize base="3" dev="1"/>
      <EmitSpeed base="120.5" dev="10"/><Lifespan value="900"/><Timescale value="0.5"/>
      <Emitter type="regular">
        <EmitPoints num="6" initialoffset="30"/><Radius value="4"/>
        <VelocityMultipler><Base x="2" y="0.5"/><Dev x="0.1" y="0.2"/></VelocityMultipler>
      </Emitter>
      <Animation rgb="spark.png" cels="4" loops="2"/>
      <Force id="2" type="LinearForce"><LinearForce x="1" y="2"/><LinearForce x="0" y="98"/></Force>
      <Force id="3" type="AngularForce"><AngularForce t="45"/></Force>
      <Force id="9" type="NonLinearForce"><NonLinearForce force="3" freq="7.9"/></Force>
      <Force id="4" type="Gravity"><Gravity x="1"/></Force>
      <Unknown value="1"/>
      <Particle type="sprite">
        <Mass base="2" dev="1"/><Lifespan base="700" dev="50"/>
        <Angle><start value="10"/><mid t="0.5" value="20"/><mid t="0.25" value="15"/><end value="90"/>
               <dev value="3"/></Angle>
        <Alpha><start value="1"/><end value="0"/></Alpha>
        <Scale><end value="2"/></Scale>
        <Color><start r="255" g="128" b="0"/><mid t="0.5" r="1" g="2" b="3"/><end r="9" g="8" b="7"/></Color>
        <Shear><start x="0.1" y="0.2"/><end x="0.3" y="0.4"/></Shear>
        <Animation framerate="12" animloop="1"/>
      </Particle>
      <Particle type="smoke"><Animation framerate="3"/></Particle>
    </Effect>)");
  const EffectTemplate& e = *Library().GetTemplate(7);
  EXPECT_EQ(e.poolSize, 40);
  EXPECT_EQ(e.emitRateBase, 50);
  EXPECT_EQ(e.emitRateDeviation, 5);
  EXPECT_EQ(e.emitSizeBase, 3);
  EXPECT_EQ(e.emitSizeDeviation, 1);
  EXPECT_FLOAT_EQ(e.emitSpeedBase, 120.5f);
  EXPECT_FLOAT_EQ(e.emitSpeedDeviation, 10.0f);
  EXPECT_EQ(e.lifespan, 900);
  EXPECT_FLOAT_EQ(e.timeScale, 0.5f);
  EXPECT_EQ(e.emitterKind, EffectTemplate::kRegular);
  EXPECT_EQ(e.emitPoints, 6);
  EXPECT_FLOAT_EQ(e.initialOffset, 30.0f);
  EXPECT_FLOAT_EQ(e.radius, 4.0f);
  EXPECT_FLOAT_EQ(e.velocityBaseX, 2.0f);
  EXPECT_FLOAT_EQ(e.velocityBaseY, 0.5f);
  EXPECT_FLOAT_EQ(e.velocityDeviationX, 0.1f);
  EXPECT_FLOAT_EQ(e.velocityDeviationY, 0.2f);
  ASSERT_NE(e.animation, nullptr);
  EXPECT_EQ(e.animation->GetLoops(), 2);
  EXPECT_EQ(e.animation, manager->LoadAnim(L"spark.png"));  // registered under its file name
  // Forces: the second LinearForce child wins; an unknown type is skipped.
  EXPECT_EQ(e.forces[2].type, ForceSlot::kLinear);
  EXPECT_FLOAT_EQ(e.forces[2].b, 98.0f);
  EXPECT_EQ(e.forces[3].type, ForceSlot::kAngular);
  EXPECT_FLOAT_EQ(e.forces[3].a, 45.0f);
  EXPECT_EQ(e.forces[9].type, ForceSlot::kNonLinear);
  EXPECT_FLOAT_EQ(e.forces[9].b, 7.9f);
  EXPECT_EQ(e.forces[4].type, ForceSlot::kNone);
  EXPECT_EQ(e.forces[0].type, ForceSlot::kNone);

  ASSERT_EQ(e.particleCount, 2);
  const ParticleTemplate& p = e.particles[0];
  EXPECT_EQ(p.sprite, 1);
  EXPECT_EQ(p.massBase, 2);
  EXPECT_EQ(p.massDeviation, 1);
  EXPECT_EQ(p.lifespanBase, 700);
  EXPECT_EQ(p.lifespanDeviation, 50);
  EXPECT_EQ(p.frameRate, 12);
  EXPECT_EQ(p.animationLoop, 1);
  using Keys = std::vector<ParticleCurve::Key>;
  EXPECT_EQ(p.angle.GetKeys(), (Keys{{0.0f, 10.0f}, {0.25f, 15.0f}, {0.5f, 20.0f}, {1.0f, 90.0f}}));
  EXPECT_FLOAT_EQ(p.angle.GetDeviation(), 3.0f);
  EXPECT_EQ(p.alpha.GetKeys(), (Keys{{0.0f, 1.0f}, {1.0f, 0.0f}}));
  EXPECT_EQ(p.scale.GetKeys(), (Keys{{0.0f, 1.0f}, {1.0f, 2.0f}}));  // start keeps the constructor's 1
  EXPECT_TRUE(p.coloured);
  EXPECT_EQ(p.red.GetKeys(), (Keys{{0.0f, 255.0f}, {0.5f, 1.0f}, {1.0f, 9.0f}}));
  EXPECT_EQ(p.blue.GetKeys(), (Keys{{0.0f, 0.0f}, {0.5f, 3.0f}, {1.0f, 7.0f}}));
  EXPECT_EQ(p.shearY.GetKeys(), (Keys{{0.0f, 0.2f}, {1.0f, 0.4f}}));
  // Not a sprite: its "Animation" is not read.
  EXPECT_EQ(e.particles[1].sprite, 0);
  EXPECT_EQ(e.particles[1].frameRate, 8);
}

TEST_F(ParticleLibraryTest, AbsentElementsAndAttributesTakeTheirDefaults) {
  LoadEffects(R"(
    <e><Particle/><Particle><Lifespan/><Animation/><Mass/></Particle></e>
    <e id="1"><Emitter type="regular"/></e>
    <e id="2"><Emitter type="radial"><EmitPoints num="9" initialoffset="5"/><Radius/></Emitter></e>
    <e id="3"><Emitter type="regular"/><Emitter type="spiral"><Radius value="2"/></Emitter></e>
    <e id="4"><PoolSize/><EmitRate/><EmitSize/><EmitSpeed/><Lifespan/><Timescale/></e>)");
  // Without "id": -1. The first Particle has no children, the second children
  // without attributes: the constructor's values against the attributes'.
  const EffectTemplate& unnamed = *Library().GetTemplate(-1);
  ASSERT_EQ(unnamed.particleCount, 2);
  EXPECT_EQ(unnamed.particles[0].sprite, 1);  // no "type": a sprite
  EXPECT_EQ(unnamed.particles[0].lifespanBase, 100);
  EXPECT_EQ(unnamed.particles[0].frameRate, 8);
  EXPECT_EQ(unnamed.particles[1].lifespanBase, 1);
  EXPECT_EQ(unnamed.particles[1].frameRate, 10);
  EXPECT_EQ(unnamed.particles[1].massBase, 1);
  // A childless regular emitter: the walk goes on; nothing else is set.
  EXPECT_EQ(Library().GetTemplate(1)->emitterKind, EffectTemplate::kRegular);
  EXPECT_EQ(Library().GetTemplate(1)->emitPoints, 0);
  // EmitPoints of a radial emitter are not read; Radius without value: 15.
  const EffectTemplate& radial = *Library().GetTemplate(2);
  EXPECT_EQ(radial.emitPoints, 0);
  EXPECT_FLOAT_EQ(radial.initialOffset, 0.0f);
  EXPECT_FLOAT_EQ(radial.radius, 15.0f);
  // An unknown type keeps the kind an earlier Emitter set, but its Radius counts.
  EXPECT_EQ(Library().GetTemplate(3)->emitterKind, EffectTemplate::kRegular);
  EXPECT_FLOAT_EQ(Library().GetTemplate(3)->radius, 2.0f);
  // Elements without attributes, and an id the file never names: the same
  // attribute defaults (nothing is left unset).
  for (int32_t id : {4, 99}) {
    const EffectTemplate& e = *Library().GetTemplate(id);
    EXPECT_EQ(e.poolSize, 125) << id;
    EXPECT_EQ(e.emitRateBase, 100) << id;
    EXPECT_EQ(e.emitRateDeviation, 0) << id;
    EXPECT_EQ(e.emitSizeBase, 5) << id;
    EXPECT_FLOAT_EQ(e.emitSpeedBase, 0.0f) << id;
    EXPECT_EQ(e.lifespan, 0) << id;
    EXPECT_FLOAT_EQ(e.timeScale, 1.0f) << id;
    EXPECT_EQ(e.emitterKind, EffectTemplate::kRadial) << id;
  }
  const EffectTemplate& unknown = *Library().GetTemplate(99);
  EXPECT_EQ(unknown.particleCount, 0);
  EXPECT_EQ(unknown.animation, nullptr);
  EXPECT_EQ(unknown.particles[0].sprite, 0);
  EXPECT_EQ(Library().GetTemplate(99), &unknown);  // stored under the id
}

TEST_F(ParticleLibraryTest, ARepeatedIdOverwritesAndContinuesTheSlots) {
  LoadEffects(R"(
    <e id="5"><PoolSize value="10"/><EmitRate base="30"/><Particle type="a"/><Particle/></e>
    <e id="5"><PoolSize value="20"/><Particle type="b"/><Particle/><Particle/><Particle/></e>)");
  const EffectTemplate& e = *Library().GetTemplate(5);
  EXPECT_EQ(e.poolSize, 20);
  EXPECT_EQ(e.emitRateBase, 30);  // the second one does not set it
  EXPECT_EQ(e.particleCount, 5);
  EXPECT_EQ(e.particles[0].sprite, 0);
  EXPECT_EQ(e.particles[2].sprite, 0);  // the later "b"
  // The sixth Particle has no slot: skipped, with a line in the debug stream.
  EXPECT_NE(log.find(L"particle kinds at most"), std::wstring::npos) << log;
}

TEST_F(ParticleLibraryTest, ForcesOutsideTheTenSlotsAndHugePoolsAreRefused) {
  LoadEffects(R"(
    <e id="1">
      <Force id="10" type="LinearForce"><LinearForce x="5"/></Force>
      <Force id="-1" type="AngularForce"><AngularForce t="5"/></Force>
      <Force type="LinearForce"><LinearForce x="3"/></Force>
      <PoolSize value="2000000000"/>
    </e>)");
  const EffectTemplate& e = *Library().GetTemplate(1);
  EXPECT_EQ(e.forces[0].type, ForceSlot::kLinear);  // "id" defaults to 0
  EXPECT_FLOAT_EQ(e.forces[0].a, 3.0f);
  for (int i = 1; i < EffectTemplate::kForceSlots; ++i) EXPECT_EQ(e.forces[i].type, ForceSlot::kNone) << i;
  EXPECT_NE(log.find(L"force id 10 is outside 0..9"), std::wstring::npos) << log;
  EXPECT_NE(log.find(L"force id -1 is outside 0..9"), std::wstring::npos) << log;
  EXPECT_EQ(e.poolSize, ParticleLibrary::kMaxPoolSize);
}

TEST_F(ParticleLibraryTest, ReadsOnceAndReportsAMissingOrBrokenFile) {
  EXPECT_TRUE(Library().Load(L"missing.xml"));
  EXPECT_TRUE(Library().IsLoaded());
  EXPECT_NE(log.find(L"could not read missing.xml"), std::wstring::npos) << log;
  // A second load, with any path, reads nothing.
  ASSERT_TRUE(dir.Write("Particles.xml", "<r><e id='3'><PoolSize value='1'/></e></r>"));
  EXPECT_TRUE(Library().Load(L"Particles.xml"));
  EXPECT_EQ(Library().GetTemplate(3)->poolSize, 125);

  Library().Clear();
  log.clear();
  ASSERT_TRUE(dir.Write("broken.xml", "<r><e id='3'><PoolSize value='1'/></e>"));
  EXPECT_TRUE(Library().Load(L"broken.xml"));
  EXPECT_TRUE(Library().IsLoaded());
  EXPECT_NE(log.find(L"could not read broken.xml"), std::wstring::npos) << log;
  EXPECT_EQ(Library().GetTemplate(3)->poolSize, 125);  // nothing of it is read
}

}  // namespace
