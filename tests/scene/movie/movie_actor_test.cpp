// The movie actor over the project's movie library (libombrelflash.so beside
// the test program) on the virtual clock, and over fake libraries for the
// missing-library path and for frames the real one never sends.
#include "scene/movie/MovieActor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Files.h"
#include "platform/system/System.h"
#include "scene/core/RootItem.h"
#include "scene/resources/XmlData.h"
#include "shell/display/Surface.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/ResourceManagerFixture.h"
#include "tests/support/SceneClockFixture.h"
#include "tests/support/SwfFixtures.h"
#include "tests/support/TempDir.h"

using testsupport::ScopedChdir;
using testsupport::TempDir;

namespace {

using testsupport::CueRecorder;

// A library whose player sends frames of a chosen shape from Refresh, or from
// a thread of its own.
struct FakeSettings {
  int width = 8, height = 8, bpp = 4, pitch = 32;
  uint32_t pixel = 0xFF336699u;
  int lastSetWidth = 0, lastSetHeight = 0;
  bool threaded = false;
};
FakeSettings g_fake;

class FakePlayer final : public FlashCommunicator {
 public:
  void Destroy() override {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    delete this;
  }
  bool Open(int, int, int, const wchar_t*, int, FlashFrameCallback cb, void* user) override {
    _callback = cb;
    _user = user;
    if (g_fake.threaded)
      _thread = std::thread([this] {
        while (!_stop) Send();
      });
    return true;
  }
  void Refresh() override {
    if (!g_fake.threaded) Send();
  }
  void Play() override {}
  void Stop() override {}
  void Rewind() override {}
  void GoForward() override {}
  void GoBackward() override {}
  void GotoFrame(int) override {}
  void GetBackColor(int* r, int* g, int* b) override { *r = 1, *g = 2, *b = 3; }
  int GetCurrentFrame() override { return 0; }
  bool GetMode() override { return false; }
  int GetTotalFrames() override { return 1; }
  bool IsPlaying() override { return false; }
  void SetMode(bool) override {}
  void SetBackColor(int, int, int) override {}
  void Activate(int) override {}
  void SetSize(int w, int h) override { g_fake.lastSetWidth = w, g_fake.lastSetHeight = h; }

 private:
  void Send() {
    std::vector<uint8_t> frame(static_cast<size_t>(g_fake.pitch) * g_fake.height);
    for (size_t i = 0; i + 4 <= frame.size(); i += 4) std::memcpy(&frame[i], &g_fake.pixel, 4);
    _callback(frame.data(), g_fake.width, g_fake.height, g_fake.bpp, g_fake.pitch, _user);
  }
  FlashFrameCallback _callback = nullptr;
  void* _user = nullptr;
  std::thread _thread;
  std::atomic<bool> _stop{false};
};

class FakeFactory final : public FlashCommunicatorFactory {
 public:
  FlashCommunicator* CreateCommunicator() override { return new FakePlayer; }
  int Reserved() override { return 0; }
  bool IsReady() override { return true; }
};
FakeFactory g_fakeFactory;
FlashCommunicatorFactory* CreateFake(int version) { return version == 101 ? &g_fakeFactory : nullptr; }

// The display fixture under the scene-clock fixture: a headless display as
// g_display, the virtual clock, an active root, the debug output in `log`.
class MovieActorTest : public testsupport::DisplayOn<testsupport::SceneClockFixtureOn<testsupport::DisplayFixture>> {
 protected:
  void SetUp() override {
    DisplayOn::SetUp();
    MovieActor::ResetFlashLibrary();
    const std::vector<uint8_t> plain = swffixtures::TestMovie(false);
    const std::vector<uint8_t> packed = swffixtures::TestMovie(true);
    ASSERT_TRUE(_dir.Write("movies/Test.swf", std::string(plain.begin(), plain.end())));
    ASSERT_TRUE(_dir.Write("movies/Packed.swf", std::string(packed.begin(), packed.end())));
    ASSERT_TRUE(_dir.Write("movies/cut.swf", std::string(plain.begin(), plain.begin() + 12)));
    ASSERT_TRUE(_dir.Write("movies/text.swf", "this is not a movie"));
  }
  void TearDown() override {
    plat::UnregisterFakeModule("ombrelflash.dll");
    MovieActor::ResetFlashLibrary();
    g_fake = FakeSettings();
    DisplayOn::TearDown();
  }

  void UseFake(bool withExport) {
    std::map<std::string, void*> symbols;
    if (withExport) symbols["CreateFlashCommunicator"] = reinterpret_cast<void*>(&CreateFake);
    plat::RegisterFakeModule("ombrelflash.dll", symbols);
    MovieActor::ResetFlashLibrary();
  }

  // The actor's surface pixel (0 when there is none).
  static uint32_t Pixel(MovieActor& actor, int x, int y) {
    om::RefPtr<om::Surface> ref = actor.GetSurface();
    om::Surface* surface = ref.get();
    if (!surface) return 0;
    int pitch = 0;
    void* bits = nullptr;
    surface->Lock(nullptr, &pitch, &bits);
    uint32_t v = 0;
    if (bits) std::memcpy(&v, static_cast<uint8_t*>(bits) + y * pitch + x * 4, 4);
    surface->Unlock();
    return v;
  }
  // One pass of the main loop: update, then draw.
  void Pass(MovieActor& actor, uint32_t ms) {
    Advance(ms);
    actor.Cycle();
    RenderState state;
    actor.Draw(state);
  }

  TempDir _dir;
  ScopedChdir _cd{_dir.Path()};
};

constexpr uint32_t kBlack = 0xFF000000u;

TEST_F(MovieActorTest, WithoutTheLibraryTheMovieCountsAsEnded) {
  {
    UseFake(false);  // a library without the export
    MovieActor actor;
    EXPECT_FALSE(actor.ParseAttribute(L"movie", L"movies/test.swf"));
    EXPECT_EQ(actor.GetCurrentFrame(), -1);
    EXPECT_EQ(actor.GetTotalFrames(), -1);
    EXPECT_FALSE(actor.IsPlaying());
    EXPECT_EQ(actor.GetBackColor(), om::Color(0, 0, 0, 255));
    EXPECT_FALSE(actor.Rewind());
    // Whoever waits for the end is cued at once.
    CueRecorder target(L"Waiter");
    root->AddChild(&target);
    actor.SetCueName(L"Waiter");
    EXPECT_FALSE(actor.Play());
    EXPECT_EQ(target.Count(), 1);
    // A draw still builds the surface, which nothing writes.
    RenderState state;
    actor.Draw(state);
    EXPECT_EQ(actor.GetWidth(), 150);
    EXPECT_FALSE(actor.IsDirty());
  }
}

TEST_F(MovieActorTest, PlaysTheMovieFrameByFrameIntoItsSurface) {
  MovieActor actor;
  EXPECT_EQ(actor.GetName(), L"MovieActor");
  EXPECT_TRUE(actor.IsA(49) && actor.IsA(11) && actor.IsA(1) && actor.IsA(0));
  EXPECT_FALSE(actor.IsA(12));
  EXPECT_EQ(actor.GetSize(), om::Point(150, 150));
  EXPECT_TRUE(actor.ParseAttribute(L"dimension", L"40,30"));
  EXPECT_TRUE(actor.ParseAttribute(L"backcolor", L"9,8,7"));
  EXPECT_EQ(actor.GetBackColorValue(), om::Color(9, 8, 7, 255));
  // Either separator, any case, resolved under the working folder.
  ASSERT_TRUE(actor.ParseAttribute(L"movie", L"MOVIES\\test.SWF"));
  EXPECT_EQ(actor.GetTotalFrames(), 4);
  EXPECT_EQ(actor.GetCurrentFrame(), 0);
  EXPECT_FALSE(actor.IsPlaying());
  EXPECT_EQ(actor.GetBackColor(), om::Color(0, 0, 0, 255));  // the library was told black

  Pass(actor, 0);
  EXPECT_EQ(actor.GetWidth(), 40);
  EXPECT_EQ(actor.GetHeight(), 30);
  EXPECT_EQ(Pixel(actor, 5, 5), swffixtures::kRed);
  EXPECT_EQ(Pixel(actor, 15, 5), kBlack);
  EXPECT_EQ(Pixel(actor, 34, 24), swffixtures::kBlue);

  ASSERT_TRUE(actor.Play());
  Pass(actor, 100);
  EXPECT_EQ(actor.GetCurrentFrame(), 1);
  EXPECT_EQ(Pixel(actor, 15, 5), swffixtures::kRed);
  EXPECT_EQ(Pixel(actor, 24, 24), swffixtures::kBlue);
  Pass(actor, 100);
  EXPECT_EQ(Pixel(actor, 25, 5), swffixtures::kRed);
  EXPECT_EQ(Pixel(actor, 24, 24), kBlack);

  // Script commands: stop, rewind, steps and the jump.
  EXPECT_TRUE(actor.HandleCommand(L"FlashStop", nullptr));
  EXPECT_FALSE(actor.IsPlaying());
  EXPECT_TRUE(actor.HandleCommand(L"FlashRewind", nullptr));
  EXPECT_EQ(actor.GetCurrentFrame(), 0);
  EXPECT_TRUE(actor.HandleCommand(L"FlashGoForward", nullptr));
  EXPECT_TRUE(actor.HandleCommand(L"FlashGoForward", nullptr));
  EXPECT_TRUE(actor.HandleCommand(L"FlashGoBackward", nullptr));
  EXPECT_EQ(actor.GetCurrentFrame(), 1);
  XmlData jump;
  ASSERT_TRUE(jump.Parse("<c framenum='3'/>", L""));
  EXPECT_TRUE(actor.HandleCommand(L"FlashGotoFrame", &jump));
  EXPECT_EQ(actor.GetCurrentFrame(), 3);
  EXPECT_TRUE(actor.HandleCommand(L"FlashGotoFrame", nullptr));
  EXPECT_EQ(actor.GetCurrentFrame(), 0);
  EXPECT_FALSE(actor.HandleCommand(L"NoSuchCommand", nullptr));

  // A compressed movie plays the same.
  ASSERT_TRUE(actor.Load(L"movies/packed.swf", 4));
  Pass(actor, 0);
  EXPECT_EQ(Pixel(actor, 5, 5), swffixtures::kRed);
}

TEST_F(MovieActorTest, TheEndOfAPlayCuesOnce) {
  MovieActor* actor = new MovieActor;
  CueRecorder target(L"MenuItem");
  root->AddChild(&target);
  root->AddChild(actor);
  actor->SetSize(om::Point(40, 30));
  ASSERT_TRUE(actor->Load(L"movies/test.swf", 4));
  // Stop while not playing cues nothing, even with a target to cue.
  actor->SetCueName(L"MenuItem");
  actor->Stop();
  EXPECT_EQ(target.Count(), 0);

  XmlData play;
  ASSERT_TRUE(play.Parse("<c cue='MenuItem'/>", L""));
  log.clear();
  EXPECT_TRUE(actor->HandleCommand(L"FlashPlay", &play));
  EXPECT_EQ(actor->GetCueName(), L"MenuItem");
  // The last frame is seen while still playing, however slow the loop.
  Pass(*actor, 1000);
  EXPECT_EQ(actor->GetCurrentFrame(), 3);
  EXPECT_TRUE(actor->IsPlaying());
  EXPECT_EQ(target.Count(), 0);
  Pass(*actor, 100);  // the library ends the movie in this draw
  Pass(*actor, 0);    // the next update sees it and stops
  EXPECT_EQ(target.Count(), 1);
  EXPECT_EQ(target.senders.back(), actor);
  EXPECT_EQ(target.types.back(), 0);
  EXPECT_EQ(target.datas.back(), 0);
  EXPECT_NE(log.find(L"--> MovieActor is cuing MenuItem"), std::wstring::npos);
  Pass(*actor, 100);
  EXPECT_EQ(target.Count(), 1);

  // An unknown cue keeps the old name; playing again cues again at the end.
  XmlData unknown;
  ASSERT_TRUE(unknown.Parse("<c cue='Nobody'/>", L""));
  actor->HandleCommand(L"FlashPlay", &unknown);
  EXPECT_EQ(actor->GetCueName(), L"MenuItem");
  EXPECT_EQ(actor->GetCurrentFrame(), 0);
  Pass(*actor, 1000);
  Pass(*actor, 100);
  Pass(*actor, 0);
  EXPECT_EQ(target.Count(), 2);

  // Without stop on end the ended movie stays "playing" and nothing is cued.
  actor->SetStopOnEnd(false);
  actor->Play();
  for (int i = 0; i < 5; ++i) Pass(*actor, 500);
  EXPECT_EQ(target.Count(), 2);
  EXPECT_FALSE(actor->IsPlaying());  // the library's answer

  // A missing cue target is reported by name.
  actor->SetCueName(L"Gone");
  actor->SetStopOnEnd(true);
  log.clear();
  actor->Stop();  // still playing in the actor's view: this stop cues
  EXPECT_NE(log.find(L"Cue target not found! MovieActor is trying to cue Gone"), std::wstring::npos);

  // Destroyed while in the scene and playing: the close cues.
  actor->SetCueName(L"MenuItem");
  actor->Play();
  delete actor;
  EXPECT_EQ(target.Count(), 3);
  root->DetachChild(&target);
}

TEST_F(MovieActorTest, ADetachedActorClosesWithoutCueing) {
  CueRecorder target(L"MenuItem");
  root->AddChild(&target);
  auto actor = std::make_unique<MovieActor>();
  ASSERT_TRUE(actor->Load(L"movies/test.swf", 4));
  actor->SetCueName(L"MenuItem");
  actor->Play();
  actor.reset();
  EXPECT_EQ(target.Count(), 0);
  root->DetachChild(&target);
}

TEST_F(MovieActorTest, FilesThatCannotBeOpened) {
  MovieActor actor;
  for (const wchar_t* path : {L"movies/missing.swf", L"movies/cut.swf", L"movies/text.swf", L"movies"}) {
    SCOPED_TRACE(std::wstring(path));
    EXPECT_FALSE(actor.Load(path, 4));
    EXPECT_EQ(actor.GetTotalFrames(), -1);
    EXPECT_FALSE(actor.Play());
  }
  EXPECT_NE(log.find(L"ombrelflash: not a movie: header cut off"), std::wstring::npos);
}

TEST_F(MovieActorTest, PlaysTheMovieTheContentToolWrote) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(plat::GetModuleDirectory() + "movies/garden.swf", bytes));
  ASSERT_TRUE(_dir.Write("movies/garden.swf", std::string(bytes.begin(), bytes.end())));
  MovieActor actor;
  actor.SetSize(om::Point(640, 480));
  ASSERT_TRUE(actor.Load(L"movies\\garden.swf", 4));
  EXPECT_EQ(actor.GetTotalFrames(), 36);
  actor.Play();
  Pass(actor, 0);
  const uint32_t sky = Pixel(actor, 600, 300);
  EXPECT_EQ(sky, 0xFFBEE6FCu);                     // the backdrop in the movie's colour
  EXPECT_EQ(Pixel(actor, 320, 470), 0xFF74C255u);  // the hill
  for (int i = 0; i < 40; ++i) Pass(actor, 1000 / 12);
  EXPECT_EQ(actor.GetCurrentFrame(), 35);
  Pass(actor, 1000);
  Pass(actor, 0);
  EXPECT_FALSE(actor.IsPlaying());
}

TEST_F(MovieActorTest, ResizingAfterOpenRebuildsAtTheNextDraw) {
  MovieActor actor;
  ASSERT_TRUE(actor.Load(L"movies/test.swf", 4));
  Pass(actor, 0);
  EXPECT_EQ(actor.GetWidth(), 150);
  EXPECT_TRUE(actor.ParseAttribute(L"dimension", L"640,480"));
  EXPECT_TRUE(actor.IsDirty());
  EXPECT_EQ(actor.GetWidth(), 150);  // not before the draw
  Pass(actor, 0);
  EXPECT_FALSE(actor.IsDirty());
  EXPECT_EQ(actor.GetWidth(), 640);
  EXPECT_EQ(actor.GetHeight(), 480);
  // The stage (4:3) fills the frame: the square covers 0..160 now.
  EXPECT_EQ(Pixel(actor, 150, 150), swffixtures::kRed);
  EXPECT_EQ(Pixel(actor, 170, 150), kBlack);
}

TEST_F(MovieActorTest, OnlyFourByteFramesIntoFormatZeroAreCopied) {
  UseFake(true);
  MovieActor actor;
  actor.SetSize(om::Point(8, 8));
  ASSERT_TRUE(actor.Load(L"anything.swf", 4));
  Pass(actor, 0);
  EXPECT_EQ(Pixel(actor, 3, 3), g_fake.pixel);
  actor.SetSize(om::Point(16, 4));
  EXPECT_EQ(g_fake.lastSetWidth, 16);
  EXPECT_EQ(g_fake.lastSetHeight, 4);
  // A frame larger than the surface is cut to it; three bytes per pixel, or
  // another surface format, leave the surface as it is.
  g_fake.width = 64, g_fake.height = 64, g_fake.pitch = 256, g_fake.pixel = 0xFF112233u;
  Pass(actor, 0);
  EXPECT_EQ(Pixel(actor, 15, 3), 0xFF112233u);
  g_fake.bpp = 3, g_fake.pixel = 0xFFAAAAAAu;
  Pass(actor, 0);
  EXPECT_EQ(Pixel(actor, 15, 3), 0xFF112233u);
  g_fake.bpp = 4;
  actor.SetSurfaceFormat(1);
  Pass(actor, 0);
  EXPECT_NE(Pixel(actor, 1, 1), 0xFFAAAAAAu);
  EXPECT_EQ(actor.GetBackColor(), om::Color(1, 2, 3, 255));
}

TEST_F(MovieActorTest, FramesFromALibraryThreadWhileTheSurfaceIsReplaced) {
  UseFake(true);
  g_fake.threaded = true;
  MovieActor actor;
  actor.SetSize(om::Point(8, 8));
  ASSERT_TRUE(actor.Load(L"anything.swf", 4));
  for (int i = 0; i < 200; ++i) {
    actor.SetSize(om::Point(8 + i % 3, 8));
    Pass(actor, 0);
  }
  actor.Close();
  EXPECT_EQ(actor.GetTotalFrames(), -1);
}

}  // namespace
