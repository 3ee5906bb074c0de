#pragma once
// Holds an om::Mutex for the lifetime of the object.
#include "shell/util/Mutex.h"

class RegistryLock {
 public:
  explicit RegistryLock(om::Mutex& mutex) : _mutex(mutex) { _mutex.Lock(); }
  ~RegistryLock() { _mutex.Unlock(); }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;

 private:
  om::Mutex& _mutex;
};
