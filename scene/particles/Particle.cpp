#include "scene/particles/Particle.h"

#include <algorithm>
#include <cmath>

#include "scene/particles/EffectTemplate.h"
#include "scene/particles/ParticleRandom.h"
#include "scene/resources/ResAnim.h"
#include "shell/display/Display.h"
#include "shell/display/Surface.h"

namespace {

// The float value of pi that rotations use.
constexpr float kPi = 3.1415927f;

uint8_t ColorByte(float value) { return static_cast<uint8_t>(std::clamp(om::TruncToInt(value), 0, 255)); }

}  // namespace

Particle::Particle() { Reset(); }

Particle::~Particle() = default;

void Particle::Reset() {
  _x = _y = 0.0f;
  _vx = _vy = 0.0f;
  _ax = _ay = 0.0f;
  _spinRate = _spin = 0.0f;
  _age = _lifespan = _mass = _sprite = 0;
  _frameClock = 0.0f;
  _animationLoop = 0;
  _kickForce = 0.0f;
  _kickFrequency = 0;
  _animation = nullptr;
  _animated = false;
  _coloured = false;
  for (ParticleCurve* curve : {&_angle, &_scale, &_alphaCurve, &_red, &_green, &_blue, &_shearX, &_shearY})
    curve->Init();
}

void Particle::Spawn(float x, float y, float vx, float vy, const ParticleTemplate& kind) {
  Reset();
  _sprite = kind.sprite;
  _x = x;
  _y = y;
  _vx = vx / 1000.0f;
  _vy = vy / 1000.0f;
  _lifespan = particles::Spread(kind.lifespanBase, kind.lifespanDeviation);
  // Forces are divided by the mass: none below 1.
  _mass = std::max(1, particles::Spread(kind.massBase, kind.massDeviation));
  // Each restart draws one random number for the curve's offset, in this order.
  auto take = [](ParticleCurve& curve, const ParticleCurve& from) {
    curve.Assign(from);
    curve.Init();
  };
  take(_angle, kind.angle);
  take(_scale, kind.scale);
  take(_alphaCurve, kind.alpha);
  if (kind.coloured) {
    _coloured = true;
    take(_red, kind.red);
    take(_green, kind.green);
    take(_blue, kind.blue);
  }
  take(_shearX, kind.shearX);
  take(_shearY, kind.shearY);
  _frameClock = 0.0f;
  _animationLoop = kind.animationLoop;
  if (kind.frameRate > 0) {
    _animated = true;
    _frameRate = static_cast<float>(kind.frameRate) / 1000.0f;
  }
}

void Particle::ApplyForce(const ForceSlot& force) {
  const float mass = static_cast<float>(_mass);
  switch (force.type) {
    case ForceSlot::kLinear:
      _ax += force.a / mass / 1000000.0f;
      _ay += force.b / mass / 1000000.0f;
      break;
    case ForceSlot::kAngular:
      _spinRate += force.a / mass / 1000.0f;
      break;
    case ForceSlot::kNonLinear:
      _kickForce = force.a;
      _kickFrequency = particles::FloorToInt(force.b);
      break;
    default:
      break;
  }
}

bool Particle::Update(float elapsedMs) {
  const float e = elapsedMs;
  _age = particles::SaturatingAdd(_age, particles::FloorToInt(e));
  const bool alive = int64_t(_lifespan) - _age > 0;
  if (alive) {
    const float f = e / static_cast<float>(_lifespan);
    _angle.Advance(f);
    _scale.Advance(f);
    _alphaCurve.Advance(f);
    if (_animated) _frameClock += _frameRate * e;
    if (_coloured) {
      _red.Advance(f);
      _green.Advance(f);
      _blue.Advance(f);
    }
    _shearX.Advance(f);
    _shearY.Advance(f);
    _spin += _spinRate * e;
    // A kick with a chance of frequency x e / 10 percent: on average as many
    // kicks per second as the frequency. The chance is drawn on every step.
    const float chance = static_cast<float>(_kickFrequency) * (e * 100.0f) / 1000.0f;
    if (static_cast<float>(plat::Rand() % 100) < chance) {
      const float kx = static_cast<float>(plat::Rand() % 2000 - 1000) / 1000.0f;
      const float ky = static_cast<float>(plat::Rand() % 2000 - 1000) / 1000.0f;
      const float k = _kickForce / static_cast<float>(_mass);
      _vx += kx * k;
      _vy += ky * k;
    }
    _vx += _ax * e;
    _vy += _ay * e;
    _x += _vx * e;
    _y += _vy * e;
  }
  return int64_t(_lifespan) - _age <= 0;
}

void Particle::PrefetchMotion() const {
  const char* from = reinterpret_cast<const char*>(&_lifespan);
  const char* to = reinterpret_cast<const char*>(&_sprite);
  for (const char* p = from; p < to; p += 64) __builtin_prefetch(p);
}

void Particle::PrefetchAll() const {
  const char* from = reinterpret_cast<const char*>(this);
  for (const char* p = from; p < from + sizeof(Particle); p += 64) __builtin_prefetch(p);
}

om::Matrix Particle::BuildTransform() {
  om::Surface* surface = _surface.get();
  return ComposeTransform(surface ? static_cast<float>(surface->GetWidth()) : 0.0f,
                          surface ? static_cast<float>(surface->GetHeight()) : 0.0f);
}

om::Matrix Particle::ComposeTransform(float w, float h) const {
  // The product of translate(-w/2, -h/2), scale, rotate, translate(w/2, h/2),
  // translate(-origin), shear and translate(position), worked out once: all of
  // them keep z, so only the 2 x 2 part and the translation row are filled.
  const float radians = static_cast<float>(_rotation * kPi / 180.0);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float scaleX = static_cast<float>(_scaleX);
  const float scaleY = static_cast<float>(_scaleY);
  const float shearX = _shearX.Get();
  const float shearY = _shearY.Get();
  // Scale, then rotation: rows (sx c, sx s) and (-sy s, sy c); then the shear
  // with rows (1, shear y) and (shear x, 1).
  const float a00 = scaleX * c, a01 = scaleX * s;
  const float a10 = -scaleY * s, a11 = scaleY * c;
  om::Matrix m;
  m.m[0] = a00 + a01 * shearX;
  m.m[1] = a00 * shearY + a01;
  m.m[4] = a10 + a11 * shearX;
  m.m[5] = a10 * shearY + a11;
  // The translations: the picture's centre through scale, rotation and shear,
  // back by the half size less the origin through the shear, then the position.
  const float hw = w / 2.0f, hh = h / 2.0f;
  const float kx = hw - static_cast<float>(_origin.x);
  const float ky = hh - static_cast<float>(_origin.y);
  m.m[12] = -hw * m.m[0] - hh * m.m[4] + kx + ky * shearX + static_cast<float>(_position.x);
  m.m[13] = -hw * m.m[1] - hh * m.m[5] + kx * shearY + ky + static_cast<float>(_position.y);
  return m;
}

void Particle::Draw(const RenderState& parentState) {
  _renderState = parentState;
  RenderState local(parentState);
  if (_sprite != 1) {
    if (_children.count > 0) DrawChildren(local);
    return;
  }
  if (!_animation) return;
  // A loop outside the sheet is held at its nearest row; a row without cels
  // has nothing to show.
  const FastVector<int>& perLoop = _animation->GetCelsPerLoop();
  if (perLoop.count < 1) return;
  const int32_t loop = std::clamp(_animationLoop, 0, perLoop.count - 1);
  const int32_t cels = perLoop.data[loop];
  if (cels < 1) return;
  const int32_t cel = std::max(0, om::TruncToInt(_frameClock)) % cels;
  SetSurface(_animation->GetCel(loop, cel));
  om::Surface* surface = _surface.get();
  const int32_t width = surface ? surface->GetWidth() : Item::GetWidth();
  const int32_t height = surface ? surface->GetHeight() : Item::GetHeight();
  SetScale(_scale.Get());
  SetPosition(om::Point::FromFloat(_x, _y));
  SetRotation(_angle.Get());
  SetOrigin(om::Point(width / 2, height / 2));
  local.alpha = std::clamp(om::TruncToInt(_alphaCurve.Get() * static_cast<float>(parentState.alpha)), 0, 255);
  // Without a picture the transform turns about (0, 0).
  const float w = surface ? static_cast<float>(width) : 0.0f;
  const float h = surface ? static_cast<float>(height) : 0.0f;
  local.transform = ComposeTransform(w, h) * parentState.transform;
  if (om::Display* display = local.display) {
    const uint8_t alpha = static_cast<uint8_t>(local.alpha);
    // Without colour curves the picture shows its own colours (white tint),
    // never the colour an earlier draw left on the display.
    if (_coloured) {
      display->SetColor(ColorByte(_red.Get()), ColorByte(_green.Get()), ColorByte(_blue.Get()), alpha);
    } else {
      display->SetColor(255, 255, 255, alpha);
    }
    display->SetAddColor(_addColor.r, _addColor.g, _addColor.b, _addColor.a);
    display->SetWorldTransform(local.transform);
    display->SetBlendMode(_blendMode);
    if (surface) display->DrawSurface(om::Rect(0, 0, width, height), _surface);
  }
  if (_children.count > 0) DrawChildren(local);
}
