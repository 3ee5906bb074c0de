/*
 * Records met kinds twice over: a flag per kind answers whether it is known, and a list keeps the
 * order of meeting. MarkSeen updates both together, and Read goes through it too, so the two
 * agree.
 */
#include "game/core/units/FieldGuide.h"

#include "shell/files/File.h"
#include "shell/util/DebugStream.h"

FieldGuide* g_pFieldGuide = nullptr;

namespace {

bool ReadInt32(om::File& file, int32_t& value) {
  uint8_t bytes[4];
  if (file.Read(bytes, 4) != 1) return false;
  // Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more does not
  // overflow a signed int. The bytes 22, 0, 0, 0 give 22.
  value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

bool WriteInt32(om::File& file, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)};
  return file.Write(bytes, 4) == 4;
}

}  // namespace

FieldGuide::FieldGuide() {
  _page = 0;
  Reset();
}

// The current page is left alone.
void FieldGuide::Clear() {
  _count = 0;
  for (int32_t i = 0; i < kKinds; ++i) {
    _seen[i] = 0;
    _ordered[i] = 0;
  }
}

void FieldGuide::Reset() {
  Clear();
  MarkSeen(EnemyType::kBeetle);
}

void FieldGuide::MarkSeen(int32_t typeId) {
  // Refusing repeats also bounds the list: at most kKinds ids can be appended, so _count never
  // runs past _ordered.
  if (typeId < 0 || typeId >= kKinds || _seen[typeId] != 0) return;
  _seen[typeId] = 1;
  _ordered[_count++] = typeId;
}

bool FieldGuide::Read(om::File& file) {
  Clear();
  int32_t count = 0;
  if (!ReadInt32(file, count) || count < 0 || count > kKinds) {
    om::DebugStream() << "FieldGuide::Read() - refused: count " << count;
    Reset();
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = -1;
    // Repeats are caught here because MarkSeen would ignore them silently and leave fewer entries
    // than the count promised.
    if (!ReadInt32(file, id) || id < 0 || id >= kKinds || _seen[id] != 0) {
      om::DebugStream() << "FieldGuide::Read() - refused: entry " << i << " is " << id;
      Reset();
      return false;
    }
    MarkSeen(id);
  }
  // A count of 0 is accepted and leaves the guide empty, without the Beetle.
  return true;
}

bool FieldGuide::Write(om::File& file) const {
  if (!WriteInt32(file, _count)) return false;
  for (int32_t i = 0; i < _count; ++i) {
    if (!WriteInt32(file, _ordered[i])) return false;
  }
  return true;
}
