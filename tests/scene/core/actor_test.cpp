#include "scene/core/Actor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "scene/core/RootItem.h"
#include "scene/core/SurfaceActor.h"
#include "scene/resources/ResAnim.h"
#include "scene/resources/ResourceManager.h"
#include "shell/display/Surface.h"
#include "tests/support/RecordingDisplay.h"
#include "tests/support/ResourceManagerFixture.h"
#include "tests/support/StubDisplay.h"

using testsupport::RecordingDisplay;

namespace {

// An opaque sheet of w x h with a transparent square hole of 4 x 4 at (hx, hy)
// in every cel of cw x ch.
plat::Image HoledSheet(int w, int h, int cw, int ch, int hx, int hy) {
  plat::Image image;
  image.width = w;
  image.height = h;
  image.pixels.resize(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int lx = x % cw, ly = y % ch;
      const bool hole = lx >= hx && lx < hx + 4 && ly >= hy && ly < hy + 4;
      image.pixels[size_t(y) * w + x] = hole ? 0x00FFFFFFu : 0xFF20A040u;
    }
  return image;
}

// A surface of its own pixels; with `refuse` its lock hands out nothing.
class PixelSurface : public om::Surface {
 public:
  PixelSurface(int w, int h, uint32_t fill) : _w(w), _h(h), _pixels(size_t(w) * h, fill) {}
  int GetWidth() override { return _w; }
  int GetHeight() override { return _h; }
  void Lock(const om::Rect* r, int* pitch, void** bits) override {
    ++locks;
    *pitch = 0;
    *bits = nullptr;
    if (refuse || !r) return;
    *pitch = _w * 4;
    *bits = &_pixels[size_t(r->y) * _w + r->x];
  }
  void Unlock() override { ++unlocks; }
  void DrawPart(plat::GfxDevice*, const om::Rect&, const om::Rect&, uint32_t) override {}
  void Draw(plat::GfxDevice*, const om::Rect&, uint32_t) override {}
  plat::GfxTexture* GetTexture(const om::Rect&) override { return nullptr; }
  plat::GfxFormat GetFormat() override { return plat::GFXFMT_A8R8G8B8; }
  void Set(int x, int y, uint32_t v) { _pixels[size_t(y) * _w + x] = v; }
  bool refuse = false;
  int locks = 0, unlocks = 0;

 private:
  int _w, _h;
  std::vector<uint32_t> _pixels;
};

// An actor whose local rectangle is larger than its picture (as a tiled one).
class WideActor : public Actor {
 public:
  int32_t GetWidth() const override { return 200; }
  int32_t GetHeight() const override { return 100; }
};

// A picture-less actor that reports a content size of 0.
class EmptyContentActor : public Actor {
 public:
  int32_t GetWidth() const override { return 40; }
  int32_t GetContentWidth() const override { return 0; }
  int32_t GetContentHeight() const override { return 0; }
};

class RebuildCounter : public SurfaceActor {
 public:
  void RebuildSurface() override {
    ++rebuilds;
    SurfaceActor::RebuildSurface();
  }
  int rebuilds = 0;
};

om::Vector3 Apply(const om::Matrix& m, float x, float y) {
  om::Vector3 out;
  om::TransformCoord(out, om::Vector3(x, y, 0.0f), m);
  return out;
}

class ActorTest : public testsupport::ResourceManagerFixture {
 protected:
  void SetUp() override {
    ResourceManagerFixture::SetUp();
    _savedRoot = g_pRootItem;
    _root = std::make_unique<RootItem>();
    g_pRootItem = _root.get();
  }
  void TearDown() override {
    _root.reset();
    g_pRootItem = _savedRoot;
    ResourceManagerFixture::TearDown();
  }

  void Png(const std::string& name, const plat::Image& image) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::EncodePng(image, bytes));
    ASSERT_TRUE(work.Write(name, std::string(bytes.begin(), bytes.end())));
  }
  void List(const std::string& entries) {
    ASSERT_TRUE(work.Write("images.xml", "<r>" + entries + "</r>"));
    manager->LoadResourceList(L"images.xml");
  }
  // A 2-loop sheet of 4 cels of 20 x 10 each, id "grid".
  void Grid() {
    Png("grid.png", HoledSheet(80, 20, 20, 10, 8, 3));
    List("<image id='grid' file='grid.png' cels='4' loops='2'/>");
  }

  std::unique_ptr<RootItem> _root;
  RootItem* _savedRoot = nullptr;
};

TEST_F(ActorTest, DefaultsAndClassIds) {
  Actor actor;
  EXPECT_EQ(actor.GetName(), L"Actor");
  EXPECT_TRUE(actor.IsA(11) && actor.IsA(1) && actor.IsA(0));
  EXPECT_FALSE(actor.IsA(12));
  EXPECT_EQ(actor.GetAlpha(), 255);
  EXPECT_EQ(actor.GetColor(), om::Color(255, 255, 255, 255));
  EXPECT_EQ(actor.GetAddColor(), om::Color(0, 0, 0, 0));
  EXPECT_EQ(actor.GetShadowColor(), om::Color(0, 0, 0, 255));
  EXPECT_TRUE(actor.GetAuxFlag());
  EXPECT_EQ(actor.GetDrawPosition(), om::Point(0, 0));
  // Without a surface the Item size.
  EXPECT_EQ(actor.GetSize(), om::Point(800, 600));
  actor.SetPosition(om::Point(3, 4));
  EXPECT_EQ(actor.GetDrawPosition(), om::Point(0, 0));  // lives in the transform
  EXPECT_EQ(actor.Describe(false), L"Actor [Item] pri=0 pos=3,4 vis=1 size=800x600 [Actor] alpha=255 scale=1,1");
  SurfaceActor surface;
  EXPECT_EQ(surface.GetName(), L"SurfaceActor");
  EXPECT_TRUE(surface.IsA(12) && surface.IsA(11) && surface.IsA(1));
  RootItem& root = *_root;
  EXPECT_EQ(root.GetName(), L"RootItem");
  EXPECT_TRUE(root.IsA(12) && root.IsA(11) && root.IsA(1) && root.IsA(0));
  EXPECT_EQ(root.GetDimension(), om::Point(800, 600));
  EXPECT_TRUE(root.IsInactive());
}

TEST_F(ActorTest, AttributesClampAgainstTheAnimation) {
  Grid();
  Actor actor;
  // "cel" before any "anim" changes nothing; then the animation keeps the
  // numbers, clamped.
  struct Step {
    const char* name;
    const char* value;
    int loop, cel;
  };
  const Step steps[] = {
      {"cel", "2", 0, 0},   // no animation yet
      {"anim", "grid", 0, 0},
      {"cel", "99", 0, 3},  // 4 cels in the loop
      {"cel", "-5", 0, 0},
      {"cel", "2", 0, 2},
      {"loop", "7", 1, 2},  // 2 loops
      {"loop", "-1", 0, 2},
  };
  for (const Step& s : steps) {
    std::wstring name(s.name, s.name + std::strlen(s.name));
    std::wstring value(s.value, s.value + std::strlen(s.value));
    EXPECT_TRUE(actor.ParseAttribute(name, value));
    EXPECT_EQ(actor.GetLoop(), s.loop) << s.name << "=" << s.value;
    EXPECT_EQ(actor.GetCel(), s.cel) << s.name << "=" << s.value;
  }
  // The pivot is the centre of the first cel; the surface is the current cel.
  EXPECT_EQ(actor.GetPivot(), om::Point(10, 5));
  EXPECT_EQ(actor.GetSize(), om::Point(20, 10));
  EXPECT_EQ(actor.GetSurface(), actor.GetAnimRes()->GetCel(0, 2));
  // -1 keeps the numbers, which are clamped against the new animation.
  actor.SetCel(3);
  ResAnim* grid = actor.GetAnimRes();
  actor.SetAnimRes(nullptr, -1, -1);
  actor.SetAnimRes(grid, -1, -1);
  EXPECT_EQ(actor.GetCel(), 3);
  actor.SetAnimRes(grid, 1, -1);
  EXPECT_EQ(actor.GetLoop(), 1);
  EXPECT_EQ(actor.GetCel(), 3);
  // A missing animation is logged, leaves none, and keeps the old surface.
  const om::RefPtr<om::Surface> shown = actor.GetSurface();
  EXPECT_TRUE(actor.ParseAttribute(L"anim", L"nothing"));
  EXPECT_NE(log.find(L"Error: Unable to load: nothing"), std::wstring::npos) << log;
  EXPECT_EQ(actor.GetAnimRes(), nullptr);
  EXPECT_EQ(actor.GetSurface(), shown);
  actor.SetCel(0);  // no animation: ignored
  EXPECT_EQ(actor.GetCel(), 3);
}

TEST_F(ActorTest, ScalarAttributesAndSetters) {
  Actor actor;
  actor.SetScaleXY(1.0, 0.5);
  actor.ParseAttribute(L"scaleX", L"2");
  EXPECT_EQ(actor.GetScaleX(), 2.0);
  EXPECT_EQ(actor.GetScaleY(), 0.5);
  actor.ParseAttribute(L"scaleY", L"3");
  EXPECT_EQ(actor.GetScaleY(), 3.0);
  actor.ParseAttribute(L"scale", L"0.5");
  EXPECT_EQ(actor.GetScaleX(), 0.5);
  EXPECT_EQ(actor.GetScaleY(), 0.5);
  actor.ParseAttribute(L"alpha", L"300x");
  EXPECT_EQ(actor.GetAlpha(), 255);
  EXPECT_EQ(actor.SetAlpha(-1), 0);
  EXPECT_EQ(actor.SetAlpha(300), 255);
  actor.ParseAttribute(L"origin", L"4,5");
  actor.ParseAttribute(L"shadowColor", L"1,2,3");
  actor.ParseAttribute(L"shadowOffset", L"2,2");
  EXPECT_EQ(actor.GetOrigin(), om::Point(4, 5));
  EXPECT_EQ(actor.GetShadowColor(), om::Color(1, 2, 3, 255));
  EXPECT_EQ(actor.GetShadowOffset(), om::Point(2, 2));
  EXPECT_TRUE(actor.ParseAttribute(L"priority", L"7"));  // an Item attribute
  EXPECT_EQ(actor.GetPriority(), 7);
  EXPECT_FALSE(actor.ParseAttribute(L"rotation", L"5"));  // none for rotation
  // Rotation: reduced below 360 with fmod, negatives kept, non-numbers ignored.
  const double rotations[][2] = {{725.0, 5.0}, {-30.0, -30.0}, {360.0, 0.0}, {1e300, std::fmod(1e300, 360.0)}};
  for (const auto& r : rotations) {
    actor.SetRotation(r[0]);
    EXPECT_EQ(actor.GetRotation(), r[1]) << r[0];
  }
  actor.SetRotation(std::numeric_limits<double>::infinity());
  actor.SetRotation(std::nan(""));
  EXPECT_EQ(actor.GetRotation(), std::fmod(1e300, 360.0));
  // The add colour drops its alpha; the resets go through the setters.
  actor.SetAddColor(om::Color(10, 20, 30, 255));
  EXPECT_EQ(actor.GetAddColor(), om::Color(10, 20, 30, 0));
  actor.SetColor(om::Color(1, 2, 3, 4));
  actor.ResetColors();
  EXPECT_EQ(actor.GetColor(), om::Color(255, 255, 255, 255));
  EXPECT_EQ(actor.GetAddColor(), om::Color(0, 0, 0, 0));
  actor.SetAuxPoints(om::Point(1, 1), om::Point(2, 2));
  actor.SetAuxValue(3.0);
  actor.SetAlpha(9);
  actor.ResetAttributes();
  EXPECT_EQ(actor.GetAuxPointB(), om::Point());
  EXPECT_EQ(actor.GetAuxValue(), 0.0);
  EXPECT_EQ(actor.GetScaleX(), 1.0);
  EXPECT_EQ(actor.GetRotation(), 0.0);
  EXPECT_EQ(actor.GetAlpha(), 255);
  EXPECT_EQ(actor.GetOrigin(), om::Point(4, 5));  // kept
  EXPECT_FALSE(actor.QueryReserved());
}

TEST_F(ActorTest, TransformTurnsAboutThePivotAndPlacesTheOrigin) {
  Actor actor;
  actor.SetPivot(om::Point(100, 50));
  actor.SetRotation(90.0);
  om::Vector3 p = Apply(actor.GetTransform(), 0.0f, 0.0f);
  EXPECT_NEAR(p.x, 150.0f, 1e-3);
  EXPECT_NEAR(p.y, -50.0f, 1e-3);
  // Scale about the pivot, then the origin lands on the position.
  actor.SetRotation(0.0);
  actor.SetScale(2.0);
  actor.SetOrigin(om::Point(10, 10));
  actor.SetPosition(om::Point(300, 200));
  p = Apply(actor.GetTransform(), 100.0f, 50.0f);  // the pivot stays put
  EXPECT_NEAR(p.x, 100.0f - 10 + 300, 1e-3);
  EXPECT_NEAR(p.y, 50.0f - 10 + 200, 1e-3);
  p = Apply(actor.GetTransform(), 110.0f, 50.0f);
  EXPECT_NEAR(p.x, 120.0f - 10 + 300, 1e-3);
  // The most negative origin moves the other way, without an overflow.
  actor.SetScale(1.0);
  actor.SetPosition(om::Point());
  actor.SetOrigin(om::Point(INT32_MIN, INT32_MIN));
  p = Apply(actor.GetTransform(), 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(p.x, 2147483648.0f);
  // The helpers.
  EXPECT_EQ(om::Point::FromFloat(-2.9f, 2.9f), om::Point(-2, 2));
  EXPECT_EQ(om::Point::FromFloat(3e9f, std::nanf("")), om::Point(2147483647, 0));
  om::Matrix m = om::Matrix().Rotation(0.5f);
  om::Matrix inverse = m;
  inverse.Invert();
  p = Apply(m * inverse, 7.0f, -3.0f);
  EXPECT_NEAR(p.x, 7.0f, 1e-5);
  EXPECT_NEAR(p.y, -3.0f, 1e-5);
}

TEST_F(ActorTest, DrawingComposesAlphaColoursAndTransforms) {
  RecordingDisplay rec;
  om::RefPtr<om::Surface> picture(new PixelSurface(30, 20, 0xFFFFFFFFu));
  Actor parent;
  Actor child;
  Actor grandchild;
  parent.AddChild(&child);
  child.AddChild(&grandchild);
  child.SetSurface(picture);
  grandchild.SetSurface(picture);
  parent.SetPosition(om::Point(100, 0));
  child.SetPosition(om::Point(5, 6));
  child.SetColor(om::Color(10, 20, 30, 128));
  child.SetAlpha(128);
  child.SetAddColor(om::Color(1, 2, 3, 99));
  child.SetBlendMode(1);
  RenderState state;
  state.display = &rec;
  parent.Draw(state);
  ASSERT_EQ(rec.draws.size(), 2u);  // the parent has no surface
  EXPECT_EQ(rec.colorCalls, 3);     // but still sets its state
  // 128 x 128 x 255 / 255 / 255 = 64.
  EXPECT_EQ(rec.draws[0].color, 0x400A141Eu);
  EXPECT_EQ(rec.draws[0].addColor, 0x00010203u);
  EXPECT_EQ(rec.draws[0].blend, 1);
  EXPECT_EQ(rec.draws[0].rect, om::Rect(0, 0, 30, 20));
  EXPECT_EQ(rec.draws[0].world.m[12], 105.0f);  // own x 5 on the parent's 100
  EXPECT_EQ(rec.draws[0].world.m[13], 6.0f);
  // The grandchild inherits alpha 64: 255 x 255 x 64 / 255 / 255.
  EXPECT_EQ(rec.draws[1].color >> 24, 64u);
  EXPECT_EQ(rec.draws[1].world.m[12], 105.0f);
  // Alpha 0 hides the actor and its subtree.
  rec.draws.clear();
  child.SetAlpha(0);
  EXPECT_FALSE(child.GetVisible());
  parent.Draw(state);
  EXPECT_TRUE(rec.draws.empty());
  // A plain surface actor draws only its children.
  rec.draws.clear();
  parent.DetachChild(&child);
  SurfaceActor holder;
  holder.SetPosition(om::Point(7, 0));
  holder.AddChild(&grandchild);
  holder.Draw(state);
  ASSERT_EQ(rec.draws.size(), 1u);
  EXPECT_EQ(rec.draws[0].world.m[12], 7.0f);
  holder.DetachChild(&grandchild);
  child.DetachChild(&grandchild);
}

// The actor's state reaches the pixels of the real display: tint and add
// colour, the composed alpha, the additive blend mode, and scale and rotation
// about the pivot under a moved parent.
TEST_F(ActorTest, RenderPassPutsTheActorsStateIntoThePixels) {
  const om::RefPtr<om::Surface> white = Image(8, 4, [](int, int) { return 0xFFFFFFFFu; });
  Item scene;
  scene.SetPosition(om::Point(0, 0));
  Actor tinted, faded, base, added, turned;
  Actor fadedParent;
  Item moved;
  for (Actor* a : {&tinted, &faded, &base, &added, &turned}) a->SetSurface(white);
  tinted.SetPosition(om::Point(10, 10));
  tinted.SetColor(om::Color(255, 128, 0, 255));
  tinted.SetAddColor(om::Color(0, 0, 100, 255));  // its alpha is dropped
  // Alpha 128 under a parent at 128: 255 x 128 x 128 / 255 / 255 = 64.
  fadedParent.SetAlpha(128);
  fadedParent.AddChild(&faded);
  faded.SetAlpha(128);
  faded.SetPosition(om::Point(40, 10));
  base.SetPosition(om::Point(70, 10));
  base.SetColor(om::Color(100, 0, 0, 255));
  added.SetPosition(om::Point(70, 10));
  added.SetColor(om::Color(0, 100, 0, 255));
  added.SetBlendMode(1);
  added.SetPriority(1);  // drawn after base
  // Under an item at (100, 40): local (x, y) lands on (120 - 2y, 50 + 2x).
  moved.SetPosition(om::Point(100, 40));
  moved.AddChild(&turned);
  turned.SetPosition(om::Point(20, 10));
  turned.SetScale(2.0);
  turned.SetRotation(90.0);
  turned.SetColor(om::Color(0, 0, 255, 255));
  for (Item* child : std::initializer_list<Item*>{&tinted, &fadedParent, &base, &added, &moved})
    scene.AddChild(child);

  ASSERT_TRUE(display->BeginFrame());
  RenderState state;
  state.display = display.get();
  scene.Draw(state);
  display->EndFrame();
  const plat::Image f = Frame();
  EXPECT_EQ(At(f, 12, 12) & 0xFFFFFF, 0xFF8064u);
  EXPECT_EQ(At(f, 9, 12) & 0xFFFFFF, 0u);
  EXPECT_NEAR(int(At(f, 42, 12) & 0xFF), 64, 1);  // white at 64 over black
  EXPECT_EQ(At(f, 72, 12) & 0xFFFFFF, 0x646400u);  // added onto the red
  EXPECT_EQ(At(f, 113, 52) & 0xFFFFFF, 0x0000FFu);  // inside 112..119 x 50..65
  EXPECT_EQ(At(f, 113, 64) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(At(f, 121, 52) & 0xFFFFFF, 0u);
  EXPECT_EQ(At(f, 113, 67) & 0xFFFFFF, 0u);
  EXPECT_EQ(At(f, 23, 13) & 0xFFFFFF, 0u);  // nothing where it would sit unturned

  moved.DetachChild(&turned);
  fadedParent.DetachChild(&faded);
  for (Item* child : std::initializer_list<Item*>{&tinted, &fadedParent, &base, &added, &moved})
    scene.DetachChild(child);
}

TEST_F(ActorTest, PixelHitTestOnASurfaceWithHoles) {
  Png("holed.png", HoledSheet(40, 20, 40, 20, 10, 5));  // hole (10..13, 5..8)
  List("<image id='holed' file='holed.png'/>");
  Actor actor;
  actor.SetAnim(L"holed", -1, -1);
  actor.SetPosition(om::Point(100, 50));
  _root->AddChild(&actor);
  struct Case {
    int x, y;
    bool hit;
  };
  const Case cases[] = {
      {100, 50, true},   // the corner
      {139, 69, true},   // the far corner
      {140, 50, false},  // past the right edge
      {99, 50, false},
      {110, 55, false},  // in the hole
      {113, 58, false},
      {114, 58, true},   // beside it
  };
  for (const Case& c : cases) EXPECT_EQ(actor.HitTest(om::Point(c.x, c.y)), c.hit) << c.x << "," << c.y;
  // With "isOnIgnoresTrans" the whole rectangle counts.
  actor.ParseAttribute(L"isOnIgnoresTrans", L"1");
  EXPECT_TRUE(actor.HitTest(om::Point(110, 55)));
  EXPECT_FALSE(actor.HitTest(om::Point(140, 50)));
  // A rotated, scaled actor is tested in its own frame.
  actor.SetIsOnIgnoresTrans(false);
  actor.SetPivot(om::Point(0, 0));
  actor.SetScale(2.0);
  EXPECT_FALSE(actor.HitTest(om::Point(100 + 21, 50 + 11)));  // local (10, 5): the hole
  _root->DetachChild(&actor);
}

// The pixel test reads exactly one pixel in the surface's own format: in a
// 16-bit surface a transparent pixel before an opaque one is no hit (a 32-bit
// read would take the next pixel's bits for its alpha), and the last pixel is
// read without passing the end.
TEST_F(ActorTest, PixelHitTestReadsTheSurfacesFormat) {
  const struct {
    int format;
    uint16_t clear, solid;  // a transparent and an opaque pixel
    bool clearHits;
  } cases[] = {
      {om::kFormatArgb4444, 0x0FFF, 0xF000, false},
      {om::kFormatArgb1555, 0x7FFF, 0x8000, false},
      {om::kFormatRgb565, 0xFFFF, 0x0000, true},  // no alpha: every pixel counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    om::RefPtr<om::Surface> surface;
    display->CreateTextureSurface(surface, 4, 3, c.format);
    om::Surface* s = surface.get();
    ASSERT_NE(s, nullptr);
    int pitch = 0;
    void* bits = nullptr;
    s->Lock(nullptr, &pitch, &bits);
    ASSERT_NE(bits, nullptr);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + y * pitch)[x] = (x % 2) ? c.solid : c.clear;
    s->Unlock();
    Actor actor;
    actor.SetSurface(surface);
    EXPECT_EQ(actor.HitTest(om::Point(0, 0)), c.clearHits);
    EXPECT_TRUE(actor.HitTest(om::Point(1, 0)));
    EXPECT_EQ(actor.HitTest(om::Point(2, 2)), c.clearHits);
    EXPECT_TRUE(actor.HitTest(om::Point(3, 2)));  // the last pixel
  }
  // A subclass decides its own pixel test.
  struct AlwaysOpaque : Actor {
    bool IsPixelOpaque(const om::Point&) override { return true; }
  } tiled;
  tiled.SetSize(om::Point(30, 30));
  EXPECT_TRUE(tiled.HitTest(om::Point(10, 10)));
}

TEST_F(ActorTest, HitTestWithoutPixelsAndWithMovedAncestors) {
  // A local rectangle larger than the picture: beyond the picture, no hit and
  // no read outside the surface.
  auto* pixels = new PixelSurface(50, 20, 0xFF000000u);
  om::RefPtr<om::Surface> surface(pixels);
  WideActor wide;
  wide.SetSurface(surface);
  EXPECT_TRUE(wide.HitTest(om::Point(10, 10)));
  const int locksBefore = pixels->locks;
  EXPECT_FALSE(wide.HitTest(om::Point(120, 10)));
  EXPECT_FALSE(wide.HitTest(om::Point(10, 50)));
  EXPECT_EQ(pixels->locks, locksBefore);
  // A lock that gives no pixels is no hit.
  pixels->refuse = true;
  EXPECT_FALSE(wide.HitTest(om::Point(10, 10)));
  pixels->refuse = false;
  // Without a surface: no hit unless the rectangle counts as a whole.
  Actor bare;
  bare.SetSize(om::Point(50, 50));
  EXPECT_FALSE(bare.HitTest(om::Point(10, 10)));
  bare.SetIsOnIgnoresTrans(true);
  EXPECT_TRUE(bare.HitTest(om::Point(10, 10)));
  // The hit test inverts only the actor's own transform: under a plain item at
  // (100, 0) an actor at (10, 10) is drawn at (110, 10) and never hit.
  Item plain;
  plain.SetPosition(om::Point(100, 0));
  Actor inner;
  inner.SetSurface(om::RefPtr<om::Surface>(new PixelSurface(50, 20, 0xFF000000u)));
  inner.SetPosition(om::Point(10, 10));
  plain.AddChild(&inner);
  for (int x : {15, 115, 155}) EXPECT_FALSE(inner.HitTest(om::Point(x, 15))) << x;
  plain.SetPosition(om::Point(0, 0));
  EXPECT_TRUE(inner.HitTest(om::Point(15, 15)));
  plain.DetachChild(&inner);
}

TEST_F(ActorTest, ScaledOriginAndOriginCorrection) {
  EmptyContentActor empty;
  empty.SetOrigin(om::Point(6, 8));
  EXPECT_EQ(empty.GetScaledOrigin(), om::Point(6, 8));  // content 0: ratio 1
  Actor actor;
  actor.SetSurface(om::RefPtr<om::Surface>(new PixelSurface(40, 20, 0xFF000000u)));
  actor.SetOrigin(om::Point(20, 10));
  EXPECT_EQ(actor.GetScaledOrigin(), om::Point(20, 10));
  // From the item frames outward the origin's share of the rectangle is taken
  // off; inward it is added; the exact flag leaves it out.
  EXPECT_EQ(actor.AlignPoint(om::Point(0, 0), 3, 0, 0) - actor.AlignPoint(om::Point(0, 0), 3, 0, 1),
            om::Point(-20, -10));
  EXPECT_EQ(actor.AlignPoint(om::Point(0, 0), 0, 3, 0) - actor.AlignPoint(om::Point(0, 0), 0, 3, 1),
            om::Point(20, 10));
  EXPECT_EQ(actor.AlignPoint(om::Point(5, 5), 2, 3, 0), actor.AlignPoint(om::Point(5, 5), 2, 3, 1));
}

TEST_F(ActorTest, SurfaceActorRebuildsLazilyOncePerDimensionCall) {
  RebuildCounter actor;
  EXPECT_EQ(actor.GetDimension(), om::Point(10, 10));
  EXPECT_EQ(actor.GetSize(), om::Point(800, 600));
  EXPECT_TRUE(actor.IsDirty());
  RenderState state;
  actor.Draw(state);
  EXPECT_EQ(actor.rebuilds, 1);
  actor.Draw(state);
  EXPECT_EQ(actor.rebuilds, 1);
  EXPECT_TRUE(actor.ParseAttribute(L"dimension", L"30,40"));
  EXPECT_EQ(actor.GetDimension(), om::Point(30, 40));
  EXPECT_EQ(actor.GetSize(), om::Point(30, 40));
  actor.Draw(state);
  actor.SetDimension(om::Point(30, 40));  // the same size still rebuilds
  actor.Draw(state);
  EXPECT_EQ(actor.rebuilds, 3);
  EXPECT_FALSE(actor.IsDirty());
}

}  // namespace
