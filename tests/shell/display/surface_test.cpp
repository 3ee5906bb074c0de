// Surfaces: tiling, sub-surfaces, locking, memory surfaces and DDS files, the
// alpha mask, and the shared reference count.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/display/ScreenEnvironment.h"
#include "platform/system/Files.h"
#include "shell/display/AlphaMask.h"
#include "shell/display/DisplayDX.h"
#include "shell/display/SurfaceDX.h"
#include "shell/util/StringUtil.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TempDir.h"

using namespace om;
using testsupport::DisplayFixture;

namespace {

// Checks how surfaces are cut into textures, drawn, locked, saved and counted. The plain tests
// call the tile arithmetic and the reference counter directly. The fixture tests create a display
// with Make, and those that check pixels draw between BeginFrame and EndFrame and then read the
// result from Frame. Many pictures come from Coded, which puts a pixel's coordinates into its
// colour, so a misplaced tile shows up as a wrong value. A test that needs tiles first lowers the
// texture limit with SetMaxTexture and then calls Make.
std::vector<Rect> Split(int w, int h, int max) {
  std::vector<Rect> out;
  SurfaceDX::SplitArea(Point(0, 0), Point(w, h), max, max, out);
  return out;
}

TEST(TileSplit, FollowsTheRecursiveRule) {
  EXPECT_EQ(Split(3000, 1000, 2048), (std::vector<Rect>{Rect(0, 0, 2048, 1000), Rect(2048, 0, 952, 1000)}));
  // A square area follows the same rule as a tall one: the right strip is one tile high, so (2048,
  // 0) is followed by (0, 2048). The vectors are compared in order, so the sequence of tiles
  // counts as well as their sizes.
  EXPECT_EQ(Split(3000, 3000, 2048),
            (std::vector<Rect>{Rect(0, 0, 2048, 2048), Rect(2048, 0, 952, 2048), Rect(0, 2048, 2048, 952),
                               Rect(2048, 2048, 952, 952)}));
  EXPECT_EQ(Split(5000, 100, 2048),
            (std::vector<Rect>{Rect(0, 0, 2048, 100), Rect(2048, 0, 2048, 100), Rect(4096, 0, 904, 100)}));
  // Taller than wide: the right strip only as high as the first tile.
  EXPECT_EQ(Split(30, 50, 20), (std::vector<Rect>{Rect(0, 0, 20, 20), Rect(20, 0, 10, 20), Rect(0, 20, 20, 20),
                                                  Rect(20, 20, 10, 20), Rect(0, 40, 20, 10), Rect(20, 40, 10, 10)}));
  // An exact fit gives one tile, without empty strips to the right or below.
  EXPECT_EQ(Split(64, 64, 64), (std::vector<Rect>{Rect(0, 0, 64, 64)}));
  // No usable maximum: no tiles rather than splitting for ever.
  EXPECT_TRUE(Split(100, 100, 0).empty());
  EXPECT_TRUE(Split(100, 100, -5).empty());
}

class SurfaceTest : public DisplayFixture {
 protected:
  // Reads the current environment first so that only the two texture limits change. The value is
  // cast to unsigned, so a negative size would become a huge limit.
  void SetMaxTexture(int size) {
    plat::ScreenEnvironment env = plat::GetScreenEnvironment();
    env.maxTextureWidth = env.maxTextureHeight = static_cast<uint32_t>(size);
    plat::SetScreenEnvironment(env);
  }
  // Opaque colour with x in red and y in green; Coded(20, 3) is 0xFF140333. Coordinates must stay
  // below 256, since a larger y would spill into red and a larger x would be lost in the alpha
  // bits.
  static uint32_t Coded(int x, int y) {
    return 0xFF000000u | (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 0x33;
  }
};

// A surface larger than the largest texture is cut into tiles that draw back
// as the whole picture.
TEST(TileClip, RectanglesNearTheEndsOfTheIntRangeClipWithoutWrapping) {
  // The tile covers x 64 to 127 and y 0 to 31 of the surface. Its source is in texture coordinates
  // and its position in surface coordinates, so a clip starting at (70, 4) has to give a source
  // starting at (6, 4).
  SurfaceDX::Tile tile;
  tile.source = Rect(0, 0, 64, 32);
  tile.position = Point(64, 0);
  // The extreme cases have edges that do not fit in 32 bits. INT32_MIN plus a width of -1, for
  // example, would wrap to INT32_MAX and make an empty clip seem to cover the tile.
  struct Case {
    Rect clip;
    bool kept;
    Rect source;
  } cases[] = {
      {Rect(70, 4, 10, 10), true, Rect(6, 4, 10, 10)},
      {Rect(70, 4, INT32_MAX, INT32_MAX), true, Rect(6, 4, 58, 28)},  // right edge past INT32_MAX
      {Rect(INT32_MIN, INT32_MIN, -1, -1), false, Rect()},
      {Rect(INT32_MIN, 0, INT32_MAX, 10), false, Rect()},  // ends at -2 before the tile
      {Rect(INT32_MAX, 0, INT32_MAX, 10), false, Rect()},
  };
  for (const Case& c : cases) {
    std::vector<SurfaceDX::Tile> out;
    SurfaceDX::ClipTiles({tile}, c.clip, out);
    // A tile outside the clip is left out altogether rather than kept with an empty source. The
    // assertion also guards the access to out[0] below.
    ASSERT_EQ(out.size(), c.kept ? 1u : 0u) << c.clip.x << "," << c.clip.width;
    if (c.kept) {
      EXPECT_EQ(out[0].source, c.source);
    }
  }
}

TEST_F(SurfaceTest, TiledSurfaceDrawsSeamlessly) {
  SetMaxTexture(16);
  DisplayDX& d = Make(64, 48);
  const RefPtr<MemorySurface> memory = MemoryImage(40, 20, Coded);
  RefPtr<Surface> tiled;
  d.CreateSurfaceFromMemory(tiled, memory, 0, 0);
  auto* s = dynamic_cast<SurfaceDX*>(tiled.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetWidth(), 40);
  EXPECT_EQ(s->GetHeight(), 20);
  // The picture is wider than tall, so the right strip keeps its full height and is split before
  // the strip below. The positions run (0, 0), (16, 0), (32, 0), (32, 16), (16, 16), (0, 16),
  // which puts the 8 by 4 corner piece at index 3.
  ASSERT_EQ(s->Tiles().size(), 6u);
  EXPECT_EQ(s->Tiles()[1].position, Point(16, 0));
  EXPECT_EQ(s->Tiles()[3].position, Point(32, 16));
  EXPECT_EQ(s->Tiles()[3].source, Rect(0, 0, 8, 4));
  EXPECT_EQ(s->Tiles()[5].position, Point(0, 16));
  ASSERT_TRUE(d.BeginFrame());
  // A destination without width and height draws the surface at its own size, here 40 by 20 pixels
  // from (3, 2).
  d.DrawSurface(Rect(3, 2, 0, 0), tiled);
  // A part across tile edges, placed elsewhere.
  d.DrawSurfacePart(Rect(10, 10, 20, 8), Rect(30, 30, 20, 8), tiled);
  d.EndFrame();
  const plat::Image f = Frame();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(At(f, 3 + x, 2 + y), Coded(x, y)) << x << "," << y;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(At(f, 30 + x, 30 + y), Coded(10 + x, 10 + y)) << x << "," << y;
  // The part ends at x 49, so this is the first pixel to its right. The picture continues there,
  // so drawing too wide would leave a colour instead of black.
  EXPECT_EQ(At(f, 50, 30) & 0xFFFFFF, 0u);
  // A texture is handed out only for a rectangle that lies within a single tile, because no one
  // texture holds the rest.
  EXPECT_EQ(s->GetTexture(Rect(0, 0, 16, 16)), s->Tiles()[0].texture);
  EXPECT_EQ(s->GetTexture(Rect(10, 0, 10, 4)), nullptr);  // spans two tiles
}

TEST_F(SurfaceTest, ZeroMaximumTextureSizeGivesNoTiles) {
  SetMaxTexture(0);
  DisplayDX& d = Make(32, 32);
  RefPtr<Surface> tiled;
  d.CreateSurfaceFromMemory(tiled, MemoryImage(8, 8, Coded), 0, 0);
  // The surface still exists and reports the picture's size; it just has nothing to draw.
  EXPECT_TRUE(dynamic_cast<SurfaceDX*>(tiled.get())->Tiles().empty());
  EXPECT_EQ(tiled.get()->GetWidth(), 8);
}

TEST_F(SurfaceTest, SubSurfaceShowsItsRectangleAndOutlivesItsParent) {
  DisplayDX& d = Make(64, 48);
  RefPtr<Surface> sub;
  {
    RefPtr<Surface> parent = Image(200, 100, Coded);
    d.CreateSubSurface(sub, parent, Rect(100, 50, 20, 20));
    EXPECT_EQ(d.SurfaceCount(), 2);
  }
  // The parent went with its last reference at the closing brace. The drawing below therefore
  // works only if the sub-surface itself keeps the texture alive.
  EXPECT_EQ(d.SurfaceCount(), 1);
  auto* s = dynamic_cast<SurfaceDX*>(sub.get());
  EXPECT_EQ(s->GetWidth(), 20);
  EXPECT_EQ(s->Origin(), Point(100, 50));
  ASSERT_TRUE(d.BeginFrame());
  d.DrawSurface(Rect(7, 9, 20, 20), sub);
  d.EndFrame();
  const plat::Image f = Frame();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(At(f, 7 + x, 9 + y), Coded(100 + x, 50 + y));
  EXPECT_EQ(At(f, 27, 9) & 0xFFFFFF, 0u);
}

TEST_F(SurfaceTest, SubSurfaceOfATiledSurfaceKeepsOnlyTheTilesItMeets) {
  SetMaxTexture(16);
  DisplayDX& d = Make(64, 48);
  const RefPtr<Surface> parent = Image(40, 20, Coded);
  RefPtr<Surface> sub;
  // The rectangle covers x 12 to 19 and y 4 to 17, so the tile edges at x 16 and y 16 cut it into
  // four pieces.
  d.CreateSubSurface(sub, parent, Rect(12, 4, 8, 14));  // meets tiles 0, 1, 4 and 5
  auto* s = dynamic_cast<SurfaceDX*>(sub.get());
  ASSERT_EQ(s->Tiles().size(), 4u);
  // Four columns are left before x 16 and twelve rows before y 16. Positions are relative to the
  // sub-surface, so the next piece starts at 16 - 12 = 4.
  EXPECT_EQ(s->Tiles()[0].source, Rect(12, 4, 4, 12));
  EXPECT_EQ(s->Tiles()[1].position, Point(4, 0));
  ASSERT_TRUE(d.BeginFrame());
  d.DrawSurface(Rect(0, 0, 0, 0), sub);
  d.EndFrame();
  const plat::Image f = Frame();
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(f, x, y), Coded(12 + x, 4 + y));
  // A parent that is not tiled gives an empty surface of the rectangle's size.
  RefPtr<Surface> dynamic, odd;
  d.CreateDynamicSurface(dynamic, 4, 4, 0);
  d.CreateSubSurface(odd, dynamic, Rect(0, 0, 3, 3));
  EXPECT_TRUE(dynamic_cast<SurfaceDX*>(odd.get())->Tiles().empty());
  EXPECT_EQ(odd.get()->GetWidth(), 3);
}

TEST_F(SurfaceTest, LockAddressesTexelsOfOneTileOnly) {
  SetMaxTexture(16);
  DisplayDX& d = Make(32, 32);
  const RefPtr<Surface> tiled = Image(40, 20, Coded);
  auto* s = tiled.get();
  int pitch = -1;
  void* bits = reinterpret_cast<void*>(1);
  const Rect one(20, 3, 1, 1);
  // Pixel (20, 3) lies in the tile at (16, 0), so the pointer has to address texel (4, 3) of that
  // tile's texture.
  s->Lock(&one, &pitch, &bits);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(*static_cast<uint32_t*>(bits), Coded(20, 3));
  EXPECT_EQ(pitch, 16 * 4);  // the pitch of that tile's texture
  *static_cast<uint32_t*>(bits) = 0xFFFFFFFFu;
  s->Unlock();
  // Across two tiles nothing is locked.
  const Rect across(10, 0, 10, 2);
  // Both outputs still hold the values of the first lock, so the null and the zero show that a
  // refused lock clears them. The Unlock that follows must be harmless although nothing is locked.
  s->Lock(&across, &pitch, &bits);
  EXPECT_EQ(bits, nullptr);
  EXPECT_EQ(pitch, 0);
  s->Unlock();
  // Outside the surface neither.
  const Rect outside(100, 100, 1, 1);
  s->Lock(&outside, &pitch, &bits);
  EXPECT_EQ(bits, nullptr);
  // Locking again before unlocking lets the first tile go.
  const Rect other(2, 2, 1, 1);
  s->Lock(&one, &pitch, &bits);
  s->Lock(&other, &pitch, &bits);
  ASSERT_NE(bits, nullptr);
  s->Unlock();
  plat::GfxLockedRect check;
  // The single Unlock above belongs to the tile holding (2, 2). Locking the other tile's texture
  // directly shows that the second Lock call had already released it.
  ASSERT_EQ(s->GetTexture(Rect(16, 0, 16, 16))->LockRect(0, &check, nullptr, 0), plat::GFX_OK);
  s->GetTexture(Rect(16, 0, 16, 16))->UnlockRect(0);
  // Without a rectangle: the first tile whole.
  s->Lock(nullptr, &pitch, &bits);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(*static_cast<uint32_t*>(bits), Coded(0, 0));
  s->Unlock();
  ASSERT_TRUE(d.BeginFrame());
  d.DrawSurface(Rect(0, 0, 0, 0), tiled);
  d.EndFrame();
  // The white written through the first lock has to reach the screen, not just the locked memory.
  EXPECT_EQ(At(Frame(), 20, 3), 0xFFFFFFFFu);
}

TEST_F(SurfaceTest, TextureSurfacesAndDynamicSurfaces) {
  DisplayDX& d = Make(32, 32);
  RefPtr<Surface> t;
  d.CreateTextureSurface(t, 8, 4, kFormatRgb565);
  ASSERT_TRUE(t);
  plat::GfxSurfaceDesc desc;
  t.get()->GetTexture(Rect(0, 0, 8, 4))->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.format, plat::GFXFMT_R5G6B5);
  EXPECT_EQ(desc.pool, plat::GFXPOOL_MANAGED);
  // The variable still holds the RGB565 surface, so the empty result shows that a failed creation
  // also drops the previous one.
  d.CreateTextureSurface(t, 5000, 4, kFormatArgb8888);
  EXPECT_FALSE(t);  // larger than the device allows
  d.CreateDynamicSurface(t, 5000, 4, kFormatArgb8888);
  EXPECT_FALSE(t);

  // A dynamic surface stretches its source over the destination.
  RefPtr<Surface> dyn;
  d.CreateDynamicSurface(dyn, 2, 2, 99);  // unknown codes mean A8R8G8B8
  auto* s = dyn.get();
  int pitch = 0;
  void* bits = nullptr;
  s->Lock(nullptr, &pitch, &bits);
  ASSERT_NE(bits, nullptr);
  auto* px = static_cast<uint32_t*>(bits);
  px[0] = 0xFFFF0000u, px[1] = 0xFF00FF00u;
  // The pitch is in bytes and may exceed the two pixels of a row, so the second row starts at
  // pitch / 4 and not at index 2.
  px[pitch / 4] = 0xFF0000FFu, px[pitch / 4 + 1] = 0xFFFFFFFFu;
  s->Unlock();
  ASSERT_TRUE(d.BeginFrame());
  d.DrawSurface(Rect(0, 0, 8, 8), dyn);
  d.EndFrame();
  const plat::Image f = Frame();
  EXPECT_EQ(At(f, 0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(At(f, 7, 0) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(At(f, 0, 7) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(At(f, 7, 7) & 0xFFFFFF, 0xFFFFFFu);
  // The other variable is empty by now, so the dynamic surface alone accounts for this count.
  // Direct3D needs default pool resources released before a device reset, which is why they are
  // counted apart from managed ones.
  EXPECT_EQ(d.DefaultPoolResCount(), 1);
  dyn.reset();
  EXPECT_EQ(d.DefaultPoolResCount(), 0);
}

TEST_F(SurfaceTest, UndecodableBytesLeaveAnEmptyMemorySurface) {
  DisplayDX& d = Make(32, 32);
  const char junk[] = "not an image at all";
  RefPtr<MemorySurface> memory;
  d.CreateMemorySurfaceFromData(memory, junk, sizeof(junk));
  // Failed decoding still yields an object, so a caller has to look at the size and not just at
  // the pointer.
  ASSERT_TRUE(memory);
  EXPECT_NE(log.find(L"D3DXCreateTextureFromFileEx failed\n"), std::wstring::npos);
  auto* m = memory.get();
  EXPECT_EQ(m->GetWidth(), 0);
  EXPECT_EQ(m->GetHeight(), 0);
  int pitch = 1;
  // Starts as a non-null value so that the check below proves Lock wrote the null itself.
  void* bits = reinterpret_cast<void*>(1);
  m->Lock(nullptr, &pitch, &bits);
  EXPECT_EQ(bits, nullptr);
  m->Unlock();
  EXPECT_FALSE(m->Save(L"never.dds"));
  RefPtr<Surface> tiled;
  d.CreateSurfaceFromMemory(tiled, memory, 0, 0);
  EXPECT_TRUE(dynamic_cast<SurfaceDX*>(tiled.get())->Tiles().empty());
  ASSERT_TRUE(d.BeginFrame());
  d.DrawSurface(Rect(0, 0, 0, 0), tiled);
  d.EndFrame();
}

TEST_F(SurfaceTest, SavedDdsLoadsBackWithTheSamePixels) {
  testsupport::TempDir dir;
  DisplayDX& d = Make(32, 32);
  // The alpha varies too, so losing it on the way to disk would be noticed. The product is at most
  // 12 * 6 = 72 and fits the top byte, and the odd sizes would expose rounding to powers of two.
  const RefPtr<MemorySurface> memory = MemoryImage(13, 7, [](int x, int y) { return Coded(x, y) ^ (static_cast<uint32_t>(x * y) << 24); });
  const std::wstring path = ToWide(dir.File("page.dds"));
  ASSERT_TRUE(memory.get()->Save(path.c_str()));
  EXPECT_FALSE(memory.get()->Save(nullptr));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(dir.File("page.dds"), bytes));
  RefPtr<MemorySurface> back;
  d.CreateMemorySurfaceFromData(back, bytes.data(), static_cast<unsigned>(bytes.size()));
  auto* m = back.get();
  ASSERT_EQ(m->GetWidth(), 13);
  ASSERT_EQ(m->GetHeight(), 7);
  int pitch = 0, pitch2 = 0;
  void *bits = nullptr, *bits2 = nullptr;
  m->Lock(nullptr, &pitch, &bits);
  memory.get()->Lock(nullptr, &pitch2, &bits2);
  // Each surface is walked with its own pitch, since equal pictures need not have equal row
  // lengths in memory.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x)
      ASSERT_EQ(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch)[x],
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits2) + y * pitch2)[x]);
  m->Unlock();
  memory.get()->Unlock();
}

TEST_F(SurfaceTest, AlphaMaskTakesTheMasksRedAndStaysInBounds) {
  Make(32, 32);
  RefPtr<MemorySurface> image = MemoryImage(6, 4, [](int x, int y) { return 0x11000000u | Coded(x, y); });
  // The mask is narrower and taller than the image, so both sizes limit the work: only the shared
  // 4 by 4 corner may change. Red is 0x80 in the first column and 0x40 in the others.
  const RefPtr<MemorySurface> mask = MemoryImage(4, 6, [](int x, int) { return 0xFF000000u | (x == 0 ? 0x800000u : 0x400000u); });
  ApplyAlphaMask(image, mask);
  auto* m = image.get();
  int pitch = 0;
  void* bits = nullptr;
  m->Lock(nullptr, &pitch, &bits);
  // Captures the pointer and pitch by reference, so it follows the second Lock below. It must not
  // be called while the surface is unlocked.
  auto px = [&](int x, int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch)[x]; };
  EXPECT_EQ(px(0, 0), (Coded(0, 0) & 0xFFFFFF) | 0x80000000u);
  EXPECT_EQ(px(3, 3), (Coded(3, 3) & 0xFFFFFF) | 0x40000000u);
  EXPECT_EQ(px(4, 0), Coded(4, 0));  // beyond the mask's width: unchanged
  m->Unlock();
  // A mask that failed to load changes nothing (and does not crash).
  RefPtr<MemorySurface> broken;
  display->CreateMemorySurfaceFromData(broken, "x", 1);
  ApplyAlphaMask(image, broken);
  ApplyAlphaMask(broken, mask);
  ApplyAlphaMask(RefPtr<MemorySurface>(), mask);
  m->Lock(nullptr, &pitch, &bits);
  EXPECT_EQ(px(3, 3), (Coded(3, 3) & 0xFFFFFF) | 0x40000000u);
  m->Unlock();
}

TEST_F(SurfaceTest, LeakReportNamesLiveSurfaces) {
  DisplayDX& d = Make(32, 32);
  RefPtr<Surface> kept = Image(5, 3, Coded);
  RefPtr<Surface> dropped = Image(2, 2, Coded);
  RefPtr<Surface> dyn;
  d.CreateDynamicSurface(dyn, 4, 4, 0);
  // The dynamic surface is missing from this count because it is tracked as a default pool
  // resource, which the report lists separately.
  EXPECT_EQ(d.SurfaceCount(), 2);
  dropped.reset();
  EXPECT_EQ(d.SurfaceCount(), 1);
  log.clear();
  // Destroying the display writes the report, and the log was cleared just before so that only its
  // lines can match.
  display.reset();
  EXPECT_NE(log.find(L"some default pool resources are not deleted. size: 1\n"), std::wstring::npos);
  EXPECT_NE(log.find(L"some surfaces are not deleted. size: 1:\nwidth: 5height: 3\n"), std::wstring::npos);
  // The surfaces outlive the display safely.
  kept.reset();
  dyn.reset();
}

TEST(RefCounting, CopiesShareOneCountThatIsAtomic) {
  // Reports its own destruction through a flag that has to outlive it. The flag is a local of the
  // test, declared before the object.
  struct Probe : CRefCounter {
    explicit Probe(bool* gone) : _gone(gone) {}
    ~Probe() override { *_gone = true; }
    bool* _gone;
  };
  bool gone = false;
  Probe* probe = new Probe(&gone);
  // A new object starts at zero and the first RefPtr takes it to one, so creating it does not
  // count as a reference.
  EXPECT_EQ(probe->GetRefCount(), 0);
  {
    RefPtr<Probe> a(probe);
    EXPECT_EQ(probe->GetRefCount(), 1);
    RefPtr<Probe> b = a;
    b = b;  // assigning to itself keeps the object
    EXPECT_EQ(probe->GetRefCount(), 2);
    static_assert(!std::is_convertible_v<RefPtr<Probe>, RefPtr<Surface>>);  // not a surface
    std::vector<std::thread> threads;
    // Together the threads make and drop 80000 copies. A lost update would leave a count other
    // than 2 or destroy the object early. They are joined inside the block because they use the
    // pointer by reference.
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&a] {
        for (int i = 0; i < 20000; ++i) RefPtr<Probe> copy = a;
      });
    for (auto& th : threads) th.join();
    EXPECT_EQ(probe->GetRefCount(), 2);
  }
  EXPECT_TRUE(gone);
}

}  // namespace
