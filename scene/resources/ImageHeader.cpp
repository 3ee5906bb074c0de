/*
 * Finds the width and height an image states by trying PNG, JPEG and DDS in turn on its first
 * bytes. ReadSize answers from the first reader that recognises the data, and IsAcceptable
 * compares that answer with kMaxDimension, letting data without a readable size through. Each
 * reader checks the length before it touches a field and leaves the outputs alone when it fails.
 */
#include "scene/resources/ImageHeader.h"

#include <cstring>

namespace imageheader {
namespace {

uint32_t Be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t Be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | uint32_t(p[1]); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool ReadPng(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n < 24 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  w = Be32(d + 16);
  h = Be32(d + 20);
  return true;
}

bool IsStartOfFrame(uint8_t marker) {
  // C4, C8 and CC lie inside the range but are not frame headers, so they carry no size.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ReadJpeg(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  size_t pos = 2;
  while (pos + 1 < n) {
    if (d[pos] != 0xFF) return false;
    const uint8_t marker = d[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    pos += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (marker == 0xD9 || pos + 2 > n) return false;
    const uint32_t length = Be16(d + pos);
    if (length < 2) return false;
    if (IsStartOfFrame(marker)) {
      if (pos + 7 > n) return false;
      h = Be16(d + pos + 3);
      w = Be16(d + pos + 5);
      return true;
    }
    // The length counts its own two bytes but not the marker: with pos at 4 and length 16 the next
    // marker is at 20.
    pos += length;
  }
  return false;
}

bool ReadDds(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
  if (n < 20 || std::memcmp(d, "DDS ", 4) != 0) return false;
  h = Le32(d + 12);
  w = Le32(d + 16);
  return true;
}

}  // namespace

bool ReadSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height) {
  if (!data) return false;
  return ReadPng(data, size, width, height) || ReadJpeg(data, size, width, height) ||
         ReadDds(data, size, width, height);
}

bool IsAcceptable(const uint8_t* data, size_t size) {
  int64_t width = 0, height = 0;
  if (!ReadSize(data, size, width, height)) return true;
  // The 64-bit values keep a huge unsigned field positive: 0xFFFFFFFF compares as 4294967295 and
  // is refused.
  return width <= kMaxDimension && height <= kMaxDimension;
}

}  // namespace imageheader
