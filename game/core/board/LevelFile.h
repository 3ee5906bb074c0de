#pragma once
// The binary level file: little-endian, no header, no checksum.
//
//   screen image name   UTF-16 units up to and including a 0 unit (at most 255 characters)
//   XML name            the same
//   P                   1 byte, path count 0..8
//   per path            1 byte flags (bit 0 crawlers, bit 1 fliers), 1 byte N
//                       (point count 3k + 1), N x (float x, float y) in play-field pixels
//   J                   1 byte, junction count 0..25
//   per junction        1 byte type (signed; 1 = branch), 1 byte A (options 0..2),
//                       A x (1 byte path index, 3 bytes unused, float arc-length
//                       position), 1 byte B (linked objects 0..1), B bytes object index
//   placement grid      688 x 536 bytes
//
// Nothing follows the grid. A file is refused when any count is above its
// array, a point is not finite or lies beyond +-4096 pixels, a position is not
// finite, an option names a path the file does not have, a branch junction has
// fewer than 2 options, or the file is not exactly as long as its counts say.
// The reason names the field. The game reads these files; the level tool
// writes them through Serialize, which the same checks guard.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/board/Junction.h"
#include "game/core/board/Path.h"

class LevelFile {
 public:
  static constexpr size_t kMaxPaths = 8;
  static constexpr size_t kMaxJunctions = 25;
  static constexpr size_t kMaxNameLength = 255;
  static constexpr size_t kMaxPoints = 253;  // the largest 3k + 1 that fits a byte
  static constexpr float kMaxCoordinate = 4096.0f;
  static constexpr size_t kGridBytes = 688 * 536;
  // No level file is longer (names, paths and junctions all at their limits).
  static constexpr size_t kMaxFileBytes = 2 * 2 * (kMaxNameLength + 1) + 1 + kMaxPaths * (2 + 8 * kMaxPoints) +
                                          1 + kMaxJunctions * (3 + 8 * Junction::kMaxOptions + 1) + kGridBytes;

  struct PathRecord {
    uint8_t flags = 0;
    std::vector<PathPoint> points;  // play-field pixels, as stored
  };

  std::wstring screenImage;
  std::wstring xmlName;
  std::vector<PathRecord> paths;
  // Type, options, option count, linked object and link count as stored.
  std::vector<Junction> junctions;
  std::vector<uint8_t> grid = std::vector<uint8_t>(kGridBytes, 0);

  // Reads and checks a whole file. False, with the reason in error, when it is
  // refused; this object is then left in an unspecified state.
  bool Parse(const uint8_t* data, size_t size, std::string& error);
  // Reads the file at path (through the shell's file resolution) and parses it.
  bool ReadFile(const std::wstring& path, std::string& error);
  // The checks of Parse on the fields as they stand.
  bool Check(std::string& error) const;
  // The file's bytes; empty when Check refuses the fields.
  std::vector<uint8_t> Serialize() const;
  // The length of the file these fields make.
  size_t ByteSize() const;
};
