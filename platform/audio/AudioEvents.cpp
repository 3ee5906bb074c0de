/*
 * A stop event adopts its stream's reference and releases it when destroyed.
 */
#include "platform/audio/AudioEvents.h"

#include "platform/audio/OutputStream.h"

namespace plat::audio {

StopEvent::StopEvent(OutputStream* stream, Reason reason) : _stream(stream), _reason(reason) {}

StopEvent::~StopEvent() {
  if (_stream) _stream->Release();
}

}  // namespace plat::audio
