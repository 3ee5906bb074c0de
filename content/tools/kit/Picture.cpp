/*
 * Reads a cairo surface back as plain pixels and encodes them in memory as PNG or JPEG. PixelAt is
 * where the surface's bytes are read: it flushes pending drawing and undoes the premultiplied
 * alpha, and Pixels and the encoders go through it. The PNG encoders pack their own rows and hand
 * them to WritePng, whose colour type and channel count must agree. EncodeColourPng and
 * EncodeAlphaPng split one picture into two files of the same size.
 */
#include "content/tools/kit/Picture.h"

#include <png.h>
// libjpeg needs the standard I/O declarations first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace content {

namespace {

// The colour type of the file and its rows of bytes.
std::vector<uint8_t> WritePng(int width, int height, int colourType, int channels,
                              const std::vector<uint8_t>& rows) {
  // An empty vector is the sign of failure, whether libpng could not be set up or stopped while
  // writing.
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  // No error handler was given, so libpng jumps back here on an error, and the bytes written so
  // far are dropped.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return out;
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      [](png_structp) {});
  // Fixed settings, so that the bytes never depend on libpng's defaults.
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, const_cast<png_bytep>(rows.data() + stride * static_cast<size_t>(y)));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct Rgba {
  uint8_t r, g, b, a;
};

Rgba Unpremultiply(uint32_t argb) {
  const uint32_t a = argb >> 24;
  if (a == 0) return Rgba{0, 0, 0, 0};
  // Adding a / 2 rounds to the nearest value: c = 64 at a = 128 gives (16320 + 64) / 128 = 128.
  // The cap keeps a c greater than a from wrapping in the byte.
  auto channel = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
  return Rgba{channel((argb >> 16) & 0xFF), channel((argb >> 8) & 0xFF), channel(argb & 0xFF),
              static_cast<uint8_t>(a)};
}

}  // namespace

// The surface is made from the members, not the arguments, so the floor of 1 holds for it too.
// This relies on the sizes being declared before it in the class.
Picture::Picture(int width, int height)
    : _width(std::max(1, width)),
      _height(std::max(1, height)),
      _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _width, _height)),
      _cr(cairo_create(_surface)) {
  cairo_set_antialias(_cr, CAIRO_ANTIALIAS_GOOD);
  cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
}

Picture::~Picture() {
  cairo_destroy(_cr);
  cairo_surface_destroy(_surface);
}

uint32_t Picture::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
  // Drawing that cairo still holds back must reach memory before the bytes are read.
  cairo_surface_flush(_surface);
  const unsigned char* data = cairo_image_surface_get_data(_surface);
  const int stride = cairo_image_surface_get_stride(_surface);
  uint32_t argb;
  // cairo stores a pixel as one 32-bit number in the machine's byte order, so copying it whole
  // lets the shifts work on any machine.
  std::memcpy(&argb, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
  const Rgba p = Unpremultiply(argb);
  return (uint32_t{p.a} << 24) | (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b;
}

std::vector<uint32_t> Picture::Pixels() const {
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(_width) * _height);
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) pixels.push_back(PixelAt(x, y));
  return pixels;
}

std::vector<uint8_t> Picture::EncodeJpeg(int quality) const {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates and grows its own; it then belongs to this method, which
  // copies it and frees it at the end.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(_width);
  info.image_height = static_cast<JDIMENSION>(_height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs the input colour space already set and resets the quality, so it stands between the two.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(_width) * 3);
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      // Over black, as the premultiplied pixel is.
      const uint32_t p = PixelAt(x, y);
      const uint32_t a = p >> 24;
      // A channel of 200 at alpha 128 becomes 200 * 128 / 255 = 100, rounded down.
      row[static_cast<size_t>(x) * 3 + 0] = static_cast<uint8_t>(((p >> 16) & 0xFF) * a / 255);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(((p >> 8) & 0xFF) * a / 255);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>((p & 0xFF) * a / 255);
    }
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // buffer and size are final only after jpeg_finish_compress.
  std::vector<uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

std::vector<uint8_t> Picture::EncodePng() const {
  std::vector<uint8_t> rows(static_cast<size_t>(_width) * _height * 4);
  size_t at = 0;
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      const uint32_t p = PixelAt(x, y);
      // The pixel's 0xAARRGGBB becomes the bytes R, G, B, A: 0x80FF4020 gives FF, 40, 20, 80.
      rows[at++] = static_cast<uint8_t>(p >> 16);
      rows[at++] = static_cast<uint8_t>(p >> 8);
      rows[at++] = static_cast<uint8_t>(p);
      rows[at++] = static_cast<uint8_t>(p >> 24);
    }
  }
  return WritePng(_width, _height, PNG_COLOR_TYPE_RGB_ALPHA, 4, rows);
}

std::vector<uint8_t> Picture::EncodeColourPng() const {
  std::vector<uint8_t> rows(static_cast<size_t>(_width) * _height * 3);
  for (int y = 0; y < _height; ++y) {
    std::vector<uint32_t> line(static_cast<size_t>(_width));
    for (int x = 0; x < _width; ++x) line[static_cast<size_t>(x)] = PixelAt(x, y);
    // Spread each drawn pixel's colour over the transparent ones beside it:
    // first rightwards, then leftwards over what is still empty.
    std::vector<uint32_t> filled = line;
    // With drawn pixels at 2 and 5 in a row of 8, pixels 0 to 4 end up with the colour of 2, and 5
    // to 7 with that of 5. A row with nothing drawn stays black.
    uint32_t last = 0;
    bool have = false;
    for (int x = 0; x < _width; ++x) {
      if (line[static_cast<size_t>(x)] >> 24) {
        last = line[static_cast<size_t>(x)];
        have = true;
      } else if (have) {
        filled[static_cast<size_t>(x)] = last;
      }
    }
    have = false;
    // A spread pixel carries its source's alpha, which is above 0, so testing filled skips what
    // the first pass reached, while line still tells which pixels were drawn.
    for (int x = _width - 1; x >= 0; --x) {
      if (line[static_cast<size_t>(x)] >> 24) {
        last = line[static_cast<size_t>(x)];
        have = true;
      } else if (have && !(filled[static_cast<size_t>(x)] >> 24)) {
        filled[static_cast<size_t>(x)] = last;
      }
    }
    for (int x = 0; x < _width; ++x) {
      const uint32_t p = filled[static_cast<size_t>(x)];
      uint8_t* out = rows.data() + (static_cast<size_t>(y) * _width + x) * 3;
      out[0] = static_cast<uint8_t>(p >> 16);
      out[1] = static_cast<uint8_t>(p >> 8);
      out[2] = static_cast<uint8_t>(p);
    }
  }
  return WritePng(_width, _height, PNG_COLOR_TYPE_RGB, 3, rows);
}

std::vector<uint8_t> Picture::EncodeAlphaPng() const {
  // One grey byte a pixel: a third of the data of an RGB picture to store
  // and to unpack while loading, the same red channel once decoded.
  std::vector<uint8_t> rows(static_cast<size_t>(_width) * _height);
  size_t at = 0;
  for (int y = 0; y < _height; ++y) {
    // Unpremultiplying leaves alpha as it was, so this is the surface's own value.
    for (int x = 0; x < _width; ++x) rows[at++] = static_cast<uint8_t>(PixelAt(x, y) >> 24);
  }
  return WritePng(_width, _height, PNG_COLOR_TYPE_GRAY, 1, rows);
}

}  // namespace content
