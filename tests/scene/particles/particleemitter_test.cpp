// Particles and emitters: a particle's life and motion, forces and kicks, the
// burst timing, the pool limit, the emitter shapes, the end of an effect,
// degenerate definitions, and what a particle hands the display.
#include "scene/particles/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "scene/particles/Particle.h"
#include "scene/resources/ResAnim.h"
#include "shell/display/Surface.h"
#include "tests/scene/particles/ParticleFixture.h"
#include "tests/support/RecordingDisplay.h"

namespace {

using particletest::ParticleFixture;
using testsupport::RecordingDisplay;

class ParticleEmitterTest : public ParticleFixture {
 protected:
  // An effect that bursts `size` long-lived particles every `rate` ms from a
  // point, without speed.
  EffectTemplate& Effect(int32_t id, int32_t rate = 100, int32_t size = 1) {
    EffectTemplate& e = *Library().GetTemplate(id);
    e.emitRateBase = rate;
    e.emitSizeBase = size;
    e.particles[0].lifespanBase = 1000000;
    return e;
  }
  // The live counts after each of n updates of `step` ms.
  static std::vector<size_t> Counts(ParticleEmitter& emitter, int n, int32_t step) {
    std::vector<size_t> counts;
    for (int i = 0; i < n; ++i) {
      emitter.Update(step);
      counts.push_back(emitter.GetLiveParticles().size());
    }
    return counts;
  }
  static double Degrees(const Particle* p) {
    double d = std::atan2(p->GetVelocityY(), p->GetVelocityX()) * 180.0 / M_PI;
    return d < -1e-3 ? d + 360.0 : d;
  }
};

TEST_F(ParticleEmitterTest, AParticleMovesUntilItsLastStepAndThenDies) {
  ParticleTemplate kind;
  kind.lifespanBase = 100;
  Particle p;
  p.Spawn(0.0f, 0.0f, 1000.0f, 500.0f, kind);  // pixels per second
  EXPECT_FLOAT_EQ(p.GetVelocityX(), 1.0f);
  EXPECT_FALSE(p.Update(40.0f));
  EXPECT_FLOAT_EQ(p.GetPositionX(), 40.0f);
  EXPECT_FALSE(p.Update(40.0f));
  EXPECT_FLOAT_EQ(p.GetPositionX(), 80.0f);
  EXPECT_FLOAT_EQ(p.GetPositionY(), 40.0f);
  EXPECT_TRUE(p.Update(40.0f));
  EXPECT_FLOAT_EQ(p.GetPositionX(), 80.0f);  // the step that reaches the lifespan does not move
  // The velocity takes the step's acceleration before the position moves.
  p.Spawn(0.0f, 0.0f, 0.0f, 0.0f, kind);
  p.ApplyForce({ForceSlot::kLinear, 1000.0f, 0.0f});  // 0.001 px/ms^2
  p.Update(10.0f);
  EXPECT_FLOAT_EQ(p.GetVelocityX(), 0.01f);
  EXPECT_FLOAT_EQ(p.GetPositionX(), 0.1f);
  // A long life in short steps: each step is below a thousandth of it, so the
  // curves keep their starting values.
  kind.lifespanBase = 20000;
  kind.scale.SetEndKey(3.0f);
  p.Spawn(0.0f, 0.0f, 0.0f, 0.0f, kind);
  for (int i = 0; i < 100; ++i) p.Update(16.0f);
  EXPECT_FLOAT_EQ(p.GetScaleCurve().Get(), 1.0f);
}

TEST_F(ParticleEmitterTest, ForcesDivideByTheMassAndKicksPushAtRandom) {
  EffectTemplate& e = Effect(1);
  e.particles[0].massBase = 2;
  e.forces[0] = {ForceSlot::kLinear, 1000.0f, 2000.0f};
  e.forces[1] = {ForceSlot::kAngular, 10.0f, 0.0f};
  e.forces[2] = {ForceSlot::kNonLinear, 3.0f, 7.9f};
  e.forces[3] = {17, 5.0f, 5.0f};  // no such kind: nothing
  ParticleEmitter emitter;
  emitter.Init(1);
  emitter.Emit(0, 1);
  const Particle* p = emitter.GetLiveParticles().at(0);
  EXPECT_EQ(p->GetMass(), 2);
  EXPECT_FLOAT_EQ(p->GetAccelerationX(), 0.0005f);  // px/ms^2
  EXPECT_FLOAT_EQ(p->GetAccelerationY(), 0.001f);
  EXPECT_FLOAT_EQ(p->GetSpinRate(), 0.005f);
  EXPECT_FLOAT_EQ(p->GetKickForce(), 3.0f);
  EXPECT_EQ(p->GetKickFrequency(), 7);
  // A mass below 1 counts as 1: no infinite accelerations.
  e.particles[0].massBase = 0;
  e.particles[0].massDeviation = 0;
  emitter.Emit(0, 1);
  EXPECT_EQ(emitter.GetLiveParticles().at(1)->GetMass(), 1);
  EXPECT_FLOAT_EQ(emitter.GetLiveParticles().at(1)->GetAccelerationX(), 0.001f);

  // A kick on every step (the chance saturates): a push of at most the force
  // over the mass each way.
  ParticleTemplate kind;
  kind.lifespanBase = 1000;
  Particle kicked;
  kicked.Spawn(0.0f, 0.0f, 0.0f, 0.0f, kind);
  kicked.ApplyForce({ForceSlot::kNonLinear, 1.0f, 1000.0f});
  kicked.Update(10.0f);
  EXPECT_NE(kicked.GetVelocityX() * kicked.GetVelocityX() + kicked.GetVelocityY() * kicked.GetVelocityY(), 0.0f);
  EXPECT_LE(std::fabs(kicked.GetVelocityX()), 1.0f);
  EXPECT_LE(std::fabs(kicked.GetVelocityY()), 1.0f);
  // Below saturation: frequency 10 in 10-ms steps is a 10 percent chance a step.
  kind.lifespanBase = 1000000;
  kicked.Spawn(0.0f, 0.0f, 0.0f, 0.0f, kind);
  kicked.ApplyForce({ForceSlot::kNonLinear, 1.0f, 10.0f});
  int kicks = 0;
  for (int i = 0; i < 2000; ++i) {
    const float vx = kicked.GetVelocityX(), vy = kicked.GetVelocityY();
    kicked.Update(10.0f);
    if (kicked.GetVelocityX() != vx || kicked.GetVelocityY() != vy) ++kicks;
  }
  EXPECT_GT(kicks, 160);
  EXPECT_LT(kicks, 240);
}

TEST_F(ParticleEmitterTest, BurstsFollowTheEmitRate) {
  Effect(1, 100, 1);
  ParticleEmitter every90;
  every90.Init(1);
  // 30-ms updates: bursts at updates 1, 4, 7 (the timer reads 70, 40, 10).
  EXPECT_EQ(Counts(every90, 7, 30), (std::vector<size_t>{1, 1, 1, 2, 2, 2, 3}));
  ParticleEmitter slow;
  slow.Init(1);
  EXPECT_EQ(Counts(slow, 3, 250), (std::vector<size_t>{1, 2, 3}));
  // A timer that reads exactly the step bursts on the update after.
  ParticleEmitter even;
  even.Init(1);
  EXPECT_EQ(Counts(even, 5, 50), (std::vector<size_t>{1, 1, 2, 2, 3}));
}

TEST_F(ParticleEmitterTest, AnEmitterNeverOwnsMoreThanItsPool) {
  EffectTemplate& e = Effect(1, 100, 4);
  e.poolSize = 10;
  ParticleEmitter emitter;
  emitter.Init(1);
  EXPECT_EQ(Counts(emitter, 4, 100), (std::vector<size_t>{4, 8, 10, 10}));  // burst 3 makes 2
  // With deaths the pool is reused first in, first out, and nothing new is made.
  e.particles[0].lifespanBase = 250;
  ParticleEmitter reusing;
  reusing.Init(1);
  for (int i = 0; i < 30; ++i) {
    reusing.Update(100);
    EXPECT_LE(reusing.GetLiveParticles().size() + reusing.GetPoolCount(), 10u) << i;
  }
  EXPECT_GT(reusing.GetPoolCount(), 0u);
  Particle* front = reusing.TakeFromPool();
  reusing.ReturnToPool(front);
  Particle* next = reusing.TakeFromPool();
  EXPECT_NE(next, front);  // it went to the back
  reusing.ReturnToPool(next);
}

TEST_F(ParticleEmitterTest, ARegularEmitterSpreadsEachBurstEvenly) {
  EffectTemplate& e = Effect(1, 100, 6);
  e.emitterKind = EffectTemplate::kRegular;
  e.emitPoints = 4;
  e.initialOffset = 45.0f;
  e.emitSpeedBase = 1000.0f;
  ParticleEmitter emitter;
  emitter.Init(1);
  emitter.Update(10);
  const std::vector<Particle*>& live = emitter.GetLiveParticles();
  ASSERT_EQ(live.size(), 6u);
  const double expected[] = {45, 135, 225, 315, 45, 135};  // y downward
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(Degrees(live[i]), expected[i], 1e-3) << i;
  // No emit points count as one: every particle in the first direction.
  e.emitPoints = 0;
  emitter.Emit(0, 2);
  EXPECT_NEAR(Degrees(live[6]), 45.0, 1e-3);
  EXPECT_NEAR(Degrees(live[7]), 45.0, 1e-3);
}

TEST_F(ParticleEmitterTest, ARadialEmitterStartsOnItsRadiusAndIsRepeatable) {
  EffectTemplate& e = Effect(1, 100, 20);
  e.radius = 10.0f;
  e.emitSpeedBase = 100.0f;
  auto run = [&]() {
    plat::SRand(99);
    ParticleEmitter emitter;
    emitter.Init(1);
    emitter.SetPosition(om::Point(200, 100));
    emitter.Update(50);
    std::vector<std::pair<float, float>> at;
    for (const Particle* p : emitter.GetLiveParticles()) at.emplace_back(p->GetPositionX(), p->GetPositionY());
    return at;
  };
  const auto first = run();
  ASSERT_EQ(first.size(), 20u);
  for (const auto& [x, y] : first) EXPECT_NEAR(std::hypot(x - 200.0f, y - 100.0f), 15.0, 1e-3);  // 10 + 0.1 x 50
  EXPECT_EQ(run(), first);  // the same seed, the same particles
}

TEST_F(ParticleEmitterTest, AnEffectWithALifespanStopsEmittingAndThenFinishes) {
  EffectTemplate& e = Effect(1, 100, 1);
  e.lifespan = 1000;
  e.timeScale = 2.0f;
  e.particles[0].lifespanBase = 300;
  ParticleEmitter emitter;
  emitter.Init(1);
  EXPECT_FLOAT_EQ(emitter.GetTimeScale(), 2.0f);
  std::vector<int32_t> states;
  for (int i = 0; i < 15; ++i) {
    emitter.Update(50);  // 100 ms of effect time
    states.push_back(emitter.GetState());
  }
  // The scaled age passes 1000 in update 12 (about 600 ms of real time), which
  // still bursts; its particle dies two updates later.
  EXPECT_EQ(states, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 4, 4}));
  EXPECT_TRUE(emitter.GetLiveParticles().empty());
  // Rebinding a finished emitter takes the new forces and time scale, not a new life.
  EffectTemplate& other = Effect(2);
  other.timeScale = 3.0f;
  other.forces[4] = {ForceSlot::kLinear, 1.0f, 1.0f};
  emitter.Init(2);
  EXPECT_EQ(emitter.GetEffectId(), 2);
  EXPECT_FLOAT_EQ(emitter.GetTimeScale(), 3.0f);
  EXPECT_EQ(emitter.GetForces()[4].type, ForceSlot::kLinear);
  emitter.Update(100);
  EXPECT_EQ(emitter.GetState(), ParticleEmitter::kFinished);
  EXPECT_TRUE(emitter.GetLiveParticles().empty());
}

TEST_F(ParticleEmitterTest, DegenerateDefinitionsNeitherCrashNorOverflow) {
  Sheet("sheet.png", 2, 1, 4, 4);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EffectTemplate& e = Effect(1, std::numeric_limits<int32_t>::min(), 50);
  e.animation = manager->RegisterImage(L"sheet.png", L"", 2, 1, L"sheet.png");
  ASSERT_NE(e.animation, nullptr);
  e.emitterKind = EffectTemplate::kRegular;
  e.emitPoints = 0;
  e.emitSpeedBase = inf;
  e.emitSpeedDeviation = 0.0004f;  // too small to draw from: none
  e.velocityDeviationX = nan;
  e.radius = 1e30f;
  e.emitSizeDeviation = std::numeric_limits<int32_t>::max();
  e.emitRateDeviation = std::numeric_limits<int32_t>::min();
  e.timeScale = 1e30f;
  ParticleTemplate& kind = e.particles[0];
  kind.sprite = 1;
  kind.massBase = 0;
  kind.massDeviation = std::numeric_limits<int32_t>::min();
  kind.lifespanBase = std::numeric_limits<int32_t>::max();
  kind.lifespanDeviation = std::numeric_limits<int32_t>::max();
  kind.animationLoop = 99;
  kind.frameRate = std::numeric_limits<int32_t>::max();
  kind.alpha.SetKey(0.5f, 1e30f);
  e.forces[0] = {ForceSlot::kLinear, inf, nan};
  e.forces[1] = {ForceSlot::kNonLinear, 1e30f, 1e30f};
  RecordingDisplay rec;
  RenderState state;
  state.display = &rec;
  ParticleEmitter emitter;
  emitter.Init(1);
  for (int32_t step : {1, std::numeric_limits<int32_t>::max(), 16, 1, 100000}) {
    emitter.Update(step);
    EXPECT_LE(static_cast<int32_t>(emitter.GetLiveParticles().size()), e.poolSize);
    emitter.DrawParticles(state);
  }
  for (const testsupport::DrawRecord& d : rec.draws) EXPECT_EQ(d.rect, om::Rect(0, 0, 4, 4));
}

class ParticleDrawTest : public ParticleEmitterTest {
 protected:
  void SetUp() override {
    ParticleEmitterTest::SetUp();
    Sheet("sheet.png", 4, 2, 20, 10);
    EffectTemplate& e = Effect(1, 100, 1);
    e.animation = manager->RegisterImage(L"sheet.png", L"", 4, 2, L"sheet.png");
    ASSERT_NE(e.animation, nullptr);
    e.particles[0].sprite = 1;
    e.particles[0].frameRate = 1000;  // a cel per ms
    e.particles[0].animationLoop = 99;  // held at the last row
    emitter.Init(1);
    emitter.SetPosition(om::Point(100, 50));
    state.display = &rec;
  }
  Particle* First() { return emitter.GetLiveParticles().at(0); }
  static om::Vector3 Apply(const om::Matrix& m, float x, float y) {
    om::Vector3 out;
    om::TransformCoord(out, om::Vector3(x, y, 0.0f), m);
    return out;
  }

  ParticleEmitter emitter;
  RecordingDisplay rec;
  RenderState state;
};

TEST_F(ParticleDrawTest, ASpriteShowsItsCelCentredOnItsPositionInWhite) {
  emitter.Update(2);
  rec.addColor = 0x12345678u;  // left by an earlier draw
  state.alpha = 255;
  emitter.DrawParticles(state);
  ASSERT_EQ(rec.draws.size(), 1u);
  EXPECT_EQ(First()->GetSurface().get(), Library().GetTemplate(1)->animation->GetCel(1, 2).get());
  EXPECT_EQ(rec.draws[0].rect, om::Rect(0, 0, 20, 10));
  EXPECT_EQ(rec.draws[0].color, 0xFFFFFFFFu);
  EXPECT_EQ(rec.draws[0].addColor, 0u);
  const om::Vector3 centre = Apply(rec.draws[0].world, 10.0f, 5.0f);
  EXPECT_FLOAT_EQ(centre.x, 100.0f);
  EXPECT_FLOAT_EQ(centre.y, 50.0f);
  // Four cels in the row: cel 2 + 3 = 5 wraps to 1.
  emitter.Update(3);
  emitter.DrawParticles(state);
  EXPECT_EQ(First()->GetSurface().get(), Library().GetTemplate(1)->animation->GetCel(1, 1).get());
}

TEST_F(ParticleDrawTest, AlphaAndColourComeFromTheCurvesAndAreClamped) {
  ParticleTemplate& kind = Library().GetTemplate(1)->particles[0];
  kind.alpha.SetKey(0.0f, 0.5f);
  kind.alpha.SetEndKey(0.5f);
  emitter.Update(1);
  state.alpha = 128;
  emitter.DrawParticles(state);
  EXPECT_EQ(rec.draws.back().color, 0x40FFFFFFu);  // trunc(0.5 x 128) = 64, white
  kind.coloured = true;
  kind.red.SetKey(0.0f, 300.0f);
  kind.red.SetEndKey(300.0f);
  kind.green.SetKey(0.0f, -5.0f);
  kind.green.SetEndKey(-5.0f);
  kind.blue.SetKey(0.0f, 7.9f);
  kind.blue.SetEndKey(7.9f);
  kind.alpha.SetKey(0.0f, 9.0f);  // above 1: held at full opacity
  emitter.Emit(0, 1);
  emitter.DrawParticles(state);
  EXPECT_EQ(rec.draws.back().color, 0xFFFF0007u);
}

TEST_F(ParticleDrawTest, ScaleRotationAndShearActAboutTheCentre) {
  ParticleTemplate& kind = Library().GetTemplate(1)->particles[0];
  kind.scale.SetKey(0.0f, 2.0f);
  kind.scale.SetEndKey(2.0f);
  kind.angle.SetKey(0.0f, 90.0f);
  kind.angle.SetEndKey(90.0f);
  emitter.Update(1);
  emitter.DrawParticles(state);
  // The top-left corner: (-10, -5) from the centre, scaled (-20, -10), turned
  // clockwise by 90 degrees (10, -20).
  om::Vector3 corner = Apply(rec.draws.back().world, 0.0f, 0.0f);
  EXPECT_NEAR(corner.x, 110.0f, 1e-4);
  EXPECT_NEAR(corner.y, 30.0f, 1e-4);
  // Shear x = 0.5 moves it by half its height below the centre: 10 + 0.5 x -20.
  kind.shearX.SetKey(0.0f, 0.5f);
  kind.shearX.SetEndKey(0.5f);
  emitter.Emit(0, 1);
  emitter.DrawParticles(state);
  corner = Apply(rec.draws.back().world, 0.0f, 0.0f);
  EXPECT_NEAR(corner.x, 100.0f, 1e-4);
  EXPECT_NEAR(corner.y, 30.0f, 1e-4);
  const om::Vector3 centre = Apply(rec.draws.back().world, 10.0f, 5.0f);
  EXPECT_NEAR(centre.x, 100.0f, 1e-4);
  EXPECT_NEAR(centre.y, 50.0f, 1e-4);
}

TEST_F(ParticleDrawTest, TheTransformIsTheProductOfItsSteps) {
  // translate(-w/2,-h/2) scale rotate translate(w/2,h/2) translate(-origin)
  // shear translate(position), against the single-step form the particle uses.
  auto translate = [](float x, float y) { return om::Matrix().Translation(om::Vector3(x, y, 0.0f)); };
  struct Case {
    float scaleX, scaleY, degrees, shearX, shearY;
    int originX, originY, x, y;
  } cases[] = {{1, 1, 0, 0, 0, 0, 0, 0, 0},           {2, 0.5f, 30, 0, 0, 10, 5, 100, 50},
               {1.5f, 1.5f, 200, 0.25f, -0.5f, 3, 7, -20, 400}, {0.3f, 3, 359, 1, 1, 0, 0, 7, 7}};
  for (const Case& c : cases) {
    ParticleTemplate kind;
    kind.shearX.SetKey(0.0f, c.shearX);
    kind.shearX.SetEndKey(c.shearX);
    kind.shearY.SetKey(0.0f, c.shearY);
    kind.shearY.SetEndKey(c.shearY);
    Particle p;
    p.Spawn(0.0f, 0.0f, 0.0f, 0.0f, kind);
    p.SetSurface(Library().GetTemplate(1)->animation->GetCel(0, 0));  // 20 x 10
    p.SetScaleXY(c.scaleX, c.scaleY);
    p.SetRotation(c.degrees);
    p.SetOrigin(om::Point(c.originX, c.originY));
    p.SetPosition(om::Point(c.x, c.y));
    om::Matrix shear;
    shear.m[1] = c.shearY;
    shear.m[4] = c.shearX;
    const om::Matrix expected =
        translate(-10.0f, -5.0f) *
        om::Matrix().Scaling(om::Vector3(c.scaleX, c.scaleY, 1.0f)) *
        om::Matrix().Rotation(static_cast<float>(c.degrees * 3.1415927f / 180.0)) * translate(10.0f, 5.0f) *
        translate(static_cast<float>(-c.originX), static_cast<float>(-c.originY)) * shear *
        translate(static_cast<float>(c.x), static_cast<float>(c.y));
    const om::Matrix built = p.BuildTransform();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(built.m[i], expected.m[i], 1e-4) << c.degrees << " element " << i;
  }
}

TEST_F(ParticleDrawTest, OnlySpritesWithASheetAreDrawn) {
  EffectTemplate& e = *Library().GetTemplate(1);
  e.particles[0].sprite = 0;
  emitter.Update(1);
  e.particles[0].sprite = 1;
  e.animation = nullptr;
  emitter.Emit(0, 1);
  emitter.DrawParticles(state);
  EXPECT_EQ(emitter.GetLiveParticles().size(), 2u);
  EXPECT_TRUE(rec.draws.empty());
  EXPECT_EQ(rec.colorCalls, 0);
}

}  // namespace
