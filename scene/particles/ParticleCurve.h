#pragma once
// A piecewise-linear key curve over a particle's life: t runs from 0 at birth
// to 1 at death, and the value follows straight lines between the keys. The
// keys at 0 and 1 are always there. A curve with only those two keys, both
// equal, is inactive: its value never changes. At each restart a random offset
// within +-deviation is drawn; the value a particle uses is value + offset.
//
// Advancing moves t forward by a fraction of the life; a step of 0.001 or less
// is dropped (not kept for later), and crossing a key lands exactly on that
// key's value before the next segment begins.
//
// The keys are held in a small vector sorted by t (an ordered map in effect),
// so that reassigning a pooled particle's curves reuses its storage.
#include <utility>
#include <vector>

class ParticleCurve {
 public:
  using Key = std::pair<float, float>;  // t, value

  // Keys {0: 0, 1: 0}, restarted, deviation and offset 0.
  ParticleCurve();

  // Copies the position, segment, slope, flags, value, deviation, offset and
  // the keys.
  void Assign(const ParticleCurve& other);
  // A key at t takes the value; a new t adds a key. Not-a-number and infinite
  // times or values are ignored (they have no place on the curve).
  void SetKey(float t, float value);
  // The key at t = 1.
  void SetEndKey(float value);
  // The smallest key time greater than t; 1 when there is none.
  float NextKey(float t) const;
  // Restarts at t = 0 and draws a new offset (one random number).
  void Init();
  // Moves on by the fraction of the life that passed.
  void Advance(float fraction);

  // The value the particle uses: value + offset.
  float Get() const { return _value + _offset; }
  float GetValue() const { return _value; }
  float GetOffset() const { return _offset; }
  float GetT() const { return _t; }
  bool IsActive() const { return _active; }
  float GetDeviation() const { return _deviation; }
  void SetDeviation(float deviation) { _deviation = deviation; }
  const std::vector<Key>& GetKeys() const { return _keys; }
  // The value of the key at t; 0 when the curve holds no key there.
  float KeyValue(float t) const;

 private:
  float _t = 0.0f;
  float _segmentStart = 0.0f;
  float _segmentEnd = 1.0f;
  float _slope = 0.0f;
  bool _active = false;
  float _value = 0.0f;
  float _deviation = 0.0f;
  float _offset = 0.0f;
  std::vector<Key> _keys;
};
