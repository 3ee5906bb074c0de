// The decoders on random damage: a few thousand files made from valid ones by
// changing, inserting and removing runs of bytes, and random bytes behind each
// format's magic. Fixed seed, so every run sees the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "platform/system/Random.h"
#include "tests/platform/image/ImageFixtures.h"

namespace {

using imagefixtures::Bytes;

// Alpha stays 0x80 in each pixel. The colour products are not masked, so red holds its byte up to
// x = 28 (252) and green up to y = 51 (255); beyond that they would spill into the channel above.
// The sizes used below stay within that.
plat::Image Pattern(int w, int h) {
  plat::Image img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.pixels.push_back(0x80000000u | (static_cast<uint32_t>(x * 9) << 16) | (static_cast<uint32_t>(y * 5) << 8) |
                           static_cast<uint32_t>((x ^ y) & 255));
  return img;
}

// A DDS header for a width x height image of the given FourCC (0: 32-bit masks).
Bytes DdsFile(uint32_t w, uint32_t h, uint32_t fourCC, size_t dataBytes) {
  // The height goes before the width. The five words so far end at byte 20, and the zero fill up
  // to 76 puts the pixel format block at its fixed offset; the fill up to 128 completes the
  // header, so data starts there.
  Bytes b = {'D', 'D', 'S', ' '};
  imagefixtures::Le32(b, 124);
  imagefixtures::Le32(b, 0x1007);
  imagefixtures::Le32(b, h);
  imagefixtures::Le32(b, w);
  b.resize(76, 0);
  imagefixtures::Le32(b, 32);
  imagefixtures::Le32(b, fourCC ? 0x4 : 0x41);
  imagefixtures::Le32(b, fourCC);
  imagefixtures::Le32(b, 32);
  for (uint32_t m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) imagefixtures::Le32(b, m);
  b.resize(128, 0);
  for (size_t i = 0; i < dataBytes; ++i) b.push_back(static_cast<uint8_t>(i * 31 + 7));
  return b;
}

// The cast to unsigned keeps the remainder from being negative. A range of 0 would divide by zero,
// so callers must pass at least 1.
uint32_t Next(uint32_t range) { return static_cast<uint32_t>(plat::Rand()) % range; }

Bytes Mutate(const Bytes& in) {
  Bytes b = in;
  const int edits = 1 + static_cast<int>(Next(4));
  // An erase can leave nothing behind, and the next position draw would then be Next(0), so the
  // loop ends on an empty file.
  for (int e = 0; e < edits && !b.empty(); ++e) {
    const size_t at = Next(static_cast<uint32_t>(b.size()));
    switch (Next(5)) {
      case 0: b[at] = static_cast<uint8_t>(Next(256)); break;
      // Flipping one bit is sure to change the byte, while case 0 may draw the value already
      // there.
      case 1: b[at] ^= static_cast<uint8_t>(1u << Next(8)); break;
      case 2: {  // a run of 0x00 or 0xFF (big lengths and sizes)
        const uint8_t v = Next(2) ? 0xFF : 0x00;
        // The run length is drawn anew at each pass of the condition. The first byte is set
        // whatever the draw, and at most 8 bytes change.
        for (size_t i = at; i < b.size() && i < at + 1 + Next(8); ++i) b[i] = v;
        break;
      }
      case 3: b.insert(b.begin() + static_cast<long>(at), Next(16) + 1, static_cast<uint8_t>(Next(256))); break;
      // Removes 1 to 16 bytes, cut off at the end: with 100 bytes, at = 98 and a draw of 10, the
      // range ends at 100 and two bytes go.
      default: b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(std::min(b.size(), at + 1 + Next(16)))); break;
    }
  }
  return b;
}

// Damage may leave a file readable, so both outcomes pass as long as the results agree: a success
// has a full pixel array, a failure has a message and an empty image. A failed ASSERT leaves just
// this helper, so the callers' loops go on to the next file.
void CheckDecode(const Bytes& bytes, const std::string& what) {
  plat::Image image;
  std::string error;
  if (plat::DecodeImage(bytes.data(), bytes.size(), image, &error)) {
    ASSERT_GT(image.width, 0) << what;
    ASSERT_GT(image.height, 0) << what;
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height) << what;
  } else {
    ASSERT_FALSE(error.empty()) << what;
    ASSERT_TRUE(image.pixels.empty()) << what;
    ASSERT_EQ(image.width, 0) << what;
  }
}

}  // namespace

TEST(ImageFuzz, DamagedFilesDecodeOrFailCleanly) {
  std::vector<Bytes> seeds;
  Bytes png, jpeg, dds;
  ASSERT_TRUE(plat::EncodePng(Pattern(13, 9), png));
  ASSERT_TRUE(plat::EncodeJpeg(Pattern(19, 11), 80, false, jpeg));
  seeds.push_back(png);
  seeds.push_back(jpeg);
  Bytes grey;
  ASSERT_TRUE(plat::EncodeJpeg(Pattern(8, 24), 50, true, grey));
  seeds.push_back(grey);
  ASSERT_TRUE(plat::EncodeDds32(Pattern(6, 5), dds));
  seeds.push_back(dds);
  const uint32_t dxt1 = 0x31545844u, dxt3 = 0x33545844u, dxt5 = 0x35545844u;
  // Blocks cover 4x4 pixels and partial ones count whole: 7x5 takes 2x2 blocks of 8 bytes, and 5x9
  // below takes 2x3 blocks of 16.
  seeds.push_back(DdsFile(7, 5, dxt1, 2 * 2 * 8));
  seeds.push_back(DdsFile(5, 9, dxt3, 2 * 3 * 16));
  seeds.push_back(DdsFile(4, 4, dxt5, 16));

  imagefixtures::DebugCapture debug;
  // One random sequence runs through all seeds, so adding a seed or an extra draw changes every
  // file made after it.
  plat::SRand(0x5EED1234u);
  int round = 0;
  for (const Bytes& seed : seeds) {
    for (int i = 0; i < 600; ++i, ++round) {
      CheckDecode(Mutate(seed), "seed " + std::to_string(&seed - seeds.data()) + " round " + std::to_string(round));
    }
  }
}

TEST(ImageFuzz, RandomBytesBehindEachMagicFailCleanly) {
  const Bytes magics[] = {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, {0xFF, 0xD8, 0xFF}, {'D', 'D', 'S', ' '}};
  imagefixtures::DebugCapture debug;
  plat::SRand(77u);
  for (int i = 0; i < 1500; ++i) {
    Bytes b = magics[i % 3];
    // The tail may be 0 bytes long, which tests the bare magic.
    const size_t n = Next(400);
    for (size_t k = 0; k < n; ++k) b.push_back(static_cast<uint8_t>(Next(256)));
    CheckDecode(b, "random " + std::to_string(i));
  }
}
