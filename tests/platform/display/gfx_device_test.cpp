// The display device's life: factory and modes, loss and reset, presenting,
// render targets, locking, the caps and the cursor.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/display/GfxDevice.h"
#include "platform/display/GfxSystem.h"
#include "platform/display/PresentSink.h"
#include "platform/display/ScreenEnvironment.h"
#include "tests/support/GfxTestDevice.h"

using namespace plat;
using testsupport::GfxTestDevice;

namespace {

// Rows are taken as packed, with no padding between them, so the index is y * width + x. Nothing
// checks the range: callers keep x and y inside the image.
uint32_t At(const Image& image, int x, int y) {
  return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// The screen environment is shared by the whole process, and tests overwrite it through
// SetScreenEnvironment. It is reset before each test in case an earlier one left changes behind,
// and again afterwards so that a setting such as factoryFails cannot reach tests that do not use
// this fixture. TearDown also runs when an ASSERT ends the test early.
class EnvironmentReset : public ::testing::Test {
 protected:
  void SetUp() override { ResetScreenEnvironment(); }
  void TearDown() override { ResetScreenEnvironment(); }
};

using GfxSystemTest = EnvironmentReset;

TEST_F(GfxSystemTest, ReportsTheEnvironmentsModesAndDesktop) {
  ScreenEnvironment env = ScreenEnvironment::WithDesktop(1680, 1050);
  SetScreenEnvironment(env);
  GfxSystem* sys = GfxCreateSystem(GFX_SDK_VERSION);
  ASSERT_NE(sys, nullptr);
  GfxDisplayMode mode;
  ASSERT_EQ(sys->GetAdapterDisplayMode(0, &mode), GFX_OK);
  EXPECT_EQ(mode.width, 1680u);
  EXPECT_EQ(mode.height, 1050u);
  EXPECT_EQ(mode.format, GFXFMT_X8R8G8B8);
  bool found = false;
  for (uint32_t i = 0; i < sys->GetAdapterModeCount(0); ++i) {
    ASSERT_EQ(sys->EnumAdapterModes(0, i, &mode), GFX_OK);
    // The result is gathered over the whole list, since the desktop's mode may stand at any index.
    // Size and format must match in the same entry.
    found |= mode.width == 1680 && mode.height == 1050 && mode.format == GFXFMT_X8R8G8B8;
    EXPECT_LE(mode.width, 1680u);
  }
  EXPECT_TRUE(found);
  // Valid indices run from 0 to count - 1, so the count itself is the first one refused. An
  // adapter that does not exist reports no modes rather than an error.
  EXPECT_EQ(sys->EnumAdapterModes(0, sys->GetAdapterModeCount(0), &mode), GFXERR_INVALIDCALL);
  EXPECT_EQ(sys->GetAdapterModeCount(1), 0u);
  sys->Release();

  // A version other than GFX_SDK_VERSION gives no system at all. This is checked before
  // factoryFails is set, so the version alone causes the null.
  EXPECT_EQ(GfxCreateSystem(120), nullptr);
  env.factoryFails = true;
  SetScreenEnvironment(env);
  EXPECT_EQ(GfxCreateSystem(GFX_SDK_VERSION), nullptr);
}

TEST_F(GfxSystemTest, FullScreenNeedsAnAdapterMode) {
  GfxSystem* sys = GfxCreateSystem(GFX_SDK_VERSION);
  GfxPresentParameters p;
  p.backBufferWidth = 1000;
  p.backBufferHeight = 700;
  p.backBufferFormat = GFXFMT_X8R8G8B8;
  p.windowed = false;
  GfxDevice* d = nullptr;
  EXPECT_EQ(sys->CreateDevice(0, GFXDEVTYPE_HAL, nullptr, 0, &p, &d), GFXERR_INVALIDCALL);
  // A refused creation must leave no device pointer behind. The 1000 x 700 request fails only on
  // its size; the same parameters with 800 x 600 succeed next.
  EXPECT_EQ(d, nullptr);
  p.backBufferWidth = 800;
  p.backBufferHeight = 600;
  ASSERT_EQ(sys->CreateDevice(0, GFXDEVTYPE_HAL, nullptr, 0, &p, &d), GFX_OK);
  GfxDisplayMode mode;
  d->GetDisplayMode(&mode);
  EXPECT_EQ(mode.width, 800u);
  d->Release();
  // Windowed, an unknown format takes the desktop's.
  p.windowed = true;
  p.backBufferFormat = GFXFMT_UNKNOWN;
  p.backBufferWidth = 123;
  p.backBufferHeight = 45;
  // 123 x 45 is no likelier a screen mode than 1000 x 700, but a window's back buffer does not
  // have to match one.
  ASSERT_EQ(sys->CreateDevice(0, GFXDEVTYPE_HAL, nullptr, 0, &p, &d), GFX_OK);
  EXPECT_EQ(d->GetPresentParameters().backBufferFormat, GFXFMT_X8R8G8B8);
  d->Release();
  ScreenEnvironment env = GetScreenEnvironment();
  env.deviceCreationFails = true;
  SetScreenEnvironment(env);
  sys->Release();
  // The system is made anew after the environment changes, so the check does not depend on whether
  // a living system notices the change.
  sys = GfxCreateSystem(GFX_SDK_VERSION);
  EXPECT_TRUE(GfxFailed(sys->CreateDevice(0, GFXDEVTYPE_HAL, nullptr, 0, &p, &d)));
  sys->Release();
}

using DeviceTest = EnvironmentReset;

TEST_F(DeviceTest, LossAndResetFollowTheCooperativeLevel) {
  GfxTestDevice dev(32, 32);
  GfxDevice* d = dev.Device();
  // The helper hands over its device with a scene already open, and Present refuses to run inside
  // a scene. The scene is closed here and opened again at the end, which leaves the device as it
  // was received.
  d->EndScene();
  EXPECT_EQ(d->TestCooperativeLevel(), GFX_OK);
  GfxTexture* dynamic = nullptr;
  ASSERT_EQ(d->CreateTexture(8, 8, 1, GFXUSAGE_DYNAMIC, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &dynamic), GFX_OK);
  GfxTexture* managed = dev.MakeTexture(4, 4, [](int, int) { return 0xFFFFFFFFu; });
  // The test never unbinds this texture itself. The count of zero after its Release below
  // therefore also shows that the binding does not keep it alive.
  d->SetTexture(0, dynamic);

  // The argument is the number of TestCooperativeLevel calls that still answer "lost". With 2, the
  // first two calls below give GFXERR_DEVICELOST and the third gives GFXERR_DEVICENOTRESET. The
  // Present and Reset calls in between do not use up the count.
  d->SimulateDeviceLost(2);
  EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), GFXERR_DEVICELOST);
  EXPECT_EQ(d->TestCooperativeLevel(), GFXERR_DEVICELOST);
  GfxPresentParameters p = d->GetPresentParameters();
  EXPECT_EQ(d->Reset(&p), GFXERR_DEVICELOST);
  EXPECT_EQ(d->TestCooperativeLevel(), GFXERR_DEVICELOST);
  EXPECT_EQ(d->TestCooperativeLevel(), GFXERR_DEVICENOTRESET);

  // A live default-pool texture (held by the caller) blocks the reset.
  EXPECT_EQ(d->Reset(&p), GFXERR_INVALIDCALL);
  // A refused reset changes nothing: the device keeps waiting for one, and the caller can try
  // again once the cause is gone.
  EXPECT_EQ(d->TestCooperativeLevel(), GFXERR_DEVICENOTRESET);
  dynamic->Release();
  EXPECT_EQ(d->CountLiveTextures(GFXPOOL_DEFAULT), 0);
  // So does an extra reference to the back buffer.
  GfxSurface* back = nullptr;
  d->GetBackBuffer(0, 0, &back);
  EXPECT_EQ(d->Reset(&p), GFXERR_INVALIDCALL);
  back->Release();
  // The texture and the back buffer have both been released by now, so this refusal comes from the
  // switch alone.
  d->SetResetFails(true);
  EXPECT_EQ(d->Reset(&p), GFXERR_INVALIDCALL);
  d->SetResetFails(false);

  // Changing the width from 32 to 40 lets the viewport check below tell a viewport rebuilt for the
  // new back buffer from one left over from the old.
  p.backBufferWidth = 40;
  ASSERT_EQ(d->Reset(&p), GFX_OK);
  EXPECT_EQ(d->TestCooperativeLevel(), GFX_OK);
  // States are back to their defaults; managed textures survive.
  uint32_t value = 0;
  d->GetRenderState(GFXRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, 0u);
  d->GetRenderState(GFXRS_CULLMODE, &value);
  EXPECT_EQ(value, static_cast<uint32_t>(GFXCULL_CCW));
  GfxViewport vp;
  d->GetViewport(&vp);
  EXPECT_EQ(vp.width, 40u);
  EXPECT_EQ(managed->Width(), 4u);
  EXPECT_EQ(d->CountLiveTextures(GFXPOOL_MANAGED), 1);
  managed->Release();
  d->BeginScene();
}

// Counts the callbacks and keeps the values of the latest one. OnPresent copies what it needs and
// stores no pointer to the frame's pixels; it reads pixels[0], so a frame must hold at least one
// pixel.
struct RecordingSink : PresentSink {
  int frames = 0, modes = 0;
  int width = 0, height = 0;
  uint32_t firstPixel = 0;
  bool windowed = false;
  int cursorImages = 0;
  bool cursorShown = false;
  void OnDeviceMode(WindowHandle, bool w, int, int) override {
    ++modes;
    windowed = w;
  }
  void OnPresent(const PresentedFrame& f) override {
    ++frames;
    width = f.width;
    height = f.height;
    firstPixel = f.pixels[0];
  }
  void OnCursorImage(const uint32_t*, int, int) override { ++cursorImages; }
  void OnShowCursor(bool show) override { cursorShown = show; }
};

TEST_F(DeviceTest, PresentKeepsTheFrameAndFeedsTheSink) {
  RecordingSink sink;
  // The sink is installed before the device exists, so that it hears the mode report made during
  // creation. The inner block then destroys the device while the sink is still installed, and the
  // sink is taken out before it goes out of scope.
  SetPresentSink(&sink);
  {
    GfxTestDevice dev(16, 8);
    GfxDevice* d = dev.Device();
    EXPECT_EQ(sink.modes, 1);
    EXPECT_TRUE(sink.windowed);
    Image frame;
    EXPECT_FALSE(d->GetPresentedFrame(frame));
    dev.Clear(0xFF336699u);
    // The refused call must leave no trace: the frame count in the sink and PresentCount are both
    // 1 after the next, successful call.
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), GFXERR_INVALIDCALL);  // inside the scene
    d->EndScene();
    ASSERT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), GFX_OK);
    EXPECT_EQ(sink.frames, 1);
    EXPECT_EQ(sink.width, 16);
    EXPECT_EQ(sink.height, 8);
    EXPECT_EQ(sink.firstPixel & 0xFFFFFF, 0x336699u);
    ASSERT_TRUE(d->GetPresentedFrame(frame));
    EXPECT_EQ(frame.width, 16);
    // (15, 7) is the last pixel of the 16 x 8 frame, so a copy that stops short would show here.
    // The alpha byte is compared too, unlike in the sink check above.
    EXPECT_EQ(At(frame, 15, 7), 0xFF336699u);
    EXPECT_EQ(d->PresentCount(), 1u);
    d->BeginScene();
  }
  SetPresentSink(nullptr);
}

TEST_F(DeviceTest, RenderTargetTexturesDrawAndAreDrawn) {
  GfxTestDevice dev(32, 32);
  GfxDevice* d = dev.Device();
  GfxTexture* rt = nullptr;
  GfxTexture* bad = nullptr;
  ASSERT_EQ(d->CreateTexture(8, 8, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &rt), GFX_OK);
  // Two ways to be refused, each differing from the accepted call in one argument: first the
  // format, then the pool.
  EXPECT_EQ(d->CreateTexture(8, 8, 1, GFXUSAGE_RENDERTARGET, GFXFMT_R5G6B5, GFXPOOL_DEFAULT, &bad),
            GFXERR_INVALIDCALL);
  EXPECT_EQ(d->CreateTexture(8, 8, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &bad),
            GFXERR_INVALIDCALL);
  GfxSurface* saved = nullptr;
  GfxSurface* level = nullptr;
  // This reference to the original target is what allows it to be set again after drawing into the
  // texture. It is released once it has been put back.
  ASSERT_EQ(d->GetRenderTarget(&saved), GFX_OK);
  rt->GetSurfaceLevel(0, &level);
  ASSERT_EQ(d->SetRenderTarget(level, nullptr), GFX_OK);
  GfxViewport vp;
  d->GetViewport(&vp);
  EXPECT_EQ(vp.width, 8u);  // the viewport follows the target
  dev.SetView(0, 0, 8, 8);
  dev.Clear(0xFF00FF00u);
  // Paints a red 2 x 2 square over pixels 2 and 3 of the green texture, in both directions.
  dev.DrawQuad(nullptr, 2, 2, 2, 2, 0, 0, 1, 1, 0xFFFF0000u);
  level->Release();
  ASSERT_EQ(d->SetRenderTarget(saved, nullptr), GFX_OK);
  saved->Release();
  dev.SetView(0, 0, 32, 32);
  dev.Clear(0xFF000000u);
  dev.DrawSprite(rt, 10, 10);
  const Image img = dev.Target();
  // The sprite's corner is at (10, 10), so texel (0, 0) lands there and is green. Texel (2, 2)
  // lands on (12, 12) and is red. Eight texels cover pixels 10 to 17, which leaves (18, 18) as the
  // black background.
  EXPECT_EQ(At(img, 10, 10) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(At(img, 12, 12) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(At(img, 18, 18) & 0xFFFFFF, 0u);
  d->SetTexture(0, nullptr);
  rt->Release();
}

TEST_F(DeviceTest, ClearStaysInsideTheViewportAndRejectsDepth) {
  GfxTestDevice dev(16, 16);
  GfxDevice* d = dev.Device();
  dev.Clear(0xFF000000u);
  GfxViewport vp;
  vp.x = 4, vp.y = 4, vp.width = 4, vp.height = 4;
  ASSERT_EQ(d->SetViewport(&vp), GFX_OK);
  // The whole call is refused, not just its depth part. Had it filled the viewport with white, the
  // check of pixel (6, 6) below would fail.
  EXPECT_EQ(d->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFFFFFFFFu, 1, 0), GFXERR_INVALIDCALL);
  const GfxRect r{0, 0, 6, 6};
  // The fill covers only the overlap: the viewport spans pixels 4 to 7 and the rectangle 0 to 5,
  // which leaves 4 and 5. Pixel (6, 6) is inside the viewport only and (3, 3) inside the rectangle
  // only, so both stay black.
  EXPECT_EQ(d->Clear(1, &r, GFXCLEAR_TARGET, 0xFFFFFFFFu, 1, 0), GFX_OK);
  Image img = dev.Target();
  EXPECT_EQ(At(img, 4, 4) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(At(img, 5, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(At(img, 6, 6) & 0xFFFFFF, 0u);
  EXPECT_EQ(At(img, 3, 3) & 0xFFFFFF, 0u);
  // A viewport outside the target is refused.
  vp.x = 10, vp.width = 8;
  // Starting at 10 with a width of 8, the viewport would end at 18 on a target 16 wide.
  EXPECT_EQ(d->SetViewport(&vp), GFXERR_INVALIDCALL);
}

TEST_F(DeviceTest, LockRectRules) {
  GfxTestDevice dev(16, 16);
  GfxTexture* t = dev.MakeTexture(8, 4, [](int x, int y) { return static_cast<uint32_t>(y * 8 + x); });
  GfxLockedRect locked;
  const GfxRect r{2, 1, 4, 3};
  ASSERT_EQ(t->LockRect(0, &locked, &r, 0), GFX_OK);
  // The pitch is in bytes and belongs to the whole level: 8 pixels of 4 bytes make 32, though the
  // rectangle is only 2 wide. The pointer starts at the rectangle's own corner, x = 2 and y = 1,
  // where the fill wrote 1 * 8 + 2 = 10.
  EXPECT_EQ(locked.pitch, 32);
  EXPECT_EQ(*static_cast<uint32_t*>(locked.bits), 10u);
  GfxLockedRect again;
  EXPECT_EQ(t->LockRect(0, &again, nullptr, 0), GFXERR_INVALIDCALL);  // already locked
  EXPECT_EQ(again.bits, nullptr);
  EXPECT_EQ(t->UnlockRect(0), GFX_OK);
  EXPECT_EQ(t->UnlockRect(0), GFXERR_INVALIDCALL);
  // Right and bottom are exclusive. The first rectangle reaches past the width of 8, the second
  // starts left of the level, and the third is empty because left equals right.
  for (const GfxRect& bad : {GfxRect{0, 0, 9, 1}, GfxRect{-1, 0, 2, 2}, GfxRect{3, 0, 3, 2}})
    EXPECT_EQ(t->LockRect(0, &locked, &bad, 0), GFXERR_INVALIDCALL);
  GfxSurfaceDesc desc;
  ASSERT_EQ(t->GetLevelDesc(0, &desc), GFX_OK);
  EXPECT_EQ(desc.width, 8u);
  EXPECT_EQ(desc.pool, GFXPOOL_MANAGED);
  EXPECT_EQ(t->GetLevelDesc(1, &desc), GFXERR_INVALIDCALL);
  t->Release();
}

// A texture locked on another thread holds back a draw that reads it until the
// lock is given up, so a half-written frame is never drawn.
TEST_F(DeviceTest, DrawWaitsForALockOnAnotherThread) {
  GfxTestDevice dev(16, 16);
  GfxTexture* t = dev.MakeTexture(4, 4, [](int, int) { return 0xFF0000FFu; });
  std::atomic<bool> locked{false}, release{false}, unlocked{false};
  // The writer both takes and gives back the lock, because UnlockRect refuses a thread that does
  // not hold it.
  std::thread writer([&] {
    GfxLockedRect lr;
    t->LockRect(0, &lr, nullptr, 0);
    locked = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) static_cast<uint32_t*>(lr.bits)[y * 4 + x] = 0xFFFF0000u;
    unlocked = true;
    t->UnlockRect(0);
  });
  while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::thread drawer([&] { dev.DrawSprite(t, 0, 0); });
  // Gives the drawer time to reach the held lock. If it starts later than this, it finds the
  // finished texels and the test still passes, so a slow machine cannot cause a false failure.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // This must come before the joins: the drawer waits for the lock and the writer waits for this
  // flag, so joining first would hang.
  release = true;
  drawer.join();
  writer.join();
  EXPECT_TRUE(unlocked.load());
  // The texture began blue and the writer made it red, so blue here would mean that the draw did
  // not wait.
  EXPECT_EQ(At(dev.Target(), 1, 1) & 0xFFFFFF, 0xFF0000u);
  t->Release();
}

TEST_F(DeviceTest, CapsLimitTexturesButNotScratch) {
  ScreenEnvironment env = GetScreenEnvironment();
  env.maxTextureWidth = 64;
  env.maxTextureHeight = 32;
  SetScreenEnvironment(env);
  GfxTestDevice dev(16, 16);
  GfxDevice* d = dev.Device();
  GfxCaps caps;
  d->GetDeviceCaps(&caps);
  EXPECT_EQ(caps.maxTextureWidth, 64u);
  EXPECT_EQ(caps.maxTextureHeight, 32u);
  GfxTexture* t = nullptr;
  // A size equal to both limits is allowed; the next two calls go over by one pixel, first in
  // width and then in height.
  EXPECT_EQ(d->CreateTexture(64, 32, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &t), GFX_OK);
  t->Release();
  EXPECT_EQ(d->CreateTexture(65, 32, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &t), GFXERR_INVALIDCALL);
  EXPECT_EQ(d->CreateTexture(64, 33, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &t), GFXERR_INVALIDCALL);
  EXPECT_EQ(d->CreateTexture(0, 8, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &t), GFXERR_INVALIDCALL);
  ASSERT_EQ(d->CreateTexture(300, 200, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_SCRATCH, &t), GFX_OK);
  EXPECT_EQ(d->SetTexture(0, t), GFXERR_INVALIDCALL);  // scratch textures are never drawn
  t->Release();
  EXPECT_EQ(d->CreateTexture(8, 8, 1, GFXUSAGE_DYNAMIC, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &t),
            GFXERR_INVALIDCALL);
}

TEST_F(DeviceTest, StatesReadBackAndBadValuesAreRefused) {
  GfxTestDevice dev(8, 8);
  GfxDevice* d = dev.Device();
  uint32_t v = 0;
  d->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_DESTALPHA);
  d->GetRenderState(GFXRS_SRCBLEND, &v);
  EXPECT_EQ(v, static_cast<uint32_t>(GFXBLEND_DESTALPHA));
  EXPECT_EQ(d->SetRenderState(GFXRS_SRCBLEND, 0), GFXERR_INVALIDCALL);
  EXPECT_EQ(d->SetRenderState(GFXRS_DESTBLEND, 14), GFXERR_INVALIDCALL);
  // The two refused writes above must not disturb stored values, so the source blend still reads
  // as it was last set.
  d->GetRenderState(GFXRS_SRCBLEND, &v);
  EXPECT_EQ(v, static_cast<uint32_t>(GFXBLEND_DESTALPHA));
  d->SetTextureStageState(1, GFXTSS_COLORARG2, GFXTA_TFACTOR);
  d->GetTextureStageState(1, GFXTSS_COLORARG2, &v);
  EXPECT_EQ(v, GFXTA_TFACTOR);
  EXPECT_EQ(d->SetTextureStageState(8, GFXTSS_COLOROP, GFXTOP_ADD), GFXERR_INVALIDCALL);
  GfxMatrix m;
  // A single marked element off the diagonal shows whether the matrix comes back in the same
  // layout: a transposed copy would hold the 5 at [0][3].
  m.m[3][0] = 5;
  d->SetTransform(GFXTS_WORLD, &m);
  GfxMatrix back;
  d->GetTransform(GFXTS_WORLD, &back);
  EXPECT_EQ(back.m[3][0], 5.0f);
  EXPECT_EQ(d->SetVertexShader(GFXFVF_DIFFUSE), GFXERR_INVALIDCALL);
  const GfxVertex q[4] = {};
  d->EndScene();
  // Drawing is refused between EndScene and BeginScene, even with valid arguments. The last line
  // repeats this very call inside a scene and succeeds.
  EXPECT_EQ(d->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, q, sizeof(GfxVertex)), GFXERR_INVALIDCALL);
  d->BeginScene();
  EXPECT_EQ(d->BeginScene(), GFXERR_INVALIDCALL);
  // Only the stride is wrong here: 8 bytes instead of a whole vertex. Two strip triangles use all
  // four vertices of q.
  EXPECT_EQ(d->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, q, 8), GFXERR_INVALIDCALL);
  EXPECT_EQ(d->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, q, sizeof(GfxVertex)), GFX_OK);
}

TEST_F(DeviceTest, CursorNeedsA32By32ArgbImage) {
  RecordingSink sink;
  SetPresentSink(&sink);
  {
    GfxTestDevice dev(8, 8);
    GfxDevice* d = dev.Device();
    // The one white pixel sits at the hot spot used below. It should come back at index 4 * 32 + 3
    // = 131 of the stored cursor image, which would catch swapped axes.
    GfxTexture* big = dev.MakeTexture(32, 32, [](int x, int y) { return x == 3 && y == 4 ? 0xFFFFFFFFu : 0u; });
    GfxTexture* small = dev.MakeTexture(16, 16, [](int, int) { return 0u; });
    GfxTexture* rgb = dev.MakeTexture(32, 32, [](int, int) { return 0u; }, GFXFMT_R5G6B5);
    GfxSurface* s = nullptr;
    small->GetSurfaceLevel(0, &s);
    EXPECT_EQ(d->SetCursorProperties(0, 0, s), GFXERR_INVALIDCALL);
    s->Release();
    rgb->GetSurfaceLevel(0, &s);
    EXPECT_EQ(d->SetCursorProperties(0, 0, s), GFXERR_INVALIDCALL);
    s->Release();
    big->GetSurfaceLevel(0, &s);
    // The image is acceptable this time, but a hot spot at x = 40 lies outside its 32 columns.
    EXPECT_EQ(d->SetCursorProperties(40, 0, s), GFXERR_INVALIDCALL);
    ASSERT_EQ(d->SetCursorProperties(3, 4, s), GFX_OK);
    s->Release();
    const auto& c = d->GetCursorState();
    EXPECT_TRUE(c.hasImage);
    EXPECT_EQ(c.hotX, 3);
    EXPECT_EQ(c.pixels[4 * 32 + 3], 0xFFFFFFFFu);
    // Only the accepted image reaches the sink; the three refused calls are not reported.
    EXPECT_EQ(sink.cursorImages, 1);
    // The return value is the previous visibility. The cursor starts hidden, so the first call
    // gives false and the second gives true.
    EXPECT_FALSE(d->ShowCursor(true));
    EXPECT_TRUE(d->ShowCursor(true));
    EXPECT_TRUE(sink.cursorShown);
    big->Release();
    small->Release();
    rgb->Release();
  }
  SetPresentSink(nullptr);
}

TEST_F(DeviceTest, TexturesOutliveTheirDevice) {
  GfxTexture* t = nullptr;
  {
    GfxTestDevice dev(8, 8);
    t = dev.MakeTexture(4, 4, [](int, int) { return 0xFF123456u; });
    // The texture is still bound when the block ends and the device is destroyed, which is the
    // harder case for its lifetime.
    dev.Device()->SetTexture(0, t);
  }
  GfxLockedRect lr;
  ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), GFX_OK);
  EXPECT_EQ(*static_cast<uint32_t*>(lr.bits), 0xFF123456u);
  t->UnlockRect(0);
  // Zero means the caller held the last reference, so nothing from the destroyed device still
  // counts on the texture.
  EXPECT_EQ(t->Release(), 0u);
}

}  // namespace
