// Bad image bytes of every kind: no crash, false, a clear message, nothing
// printed by the libraries themselves.
#include <gtest/gtest.h>

#include <functional>

#include "platform/image/Image.h"
#include "tests/platform/image/ImageFixtures.h"

using namespace imagefixtures;

namespace {

// Gives plat::DecodeImage damaged or contradictory files and checks that it fails with a fitting
// message, an emptied image and nothing on stderr. The small valid files come from the library's
// own encoders and are then cut or changed; others are put together with PngWriter and DdsHeader.
// A table of named cases drives the parameterised test, and the last test tries every cut and
// several changes of each byte. DebugCapture and StderrCapture redirect output for as long as they
// live.
plat::Image SmallImage(int width, int height) {
  plat::Image image;
  image.width = width;
  image.height = height;
  for (int i = 0; i < width * height; ++i) {
    // For larger images the product passes 24 bits, as at 24 x 16, but the OR keeps alpha at 0xFF
    // regardless.
    image.pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x010305));
  }
  return image;
}

Bytes ValidPng() {
  Bytes out;
  EXPECT_TRUE(plat::EncodePng(SmallImage(9, 7), out));
  return out;
}

Bytes ValidJpeg() {
  Bytes out;
  EXPECT_TRUE(plat::EncodeJpeg(SmallImage(24, 16), 80, false, out));
  return out;
}

Bytes ValidDds() {
  Bytes out;
  EXPECT_TRUE(plat::EncodeDds32(SmallImage(5, 3), out));
  return out;
}

// Takes its own copy, so the caller's bytes stay whole. A size above the current one would pad
// with zeros instead of cutting.
Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// The image data is one row of three zero bytes whatever the header says, so it fits only a 3 x 1
// image with one byte per pixel. Colour type 3 without the palette gives the missing PLTE case.
Bytes PngWithHeader(uint32_t width, uint32_t height, int depth, int type, bool palette = false) {
  PngWriter png;
  png.Ihdr(width, height, depth, type);
  if (palette) png.Chunk("PLTE", {1, 2, 3});
  png.Idat(PackRows({{0, 0, 0}}, 8));
  png.End();
  return png.bytes;
}

// The JPEG file with its frame header's size replaced.
Bytes JpegWithSize(uint16_t width, uint16_t height) {
  Bytes bytes = ValidJpeg();
  // Looks for the marker FF C0, starting after the two-byte start marker. After it come two length
  // bytes and one precision byte, then height and width, high byte first: a width of 20000 is
  // stored as 4E 20. The loop bound keeps i + 8 inside the file; without such a marker the bytes
  // come back unchanged.
  for (size_t i = 2; i + 9 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 5] = static_cast<uint8_t>(height >> 8);
      bytes[i + 6] = static_cast<uint8_t>(height);
      bytes[i + 7] = static_cast<uint8_t>(width >> 8);
      bytes[i + 8] = static_cast<uint8_t>(width);
      break;
    }
  }
  return bytes;
}

Bytes DdsWith(uint32_t width, uint32_t height, const DdsFormat& f, size_t pixelBytes) {
  Bytes file = DdsHeader(width, height, f);
  // pixelBytes is independent of the size in the header, so a case can supply one byte too few or
  // plenty.
  file.resize(file.size() + pixelBytes, 0x5A);
  return file;
}

const DdsFormat kArgb = {DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};

// make is a function so that the bytes are built while a test runs. The table is set up before
// that, and the ValidPng family uses EXPECT, whose failures should belong to a test.
struct BadCase {
  const char* name;
  std::function<Bytes()> make;
  const char* messagePart;  // the message must contain this
};

// Many cases sit just past a limit. Byte 17 of a PNG lies in the width field of IHDR, so changing
// it breaks the checksum. A 5 x 3 DDS needs 5 * 3 * 4 = 60 bytes. DXT1 at 8 x 8 needs 4 blocks of
// 8 bytes = 32 and gets 31; DXT5 at 5 x 5 rounds up to 2 x 2 blocks of 16 bytes = 64 and gets 63.
// The huge height must appear in the message as an unsigned number.
const BadCase kBadCases[] = {
    {"Empty", [] { return Bytes(); }, "unknown image format"},
    {"Text", [] { return Bytes{'h', 'e', 'l', 'l', 'o'}; }, "unknown image format"},
    // PNG
    {"PngSignatureOnly", [] { return Cut(ValidPng(), 8); }, "PNG: the data end"},
    {"PngCutInHalf", [] { Bytes b = ValidPng(); return Cut(b, b.size() / 2); }, "PNG: the data end"},
    {"PngHeaderCrc", [] { Bytes b = ValidPng(); b[17] ^= 0x01; return b; }, "CRC"},
    {"PngBadDeflate",
     [] {
       PngWriter png;
       png.Ihdr(3, 1, 8, 0);
       // The two zlib header bytes are valid, but the low bits of the following 0xFF announce
       // block type 3, which deflate reserves. Chunk writes a correct CRC, so the error can only
       // come from decompression.
       png.Chunk("IDAT", {0x78, 0x01, 0xFF, 0xFF, 0x12, 0x34, 0x56});
       png.End();
       return png.bytes;
     },
     "PNG:"},
    {"PngBadBitDepth", [] { return PngWithHeader(3, 1, 3, 2); }, "PNG:"},
    {"PngZeroWidth", [] { return PngWithHeader(0, 1, 8, 0); }, "PNG:"},
    {"PngTooWide", [] { return PngWithHeader(16385, 1, 8, 0); }, "16385"},
    {"PngPaletteMissing", [] { return PngWithHeader(3, 1, 8, 3); }, "PLTE"},
    // JPEG
    {"JpegMarkerOnly", [] { return Bytes{0xFF, 0xD8, 0xFF}; }, "JPEG: the data end"},
    {"JpegCutInHalf", [] { Bytes b = ValidJpeg(); return Cut(b, b.size() / 2); },
     "JPEG: the data end"},
    {"JpegGarbageAfterStart",
     [] {
       // The first three bytes are enough to be taken for a JPEG; the rest is a fixed sequence, so
       // the case is the same on every run.
       Bytes b = {0xFF, 0xD8, 0xFF};
       for (int i = 0; i < 64; ++i) b.push_back(static_cast<uint8_t>(i * 37 + 1));
       return b;
     },
     "JPEG:"},
    {"JpegTooWide", [] { return JpegWithSize(20000, 16); }, "20000"},
    {"JpegZeroHeight", [] { return JpegWithSize(24, 0); }, "JPEG:"},
    // DDS
    {"DdsMagicOnly", [] { return Bytes{'D', 'D', 'S', ' '}; }, "header"},
    {"DdsCutHeader", [] { return Cut(ValidDds(), 100); }, "header"},
    {"DdsWrongHeaderSize", [] { Bytes b = ValidDds(); b[4] = 100; return b; }, "header size"},
    {"DdsZeroWidth", [] { return DdsWith(0, 4, kArgb, 64); }, "0 x 4"},
    {"DdsTooWide", [] { return DdsWith(16385, 1, kArgb, 16385 * 4); }, "16385 x 1"},
    {"DdsHugeHeight", [] { return DdsWith(1, 0xFFFFFFFFu, kArgb, 16); }, "4294967295"},
    {"DdsPixelsCut", [] { Bytes b = ValidDds(); return Cut(b, b.size() - 1); }, "needs 60 bytes"},
    {"DdsDxt1Cut", [] { return DdsWith(8, 8, {DDPF_FOURCC, FourCC("DXT1")}, 31); }, "needs 32"},
    {"DdsDxt5Cut", [] { return DdsWith(5, 5, {DDPF_FOURCC, FourCC("DXT5")}, 63); }, "needs 64"},
    {"DdsUnknownFourCC", [] { return DdsWith(4, 4, {DDPF_FOURCC, FourCC("ABCD")}, 64); }, "FourCC"},
    {"DdsDx10Cut", [] { return DdsWith(4, 4, {DDPF_FOURCC, FourCC("DX10")}, 10); }, "DX10"},
    {"DdsBadBitCount", [] { return DdsWith(4, 4, {DDPF_RGB, 0, 12, 0xF00, 0xF0, 0xF, 0}, 64); },
     "bit count"},
    {"DdsScatteredMask",
     [] { return DdsWith(4, 4, {DDPF_RGB, 0, 16, 0x0F0F, 0xF0, 0, 0}, 64); }, "one run"},
    {"DdsMaskOutsidePixel",
     [] { return DdsWith(4, 4, {DDPF_RGB, 0, 16, 0xFF0000, 0xFF00, 0xFF, 0}, 64); }, "outside"},
    {"DdsNoMasks", [] { return DdsWith(4, 4, {DDPF_RGB, 0, 32, 0, 0, 0, 0}, 64); }, "masks"},
    {"DdsYuv", [] { return DdsWith(4, 4, {0x200, 0, 16, 0, 0, 0, 0}, 64); }, "pixel format"},
};

// Test names are enough in the listing.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadImages : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadImages, RefusedWithMessage) {
  const Bytes bytes = GetParam().make();
  plat::Image image;
  image.width = 3;
  image.height = 3;
  // Starts with a filled image so that the checks below prove a failed decode clears it, not just
  // that it leaves it alone.
  image.pixels.assign(9, 1);
  std::string error;
  DebugCapture debug;
  StderrCapture err;
  const bool ok = plat::DecodeImage(bytes.data(), bytes.size(), image, &error);
  // Puts file descriptor 2 back before the checks and returns what was written during the decode.
  const std::string printed = err.Stop();
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << "message: " << error;
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.height, 0);
  EXPECT_TRUE(image.pixels.empty());
  EXPECT_EQ(printed, "") << "the libraries must not print to stderr";
}

INSTANTIATE_TEST_SUITE_P(AllKinds, BadImages, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(BadImages, WithoutErrorStringTheMessageGoesToDebugOutput) {
  DebugCapture debug;
  // Twenty bytes are the signature, the chunk's length and type, and only 4 of the 13 IHDR data
  // bytes.
  const Bytes bytes = Cut(ValidPng(), 20);
  plat::Image image;
  EXPECT_FALSE(plat::DecodeImage(bytes.data(), bytes.size(), image));
  EXPECT_NE(debug.text.find(L"PNG: the data end"), std::wstring::npos);
}

TEST(BadImages, NullDataIsRefused) {
  plat::Image image;
  std::string error;
  // The size claims 100 bytes, so the null pointer itself has to be noticed.
  EXPECT_FALSE(plat::DecodeImage(nullptr, 100, image, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(plat::DetectImageFormat(nullptr, 100), plat::ImageFormat::Unknown);
  EXPECT_FALSE(plat::DecodePng(nullptr, 0, image, &error));
  EXPECT_FALSE(plat::DecodeJpeg(nullptr, 0, image, &error));
  EXPECT_FALSE(plat::DecodeDds(nullptr, 0, image, &error));
}

// Every prefix and every single-byte change of a valid file of each kind:
// the decoder either succeeds with the file's size or fails with a message.
TEST(BadImages, EveryCutAndFlippedByteIsHandled) {
  struct Valid {
    Bytes bytes;
    int width, height;
  };
  // Built before stderr is redirected, so only decoding is captured.
  const Valid files[] = {{ValidPng(), 9, 7}, {ValidJpeg(), 24, 16}, {ValidDds(), 5, 3}};
  DebugCapture debug;
  StderrCapture err;
  for (const Valid& file : files) {
    // Success is allowed, since some changes leave a readable file: another DDS pixel byte is just
    // another colour. The pixel count then has to match the size the decoder reports.
    auto check = [&](const Bytes& bytes, const std::string& what) {
      plat::Image image;
      std::string error;
      if (plat::DecodeImage(bytes.data(), bytes.size(), image, &error)) {
        EXPECT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height) << what;
        EXPECT_GT(image.width, 0) << what;
      } else {
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_TRUE(image.pixels.empty()) << what;
      }
    };
    // Starts with the empty file and stops one byte short of the whole one.
    for (size_t n = 0; n < file.bytes.size(); ++n) {
      check(Cut(file.bytes, n), "cut at " + std::to_string(n));
    }
    for (size_t i = 0; i < file.bytes.size(); ++i) {
      // Flips the lowest bit, the highest bit or all eight. For the 188-byte DDS file that makes
      // 564 variants.
      for (uint8_t mask : {0x01, 0x80, 0xFF}) {
        Bytes changed = file.bytes;
        changed[i] ^= mask;
        check(changed, "byte " + std::to_string(i) + " ^ " + std::to_string(mask));
      }
    }
  }
  // Checked once after all files, so any library output fails the test without telling which
  // variant caused it.
  EXPECT_EQ(err.Stop(), "");
}

}  // namespace
