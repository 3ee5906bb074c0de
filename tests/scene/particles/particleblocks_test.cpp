// How an emitter holds its particles: made in contiguous blocks of its pool
// size, curves that read their template's keys in place (however many keys,
// and at the pool's largest size), the key limit of an effect file, and the
// drawing of a whole shower, frame for frame as it has always been drawn.
#include <gtest/gtest.h>

#include <string>

#include "scene/core/RenderState.h"
#include "scene/particles/Particle.h"
#include "scene/particles/ParticleEmitter.h"
#include "tests/scene/particles/ParticleFixture.h"
#include "tests/support/GoldenImage.h"

namespace {

class ParticleBlocksTest : public particletest::ParticleFixture {
 protected:
  EffectTemplate& Effect(int32_t pool, int32_t burst) {
    EffectTemplate& e = *Library().GetTemplate(1);
    e.poolSize = pool;
    e.emitRateBase = 10;
    e.emitSizeBase = burst;
    e.particles[0].lifespanBase = 1000000;
    return e;
  }
};

TEST_F(ParticleBlocksTest, ThePoolIsMadeInOneBlockAndReused) {
  Effect(300, 7);
  ParticleEmitter emitter;
  emitter.Init(1);
  for (int i = 0; i < 60; ++i) emitter.Update(10);
  const std::vector<Particle*>& live = emitter.GetLiveParticles();
  ASSERT_EQ(live.size(), 300u);
  EXPECT_EQ(emitter.GetBlockCapacity(), 300u);
  // Emitted in order from one block: side by side.
  for (size_t i = 1; i < live.size(); ++i) ASSERT_EQ(live[i], live[0] + i) << i;
  const Particle* first = live[0];
  // Dead ones come back through the pool: no new block, the same places.
  Library().GetTemplate(1)->particles[0].lifespanBase = 15;
  for (int i = 0; i < 30; ++i) emitter.Update(10);
  EXPECT_EQ(emitter.GetBlockCapacity(), 300u);
  EXPECT_FALSE(emitter.GetLiveParticles().empty());
  for (const Particle* p : emitter.GetLiveParticles()) {
    EXPECT_GE(p, first);
    EXPECT_LT(p, first + 300);
  }
}

TEST_F(ParticleBlocksTest, AHugePoolIsMadeInBoundedBlocksAsItFills) {
  Effect(ParticleLibrary::kMaxPoolSize, 1000);
  ParticleEmitter emitter;
  emitter.Init(1);
  emitter.Update(10);
  EXPECT_EQ(emitter.GetLiveParticles().size(), 1000u);
  EXPECT_EQ(emitter.GetBlockCapacity(), static_cast<size_t>(ParticleEmitter::kMaxBlock));
  for (int i = 0; i < 12; ++i) emitter.Update(10);
  EXPECT_EQ(emitter.GetLiveParticles().size(), static_cast<size_t>(ParticleLibrary::kMaxPoolSize));
  EXPECT_EQ(emitter.GetBlockCapacity(), static_cast<size_t>(ParticleLibrary::kMaxPoolSize));
}

// The effect of the memory benchmark at its size: 10,000 particles whose eight
// curves have 32 keys each all read the template's keys; each follows them.
TEST_F(ParticleBlocksTest, TenThousandParticlesReadTheirTemplatesThirtyTwoKeys) {
  EffectTemplate& e = Effect(10000, 2500);
  ParticleTemplate& kind = e.particles[0];
  kind.coloured = true;
  kind.lifespanBase = 1000;
  ParticleCurve* curves[] = {&kind.angle, &kind.scale, &kind.alpha, &kind.red,
                             &kind.green, &kind.blue,  &kind.shearX, &kind.shearY};
  for (ParticleCurve* c : curves)
    for (int k = 0; k < 32; ++k) c->SetKey(static_cast<float>(k) / 31.0f, static_cast<float>(k % 2 ? 10 * k : 0));
  ParticleEmitter emitter;
  emitter.Init(1);
  for (int i = 0; i < 4; ++i) emitter.Update(10);
  ASSERT_EQ(emitter.GetLiveParticles().size(), 10000u);
  for (const Particle* p : emitter.GetLiveParticles()) {
    ASSERT_EQ(&p->GetAngleCurve().GetKeys(), &kind.angle.GetKeys());
    ASSERT_EQ(&p->GetScaleCurve().GetKeys(), &kind.scale.GetKeys());
    ASSERT_EQ(&p->GetAlphaCurve().GetKeys(), &kind.alpha.GetKeys());
    ASSERT_EQ(&p->GetShearXCurve().GetKeys(), &kind.shearX.GetKeys());
  }
  EXPECT_EQ(kind.angle.GetKeys().size(), 32u);
  // The oldest lived 40 ms of 1000: t = 0.04, past the key at 1/31 (10) on
  // the way down to the one at 2/31 (0).
  const ParticleCurve& oldest = emitter.GetLiveParticles().front()->GetAngleCurve();
  EXPECT_NEAR(oldest.GetT(), 0.04f, 1e-4f);
  EXPECT_NEAR(oldest.GetValue(), 10.0f - (0.04f - 1.0f / 31.0f) * 310.0f, 1e-3f);
}

TEST_F(ParticleBlocksTest, ACurveOwnsItsKeysOnceItChangesThem) {
  ParticleCurve original;
  original.SetKey(0.5f, 3.0f);
  ParticleCurve reader;
  reader.Assign(original);
  EXPECT_EQ(&reader.GetKeys(), &original.GetKeys());
  // A copy of a curve that owns its keys owns a copy; of a reader, reads too.
  const ParticleCurve copy(original);
  EXPECT_NE(&copy.GetKeys(), &original.GetKeys());
  EXPECT_EQ(copy.GetKeys(), original.GetKeys());
  const ParticleCurve readerCopy(reader);
  EXPECT_EQ(&readerCopy.GetKeys(), &original.GetKeys());
  // Setting a key gives the reader keys of its own; the original stays.
  reader.SetKey(0.25f, 1.0f);
  EXPECT_NE(&reader.GetKeys(), &original.GetKeys());
  EXPECT_EQ(reader.GetKeys().size(), 4u);
  EXPECT_EQ(original.GetKeys().size(), 3u);
  // At most kMaxKeys keys; an existing key still takes a new value.
  ParticleCurve full;
  for (size_t k = 0; full.GetKeys().size() < ParticleCurve::kMaxKeys; ++k)
    EXPECT_TRUE(full.SetKey(static_cast<float>(k + 1) / 1000.0f, 1.0f));
  EXPECT_FALSE(full.SetKey(0.9f, 2.0f));
  EXPECT_EQ(full.GetKeys().size(), ParticleCurve::kMaxKeys);
  EXPECT_TRUE(full.SetKey(1.0f, 2.0f));
  EXPECT_EQ(full.KeyValue(1.0f), 2.0f);
}

TEST_F(ParticleBlocksTest, AnEffectFileWithTooManyKeysIsCutWithOneLine) {
  std::string mids;
  for (int k = 1; k <= 300; ++k) mids += "<mid t='" + std::to_string(k / 400.0) + "' value='1'/>";
  LoadEffects("<Effect id='3'><Particle type='sprite'><Alpha><start value='0'/>" + mids +
              "<end value='1'/></Alpha></Particle></Effect>");
  const ParticleCurve& alpha = Library().GetTemplate(3)->particles[0].alpha;
  EXPECT_EQ(alpha.GetKeys().size(), ParticleCurve::kMaxKeys);
  EXPECT_EQ(alpha.KeyValue(1.0f), 1.0f);  // the end key was already there
  const std::wstring line = L"holds more than 256 keys";
  const size_t at = log.find(line);
  ASSERT_NE(at, std::wstring::npos) << log;
  EXPECT_EQ(log.find(line, at + 1), std::wstring::npos) << log;
}

// A shower of tinted, turning, growing particles from blocks, drawn through
// the headless display: the same frame particles made one by one drew.
TEST_F(ParticleBlocksTest, AShowerDrawsTheFrameItAlwaysDrew) {
  om::DisplayDX& d = *display;
  Sheet("spark.png", 4, 1, 6, 6);
  EffectTemplate& e = Effect(400, 12);
  e.animation = manager->RegisterImage(L"spark.png", L"", 4, 1, L"spark.png");
  ASSERT_NE(e.animation, nullptr);
  e.emitRateBase = 16;
  e.emitSpeedBase = 60.0f;
  e.emitSpeedDeviation = 30.0f;
  e.radius = 3.0f;
  e.forces[0] = {ForceSlot::kLinear, 0.0f, 80.0f};
  e.forces[1] = {ForceSlot::kNonLinear, 0.02f, 4.0f};
  ParticleTemplate& p = e.particles[0];
  p.sprite = 1;
  p.lifespanBase = 700;
  p.lifespanDeviation = 200;
  p.frameRate = 12;
  p.alpha.SetKey(0.6f, 1.0f);
  p.alpha.SetEndKey(0.0f);
  p.scale.SetKey(0.0f, 0.5f);
  p.scale.SetEndKey(2.0f);
  p.angle.SetEndKey(270.0f);
  p.coloured = true;
  p.red.SetKey(0.0f, 255.0f);
  p.red.SetEndKey(200.0f);
  p.green.SetKey(0.0f, 250.0f);
  p.green.SetEndKey(90.0f);
  p.blue.SetKey(0.0f, 120.0f);
  p.blue.SetEndKey(0.0f);
  ParticleEmitter emitter;
  emitter.Init(1);
  emitter.SetPosition(om::Point(400, 280));
  for (int i = 0; i < 40; ++i) emitter.Update(16);
  ASSERT_GT(emitter.GetLiveParticles().size(), 100u);
  RenderState state;
  state.display = &d;
  ASSERT_TRUE(d.BeginFrame());
  emitter.DrawParticles(state);
  d.EndFrame();
  // The part of the frame the shower falls in.
  plat::Image frame;
  ASSERT_TRUE(d.GetDevice()->GetPresentedFrame(frame));
  ASSERT_EQ(frame.width, 800);
  plat::Image part;
  part.width = 160;
  part.height = 120;
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x)
      part.pixels.push_back(frame.pixels[static_cast<size_t>(y + 240) * frame.width + x + 320]);
  std::string message;
  EXPECT_TRUE(testsupport::MatchesGolden(part, "particles_shower", &message)) << message;
}

}  // namespace
