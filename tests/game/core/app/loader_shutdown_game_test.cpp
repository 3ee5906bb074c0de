// Shutdown while the loading thread is inside one of the unit readers, with
// the shipped content: the reader itself stops at its next picture (no item
// is counted after the stop was asked), the loader ends before its last step,
// Shutdown waits for it, and the table that was being read is left empty,
// never half filled.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/units/BugType.h"
#include "game/core/units/DefenseType.h"
#include "game/core/units/EnemyType.h"
#include "shell/util/Thread.h"
#include "tests/support/GameHarness.h"

namespace {

using testsupport::GameHarness;
using Clock = std::chrono::steady_clock;

// Whether any record of a table has been given its name (the readers name a
// kind before they read its pictures).
bool AnyDefenseNamed() {
  for (int32_t kind = 0; kind < DefenseType::kKinds; ++kind)
    if (!DefenseTypes()[kind].name.empty()) return true;
  return false;
}
bool AnyEnemyNamed() {
  for (int32_t id = 0; id < EnemyType::kCount; ++id)
    if (!EnemyType::Get(id)->name.empty()) return true;
  return false;
}
bool AnyBugNamed() {
  for (int32_t kind = 0; kind < BugType::kKinds; ++kind)
    if (!BugTypes()[kind].name.empty()) return true;
  return false;
}

struct Case {
  const char* reader;
  // Evaluated on the loading thread at each counted item: true once that
  // reader is under way.
  std::function<bool()> inside;
  const wchar_t* stopLine;
  // The tables read whole before it (they stay).
  bool defensesRead;
  bool enemiesRead;
};

class LoaderShutdown : public ::testing::TestWithParam<Case> {};

TEST_P(LoaderShutdown, StopsInsideTheReaderAndLeavesItsTableEmpty) {
  const Case& c = GetParam();
  GameHarness::Settings settings;
  settings.splash = false;
  GameHarness game(settings);

  std::atomic<bool> held{false};
  std::atomic<int32_t> heldAt{0};
  std::atomic<int32_t> lastDone{0};
  game.Game()->SetLoadProgressObserver([&](int32_t done) {
    lastDone = done;
    if (held || !c.inside()) return;
    heldAt = done;
    held = true;
    // The reader is inside its file: wait here for the stop request.
    const auto limit = Clock::now() + std::chrono::seconds(20);
    while (!om::Thread::StopRequested() && Clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });

  ASSERT_TRUE(game.Start());
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!held && game.LoaderRunning() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(held) << "the loader never got inside the " << c.reader << " reader";

  const auto start = Clock::now();
  EXPECT_EQ(game.Finish(), 0);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(Thornwall::kLoaderStopLimitMs));
  EXPECT_FALSE(game.Logged(L"did not stop within"));

  // Not one more picture once the stop was asked.
  EXPECT_EQ(lastDone.load(), heldAt.load());
  EXPECT_TRUE(game.Logged(c.stopLine)) << c.reader;
  EXPECT_TRUE(game.Logged(L"Thornwall::RunLoader() - stopped before step 11"));
  // No table holds part of its file: those read before stay whole, the one
  // cut short was emptied, the later ones were never read.
  EXPECT_EQ(AnyDefenseNamed(), c.defensesRead);
  EXPECT_EQ(AnyEnemyNamed(), c.enemiesRead);
  EXPECT_FALSE(AnyBugNamed());
}

INSTANTIATE_TEST_SUITE_P(
    UnitReaders, LoaderShutdown,
    ::testing::Values(Case{"defense", [] { return AnyDefenseNamed() && !AnyEnemyNamed(); },
                           L"xml\\Defenses.XML: stopped while reading", false, false},
                      Case{"enemy", [] { return AnyEnemyNamed() && !AnyBugNamed(); },
                           L"LoadEnemyTypes() - stopped while reading", true, false},
                      Case{"bug", [] { return AnyBugNamed(); }, L"xml\\Bugs.XML: stopped while reading", true, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.reader); });

}  // namespace
