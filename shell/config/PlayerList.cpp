/*
 * Keeps a list of player names and, separately, key/value settings for each player, and stores
 * both in one binary file. Serialize writes counts and length-prefixed texts; Deserialize reads
 * the same layout through Reader and changes the object only after the whole input has passed.
 * Load tries EncryptedFile first and then, with scrambling on, the plain file, while Save goes
 * through EncryptedFile alone. The current player lives in memory and is not stored. Lookups that
 * find nothing answer with _none instead of failing.
 */
#include "shell/config/PlayerList.h"

#include <algorithm>
#include <memory>

#include "shell/files/EncryptedFile.h"
#include "shell/files/File.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace om {
namespace {

// Lowest byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A count of units, then two bytes for each, low byte first: "ab" takes 4 + 4 = 8 bytes. The mask
// keeps this layout the same where wchar_t is 32 bits wide.
void PutText(std::vector<uint8_t>& out, const std::wstring& text) {
  PutU32(out, static_cast<uint32_t>(text.size()));
  for (wchar_t c : text) {
    const uint32_t unit = static_cast<uint32_t>(c) & 0xFFFF;
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>(unit >> 8));
  }
}

// Reads the file's fields; every count is checked against the bytes left
// before anything is made from it, so no count can ask for more than the file
// holds.
class Reader {
 public:
  // The bytes are borrowed and must outlive the reader.
  Reader(const uint8_t* data, size_t size) : _data(data), _left(size) {}

  size_t Left() const { return _left; }

  bool U32(uint32_t& value) {
    if (_left < 4) return false;
    // The casts come before the shifts because a byte is promoted to int, where 128 or more
    // shifted by 24 would reach the sign bit.
    value = static_cast<uint32_t>(_data[0]) | static_cast<uint32_t>(_data[1]) << 8 |
            static_cast<uint32_t>(_data[2]) << 16 | static_cast<uint32_t>(_data[3]) << 24;
    Skip(4);
    return true;
  }

  // A count of items of at least minBytes each that the bytes left can hold.
  bool Count(uint32_t& count, size_t minBytes) { return U32(count) && count <= _left / minBytes; }

  bool Text(std::wstring& text) {
    uint32_t units = 0;
    // With 5 bytes left after the count, 3 units are refused since 5 / 2 is 2. This keeps the
    // resize and the reads at 2 * i + 1 within the data.
    if (!Count(units, 2)) return false;
    text.resize(units);
    for (uint32_t i = 0; i < units; ++i) {
      text[i] = static_cast<wchar_t>(_data[2 * i] | _data[2 * i + 1] << 8);
    }
    Skip(2 * static_cast<size_t>(units));
    return true;
  }

 private:
  void Skip(size_t n) {
    _data += n;
    _left -= n;
  }

  const uint8_t* _data;
  size_t _left;
};

// The smallest text (a bare count) and the smallest record (an empty name and no pairs).
constexpr size_t kMinText = 4;
constexpr size_t kMinRecord = 8;
// An empty key and an empty value, a bare count of 4 bytes each.
constexpr size_t kMinPair = 8;

}  // namespace

PlayerList::PlayerList() = default;
PlayerList::~PlayerList() = default;

void PlayerList::AddPlayer(const std::wstring& name) { _names.push_back(name); }

// The reference leads into _names, so adding, removing, sorting or loading players can change or
// end what it refers to.
const std::wstring& PlayerList::FindPlayer(const std::wstring& name) {
  const auto it = std::find(_names.begin(), _names.end(), name);
  return it == _names.end() ? _none : *it;
}

// Takes out the first entry of that name, but drops the settings even when the name is not listed,
// since SetValue can make settings for any name. The current player stays as set.
void PlayerList::RemovePlayer(const std::wstring& name) {
  const auto it = std::find(_names.begin(), _names.end(), name);
  if (it != _names.end()) _names.erase(it);
  _settings.erase(name);
}

const std::wstring& PlayerList::GetCurrentPlayer() { return _currentPlayer; }
const std::wstring& PlayerList::GetFileName() { return _fileName; }

const std::wstring& PlayerList::GetValue(const std::wstring& player, const std::wstring& key,
                                         const std::wstring& /*unused*/) {
  const auto settings = _settings.find(player);
  if (settings == _settings.end()) return _none;
  const auto value = settings->second.find(key);
  return value == settings->second.end() ? _none : value->second;
}

// The default also answers for a value stored as empty text, which GetValue cannot tell from a
// missing one.
int32_t PlayerList::GetInt(const std::wstring& player, const std::wstring& key, int32_t defaultValue) {
  const std::wstring& value = GetValue(player, key);
  return value.empty() ? defaultValue : StringToInt(value);
}

// Sorts the stored list itself, so the order of adding is lost and a later Save writes the names
// sorted.
const std::vector<std::wstring>& PlayerList::GetPlayers() {
  std::sort(_names.begin(), _names.end());
  return _names;
}

void PlayerList::SetCurrentPlayer(const std::wstring& name) { _currentPlayer = name; }
void PlayerList::SetFileName(const std::wstring& name) { _fileName = name; }

void PlayerList::SetInt(const std::wstring& player, const std::wstring& key, int32_t value) {
  SetValue(player, key, IntToString(value));
}

void PlayerList::SetValue(const std::wstring& player, const std::wstring& key, const std::wstring& value) {
  // Creates the player's settings and the key as needed; the name is not added to _names.
  _settings[player][key] = value;
}

// Names first, then the settings records, each part led by its count. An empty list is two zero
// counts, 8 bytes; one player "A" without settings makes 4 + 6 + 4 = 14.
std::vector<uint8_t> PlayerList::Serialize() const {
  std::vector<uint8_t> out;
  PutU32(out, static_cast<uint32_t>(_names.size()));
  for (const std::wstring& name : _names) PutText(out, name);
  PutU32(out, static_cast<uint32_t>(_settings.size()));
  for (const auto& [player, pairs] : _settings) {
    PutText(out, player);
    PutU32(out, static_cast<uint32_t>(pairs.size()));
    for (const auto& [key, value] : pairs) {
      PutText(out, key);
      PutText(out, value);
    }
  }
  return out;
}

bool PlayerList::Deserialize(const uint8_t* data, size_t size) {
  if (!data && size > 0) return false;
  Reader reader(data, size);
  // Everything is read into locals first, so an early return leaves _names and _settings as they
  // were.
  std::vector<std::wstring> names;
  std::vector<std::pair<std::wstring, Settings>> players;
  uint32_t count = 0;
  // Each name takes at least 4 bytes, so 12 bytes left after the count allow no more than 3 names.
  if (!reader.Count(count, kMinText)) return false;
  names.resize(count);
  for (std::wstring& name : names) {
    if (!reader.Text(name)) return false;
  }
  if (!reader.Count(count, kMinRecord)) return false;
  players.resize(count);
  for (auto& [player, pairs] : players) {
    uint32_t pairCount = 0;
    if (!reader.Text(player) || !reader.Count(pairCount, kMinPair)) return false;
    for (uint32_t i = 0; i < pairCount; ++i) {
      std::wstring key, value;
      if (!reader.Text(key) || !reader.Text(value)) return false;
      pairs.emplace(std::move(key), std::move(value));  // a repeated key keeps its first value
    }
  }
  if (reader.Left() != 0) return false;  // bytes after the last record: not a file we wrote

  _names = std::move(names);
  // The names were replaced, but settings are merged: emplace changes nothing for a player already
  // present, whose values in memory win over the file's.
  for (auto& [player, pairs] : players) _settings.emplace(std::move(player), std::move(pairs));
  return true;
}

bool PlayerList::Load() {
  if (_fileName.empty()) {
    // No file named yet: nothing to open (an empty name would read the file "e").
    _names.clear();
    return false;
  }
  std::unique_ptr<uint8_t[]> data;
  int32_t size = 0;
  bool read = false;
  {
    EncryptedFile file(_fileName);
    read = file.ReadAll(data, size);
  }
  // When the bytes were read but did not parse, read stays true, which later tells a damaged file
  // from one that could not be read.
  if (read && Deserialize(data.get(), static_cast<size_t>(size))) return true;
  if (EncryptedFile::IsEnabled()) {
    // The scrambled copy is missing, unreadable or damaged: a plain file, when
    // there is one, is read as it stands.
    File plain(_fileName);
    std::unique_ptr<uint8_t[]> plainData;
    int32_t plainSize = 0;
    if (plain.ReadAll(plainData, plainSize)) {
      if (Deserialize(plainData.get(), static_cast<size_t>(plainSize))) {
        DebugStream() << "PlayerList::Load() - read the plain file " << _fileName;
        return true;
      }
      // A plain file that was read but did not parse counts as damaged too, so the names in memory
      // are kept.
      read = true;
    }
  }
  if (read) {
    DebugStream() << "PlayerList::Load() - " << _fileName << " is damaged; the player list is unchanged.";
  } else {
    // Neither file could be read: the names are emptied, while settings already in memory stay.
    _names.clear();
  }
  return false;
}

bool PlayerList::Save() {
  if (_fileName.empty()) {
    DebugStream() << "PlayerList::Save() - no file name";
    return false;
  }
  // Built before the file is opened, so running out of memory here throws before OpenWrite is
  // reached.
  const std::vector<uint8_t> bytes = Serialize();
  const int32_t size = static_cast<int32_t>(bytes.size());
  EncryptedFile file(_fileName);
  if (!file.OpenWrite()) {
    DebugStream() << "PlayerList::Save() - cannot open " << file.GetPath();
    return false;
  }
  // A short count is a failure as well: only the full size goes on to Close.
  if (file.WriteScrambled(bytes.data(), size) != size) {
    file.Abandon();
    DebugStream() << "PlayerList::Save() - cannot write " << file.GetPath();
    return false;
  }
  // Closing can still fail, so success is reported only after it.
  if (!file.Close()) {
    DebugStream() << "PlayerList::Save() - cannot write " << file.GetPath();
    return false;
  }
  return true;
}

}  // namespace om
