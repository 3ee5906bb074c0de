#pragma once
// Reading the naming table of a TrueType file: the face's full name, legal
// notice, trademark and family name.
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

struct TrueTypeNames {
  std::wstring fullName;     // name id 4
  std::wstring legalNotice;  // name id 0
  std::wstring trademark;    // name id 7
  std::wstring family;       // name id 1
};

// Reads the names from a whole TrueType file held in memory.
// - The offset table must announce version 1.0; otherwise the answer is false.
// - Name records with the ids 0, 1, 4 and 7 are kept, whatever their platform,
//   encoding or language; each name is taken from the first record that gives
//   it a non-empty text. A string whose first byte is not 0 is 8-bit text
//   (widened one byte to one character), otherwise UTF-16 big-endian. At most
//   1000 bytes (and never more than the record's length) are read per string;
//   the text ends at its first 0 character.
// - An empty full name takes the family name.
// The answer is true when a family name was found. Every offset and length is
// checked against the data: a truncated or corrupt file answers false, with a
// line in the debug output naming what did not fit.
bool ReadTrueTypeNames(const uint8_t* data, size_t size, TrueTypeNames& names);

// The same for a file (opened through FOpen); false when it cannot be read.
bool ReadTrueTypeNamesFromFile(const std::string& path, TrueTypeNames& names);

}  // namespace plat
