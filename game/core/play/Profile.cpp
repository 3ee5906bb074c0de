/*
 * Moves a player's profile between memory and its slot file, and takes and restores the snapshot
 * of a level in play. Load decodes into local copies and commits them once the whole file is
 * accepted; Save refreshes or drops the snapshot, then writes head, field guide and tail in that
 * order. The field guide and challenge flags live in global objects, so Reset, Load and Save carry
 * them along with the profile's own data. A refused file is remembered in _keepFileAside until a
 * later Save moves it out of the way.
 */
#include "game/core/play/Profile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "game/core/app/GameSingletons.h"
#include "game/core/app/TWScript.h"
#include "game/core/app/Thornwall.h"
#include "game/core/board/BugHouse.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/play/ChallengeList.h"
#include "game/core/units/FieldGuide.h"
#include "shell/files/File.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace {

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < Profile::kSlots; }

// The challenge progress: one unlocked and one beaten byte per challenge of
// the challenge list, which holds the flags of the current profile. Without
// a list (tools, tests without the game's singletons) the section holds what
// the last file held, kept for the next save.
std::vector<uint8_t>& ChallengeProgress() {
  static std::vector<uint8_t> progress;
  return progress;
}
int32_t ChallengeCount() {
  if (g_pChallengeList) return g_pChallengeList->Count();
  return static_cast<int32_t>(ChallengeProgress().size() / 2);
}
std::vector<uint8_t> ChallengeBytes() {
  if (g_pChallengeList) return g_pChallengeList->ProgressBytes();
  return ChallengeProgress();
}
void TakeChallengeBytes(std::vector<uint8_t> bytes) {
  if (g_pChallengeList) {
    // The flags are cleared first because a short block leaves the rest unchanged, and the
    // previous profile's progress would show through.
    g_pChallengeList->ResetProgress();
    g_pChallengeList->ReadProgress(bytes.data(), bytes.size());
  }
  ChallengeProgress() = std::move(bytes);
}

std::filesystem::path FsPath(const std::wstring& path) { return std::filesystem::path(om::ToNarrow(path)); }

// Clamps before narrowing, since a bare cast would wrap: 70000 would become 4464 and -1 would
// become 65535.
uint16_t Held16(int64_t value) { return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, Profile::kMaxCounter)); }

// The defense as its saved record; a defense being moved is saved where it
// stood (its home position).
SavedObject SaveDefense(const Defense& defense, bool moving) {
  SavedObject object;
  object.kind = static_cast<uint8_t>(std::clamp(defense.kind, 0, 255));
  object.level = static_cast<uint8_t>(std::clamp(defense.level, 0, 3));
  if (Profile::IsPlantKind(defense.kind)) {
    // Growth is stored in whole quarters: 60 is saved as 2, and RestoreGame turns that into 50.
    object.growthQuarters = defense.growth >= 75 ? 3 : defense.growth >= 50 ? 2 : defense.growth >= 25 ? 1 : 0;
    object.bud = defense.bud;
  }
  object.x = Held16(static_cast<int64_t>(moving ? defense.homeX : defense.x));
  object.y = Held16(static_cast<int64_t>(moving ? defense.homeY : defense.y));
  object.value = static_cast<uint16_t>(defense.savedValue & 0xFFFF);
  object.name = defense.displayName.substr(0, SavedObject::kNameUnits - 1);
  return object;
}

}  // namespace

Profile::Profile() { ClearSavedGame(); }

Profile::~Profile() { Reset(); }

// Also clears the shared field guide and challenge flags, which belong to the current profile. The
// destructor comes through here, so both global pointers must be valid or null when a Profile
// dies.
void Profile::Reset() {
  static_cast<ProfileData&>(*this) = ProfileData();
  ClearSavedGame();
  _keepFileAside = false;
  if (g_pFieldGuide) g_pFieldGuide->Reset();
  if (g_pChallengeList) g_pChallengeList->ResetProgress();
}

void Profile::ClearSavedGame() {
  savedGame = SavedGameHeader();
  savedObjects.clear();
  savedObjects.shrink_to_fit();
}

std::wstring Profile::StoredName(const std::wstring& text) {
  std::wstring stored = text.substr(0, kMaxNameChars);
  for (wchar_t& c : stored) {
    if (static_cast<uint32_t>(c) > 0xFFFF) c = L'?';
  }
  return stored;
}

// Load does not pass the owned upgrades and subtitles to the game; they get there through this
// call.
void Profile::ApplyToGame() const {
  if (!g_pThornwall) return;
  g_pThornwall->SetOwnedUpgrades(flags);
  g_pThornwall->SetSubtitles(subtitles != 0);
}

bool Profile::IsPlantKind(int32_t kind) {
  return (kind >= 4 && kind <= 6) || (kind >= 11 && kind <= 13);
}

bool Profile::IsGardenEntryUnlocked(int32_t n) const {
  // Entries 1 to 6 sit in shopItems bits 0 to 5: entry 3 tests bit 2, 0x4. The later ones are bits
  // of flags in no regular order, hence the table; entry 10 has no case and reads as locked.
  if (n >= 1 && n <= 6) return (shopItems & (1u << (n - 1))) != 0;
  switch (n) {
    case 7: return (flags & 0x2) != 0;
    case 8: return (flags & 0x4) != 0;
    case 9: return (flags & 0x1) != 0;
    case 11: return (flags & 0x400) != 0;
    case 12: return (flags & 0x200) != 0;
    case 13: return (flags & 0x100) != 0;
    default: return false;
  }
}

bool Profile::IsBugEntryUnlocked(int32_t n) const {
  // Bugs 0 to 2 follow the garden's shopItems bits, at 6 to 8; bugs 3 to 5 use bits 16 to 18 of
  // flags, so bug 4 tests 0x20000.
  if (n >= 0 && n <= 2) return (shopItems & (1u << (n + 6))) != 0;
  if (n >= 3 && n <= 5) return (flags & (0x10000u << (n - 3))) != 0;
  return false;
}

std::wstring Profile::FilePath(const std::wstring& profileFolder, int32_t slot) {
  return profileFolder + L"profile" + std::to_wstring(slot) + L".dat";
}

bool Profile::Load(int32_t from) {
  if (!ValidSlot(from)) {
    om::DebugStream() << "Profile::Load() - there is no slot " << from;
    return false;
  }
  // Set before the file is looked at, so after a failed load a later Save still goes to this slot.
  slot = from;
  if (!g_pThornwall || g_pThornwall->ProfileFolder().empty()) return false;
  const std::wstring path = FilePath(g_pThornwall->ProfileFolder(), from);
  std::error_code error;
  const std::filesystem::path fsPath = FsPath(path);
  if (!std::filesystem::is_regular_file(fsPath, error)) return false;
  const uintmax_t length = std::filesystem::file_size(fsPath, error);
  if (error) return false;
  if (length > static_cast<uintmax_t>(kMaxFileBytes)) {
    om::DebugStream() << L"Profile::Load() - " << path << L" holds " << static_cast<unsigned long long>(length)
                      << L" bytes, more than a profile can; it is not read";
    _keepFileAside = true;
    return false;
  }

  om::File file(path);
  std::unique_ptr<uint8_t[]> bytes;
  int32_t size = 0;
  if (!file.ReadAll(bytes, size)) {
    om::DebugStream() << L"Profile::Load() - " << path << L" cannot be read";
    return false;
  }
  profilefile::Expect expect;
  expect.version = g_pThornwall->GetMiscSettings().profileVersion;
  expect.challenges = ChallengeCount();
  profilefile::Image image;
  profilefile::Refusal why;
  size_t guideOffset = 0;
  bool ok = profilefile::Decode(bytes.get(), static_cast<size_t>(size), expect, image, why, &guideOffset);

  // The field guide reads its own block from the file.
  FieldGuide guide;
  if (ok) {
    // Read into a local guide at the offset Decode reported, so the shared one is untouched if the
    // block is refused.
    ok = file.OpenRead() && file.Seek(static_cast<int32_t>(guideOffset), 0) == 0 && guide.Read(file);
    file.Close();
    if (!ok) {
      why.field = "field guide";
      why.offset = guideOffset;
      why.reason = "the guide refuses it";
    }
  }
  if (!ok) {
    _keepFileAside = true;
    if (why.version) {
      g_pThornwall->SetFullScreen(false);
      g_pThornwall->Notify(L"Profile " + std::to_wstring(from) + L" is from a previous version and will be ignored");
    }
    om::DebugStream() << L"Profile::Load() - " << path << L" is refused: " << why.field << L" at byte "
                      << static_cast<unsigned long long>(why.offset) << L": " << why.reason;
    return false;
  }

  // Nothing refuses the file from here on. Until this line only locals, the slot and
  // _keepFileAside have changed, so a refused file leaves the profile data, guide and challenge
  // flags as they were.
  static_cast<ProfileData&>(*this) = std::move(image.data);
  _keepFileAside = false;
  if (g_pFieldGuide) *g_pFieldGuide = guide;
  TakeChallengeBytes(std::move(image.challenges));
  g_pThornwall->SetFirstBudHint(image.firstBudHint);
  return true;
}

bool Profile::Save(bool keepGame) {
  if (!HasName() || !ValidSlot(slot) || !g_pThornwall) return false;
  Thornwall& game = *g_pThornwall;
  if (game.ProfileFolder().empty()) return false;
  SetLastUsed(game.GetCurrentProfile() == slot);
  const int32_t state = game.GetState();
  const bool playing = state == TWScript::kPlaying || state == TWScript::kPaused;
  // A snapshot is kept only on request and for a level below kLevels. While playing or paused it
  // is taken anew; in other states an earlier one stays as it is, and without one none is marked.
  if (keepGame && game.GetCurrentLevel() < kLevels) {
    if (!HasSavedGame()) SetSavedGame(playing);
    if (playing) SaveGame();
  } else {
    SetSavedGame(false);
  }

  const std::wstring path = FilePath(game.ProfileFolder(), slot);
  std::error_code error;
  std::filesystem::create_directories(FsPath(game.ProfileFolder()), error);
  if (_keepFileAside && std::filesystem::exists(FsPath(path), error)) {
    // The file could not be read: it is kept for the player, not replaced.
    std::filesystem::rename(FsPath(path), FsPath(path + L".bad"), error);
    // _keepFileAside stays set on this path, so the next Save tries the rename again before it
    // writes anything.
    if (error) {
      om::DebugStream() << L"Profile::Save() - " << path << L" could not be kept aside as .bad; it is not replaced";
      return false;
    }
    om::DebugStream() << L"Profile::Save() - the unreadable " << path << L" is kept as " << path << L".bad";
  }
  _keepFileAside = false;

  // Head and tail are encoded before the file is opened; the guide goes between them, where Load
  // seeks to it.
  const std::string head = profilefile::EncodeHead(*this, game.GetMiscSettings().profileVersion);
  const std::string tail = profilefile::EncodeTail(*this, ChallengeBytes(), game.GetFirstBudHint());
  om::File file(path);
  const FieldGuide empty;
  const FieldGuide& guide = g_pFieldGuide ? *g_pFieldGuide : empty;
  // A short write counts as a failure and skips the remaining writes. The file is then abandoned
  // rather than closed; a failing Close also fails the save.
  bool ok = file.OpenWrite();
  ok = ok && file.Write(head.data(), static_cast<int32_t>(head.size())) == static_cast<int32_t>(head.size());
  ok = ok && guide.Write(file);
  ok = ok && file.Write(tail.data(), static_cast<int32_t>(tail.size())) == static_cast<int32_t>(tail.size());
  if (!ok) {
    file.Abandon();
  } else {
    ok = file.Close();
  }
  if (!ok) {
    om::DebugStream() << L"Profile::Save() - " << path << L" could not be written; the old file stays as it was";
    return false;
  }
  ++saveCount;
  return true;
}

void Profile::SaveGame() {
  if (!g_pThornwall) return;
  Thornwall& game = *g_pThornwall;
  const Level& level = game.GetLevel();
  const int32_t index = game.GetCurrentLevel();
  savedGame = SavedGameHeader();
  savedGame.level = static_cast<uint8_t>(index >= 0 && index < kLevels ? index : kNoSavedLevel);
  savedGame.wave = static_cast<uint8_t>(std::clamp(level.currentWave, 0, 255));
  savedGame.money = Held16(game.GetMoney());
  savedGame.bedTotal = Held16(level.flowerHealth);
  // Ranks are stored by position among the level's first three objects, so RestoreGame relies on
  // the level holding its objects in the same order.
  for (int32_t i = 0; i < 3; ++i) {
    const LevelObj* object = level.GetObject(i);
    if (object && object->kind == LevelObj::kBugHouse)
      savedGame.bugHouseRanks[i] = static_cast<uint8_t>(static_cast<const BugHouse*>(object)->GetRank());
  }
  savedGame.perfect = level.perfect ? 1 : 0;
  savedGame.healthSum = level.flowerHealthWaveEndSum;
  savedGame.labPoints = game._levelLabPoints;
  savedGame.kills = game._levelKills;
  savedGame.enemies = game._levelEnemies;
  // The copy has no bounds check and RestoreGame copies back the other way, so the two arrays must
  // have the same length.
  std::copy(std::begin(game._levelActionFlags), std::end(game._levelActionFlags), savedGame.actionFlags);
  savedObjects.clear();
  const auto& defenses = game.GetDefenses();
  // Outside move mode the handle stays empty, and an empty handle matches no defense below.
  const RecordHandle moved = game.GetMoveMode() != 0 ? game.GetSelectedDefense() : RecordHandle{};
  for (int32_t i = 0; i < defenses.Count() && static_cast<int32_t>(savedObjects.size()) < kMaxObjects; ++i) {
    if (!defenses.IsLive(i)) continue;
    savedObjects.push_back(SaveDefense(defenses[i], moved != RecordHandle{} && defenses.HandleOf(i) == moved));
  }
  savedGame.objectCount = static_cast<uint8_t>(savedObjects.size());
}

// Fills each maximum in turn: a total of 25 over 10, 10, 10 gives 10, 10, 5. With 45 the last 15
// are dropped; a negative total or maximum counts as 0.
std::vector<int32_t> Profile::ShareBedTotal(int32_t total, const std::vector<int32_t>& maxima) {
  std::vector<int32_t> shares(maxima.size(), 0);
  int64_t left = std::max(total, 0);
  for (size_t i = 0; i < maxima.size() && left > 0; ++i) {
    shares[i] = static_cast<int32_t>(std::min<int64_t>(left, std::max(maxima[i], 0)));
    left -= shares[i];
  }
  return shares;
}

// Does nothing unless the saved level is the current one. That level's objects must already be
// there: beds and bug houses are adjusted here, not created.
void Profile::RestoreGame() {
  if (!g_pThornwall || !HasSavedGame()) return;
  Thornwall& game = *g_pThornwall;
  if (savedGame.level != game.GetCurrentLevel()) return;
  Level& level = game.GetLevel();
  level.currentWave = savedGame.wave;
  // The money covers the defenses while they are placed.
  game.SetMoney(1000000);
  for (const SavedObject& object : savedObjects) {
    // Placed as the player left it: its level's stats and pips, its bud, its
    // value as the price it stands for.
    if (!game.PlaceObject(object.kind, object.x, object.y, object.level, object.bud,
                          Thornwall::PlaceMode::kRestore))
      continue;
    StableList<Defense>& defenses = game.GetDefenses();
    // PlaceObject's result only tells success, so the new defense is fetched as the last one
    // added, before anything else is placed.
    Defense* defense = &defenses[defenses.LastAdded()];
    if (IsPlantKind(object.kind)) defense->growth = object.growthQuarters * 25;
    defense->savedValue = object.value;
    defense->displayName = object.name;
  }
  // Set after the last placement, so it replaces the cover money and whatever the placements took
  // from it.
  game.SetMoney(savedGame.money);
  // The saved total is shared over the flower beds in list order, each
  // filled to its maximum before the next.
  std::vector<FlowerBed*> beds;
  std::vector<int32_t> maxima;
  for (int32_t i = 0; i < level.objects.Count(); ++i) {
    LevelObj* object = level.GetObject(i);
    if (!object || object->kind != LevelObj::kFlowerBed) continue;
    beds.push_back(static_cast<FlowerBed*>(object));
    maxima.push_back(beds.back()->maximum);
  }
  const std::vector<int32_t> shares = ShareBedTotal(savedGame.bedTotal, maxima);
  // Adjust takes a change, not a new value: a bed at 10 with a share of 4 gets -6.
  for (size_t i = 0; i < beds.size(); ++i) beds[i]->Adjust(shares[i] - beds[i]->current);
  level.flowerHealth = savedGame.bedTotal;
  for (int32_t i = 0; i < 3; ++i) {
    LevelObj* object = level.GetObject(i);
    if (object && object->kind == LevelObj::kBugHouse) static_cast<BugHouse*>(object)->SetRank(savedGame.bugHouseRanks[i]);
  }
  level.perfect = savedGame.perfect != 0;
  level.flowerHealthWaveEndSum = savedGame.healthSum;
  game._levelLabPoints = savedGame.labPoints;
  game._levelKills = savedGame.kills;
  game._levelEnemies = savedGame.enemies;
  std::copy(std::begin(savedGame.actionFlags), std::end(savedGame.actionFlags), game._levelActionFlags);
}
