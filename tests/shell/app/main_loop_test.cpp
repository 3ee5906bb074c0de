// The application's start-up, main loop, focus handling and end, run through
// the shell's real loop on the headless backends.
#include <gtest/gtest.h>

#include <memory>

#include "platform/image/Image.h"
#include "platform/system/Files.h"
#include "platform/system/Thread.h"
#include "platform/window/InputScript.h"
#include "shell/app/MainLoop.h"
#include "shell/app/RunControl.h"
#include "shell/audio/Channel.h"
#include "shell/audio/Sound.h"
#include "shell/display/DisplayDX.h"
#include "shell/util/StringUtil.h"
#include "tests/shell/app/recording_app.h"
#include "tests/support/AppHarness.h"
#include "tests/support/SoundFixtures.h"

namespace {

using apptest::CallsFrom;
using apptest::Rec;
using apptest::Record;
using apptest::RecordingApp;
using Calls = std::vector<std::string>;
namespace script = plat::script;

TEST(MainLoop, StartsRunsAndEndsInOrder) {
  Record r;
  auto* app = new RecordingApp(r);
  struct Seen {
    bool gAppSet = false, displayMade = false, channels = false, lockHeld = false;
    std::wstring players, options;
    std::wstring section;
  } seen;
  app->onStartup = [&seen](RecordingApp& a) {
    seen.gAppSet = om::g_app == &a;
    seen.displayMade = a.GetAppDisplay() != nullptr && a.GetAppDisplay() == om::GetDisplay();
    seen.channels = om::Channel::GetChannelCount() == 32;
    seen.players = a.GetPlayerList()->GetFileName();
    seen.options = a.GetOptions()->GetFileName();
    if (!a.GetProfiler()->GetSections().empty()) seen.section = a.GetProfiler()->GetSections()[0].name;
    // Another copy asking now is refused.
    plat::InstanceLock other = plat::CreateInstanceLock(L"OmbrelAppIsLoaded");
    seen.lockHeld = other.lastError == plat::ERROR_ALREADY_EXISTS_CODE;
    plat::ReleaseInstanceLock(other);
  };
  testsupport::AppHarness h(app);
  script::Frames(2);
  script::Close();

  EXPECT_EQ(h.Run(), 0);

  EXPECT_EQ(r.calls, (Calls{"LoadSettings", "Init", "CheckSystem", "PreInit", "Startup",  //
                            "Update", "Render",                                          // pass 1
                            "Update", "Render",                                          // pass 2
                            "Update", "Event:7", "Render",                               // the close box
                            "Shutdown", "ShowExitMessage:1", "~"}));
  EXPECT_TRUE(seen.gAppSet);
  EXPECT_TRUE(seen.displayMade);
  EXPECT_TRUE(seen.channels);
  EXPECT_TRUE(seen.lockHeld);
  EXPECT_EQ(seen.players, L"players.cfg");
  EXPECT_EQ(seen.options, L"options.cfg");
  EXPECT_EQ(seen.section, L"test");
  EXPECT_EQ(om::g_app, nullptr);
  EXPECT_EQ(h.Passes(), 3);
  // The display is left to the end of the process; its last frame is blank.
  ASSERT_NE(h.Display(), nullptr);
  EXPECT_EQ(h.PresentCount(), 3u);
  const testsupport::AppFrame frame = h.Frame();
  EXPECT_EQ(frame.width, 800);
  EXPECT_EQ(frame.height, 600);
  EXPECT_TRUE(frame.IsUniform(0x000000));
}

TEST(MainLoop, InitFailureStopsAtOnce) {
  Record r;
  auto* app = new RecordingApp(r);
  app->initResult = 5;
  testsupport::AppHarness h(app);

  EXPECT_EQ(h.Run(), -1);
  // No Startup, no loop, no exit message; the application is not deleted.
  EXPECT_EQ(r.calls, (Calls{"LoadSettings", "Init"}));
  EXPECT_EQ(h.App(), app);
  EXPECT_EQ(om::g_app, app);
}

TEST(MainLoop, SecondCopyIsRefusedUnlessTheLockIsSkipped) {
  for (const int32_t flags : {0, om::Application::kInitNoInstanceLock}) {
    SCOPED_TRACE(flags);
    Record r;
    auto* app = new RecordingApp(r);
    app->initFlags = flags;
    testsupport::AppHarness h(app);
    plat::InstanceLock other = plat::CreateInstanceLock(L"OmbrelAppIsLoaded");
    ASSERT_EQ(other.lastError, plat::ERROR_SUCCESS_CODE);

    testing::internal::CaptureStderr();
    const int32_t started = h.Start();
    const std::string console = testing::internal::GetCapturedStderr();
    if (flags == 0) {
      EXPECT_EQ(started, om::Application::kInitAlreadyRunning);
      EXPECT_EQ(r.calls, (Calls{"LoadSettings", "Init"}));
      EXPECT_EQ(om::GetDisplay(), nullptr);
      // The terminal gets one line that says why.
      EXPECT_EQ(console, "Another copy of the program is already running; this one ends.\n");
    } else {
      EXPECT_EQ(started, 0);
      EXPECT_NE(om::GetDisplay(), nullptr);
      EXPECT_EQ(console.find("already running"), std::string::npos);
    }
    plat::ReleaseInstanceLock(other);
  }
}

TEST(MainLoop, FocusLossPausesAndRegainingFocusResumes) {
  Record r;
  auto* app = new RecordingApp(r);
  testsupport::AppHarness h(app);
  apptest::FakeSceneClock clock;
  om::SetPausableClock(&clock);
  ASSERT_EQ(h.Start(), 0);
  ASSERT_TRUE(testsupport::WriteLevelWav(h.Folder().File("hum.wav"), 44100, 0.25f));
  om::Sound hum(om::ToWide(h.Folder().File("hum.wav")), false);
  om::Channel* channel = om::Channel::GetChannel(hum.Play(1, nullptr));
  ASSERT_TRUE(channel->IsPlaying());

  // The pointer leaving the window is an activation record without the focus bit.
  om::Event::PushRecord(Rec(om::kEventActive, 0, om::kActiveMouse));
  h.RunFrames(1);
  EXPECT_FALSE(app->IsPaused());
  EXPECT_TRUE(app->IsActive());

  script::LoseFocus();
  script::Frames(5);
  script::GainFocus();
  r.events.clear();
  h.RunFrames(1);
  EXPECT_FALSE(app->IsActive());
  EXPECT_TRUE(app->IsPaused());
  EXPECT_TRUE(channel->IsPaused());
  EXPECT_EQ(clock.pauses, (std::vector<bool>{true}));
  EXPECT_EQ(h.CountLogged(L"OnInputBur\n"), 1);
  // The loss, then the paused record it queued, in the same pass.
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[0], Rec(om::kEventActive, 0, 6));
  EXPECT_EQ(r.events[1], Rec(om::kEventPaused));
  EXPECT_EQ(script::Waits(), 0);

  // Inactive: the next pass first waits for a message (the script's next
  // entry, five frames away, comes at once). A second loss is only noted.
  om::Event::PushRecord(Rec(om::kEventActive, 0, 6));
  r.events.clear();
  h.RunFrames(1);
  EXPECT_EQ(script::Waits(), 1);
  EXPECT_TRUE(h.Logged(L"OnInputBlur already called.... ignore\n"));
  EXPECT_EQ(h.CountLogged(L"OnInputBur\n"), 1);
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[0], Rec(om::kEventActive, 0, 6));
  EXPECT_EQ(r.events[1], Rec(om::kEventActive, 1, 6));
  EXPECT_EQ(r.events[2], Rec(om::kEventResumed));
  EXPECT_TRUE(app->IsActive());
  EXPECT_FALSE(app->IsPaused());
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_FALSE(channel->IsPaused());
  EXPECT_EQ(clock.pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(h.Logged(L"OnInputFocus\n"));

  // Active again: no more waiting.
  h.RunFrames(3);
  EXPECT_EQ(script::Waits(), 1);
  channel->Stop();
}

TEST(MainLoop, FocusReturnAlsoUndoesAPauseTheApplicationMadeItself) {
  Record r;
  auto* app = new RecordingApp(r);
  testsupport::AppHarness h(app);
  ASSERT_EQ(h.Start(), 0);
  app->Pause(true, false);  // no scene clock registered: only the flag and the record
  EXPECT_TRUE(app->IsPaused());
  om::Event::PushRecord(Rec(om::kEventActive, 1, 6));
  h.RunFrames(1);
  EXPECT_FALSE(app->IsPaused());
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[0], Rec(om::kEventPaused));
  EXPECT_EQ(r.events[2], Rec(om::kEventResumed));
}

TEST(MainLoop, QuitDuringEventHandlingFinishesThePass) {
  Record r;
  auto* app = new RecordingApp(r);
  app->onEvent = [](RecordingApp& a, om::Event& e) {
    if (e.GetType() == om::kEventUser && e.Code() == 1) {
      a.GetOptions()->SetValue(om::OptionList::kMusicVolume, L"12");
      a.Quit(1);
      // Something the handler posts after quitting still comes in this pass.
      om::Event::PushRecord(Rec(om::kEventUser, 3));
    }
  };
  testsupport::AppHarness h(app);
  ASSERT_EQ(h.Start(), 0);
  om::Event::PushRecord(Rec(om::kEventUser, 1));
  om::Event::PushRecord(Rec(om::kEventUser, 2));
  const uint64_t presented = h.PresentCount();

  EXPECT_EQ(h.RunFrames(5), 1);
  EXPECT_EQ(app->GetQuitCode(), 1);
  // Quit shuts keyboard input down, which empties the queue: the record queued
  // before the Quit is dropped, the one posted after it is handled; the frame
  // is still drawn and presented.
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[0], Rec(om::kEventUser, 1));
  EXPECT_EQ(r.events[1], Rec(om::kEventUser, 3));
  EXPECT_EQ(CallsFrom(r, "Update"), (Calls{"Update", "Event:24", "Event:24", "Render"}));
  EXPECT_EQ(h.PresentCount(), presented + 1);
  // The options were saved by Quit.
  EXPECT_NE(h.Folder().Read("options.cfg").find("musicVolume=12\n"), std::string::npos);

  r.calls.clear();
  EXPECT_EQ(h.Finish(), 0);
  EXPECT_EQ(r.calls, (Calls{"Shutdown", "ShowExitMessage:1", "~"}));
}

TEST(MainLoop, LostDeviceSkipsRenderButNotUpdateOrEvents) {
  Record r;
  auto* app = new RecordingApp(r);
  testsupport::AppHarness h(app);
  h.RunFrames(1);
  ASSERT_NE(h.Device(), nullptr);
  EXPECT_EQ(h.PresentCount(), 1u);

  h.Device()->SimulateDeviceLost(2);
  r.calls.clear();
  for (int pass = 0; pass < 3; ++pass) {
    om::Event::PushRecord(Rec(om::kEventUser, pass));
    h.RunFrames(1);
  }
  // Two passes while lost, then the device is reset and the frame drawn.
  EXPECT_EQ(r.calls, (Calls{"Update", "Event:24",             //
                            "Update", "Event:24",             //
                            "Update", "Event:24", "Render"}));
  EXPECT_EQ(h.PresentCount(), 2u);
}

TEST(MainLoop, WakeHandsOnANullRecordNotTheLastOneAgain) {
  Record r;
  auto* app = new RecordingApp(r);
  app->onEvent = [](RecordingApp&, om::Event& e) {
    if (e.GetType() != om::kEventUser) return;
    if (e.Code() == 7) om::Event::Wake();  // a wake alone
    if (e.Code() == 8) {                    // a wake with a record
      om::Event::Wake();
      om::Event::PushRecord(Rec(om::kEventUser, 9));
    }
  };
  testsupport::AppHarness h(app);
  ASSERT_EQ(h.Start(), 0);
  om::Event::PushRecord(Rec(om::kEventUser, 7));
  h.RunFrames(1);
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[0], Rec(om::kEventUser, 7));
  EXPECT_EQ(r.events[1], om::EventRecord());  // the null record

  r.events.clear();
  om::Event::PushRecord(Rec(om::kEventUser, 8));
  h.RunFrames(1);
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[0], Rec(om::kEventUser, 8));
  EXPECT_EQ(r.events[1], Rec(om::kEventUser, 9));
  EXPECT_EQ(om::g_wakeCount, 0);
}

// ---------------------------------------------------------------- run control

TEST(RunControl, ClosesTheWindowAfterTheFramesAndSavesTheLastFrame) {
  Record r;
  auto* app = new RecordingApp(r);
  testsupport::AppHarness h(app);
  om::RunControl control(3, h.Folder().File("frame.png"));

  EXPECT_EQ(h.Run(100, &control), 0);
  // The close message goes out after pass 3 and is handled in pass 4.
  EXPECT_EQ(h.Passes(), 4);
  EXPECT_EQ(r.Count("Event:7"), 1);
  std::vector<uint8_t> png;
  ASSERT_TRUE(plat::ReadWholeFile(h.Folder().File("frame.png"), png));
  plat::Image image;
  ASSERT_TRUE(plat::DecodePng(png.data(), png.size(), image));
  testsupport::AppFrame frame;
  static_cast<plat::Image&>(frame) = image;
  EXPECT_EQ(frame.width, 800);
  EXPECT_EQ(frame.height, 600);
  EXPECT_TRUE(frame.IsUniform(0x000000));
}

TEST(RunControl, QuitsAnApplicationThatIgnoresTheClose) {
  Record r;
  auto* app = new RecordingApp(r);
  app->quitOnClose = false;
  testsupport::AppHarness h(app);
  om::RunControl control(2, "");

  EXPECT_EQ(h.Run(1000, &control), 0);
  EXPECT_EQ(h.Passes(), 2 + om::RunControl::kQuitGrace);
  EXPECT_TRUE(h.Logged(L"did not quit on the close message"));
  EXPECT_EQ(CallsFrom(r, "Shutdown"), (Calls{"Shutdown", "ShowExitMessage:1", "~"}));
}

TEST(RunControl, ReadsTheEnvironment) {
  struct Case {
    const char* frames;
    int64_t expected;
  };
  for (const Case& c : {Case{"12", 12}, Case{"abc", 0}, Case{"-3", 0}, Case{"0", 0}, Case{"5x", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.frames);
    ::setenv("THORNWALL_EXIT_AFTER_FRAMES", c.frames, 1);
    ::setenv("THORNWALL_SAVE_FRAME", "out.png", 1);
    const om::RunControl control = om::RunControl::FromEnvironment();
    EXPECT_EQ(control.ExitAfterFrames(), c.expected);
    EXPECT_EQ(control.SaveFramePath(), "out.png");
  }
  ::unsetenv("THORNWALL_EXIT_AFTER_FRAMES");
  ::unsetenv("THORNWALL_SAVE_FRAME");
  EXPECT_FALSE(om::RunControl::FromEnvironment().IsActive());
}

}  // namespace
