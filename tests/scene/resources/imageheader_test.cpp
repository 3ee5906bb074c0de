/*
 * Checks that an image's size is read from its header bytes and that sizes above 8192 are refused
 * before decoding. Real PNG and JPEG files come from the encoders, while the DDS header and the
 * oversized PNGs are made by patching bytes. Data whose size cannot be read is still acceptable,
 * which leaves the verdict to the decoder.
 */
#include "scene/resources/ImageHeader.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/image/Image.h"

namespace {

plat::Image Solid(int w, int h) {
  plat::Image image;
  image.width = w;
  image.height = h;
  image.pixels.assign(size_t(w) * h, 0xFF808080u);
  return image;
}

TEST(ImageHeaderTest, ReadsTheStatedSizeOfEachFormat) {
  std::vector<uint8_t> png, jpeg;
  ASSERT_TRUE(plat::EncodePng(Solid(37, 5), png));
  ASSERT_TRUE(plat::EncodeJpeg(Solid(19, 23), 90, false, jpeg));
  int64_t w = 0, h = 0;
  ASSERT_TRUE(imageheader::ReadSize(png.data(), png.size(), w, h));
  EXPECT_EQ(w, 37);
  EXPECT_EQ(h, 5);
  ASSERT_TRUE(imageheader::ReadSize(jpeg.data(), jpeg.size(), w, h));
  EXPECT_EQ(w, 19);
  EXPECT_EQ(h, 23);
  // DDS stores its sizes little-endian, so bytes 00 20 at offset 16 give 0x2000, or 8192, exactly
  // the largest width accepted.
  std::vector<uint8_t> dds(128, 0);
  dds[0] = 'D'; dds[1] = 'D'; dds[2] = 'S'; dds[3] = ' ';
  dds[12] = 0x10;  // height 16
  dds[16] = 0x00; dds[17] = 0x20;  // width 8192
  ASSERT_TRUE(imageheader::ReadSize(dds.data(), dds.size(), w, h));
  EXPECT_EQ(w, 8192);
  EXPECT_EQ(h, 16);
  EXPECT_TRUE(imageheader::IsAcceptable(dds.data(), dds.size()));
}

TEST(ImageHeaderTest, OversizedHeadersAreRefusedAndUnknownDataIsLeftToTheDecoder) {
  std::vector<uint8_t> png;
  ASSERT_TRUE(plat::EncodePng(Solid(2, 2), png));
  // PNG sizes are big-endian, width at offset 16 and height at 20, so 20 01 reads as 0x2001.
  png[16] = 0; png[17] = 0; png[18] = 0x20; png[19] = 0x01;  // width 8193
  EXPECT_FALSE(imageheader::IsAcceptable(png.data(), png.size()));
  png[18] = 0x20; png[19] = 0x00;                               // 8192 is still fine
  png[20] = 0xFF; png[21] = 0xFF; png[22] = 0xFF; png[23] = 0xFF;  // height 4294967295
  EXPECT_FALSE(imageheader::IsAcceptable(png.data(), png.size()));
  const uint8_t junk[] = {1, 2, 3, 4, 5};
  int64_t w = 0, h = 0;
  EXPECT_FALSE(imageheader::ReadSize(junk, sizeof junk, w, h));
  EXPECT_TRUE(imageheader::IsAcceptable(junk, sizeof junk));
  EXPECT_TRUE(imageheader::IsAcceptable(png.data(), 10));  // truncated: the decoder decides
  const uint8_t truncatedJpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00};
  EXPECT_FALSE(imageheader::ReadSize(truncatedJpeg, sizeof truncatedJpeg, w, h));
}

}  // namespace
