#pragma once
// A test fixture for the text and button widgets: the scene and resources
// fixture (virtual clock, active root, debug output in `log`, a headless
// display, a resource manager) in a temporary folder holding a TrueType face,
// the manager's list declaring the font "fntSans" (16 pixels) and a string
// define. Widgets
// are drawn through `recorder`, a display that records the glyphs, fills and
// colours it is asked to draw; the font pages come from the real display.
// Header-only, so that the support library stays below the scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "platform/system/Files.h"
#include "scene/core/RenderState.h"
#include "scene/resources/ResFont.h"
#include "scene/resources/ResourceManager.h"
#include "shell/display/Display.h"
#include "shell/fonts/Font.h"
#include "tests/support/SceneResourcesFixture.h"
#include "tests/support/StubDisplay.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrueTypeFixtures.h"

namespace testsupport {

// Records the glyph rectangles (DrawSurfacePart destinations), the filled
// rectangles and the colour each was drawn with (0xAARRGGBB).
class TextRecorder : public StubDisplay {
 public:
  struct Drawn {
    om::Rect rect;
    uint32_t color;
  };
  void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override {
    color = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
  }
  void SetWorldTransform(const om::Matrix& m) override { world = m; }
  void DrawSurfacePart(const om::Rect&, const om::Rect& dst, const om::RefPtr<om::Surface>&) override {
    glyphs.push_back({dst, color});
  }
  void FillRect(const om::Rect& r) override { fills.push_back({r, color}); }
  void Clear() {
    glyphs.clear();
    fills.clear();
  }
  uint32_t color = 0;
  om::Matrix world;
  std::vector<Drawn> glyphs, fills;
};

class WidgetFixture : public SceneResourcesFixture {
 protected:
  void SetUp() override {
    SceneResourcesFixture::SetUp();
    ASSERT_TRUE(WriteBytes(_dir.File("Sans.ttf"), ReadBytes(kDejaVuSans)));
    ASSERT_TRUE(plat::MakeDirectory(_dir.File("fonts")));
    ASSERT_TRUE(_dir.Write("list.xml",
                           "<r><font id='fntSans' file='Sans.ttf' size='16'/>"
                           "<string id='strRed' value='255,0,0'/></r>"));
    _cd = std::make_unique<ScopedChdir>(_dir.Path());
    manager->LoadResourceList(L"list.xml");
    font = manager->LoadFont(L"fntSans");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetFont(), nullptr);
  }
  void TearDown() override {
    // The scene goes first: it may hold items that point at the font.
    root->RemoveFromScene(false);
    SceneResourcesFixture::TearDown();
    _cd.reset();
  }

  // Declares the image resource `id`: an opaque sheet of loops rows of cels
  // cels of w x h, every cel its own colour.
  void Sheet(const std::string& id, int w, int h, int cels, int loops) {
    plat::Image image;
    image.width = w * cels;
    image.height = h * loops;
    image.pixels.resize(size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        image.pixels[size_t(y) * image.width + x] = 0xFF000000u | uint32_t((x / w) * 60) << 16 | uint32_t((y / h) * 90);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::EncodePng(image, bytes));
    ASSERT_TRUE(_dir.Write(id + ".png", std::string(bytes.begin(), bytes.end())));
    ASSERT_TRUE(_dir.Write(id + ".xml", "<r><image id='" + id + "' file='" + id + ".png' cels='" +
                                             std::to_string(cels) + "' loops='" + std::to_string(loops) + "'/></r>"));
    manager->LoadResourceList(std::wstring(id.begin(), id.end()) + L".xml");
  }
  // The font's extent of a text.
  om::Point Extent(const std::wstring& text) {
    om::Point out;
    font->GetFont()->GetTextExtent(out, text);
    return out;
  }
  // A draw pass of one item through the recorder, as the root would start it.
  void DrawThroughRecorder(Item& item, int32_t alpha = 255) {
    RenderState state;
    state.display = &recorder;
    state.alpha = alpha;
    item.Draw(state);
  }

  ResFont* font = nullptr;
  TextRecorder recorder;

 private:
  TempDir _dir;
  std::unique_ptr<ScopedChdir> _cd;
};

}  // namespace testsupport
