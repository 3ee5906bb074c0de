#pragma once
// The players known to the shell: a list of names, per-player key/value
// settings and the current player's name (not stored). The names and settings
// live in one binary file, stored as its scrambled copy (see EncryptedFile):
//
//   u32 name count N, N texts                   the name list, in order
//   u32 player count P, P records               in the settings' key order
//   record: text name, u32 pair count K, K x (text key, text value)
//   text:   u32 unit count, then that many UTF-16 units
//   (all numbers little-endian)
//
// The whole file is serialised into one buffer and scrambled as one block, the
// same way a plain file is converted into its scrambled copy, so a converted
// plain file reads back as written.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace om {

class PlayerList {
 public:
  using Settings = std::map<std::wstring, std::wstring>;

  PlayerList();
  PlayerList(const PlayerList&) = delete;
  PlayerList& operator=(const PlayerList&) = delete;
  virtual ~PlayerList();

  // Appends the name (duplicates allowed; no settings are made).
  virtual void AddPlayer(const std::wstring& name);
  // The listed name equal to the given one; the empty text when not listed.
  virtual const std::wstring& FindPlayer(const std::wstring& name);
  // Removes the first occurrence of the name and all of that player's settings.
  virtual void RemovePlayer(const std::wstring& name);
  virtual const std::wstring& GetCurrentPlayer();
  virtual const std::wstring& GetFileName();
  // The stored value; the empty text when the player or the key has none. The
  // third text is not used.
  virtual const std::wstring& GetValue(const std::wstring& player, const std::wstring& key,
                                       const std::wstring& unused = std::wstring());
  // The value read as a decimal integer (12abc gives 12, abc gives 0); the
  // default when the value is missing or empty.
  virtual int32_t GetInt(const std::wstring& player, const std::wstring& key, int32_t defaultValue);
  // Sorts the names by their UTF-16 units (upper case first) and returns them.
  virtual const std::vector<std::wstring>& GetPlayers();
  // Reads the file: the name list is replaced by the file's; players whose
  // settings are already held keep them, new players are added. False when no
  // copy of the file can be read (the name list is then empty) or the file is
  // damaged (the list is then unchanged). A damaged scrambled copy gives way
  // to a readable plain file.
  virtual bool Load();
  // Replaces the file with the whole list (also an empty one). False when it
  // could not be written (or no file name was set); the old file then stays as
  // it was.
  virtual bool Save();
  virtual void SetCurrentPlayer(const std::wstring& name);
  virtual void SetFileName(const std::wstring& name);
  virtual void SetInt(const std::wstring& player, const std::wstring& key, int32_t value);
  // Adds or replaces the pair in the player's settings.
  virtual void SetValue(const std::wstring& player, const std::wstring& key, const std::wstring& value);

  const std::map<std::wstring, Settings>& GetSettings() const { return _settings; }

  // The file's bytes for the list (unscrambled).
  std::vector<uint8_t> Serialize() const;
  // Reads a whole file's bytes (unscrambled) into the list as Load does; false,
  // with the list unchanged, when they are not a complete, well-formed list.
  bool Deserialize(const uint8_t* data, size_t size);

 private:
  std::wstring _fileName;
  const std::wstring _none;
  std::vector<std::wstring> _names;
  std::map<std::wstring, Settings> _settings;
  std::wstring _currentPlayer;
};

}  // namespace om
