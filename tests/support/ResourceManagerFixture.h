#pragma once
// Test bases for code that loads resources. ResourceManagerOn<T> puts a fresh
// resource manager, `manager`, in g_pResourceManager on the fixture T;
// DisplayOn<T> makes T's headless display (T is DisplayFixture or a fixture
// built on it) 800 x 600 and puts it in om::g_display. ResourceManagerFixture
// is both on the display fixture, in a temporary working folder for the files
// the test writes. The globals they replace are put back afterwards.
// Header-only, so that the support library stays below the scene.
#include <memory>

#include "scene/resources/ResourceManager.h"
#include "shell/display/Display.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TempDir.h"

namespace testsupport {

template <class TestBase>
class DisplayOn : public TestBase {
 protected:
  void SetUp() override {
    TestBase::SetUp();
    this->Make(800, 600);
    _savedDisplay = om::g_display;
    om::g_display = this->display.get();
  }
  void TearDown() override {
    om::g_display = _savedDisplay;
    TestBase::TearDown();
  }

 private:
  om::Display* _savedDisplay = nullptr;
};

template <class TestBase>
class ResourceManagerOn : public TestBase {
 protected:
  void SetUp() override {
    TestBase::SetUp();
    _savedManager = g_pResourceManager;
    manager = std::make_unique<ResourceManager>();
    g_pResourceManager = manager.get();
  }
  void TearDown() override {
    manager.reset();
    g_pResourceManager = _savedManager;
    TestBase::TearDown();
  }

  std::unique_ptr<ResourceManager> manager;

 private:
  ResourceManager* _savedManager = nullptr;
};

class ResourceManagerFixture : public ResourceManagerOn<DisplayOn<DisplayFixture>> {
 protected:
  void SetUp() override {
    ResourceManagerOn::SetUp();
    _chdir = std::make_unique<ScopedChdir>(work.Path());
  }
  void TearDown() override {
    _chdir.reset();
    ResourceManagerOn::TearDown();
  }

  TempDir work;  // the working folder during the test

 private:
  std::unique_ptr<ScopedChdir> _chdir;
};

}  // namespace testsupport
