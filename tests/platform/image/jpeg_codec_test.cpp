// JPEG decoding of colour and grey files written with EncodeJpeg.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/image/Image.h"

namespace {

// Pixels are packed as ARGB, so shift 16 gives red, 8 green and 0 blue.
uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// Four flat 8x8 quadrants: flat blocks survive compression almost unchanged.
plat::Image Quadrants() {
  static const uint32_t kColours[4] = {0xFFE01010, 0xFF10C020, 0xFF2020D0, 0xFFF0F0F0};
  plat::Image image;
  image.width = 16;
  image.height = 16;
  for (int y = 0; y < 16; ++y) {
    // Picks the colour by quadrant: x = 9, y = 3 gives index 1 (top right), x = 3, y = 12 gives
    // index 2 (bottom left).
    for (int x = 0; x < 16; ++x) image.pixels.push_back(kColours[(y / 8) * 2 + x / 8]);
  }
  return image;
}

// The size checks come first because the loop indexes both arrays with one counter. Alpha is not
// compared with the source: JPEG stores none, so decoded pixels must be opaque. The tolerance
// applies to each colour channel on its own.
void ExpectClose(const plat::Image& got, const plat::Image& want, int tolerance) {
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  ASSERT_EQ(got.pixels.size(), want.pixels.size());
  for (size_t i = 0; i < got.pixels.size(); ++i) {
    ASSERT_EQ(got.pixels[i] >> 24, 0xFFu) << "pixel " << i;
    for (int shift : {0, 8, 16}) {
      // Both values become int before the subtraction; unsigned, 10 - 12 would wrap to a huge
      // number.
      const int diff = static_cast<int>(Channel(got.pixels[i], shift)) -
                       static_cast<int>(Channel(want.pixels[i], shift));
      ASSERT_LE(std::abs(diff), tolerance) << "pixel " << i << " channel shift " << shift;
    }
  }
}

TEST(JpegDecode, ColourImageComesBackClose) {
  const plat::Image source = Quadrants();
  std::vector<uint8_t> file;
  ASSERT_TRUE(plat::EncodeJpeg(source, 95, false, file));
  EXPECT_EQ(plat::DetectImageFormat(file.data(), file.size()), plat::ImageFormat::Jpeg);
  plat::Image image;
  std::string error;
  ASSERT_TRUE(plat::DecodeImage(file.data(), file.size(), image, &error)) << error;
  // The tolerance leaves room for the rounding of the colour conversion and of the compression.
  ExpectClose(image, source, 12);
}

TEST(JpegDecode, GreyImageGivesEqualChannels) {
  plat::Image source;
  source.width = 24;
  source.height = 8;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 24; ++x) {
      const uint32_t v = static_cast<uint32_t>((x / 8) * 100 + 20);  // 20, 120, 220 in 8x8 blocks
      source.pixels.push_back(0xFF000000u | (v << 16) | (v << 8) | v);
    }
  }
  std::vector<uint8_t> file;
  ASSERT_TRUE(plat::EncodeJpeg(source, 95, true, file));
  plat::Image image;
  std::string error;
  ASSERT_TRUE(plat::DecodeJpeg(file.data(), file.size(), image, &error)) << error;
  ExpectClose(image, source, 4);
  // Closeness to the source would still let a slight tint through, so the channels must also match
  // each other exactly.
  for (uint32_t p : image.pixels) {
    EXPECT_EQ(Channel(p, 16), Channel(p, 8));
    EXPECT_EQ(Channel(p, 8), Channel(p, 0));
  }
}

TEST(JpegDecode, OddSizeAndLowQualityStillDecode) {
  plat::Image source;
  source.width = 13;
  source.height = 5;
  // Neither side is a multiple of 8, so the last blocks are partly padding, which must not show in
  // the decoded size. The flat colour keeps the error small even at quality 10.
  source.pixels.assign(13 * 5, 0xFF808080u);
  std::vector<uint8_t> file;
  ASSERT_TRUE(plat::EncodeJpeg(source, 10, false, file));
  plat::Image image;
  std::string error;
  ASSERT_TRUE(plat::DecodeJpeg(file.data(), file.size(), image, &error)) << error;
  ExpectClose(image, source, 6);
}

TEST(JpegEncode, RefusesEmptyImage) {
  std::vector<uint8_t> file;
  EXPECT_FALSE(plat::EncodeJpeg(plat::Image(), 90, false, file));
  EXPECT_TRUE(file.empty());
}

}  // namespace
