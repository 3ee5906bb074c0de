// Recursive mutexes locked while a thread or the whole process ends: from a
// static object's destructor after the main thread's thread_local objects
// are gone, and from a worker's thread_local destructor. Under the sanitizers
// (tools/sanitize.sh) a write into freed memory is reported as well.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "platform/system/Debug.h"
#include "platform/system/Thread.h"

namespace {

// Seen by the compiler as reachable from anywhere, so that the checks on it
// are not folded away.
void* volatile g_probe = nullptr;

// Locks and unlocks in its destructor, which runs among the static
// destructors, after the main thread's thread_local objects are destroyed.
struct LocksAtExit {
  plat::RecursiveMutex& mutex;
  ~LocksAtExit() {
    // Freed memory of the size of one held-lock entry is handed out again
    // here: a record that was already destroyed would write into it.
    constexpr size_t kEntry = sizeof(std::weak_ptr<int>);
    auto* probe = static_cast<unsigned char*>(std::malloc(kEntry));
    std::memset(probe, 0x5A, kEntry);
    g_probe = probe;
    mutex.Lock();
    mutex.Lock();
    const bool held = mutex.IsHeldByMe() && mutex.Depth() == 2;
    mutex.Unlock();
    mutex.Unlock();
    bool untouched = true;
    for (size_t i = 0; i < kEntry; ++i) untouched = untouched && probe[i] == 0x5A;
    std::free(g_probe);
    std::fprintf(stderr, "at exit: %s%s\n", held && mutex.Depth() == 0 ? "locked and unlocked" : "lock failed",
                 untouched ? "" : ", and freed memory was written");
  }
};

TEST(ExitLocksTest, AStaticDestructorMayLockWhileTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [] {
    static plat::RecursiveMutex mutex;
    // The main thread has held a lock before, so it has a record of them.
    mutex.Lock();
    mutex.Unlock();
    static LocksAtExit locker{mutex};
    std::exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "at exit: locked and unlocked\n");
}

// Made in a worker before its first lock, so destroyed after the worker's
// own thread_local objects: it locks as the worker ends and does not unlock.
plat::RecursiveMutex* g_lockedAtThreadEnd = nullptr;
struct LocksAtThreadEnd {
  ~LocksAtThreadEnd() { g_lockedAtThreadEnd->Lock(); }
};
thread_local LocksAtThreadEnd t_locker;
const void* volatile g_touched = nullptr;

TEST(ExitLocksTest, ALockTakenByAThreadLocalDestructorIsAbandonedWhenTheThreadEnds) {
  plat::RecursiveMutex mutex;
  g_lockedAtThreadEnd = &mutex;
  std::wstring log;
  plat::SetDebugSink([&](const std::wstring& text) { log += text; });
  std::thread worker([&] {
    g_touched = &t_locker;  // made now, before the worker's first lock
    mutex.Lock();
    mutex.Unlock();
  });
  worker.join();
  // The worker ended holding it: the next lock obtains it.
  const bool obtained = mutex.TryLock();
  plat::SetDebugSink(nullptr);
  ASSERT_TRUE(obtained);
  EXPECT_EQ(mutex.Depth(), 1);
  EXPECT_NE(log.find(L"abandoned"), std::wstring::npos);
  mutex.Unlock();
}

}  // namespace
