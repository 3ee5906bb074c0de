/*
 * Plays a sample source through a mixer, resampling it to the device's rate. The control methods
 * change the settings under the mixer's lock, and the mixer calls mixInto with that same lock
 * held, so a change falls between two mixed blocks. The constructor enters the stream in the
 * mixer's list of plain pointers and the destructor takes it out again.
 */
#include "platform/audio/OutputStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

namespace plat::audio {

OutputStream::OutputStream(std::shared_ptr<Mixer> mixer, SampleSource* source)
    : _mixer(std::move(mixer)), _source(source) {
  _mixer->attach(this);
}

OutputStream::~OutputStream() { _mixer->detach(this); }

void OutputStream::play() {
  {
    std::lock_guard<std::mutex> guard(_mixer->mutex());
    _playing.store(true, std::memory_order_release);
  }
  // Called after the lock is released, because afterPlay() takes the same mutex.
  _mixer->afterPlay();
}

void OutputStream::stop() {
  std::lock_guard<std::mutex> guard(_mixer->mutex());
  // mixInto clears the flag under the same lock, so a stream that has just ended does not send a
  // second event here.
  if (!_playing.load(std::memory_order_acquire)) return;
  _playing.store(false, std::memory_order_release);
  _mixer->postStop(this, StopEvent::STOP_CALLED);
}

void OutputStream::reset() {
  std::lock_guard<std::mutex> guard(_mixer->mutex());
  _position = 0.0;
}

void OutputStream::setRepeat(bool repeat) {
  std::lock_guard<std::mutex> guard(_mixer->mutex());
  _repeat = repeat;
}

bool OutputStream::getRepeat() const {
  std::lock_guard<std::mutex> guard(_mixer->mutex());
  return _repeat;
}

void OutputStream::setVolume(float volume) {
  if (!std::isfinite(volume) || volume < 0.0f) volume = 0.0f;
  std::lock_guard<std::mutex> guard(_mixer->mutex());
  _volume = volume;
}

float OutputStream::getVolume() const {
  std::lock_guard<std::mutex> guard(_mixer->mutex());
  return _volume;
}

void OutputStream::setPan(float pan) {
  pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
  std::lock_guard<std::mutex> guard(_mixer->mutex());
  _pan = pan;
}

float OutputStream::getPan() const {
  std::lock_guard<std::mutex> guard(_mixer->mutex());
  return _pan;
}

void OutputStream::setPitchShift(float shift) {
  shift = std::isfinite(shift) ? std::clamp(shift, 0.5f, 2.0f) : 1.0f;
  std::lock_guard<std::mutex> guard(_mixer->mutex());
  _pitch = shift;
}

float OutputStream::getPitchShift() const {
  std::lock_guard<std::mutex> guard(_mixer->mutex());
  return _pitch;
}

int OutputStream::getLength() const { return _source->getLength(); }

void OutputStream::setPosition(int position) {
  std::lock_guard<std::mutex> guard(_mixer->mutex());
  // The length itself is allowed: a stream that does not repeat then ends at the next mix without
  // a sound, and a repeating one wraps to 0.
  _position = std::clamp(position, 0, _source->getLength());
}

int OutputStream::getPosition() const {
  std::lock_guard<std::mutex> guard(_mixer->mutex());
  return static_cast<int>(_position);
}

bool OutputStream::mixInto(float* out, int frames, int deviceRate) {
  const int length = _source->getLength();
  // An empty source ends even when repeating, as there is no frame to wrap to.
  if (length <= 0) {
    _playing.store(false, std::memory_order_release);
    _position = 0.0;
    return true;
  }
  const int channels = _source->getChannelCount();
  const float* data = _source->data();
  // 1.0 exactly when the rates match and the pitch is normal, so the samples
  // then pass through unchanged.
  const double step = static_cast<double>(_source->getSampleRate()) * _pitch / deviceRate;
  // Panning only lowers the opposite side: volume 0.8 and pan 0.25 give 0.6 on the left and 0.8 on
  // the right.
  const float gainLeft = _volume * (_pan > 0.0f ? 1.0f - _pan : 1.0f);
  const float gainRight = _volume * (_pan < 0.0f ? 1.0f + _pan : 1.0f);
  double pos = _position;
  for (int i = 0; i < frames; ++i) {
    if (pos >= length) {
      if (!_repeat) break;
      // Keeps the overshoot so that loops stay in time: with a length of 100, position 100.5
      // becomes 0.5.
      pos = std::fmod(pos, static_cast<double>(length));
    }
    const int64_t index = static_cast<int64_t>(pos);
    const float* a = data + index * channels;
    float left = a[0];
    // For mono this is index 0 again, so both sides get the same sample.
    float right = a[channels - 1];
    const double frac = pos - static_cast<double>(index);
    // A 22050 Hz source on a 44100 Hz device steps by 0.5, so every second output frame falls
    // between two source frames. At a fraction of 0.25, samples 0.2 and 0.6 give 0.3.
    if (frac > 0.0) {
      // Linear interpolation towards the next frame (the first again when
      // repeating; the last frame holds at the end otherwise).
      int64_t next = index + 1;
      if (next >= length) next = _repeat ? 0 : index;
      const float* b = data + next * channels;
      const float f = static_cast<float>(frac);
      left += (b[0] - left) * f;
      right += (b[channels - 1] - right) * f;
    }
    out[2 * i] += left * gainLeft;
    out[2 * i + 1] += right * gainRight;
    pos += step;
  }
  // Tested after the loop as well, so a stream whose last frame fills the block ends in this call,
  // not the next.
  if (pos >= length && !_repeat) {
    _playing.store(false, std::memory_order_release);
    _position = 0.0;
    return true;
  }
  // A repeating stream may be left at or past its end here; the next call wraps it before reading
  // a sample.
  _position = pos;
  return false;
}

OutputStreamPtr OpenSound(AudioDevice* device, SampleSource* source, bool /*streaming*/) {
  if (!device || !source) return nullptr;
  return OutputStreamPtr(new OutputStream(device->mixer(), source));
}

}  // namespace plat::audio
