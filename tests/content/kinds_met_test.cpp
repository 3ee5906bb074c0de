// The kinds check on a copy of the game's own levels and tables: they pass
// as they are; a pest no wave sends, a defense no level offers (its super
// form with it), a missing catalog or field-guide text, an undeclared kind and
// a tutorial page that no longer names what its level brings first are each
// named; damaged tables never crash it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "content/tools/check/ContentCheck.h"
#include "platform/system/Random.h"
#include "tests/support/FuzzBytes.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class KindsMetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"xml", "levels"}) {
      std::error_code error;
      fs::copy(fs::path(CONTENT_TOOLS_DIR) / folder, fs::path(dir.Path()) / folder,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
      ASSERT_FALSE(error) << "copying " << folder << ": " << error.message();
    }
  }

  // Every match of the pattern in the file (or, with "xml/level*", in every
  // level XML) replaced.
  void Change(const std::string& file, const std::string& pattern, const std::string& with) {
    std::vector<std::string> files{file};
    if (file == "xml/level*") {
      files.clear();
      for (int n = 1; n <= 15; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "xml/level%02d.XML", n);
        files.push_back(name);
      }
    }
    for (const std::string& f : files) {
      const std::string text = dir.Read(f);
      ASSERT_FALSE(text.empty()) << f;
      ASSERT_TRUE(dir.Write(f, std::regex_replace(text, std::regex(pattern), with)));
    }
  }

  std::vector<std::string> Check() {
    std::vector<std::string> found;
    for (const auto& p : contentcheck::CheckKindsMet(dir.Path())) found.push_back(contentcheck::Describe(p));
    return found;
  }

  testsupport::TempDir dir;
};

TEST_F(KindsMetTest, TheGamesOwnContentMeetsAndDescribesEveryKind) { EXPECT_EQ(Check(), std::vector<std::string>{}); }

TEST_F(KindsMetTest, EachGapIsNamed) {
  struct Case {
    const char* name;
    const char* file;
    const char* pattern;
    const char* with;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"a pest no wave sends", "xml/level*", "name=\"Mothra\"", "name=\"Moth\"",
       {"xml/Enemies.XML: pest kind 13 (Mothra) is sent by no wave of a level or a challenge"}},
      // The sixth shop item (the cactus) taken out of every level's offers
      // ("$01" is the first group).
      {"a defense no level offers", "xml/level*", "allow=\"([01]{5})1", "allow=\"$010",
       {"xml/Defenses.XML: defense kind 6 (Cactus) is offered by the \"allow\" of no level",
        "xml/Defenses.XML: defense kind 13 (Sneezing Cactus) is offered by the \"allow\" of no level"}},
      {"no catalog text", "xml/text.XML", "<desc_wmd [^>]*>", "",
       {"xml/text.XML: no text for \"desc_wmd\" of catalog page 19"}},
      {"no field-guide text", "xml/text.XML", "<fg_earwig [^>]*>", "",
       {"xml/Enemies.XML: pest kind 5 (Earwig): its field-guide text \"fg_earwig\" is not in xml/text.XML"}},
      {"an undeclared kind", "xml/Enemies.XML", "<enemy name=\"MillipedeBody\"[\\s\\S]*?</enemy>", "",
       {"xml/Enemies.XML: declares no pest kind 21"}},
      {"a new pest its level does not name", "xml/tutorials.XML", "Top Hat Snail", "snail in a hat",
       {"xml/tutorials.XML: level 10 sends the Top Hat Snail first, and none of its pages names it"}},
      {"a new house its level does not name", "xml/tutorials.XML", "The dragonfly house", "The new house",
       {"xml/tutorials.XML: level 7 offers the Dragonfly house first, and none of its pages names it"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh copy
    Change(c.file, c.pattern, c.with);
    EXPECT_EQ(Check(), c.problems);
  }
}

TEST_F(KindsMetTest, MissingTablesAreNamedAndAnEmptyFolderDoesNotCrashTheCheck) {
  std::error_code error;
  fs::remove(fs::path(dir.Path()) / "xml" / "Bugs.XML", error);
  EXPECT_EQ(Check(), std::vector<std::string>{"xml/Bugs.XML: missing"});
  testsupport::TempDir empty;
  EXPECT_FALSE(contentcheck::CheckKindsMet(empty.Path()).empty());
}

TEST_F(KindsMetTest, DamagedTablesNeverCrashTheCheck) {
  const std::vector<std::string> files{"xml/Enemies.XML", "xml/Defenses.XML", "xml/Bugs.XML",
                                       "xml/tutorials.XML", "xml/challenges.XML", "xml/level07.XML"};
  std::vector<std::string> originals;
  for (const std::string& f : files) originals.push_back(dir.Read(f));
  plat::SRand(43);
  for (int round = 0; round < 60; ++round) {
    for (size_t i = 0; i < files.size(); ++i) {
      ASSERT_TRUE(dir.Write(files[i], testsupport::MutateBytes(originals[i], "<>\"=/ 0", [] {
        return std::string("<page level=\"7\" name=\"x\"><text>Ant Queen</text></page>");
      })));
    }
    (void)contentcheck::CheckKindsMet(dir.Path());
  }
  SUCCEED();
}

}  // namespace
