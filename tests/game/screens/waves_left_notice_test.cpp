// The waves-left notice: which wave counts show which picture, and its three
// seconds of fading in, holding and fading out.
#include "game/screens/WavesLeftNotice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "tests/support/GameHarness.h"

namespace {

std::wstring Image(int32_t wave, int32_t waves) {
  const wchar_t* image = WavesLeftNotice::ImageFor(wave, waves);
  return image ? image : L"<none>";
}

TEST(WavesLeftNotice, PicturesByTheWavesLeft) {
  struct Case {
    int32_t wave, waves;
    const wchar_t* image;
  } cases[] = {
      {1, 5, L"wavesleft5"},   {2, 5, L"<none>"},      {3, 5, L"wavesleft3"},   {5, 5, L"wavesleft1"},
      {4, 5, L"wavesleft2"},   {1, 4, L"<none>"},      {4, 4, L"<none>"},       {1, 10, L"<none>"},
      {6, 10, L"wavesleft5"},  {2, 11, L"wavesleft10"}, {1, 15, L"<none>"},     {2, 16, L"wavesleft15"},
      {6, 20, L"wavesleft15"}, {11, 20, L"wavesleft10"}, {21, 20, L"<none>"},   {INT32_MIN, INT32_MAX, L"<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Image(c.wave, c.waves), c.image) << c.wave << " of " << c.waves;
}

TEST(WavesLeftNotice, FadesInHoldsAndFadesOutOverThreeSeconds) {
  WavesLeftNotice notice;
  Actor& actor = notice.GetActor();
  EXPECT_FALSE(actor.GetVisible());
  EXPECT_LT(notice.GetTimer(), 0.0f);
  notice.Fade(1.0f);  // idle: nothing
  EXPECT_LT(notice.GetTimer(), 0.0f);

  notice.Show(3, 4);  // a short level: stays hidden
  EXPECT_FALSE(actor.GetVisible());
  EXPECT_LT(notice.GetTimer(), 0.0f);

  notice.Show(1, 5);
  EXPECT_TRUE(actor.GetVisible());
  EXPECT_EQ(notice.GetTimer(), 3.0f);
  struct Step {
    float seconds;
    int32_t alpha;
  } steps[] = {{0.5f, 127}, {0.5f, 255}, {0.5f, 255}, {NAN, 255}, {0.5f, 255}, {0.75f, 63}};
  for (const Step& s : steps) {
    notice.Fade(s.seconds);
    EXPECT_TRUE(actor.GetVisible());
    EXPECT_EQ(actor.GetAlpha(), s.alpha) << notice.GetTimer();
  }
  notice.Fade(0.3f);
  EXPECT_FALSE(actor.GetVisible());
  EXPECT_LT(notice.GetTimer(), 0.0f);

  // A new showing on a wave without a picture hides a running one.
  notice.Show(1, 5);
  notice.Show(2, 5);
  EXPECT_FALSE(actor.GetVisible());
}

// The frames of a level at any game speed give the fade their unscaled time:
// three seconds of frames at 60 a second, whatever the speed.
TEST(WavesLeftNotice, TheApplicationsNoticeRunsOnFrameTime) {
  testsupport::GameHarness game{testsupport::GameHarness::Quick()};
  ASSERT_TRUE(game.RunUntilState(TWScript::kMainMenu));
  Thornwall* app = game.Game();
  app->ShowWavesLeft(1, 5);
  Actor& actor = app->GetWavesLeft().GetActor();
  EXPECT_EQ(actor.GetParent(), &app->GetObjectLayer());
  EXPECT_EQ(actor.GetPosition(), om::Point(WavesLeftNotice::kX, WavesLeftNotice::kY));
  EXPECT_TRUE(actor.GetVisible());
  int32_t frames = 0;
  while (actor.GetVisible() && frames < 1000) {
    app->FadeWavesLeft(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_GE(frames, 180);
  EXPECT_LE(frames, 181);
}

}  // namespace
