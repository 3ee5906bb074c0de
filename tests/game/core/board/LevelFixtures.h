#pragma once
// Level files for the tests, made with the same writer as the level tool.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/board/LevelFile.h"
#include "game/core/board/LevelHost.h"
#include "game/core/combat/EffectEvent.h"
#include "game/core/units/Enemy.h"

namespace levelfixtures {

// The example of the file layout: names "l1.jpg" and "level01.XML", one path
// of 7 points (two segments), one junction with one option and one linked
// object; 368,878 bytes.
inline LevelFile Example() {
  LevelFile file;
  file.screenImage = L"l1.jpg";
  file.xmlName = L"level01.XML";
  LevelFile::PathRecord path;
  path.flags = 3;
  path.points = {{0, 100}, {100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}, {600, 100}};
  file.paths.push_back(path);
  Junction junction;
  junction.type = 0;
  junction.optionCount = 1;
  junction.options[0] = {0, 592.0f};
  junction.linkCount = 1;
  junction.linkedObject = 0;
  file.junctions.push_back(junction);
  for (size_t i = 0; i < file.grid.size(); ++i) file.grid[i] = static_cast<uint8_t>(i % 4);
  return file;
}

// The example with its junction unlinked: the level XML's flower bed links
// itself there ("connect").
inline LevelFile ExampleForBed() {
  LevelFile file = Example();
  file.junctions[0].linkCount = 0;
  return file;
}

// A template file in the order levels rely on: three bug houses, a sign, a
// flower bed, a connector and a decoration; and one level's texts.
constexpr const char* kTemplates = R"(<templates>
  <levelobj name="StinkBugHouse" id="2" radius="30">
    <fx event="Create" id="5" offset="1,2" drawOrderOffset="3" loop="true" lowId="6"/>
    <fx event="Sparkle" id="9"/>
  </levelobj>
  <levelobj name="DragonflyHouse" id="2" radius="30"/>
  <levelobj name="LadybugHouse" id="2" radius="30"/>
  <levelobj name="Sign" id="1" radius="16" priority="70"/>
  <levelobj name="FlowerBed" id="3" radius="40" startingflowers="5" maxflowers="5" recovery="2"/>
  <levelobj name="Hedge" id="4" invisible="10" fx1="3" fx2="4"/>
  <levelobj name="Stone" id="0" radius="10"/>
  <levelinfo lvl="1" name="Front Lawn" area="Garden" waves="3" info="Keep the beetles off the tulips."/>
  <levelinfo lvl="17" name="Nowhere"/>
</templates>)";

// The three houses as a level XML's first objects.
constexpr const char* kHouses =
    R"(<levelobj template="0" pos="20,500"/><levelobj template="1" pos="60,500"/>)"
    R"(<levelobj template="2" pos="100,500"/>)";
// A bed at the example's junction.
constexpr const char* kBed = R"(<levelobj template="4" pos="600,100" connect="0" flowerHP="10"/>)";

// A level XML: the root's attributes, then the houses, the bed and the rest.
inline std::string LevelXmlText(const std::string& rest = R"(<wave number="1"><enemy name="Beetle"/></wave>)",
                                const std::string& attributes = "", const std::string& bed = kBed) {
  return "<level " + attributes + ">" + kHouses + bed + rest + "</level>";
}

// The largest legal file: names, paths, points and junctions all at their
// limits (kMaxFileBytes), every path swinging from corner to corner of a box,
// by default the coordinates' whole range, so that its arc-length tables are
// as long as they get. Its junctions link objects 0 to 24.
inline LevelFile Largest(float left = -LevelFile::kMaxCoordinate, float top = -LevelFile::kMaxCoordinate,
                         float right = LevelFile::kMaxCoordinate, float bottom = LevelFile::kMaxCoordinate) {
  LevelFile file;
  file.screenImage = std::wstring(LevelFile::kMaxNameLength, L's');
  file.xmlName = std::wstring(LevelFile::kMaxNameLength, L'x');
  const PathPoint corners[4] = {{left, top}, {right, bottom}, {right, top}, {left, bottom}};
  for (size_t p = 0; p < LevelFile::kMaxPaths; ++p) {
    LevelFile::PathRecord path;
    path.flags = 3;
    for (size_t i = 0; i < LevelFile::kMaxPoints; ++i) path.points.push_back(corners[(i + p) % 4]);
    file.paths.push_back(path);
  }
  for (size_t j = 0; j < LevelFile::kMaxJunctions; ++j) {
    Junction junction;
    junction.type = Junction::kBranch;
    junction.optionCount = Junction::kMaxOptions;
    junction.options[0] = {static_cast<uint8_t>(j % 8), 100.0f};
    junction.options[1] = {static_cast<uint8_t>((j + 1) % 8), 200.0f};
    junction.linkCount = 1;
    junction.linkedObject = static_cast<uint8_t>(j);
    file.junctions.push_back(junction);
  }
  for (size_t i = 0; i < file.grid.size(); ++i) file.grid[i] = static_cast<uint8_t>(i % 4);
  return file;
}

inline std::string Bytes(const LevelFile& file) {
  const std::vector<uint8_t> bytes = file.Serialize();
  return std::string(bytes.begin(), bytes.end());
}

// Offsets in the example's bytes.
constexpr size_t kPathCountAt = 14 + 24;
constexpr size_t kPointCountAt = kPathCountAt + 2;
constexpr size_t kFirstPointAt = kPointCountAt + 1;
constexpr size_t kJunctionCountAt = kFirstPointAt + 7 * 8;
constexpr size_t kOptionCountAt = kJunctionCountAt + 2;
constexpr size_t kOptionPathAt = kOptionCountAt + 1;
constexpr size_t kLinkCountAt = kOptionPathAt + 8;

// A host that records what the level asks and answers with set values.
struct RecordingHost : LevelHost {
  void PlayAudio(const std::wstring& id) override { audio.push_back(id); }
  bool UpgradeFactor(uint32_t bit, float& factor) override {
    factor = upgradeFactor;
    return (owned & bit) != 0;
  }
  float HealthScalar() override { return healthScalar; }
  float ScaleBySpeedScalar(float value) override { return value * speedScalar; }
  void CountLevelEnemy() override { ++enemies; }
  void UnlockShopItems(uint32_t bits) override { unlocked |= bits; }
  bool ReplayAllowMask(uint32_t& mask) override {
    mask = replayMask;
    return replayed;
  }
  void StartEffect(const EffectEvent& event, Actor&) override { effects.push_back(event.id); }
  void EnemyReachedBed(Enemy& enemy) override { reached.push_back(enemy.typeId); }
  void StepLoadProgress() override { ++steps; }
  bool RadiusDisplayOn() override { return radiusDisplay; }

  std::vector<std::wstring> audio;
  std::vector<int32_t> effects;
  std::vector<int32_t> reached;
  uint32_t owned = 0;
  float upgradeFactor = 1.0f;
  float healthScalar = 1.0f;
  float speedScalar = 1.0f;
  int32_t enemies = 0;
  uint32_t unlocked = 0;
  bool replayed = false;
  uint32_t replayMask = 0;
  int32_t steps = 0;
  bool radiusDisplay = false;
};

}  // namespace levelfixtures
