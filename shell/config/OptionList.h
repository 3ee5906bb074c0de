#pragma once
// The user's options: fourteen text values in section "main" of the options
// file, addressed by a fixed id. Values are changed in memory by SetValue and
// written by Save. Ids outside 0 to 13, and any use before Load, change nothing
// and answer the empty text.
#include <cstdint>
#include <memory>
#include <string>

#include "shell/config/ConfigSection.h"

namespace om {

class OptionList {
 public:
  enum Id : int32_t {
    kMusicVolume = 0,
    kSoundsVolume = 1,
    kVoiceVolume = 2,
    kFullScreen = 3,
    kHighDetail = 4,
    kScretchScreen = 5,
    kProfanityFilter = 6,
    kAppHeight = 7,
    kAppWidth = 8,
    kDistributorName = 9,
    kProductName = 10,
    kProductShortName = 11,
    kProductVersion = 12,
    kWideScreenSupport = 13,
  };
  static constexpr int32_t kCount = 14;

  OptionList();
  OptionList(const OptionList&) = delete;
  OptionList& operator=(const OptionList&) = delete;
  virtual ~OptionList();

  virtual std::wstring GetFileName();
  // The option's value; empty when it is absent, the id is unknown or nothing
  // was loaded yet.
  virtual std::wstring GetValue(int32_t id);
  // Reads section "main" of the file into a new section. True when it holds at
  // least one key; after a false answer the list is still usable (SetValue
  // then Save creates the file). False without a file name.
  virtual bool Load();
  // Writes the section back; false before Load or when the write failed.
  virtual bool Save();
  // Takes effect at the next Load.
  virtual void SetFileName(const std::wstring& name);
  // Changes the option in memory (see ConfigSection::Set for the value's form).
  virtual void SetValue(int32_t id, const std::wstring& text);

  // The option read as an integer; fallback when it is absent or empty.
  int32_t GetInt(int32_t id, int32_t fallback);
  // The key of an id ("musicVolume"...); empty for an unknown id.
  static std::wstring KeyName(int32_t id);

 private:
  std::wstring _fileName;
  std::wstring _keys[kCount];
  std::unique_ptr<ConfigSection> _section;
};

}  // namespace om
