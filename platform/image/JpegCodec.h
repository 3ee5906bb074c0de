#pragma once
// JPEG reading and writing through libjpeg.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct Image;

// Baseline and progressive JPEG, grey, YCbCr/RGB and CMYK/YCCK, into opaque
// pixels (alpha 255). Data that end before the image is complete are refused;
// other recoverable damage is reported to the debug output and decoded as
// libjpeg recovers it.
bool DecodeJpeg(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr);

// Writes a baseline JPEG of the image's colours (alpha is dropped), in colour
// or, with grey set, as one luminance channel. Quality 1..100; colour is not
// subsampled.
bool EncodeJpeg(const Image& image, int quality, bool grey, std::vector<uint8_t>& out);

}  // namespace plat
