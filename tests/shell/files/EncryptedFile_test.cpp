// om::EncryptedFile: the scrambled "e" copies, the loader that makes them, and
// the file object that reads and writes them.
#include "shell/files/EncryptedFile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/Files.h"
#include "tests/support/ShellFileTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolderSandbox.h"

namespace {

using om::EncryptedFile;

// Checks that the loader, the saver and the file object agree on one scrambled form, kept beside
// the plain file under a name ending in "e". The tests write files into the fixture's folder, pass
// them through LoadFile, SaveFile or an EncryptedFile, and compare what is on disk with the result
// of Scrambled. AllBytes supplies mixed line ends and every byte value, so translated line ends or
// a stop at a zero byte would be noticed. SetEnabled is a switch for the whole class, and the
// tests that turn it off do so before creating the object or loading the file they check.
std::string AllBytes() {
  std::string bytes = "<a>\r\n<b/>\r\n</a>\n";
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// Scramble works in place, so the bytes are taken by value and the caller's string stays as it
// was.
std::string Scrambled(std::string bytes) {
  EncryptedFile::Scramble(bytes.data(), bytes.size());
  return bytes;
}

// Returns a marker text for a failed load, which keeps it apart from an empty file. The string is
// built from the reported size, so zero bytes inside the data survive, and sizeOut is written only
// on success.
std::string Load(const std::wstring& name, bool addNul = false, int32_t* sizeOut = nullptr) {
  int32_t size = -1;
  std::unique_ptr<uint8_t[]> data = EncryptedFile::LoadFile(name, size, addNul);
  if (!data) return "<null>";
  if (sizeOut) *sizeOut = size;
  return std::string(reinterpret_cast<const char*>(data.get()), static_cast<size_t>(size));
}

using EncryptedFileTest = testsupport::ScrambledFileTest;

TEST_F(EncryptedFileTest, ScramblingIsItsOwnInverseAndHidesTheText) {
  const std::string plain = AllBytes() + std::string(300, 'a');
  const std::string once = Scrambled(plain);
  EXPECT_NE(once, plain);
  EXPECT_EQ(Scrambled(once), plain);
  // The key depends on the position: a run of equal bytes does not stay a run.
  EXPECT_NE(once.substr(once.size() - 300, 150), once.substr(once.size() - 150));
}

TEST_F(EncryptedFileTest, ScrambledNameAppendsE) {
  EXPECT_EQ(EncryptedFile::ScrambledName(L"options.cfg"), L"options.cfge");
  EXPECT_EQ(EncryptedFile::ScrambledName(L"xml\\Menus.XML"), L"xml\\Menus.XMLe");
  EncryptedFile on(L"options.cfg");
  EXPECT_EQ(on.GetPath(), L"options.cfge");
  EncryptedFile::SetEnabled(false);
  EncryptedFile off(L"options.cfg");
  EXPECT_EQ(off.GetPath(), L"options.cfg");
}

TEST_F(EncryptedFileTest, LoadFileConvertsAPlainFileOnce) {
  ASSERT_TRUE(work.Write("data.xml", AllBytes()));
  EXPECT_EQ(Load(L"data.xml"), AllBytes());
  ASSERT_TRUE(work.Exists("data.xmle"));
  EXPECT_EQ(work.Read("data.xmle"), Scrambled(AllBytes()));
  EXPECT_EQ(work.Read("data.xml"), AllBytes());  // the plain file stays
  // The second load reads the scrambled copy: the same bytes, also without the plain file.
  ASSERT_EQ(std::remove(work.File("data.xml").c_str()), 0);
  EXPECT_EQ(Load(L"data.xml"), AllBytes());
}

TEST_F(EncryptedFileTest, LoadFileWithScramblingOffPrefersTheCopyAndMakesNone) {
  EncryptedFile::SetEnabled(false);
  ASSERT_TRUE(work.Write("a.xml", "plain a"));
  EXPECT_EQ(Load(L"a.xml"), "plain a");
  EXPECT_FALSE(work.Exists("a.xmle"));
  ASSERT_TRUE(work.Write("b.xml", "plain b"));
  ASSERT_TRUE(work.Write("b.xmle", Scrambled("scrambled b")));
  // The two files hold different texts, which shows that the copy was chosen and was unscrambled
  // although the switch is off.
  EXPECT_EQ(Load(L"b.xml"), "scrambled b");
}

TEST_F(EncryptedFileTest, LoadFileSizesAndTheClosingZero) {
  ASSERT_TRUE(work.Write("ten.bin", "0123456789"));
  int32_t size = -1;
  int32_t length = 0;
  std::unique_ptr<uint8_t[]> data = EncryptedFile::LoadFile(L"ten.bin", size, true);
  ASSERT_NE(data, nullptr);
  // The size leaves out the added zero: ten bytes of data, with the zero as an eleventh byte at
  // index 10.
  EXPECT_EQ(size, 10);
  EXPECT_EQ(data[10], 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get())), "0123456789");

  ASSERT_TRUE(work.Write("empty.bin", ""));
  EXPECT_EQ(Load(L"empty.bin", false, &length), "");
  EXPECT_EQ(length, 0);
  data = EncryptedFile::LoadFile(L"empty.bin", size, true);  // now from its scrambled copy
  // An empty file is a successful load and gives a buffer, unlike a missing one, which gives null.
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(data[0], 0);

  // Any value other than a real result will do here; a failed load must leave it untouched.
  size = 7;
  EXPECT_EQ(EncryptedFile::LoadFile(L"missing.xml", size, true), nullptr);
  EXPECT_EQ(size, 7);
}

TEST_F(EncryptedFileTest, LoadFileFindsNamesWithoutCase) {
  ASSERT_TRUE(work.Write("xml/Menus.XML", "menus"));
  // The file on disk is xml/Menus.XML. Folder and file name both differ in case, and backslash and
  // slash both work as separators.
  EXPECT_EQ(Load(L"XML\\menus.xml"), "menus");
  EXPECT_EQ(Load(L"xml/MENUS.xml"), "menus");
}

TEST_F(EncryptedFileTest, FailedCopyLeavesNothingAndThePlainDataStillLoad) {
  ASSERT_TRUE(work.Write("data.xml", AllBytes()));
  // The copy fails once at opening and once at the final commit. Loading twice under each fault
  // shows that the first failure left no partial copy for the second load to pick up.
  for (plat::WriteFault fault : {plat::WriteFault::OpenFails, plat::WriteFault::CommitFails}) {
    plat::InjectWriteFault(work.Path(), fault);
    EXPECT_EQ(Load(L"data.xml"), AllBytes());
    EXPECT_FALSE(work.Exists("data.xmle"));
    EXPECT_EQ(Load(L"data.xml"), AllBytes());
    plat::ClearWriteFaults();
  }
  EXPECT_FALSE(EncryptedFile::SaveFile("x", L"missing-folder/data.xmle", 1));
}

TEST_F(EncryptedFileTest, UnreadableScrambledCopyGivesWayToThePlainFile) {
  ASSERT_TRUE(work.Write("data.xml", "plain"));
  // A folder in the copy's place cannot be read as a file.
  ASSERT_TRUE(plat::MakeDirectory(work.File("data.xmle")));
  EXPECT_EQ(Load(L"data.xml"), "plain");
}

TEST_F(EncryptedFileTest, SaveFileWritesScrambledAndKeepsTheCallersData) {
  std::string data = AllBytes();
  // SaveFile takes the final name and appends nothing, so the caller gives the closing "e" itself.
  // That is how loading out.bin below finds this file.
  ASSERT_TRUE(EncryptedFile::SaveFile(data.data(), L"out.bine", static_cast<int32_t>(data.size())));
  EXPECT_EQ(data, AllBytes());
  EXPECT_EQ(work.Read("out.bine"), Scrambled(AllBytes()));
  EXPECT_EQ(Load(L"out.bin"), AllBytes());
}

TEST_F(EncryptedFileTest, OpenConvertsAPlainFileAndReadsItBack) {
  ASSERT_TRUE(work.Write("players.cfg", AllBytes()));
  EncryptedFile file(L"players.cfg");
  std::unique_ptr<uint8_t[]> data;
  int32_t size = 0;
  // ReadAll needs no OpenRead before it: the call opens the file, makes the missing copy and
  // returns the unscrambled bytes.
  ASSERT_TRUE(file.ReadAll(data, size));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), static_cast<size_t>(size)), AllBytes());
  EXPECT_EQ(file.GetPath(), L"players.cfge");
  // The copy the object made is the one the loader reads, and the other way round.
  EXPECT_EQ(work.Read("players.cfge"), Scrambled(AllBytes()));
  EXPECT_EQ(Load(L"players.cfg"), AllBytes());
  ASSERT_TRUE(work.Write("made-by-loader.xml", "loader"));
  EXPECT_EQ(Load(L"made-by-loader.xml"), "loader");
  EncryptedFile other(L"made-by-loader.xml");
  ASSERT_TRUE(other.ReadAll(data, size));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), static_cast<size_t>(size)), "loader");
}

TEST_F(EncryptedFileTest, OpenForWritingWithNoCopyMakesOnlyTheScrambledFile) {
  EncryptedFile file(L"new.cfg");
  ASSERT_TRUE(file.OpenWrite());
  EXPECT_EQ(file.WriteScrambled("hello", 5), 5);
  ASSERT_TRUE(file.Close());
  EXPECT_FALSE(work.Exists("new.cfg"));
  EXPECT_EQ(work.Read("new.cfge"), Scrambled("hello"));
}

TEST_F(EncryptedFileTest, OpenFailsWhenTheConversionCannotBeWritten) {
  ASSERT_TRUE(work.Write("players.cfg", "plain"));
  plat::InjectWriteFault(work.Path(), plat::WriteFault::CommitFails);
  EncryptedFile file(L"players.cfg");
  // The object is stricter than LoadFile here, which still returns the plain data when the copy
  // cannot be written.
  EXPECT_FALSE(file.OpenRead());
  EXPECT_FALSE(work.Exists("players.cfge"));
  EXPECT_EQ(work.Read("players.cfg"), "plain");
}

TEST_F(EncryptedFileTest, WithScramblingOffTheObjectUsesThePlainFile) {
  EncryptedFile::SetEnabled(false);
  EncryptedFile file(L"plain.cfg");
  ASSERT_TRUE(file.OpenWrite());
  // With the switch off, this call writes the bytes unchanged despite its name.
  EXPECT_EQ(file.WriteScrambled("as is", 5), 5);
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(work.Read("plain.cfg"), "as is");
  EXPECT_FALSE(work.Exists("plain.cfge"));
  std::wstring text;
  ASSERT_TRUE(file.ReadAllText(text));
  EXPECT_EQ(text, L"as is");
}

TEST_F(EncryptedFileTest, WriteScrambledLeavesTheCallersBytes) {
  EncryptedFile file(L"x.cfg");
  ASSERT_TRUE(file.OpenWrite());
  char data[] = "abc";
  EXPECT_EQ(file.WriteScrambled(data, 3), 3);
  EXPECT_STREQ(data, "abc");
  // An empty write is not an error and adds nothing, so the file below holds exactly the three
  // scrambled bytes.
  EXPECT_EQ(file.WriteScrambled(data, 0), 0);
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(work.Read("x.cfge"), Scrambled("abc"));
}

}  // namespace
