#pragma once
// An image sheet for tests that load pictures: cels x loops cels of cw x ch
// pixels of one opaque colour, written into the folder as a PNG file.
// Header-only.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "tests/support/TempDir.h"

namespace testsupport {

inline void WriteSheetPng(const TempDir& folder, const std::string& name, int cels, int loops, int cw, int ch,
                          uint32_t argb = 0xFFFFFFFFu) {
  plat::Image image;
  image.width = cels * cw;
  image.height = loops * ch;
  image.pixels.assign(size_t(image.width) * image.height, argb);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::EncodePng(image, bytes));
  ASSERT_TRUE(folder.Write(name, std::string(bytes.begin(), bytes.end())));
}

}  // namespace testsupport
