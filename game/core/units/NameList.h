#pragma once
// The creature names (xml\names.XML) that placed defenses and the player's
// bugs get by category: a random free name of the category, one name twice
// only when all of them are out.
#include <cstdint>
#include <string>

#include "game/core/data/GrowArray.h"

class XmlData;

struct NameEntry {
  std::wstring category;  // the category element's name
  std::wstring name;
  bool used = false;  // handed out and not yet given back
};

class NameList {
 public:
  static constexpr const wchar_t* kFile = L"xml\\names.XML";
  // What a pick answers when the category has no names.
  static constexpr const wchar_t* kDefaultName = L"Bob";
  // Names kept at most; the rest of a file is skipped.
  static constexpr int32_t kMaxNames = 4096;

  // Empty; seeds the random numbers with the tick count, then Load.
  NameList();
  // Empty, without seeding or loading (tests).
  struct Empty {};
  explicit NameList(Empty) {}

  // Reads the file once per process (later calls do nothing).
  void Load();
  // The names of the document's root: one element per category, one child
  // per name (its text); empty names are skipped.
  void Read(XmlData& document);
  std::wstring PickName(const std::wstring& category);
  // The first used entry of that category and name becomes free.
  void ReleaseName(const std::wstring& category, const std::wstring& name);
  void ResetUsed();
  void Clear();

  int32_t Count() const { return _entries.Count(); }
  const NameEntry& operator[](int32_t i) const { return _entries[i]; }
  // Forgets the process's load (tests).
  static void ForgetLoad();

 private:
  GrowArray<NameEntry> _entries;
};
