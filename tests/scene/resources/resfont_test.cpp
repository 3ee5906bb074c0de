#include "scene/resources/ResFont.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/system/Files.h"
#include "scene/resources/ResourceManager.h"
#include "shell/fonts/Font.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrueTypeFixtures.h"

using namespace testsupport;

namespace {

class ResFontTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    ASSERT_TRUE(WriteBytes(_dir.File("Sans.ttf"), ReadBytes(kDejaVuSans)));
    ASSERT_TRUE(plat::MakeDirectory(_dir.File("fonts")));
    _cd = std::make_unique<ScopedChdir>(_dir.Path());
    Make(800, 600);
    _savedDisplay = om::g_display;
    om::g_display = display.get();
    _savedManager = g_pResourceManager;
    _manager = std::make_unique<ResourceManager>();
    g_pResourceManager = _manager.get();
  }
  void TearDown() override {
    _manager.reset();
    g_pResourceManager = _savedManager;
    om::g_display = _savedDisplay;
    _cd.reset();
    DisplayFixture::TearDown();
  }

  TempDir _dir;
  std::unique_ptr<ScopedChdir> _cd;
  std::unique_ptr<ResourceManager> _manager;
  ResourceManager* _savedManager = nullptr;
  om::Display* _savedDisplay = nullptr;
};

TEST_F(ResFontTest, ListedFontsBuildTheirPagesUnderTheirId) {
  ASSERT_TRUE(_dir.Write("fonts.xml",
                         "<r><font id='fntBig' file='sans.ttf' size='20' bold='yes' preload='yes' perm='1'/>"
                         "<font id='fntLazy' file='sans.ttf' size='12'/>"
                         "<font id='fntGone' file='gone.ttf' size='12'/>"
                         "<font id='../escape' file='sans.ttf' size='12'/></r>"));
  _manager->LoadResourceList(L"fonts.xml");
  EXPECT_TRUE(_manager->IsResourceLoaded(L"fntBig"));  // preloaded while the list was read
  EXPECT_FALSE(_manager->IsResourceLoaded(L"fntLazy"));
  ResFont* big = _manager->LoadFont(L"fntBig");
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(big->IsPerm());
  EXPECT_EQ(big->GetSize(), 20);
  EXPECT_EQ(big->GetFontFile(), L"sans.ttf");
  ASSERT_NE(big->GetFont(), nullptr);
  EXPECT_EQ(big->GetData(), big->GetFont());
  EXPECT_TRUE(big->GetFont()->IsLoaded());
  EXPECT_EQ(big->GetFont()->GetLineHeight(), 20);
  EXPECT_TRUE(_dir.Exists("fonts/fntBig.dds"));
  EXPECT_TRUE(_dir.Exists("fonts/fntBig.map"));
  ResFont* lazy = _manager->LoadFont(L"fntLazy");
  ASSERT_NE(lazy, nullptr);
  EXPECT_FALSE(lazy->IsPerm());
  EXPECT_EQ(_manager->LoadFont(L"fntLazy"), lazy);
  // Fonts that do not load are not kept, without a message of the manager's own.
  log.clear();
  EXPECT_EQ(_manager->LoadFont(L"fntGone"), nullptr);
  EXPECT_EQ(_manager->LoadFont(L"../escape"), nullptr);
  EXPECT_EQ(_manager->LoadFont(L"undeclared"), nullptr);
  EXPECT_EQ(log.find(L"ResourceManager::"), std::wstring::npos) << log;
  EXPECT_EQ(_manager->GetLoadedCount(), 2);
  _manager->ReleaseAll(false);
  EXPECT_TRUE(_manager->IsResourceLoaded(L"fntBig"));
  EXPECT_FALSE(_manager->IsResourceLoaded(L"fntLazy"));
}

TEST_F(ResFontTest, CreateFontMakesANewUnlistedFontEveryCall) {
  EXPECT_EQ(_manager->CreateFont(L"gone.ttf", 14, false, false, false), nullptr);
  EXPECT_EQ(_manager->GetLoadedCount(), 0);
  ResFont* first = _manager->CreateFont(L"sans.ttf", 14, false, false, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetId(), L"sans.ttf_14_00");
  EXPECT_TRUE(first->GetFont()->IsLoaded());
  EXPECT_EQ(first->GetFont()->GetName(), L"");  // built before it had its id
  ResFont* second = _manager->CreateFont(L"sans.ttf", 14, false, false, false);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(_manager->GetLoadedCount(), 2);
  EXPECT_EQ(_manager->LoadFont(L"sans.ttf_14_00"), first);  // found, never declared
  // Every such font is built under the empty name, so they share the page
  // files fonts/.dds and fonts/.map: once they exist, any later one loads them,
  // whatever its own TrueType file.
  EXPECT_TRUE(_dir.Exists("fonts/.dds"));
  ResFont* third = _manager->CreateFont(L"gone.ttf", 14, false, false, false);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetId(), L"gone.ttf_14_00");
}

}  // namespace
