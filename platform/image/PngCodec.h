#pragma once
// PNG reading and writing through libpng.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct Image;

// Every colour type and bit depth: palette (with tRNS transparency), grey and
// grey+alpha of 1 to 16 bits, RGB and RGBA of 8 or 16 bits, interlaced or not.
// Low depths are expanded, 16-bit samples scaled to 8 bits, and images without
// alpha get alpha 255 (or the tRNS colour key's transparency). Gamma chunks are
// ignored: samples are taken as stored.
bool DecodePng(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr);

// Writes an 8-bit RGBA PNG. False for an empty or inconsistent image.
bool EncodePng(const Image& image, std::vector<uint8_t>& out);

}  // namespace plat
