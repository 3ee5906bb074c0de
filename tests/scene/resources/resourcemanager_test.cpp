/*
 * Exercises the resource manager's lists: string defines, declarations read from XML lists, and
 * loaded resources. Most tests write a small list to a temporary folder, load it and look entries
 * up by id. Others append counting test resources directly to check which get deleted, and how
 * often. Duplicates are kept, but a lookup answers the first, so counts and lookups are checked
 * separately. The last tests run the manager from a second thread, once to stop a load and once to
 * read while the lists grow.
 */
#include "scene/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "scene/resources/Res.h"
#include "scene/resources/ResXml.h"
#include "scene/resources/XmlData.h"
#include "shell/util/Thread.h"
#include "tests/support/TempDir.h"

using testsupport::ScopedChdir;
using testsupport::TempDir;

namespace {

// Exposes the append step so that tests can register resources of their own.
class TestManager : public ResourceManager {
 public:
  // Returns what AppendLoaded returns. The tests use it to put in resources that no list declares
  // and no file backs.
  Res* Append(Res* res) { return AppendLoaded(res, classid::kBase); }
};

// A resource that counts its deletions and may release another one while it is
// deleted (a destructor that changes the list being walked).
class TestRes : public Res {
 public:
  TestRes(const std::wstring& id, int* deletions, bool perm = false) : _deletions(deletions) {
    SetId(id);
    SetPerm(perm);
  }
  // Counts first, then calls back into the manager, so a release can start while another is still
  // under way.
  ~TestRes() override {
    ++*_deletions;
    if (_alsoRelease && _manager) _manager->Release(_alsoRelease);
  }
  int* _deletions;
  ResourceManager* _manager = nullptr;
  Res* _alsoRelease = nullptr;
};

// Makes the fixture's manager the global one for the length of a test and puts the former one back
// afterwards, so that code reaching for g_pResourceManager meets the manager under test.
class ResourceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _saved = g_pResourceManager;
    g_pResourceManager = &_manager;
  }
  void TearDown() override { g_pResourceManager = _saved; }

  void WriteList(const std::string& name, const std::string& xml) {
    ASSERT_TRUE(_dir.Write(name, xml));
  }

  // Must stay above _cd, whose initialiser reads the path. Members are built in the order they are
  // declared.
  TempDir _dir;
  ScopedChdir _cd{_dir.Path()};
  TestManager _manager;
  ResourceManager* _saved = nullptr;
};

TEST_F(ResourceManagerTest, StringDefinesFirstDefinitionWins) {
  WriteList("Cfg/Strings.xml",
            "<all><defines>"
            "<string id='a' value='first'/><string id='a' value='second'/>"
            "<string id='b' value='#a'/><string id='' value='no id'/>"
            "<string id='empty' value=''/><string id='late' value='#later'/>"
            "<string id='later' value='x'/>"
            "</defines></all>");
  // The part after the colon picks the section to read. The path differs from the written file in
  // letter case and separator, which must not matter.
  EXPECT_TRUE(_manager.LoadResourceList(L"cfg\\strings.XML:defines"));
  // All seven entries are stored, the second a included; only the lookup prefers the first.
  EXPECT_EQ(_manager.GetStringCount(), 7);
  struct Case {
    const wchar_t* id;
    std::wstring expected;
  } cases[] = {
      {L"a", L"first"},      // the first of two definitions
      {L"b", L"first"},      // a value that names an earlier define
      {L"", L"no id"},       // the empty id is an id like any other
      {L"empty", L""},       // an empty value is stored as empty
      {L"late", L""},        // a define of one read later is empty when read
      {L"unknown", L"dflt"}, // no entry: the default
  };
  // References are resolved once, while the list is read. That is why b has a value and late does
  // not, even though later is defined by now.
  for (const Case& c : cases) EXPECT_EQ(_manager.GetString(c.id, L"dflt"), c.expected) << c.id;
  EXPECT_EQ(_manager.ResolveString(L"#a"), L"first");
  EXPECT_EQ(_manager.ResolveString(L"#"), L"no id");
  EXPECT_EQ(_manager.ResolveString(L"#unknown"), L"");
  // Only text that begins with # is a reference; a # further in is left as it is.
  EXPECT_EQ(_manager.ResolveString(L"plain #a"), L"plain #a");
}

TEST_F(ResourceManagerTest, ListEntriesBecomeDeclarations) {
  WriteList("res.xml",
            "<r>"
            "<image id='img' file='a.png' loops='2' cels='4' colorKey='yes' alphaSrc='a_mask.png'/>"
            "<image id='img' file='second.png'/>"
            "<image id='plain' file='p.png'/>"
            "<sound id='snd' file='s.wav' group='3' memory='yes'/>"
            "<font id='fnt' file='f.ttf' size='14' bold='yes'/>"
            "<string id='dir' value='images/'/>"
            "<image id='defined' file='#dir'/>"
            "<unknown id='u' file='u'/><!-- comment -->text"
            "</r>");
  EXPECT_TRUE(_manager.LoadResourceList(L"res.xml:nothere"));  // missing section: the root's entries
  ResID d;
  ASSERT_TRUE(_manager.FindDeclared(L"img", d));
  EXPECT_EQ(d.kind, L"IMAGE");
  EXPECT_EQ(d.file, L"a.png");  // the first declaration wins
  EXPECT_EQ(d.perm, L"no");
  // For images the slots hold loops, cels and the alpha source, in that order. Code that reads
  // them by index depends on it.
  EXPECT_EQ(d.params[0], L"2");
  EXPECT_EQ(d.params[1], L"4");
  EXPECT_EQ(d.params[2], L"a_mask.png");
  EXPECT_EQ(d.params[3], L"no");
  ASSERT_TRUE(_manager.FindDeclared(L"plain", d));
  // Loops and cels left out of the entry are declared as 1.
  EXPECT_EQ(d.params[0], L"1");
  EXPECT_EQ(d.params[1], L"1");
  EXPECT_EQ(d.params[2], L"");
  ASSERT_TRUE(_manager.FindDeclared(L"snd", d));
  EXPECT_EQ(d.kind, L"SOUND");
  EXPECT_EQ(d.params[0], L"3");
  EXPECT_EQ(d.params[1], L"no");
  EXPECT_EQ(d.params[2], L"yes");
  ASSERT_TRUE(_manager.FindDeclared(L"fnt", d));
  EXPECT_EQ(d.kind, L"FONT");
  EXPECT_EQ(d.params[0], L"f.ttf");
  EXPECT_EQ(d.params[1], L"14");
  EXPECT_EQ(d.params[2], L"yes");
  EXPECT_EQ(d.params[3], L"no");
  EXPECT_EQ(d.params[4], L"no");
  ASSERT_TRUE(_manager.FindDeclared(L"defined", d));
  // The reference to dir works because the string entry stands earlier in the same list.
  EXPECT_EQ(d.file, L"images/");
  EXPECT_FALSE(_manager.FindDeclared(L"u", d));
  // Both img entries count, along with plain, snd, fnt and defined. Strings, unknown elements,
  // comments and loose text add no declaration.
  EXPECT_EQ(_manager.GetDeclaredCount(), 6);
  // Reading the list again declares everything again; the first still wins.
  EXPECT_TRUE(_manager.LoadResourceList(L"res.xml"));
  EXPECT_EQ(_manager.GetDeclaredCount(), 12);
  ASSERT_TRUE(_manager.FindDeclared(L"img", d));
  EXPECT_EQ(d.file, L"a.png");
  // A list that cannot be read has no entries, and still answers true.
  EXPECT_TRUE(_manager.LoadResourceList(L"missing.xml:x"));
  // The true answer therefore does not tell whether the file was there; only the unchanged count
  // shows that nothing was read.
  EXPECT_EQ(_manager.GetDeclaredCount(), 12);
}

TEST_F(ResourceManagerTest, XmlResourcesAreOpenedOnceAndStayRegisteredWhenMissing) {
  WriteList("Xml/Menus.XML", "<menus><HUD a='1'/></menus>");
  WriteList("list.xml", "<r><xmldata id='xml\\menus.xml:HUD' preload='no'/><xmldata id='gone.xml:x'/></r>");
  _manager.LoadResourceList(L"list.xml");
  // The entry says preload='no', yet the XML resource is loaded as soon as the list has been read.
  EXPECT_TRUE(_manager.IsResourceLoaded(L"xml\\menus.xml:HUD"));
  XmlData* hud = _manager.LoadXml(L"xml\\menus.xml:HUD");
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->GetElementName(), L"HUD");
  XmlData* gone = _manager.LoadXml(L"gone.xml:x");
  ASSERT_NE(gone, nullptr);
  // A missing file still yields a registered object, so callers have to ask IsLoaded and not rely
  // on a null check.
  EXPECT_FALSE(gone->IsLoaded());
  EXPECT_EQ(_manager.LoadXml(L"gone.xml:x"), gone);
  EXPECT_EQ(_manager.GetLoadedCount(), 2);
  ResID d;
  ASSERT_TRUE(_manager.FindDeclared(L"gone.xml:x", d));
  EXPECT_EQ(d.kind, L"XML");
  EXPECT_EQ(d.file, L"gone.xml:x");
  // A released resource is read again on the next request.
  _manager.Release(_manager.FindLoaded(L"gone.xml:x"));
  EXPECT_FALSE(_manager.IsResourceLoaded(L"gone.xml:x"));
  // Releasing drops the loaded object but keeps its declaration.
  EXPECT_EQ(_manager.GetDeclaredCount(), 2);
  EXPECT_NE(_manager.LoadXml(L"gone.xml:x"), nullptr);
  EXPECT_EQ(_manager.GetDeclaredCount(), 2);  // declared once
}

TEST_F(ResourceManagerTest, MakeUniqueIdCopiesTheDeclarationUnderTheFirstFreeSuffix) {
  WriteList("l.xml", "<r><image id='tree' file='t.png' cels='3' perm='yes'/><image id='tree-1' file='x.png'/></r>");
  _manager.LoadResourceList(L"l.xml");
  // The suffix -1 is taken by a declared image, so the search moves on to -2.
  EXPECT_EQ(_manager.MakeUniqueId(L"tree"), L"tree-2");
  ResID d;
  ASSERT_TRUE(_manager.FindDeclared(L"tree-2", d));
  EXPECT_EQ(d.file, L"t.png");
  EXPECT_EQ(d.params[1], L"3");
  EXPECT_EQ(d.perm, L"yes");
  // The first call declared tree-2 itself, so asking again has to go one further.
  EXPECT_EQ(_manager.MakeUniqueId(L"tree"), L"tree-3");
  EXPECT_EQ(_manager.MakeUniqueId(L"nothere"), L"");
}

TEST_F(ResourceManagerTest, ReleaseAllKeepsPermanentOnesInOnePass) {
  int deletions = 0;
  // The pointer is kept because this resource survives the first ReleaseAll and is used again
  // below.
  TestRes* keep1 = new TestRes(L"k1", &deletions, true);
  _manager.Append(new TestRes(L"a", &deletions));
  _manager.Append(new TestRes(L"b", &deletions));
  _manager.Append(keep1);
  _manager.Append(new TestRes(L"c", &deletions));
  _manager.Append(new TestRes(L"d", &deletions));
  _manager.Append(new TestRes(L"k2", &deletions, true));
  _manager.ReleaseAll(false);
  // The temporary ones stand in pairs, a, b and c, d, around a permanent one. A walk that skipped
  // the entry after each removal would leave some of them behind.
  EXPECT_EQ(deletions, 4);
  EXPECT_EQ(_manager.GetLoadedCount(), 2);
  EXPECT_TRUE(_manager.IsResourceLoaded(L"k1"));
  EXPECT_TRUE(_manager.IsResourceLoaded(L"k2"));
  _manager.ReleaseUnlessPerm(keep1);
  EXPECT_TRUE(_manager.IsResourceLoaded(L"k1"));
  _manager.ReleaseAll(true);
  // The total rises from 4 to 6 because true removes the two permanent ones as well.
  EXPECT_EQ(deletions, 6);
  EXPECT_EQ(_manager.GetLoadedCount(), 0);
}

TEST_F(ResourceManagerTest, ReleasesSurviveListChangesAndRepeats) {
  int deletions = 0;
  TestRes* first = new TestRes(L"first", &deletions);
  TestRes* second = new TestRes(L"second", &deletions);
  TestRes* third = new TestRes(L"third", &deletions);
  // Deleting the first releases the third, further down the list being walked.
  first->_manager = &_manager;
  // Set before the walk starts, so deleting the first entry takes away one that the walk has not
  // reached yet.
  first->_alsoRelease = third;
  _manager.Append(first);
  _manager.Append(second);
  _manager.Append(third);
  _manager.ReleaseAll(true);
  // Exactly three means that third was deleted by the nested release and not a second time by the
  // walk.
  EXPECT_EQ(deletions, 3);
  EXPECT_EQ(_manager.GetLoadedCount(), 0);

  TestRes* once = new TestRes(L"once", &deletions);
  _manager.Append(once);
  _manager.Release(once);
  EXPECT_EQ(deletions, 4);
  // The object is gone by now, so Release has to decide by looking for the pointer in its list,
  // without reading through it.
  _manager.Release(once);  // released already: left alone, not deleted twice
  _manager.Release(nullptr);
  EXPECT_EQ(deletions, 4);
}

TEST_F(ResourceManagerTest, FindLoadedTellsKindsApart) {
  int deletions = 0;
  _manager.Append(new TestRes(L"same", &deletions));
  EXPECT_NE(_manager.FindLoaded(L"same"), nullptr);
  // The same id is found as a plain resource but not as an image, so the kind takes part in the
  // match.
  EXPECT_NE(_manager.FindLoaded(L"same", classid::kRes), nullptr);
  EXPECT_EQ(_manager.FindLoaded(L"same", classid::kResAnim), nullptr);
  EXPECT_EQ(_manager.FindLoaded(L"other"), nullptr);
}

// The loading thread appends strings, declarations and XML resources while the
// main thread looks them up; the lists grow (and move) many times meanwhile.
// A loader thread asked to stop ends a list between two entries.
class ListThread : public om::Thread {
 public:
  ListThread(ResourceManager& m, std::atomic<bool>& go) : _m(m), _go(go) {}
  // Waits for go before reading anything, which gives the test time to place its stop request
  // ahead of the first entry.
  int32_t Run() override {
    while (!_go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    answer = _m.LoadResourceList(L"list.xml");
    return 0;
  }
  // Starts as true so that only the answer of LoadResourceList itself can turn it false.
  std::atomic<bool> answer{true};

 private:
  ResourceManager& _m;
  std::atomic<bool>& _go;
};

TEST_F(ResourceManagerTest, AStoppedLoadingThreadEndsTheListBetweenEntries) {
  WriteList("list.xml", "<r><string id='a' value='1'/><string id='b' value='2'/></r>");
  std::atomic<bool> go{false};
  ListThread thread(_manager, go);
  ASSERT_NE(thread.Start(), nullptr);
  // The request has to come before go is set. The other way round, the thread could read one or
  // both entries first and the count of 0 would depend on timing.
  plat::RequestStop(thread.GetHandle());
  go = true;
  ASSERT_TRUE(thread.Stop(5000));
  EXPECT_FALSE(thread.answer);
  EXPECT_EQ(_manager.GetStringCount(), 0);
  // On the main thread the list is read whole.
  EXPECT_TRUE(_manager.LoadResourceList(L"list.xml"));
  EXPECT_EQ(_manager.GetStringCount(), 2);
}

TEST_F(ResourceManagerTest, ListsStayConsistentWhileAnotherThreadLoads) {
  std::string list = "<r>";
  // Each round declares 400 strings and 400 images, and three rounds make 1200 of each, because
  // repeats are kept.
  for (int i = 0; i < 400; ++i) {
    list += "<string id='s" + std::to_string(i) + "' value='v" + std::to_string(i) + "'/>";
    list += "<image id='i" + std::to_string(i) + "' file='none.png'/>";
  }
  list += "</r>";
  WriteList("big.xml", list);
  WriteList("x.xml", "<r><a/></r>");
  std::atomic<bool> done{false};
  std::thread loader([&] {
    for (int round = 0; round < 3; ++round) {
      _manager.LoadResourceList(L"big.xml");
      // The number runs from 0 to 299 over the three rounds, so every request has a new id and
      // makes the loaded list grow.
      for (int i = 0; i < 100; ++i) _manager.LoadXml(L"x.xml:a" + std::to_wstring(round * 100 + i));
    }
    done = true;
  });
  int64_t found = 0;
  while (!done) {
    // What these lookups find depends on how far the loader has come, so the results are only
    // added up. The point is that they run while the lists change.
    found += _manager.GetString(L"s399", L"").size();
    _manager.ResolveString(L"#s10");
    ResID d;
    found += _manager.FindDeclared(L"i200", d) ? 1 : 0;
    found += _manager.IsResourceLoaded(L"x.xml:a50") ? 1 : 0;
    XmlData* xml = _manager.LoadXml(L"x.xml:a");
    EXPECT_NE(xml, nullptr);
  }
  loader.join();
  // The loader may finish before the loop above runs even once. Asking here makes sure this
  // reference is in the counts below.
  _manager.LoadXml(L"x.xml:a");
  EXPECT_EQ(_manager.GetString(L"s399", L""), L"v399");
  EXPECT_EQ(_manager.GetStringCount(), 1200);
  EXPECT_EQ(_manager.GetDeclaredCount(), 1200 + 301);  // images, then one XML declaration per reference
  // The loader's 300 references plus x.xml:a, which adds one entry however often the main thread
  // asks for it.
  EXPECT_EQ(_manager.GetLoadedCount(), 301);
  EXPECT_GE(found, 0);
}

}  // namespace
