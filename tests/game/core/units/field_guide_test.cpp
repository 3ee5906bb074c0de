// The field guide: the Beetle always known, kinds in the order first met,
// the profile block written and read back, and refused blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/units/FieldGuide.h"
#include "shell/files/File.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolderSandbox.h"

namespace {

// Gathers the ids in page order through Count and IdAt, so a test can compare the whole list,
// order included, in one expectation.
std::vector<int32_t> Ids(const FieldGuide& guide) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < guide.Count(); ++i) ids.push_back(guide.IdAt(i));
  return ids;
}

class FieldGuideTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::UseTempAppData(); }
  std::wstring Path(const char* name) const {
    const std::string path = folder.Path() + "/" + name;
    return std::wstring(path.begin(), path.end());
  }
  // A file holding these int32 values, little-endian.
  std::wstring Block(const std::vector<int32_t>& values, size_t cut = 0) const {
    std::string bytes;
    // Each value is split from its low byte up: 22 becomes 16 00 00 00 in hex, and -1 becomes four
    // FF bytes. The shift works on the unsigned form, so the sign bit is not dragged down.
    for (int32_t v : values)
      for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF));
    // The cut takes bytes off the end: {2, 1, 2} with a cut of 2 keeps 10 of 12 bytes, so the last
    // id is only half there. It must not exceed the byte count, or the unsigned subtraction would
    // wrap.
    bytes.resize(bytes.size() - cut);
    folder.Write("block.dat", bytes);
    return Path("block.dat");
  }
  testsupport::TempDir folder;
};

TEST_F(FieldGuideTest, KnowsTheBeetleAndAddsKindsInTheOrderMet) {
  FieldGuide guide;
  EXPECT_EQ(guide.GetPage(), 0);
  EXPECT_EQ(Ids(guide), (std::vector<int32_t>{0}));
  // The second 1 and the 0 are already listed, and 22 and -1 are no valid ids, so only 1 and 2 are
  // added.
  for (int32_t id : {1, 1, 2, 0, 22, -1}) guide.MarkSeen(id);
  EXPECT_EQ(Ids(guide), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(guide.Seen(2));
  EXPECT_FALSE(guide.Seen(3));
  guide.Reset();
  EXPECT_EQ(Ids(guide), (std::vector<int32_t>{0}));
}

TEST_F(FieldGuideTest, WritesAndReadsBackTheSameOrder) {
  FieldGuide guide;
  for (int32_t id : {5, 2, 21, 1}) guide.MarkSeen(id);
  {
    om::File file(Path("guide.dat"));
    ASSERT_TRUE(file.OpenWrite());
    ASSERT_TRUE(guide.Write(file));
    ASSERT_TRUE(file.Close());
  }
  FieldGuide read;
  om::File file(Path("guide.dat"));
  ASSERT_TRUE(file.OpenRead());
  ASSERT_TRUE(read.Read(file));
  EXPECT_EQ(Ids(read), (std::vector<int32_t>{0, 5, 2, 21, 1}));
  // A block without the Beetle stays without it.
  FieldGuide noBeetle;
  // The first value is the count, so this block holds two ids, 3 and 4.
  om::File other(Block({2, 3, 4}));
  ASSERT_TRUE(other.OpenRead());
  ASSERT_TRUE(noBeetle.Read(other));
  EXPECT_EQ(Ids(noBeetle), (std::vector<int32_t>{3, 4}));
}

TEST_F(FieldGuideTest, RefusesBadBlocksAndStaysReset) {
  struct Case {
    const char* what;
    std::vector<int32_t> values;
    size_t cut;
  };
  // A count of 23 followed by 23 ids, each within 0 to 21. With 22 valid ids the last has to
  // repeat one: 22 % 22 gives 0 again.
  std::vector<int32_t> tooMany{23};
  for (int32_t i = 0; i < 23; ++i) tooMany.push_back(i % 22);
  const Case cases[] = {
      {"count above 22", tooMany, 0},
      {"negative count", {-1}, 0},
      {"id 22", {2, 1, 22}, 0},
      {"id -1", {1, -1}, 0},
      {"repeated id", {3, 1, 2, 1}, 0},
      {"short block", {2, 1, 2}, 2},
      {"no count", {}, 0},
  };
  for (const Case& c : cases) {
    FieldGuide guide;
    // Something is marked first, so a refused read must also drop what the guide held: the result
    // is {0}, with neither the 7 nor the ids read before the bad one.
    guide.MarkSeen(7);
    om::File file(Block(c.values, c.cut));
    ASSERT_TRUE(file.OpenRead());
    EXPECT_FALSE(guide.Read(file)) << c.what;
    EXPECT_EQ(Ids(guide), (std::vector<int32_t>{0})) << c.what;
  }
}

}  // namespace
