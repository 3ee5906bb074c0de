// Tiled actors: nine-patch piece counts and sizes, the pieces drawn, a plain
// picture, the hit test on the piece under the point, sheets without usable
// cels, and the draggable tiled background.
#include "scene/widgets/TiledActor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "scene/core/DragHandler.h"
#include "scene/resources/XmlData.h"
#include "shell/input/MousePosition.h"
#include "tests/scene/widgets/WidgetProbes.h"
#include "tests/support/EventRecords.h"
#include "tests/support/WidgetFixture.h"

namespace {

using testsupport::MouseEvent;

class TiledActorTest : public testsupport::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    Sheet("nine", 16, 16, 3, 3);
    Sheet("plain", 30, 10, 1, 1);
  }
  void TearDown() override {
    om::EventQueue::Clear();
    WidgetFixture::TearDown();
  }
  // Declares an image of the given size cut into cels x loops, its pixels
  // (0xAARRGGBB) from the function.
  void Picture(const std::string& id, int w, int h, int cels, int loops, std::function<uint32_t(int, int)> pixel) {
    plat::Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.pixels[size_t(y) * w + x] = pixel(x, y);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::EncodePng(image, bytes));
    std::ofstream(id + ".png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::ofstream(id + ".xml") << "<r><image id='" << id << "' file='" << id << ".png' cels='" << cels
                               << "' loops='" << loops << "'/></r>";
    manager->LoadResourceList(std::wstring(id.begin(), id.end()) + L".xml");
  }
  template <class T>
  T* Make(const std::string& attributes) {
    auto* actor = new T();
    root->AddCreatedItem(actor);
    root->AddChild(actor);
    XmlData element;
    EXPECT_TRUE(element.Parse(("<t " + attributes + "/>").c_str(), L""));
    actor->ApplyProperties(&element, actor);
    return actor;
  }
  std::vector<om::Rect> DrawnRects(TiledActor& actor) {
    RenderState state;
    state.display = &recorder;
    recorder.draws.clear();
    actor.Draw(state);
    std::vector<om::Rect> rects;
    for (const auto& d : recorder.draws) rects.push_back(d.rect);
    return rects;
  }
  widgetprobes::PartRecorder recorder;
};

TEST_F(TiledActorTest, TheMinimumSizeIsCoveredByWholeCels) {
  struct Case {
    const char* minSize;
    int cols, rows;
    om::Point size;       // the item's size
    size_t pieces;        // pieces drawn
    om::Rect lastPiece;   // the bottom-right corner as drawn
  };
  const Case cases[] = {
      {"100,40", 7, 3, {112, 48}, 21, {96, 32, 16, 16}},
      {"32,32", 2, 2, {32, 32}, 4, {16, 16, 16, 16}},
      // One row by the count: the top and the bottom row are still drawn.
      {"33,16", 3, 1, {48, 16}, 6, {32, 16, 16, 16}},
      {"1,0", 1, 1, {16, 16}, 4, {16, 16, 16, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minSize);
    TiledActor* actor = Make<TiledActor>(std::string("anim='nine' minSize='") + c.minSize + "'");
    EXPECT_EQ(actor->GetTileCols(), c.cols);
    EXPECT_EQ(actor->GetTileRows(), c.rows);
    EXPECT_EQ(actor->GetSize(), c.size);
    EXPECT_EQ(actor->GetContentWidth(), c.cols * 16);
    const std::vector<om::Rect> drawn = DrawnRects(*actor);
    ASSERT_EQ(drawn.size(), c.pieces);
    EXPECT_EQ(drawn.front(), om::Rect(0, 0, 16, 16));
    EXPECT_EQ(drawn.back(), c.lastPiece);
    EXPECT_EQ(actor->GetSize(), c.size);
    // The draw leaves the cursor on the bottom-right piece.
    EXPECT_EQ(actor->GetLoop(), 2);
    EXPECT_EQ(actor->GetCel(), 2);
  }
  // A hostile minimum size: the counts and sizes are held at the int range,
  // and only the pieces near the corner are drawn (not a hundred million a
  // row); the far corners lie beyond the drawn extent.
  TiledActor* huge = Make<TiledActor>("anim='nine' minSize='2147483647,2147483647'");
  EXPECT_EQ(huge->GetTileCols(), 134217728);
  EXPECT_EQ(huge->GetSize(), om::Point(INT32_MAX, INT32_MAX));
  const std::vector<om::Rect> hugeDrawn = DrawnRects(*huge);
  const size_t side = TiledActor::kMaxDrawnExtent / 16 + 1;  // pieces a row, the left one too
  EXPECT_EQ(hugeDrawn.size(), side * side);
  for (const om::Rect& r : hugeDrawn) {
    EXPECT_LE(r.x, TiledActor::kMaxDrawnExtent);
    EXPECT_LE(r.y, TiledActor::kMaxDrawnExtent);
  }
  EXPECT_EQ(huge->GetSize(), om::Point(INT32_MAX, INT32_MAX));
  EXPECT_EQ(huge->GetContentWidth(), INT32_MAX);
  EXPECT_EQ(huge->GetContentHeight(), INT32_MAX);
  TiledActor* negative = Make<TiledActor>("anim='nine' minSize='-2147483648,-2147483648'");
  EXPECT_LE(negative->GetTileCols(), 0);
  EXPECT_LE(negative->GetTileRows(), 0);
  EXPECT_LE(negative->GetWidth(), 0);
}

TEST_F(TiledActorTest, EachRowIsCornerEdgesCorner) {
  TiledActor* actor = Make<TiledActor>("anim='nine' minSize='64,48'");
  // Record which cel surface each piece came from by its loop/cel colour.
  std::vector<std::pair<int, int>> pieces;
  class CelRecorder : public testsupport::StubDisplay {
   public:
    explicit CelRecorder(TiledActor& a, std::vector<std::pair<int, int>>& out) : _a(a), _out(out) {}
    void DrawSurface(const om::Rect&, const om::RefPtr<om::Surface>&) override {
      _out.push_back({_a.GetLoop(), _a.GetCel()});
    }
   private:
    TiledActor& _a;
    std::vector<std::pair<int, int>>& _out;
  } cels(*actor, pieces);
  RenderState state;
  state.display = &cels;
  actor->Draw(state);
  const std::vector<std::pair<int, int>> expected = {
      {0, 0}, {0, 1}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 1}, {2, 2}};
  EXPECT_EQ(pieces, expected);
}

TEST_F(TiledActorTest, APlainPictureIsDrawnOnceAtItsOwnSize) {
  TiledActor* actor = Make<TiledActor>("anim='plain' minSize='200,200'");
  EXPECT_EQ(DrawnRects(*actor), (std::vector<om::Rect>{{0, 0, 30, 10}}));
  EXPECT_EQ(actor->GetSize(), om::Point(30, 10));
}

TEST_F(TiledActorTest, ANewAnimationStartsOnTheFirstPieceAndRebuilds) {
  TiledActor* actor = Make<TiledActor>("anim='nine' minSize='40,40'");
  DrawnRects(*actor);
  Sheet("big", 32, 32, 3, 3);
  actor->SetAnim(L"big", 2, 2);
  EXPECT_EQ(actor->GetLoop(), 0);
  EXPECT_EQ(actor->GetCel(), 0);
  EXPECT_EQ(actor->GetSize(), om::Point(64, 64));
}

TEST_F(TiledActorTest, TheHitTestLooksAtThePieceUnderThePoint) {
  // A frame whose centre piece is transparent: the border takes clicks, the
  // hole does not, anywhere in the patch.
  Picture("hole", 48, 48, 3, 3, [](int x, int y) {
    return (x / 16 == 1 && y / 16 == 1) ? 0x00000000u : 0xFF808080u;
  });
  TiledActor* actor = Make<TiledActor>("anim='hole' minSize='80,64' position='100,100'");
  ASSERT_EQ(actor->GetSize(), om::Point(80, 64));
  EXPECT_TRUE(actor->HitTest(om::Point(105, 105)));   // top-left corner
  EXPECT_TRUE(actor->HitTest(om::Point(175, 160)));   // bottom-right corner
  EXPECT_TRUE(actor->HitTest(om::Point(150, 105)));   // top edge
  EXPECT_FALSE(actor->HitTest(om::Point(140, 130)));  // the centre
  EXPECT_FALSE(actor->HitTest(om::Point(181, 130)));  // beside the patch
}

TEST_F(TiledActorTest, NothingIsMeasuredOrDrawnWithoutAUsableCel) {
  // No animation at all.
  TiledActor* bare = Make<TiledActor>("minSize='50,50' size='10,10'");
  EXPECT_EQ(bare->GetSize(), om::Point(10, 10));
  EXPECT_EQ(bare->GetContentWidth(), 0);
  EXPECT_TRUE(DrawnRects(*bare).empty());
  EXPECT_FALSE(bare->HitTest(om::Point(5, 5)));
  // An unknown animation id leaves none.
  TiledActor* unknown = Make<TiledActor>("anim='nothing' minSize='50,50' size='10,10'");
  EXPECT_EQ(unknown->GetSize(), om::Point(10, 10));
  EXPECT_TRUE(DrawnRects(*unknown).empty());
  // A child of an actor without a picture still has a screen rectangle.
  Item child;
  bare->AddChild(&child);
  child.SetSize(om::Point(4, 4));
  EXPECT_EQ(child.GetScreenRect(), om::Rect(0, 0, 4, 4));
  bare->DetachChild(&child);
}

TEST_F(TiledActorTest, ATiledBackgroundFollowsTheMouseWhileDragged) {
  TiledBackground* back = Make<TiledBackground>("anim='nine' minSize='160,64'");
  EXPECT_TRUE(back->IsA(classid::kTiledBackground));
  EXPECT_TRUE(back->IsA(classid::kTiledActor));
  EXPECT_EQ(back->GetName(), L"TiledActor");
  auto* drag = static_cast<DragHandler*>(back->FindHandlerByClass(classid::kDragHandler));
  ASSERT_NE(drag, nullptr);
  // Grabbed far from the top-left cel.
  om::SetMousePosition(om::Point(100, 30));
  om::Event press = MouseEvent(5, 100, 30);
  root->DispatchEvent(press);
  EXPECT_TRUE(back->GetPressed());
  om::SetMousePosition(om::Point(140, 60));
  om::Event move = MouseEvent(4, 140, 60);
  root->DispatchEvent(move);
  EXPECT_TRUE(drag->IsDragging());
  Frame(16);
  const om::Point dragged = back->GetPosition();
  EXPECT_NE(dragged, om::Point(0, 0));
  om::SetMousePosition(om::Point(150, 70));
  Frame(16);
  EXPECT_EQ(back->GetPosition() - dragged, om::Point(10, 10));
  om::Event release = MouseEvent(6, 150, 70);
  root->DispatchEvent(release);
  EXPECT_FALSE(drag->IsDragging());
}

}  // namespace
