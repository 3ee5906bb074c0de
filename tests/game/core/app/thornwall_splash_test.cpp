// The splash sequence: phase timing on the virtual clock, pictures that
// cannot be read, and the shipped sequence from start to the main menu.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "platform/system/Time.h"
#include "scene/core/RootItem.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<GameHarness>(GameHarness::Quick());
    ASSERT_TRUE(game->RunUntilState(TWScript::kMainMenu));
    app = game->Game();
    splash = &app->GetScript()->GetSplashActor();
  }
  // One frame of the sequence after ms more of the clock.
  bool StepAfter(uint32_t ms) {
    game->AdvanceClock(ms);
    return app->StepSplash();
  }

  std::unique_ptr<GameHarness> game;
  Thornwall* app = nullptr;
  Actor* splash = nullptr;
};

TEST_F(SplashTest, ZeroTimesPassThePhasesInThreeFrames) {
  app->ReadSplash(R"(<splash><a image="images/splash/title.jpg"/></splash>)");
  ASSERT_EQ(app->GetSplashImages().Count(), 1);
  EXPECT_EQ(splash->GetParent(), g_pRootItem);
  EXPECT_EQ(splash->GetAlpha(), 0);
  EXPECT_EQ(splash->GetPosition(), om::Point(400, 300));
  EXPECT_EQ(splash->GetOrigin(), om::Point(400, 300));  // the middle of the 800 x 600 picture

  EXPECT_TRUE(app->StepSplash());
  EXPECT_EQ(splash->GetAlpha(), 255);
  EXPECT_EQ(app->GetSplashPhase(), 1);
  EXPECT_TRUE(app->StepSplash());
  EXPECT_EQ(app->GetSplashPhase(), 2);
  EXPECT_FALSE(app->StepSplash());
  EXPECT_EQ(splash->GetAlpha(), 0);
  EXPECT_EQ(app->GetSplashPhase(), -1);
  EXPECT_EQ(splash->GetParent(), nullptr);
  EXPECT_FALSE(app->StepSplash());  // ended stays ended
}

TEST_F(SplashTest, FadesFollowTheClockAndAMissingPictureKeepsTheTiming) {
  app->ReadSplash(R"(<splash>
      <first image="images/splash/studio.jpg" fadeInTime="100" holdTime="200" fadeOutTime="100"/>
      <second image="images/splash/no_such_picture.jpg" fadeInTime="40" holdTime="0" fadeOutTime="40"/>
    </splash>)");
  ASSERT_EQ(app->GetSplashImages().Count(), 2);
  EXPECT_EQ(app->GetSplashImages()[1].image, nullptr);
  EXPECT_TRUE(game->Logged(L"no_such_picture.jpg"));

  struct Step {
    uint32_t ms;
    int32_t alpha, phase;
  };
  const Step steps[] = {
      {50, 127, 0},   {50, 255, 1},  // fade in: halfway, then opaque
      {199, 255, 1},  {1, 255, 2},   // hold until 200 ms have passed
      {25, 191, 2},   {75, 0, 0},    // fade out, then the second picture
      {20, 127, 0},   {20, 255, 1}, {0, 255, 2}, {30, 63, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "after " << s.ms << " ms, phase " << s.phase);
    EXPECT_TRUE(StepAfter(s.ms));
    EXPECT_EQ(splash->GetAlpha(), s.alpha);
    EXPECT_EQ(app->GetSplashPhase(), s.phase);
  }
  EXPECT_FALSE(StepAfter(10));
  app->ReleaseSplashImages();
  EXPECT_EQ(app->GetSplashImages().Count(), 0);
}

TEST_F(SplashTest, LongPhasesDoNotOverflowAndBadFilesGiveNoSplash) {
  app->ReadSplash(R"(<splash><a fadeInTime="2000000000" holdTime="-5" fadeOutTime="0"/></splash>)");
  EXPECT_TRUE(StepAfter(100000000));
  EXPECT_EQ(splash->GetAlpha(), 12);  // 1e8 x 255 / 2e9, in 64 bits
  EXPECT_TRUE(StepAfter(1900000000));
  EXPECT_EQ(app->GetSplashPhase(), 1);

  for (const char* text : {"", "<splash/>", "<splash><a", "not xml at all"}) {
    SCOPED_TRACE(text);
    app->ReadSplash(text);
    EXPECT_EQ(app->GetSplashImages().Count(), 0);
    EXPECT_FALSE(app->StepSplash());
  }

  std::string many = "<splash>";
  for (int i = 0; i < 40; ++i) many += "<a/>";
  app->ReadSplash(many + "</splash>");
  EXPECT_EQ(app->GetSplashImages().Count(), Thornwall::kMaxSplashImages);
}

TEST(ShippedSplash, RunsUnderASecondOfClockToTheMainMenu) {
  GameHarness game;  // the shipped content, threaded loading, the splash
  const uint32_t start = plat::GetTickCount();
  ASSERT_TRUE(game.Start());
  // The splash runs on the frames while the loader works beside it; once the
  // loading screen is up the run waits for the loader between frames, so the
  // clock counts the splash and the game's own frames, not the machine.
  const auto deadline = std::chrono::steady_clock::now() + GameHarness::kLoaderWait;
  for (int frame = 0; frame < 400 && game.State() != TWScript::kMainMenu;) {
    if (game.State() == TWScript::kLoading && game.LoaderRunning() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    ASSERT_EQ(game.RunFrames(1), 1);
    ++frame;
  }
  ASSERT_EQ(game.State(), TWScript::kMainMenu);
  const uint32_t elapsed = plat::GetTickCount() - start;
  EXPECT_LT(elapsed, 1000u);
  EXPECT_GE(elapsed, 700u);  // both pictures were shown
  EXPECT_EQ(game.Game()->GetSplashImages().Count(), 0);  // released at the hand-over
  EXPECT_EQ(game.Game()->GetScript()->GetSplashActor().GetParent(), nullptr);
}

}  // namespace
