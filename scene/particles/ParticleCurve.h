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
// The keys are held in a small vector sorted by t (an ordered map in effect).
// A curve assigned from another uses that curve's keys in place (a particle's
// curves read their template's keys, which never change while it lives), so
// that a particle costs the same whatever the number of keys; the first
// SetKey on such a curve gives it keys of its own. A curve holds at most
// kMaxKeys keys.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class ParticleCurve {
 public:
  using Key = std::pair<float, float>;  // t, value

  static constexpr size_t kMaxKeys = 256;

  // Keys {0: 0, 1: 0}, restarted, deviation and offset 0.
  ParticleCurve();
  // A copy uses the same keys the original uses: its own are copied, the
  // ones it refers to are referred to.
  ParticleCurve(const ParticleCurve& other);
  ParticleCurve& operator=(const ParticleCurve& other);

  // Copies the position, segment, slope, flags, value, deviation and offset,
  // and refers to the other curve's keys (which must outlive this curve's use
  // of them, unchanged).
  void Assign(const ParticleCurve& other);
  // A key at t takes the value; a new t adds a key. Not-a-number and infinite
  // times or values are ignored (they have no place on the curve). False when
  // the key was left out: a new t on a curve that holds kMaxKeys keys.
  bool SetKey(float t, float value);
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
  const std::vector<Key>& GetKeys() const { return *_keys; }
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
  bool OwnsKeys() const { return _own && _keys == _own.get(); }

  // The keys in use: _own's, or another curve's.
  const std::vector<Key>* _keys;
  std::unique_ptr<std::vector<Key>> _own;
};
