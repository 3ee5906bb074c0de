// SIGINT and SIGTERM as the window's close box, and while a message box is up.
// Each test catches the signals before anything else runs in it, so that no
// thread without the blocked mask can take a signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/system/Debug.h"
#include "platform/system/QuitSignals.h"
#include "platform/window/Window.h"
#include "tests/support/HeadlessWindow.h"

namespace {

using testsupport::HeadlessWindow;
using testsupport::RecordingWindowProc;
using testsupport::TakeRecordedMessages;

bool WaitForPendingSignal() {
  for (int i = 0; i < 200 && !plat::QuitSignalPending(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return plat::QuitSignalPending();
}

int CountCloses() {
  int closes = 0;
  for (const auto& m : TakeRecordedMessages()) closes += m.message == plat::WMSG_CLOSE;
  return closes;
}

TEST(QuitSignalsTest, SigtermBecomesOneCloseOfTheMainWindow) {
  plat::CatchQuitSignals();
  HeadlessWindow w(RecordingWindowProc);
  TakeRecordedMessages();
  ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
  ASSERT_TRUE(WaitForPendingSignal());
  w.Pump();
  EXPECT_EQ(CountCloses(), 1);
  EXPECT_FALSE(plat::QuitSignalPending());
  w.Pump();  // taken once only
  EXPECT_EQ(CountCloses(), 0);
}

TEST(QuitSignalsDeathTest, SignalWhileAMessageBoxIsUpSavesAndEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        plat::CatchQuitSignals();
        plat::SetQuitNowHandler([] { plat::ConsoleLine("options saved"); });
        // The box never returns by itself: only the signal ends the wait.
        plat::SetMessageBoxHandler([](const std::wstring&, const std::wstring&, unsigned) {
          ::kill(::getpid(), SIGINT);
          for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
          return plat::IDOK;
        });
        plat::MessageBox(L"text", L"caption", plat::MB_OK);
      },
      testing::ExitedWithCode(0), "options saved");
}

TEST(QuitSignalsDeathTest, SecondSignalEndsAProgramThatDidNotQuit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        plat::CatchQuitSignals();
        plat::SetQuitNowHandler([] { plat::ConsoleLine("options saved"); });
        ::kill(::getpid(), SIGTERM);
        while (!plat::QuitSignalPending()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(::getpid(), SIGTERM);
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
      },
      testing::ExitedWithCode(0), "options saved");
}

}  // namespace
