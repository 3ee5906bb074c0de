#include "platform/system/Thread.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/system/Debug.h"
#include "platform/system/Files.h"

namespace plat {

struct ThreadState {
  std::thread thread;
  std::atomic<bool> stop{false};
  std::atomic<bool> finished{false};
  std::atomic<int> exitCode{0};
  uint32_t id = 0;
  std::mutex joinMutex;
  bool joined = false;
  // Signalled once finished is set, for waits with a time limit.
  std::mutex doneMutex;
  std::condition_variable done;
  // A handle may be dropped without Join or Detach (even by the thread itself,
  // which holds the last reference while it ends): the thread is then let go.
  ~ThreadState() {
    if (thread.joinable()) thread.detach();
  }
};

namespace {

std::atomic<uint32_t> g_nextId{1};
std::atomic<bool> g_creationFails{false};
thread_local ThreadState* t_current = nullptr;
thread_local uint32_t t_id = 0;

}  // namespace

uint32_t GetCurrentThreadId() {
  if (t_id == 0) t_id = g_nextId.fetch_add(1);
  return t_id;
}

namespace {

// GetCurrentThreadId for the locks, inlined.
inline uint32_t CurrentId() {
  const uint32_t id = t_id;
  return id != 0 ? id : GetCurrentThreadId();
}

}  // namespace

void SetThreadCreationFails(bool fails) { g_creationFails.store(fails); }

ThreadHandle CreateThread(std::function<int()> fn, uint32_t* id) {
  if (g_creationFails.load()) return nullptr;
  auto state = std::make_shared<ThreadState>();
  state->id = g_nextId.fetch_add(1);
  // The thread keeps its own reference, so a handle may be dropped while it runs.
  try {
    state->thread = std::thread([state, fn = std::move(fn)]() {
      t_current = state.get();
      t_id = state->id;
      const int code = fn ? fn() : 0;
      state->exitCode.store(code);
      {
        std::lock_guard<std::mutex> lock(state->doneMutex);
        state->finished.store(true);
      }
      state->done.notify_all();
      t_current = nullptr;
    });
  } catch (...) {
    return nullptr;
  }
  if (id) *id = state->id;
  return state;
}

void RequestStop(const ThreadHandle& thread) {
  if (thread) thread->stop.store(true);
}

bool StopRequested() { return t_current && t_current->stop.load(); }

bool Join(const ThreadHandle& thread, int* exitCode) {
  if (!thread) return false;
  std::lock_guard<std::mutex> lock(thread->joinMutex);
  if (!thread->joined) {
    if (!thread->thread.joinable()) {
      // Detached: wait for the flag instead.
      while (!thread->finished.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
      if (thread->thread.get_id() == std::this_thread::get_id()) return false;
      thread->thread.join();
    }
    thread->joined = true;
  }
  if (exitCode) *exitCode = thread->exitCode.load();
  return true;
}

bool JoinFor(const ThreadHandle& thread, uint32_t milliseconds) {
  if (!thread || t_current == thread.get()) return false;
  std::unique_lock<std::mutex> lock(thread->doneMutex);
  return thread->done.wait_for(lock, std::chrono::milliseconds(milliseconds),
                               [&] { return thread->finished.load(); });
}

void Detach(const ThreadHandle& thread) {
  if (!thread) return;
  std::lock_guard<std::mutex> lock(thread->joinMutex);
  if (thread->thread.joinable()) thread->thread.detach();
}

bool IsFinished(const ThreadHandle& thread) { return thread && thread->finished.load(); }

namespace {

// The state of one recursive mutex, shared with the held-lock lists below.
// A lock or unlock that meets no other thread touches only the atomics: the
// owner is taken and given back with one atomic operation each, and the lock
// enters its holder's list once, not at every lock. Waiters sleep on the
// condition variable, and an unlock takes the std::mutex only when one waits.
struct LockState {
  std::atomic<uint32_t> owner{0};  // thread id of the holder, 0 when free
  std::atomic<int> depth{0};       // written by the holder only
  std::atomic<bool> abandoned{false};  // freed by a holder that ended without unlocking
  std::atomic<int> waiters{0};     // threads in the slow path of Lock
  // The thread whose held-lock list has this lock (0: none is known to). Set
  // by a taker only; a list that drops the lock clears it.
  std::atomic<uint32_t> listedBy{0};
  std::mutex m;  // the waiters' side only
  std::condition_variable cv;

  bool TryTake(uint32_t me) {
    uint32_t expected = 0;
    return owner.compare_exchange_strong(expected, me, std::memory_order_seq_cst, std::memory_order_relaxed);
  }
  // Blocks until me has taken the lock.
  [[gnu::noinline]] void TakeWaiting(uint32_t me) {
    waiters.fetch_add(1, std::memory_order_seq_cst);
    {
      std::unique_lock<std::mutex> lock(m);
      while (!TryTake(me)) cv.wait(lock);
    }
    waiters.fetch_sub(1, std::memory_order_relaxed);
  }
  // Frees the lock (depth already 0) and wakes a waiter, if any. The store
  // comes before the count is read (both sequentially consistent), and a
  // waiter holds m from its failed take until it sleeps, so none is missed.
  void Release(bool wakeAll) {
    owner.store(0, std::memory_order_seq_cst);
    if (waiters.load(std::memory_order_seq_cst) != 0) Wake(wakeAll);
  }
  [[gnu::noinline]] void Wake(bool wakeAll) {
    { std::lock_guard<std::mutex> lock(m); }
    if (wakeAll) {
      cv.notify_all();
    } else {
      cv.notify_one();
    }
  }
};

// The locks a thread has taken. When the thread ends, each one it still holds
// is freed and marked abandoned, so that the threads waiting for it go on.
// Entries stay after an unlock (the next lock by the same thread need not add
// it again) until the list grows to its limit: then only the locks this
// thread holds stay, and the limit becomes twice their number (16 at least).
struct HeldLocks {
  std::vector<std::weak_ptr<LockState>> locks;
  size_t limit = 16;

  void Add(const std::shared_ptr<LockState>& state, uint32_t me) {
    if (locks.size() >= limit) Compact(me);
    locks.push_back(state);
  }
  void Compact(uint32_t me) {
    std::vector<std::shared_ptr<LockState>> kept;
    for (const std::weak_ptr<LockState>& weak : locks) {
      std::shared_ptr<LockState> state = weak.lock();
      if (!state) continue;
      if (state->owner.load(std::memory_order_relaxed) == me) {
        kept.push_back(std::move(state));
      } else {
        // Dropped: the next lock by this thread adds it again.
        uint32_t listed = me;
        state->listedBy.compare_exchange_strong(listed, 0, std::memory_order_relaxed);
      }
    }
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    locks.assign(kept.begin(), kept.end());
    limit = std::max<size_t>(16, 2 * locks.size());
  }
  void Abandon(uint32_t me) {
    for (const std::weak_ptr<LockState>& weak : locks) {
      const std::shared_ptr<LockState> state = weak.lock();
      if (!state) continue;
      // A lock taken after this (by a later thread-end destructor) goes into
      // a new record.
      uint32_t listed = me;
      state->listedBy.compare_exchange_strong(listed, 0, std::memory_order_relaxed);
      if (state->owner.load(std::memory_order_relaxed) != me) continue;
      state->depth.store(0, std::memory_order_relaxed);
      state->abandoned.store(true, std::memory_order_relaxed);
      state->Release(true);
    }
  }
};

// The record must outlive everything that may lock while a thread or the
// process ends: a thread_local object would be destroyed before the
// thread's other thread_local objects (and, on the main thread, before the
// static objects) that may still lock in their destructors. So it lies on the
// heap, found through a plain pointer, and a thread-specific key frees it:
// key destructors run after the thread_local destructors. The main thread's
// record is never freed (the process ends with it).
thread_local HeldLocks* t_held = nullptr;

void AbandonHeldLocks(void* record) {
  auto* held = static_cast<HeldLocks*>(record);
  t_held = nullptr;
  held->Abandon(t_id);
  delete held;
}

pthread_key_t HeldLocksKey() {
  static const pthread_key_t key = [] {
    pthread_key_t made{};
    pthread_key_create(&made, AbandonHeldLocks);
    return made;
  }();
  return key;
}

HeldLocks& Held() {
  if (!t_held) {
    t_held = new HeldLocks();
    pthread_setspecific(HeldLocksKey(), t_held);
  }
  return *t_held;
}

void ReportAbandoned() {
  DebugOutput(L"RecursiveMutex::Lock() - obtained a lock abandoned by a thread that ended while holding it\n");
}

// Makes me the holder of a lock it has just taken: depth 1, in my list, and
// the abandonment reported. A lock that a thread's list drops is not held by
// that thread, and the list clears listedBy only from its own id: reading me
// there means the lock is in my list.
[[gnu::noinline]] void TookRarely(const std::shared_ptr<LockState>& state, uint32_t me) {
  if (state->listedBy.load(std::memory_order_relaxed) != me) {
    state->listedBy.store(me, std::memory_order_relaxed);
    Held().Add(state, me);
  }
  if (state->abandoned.load(std::memory_order_relaxed)) {
    state->abandoned.store(false, std::memory_order_relaxed);
    ReportAbandoned();
  }
}

inline void Took(const std::shared_ptr<LockState>& state, uint32_t me) {
  state->depth.store(1, std::memory_order_relaxed);
  if (state->listedBy.load(std::memory_order_relaxed) != me || state->abandoned.load(std::memory_order_relaxed))
    TookRarely(state, me);
}

[[gnu::noinline]] void ReportNotHeld() {
  DebugOutput(L"RecursiveMutex::Unlock() - ignored: the calling thread does not hold the lock\n");
}

}  // namespace

struct RecursiveMutex::Impl : LockState {};

RecursiveMutex::RecursiveMutex() : _impl(std::make_shared<Impl>()) {}
RecursiveMutex::~RecursiveMutex() = default;

void RecursiveMutex::Lock() {
  const uint32_t me = CurrentId();
  LockState& s = *_impl;
  if (s.owner.load(std::memory_order_relaxed) == me) {
    s.depth.store(s.depth.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return;
  }
  if (!s.TryTake(me)) s.TakeWaiting(me);
  Took(_impl, me);
}

bool RecursiveMutex::TryLock() {
  const uint32_t me = CurrentId();
  LockState& s = *_impl;
  if (s.owner.load(std::memory_order_relaxed) == me) {
    s.depth.store(s.depth.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return true;
  }
  if (!s.TryTake(me)) return false;
  Took(_impl, me);
  return true;
}

bool RecursiveMutex::Unlock() {
  const uint32_t me = CurrentId();
  LockState& s = *_impl;
  if (s.owner.load(std::memory_order_relaxed) != me) {
    ReportNotHeld();
    return false;
  }
  const int depth = s.depth.load(std::memory_order_relaxed) - 1;
  s.depth.store(depth, std::memory_order_relaxed);
  if (depth == 0) s.Release(false);
  return true;
}

bool RecursiveMutex::IsHeldByMe() const {
  // Only this thread makes the owner me, or stops it being me.
  return _impl->owner.load(std::memory_order_relaxed) == CurrentId();
}

int RecursiveMutex::Depth() const { return _impl->depth.load(std::memory_order_relaxed); }

InstanceLock CreateInstanceLock(const std::wstring& name) {
  InstanceLock result;
  std::string file;
  for (wchar_t c : name) {
    // Only a plain file name inside the runtime folder.
    const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
                       (c >= L'0' && c <= L'9') || c == L'_' || c == L'-' || c == L'.';
    file += plain ? static_cast<char>(c) : '_';
  }
  const std::string folder = GetRuntimeFolder();
  MakeDirectories(folder);
  // The fallback folder lies in /tmp under a name anyone can guess: use it only
  // when it is our own private folder, so that no other user can hold the lock
  // or point the lock file elsewhere.
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    DebugOutput(L"CreateInstanceLock() - the runtime folder is not a private folder of this user\n");
    return result;
  }
  const std::string path = folder + "/" + file + ".lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    DebugOutput(L"CreateInstanceLock() - cannot open the lock file\n");
    return result;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Another holder: answered as the system answers for an existing named mutex.
    result.fd = fd;
    result.lastError = ERROR_ALREADY_EXISTS_CODE;
    return result;
  }
  result.fd = fd;
  result.lastError = ERROR_SUCCESS_CODE;
  return result;
}

void ReleaseInstanceLock(InstanceLock& lock) {
  if (lock.fd >= 0) {
    if (lock.lastError == ERROR_SUCCESS_CODE) ::flock(lock.fd, LOCK_UN);
    ::close(lock.fd);
  }
  lock.fd = -1;
  lock.lastError = ERROR_SUCCESS_CODE;
}

}  // namespace plat
