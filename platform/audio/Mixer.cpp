/*
 * Mixes the playing streams into one stereo buffer and carries their stop events to the callbacks
 * on a separate thread. When mix() finds that a stream has ended, it queues an event through
 * postStop; eventLoop takes the events out one at a time and calls the callbacks. The mixer must
 * already be owned by a shared_ptr when startEvents is called, because the thread keeps a
 * reference to it.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <chrono>

#include "platform/audio/OutputStream.h"

namespace plat::audio {

Mixer::Mixer(int sampleRate) : _rate(sampleRate > 0 ? sampleRate : 44100) {}

Mixer::~Mixer() {
  // The owning device stops the thread; this is only a safety net for a
  // thread that was never started or already detached.
  if (_thread.joinable()) {
    // The event thread holds a reference too, so this can run on that thread, and a thread cannot
    // join itself.
    if (std::this_thread::get_id() == _thread.get_id())
      _thread.detach();
    else
      _thread.join();
  }
}

void Mixer::attach(OutputStream* stream) {
  std::lock_guard<std::mutex> guard(_lock);
  _streams.push_back(stream);
}

void Mixer::detach(OutputStream* stream) {
  std::lock_guard<std::mutex> guard(_lock);
  _streams.erase(std::remove(_streams.begin(), _streams.end(), stream), _streams.end());
}

void Mixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  // Time passing silently goes in blocks, so the scratch buffer stays small.
  constexpr int kSilentBlock = 4096;
  if (!out && frames > kSilentBlock) {
    // Split before the lock is taken, since each inner call locks the same non-recursive mutex.
    // 10000 frames go as 4096, 4096 and 1808.
    for (; frames > 0; frames -= kSilentBlock) mix(nullptr, std::min(frames, kSilentBlock));
    return;
  }
  std::lock_guard<std::mutex> guard(_lock);
  const size_t samples = static_cast<size_t>(frames) * 2;
  float* buffer = out;
  if (!buffer) {
    if (_scratch.size() < samples) _scratch.resize(samples);
    buffer = _scratch.data();
  }
  std::fill(buffer, buffer + samples, 0.0f);
  for (OutputStream* stream : _streams) {
    if (!stream->isPlaying()) continue;
    if (stream->mixInto(buffer, frames, _rate)) postStop(stream, StopEvent::STREAM_ENDED);
  }
  // Clamped only after all streams are summed: 0.8 + 0.5 gives 1.3, which becomes 1.0.
  for (size_t i = 0; i < samples; ++i) buffer[i] = std::clamp(buffer[i], -1.0f, 1.0f);
}

void Mixer::setPlayHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> guard(_lock);
  _playHook = std::move(hook);
}

void Mixer::afterPlay() {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> guard(_lock);
    if (!_playHook) return;
    // Copied so that it runs unlocked; a hook that calls mix() would otherwise deadlock.
    hook = _playHook;
  }
  hook();
}

void Mixer::postStop(OutputStream* stream, StopEvent::Reason reason) {
  std::lock_guard<std::mutex> guard(_eventLock);
  // Check before taking the reference: dropping an event here would release
  // the stream with the mixer lock held.
  if (!_running || !stream->TryAddRef()) return;
  _queue.push_back(EventPtr(new StopEvent(stream, reason)));
  _eventReady.notify_one();
}

void Mixer::registerCallback(Callback* callback) {
  if (!callback) return;
  std::lock_guard<std::mutex> guard(_eventLock);
  // Duplicates are kept: a callback registered twice is called twice per event, and unregistering
  // removes both entries.
  _callbacks.push_back(CallbackPtr(callback));
}

void Mixer::unregisterCallback(Callback* callback) {
  // Declared outside the locked block so that the references are released after unlocking, as a
  // callback's destructor may run then.
  std::vector<CallbackPtr> removed;
  {
    std::lock_guard<std::mutex> guard(_eventLock);
    for (auto it = _callbacks.begin(); it != _callbacks.end();) {
      if (it->get() == callback) {
        removed.push_back(std::move(*it));
        it = _callbacks.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void Mixer::clearCallbacks() {
  std::vector<CallbackPtr> removed;
  {
    std::lock_guard<std::mutex> guard(_eventLock);
    removed.swap(_callbacks);
  }
}

void Mixer::startEvents() {
  std::lock_guard<std::mutex> guard(_eventLock);
  if (_running || _thread.joinable()) return;
  _running = true;
  _thread = std::thread([self = shared_from_this()] { self->eventLoop(); });
  // Set while the event lock is held. The new thread needs that lock first, so the id is known
  // before any callback can call flushEvents.
  _threadId = _thread.get_id();
}

void Mixer::stopEvents() {
  std::deque<EventPtr> dropped;
  {
    std::lock_guard<std::mutex> guard(_eventLock);
    _running = false;
    dropped.swap(_queue);
    _eventReady.notify_all();
    _eventsIdle.notify_all();
  }
  if (_thread.joinable()) {
    if (std::this_thread::get_id() == _thread.get_id())
      _thread.detach();  // stopped from inside a callback: the loop ends by itself
    else
      _thread.join();
  }
  // `dropped` releases its events (and their streams) here, with no lock held.
}

bool Mixer::flushEvents(int timeoutMs) {
  std::unique_lock<std::mutex> guard(_eventLock);
  // During a callback _delivering stays true, so waiting on this thread could only time out.
  if (std::this_thread::get_id() == _threadId) return false;
  return _eventsIdle.wait_for(guard, std::chrono::milliseconds(std::max(timeoutMs, 0)), [this] {
    return !_running || (_queue.empty() && !_delivering);
  });
}

void Mixer::eventLoop() {
  std::unique_lock<std::mutex> guard(_eventLock);
  for (;;) {
    _eventReady.wait(guard, [this] { return !_running || !_queue.empty(); });
    if (!_running) break;
    EventPtr event = std::move(_queue.front());
    _queue.pop_front();
    // Works on a copy, so callbacks can register or unregister others while it runs. Such changes
    // count from the next event on.
    std::vector<CallbackPtr> callbacks = _callbacks;
    // Set before unlocking, so flushEvents does not take an empty queue for finished delivery.
    _delivering = true;
    guard.unlock();
    const EventType type = event->getType();
    for (const CallbackPtr& callback : callbacks)
      if (callback->getType() == type) callback->call(event.get());
    // Released before relocking: this may destroy the stream, whose detach() takes the mixer lock,
    // and that must not happen under the event lock.
    event = nullptr;
    callbacks.clear();
    guard.lock();
    _delivering = false;
    if (_queue.empty()) _eventsIdle.notify_all();
  }
  _delivering = false;
  _eventsIdle.notify_all();
}

}  // namespace plat::audio
