// The modifier contract (progress, curves, start, finish and cue), the
// time-shift curves and both modifier factories.
#include "scene/core/Modifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "scene/core/ModifierFactory.h"
#include "scene/core/TimeShift.h"
#include "scene/core/VarnModifierFactory.h"
#include "scene/modifiers/Mover.h"
#include "scene/modifiers/TimeShiftCurves.h"
#include "tests/support/SceneClockFixture.h"

namespace {

using testsupport::CueRecorder;

// An item on a clock of its own (the test sets its time).
class TimedItem : public Item {
 public:
  int32_t GetTime() override { return now; }
  int32_t now = 0;
};

// Counts its destructions in an int of the test. That int has to outlive the modifier, which may
// be deleted from inside a frame.
class CountedMoveTo : public MoveTo {
 public:
  CountedMoveTo(int32_t duration, const std::wstring& cue, const om::Point& dst, int* deletions)
      : MoveTo(duration, cue, dst), _deletions(deletions) {}
  ~CountedMoveTo() override { ++*_deletions; }
  int* _deletions;
};

// Leaves progress unchanged, so a test can follow the ownership of a curve without bending
// anything.
class CountedCurve : public TimeShift {
 public:
  explicit CountedCurve(int* deletions) : _deletions(deletions) {}
  ~CountedCurve() override { ++*_deletions; }
  double Shift(double t) override { return t; }
  int* _deletions;
};

// Records the progress its update sees.
class ProgressModifier : public Modifier {
 public:
  ProgressModifier(int32_t duration) : Modifier(duration, L"") {}
  // Replaces the base update without calling it, so t is the raw progress and e the value after
  // the curve. Nothing here finishes the modifier; a test has to call Finish itself.
  void Update(double t, double e) override {
    ts.push_back(t);
    es.push_back(e);
  }
  std::vector<double> ts, es;
};

class ModifierTest : public testsupport::SceneClockFixture {
 protected:
  void SetUp() override {
    SceneClockFixtureOn::SetUp();
    root->AddChild(&owner);
    root->AddChild(&target);
    owner.SetPosition(om::Point(100, 100));
  }
  void TearDown() override {
    // The modifiers go while the scene still stands, before the base fixture takes it down. Some
    // tests leave one on the owner on purpose.
    owner.DeleteAllModifiers();
    SceneClockFixtureOn::TearDown();
  }
  Item owner{L"owner"};
  // A cue is addressed by item name, so the cue "target" in these tests arrives here and is
  // recorded.
  CueRecorder target{L"target"};
};

// For the power curves the kind sets the exponent. At one half, accelerate gives 0.5 squared,
// cubed and to the fourth for kinds 1, 2 and 3, that is 0.25, 0.125 and 0.0625. Decelerate mirrors
// this as one minus the same power of the rest: 0.75, 0.875 and 0.9375.
TEST(TimeShiftCurves, ValuesAtTheStartMiddleAndEnd) {
  struct Case {
    const char* name;
    std::unique_ptr<TimeShift> curve;
    int kind;
    double at0, atHalf, at1;
  };
  std::vector<Case> cases;
  cases.push_back({"accelerate 1", std::make_unique<Accelerate>(), 1, 0.0, 0.25, 1.0});
  cases.push_back({"accelerate 0", std::make_unique<Accelerate>(), 0, 0.0, 1.0 - std::sin(1.57075 * 1.5), 1.0});
  cases.push_back({"accelerate 2", std::make_unique<Accelerate>(), 2, 0.0, 0.125, 1.0});
  cases.push_back({"accelerate 3", std::make_unique<Accelerate>(), 3, 0.0, 0.0625, 1.0});
  // A kind without a shape of its own gives the same value as kind 1.
  cases.push_back({"accelerate 7", std::make_unique<Accelerate>(), 7, 0.0, 0.25, 1.0});
  cases.push_back({"decelerate 1", std::make_unique<Decelerate>(), 1, 0.0, 0.75, 1.0});
  cases.push_back({"decelerate 0", std::make_unique<Decelerate>(), 0, 0.0, std::sin(1.57075 * 0.5), 1.0});
  cases.push_back({"decelerate 2", std::make_unique<Decelerate>(), 2, 0.0, 0.875, 1.0});
  cases.push_back({"decelerate 3", std::make_unique<Decelerate>(), 3, 0.0, 0.9375, 1.0});
  // Crest and trough miss 0 and 1 by a little at the ends, so a caller can't rely on exact end
  // values from a curve.
  cases.push_back({"crest", std::make_unique<Crest>(), 1, -0.0016, 0.5, 1.0016});
  cases.push_back({"trough", std::make_unique<Trough>(), 1, 0.0004, 0.5, 0.9996});
  cases.push_back({"overshoot", std::make_unique<OverShoot>(), 1, 0.0, 1.092, 1.008});
  cases.push_back({"pendulum", std::make_unique<Pendulum>(), 1, 0.0, 1.0000463, 1.0});
  for (Case& c : cases) {
    c.curve->SetKind(c.kind);
    EXPECT_NEAR(c.curve->Shift(0.0), c.at0, 1e-4) << c.name;
    EXPECT_NEAR(c.curve->Shift(0.5), c.atHalf, 1e-4) << c.name;
    EXPECT_NEAR(c.curve->Shift(1.0), c.at1, 1e-4) << c.name;
  }
  // Shapes between the table's points; only three curves hold 1 past the end.
  Pendulum pendulum;
  // The values fit 1 + (1 - t) * sin(6.283 * (f * t - 0.25)), with f the frequency, 1.5 by
  // default. At t = 0.25 that is 1 + 0.75 * sin(0.785), about 1.5303.
  EXPECT_NEAR(pendulum.Shift(0.25), 1.5303, 1e-4);
  EXPECT_NEAR(pendulum.Shift(0.75), 0.8232, 1e-4);
  EXPECT_EQ(pendulum.Shift(3.0), 1.0);
  // With frequency 1 the sine at t = 0.5 is taken a quarter turn in, so the swing is at its widest
  // there and the result is close to 1.5.
  pendulum.SetFrequency(1.0);
  EXPECT_NEAR(pendulum.Shift(0.5), 1.0 + 0.5 * std::sin(6.283 * 0.25), 1e-9);
  OverShoot overshoot;
  // The top of the curve. The values fit 1.2 * (1 - (1.4t - 1)^2), which peaks at 1.2 when t is 1
  // / 1.4, about 0.714, and turns negative well past the end.
  EXPECT_NEAR(overshoot.Shift(1.0 / 1.4), 1.2, 1e-12);
  EXPECT_LT(overshoot.Shift(2.0), 0.0);  // the formula, unchanged
  EXPECT_EQ(Accelerate().Shift(5.0), 1.0);
  EXPECT_EQ(Decelerate().Shift(5.0), 1.0);
  // A t that is not a number takes the formula.
  EXPECT_TRUE(std::isnan(Accelerate().Shift(std::numeric_limits<double>::quiet_NaN())));
  // Curves are plain Base objects that answer 37 and 0 only.
  Crest crest;
  EXPECT_TRUE(crest.IsA(37) && crest.IsA(0));
  EXPECT_FALSE(crest.IsA(1));
  EXPECT_EQ(crest.GetName(), L"Base");
  EXPECT_EQ(crest.GetKind(), 1);
}

// The names must match exactly, including case. Modifier and Mover are real classes that code can
// construct, yet the factories refuse them as type names.
TEST_F(ModifierTest, TheFactoriesMakeEveryKindByItsExactName) {
  struct Case {
    const char* type;
    int classId;  // 0: none made
    bool message;
  };
  const Case cases[] = {
      {"Arranger", 2, false},       {"Fader", 65, false},   {"HopTo", 59, false},
      {"MoveWithCursor", 6, false}, {"OffsetTo", 60, false}, {"Orbit", 56, false},
      {"PathTo", 62, false},        {"Scaler", 67, false},  {"SineWaveMover", 58, false},
      {"MoveTo", 5, false},         {"Cycler", 7, false},   {"fader", 0, true},
      {"moveto", 0, true},          {"Modifier", 0, true},  {"Mover", 0, true},
      {"Deformer", 0, true},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the message found below belongs to this type and not to an
    // earlier one.
    log.clear();
    const std::string xml = std::string("<m type='") + c.type + "' duration='100'/>";
    std::unique_ptr<Modifier> m(FromXml(xml.c_str()));
    if (c.classId == 0) {
      EXPECT_EQ(m, nullptr) << c.type;
    } else {
      ASSERT_NE(m, nullptr) << c.type;
      EXPECT_TRUE(m->IsA(c.classId)) << c.type;
      // Every kind that is made also answers to class id 3, whatever its own id is.
      EXPECT_TRUE(m->IsA(3)) << c.type;
      EXPECT_EQ(m->GetDuration(), 100) << c.type;
    }
    const std::wstring line = L"Could not create an modifier of type " + std::wstring(c.type, c.type + strlen(c.type));
    // Checks both directions: a refused type must leave the line in the log, and a created one
    // must not.
    EXPECT_EQ(log.find(line) != std::wstring::npos, c.message) << c.type << ": " << std::string(log.begin(), log.end());
  }
  // A missing or empty type gives nothing, silently.
  log.clear();
  EXPECT_EQ(FromXml("<m duration='5'/>"), nullptr);
  EXPECT_EQ(FromXml("<m type=''/>"), nullptr);
  EXPECT_EQ(log, L"");
  // The base layer knows only MoveTo and Cycler.
  ModifierFactory base;
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<m type='Fader'/>", L""));
  // Fader belongs to the outer factory. Asked on its own, the base layer refuses it and logs that
  // itself; the log was empty just before.
  EXPECT_EQ(base.CreateModifier(&xml), nullptr);
  EXPECT_NE(log.find(L"Could not create an modifier of type Fader"), std::wstring::npos);
  EXPECT_TRUE(factory.IsA(85) && factory.IsA(35) && factory.IsA(0));
  EXPECT_FALSE(base.IsA(85));
}

// The name attribute reaches MoveTo and Arranger. Cycler, Scaler and Fader ignore it and are all
// called "Cycler", so those can't be told apart by name.
TEST_F(ModifierTest, NamesFromXml) {
  struct Case {
    const char* xml;
    const wchar_t* name;
  };
  const Case cases[] = {
      {"<m type='MoveTo' name='slide'/>", L"slide"},
      {"<m type='MoveTo'/>", L"Modifier"},
      {"<m type='Cycler' name='spin'/>", L"Cycler"},
      {"<m type='Scaler' name='grow'/>", L"Cycler"},
      {"<m type='Fader' name='fade'/>", L"Cycler"},
      {"<m type='Arranger' name='column'/>", L"column"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Modifier> m(FromXml(c.xml));
    ASSERT_NE(m, nullptr) << c.xml;
    EXPECT_EQ(m->GetName(), c.name) << c.xml;
  }
  std::unique_ptr<Modifier> m(FromXml("<m type='MoveTo' cue='target' duration='250' dest='7,8'/>"));
  EXPECT_EQ(m->GetCueName(), L"target");
  EXPECT_EQ(static_cast<MoveTo*>(m.get())->GetDest(), om::Point(7, 8));
  // Code-built modifiers carry their class names.
  EXPECT_EQ(MoveTo(1, L"", om::Point()).GetName(), L"MoveTo");
  EXPECT_EQ(Mover(1, L"", om::Point()).GetName(), L"Mover");
  EXPECT_EQ(Modifier(1, L"").GetName(), L"Modifier");
}

// Curve names ignore case, unlike the type names of modifiers.
TEST_F(ModifierTest, CurvesByNameInAnyCase) {
  struct Case {
    const wchar_t* name;
    double atQuarter;  // NaN: no curve
  };
  const double none = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {L"Accelerate", 0.0625}, {L"DECELERATE", 0.4375},          {L"crest", Crest().Shift(0.25)},
      {L"Trough", Trough().Shift(0.25)}, {L"OverShoot", OverShoot().Shift(0.25)}, {L"PENDULUM", 1.5303},
      {L"bounce", none},       {L"", none},
  };
  for (const Case& c : cases) {
    log.clear();
    std::unique_ptr<TimeShift> curve(factory.CreateTimeShift(c.name));
    // NaN marks the names that give no curve. It is unequal even to itself, so isnan is needed
    // where a comparison would never match.
    if (std::isnan(c.atQuarter)) {
      EXPECT_EQ(curve, nullptr) << c.name;
    } else {
      ASSERT_NE(curve, nullptr) << c.name;
      EXPECT_NEAR(curve->Shift(0.25), c.atQuarter, 1e-4) << c.name;
      // A curve made by name starts with kind 1, the squared shape for the power curves.
      EXPECT_EQ(curve->GetKind(), 1);
    }
  }
  log.clear();
  EXPECT_EQ(factory.CreateTimeShift(L"Bounce"), nullptr);
  // The log shows the name as it was asked for, with its capital letter kept.
  EXPECT_NE(log.find(L"Could not create TimeShift Bounce"), std::wstring::npos);
  log.clear();
  EXPECT_EQ(factory.CreateTimeShift(L""), nullptr);
  EXPECT_EQ(log, L"");
  std::unique_ptr<TimeShift> pendulum(factory.CreateTimeShift(L"PENDULUM"));
  // Proves the type at run time, which the static_cast on the next line relies on.
  ASSERT_NE(dynamic_cast<Pendulum*>(pendulum.get()), nullptr);
  EXPECT_EQ(static_cast<Pendulum*>(pendulum.get())->GetFrequency(), 1.5);
  // The base layer has no "crest".
  ModifierFactory base;
  EXPECT_EQ(base.CreateTimeShift(L"crest"), nullptr);
  EXPECT_NE(log.find(L"Could not create TimeShift crest"), std::wstring::npos);
}

TEST_F(ModifierTest, MoveToGoesStraightThenFinishesCuesAndDeletesItself) {
  int deletions = 0;
  // The owner takes over the modifier and deletes it at the end. The test keeps the pointer to
  // read the start time and, later, to compare addresses.
  auto* move = new CountedMoveTo(1000, L"target", om::Point(300, 500), &deletions);
  // The cast names the overload that takes a curve object; the other one takes a curve name. Null
  // means linear progress.
  owner.AddModifier(move, static_cast<TimeShift*>(nullptr));
  EXPECT_EQ(move->GetStartTime(), int32_t(kStartTick));
  const struct {
    uint32_t step;
    om::Point at;
  } frames[] = {{250, {150, 200}}, {250, {200, 300}}, {499, {299, 499}}};
  // The move covers 200 on x and 400 on y. After 250 ms a quarter is done: 100 + 50 and 100 + 100.
  // After 999 ms the exact point is 299.8, 499.6, and the fractions are cut off, not rounded.
  for (const auto& f : frames) {
    Frame(f.step);
    EXPECT_EQ(owner.GetPosition(), f.at);
  }
  // One millisecond before the end the modifier is still attached and has sent no cue.
  EXPECT_EQ(owner.GetModifiers().count, 1);
  EXPECT_TRUE(target.senders.empty());
  Frame(1);
  EXPECT_EQ(owner.GetPosition(), om::Point(300, 500));
  EXPECT_EQ(owner.GetModifiers().count, 0);
  EXPECT_EQ(deletions, 1);
  ASSERT_EQ(target.senders.size(), 1u);
  EXPECT_EQ(target.senders[0], move);  // the address only: it is gone now
  EXPECT_EQ(target.types[0], 0);
  EXPECT_EQ(target.datas[0], 0);
}

// The lowest int32 is among the durations because it has no positive counterpart, so code that
// negated it would overflow.
TEST_F(ModifierTest, DurationOfZeroOrLessCompletesOnTheFirstUpdateAfterTheStart) {
  for (int32_t duration : {0, -500, std::numeric_limits<int32_t>::min()}) {
    owner.SetPosition(om::Point(100, 100));
    int deletions = 0;
    owner.AddModifier(new CountedMoveTo(duration, L"target", om::Point(-40, 900), &deletions),
                      static_cast<TimeShift*>(nullptr));
    // Cycle is called directly, without Frame, so the clock stands still and the update sees no
    // elapsed time.
    root->Cycle();  // no time has passed: still at the start, no jump
    EXPECT_EQ(owner.GetPosition(), om::Point(100, 100)) << duration;
    EXPECT_EQ(deletions, 0) << duration;
    Frame(1);
    EXPECT_EQ(owner.GetPosition(), om::Point(-40, 900)) << duration;
    EXPECT_EQ(deletions, 1) << duration;
  }
  // The recorder is not cleared between rounds: three durations, one cue from each.
  EXPECT_EQ(target.senders.size(), 3u);
  // The raw progress of a zero duration is 0 at the start and 1 afterwards.
  auto* probe = new ProgressModifier(0);
  owner.AddModifier(probe, static_cast<TimeShift*>(nullptr));
  root->Cycle();
  Frame(10);
  Frame(10);
  EXPECT_EQ(probe->ts, (std::vector<double>{0.0, 1.0, 1.0}));
}

// Frames of 100 ms against a duration of 200 give 0.5, 1, 1.5 and 2. The curve turns these into
// 0.25 and then 1, because accelerate holds 1 past the end.
TEST_F(ModifierTest, ProgressIsNotClampedAndPassesThroughTheCurve) {
  auto* probe = new ProgressModifier(200);
  owner.AddModifier(probe, L"accelerate");
  for (int i = 0; i < 4; ++i) Frame(100);
  EXPECT_EQ(probe->ts, (std::vector<double>{0.5, 1.0, 1.5, 2.0}));
  EXPECT_EQ(probe->es, (std::vector<double>{0.25, 1.0, 1.0, 1.0}));
  // A plain modifier that has finished stays on its owner.
  probe->SetCueName(L"target");
  probe->Finish();
  EXPECT_EQ(owner.GetModifiers().count, 1);
  EXPECT_EQ(target.senders.size(), 1u);
}

// Coordinates are cut towards zero. Overshoot at 714 ms gives just under 120 and so 119, pendulum
// gives 153.03 and 82.32, and crest at the start gives -0.16, which becomes 0 and not -1.
TEST_F(ModifierTest, CurvesBendTheMoveAndTheEndIsExact) {
  struct Case {
    const wchar_t* curve;
    uint32_t at;
    int32_t x;  // the move runs from 0 to 100 over 1000 ms
  };
  const Case cases[] = {
      {L"overshoot", 714, 119},  // a fifth past the destination
      {L"pendulum", 250, 153},   // swings past it
      {L"pendulum", 750, 82},    // and back below
      {L"crest", 0, 0},          // just below 0 cuts to 0
  };
  for (const Case& c : cases) {
    owner.SetPosition(om::Point(0, 0));
    owner.AddModifier(new MoveTo(1000, L"", om::Point(100, 0)), c.curve);
    Frame(c.at);
    EXPECT_EQ(owner.GetPosition().x, c.x) << c.curve << " at " << c.at;
    // This frame goes well past the end. For overshoot, progress is then 1.714 and the curve would
    // give about -115, so the finished move has to take its destination directly.
    Frame(1000);
    EXPECT_EQ(owner.GetPosition(), om::Point(100, 0)) << c.curve;
    EXPECT_EQ(owner.GetModifiers().count, 0) << c.curve;
  }
}

// Modifiers read the item's clock, not the tick count, so the 2000 ms under pause don't count.
// After the pause the move goes on from 500, and 250 ms more bring it to 750.
TEST_F(ModifierTest, APausedClockFreezesTheModifier) {
  owner.SetPosition(om::Point(0, 0));
  owner.AddModifier(new MoveTo(1000, L"", om::Point(1000, 0)), static_cast<TimeShift*>(nullptr));
  Frame(500);
  EXPECT_EQ(owner.GetPosition().x, 500);
  RootClock()->Pause(true);
  Frame(2000);
  EXPECT_EQ(owner.GetPosition().x, 500);
  RootClock()->Pause(false);
  Frame(250);
  EXPECT_EQ(owner.GetPosition().x, 750);
}

// A start time of 0 doubles as the mark for "not started", so a modifier added when the clock
// reads 0 gets no updates. Started again at 50, it has half of its 100 ms behind it at time 100.
TEST_F(ModifierTest, AModifierStartedAtTimeZeroStaysInertUntilStartedAgain) {
  TimedItem clocked;
  clocked.SetName(L"clocked");
  root->AddChild(&clocked);
  auto* probe = new ProgressModifier(100);
  clocked.AddModifier(probe, static_cast<TimeShift*>(nullptr));
  clocked.now = 50;
  root->Cycle();
  EXPECT_TRUE(probe->ts.empty());
  probe->Start();
  clocked.now = 100;
  root->Cycle();
  EXPECT_EQ(probe->ts, std::vector<double>{0.5});
  // Elapsed time is taken wrap-safe across the end of the int range.
  probe->SetStartTime(std::numeric_limits<int32_t>::max() - 49);
  clocked.now = std::numeric_limits<int32_t>::min() + 50;
  root->Cycle();
  EXPECT_EQ(probe->ts.back(), 1.0);
  clocked.DeleteAllModifiers();
}

// The modifier owns its curve, and the count follows each point at which it lets one go.
TEST_F(ModifierTest, ANewCurveReplacesAndDeletesTheOldOne) {
  int deletions = 0;
  auto* m = new Modifier(100, L"");
  auto* first = new CountedCurve(&deletions);
  m->SetTimeShift(first);
  // The setter has to compare the pointers before deleting; otherwise it would keep a curve it has
  // just destroyed.
  m->SetTimeShift(first);  // the same curve again: kept
  EXPECT_EQ(deletions, 0);
  m->SetTimeShift(new CountedCurve(&deletions));
  EXPECT_EQ(deletions, 1);
  owner.AddModifier(m, static_cast<TimeShift*>(nullptr));  // null replaces it too
  EXPECT_EQ(deletions, 2);
  EXPECT_EQ(m->GetTimeShift(), nullptr);
  m->SetTimeShift(new CountedCurve(&deletions));
  log.clear();
  // An unknown name does not keep the old curve. It is deleted all the same, and the modifier goes
  // on with none.
  m->SetTimeShift(L"nothing");
  EXPECT_EQ(deletions, 3);
  EXPECT_EQ(m->GetTimeShift(), nullptr);
  EXPECT_NE(log.find(L"Could not create TimeShift nothing"), std::wstring::npos);
  m->SetTimeShift(L"Crest");
  ASSERT_NE(m->GetTimeShift(), nullptr);
  owner.DeleteAllModifiers();  // the destructor deletes the curve
}

TEST_F(ModifierTest, DescriptionsAndAMissingCueTarget) {
  Modifier plain(250, L"");
  EXPECT_EQ(plain.Describe(false), L"(Modifier: _name=Modifier duration=250)");
  plain.SetCueName(L"hud");
  plain.SetTimeShift(new Crest());
  // The cue and the curve appear in the text once they are set. The curve shows up as "Base"
  // because curves carry no name of their own.
  EXPECT_EQ(plain.Describe(false), L"(Modifier: _name=Modifier duration=250 cue=hud _pTimeShift \"Base\")");
  Mover mover(10, L"", om::Point(3, 4));
  // A subclass adds its own part after a plus sign. The source is still 0,0 because this mover was
  // never started on an item.
  EXPECT_EQ(mover.Describe(false), L"(Modifier: _name=Mover duration=10)+(Mover  src=0,0 dst=3,4)");
  log.clear();
  owner.AddModifier(new MoveTo(0, L"nobody", om::Point(1, 1)), static_cast<TimeShift*>(nullptr));
  Frame(1);
  EXPECT_NE(log.find(L"Cue target not found! MoveTo is trying to cue nobody"), std::wstring::npos);
  // A cue that finds no item is logged, but it must not keep the finished modifier on its owner.
  EXPECT_EQ(owner.GetModifiers().count, 0);
}

}  // namespace
