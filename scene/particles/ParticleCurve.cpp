/*
 * Piecewise linear curves over a life that runs from 0 to 1, with their keys sorted by time.
 * Curves share one default key list until SetKey gives them a list of their own. Init puts the
 * curve at its start and Advance then walks it segment by segment, adding slope times step to a
 * running value. Keys set after Init reach the starting value and slope only through another Init.
 */
#include "scene/particles/ParticleCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/system/Random.h"

namespace {

// Steps of this fraction of a life or less are dropped.
constexpr float kSmallestStep = 0.001f;

// The keys of a new curve, shared by every curve that has none of its own.
const std::vector<ParticleCurve::Key>& DefaultKeys() {
  static const std::vector<ParticleCurve::Key> keys{{0.0f, 0.0f}, {1.0f, 0.0f}};
  return keys;
}

}  // namespace

ParticleCurve::ParticleCurve() : _keys(&DefaultKeys()) {
  Init();
  _deviation = 0.0f;
  _offset = 0.0f;
}

ParticleCurve::ParticleCurve(const ParticleCurve& other) : _keys(&DefaultKeys()) { *this = other; }

ParticleCurve& ParticleCurve::operator=(const ParticleCurve& other) {
  if (this == &other) return *this;
  Assign(other);
  if (other.OwnsKeys()) {
    _own = std::make_unique<std::vector<Key>>(*other._own);
    _keys = _own.get();
  }
  return *this;
}

// Borrows the key list of the other curve instead of copying it, so that curve must outlive this
// one or its next assignment; operator= copies owned keys.
void ParticleCurve::Assign(const ParticleCurve& other) {
  _t = other._t;
  _segmentStart = other._segmentStart;
  _segmentEnd = other._segmentEnd;
  _slope = other._slope;
  _active = other._active;
  _value = other._value;
  _deviation = other._deviation;
  _offset = other._offset;
  if (this == &other) return;
  _keys = other._keys;
  _own.reset();
}

bool ParticleCurve::SetKey(float t, float value) {
  if (!std::isfinite(t) || !std::isfinite(value)) return true;
  if (!OwnsKeys()) {
    _own = std::make_unique<std::vector<Key>>(*_keys);
    _keys = _own.get();
  }
  std::vector<Key>& own = *_own;
  auto at = std::lower_bound(own.begin(), own.end(), t,
                             [](const Key& key, float time) { return key.first < time; });
  if (at != own.end() && at->first == t) {
    at->second = value;
  } else {
    if (own.size() >= kMaxKeys) return false;
    own.insert(at, Key(t, value));
  }
  return true;
}

void ParticleCurve::SetEndKey(float value) { SetKey(1.0f, value); }

float ParticleCurve::NextKey(float t) const {
  auto next = std::upper_bound(_keys->begin(), _keys->end(), t,
                               [](float time, const Key& key) { return time < key.first; });
  return next == _keys->end() ? 1.0f : next->first;
}

float ParticleCurve::KeyValue(float t) const {
  auto at = std::lower_bound(_keys->begin(), _keys->end(), t,
                             [](const Key& key, float time) { return key.first < time; });
  return at != _keys->end() && at->first == t ? at->second : 0.0f;
}

// The first segment's end lies above 0, so the slope never divides by zero. The random number is
// drawn even with no deviation; with a deviation of 5, a remainder of 15000 gives an offset of
// 2.5.
void ParticleCurve::Init() {
  _t = 0.0f;
  _segmentStart = 0.0f;
  _segmentEnd = NextKey(0.0f);
  const float first = KeyValue(0.0f);
  _slope = (KeyValue(_segmentEnd) - first) / (_segmentEnd - 0.0f);
  _value = first;
  const int r = plat::Rand();
  _offset = static_cast<float>(r % 20000 - 10000) * _deviation / 10000.0f;
  const std::vector<Key>& keys = *_keys;
  _active = !(keys.size() == 2 && keys[0].second == keys[1].second);
}

// Landing on a key takes its exact value, which drops rounding drift. With keys 0, 10, 0 at times
// 0, 0.5, 1, a step of 0.2 from 0.4 reaches 10 at 0.5, then spends the remaining 0.1 at slope -20
// and ends on 8.
void ParticleCurve::Advance(float fraction) {
  if (!_active || !(fraction > kSmallestStep)) return;
  float remaining = fraction;
  do {
    if (_segmentStart >= 1.0f) break;
    if (_segmentEnd >= _t + remaining) {
      _value += _slope * remaining;
      _t += remaining;
      remaining = 0.0f;
    } else {
      remaining -= _segmentEnd - _t;
      _t = _segmentEnd;
      _value = KeyValue(_segmentEnd);
      _segmentStart = _segmentEnd;
      _segmentEnd = NextKey(_segmentEnd);
      // Past the last key the segment is empty; the loop stops before using it.
      _slope = _segmentEnd > _segmentStart
                   ? (KeyValue(_segmentEnd) - KeyValue(_segmentStart)) / (_segmentEnd - _segmentStart)
                   : 0.0f;
    }
  } while (remaining > kSmallestStep);
}
