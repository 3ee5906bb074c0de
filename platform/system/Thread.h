#pragma once
// Threads with a cooperative stop, and owner-tracked recursive mutexes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {

struct ThreadState;
using ThreadHandle = std::shared_ptr<ThreadState>;

// Starts a thread that runs fn at once. Null when the thread cannot be made
// (or when a test made creation fail). id receives the thread's id (never 0).
ThreadHandle CreateThread(std::function<int()> fn, uint32_t* id = nullptr);

// Asks the thread to stop: StopRequested() turns true inside it. Threads cannot
// be killed here; the thread's loop must read the flag.
void RequestStop(const ThreadHandle& thread);
// True inside a thread whose stop was requested.
bool StopRequested();
// Waits for the thread to end; true with its exit code when it did.
bool Join(const ThreadHandle& thread, int* exitCode = nullptr);
// Waits at most milliseconds for the thread to end (joined or detached); true
// when it has ended. False for no handle, and for the calling thread itself.
bool JoinFor(const ThreadHandle& thread, uint32_t milliseconds);
// Lets the thread run on unattended; the handle stays usable for queries.
void Detach(const ThreadHandle& thread);
bool IsFinished(const ThreadHandle& thread);

// Id of the calling thread (never 0).
uint32_t GetCurrentThreadId();

// Test hook: while set, CreateThread fails.
void SetThreadCreationFails(bool fails);

// A recursive mutex that knows its owner. The holder may lock again; each
// Unlock undoes one Lock. An Unlock by a thread that does not hold it is
// ignored and logged. A thread that ends while holding it abandons it: the
// next Lock or TryLock obtains it (depth 1, the ended holder's locks gone) and
// logs that it was abandoned.
class RecursiveMutex {
 public:
  RecursiveMutex();
  ~RecursiveMutex();
  RecursiveMutex(const RecursiveMutex&) = delete;
  RecursiveMutex& operator=(const RecursiveMutex&) = delete;

  void Lock();
  bool TryLock();
  // False (and nothing changes) when the caller is not the holder.
  bool Unlock();
  bool IsHeldByMe() const;
  // Lock depth of the holder (0 when free).
  int Depth() const;

 private:
  struct Impl;
  // Shared with the held-lock lists of the threads, which release what they
  // hold when they end.
  std::shared_ptr<Impl> _impl;
};

using CriticalSection = RecursiveMutex;

// The single-instance lock: flock on a 0600 file named after the lock in the
// user's runtime folder ($XDG_RUNTIME_DIR, else a per-user folder under /tmp).
// A folder that is not this user's own, or that others may write, is not used:
// the answer is then no lock (fd -1) and no error.
constexpr uint32_t ERROR_SUCCESS_CODE = 0;
constexpr uint32_t ERROR_ALREADY_EXISTS_CODE = 183;
struct InstanceLock {
  int fd = -1;             // -1 when the lock file could not be opened
  uint32_t lastError = 0;  // ERROR_ALREADY_EXISTS_CODE when another holder has it
};
InstanceLock CreateInstanceLock(const std::wstring& name);
void ReleaseInstanceLock(InstanceLock& lock);

}  // namespace plat
