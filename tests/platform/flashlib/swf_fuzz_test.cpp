// The SWF reader on random damage: movies made from valid ones by the shared
// mutation (before and after compression), and
// random bytes behind each signature; each one that opens is played and drawn
// at a few frames. Also the caps on decompression. Fixed seed, so every run
// sees the same files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/flashlib/SwfPlayer.h"
#include "platform/system/Random.h"
#include "tests/support/FuzzBytes.h"
#include "tests/support/SwfFixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;
using flashlib::SwfPlayer;

uint32_t Next(uint32_t range) { return testsupport::FuzzBelow(range); }

// The shared mutation, behind the first `keep` bytes (the signature). Runs of
// 0x00 and 0xFF make big lengths, counts and bit sizes; 0x3F is the mark of a
// long tag length.
Bytes Mutate(const Bytes& in, size_t keep) {
  keep = std::min(keep, in.size());
  const std::string body(in.begin() + static_cast<long>(keep), in.end());
  const std::string mutated = testsupport::MutateBytes(body, std::string("\x00\xFF\x3F\x40\x01", 5), [] {
    return std::string(1 + Next(8), Next(2) ? '\xFF' : '\x00');
  });
  Bytes out(in.begin(), in.begin() + static_cast<long>(keep));
  out.insert(out.end(), mutated.begin(), mutated.end());
  return out;
}

// A movie with every kind of record the reader knows.
Bytes RichMovie() {
  swfwriter::SwfWriter w(60, 40, 24);
  w.SetBackground({1, 2, 3, 255});
  swfwriter::Shape shape;
  swfwriter::Fill solid;
  solid.color = {200, 100, 50, 128};
  shape.fills.push_back(solid);
  const uint16_t bitmap = w.DefineBitmap(3, 2, {0xFF112233u, 0x80402010u, 0, 0xFFFFFFFFu, 0x10101010u, 0xFF000000u});
  swfwriter::Fill tiled;
  tiled.kind = swfwriter::Fill::kBitmap;
  tiled.bitmapId = bitmap;
  tiled.repeat = true;
  tiled.bitmapMatrix = swfwriter::Matrix{2, 0.5, -0.5, 2, 1, 1};
  shape.fills.push_back(tiled);
  shape.lines.push_back({0.0, {9, 9, 9, 255}});
  swfwriter::Path a;
  a.startX = 1, a.startY = 1, a.fill = 1, a.line = 1;
  a.segments = {{30, 1, {}}, {30, 30, std::make_pair(40.0, 15.0)}, {1, 1, {}}};
  swfwriter::Path b;
  b.startX = 35, b.startY = 5, b.fill = 2;
  b.segments = {{55, 5, {}}, {55, 35, {}}, {35, 5, {}}};
  shape.paths = {a, b};
  const uint16_t id = w.DefineShape(shape);
  w.Place(1, id, swfwriter::Matrix{0.8, 0.3, -0.3, 0.8, 5, 2});
  w.Place(2, w.DefineBitmapRect(bitmap, 3, 2), swfwriter::Matrix::Translate(40, 30), swfwriter::ColorTransform::Alpha(90));
  w.ShowFrame();
  w.Move(1, swfwriter::Matrix{1, 0, 0, 1, -3, 4});
  w.Remove(2);
  w.ShowFrame();
  return w.Finish(false);
}

void PlayAFewFrames(const Bytes& bytes) {
  flashlib::PlayerServices services;
  uint32_t now = 1;
  services.ticks = [&now] { return now; };
  SwfPlayer* player = new SwfPlayer(services);
  if (player->OpenBytes(bytes.data(), bytes.size(), 24, 16, nullptr, nullptr)) {
    EXPECT_GE(player->GetTotalFrames(), 1);
    player->Play();
    for (int i = 0; i < 3; ++i) {
      now += 500;
      player->Refresh();
    }
    player->GotoFrame(player->GetTotalFrames() - 1);
    player->Refresh();
  }
  player->Destroy();
}

// The body of a movie (after the 8 header bytes) compressed behind a CWS
// header declaring `declared` bytes.
Bytes Compressed(const Bytes& body, uint32_t declared) {
  Bytes out = {'C', 'W', 'S', 8, static_cast<uint8_t>(declared), static_cast<uint8_t>(declared >> 8),
               static_cast<uint8_t>(declared >> 16), static_cast<uint8_t>(declared >> 24)};
  uLongf n = compressBound(static_cast<uLong>(body.size()));
  Bytes packed(n);
  compress2(packed.data(), &n, body.data(), static_cast<uLong>(body.size()), 9);
  out.insert(out.end(), packed.begin(), packed.begin() + static_cast<long>(n));
  return out;
}

}  // namespace

TEST(SwfFuzz, DamagedMoviesOpenOrFailCleanly) {
  const Bytes seeds[] = {RichMovie(), swffixtures::TestMovie(false)};
  plat::SRand(0x5EED0019u);
  for (const Bytes& seed : seeds) {
    for (int i = 0; i < 700; ++i) {
      const Bytes bytes = Mutate(seed, 3);
      PlayAFewFrames(bytes);
      // The same damage inside a compressed stream.
      const Bytes body(bytes.begin() + std::min<size_t>(8, bytes.size()), bytes.end());
      PlayAFewFrames(Compressed(body, static_cast<uint32_t>(body.size() + 8)));
      if (HasFatalFailure()) return;
    }
  }
}

TEST(SwfFuzz, RandomBytesBehindEachSignature) {
  plat::SRand(19u);
  const char* signatures[] = {"FWS", "CWS"};
  for (int i = 0; i < 1500; ++i) {
    Bytes b(signatures[i % 2], signatures[i % 2] + 3);
    const size_t n = Next(300);
    for (size_t k = 0; k < n; ++k) b.push_back(static_cast<uint8_t>(Next(256)));
    PlayAFewFrames(b);
  }
}

TEST(SwfFuzz, DecompressionIsCapped) {
  // A header that declares 4 GiB, and a stream that inflates beyond the cap:
  // reading stops at the cap.
  const Bytes movie = RichMovie();
  Bytes body(movie.begin() + 8, movie.end());
  body.resize(flashlib::kMaxMovieBytes + (1u << 20), 0);
  flashlib::SwfMovie parsed;
  std::string log;
  const Bytes bomb = Compressed(body, 0xFFFFFFFFu);
  EXPECT_LT(bomb.size(), 1u << 20);
  EXPECT_TRUE(parsed.Parse(bomb.data(), bomb.size(), [&log](const std::string& t) { log += t + "\n"; }));
  EXPECT_NE(log.find("larger than the limit"), std::string::npos);
  EXPECT_EQ(parsed.shapes.size(), 2u);

  // Bitmaps: a claimed size above the cap is refused before anything is
  // inflated; data shorter than the claimed size is refused too.
  for (auto [w, h] : {std::pair<int, int>{0xFFFF, 0xFFFF}, {64, 64}}) {
    swfwriter::SwfWriter writer(10, 10, 10);
    Bytes tag = {1, 0, 5, static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h),
                 static_cast<uint8_t>(h >> 8)};
    const Bytes little(100, 7);
    uLongf n = compressBound(100);
    Bytes packed(n);
    compress2(packed.data(), &n, little.data(), 100, 9);
    tag.insert(tag.end(), packed.begin(), packed.begin() + static_cast<long>(n));
    writer.RawTag(36, tag);
    writer.ShowFrame();
    const Bytes file = writer.Finish(false);
    log.clear();
    ASSERT_TRUE(parsed.Parse(file.data(), file.size(), [&log](const std::string& t) { log += t + "\n"; }));
    EXPECT_TRUE(parsed.bitmaps.empty());
    EXPECT_NE(log.find(w > 4096 ? "too large" : "damaged or short"), std::string::npos) << log;
  }
}
