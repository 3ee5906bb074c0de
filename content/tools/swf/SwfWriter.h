#pragma once
// Writes SWF movies of the kind the game's movie library plays: a stage, a
// frame rate, a background colour, lossless bitmaps (DefineBitsLossless2),
// shapes (DefineShape3: solid and bitmap fills, lines, straight and curved
// edges) and a display list changed per frame (PlaceObject2, RemoveObject2).
// Coordinates are in pixels; the writer stores twips. Used by the movies tool (content/tools/movies.cpp)
// and by the tests of the library.
#include <cstdint>
#include <optional>
#include <vector>

namespace swfwriter {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty (translation in pixels).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Matrix Translate(double x, double y) { return Matrix{1, 0, 0, 1, x, y}; }
};

// Channels r, g, b, a: value * mult / 256 + add.
struct ColorTransform {
  int mult[4] = {256, 256, 256, 256};
  int add[4] = {0, 0, 0, 0};
  static ColorTransform Alpha(int alpha) {
    ColorTransform cx;
    cx.mult[3] = alpha * 256 / 255;
    return cx;
  }
};

struct Fill {
  enum Kind { kSolid, kBitmap };
  Kind kind = kSolid;
  Rgba color;
  uint16_t bitmapId = 0;
  Matrix bitmapMatrix;  // bitmap pixels to shape pixels
  bool repeat = false;
  bool smooth = true;
};

struct Line {
  double width = 1.0;  // pixels
  Rgba color;
};

// One outline: a start point and segments; a segment with a control point is
// a quadratic curve. fill and line are 1-based indices into the shape's styles
// (0: none).
struct Path {
  struct Segment {
    double x, y;
    std::optional<std::pair<double, double>> control;
  };
  double startX = 0, startY = 0;
  std::vector<Segment> segments;
  uint32_t fill = 0, line = 0;
};

struct Shape {
  std::vector<Fill> fills;
  std::vector<Line> lines;
  std::vector<Path> paths;
};

class SwfWriter {
 public:
  SwfWriter(int width, int height, double frameRate);

  void SetBackground(const Rgba& color);
  // 0xAARRGGBB pixels (alpha not premultiplied), rows of width; stored
  // premultiplied, as the format wants. Answers the character id.
  uint16_t DefineBitmap(int width, int height, const std::vector<uint32_t>& pixels);
  uint16_t DefineShape(const Shape& shape);
  // A width x height rectangle at (0, 0) filled with the bitmap, unscaled.
  uint16_t DefineBitmapRect(uint16_t bitmapId, int width, int height);
  // A rectangle at (0, 0), filled and optionally outlined.
  uint16_t DefineRect(double width, double height, const Rgba& fill, const std::optional<Line>& line = {});

  void Place(uint16_t depth, uint16_t characterId, const Matrix& m, const std::optional<ColorTransform>& cx = {});
  // Changes the object at the depth; with a character it shows that one in
  // its place (the next cel of an animation).
  void Move(uint16_t depth, const Matrix& m, const std::optional<ColorTransform>& cx = {},
            std::optional<uint16_t> characterId = {});
  void Remove(uint16_t depth);
  void ShowFrame();

  // The file: "FWS", or "CWS" with everything after the first 8 bytes
  // compressed. Frames counted so far go into the header.
  std::vector<uint8_t> Finish(bool compress) const;

  // Appends a raw tag (for tests of the reader).
  void RawTag(uint16_t code, const std::vector<uint8_t>& body);

 private:
  std::vector<uint8_t> _tags;
  int _width, _height;
  double _frameRate;
  uint16_t _frames = 0;
  uint16_t _nextId = 1;
};

}  // namespace swfwriter
