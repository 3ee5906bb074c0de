#pragma once
// Helpers shared by the image codecs (not for use outside platform/image).
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

struct Image;

namespace image_detail {

// Reports a decode failure: into *error when given, else to the debug output.
// Always answers false, so decoders can `return Fail(error, "...")`.
bool Fail(std::string* error, const std::string& message);

// Why a decoder's reading stopped outside the codec library's own errors.
enum class DecodeStop { None, Size, Memory, Layout };

// The tail of every failed decode: empties the image and reports "<codec>: "
// and the reason: the detail for a size or memory stop, layoutMessage for a
// pixel layout the library did not convert to, else the library's own message.
// Always answers false.
bool FailDecode(Image& out, std::string* error, const char* codec, DecodeStop stop, const std::string& detail,
                const char* layoutMessage, const std::string& libraryMessage);

// Sets the image to width x height pixels of value 0, catching an allocation
// failure (false, with a message). The size must have passed CheckImageSize.
bool AllocateImage(Image& image, int width, int height, std::string* error);

// Makes room for the pixels of rows [0, rowsNeeded) while an image is decoded
// row by row, growing the pixel store geometrically up to the full image, so a
// file that claims a huge size but holds no data costs little memory before it
// fails. image.width/height must hold the final size; pixels.size() is the
// number of pixels decoded so far.
bool ReserveRows(Image& image, int rowsNeeded, std::string* error);

}  // namespace image_detail
}  // namespace plat
