#pragma once
// A test base for code that loads resources: a headless 800 x 600 display as
// the shell's display, a fresh resource manager as the scene's, and a
// temporary working folder for the files the test writes. The globals it
// replaces are put back afterwards.
#include <memory>

#include "scene/resources/ResourceManager.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TempDir.h"

namespace testsupport {

class ResourceManagerFixture : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    Make(800, 600);
    _savedDisplay = om::g_display;
    om::g_display = display.get();
    _savedManager = g_pResourceManager;
    manager = std::make_unique<ResourceManager>();
    g_pResourceManager = manager.get();
    _chdir = std::make_unique<ScopedChdir>(work.Path());
  }
  void TearDown() override {
    _chdir.reset();
    manager.reset();
    g_pResourceManager = _savedManager;
    om::g_display = _savedDisplay;
    DisplayFixture::TearDown();
  }

  TempDir work;  // the working folder during the test
  std::unique_ptr<ResourceManager> manager;

 private:
  std::unique_ptr<ScopedChdir> _chdir;
  ResourceManager* _savedManager = nullptr;
  om::Display* _savedDisplay = nullptr;
};

}  // namespace testsupport
