/*
 * Turns a font name into the paths of its page and glyph table, tests whether the pair is on disk,
 * and writes or reads it. The path functions join the name in as it stands, so IsSafeFontName
 * belongs before them. FontFilesPresent judges the map by its length alone, while ReadFontMap also
 * checks the values, so a pair reported present can still fail to load.
 */
#include "shell/fonts/FontFiles.h"

#include <vector>

#include "platform/image/Image.h"
#include "platform/system/Files.h"
#include "shell/files/EncryptedFile.h"
#include "shell/files/File.h"
#include "shell/util/DebugStream.h"
#include "shell/util/StringUtil.h"

namespace om {

bool IsSafeFontName(const std::wstring& name) {
  // The search is for a substring, so a harmless-looking "a..b" is refused as well.
  if (name.find(L"..") != std::wstring::npos) return false;
  for (wchar_t c : name) {
    if (c == L'/' || c == L'\\' || c == 0 || c > 0xFF) return false;
  }
  return true;
}

std::wstring FontPagePath(const std::wstring& name) { return L"fonts/" + name + L".dds"; }
std::wstring FontMapPath(const std::wstring& name) { return L"fonts/" + name + L".map"; }

bool FontFilesPresent(const std::wstring& name) {
  if (!File::Exists(FontPagePath(name)) || !File::Exists(FontMapPath(name))) return false;
  File map(FontMapPath(name));
  if (!map.Open("r")) return false;
  // Origin 2 is the end of the file, so Tell then gives the length in bytes.
  const bool whole = map.Seek(0, 2) == 0 && map.Tell() == kGlyphMapSize;
  map.Close();
  return whole;
}

bool WriteFontFiles(const std::wstring& name, const FontPage& page) {
  plat::Image image;
  image.width = kFontPageWidth;
  image.height = page.height;
  image.pixels = page.pixels;
  std::vector<uint8_t> dds;
  const std::wstring pagePath = FontPagePath(name);
  if (!plat::EncodeDds32(image, dds) || !plat::WriteFileAtomic(ToNarrow(pagePath), dds.data(), dds.size())) {
    DebugStream() << L"Font: cannot write " << pagePath;
    return false;
  }
  // An older scrambled copy would be read in place of the new page.
  const std::string stale = ToNarrow(EncryptedFile::ScrambledName(pagePath));
  if (plat::FileExists(stale)) plat::RemoveFile(stale);

  // The map goes last: if a first build stops before this point, there is no map and
  // FontFilesPresent answers false.
  const std::vector<uint8_t> map = EncodeGlyphMap(page.glyphs);
  const std::wstring mapPath = FontMapPath(name);
  if (!plat::WriteFileAtomic(ToNarrow(mapPath), map.data(), map.size())) {
    DebugStream() << L"Font: cannot write " << mapPath;
    return false;
  }
  return true;
}

bool ReadFontMap(const std::wstring& name, GlyphTable& table) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(ToNarrow(FontMapPath(name)), bytes) ||
      !DecodeGlyphMap(bytes.data(), bytes.size(), table)) {
    DebugStream() << L"Font: cannot read the glyph table " << FontMapPath(name);
    return false;
  }
  return true;
}

}  // namespace om
