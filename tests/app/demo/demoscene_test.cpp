// The program's demo as it starts: the framework's singletons made in order,
// the scene built by the item factory from the content's XML, one golden
// frame of it, the sign button's click sound, and the particle effects that
// input starts (and that retire when they have played).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/demo/DemoApplication.h"
#include "app/demo/DemoEffect.h"
#include "app/demo/DemoItemFactory.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/InputScript.h"
#include "scene/core/ItemFactory.h"
#include "scene/core/ModifierFactory.h"
#include "scene/core/RootItem.h"
#include "scene/particles/ParticleEmitter.h"
#include "scene/particles/ParticleLibrary.h"
#include "scene/particles/ParticleRect.h"
#include "scene/resources/ResourceManager.h"
#include "scene/sound/SoundPlayer.h"
#include "scene/widgets/Button.h"
#include "scene/widgets/Label.h"
#include "shell/app/AppMain.h"
#include "tests/support/AppHarness.h"
#include "tests/support/GoldenImage.h"

namespace {

namespace fs = std::filesystem;
namespace script = plat::script;

class DemoSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests run in the build folder, where the build put the content.
    _content = fs::current_path();
    ASSERT_TRUE(fs::exists(_content / "xml" / "demo.xml")) << _content;
    app = CreateApplication();
    harness = std::make_unique<testsupport::AppHarness>(app);
    for (const char* folder : {"xml", "images", "sounds", "fonts"})
      fs::copy(_content / folder, fs::path(harness->Folder().Path()) / folder, fs::copy_options::recursive);
  }
  void TearDown() override {
    if (harness->App()) harness->Finish();
    // The scene, its player and its resources go before the display does;
    // the effect library holds pictures of this run's resource manager, so
    // the next test reads it again.
    ParticleLibrary::Instance().Clear();
    delete g_pSoundPlayer;
    g_pSoundPlayer = nullptr;
    delete g_pRootItem;
    g_pRootItem = nullptr;
    delete g_pResourceManager;
    g_pResourceManager = nullptr;
    delete g_pItemFactory;
    g_pItemFactory = nullptr;
    delete g_pModifierFactory;
    g_pModifierFactory = nullptr;
    harness.reset();
  }

  // The effect place of that name in the scene, or null.
  static demo::DemoEffect* Effect(const wchar_t* name) {
    Item* item = g_pRootItem ? g_pRootItem->FindDescendant(name) : nullptr;
    return item ? dynamic_cast<demo::DemoEffect*>(item) : nullptr;
  }

  // Runs frames until the place's running effects have all retired (at most
  // maxFrames); answers the most particles alive at once meanwhile.
  size_t RunUntilRetired(demo::DemoEffect& effect, int maxFrames) {
    size_t most = 0;
    for (int pass = 0; pass < maxFrames && !effect.GetRunning().empty(); ++pass) {
      for (ParticleRect* rect : effect.GetRunning())
        if (const ParticleEmitter* emitter = rect->FindEmitter(0))
          most = std::max(most, emitter->GetLiveParticles().size());
      harness->RunFrames(1);
    }
    return most;
  }

  om::Application* app = nullptr;
  std::unique_ptr<testsupport::AppHarness> harness;

 private:
  fs::path _content;
};

TEST_F(DemoSceneTest, TheSingletonsAndTheSceneFromXml) {
  ASSERT_NE(g_pRootItem, nullptr);
  ASSERT_NE(g_pResourceManager, nullptr);
  ASSERT_NE(g_pItemFactory, nullptr);
  EXPECT_TRUE(g_pItemFactory->IsA(classid::kItemFactory));
  ASSERT_NE(g_pModifierFactory, nullptr);
  ASSERT_NE(g_pSoundPlayer, nullptr);
  ASSERT_EQ(harness->Start(), 0);
  Item* title = g_pRootItem->FindDescendant(L"title");
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(title->IsA(classid::kLabel));
  EXPECT_EQ(static_cast<Label*>(title)->GetText(), L"Thornwall");
  EXPECT_NE(static_cast<Label*>(title)->GetFont(), nullptr);
  Item* sign = g_pRootItem->FindDescendant(L"sign");
  ASSERT_NE(sign, nullptr);
  ASSERT_TRUE(sign->IsA(classid::kButton));
  EXPECT_EQ(static_cast<Button*>(sign)->GetClickSound(), L"sfxClick");
  EXPECT_NE(g_pRootItem->FindDescendant(L"beetle"), nullptr);  // a demo type
  EXPECT_NE(g_pRootItem->FindDescendant(L"far4"), nullptr);    // nested
  EXPECT_FALSE(harness->Logged(L"skipped"));
  EXPECT_FALSE(harness->Logged(L"Unable to load"));
}

TEST_F(DemoSceneTest, OneGoldenFrame) {
  EXPECT_EQ(harness->RunFrames(3), 3);
  const testsupport::AppFrame frame = harness->Frame();
  ASSERT_EQ(frame.width, 800);
  ASSERT_EQ(frame.height, 600);
  std::string message;
  EXPECT_TRUE(testsupport::MatchesGolden(frame, "demo_scene", &message)) << message;
}

TEST_F(DemoSceneTest, TheSignPlaysTheClickSound) {
  ASSERT_EQ(harness->Start(), 0);
  EXPECT_FALSE(g_pSoundPlayer->AnyBusy());
  script::Frames(1);
  script::Click(script::Button::Left, 400, 96);
  bool played = false;
  for (int pass = 0; pass < 6 && !played; ++pass) {
    harness->RunFrames(1);
    played = g_pSoundPlayer->AnyBusy();
  }
  const std::wstring log = harness->Log();
  EXPECT_TRUE(played) << std::string(log.begin(), log.end());
  EXPECT_EQ(g_pSoundPlayer->GetParent(), g_pRootItem);
}

TEST_F(DemoSceneTest, TheBeetleHopsOnEveryClickThroughItsScript) {
  ASSERT_EQ(harness->Start(), 0);
  Item* beetle = g_pRootItem->FindDescendant(L"beetle");
  ASSERT_NE(beetle, nullptr);
  script::Frames(1);
  script::Click(script::Button::Left, 400, 380);
  int32_t highest = beetle->GetY();
  for (int pass = 0; pass < 60; ++pass) {
    harness->RunFrames(1);
    highest = std::min(highest, beetle->GetY());
  }
  EXPECT_EQ(highest, 330);
  EXPECT_EQ(beetle->GetPosition(), om::Point(400, 380));
  EXPECT_EQ(beetle->FindChild(L"xml/demo.xml:hop"), nullptr);  // the script ended
  EXPECT_FALSE(harness->Logged(L"no script"));
}

TEST_F(DemoSceneTest, TheSignSparklesAtItsClickAndTheSparklesRetire) {
  ASSERT_EQ(harness->Start(), 0);
  EXPECT_TRUE(ParticleLibrary::Instance().IsLoaded());
  EXPECT_EQ(ParticleLibrary::Instance().GetTemplate(2)->poolSize, 120);  // from xml/Particles.xml
  demo::DemoEffect* sparkles = Effect(L"signSparkles");
  ASSERT_NE(sparkles, nullptr);
  EXPECT_EQ(sparkles->GetEffectId(), 2);
  // Still until input: nothing runs however long the scene stands.
  harness->RunFrames(30);
  EXPECT_EQ(sparkles->GetStarts(), 0);
  EXPECT_TRUE(sparkles->GetRunning().empty());

  script::Click(script::Button::Left, 400, 96);
  for (int pass = 0; pass < 6 && sparkles->GetStarts() == 0; ++pass) harness->RunFrames(1);
  ASSERT_EQ(sparkles->GetStarts(), 1);
  ASSERT_EQ(sparkles->GetRunning().size(), 1u);
  ParticleRect* rect = sparkles->GetRunning().front();
  EXPECT_EQ(rect->GetParent(), sparkles);
  // The effect plays 1.2 s and its last sparkles live under a second more.
  EXPECT_GT(RunUntilRetired(*sparkles, 240), 10u);
  EXPECT_TRUE(sparkles->GetRunning().empty());
  EXPECT_EQ(sparkles->GetChildren().count, 0);
  EXPECT_EQ(sparkles->GetStarts(), 1);
}

TEST_F(DemoSceneTest, QuickClicksOverlapAndTheSpaceKeyStartsSparklesToo) {
  ASSERT_EQ(harness->Start(), 0);
  demo::DemoEffect* sparkles = Effect(L"signSparkles");
  ASSERT_NE(sparkles, nullptr);
  script::Frames(1);
  script::Click(script::Button::Left, 400, 96);
  script::Frames(10);
  script::KeyDown(plat::KEY_SPACE, L' ');
  script::Frames(1);
  script::KeyUp(plat::KEY_SPACE);
  size_t most = 0;
  for (int pass = 0; pass < 20; ++pass) {
    harness->RunFrames(1);
    most = std::max(most, sparkles->GetRunning().size());
  }
  EXPECT_EQ(sparkles->GetStarts(), 2);
  EXPECT_EQ(most, 2u);
  RunUntilRetired(*sparkles, 300);
  EXPECT_TRUE(sparkles->GetRunning().empty());
}

TEST_F(DemoSceneTest, TheBeetleRaisesAPuffOfDustWhereItLands) {
  ASSERT_EQ(harness->Start(), 0);
  demo::DemoEffect* dust = Effect(L"landingDust");
  Item* beetle = g_pRootItem->FindDescendant(L"beetle");
  ASSERT_NE(dust, nullptr);
  ASSERT_NE(beetle, nullptr);
  script::Frames(1);
  script::Click(script::Button::Left, 400, 380);
  // No dust while the beetle is in the air.
  int pass = 0;
  for (; pass < 60 && dust->GetStarts() == 0; ++pass) {
    harness->RunFrames(1);
    if (dust->GetStarts() == 0) {
      EXPECT_EQ(dust->GetChildren().count, 0);
    }
  }
  ASSERT_EQ(dust->GetStarts(), 1);
  EXPECT_EQ(beetle->GetPosition(), om::Point(400, 380));  // landed
  EXPECT_GT(pass, 20);  // up 220 ms and down 260 ms at 16 ms a frame
  EXPECT_GT(RunUntilRetired(*dust, 120), 5u);
  EXPECT_TRUE(dust->GetRunning().empty());
  EXPECT_EQ(dust->GetChildren().count, 0);
  EXPECT_FALSE(harness->Logged(L"Cue target not found"));
}

}  // namespace
