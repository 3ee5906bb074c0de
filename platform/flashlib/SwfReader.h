#pragma once
// Bounds-checked reading of SWF data: little-endian bytes and words, and the
// big-endian bit fields of records (RECT, MATRIX, CXFORM, shape records). A read
// past the end answers 0 and marks the reader failed, so a parser can read a
// whole record and test once.
#include <cstddef>
#include <cstdint>
#include <string>

namespace flashlib {

class SwfReader {
 public:
  SwfReader(const uint8_t* data, size_t size) : _data(data), _size(size) {}

  bool Failed() const { return _failed; }
  void Fail() { _failed = true; }
  size_t Position() const { return _pos; }
  size_t Remaining() const { return _failed ? 0 : _size - _pos; }
  const uint8_t* Current() const { return _data + _pos; }

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  // Moves on by n bytes (fails when fewer remain).
  void Skip(size_t n);
  // A reader over the next n bytes, which this one skips.
  SwfReader Sub(size_t n);
  // A zero-terminated string (the terminator is consumed).
  std::string String();

  // Bit fields, most significant bit first; byte reads align first.
  uint32_t UBits(int n);
  int32_t SBits(int n);
  // 16.16 fixed point in n bits.
  double FBits(int n) { return SBits(n) / 65536.0; }
  void Align() { _bitCount = 0; }

 private:
  const uint8_t* _data;
  size_t _size;
  size_t _pos = 0;
  bool _failed = false;
  uint32_t _bitBuffer = 0;
  int _bitCount = 0;
};

}  // namespace flashlib
