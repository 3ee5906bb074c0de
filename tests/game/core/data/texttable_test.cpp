// The text table of xml\text.XML: keys are tags compared exactly, later
// duplicates win, empty and missing texts are empty, a missing file gives an
// empty table, the file is read once, and a lookup that misses adds nothing.
#include "game/core/data/TextTable.h"

#include <gtest/gtest.h>

#include "platform/system/Debug.h"
#include "scene/resources/ResourceManager.h"
#include "tests/support/ShellFileTest.h"

namespace {

using TextTableTest = testsupport::PlainFileTest;

TEST_F(TextTableTest, LooksTextsUpByTheirExactKey) {
  ASSERT_TRUE(work.Write("xml/Text.xml",
                         "<?xml version='1.0'?><text>"
                         "<tt_play text='Play'/>"
                         "<TT_PLAY text='Shouting'/>"
                         "<tt_options text='Options' other='ignored'><child text='not read'/></tt_options>"
                         "<tt_exit text=''/>"
                         "<tt_help/>"
                         "<!-- a comment is no entry -->"
                         "<tt_options text='Settings'/>"
                         "<tt_special text='Caf\xE9 &amp; more'/>"
                         "</text>"));
  // The file is named with a backslash and in other case than on disk.
  TextTable table;
  ASSERT_TRUE(table.IsLoaded());
  EXPECT_EQ(table.GetText(L"tt_play"), L"Play");
  EXPECT_EQ(table.GetText(L"TT_PLAY"), L"Shouting");
  EXPECT_EQ(table.GetText(L"Tt_Play"), L"");
  EXPECT_EQ(table.GetText(L"tt_options"), L"Settings");  // the later entry wins
  EXPECT_EQ(table.GetText(L"child"), L"");
  EXPECT_EQ(table.GetText(L"tt_exit"), L"");  // empty text, as a missing entry
  EXPECT_EQ(table.GetText(L"tt_help"), L"");
  EXPECT_EQ(table.GetText(L"tt_special"), L"Caf\xE9 & more");  // Latin-1, one byte a character
  EXPECT_EQ(table.Count(), 6u);
  // A miss adds nothing (the loading thread reads the table too).
  EXPECT_EQ(table.GetText(L"tt_nowhere"), L"");
  EXPECT_FALSE(table.HasText(L"tt_nowhere"));
  EXPECT_EQ(table.Count(), 6u);

  table.SetText(L"tt_play", L"Go");
  EXPECT_EQ(table.GetText(L"tt_play"), L"Go");
  // Loaded once: a second load keeps what is there.
  ASSERT_TRUE(work.Write("xml/Text.xml", "<text><tt_play text='Again'/></text>"));
  table.Load();
  EXPECT_EQ(table.GetText(L"tt_play"), L"Go");
}

TEST_F(TextTableTest, AMissingOrBrokenFileGivesAnEmptyTable) {
  std::wstring log;
  plat::SetDebugSink([&](const std::wstring& line) { log += line + L"\n"; });
  TextTable missing;
  EXPECT_TRUE(missing.IsLoaded());
  EXPECT_EQ(missing.Count(), 0u);
  EXPECT_EQ(missing.GetText(L"tt_play"), L"");
  EXPECT_NE(log.find(L"TextTable::Load() - could not read xml\\text.XML"), std::wstring::npos) << log;
  plat::SetDebugSink(nullptr);

  for (const char* text : {"", "<text>", "<text/>", "<text><tt_a text='A'/><tt_b text="}) {
    ASSERT_TRUE(work.Write("xml/text.XML", text));
    TextTable table;
    EXPECT_EQ(table.GetText(L"tt_b"), L"") << text;
  }
}

TEST_F(TextTableTest, ADefineBeforeTheDefinesExistReadsEmpty) {
  // The table is made before the string defines are loaded: "#" values find
  // nothing (the content check keeps them out of the file).
  ResourceManager manager;
  ResourceManager* saved = g_pResourceManager;
  g_pResourceManager = &manager;
  ASSERT_TRUE(work.Write("xml/text.XML", "<text><tt_play text='#playText'/><tt_exit text='Exit'/></text>"));
  TextTable table;
  EXPECT_EQ(table.GetText(L"tt_play"), L"");
  EXPECT_EQ(table.GetText(L"tt_exit"), L"Exit");
  g_pResourceManager = saved;
}

}  // namespace
