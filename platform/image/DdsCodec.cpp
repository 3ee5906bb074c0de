/*
 * Converts DDS files to and from images whose 32-bit pixels hold alpha in the top byte, then red,
 * green and blue. Decoding reduces the many ways a header can name a pixel format to one Format
 * record, checks that the file holds the whole top level, and only then allocates the image and
 * runs the masked or the block decoder. Those decoders do not check the source length themselves,
 * so they depend on that earlier check. Reasons for failure travel up as text in `why`, and
 * DecodeDds puts the "DDS: " prefix on them. Encoding writes one fixed layout, 32 bits with alpha.
 */
#include "platform/image/DdsCodec.h"

#include <cstring>
#include <new>

#include "platform/image/Image.h"
#include "platform/image/ImageSupport.h"

namespace plat {

namespace {

using image_detail::Fail;

// File layout: "DDS ", a 124-byte header whose pixel format record starts at
// byte 76 of the file, then (when the FourCC is "DX10") a 20-byte extension,
// then the top mip level.
constexpr size_t kHeaderEnd = 128;
constexpr size_t kDx10End = 148;

constexpr uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8,
                   DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_ALPHA = 0x2, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40,
                   DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;

// The first character lands in the lowest byte, so the result compares directly with Le32 of the
// four bytes in the file. The casts through uint8_t keep a negative char from spreading its sign
// over the other bytes.
constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Overwrites four bytes in place, lowest byte first. The vector must already reach at + 4, since
// nothing is grown here.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
  out[at + 2] = static_cast<uint8_t>(v >> 16);
  out[at + 3] = static_cast<uint8_t>(v >> 24);
}

// How the top level's bytes are to be read.
enum class Kind { Masked, Dxt1, Dxt3, Dxt5 };
enum class Channels { Rgb, Luminance, AlphaOnly };

// Block formats leave the bit count and the masks at zero; masked formats leave `premultiplied`
// false. The masks apply to a pixel read as a little-endian number. `name` is not owned: it must
// outlive the record, which the string literals passed here do.
struct Format {
  Kind kind = Kind::Masked;
  bool premultiplied = false;  // DXT2, DXT4
  // Masked formats.
  Channels channels = Channels::Rgb;
  int bitCount = 0;
  uint32_t r = 0, g = 0, b = 0, a = 0;  // for Luminance the level is in r
  const char* name = "";
};

Format Masked(const char* name, int bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a,
              Channels channels = Channels::Rgb) {
  Format f;
  f.kind = Kind::Masked;
  f.name = name;
  f.bitCount = bits;
  f.r = r;
  f.g = g;
  f.b = b;
  f.a = a;
  f.channels = channels;
  return f;
}

Format Block(const char* name, Kind kind, bool premultiplied = false) {
  Format f;
  f.kind = kind;
  f.name = name;
  f.premultiplied = premultiplied;
  return f;
}

// Numeric format codes that some writers put in the FourCC field.
bool FromFormatCode(uint32_t code, Format& f) {
  // An alpha mask of 0 means the pixel stores no alpha and decodes as opaque. As masks apply to
  // the little-endian value, code 20 with red at 0xFF0000 has its bytes in the file in the order
  // blue, green, red.
  switch (code) {
    case 20: f = Masked("R8G8B8", 24, 0xFF0000, 0xFF00, 0xFF, 0); return true;
    case 21: f = Masked("A8R8G8B8", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000); return true;
    case 22: f = Masked("X8R8G8B8", 32, 0xFF0000, 0xFF00, 0xFF, 0); return true;
    case 23: f = Masked("R5G6B5", 16, 0xF800, 0x7E0, 0x1F, 0); return true;
    case 24: f = Masked("X1R5G5B5", 16, 0x7C00, 0x3E0, 0x1F, 0); return true;
    case 25: f = Masked("A1R5G5B5", 16, 0x7C00, 0x3E0, 0x1F, 0x8000); return true;
    case 26: f = Masked("A4R4G4B4", 16, 0xF00, 0xF0, 0xF, 0xF000); return true;
    case 27: f = Masked("R3G3B2", 8, 0xE0, 0x1C, 0x3, 0); return true;
    case 28: f = Masked("A8", 8, 0, 0, 0, 0xFF, Channels::AlphaOnly); return true;
    case 29: f = Masked("A8R3G3B2", 16, 0xE0, 0x1C, 0x3, 0xFF00); return true;
    case 30: f = Masked("X4R4G4B4", 16, 0xF00, 0xF0, 0xF, 0); return true;
    case 31: f = Masked("A2B10G10R10", 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000); return true;
    case 32: f = Masked("A8B8G8R8", 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000); return true;
    case 33: f = Masked("X8B8G8R8", 32, 0xFF, 0xFF00, 0xFF0000, 0); return true;
    case 35: f = Masked("A2R10G10B10", 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000); return true;
    case 50: f = Masked("L8", 8, 0xFF, 0, 0, 0, Channels::Luminance); return true;
    case 51: f = Masked("A8L8", 16, 0xFF, 0, 0, 0xFF00, Channels::Luminance); return true;
    case 52: f = Masked("A4L4", 8, 0xF, 0, 0, 0xF0, Channels::Luminance); return true;
    case 81: f = Masked("L16", 16, 0xFFFF, 0, 0, 0, Channels::Luminance); return true;
    default: return false;
  }
}

// The plain and _SRGB variants share an entry, so stored values are taken over without gamma
// conversion. R8 has only a red mask, so its green and blue decode as 0, whereas a Luminance
// format spreads its level over all three.
bool FromDxgi(uint32_t dxgi, Format& f) {
  switch (dxgi) {
    case 28: case 29:  // R8G8B8A8_UNORM(_SRGB)
      f = Masked("R8G8B8A8", 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000); return true;
    case 87: case 91:  // B8G8R8A8_UNORM(_SRGB)
      f = Masked("B8G8R8A8", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000); return true;
    case 88: case 93:  // B8G8R8X8_UNORM(_SRGB)
      f = Masked("B8G8R8X8", 32, 0xFF0000, 0xFF00, 0xFF, 0); return true;
    case 85: f = Masked("B5G6R5", 16, 0xF800, 0x7E0, 0x1F, 0); return true;
    case 86: f = Masked("B5G5R5A1", 16, 0x7C00, 0x3E0, 0x1F, 0x8000); return true;
    case 115: f = Masked("B4G4R4A4", 16, 0xF00, 0xF0, 0xF, 0xF000); return true;
    case 61: f = Masked("R8", 8, 0xFF, 0, 0, 0); return true;
    case 65: f = Masked("A8", 8, 0, 0, 0, 0xFF, Channels::AlphaOnly); return true;
    case 71: case 72: f = Block("BC1", Kind::Dxt1); return true;
    case 74: case 75: f = Block("BC2", Kind::Dxt3); return true;
    case 77: case 78: f = Block("BC3", Kind::Dxt5); return true;
    default: return false;
  }
}

std::string FourCCText(uint32_t code) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((code >> (8 * i)) & 0xFF);
    s += (c >= 32 && c < 127) ? c : '?';
  }
  return s + " (" + std::to_string(code) + ")";
}

// Reads the pixel format record (and the DX10 extension). Answers the offset of
// the pixel data in `dataOffset`.
bool ParseFormat(const uint8_t* data, size_t size, Format& f, size_t& dataOffset,
                 std::string& why) {
  const uint32_t pfFlags = Le32(data + 80);
  const uint32_t fourCC = Le32(data + 84);
  dataOffset = kHeaderEnd;
  // A FourCC takes precedence over the RGB, luminance and alpha flags; the bit count and masks in
  // the header are then not read. The text codes are tried first and the numeric codes last.
  if (pfFlags & DDPF_FOURCC) {
    if (fourCC == FourCC('D', 'X', 'T', '1')) f = Block("DXT1", Kind::Dxt1);
    else if (fourCC == FourCC('D', 'X', 'T', '2')) f = Block("DXT2", Kind::Dxt3, true);
    else if (fourCC == FourCC('D', 'X', 'T', '3')) f = Block("DXT3", Kind::Dxt3);
    else if (fourCC == FourCC('D', 'X', 'T', '4')) f = Block("DXT4", Kind::Dxt5, true);
    else if (fourCC == FourCC('D', 'X', 'T', '5')) f = Block("DXT5", Kind::Dxt5);
    else if (fourCC == FourCC('D', 'X', '1', '0')) {
      // The caller has made sure of the first 128 bytes only, so the extension needs its own check
      // before it is read.
      if (size < kDx10End) {
        why = "the file ends inside its DX10 header";
        return false;
      }
      dataOffset = kDx10End;
      const uint32_t dxgi = Le32(data + 128);
      const uint32_t dimension = Le32(data + 132);
      if (dimension != 2 && dimension != 3) {
        why = "DX10 resource dimension " + std::to_string(dimension) + " is not a 1D or 2D texture";
        return false;
      }
      if (!FromDxgi(dxgi, f)) {
        why = "unsupported DXGI format " + std::to_string(dxgi);
        return false;
      }
    } else if (!FromFormatCode(fourCC, f)) {
      why = "unsupported FourCC " + FourCCText(fourCC);
      return false;
    }
    return true;
  }

  const int bits = static_cast<int>(Le32(data + 88));
  const uint32_t rMask = Le32(data + 92), gMask = Le32(data + 96), bMask = Le32(data + 100);
  // The alpha mask counts only when a flag announces alpha. Otherwise the field is ignored, and
  // RGB or luminance pixels come out opaque.
  const uint32_t aMask = (pfFlags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) ? Le32(data + 104) : 0;
  if (pfFlags & DDPF_RGB) {
    f = Masked("RGB", bits, rMask, gMask, bMask, aMask);
  } else if (pfFlags & DDPF_LUMINANCE) {
    f = Masked("luminance", bits, rMask, 0, 0, aMask, Channels::Luminance);
  } else if (pfFlags & DDPF_ALPHA) {
    f = Masked("alpha", bits, 0, 0, 0, aMask, Channels::AlphaOnly);
  } else {
    why = "unsupported pixel format (flags " + std::to_string(pfFlags) + ")";
    return false;
  }
  // The decoder steps by bitCount / 8 and assembles at most four bytes. A huge stored count that
  // turned negative in the cast is also turned away here.
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    why = "unsupported bit count " + std::to_string(bits);
    return false;
  }
  if ((f.r | f.g | f.b | f.a) == 0) {
    why = "the pixel format has no channel masks";
    return false;
  }
  return true;
}

// One channel of a masked format: where its bits are and how to widen them.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t max = 0;  // mask >> shift
  // Scales the field to 0..255, rounding to nearest; `absent` is the answer for a channel without
  // a mask. With mask 0xF800 and a field value of 16, max is 31 and the result is (16 * 255 + 15)
  // / 31 = 132. The arithmetic is 64-bit because a wide mask times 255 would overflow 32 bits.
  uint32_t Get(uint32_t pixel, uint32_t absent) const {
    if (!mask) return absent;
    const uint64_t v = (pixel & mask) >> shift;
    return static_cast<uint32_t>((v * 255 + max / 2) / max);
  }
};

// A zero mask succeeds and leaves the channel empty, which is how Get knows to answer `absent`. On
// success with a mask, max is at least 1, so Get never divides by zero.
bool MakeChannel(uint32_t mask, int bitCount, Channel& c, std::string& why) {
  c = Channel();
  if (!mask) return true;
  // The test for fewer than 32 bits also guards the shift, since shifting a 32-bit value by 32 is
  // undefined.
  if (bitCount < 32 && (mask >> bitCount) != 0) {
    why = "a channel mask lies outside the pixel";
    return false;
  }
  int shift = 0;
  while (!((mask >> shift) & 1u)) ++shift;
  const uint64_t max = static_cast<uint64_t>(mask) >> shift;
  // A single run of ones plus one is a power of two and shares no bits with the run. Mask 0x7E0
  // gives max 63, and 63 & 64 is 0; mask 0x5 gives 5 & 6 = 4 and is refused. The 64-bit type keeps
  // max + 1 from wrapping for a full 32-bit mask.
  if ((max & (max + 1)) != 0) {
    why = "a channel mask is not one run of bits";
    return false;
  }
  c.mask = mask;
  c.shift = shift;
  c.max = max;
  return true;
}

// Reads one stored pixel for each entry of out.pixels, so the image must be allocated first and
// `src` must hold that many whole pixels. Rows follow each other without padding. The masks are
// checked before any pixel is written.
bool DecodeMasked(const uint8_t* src, const Format& f, Image& out, std::string& why) {
  Channel r, g, b, a;
  if (!MakeChannel(f.r, f.bitCount, r, why) || !MakeChannel(f.g, f.bitCount, g, why) ||
      !MakeChannel(f.b, f.bitCount, b, why) || !MakeChannel(f.a, f.bitCount, a, why)) {
    return false;
  }
  const size_t bytes = static_cast<size_t>(f.bitCount / 8);
  const size_t count = out.pixels.size();
  uint32_t* dst = out.pixels.data();
  if (f.bitCount == 32 && f.r == 0xFF0000 && f.g == 0xFF00 && f.b == 0xFF &&
      f.channels == Channels::Rgb) {
    // A8R8G8B8 and X8R8G8B8: the stored words are already our pixels.
    const uint32_t forceAlpha = f.a == 0xFF000000u ? 0u : 0xFF000000u;
    // Without an alpha mask the top byte may hold anything, so it is overwritten with 255.
    for (size_t i = 0; i < count; ++i) dst[i] = Le32(src + i * 4) | forceAlpha;
    return true;
  }
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = src + i * bytes;
    uint32_t v = p[0];
    if (bytes > 1) v |= static_cast<uint32_t>(p[1]) << 8;
    if (bytes > 2) v |= static_cast<uint32_t>(p[2]) << 16;
    if (bytes > 3) v |= static_cast<uint32_t>(p[3]) << 24;
    uint32_t cr, cg, cb;
    switch (f.channels) {
      case Channels::Luminance:
        cr = cg = cb = r.Get(v, 0);
        break;
      case Channels::AlphaOnly:
        cr = cg = cb = 0;
        break;
      default:
        cr = r.Get(v, 0);
        cg = g.Get(v, 0);
        cb = b.Get(v, 0);
        break;
    }
    // The absent value of 255 makes pixels opaque when the format has no alpha mask.
    dst[i] = (a.Get(v, 255) << 24) | (cr << 16) | (cg << 8) | cb;
  }
  return true;
}

inline uint32_t Expand565(uint16_t c) {
  const uint32_t r5 = (c >> 11) & 31, g6 = (c >> 5) & 63, b5 = c & 31;
  // The top bits are repeated in the freed low bits so that the full range is reached: 31 becomes
  // 248 | 7 = 255, and 16 becomes 128 | 4 = 132. A plain shift would stop at 248.
  const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
  return (r << 16) | (g << 8) | b;
}

// Mixes two RGB colours channel by channel: (wa * x + wb * y) / (wa + wb), truncated.
inline uint32_t Mix(uint32_t x, uint32_t y, uint32_t wa, uint32_t wb) {
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t cx = (x >> shift) & 0xFF, cy = (y >> shift) & 0xFF;
    // For channel values 255 and 0, weights 2 and 1 give 510 / 3 = 170, and weights 1 and 2 give
    // 85. Each result stays within 8 bits, so the channels cannot run into each other.
    result |= ((wa * cx + wb * cy) / (wa + wb)) << shift;
  }
  return result;
}

// The four colours of a colour block. Three-colour mode (c0 <= c1, with a
// transparent black fourth entry) exists only in DXT1 blocks; DXT2-5 always
// use four colours.
void BlockPalette(const uint8_t* block, bool allowThreeColour, uint32_t palette[4]) {
  const uint16_t c0 = Le16(block), c1 = Le16(block + 2);
  const uint32_t p0 = Expand565(c0), p1 = Expand565(c1);
  palette[0] = 0xFF000000u | p0;
  palette[1] = 0xFF000000u | p1;
  // The comparison uses the raw 16-bit words, not the expanded colours. Equal words in a DXT1
  // block therefore select the three-colour mode, where index 3 is transparent.
  if (c0 > c1 || !allowThreeColour) {
    palette[2] = 0xFF000000u | Mix(p0, p1, 2, 1);
    palette[3] = 0xFF000000u | Mix(p0, p1, 1, 2);
  } else {
    palette[2] = 0xFF000000u | Mix(p0, p1, 1, 1);
    palette[3] = 0x00000000u;
  }
}

// Divides the colours by alpha, rounding to nearest: 64 at alpha 128 becomes (64 * 255 + 64) / 128
// = 128. Alpha 0 has to leave early because it would be the divisor; such a pixel becomes
// transparent black.
inline uint32_t Unpremultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  uint32_t result = a << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t c = ((((p >> shift) & 0xFF) * 255) + a / 2) / a;
    // A colour larger than its alpha would exceed 255, as 200 at alpha 100 gives 510, and would
    // spill into the next channel.
    if (c > 255) c = 255;
    result |= c << shift;
  }
  return result;
}

void DecodeBlocks(const uint8_t* src, const Format& f, Image& out) {
  // Rounded up, so partial blocks at the right and bottom edges are counted: a width of 5 takes 2
  // blocks.
  const int blocksW = (out.width + 3) / 4, blocksH = (out.height + 3) / 4;
  const size_t blockBytes = f.kind == Kind::Dxt1 ? 8 : 16;
  uint32_t texels[16];
  for (int by = 0; by < blocksH; ++by) {
    for (int bx = 0; bx < blocksW; ++bx) {
      const uint8_t* block = src + (static_cast<size_t>(by) * blocksW + bx) * blockBytes;
      // In the 16-byte blocks the first 8 bytes hold alpha and the colour part follows.
      const uint8_t* colour = f.kind == Kind::Dxt1 ? block : block + 8;
      uint32_t palette[4];
      BlockPalette(colour, f.kind == Kind::Dxt1, palette);
      const uint32_t indices = Le32(colour + 4);
      // Two bits per texel, starting from the lowest, row by row from the top left.
      for (int i = 0; i < 16; ++i) texels[i] = palette[(indices >> (2 * i)) & 3];

      if (f.kind == Kind::Dxt3) {
        for (int i = 0; i < 16; ++i) {
          // Four bits per texel, the even texel in the low half of the byte. Multiplying by 17
          // maps 0..15 exactly onto 0..255, so 8 becomes 136.
          const uint32_t a4 = (block[i / 2] >> ((i & 1) * 4)) & 0xF;
          texels[i] = (texels[i] & 0x00FFFFFFu) | ((a4 * 17) << 24);
        }
      } else if (f.kind == Kind::Dxt5) {
        const uint32_t a0 = block[0], a1 = block[1];
        uint32_t alpha[8] = {a0, a1};
        // The order of the two end values selects the table. If a0 is larger, six values are
        // interpolated between them; otherwise four are, and the last two entries are fixed at 0
        // and 255. With a0 = 0 and a1 = 255, entry 2 is (4 * 0 + 255) / 5 = 51.
        if (a0 > a1) {
          for (uint32_t k = 1; k <= 6; ++k) alpha[k + 1] = ((7 - k) * a0 + k * a1) / 7;
        } else {
          for (uint32_t k = 1; k <= 4; ++k) alpha[k + 1] = ((5 - k) * a0 + k * a1) / 5;
          alpha[6] = 0;
          alpha[7] = 255;
        }
        // The sixteen 3-bit indices cross byte boundaries (texel 2 uses bits 6 to 8), so the six
        // bytes are first joined into one 48-bit number.
        uint64_t bits = 0;
        for (int k = 0; k < 6; ++k) bits |= static_cast<uint64_t>(block[2 + k]) << (8 * k);
        for (int i = 0; i < 16; ++i) {
          texels[i] = (texels[i] & 0x00FFFFFFu) | (alpha[(bits >> (3 * i)) & 7] << 24);
        }
      }
      // Has to wait until the alpha above has replaced the palette's own, as it is the divisor.
      if (f.premultiplied) {
        for (uint32_t& t : texels) t = Unpremultiply(t);
      }
      for (int ty = 0; ty < 4; ++ty) {
        const int y = by * 4 + ty;
        // Edge blocks carry texels beyond the image; they are dropped here and in the column loop.
        // At width 5 the second block supplies one column.
        if (y >= out.height) break;
        for (int tx = 0; tx < 4; ++tx) {
          const int x = bx * 4 + tx;
          if (x >= out.width) break;
          out.pixels[static_cast<size_t>(y) * out.width + x] = texels[ty * 4 + tx];
        }
      }
    }
  }
}

}  // namespace

// The checks run from cheap to costly, and each one protects the reads after it: ParseFormat
// relies on the full 128-byte header, and the decoders rely on the size comparison. `out` is
// emptied first, so nothing of an earlier image survives a failure.
bool DecodeDds(const uint8_t* data, size_t size, Image& out, std::string* error) {
  out = Image();
  if (!data || size < 4 || std::memcmp(data, "DDS ", 4) != 0) {
    return Fail(error, "DDS: not a DDS file");
  }
  if (size < kHeaderEnd) {
    return Fail(error, "DDS: the file ends inside its header (" + std::to_string(size) +
                           " of 128 bytes)");
  }
  if (Le32(data + 4) != 124) {
    return Fail(error, "DDS: header size " + std::to_string(Le32(data + 4)) + " is not 124");
  }
  const uint32_t height = Le32(data + 12), width = Le32(data + 16);
  std::string why;
  if (!CheckImageSize(width, height, &why)) return Fail(error, "DDS: " + why);

  Format f;
  size_t offset = 0;
  if (!ParseFormat(data, size, f, offset, why)) return Fail(error, "DDS: " + why);

  // Size of the top level, in 64 bits: at most 16384 * 16384 * 4 bytes.
  uint64_t needed;
  // A 5 x 5 image needs 75 bytes at 24 bits per pixel, but 2 * 2 * 8 = 32 bytes as DXT1, because
  // blocks are stored whole.
  if (f.kind == Kind::Masked) {
    needed = static_cast<uint64_t>(width) * height * static_cast<uint64_t>(f.bitCount / 8);
  } else {
    const uint64_t blocks = static_cast<uint64_t>((width + 3) / 4) * ((height + 3) / 4);
    needed = blocks * (f.kind == Kind::Dxt1 ? 8u : 16u);
  }
  // Cannot wrap: ParseFormat moves the offset to 148 only after checking that the file is that
  // long. Any bytes after the top level are left unread.
  const uint64_t available = size - offset;
  if (needed > available) {
    return Fail(error, "DDS: a " + std::to_string(width) + " x " + std::to_string(height) + " " +
                           f.name + " image needs " + std::to_string(needed) +
                           " bytes of pixel data, the file holds " + std::to_string(available));
  }

  if (!image_detail::AllocateImage(out, static_cast<int>(width), static_cast<int>(height), &why)) {
    return Fail(error, "DDS: " + why);
  }
  if (f.kind == Kind::Masked) {
    if (!DecodeMasked(data + offset, f, out, why)) {
      // Bad channel masks are noticed only after the image has been allocated, so it is emptied
      // again.
      out = Image();
      return Fail(error, "DDS: " + why);
    }
  } else {
    DecodeBlocks(data + offset, f, out);
  }
  return true;
}

// The masks written match the in-memory pixel layout, so the pixels are copied word for word and
// DecodeDds reads them back unchanged, alpha included. On failure `out` is left empty.
bool EncodeDds32(const Image& image, std::vector<uint8_t>& out) {
  out.clear();
  if (!CheckImageSize(image.width, image.height, nullptr) ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    return false;
  }
  const size_t count = image.pixels.size();
  try {
    // Sizes the whole file at once, as Put32 needs, and fills it with zeros, so the header fields
    // not set below are 0.
    out.assign(kHeaderEnd + count * 4, 0);
  } catch (const std::bad_alloc&) {
    out = {};
    return false;
  }
  std::memcpy(out.data(), "DDS ", 4);
  Put32(out, 4, 124);
  Put32(out, 8, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT);
  Put32(out, 12, static_cast<uint32_t>(image.height));
  Put32(out, 16, static_cast<uint32_t>(image.width));
  Put32(out, 20, static_cast<uint32_t>(image.width) * 4);  // pitch
  Put32(out, 76, 32);                                       // pixel format record size
  Put32(out, 80, DDPF_ALPHAPIXELS | DDPF_RGB);
  Put32(out, 88, 32);
  Put32(out, 92, 0x00FF0000);
  Put32(out, 96, 0x0000FF00);
  Put32(out, 100, 0x000000FF);
  Put32(out, 104, 0xFF000000);
  Put32(out, 108, DDSCAPS_TEXTURE);
  for (size_t i = 0; i < count; ++i) Put32(out, kHeaderEnd + i * 4, image.pixels[i]);
  return true;
}

}  // namespace plat
