#pragma once
// A temporary folder for one test, removed with everything in it afterwards.
#include <string>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Absolute path, without a trailing "/".
  const std::string& Path() const { return _path; }
  // Path() + "/" + name.
  std::string File(const std::string& name) const { return _path + "/" + name; }

  // Small helpers for fixtures.
  bool Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;  // empty when missing
  bool Exists(const std::string& name) const;

 private:
  std::string _path;
};

// Changes the working directory for the lifetime of the object.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::string& folder);
  ~ScopedChdir();

 private:
  std::string _previous;
};

}  // namespace testsupport
