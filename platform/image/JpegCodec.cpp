#include "platform/image/JpegCodec.h"

// libjpeg's header needs size_t and FILE declared first.
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "platform/image/Image.h"
#include "platform/image/ImageSupport.h"
#include "platform/system/Debug.h"

namespace plat {

namespace {

using image_detail::Fail;

// A progressive file can hold any number of scans, each one a full pass over
// the image; real files have about ten. More than this is treated as damage.
constexpr int kMaxScans = 1000;

// Our error manager: libjpeg's errors jump back to the caller with their text
// kept, and nothing is printed by the library itself.
struct JpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX + 64];
  int warnings;
};

void FormatInto(j_common_ptr cinfo, char* dest) {
  char text[JMSG_LENGTH_MAX] = {};
  (*cinfo->err->format_message)(cinfo, text);
  std::memcpy(dest, text, sizeof(text));
}

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
  FormatInto(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void OnJpegOutput(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX] = {};
  (*cinfo->err->format_message)(cinfo, text);
  std::wstring line = L"jpeg: ";
  for (const char* p = text; *p; ++p) line.push_back(static_cast<unsigned char>(*p));
  line.push_back(L'\n');
  DebugOutput(line);
}

void OnJpegMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
  if (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER) {
    // The file, or the coded data of a scan, ended before the picture did, and
    // libjpeg would fill the rest with grey: refuse the file instead.
    std::strcpy(err->message, cinfo->err->msg_code == JWRN_JPEG_EOF
                                  ? "the data end before the image does"
                                  : "the image data end before the image does");
    std::longjmp(err->jump, 1);
  }
  // Recoverable damage: report the first warning of the file, count the rest.
  if (err->warnings++ == 0) OnJpegOutput(cinfo);
  cinfo->err->num_warnings++;
}

void OnJpegProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  j_decompress_ptr dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (dinfo->input_scan_number > kMaxScans) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::strcpy(err->message, "too many progressive scans");
    std::longjmp(err->jump, 1);
  }
}

void InstallErrorManager(JpegError& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = OnJpegError;
  err.pub.emit_message = OnJpegMessage;
  err.pub.output_message = OnJpegOutput;
  err.message[0] = '\0';
  err.warnings = 0;
}

inline uint32_t Opaque(unsigned r, unsigned g, unsigned b) {
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

using Stop = image_detail::DecodeStop;

// All libjpeg calls between setjmp and the end of the decode; no local object
// with a destructor, since libjpeg's errors leave through longjmp.
bool ReadJpeg(jpeg_decompress_struct& cinfo, JpegError& err, jpeg_progress_mgr& progress,
              const uint8_t* data, size_t size, Image& out, Stop& stop, std::string& detail) {
  if (setjmp(err.jump)) return false;

  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (!CheckImageSize(cinfo.image_width, cinfo.image_height, &detail)) {
    stop = Stop::Size;
    return false;
  }
  switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
      cinfo.out_color_space = JCS_GRAYSCALE;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      cinfo.out_color_space = JCS_CMYK;
      break;
    default:
      cinfo.out_color_space = JCS_RGB;
      break;
  }
  jpeg_start_decompress(&cinfo);
  const int components = cinfo.output_components;
  if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
      (components != 1 && components != 3 && components != 4)) {
    stop = Stop::Layout;
    return false;
  }
  const bool adobeInverted = cinfo.saw_Adobe_marker != 0;
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              cinfo.output_width * components, 1);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    if (jpeg_read_scanlines(&cinfo, row, 1) != 1) {
      std::strcpy(err.message, "the decoder stopped before the end of the image");
      return false;
    }
    if (!image_detail::ReserveRows(out, static_cast<int>(cinfo.output_scanline), &detail)) {
      stop = Stop::Memory;
      return false;
    }
    const JSAMPLE* s = row[0];
    for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
      if (components == 1) {
        out.pixels.push_back(Opaque(s[0], s[0], s[0]));
        s += 1;
      } else if (components == 3) {
        out.pixels.push_back(Opaque(s[0], s[1], s[2]));
        s += 3;
      } else {
        // Adobe writers store CMYK inverted (255 = no ink); others store ink.
        unsigned c = s[0], m = s[1], y = s[2], k = s[3];
        if (!adobeInverted) {
          c = 255 - c;
          m = 255 - m;
          y = 255 - y;
          k = 255 - k;
        }
        out.pixels.push_back(Opaque((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255));
        s += 4;
      }
    }
  }
  // The end of the stream after the last row is not read: a file cut after its
  // image data still gives its complete picture.
  return true;
}

struct JpegSink {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
};

bool WriteJpeg(jpeg_compress_struct& cinfo, JpegError& err, const Image& image, int quality,
               bool grey, JpegSink& sink, std::vector<JSAMPLE>& row) {
  if (setjmp(err.jump)) return false;
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &sink.buffer, &sink.size);
  cinfo.image_width = static_cast<JDIMENSION>(image.width);
  cinfo.image_height = static_cast<JDIMENSION>(image.height);
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Full-resolution colour (4:4:4): sharp colour edges survive.
  for (int i = 0; i < cinfo.num_components; ++i) {
    cinfo.comp_info[i].h_samp_factor = 1;
    cinfo.comp_info[i].v_samp_factor = 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* src = image.pixels.data() + static_cast<size_t>(cinfo.next_scanline) * image.width;
    for (int x = 0; x < image.width; ++x) {
      const unsigned r = (src[x] >> 16) & 0xFF, g = (src[x] >> 8) & 0xFF, b = src[x] & 0xFF;
      if (grey) {
        row[x] = static_cast<JSAMPLE>((r * 299 + g * 587 + b * 114 + 500) / 1000);
      } else {
        row[x * 3 + 0] = static_cast<JSAMPLE>(r);
        row[x * 3 + 1] = static_cast<JSAMPLE>(g);
        row[x * 3 + 2] = static_cast<JSAMPLE>(b);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Image& out, std::string* error) {
  out = Image();
  if (!data || size < 3 || data[0] != 0xFF || data[1] != 0xD8) {
    return Fail(error, "JPEG: not a JPEG file");
  }
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof(cinfo));
  JpegError err;
  InstallErrorManager(err);
  cinfo.err = &err.pub;
  jpeg_progress_mgr progress;
  std::memset(&progress, 0, sizeof(progress));
  progress.progress_monitor = OnJpegProgress;

  Stop stop = Stop::None;
  std::string detail;
  const bool ok = ReadJpeg(cinfo, err, progress, data, size, out, stop, detail);
  jpeg_destroy_decompress(&cinfo);
  if (ok) return true;

  return image_detail::FailDecode(out, error, "JPEG", stop, detail, "unexpected output layout",
                                   err.message[0] ? err.message : "decoding failed");
}

bool EncodeJpeg(const Image& image, int quality, bool grey, std::vector<uint8_t>& out) {
  out.clear();
  if (!CheckImageSize(image.width, image.height, nullptr) ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    return false;
  }
  if (quality < 1) quality = 1;
  if (quality > 100) quality = 100;
  std::vector<JSAMPLE> row;
  try {
    row.resize(static_cast<size_t>(image.width) * 3);
  } catch (const std::bad_alloc&) {
    return false;
  }
  jpeg_compress_struct cinfo;
  std::memset(&cinfo, 0, sizeof(cinfo));
  JpegError err;
  InstallErrorManager(err);
  cinfo.err = &err.pub;
  JpegSink sink;
  bool ok = WriteJpeg(cinfo, err, image, quality, grey, sink, row);
  jpeg_destroy_compress(&cinfo);
  if (ok && sink.buffer) {
    try {
      out.assign(sink.buffer, sink.buffer + sink.size);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  std::free(sink.buffer);
  if (!ok) {
    out.clear();
    DebugOutput(L"jpeg: encoding failed\n");
  }
  return ok;
}

}  // namespace plat
