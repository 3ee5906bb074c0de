#pragma once
// The scene fixture (virtual clock, active root, modifier factory, debug
// output in `log`) over a headless 800 x 600 display that is om::g_display,
// with a fresh resource manager in g_pResourceManager. Header-only, so that
// the support library stays below the scene.
#include <memory>

#include "scene/resources/ResourceManager.h"
#include "shell/display/Display.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/SceneClockFixture.h"

namespace testsupport {

class SceneResourcesFixture : public SceneClockFixtureOn<DisplayFixture> {
 protected:
  void SetUp() override {
    SceneClockFixtureOn::SetUp();
    Make(800, 600);
    _savedDisplay = om::g_display;
    om::g_display = display.get();
    _savedManager = g_pResourceManager;
    manager = std::make_unique<ResourceManager>();
    g_pResourceManager = manager.get();
  }
  void TearDown() override {
    manager.reset();
    g_pResourceManager = _savedManager;
    om::g_display = _savedDisplay;
    SceneClockFixtureOn::TearDown();
  }

  std::unique_ptr<ResourceManager> manager;

 private:
  om::Display* _savedDisplay = nullptr;
  ResourceManager* _savedManager = nullptr;
};

}  // namespace testsupport
