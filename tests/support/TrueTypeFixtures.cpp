/*
 * Builds and patches font files as plain byte vectors, with all multi-byte fields going through
 * big-endian helpers. The builder assembles the name table first, because the table directory
 * before it must state its length. The patcher walks the same layout in the other direction, from
 * directory to name table to records, and edits in place.
 */
#include "tests/support/TrueTypeFixtures.h"

#include <fstream>
#include <iterator>

namespace testsupport {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v >> 16);
  Put16(out, v & 0xFFFF);
}
// Does no range check: at + 1 must lie inside the vector, so callers compare with the size first.
uint32_t Get16(const std::vector<uint8_t>& in, size_t at) {
  return (static_cast<uint32_t>(in[at]) << 8) | in[at + 1];
}
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
  return (Get16(in, at) << 16) | Get16(in, at + 2);
}

}  // namespace

std::string Utf16Be(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back('\0');
    out.push_back(c);
  }
  return out;
}

std::vector<uint8_t> BuildNameTableFile(const std::vector<NameRecord>& records, uint32_t version) {
  std::vector<uint8_t> strings;
  std::vector<uint8_t> name;
  Put16(name, 0);
  Put16(name, static_cast<uint32_t>(records.size()));
  // Where the strings start, counted from the table's start: a 6-byte header and 12 bytes per
  // record, so 30 for two records.
  Put16(name, static_cast<uint32_t>(6 + 12 * records.size()));
  for (const NameRecord& r : records) {
    Put16(name, r.platformId);
    Put16(name, r.encodingId);
    Put16(name, r.languageId);
    Put16(name, r.nameId);
    Put16(name, static_cast<uint32_t>(r.bytes.size()));
    // The offset counts from the start of the string area, so it must be read before this record's
    // bytes are appended.
    Put16(name, static_cast<uint32_t>(strings.size()));
    strings.insert(strings.end(), r.bytes.begin(), r.bytes.end());
  }
  name.insert(name.end(), strings.begin(), strings.end());

  std::vector<uint8_t> out;
  Put32(out, version);
  Put16(out, 2);  // tables
  Put16(out, 32);
  Put16(out, 1);
  Put16(out, 0);
  // A 12-byte header and two 16-byte directory entries put "head" at 44. Its 54 bytes are padded
  // to 56, which gives the name table's offset of 100.
  const uint32_t headOffset = 12 + 2 * 16;
  out.insert(out.end(), {'h', 'e', 'a', 'd'});
  Put32(out, 0);
  Put32(out, headOffset);
  Put32(out, 54);
  out.insert(out.end(), {'n', 'a', 'm', 'e'});
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(kNameTableOffset));
  Put32(out, static_cast<uint32_t>(name.size()));
  out.resize(kNameTableOffset, 0);  // the head table and its padding
  out.insert(out.end(), name.begin(), name.end());
  return out;
}

int RenumberNameRecords(std::vector<uint8_t>& font, uint16_t from, uint16_t to) {
  if (font.size() < 12) return 0;
  const uint32_t tables = Get16(font, 4);
  // Stops at the last complete directory entry, even if the header claims more.
  for (uint32_t i = 0; i < tables && 12 + 16 * (i + 1) <= font.size(); ++i) {
    const size_t rec = 12 + 16 * i;
    if (font[rec] != 'n' || font[rec + 1] != 'a' || font[rec + 2] != 'm' || font[rec + 3] != 'e')
      continue;
    // An entry holds tag, checksum, offset and length, four bytes each, so the offset is at byte
    // 8.
    const size_t table = Get32(font, rec + 8);
    if (table + 6 > font.size()) return 0;
    const uint32_t count = Get16(font, table + 2);
    int changed = 0;
    for (uint32_t r = 0; r < count && table + 6 + 12 * (r + 1) <= font.size(); ++r) {
      // The name id is the fourth 16-bit field of a record: for record 1 it lies at table + 6 + 12
      // + 6 = table + 24.
      const size_t id = table + 6 + 12 * r + 6;
      if (Get16(font, id) != from) continue;
      // Same-size overwrite, so no offset or length in the file changes.
      font[id] = static_cast<uint8_t>(to >> 8);
      font[id + 1] = static_cast<uint8_t>(to);
      ++changed;
    }
    return changed;
  }
  return 0;
}

// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace testsupport
