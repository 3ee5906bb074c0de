#pragma once
// A SWF movie read into memory: the stage, the frame rate and count, the
// background colour, the characters of its dictionary (shapes and lossless
// bitmaps) and, per frame of the main timeline, the display-list changes
// (place, move, remove). Other tags are skipped with a diagnostic.
//
// The reader treats the file as hostile: every length is checked against the
// bytes that remain, zlib output is capped (kMaxMovieBytes for the movie,
// kMaxBitmapPixels per bitmap and kMaxBitmapBytes for all bitmaps together),
// a cut-off tag stream keeps the tags that arrived whole, and it counts what
// it keeps: a record beyond one of the limits below is refused (a shape
// beyond a shape limit as a whole), each limit named in one diagnostic line
// the first time it refuses something. Shape coordinates are summed in 64
// bits and held at the range of a twip coordinate.
//
// The limits leave room for every honest movie of the frame sizes the player
// draws (up to 4096 x 4096 pixels): a detailed drawing of the whole stage
// needs a few thousand edges and a few hundred styles, a long cut scene a few
// records per frame. Together they hold what a movie keeps besides its
// bitmaps (capped on their own) to about 160 MB whatever the file says: 80 MB
// of edges, 25 MB of styles, 52 MB of display-list records.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace flashlib {

constexpr size_t kMaxMovieBytes = 64u << 20;      // uncompressed movie
constexpr size_t kMaxBitmapPixels = 4096u * 4096u;  // one bitmap
constexpr size_t kMaxBitmapBytes = 256u << 20;    // all bitmaps of a movie
constexpr int kMaxFrames = 65535;
constexpr size_t kMaxShapes = 16384;            // shape characters of a movie
constexpr size_t kMaxShapeEdges = 65536;        // edges of one shape
constexpr size_t kMaxShapeStyles = 4096;        // fill styles, and line styles, of one shape
constexpr size_t kMaxMovieEdges = 1u << 21;     // edges of all shapes together
constexpr size_t kMaxMovieStyles = 1u << 17;    // fill and line styles of all shapes together
constexpr size_t kMaxDisplayRecords = 1u << 19;  // place and remove records of the timeline
// Shape coordinates (twips) are held at +-kMaxCoordinate.
constexpr int32_t kMaxCoordinate = (1 << 30) - 1;

struct SwfColor {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const SwfColor&) const = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty (SWF's ScaleX, RotateSkew0,
// RotateSkew1, ScaleY; translation in twips).
struct SwfMatrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// Channels r, g, b, a: value * mult / 256 + add, clamped to 0..255.
struct SwfColorTransform {
  int mult[4] = {256, 256, 256, 256};
  int add[4] = {0, 0, 0, 0};
  bool IsIdentity() const;
  SwfColor Apply(const SwfColor& c) const;
};

struct SwfGradientStop {
  uint8_t ratio = 0;
  SwfColor color;
};

struct SwfFillStyle {
  enum Kind { kSolid, kLinearGradient, kRadialGradient, kBitmap };
  Kind kind = kSolid;
  SwfColor color;
  SwfMatrix matrix;  // gradient square or bitmap pixels to shape twips
  std::vector<SwfGradientStop> stops;
  int spread = 0;       // 0 pad, 1 reflect, 2 repeat
  double focal = 0.0;   // focal point of a radial gradient, -1..1
  uint16_t bitmapId = 0;
  bool repeat = true;   // bitmap: tiled, else edge pixels extend
  bool smooth = true;   // bitmap: bilinear, else nearest
};

struct SwfLineStyle {
  uint16_t width = 20;  // twips
  SwfColor color;
};

// One edge of a shape in twips, with the shape-wide indices (1-based, 0 none)
// of the fills on its two sides and of its line.
struct SwfEdge {
  int32_t x0 = 0, y0 = 0, cx = 0, cy = 0, x1 = 0, y1 = 0;
  bool curved = false;
  uint32_t fill0 = 0, fill1 = 0, line = 0;
};

struct SwfShape {
  std::vector<SwfFillStyle> fills;
  std::vector<SwfLineStyle> lines;
  std::vector<SwfEdge> edges;
};

// Premultiplied 0xAARRGGBB pixels, rows of width, top row first.
struct SwfBitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

struct SwfCharacter {
  enum Kind { kShape, kBitmap };
  Kind kind = kShape;
  size_t index = 0;  // into shapes or bitmaps
};

struct SwfDisplayOp {
  enum Kind { kPlace, kRemove };
  Kind kind = kPlace;
  uint16_t depth = 0;
  bool move = false;  // change the object at the depth instead of placing anew
  bool hasCharacter = false, hasMatrix = false, hasColorTransform = false, hasClipDepth = false;
  uint16_t characterId = 0;
  SwfMatrix matrix;
  SwfColorTransform colorTransform;
  uint16_t clipDepth = 0;
};

struct SwfDisplayObject {
  uint16_t characterId = 0;
  SwfMatrix matrix;
  SwfColorTransform colorTransform;
  uint16_t clipDepth = 0;  // a mask layer: not drawn
};
using SwfDisplayList = std::map<uint16_t, SwfDisplayObject>;

class SwfMovie {
 public:
  using Log = std::function<void(const std::string&)>;

  // Reads a whole file's bytes; false (with a diagnostic) when they are not a
  // movie this reader can play. `log` may be empty.
  bool Parse(const uint8_t* data, size_t size, const Log& log);

  int version = 0;
  int32_t stageX = 0, stageY = 0, stageWidth = 0, stageHeight = 0;  // twips
  double frameRate = 12.0;
  int frameCount = 1;  // at least 1
  SwfColor background{255, 255, 255, 255};
  bool truncated = false;
  std::map<uint16_t, SwfCharacter> characters;
  std::vector<SwfShape> shapes;
  std::vector<SwfBitmap> bitmaps;
  std::vector<std::vector<SwfDisplayOp>> frames;  // frameCount entries

  // Applies the ops of one frame to a display list.
  void ApplyFrame(int frame, SwfDisplayList& list) const;
};

// zlib data inflated into out, stopping with failure once more than limit bytes
// would come out. Answers false on damaged data; what came out before the
// damage stays in out.
bool Inflate(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out);

}  // namespace flashlib
