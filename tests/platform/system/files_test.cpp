/*
 * Checks the file layer against real files in temporary folders: names given with backslashes or
 * in the wrong case are matched to what is on disk, and a write goes to a temporary that replaces
 * the target on a successful close. The tests follow that temporary through its possible ends:
 * committed by FClose, dropped by FAbandon, refused by an injected fault, or left behind by a
 * process that has ended. Write faults and environment variables act on the whole process, so the
 * tests that set them clear them or put them back.
 */
#include "platform/system/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "tests/support/TempDir.h"

using testsupport::TempDir;

namespace {

// Reads through ReadWholeFile, so the path is looked up by the code under test. A failed read
// gives a marker that differs from every expected text, so it cannot pass for an empty file.
std::string ReadAll(const std::string& path) {
  std::vector<uint8_t> data;
  if (!plat::ReadWholeFile(path, data)) return "<missing>";
  return std::string(data.begin(), data.end());
}

TEST(FilesTest, ResolvesBackslashesAndCaseOfExistingComponents) {
  TempDir dir;
  ASSERT_TRUE(dir.Write("Xml/Menus.XML", "menus"));
  struct Case {
    std::string asked, expected;
  } cases[] = {
      {dir.Path() + "\\xml\\menus.xml", dir.Path() + "/Xml/Menus.XML"},
      {dir.Path() + "/XML/MENUS.xml", dir.Path() + "/Xml/Menus.XML"},
      {dir.Path() + "/xml/New.txt", dir.Path() + "/Xml/New.txt"},         // new file keeps its case
      {dir.Path() + "/nothere/Deep.txt", dir.Path() + "/nothere/Deep.txt"},  // missing folder
      {dir.Path() + "/xml/", dir.Path() + "/Xml/"},
  };
  // Each component is matched on its own: xml becomes Xml because that folder exists, while
  // New.txt has no match and stays as asked. Below a missing folder nothing can match, so the rest
  // comes back unchanged.
  for (const Case& c : cases) EXPECT_EQ(plat::ResolvePath(c.asked), c.expected) << c.asked;
  EXPECT_EQ(ReadAll(dir.Path() + "\\XML\\menus.xml"), "menus");
}

TEST(FilesTest, RelativePathsResolveFromTheWorkingDirectory) {
  TempDir dir;
  ASSERT_TRUE(dir.Write("CFG/menu.cfg", "x=1"));
  testsupport::ScopedChdir cd(dir.Path());
  EXPECT_EQ(plat::ResolvePath("cfg\\MENU.cfg"), "CFG/menu.cfg");
  EXPECT_EQ(ReadAll("cfg/Menu.CFG"), "x=1");
}

TEST(FilesTest, WriteReplacesTheFileOnlyWhenClosed) {
  TempDir dir;
  ASSERT_TRUE(dir.Write("options.cfg", "old"));
  FILE* f = plat::FOpen(dir.File("Options.CFG"), "w");  // case variant: reuses the existing file
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite("new contents", 1, 12, f), 12u);
  EXPECT_EQ(dir.Read("options.cfg"), "old");  // still whole until the commit
  EXPECT_EQ(plat::FClose(f), 0);
  EXPECT_EQ(dir.Read("options.cfg"), "new contents");
  EXPECT_FALSE(dir.Exists("Options.CFG") && !dir.Exists("options.cfg"));
}

TEST(FilesTest, AbandonedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  TempDir dir;
  ASSERT_TRUE(dir.Write("a.dat", "old"));
  FILE* f = plat::FOpen(dir.File("a.dat"), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("partial", f);
  plat::FAbandon(f);
  EXPECT_EQ(dir.Read("a.dat"), "old");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Reaped by waitpid above, so the id no longer belongs even to a zombie, which would still count
  // as an existing process.
  return child;
}

TEST(FilesTest, StaleTemporariesOfEndedWritersAreRemoved) {
  TempDir dir;
  const std::string ended = std::to_string(EndedProcess());
  const std::string mine = std::to_string(::getpid());
  // The form is a file name that is not empty, then .tmp-, a process id, a dash and a number. The
  // false cases break some part of it or name a process that still runs.
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"a.dat.tmp-" + ended + "-0", true},
      {"Sub Name.cfge.tmp-" + ended + "-17", true},
      {"a.dat.tmp-" + mine + "-3", false},  // this process is still writing it
      {"a.dat.tmp-1-0", false},             // a process that still runs
      {".tmp-" + ended + "-0", false},      // not beside a named file
      {"a.dat.tmp-" + ended + "-", false},
      {"a.dat.tmp-" + ended + "-1x", false},
      {"a.dat.tmp-x" + ended + "-1", false},
      {"a.dat.temp-" + ended + "-1", false},
      {"a.dat", false},
  };
  for (const auto& c : cases) ASSERT_TRUE(dir.Write(c.name, "x"));
  // A link or a folder of that form is never removed.
  const std::string link = "l.dat.tmp-" + ended + "-0";
  ASSERT_EQ(::symlink(dir.File("a.dat").c_str(), dir.File(link).c_str()), 0);
  const std::string folder = "f.dat.tmp-" + ended + "-0";
  ASSERT_TRUE(plat::MakeDirectory(dir.File(folder)));

  // Two files qualify, those with the endings -0 and -17. The link and the folder carry the ended
  // id too but are not counted, as the kind of entry matters as well as its name.
  EXPECT_EQ(plat::RemoveStaleTemporaries(dir.Path()), 2);
  for (const auto& c : cases) EXPECT_EQ(dir.Exists(c.name), !c.removed) << c.name;
  EXPECT_TRUE(plat::IsDirectory(dir.File(folder)));
  struct stat st;
  EXPECT_EQ(::lstat(dir.File(link).c_str(), &st), 0);

  // The first atomic write into a folder clears it as well.
  TempDir other;
  ASSERT_TRUE(other.Write("options.cfg.tmp-" + ended + "-4", "stale"));
  // The write is for another name, players.dat, yet it removes the leftover of options.cfg: the
  // clearing covers the folder and not just the written file.
  ASSERT_TRUE(plat::WriteFileAtomic(other.File("players.dat"), "p", 1));
  EXPECT_FALSE(other.Exists("options.cfg.tmp-" + ended + "-4"));
  EXPECT_EQ(other.Read("players.dat"), "p");
}

TEST(FilesTest, InjectedFaultsFailWritesUnderTheFolderOnly) {
  TempDir dir;
  ASSERT_TRUE(dir.Write("ro/keep.txt", "kept"));
  plat::InjectWriteFault(dir.File("ro"), plat::WriteFault::OpenFails);
  // Writing, appending and updating are all refused at opening, even for a file that exists.
  EXPECT_EQ(plat::FOpen(dir.File("ro/keep.txt"), "w"), nullptr);
  EXPECT_EQ(plat::FOpen(dir.File("ro/keep.txt"), "a"), nullptr);
  EXPECT_EQ(plat::FOpen(dir.File("ro/keep.txt"), "rw"), nullptr);
  EXPECT_FALSE(plat::WriteFileAtomic(dir.File("ro/new.txt"), "x", 1));
  FILE* reader = plat::FOpen(dir.File("ro/keep.txt"), "r");  // reading still works
  ASSERT_NE(reader, nullptr);
  plat::FClose(reader);
  EXPECT_TRUE(plat::WriteFileAtomic(dir.File("rw.txt"), "x", 1));  // outside the folder
  plat::ClearWriteFaults();

  plat::InjectWriteFault(dir.Path(), plat::WriteFault::CommitFails);
  FILE* f = plat::FOpen(dir.File("ro/keep.txt"), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("lost", f);
  // With CommitFails the open succeeds and the loss shows only here, so a caller that ignores the
  // result of FClose would not learn of it.
  EXPECT_EQ(plat::FClose(f), EOF);
  plat::ClearWriteFaults();
  EXPECT_EQ(dir.Read("ro/keep.txt"), "kept");
}

TEST(FilesTest, UpdateAndWriteAppendModes) {
  TempDir dir;
  // "rw" updates an existing file in place and never creates one.
  EXPECT_EQ(plat::FOpen(dir.File("none.txt"), "rw"), nullptr);
  ASSERT_TRUE(dir.Write("u.txt", "abcdef"));
  FILE* f = plat::FOpen(dir.File("u.txt"), "rwb");
  ASSERT_NE(f, nullptr);
  // Writing starts at offset 0 without truncating: two bytes of abcdef are replaced and the other
  // four stay.
  std::fputs("XY", f);
  plat::FClose(f);
  EXPECT_EQ(dir.Read("u.txt"), "XYcdef");
  // "wa" creates when missing and always writes at the end.
  f = plat::FOpen(dir.File("w.txt"), "wa");
  ASSERT_NE(f, nullptr);
  std::fputs("one", f);
  plat::FClose(f);
  f = plat::FOpen(dir.File("w.txt"), "wab");
  ASSERT_NE(f, nullptr);
  // The seek to the start must have no effect on the write; otherwise the second text would
  // overwrite the first.
  std::fseek(f, 0, SEEK_SET);
  std::fputs("two", f);
  plat::FClose(f);
  EXPECT_EQ(dir.Read("w.txt"), "onetwo");
  EXPECT_EQ(plat::FOpen(dir.File("w.txt"), "q"), nullptr);
}

TEST(FilesTest, FoldersDoNotOpenAsFiles) {
  TempDir dir;
  ASSERT_TRUE(plat::MakeDirectory(dir.File("Data")));
  for (const char* mode : {"r", "rb", "w", "wb", "a", "rw", "wa"}) {
    // The lower-case name resolves to the folder Data, so the writing modes must fail too instead
    // of creating a file called data beside it.
    EXPECT_EQ(plat::FOpen(dir.File("data"), mode), nullptr) << mode;
    EXPECT_EQ(plat::FOpen(dir.Path() + "/", mode), nullptr) << mode;
  }
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(plat::ReadWholeFile(dir.File("data"), bytes));
}

TEST(FilesTest, FoldersAndQueries) {
  TempDir dir;
  EXPECT_TRUE(plat::MakeDirectories(dir.File("a/b/c")));
  EXPECT_TRUE(plat::MakeDirectory(dir.File("a/b/c")));  // existing is fine
  EXPECT_TRUE(plat::IsDirectory(dir.File("A/B")));
  EXPECT_FALSE(plat::FileExists(dir.File("a/b")));
  ASSERT_TRUE(plat::WriteFileAtomic(dir.File("a/f.txt"), "", 0));
  EXPECT_TRUE(plat::FileExists(dir.File("A/F.TXT")));
  EXPECT_TRUE(plat::RenameFile(dir.File("a/f.txt"), dir.File("a/g.txt")));
  EXPECT_EQ(plat::RemoveFile(dir.File("a/G.txt")), 0);
  EXPECT_FALSE(plat::FileExists(dir.File("a/g.txt")));
  EXPECT_NE(plat::GetModuleFileName().find("test_platform_system_files_test"), std::string::npos);
  EXPECT_EQ(plat::GetModuleDirectory().back(), '/');
}

TEST(FilesTest, UserFoldersFollowTheEnvironment) {
  TempDir dir;
  const char* oldHome = std::getenv("HOME");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", dir.Path().c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(plat::GetAppDataFolder(), dir.Path() + "/.local/share");
  EXPECT_TRUE(plat::IsDirectory(dir.Path() + "/.local/share"));
  setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
  EXPECT_EQ(plat::GetAppDataFolder(), dir.File("data"));
  const std::string docs = plat::GetDocumentsFolder();
  EXPECT_FALSE(docs.empty());
  EXPECT_TRUE(plat::IsDirectory(docs));
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
