#pragma once
// Files and folders of the stand-in layer. Paths are narrow byte strings, taken
// as they come (never decoded); both "\" and "/" separate components, and each
// component is matched without regard to ASCII case.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// "\" becomes "/" and every existing component is looked up without regard to
// case; components that do not exist keep the case they were given.
std::string ResolvePath(const std::string& path);

// Opens a file through ResolvePath. Modes (a "b" anywhere is accepted and means
// nothing more, as on every POSIX system):
//   "r"            read an existing file (a folder is refused, EISDIR)
//   "w", "w+"      write new contents. Atomic: the data go to a temporary file
//                  beside the target, and FClose flushes it to disk and renames
//                  it over the target, so the old file stays whole until then.
//                  "w+" may also read back what was written.
//   "a", "a+"      append, creating the file when missing
//   "rw", "r+"     read and write an existing file in place (no creation, no
//                  truncation)
//   "wa"           write-append: create when missing, keep the contents, every
//                  write goes to the end (as "a")
// Null on failure, with errno set. Every stream from FOpen must be closed with
// FClose.
FILE* FOpen(const std::string& path, const char* mode);

// Closes a stream from FOpen. For an atomic write this is the commit: 0 when the
// data reached the disk and replaced the target, EOF otherwise (the temporary
// file is removed and the target is left as it was).
int FClose(FILE* stream);

// Gives up an atomic write: closes the stream and removes the temporary file.
void FAbandon(FILE* stream);

// Removes the temporary files that atomic writes of ended processes left in
// the folder (killed between writing and the commit): only plain files of
// this user named "<file>.tmp-<pid>-<number>" whose process is gone. The first
// atomic write into each folder does this too. Answers how many went.
int RemoveStaleTemporaries(const std::string& folder);

// Whole-file helpers built on the above.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

int RemoveFile(const std::string& path);  // 0 on success
bool RenameFile(const std::string& from, const std::string& to);
// Creates one folder (mode 0700); an existing folder counts as success.
bool MakeDirectory(const std::string& path);
// Creates the folder and every missing parent.
bool MakeDirectories(const std::string& path);
bool FileExists(const std::string& path);  // a regular file
bool IsDirectory(const std::string& path);

// Test hook (tests run as root, so permissions cannot make writes fail):
// writes to any path inside the folder fail.
enum class WriteFault {
  OpenFails,    // opening for writing, appending or updating fails (EACCES)
  CommitFails,  // the open works, but the commit of an atomic write fails (ENOSPC)
  // The steps of an atomic write's commit, each failing alone: the data do
  // not reach the file (EIO), the sync fails (EIO), the rename fails (EXDEV).
  WriteFails,
  SyncFails,
  RenameFails,
};
void InjectWriteFault(const std::string& folder, WriteFault kind);
void ClearWriteFaults();

// The running program's file (/proc/self/exe) and its folder (with a trailing "/").
// The working folder, absolute, without a trailing "/" (empty when unknown).
std::string GetCurrentDirectory();
std::string GetModuleFileName();
std::string GetModuleDirectory();

// The per-user application-data folder: $XDG_DATA_HOME, else ~/.local/share;
// empty when neither can be found. Created when missing. No trailing "/".
std::string GetAppDataFolder();
// The user's documents folder: `xdg-user-dir DOCUMENTS`, else ~/Documents.
// Created when missing. No trailing "/".
std::string GetDocumentsFolder();
// The user's runtime folder for locks: $XDG_RUNTIME_DIR, else /tmp/thornwall-<uid>.
std::string GetRuntimeFolder();

}  // namespace plat
