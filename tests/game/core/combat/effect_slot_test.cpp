// The pool of running particle effects: free slots first, eviction of the
// oldest effect of the same priority, refusal of a lower one, effects that
// stay where they started, the finished check, and re-timed animations.
#include <gtest/gtest.h>

#include "game/core/combat/EffectSlot.h"
#include "scene/core/Actor.h"
#include "scene/modifiers/Cycler.h"
#include "scene/particles/ParticleEmitter.h"
#include "scene/particles/ParticleRect.h"
#include "tests/game/core/units/DefenseFixture.h"

namespace {

using unittest::DefenseFixture;

class EffectSlotTest : public DefenseFixture {};

EffectEvent Event(int32_t id, int32_t priority) {
  EffectEvent e;
  e.id = id;
  e.lowId = -1;
  e.priority = priority;
  e.offsetX = 5;
  e.offsetY = -3;
  e.drawOrderOffset = 2;
  return e;
}

TEST_F(EffectSlotTest, AFullPoolEvictsTheOldestOfTheSamePriorityOnly) {
  EffectSlot* slots = tw->GetEffectSlots();
  for (int i = 0; i < Thornwall::kEffectSlots; ++i) {
    ASSERT_EQ(tw->SpawnEffect(Event(1, 1), nullptr), i);
    slots[i].age = 1.0f + static_cast<float>(i % 7);
  }
  slots[40].age = 50.0f;  // the oldest
  slots[40].effect->SetName(L"old");
  EXPECT_EQ(tw->SpawnEffect(Event(1, 0), nullptr), -1);  // a lower priority is not started
  EXPECT_EQ(tw->FindEffectSlot(1), 40);
  EXPECT_EQ(tw->SpawnEffect(Event(2, 1), nullptr), 40);
  EXPECT_EQ(slots[40].effect->GetName(), L"Particle Effect");
  EXPECT_EQ(slots[40].age, 0.0f);
  EXPECT_EQ(slots[40].effect->GetParent(), &tw->GetObjectLayer());
  EXPECT_EQ(slots[40].effect->GetName(), L"Particle Effect");
  // A higher priority takes a lower one's slot.
  slots[90].priority = 0;
  EXPECT_EQ(tw->FindEffectSlot(1), 90);
  EXPECT_TRUE(tw->EffectSlotHolds(40, 1));
  EXPECT_FALSE(tw->EffectSlotHolds(40, 2));
  tw->KillEffectSlot(40);
  EXPECT_FALSE(tw->EffectSlotHolds(40, 1));
  EXPECT_EQ(tw->FindEffectSlot(5), 40);  // free again
  tw->ClearEffectSlots();
  for (int i = 0; i < Thornwall::kEffectSlots; ++i) EXPECT_EQ(slots[i].effect, nullptr);
}

TEST_F(EffectSlotTest, AnEffectStartsAtItsOwnerAndStaysThere) {
  Actor owner;
  owner.SetPosition(om::Point(100, 200));
  owner.SetPriority(30);
  const int32_t slot = tw->SpawnEffect(Event(3, 1), &owner);
  ASSERT_GE(slot, 0);
  ParticleRect* effect = tw->GetEffectSlots()[slot].effect;
  EXPECT_EQ(effect->GetPosition(), om::Point(105, 197));
  EXPECT_EQ(effect->GetPriority(), 32);
  owner.SetPosition(om::Point(400, 400));
  EXPECT_EQ(effect->GetPosition(), om::Point(105, 197));
  // No effect for this detail level, or a negative id: nothing starts.
  EXPECT_EQ(tw->SpawnEffect(Event(-1, 1), &owner), -1);
  EXPECT_EQ(tw->SpawnEffectById(-4, 1), -1);
  const int32_t byId = tw->SpawnEffectById(3, 1);
  ASSERT_GE(byId, 0);
  EXPECT_EQ(tw->GetEffectSlots()[byId].priority, 1);
}

TEST_F(EffectSlotTest, FinishedEffectsLeaveThePoolAndTheOthersAge) {
  // The content's puff: one burst, done within a second.
  const int32_t slot = tw->SpawnEffect(Event(1, 1), nullptr);
  const int32_t other = tw->SpawnEffect(Event(12345, 1), nullptr);
  ASSERT_GE(slot, 0);
  ASSERT_GE(other, 0);
  ParticleEmitter* main = tw->GetEffectSlots()[slot].effect->FindEmitter(0);
  for (int i = 0; i < 40 && main->GetState() != ParticleEmitter::kFinished; ++i) main->Update(100);
  ASSERT_EQ(tw->GetEffectSlots()[slot].effect->FindEmitter(0)->GetState(), ParticleEmitter::kFinished);
  tw->UpdateEffectSlots(0.25f);
  EXPECT_EQ(tw->GetEffectSlots()[slot].effect, nullptr);
  ASSERT_NE(tw->GetEffectSlots()[other].effect, nullptr);
  EXPECT_FLOAT_EQ(tw->GetEffectSlots()[other].age, 0.25f);
}

TEST_F(EffectSlotTest, ARetimedCycleKeepsItsPhase) {
  Actor actor;
  tw->GetObjectLayer().AddChild(&actor);
  auto* cycler = new Cycler(1000, L"", 1, 5);
  actor.AddModifier(cycler, nullptr);
  game.RunFrames(20);
  const int32_t now = actor.GetTime();
  const int32_t elapsed = now - cycler->GetStartTime();
  ASSERT_GT(elapsed, 0);
  tw->RetimeAnimation(cycler, 250);
  EXPECT_EQ(cycler->GetDuration(), 250);
  EXPECT_EQ(now - cycler->GetStartTime(), (elapsed % 1000) * 250 / 1000);
  // A last pass that is over is left alone; so is a zero duration.
  auto* done = new Cycler(10, L"", 1, 1);
  actor.AddModifier(done, nullptr);
  done->SetStartTime(now - 50);
  const int32_t start = done->GetStartTime();
  tw->RetimeAnimation(done, 400);
  EXPECT_EQ(done->GetDuration(), 10);
  EXPECT_EQ(done->GetStartTime(), start);
  done->SetDuration(0);
  tw->RetimeAnimation(done, 400);
  EXPECT_EQ(done->GetDuration(), 0);
  actor.DeleteAllModifiers();
  tw->GetObjectLayer().DetachChild(&actor);
}

}  // namespace
