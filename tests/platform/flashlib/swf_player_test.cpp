// The movie library's player: reading the header, drawing the display list
// frame by frame, the timeline on an injected clock, and damaged files.
#include "platform/flashlib/SwfPlayer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/SwfFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using flashlib::SwfPlayer;

struct Frame {
  int width = 0, height = 0, bpp = 0, pitch = 0, calls = 0;
  std::vector<uint8_t> bytes;
  uint32_t At(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, &bytes[static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4], 4);
    return v;
  }
};

void Capture(const void* bits, int width, int height, int bpp, int pitch, void* user) {
  Frame& f = *static_cast<Frame*>(user);
  f.width = width, f.height = height, f.bpp = bpp, f.pitch = pitch;
  ++f.calls;
  const auto* b = static_cast<const uint8_t*>(bits);
  f.bytes.assign(b, b + static_cast<size_t>(pitch) * height);
}

class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() {
    flashlib::PlayerServices services;
    services.ticks = [this] { return now; };
    services.log = [this](const std::string& text) { log += text + "\n"; };
    player = new SwfPlayer(services);
  }
  ~PlayerTest() override { player->Destroy(); }

  bool Open(const std::vector<uint8_t>& bytes, int w = 40, int h = 30) {
    return player->OpenBytes(bytes.data(), bytes.size(), w, h, &Capture, &frame);
  }
  // Moves the clock on and refreshes.
  void After(uint32_t ms) {
    now += ms;
    player->Refresh();
  }

  uint32_t now = 5000;
  std::string log;
  Frame frame;
  SwfPlayer* player;
};

TEST_F(PlayerTest, HeaderOfPlainAndCompressedMovies) {
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    const std::vector<uint8_t> bytes = swffixtures::TestMovie(compress);
    EXPECT_EQ(bytes[0], compress ? 'C' : 'F');
    flashlib::SwfMovie movie;
    ASSERT_TRUE(movie.Parse(bytes.data(), bytes.size(), {}));
    EXPECT_EQ(movie.stageWidth, 800);  // twips
    EXPECT_EQ(movie.stageHeight, 600);
    EXPECT_DOUBLE_EQ(movie.frameRate, 10.0);
    EXPECT_EQ(movie.frameCount, 4);
    EXPECT_FALSE(movie.truncated);
    EXPECT_EQ(movie.shapes.size(), 2u);
    EXPECT_EQ(movie.bitmaps.size(), 1u);

    ASSERT_TRUE(Open(bytes));
    EXPECT_EQ(player->GetTotalFrames(), 4);
    EXPECT_EQ(player->GetCurrentFrame(), 0);
    EXPECT_FALSE(player->IsPlaying());
    int r = -1, g = -1, b = -1;
    player->GetBackColor(&r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 20, 30}));
  }
}

TEST_F(PlayerTest, DrawsTheDisplayListOfEachFrame) {
  ASSERT_TRUE(Open(swffixtures::TestMovie(true)));
  struct Probe {
    int frame, x, y;
    uint32_t pixel;
  };
  const Probe probes[] = {
      {0, 5, 5, swffixtures::kRed},         {0, 15, 5, swffixtures::kBackground}, {0, 34, 24, swffixtures::kBlue},
      {1, 5, 5, swffixtures::kBackground},  {1, 15, 5, swffixtures::kRed},        {1, 24, 24, swffixtures::kBlue},
      {1, 34, 24, swffixtures::kBackground}, {2, 25, 5, swffixtures::kRed},       {2, 24, 24, swffixtures::kBackground},
      {3, 25, 5, swffixtures::kBackground},
  };
  for (const Probe& p : probes) {
    player->GotoFrame(p.frame);
    player->Refresh();
    ASSERT_EQ(frame.width, 40);
    ASSERT_EQ(frame.height, 30);
    ASSERT_EQ(frame.bpp, 4);
    ASSERT_GE(frame.pitch, 160);
    EXPECT_EQ(frame.At(p.x, p.y), p.pixel) << "frame " << p.frame << " at " << p.x << "," << p.y;
  }
  // Frame 3: the square at half alpha over the background.
  const uint32_t half = frame.At(25, 15);
  EXPECT_EQ(half >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((half >> 16) & 255), (255 + 10) / 2, 2);
  EXPECT_NEAR(static_cast<int>(half & 255), 30 / 2, 2);

  // Twice the size: the stage scales; a wider frame keeps the proportions
  // and fills the bars with the background colour.
  player->SetSize(80, 60);
  player->GotoFrame(0);
  player->Refresh();
  EXPECT_EQ(frame.width, 80);
  EXPECT_EQ(frame.At(18, 18), swffixtures::kRed);
  EXPECT_EQ(frame.At(22, 5), swffixtures::kBackground);
  player->SetSize(100, 30);
  player->Refresh();
  EXPECT_EQ(frame.At(2, 5), swffixtures::kBackground);   // bar
  EXPECT_EQ(frame.At(35, 5), swffixtures::kRed);         // stage starts at x 30
  player->SetBackColor(255, 255, 255);
  player->Refresh();
  EXPECT_EQ(frame.At(2, 5), 0xFFFFFFFFu);
}

TEST_F(PlayerTest, TimelineFollowsTheClockAndNeverSkipsTheLastFrame) {
  ASSERT_TRUE(Open(swffixtures::TestMovie(false)));
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  After(99);
  EXPECT_EQ(player->GetCurrentFrame(), 0);
  After(1);
  EXPECT_EQ(player->GetCurrentFrame(), 1);
  // A slow pass jumps far beyond the end: it lands on the last frame, playing.
  After(5000);
  EXPECT_EQ(player->GetCurrentFrame(), 3);
  EXPECT_TRUE(player->IsPlaying());
  After(50);
  EXPECT_TRUE(player->IsPlaying());
  After(50);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->GetCurrentFrame(), 3);
  // Played to its end, Play starts again from the beginning.
  player->Play();
  EXPECT_EQ(player->GetCurrentFrame(), 0);
  After(200);
  EXPECT_EQ(player->GetCurrentFrame(), 2);

  // Stop freezes; jumps keep the playing state and clamp.
  player->Stop();
  After(1000);
  EXPECT_EQ(player->GetCurrentFrame(), 2);
  EXPECT_FALSE(player->IsPlaying());
  player->GoForward();
  player->GoForward();
  EXPECT_EQ(player->GetCurrentFrame(), 3);
  player->Rewind();
  player->GoBackward();
  EXPECT_EQ(player->GetCurrentFrame(), 0);
  EXPECT_FALSE(player->IsPlaying());
  player->Play();
  player->GotoFrame(99);
  EXPECT_EQ(player->GetCurrentFrame(), 3);
  EXPECT_TRUE(player->IsPlaying());
  player->GotoFrame(-5);
  EXPECT_EQ(player->GetCurrentFrame(), 0);
  EXPECT_TRUE(player->IsPlaying());

  // Loop mode starts again after the last frame instead of ending.
  player->SetMode(true);
  EXPECT_TRUE(player->GetMode());
  After(300);
  EXPECT_EQ(player->GetCurrentFrame(), 3);
  After(100);
  EXPECT_EQ(player->GetCurrentFrame(), 0);
  EXPECT_TRUE(player->IsPlaying());
}

TEST_F(PlayerTest, EveryRefreshDeliversAFrameButDrawsOnlyOnChange) {
  ASSERT_TRUE(Open(swffixtures::TestMovie(false)));
  player->Refresh();
  player->Refresh();
  EXPECT_EQ(frame.calls, 2);
  // No frame without a size; an oversized one is refused with a line.
  player->SetSize(0, 0);
  player->Refresh();
  EXPECT_EQ(frame.calls, 2);
  player->SetSize(5000, 10);
  player->Refresh();
  EXPECT_EQ(frame.calls, 2);
  EXPECT_NE(log.find("refused"), std::string::npos);
}

TEST_F(PlayerTest, DamagedAndForeignFiles) {
  const std::vector<uint8_t> good = swffixtures::TestMovie(false);
  const std::vector<uint8_t> packed = swffixtures::TestMovie(true);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool opens;
    const char* line;
  };
  std::vector<uint8_t> zws = good;
  zws[0] = 'Z';
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0};
  std::vector<uint8_t> badLength = good;
  badLength[4] = badLength[5] = badLength[6] = badLength[7] = 0;
  const Case cases[] = {
      {"empty", {}, false, "too short"},
      {"png", png, false, "no SWF signature"},
      {"lzma", zws, false, "LZMA"},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 12), false, "header cut off"},
      {"length below header", badLength, false, "bad file length"},
      {"tags cut", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), true, "cut off"},
      {"compressed cut", std::vector<uint8_t>(packed.begin(), packed.begin() + packed.size() / 2), true, "cut off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    EXPECT_EQ(Open(c.bytes), c.opens);
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    if (c.opens) {
      // The header's frame count stands; what arrived plays.
      EXPECT_EQ(player->GetTotalFrames(), 4);
      player->GotoFrame(3);
      player->Refresh();
      EXPECT_EQ(frame.width, 40);
    }
  }
}

TEST_F(PlayerTest, OpensFilesAndSkipsUnknownTagsWithALine) {
  swfwriter::SwfWriter w(20, 20, 0);  // frame rate 0: 12 per second
  w.RawTag(12, {0x07, 0x00});         // DoAction: not played
  w.RawTag(39, {1, 0, 1, 0, 0, 0});   // DefineSprite
  w.ShowFrame();
  const std::vector<uint8_t> bytes = w.Finish(false);
  testsupport::TempDir dir;
  ASSERT_TRUE(dir.Write("Odd Name.swf", std::string(bytes.begin(), bytes.end())));
  const std::string path = dir.File("Odd Name.swf");
  const std::wstring wide(path.begin(), path.end());
  EXPECT_TRUE(player->Open(0, 20, 20, wide.c_str(), 0, &Capture, &frame));
  EXPECT_NE(log.find("skipping tag 12"), std::string::npos);
  EXPECT_NE(log.find("skipping tag 39"), std::string::npos);
  EXPECT_NE(log.find("12 frames per second"), std::string::npos);
  EXPECT_EQ(player->GetTotalFrames(), 1);
  // No SetBackgroundColor: white, as a player shows it.
  player->Refresh();
  EXPECT_EQ(frame.At(10, 10), 0xFFFFFFFFu);
  const std::wstring missing = wide + L"x";
  EXPECT_FALSE(player->Open(0, 20, 20, missing.c_str(), 0, &Capture, &frame));
  EXPECT_NE(log.find("cannot read"), std::string::npos);
  EXPECT_EQ(player->GetTotalFrames(), 0);
}

TEST_F(PlayerTest, CurvesLinesGradientsAndColourTables) {
  swfwriter::SwfWriter w(40, 40, 10);
  w.SetBackground({0, 0, 0, 255});
  swfwriter::Shape shape;
  swfwriter::Fill green;
  green.color = {0, 255, 0, 255};
  shape.fills.push_back(green);
  shape.lines.push_back({4.0, {255, 255, 0, 255}});
  // A lens: a curve out and a curve back, outlined.
  swfwriter::Path p;
  p.startX = 5;
  p.startY = 20;
  p.fill = 1;
  p.line = 1;
  p.segments.push_back({35, 20, std::make_pair(20.0, 0.0)});
  p.segments.push_back({5, 20, std::make_pair(20.0, 40.0)});
  shape.paths.push_back(p);
  const uint16_t lens = w.DefineShape(shape);
  w.Place(1, lens, {});
  w.ShowFrame();
  // The same lens with red added and green halved, in the next frame.
  swfwriter::ColorTransform tint;
  tint.mult[1] = 128;
  tint.add[0] = 255;
  w.Place(1, lens, {}, tint);
  w.ShowFrame();
  // Then a grey square takes the lens's place, keeping the tint.
  const uint16_t square = w.DefineRect(40, 40, {100, 100, 100, 255});
  w.Move(1, {}, {}, square);
  w.ShowFrame();
  ASSERT_TRUE(Open(w.Finish(true), 40, 40));
  player->Refresh();
  EXPECT_EQ(frame.At(20, 20), 0xFF00FF00u);  // inside the lens
  EXPECT_EQ(frame.At(20, 10), 0xFFFFFF00u);  // on the outline (the curve peaks at y 10)
  EXPECT_EQ(frame.At(2, 2), 0xFF000000u);
  player->GoForward();
  player->Refresh();
  EXPECT_EQ(frame.At(20, 20), 0xFFFF7F00u);  // 255 * 128 / 256
  EXPECT_EQ(frame.At(2, 2), 0xFF000000u);
  player->GoForward();
  player->Refresh();
  EXPECT_EQ(frame.At(2, 2), 0xFFFF3264u);  // red added, green halved

  // A colour-mapped lossless bitmap (format 3) placed on its own, by hand.
  swfwriter::SwfWriter v(10, 10, 10);
  std::vector<uint8_t> raw = {255, 0, 0, 0, 0, 255};  // two RGB table entries
  for (int y = 0; y < 2; ++y) raw.insert(raw.end(), {0, 1, 0, 0});  // 2 x 2, rows padded to 4
  std::vector<uint8_t> packed(raw.size() + 64);
  uLongf n = packed.size();
  ASSERT_EQ(compress(packed.data(), &n, raw.data(), raw.size()), Z_OK);
  std::vector<uint8_t> body = {7, 0, 3, 2, 0, 2, 0, 1};
  for (uLongf i = 0; i < n; ++i) body.push_back(packed[i]);
  v.RawTag(20, body);
  v.RawTag(26, {0x06, 1, 0, 7, 0, 0x00});  // place character 7 at depth 1, identity matrix
  v.ShowFrame();
  ASSERT_TRUE(Open(v.Finish(false), 10, 10));
  player->Refresh();
  EXPECT_EQ(frame.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(frame.At(1, 1), 0xFF0000FFu);
}

}  // namespace
