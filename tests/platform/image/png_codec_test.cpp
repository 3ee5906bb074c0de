// PNG decoding of every colour type and bit depth, and EncodePng round trips.
#include <gtest/gtest.h>

#include "platform/image/Image.h"
#include "tests/platform/image/ImageFixtures.h"

using namespace imagefixtures;

namespace {

// The parts are not masked: a value above 255 would run into the channel above it.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
// The grey value comes first and alpha second, the reverse of Argb, so that opaque greys need one
// argument.
constexpr uint32_t Grey(uint32_t v, uint32_t a = 255) { return Argb(a, v, v, v); }

// One decoding case. Each row in samples holds 3 pixels times the channel count, so an RGB row has
// 9 values. The meaning of trns depends on the colour type: for grey it is one two-byte key ({0,
// 8} is 8), for RGB three such keys, for palettes one alpha byte per entry. Keys are in the file's
// own bit depth: in Grey2ColourKey the key 2 matches the sample that decodes to 2 * 255 / 3 = 170.
struct PngCase {
  const char* name;
  int bitDepth;
  int colourType;
  std::vector<std::vector<uint16_t>> samples;  // rows of packed channel samples
  Bytes plte;                                   // RGB triples (palette images)
  Bytes trns;                                   // tRNS chunk data, when any
  std::vector<uint32_t> expected;               // 3 pixels wide, row-major
};

// Turns a case into a file. The height is the number of sample rows, and an empty plte or trns
// means that the chunk is left out. PNG requires the palette before tRNS and both before the image
// data, so the order of these calls matters.
Bytes Build(const PngCase& c) {
  PngWriter png;
  png.Ihdr(3, static_cast<uint32_t>(c.samples.size()), c.bitDepth, c.colourType);
  if (!c.plte.empty()) png.Chunk("PLTE", c.plte);
  if (!c.trns.empty()) png.Chunk("tRNS", c.trns);
  png.Idat(PackRows(c.samples, c.bitDepth));
  png.End();
  return png.bytes;
}

// Test names are enough in the listing.
void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

class PngColourTypes : public ::testing::TestWithParam<PngCase> {};

// Runs once per case. The pixel count is asserted before the loop, because the loop reads
// image.pixels at each expected index.
TEST_P(PngColourTypes, DecodesToArgb) {
  const PngCase& c = GetParam();
  const Bytes file = Build(c);
  plat::Image image;
  std::string error;
  ASSERT_TRUE(plat::DecodePng(file.data(), file.size(), image, &error)) << error;
  EXPECT_EQ(plat::DetectImageFormat(file.data(), file.size()), plat::ImageFormat::Png);
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, static_cast<int>(c.samples.size()));
  ASSERT_EQ(image.pixels.size(), c.expected.size());
  for (size_t i = 0; i < c.expected.size(); ++i) {
    EXPECT_EQ(image.pixels[i], c.expected[i]) << "pixel " << i << std::hex << " got 0x"
                                              << image.pixels[i] << " want 0x" << c.expected[i];
  }
}

// 16-bit samples are multiples of 257 so that scaling to 8 bits is exact.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, PngColourTypes,
    ::testing::Values(
        PngCase{"Grey1", 1, 0, {{1, 0, 1}, {0, 1, 0}}, {}, {},
                {Grey(255), Grey(0), Grey(255), Grey(0), Grey(255), Grey(0)}},
        PngCase{"Grey2", 2, 0, {{0, 1, 2}, {3, 3, 0}}, {}, {},
                {Grey(0), Grey(85), Grey(170), Grey(255), Grey(255), Grey(0)}},
        PngCase{"Grey4", 4, 0, {{0, 5, 15}}, {}, {}, {Grey(0), Grey(85), Grey(255)}},
        PngCase{"Grey8", 8, 0, {{0, 100, 255}}, {}, {}, {Grey(0), Grey(100), Grey(255)}},
        PngCase{"Grey16", 16, 0, {{0, 100 * 257, 65535}}, {}, {}, {Grey(0), Grey(100), Grey(255)}},
        PngCase{"Grey8ColourKey", 8, 0, {{7, 8, 9}}, {}, {0, 8}, {Grey(7), Grey(8, 0), Grey(9)}},
        PngCase{"Grey2ColourKey", 2, 0, {{1, 2, 3}}, {}, {0, 2},
                {Grey(85), Grey(170, 0), Grey(255)}},
        PngCase{"GreyAlpha8", 8, 4, {{10, 20, 30, 40, 50, 255}}, {}, {},
                {Grey(10, 20), Grey(30, 40), Grey(50, 255)}},
        PngCase{"GreyAlpha16", 16, 4, {{10 * 257, 20 * 257, 30 * 257, 0, 65535, 65535}}, {}, {},
                {Grey(10, 20), Grey(30, 0), Grey(255, 255)}},
        PngCase{"Rgb8", 8, 2, {{1, 2, 3, 4, 5, 6, 250, 251, 252}}, {}, {},
                {Argb(255, 1, 2, 3), Argb(255, 4, 5, 6), Argb(255, 250, 251, 252)}},
        PngCase{"Rgb16", 16, 2,
                {{257, 2 * 257, 3 * 257, 0, 0, 0, 65535, 128 * 257, 65535}}, {}, {},
                {Argb(255, 1, 2, 3), Argb(255, 0, 0, 0), Argb(255, 255, 128, 255)}},
        PngCase{"Rgb8ColourKey", 8, 2, {{1, 2, 3, 4, 5, 6, 1, 2, 4}}, {}, {0, 4, 0, 5, 0, 6},
                {Argb(255, 1, 2, 3), Argb(0, 4, 5, 6), Argb(255, 1, 2, 4)}},
        PngCase{"Rgba8", 8, 6, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}}, {}, {},
                {Argb(4, 1, 2, 3), Argb(8, 5, 6, 7), Argb(0, 9, 10, 11)}},
        PngCase{"Rgba16", 16, 6,
                {{257, 2 * 257, 3 * 257, 4 * 257, 0, 0, 0, 0, 65535, 65535, 65535, 200 * 257}},
                {}, {},
                {Argb(4, 1, 2, 3), Argb(0, 0, 0, 0), Argb(200, 255, 255, 255)}},
        // Palettes: three entries, the second half transparent; tRNS shorter
        // than the palette leaves the rest opaque.
        PngCase{"Palette1", 1, 3, {{0, 1, 0}}, {10, 20, 30, 40, 50, 60}, {255, 128},
                {Argb(255, 10, 20, 30), Argb(128, 40, 50, 60), Argb(255, 10, 20, 30)}},
        PngCase{"Palette2", 2, 3, {{2, 1, 0}}, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {255, 128},
                {Argb(255, 70, 80, 90), Argb(128, 40, 50, 60), Argb(255, 10, 20, 30)}},
        PngCase{"Palette4", 4, 3, {{2, 1, 0}}, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {},
                {Argb(255, 70, 80, 90), Argb(255, 40, 50, 60), Argb(255, 10, 20, 30)}},
        PngCase{"Palette8", 8, 3, {{0, 2, 1}, {1, 1, 1}}, {10, 20, 30, 40, 50, 60, 70, 80, 90},
                {0, 255, 7},
                {Argb(0, 10, 20, 30), Argb(7, 70, 80, 90), Argb(255, 40, 50, 60),
                 Argb(255, 40, 50, 60), Argb(255, 40, 50, 60), Argb(255, 40, 50, 60)}}),
    [](const ::testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

// Adam7 order of a small 8-bit RGBA image, written pass by pass.
Bytes InterlacedRgba(int width, int height, const std::vector<uint32_t>& argb) {
  // Each pass is {first x, first y, x step, y step}. Together the seven passes visit each pixel
  // once.
  static const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  Bytes raw;
  for (const auto& p : kPass) {
    for (int y = p[1]; y < height; y += p[3]) {
      // A pass with no columns adds nothing to the stream, not even filter bytes. With a width of
      // 4, the second pass, which starts at x = 4, would be left out.
      if (p[0] >= width) break;
      // Each row of each pass starts with its own filter byte; 0 means unfiltered.
      raw.push_back(0);
      for (int x = p[0]; x < width; x += p[2]) {
        const uint32_t v = argb[static_cast<size_t>(y) * width + x];
        // PNG stores the samples as R, G, B, A, so the top byte of the ARGB word is written last.
        raw.push_back(static_cast<uint8_t>(v >> 16));
        raw.push_back(static_cast<uint8_t>(v >> 8));
        raw.push_back(static_cast<uint8_t>(v));
        raw.push_back(static_cast<uint8_t>(v >> 24));
      }
    }
  }
  PngWriter png;
  // The last argument marks the file as interlaced. Without it the decoder would take the pass
  // data for ordinary rows.
  png.Ihdr(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, 6, 1);
  png.Idat(raw);
  png.End();
  return png.bytes;
}

// Neighbouring pixels differ, so a swapped or shifted pixel shows up. Only alpha is masked: x * 20
// fits in a byte up to x = 12 and y * 30 up to y = 8, which covers the 11x9 and 13x7 images made
// here. A larger image would need masks.
std::vector<uint32_t> Pattern(int width, int height) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.push_back(Argb(static_cast<uint32_t>((x * 37 + y * 11) & 0xFF), static_cast<uint32_t>(x * 20),
                            static_cast<uint32_t>(y * 30), static_cast<uint32_t>((x ^ y) * 9)));
    }
  }
  return pixels;
}

TEST(PngDecode, InterlacedImageComesOutInRowOrder) {
  // Both sides go past 8 without being a multiple of it, so the first pass takes more than one
  // pixel each way (x = 0 and 8, y = 0 and 8) and the passes end in partial 8x8 tiles.
  const int width = 11, height = 9;
  const std::vector<uint32_t> expected = Pattern(width, height);
  const Bytes file = InterlacedRgba(width, height, expected);
  plat::Image image;
  std::string error;
  ASSERT_TRUE(plat::DecodePng(file.data(), file.size(), image, &error)) << error;
  EXPECT_EQ(image.width, width);
  EXPECT_EQ(image.height, height);
  EXPECT_EQ(image.pixels, expected);
}

TEST(PngDecode, FileWithoutTrailingChunksStillDecodes) {
  PngWriter png;
  png.Ihdr(3, 1, 8, 0);
  // All rows are present, so a missing end marker must not cost the image.
  png.Idat(PackRows({{1, 2, 3}}, 8));  // no IEND
  plat::Image image;
  std::string error;
  ASSERT_TRUE(plat::DecodePng(png.bytes.data(), png.bytes.size(), image, &error)) << error;
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{Grey(1), Grey(2), Grey(3)}));
}

TEST(PngDecode, DamagedSideChunkIsAWarningInTheDebugOutput) {
  PngWriter png;
  png.Ihdr(3, 1, 8, 0);
  png.Chunk("tEXt", {'k', 0, 'v'});
  // The CRC is the last part of a chunk, so this must happen before Idat appends more bytes. The
  // lower-case first letter of tEXt marks a chunk that a decoder may skip, which is why the damage
  // is no more than a warning.
  png.bytes[png.bytes.size() - 1] ^= 0xFF;  // its CRC
  png.Idat(PackRows({{1, 2, 3}}, 8));
  png.End();
  DebugCapture debug;
  StderrCapture err;
  plat::Image image;
  std::string error;
  // The result is kept and not asserted at once, so that the stderr capture is stopped before a
  // failure could leave the test. The empty capture shows that the warning went to the debug
  // output alone.
  const bool ok = plat::DecodePng(png.bytes.data(), png.bytes.size(), image, &error);
  EXPECT_EQ(err.Stop(), "");
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{Grey(1), Grey(2), Grey(3)}));
  EXPECT_NE(debug.text.find(L"png warning: tEXt: CRC error"), std::wstring::npos) << debug.text.size();
}

TEST(PngEncode, RoundTripKeepsEveryPixel) {
  plat::Image source;
  source.width = 13;
  source.height = 7;
  // The pattern has many partly transparent pixels. Exact equality after the round trip means that
  // colours are not scaled by alpha on the way.
  source.pixels = Pattern(source.width, source.height);
  Bytes file;
  ASSERT_TRUE(plat::EncodePng(source, file));
  plat::Image back;
  std::string error;
  ASSERT_TRUE(plat::DecodeImage(file.data(), file.size(), back, &error)) << error;
  EXPECT_EQ(back.width, source.width);
  EXPECT_EQ(back.height, source.height);
  EXPECT_EQ(back.pixels, source.pixels);
}

TEST(PngEncode, RefusesEmptyOrInconsistentImages) {
  // Starts with old content, so the check below proves that a refused encode clears the output
  // instead of leaving it as it was.
  Bytes file = {1, 2, 3};
  plat::Image empty;
  EXPECT_FALSE(plat::EncodePng(empty, file));
  EXPECT_TRUE(file.empty());
  plat::Image short_pixels;
  short_pixels.width = 4;
  short_pixels.height = 4;
  // One pixel short of the 16 that 4x4 needs. Encoding it would read past the end of the array.
  short_pixels.pixels.resize(15);
  EXPECT_FALSE(plat::EncodePng(short_pixels, file));
}

}  // namespace
