#include "shell/util/Profiler.h"

#include <gtest/gtest.h>

#include "tests/support/StubDisplay.h"

#include <string>
#include <vector>

#include "platform/system/Time.h"
#include "shell/display/Display.h"

namespace {

using plat::VirtualClock;

// A display that only records the debug text it was asked to draw.
class RecordingDisplay : public testsupport::StubDisplay {
 public:
  void DrawDebugText(const std::wstring& text) override { drawn.push_back(text); }
  std::vector<std::wstring> drawn;
};

class ProfilerTest : public testing::Test {
 protected:
  void SetUp() override {
    VirtualClock::Install();
    profiler.Init();
  }
  void TearDown() override {
    om::g_display = nullptr;
    VirtualClock::Uninstall();
  }

  // One frame of the main loop: `update` ms inside section 0, `rest` ms after it.
  void Frame(uint32_t update, uint32_t rest) {
    profiler.BeginFrame();
    profiler.Begin(0);
    VirtualClock::AdvanceMs(update);
    profiler.End(0);
    VirtualClock::AdvanceMs(rest);
    profiler.Update();
  }

  om::Profiler profiler;
};

TEST_F(ProfilerTest, FpsAppearsAfterOneSecond) {
  ASSERT_EQ(profiler.GetSections().size(), 1u);
  EXPECT_EQ(profiler.GetSections()[0].name, L"test");
  for (int i = 0; i < 62; ++i) Frame(4, 12);  // 992 ms
  EXPECT_EQ(profiler.GetFps(), 0);
  EXPECT_EQ(profiler.GetReport().rfind(L"FPS = 0\n", 0), 0u);
  Frame(4, 12);  // 1008 ms
  EXPECT_EQ(profiler.GetFps(), 63);
  EXPECT_EQ(profiler.GetReport().rfind(L"FPS = 63\n", 0), 0u);
  EXPECT_NEAR(profiler.GetFrameTime(), 0.016f, 1e-5f);
}

TEST_F(ProfilerTest, ReportShowsSectionAveragesAndShares) {
  // Nothing is computed before half a second has passed.
  Frame(4, 12);
  EXPECT_EQ(profiler.GetReport(), L"FPS = 0\ntest = 0.000 : 0.0");
  for (int i = 1; i < 32; ++i) Frame(4, 12);  // 512 ms: the first period ends
  EXPECT_EQ(profiler.GetReport(), L"FPS = 0\ntest = 4.000 : 25.0");

  profiler.AddSection(L"draw");
  for (int i = 0; i < 40; ++i) {  // 40 frames of 25 ms: 1000 ms
    profiler.BeginFrame();
    profiler.Begin(0);
    VirtualClock::AdvanceMs(5);
    profiler.End(0);
    profiler.Begin(1);
    VirtualClock::AdvanceMs(10);
    profiler.End(1);
    VirtualClock::AdvanceMs(10);
    profiler.Update();
  }
  // The first second ended at 1012 ms, with the 20th of these frames (32 + 20).
  EXPECT_EQ(profiler.GetReport(), L"FPS = 52\ntest = 5.000 : 20.0\ndraw = 10.000 : 40.0");
}

TEST_F(ProfilerTest, SectionBegunTwiceAddsBothAndUnbegunAddsNothing) {
  for (int i = 0; i < 50; ++i) {  // 50 frames of 10 ms
    profiler.BeginFrame();
    profiler.End(0);  // not begun: not counted
    profiler.Begin(0);
    VirtualClock::AdvanceMs(1);
    profiler.End(0);
    VirtualClock::AdvanceMs(2);
    profiler.Begin(0);
    VirtualClock::AdvanceMs(3);
    profiler.End(0);
    profiler.End(0);  // already ended
    profiler.Begin(5);  // no such section
    profiler.End(-1);
    VirtualClock::AdvanceMs(4);
    profiler.Update();
  }
  EXPECT_NEAR(profiler.GetSections()[0].average, 0.004f, 1e-6f);
  EXPECT_NEAR(profiler.GetSections()[0].share, 40.0f, 1e-3f);
}

TEST_F(ProfilerTest, BeginAtTheVeryFirstInstantCounts) {
  // Begin right after Init reads the time 0; it still counts as begun.
  profiler.BeginFrame();
  profiler.Begin(0);
  VirtualClock::AdvanceMs(500);
  profiler.End(0);
  profiler.Update();
  EXPECT_EQ(profiler.GetReport(), L"FPS = 0\ntest = 500.000 : 100.0");
}

TEST_F(ProfilerTest, SamplesLastOneFrame) {
  profiler.BeginFrame();
  profiler.AddSample(L"speed", 1.5f);
  profiler.AddSample(L"units", 12);
  profiler.AddSample(L"state", std::wstring(L"playing"));
  profiler.AddSample(L"wide", L"t\u00e9xt");
  VirtualClock::AdvanceMs(16);
  profiler.Update();
  EXPECT_EQ(profiler.GetReport(),
            L"FPS = 0\ntest = 0.000 : 0.0\nspeed = 1.500000\nunits = 12\nstate = playing"
            L"\nwide = t\u00e9xt");

  profiler.AddSample(L"late", 1);  // added after the frame's Update
  profiler.BeginFrame();
  VirtualClock::AdvanceMs(16);
  profiler.Update();
  EXPECT_EQ(profiler.GetReport(), L"FPS = 0\ntest = 0.000 : 0.0");
}

TEST_F(ProfilerTest, DrawsOnlyWhenEnabled) {
  RecordingDisplay display;
  om::g_display = &display;
  Frame(1, 1);
  profiler.Draw();
  EXPECT_TRUE(display.drawn.empty());
  profiler.SetEnabled(true);
  EXPECT_TRUE(profiler.IsEnabled());
  profiler.Draw();
  ASSERT_EQ(display.drawn.size(), 1u);
  EXPECT_EQ(display.drawn[0], profiler.GetReport());
  om::g_display = nullptr;
  profiler.Draw();  // no display: nothing to draw on
  EXPECT_EQ(display.drawn.size(), 1u);
}

}  // namespace
