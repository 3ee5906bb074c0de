#pragma once
// Hand-built image files for the codec tests: PNG files written byte by byte
// (stored deflate blocks, so no compressor is needed), DDS headers, a capture
// of the debug output and of stderr.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/Debug.h"

namespace imagefixtures {

using Bytes = std::vector<uint8_t>;

inline void Be32(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

inline void Le32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void Le16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline uint32_t Adler32(const Bytes& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// A PNG file assembled chunk by chunk.
class PngWriter {
 public:
  PngWriter() {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bytes.assign(kSignature, kSignature + 8);
  }

  void Chunk(const char* type, const Bytes& data) {
    Be32(bytes, static_cast<uint32_t>(data.size()));
    const size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    Be32(bytes, Crc32(bytes.data() + start, bytes.size() - start));
  }

  void Ihdr(uint32_t width, uint32_t height, int bitDepth, int colourType, int interlace = 0) {
    Bytes d;
    Be32(d, width);
    Be32(d, height);
    d.push_back(static_cast<uint8_t>(bitDepth));
    d.push_back(static_cast<uint8_t>(colourType));
    d.push_back(0);  // compression
    d.push_back(0);  // filter
    d.push_back(static_cast<uint8_t>(interlace));
    Chunk("IHDR", d);
  }

  // Filtered scanlines (each starting with its filter byte) as one zlib stream
  // of stored blocks.
  void Idat(const Bytes& raw) {
    Bytes z = {0x78, 0x01};
    size_t pos = 0;
    do {
      const size_t n = raw.size() - pos > 65535 ? 65535 : raw.size() - pos;
      z.push_back(pos + n == raw.size() ? 1 : 0);
      Le16(z, static_cast<uint16_t>(n));
      Le16(z, static_cast<uint16_t>(~n));
      z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
      pos += n;
    } while (pos < raw.size());
    Be32(z, Adler32(raw));
    Chunk("IDAT", z);
  }

  void End() { Chunk("IEND", {}); }

  Bytes bytes;
};

// Packs rows of samples (each 1..16 bits) into PNG scanlines with filter 0.
inline Bytes PackRows(const std::vector<std::vector<uint16_t>>& rows, int bitDepth) {
  Bytes raw;
  for (const auto& row : rows) {
    raw.push_back(0);
    if (bitDepth == 16) {
      for (uint16_t s : row) {
        raw.push_back(static_cast<uint8_t>(s >> 8));
        raw.push_back(static_cast<uint8_t>(s));
      }
    } else if (bitDepth == 8) {
      for (uint16_t s : row) raw.push_back(static_cast<uint8_t>(s));
    } else {
      unsigned acc = 0;
      int used = 0;
      for (uint16_t s : row) {
        acc = (acc << bitDepth) | s;
        used += bitDepth;
        if (used == 8) {
          raw.push_back(static_cast<uint8_t>(acc));
          acc = 0;
          used = 0;
        }
      }
      if (used) raw.push_back(static_cast<uint8_t>(acc << (8 - used)));
    }
  }
  return raw;
}

// A DDS header with the given pixel format record; the pixel bytes follow.
struct DdsFormat {
  uint32_t flags = 0;
  uint32_t fourCC = 0;
  uint32_t bits = 0;
  uint32_t r = 0, g = 0, b = 0, a = 0;
};

inline uint32_t FourCC(const char* s) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24);
}

inline Bytes DdsHeader(uint32_t width, uint32_t height, const DdsFormat& f) {
  Bytes out = {'D', 'D', 'S', ' '};
  Le32(out, 124);
  Le32(out, 0x1007);  // caps, height, width, pixel format
  Le32(out, height);
  Le32(out, width);
  Le32(out, 0);  // pitch or linear size
  Le32(out, 0);  // depth
  Le32(out, 1);  // mip levels
  for (int i = 0; i < 11; ++i) Le32(out, 0);
  Le32(out, 32);
  Le32(out, f.flags);
  Le32(out, f.fourCC);
  Le32(out, f.bits);
  Le32(out, f.r);
  Le32(out, f.g);
  Le32(out, f.b);
  Le32(out, f.a);
  Le32(out, 0x1000);  // caps: texture
  for (int i = 0; i < 4; ++i) Le32(out, 0);
  return out;
}

constexpr uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_ALPHA = 0x2, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40,
                   DDPF_LUMINANCE = 0x20000;

// Collects the debug output while alive.
class DebugCapture {
 public:
  DebugCapture() {
    _previous = plat::SetDebugSink([this](const std::wstring& t) { text += t; });
  }
  ~DebugCapture() { plat::SetDebugSink(_previous); }
  std::wstring text;

 private:
  plat::DebugSink _previous;
};

// Collects what is written to file descriptor 2 while alive.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    _file = std::tmpfile();
    _saved = dup(2);
    if (_file && _saved >= 0) dup2(fileno(_file), 2);
  }
  ~StderrCapture() { Stop(); }
  std::string Stop() {
    if (_saved >= 0) {
      std::fflush(stderr);
      dup2(_saved, 2);
      close(_saved);
      _saved = -1;
    }
    if (_file) {
      std::rewind(_file);
      char buf[512];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof(buf), _file)) > 0) _text.append(buf, n);
      std::fclose(_file);
      _file = nullptr;
    }
    return _text;
  }

 private:
  FILE* _file = nullptr;
  int _saved = -1;
  std::string _text;
};

}  // namespace imagefixtures
