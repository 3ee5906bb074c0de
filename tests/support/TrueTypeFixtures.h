#pragma once
// TrueType files for font tests: the installed DejaVu faces, small synthetic
// files that hold only a naming table, and byte patches of real files.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

struct NameRecord {
  uint16_t platformId = 3, encodingId = 1, languageId = 0x409, nameId = 1;
  std::string bytes;  // the stored string as it is in the file
};

// "Ab" -> "\0A\0b".
std::string Utf16Be(const std::string& ascii);

// A file with an offset table of the given version, one "head" table of 54
// zero bytes and a "name" table (format 0) holding the records, their strings
// last in the file.
std::vector<uint8_t> BuildNameTableFile(const std::vector<NameRecord>& records,
                                        uint32_t version = 0x00010000);

// Byte offsets inside a file made by BuildNameTableFile.
constexpr size_t kNameTableOffset = 12 + 2 * 16 + 56;  // after the directory and "head"

// Changes the name id of every name record with id `from` to `to` in a real
// TrueType file; answers how many records changed (0 when no naming table).
int RenumberNameRecords(std::vector<uint8_t>& font, uint16_t from, uint16_t to);

std::vector<uint8_t> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace testsupport
