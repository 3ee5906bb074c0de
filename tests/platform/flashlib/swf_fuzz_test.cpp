// The SWF reader on random damage: movies made from valid ones by the shared
// mutation (before and after compression), and
// random bytes behind each signature; each one that opens is played and drawn
// at a few frames. Also the caps on decompression, and hostile movies at each
// limit of what the reader keeps (just under and just over), with huge
// coordinate deltas and with many styles, each read and drawn within a heap
// limit that this program enforces (it counts what operator new hands out;
// its time limit is the TIMEOUT of its ctest entries). Fixed seed, so every
// run sees the same files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/flashlib/SwfPlayer.h"
#include "platform/system/Random.h"
#include "tests/support/FuzzBytes.h"
#include "tests/support/SwfFixtures.h"

// The heap this program holds: every operator new counted (a header before
// each block keeps its size), the peak since the last reset, and a hard cap
// past which new throws instead of taking the machine's memory.
namespace heap {
constexpr size_t kCap = size_t{1} << 30;
constexpr size_t kHeader = 16;
std::atomic<size_t> live{0}, peak{0};

void* Take(size_t n) {
  const size_t now = live.fetch_add(n) + n;
  if (now > kCap) {
    live.fetch_sub(n);
    throw std::bad_alloc();
  }
  size_t high = peak.load();
  while (now > high && !peak.compare_exchange_weak(high, now)) {
  }
  auto* block = static_cast<unsigned char*>(std::malloc(n + kHeader));
  if (!block) {
    live.fetch_sub(n);
    throw std::bad_alloc();
  }
  *reinterpret_cast<size_t*>(block) = n;
  return block + kHeader;
}

void Give(void* p) noexcept {
  if (!p) return;
  unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
  live.fetch_sub(*reinterpret_cast<size_t*>(block));
  std::free(block);
}
}  // namespace heap

void* operator new(size_t n) { return heap::Take(n); }
void* operator new[](size_t n) { return heap::Take(n); }
void operator delete(void* p) noexcept { heap::Give(p); }
void operator delete[](void* p) noexcept { heap::Give(p); }
void operator delete(void* p, size_t) noexcept { heap::Give(p); }
void operator delete[](void* p, size_t) noexcept { heap::Give(p); }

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

namespace {

void Word(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Bit fields, most significant bit first, appended to a tag body.
class Bits {
 public:
  explicit Bits(Bytes& out) : _out(out) {}
  void U(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      _byte = static_cast<uint8_t>((_byte << 1) | ((v >> i) & 1u));
      if (++_count == 8) Flush();
    }
  }
  void S(int32_t v, int n) { U(static_cast<uint32_t>(v) & (n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1), n); }
  bool Aligned() const { return _count == 0; }
  void Align() {
    if (_count) U(0, 8 - _count);
  }

 private:
  void Flush() {
    _out.push_back(_byte);
    _byte = 0;
    _count = 0;
  }
  Bytes& _out;
  uint8_t _byte = 0;
  int _count = 0;
};

int BitsFor(uint32_t n) {
  int bits = 0;
  while (n >> bits) ++bits;
  return bits;
}

// A DefineShape3 body of solid styles and straight edges, written record by
// record (the writer of the content tools keeps to honest shapes): from
// (startX, 0) each edge goes `step` twips to the right; every `styleEvery`
// edges (0: never) a style change takes the next fill and line.
struct RawShape {
  uint16_t id = 1;
  size_t fills = 1, lines = 0, edges = 0;
  int32_t startX = 0;
  int32_t step = 20;
  size_t styleEvery = 0;
};

Bytes ShapeBody(const RawShape& shape) {
  Bytes body;
  Word(body, shape.id);
  body.push_back(0);  // bounds: an empty RECT
  const auto count = [&body](size_t n) {
    if (n < 0xFF) {
      body.push_back(static_cast<uint8_t>(n));
    } else {
      body.push_back(0xFF);
      Word(body, static_cast<uint32_t>(n));
    }
  };
  count(shape.fills);
  for (size_t i = 0; i < shape.fills; ++i) body.insert(body.end(), {0x00, static_cast<uint8_t>(i), 90, 40, 255});
  count(shape.lines);
  for (size_t i = 0; i < shape.lines; ++i) body.insert(body.end(), {40, 0, 10, static_cast<uint8_t>(i), 60, 255});
  const int fillBits = BitsFor(static_cast<uint32_t>(shape.fills));
  const int lineBits = BitsFor(static_cast<uint32_t>(shape.lines));
  Bits bits(body);
  bits.U(static_cast<uint32_t>(fillBits), 4);
  bits.U(static_cast<uint32_t>(lineBits), 4);
  const auto styles = [&](size_t k) {
    bits.U(0, 1);
    bits.U(0x04 | (shape.lines ? 0x08 : 0), 5);
    bits.U(static_cast<uint32_t>(shape.fills ? k % shape.fills + 1 : 0), fillBits);
    if (shape.lines) bits.U(static_cast<uint32_t>(k % shape.lines + 1), lineBits);
  };
  bits.U(0, 1);
  bits.U(0x01, 5);  // move to the start
  bits.U(31, 5);
  bits.S(shape.startX, 31);
  bits.S(0, 31);
  styles(0);
  const bool small = shape.step >= -128 && shape.step < 128;
  for (size_t i = 0; i < shape.edges; ++i) {
    if (shape.styleEvery && i > 0 && i % shape.styleEvery == 0) styles(i / shape.styleEvery);
    if (small && bits.Aligned() && !shape.styleEvery) {
      // Byte-aligned: the same two bytes for every further edge (a
      // horizontal edge of 8-bit delta).
      for (; i < shape.edges; ++i) body.insert(body.end(), {0xD8, static_cast<uint8_t>(shape.step)});
      break;
    }
    const int n = small ? 8 : 17;
    bits.U(1, 1);  // an edge
    bits.U(1, 1);  // straight
    bits.U(static_cast<uint32_t>(n - 2), 4);
    bits.U(0, 1);  // horizontal or vertical
    bits.U(0, 1);  // horizontal
    bits.S(shape.step, n);
  }
  bits.U(0, 6);  // end of shape
  bits.Align();
  return body;
}

// A movie of the shapes, each placed at its own depth in the first frame.
Bytes ShapesMovie(const std::vector<RawShape>& shapes) {
  swfwriter::SwfWriter w(640, 480, 24);
  for (const RawShape& shape : shapes) w.RawTag(32, ShapeBody(shape));
  for (size_t i = 0; i < shapes.size() && i < 64; ++i)
    w.Place(static_cast<uint16_t>(i + 1), shapes[i].id, swfwriter::Matrix{});
  w.ShowFrame();
  return w.Finish(true);
}

// Shapes of up to `per` of something (edges or styles) each, n in all.
std::vector<RawShape> Split(size_t n, size_t per, const std::function<void(RawShape&, size_t)>& fill) {
  std::vector<RawShape> shapes;
  for (size_t done = 0; done < n; done += per) {
    RawShape shape;
    shape.id = static_cast<uint16_t>(shapes.size() + 1);
    fill(shape, std::min(per, n - done));
    shapes.push_back(shape);
  }
  return shapes;
}

size_t Edges(const flashlib::SwfMovie& m) {
  size_t n = 0;
  for (const flashlib::SwfShape& s : m.shapes) n += s.edges.size();
  return n;
}

size_t Styles(const flashlib::SwfMovie& m) {
  size_t n = 0;
  for (const flashlib::SwfShape& s : m.shapes) n += s.fills.size() + s.lines.size();
  return n;
}

size_t Records(const flashlib::SwfMovie& m) {
  size_t n = 0;
  for (const auto& frame : m.frames) n += frame.size();
  return n;
}

constexpr size_t kHeapLimit = size_t{256} << 20;

// Reads the movie, then plays and draws it at the stage's size: true when
// it opened. The heap's peak while it reads, and while a player reads and
// draws it again, stays below the limit.
bool ReadAndPlay(const Bytes& bytes, flashlib::SwfMovie& movie, std::string& log, const std::string& what) {
  size_t before = heap::live.load();
  heap::peak = before;
  const bool ok = movie.Parse(bytes.data(), bytes.size(), [&log](const std::string& t) { log += t + "\n"; });
  EXPECT_LT(heap::peak.load() - before, kHeapLimit) << what << " (read)";
  before = heap::live.load();
  heap::peak = before;
  if (ok) {
    flashlib::PlayerServices services;
    uint32_t now = 1;
    services.ticks = [&now] { return now; };
    SwfPlayer player(services);
    if (player.OpenBytes(bytes.data(), bytes.size(), 640, 480, nullptr, nullptr)) {
      player.Play();
      player.Refresh();
      now += 1000;
      player.Refresh();
    }
  }
  EXPECT_LT(heap::peak.load() - before, kHeapLimit) << what << " (played)";
  return ok;
}

}  // namespace

TEST(SwfHostile, EachLimitKeepsWhatIsUnderItAndRefusesWhatIsOver) {
  using flashlib::SwfMovie;
  struct Case {
    const char* limit;  // the words of its diagnostic line
    size_t max;
    std::function<Bytes(size_t)> make;  // a movie holding n of what the limit counts
    std::function<size_t(const SwfMovie&)> kept;
    size_t keptOver;  // what is kept of max + 1
  };
  const size_t perShape = flashlib::kMaxShapeEdges;
  const Case cases[] = {
      {"edges in a shape", flashlib::kMaxShapeEdges,
       [](size_t n) { return ShapesMovie({RawShape{1, 1, 1, n}}); }, Edges, 0},
      {"fill styles in a shape", flashlib::kMaxShapeStyles,
       [](size_t n) { return ShapesMovie({RawShape{1, n, 0, 4}}); },
       [](const SwfMovie& m) { return m.shapes.empty() ? 0 : m.shapes[0].fills.size(); }, 0},
      {"line styles in a shape", flashlib::kMaxShapeStyles,
       [](size_t n) { return ShapesMovie({RawShape{1, 1, n, 4}}); },
       [](const SwfMovie& m) { return m.shapes.empty() ? 0 : m.shapes[0].lines.size(); }, 0},
      {"shapes", flashlib::kMaxShapes,
       [](size_t n) { return ShapesMovie(Split(n, 1, [](RawShape& s, size_t) { s.edges = 1; })); },
       [](const SwfMovie& m) { return m.shapes.size(); }, flashlib::kMaxShapes},
      {"edges in the movie", flashlib::kMaxMovieEdges,
       [perShape](size_t n) { return ShapesMovie(Split(n, perShape, [](RawShape& s, size_t k) { s.edges = k; })); },
       Edges, flashlib::kMaxMovieEdges},
      {"styles in the movie", flashlib::kMaxMovieStyles,
       [](size_t n) {
         return ShapesMovie(Split(n, 2048, [](RawShape& s, size_t k) {
           s.fills = k;
           s.edges = 2;
         }));
       },
       Styles, flashlib::kMaxMovieStyles},
      {"display-list records", flashlib::kMaxDisplayRecords,
       [](size_t n) {
         swfwriter::SwfWriter w(64, 64, 24);
         const uint16_t square = w.DefineRect(8, 8, {255, 0, 0, 255});
         w.Place(1, square, swfwriter::Matrix{});
         for (size_t i = 1; i < n; ++i) w.Move(1, swfwriter::Matrix::Translate(static_cast<double>(i % 50), 0));
         w.ShowFrame();
         return w.Finish(true);
       },
       Records, flashlib::kMaxDisplayRecords},
      {"frames", flashlib::kMaxFrames,
       [](size_t n) {
         swfwriter::SwfWriter w(64, 64, 24);
         for (size_t i = 0; i < n; ++i) w.ShowFrame();
         return w.Finish(true);
       },
       [](const SwfMovie& m) { return m.frames.size(); }, flashlib::kMaxFrames},
  };
  for (const Case& c : cases) {
    for (const size_t n : {c.max, c.max + 1}) {
      const Bytes bytes = c.make(n);
      const std::string what = std::string(c.limit) + " x " + std::to_string(n);
      SwfMovie movie;
      std::string log;
      ASSERT_TRUE(ReadAndPlay(bytes, movie, log, what)) << what << "\n" << log;
      const bool over = n > c.max;
      EXPECT_EQ(c.kept(movie), over ? c.keptOver : n) << what;
      const std::string line = "more than " + std::to_string(c.max) + " " + c.limit;
      EXPECT_EQ(log.find(line) != std::string::npos, over) << what << "\n" << log;
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), over ? 1 : 0) << what << "\n" << log;
    }
  }
}

TEST(SwfHostile, HugeMoviesStayWithinTheHeapLimit) {
  using flashlib::SwfMovie;
  struct Case {
    const char* what;
    Bytes bytes;
    std::function<void(const SwfMovie&, const std::string&)> check;
  };
  std::vector<Case> cases;
  {
    // Close to 64 MB of edges in one shape (the most a movie may hold),
    // about 100 KB compressed.
    RawShape shape{1, 1, 0, (flashlib::kMaxMovieBytes - 4096) / 2, 0, 1};
    swfwriter::SwfWriter w(64, 64, 24);
    w.RawTag(32, ShapeBody(shape));
    w.ShowFrame();
    cases.push_back({"64 MB of edges", w.Finish(true), [](const SwfMovie& m, const std::string& log) {
                       EXPECT_TRUE(m.shapes.empty());
                       EXPECT_NE(log.find("edges in a shape"), std::string::npos) << log;
                     }});
  }
  {
    // 64 MB of place records (5 bytes each), read up to the limit of the
    // movie's bytes.
    swfwriter::SwfWriter w(64, 64, 24);
    const uint16_t square = w.DefineRect(8, 8, {255, 0, 0, 255});
    w.Place(1, square, swfwriter::Matrix{});
    Bytes frame = w.Finish(false);
    Bytes records;
    const Bytes move = {0x83, 0x06, 0x01, 1, 0};  // PlaceObject2 of 3 bytes: move depth 1
    for (size_t i = 0; i < (size_t{64} << 20) / move.size(); ++i) records.insert(records.end(), move.begin(), move.end());
    // Behind the place record, before the end tag: the records and one frame.
    const Bytes show = {0x40, 0x00};
    frame.insert(frame.end() - 2, records.begin(), records.end());
    frame.insert(frame.end() - 2, show.begin(), show.end());
    const Bytes body(frame.begin() + 8, frame.end());
    cases.push_back({"64 MB of place records", Compressed(body, static_cast<uint32_t>(body.size() + 8)),
                     [](const SwfMovie& m, const std::string& log) {
                       EXPECT_EQ(Records(m), flashlib::kMaxDisplayRecords);
                       EXPECT_NE(log.find("display-list records"), std::string::npos) << log;
                     }});
  }
  {
    // Deltas that sum far beyond 32 bits: from near the largest coordinate,
    // 40000 edges of 65535 twips each. The coordinates are held at the range.
    RawShape shape{1, 1, 1, 40000, flashlib::kMaxCoordinate - 100, 65535};
    RawShape back{2, 1, 1, 40000, -flashlib::kMaxCoordinate + 100, -65535};
    cases.push_back({"huge deltas", ShapesMovie({shape, back}), [](const SwfMovie& m, const std::string&) {
                       ASSERT_EQ(m.shapes.size(), 2u);
                       EXPECT_EQ(m.shapes[0].edges.back().x1, flashlib::kMaxCoordinate);
                       EXPECT_EQ(m.shapes[1].edges.back().x1, -flashlib::kMaxCoordinate);
                     }});
  }
  {
    // The most styles and edges a shape may have, a new style every 16 edges.
    RawShape shape{1, flashlib::kMaxShapeStyles, flashlib::kMaxShapeStyles, flashlib::kMaxShapeEdges, -200000, 11, 16};
    cases.push_back({"many styles", ShapesMovie({shape}), [](const SwfMovie& m, const std::string& log) {
                       ASSERT_EQ(m.shapes.size(), 1u) << log;
                       EXPECT_EQ(m.shapes[0].edges.size(), flashlib::kMaxShapeEdges);
                     }});
  }
  for (const Case& c : cases) {
    EXPECT_LT(c.bytes.size(), size_t{4} << 20) << c.what;
    SwfMovie movie;
    std::string log;
    ASSERT_TRUE(ReadAndPlay(c.bytes, movie, log, c.what)) << c.what << "\n" << log;
    c.check(movie, log);
  }
}

TEST(SwfHostile, AFrameDrawsNoMoreThanItsLimits) {
  // One shape of the most edges at 64 depths, and 5000 small squares: each
  // frame is cut at its limit (with one line), the squares of an honest
  // crowd of 4000 are all drawn.
  struct Case {
    size_t edges, placements;
    bool cut;
  };
  for (const Case& c : {Case{flashlib::kMaxShapeEdges, 64, true}, Case{4, 5000, true}, Case{4, 4000, false}}) {
    swfwriter::SwfWriter w(640, 480, 24);
    w.RawTag(32, ShapeBody(RawShape{1, 1, 1, c.edges}));
    for (size_t i = 0; i < c.placements; ++i)
      w.Place(static_cast<uint16_t>(i + 1), 1, swfwriter::Matrix::Translate(static_cast<double>(i % 600), 0));
    w.ShowFrame();
    const Bytes bytes = w.Finish(true);
    std::string log;
    flashlib::PlayerServices services;
    services.log = [&log](const std::string& t) { log += t + "\n"; };
    SwfPlayer player(services);
    ASSERT_TRUE(player.OpenBytes(bytes.data(), bytes.size(), 640, 480, nullptr, nullptr));
    player.Refresh();
    player.GotoFrame(0);
    player.Refresh();
    const std::string line = "more than " + std::to_string(flashlib::kMaxFrameObjects) + " objects or " +
                             std::to_string(flashlib::kMaxFrameEdges) + " edges";
    EXPECT_EQ(log.find(line) != std::string::npos, c.cut) << c.edges << " x " << c.placements << "\n" << log;
  }
}
