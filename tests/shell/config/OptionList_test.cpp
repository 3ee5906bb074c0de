// om::OptionList: the fourteen options in section "main" of the options file.
#include "shell/config/OptionList.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/Files.h"
#include "tests/support/ShellFileTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolderSandbox.h"

namespace {

using om::EncryptedFile;
using om::OptionList;

// Lets the tests compare a scrambled options file with readable text.
std::string Unscrambled(std::string bytes) {
  EncryptedFile::Scramble(bytes.data(), bytes.size());
  return bytes;
}

// The defaults the application sets when nothing could be loaded, in its order.
void SetDefaults(OptionList& options) {
  // The section is empty at first, so the order of these calls becomes the order of the lines in
  // the file. kDefaultText has to follow it, with the height before the width.
  options.SetValue(OptionList::kMusicVolume, L"64");
  options.SetValue(OptionList::kSoundsVolume, L"64");
  options.SetValue(OptionList::kVoiceVolume, L"64");
  options.SetValue(OptionList::kFullScreen, L"true");
  options.SetValue(OptionList::kHighDetail, L"true");
  options.SetValue(OptionList::kAppHeight, L"600");
  options.SetValue(OptionList::kAppWidth, L"800");
  options.SetValue(OptionList::kWideScreenSupport, L"true");
}

const char* const kDefaultText =
    "[main]\nmusicVolume=64\nsoundsVolume=64\nvoiceVolume=64\nfullScreen=true\nhighDetail=true\n"
    "appHeight=600\nappWidth=800\nwideScreenSupport=true\n";

using OptionListTest = testsupport::ScrambledFileTest;

TEST_F(OptionListTest, KeysByIdInTheirOrder) {
  // The position in this array is the option's id, so the loop pins both the key texts and their
  // numbering. Moving an id would tie it to another option's line in the file.
  const wchar_t* keys[] = {L"musicVolume",    L"soundsVolume",     L"voiceVolume",     L"fullScreen",
                           L"highDetail",     L"scretchScreen",    L"profanityFilter", L"appHeight",
                           L"appWidth",       L"distributorName",  L"productName",     L"productShortName",
                           L"productVersion", L"wideScreenSupport"};
  for (int id = 0; id < OptionList::kCount; ++id) EXPECT_EQ(OptionList::KeyName(id), keys[id]);
  // Ids outside 0 to 13 give an empty name; 14 is the first one past the end.
  EXPECT_EQ(OptionList::KeyName(-1), L"");
  EXPECT_EQ(OptionList::KeyName(14), L"");
}

TEST_F(OptionListTest, NoFileThenDefaultsAreSavedScrambledInTheOrderSet) {
  OptionList options;
  options.SetFileName(L"options.cfg");
  EXPECT_EQ(options.GetFileName(), L"options.cfg");
  EXPECT_FALSE(options.Load());
  SetDefaults(options);
  // This option is not among the defaults, and an option that was never set reads as empty.
  EXPECT_EQ(options.GetValue(OptionList::kScretchScreen), L"");
  EXPECT_EQ(options.GetValue(OptionList::kAppWidth), L"800");
  ASSERT_TRUE(options.Save());
  // Scrambling is on in this fixture, so the save creates options.cfge and no plain file next to
  // it.
  EXPECT_FALSE(work.Exists("options.cfg"));
  EXPECT_EQ(Unscrambled(work.Read("options.cfge")), kDefaultText);

  OptionList again;
  again.SetFileName(L"options.cfg");
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetValue(OptionList::kFullScreen), L"true");
  EXPECT_EQ(again.GetInt(OptionList::kAppHeight, 0), 600);
}

TEST_F(OptionListTest, PlainFileWithScramblingOff) {
  // The fixture starts with scrambling on, so a test of the plain form has to turn it off before
  // loading.
  EncryptedFile::SetEnabled(false);
  OptionList options;
  options.SetFileName(L"options.cfg");
  EXPECT_FALSE(options.Load());
  SetDefaults(options);
  ASSERT_TRUE(options.Save());
  EXPECT_EQ(work.Read("options.cfg"), kDefaultText);
}

TEST_F(OptionListTest, CommentOnlySectionGetsTheDefaultsAfterTheComments) {
  ASSERT_TRUE(work.Write("options.cfg", "[main]\n; settings\n"));
  OptionList options;
  options.SetFileName(L"options.cfg");
  // A section of comments alone counts as not loaded here, although ConfigSection::Load accepts
  // it. The caller therefore sets its defaults, and the comments still survive the save.
  EXPECT_FALSE(options.Load());
  SetDefaults(options);
  ASSERT_TRUE(options.Save());
  // The comment line belongs between the header and the keys, so the 7 characters of "[main]" and
  // its line end are skipped in kDefaultText.
  EXPECT_EQ(Unscrambled(work.Read("options.cfge")),
            std::string("[main]\n; settings\n") + (kDefaultText + std::string("[main]\n").size()));
}

TEST_F(OptionListTest, ReadsTheFilesValues) {
  ASSERT_TRUE(work.Write("options.cfg", "[main]\nappWidth=1024\nappHeight=768\nfullScreen=false\n"));
  OptionList options;
  options.SetFileName(L"options.cfg");
  ASSERT_TRUE(options.Load());
  EXPECT_EQ(options.GetInt(OptionList::kAppWidth, 800), 1024);
  EXPECT_EQ(options.GetInt(OptionList::kAppHeight, 600), 768);
  EXPECT_EQ(options.GetValue(OptionList::kFullScreen), L"false");
  EXPECT_EQ(options.GetInt(OptionList::kMusicVolume, 64), 64);  // absent
  // Changes stay in memory until Save.
  options.SetValue(OptionList::kMusicVolume, L"10");
  EXPECT_EQ(options.GetValue(OptionList::kMusicVolume), L"10");
  // A second object reads the file afresh. It finds no music volume, which shows that the 10 set
  // above is only in the first object.
  OptionList other;
  other.SetFileName(L"options.cfg");
  ASSERT_TRUE(other.Load());
  EXPECT_EQ(other.GetValue(OptionList::kMusicVolume), L"");
}

TEST_F(OptionListTest, UnknownIdsAndUseBeforeLoadChangeNothing) {
  OptionList options;
  EXPECT_EQ(options.GetValue(OptionList::kAppWidth), L"");
  // Before the first Load with a file name there is nothing to hold a value, so the call is
  // dropped and Save fails.
  options.SetValue(OptionList::kAppWidth, L"1024");
  EXPECT_EQ(options.GetValue(OptionList::kAppWidth), L"");
  EXPECT_FALSE(options.Save());
  EXPECT_FALSE(options.Load());  // no file name
  EXPECT_EQ(options.GetInt(OptionList::kAppWidth, 800), 800);

  options.SetFileName(L"options.cfg");
  // There is no file to read, but the call still prepares the section, and from here on Save can
  // succeed.
  options.Load();
  // One below the range, one past its end, and two far outside it. None of them may reach a
  // neighbouring option.
  for (int id : {-1, 14, 1000, INT32_MIN}) {
    options.SetValue(id, L"x");
    EXPECT_EQ(options.GetValue(id), L"");
  }
  ASSERT_TRUE(options.Save());
  // With no option set, the save still succeeds and writes the header alone.
  EXPECT_EQ(Unscrambled(work.Read("options.cfge")), "[main]\n");
}

TEST_F(OptionListTest, LineBreaksInAValueCannotAddOptions) {
  OptionList options;
  options.SetFileName(L"options.cfg");
  options.Load();
  SetDefaults(options);
  // Without its line breaks this stays one line. On loading it is split at its first equals sign,
  // so the later "appWidth=1" remains part of the product name and the real width stays 800.
  options.SetValue(OptionList::kProductName, L"Game\nappWidth=1\r\n[main]");
  ASSERT_TRUE(options.Save());
  OptionList again;
  again.SetFileName(L"options.cfg");
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetValue(OptionList::kAppWidth), L"800");
  EXPECT_EQ(again.GetValue(OptionList::kProductName), L"GameappWidth=1[main]");
}

TEST_F(OptionListTest, FailedSaveIsReportedAndTheOldFileStays) {
  OptionList options;
  options.SetFileName(L"options.cfg");
  options.Load();
  SetDefaults(options);
  ASSERT_TRUE(options.Save());
  // Keeps the scrambled bytes of the good save. After the failed one they must be identical, so
  // the new width of 1024 has not reached the file in any form.
  const std::string saved = work.Read("options.cfge");
  options.SetValue(OptionList::kAppWidth, L"1024");
  plat::InjectWriteFault(work.Path(), plat::WriteFault::CommitFails);
  EXPECT_FALSE(options.Save());
  EXPECT_EQ(work.Read("options.cfge"), saved);
}

TEST_F(OptionListTest, DamagedFilesLoadWithoutHarm) {
  // Broken headers, long runs of one character, and keys that do not count: "appWidth=1" before
  // the header lies outside the section, and "appWidth" without an equals sign is no key.
  const std::string cases[] = {
      std::string("\0\0\0\0", 4),
      "[main",
      "[main]\n[",
      "main]\nappWidth=1",
      "appWidth=1\n[main]",
      std::string(5000, '['),
      "[main]\n" + std::string(10000, '='),
      "\xFF\xFE[\0m\0",
      "[main]\nappWidth\n",
  };
  // With scrambling on, the copy saved in one round would be read in the next instead of the new
  // text.
  EncryptedFile::SetEnabled(false);
  for (const std::string& text : cases) {
    ASSERT_TRUE(work.Write("options.cfg", text));
    OptionList options;
    options.SetFileName(L"options.cfg");
    options.Load();  // none of them holds a usable appWidth
    EXPECT_EQ(options.GetInt(OptionList::kAppWidth, 800), 800);
    SetDefaults(options);
    EXPECT_TRUE(options.Save());
    OptionList again;
    again.SetFileName(L"options.cfg");
    // Whatever the file held before, saving the defaults must leave one that loads and gives the
    // width back.
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt(OptionList::kAppWidth, 0), 800);
  }
}

}  // namespace
