// om::File: whole-file reading and writing, the text writers, the open modes,
// and the per-user folder (kept in this one program: the folder is computed
// once per process, from XDG_DATA_HOME as the first file object finds it).
#include "shell/files/File.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolderSandbox.h"

namespace {

using testsupport::TempDir;

// Holds each byte value from 0 to 255 once and then two CR LF pairs, 260 bytes in all, so a path
// that stopped at a zero or changed line ends would give back something else.
std::string AllBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes + "\r\n\r\n";
}

// Takes the length from size and not from a terminator, so zero bytes survive. The marker for a
// failed read keeps it apart from an empty file, which gives back an empty string.
std::string ReadBack(om::File& file) {
  std::unique_ptr<uint8_t[]> data;
  int32_t size = -1;
  if (!file.ReadAll(data, size)) return "<failed>";
  return std::string(reinterpret_cast<const char*>(data.get()), static_cast<size_t>(size));
}

// Gives each test a fresh working directory, while the per-user folder is shared by all the tests
// in the process. A file left in that folder would win over the working copy of a later test, so
// TearDown has to remove it.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appData = testsupport::UseTempAppData();
    userFolder = appData + "/Ombrel/" + om::File::ProgramName(plat::GetModuleFileName()) + "/";
    // The application data folder must be set before this first question, because the answer then
    // stands for the whole process. The check also catches a folder that was fixed earlier from
    // other settings.
    ASSERT_EQ(om::File::GetUserFolder(), std::wstring(userFolder.begin(), userFolder.end()));
    chdir_ = std::make_unique<testsupport::ScopedChdir>(work.Path());
  }
  void TearDown() override {
    plat::ClearWriteFaults();
    chdir_.reset();
    // Only the two file names the tests put in the user folder are removed here. A test that
    // writes another file there has to add its name.
    plat::RemoveFile(userFolder + "options.cfg");
    plat::RemoveFile(userFolder + "sub/data.txt");
  }
  // Writes a file into the per-user folder.
  void PutUserCopy(const std::string& name, const std::string& bytes) {
    // Makes the folder part of the name first: for "sub/data.txt" that is "sub/". Without a slash
    // find_last_of gives npos, npos + 1 wraps to 0, and only the user folder itself is asked for.
    ASSERT_TRUE(plat::MakeDirectories(userFolder + name.substr(0, name.find_last_of('/') + 1)));
    ASSERT_TRUE(plat::WriteFileAtomic(userFolder + name, bytes.data(), bytes.size()));
  }
  std::string ReadUserCopy(const std::string& name) {
    std::vector<uint8_t> data;
    if (!plat::ReadWholeFile(userFolder + name, data)) return "<missing>";
    return std::string(data.begin(), data.end());
  }

  std::string appData;
  std::string userFolder;
  TempDir work;
  std::unique_ptr<testsupport::ScopedChdir> chdir_;
};

TEST_F(FileTest, UserFolderIsMadeUnderTheApplicationData) {
  EXPECT_TRUE(plat::IsDirectory(appData + "/Ombrel"));
  EXPECT_TRUE(plat::IsDirectory(userFolder));
}

TEST(FileProgramName, IsTheModuleNameUpToItsFirstDot) {
  EXPECT_EQ(om::File::ProgramName("/opt/games/game.demo.exe"), "game");
  EXPECT_EQ(om::File::ProgramName("C:\\Games\\Thornwall\\game.demo.exe"), "game");
  EXPECT_EQ(om::File::ProgramName("/usr/bin/thornwall"), "thornwall");
  EXPECT_EQ(om::File::ProgramName("plain"), "plain");
}

TEST_F(FileTest, ReadsFromTheWorkingDirectoryWhenThereIsNoUserCopy) {
  ASSERT_TRUE(work.Write("options.cfg", "work"));
  om::File file(L"options.cfg");
  EXPECT_EQ(ReadBack(file), "work");
  EXPECT_FALSE(file.IsInUserFolder());
  EXPECT_EQ(file.GetPath(), L"options.cfg");
}

TEST_F(FileTest, UserCopyWinsOverTheWorkingDirectory) {
  ASSERT_TRUE(work.Write("options.cfg", "work"));
  PutUserCopy("options.cfg", "user");
  om::File file(L"options.cfg");
  EXPECT_EQ(ReadBack(file), "user");
  EXPECT_TRUE(file.IsInUserFolder());
  // Writing goes to the user copy too, and the working copy stays.
  EXPECT_TRUE(file.WriteAll("new", 3));
  EXPECT_EQ(ReadUserCopy("options.cfg"), "new");
  EXPECT_EQ(work.Read("options.cfg"), "work");
  EXPECT_TRUE(om::File::Exists(L"options.cfg"));
}

TEST_F(FileTest, PathsMatchWithoutCaseAndWithEitherSeparator) {
  ASSERT_TRUE(work.Write("Sub/Data.TXT", "abc"));
  om::File file(L"SUB\\data.txt");
  EXPECT_EQ(ReadBack(file), "abc");
  PutUserCopy("sub/data.txt", "user");
  om::File again(L"sub\\DATA.txt");
  EXPECT_EQ(ReadBack(again), "user");
  EXPECT_TRUE(again.IsInUserFolder());
}

TEST_F(FileTest, UnwritableWorkingDirectoryWritesToTheUserFolder) {
  plat::InjectWriteFault(work.Path(), plat::WriteFault::OpenFails);
  {
    om::File file(L"options.cfg");
    EXPECT_TRUE(file.WriteAll("saved", 5));
    EXPECT_TRUE(file.IsInUserFolder());
  }
  EXPECT_FALSE(work.Exists("options.cfg"));
  EXPECT_EQ(ReadUserCopy("options.cfg"), "saved");
  om::File later(L"options.cfg");
  EXPECT_EQ(ReadBack(later), "saved");
  EXPECT_TRUE(later.IsInUserFolder());
}

TEST_F(FileTest, EachFileKeepsItsOwnFolderChoice) {
  ASSERT_TRUE(work.Write("options.cfg", "work"));
  ASSERT_TRUE(work.Write("other.cfg", "other"));
  PutUserCopy("options.cfg", "user");
  om::File options(L"options.cfg");
  EXPECT_EQ(ReadBack(options), "user");
  // Another file resolving in the working directory in between changes nothing
  // for the first one: its next write still reaches the user copy.
  om::File other(L"other.cfg");
  EXPECT_EQ(ReadBack(other), "other");
  EXPECT_FALSE(other.IsInUserFolder());
  EXPECT_TRUE(options.IsInUserFolder());
  EXPECT_TRUE(options.WriteAll("changed", 7));
  EXPECT_EQ(ReadUserCopy("options.cfg"), "changed");
  EXPECT_EQ(work.Read("options.cfg"), "work");
}

TEST_F(FileTest, WriteAllRoundTripsEveryByteAndReplacesTheFile) {
  // The old contents are 1000 bytes and the new ones 260, so a write over the old file without
  // replacing it would leave 740 bytes at the end.
  ASSERT_TRUE(work.Write("data.bin", std::string(1000, 'x')));
  om::File file(L"data.bin");
  ASSERT_TRUE(file.WriteAll(AllBytes().data(), static_cast<int32_t>(AllBytes().size())));
  EXPECT_EQ(work.Read("data.bin"), AllBytes());
  EXPECT_EQ(ReadBack(file), AllBytes());
  EXPECT_EQ(file.GetState(), om::File::kClosed);
}

TEST_F(FileTest, EmptyFileReadsAsEmpty) {
  ASSERT_TRUE(work.Write("empty", ""));
  om::File file(L"empty");
  EXPECT_EQ(ReadBack(file), "");
}

TEST_F(FileTest, FailedWritesReportFailureAndKeepTheOldFile) {
  ASSERT_TRUE(work.Write("options.cfg", "old"));
  {
    // This failure comes only when the written data is to take the place of the old file. WriteAll
    // has to report it, and "old" must still be there.
    plat::InjectWriteFault(work.Path(), plat::WriteFault::CommitFails);
    om::File file(L"options.cfg");
    EXPECT_FALSE(file.WriteAll("new contents", 12));
    EXPECT_EQ(work.Read("options.cfg"), "old");
  }
  plat::ClearWriteFaults();
  {
    // Neither the working directory nor the user folder can be written.
    plat::InjectWriteFault(work.Path(), plat::WriteFault::OpenFails);
    // The user folder lies below appData, so this fault closes the way out that an unwritable
    // working directory normally leaves.
    plat::InjectWriteFault(appData, plat::WriteFault::OpenFails);
    om::File file(L"options.cfg");
    EXPECT_FALSE(file.WriteAll("new contents", 12));
    EXPECT_EQ(work.Read("options.cfg"), "old");
    EXPECT_EQ(ReadUserCopy("options.cfg"), "<missing>");
  }
}

TEST_F(FileTest, MissingFileLeavesTheOutputsAlone) {
  om::File file(L"missing.txt");
  std::unique_ptr<uint8_t[]> data;
  // The starting values are markers: a failed read assigns nothing, so a caller's defaults survive
  // it.
  int32_t size = 42;
  EXPECT_FALSE(file.ReadAll(data, size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 42);
  std::wstring text = L"kept";
  EXPECT_FALSE(file.ReadAllText(text));
  EXPECT_EQ(text, L"kept");
  EXPECT_EQ(file.GetState(), om::File::kOpenFailed);
  EXPECT_FALSE(om::File::Exists(L"missing.txt"));
}

TEST_F(FileTest, FoldersAreNotFiles) {
  ASSERT_TRUE(plat::MakeDirectory(work.File("sounds")));
  ASSERT_TRUE(plat::MakeDirectory(userFolder + "music"));
  // An empty name would otherwise resolve to the per-user folder itself.
  for (const wchar_t* name : {L"", L"sounds", L"music"}) {
    om::File file(name);
    EXPECT_FALSE(file.OpenRead()) << testing::PrintToString(std::wstring(name));
    EXPECT_FALSE(file.IsInUserFolder());
    EXPECT_FALSE(om::File::Exists(name));
    EXPECT_EQ(ReadBack(file), "<failed>");
  }
}

// A reader whose reads come up short.
class ShortReadFile : public om::File {
 public:
  using om::File::File;
  // ReadAll goes through this virtual method and judges by what it returns. The base call may fill
  // the buffer, yet the 0 returned must by itself make the whole read fail.
  int32_t Read(void* buffer, int32_t size) override {
    om::File::Read(buffer, size);
    return 0;
  }
};

TEST_F(FileTest, ShortReadMakesReadAllFail) {
  ASSERT_TRUE(work.Write("data.bin", "0123456789"));
  ShortReadFile file(L"data.bin");
  std::unique_ptr<uint8_t[]> data;
  int32_t size = -1;
  EXPECT_FALSE(file.ReadAll(data, size));
  // The outputs are given only once the read is complete, so size keeps its -1.
  EXPECT_EQ(size, -1);
}

TEST_F(FileTest, ReadAllTextWidensEachByte) {
  ASSERT_TRUE(work.Write("text.txt", "\x63\x61\x66\xE9"));
  om::File file(L"text.txt");
  std::wstring text;
  ASSERT_TRUE(file.ReadAllText(text));
  // 0xE9 has to become 0x00E9. Taken through a signed char it would be -23 and widen to another
  // character.
  EXPECT_EQ(text, std::wstring(L"caf") + static_cast<wchar_t>(0xE9));
}

TEST_F(FileTest, TextWriters) {
  om::File file(L"out.txt");
  ASSERT_TRUE(file.OpenWrite());
  // The mark FF FE takes two bytes and each character two more, low byte first: 2 + 2 * 2 = 6. The
  // return value counts bytes, not characters.
  EXPECT_EQ(file.WriteWide(L"ab", true), 6);
  EXPECT_EQ(file.WriteWide(std::wstring(1, static_cast<wchar_t>(0x20AC)), false), 2);
  EXPECT_EQ(file.WriteString(std::string("xy")), 2);
  EXPECT_EQ(file.WriteString(std::wstring(L"z") + static_cast<wchar_t>(0xE9)), 2);
  // A text that cannot be narrowed byte for byte writes nothing.
  EXPECT_EQ(file.WriteString(std::wstring(1, static_cast<wchar_t>(0x20AC))), 0);
  ASSERT_TRUE(file.Close());
  // The length is given because the constant holds zero bytes and would otherwise end at the
  // first. The parts add up to 6 + 2 + 2 + 2 = 12, with nothing from the refused text.
  EXPECT_EQ(work.Read("out.txt"), std::string("\xFF\xFE\x61\x00\x62\x00\xAC\x20xyz\xE9", 12));
}

TEST_F(FileTest, NeverOpenedFileAnswersNotOpen) {
  om::File file(L"nothing");
  EXPECT_EQ(file.GetState(), om::File::kNew);
  // Without an open file Seek and Tell answer -1 and Read and Write 0, while closing an object
  // that was never opened is no error.
  EXPECT_EQ(file.Seek(0, 0), -1);
  EXPECT_EQ(file.Tell(), -1);
  char buffer[4];
  EXPECT_EQ(file.Read(buffer, 4), 0);
  EXPECT_EQ(file.Write("abcd", 4), 0);
  EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, SeekTellAndRead) {
  ASSERT_TRUE(work.Write("data.bin", "0123456789"));
  om::File file(L"data.bin");
  ASSERT_TRUE(file.OpenRead());
  // The second argument is the origin as in fseek: 0 the start, 1 the current place, 2 the end.
  // Success is 0.
  EXPECT_EQ(file.Seek(0, 2), 0);
  EXPECT_EQ(file.Tell(), 10);
  EXPECT_EQ(file.Seek(4, 0), 0);
  char buffer[4] = {};
  EXPECT_EQ(file.Read(buffer, 3), 1);
  EXPECT_EQ(std::string(buffer, 3), "456");
  // Reading three bytes from 4 ended at 7, and two back from there is 5. The next read of four
  // ends at 9, one short of the end.
  EXPECT_EQ(file.Seek(-2, 1), 0);
  EXPECT_EQ(file.Tell(), 5);
  EXPECT_EQ(file.Read(buffer, 4), 1);
  EXPECT_EQ(file.Read(buffer, 4), 0);  // only 1 byte left
  EXPECT_EQ(file.Read(nullptr, 1), 0);
}

TEST_F(FileTest, ReadWriteAndWriteAppendModes) {
  // "rw" updates an existing file in place and creates nothing.
  om::File missing(L"missing.bin");
  EXPECT_FALSE(missing.OpenReadWrite());
  EXPECT_FALSE(work.Exists("missing.bin"));

  ASSERT_TRUE(work.Write("data.bin", "0123456789"));
  om::File file(L"data.bin");
  ASSERT_TRUE(file.OpenReadWrite());
  // Write answers the byte count, while Read answers 1 for a complete block. Writing starts at
  // position 0 and covers just the first two bytes; the other eight stay.
  EXPECT_EQ(file.Write("ab", 2), 2);
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(work.Read("data.bin"), "ab23456789");

  // "wa" keeps the contents and writes at the end, creating a missing file.
  ASSERT_TRUE(file.OpenWriteAppend());
  EXPECT_EQ(file.Write("!", 1), 1);
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(work.Read("data.bin"), "ab23456789!");
  om::File fresh(L"fresh.bin");
  ASSERT_TRUE(fresh.OpenWriteAppend());
  EXPECT_EQ(fresh.Write("x", 1), 1);
  // ReopenAppend closes and appends.
  ASSERT_TRUE(fresh.ReopenAppend());
  EXPECT_EQ(fresh.Write("y", 1), 1);
  ASSERT_TRUE(fresh.Close());
  EXPECT_EQ(work.Read("fresh.bin"), "xy");
}

TEST_F(FileTest, AbandonedWriteKeepsTheOldFile) {
  ASSERT_TRUE(work.Write("data.bin", "old"));
  om::File file(L"data.bin");
  ASSERT_TRUE(file.OpenWrite());
  // Write accepts the bytes, but they do not touch data.bin yet, which is what lets Abandon drop
  // them.
  EXPECT_EQ(file.Write("new", 3), 3);
  file.Abandon();
  EXPECT_EQ(work.Read("data.bin"), "old");
}

TEST_F(FileTest, DeleteUsesTheWorkingDirectoryOnly) {
  ASSERT_TRUE(work.Write("options.cfg", "work"));
  PutUserCopy("options.cfg", "user");
  EXPECT_EQ(om::File::Delete(L"OPTIONS.cfg"), 0);
  EXPECT_FALSE(work.Exists("options.cfg"));
  EXPECT_EQ(ReadUserCopy("options.cfg"), "user");
  // The user copy is still there, yet the second call reports failure with a value other than 0,
  // because Delete does not look in that folder.
  EXPECT_NE(om::File::Delete(L"options.cfg"), 0);
}

TEST_F(FileTest, AbsolutePathsAreUsedAsTheyStand) {
  TempDir elsewhere;
  ASSERT_TRUE(elsewhere.Write("a.txt", "abs"));
  const std::string path = elsewhere.File("a.txt");
  om::File file(std::wstring(path.begin(), path.end()));
  EXPECT_EQ(ReadBack(file), "abs");
  EXPECT_FALSE(file.IsInUserFolder());
  EXPECT_TRUE(file.WriteAll("new", 3));
  EXPECT_EQ(elsewhere.Read("a.txt"), "new");
}

}  // namespace
