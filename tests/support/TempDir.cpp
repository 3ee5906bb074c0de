/*
 * Manages a uniquely named folder and the process's working directory through object lifetimes. In
 * both classes an empty path member means that there is nothing to undo.
 */
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "thornwall-test-XXXXXX").string();
  // mkdtemp replaces the X's in the buffer itself, so it needs writable storage; on failure _path
  // stays empty.
  if (char* made = ::mkdtemp(pattern.data())) _path = made;
}

TempDir::~TempDir() {
  if (!_path.empty()) {
    // The error_code overload reports failure without throwing, which a destructor needs.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
}

bool TempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path path = File(name);
  std::error_code ignored;
  // Lets a name contain subfolders, such as "a/b.txt".
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool TempDir::Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

ScopedChdir::ScopedChdir(const std::string& folder) {
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd)) _previous = cwd;
  // After a failed change there is nothing to restore.
  if (::chdir(folder.c_str()) != 0) _previous.clear();
}

ScopedChdir::~ScopedChdir() {
  if (!_previous.empty() && ::chdir(_previous.c_str()) != 0) {
  }
}

}  // namespace testsupport
