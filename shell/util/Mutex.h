#pragma once
// The registry lock of the resource manager: a recursive lock that knows its
// holder. It carries the name "OmbrelShellDxMutex" but lives inside this process
// only, so that no other process can take it.
#include <memory>

#include "platform/system/Thread.h"

namespace om {

class Mutex {
 public:
  static constexpr const wchar_t* kName = L"OmbrelShellDxMutex";

  Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  // Like Destroy.
  virtual ~Mutex();

  // Makes the lock when there is none yet (not held).
  virtual void Create();
  // Releases the calling thread's locks and drops the lock. When another thread
  // still holds it, the lock is left to that thread (and logged).
  virtual void Destroy();
  // Waits until the lock is obtained; the holder may lock again without
  // waiting. Does nothing before Create.
  virtual void Lock();
  // Undoes one Lock of the calling thread. An Unlock by a thread that does not
  // hold the lock is ignored and logged.
  virtual void Unlock();

  bool IsCreated() const { return _handle != nullptr; }
  // True when the calling thread holds the lock.
  bool IsHeldByMe() const;
  // The holder's number of Locks not yet undone (0 when free or not created).
  int GetLockCount() const;

 private:
  std::unique_ptr<plat::RecursiveMutex> _handle;
};

}  // namespace om
