// Faders, scalers and arrangers at fixed virtual times.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/core/Actor.h"
#include "scene/modifiers/Arranger.h"
#include "scene/modifiers/Fader.h"
#include "scene/modifiers/Scaler.h"
#include "tests/support/SceneClockFixture.h"

namespace {

using testsupport::CueRecorder;

// One actor and one cue recorder hang under the root for each test. The table tests reuse that
// actor for case after case, so each case first resets the alpha or scale it starts from and
// compares the cue count with the one taken before it.
class DeformerTest : public testsupport::SceneClockFixture {
 protected:
  void SetUp() override {
    SceneClockFixtureOn::SetUp();
    root->AddChild(&actor);
    root->AddChild(&done);
  }
  // The actor is a member and outlives this call, so modifiers still on it are dropped before the
  // base fixture shuts down. The fader of unknown type, which never ends, is removed only here.
  void TearDown() override {
    actor.DeleteAllModifiers();
    SceneClockFixtureOn::TearDown();
  }
  // Advances and cycles, then checks the alpha after each step.
  void ExpectAlpha(const std::vector<std::pair<uint32_t, int>>& steps, const char* what) {
    // The times are advances, not absolute: 500, 499, 1 checks at 500, 999 and 1000 ms.
    for (size_t i = 0; i < steps.size(); ++i) {
      Frame(steps[i].first);
      EXPECT_EQ(actor.GetAlpha(), steps[i].second) << what << " step " << i;
    }
  }
  Actor actor;
  CueRecorder done{L"done"};
};

TEST_F(DeformerTest, FadersFadeEitherWayAndEndExactly) {
  struct Case {
    const char* what;
    int startAlpha, endAlpha, type, loops;
    std::vector<std::pair<uint32_t, int>> steps;  // the fade lasts 1000 ms
    int typeAfterStart;
  };
  // The expected values have the change cut toward zero before it is added to the start. From 255
  // to 0 at 500 ms, 255 - 127 gives 128; at 999 ms, 255 - 254 still gives 1. The way back up gives
  // 0 + 127 = 127 at its middle.
  const Case cases[] = {
      // Type 1 toward a lower alpha becomes type 2.
      {"down", 255, 0, 1, 1, {{500, 128}, {499, 1}, {1, 0}}, 2},
      // Type 2 toward a higher alpha becomes type 1.
      {"up", 0, 200, 2, 1, {{500, 100}, {500, 200}}, 1},
      // Already there: done on the first update.
      {"there", 90, 90, 1, 1, {{1, 90}}, 2},
      // Two passes of type 1: the first ends back on the start alpha.
      {"twice", 0, 200, 1, 2, {{500, 100}, {500, 0}, {500, 100}, {500, 200}}, 1},
      // Type 3 out and back in: loops counts single fades.
      {"out and in", 255, 0, 3, 2, {{500, 128}, {500, 0}, {500, 127}, {500, 255}}, 3},
  };
  for (const Case& c : cases) {
    actor.SetAlpha(c.startAlpha);
    const int cuesBefore = done.Count();
    auto* fader = new Fader(1000, L"done", c.endAlpha, c.type, c.loops);
    EXPECT_EQ(fader->GetName(), L"Fader");
    actor.AddModifier(fader, static_cast<TimeShift*>(nullptr));
    // The direction is settled on attaching, when the owner's alpha is known; an equal alpha
    // counts as downward, hence type 2 for 90 to 90. The pointer is not used after this, as the
    // steps below run the fader to its end.
    EXPECT_EQ(fader->GetCycleType(), c.typeAfterStart) << c.what;
    ExpectAlpha(c.steps, c.what);
    EXPECT_EQ(actor.GetModifiers().count, 0) << c.what;
    // One cue for the whole fader, not one per pass: "twice" runs two passes and still adds 1.
    EXPECT_EQ(done.Count(), cuesBefore + 1) << c.what;
  }
}

TEST_F(DeformerTest, AFaderOfAnUnknownTypeComplainsEveryFrameAndNeverEnds) {
  actor.SetAlpha(200);
  auto* fader = new Fader(100, L"", 0, 5, 1);
  EXPECT_EQ(fader->Describe(false), L"(Fader:  endAlpha=0");
  actor.AddModifier(fader, static_cast<TimeShift*>(nullptr));
  // Drops whatever was logged up to the attach, so that the count below covers just the two
  // frames.
  log.clear();
  Frame(50);
  // At 550 ms the 100 ms duration is long over, yet the single loop is not counted as done.
  Frame(500);
  EXPECT_EQ(actor.GetAlpha(), 200);
  EXPECT_EQ(actor.GetModifiers().count, 1);
  size_t lines = 0;
  for (size_t at = log.find(L"Invalid deformer type"); at != std::wstring::npos;
       at = log.find(L"Invalid deformer type", at + 1))
    ++lines;
  EXPECT_EQ(lines, 2u);
  // On an owner that is no actor a deformer does nothing at all.
  Item plain(L"plain");
  root->AddChild(&plain);
  plain.AddModifier(new Fader(100, L"", 0, 1, 1), static_cast<TimeShift*>(nullptr));
  plain.AddModifier(FromXml("<m type='Scaler' duration='100' endScaleX='3'/>"), static_cast<TimeShift*>(nullptr));
  // Ten durations pass, and both deformers stay attached.
  Frame(1000);
  EXPECT_EQ(plain.GetModifiers().count, 2);
  plain.DeleteAllModifiers();
}

TEST_F(DeformerTest, ScalersGrowShrinkAndSwing) {
  struct Case {
    const char* xml;
    std::vector<std::pair<uint32_t, double>> steps;  // x scale after each step (y = 2x - 1)
  };
  // With both scales starting at 1, x runs to 2 while y runs to 3, so y = 1 + 2(x - 1). Type 2
  // starts at the end scale and shrinks back: after a quarter, x is 1.75. Type 3 goes out and back
  // within one duration, peaking at 500 ms, unlike the fader's type 3, where each way takes a full
  // duration.
  const Case cases[] = {
      {"<m type='Scaler' cue='done' duration='1000' endScaleX='2' endScaleY='3'/>",
       {{500, 1.5}, {499, 1.999}, {1, 2.0}}},
      {"<m type='Scaler' cue='done' duration='1000' cycleType='2' endScaleX='2' endScaleY='3'/>",
       {{250, 1.75}, {750, 1.0}}},
      {"<m type='Scaler' cue='done' duration='1000' cycleType='3' endScaleX='2' endScaleY='3'/>",
       {{250, 1.5}, {250, 2.0}, {250, 1.5}, {250, 1.0}}},
  };
  for (const Case& c : cases) {
    actor.SetScaleXY(1.0, 1.0);
    const int cuesBefore = done.Count();
    actor.AddModifier(FromXml(c.xml), static_cast<TimeShift*>(nullptr));
    for (size_t i = 0; i < c.steps.size(); ++i) {
      Frame(c.steps[i].first);
      EXPECT_NEAR(actor.GetScaleX(), c.steps[i].second, 1e-9) << c.xml << " step " << i;
      EXPECT_NEAR(actor.GetScaleY(), 2 * c.steps[i].second - 1, 1e-9) << c.xml << " step " << i;
    }
    EXPECT_EQ(actor.GetModifiers().count, 0) << c.xml;
    EXPECT_EQ(done.Count(), cuesBefore + 1) << c.xml;
  }
}

TEST_F(DeformerTest, RandomScalesStayInRangeAndAZeroSpanKeepsTheStart) {
  actor.SetScaleXY(1.0, 0.5);
  Modifier* m = FromXml("<m type='Scaler' duration='100' cycleType='4' loops='20' endScaleX='2' endScaleY='0.5'/>");
  actor.AddModifier(m, static_cast<TimeShift*>(nullptr));
  Frame(50);  // nothing before the end of a pass
  EXPECT_EQ(actor.GetScaleX(), 1.0);
  // Each 100 ms frame completes one pass, the first at 150 ms, so 20 frames use up the 20 loops.
  // The start scale may be drawn, the end scale may not.
  for (int pass = 0; pass < 20; ++pass) {
    Frame(100);
    EXPECT_GE(actor.GetScaleX(), 1.0);
    EXPECT_LT(actor.GetScaleX(), 2.0);
    EXPECT_EQ(actor.GetScaleY(), 0.5);  // span 0: no range to choose from
  }
  EXPECT_EQ(actor.GetModifiers().count, 0);
  // Properties.
  Scaler scaler(nullptr);
  EXPECT_TRUE(scaler.ParseAttribute(L"endScaleX", L"2.5"));
  // As a property the cycle type is called "type"; the XML above uses "cycleType".
  EXPECT_TRUE(scaler.ParseAttribute(L"type", L"3"));
  EXPECT_EQ(scaler.GetEndScaleX(), 2.5);
  EXPECT_EQ(scaler.GetCycleType(), 3);
  EXPECT_TRUE(scaler.IsA(67) && scaler.IsA(8) && scaler.IsA(3) && !scaler.IsA(7));
}

TEST_F(DeformerTest, ArrangersLayOutColumnsAndRows) {
  struct Case {
    int layoutType;
    std::vector<om::Point> sizes;  // width, height of each child
    std::vector<om::Point> at;
  };
  // The owner is 500 x 600.
  const Case cases[] = {
      {1, {{100, 100}, {300, 50}}, {{200, 0}, {100, 100}}},
      {2, {{100, 100}, {100, 100}, {100, 200}}, {{200, 0}, {200, 200}, {200, 400}}},
      {2, {{100, 200}}, {{200, 200}}},
      {3, {{100, 10}, {50, 10}}, {{0, 7}, {100, 7}}},
      {4, {{100, 10}, {100, 10}, {100, 10}}, {{0, 7}, {200, 7}, {400, 7}}},
      {4, {{100, 10}}, {{200, 7}}},
      {9, {{100, 10}}, {{3, 7}}},
  };
  for (const Case& c : cases) {
    Item owner(L"box");
    owner.SetSize(om::Point(500, 600));
    root->AddChild(&owner);
    // The vector owns the children and is declared after the owner, so they are destroyed before
    // it.
    std::vector<std::unique_ptr<Item>> children;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      children.push_back(std::make_unique<Item>(L"child"));
      children.back()->SetSize(c.sizes[i]);
      children.back()->SetPriority(int32_t(i));
      // An odd starting point shows which coordinates a layout leaves alone: the 7 survives in
      // rows, and both values under type 9.
      children.back()->SetPosition(om::Point(3, 7));
      owner.AddChild(children.back().get());
    }
    const std::string xml = "<m type='Arranger' name='layout' layoutType='" + std::to_string(c.layoutType) + "'/>";
    owner.AddModifier(FromXml(xml.c_str()), static_cast<TimeShift*>(nullptr));
    // In place at once, before any frame.
    for (size_t i = 0; i < c.at.size(); ++i)
      EXPECT_EQ(children[i]->GetPosition(), c.at[i]) << "type " << c.layoutType << " child " << i;
    Frame(100000);
    EXPECT_EQ(owner.GetModifiers().count, 1);  // never finishes
    owner.DeleteAllModifiers();
  }
  // A child added later is laid out at once; size changes follow each frame.
  Item owner(L"box");
  owner.SetSize(om::Point(500, 600));
  root->AddChild(&owner);
  // Without a layoutType the result is that of type 1: b is centred at x 200, directly below a.
  owner.AddModifier(FromXml("<m type='Arranger'/>"), static_cast<TimeShift*>(nullptr));
  Item a(L"a"), b(L"b");
  a.SetSize(om::Point(100, 100));
  b.SetSize(om::Point(100, 100));
  b.SetPriority(1);
  owner.AddChild(&a);
  owner.AddChild(&b);
  EXPECT_EQ(b.GetPosition(), om::Point(200, 100));
  a.SetHeight(40);
  Frame(16);
  // The new height of a, 40, is now the y of b.
  EXPECT_EQ(b.GetPosition(), om::Point(200, 40));
  // The arranger goes while a and b still exist; as later locals they are destroyed before the
  // owner.
  owner.DeleteAllModifiers();
}

}  // namespace
