/*
 * Walks one position through a byte range, with bit reads holding the rest of their last byte in a
 * buffer; a failure sticks, and later reads answer 0.
 */
#include "platform/flashlib/SwfReader.h"

namespace flashlib {

uint8_t SwfReader::U8() {
  Align();
  if (_failed || _pos >= _size) {
    _failed = true;
    return 0;
  }
  return _data[_pos++];
}

uint16_t SwfReader::U16() {
  // Separate statements fix the order of the two reads.
  const uint16_t lo = U8();
  return static_cast<uint16_t>(lo | (U8() << 8));
}

uint32_t SwfReader::U32() {
  const uint32_t lo = U16();
  return lo | (static_cast<uint32_t>(U16()) << 16);
}

void SwfReader::Skip(size_t n) {
  Align();
  // Comparing with the remainder avoids an overflow in _pos + n.
  if (_failed || n > _size - _pos) {
    _failed = true;
    return;
  }
  _pos += n;
}

SwfReader SwfReader::Sub(size_t n) {
  Align();
  if (_failed || n > _size - _pos) {
    _failed = true;
    // The empty reader is failed as well, so a parser given it notices.
    SwfReader empty(_data, 0);
    empty._failed = true;
    return empty;
  }
  SwfReader sub(_data + _pos, n);
  _pos += n;
  return sub;
}

std::string SwfReader::String() {
  std::string text;
  for (;;) {
    const uint8_t c = U8();
    if (_failed || c == 0) break;
    text += static_cast<char>(c);
  }
  return text;
}

uint32_t SwfReader::UBits(int n) {
  if (n <= 0) return 0;
  if (n > 32) {
    _failed = true;
    return 0;
  }
  uint64_t value = 0;
  for (int i = 0; i < n; ++i) {
    if (_bitCount == 0) {
      if (_failed || _pos >= _size) {
        _failed = true;
        return 0;
      }
      _bitBuffer = _data[_pos++];
      _bitCount = 8;
    }
    --_bitCount;
    value = (value << 1) | ((_bitBuffer >> _bitCount) & 1u);
  }
  return static_cast<uint32_t>(value);
}

int32_t SwfReader::SBits(int n) {
  if (n <= 0) return 0;
  const uint32_t raw = UBits(n);
  if (n >= 32) return static_cast<int32_t>(raw);
  // Flipping the sign bit and subtracting it extends the sign: for n = 4, raw 13 becomes 5, then 5
  // - 8 = -3.
  const uint32_t sign = 1u << (n - 1);
  return static_cast<int32_t>((raw ^ sign)) - static_cast<int32_t>(sign);
}

}  // namespace flashlib
