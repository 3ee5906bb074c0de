/*
 * Checks small services that act on the whole process: random numbers, clocks, debug output,
 * message boxes, leaving the process, opening web addresses and loading modules. Several tests
 * install a replacement such as a virtual clock, a sink, a handler or a fake module, look at what
 * reaches it, and take it out again, as it would otherwise stay in force for the tests that
 * follow.
 */
#include <gtest/gtest.h>

#include "platform/system/Debug.h"
#include "platform/system/Random.h"
#include "platform/system/System.h"
#include "platform/system/Time.h"

namespace {

TEST(RandomTest, FollowsTheClassicSequenceFromSeedOne) {
  plat::SRand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(plat::Rand(), value);
  plat::SRand(1);
  EXPECT_EQ(plat::Rand(), 41);
  for (int i = 0; i < 10000; ++i) {
    const int v = plat::Rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, plat::RAND_MAX_VALUE);
  }
}

TEST(TimeTest, VirtualClockMovesOnlyWhenAdvanced) {
  plat::VirtualClock::Install(500000);
  EXPECT_EQ(plat::GetTickCount(), 500000u);
  const int64_t c0 = plat::QueryPerformanceCounter();
  // Under the virtual clock Sleep does not move the time, so the tick count below is unchanged;
  // only the Advance calls move it.
  plat::Sleep(2);
  EXPECT_EQ(plat::GetTickCount(), 500000u);
  plat::VirtualClock::AdvanceMs(16);
  EXPECT_EQ(plat::GetTickCount(), 500016u);
  EXPECT_EQ(plat::QueryPerformanceCounter() - c0, 16 * plat::QueryPerformanceFrequency() / 1000);
  // One nanosecond short of a millisecond, so the tick count stays at 500016.
  plat::VirtualClock::AdvanceNs(999999);
  EXPECT_EQ(plat::GetTickCount(), 500016u);
  plat::VirtualClock::Uninstall();
  EXPECT_FALSE(plat::VirtualClock::Installed());
  EXPECT_GT(plat::GetTickCount(), 0u);
  // 5 - 0xFFFFFFFB is 10 modulo 2^32: five ticks up to the wrap and five after it.
  EXPECT_EQ(plat::TickDiff(5u, 0xFFFFFFFBu), 10);  // wrap-safe
}

TEST(DebugTest, SinkReceivesTextAndMessageBoxesFallBackToStderr) {
  std::wstring got;
  plat::SetDebugSink([&](const std::wstring& t) { got += t; });
  plat::DebugOutput(L"caf\u00e9 ");
  plat::DebugOutput(L"ok");
  // The sink holds a reference to got, so it is removed before that string goes away.
  plat::SetDebugSink(nullptr);
  EXPECT_EQ(got, L"caf\u00e9 ok");
  EXPECT_EQ(plat::ToUtf8(L"caf\u00e9\u20ac"), "caf\xc3\xa9\xe2\x82\xac");
  // No handler is set here, so the call returns IDOK by itself instead of waiting for an answer.
  EXPECT_EQ(plat::MessageBox(L"text", L"Fatal Error", plat::MB_OK | plat::MB_ICONERROR), plat::IDOK);
  std::wstring caption;
  plat::SetMessageBoxHandler([&](const std::wstring&, const std::wstring& c, unsigned) {
    caption = c;
    return plat::IDCANCEL;
  });
  EXPECT_EQ(plat::MessageBox(L"t", L"Notice", plat::MB_OKCANCEL), plat::IDCANCEL);
  plat::SetMessageBoxHandler(nullptr);
  EXPECT_EQ(caption, L"Notice");
}

TEST(DebugTest, ExitProcessRunsFlushesAndEndsWithTheCode) {
  // EXPECT_EXIT runs the block in a child process. An exit status keeps only the low eight bits,
  // so -1 arrives as 255.
  EXPECT_EXIT(
      {
        plat::AtExitFlush([] { std::fputs("flushed\n", stderr); });
        plat::ExitProcess(-1);
      },
      ::testing::ExitedWithCode(255), "flushed");
}

TEST(SystemTest, OnlyPlainWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool safe;
  } cases[] = {
      {"http://example.org/", true},   {"HTTPS://example.org/a?b=c", true},
      {"file:///etc/passwd", false},   {"javascript:alert(1)", false},
      {"http://", false},              {"http://a b", false},
      {"http://a\nb", false},          {"-http://x", false},
      {"ftp://example.org", false},    {"", false},
  };
  std::vector<std::string> opened;
  plat::SetOpenUrlHandler([&](const std::string& u) { opened.push_back(u); });
  for (const Case& c : cases) {
    EXPECT_EQ(plat::IsSafeURL(c.url), c.safe) << c.url;
    EXPECT_EQ(plat::OpenURL(c.url), c.safe) << c.url;
  }
  plat::SetOpenUrlHandler(nullptr);
  EXPECT_EQ(opened.size(), 2u);
}

int FakeEntry() { return 101; }

TEST(SystemTest, FakeModulesAreFoundBeforeTheLoader) {
  plat::RegisterFakeModule("ombrelflash.dll", {{"CreateFlashCommunicator", reinterpret_cast<void*>(&FakeEntry)}});
  // Registered in lower case and asked for in mixed case: the name is matched without regard to
  // case.
  plat::ModuleHandle module = plat::LoadLibrary("OmbrelFlash.DLL");
  ASSERT_NE(module, nullptr);
  auto fn = reinterpret_cast<int (*)()>(plat::GetProcAddress(module, "CreateFlashCommunicator"));
  ASSERT_NE(fn, nullptr);
  EXPECT_EQ(fn(), 101);
  EXPECT_EQ(plat::GetProcAddress(module, "Other"), nullptr);
  plat::FreeLibrary(module);
  plat::UnregisterFakeModule("ombrelflash.dll");
  EXPECT_EQ(plat::LoadLibrary("nosuchlibrary.dll"), nullptr);  // no libnosuchlibrary.so beside the test
  plat::VersionInfo info;
  EXPECT_FALSE(plat::GetVersionInfo(info));
  EXPECT_TRUE(plat::IsHeadless());  // the test harness always runs headless
}

}  // namespace
