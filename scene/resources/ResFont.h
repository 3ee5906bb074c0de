#pragma once
// A font resource: a texture-page font (om::Font) made from a TrueType file
// at a pixel size. Its page files are named after the resource id
// (fonts/<id>.dds and fonts/<id>.map) and built from the TrueType file when
// they are missing.
#include <cstdint>
#include <string>

#include "scene/resources/Res.h"

struct ResID;

namespace om {
class Display;
class Font;
}  // namespace om

class ResFont : public Res {
 public:
  ResFont();
  // Deletes the font.
  ~ResFont() override;

  // 32 and 0 only (not Res's 29).
  bool IsA(int32_t classId) const override;

  // From a FONT declaration: parameter 0 the font file, 1 the size, 2 to 4
  // bold, italic and underline.
  virtual bool Load(om::Display* display, const ResID& declaration);
  // Builds the font under the current id; false (no font kept) when it does
  // not load.
  virtual bool Build(om::Display* display, const std::wstring& fontFile, int32_t size, bool bold,
                     bool italic, bool underline);

  om::Font* GetFont() const { return static_cast<om::Font*>(GetData()); }
  const std::wstring& GetFontFile() const { return _fontFile; }
  int32_t GetSize() const { return _size; }

 private:
  std::wstring _fontFile;
  int32_t _size = 0;
};
