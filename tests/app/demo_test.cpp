// The scene demo (app/demo/), kept as a fixture of the scene framework: its
// whole scene is built from xml/demo.xml and drawn through the shell's real
// main loop, headless.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/demo/DemoApplication.h"
#include "platform/system/Files.h"
#include "scene/core/RootItem.h"
#include "scene/core/VarnModifierFactory.h"
#include "scene/resources/ResourceManager.h"
#include "shell/app/AppMain.h"
#include "tests/support/AppHarness.h"

namespace {

TEST(DemoScene, BuildsItsSceneFromXmlAndDrawsIt) {
  namespace fs = std::filesystem;
  testsupport::AppHarness h(
      [] {
        const fs::path source(plat::GetModuleDirectory());
        for (const char* sub : {"xml", "images", "sounds", "fonts"}) {
          std::error_code error;
          fs::copy(source / sub, fs::current_path() / sub, fs::copy_options::recursive, error);
        }
        return CreateApplication();
      },
      testsupport::AppHarness::Settings());
  h.RunFrames(3);
  ASSERT_NE(g_pRootItem, nullptr);
  EXPECT_NE(g_pRootItem->FindDescendant(L"meadow"), nullptr);
  EXPECT_NE(g_pRootItem->FindDescendant(L"walker3"), nullptr);
  const testsupport::AppFrame frame = h.Frame();
  ASSERT_FALSE(frame.Empty());
  EXPECT_FALSE(frame.IsUniform(frame.At(0, 0)));
  h.Finish();
  g_pRootItem->RemoveFromScene(false);
  delete g_pRootItem;
  g_pRootItem = nullptr;
  delete g_pResourceManager;
  g_pResourceManager = nullptr;
  delete g_pModifierFactory;
  g_pModifierFactory = nullptr;
}

}  // namespace
