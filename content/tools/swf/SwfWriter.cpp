/*
 * Builds a SWF movie in memory as a run of tags and wraps it in a file header at the end. The
 * Define calls append a character and return its id from one shared counter; Place, Move and
 * Remove then change what stands at a depth, and ShowFrame closes the frame those changes belong
 * to. A player reads tags in order, so a bitmap must be defined before the shape that fills with
 * it, and a shape before it is placed. Finish needs the frame count and total length, so it
 * assembles the header last.
 */
#include "content/tools/swf/SwfWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace swfwriter {

namespace {

// SWF coordinates are whole twips, 20 to a pixel, so 1.5 pixels becomes 30.
int32_t Twips(double pixels) { return static_cast<int32_t>(std::lround(pixels * 20.0)); }

// Bits needed for a signed value (at least 1).
int SignedBits(int64_t v) {
  // Widens until v fits two's complement: 127 needs 8 bits, 128 needs 9, -128 still 8.
  int n = 1;
  while (v < -(int64_t(1) << (n - 1)) || v >= (int64_t(1) << (n - 1))) ++n;
  return n;
}

// Packs bit fields, highest bit first, onto the end of a byte vector. Up to seven bits wait in
// _byte, so nothing else may append to the same vector until Align or the destructor has flushed
// them.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : _out(out) {}
  ~BitWriter() { Align(); }
  // A width of 0 writes nothing, which the callers use for absent styles and zero translations.
  void U(uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i) {
      _byte = static_cast<uint8_t>((_byte << 1) | ((value >> i) & 1u));
      if (++_count == 8) {
        _out.push_back(_byte);
        _byte = 0;
        _count = 0;
      }
    }
  }
  // Masks off the sign extension: -3 in 4 bits goes out as 1101. The width must come from
  // SignedBits or the value is cut.
  void S(int32_t value, int n) { U(static_cast<uint32_t>(value) & (n >= 32 ? 0xFFFFFFFFu : ((1u << n) - 1)), n); }
  void Align() {
    if (_count) U(0, 8 - _count);
  }

 private:
  std::vector<uint8_t>& _out;
  uint8_t _byte = 0;
  int _count = 0;
};

// Low byte first, as SWF stores its whole-byte integers, unlike the bit fields.
void U16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void U32(std::vector<uint8_t>& out, uint32_t v) {
  U16(out, v & 0xFFFF);
  U16(out, v >> 16);
}

// The four values share one width, stored ahead in 5 bits. Both x values come before the y values.
void Rect(std::vector<uint8_t>& out, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  BitWriter bits(out);
  const int n = std::max({SignedBits(x0), SignedBits(x1), SignedBits(y0), SignedBits(y1)});
  bits.U(static_cast<uint32_t>(n), 5);
  for (int32_t v : {x0, x1, y0, y1}) bits.S(v, n);
}

void WriteMatrix(std::vector<uint8_t>& out, const Matrix& m) {
  BitWriter bits(out);
  // Scale and skew are 16.16 fixed point: 1.0 becomes 65536 and takes 18 bits.
  const auto fixed = [](double v) { return static_cast<int32_t>(std::lround(v * 65536.0)); };
  // An unscaled matrix costs a single 0 bit here, since a reader then assumes 1.0 for both
  // factors.
  const bool scale = m.a != 1.0 || m.d != 1.0;
  bits.U(scale, 1);
  if (scale) {
    const int n = std::max(SignedBits(fixed(m.a)), SignedBits(fixed(m.d)));
    bits.U(static_cast<uint32_t>(n), 5);
    bits.S(fixed(m.a), n);
    bits.S(fixed(m.d), n);
  }
  const bool rotate = m.b != 0.0 || m.c != 0.0;
  bits.U(rotate, 1);
  if (rotate) {
    const int n = std::max(SignedBits(fixed(m.b)), SignedBits(fixed(m.c)));
    bits.U(static_cast<uint32_t>(n), 5);
    bits.S(fixed(m.b), n);
    bits.S(fixed(m.c), n);
  }
  const int32_t tx = Twips(m.tx), ty = Twips(m.ty);
  // A translation is not optional in the format, but a width of 0 makes it just the 5-bit count.
  const int n = (tx == 0 && ty == 0) ? 0 : std::max(SignedBits(tx), SignedBits(ty));
  bits.U(static_cast<uint32_t>(n), 5);
  bits.S(tx, n);
  bits.S(ty, n);
}

void WriteColorTransform(std::vector<uint8_t>& out, const ColorTransform& cx) {
  BitWriter bits(out);
  int n = 1;
  for (int i = 0; i < 4; ++i) n = std::max({n, SignedBits(cx.mult[i]), SignedBits(cx.add[i])});
  bits.U(1, 1);  // add terms
  bits.U(1, 1);  // multiply terms
  // This width field has 4 bits, not 5, so terms may take at most 15 bits each.
  bits.U(static_cast<uint32_t>(n), 4);
  for (int v : cx.mult) bits.S(v, n);
  for (int v : cx.add) bits.S(v, n);
}

void Color(std::vector<uint8_t>& out, const Rgba& c) {
  out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

std::vector<uint8_t> Compress(const uint8_t* data, size_t size) {
  // compressBound gives the worst case; compress2 then puts the real size in length, and the
  // buffer shrinks to it. A zlib failure yields an empty vector.
  uLongf length = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> out(length);
  if (compress2(out.data(), &length, data, static_cast<uLong>(size), 9) != Z_OK) return {};
  out.resize(length);
  return out;
}

int UnsignedBits(uint32_t v) {
  // Zero needs 0 bits here, 1 needs 1, and 2 or 3 need 2.
  int n = 0;
  while (v >> n) ++n;
  return n;
}

}  // namespace

SwfWriter::SwfWriter(int width, int height, double frameRate) : _width(width), _height(height), _frameRate(frameRate) {}

void SwfWriter::RawTag(uint16_t code, const std::vector<uint8_t>& body) {
  // Lengths up to 62 share the 16-bit word with the code; 63 marks that a 32-bit length follows.
  // Code 9 with 3 bytes gives 9 * 64 + 3 = 579.
  if (body.size() < 0x3F) {
    U16(_tags, static_cast<uint32_t>(code << 6) | static_cast<uint32_t>(body.size()));
  } else {
    U16(_tags, static_cast<uint32_t>(code << 6) | 0x3F);
    U32(_tags, static_cast<uint32_t>(body.size()));
  }
  _tags.insert(_tags.end(), body.begin(), body.end());
}

void SwfWriter::SetBackground(const Rgba& c) { RawTag(9, {c.r, c.g, c.b}); }

uint16_t SwfWriter::DefineBitmap(int width, int height, const std::vector<uint32_t>& pixels) {
  const uint16_t id = _nextId++;
  std::vector<uint8_t> argb;
  argb.reserve(pixels.size() * 4);
  for (uint32_t p : pixels) {
    const uint32_t a = p >> 24;
    // The lossless format wants colour premultiplied by alpha, rounded here: 200 at alpha 128
    // becomes (25600 + 127) / 255 = 100.
    const auto pre = [a](uint32_t c) { return static_cast<uint8_t>(((c & 255) * a + 127) / 255); };
    argb.insert(argb.end(), {static_cast<uint8_t>(a), pre(p >> 16), pre(p >> 8), pre(p)});
  }
  std::vector<uint8_t> body;
  U16(body, id);
  body.push_back(5);
  U16(body, static_cast<uint32_t>(width));
  U16(body, static_cast<uint32_t>(height));
  const std::vector<uint8_t> packed = Compress(argb.data(), argb.size());
  body.insert(body.end(), packed.begin(), packed.end());
  RawTag(36, body);
  return id;
}

uint16_t SwfWriter::DefineShape(const Shape& shape) {
  const uint16_t id = _nextId++;
  std::vector<uint8_t> body;
  U16(body, id);
  // Bounds: every point, widened by the widest line.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300, pad = 0;
  auto grow = [&](double x, double y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  };
  for (const Path& p : shape.paths) {
    grow(p.startX, p.startY);
    for (const Path::Segment& s : p.segments) {
      grow(s.x, s.y);
      // A quadratic curve stays within the triangle of its ends and control point, so including
      // the control point is enough to bound it.
      if (s.control) grow(s.control->first, s.control->second);
    }
  }
  for (const Line& l : shape.lines) pad = std::max(pad, l.width / 2);
  // Without paths the limits are still inverted, so the bounds collapse to the origin.
  if (x0 > x1) x0 = y0 = x1 = y1 = 0;
  Rect(body, Twips(x0 - pad), Twips(x1 + pad), Twips(y0 - pad), Twips(y1 + pad));

  auto count = [&body](size_t n) {
    // 0xFF is an escape for a 16-bit count, so 255 itself takes the long form.
    if (n < 0xFF) {
      body.push_back(static_cast<uint8_t>(n));
    } else {
      body.push_back(0xFF);
      U16(body, static_cast<uint32_t>(n));
    }
  };
  count(shape.fills.size());
  for (const Fill& f : shape.fills) {
    if (f.kind == Fill::kSolid) {
      body.push_back(0x00);
      Color(body, f.color);
    } else {
      body.push_back(static_cast<uint8_t>(0x40 | (f.repeat ? 0 : 1) | (f.smooth ? 0 : 2)));
      U16(body, f.bitmapId);
      // Bitmap pixels to twips.
      Matrix m = f.bitmapMatrix;
      // Only the four factors are scaled, because WriteMatrix already turns tx and ty into twips.
      m.a *= 20, m.b *= 20, m.c *= 20, m.d *= 20;
      WriteMatrix(body, m);
    }
  }
  count(shape.lines.size());
  for (const Line& l : shape.lines) {
    U16(body, static_cast<uint32_t>(std::max(0, Twips(l.width))));
    Color(body, l.color);
  }

  // Style indices start at 1 and 0 means none, so the width must hold the count itself: two fills
  // need 2 bits.
  const int fillBits = UnsignedBits(static_cast<uint32_t>(shape.fills.size()));
  const int lineBits = UnsignedBits(static_cast<uint32_t>(shape.lines.size()));
  {
    // The block ends the BitWriter's life, flushing its last bits into body before RawTag copies
    // it.
    BitWriter bits(body);
    bits.U(static_cast<uint32_t>(fillBits), 4);
    bits.U(static_cast<uint32_t>(lineBits), 4);
    int32_t x = 0, y = 0;
    for (const Path& p : shape.paths) {
      const int32_t sx = Twips(p.startX), sy = Twips(p.startY);
      bits.U(0, 1);
      bits.U(0x0F, 5);  // line, fill 1, fill 0, move
      // The move is measured from the shape's origin, not from the previous path's end.
      const int n = std::max(SignedBits(sx), SignedBits(sy));
      bits.U(static_cast<uint32_t>(n), 5);
      bits.S(sx, n);
      bits.S(sy, n);
      bits.U(0, fillBits);
      // The fill goes on the right-hand side of the edges, which is the inside of a path running
      // clockwise on screen.
      bits.U(p.fill, fillBits);
      bits.U(p.line, lineBits);
      x = sx, y = sy;
      for (const Path::Segment& s : p.segments) {
        const int32_t ex = Twips(s.x), ey = Twips(s.y);
        if (!s.control) {
          // Deltas are taken between already rounded points, so rounding errors don't add up along
          // a path.
          const int32_t dx = ex - x, dy = ey - y;
          // The stored width is nb - 2, hence the minimum of 2. A 100 pixel step is 2000 twips,
          // needs 12 bits and stores 10.
          const int nb = std::max({SignedBits(dx), SignedBits(dy), 2});
          bits.U(1, 1);
          bits.U(1, 1);
          bits.U(static_cast<uint32_t>(nb - 2), 4);
          bits.U(1, 1);  // general line
          bits.S(dx, nb);
          bits.S(dy, nb);
        } else {
          const int32_t cx = Twips(s.control->first), cy = Twips(s.control->second);
          // The control point is relative to the pen, and the end point relative to the control
          // point.
          const int32_t v[4] = {cx - x, cy - y, ex - cx, ey - cy};
          const int nb = std::max({SignedBits(v[0]), SignedBits(v[1]), SignedBits(v[2]), SignedBits(v[3]), 2});
          bits.U(1, 1);
          bits.U(0, 1);
          bits.U(static_cast<uint32_t>(nb - 2), 4);
          for (int32_t d : v) bits.S(d, nb);
        }
        x = ex, y = ey;
      }
    }
    bits.U(0, 6);  // end of shape
  }
  RawTag(32, body);
  return id;
}

uint16_t SwfWriter::DefineBitmapRect(uint16_t bitmapId, int width, int height) {
  Shape shape;
  Fill fill;
  fill.kind = Fill::kBitmap;
  fill.bitmapId = bitmapId;
  shape.fills.push_back(fill);
  Path path;
  path.fill = 1;
  path.segments = {{double(width), 0, {}}, {double(width), double(height), {}}, {0, double(height), {}}, {0, 0, {}}};
  shape.paths.push_back(path);
  return DefineShape(shape);
}

uint16_t SwfWriter::DefineRect(double width, double height, const Rgba& color, const std::optional<Line>& line) {
  Shape shape;
  Fill fill;
  fill.color = color;
  shape.fills.push_back(fill);
  Path path;
  path.fill = 1;
  if (line) {
    shape.lines.push_back(*line);
    path.line = 1;
  }
  path.segments = {{width, 0, {}}, {width, height, {}}, {0, height, {}}, {0, 0, {}}};
  shape.paths.push_back(path);
  return DefineShape(shape);
}

void SwfWriter::Place(uint16_t depth, uint16_t characterId, const Matrix& m, const std::optional<ColorTransform>& cx) {
  std::vector<uint8_t> body;
  body.push_back(static_cast<uint8_t>(0x02 | 0x04 | (cx ? 0x08 : 0)));
  U16(body, depth);
  U16(body, characterId);
  WriteMatrix(body, m);
  if (cx) WriteColorTransform(body, *cx);
  RawTag(26, body);
}

// Changes what already stands at the depth; a characterId swaps the character in place. Without cx
// the player keeps the earlier colour transform, so returning to full opacity needs an explicit
// one, as MakeMovie passes.
void SwfWriter::Move(uint16_t depth, const Matrix& m, const std::optional<ColorTransform>& cx,
                     std::optional<uint16_t> characterId) {
  std::vector<uint8_t> body;
  body.push_back(static_cast<uint8_t>(0x01 | 0x04 | (cx ? 0x08 : 0) | (characterId ? 0x02 : 0)));
  U16(body, depth);
  if (characterId) U16(body, *characterId);
  WriteMatrix(body, m);
  if (cx) WriteColorTransform(body, *cx);
  RawTag(26, body);
}

void SwfWriter::Remove(uint16_t depth) {
  std::vector<uint8_t> body;
  U16(body, depth);
  RawTag(28, body);
}

void SwfWriter::ShowFrame() {
  RawTag(1, {});
  // Finish writes this count into the header, so changes made after the last ShowFrame belong to
  // no counted frame.
  ++_frames;
}

std::vector<uint8_t> SwfWriter::Finish(bool compress) const {
  std::vector<uint8_t> body;
  Rect(body, 0, _width * 20, 0, _height * 20);
  // The rate is 8.8 fixed point: 12 frames per second becomes 3072.
  U16(body, static_cast<uint32_t>(std::lround(_frameRate * 256.0)));
  U16(body, _frames);
  body.insert(body.end(), _tags.begin(), _tags.end());
  U16(body, 0);  // End
  std::vector<uint8_t> file = {static_cast<uint8_t>(compress ? 'C' : 'F'), 'W', 'S', 8};
  // The length counts the 8 header bytes plus the uncompressed body, even in a CWS file, where
  // only what follows these 8 bytes is packed.
  U32(file, static_cast<uint32_t>(body.size() + 8));
  if (compress) {
    const std::vector<uint8_t> packed = Compress(body.data(), body.size());
    file.insert(file.end(), packed.begin(), packed.end());
  } else {
    file.insert(file.end(), body.begin(), body.end());
  }
  return file;
}

}  // namespace swfwriter
