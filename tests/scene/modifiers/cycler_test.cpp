// Cel cycles on an actor with a loaded animation, at fixed virtual times.
#include "scene/modifiers/Cycler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "platform/image/PngCodec.h"
#include "scene/core/Actor.h"
#include "scene/resources/ResourceManager.h"
#include "shell/display/Display.h"
#include "tests/support/SceneResourcesFixture.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::CueRecorder;

class CyclerTest : public testsupport::SceneResourcesFixture {
 protected:
  void SetUp() override {
    SceneResourcesFixture::SetUp();
    // A sheet of 2 loops of 4 cels each.
    plat::Image sheet;
    sheet.width = 80;
    sheet.height = 20;
    sheet.pixels.assign(size_t(80) * 20, 0xFF336699u);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::EncodePng(sheet, bytes));
    ASSERT_TRUE(_dir.Write("cels.png", std::string(bytes.begin(), bytes.end())));
    ASSERT_TRUE(_dir.Write("images.xml", "<r><image id='cels' file='cels.png' cels='4' loops='2'/></r>"));
    manager->LoadResourceList(L"images.xml");
    actor.SetAnim(L"cels", 0, 0);
    ASSERT_NE(actor.GetAnimRes(), nullptr);
    root->AddChild(&actor);
    root->AddChild(&done);
  }
  void TearDown() override {
    actor.DeleteAllModifiers();
    actor.SetAnimRes(nullptr, -1, -1);
    SceneResourcesFixture::TearDown();
  }
  // The cel after each frame of `ms`, for `frames` frames.
  std::vector<int> Cels(uint32_t ms, int frames) {
    std::vector<int> cels;
    for (int i = 0; i < frames; ++i) {
      Frame(ms);
      cels.push_back(actor.GetCel());
    }
    return cels;
  }

  testsupport::TempDir _dir;
  testsupport::ScopedChdir _cd{_dir.Path()};
  Actor actor;
  CueRecorder done{L"done"};
};

TEST_F(CyclerTest, ForwardBackwardAndBackAndForthPasses) {
  struct Case {
    int type, loops;
    std::vector<int> cels;  // a frame every 100 ms of a 400 ms cycle
  };
  const Case cases[] = {
      {1, 2, {1, 2, 3, 3, 1, 2, 3, 3}},  // a pass ends without a cel of its own; ends on the last cel
      {2, 1, {2, 1, 0, 0}},              // ends on cel 0
      {3, 1, {1, 2, 3, 3, 2, 1, 0, 0}},  // two durations for one pass
      {1, 0, {1, 2, 3, 3}},              // 0 loops: one pass
  };
  for (const Case& c : cases) {
    actor.SetCel(0);
    const int cuesBefore = done.Count();
    actor.AddModifier(new Cycler(400, L"done", c.type, c.loops), static_cast<TimeShift*>(nullptr));
    EXPECT_EQ(Cels(100, int(c.cels.size())), c.cels) << "type " << c.type;
    EXPECT_EQ(actor.GetModifiers().count, 0) << "type " << c.type;
    EXPECT_EQ(done.Count(), cuesBefore + 1) << "type " << c.type;
  }
  // The game asks whether a cel cycle still runs by its class.
  actor.AddModifier(new Cycler(400, L"", 1, 1), static_cast<TimeShift*>(nullptr));
  EXPECT_NE(actor.FindModifierByClass(classid::kCycler), nullptr);
  Cels(100, 4);
  EXPECT_EQ(actor.FindModifierByClass(classid::kCycler), nullptr);
}

TEST_F(CyclerTest, RandomCelsChangeOncePerDuration) {
  auto* cycler = new Cycler(300, L"done", 4, 5);
  actor.AddModifier(cycler, static_cast<TimeShift*>(nullptr));
  actor.SetCel(2);
  for (int pass = 0; pass < 5; ++pass) {
    const int before = actor.GetCel();
    EXPECT_EQ(Cels(100, 2), (std::vector<int>{before, before})) << "pass " << pass;
    EXPECT_EQ(cycler->GetLoops(), 5 - pass);
    Frame(100);  // t = 1: one random cel, then the next pass
    EXPECT_GE(actor.GetCel(), 0);
    EXPECT_LT(actor.GetCel(), 4);
  }
  EXPECT_EQ(actor.GetModifiers().count, 0);
  EXPECT_EQ(done.Count(), 1);
}

TEST_F(CyclerTest, NothingToStepMeansNothingHappens) {
  // An unknown type, an owner without a picture and one that is no actor.
  actor.AddModifier(new Cycler(100, L"", 9, 1), static_cast<TimeShift*>(nullptr));
  Actor bare;
  root->AddChild(&bare);
  bare.AddModifier(new Cycler(100, L"", 1, 1), static_cast<TimeShift*>(nullptr));
  Item plain(L"plain");
  root->AddChild(&plain);
  plain.AddModifier(new Cycler(100, L"", 4, 1), static_cast<TimeShift*>(nullptr));
  Cels(1000, 2);
  EXPECT_EQ(actor.GetCel(), 0);
  EXPECT_EQ(actor.GetModifiers().count, 1);
  EXPECT_EQ(bare.GetModifiers().count, 1);
  EXPECT_EQ(plain.GetModifiers().count, 1);
  bare.DeleteAllModifiers();
  plain.DeleteAllModifiers();
  // A zero duration ends the pass on the first update after the start.
  actor.DeleteAllModifiers();
  actor.AddModifier(new Cycler(0, L"done", 1, 1), static_cast<TimeShift*>(nullptr));
  Frame(1);
  EXPECT_EQ(actor.GetCel(), 3);
  EXPECT_EQ(actor.GetModifiers().count, 0);
}

TEST_F(CyclerTest, AttributesFromXmlAndProperties) {
  Modifier* m = FromXml("<m type='Cycler' name='spin' duration='400' loops='3' cycleType='2'/>");
  ASSERT_NE(m, nullptr);
  auto* cycler = static_cast<Cycler*>(m);
  EXPECT_EQ(cycler->GetName(), L"Cycler");
  EXPECT_EQ(cycler->GetLoops(), 3);
  EXPECT_EQ(cycler->GetCycleType(), 2);
  EXPECT_TRUE(cycler->ParseAttribute(L"type", L"3"));
  EXPECT_TRUE(cycler->ParseAttribute(L"loops", L"7"));
  EXPECT_FALSE(cycler->ParseAttribute(L"cycleType", L"1"));  // the property is "type"
  EXPECT_EQ(cycler->GetCycleType(), 3);
  EXPECT_EQ(cycler->GetLoops(), 7);
  delete m;
}

}  // namespace
