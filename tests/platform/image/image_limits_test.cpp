// Files whose headers claim huge sizes are refused before the pixel memory is
// taken. This program counts its own allocations to show it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/image/Image.h"
#include "tests/platform/image/ImageFixtures.h"

namespace {
// Largest single request since the last reset, not a total. It is atomic because operator new can
// be called from several threads. Memory taken with malloc directly is not counted.
std::atomic<size_t> g_largest{0};
}  // namespace

// The replacement pair below is malloc/free underneath, which GCC cannot see
// through when it inlines the standard containers' calls.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  size_t seen = g_largest.load();
  // A failed exchange reloads seen, so the loop ends once this size is stored or another thread
  // has stored one at least as large.
  while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
  }
  // malloc(0) may return null, which would wrongly look like running out of memory, so an empty
  // request asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator above must go back through free, so the plain and the sized form are
// both replaced. The default array forms forward to these.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

using namespace imagefixtures;

namespace {

constexpr size_t kSmall = 8u << 20;  // far below the 1 GiB such images would need

struct Huge {
  const char* name;
  Bytes bytes;
};

Bytes HugeDds() {
  return DdsHeader(16384, 16384,
                   {DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000});
}

Bytes HugeDxt5() { return DdsHeader(16384, 16384, {DDPF_FOURCC, FourCC("DXT5")}); }

Bytes HugePng() {
  PngWriter png;
  png.Ihdr(16384, 16384, 8, 6);
  // One row of 64 samples is 16 RGBA pixels, where a single full row needs 16384.
  png.Idat(PackRows({std::vector<uint16_t>(64, 7)}, 8));  // far too little data
  png.End();
  return png.bytes;
}

Bytes HugeJpeg() {
  plat::Image small;
  small.width = 16;
  small.height = 16;
  small.pixels.assign(256, 0xFF336699u);
  Bytes bytes;
  EXPECT_TRUE(plat::EncodeJpeg(small, 80, false, bytes));
  // Looks for the baseline frame header, FF C0. Its length takes two bytes and the precision one,
  // so the big-endian height starts at i + 5 and the width at i + 7; 0x4000 is 16384. The bound
  // keeps i + 8 inside the file. Without a match the small image would stay valid and the test
  // below would fail.
  for (size_t i = 2; i + 9 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 5] = 0x40;  // 16384 rows
      bytes[i + 6] = 0x00;
      bytes[i + 7] = 0x40;  // 16384 columns
      bytes[i + 8] = 0x00;
      break;
    }
  }
  return bytes;
}

TEST(ImageLimits, HugeHeadersWithLittleDataFailWithoutBigAllocations) {
  const Huge cases[] = {{"dds", HugeDds()}, {"dxt5", HugeDxt5()}, {"png", HugePng()},
                        {"jpeg", HugeJpeg()}};
  DebugCapture debug;
  for (const Huge& c : cases) {
    // Reset for each case, after all files have been built, so that neither their construction nor
    // an earlier case counts.
    g_largest = 0;
    plat::Image image;
    std::string error;
    EXPECT_FALSE(plat::DecodeImage(c.bytes.data(), c.bytes.size(), image, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_LT(g_largest.load(), kSmall) << c.name << ": " << error;
  }
}

TEST(ImageLimits, DdsSizeMessageNamesWhatIsMissing) {
  const Bytes bytes = HugeDds();
  plat::Image image;
  std::string error;
  EXPECT_FALSE(plat::DecodeDds(bytes.data(), bytes.size(), image, &error));
  EXPECT_NE(error.find("16384 x 16384"), std::string::npos) << error;
  // 16384 * 16384 pixels * 4 bytes = 1073741824.
  EXPECT_NE(error.find("needs 1073741824 bytes"), std::string::npos) << error;
}

TEST(ImageLimits, LargestSideIsAcceptedOneMoreIsNot) {
  std::string error;
  EXPECT_TRUE(plat::CheckImageSize(16384, 1, &error));
  EXPECT_TRUE(plat::CheckImageSize(1, 16384, &error));
  EXPECT_FALSE(plat::CheckImageSize(16385, 1, &error));
  EXPECT_FALSE(plat::CheckImageSize(1, 16385, &error));
  EXPECT_FALSE(plat::CheckImageSize(0, 1, &error));
  EXPECT_FALSE(plat::CheckImageSize(-1, 1, &error));

  // A 16384-wide strip decodes.
  Bytes file = DdsHeader(16384, 1, {DDPF_LUMINANCE, 0, 8, 0xFF, 0, 0, 0});
  // One luminance byte per pixel. The value 0x20 must appear in all three colour channels, with
  // opaque alpha because the header gives no alpha mask.
  file.resize(file.size() + 16384, 0x20);
  plat::Image image;
  ASSERT_TRUE(plat::DecodeDds(file.data(), file.size(), image, &error)) << error;
  EXPECT_EQ(image.width, 16384);
  EXPECT_EQ(image.pixels.back(), 0xFF202020u);
}

}  // namespace
