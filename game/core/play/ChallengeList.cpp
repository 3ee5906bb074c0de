/*
 * Reads the challenges from an XML file, decides which are unlocked, and runs one at a time under
 * restricted rules. StartSelected turns a record's constraints into cleared rules and changes the
 * profile's difficulty through the host; IsAllowed answers from those rules until Finish puts
 * everything back. Unlocking evaluates each record's prerequisite text against the host and the
 * beaten marks. Progress is kept as two bytes per record in list order, so the list must be read
 * before its progress is.
 */
#include "game/core/play/ChallengeList.h"

#include <cmath>
#include <cwchar>

#include "game/core/play/ChallengeHost.h"
#include "scene/resources/XmlData.h"
#include "shell/files/File.h"
#include "shell/util/DebugStream.h"

ChallengeList* g_pChallengeList = nullptr;

namespace {

// The constraint tokens and the rules each clears.
struct Constraint {
  const wchar_t* token;
  int32_t rules[9];
  // How many entries of rules are in use. The unused ones are zero-filled, so this count, not a
  // zero, ends the list.
  int32_t count;
};

using R = ChallengeRules;
// Each count must match the rules written beside it: too small leaves the last ones allowed, too
// large also clears rule 0 through the zero-filled entries. Tokens are compared exactly.
const Constraint kConstraints[] = {
    {L"no_gnome", {R::kGnome}, 1},
    {L"no_supergnome", {R::kSuperGnome}, 1},
    {L"no_cherub", {R::kCherub}, 1},
    {L"no_cupid", {R::kCupid}, 1},
    {L"no_flamingo", {R::kFlamingo}, 1},
    {L"no_superflamingo", {R::kSuperFlamingo}, 1},
    {L"no_gadgets", {R::kGnome, R::kSuperGnome, R::kCherub, R::kCupid, R::kFlamingo, R::kSuperFlamingo}, 6},
    {L"no_supergadgets", {R::kSuperGnome, R::kCupid, R::kSuperFlamingo}, 3},
    {L"no_sunflower", {R::kSunflower}, 1},
    {L"no_supersunflower", {R::kSuperSunflower}, 1},
    {L"no_digitalis", {R::kDigitalis}, 1},
    {L"no_poisonplant", {R::kPoisonPlant}, 1},
    {L"no_cactus", {R::kCactus}, 1},
    {L"no_supercactus", {R::kSuperCactus}, 1},
    {L"no_plants",
     {R::kSunflower, R::kSuperSunflower, R::kDigitalis, R::kPoisonPlant, R::kCactus, R::kSuperCactus},
     6},
    {L"no_superplants", {R::kSuperSunflower, R::kPoisonPlant, R::kSuperCactus}, 3},
    {L"no_stinkbug", {R::kStinkbug}, 1},
    {L"no_flyingstinkbug", {R::kFlyingStinkbug}, 1},
    {L"no_dragonfly", {R::kDragonfly}, 1},
    {L"no_superdragonfly", {R::kSuperDragonfly}, 1},
    {L"no_ladybug", {R::kLadybug}, 1},
    {L"no_superladybug", {R::kSuperLadybug}, 1},
    {L"no_bugs",
     {R::kStinkbug, R::kFlyingStinkbug, R::kDragonfly, R::kSuperDragonfly, R::kLadybug, R::kSuperLadybug},
     6},
    {L"no_superbugs", {R::kFlyingStinkbug, R::kSuperDragonfly, R::kSuperLadybug}, 3},
    {L"no_wmd", {R::kWmd}, 1},
    {L"no_fertilizer", {R::kFertilizer}, 1},
    {L"no_mulch", {R::kMulch}, 1},
    {L"no_growth", {R::kGrowth}, 1},
    {L"no_buds", {R::kBuds}, 1},
    {L"no_gadget_upgrade", {R::kGadgetUpgrade}, 1},
    {L"no_scrap", {R::kScrap}, 1},
    {L"no_gadget_move", {R::kGadgetMove}, 1},
    {L"no_bug_upgrade", {R::kBugUpgrade}, 1},
    {L"no_global_upgrades", {R::kGlobalUpgrades}, 1},
    {L"no_flowerbed_heal", {R::kFlowerBedHeal}, 1},
    {L"no_lab", {R::kLab}, 1},
};

// A "has_..." value and the catalog entry it needs.
struct Entry {
  const wchar_t* value;
  int32_t entry;
};
// These numbers and those of kPlants belong to one garden catalog; together the two tables cover 2
// to 9 and 11 to 13.
const Entry kGadgets[] = {{L"cherub", 2}, {L"flamingo", 3}, {L"supergnome", 7}, {L"cupid", 8}, {L"superflamingo", 9}};
const Entry kPlants[] = {{L"sunflower", 4},      {L"digitalis", 5},   {L"cactus", 6},
                         {L"supersunflower", 11}, {L"poisonplant", 12}, {L"sneezingcactus", 13}};
// Bugs have a catalog of their own that counts from 0, which is why EntryOf must answer -1, not 0,
// for a value it does not find.
const Entry kBugs[] = {{L"stinkbug", 0},      {L"dragonfly", 1}, {L"ladybug", 2},
                       {L"superstinkbug", 3}, {L"superfly", 4},  {L"superladybug", 5}};

template <size_t N>
int32_t EntryOf(const Entry (&table)[N], const std::wstring& value) {
  for (const Entry& e : table) {
    if (value == e.value) return e.entry;
  }
  return -1;
}

// The value read as an integer: optional blanks and sign, then the leading
// digits; 0 without digits; held at the int32 range.
int32_t LeadingInt(const std::wstring& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    // Held one above INT32_MAX, so that negating it can still give INT32_MIN, and so that a long
    // run of digits cannot overflow the 64-bit value.
    if (value > INT32_MAX) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

void ChallengeRules::Reset() {
  for (uint8_t& a : allow) a = 1;
}

ChallengeList::ChallengeList() : _host(&GameChallengeHost()) {
  // Room for the largest list is made up front, since ReadFrom stops at the same limit.
  _records.Reserve(kMaxChallenges);
  Load();
}

ChallengeList::ChallengeList(NoFile) : _host(&GameChallengeHost()) { _records.Reserve(kMaxChallenges); }

// Null brings back the game's own host, so the calls through _host need no null check.
void ChallengeList::SetHost(ChallengeHost* host) { _host = host ? host : &GameChallengeHost(); }

void ChallengeList::Load() {
  if (_loaded) return;
  // Set before the attempt, so a missing file is reported once and not tried again.
  _loaded = true;
  XmlData xml;
  if (!xml.Load(kFile, L"")) {
    om::DebugStream() << L"ChallengeList::Load() - no " << kFile << L": no challenges";
    return;
  }
  ReadFrom(xml);
}

void ChallengeList::ReadFrom(XmlData& source) {
  _records.Clear();
  // Both numbers are positions in the list just cleared, so they cannot outlive it.
  _running = -1;
  _index = 0;
  XmlMutableData xml(source);
  if (!xml.GoToFirstChild()) return;
  do {
    if (_records.Count() >= kMaxChallenges) {
      om::DebugStream() << L"ChallengeList::Load() - more than " << kMaxChallenges << L" challenges: the rest are not read";
      break;
    }
    ChallengeRecord record;
    xml.GetString(L"internalName", record.internalName, L"");
    xml.GetString(L"name", record.name, L"");
    xml.GetTextString(L"description", record.description, L"");
    xml.GetTextString(L"constraints", record.constraints, L"");
    xml.GetTextString(L"prerequisites", record.prerequisites, L"");
    xml.GetTextString(L"map", record.map, L"");
    xml.GetTextString(L"waves", record.waves, L"");
    int32_t icon = 1;
    xml.GetTextInt(L"lvlIcon", icon, 1);
    // The file counts icons from 1 and the record from 0: 3 becomes 2, while 0 or a negative
    // number becomes 0.
    record.lvlIcon = icon > 0 ? icon - 1 : 0;
    xml.GetTextInt(L"points", record.points, 10);
    xml.GetTextFloat(L"difficulty", record.difficulty, 1.0f);
    // StartSelected uses this number as a health scalar, so it must be finite and above zero. The
    // isfinite test is needed because a NaN compares false with everything and would pass the
    // second test.
    if (!std::isfinite(record.difficulty) || record.difficulty <= 0.0f) {
      om::DebugStream() << L"ChallengeList::Load() - " << record.internalName << L": difficulty refused, 1.0 taken";
      record.difficulty = 1.0f;
    }
    _records.Add(std::move(record));
  } while (xml.GoToNextSibling());
}

// With no challenge running every rule is allowed, whatever _rules holds.
bool ChallengeList::IsAllowed(int32_t rule) const { return _running < 0 || _rules.Allows(rule); }

std::wstring ChallengeList::CurrentName() const { return _running >= 0 ? _records[_running].name : L"Challenge"; }

// Exact comparison; the first of two records with the same internal name is the one found.
const ChallengeRecord* ChallengeList::Find(const std::wstring& internalName) const {
  for (const ChallengeRecord& record : _records) {
    if (record.internalName == internalName) return &record;
  }
  return nullptr;
}

// Tests one condition. An unknown key counts as met, and so does an unknown gadget, plant or bug
// name, but an unknown upgrade or challenge name counts as not met and keeps the record locked.
bool ChallengeList::CheckPrerequisites(const std::wstring& key, const std::wstring& value) {
  if (key == L"has_gadget") {
    const int32_t entry = EntryOf(kGadgets, value);
    return entry < 0 || _host->GardenEntryUnlocked(entry);
  }
  if (key == L"has_plant") {
    const int32_t entry = EntryOf(kPlants, value);
    return entry < 0 || _host->GardenEntryUnlocked(entry);
  }
  if (key == L"has_bug") {
    const int32_t entry = EntryOf(kBugs, value);
    return entry < 0 || _host->BugEntryUnlocked(entry);
  }
  if (key == L"has_wmd") return _host->OwnsUpgrades(kWmdUpgrade);
  if (key == L"has_upgrade") {
    uint32_t mask = 0;
    return _host->UpgradeMask(value, mask) && _host->OwnsUpgrades(mask);
  }
  if (key == L"beat_challenge") {
    const ChallengeRecord* record = Find(value);
    return record != nullptr && record->beaten != 0;
  }
  if (key == L"beat_level") {
    // While _resultsRaiseLevel is set the level reached counts one higher: with 4 reached,
    // "beat_level 5" is then met. The sum is made in 64 bits so that the added one cannot
    // overflow.
    const int64_t reached = static_cast<int64_t>(_host->HighestLevelReached()) + (_resultsRaiseLevel ? 1 : 0);
    return reached >= LeadingInt(value);
  }
  return true;
}

// Walks the prerequisite text one character at a time and stops at the first condition that fails;
// all of them must hold. A value may stand in parentheses or after a space:
// "has_gadget(cupid);beat_level 5" checks has_gadget with cupid at the semicolon, then beat_level
// with 5 at the end of the text.
bool ChallengeList::IsUnlocked(const ChallengeRecord& record) {
  // A record once marked unlocked stays so without its conditions being tested again.
  if (record.unlocked != 0 || record.prerequisites.empty()) return true;
  enum { kKey, kParenValue, kPlainValue, kAfterValue } mode = kKey;
  std::wstring key;
  std::wstring value;
  for (const wchar_t c : record.prerequisites) {
    switch (mode) {
      case kKey:
      case kAfterValue:
        if (c == L';') {
          // The semicolon settles the condition collected so far; key and value are then emptied
          // so that the next one starts clean.
          if (!CheckPrerequisites(key, value)) return false;
          key.clear();
          value.clear();
          mode = kKey;
        } else if (mode == kKey && c == L'(') {
          mode = kParenValue;
        } else if (mode == kKey && c == L' ') {
          mode = kPlainValue;
        } else {
          key += c;
        }
        break;
      case kParenValue:
        if (c == L')') {
          mode = kAfterValue;
        } else {
          value += c;
        }
        break;
      case kPlainValue:
        if (c == L')') {
          mode = kAfterValue;
        } else if (c == L';') {
          if (!CheckPrerequisites(key, value)) return false;
          key.clear();
          value.clear();
          mode = kKey;
        } else {
          value += c;
        }
        break;
    }
  }
  // The last condition needs no closing semicolon, so whatever is still pending is tested here. An
  // empty key means that nothing is.
  if (!key.empty() && !CheckPrerequisites(key, value)) return false;
  return true;
}

// Only ever clears rules, so several tokens add up and their order does not matter. An unknown
// token changes nothing.
void ChallengeList::ApplyConstraints(const std::wstring& token) {
  for (const Constraint& c : kConstraints) {
    if (token != c.token) continue;
    for (int32_t i = 0; i < c.count; ++i) _rules.allow[c.rules[i]] = 0;
    return;
  }
}

// Every start needs its Finish: a second start in between would save the challenge's own
// difficulty and scalar as if they were the player's.
void ChallengeList::StartSelected() {
  if (_index < 0 || _index >= _records.Count()) {
    om::DebugStream() << L"ChallengeList::StartSelected() - no challenge " << _index << L" to start";
    return;
  }
  const ChallengeRecord& record = _records[_index];
  _running = _index;
  // Everything is allowed again first, so that no constraint of an earlier challenge carries over.
  _rules.Reset();
  size_t start = 0;
  // Cuts the text at semicolons. In "no_gnome;no_lab" the first is at 8, giving characters 0 to 7,
  // and the next token starts at 9. A start equal to the size is valid for substr and gives an
  // empty token, which is skipped.
  while (start <= record.constraints.size()) {
    const size_t end = record.constraints.find(L';', start);
    const std::wstring token =
        record.constraints.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (!token.empty()) ApplyConstraints(token);
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  _host->PrepareChallengeLevel(kChallengeLevel, record.map, record.waves);
  _host->DropSavedGame();
  _host->RequestState(103);
  // Both values are read before they are overwritten, for Finish to restore. The challenge's
  // difficulty acts as the health scalar of the normal difficulty, so the profile has to be on
  // normal for it to apply.
  _savedDifficulty = _host->ProfileDifficulty();
  _host->SetProfileDifficulty(kNormalDifficulty);
  _savedHealthScalar = _host->NormalHealthScalar();
  _host->SetNormalHealthScalar(record.difficulty);
}

void ChallengeList::Finish(bool won) {
  // Makes a second call harmless: without a running challenge the saved values must not be written
  // back.
  if (_running < 0) return;
  // The difficulty comes back before the profile is written, so that a
  // challenge never leaves the player on normal.
  _host->SetNormalHealthScalar(_savedHealthScalar);
  _host->SetProfileDifficulty(_savedDifficulty);
  if (won) {
    _records[_running].beaten = 1;
    _host->SaveProfile();
  }
  // Cleared only now because the beaten mark above still needs the index.
  _running = -1;
  _rules.Reset();
}

// Marks and announces each newly unlocked record; the mark keeps its name from being announced
// again. A record without prerequisites is announced too, on the first pass. Conditions look at
// beaten marks, not unlocked ones, so list order does not matter, but a win counts only once
// Finish has set its mark.
void ChallengeList::CheckUnlocks() {
  for (ChallengeRecord& record : _records) {
    if (record.unlocked != 0 || !IsUnlocked(record)) continue;
    record.unlocked = 1;
    _host->AddToChalkboard(record.name);
  }
}

void ChallengeList::ResetProgress() {
  for (ChallengeRecord& record : _records) {
    record.unlocked = 0;
    record.beaten = 0;
  }
}

// Two bytes per record, unlocked then beaten. Input that ends early leaves the rest as it was: 3
// bytes set both marks of the first record and only the unlocked mark of the second.
void ChallengeList::ReadProgress(const uint8_t* bytes, size_t size) {
  size_t at = 0;
  for (ChallengeRecord& record : _records) {
    if (at >= size) return;
    record.unlocked = bytes[at++] != 0 ? 1 : 0;
    if (at >= size) return;
    record.beaten = bytes[at++] != 0 ? 1 : 0;
  }
}

// Must keep the order that ReadProgress expects. Nothing here names a challenge, so marks follow
// position: reordering the challenges in the XML file hands old progress to other records.
std::vector<uint8_t> ChallengeList::ProgressBytes() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(_records.Count()) * 2);
  for (const ChallengeRecord& record : _records) {
    bytes.push_back(record.unlocked != 0 ? 1 : 0);
    bytes.push_back(record.beaten != 0 ? 1 : 0);
  }
  return bytes;
}

// Takes no more bytes than the records need, so whatever follows in the file is left for the next
// reader. A file that ends early still has its bytes applied, and the answer is then false.
bool ChallengeList::ReadProgress(om::File& file) {
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(_records.Count()) * 2);
  uint8_t byte = 0;
  while (bytes.size() < static_cast<size_t>(_records.Count()) * 2 && file.Read(&byte, 1) == 1) bytes.push_back(byte);
  ReadProgress(bytes.data(), bytes.size());
  return bytes.size() == static_cast<size_t>(_records.Count()) * 2;
}

bool ChallengeList::WriteProgress(om::File& file) const {
  const std::vector<uint8_t> bytes = ProgressBytes();
  // An empty list has nothing to write, which counts as success.
  if (bytes.empty()) return true;
  return file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
}
