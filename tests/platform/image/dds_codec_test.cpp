// DDS decoding of the uncompressed and block-compressed formats, and the
// EncodeDds32 round trip.
#include <gtest/gtest.h>

#include "platform/image/Image.h"
#include "tests/platform/image/ImageFixtures.h"

using namespace imagefixtures;

namespace {

// Feeds hand-built DDS files to plat::DecodeDds and compares the result with pixel values worked
// out by hand, then sends images through plat::EncodeDds32 and back. The input files start with
// DdsHeader, whose 128 bytes are followed directly by pixel or block data. Uncompressed layouts
// run from a table through one parameterised test. The block formats share ColourBlock and
// DecodeBlocks, so a test supplies little more than endpoint colours and alpha bytes. Expected
// pixels are written as 0xAARRGGBB with straight alpha.
struct UncompressedCase {
  const char* name;
  DdsFormat format;
  Bytes pixelBytes;  // two pixels
  uint32_t expected[2];
};

// Test names are enough in the listing.
void PrintTo(const UncompressedCase& c, std::ostream* os) { *os << c.name; }

class DdsUncompressed : public ::testing::TestWithParam<UncompressedCase> {};

TEST_P(DdsUncompressed, DecodesToArgb) {
  const UncompressedCase& c = GetParam();
  // Two pixels in one row are the smallest image that also shows whether the decoder steps by the
  // right number of bytes per pixel.
  Bytes file = DdsHeader(2, 1, c.format);
  file.insert(file.end(), c.pixelBytes.begin(), c.pixelBytes.end());
  plat::Image image;
  std::string error;
  // A failed decode has to end the test here, because the loop below indexes pixels without
  // checking the vector's size.
  ASSERT_TRUE(plat::DecodeDds(file.data(), file.size(), image, &error)) << error;
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(image.pixels[i], c.expected[i])
        << "pixel " << i << std::hex << " got 0x" << image.pixels[i] << " want 0x" << c.expected[i];
  }
}

constexpr uint32_t RGB = DDPF_RGB, RGBA = DDPF_RGB | DDPF_ALPHAPIXELS;

// Pixel bytes are little-endian: 33 22 11 80 reads as 0x80112233, so the red mask 0xFF0000 picks
// 0x11. Narrow channels are stretched to the full 0..255 range: in A4R4G4B4 the bytes 00 8F give
// 0x8F00, where alpha 8 becomes 8 * 17 = 0x88 and red 15 becomes 0xFF. Luminance formats carry
// only a red mask and its value is repeated in the three colours; the alpha-only format decodes to
// black. Without an alpha channel the result is opaque.
INSTANTIATE_TEST_SUITE_P(
    Formats, DdsUncompressed,
    ::testing::Values(
        UncompressedCase{"A8R8G8B8", {RGBA, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                         {0x33, 0x22, 0x11, 0x80, 0x00, 0x00, 0xFF, 0x00},
                         {0x80112233, 0x00FF0000}},
        // The unused byte of X8R8G8B8 is not alpha, even when the mask is filled in.
        UncompressedCase{"X8R8G8B8", {RGB, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                         {0x33, 0x22, 0x11, 0x00, 0x01, 0x02, 0x03, 0x7F},
                         {0xFF112233, 0xFF030201}},
        UncompressedCase{"A8B8G8R8", {RGBA, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000},
                         {0x11, 0x22, 0x33, 0x80, 0xFF, 0x00, 0x00, 0xFF},
                         {0x80112233, 0xFFFF0000}},
        UncompressedCase{"R8G8B8", {RGB, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0},
                         {0x33, 0x22, 0x11, 0xFF, 0x00, 0x00},
                         {0xFF112233, 0xFF0000FF}},
        // 0x8410: red 16/31, green 32/63, blue 16/31.
        UncompressedCase{"R5G6B5", {RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0},
                         {0x10, 0x84, 0xE0, 0x07},
                         {0xFF848284, 0xFF00FF00}},
        UncompressedCase{"A1R5G5B5", {RGBA, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
                         {0x00, 0xFC, 0x1F, 0x00},
                         {0xFFFF0000, 0x000000FF}},
        UncompressedCase{"X1R5G5B5", {RGB, 0, 16, 0x7C00, 0x03E0, 0x001F, 0},
                         {0x00, 0xFC, 0xE0, 0x03},
                         {0xFFFF0000, 0xFF00FF00}},
        UncompressedCase{"A4R4G4B4", {RGBA, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
                         {0x00, 0x8F, 0x5A, 0x03},
                         {0x88FF0000, 0x003355AA}},
        UncompressedCase{"L8", {DDPF_LUMINANCE, 0, 8, 0xFF, 0, 0, 0}, {0x40, 0xFF},
                         {0xFF404040, 0xFFFFFFFF}},
        UncompressedCase{"A8L8", {DDPF_LUMINANCE | DDPF_ALPHAPIXELS, 0, 16, 0xFF, 0, 0, 0xFF00},
                         {0x40, 0x80, 0xFF, 0x00},
                         {0x80404040, 0x00FFFFFF}},
        UncompressedCase{"A8", {DDPF_ALPHA, 0, 8, 0, 0, 0, 0xFF}, {0x40, 0xFF},
                         {0x40000000, 0xFF000000}},
        // Writers that give the format as a numeric code in the FourCC field.
        UncompressedCase{"CodeA8R8G8B8", {DDPF_FOURCC, 21, 0, 0, 0, 0, 0},
                         {0x33, 0x22, 0x11, 0x80, 0x00, 0x00, 0xFF, 0x00},
                         {0x80112233, 0x00FF0000}},
        UncompressedCase{"CodeR5G6B5", {DDPF_FOURCC, 23, 0, 0, 0, 0, 0},
                         {0x00, 0xF8, 0x1F, 0x00},
                         {0xFFFF0000, 0xFF0000FF}}),
    [](const ::testing::TestParamInfo<UncompressedCase>& info) {
      // This becomes the last part of the test's name, so it has to be unique in the table and
      // made of letters, digits or underscores.
      return std::string(info.param.name);
    });

// With the FourCC "DX10" five more 32-bit words stand between the 128-byte header and the pixels,
// which therefore start at byte 148. The format stores red first, so 11 22 33 80 must come out as
// 0x80112233, with red and blue exchanged compared with a plain little-endian read.
TEST(DdsDecode, Dx10HeaderWithRgbaFormat) {
  Bytes file = DdsHeader(2, 1, {DDPF_FOURCC, FourCC("DX10")});
  Le32(file, 28);  // R8G8B8A8_UNORM
  Le32(file, 3);   // 2D texture
  Le32(file, 0);
  Le32(file, 1);
  Le32(file, 0);
  file.insert(file.end(), {0x11, 0x22, 0x33, 0x80, 0xFF, 0x00, 0x00, 0xFF});
  plat::Image image;
  std::string error;
  ASSERT_TRUE(plat::DecodeDds(file.data(), file.size(), image, &error)) << error;
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x80112233, 0xFFFF0000}));
}

// Colour part of a block: two 565 colours and one index row repeated, each
// row's columns taking the indices 0, 1, 2, 3.
void ColourBlock(Bytes& out, uint16_t c0, uint16_t c1) {
  // The order of the two colours matters: in DXT1, c0 > c1 selects four opaque colours, anything
  // else three colours plus transparent.
  Le16(out, c0);
  Le16(out, c1);
  // Two bits per texel, the leftmost texel in the lowest bits: 0xE4 is 11 10 01 00, which reads as
  // 0, 1, 2, 3 from left to right.
  for (int row = 0; row < 4; ++row) out.push_back(0xE4);
}

// Wraps block data in a header and decodes it. Since it returns a value it can only use EXPECT,
// not ASSERT, so after a failure the caller still gets an image; callers assert its size before
// they index pixels.
plat::Image DecodeBlocks(const char* fourCC, int width, int height, const Bytes& blocks) {
  Bytes file = DdsHeader(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                         {DDPF_FOURCC, FourCC(fourCC)});
  file.insert(file.end(), blocks.begin(), blocks.end());
  plat::Image image;
  std::string error;
  EXPECT_TRUE(plat::DecodeDds(file.data(), file.size(), image, &error)) << error;
  return image;
}

TEST(DdsDecode, Dxt1FourColourAndThreeColourBlocks) {
  Bytes blocks;
  ColourBlock(blocks, 0xFFFF, 0x0000);  // c0 > c1: white, black, 2/3 white, 1/3 white
  ColourBlock(blocks, 0x0000, 0xFFFF);  // c0 <= c1: black, white, half, transparent
  const plat::Image image = DecodeBlocks("DXT1", 8, 4, blocks);
  ASSERT_EQ(image.width, 8);
  ASSERT_EQ(image.height, 4);
  // Thirds of 255: index 2 is 170 = 0xAA and index 3 is 85 = 0x55.
  const uint32_t first[4] = {0xFFFFFFFF, 0xFF000000, 0xFFAAAAAA, 0xFF555555};
  // Index 2 is the middle of 0 and 255, cut down to 127 = 0x7F. Index 3 has alpha 0 and also a
  // black colour.
  const uint32_t second[4] = {0xFF000000, 0xFFFFFFFF, 0xFF7F7F7F, 0x00000000};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Rows of the decoded image are 8 texels long, so the second block begins at column 4 of
      // each row and not after the first 16 pixels.
      EXPECT_EQ(image.pixels[y * 8 + x], first[x]) << x << "," << y;
      EXPECT_EQ(image.pixels[y * 8 + 4 + x], second[x]) << x << "," << y;
    }
  }
}

TEST(DdsDecode, Dxt1PartialBlocksAtTheEdges) {
  // 5 x 3: two blocks across, one down; only the covered texels are kept.
  Bytes blocks;
  ColourBlock(blocks, 0xF800, 0x001F);  // red, blue, ...
  ColourBlock(blocks, 0x07E0, 0x0000);  // green, black, ...
  const plat::Image image = DecodeBlocks("DXT1", 5, 3, blocks);
  ASSERT_EQ(image.width, 5);
  ASSERT_EQ(image.height, 3);
  ASSERT_EQ(image.pixels.size(), 15u);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(image.pixels[y * 5 + 0], 0xFFFF0000u);
    EXPECT_EQ(image.pixels[y * 5 + 1], 0xFF0000FFu);
    // Column 4 is the first column of the second block, hence its index 0 colour, green. That
    // block's other three columns and the fourth row of both blocks fall outside the image.
    EXPECT_EQ(image.pixels[y * 5 + 4], 0xFF00FF00u);
  }
}

TEST(DdsDecode, Dxt3ExplicitAlphaAndAlwaysFourColours) {
  Bytes blocks;
  // Four alpha bits per texel, the even texel in the low half: byte 0 is 0x10, byte 1 is 0x32, up
  // to 0xFE. Texel i thus gets alpha value i.
  for (int i = 0; i < 8; ++i) blocks.push_back(static_cast<uint8_t>((2 * i) | ((2 * i + 1) << 4)));
  ColourBlock(blocks, 0x0000, 0xFFFF);  // c0 <= c1, still four colours in DXT3
  const plat::Image image = DecodeBlocks("DXT3", 4, 4, blocks);
  ASSERT_EQ(image.pixels.size(), 16u);
  // Index 2 is two thirds of c0 plus one third of c1, here 85 = 0x55. The three-colour rule of
  // DXT1 would give 0x7F there and transparent for index 3.
  const uint32_t colours[4] = {0x000000, 0xFFFFFF, 0x555555, 0xAAAAAA};
  for (int i = 0; i < 16; ++i) {
    // Multiplying by 17 maps 0..15 onto 0..255 exactly: 15 * 17 = 255.
    EXPECT_EQ(image.pixels[i], (static_cast<uint32_t>(i * 17) << 24) | colours[i % 4]) << i;
  }
}

// Builds the 8-byte alpha part of a block: two end values, then sixteen 3-bit indices, lowest bits
// first. Texel i takes index i & 7, so the first index byte is 0 | 1 << 3 | 2 << 6 = 0x88. The
// 64-bit cast is needed because shifts go up to 45.
Bytes Dxt5Alpha(uint8_t a0, uint8_t a1) {
  Bytes out = {a0, a1};
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<uint64_t>(i & 7) << (3 * i);
  for (int k = 0; k < 6; ++k) out.push_back(static_cast<uint8_t>(bits >> (8 * k)));
  return out;
}

TEST(DdsDecode, Dxt5EightAndSixLevelAlpha) {
  Bytes blocks = Dxt5Alpha(255, 0);
  // White at both ends makes every colour index white, so only alpha can differ between texels.
  ColourBlock(blocks, 0xFFFF, 0xFFFF);
  Bytes six = Dxt5Alpha(0, 255);
  blocks.insert(blocks.end(), six.begin(), six.end());
  ColourBlock(blocks, 0xFFFF, 0xFFFF);
  const plat::Image image = DecodeBlocks("DXT5", 8, 4, blocks);
  ASSERT_EQ(image.pixels.size(), 32u);
  // a0 > a1 gives six steps of sevenths between the ends, cut down: 255 * 6 / 7 = 218.57 becomes
  // 218.
  const uint32_t eight[8] = {255, 0, 218, 182, 145, 109, 72, 36};
  // a0 <= a1 gives four steps of fifths, 51 apart, while indices 6 and 7 are fixed at 0 and 255.
  const uint32_t sixLevels[8] = {0, 255, 51, 102, 153, 204, 0, 255};
  for (int i = 0; i < 16; ++i) {
    const int x = i % 4, y = i / 4;
    EXPECT_EQ(image.pixels[y * 8 + x], (eight[i & 7] << 24) | 0xFFFFFF) << i;
    EXPECT_EQ(image.pixels[y * 8 + 4 + x], (sixLevels[i & 7] << 24) | 0xFFFFFF) << i;
  }
}

TEST(DdsDecode, Dxt2PremultipliedColourBecomesStraight) {
  // Every 4-bit alpha is 8, which widens to 8 * 17 = 136 = 0x88.
  Bytes blocks(8, 0x88);                // alpha 0x88 everywhere
  ColourBlock(blocks, 0x8000, 0x8000);  // red 16/31 -> 132, premultiplied
  const plat::Image image = DecodeBlocks("DXT2", 4, 4, blocks);
  ASSERT_EQ(image.pixels.size(), 16u);
  // 132 * 255 / 136, rounded.
  EXPECT_EQ(image.pixels[0], 0x88F80000u);
}

TEST(DdsEncode, RoundTripAndHeaderLayout) {
  plat::Image source;
  source.width = 7;
  source.height = 5;
  // The unsigned product varies all four channels, alpha included; it wraps at i = 34, which is
  // well defined.
  for (uint32_t i = 0; i < 35; ++i) source.pixels.push_back(i * 0x07A3B1C5u);
  Bytes file;
  ASSERT_TRUE(plat::EncodeDds32(source, file));
  // This has to hold before the lambda below reads at fixed offsets.
  ASSERT_EQ(file.size(), 128u + 35 * 4);
  // Reads a little-endian 32-bit word; offsets count from the start of the file, including the
  // 4-byte magic.
  auto at = [&](size_t offset) {
    return static_cast<uint32_t>(file[offset]) | (file[offset + 1] << 8) |
           (file[offset + 2] << 16) | (static_cast<uint32_t>(file[offset + 3]) << 24);
  };
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "DDS ");
  EXPECT_EQ(at(4), 124u);
  EXPECT_EQ(at(8), 0x100Fu);  // caps, height, width, pitch, pixel format
  EXPECT_EQ(at(12), 5u);
  EXPECT_EQ(at(16), 7u);
  EXPECT_EQ(at(20), 28u);  // pitch
  EXPECT_EQ(at(76), 32u);
  EXPECT_EQ(at(80), 0x41u);  // alpha pixels, RGB
  EXPECT_EQ(at(88), 32u);
  EXPECT_EQ(at(92), 0x00FF0000u);
  EXPECT_EQ(at(96), 0x0000FF00u);
  EXPECT_EQ(at(100), 0x000000FFu);
  EXPECT_EQ(at(104), 0xFF000000u);
  EXPECT_EQ(at(108), 0x1000u);

  plat::Image back;
  std::string error;
  // Goes through DecodeImage, so the encoder's output must also be recognised as DDS from its
  // bytes alone.
  ASSERT_TRUE(plat::DecodeImage(file.data(), file.size(), back, &error)) << error;
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.pixels, source.pixels);
}

TEST(DdsEncode, FontPageSizedImageRoundTrips) {
  plat::Image page;
  page.width = 256;
  page.height = 1024;
  page.pixels.resize(256 * 1024);
  for (size_t i = 0; i < page.pixels.size(); ++i) {
    // The shift keeps only the low 8 bits of i * 7, so alpha runs through all 256 values: i = 37
    // gives 259, stored as 3.
    page.pixels[i] = (static_cast<uint32_t>(i * 7) << 24) | 0x00FFFFFFu;
  }
  Bytes file;
  ASSERT_TRUE(plat::EncodeDds32(page, file));
  plat::Image back;
  ASSERT_TRUE(plat::DecodeDds(file.data(), file.size(), back));
  EXPECT_EQ(back.pixels, page.pixels);
}

TEST(DdsEncode, RefusesEmptyOrInconsistentImages) {
  Bytes file;
  EXPECT_FALSE(plat::EncodeDds32(plat::Image(), file));
  plat::Image wrong;
  wrong.width = 2;
  wrong.height = 2;
  // Three pixels where 2 x 2 needs four.
  wrong.pixels.resize(3);
  EXPECT_FALSE(plat::EncodeDds32(wrong, file));
  // The same vector went through both refusals, so neither may leave part of a file in it.
  EXPECT_TRUE(file.empty());
}

}  // namespace
