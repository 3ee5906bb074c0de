#pragma once
// Every particle effect definition of the program, by integer effect id. The
// definitions are read once per run from one XML file (the game passes
// "xml/Particles.xml") and are not changed afterwards; the library and its
// templates live until the program ends. Emitters look their template up by
// effect id whenever they need a value.
//
// The file: the root element holds one element per effect (neither tag is
// tested); each effect has "name" (dropped) and "id" (default -1), and child
// elements, in any order and any number, a later one overwriting what an
// earlier one set:
//   PoolSize value              EmitRate base dev (ms)     EmitSize base dev
//   EmitSpeed base dev (px/s)   Lifespan value (ms)        Timescale value
//   Emitter type="radial|regular" with EmitPoints num initialoffset (regular
//     only), Radius value and VelocityMultipler > Base x y, Dev x y
//   Particle type="sprite|..." (the next of five slots) with Mass base dev,
//     Lifespan base dev, Angle/Alpha/Scale (start, end, mid t, dev value),
//     Color (start, end r g b; mid t r g b), Shear (start, end x y; mid t x y),
//     Animation framerate animloop
//   Animation rgb alpha cels loops (the effect's sprite sheet)
//   Force id (0..9) type="LinearForce|AngularForce|NonLinearForce" with
//     children of the type's name: LinearForce x y, AngularForce t,
//     NonLinearForce force freq
// Names compare exactly; unknown elements are skipped. A sixth Particle, a
// Force id outside 0..9, the keys of a curve beyond ParticleCurve::kMaxKeys
// and a missing or unreadable file are reported in the debug stream and
// skipped.
//
// Load runs on the loading thread; the map itself is guarded, so that a look-up
// from the main thread never meets it half changed.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "scene/particles/EffectTemplate.h"

class XmlMutableData;

class ParticleLibrary {
 public:
  // The one library, made on the first call.
  static ParticleLibrary& Instance();

  // The template of the id; an unknown id gets a new default template, stored
  // under it. Never null.
  EffectTemplate* GetTemplate(int32_t effectId);
  // Reads the file unless a file was read already in this run. Always true.
  bool Load(const std::wstring& path);
  // Reads the effects below the current element of a loaded document (what
  // Load does with the file's root element).
  void ReadEffects(XmlMutableData& xml);

  bool IsLoaded() const { return _loaded; }
  // Forgets every template and the loaded flag (tests start from an empty
  // library). Nothing may hold a template pointer across it.
  void Clear();

  // Pool sizes above this are held at it: a damaged file must not make an
  // emitter allocate without bound.
  static constexpr int32_t kMaxPoolSize = 10000;

 private:
  ParticleLibrary() = default;
  ~ParticleLibrary() = default;

  void ReadEffect(XmlMutableData& xml);
  void ReadEmitter(XmlMutableData& xml, EffectTemplate& effect);
  void ReadParticle(XmlMutableData& xml, EffectTemplate& effect);
  void ReadForce(XmlMutableData& xml, EffectTemplate& effect);
  void ReadAnimation(XmlMutableData& xml, EffectTemplate& effect);

  std::mutex _mapLock;
  std::map<int32_t, EffectTemplate*> _templates;
  std::atomic<bool> _loaded{false};
};
