#pragma once
// The shell's file object: a wide path, an open state and a stream, with
// whole-file reading and writing and a few text writers.
//
// Read-only installations: a file is taken from the per-user folder
// (<appdata>/Ombrel/<program>/) when a copy of it lies there, and written there
// when it cannot be written in the working directory. Which folder a file
// object ended up in is remembered by that object alone.
//
// Every write that replaces a file ("w", "w+") is atomic: the data go to a
// temporary file that Close commits over the old one; Close reports whether the
// commit worked. Paths are matched without regard to case, with "\" or "/".
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace om {

class File {
 public:
  enum State : int32_t { kNew = 0, kClosed = 1, kOpen = 2, kOpenFailed = 3 };

  explicit File(const std::wstring& path);
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  // Closes an open stream (committing a write in progress).
  virtual ~File();

  // Closes an open stream; state closed. False when the close failed, which for
  // a replacing write means that nothing was written. True when nothing was open.
  virtual bool Close();
  // True when this object's last path resolution chose the per-user folder.
  virtual bool IsInUserFolder();
  virtual bool ReopenAppend();
  virtual std::wstring GetPath();
  // Reads the whole file into a new buffer. False (outputs untouched) when the
  // file cannot be opened, the buffer cannot be had, or fewer bytes arrive than
  // the file holds.
  virtual bool ReadAll(std::unique_ptr<uint8_t[]>& buffer, int32_t& size);
  // ReadAll, one character per byte (0 to 255); no byte-order mark is handled.
  virtual bool ReadAllText(std::wstring& text);
  // Resolves the path (see ResolvePath) and opens it with the mode, which is
  // handed to plat::FOpen ("r", "w", "a", "rw", "wa", with or without "b"...).
  virtual bool Open(const char* mode);
  virtual bool OpenRead();         // "r"
  virtual bool OpenWrite();        // "w"
  virtual bool OpenAppend();       // "a"
  virtual bool OpenReadWrite();    // "rw": read and write in place
  virtual bool OpenWriteAppend();  // "wa": create or keep, write at the end
  // One item of size bytes: 1 when all of them were read (also for size 0),
  // else 0; 0 when nothing is open or the buffer is null.
  virtual int32_t Read(void* buffer, int32_t size);
  // origin 0 start, 1 current, 2 end. -1 when not open, -2 when the current
  // position cannot be taken, else the seek's result (0 on success).
  virtual int32_t Seek(int32_t offset, int32_t origin);
  // Replaces the file with the bytes. True only when every byte was written and
  // the file was committed.
  virtual bool WriteAll(const void* data, int32_t size);
  virtual int32_t Tell();  // -1 when not open
  // The number of bytes written (0 when nothing is open).
  virtual int32_t Write(const void* data, int32_t size);
  virtual int32_t WriteString(const std::wstring& text);  // narrowed byte-wise
  virtual int32_t WriteString(const std::string& text);
  // UTF-16 little-endian, after the mark FF FE when withMark; no terminator.
  virtual int32_t WriteWide(const std::wstring& text, bool withMark);
  // Picks the path for an open with the mode:
  //   - a copy in the per-user folder is used when one exists;
  //   - else the path as given, when it can be opened with the mode there;
  //   - else the per-user folder, when the file can be opened with the mode there.
  // True when the per-user folder was chosen. Absolute paths are used as they
  // stand, and so is every path when there is no per-user folder.
  virtual bool ResolvePath(const char* mode);

  // Gives up a write in progress: the old file stays as it was.
  void Abandon();
  State GetState() const { return _state; }
  bool IsOpen() const { return _stream != nullptr && _state == kOpen; }

  // Removes the file at the path as given (the per-user folder is not
  // consulted); 0 on success.
  static int Delete(const std::wstring& path);
  // True when the file can be opened for reading, through the resolution above.
  static bool Exists(const std::wstring& path);
  // "<appdata>/Ombrel/<program>/", where program is the module file name up to
  // its first "."; empty when there is no application-data folder. Computed
  // once per process, by the first file object, and created then.
  static std::wstring GetUserFolder();
  // The program's name in a module file name: the part after the last "/" or
  // "\" up to its first "." ("/opt/game.demo.exe" gives "game").
  static std::string ProgramName(const std::string& moduleFileName);

 protected:
  // Points the object at another path; the next Open resolves it afresh.
  void SetPath(const std::wstring& path);

 private:
  static void ComputeUserFolder();

  std::wstring _path;       // the path in use (the per-user one when chosen)
  std::wstring _givenPath;  // the path as given; every resolution starts from it
  State _state = kNew;
  FILE* _stream = nullptr;
  bool _inUserFolder = false;
};

}  // namespace om
