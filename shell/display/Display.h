#pragma once
// The display as the shell's lower parts see it.
#include <string>

namespace om {

class Display {
 public:
  virtual ~Display();
  // Draws the text over the frame (the profiler's report).
  virtual void DrawDebugText(const std::wstring& text) = 0;
};

// The one display of the program; null until the application makes it.
extern Display* g_display;
Display* GetDisplay();

}  // namespace om
