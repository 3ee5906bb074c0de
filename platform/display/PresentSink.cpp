/*
 * Holds one process-wide pointer, swapped and read atomically; the replaced sink is never deleted
 * here.
 */
#include "platform/display/PresentSink.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<PresentSink*> g_sink{nullptr};
}

PresentSink* SetPresentSink(PresentSink* sink) { return g_sink.exchange(sink); }
PresentSink* GetPresentSink() { return g_sink.load(); }

}  // namespace plat
