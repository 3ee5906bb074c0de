/*
 * Opens, reads and replaces files by wide path, choosing between the working directory and a
 * per-user folder at each open. Open closes any earlier stream, lets ResolvePath probe both
 * places, and then opens the chosen path; the stream and the state it sets govern all later reads,
 * seeks and writes. Whole-file helpers go through the virtual open and read methods, so a derived
 * class can change the names or the bytes underneath them. A replacing write counts only once
 * Close has succeeded, while Abandon drops it.
 */
#include "shell/files/File.h"

#include <mutex>
#include <new>
#include <vector>

#include "platform/system/Files.h"
#include "shell/util/StringUtil.h"

namespace om {
namespace {

std::once_flag g_userFolderOnce;
std::wstring g_userFolder;

bool IsAbsolute(const std::wstring& path) { return !path.empty() && (path[0] == L'/' || path[0] == L'\\'); }

// Whether the file could be opened with the mode; nothing is left behind but
// what the mode itself creates ("a" makes an empty file, "w" leaves nothing:
// its temporary file is dropped).
bool CanOpen(const std::wstring& path, const char* mode) {
  FILE* stream = plat::FOpen(ToNarrow(path), mode);
  if (!stream) return false;
  plat::FAbandon(stream);
  return true;
}

}  // namespace

File::File(const std::wstring& path) : _path(path), _givenPath(path) {
  // The folder is computed once per process, whichever object or thread comes first.
  // ComputeUserFolder must not create a File itself, since that would enter the same once_flag
  // from inside its own call.
  std::call_once(g_userFolderOnce, &File::ComputeUserFolder);
}

File::~File() {
  // The result of this close is lost, so code that must know whether a write was committed calls
  // Close before the object goes away.
  if (_stream) plat::FClose(_stream);
}

void File::ComputeUserFolder() {
  const std::string appData = plat::GetAppDataFolder();
  // The folder name stays empty, which makes ResolvePath use every path as given.
  if (appData.empty()) return;
  const std::string program = ProgramName(plat::GetModuleFileName());
  const std::string maker = appData + "/Ombrel";
  const std::string folder = maker + "/" + program;
  // The parent comes first, because the program's folder is created inside it.
  plat::MakeDirectory(maker);
  plat::MakeDirectory(folder);
  g_userFolder = ToWide(folder + "/");
}

std::string File::ProgramName(const std::string& moduleFileName) {
  std::string program = moduleFileName;
  // Directories are removed before the dot is looked for, so a dot in a folder name cannot cut the
  // result: "/opt/v1.2/game.exe" becomes "game.exe", then "game".
  const size_t slash = program.find_last_of("/\\");
  if (slash != std::string::npos) program.erase(0, slash + 1);
  const size_t dot = program.find('.');
  if (dot != std::string::npos) program.erase(dot);
  return program;
}

std::wstring File::GetUserFolder() {
  std::call_once(g_userFolderOnce, &File::ComputeUserFolder);
  return g_userFolder;
}

void File::SetPath(const std::wstring& path) {
  _path = path;
  _givenPath = path;
  _inUserFolder = false;
}

bool File::Close() {
  if (!_stream) return true;
  const bool ok = plat::FClose(_stream) == 0;
  // The stream is forgotten even after a failed close, so only the first call reports the failure;
  // a second one returns true.
  _stream = nullptr;
  _state = kClosed;
  return ok;
}

void File::Abandon() {
  if (!_stream) return;
  plat::FAbandon(_stream);
  _stream = nullptr;
  _state = kClosed;
}

bool File::IsInUserFolder() { return _inUserFolder; }

bool File::ReopenAppend() {
  Close();
  return OpenAppend();
}

std::wstring File::GetPath() { return _path; }

bool File::ReadAll(std::unique_ptr<uint8_t[]>& buffer, int32_t& size) {
  // OpenRead and Read are virtual: for an EncryptedFile this opens the scrambled copy and unmasks
  // it as one block, which is why the contents are fetched in a single Read.
  if (!OpenRead()) return false;
  int32_t length = -1;
  if (Seek(0, 2) == 0) length = Tell();
  if (length < 0 || Seek(0, 0) != 0) {
    Close();
    return false;
  }
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[length > 0 ? length : 1]);
  if (!data) {
    Close();
    return false;
  }
  const bool complete = Read(data.get(), length) == 1;
  const bool closed = Close();
  if (!complete || !closed) return false;
  buffer = std::move(data);
  size = length;
  return true;
}

bool File::ReadAllText(std::wstring& text) {
  std::unique_ptr<uint8_t[]> data;
  int32_t size = 0;
  if (!ReadAll(data, size)) return false;
  std::wstring result(static_cast<size_t>(size), L'\0');
  // The bytes are unsigned, so 0xE9 becomes character 233 and not a negative value.
  for (int32_t i = 0; i < size; ++i) result[static_cast<size_t>(i)] = static_cast<wchar_t>(data[i]);
  text.swap(result);
  return true;
}

bool File::ResolvePath(const char* mode) {
  _path = _givenPath;
  _inUserFolder = false;
  const std::wstring folder = GetUserFolder();
  if (folder.empty() || IsAbsolute(_givenPath)) return false;
  const std::wstring candidate = folder + _givenPath;
  // The "r" probe comes first, so an existing per-user copy wins even when the working directory
  // is writable. For "w" without such a copy, the per-user folder is taken only if the given path
  // fails and the candidate opens. When both fail, the given path stays and the open that follows
  // reports the failure.
  if (CanOpen(candidate, "r") || (!CanOpen(_givenPath, mode) && CanOpen(candidate, mode))) {
    _path = candidate;
    _inUserFolder = true;
  }
  return _inUserFolder;
}

bool File::Open(const char* mode) {
  // Closing before the path is resolved commits a write in progress, so the probes already see its
  // result.
  Close();
  ResolvePath(mode);
  _stream = plat::FOpen(ToNarrow(_path), mode);
  _state = _stream ? kOpen : kOpenFailed;
  return _stream != nullptr;
}

bool File::OpenRead() { return Open("r"); }
bool File::OpenWrite() { return Open("w"); }
bool File::OpenAppend() { return Open("a"); }
bool File::OpenReadWrite() { return Open("rw"); }
bool File::OpenWriteAppend() { return Open("wa"); }

int32_t File::Read(void* buffer, int32_t size) {
  if (!IsOpen() || !buffer || size < 0) return 0;
  // fread returns 0 for items of size 0, which would look like a failed read of an empty file.
  if (size == 0) return 1;
  return std::fread(buffer, static_cast<size_t>(size), 1, _stream) == 1 ? 1 : 0;
}

int32_t File::Seek(int32_t offset, int32_t origin) {
  if (!IsOpen()) return -1;
  if (std::ftell(_stream) < 0) return -2;
  // An origin other than 1 or 2 counts as the start.
  const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  return std::fseek(_stream, offset, whence) == 0 ? 0 : -1;
}

int32_t File::Tell() {
  if (!IsOpen()) return -1;
  const long position = std::ftell(_stream);
  // A position beyond what the 32-bit answer can hold counts as unknown.
  if (position < 0 || position > INT32_MAX) return -1;
  return static_cast<int32_t>(position);
}

bool File::WriteAll(const void* data, int32_t size) {
  if (size < 0 || (size > 0 && !data)) return false;
  bool appending = false;
  if (!OpenWrite()) {
    if (!OpenWriteAppend()) return false;
    appending = true;
  }
  // The write-append fallback can only add at the end, so it is used only for
  // an empty file: the new contents never end up behind the old ones.
  if (appending && (Seek(0, 2) != 0 || Tell() != 0)) {
    Close();
    return false;
  }
  Seek(0, 0);
  // With size 0, Write returns 0 and the test passes, so an empty file is committed.
  if (Write(data, size) != size) {
    Abandon();
    return false;
  }
  return Close();
}

int32_t File::Write(const void* data, int32_t size) {
  if (!IsOpen() || !data || size <= 0) return 0;
  return static_cast<int32_t>(std::fwrite(data, 1, static_cast<size_t>(size), _stream));
}

int32_t File::WriteString(const std::wstring& text) { return WriteString(ToNarrow(text)); }

int32_t File::WriteString(const std::string& text) {
  return Write(text.data(), static_cast<int32_t>(text.size()));
}

int32_t File::WriteWide(const std::wstring& text, bool withMark) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() * 2 + 2);
  if (withMark) {
    bytes.push_back(0xFF);
    bytes.push_back(0xFE);
  }
  for (wchar_t c : text) {
    // The low byte goes first: U+20AC is written as AC 20.
    const uint32_t unit = static_cast<uint32_t>(c) & 0xFFFF;
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

int File::Delete(const std::wstring& path) { return plat::RemoveFile(ToNarrow(path)); }

bool File::Exists(const std::wstring& path) {
  // A plain File is used as the probe, so EncryptedFile::Open can call this without coming back
  // into itself.
  File probe(path);
  const bool found = probe.Open("r");
  probe.Close();
  return found;
}

}  // namespace om
