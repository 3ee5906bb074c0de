/*
 * Saves generated bytes under a root folder and leaves a stamp once a whole run has succeeded.
 * Write compares first, replaces a file only when its bytes differ, and records the name either
 * way. A failure sticks in _ok, so later writes still go ahead but Finish, called last, refuses
 * the stamp.
 */
#include "content/tools/kit/Output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace content {

namespace fs = std::filesystem;

namespace {

bool SameBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  // A missing file or a different size settles the answer without reading any contents.
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size()) return false;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old == bytes;
}

bool WriteAtomically(const fs::path& path, const void* data, size_t size) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // The temporary sits beside its target, so the rename needs no move between folders. If the
  // folders could not be made, opening it fails.
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Flushing brings out buffered write errors while the old file is still untouched.
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

Writer::Writer(std::string root) : _root(std::move(root)) {}

bool Writer::Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
  _files.push_back(relative);
  if (bytes.empty()) {
    std::fprintf(stderr, "content: nothing to write for %s\n", relative.c_str());
    _ok = false;
    return false;
  }
  const fs::path path = fs::path(_root) / relative;
  if (SameBytes(path, bytes)) return true;
  if (!WriteAtomically(path, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "content: cannot write %s\n", path.string().c_str());
    _ok = false;
    return false;
  }
  std::error_code ec;
  // Reached only after a successful replacement; unchanged bytes returned earlier.
  fs::remove(path.string() + "e", ec);
  ++_rewritten;
  return true;
}

bool Writer::WritePicture(const std::string& relative, const Picture& picture) {
  return Write(relative, picture.EncodePng());
}

bool Writer::WritePictureWithAlpha(const std::string& colour, const std::string& alpha, const Picture& picture) {
  // Both calls run before the results are joined, so a failed colour picture does not stop the
  // alpha from being tried and listed.
  const bool a = Write(colour, picture.EncodeColourPng());
  const bool b = Write(alpha, picture.EncodeAlphaPng());
  return a && b;
}

bool Writer::Finish(const std::string& stampPath) {
  std::string list;
  for (const std::string& file : _files) list += file + "\n";
  if (!_ok) return false;
  // Skips the SameBytes comparison, so the stamp gets a fresh time even when the list is the same.
  if (!WriteAtomically(stampPath, list.data(), list.size())) {
    std::fprintf(stderr, "content: cannot write %s\n", stampPath.c_str());
    return false;
  }
  return true;
}

bool ParseToolArguments(int argc, char** argv, std::string& contentFolder, std::string& stamp) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CONTENT_FOLDER STAMP_FILE\n", argc > 0 ? argv[0] : "tool");
    return false;
  }
  contentFolder = argv[1];
  stamp = argv[2];
  return true;
}

}  // namespace content
