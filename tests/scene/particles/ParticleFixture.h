#pragma once
// What the particle tests share: a headless display with a resource manager,
// an active scene root on the virtual clock (from 100000), a temporary working
// folder, an empty particle library and a seeded random generator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "platform/system/Random.h"
#include "scene/particles/ParticleLibrary.h"
#include "scene/resources/ResourceManager.h"
#include "tests/support/SceneResourcesFixture.h"
#include "tests/support/SheetFile.h"
#include "tests/support/TempDir.h"

namespace particletest {

class ParticleFixture : public testsupport::SceneResourcesFixture {
 protected:
  void SetUp() override {
    SceneResourcesFixture::SetUp();
    ParticleLibrary::Instance().Clear();
    plat::SRand(1234);
  }
  void TearDown() override {
    ParticleLibrary::Instance().Clear();
    SceneResourcesFixture::TearDown();
  }

  ParticleLibrary& Library() { return ParticleLibrary::Instance(); }
  // Writes the effect file and loads it (the library reads one file per run:
  // Clear first to read another).
  void LoadEffects(const std::string& effects) {
    ASSERT_TRUE(dir.Write("Particles.xml", "<Particles>" + effects + "</Particles>"));
    EXPECT_TRUE(Library().Load(L"Particles.xml"));
  }
  // An opaque sheet of cels x loops cels of cw x ch pixels.
  void Sheet(const std::string& name, int cels, int loops, int cw, int ch) {
    testsupport::WriteSheetPng(dir, name, cels, loops, cw, ch);
  }
  testsupport::TempDir dir;
  testsupport::ScopedChdir cd{dir.Path()};
};

}  // namespace particletest
