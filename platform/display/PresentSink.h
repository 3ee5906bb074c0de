#pragma once
// Where presented frames go. The headless backend registers nothing (the
// device keeps its last frame for tests to read); the window backend registers
// a sink that shows each frame in the window and the cursor image over it.
// One sink for the whole process; calls come from the thread that presents.
#include <cstdint>

#include "platform/display/GfxTypes.h"

namespace plat {

struct PresentedFrame {
  const uint32_t* pixels = nullptr;  // X8R8G8B8 or A8R8G8B8 rows (alpha not meaningful)
  int width = 0, height = 0;
  int pitch = 0;  // pixels from one row to the next
  WindowHandle window = nullptr;
  bool windowed = true;
};

class PresentSink {
 public:
  virtual ~PresentSink() = default;
  // A device was made or reset with this back buffer (the window backend
  // switches between windowed and full screen here).
  virtual void OnDeviceMode(WindowHandle window, bool windowed, int width, int height) {
    (void)window, (void)windowed, (void)width, (void)height;
  }
  // A frame was presented. The pixels stay valid only during the call.
  virtual void OnPresent(const PresentedFrame& frame) = 0;
  // The cursor image changed: 32 x 32 A8R8G8B8 pixels and the hot spot.
  virtual void OnCursorImage(const uint32_t* pixels, int hotX, int hotY) {
    (void)pixels, (void)hotX, (void)hotY;
  }
  virtual void OnShowCursor(bool show) { (void)show; }
  // True when OnPresent waits for the display's vertical sync, which paces
  // the frames; otherwise the device waits until the next frame is due.
  virtual bool WaitsForVerticalSync() const { return false; }
};

// Registers the sink (null: none) and answers the previous one. The sink must
// outlive its registration.
PresentSink* SetPresentSink(PresentSink* sink);
PresentSink* GetPresentSink();

}  // namespace plat
