// The display: drawing state, frames, the wide-screen decision and the screen
// transform, full screen, device loss and the cursor.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "platform/display/GfxDevice.h"
#include "shell/display/DisplayDX.h"
#include "shell/display/DynamicSurfaceDX.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/GoldenImage.h"

using namespace om;
using testsupport::DisplayFixture;

namespace {

// Reads the state back from the device, so the tests see what drawing would use rather than what
// the display remembers. The call's result is not checked; v starts at 0, which is returned if
// nothing is written.
uint32_t Stage(plat::GfxDevice* d, uint32_t stage, plat::GfxTextureStageStateType type) {
  uint32_t v = 0;
  d->GetTextureStageState(stage, type, &v);
  return v;
}
// The same for a render state, with the same fallback of 0.
uint32_t State(plat::GfxDevice* d, plat::GfxRenderStateType type) {
  uint32_t v = 0;
  d->GetRenderState(type, &v);
  return v;
}

using DisplayTest = DisplayFixture;

TEST_F(DisplayTest, ConstructionSetsTheGlobalAndColours) {
  // The global is tied to the life of the display: null before Make, set while the display exists
  // and null again once the fixture's pointer is reset at the end.
  EXPECT_EQ(GetDisplay(), nullptr);
  DisplayDX& d = Make(64, 48);
  EXPECT_EQ(GetDisplay(), &d);
  EXPECT_EQ(d.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(d.GetAddColor(), 0u);
  d.SetColor(10, 20, 30, 40);
  // The arguments are red, green, blue, alpha, but alpha is packed on top: 40, 10, 20, 30 become
  // 28 0A 14 1E. The add colour below is packed the same way.
  EXPECT_EQ(d.GetColor(), 0x280A141Eu);
  d.SetAddColor(1, 2, 3, 4);
  EXPECT_EQ(d.GetAddColor(), 0x04010203u);
  d.ResetColors();
  EXPECT_EQ(d.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(d.GetAddColor(), 0u);
  EXPECT_EQ(d.GetWidth(), 64);
  EXPECT_EQ(d.GetHeight(), 48);
  int w = 0, h = 0;
  d.GetModeSize(w, h);
  EXPECT_EQ(w, 64);
  EXPECT_NE(d.GetWindow(), nullptr);
  // The whole style is compared, so an extra bit such as a sizing border would fail as well.
  EXPECT_EQ(plat::GetWindowLong(d.GetWindow(), plat::WLONG_STYLE),
            static_cast<intptr_t>(plat::WSTYLE_CAPTION | plat::WSTYLE_SYSMENU | plat::WSTYLE_MINIMIZEBOX));
  display.reset();
  EXPECT_EQ(GetDisplay(), nullptr);
}

TEST_F(DisplayTest, InitialStatesAndBlendModes) {
  DisplayDX& d = Make(64, 48);
  plat::GfxDevice* dev = d.GetDevice();
  EXPECT_EQ(State(dev, plat::GFXRS_CULLMODE), static_cast<uint32_t>(plat::GFXCULL_NONE));
  EXPECT_EQ(State(dev, plat::GFXRS_LIGHTING), 0u);
  EXPECT_EQ(State(dev, plat::GFXRS_ALPHABLENDENABLE), 1u);
  // Two stages make the colour: stage 0 multiplies texture and colour, stage 1 adds the texture
  // factor. Alpha ends at stage 0, so the add colour cannot change how opaque a sprite is.
  EXPECT_EQ(Stage(dev, 0, plat::GFXTSS_COLOROP), static_cast<uint32_t>(plat::GFXTOP_MODULATE));
  EXPECT_EQ(Stage(dev, 1, plat::GFXTSS_COLOROP), static_cast<uint32_t>(plat::GFXTOP_ADD));
  EXPECT_EQ(Stage(dev, 1, plat::GFXTSS_COLORARG2), plat::GFXTA_TFACTOR);
  EXPECT_EQ(Stage(dev, 1, plat::GFXTSS_ALPHAOP), static_cast<uint32_t>(plat::GFXTOP_DISABLE));
  EXPECT_EQ(Stage(dev, 0, plat::GFXTSS_ADDRESSU), static_cast<uint32_t>(plat::GFXTADDRESS_CLAMP));
  // Modes 0 and 1 stand for fixed pairs of factors, ordinary alpha blending and plain adding. The
  // row with 7 shows a mode without a pair of its own being used directly as both factors.
  struct Case {
    int mode;
    uint32_t src, dst;
  } cases[] = {{0, plat::GFXBLEND_SRCALPHA, plat::GFXBLEND_INVSRCALPHA},
               {1, plat::GFXBLEND_ONE, plat::GFXBLEND_ONE},
               {7, 7, 7}};
  for (const Case& c : cases) {
    d.SetBlendMode(c.mode);
    EXPECT_EQ(State(dev, plat::GFXRS_SRCBLEND), c.src) << c.mode;
    EXPECT_EQ(State(dev, plat::GFXRS_DESTBLEND), c.dst) << c.mode;
  }
}

TEST_F(DisplayTest, WorldTransformPicksTheFilter) {
  DisplayDX& d = Make(64, 48);
  plat::GfxDevice* dev = d.GetDevice();
  // A move alone keeps point filtering, even by a fraction of a pixel, so unscaled sprites stay
  // sharp.
  Matrix m = Matrix().Translation(Vector3(3.25f, -7.5f, 0));
  d.SetWorldTransform(m);
  EXPECT_EQ(Stage(dev, 0, plat::GFXTSS_MAGFILTER), static_cast<uint32_t>(plat::GFXTEXF_POINT));
  EXPECT_EQ(Stage(dev, 0, plat::GFXTSS_MINFILTER), static_cast<uint32_t>(plat::GFXTEXF_POINT));
  // A scale this close to 1 already counts as scaling and switches both filters to linear.
  d.SetWorldTransform(Matrix().Scaling(Vector3(1.0001f, 1, 1)));
  EXPECT_EQ(Stage(dev, 0, plat::GFXTSS_MAGFILTER), static_cast<uint32_t>(plat::GFXTEXF_LINEAR));
  EXPECT_EQ(Stage(dev, 0, plat::GFXTSS_MINFILTER), static_cast<uint32_t>(plat::GFXTEXF_LINEAR));
  plat::GfxMatrix world;
  // Choosing the filter must not replace passing the matrix on; the device has to hold the same
  // scale.
  dev->GetTransform(plat::GFXTS_WORLD, &world);
  EXPECT_FLOAT_EQ(world.m[0][0], 1.0001f);
}

// Sprites drawn through the display land texel for texel on the frame, tinted
// by the colour with the add colour added; FillRect ignores the add colour.
TEST_F(DisplayTest, SpritesAndFillsInOneFrame) {
  DisplayDX& d = Make(64, 48);
  // Each texel encodes its own position, x in red and y in green, so a shift by one pixel shows.
  // The largest value, 7 * 30 = 210, fits a byte, and blue is left at 0 for the add colour.
  const RefPtr<Surface> sprite = Image(8, 8, [](int x, int y) {
    return 0xFF000000u | (static_cast<uint32_t>(x * 30) << 16) | (static_cast<uint32_t>(y * 30) << 8);
  });
  ASSERT_TRUE(d.BeginFrame());
  d.DrawSurface(Rect(5, 6, 100, 100), sprite);  // the rectangle's size is not used
  d.SetColor(255, 255, 255, 255);
  // Blue is 0 in the sprite, so adding 100 gives exactly t | 100 in the check below.
  d.SetAddColor(0, 0, 100, 0);
  d.DrawSurface(Rect(20, 6, 8, 8), sprite);
  d.SetColor(0, 255, 0, 128);
  d.FillRect(Rect(40, 20, 4, 4));  // the add colour does not apply
  // FillRect draws without a texture and has to change the stages for that. These checks require
  // the textured setup to be back afterwards, or the next sprite would be drawn with the wrong
  // stages.
  plat::GfxDevice* dev = d.GetDevice();
  EXPECT_EQ(Stage(dev, 0, plat::GFXTSS_COLOROP), static_cast<uint32_t>(plat::GFXTOP_MODULATE));
  EXPECT_EQ(Stage(dev, 0, plat::GFXTSS_COLORARG1), plat::GFXTA_TEXTURE);
  EXPECT_EQ(Stage(dev, 0, plat::GFXTSS_ALPHAOP), static_cast<uint32_t>(plat::GFXTOP_MODULATE));
  EXPECT_EQ(Stage(dev, 0, plat::GFXTSS_ALPHAARG1), plat::GFXTA_TEXTURE);
  EXPECT_EQ(Stage(dev, 1, plat::GFXTSS_COLOROP), static_cast<uint32_t>(plat::GFXTOP_ADD));
  d.EndFrame();
  const plat::Image f = Frame();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Only the three colour bytes are compared; the alpha of the frame is masked off throughout.
      const uint32_t t = (static_cast<uint32_t>(x * 30) << 16) | (static_cast<uint32_t>(y * 30) << 8);
      ASSERT_EQ(At(f, 5 + x, 6 + y) & 0xFFFFFF, t);
      ASSERT_EQ(At(f, 20 + x, 6 + y) & 0xFFFFFF, t | 100u);
    }
  }
  // The pixels just left of the first sprite and just past its right edge, 5 + 8 = 13. Had the
  // rectangle's width of 100 been used, the second would not be black.
  EXPECT_EQ(At(f, 4, 6) & 0xFFFFFF, 0u);
  EXPECT_EQ(At(f, 13, 6) & 0xFFFFFF, 0u);
  EXPECT_EQ(At(f, 41, 21) & 0xFFFFFF, 0x008000u);  // half green on black
  // The fill covers columns 40 to 43, so 44 is the first one outside.
  EXPECT_EQ(At(f, 44, 21) & 0xFFFFFF, 0u);
}

// Every frame starts with the identity world transform and plain colours,
// whatever the previous frame left behind.
TEST_F(DisplayTest, FramesStartFromAPlainState) {
  DisplayDX& d = Make(32, 32);
  const RefPtr<Surface> dot = Image(2, 2, [](int, int) { return 0xFFFFFFFFu; });
  ASSERT_TRUE(d.BeginFrame());
  // Left in place on purpose, with the red colour and the blue add colour, when the first frame
  // ends.
  d.SetWorldTransform(Matrix().Scaling(Vector3(3, 3, 1)));
  d.SetColor(255, 0, 0, 255);
  d.SetAddColor(0, 0, 255, 0);
  d.EndFrame();
  ASSERT_TRUE(d.BeginFrame());
  EXPECT_EQ(d.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(d.GetAddColor(), 0u);
  // Were the old scale still set, the dot would start at 4 * 3 = 12 and leave (4, 4) black; the
  // old colours would turn white into magenta. The check at (6, 6) makes sure the dot is still two
  // pixels wide.
  d.DrawSurface(Rect(4, 4, 2, 2), dot);
  d.EndFrame();
  const plat::Image f = Frame();
  EXPECT_EQ(At(f, 4, 4) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(At(f, 6, 6) & 0xFFFFFF, 0u);
}

// A viewport keeps logical coordinates absolute and clips to itself; one that
// reaches past the edges of the frame clips to the part inside it, and one
// wholly outside lets nothing through until the next viewport.
TEST_F(DisplayTest, ViewportsClipWithoutMovingThePicture) {
  DisplayDX& d = Make(64, 48);
  // The 1 in blue keeps the corner texel from being black, so a drawn texel can always be told
  // from a clipped pixel.
  const auto texel = [](int x, int y) {
    return 0xFF000000u | (static_cast<uint32_t>(x * 30) << 16) | (static_cast<uint32_t>(y * 30) << 8) | 1u;
  };
  const RefPtr<Surface> sprite = Image(8, 8, texel);
  // The visible part is the viewport cut to the 64 x 48 frame. For (-4, -3, 10, 9) the right edge
  // is -4 + 10 = 6 and the bottom -3 + 9 = 6, which leaves (0, 0, 6, 6). An empty rectangle means
  // nothing may show.
  struct Case {
    Rect viewport;
    Rect sprite;
    Rect visible;  // the part of the frame the sprite may reach
  } cases[] = {
      {Rect(10, 12, 6, 5), Rect(8, 8, 8, 8), Rect(10, 12, 6, 5)},
      {Rect(-4, -3, 10, 9), Rect(0, 0, 8, 8), Rect(0, 0, 6, 6)},
      {Rect(60, 44, 20, 20), Rect(56, 40, 8, 8), Rect(60, 44, 4, 4)},
      {Rect(100, 100, 10, 10), Rect(56, 40, 8, 8), Rect()},
      {Rect(-20, 0, 10, 10), Rect(0, 0, 8, 8), Rect()},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(d.BeginFrame());
    d.SetViewport(&c.viewport);
    // Drawn before and after a fill of the whole frame, so textured and plain drawing both meet
    // the viewport, in both orders. The fill hides this first sprite, and the second must come out
    // at the same place.
    d.DrawSurface(c.sprite, sprite);
    d.SetColor(255, 0, 0, 255);
    d.FillRect(Rect(0, 0, 64, 48));
    d.SetColor(255, 255, 255, 255);
    d.DrawSurface(c.sprite, sprite);
    d.SetViewport(nullptr);
    d.EndFrame();
    const plat::Image f = Frame();
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const bool inside = x >= c.visible.x && x < c.visible.x + c.visible.width && y >= c.visible.y &&
                            y < c.visible.y + c.visible.height;
        const int sx = x - c.sprite.x, sy = y - c.sprite.y;
        const bool onSprite = sx >= 0 && sx < 8 && sy >= 0 && sy < 8;
        // Three outcomes: black outside the visible part, the sprite's own texel where it lies,
        // and the red fill in the rest. The texel is found from the sprite's position alone, so a
        // picture moved by the viewport's origin would fail.
        const uint32_t expected = !inside ? 0u : onSprite ? texel(sx, sy) & 0xFFFFFF : 0xFF0000u;
        ASSERT_EQ(At(f, x, y) & 0xFFFFFF, expected)
            << "viewport " << c.viewport.x << "," << c.viewport.y << " at " << x << "," << y;
      }
    }
  }
  // Back to the whole screen.
  ASSERT_TRUE(d.BeginFrame());
  // Uses the white that each frame starts with; opposite corners suffice to show that no viewport
  // is left.
  d.FillRect(Rect(0, 0, 64, 48));
  d.EndFrame();
  EXPECT_EQ(At(Frame(), 0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(At(Frame(), 63, 47) & 0xFFFFFF, 0xFFFFFFu);
}

// One screen and the decision expected for it. The pixel size and the physical size are separate,
// as the shape of the monitor is judged by its millimetres.
struct WideCase {
  const char* name;
  int desktopW, desktopH, mmW, mmH;
  // Takes the desktop's own size out of the list of modes, as if the adapter did not offer it.
  bool dropDesktopMode;
  // Expected results: whether the picture is scaled, and the size of the mode chosen. They are
  // independent, as a scaled display may still run at 800 x 600.
  bool scaled;
  int modeW, modeH;
};
// Test lists show a row by its name.
void PrintTo(const WideCase& row, std::ostream* out) { *out << row.name; }

class WideScreenTest : public DisplayFixture, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideScreenTest, DecidesScalingAndModeSize) {
  const WideCase& c = GetParam();
  plat::ScreenEnvironment env = plat::ScreenEnvironment::WithDesktop(c.desktopW, c.desktopH);
  env.physicalWidthMm = c.mmW;
  env.physicalHeightMm = c.mmH;
  if (c.dropDesktopMode) {
    // Every entry of that size goes, whatever its other properties, or the mode could still be
    // found.
    std::erase_if(env.modes, [&](const plat::GfxDisplayMode& m) {
      return static_cast<int>(m.width) == c.desktopW && static_cast<int>(m.height) == c.desktopH;
    });
  }
  plat::SetScreenEnvironment(env);
  // Full screen with wide-screen support, at a logical size of 800 x 600.
  DisplayDX& d = Make(800, 600, true, true);
  EXPECT_EQ(d.IsScaled(), c.scaled);
  int w = 0, h = 0;
  d.GetModeSize(w, h);
  EXPECT_EQ(w, c.modeW);
  EXPECT_EQ(h, c.modeH);
  // The device must have been created with the mode that GetModeSize reports, not just have it
  // calculated.
  EXPECT_EQ(d.GetDevice()->GetPresentParameters().backBufferWidth, static_cast<uint32_t>(c.modeW));
  EXPECT_FALSE(d.GetDevice()->GetPresentParameters().windowed);
}

// The limit lies half way between 4:3 and 16:10: (1.3333 + 1.6) / 2 = 1.4667. A monitor of 220 x
// 150 mm is exactly there and gets the desktop mode, while 219 x 150 mm gives 1.46 and stays at
// 800 x 600. Those two rows have the same pixels, so only the millimetres decide. Without the
// desktop mode in the list nothing is scaled, even on a wide monitor.
INSTANTIATE_TEST_SUITE_P(
    Screens, WideScreenTest,
    ::testing::Values(WideCase{"sixteen_by_ten", 1680, 1050, 444, 277, false, true, 1680, 1050},
                      WideCase{"five_by_four", 1280, 1024, 338, 270, false, true, 800, 600},
                      WideCase{"wide_without_desktop_mode", 1920, 1080, 508, 285, true, false, 800, 600},
                      WideCase{"half_way_counts_as_wide", 1680, 1050, 220, 150, false, true, 1680, 1050},
                      WideCase{"just_below_half_way", 1680, 1050, 219, 150, false, true, 800, 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, WithoutWideScreenSupportNothingIsScaled) {
  // The same desktop as in the next test, which does scale; here only the support flag differs.
  plat::SetScreenEnvironment(plat::ScreenEnvironment::WithDesktop(1680, 1050));
  DisplayDX& d = Make(800, 600, true, false);
  EXPECT_FALSE(d.IsScaled());
  Matrix m;
  d.GetScreenTransform(m);
  EXPECT_EQ(m, Matrix());
}

TEST_F(DisplayTest, ScreenTransformCentresTheScaledPicture) {
  plat::SetScreenEnvironment(plat::ScreenEnvironment::WithDesktop(1680, 1050));
  DisplayDX& d = Make(800, 600, true, true);
  ASSERT_TRUE(d.IsScaled());
  Matrix m, inverse;
  d.GetScreenTransform(m);
  Vector3 p;
  // The scale comes from the height, 1050 / 600 = 1.75. The picture is then 1400 wide and the
  // remaining 280 pixels are split into two bars of 140.
  TransformCoord(p, Vector3(0, 0, 0), m);
  EXPECT_NEAR(p.x, 140.0f, 1e-3);  // (1680 - 800 * 1.75) / 2
  EXPECT_NEAR(p.y, 0.0f, 1e-3);
  TransformCoord(p, Vector3(800, 600, 0), m);
  // The right edge: 140 + 800 * 1.75 = 1540.
  EXPECT_NEAR(p.x, 1540.0f, 1e-3);
  EXPECT_NEAR(p.y, 1050.0f, 1e-3);
  Inverse(inverse, m);
  // The way from the screen back to logical coordinates: (840 - 140) / 1.75 = 400 and 525 / 1.75 =
  // 300.
  TransformCoord(p, Vector3(840, 525, 0), inverse);  // a click in the middle of the screen
  EXPECT_NEAR(p.x, 400.0f, 1e-3);
  EXPECT_NEAR(p.y, 300.0f, 1e-3);
  // Windowed the transform is the identity.
  ASSERT_TRUE(d.SetFullScreen(false));
  // The same matrix is filled again, so the scaled values from above must be overwritten.
  d.GetScreenTransform(m);
  EXPECT_EQ(m, Matrix());
}

// The letterbox: the logical screen drawn off screen, scaled to the height of
// the mode and centred between black bars.
TEST_F(DisplayTest, ScaledFullScreenFrame) {
  plat::ScreenEnvironment env = plat::ScreenEnvironment::WithDesktop(160, 100);
  // 320 / 200 is 1.6, which is above the limit for wide, so the desktop mode of 160 x 100 is used.
  env.physicalWidthMm = 320;
  env.physicalHeightMm = 200;
  plat::SetScreenEnvironment(env);
  DisplayDX& d = Make(40, 30, true, true);
  ASSERT_TRUE(d.IsScaled());
  // Alternating texels make any smoothing or uneven scaling visible in the golden image.
  const RefPtr<Surface> checker = Image(8, 8, [](int x, int y) { return ((x ^ y) & 1) ? 0xFFFFFFFFu : 0xFFFF4000u; });
  ASSERT_TRUE(d.BeginFrame());
  // The off-screen target has to exist as soon as the frame has begun, since the drawing below
  // goes to it.
  ASSERT_NE(d.GetScaledTarget(), nullptr);
  d.SetColor(0, 0, 255, 255);
  d.FillRect(Rect(0, 0, 40, 30));
  d.SetColor(255, 255, 255, 255);
  d.DrawSurface(Rect(4, 4, 8, 8), checker);
  d.SetWorldTransform(Matrix().Scaling(Vector3(2, 2, 1)) * Matrix().Translation(Vector3(16, 8, 0)));
  d.DrawSurface(Rect(0, 0, 8, 8), checker);
  d.EndFrame();
  const plat::Image f = Frame();
  ASSERT_EQ(f.width, 160);
  ASSERT_EQ(f.height, 100);
  // Bars: x < 13 and x >= 147 (40 * 100 / 30 = 133.3 pixels wide, centred).
  EXPECT_EQ(At(f, 5, 50) & 0xFFFFFF, 0u);
  EXPECT_EQ(At(f, 155, 50) & 0xFFFFFF, 0u);
  // Between the bars and below both sprites: 95 of 100 rows is logical row 28.5 of 30, where only
  // the blue fill reaches.
  EXPECT_EQ(At(f, 80, 95) & 0xFFFFFF, 0x0000FFu);
  std::string message;
  // The spot checks above cover the bars and the background; the stored image covers the scaled
  // sprites and their edges.
  EXPECT_TRUE(testsupport::MatchesGolden(f, "letterbox", &message)) << message;
}

TEST_F(DisplayTest, SetFullScreenSwitchesWindowAndDevice) {
  plat::SetScreenEnvironment(plat::ScreenEnvironment::WithDesktop(1024, 768));
  // Constructed but never created, so it has no device to switch.
  DisplayDX unmade(&testsupport::DisplayTestWindowProc);
  EXPECT_FALSE(unmade.SetFullScreen(true));  // no device
  DisplayDX& d = Make(800, 600, false, true);
  // False does not only mean failure: asking for the state the display is already in returns it
  // too.
  EXPECT_FALSE(d.SetFullScreen(false));  // already windowed
  ASSERT_TRUE(d.SetFullScreen(true));
  EXPECT_TRUE(d.IsFullScreen());
  EXPECT_EQ(plat::GetWindowLong(d.GetWindow(), plat::WLONG_STYLE), static_cast<intptr_t>(plat::WSTYLE_POPUP));
  EXPECT_FALSE(d.GetDevice()->GetPresentParameters().windowed);
  // The switch goes through a device reset, so resources must be given up before it and rebuilt
  // after it; the log shows that both steps ran.
  EXPECT_NE(log.find(L"DisplayDX::BeforeReset\n"), std::wstring::npos);
  EXPECT_NE(log.find(L"DisplayDX::AfterReset\n"), std::wstring::npos);
  // A complete frame shows that the device is usable after the switch.
  ASSERT_TRUE(d.BeginFrame());
  d.EndFrame();
  ASSERT_TRUE(d.SetFullScreen(false));
  EXPECT_TRUE(d.GetDevice()->GetPresentParameters().windowed);
  // Back in the window, the back buffer has the logical width again.
  EXPECT_EQ(d.GetDevice()->GetPresentParameters().backBufferWidth, 800u);
}

TEST_F(DisplayTest, DeviceLossRebuildsDynamicSurfacesAndTheCursor) {
  DisplayDX& d = Make(64, 48);
  RefPtr<Surface> dynamic;
  // A dynamic surface does not outlive a device reset by itself, so the display has to rebuild it.
  // Its unusual size and format are checked again after the reset.
  d.CreateDynamicSurface(dynamic, 16, 8, kFormatArgb4444);
  ASSERT_TRUE(dynamic);
  EXPECT_NE(log.find(L"created dynamic surface: d3dformat: 26, d3dformat from desc: 26\n"), std::wstring::npos);
  EXPECT_TRUE(boxes.empty());
  RefPtr<Surface> cursor;
  d.CreateTextureSurface(cursor, 32, 32, kFormatArgb8888);
  // The hot spot (5, 6) has two different values, so swapped or forgotten coordinates would show
  // after the reset.
  d.SetCursorSurface(5, 6, cursor);
  ASSERT_TRUE(d.GetDevice()->GetCursorState().hasImage);

  log.clear();
  d.GetDevice()->SimulateDeviceLost(1);
  // The first attempt finds the device lost and stops there: the log holds this one message and no
  // reset.
  EXPECT_FALSE(d.BeginFrame());
  EXPECT_EQ(log, L"D3DERR_DEVICELOST\n");
  // A failing reset keeps the frame from starting, and is tried again.
  d.GetDevice()->SetResetFails(true);
  EXPECT_FALSE(d.BeginFrame());
  // The pointer stays valid through the reset because dynamic keeps its reference; only the
  // texture inside is replaced.
  auto* surface = dynamic_cast<DynamicSurfaceDX*>(dynamic.get());
  EXPECT_EQ(surface->GetTexture(Rect()), nullptr);  // given up before the reset
  d.GetDevice()->SetResetFails(false);
  // Emptied so that the next check can ask for the message at position 0, ahead of anything the
  // reset writes.
  log.clear();
  ASSERT_TRUE(d.BeginFrame());
  EXPECT_EQ(log.find(L"D3DERR_DEVICENOTRESET. reseting...\n"), 0u);
  EXPECT_LT(log.find(L"DisplayDX::BeforeReset\n"), log.find(L"DisplayDX::AfterReset\n"));
  ASSERT_NE(surface->GetTexture(Rect()), nullptr);
  // Rebuilt with the size and format it was created with, without the caller asking for it again.
  EXPECT_EQ(surface->GetWidth(), 16);
  EXPECT_EQ(surface->Desc().format, plat::GFXFMT_A4R4G4B4);
  // The cursor image and its hot spot are also set again by the display itself.
  const auto& c = d.GetDevice()->GetCursorState();
  EXPECT_TRUE(c.hasImage);
  EXPECT_EQ(c.hotX, 5);
  EXPECT_EQ(c.hotY, 6);
  EXPECT_TRUE(d.HasDebugFont());
  d.EndFrame();
}

TEST_F(DisplayTest, CursorSurfaceMustBeOneManaged32By32Texture) {
  plat::ScreenEnvironment env = plat::GetScreenEnvironment();
  // With textures limited to 16 x 16, a 32 x 32 image has to be split into two by two tiles.
  env.maxTextureWidth = env.maxTextureHeight = 16;
  plat::SetScreenEnvironment(env);
  DisplayDX& d = Make(64, 48);
  const auto& c = d.GetDevice()->GetCursorState();
  // A 32 x 32 image made of four tiles has no single texture: nothing happens.
  d.SetCursorSurface(0, 0, Image(32, 32, [](int, int) { return 0xFFFFFFFFu; }));
  EXPECT_FALSE(c.hasImage);
  // A null surface is accepted and changes nothing.
  d.SetCursorSurface(0, 0, RefPtr<Surface>());
  EXPECT_FALSE(c.hasImage);
  RefPtr<Surface> small;
  // This one is a single texture, so it is refused for its size alone.
  d.CreateTextureSurface(small, 16, 16, kFormatArgb8888);
  d.SetCursorSurface(0, 0, small);
  EXPECT_FALSE(c.hasImage);
}

TEST_F(DisplayTest, HardwareCursorFollowsTheFlagAtSetCursor) {
  DisplayDX& d = Make(64, 48);
  plat::WindowProcedure handler = d.GetCursorHandler();
  // Messages other than WMSG_SETCURSOR are left alone, which the 0 tells the caller; 1 below means
  // the message was dealt with.
  EXPECT_EQ(handler(d.GetWindow(), plat::WMSG_MOUSEMOVE, 0, 0), 0);
  ShowHardwareCursor(false);
  EXPECT_EQ(handler(d.GetWindow(), plat::WMSG_SETCURSOR, 0, 0), 1);
  EXPECT_FALSE(d.GetDevice()->GetCursorState().visible);
  ShowHardwareCursor(true);
  // Changing the flag does not touch the cursor by itself; the next WMSG_SETCURSOR applies it.
  handler(d.GetWindow(), plat::WMSG_SETCURSOR, 0, 0);
  EXPECT_TRUE(d.GetDevice()->GetCursorState().visible);
  // The system's cursor has to be hidden while the device shows its own, or two would be seen.
  EXPECT_FALSE(plat::IsSystemCursorShown());
}

TEST_F(DisplayTest, DebugTextNeedsTheFont) {
  DisplayDX& d = Make(320, 80);
  ASSERT_TRUE(d.BeginFrame());
  // An empty text still has to light more than 20 pixels, so the call draws something besides the
  // text it is given.
  d.DrawDebugText(L"");
  d.EndFrame();
  plat::Image f = Frame();
  int lit = 0;
  // Each comparison adds 1 for a pure white pixel, leaving out the smoothed edges of the letters.
  for (uint32_t p : f.pixels) lit += (p & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GT(lit, 20);
  // Between the halves of a reset the font is gone: nothing is drawn.
  d.BeforeReset();
  EXPECT_FALSE(d.HasDebugFont());
  // Called without a font and outside a frame; it must simply return.
  d.DrawDebugText(L"text");
  d.AfterReset();
  EXPECT_TRUE(d.HasDebugFont());
}

TEST_F(DisplayTest, FailuresToCreateShowTheirBoxes) {
  plat::ScreenEnvironment env = plat::GetScreenEnvironment();
  env.factoryFails = true;
  plat::SetScreenEnvironment(env);
  // Built by hand, as the result of Create is what this test looks at.
  display = std::make_unique<DisplayDX>(&testsupport::DisplayTestWindowProc);
  EXPECT_FALSE(display->Create(64, 48, false, false));
  // Exactly one box for the failure. The ASSERT also protects the access to the first element.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], L"error: can't create Direct3D, is dx8.1 installed?");
  display.reset();
  // The factory works again, so the second attempt gets as far as the device and fails there with
  // a different message.
  env.factoryFails = false;
  env.deviceCreationFails = true;
  plat::SetScreenEnvironment(env);
  display = std::make_unique<DisplayDX>(&testsupport::DisplayTestWindowProc);
  EXPECT_FALSE(display->Create(64, 48, false, false));
  // The boxes add up over the test, so the second failure brings the count to 2.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1],
            L"error: Direct3D functionality not available.  You should verify that the driver is a final "
            L"version from the hardware manufacturer.");
  // A display whose Create failed may still be asked for a frame and has to refuse it without a
  // device.
  EXPECT_FALSE(display->BeginFrame());
}

}  // namespace
