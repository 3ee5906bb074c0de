#pragma once
// Scrambled copies of files. A file "name" is kept beside its scrambled copy
// "name" + "e" ("options.cfg" -> "options.cfge"); while scrambling is on, the
// loader reads the scrambled copy and makes it from the plain file the first
// time round, so later runs read only the scrambled copies.
//
// The scrambling only hides the files' text from casual reading: it is a fixed
// byte mask, not encryption, and nothing secret may rely on it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/files/File.h"

namespace om {

class EncryptedFile : public File {
 public:
  // The path in use is the scrambled name while scrambling is on, else the
  // plain name.
  explicit EncryptedFile(const std::wstring& path);
  ~EncryptedFile() override;

  // Scrambling off: opens the plain file. On: opens the scrambled copy; when
  // there is none but a plain file, the plain file is first converted into its
  // scrambled copy (the plain file stays). False when the conversion cannot
  // write the copy.
  bool Open(const char* mode) override;
  bool OpenRead() override;         // "rb"
  bool OpenWrite() override;        // "wb"
  bool OpenAppend() override;       // "ab"
  bool OpenReadWrite() override;    // "rwb"
  bool OpenWriteAppend() override;  // "wab"
  // File::Read, then (scrambling on, size not 0) the buffer is unscrambled as
  // one block starting at key position 0, whatever the read reported. Readers
  // therefore read a scrambled file whole (ReadAll), as it was written.
  int32_t Read(void* buffer, int32_t size) override;
  // Writes the data to the open stream, scrambled as one block when scrambling
  // is on (the caller's data stay as they are), else as they are. The number
  // of bytes written; -1 when the scrambled copy cannot be allocated.
  virtual int32_t WriteScrambled(const void* data, int32_t size);

  const std::wstring& GetPlainName() const { return _plainName; }
  const std::wstring& GetScrambledName() const { return _scrambledName; }

  // The process-wide switch; set it before the first EncryptedFile is made.
  static void SetEnabled(bool on);
  static bool IsEnabled();

  // XORs the bytes with the key stream; key position 0 is data[0]. Applying it
  // twice restores the data.
  static void Scramble(void* data, size_t size);
  // The key byte for one position of a block.
  static uint8_t KeyByte(size_t position);
  static std::wstring ScrambledName(const std::wstring& plainName);

  // Reads a whole file (relative to the working directory; no per-user
  // folder): its scrambled copy, unscrambled, when that can be read, else the
  // plain file, which is then also saved as the scrambled copy when scrambling
  // is on (the answer stays the plain data). With addNul a 0 byte follows the
  // data (not counted in size). Null when neither copy can be read.
  static std::unique_ptr<uint8_t[]> LoadFile(const std::wstring& name, int32_t& size, bool addNul);
  // Writes the bytes scrambled to the file at the name as given (atomically;
  // no per-user folder). False when it could not be written whole.
  static bool SaveFile(const void* data, const std::wstring& name, int32_t size);

 protected:
  // LoadFile's reading; the scrambled copy is looked for only when tryScrambled.
  static std::unique_ptr<uint8_t[]> LoadCopies(const std::wstring& name, int32_t& size, bool addNul,
                                               bool tryScrambled);

 private:
  bool ConvertPlainFile();

  std::wstring _plainName;
  std::wstring _scrambledName;
};

}  // namespace om
