#include "shell/util/Thread.h"

#include <mutex>
#include <cstdint>
#include <new>
#include <vector>

#include "shell/util/DebugStream.h"

namespace om {

namespace {

// Objects whose thread outlived the destructor's wait: their memory is never
// given back, as that thread may still write into it.
std::mutex g_keptMutex;
std::vector<const void*>& KeptObjects() {
  static std::vector<const void*>* kept = new std::vector<const void*>();
  return *kept;
}

// The thread's own view of which run of which object it performs.
thread_local const Thread* t_owner = nullptr;
thread_local uint32_t t_run = 0;

}  // namespace

Thread::Thread() = default;

Thread::~Thread() {
  if (_worker && !Stop(_stopWaitMs)) {
    DebugStream() << "Thread::~Thread() - the thread did not end; its object is kept for it";
    std::lock_guard<std::mutex> lock(g_keptMutex);
    KeptObjects().push_back(this);
  }
  if (_handle) plat::Detach(_handle);
  if (_worker) plat::Detach(_worker);
}

void* Thread::operator new(std::size_t size) { return ::operator new(size); }

void Thread::operator delete(void* memory, std::size_t size) {
  {
    std::lock_guard<std::mutex> lock(g_keptMutex);
    std::vector<const void*>& kept = KeptObjects();
    const auto begin = reinterpret_cast<uintptr_t>(memory);
    for (size_t i = 0; i < kept.size(); ++i) {
      const auto object = reinterpret_cast<uintptr_t>(kept[i]);
      if (object >= begin && object - begin < size) {
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
        return;  // leaked on purpose
      }
    }
  }
  ::operator delete(memory);
}

bool Thread::Wait(uint32_t milliseconds) {
  if (!_worker) return true;
  return plat::JoinFor(_worker, milliseconds);
}

bool Thread::Stop(uint32_t milliseconds) {
  if (!_worker) return true;
  plat::RequestStop(_worker);
  if (Wait(milliseconds)) return true;
  DebugStream() << "Thread::Stop() - the thread did not end within " << static_cast<int32_t>(milliseconds)
                << " ms of its stop request";
  return false;
}

void Thread::SetResult(int32_t result) {
  // A run that Terminate let go no longer owns the result.
  if (t_owner == this && t_run != _run.load()) return;
  _result = result;
}

int32_t Thread::GetResult() const { return _result.load(); }

bool Thread::IsAlive() const { return _running.load(); }

uint32_t Thread::GetThreadId() const { return _threadId; }

int32_t Thread::Run() {
  SetResult(0);
  return 0;
}

void Thread::SetParams(const std::wstring& /*text1*/, const std::wstring& /*text2*/) {}

void Thread::Terminate() {
  if (!_handle) return;
  plat::RequestStop(_handle);
  ++_run;  // what the stopped run stores from now on is ignored
  plat::Detach(_handle);
  _handle.reset();
  _threadId = 0;
  _result = -1;
}

plat::ThreadHandle Thread::Start() {
  if (_running.load()) return nullptr;
  if (_handle) {
    // The previous run has ended; its thread needs no one to wait for it.
    plat::Detach(_handle);
    _handle.reset();
    _threadId = 0;
  }
  _running = true;
  _result = 0;
  const uint32_t run = ++_run;
  uint32_t id = 0;
  plat::ThreadHandle handle = plat::CreateThread(
      [this, run] {
        t_owner = this;
        t_run = run;
        return ThreadEntry(this);
      },
      &id);
  if (!handle) {
    _running = false;
    _result = -1;
    DebugStream() << "Thread::Start() - The thread could not be created";
    return nullptr;
  }
  if (_worker) plat::Detach(_worker);
  _handle = handle;
  _worker = handle;
  _threadId = id;
  return handle;
}

bool Thread::IsRunning() const { return _running.load(); }

void Thread::SetRunning(bool running) { _running = running; }

int Thread::ThreadEntry(Thread* thread) {
  thread->SetRunning(true);
  const int value = thread->Run();
  thread->SetRunning(false);
  return value;
}

bool Thread::StopRequested() { return plat::StopRequested(); }

}  // namespace om
