#pragma once
// The level XML: the settings, the placed level objects, the wave warnings
// and the waves of one level, read and checked whole before the level is
// taken. The root element's attributes:
//
//   startingManna (int 0)   recoverManna (float 0)   startPath (int 0)
//   allow (string: '1' at i allows shop item i)      branch (string)
//   music (string "mainTheme")   scale1 .. scaleN (float: health key points
//   of the waves, only values above 0 count)
//
// and its children, in any order: "wave" (below), "levelobj" (a placed
// object: "template" and the attributes of its kind, see the LevelObj
// family), "warning" (a wave warning sign). Other elements are skipped.
//
// A "wave" has "number" (1 to the wave count), "flowerbedRecovery", "allow",
// and "enemy" and "delay" children in spawn order. An "enemy": "name" (a kind
// of enemykind::FromWaveName), "speed" (2, pixels per second), "path" (0),
// "hp" (50), "manna" (1), "attackBug" (5), "attackFlower" (5), "flying",
// "branch" (-1), "interval" (1000 ms), "boss", "spacing" (-1: when above 0,
// the pixels between enemies, in place of the interval), "quantity" (1). A
// "delay": "length" (1 ms), a pause before the next enemy.
//
// Refused (Read answers false, naming the element): text that is not
// well-formed or larger than kMaxBytes; the first three objects not made from
// templates 0, 1 and 2; templates 0 to 2 placed that are not bug houses and
// template 3 placed that is not a sign; no flower bed; a bed of HP per flower
// not above 0 or "maxflowers" outside 1..89; "startPath" or an enemy's "path"
// outside the level's paths; "speed" not above 0; a number that is not
// finite; a wave without an "enemy" or "delay" child; a wave number of 1 to
// the wave count that no wave carries; a wave of more than kMaxWaveEnemies
// enemies; more than kMaxWaves waves, kMaxObjects objects or kMaxWarnings
// warnings. Skipped with a note: an enemy of unknown name, another child of a
// wave, an object of a template number out of range.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/board/LevelObj.h"
#include "game/core/board/WaveWarning.h"

class Level;
class LevelFile;
class XmlMutableData;

// One child of a wave: an enemy element or a delay.
struct WaveEntry {
  bool delay = false;
  float length = 1.0f;  // a delay's milliseconds
  int32_t type = 0;     // the enemy kind
  std::wstring name;    // as the element spells it (the body actor's name)
  float speed = 2.0f;   // pixels per second, before the speed scalar
  int32_t path = 0;
  float hp = 50.0f;     // before the wave scale and the health scalar
  int32_t reward = 1;   // "manna"
  int32_t attackBug = 5;
  int32_t attackFlower = 5;
  bool flying = false;
  int32_t branch = -1;
  float interval = 1000.0f;  // milliseconds before each enemy
  bool boss = false;
  int32_t spacing = -1;  // pixels, when above 0
  int32_t quantity = 1;
};

struct WaveSpec {
  int32_t number = 0;
  int32_t recovery = 0;  // "flowerbedRecovery"
  uint32_t allow = 0;    // bit i for a '1' at position i
  std::vector<WaveEntry> entries;
  int32_t enemies = 0;   // the records the wave makes
};

class LevelXml {
 public:
  static constexpr size_t kMaxBytes = size_t{1} << 20;
  static constexpr int32_t kMaxWaves = 1000;
  static constexpr int32_t kMaxWaveEnemies = 4096;
  static constexpr int32_t kMaxWaveChildren = 8192;
  static constexpr int32_t kMaxObjects = 255;  // a junction links an object by a byte
  static constexpr int32_t kMaxWarnings = 64;
  static constexpr int32_t kHouses = 3;

  // Reads the text for the level, whose new geometry is `file` (the flower
  // beds' links are written into its junctions); the level gives the
  // templates and the host. False, with the reason in error, when refused;
  // nothing of the level changes either way.
  bool Read(const std::string& text, Level& level, LevelFile& file, std::string& error);

  int32_t startingManna = 0;
  float recoverManna = 0.0f;
  int32_t startPath = 0;
  uint32_t allow = 0;
  std::wstring branch;
  std::wstring music = L"mainTheme";
  std::vector<std::unique_ptr<LevelObj>> objects;
  WaveWarning warnings;
  std::vector<WaveSpec> waves;  // in file order
  std::vector<float> waveScale;  // one per wave
  int32_t flowerHealth = 0;
  int32_t flowerHealthMax = 0;
  // What was skipped or held, one line each (also in the debug output).
  std::vector<std::string> notes;

 private:
  bool ReadWave(XmlMutableData& xml, int32_t pathCount, std::string& error);
  bool ReadObject(XmlMutableData& xml, Level& level, LevelObjBuild& build, std::vector<int32_t>& templateOf,
                  std::string& error);
  void Note(const std::string& text);
};

// Bit i set for each '1' at position i (the first 32 characters).
uint32_t AllowBits(const std::wstring& text);
