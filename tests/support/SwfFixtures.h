#pragma once
// The small test movie shared by the movie library's and the movie actor's
// tests, written with the content tools' SWF writer (tests that include this
// link swfwriter).
//
// A 40 x 30 stage at 10 frames per second on the background (10, 20, 30), four
// frames:
//   0: a red 10 x 10 square at (0, 0), depth 2; a blue 8 x 8 bitmap at (30, 20), depth 3
//   1: the square at (10, 0), the bitmap at (20, 20)
//   2: the square at (20, 0); the bitmap removed
//   3: the square at (20, 10) at half alpha
#include <cstdint>
#include <vector>

#include "content/tools/swf/SwfWriter.h"

namespace swffixtures {

constexpr uint32_t kBackground = 0xFF0A141Eu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

inline std::vector<uint8_t> TestMovie(bool compress) {
  swfwriter::SwfWriter w(40, 30, 10.0);
  w.SetBackground({10, 20, 30, 255});
  const uint16_t square = w.DefineRect(10, 10, {255, 0, 0, 255});
  const uint16_t bitmap = w.DefineBitmap(8, 8, std::vector<uint32_t>(64, kBlue));
  const uint16_t picture = w.DefineBitmapRect(bitmap, 8, 8);
  using M = swfwriter::Matrix;
  w.Place(2, square, M::Translate(0, 0));
  w.Place(3, picture, M::Translate(30, 20));
  w.ShowFrame();
  w.Move(2, M::Translate(10, 0));
  w.Move(3, M::Translate(20, 20));
  w.ShowFrame();
  w.Move(2, M::Translate(20, 0));
  w.Remove(3);
  w.ShowFrame();
  w.Move(2, M::Translate(20, 10), swfwriter::ColorTransform::Alpha(128));
  w.ShowFrame();
  return w.Finish(compress);
}

}  // namespace swffixtures
