// The particle rectangle item: starting effects by key, the time scale, and
// its draw pass, which advances the emitters by the item time between draws
// only while the item is drawn, and draws the particles in the parent's frame.
#include "scene/particles/ParticleRect.h"

#include <gtest/gtest.h>

#include "scene/particles/Particle.h"
#include "scene/particles/ParticleEmitter.h"
#include "tests/scene/particles/ParticleFixture.h"
#include "tests/support/RecordingDisplay.h"

namespace {

using particletest::ParticleFixture;
using testsupport::RecordingDisplay;

class ParticleRectTest : public ParticleFixture {
 protected:
  void SetUp() override {
    ParticleFixture::SetUp();
    Sheet("dot.png", 1, 1, 4, 4);
    // One particle every 100 ms, straight to the right at 1 px/ms, living 500 ms.
    EffectTemplate& e = *Library().GetTemplate(3);
    e.animation = manager->RegisterImage(L"dot.png", L"", 1, 1, L"dot.png");
    e.emitRateBase = 100;
    e.emitSizeBase = 1;
    e.emitterKind = EffectTemplate::kRegular;
    e.emitPoints = 1;
    e.emitSpeedBase = 1000.0f;
    e.particles[0].sprite = 1;
    e.particles[0].lifespanBase = 500;
    om::g_display = &rec;
    rect.SetPosition(om::Point(50, 60));
    rect.StartEffect(0, 3);
  }
  void TearDown() override {
    om::g_display = display.get();
    ParticleFixture::TearDown();
  }
  const std::vector<Particle*>& Live() { return rect.FindEmitter(0)->GetLiveParticles(); }
  // The screen x of the particle drawn last.
  float LastX() { return rec.draws.back().world.m[12] + 2.0f; }

  RecordingDisplay rec;
  ParticleRect rect;
};

TEST_F(ParticleRectTest, StartsEffectsByKeyAndScalesTheirTime) {
  EXPECT_EQ(rect.GetName(), L"ParticleRect");
  for (int id : {91, 12, 11, 1, 0}) EXPECT_TRUE(rect.IsA(id)) << id;
  EXPECT_TRUE(rect.ParseAttribute(L"dimension", L"4,5"));
  EXPECT_EQ(rect.GetDimension(), om::Point(4, 5));
  ParticleEmitter* first = rect.FindEmitter(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(rect.FindEmitter(7), nullptr);
  rect.SetTimescale(0.0f);  // no pause: the scale stays
  EXPECT_FLOAT_EQ(first->GetTimeScale(), 1.0f);
  rect.SetTimescale(0.5f);
  EXPECT_FLOAT_EQ(first->GetTimeScale(), 0.5f);
  ParticleEmitter* second = rect.StartEffect(1, 3);
  EXPECT_NE(second, first);
  EXPECT_FLOAT_EQ(second->GetTimeScale(), 1.0f);  // from its effect
  first->Update(10);
  EXPECT_EQ(rect.StartEffect(0, 3), first);  // rebound, not restarted
  EXPECT_EQ(first->GetState(), ParticleEmitter::kEmitting);
  EXPECT_EQ(first->GetLiveParticles().size(), 1u);
}

TEST_F(ParticleRectTest, TheFirstDrawHandsOverTheWholeClockAndAStillClockOnlyDraws) {
  root->AddChild(&rect);
  root->Render();  // step 100000: the first burst dies at once
  EXPECT_EQ(rect.GetLastTime(), 100000);
  EXPECT_TRUE(Live().empty());
  EXPECT_TRUE(rec.draws.empty());
  Advance(16);
  root->Render();  // the burst timer is far below zero: the next burst at once
  ASSERT_EQ(Live().size(), 1u);
  ASSERT_EQ(rec.draws.size(), 1u);
  EXPECT_FLOAT_EQ(LastX(), 66.0f);
  root->Render();  // the clock stood still: drawn, not moved
  ASSERT_EQ(rec.draws.size(), 2u);
  EXPECT_FLOAT_EQ(LastX(), 66.0f);
  // Moving the item moves where new particles start, not the ones alive.
  rect.SetPosition(om::Point(200, 60));
  Advance(100);
  root->Render();
  ASSERT_EQ(Live().size(), 2u);
  EXPECT_FLOAT_EQ(Live()[0]->GetPositionX(), 166.0f);
  EXPECT_FLOAT_EQ(Live()[1]->GetPositionX(), 300.0f);
}

TEST_F(ParticleRectTest, AHiddenItemStandsStillAndCatchesUpInOneStep) {
  root->AddChild(&rect);
  root->Render();
  for (bool byAlpha : {false, true}) {
    Advance(16);
    root->Render();  // a burst (the timer ran far below zero), 16 ms old
    ASSERT_EQ(Live().size(), 1u) << byAlpha;
    const size_t drawn = rec.draws.size();
    const float x = Live()[0]->GetPositionX();
    if (byAlpha) rect.SetAlpha(0); else rect.SetVisible(false);
    Advance(2000);
    root->Render();
    EXPECT_EQ(rec.draws.size(), drawn) << byAlpha;  // hidden: neither drawn nor moved
    ASSERT_EQ(Live().size(), 1u) << byAlpha;
    EXPECT_FLOAT_EQ(Live()[0]->GetPositionX(), x) << byAlpha;
    if (byAlpha) rect.SetAlpha(255); else rect.SetVisible(true);
    root->Render();  // 2000 ms at once: what would have died meanwhile dies now
    EXPECT_TRUE(Live().empty()) << byAlpha;
    EXPECT_EQ(rect.GetLastTime(), root->GetTime());
  }
}

TEST_F(ParticleRectTest, ParticlesTakeTheParentsOpacityNotTheItems) {
  Actor group;
  group.SetAlpha(128);
  group.AddChild(&rect);
  root->AddChild(&group);
  rect.SetAlpha(10);
  root->Render();
  Advance(16);
  root->Render();
  ASSERT_EQ(rec.draws.size(), 1u);
  EXPECT_EQ(rec.draws[0].color, 0x80FFFFFFu);
  root->DetachChild(&group);
}

}  // namespace
