#include "scene/resources/ResFont.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/system/Files.h"
#include "scene/resources/ResourceManager.h"
#include "shell/fonts/Font.h"
#include "tests/support/ResourceManagerFixture.h"
#include "tests/support/TrueTypeFixtures.h"

using namespace testsupport;

namespace {

class ResFontTest : public ResourceManagerFixture {
 protected:
  void SetUp() override {
    ResourceManagerFixture::SetUp();
    ASSERT_TRUE(WriteBytes(work.File("Sans.ttf"), ReadBytes(kDejaVuSans)));
    ASSERT_TRUE(plat::MakeDirectory(work.File("fonts")));
  }
};

TEST_F(ResFontTest, ListedFontsBuildTheirPagesUnderTheirId) {
  ASSERT_TRUE(work.Write("fonts.xml",
                         "<r><font id='fntBig' file='sans.ttf' size='20' bold='yes' preload='yes' perm='1'/>"
                         "<font id='fntLazy' file='sans.ttf' size='12'/>"
                         "<font id='fntGone' file='gone.ttf' size='12'/>"
                         "<font id='../escape' file='sans.ttf' size='12'/></r>"));
  manager->LoadResourceList(L"fonts.xml");
  EXPECT_TRUE(manager->IsResourceLoaded(L"fntBig"));  // preloaded while the list was read
  EXPECT_FALSE(manager->IsResourceLoaded(L"fntLazy"));
  ResFont* big = manager->LoadFont(L"fntBig");
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(big->IsPerm());
  EXPECT_EQ(big->GetSize(), 20);
  EXPECT_EQ(big->GetFontFile(), L"sans.ttf");
  ASSERT_NE(big->GetFont(), nullptr);
  EXPECT_EQ(big->GetData(), big->GetFont());
  EXPECT_TRUE(big->GetFont()->IsLoaded());
  EXPECT_EQ(big->GetFont()->GetLineHeight(), 20);
  EXPECT_TRUE(work.Exists("fonts/fntBig.dds"));
  EXPECT_TRUE(work.Exists("fonts/fntBig.map"));
  ResFont* lazy = manager->LoadFont(L"fntLazy");
  ASSERT_NE(lazy, nullptr);
  EXPECT_FALSE(lazy->IsPerm());
  EXPECT_EQ(manager->LoadFont(L"fntLazy"), lazy);
  // Fonts that do not load are not kept, without a message of the manager's own.
  log.clear();
  EXPECT_EQ(manager->LoadFont(L"fntGone"), nullptr);
  EXPECT_EQ(manager->LoadFont(L"../escape"), nullptr);
  EXPECT_EQ(manager->LoadFont(L"undeclared"), nullptr);
  EXPECT_EQ(log.find(L"ResourceManager::"), std::wstring::npos) << log;
  EXPECT_EQ(manager->GetLoadedCount(), 2);
  manager->ReleaseAll(false);
  EXPECT_TRUE(manager->IsResourceLoaded(L"fntBig"));
  EXPECT_FALSE(manager->IsResourceLoaded(L"fntLazy"));
}

TEST_F(ResFontTest, CreateFontMakesANewUnlistedFontEveryCall) {
  EXPECT_EQ(manager->CreateFont(L"gone.ttf", 14, false, false, false), nullptr);
  EXPECT_EQ(manager->GetLoadedCount(), 0);
  ResFont* first = manager->CreateFont(L"sans.ttf", 14, false, false, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetId(), L"sans.ttf_14_00");
  EXPECT_TRUE(first->GetFont()->IsLoaded());
  EXPECT_EQ(first->GetFont()->GetName(), L"");  // built before it had its id
  ResFont* second = manager->CreateFont(L"sans.ttf", 14, false, false, false);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(manager->GetLoadedCount(), 2);
  EXPECT_EQ(manager->LoadFont(L"sans.ttf_14_00"), first);  // found, never declared
  // Every such font is built under the empty name, so they share the page
  // files fonts/.dds and fonts/.map: once they exist, any later one loads them,
  // whatever its own TrueType file.
  EXPECT_TRUE(work.Exists("fonts/.dds"));
  ResFont* third = manager->CreateFont(L"gone.ttf", 14, false, false, false);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetId(), L"gone.ttf_14_00");
}

}  // namespace
