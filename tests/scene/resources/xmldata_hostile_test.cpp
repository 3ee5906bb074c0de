// XmlData on hostile input: truncated or malformed text, very deep nesting,
// huge values, references to missing files or sections, and defines that name
// themselves. None of them may crash; each answers as the getters document.
#include "scene/resources/XmlData.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/resources/ResourceManager.h"
#include "shell/files/EncryptedFile.h"
#include "tests/support/TempDir.h"

using testsupport::ScopedChdir;
using testsupport::TempDir;

namespace {

// All openings come first, then all closings: a depth of 2 with <a> and </a> gives <a><a></a></a>.
// An empty close leaves every element open.
std::string Nested(int depth, const std::string& open, const std::string& close) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(XmlDataHostileTest, MalformedAndTruncatedTextNeverCrashes) {
  const std::string whole = "<root a='1' b=\"two\"><!-- c --><item x='5'>text</item>"
                            "<![CDATA[<x>]]><?pi?><empty/></root>";
  // Every prefix of a well-formed document, then some garbage.
  for (size_t n = 0; n <= whole.size(); ++n) {
    XmlData xml;
    // The temporary string dies at the end of this statement, so the reads below also need XmlData
    // to keep what it parsed without pointing into the caller's text.
    xml.Parse(whole.substr(0, n).c_str(), L"item");
    int32_t x = 0;
    xml.GetInt(L"x", x, -1);
    std::wstring text;
    xml.GetTextString(L"", text, L"");
    xml.ToString();
  }
  const char* garbage[] = {"", "<", "<<<<", ">", "</a>", "<a", "<a b='", "<a b=\"x\"", "<?xml",
                           "<!--", "<![CDATA[", "<a></b>", "\xFF\xFE<\x00a>", "<a>&#99999999;</a>",
                           "<a b='&amp'/>", "<a\x01/>"};
  for (const char* text : garbage) {
    XmlData xml;
    xml.Parse(text, L"x/y");
    std::wstring out;
    // Fails only if the getter answers true with text that isn't empty; false, or true with empty
    // text, both pass.
    EXPECT_FALSE(xml.GetTextString(L"x", out, L"d") && out != L"") << text;
    xml.ToString();
  }
}

TEST(XmlDataHostileTest, VeryDeepNestingIsRefusedNotACrash) {
  // The second shape holds "/>" inside a quoted value. A depth count that ignored quotes would
  // take each such element as closed and miss the nesting.
  struct {
    const char* what;
    std::string open, close;
  } shapes[] = {
      {"elements", "<a>", "</a>"},
      {"elements with attributes", "<a v='/>'>", "</a>"},
      {"unclosed elements", "<a>", ""},
  };
  for (const auto& s : shapes) {
    XmlData deep;
    EXPECT_FALSE(deep.Parse(Nested(200000, s.open, s.close).c_str(), std::wstring())) << s.what;
    EXPECT_FALSE(deep.IsLoaded()) << s.what;
  }
  // Ordinary depths, comments and self-closed elements still read.
  XmlData ok;
  std::string text = "<r>" + Nested(200, "<a>", "</a>");
  // Each turn holds three <a> in a comment and one in a quoted value. Counted as openings they
  // would add four levels a turn, 20000 in all, to a document that is really about 200 deep.
  for (int i = 0; i < 5000; ++i) text += "<e/><!-- <a><a><a> --><f x='<a>'/>";
  text += "</r>";
  ASSERT_TRUE(ok.Parse(text.c_str(), L"a/a/a"));
  EXPECT_EQ(ok.GetElementName(), L"a");
}

TEST(XmlDataHostileTest, HugeValuesReadAsNumbersWithoutOverflow) {
  XmlData xml;
  const std::string digits(100000, '9');
  const std::string text = "<r i='" + digits + "' n='-" + digits + "' d='1e999999' s='" +
                           std::string(1 << 20, 'x') + "'>" + digits + "</r>";
  ASSERT_TRUE(xml.Parse(text.c_str(), std::wstring()));
  int32_t i = 0;
  EXPECT_TRUE(xml.GetInt(L"i", i, 0));
  EXPECT_EQ(i, INT32_MAX);
  EXPECT_TRUE(xml.GetInt(L"n", i, 0));
  EXPECT_EQ(i, INT32_MIN);
  // An empty path reads the text of the current element itself.
  EXPECT_TRUE(xml.GetTextInt(L"", i, 0));
  EXPECT_EQ(i, INT32_MAX);
  std::wstring s;
  EXPECT_TRUE(xml.GetString(L"s", s, L""));
  EXPECT_EQ(s.size(), 1u << 20);
  om::Rect r;
  EXPECT_TRUE(xml.GetRect(L"i", r, om::Rect()));
}

TEST(XmlDataHostileTest, MissingFilesSectionsAndSelfNamingDefines) {
  TempDir dir;
  ScopedChdir cd(dir.Path());
  om::EncryptedFile::SetEnabled(false);
  // Two kinds of loop: "loop" names itself, while "a" and "b" name each other. The value "#" is a
  // reference with an empty id.
  ASSERT_TRUE(dir.Write("list.xml",
                        "<r><string id='loop' value='#loop'/><string id='a' value='#b'/>"
                        "<string id='b' value='#a'/><e v='#loop' w='#a' z='#'/></r>"));
  ResourceManager manager;
  ResourceManager* saved = g_pResourceManager;
  // Defines are looked up through the global manager, so it is installed before the getters run
  // and put back before the local manager is destroyed.
  g_pResourceManager = &manager;
  manager.LoadResourceList(L"list.xml");
  XmlData xml;
  ASSERT_TRUE(xml.Open(L"list.xml:e"));
  std::wstring out;
  EXPECT_FALSE(xml.GetString(L"v", out, L"def"));
  EXPECT_EQ(out, L"def");
  // For the two-step loop and the bare "#" it is enough that the call returns; neither the answer
  // nor the text is checked.
  xml.GetString(L"w", out, L"def");
  xml.GetString(L"z", out, L"def");
  g_pResourceManager = saved;

  // In turn: a missing file without and with a section, a missing section in a file that exists, a
  // section made of slashes, no file name, an empty reference and a folder.
  const wchar_t* references[] = {L"missing.xml", L"missing.xml:e", L"list.xml:nothing/here",
                                 L"list.xml://", L":", L"", L"fonts/"};
  for (const wchar_t* ref : references) {
    XmlData x;
    EXPECT_FALSE(x.Open(ref)) << ref;
  }
}

}  // namespace
