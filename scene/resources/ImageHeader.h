#pragma once
// Reads the pixel size that an image file's header states (PNG, JPEG, DDS),
// without decoding it, so that an oversized image can be refused before any
// memory is taken for its pixels.
#include <cstddef>
#include <cstdint>

namespace imageheader {

// Largest width or height an image resource may have.
constexpr int32_t kMaxDimension = 8192;

// True with the size when the bytes start like one of the known formats and
// the header states a size; false otherwise (unknown or truncated header).
bool ReadSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height);

// False only when the header states a size beyond kMaxDimension either way.
bool IsAcceptable(const uint8_t* data, size_t size);

}  // namespace imageheader
