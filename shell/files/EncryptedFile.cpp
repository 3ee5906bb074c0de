/*
 * Keeps file contents on disk under a fixed XOR mask and hands them back plain, along two separate
 * routes. Objects point File at the scrambled name, convert a plain file when first opened, and
 * unmask in Read what WriteScrambled masked. The static LoadFile and SaveFile work on raw streams
 * instead and bypass File's choice of folder. Both routes meet in Scramble, whose mask restarts at
 * position 0 for each block, so a block must be read back from the same start and in one piece.
 * The process-wide switch is looked up at each use, not stored per object.
 */
#include "shell/files/EncryptedFile.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/system/Files.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace om {
namespace {

std::atomic<bool> g_scramblingEnabled{false};

// Reads a whole file from the working directory into a new buffer (one byte
// more, set to 0, when addNul). Null when it cannot be opened or read whole.
std::unique_ptr<uint8_t[]> ReadBytes(const std::wstring& name, int32_t& size, bool addNul, bool& opened) {
  // Cleared first, so that after a null result the caller can tell a file that did not open
  // (false) from one that opened but could not be read (true).
  opened = false;
  const std::string narrow = ToNarrow(name);
  if (narrow.empty()) return nullptr;
  FILE* stream = plat::FOpen(narrow, "rb");
  if (!stream) return nullptr;
  opened = true;
  long length = -1;
  if (std::fseek(stream, 0, SEEK_END) == 0) length = std::ftell(stream);
  // The limit is one below INT32_MAX, so the length plus an added 0 byte still fits 32 bits. A
  // failed seek or ftell leaves -1 and is refused here too.
  if (length < 0 || length > INT32_MAX - 1 || std::fseek(stream, 0, SEEK_SET) != 0) {
    plat::FClose(stream);
    return nullptr;
  }
  const size_t count = static_cast<size_t>(length);
  // The last + 1 keeps the array non-empty for an empty file, which therefore gives a non-null
  // result with size 0.
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[count + (addNul ? 1 : 0) + 1]);
  if (!data) {
    plat::FClose(stream);
    return nullptr;
  }
  const bool complete = count == 0 || std::fread(data.get(), 1, count, stream) == count;
  plat::FClose(stream);
  if (!complete) return nullptr;
  if (addNul) data[count] = 0;
  size = static_cast<int32_t>(length);
  return data;
}

}  // namespace

EncryptedFile::EncryptedFile(const std::wstring& path)
    : File(path), _plainName(path), _scrambledName(ScrambledName(path)) {
  SetPath(IsEnabled() ? _scrambledName : _plainName);
}

EncryptedFile::~EncryptedFile() = default;

void EncryptedFile::SetEnabled(bool on) { g_scramblingEnabled = on; }
bool EncryptedFile::IsEnabled() { return g_scramblingEnabled; }

std::wstring EncryptedFile::ScrambledName(const std::wstring& plainName) { return plainName + L"e"; }

// The unsigned arithmetic wraps modulo 2^32, so a position gives the same byte on every platform.
// Changing a constant or a shift would make existing scrambled copies unreadable.
uint8_t EncryptedFile::KeyByte(size_t position) {
  // A fixed mix of the position alone: every block starts again at position 0.
  uint32_t x = static_cast<uint32_t>(position) * 0x9E3779B1u + 0x7F4A7C15u;
  x ^= x >> 15;
  x *= 0x85EBCA77u;
  x ^= x >> 13;
  x *= 0xC2B2AE3Du;
  x ^= x >> 16;
  return static_cast<uint8_t>(x);
}

void EncryptedFile::Scramble(void* data, size_t size) {
  uint8_t* bytes = static_cast<uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) bytes[i] ^= KeyByte(i);
}

bool EncryptedFile::Open(const char* mode) {
  if (!IsEnabled()) {
    SetPath(_plainName);
    return File::Open(mode);
  }
  SetPath(_scrambledName);
  if (!File::Exists(_scrambledName) && !ConvertPlainFile()) return false;
  // Needed again: when there is no plain file, ConvertPlainFile returns true with the path still
  // on the plain name, and a "wb" open would then create the plain file instead of the scrambled
  // one.
  SetPath(_scrambledName);
  return File::Open(mode);
}

// Makes the scrambled copy of the plain file, when there is a plain file.
// True when there was none, or the copy was written whole.
bool EncryptedFile::ConvertPlainFile() {
  SetPath(_plainName);
  // The base versions of Open and Read are named explicitly here: the overrides would lead back
  // into this conversion, or mask bytes that are already plain.
  if (!File::Open("rb")) return true;
  int32_t length = -1;
  if (Seek(0, 2) == 0) length = Tell();
  std::unique_ptr<uint8_t[]> data;
  if (length >= 0 && Seek(0, 0) == 0)
    data.reset(new (std::nothrow) uint8_t[static_cast<size_t>(length) + 1]);
  // An empty plain file passes: it still gets a one-byte buffer, and File::Read answers 1 for size
  // 0.
  const bool read = data && File::Read(data.get(), length) == 1;
  File::Close();
  if (!read) {
    DebugStream() << "EncryptedFile::Open() - cannot read " << _plainName;
    return false;
  }
  SetPath(_scrambledName);
  if (!File::Open("wb")) {
    DebugStream() << "EncryptedFile::Open() - cannot write " << _scrambledName;
    return false;
  }
  if (WriteScrambled(data.get(), length) != length) {
    // Closing would commit the partial copy, and later opens would find it and never convert the
    // plain file again.
    Abandon();
    DebugStream() << "EncryptedFile::Open() - cannot write " << _scrambledName;
    return false;
  }
  if (!File::Close()) {
    DebugStream() << "EncryptedFile::Open() - cannot write " << _scrambledName;
    return false;
  }
  return true;
}

bool EncryptedFile::OpenRead() { return Open("rb"); }
bool EncryptedFile::OpenWrite() { return Open("wb"); }
bool EncryptedFile::OpenAppend() { return Open("ab"); }
bool EncryptedFile::OpenReadWrite() { return Open("rwb"); }
bool EncryptedFile::OpenWriteAppend() { return Open("wab"); }

int32_t EncryptedFile::Read(void* buffer, int32_t size) {
  const int32_t result = File::Read(buffer, size);
  if (IsEnabled() && buffer && size > 0) Scramble(buffer, static_cast<size_t>(size));
  return result;
}

// Each call masks from key position 0. Two calls of 4 bytes use key bytes 0 to 3 twice, while one
// 8-byte Read unmasks with 0 to 7 and garbles the second half, so the whole contents belong in one
// call.
int32_t EncryptedFile::WriteScrambled(const void* data, int32_t size) {
  if (!IsEnabled() || size <= 0 || !data) return Write(data, size);
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
  if (!copy) return -1;
  std::memcpy(copy.get(), data, static_cast<size_t>(size));
  Scramble(copy.get(), static_cast<size_t>(size));
  return Write(copy.get(), size);
}

std::unique_ptr<uint8_t[]> EncryptedFile::LoadCopies(const std::wstring& name, int32_t& size, bool addNul,
                                                     bool tryScrambled) {
  const std::wstring scrambled = ScrambledName(name);
  bool opened = false;
  int32_t length = 0;
  if (tryScrambled) {
    std::unique_ptr<uint8_t[]> data = ReadBytes(scrambled, length, addNul, opened);
    if (data) {
      // Only the length bytes are unmasked, so a 0 byte added behind them stays 0.
      Scramble(data.get(), static_cast<size_t>(length));
      size = length;
      return data;
    }
    // A scrambled copy that cannot be read never hides a readable plain file.
    if (opened)
      DebugStream() << "EncryptedFile::LoadFile() - cannot read " << scrambled << ", reading " << name;
  }
  std::unique_ptr<uint8_t[]> data = ReadBytes(name, length, addNul, opened);
  if (!data) {
    if (opened) DebugStream() << "EncryptedFile::LoadFile() - cannot read " << name;
    return nullptr;
  }
  // The result is not checked: the plain data are already in hand, and without a scrambled copy
  // the next load comes this way again. The length leaves out the added 0 byte.
  if (IsEnabled()) SaveFile(data.get(), scrambled, length);
  size = length;
  return data;
}

std::unique_ptr<uint8_t[]> EncryptedFile::LoadFile(const std::wstring& name, int32_t& size, bool addNul) {
  return LoadCopies(name, size, addNul, true);
}

// Masks the data whatever the switch says and adds no suffix, so the caller passes the scrambled
// name itself, as LoadCopies does.
bool EncryptedFile::SaveFile(const void* data, const std::wstring& name, int32_t size) {
  DebugStream() << "EncryptedFile::SaveFile(" << name << ") saving.";
  if (size < 0 || (size > 0 && !data)) return false;
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[static_cast<size_t>(size) + 1]);
  if (!copy) return false;
  if (size > 0) std::memcpy(copy.get(), data, static_cast<size_t>(size));
  Scramble(copy.get(), static_cast<size_t>(size));
  const std::string narrow = ToNarrow(name);
  FILE* stream = narrow.empty() ? nullptr : plat::FOpen(narrow, "w+b");
  bool ok = stream != nullptr;
  if (ok && size > 0 &&
      std::fwrite(copy.get(), 1, static_cast<size_t>(size), stream) != static_cast<size_t>(size)) {
    // The short file is given up rather than committed. Clearing the stream then makes the close
    // below skip it.
    plat::FAbandon(stream);
    stream = nullptr;
    ok = false;
  }
  if (stream) ok = plat::FClose(stream) == 0;
  if (!ok) DebugStream() << "EncryptedFile::SaveFile(" << name << ") failed.";
  return ok;
}

}  // namespace om
