#pragma once
// The scene fixture (virtual clock, active root, modifier factory, debug
// output in `log`) over a headless 800 x 600 display that is om::g_display,
// with a fresh resource manager in g_pResourceManager. Header-only, so that
// the support library stays below the scene.
#include "tests/support/DisplayFixture.h"
#include "tests/support/ResourceManagerFixture.h"
#include "tests/support/SceneClockFixture.h"

namespace testsupport {

class SceneResourcesFixture : public ResourceManagerOn<DisplayOn<SceneClockFixtureOn<DisplayFixture>>> {};

}  // namespace testsupport
