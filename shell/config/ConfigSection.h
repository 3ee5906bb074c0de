#pragma once
// One named section of an INI-style text file ("[name]", then "key=value" and
// comment lines). Loading reads the section's lines in order; saving rewrites
// the file with only this section replaced and the other lines kept (trimmed,
// with LF line ends). While scrambling is on the file is read from and written
// to its scrambled copy only (see EncryptedFile). Files are taken relative to
// the working directory; the per-user folder is not consulted.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/files/EncryptedFile.h"
#include "shell/util/Point.h"

namespace om {

class ConfigSection : public EncryptedFile {
 public:
  enum Kind : int32_t { kComment = 0, kKeyValue = 1 };
  struct Entry {
    int32_t kind = kComment;
    std::string line;  // a comment's text
    std::string key;   // a key=value line's parts, as they stand in the file
    std::string value;
  };

  explicit ConfigSection(const std::wstring& fileName);
  ~ConfigSection() override;

  // Appends the lines of the first section with that name (case matters) to
  // the entries. False when the file or the section is missing or the section
  // holds no entry; the object stays usable for SetValue and Save either way.
  bool Load(const std::wstring& sectionName);
  // Rewrites the file with this section replaced (appended when it was not
  // there). False when the file could not be written whole; the old file is
  // then left as it was.
  bool Save();

  std::wstring GetSectionName() const { return _sectionName; }
  std::wstring GetFileName() const { return _fileName; }
  // The value of the key found by FindEntry, or the default.
  std::wstring GetString(const std::wstring& key, const std::wstring& defaultValue) const;
  int32_t GetInt(const std::wstring& key, int32_t defaultValue) const;
  Point GetPoint(const std::wstring& key, const Point& defaultValue) const;
  // Changes the entry FindEntry finds, else SetValue. False when nothing could be set.
  bool Set(const std::wstring& key, const std::wstring& value);
  // Changes the first entry whose key, trimmed, equals the key, trimmed; else
  // adds a key=value entry (its key without leading blanks, as it reads back)
  // after the last one (or at the end).
  // Keys and values are kept to one line of the file: a key that is empty, or
  // holds CR, LF or "=", or begins with "[", "#" or ";" (which would read back as
  // something else) is refused (false, nothing changed); CR and LF characters
  // are removed from values.
  bool SetValue(const std::wstring& key, const std::wstring& value);
  // The first key=value entry whose key equals the key exactly; null when none.
  const Entry* FindEntry(const std::wstring& key) const;
  int32_t CountKeys() const;
  const std::vector<Entry>& GetEntries() const { return _entries; }

  // The section as written: "[name]" and each entry, every line ending in LF.
  std::string Serialize() const;

 private:
  Entry* FindMutableEntry(const std::string& key);
  bool ReadFileData(std::string& data) const;
  bool WriteFileData(const std::string& data) const;

  std::wstring _fileName;
  std::wstring _sectionName;
  std::vector<Entry> _entries;
};

}  // namespace om
