/*
 * Checks typed reading, path references, child walks and bytewise text in XmlData, and navigation
 * and editing in XmlMutableData, mostly on small documents written inline. An XmlData has a
 * current element, chosen by the section given to Parse or Open and moved by the GoTo calls, and
 * getters, setters and ToString work from there. The getter tests use a fixture that installs a
 * manager with string defines, because attribute values such as "#num" are replaced through the
 * global one. The CreateFrom calls return clones that the caller owns, or null, hence the
 * unique_ptr around them. A child walk keeps its position in the source document, and the last
 * test shows which removals end it.
 */
#include "scene/resources/XmlData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/system/Debug.h"
#include "scene/resources/ResourceManager.h"
#include "shell/files/EncryptedFile.h"
#include "tests/support/TempDir.h"

using testsupport::ScopedChdir;
using testsupport::TempDir;

namespace {

// These overloads turn each value type into text, so that a single table can hold the expected
// results of all getters: a point of 3 and 4 becomes "3,4".
std::wstring Text(const om::Point& p) { return std::to_wstring(p.x) + L"," + std::to_wstring(p.y); }
std::wstring Text(const om::Rect& r) {
  return std::to_wstring(r.x) + L"," + std::to_wstring(r.y) + L"," + std::to_wstring(r.width) +
         L"," + std::to_wstring(r.height);
}
std::wstring Text(const om::Color& c) {
  return std::to_wstring(c.r) + L"," + std::to_wstring(c.g) + L"," + std::to_wstring(c.b) + L"," +
         std::to_wstring(c.a);
}
std::wstring Text(int32_t v) { return std::to_wstring(v); }
std::wstring Text(bool v) { return v ? L"true" : L"false"; }
// to_wstring prints six decimals, so 2.5 becomes "2.500000". Expected values are therefore built
// with Text(2.5) and not written out.
std::wstring Text(double v) { return std::to_wstring(v); }

// A resource manager with a few string defines, installed as the global one.
class DefinesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    _saved = g_pResourceManager;
    g_pResourceManager = &_manager;
    // Needed only to find defines.xml by its relative name; the change of directory ends with
    // SetUp.
    ScopedChdir cd(_dir.Path());
    ASSERT_TRUE(_dir.Write("defines.xml",
                           "<r><string id='num' value='42'/><string id='word' value='hello'/>"
                           "<string id='pt' value='7,8'/><string id='real' value='2.5'/>"
                           "<string id='' value='empty id'/></r>"));
    _manager.LoadResourceList(L"defines.xml");
  }
  // The global pointer must stop pointing at _manager before the fixture destroys it.
  void TearDown() override { g_pResourceManager = _saved; }

  TempDir _dir;
  ResourceManager _manager;
  ResourceManager* _saved = nullptr;
};

using XmlGetterTest = DefinesFixture;

TEST_F(XmlGetterTest, EveryGetterPresentAbsentEmptyAndDefine) {
  XmlData xml;
  // The values cover the edges: blanks before and letters after a number, a number beyond 32 bits,
  // empty text, text without digits, and references to known and unknown defines.
  ASSERT_TRUE(xml.Parse("<e s='text' empty='' n=' -42abc' big='99999999999' d='2.5' dn='#real'"
                        " num='#num' word='#word' miss='#nothere' ptd='#pt' pt='3,4' rect='1,2,3,4'"
                        " col='10,20,30' b='yes' b0='0' junk='abc'/>",
                        L""));
  // These defaults differ from what empty text converts to (0,0 for a point), so a result shows
  // whether it came from the default or from the conversion.
  const om::Point p5(5, 5);
  const om::Rect r9(9, 9, 9, 9);
  const om::Color c9(9, 9, 9, 9);
  // get hides the getter's own output type behind a function that returns its answer and the value
  // as text.
  struct Case {
    const wchar_t* what;
    std::function<std::pair<bool, std::wstring>(XmlData&)> get;
    bool result;
    std::wstring value;
  };
  auto str = [](const wchar_t* a) {
    return [a](XmlData& x) { std::wstring o; bool r = x.GetString(a, o, L"dflt"); return std::make_pair(r, o); };
  };
  auto num = [](const wchar_t* a) {
    // The output variable starts without a value and is turned into text whatever the answer was,
    // so each getter has to write it even when it returns false. The helpers below rely on the
    // same rule.
    return [a](XmlData& x) { int32_t o; bool r = x.GetInt(a, o, 7); return std::make_pair(r, Text(o)); };
  };
  auto dbl = [](const wchar_t* a) {
    return [a](XmlData& x) { double o; bool r = x.GetDouble(a, o, 1.25); return std::make_pair(r, Text(o)); };
  };
  auto flt = [](const wchar_t* a) {
    return [a](XmlData& x) { float o; bool r = x.GetFloat(a, o, 1.25f); return std::make_pair(r, Text(double(o))); };
  };
  auto boo = [](const wchar_t* a, bool d) {
    // The default is a parameter here so that a case can use the opposite of what it expects: "b0"
    // is read with a default of true, and false can then only come from the text.
    return [a, d](XmlData& x) { bool o; bool r = x.GetBool(a, o, d); return std::make_pair(r, Text(o)); };
  };
  auto pnt = [p5](const wchar_t* a) {
    return [a, p5](XmlData& x) { om::Point o; bool r = x.GetPoint(a, o, p5); return std::make_pair(r, Text(o)); };
  };
  auto rct = [r9](const wchar_t* a) {
    return [a, r9](XmlData& x) { om::Rect o; bool r = x.GetRect(a, o, r9); return std::make_pair(r, Text(o)); };
  };
  auto col = [c9](const wchar_t* a) {
    return [a, c9](XmlData& x) { om::Color o; bool r = x.GetColor(a, o, c9); return std::make_pair(r, Text(o)); };
  };
  // The number getters disagree on text without a number: GetInt answers true with 0 for "abc",
  // while GetDouble answers false with its default. GetDouble also leaves defines alone, so
  // "#real" gives 1.25 and not the 2.5 that the define holds.
  const Case cases[] = {
      {L"string present", str(L"s"), true, L"text"},
      {L"string absent", str(L"none"), false, L"dflt"},
      {L"string empty", str(L"empty"), false, L"dflt"},
      {L"string define", str(L"word"), true, L"hello"},
      {L"string unknown define", str(L"miss"), false, L"dflt"},
      {L"int leading number", num(L"n"), true, L"-42"},
      {L"int saturates", num(L"big"), true, L"2147483647"},
      {L"int no digits", num(L"junk"), true, L"0"},
      {L"int absent", num(L"none"), false, L"7"},
      {L"int empty", num(L"empty"), false, L"7"},
      {L"int define", num(L"num"), true, L"42"},
      {L"int unknown define", num(L"miss"), false, L"7"},
      {L"double present", dbl(L"d"), true, Text(2.5)},
      {L"double absent", dbl(L"none"), false, Text(1.25)},
      {L"double define is raw text", dbl(L"dn"), false, Text(1.25)},
      {L"double no number", dbl(L"junk"), false, Text(1.25)},
      {L"float present", flt(L"d"), true, Text(2.5)},
      {L"float absent", flt(L"none"), false, Text(1.25)},
      {L"bool yes", boo(L"b", false), true, L"true"},
      {L"bool zero", boo(L"b0", true), true, L"false"},
      {L"bool absent keeps default but answers true", boo(L"none", true), true, L"true"},
      {L"bool empty keeps default", boo(L"empty", true), true, L"true"},
      {L"point present", pnt(L"pt"), true, L"3,4"},
      // Not the default: an absent point, rectangle or colour reads as the
      // conversion of empty text, and the answer is true. Callers that need a
      // default of their own read the attribute as text and convert it.
      {L"point absent is the empty conversion", pnt(L"none"), true, L"0,0"},
      {L"point define", pnt(L"ptd"), true, L"7,8"},
      {L"rect present", rct(L"rect"), true, L"1,2,3,4"},
      {L"rect absent", rct(L"none"), true, L"0,0,0,0"},
      {L"color present", col(L"col"), true, L"10,20,30,255"},
      {L"color absent", col(L"none"), true, L"0,0,0,255"},
  };
  // Never parsed, so each case also runs against a document with nothing loaded.
  XmlData empty;
  for (const Case& c : cases) {
    const auto got = c.get(xml);
    EXPECT_EQ(got.first, c.result) << c.what;
    EXPECT_EQ(got.second, c.value) << c.what;
    // With nothing loaded every getter gives its default and false.
    const auto none = c.get(empty);
    EXPECT_FALSE(none.first) << c.what;
  }
  om::Point p;
  // In the loaded document an absent point read as 0,0 with the answer true; with nothing loaded
  // the caller's default comes back with false.
  EXPECT_FALSE(empty.GetPoint(L"pt", p, p5));
  EXPECT_EQ(p, p5);
  bool b = false;
  // GetBool answers true for an absent attribute of a loaded document, so only an unloaded one
  // gives false here. The default is handed over in both cases.
  EXPECT_FALSE(empty.GetBool(L"b", b, true));
  EXPECT_TRUE(b);
}

TEST_F(XmlGetterTest, ElementTextGettersReadRawText) {
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<r><a><b>12x</b></a><empty/><d>#num</d><f> 3.75</f><p>4,5</p>"
                        "<c>1,2,3,4</c><t>true</t><cm><!--c-->9</cm></r>",
                        L""));
  int32_t i = 0;
  // Reading stops at the first character that isn't part of the number, so "12x" gives 12.
  EXPECT_TRUE(xml.GetTextInt(L"a/b", i, 7));
  EXPECT_EQ(i, 12);
  EXPECT_TRUE(xml.GetTextInt(L"empty", i, 7));  // element without text
  EXPECT_EQ(i, 0);
  // A missing element gives false and the default 7, unlike the empty element above, which exists
  // and so gives true and 0.
  EXPECT_FALSE(xml.GetTextInt(L"a/missing", i, 7));
  EXPECT_EQ(i, 7);
  std::wstring s;
  EXPECT_TRUE(xml.GetTextString(L"d", s, L"x"));
  EXPECT_EQ(s, L"#num");  // no define replacement in element text
  EXPECT_TRUE(xml.GetTextString(L"cm", s, L"x"));
  EXPECT_EQ(s, L"");  // the first child is a comment, not text
  float f = 0;
  EXPECT_TRUE(xml.GetTextFloat(L"f", f, 1.0f));
  EXPECT_FLOAT_EQ(f, 3.75f);
  double d = 0;
  // The text is "4,5": the comma ends the number, so the double is 4, while the point getter below
  // reads both parts.
  EXPECT_TRUE(xml.GetTextDouble(L"p", d, 1.0));
  EXPECT_DOUBLE_EQ(d, 4.0);
  om::Point p;
  EXPECT_TRUE(xml.GetTextPoint(L"p", p, om::Point(1, 1)));
  EXPECT_EQ(p, om::Point(4, 5));
  om::Rect r;
  EXPECT_TRUE(xml.GetTextRect(L"c", r, om::Rect()));
  EXPECT_EQ(r, om::Rect(1, 2, 3, 4));
  om::Color c;
  // The fourth number is the alpha. With three numbers, as in the attribute test above, alpha
  // becomes 255.
  EXPECT_TRUE(xml.GetTextColor(L"c", c, om::Color()));
  EXPECT_EQ(c, om::Color(1, 2, 3, 4));
  bool b = false;
  EXPECT_TRUE(xml.GetTextBool(L"t", b, false));
  EXPECT_TRUE(b);
  // Paths: an empty step matches nothing, a trailing "/" adds no step.
  EXPECT_TRUE(xml.GetTextInt(L"a/b/", i, 7));
  EXPECT_FALSE(xml.GetTextInt(L"a//b", i, 7));
  // A leading "/" makes the first step empty, so it does not mean a path from the root.
  EXPECT_FALSE(xml.GetTextInt(L"/a/b", i, 7));
  EXPECT_FALSE(xml.GetTextInt(L"A/b", i, 7));  // tags are case-sensitive
}

TEST(XmlDataTest, ReferencesSelectSectionsWithMixedCaseFileNames) {
  TempDir dir;
  ScopedChdir cd(dir.Path());
  // The names on disk have mixed case; the references below differ from them in case and slash
  // direction and must still find the file.
  ASSERT_TRUE(dir.Write("Cfg/Menu.XML",
                        "<menu><resources n='1'/><resources n='2'/>"
                        "<a><b n='3'/><b n='4'/></a></menu>"));
  // element is the expected current element even where result is false; an empty one means that
  // nothing was loaded. An n of -1 means that the current element has no such attribute.
  struct Case {
    const wchar_t* reference;
    bool result;
    std::wstring element;
    int32_t n;
  } cases[] = {
      {L"cfg\\menu.xml:resources", true, L"resources", 1},
      {L"CFG/MENU.xml:a/b", true, L"b", 3},
      {L"cfg/menu.xml", true, L"menu", -1},             // no colon: the root element
      {L"cfg/menu.xml:missing", false, L"menu", -1},    // missing section: root stays current
      {L"cfg/menu.xml:a/b\nignored", true, L"b", 3},    // the section ends at a line feed
      {L"cfg/nothere.xml:resources", false, L"", -1},
  };
  for (const Case& c : cases) {
    XmlData xml;
    EXPECT_EQ(xml.Open(c.reference), c.result) << c.reference;
    EXPECT_EQ(xml.GetElementName(), c.element) << c.reference;
    int32_t n = -1;
    xml.GetInt(L"n", n, -1);
    EXPECT_EQ(n, c.n) << c.reference;
    // IsLoaded follows the document and not the answer of Open: with a missing section Open
    // returns false, yet the file is loaded and its root is current.
    EXPECT_EQ(xml.IsLoaded(), !c.element.empty()) << c.reference;
  }
  // An XmlData loads once, also after a missing section.
  XmlData xml;
  EXPECT_FALSE(xml.Open(L"cfg/menu.xml:missing"));
  // The section "a" exists, but the first call has already loaded the file, so this one is refused
  // and the root stays current.
  EXPECT_FALSE(xml.Open(L"cfg/menu.xml:a"));
  EXPECT_EQ(xml.GetElementName(), L"menu");
}

TEST(XmlDataTest, LoadLogsTheFileAndSection) {
  TempDir dir;
  ScopedChdir cd(dir.Path());
  std::wstring log;
  // The sink holds a reference to the local log, so the previous sink is put back before log goes
  // out of scope.
  plat::DebugSink previous = plat::SetDebugSink([&log](const std::wstring& t) { log += t; });
  XmlData xml;
  // No such file exists in the folder, so the message has to appear even when the load fails.
  xml.Open(L"x.xml:sec");
  plat::SetDebugSink(previous);
  EXPECT_NE(log.find(L"Loading xml file x.xml : sec"), std::wstring::npos) << log;
}

TEST(XmlDataTest, ChildWalkSkipsCommentsAndTextAndClonesAreDetached) {
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<r>text<!-- c --><a v='1'/> more <b v='2'><x/></b><!--d--><c v='3'/></r>", L""));
  std::vector<std::wstring> names;
  // The empty path walks the children of the current element. The position is kept in xml and not
  // in the clone, which is why the next child is asked of xml below.
  std::unique_ptr<XmlData> child(xml.CreateFromChild(L""));
  ASSERT_TRUE(child);
  EXPECT_EQ(child->GetName(), L"XmlData - clone");
  for (; child; child.reset(xml.CreateFromNextChild())) {
    names.push_back(child->GetElementName());
    // The first clone came from CreateFromChild and bears the name checked above; those from
    // CreateFromNextChild bear another.
    if (names.size() > 1) {
      EXPECT_EQ(child->GetName(), L"XmlData-CreateFromNextChild");
    }
    child->SetString(L"v", L"changed");  // never reaches the source
    XmlMutableData* mutableClone = static_cast<XmlMutableData*>(child.get());
    EXPECT_FALSE(mutableClone->GoToParent());  // detached from any document
    EXPECT_FALSE(child->Load(L"x.xml", L""));  // a clone never loads
  }
  EXPECT_EQ(names, (std::vector<std::wstring>{L"a", L"b", L"c"}));
  EXPECT_EQ(xml.CreateFromNextChild(), nullptr);  // the walk has ended
  std::unique_ptr<XmlData> b(xml.CreateFromPath(L"b"));
  ASSERT_TRUE(b);
  std::wstring v;
  b->GetString(L"v", v, L"");
  // Still 2, although the loop set v to "changed" on its own clone of <b>.
  EXPECT_EQ(v, L"2");
  EXPECT_EQ(xml.CreateFromPath(L"nothere"), nullptr);
  EXPECT_EQ(xml.CreateFromChild(L"a"), nullptr);  // an element without children
  std::vector<std::wstring> attributes;
  EXPECT_TRUE(b->GetAttributeNames(attributes));
  EXPECT_EQ(attributes, (std::vector<std::wstring>{L"v"}));
}

TEST(XmlDataTest, TextIsWidenedBytewiseNotDecoded) {
  XmlData xml;
  // "é" as UTF-8 is two bytes; each becomes one character.
  ASSERT_TRUE(xml.Parse("<r t='\xC3\xA9' l='\xE9'/>", L""));
  std::wstring t;
  xml.GetString(L"t", t, L"");
  EXPECT_EQ(t, std::wstring(L"\u00C3\u00A9"));
  xml.GetString(L"l", t, L"");
  EXPECT_EQ(t, std::wstring(L"\u00E9"));
  XmlData wide;
  // The way in from wide text keeps the character too: U+00E9 comes back as the same single
  // character.
  ASSERT_TRUE(wide.ParseWide(L"<r t='\u00E9'/>", L""));
  wide.GetString(L"t", t, L"");
  EXPECT_EQ(t, std::wstring(L"\u00E9"));
}

TEST(XmlDataTest, SettersToStringAndCopies) {
  XmlData xml;
  EXPECT_FALSE(xml.SetInt(L"n", 1));  // nothing loaded
  // The section "a" makes <a> current, so the setters and ToString below work on it and leave <r>
  // out.
  ASSERT_TRUE(xml.Parse("<r><a/></r>", L"a"));
  EXPECT_TRUE(xml.SetInt(L"n", -5));
  EXPECT_TRUE(xml.SetBool(L"b", true));
  EXPECT_TRUE(xml.SetString(L"s", L"x y"));
  EXPECT_TRUE(xml.SetInt(L"n", 6));  // replaced, not added
  // n was set to -5 and then to 6: it keeps its first place among the attributes and takes the new
  // value.
  EXPECT_EQ(xml.ToString(), L"<a n=\"6\" b=\"true\" s=\"x y\" />\n");
  XmlData root;
  ASSERT_TRUE(root.Parse("<r><a><b/></a></r>", L""));
  // The layout is exact: one tab for each level, a blank before "/>" and a line feed after every
  // line, the last included.
  EXPECT_EQ(root.ToString(), L"<r>\n\t<a>\n\t\t<b />\n\t</a>\n</r>\n");

  XmlData copy(root);
  EXPECT_EQ(copy.GetName(), L"XmlData");
  EXPECT_EQ(copy.GetElementName(), L"r");
  std::unique_ptr<XmlData> a(copy.CreateFromPath(L"a"));
  EXPECT_TRUE(a);
}

TEST(XmlDataTest, ASecondParseReplacesTheFirstDocument) {
  XmlData xml;
  ASSERT_TRUE(xml.Parse("<first/>", L""));
  ASSERT_TRUE(xml.Parse("<second/>", L""));
  EXPECT_EQ(xml.GetElementName(), L"second");
  // A failed Parse drops the former document as well: <second> is gone and nothing is loaded.
  EXPECT_FALSE(xml.Parse("not xml", L""));
  EXPECT_FALSE(xml.IsLoaded());
}

TEST(XmlMutableDataTest, AddChildElementBuildsFromNothing) {
  XmlMutableData xml;
  // With nothing loaded, the first call also makes an element named "root" to hold the child. Each
  // call makes the new element current, so the next one nests inside it.
  xml.AddChildElement(L"level");
  EXPECT_EQ(xml.GetElementName(), L"level");
  xml.AddChildElement(L"obj");
  EXPECT_EQ(xml.GetElementName(), L"obj");
  // Two steps up: from <obj> to <level>, then from <level> to <root>.
  ASSERT_TRUE(xml.GoToParent());
  ASSERT_TRUE(xml.GoToParent());
  EXPECT_EQ(xml.GetElementName(), L"root");
  EXPECT_EQ(xml.ToString(), L"<root>\n\t<level>\n\t\t<obj />\n\t</level>\n</root>\n");
  // Above the root element is the document node, which is no element: going
  // up from the root element answers true once, and only then false.
  EXPECT_TRUE(xml.GoToParent());
  EXPECT_EQ(xml.GetElementName(), L"");
  // The document node can't hold attributes, so the setter refuses although a document is loaded.
  EXPECT_FALSE(xml.SetInt(L"n", 1));
  EXPECT_FALSE(xml.GoToParent());
}

TEST(XmlMutableDataTest, NavigationAndRemoval) {
  XmlMutableData xml;
  ASSERT_TRUE(xml.Parse("<r><a x='1'/><b/><c/></r>", L""));
  ASSERT_TRUE(xml.GoToFirstChild());
  EXPECT_EQ(xml.GetElementName(), L"a");
  // <a> has no children. A move that fails leaves the current element where it was, here and at
  // the last sibling below.
  EXPECT_FALSE(xml.GoToFirstChild());
  EXPECT_EQ(xml.GetElementName(), L"a");
  xml.RemoveAttribute(L"x");
  std::vector<std::wstring> names;
  xml.GetAttributeNames(names);
  EXPECT_TRUE(names.empty());
  ASSERT_TRUE(xml.GoToNextSibling());
  ASSERT_TRUE(xml.GoToNextSibling());
  EXPECT_EQ(xml.GetElementName(), L"c");
  EXPECT_FALSE(xml.GoToNextSibling());
  EXPECT_EQ(xml.GetElementName(), L"c");
  EXPECT_TRUE(xml.RemoveCurrent());
  EXPECT_EQ(xml.GetElementName(), L"r");  // the parent is current now
  EXPECT_EQ(xml.ToString(), L"<r>\n\t<a />\n\t<b />\n</r>\n");
}

TEST(XmlMutableDataTest, RemovingTheNodeOfTheChildWalkEndsTheWalk) {
  XmlMutableData xml;
  ASSERT_TRUE(xml.Parse("<r><a><k/></a><b/></r>", L""));
  // The clone in first is detached; it is the position kept in xml that the removal below affects.
  std::unique_ptr<XmlData> first(xml.CreateFromChild(L""));  // the walk stands on <a>
  ASSERT_TRUE(first);
  ASSERT_TRUE(xml.GoToFirstChild());
  EXPECT_TRUE(xml.RemoveCurrent());  // removes <a>
  // <b> is still there, but the walk stood on the removed <a> and has no place left to go on from.
  EXPECT_EQ(xml.CreateFromNextChild(), nullptr);

  // A walk inside the removed subtree ends too; one elsewhere goes on.
  XmlMutableData other;
  ASSERT_TRUE(other.Parse("<r><a><k/><l/></a><b/><c/><d/></r>", L""));
  // This walk runs over the children of <a> and stands on <k>, one level below the element that is
  // removed next.
  std::unique_ptr<XmlData> k(other.CreateFromChild(L"a"));
  ASSERT_TRUE(other.GoToFirstChild());
  EXPECT_TRUE(other.RemoveCurrent());
  EXPECT_EQ(other.CreateFromNextChild(), nullptr);
  // A new walk may start after one has ended; <a> is gone, so it begins at <b>.
  std::unique_ptr<XmlData> b(other.CreateFromChild(L""));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetElementName(), L"b");
  ASSERT_TRUE(other.GoToFirstChild());   // <b>
  ASSERT_TRUE(other.GoToNextSibling());  // <c>
  // Removes <c> while the walk stands on <b>. The walk keeps its place, so its next child is <d>.
  EXPECT_TRUE(other.RemoveCurrent());
  std::unique_ptr<XmlData> next(other.CreateFromNextChild());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->GetElementName(), L"d");
  XmlMutableData clone;
  EXPECT_FALSE(clone.RemoveCurrent());  // nothing loaded
}

}  // namespace
