// The display device when memory runs out: textures, buffers and scaled
// images that do not fit are refused with GFX_E_OUTOFMEMORY, and the device
// goes on working. Each case runs in a child process whose address space is
// limited to a little more than it already uses.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/display/GfxDevice.h"
#include "platform/display/GfxSystem.h"
#include "platform/display/GfxTexture.h"
#include "platform/display/GfxUtil.h"
#include "platform/display/ScreenEnvironment.h"
#include "platform/image/Image.h"

using namespace plat;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCanLimitMemory = false;  // the sanitizer reserves far more address space
#else
constexpr bool kCanLimitMemory = true;
#endif

// Limits the address space to what the process uses now plus `extra` bytes.
void LimitAddressSpace(size_t extra) {
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + extra;
  rlimit rl{limit, limit};
  setrlimit(RLIMIT_AS, &rl);
}

constexpr size_t kHeadroom = size_t{192} << 20;

GfxPresentParameters Windowed(uint32_t w, uint32_t h) {
  GfxPresentParameters p;
  p.backBufferWidth = w;
  p.backBufferHeight = h;
  p.backBufferFormat = GFXFMT_X8R8G8B8;
  p.windowed = true;
  return p;
}

void TextureTooLargeForMemory() {
  LimitAddressSpace(kHeadroom);
  GfxTexture* t = reinterpret_cast<GfxTexture*>(1);
  // 16384 x 16384 x 4 bytes: 1 GiB for the top level alone.
  if (GfxTexture::Create(nullptr, 16384, 16384, 0, 0, GFXFMT_A8R8G8B8, GFXPOOL_SCRATCH, 0, 0, &t) !=
          GFX_E_OUTOFMEMORY || t != nullptr)
    std::exit(1);
  if (GfxTexture::Create(nullptr, 64, 64, 0, 0, GFXFMT_A8R8G8B8, GFXPOOL_SCRATCH, 0, 0, &t) != GFX_OK) std::exit(2);
  t->Release();
  std::exit(0);
}

void ResetTooLargeForMemory() {
  ResetScreenEnvironment();
  GfxSystem* system = GfxCreateSystem(GFX_SDK_VERSION);
  GfxPresentParameters p = Windowed(64, 48);
  GfxDevice* device = nullptr;
  if (!system || GfxFailed(system->CreateDevice(0, GFXDEVTYPE_HAL, nullptr, 0, &p, &device))) std::exit(1);
  LimitAddressSpace(kHeadroom);
  GfxPresentParameters huge = Windowed(16384, 16384);
  if (device->Reset(&huge) != GFX_E_OUTOFMEMORY) std::exit(2);
  if (device->TestCooperativeLevel() != GFXERR_DEVICENOTRESET) std::exit(3);
  // A render target of the caller's set while the device has no buffers, then
  // a reset that fits.
  GfxTexture* target = nullptr;
  GfxSurface* surface = nullptr;
  if (GfxFailed(device->CreateTexture(16, 16, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT,
                                      &target)))
    std::exit(4);
  target->GetSurfaceLevel(0, &surface);
  device->SetRenderTarget(surface, nullptr);
  surface->Release();
  target->Release();
  GfxPresentParameters again = Windowed(64, 48);
  if (device->Reset(&again) != GFX_OK) std::exit(5);
  if (device->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF336699u, 1.0f, 0) != GFX_OK) std::exit(6);
  if (device->Present(nullptr, nullptr, nullptr, nullptr) != GFX_OK) std::exit(7);
  Image frame;
  if (!device->GetPresentedFrame(frame) || frame.width != 64 || frame.pixels[0] != 0xFF336699u) std::exit(8);
  device->Release();
  system->Release();
  std::exit(0);
}

void ScaledImageTooLargeForMemory() {
  ResetScreenEnvironment();
  GfxSystem* system = GfxCreateSystem(GFX_SDK_VERSION);
  GfxPresentParameters p = Windowed(64, 48);
  GfxDevice* device = nullptr;
  if (!system || GfxFailed(system->CreateDevice(0, GFXDEVTYPE_HAL, nullptr, 0, &p, &device))) std::exit(1);
  Image small;
  small.width = small.height = 4;
  small.pixels.assign(16, 0xFF00FF00u);
  std::vector<uint8_t> png;
  if (!EncodePng(small, png)) std::exit(2);
  LimitAddressSpace(kHeadroom);
  GfxTexture* t = reinterpret_cast<GfxTexture*>(1);
  if (GfxXCreateTextureFromFileInMemoryEx(device, png.data(), static_cast<uint32_t>(png.size()), 16384, 16384, 1,
                                          0, GFXFMT_A8R8G8B8, GFXPOOL_SCRATCH, GFXX_FILTER_POINT,
                                          GFXX_FILTER_NONE, 0, nullptr, nullptr, &t) != GFX_E_OUTOFMEMORY ||
      t != nullptr)
    std::exit(3);
  device->Release();
  system->Release();
  std::exit(0);
}

}  // namespace

TEST(GfxMemoryDeathTest, TextureThatDoesNotFitIsRefused) {
  if (!kCanLimitMemory) GTEST_SKIP() << "address space limits do not work under the sanitizer";
  EXPECT_EXIT(TextureTooLargeForMemory(), ::testing::ExitedWithCode(0), "");
}

TEST(GfxMemoryDeathTest, ResetThatDoesNotFitLeavesADeviceThatResetsAgain) {
  if (!kCanLimitMemory) GTEST_SKIP() << "address space limits do not work under the sanitizer";
  EXPECT_EXIT(ResetTooLargeForMemory(), ::testing::ExitedWithCode(0), "");
}

TEST(GfxMemoryDeathTest, ImageScaledBeyondMemoryIsRefused) {
  if (!kCanLimitMemory) GTEST_SKIP() << "address space limits do not work under the sanitizer";
  EXPECT_EXIT(ScaledImageTooLargeForMemory(), ::testing::ExitedWithCode(0), "");
}
