// The game's own effect file (content/xml/Particles.xml, copied into the build
// folder): it reads without a complaint, and each effect runs its course
// within its pool: the puff and the splat are one burst each, the sparkles
// stop after their lifespan.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scene/particles/ParticleEmitter.h"
#include "tests/scene/particles/ParticleFixture.h"

namespace {

using particletest::ParticleFixture;

// The folder the test program starts in (the build folder), taken before any
// fixture moves to its temporary folder.
const std::filesystem::path kStartFolder = std::filesystem::current_path();

class ParticleContentTest : public ParticleFixture {
 protected:
  void SetUp() override {
    ParticleFixture::SetUp();
    std::ifstream in(kStartFolder / "xml" / "Particles.xml", std::ios::binary);
    ASSERT_TRUE(in) << "build the content first";
    std::ostringstream text;
    text << in.rdbuf();
    std::filesystem::create_directories(std::filesystem::path(dir.Path()) / "xml");
    ASSERT_TRUE(dir.Write("xml/Particles.xml", text.str()));
    ASSERT_TRUE(Library().Load(L"xml/Particles.xml"));
  }
  // Runs the effect in 16-ms frames until it finishes; the most particles
  // alive at once, or -1 when it has not finished within the time.
  int RunToTheEnd(int32_t id, int maxMs) {
    ParticleEmitter emitter;
    emitter.Init(id);
    size_t most = 0;
    for (int t = 0; t < maxMs; t += 16) {
      emitter.Update(16);
      most = std::max(most, emitter.GetLiveParticles().size());
      EXPECT_LE(static_cast<int32_t>(emitter.GetLiveParticles().size()), emitter.GetTemplate()->poolSize);
      if (emitter.GetState() == ParticleEmitter::kFinished) return static_cast<int>(most);
    }
    return -1;
  }
};

TEST_F(ParticleContentTest, TheEffectsReadCleanlyAndRunTheirCourse) {
  EXPECT_EQ(log.find(L"ParticleLibrary"), std::wstring::npos) << log;
  for (int32_t id : {1, 2, 3}) {
    const EffectTemplate& e = *Library().GetTemplate(id);
    EXPECT_EQ(e.particleCount, 1) << id;
    EXPECT_EQ(e.particles[0].sprite, 1) << id;
    EXPECT_TRUE(e.particles[0].coloured) << id;
    EXPECT_EQ(e.particles[0].animationLoop, id - 1) << id;
  }
  const int puff = RunToTheEnd(1, 2000);
  EXPECT_GE(puff, 11);
  EXPECT_LE(puff, 17);
  EXPECT_EQ(RunToTheEnd(3, 2000), 8);  // the splat: one burst of eight drops
  const int sparkles = RunToTheEnd(2, 3000);
  EXPECT_GT(sparkles, 20);
}

}  // namespace
