#include "shell/util/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/system/Debug.h"

namespace {

using namespace std::chrono_literals;

// Waits (up to a generous limit) until the condition holds.
template <typename Condition>
bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class DebugCapture {
 public:
  DebugCapture() {
    _previous = plat::SetDebugSink([this](const std::wstring& text) {
      std::lock_guard<std::mutex> lock(_mutex);
      _text += text;
    });
  }
  ~DebugCapture() { plat::SetDebugSink(_previous); }
  std::wstring Text() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _text;
  }

 private:
  std::mutex _mutex;
  std::wstring _text;
  plat::DebugSink _previous;
};

// Returns at once with a result of its own.
class QuickThread : public om::Thread {
 public:
  int32_t Run() override {
    ++runs;
    SetResult(7);
    return 7;
  }
  std::atomic<int> runs{0};
};

// Runs until released, or until its stop is requested and then released.
// With holdEntry, the thread's entry waits before it marks itself running.
class GatedThread : public om::Thread {
 public:
  void SetRunning(bool running) override {
    if (running)
      while (holdEntry) std::this_thread::sleep_for(1ms);
    om::Thread::SetRunning(running);
  }
  int32_t Run() override {
    started = true;
    while (!release) {
      if (StopRequested()) sawStop = true;
      std::this_thread::sleep_for(1ms);
    }
    return 3;
  }
  std::atomic<bool> holdEntry{false};
  std::atomic<bool> started{false};
  std::atomic<bool> release{false};
  std::atomic<bool> sawStop{false};
};

TEST(ThreadTest, QuickRunIsSeenRunningThenFinished) {
  QuickThread thread;
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(thread.GetThreadId(), 0u);
  EXPECT_NE(thread.Start(), nullptr);
  EXPECT_NE(thread.GetThreadId(), 0u);
  ASSERT_TRUE(Eventually([&] { return !thread.IsRunning(); }));
  EXPECT_FALSE(thread.IsAlive());
  EXPECT_EQ(thread.GetResult(), 7);
  EXPECT_EQ(thread.runs, 1);

  // A finished thread starts a new run.
  EXPECT_NE(thread.Start(), nullptr);
  ASSERT_TRUE(Eventually([&] { return thread.runs == 2 && !thread.IsRunning(); }));
}

TEST(ThreadTest, RunningIsSetBeforeTheThreadBegins) {
  GatedThread thread;
  thread.holdEntry = true;
  plat::ThreadHandle first = thread.Start();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(thread.IsRunning());  // the entry has not run yet
  EXPECT_FALSE(thread.started);
  EXPECT_EQ(thread.Start(), nullptr);  // already running: nothing
  EXPECT_EQ(thread.GetHandle(), first);
  thread.holdEntry = false;
  ASSERT_TRUE(Eventually([&] { return thread.started.load(); }));
  EXPECT_EQ(thread.Start(), nullptr);
  EXPECT_EQ(thread.GetHandle(), first);
  thread.release = true;
  ASSERT_TRUE(Eventually([&] { return !thread.IsRunning(); }));
  EXPECT_EQ(thread.GetResult(), 0);  // Run stored nothing; Start cleared it
}

TEST(ThreadTest, BaseRunStoresZero) {
  om::Thread thread;
  thread.SetParams(L"ignored", L"too");
  ASSERT_NE(thread.Start(), nullptr);
  ASSERT_TRUE(Eventually([&] { return !thread.IsRunning(); }));
  EXPECT_EQ(thread.GetResult(), 0);
}

// A gated run that stores a result of its own once released.
class LateResultThread : public GatedThread {
 public:
  int32_t Run() override {
    GatedThread::Run();
    SetResult(9);
    return 9;
  }
};

TEST(ThreadTest, TerminateAsksTheRunToStop) {
  LateResultThread thread;
  ASSERT_NE(thread.Start(), nullptr);
  ASSERT_TRUE(Eventually([&] { return thread.started.load(); }));
  thread.Terminate();
  EXPECT_EQ(thread.GetResult(), -1);
  EXPECT_EQ(thread.GetHandle(), nullptr);
  EXPECT_EQ(thread.GetThreadId(), 0u);
  EXPECT_TRUE(thread.IsRunning());  // left as it was
  ASSERT_TRUE(Eventually([&] { return thread.sawStop.load(); }));
  EXPECT_FALSE(thread.Wait(0));  // the let-go thread can still be waited for
  thread.release = true;
  EXPECT_TRUE(thread.Wait(10000));
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(thread.GetResult(), -1);  // the late result of the run is ignored

  thread.Terminate();  // no handle: nothing
  EXPECT_EQ(thread.GetResult(), -1);
}

TEST(ThreadTest, FailedCreationIsNotLeftRunning) {
  DebugCapture capture;
  QuickThread thread;
  plat::SetThreadCreationFails(true);
  plat::ThreadHandle handle = thread.Start();
  plat::SetThreadCreationFails(false);
  EXPECT_EQ(handle, nullptr);
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(thread.GetResult(), -1);
  EXPECT_EQ(thread.GetHandle(), nullptr);
  EXPECT_NE(capture.Text().find(L"Thread::Start()"), std::wstring::npos);

  // The owner may simply try again.
  EXPECT_NE(thread.Start(), nullptr);
  ASSERT_TRUE(Eventually([&] { return !thread.IsRunning(); }));
  EXPECT_EQ(thread.GetResult(), 7);
}

TEST(ThreadTest, DestroyingAFinishedThreadIsQuiet) {
  auto thread = std::make_unique<QuickThread>();
  ASSERT_NE(thread->Start(), nullptr);
  ASSERT_TRUE(Eventually([&] { return !thread->IsRunning(); }));
  thread.reset();
  om::Thread never_started;
  SUCCEED();
}

// Runs until its stop is requested (or, with ignoreStop, until released), then
// marks itself and the caller's flag done.
class StoppableThread : public om::Thread {
 public:
  explicit StoppableThread(std::atomic<bool>& ended) : _ended(ended) {}
  int32_t Run() override {
    started = true;
    while (ignoreStop ? !release.load() : !StopRequested()) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(5ms);
    SetResult(4);
    _ended = true;
    return 4;
  }
  std::atomic<bool> started{false};
  std::atomic<bool> ignoreStop{false};
  static std::atomic<bool> release;

 private:
  std::atomic<bool>& _ended;
};
std::atomic<bool> StoppableThread::release{false};

TEST(ThreadTest, DestroyingARunningThreadStopsAndWaitsForIt) {
  std::atomic<bool> ended{false};
  auto* thread = new StoppableThread(ended);
  ASSERT_NE(thread->Start(), nullptr);
  ASSERT_TRUE(Eventually([&] { return thread->started.load(); }));
  EXPECT_FALSE(thread->Wait(0));
  delete thread;
  EXPECT_TRUE(ended);  // the run was over before the object went

  // Also after Terminate let the thread go.
  ended = false;
  thread = new StoppableThread(ended);
  ASSERT_NE(thread->Start(), nullptr);
  ASSERT_TRUE(Eventually([&] { return thread->started.load(); }));
  thread->Terminate();
  delete thread;
  EXPECT_TRUE(ended);
}

TEST(ThreadTest, AThreadIgnoringItsStopKeepsItsObject) {
  DebugCapture capture;
  std::atomic<bool> ended{false};
  auto* thread = new StoppableThread(ended);
  thread->ignoreStop = true;
  thread->SetStopWait(20);
  ASSERT_NE(thread->Start(), nullptr);
  ASSERT_TRUE(Eventually([&] { return thread->started.load(); }));
  delete thread;  // the thread runs on: its object's memory is kept for it
  EXPECT_FALSE(ended);
  EXPECT_NE(capture.Text().find(L"Thread::~Thread()"), std::wstring::npos);
  StoppableThread::release = true;
  EXPECT_TRUE(Eventually([&] { return ended.load(); }));
  std::this_thread::sleep_for(5ms);  // the entry's last write into the object
  StoppableThread::release = false;
}

// Locks the mutex on another thread; the future is ready once it holds it.
std::future<void> LockElsewhere(om::Mutex& mutex, std::atomic<bool>& release) {
  return std::async(std::launch::async, [&mutex, &release] {
    mutex.Lock();
    while (!release) std::this_thread::sleep_for(1ms);
    mutex.Unlock();
  });
}

TEST(MutexTest, DoesNothingBeforeCreate) {
  om::Mutex mutex;
  EXPECT_FALSE(mutex.IsCreated());
  mutex.Lock();
  EXPECT_EQ(mutex.GetLockCount(), 0);
  mutex.Unlock();
  mutex.Destroy();
  EXPECT_FALSE(mutex.IsHeldByMe());
}

TEST(MutexTest, ReentrantForItsHolder) {
  om::Mutex mutex;
  mutex.Create();
  mutex.Lock();
  mutex.Lock();
  EXPECT_EQ(mutex.GetLockCount(), 2);
  EXPECT_TRUE(mutex.IsHeldByMe());

  std::atomic<bool> obtained{false};
  auto other = std::async(std::launch::async, [&] {
    mutex.Lock();
    obtained = true;
    mutex.Unlock();
  });
  mutex.Unlock();
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(obtained);  // one Lock is still not undone
  mutex.Unlock();
  ASSERT_EQ(other.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(obtained);
  EXPECT_EQ(mutex.GetLockCount(), 0);
}

TEST(MutexTest, StrayUnlocksAreIgnoredAndLogged) {
  DebugCapture capture;
  om::Mutex mutex;
  mutex.Create();
  mutex.Unlock();  // never locked
  EXPECT_EQ(mutex.GetLockCount(), 0);

  std::atomic<bool> release{false};
  auto holder = LockElsewhere(mutex, release);
  ASSERT_TRUE(Eventually([&] { return mutex.GetLockCount() == 1; }));
  mutex.Unlock();  // not the holder: the holder's count stays
  EXPECT_EQ(mutex.GetLockCount(), 1);
  EXPECT_FALSE(mutex.IsHeldByMe());
  EXPECT_NE(capture.Text().find(L"Mutex::Unlock()"), std::wstring::npos);

  release = true;
  ASSERT_EQ(holder.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(mutex.GetLockCount(), 0);
  mutex.Lock();  // free again after the holder's own Unlock
  EXPECT_TRUE(mutex.IsHeldByMe());
  mutex.Unlock();
}

TEST(MutexTest, TheNextLockerObtainsAMutexAbandonedByAnEndedHolder) {
  DebugCapture capture;
  om::Mutex mutex;
  mutex.Create();
  std::atomic<bool> holding{false};
  auto waiter = std::async(std::launch::async, [&] {
    while (!holding) std::this_thread::sleep_for(1ms);
    mutex.Lock();  // waits until the holder has ended
    const int count = mutex.GetLockCount();
    mutex.Unlock();
    return count;
  });
  std::thread holder([&] {
    mutex.Lock();
    mutex.Lock();
    holding = true;
    std::this_thread::sleep_for(20ms);
  });  // ends holding two locks
  holder.join();
  ASSERT_EQ(waiter.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(waiter.get(), 1);
  EXPECT_NE(capture.Text().find(L"abandoned"), std::wstring::npos);
  EXPECT_EQ(mutex.GetLockCount(), 0);
  mutex.Lock();
  EXPECT_TRUE(mutex.IsHeldByMe());
  mutex.Unlock();
}

TEST(MutexTest, DestroyReleasesTheCallersLocks) {
  om::Mutex mutex;
  mutex.Create();
  mutex.Lock();
  mutex.Lock();
  mutex.Destroy();
  EXPECT_FALSE(mutex.IsCreated());
  EXPECT_EQ(mutex.GetLockCount(), 0);
  mutex.Create();
  std::atomic<bool> release{true};
  auto other = LockElsewhere(mutex, release);
  ASSERT_EQ(other.wait_for(10s), std::future_status::ready);
}

}  // namespace
