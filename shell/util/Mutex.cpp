#include "shell/util/Mutex.h"

#include "shell/util/DebugStream.h"

namespace om {

Mutex::Mutex() = default;

Mutex::~Mutex() { Destroy(); }

void Mutex::Create() {
  if (_handle) return;
  _handle = std::make_unique<plat::RecursiveMutex>();
}

void Mutex::Destroy() {
  if (!_handle) return;
  // A dropped lock can never be released again, so the caller's own locks go
  // with it.
  while (_handle->IsHeldByMe()) _handle->Unlock();
  if (_handle->Depth() > 0) {
    // Another thread still holds it: destroying it under that thread would
    // pull the lock away mid-use, so it is left to that thread.
    DebugStream() << "Mutex::Destroy() - " << kName << " is still held by another thread";
    (void)_handle.release();
    return;
  }
  _handle.reset();
}

void Mutex::Lock() {
  if (!_handle) return;
  _handle->Lock();
}

void Mutex::Unlock() {
  if (!_handle) return;
  if (!_handle->IsHeldByMe()) {
    // Only the holder's own Locks can be undone; a stray Unlock changes nothing.
    DebugStream() << "Mutex::Unlock() - " << kName
                  << " is not held by the calling thread; unlock ignored";
    return;
  }
  _handle->Unlock();
}

bool Mutex::IsHeldByMe() const { return _handle && _handle->IsHeldByMe(); }

int Mutex::GetLockCount() const { return _handle ? _handle->Depth() : 0; }

}  // namespace om
