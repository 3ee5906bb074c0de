/*
 * Turns the bytes of an SWF file into characters (shapes and bitmaps) and a list of display
 * changes for each frame. Parse checks the header, unpacks the body if needed and walks the tags,
 * giving each one its own reader so that damage in one tag does not disturb the next. Limits on
 * edges, styles, bitmaps, records and frames are checked before anything is kept, and what exceeds
 * them is refused with a note while the rest still loads. Playback then calls ApplyFrame for one
 * frame after another on the same display list, because a frame stores only what changes.
 */
#include "platform/flashlib/SwfMovie.h"

#include <zlib.h>

#include <algorithm>
#include <set>

#include "platform/flashlib/SwfReader.h"

namespace flashlib {

namespace {

// The tags Parse acts on; other codes are stepped over by their length and noted once each.
enum TagCode : uint16_t {
  kEnd = 0,
  kShowFrame = 1,
  kDefineShape = 2,
  kPlaceObject = 4,
  kRemoveObject = 5,
  kSetBackgroundColor = 9,
  kDefineBitsLossless = 20,
  kDefineShape2 = 22,
  kPlaceObject2 = 26,
  kRemoveObject2 = 28,
  kDefineShape3 = 32,
  kDefineBitsLossless2 = 36,
};

uint8_t Clamp255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

SwfColor ReadRgb(SwfReader& r) {
  SwfColor c;
  c.r = r.U8();
  c.g = r.U8();
  c.b = r.U8();
  return c;
}

// Without alpha no fourth byte is consumed and the colour keeps the default alpha of SwfColor.
SwfColor ReadColor(SwfReader& r, bool alpha) {
  SwfColor c = ReadRgb(r);
  if (alpha) c.a = r.U8();
  return c;
}

// The scale pair and the skew pair are each present only when their leading bit is set, otherwise
// the defaults of SwfMatrix stand; the translation is always read. Aligning at both ends matters
// because the fields around a matrix start on whole bytes.
SwfMatrix ReadMatrix(SwfReader& r) {
  SwfMatrix m;
  r.Align();
  if (r.UBits(1)) {
    const int n = static_cast<int>(r.UBits(5));
    m.a = r.FBits(n);
    m.d = r.FBits(n);
  }
  if (r.UBits(1)) {
    const int n = static_cast<int>(r.UBits(5));
    m.b = r.FBits(n);
    m.c = r.FBits(n);
  }
  const int n = static_cast<int>(r.UBits(5));
  m.tx = r.SBits(n);
  m.ty = r.SBits(n);
  r.Align();
  return m;
}

// The flag for the added terms comes first, but the factors come first among the values, so the
// two loops must stay in this order. Without alpha the fourth channel keeps its defaults.
SwfColorTransform ReadColorTransform(SwfReader& r, bool alpha) {
  SwfColorTransform cx;
  r.Align();
  const bool hasAdd = r.UBits(1) != 0;
  const bool hasMult = r.UBits(1) != 0;
  const int n = static_cast<int>(r.UBits(4));
  const int channels = alpha ? 4 : 3;
  if (hasMult)
    for (int i = 0; i < channels; ++i) cx.mult[i] = r.SBits(n);
  if (hasAdd)
    for (int i = 0; i < channels; ++i) cx.add[i] = r.SBits(n);
  r.Align();
  return cx;
}

void ReadGradient(SwfReader& r, bool alpha, SwfFillStyle& fill, bool focal) {
  r.Align();
  fill.spread = static_cast<int>(r.UBits(2));
  r.UBits(2);  // interpolation mode: always drawn in sRGB
  const int count = static_cast<int>(r.UBits(4));
  for (int i = 0; i < count; ++i) {
    SwfGradientStop stop;
    stop.ratio = r.U8();
    stop.color = ReadColor(r, alpha);
    fill.stops.push_back(stop);
  }
  // The focal point is a signed 8.8 number: 0xFF80 is -128, which gives -0.5. The cast to int16_t
  // is what keeps the sign.
  if (focal) fill.focal = std::clamp(static_cast<int16_t>(r.U16()) / 256.0, -1.0, 1.0);
}

// What the movie kept before the shape being read, and why that shape was
// refused (empty when it was not refused for a limit).
struct ShapeBudget {
  size_t edges = 0, styles = 0;  // of the shapes kept so far
  std::string limit;
};

// Whether count more styles fit beside those of the shape (its fills or its
// lines, `kept` of them, and `shapeStyles` of both kinds); names the limit
// otherwise.
bool StylesFit(size_t count, size_t kept, size_t shapeStyles, ShapeBudget& budget, const char* kind) {
  // Called with the declared count before any style is read, so a huge count is refused without
  // growing the arrays. The kept styles include those of earlier style arrays in the same shape.
  if (kept + count > kMaxShapeStyles) {
    budget.limit = std::string("more than ") + std::to_string(kMaxShapeStyles) + " " + kind + " styles in a shape";
    return false;
  }
  if (budget.styles + shapeStyles + count > kMaxMovieStyles) {
    budget.limit = "more than " + std::to_string(kMaxMovieStyles) + " styles in the movie";
    return false;
  }
  return true;
}

// A shape coordinate moved by a delta: summed in 64 bits, held at the range.
int32_t Moved(int32_t at, int32_t delta) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{at} + delta, -kMaxCoordinate, kMaxCoordinate));
}

bool ReadFillStyles(SwfReader& r, int shapeVersion, SwfShape& shape, ShapeBudget& budget) {
  std::vector<SwfFillStyle>& out = shape.fills;
  size_t count = r.U8();
  // 255 announces a 16-bit count only from version 2 on; in version 1 it is the count itself.
  if (count == 0xFF && shapeVersion >= 2) count = r.U16();
  if (!StylesFit(count, out.size(), out.size() + shape.lines.size(), budget, "fill")) return false;
  const bool alpha = shapeVersion >= 3;
  for (size_t i = 0; i < count && !r.Failed(); ++i) {
    SwfFillStyle fill;
    const uint8_t type = r.U8();
    switch (type) {
      case 0x00:
        fill.kind = SwfFillStyle::kSolid;
        fill.color = ReadColor(r, alpha);
        break;
      case 0x10:
      case 0x12:
      case 0x13:
        // A focal gradient (0x13) is kept as a radial one; only its focal value tells them apart.
        fill.kind = type == 0x10 ? SwfFillStyle::kLinearGradient : SwfFillStyle::kRadialGradient;
        fill.matrix = ReadMatrix(r);
        ReadGradient(r, alpha, fill, type == 0x13);
        break;
      case 0x40:
      case 0x41:
      case 0x42:
      case 0x43:
        fill.kind = SwfFillStyle::kBitmap;
        fill.bitmapId = r.U16();
        fill.matrix = ReadMatrix(r);
        // The lowest bit means clipped instead of repeated, and types from 0x42 on are not
        // smoothed: 0x41 is clipped and smoothed, 0x42 repeated and unsmoothed.
        fill.repeat = (type & 1) == 0;
        fill.smooth = type < 0x42;
        break;
      default:
        // The length of an unknown fill is not known either, so nothing after it could be read and
        // the whole shape is given up.
        return false;
    }
    out.push_back(fill);
  }
  return !r.Failed();
}

bool ReadLineStyles(SwfReader& r, int shapeVersion, SwfShape& shape, ShapeBudget& budget) {
  std::vector<SwfLineStyle>& out = shape.lines;
  size_t count = r.U8();
  if (count == 0xFF && shapeVersion >= 2) count = r.U16();
  if (!StylesFit(count, out.size(), out.size() + shape.fills.size(), budget, "line")) return false;
  for (size_t i = 0; i < count && !r.Failed(); ++i) {
    SwfLineStyle line;
    line.width = r.U16();
    line.color = ReadColor(r, shapeVersion >= 3);
    out.push_back(line);
  }
  return !r.Failed();
}

// DefineShape, DefineShape2 and DefineShape3 (shapeVersion 1 to 3). False for
// a damaged shape, and for one beyond a limit (named in budget.limit).
bool ReadShape(SwfReader& r, int shapeVersion, SwfShape& shape, ShapeBudget& budget) {
  // Bounds: a RECT, not needed to draw.
  r.Align();
  // The bounds still have to be read bit by bit, as their width decides where the fill styles
  // begin.
  const int nb = static_cast<int>(r.UBits(5));
  for (int i = 0; i < 4; ++i) r.SBits(nb);
  r.Align();

  // Style indices of the records are local to the latest style arrays; the
  // edges keep shape-wide ones (offset by the styles that came before).
  size_t fillBase = 0, lineBase = 0;
  if (!ReadFillStyles(r, shapeVersion, shape, budget) || !ReadLineStyles(r, shapeVersion, shape, budget)) return false;
  int fillBits = static_cast<int>(r.UBits(4));
  int lineBits = static_cast<int>(r.UBits(4));
  size_t fillCount = shape.fills.size(), lineCount = shape.lines.size();

  // Indices count from 1, with 0 for none. With three fills from earlier arrays the base is 3, so
  // local index 2 becomes 5, the fifth fill of the shape.
  auto styleIndex = [](uint32_t local, size_t base, size_t count) -> uint32_t {
    if (local == 0 || local > count) return 0;  // none, or out of range: nothing drawn
    return static_cast<uint32_t>(base + local);
  };

  int32_t x = 0, y = 0;
  uint32_t fill0 = 0, fill1 = 0, line = 0;
  while (!r.Failed()) {
    if (r.UBits(1) == 0) {
      const uint32_t flags = r.UBits(5);
      if (flags == 0) break;  // end of shape
      if (flags & 0x01) {
        const int n = static_cast<int>(r.UBits(5));
        // A move is measured from the shape's origin, not from the current point; Moved is used
        // here only to hold the value in range.
        x = Moved(0, r.SBits(n));
        y = Moved(0, r.SBits(n));
      }
      // The bits of an index are consumed even if it turns out to be out of range, so the fields
      // after it stay in step.
      if (flags & 0x02) fill0 = styleIndex(r.UBits(fillBits), fillBase, fillCount);
      if (flags & 0x04) fill1 = styleIndex(r.UBits(fillBits), fillBase, fillCount);
      if (flags & 0x08) line = styleIndex(r.UBits(lineBits), lineBase, lineCount);
      if (flags & 0x10) {
        // Version 1 shapes cannot bring new styles in mid-shape, so this flag marks a damaged one.
        if (shapeVersion < 2) return false;
        // Taken before the new arrays are appended: the bases are the numbers of styles already
        // there.
        fillBase = shape.fills.size();
        lineBase = shape.lines.size();
        r.Align();
        const size_t fillsBefore = shape.fills.size(), linesBefore = shape.lines.size();
        if (!ReadFillStyles(r, shapeVersion, shape, budget) || !ReadLineStyles(r, shapeVersion, shape, budget))
          return false;
        fillCount = shape.fills.size() - fillsBefore;
        lineCount = shape.lines.size() - linesBefore;
        fillBits = static_cast<int>(r.UBits(4));
        lineBits = static_cast<int>(r.UBits(4));
        // Choices made so far, including those read in this same record, point into the old
        // arrays. Edges have no style until a later record picks from the new ones.
        fill0 = fill1 = line = 0;
      }
      continue;
    }
    SwfEdge edge;
    edge.x0 = x;
    edge.y0 = y;
    edge.fill0 = fill0;
    edge.fill1 = fill1;
    edge.line = line;
    const bool straight = r.UBits(1) != 0;
    // Stored less 2, so a delta has 2 to 17 bits.
    const int n = static_cast<int>(r.UBits(4)) + 2;
    if (straight) {
      int32_t dx = 0, dy = 0;
      // A set bit means both deltas follow. Otherwise a second bit picks a vertical (1) or a
      // horizontal (0) line, and only that delta is stored.
      if (r.UBits(1)) {
        dx = r.SBits(n);
        dy = r.SBits(n);
      } else if (r.UBits(1)) {
        dy = r.SBits(n);
      } else {
        dx = r.SBits(n);
      }
      x = Moved(x, dx);
      y = Moved(y, dy);
    } else {
      edge.curved = true;
      // The end point is relative to the control point, not to the start. From (100, 100), deltas
      // (20, 0) and (0, 20) give the control point (120, 100) and the end (120, 120).
      edge.cx = Moved(x, r.SBits(n));
      edge.cy = Moved(y, r.SBits(n));
      x = Moved(edge.cx, r.SBits(n));
      y = Moved(edge.cy, r.SBits(n));
    }
    edge.x1 = x;
    edge.y1 = y;
    // Checked before the edge is kept, as its last values may have been read past the end of the
    // data.
    if (r.Failed()) break;
    if (shape.edges.size() >= kMaxShapeEdges) {
      budget.limit = "more than " + std::to_string(kMaxShapeEdges) + " edges in a shape";
      return false;
    }
    // budget.edges covers the earlier shapes only. Parse adds this shape's edges once it is
    // accepted, so a refused shape uses up nothing.
    if (budget.edges + shape.edges.size() >= kMaxMovieEdges) {
      budget.limit = "more than " + std::to_string(kMaxMovieEdges) + " edges in the movie";
      return false;
    }
    shape.edges.push_back(edge);
  }
  return !r.Failed();
}

// Checks the format and both size limits before unpacking, so the header alone decides how much
// memory may be used. On failure it names the reason in error and leaves bitmapBytes as it was.
bool ReadLossless(SwfReader& r, bool withAlpha, size_t& bitmapBytes, SwfBitmap& bitmap, std::string& error) {
  const uint8_t format = r.U8();
  const int width = r.U16();
  const int height = r.U16();
  int tableSize = 0;
  // The table size is stored less one: 255 means 256 colours.
  if (format == 3) tableSize = r.U8() + 1;
  if (r.Failed()) return error = "truncated bitmap header", false;
  if (format != 3 && format != 5 && !(format == 4 && !withAlpha)) return error = "unknown bitmap format", false;
  if (width == 0 || height == 0) return error = "empty bitmap", false;
  const size_t pixels = static_cast<size_t>(width) * height;
  if (pixels > kMaxBitmapPixels || bitmapBytes + pixels * 4 > kMaxBitmapBytes)
    return error = "bitmap too large", false;

  const size_t entryBytes = withAlpha ? 4 : 3;
  const size_t pixelBytes = format == 3 ? 1 : format == 4 ? 2 : 4;
  // Rows are padded to a multiple of four bytes: five pixels of two bytes take 12 bytes, not 10.
  const size_t rowBytes = (static_cast<size_t>(width) * pixelBytes + 3) & ~static_cast<size_t>(3);
  const size_t tableBytes = static_cast<size_t>(tableSize) * entryBytes;
  const size_t expected = tableBytes + rowBytes * height;
  std::vector<uint8_t> raw;
  // The answer is not needed: a stream longer than expected returns false yet fills raw
  // completely, so the size check below decides.
  Inflate(r.Current(), r.Remaining(), expected, raw);
  if (raw.size() < expected) return error = "bitmap data damaged or short", false;

  auto pack = [withAlpha](uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) -> uint32_t {
    if (!withAlpha) alpha = 255;
    // DefineBitsLossless2 stores premultiplied colour; clamp what a damaged
    // file may hold above its alpha.
    red = std::min(red, alpha);
    green = std::min(green, alpha);
    blue = std::min(blue, alpha);
    return (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(red) << 16) |
           (static_cast<uint32_t>(green) << 8) | blue;
  };
  std::vector<uint32_t> table(tableSize);
  for (int i = 0; i < tableSize; ++i) {
    const uint8_t* e = &raw[static_cast<size_t>(i) * entryBytes];
    table[i] = pack(e[0], e[1], e[2], withAlpha ? e[3] : 255);
  }
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pixels.resize(pixels);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = &raw[tableBytes + rowBytes * y];
    uint32_t* out = &bitmap.pixels[static_cast<size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      if (format == 3) {
        const uint8_t index = row[x];
        // An index past the colour table becomes a fully transparent pixel.
        out[x] = index < tableSize ? table[index] : 0;
      } else if (format == 4) {
        // The 15-bit pixels have their high byte first.
        const unsigned v = (row[2 * x] << 8) | row[2 * x + 1];
        // Repeating the top bits at the bottom spreads five bits over the full range: 31 becomes
        // 255 and 16 becomes 132.
        const auto five = [](unsigned c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); };
        out[x] = pack(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31), 255);
      } else {
        const uint8_t* p = &row[4 * x];
        // The first byte of a pixel is its alpha, and is ignored in the format without alpha.
        out[x] = pack(p[1], p[2], p[3], withAlpha ? p[0] : 255);
      }
    }
  }
  bitmapBytes += pixels * 4;
  return true;
}

// The flags tell which fields follow, always in this order. The ratio and the name go unused but
// must be read to reach the clip depth behind them.
void ReadPlace2(SwfReader& r, SwfDisplayOp& op) {
  const uint8_t flags = r.U8();
  op.depth = r.U16();
  op.move = (flags & 0x01) != 0;
  op.hasCharacter = (flags & 0x02) != 0;
  op.hasMatrix = (flags & 0x04) != 0;
  op.hasColorTransform = (flags & 0x08) != 0;
  if (op.hasCharacter) op.characterId = r.U16();
  if (op.hasMatrix) op.matrix = ReadMatrix(r);
  if (op.hasColorTransform) op.colorTransform = ReadColorTransform(r, true);
  if (flags & 0x10) r.U16();     // ratio (morph shapes): not drawn
  if (flags & 0x20) r.String();  // instance name
  if (flags & 0x40) {
    op.hasClipDepth = true;
    op.clipDepth = r.U16();
  }
  // Clip actions (flag 0x80) belong to sprites and are not read.
}

}  // namespace

bool SwfColorTransform::IsIdentity() const {
  for (int i = 0; i < 4; ++i)
    if (mult[i] != 256 || add[i] != 0) return false;
  return true;
}

SwfColor SwfColorTransform::Apply(const SwfColor& c) const {
  const int in[4] = {c.r, c.g, c.b, c.a};
  uint8_t out[4];
  // A factor of 256 is 1.0. A channel of 200 with factor 128 and 50 added gives 100 + 50 = 150;
  // results outside 0 to 255 are clamped.
  for (int i = 0; i < 4; ++i) out[i] = Clamp255(in[i] * mult[i] / 256 + add[i]);
  return SwfColor{out[0], out[1], out[2], out[3]};
}

// Unpacks a zlib stream into out, at most limit bytes. True only when the stream ended properly
// within the limit; on false, out still holds whatever was unpacked, which Parse uses to play
// movies that are cut off.
bool Inflate(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(data);
  // zlib counts its input in a narrower type than size_t, so the size is capped before the cast.
  z.avail_in = static_cast<uInt>(std::min<size_t>(size, 0x7FFFFFFF));
  uint8_t chunk[16384];
  bool ok = false;
  for (;;) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    const int rc = inflate(&z, Z_NO_FLUSH);
    const size_t produced = sizeof chunk - z.avail_out;
    if (out.size() + produced > limit) {
      // More than the limit would come out: keep the limit and stop.
      out.insert(out.end(), chunk, chunk + (limit - out.size()));
      break;
    }
    out.insert(out.end(), chunk, chunk + produced);
    if (rc == Z_STREAM_END) {
      ok = true;
      break;
    }
    // The last test ends a stream that stops early: no input is left and no output came.
    if (rc != Z_OK || (produced == 0 && z.avail_in == 0)) break;
  }
  inflateEnd(&z);
  return ok;
}

// Replaces all earlier contents. False only for an unusable header; damage further on sets
// truncated or skips a tag, and the movie still plays. The log may be empty.
bool SwfMovie::Parse(const uint8_t* data, size_t size, const Log& log) {
  auto note = [&log](const std::string& text) {
    if (log) log(text);
  };
  *this = SwfMovie();
  if (size < 8 || !data) return note("not a movie: too short"), false;
  const bool compressed = data[0] == 'C';
  if (!((data[0] == 'F' || data[0] == 'C') && data[1] == 'W' && data[2] == 'S')) {
    if (data[0] == 'Z' && data[1] == 'W' && data[2] == 'S') return note("LZMA-compressed movies are not supported"), false;
    return note("not a movie: no SWF signature"), false;
  }
  version = data[3];
  const uint32_t declared = static_cast<uint32_t>(data[4]) | (static_cast<uint32_t>(data[5]) << 8) |
                            (static_cast<uint32_t>(data[6]) << 16) | (static_cast<uint32_t>(data[7]) << 24);
  if (declared < 8) return note("not a movie: bad file length"), false;
  // The declared length is that of the unpacked movie and includes the eight header bytes, which
  // are never compressed.
  const size_t body = std::min<size_t>(declared - 8, kMaxMovieBytes);
  if (declared - 8 > kMaxMovieBytes) note("movie larger than the limit; read up to the limit");

  std::vector<uint8_t> inflated;
  const uint8_t* bytes = data + 8;
  size_t length = std::min(body, size - 8);
  if (compressed) {
    // A false answer alone does not mean missing data: a stream that runs past the declared length
    // is stopped with all the wanted bytes in hand.
    if (!Inflate(data + 8, size - 8, body, inflated) && inflated.size() < body) truncated = true;
    bytes = inflated.data();
    length = inflated.size();
  } else if (length < body) {
    truncated = true;
  }

  SwfReader r(bytes, length);
  const int nb = static_cast<int>(r.UBits(5));
  const int32_t xmin = r.SBits(nb), xmax = r.SBits(nb), ymin = r.SBits(nb), ymax = r.SBits(nb);
  const uint16_t rate = r.U16();
  const uint16_t count = r.U16();
  if (r.Failed()) return note("not a movie: header cut off"), false;
  if (xmax <= xmin || ymax <= ymin) return note("not a movie: empty stage"), false;
  stageX = xmin;
  stageY = ymin;
  stageWidth = xmax - xmin;
  stageHeight = ymax - ymin;
  // The rate is an 8.8 fixed-point number: 0x0C00 is 3072, which gives 12 frames per second.
  frameRate = rate / 256.0;
  if (rate == 0) {
    note("frame rate 0; playing at 12 frames per second");
    frameRate = 12.0;
  }

  // The last entry is the frame being filled, so frames.back() is valid throughout the loop.
  frames.emplace_back();
  size_t bitmapBytes = 0;
  bool backgroundSet = false;
  std::set<int> skipped;
  // What is kept, against the limits; each limit is named once.
  ShapeBudget budget;
  size_t displayRecords = 0;
  std::set<std::string> limitsNoted;
  auto refuse = [&note, &limitsNoted](const std::string& limit) {
    if (limitsNoted.insert(limit).second) note("refusing what exceeds a limit: " + limit);
  };
  // A place or remove record for the current frame, within the limit.
  auto keep = [&](const SwfDisplayOp& op) {
    if (displayRecords >= kMaxDisplayRecords)
      return refuse("more than " + std::to_string(kMaxDisplayRecords) + " display-list records");
    frames.back().push_back(op);
    ++displayRecords;
  };
  while (r.Remaining() > 0) {
    const uint16_t head = r.U16();
    // The upper ten bits are the code, the lower six the length: 0x0243 is tag 9 with three bytes.
    // A length of 0x3F says that a 32-bit one follows.
    const uint16_t code = head >> 6;
    size_t tagLength = head & 0x3F;
    if (tagLength == 0x3F) tagLength = r.U32();
    // A tag that claims more than is left cannot be stepped over, so reading ends here with what
    // was gathered.
    if (r.Failed() || tagLength > r.Remaining()) {
      truncated = true;
      break;
    }
    SwfReader tag = r.Sub(tagLength);
    if (code == kEnd) break;
    std::string error;
    // The open frame counts too, so this turns false once kMaxFrames frames are finished. Display
    // records after that are dropped, while shapes and bitmaps are still read.
    const bool timeline = static_cast<int>(frames.size()) <= kMaxFrames;
    switch (code) {
      case kShowFrame:
        if (timeline) frames.emplace_back();
        else refuse("more than " + std::to_string(kMaxFrames) + " frames");
        break;
      case kSetBackgroundColor:
        if (!backgroundSet) background = ReadRgb(tag);
        // Once a complete colour was read, later tags do not replace it.
        backgroundSet = !tag.Failed();
        break;
      case kDefineShape:
      case kDefineShape2:
      case kDefineShape3: {
        const uint16_t id = tag.U16();
        SwfShape shape;
        const int shapeVersion = code == kDefineShape ? 1 : code == kDefineShape2 ? 2 : 3;
        if (characters.count(id)) break;  // the first definition of an id holds
        if (shapes.size() >= kMaxShapes) {
          refuse("more than " + std::to_string(kMaxShapes) + " shapes");
          break;
        }
        budget.limit.clear();
        // An empty limit means the data was damaged, which is noted for each shape; a limit is
        // noted only once for the movie.
        if (!ReadShape(tag, shapeVersion, shape, budget)) {
          if (budget.limit.empty()) error = "damaged shape " + std::to_string(id);
          else refuse(budget.limit);
          break;
        }
        // The index is the place the shape is about to take, so this comes before the push_back.
        // The budget also has to be updated before the shape is moved away.
        characters[id] = SwfCharacter{SwfCharacter::kShape, shapes.size()};
        budget.edges += shape.edges.size();
        budget.styles += shape.fills.size() + shape.lines.size();
        shapes.push_back(std::move(shape));
        break;
      }
      case kDefineBitsLossless:
      case kDefineBitsLossless2: {
        const uint16_t id = tag.U16();
        SwfBitmap bitmap;
        if (!ReadLossless(tag, code == kDefineBitsLossless2, bitmapBytes, bitmap, error)) {
          error += " (bitmap " + std::to_string(id) + ")";
        } else if (!characters.count(id)) {
          characters[id] = SwfCharacter{SwfCharacter::kBitmap, bitmaps.size()};
          bitmaps.push_back(std::move(bitmap));
        }
        break;
      }
      case kPlaceObject: {
        SwfDisplayOp op;
        op.hasCharacter = true;
        op.characterId = tag.U16();
        op.depth = tag.U16();
        op.hasMatrix = true;
        op.matrix = ReadMatrix(tag);
        // This older tag has no flags: bytes left after the matrix are what show that a colour
        // transform follows.
        if (tag.Remaining() > 0) {
          op.hasColorTransform = true;
          op.colorTransform = ReadColorTransform(tag, false);
        }
        if (tag.Failed()) error = "damaged place tag";
        else if (timeline) keep(op);
        break;
      }
      case kPlaceObject2: {
        SwfDisplayOp op;
        ReadPlace2(tag, op);
        if (tag.Failed()) error = "damaged place tag";
        else if (timeline) keep(op);
        break;
      }
      case kRemoveObject:
      case kRemoveObject2: {
        SwfDisplayOp op;
        op.kind = SwfDisplayOp::kRemove;
        // The older tag names the character as well; it is read only to reach the depth, which
        // alone picks the object.
        if (code == kRemoveObject) tag.U16();
        op.depth = tag.U16();
        if (tag.Failed()) error = "damaged remove tag";
        else if (timeline) keep(op);
        break;
      }
      default:
        if (skipped.insert(code).second) note("skipping tag " + std::to_string(code));
        break;
    }
    if (!error.empty()) note("skipping " + error);
  }
  if (r.Failed()) truncated = true;
  if (truncated) note("movie is cut off; playing the part that arrived");

  // The last entry holds what followed the last ShowFrame: never shown.
  if (frames.size() > 1) frames.pop_back();
  // The header's count wins over the frames found. With 10 declared and 6 found, four empty frames
  // are added, which change nothing when applied; with 4 declared, the last two are dropped. A
  // count of 0 takes the number found.
  frameCount = count > 0 ? count : static_cast<int>(frames.size());
  frameCount = std::clamp(frameCount, 1, kMaxFrames);
  frames.resize(frameCount);
  return true;
}

// Applies one frame's changes to a list that must already hold the result of the frames before it,
// applied in order from an empty list. A frame out of range changes nothing.
void SwfMovie::ApplyFrame(int frame, SwfDisplayList& list) const {
  if (frame < 0 || frame >= static_cast<int>(frames.size())) return;
  for (const SwfDisplayOp& op : frames[frame]) {
    if (op.kind == SwfDisplayOp::kRemove) {
      list.erase(op.depth);
      continue;
    }
    auto it = list.find(op.depth);
    // A move to a depth where nothing stands is treated as a new object, and is ignored if it
    // names no character.
    if (!op.move || it == list.end()) {
      // A new object (a place without "move" replaces what stood at the depth).
      if (!op.hasCharacter) continue;
      SwfDisplayObject object;
      object.characterId = op.characterId;
      if (op.hasMatrix) object.matrix = op.matrix;
      if (op.hasColorTransform) object.colorTransform = op.colorTransform;
      if (op.hasClipDepth) object.clipDepth = op.clipDepth;
      list[op.depth] = object;
      continue;
    }
    // Changes only what the record carries: a move with just a matrix keeps the character, colours
    // and clip depth.
    SwfDisplayObject& object = it->second;
    if (op.hasCharacter) object.characterId = op.characterId;
    if (op.hasMatrix) object.matrix = op.matrix;
    if (op.hasColorTransform) object.colorTransform = op.colorTransform;
    if (op.hasClipDepth) object.clipDepth = op.clipDepth;
  }
}

}  // namespace flashlib
