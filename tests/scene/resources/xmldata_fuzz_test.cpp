// Random and mutated bytes fed to the XML loader (XmlData::Parse, Load and
// Open): it must neither crash nor read past its text, whatever the bytes are,
// including bytes that would begin a multi-byte UTF-8 sequence at the very
// end. The text is Latin-1, one byte to one character. The generator is
// seeded, so every run sees the same cases.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/system/Debug.h"
#include "platform/system/Random.h"
#include "scene/resources/XmlData.h"
#include "shell/util/StringUtil.h"
#include "tests/support/FuzzBytes.h"
#include "tests/support/ShellFileTest.h"

namespace {

uint32_t Below(uint32_t n) { return testsupport::FuzzBelow(n); }

char AnyByte() { return testsupport::FuzzByte(); }
// A byte that begins a UTF-8 sequence of two to four bytes.
char LeadByte() { return static_cast<char>(0xC0 + Below(0x38)); }

std::string ValidXml() {
  std::string text;
  if (Below(2)) text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text += "<root a='1' b=\"t\xE9xt\">";
  const uint32_t items = Below(6);
  for (uint32_t i = 0; i < items; ++i) {
    text += "<item x='" + std::to_string(Below(1000)) + "' name='n" + std::to_string(i) + "'>";
    if (Below(3) == 0) text += "<!-- note --><![CDATA[<raw>]]>";
    text += "caf\xE9 &amp; &#233;</item>";
  }
  text += "<section><inner v='5,6'/></section></root>";
  return text;
}

std::string Mutate(const std::string& valid) {
  static const std::string kSpecial("<>/'\"=&;!?\0 ", 12);
  std::string bytes = testsupport::MutateBytes(valid, kSpecial, [] {
    return std::string(1, Below(2) ? LeadByte() : AnyByte());
  });
  // Often the text ends in the start of a multi-byte sequence.
  if (Below(2)) bytes.append(1 + Below(3), LeadByte());
  return bytes;
}

// Reads what a loaded document offers, as the scene does.
void Exercise(XmlData& xml) {
  int32_t x = 0;
  xml.GetInt(L"x", x, -1);
  std::wstring text;
  xml.GetString(L"b", text, L"");
  xml.GetTextString(L"", text, L"");
  om::Point point;
  xml.GetPoint(L"section/inner/v", point, om::Point());
  std::unique_ptr<XmlData> child(xml.CreateFromChild(L""));
  for (int n = 0; child && n < 8; ++n) {
    child->GetInt(L"x", x, 0);
    child.reset(xml.CreateFromNextChild());
  }
  xml.ToString();
}

// The loader logs every file it reads: the thousands of cases stay quiet.
class XmlFuzzTest : public testsupport::PlainFileTest {
 protected:
  void SetUp() override {
    testsupport::PlainFileTest::SetUp();
    _oldSink = plat::SetDebugSink([](const std::wstring&) {});
  }
  void TearDown() override {
    plat::SetDebugSink(_oldSink);
    testsupport::PlainFileTest::TearDown();
  }

 private:
  plat::DebugSink _oldSink;
};

TEST_F(XmlFuzzTest, ParseOfAnyBytesNeverReadsPastTheText) {
  plat::SRand(20261219);
  for (int n = 0; n < 3000; ++n) {
    std::string bytes = Below(6) == 0 ? std::string(Below(64), '\0') : Mutate(ValidXml());
    if (Below(6) == 0)
      for (char& c : bytes) c = AnyByte();
    // Exactly the text and its NUL, so that a read past it leaves the block.
    const size_t length = std::strlen(bytes.c_str());
    std::unique_ptr<char[]> exact(new char[length + 1]);
    std::memcpy(exact.get(), bytes.c_str(), length + 1);
    XmlData xml;
    xml.Parse(exact.get(), Below(2) ? L"section" : L"");
    Exercise(xml);
  }
}

TEST_F(XmlFuzzTest, LoadAndOpenOfDamagedFilesNeverCrash) {
  plat::SRand(4242);
  for (int n = 0; n < 300; ++n) {
    ASSERT_TRUE(work.Write("fuzz.xml", Mutate(ValidXml())));
    XmlData loaded;
    loaded.Load(L"fuzz.xml", L"");
    Exercise(loaded);
    XmlData opened;
    opened.Open(L"fuzz.xml:section");
    Exercise(opened);
  }
}

// The cases behind the fuzzing: text that ends in a lead byte, and lead bytes
// before a closing quote, which a UTF-8 reader would take as part of a
// character and so skip the quote.
TEST_F(XmlFuzzTest, LeadBytesAreLatin1Characters) {
  const struct {
    const char* text;
    const wchar_t* b;  // the attribute b as read
  } cases[] = {
      {"<a b='x'/>\xF0", L"x"},
      {"<a b='x'>\xE0", L"x"},
      {"<a b='x\xC3", L""},  // the attribute never ends
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b='\xE0'/>\xF4", L"\xE0"},
  };
  for (const auto& c : cases) {
    const char* text = c.text;
    SCOPED_TRACE(text);
    const size_t length = std::strlen(text);
    std::unique_ptr<char[]> exact(new char[length + 1]);
    std::memcpy(exact.get(), text, length + 1);
    XmlData xml;
    EXPECT_TRUE(xml.Parse(exact.get(), L""));  // the root element, however broken its end
    std::wstring value;
    xml.GetString(L"b", value, L"");
    EXPECT_EQ(value, c.b);
  }
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b='\xE0' c='\xC3\xA9'/>", L""));
  std::wstring value;
  xml.GetString(L"b", value, L"");
  EXPECT_EQ(value, L"\xE0");
  xml.GetString(L"c", value, L"");
  EXPECT_EQ(value, L"\xC3\xA9");  // two bytes, two characters
}

}  // namespace
