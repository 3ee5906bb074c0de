// Generated and damaged effect files fed to the particle library: reading must
// neither crash nor hang, every template must stay within its slots and pool
// limit, and emitters running what was read must stay within their pools. The
// generator is seeded, so every run sees the same cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/system/Random.h"
#include "scene/particles/ParticleEmitter.h"
#include "scene/particles/ParticleLibrary.h"
#include "scene/resources/XmlData.h"
#include "tests/scene/particles/ParticleFixture.h"
#include "tests/support/FuzzBytes.h"
#include "tests/support/RecordingDisplay.h"

namespace {

using particletest::ParticleFixture;

// Callers rely on a result from 0 to n - 1, because Pick uses it directly as an array index.
uint32_t Below(uint32_t n) { return testsupport::FuzzBelow(n); }

// Taking the table by array reference lets the compiler supply N, so entries can be added without
// touching the callers. An entry listed twice is drawn twice as often.
template <size_t N>
const char* Pick(const char* const (&choices)[N]) {
  return choices[Below(N)];
}

// Numbers an effect file may hold, the awkward ones included.
std::string Number() {
  // The table mixes ordinary values with 1e39, which is beyond a float's range, both limits of a
  // 32-bit integer, a number too big for one, and text that is no number.
  static const char* const kNumbers[] = {"0", "1", "-1", "2", "5", "45", "100", "0.5", "0.0004", "-0.25",
                                         "1e39", "-1e39", "nan", "inf", "2147483647", "-2147483648",
                                         "99999999999", "", "abc", "#none", "3.5e-40", "10000", "7"};
  // One value in three is a whole number from -500 to 1499. The cast comes before the subtraction
  // because the draw is unsigned and would wrap instead of going negative.
  if (Below(3) == 0) return std::to_string(static_cast<int>(Below(2000)) - 500);
  return Pick(kNumbers);
}

std::string Attr(const char* name) { return std::string(" ") + name + "=\"" + Number() + "\""; }

// Writes up to four keys, each with a time and one attribute per name in values, for example
// <start t="5" value="0.5"/>. The count must not exceed the length of values. Keys are drawn
// independently, so they may repeat, lack a start or come in the wrong time order.
std::string Keys(bool withDev, const char* const* values, int count) {
  static const char* const kKeys[] = {"start", "end", "mid", "dev", "other"};
  std::string text;
  for (uint32_t n = Below(5); n > 0; --n) {
    const std::string key = Pick(kKeys);
    // A skipped dev still uses up its turn, so lists without deviations tend to be shorter.
    if (key == "dev" && !withDev) continue;
    text += "<" + key + Attr("t");
    for (int i = 0; i < count; ++i) text += Attr(values[i]);
    text += "/>";
  }
  return text;
}

// Writes zero to seven properties in random order, so a particle may lack a property or state it
// twice with different values.
std::string ParticleElement() {
  // Listing sprite twice makes it half of all draws, against a quarter for line.
  static const char* const kTypes[] = {"sprite", "sprite", "line", ""};
  static const char* const kValue[] = {"value"};
  static const char* const kRgb[] = {"r", "g", "b"};
  static const char* const kXy[] = {"x", "y"};
  std::string text = std::string("<Particle type=\"") + Pick(kTypes) + "\">";
  for (uint32_t n = Below(8); n > 0; --n) {
    switch (Below(8)) {
      case 0: text += "<Mass" + Attr("base") + Attr("dev") + "/>"; break;
      case 1: text += "<Lifespan" + Attr("base") + Attr("dev") + "/>"; break;
      case 2: text += "<Angle>" + Keys(true, kValue, 1) + "</Angle>"; break;
      case 3: text += "<Alpha>" + Keys(true, kValue, 1) + "</Alpha>"; break;
      case 4: text += "<Scale>" + Keys(true, kValue, 1) + "</Scale>"; break;
      case 5: text += "<Color>" + Keys(false, kRgb, 3) + "</Color>"; break;
      case 6: text += "<Shear>" + Keys(false, kXy, 2) + "</Shear>"; break;
      default: text += "<Animation" + Attr("framerate") + Attr("animloop") + "/>"; break;
    }
  }
  return text + "</Particle>";
}

std::string Effect() {
  static const char* const kEmitters[] = {"radial", "regular", "spiral"};
  static const char* const kForces[] = {"LinearForce", "AngularForce", "NonLinearForce", "Push"};
  // Ids run from -1 to 6, the same range the test walks afterwards. Widening one means widening
  // the other.
  std::string text = "<Effect name=\"e\" id=\"" + std::to_string(static_cast<int>(Below(8)) - 1) + "\">";
  for (uint32_t n = Below(12); n > 0; --n) {
    // Draws 9 and 10 both fall to the default, so a particle element is twice as likely as any
    // other single kind.
    switch (Below(11)) {
      case 0: text += "<PoolSize" + Attr("value") + "/>"; break;
      case 1: text += "<EmitRate" + Attr("base") + Attr("dev") + "/>"; break;
      case 2: text += "<EmitSize" + Attr("base") + Attr("dev") + "/>"; break;
      case 3: text += "<EmitSpeed" + Attr("base") + Attr("dev") + "/>"; break;
      case 4: text += "<Lifespan" + Attr("value") + "/>"; break;
      case 5: text += "<Timescale" + Attr("value") + "/>"; break;
      case 6:
        text += std::string("<Emitter type=\"") + Pick(kEmitters) + "\"><EmitPoints" + Attr("num") +
                Attr("initialoffset") + "/><Radius" + Attr("value") + "/><VelocityMultipler><Base" + Attr("x") +
                Attr("y") + "/><Dev" + Attr("x") + Attr("y") + "/></VelocityMultipler></Emitter>";
        break;
      case 7:
        text += "<Animation rgb=\"dot.png\"" + Attr("cels") + Attr("loops") + "/>";
        break;
      case 8: {
        const std::string force = Pick(kForces);
        // The force name serves as both the type and the child element, so the two agree until
        // Damage breaks them. Ids run from -2 to 11.
        text += "<Force id=\"" + std::to_string(static_cast<int>(Below(14)) - 2) + "\" type=\"" + force + "\"><" +
                force + Attr("x") + Attr("y") + Attr("t") + Attr("force") + Attr("freq") + "/></Force>";
        break;
      }
      default: text += ParticleElement(); break;
    }
  }
  return text + "</Effect>";
}

// One to four effects share eight possible ids, so a file can define the same id more than once.
std::string EffectFile() {
  std::string text = "<Particles>";
  for (uint32_t n = 1 + Below(4); n > 0; --n) text += Effect();
  return text + "</Particles>";
}

// Damage of the kinds a broken file shows: cut short, stray or lost markup,
// stretches removed or repeated, and stray effect elements.
std::string Damage(const std::string& text) {
  // The explicit length keeps the NUL at the end of the set, where construction from a plain C
  // string would stop.
  static const std::string kMarkup("<>/\"= &\0", 9);
  return testsupport::MutateBytes(text, kMarkup, [] { return Below(2) ? ParticleElement() : std::string("</Effect>"); });
}

class ParticleFuzzTest : public ParticleFixture {};

TEST_F(ParticleFuzzTest, ReadingAndRunningAnyEffectFileStaysWithinItsLimits) {
  Sheet("dot.png", 2, 2, 4, 4);
  // Seeding has to come before the first draw, or a failing case number from the trace could not
  // be reproduced.
  plat::SRand(20261219);
  testsupport::RecordingDisplay rec;
  RenderState state;
  state.display = &rec;
  int read = 0, emitted = 0;
  for (int n = 0; n < 2000; ++n) {
    SCOPED_TRACE(n);
    const std::string text = Below(3) == 0 ? Damage(EffectFile()) : EffectFile();
    // Without this, templates read in an earlier case could still be there when the limits are
    // checked.
    Library().Clear();
    if (n % 100 == 0) {  // the whole way through a file now and then
      ASSERT_TRUE(dir.Write("fuzz.xml", text));
      EXPECT_TRUE(Library().Load(L"fuzz.xml"));
    } else {
      // The other cases skip the disk. Text the parser refuses is not read, but the template
      // checks below still run.
      XmlMutableData xml;
      if (xml.Parse(text.c_str(), L"") && !xml.HasParseError()) {
        Library().ReadEffects(xml);
        // Counts in-memory cases only, at most 1980 of the 2000, since every hundredth goes
        // through Load instead.
        ++read;
      }
    }
    // The result is dereferenced unchecked, so GetTemplate has to answer for ids the file never
    // defined too.
    for (int32_t id = -1; id < 7; ++id) {
      EffectTemplate& effect = *Library().GetTemplate(id);
      EXPECT_GE(effect.particleCount, 0);
      EXPECT_LE(effect.particleCount, EffectTemplate::kParticleSlots);
      EXPECT_LE(effect.poolSize, ParticleLibrary::kMaxPoolSize);
      // Lowered only after the limit check above, and through a reference, so the library's own
      // template changes before the emitter is set up. A negative size stays negative, hence the
      // max with 0 below.
      effect.poolSize = std::min(effect.poolSize, 300);  // keeps the run short
      ParticleEmitter emitter;
      emitter.Init(id);
      for (int32_t step : {1, 16, 1000, static_cast<int32_t>(Below(100000))}) {
        emitter.Update(step);
        ASSERT_LE(static_cast<int64_t>(emitter.GetLiveParticles().size()), std::max(effect.poolSize, 0));
        emitter.DrawParticles(state);
        if (!emitter.GetLiveParticles().empty()) ++emitted;
      }
      rec.draws.clear();
    }
  }
  // The cases reach the reader and the emitters, not only the parser's refusal.
  EXPECT_GT(read, 1000);
  // Counts update steps that left live particles, out of 64000 possible (2000 cases, 8 ids, 4
  // steps).
  EXPECT_GT(emitted, 5000);
}

}  // namespace
