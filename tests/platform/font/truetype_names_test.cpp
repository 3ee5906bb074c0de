/*
 * Checks which strings the name reader takes from a font and that it refuses damaged input. Real
 * fonts are read from disk, while small files built from name records go through Read as bytes in
 * memory. Most damage cases start from a good file and shorten it or overwrite one field, so a
 * refusal can be traced to that change. Their offsets rely on the file layout: a 12-byte header,
 * directory records of 16 bytes each, and the naming table at kNameTableOffset in built files.
 */
#include "platform/font/TrueTypeNames.h"

#include <gtest/gtest.h>

#include "platform/system/Debug.h"
#include "tests/support/TrueTypeFixtures.h"

using namespace testsupport;

namespace {

// Captures the debug output for the lifetime of the object.
struct DebugCapture {
  std::wstring text;
  plat::DebugSink previous;
  DebugCapture() {
    // The sink holds a pointer to this object, so the object must stay in place while it is
    // installed.
    previous = plat::SetDebugSink([this](const std::wstring& t) { text += t; });
  }
  // Restoring here also covers a test that leaves early on a failed assertion; otherwise later
  // output would be written to a destroyed object.
  ~DebugCapture() { plat::SetDebugSink(previous); }
};

bool Read(const std::vector<uint8_t>& bytes, plat::TrueTypeNames& names) {
  return plat::ReadTrueTypeNames(bytes.data(), bytes.size(), names);
}

TEST(TrueTypeNamesTest, ReadsTheInstalledFaces) {
  plat::TrueTypeNames names;
  ASSERT_TRUE(plat::ReadTrueTypeNamesFromFile(kDejaVuSans, names));
  EXPECT_EQ(names.family, L"DejaVu Sans");
  EXPECT_EQ(names.fullName, L"DejaVu Sans");
  EXPECT_NE(names.legalNotice.find(L"Copyright"), std::wstring::npos);
  ASSERT_TRUE(plat::ReadTrueTypeNamesFromFile(kDejaVuSansBold, names));
  EXPECT_EQ(names.family, L"DejaVu Sans");
  EXPECT_EQ(names.fullName, L"DejaVu Sans Bold");
}

TEST(TrueTypeNamesTest, PicksRecordsByIdAndEncoding) {
  const std::string long1200(1200, 'x');
  struct Case {
    const char* what;
    // Each record gives platform, encoding, language, name id and raw bytes. The ids used for
    // results are 0 notice, 1 family, 4 full name and 7 trademark. "First" is 8-bit text under
    // platform 3 and still reads correctly, so the platform number alone does not settle the
    // encoding.
    std::vector<NameRecord> records;
    // True only if a family name was found; the strings are compared in either case.
    bool answer;
    std::wstring full, legal, trademark, family;
  } cases[] = {
      {"family only: the full name takes it",
       {{3, 1, 0x409, 1, Utf16Be("Solo")}}, true, L"Solo", L"", L"", L"Solo"},
      {"all four ids, 8-bit and UTF-16 text",
       {{1, 0, 0, 0, "(c) me"}, {3, 1, 0x409, 4, Utf16Be("Face Full")},
        {1, 0, 0, 7, "TM"}, {3, 1, 0x409, 1, Utf16Be("Face")}},
       true, L"Face Full", L"(c) me", L"TM", L"Face"},
      {"the first non-empty string wins; other ids are skipped",
       {{3, 1, 0x409, 1, ""}, {3, 1, 0x409, 2, Utf16Be("Bold")}, {3, 1, 0x409, 1, "First"},
        {3, 1, 0x409, 1, "Second"}},
       true, L"First", L"", L"", L"First"},
      {"no family: false, but what was found is kept",
       {{3, 1, 0x409, 4, Utf16Be("Only Full")}}, false, L"Only Full", L"", L"", L""},
      {"the text ends at its first 0 character",
       {{1, 0, 0, 1, std::string("Cut\0Off", 7)}}, true, L"Cut", L"", L"", L"Cut"},
      {"at most 1000 bytes of a string are read",
       {{1, 0, 0, 1, long1200}}, true, std::wstring(1000, L'x'), L"", L"", std::wstring(1000, L'x')},
  };
  for (const Case& c : cases) {
    plat::TrueTypeNames names;
    EXPECT_EQ(Read(BuildNameTableFile(c.records), names), c.answer) << c.what;
    EXPECT_EQ(names.fullName, c.full) << c.what;
    EXPECT_EQ(names.legalNotice, c.legal) << c.what;
    EXPECT_EQ(names.trademark, c.trademark) << c.what;
    EXPECT_EQ(names.family, c.family) << c.what;
  }
}

TEST(TrueTypeNamesTest, RefusesOtherVersionsAndFilesWithoutNames) {
  const std::vector<NameRecord> records = {{3, 1, 0x409, 1, Utf16Be("Face")}};
  plat::TrueTypeNames names;
  EXPECT_TRUE(Read(BuildNameTableFile(records, 0x00010000), names));
  EXPECT_FALSE(Read(BuildNameTableFile(records, 0x00020000), names));
  EXPECT_FALSE(Read(BuildNameTableFile(records, 0x4F54544F), names));  // "OTTO"
  EXPECT_FALSE(plat::ReadTrueTypeNamesFromFile("/nonexistent/font.ttf", names));
  std::vector<uint8_t> noNameTable = BuildNameTableFile(records);
  // 12 + 16 skips the header and the first directory record, so this is the first letter of the
  // second record's tag.
  noNameTable[12 + 16] = 'x';  // the directory's "name" record renamed
  EXPECT_FALSE(Read(noNameTable, names));
  // The first Read above filled names, so an empty family shows that a refused file leaves no
  // older strings behind.
  EXPECT_TRUE(names.family.empty());
}

TEST(TrueTypeNamesTest, EveryTruncationOfAFileIsRefused) {
  const std::vector<uint8_t> whole = BuildNameTableFile(
      {{1, 0, 0, 0, "(c)"}, {3, 1, 0x409, 4, Utf16Be("Full")}, {3, 1, 0x409, 1, Utf16Be("Fam")}});
  DebugCapture capture;
  // Even losing just the last byte must fail, so the built file can have no spare bytes at its
  // end.
  for (size_t size = 0; size < whole.size(); ++size) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
    plat::TrueTypeNames names;
    EXPECT_FALSE(Read(cut, names)) << "truncated to " << size;
  }
  EXPECT_NE(capture.text.find(L"outside the file"), std::wstring::npos);
  plat::TrueTypeNames names;
  // The uncut file reads well, so the refusals above are due to the missing bytes alone.
  EXPECT_TRUE(Read(whole, names));
}

TEST(TrueTypeNamesTest, OffsetsAndLengthsPointingOutsideTheFileAreRefused) {
  const std::vector<uint8_t> good = BuildNameTableFile({{3, 1, 0x409, 1, Utf16Be("Fam")}});
  // In a directory record the table's offset is at +8 and its length at +12.
  const size_t nameDir = 12 + 16;
  // The naming table has its record count at +2, the storage offset at +4 and the first record at
  // +6; inside a record the string's length is at +8 and its offset at +10. The patched length is
  // only 0x40 = 64 bytes, but "Fam" takes 6, so it already runs past the end.
  const size_t table = kNameTableOffset;
  struct Patch {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  } patches[] = {
      {"table count beyond the directory", 4, {0xFF, 0xFF}},
      {"naming table offset", nameDir + 8, {0x7F, 0xFF, 0xFF, 0xF0}},
      {"naming table length", nameDir + 12, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"record count", table + 2, {0x10, 0x00}},
      {"string storage offset", table + 4, {0xFF, 0xF0}},
      {"record string length", table + 6 + 8, {0x00, 0x40}},
      {"record string offset", table + 6 + 10, {0xFF, 0xFF}},
  };
  for (const Patch& p : patches) {
    std::vector<uint8_t> bad = good;
    std::copy(p.bytes.begin(), p.bytes.end(), bad.begin() + static_cast<long>(p.at));
    plat::TrueTypeNames names;
    EXPECT_FALSE(Read(bad, names)) << p.what;
  }
}

TEST(TrueTypeNamesTest, RealFontCutInsideItsNamingTableIsRefused) {
  std::vector<uint8_t> font = ReadBytes(kDejaVuSans);
  ASSERT_GT(font.size(), 1000u);
  // Find the naming table in the directory.
  size_t nameEnd = 0;
  // The bound is the end of the directory, 12 + 16 times the table count, so only whole records
  // are looked at.
  for (size_t rec = 12; rec + 16 <= 12 + 16 * size_t((font[4] << 8) | font[5]); rec += 16) {
    if (std::string(font.begin() + long(rec), font.begin() + long(rec) + 4) != "name") continue;
    auto be32 = [&](size_t at) {
      return size_t(font[at]) << 24 | size_t(font[at + 1]) << 16 | size_t(font[at + 2]) << 8 |
             font[at + 3];
    };
    nameEnd = be32(rec + 8) + be32(rec + 12);
  }
  ASSERT_GT(nameEnd, 0u);
  plat::TrueTypeNames names;
  // 11 bytes is one short of the header, 100 ends inside the sixth directory record, and the last
  // size lacks a single byte of the naming table.
  for (size_t size : {size_t(11), size_t(100), nameEnd - 15000, nameEnd - 1}) {
    std::vector<uint8_t> cut(font.begin(), font.begin() + static_cast<long>(size));
    EXPECT_FALSE(Read(cut, names)) << size;
  }
  // Cut exactly at the end of the naming table the font still reads, so the reader needs nothing
  // that follows it.
  std::vector<uint8_t> cut(font.begin(), font.begin() + static_cast<long>(nameEnd));
  EXPECT_TRUE(Read(cut, names));
}

}  // namespace
