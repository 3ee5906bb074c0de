#include "shell/util/Thread.h"

#include "shell/util/DebugStream.h"

namespace om {

Thread::Thread() = default;

Thread::~Thread() {
  if (_handle) {
    plat::RequestStop(_handle);
    plat::Detach(_handle);
    _handle.reset();
  }
}

int32_t Thread::GetResult() const { return _result.load(); }

bool Thread::IsAlive() const { return _running.load(); }

uint32_t Thread::GetThreadId() const { return _threadId; }

int32_t Thread::Run() {
  _result = 0;
  return 0;
}

void Thread::SetParams(const std::wstring& /*text1*/, const std::wstring& /*text2*/) {}

void Thread::Terminate() {
  if (!_handle) return;
  plat::RequestStop(_handle);
  plat::Detach(_handle);
  _handle.reset();
  _threadId = 0;
  _result = -1;
}

bool Thread::StopAndWait(uint32_t milliseconds) {
  if (!_handle) return !_running.load();
  plat::RequestStop(_handle);
  if (!plat::JoinFor(_handle, milliseconds)) {
    Terminate();
    return false;
  }
  _handle.reset();
  _threadId = 0;
  return true;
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
  uint32_t id = 0;
  plat::ThreadHandle handle = plat::CreateThread([this] { return ThreadEntry(this); }, &id);
  if (!handle) {
    _running = false;
    _result = -1;
    DebugStream() << "Thread::Start() - The thread could not be created";
    return nullptr;
  }
  _handle = handle;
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
