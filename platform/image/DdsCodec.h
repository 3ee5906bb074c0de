#pragma once
// DDS reading and writing, our own code (no library).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct Image;

// Reads the top mip level of a 2D DDS texture. Formats:
//   uncompressed by channel masks, 8, 16, 24 or 32 bits per pixel: A8R8G8B8,
//   X8R8G8B8, A8B8G8R8, X8B8G8R8, R8G8B8, R5G6B5, A1R5G5B5, X1R5G5B5,
//   A4R4G4B4, X4R4G4B4, A8R3G3B2, R3G3B2, L8, A8L8, A4L4, L16 and A8 (colour 0);
//   also those given as a numeric format code in the FourCC field;
//   block compressed DXT1, DXT2, DXT3, DXT4, DXT5 (DXT2/DXT4 are premultiplied
//   and are converted to straight alpha);
//   the "DX10" extended header with the matching DXGI formats.
// Sizes are checked against the file size before any pixel memory is taken.
bool DecodeDds(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr);

// Writes an uncompressed 32-bit A8R8G8B8 DDS of one level (header flags CAPS,
// HEIGHT, WIDTH, PIXELFORMAT, PITCH; pitch 4 * width; caps TEXTURE) that
// DecodeDds reads back exactly. False for an empty or inconsistent image.
bool EncodeDds32(const Image& image, std::vector<uint8_t>& out);

}  // namespace plat
