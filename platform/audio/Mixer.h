#pragma once
// The heart of an audio device (inside the audio layer only): the list of
// streams, the mixing of them into one stereo float buffer, and the event
// queue with its delivery thread. Streams keep the mixer alive, so a stream
// that outlives its device stays safe to use (it is simply never mixed).
//
// Locks: the mixer lock guards the streams' settings and positions; the event
// lock guards the queue and the callbacks. The mixer lock may be held while
// the event lock is taken, never the other way round, and callbacks run with
// neither held.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioEvents.h"

namespace plat::audio {

class OutputStream;

class Mixer : public std::enable_shared_from_this<Mixer> {
 public:
  explicit Mixer(int sampleRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int sampleRate() const { return _rate; }
  std::mutex& mutex() { return _lock; }

  // Streams register themselves when made and leave when destroyed.
  void attach(OutputStream* stream);
  void detach(OutputStream* stream);

  // Mixes the next frames of every playing stream into out (interleaved
  // stereo, clamped to [-1, 1]); out may be null to let time pass silently.
  void mix(float* out, int frames);

  // With the mixer lock held: queues a stop event for the stream (nothing
  // when events are not running or the stream is being destroyed).
  void postStop(OutputStream* stream, StopEvent::Reason reason);

  // Runs after a stream was started (see NullAudioDevice::setPlayHook).
  void setPlayHook(std::function<void()> hook);
  void afterPlay();

  void registerCallback(Callback* callback);
  void unregisterCallback(Callback* callback);
  void clearCallbacks();

  // The delivery thread. stopEvents drops what is still queued.
  void startEvents();
  void stopEvents();
  // Waits until every queued event has been delivered (at once when events
  // are not running); false on time-out or when called from a callback.
  bool flushEvents(int timeoutMs);

 private:
  void eventLoop();

  const int _rate;
  std::mutex _lock;
  std::vector<OutputStream*> _streams;
  std::vector<float> _scratch;
  std::function<void()> _playHook;  // guarded by _lock

  std::mutex _eventLock;
  std::condition_variable _eventReady;
  std::condition_variable _eventsIdle;
  std::deque<EventPtr> _queue;
  std::vector<CallbackPtr> _callbacks;
  bool _running = false;
  bool _delivering = false;
  std::thread _thread;
  std::thread::id _threadId;
};

}  // namespace plat::audio
