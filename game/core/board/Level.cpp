/*
 * Fills the one Level from a level file and its XML, then answers the running game's questions
 * about placement, paths, junctions and branch choices. Start calls Load, which reads both sources
 * and hands them to Take; Take finishes every check before Commit writes the geometry and the
 * XML's objects and settings follow. The wave number set here selects the entry that WaveScaled
 * uses. Paths and objects are in screen coordinates, while the placement grid is in field
 * coordinates, so distance tests subtract kFieldLeft.
 */
#include "game/core/board/Level.h"

#include <cmath>
#include <memory>

#include "game/core/units/Bug.h"
#include "game/core/units/Defense.h"
#include "game/core/units/Enemy.h"
#include "game/core/board/LevelFile.h"
#include "game/core/board/FlowerBed.h"
#include "game/core/board/LevelObj.h"
#include "game/core/data/DataName.h"
#include "scene/core/Actor.h"
#include "scene/resources/ResourceManager.h"
#include "shell/files/EncryptedFile.h"
#include "shell/util/DebugStream.h"

// The grid gets its full size at once, so CanPlaceAt can index it before a level is loaded; with
// all bytes 0 it refuses every spot.
Level::Level() : placementGrid(kGridBytes, 0) {}

Level::~Level() {
  ClearObjects();
  // Templates are owned apart from the placed objects: ClearObjects leaves them alone, so they
  // outlast a change of level.
  for (LevelObj* object : templates) delete object;
  templates.Clear();
}

bool Level::Load(const std::wstring& path) {
  LevelFile file;
  std::string error;
  if (!file.ReadFile(path, error)) {
    om::DebugStream() << "Level::Load() - " << path << " refused: " << error;
    return false;
  }
  const std::wstring name = challenge ? xmlName : file.xmlName;
  const std::wstring xmlPath = L"xml\\" + name;
  std::string text;
  // The name may come straight from the level file, so it is tested before the path built from it
  // is opened.
  if (!IsSafeDataName(name)) {
    error = "the level XML name \"" + MessageText(name) + "\" leaves the game's folder";
  } else {
    int32_t size = 0;
    std::unique_ptr<uint8_t[]> data = om::EncryptedFile::LoadFile(xmlPath, size, true);
    if (!data) {
      error = "the level XML " + MessageText(xmlPath) + " cannot be read";
    } else if (static_cast<size_t>(size) > LevelXml::kMaxBytes) {
      error = "the level XML " + MessageText(xmlPath) + " is larger than " + std::to_string(LevelXml::kMaxBytes) +
              " bytes";
    } else {
      text.assign(reinterpret_cast<const char*>(data.get()), static_cast<size_t>(size));
    }
  }
  // An error from the XML steps short-circuits the test, so Take never runs on text that was not
  // read.
  if (!error.empty() || !Take(file, text, error)) {
    om::DebugStream() << "Level::Load() - " << path << " refused: " << error;
    return false;
  }
  return true;
}

bool Level::Take(LevelFile& file, const std::string& xmlText, std::string& error) {
  LevelXml xml;
  // The parsed objects stay in unique_ptrs inside xml, so a refusal here or by LinksFit deletes
  // them on return.
  if (!xml.Read(xmlText, *this, file, error)) return false;
  if (!LinksFit(file.junctions, static_cast<int32_t>(xml.objects.size()), error)) return false;

  // Everything is sound: the level is taken from here on.
  Commit(file);
  ClearObjects();
  // release() hands ownership to the raw pointers in the list; from then on ClearObjects must
  // delete them.
  for (std::unique_ptr<LevelObj>& object : xml.objects) objects.Add(object.release());
  // These totals must be set after Commit, which zeroes them.
  flowerHealth = xml.flowerHealth;
  flowerHealthMax = xml.flowerHealthMax;
  startingManna = xml.startingManna;
  recoverManna = xml.recoverManna;
  startPath = xml.startPath;
  branch = xml.branch;
  musicId = xml.music;
  waveWarning = std::move(xml.warnings);
  waves = std::move(xml.waves);
  waveCount = static_cast<int32_t>(waves.size());
  currentWave = 0;
  waveScale.Clear();
  for (const float scale : xml.waveScale) waveScale.Add(scale);

  allowMask = xml.allow;
  // The host receives the XML's own mask, even in a challenge. For allowMask the later assignment
  // wins: XML, then challenge, then replay.
  _host->UnlockShopItems(xml.allow);
  if (challenge) allowMask = kChallengeAllowMask;
  uint32_t replayed = 0;
  if (_host->ReplayAllowMask(replayed)) allowMask = replayed;

  // The last flower bed collects the connectors.
  for (int32_t i = objects.Count() - 1; i >= 0; --i) {
    if (objects[i]->kind == LevelObj::kFlowerBed) {
      static_cast<FlowerBed*>(objects[i])->CollectConnectors();
      break;
    }
  }
  Item* layer = _host->ObjectLayer();
  for (LevelObj* object : objects) object->Attach(layer);
  waveWarning.Attach(layer);
  _host->PlayAudio(musicId);
  return true;
}

// Nothing is range-checked here: the path and junction counts must already fit the fixed arrays,
// and the grid must have its full size.
void Level::Commit(const LevelFile& file) {
  flowerHealth = 0;
  flowerHealthMax = 0;
  flowerHealthWaveEndSum = 0;
  perfect = true;
  bossWave = false;

  screenImage = file.screenImage;
  if (!challenge) xmlName = file.xmlName;

  // All 8 paths are emptied, not just those the new file fills, so no points of a longer previous
  // level remain.
  for (Path& path : paths) {
    path.Clear();
    path.flags = 0;
  }
  pathCount = static_cast<int32_t>(file.paths.size());
  for (int32_t p = 0; p < pathCount; ++p) {
    const LevelFile::PathRecord& record = file.paths[static_cast<size_t>(p)];
    Path& path = paths[p];
    path.flags = record.flags;
    path.points.Reserve(static_cast<int32_t>(record.points.size()));
    // A file x of 0 becomes screen x 112. The arc-length tables are built after the last point is
    // in.
    for (const PathPoint& point : record.points) path.points.Add(PathPoint{point.x + kFieldLeft, point.y});
    path.BuildArcLength();
  }

  for (Junction& junction : junctions) junction = Junction();
  junctionCount = static_cast<uint8_t>(file.junctions.size());
  for (int32_t j = 0; j < junctionCount; ++j) junctions[j] = file.junctions[static_cast<size_t>(j)];

  placementGrid = file.grid;
  branchStartCursor = 0;
}

// This waits until the XML is read, since only then is the object count known. With 5 objects,
// links 0 to 4 pass; a junction with no link is skipped.
bool Level::LinksFit(const std::vector<Junction>& junctions, int32_t objectCount, std::string& error) {
  for (size_t j = 0; j < junctions.size(); ++j) {
    const Junction& junction = junctions[j];
    if (junction.linkCount > 0 && junction.linkedObject >= objectCount) {
      error = "junction " + std::to_string(j) + " links object " + std::to_string(junction.linkedObject) +
              ", but the level has " + std::to_string(objectCount) + " objects";
      return false;
    }
  }
  return true;
}

bool Level::Start(const std::wstring& path, Actor* levelScreen, int32_t backgroundDrawOrder) {
  if (!Load(path)) return false;
  if (levelScreen != nullptr) {
    const std::wstring file = L"images\\screens\\" + screenImage;
    ResAnim* anim = g_pResourceManager != nullptr ? g_pResourceManager->RegisterImage(file, L"", 1, 1, file) : nullptr;
    // A missing picture is only logged; the level still starts.
    if (anim != nullptr) levelScreen->SetAnimRes(anim, 0, 0);
    else om::DebugStream() << "Level::Start() - no screen picture " << file;
    levelScreen->SetPriority(backgroundDrawOrder);
    levelScreen->SetPosition(om::Point(kFieldLeft, 0));
  }
  currentWave = 1;
  nextEnemy = 0;
  return true;
}

uint8_t Level::CanPlaceAt(const float point[2], const StableList<Defense>& defenses) const {
  // The comparisons on the floats give the same answers as on the truncated
  // values, and refuse what cannot be truncated (NaN, huge values).
  const float px = point[0];
  const float py = point[1];
  // Accepts x from 24 to below 664 and y from 24 to below 512. Returning here leaves the rings'
  // cels as they were.
  if (!(px >= kPlaceMargin && px < kFieldWidth - kPlaceMargin && py >= kPlaceMargin &&
        py < kFieldHeight - kPlaceMargin))
    return 0;
  const int32_t x = static_cast<int32_t>(px);
  const int32_t y = static_cast<int32_t>(py);
  // Point (100, 50) reads byte 50 x 688 + 100 = 34500.
  uint8_t g = placementGrid[static_cast<size_t>(y) * kFieldWidth + static_cast<size_t>(x)];

  // Every defense is visited, so all rings near the cursor show as blocked.
  for (int32_t i = 0; i < defenses.Count(); ++i) {
    if (!defenses.IsLive(i)) continue;
    const Defense& defense = defenses[i];
    // Defense x is a screen value: a defense at 300 and a point at 140 on the same row are 300 -
    // 140 - 112 = 48 apart, which still blocks.
    const float dx = defense.x - px - kFieldLeft;
    const float dy = defense.y - py;
    const bool near = dx * dx + dy * dy <= kDefenseSpacingSquared;
    if (near) g = 0;
    if (defense.radiusActor != nullptr) defense.radiusActor->SetCel(near ? 1 : 0);
  }
  if (g == 0) return 0;
  for (const LevelObj* object : objects) {
    const float dx = object->x - px - kFieldLeft;
    const float dy = object->y - py;
    // An object of radius 20 blocks up to and including 40 pixels.
    const float reach = 2.0f * object->radius;
    if (dx * dx + dy * dy <= reach * reach) return 0;
  }
  return g;
}

void Level::ClearObjects() {
  for (LevelObj* object : objects) delete object;
  objects.Clear();
}

LevelObj* Level::GetObject(int32_t i) const {
  if (i < 0 || i >= objects.Count()) return nullptr;
  return objects[i];
}

LevelObj* Level::FindObjectByKind(int32_t kind) const {
  for (LevelObj* object : objects) {
    if (object->kind == kind) return object;
  }
  return nullptr;
}

// The kMaxPaths test protects the fixed array should the public pathCount be set too high.
Path* Level::GetPath(int32_t i) { return i >= 0 && i < pathCount && i < kMaxPaths ? &paths[i] : nullptr; }

const Path* Level::GetPath(int32_t i) const {
  return i >= 0 && i < pathCount && i < kMaxPaths ? &paths[i] : nullptr;
}

float Level::WaveScaled(float v, float healthScalar) const {
  // Wave 1 uses entry 0. A value of 100 with scale 1.5 and health scalar 2 gives 300; before Start
  // the index is -1 and the scale 1.
  const int32_t wave = currentWave - 1;
  const float scale = wave >= 0 && wave < waveScale.Count() ? waveScale[wave] : 1.0f;
  return v * scale * healthScalar;
}

int32_t Level::CheckEnemyJunctions(Enemy& enemy, float previousProgress) {
  for (int32_t j = 0; j < junctionCount; ++j) {
    const int32_t result = junctions[j].CheckPass(*this, enemy, previousProgress);
    // Even kStays ends the search, so the lowest-numbered junction that reacts is the last one
    // asked in this step.
    if (result != 0) return result;
  }
  return 0;
}

int32_t Level::CheckBugJunctions(Bug& bug, float previousProgress) {
  for (int32_t j = 0; j < junctionCount; ++j) {
    const int32_t result = junctions[j].CheckSwitch(*this, bug, previousProgress);
    if (result != 0) return result;
  }
  return 0;
}

// With branch "lrl", a cursor of 1 answers 1 and moves to 2; the next calls answer 0, then -1 at
// the end.
int32_t Level::BranchPreference(int32_t& cursor) {
  const int32_t length = static_cast<int32_t>(branch.size());
  if (cursor >= length) return -1;
  if (cursor == Enemy::kBranchFromTable) {
    // The start index overwrites the enemy's cursor, so the table is used once per enemy. The
    // shared cursor advances even when that index lies past the string.
    cursor = kBranchStartTable[branchStartCursor];
    branchStartCursor = (branchStartCursor + 1) % kBranchStartCount;
    // The table's indices go up to 31 whatever the string's length.
    if (cursor >= length) return -1;
  } else if (cursor < 0) {
    return -1;
  }
  const wchar_t c = branch[static_cast<size_t>(cursor)];
  ++cursor;
  return c == L'l' ? 0 : 1;
}
