#pragma once
// The description a texture-page font is made from.
#include <string>

namespace om {

struct FontDesc {
  // Base name of the font's two files, fonts/<name>.dds and fonts/<name>.map.
  std::wstring name;
  // The TrueType file the two files are built from when they are missing.
  std::wstring ttfFile;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  // The cell height in pixels, which is also the line height.
  int size = 0;
};

}  // namespace om
