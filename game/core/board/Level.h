#pragma once
// The board of the level being played: the paths and their junctions, the map
// of where defenses may stand, the level objects and the per-level settings.
// One Level lives for the whole run and is refilled each time a level starts.
//
// The geometry comes from a binary level file (LevelFile). Path points and
// every object are kept in screen coordinates: the file's play-field x plus
// 112. The placement grid stays in play-field coordinates.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/data/GrowArray.h"
#include "game/core/data/StableList.h"
#include "game/core/board/Junction.h"
#include "game/core/board/LevelHost.h"
#include "game/core/board/LevelInfo.h"
#include "game/core/board/LevelXml.h"
#include "game/core/board/Path.h"
#include "game/core/board/WaveWarning.h"

class Actor;
class LevelFile;
class LevelObj;
struct Bug;
struct Defense;
struct Enemy;

class Level {
 public:
  static constexpr int32_t kMaxPaths = 8;
  static constexpr int32_t kMaxJunctions = 25;
  // The play field: the area right of the shop toolbar.
  static constexpr int32_t kFieldLeft = 112;
  static constexpr int32_t kFieldWidth = 688;
  static constexpr int32_t kFieldHeight = 536;
  static constexpr int32_t kGridBytes = kFieldWidth * kFieldHeight;
  // Nothing is placed within this many pixels of the field's edges.
  static constexpr int32_t kPlaceMargin = 24;
  // Nothing is placed within 48 pixels of a defense (the edge included).
  static constexpr float kDefenseSpacingSquared = 48.0f * 48.0f;
  static constexpr int32_t kLevelInfos = 16;
  // Shop items a challenge allows: all of them.
  static constexpr uint32_t kChallengeAllowMask = 0x3FF;
  // No more templates are read.
  static constexpr int32_t kMaxTemplates = 256;

  // Bits of a placement-grid byte.
  enum Placement : uint8_t { kGadgets = 1, kPlants = 2 };

  // 8 empty paths, path count 1, 25 cleared junctions, an all-0 grid, empty
  // lists and strings, the level file path "levels\level01.lvl".
  Level();
  // Deletes the level objects and the templates.
  ~Level();
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  // Reads the level file at path and the level XML it names ("xml\" + its
  // XML name; a challenge keeps the XML name its start set), and takes the
  // level when both are sound (Take). A file or XML that cannot be read or is
  // refused, or an XML name that would leave the game's folder, leaves the
  // current level as it was (paths, grid, objects, waves, settings), writes
  // the reason to the debug stream and answers false.
  bool Load(const std::wstring& path);
  // Checks the level XML text against the geometry and, when both are sound,
  // takes them: the geometry (Commit), the objects (their actors join the
  // host's object layer), the settings, waves and warnings; then the level's
  // music plays. False, with the reason, and nothing changed, when refused.
  bool Take(LevelFile& file, const std::string& xmlText, std::string& error);
  // Takes checked geometry: resets the flower-bed totals, the perfect and
  // boss-wave flags and the shared branch cursor, and rebuilds every path's
  // tables.
  void Commit(const LevelFile& file);
  // True when every junction's linked object is one of `objects`; else the
  // first bad link in error.
  static bool LinksFit(const std::vector<Junction>& junctions, int32_t objects, std::string& error);

  // Reads xml\levelObjTemplate.XML once per run (later calls do nothing),
  // stepping the loading bar before it opens the file and once per template.
  void LoadTemplates();
  // The templates and level texts from the text of a template file; what was
  // skipped goes to notes (when given). False when the text is not
  // well-formed XML.
  bool ReadTemplates(const std::string& text, std::vector<std::string>* notes = nullptr);

  // Builds the current wave into the enemy list and the spawn gaps: every
  // "enemy" element gives "quantity" records (a Centipede's or Millipede's
  // first is the head, the others its body segments, which follow it and do
  // not hurt beds), each after its interval plus any pending "delay". A wave
  // number that no wave carries (a saved wave past the count) builds an empty
  // wave. Hides the wave warnings.
  void LoadWave(StableList<Enemy>& enemies);

  // What the level asks of the game (a level on its own answers for itself).
  LevelHost& Host() const { return *_host; }
  void SetHost(LevelHost* host) { _host = host != nullptr ? host : &_ownHost; }

  // The level's part of starting a level from its file: Load, the screen
  // picture "images\screens\" + screen image name on the level-screen actor
  // (when there is one) at (112, 0) with the background draw order, current
  // wave 1 and next enemy 0. False when Load fails.
  bool Start(const std::wstring& path, Actor* levelScreen, int32_t backgroundDrawOrder);

  // Placement test of a play-field point (screen x minus 112, screen y): the
  // grid byte when the spot is free, else 0. Refused: the 24-pixel margin on
  // every side, 48 pixels or less from a placed defense, twice an object's
  // radius or less from its centre. Every defense's ring shows whether it is
  // the one too near (cel 1) or not (cel 0).
  uint8_t CanPlaceAt(const float point[2], const StableList<Defense>& defenses) const;

  // Deletes every level object and empties the list.
  void ClearObjects();
  // Object i, or null when i is out of range.
  LevelObj* GetObject(int32_t i) const;
  // The first object of that kind in list order, or null.
  LevelObj* FindObjectByKind(int32_t kind) const;
  // Path i, or null when i is not below the path count.
  Path* GetPath(int32_t i);
  const Path* GetPath(int32_t i) const;

  // v x the current wave's scale x the difficulty's health scalar. A wave
  // without a scale entry counts as scale 1.
  float WaveScaled(float v, float healthScalar) const;

  // The junctions in index order; the first non-zero result, else 0.
  int32_t CheckEnemyJunctions(Enemy& enemy, float previousProgress);
  int32_t CheckBugJunctions(Bug& bug, float previousProgress);

  // The branch choice an enemy's cursor asks for, advancing the cursor: 0 for
  // an 'l' at the cursor, 1 for any other character, -1 (no preference) for a
  // random cursor or one at or past the end of the branch string. A cursor of
  // -14 first takes the next start index of the shared table.
  int32_t BranchPreference(int32_t& cursor);

  // Geometry.
  Path paths[kMaxPaths];
  int32_t pathCount = 1;
  Junction junctions[kMaxJunctions];
  uint8_t junctionCount = 0;
  // 688 x 536 bytes, row-major from the field's top-left corner (index
  // y x 688 + x); allocated once.
  std::vector<uint8_t> placementGrid;

  // Names.
  std::wstring screenImage;  // the level's background picture
  std::wstring xmlName;      // the level XML, relative to "xml\"
  std::wstring levelFilePath = L"levels\\level01.lvl";

  // Level objects (owned), in the order of the level XML, and the templates
  // (owned) read once; a level object's "template" number indexes these.
  GrowArray<LevelObj*> objects;
  GrowArray<LevelObj*> templates;
  GrowArray<float> waveScale;  // one entry per wave
  // The gap in seconds before each enemy of the current wave becomes active.
  GrowArray<float> spawnTimes;
  // The waves of the level XML, in file order.
  std::vector<WaveSpec> waves;
  int32_t startingManna = 0;  // the money at the level's start

  // Flower-bed health: the sums over the level's beds, and the sum of the
  // current totals at every wave end.
  int32_t flowerHealth = 0;
  int32_t flowerHealthMax = 0;
  int32_t flowerHealthWaveEndSum = 0;
  // The wave state.
  int32_t waveRecovery = 0;
  int32_t nextEnemy = 0;
  int32_t currentWave = 0;  // 1-based once a level starts
  int32_t waveCount = 0;
  float recoverManna = 0.0f;
  bool waveDamage = false;  // an enemy reached a flower bed during this wave
  uint32_t allowMask = 0;   // bit i allows shop item i
  std::wstring branch;      // 'l' takes option 0, any other character option 1
  bool perfect = false;     // no flower bed has taken damage yet
  std::wstring musicId;
  uint32_t waveAllow = 0;   // the current wave's allow bits
  bool challenge = false;   // the level runs as a challenge
  bool bossWave = false;
  int32_t startPath = 0;    // the path at whose end the player's bugs appear
  // The shared cursor into the branch start table (0 to 49).
  int32_t branchStartCursor = 0;
  // The warning signs of the level XML.
  WaveWarning waveWarning;
  // The level-select texts, indexed by level number - 1.
  LevelInfo levelInfo[kLevelInfos];
  bool templatesLoaded = false;

 private:
  LevelHost _ownHost;
  LevelHost* _host = &_ownHost;
};
