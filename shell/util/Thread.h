#pragma once
// The base of worker threads: derive, override Run, call Start, poll IsRunning.
// Threads here cannot be killed: Terminate asks the thread to stop, and a long
// Run loop reads StopRequested() and returns when it turns true.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/system/Thread.h"
#include "shell/util/Mutex.h"

namespace om {

class Thread {
 public:
  Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  // When the thread still has a handle: asks it to stop and lets it go; does
  // not wait for it. The owner must stop its worker before destroying it.
  virtual ~Thread();

  virtual int32_t GetResult() const;
  virtual bool IsAlive() const;  // the running flag
  virtual uint32_t GetThreadId() const;
  // The work of the thread; the base body sets the result to 0 and returns 0.
  virtual int32_t Run();
  // Parameters handed over before Start; the base body ignores them.
  virtual void SetParams(const std::wstring& text1, const std::wstring& text2);
  // When a handle exists: asks the thread to stop and lets it go; then no
  // handle, thread id 0, result -1. The running flag is left as it was.
  virtual void Terminate();
  // Asks the thread to stop and waits at most milliseconds for it to end.
  // True when no thread runs any more (the handle is then closed, the result
  // kept); false when it still runs after the wait (it is then let go as
  // Terminate does, and must not outlive what it uses).
  virtual bool StopAndWait(uint32_t milliseconds);
  // When already running: nothing, returns no handle. Otherwise sets running
  // and result 0 and starts the thread on ThreadEntry; returns the handle.
  // When the thread cannot be made: running false, result -1, no handle.
  virtual plat::ThreadHandle Start();
  virtual bool IsRunning() const;
  virtual void SetRunning(bool running);

  // The thread function: SetRunning(true), value = Run(), SetRunning(false).
  static int ThreadEntry(Thread* thread);
  // True inside a thread whose stop was requested (by Terminate).
  static bool StopRequested();

  const plat::ThreadHandle& GetHandle() const { return _handle; }

 protected:
  void SetResult(int32_t result) { _result = result; }

 private:
  std::atomic<int32_t> _result{0};
  std::atomic<bool> _running{false};
  plat::ThreadHandle _handle;
  uint32_t _threadId = 0;
};

}  // namespace om
