#pragma once
// Events of the audio layer and the callbacks that receive them. A device
// delivers every event on its own event thread, never while the mixer is
// locked, so a callback may call any stream operation.
#include "platform/audio/RefCounted.h"

namespace plat::audio {

class OutputStream;

enum EventType {
  ET_STOP,  // a stream stopped
};

class Event : public RefCounted {
 public:
  virtual EventType getType() = 0;
};

class StopEvent final : public Event {
 public:
  enum Reason {
    STOP_CALLED,   // stop() was called on a playing stream
    STREAM_ENDED,  // a stream that does not repeat reached its end
  };

  // Takes over one reference to the stream that the caller has already taken
  // (the mixer takes it with TryAddRef, so a stream being destroyed gets no event).
  StopEvent(OutputStream* stream, Reason reason);
  ~StopEvent() override;

  EventType getType() override { return ET_STOP; }
  // The event holds a reference to its stream until it is destroyed, so the
  // stream stays valid while callbacks look at it.
  OutputStream* getOutputStream() const { return _stream; }
  Reason getReason() const { return _reason; }

 private:
  OutputStream* _stream;
  Reason _reason;
};

class Callback : public RefCounted {
 public:
  // The kind of event the callback wants; it is called for those only.
  virtual EventType getType() = 0;
  virtual void call(Event* event) = 0;
};

class StopCallback : public Callback {
 public:
  EventType getType() override { return ET_STOP; }
  void call(Event* event) override { streamStopped(static_cast<StopEvent*>(event)); }
  virtual void streamStopped(StopEvent* event) = 0;
};

using EventPtr = RefPtr<Event>;
using StopEventPtr = RefPtr<StopEvent>;
using CallbackPtr = RefPtr<Callback>;
using StopCallbackPtr = RefPtr<StopCallback>;

}  // namespace plat::audio
