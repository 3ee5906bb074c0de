/*
 * Checks the debug text stream, the error boxes, the random integer helper and the Windows version
 * lookup by watching what they hand to the platform layer. Two recorder classes put their own hook
 * in place when built and put the former one back when destroyed, so a test creates them before
 * the calls it wants to see and reads the results while they still live. Random tests reseed the
 * generator to make its draws repeat. The version test feeds made-up records to the classifier,
 * since the running system has none.
 */
#include "shell/util/DebugStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/system/Debug.h"
#include "platform/system/Random.h"
#include "shell/util/FatalError.h"
#include "shell/util/Random.h"
#include "shell/util/StringUtil.h"
#include "shell/util/WindowsVersion.h"

namespace {

// Collects every piece sent to the debug output while it lives.
class DebugCapture {
 public:
  DebugCapture() {
    // The hook holds a pointer to this object, so it must be gone before the object is. Captures
    // that overlap have to end in reverse order, or an older hook is put back too late.
    _previous = plat::SetDebugSink([this](const std::wstring& text) {
      std::lock_guard<std::mutex> lock(_mutex);
      _pieces.push_back(text);
    });
  }
  // The destructor body runs before the members are destroyed, so the sink is replaced while the
  // mutex and the vector it uses still exist.
  ~DebugCapture() { plat::SetDebugSink(_previous); }
  std::vector<std::wstring> Pieces() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Returned by value under the lock, so the caller's copy stays steady even if another thread
    // sends more text.
    return _pieces;
  }

 private:
  std::mutex _mutex;
  std::vector<std::wstring> _pieces;
  plat::DebugSink _previous;
};

struct BoxCall {
  std::wstring text, caption;
  unsigned flags = 0;
};

// Records message boxes and answers with a chosen button.
class BoxRecorder {
 public:
  explicit BoxRecorder(int answer) {
    _previous = plat::SetMessageBoxHandler(
        [this, answer](const std::wstring& text, const std::wstring& caption, unsigned flags) {
          // No lock is taken here, unlike in the debug capture, so the boxes must come from the
          // thread that reads the calls.
          calls.push_back({text, caption, flags});
          return answer;
        });
  }
  ~BoxRecorder() { plat::SetMessageBoxHandler(_previous); }
  std::vector<BoxCall> calls;

 private:
  plat::MessageBoxHandler _previous;
};

// Neither way of ending an untouched stream may send anything, not even the line feed the
// destructor adds after text.
TEST(DebugStreamTest, EmptyStreamSendsNothing) {
  DebugCapture capture;
  { om::DebugStream stream; }
  { om::DebugStream stream; stream.Flush(); }
  EXPECT_TRUE(capture.Pieces().empty());
}

TEST(DebugStreamTest, DestructorEndsTheLine) {
  DebugCapture capture;
  // The unnamed stream dies at the end of this statement, so its text has arrived before the next
  // line looks. Text and line feed come as one piece.
  om::DebugStream() << "SoundPlayer::PlayIndex() - Index " << 3;
  EXPECT_EQ(capture.Pieces(), std::vector<std::wstring>{L"SoundPlayer::PlayIndex() - Index 3\n"});
}

TEST(DebugStreamTest, FlushSendsTextAsItStands) {
  DebugCapture capture;
  {
    om::DebugStream stream;
    stream << L"abc";
    stream.Flush();
    // Flush also empties the buffer. That is why the destructor then adds neither a second piece
    // nor a line feed.
    EXPECT_EQ(stream.Text(), L"");
  }
  EXPECT_EQ(capture.Pieces(), std::vector<std::wstring>{L"abc"});
}

TEST(DebugStreamTest, FlushAndResetKeepsTheStreamUsable) {
  DebugCapture capture;
  {
    om::DebugStream stream;
    stream << "one";
    // The call returns the stream, so insertion can go on in the same statement. Its argument does
    // not show up in the output, and "two" gets its line feed from the destructor.
    stream.FlushAndReset(123) << "two";
  }
  EXPECT_EQ(capture.Pieces(), (std::vector<std::wstring>{L"one", L"two\n"}));
}

TEST(DebugStreamTest, InsertionFormats) {
  // Taking the value by copy turns string literals into plain character pointers, so those
  // overloads are the ones tested. The text must be read before Flush, which clears it.
  auto text = [](auto value) {
    om::DebugStream stream;
    stream << value;
    std::wstring result = stream.Text();
    stream.Flush();
    return result;
  };
  DebugCapture capture;  // keeps the flushed text out of the test log
  EXPECT_EQ(text(om::Point(3, -4)), L"3,-4");
  EXPECT_EQ(text(om::Rect(1, 2, 30, 40)), L"1,2,30,40");
  // Addresses are padded to at least eight hex digits but never cut: 0x2a gains six zeros, while
  // the twelve digits of the next one all stay.
  EXPECT_EQ(text(reinterpret_cast<const void*>(uintptr_t{0x2a})), L"0x0000002a");
  EXPECT_EQ(text(reinterpret_cast<int*>(uintptr_t{0x123456789abcULL})), L"0x123456789abc");
  EXPECT_EQ(text(nullptr), L"0x00000000");
  EXPECT_EQ(text(-17), L"-17");
  // Floating values show six significant digits without trailing zeros, so 1234567.0 turns into
  // 1.23457e+06 and 2.0 into 2.
  EXPECT_EQ(text(0.1), L"0.1");
  EXPECT_EQ(text(1234567.0), L"1.23457e+06");
  EXPECT_EQ(text(0.5f), L"0.5");
  EXPECT_EQ(text(2.0), L"2");
  // The byte 0xE9 must become the character 0xE9. Widening it as a signed char would give a
  // different, negative-based value.
  EXPECT_EQ(text("caf\xE9"), (std::wstring{L'c', L'a', L'f', wchar_t(0xE9)}));
  EXPECT_EQ(text(std::string("narrow")), L"narrow");
  EXPECT_EQ(text(std::wstring(L"wide")), L"wide");
  EXPECT_EQ(text(L"literal"), L"literal");
  EXPECT_EQ(text(static_cast<const wchar_t*>(nullptr)), L"");
  EXPECT_EQ(text(L'x'), L"x");
  // Too large for int32: passed through a signed 32-bit value it would print as -294967296.
  EXPECT_EQ(text(4000000000u), L"4000000000");
  EXPECT_EQ(text(size_t{12}), L"12");
  EXPECT_EQ(text(int64_t{-5000000000LL}), L"-5000000000");
  EXPECT_EQ(text(true), L"1");
  EXPECT_EQ(text("Item %s not found"), L"Item %s not found");  // placeholders stay
  om::DebugStream stream;
  stream << "a" << 1 << L"b" << om::Point(2, 3);
  EXPECT_EQ(stream.Text(), L"a1b2,3");
  stream.Flush();
}

TEST(DebugStreamTest, DebugOutAddsNoLineFeed) {
  DebugCapture capture;
  om::DebugOut(L"plain");
  EXPECT_EQ(capture.Pieces(), std::vector<std::wstring>{L"plain"});
}

TEST(DebugStreamTest, ErrorBoxShowsAFatalErrorBoxAndReturns) {
  DebugCapture capture;
  BoxRecorder boxes(plat::IDOK);
  EXPECT_EQ(om::ErrorBox(L"Assets loaded. Click OK to continue."), plat::IDOK);
  // Stops the test here if no box was shown, since the next lines index the first call.
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, L"Assets loaded. Click OK to continue.");
  EXPECT_EQ(boxes.calls[0].caption, L"Fatal Error");
  EXPECT_TRUE(boxes.calls[0].flags & plat::MB_ICONERROR);
  // The message also goes to the debug output, without a line feed.
  EXPECT_EQ(capture.Pieces(), std::vector<std::wstring>{L"Assets loaded. Click OK to continue."});
}

// The failing call runs in a child process, and the parent sees just its exit code and stderr.
// Hooks set in the parent could not report back, so the lambda installs its own and prints from
// them.
TEST(DebugStreamDeathTest, FatalErrorEndsTheProcessWithMinusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto fail = [] {
    // Inside the child: report what reached the sink and the box on stderr.
    plat::SetDebugSink([](const std::wstring& text) {
      std::fprintf(stderr, "SINK[%s]", om::ToNarrow(text).c_str());
      std::fflush(stderr);
    });
    plat::SetMessageBoxHandler([](const std::wstring& text, const std::wstring& caption,
                                  unsigned flags) {
      // Masking leaves the icon bits alone, so other flags in the box style cannot change the
      // printed 16.
      std::fprintf(stderr, "BOX[%s|%s|%u]", om::ToNarrow(text).c_str(),
                   om::ToNarrow(caption).c_str(), flags & plat::MB_ICONERROR);
      std::fflush(stderr);
      return plat::IDOK;
    });
    om::FatalError(L"Intialization failed. Try re-installing.");
  };
  // An exit status keeps its low eight bits, so -1 arrives as 255. The two patterns join into one,
  // which also demands that the debug text comes directly before the box.
  EXPECT_EXIT(fail(), testing::ExitedWithCode(255),
              "SINK\\[Intialization failed. Try re-installing.\\]"
              "BOX\\[Intialization failed. Try re-installing.\\|Fatal Error\\|16\\]");
}

// Both bounds can be drawn and may come in either order. From -3 to 2 there are 2 + 3 + 1 = 6
// values, and 2000 draws from a fixed seed must hit each of them.
TEST(RandomIntTest, CoversTheWholeRangeEitherWayRound) {
  plat::SRand(1);
  for (auto [a, b] : {std::pair{5, 1}, std::pair{1, 5}, std::pair{-3, 2}}) {
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
      const int32_t v = om::RandomInt(a, b);
      ASSERT_GE(v, std::min(a, b));
      ASSERT_LE(v, std::max(a, b));
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), size_t(std::max(a, b) - std::min(a, b) + 1)) << a << ".." << b;
  }
  for (int i = 0; i < 100; ++i) ASSERT_EQ(om::RandomInt(7, 7), 7);
}

TEST(RandomIntTest, ScalesOneDrawOfTheGenerator) {
  plat::SRand(99);
  std::vector<int> draws;
  for (int i = 0; i < 50; ++i) draws.push_back(plat::Rand());
  plat::SRand(99);
  // Replays the recorded draws, so each call must use exactly one. A draw of 16384 gives 10 + 50 =
  // 60, and 32767 gives 10 + 99 = 109, the upper bound.
  for (int r : draws) ASSERT_EQ(om::RandomInt(10, 109), 10 + r * 100 / 32768);
  // The full 32-bit range does not overflow.
  for (int i = 0; i < 1000; ++i) om::RandomInt(INT32_MIN, INT32_MAX);
  plat::SRand(5);
  const int r = plat::Rand();
  plat::SRand(5);
  // The span is 2 to the 32nd, too big for 32 bits, hence the double and the 64-bit sum. One step
  // of the draw moves the result by 131072.
  EXPECT_EQ(om::RandomInt(INT32_MAX, INT32_MIN),
            int64_t{INT32_MIN} + int64_t(r * 4294967296.0 / 32768.0));
}

TEST(SystemUtilTest, WindowsVersion) {
  // This system keeps no version record.
  EXPECT_EQ(om::GetWindowsVersion(), 0);
  EXPECT_EQ(om::GetWindowsVersionName(), L"Version Undefined");

  // Rows are platform, major, minor, service pack text, then the expected code and name. A
  // combination without an entry gives code 0 and the undefined name, as 6.1 does on platform 2.
  // The blank in the service pack text matters: " A " selects 98 SE, while "A" stays plain 98.
  struct Case {
    unsigned platform, major, minor;
    const wchar_t* csd;
    int32_t code;
    const wchar_t* name;
  } cases[] = {
      {0, 3, 1, L"", 1, L"Microsoft Win32s"},
      {1, 4, 0, L" B", 3, L"Microsoft Windows 95 OSR2"},
      {1, 4, 0, L" C", 3, L"Microsoft Windows 95 OSR2"},
      {1, 4, 0, L"", 2, L"Microsoft Windows 95"},
      {1, 4, 10, L" A ", 5, L"Microsoft Windows 98 SE"},
      {1, 4, 10, L"A", 4, L"Microsoft Windows 98"},
      {1, 4, 90, L"", 6, L"Microsoft Windows Millennium Edition"},
      {1, 5, 0, L"", 0, L"Version Undefined"},
      {2, 4, 0, L"", 7, L"Microsoft Windows NT"},
      {2, 5, 0, L"", 8, L"Microsoft Windows 2000"},
      {2, 5, 1, L"", 9, L"Microsoft Windows XP"},
      {2, 5, 2, L"", 10, L"Microsoft Windows Server 2003"},
      {2, 6, 0, L"", 11, L"Microsoft Windows Vista"},
      {2, 6, 1, L"", 0, L"Version Undefined"},
      {3, 1, 0, L"", 0, L"Version Undefined"},
  };
  for (const Case& c : cases) {
    plat::VersionInfo info;
    info.platformId = c.platform;
    info.major = c.major;
    info.minor = c.minor;
    info.servicePack = c.csd;
    // Fresh for each row, so a name left from the row before cannot pass.
    std::wstring name;
    EXPECT_EQ(om::ClassifyWindowsVersion(info, &name), c.code)
        << c.platform << " " << c.major << "." << c.minor;
    EXPECT_EQ(name, c.name);
  }
}

}  // namespace
