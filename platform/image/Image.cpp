/*
 * Picks a decoder for a block of bytes and holds the helpers the codecs share. DecodeImage asks
 * DetectImageFormat about the first bytes and passes the whole block on to the matching decoder;
 * data it can't place are refused here. A decoder runs its header's size through CheckImageSize
 * before it takes pixel memory, either at once with AllocateImage or row by row with ReserveRows.
 * When it gives up, FailDecode empties the image and Fail delivers the message.
 */
#include "platform/image/Image.h"

#include <cstring>
#include <new>

#include "platform/image/ImageSupport.h"
#include "platform/system/Debug.h"
#include "platform/system/Latin1.h"

namespace plat {

namespace {

// Formats the low eight bits only, high digit first: 0x89 gives 8, then 9.
std::string Hex2(unsigned v) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  s += digits[(v >> 4) & 15];
  s += digits[v & 15];
  return s;
}

}  // namespace

namespace image_detail {

bool Fail(std::string* error, const std::string& message) {
  if (error) {
    *error = message;
  } else {
    DebugOutput(Latin1ToWide("image decode: " + message + "\n"));
  }
  return false;
}

bool FailDecode(Image& out, std::string* error, const char* codec, DecodeStop stop, const std::string& detail,
                const char* layoutMessage, const std::string& libraryMessage) {
  // Rows decoded before the failure go too, so the caller never sees half a picture.
  out = Image();
  const std::string prefix = std::string(codec) + ": ";
  switch (stop) {
    case DecodeStop::Size:
    case DecodeStop::Memory: return Fail(error, prefix + detail);
    case DecodeStop::Layout: return Fail(error, prefix + layoutMessage);
    // None means that the library itself failed, so its own message is used below.
    case DecodeStop::None: break;
  }
  return Fail(error, prefix + libraryMessage);
}

bool AllocateImage(Image& image, int width, int height, std::string* error) {
  // The sizes stay 0 until the pixels exist, so a failed allocation can't leave a size without
  // pixels behind it.
  image.width = 0;
  image.height = 0;
  image.pixels.clear();
  try {
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
  } catch (const std::bad_alloc&) {
    image.pixels = {};
    return Fail(error, "out of memory for a " + std::to_string(width) + " x " +
                           std::to_string(height) + " image");
  }
  image.width = width;
  image.height = height;
  return true;
}

bool ReserveRows(Image& image, int rowsNeeded, std::string* error) {
  const size_t width = static_cast<size_t>(image.width);
  const size_t total = width * static_cast<size_t>(image.height);
  const size_t needed = width * static_cast<size_t>(rowsNeeded);
  if (needed <= image.pixels.capacity()) return true;
  size_t next = image.pixels.capacity() * 2;
  if (next < needed) next = needed;
  if (next < 65536) next = 65536;
  // For 1000 x 1000 the capacity goes 65536, 131072, 262144, 524288 and then 1000000 instead of
  // 1048576. rowsNeeded must not exceed the height, or this cap would cut the room below what is
  // needed.
  if (next > total) next = total;
  try {
    image.pixels.reserve(next);
  } catch (const std::bad_alloc&) {
    return Fail(error, "out of memory for a " + std::to_string(image.width) + " x " +
                           std::to_string(image.height) + " image");
  }
  return true;
}

}  // namespace image_detail

bool CheckImageSize(int64_t width, int64_t height, std::string* error) {
  if (width < 1 || height < 1 || width > kMaxImageDimension || height > kMaxImageDimension) {
    // Unlike Fail, this stays silent without an error string; the encoders pass null and only use
    // the answer.
    if (error) {
      *error = "image size " + std::to_string(width) + " x " + std::to_string(height) +
               " is not supported (each side must be 1 to " + std::to_string(kMaxImageDimension) +
               ")";
    }
    return false;
  }
  return true;
}

ImageFormat DetectImageFormat(const uint8_t* data, size_t size) {
  if (!data) return ImageFormat::Unknown;
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Each test checks the length first, so short data are never read past their end.
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return ImageFormat::Png;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
  if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) return ImageFormat::Dds;
  return ImageFormat::Unknown;
}

bool DecodeImage(const uint8_t* data, size_t size, Image& out, std::string* error) {
  switch (DetectImageFormat(data, size)) {
    case ImageFormat::Png:
      return DecodePng(data, size, out, error);
    case ImageFormat::Jpeg:
      return DecodeJpeg(data, size, out, error);
    case ImageFormat::Dds:
      return DecodeDds(data, size, out, error);
    case ImageFormat::Unknown:
      break;
  }
  out = Image();
  std::string message = "unknown image format";
  if (!data || size == 0) {
    message += " (no data)";
  } else {
    message += " (" + std::to_string(size) + " bytes starting";
    // Quotes at most four bytes, for example "(1200 bytes starting 47 49 46 38)".
    for (size_t i = 0; i < size && i < 4; ++i) message += " " + Hex2(data[i]);
    message += ")";
  }
  return image_detail::Fail(error, message);
}

}  // namespace plat
