#include "platform/font/FontRegistry.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <vector>

#include "platform/font/TrueTypeNames.h"
#include "platform/system/Debug.h"
#include "platform/system/Files.h"
#include "platform/system/Latin1.h"

namespace plat {
namespace {

struct Entry {
  FontFaceFile face;
  std::string key;  // the resolved path, to match later calls for the same file
  int references = 0;
};

std::mutex g_lock;
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
    if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
    if (x != y) return false;
  }
  return true;
}

// Reads the style of the file's first face; false when FreeType cannot open it.
bool ReadStyle(const std::vector<uint8_t>& bytes, bool& bold, bool& italic) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  bool ok = FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                               &face) == 0;
  if (ok) {
    bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return ok;
}

// The system's default sans-serif faces, used for names nobody added.
bool DefaultFace(bool bold, bool italic, FontFaceFile& out) {
  static const char* const kFiles[4] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
  };
  // The wanted style first, then the regular face (styled by the font itself).
  const int wanted = (bold ? 1 : 0) + (italic ? 2 : 0);
  for (int index : {wanted, 0}) {
    if (!FileExists(kFiles[index])) continue;
    out = FontFaceFile();
    out.path = kFiles[index];
    out.family = L"DejaVu Sans";
    out.fullName = out.family;
    out.bold = (index & 1) != 0;
    out.italic = (index & 2) != 0;
    return true;
  }
  return false;
}

}  // namespace

int AddFontResource(const std::string& path) {
  const std::string key = ResolvePath(path);
  {
    std::lock_guard<std::mutex> hold(g_lock);
    for (Entry& entry : Entries()) {
      if (entry.key == key) {
        ++entry.references;
        return 1;
      }
    }
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    DebugOutput(L"AddFontResource: cannot read " + Latin1ToWide(path) + L"\n");
    return 0;
  }
  TrueTypeNames names;
  if (!ReadTrueTypeNames(bytes.data(), bytes.size(), names)) {
    DebugOutput(L"AddFontResource: no family name in " + Latin1ToWide(path) + L"\n");
    return 0;
  }
  Entry entry;
  if (!ReadStyle(bytes, entry.face.bold, entry.face.italic)) {
    DebugOutput(L"AddFontResource: not a font: " + Latin1ToWide(path) + L"\n");
    return 0;
  }
  entry.face.path = path;
  entry.face.family = names.family;
  entry.face.fullName = names.fullName;
  entry.key = key;
  entry.references = 1;

  std::lock_guard<std::mutex> hold(g_lock);
  for (Entry& other : Entries()) {
    if (other.key == key) {  // another thread added it meanwhile
      ++other.references;
      return 1;
    }
  }
  Entries().push_back(std::move(entry));
  return 1;
}

bool RemoveFontResource(const std::string& path) {
  const std::string key = ResolvePath(path);
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<Entry>& entries = Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].key != key) continue;
    if (--entries[i].references == 0) entries.erase(entries.begin() + static_cast<long>(i));
    return true;
  }
  return false;
}

bool FindFontFace(const std::wstring& face, int weight, bool italic, FontFaceFile& out) {
  const bool bold = weight >= 600;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    const std::vector<Entry>& entries = Entries();
    // A full name that is more than the family ("DejaVu Sans Bold") names one file.
    for (const Entry& entry : entries) {
      if (SameName(entry.face.fullName, face) && !SameName(entry.face.fullName, entry.face.family)) {
        out = entry.face;
        return true;
      }
    }
    const Entry* best = nullptr;
    int bestScore = -1;
    for (const Entry& entry : entries) {
      if (!SameName(entry.face.family, face) && !SameName(entry.face.fullName, face)) continue;
      // A face bolder or more slanted than asked for cannot be undone, so a
      // mismatch there weighs more than a style the font can add itself.
      int score = 0;
      if (entry.face.bold == bold) score += 2;
      else if (!entry.face.bold) score += 1;
      if (entry.face.italic == italic) score += 2;
      else if (!entry.face.italic) score += 1;
      if (score > bestScore) {
        best = &entry;
        bestScore = score;
      }
    }
    if (best) {
      out = best->face;
      return true;
    }
  }
  if (DefaultFace(bold, italic, out)) {
    if (!SameName(face, out.family))
      DebugOutput(L"Font face \"" + face + L"\" is not installed; using " + out.fullName + L"\n");
    return true;
  }
  return false;
}

}  // namespace plat
