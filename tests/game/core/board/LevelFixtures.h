#pragma once
// Level files for the tests, made with the same writer as the level tool.
#include <string>
#include <vector>

#include "game/core/board/LevelFile.h"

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

}  // namespace levelfixtures
