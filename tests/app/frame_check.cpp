// Checks a frame saved by the program (PNG) or a screenshot of the X server
// (xwd's dump format, ZPixmap of 24 or 32 bits per pixel):
//
//   frame_check FILE WIDTH HEIGHT RRGGBB
//
// Exit code 0 when the image has that size and every pixel that colour;
// otherwise 1, with what differs on stderr (2 for a file that cannot be read).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "platform/system/Files.h"

namespace {

// Big-endian whatever the host's byte order. It checks no bounds: the caller must make sure that
// four bytes are there from the given offset.
uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The lowest set bit's position and the width of the mask.
void MaskShape(uint32_t mask, int& shift, int& bits) {
  // For the mask 0x00FF00 the first loop stops at shift 8 and the second counts 8 bits.
  shift = 0;
  bits = 0;
  // Without a set bit the first loop would never find its end, so a zero mask leaves here with a
  // width of 0.
  if (mask == 0) return;
  while (((mask >> shift) & 1u) == 0) ++shift;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0) ++bits;
}

// Scales a channel of any width to 0..255, rounding to the nearest. With the mask 0xF800 a field
// value of 16 has a maximum of 31, and (16 * 255 + 15) / 31 gives 132.
uint32_t Channel8(uint32_t pixel, uint32_t mask) {
  int shift = 0, bits = 0;
  MaskShape(mask, shift, bits);
  if (bits == 0) return 0;
  const uint32_t value = (pixel & mask) >> shift;
  // Shifting a 32-bit one by 32 is undefined, so a full mask gets its maximum directly.
  const uint32_t max = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1u);
  return static_cast<uint32_t>((static_cast<uint64_t>(value) * 255u + max / 2) / max);
}

bool DecodeXwd(const std::vector<uint8_t>& b, plat::Image& out, std::string& error) {
  // The last field read below ends at byte 79, so this one test covers the Big32 calls on the
  // header.
  if (b.size() < 100) {
    error = "too short for a dump header";
    return false;
  }
  const uint32_t headerSize = Big32(b, 0);
  const uint32_t version = Big32(b, 4);
  const uint32_t format = Big32(b, 8);
  const uint32_t width = Big32(b, 16);
  const uint32_t height = Big32(b, 20);
  const uint32_t byteOrder = Big32(b, 28);
  const uint32_t bitsPerPixel = Big32(b, 44);
  const uint32_t bytesPerLine = Big32(b, 48);
  const uint32_t redMask = Big32(b, 56), greenMask = Big32(b, 60), blueMask = Big32(b, 64);
  const uint32_t colours = Big32(b, 76);
  if (version != 7 || format != 2) {
    error = "not a version 7 ZPixmap dump";
    return false;
  }
  if (bitsPerPixel != 32 && bitsPerPixel != 24) {
    error = "unsupported " + std::to_string(bitsPerPixel) + " bits per pixel";
    return false;
  }
  if (width == 0 || height == 0 || width > 16384 || height > 16384) {
    error = "unusable size";
    return false;
  }
  // The pixels follow the header and a colour table of 12 bytes an entry. The sum is made in 64
  // bits because both counts come from the file and could wrap in 32.
  const uint64_t start = uint64_t{headerSize} + uint64_t{colours} * 12u;
  const uint32_t bytes = bitsPerPixel / 8;
  // A line may be longer than its pixels, as padding is allowed, but not shorter. With the size
  // limit above, width * bytes is at most 65536 and cannot overflow.
  if (bytesPerLine < width * bytes || start + uint64_t{bytesPerLine} * height > b.size()) {
    error = "pixel data truncated";
    return false;
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.resize(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(start + uint64_t{y} * bytesPerLine + uint64_t{x} * bytes);
      uint32_t pixel = 0;
      for (uint32_t i = 0; i < bytes; ++i) {
        const uint32_t byte = b[at + i];
        // The bytes 11 22 33 44 become 0x44332211 when the byte order is 0, otherwise 0x11223344.
        pixel |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (bytes - 1 - i));
      }
      out.pixels[static_cast<size_t>(y) * width + x] =
          0xFF000000u | (Channel8(pixel, redMask) << 16) | (Channel8(pixel, greenMask) << 8) |
          Channel8(pixel, blueMask);
    }
  }
  return true;
}

// Reads a PNG or xwd picture of the given size; 0, else the exit code.
int LoadPicture(const std::string& path, int width, int height, plat::Image& image) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(path, bytes)) {
    std::fprintf(stderr, "frame_check: cannot read %s\n", path.c_str());
    return 2;
  }
  std::string error;
  // Whatever is not recognized as PNG is tried as a dump, so a file of another kind fails with the
  // dump decoder's message.
  const bool decoded = plat::DetectImageFormat(bytes.data(), bytes.size()) == plat::ImageFormat::Png
                           ? plat::DecodePng(bytes.data(), bytes.size(), image, &error)
                           : DecodeXwd(bytes, image, error);
  if (!decoded) {
    std::fprintf(stderr, "frame_check: %s: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  // A picture that decodes but has the wrong size is a difference (1), not an unreadable file (2).
  if (image.width != width || image.height != height) {
    std::fprintf(stderr, "frame_check: %s is %d x %d, expected %d x %d\n", path.c_str(), image.width,
                 image.height, width, height);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: frame_check FILE WIDTH HEIGHT RRGGBB|varied|same:OTHER\n"
                 "  RRGGBB      every pixel has that colour\n"
                 "  varied      the picture is not of one colour\n"
                 "  same:OTHER  at most 1024 pixels (a cursor) differ from the picture OTHER\n");
    return 2;
  }
  const std::string path = argv[1];
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  const std::string expect = argv[4];

  plat::Image image;
  if (int rc = LoadPicture(path, width, height, image)) return rc;

  // The two word forms must be handled before the colour is parsed as a hexadecimal number. One
  // pixel that differs from the first is enough here, and alpha is ignored.
  if (expect == "varied") {
    for (uint32_t pixel : image.pixels) {
      if ((pixel & 0xFFFFFFu) != (image.pixels[0] & 0xFFFFFFu)) {
        std::printf("frame_check: %s: %d x %d, not of one colour\n", path.c_str(), width, height);
        return 0;
      }
    }
    std::fprintf(stderr, "frame_check: %s: every pixel is %06X\n", path.c_str(), image.pixels[0] & 0xFFFFFFu);
    return 1;
  }
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  if (expect.rfind("same:", 0) == 0) {
    plat::Image other;
    // The second picture must pass the same size test, so one index serves both pixel arrays
    // below.
    if (int rc = LoadPicture(expect.substr(5), width, height, other)) return rc;
    size_t differ = 0;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      if ((image.pixels[i] & 0xFFFFFFu) != (other.pixels[i] & 0xFFFFFFu)) ++differ;
    }
    // Exactly 1024 differing pixels still pass; 1025 fail.
    if (differ > 1024) {
      std::fprintf(stderr, "frame_check: %s: %zu pixels differ from %s\n", path.c_str(), differ,
                   expect.c_str() + 5);
      return 1;
    }
    std::printf("frame_check: %s: the same as %s (%zu pixels differ)\n", path.c_str(), expect.c_str() + 5,
                differ);
    return 0;
  }
  const uint32_t colour = static_cast<uint32_t>(std::strtoul(expect.c_str(), nullptr, 16)) & 0xFFFFFFu;
  size_t wrong = 0;
  size_t first = 0;
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    if ((image.pixels[i] & 0xFFFFFFu) != colour) {
      if (wrong == 0) first = i;
      ++wrong;
    }
  }
  if (wrong != 0) {
    // The pixels are stored row by row: at a width of 800, index 1605 is reported as (5, 2).
    std::fprintf(stderr, "frame_check: %s: %zu pixels differ from %06X, the first at (%zu, %zu): %06X\n",
                 path.c_str(), wrong, colour, first % static_cast<size_t>(width), first / static_cast<size_t>(width),
                 image.pixels[first] & 0xFFFFFFu);
    return 1;
  }
  std::printf("frame_check: %s: %d x %d, every pixel %06X\n", path.c_str(), width, height, colour);
  return 0;
}
