/*
 * Stands in for the game behind a ChallengeList, so tests can drive the list without a real
 * profile or level. Calls that matter to the tests are logged as short strings in call order,
 * while the answers come from plain public members. A test fills those members, hands the host to
 * the list with SetHost, and then compares the log or the members with what it expects.
 */
#pragma once
// A challenge host that records what the list asks and answers from fields
// the test sets, and a list read from XML text.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/play/ChallengeHost.h"
#include "game/core/play/ChallengeList.h"
#include "scene/resources/XmlData.h"

namespace challengefixtures {

class RecordingHost : public ChallengeHost {
 public:
  bool GardenEntryUnlocked(int32_t entry) override {
    Record(L"garden " + std::to_wstring(entry));
    return garden.count(entry) != 0;
  }
  bool BugEntryUnlocked(int32_t entry) override {
    Record(L"bug " + std::to_wstring(entry));
    return bugs.count(entry) != 0;
  }
  bool OwnsUpgrades(uint32_t mask) override {
    Record(L"owns " + std::to_wstring(mask));
    // Each bit of the mask must be owned: with owned 0x3, a mask of 0x6 fails because 0x4 is
    // missing.
    return (owned & mask) == mask;
  }
  // Not logged, so a level prerequisite leaves no entry in an expected call list.
  int32_t HighestLevelReached() override { return highest; }
  bool UpgradeMask(const std::wstring& name, uint32_t& mask) override {
    auto it = upgrades.find(name);
    // An unknown name leaves the caller's mask untouched.
    if (it == upgrades.end()) return false;
    mask = it->second;
    return true;
  }
  void PrepareChallengeLevel(int32_t level, const std::wstring& map, const std::wstring& waves) override {
    Record(L"level " + std::to_wstring(level) + L" " + map + L" " + waves);
  }
  void DropSavedGame() override { Record(L"drop saved game"); }
  void RequestState(int32_t state) override { Record(L"state " + std::to_wstring(state)); }
  int32_t ProfileDifficulty() override { return difficulty; }
  void SetProfileDifficulty(int32_t d) override {
    difficulty = d;
    Record(L"difficulty " + std::to_wstring(d));
  }
  float NormalHealthScalar() override { return scalar; }
  void SetNormalHealthScalar(float s) override {
    scalar = s;
    Record(L"scalar " + std::to_wstring(s));
  }
  void SaveProfile() override { Record(L"save profile"); }
  void AddToChalkboard(const std::wstring& name) override { chalkboard.push_back(name); }
  Item* PageTree() override { return tree; }
  // The brackets let a test tell looked-up text from text that came out of a record.
  std::wstring Text(const std::wstring& key) override { return L"<" + key + L">"; }
  void PlayAudio(const std::wstring& id) override { Record(L"play " + id); }

  void Record(const std::wstring& call) { calls.push_back(call); }

  std::set<int32_t> garden;
  std::set<int32_t> bugs;
  uint32_t owned = 0;
  int32_t highest = 0;
  std::map<std::wstring, uint32_t> upgrades;
  int32_t difficulty = 2;
  float scalar = 1.0f;
  Item* tree = nullptr;
  std::vector<std::wstring> calls;
  std::vector<std::wstring> chalkboard;
};

// A list read from the text (a <challenges> document) with the host.
inline void Read(ChallengeList& list, const std::string& text) {
  XmlData xml;
  // Text that does not parse leaves the list as it was.
  if (xml.Parse(text.c_str(), L"")) list.ReadFrom(xml);
}

}  // namespace challengefixtures
