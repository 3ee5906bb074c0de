// The profile file's bytes: the writer and the bounded reader.
#include <algorithm>
#include <cstring>

#include "game/core/board/Level.h"
#include "game/core/play/Profile.h"
#include "shell/util/DebugStream.h"

namespace profilefile {
namespace {

// --- writing ---------------------------------------------------------------

void PutU8(std::string& out, uint32_t v) { out.push_back(static_cast<char>(v & 0xFF)); }
// Writes the low byte first. PutU8 masks each byte, so bits above 16 are dropped: 0x1234 goes out
// as 34 12.
void PutU16(std::string& out, uint32_t v) {
  PutU8(out, v);
  PutU8(out, v >> 8);
}
// The cast to unsigned keeps the bit pattern and makes the shift well defined for negative values:
// -1 is written as four FF bytes.
void PutI32(std::string& out, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
// One UTF-16 unit per character; a character beyond 16 bits is written "?".
void PutUnits(std::string& out, const std::wstring& text, size_t units) {
  // Positions past the end of the text are written as 0, so one loop writes the characters, the
  // terminator and any padding. For a terminated text the caller must pass more units than the
  // text has: three letters with units 4 give the letters and one 0.
  for (size_t i = 0; i < units; ++i) {
    const uint32_t c = i < text.size() ? static_cast<uint32_t>(text[i]) : 0;
    PutU16(out, c > 0xFFFF ? '?' : c);
  }
}

// The two zero bytes fill the entry to its fixed size: 1 + 1 + 2 + 4 x 4 = 20. GetResult skips
// them, so a field added here must be added there at the same place.
void PutResult(std::string& out, const LevelResultEntry& e) {
  PutU8(out, e.healthPercent);
  PutU8(out, e.perfect);
  PutU16(out, 0);
  PutI32(out, e.averageHealthPercent);
  PutI32(out, e.value);
  PutI32(out, e.kills);
  PutI32(out, e.bonusFlags);
}

// The count written is the argument, not h.objectCount, so it agrees with the records that follow.
// It must be at most 255, since 256 would be stored as 0 and the reader would take the first
// object for level records. Bytes: 12 up to the perfect flag, 16 for the four counters, 7 flags
// and one filler make 36.
void PutHeader(std::string& out, const SavedGameHeader& h, size_t objects) {
  PutU8(out, h.level);
  PutU8(out, h.wave);
  PutU16(out, h.money);
  PutU8(out, static_cast<uint32_t>(objects));
  PutU8(out, 0);
  PutU16(out, h.bedTotal);
  for (uint8_t rank : h.bugHouseRanks) PutU8(out, rank);
  PutU8(out, h.perfect);
  PutI32(out, h.healthSum);
  PutI32(out, h.labPoints);
  PutI32(out, h.kills);
  PutI32(out, h.enemies);
  for (uint8_t flag : h.actionFlags) PutU8(out, flag);
  PutU8(out, 0);
}

void PutObject(std::string& out, const SavedObject& o) {
  const bool plant = Profile::IsPlantKind(o.kind);
  // Packs three values into one byte: level in bits 0 and 1, growth in bits 2 and 3, bud in bit 4.
  // A plant of level 2 with growth 3 and a bud gives 2 + 12 + 16 = 30; for other kinds the plant
  // bits stay 0.
  uint32_t bits = o.level & 3u;
  if (plant) bits |= (o.growthQuarters & 3u) << 2 | (o.bud ? 0x10u : 0u);
  PutU8(out, bits);
  PutU8(out, o.kind);
  PutU16(out, o.x);
  PutU16(out, o.y);
  PutU16(out, o.value);
  // At most 127 units and the terminating 0.
  PutUnits(out, o.name.substr(0, SavedObject::kNameUnits - 1), SavedObject::kNameUnits);
}

// --- reading ---------------------------------------------------------------

// Reads fields in order from the file's bytes; the first field that does not
// fit fails the reader for good, naming itself and its offset.
class Reader {
 public:
  // The bytes and the refusal are borrowed, so both must outlive the reader.
  Reader(const uint8_t* bytes, size_t size, Refusal& why) : _bytes(bytes), _size(size), _why(why) {}

  bool ok() const { return _ok; }
  size_t at() const { return _at; }
  size_t left() const { return _size - _at; }

  // Starts a field: the refusal names it and its offset.
  void Field(const char* name) { _field = name; _fieldStart = _at; }

  // Only the first failure is recorded, so a later one cannot hide the cause. The result is false
  // in either case, which lets callers fail and return in one statement.
  bool Fail(const std::string& reason) {
    if (_ok) {
      _ok = false;
      _why.field = _field;
      _why.offset = _fieldStart;
      _why.reason = reason;
    }
    return false;
  }
  // Compares the size with what is left instead of adding it to the position, so a huge size
  // cannot wrap around. The position therefore never passes the end.
  bool Need(size_t n) { return _ok && (n <= left() || Fail("the file ends inside it")); }
  // After a failure the getters return 0 and the position stays put, so a caller may read a run of
  // fields and test ok() once at the end.
  uint8_t U8() {
    if (!Need(1)) return 0;
    return _bytes[_at++];
  }
  uint16_t U16() {
    if (!Need(2)) return 0;
    const uint16_t v = static_cast<uint16_t>(_bytes[_at] | _bytes[_at + 1] << 8);
    _at += 2;
    return v;
  }
  int32_t I32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    // Goes from the highest byte down, so the byte at the lowest address ends up lowest, as PutI32
    // wrote it.
    for (int i = 3; i >= 0; --i) v = v << 8 | _bytes[_at + i];
    _at += 4;
    return static_cast<int32_t>(v);
  }
  void Skip(size_t n) {
    if (Need(n)) _at += n;
  }

 private:
  const uint8_t* _bytes;
  size_t _size;
  Refusal& _why;
  size_t _at = 0;
  bool _ok = true;
  const char* _field = "";
  size_t _fieldStart = 0;
};

// A flag byte: 0 or 1; any other value is read as 1.
uint8_t FlagByte(uint8_t value, const char* field) {
  if (value <= 1) return value;
  om::DebugStream() << "Profile - " << field << " holds " << static_cast<int32_t>(value) << ", read as 1";
  return 1;
}

void GetResult(Reader& r, LevelResultEntry& e) {
  e.healthPercent = r.U8();
  e.perfect = r.U8();
  r.Skip(2);
  e.averageHealthPercent = r.I32();
  e.value = r.I32();
  e.kills = r.I32();
  e.bonusFlags = r.I32();
}

// Must read in the same order and widths as PutHeader. The object count is only taken over here;
// Decode checks it against the bytes left.
void GetHeader(Reader& r, SavedGameHeader& h) {
  h.level = r.U8();
  h.wave = r.U8();
  h.money = r.U16();
  h.objectCount = r.U8();
  r.Skip(1);
  h.bedTotal = r.U16();
  for (uint8_t& rank : h.bugHouseRanks) rank = r.U8();
  h.perfect = r.U8();
  h.healthSum = r.I32();
  h.labPoints = r.I32();
  h.kills = r.I32();
  h.enemies = r.I32();
  for (uint8_t& flag : h.actionFlags) flag = r.U8();
  r.Skip(1);
}

// False (the reader failed) for a name without its terminating 0.
bool GetObject(Reader& r, SavedObject& o) {
  const uint8_t bits = r.U8();
  o.level = bits & 3;
  o.kind = r.U8();
  // The kind has to be read before the packed byte can be unpacked, because growth and bud count
  // only for plants. For other kinds stray bits are ignored.
  const bool plant = Profile::IsPlantKind(o.kind);
  o.growthQuarters = plant ? (bits >> 2) & 3 : 0;
  o.bud = plant && (bits & 0x10) != 0;
  o.x = r.U16();
  o.y = r.U16();
  o.value = r.U16();
  o.name.clear();
  bool ended = false;
  // All 128 units are read even after the terminating 0, so the next object starts at its right
  // offset. Whatever follows the 0 is ignored.
  for (int32_t i = 0; i < SavedObject::kNameUnits; ++i) {
    const uint16_t unit = r.U16();
    if (unit == 0) ended = true;
    if (!ended) o.name.push_back(static_cast<wchar_t>(unit));
  }
  // A reader that ran out of bytes also delivers zeros, which would look like a terminator, so
  // ok() is asked first.
  return r.ok() && (ended || r.Fail("the display name has no terminating 0"));
}

// Why the saved game cannot be restored into any level, or empty.
std::string SavedGameFault(const SavedGameHeader& header, const std::vector<SavedObject>& objects) {
  // The level is unsigned, so one bound is enough. It also catches 255, the mark for no level, and
  // 15, the challenge level.
  if (header.level >= Profile::kLevels) return "it names level " + std::to_string(header.level);
  for (size_t i = 0; i < objects.size(); ++i) {
    const SavedObject& o = objects[i];
    if (o.kind < 1 || o.kind > 13) return "object " + std::to_string(i) + " is of kind " + std::to_string(o.kind);
    // The coordinates are unsigned and the field's top is taken as 0, so y needs no lower test.
    if (o.x < Level::kFieldLeft || o.x >= Level::kFieldLeft + Level::kFieldWidth || o.y >= Level::kFieldHeight)
      return "object " + std::to_string(i) + " stands off the field at " + std::to_string(o.x) + "," +
             std::to_string(o.y);
  }
  return std::string();
}

}  // namespace

std::string EncodeHead(const ProfileData& data, int32_t version) {
  std::string out;
  const bool saved = (data.flags & Profile::kSavedGameBit) != 0;
  // Without the saved-game bit no object is written even if the list holds some. The limit of 255
  // keeps the count within its byte.
  const size_t objects = saved ? std::min<size_t>(data.savedObjects.size(), Profile::kMaxObjects) : 0;
  // Only a size hint. The 64 amply covers the fixed fields: version, terminator, flags, shop
  // items, highest level and lab points take 19 bytes.
  out.reserve(64 + 2 * data.name.size() + Profile::kHeaderBytes + Profile::kObjectBytes * objects +
              Profile::kLevels * Profile::kLevelRecordBytes);
  PutI32(out, version);
  const std::wstring name = data.name.substr(0, Profile::kMaxNameChars);
  // One unit more than the name gives the terminating 0, so an empty name is written as two zero
  // bytes.
  PutUnits(out, name, name.size() + 1);
  PutI32(out, static_cast<int32_t>(data.flags));
  PutI32(out, static_cast<int32_t>(data.shopItems));
  PutU8(out, data.highestLevel);
  // Decode finds this block by the bit in the flags written above, so both must follow the same
  // condition.
  if (saved) {
    PutHeader(out, data.savedGame, objects);
    for (size_t i = 0; i < objects; ++i) PutObject(out, data.savedObjects[i]);
  }
  for (const LevelRecord& level : data.levels) {
    for (const LevelResultEntry& best : level.best) PutResult(out, best);
    PutResult(out, level.last);
    PutI32(out, level.lastDifficulty);
    PutI32(out, level.enemies);
  }
  PutI32(out, data.labPoints);
  return out;
}

// The list is written as it is. Decode refuses more than kGuideKinds entries, ids out of range and
// repeated ids, so the caller must keep to those limits or the file cannot be read back.
std::string EncodeGuide(const std::vector<int32_t>& guide) {
  std::string out;
  PutI32(out, static_cast<int32_t>(guide.size()));
  for (int32_t id : guide) PutI32(out, id);
  return out;
}

// The challenge bytes carry no count. They must be two for each challenge the reader will expect,
// or every later field shifts.
std::string EncodeTail(const ProfileData& data, const std::vector<uint8_t>& challenges, uint8_t firstBudHint) {
  std::string out;
  for (uint8_t flag : challenges) PutU8(out, flag);
  PutU8(out, data.tutorials);
  PutU8(out, data.subtitles);
  PutI32(out, data.difficulty);
  PutU8(out, firstBudHint);
  return out;
}

std::string Encode(const Image& image, int32_t version) {
  return EncodeHead(image.data, version) + EncodeGuide(image.guide) +
         EncodeTail(image.data, image.challenges, image.firstBudHint);
}

bool Decode(const uint8_t* bytes, size_t size, const Expect& expect, Image& out, Refusal& why, size_t* guideOffset) {
  // The output is emptied before anything is checked, so callers must pass a temporary and not the
  // record in use.
  out = Image();
  why = Refusal();
  Reader r(bytes, size, why);
  ProfileData& d = out.data;

  r.Field("version");
  const int32_t version = r.I32();
  // A file too short for the version reads as 0, so ok() is tested first; such a file is reported
  // as cut off and not as one of another version.
  if (r.ok() && version != expect.version) {
    why.version = true;
    return r.Fail("version " + std::to_string(version) + ", not " + std::to_string(expect.version));
  }

  r.Field("name");
  bool ended = false;
  // Each pass takes two bytes or returns, so the loop ends with the file at the latest.
  while (r.ok() && !ended) {
    if (r.left() < 2) return r.Fail("the name has no terminating 0");
    const uint16_t unit = r.U16();
    if (unit == 0) {
      ended = true;
    } else {
      d.name.push_back(static_cast<wchar_t>(unit));
    }
  }
  // The cut comes only after the terminator was found, so an overlong name does not move the
  // fields behind it.
  if (d.name.size() > static_cast<size_t>(Profile::kMaxNameChars)) {
    om::DebugStream() << "Profile - the name holds " << d.name.size() << " characters, cut to "
                      << Profile::kMaxNameChars;
    d.name.resize(Profile::kMaxNameChars);
  }

  r.Field("flags");
  d.flags = static_cast<uint32_t>(r.I32());
  r.Field("shop items met");
  d.shopItems = static_cast<uint32_t>(r.I32());
  r.Field("highest level");
  d.highestLevel = r.U8();
  if (r.ok() && d.highestLevel > Profile::kLevels) {
    om::DebugStream() << "Profile - highest level " << static_cast<int32_t>(d.highestLevel) << ", held at "
                      << Profile::kLevels;
    d.highestLevel = Profile::kLevels;
  }

  // If the flags could not be read they are 0, and the block is passed over.
  if (d.flags & Profile::kSavedGameBit) {
    r.Field("saved game");
    GetHeader(r, d.savedGame);
    r.Field("saved objects");
    // The count is a byte, and the bytes must be there before the records
    // are made.
    if (!r.Need(static_cast<size_t>(d.savedGame.objectCount) * Profile::kObjectBytes)) return false;
    d.savedObjects.resize(d.savedGame.objectCount);
    for (SavedObject& object : d.savedObjects) {
      if (!GetObject(r, object)) return false;
    }
  }

  r.Field("level records");
  for (LevelRecord& level : d.levels) {
    for (LevelResultEntry& best : level.best) GetResult(r, best);
    GetResult(r, level.last);
    level.lastDifficulty = r.I32();
    level.enemies = r.I32();
  }
  r.Field("lab points");
  d.labPoints = r.I32();

  r.Field("field guide");
  // Set as soon as the guide is reached, so it may be filled even when a later field fails. It
  // stays untouched when an earlier check returns.
  if (guideOffset) *guideOffset = r.at();
  const int32_t count = r.I32();
  if (r.ok() && (count < 0 || count > kGuideKinds))
    return r.Fail("it counts " + std::to_string(count) + " kinds, at most " + std::to_string(kGuideKinds));
  bool seen[kGuideKinds] = {};
  for (int32_t i = 0; r.ok() && i < count; ++i) {
    const int32_t id = r.I32();
    if (!r.ok()) break;
    // The range test must come before the lookup, since the id is used as an index into seen.
    if (id < 0 || id >= kGuideKinds) return r.Fail("entry " + std::to_string(i) + " is kind " + std::to_string(id));
    if (seen[id]) return r.Fail("kind " + std::to_string(id) + " is met twice");
    seen[id] = true;
    out.guide.push_back(id);
  }

  r.Field("challenges");
  // The limit keeps the doubled count small, at most 8192 bytes, and turns a negative count into
  // no challenges.
  const int32_t challenges = std::clamp(expect.challenges, 0, 4096);
  for (int32_t i = 0; r.ok() && i < 2 * challenges; ++i) out.challenges.push_back(FlagByte(r.U8(), "a challenge flag"));

  r.Field("tutorials");
  d.tutorials = r.U8();
  r.Field("subtitles");
  d.subtitles = r.U8();
  r.Field("difficulty");
  d.difficulty = r.I32();
  r.Field("first-bud hint");
  out.firstBudHint = r.U8();
  // One test covers the fields since the level records, because a failed reader stays failed.
  if (!r.ok()) return false;
  // Leftover bytes also reveal a changed challenge list: a file written for four challenges and
  // read for three ends two bytes early.
  if (r.left() != 0) {
    r.Field("end");
    return r.Fail(std::to_string(r.left()) + " bytes more than the fields hold");
  }

  d.tutorials = FlagByte(d.tutorials, "tutorials");
  d.subtitles = FlagByte(d.subtitles, "subtitles");
  out.firstBudHint = FlagByte(out.firstBudHint, "the first-bud hint");
  if (d.difficulty < 0 || d.difficulty >= Profile::kDifficulties) {
    om::DebugStream() << "Profile - difficulty " << d.difficulty << ", read as 2";
    d.difficulty = 2;
  }
  // Only the saved game is given up, the rest of the profile stays. Bit, header and objects are
  // cleared together so that they keep agreeing.
  if (d.flags & Profile::kSavedGameBit) {
    const std::string fault = SavedGameFault(d.savedGame, d.savedObjects);
    if (!fault.empty()) {
      om::DebugStream() << "Profile - the saved game is dropped: " << fault.c_str();
      d.flags &= ~Profile::kSavedGameBit;
      d.savedGame = SavedGameHeader();
      d.savedObjects.clear();
    }
  }
  return true;
}

}  // namespace profilefile
