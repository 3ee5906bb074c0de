// om::ConfigSection: reading one section of an INI-style file, rewriting the
// file with only that section changed, plain and scrambled.
#include "shell/config/ConfigSection.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/system/Files.h"
#include "platform/system/Random.h"
#include "tests/support/ShellFileTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolderSandbox.h"

namespace {

using om::ConfigSection;
using om::EncryptedFile;

// Gets the text back from scrambled bytes by scrambling them once more, since the same call works
// in both directions. The argument is a copy, so the caller's bytes stay as they were.
std::string Unscrambled(std::string bytes) {
  EncryptedFile::Scramble(bytes.data(), bytes.size());
  return bytes;
}

// Tests here start with plain files; those that need the scrambled form switch it on themselves
// with SetEnabled.
class ConfigSectionTest : public testsupport::PlainFileTest {
 protected:
  // Loads section "main" of a file holding the text, then saves it after the change.
  std::string Rewrite(const std::string& text, void (*change)(ConfigSection&)) {
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns a string.
    EXPECT_TRUE(work.Write("test.cfg", text));
    ConfigSection section(L"test.cfg");
    // The result is ignored on purpose: some texts have no [main] section, and setting a key and
    // saving must work then too.
    section.Load(L"main");
    change(section);
    EXPECT_TRUE(section.Save());
    return work.Read("test.cfg");
  }

};

TEST_F(ConfigSectionTest, ReadsEntriesInOrderWithAnyLineEnds) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    // Prints the line end in escaped form, so a failure names the variant that broke.
    SCOPED_TRACE(testing::PrintToString(end));
    const std::string e = end;
    ASSERT_TRUE(work.Write("test.cfg", "[main]" + e + "musicVolume=64" + e + "; a comment" + e));
    ConfigSection section(L"test.cfg");
    ASSERT_TRUE(section.Load(L"main"));
    EXPECT_EQ(section.GetSectionName(), L"main");
    // Comments are entries too: this text gives two entries but only one key, which is what
    // CountKeys reports below.
    ASSERT_EQ(section.GetEntries().size(), 2u);
    EXPECT_EQ(section.GetEntries()[0].kind, ConfigSection::kKeyValue);
    EXPECT_EQ(section.GetEntries()[0].key, "musicVolume");
    EXPECT_EQ(section.GetEntries()[0].value, "64");
    EXPECT_EQ(section.GetEntries()[1].kind, ConfigSection::kComment);
    EXPECT_EQ(section.GetEntries()[1].line, "; a comment");
    EXPECT_EQ(section.GetString(L"musicVolume", L"x"), L"64");
    EXPECT_EQ(section.CountKeys(), 1);
  }
}

// One row: the file's text, then what Load("main") finds.
struct ParseCase {
  const char* name;
  std::string text;
  // True when the section has at least one entry, and a comment is enough. A header with nothing
  // under it counts as not loaded.
  bool loads;
  // Keys and values exactly as stored, including blanks next to the equals sign.
  std::vector<std::pair<std::string, std::string>> keys;  // in order
};
// Test lists show a row by its name.
void PrintTo(const ParseCase& row, std::ostream* out) { *out << row.name; }

class ConfigSectionParseTest : public ConfigSectionTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ConfigSectionParseTest, Loads) {
  const ParseCase& c = GetParam();
  ASSERT_TRUE(work.Write("test.cfg", c.text));
  ConfigSection section(L"test.cfg");
  // Rows that do not load also list no keys, so a failed Load must leave no key entries behind.
  EXPECT_EQ(section.Load(L"main"), c.loads);
  std::vector<std::pair<std::string, std::string>> keys;
  for (const ConfigSection::Entry& e : section.GetEntries()) {
    if (e.kind == ConfigSection::kKeyValue) keys.emplace_back(e.key, e.value);
  }
  EXPECT_EQ(keys, c.keys);
}

// A line is trimmed at its two ends only, then split at the first equals sign: "fullScreen = true"
// gives the key "fullScreen " and the value " true", and "a=b=c" gives "a" and "b=c". Reading
// stops at the next line that starts with a bracket, closed or not. The text with the NUL needs
// its length spelled out, as a plain literal would end there: 7 bytes of header line, 2 for "k=",
// 3 of value and 1 line end make 13.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConfigSectionParseTest,
    ::testing::Values(
        ParseCase{"Trimmed", "[main]\n \t fullScreen=true \t \n", true, {{"fullScreen", "true"}}},
        ParseCase{"BlanksAroundEquals", "[main]\nfullScreen = true\n", true, {{"fullScreen ", " true"}}},
        ParseCase{"SplitAtFirstEquals", "[main]\na=b=c\n=v\n", true, {{"a", "b=c"}, {"", "v"}}},
        ParseCase{"OtherLinesIgnored", "[main]\njunk\n\n   \nk=v\n", true, {{"k", "v"}}},
        ParseCase{"CaseMatters", "[Main]\nk=v\n", false, {}}, ParseCase{"NoFileSection", "k=v\n", false, {}},
        ParseCase{"EndsAtNextHeader", "[main]\na=1\n[other]\nb=2\n", true, {{"a", "1"}}},
        ParseCase{"EndsAtBrokenHeader", "[main]\na=1\n[broken\nb=2\n", true, {{"a", "1"}}},
        ParseCase{"SecondHeaderNotRead", "[main]\na=1\n[main]\nb=2\n", true, {{"a", "1"}}},
        ParseCase{"LinesBeforeHeaderIgnored", "x=0\n[main]\na=1\n", true, {{"a", "1"}}},
        ParseCase{"HeaderWithTrailingText", "[main] tail\na=1\n", true, {{"a", "1"}}},
        ParseCase{"EmptySection", "[main]\n[other]\na=1\n", false, {}},
        ParseCase{"CommentsOnly", "[main]\n# one\n; two\n", true, {}},
        ParseCase{"HighBytesAndNul",
                  std::string("[main]\nk=\xE9\0x\n", 13),
                  true,
                  {{"k", std::string("\xE9\0x", 3)}}},
        ParseCase{"EmptyFile", "", false, {}}, ParseCase{"OnlyBrackets", "[\n]\n[]\n[[main]\n", false, {}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigSectionTest, TrimmedKeysAreFoundBySetValueButNotByGetString) {
  ASSERT_TRUE(work.Write("test.cfg", "[main]\nfullScreen = true\n"));
  ConfigSection section(L"test.cfg");
  ASSERT_TRUE(section.Load(L"main"));
  // GetString compares with the stored key, which ends in a blank here, so the name without the
  // blank is not found and the default comes back.
  EXPECT_EQ(section.GetString(L"fullScreen", L"none"), L"none");
  // SetValue ignores that blank when it looks for the key, so it changes the existing entry and
  // the count stays at 1. Otherwise the file would end up with two fullScreen lines.
  EXPECT_TRUE(section.SetValue(L"fullScreen", L"false"));
  EXPECT_EQ(section.CountKeys(), 1);
  EXPECT_EQ(section.GetString(L"fullScreen ", L"none"), L"false");
  ASSERT_TRUE(section.Save());
  // The key keeps its blank, but the value is replaced whole, so the blank after the equals sign
  // is gone.
  EXPECT_EQ(work.Read("test.cfg"), "[main]\nfullScreen =false\n");
}

// The object holds the entries of [main] alone, so the other sections in the expected texts have
// to come from the file itself. Saving must carry them over in their old order.
TEST_F(ConfigSectionTest, SaveReplacesOnlyItsSection) {
  EXPECT_EQ(Rewrite("; head\n[other]\nx=1\n[main]\nold=1\n[last]\ny=2\n",
                    [](ConfigSection& s) { s.SetValue(L"new", L"2"); }),
            "; head\n[other]\nx=1\n[main]\nold=1\nnew=2\n[last]\ny=2\n");
  // A missing section is appended; blank and untrimmed lines are normalised.
  EXPECT_EQ(Rewrite("\r\n  [other]  \r\n\r\n x=1 \r\n", [](ConfigSection& s) { s.SetValue(L"k", L"v"); }),
            "[other]\nx=1\n[main]\nk=v\n");
  // An empty file gets the section alone.
  EXPECT_EQ(Rewrite("", [](ConfigSection& s) { s.SetValue(L"k", L"v"); }), "[main]\nk=v\n");
  // A broken header is dropped, except the one that ends the section (the lines
  // after it must not join the section); a second header of the same name stays
  // as it was.
  EXPECT_EQ(Rewrite("[other]\n[broken\nx=1\n[main]\na=1\n[oops\nb=2\n[main]\nc=3\n",
                    [](ConfigSection& s) { s.Set(L"a", L"9"); }),
            "[other]\nx=1\n[main]\na=9\n[oops\nb=2\n[main]\nc=3\n");
}

TEST_F(ConfigSectionTest, NewKeysGoAfterTheLastKey) {
  // The new key goes behind the last key, not to the end of the section. The entries are c1, a,
  // c2, b, c3; b is at index 3, so n lands at index 4 and c3 moves to 5.
  EXPECT_EQ(Rewrite("[main]\n# c1\na=1\n; c2\nb=2\n# c3\n", [](ConfigSection& s) { s.SetValue(L"n", L"3"); }),
            "[main]\n# c1\na=1\n; c2\nb=2\nn=3\n# c3\n");
  // A section of comments only: the key follows them.
  EXPECT_EQ(Rewrite("[main]\n# c1\n; c2\n", [](ConfigSection& s) { s.SetValue(L"n", L"3"); }),
            "[main]\n# c1\n; c2\nn=3\n");
}

TEST_F(ConfigSectionTest, TypedGetters) {
  ASSERT_TRUE(work.Write("test.cfg", "[main]\nint=12abc\nneg= -7\npoint=10,20\nbad=abc\n"));
  ConfigSection section(L"test.cfg");
  ASSERT_TRUE(section.Load(L"main"));
  // Digits are read up to the first other character, so "12abc" gives 12.
  EXPECT_EQ(section.GetInt(L"int", 5), 12);
  // The stored value is " -7"; the leading blank does not stop the number from being read.
  EXPECT_EQ(section.GetInt(L"neg", 5), -7);
  // The default stands in for a missing key only. A key that is there but holds no number gives 0.
  EXPECT_EQ(section.GetInt(L"bad", 5), 0);
  EXPECT_EQ(section.GetInt(L"missing", 5), 5);
  EXPECT_EQ(section.GetPoint(L"point", om::Point(1, 1)), om::Point(10, 20));
  EXPECT_EQ(section.GetPoint(L"missing", om::Point(1, 2)), om::Point(1, 2));
  EXPECT_EQ(section.GetString(L"missing", L"def"), L"def");
}

TEST_F(ConfigSectionTest, KeysThatWouldNotReadBackAreRefused) {
  ConfigSection section(L"test.cfg");
  section.Load(L"main");
  // Most of these would come back as something else: a line break splits the line, "a=b" would
  // read as key "a", and a leading bracket, # or ; makes a header or a comment. "  #x" is refused
  // as well because lines are trimmed before they are read. Empty and blank keys are refused here
  // even though Load accepts a line such as "=v".
  for (const wchar_t* key : {L"", L"  ", L"a\nb", L"a\rb", L"a=b", L"[main]", L"#x", L";x", L"  #x"}) {
    EXPECT_FALSE(section.SetValue(key, L"v")) << testing::PrintToString(std::wstring(key));
    EXPECT_FALSE(section.Set(key, L"v"));
  }
  // A key that cannot be held as bytes.
  EXPECT_FALSE(section.SetValue(std::wstring(1, static_cast<wchar_t>(0x20AC)), L"v"));
  EXPECT_EQ(section.CountKeys(), 0);
}

TEST_F(ConfigSectionTest, LineBreaksInValuesCannotAddLines) {
  {
    ConfigSection section(L"test.cfg");
    section.Load(L"main");
    // Line breaks are taken out of the value and the rest is kept, so the text in brackets stays
    // on the line of its key and cannot start a section.
    EXPECT_TRUE(section.SetValue(L"name", L"x\r\n[evil]\nappWidth=1"));
    // Set has to strip them too. It overwrites the value from the call above, which is why the
    // file shows y and not x.
    EXPECT_TRUE(section.Set(L"name", L"y\n[evil]\r\nappWidth=1"));
    ASSERT_TRUE(section.Save());
  }
  EXPECT_EQ(work.Read("test.cfg"), "[main]\nname=y[evil]appWidth=1\n");
  ConfigSection again(L"test.cfg");
  ASSERT_TRUE(again.Load(L"main"));
  EXPECT_EQ(again.CountKeys(), 1);
}

TEST_F(ConfigSectionTest, MissingFileThenSaveCreatesIt) {
  ConfigSection section(L"sub/new.cfg");
  // Load fails but still ties the object to the section name, so keys can be set and Save knows
  // which header to write.
  EXPECT_FALSE(section.Load(L"main"));
  EXPECT_TRUE(section.SetValue(L"k", L"v"));
  // The folder does not exist: the save fails and says so.
  EXPECT_FALSE(section.Save());
  ASSERT_TRUE(plat::MakeDirectory(work.File("sub")));
  // The failed save has kept the entries in memory, so the same object can save once the folder is
  // there.
  EXPECT_TRUE(section.Save());
  EXPECT_EQ(work.Read("sub/new.cfg"), "[main]\nk=v\n");
}

TEST_F(ConfigSectionTest, ScrambledSaveWritesOnlyTheScrambledCopy) {
  ASSERT_TRUE(work.Write("test.cfg", "[other]\r\nx=1\r\n[main]\r\na=1\r\n"));
  EncryptedFile::SetEnabled(true);
  {
    ConfigSection section(L"test.cfg");
    ASSERT_TRUE(section.Load(L"main"));  // converts the plain file
    // The conversion copies the bytes as they are, with their \r\n ends. Only Save, further down,
    // rewrites the lines with \n.
    EXPECT_EQ(Unscrambled(work.Read("test.cfge")), "[other]\r\nx=1\r\n[main]\r\na=1\r\n");
    section.Set(L"a", L"2");
    ASSERT_TRUE(section.Save());
  }
  EXPECT_EQ(work.Read("test.cfg"), "[other]\r\nx=1\r\n[main]\r\na=1\r\n");
  EXPECT_EQ(Unscrambled(work.Read("test.cfge")), "[other]\nx=1\n[main]\na=2\n");
  ConfigSection again(L"test.cfg");
  ASSERT_TRUE(again.Load(L"main"));
  // The plain file still says a=1, so the answer 2 shows that Load prefers the scrambled copy when
  // both exist.
  EXPECT_EQ(again.GetString(L"a", L""), L"2");
}

TEST_F(ConfigSectionTest, FailedSaveKeepsTheOldFile) {
  ASSERT_TRUE(work.Write("test.cfg", "[main]\na=1\n"));
  // The plain rounds must come first: loading with scrambling on creates test.cfge, and the plain
  // rounds expect that it does not exist.
  for (bool scrambled : {false, true}) {
    EncryptedFile::SetEnabled(scrambled);
    for (plat::WriteFault fault : {plat::WriteFault::OpenFails, plat::WriteFault::CommitFails}) {
      ConfigSection section(L"test.cfg");
      section.Load(L"main");
      section.Set(L"a", L"2");
      // Set only after Load, because with scrambling on Load itself may have to write a file.
      plat::InjectWriteFault(work.Path(), fault);
      EXPECT_FALSE(section.Save());
      plat::ClearWriteFaults();
      EXPECT_EQ(work.Read("test.cfg"), "[main]\na=1\n");
      // Load made the scrambled copy, before the faults.
      if (scrambled) {
        EXPECT_EQ(Unscrambled(work.Read("test.cfge")), "[main]\na=1\n");
      } else {
        EXPECT_FALSE(work.Exists("test.cfge"));
      }
    }
  }
}

TEST_F(ConfigSectionTest, AnyBytesLoadAndSaveWithoutHarm) {
  // A fixed seed gives the same 300 texts on each run, so a failure can be repeated.
  plat::SRand(7);
  const std::string alphabet = "[]=#; \t\r\nab\xE9";
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = plat::Rand() % 200;
    for (int i = 0; i < length; ++i) {
      // About one character in four can be any byte. The others come from the characters that
      // matter to the parser, so brackets, comments and odd line ends turn up often.
      text += plat::Rand() % 4 == 0 ? static_cast<char>(plat::Rand() % 256)
                                    : alphabet[static_cast<size_t>(plat::Rand()) % alphabet.size()];
    }
    ASSERT_TRUE(work.Write("fuzz.cfg", text));
    ConfigSection section(L"fuzz.cfg");
    const bool loaded = section.Load(L"main");
    // Load reports success exactly when it has found at least one entry.
    EXPECT_EQ(loaded, !section.GetEntries().empty());
    // Makes sure the section is not empty, since a bare header would make the second Load return
    // false.
    section.SetValue(L"k", L"v");
    ASSERT_TRUE(section.Save());
    // What was saved reads back as the same section.
    ConfigSection again(L"fuzz.cfg");
    ASSERT_TRUE(again.Load(L"main"));
    ASSERT_EQ(again.GetEntries().size(), section.GetEntries().size());
    for (size_t i = 0; i < section.GetEntries().size(); ++i) {
      EXPECT_EQ(again.GetEntries()[i].key, section.GetEntries()[i].key);
      EXPECT_EQ(again.GetEntries()[i].value, section.GetEntries()[i].value);
      // For comments the text is in the line field, so comparing key and value alone would miss a
      // change there.
      EXPECT_EQ(again.GetEntries()[i].line, section.GetEntries()[i].line);
    }
  }
}

}  // namespace
