#pragma once
// The scene fixture for scripts: the scene clock fixture, a temporary working
// folder holding one XML file of scripts (written by SetUp from the text the
// test gives), a resource manager in g_pResourceManager and the core item
// factory in g_pItemFactory.
#include <memory>
#include <string>

#include "scene/core/ItemFactory.h"
#include "tests/support/ResourceManagerFixture.h"
#include "tests/support/SceneClockFixture.h"
#include "tests/support/TempDir.h"

namespace testsupport {

class ScriptFixture : public ResourceManagerOn<SceneClockFixture> {
 protected:
  ScriptFixture(const char* file, const char* scripts) : _file(file), _scripts(scripts) {}

  void SetUp() override {
    ResourceManagerOn::SetUp();
    ASSERT_TRUE(_dir.Write(_file, _scripts));
    _cd = std::make_unique<ScopedChdir>(_dir.Path());
    _savedFactory = g_pItemFactory;
    g_pItemFactory = &items;
  }
  void TearDown() override {
    g_pItemFactory = _savedFactory;
    _cd.reset();
    ResourceManagerOn::TearDown();
  }

  ItemFactory items;

 private:
  std::string _file;
  std::string _scripts;
  TempDir _dir;
  std::unique_ptr<ScopedChdir> _cd;
  ItemFactory* _savedFactory = nullptr;
};

}  // namespace testsupport
