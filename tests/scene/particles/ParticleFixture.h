#pragma once
// What the particle tests share: a headless display with a resource manager
// and a scene root on a virtual clock, a temporary working folder, an empty
// particle library and a seeded random generator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "platform/system/Random.h"
#include "platform/system/Time.h"
#include "scene/core/RootItem.h"
#include "scene/particles/ParticleLibrary.h"
#include "scene/resources/ResourceManager.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TempDir.h"

namespace particletest {

class ParticleFixture : public testsupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    plat::VirtualClock::Install(100000);
    Make(800, 600);
    _savedDisplay = om::g_display;
    om::g_display = display.get();
    _savedManager = g_pResourceManager;
    manager = std::make_unique<ResourceManager>();
    g_pResourceManager = manager.get();
    _savedRoot = g_pRootItem;
    root = std::make_unique<RootItem>();
    g_pRootItem = root.get();
    root->SetInactive(false);
    ParticleLibrary::Instance().Clear();
    plat::SRand(1234);
  }
  void TearDown() override {
    ParticleLibrary::Instance().Clear();
    root->RemoveFromScene(false);
    root.reset();
    g_pRootItem = _savedRoot;
    manager.reset();
    g_pResourceManager = _savedManager;
    om::g_display = _savedDisplay;
    plat::VirtualClock::Uninstall();
    DisplayFixture::TearDown();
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
    plat::Image image;
    image.width = cels * cw;
    image.height = loops * ch;
    image.pixels.assign(size_t(image.width) * image.height, 0xFFFFFFFFu);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::EncodePng(image, bytes));
    ASSERT_TRUE(dir.Write(name, std::string(bytes.begin(), bytes.end())));
  }
  static void Advance(uint32_t ms) { plat::VirtualClock::AdvanceMs(ms); }

  testsupport::TempDir dir;
  testsupport::ScopedChdir cd{dir.Path()};
  std::unique_ptr<ResourceManager> manager;
  std::unique_ptr<RootItem> root;

 private:
  om::Display* _savedDisplay = nullptr;
  ResourceManager* _savedManager = nullptr;
  RootItem* _savedRoot = nullptr;
};

}  // namespace particletest
