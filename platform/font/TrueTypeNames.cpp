/*
 * Walks a TrueType file held in memory from the offset table through the table directory to the
 * naming table, and turns the wanted name records into wide strings. Numbers are big-endian and
 * are put together byte by byte, so neither alignment nor the host's byte order matters. Offsets
 * and lengths taken from the data pass through Fits before the bytes they point at are read; a
 * misfit ends in Corrupt, which logs it and answers false. The file variant only loads the bytes
 * and hands them on.
 */
#include "platform/font/TrueTypeNames.h"

#include <vector>

#include "platform/system/Debug.h"
#include "platform/system/Files.h"
#include "platform/system/Latin1.h"

namespace plat {
namespace {

constexpr size_t kMaxNameBytes = 1000;

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// True when [offset, offset + length) lies inside data of the given size.
bool Fits(uint64_t offset, uint64_t length, size_t size) {
  // The order matters: size - offset is computed only once offset is known not to exceed size, so
  // it cannot wrap.
  return offset <= size && length <= size - offset;
}

bool Corrupt(const wchar_t* what) {
  DebugOutput(std::wstring(L"TrueType file: ") + what + L" lies outside the file\n");
  return false;
}

std::wstring DecodeName(const uint8_t* p, size_t length) {
  std::wstring text;
  // Must come first, because the test of p[0] below needs at least one byte.
  if (length == 0) return text;
  if (p[0] != 0) {
    // 8-bit text, widened one byte to one character.
    for (size_t i = 0; i < length && p[i] != 0; ++i) text.push_back(static_cast<wchar_t>(p[i]));
  } else {
    // UTF-16 big-endian; an odd last byte is dropped.
    for (size_t i = 0; i + 1 < length; i += 2) {
      wchar_t unit = static_cast<wchar_t>(Be16(p + i));
      if (unit == 0) break;
      text.push_back(unit);
    }
  }
  return text;
}

}  // namespace

bool ReadTrueTypeNames(const uint8_t* data, size_t size, TrueTypeNames& names) {
  names = TrueTypeNames();
  if (!data || !Fits(0, 12, size)) return Corrupt(L"the offset table");
  if (Be16(data) != 1 || Be16(data + 2) != 0) {
    DebugOutput(L"TrueType file: not a version 1.0 font\n");
    return false;
  }
  const unsigned tableCount = Be16(data + 4);
  if (!Fits(12, 16ull * tableCount, size)) return Corrupt(L"the table directory");

  // Find the naming table in the table directory.
  bool haveNameTable = false;
  uint32_t tableOffset = 0;
  for (unsigned i = 0; i < tableCount; ++i) {
    const uint8_t* p = data + 12 + 16ull * i;
    if (p[0] == 'n' && p[1] == 'a' && p[2] == 'm' && p[3] == 'e') {
      tableOffset = Be32(p + 8);
      const uint32_t tableLength = Be32(p + 12);
      // The second check covers the 6-byte table header read below, even when the directory gives
      // a shorter length.
      if (!Fits(tableOffset, tableLength, size) || !Fits(tableOffset, 6, size))
        return Corrupt(L"the naming table");
      haveNameTable = true;
      break;
    }
  }
  if (!haveNameTable) return false;

  const uint8_t* table = data + tableOffset;
  const unsigned recordCount = Be16(table + 2);
  // The string offsets in the records count from here; 64 bits keep the sums from wrapping.
  const uint64_t stringsStart = static_cast<uint64_t>(tableOffset) + Be16(table + 4);
  bool foundFamily = false;
  for (unsigned i = 0; i < recordCount; ++i) {
    if (!names.fullName.empty() && !names.legalNotice.empty() && !names.trademark.empty() &&
        !names.family.empty())
      break;
    const uint64_t record = static_cast<uint64_t>(tableOffset) + 6 + 12ull * i;
    if (!Fits(record, 12, size)) return Corrupt(L"a name record");
    const uint8_t* p = data + record;
    const unsigned nameId = Be16(p + 6);
    std::wstring* slot = nullptr;
    switch (nameId) {
      case 0: slot = &names.legalNotice; break;
      case 1: slot = &names.family; break;
      case 4: slot = &names.fullName; break;
      case 7: slot = &names.trademark; break;
      default: continue;
    }
    size_t length = Be16(p + 8);
    // The cut comes before the bounds check, so only the bytes that will be read have to lie
    // inside the file.
    if (length > kMaxNameBytes) length = kMaxNameBytes;
    const uint64_t start = stringsStart + Be16(p + 10);
    if (!Fits(start, length, size)) return Corrupt(L"a name string");
    std::wstring text = DecodeName(data + start, length);
    // An empty text neither fills a slot nor counts as a family name, so a later record with the
    // same id can still supply it.
    if (text.empty()) continue;
    if (slot->empty()) *slot = text;
    if (nameId == 1) foundFamily = true;
  }
  if (names.fullName.empty()) names.fullName = names.family;
  return foundFamily;
}

bool ReadTrueTypeNamesFromFile(const std::string& path, TrueTypeNames& names) {
  names = TrueTypeNames();
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    DebugOutput(L"TrueType file cannot be read: " + Latin1ToWide(path) + L"\n");
    return false;
  }
  return ReadTrueTypeNames(bytes.data(), bytes.size(), names);
}

}  // namespace plat
