/*
 * Converts between PNG data in memory and 0xAARRGGBB pixels through libpng. DecodePng and
 * EncodePng own the libpng structures, the buffers and a PngIo, while ReadPng and WritePng make
 * the calls that may fail. The PngIo is both the error pointer and the I/O pointer, so the
 * callbacks find the data, the sink and the message buffer through it. An error in a callback or
 * in libpng stores its text there and jumps back to the setjmp in ReadPng or WritePng, which
 * answers false; the outer function then destroys the structures and reports.
 */
#include "platform/image/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "platform/image/Image.h"
#include "platform/image/ImageSupport.h"
#include "platform/system/Debug.h"

namespace plat {

namespace {

using image_detail::Fail;

// State shared with libpng's callbacks. Plain data only: libpng leaves through
// longjmp, which must not skip destructors.
struct PngIo {
  const uint8_t* data = nullptr;
  size_t size = 0;
  // Next byte to read; never passes size, which ReadFromMemory relies on.
  size_t pos = 0;
  // Borrowed from EncodePng's caller and null while decoding.
  std::vector<uint8_t>* sink = nullptr;  // writing
  char message[256] = {};
};

void CopyMessage(PngIo* io, const char* text) {
  if (!io) return;
  std::strncpy(io->message, text ? text : "unknown libpng error", sizeof(io->message) - 1);
  // strncpy writes no terminator when the text fills the space, so the last byte is set here;
  // longer texts are cut to 255 characters.
  io->message[sizeof(io->message) - 1] = '\0';
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp text) {
  CopyMessage(static_cast<PngIo*>(png_get_error_ptr(png)), text);
  // Lands in the setjmp of ReadPng or WritePng, so that function must still be running whenever
  // libpng can fail.
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp text) {
  std::wstring line = L"png warning: ";
  // The cast keeps bytes from 0x80 up from being sign-extended into wrong wide characters.
  for (const char* p = text ? text : ""; *p; ++p) line.push_back(static_cast<unsigned char>(*p));
  line.push_back(L'\n');
  DebugOutput(line);
}

void ReadFromMemory(png_structp png, png_bytep dest, size_t length) {
  PngIo* io = static_cast<PngIo*>(png_get_io_ptr(png));
  // Compares with what is left instead of adding to pos, so a huge length can't wrap around. With
  // size 100 and pos 90, a request for 20 exceeds the 10 left and fails before anything is copied.
  if (length > io->size - io->pos) png_error(png, "the data end before the image does");
  std::memcpy(dest, io->data + io->pos, length);
  io->pos += length;
}

void WriteToMemory(png_structp png, png_bytep src, size_t length) {
  PngIo* io = static_cast<PngIo*>(png_get_io_ptr(png));
  try {
    io->sink->insert(io->sink->end(), src, src + length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

// There is nothing to flush in a vector, but passing null would make libpng use its default, which
// takes the I/O pointer for a FILE.
void FlushMemory(png_structp) {}

// Bytes 10 20 30 FF in memory become 0xFF102030, whatever the byte order of the machine.
inline uint32_t FromRgba(const png_byte* p) {
  return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
         (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

using Stop = image_detail::DecodeStop;

// Everything between setjmp and the last libpng call lives here, with no local
// object that has a destructor. Answers false when libpng failed (message in
// io.message) or with `stop` set for our own refusals.
bool ReadPng(png_structp png, png_infop info, PngIo& io, Image& out, std::vector<png_byte>& buffer,
             std::vector<png_bytep>& rows, Stop& stop, std::string& detail) {
  // Answers 0 at first and nonzero after an error jump. Since stop is still None then, FailDecode
  // reports io.message.
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_read_fn(png, &io, ReadFromMemory);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  // Must come before the casts to int and the buffer sizes below, which count on sides of at most
  // 16384.
  if (!CheckImageSize(width, height, &detail)) {
    stop = Stop::Size;
    return false;
  }

  // Everything becomes 8-bit RGBA.
  png_set_expand(png);  // palette -> RGB, grey < 8 bits -> 8, tRNS -> alpha
  png_set_scale_16(png);
  // colorType is the type stored in the file. Palette images carry the colour bit, so only grey
  // ones are widened here.
  if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  // The expansion above already turns tRNS into an alpha channel; the filler is only for images
  // with neither, whose pixels grow from three bytes to four with alpha 255.
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  // Gives 1 for a plain image and 7 for an interlaced one. It has to be set before
  // png_read_update_info, which fixes the row layout that the queries below return.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const size_t rowBytes = png_get_rowbytes(png, info);
  // FromRgba steps four bytes per pixel without further checks, so any other layout must stop
  // here.
  if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
      rowBytes != static_cast<size_t>(width) * 4) {
    stop = Stop::Layout;
    return false;
  }

  // ReserveRows takes the final size from the image, so both sides are set before the first row.
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  if (passes == 1) {
    // One row at a time; the pixel store grows as rows arrive.
    try {
      buffer.resize(rowBytes);
    } catch (const std::bad_alloc&) {
      stop = Stop::Memory;
      return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
      // Read before room is made, so a truncated file fails without the pixel store growing for
      // the missing row.
      png_read_row(png, buffer.data(), nullptr);
      if (!image_detail::ReserveRows(out, static_cast<int>(y) + 1, &detail)) {
        stop = Stop::Memory;
        return false;
      }
      const size_t at = out.pixels.size();
      // ReserveRows has made the room, so this neither reallocates nor throws; at equals y *
      // width.
      out.pixels.resize(at + width);
      uint32_t* row = out.pixels.data() + at;
      const png_byte* from = buffer.data();
      for (png_uint_32 x = 0; x < width; ++x) row[x] = FromRgba(from + x * 4);
    }
  } else {
    // Interlaced images need the whole picture while the passes fill it in.
    try {
      // At the 16384 limit this is 65536 * 16384 bytes, 1 GiB, and the image allocated below takes
      // as much again while this buffer is still alive.
      buffer.resize(rowBytes * height);
      rows.resize(height);
    } catch (const std::bad_alloc&) {
      stop = Stop::Memory;
      return false;
    }
    // The row pointers point into buffer, which must not be resized from here on.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = buffer.data() + rowBytes * y;
    // Runs all the passes itself. The image is allocated only afterwards, so damaged data fail
    // before that memory is taken.
    png_read_image(png, rows.data());
    if (!image_detail::AllocateImage(out, static_cast<int>(width), static_cast<int>(height),
                                     &detail)) {
      stop = Stop::Memory;
      return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
      for (png_uint_32 x = 0; x < width; ++x) {
        out.pixels[static_cast<size_t>(y) * width + x] = FromRgba(rows[y] + x * 4);
      }
    }
  }
  // The trailing chunks are not read: a file cut after its image data still
  // gives its complete picture.
  return true;
}

bool WritePng(png_structp png, png_infop info, PngIo& io, const Image& image,
              std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &io, WriteToMemory, FlushMemory);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* src = image.pixels.data() + static_cast<size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = src[x];
      // The casts keep the lowest byte of each shift: 0x80FF4000 is written as FF 40 00 80.
      row[x * 4 + 0] = static_cast<png_byte>(p >> 16);
      row[x * 4 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 4 + 2] = static_cast<png_byte>(p);
      row[x * 4 + 3] = static_cast<png_byte>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, Image& out, std::string* error) {
  out = Image();
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return Fail(error, "PNG: not a PNG file");

  PngIo io;
  io.data = data;
  io.size = size;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, OnPngError, OnPngWarning);
  if (!png) return Fail(error, "PNG: libpng could not start");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Fail(error, "PNG: libpng could not start");
  }

  // These live outside ReadPng so that an error jump skips no destructor and they are freed
  // normally.
  std::vector<png_byte> buffer;
  std::vector<png_bytep> rows;
  Stop stop = Stop::None;
  std::string detail;
  const bool ok = ReadPng(png, info, io, out, buffer, rows, stop, detail);
  // Needed after success and failure alike. The error text outlives it because it sits in io, not
  // in the libpng structure.
  png_destroy_read_struct(&png, &info, nullptr);
  if (ok) return true;

  return image_detail::FailDecode(out, error, "PNG", stop, detail, "unexpected pixel layout after conversion",
                                   io.message);
}

bool EncodePng(const Image& image, std::vector<uint8_t>& out) {
  out.clear();
  // WritePng indexes width * height pixels unchecked, so the vector must hold exactly that many.
  if (!CheckImageSize(image.width, image.height, nullptr) ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    return false;
  }
  std::vector<png_byte> row;
  try {
    row.resize(static_cast<size_t>(image.width) * 4);
  } catch (const std::bad_alloc&) {
    return false;
  }
  PngIo io;
  io.sink = &out;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  const bool ok = WritePng(png, info, io, image, row);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    // Chunks written before the failure are already in out.
    out.clear();
    DebugOutput(L"png: encoding failed\n");
  }
  return ok;
}

}  // namespace plat
