#pragma once
// Decoded images of the stand-in layer and the codecs that make and write them.
// Every image is 32-bit A8R8G8B8: one uint32_t 0xAARRGGBB per pixel, row-major,
// rows packed without padding, so pixels[y * width + x].
//
// Decoders take bytes in memory and never trust them: a failure (unknown,
// truncated or corrupt data, an image larger than kMaxImageDimension in either
// direction) answers false, leaves `out` empty and puts a readable message in
// *error; when no error string is given the message goes to the debug output
// instead. Library warnings go to the debug output.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // width * height values, 0xAARRGGBB
};

// Largest width or height any decoder or encoder accepts.
constexpr int kMaxImageDimension = 16384;

enum class ImageFormat { Unknown, Png, Jpeg, Dds };

// Looks only at the first bytes: the PNG signature, a JPEG start-of-image
// marker (FF D8 FF) or the "DDS " magic.
ImageFormat DetectImageFormat(const uint8_t* data, size_t size);

// Decodes by magic bytes with the matching decoder below.
bool DecodeImage(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr);

// True when width x height is a size the codecs accept (1..kMaxImageDimension
// each); otherwise false with a message naming the size in *error.
bool CheckImageSize(int64_t width, int64_t height, std::string* error);

}  // namespace plat

#include "platform/image/DdsCodec.h"
#include "platform/image/DebugFont.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PngCodec.h"
