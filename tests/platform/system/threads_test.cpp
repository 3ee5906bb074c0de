/*
 * Checks threads, the recursive mutex and the instance lock with real threads. A thread hands back
 * an int through Join and stops by polling StopRequested; the mutex counts its holder's locks,
 * refuses an Unlock from others and can be obtained again when its holder ends without unlocking.
 * Messages about such misuse are gathered through the debug sink, which refers to a local string
 * and so has to be removed before the test returns. The instance lock tests point XDG_RUNTIME_DIR
 * at a temporary folder and unset it afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Debug.h"
#include "platform/system/Thread.h"
#include "platform/system/Time.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ThreadsTest, RunsJoinsAndReportsItsCode) {
  uint32_t id = 0;
  plat::ThreadHandle t = plat::CreateThread([] { return 42; }, &id);
  ASSERT_TRUE(t);
  EXPECT_NE(id, 0u);
  int code = 0;
  EXPECT_TRUE(plat::Join(t, &code));
  EXPECT_EQ(code, 42);
  EXPECT_TRUE(plat::IsFinished(t));
  EXPECT_NE(plat::GetCurrentThreadId(), id);
}

TEST(ThreadsTest, StopIsCooperative) {
  std::atomic<bool> started{false};
  plat::ThreadHandle t = plat::CreateThread([&] {
    started = true;
    while (!plat::StopRequested()) plat::Sleep(1);
    return 7;
  });
  ASSERT_TRUE(t);
  while (!started) plat::Sleep(1);
  EXPECT_FALSE(plat::IsFinished(t));
  EXPECT_FALSE(plat::StopRequested());  // only inside the stopped thread
  plat::RequestStop(t);
  // Detaching cancels neither the stop request made before it nor the later Join, which still gets
  // the 7.
  plat::Detach(t);
  int code = 0;
  EXPECT_TRUE(plat::Join(t, &code));  // a detached thread can still be waited for
  EXPECT_EQ(code, 7);
}

TEST(ThreadsTest, InjectedCreationFailureGivesNoHandle) {
  // The switch applies beyond this one call, so it is turned off before the next thread is made.
  plat::SetThreadCreationFails(true);
  EXPECT_FALSE(plat::CreateThread([] { return 0; }));
  plat::SetThreadCreationFails(false);
  EXPECT_TRUE(plat::Join(plat::CreateThread([] { return 0; })));
}

TEST(ThreadsTest, DroppingAHandleLetsTheThreadRunOn) {
  std::atomic<bool> done{false};
  plat::CreateThread([&] {
    plat::Sleep(5);
    done = true;
    return 0;
  }).reset();
  while (!done) plat::Sleep(1);
  plat::Sleep(5);  // the thread has released the last reference by now
}

TEST(RecursiveMutexTest, HolderMayRelockAndOthersWaitForTheLastUnlock) {
  plat::RecursiveMutex m;
  m.Lock();
  m.Lock();
  EXPECT_EQ(m.Depth(), 2);
  EXPECT_TRUE(m.IsHeldByMe());
  std::atomic<bool> got{false};
  plat::ThreadHandle other = plat::CreateThread([&] {
    m.Lock();
    got = true;
    m.Unlock();
    return 0;
  });
  // Depth goes from 2 to 1, so the other thread must still be waiting after the sleep.
  m.Unlock();
  plat::Sleep(20);
  EXPECT_FALSE(got);  // one Lock is still held
  m.Unlock();
  plat::Join(other);
  EXPECT_TRUE(got);
  EXPECT_EQ(m.Depth(), 0);
}

TEST(RecursiveMutexTest, UnlockByANonHolderIsIgnoredAndLogged) {
  std::wstring log;
  plat::SetDebugSink([&](const std::wstring& text) { log += text; });
  plat::RecursiveMutex m;
  EXPECT_FALSE(m.Unlock());  // never locked
  m.Lock();
  bool otherResult = true;
  plat::Join(plat::CreateThread([&] {
    otherResult = m.Unlock();
    return 0;
  }));
  EXPECT_FALSE(otherResult);
  EXPECT_TRUE(m.IsHeldByMe());
  EXPECT_EQ(m.Depth(), 1);
  EXPECT_TRUE(m.Unlock());
  // The Unlock above was the last one, so the mutex is free and TryLock obtains it.
  EXPECT_FALSE(m.TryLock() == false);
  m.Unlock();
  plat::SetDebugSink(nullptr);
  EXPECT_NE(log.find(L"does not hold"), std::wstring::npos);
}

TEST(RecursiveMutexTest, ThreadsTakingTurnsNeverHoldItTogether) {
  plat::RecursiveMutex m;
  int counter = 0;  // guarded by m only
  constexpr int kThreads = 4, kRounds = 20000;
  std::atomic<int> passes{0};
  std::vector<plat::ThreadHandle> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.push_back(plat::CreateThread([&] {
      int mine = 0;
      for (int i = 0; i < kRounds; ++i) {
        // With kRounds at 20000, i % 3 is 0 in 6667 rounds. Those may fail and be skipped, so a
        // worker makes between 13333 and 20000 passes.
        if (i % 3 == 0) {
          if (!m.TryLock()) continue;
        } else {
          m.Lock();
        }
        m.Lock();  // again, as the holder
        // The read and the write are separate steps, so two holders at once could lose an
        // increment and the total below would come out short.
        const int seen = counter;
        counter = seen + 1;
        ++mine;
        m.Unlock();
        m.Unlock();
      }
      passes += mine;
      return 0;
    }));
  }
  for (int i = 0; i < kRounds; ++i) {
    m.Lock();
    ++counter;
    m.Unlock();
  }
  // Joining first makes sure that each worker has added its passes before the totals are compared.
  for (const plat::ThreadHandle& w : workers) plat::Join(w);
  EXPECT_EQ(counter, kRounds + passes.load());
  EXPECT_EQ(m.Depth(), 0);
  EXPECT_TRUE(m.TryLock());
  m.Unlock();
}

// A thread that has taken many locks, some of them gone, then ends holding
// one it had taken and let go before, abandons that one.
TEST(RecursiveMutexTest, ALockRetakenAfterManyOthersIsAbandonedWhenItsHolderEnds) {
  std::wstring log;
  plat::SetDebugSink([&](const std::wstring& text) { log += text; });
  plat::RecursiveMutex kept;
  plat::Join(plat::CreateThread([&] {
    kept.Lock();
    kept.Unlock();
    std::vector<std::unique_ptr<plat::RecursiveMutex>> others;
    for (int i = 0; i < 100; ++i) {
      others.push_back(std::make_unique<plat::RecursiveMutex>());
      others.back()->Lock();
      others.back()->Unlock();
      // For odd i, 50 of the 100 are destroyed here, and the rest go with the vector when the
      // lambda returns, so only kept outlives the thread.
      if (i % 2) others.back().reset();
    }
    kept.Lock();
    return 0;  // ends holding it
  }));
  const bool obtained = kept.TryLock();
  // Removed before the assertion, which returns from the test on failure and would leave the sink
  // with a dangling reference to log.
  plat::SetDebugSink(nullptr);
  ASSERT_TRUE(obtained);
  EXPECT_EQ(kept.Depth(), 1);
  EXPECT_NE(log.find(L"abandoned"), std::wstring::npos);
  kept.Unlock();
}

TEST(InstanceLockTest, SecondHolderIsToldItAlreadyExists) {
  testsupport::TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  plat::InstanceLock first = plat::CreateInstanceLock(L"OmbrelAppIsLoaded");
  EXPECT_GE(first.fd, 0);
  EXPECT_EQ(first.lastError, plat::ERROR_SUCCESS_CODE);
  plat::InstanceLock second = plat::CreateInstanceLock(L"OmbrelAppIsLoaded");
  EXPECT_EQ(second.lastError, plat::ERROR_ALREADY_EXISTS_CODE);
  plat::ReleaseInstanceLock(second);
  plat::ReleaseInstanceLock(first);
  plat::InstanceLock third = plat::CreateInstanceLock(L"OmbrelAppIsLoaded");
  EXPECT_EQ(third.lastError, plat::ERROR_SUCCESS_CODE);
  plat::ReleaseInstanceLock(third);
  // A name cannot leave the runtime folder.
  plat::InstanceLock odd = plat::CreateInstanceLock(L"../escape");
  // The slash has become an underscore, so the file lies inside dir.
  EXPECT_TRUE(dir.Exists(".._escape.lock"));
  plat::ReleaseInstanceLock(odd);
  unsetenv("XDG_RUNTIME_DIR");
}

TEST(InstanceLockTest, ASharedOrForeignRuntimeFolderIsNotUsed) {
  testsupport::TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  // Others may write the folder: they could hold the lock or plant the file.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
  plat::InstanceLock shared = plat::CreateInstanceLock(L"OmbrelAppIsLoaded");
  EXPECT_EQ(shared.fd, -1);
  // No lock is held, yet this is not reported as another instance: fd is -1 while lastError is
  // success.
  EXPECT_EQ(shared.lastError, plat::ERROR_SUCCESS_CODE);
  EXPECT_FALSE(dir.Exists("OmbrelAppIsLoaded.lock"));
  // Private again, so that only the link can be the reason for the next refusal.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0700), 0);
  // A lock file that is a link to somewhere else is not followed.
  ASSERT_TRUE(dir.Write("target", "keep"));
  ASSERT_EQ(::symlink(dir.File("target").c_str(), dir.File("OmbrelAppIsLoaded.lock").c_str()), 0);
  plat::InstanceLock linked = plat::CreateInstanceLock(L"OmbrelAppIsLoaded");
  EXPECT_EQ(linked.fd, -1);
  EXPECT_EQ(linked.lastError, plat::ERROR_SUCCESS_CODE);
  plat::ReleaseInstanceLock(linked);
  EXPECT_EQ(dir.Read("target"), "keep");
  unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
