#pragma once
// The base of worker threads: derive, override Run, call Start, poll IsRunning.
// Threads here cannot be killed: Terminate asks the thread to stop, and a long
// Run loop reads StopRequested() and returns when it turns true.
//
// The object is never freed under its running thread: the destructor asks the
// thread to stop and waits for it (up to the stop-wait limit). A thread that
// ignores the stop past that limit is reported in the debug stream, and an
// object made with new is then kept (its memory leaked) instead of freed, so
// that the thread may still finish on it. The destructor of a derived class
// runs before that wait: a derived class whose Run uses its own members calls
// Stop in its own destructor.
#include <atomic>
#include <cstddef>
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
  // Like Stop with the stop-wait limit.
  virtual ~Thread();

  // Frees the object unless its destructor found the thread still running
  // past the limit; then the memory is kept for that thread.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size);

  // The default time the destructor waits for a stopped thread to end.
  static constexpr uint32_t kStopWaitMs = 5000;

  virtual int32_t GetResult() const;
  virtual bool IsAlive() const;  // the running flag
  virtual uint32_t GetThreadId() const;
  // The work of the thread; the base body sets the result to 0 and returns 0.
  virtual int32_t Run();
  // Parameters handed over before Start; the base body ignores them.
  virtual void SetParams(const std::wstring& text1, const std::wstring& text2);
  // When a handle exists: asks the thread to stop and lets it go; then no
  // handle, thread id 0, result -1. The running flag is left as it was, and
  // a result the stopped run stores afterwards is ignored.
  virtual void Terminate();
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

  // Waits up to milliseconds for the last started thread to end (also after
  // Terminate has let it go); true when it has ended or none was started.
  // False when called from that thread itself.
  bool Wait(uint32_t milliseconds);
  // Asks the last started thread to stop and waits up to milliseconds for it
  // to end; true when it has ended. When it has not, that is reported in the
  // debug stream.
  bool Stop(uint32_t milliseconds);
  // The limit the destructor waits (kStopWaitMs unless set).
  void SetStopWait(uint32_t milliseconds) { _stopWaitMs = milliseconds; }

 protected:
  // Ignored when it comes from a run that Terminate has let go.
  void SetResult(int32_t result);

 private:
  std::atomic<int32_t> _result{0};
  std::atomic<bool> _running{false};
  plat::ThreadHandle _handle;
  uint32_t _threadId = 0;
  // The last started thread, kept after Terminate so that it can be waited for.
  plat::ThreadHandle _worker;
  // Number of the current run; Terminate moves it on, which disowns the run
  // it let go.
  std::atomic<uint32_t> _run{0};
  uint32_t _stopWaitMs = kStopWaitMs;
};

}  // namespace om
