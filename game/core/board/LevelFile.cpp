/*
 * Converts between level geometry in memory and its binary file form. ReadFile loads the bytes and
 * passes them to Parse, which walks them in order through a Reader: two names, paths, junctions,
 * then the placement grid. Serialize writes the same layout, and both directions depend on Check
 * for the limits. Parse fills the members as it goes, so after a false result the object may be
 * partly filled and must not be used as a level. Multi-byte values are stored low byte first.
 */
#include "game/core/board/LevelFile.h"

#include <bit>
#include <cmath>
#include <memory>

#include "shell/files/File.h"

namespace {

std::string Num(size_t n) { return std::to_string(n); }

std::string PathField(size_t p) { return "path " + Num(p); }
std::string JunctionField(size_t j) { return "junction " + Num(j); }

// A bounded reader over the file's bytes: every read checks what is left and
// names the field that the file ends inside.
class Reader {
 public:
  // The reader borrows the bytes without copying them, so the buffer must outlive it.
  Reader(const uint8_t* data, size_t size) : _data(data), _size(size) {}

  size_t Position() const { return _at; }
  // This cannot wrap below zero: each read tests what is left before it advances _at, so _at stays
  // at or below _size.
  size_t Left() const { return _size - _at; }

  bool Byte(uint8_t& out, const std::string& field, std::string& error) {
    if (Left() < 1) return Short(field, error);
    out = _data[_at++];
    return true;
  }
  bool Skip(size_t n, const std::string& field, std::string& error) {
    // Comparing n with the remaining bytes, instead of adding it to _at, cannot overflow for a
    // huge n.
    if (Left() < n) return Short(field, error);
    _at += n;
    return true;
  }
  bool Float(float& out, const std::string& field, std::string& error) {
    if (Left() < 4) return Short(field, error);
    // Built byte by byte, the value does not depend on the machine's byte order: 00 00 80 3F gives
    // 0x3F800000, which is 1.0.
    const uint32_t bits = static_cast<uint32_t>(_data[_at]) | static_cast<uint32_t>(_data[_at + 1]) << 8 |
                          static_cast<uint32_t>(_data[_at + 2]) << 16 | static_cast<uint32_t>(_data[_at + 3]) << 24;
    _at += 4;
    out = std::bit_cast<float>(bits);
    return true;
  }
  // UTF-16 units up to and including a 0 unit; at most maxLength before it.
  bool Name(std::wstring& out, size_t maxLength, const std::string& field, std::string& error) {
    out.clear();
    for (;;) {
      if (Left() < 2) return Short(field, error);
      // The low byte comes first, so 6C 00 is 'l'. Surrogate halves are kept as separate units.
      const wchar_t unit = static_cast<wchar_t>(_data[_at] | _data[_at + 1] << 8);
      _at += 2;
      if (unit == 0) return true;
      // Tested after the terminator, so a name of exactly maxLength units passes when a 0 unit
      // follows, and one unit more is refused.
      if (out.size() == maxLength) {
        error = field + ": more than " + Num(maxLength) + " characters";
        return false;
      }
      out += unit;
    }
  }
  bool Bytes(std::vector<uint8_t>& out, size_t n, const std::string& field, std::string& error) {
    if (Left() < n) return Short(field, error);
    out.assign(_data + _at, _data + _at + n);
    _at += n;
    return true;
  }

 private:
  // Returns false so that a read can report and fail in one statement. The failing read has not
  // advanced, so _at is where the missing data should begin.
  bool Short(const std::string& field, std::string& error) {
    error = "the file ends inside " + field + " (at byte " + Num(_at) + ")";
    return false;
  }

  const uint8_t* _data;
  size_t _size;
  size_t _at = 0;
};

// Parse cannot produce names that break these rules, but a LevelFile filled in memory can, and
// Serialize must refuse it.
bool CheckName(const std::wstring& name, const std::string& field, std::string& error) {
  if (name.size() > LevelFile::kMaxNameLength) {
    error = field + ": more than " + Num(LevelFile::kMaxNameLength) + " characters";
    return false;
  }
  for (wchar_t c : name) {
    // A 0 inside a name would end it early when read back, and where wchar_t is wider than 16 bits
    // a larger value would lose its upper bits in PutName.
    if (c == 0 || static_cast<uint32_t>(c) > 0xFFFF) {
      error = field + ": a character that is not a 16-bit unit other than 0";
      return false;
    }
  }
  return true;
}

// The finite test refuses NaN and infinities; the bound itself is accepted on both sides.
bool CheckCoordinate(float v) { return std::isfinite(v) && std::fabs(v) <= LevelFile::kMaxCoordinate; }

// "ab" becomes 61 00 62 00 00 00, the 2 x (2 + 1) bytes that ByteSize counts.
void PutName(std::vector<uint8_t>& out, const std::wstring& name) {
  for (wchar_t c : name) {
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
  }
  out.push_back(0);
  out.push_back(0);
}

void PutFloat(std::vector<uint8_t>& out, float v) {
  const uint32_t bits = std::bit_cast<uint32_t>(v);
  // Shifts by 0, 8, 16 and 24 write the low byte first, the order that Reader::Float expects: 1.0
  // becomes 00 00 80 3F.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

}  // namespace

// Stops at the first problem and names it in error. Parse runs this last and Serialize runs it
// first, so a rule added here applies to reading and writing alike.
bool LevelFile::Check(std::string& error) const {
  if (!CheckName(screenImage, "screen image name", error) || !CheckName(xmlName, "XML name", error)) return false;
  if (paths.size() > kMaxPaths) {
    error = "path count " + Num(paths.size()) + " is above " + Num(kMaxPaths);
    return false;
  }
  for (size_t p = 0; p < paths.size(); ++p) {
    const size_t n = paths[p].points.size();
    // Counts 1, 4 and 7 pass. An empty path is refused too, since 0 % 3 is 0.
    if (n % 3 != 1 || n > kMaxPoints) {
      error = PathField(p) + ": point count " + Num(n) + " is not 3k + 1 (at most " + Num(kMaxPoints) + ")";
      return false;
    }
    for (size_t i = 0; i < n; ++i) {
      const PathPoint& point = paths[p].points[i];
      if (!CheckCoordinate(point.x) || !CheckCoordinate(point.y)) {
        error = PathField(p) + " point " + Num(i) + ": not a finite coordinate within +-4096";
        return false;
      }
    }
  }
  if (junctions.size() > kMaxJunctions) {
    error = "junction count " + Num(junctions.size()) + " is above " + Num(kMaxJunctions);
    return false;
  }
  for (size_t j = 0; j < junctions.size(); ++j) {
    const Junction& junction = junctions[j];
    // The type is stored in one byte and read back signed, so a value outside this range would
    // return as a different type.
    if (junction.type < -128 || junction.type > 127) {
      error = JunctionField(j) + ": type " + std::to_string(junction.type) + " does not fit a signed byte";
      return false;
    }
    if (junction.optionCount > Junction::kMaxOptions) {
      error = JunctionField(j) + ": option count " + Num(junction.optionCount) + " is above " +
              Num(Junction::kMaxOptions);
      return false;
    }
    // A branch choice names option 0 or option 1, so both must exist. Other types may have fewer.
    if (junction.type == Junction::kBranch && junction.optionCount < Junction::kMaxOptions) {
      error = JunctionField(j) + ": a branch junction with " + Num(junction.optionCount) +
              " option(s) (it needs 2)";
      return false;
    }
    for (size_t i = 0; i < junction.optionCount; ++i) {
      const JunctionOption& option = junction.options[i];
      // Keeps each stored path index usable. In a file without paths no option can pass.
      if (option.path >= paths.size()) {
        error = JunctionField(j) + " option " + Num(i) + ": path index " + Num(option.path) +
                " is not below the path count " + Num(paths.size());
        return false;
      }
      if (!std::isfinite(option.position)) {
        error = JunctionField(j) + " option " + Num(i) + ": the position is not finite";
        return false;
      }
    }
    // Only the count is checked here. Whether linkedObject exists depends on the level XML, so
    // Level::LinksFit decides that.
    if (junction.linkCount > Junction::kMaxLinks) {
      error = JunctionField(j) + ": linked-object count " + Num(junction.linkCount) + " is above " +
              Num(Junction::kMaxLinks);
      return false;
    }
  }
  // The size must match exactly, because the file stores no length for the grid and Level indexes
  // it without a further check.
  if (grid.size() != kGridBytes) {
    error = "placement grid: " + Num(grid.size()) + " bytes instead of " + Num(kGridBytes);
    return false;
  }
  return true;
}

bool LevelFile::Parse(const uint8_t* data, size_t size, std::string& error) {
  // ReadFile makes the same test before allocating; it is repeated for callers that pass bytes
  // directly.
  if (size > kMaxFileBytes) {
    error = "the file has " + Num(size) + " bytes, more than any level file (" + Num(kMaxFileBytes) + ")";
    return false;
  }
  Reader in(data, size);
  if (!in.Name(screenImage, kMaxNameLength, "screen image name", error)) return false;
  if (!in.Name(xmlName, kMaxNameLength, "XML name", error)) return false;

  uint8_t pathCount = 0;
  if (!in.Byte(pathCount, "path count", error)) return false;
  if (pathCount > kMaxPaths) {
    error = "path count " + Num(pathCount) + " is above " + Num(kMaxPaths);
    return false;
  }
  // assign replaces whatever an earlier Parse left, so no old path survives.
  paths.assign(pathCount, PathRecord());
  for (size_t p = 0; p < pathCount; ++p) {
    PathRecord& path = paths[p];
    uint8_t count = 0;
    if (!in.Byte(path.flags, PathField(p) + " flags", error)) return false;
    if (!in.Byte(count, PathField(p) + " point count", error)) return false;
    // Refused before any point is read. The upper limit on points is left to Check at the end.
    if (count % 3 != 1) {
      error = PathField(p) + ": point count " + Num(count) + " is not 3k + 1";
      return false;
    }
    path.points.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const std::string field = PathField(p) + " point " + Num(i);
      if (!in.Float(path.points[i].x, field, error) || !in.Float(path.points[i].y, field, error)) return false;
    }
  }

  uint8_t junctionCount = 0;
  if (!in.Byte(junctionCount, "junction count", error)) return false;
  if (junctionCount > kMaxJunctions) {
    error = "junction count " + Num(junctionCount) + " is above " + Num(kMaxJunctions);
    return false;
  }
  junctions.assign(junctionCount, Junction());
  for (size_t j = 0; j < junctionCount; ++j) {
    Junction& junction = junctions[j];
    const std::string field = JunctionField(j);
    uint8_t type = 0;
    if (!in.Byte(type, field + " type", error)) return false;
    // The byte is reinterpreted as signed: 0xFF gives -1, not 255.
    junction.type = static_cast<int8_t>(type);
    if (!in.Byte(junction.optionCount, field + " option count", error)) return false;
    if (junction.optionCount > Junction::kMaxOptions) {
      error = field + ": option count " + Num(junction.optionCount) + " is above " + Num(Junction::kMaxOptions);
      return false;
    }
    for (size_t i = 0; i < junction.optionCount; ++i) {
      const std::string optionField = field + " option " + Num(i);
      // An option takes 8 bytes: the path index, three bytes that are skipped whatever they hold,
      // and the 4-byte position.
      if (!in.Byte(junction.options[i].path, optionField, error) || !in.Skip(3, optionField, error) ||
          !in.Float(junction.options[i].position, optionField, error))
        return false;
    }
    if (!in.Byte(junction.linkCount, field + " linked-object count", error)) return false;
    if (junction.linkCount > Junction::kMaxLinks) {
      error = field + ": linked-object count " + Num(junction.linkCount) + " is above " + Num(Junction::kMaxLinks);
      return false;
    }
    // The object byte is present only when the count is 1. Reading it regardless would shift
    // everything after it by one byte; without a link the index stays 0.
    if (junction.linkCount > 0 && !in.Byte(junction.linkedObject, field + " linked object", error)) return false;
  }

  if (!in.Bytes(grid, kGridBytes, "the placement grid", error)) return false;
  // A file must end exactly with its grid, so extra bytes count as an error.
  if (in.Left() != 0) {
    error = Num(in.Left()) + " bytes follow the placement grid";
    return false;
  }
  // Adds the tests the reading did not make, such as coordinate bounds, path indices and the two
  // options of a branch junction.
  return Check(error);
}

bool LevelFile::ReadFile(const std::wstring& path, std::string& error) {
  om::File file(path);
  if (!file.Open("rb")) {
    error = "cannot be opened";
    return false;
  }
  // The length is known before anything is read, so a huge file is refused
  // without reading it.
  if (file.Seek(0, 2) != 0) {
    error = "cannot be read";
    return false;
  }
  const int32_t size = file.Tell();
  // The seek back to the start is needed because measuring left the position at the end, where the
  // read would find nothing.
  if (size < 0 || file.Seek(0, 0) != 0) {
    error = "cannot be read";
    return false;
  }
  if (static_cast<size_t>(size) > kMaxFileBytes) {
    error = "the file has " + Num(static_cast<size_t>(size)) + " bytes, more than any level file (" +
            Num(kMaxFileBytes) + ")";
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // An empty file skips the read; Parse then reports that it ends inside the screen image name.
  if (size > 0 && file.Read(bytes.data(), size) != 1) {
    error = "cannot be read";
    return false;
  }
  file.Close();
  return Parse(bytes.data(), bytes.size(), error);
}

// Must match Serialize field for field. Empty names, one path of 4 points and no junctions give 4
// + 2 + 34 = 40 bytes plus the grid.
size_t LevelFile::ByteSize() const {
  size_t size = 2 * (screenImage.size() + 1) + 2 * (xmlName.size() + 1) + 1 + 1 + grid.size();
  for (const PathRecord& path : paths) size += 2 + 8 * path.points.size();
  // The 3 covers the type and the two counts; linkCount adds the object byte. Two options and one
  // link make 3 + 16 + 1 = 20.
  for (const Junction& junction : junctions) size += 3 + 8 * size_t{junction.optionCount} + junction.linkCount;
  return size;
}

std::vector<uint8_t> LevelFile::Serialize() const {
  std::string error;
  // An empty vector signals refusal. It cannot be mistaken for a level, since a valid one holds at
  // least its grid.
  if (!Check(error)) return {};
  std::vector<uint8_t> out;
  out.reserve(ByteSize());
  PutName(out, screenImage);
  PutName(out, xmlName);
  out.push_back(static_cast<uint8_t>(paths.size()));
  for (const PathRecord& path : paths) {
    out.push_back(path.flags);
    out.push_back(static_cast<uint8_t>(path.points.size()));
    for (const PathPoint& point : path.points) {
      PutFloat(out, point.x);
      PutFloat(out, point.y);
    }
  }
  out.push_back(static_cast<uint8_t>(junctions.size()));
  for (const Junction& junction : junctions) {
    // A type of -1 is written as 0xFF, which Parse turns back into -1.
    out.push_back(static_cast<uint8_t>(static_cast<int8_t>(junction.type)));
    out.push_back(junction.optionCount);
    for (size_t i = 0; i < junction.optionCount; ++i) {
      out.push_back(junction.options[i].path);
      // Fills the three bytes that Parse skips, keeping the option at 8 bytes.
      out.insert(out.end(), 3, 0);
      PutFloat(out, junction.options[i].position);
    }
    out.push_back(junction.linkCount);
    if (junction.linkCount > 0) out.push_back(junction.linkedObject);
  }
  out.insert(out.end(), grid.begin(), grid.end());
  return out;
}
