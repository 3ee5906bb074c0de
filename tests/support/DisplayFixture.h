#pragma once
// A test fixture around the shell's display on the headless backends: a screen
// environment of the test's choice, the debug output and message boxes
// recorded, and helpers to make images and read the presented frame.
// Header-only, so that the support library stays below the shell.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/ScreenEnvironment.h"
#include "platform/image/Image.h"
#include "platform/system/System.h"
#include "platform/system/Debug.h"
#include "platform/window/Window.h"
#include "shell/display/DisplayDX.h"
#include "shell/display/Surface.h"

namespace testsupport {

inline plat::LResult DisplayTestWindowProc(plat::WindowHandle w, uint32_t m, plat::WParam wp, plat::LParam lp) {
  return plat::DefWindowProc(w, m, wp, lp);
}

class DisplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetHeadless(true);
    plat::ResetScreenEnvironment();
    plat::StopWindowSystem();
    _oldSink = plat::SetDebugSink([this](const std::wstring& text) { log += text; });
    _oldBox = plat::SetMessageBoxHandler([this](const std::wstring& text, const std::wstring& caption, unsigned) {
      boxes.push_back(caption + L": " + text);
      return plat::IDOK;
    });
  }
  void TearDown() override {
    display.reset();
    plat::SetDebugSink(_oldSink);
    plat::SetMessageBoxHandler(_oldBox);
    plat::ResetScreenEnvironment();
    plat::StopWindowSystem();
  }

  // A display made and created; the test fails when Create answers false.
  om::DisplayDX& Make(int width, int height, bool fullScreen = false, bool wideScreen = false) {
    display = std::make_unique<om::DisplayDX>(&DisplayTestWindowProc);
    EXPECT_TRUE(display->Create(width, height, fullScreen, wideScreen));
    return *display;
  }

  // A memory surface filled pixel by pixel (0xAARRGGBB).
  om::RefPtr<om::MemorySurface> MemoryImage(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    om::RefPtr<om::MemorySurface> memory;
    display->CreateMemorySurface(memory, w, h, 0);
    om::MemorySurface* m = memory.get();
    int pitch = 0;
    void* bits = nullptr;
    m->Lock(nullptr, &pitch, &bits);
    if (bits) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch)[x] = pixel(x, y);
      m->Unlock();
    }
    return memory;
  }
  // A drawable surface of such an image.
  om::RefPtr<om::Surface> Image(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    const om::RefPtr<om::MemorySurface> memory = MemoryImage(w, h, pixel);
    om::RefPtr<om::Surface> surface;
    display->CreateSurfaceFromMemory(surface, memory, 0, 0);
    return surface;
  }
  plat::Image Frame() {
    plat::Image frame;
    display->GetDevice()->GetPresentedFrame(frame);
    return frame;
  }
  static uint32_t At(const plat::Image& image, int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
  }

  std::unique_ptr<om::DisplayDX> display;
  std::wstring log;
  std::vector<std::wstring> boxes;

 private:
  plat::DebugSink _oldSink;
  plat::MessageBoxHandler _oldBox;
};

}  // namespace testsupport
