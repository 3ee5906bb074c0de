// The debug output's log files: where they live, how runs rotate, and that
// the console stays quiet unless THORNWALL_DEBUG=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/system/Debug.h"
#include "platform/system/Files.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

using testsupport::ScopedEnv;

TEST(DebugLogTest, FolderFollowsXdgStateHomeThenHome) {
  {
    ScopedEnv state("XDG_STATE_HOME", "/var/state/");
    EXPECT_EQ(plat::DebugLogFolder(), "/var/state/Thornwall");
  }
  ScopedEnv home("HOME", "/home/someone");
  for (const char* state : {static_cast<const char*>(nullptr), "", "relative/path"}) {
    ScopedEnv s("XDG_STATE_HOME", state);
    EXPECT_EQ(plat::DebugLogFolder(), "/home/someone/.local/state/Thornwall") << (state ? state : "unset");
  }
  ScopedEnv noState("XDG_STATE_HOME", nullptr);
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(plat::DebugLogFolder(), "");
}

TEST(DebugLogTest, EachRunMovesTheKeptLogsOnAndDropsTheOldest) {
  testsupport::TempDir dir;
  const std::string folder = dir.Path();
  for (int run = 1; run <= plat::kDebugLogsKept + 2; ++run) {
    const std::string path = plat::RotateDebugLogs(folder);
    EXPECT_EQ(path, folder + "/debug.log");
    EXPECT_FALSE(plat::FileExists(path));
    WriteText(path, "run " + std::to_string(run));
  }
  const int last = plat::kDebugLogsKept + 2;
  for (int age = 0; age < plat::kDebugLogsKept; ++age)
    EXPECT_EQ(ReadText(folder + "/" + plat::DebugLogName(age)), "run " + std::to_string(last - age)) << age;
  EXPECT_FALSE(plat::FileExists(folder + "/" + plat::DebugLogName(plat::kDebugLogsKept)));
}

TEST(DebugLogTest, DefaultSinkWritesTheLogAndLeavesStderrQuiet) {
  ASSERT_EQ(std::getenv("THORNWALL_DEBUG"), nullptr) << "run without THORNWALL_DEBUG";
  // The test programs keep the state folder in a temporary folder.
  const std::string log = plat::DebugLogFolder() + "/debug.log";
  testing::internal::CaptureStderr();
  plat::DebugOutput(L"a line for the log only\n");
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_EQ(console.find("a line for the log only"), std::string::npos);
  EXPECT_NE(ReadText(log).find("a line for the log only\n"), std::string::npos);

  // Messages without a line feed each start a line of their own in the log.
  plat::DebugOutput(L"Channel::Allocate( channelCount = 32 )");
  plat::DebugOutput(L"Channel::Play() - started");
  plat::DebugOutput(L"");
  plat::DebugOutput(L"a whole line\n");
  plat::DebugOutput(L"the next one\n");
  EXPECT_NE(ReadText(log).find("\nChannel::Allocate( channelCount = 32 )\nChannel::Play() - started\n"
                               "a whole line\nthe next one\n"),
            std::string::npos);

  // What the sound libraries print themselves goes there too.
  testing::internal::CaptureStderr();
  {
    const plat::LibraryStderrToLog quiet;
    std::fputs("ALSA lib: cannot find card\n", stderr);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(ReadText(log).find("ALSA lib: cannot find card\n"), std::string::npos);
}

// A run's log while another process still writes the folder's debug.log (a
// second copy of the program): the logs are not moved, the run writes beside
// them; once the other log is closed, the next run rotates as usual.
TEST(DebugLogTest, ALogStillHeldByARunningCopyIsNotRotated) {
  testsupport::TempDir dir;
  const std::string folder = dir.Path();
  FILE* first = plat::OpenRunLog(folder);
  ASSERT_NE(first, nullptr);
  std::fputs("the running copy\n", first);
  std::fflush(first);

  FILE* second = plat::OpenRunLog(folder);
  ASSERT_NE(second, nullptr);
  std::fputs("the second copy\n", second);
  std::fclose(second);
  std::fputs("still the running copy\n", first);
  std::fflush(first);
  EXPECT_EQ(ReadText(folder + "/debug.log"), "the running copy\nstill the running copy\n");
  EXPECT_FALSE(plat::FileExists(folder + "/" + plat::DebugLogName(1)));
  EXPECT_EQ(ReadText(folder + "/" + plat::kOtherRunLogName), "the second copy\n");

  std::fclose(first);
  FILE* next = plat::OpenRunLog(folder);
  ASSERT_NE(next, nullptr);
  std::fclose(next);
  EXPECT_EQ(ReadText(folder + "/" + plat::DebugLogName(1)), "the running copy\nstill the running copy\n");
  EXPECT_EQ(ReadText(folder + "/debug.log"), "");
}

}  // namespace
