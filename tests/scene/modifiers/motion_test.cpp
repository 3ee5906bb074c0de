// The motion modifiers at fixed virtual times: the cursor follower, waves,
// hops, orbits, offsets and way-point paths.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/core/Actor.h"
#include "scene/modifiers/MoveWithCursor.h"
#include "scene/modifiers/OffsetTo.h"
#include "scene/modifiers/Orbit.h"
#include "scene/modifiers/PathTo.h"
#include "scene/modifiers/SineWaveMover.h"
#include "shell/input/MousePosition.h"
#include "tests/support/SceneClockFixture.h"

namespace {

using testsupport::CueRecorder;

class CursorActor : public Actor {
 public:
  void OnMovedByCursor(bool moved) override { calls += moved ? 1 : 0; }
  int calls = 0;
};

struct Step {
  uint32_t ms;  // advance before the frame
  om::Point at;
};

class MotionTest : public testsupport::SceneClockFixture {
 protected:
  void SetUp() override {
    SceneClockFixtureOn::SetUp();
    root->AddChild(&owner);
    root->AddChild(&done);
  }
  void TearDown() override {
    owner.DeleteAllModifiers();
    om::SetMousePosition(om::Point());
    SceneClockFixtureOn::TearDown();
  }
  // Attaches the modifier made from the XML to the owner standing at `from`.
  Modifier* Attach(const char* xml, const om::Point& from) {
    owner.SetPosition(from);
    Modifier* m = FromXml(xml);
    EXPECT_NE(m, nullptr) << xml;
    if (m) owner.AddModifier(m, static_cast<TimeShift*>(nullptr));
    return m;
  }
  void Expect(const std::vector<Step>& steps, const char* what) {
    for (size_t i = 0; i < steps.size(); ++i) {
      Frame(steps[i].ms);
      EXPECT_EQ(owner.GetPosition(), steps[i].at) << what << " step " << i;
    }
  }
  Item owner{L"owner"};
  CueRecorder done{L"done"};
};

TEST_F(MotionTest, MoveWithCursorHoldsTheOwnerInsideItsConfines) {
  CursorActor actor;
  root->AddChild(&actor);
  auto* follow = new MoveWithCursor(om::Rect(0, 0, 800, 600));
  EXPECT_EQ(follow->GetName(), L"MoveWithCursor");
  EXPECT_EQ(follow->GetDuration(), 0);
  actor.SetPosition(om::Point(10, 20));
  om::SetMousePosition(om::Point(30, 50));
  actor.AddModifier(follow, static_cast<TimeShift*>(nullptr));
  EXPECT_EQ(follow->GetOffset(), om::Point(20, 30));  // where it was grabbed
  const struct {
    om::Point mouse, at;
  } cases[] = {{{900, -20}, {800, 0}}, {{-5, 700}, {0, 600}}, {{400, 300}, {400, 300}}};
  for (const auto& c : cases) {
    om::SetMousePosition(c.mouse);
    Frame(16);
    EXPECT_EQ(actor.GetPosition(), c.at);
  }
  EXPECT_EQ(actor.calls, 3);
  Frame(100000);
  EXPECT_EQ(actor.GetModifiers().count, 1);  // never ends by itself
  actor.DeleteAllModifiers();
  // From XML, on a plain item (no cursor notice to give), with its defaults.
  Modifier* m = Attach("<m type='MoveWithCursor' useOffset='no'/>", om::Point(5, 5));
  EXPECT_EQ(static_cast<MoveWithCursor*>(m)->GetConfines(), om::Rect(0, 0, 800, 600));
  EXPECT_EQ(static_cast<MoveWithCursor*>(m)->GetOffset(), om::Point(0, 0));
  om::SetMousePosition(om::Point(1000, 1000));
  Frame(16);
  EXPECT_EQ(owner.GetPosition(), om::Point(800, 600));
  EXPECT_TRUE(m->ParseAttribute(L"confines", L"10,10,20,20"));
  Frame(16);
  EXPECT_EQ(owner.GetPosition(), om::Point(30, 30));
}

TEST_F(MotionTest, HopAndSineWave) {
  Attach("<m type='HopTo' duration='1000' dest='300,300' cue='done'/>", om::Point(100, 300));
  Expect({{500, {200, 201}}, {499, {299, 300}}, {1, {300, 300}}}, "hop");
  EXPECT_EQ(done.Count(), 1);
  EXPECT_EQ(owner.GetModifiers().count, 0);
  // Defaults: axis 1 displaces x, polarity -1 swings left first.
  Attach("<m type='SineWaveMover' duration='1000' dest='100,500'/>", om::Point(100, 100));
  // sin(6.283 / 4) is just under 1: the swing is cut to 99 pixels.
  Expect({{250, {1, 200}}, {500, {199, 400}}, {250, {100, 500}}}, "wave");
  // The XML axis "x" is not a number: it reads as 0 and displaces y, as the
  // property "1" does (only the exact property "x" gives 1).
  Modifier* m = Attach("<m type='SineWaveMover' duration='1000' dest='500,100' axis='x'/>", om::Point(100, 100));
  EXPECT_EQ(static_cast<SineWaveMover*>(m)->GetAxis(), 0);
  Expect({{250, {200, 1}}}, "axis x");
  EXPECT_TRUE(m->ParseAttribute(L"axis", L"1"));
  EXPECT_EQ(static_cast<SineWaveMover*>(m)->GetAxis(), 0);
  EXPECT_TRUE(m->ParseAttribute(L"axis", L"x"));
  EXPECT_EQ(static_cast<SineWaveMover*>(m)->GetAxis(), 1);
  EXPECT_TRUE(m->ParseAttribute(L"amplitude", L"20.7"));
  EXPECT_TRUE(m->ParseAttribute(L"polarity", L"1"));
  EXPECT_EQ(static_cast<SineWaveMover*>(m)->GetAmplitude(), 20.0);
  EXPECT_EQ(static_cast<SineWaveMover*>(m)->GetPolarity(), 1.0);
  owner.DeleteAllModifiers();
}

TEST_F(MotionTest, OrbitRestartsBelowTheCentreAndEndsWithoutALastPosition) {
  Modifier* m = Attach("<m type='Orbit' duration='1000' dest='400,300' radius='50' loops='2' cue='done'/>",
                       om::Point(0, 0));
  EXPECT_EQ(owner.GetPosition(), om::Point(400, 350));  // the start puts it below the centre
  // A quarter turn runs right (sin), then up.
  Expect({{250, {449, 300}}, {250, {400, 251}}}, "first turn");
  Frame(500);  // t = 1: the second turn starts below the centre
  EXPECT_EQ(owner.GetPosition(), om::Point(400, 350));
  EXPECT_EQ(static_cast<Orbit*>(m)->GetLoops(), 1);
  Expect({{250, {449, 300}}, {700, {385, 347}}}, "second turn");
  Frame(50);
  EXPECT_EQ(done.Count(), 1);
  EXPECT_EQ(owner.GetPosition(), om::Point(385, 347));
  EXPECT_EQ(owner.GetModifiers().count, 0);
  // The start hour sets the angle; "radius" as a property changes nothing.
  Orbit orbit(nullptr);
  orbit.SetStartHour(15.0);
  EXPECT_NEAR(orbit.GetStartAngle(), 9 * 0.5235833333333334, 1e-12);
  orbit.SetStartHour(1e300);  // no endless subtraction
  EXPECT_TRUE(orbit.ParseAttribute(L"radius", L"5"));
  EXPECT_EQ(orbit.GetRadius(), 100.0);
}

TEST_F(MotionTest, OffsetToFollowsItsTargetAndStaysWhenItIsGone) {
  auto* leader = new Item(L"leader");
  root->AddChild(leader);
  leader->SetPosition(om::Point(100, 100));
  Modifier* m = Attach("<m type='OffsetTo' cue='leader' offset='0,-40'/>", om::Point(0, 0));
  EXPECT_TRUE(m->IsA(60) && m->IsA(4) && !m->IsA(5));
  Frame(16);
  EXPECT_EQ(owner.GetPosition(), om::Point(100, 60));
  leader->SetPosition(om::Point(300, 200));
  Frame(16);
  EXPECT_EQ(owner.GetPosition(), om::Point(300, 160));
  delete leader;  // the modifier holds no pointer it uses unchecked
  Frame(16);
  EXPECT_EQ(owner.GetPosition(), om::Point(300, 160));
  // A new item of the name is found again.
  Item second(L"leader");
  root->AddChild(&second);
  second.SetPosition(om::Point(5, 50));
  Frame(16);
  EXPECT_EQ(owner.GetPosition(), om::Point(5, 10));
  Frame(100000);
  EXPECT_EQ(owner.GetModifiers().count, 1);  // never ends by itself
  // A target given in code that leaves the scene is not followed any more.
  Item free(L"");
  static_cast<OffsetTo*>(m)->SetTarget(&free);
  free.SetPosition(om::Point(1, 1));
  Frame(16);
  EXPECT_EQ(owner.GetPosition(), om::Point(5, 10));
  owner.DeleteAllModifiers();
  // Without a target the owner stays.
  Attach("<m type='OffsetTo' offset='3,3'/>", om::Point(7, 7));
  Frame(16);
  EXPECT_EQ(owner.GetPosition(), om::Point(7, 7));
}

TEST_F(MotionTest, PathToRunsItsWayPointsAndLoops) {
  // The first way point replaces "dest"; each leg takes one duration.
  Attach("<m type='PathTo' duration='500' dest='999,999' wayPoints='10,10;50,10;50,50' cue='done'/>",
         om::Point(10, 50));
  // A leg ends without placing the owner on its point: the next leg starts
  // from the last interpolated position.
  Expect({{250, {10, 30}}, {250, {10, 30}}, {250, {30, 20}}, {250, {30, 20}}, {250, {40, 35}}, {249, {49, 49}}},
         "one pass");
  EXPECT_EQ(done.Count(), 0);
  Frame(1);
  EXPECT_EQ(owner.GetPosition(), om::Point(50, 50));
  EXPECT_EQ(done.Count(), 1);
  EXPECT_EQ(owner.GetModifiers().count, 0);
  // loops 2 runs the path twice: six legs, 3000 ms.
  Attach("<m type='PathTo' duration='500' loops='2' wayPoints='10,10;50,10;50,50' cue='done'/>", om::Point(10, 10));
  for (int i = 0; i < 5; ++i) Frame(500);
  EXPECT_EQ(owner.GetModifiers().count, 1);
  Frame(250);
  EXPECT_EQ(owner.GetPosition(), om::Point(30, 30));  // the sixth leg, from 10,10 to 50,50
  Frame(250);
  EXPECT_EQ(owner.GetModifiers().count, 0);
  EXPECT_EQ(owner.GetPosition(), om::Point(50, 50));
  EXPECT_EQ(done.Count(), 2);
  // Without way points it is a move to "dest".
  Attach("<m type='PathTo' duration='100' dest='20,0' wayPoints=';;' loops='3'/>", om::Point(0, 0));
  Expect({{50, {10, 0}}, {50, {20, 0}}}, "no way points");
  EXPECT_EQ(owner.GetModifiers().count, 0);
  // Properties append points.
  PathTo path(nullptr);
  EXPECT_TRUE(path.ParseAttribute(L"wayPoints", L"1,2;3,4"));
  EXPECT_TRUE(path.ParseAttribute(L"wayPoints", L"5,6"));
  EXPECT_EQ(path.GetWayPoints().count, 3);
  EXPECT_TRUE(path.IsA(62) && !path.IsA(5));
}

}  // namespace
