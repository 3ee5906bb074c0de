#pragma once
// A picture being drawn: a cairo image surface (32-bit, premultiplied alpha)
// and its drawing context, and the PNG files made from it.
//
//   content::Picture picture(256, 64);
//   cairo_t* cr = picture.Cr();
//   ... draw with cairo and the helpers of Paint.h ...
//   writer.WritePicture("images/demo/flower.png", picture);
//
// The PNG bytes depend only on the pixels (no time stamp, no text chunks), so
// the same drawing gives the same file on every run.
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace content {

class Picture {
 public:
  // A transparent picture; width and height at least 1.
  Picture(int width, int height);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }
  cairo_t* Cr() const { return _cr; }
  cairo_surface_t* Surface() const { return _surface; }

  // The picture as an 8-bit RGBA PNG (colour unpremultiplied).
  std::vector<uint8_t> EncodePng() const;
  // The colour alone, as an opaque 8-bit RGB PNG: where the picture is
  // transparent the colour is that of the nearest drawn pixel in the same row
  // (so that filtering at the edge never pulls in black). Written beside an
  // alpha picture for the resource lists' "alphaSrc".
  std::vector<uint8_t> EncodeColourPng() const;
  // The alpha picture: an 8-bit greyscale PNG whose grey (the red, green
  // and blue channels once decoded) is this picture's alpha. The game's loader turns its red channel
  // into the alpha of the colour picture.
  std::vector<uint8_t> EncodeAlphaPng() const;

  // The colour alone as a baseline JPEG (quality 1..100), for the pictures
  // the game names as .jpg (transparent pixels come out black: give a JPEG
  // picture a background, and its alpha as EncodeAlphaPng).
  std::vector<uint8_t> EncodeJpeg(int quality = 90) const;

  // One pixel, unpremultiplied, as 0xAARRGGBB (for tests and checks).
  uint32_t PixelAt(int x, int y) const;
  // Every pixel so, row by row (for writers of other formats).
  std::vector<uint32_t> Pixels() const;

 private:
  int _width;
  int _height;
  cairo_surface_t* _surface;
  cairo_t* _cr;
};

}  // namespace content
