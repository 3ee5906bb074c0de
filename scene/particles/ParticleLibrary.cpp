/*
 * Fills effect templates from an XML document and hands them out by id. Load opens the file and
 * passes it to ReadEffects, which walks the tree with one shared cursor: each reader finds its own
 * element current, reads the attributes, and visits the children through ForEachChild, which
 * brings the cursor back. ReadEffect gets its template from GetTemplate, the same look-up the
 * emitters use, and passes it to the readers for emitter, particle, force and animation. A field
 * changes only when its element occurs; an element that lacks the attribute sets the default given
 * here.
 */
#include "scene/particles/ParticleLibrary.h"

#include "scene/resources/ResourceManager.h"
#include "scene/resources/XmlData.h"
#include "shell/util/DebugStream.h"

namespace {

// Calls f for each child element of the current element, with that child
// current, and comes back to the element. f must leave the child current. An
// element without children is left at once.
template <class F>
void ForEachChild(XmlMutableData& xml, F&& f) {
  if (!xml.GoToFirstChild()) return;
  do {
    // f may itself call ForEachChild, since that returns to the element it started from. If f
    // stayed deeper in the tree, GoToNextSibling would go on among the wrong elements.
    f(xml.GetElementName());
  } while (xml.GoToNextSibling());
  xml.GoToParent();
}

int32_t Int(XmlMutableData& xml, const wchar_t* name, int32_t def) {
  // Preset, so that the default is returned even if the getter leaves the variable untouched.
  int32_t value = def;
  xml.GetInt(name, value, def);
  return value;
}

float Float(XmlMutableData& xml, const wchar_t* name, float def) {
  float value = def;
  xml.GetFloat(name, value, def);
  return value;
}

std::wstring Text(XmlMutableData& xml, const wchar_t* name, const wchar_t* def) {
  std::wstring value;
  xml.GetString(name, value, def);
  return value;
}

// Sets a key; the first key a curve element cannot take is reported once.
void SetCurveKey(ParticleCurve& curve, float t, float value, bool& reported) {
  // SetKey must come first in this test, so that keys are still tried after the report. The keys
  // at 0 and 1 leave room for 254 new times; the 255th is dropped, yet a later "end" still changes
  // the key at 1.
  if (curve.SetKey(t, value) || reported) return;
  reported = true;
  om::DebugStream() << L"ParticleLibrary: a curve holds more than " << static_cast<int>(ParticleCurve::kMaxKeys)
                    << L" keys; the rest are dropped";
}

// "start", "end", "mid" and "dev" children of "Angle", "Alpha" and "Scale".
void ReadCurve(XmlMutableData& xml, ParticleCurve& curve) {
  bool reported = false;
  ForEachChild(xml, [&](const std::wstring& tag) {
    if (tag == L"start") {
      SetCurveKey(curve, 0.0f, Float(xml, L"value", 0.0f), reported);
    } else if (tag == L"end") {
      SetCurveKey(curve, 1.0f, Float(xml, L"value", 0.0f), reported);
    } else if (tag == L"mid") {
      // A "mid" without t lands on time 0 and so replaces the start value.
      SetCurveKey(curve, Float(xml, L"t", 0.0f), Float(xml, L"value", 0.0f), reported);
    } else if (tag == L"dev") {
      curve.SetDeviation(Float(xml, L"value", 0.0f));
    }
  });
}

// "start", "end" and "mid" children that set one key in each of the curves
// at once, with one attribute per curve ("Color": r, g, b; "Shear": x, y).
template <size_t N>
void ReadKeyedCurves(XmlMutableData& xml, ParticleCurve* (&curves)[N], const wchar_t* const (&names)[N]) {
  // One flag for the whole group: a "Color" with too many keys is reported once, not once for each
  // of its three curves.
  bool reported = false;
  ForEachChild(xml, [&](const std::wstring& tag) {
    float t = 0.0f;
    if (tag == L"start") {
      t = 0.0f;
    } else if (tag == L"end") {
      t = 1.0f;
    } else if (tag == L"mid") {
      t = Float(xml, L"t", 0.0f);
    } else {
      return;
    }
    // A missing attribute sets a key of 0 in its curve instead of leaving the key out: a "mid"
    // with t 0.5 and only r gives green and blue a 0 at 0.5. Curves and names pair up by index,
    // and N ties their counts together at compile time.
    for (size_t i = 0; i < N; ++i) SetCurveKey(*curves[i], t, Float(xml, names[i], 0.0f), reported);
  });
}

}  // namespace

ParticleLibrary& ParticleLibrary::Instance() {
  // Never destroyed: emitters may look templates up until the process ends.
  static ParticleLibrary* library = new ParticleLibrary();
  return *library;
}

EffectTemplate* ParticleLibrary::GetTemplate(int32_t effectId) {
  // Held over both search and insertion, so that two threads asking for the same new id get one
  // template.
  std::lock_guard<std::mutex> hold(_mapLock);
  auto found = _templates.find(effectId);
  if (found != _templates.end()) return found->second;
  EffectTemplate* made = new EffectTemplate();
  _templates.emplace(effectId, made);
  return made;
}

void ParticleLibrary::Clear() {
  std::lock_guard<std::mutex> hold(_mapLock);
  for (auto& entry : _templates) delete entry.second;
  _templates.clear();
  // Lets the next Load read a file again.
  _loaded = false;
}

bool ParticleLibrary::Load(const std::wstring& path) {
  if (_loaded) return true;
  XmlMutableData xml;
  // The path alone, without a section: the root element becomes current.
  // A file that is not well-formed is not read at all, not even the effects
  // before the fault.
  if (xml.Load(path, std::wstring()) && !xml.HasParseError()) {
    ReadEffects(xml);
  } else {
    om::DebugStream() << L"ParticleLibrary: could not read " << path << L"; no particle effects were loaded";
  }
  // Set after a failed read too, so a missing file is reported once and not tried again until
  // Clear. Coming last, it also means that IsLoaded turns true only when the effects are in place.
  _loaded = true;
  return true;
}

void ParticleLibrary::ReadEffects(XmlMutableData& xml) {
  ForEachChild(xml, [&](const std::wstring&) { ReadEffect(xml); });
}

void ParticleLibrary::ReadEffect(XmlMutableData& xml) {
  Text(xml, L"name", L"Unnamed");  // read and not kept
  const int32_t id = Int(xml, L"id", -1);
  // Effects without an id share the template of -1. A repeated id continues the same template: its
  // values are overwritten, but its "Particle" elements take the slots after those already filled.
  EffectTemplate& effect = *GetTemplate(id);
  ForEachChild(xml, [&](const std::wstring& tag) {
    if (tag == L"PoolSize") {
      int32_t size = Int(xml, L"value", 125);
      // Only the upper end is held: 50000 becomes 10000, while 0 or less is kept and makes a new
      // emitter's Emit stop before its first particle.
      if (size > kMaxPoolSize) {
        om::DebugStream() << L"ParticleLibrary: effect " << id << L" asks for a pool of " << size
                          << L" particles; held at " << kMaxPoolSize;
        size = kMaxPoolSize;
      }
      effect.poolSize = size;
    } else if (tag == L"EmitRate") {
      effect.emitRateBase = Int(xml, L"base", 100);
      effect.emitRateDeviation = Int(xml, L"dev", 0);
    } else if (tag == L"EmitSize") {
      effect.emitSizeBase = Int(xml, L"base", 5);
      effect.emitSizeDeviation = Int(xml, L"dev", 0);
    } else if (tag == L"EmitSpeed") {
      effect.emitSpeedBase = Float(xml, L"base", 0.0f);
      effect.emitSpeedDeviation = Float(xml, L"dev", 0.0f);
    } else if (tag == L"Lifespan") {
      // 0 means no end: the emitter compares its age only with a lifespan above 0.
      effect.lifespan = Int(xml, L"value", 0);
    } else if (tag == L"Timescale") {
      effect.timeScale = Float(xml, L"value", 1.0f);
    } else if (tag == L"Emitter") {
      ReadEmitter(xml, effect);
    } else if (tag == L"Particle") {
      ReadParticle(xml, effect);
    } else if (tag == L"Animation") {
      ReadAnimation(xml, effect);
    } else if (tag == L"Force") {
      ReadForce(xml, effect);
    }
  });
}

void ParticleLibrary::ReadEmitter(XmlMutableData& xml, EffectTemplate& effect) {
  const std::wstring type = Text(xml, L"type", L"radial");
  // Any other type leaves the kind as it was, and the shared settings below are still read.
  if (type == L"radial") {
    effect.emitterKind = EffectTemplate::kRadial;
  } else if (type == L"regular") {
    effect.emitterKind = EffectTemplate::kRegular;
    ForEachChild(xml, [&](const std::wstring& tag) {
      if (tag != L"EmitPoints") return;
      effect.emitPoints = Int(xml, L"num", 1);
      effect.initialOffset = Float(xml, L"initialoffset", 0.0f);
    });
  }
  // A second pass over the same children, possible because the first one returned to the element;
  // these settings apply to every type.
  ForEachChild(xml, [&](const std::wstring& tag) {
    if (tag == L"Radius") {
      effect.radius = Float(xml, L"value", 15.0f);
    } else if (tag == L"VelocityMultipler") {
      ForEachChild(xml, [&](const std::wstring& part) {
        if (part == L"Base") {
          effect.velocityBaseX = Float(xml, L"x", 1.0f);
          effect.velocityBaseY = Float(xml, L"y", 1.0f);
        } else if (part == L"Dev") {
          effect.velocityDeviationX = Float(xml, L"x", 0.0f);
          effect.velocityDeviationY = Float(xml, L"y", 0.0f);
        }
      });
    }
  });
}

void ParticleLibrary::ReadParticle(XmlMutableData& xml, EffectTemplate& effect) {
  if (effect.particleCount >= EffectTemplate::kParticleSlots) {
    om::DebugStream() << L"ParticleLibrary: effect holds " << EffectTemplate::kParticleSlots
                      << L" particle kinds at most; a further \"Particle\" is skipped";
    return;
  }
  // Slots fill in document order. The emitter's timed bursts use slot 0, so the first "Particle"
  // of an effect is the one they emit.
  ParticleTemplate& particle = effect.particles[effect.particleCount++];
  // Read before the children, because the "Animation" branch below depends on it. Emit also tests
  // it before giving a particle the effect's sprite sheet.
  particle.sprite = Text(xml, L"type", L"sprite") == L"sprite" ? 1 : 0;
  ForEachChild(xml, [&](const std::wstring& tag) {
    if (tag == L"Mass") {
      particle.massBase = Int(xml, L"base", 1);
      particle.massDeviation = Int(xml, L"dev", 0);
    } else if (tag == L"Lifespan") {
      particle.lifespanBase = Int(xml, L"base", 1);
      particle.lifespanDeviation = Int(xml, L"dev", 0);
    } else if (tag == L"Angle") {
      ReadCurve(xml, particle.angle);
    } else if (tag == L"Alpha") {
      ReadCurve(xml, particle.alpha);
    } else if (tag == L"Scale") {
      ReadCurve(xml, particle.scale);
    } else if (tag == L"Color") {
      // The element's presence alone sets this, even when it holds no keys.
      particle.coloured = true;
      ParticleCurve* curves[] = {&particle.red, &particle.green, &particle.blue};
      static const wchar_t* const kNames[] = {L"r", L"g", L"b"};
      ReadKeyedCurves(xml, curves, kNames);
    } else if (tag == L"Shear") {
      ParticleCurve* curves[] = {&particle.shearX, &particle.shearY};
      static const wchar_t* const kNames[] = {L"x", L"y"};
      ReadKeyedCurves(xml, curves, kNames);
    } else if (tag == L"Animation" && particle.sprite == 1) {
      particle.frameRate = Int(xml, L"framerate", 10);
      particle.animationLoop = Int(xml, L"animloop", 0);
    }
  });
}

void ParticleLibrary::ReadForce(XmlMutableData& xml, EffectTemplate& effect) {
  const int32_t id = Int(xml, L"id", 0);
  const std::wstring type = Text(xml, L"type", L"");
  int32_t kind = ForceSlot::kNone;
  if (type == L"LinearForce") {
    kind = ForceSlot::kLinear;
  } else if (type == L"AngularForce") {
    kind = ForceSlot::kAngular;
  } else if (type == L"NonLinearForce") {
    kind = ForceSlot::kNonLinear;
  } else {
    // An unknown type leaves before the id is checked, so it is skipped without a message.
    return;
  }
  if (id < 0 || id >= EffectTemplate::kForceSlots) {
    om::DebugStream() << L"ParticleLibrary: force id " << id << L" is outside 0.."
                      << EffectTemplate::kForceSlots - 1 << L"; the force is skipped";
    return;
  }
  ForceSlot& slot = effect.forces[id];
  ForEachChild(xml, [&](const std::wstring& tag) {
    // The slot is written only when a child bears the type's own name; a "Force" without one
    // leaves the slot as it was.
    if (tag != type) return;
    slot.type = kind;
    if (kind == ForceSlot::kLinear) {
      slot.a = Float(xml, L"x", 0.0f);
      slot.b = Float(xml, L"y", 0.0f);
    } else if (kind == ForceSlot::kAngular) {
      slot.a = Float(xml, L"t", 0.0f);
      // Clears what an earlier force with this id may have left: linear x 1, y 2 followed by
      // angular t 3 ends as a = 3, b = 0.
      slot.b = 0.0f;
    } else {
      slot.a = Float(xml, L"force", 0.0f);
      slot.b = Float(xml, L"freq", 0.0f);
    }
  });
}

void ParticleLibrary::ReadAnimation(XmlMutableData& xml, EffectTemplate& effect) {
  const std::wstring rgb = Text(xml, L"rgb", L"");
  const std::wstring alpha = Text(xml, L"alpha", L"");
  const int32_t cels = Int(xml, L"cels", 1);
  const int32_t loops = Int(xml, L"loops", 1);
  // Without a manager the effect keeps the animation it had, and the rest of the file is still
  // read.
  if (!g_pResourceManager) {
    om::DebugStream() << L"ParticleLibrary: no resource manager for the image " << rgb;
    return;
  }
  effect.animation = g_pResourceManager->RegisterImage(rgb, alpha, cels, loops, rgb);
}
